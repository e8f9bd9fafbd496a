// The operations of a collection on its selected objects: selection,
// tracking, alignment and spacing, stacking order, structure, duplication,
// band operations and the property getters and setters behind the ribbon.
#include "content/objects/collection.h"
#include "content/objects/group.h"

#include "platform/units.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

using units::clamp32;

namespace {

// Longest text the ribbon buffers of the property getters hold.
constexpr size_t kPropertyTextLimit = 99;

// Cuts a string longer than kPropertyTextLimit down to its first 99 bytes, so a 120-byte value
// comes back as 99 bytes; shorter text is left unchanged.
void limitText(std::string& text)
{
    if (text.size() > kPropertyTextLimit)
        text.resize(kPropertyTextLimit);
}

// Offset of pasted copies in a collection that already holds objects: 5 mm.
constexpr int32_t kPasteOffset = 5000;

} // namespace

// --- helpers over the selection ---------------------------------------------

namespace {

// Calls fn on each selected object in collection order. Elements are owning pointers, so each one
// is dereferenced before the call.
template <class Objects, class Fn>
void forSelected(const Objects& objects, Fn fn)
{
    for (const auto& o : objects)
        if (o->IsSelected())
            fn(*o);
}

// Returns the first selected object, in collection order, for which pred holds, or null when there
// is none. The pointer is not owning and stays valid only while the collection keeps the object.
template <class Objects, class Pred>
CGraphObject* firstSelected(const Objects& objects, Pred pred)
{
    for (const auto& o : objects)
        if (o->IsSelected() && pred(*o))
            return o.get();
    return nullptr;
}

// True as soon as one selected object satisfies pred; with no selection it is false.
template <class Objects, class Pred>
bool anySelected(const Objects& objects, Pred pred)
{
    return firstSelected(objects, pred) != nullptr;
}

// The first selected object whose text getter answers true fills `out`.
template <class Objects, class Getter>
bool firstSelectedText(const Objects& objects, std::string& out, Getter get)
{
    for (const auto& o : objects) {
        if (!o->IsSelected())
            continue;
        // Each object gets a fresh buffer, so a getter that writes text and then answers false
        // leaves nothing behind for the next object or for out.
        std::string text;
        if (get(*o, text)) {
            out = std::move(text);
            limitText(out);
            return true;
        }
    }
    // When no selected object answers true, out keeps whatever the caller put in it.
    return false;
}

} // namespace

bool CGraphCollection::HasSelection() const
{
    return GetFirstSelected() != nullptr;
}

size_t CGraphCollection::GetSelectedCount() const
{
    // Counts the selected objects among all of them; an empty collection gives 0.
    return size_t(std::count_if(m_objects.begin(), m_objects.end(), [](const auto& o) { return o->IsSelected(); }));
}

// The first selected object is the one nearest the start of m_objects; several of the getters
// below read their value from that object alone.
CGraphObject* CGraphCollection::GetFirstSelected() const
{
    return firstSelected(m_objects, [](const CGraphObject&) { return true; });
}

void CGraphCollection::SelectAll()
{
    for (const auto& o : m_objects)
        o->SetSelected(true);
}

void CGraphCollection::DeselectAll()
{
    for (const auto& o : m_objects)
        o->SetSelected(false);
}

// Only adds to the selection: objects outside the rectangle keep their current state. Returns true
// if at least one object lies inside, even if it was already selected.
bool CGraphCollection::SelectInRect(CDC& dc, int zoom, const RECT& rect)
{
    bool any = false;
    for (const auto& o : m_objects)
        if (o->IsInsideRect(dc, zoom, rect)) {
            o->SetSelected(true);
            any = true;
        }
    return any;
}

// --- tracking -----------------------------------------------------------------

namespace {

// Calls f(object, share) for every selected object that takes part in the
// gesture; objects without a share (selected after it began) sit it out.
template <class Objects, class F>
void forTracked(const Objects& objects, CTracking& gesture, F&& f)
{
    // Find answers null for objects that have no share in the gesture, and those objects are
    // skipped.
    for (const auto& o : objects)
        if (o->IsSelected())
            if (ObjectTracking* t = gesture.Find(*o))
                f(*o, *t);
}

// Ends the gesture: the outlines of objects that took part but are no
// longer selected are erased, and every share is forgotten.
template <class Objects>
void dropRest(const Objects& objects, CTracking& gesture, CDC& dc)
{
    // Walks every object, not only the selected ones, so an object deselected during the gesture
    // still has its outline cancelled. The shares are cleared only after that walk.
    for (const auto& o : objects)
        if (ObjectTracking* t = gesture.Find(*o))
            o->CancelTracking(*t, dc);
    gesture.Clear();
}

} // namespace

// For creates each selected object's share of the gesture. The earlier Clear ensures no stale
// share survives into this gesture.
void CGraphCollection::BeginMoveSelected(CTracking& gesture, CDC& dc, int zoom, int x, int y) const
{
    gesture.Clear(); // what a gesture that never ended left
    for (const auto& o : m_objects)
        if (o->IsSelected())
            o->BeginMove(gesture.For(*o), dc, zoom, x, y);
}

void CGraphCollection::TrackMoveSelected(CTracking& gesture, CDC& dc, int x, int y) const
{
    forTracked(m_objects, gesture, [&](CGraphObject& o, ObjectTracking& t) { o.TrackMove(t, dc, x, y); });
}

// The move is first finished for each participating object; then the remaining outlines are
// dropped; then the selection is pushed back so that none of it sits left of or above the origin.
void CGraphCollection::EndMoveSelected(CTracking& gesture, CDC& dc, int x, int y)
{
    forTracked(m_objects, gesture, [&](CGraphObject& o, ObjectTracking& t) { o.EndMove(t, dc, x, y); });
    dropRest(m_objects, gesture, dc);
    // Both minima start at 0, so only negative edges count. Example: lefts -300 and 200, tops 50
    // and 80 give m = -300 and n = 0, so every selected object moves 300 right and the leftmost
    // one lands at 0.
    int32_t m = 0, n = 0;
    forSelected(m_objects, [&](CGraphObject& o) {
        m = std::min(m, o.GetLeft());
        n = std::min(n, o.GetTop());
    });
    if (m < 0 || n < 0) {
        // The negation is done in 64 bits because negating the smallest int32 would overflow.
        const int32_t dx = clamp32(-int64_t(m));
        const int32_t dy = clamp32(-int64_t(n));
        forSelected(m_objects, [&](CGraphObject& o) { o.Offset(dx, dy); });
    }
}

