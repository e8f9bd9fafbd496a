/*
 * Runs the text-file import of the table view: a file dialog, then the import sheet seeded from
 * the stored settings, then the read into the current table. The chosen format, with its typed
 * widths or its delimiter, is written to the settings before the read; the character set is
 * written only after a successful read. The table undo state is saved before the read and
 * forgotten when the read was cancelled, so a cancel leaves no undo step. A given runSheet takes
 * the place of the sheet's modal exec, and its result decides whether the import goes on.
 */
#include "tables/import/textimportcommand.h"

#include "document/project/projectdoc.h"
#include "document/project/textimport.h"
#include "platform/codepage.h"
#include "platform/settings.h"
#include "platform/uiservices.h"
#include "tables/import/textimportsheet.h"

#include <QFileInfo>

bool ImportTextFileIntoCurrentTable(CVorteplanSoftLabelDoc& doc, QWidget* parent, const TextImportSheetRunner& runSheet)
{
    FileDialogRequest request;
    request.filter = "Text files|*.txt|All files|*.*||";
    request.defaultExtension = "txt";
    const std::optional<QString> path = Ui().AskOpenFileName(request);
    if (!path)
        return false;

    // The code page of the table font's character set; the sheet and the error text both use it.
    const int tableCodePage = codepage::ForCharset(doc.GetTableFont().lfCharSet);
    CTextImportSheet sheet(tableCodePage, parent);
    sheet.Load(textimport::Options::FromSettings());
    const bool ok = runSheet ? runSheet(sheet) : sheet.exec() == QDialog::Accepted;
    if (!ok)
        return false;

    using namespace settings;
    const textimport::Options options = sheet.Result();
    doc.SaveTableUndoState();
    WriteInt(kTextImport, kImportFormat, options.fixedWidth ? 1 : 0);
    bool read;
    if (options.fixedWidth) {
        const auto typed = sheet.TypedWidths();
        // The widths as typed in the sheet are stored for each of the kColumns columns, while the
        // read uses options.widths.
        for (int c = 0; c < textimport::kColumns; ++c)
            WriteInt(kTextImport, FixedLengthKey(c), typed[size_t(c)]);
        read = doc.ReadFixedWidthTextFile(*path, options.widths, options.charSet);
    } else {
        WriteInt(kTextImport, kImportDelimiter, int8_t(options.delimiter));
        read = doc.ReadDelimitedTextFile(*path, options.delimiter, options.charSet);
    }
    if (!read && doc.WasStepCancelled()) {
        doc.ForgetTableUndoState(); // the table is as it was
        return false;
    }
    if (!read) {
        // The path is shown in the table code page. The size note is added only for a regular file
        // above the limit: 64 MiB reads "64 MB", and a limit below 1 MiB is given in bytes.
        std::string text = "Can not open file " + codepage::FromUnicode(*path, tableCodePage);
        const QFileInfo file(*path);
        const int64_t most = doc.GetMaxFileBytes();
        if (file.isFile() && file.size() > most)
            text += ": the file is larger than " +
                    (most >= (1 << 20) ? std::to_string(most >> 20) + " MB" : std::to_string(most) + " bytes") +
                    ", the most the program imports";
        Ui().ShowMessage(UserMessage{text, {}, MessageIcon::Error});
        return false;
    }
    WriteInt(kTextImport, kImportCharSet, options.charSet);
    doc.SetModifiedFlag(true);
    doc.InvalidateDesignViews();
    doc.InvalidatePreviewViews();
    doc.InvalidateTableViews();
    // Always true here, since every failed read has returned already.
    return read;
}
