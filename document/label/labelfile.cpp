/*
 * Reads, writes and edits the two newest label definitions, CLabelFileNew and
 * CLabelFileNewArticleNo, and holds the factories that pick a class from a type key or from a
 * file's magic word. A file is three 32-bit header words (magic, version, a third word) followed
 * by the body that Read and Write stream field by field. Each class first delegates to its parent,
 * so the record grows only by appending, and the article-number class adds its reserved bytes and
 * number list after CLabelFileNew's body. Loading runs readWholeFile, then LoadFromBytes, then
 * AcceptsFileHeader, then Read, and reports failures through a LabelFileResult; saving runs
 * FileImage and then files::SaveFileAtomically. Part 0 is the label itself and mostly defers to
 * CLabelFile; parts 1 and 2 map onto the header and footer records.
 */
#include "document/label/labelfile.h"

#include "content/contenttypes.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/uiservices.h"
#include "platform/units.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <tuple>

// Shown when a definition carries printer settings that PrinterSettingsAcceptable rejects for the
// running system, and only when the read options allow messages.
const char* const kForeignPrinterSettingsMessage =
    "The label definition holds printer settings from another system. They are kept with the "
    "label definition but not used on this computer.";

namespace {

// Zero bytes written after the module-marking byte and skipped on read, so the embedded path and
// the settings block that follow keep their positions.
constexpr size_t kReservedTail = 90;
// Written as the third header word; LoadFromBytes reads that word and ignores it.
constexpr uint32_t kHeaderThirdWord = 3;

// A fixed text field: the text up to its NUL, never more than width - 1
// bytes, so it fits the field again when written.
std::string readText(RecordReader& r, size_t width)
{
    // For a field 64 bytes wide, at most 63 characters are kept.
    std::string s = r.fixedString(width);
    if (s.size() > width - 1)
        s.resize(width - 1);
    return s;
}

void readPart(RecordReader& r, LabelPart& p)
{
    // The field order (enabled, left, top, height, width) must match writePart exactly, or every
    // later field of the record shifts.
    p.enabled = r.u8();
    p.left = r.i32();
    p.top = r.i32();
    p.height = r.i32();
    p.width = r.i32();
}

void writePart(RecordWriter& w, const LabelPart& p)
{
    w.u8(p.enabled);
    w.i32(p.left);
    w.i32(p.top);
    w.i32(p.height);
    w.i32(p.width);
}

void drawPartOutline(CDC& dc, int zoom, int leftPx, int topPx, const LabelPart& part)
{
    // The dotted grey pen replaces the caller's pen, and the old one is put back at the end, so
    // the DC leaves this function as it came in.
    const CPen old = dc.SelectPen(CPen{PS_DOT, 1, kLabelOutlineColor});
    // Each axis gets its own pixels per inch from the device, scaled by the zoom.
    const int32_t ppiX = units::ZoomedPpi(zoom, dc.GetDeviceCaps(LOGPIXELSX));
    const int32_t ppiY = units::ZoomedPpi(zoom, dc.GetDeviceCaps(LOGPIXELSY));
    // The sums are computed in 64 bits and clamped to 32, so a huge part size cannot overflow the
    // coordinates; one pixel is added to each far edge.
    dc.Rectangle(leftPx, topPx, units::clamp32(int64_t(leftPx) + units::UmToPx(part.width, ppiX) + 1),
                 units::clamp32(int64_t(topPx) + units::UmToPx(part.height, ppiY) + 1));
    dc.SelectPen(old);
}

int16_t paperTenths(int64_t um)
{
    // Truncates toward zero: 297050 um gives 2970 tenths. Values beyond the int16 range are held
    // at its ends, so 4000000 um gives 32767.
    return int16_t(std::clamp<int64_t>(um / 100, INT16_MIN, INT16_MAX));
}

void setResult(LabelFileResult* result, LabelFileStatus status, std::string message)
{
    // A null result is allowed; the status is then simply dropped.
    if (result) {
        result->status = status;
        result->message = std::move(message);
    }
}

std::string readFailure(const RecordReader& r, const std::string& path, LabelFileStatus& status)
{
    // Any read failure other than Damaged is reported as Truncated.
    status = r.status() == ReadStatus::Damaged ? LabelFileStatus::Damaged : LabelFileStatus::Truncated;
    if (status == LabelFileStatus::Damaged)
        return "The label definition file " + path + " is damaged.";
    return "The label definition file " + path + " is incomplete.";
}

// Reads a whole regular file of at most kMaxLabelFileSize bytes (a name in
// the label folder may be a FIFO or a device, which must not block or flood
// the catalogue scan).
bool readWholeFile(const std::string& path, QByteArray& data, LabelFileResult* result)
{
    files::FileError error = files::FileError::None;
    std::optional<QByteArray> bytes = files::ReadRegularFile(QFile::decodeName(path.c_str()), kMaxLabelFileSize, &error);
    if (!bytes) {
        // A file over the size limit counts as not a label file; every other failure, such as a
        // missing file or a non-regular one, is reported as "Can not open".
        if (error == files::FileError::TooLarge)
            setResult(result, LabelFileStatus::NotALabelFile, path + " is not a label definition file.");
        else
            setResult(result, LabelFileStatus::CannotOpen, "Can not open file " + path);
        return false;
    }
    data = std::move(*bytes);
    return true;
}

} // namespace