void CGraphCollection::CancelTrackingSelected(CTracking& gesture, CDC& dc) const
{
    // Every outline of the gesture goes, also of objects no longer selected.
    dropRest(m_objects, gesture, dc);
}

// Mirrors BeginMoveSelected: stale shares are cleared, then each selected object starts its resize
// from the same point.
void CGraphCollection::BeginResizeSelected(CTracking& gesture, CDC& dc, int zoom, int x, int y) const
{
    gesture.Clear(); // what a gesture that never ended left
    for (const auto& o : m_objects)
        if (o->IsSelected())
            o->BeginResize(gesture.For(*o), dc, zoom, x, y);
}

void CGraphCollection::TrackResizeSelected(CTracking& gesture, CDC& dc, int x, int y, int flags) const
{
    forTracked(m_objects, gesture, [&](CGraphObject& o, ObjectTracking& t) { o.TrackResize(t, dc, x, y, flags); });
}

// Unlike EndMoveSelected, this does not push the selection back inside the origin once the gesture
// ends.
void CGraphCollection::EndResizeSelected(CTracking& gesture, CDC& dc)
{
    forTracked(m_objects, gesture, [&](CGraphObject& o, ObjectTracking& t) { o.EndResize(t, dc); });
    dropRest(m_objects, gesture, dc);
}

// --- alignment and centring ---------------------------------------------------

int32_t CGraphCollection::GetSelectedMinLeft() const
{
    // Starts from kNoSelectionMinEdge, so with nothing selected that constant is returned
    // unchanged.
    int32_t v = kNoSelectionMinEdge;
    forSelected(m_objects, [&](const CGraphObject& o) { v = std::min(v, o.GetLeft()); });
    return v;
}

int32_t CGraphCollection::GetSelectedMinTop() const
{
    int32_t v = kNoSelectionMinEdge;
    forSelected(m_objects, [&](const CGraphObject& o) { v = std::min(v, o.GetTop()); });
    return v;
}

int32_t CGraphCollection::GetSelectedMaxRight() const
{
    // Starts at 0, so with nothing selected, or when every right edge is negative, the result is
    // 0.
    int32_t v = 0;
    forSelected(m_objects, [&](const CGraphObject& o) { v = std::max(v, o.GetRight()); });
    return v;
}

int32_t CGraphCollection::GetSelectedMaxBottom() const
{
    int32_t v = 0;
    forSelected(m_objects, [&](const CGraphObject& o) { v = std::max(v, o.GetBottom()); });
    return v;
}

// Gives every selected object the same left edge value. The top, right and bottom setters below do
// the same for their edges.
void CGraphCollection::SetSelectedLeft(int32_t v)
{
    forSelected(m_objects, [&](CGraphObject& o) { o.SetLeft(v); });
}

void CGraphCollection::SetSelectedTop(int32_t v)
{
    forSelected(m_objects, [&](CGraphObject& o) { o.SetTop(v); });
}

void CGraphCollection::SetSelectedRight(int32_t v)
{
    forSelected(m_objects, [&](CGraphObject& o) { o.SetRight(v); });
}

void CGraphCollection::SetSelectedBottom(int32_t v)
{
    forSelected(m_objects, [&](CGraphObject& o) { o.SetBottom(v); });
}

bool CGraphCollection::SetSelectedCenter(int32_t value, int axis)
{
    bool any = false;
    // SetCenter is written before the || so that it runs for every object; written the other way,
    // short-circuiting would skip the remaining objects after the first success.
    forSelected(m_objects, [&](CGraphObject& o) { any = o.SetCenter(axis, value) || any; });
    return any;
}

// Sums in 64 bits so that many large centres cannot overflow. The division truncates, so centres
// 10 and 15 give 12. With no selection the result is 0.
int32_t CGraphCollection::GetSelectedMeanCenter(int axis) const
{
    int64_t sum = 0;
    int64_t count = 0;
    forSelected(m_objects, [&](const CGraphObject& o) {
        sum += o.GetCenter(axis);
        ++count;
    });
    return count ? clamp32(sum / count) : 0;
}

namespace {

// Adds the two edges in 64 bits before halving, so two large int32 edges cannot overflow. The
// division truncates: left 3 and right 8 give 5.
void centreOf(const CGraphObject& o, int64_t& cx, int64_t& cy)
{
    cx = (int64_t(o.GetLeft()) + o.GetRight()) / 2;
    cy = (int64_t(o.GetTop()) + o.GetBottom()) / 2;
}

} // namespace

// Only selected objects whose centre lies inside the box are moved, with x in [xMin, xMax] and y
// in [0, yMax]. All bounds are inclusive.
bool CGraphCollection::CenterObjectsInBand(int32_t xMin, int32_t xMax, int32_t yMax, int axis, int32_t value)
{
    bool any = false;
    forSelected(m_objects, [&](CGraphObject& o) {
        int64_t cx, cy;
        centreOf(o, cx, cy);
        if (xMin <= cx && cx <= xMax && 0 <= cy && cy <= yMax)
            any = o.SetCenter(axis, value) || any;
    });
    return any;
}

bool CGraphCollection::HasSelectedCenterInRange(int32_t xMax, int32_t yMax) const
{
    // Same test as CenterObjectsInBand, except that the horizontal range always starts at 0.
    return anySelected(m_objects, [&](const CGraphObject& o) {
        int64_t cx, cy;
        centreOf(o, cx, cy);
        return 0 <= cx && cx <= xMax && 0 <= cy && cy <= yMax;
    });
}

