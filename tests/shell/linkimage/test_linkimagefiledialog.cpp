// The link-image dialog over a real table view: the browser's folder scan,
// selection and drag onto the slots, desktop drops, Delete and the limits
// of a table cell.
#include "shell/linkimage/imagebrowser.h"
#include "shell/linkimage/imagewindow.h"
#include "shell/linkimage/linkimagefiledialog.h"
#include "platform/codepage.h"
#include "platform/dib.h"
#include "support/bytes.h"
#include "support/tableview_fixture.h"

#include "support/widgettest.h"

#include <QComboBox>
#include <QDateTime>
#include <QDropEvent>
#include <QFileInfo>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QToolTip>
#include <QUrl>

#include <unistd.h>

namespace {

class LinkImageTest : public tableviewtest::TableViewTest {
protected:
    void SetUp() override
    {
        TableViewTest::SetUp();
        // Puts content into the table before each test; every test then links images into rows
        // starting at table row 4.
        fillColumn(12, "r", 2);
        // Every test writes its pictures under pics, and open() points the dialog there, so the
        // folder has to exist first.
        QDir(path("pics")).mkpath(QStringLiteral("."));
    }
    void TearDown() override
    {
        // The dialog was built over *view, so it is destroyed before the base fixture tears the
        // table down.
        dialog.reset();
        TableViewTest::TearDown();
    }
    // Marks the first imageColumns columns as image columns, focuses the cell the tests fill from
    // and opens the dialog on pics. How many slots are visible follows from the count given here.
    void open(int imageColumns)
    {
        for (int c = 0; c < imageColumns; ++c)
            doc.ToggleImageColumn(c);
        // View row 5 is table row 4. The tests read the links back with image(4), while
        // CurrentRow() and the row box report 5.
        focus(5, 3); // table row 4
        dialog = std::make_unique<CLinkImageFileDialog>(*view);
        dialog->SetFolder(path("pics"));
        dialog->show();
        // Waiting for the window to be exposed gives the slots and the browser real geometry
        // before any drag, grab or drop uses it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }
    // Writes a 64 by 64 PNG of one colour under pics and returns its full path, the form the cells
    // are expected to store.
    QString picture(const QString& name, QColor colour = Qt::green)
    {
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(colour);
        const QString file = path("pics/" + name);
        EXPECT_TRUE(image.save(file, "PNG"));
        return file;
    }
    // Sends the files as local-file URLs to the middle of target, first as a drag-enter and then
    // as a drop, the way the desktop delivers them.
    void dropFiles(QWidget* target, const QStringList& files)
    {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& f : files)
            urls.append(QUrl::fromLocalFile(f));
        mime.setUrls(urls);
        const QPointF at(target->width() / 2, target->height() / 2);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // A real drag never reaches the drop unless the enter is accepted, so the helper stops
        // here and sends no drop.
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }
    // Reads the link stored in a table cell; column 0 is the first image column.
    std::string image(int row, int column = 0) { return cell(row, column); }

    std::unique_ptr<CLinkImageFileDialog> dialog;
};

} // namespace

