/*
 * Registers one project's document commands on a command target. Each command gets a lambda that
 * runs it and, mostly, an update lambda that sets its enabled or checked state. The lambdas
 * capture a raw pointer to the document and a copy of the links, so the target must not run them
 * once the document is gone. Optional link callbacks that are unset either disable their command
 * or make it skip its work. The anonymous helpers and the static members (SendTo,
 * FirstDesignViewArea, SelectionPaneText, RunPrinterSetup) do the work those lambdas hand on.
 */
#include "shell/document/documentcommands.h"

#include "document/project/projectdoc.h"
#include "platform/codepage.h"
#include "platform/commandids.h"
#include "platform/uiservices.h"
#include "shell/design/designview.h"
#include "shell/printdriver.h"
#include "shell/printerdirectory.h"
#include "tables/view/vorteplansofttableview.h"

#include <QDir>
#include <QFile>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

std::string localName(const QString& path)
{
    // The document's file functions take std::string, so the path is converted to the local
    // file-system encoding rather than to UTF-8.
    return QFile::encodeName(path).toStdString();
}

QString folderOf(const std::function<QString()>& folder)
{
    // An unset provider gives an empty folder instead of throwing std::bad_function_call.
    return folder ? folder() : QString();
}

CLabelFileNew* storedLabel(CVorteplanSoftLabelDoc& doc)
{
    // Null when the current template has no label or its label is another CLabel type; the Save
    // Label commands then do nothing.
    return dynamic_cast<CLabelFileNew*>(doc.GetCurrentTemplate().GetLabel());
}

bool locked(const CVorteplanSoftLabelDoc& doc)
{
    return doc.GetCurrentTemplate().IsLocked();
}

void selectLabel(CVorteplanSoftLabelDoc& doc, const DocumentCommandLinks& links)
{
    const std::optional<QString> chosen = links.selectLabel(doc);
    // A cancelled chooser (nullopt) or a failed load leaves the document as it was, and the
    // short-circuit means the load runs only when something was chosen.
    if (!chosen || !doc.LoadLabelDefinition(localName(*chosen)))
        return;
    const CGraphCollection* area = doc.GetCurrentTemplate().GetArea(0);
    // Only a label whose first area is present and empty gets starting content, so reloading a
    // label that already has graphics adds nothing.
    if (!area || !area->IsEmpty())
        return;
    // A new label: the marker texts, or the guide that fills it.
    if (doc.IsModuleMarking())
        doc.CreateMarkerTexts(-1);
    else if (links.postCommand)
        links.postCommand(cmd::kGuide);
}

void exportTemplate(CVorteplanSoftLabelDoc& doc)
{
    FileDialogRequest request;
    request.filter = "Template files (*.tpe)|*.tpe||";
    request.defaultExtension = "tpe";
    // The user is asked before an existing .tpe file is replaced.
    request.confirmOverwrite = true;
    // Beside the project's own file, as its Save As.
    if (!doc.GetFileShown().isEmpty())
        request.folder = QFileInfo(doc.GetFileShown()).absolutePath();
    // Nullopt means the dialog was cancelled, and nothing is written.
    const std::optional<QString> path = Ui().AskSaveFileName(request);
    if (path)
        doc.GetCurrentTemplate().SaveFile(localName(*path)); // failures are shown
}

} // namespace

