// The document's own commands: adding and deleting templates and tables
// with their tabs, the printer Print Setup chose, the guide table helpers,
// the paper choice on a printer and the print-option switches.
#include "document/project/projectdoc.h"

#include "document/label/paper.h"
#include "platform/uiservices.h"

#include <algorithm>
#include <cstdint>

namespace {

// Tab labels for new tabs are built from these bases by uniqueLabel, which adds a space and a
// number, as in "Template 3".
constexpr const char* kTemplateBase = "Template";
constexpr const char* kTableBase = "Table";
// GetLabelFamilyName cuts a longer family name to this many bytes.
constexpr size_t kMaxFamilyName = 255;
// SelectPaperOnPrinter searches only this many of the printer's paper codes; any codes after them
// are ignored.
constexpr size_t kMaxPrinterCodes = 200;
// GetPaperSizeName looks names up only for codes from 1 to this value and writes any other code as
// its number.
constexpr int kLastNamedPaper = 59;
// SelectPaperOnPrinter tries this code when the printer does not offer kPaperUser.
constexpr int kPaperUserFallback = 257;
// With this paper code, SelectPaperOnPrinter stores the code but leaves the setup's length and
// width unchanged.
constexpr int kPaperNoSize = 0x7FFF;

// "base n" with the first n from `n` that none of the first `count` labels bears.
std::string uniqueLabel(const std::vector<std::string>& labels, int count, const std::string& base, int n)
{
    // The loop stops at the first number whose label is free. Example: labels "Template 1" and
    // "Template 3", count 2, n 3: "Template 3" is taken, so "Template 4" is returned. Only the
    // first `count` labels are compared, so `labels` must hold at least that many.
    for (;; ++n) {
        const std::string text = base + " " + std::to_string(n);
        if (std::find(labels.begin(), labels.begin() + count, text) == labels.begin() + count)
            return text;
    }
}

// The whole design of `from` into `to`: the template's own copy, and what
// it leaves out (the module-marking job with its history, zoom, borders).
void moveTemplate(CTemplate& to, CTemplate& from)
{
    // Everything copied here, including the job, replaces what `to` held, so `from` can be reused
    // or cleared afterwards.
    to.CopyFrom(from);
    to.GetJob().CopyFrom(from.GetJob());
    to.GetMarkerUndo().Clear();
    // Each slot of the source's marker history is pushed as a clone of its own, and an empty slot
    // stays empty. The walk runs from slot kSlots-1 down to slot 0.
    for (size_t i = CTemplate::MarkerHistory::kSlots; i-- > 0;) {
        const CModuleMarkingJob* job = from.GetMarkerUndo().At(i);
        to.GetMarkerUndo().Push(job ? job->Clone() : nullptr);
    }
    // Only a positive zoom is copied; an area whose source zoom is zero or negative keeps the
    // target's zoom.
    for (int area = 0; area < kTemplateAreas; ++area) {
        const int32_t zoom = from.GetZoom(area);
        if (zoom > 0)
            to.SetZoom(area, zoom);
    }
    to.SetPrintLabelBorders(from.IsPrintLabelBorders());
    to.SetBorderColor(from.GetBorderColor());
    to.SetBorderWidth(from.GetBorderWidth());
    to.SetBorderOption(from.GetBorderOption());
}

// The dialog's default button is Yes; the result is true only when the user answers Yes.
bool askDelete(const char* text)
{
    return Ui().Ask({text, {}, MessageIcon::Question}, MessageButtons::YesNo, MessageAnswer::Yes) ==
           MessageAnswer::Yes;
}

} // namespace

// --- tabs ----------------------------------------------------------------------------------

