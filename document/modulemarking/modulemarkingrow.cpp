/*
 * Edits, measures, draws and streams one row held in a fixed array of 100 slots, of which the
 * first m_count are modules and the current index points into them. Editing shifts modules between
 * slots through MoveModule, which carries the module and its join history but leaves each slot's
 * gap in place. Join pushes the absorbed multiplier onto a history that Split later pops. Length
 * rules sum in 64 bits using the first slot's gap. Drawing steps through each slot's own gap and
 * turns micrometres into pixels at the device's zoomed resolution.
 */
#include "document/modulemarking/modulemarkingrow.h"

#include "platform/uiservices.h"
#include "platform/units.h"

#include <algorithm>

using namespace modulemarking;

namespace modulemarking {

COLORREF SystemHighlightColor()
{
    // Asked of the user-interface service on each call; it is the default highlight for
    // DrawCurrentModule.
    return Ui().SystemColor(SystemColour::Highlight);
}

bool UnsignedLessEqual(int64_t a, int64_t b)
{
    // When the signs differ the negative value sorts above, so (5, -1) is true and (-1, 5) is
    // false; with equal signs plain order holds.
    if ((a < 0) != (b < 0))
        return b < 0;
    return a <= b;
}

} // namespace modulemarking

namespace {

int clampSlot(int n)
{
    // Indices outside 0..99 map to the nearest slot, so -1 gives 0 and 120 gives 99.
    return std::clamp(n, 0, kModuleSlots - 1);
}

} // namespace

// ---------------------------------------------------------------------------
// CModuleMarkingItem

int32_t CModuleMarkingItem::Length() const
{
    // Product in 64 bits: 17500 x 3 gives 52500, and a product past 32 bits clamps instead of
    // wrapping.
    return units::clamp32(int64_t(m_width) * m_multiplier);
}

int32_t CModuleMarkingItem::JoinEntry(int i) const
{
    if (i < 0 || i >= JoinCount())
        return -1;
    return m_joins[size_t(i)];
}

bool CModuleMarkingItem::PushJoin(int32_t multiplier)
{
    // The history holds at most 100 entries; a push beyond that changes nothing.
    if (JoinCount() >= kMaxJoinHistory)
        return false;
    m_joins.push_back(multiplier);
    return true;
}

int32_t CModuleMarkingItem::PopJoin()
{
    if (m_joins.empty())
        return -1;
    const int32_t v = m_joins.back();
    m_joins.pop_back();
    return v;
}

void CModuleMarkingItem::TakeModule(const CModuleMarkingItem& from)
{
    // Copying a slot onto itself is skipped; the gap is not copied, so it stays with the slot.
    if (&from == this)
        return;
    m_width = from.m_width;
    m_multiplier = from.m_multiplier;
    m_skip = from.m_skip;
    m_joins = from.m_joins;
}

void CModuleMarkingItem::ClearModule()
{
    m_width = 0;
    m_multiplier = 0;
    m_skip = false;
    m_joins.clear();
}

// ---------------------------------------------------------------------------
// CModuleMarkingRow: values and lengths

CModuleMarkingRow::CModuleMarkingRow()
{
    // Only slot 0 becomes a module; the other 99 stay zeroed as unused slots.
    m_items[0].m_width = kDefaultModuleWidth;
    m_items[0].m_multiplier = 1;
}

bool CModuleMarkingRow::SetCurrentIndex(int n)
{
    if (n < 0 || n >= m_count)
        return false;
    m_current = n;
    return true;
}

bool CModuleMarkingRow::SetModuleCount(int count)
{
    if (count < 1 || count > kModuleSlots)
        return false;
    // Shrinking from 5 to 3 clears slots 3..99, so old modules cannot come back when the count
    // grows; a current index of 4 becomes 2.
    for (int i = count; i < kModuleSlots; ++i)
        m_items[size_t(i)].ClearModule();
    m_count = count;
    m_current = std::clamp(m_current, 0, m_count - 1);
    return true;
}

