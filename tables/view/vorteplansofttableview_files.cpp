// The table view's files: table files and Excel workbooks imported into the
// table, filter files loaded and stored, and enabling the filter.
#include "tables/view/vorteplansofttableview.h"

#include "document/project/projectdoc.h"
#include "platform/codepage.h"
#include "platform/uiservices.h"
#include "tables/grid/gridctrl.h"
#include "tables/import/excelimportcommand.h"
#include "tables/import/excelselectsheetdlg.h"

#include <QFileInfo>

namespace {

// Builds the open or save dialog request from a filter string and a default extension.
FileDialogRequest fileRequest(const char* filter, const char* extension)
{
    FileDialogRequest request;
    request.filter = filter;
    request.defaultExtension = extension;
    return request;
}

// Keeps only the last path component, converted to the code page, for use in messages.
std::string fileName(const QString& path)
{
    return codepage::FromUnicode(QFileInfo(path).fileName());
}

} // namespace

void CVorteplanSoftTableView::ImportTable()
{
    // The dialog opens even without a document, and the grid gets the focus back in every case.
    const auto path = Ui().AskOpenFileName(fileRequest("Table files |*.tbl;*.tbf||", "tbl"));
    if (path && m_doc) {
        m_doc->SaveTableUndoState();
        // A file that is not read changes nothing; the document has said why.
        if (m_doc->ImportTableFile(*path)) {
            m_doc->SetModifiedFlag(true);
            repaintAll();
            UpdateGridRows();
        } else {
            m_doc->ForgetTableUndoState();
        }
    }
    m_pGrid->setFocus();
}

void CVorteplanSoftTableView::ImportExcel()
{
    const auto path = Ui().AskOpenFileName(fileRequest("Excel files|*.xl*||", ""));
    if (!path || !m_doc)
        return;
    // The sheet chooser works in the view's code page. After the import the grid rows are rebuilt
    // whatever the outcome.
    CExcelSelectSheetDlg chooser(this, codePage());
    ImportExcelIntoCurrentTable(*m_doc, *path, chooser);
    UpdateGridRows();
    m_pGrid->setFocus();
}

void CVorteplanSoftTableView::LoadFilter()
{
    const auto path = Ui().AskOpenFileName(fileRequest("Filter files|*.filter|", "filter"));
    if (!path || !m_doc)
        return;
    // The undo state is taken before reading, and a read that fails drops it again. A filter that
    // was read is applied to the table straight away.
    m_doc->SaveTableUndoState();
    if (!m_doc->ReadTableFilterFile(*path)) {
        m_doc->ForgetTableUndoState();
        Ui().ShowMessage(UserMessage{"Can not open file " + fileName(*path), {}, MessageIcon::Error});
        return;
    }
    m_doc->ReapplyTableFilter();
    repaintAll();
    UpdateGridRows();
}

void CVorteplanSoftTableView::StoreFilter()
{
    const auto path = Ui().AskSaveFileName(fileRequest("Filter files|*.filter|", "filter"));
    if (!path || !m_doc)
        return;
    std::string error;
    // StoreTableFilter fills in the reason for a failure, and the message shows it in parentheses
    // after the file name.
    if (!m_doc->StoreTableFilter(*path, &error))
        Ui().ShowMessage(
            UserMessage{"Can not save file " + fileName(*path) + " (" + error + ")", {}, MessageIcon::Error});
}

bool CVorteplanSoftTableView::AskToCreateFilter()
{
    if (!m_doc)
        return false;
    // A table that already has a filter needs no question. For a new one the default answer is No,
    // and only Yes saves an undo state and creates the filter.
    if (m_doc->GetFilter(m_doc->GetCurrentTableIndex()))
        return true;
    const MessageAnswer answer =
        Ui().Ask(UserMessage{"The table does not have a filter yet, do you want to insert a filter?", {},
                             MessageIcon::Question},
                 MessageButtons::YesNo, MessageAnswer::No);
    if (answer != MessageAnswer::Yes)
        return false;
    m_doc->SaveTableUndoState();
    m_doc->SetupTableFilter();
    return true;
}

void CVorteplanSoftTableView::EnableFilter()
{
    if (!m_doc)
        return;
    // A missing filter is set up first. The undo state is saved only when a filter exists
    // afterwards, but EnableTableFilter is called in every case.
    if (!m_doc->GetFilter(m_doc->GetCurrentTableIndex()))
        SetupFilter();
    if (m_doc->GetFilter(m_doc->GetCurrentTableIndex()))
        m_doc->SaveTableUndoState();
    m_doc->EnableTableFilter();
    UpdateGridRows();
}

bool CVorteplanSoftTableView::IsFilterEnabled() const
{
    if (!m_doc)
        return false;
    const CDataTableFilter* filter = m_doc->GetFilter(m_doc->GetCurrentTableIndex());
    // A filter that exists but is not active counts as disabled.
    return filter && filter->IsActive();
}