namespace {

// One axis of the geometry, so that both spacing directions share one body.
struct Axis {
    // Pointers to member functions. (o->*a.low)() calls, on o, whichever getter this axis names.
    int32_t (CGraphObject::*low)() const;
    int32_t (CGraphObject::*high)() const;
    int32_t (CGraphObject::*extent)() const;
    void (CGraphObject::*setLow)(int32_t);
};

const Axis kHorizontal{&CGraphObject::GetLeft, &CGraphObject::GetRight, &CGraphObject::GetExtentX,
                       &CGraphObject::SetLeft};
const Axis kVertical{&CGraphObject::GetTop, &CGraphObject::GetBottom, &CGraphObject::GetExtentY,
                     &CGraphObject::SetTop};

// Keeps the two outermost selected objects in place and moves the others so that the gaps between
// neighbours are equal. With fewer than three selected objects nothing changes.
void spaceEvenly(const std::vector<std::unique_ptr<CGraphObject>>& objects, const Axis& a)
{
    std::vector<CGraphObject*> selected;
    for (const auto& o : objects)
        if (o->IsSelected())
            selected.push_back(o.get());
    if (selected.size() < 3)
        return;

    CGraphObject* first = selected.front(); // smallest low edge, earliest on a tie
    CGraphObject* last = selected.front();  // largest high edge, earliest on a tie
    // first and last can be the same object when one object has both the smallest low edge and the
    // largest high edge.
    for (CGraphObject* o : selected) {
        if ((o->*a.low)() < (first->*a.low)())
            first = o;
        if ((o->*a.high)() > (last->*a.high)())
            last = o;
    }

    std::vector<CGraphObject*> inner;
    for (CGraphObject* o : selected)
        if (o != first && o != last)
            inner.push_back(o);
    // The stable sort keeps collection order among objects whose low edges are equal, so ties come
    // out the same every time.
    std::stable_sort(inner.begin(), inner.end(),
                     [&](CGraphObject* l, CGraphObject* r) { return (l->*a.low)() < (r->*a.low)(); });

    int64_t sum = 0;
    for (CGraphObject* o : inner)
        sum += (o->*a.extent)();

    // When one object spans the whole selection the others are spread
    // inside it, from its low edge; otherwise between the two outer ones.
    int64_t freeSpace;
    int64_t p;
    // With first != last and at least three objects selected, inner holds at least one object;
    // with first == last it holds at least two. inner.size() + 1 is therefore at least 2.
    if (first == last) {
        freeSpace = int64_t((first->*a.extent)()) - sum;
        p = (first->*a.low)();
    } else {
        // Example with extents equal to high minus low: A spans 0..10 and C spans 90..100, with
        // inner extents 20 and 10. That gives 100 - 0 - 10 - 10 - 30 = 50 of free space.
        freeSpace = int64_t((last->*a.high)()) - (first->*a.low)() - (last->*a.extent)() - (first->*a.extent)() - sum;
        p = (first->*a.high)();
    }
    // Objects wider than the room give a negative gap: they overlap each
    // other and the outer ones by the same amount.
    const int64_t gap = freeSpace / int64_t(inner.size() + 1);
    for (CGraphObject* o : inner) {
        (o->*a.setLow)(clamp32(p + gap));
        p = p + gap + (o->*a.extent)();
    }
}

} // namespace

void CGraphCollection::SpaceSelectedEvenlyHorizontal()
{
    spaceEvenly(m_objects, kHorizontal);
}

void CGraphCollection::SpaceSelectedEvenlyVertical()
{
    spaceEvenly(m_objects, kVertical);
}

// --- stacking order -------------------------------------------------------------

namespace {

template <class Vec>
auto firstSelectedIt(Vec& v)
{
    // Returns end() when nothing is selected; the callers below test for that before moving
    // anything.
    return std::find_if(v.begin(), v.end(), [](const auto& o) { return o->IsSelected(); });
}

} // namespace

// Moves only the first selected object, even when several are selected, to the end of m_objects;
// the others keep their relative order. [A, B*, C, D] becomes [A, C, D, B]. Returns false if
// nothing is selected or that object is already last.
bool CGraphCollection::BringToFront()
{
    auto it = firstSelectedIt(m_objects);
    if (it == m_objects.end() || std::next(it) == m_objects.end())
        return false;
    std::rotate(it, std::next(it), m_objects.end());
    return true;
}

// Moves the first selected object to the start: [A, B, C*, D] becomes [C, A, B, D]. Returns false
// if nothing is selected or it is already first.
bool CGraphCollection::SendToBack()
{
    auto it = firstSelectedIt(m_objects);
    if (it == m_objects.end() || it == m_objects.begin())
        return false;
    std::rotate(m_objects.begin(), it, std::next(it));
    return true;
}

// Swaps the first selected object with its successor: [A, B*, C] becomes [A, C, B].
bool CGraphCollection::BringForward()
{
    auto it = firstSelectedIt(m_objects);
    if (it == m_objects.end() || std::next(it) == m_objects.end())
        return false;
    std::iter_swap(it, std::next(it));
    return true;
}

// Swaps the first selected object with its predecessor; the first element cannot move back.
bool CGraphCollection::SendBackward()
{
    auto it = firstSelectedIt(m_objects);
    if (it == m_objects.end() || it == m_objects.begin())
        return false;
    std::iter_swap(it, std::prev(it));
    return true;
}

// --- structure and clipboard ------------------------------------------------------

void CGraphCollection::DeleteSelected()
{
    // Erasing the owning pointers destroys the objects, so any raw pointer to them, such as one
    // from GetFirstSelected, dangles afterwards.
    std::erase_if(m_objects, [](const auto& o) { return o->IsSelected(); });
}

// A null target or the collection itself leaves everything unchanged. Otherwise each selected
// object's clone is appended to target in collection order.
void CGraphCollection::CopySelectedTo(CGraphCollection* target) const
{
    if (!target || target == this)
        return;
    forSelected(m_objects, [&](const CGraphObject& o) { target->AddTail(o.Clone()); });
}

