// Table files (".tbf", ".tbl"), filter files (".filter") and text files
// read into and written from the current table slot.
#include "document/project/projectdoc.h"

#include "document/project/tablefile.h"
#include "document/project/textimport.h"
#include "platform/files.h"
#include "platform/modeltext.h"
#include "platform/uiservices.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace {

// The message of every table file that is not read.
constexpr const char* kCorruptTbf = "Corrupt file or wrong file version";

bool hasExtension(const QString& path, const char* ext)
{
    return QFileInfo(path).suffix().compare(QLatin1String(ext), Qt::CaseInsensitive) == 0;
}

std::string localName(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

std::optional<QByteArray> readFile(const QString& path, int64_t limit, files::FileError* error = nullptr)
{
    return files::ReadRegularFile(path, limit, error);
}

// "Can not open file", with the reason when it is the file's size.
std::string cannotOpen(const CVorteplanSoftLabelDoc& doc, const QString& path, files::FileError error)
{
    std::string text = "Can not open file " + localName(path);
    if (error == files::FileError::TooLarge)
        text += ": " + doc.FileSizeLimitText(-1);
    return text;
}

// What an import could not bring into the table: rows beyond the last
// one a table holds, and whether cells lay beyond column Z (kept, unseen).
struct ImportLoss {
    int64_t first = 0;       // the table row the file's first row goes to
    int64_t lastRow = -1;    // the highest file row that held a cell
    bool pastZ = false;

    void note(int64_t row, int column)
    {
        lastRow = std::max(lastRow, row);
        pastZ = pastZ || column >= CDataTableBase::kColumnCount;
    }
    bool fits(int64_t row) const { return first + row < CDataTableBase::kMaxRows; }
    // Says what was left out, once for the whole file.
    void tell() const
    {
        const int64_t missing = first + lastRow + 1 - CDataTableBase::kMaxRows;
        if (missing > 0)
            ShowUserMessage("A table holds at most 4,194,304 rows: " + std::to_string(missing) +
                                (missing == 1 ? " row of the file has" : " rows of the file have") +
                                " not been imported.",
                            {}, MessageIcon::Warning);
        if (pastZ)
            ShowUserMessage("The file has more columns than A to Z: the columns after Z are kept in the table, but "
                            "not shown.",
                            {}, MessageIcon::Warning);
    }
};

std::string_view view(const QByteArray& bytes)
{
    return std::string_view(bytes.constData(), size_t(bytes.size()));
}

// Thrown out of a reader's cell sink when the user cancels an import.
struct ImportCancelled {};

// The progress window of an import: told the file row each cell goes to,
// it moves every kStride rows and throws ImportCancelled once the user
// has cancelled. `lines` is about the rows the file holds (0: not known).
class ImportProgress {
public:
    static constexpr int64_t kStride = 65536;
    // No window for a file too small to take a moment.
    ImportProgress(int64_t lines, bool shown) : m_lines(lines)
    {
        if (shown)
            m_progress.emplace("Importing the table...", true);
    }
    void Row(int64_t row)
    {
        if (!m_progress || row < m_next)
            return;
        m_next = row + kStride;
        if (!m_progress->Step(m_lines > 0 ? std::min(row, m_lines) : row, m_lines))
            throw ImportCancelled();
    }

private:
    std::optional<CProgress> m_progress;
    int64_t m_lines;
    int64_t m_next = kStride;
};

int64_t lineCount(std::string_view bytes)
{
    const int64_t lf = std::count(bytes.begin(), bytes.end(), '\n');
    return lf > 0 ? lf + 1 : std::count(bytes.begin(), bytes.end(), '\r') + 1;
}

} // namespace

bool CVorteplanSoftLabelDoc::OpenTableFile(const QString& path)
{
    if (IsTbfFile(path))
        return ReadTbfFile(path);
    if (hasExtension(path, "tbl"))
        return ImportTableFile(path);
    return false;
}

bool CVorteplanSoftLabelDoc::SaveTableFile(const QString& path)
{
    std::string error;
    if (WriteTbfFile(path, &error))
        return true;
    ShowUserMessage("Can not save file " + localName(path) + ": " + error, {}, MessageIcon::Error);
    return false;
}

bool CVorteplanSoftLabelDoc::IsTableFile(const QString& path)
{
    if (!hasExtension(path, "tbl"))
        return false;
    // The test needs the first two 16-bit words only.
    const std::optional<QByteArray> head = files::ReadRegularFileHead(path, 4);
    return head && tablefile::LooksLikeTbl(view(*head));
}

bool CVorteplanSoftLabelDoc::IsTbfFile(const QString& path)
{
    return hasExtension(path, "tbf");
}

