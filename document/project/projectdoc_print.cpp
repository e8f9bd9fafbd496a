// The print run of the project document, before the first page: the checks,
// the preparation of the print dialog, the options page's rules and the
// start of the job with its range of table rows.
#include "document/project/projectdoc.h"

#include "document/label/labelfile.h"
#include "document/project/barcodecheck.h"
#include "platform/lengthtext.h"
#include "platform/numberformat.h"
#include "platform/settings.h"
#include "platform/uiservices.h"
#include "platform/units.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

constexpr const char* kNoLabelDefinition = "The template does not contain a label definition.";
constexpr const char* kEmptyTable =
    "The template contains object(s) with table data source but the table is empty";
constexpr const char* kMustSave =
    "The project contains auto incrementing objects and must be saved before printing.";
constexpr const char* kOutsideLabel = "The template contains objects not located within the label area.";
constexpr const char* kNoPositions =
    "The label definition has no label positions: rows, columns and vertical blocks must be at least 1 "
    "and the label must have a width and a height.";
constexpr const char* kEveryModuleSkipped =
    "Every module of the strip is skipped: no row can be printed. Clear Skip on a module.";
constexpr const char* kUnencodableBarcode = "Row %d: the barcode cannot encode \"%s\". Print anyway?";
constexpr const char* kVersionCaption = "Versionskonflikt";
constexpr const char* kVersionConflict =
    "Etiketten inneh\xE5ller skrivarinst\xE4llningar som inte \xE4r kompatibla med denna version av Windows "
    "och/eller skrivardrivrutin.";
constexpr const char* kPaperNotSupported =
    "The selected printer '%s' does not support the papersize '%s'.\nChoose paper size manually in the print "
    "setup dialog.\n\nTip: Also change in the tab 'Label' in the column 'Paper' and click 'Save' to change the "
    "label layout permanently.\nAdjusting of the left and top margins may need to be made to fit '%s'.";

// Shows the text as an error with no caption; each caller returns false right after, so the first
// failed check stops the print.
void refuse(const char* text)
{
    ShowUserMessage(text, {}, MessageIcon::Error);
}

// printf's "%s" substitution for the three names of the paper message.
std::string formatPaperMessage(const std::string& device, const std::string& paper)
{
    // Fills the "%s" slots by hand, so a '%' inside a device or paper name is copied as it stands;
    // any other '%' in the pattern is copied too.
    std::string out;
    const std::string_view pattern = kPaperNotSupported;
    int n = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's') {
            // The counter n picks the name: the slots numbered 0 and 2 get the device name and
            // slot 1 gets the paper name.
            out += (n++ == 1) ? paper : device;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// The device name in the public part of a stored settings block (its
// first 32 bytes, up to the first NUL).
std::string storedDeviceName(const CPrinterSettings& s)
{
    const std::string& b = s.Bytes();
    const size_t n = std::min<size_t>(b.size(), 32);
    // The name ends at the first NUL if there is one within the first 32 bytes, and at byte 32
    // otherwise; for example, "ab\0cd" gives "ab".
    const size_t end = std::min(n, b.find('\0') == std::string::npos ? n : b.find('\0'));
    return b.substr(0, end);
}

std::string_view trimmedLeft(std::string_view t)
{
    // The cast to unsigned char keeps bytes above 127 from reaching isspace as negative values.
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front())))
        t.remove_prefix(1);
    return t;
}

// A whole number at the start of the text as "%d" reads it; nothing when
// the text does not begin with one. Values beyond 32 bits are clamped.
std::optional<int64_t> leadingInteger(std::string_view text)
{
    text = trimmedLeft(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A sign with no digit after it, as in "-x" or "+", counts as no number.
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front())))
        return std::nullopt;
    int64_t v = 0;
    while (!text.empty() && std::isdigit(static_cast<unsigned char>(text.front()))) {
        // Capping at 2^32 at each digit keeps v * 10 far from int64 overflow on long digit runs;
        // the capped value is still outside int32, so callers clamp again. For example,
        // "99999999999" stops at 4294967296.
        v = std::min<int64_t>(v * 10 + (text.front() - '0'), int64_t(1) << 32);
        text.remove_prefix(1);
    }
    return negative ? -v : v;
}

} // namespace

// --- lengths and the options page's rules ---------------------------------------------

std::optional<int32_t> ParsePrintLength(std::string_view text)
{
    return lengthtext::ParseLength(text, lengthtext::kUnitRequired);
}

