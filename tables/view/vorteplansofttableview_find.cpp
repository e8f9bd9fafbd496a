// The table view's find and replace, and the sequence and repeat fills.
#include "tables/view/vorteplansofttableview.h"

#include "document/project/projectdoc.h"
#include "platform/codepage.h"
#include "platform/modeltext.h"
#include "platform/uiservices.h"
#include "tables/grid/gridctrl.h"
#include "tables/view/findreplacedialog.h"
#include "tables/view/tablesearch.h"

#include <algorithm>
#include <cctype>
#include <optional>

// --- find and replace ----------------------------------------------------------------------

void CVorteplanSoftTableView::OpenFindDialog(bool replace)
{
    // An open dialog is only brought to the front, so the replace flag counts only when the dialog
    // is created.
    if (m_pFindDialog) {
        m_pFindDialog->show();
        m_pFindDialog->raise();
        m_pFindDialog->activateWindow();
        return;
    }
    m_pFindDialog = new CFindReplaceDialog(replace, this);
    connect(m_pFindDialog, &CFindReplaceDialog::request, this, &CVorteplanSoftTableView::OnFindReplaceRequest);
    m_pFindDialog->show();
}

void CVorteplanSoftTableView::OnFindReplaceRequest(int flags, const QString& findText, const QString& replaceText)
{
    // The dialog has closed, so the pointer is cleared and the next open creates a new dialog.
    if (flags & FR_DIALOGTERM) {
        m_pFindDialog = nullptr;
        m_pGrid->setFocus();
        return;
    }
    // Both texts are converted to the view's code page and cut to the cell byte limit before the
    // search.
    std::string text = codepage::FromUnicode(findText, codePage());
    std::string replacement = codepage::FromUnicode(replaceText, codePage());
    modeltext::CutToLimit(text, tablesearch::kMaxCellBytes, codePage());
    modeltext::CutToLimit(replacement, tablesearch::kMaxCellBytes, codePage());
    const bool matchCase = flags & FR_MATCHCASE;
    const bool wholeWord = flags & FR_WHOLEWORD;
    const bool down = flags & FR_DOWN;
    bool result = true;
    if (flags & FR_FINDNEXT)
        result = FindReplaceInTable(text, matchCase, wholeWord, down, FindKind::Find, replacement);
    else if (flags & FR_REPLACE)
        result = FindReplaceInTable(text, matchCase, wholeWord, down, FindKind::Replace, replacement);
    else if (flags & FR_REPLACEALL)
        result = FindReplaceInTable(text, matchCase, wholeWord, down, FindKind::ReplaceAll, replacement);
    // The message appears only when nothing has matched since the search text or options last
    // changed; once something was found, running off the end of the table stays silent.
    if (!result && !m_bFoundOnce)
        Ui().ShowMessage(UserMessage{"Cannot find the text you're searching for.", {}, MessageIcon::None});
}

