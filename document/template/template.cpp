/*
 * Holds one label design: three object areas with undo and redo histories, the label definition,
 * print settings, guide tables, per-area zoom and the module-marking job. SaveUndoState is the
 * entry point for recording an edit. It clones the area and, through SnapshotJob, the job, then
 * pushes one onto the area's undo history and the other onto the shared marker history, so one
 * undo finds one of each. The constructor gives every area a collection, and ReplaceArea refuses
 * null, so the code here uses the area pointers without checks. Every per-area accessor answers
 * null, -1 or 0 for an area outside 0..2.
 */
#include "document/template/template.h"

#include "platform/uiservices.h"
#include "platform/units.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Strip width a new module-marking definition starts with.
constexpr int32_t kDefaultStripWidth = 13800;

// The process's total virtual memory in megabytes: its address space
// (the user half of 48 bits on 64-bit systems, 3 GB on 32-bit ones).
uint64_t totalVirtualMemoryMb()
{
    // On a 64-bit build this is 2^47 bytes shifted right by 20, that is 2^27 = 134,217,728 MB;
    // otherwise it is 3072 MB.
    if constexpr (sizeof(void*) >= 8)
        return (uint64_t(1) << 47) >> 20;
    else
        return 3072;
}

size_t memoryUndoDepth()
{
    // This is the square root of that figure, truncated: 11585 on a 64-bit build and 55 on a
    // 32-bit one. Both exceed kTemplateHistoryDepth (32), so GetUndoDepth comes to 32 for any
    // valid area.
    return size_t(std::sqrt(double(totalVirtualMemoryMb())));
}

} // namespace

void TemplateGuideTable::Clear()
{
    // Every column id becomes -1 (no column) and every delimiter is emptied; the constructor
    // relies on this to start each table empty.
    for (auto& row : columns)
        row.fill(-1);
    for (auto& d : delimiters)
        d.clear();
}

CTemplate::CTemplate()
{
    // Each area owns its collection from construction, which lets RefreshLayers, SaveUndoState,
    // CopyFrom and Write dereference m_areas entries directly.
    for (auto& area : m_areas)
        area = std::make_unique<CGraphCollection>();
}

CTemplate::~CTemplate() = default;

CGraphCollection* CTemplate::GetArea(int area) const
{
    // The pointer does not own the collection; it dangles once ReplaceArea or CopyFrom replaces
    // that area's collection.
    return ValidArea(area) ? m_areas[size_t(area)].get() : nullptr;
}

std::unique_ptr<CGraphCollection> CTemplate::ReplaceArea(int area, std::unique_ptr<CGraphCollection> collection)
{
    // On rejection null is returned, and the collection passed in is destroyed with the parameter.
    if (!ValidArea(area) || !collection)
        return nullptr;
    // After the swap the parameter holds the old collection, which goes back to the caller.
    std::swap(m_areas[size_t(area)], collection);
    return collection;
}

CTemplate::AreaHistory* CTemplate::GetUndoHistory(int area)
{
    return ValidArea(area) ? &m_undo[size_t(area)] : nullptr;
}

CTemplate::AreaHistory* CTemplate::GetRedoHistory(int area)
{
    return ValidArea(area) ? &m_redo[size_t(area)] : nullptr;
}

const CTemplate::AreaHistory* CTemplate::GetUndoHistory(int area) const
{
    return ValidArea(area) ? &m_undo[size_t(area)] : nullptr;
}

const CTemplate::AreaHistory* CTemplate::GetRedoHistory(int area) const
{
    return ValidArea(area) ? &m_redo[size_t(area)] : nullptr;
}

TemplateGuideTable* CTemplate::GetGuideTable(int area)
{
    return ValidArea(area) ? &m_guide[size_t(area)] : nullptr;
}

const TemplateGuideTable* CTemplate::GetGuideTable(int area) const
{
    return ValidArea(area) ? &m_guide[size_t(area)] : nullptr;
}

