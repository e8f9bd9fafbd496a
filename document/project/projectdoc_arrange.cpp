// Template edit operations: selection, moving and resizing, inserting,
// clipboard, structure, alignment, stacking order, duplication, position,
// size, colours and shape properties.
#include "content/images/graphimage.h"
#include "content/objects/graphtext.h"
#include "content/objects/group.h"
#include "document/project/projectdoc.h"
#include "document/project/templateedit.h"
#include "platform/dib.h"

#include <algorithm>

using namespace templateedit;

namespace {

// Applies layout edits to the objects in one area of the current template: selecting, dragging,
// inserting, clipboard work, grouping, alignment, stacking order, duplication and property
// changes. Most edits fetch the area through Editable, return early when the step would change
// nothing, and run the change inside Commit, which the file's comments tie to recording an undo
// step. Some paths differ: text and image pastes call TemplateEdited directly, grouping and
// centring call SaveUndoState and then mark the document themselves, and drag gestures reach
// Commit only when they end. Read-only queries and the Can* checks go through Area. Helpers centre
// objects within module bands, try stacking steps on a copy first, and compare a property with its
// current value before setting it.
constexpr int kAxisX = 1;
constexpr int kAxisY = 2;
// Returned by GetDesignWidth and GetDesignHeight when the area or the label is missing, so both
// extents fall back to the same value.
constexpr int32_t kDefaultDesignExtent = 210000;
// Used as both the width and the height of a text object pasted from the clipboard, and set before
// InitFromClipboardText runs.
constexpr int32_t kPastedTextSize = 5000;

// Centres the selected objects of area 0 along `axis` within the start band
// and within each module of the current marking row; true when any moved.
bool centreInModules(CTemplate& t, CGraphCollection& c, int axis)
{
    const CModuleMarkingRow& row = t.GetJob().GetCurrentRow();
    const int32_t strip = t.GetLabel()->GetStripWidth();
    auto centre = [&](int32_t from, int32_t to) {
        // X targets the band's midpoint, summed in 64 bits so that from + to cannot overflow; band
        // 1000..3000 gives 2000. Y ignores the band and uses half the strip width for every band;
        // a strip of 8000 gives 4000.
        const int32_t value = axis == kAxisX ? int32_t((int64_t(from) + to) / 2) : strip / 2;
        return c.CenterObjectsInBand(from, to, strip, axis, value);
    };
    // The first band runs from 0 to the row's left margin, which covers objects placed before the
    // first module.
    bool moved = centre(0, row.GetLeftMargin());
    for (int n = 0; n < row.GetModuleCount(); ++n) {
        const int32_t pos = row.GetModulePosition(n);
        const int32_t length = row.GetModuleLength(n);
        // Modules with a negative position or length are skipped, and the band's end is clamped to
        // INT32_MAX. centre is called before `|| moved`, so every band is processed even after an
        // earlier one has moved something.
        if (pos >= 0 && length >= 0)
            moved = centre(pos, int32_t(std::min<int64_t>(int64_t(pos) + length, INT32_MAX))) || moved;
    }
    return moved;
}

bool isModuleMarking(const CTemplate& t)
{
    // Returns false when the template has no label, so callers need no separate null check.
    return t.GetLabel() && t.GetLabel()->IsModuleMarking();
}

// A stacking-order step tried on a copy first, so that a step that would
// move nothing leaves no snapshot behind.
template <class Step>
void restack(CVorteplanSoftLabelDoc& doc, int area, Step step)
{
    // Needs a selection and at least two objects in the area; with fewer there is nothing to
    // reorder.
    CGraphCollection* c = Editable(doc, area);
    if (!c || !c->HasSelection() || c->GetCount() < 2)
        return;
    // Step reports whether it changed the order. Running it on a clone first means a step that
    // changes nothing never reaches Commit.
    if (!step(*c->CloneCollection()))
        return;
    // Only here does the step touch the real collection, so a successful restack runs the step
    // twice: once on the clone and once in the commit.
    Commit(doc, area, [&] { step(*c); });
}

template <class Get, class Set, class Value>
void setSelected(CVorteplanSoftLabelDoc& doc, int area, Get get, Set set, Value v)
{
    CGraphCollection* c = Editable(doc, area);
    // The getter reads the selection's current value. When it already equals v, the method returns
    // before Commit, so nothing is recorded.
    if (!c || !c->HasSelection() || get(*c) == v)
        return;
    Commit(doc, area, [&] { set(*c, v); });
}

} // namespace