std::string FormatPrintLength(int32_t um)
{
    return lengthtext::FormatLength(um, lengthtext::kMetric);
}

namespace printoptions {

std::string RepeatText(int32_t repeat)
{
    // From -1 to -26, 64 - repeat gives the letters 'A' to 'Z'; for example, -3 gives 'C'. Zero,
    // or any value below -26, gives empty text.
    if (repeat > 0)
        return std::to_string(repeat);
    if (repeat < 0 && repeat >= -26)
        return std::string(1, char(64 - repeat));
    return {};
}

int32_t ParseRepeat(std::string_view text)
{
    // A single letter from A to Y, in either case, maps back through 64 - c; for example, "c"
    // gives -3.
    if (text.size() == 1) {
        const char c = char(std::toupper(static_cast<unsigned char>(text.front())));
        if (c >= 'A' && c <= 'Y')
            return 64 - c;
    }
    // Otherwise the leading whole number counts, clamped to int32, so "12abc" gives 12; text with
    // no number gives 0.
    if (const auto v = leadingInteger(text))
        return int32_t(std::clamp<int64_t>(*v, INT32_MIN, INT32_MAX));
    return 0;
}

int32_t ParseFirstLabel(std::string_view text)
{
    const auto v = leadingInteger(text);
    // No number, or a negative one, gives 0.
    if (!v || *v < 0)
        return 0;
    return int32_t(std::min<int64_t>(*v, INT32_MAX));
}

int32_t ParseSets(std::string_view text)
{
    const auto v = leadingInteger(text);
    // The value is at least 1: "0", "-4" and text with no number all give 1.
    if (!v || *v <= 0)
        return 1;
    return int32_t(std::min<int64_t>(*v, INT32_MAX));
}

int32_t SpinValue(int32_t current, int32_t delta)
{
    // Works in 64 bits so that current - delta cannot overflow, then clamps to 1..INT32_MAX; for
    // example, current 1 with delta 5 gives -4, which becomes 1.
    return int32_t(std::clamp<int64_t>(int64_t(current) - delta, 1, INT32_MAX));
}

} // namespace printoptions

bool CVorteplanSoftLabelDoc::ParseLength(std::string_view text, int32_t& um)
{
    const auto v = ParsePrintLength(text);
    // On failure, um keeps the value it had.
    if (v)
        um = *v;
    return v.has_value();
}

// --- checks ---------------------------------------------------------------------------------

bool CVorteplanSoftLabelDoc::UsesTableData() const
{
    const CTemplate& tpl = GetCurrentTemplate();
    // Areas 0 to 2 are searched, and an area that is null is passed over.
    for (int area = 0; area < 3; ++area)
        if (const CGraphCollection* objects = tpl.GetArea(area); objects && objects->UsesTableData())
            return true;
    return false;
}

int CVorteplanSoftLabelDoc::GetLabelsPerSheet() const
{
    const CLabel* label = GetCurrentTemplate().GetLabel();
    // Clamped to int32; with no label definition, the count is 0.
    return label ? int(std::min<int64_t>(label->GetLabelsPerSheet(), INT32_MAX)) : 0;
}

int CVorteplanSoftLabelDoc::PrintRowCount() const
{
    return GetVisibleTable().GetUsedRowCount();
}

bool CVorteplanSoftLabelDoc::PrintsModuleMarking() const
{
    const CLabel* label = GetCurrentTemplate().GetLabel();
    return label && label->IsModuleMarking();
}

// A skipped module takes no row: the strip takes one per other module.
int CVorteplanSoftLabelDoc::MarksPerStrip() const
{
    // At least 1, even when the first row takes none; CheckBeforePrint refuses that case when
    // table data is in use.
    return std::max(1, GetCurrentTemplate().GetJob().GetFirstRow().GetRowsTaken());
}

