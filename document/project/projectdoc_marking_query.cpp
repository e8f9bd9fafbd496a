// Module-marking operations of the current template that do not reshape the
// strip: the mode switch, the marker texts, navigation, presets, totals and
// the queries of the design view, preview, guide and print run.
#include "content/objects/graphtext.h"
#include "document/label/labelfile.h"
#include "document/project/projectdoc.h"
#include "document/project/projectdoc_marking.h"
#include "document/project/templateedit.h"
#include "platform/units.h"

#include <algorithm>

using namespace templateedit;
using namespace marking;

namespace {

// This is the strip width given to the label when module marking is switched on.
constexpr int32_t kStripWidth = 13800;
// The marker text keeps this fraction of the strip width free on each side.
constexpr int32_t kTextMarginDivisor = 20;

// A template without a label never counts as module marking.
bool isModuleMarking(const CTemplate& t)
{
    return t.GetLabel() && t.GetLabel()->IsModuleMarking();
}

const CModuleMarkingRow& currentRow(const CVorteplanSoftLabelDoc& doc)
{
    return doc.GetCurrentTemplate().GetJob().GetCurrentRow();
}

} // namespace

bool CVorteplanSoftLabelDoc::IsModuleMarking() const
{
    return isModuleMarking(GetCurrentTemplate());
}

void CVorteplanSoftLabelDoc::ToggleModuleMarking()
{
    CTemplate& t = GetCurrentTemplate();
    // A locked template is left alone, without a message.
    if (t.IsLocked())
        return;
    // Whether a label existed before the toggle chooses the path below.
    const bool hadLabel = t.GetLabel() != nullptr;
    // When the toggle or the label update fails, nothing more happens; no undo snapshot has been
    // taken yet.
    if (!t.ToggleModuleMarking() || !t.ApplyJobRowToLabel())
        return;
    if (!hadLabel)
        CreateMarkerTexts(-1);
    if (hadLabel) {
        // Each area is snapshot before it is emptied, so undo restores every one of them.
        for (int a = 0; a < kTemplateAreas; ++a) {
            SaveUndoState(a, true);
            t.GetArea(a)->RemoveAll();
        }
        CLabel& label = *t.GetLabel();
        label.SetPaperCode(kPaperUser);
        label.SetOrientation(kLandscape);
        label.SetColumns(1);
        label.SetRows(1);
        label.SetModified(true);
        label.SetTop(0, 0);
        label.SetStripWidth(kStripWidth);
        label.SetLeft(0, 0);
        label.SetShape(0, kShapeRectangle);
        // The strip made from a stock label, or from a definition never
        // given a size, is one label as long as the strip.
        t.ApplyJobRowToLabel();
    }
    // CreateMarkerTexts(-1) first empties the whole strip, so a second call on the path without a
    // label replaces the texts rather than doubling them.
    if (t.GetJob().GetFirstRow().GetModuleCount() == 1)
        CreateMarkerTexts(-1);
    TemplateEdited();
}

int32_t CVorteplanSoftLabelDoc::GetStripWidth() const
{
    const CLabel* label = GetCurrentTemplate().GetLabel();
    return label ? label->GetStripWidth() : 0;
}

// The objects of the label stretch across the strip with it, so that each
// marker keeps its place and its margins in its module. One undo takes the
// width back with the objects.
bool CVorteplanSoftLabelDoc::SetStripWidth(int32_t width)
{
    CTemplate& t = GetCurrentTemplate();
    CLabel* label = EditableLabel(*this);
    if (!label || !label->IsModuleMarking() || width == label->GetStripWidth())
        return false;
    if (width < modulemarking::kMinStripWidth || width > modulemarking::kMaxStripWidth)
        return Refuse("The strip is " + Mm(modulemarking::kMinStripWidth) + " to " +
                      Mm(modulemarking::kMaxStripWidth) + " wide.");
    // The old width is read as 64 bits, so the products below cannot overflow.
    const int64_t old = label->GetStripWidth();
    SaveUndoState(0, true);
    // A label with no width yet gives no scale, so only the width is set.
    if (old > 0) {
        // The value is multiplied before it is divided: old 10000 and new 12000 map y 5000 to
        // 6000.
        auto scaled = [&](int64_t v) { return units::clamp32(v * width / old); };
        for (const auto& object : t.GetArea(0)->Objects()) {
            const int64_t top = object->GetY();
            // Top and bottom are scaled separately and the height is their difference, so objects
            // that touched still touch after rounding.
            const int64_t bottom = top + object->GetHeight();
            object->SetY(scaled(top));
            object->SetHeight(scaled(bottom) - scaled(top));
        }
        t.GetArea(0)->RecalcBox();
    }
    label->SetStripWidth(width);
    t.ApplyJobRowToLabel();
    TemplateEdited();
    return true;
}