// --- moving and resizing ------------------------------------------------------------------

void CVorteplanSoftLabelDoc::BeginMoveSelection(int area, CTracking& gesture, CDC& dc, int zoom, int x, int y)
{
    // Starting and tracking a drag use GetArea directly, with no Editable check and no snapshot.
    // The edit check and the recorded step both happen in EndMoveSelection.
    if (CGraphCollection* c = GetCurrentTemplate().GetArea(area))
        c->BeginMoveSelected(gesture, dc, zoom, x, y);
}

void CVorteplanSoftLabelDoc::TrackMoveSelection(int area, CTracking& gesture, CDC& dc, int x, int y)
{
    if (CGraphCollection* c = GetCurrentTemplate().GetArea(area))
        c->TrackMoveSelected(gesture, dc, x, y);
}

void CVorteplanSoftLabelDoc::EndMoveSelection(int area, CTracking& gesture, CDC& dc, int x, int y)
{
    CGraphCollection* c = GetCurrentTemplate().GetArea(area);
    if (!c)
        return;
    // When the area is not editable, the gesture is cancelled instead of applied, so a drag begun
    // on such an area is still brought to an end.
    if (!Editable(*this, area)) {
        c->CancelTrackingSelected(gesture, dc);
        return;
    }
    // Only the end of the gesture goes through Commit, so one drag produces a single recorded step
    // whatever the number of TrackMoveSelection calls.
    Commit(*this, area, [&] { c->EndMoveSelected(gesture, dc, x, y); });
}

void CVorteplanSoftLabelDoc::EndResizeSelection(int area, CTracking& gesture, CDC& dc)
{
    CGraphCollection* c = GetCurrentTemplate().GetArea(area);
    if (!c)
        return;
    if (!Editable(*this, area)) {
        c->CancelTrackingSelected(gesture, dc);
        return;
    }
    // A resize follows the same rule as a move: it is cancelled when not editable, and otherwise
    // committed once at the end.
    Commit(*this, area, [&] { c->EndResizeSelected(gesture, dc); });
}

CGraphObject* CVorteplanSoftLabelDoc::GetObjectWithHandleAt(int area, CDC& dc, int zoom, int x, int y) const
{
    // Hit tests are const lookups through Area. They return nullptr when the area does not exist.
    const CGraphCollection* c = Area(*this, area);
    return c ? c->ObjectWithHandleAt(dc, zoom, x, y) : nullptr;
}

CGraphObject* CVorteplanSoftLabelDoc::GetObjectAt(int area, CDC& dc, int zoom, int x, int y) const
{
    const CGraphCollection* c = Area(*this, area);
    return c ? c->ObjectAt(dc, zoom, x, y) : nullptr;
}

CGraphObject* CVorteplanSoftLabelDoc::GetSelectedObjectAt(int area, CDC& dc, int zoom, int x, int y) const
{
    const CGraphCollection* c = Area(*this, area);
    return c ? c->SelectedObjectAt(dc, zoom, x, y) : nullptr;
}

// --- inserting, selection, clipboard --------------------------------------------------------

bool CVorteplanSoftLabelDoc::AddObjectToArea(int area, std::unique_ptr<CGraphObject> object)
{
    CGraphCollection* c = Editable(*this, area);
    // A null object or a full area is refused. Because the object arrives by value as a
    // unique_ptr, a refused object is destroyed when the method returns.
    if (!c || !object || c->GetCount() >= CGraphCollection::kMaxObjects)
        return false;
    Commit(*this, area, [&] { c->AddTail(std::move(object)); });
    return true;
}

void CVorteplanSoftLabelDoc::DeselectAll(int area)
{
    if (CGraphCollection* c = GetCurrentTemplate().GetArea(area))
        c->DeselectAll();
}

void CVorteplanSoftLabelDoc::SelectAll(int area)
{
    CGraphCollection* c = GetCurrentTemplate().GetArea(area);
    if (!c)
        return;
    // Works as a toggle. Any existing selection, even a partial one, is cleared instead of
    // extended, and SelectAll runs only when nothing is selected.
    if (c->HasSelection())
        c->DeselectAll();
    else
        c->SelectAll();
}