// --- CLabelFileNew -------------------------------------------------------------

CLabelFileNew::CLabelFileNew()
{
    m_paperCode = kPaperA4;
}

std::unique_ptr<CLabel> CLabelFileNew::Clone() const
{
    return std::unique_ptr<CLabel>(new CLabelFileNew(*this));
}

void CLabelFileNew::Reset()
{
    // Returns the definition to a blank A4 portrait sheet of 2970 by 2100 tenths of a millimetre,
    // with marking types 63, the default printer types, no header, footer, companion files,
    // printer names or settings, and no file path, and leaves it unmodified.
    m_defined = 0;
    m_familyLength = 0;
    std::memset(m_family, 0, sizeof m_family);
    m_width = m_height = m_rowPitch = m_columnPitch = 0;
    m_columns = m_rows = m_left = m_top = m_blockSpace = 0;
    m_paperFlag = 1;
    m_blocks = 1;
    m_shape = kShapeRectangle;
    m_radius = 0;
    m_orientation = kPortrait;
    m_paperCode = kPaperA4;
    m_paperLength = 2970;
    m_paperWidth = 2100;
    m_filePath.clear();
    m_displayName.clear();
    m_markingTypes = 63;
    m_header = {};
    m_footer = {};
    m_pictureFile.clear();
    m_infoFile.clear();
    m_reservedByte = 0;
    m_reservedWord = 0;
    m_printerDevice.clear();
    m_printerDriver.clear();
    m_printerPort.clear();
    m_settings.reset();
    m_printerTypes = 0x8000001Fu;
    m_storePrinter = m_storePrinterSettings = m_loaded = m_moduleMarking = false;
    m_modified = false;
}

LabelPart* CLabelFileNew::PartFor(int part)
{
    // Any part number other than 1 or 2, 0 included, gives null; callers deal with part 0 before
    // asking.
    return part == 1 ? &m_header : part == 2 ? &m_footer : nullptr;
}

const LabelPart* CLabelFileNew::PartFor(int part) const
{
    return part == 1 ? &m_header : part == 2 ? &m_footer : nullptr;
}

int32_t CLabelFileNew::GetHeight(int part) const
{
    if (part == 0)
        return m_height;
    if (const LabelPart* p = PartFor(part))
        return p->height;
    // An unknown part answers the A4 height; GetWidth answers the A4 width in the same way.
    return 297000;
}

int32_t CLabelFileNew::GetWidth(int part) const
{
    if (part == 0)
        return m_width;
    if (const LabelPart* p = PartFor(part))
        return p->width;
    return 210000;
}

