// Module-marking edits of the current template. Each edit keeps the
// objects of area 0 in step with the strip: the objects lying in the bands
// of the modules it changes are moved, stretched, deleted or created.
//
// Every edit is first tried on a copy of the job. Only when the copy comes
// out sound does the edit take its undo snapshot (area and job together),
// touch the objects and take the copy over, so a refused edit leaves the
// objects and the job exactly as they were. Positions are taken in 64 bits
// and handed to the collection clamped to 32 bits.
#include "document/project/projectdoc.h"
#include "document/project/projectdoc_marking.h"
#include "document/project/templateedit.h"
#include "platform/units.h"

#include <algorithm>

using namespace templateedit;
using namespace marking;
using modulemarking::kMaxModuleWidth;
using modulemarking::kMinModuleWidth;

namespace marking {

// Width and multiplier are widened to 64 bits before they are multiplied, so two large 32-bit
// fields cannot overflow the product: width 5000 with multiplier 3 gives 15000.
int64_t Length(const CModuleMarkingRow& row, int n)
{
    if (n < 0 || n >= row.GetModuleCount())
        return -1;
    const CModuleMarkingItem& m = row.Module(n);
    return int64_t(m.m_width) * m.m_multiplier;
}

// The start is the left margin plus the length and one gap for every module before n. With margin
// 2000, gap 500 and lengths 10000 and 6000, module 2 starts at 2000 + 10500 + 6500 = 19000.
int64_t Position(const CModuleMarkingRow& row, int n)
{
    if (n < 0 || n >= row.GetModuleCount())
        return -1;
    int64_t pos = row.GetLeftMargin();
    for (int i = 0; i < n; ++i)
        pos += Length(row, i) + row.GetGap();
    return pos;
}

// This end leaves out the right margin and any trailing gap. With the numbers above and a module 2
// of length 4000, the end is 23000. On a row with no modules, last is -1 and both helpers answer
// -1, so the result is -2.
int64_t StripEnd(const CModuleMarkingRow& row)
{
    const int last = row.GetModuleCount() - 1;
    return Position(row, last) + Length(row, last);
}

// The warning is shown, then false comes back, so a caller can refuse and return with a single
// return Refuse(...).
bool Refuse(const std::string& text)
{
    ShowUserMessage(text, {}, MessageIcon::Warning);
    return false;
}

// The length is clamped to 32 bits before it is formatted, so a 64-bit length beyond that range is
// shown as its clamped value.
std::string Mm(int64_t um)
{
    return FormatMm(units::clamp32(um));
}

std::string LengthRefusal(const CModuleMarkingJob& before, const CModuleMarkingJob& after)
{
    // Under free length, the strip's own total is measured. A strip already over the limit may
    // keep or lower its total; only a total that rises is refused.
    if (after.IsFreeLength()) {
        const int64_t length = after.GetCurrentRow().TotalLength64();
        if (length > modulemarking::kMaxStripLength && length > before.GetCurrentRow().TotalLength64())
            return "The strip would be " + Mm(length) + " long: a strip is at most " +
                   Mm(modulemarking::kMaxStripLength) + " long.";
        return {};
    }
    // Under fixed length, the modules' used length is measured against the material. It is refused
    // only when it rises above both the material and its old value, so an overfull strip can still
    // be shrunk.
    const int64_t used = after.UsedLength64();
    if (used > after.GetMaterialLength() && used > before.UsedLength64())
        return "The modules would take " + Mm(used) + ": the material is " + Mm(after.GetMaterialLength()) +
               " long (Fixed length). Make the material longer or the modules narrower.";
    return {};
}

std::string RoomRefusal(const CModuleMarkingRow& row, int64_t k)
{
    const int count = row.GetModuleCount();
    // A full strip gets its own message, because the room would be zero.
    if (count >= modulemarking::kModuleSlots)
        return "The strip holds " + std::to_string(count) + " modules, the most a strip can hold: no module can "
               "be added.";
    // Room is taken in 64 bits so that comparing it with a large k cannot wrap. For example, 95
    // modules leave room 5, so a Count of 10 is refused with "at most 5 can be added to these 95".
    const int64_t room = int64_t(modulemarking::kModuleSlots) - count;
    if (k > room || row.GetCurrentIndex() + k >= modulemarking::kModuleSlots)
        return "Count is " + std::to_string(k) + ": a strip holds at most " +
               std::to_string(modulemarking::kModuleSlots) + " modules, so at most " + std::to_string(room) +
               " can be added to these " + std::to_string(count) + ".";
    return {};
}

bool IsSound(const CModuleMarkingJob& job)
{
    // Only the current row of the job is examined.
    const CModuleMarkingRow& row = job.GetCurrentRow();
    const int count = row.GetModuleCount();
    // These counts are checked first, so the loop below reads only modules that exist.
    if (count < 1 || count > modulemarking::kModuleSlots || row.GetCurrentIndex() < 0 ||
        row.GetCurrentIndex() >= count)
        return false;
    if (row.GetLeftMargin() < 0 || row.GetRightMargin() < 0 || row.GetGap() < 0)
        return false;
    for (int i = 0; i < count; ++i)
        if (row.Module(i).m_width <= 0 || row.Module(i).m_multiplier <= 0)
            return false;
    // Every position and band end of the strip fits 32 bits.
    return row.TotalLength64() <= kFarEdge;
}

// Only a reference is held, so the collection must outlive the Bands. markingEdit builds one on
// the stack for each edit.
Bands::Bands(CGraphCollection& c) : m_c(c) {}

// from, to and delta are clamped one by one, so a band that ends at kFarEdge reaches the
// collection as INT32_MAX.
void Bands::Offset(int64_t from, int64_t to, int64_t delta)
{
    if (delta != 0)
        m_c.OffsetObjectsInBand(units::clamp32(from), units::clamp32(to), units::clamp32(delta));
}

// There is no zero test here: an empty band is passed on as it stands.
void Bands::Delete(int64_t from, int64_t to)
{
    m_c.DeleteObjectsInBand(units::clamp32(from), units::clamp32(to));
}

// As Resize uses it, delta is the change of the band's length. A band from 1000 to 5000 with delta
// 2000 then ends at 7000.
void Bands::Scale(int64_t from, int64_t to, int64_t delta)
{
    if (delta != 0)
        m_c.ScaleHorizontally(units::clamp32(from), units::clamp32(to), units::clamp32(delta));
}

// The band of module n grows by delta at its end; what follows moves along.
// Growing moves the far side first, so nothing is moved twice.
void Bands::Resize(const CModuleMarkingRow& row, int n, int64_t delta)
{
    const int64_t start = Position(row, n);
    const int64_t length = Length(row, n);
    // Take a module at 2000 of length 10000 grown by 3000. Everything from 12000 moves up by 3000,
    // then 2000..12000 is stretched to end at 15000.
    if (delta > 0) {
        Offset(start + length, kFarEdge, delta);
        Scale(start, start + length, delta);
    } else if (delta < 0) {
        Scale(start, start + length, delta);
        Offset(start + length, kFarEdge, delta);
    }
}

} // namespace marking