bool CVorteplanSoftLabelDoc::AddTemplate()
{
    // The template count is also the index of the first free slot.
    const int slot = m_templateCount;
    // Fails without any message when all kMaxProjectTemplates slots are in use.
    if (slot >= kMaxProjectTemplates)
        return false;
    // Numbering starts one past the count: with two templates, "Template 3" is tried first.
    const std::string label = uniqueLabel(m_templateNames, slot, kTemplateBase, slot + 1);
    m_templateNames[size_t(slot)] = label;
    m_templateCount = slot + 1;
    SetModifiedFlag(true);
    NotifyTabAdded(TabKind::Template, slot, label);
    m_currentTemplate = slot;
    // The new tab becomes the current template before the views are redrawn.
    NotifyTabActivated(TabKind::Template, slot);
    InvalidateDesignViews();
    InvalidatePreviewViews();
    return true;
}

bool CVorteplanSoftLabelDoc::AddTemplateTab()
{
    // When the project is full, the last tab is activated instead and false is returned.
    if (m_templateCount > kMaxProjectTemplates - 1) {
        NotifyTabActivated(TabKind::Template, m_templateCount - 1);
        return false;
    }
    return AddTemplate();
}

// Works like AddTemplate but for tables; design and preview views are not redrawn.
bool CVorteplanSoftLabelDoc::AddTable()
{
    const int slot = m_tableCount;
    if (slot >= kMaxProjectTemplates)
        return false;
    const std::string label = uniqueLabel(m_tableNames, slot, kTableBase, slot + 1);
    m_tableNames[size_t(slot)] = label;
    m_tableCount = slot + 1;
    SetModifiedFlag(true);
    NotifyTabAdded(TabKind::Table, slot, label);
    m_currentTable = slot;
    NotifyTabActivated(TabKind::Table, slot);
    return true;
}

bool CVorteplanSoftLabelDoc::AddTableTab()
{
    return AddTable();
}

bool CVorteplanSoftLabelDoc::DeleteTemplate()
{
    const int current = m_currentTemplate;
    // The only remaining template is never deleted, and neither is a current index at or beyond
    // the count.
    if (m_templateCount <= 1 || current >= m_templateCount)
        return false;
    // Nothing changes unless the user confirms.
    if (!askDelete("Delete active template. Are you sure?"))
        return false;
    // The canvas of the template ends its in-place editing first.
    for (CDocView* view : GetViews())
        if (view->GetViewKind() == ViewKind::Design)
            view->EndInPlaceEdit();

    // Every later template, its tab label and its layout byte move down one.
    for (int k = current; k < kDocSlots - 1; ++k) {
        // All slots up to kDocSlots-1 shift down, not just the used ones, so the empty slots keep
        // their order too.
        moveTemplate(m_templates[size_t(k)], m_templates[size_t(k) + 1]);
        m_templateNames[size_t(k)] = m_templateNames[size_t(k) + 1];
        m_stackedLayout[size_t(k)] = m_stackedLayout[size_t(k) + 1];
    }
    // After the shift, the last slot would still hold a copy of its old content, so its objects,
    // name and layout byte are cleared here.
    CTemplate& last = m_templates[size_t(kDocSlots - 1)];
    for (int area = 0; area < kTemplateAreas; ++area)
        last.GetArea(area)->RemoveAll();
    m_templateNames[size_t(kDocSlots - 1)].clear();
    m_stackedLayout[size_t(kDocSlots - 1)] = 0;

    // Deleting the last tab moves the current index back by one. Otherwise the index stays and now
    // points to the template that followed. Example: with three templates, deleting index 2 makes
    // index 1 current, while deleting index 0 shows the former second template at index 0.
    if (current == m_templateCount - 1)
        m_currentTemplate = current - 1;
    --m_templateCount;
    SetModifiedFlag(true);
    // Views are told the index that was removed.
    NotifyTabRemoved(TabKind::Template, current);
    InvalidateDesignViews();
    InvalidatePreviewViews();
    return true;
}