// m_modified is set for parts 0, 1 and 2 whatever the value. The header and footer take only
// heights of at least 1, and setting a height also enables the part.
void CLabelFileNew::SetHeight(int part, int32_t value)
{
    if (part == 0) {
        CLabelFile::SetHeight(0, value);
    } else if (LabelPart* p = PartFor(part)) {
        if (value >= 1) {
            p->height = value;
            p->enabled = 1;
        }
    } else {
        return;
    }
    m_modified = true;
}

// Unlike heights, header and footer widths accept 0; the modified flag follows `mark` rather than
// being set on every change.
void CLabelFileNew::SetWidth(int part, int32_t value, bool mark)
{
    if (part == 0) {
        CLabelFile::SetWidth(0, value, mark);
    } else if (LabelPart* p = PartFor(part)) {
        if (value >= 0) {
            p->width = value;
            p->enabled = 1;
        }
    } else {
        return;
    }
    if (mark)
        m_modified = true;
}

int32_t CLabelFileNew::GetLeft(int part) const
{
    if (part == 0)
        return m_left;
    const LabelPart* p = PartFor(part);
    return p ? p->left : 0;
}

// No range check: negative offsets are stored as they are.
void CLabelFileNew::SetLeft(int part, int32_t value)
{
    if (part == 0)
        m_left = value;
    else if (LabelPart* p = PartFor(part))
        p->left = value;
    else
        return;
    m_modified = true;
}

int32_t CLabelFileNew::GetTop(int part) const
{
    if (part == 0)
        return m_top;
    const LabelPart* p = PartFor(part);
    return p ? p->top : 0;
}

void CLabelFileNew::SetTop(int part, int32_t value)
{
    if (part == 0)
        m_top = value;
    else if (LabelPart* p = PartFor(part))
        p->top = value;
    else
        return;
    m_modified = true;
}

void CLabelFileNew::TogglePart(int part)
{
    if (LabelPart* p = PartFor(part)) {
        // Only the enabled byte flips; sizes and offsets stay, so switching a part back on
        // restores it as it was.
        p->enabled = p->enabled ? 0 : 1;
        m_modified = true;
    }
}

bool CLabelFileNew::SetStripWidth(int32_t value)
{
    // The strip width becomes the label height, and the paper dimension across the strip is height
    // plus top margin, truncated: 25000 um with a 2500 um top gives 275 tenths. It always returns
    // true and does not set m_modified.
    m_height = value;
    const int16_t tenths = paperTenths(int64_t(value) + m_top);
    if (m_orientation == kLandscape)
        m_paperWidth = tenths;
    else
        m_paperLength = tenths;
    return true;
}

// Only a module-marking definition changes; any other answers true as it
// stands. The paper is rounded up to whole tenths of a millimetre so that
// it holds the strip, and a header or footer of the stock the strip was
// made from goes: a strip has neither.
bool CLabelFileNew::FollowStrip(int32_t length)
{
    if (!m_moduleMarking)
        return true;
    if (length < 1)
        return false;
    // Snapshots every field this method may write, so m_modified is set only when something
    // actually changed; m_height, m_left, m_top and the orientation are only read here.
    auto state = [this] {
        return std::tuple(m_width, m_columnPitch, m_rowPitch, m_columns, m_rows, m_blocks, m_paperCode, m_paperLength,
                          m_paperWidth, m_header.enabled, m_footer.enabled);
    };
    const auto before = state();
    // Rounds up and is never below 1: 25001 um gives 251 tenths.
    auto tenthsUp = [](int64_t um) { return int16_t(std::clamp<int64_t>((um + 99) / 100, 1, INT16_MAX)); };
    m_width = length;
    m_columnPitch = length;
    m_rowPitch = m_height;
    m_columns = 1;
    m_rows = 1;
    m_blocks = 1;
    m_paperCode = kPaperUser;
    m_header.enabled = 0;
    m_footer.enabled = 0;
    // Lying (landscape) the paper's length runs along the strip.
    const int16_t along = tenthsUp(int64_t(std::max(m_left, 0)) + length);
    const int16_t across = tenthsUp(int64_t(std::max(m_top, 0)) + m_height);
    // In portrait the across dimension goes into the paper length and the along dimension into the
    // paper width; in landscape they swap.
    m_paperLength = m_orientation == kLandscape ? along : across;
    m_paperWidth = m_orientation == kLandscape ? across : along;
    // The defined byte is recomputed from the new width and the unchanged height.
    UpdateDefined();
    if (state() != before)
        m_modified = true;
    return true;
}