namespace {

// The edit shared by the module-marking operations: `change` is tried on a
// copy of the job; when it answers true and leaves the job sound, the area
// and job are snapshot, `bands` moves the objects (given the job before and
// after), the job takes the copy over and the definition follows the strip.
// False, with nothing changed, otherwise.
template <class Change, class Move>
bool markingEdit(CVorteplanSoftLabelDoc& doc, Change&& change, Move&& bands)
{
    CTemplate& t = doc.GetCurrentTemplate();
    // When Editable gives no area, nothing is tried and nothing is said to the user.
    CGraphCollection* area = Editable(doc, 0);
    if (!area)
        return false;
    // The change lambda writes only to this copy. It may also record values in its captures for
    // the bands lambda and for the steps after the commit.
    CModuleMarkingJob trial = t.GetJob();
    // A change that answers false, or that breaks the row's limits, is refused silently; only the
    // length limit is reported to the user.
    if (!change(trial) || !IsSound(trial))
        return false;
    // The trial is compared with the stored job, so growth is judged against the strip as it
    // stands now.
    if (const std::string why = LengthRefusal(t.GetJob(), trial); !why.empty())
        return Refuse(why);
    // The snapshot comes after every test, so a refused edit leaves no undo step. It comes before
    // the objects and the job change, so one undo restores both.
    doc.SaveUndoState(0, true);
    // This copy of the stored job is taken before the trial replaces it, so the bands lambda still
    // sees the positions the objects sit in now.
    const CModuleMarkingJob before = t.GetJob();
    Bands b(*area);
    // The old row tells where the objects lie now; the trial row gives the new lengths and spans.
    bands(b, before.GetCurrentRow(), trial.GetCurrentRow());
    // This is the commit: nothing after it can take the edit back.
    t.GetJob() = std::move(trial);
    t.ApplyJobRowToLabel();
    return true;
}

// The value is taken as 64 bits, so callers can pass values not yet checked against the 32-bit
// range.
bool widthInRange(int64_t w)
{
    return w >= kMinModuleWidth && w <= kMaxModuleWidth;
}

// The gap between modules is held to the same bounds as the margins.
bool marginInRange(int64_t v)
{
    return v >= 0 && v <= kMaxMargin;
}

// Room the modules first..first+k-1 of a row take, each with its gap.
int64_t spanOf(const CModuleMarkingRow& row, int first, int k)
{
    // Each module adds its own gap, so two modules of 4000 with gap 500 take 9000. The modules are
    // read from the row that is passed in, so callers pass the row after the change to measure the
    // new modules.
    int64_t sum = 0;
    for (int i = first; i < first + k; ++i)
        sum += Length(row, i) + row.GetGap();
    return sum;
}

// Whether the modules Count asks for fit the strip; the user is told why
// not.
bool roomForModules(CVorteplanSoftLabelDoc& doc)
{
    // Without an editable area, the command stops without a message.
    if (!Editable(doc, 0))
        return false;
    const CModuleMarkingRow& row = doc.GetCurrentTemplate().GetJob().GetCurrentRow();
    // Count is read from the stored row, before any change is tried on a copy.
    if (const std::string why = RoomRefusal(row, row.GetModulesToAdd()); !why.empty())
        return Refuse(why);
    return true;
}

std::string marginRange(const char* what)
{
    return std::string(what) + " is " + Mm(0) + " to " + Mm(kMaxMargin) + ".";
}

} // namespace