bool CVorteplanSoftLabelDoc::CopySelection(int area, CGraphCollection& clipboard) const
{
    const CGraphCollection* c = Area(*this, area);
    // Goes through Area rather than Editable, so copying does not require the area to be editable.
    // It returns false without touching the clipboard when nothing is selected.
    if (!c || !c->HasSelection())
        return false;
    c->CopySelectedTo(&clipboard);
    return true;
}

bool CVorteplanSoftLabelDoc::DeleteSelection(int area)
{
    CGraphCollection* c = Editable(*this, area);
    if (!c || !c->HasSelection())
        return false;
    Commit(*this, area, [&] { c->DeleteSelected(); });
    return true;
}

bool CVorteplanSoftLabelDoc::PasteObjects(int area, const CGraphCollection& clipboard)
{
    CGraphCollection* c = Editable(*this, area);
    // Pasting a collection into itself is refused, as is a paste whose combined count (area plus
    // clipboard) would exceed kMaxObjects.
    if (!c || clipboard.IsEmpty() || c == &clipboard ||
        c->GetCount() + clipboard.GetCount() > CGraphCollection::kMaxObjects)
        return false;
    Commit(*this, area, [&] {
        // The old selection is cleared inside the committed step, before the clipboard objects are
        // added.
        c->DeselectAll();
        c->PasteFrom(clipboard);
    });
    return true;
}

bool CVorteplanSoftLabelDoc::PasteTextObject(int area, const std::string& text)
{
    CGraphCollection* c = Editable(*this, area);
    if (!c || c->GetCount() >= CGraphCollection::kMaxObjects)
        return false;
    // Unlike AddObjectToArea and PasteObjects, this path adds the object directly and calls
    // TemplateEdited itself instead of going through Commit.
    auto object = std::make_unique<CGraphTextExt>();
    object->SetWidth(kPastedTextSize);
    object->SetHeight(kPastedTextSize);
    object->InitFromClipboardText(GetDefaultFont(), text);
    // The new object is selected, but the existing selection is not cleared first, so earlier
    // selected objects stay selected alongside it.
    object->SetSelected(true);
    c->AddTail(std::move(object));
    TemplateEdited();
    return true;
}

bool CVorteplanSoftLabelDoc::PasteImageObject(int area, int format, std::string_view block)
{
    CGraphCollection* c = Editable(*this, area);
    if (!c || c->GetCount() >= CGraphCollection::kMaxObjects)
        return false;
    auto object = std::make_unique<CGraphImageExtExt>();
    // The format code and raw block go to InitFromClipboard unchanged. The object is then selected
    // and added in the same way as a pasted text object.
    object->InitFromClipboard(format, block);
    object->SetSelected(true);
    c->AddTail(std::move(object));
    TemplateEdited();
    return true;
}

// --- structure ------------------------------------------------------------------------------

namespace {

// A picture that stays as it is when turned: its holder cannot turn
// pictures, or refuses this one as too large.
bool keepsItsPicture(const CGraphObject& o)
{
    // Non-image objects and images without a holder return false, so they count as objects that
    // turn.
    const auto* image = dynamic_cast<const CGraphImage*>(&o);
    const CImageBase* holder = image ? image->GetHolder() : nullptr;
    if (!holder)
        return false;
    // A holder that cannot rotate at all keeps its picture, whatever its format.
    if (!holder->CanRotate())
        return true;
    const auto* packed = dynamic_cast<const CImageBitmapNew*>(holder);
    // Only a packed bitmap that parses as valid and that CanRotatePacked refuses is kept. A packed
    // buffer that fails to parse returns false and is treated as turnable.
    return packed && dib::ParsePacked(packed->Packed()).valid && !dib::CanRotatePacked(packed->Packed());
}

// Turns the selection. When nothing would turn (every selected object is
// such a picture) the holders say why and no step is recorded.
void rotateSelection(CVorteplanSoftLabelDoc& doc, int area, int direction)
{
    CGraphCollection* c = Editable(doc, area);
    if (!c || !c->HasSelection())
        return;
    // The test is true as soon as one selected object can turn, so a mixed selection is committed.
    // The early branch is taken only when every selected object keeps its picture.
    if (!AnySelected(*c, [](const CGraphObject& o) { return !keepsItsPicture(o); })) {
        c->RotateSelected(direction);
        return;
    }
    Commit(doc, area, [&] { c->RotateSelected(direction); });
}

} // namespace

