// Importing label definition files into the per-user folders, the external
// template state and the text of the first status pane.
#include "document/project/projectdoc.h"

#include "document/label/labelfile.h"
#include "platform/files.h"
#include "platform/uiservices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// SetExternalTemplate keeps at most this many bytes of the path.
constexpr size_t kMaxExternalPath = 259;

// Entries come as pairs of a description and patterns, separated by '|', and the list ends with
// "||".
constexpr const char* kImportFilter = "Label files (*.label)|*.label|"
                                      "Image files |*.jpg;*.jpeg;*.bmp;*.png;*.wmf|"
                                      "PDF files |*.pdf||";

std::string localName(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// A PDF file counts as Info and goes to the `info` folder.
enum class ImportKind { Label, Image, Info, None };

// Every kind the dialog's filter shows is taken.
ImportKind importKind(const QString& path)
{
    // The extension is lowercased first, so "LOGO.PNG" counts as an image.
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("label"))
        return ImportKind::Label;
    for (const char* picture : {"jpg", "jpeg", "bmp", "png", "wmf"})
        if (ext == QLatin1String(picture))
            return ImportKind::Image;
    if (ext == QLatin1String("pdf"))
        return ImportKind::Info;
    return ImportKind::None;
}

// The file into `folder`: asks before replacing a file there; false when
// skipped or the copy failed (the user is told).
bool importInto(const QString& source, const QString& folder)
{
    // The folder is created, together with any missing parents, before the copy.
    QDir().mkpath(folder);
    const QString name = QFileInfo(source).fileName();
    const QString target = QDir(folder).filePath(name);
    const QFileInfo existing(target);
    // `same` is true when the target resolves to the source itself, such as a file picked from
    // inside the folder. That case asks nothing and reports success.
    const bool same = existing.exists() && existing.canonicalFilePath() == QFileInfo(source).canonicalFilePath();
    if (existing.exists() && !same) {
        const std::string question = "The file " + localName(name) + " already exists in " + localName(folder) +
                                     ". Do you want to replace it?";
        // The dialog defaults to No; any answer other than Yes skips the file.
        if (Ui().Ask({question, {}, MessageIcon::Warning}, MessageButtons::YesNo, MessageAnswer::No) !=
            MessageAnswer::Yes)
            return false;
    }
    // A file that already is the target stays as it is.
    if (same)
        return true;
    std::string error;
    if (!files::CopyFileAtomically(source, target, &error)) {
        ShowUserMessage("Can not copy " + localName(source) + " to " + localName(folder) + ": " + error, {},
                        MessageIcon::Error);
        return false;
    }
    return true;
}

} // namespace

int CVorteplanSoftLabelDoc::ImportLabelFiles(const QString& labels, const QString& images, const QString& info)
{
    FileDialogRequest request;
    request.filter = kImportFilter;
    request.defaultExtension = "label";
    std::vector<QString> chosen = Ui().AskOpenFileNames(request);
    // At most kMaxImportFiles are handled and any further picks are dropped; an empty choice
    // imports nothing and returns 0.
    if (chosen.size() > kMaxImportFiles)
        chosen.resize(kMaxImportFiles);

    int imported = 0;
    int labelFiles = 0;
    QString lastLabel;
    for (const QString& source : chosen) {
        const ImportKind kind = importKind(source);
        const QString folder = kind == ImportKind::Label   ? labels
                               : kind == ImportKind::Image ? images
                               : kind == ImportKind::Info  ? info
                                                           : QString();
        // Files of an unknown kind, or whose folder argument is empty, are skipped without a
        // message.
        if (folder.isEmpty())
            continue;
        // A file that would not load as a label is not put among them.
        if (kind == ImportKind::Label) {
            // A label file is checked before it is copied, and one with a problem is skipped after
            // its problem is shown.
            if (const std::optional<std::string> problem = LabelFileImportProblem(localName(source))) {
                ShowUserMessage(*problem + " It was not imported.", {}, MessageIcon::Error);
                continue;
            }
        }
        if (!importInto(source, folder))
            continue;
        ++imported;
        if (kind == ImportKind::Label) {
            ++labelFiles;
            // The path in the target folder is kept, which is the path LoadLabelDefinition later
            // reads.
            lastLabel = QDir(folder).filePath(QFileInfo(source).fileName());
        }
    }
    // The offer to use the label is made only when exactly one label file was imported; with two
    // or more, nothing is offered.
    if (labelFiles == 1) {
        const std::string question = "The label definition " + localName(QFileInfo(lastLabel).completeBaseName()) +
                                     " was imported. Do you want to use it now?";
        if (Ui().Ask({question, {}, MessageIcon::Question}, MessageButtons::YesNo, MessageAnswer::No) ==
            MessageAnswer::Yes)
            LoadLabelDefinition(localName(lastLabel));
    }
    // The count covers labels, images, PDFs and files that were already in place.
    return imported;
}

// --- external template and the first status pane -----------------------------------------

void CVorteplanSoftLabelDoc::SetExternalTemplate(const std::string& path)
{
    m_externalTemplate = path.substr(0, kMaxExternalPath);
}

bool CVorteplanSoftLabelDoc::HasStoredLabel() const
{
    // True only when the label is a CLabelFileNew; a missing label or any other label type gives
    // false.
    return dynamic_cast<const CLabelFileNew*>(GetCurrentTemplate().GetLabel()) != nullptr;
}

bool CVorteplanSoftLabelDoc::HasLoadedLabel() const
{
    const CLabel* label = GetCurrentTemplate().GetLabel();
    return label && label->IsLoaded();
}

std::string CVorteplanSoftLabelDoc::GetLabelPaneText() const
{
    // While an external template is shown, the pane gives only its file name.
    if (IsExternalTemplateShown())
        return "External template: " + localName(QFileInfo(QFile::decodeName(QByteArray::fromStdString(m_externalTemplate))).fileName());
    const auto* label = dynamic_cast<const CLabelFileNew*>(GetCurrentTemplate().GetLabel());
    // Without a CLabelFileNew, or when its display name is empty, the pane stays blank.
    if (!label || label->GetDisplayName().empty())
        return {};
    // Gives text such as "Label: name   ( width x height )", with the size taken from area 0.
    return "Label: " + label->GetDisplayName() + "   ( " + GetAreaWidthText(0) + " x " + GetAreaHeightText(0) + " )";
}