void CDocumentCommands::Register(CCmdTarget& target, CVorteplanSoftLabelDoc& doc, DocumentCommandLinks links)
{
    CVorteplanSoftLabelDoc* d = &doc;
    // Shared by the commands that stay enabled as long as this target is in the chain.
    const auto always = [](CCmdUI& ui) { ui.Enable(true); };

    target.OnCommand(
        cmd::kSelectLabel,
        [d, links] {
            if (links.selectLabel)
                selectLabel(*d, links);
        },
        [d, links](CCmdUI& ui) { ui.Enable(links.selectLabel && !locked(*d) && !d->IsExternalTemplateShown()); });
    target.OnCommand(
        cmd::kGuide,
        [d, links] {
            // The handler repeats the area check because Route runs handlers without consulting
            // the update state. FirstDesignViewArea gives -1 when there is no design view, so the
            // guide needs a design view that shows area 0.
            if (links.runGuide && FirstDesignViewArea(*d) == 0)
                links.runGuide(*d);
        },
        [d, links](CCmdUI& ui) {
            ui.Enable(links.runGuide && FirstDesignViewArea(*d) == 0 && !locked(*d) && d->HasLoadedLabel() &&
                      !d->IsExternalTemplateShown());
        });

    // Shared by Save Label and Save Label As. HasStoredLabel gates them here, while the handlers
    // still check the label's type themselves.
    const auto labelSavable = [d](CCmdUI& ui) {
        ui.Enable(d->HasStoredLabel() && !locked(*d) && !d->IsExternalTemplateShown());
    };
    target.OnCommand(
        cmd::kSaveLabel,
        [d, links] {
            if (CLabelFileNew* label = storedLabel(*d))
                label->Save(localName(folderOf(links.labelsFolder)));
        },
        labelSavable);
    target.OnCommand(
        cmd::kSaveLabelAs,
        [d, links] {
            if (CLabelFileNew* label = storedLabel(*d))
                label->SaveAs(localName(folderOf(links.labelsFolder)));
        },
        labelSavable);

    target.OnCommand(cmd::kSendTo, [d] { SendTo(*d); }, always);
    // The update only sets the check mark; CCmdTarget::OnUpdateCmdUI enables the command before
    // calling it, so the command stays enabled.
    target.OnCommand(
        cmd::kReverseOrder, [d] { d->ToggleReverseOrder(); }, [d](CCmdUI& ui) { ui.SetCheck(d->IsReverseOrder()); });
    target.OnCommand(
        cmd::kFilePrintSetup,
        [d, links] {
            // A printerSetup link replaces the Qt dialog. Nullopt from either path means no choice
            // was made, and nothing is stored.
            const std::optional<PrinterTriple> printer =
                links.printerSetup ? links.printerSetup() : RunPrinterSetup(links.parent);
            if (printer)
                d->StoreTemplatePrinter(printer->device, printer->driver, printer->port);
        },
        always);

    target.OnCommand(cmd::kAddTemplate, [d] { d->AddTemplate(); }, always);
    target.OnCommand(cmd::kAddTable, [d] { d->AddTable(); }, always);
    // Enabled only while more than one template exists; the same rule holds for tables below.
    target.OnCommand(
        cmd::kDeleteTemplate, [d] { d->DeleteTemplate(); }, [d](CCmdUI& ui) { ui.Enable(d->GetTemplateCount() > 1); });
    target.OnCommand(
        cmd::kDeleteTable, [d] { d->DeleteTable(); }, [d](CCmdUI& ui) { ui.Enable(d->GetTableCount() > 1); });
    target.OnCommand(
        cmd::kExportTemplate, [d] { exportTemplate(*d); }, [d](CCmdUI& ui) { ui.Enable(d->HasLoadedLabel()); });
    target.OnCommand(
        cmd::kImportLabelFiles,
        [d, links] {
            d->ImportLabelFiles(folderOf(links.labelsFolder), folderOf(links.imagesFolder),
                                folderOf(links.infoFolder));
        },
        always);

    target.OnCommand(
        cmd::kApplyMarkingRow, [d] { d->ApplyMarkingRowToLabel(); },
        [d](CCmdUI& ui) {
            const CLabel* label = d->GetCurrentTemplate().GetLabel();
            // The check follows the current template's label, and is off when that template has no
            // label.
            ui.SetCheck(label && label->IsModuleMarking());
        });
    target.OnCommand(
        cmd::kUsePreset, [d] { d->ToggleUsePreset(); },
        [d](CCmdUI& ui) {
            ui.Enable(d->IsModuleMarking());
            ui.SetCheck(d->IsUsePreset());
        });
    // Each id in the range is claimed with a no-op handler and shown disabled, so the search for
    // these ids ends at this target.
    target.OnCommandRange(cmd::kUnusedFirst, cmd::kUnusedLast, [](int) {}, [](CCmdUI& ui) { ui.Enable(false); });

    target.OnUpdate(cmd::kStatusPane1, [d, links](CCmdUI& ui) {
        const std::string text = d->GetLabelPaneText();
        // The document gives the pane text in its code page, converted here. Empty text falls back
        // to the defaultPaneText link, or to an empty string when that link is unset.
        ui.SetText(!text.empty() ? codepage::ToUnicode(text)
                                 : (links.defaultPaneText ? links.defaultPaneText() : QString()));
    });
    target.OnUpdate(cmd::kStatusPane2, [d](CCmdUI& ui) { ui.SetText(SelectionPaneText(*d)); });
}

