// The Qt user interface over the real (offscreen) clipboard: a cached
// format list, foreign payloads bounded or refused, the program's own
// formats, the desktop calls, and the system look.
#include "shell/mimereader.h"
#include "shell/printprogressdialog.h"
#include "shell/qtuiservices.h"

#include "platform/recordingui.h"
#include "support/bytes.h"
#include "support/widgettest.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDialog>
#include <QMainWindow>
#include <QMimeData>
#include <QPalette>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QUrl>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

void putMime(const std::vector<std::pair<QString, QByteArray>>& entries)
{
    auto* mime = new QMimeData;
    for (const auto& [type, bytes] : entries)
        mime->setData(type, bytes);
    QGuiApplication::clipboard()->setMimeData(mime);
}

// A .bmp file header claiming `width` x `height` at 24 bits, with `pixels`
// bytes of pixel data following (not necessarily enough).
QByteArray bmpHeader(int width, int height, int pixels)
{
    testsupport::Bytes h;
    h.raw("BM").i32(54 + pixels).i32(0).i32(54);
    h.i32(40).i32(width).i32(height).i16(1).i16(24).i32(0).i32(0).i32(2835).i32(2835).i32(0).i32(0);
    QByteArray b = QByteArray::fromStdString(h.s);
    b.append(QByteArray(pixels, '\x7F'));
    return b;
}

uint32_t crc32(const QByteArray& data)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (const char ch : data) {
        crc ^= uint8_t(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void be32(QByteArray& b, uint32_t v)
{
    b.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

void pngChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    be32(png, uint32_t(data.size()));
    const QByteArray chunk = QByteArray(type) + data;
    png += chunk;
    be32(png, crc32(chunk));
}

// A PNG claiming `width` x `height` with a few bytes of image data.
QByteArray pngHeaderOnly(uint32_t width, uint32_t height)
{
    QByteArray header;
    be32(header, width);
    be32(header, height);
    header.append(char(8)).append(char(2)).append(char(0)).append(char(0)).append(char(0));
    QByteArray png("\x89PNG\r\n\x1A\n", 8);
    pngChunk(png, "IHDR", header);
    pngChunk(png, "IDAT", QByteArray("\x78\x9C\x03\x00", 4));
    pngChunk(png, "IEND", {});
    return png;
}

} // namespace

TEST(QtUiServices, FormatsComeFromACacheRefreshedWhenTheClipboardChanges)
{
    CQtUiServices ui;
    putMime({{"text/plain", "x"}, {"image/x-wmf", "w"}, {"VPW4_OBJECTS_NEW", QByteArray(1, '\0')}});
    // An objects marker this process did not put there announces nothing.
    EXPECT_EQ(ui.ClipboardFormats(),
              (std::vector<ClipboardFormat>{ClipboardFormat::Text, ClipboardFormat::Metafile}));

    const int queries = ui.LiveClipboardQueries();
    for (int pass = 0; pass < 1000; ++pass)
        ui.ClipboardFormats();
    EXPECT_EQ(ui.LiveClipboardQueries(), queries);

    ui.SetClipboardObjectsMarker();
    EXPECT_EQ(ui.ClipboardFormats(), std::vector<ClipboardFormat>{ClipboardFormat::Objects});
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data("VPW4_OBJECTS_NEW"), QByteArray(1, '\0'));
}