bool CVorteplanSoftLabelDoc::CheckBeforePrint()
{
    const CTemplate& tpl = GetCurrentTemplate();
    const CLabel* label = tpl.GetLabel();
    // The label is checked first because every later check reads from it.
    if (!label) {
        refuse(kNoLabelDefinition);
        return false;
    }
    // A sheet without positions would never fill a page.
    if (label->GetRows() < 1 || label->GetColumns() < 1 || label->GetBlockCount() < 1 || label->GetWidth(0) <= 0 ||
        label->GetHeight(0) <= 0) {
        refuse(kNoPositions);
        return false;
    }
    // An empty table is refused only when some area draws from table data.
    if (UsesTableData() && PrintRowCount() == 0) {
        refuse(kEmptyTable);
        return false;
    }
    // A strip whose every module is skipped would take no row.
    if (label->IsModuleMarking() && UsesTableData() && tpl.GetJob().GetFirstRow().GetRowsTaken() == 0) {
        refuse(kEveryModuleSkipped);
        return false;
    }
    // Counter objects need the document's path, so a document that has never been saved, whose
    // path is empty, is refused.
    bool counters = false;
    for (int area = 0; area < 3; ++area)
        counters = counters || tpl.GetArea(area)->IsCounter();
    if (counters && GetPathName().isEmpty()) {
        refuse(kMustSave);
        return false;
    }
    // Each area's objects are held to the width and height of the label area with the same index;
    // an area with no objects is skipped.
    for (int area = 0; area < 3; ++area) {
        const CGraphCollection& objects = *tpl.GetArea(area);
        if (objects.Objects().empty())
            continue;
        if (objects.GetMinLeft() < 0 || objects.GetMinTop() < 0 || objects.GetMaxRight() > label->GetWidth(area) ||
            objects.GetMaxBottom() > label->GetHeight(area)) {
            refuse(kOutsideLabel);
            return false;
        }
    }
    // The barcode check comes last: it is the only check the user may overrule, and it can take a
    // while.
    return askAboutUnencodableBarcodes();
}

bool CVorteplanSoftLabelDoc::askAboutUnencodableBarcodes() const
{
    DrawContext rows;
    rows.table = &GetVisibleTable();
    rows.columnMap = &currentSlot().map;
    // The number of labels checked is the number of table rows when table data is used, and one
    // sheet's labels otherwise.
    const int labels = UsesTableData() ? PrintRowCount() : GetLabelsPerSheet();
    // Many rows of many barcodes take a while: from the bound on, a window
    // says so, moved every sixteenth of the bound, and Cancel prints nothing.
    std::optional<CProgress> progress;
    int64_t nextStep = 0;
    const std::optional<UnencodableBarcode> found =
        FindUnencodableBarcode(GetCurrentTemplate(), rows, labels, [&](int64_t done, int64_t total) {
            // Returning true lets the search go on. No window appears when the total is below the
            // bound, and calls between steps do nothing.
            if (done < nextStep || total < m_barcodeCheckProgress)
                return true;
            // For example, with a bound of 16000 the window moves every 1000 labels; with a bound
            // below 16 the step is 0, so every call moves it.
            nextStep = done + m_barcodeCheckProgress / 16;
            if (!progress)
                progress.emplace("Checking the barcodes of the labels...", true);
            return progress->Step(done, total);
        });
    // A cancelled check refuses the print without asking anything.
    if (progress && progress->IsCancelled())
        return false;
    progress.reset();
    if (!found)
        return true;
    // The first snprintf only measures the text, and the +1 makes room for the NUL; after the
    // second call, resize drops the NUL, and a negative result leaves the text empty.
    std::string question(std::snprintf(nullptr, 0, kUnencodableBarcode, found->row, found->text.c_str()) + 1, '\0');
    question.resize(size_t(
        std::max(0, std::snprintf(question.data(), question.size(), kUnencodableBarcode, found->row, found->text.c_str()))));
    // No is the default answer, and only Yes lets the print go ahead.
    return Ui().Ask({question, {}, MessageIcon::Question}, MessageButtons::YesNo, MessageAnswer::No) ==
           MessageAnswer::Yes;
}

// --- before the dialog ---------------------------------------------------------------------