int32_t CVorteplanSoftLabelDoc::GetMaterialLength() const
{
    const CModuleMarkingJob& job = GetCurrentTemplate().GetJob();
    // Under free length the strip's own total is reported, so the material always matches the
    // modules.
    return job.IsFreeLength() ? job.GetCurrentRow().GetTotalLength() : job.GetMaterialLength();
}

int32_t CVorteplanSoftLabelDoc::GetCurrentMultiplier() const
{
    const CModuleMarkingJob& job = GetCurrentTemplate().GetJob();
    const CModuleMarkingRow& row = job.GetFirstRow();
    // A pending preset multiplier wins in preset mode. Otherwise the current module's multiplier
    // is used, or the preset value when the index lies outside the row.
    if (job.IsUsePreset() && row.HasPresetMultiplier())
        return row.GetPresetMultiplier();
    const int c = row.GetCurrentIndex();
    if (c >= 0 && c < row.GetModuleCount())
        return row.Module(c).m_multiplier;
    return row.GetPresetMultiplier();
}

void CVorteplanSoftLabelDoc::SetModulesToAdd(int32_t n)
{
    CModuleMarkingRow& row = GetCurrentTemplate().GetJob().GetCurrentRow();
    if (GetCurrentTemplate().IsLocked() || n == row.GetModulesToAdd())
        return;
    // Zero or a negative Count is refused with a message. The upper bound is left to RoomRefusal
    // when modules are added.
    if (n < 1) {
        Refuse("Count is the number of modules one Add or Insert makes: at least 1.");
        return;
    }
    // Count is stored with the strip.
    if (row.SetModulesToAdd(n))
        SetModifiedFlag(true);
}

int32_t CVorteplanSoftLabelDoc::GetModulesToAdd() const
{
    return currentRow(*this).GetModulesToAdd();
}

bool CVorteplanSoftLabelDoc::CanUpdateMarker() const
{
    const CModuleMarkingJob& job = GetCurrentTemplate().GetJob();
    const CModuleMarkingRow& row = job.GetFirstRow();
    return job.IsUsePreset() && (row.HasPresetWidth() || row.HasPresetMultiplier());
}

bool CVorteplanSoftLabelDoc::CanDeleteMarker() const
{
    return currentRow(*this).GetModuleCount() > 1 && IsModuleMarking();
}

bool CVorteplanSoftLabelDoc::CanJoinMarker() const
{
    return GetCurrentTemplate().GetJob().CanJoinNext() && IsModuleMarking();
}

bool CVorteplanSoftLabelDoc::CanSplitMarker() const
{
    const CModuleMarkingRow& row = currentRow(*this);
    const CModuleMarkingItem& m = row.Module(row.GetCurrentIndex());
    return m.m_multiplier > 1 && m.JoinCount() > 0 && IsModuleMarking();
}

int32_t CVorteplanSoftLabelDoc::GetModuleGap() const
{
    return GetCurrentTemplate().GetJob().GetFirstRow().GetGap();
}

int32_t CVorteplanSoftLabelDoc::GetMarkingLeftMargin() const
{
    return currentRow(*this).GetLeftMargin();
}

// --- navigation ---------------------------------------------------------------------------

