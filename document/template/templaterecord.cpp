// The template record, the ".tpe" file and loading a ".label" file into a
// template.
#include "document/template/template.h"

#include "content/contenttypes.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/uiservices.h"

#include <QFile>
#include <algorithm>

namespace {

// Whether a definition read from a record is the one a template without a
// definition is written with: a new article-number definition, as it is
// constructed (a definition begun with Label > New differs from it).
bool isStandIn(CLabel& label)
{
    // A defined definition never matches. Otherwise the definition and a freshly constructed
    // article-number definition are each written to a separate writer, and only identical bytes
    // count as a match.
    if (label.IsDefined())
        return false;
    const bool modified = label.IsModified();
    RecordWriter read;
    RecordWriter standIn;
    label.Write(read, true);
    CLabelFileNewArticleNo().Write(standIn, true);
    // Writing may change the modified flag, so the flag is put back to what it was before the
    // comparison.
    label.SetModified(modified);
    return read.take() == standIn.take();
}

// These flags are set in every record Write produces, together with kAlwaysWrittenFlags. Since
// kTplHeaderFooter is among them, all three areas are always written and read back.
constexpr uint32_t kWrittenFlags = kTplSortVertical | kTplRepeat | kTplReservedOption | kTplFieldContours |
                                   kTplNoBlock | kTplHeaderFooter | kTplGuideTable;
constexpr uint32_t kAlwaysWrittenFlags = kTplZoom | kTplModuleMarking;
// This is scratch space for encoding; at most the first 32 bytes are ever filled.
constexpr size_t kPasswordBuffer = 256;
// Template files hold pictures, so they may be large, but not this large.
constexpr qint64 kMaxTemplateFileSize = qint64(1) << 30;

bool knownMagic(uint32_t magic)
{
    // The accepted magics are kTemplateMagic, the oldest magic (no flags word) and the range
    // 0x15577790..0x15577799.
    return magic == kTemplateMagic || magic == kTemplateMagicOldest ||
           (magic >= kTemplateMagicEarliest && magic <= kTemplateMagicLatest);
}

std::string readText(RecordReader& r, size_t width)
{
    // The field always occupies `width` bytes, but the text is cut to width - 1; a guide delimiter
    // field of 11 bytes gives at most 10.
    std::string s = r.fixedString(width);
    if (s.size() > width - 1)
        s.resize(width - 1);
    return s;
}

// A local file name as messages show it: in the Windows code page.
std::string messageName(const std::string& path)
{
    // The path is decoded by Qt's local file-name rules, then converted into the Windows code page
    // for display.
    return codepage::FromUnicode(QFile::decodeName(path.c_str()));
}

} // namespace

// --- reading -------------------------------------------------------------------

void CTemplate::ReadGuideTables(RecordReader& r)
{
    // There is one table per area. Each holds a word, 10 rows of 3 ids and 10 delimiter fields, in
    // the same order WriteGuideTables writes them.
    for (TemplateGuideTable& table : m_guide) {
        // The leading 32-bit word is read and ignored; WriteGuideTables always writes it as 0.
        r.u32();
        for (auto& row : table.columns)
            for (int32_t& id : row) {
                // A stored 30 or -5 becomes -1, while 0 and 25 stay. StoreIfRead keeps the old id
                // when the read itself failed.
                const int32_t stored = r.i32();
                // Only columns A..Z exist; anything else names none.
                StoreIfRead(r, id, stored >= -1 && stored <= 25 ? stored : -1);
            }
        for (std::string& d : table.delimiters)
            StoreIfRead(r, d, readText(r, kGuideDelimiterField));
    }
}

bool CTemplate::ReadArea(RecordReader& r, int area)
{
    // An area must begin with the 16-bit key kKeyCollection; any other key marks the reader
    // damaged and leaves the area untouched.
    const int16_t key = r.i16();
    if (!r.ok())
        return false;
    if (key != kKeyCollection) {
        r.setDamaged();
        return false;
    }
    // The objects read whole before a fault stay in the area.
    CGraphCollection& collection = *m_areas[size_t(area)];
    // The old objects go before loading, so a failed load leaves only the objects read before the
    // fault.
    collection.RemoveAll();
    return collection.Load(r) && r.ok();
}

