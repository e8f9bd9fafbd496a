/*
 * Imports one sheet of an Excel file into a copy of the current table. Import reads the file
 * within a size limit and shows the messages. ImportData turns away zip-based and
 * password-protected files, and takes the Workbook or Book stream from a compound file, or the
 * whole data otherwise. It then picks a reader class from the byte after the leading 0x09. Next it
 * reads the globals, asks the chooser for a sheet when there are two or more, selects it, and
 * calls ReadRecords in a loop, stepping a progress window for large streams. A damaged stream or a
 * cancel during reading empties the result's table.
 */
#include "tables/import/excelfilemanager.h"

#include "platform/codepage.h"
#include "platform/compoundfile.h"
#include "platform/files.h"
#include "platform/numberformat.h"
#include "platform/uiservices.h"
#include "tables/import/excelbook.h"

#include <QFileInfo>

#include <memory>
#include <optional>

namespace {

void beep()
{
    Ui().Beep();
}

// 0x08 makes the BIFF8 reader only for a compound file's Workbook stream; an unknown version gives
// null, which ImportData reports as a failure without a reason.
std::unique_ptr<CExcelFile> makeReader(uint8_t version, bool workbookStream, bool nameEndsInW,
                                       CExcelStream& stream, const ExcelReadOptions& options)
{
    switch (version) {
    case 0x00: return std::make_unique<CExcelFile>(stream, options);
    case 0x02: return std::make_unique<CExcel30Sheet>(stream, options);
    case 0x04:
        if (nameEndsInW)
            return std::make_unique<CExcel40Book>(stream, options);
        return std::make_unique<CExcel40Sheet>(stream, options);
    case 0x08:
        if (workbookStream)
            return std::make_unique<CExcel80Book>(stream, options);
        return std::make_unique<CExcel50Book>(stream, options);
    default: return nullptr;
    }
}

// Reasons a workbook is not read that the user can act on.
constexpr const char* kNewerFormat =
    "the file is in the newer Excel format (.xlsx), which the program does not read; save it as an Excel 97-2003 "
    "workbook (.xls)";
constexpr const char* kEncrypted = "the file is protected with a password";

// Whether the workbook stream's global records, up to their end, hold a
// FILEPASS record: everything after it is encrypted.
bool hasFilePass(std::string_view stream)
{
    size_t pos = 0;
    // Each header is a little-endian 16-bit type and length, so a length of 16 moves pos on by 20;
    // the walk gives false after 4096 records, at the first EOF, or with under four bytes left.
    for (int records = 0; records < 4096 && pos + 4 <= stream.size(); ++records) {
        const unsigned type = uint8_t(stream[pos]) | unsigned(uint8_t(stream[pos + 1])) << 8;
        const size_t length = uint8_t(stream[pos + 2]) | size_t(uint8_t(stream[pos + 3])) << 8;
        if (type == 0x002F)
            return true;
        if (type == 0x000A) // EOF of the globals
            return false;
        pos += 4 + length;
    }
    return false;
}

} // namespace

CExcelFileManager::CExcelFileManager(CExcelSheetChooser& chooser, char decimalSeparator, int codePage)
    : m_chooser(chooser), m_decimalSeparator(decimalSeparator), m_codePage(codePage)
{
}

CExcelFileManager::CExcelFileManager(CExcelSheetChooser& chooser)
    : CExcelFileManager(chooser, CurrentNumberLocale().decimalSeparator)
{
}

ExcelImportResult CExcelFileManager::Import(const QString& path, const CDataTableBase& current)
{
    ExcelImportResult result;
    // Read-only, and only a regular file: a FIFO or device must not block.
    files::FileError error = files::FileError::None;
    // Other read errors leave the reason empty, so the message names only the file.
    if (const std::optional<QByteArray> bytes = files::ReadRegularFile(path, m_maxFileBytes, &error))
        result = ImportData(std::string_view(bytes->constData(), size_t(bytes->size())),
                            QFileInfo(path).fileName(), current);
    else if (error == files::FileError::TooLarge)
        result.reason = "the file is larger than " +
                        (m_maxFileBytes >= (1 << 20) ? std::to_string(m_maxFileBytes >> 20) + " MB"
                                                     : std::to_string(m_maxFileBytes) + " bytes") +
                        ", the most the program imports";
    // The columns warning comes only on success, and a cancel shows nothing.
    if (result.status == ExcelImportResult::Status::Ok && result.columnsPastZ)
        ShowUserMessage("The sheet has cells after column Z: the table has columns A to Z only, and they have not "
                        "been imported.",
                        {}, MessageIcon::Warning);
    if (result.status == ExcelImportResult::Status::Failed)
        ShowUserMessage("Can not open file " + codepage::FromUnicode(path, m_codePage) +
                            (result.reason.empty() ? std::string() : ": " + result.reason),
                        {}, MessageIcon::Error);
    return result;
}