int32_t CTemplate::GetZoom(int area) const
{
    return ValidArea(area) ? m_zoom[size_t(area)] : -1;
}

void CTemplate::SetZoom(int area, int32_t percent)
{
    // Values outside the range leave the current zoom in place: 20 or 900 is ignored, while 25 and
    // 800 are taken.
    if (ValidArea(area) && percent >= kTemplateMinZoom && percent <= kTemplateMaxZoom)
        m_zoom[size_t(area)] = percent;
}

void CTemplate::SetPrinterNames(const std::string& device, const std::string& driver, const std::string& port)
{
    // Each name is cut to one byte less than kPrinterNameField, the fixed width Write stores it
    // in, so readText keeps it whole on reading.
    m_printerDevice = device.substr(0, kPrinterNameField - 1);
    m_printerDriver = driver.substr(0, kPrinterNameField - 1);
    m_printerPort = port.substr(0, kPrinterNameField - 1);
}

void CTemplate::SetPassword(const std::string& password)
{
    // Without a NUL, find returns npos and the cut falls at 32 bytes; "ab\0cd" keeps "ab".
    m_password = password.substr(0, std::min(password.find('\0'), kTemplatePasswordLength));
}

// --- label definition ----------------------------------------------------------

bool CTemplate::ToggleModuleMarking()
{
    // Without a definition, a new article-number one is made first: user paper, landscape, one
    // row, and marked modified so it counts as unsaved.
    if (!m_label) {
        auto label = std::make_unique<CLabelFileNewArticleNo>();
        label->SetPaperCode(kPaperUser);
        label->SetOrientation(kLandscape);
        label->SetRows(1);
        label->SetModified(true);
        m_label = std::move(label);
    }
    const bool result = m_label->ToggleModuleMarking();
    // Turning marking on while the strip width is 0 starts it at 13800; a width already set is
    // kept.
    if (m_label->IsModuleMarking() && m_label->GetStripWidth() == 0)
        m_label->SetStripWidth(kDefaultStripWidth);
    return result;
}

void CTemplate::PrepareLabelFile()
{
    // dynamic_cast also yields null when m_label is null, so a missing definition is replaced as
    // well.
    auto* file = dynamic_cast<CLabelFileNew*>(m_label.get());
    if (!file) {
        // Older generations have no file state to reset: start afresh.
        auto label = std::make_unique<CLabelFileNewArticleNo>();
        file = label.get();
        m_label = std::move(label);
    }
    file->Reset();
}

bool CTemplate::ApplyJobRowToLabel()
{
    // A module-marking definition is as long as its strip: one label on a
    // paper that holds it, whatever made the strip longer or shorter.
    if (!m_label)
        return false;
    // The job's 64-bit strip length is narrowed with units::clamp32 before the definition follows
    // it.
    return m_label->FollowStrip(units::clamp32(m_job.StripLength64()));
}

std::unique_ptr<CModuleMarkingJob> CTemplate::SnapshotJob() const
{
    std::unique_ptr<CModuleMarkingJob> copy = m_job.Clone();
    // The strip width is recorded only while the definition does module marking; otherwise it is
    // 0, which RestoreJob treats as nothing to restore.
    copy->SetStripWidthMemo(m_label && m_label->IsModuleMarking() ? m_label->GetStripWidth() : 0);
    return copy;
}

void CTemplate::RestoreJob(const CModuleMarkingJob& job)
{
    m_job.CopyFrom(job);
    // A memo of 0 leaves the definition's current width alone.
    if (m_label && m_label->IsModuleMarking() && job.GetStripWidthMemo() > 0)
        m_label->SetStripWidth(job.GetStripWidthMemo());
}

int32_t CTemplate::GetCurrentModuleLength() const
{
    return m_job.GetModuleLength(m_job.GetCurrentRow().GetCurrentIndex());
}

// --- history -------------------------------------------------------------------