bool CTemplate::ReadPassword(RecordReader& r)
{
    const int16_t length = r.i16();
    if (!r.ok())
        return false;
    // A negative length, or one longer than the bytes left, marks damage before any byte is taken.
    if (length < 0 || size_t(length) > r.remaining()) {
        r.setDamaged();
        return false;
    }
    const std::string stored = r.bytes(size_t(length));
    if (!r.ok())
        return false;
    std::string password;
    for (size_t i = 0; i < stored.size() && password.size() < kTemplatePasswordLength; ++i) {
        // Each byte was stored XORed with its position, so stored 0x61 at 0 and 0x63 at 1 decode
        // to 'a' and 'b'. Decoding stops at the first decoded NUL or after 32 characters.
        const char c = char(uint8_t(stored[i]) ^ uint8_t(i));
        if (c == '\0')
            break;
        password.push_back(c);
    }
    // The password is replaced only after its length and bytes were both read.
    m_password = std::move(password);
    return true;
}

// The blocks come in the order Write emits them, and each is read only when its flag is set. A
// flags value of 0 (oldest magic) therefore reads none of them.
void CTemplate::ReadOptionBlocks(RecordReader& r, uint32_t flags)
{
    // Field by field: what was read whole before a cut stays, a field cut
    // short keeps what it held.
    if (flags & kTplSortVertical)
        StoreIfRead(r, m_sortVertical, r.boolean8());
    if (flags & kTplRepeat)
        StoreIfRead(r, m_repeat, r.i16());
    // Sets and borders appear only in records Write produced for a project.
    if (flags & kTplSets)
        StoreIfRead(r, m_sets, r.i32());
    if (flags & kTplBorders) {
        StoreIfRead(r, m_printLabelBorders, r.boolean8());
        StoreIfRead(r, m_borderColor, r.i32());
        StoreIfRead(r, m_borderWidth, r.i32());
        StoreIfRead(r, m_borderOption, r.boolean8());
    }
    if (flags & kTplReservedOption)
        StoreIfRead(r, m_reservedOption0, r.u8());
    // This flag carries two fields: the second reserved byte and the contour switch.
    if (flags & kTplFieldContours) {
        StoreIfRead(r, m_reservedOption1, r.u8());
        StoreIfRead(r, m_fieldContours, r.boolean8());
    }
    // Write never sets kTplCompensation, so its own records leave both offsets as they were.
    if (flags & kTplCompensation) {
        StoreIfRead(r, m_leftCompensation, r.i32());
        StoreIfRead(r, m_topCompensation, r.i32());
    }
    // Each name occupies kPrinterNameField bytes and is cut by readText.
    if (flags & kTplPrinterNames) {
        StoreIfRead(r, m_printerDevice, readText(r, kPrinterNameField));
        StoreIfRead(r, m_printerDriver, readText(r, kPrinterNameField));
        StoreIfRead(r, m_printerPort, readText(r, kPrinterNameField));
    }
    if (flags & kTplGuideTable)
        ReadGuideTables(r);
}

bool CTemplate::Read(RecordReader& r, const LabelReadOptions& options, bool* begun)
{
    uint32_t flags = 0;
    bool started = false;
    // The flags are discarded here; only ReadWhole needs them.
    const bool whole = ReadRecord(r, options, flags, started);
    // begun is reported even on failure, so the caller knows whether part of the record may
    // already be in this template.
    if (begun)
        *begun = started;
    return whole;
}