// Copies every object of source, not only its selected ones. The offset is decided once, before
// anything is added: pasting into an empty collection keeps the positions, and any later paste is
// shifted by kPasteOffset on both axes.
void CGraphCollection::PasteFrom(const CGraphCollection& source)
{
    const bool shift = !m_objects.empty();
    // Clone first: pasting a collection into itself must not see its own copies.
    std::vector<std::unique_ptr<CGraphObject>> clones;
    clones.reserve(source.m_objects.size());
    for (const auto& o : source.m_objects) {
        auto clone = o->Clone();
        if (shift)
            clone->Offset(kPasteOffset, kPasteOffset);
        // Each copy arrives selected. Objects already in the collection keep their selection
        // state.
        clone->SetSelected(true);
        clones.push_back(std::move(clone));
    }
    for (auto& clone : clones)
        AddTail(std::move(clone));
}

// Stops at the first selected object whose own copy succeeds; the objects after it are not copied.
bool CGraphCollection::CopyToClipboard()
{
    for (const auto& o : m_objects)
        if (o->IsSelected() && o->CopyToClipboard())
            return true;
    return false;
}

// Only 1 and -1 are accepted. The pivot is the truncated mean of the selected centre points,
// summed in 64 bits; centres (0,0) and (100,50) give the pivot (50,25). Every selected object
// turns about that same point.
void CGraphCollection::RotateSelected(int direction)
{
    if (direction != 1 && direction != -1)
        return;
    int64_t sx = 0, sy = 0, count = 0;
    forSelected(m_objects, [&](const CGraphObject& o) {
        int32_t x, y;
        o.GetCenterPoint(x, y);
        sx += x;
        sy += y;
        ++count;
    });
    if (count == 0)
        return;
    const int32_t cx = clamp32(sx / count);
    const int32_t cy = clamp32(sy / count);
    forSelected(m_objects, [&](CGraphObject& o) { o.Rotate90(cx, cy, direction); });
}

bool CGraphCollection::HasGroupSelected() const
{
    return anySelected(m_objects, [](const CGraphObject& o) { return o.IsGroup(); });
}

// Groups are collected first and removed afterwards because RemoveObject changes m_objects, which
// forSelected is still walking.
void CGraphCollection::UngroupSelected()
{
    std::vector<const CGraphObject*> groups;
    forSelected(m_objects, [&](const CGraphObject& o) {
        if (o.IsGroup())
            groups.push_back(&o);
    });
    for (const CGraphObject* g : groups) {
        // An object reporting IsGroup that is not a CGraphGroup is skipped and stays in place.
        const auto* group = dynamic_cast<const CGraphGroup*>(g);
        if (!group)
            continue;
        // The children must leave the group before RemoveObject, which deletes the group together
        // with whatever it still holds.
        group->MoveChildrenTo(*this);
        RemoveObject(g); // deletes the group and the children it held
    }
}

void CGraphCollection::MoveSelectedToGroup(CGraphCollection& group)
{
    // Moving into itself is refused; otherwise objects would be appended to the vector this loop
    // is emptying.
    if (&group == this)
        return;
    std::vector<std::unique_ptr<CGraphObject>> kept;
    kept.reserve(m_objects.size());
    // Each element is moved out of m_objects, either into group, deselected, or into kept. The
    // null pointers left behind vanish when kept replaces m_objects, and kept preserves the order
    // of the objects that stay.
    for (auto& o : m_objects) {
        if (o->IsSelected()) {
            o->SetSelected(false);
            group.AddTail(std::move(o));
        } else {
            kept.push_back(std::move(o));
        }
    }
    m_objects = std::move(kept);
}

namespace {

enum class Direction { Below, Right, Above, Left };

} // namespace

static void duplicateSelection(CGraphCollection& c, std::vector<std::unique_ptr<CGraphObject>>& objects,
                               Direction direction)
{
    // Bounding box of the selection. The offsets below equal its height or width, so the copies
    // sit edge to edge with the originals.
    int32_t top = CGraphCollection::kNoSelectionMinEdge, left = CGraphCollection::kNoSelectionMinEdge;
    int32_t bottom = 0, right = 0;
    for (const auto& o : objects)
        if (o->IsSelected()) {
            top = std::min(top, o->GetTop());
            left = std::min(left, o->GetLeft());
            bottom = std::max(bottom, o->GetBottom());
            right = std::max(right, o->GetRight());
        }

    int64_t dx = 0, dy = 0;
    switch (direction) {
    // Example: a selection with top 100 and bottom 400 gives dy = 300 for Below, so the copy spans
    // 400..700. For Above, dy = -300, so the copy starts at -200.
    case Direction::Below: dy = int64_t(bottom) - top; break;
    case Direction::Above: dy = int64_t(top) - bottom; break;
    case Direction::Right: dx = int64_t(right) - left; break;
    case Direction::Left: dx = int64_t(left) - right; break;
    }

    // First of the 26 columns that no object uses. It stays 0 when every column is in use. It is
    // computed before any copy exists, so the copies' own columns do not count.
    int firstFree = 0;
    for (int i = 0; i < 26; ++i)
        if (!c.IsColumnUsedByAny(i)) {
            firstFree = i;
            break;
        }

    std::vector<std::unique_ptr<CGraphObject>> clones;
    for (const auto& o : objects) {
        if (!o->IsSelected())
            continue;
        // Originals are deselected so that only the new copies are selected afterwards.
        o->SetSelected(false);
        auto clone = o->Clone();
        clone->SetSelected(true);
        clone->Offset(clamp32(dx), clamp32(dy));
        // Columns run A..Z: a copy that would be bound past Z keeps the link
        // of its original.
        const int column = firstFree + int(clones.size());
        if (column < 26)
            clone->SetSourceColumnText(std::string(1, char('A' + column)));
        clones.push_back(std::move(clone));
    }
    // With nothing selected there are no copies, and the function returns before changing
    // anything.
    if (clones.empty())
        return;
    // Copies are appended only after the loop, because pushing into objects while iterating it
    // would invalidate the iterators.
    for (auto& clone : clones)
        objects.push_back(std::move(clone));

    // Copies above or left of the area origin push the whole content back in.
    if (direction == Direction::Above) {
        // The minimum is taken over the whole collection and every object moves. A minimum top of
        // -200 moves everything down 200, so the copy starts at 0 and the original at 300. Below
        // and Right never need this.
        const int32_t minTop = c.GetMinTop();
        if (minTop < 0)
            for (const auto& o : objects)
                o->Offset(0, clamp32(-int64_t(minTop)));
    } else if (direction == Direction::Left) {
        const int32_t minLeft = c.GetMinLeft();
        if (minLeft < 0)
            for (const auto& o : objects)
                o->Offset(clamp32(-int64_t(minLeft)), 0);
    }
}