bool CVorteplanSoftLabelDoc::GotoMarker(int n)
{
    CModuleMarkingRow& row = GetCurrentTemplate().GetJob().GetCurrentRow();
    // Going to the module that is already current is no move: the answer is false. Range checks
    // are left to SetCurrentIndex, whose answer is returned.
    if (n == row.GetCurrentIndex())
        return false;
    return row.SetCurrentIndex(n);
}

bool CVorteplanSoftLabelDoc::GotoFirstMarker()
{
    return GotoMarker(0);
}

bool CVorteplanSoftLabelDoc::GotoPreviousMarker()
{
    // From module 0 this asks for index -1, and SetCurrentIndex decides on it.
    return GotoMarker(GetCurrentMarkerNumber() - 1);
}

bool CVorteplanSoftLabelDoc::GotoNextMarker()
{
    return GotoMarker(GetCurrentMarkerNumber() + 1);
}

bool CVorteplanSoftLabelDoc::GotoLastMarker()
{
    return GotoMarker(currentRow(*this).GetModuleCount() - 1);
}

int CVorteplanSoftLabelDoc::GetCurrentMarkerNumber() const
{
    return currentRow(*this).GetCurrentIndex();
}

bool CVorteplanSoftLabelDoc::CanGotoNextMarker() const
{
    const CModuleMarkingRow& row = currentRow(*this);
    return row.GetCurrentIndex() + 1 < row.GetModuleCount() && IsModuleMarking();
}

bool CVorteplanSoftLabelDoc::CanGotoPreviousMarker() const
{
    return currentRow(*this).GetCurrentIndex() != 0 && IsModuleMarking();
}

// --- totals and lookups ---------------------------------------------------------------------

int32_t CVorteplanSoftLabelDoc::GetMarkerLength(int n) const
{
    return currentRow(*this).GetModuleLength(n);
}

int32_t CVorteplanSoftLabelDoc::GetMarkerPosition(int n) const
{
    return currentRow(*this).GetModulePosition(n);
}

int CVorteplanSoftLabelDoc::GetModuleCount() const
{
    return GetCurrentTemplate().GetJob().GetFirstRow().GetModuleCount();
}

int CVorteplanSoftLabelDoc::GetCurrentRowModuleCount() const
{
    // A template that is not module marking counts as one module.
    return IsModuleMarking() ? currentRow(*this).GetModuleCount() : 1;
}

int CVorteplanSoftLabelDoc::LocateMarker(int n) const
{
    return GetCurrentTemplate().GetJob().LocateMarker(n);
}

bool CVorteplanSoftLabelDoc::HitTestMarkers(const CDC& dc, int zoom, POINT point)
{
    CTemplate& t = GetCurrentTemplate();
    if (!t.GetLabel())
        return false;
    return t.GetJob().GetCurrentRow().HitTest(dc, zoom, t.GetLabel()->GetHeight(0), point);
}

void CVorteplanSoftLabelDoc::DrawMarkerSelection(CDC& dc, int scale, POINT corner, int module) const
{
    GetCurrentTemplate().GetJob().GetFirstRow().DrawSelection(dc, scale, corner, module, GetStripWidth());
}

// --- marker texts -----------------------------------------------------------------------------