// Searches only the focus cell's column, moving down or up from the focus row. Changing the text,
// the case or the whole-word setting starts a new search, which clears m_bFoundOnce.
bool CVorteplanSoftTableView::FindReplaceInTable(const std::string& text, bool matchCase, bool wholeWord, bool down,
                                                 FindKind kind, const std::string& replacement)
{
    const CCellID focus = m_pGrid->GetFocusCell();
    if (!m_doc || !m_pGrid->IsValid(focus) || focus.row < 1 || focus.col < 1)
        return false;
    int r = focus.row - 1;
    const int c = focus.col - 1;
    const int n = m_doc->GetTableRowCount();
    if (text != m_strLastFindText) {
        m_bFoundOnce = false;
        m_strLastFindText = text;
    }
    if (matchCase != m_bMatchCase) {
        m_bFoundOnce = false;
        m_bMatchCase = matchCase;
    }
    if (wholeWord != m_bWholeWord) {
        m_bFoundOnce = false;
        m_bWholeWord = wholeWord;
    }
    const tablesearch::CaseFolder folder(codePage());
    bool snapshotPending = true;
    bool replacedAny = false;
    // Find steps off the focus row before testing, so the match already under the focus is
    // skipped. Replace and ReplaceAll test the focus row itself first.
    bool skipStep = kind != FindKind::Find;
    for (;;) {
        if (!skipStep) {
            r += down ? 1 : -1;
            if (r >= n || r < 0)
                break;
        }
        skipStep = false;
        if (r >= n || r < 0)
            break;
        const std::string cell = m_doc->GetTableCellText(r, c);
        if (!tablesearch::Matches(cell, text, matchCase, wholeWord, folder))
            continue;
        m_bFoundOnce = true;
        if (kind == FindKind::Find)
            break;
        // Each call saves at most one undo state, just before its first change. For ReplaceAll,
        // that one state covers every cell it replaces.
        if (snapshotPending) {
            m_doc->SaveTableUndoState();
            snapshotPending = kind != FindKind::ReplaceAll;
        }
        // With whole word set, the whole cell text becomes the replacement; otherwise only the
        // first occurrence inside the cell is replaced.
        const std::string newText =
            wholeWord ? replacement : tablesearch::ReplaceFirstOccurrence(cell, text, replacement, matchCase, folder);
        m_doc->SetTableCellText(newText, r, c);
        replacedAny = true;
        if (kind == FindKind::Replace)
            break;
    }
    if (replacedAny)
        repaintAll();
    // ReplaceAll, or running past either end, leaves the focus where it was. In a 5-row table
    // searching down from grid row 3, rows 4 and 5 are tested and the search then stops.
    if (kind == FindKind::ReplaceAll || r >= n || r < 0)
        return m_bFoundOnce;
    moveFocusTo(r + 1, c + 1);
    return true;
}

// --- sequence and repeat ---------------------------------------------------------------------

namespace {

// The progress window of a fill of `total` rows made and written, shown
// when there are `least` or more. Cancel is offered only when the undo state before
// the fill was kept: a cancelled fill is put back from it.
class FillProgress {
public:
    // With fewer than `least` rows in the fill, no window is shown, and Step always reports that
    // the fill may go on.
    FillProgress(int64_t total, int64_t least, bool cancellable) : m_total(total), m_cancellable(cancellable)
    {
        if (total >= least)
            m_progress.emplace("Filling the column...", cancellable);
    }
    // False once the user has cancelled.
    bool Step(int64_t done)
    {
        if (!m_progress || done < m_next)
            return true;
        // The window is updated only each kTableStepRows rows. A cancel in a fill that cannot be
        // cancelled is ignored.
        m_next = done + CVorteplanSoftLabelDoc::kTableStepRows;
        return m_progress->Step(done, m_total) || !m_cancellable;
    }

private:
    std::optional<CProgress> m_progress;
    int64_t m_total;
    bool m_cancellable;
    // The done count at which the window is updated next.
    int64_t m_next = CVorteplanSoftLabelDoc::kTableStepRows;
};

} // namespace

void CVorteplanSoftTableView::undoCancelledFill(bool modified)
{
    // The table goes back to its undo state. The modified flag taken before the fill is then
    // restored, because the undo itself would otherwise leave the document marked as changed.
    m_doc->UndoTable();
    repaintAll();
    m_doc->SetModifiedFlag(modified);
    UpdateGridRows();
    m_pGrid->setFocus();
}