bool CVorteplanSoftLabelDoc::DeleteTable()
{
    const int current = m_currentTable;
    // As for templates, the only table is never deleted.
    if (m_tableCount <= 1 || current >= m_tableCount)
        return false;
    if (!askDelete("Delete active table. Are you sure?"))
        return false;
    for (CDocView* view : GetViews())
        if (view->GetViewKind() == ViewKind::Table)
            view->EndInPlaceEdit();

    // The table goes with its snapshots, filter and filtered copy; the later
    // slots move down and slot 255 is left empty.
    m_tables.erase(m_tables.begin() + current);
    // A fresh slot with an empty table is appended, so the vector keeps its length and every slot
    // holds a table.
    m_tables.emplace_back();
    m_tables.back().table = std::make_unique<CDataTableBase>();
    m_tableNames.erase(m_tableNames.begin() + current);
    m_tableNames.emplace_back();

    // The current index is adjusted in the same way as in DeleteTemplate.
    if (current == m_tableCount - 1)
        m_currentTable = current - 1;
    --m_tableCount;
    SetModifiedFlag(true);
    NotifyTabRemoved(TabKind::Table, current);
    InvalidateTableViews();
    InvalidateDesignViews();
    InvalidatePreviewViews();
    return true;
}

// --- printer and paper -----------------------------------------------------------------

bool CVorteplanSoftLabelDoc::StoreTemplatePrinter(const std::string& device, const std::string& driver,
                                                  const std::string& port)
{
    const CTemplate& t = GetCurrentTemplate();
    // If device, driver and port all match the current template, false is returned and nothing is
    // changed.
    if (device == t.GetPrinterDevice() && driver == t.GetPrinterDriver() && port == t.GetPrinterPort())
        return false;
    return SetTemplatePrinter(device, driver, port);
}

std::string CVorteplanSoftLabelDoc::GetPaperSizeName(int code)
{
    // kPaperUser gets the user-defined name. A code outside 1 to 59 comes back as its number, for
    // example 300 gives "300". A named code for which PaperNameForCode has nothing gives an empty
    // string.
    if (code == kPaperUser)
        return kUserDefinedPaperName;
    if (code < 1 || code > kLastNamedPaper)
        return std::to_string(code);
    const char* name = PaperNameForCode(code);
    return name ? std::string(name) : std::string();
}

std::string CVorteplanSoftLabelDoc::GetLabelFamilyName() const
{
    const CLabel* label = GetCurrentTemplate().GetLabel();
    if (!label)
        return {};
    std::string name = label->GetFamilyName();
    // The limit counts bytes, so a multi-byte character can be cut in the middle.
    if (name.size() > kMaxFamilyName)
        name.resize(kMaxFamilyName);
    return name;
}

bool CVorteplanSoftLabelDoc::SelectPaperOnPrinter(LinuxPrinterSetup& setup, int code,
                                                  const std::vector<int>& printerCodes) const
{
    const size_t n = std::min(printerCodes.size(), kMaxPrinterCodes);
    const auto offers = [&](int c) { return std::find(printerCodes.begin(), printerCodes.begin() + n, c) !=
                                            printerCodes.begin() + n; };
    // A missing kPaperUser is retried once with the fallback code. Any other missing code returns
    // false and leaves `setup` untouched.
    if (!offers(code))
        return code == kPaperUser && SelectPaperOnPrinter(setup, kPaperUserFallback, printerCodes);
    setup.paperCode = int16_t(code);
    // Only code 0 or a code at or above kPaperUser takes its size from the label; named sizes
    // leave the setup's dimensions as they are.
    if (code == 0 || code >= kPaperUser) {
        const CLabel* label = GetCurrentTemplate().GetLabel();
        // Tenths of a millimetre.
        const int64_t length = label ? int64_t(label->GetPaperLength()) : 2970;
        const int64_t width = label ? int64_t(label->GetPaperWidth()) : 2100;
        if (code != kPaperNoSize) {
            // Values are clamped to the int16 range: 40000 becomes 32767, and a negative value
            // becomes 0.
            setup.paperLength = int16_t(std::clamp<int64_t>(length, 0, INT16_MAX));
            setup.paperWidth = int16_t(std::clamp<int64_t>(width, 0, INT16_MAX));
        }
    }
    return true;
}