void CVorteplanSoftLabelDoc::CreateMarkerTexts(int n)
{
    CTemplate& t = GetCurrentTemplate();
    const CLabel* label = t.GetLabel();
    CGraphCollection* area = Editable(*this, 0);
    // Without a label or an editable area, no text is made.
    if (!label || !area)
        return;
    const CModuleMarkingJob& job = t.GetJob();
    const CModuleMarkingRow& row = job.GetCurrentRow();
    // On a label that is not module marking, the loop below makes one text across the label's
    // width.
    const bool marking = label->IsModuleMarking();

    // The band about to be filled is emptied first: the whole strip, or the
    // band of module n.
    Bands bands(*area);
    if (n == -1)
        bands.Delete(0, job.IsFreeLength() ? row.TotalLength64() : job.GetMaterialLength());
    else if (n >= 0 && n < row.GetModuleCount())
        bands.Delete(Position(row, n), Position(row, n) + Length(row, n));

    const int64_t h = label->GetHeight(0);
    // A label height of 13800 gives a margin of 690 on every side.
    const int64_t margin = h / kTextMarginDivisor;
    const TemplateGuideTable* guide = t.GetGuideTable(0);
    for (int i = 0; i < (marking ? row.GetModuleCount() : 1); ++i) {
        // Skipped modules get no text, and when n is given only module n gets one.
        if ((marking && row.Module(i).m_skip) || (n != -1 && n != i))
            continue;
        const int64_t w = marking ? Length(row, i) : label->GetWidth(0);
        // A module narrower than the two margins keeps half its width for
        // the text.
        const int64_t side = std::min(margin, w / 4);
        auto text = std::make_unique<CGraphTextExt>();
        text->SetCenterVertical(true);
        // Take a module 2000 long with margin 690: side = min(690, 500) = 500, so the text starts
        // 500 into the module and is 1000 wide.
        text->SetX(units::clamp32(side + (marking ? Position(row, i) : 0)));
        text->SetY(units::clamp32(margin));
        text->SetWidth(units::clamp32(w - 2 * side));
        text->SetHeight(units::clamp32(h - 2 * margin));
        text->SetLogFont(GetDefaultFont());
        text->SetSourceType(kTextKindTable);
        // The marker layout names table column A in its first text row.
        text->SetSourceColumnText("A");
        // The separator is the first delimiter of area 0's guide table.
        text->SetSeparatorName(guide->delimiters[0]);
        area->AddTail(std::move(text));
    }
    // This runs even when every module was skipped and no text was added.
    TemplateEdited();
}

// --- queries of the design view and the print run -------------------------------------------

bool CVorteplanSoftLabelDoc::CanUseTableSource(bool ignoreMarking) const
{
    const CTemplate& t = GetCurrentTemplate();
    // Outside module marking, or when the caller asks to ignore it, any table source is allowed.
    if (!isModuleMarking(t) || ignoreMarking)
        return true;
    const CModuleMarkingRow& row = t.GetJob().GetCurrentRow();
    const CGraphCollection& area = *t.GetArea(0);
    // The walk starts at the left margin, and each band starts where the last one ended; no gap is
    // added between bands.
    int64_t s = row.GetLeftMargin();
    for (int i = 0; i < row.GetModuleCount(); ++i) {
        const int64_t e = s + Length(row, i);
        if (!row.Module(i).m_skip && area.HasTableSourceInBand(units::clamp32(s), units::clamp32(e)))
            return true;
        s = e;
    }
    return false;
}

bool CVorteplanSoftLabelDoc::IsInSkippedMarker(int32_t from, int32_t to) const
{
    const CModuleMarkingRow& row = currentRow(*this);
    int64_t s = row.GetLeftMargin();
    for (int i = 0; i < row.GetModuleCount(); ++i) {
        const int64_t e = s + Length(row, i);
        // This is true only when from..to lies wholly inside the band of a skipped module.
        if (s <= from && e >= to && row.Module(i).m_skip)
            return true;
        s = e;
    }
    return false;
}

bool CVorteplanSoftLabelDoc::CanCenterSelection() const
{
    const CGraphCollection* area = GetCurrentTemplate().GetArea(0);
    // The range given is the material length by the strip width.
    return area && area->HasSelectedCenterInRange(GetMaterialLength(), GetStripWidth());
}

void CVorteplanSoftLabelDoc::ApplyToFirstArea()
{
    CGraphCollection* area = Editable(*this, 0);
    if (!area || !area->HasSelectedTableFlagOption())
        return;
    // The snapshot is taken only when a selected table flag exists to toggle.
    SaveUndoState(0, true);
    area->ToggleSelectedTableFlag();
}

void CVorteplanSoftLabelDoc::SetZoomRate(int area, int32_t percent)
{
    // An area or percentage out of range is ignored without a message.
    if (area >= 0 && area < kTemplateAreas && percent >= kTemplateMinZoom && percent <= kTemplateMaxZoom)
        GetCurrentTemplate().SetZoom(area, percent);
}

int32_t CVorteplanSoftLabelDoc::GetAreaZoom(int area) const
{
    return GetCurrentTemplate().GetZoom(area);
}