bool CTemplate::ReadRecord(RecordReader& r, const LabelReadOptions& options, uint32_t& flags, bool& begun)
{
    // The areas may hold objects of every family.
    RegisterContentTypes();
    flags = 0;
    begun = false;
    const uint32_t magic = r.u32();
    if (!r.ok())
        return false;
    // With an unknown magic nothing of the template has been touched, and begun stays false.
    if (!knownMagic(magic)) {
        r.setDamaged();
        return false;
    }
    begun = true;
    // These defaults come first because their blocks are optional. A record without them reads as
    // sort off, repeat 1, sets 1 and first reserved option 1.
    m_sortVertical = false;
    m_repeat = 1;
    m_sets = 1;
    m_reservedOption0 = 1;
    // Every guide-table id names no column until the table is read.
    for (TemplateGuideTable& table : m_guide)
        table.Clear();

    // The oldest magic has no flags word. Flags stay 0, no option block, header or footer is read,
    // and the page-break setting keeps its value.
    if (magic != kTemplateMagicOldest) {
        const uint32_t stored = r.u32();
        if (!r.ok())
            return false;
        flags = stored;
        // The page-break setting is the flag bit itself; it has no data of its own.
        m_pageBreakOnNewSet = (flags & kTplPageBreak) != 0;
    }
    ReadOptionBlocks(r, flags);

    // The label definition, its class named by its type key; it replaces
    // the template's only when read whole.
    const int16_t labelKey = r.i16();
    if (!r.ok())
        return false;
    // The type key picks the class; an unknown key marks the record damaged.
    std::unique_ptr<CLabel> label = CreateLabelForTypeKey(labelKey);
    if (!label) {
        r.setDamaged();
        return false;
    }
    // A failed read of the definition leaves m_label as it was.
    if (!label->Read(r, true, options) || !r.ok())
        return false;
    // The record always holds a definition; the one written for a template
    // without one comes back as none.
    const bool standIn = labelKey == kKeyLabelFileNewArticleNo && isStandIn(*label);
    // A plain file definition becomes an article-number copy, so this path never stores a bare
    // CLabelFileNew.
    if (labelKey == kKeyLabelFileNew)
        label = CLabelFileNewArticleNo::CopyFromLabel(static_cast<const CLabelFileNew&>(*label));
    // A definition whose bytes equal a fresh article-number one is what Write emits for a template
    // without one, so it is read back as none.
    m_label = standIn ? nullptr : std::move(label);

    const int16_t helpKey = r.i16();
    // The help lines must start with kKeyHelpLines; any other key marks damage.
    if (r.ok() && helpKey != kKeyHelpLines)
        r.setDamaged();
    if (!r.ok() || !m_helpLines.Load(r))
        return false;
    // The contour switch is stored a second time here, and this value replaces the one from the
    // option block.
    StoreIfRead(r, m_fieldContours, r.boolean8());
    if (!r.ok())
        return false;

    if (!ReadArea(r, 0))
        return false;
    // Areas 1 and 2 are read only with kTplHeaderFooter; without it they keep their objects.
    if ((flags & kTplHeaderFooter) && (!ReadArea(r, 1) || !ReadArea(r, 2)))
        return false;

    StoreIfRead(r, m_locked, r.boolean8());
    if (!r.ok())
        return false;
    if (!ReadPassword(r))
        return false;

    if (flags & kTplZoom) {
        for (int32_t& z : m_zoom) {
            const int32_t stored = r.i32();
            // The design view shows 25..800 %; anything else is no zoom.
            StoreIfRead(r, z, stored >= kTemplateMinZoom && stored <= kTemplateMaxZoom ? stored : -1);
        }
        if (!r.ok())
            return false;
    } else {
        // A record without zoom clears the zoom of every area.
        m_zoom.fill(-1);
    }
    // The job is read only with kTplModuleMarking; otherwise it keeps its state.
    if ((flags & kTplModuleMarking) && !m_job.Read(r))
        return false;
    return r.ok();
}

void CTemplate::CopyRecordOptions(const CTemplate& from)
{
    m_printerDevice = from.m_printerDevice;
    m_printerDriver = from.m_printerDriver;
    m_printerPort = from.m_printerPort;
    m_helpLines = from.m_helpLines;
    m_locked = from.m_locked;
    m_password = from.m_password;
    m_sortVertical = from.m_sortVertical;
    m_repeat = from.m_repeat;
    m_sets = from.m_sets;
    m_pageBreakOnNewSet = from.m_pageBreakOnNewSet;
    m_reservedOption0 = from.m_reservedOption0;
    m_reservedOption1 = from.m_reservedOption1;
    m_fieldContours = from.m_fieldContours;
    m_leftCompensation = from.m_leftCompensation;
    m_topCompensation = from.m_topCompensation;
    m_guide = from.m_guide;
    m_printLabelBorders = from.m_printLabelBorders;
    m_borderColor = from.m_borderColor;
    m_borderWidth = from.m_borderWidth;
    m_borderOption = from.m_borderOption;
    m_zoom = from.m_zoom;
    // The job is copied as well, so ReadWhole takes it over from the staged copy.
    m_job = from.m_job;
}