// --- material ----------------------------------------------------------------------------

bool CVorteplanSoftLabelDoc::SetMaterialLength(int32_t length)
{
    // An unchanged length, or an area that cannot be edited, is not an edit: the answer is false
    // and no message is shown.
    if (length == GetMaterialLength() || !Editable(*this, 0))
        return false;
    const CModuleMarkingJob& job = GetCurrentTemplate().GetJob();
    // The floor is at least 1, so even a strip with no used length needs a material of 1 um or
    // more.
    const int64_t least = std::max<int64_t>(job.UsedLength64(), 1);
    // This check happens here because the length test in markingEdit refuses only a used length
    // that grows, not a material that gets shorter.
    if (length < least || length > modulemarking::kMaxStripLength)
        return Refuse("The material is at least as long as the modules on it (" + Mm(least) + ") and at most " +
                      Mm(modulemarking::kMaxStripLength) + " long.");
    // The comma expression sets the length and answers true, so the change cannot fail. No objects
    // move, so the bands lambda is empty.
    const bool done = markingEdit(
        *this, [&](CModuleMarkingJob& job) { return job.SetMaterialLength(length), true; },
        [](Bands&, const CModuleMarkingRow&, const CModuleMarkingRow&) {});
    if (done)
        SetModifiedFlag(true);
    return done;
}

// This toggle bypasses markingEdit: it is not tested for soundness or length, and no objects move.
void CVorteplanSoftLabelDoc::ToggleFixedLength()
{
    if (!Editable(*this, 0))
        return;
    CTemplate& t = GetCurrentTemplate();
    // The snapshot is taken before the toggle in every case. TemplateEdited runs only when
    // ApplyJobRowToLabel reports a change.
    SaveUndoState(0, true);
    t.GetJob().ToggleFixedLength();
    if (t.ApplyJobRowToLabel())
        TemplateEdited();
}

// --- module width and multiplier ---------------------------------------------------------------