bool CModuleMarkingRow::SetModulesToAdd(int32_t k)
{
    if (k < 1)
        return false;
    m_modulesToAdd = k;
    return true;
}

void CModuleMarkingRow::SetPresetWidth(int32_t w)
{
    m_presetWidth = w;
    m_presetWidthSet = true;
}

void CModuleMarkingRow::ClearPresetFlags()
{
    m_presetWidthSet = false;
    m_presetMultiplierSet = false;
}

CModuleMarkingItem& CModuleMarkingRow::Module(int n)
{
    return m_items[size_t(clampSlot(n))];
}

const CModuleMarkingItem& CModuleMarkingRow::Module(int n) const
{
    return m_items[size_t(clampSlot(n))];
}

void CModuleMarkingRow::SetAllGaps(int32_t gap)
{
    // Unused slots get the gap too, so modules placed in them later keep the row's spacing.
    for (auto& item : m_items)
        item.m_gap = gap;
}

int32_t CModuleMarkingRow::GetModuleLength(int n) const
{
    if (n < 0 || n >= kModuleSlots || n >= m_count)
        return -1;
    return m_items[size_t(n)].Length();
}

int64_t CModuleMarkingRow::ModulesLengthExcept(int except) const
{
    int64_t sum = 0;
    // Passing -1 matches no index and sums every module.
    for (int i = 0; i < m_count; ++i)
        if (i != except)
            sum += m_items[size_t(i)].Length();
    return sum;
}

// A full row of 100 modules has its real length too: answering 0 for it
// would make the right margin of a fixed-length strip the whole material.
int64_t CModuleMarkingRow::TotalLength64() const
{
    // Every gap is slot 0's: two 17500 modules with a 500 gap and no margins give 35000 + 1 x 500
    // = 35500.
    return int64_t(m_leftMargin) + m_rightMargin + ModulesLengthExcept(-1)
        + int64_t(m_count - 1) * GetGap();
}

int32_t CModuleMarkingRow::GetTotalLength() const
{
    return units::clamp32(TotalLength64());
}

int32_t CModuleMarkingRow::GetMarkerCount() const
{
    // One marker per multiplier unit: multipliers 2, 1 and 3 give 6.
    int64_t sum = 0;
    for (int i = 0; i < m_count; ++i)
        sum += m_items[size_t(i)].m_multiplier;
    return units::clamp32(sum);
}

int CModuleMarkingRow::GetRowsTaken() const
{
    int n = 0;
    for (int i = 0; i < m_count; ++i)
        n += m_items[size_t(i)].m_skip ? 0 : 1;
    return n;
}

int CModuleMarkingRow::ModuleTakingRow(int k) const
{
    // Counts k down over unskipped modules: with skip flags no, yes, no and k = 1, slot 0 brings k
    // to 0, slot 1 is skipped, and slot 2 is returned.
    for (int i = 0; i < m_count && k >= 0; ++i)
        if (!m_items[size_t(i)].m_skip && k-- == 0)
            return i;
    return -1;
}

int32_t CModuleMarkingRow::GetModulePosition(int n) const
{
    if (n < 0 || n >= kModuleSlots || n >= m_count)
        return -1;
    // Left margin plus the length and slot-0 gap of each earlier module, the same rule as
    // TotalLength64.
    int64_t pos = m_leftMargin;
    for (int i = 0; i < n; ++i)
        pos += int64_t(m_items[size_t(i)].Length()) + GetGap();
    return units::clamp32(pos);
}

// ---------------------------------------------------------------------------
// Editing

// A module moves with its join history (and its width and multiplier as
// they are): a history left with the slot would let a later split take off
// the multiplier of some other module. New modules start unskipped and
// without history rather than with what their slot held before, and take
// the default size when no positive width or multiplier is at hand.
void CModuleMarkingRow::MoveModule(int from, int to)
{
    // Indices are not clamped here; callers keep them inside the 100 slots.
    m_items[size_t(to)].TakeModule(m_items[size_t(from)]);
}