void CVorteplanSoftLabelDoc::RotateSelectionLeft(int area)
{
    // Direction 1 turns left and -1 turns right. Both values are passed unchanged to
    // RotateSelected.
    rotateSelection(*this, area, 1);
}

void CVorteplanSoftLabelDoc::RotateSelectionRight(int area)
{
    rotateSelection(*this, area, -1);
}

void CVorteplanSoftLabelDoc::CombineSelection(int area)
{
    CGraphCollection* c = Editable(*this, area);
    if (!c || c->GetSelectedCount() < 2)
        return;
    // The snapshot is saved before the objects move into the group, so it holds them ungrouped.
    SaveUndoState(area, true);
    auto group = std::make_unique<CGraphGroup>();
    c->MoveSelectedToGroup(*group);
    // RefreshBox is called after the members have moved in, so the group's bounds cover them. The
    // group is then appended at the tail, placing it last in the collection's order wherever its
    // members used to be.
    group->RefreshBox();
    group->SetSelected(true);
    c->AddTail(std::move(group));
    SetModifiedFlag(true);
}

void CVorteplanSoftLabelDoc::SplitSelection(int area)
{
    CGraphCollection* c = Editable(*this, area);
    // Does nothing unless a group is among the selected objects, which is the same test CanSplit
    // uses.
    if (!c || !c->HasGroupSelected())
        return;
    SaveUndoState(area, true);
    c->UngroupSelected();
    SetModifiedFlag(true);
}

// --- alignment and spacing ------------------------------------------------------------------

void CVorteplanSoftLabelDoc::CenterSelectionHorizontal(int area)
{
    CGraphCollection* c = Editable(*this, area);
    if (!c || !c->HasSelection())
        return;
    CTemplate& t = GetCurrentTemplate();
    const CLabel* label = t.GetLabel();
    const bool single = c->GetSelectedCount() == 1;
    // A single object is centred on the area, which needs its width.
    if (single && !label)
        return;
    // The snapshot is saved before anyone knows whether anything will move. TemplateEdited is
    // called only when something did move.
    SaveUndoState(area, true);
    bool moved;
    // Module marking in area 0 takes precedence over the selection count. Otherwise a single
    // object is centred on half the area's width (50000 gives 25000), and several objects are
    // centred on their mean centre.
    if (area == 0 && isModuleMarking(t))
        moved = centreInModules(t, *c, kAxisX);
    else if (single)
        moved = c->SetSelectedCenter(label->GetWidth(area) / 2, kAxisX);
    else
        moved = c->SetSelectedCenter(c->GetSelectedMeanCenter(kAxisX), kAxisX);
    if (moved)
        TemplateEdited();
}

void CVorteplanSoftLabelDoc::CenterSelectionVertical(int area)
{
    CGraphCollection* c = Editable(*this, area);
    CTemplate& t = GetCurrentTemplate();
    // Vertical centring exists only for area 0 of a module-marking template. In every other case
    // the call is a no-op.
    if (!c || area != 0 || !c->HasSelection() || !isModuleMarking(t))
        return;
    SaveUndoState(area, true);
    if (centreInModules(t, *c, kAxisY))
        TemplateEdited();
}

void CVorteplanSoftLabelDoc::AlignSelectionLeft(int area)
{
    CGraphCollection* c = Editable(*this, area);
    // The target is the selection's own leftmost edge, so the outermost object stays put and the
    // others line up with it. The right and bottom variants work the same way with the maximum.
    // These methods accept a single selected object, whereas CanAlignSelection asks for two.
    if (c && c->HasSelection())
        Commit(*this, area, [&] { c->SetSelectedLeft(c->GetSelectedMinLeft()); });
}

void CVorteplanSoftLabelDoc::AlignSelectionTop(int area)
{
    CGraphCollection* c = Editable(*this, area);
    if (c && c->HasSelection())
        Commit(*this, area, [&] { c->SetSelectedTop(c->GetSelectedMinTop()); });
}