// The four public duplicates differ only in the direction passed to duplicateSelection.
void CGraphCollection::DuplicateSelectionBelow() { duplicateSelection(*this, m_objects, Direction::Below); }
void CGraphCollection::DuplicateSelectionRight() { duplicateSelection(*this, m_objects, Direction::Right); }
void CGraphCollection::DuplicateSelectionAbove() { duplicateSelection(*this, m_objects, Direction::Above); }
void CGraphCollection::DuplicateSelectionLeft() { duplicateSelection(*this, m_objects, Direction::Left); }

bool CGraphCollection::HasImageSelected() const
{
    return anySelected(m_objects, [](const CGraphObject& o) { return o.IsImage(); });
}

bool CGraphCollection::ResetSelectedToNaturalSize()
{
    bool any = false;
    // The reset runs on every selected object; the result is true if at least one reports a
    // change.
    forSelected(m_objects, [&](CGraphObject& o) { any = o.ResetToNaturalSize() || any; });
    return any;
}

bool CGraphCollection::HasImageFile() const
{
    return anySelected(m_objects, [](const CGraphObject& o) { return o.HasImageFile(); });
}

bool CGraphCollection::SetImageFile(const std::string& path)
{
    bool any = false;
    // Each selected object gets the path; the result is true if any of them accepts it.
    forSelected(m_objects, [&](CGraphObject& o) { any = o.SetImageFile(path) || any; });
    return any;
}

bool CGraphCollection::SetImagePicture(const std::string& storedName, const CImageBase& picture)
{
    bool any = false;
    forSelected(m_objects, [&](CGraphObject& o) { any = o.SetImagePicture(storedName, picture) || any; });
    return any;
}

bool CGraphCollection::HasTableSource() const
{
    return anySelected(m_objects, [](const CGraphObject& o) { return o.HasTableSource(); });
}

bool CGraphCollection::HasImageTableSource() const
{
    return anySelected(m_objects, [](const CGraphObject& o) { return o.HasImageTableSource(); });
}

// --- band operations ------------------------------------------------------------

namespace {

// Tests only the horizontal extent, with both bounds inclusive; vertical position is ignored. For
// the band 100..200, an object spanning 100..200 is inside and one starting at 99 is not.
bool inBand(const CGraphObject& o, int32_t from, int32_t to)
{
    return o.GetLeft() >= from && o.GetRight() <= to;
}

} // namespace

// Acts on every object in the band, selected or not, moving it through SetLeft. The sum is formed
// in 64 bits and then clamped.
void CGraphCollection::OffsetObjectsInBand(int32_t from, int32_t to, int32_t delta)
{
    for (const auto& o : m_objects)
        if (inBand(*o, from, to))
            o->SetLeft(clamp32(int64_t(o->GetLeft()) + delta));
}

void CGraphCollection::DeleteObjectsInBand(int32_t from, int32_t to)
{
    // Deletes every object in the band, whether it is selected or not.
    std::erase_if(m_objects, [&](const auto& o) { return inBand(*o, from, to); });
}

bool CGraphCollection::HasTableSourceInBand(int32_t from, int32_t to) const
{
    // Unlike the two band operations above, this considers only selected objects.
    return anySelected(m_objects, [&](const CGraphObject& o) {
        return inBand(o, from, to) && (o.HasTableSource() || o.HasImageTableSource());
    });
}

bool CGraphCollection::IsColumnUsedByAny(int index) const
{
    // Checks all objects, selected or not. duplicateSelection relies on this to find a free
    // column.
    return std::any_of(m_objects.begin(), m_objects.end(), [&](const auto& o) { return o->UsesColumn(index); });
}

// --- properties -------------------------------------------------------------------

#define VSL_FIRST_OR(pred, expr, fallback)                                                              \
    do {                                                                                                \
        const CGraphObject* found_ = firstSelected(m_objects, [&]([[maybe_unused]] const CGraphObject& o) { return pred; }); \
        return found_ ? found_->expr : (fallback);                                                      \
    } while (0)

// Applies the setter call to every selected object, each of which receives the same argument.
#define VSL_SET_ALL(expr) forSelected(m_objects, [&](CGraphObject& o) { o.expr; })
// True if any selected object's getter answers true, so one true object is enough to report true
// for a mixed selection.
#define VSL_ANY(expr) return anySelected(m_objects, [&](const CGraphObject& o) { return o.expr; })
// Expects the enclosing function to have a std::string parameter named out. The text comes from
// the first selected object whose getter succeeds and is cut to kPropertyTextLimit.
#define VSL_TEXT(getter) return firstSelectedText(m_objects, out, [](const CGraphObject& o, std::string& t) { return o.getter(t); })

// Each geometry getter reads the first selected object and gives -1 when nothing is selected.
int32_t CGraphCollection::GetSelectedX() const { VSL_FIRST_OR(true, GetX(), -1); }
int32_t CGraphCollection::GetSelectedY() const { VSL_FIRST_OR(true, GetY(), -1); }
int32_t CGraphCollection::GetSelectedWidth() const { VSL_FIRST_OR(true, GetWidth(), -1); }
int32_t CGraphCollection::GetSelectedHeight() const { VSL_FIRST_OR(true, GetHeight(), -1); }
void CGraphCollection::SetSelectedX(int32_t v) { VSL_SET_ALL(SetX(v)); }
void CGraphCollection::SetSelectedY(int32_t v) { VSL_SET_ALL(SetY(v)); }
void CGraphCollection::SetSelectedWidth(int32_t v) { VSL_SET_ALL(SetWidth(v)); }
void CGraphCollection::SetSelectedHeight(int32_t v) { VSL_SET_ALL(SetHeight(v)); }