TEST(QtUiServices, TextCrossesInTheRequestedCodePageWithCrLf)
{
    CQtUiServices ui;
    QGuiApplication::clipboard()->setText(QStringLiteral(u"\u00C4\u20AC\u0416\n2"));
    EXPECT_EQ(ui.ClipboardText(), "\xC4\x80?\r\n2");
    EXPECT_EQ(ui.ClipboardText(1251), "?\x88\xC6\r\n2");
    ASSERT_TRUE(ui.SetClipboardText("\xE4\r\nb"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral(u"\u00E4\r\nb"));
}

TEST(QtUiServices, ForeignPayloadsAreBoundedOrRefused)
{
    CRecordingUi recording;
    UiScope scope(recording);
    CQtUiServices ui;

    // A text is taken whole up to the limit and refused whole beyond it,
    // with a message: a part of it would paste part of a row or of a cell.
    // Line feeds count as the CR LF they become.
    struct TextCase {
        QByteArray text;
        bool taken;
    };
    const std::vector<TextCase> texts = {
        {QByteArray(1000, 'a'), true},
        {QByteArray(1001, 'a'), false},
        {QByteArray(499, 'a') + "\n" + QByteArray(499, 'b'), true},
        {QByteArray(499, 'a') + "\n" + QByteArray(500, 'b'), false},
    };
    ui.SetMaxClipboardText(1000);
    for (const TextCase& c : texts) {
        SCOPED_TRACE(c.text.size());
        recording.messages.clear();
        putMime({{"text/plain", c.text}});
        const std::optional<std::string> taken = ui.ClipboardText();
        EXPECT_EQ(bool(taken), c.taken);
        if (taken) {
            EXPECT_EQ(taken->size(), 1000u);
            EXPECT_TRUE(recording.messages.empty());
        } else {
            ASSERT_EQ(recording.messages.size(), 1u);
            EXPECT_EQ(recording.messages[0].text, TextTooLongMessage(1000));
        }
    }
    recording.messages.clear();

    // 20000 x 20000 pictures are refused from their header, each with a
    // message.
    putMime({{"image/png", pngHeaderOnly(20000, 20000)}});
    EXPECT_EQ(ui.ClipboardFormats(), std::vector<ClipboardFormat>{ClipboardFormat::Image});
    EXPECT_FALSE(ui.ClipboardImage());
    putMime({{"image/bmp", bmpHeader(20000, 20000, 64)}});
    EXPECT_FALSE(ui.ClipboardImage());
    // So is a BMP file of 16777210 x 3 pixels in 18 bytes of runs, far more
    // than those bytes are worth.
    testsupport::Bytes runs;
    runs.i32(14 + 40 + 8 + 18).i32(0).i32(14 + 40 + 8);
    runs.i32(40).i32(16777210).i32(3).i16(1).i16(8).i32(1).i32(18).i32(2835).i32(2835).i32(2).i32(0);
    runs.i32(0xFF0000).i32(0x0000FF);
    runs.raw(std::string("\xff\1\0\0\xff\1\0\0\0\2\x10\0\xff\1\0\0\0\1", 18));
    putMime({{"image/bmp", "BM" + QByteArray::fromStdString(runs.s)}});
    EXPECT_FALSE(ui.ClipboardImage());
    ASSERT_EQ(recording.messages.size(), 3u);
    EXPECT_EQ(recording.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(recording.messages[1].text, recording.messages[0].text);
    EXPECT_EQ(recording.messages[2].text, recording.messages[0].text);

    // A small picture is decoded to 24 bits.
    QImage small(3, 2, QImage::Format_RGB32);
    small.fill(qRgb(10, 20, 30));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "PNG");
    putMime({{"application/octet-stream", "zz"}, {"image/png", png}});
    const std::optional<QImage> image = ui.ClipboardImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->format(), QImage::Format_RGB888);
    EXPECT_EQ(image->pixel(2, 1), qRgb(10, 20, 30));

    // WMF bytes come as they are.
    putMime({{"image/wmf", QByteArray("\xD7\xCD\xC6\x9A junk", 9)}});
    EXPECT_EQ(ui.ClipboardFormats(), std::vector<ClipboardFormat>{ClipboardFormat::Metafile});
    EXPECT_EQ(ui.ClipboardMetafile(), std::string("\xD7\xCD\xC6\x9A junk", 9));

    // Garbage under every type: nothing crashes, nothing is decoded.
    const QByteArray garbage("\xFF\xFE\x00\xC3\x28\x89PNG\x1A", 11);
    putMime({{"text/plain", garbage}, {"image/png", garbage}, {"image/bmp", garbage}, {"image/jpeg", garbage},
             {"image/x-wmf", garbage}, {"VPW4_OBJECTS_NEW", garbage}, {"text/uri-list", garbage}});
    EXPECT_TRUE(ui.ClipboardText());
    EXPECT_FALSE(ui.ClipboardImage());
    EXPECT_EQ(ui.ClipboardMetafile()->size(), size_t(garbage.size()));
    EXPECT_TRUE(CMimeReader::LocalFiles(QGuiApplication::clipboard()->mimeData()).isEmpty());
    EXPECT_EQ(recording.messages.size(), 3u); // no more than the three above
}