bool CVorteplanSoftLabelDoc::SetModuleLength(int32_t width)
{
    CTemplate& t = GetCurrentTemplate();
    if (!Editable(*this, 0))
        return false;
    // The range is checked before the preset branch, so a stored preset width also stays within
    // the module limits.
    if (!widthInRange(width))
        return Refuse("A module is " + Mm(kMinModuleWidth) + " to " + Mm(kMaxModuleWidth) + " wide.");
    CModuleMarkingJob& job = t.GetJob();
    if (job.IsUsePreset()) {
        // Preset mode: the width waits for the next new or updated module.
        if (job.SetCurrentModuleWidth(width))
            t.ApplyJobRowToLabel();
        // Preset mode answers false even when the width was stored: no module and no object has
        // changed.
        return false;
    }
    // An unchanged width counts as done, with no undo step taken.
    if (width == job.GetCurrentModuleWidth())
        return true;
    const bool done = markingEdit(
        *this,
        [&](CModuleMarkingJob& j) {
            // The current index is checked on the copy before its width is set. A width that
            // SetCurrentModuleWidth rejects refuses the whole edit.
            const CModuleMarkingRow& row = j.GetCurrentRow();
            if (row.GetCurrentIndex() < 0 || row.GetCurrentIndex() >= row.GetModuleCount())
                return false;
            return j.SetCurrentModuleWidth(width);
        },
        [&](Bands& b, const CModuleMarkingRow& before, const CModuleMarkingRow& after) {
            // The module grows by its width change times its multiplier.
            const int c = before.GetCurrentIndex();
            const int last = before.GetModuleCount() - 1;
            // Width 5000 going to 6000 with multiplier 3 gives d = 18000 - 15000 = 3000.
            const int64_t d = Length(after, c) - Length(before, c);
            const int64_t end = StripEnd(before);
            // When growing, work runs from the right: first everything past the strip end, then
            // each later module's band from the last down to c + 1, and only then the stretch of
            // module c. Each band moves before its left neighbour could be shifted into it.
            if (d > 0) {
                b.Offset(end, kFarEdge, d);
                for (int i = last; i > c; --i)
                    b.Offset(Position(before, i), Position(before, i) + Length(before, i), d);
                b.Scale(Position(before, c), Position(before, c) + Length(before, c), d);
            } else {
                // Shrinking runs in the mirror order, left to right, so a band that has moved
                // never lands on one that has not moved yet.
                b.Scale(Position(before, c), Position(before, c) + Length(before, c), d);
                for (int i = c + 1; i <= last; ++i)
                    b.Offset(Position(before, i), Position(before, i) + Length(before, i), d);
                b.Offset(end, kFarEdge, d);
            }
        });
    if (done)
        SetModifiedFlag(true);
    return done;
}

bool CVorteplanSoftLabelDoc::SelectMultiplier(int32_t multiplier)
{
    CTemplate& t = GetCurrentTemplate();
    // A multiplier below 1, or one equal to the current multiplier, is refused without a message.
    if (!Editable(*this, 0) || multiplier < 1 || multiplier == GetCurrentMultiplier())
        return false;
    CModuleMarkingJob& job = t.GetJob();
    // Preset mode stores the multiplier on the first row and raises its flag; GetCurrentMultiplier
    // and CanUpdateMarker then read it. The answer is false and no undo step is taken.
    if (job.IsUsePreset()) {
        CModuleMarkingRow& row = job.GetFirstRow();
        row.SetPresetMultiplier(multiplier);
        row.SetPresetMultiplierFlag(true);
        return false;
    }
    const bool done = markingEdit(
        *this,
        [&](CModuleMarkingJob& j) {
            CModuleMarkingRow& row = j.GetFirstRow();
            if (row.GetCurrentIndex() < 0 || row.GetCurrentIndex() >= row.GetModuleCount())
                return false;
            row.Module(row.GetCurrentIndex()).m_multiplier = multiplier;
            return true;
        },
        [](Bands& b, const CModuleMarkingRow& before, const CModuleMarkingRow& after) {
            const int c = before.GetCurrentIndex();
            // Multiplier 2 going to 4 on width 5000 gives 20000 - 10000 = 10000 of growth at the
            // module's end.
            b.Resize(before, c, Length(after, c) - Length(before, c));
        });
    if (done)
        TemplateEdited();
    return done;
}

// --- adding and removing modules ------------------------------------------------------------