void CModuleMarkingRow::PlaceNewModule(int slot, int32_t width, int32_t multiplier)
{
    CModuleMarkingItem& item = m_items[size_t(slot)];
    // Clearing first drops the slot's old skip flag and history, while its gap stays.
    item.ClearModule();
    item.m_width = width > 0 ? width : kDefaultModuleWidth;
    item.m_multiplier = multiplier > 0 ? multiplier : 1;
}

bool CModuleMarkingRow::AddModules(bool usePreset)
{
    const int c = m_current;
    const int64_t k = m_modulesToAdd;
    // Refused when new modules would run past the last slot or the row would exceed 100; k is
    // 64-bit, so c + k cannot overflow.
    if (k < 1 || c + k >= kModuleSlots || m_count + k > kModuleSlots)
        return false;
    // Add takes a pending preset width even outside preset mode, while the pending multiplier also
    // needs preset mode.
    const int32_t w = m_presetWidthSet ? m_presetWidth : m_items[size_t(c)].m_width;
    const int32_t m = ((usePreset && m_presetMultiplierSet) || c >= m_count)
        ? m_presetMultiplier
        : m_items[size_t(c)].m_multiplier;
    const int step = int(k);
    // Modules after the current one move up by k from the top down, so none is overwritten before
    // it moves. With 3 modules, current 1 and k = 2, module 2 moves to 4, new modules fill 2 and
    // 3, and the current index becomes 3.
    for (int i = m_count - 1; i > c; --i)
        MoveModule(i, i + step);
    for (int i = 1; i <= step; ++i)
        PlaceNewModule(c + i, w, m);
    m_current = c + step;
    // The pending presets are used up by this one add.
    ClearPresetFlags();
    m_count += step;
    return true;
}

bool CModuleMarkingRow::InsertModules(bool usePreset)
{
    const int c = m_current;
    const int64_t k = m_modulesToAdd;
    if (k < 1 || c + k >= kModuleSlots || m_count + k > kModuleSlots)
        return false;
    // Insert takes the pending width only in preset mode.
    const int32_t w = (usePreset && m_presetWidthSet) ? m_presetWidth : m_items[size_t(c)].m_width;
    const int32_t m = ((usePreset && m_presetMultiplierSet) || c >= m_count)
        ? m_presetMultiplier
        : m_items[size_t(c)].m_multiplier;
    const int step = int(k);
    // Here the current module moves too, so the new modules go before it and the current index
    // lands on the first of them: with current 1 and k = 2, modules from 1 move up by 2 and slots
    // 1 and 2 are filled.
    for (int i = m_count - 1; i >= c; --i)
        MoveModule(i, i + step);
    for (int i = 0; i < step; ++i)
        PlaceNewModule(c + i, w, m);
    ClearPresetFlags();
    m_count += step;
    return true;
}

bool CModuleMarkingRow::DeleteCurrent()
{
    // The last module cannot be deleted. With 3 modules and current 2, the count drops to 2 and
    // the current index to 1; the freed top slot is cleared.
    if (m_count < 2)
        return false;
    for (int i = m_current + 1; i < m_count; ++i)
        MoveModule(i, i - 1);
    m_items[size_t(m_count - 1)].ClearModule();
    --m_count;
    if (m_current >= m_count)
        --m_current;
    return true;
}

bool CModuleMarkingRow::CanJoinNext() const
{
    const int c = m_current;
    if (c >= kModuleSlots || c + 1 >= m_count)
        return false;
    const CModuleMarkingItem& cur = m_items[size_t(c)];
    const CModuleMarkingItem& next = m_items[size_t(c + 1)];
    // Join is offered only for equal widths and the same skip flag.
    return cur.m_width == next.m_width && cur.m_skip == next.m_skip;
}