// Reads the first selected object that has a border; when none has one, the result is 1000.
int32_t CGraphCollection::GetSelectedLineWidth() const { VSL_FIRST_OR(o.HasBorder(), GetPenWidth(), 1000); }
void CGraphCollection::SetSelectedLineWidth(int32_t v) { VSL_SET_ALL(SetPenWidth(v)); }
// An object whose corner radius is -1 is passed over; -1 is also the result when no selected
// object has another value.
int32_t CGraphCollection::GetSelectedCornerRadius() const { VSL_FIRST_OR(o.GetCornerRadius() != -1, GetCornerRadius(), -1); }
void CGraphCollection::SetSelectedCornerRadius(int32_t v) { VSL_SET_ALL(SetCornerRadius(v)); }

// Reads the first selected object that has an alignment and stores its value minus one, so 1
// becomes 0. out is untouched when there is no such object or the read fails.
void CGraphCollection::GetSelectedTextAlignment(int& out) const
{
    const CGraphObject* o = firstSelected(m_objects, [](const CGraphObject& x) { return x.HasAlignment(); });
    int v = 0;
    if (o && o->GetAlignment(v))
        out = v - 1;
}

// Only objects with an alignment take v. It is passed through unchanged, without the one-step
// shift the getter applies.
void CGraphCollection::SetSelectedTextAlignment(int v)
{
    forSelected(m_objects, [&](CGraphObject& o) {
        if (o.HasAlignment())
            o.SetAlignment(v);
    });
}

void CGraphCollection::GetSelectedFaceName(std::string& out) const
{
    const CGraphObject* o = firstSelected(m_objects, [](const CGraphObject& x) { return x.IsText(); });
    LOGFONTA font{};
    if (o && o->GetLogFont(font)) {
        // strnlen is bounded by the array size, so a face name without a terminator still cannot
        // be read past lfFaceName.
        out.assign(font.lfFaceName, strnlen(font.lfFaceName, sizeof font.lfFaceName));
        limitText(out);
    }
}

void CGraphCollection::SetSelectedFaceName(const std::string& name) { VSL_SET_ALL(SetFaceName(name)); }

int CGraphCollection::GetSelectedFontSize() const
{
    const CGraphObject* o = firstSelected(m_objects, [](const CGraphObject& x) { return x.IsText(); });
    LOGFONTA font{};
    if (!o || !o->GetLogFont(font))
        return -1;
    // A negative lfHeight is a character height in pixels and is converted to points at 96 per
    // inch, rounded: -15 gives (48 + 1080) / 96 = 11. A positive height is returned unconverted.
    // The result is -1 when no text object is selected or the font cannot be read.
    const int64_t h = font.lfHeight;
    return h < 0 ? int(clamp32((48 - 72 * h) / 96)) : int(h);
}

void CGraphCollection::SetSelectedFontSize(int points)
{
    // Points become a negative pixel height at 96 per inch, truncated toward zero: 12 gives -16
    // and 11 gives -14, which the getter reads back as 11.
    const int32_t height = clamp32(int64_t(points) * -96 / 72);
    forSelected(m_objects, [&](CGraphObject& o) {
        LOGFONTA font{};
        // Only text objects whose font can be read are changed. Only the height is replaced; the
        // rest of the font they reported is kept.
        if (o.IsText() && o.GetLogFont(font)) {
            font.lfHeight = height;
            o.SetLogFont(font);
        }
    });
}

// These style getters read the first selected text object and give false when there is none.
bool CGraphCollection::IsSelectedBold() const { VSL_FIRST_OR(o.IsText(), IsBold(), false); }
bool CGraphCollection::IsSelectedItalic() const { VSL_FIRST_OR(o.IsText(), IsItalic(), false); }
bool CGraphCollection::IsSelectedUnderline() const { VSL_FIRST_OR(o.IsText(), IsUnderline(), false); }

// Non-text objects in the selection are left alone, unlike the plain VSL_SET_ALL setters, which
// call every selected object.
void CGraphCollection::SetSelectedBold(bool on)
{
    forSelected(m_objects, [&](CGraphObject& o) {
        if (o.IsText())
            o.SetBold(on);
    });
}

void CGraphCollection::SetSelectedItalic(bool on)
{
    forSelected(m_objects, [&](CGraphObject& o) {
        if (o.IsText())
            o.SetItalic(on);
    });
}

void CGraphCollection::SetSelectedUnderline(bool on)
{
    forSelected(m_objects, [&](CGraphObject& o) {
        if (o.IsText())
            o.SetUnderline(on);
    });
}