bool CVorteplanSoftLabelDoc::AppendMarker()
{
    // Too large a Count is refused with a message before any copy is made.
    if (!roomForModules(*this))
        return false;
    const bool usePreset = GetCurrentTemplate().GetJob().IsUsePreset();
    // first and k are filled in by the change lambda and read by the bands lambda and the text
    // loop. They stay 0 when the edit is refused before the change runs.
    int first = 0;
    int k = 0;
    const bool done = markingEdit(
        *this,
        [&](CModuleMarkingJob& j) {
            CModuleMarkingRow& row = j.GetCurrentRow();
            // The new modules go right after the current one.
            first = row.GetCurrentIndex() + 1;
            k = row.GetModulesToAdd();
            return row.AddModules(usePreset);
        },
        [&](Bands& b, const CModuleMarkingRow& before, const CModuleMarkingRow& after) {
            const int j = before.GetCurrentIndex();
            // Everything from the end of the current module moves right by the new modules' span
            // in the new row, gaps included. Two new modules of 4000 with gap 500 push it by 9000.
            b.Offset(Position(before, j) + Length(before, j), kFarEdge, spanOf(after, first, k));
        });
    if (!done)
        return false;
    // Texts are made after the commit, so CreateMarkerTexts sees the new positions.
    for (int i = 0; i < k; ++i)
        CreateMarkerTexts(first + i);
    TemplateEdited();
    return true;
}

bool CVorteplanSoftLabelDoc::InsertMarker()
{
    if (!roomForModules(*this))
        return false;
    const bool usePreset = GetCurrentTemplate().GetJob().IsUsePreset();
    int first = 0;
    int k = 0;
    const bool done = markingEdit(
        *this,
        [&](CModuleMarkingJob& j) {
            CModuleMarkingRow& row = j.GetCurrentRow();
            // The new modules take the current index, so the old current module and every module
            // after it shift.
            first = row.GetCurrentIndex();
            k = row.GetModulesToAdd();
            return row.InsertModules(usePreset);
        },
        [&](Bands& b, const CModuleMarkingRow& before, const CModuleMarkingRow& after) {
            // The moved band starts at the current module's own start, so that module moves along
            // with what follows.
            b.Offset(Position(before, first), kFarEdge, spanOf(after, first, k));
        });
    if (!done)
        return false;
    for (int i = 0; i < k; ++i)
        CreateMarkerTexts(first + i);
    TemplateEdited();
    return true;
}

bool CVorteplanSoftLabelDoc::UpdateMarker()
{
    // There is no editable check here: markingEdit refuses when area 0 cannot be edited, and also
    // when ApplyPresets answers false.
    const bool done = markingEdit(
        *this, [](CModuleMarkingJob& j) { return j.GetFirstRow().ApplyPresets(); },
        [](Bands& b, const CModuleMarkingRow& before, const CModuleMarkingRow& after) {
            const int c = before.GetCurrentIndex();
            // Only the band of the current module is resized, by its change in length.
            b.Resize(before, c, Length(after, c) - Length(before, c));
        });
    if (done)
        TemplateEdited();
    return done;
}

bool CVorteplanSoftLabelDoc::DeleteMarker()
{
    const bool done = markingEdit(
        *this, [](CModuleMarkingJob& j) { return j.GetCurrentRow().DeleteCurrent(); },
        [](Bands& b, const CModuleMarkingRow& before, const CModuleMarkingRow&) {
            const int c = before.GetCurrentIndex();
            // Take a module at 12500 of length 6000 with gap 500. Its band 12500..18500 is
            // emptied, and everything from 18500 moves by -6500.
            const int64_t a = Position(before, c);
            const int64_t len = Length(before, c);
            b.Delete(a, a + len);
            b.Offset(a + len, kFarEdge, -len - before.GetGap());
        });
    if (done)
        TemplateEdited();
    return done;
}