bool CModuleMarkingRow::JoinWithNext()
{
    const int c = m_current;
    if (c >= kModuleSlots || c + 1 >= m_count)
        return false;
    CModuleMarkingItem& cur = m_items[size_t(c)];
    const int32_t nextWidth = m_items[size_t(c + 1)].m_width;
    const int32_t nextMultiplier = m_items[size_t(c + 1)].m_multiplier;
    // The join itself checks only the widths; the current module keeps its own skip flag.
    if (cur.m_width != nextWidth)
        return false;
    // The next module's multiplier goes onto the history so a later split can take it off again;
    // the modules after it then move down one.
    cur.PushJoin(nextMultiplier);
    for (int i = c + 2; i < m_count; ++i)
        MoveModule(i, i - 1);
    m_items[size_t(m_count - 1)].ClearModule();
    --m_count;
    // Multipliers 2 and 3 give 5; a sum outside 1..INT32_MAX leaves the multiplier as it was.
    const int64_t sum = int64_t(cur.m_multiplier) + nextMultiplier;
    if (sum > 0 && sum <= INT32_MAX)
        cur.m_multiplier = int32_t(sum);
    return true;
}

bool CModuleMarkingRow::SplitCurrent()
{
    const int c = m_current;
    // Refused once the row holds 99 modules or more.
    if (c >= kModuleSlots || m_count + 1 >= kModuleSlots)
        return false;
    CModuleMarkingItem& cur = m_items[size_t(c)];
    if (cur.m_multiplier < 2 || cur.JoinCount() == 0)
        return false;
    // The part taken off must leave a positive multiplier behind, or the
    // split would invent markers.
    const int32_t part = cur.JoinEntry(cur.JoinCount() - 1);
    if (part <= 0 || part >= cur.m_multiplier)
        return false;
    // With multiplier 5 and last join 3, later modules move up one, the new module at c + 1 gets
    // multiplier 3 with the same width and skip flag but no history, and the current keeps 2.
    for (int i = m_count - 1; i > c; --i)
        MoveModule(i, i + 1);
    cur.PopJoin();
    CModuleMarkingItem& added = m_items[size_t(c + 1)];
    added.ClearModule();
    added.m_width = cur.m_width;
    added.m_multiplier = part;
    added.m_skip = cur.m_skip;
    ++m_count;
    cur.m_multiplier -= part;
    return true;
}

bool CModuleMarkingRow::ApplyPresets()
{
    // Nothing pending answers false.
    if (!m_presetWidthSet && !m_presetMultiplierSet)
        return false;
    CModuleMarkingItem& cur = m_items[size_t(m_current)];
    if (m_presetWidthSet) {
        // A non-positive pending value is dropped, yet its flag is cleared all the same.
        if (m_presetWidth > 0)
            cur.m_width = m_presetWidth;
        m_presetWidthSet = false;
    }
    if (m_presetMultiplierSet) {
        if (m_presetMultiplier > 0)
            cur.m_multiplier = m_presetMultiplier;
        m_presetMultiplierSet = false;
    }
    return true;
}

CModuleMarkingRow CModuleMarkingRow::CopyWithoutPresets() const
{
    // The preset multiplier stays, since the stream stores it.
    CModuleMarkingRow copy = *this;
    copy.ClearPresetFlags();
    copy.m_presetWidth = 0;
    return copy;
}

// ---------------------------------------------------------------------------
// Device work

int64_t CModuleMarkingRow::CellStart(int n) const
{
    int64_t s = m_leftMargin;
    // Uses each module's own gap, not slot 0's; an n past the count stops after the last module.
    for (int i = 0; i < n && i < m_count; ++i)
        s += int64_t(m_items[size_t(i)].Length()) + m_items[size_t(i)].m_gap;
    return s;
}