bool CVorteplanSoftLabelDoc::ImportTableFile(const QString& path)
{
    if (IsTbfFile(path))
        return ReadTbfFile(path);
    files::FileError error = files::FileError::None;
    const std::optional<QByteArray> bytes = readFile(path, m_maxFileBytes, &error);
    if (!bytes) {
        ShowUserMessage(cannotOpen(*this, path, error), {}, MessageIcon::Error);
        return false;
    }
    const std::optional<tablefile::TblHeader> header = tablefile::ReadTblHeader(view(*bytes));
    if (!header) {
        ShowUserMessage(kCorruptTbf, {}, MessageIcon::Error);
        return false;
    }
    m_stepCancelled = false;
    const ImportRestorePoint restore = importRestorePoint();
    CDataTableBase& full = *currentSlot().table;
    for (int c = header->columns - header->imageColumns; c < header->columns; ++c)
        full.SetColumnFlag(c, 1);
    ImportLoss loss;
    loss.first = GetTableRowCount();
    try {
        ImportProgress progress(0, bytes->size() >= m_progressBytes);
        tablefile::ReadTblStream(view(*bytes).substr(header->streamStart),
                                 [&](int64_t row, int column, std::string_view text) {
                                     progress.Row(row);
                                     loss.note(row, column);
                                     if (loss.fits(row))
                                         SetTableCellText(text, int(loss.first + row), column);
                                 });
    } catch (const ImportCancelled&) {
        restoreImport(restore);
        m_stepCancelled = true;
        return false;
    }
    loss.tell();
    return true;
}

bool CVorteplanSoftLabelDoc::ReadTbfFile(const QString& path)
{
    files::FileError error = files::FileError::None;
    const std::optional<QByteArray> bytes = readFile(path, m_maxFileBytes, &error);
    if (!bytes) {
        ShowUserMessage(cannotOpen(*this, path, error), {}, MessageIcon::Error);
        return false;
    }
    // Read into a copy of the slot: a refused file leaves the slot as it was.
    TableSlot& s = currentSlot();
    tablefile::TableContents staged{*s.table, nullptr, nullptr};
    if (s.filter)
        staged.filter = std::make_unique<CDataTableFilter>(*s.filter);
    if (s.filtered)
        staged.filtered = std::make_unique<CDataTableBase>(*s.filtered);
    const CDataTableFilter* before = staged.filter.get();
    if (!tablefile::ReadTbf(view(*bytes), staged)) {
        ShowUserMessage(kCorruptTbf, {}, MessageIcon::Error);
        return false;
    }
    const bool newFilter = staged.filter.get() != before;
    *s.table = std::move(staged.table);
    s.filter = std::move(staged.filter);
    s.filtered = std::move(staged.filtered);
    if (s.filter && !s.filtered)
        s.filtered = std::make_unique<CDataTableBase>();
    RebuildColumnMap(m_currentTable);
    if (newFilter || !IsTableFilterEnabled()) {
        // The file tells nothing of which full rows its filtered rows came
        // from: they are matched to the rows read.
        TieFilteredCopy(m_currentTable);
    } else {
        // New rows under the filter the table had.
        s.filtered->RemoveAllRows();
        ApplyTableFilter();
    }
    return true;
}

bool CVorteplanSoftLabelDoc::WriteTbfFile(const QString& path, std::string* error)
{
    const TableSlot& s = currentSlot();
    const std::string bytes = tablefile::WriteTbf(*s.table, s.filter.get(), s.filtered.get());
    // A file the reader would refuse is not written: the old one stays.
    if (int64_t(bytes.size()) > m_maxFileBytes) {
        if (error)
            *error = FileSizeLimitText(int64_t(bytes.size()));
        return false;
    }
    return files::SaveFileAtomically(path, bytes, error);
}

void CVorteplanSoftLabelDoc::SetupTableFilter()
{
    TableSlot& s = currentSlot();
    if (!s.filter)
        s.filter = std::make_unique<CDataTableFilter>();
    if (!s.filtered)
        s.filtered = std::make_unique<CDataTableBase>(*s.table);
}

void CVorteplanSoftLabelDoc::ReapplyTableFilter()
{
    if (!IsTableFilterEnabled())
        return;
    currentSlot().filtered->RemoveAllRows();
    ApplyTableFilter();
    InvalidateDesignViews();
    InvalidatePreviewViews();
    InvalidateTableViews();
}

bool CVorteplanSoftLabelDoc::ReadTableFilterFile(const QString& path)
{
    const std::optional<QByteArray> bytes = readFile(path, m_maxFileBytes);
    if (!bytes)
        return false;
    std::optional<CDataTableFilter> filter = tablefile::ReadFilterFile(view(*bytes));
    if (!filter)
        return false;
    TableSlot& s = currentSlot();
    s.filter = std::make_unique<CDataTableFilter>(std::move(*filter));
    if (!s.filtered)
        s.filtered = std::make_unique<CDataTableBase>(*s.table);
    // The copy was made under another filter (or none).
    if (IsTableFilterEnabled()) {
        s.filtered->RemoveAllRows();
        ApplyTableFilter();
    } else {
        RebuildColumnMap(m_currentTable);
        TieFilteredCopy(m_currentTable);
    }
    return true;
}