TEST(QtUiServices, OwnPicturesAndDroppedFiles)
{
    CQtUiServices ui;
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(ui.SetClipboardImage(image, {}));
    EXPECT_EQ(ui.ClipboardFormats(), std::vector<ClipboardFormat>{ClipboardFormat::Image});
    ASSERT_TRUE(ui.ClipboardImage());
    EXPECT_EQ(ui.ClipboardImage()->pixel(0, 0), qRgb(0, 0, 255));

    QMimeData drop;
    drop.setUrls({QUrl::fromLocalFile("/data/a b.proj"), QUrl("https://example.com/x.proj")});
    EXPECT_EQ(CMimeReader::LocalFiles(&drop), QStringList{"/data/a b.proj"});
}

TEST(QtUiServices, DesktopCallsAndSystemLook)
{
    EXPECT_EQ(CQtUiServices::MailCommand("/data/job 1.proj"),
              (QStringList{"xdg-email", "--attach", "/data/job 1.proj"}));

    CQtUiServices ui;
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Highlight, QColor(1, 2, 3));
    palette.setColor(QPalette::ToolTipBase, QColor(4, 5, 6));
    const QPalette saved = QApplication::palette();
    QApplication::setPalette(palette);
    EXPECT_EQ(ui.SystemColor(SystemColour::Highlight), RGB(1, 2, 3));
    EXPECT_EQ(ui.SystemColor(SystemColour::InfoBackground), RGB(4, 5, 6));
    QApplication::setPalette(saved);

    EXPECT_EQ(ui.SystemMetric(SystemMetricId::WheelScrollLines), QApplication::wheelScrollLines());
    EXPECT_EQ(ui.SystemMetric(SystemMetricId::DoubleClickTime), QApplication::doubleClickInterval());
    EXPECT_EQ(ui.SystemMetric(SystemMetricId::ScrollBarExtent),
              QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    EXPECT_EQ(ui.SystemMetric(SystemMetricId::LogPixelsX), 96);
    EXPECT_EQ(ui.MessageFont(), QApplication::font());

    {
        UiScope scope(ui);
        CWaitCursor wait;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Whatever window is active when a long step begins (the main window, none
// as for a step a timer starts, a dialog that has just closed), its window
// opens over the main window, drawn when it opens; a print run's window too.
// Before the main window shows, it opens in the middle of the screen.
TEST(QtUiServices, ProgressWindowOpensOverTheMainWindow)
{
    QMainWindow main;
    main.setGeometry(410, 260, 800, 560);
    ASSERT_TRUE(widgettest::ShowAndWait(&main));
    enum class Before { MainActive, NoneActive, DialogClosed };
    for (const Before before : {Before::MainActive, Before::NoneActive, Before::DialogClosed}) {
        SCOPED_TRACE(int(before));
        QDialog dialog(&main);
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &main; }));
        if (before == Before::NoneActive)
            QApplication::setActiveWindow(nullptr);
        if (before == Before::DialogClosed) {
            dialog.setGeometry(0, 0, 200, 100);
            ASSERT_TRUE(widgettest::ShowAndWait(&dialog));
            dialog.activateWindow();
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }));
            dialog.hide();
        }
        CQtUiServices ui;
        ui.BeginProgress("Copying the cells...", true);
        QProgressDialog* shown = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible())
                shown = d;
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->windowHandle() && shown->windowHandle()->isExposed());
        EXPECT_TRUE(main.frameGeometry().contains(shown->frameGeometry()));
        ui.EndProgress();

        CPrintProgressDialog print;
        print.ShowOver();
        EXPECT_TRUE(print.windowHandle() && print.windowHandle()->isExposed());
        EXPECT_TRUE(main.frameGeometry().contains(print.frameGeometry()));
    }

    // Before the main window shows (a project opened from the command
    // line), in the middle of the screen.
    main.hide();
    CQtUiServices ui;
    ui.BeginProgress("Opening Cables.proj...", false);
    QProgressDialog* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible())
            shown = d;
    ASSERT_NE(shown, nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE((shown->frameGeometry().center() - screen.center()).manhattanLength(), 4);
    ui.EndProgress();
}