RECT CModuleMarkingRow::CellRect(int n, int32_t sx, int32_t sy, int32_t stripWidth) const
{
    const int64_t s = CellStart(n);
    // n is not checked here; callers pass an index inside the row.
    const int64_t e = s + m_items[size_t(n)].Length();
    RECT r;
    // The cell is inset 2 px at the left and top and 1 px at the right and bottom.
    r.left = units::clampAdd(units::UmToPx(units::clamp32(s), sx), 2);
    r.top = 2;
    r.right = units::clampAdd(units::UmToPx(units::clamp32(e), sx), -1);
    r.bottom = units::clampAdd(units::UmToPx(stripWidth, sy), -1);
    return r;
}

bool CModuleMarkingRow::HitTest(const CDC& dc, int zoom, int32_t stripWidth, POINT pt)
{
    const int32_t sx = units::ZoomedPpi(zoom, dc.GetDeviceCaps(LOGPIXELSX));
    const int32_t sy = units::ZoomedPpi(zoom, dc.GetDeviceCaps(LOGPIXELSY));
    for (int i = 0; i < m_count; ++i) {
        const RECT r = CellRect(i, sx, sy, stripWidth);
        // Half-open test; the first cell holding the point becomes current.
        if (pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom) {
            m_current = i;
            return true;
        }
    }
    return false;
}