bool CLabelFileNew::ToggleModuleMarking()
{
    // Only the flag changes; the paper and label sizes change on the next FollowStrip, and
    // m_modified is not touched here.
    m_moduleMarking = !m_moduleMarking;
    return true;
}

void CLabelFileNew::DrawHeaderOutline(CDC& dc, int zoom, int leftPx, int topPx) const
{
    drawPartOutline(dc, zoom, leftPx, topPx, m_header);
}

void CLabelFileNew::DrawFooterOutline(CDC& dc, int zoom, int leftPx, int topPx) const
{
    drawPartOutline(dc, zoom, leftPx, topPx, m_footer);
}

std::string CLabelFileNew::GetFileTitle() const
{
    // Both separators are accepted: "C:\labels\a.label" gives "a.label", and a path with no
    // separator is returned whole.
    const size_t slash = m_filePath.find_last_of("/\\");
    return slash == std::string::npos ? m_filePath : m_filePath.substr(slash + 1);
}

void CLabelFileNew::SetPictureFile(const std::string& name)
{
    // Cut to the field width minus one; the same limit applies in SetInfoFile.
    m_pictureFile = name.substr(0, kLabelCompanionFileField - 1);
    m_modified = true;
}

void CLabelFileNew::SetInfoFile(const std::string& name)
{
    m_infoFile = name.substr(0, kLabelCompanionFileField - 1);
    m_modified = true;
}

bool CLabelFileNew::SetPrinterNames(const std::string& device, const std::string& driver, const std::string& port,
                                    std::string* error)
{
    // All three names are checked before any is stored, so a rejected call changes nothing; the
    // limit is counted in bytes.
    for (const std::string* name : {&device, &driver, &port}) {
        if (name->size() > kPrinterNameField - 1) {
            if (error)
                *error = "The printer name \"" + *name + "\" is too long. A label definition holds printer names of "
                         "at most " + std::to_string(kPrinterNameField - 1) + " characters.";
            return false;
        }
    }
    m_printerDevice = device;
    m_printerDriver = driver;
    m_printerPort = port;
    m_modified = true;
    return true;
}

bool CLabelFileNew::GetPrinterNames(std::string& device, std::string& driver, std::string& port) const
{
    // All three names are needed; when one is missing the outputs are left as the caller passed
    // them.
    if (m_printerDevice.empty() || m_printerDriver.empty() || m_printerPort.empty())
        return false;
    device = m_printerDevice;
    driver = m_printerDriver;
    port = m_printerPort;
    return true;
}

void CLabelFileNew::ToggleMarkingType(uint32_t bits)
{
    // XOR flips exactly the given bits: 63 ^ 4 gives 59. TogglePrinterType works the same way.
    m_markingTypes ^= bits;
    m_modified = true;
}

void CLabelFileNew::TogglePrinterType(uint32_t bits)
{
    m_printerTypes ^= bits;
    m_modified = true;
}

void CLabelFileNew::ToggleStorePrinter()
{
    const bool was = m_storePrinter;
    m_storePrinter = !was;
    // Turning the store flag off clears the names; turning it on also turns on storing the
    // settings. Turning it off leaves the settings flag as it was.
    if (was) {
        m_printerDevice.clear();
        m_printerDriver.clear();
        m_printerPort.clear();
    }
    if (m_storePrinter)
        m_storePrinterSettings = true;
    m_modified = true;
}

void CLabelFileNew::ToggleStorePrinterSettings()
{
    const bool was = m_storePrinterSettings;
    m_storePrinterSettings = !was;
    // Turning the flag off discards any held settings; turning it on creates none.
    if (was)
        m_settings.reset();
    m_modified = true;
}

