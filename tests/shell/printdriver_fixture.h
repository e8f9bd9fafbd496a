/*
 * Provides a fixture that prints the test document to a PDF through CPrintDriver, plus helpers
 * that read the result back with command-line tools: pdftoppm for page images, pdfinfo for page
 * count and sizes, pdftotext for the rows printed. The fixture points the settings store at a
 * temporary folder for the test's duration and records UI calls through m_ui. Tool output files go
 * into the same temporary folder. A test prints with print(), then passes the PDF path to the
 * read-back helpers; haveTools tells whether the tools are installed at all.
 */
#pragma once
// The print driver tests' fixture: a document printed to PDF and read back
// with poppler (pdftoppm, pdfinfo, pdftotext).
#include "shell/printdriver.h"

#include "platform/recordingui.h"
#include "platform/settings.h"

#include "support/print_sheet.h"
#include "support/test_support.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

using namespace printtest;

namespace printdrivertest {

// False if any of the four tools, zbarimg included, cannot be found on the search path.
inline bool haveTools()
{
    for (const char* t : {"pdftoppm", "pdftotext", "pdfinfo", "zbarimg"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(t)).isEmpty())
            return false;
    return true;
}

inline QString runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    // Waits up to two minutes; a tool that fails or times out gives whatever it wrote, possibly
    // nothing.
    p.waitForFinished(120000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// More than the QR code of a label holds in its 15 mm at any resolution.
const std::string kTooLongForTheQr(400, 'Q');

inline int px(int64_t um, int dpi)
{
    // Converts micrometres to pixels, rounded to the nearest: 12700 is half of the 25400 µm in an
    // inch. At 300 dpi, 15000 µm gives (4,500,000 + 12700) / 25400 = 177. Negative values are not
    // rounded to the nearest, since the division truncates toward zero.
    return int((um * dpi + 12700) / 25400);
}

inline bool dark(const QImage& img, int x, int y)
{
    return qGray(img.pixel(x, y)) < 128;
}

class PrintDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Settings are read and written under the temporary folder during the test; TearDown
        // clears the store folder again.
        settings::SetStoreFolder(m_dir.filePath("config"));
    }
    void TearDown() override { settings::SetStoreFolder({}); }

    QString file(const QString& name) const { return m_dir.filePath(name); }

    // Prints doc with no dialog and no progress window; pageDone, if given, is passed on to the
    // job unchanged.
    CPrintDriver::Result print(QPrinter& printer, const std::function<bool(int, int)>& pageDone = {})
    {
        CPrintDriver::Job job;
        job.showDialog = false;
        job.showProgress = false;
        job.pageDone = pageDone;
        return CPrintDriver::PrintDocument(doc, printer, job);
    }

    QImage rasterPage(const QString& pdf, int page, int dpi)
    {
        const QString prefix = file("page");
        // Antialiasing is off for text and vectors, so each pixel is either ink or paper.
        // -singlefile names the output prefix.png, and each call writes over the previous one.
        runTool("pdftoppm", {"-r", QString::number(dpi), "-aa", "no", "-aaVector", "no", "-png", "-f",
                             QString::number(page), "-l", QString::number(page), "-singlefile", pdf, prefix});
        return QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
    }

    // The size of every page in millimetres, as pdfinfo reads it.
    std::vector<QSizeF> pageSizes(const QString& pdf)
    {
        std::vector<QSizeF> sizes;
        // Asks for pages 1 to 9999 so pdfinfo prints a size line for each page.
        const QString info = runTool("pdfinfo", {"-f", "1", "-l", "9999", pdf});
        for (const QString& line : info.split('\n')) {
            // "Page    1 size: 170.079 x 70.8661 pts"
            if (!line.startsWith("Page") || !line.contains(" size:"))
                continue;
            // The words after " size:" are width, "x", height and unit, hence words 0 and 2.
            // Points become millimetres by 25.4 / 72, so 170.079 x 70.8661 pts is 60 x 25 mm.
            const QStringList words = line.mid(line.indexOf(" size:") + 6).split(' ', Qt::SkipEmptyParts);
            if (words.size() >= 3)
                sizes.emplace_back(words[0].toDouble() * 25.4 / 72.0, words[2].toDouble() * 25.4 / 72.0);
        }
        return sizes;
    }

    // How often each label's row (its text of column A) is in the PDF.
    std::map<int, int> rowsPrinted(const QString& pdf, int rows)
    {
        const QString text = runTool("pdftotext", {pdf, "-"});
        std::map<int, int> printed;
        for (int r = 0; r < rows; ++r)
            if (const int n = int(text.count(QString::fromStdString(cellA(r))))) printed[r + 1] = n;
        return printed;
    }

    int pageCount(const QString& pdf)
    {
        const QString info = runTool("pdfinfo", {pdf});
        for (const QString& line : info.split('\n'))
            if (line.startsWith("Pages:"))
                return line.mid(6).trimmed().toInt();
        // -1 when pdfinfo printed no Pages line, as when the tool failed.
        return -1;
    }

    QTemporaryDir m_dir;
    CRecordingUi m_ui;
    // Declared after m_ui, so the scope is built over an existing recorder and removed before it.
    UiScope m_scope{m_ui};
    CVorteplanSoftLabelDoc doc;
};

} // namespace printdrivertest