bool CTemplate::ReadWhole(RecordReader& r, const LabelReadOptions& options)
{
    // Read into a copy that starts with what blocks the record may leave
    // out keep; taken over only when the record was read whole.
    CTemplate staged;
    // The staged copy starts with this template's values, so blocks the record leaves out (borders
    // in a non-project record, for example) keep them. ReadRecord's own defaults still overwrite
    // sort, repeat, sets, the first reserved option and the guide tables.
    staged.CopyRecordOptions(*this);
    uint32_t flags = 0;
    bool begun = false;
    // On failure the staged copy is destroyed, and this template is unchanged.
    if (!staged.ReadRecord(r, options, flags, begun))
        return false;
    CopyRecordOptions(staged);
    // This is null when the record held only the default article-number definition.
    m_label = std::move(staged.m_label);
    // The swaps hand the new collections over and leave the old ones in staged, which destroys
    // them on return; the undo and redo histories are not touched.
    std::swap(m_areas[0], staged.m_areas[0]);
    // Without the header/footer flag, areas 1 and 2 keep their objects.
    if (flags & kTplHeaderFooter) {
        std::swap(m_areas[1], staged.m_areas[1]);
        std::swap(m_areas[2], staged.m_areas[2]);
    }
    return true;
}

// --- writing -------------------------------------------------------------------

void CTemplate::WriteGuideTables(RecordWriter& w) const
{
    for (const TemplateGuideTable& table : m_guide) {
        // This is the word that ReadGuideTables reads and ignores.
        w.u32(0);
        for (const auto& row : table.columns)
            for (int32_t id : row)
                w.i32(id);
        for (const std::string& d : table.delimiters)
            w.fixedString(d, kGuideDelimiterField);
    }
}

void CTemplate::WritePassword(RecordWriter& w) const
{
    std::array<uint8_t, kPasswordBuffer> buffer{};
    // At most 32 bytes are encoded, and the rest of the buffer stays zero.
    const size_t n = std::min(m_password.size(), kTemplatePasswordLength);
    for (size_t i = 0; i < n; ++i)
        buffer[i] = uint8_t(uint8_t(m_password[i]) ^ uint8_t(i));
    size_t length = 0;
    // The stored length runs to the first zero byte of the encoded text, at most n; ReadPassword
    // stops decoding at the same point.
    while (length < n && buffer[length] != 0)
        ++length;
    w.i16(int16_t(length));
    w.bytes(buffer.data(), length);
}

bool CTemplate::Write(RecordWriter& w, bool inProject)
{
    // The names are written only when at least one is non-empty; otherwise the flag is off, and
    // reading keeps the target's names.
    const bool printerNames = !m_printerDevice.empty() || !m_printerDriver.empty() || !m_printerPort.empty();
    uint32_t flags = kWrittenFlags | kAlwaysWrittenFlags;
    if (printerNames)
        flags |= kTplPrinterNames;
    // Sets, and borders only while printing them is on, are stored only in records written for a
    // project.
    if (inProject)
        flags |= kTplSets;
    if (inProject && m_printLabelBorders)
        flags |= kTplBorders;
    if (m_pageBreakOnNewSet)
        flags |= kTplPageBreak;

    w.u32(kTemplateMagic);
    w.u32(flags);
    w.boolean8(m_sortVertical);
    w.i16(m_repeat);
    if (flags & kTplSets)
        w.i32(m_sets);
    if (flags & kTplBorders) {
        w.boolean8(m_printLabelBorders);
        w.i32(m_borderColor);
        w.i32(m_borderWidth);
        w.boolean8(m_borderOption);
    }
    // The first reserved byte belongs to kTplReservedOption, and the second byte with the contour
    // switch to kTplFieldContours; both flags are always set.
    w.u8(m_reservedOption0);
    w.u8(m_reservedOption1);
    w.boolean8(m_fieldContours);
    if (flags & kTplPrinterNames) {
        w.fixedString(m_printerDevice, kPrinterNameField);
        w.fixedString(m_printerDriver, kPrinterNameField);
        w.fixedString(m_printerPort, kPrinterNameField);
    }
    WriteGuideTables(w);
    // WriteTagged writes the type key that ReadRecord uses to create the class. Without a
    // definition, a freshly constructed article-number one is written but not kept, and ReadRecord
    // turns it back into none.
    if (m_label)
        m_label->WriteTagged(w);
    else
        CLabelFileNewArticleNo().WriteTagged(w);
    w.i16(kKeyHelpLines);
    m_helpLines.Save(w);
    // The contour switch is written a second time, where ReadRecord reads it after the help lines.
    w.boolean8(m_fieldContours);
    for (const auto& area : m_areas) {
        w.i16(kKeyCollection);
        area->Save(w);
    }
    w.boolean8(m_locked);
    WritePassword(w);
    // A zoom of -1 is written as it is and reads back as -1.
    for (int32_t zoom : m_zoom)
        w.i32(zoom);
    m_job.Write(w);
    // The result is false when any write on the writer failed.
    return w.ok();
}