bool CLabelFileNew::ArePrinterSettingsApplicable(const OsVersionInfo& running) const
{
    // False when no settings are held.
    return m_settings && PrinterSettingsAcceptable(m_settings->Origin(), running);
}

void CLabelFileNew::SetPrinterSettings(const CPrinterSettings& settings)
{
    m_settings = settings;
    m_modified = true;
}

void CLabelFileNew::showDevModeInfo() const
{
    // Shows the four header values of the held settings; without settings nothing is shown.
    if (!m_settings)
        return;
    const std::string text = "m_pDevMode->dmSpecVersion = " + std::to_string(m_settings->SpecVersion()) +
                             "\r\nm_pDevMode->dmDriverVersion = " + std::to_string(m_settings->DriverVersion()) +
                             "\r\nm_pDevMode->dmSize = " + std::to_string(m_settings->DevModeSize()) +
                             "\r\nm_pDevMode->dmDriverExtra = " + std::to_string(m_settings->DevModeDriverExtra());
    ShowUserMessage(text, "CLabelFileNew::showDevModeInfo()", MessageIcon::Information);
}

void CLabelFileNew::ReadPrinterSettings(RecordReader& reader, const LabelReadOptions& options)
{
    std::optional<CPrinterSettings> block = CPrinterSettings::Read(reader);
    // A block that cannot be read leaves no settings, and the store flag stays false as Read left
    // it.
    if (!block)
        return;
    // Judged before the move, while the block is still in hand.
    const bool accepted = PrinterSettingsAcceptable(block->Origin(), options.running);
    // Settings from another system are kept, so that saving the definition
    // here does not lose them for the system they belong to. Kept settings
    // are stored settings: one toggle of the store flag drops them.
    m_settings = std::move(block);
    m_storePrinterSettings = true;
    if (!accepted && options.messages)
        ShowUserMessage(kForeignPrinterSettingsMessage, "", MessageIcon::Warning);
}

bool CLabelFileNew::Read(RecordReader& r, bool embedded, const LabelReadOptions& options)
{
    // The parent's return value is not used; whether the whole chain read cleanly is judged by
    // r.ok() at the end.
    CLabelFile::Read(r, embedded, options);
    m_markingTypes = r.u32();
    readPart(r, m_header);
    readPart(r, m_footer);
    m_pictureFile = readText(r, kLabelCompanionFileField);
    m_infoFile = readText(r, kLabelCompanionFileField);
    m_reservedByte = r.u8();
    m_reservedWord = r.i16();
    m_printerDevice = readText(r, kPrinterNameField);
    m_printerDriver = readText(r, kPrinterNameField);
    m_printerPort = readText(r, kPrinterNameField);
    const uint8_t settingsFollow = r.u8();
    const uint32_t printerTypes = r.u32();
    // A stored value of 0 is replaced by the default set of printer types.
    m_printerTypes = printerTypes ? printerTypes : 0x8000000Du;
    m_moduleMarking = r.u8() != 0;
    r.skip(kReservedTail);
    // Only a definition embedded in a template carries its path; one read from its own file loses
    // any path it had.
    if (embedded)
        m_filePath = readText(r, kLabelPathField);
    else
        m_filePath.clear();
    // Cleared before reading, so settings from an earlier read never outlive a reread.
    m_settings.reset();
    m_storePrinterSettings = false;
    // Settings are read only when the flag byte is exactly 1 and everything before it was read
    // cleanly.
    if (settingsFollow == 1 && r.ok())
        ReadPrinterSettings(r, options);
    // Not stored in the record: it is true exactly when all three printer names were read
    // non-empty.
    m_storePrinter = !m_printerDevice.empty() && !m_printerDriver.empty() && !m_printerPort.empty();
    return r.ok();
}