int CTemplate::GetUndoDepth(int area) const
{
    if (!ValidArea(area))
        return 0;
    // The history's LeadingCount is compared with the memory-based depth, and the larger of the
    // two is capped at 32.
    const size_t depth = std::max(m_undo[size_t(area)].LeadingCount(), memoryUndoDepth());
    return int(std::min(depth, kTemplateHistoryDepth));
}

void CTemplate::SaveUndoState(int area, bool clearRedo)
{
    if (m_locked || !ValidArea(area))
        return;
    // Redo is cleared before any snapshot is made, so it is gone even when memory then runs out.
    if (clearRedo)
        ClearRedo();
    // Both snapshots are made before either is kept: the histories stay in
    // step when memory runs out, and the edit goes on without an undo.
    try {
        std::unique_ptr<CGraphCollection> snapshot = m_areas[size_t(area)]->CloneCollection();
        std::unique_ptr<CModuleMarkingJob> job = SnapshotJob();
        // The area push is limited to GetUndoDepth slots; the marker push relies on that history's
        // own limit.
        m_undo[size_t(area)].Push(std::move(snapshot), size_t(GetUndoDepth(area)));
        m_markerUndo.Push(std::move(job));
    } catch (const std::bad_alloc&) {
        ShowUserMessage("There is not enough memory to keep this change for Undo.", {}, MessageIcon::Warning);
    }
}

void CTemplate::SaveUndoStateWithJob(int area)
{
    // The area snapshot always carries the job snapshot of the same edit; a
    // second job snapshot would put the two histories out of step.
    SaveUndoState(area, true);
}

void CTemplate::ClearRedo()
{
    // The redo histories of all three areas and the marker redo are cleared together, keeping them
    // in step.
    for (auto& redo : m_redo)
        redo.Clear();
    m_markerRedo.Clear();
}

void CTemplate::FreeHistory()
{
    for (auto& undo : m_undo)
        undo.Clear();
    ClearRedo();
    // The marker undo is cleared too, so no job snapshot outlives the area snapshots it was pushed
    // with.
    m_markerUndo.Clear();
}

void CTemplate::RefreshLayers()
{
    for (auto& area : m_areas)
        area->RecalcBox();
}

void CTemplate::CopyFrom(const CTemplate& other)
{
    // A self-copy must return at once: the clears below would otherwise wipe the source's own
    // history.
    if (&other == this)
        return;
    for (size_t a = 0; a < m_areas.size(); ++a) {
        m_areas[a] = other.m_areas[a]->CloneCollection();
        m_undo[a].Clear();
        // The other history is walked from its last slot down to slot 0, pushing a clone of each
        // snapshot or null for an empty one, so empty slots carry over too.
        for (size_t i = AreaHistory::kSlots; i-- > 0;)
            if (const CGraphCollection* snapshot = other.m_undo[a].At(i))
                m_undo[a].Push(snapshot->CloneCollection());
            else
                m_undo[a].Push(nullptr);
    }
    // Redo is dropped, while the marker undo history is left as it was.
    ClearRedo();
    // The definition is cloned, or becomes null when the other template has none.
    m_label = other.m_label ? other.m_label->Clone() : nullptr;
    m_printerDevice = other.m_printerDevice;
    m_printerDriver = other.m_printerDriver;
    m_printerPort = other.m_printerPort;
    m_helpLines = other.m_helpLines;
    m_locked = other.m_locked;
    m_password = other.m_password;
    m_sortVertical = other.m_sortVertical;
    m_repeat = other.m_repeat;
    m_sets = other.m_sets;
    m_pageBreakOnNewSet = other.m_pageBreakOnNewSet;
    m_reservedOption0 = other.m_reservedOption0;
    m_reservedOption1 = other.m_reservedOption1;
    m_fieldContours = other.m_fieldContours;
    m_leftCompensation = other.m_leftCompensation;
    m_topCompensation = other.m_topCompensation;
    // Borders, zoom, the job and the marker histories are not taken here.
    m_guide = other.m_guide;
}