// -1 from an object marks it as having no source type, and it is skipped.
int CGraphCollection::GetSelectedTextSourceType() const { VSL_FIRST_OR(o.GetSourceType() != -1, GetSourceType(), -1); }
void CGraphCollection::SetSelectedTextSourceType(int v) { VSL_SET_ALL(SetSourceType(v)); }
COLORREF CGraphCollection::GetSelectedTextColor() const { VSL_FIRST_OR(o.HasTextColor(), GetTextColor(), COLORREF(0)); }
void CGraphCollection::SetSelectedTextColor(COLORREF c) { VSL_SET_ALL(SetTextColor(c)); }
// The border color is read from the first selected object whatever its kind; 0 is the result only
// with nothing selected.
COLORREF CGraphCollection::GetSelectedBorderColor() const { VSL_FIRST_OR(true, GetBorderColor(), COLORREF(0)); }
void CGraphCollection::SetSelectedBorderColor(COLORREF c) { VSL_SET_ALL(SetBorderColor(c)); }
COLORREF CGraphCollection::GetSelectedFillColor() const { VSL_FIRST_OR(o.HasFill(), GetFillColor(), COLORREF(0)); }
void CGraphCollection::SetSelectedFillColor(COLORREF c) { VSL_SET_ALL(SetFillColor(c)); }
// True if any selected object is transparent, whereas most getters here read only the first
// matching object.
bool CGraphCollection::GetSelectedTransparent() const { VSL_ANY(GetTransparent()); }
void CGraphCollection::SetSelectedTransparent(bool on) { VSL_SET_ALL(SetTransparent(on)); }
bool CGraphCollection::HasSelectedTransparency() const { VSL_ANY(HasTransparency()); }
bool CGraphCollection::GetSelectedSourceColumnText(std::string& out) const { VSL_TEXT(GetSourceColumnText); }
void CGraphCollection::SetSelectedSourceColumn(const std::string& text) { VSL_SET_ALL(SetSourceColumnText(text)); }
bool CGraphCollection::GetSelectedAutoSize() const { VSL_FIRST_OR(o.HasAutoSize(), GetAutoSize(), false); }
void CGraphCollection::SetSelectedAutoSize(bool on) { VSL_SET_ALL(SetAutoSize(on)); }
bool CGraphCollection::HasSelectedAutoSize() const { VSL_ANY(HasAutoSize()); }
bool CGraphCollection::GetSelectedCenterVertical() const { VSL_FIRST_OR(o.HasCenterVertical(), IsCenteredVertically(), false); }
void CGraphCollection::SetSelectedCenterVertical(bool on) { VSL_SET_ALL(SetCenterVertical(on)); }
bool CGraphCollection::HasSelectedCenterVertical() const { VSL_ANY(HasCenterVertical()); }
bool CGraphCollection::GetSelectedWarningSign() const { VSL_FIRST_OR(o.HasWarningSign(), GetWarningSign(), false); }
void CGraphCollection::SetSelectedWarningSign(bool on) { VSL_SET_ALL(SetWarningSign(on)); }
bool CGraphCollection::HasSelectedWarningSignOption() const { VSL_ANY(HasWarningSign()); }
bool CGraphCollection::GetSelectedTableFlag() const { VSL_FIRST_OR(o.HasTableFlag(), GetTableFlag(), false); }

void CGraphCollection::ToggleSelectedTableFlag()
{
    // The new state is the opposite of the first object that has the option, and it is applied to
    // every selected object. If that object is on, all are switched off; if none has the option,
    // all are switched on.
    const bool on = !GetSelectedTableFlag();
    VSL_SET_ALL(SetTableFlag(on));
}

bool CGraphCollection::HasSelectedTableFlagOption() const { VSL_ANY(HasTableFlag()); }

// Returns the font of the first selected object whose checked read succeeds; false when none does.
bool CGraphCollection::GetSelectedFontChecked(LOGFONTA& out) const
{
    for (const auto& o : m_objects)
        if (o->IsSelected() && o->GetFontChecked(out))
            return true;
    return false;
}

void CGraphCollection::SetSelectedFontRaw(const LOGFONTA& font) { VSL_SET_ALL(SetFontRaw(font)); }
// Falls back to 1 when no selected object has a character set.
int CGraphCollection::GetSelectedCharSet() const { VSL_FIRST_OR(o.HasCharSet(), GetCharSet(), 1); }
void CGraphCollection::SetSelectedCharSet(int v) { VSL_SET_ALL(SetCharSet(v)); }

// The counter, separator and date text getters all take the first selected object that answers and
// cut the text to 99 bytes.
bool CGraphCollection::GetSelectedCounterPrefix(std::string& out) const { VSL_TEXT(GetCounterPrefix); }
void CGraphCollection::SetSelectedCounterPrefix(const std::string& text) { VSL_SET_ALL(SetCounterPrefix(text)); }
bool CGraphCollection::GetSelectedCounterStartText(std::string& out) const { VSL_TEXT(GetCounterStartText); }
void CGraphCollection::SetSelectedCounterStartText(const std::string& text) { VSL_SET_ALL(SetCounterStartText(text)); }
bool CGraphCollection::GetSelectedCounterSuffix(std::string& out) const { VSL_TEXT(GetCounterSuffix); }
void CGraphCollection::SetSelectedCounterSuffix(const std::string& text) { VSL_SET_ALL(SetCounterSuffix(text)); }
bool CGraphCollection::GetSelectedCounterLeadingZeros() const { VSL_FIRST_OR(o.HasCounterOptions(), GetCounterLeadingZeros(), false); }
bool CGraphCollection::HasSelectedCounterOptions() const { VSL_ANY(HasCounterOptions()); }
void CGraphCollection::SetSelectedCounterLeadingZeros(bool on) { VSL_SET_ALL(SetCounterLeadingZeros(on)); }
bool CGraphCollection::GetSelectedCounterWidthText(std::string& out) const { VSL_TEXT(GetCounterWidthText); }
void CGraphCollection::SetSelectedCounterWidthText(const std::string& text) { VSL_SET_ALL(SetCounterWidthText(text)); }
bool CGraphCollection::GetSelectedSeparatorName(std::string& out) const { VSL_TEXT(GetSeparatorName); }
void CGraphCollection::SetSelectedSeparatorName(const std::string& name) { VSL_SET_ALL(SetSeparatorName(name)); }
// Reports true if any selected object has always-separate set.
bool CGraphCollection::GetSelectedAlwaysSeparate() const { VSL_ANY(GetAlwaysSeparate()); }
bool CGraphCollection::HasSelectedSeparatorOptions() const { VSL_ANY(HasSeparatorOptions()); }
void CGraphCollection::SetSelectedAlwaysSeparate(bool on) { VSL_SET_ALL(SetAlwaysSeparate(on)); }
bool CGraphCollection::GetSelectedDateComponentName(std::string& out) const { VSL_TEXT(GetDateComponentName); }
void CGraphCollection::SetSelectedDateComponentName(const std::string& name) { VSL_SET_ALL(SetDateComponentName(name)); }
bool CGraphCollection::HasSelectedDateComponent() const { VSL_ANY(HasDateComponent()); }
bool CGraphCollection::HasSelectedDateOffset() const { VSL_ANY(HasDateOffset()); }
bool CGraphCollection::GetSelectedDateOffsetText(std::string& out) const { VSL_TEXT(GetDateOffsetText); }
void CGraphCollection::SetSelectedDateOffsetText(const std::string& text) { VSL_SET_ALL(SetDateOffsetText(text)); }