void CVorteplanSoftLabelDoc::AlignSelectionRight(int area)
{
    CGraphCollection* c = Editable(*this, area);
    if (c && c->HasSelection())
        Commit(*this, area, [&] { c->SetSelectedRight(c->GetSelectedMaxRight()); });
}

void CVorteplanSoftLabelDoc::AlignSelectionBottom(int area)
{
    CGraphCollection* c = Editable(*this, area);
    if (c && c->HasSelection())
        Commit(*this, area, [&] { c->SetSelectedBottom(c->GetSelectedMaxBottom()); });
}

void CVorteplanSoftLabelDoc::SpaceEvenlyHorizontal(int area)
{
    CGraphCollection* c = Editable(*this, area);
    // Needs three or more selected objects, which is the same threshold CanSpaceEvenly reports.
    if (c && c->GetSelectedCount() >= 3)
        Commit(*this, area, [&] { c->SpaceSelectedEvenlyHorizontal(); });
}

void CVorteplanSoftLabelDoc::SpaceEvenlyVertical(int area)
{
    CGraphCollection* c = Editable(*this, area);
    if (c && c->GetSelectedCount() >= 3)
        Commit(*this, area, [&] { c->SpaceSelectedEvenlyVertical(); });
}

// --- stacking order -------------------------------------------------------------------------

void CVorteplanSoftLabelDoc::BringToFront(int area)
{
    // Each stacking command passes its collection method to restack, which skips Commit when the
    // order would not change.
    restack(*this, area, [](CGraphCollection& c) { return c.BringToFront(); });
}

void CVorteplanSoftLabelDoc::SendToBack(int area)
{
    restack(*this, area, [](CGraphCollection& c) { return c.SendToBack(); });
}

void CVorteplanSoftLabelDoc::BringForward(int area)
{
    restack(*this, area, [](CGraphCollection& c) { return c.BringForward(); });
}

void CVorteplanSoftLabelDoc::SendBackward(int area)
{
    restack(*this, area, [](CGraphCollection& c) { return c.SendBackward(); });
}

// --- duplication ----------------------------------------------------------------------------

void CVorteplanSoftLabelDoc::DuplicateBelow(int area)
{
    CGraphCollection* c = Editable(*this, area);
    // The room check counts one copy per selected object: 10 objects with 3 selected need space
    // for 13.
    if (c && c->HasSelection() && c->GetCount() + c->GetSelectedCount() <= CGraphCollection::kMaxObjects)
        Commit(*this, area, [&] { c->DuplicateSelectionBelow(); });
}

void CVorteplanSoftLabelDoc::DuplicateRight(int area)
{
    CGraphCollection* c = Editable(*this, area);
    if (c && c->HasSelection() && c->GetCount() + c->GetSelectedCount() <= CGraphCollection::kMaxObjects)
        Commit(*this, area, [&] { c->DuplicateSelectionRight(); });
}

void CVorteplanSoftLabelDoc::DuplicateAbove(int area)
{
    CGraphCollection* c = Editable(*this, area);
    if (c && c->HasSelection() && c->GetCount() + c->GetSelectedCount() <= CGraphCollection::kMaxObjects)
        Commit(*this, area, [&] { c->DuplicateSelectionAbove(); });
}

void CVorteplanSoftLabelDoc::DuplicateLeft(int area)
{
    CGraphCollection* c = Editable(*this, area);
    if (c && c->HasSelection() && c->GetCount() + c->GetSelectedCount() <= CGraphCollection::kMaxObjects)
        Commit(*this, area, [&] { c->DuplicateSelectionLeft(); });
}

// --- position, size, colours, shapes ----------------------------------------------------------

void CVorteplanSoftLabelDoc::SetSelectionX(int area, int32_t um)
{
    // Position and size values are in the units the collection's getters return. The setter runs
    // only when the selection's current value differs.
    setSelected(*this, area, [](const CGraphCollection& c) { return c.GetSelectedX(); },
                [](CGraphCollection& c, int32_t v) { c.SetSelectedX(v); }, um);
}

void CVorteplanSoftLabelDoc::SetSelectionY(int area, int32_t um)
{
    setSelected(*this, area, [](const CGraphCollection& c) { return c.GetSelectedY(); },
                [](CGraphCollection& c, int32_t v) { c.SetSelectedY(v); }, um);
}