void CVorteplanSoftLabelDoc::PreparePrinting(CPrintInfo& info, CPrinterSetupAccess* printer)
{
    CTemplate& tpl = GetCurrentTemplate();
    const CLabel* label = tpl.GetLabel();
    const std::string device = printer ? printer->DeviceName() : std::string();

    // Stored settings: only our own, and only for the printer they were
    // captured from. Blocks of other systems are kept but never applied.
    if (const auto* file = dynamic_cast<const CLabelFileNew*>(label); file && printer && printer->HasSettings()) {
        if (const CPrinterSettings* stored = file->GetPrinterSettings();
            stored && stored->Origin().platformId == kPlatformIdLinux) {
            const std::optional<LinuxPrinterSetup> setup = DecodeLinuxPrinterSettings(*stored);
            // The queue name of the decoded block is used; if the block does not decode, the name
            // is taken from its first 32 bytes.
            const std::string storedName = setup ? setup->queueName : storedDeviceName(*stored);
            // A block captured from another printer is passed over without a word.
            if (!device.empty() && storedName == device) {
                // For the same printer, a block that does not decode, or that cannot be applied,
                // gives the version warning instead of being applied.
                if (setup && file->ArePrinterSettingsApplicable())
                    printer->ApplySetup(*setup);
                else
                    ShowUserMessage(kVersionConflict, kVersionCaption, MessageIcon::Warning);
            }
        }
    }

    // The paper message only informs the user: the print still goes on afterwards.
    if (label && label->GetPaperFlag() && label->GetPrintPaperCode() != 0 && printer && printer->HasSettings() &&
        !printer->SupportsPaper(label->GetPrintPaperCode(), label->GetPaperWidthUm(), label->GetPaperLengthUm())) {
        std::string paper;
        label->GetPaperName(paper);
        ShowUserMessage(formatPaperMessage(device, paper), {}, MessageIcon::None);
    }
    if (label && label->HasPaperFormat() && printer)
        printer->SetOrientation(label->GetOrientation());

    info.takeCopiesFromSettings = false;
    info.minPage = 1;
    // The page range covers the table's used rows, or one sheet's labels when no table data is
    // used.
    info.maxPage = UsesTableData() ? PrintRowCount() : GetLabelsPerSheet();

    PrintOptionsRecord& o = info.options;
    o.size = 36;
    o.reverse = m_printRun.IsReverse() ? 1 : 0;
    o.sortVertical = tpl.IsSortVertical() ? 1 : 0;
    o.repeat = tpl.GetRepeat();
    o.sets = tpl.GetSets();
    o.pageBreakOnNewSet = tpl.IsPageBreakOnNewSet() ? 1 : 0;
    // The first label starts at 1 on every run and is not taken from the template.
    o.firstLabel = 1;
    // The per-printer settings default to 0. BeginPrinting writes the dialog's values back to the
    // same section, so each printer keeps its own compensation.
    if (!device.empty()) {
        const std::string section = settings::PrinterSection(device);
        o.leftCompensation = settings::GetInt(section, settings::kPrinterLeftCompensation, 0);
        o.topCompensation = settings::GetInt(section, settings::kPrinterTopCompensation, 0);
    } else {
        o.leftCompensation = tpl.GetLeftCompensation();
        o.topCompensation = tpl.GetTopCompensation();
    }
    info.deviceName = device;
}

// --- start of the job ------------------------------------------------------------------------

bool CVorteplanSoftLabelDoc::BeginPrinting(CDC& dc, CPrintInfo& info, const CRowSelection* selection,
                                           POINT printingOffset)
{
    CTemplate& tpl = GetCurrentTemplate();
    const PrintOptionsRecord& o = info.options;
    // With no device name, nothing is stored, and the values reach only the template.
    if (!info.deviceName.empty()) {
        const std::string section = settings::PrinterSection(info.deviceName);
        settings::WriteInt(section, settings::kPrinterLeftCompensation, o.leftCompensation);
        settings::WriteInt(section, settings::kPrinterTopCompensation, o.topCompensation);
    }

    // The preview lays the sheet out in the order chosen, at once.
    if ((o.sortVertical != 0) != tpl.IsSortVertical()) {
        tpl.SetSortVertical(o.sortVertical != 0);
        InvalidatePreviewViews();
    }
    tpl.SetCompensation(o.leftCompensation, o.topCompensation);
    // The repeat is narrowed to 16 bits before the comparison, so it is compared in the type the
    // template holds.
    const int16_t repeat = units::clamp16(o.repeat);
    // If any one of the three values differs, all three are written and the document is marked
    // modified.
    if (repeat != tpl.GetRepeat() || o.sets != tpl.GetSets() || (o.pageBreakOnNewSet != 0) != tpl.IsPageBreakOnNewSet()) {
        tpl.SetRepeat(repeat);
        tpl.SetSets(o.sets);
        tpl.SetPageBreakOnNewSet(o.pageBreakOnNewSet != 0);
        SetModifiedFlag(true);
    }
    // Whether the job starts is decided by m_printRun.Begin alone, after the template has taken
    // the dialog's choices.
    return m_printRun.Begin(dc, info, selection, printingOffset);
}