// --- files -------------------------------------------------------------------------

bool CTemplate::LoadFile(const std::string& path)
{
    // Only a regular file: a FIFO or device under the name must not block.
    files::FileError error = files::FileError::None;
    const std::optional<QByteArray> data =
        files::ReadRegularFile(QFile::decodeName(path.c_str()), kMaxTemplateFileSize, &error);
    // A file over 2^30 bytes skips the "Can not open" message and instead gets the "Corrupt
    // template file" message below.
    if (!data && error != files::FileError::TooLarge) {
        ShowUserMessage("Can not open " + messageName(path), {}, MessageIcon::Error);
        return false;
    }
    bool ok = data.has_value();
    if (ok) {
        RecordReader reader(data->constData(), size_t(data->size()));
        // ReadWhole means a damaged file leaves the template exactly as it was.
        ok = ReadWhole(reader);
    }
    if (!ok)
        ShowUserMessage("Corrupt template file", {}, MessageIcon::Error);
    return ok;
}

bool CTemplate::SaveFile(const std::string& path)
{
    const bool hadLabel = m_label != nullptr;
    // Write may change the definition's modified flag, so it is noted first and a failed save can
    // restore it.
    const bool labelModified = hadLabel && m_label->IsModified();
    RecordWriter writer;
    std::string error;
    // When Write fails, no file is touched and the message says why.
    if (!Write(writer, false)) {
        error = "the template holds more than a template file can store";
    } else if (files::SaveFileAtomically(QFile::decodeName(path.c_str()), std::string_view(writer.data()), &error)) {
        return true;
    }
    // Nothing was saved: the definition still has unsaved changes.
    if (hadLabel)
        m_label->SetModified(labelModified);
    ShowUserMessage("Can not save file " + messageName(path) + ": " + error, {}, MessageIcon::Error);
    return false;
}

bool CTemplate::LoadLabelFile(const std::string& path)
{
    // Only a regular file: a FIFO or device under the name must not block.
    const std::optional<QByteArray> data = files::ReadRegularFile(QFile::decodeName(path.c_str()), kMaxLabelFileSize);
    // An unreadable file answers false here without any message.
    if (!data)
        return false;
    RecordReader r(data->constData(), size_t(data->size()));
    // The magic and version are read only to pick the class; LoadFromBytes is given the whole file
    // again.
    const uint32_t magic = r.u32();
    const uint32_t version = r.u32();
    if (!r.ok())
        return false;
    std::unique_ptr<CLabelFileNew> label;
    // The article-number magic is accepted only below its version limit. Any other magic answers
    // false without a message.
    if (magic == kLabelFileMagic)
        label = std::make_unique<CLabelFileNew>();
    else if (magic == kLabelFileArticleNoMagic && version < kLabelFileArticleNoVersionLimit)
        label = std::make_unique<CLabelFileNewArticleNo>();
    else
        return false;

    LabelReadOptions options;
    options.messages = true;
    LabelFileResult result;
    // On failure no message is shown for NotALabelFile; every other failure status shows the
    // reader's message.
    if (!label->LoadFromBytes(std::string_view(data->constData(), size_t(data->size())), options, &result, messageName(path))) {
        // The template keeps its definition rather than half of another.
        if (result.status != LabelFileStatus::NotALabelFile)
            ShowUserMessage(result.message, {}, MessageIcon::Error);
        return false;
    }
    // The path and loaded state are set only after a successful read.
    label->SetFilePath(path);
    label->SetLoaded(true);
    std::string device, driver, port;
    // The template's printer names are replaced only when the file carries them.
    if (label->GetPrinterNames(device, driver, port))
        SetPrinterNames(device, driver, port);
    // As in ReadRecord, a plain file definition is stored as an article-number copy of itself.
    if (label->GetTypeKey() == kKeyLabelFileNew)
        m_label = CLabelFileNewArticleNo::CopyFromLabel(*label);
    else
        m_label = std::move(label);
    return true;
}