void CLabelFileNew::Write(RecordWriter& w, bool embedded)
{
    // Must mirror Read field for field and in the same order; changing one without the other
    // breaks every file already written.
    CLabelFile::Write(w, embedded);
    w.u32(m_markingTypes);
    writePart(w, m_header);
    writePart(w, m_footer);
    w.fixedString(m_pictureFile, kLabelCompanionFileField);
    w.fixedString(m_infoFile, kLabelCompanionFileField);
    w.u8(m_reservedByte);
    w.i16(m_reservedWord);
    w.fixedString(m_printerDevice, kPrinterNameField);
    w.fixedString(m_printerDriver, kPrinterNameField);
    w.fixedString(m_printerPort, kPrinterNameField);
    // The flag is 1 exactly when a settings block is appended at the very end, after the optional
    // path.
    w.u8(m_settings ? 1 : 0);
    w.u32(m_printerTypes);
    w.u8(m_moduleMarking ? 1 : 0);
    w.bytes(std::string(kReservedTail, '\0'));
    // A path longer than its field is not stored at all: cut, it would name
    // another file, which Save would then write without asking.
    if (embedded)
        w.fixedString(m_filePath.size() < kLabelPathField ? m_filePath : std::string(), kLabelPathField);
    if (m_settings)
        m_settings->Write(w);
}

bool CLabelFileNew::AcceptsFileHeader(uint32_t magic, uint32_t /*version*/) const
{
    // This class ignores the version; the article-number class checks it.
    return magic == kLabelFileMagic;
}

bool CLabelFileNew::LoadFromFile(const std::string& path, const LabelReadOptions& options, LabelFileResult* result)
{
    // Reset first, so a reused result does not carry an earlier failure.
    setResult(result, LabelFileStatus::Ok, {});
    QByteArray data;
    if (!readWholeFile(path, data, result))
        return false;
    return LoadFromBytes(std::string_view(data.constData(), size_t(data.size())), options, result, path);
}

bool CLabelFileNew::LoadFromBytes(std::string_view bytes, const LabelReadOptions& options, LabelFileResult* result,
                                  const std::string& name)
{
    RegisterContentTypes();
    setResult(result, LabelFileStatus::Ok, {});
    RecordReader r(bytes);
    const uint32_t magic = r.u32();
    // Data shorter than four bytes is not a label file.
    if (!r.ok()) {
        setResult(result, LabelFileStatus::NotALabelFile, name + " is not a label definition file.");
        return false;
    }
    const uint32_t version = r.u32();
    r.u32();
    // The header is judged only when all three words were present; a shorter header falls through
    // to the next check and is reported as truncated or damaged.
    if (r.ok() && !AcceptsFileHeader(magic, version)) {
        setResult(result, LabelFileStatus::NotALabelFile, name + " is not a label definition file.");
        return false;
    }
    if (!r.ok() || !Read(r, false, options)) {
        LabelFileStatus status;
        std::string message = readFailure(r, name, status);
        setResult(result, status, std::move(message));
        return false;
    }
    // Set only after a complete, clean read.
    m_loaded = true;
    return true;
}

std::string CLabelFileNew::FileImage()
{
    RecordWriter w;
    // The header comes from FileMagic and FileVersion, then the fixed third word, then the body
    // without an embedded path. Writing the body clears the modified flag.
    w.u32(FileMagic());
    w.u32(FileVersion());
    w.u32(kHeaderThirdWord);
    Write(w, false);
    return w.take();
}

bool CLabelFileNew::SaveToFile(const std::string& path, LabelFileResult* result)
{
    setResult(result, LabelFileStatus::Ok, {});
    // Kept because FileImage clears the flag; it is restored when the write fails, so a failed
    // save still counts as unsaved.
    const bool wasModified = m_modified;
    const std::string bytes = FileImage();

    std::string error;
    if (!files::SaveFileAtomically(QFile::decodeName(path.c_str()), std::string_view(bytes), &error)) {
        m_modified = wasModified;
        setResult(result, LabelFileStatus::CannotSave, "Can not save file " + path + ": " + error);
        return false;
    }
    return true;
}