ExcelImportResult CExcelFileManager::ImportData(std::string_view data, const QString& fileName,
                                                const CDataTableBase& current)
{
    ExcelImportResult result;
    // The stream is read in place (a copy only when its sectors are
    // scattered in a compound file).
    std::string streamCopy;
    std::string_view streamData;
    bool workbookStream = false;
    // A view shorter than four bytes never matches, so tiny files go on to the later checks.
    if (data.substr(0, 4) == std::string_view("PK\x03\x04", 4)) {
        result.reason = kNewerFormat;
        return result;
    }
    if (CCompoundFile::IsCompoundFile(data)) {
        CCompoundFile compound;
        if (!compound.Open(data))
            return result;
        // A newer workbook with a password comes as a compound file.
        std::string_view unused;
        std::string unusedCopy;
        if (compound.ReadStreamView(QStringLiteral("EncryptedPackage"), unused, unusedCopy)) {
            result.reason = kEncrypted;
            return result;
        }
        if (compound.ReadStreamView(QStringLiteral("Workbook"), streamData, streamCopy))
            workbookStream = true;
        else if (!compound.ReadStreamView(QStringLiteral("Book"), streamData, streamCopy))
            return result;
    } else {
        streamData = data;
    }
    // Index 1 is read below, so fewer than two bytes fail; index 0 must be 0x09, the low byte of
    // the BOF type.
    if (streamData.size() < 2 || uint8_t(streamData[0]) != 0x09)
        return result;
    if (hasFilePass(streamData)) {
        result.reason = kEncrypted;
        return result;
    }
    const uint8_t version = uint8_t(streamData[1]);
    const bool nameEndsInW = fileName.endsWith(QLatin1Char('w'), Qt::CaseInsensitive);

    CExcelStream stream(CExcelStream::InPlace(), streamData);
    const ExcelReadOptions options{m_decimalSeparator, m_codePage, &beep};
    std::unique_ptr<CExcelFile> reader = makeReader(version, workbookStream, nameEndsInW, stream, options);
    // Here Damaged reflects the BOF read in the constructor.
    if (!reader || reader->Damaged())
        return result;
    reader->ReadGlobals();
    if (reader->Damaged())
        return result;

    int index = 0;
    // A worksheet or a one-sheet book reads index 0 without asking, and sheetName stays empty.
    if (reader->GetSheetCount() >= 2) {
        std::vector<std::string> names;
        for (int i = 0; i < reader->GetSheetCount(); ++i)
            names.push_back(reader->GetSheetName(i));
        const std::optional<int> chosen = m_chooser.ChooseSheet(names);
        if (!chosen) {
            result.status = ExcelImportResult::Status::Cancelled;
            return result;
        }
        // An out-of-range index from the chooser fails rather than reaching SelectSheet.
        if (*chosen < 0 || *chosen >= reader->GetSheetCount())
            return result;
        index = *chosen;
        result.sheetName = names[size_t(index)];
    }

    result.table = current;
    reader->SelectSheet(index);
    std::optional<CProgress> progress;
    if (stream.Size() >= m_progressBytes)
        progress.emplace("Importing the table...", true);
    // Example: with the 64 MB default the window moves about every 8 MB; SetProgressBytes keeps
    // the bound at 8 or more, so the stride is never zero.
    const size_t stride = m_progressBytes / 8;
    size_t nextStep = stride;
    // Each call reads up to ten records, so the position is checked that often.
    while (reader->ReadRecords(result.table)) {
        if (!progress || stream.Position() < nextStep)
            continue;
        nextStep = stream.Position() + stride;
        if (!progress->Step(int64_t(stream.Position()), int64_t(stream.Size()))) {
            result.table = CDataTableBase();
            result.status = ExcelImportResult::Status::Cancelled;
            return result;
        }
    }
    result.table.Reserve(0, 0); // rows made later need no room for the sheet's columns
    // ReadRecords also stops on damage, so this check tells a cut-off or bad stream apart from a
    // sheet that reached its EOF.
    if (reader->Damaged()) {
        result.table = CDataTableBase();
        return result;
    }
    result.status = ExcelImportResult::Status::Ok;
    result.columnsPastZ = reader->HadColumnsPastZ();
    result.letters = reader->LetterReport();
    // The sheet name is in the table's code page and is turned back to Unicode for the tab.
    result.tabName = fileName + QStringLiteral(" - ") + codepage::ToUnicode(result.sheetName, m_codePage);
    return result;
}