// --- guide table ---------------------------------------------------------------------------

std::string CVorteplanSoftLabelDoc::GetGuideDelimiter(int row, int area) const
{
    const TemplateGuideTable* guide = GetCurrentTemplate().GetGuideTable(area);
    if (!guide || row < 0 || row >= kGuideRows)
        return {};
    // A missing guide or a row out of range gives an empty string; otherwise at most
    // kGuideDelimiterField-1 characters are returned.
    return guide->delimiters[size_t(row)].substr(0, kGuideDelimiterField - 1);
}

bool CVorteplanSoftLabelDoc::IsGuideColumnUsed(int area, int column, int row) const
{
    const TemplateGuideTable* guide = GetCurrentTemplate().GetGuideTable(area);
    // A missing guide or any index out of range counts as used, so the result is true.
    if (!guide || row < 0 || row >= kGuideRows || column < 0 || column >= CDataTableBase::kColumnCount)
        return true;
    const auto& entries = guide->columns[size_t(row)];
    return std::find(entries.begin(), entries.end(), column) != entries.end();
}

void CVorteplanSoftLabelDoc::AddGuideColumn(int row, int column)
{
    // Always works on the guide table of area 0, whatever the current area is.
    TemplateGuideTable* guide = GetCurrentTemplate().GetGuideTable(0);
    if (!guide || row < 0 || row >= kGuideRows)
        return;
    auto& entries = guide->columns[size_t(row)];
    // Rotating right by one moves every entry up a place and drops the last one; the new column
    // then goes first. Example: [4, 7, -1] plus 2 gives [2, 4, 7]. A column already in the row is
    // added again.
    std::rotate(entries.rbegin(), entries.rbegin() + 1, entries.rend());
    entries[0] = column;
}

void CVorteplanSoftLabelDoc::RemoveGuideColumn(int column, int row)
{
    TemplateGuideTable* guide = GetCurrentTemplate().GetGuideTable(0);
    if (!guide || row < 0 || row >= kGuideRows)
        return;
    auto& entries = guide->columns[size_t(row)];
    // Only the first occurrence is removed; nothing happens if the column is absent.
    const auto it = std::find(entries.begin(), entries.end(), column);
    if (it == entries.end())
        return;
    // Later entries move down one place and the end is filled with -1. Example: removing 4 from
    // [2, 4, 7] gives [2, 7, -1].
    std::rotate(it, it + 1, entries.end());
    entries.back() = -1;
}

// --- print options and module marking ---------------------------------------------------

void CVorteplanSoftLabelDoc::ToggleReverseOrder()
{
    // The run order is part of the project, so the document is marked modified and the previews
    // are redrawn.
    m_printRun.SetReverse(!m_printRun.IsReverse());
    SetModifiedFlag(true);
    InvalidatePreviewViews();
}

bool CVorteplanSoftLabelDoc::IsUsePreset() const
{
    return GetCurrentTemplate().GetJob().IsUsePreset();
}

// Use preset is not stored: toggling it leaves the project as saved. A
// width or multiplier waiting for the next module goes with it, so that
// no preset the user no longer sees reaches a module.
void CVorteplanSoftLabelDoc::ToggleUsePreset()
{
    CModuleMarkingJob& job = GetCurrentTemplate().GetJob();
    job.SetUsePreset(!job.IsUsePreset());
    if (!job.IsUsePreset())
        job.GetFirstRow().ClearPresetFlags();
    InvalidateDesignViews();
}

bool CVorteplanSoftLabelDoc::ApplyMarkingRowToLabel()
{
    CTemplate& t = GetCurrentTemplate();
    if (t.IsLocked())
        return false;
    // A template without a label has a label file prepared before the row is applied.
    if (!t.GetLabel())
        t.PrepareLabelFile();
    if (!t.ApplyJobRowToLabel())
        return false;
    // Only a successful apply counts as an edit of the template.
    TemplateEdited();
    return true;
}