bool CLabelFileNew::SaveWithDialog(const std::string& labelsFolder, bool always)
{
    std::string target = m_filePath;
    // Save with a known path writes without a dialog; Save As always asks.
    if (always || target.empty()) {
        FileDialogRequest request;
        request.defaultExtension = "label";
        request.filter = "Label files (*.label)|*.label||";
        request.folder = QFile::decodeName(labelsFolder.c_str());
        if (always) {
            // The stored file's own folder only while it is one this user
            // can write: a folder of another user or machine (the path came
            // with a project) starts in the user's labels folder instead.
            const QFileInfo stored(QFile::decodeName(m_filePath.c_str()));
            const QFileInfo folder(stored.absolutePath());
            const bool usersOwn = folder.isDir() && folder.isWritable();
            // A stored path such as /other/labels/a.label in a folder this user cannot write
            // starts the dialog in the labels folder with just "a.label".
            request.initialName = usersOwn ? stored.filePath() : stored.fileName();
        }
        // Overwrite is confirmed only for Save As; a first Save, which has no path yet, does not
        // ask.
        request.confirmOverwrite = always;
        const std::optional<QString> chosen = Ui().AskSaveFileName(request);
        if (!chosen || chosen->isEmpty())
            return false;
        target = QFile::encodeName(*chosen).toStdString();
    }
    // The label's file stays the last one written: a failed save keeps it.
    LabelFileResult result;
    if (!SaveToFile(target, &result)) {
        ShowUserMessage(result.message, "", MessageIcon::Error);
        return false;
    }
    // The path changes only after a successful write.
    m_filePath = target;
    return true;
}

bool CLabelFileNew::Save(const std::string& labelsFolder)
{
    return SaveWithDialog(labelsFolder, false);
}

bool CLabelFileNew::SaveAs(const std::string& labelsFolder)
{
    return SaveWithDialog(labelsFolder, true);
}

// --- CLabelFileNewArticleNo ----------------------------------------------------

std::unique_ptr<CLabel> CLabelFileNewArticleNo::Clone() const
{
    return std::unique_ptr<CLabel>(new CLabelFileNewArticleNo(*this));
}

std::unique_ptr<CLabelFileNewArticleNo> CLabelFileNewArticleNo::CopyFromLabel(const CLabelFileNew& label)
{
    // Built from the CLabelFileNew part of `label`; the article fields keep their class defaults.
    return std::unique_ptr<CLabelFileNewArticleNo>(new CLabelFileNewArticleNo(label));
}

bool CLabelFileNewArticleNo::AcceptsFileHeader(uint32_t magic, uint32_t version) const
{
    // Both the magic and a version below the limit are required.
    return magic == kLabelFileArticleNoMagic && version < kLabelFileArticleNoVersionLimit;
}

bool CLabelFileNewArticleNo::Read(RecordReader& r, bool embedded, const LabelReadOptions& options)
{
    CLabelFileNew::Read(r, embedded, options);
    r.bytes(m_reserved.data(), m_reserved.size());
    const int32_t count = r.i32();
    // The list is emptied before any check, so a failed read leaves no numbers.
    for (std::string& n : m_numbers)
        n.clear();
    m_count = 0;
    if (!r.ok())
        return false;
    // A count below 0 or above kMaxArticleNumbers marks the reader damaged.
    if (count < 0 || count > kMaxArticleNumbers) {
        r.setDamaged();
        return false;
    }
    // Before any number is read, requireItems is asked for count items of kArticleNumberField
    // bytes; a false answer ends the read.
    if (!r.requireItems(uint64_t(count), kArticleNumberField))
        return false;
    // Kept packed from the first slot: an empty entry holds no number.
    for (int32_t i = 0; i < count; ++i) {
        std::string number = readText(r, kArticleNumberField);
        // Empty entries are dropped: a count of 3 with "A", "" and "B" stores "A" and "B" with
        // m_count 2.
        if (!number.empty())
            m_numbers[size_t(m_count++)] = std::move(number);
    }
    return r.ok();
}

void CLabelFileNewArticleNo::Write(RecordWriter& w, bool embedded)
{
    CLabelFileNew::Write(w, embedded);
    w.bytes(m_reserved.data(), m_reserved.size());
    // Writes m_count followed by exactly that many fields, matching what Read expects.
    w.i32(m_count);
    for (int32_t i = 0; i < m_count; ++i)
        w.fixedString(m_numbers[size_t(i)], kArticleNumberField);
}