// --- barcode properties ---------------------------------------------------------

bool CGraphCollection::HasSelectedBarcode() const
{
    // name is only a scratch buffer shared by every call; true if any selected object yields a
    // symbology name.
    std::string name;
    VSL_ANY(GetSymbologyName(name));
}

void CGraphCollection::SetSelectedSymbology(const std::string& name) { VSL_SET_ALL(SetSymbologyName(name)); }

int32_t CGraphCollection::GetSelectedBarcodeModule() const
{
    // The text read is discarded. It only chooses the first object whose module text is available,
    // and that object's GetModule is returned, or -1.
    std::string text;
    VSL_FIRST_OR(o.GetModuleText(text), GetModule(), -1);
}

bool CGraphCollection::GetSelectedBarcodeModuleText(std::string& out) const
{
    // Accepts either form of the module; the first selected object offering either one supplies
    // the text.
    return firstSelectedText(m_objects, out, [](const CGraphObject& o, std::string& t) {
        return o.GetModuleText(t) || o.GetModulePercentText(t);
    });
}

void CGraphCollection::SetSelectedBarcodeModule(int32_t v) { VSL_SET_ALL(SetModule(v)); }
void CGraphCollection::SetSelectedEanModule(int32_t v)
{
    // Of the selected objects, only EAN ones receive the module.
    forSelected(m_objects, [&](CGraphObject& o) {
        if (o.IsEAN())
            o.SetModule(v);
    });
}

int32_t CGraphCollection::GetSelectedBarcodeHeight() const
{
    std::string text;
    // As with the module, the text only chooses the object; the bar height comes from
    // GetBarHeight, or -1 when no object qualifies.
    VSL_FIRST_OR(o.GetBarHeightText(text), GetBarHeight(), -1);
}

bool CGraphCollection::GetSelectedBarcodeHeightText(std::string& out) const
{
    return firstSelectedText(m_objects, out, [](const CGraphObject& o, std::string& t) {
        return o.GetBarHeightText(t) || o.GetHeightPercentText(t);
    });
}

void CGraphCollection::SetSelectedBarcodeHeight(int32_t v) { VSL_SET_ALL(SetBarHeight(v)); }

void CGraphCollection::SetSelectedQrHeight(int32_t v)
{
    // Only objects that report a QR version text take the height; the version text itself is not
    // used.
    forSelected(m_objects, [&](CGraphObject& o) {
        std::string version;
        if (o.GetQrVersionText(version))
            o.SetBarHeight(v);
    });
}

bool CGraphCollection::GetSelectedBarcodeRatioText(std::string& out) const { VSL_TEXT(GetRatioText); }
void CGraphCollection::SetSelectedBarcodeRatio(const std::string& text) { VSL_SET_ALL(SetRatioText(text)); }
bool CGraphCollection::GetSelectedBarcodeGapCorrectionText(std::string& out) const { VSL_TEXT(GetGapCorrectionText); }
void CGraphCollection::SetSelectedBarcodeGapCorrection(const std::string& text) { VSL_SET_ALL(SetGapCorrectionText(text)); }
bool CGraphCollection::GetSelectedQrVersionText(std::string& out) const { VSL_TEXT(GetQrVersionText); }
void CGraphCollection::SetSelectedQrVersion(const std::string& text) { VSL_SET_ALL(SetQrVersionText(text)); }
bool CGraphCollection::GetSelectedQrEccLevelText(std::string& out) const { VSL_TEXT(GetQrEccLevelText); }
void CGraphCollection::SetSelectedQrEccLevel(const std::string& text) { VSL_SET_ALL(SetQrEccLevelText(text)); }
bool CGraphCollection::GetSelectedQrEncodingName(std::string& out) const { VSL_TEXT(GetQrEncodingName); }
void CGraphCollection::SetSelectedQrEncodingName(const std::string& name) { VSL_SET_ALL(SetQrEncodingName(name)); }
bool CGraphCollection::GetSelectedQrMarginText(std::string& out) const { VSL_TEXT(GetQrMarginText); }
void CGraphCollection::SetSelectedQrMargin(const std::string& text) { VSL_SET_ALL(SetQrMarginText(text)); }
bool CGraphCollection::HasSelectedBarcodeCheckDigitOption() const { VSL_ANY(HasCheckDigitOption()); }
// Check-digit and show-text getters report true if any selected object has the setting on.
bool CGraphCollection::GetSelectedBarcodeCheckDigit() const { VSL_ANY(GetCheckDigit()); }
void CGraphCollection::SetSelectedBarcodeCheckDigit(bool on) { VSL_SET_ALL(SetCheckDigit(on)); }
bool CGraphCollection::HasSelectedBarcodeTextOption() const { VSL_ANY(HasShowTextOption()); }
bool CGraphCollection::GetSelectedBarcodeShowText() const { VSL_ANY(GetShowText()); }
void CGraphCollection::SetSelectedBarcodeShowText(bool on) { VSL_SET_ALL(SetShowText(on)); }
bool CGraphCollection::HasSelectedBarcodeCheckDigitTextOption() const { VSL_ANY(HasShowCheckDigitOption()); }
bool CGraphCollection::GetSelectedBarcodeShowCheckDigit() const { VSL_ANY(GetShowCheckDigit()); }
void CGraphCollection::SetSelectedBarcodeShowCheckDigit(bool on) { VSL_SET_ALL(SetShowCheckDigit(on)); }

int CGraphCollection::GetSelectedModuleChoiceKinds() const
{
    int kinds = 0;
    // The result ORs together every selected object's kinds; with nothing selected it is 0.
    forSelected(m_objects, [&](const CGraphObject& o) { kinds |= o.GetModuleChoiceKinds(); });
    return kinds;
}

int CGraphCollection::GetSelectedHeightChoiceKinds() const
{
    int kinds = 0;
    // Same union for the height choices, so the result holds every kind offered by at least one
    // selected object.
    forSelected(m_objects, [&](const CGraphObject& o) { kinds |= o.GetHeightChoiceKinds(); });
    return kinds;
}