void CVorteplanSoftLabelDoc::SetSelectionWidth(int area, int32_t um)
{
    setSelected(*this, area, [](const CGraphCollection& c) { return c.GetSelectedWidth(); },
                [](CGraphCollection& c, int32_t v) { c.SetSelectedWidth(v); }, um);
}

void CVorteplanSoftLabelDoc::SetSelectionHeight(int area, int32_t um)
{
    setSelected(*this, area, [](const CGraphCollection& c) { return c.GetSelectedHeight(); },
                [](CGraphCollection& c, int32_t v) { c.SetSelectedHeight(v); }, um);
}

void CVorteplanSoftLabelDoc::SetTextColor(int area, COLORREF color)
{
    setSelected(*this, area, [](const CGraphCollection& c) { return c.GetSelectedTextColor(); },
                [](CGraphCollection& c, COLORREF v) { c.SetSelectedTextColor(v); }, color);
}

void CVorteplanSoftLabelDoc::SetBorderColor(int area, COLORREF color)
{
    setSelected(*this, area, [](const CGraphCollection& c) { return c.GetSelectedBorderColor(); },
                [](CGraphCollection& c, COLORREF v) { c.SetSelectedBorderColor(v); }, color);
}

void CVorteplanSoftLabelDoc::SetFillColor(int area, COLORREF color)
{
    CGraphCollection* c = Editable(*this, area);
    // At least one selected object must have a fill; otherwise the fill colour is left unchanged.
    if (!c || !AnySelected(*c, [](const CGraphObject& o) { return o.HasFill(); }))
        return;
    // Setting the fill also clears transparency: equal only when both hold.
    if (c->GetSelectedFillColor() == color && !c->GetSelectedTransparent())
        return;
    Commit(*this, area, [&] { c->SetSelectedFillColor(color); });
}

void CVorteplanSoftLabelDoc::ToggleTransparent(int area)
{
    CGraphCollection* c = Editable(*this, area);
    if (!c || !c->HasSelectedTransparency())
        return;
    // The new state is the opposite of the first selected object's state and is applied to every
    // selected object, so a mixed selection becomes uniform.
    const bool on = !c->GetFirstSelected()->GetTransparent();
    Commit(*this, area, [&] { c->SetSelectedTransparent(on); });
}

void CVorteplanSoftLabelDoc::SetBorderLineWidth(int area, int32_t um)
{
    CGraphCollection* c = Editable(*this, area);
    // Skips the commit when no selected object has a border or when the width already matches.
    if (!c || !AnySelected(*c, [](const CGraphObject& o) { return o.HasBorder(); }) ||
        c->GetSelectedLineWidth() == um)
        return;
    Commit(*this, area, [&] { c->SetSelectedLineWidth(um); });
}

void CVorteplanSoftLabelDoc::SetCornerRadius(int area, int32_t um)
{
    CGraphCollection* c = Editable(*this, area);
    // A getter result of -1 stops the method, as does a radius equal to the requested value.
    if (!c || c->GetSelectedCornerRadius() == -1 || c->GetSelectedCornerRadius() == um)
        return;
    Commit(*this, area, [&] { c->SetSelectedCornerRadius(um); });
}

void CVorteplanSoftLabelDoc::ToggleWarningSign(int area)
{
    CGraphCollection* c = Editable(*this, area);
    if (!c || !c->HasSelectedWarningSignOption())
        return;
    // Like ToggleTransparent, the new state is the inverse of the selection's current reading,
    // applied to every selected object.
    const bool on = !c->GetSelectedWarningSign();
    Commit(*this, area, [&] { c->SetSelectedWarningSign(on); });
}

// --- queries --------------------------------------------------------------------------------

bool CVorteplanSoftLabelDoc::HasSelection(int area) const
{
    const CGraphCollection* c = Area(*this, area);
    return c && c->HasSelection();
}

int CVorteplanSoftLabelDoc::GetSelectedCount(int area) const
{
    const CGraphCollection* c = Area(*this, area);
    return c ? int(c->GetSelectedCount()) : 0;
}

CGraphObject* CVorteplanSoftLabelDoc::GetFirstSelected(int area) const
{
    const CGraphCollection* c = Area(*this, area);
    return c ? c->GetFirstSelected() : nullptr;
}