bool CLabelFileNewArticleNo::HasArticleNumberPrefix(const std::string& text) const
{
    // A prefix match ignoring case, over the first m_count slots only.
    for (int32_t i = 0; i < m_count; ++i)
        if (codepage::StartsWithNoCase(m_numbers[size_t(i)], text))
            return true;
    return false;
}

bool CLabelFileNewArticleNo::AddArticleNumber(const std::string& text)
{
    // An empty number would take a slot that still reads as free.
    if (text.empty() || text.size() >= kArticleNumberField - 1)
        return false;
    // Because the list is packed, every number comes before the first empty slot, so the duplicate
    // check sees them all before a slot is taken; a full list returns false.
    for (std::string& slot : m_numbers) {
        if (slot.empty()) {
            slot = text;
            ++m_count;
            m_modified = true;
            return true;
        }
        if (codepage::EqualsNoCase(slot, text))
            return false;
    }
    return false;
}

bool CLabelFileNewArticleNo::RemoveArticleNumber(const std::string& text)
{
    if (text.empty())
        return false;
    for (int32_t i = 0; i < m_count; ++i) {
        if (codepage::EqualsNoCase(m_numbers[size_t(i)], text)) {
            // Shifts later numbers down one slot and clears the last, keeping the list packed from
            // the first slot.
            std::move(m_numbers.begin() + i + 1, m_numbers.end(), m_numbers.begin() + i);
            m_numbers.back().clear();
            --m_count;
            m_modified = true;
            return true;
        }
    }
    return false;
}

std::string CLabelFileNewArticleNo::GetArticleNumber(int index) const
{
    // Indexes outside 0..m_count-1 give an empty string.
    if (index < 0 || index >= kMaxArticleNumbers || index >= m_count)
        return {};
    return m_numbers[size_t(index)];
}

// --- factories -------------------------------------------------------------------

std::unique_ptr<CLabel> CreateLabelForTypeKey(int16_t key)
{
    switch (key) {
    case kKeyLabelFileNewArticleNo: return std::make_unique<CLabelFileNewArticleNo>();
    case kKeyLabelFileNew: return std::make_unique<CLabelFileNew>();
    case kKeyLabelExtExt: return std::make_unique<CLabelExtExt>();
    case kKeyLabelExt: return std::make_unique<CLabelExt>();
    case kKeyLabel: return std::make_unique<CLabel>();
    // An unknown key gives null.
    default: return nullptr;
    }
}

std::unique_ptr<CLabelFileNew> LoadLabelDefinitionFile(const std::string& path, const LabelReadOptions& options,
                                                       LabelFileResult* result)
{
    setResult(result, LabelFileStatus::Ok, {});
    QByteArray data;
    if (!readWholeFile(path, data, result))
        return nullptr;
    // The magic is read only to choose the class; LoadFromBytes reads the data again from its
    // start.
    RecordReader r(data.constData(), size_t(data.size()));
    const uint32_t magic = r.u32();
    std::unique_ptr<CLabelFileNew> label;
    if (r.ok() && magic == kLabelFileMagic)
        label = std::make_unique<CLabelFileNew>();
    else if (r.ok() && magic == kLabelFileArticleNoMagic)
        label = std::make_unique<CLabelFileNewArticleNo>();
    if (!label) {
        setResult(result, LabelFileStatus::NotALabelFile, path + " is not a label definition file.");
        return nullptr;
    }
    if (!label->LoadFromBytes(std::string_view(data.constData(), size_t(data.size())), options, result, path))
        return nullptr;
    // Set after loading succeeds, because Read of a standalone file cleared the path.
    label->SetFilePath(path);
    return label;
}

std::optional<std::string> LabelFileImportProblem(const std::string& path)
{
    LabelFileResult result;
    // Default options: reading shows no messages.
    if (LoadLabelDefinitionFile(path, LabelReadOptions{}, &result))
        return std::nullopt;
    // Falls back to "Can not open" when the failure left no message.
    return result.message.empty() ? "Can not open file " + path : result.message;
}