void CVorteplanSoftTableView::RunSequence(const tablefill::SequenceRequest& request)
{
    if (!m_doc || m_nCurrentRow < 1 || m_nCurrentColumn < 1)
        return;
    // The limit check below applies only when the cell parsed; it tests the 0-based start row
    // against values × copies × sets rows.
    const auto cell = tablefill::ParseCell(request.cell);
    const int64_t values = tablefill::SequenceValueCount(request.start, request.stop, request.step, request.reverse);
    // A fill that cannot end in a sensible table is refused before anything
    // is touched.
    if (cell && (!tablefill::FitsRowLimit(cell->row - 1, values, request.copies, request.sets) ||
                 !m_doc->TableRowsFit(cell->row - 1, values * request.copies * request.sets, request.insert))) {
        Ui().ShowMessage(UserMessage{CVorteplanSoftLabelDoc::TableRowLimitMessage(), {}, MessageIcon::Warning});
        return;
    }
    const bool modified = m_doc->IsModified();
    const bool undoable = m_doc->SaveTableUndoState();
    if (!cell)
        return;
    endFocusEdit();
    CWaitCursor wait;
    const int first = int(cell->row - 1);
    const int column = cell->column;
    // No copies write nothing (and the values need not be counted out).
    const int copies = int(std::clamp<int64_t>(request.copies, 0, tablefill::kMaxFillRows));
    const int64_t made = copies > 0 ? values * request.sets : 0;
    // The total covers both making the texts and writing every copy of them: 10 values, 2 sets and
    // 3 copies give 20 texts, and 20 + 60 = 80 steps.
    FillProgress progress(made + made * copies, m_progressRows, undoable);
    std::vector<std::string> texts;
    texts.reserve(size_t(made));
    for (int64_t set = 0; copies > 0 && set < request.sets; ++set) {
        for (int64_t i = 0; i < values; ++i) {
            if (!progress.Step(int64_t(texts.size()))) {
                undoCancelledFill(modified);
                return;
            }
            // A reverse fill counts down from start by step.
            const int64_t v = request.reverse ? request.start - i * request.step : request.start + i * request.step;
            texts.push_back(request.format ? request.format(v) : std::to_string(v));
        }
    }
    // With Insert, room for every copy of a value, so the rows below survive.
    if (!m_doc->FillTableColumn(texts, first, column, copies, request.insert,
                                [&progress, made](int64_t done, int64_t) { return progress.Step(made + done); })) {
        undoCancelledFill(modified);
        return;
    }
    // The focus goes to the row just past the last written one: cell row 5 (first = 4), 20 texts
    // and 3 copies give write = 64, so grid row 65.
    const int write = int(first + int64_t(texts.size()) * copies);
    UpdateGridRows();
    moveFocusTo(write + 1, column + 1);
    m_pGrid->setFocus();
}

void CVorteplanSoftTableView::RunRepeat(const tablefill::RepeatRequest& request)
{
    if (!m_doc || m_nCurrentColumn < 0 || m_nCurrentColumn > 26 || m_nCurrentRow < 0)
        return;
    endFocusEdit();
    // With Insert, the first copy goes into the row that is there and the
    // other copies into rows pushed in after it.
    if (request.row >= 1 && request.copies >= 1 &&
        (!tablefill::FitsRowLimit(request.row - 1, 1, request.copies, 1) ||
         !(request.insert ? m_doc->TableRowsFit(request.row, request.copies - 1, true)
                          : m_doc->TableRowsFit(request.row - 1, request.copies, false)))) {
        Ui().ShowMessage(UserMessage{CVorteplanSoftLabelDoc::TableRowLimitMessage(), {}, MessageIcon::Warning});
        return;
    }
    const bool modified = m_doc->IsModified();
    const bool undoable = m_doc->SaveTableUndoState();
    const int column = request.column.empty()
                           ? -1
                           : std::toupper(static_cast<unsigned char>(request.column[0])) - 'A';
    // Row 0 or less addresses no table row.
    if (column < 0 || column > 25 || request.row < 1 || request.copies < 1)
        return;
    const int row = int(request.row);
    FillProgress progress(request.copies, m_progressRows, undoable);
    if (request.insert)
        m_doc->InsertTableRows(row, int(request.copies - 1));
    std::string text = request.text;
    modeltext::CutToLimit(text, tablesearch::kMaxCellBytes, codePage());
    for (int64_t i = 0; i < request.copies; ++i) {
        if (!progress.Step(i)) {
            undoCancelledFill(modified);
            return;
        }
        m_doc->SetTableCellText(text, int(row - 1 + i), column);
    }
    // The focus ends on the last written row: in that example table row 5, which is grid row 6.
    moveFocusTo(int(row - 1 + request.copies), column + 1);
    repaintAll();
    UpdateGridRows();
    m_pGrid->setFocus();
}