void CModuleMarkingRow::DrawGuides(CDC& dc, int zoom, int32_t stripWidth) const
{
    const int32_t sx = units::ZoomedPpi(zoom, dc.GetDeviceCaps(LOGPIXELSX));
    const int32_t sy = units::ZoomedPpi(zoom, dc.GetDeviceCaps(LOGPIXELSY));
    const int h = units::UmToPx(stripWidth, sy);
    const CPen dotted{PS_DOT, 1, kGuideColor};
    const CPen solid{PS_SOLID, 1, kGuideColor};
    const CPen oldPen = dc.SelectPen(dotted);
    const CBrush oldBrush = dc.SelectBrush(CBrush::Solid(kGuideColor));

    auto vertical = [&](int64_t um) {
        const int x = units::UmToPx(units::clamp32(um), sx);
        dc.MoveTo(x, 0);
        dc.LineTo(x, h);
    };

    // Margin lines are dotted and drawn only for a non-zero margin.
    if (m_leftMargin != 0)
        vertical(m_leftMargin);

    dc.SelectPen(solid);
    int64_t b = m_leftMargin;
    // Between each pair of modules: a solid line when the gap rounds to one pixel column,
    // otherwise a filled band across the gap.
    for (int i = 0; i + 1 < m_count; ++i) {
        const CModuleMarkingItem& item = m_items[size_t(i)];
        b += item.Length();
        const int x1 = units::UmToPx(units::clamp32(b), sx);
        const int x2 = units::UmToPx(units::clamp32(b + item.m_gap), sx);
        if (x1 == x2) {
            dc.MoveTo(x1, 0);
            dc.LineTo(x1, h);
        } else {
            dc.FillSolidRect(RECT{x1, 0, x2, h}.Normalized(), kGuideColor);
        }
        b += item.m_gap;
    }

    if (m_rightMargin != 0) {
        // b stops after the last gap, so the last module's length is added to reach the
        // right-margin line.
        b += m_items[size_t(m_count - 1)].Length();
        dc.SelectPen(dotted);
        vertical(b);
    }
    // The previous brush and pen are put back.
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

void CModuleMarkingRow::DrawCurrentModule(CDC& dc, int zoom, int32_t stripWidth, bool active, bool fill,
                                          COLORREF highlight) const
{
    // Nothing is drawn unless filling is asked for and the current index is a module.
    if (!fill || m_current >= m_count)
        return;
    const int32_t sx = units::ZoomedPpi(zoom, dc.GetDeviceCaps(LOGPIXELSX));
    const int32_t sy = units::ZoomedPpi(zoom, dc.GetDeviceCaps(LOGPIXELSY));
    const RECT r = CellRect(m_current, sx, sy, stripWidth);
    // An inactive view gets a grey cell instead of the highlight.
    if (!r.IsEmpty())
        dc.FillSolidRect(r, active ? highlight : kInactiveCellColor);
}

void CModuleMarkingRow::DrawSelection(CDC& dc, int scale, POINT corner, int n, int32_t stripWidth) const
{
    if (n < 0 || n >= m_count)
        return;
    const int64_t s = CellStart(n);
    const int64_t e = s + m_items[size_t(n)].Length();
    // Measured from the strip's corner, so that the cell stays on its
    // module whatever the margins, column and scroll position.
    RECT r;
    // Both axes use the single `scale`, unlike the separate zoomed x and y resolutions used on
    // screen.
    r.left = units::clampAdd(units::UmToPx(units::clamp32(s), scale), int64_t(corner.x) + 6);
    r.top = units::clamp32(int64_t(corner.y) + 2);
    r.right = units::clampAdd(units::UmToPx(units::clamp32(e), scale), int64_t(corner.x) + 3);
    r.bottom = units::clampAdd(units::UmToPx(stripWidth, scale), int64_t(corner.y) - 1);
    if (!r.IsEmpty())
        dc.FillSolidRect(r, kSelectionCellColor);
}

// ---------------------------------------------------------------------------
// Stream

namespace {
constexpr size_t kRowHeaderBytes = 32;
constexpr size_t kModuleBytes = 17;
} // namespace

bool CModuleMarkingRow::Read(RecordReader& in, CModuleMarkingRow& row)
{
    // 32-byte header: eight 4-byte fields, the first reserved.
    if (!in.require(kRowHeaderBytes))
        return false;
    // Filled into a fresh row, so a failure leaves `row` untouched; presets and histories start
    // empty.
    CModuleMarkingRow r;
    in.u32(); // reserved
    r.m_presetMultiplier = in.i32();
    const int32_t current = in.i32();
    const int32_t count = in.i32();
    r.m_modulesToAdd = in.i32();
    r.m_leftMargin = in.i32();
    r.m_rightMargin = in.i32();
    r.m_defaultWidth = in.i32();
    if (!in.ok())
        return false;
    // A count outside 1..100 marks the stream damaged.
    if (count < 1 || count > kModuleSlots) {
        in.setDamaged();
        return false;
    }
    // 17 bytes per module, checked for every module before reading: reserved, width, multiplier (4
    // each), skip (1), gap (4).
    if (!in.requireItems(uint64_t(count), kModuleBytes))
        return false;
    for (int i = 0; i < count; ++i) {
        CModuleMarkingItem& item = r.m_items[size_t(i)];
        in.u32(); // reserved
        item.m_width = in.i32();
        item.m_multiplier = in.i32();
        item.m_skip = in.u8() != 0;
        item.m_gap = in.i32();
    }
    if (!in.ok())
        return false;
    // Unused slots carry the row's gap, so modules added later get it.
    for (int i = count; i < kModuleSlots; ++i)
        r.m_items[size_t(i)].m_gap = r.m_items[0].m_gap;
    r.m_count = count;
    // A current index of 7 in a row of 3 becomes 2.
    r.m_current = std::clamp<int32_t>(current, 0, count - 1);
    row = std::move(r);
    return true;
}

void CModuleMarkingRow::Write(RecordWriter& out) const
{
    // Same field order as Read, with reserved words as 0; the pending preset width, preset flags
    // and join histories are not written.
    out.u32(0);
    out.i32(m_presetMultiplier);
    out.i32(m_current);
    out.i32(m_count);
    out.i32(m_modulesToAdd);
    out.i32(m_leftMargin);
    out.i32(m_rightMargin);
    out.i32(m_defaultWidth);
    for (int i = 0; i < m_count; ++i) {
        const CModuleMarkingItem& item = m_items[size_t(i)];
        out.u32(0);
        out.i32(item.m_width);
        out.i32(item.m_multiplier);
        out.u8(item.m_skip ? 1 : 0);
        out.i32(item.m_gap);
    }
}