bool CVorteplanSoftLabelDoc::StoreTableFilter(const QString& path, std::string* error)
{
    const CDataTableFilter* filter = currentSlot().filter.get();
    if (!filter) {
        if (error)
            *error = "the table has no filter";
        return false;
    }
    return files::SaveFileAtomically(path, tablefile::WriteFilterFile(*filter), error);
}

namespace {

// Stores the finished cells of a text file after the rows present.
textimport::CellSink textCellSink(CVorteplanSoftLabelDoc& doc, ImportLoss& loss)
{
    loss.first = doc.GetTableRowCount();
    return [&doc, &loss](int64_t row, int column, std::string& text) {
        loss.note(row, column);
        if (!loss.fits(row))
            return;
        doc.SetTableCellText(text, int(loss.first + row), column);
    };
}

// Reads a text file with `read` and tells the user what the reading met:
// stray bytes in a UTF-8 file, letters the table's code page lacks.
template <class Read>
bool readTextFile(CVorteplanSoftLabelDoc& doc, const QString& path, Read&& read)
{
    const std::optional<QByteArray> bytes = readFile(path, doc.GetMaxFileBytes());
    if (!bytes)
        return false;
    ImportLoss loss;
    const textimport::CellSink store = textCellSink(doc, loss);
    const bool shown = bytes->size() >= doc.GetProgressBytes();
    std::optional<ImportProgress> progress(std::in_place, shown ? lineCount(view(*bytes)) : 0, shown);
    const textimport::Report report = read(view(*bytes), [&](int64_t row, int column, std::string& text) {
        progress->Row(row);
        store(row, column, text);
    });
    progress.reset();
    loss.tell();
    doc.TellImportReport(report);
    return true;
}

} // namespace

void CVorteplanSoftLabelDoc::TellImportReport(const textimport::Report& report) const
{
    const int holding = textimport::CharSetHolding(report.lostLetters);
    const std::string message = textimport::ReportMessage(report, GetCharSetName(GetTableFont().lfCharSet),
                                                          holding < 0 ? std::string() : GetCharSetName(holding));
    if (!message.empty())
        ShowUserMessage(message, {}, MessageIcon::Warning);
}

CVorteplanSoftLabelDoc::ImportRestorePoint CVorteplanSoftLabelDoc::importRestorePoint() const
{
    const TableSlot& s = currentSlot();
    ImportRestorePoint point;
    point.tableRows = s.table->GetRowCount();
    point.filteredRows = s.filtered ? s.filtered->GetRowCount() : 0;
    point.rowMap = s.rowMap;
    for (int c = 0; c < CDataTableBase::kFlagCount; ++c)
        point.flags[size_t(c)] = s.table->GetColumnFlag(c);
    return point;
}

void CVorteplanSoftLabelDoc::restoreImport(const ImportRestorePoint& point)
{
    TableSlot& s = currentSlot();
    s.table->KeepFirstRows(point.tableRows);
    if (s.filtered)
        s.filtered->KeepFirstRows(point.filteredRows);
    s.rowMap = point.rowMap;
    for (int c = 0; c < CDataTableBase::kFlagCount; ++c)
        s.table->SetColumnFlag(c, point.flags[size_t(c)]);
}

// An import writes only into rows it appends: a cancelled one drops them.
bool CVorteplanSoftLabelDoc::readTextImport(const std::function<bool()>& read)
{
    m_stepCancelled = false;
    const ImportRestorePoint restore = importRestorePoint();
    try {
        return read();
    } catch (const ImportCancelled&) {
        restoreImport(restore);
        m_stepCancelled = true;
        return false;
    }
}

bool CVorteplanSoftLabelDoc::ReadDelimitedTextFile(const QString& path, char delimiter, int charSet)
{
    const int codePage = tableCodePage();
    return readTextImport([&] {
        return readTextFile(*this, path, [&](std::string_view file, const textimport::CellSink& sink) {
            return textimport::ImportDelimited(file, delimiter, charSet, codePage, sink);
        });
    });
}

bool CVorteplanSoftLabelDoc::ReadFixedWidthTextFile(const QString& path, const std::array<uint32_t, 26>& widths,
                                                    int charSet)
{
    const int codePage = tableCodePage();
    return readTextImport([&] {
        return readTextFile(*this, path, [&](std::string_view file, const textimport::CellSink& sink) {
            return textimport::ImportFixedWidth(file, widths, charSet, codePage, sink);
        });
    });
}