// A document that was never saved has no path and is refused. Returns true once the mail program
// has been started with the attachment.
bool CDocumentCommands::SendTo(CVorteplanSoftLabelDoc& doc)
{
    const QString path = doc.GetPathName();
    if (path.isEmpty()) {
        ShowUserMessage("The file has to be saved before it can be sent.", {}, MessageIcon::Error);
        return false;
    }
    QString attachment = path;
    if (doc.IsModified()) {
        // The changes go along in a copy; the project file and the
        // document's state stay as they are. The mail program reads the copy
        // after this returns, so it is left for the system to clean up.
        QTemporaryDir folder(QDir(QDir::tempPath()).filePath(QStringLiteral("vorteplan-send-XXXXXX")));
        if (!folder.isValid()) {
            ShowUserMessage("Can not save a copy of the project to send it.", {}, MessageIcon::Error);
            return false;
        }
        // The copy must outlive this block: the mail program reads it after SendTo returns, and
        // QTemporaryDir would otherwise delete it on destruction.
        folder.setAutoRemove(false);
        // The copy keeps the project's file name, so the attachment is named like the project.
        attachment = folder.filePath(QFileInfo(path).fileName());
        std::string error;
        if (!doc.WriteProjectFile(attachment, &error)) {
            ShowUserMessage("Can not save a copy of the project to send it: " + error, {}, MessageIcon::Error);
            // With auto-removal off, a failed write has to delete the folder itself.
            QDir(folder.path()).removeRecursively();
            return false;
        }
    }
    if (!Ui().SendMail(attachment)) {
        ShowUserMessage("The mail program could not be started (xdg-email).", {}, MessageIcon::Error);
        return false;
    }
    return true;
}

// The first view of Design kind decides. If that view is not a Vorteplan_SoftLabelDesignView the
// result is -1, as it is when there is no design view at all.
int CDocumentCommands::FirstDesignViewArea(const CVorteplanSoftLabelDoc& doc)
{
    for (CDocView* view : doc.GetViews())
        if (view->GetViewKind() == ViewKind::Design) {
            const auto* design = dynamic_cast<const Vorteplan_SoftLabelDesignView*>(view);
            return design ? design->GetArea() : -1;
        }
    return -1;
}

QString CDocumentCommands::SelectionPaneText(const CVorteplanSoftLabelDoc& doc)
{
    for (CDocView* view : doc.GetViews())
        if (view->GetViewKind() == ViewKind::Table) {
            // Only the first Table-kind view is asked; later table views are ignored.
            const auto* table = dynamic_cast<const CVorteplanSoftTableView*>(view);
            return table ? table->SelectionPaneText() : QString();
        }
    return {};
}

PrinterTriple CDocumentCommands::PrinterTripleOf(const QPrinter& printer)
{
    // Output to a file (non-native format) or a printer without a name gives an empty triple,
    // which RunPrinterSetup reads as no choice.
    if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty())
        return {};
    const std::string queue = codepage::FromUnicode(printer.printerName());
    // The queue name serves as both device and port; the driver is the directory's fixed name.
    return PrinterTriple{queue, CPrinterDirectory::kDriverName, queue};
}

std::optional<PrinterTriple> CDocumentCommands::RunPrinterSetup(QWidget* parent)
{
    // The application's printer: later print runs start from the choice.
    QPrinter& printer = CPrintDriver::ApplicationPrinter();
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    // The OK text is set only when the dialog exposes a button box with an OK button.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const PrinterTriple chosen = PrinterTripleOf(printer);
    // An empty device means PrinterTripleOf rejected the choice.
    if (chosen.device.empty())
        return std::nullopt;
    return chosen;
}