bool CVorteplanSoftLabelDoc::DeleteAllMarkers()
{
    CTemplate& t = GetCurrentTemplate();
    if (!Editable(*this, 0))
        return false;
    // The preset flags are cleared on the stored job, outside the undo snapshot, so they stay
    // cleared even when the edit is then refused.
    t.GetJob().GetFirstRow().ClearPresetFlags();
    const bool done = markingEdit(
        *this,
        [](CModuleMarkingJob& j) {
            CModuleMarkingRow& row = j.GetFirstRow();
            // A strip that already has one module is refused.
            if (row.GetModuleCount() < 2)
                return false;
            row.SetModuleCount(1);
            row.SetCurrentIndex(0);
            CModuleMarkingItem& first = row.Module(0);
            first.m_multiplier = 1;
            first.m_width = modulemarking::kDefaultModuleWidth;
            first.m_skip = false;
            return true;
        },
        [](Bands& b, const CModuleMarkingRow&, const CModuleMarkingRow&) { b.Delete(0, kFarEdge); });
    if (!done)
        return false;
    // -1 rebuilds the texts of the whole strip, which now holds a single module.
    CreateMarkerTexts(-1);
    TemplateEdited();
    return true;
}

bool CVorteplanSoftLabelDoc::JoinMarker()
{
    const bool done = markingEdit(
        *this, [](CModuleMarkingJob& j) { return j.GetCurrentRow().JoinWithNext(); },
        [](Bands& b, const CModuleMarkingRow& before, const CModuleMarkingRow&) {
            const int cur = before.GetCurrentIndex();
            const int64_t c = Length(before, cur);
            const int64_t d = Length(before, cur + 1);
            const int64_t start = Position(before, cur);
            const int64_t gap = before.GetGap();
            // Take modules of 4000 and 6000 at 2000 with gap 500. The band 6000..12500, holding
            // the gap and the second module, is emptied; what follows 12500 moves by -500;
            // 2000..6000 is stretched by 6000 to end at 12000.
            b.Delete(start + c, start + c + gap + d);
            // What follows the pair moves left first: the stretched objects
            // of the joined module then cannot be caught by the move.
            b.Offset(start + c + gap + d, kFarEdge, -gap);
            b.Scale(start, start + c, d);
        });
    if (done)
        TemplateEdited();
    return done;
}

bool CVorteplanSoftLabelDoc::SplitMarker()
{
    if (!Editable(*this, 0))
        return false;
    // A split leaves room for one more module.
    if (const int count = GetCurrentTemplate().GetJob().GetCurrentRow().GetModuleCount();
        count + 1 >= modulemarking::kModuleSlots)
        return Refuse("The strip holds " + std::to_string(count) + " modules: a module can be split while the "
                      "strip holds fewer than " + std::to_string(modulemarking::kModuleSlots - 1) + ".");
    int added = 0;
    const bool done = markingEdit(
        *this,
        [&](CModuleMarkingJob& j) {
            CModuleMarkingRow& row = j.GetCurrentRow();
            // The added module follows the current one; its index is kept so its text can be made
            // after the commit.
            added = row.GetCurrentIndex() + 1;
            return row.SplitCurrent();
        },
        [](Bands& b, const CModuleMarkingRow& before, const CModuleMarkingRow& after) {
            const int cur = before.GetCurrentIndex();
            const int64_t c = Length(before, cur);
            const int64_t e = Position(before, cur);
            // The modules after the pair make room for the gap first, so the
            // shrunk objects of the current module stay where they are.
            b.Offset(e + c, kFarEdge, before.GetGap());
            // The current band shrinks by the length it loses: length 10000 split into 5000 and
            // 5000 is scaled by -5000, and the second half lies in the room left behind.
            b.Scale(e, e + c, Length(after, cur) - c);
        });
    if (!done)
        return false;
    CreateMarkerTexts(added);
    TemplateEdited();
    return true;
}

void CVorteplanSoftLabelDoc::ToggleSkipMarker()
{
    // nowSkipped and cur are set by the change lambda, then read by the bands lambda and the text
    // step.
    bool nowSkipped = false;
    int cur = 0;
    const bool done = markingEdit(
        *this,
        [&](CModuleMarkingJob& j) {
            CModuleMarkingRow& row = j.GetCurrentRow();
            cur = row.GetCurrentIndex();
            if (cur < 0 || cur >= row.GetModuleCount())
                return false;
            CModuleMarkingItem& m = row.Module(cur);
            m.m_skip = !m.m_skip;
            nowSkipped = m.m_skip;
            return true;
        },
        [&](Bands& b, const CModuleMarkingRow& before, const CModuleMarkingRow&) {
            // Skipping empties the module's band. Unskipping moves nothing here and instead
            // rebuilds the module's text after the commit.
            if (nowSkipped)
                b.Delete(Position(before, cur), Position(before, cur) + Length(before, cur));
        });
    if (!done)
        return;
    if (!nowSkipped)
        CreateMarkerTexts(cur);
    TemplateEdited();
}

