/*
 * Imports an Excel sheet into the document's current table, replacing that table only when the
 * import succeeds.
 */
#include "tables/import/excelimportcommand.h"

#include "document/project/projectdoc.h"
#include "platform/codepage.h"
#include "platform/numberformat.h"
#include "tables/import/excelfilemanager.h"

bool ImportExcelIntoCurrentTable(CVorteplanSoftLabelDoc& doc, const QString& path, CExcelSheetChooser& chooser,
                                 char decimalSeparator, size_t progressBytes)
{
    const CDataTableBase* current = doc.GetTable(doc.GetCurrentTableIndex());
    if (!current)
        return false;
    // The table font's character set decides the code page that texts are converted into.
    CExcelFileManager manager(chooser, decimalSeparator, codepage::ForCharset(doc.GetTableFont().lfCharSet));
    manager.SetProgressBytes(progressBytes);
    ExcelImportResult result = manager.Import(path, *current);
    // Any status but Ok leaves the document unchanged and answers false; the failure message has
    // already been shown by Import.
    if (result.status != ExcelImportResult::Status::Ok)
        return false;
    doc.ReplaceCurrentTable(std::move(result.table), codepage::FromUnicode(result.tabName));
    doc.TellImportReport(result.letters);
    return true;
}

bool ImportExcelIntoCurrentTable(CVorteplanSoftLabelDoc& doc, const QString& path, CExcelSheetChooser& chooser)
{
    return ImportExcelIntoCurrentTable(doc, path, chooser, CurrentNumberLocale().decimalSeparator);
}