// While a long step keeps the thread, the main window is not drawn again
// when its window takes its events; it is drawn once the step ends. A
// window the step opens is drawn.
TEST(QtUiServices, MainWindowIsDrawnAgainWhenTheStepEnds)
{
    struct CountingWindow : QMainWindow {
        int paints = 0;
        void paintEvent(QPaintEvent* event) override
        {
            ++paints;
            QMainWindow::paintEvent(event);
        }
    } main;
    main.setGeometry(410, 260, 800, 560);
    ASSERT_TRUE(widgettest::ShowAndWait(&main));
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.paints > 0; }));
    CQtUiServices ui;
    ui.BeginProgress("Filling the column...", true);
    const int before = main.paints;
    main.update();
    EXPECT_TRUE(ui.StepProgress(1, 4)); // the first step takes the window's events
    QCoreApplication::processEvents();
    EXPECT_EQ(main.paints, before);
    // A window the step opens is drawn all the same.
    struct CountingDialog : QDialog {
        int paints = 0;
        void paintEvent(QPaintEvent*) override { ++paints; }
    } message;
    ASSERT_TRUE(widgettest::ShowAndWait(&message));
    EXPECT_TRUE(QTest::qWaitFor([&] { return message.paints > 0; })); // drawn as it is shown
    EXPECT_TRUE(widgettest::WaitForPaint(&message));
    message.hide();
    EXPECT_EQ(main.paints, before);
    ui.EndProgress();
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.paints > before; }));
}

// A long step's window: over the active main window and drawn when it
// opens, inner steps' texts in the one window, Cancel answered by the next
// step, closed with the outermost step.
TEST(QtUiServices, ProgressWindowOverTheMainWindowWithCancel)
{
    QWidget main;
    main.setGeometry(310, 220, 900, 640);
    ASSERT_TRUE(widgettest::ShowAndWait(&main));
    main.activateWindow();
    QTRY_VERIFY(QApplication::activeWindow() == &main);
    CQtUiServices ui;
    const auto dialogs = [] {
        std::vector<QProgressDialog*> open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible())
                open.push_back(d);
        return open;
    };
    ui.BeginProgress("Sorting the table...", true);
    ASSERT_EQ(dialogs().size(), 1u);
    QProgressDialog* shown = dialogs().front();
    EXPECT_TRUE(shown->windowHandle() && shown->windowHandle()->isExposed());
    EXPECT_TRUE(main.frameGeometry().contains(shown->frameGeometry()));
    EXPECT_EQ(shown->labelText(), "Sorting the table...");
    ui.BeginProgress("Importing the table...", false);
    EXPECT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(shown->labelText(), "Importing the table...");
    ui.EndProgress();
    EXPECT_EQ(shown->labelText(), "Sorting the table...");

    EXPECT_TRUE(ui.StepProgress(int64_t(3) << 40, int64_t(4) << 40));
    EXPECT_EQ(shown->value(), 750) << "totals beyond int are scaled";
    QPushButton* cancel = shown->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    EXPECT_FALSE(ui.StepProgress(int64_t(7) << 38, int64_t(4) << 40));
    EXPECT_FALSE(ui.StepProgress(int64_t(8) << 38, int64_t(4) << 40)) << "stays cancelled";
    ui.EndProgress();
    EXPECT_TRUE(dialogs().empty());
    EXPECT_TRUE(ui.StepProgress(1, 2)) << "no window: nothing to cancel";

    // A step that cannot be cancelled keeps its window through Escape and
    // a close; a step that can is cancelled by Escape.
    for (const bool cancellable : {false, true}) {
        SCOPED_TRACE(cancellable);
        ui.BeginProgress("Opening Cables.proj...", cancellable);
        ASSERT_EQ(dialogs().size(), 1u);
        QProgressDialog* plain = dialogs().front();
        QTest::keyClick(plain, Qt::Key_Escape);
        plain->close();
        EXPECT_EQ(plain->isVisible(), !cancellable);
        EXPECT_EQ(ui.StepProgress(1, 2), !cancellable);
        ui.EndProgress();
    }
}