// --- gap and margins ---------------------------------------------------------------------------

bool CVorteplanSoftLabelDoc::SetModuleGap(int32_t gap)
{
    if (gap == GetModuleGap() || !Editable(*this, 0))
        return false;
    if (!marginInRange(gap))
        return Refuse(marginRange("The adjustment between modules"));
    const bool done = markingEdit(
        *this,
        [&](CModuleMarkingJob& j) {
            // One gap is set for the whole row. Module i then moves by i times the change, and
            // whatever lies past the strip end moves by n - 1 times the change.
            j.GetFirstRow().SetAllGaps(gap);
            return true;
        },
        [&](Bands& b, const CModuleMarkingRow& before, const CModuleMarkingRow&) {
            const int n = before.GetModuleCount();
            // Gap 500 going to 300 with 3 modules gives f = -200: module 1 moves -200, module 2
            // moves -400, and what lies past the strip end moves -400.
            const int64_t f = int64_t(gap) - before.GetGap();
            const int64_t end = StripEnd(before);
            // When shrinking, modules move in rising order and the tail moves last. When growing,
            // the tail moves first and then the modules from last to first, so no band moves into
            // one that has not moved yet.
            if (f < 0) {
                for (int i = 0; i < n; ++i)
                    b.Offset(Position(before, i), Position(before, i) + Length(before, i), f * i);
                b.Offset(end, kFarEdge, f * (n - 1));
            } else {
                b.Offset(end, kFarEdge, f * (n - 1));
                for (int i = n - 1; i >= 0; --i)
                    b.Offset(Position(before, i), Position(before, i) + Length(before, i) + f * i, f * i);
            }
        });
    if (done)
        SetModifiedFlag(true);
    return done;
}

bool CVorteplanSoftLabelDoc::SetMarkingLeftMargin(int32_t margin)
{
    // The old margin is captured here for the bands lambda.
    const int32_t old = GetMarkingLeftMargin();
    if (margin == old || !Editable(*this, 0))
        return false;
    if (!marginInRange(margin))
        return Refuse(marginRange("The left margin"));
    const bool done = markingEdit(
        *this,
        [&](CModuleMarkingJob& j) {
            j.GetCurrentRow().SetLeftMargin(margin);
            return true;
        },
        [&](Bands& b, const CModuleMarkingRow&, const CModuleMarkingRow&) {
            // The margin going from 2000 to 3000 gives delta 1000.
            const int64_t delta = int64_t(margin) - old;
            // A margin set to zero leaves no band, so its objects are deleted before the band is
            // scaled away.
            if (margin == 0)
                b.Delete(0, old);
            // This follows the order Resize uses: growth moves the strip right before the margin
            // band is stretched, and a shrink stretches first and then pulls the strip left.
            if (delta > 0)
                b.Offset(old, kFarEdge, delta);
            b.Scale(0, old, delta);
            if (delta < 0)
                b.Offset(old, kFarEdge, delta);
        });
    if (done)
        TemplateEdited();
    return done;
}

bool CVorteplanSoftLabelDoc::SetMarkingRightMargin(int32_t margin)
{
    // The old right margin is read from the job itself.
    const int32_t old = GetCurrentTemplate().GetJob().GetRightMargin();
    if (margin == old || !Editable(*this, 0))
        return false;
    if (!marginInRange(margin))
        return Refuse(marginRange("The right margin"));
    const bool done = markingEdit(
        *this,
        [&](CModuleMarkingJob& j) {
            j.GetCurrentRow().SetRightMargin(margin);
            return true;
        },
        [&](Bands& b, const CModuleMarkingRow& before, const CModuleMarkingRow&) {
            const int64_t end = StripEnd(before);
            // The right-margin band starts at the end of the last module, and nothing after it
            // needs moving. A margin going from 1000 to 0 scales end..end+1000 by -1000 and then
            // deletes what lies in that band.
            b.Scale(end, end + old, int64_t(margin) - old);
            if (margin == 0)
                b.Delete(end, end + old);
        });
    if (done)
        TemplateEdited();
    return done;
}
