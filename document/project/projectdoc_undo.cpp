// Undo and redo of the template areas, and the shared steps of the edit
// operations.
#include "document/project/projectdoc.h"
#include "document/project/templateedit.h"
#include "platform/numberformat.h"

namespace templateedit {

CGraphCollection* Editable(CVorteplanSoftLabelDoc& doc, int area)
{
    CTemplate& t = doc.GetCurrentTemplate();
    return t.IsLocked() ? nullptr : t.GetArea(area);
}

const CGraphCollection* Area(const CVorteplanSoftLabelDoc& doc, int area)
{
    return doc.GetCurrentTemplate().GetArea(area);
}

CLabel* EditableLabel(CVorteplanSoftLabelDoc& doc)
{
    CTemplate& t = doc.GetCurrentTemplate();
    return t.IsLocked() ? nullptr : t.GetLabel();
}

std::string FormatMm(int32_t um)
{
    return numfmt::FormatGeneral(um / 1000.0, 6, CurrentNumberLocale().decimalSeparator) + " mm";
}

} // namespace templateedit

void CVorteplanSoftLabelDoc::SaveUndoState(int area, bool clearRedo)
{
    GetCurrentTemplate().SaveUndoState(area, clearRedo);
}

namespace {

// After the area and job came back from a history: a module-marking
// definition follows the restored row again.
void afterRestore(CVorteplanSoftLabelDoc& doc)
{
    CTemplate& t = doc.GetCurrentTemplate();
    if (t.GetLabel() && t.GetLabel()->IsModuleMarking())
        t.ApplyJobRowToLabel();
    doc.TemplateEdited();
}

} // namespace

bool CVorteplanSoftLabelDoc::Undo(int area)
{
    if (!CanUndo(area))
        return false;
    CTemplate& t = GetCurrentTemplate();
    t.GetRedoHistory(area)->Push(t.GetArea(area)->CloneCollection());
    t.GetMarkerRedo().Push(t.SnapshotJob());
    // The snapshot leaves the history as it becomes the area, so later edits
    // of the area can never reach a snapshot.
    t.ReplaceArea(area, t.GetUndoHistory(area)->Pop());
    const std::unique_ptr<CModuleMarkingJob> job = t.GetMarkerUndo().Pop();
    t.RestoreJob(*job);
    afterRestore(*this);
    return true;
}

bool CVorteplanSoftLabelDoc::Redo(int area)
{
    if (!CanRedo(area))
        return false;
    CTemplate& t = GetCurrentTemplate();
    t.SaveUndoState(area, false);
    t.ReplaceArea(area, t.GetRedoHistory(area)->Pop());
    if (const std::unique_ptr<CModuleMarkingJob> job = t.GetMarkerRedo().Pop())
        t.RestoreJob(*job);
    afterRestore(*this);
    return true;
}

bool CVorteplanSoftLabelDoc::CanUndo(int area) const
{
    const CTemplate& t = GetCurrentTemplate();
    if (t.IsLocked() || !t.GetArea(area))
        return false;
    return !t.GetUndoHistory(area)->IsEmpty() && !t.GetMarkerUndo().IsEmpty();
}

bool CVorteplanSoftLabelDoc::CanRedo(int area) const
{
    const CTemplate& t = GetCurrentTemplate();
    if (t.IsLocked() || !t.GetArea(area))
        return false;
    return !t.GetRedoHistory(area)->IsEmpty();
}

// --- a step that runs out of memory ----------------------------------------------------

bool CVorteplanSoftLabelDoc::RunStep(const std::function<void()>& step)
{
    const int table = m_currentTable;
    const uint64_t tableKept = m_tableUndoKept;
    const uint64_t tableRefused = m_tableUndoRefused;
    std::array<const CGraphCollection*, kTemplateAreas> areas{};
    for (int area = 0; area < kTemplateAreas; ++area)
        areas[size_t(area)] = GetCurrentTemplate().GetUndoHistory(area)->Newest();
    try {
        step();
        return true;
    } catch (const std::bad_alloc&) {
        // What the step built is freed by now: the states kept before it
        // come back, which takes no more memory than they hold.
        const bool whole = rollBackStep(table, tableKept, tableRefused, areas);
        ShowUserMessage(whole ? "There is not enough memory to complete this step. The document is as it was "
                                "before the step."
                              : "There is not enough memory to complete this step. It may have been done in "
                                "part and can not be undone.",
                        {}, MessageIcon::Warning);
        return false;
    }
}

bool CVorteplanSoftLabelDoc::rollBackStep(int table, uint64_t tableKept, uint64_t tableRefused,
                                          const std::array<const CGraphCollection*, kTemplateAreas>& areas)
{
    bool whole = m_tableUndoRefused == tableRefused;
    if (table >= 0 && size_t(table) < m_tables.size()) {
        const int current = m_currentTable;
        m_currentTable = table;
        TableSlot& s = currentSlot();
        // Every step ends with undo kept again; a step that switched it off
        // for its cells did not get to switch it back on.
        s.undoOn = true;
        uint64_t kept = m_tableUndoKept - tableKept;
        whole = whole && kept <= s.undo.size();
        for (; kept > 0 && !s.undo.empty(); --kept)
            UndoTable();
        m_currentTable = current;
        InvalidateTableViews();
    }
    CTemplate& t = GetCurrentTemplate();
    bool restored = false;
    for (int area = 0; area < kTemplateAreas; ++area) {
        CTemplate::AreaHistory& undo = *t.GetUndoHistory(area);
        while (undo.Newest() && undo.Newest() != areas[size_t(area)]) {
            t.ReplaceArea(area, undo.Pop());
            if (const std::unique_ptr<CModuleMarkingJob> job = t.GetMarkerUndo().Pop())
                t.RestoreJob(*job);
            restored = true;
        }
    }
    if (restored)
        afterRestore(*this);
    return whole;
}