TEST_F(LinkImageTest, ScanKeepsTheFirst1024PicturesOfKnownKinds)
{
    // One empty file under every name (links need no new inode each).
    const QString first = path(QStringLiteral("pics/p0000.png"));
    {
        QFile f(first);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Makes 1500 names, more than the browser keeps, all hard links to the one empty file. The
    // scan counts names and does not need readable pictures.
    for (int i = 1; i < 1500; ++i)
        ASSERT_EQ(::link(QFile::encodeName(first).constData(),
                         QFile::encodeName(path(QStringLiteral("pics/p%1.png").arg(i, 4, 10, QLatin1Char('0'))))
                             .constData()),
                  0);
    open(1);
    // The list stops at kMaxNames however many files the folder holds.
    EXPECT_EQ(dialog->Browser()->Names().size(), CImageBrowser::kMaxNames);

    QDir(path("few")).mkpath(QStringLiteral("."));
    // Empty files with six extensions in mixed case. The result shows that the kind is chosen by
    // extension without regard to case, that gif, tiff and txt are left out, and that the files'
    // empty contents do not matter.
    for (const char* name : {"a.gif", "b.tiff", "c.JPEG", "d.Wmf", "e.txt", "f.bmp"}) {
        QFile f(path(QStringLiteral("few/") + QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    dialog->SetFolder(path("few"));
    QStringList names = dialog->Browser()->Names();
    // Sorted so that the check depends only on which names were kept, not on the order of the
    // scan.
    names.sort();
    EXPECT_EQ(names, (QStringList{"c.JPEG", "d.Wmf", "f.bmp"}));
    // The folder just opened is the first entry of the combo, in native separators.
    EXPECT_EQ(dialog->FolderCombo()->itemText(0), QDir::toNativeSeparators(path("few")));

    // A window narrower than one cell still lays out and paints.
    CImageBrowser narrow;
    narrow.resize(50, 200);
    ASSERT_TRUE(widgettest::ShowAndWait(&narrow));
    narrow.ScanFolder(path("few"));
    // One column is the floor even when the width holds no whole cell.
    EXPECT_EQ(narrow.Columns(), 1);
    EXPECT_FALSE(narrow.grab().isNull());
    // Scanning a folder that does not exist leaves nothing to scroll.
    narrow.ScanFolder(path("nothing here"));
    EXPECT_EQ(narrow.verticalScrollBar()->maximum(), 0);

    // A picture 40 pixels wide and 150000 high (18 MB of 24-bit rows, in a
    // few bytes of runs) is shown a pixel wide: it is decoded at about that
    // size, small enough to be remembered, so that another browser over the
    // folder does not decode it again.
    QDir(path("thin")).mkpath(QStringLiteral("."));
    {
        testsupport::Bytes bmp;
        // The file header gives a total size of 14 + 40 + 8 + 4 bytes (file header, info header,
        // two palette entries, four bytes of runs). The pixel data starts right after the palette,
        // at 62.
        bmp.raw("BM").i32(14 + 40 + 8 + 4).i32(0).i32(14 + 40 + 8);
        bmp.i32(40).i32(40).i32(150000).i16(1).i16(8).i32(1).i32(4).i32(2835).i32(2835).i32(2).i32(0);
        bmp.i32(0xFF0000).i32(0x0000FF).raw(std::string("\x28\1\0\1", 4));
        QFile f(path("thin/thin.bmp"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bmp.s.data(), qint64(bmp.s.size()));
    }
    // Clears the remembered pictures and reads the decode count first, so the difference counts
    // only the two browsers below.
    dib::ForgetPictureFiles();
    const uint64_t before = dib::CountPictureFileWork().decoded;
    // Two browsers, each destroyed at the end of its pass; the second has to find the picture the
    // first one decoded.
    for (int browser = 0; browser < 2; ++browser) {
        CImageBrowser thin;
        thin.resize(200, 200);
        ASSERT_TRUE(widgettest::ShowAndWait(&thin));
        thin.ScanFolder(path("thin"));
        // repaint() paints at once, so the thumbnail is decoded inside this pass and not later.
        thin.viewport()->repaint();
    }
    // Exactly one decode for both passes.
    EXPECT_EQ(dib::CountPictureFileWork().decoded - before, 1u);
}

TEST_F(LinkImageTest, SlotsFollowTheImageColumns)
{
    // Two image columns show the first two slots and hide the others; the row box shows view row
    // 5.
    open(2);
    EXPECT_TRUE(dialog->Slot(0)->isVisibleTo(dialog.get()));
    EXPECT_TRUE(dialog->Slot(1)->isVisibleTo(dialog.get()));
    EXPECT_FALSE(dialog->Slot(2)->isVisibleTo(dialog.get()));
    EXPECT_FALSE(dialog->Slot(3)->isVisibleTo(dialog.get()));
    EXPECT_EQ(dialog->RowEdit()->text(), QStringLiteral("5"));
}

TEST_F(LinkImageTest, DesktopDropFillsRowsDownwards)
{
    open(2);
    const QStringList files{picture("x.png"), picture("y.png"), picture("z.png")};
    // Three files dropped on the first slot fill its column in rows 4, 5 and 6 and leave row 7
    // empty.
    dropFiles(dialog->Slot(0), files);
    EXPECT_EQ(image(4), files[0].toStdString());
    EXPECT_EQ(image(5), files[1].toStdString());
    EXPECT_EQ(image(6), files[2].toStdString());
    EXPECT_EQ(image(7), "");
    // A second image column is still empty in row 4, so the dialog stays on the row.
    EXPECT_EQ(view->CurrentRow(), 5); // column B of the row is still empty
}

TEST_F(LinkImageTest, BrowserSelectionDraggedOntoASlotKeepsClickOrder)
{
    picture("a.png");
    picture("b.png");
    picture("c.png");
    open(1);
    CImageBrowser* browser = dialog->Browser();
    // Gives the middle of a file's thumbnail box in viewport coordinates: the cell's top-left plus
    // half of kThumb each way.
    auto centre = [&](const char* name) {
        const int index = int(browser->Names().indexOf(QLatin1String(name)));
        EXPECT_GE(index, 0);
        const QRect cell = browser->CellRect(index);
        return cell.topLeft() + QPoint(CImageBrowser::kThumb / 2, CImageBrowser::kThumb / 2);
    };
    // Clicked in the order c, a, b; the selection keeps that order, so path 0 is c.png.
    for (const char* name : {"c.png", "a.png", "b.png"})
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, centre(name));
    ASSERT_EQ(browser->GetSelectedCount(), 3);
    EXPECT_TRUE(browser->GetSelectedPath(0).endsWith(QStringLiteral("/c.png")));

    CImageWindow* slot = dialog->Slot(0);
    // Maps the slot's centre through global coordinates into the browser viewport, the frame
    // DragSteps moves in.
    const QPoint onSlot = browser->viewport()->mapFromGlobal(slot->mapToGlobal(slot->rect().center()));
    // The drag starts on a.png, which is already selected, and passes a point 20 pixels away
    // before reaching the slot. The whole selection is dropped in click order: c into row 4, a
    // into 5 and b into 6.
    widgettest::DragSteps(browser->viewport(), {centre("a.png"), centre("a.png") + QPoint(20, 20), onSlot});
    EXPECT_EQ(image(4), path("pics/c.png").toStdString());
    EXPECT_EQ(image(5), path("pics/a.png").toStdString());
    EXPECT_EQ(image(6), path("pics/b.png").toStdString());
    // The row's only image column is filled: Next follows.
    QApplication::processEvents();
    EXPECT_EQ(view->CurrentRow(), 6);
    EXPECT_EQ(dialog->RowEdit()->text(), QStringLiteral("6"));
}

TEST_F(LinkImageTest, FocusFrameDeleteAndOverlongPaths)
{
    open(1);
    // A white picture, so the frame's colour stands out against it in the grab.
    const QString file = picture("solid.png", Qt::white);
    dropFiles(dialog->Slot(0), {file});
    QApplication::processEvents(); // Next was posted
    // The drop filled the only image column, so Next moved on; going back shows row 4's picture in
    // the slot.
    dialog->GoToPrevious();
    CImageWindow* slot = dialog->Slot(0);
    // The window has to be active for setFocus to give the slot focus and make it draw its frame.
    QApplication::setActiveWindow(dialog.get());
    slot->setFocus();
    const QImage shot = slot->grab().toImage();
    EXPECT_TRUE(slot->ShowsPicture());
    // Along the middle of the left edge, the first kFocusFrame pixels are the frame's (0, 0, 128).
    // One pixel further in is the picture's white.
    for (int d = 0; d < CImageWindow::kFocusFrame; ++d)
        EXPECT_EQ(shot.pixelColor(d, slot->height() / 2), QColor(0, 0, 128)) << d;
    EXPECT_EQ(shot.pixelColor(CImageWindow::kFocusFrame + 1, slot->height() / 2), QColor(Qt::white));

    // Delete on the focused slot clears the link of row 4.
    QTest::keyClick(slot, Qt::Key_Delete);
    EXPECT_EQ(image(4), "");

    // A name of 280 letters under the temporary folder, more than 300 bytes in UTF-8; the file is
    // never written.
    const QString deep = path(QString(280, QLatin1Char('d')) + ".png");
    ASSERT_GT(deep.toUtf8().size(), 300);
    // Dropped together with a good file, the long name refuses the whole drop. Neither row 4 nor
    // row 5 changes, and the one message names the long file.
    dropFiles(slot, {file, deep});
    EXPECT_EQ(image(4), "");
    EXPECT_EQ(image(5), "");
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_NE(m_ui.messages[0].text.find(std::string(280, 'd')), std::string::npos);
}

// Files dropped on a slot or dragged from the browser, by their names and
// contents: a name the cells can keep links a picture the labels show;
// anything else is refused with the reason, and no cell changes.
TEST_F(LinkImageTest, LinkedFilesAreShownOrRefusedWithTheReason)
{
    // One image column, so each linked case fills row 4 and Next moves on, which GoToPrevious
    // undoes.
    open(1);
    const QString westernFolder = path(QString::fromUtf8("pics/M\xc3\xbcller"));
    ASSERT_TRUE(QDir().mkpath(westernFolder));
    // Only the 14 + 40 header bytes and no pixel rows. 9000 times 8000 is 72,000,000 pixels, above
    // the limit the message states, so the file is refused by its header alone.
    testsupport::Bytes huge; // the header of a BMP of 9000 x 8000 pixels
    huge.raw("BM").i32(14 + 40).i32(0).i32(14 + 40);
    huge.i32(40).i32(9000).i32(8000).i16(1).i16(24).i32(0).i32(0).i32(2835).i32(2835).i32(0).i32(0);
    enum Content { Picture, Empty, Text, Huge };
    // Each case gives the file's path, what is written into it, and whether it arrives through the
    // browser's selection and LinkFiles or as a desktop drop. It also gives the start of the
    // expected message.
    const struct Case {
        QString file;
        Content content;
        bool browser; // dragged from the browser rather than dropped
        const char* says; // nullptr: linked
    } cases[] = {
        {westernFolder + QString::fromUtf8("/caf\xc3\xa9.png"), Picture, false, nullptr},
        {path(QString::fromUtf8("pics/\xc5\xbb\xc3\xb3\xc5\x82w.png")), Picture, false, "holds letters"},
        {path(QString::fromUtf8("pics/\xce\xa9\xce\xbc\xce\xad\xce\xb3\xce\xb1.png")), Picture, true,
         "holds letters"},
        {path(QString::fromUtf8("pics/\xd0\x81\xd0\xbb\xd0\xba\xd0\xb0.png")), Picture, false, "holds letters"},
        {path("pics/empty.png"), Empty, true, "The file is empty"},
        {path("pics/text.png"), Text, false, "not a JPEG, BMP or PNG picture"},
        {path("pics/huge.bmp"), Huge, true, "at most 67,108,864 pixels (202 MB)"},
    };
    // Each case writes its file, clears the messages and remembers row 4, so a refused case can be
    // checked for leaving the cell as it was.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        QFile f(c.file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Empty content writes nothing: the file is created and closed at zero bytes.
        if (c.content == Picture) {
            QImage image(64, 64, QImage::Format_RGB32);
            image.fill(Qt::green);
            ASSERT_TRUE(image.save(&f, "PNG"));
        } else if (c.content == Text) {
            f.write("not a picture\n");
        } else if (c.content == Huge) {
            f.write(huge.s.data(), qint64(huge.s.size()));
        }
        f.close();
        m_ui.messages.clear();
        const std::string before = image(4);
        if (c.browser) {
            // Opening the file's folder rescans it, so the new file is among the names and can be
            // selected by its index.
            dialog->SetFolder(QFileInfo(c.file).path());
            CImageBrowser* browser = dialog->Browser();
            browser->ToggleSelection(int(browser->Names().indexOf(QFileInfo(c.file).fileName())));
            ASSERT_EQ(browser->GetSelectedCount(), 1);
            // LinkFiles returns true only when the link is made, so its result has to agree with
            // whether a message is expected.
            EXPECT_EQ(dialog->LinkFiles(0, {browser->GetSelectedPath(0)}, true), c.says == nullptr);
        } else {
            // A drop reports only through the message and the cell.
            dropFiles(dialog->Slot(0), {c.file});
        }
        if (c.says) {
            ASSERT_EQ(m_ui.messages.size(), 1u);
            EXPECT_NE(m_ui.messages[0].text.find(c.says), std::string::npos) << m_ui.messages[0].text;
            EXPECT_EQ(image(4), before);
        } else {
            EXPECT_TRUE(m_ui.messages.empty());
            // The cell holds the name as labels read it, and the slot finds
            // the picture by it.
            EXPECT_EQ(image(4), codepage::FromUnicode(c.file));
            QApplication::processEvents(); // Next was posted
            // Going back returns the slot to row 4; the repaint makes it load the file by the
            // stored name before ShowsPicture is asked.
            dialog->GoToPrevious();
            dialog->Slot(0)->repaint();
            EXPECT_TRUE(dialog->Slot(0)->ShowsPicture());
        }
    }
}

// Enter in the folder box opens the folder typed (the dialog stays); every
// thumbnail's tooltip names its file, and one that shows no picture says
// why in its box and in its tooltip.
TEST_F(LinkImageTest, EnterOpensTheFolderAndThumbnailsSayWhatTheyAre)
{
    open(1);
    QDir(path("other")).mkpath(QStringLiteral("."));
    {
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(Qt::yellow); // light: no dark pixels
        ASSERT_TRUE(image.save(path("other/good.png"), "PNG"));
        // An empty file and a text file with picture extensions are still listed, as the count of
        // 3 below shows. They are the boxes that show no picture.
        QFile empty(path("other/empty.png"));
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
        QFile text(path("other/text.jpg"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("hello\n");
    }
    // A folder is opened by typing into the combo's line edit and pressing Return; the window must
    // be active for the key to reach the edit.
    QLineEdit* edit = dialog->FolderCombo()->lineEdit();
    edit->setText(QDir::toNativeSeparators(path("other")));
    QApplication::setActiveWindow(dialog.get());
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    // Return is taken by the folder box and neither closes nor accepts the dialog.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->Browser()->Folder(), path("other"));
    ASSERT_EQ(dialog->Browser()->Names().size(), 3);

    // A folder that is not there is said; the folder shown stays.
    edit->setText(path("nowhere"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->Browser()->Folder(), path("other"));
    ASSERT_EQ(m_ui.messages.size(), 1u) << m_ui.messages[0].text;
    EXPECT_NE(m_ui.messages[0].text.find("does not exist"), std::string::npos);

    CImageBrowser* browser = dialog->Browser();
    const QStringList names = browser->Names();
    // One grab of the viewport serves every box checked below.
    const QImage shot = browser->viewport()->grab().toImage();
    for (const char* name : {"good.png", "empty.png", "text.jpg"}) {
        SCOPED_TRACE(name);
        const int index = int(names.indexOf(QLatin1String(name)));
        ASSERT_GE(index, 0);
        const QRect box(browser->CellRect(index).topLeft(), QSize(CImageBrowser::kThumb, CImageBrowser::kThumb));
        // A tooltip event at the centre of the box, with the matching global position, as when the
        // mouse rests there.
        QHelpEvent help(QEvent::ToolTip, box.center(), browser->viewport()->mapToGlobal(box.center()));
        QApplication::sendEvent(browser->viewport(), &help);
        // The tooltip appears asynchronously, so the test waits for it before reading its text.
        ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }));
        const QString tip = QToolTip::text();
        EXPECT_TRUE(tip.startsWith(QLatin1String(name))) << tip.toStdString();
        // The box of a file that shows no picture holds its reason in text.
        int dark = 0;
        // Counts pixels darker than grey 128 inside the box, 4 pixels in from each side. Yellow
        // has grey (255·11 + 255·16 + 0·5) / 32 = 215, so a good thumbnail counts none and only
        // drawn text makes dark pixels.
        for (int y = box.top() + 4; y < box.bottom() - 4; ++y)
            for (int x = box.left() + 4; x < box.right() - 4; ++x)
                dark += qGray(shot.pixel(x, y)) < 128;
        if (std::string(name) == "good.png") {
            EXPECT_EQ(tip, QLatin1String(name));
            EXPECT_EQ(dark, 0);
        } else {
            // The reasons use the same words as the link step's refusals of such files.
            EXPECT_TRUE(tip.contains(std::string(name) == "empty.png" ? QLatin1String("The file is empty")
                                                                      : QLatin1String("not a JPEG, BMP or PNG")))
                << tip.toStdString();
            EXPECT_GT(dark, 10);
        }
    }
}

// A linked file corrected on disk shows as it is now in its slot.
TEST_F(LinkImageTest, ASlotShowsTheFileAsItIsNow)
{
    open(1);
    const QString file = picture("logo.png", Qt::red);
    dropFiles(dialog->Slot(0), {file});
    QApplication::processEvents(); // Next was posted
    // Back to row 4 after the posted Next, so the slot shows the red file.
    dialog->GoToPrevious();
    CImageWindow* slot = dialog->Slot(0);
    const QPoint middle(slot->width() / 2, slot->height() / 2);
    EXPECT_EQ(slot->grab().toImage().pixelColor(middle), QColor(Qt::red));
    QImage blue(80, 80, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    // Rewrites the same path with a blue picture of another size.
    ASSERT_TRUE(blue.save(file, "PNG"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Sets the modification time to a fixed value, so the file's time differs from the one it
        // had when the red picture was read.
        ASSERT_TRUE(f.setFileTime(QDateTime::fromSecsSinceEpoch(1'700'000'000), QFileDevice::FileModificationTime));
    }
    // grab() paints the slot again with no dialog call in between, and it shows the file as it is
    // on disk now.
    EXPECT_EQ(slot->grab().toImage().pixelColor(middle), QColor(Qt::blue));
}