bool CVorteplanSoftLabelDoc::CanSplit(int area) const
{
    const CGraphCollection* c = Area(*this, area);
    return c && c->HasGroupSelected();
}

bool CVorteplanSoftLabelDoc::CanRotate(int area) const
{
    // Adds a lock check on top of HasSelection. CanCutCopy and CanSetColors check only for a
    // selection.
    return HasSelection(area) && !GetCurrentTemplate().IsLocked();
}

bool CVorteplanSoftLabelDoc::CanCutCopy(int area) const
{
    return HasSelection(area);
}

bool CVorteplanSoftLabelDoc::CanAlignSelection(int area) const
{
    return GetSelectedCount(area) >= 2;
}

bool CVorteplanSoftLabelDoc::CanSpaceEvenly(int area) const
{
    return GetSelectedCount(area) >= 3;
}

bool CVorteplanSoftLabelDoc::CanPaste(int area) const
{
    // Paste needs only an existing area and an unlocked template; no selection is required.
    return Area(*this, area) && !GetCurrentTemplate().IsLocked();
}

bool CVorteplanSoftLabelDoc::CanSelectAll(int area) const
{
    const CGraphCollection* c = Area(*this, area);
    return c && !c->IsEmpty();
}

bool CVorteplanSoftLabelDoc::CanSetColors(int area) const
{
    return HasSelection(area);
}

namespace {

std::string mmOrEmpty(int32_t um)
{
    // A value of -1 becomes an empty string, and any other value is formatted with FormatMm.
    return um == -1 ? std::string() : FormatMm(um);
}

} // namespace

std::string CVorteplanSoftLabelDoc::GetSelectionXText(int area) const
{
    const CGraphCollection* c = Area(*this, area);
    return c ? mmOrEmpty(c->GetSelectedX()) : std::string();
}

std::string CVorteplanSoftLabelDoc::GetSelectionYText(int area) const
{
    const CGraphCollection* c = Area(*this, area);
    return c ? mmOrEmpty(c->GetSelectedY()) : std::string();
}

std::string CVorteplanSoftLabelDoc::GetSelectionWidthText(int area) const
{
    const CGraphCollection* c = Area(*this, area);
    return c ? mmOrEmpty(c->GetSelectedWidth()) : std::string();
}

std::string CVorteplanSoftLabelDoc::GetSelectionHeightText(int area) const
{
    const CGraphCollection* c = Area(*this, area);
    return c ? mmOrEmpty(c->GetSelectedHeight()) : std::string();
}

std::string CVorteplanSoftLabelDoc::GetBorderLineWidthText(int area) const
{
    const CGraphCollection* c = Area(*this, area);
    // The line width is formatted directly rather than through mmOrEmpty.
    return c ? FormatMm(c->GetSelectedLineWidth()) : std::string();
}

std::string CVorteplanSoftLabelDoc::GetCornerRadiusText(int area) const
{
    const CGraphCollection* c = Area(*this, area);
    return c ? mmOrEmpty(c->GetSelectedCornerRadius()) : std::string();
}

int32_t CVorteplanSoftLabelDoc::GetDesignWidth(int area) const
{
    const CGraphCollection* c = Area(*this, area);
    const CLabel* label = GetCurrentTemplate().GetLabel();
    if (!c || !label)
        return kDefaultDesignExtent;
    // The extent is the larger of the furthest object edge and the label's width, plus 25%. It is
    // computed in 64 bits and clamped, so with an object edge at 80000 and a label width of 100000
    // the result is 125000.
    const int64_t extent = std::max<int64_t>(c->GetMaxRight(), label->GetWidth(area));
    return int32_t(std::min<int64_t>(extent * 125 / 100, INT32_MAX));
}

int32_t CVorteplanSoftLabelDoc::GetDesignHeight(int area) const
{
    const CGraphCollection* c = Area(*this, area);
    const CLabel* label = GetCurrentTemplate().GetLabel();
    if (!c || !label)
        return kDefaultDesignExtent;
    const int64_t extent = std::max<int64_t>(c->GetMaxBottom(), label->GetHeight(area));
    // The height follows the same rule as the width, using the lowest object edge and the label's
    // height.
    return int32_t(std::min<int64_t>(extent * 125 / 100, INT32_MAX));
}
