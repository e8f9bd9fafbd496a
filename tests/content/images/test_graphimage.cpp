// The image object: records of keys 161, 169 and 189, file and table modes,
// placeholders, column choice, rotation, clipboard and editing.
#include "content/images/graphimage.h"
#include "content/objects/objectfactory.h"
#include "content/tables/datatable.h"
#include "content/tables/datatablefilter.h"
#include "platform/codepage.h"
#include "platform/dib.h"
#include "platform/recordingui.h"
#include "support/bytes.h"
#include "support/wmf_builder.h"
#include "support/test_support.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every pixel gets the one colour, so tests can count pixels of that colour or hand the image to a
// holder, a file or the clipboard.
QImage solid(int w, int h, QRgb c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// Returns the exact bytes Save writes, so tests can compare two byte strings to show a round trip
// or an object left unchanged.
std::string saveObject(const CGraphObject& o)
{
    RecordWriter w;
    o.Save(w);
    return w.take();
}

// Checks both that Load's return matches whether the expected status is Ok and that the reader
// ends in that status; the object comes back even after a failed load, so a test can look at what
// was left, such as a missing holder.
template <class T>
std::unique_ptr<T> loadObject(const std::string& bytes, ReadStatus expected = ReadStatus::Ok)
{
    auto o = std::make_unique<T>();
    RecordReader r(bytes);
    EXPECT_EQ(o->Load(r), expected == ReadStatus::Ok);
    EXPECT_EQ(r.status(), expected);
    return o;
}

// Zoom is fixed at 100 and every other DrawArgs field keeps its default; a test sets frame or
// other fields afterwards itself.
DrawArgs argsFor(CDC& dc, int label, int flags, const CDataTableBase* table, bool placeholder = false)
{
    DrawArgs a;
    a.dc = &dc;
    a.zoom = 100;
    a.labelNumber = label;
    a.flags = flags;
    a.table = table;
    a.placeholder = placeholder;
    return a;
}

// A square object whose device box is 0..99 (inclusive) at 96 dpi.
template <class T>
void squareBox(T& o)
{
    // 26193 um at 96 dpi is 26193 × 96 / 25400 ≈ 99.0 pixels, so the far edge lands on pixel 99
    // and a filled box covers 100 × 100 pixels, the count TableModeDrawsEachRowsFile expects.
    o.SetX(0);
    o.SetY(0);
    o.SetWidth(26193);
    o.SetHeight(26193);
}

} // namespace

TEST(GraphImage, NewObjectsAndKeys)
{
    CGraphImageExtExt o;
    EXPECT_EQ(o.GetPenWidth(), 0);
    EXPECT_EQ(o.GetWidth(), 0);
    EXPECT_FALSE(o.GetHolder());
    EXPECT_TRUE(o.GetFileName().empty());
    EXPECT_TRUE(o.IsImage());
    EXPECT_TRUE(o.HasEditContent());
    EXPECT_TRUE(o.HasImageOptions());
    EXPECT_TRUE(o.HasImageTableSource());
    EXPECT_TRUE(o.GetCentered());
    EXPECT_FALSE(o.GetStretch());
    // Each class has its own record key: 189 for this class, 169 and 161 for the two below; the
    // factory builds 169 and 189 but returns nothing for 161.
    EXPECT_EQ(o.GetTypeKey(), 189);
    EXPECT_EQ(CGraphImageExt().GetTypeKey(), 169);
    EXPECT_EQ(CGraphImage().GetTypeKey(), 161);
    EXPECT_FALSE(CGraphImage().HasImageOptions());
    EXPECT_EQ(CreateGraphObjectForKey(169)->GetTypeKey(), 169);
    EXPECT_EQ(CreateGraphObjectForKey(189)->GetTypeKey(), 189);
    EXPECT_FALSE(CreateGraphObjectForKey(161));
    EXPECT_FALSE(o.CopyToClipboard());
    EXPECT_FALSE(o.ResetToNaturalSize());
    // The aspect percent is height × 100 / width, so 100 × 100 / 200 gives 50.
    o.SetWidth(200);
    o.SetHeight(100);
    EXPECT_EQ(o.GetAspectPercent(), 50); // without a holder: as any box
}

TEST(GraphImage, RecordsRoundTripWithTheirLayout)
{
    CGraphImageExtExt o;
    o.SetX(1000);
    o.SetY(-2000);
    o.SetWidth(30000);
    o.SetHeight(15000);
    ASSERT_TRUE(o.SetImageFile("C:\\Bilder\\logo.png"));
    static_cast<CImageBitmapNew*>(o.GetHolder())->SetPacked(dib::ImageToPacked24(solid(2, 1, 0)));
    o.SetStretch(true);
    o.SetCentered(false);
    o.SetSourceWindow(ImageSourceWindow{10, 20, 90, 80});
    o.SetColumnNumber(3);
    o.SetSelected(true);
    const std::string bytes = saveObject(o);
    const size_t holderSize = 2 + 10 + static_cast<CImageBitmapNew*>(o.GetHolder())->Packed().size();
    // The record is a 16-byte part, 13 bytes, a 128-byte name field starting at offset 29, the
    // holder (a 2-byte tag, then 10 bytes and the packed pixels for a bitmap), the 44 bytes 169
    // adds and the 2 bytes only 189 writes.
    EXPECT_EQ(bytes.size(), 16u + 13u + 128u + holderSize + 44u + 2u);
    EXPECT_EQ(bytes.substr(29, 18), "C:\\Bilder\\logo.png");

    auto back = loadObject<CGraphImageExtExt>(bytes);
    EXPECT_EQ(saveObject(*back), bytes);
    // Selection is not part of the record, unlike Clone, which keeps it.
    EXPECT_FALSE(back->IsSelected());
    EXPECT_EQ(back->GetPenWidth(), 0);
    EXPECT_EQ(back->GetFileName(), "C:\\Bilder\\logo.png");
    EXPECT_EQ(back->GetColumnNumber(), 3);
    EXPECT_TRUE(back->GetStretch());
    // The fourth value given to ImageSourceWindow comes back as top.
    EXPECT_EQ(back->GetSourceWindow().top, 80);

    // 169 has no column number; 161 ends after the image record.
    CGraphImageExt ext;
    ext.SetImageSourceMode(2);
    const std::string extBytes = saveObject(ext);
    // With no holder only the 2-byte tag is written, so 169 is 16 + 13 + 128 + 2 + 44 bytes.
    EXPECT_EQ(extBytes.size(), 16u + 13u + 128u + 2u + 44u);
    EXPECT_EQ(saveObject(*loadObject<CGraphImageExt>(extBytes)), extBytes);
    CGraphImage base;
    EXPECT_EQ(saveObject(base).size(), 16u + 13u + 128u + 2u);

    // A metafile holder inside a 189 record.
    CGraphImageExtExt meta;
    ASSERT_TRUE(meta.SetImageFile("a.wmf"));
    static_cast<CImageMetafile*>(meta.GetHolder())->SetMetafile(wmftest::Builder().bits(), 100, 200);
    const std::string metaBytes = saveObject(meta);
    EXPECT_EQ(saveObject(*loadObject<CGraphImageExtExt>(metaBytes)), metaBytes);
}

TEST(GraphImage, DamagedImageRecords)
{
    CGraphImageExtExt o;
    std::string bytes = saveObject(o);
    // An unknown holder tag: nothing after it can be read.
    bytes[157] = char(200);
    auto bad = loadObject<CGraphImageExtExt>(bytes, ReadStatus::Damaged);
    EXPECT_FALSE(bad->GetHolder());
    // A record cut short.
    loadObject<CGraphImageExtExt>(saveObject(o).substr(0, 100), ReadStatus::Truncated);
    loadObject<CGraphImageExtExt>(saveObject(o).substr(0, saveObject(o).size() - 1), ReadStatus::Truncated);
}

TEST(GraphImage, FileNamesChooseHolders)
{
    CGraphImageExtExt o;
    // The extension is matched without regard to case: PHOTO.JPEG gets a bitmap holder.
    ASSERT_TRUE(o.SetImageFile("PHOTO.JPEG"));
    EXPECT_EQ(o.GetHolder()->GetTypeTag(), kTagImageBitmapNew);
    ASSERT_TRUE(o.SetImageFile("x.wmf"));
    EXPECT_EQ(o.GetHolder()->GetTypeTag(), kTagImageMetafile);
    // A .gif name is accepted and stored, but it gets no holder.
    ASSERT_TRUE(o.SetImageFile("x.gif"));
    EXPECT_FALSE(o.GetHolder());
    // A name the record cannot hold is refused.
    EXPECT_FALSE(o.SetImageFile(std::string(128, 'a') + ".png"));
    EXPECT_EQ(o.GetFileName(), "x.gif");
    // In table mode the file cannot be set.
    o.SetSourceType(0);
    EXPECT_EQ(o.GetImageSourceMode(), 2);
    EXPECT_EQ(o.GetSourceType(), 0);
    EXPECT_FALSE(o.HasImageFile());
    EXPECT_FALSE(o.SetImageFile("y.png"));
    o.SetSourceType(1);
    EXPECT_EQ(o.GetSourceType(), 1);
    // An unknown mode, 3, reads back as 1, the file mode.
    o.SetImageSourceMode(3);
    EXPECT_EQ(o.GetImageSourceMode(), 1);
}

TEST(GraphImage, SourceColumnTexts)
{
    CGraphImageExtExt o;
    std::string text = "unchanged";
    // In file mode there is no column text, and the string passed in is left as it was.
    EXPECT_FALSE(o.GetSourceColumnText(text));
    o.SetImageSourceMode(2);
    ASSERT_TRUE(o.GetSourceColumnText(text));
    EXPECT_EQ(text, "Image 1");
    // The text counts from 1 and the column number from 0: "Image 3" sets column 2.
    EXPECT_TRUE(o.SetSourceColumnTextChecked("Image 3"));
    EXPECT_EQ(o.GetColumnNumber(), 2);
    // "Image 7" is accepted, but the column stays at 2.
    EXPECT_TRUE(o.SetSourceColumnTextChecked("Image 7"));
    EXPECT_EQ(o.GetColumnNumber(), 2);
    // A bare number is also taken as the 1-based column: "4" sets 3.
    EXPECT_TRUE(o.SetSourceColumnTextChecked("4"));
    EXPECT_EQ(o.GetColumnNumber(), 3);
    EXPECT_FALSE(o.SetSourceColumnTextChecked("Image"));
    EXPECT_FALSE(o.SetSourceColumnTextChecked(""));
    // With a negative column there is nothing to show, so the call succeeds but leaves the text as
    // passed.
    o.SetColumnNumber(-1);
    text = "kept";
    EXPECT_TRUE(o.GetSourceColumnText(text));
    EXPECT_EQ(text, "kept");
}

std::string pathFor(const CGraphImageExt& o, int label, const CDataTableBase* table, const CDataTableMap* map)
{
    // Label number n reads table row n − 1, and label 0 names no row.
    return o.GetImagePathForRow(DrawContext{.labelNumber = label, .table = table, .columnMap = map});
}

TEST(GraphImage, PathForRowFollowsImageColumnsAndTheMap)
{
    CDataTableBase table;
    // A flag of 1 marks an image column; the object's column number counts only these, so 0 means
    // B and 1 means D.
    table.SetColumnFlag(1, 1); // B
    table.SetColumnFlag(3, 1); // D
    table.SetCellText(0, 0, "a0.png");
    table.SetCellText(0, 1, "b0.png");
    table.SetCellText(0, 3, "d0.png");
    table.SetCellText(2, 3, "d2.png");
    CGraphImageExtExt o;
    // Asking twice gives the same path, so a lookup changes nothing in the object.
    EXPECT_EQ(pathFor(o, 1, &table, nullptr), "b0.png");
    EXPECT_EQ(pathFor(o, 1, &table, nullptr), "b0.png");
    o.SetColumnNumber(1);
    EXPECT_EQ(pathFor(o, 1, &table, nullptr), "d0.png");
    EXPECT_EQ(pathFor(o, 3, &table, nullptr), "d2.png");
    // Label 2 is row 1, which has no cell in D, so the path is empty.
    EXPECT_EQ(pathFor(o, 2, &table, nullptr), "");
    EXPECT_EQ(pathFor(o, 0, &table, nullptr), "");
    EXPECT_EQ(pathFor(o, 1, nullptr, nullptr), "");
    o.SetColumnNumber(2);
    EXPECT_EQ(pathFor(o, 1, &table, nullptr), ""); // no third image column

    // Through a column map: filtered column 0 shows full column 3 (D).
    CDataTableMap map;
    map.Clear();
    map.FindOrAdd(3);
    o.SetColumnNumber(1);
    EXPECT_EQ(pathFor(o, 1, &table, &map), "a0.png");
    o.SetColumnNumber(0); // B is not in the map
    EXPECT_EQ(pathFor(o, 1, &table, &map), "");
    // An image flag beyond the table's columns names no cell.
    CDataTableBase wide;
    // The only image flag is past column A, the single filled column, so column number 0 finds no
    // cell and does not fall back to A.
    wide.SetColumnFlag(40, 1);
    wide.SetCellText(0, 0, "not this");
    CGraphImageExt first;
    EXPECT_EQ(pathFor(first, 1, &wide, nullptr), "");
}

TEST(GraphImage, TableModeDrawsEachRowsFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(solid(10, 10, qRgb(255, 0, 0)).save(dir.filePath("Red.png"), "PNG"));
    CDataTableBase table;
    table.SetColumnFlag(0, 1);
    // The cell names the file with different letter case than it was saved under, yet the box is
    // still expected to fill red, so the lookup must not depend on case.
    table.SetCellText(0, 0, (dir.path() + "/red.PNG").toStdString());
    table.SetCellText(1, 0, "");

    CGraphImageExtExt o;
    squareBox(o);
    o.SetImageSourceMode(2);
    QImage target = testsupport::whiteImage(120, 120);
    CDC dc(&target);
    RecordWriter before;
    o.Save(before);
    // The whole 100 × 100 box turns red: the 10 × 10 picture is scaled to the box.
    ASSERT_TRUE(o.Draw(argsFor(dc, 1, kDrawPrinting, &table)));
    EXPECT_EQ(testsupport::countPixels(target, 0xFF0000), 100 * 100);
    ASSERT_TRUE(o.GetRowHolder());
    // The row's picture is the drawing's own: the object is as it was.
    EXPECT_TRUE(o.GetFileName().empty());
    RecordWriter after;
    o.Save(after);
    // Drawing a row leaves the saved record byte for byte as before: the row's picture goes to the
    // row holder, not to the file name or holder.
    EXPECT_EQ(after.data(), before.data());

    // An empty cell: nothing shown.
    target = testsupport::whiteImage(120, 120);
    CDC dc2(&target);
    // An empty cell still draws without failing; it clears the row holder left by row 1 and leaves
    // every pixel white.
    ASSERT_TRUE(o.Draw(argsFor(dc2, 2, kDrawPrinting, &table)));
    EXPECT_FALSE(o.GetRowHolder());
    EXPECT_EQ(testsupport::countPixels(target, 0xFFFFFF), 120 * 120);
}

TEST(GraphImage, PlaceholderInTheDesignView)
{
    CGraphImageExtExt o;
    squareBox(o);
    o.SetImageSourceMode(2);
    ASSERT_TRUE(o.SetSourceColumnTextChecked("Image 1"));
    QImage plain = testsupport::whiteImage(120, 120);
    CDC dc(&plain);
    // The placeholder flag with no table draws the column text in place of a picture.
    ASSERT_TRUE(o.Draw(argsFor(dc, 4, kDrawDesign, nullptr, true)));
    QImage numbered = testsupport::whiteImage(120, 120);
    CDC dc2(&numbered);
    ASSERT_TRUE(o.Draw(argsFor(dc2, 4, kDrawDesign | kDrawLabelNumbers, nullptr, true)));
    const int plainInk = 120 * 120 - testsupport::countPixels(plain, 0xFFFFFF);
    const int numberedInk = 120 * 120 - testsupport::countPixels(numbered, 0xFFFFFF);
    EXPECT_GT(plainInk, 20);
    EXPECT_GT(numberedInk, plainInk); // "[Image 1:5]" is longer than "[Image 1]"
    // The text stays inside the box; the file mode shows no placeholder.
    for (int y = 0; y < 120; ++y)
        for (int x = 100; x < 120; ++x)
            EXPECT_EQ(numbered.pixel(x, y) | 0xFF000000u, 0xFFFFFFFFu);
    o.SetImageSourceMode(1);
    QImage fileMode = testsupport::whiteImage(120, 120);
    CDC dc3(&fileMode);
    ASSERT_TRUE(o.Draw(argsFor(dc3, 4, kDrawDesign, nullptr, true)));
    EXPECT_EQ(testsupport::countPixels(fileMode, 0xFFFFFF), 120 * 120);
}

TEST(GraphImage, FrameAndNullHolder)
{
    CGraphImageExtExt o;
    squareBox(o);
    QImage target = testsupport::whiteImage(120, 120);
    CDC dc(&target);
    // Label −1 with no table and no holder leaves nothing to draw but the frame.
    DrawArgs a = argsFor(dc, -1, kDrawDesign, nullptr);
    a.frame = true;
    ASSERT_TRUE(o.Draw(a)); // no holder: only the frame
    // Pixel (50, 0) is on the top edge of the frame and (50, 50) is inside the box.
    EXPECT_EQ(target.pixel(50, 0) | 0xFF000000u, 0xFF000000u);
    EXPECT_EQ(target.pixel(50, 50) | 0xFF000000u, 0xFFFFFFFFu);
}

TEST(GraphImage, RotationTurnsBoxAndPicture)
{
    CGraphImageExtExt o;
    o.SetWidth(20000);
    o.SetHeight(10000);
    ASSERT_TRUE(o.SetImageFile("w.png"));
    auto* holder = static_cast<CImageBitmapNew*>(o.GetHolder());
    holder->SetPacked(dib::ImageToPacked24(solid(6, 3, 0)));
    // A quarter turn swaps width and height of both the box and the bitmap: 6 × 3 pixels become 3
    // wide.
    o.Rotate90(10000, 5000, 1);
    EXPECT_EQ(o.GetWidth(), 10000);
    EXPECT_EQ(o.GetHeight(), 20000);
    EXPECT_EQ(holder->Width(), 3);
    // Any direction other than ±1 changes nothing.
    o.Rotate90(10000, 5000, 2); // not a quarter turn
    EXPECT_EQ(o.GetWidth(), 10000);

    // A metafile cannot turn: box and picture stay.
    CGraphImageExtExt m;
    m.SetWidth(20000);
    m.SetHeight(10000);
    ASSERT_TRUE(m.SetImageFile("a.wmf"));
    // Neither the box nor its position changes: X stays 0 even though the turn is about (0, 0).
    m.Rotate90(0, 0, -1);
    EXPECT_EQ(m.GetWidth(), 20000);
    EXPECT_EQ(m.GetX(), 0);
    // Without a holder only the box turns.
    CGraphImageExtExt none;
    none.SetWidth(20000);
    none.SetHeight(10000);
    // With no picture, the box swaps to 10000 × 20000.
    none.Rotate90(0, 0, -1);
    EXPECT_EQ(none.GetWidth(), 10000);
}

TEST(GraphImage, CloneCopiesEverythingDeeply)
{
    CGraphImageExtExt o;
    ASSERT_TRUE(o.SetImageFile("w.png"));
    static_cast<CImageBitmapNew*>(o.GetHolder())->SetPacked(dib::ImageToPacked24(solid(6, 3, 0)));
    o.SetColumnNumber(2);
    o.SetStretch(true);
    o.SetSelected(true);
    auto copy = o.Clone();
    EXPECT_EQ(saveObject(*copy), saveObject(o));
    EXPECT_TRUE(copy->IsSelected());
    auto* c = static_cast<CGraphImageExtExt*>(copy.get());
    // The copy has its own holder: turning it leaves the original 6 pixels wide.
    ASSERT_NE(c->GetHolder(), o.GetHolder());
    c->GetHolder()->Rotate(1);
    EXPECT_EQ(static_cast<CImageBitmapNew*>(o.GetHolder())->Width(), 6);
}

TEST(GraphImage, PasteAndNaturalSize)
{
    CGraphImageExtExt o;
    o.SetImageSourceMode(2);
    o.SetStretch(true);
    o.SetCentered(true);
    // Pasted pixels are taken at 96 dpi: 96 pixels make 25400 um and 192 make 50800, and pasting
    // switches to file mode with stretch and centring off.
    o.InitFromClipboard(CGraphImageExtExt::kClipboardDib, dib::ImageToPacked24(solid(96, 192, 0)));
    EXPECT_EQ(o.GetWidth(), 25400);
    EXPECT_EQ(o.GetHeight(), 50800);
    EXPECT_EQ(o.GetImageSourceMode(), 1);
    EXPECT_FALSE(o.GetStretch());
    EXPECT_FALSE(o.GetCentered());
    EXPECT_EQ(o.GetAspectPercent(), 200);
    ASSERT_TRUE(o.ResetToNaturalSize());
    // The natural size is at 300 dpi, rounded to the nearest micrometre: (96 × 508 + 3) / 6 = 8128
    // um, since 508 / 6 is 25400 / 300.
    EXPECT_EQ(o.GetWidth(), (96 * 508 + 3) / 6);
    CRecordingUi ui;
    UiScope installed(ui);
    EXPECT_TRUE(o.CopyToClipboard());
    ASSERT_TRUE(ui.clipboardImage);
    EXPECT_EQ(ui.clipboardImage->size(), QSize(96, 192));

    // An unknown clipboard format drops the holder and sets the box to 10000 um.
    o.InitFromClipboard(2, "bitmap handle");
    EXPECT_FALSE(o.GetHolder());
    EXPECT_EQ(o.GetWidth(), 10000);
}

TEST(GraphImage, EditContentAsksForAFile)
{
    CGraphImageExtExt o;
    // Without an installed UI there is no one to ask, so the edit counts as cancelled.
    EXPECT_FALSE(o.EditContent()); // nobody to ask: cancelled

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString wmf = dir.filePath(QString::fromUtf8("bild\xc3\xa4.WMF"));
    {
        QFile f(wmf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const std::string bytes = wmftest::Builder().bits();
        f.write(bytes.data(), qint64(bytes.size()));
    }
    CRecordingUi ui;
    UiScope installed(ui);
    // The first answer, nullopt, cancels; the second picks the file, so the second EditContent
    // call succeeds.
    ui.fileNames = {std::nullopt, wmf};
    EXPECT_FALSE(o.EditContent());
    EXPECT_FALSE(o.GetHolder());
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.fileDialogs[0].kind, CRecordingUi::DialogKind::Open);
    EXPECT_EQ(ui.fileDialogs[0].request.filter, "Image files |*.jpg;*.jpeg;*.bmp;*.png;*.wmf||");
    EXPECT_EQ(ui.fileDialogs[0].request.defaultExtension, "jpg");
    EXPECT_TRUE(ui.fileDialogs[0].request.folder.endsWith("/Clipart"));
    ASSERT_TRUE(o.EditContent());
    // The stored name is the picked path converted by codepage::FromUnicode, and the upper-case
    // .WMF still gets a metafile holder.
    EXPECT_EQ(o.GetFileName(), codepage::FromUnicode(wmf));
    EXPECT_EQ(o.GetHolder()->GetTypeTag(), kTagImageMetafile);
    EXPECT_TRUE(o.GetHolder()->HasContent()); // read now, from the file picked
    EXPECT_TRUE(ui.messages.empty());
}

// A file picked in the chooser, whatever letters its path holds, is read
// from that path and kept in the project: it draws, and it draws again from
// the saved record once the file is gone. Where the record cannot hold the
// name a message says the link is not kept.
TEST(GraphImage, PickedFilesAreReadFromTheirPathInAnyScriptAndKept)
{
    struct Case {
        const char* folder; // UTF-8, below the temporary folder
        const char* name;
        const char* format;
        // An empty stored value means the record keeps no name at all; the picture is still kept.
        const char* stored; // cp1252 bytes; "*" the whole path
        bool linkKept;
    };
    const QString longFolder = QString(120, QLatin1Char('f'));
    const Case cases[] = {
        {"pics", "caf\xc3\xa9.png", "PNG", "*", true},
        {"pics", "\xc5\xbb\xc3\xb3\xc5\x82w \xc5\x82\xc3\xb3" "d\xc5\xba.png", "PNG", "", false}, // Polish
        {"pics", "\xc4\x8c" "aj.bmp", "BMP", "", false},                                        // Czech
        {"pics", "\xce\x95\xce\xbb\xce\xbb\xce\xac\xce\xb4\xce\xb1.png", "PNG", "", false}, // Greek
        {"pics", "\xd0\x81\xd0\xbb\xd0\xba\xd0\xb0.JPG", "JPEG", "", false},           // Cyrillic
        {"\xc5\x81ukasz", "logo.png", "PNG", "logo.png", false}, // a home folder in Polish
        {"long", "logo.bmp", "BMP", "logo.bmp", false},               // a path past 127 characters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QString folder = dir.filePath(QString::fromUtf8(c.folder));
        // 120 letters added to the temporary folder take the path past 127 characters, so only the
        // file name is stored.
        if (std::string(c.folder) == "long")
            folder = dir.filePath(longFolder);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = folder + '/' + QString::fromUtf8(c.name);
        ASSERT_TRUE(solid(40, 40, qRgb(255, 0, 0)).save(file, c.format));

        CRecordingUi ui;
        UiScope installed(ui);
        ui.fileNames = {file};
        CGraphImageExtExt o;
        squareBox(o);
        ASSERT_TRUE(o.EditContent());
        // Names a cp1252 string cannot hold are stored as nothing, with exactly one message; a
        // folder it cannot hold keeps only the file name.
        const std::string stored = std::string(c.stored) == "*" ? codepage::FromUnicode(file) : c.stored;
        EXPECT_EQ(o.GetFileName(), stored);
        ASSERT_EQ(ui.messages.size(), c.linkKept ? 0u : 1u);
        if (!c.linkKept) {
            EXPECT_NE(ui.messages[0].text.find("link to its file cannot be kept"), std::string::npos);
        }

        const std::string saved = saveObject(o);
        // The file is deleted and ForgetPictureFiles called before loading, so both objects must
        // draw from what the record holds.
        ASSERT_TRUE(QFile::remove(file));
        dib::ForgetPictureFiles();
        const std::unique_ptr<CGraphImageExtExt> reopened = loadObject<CGraphImageExtExt>(saved);
        for (const CGraphImageExtExt* drawn : {&o, reopened.get()}) {
            QImage target = testsupport::whiteImage(120, 120);
            CDC dc(&target);
            ASSERT_TRUE(drawn->Draw(argsFor(dc, 1, kDrawPrinting, nullptr)));
            // JPEG keeps red near enough; the box is filled.
            EXPECT_GT(testsupport::countDifferentPixels(target, testsupport::whiteImage(120, 120)), 95 * 95);
            EXPECT_LT(QColor(target.pixel(50, 50)).green(), 40);
        }
    }
}

// A file the chooser cannot use is refused with the reason, and the object
// keeps its picture; a picture above the size limit names the limit.
TEST(GraphImage, UnusablePickedFilesSayWhyAndChangeNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto write = [&](const char* name, const std::string& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), qint64(bytes.size()));
        return dir.filePath(name);
    };
    // A BMP header of 9000 x 8000 pixels: 72 megapixels.
    testsupport::Bytes huge;
    // 9000 × 8000 is 72,000,000 pixels, above the 67,108,864 limit the message names.
    huge.raw("BM").i32(14 + 40).i32(0).i32(14 + 40);
    huge.i32(40).i32(9000).i32(8000).i16(1).i16(24).i32(0).i32(0).i32(2835).i32(2835).i32(0).i32(0);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // Half of this valid PNG makes the cut-short case.
        solid(30, 30, qRgb(0, 0, 255)).save(&buffer, "PNG");
    }
    const struct {
        QString file;
        const char* says;
    } cases[] = {
        {write("empty.png", ""), "The file is empty"},
        {write("text.png", "not a picture at all\n"), "not a JPEG, BMP or PNG picture"},
        {write("cut.png", png.left(png.size() / 2).toStdString()), "damaged or cut short"},
        {write("huge.bmp", huge.s), "9,000 x 8,000 pixels (217 MB); at most 67,108,864 pixels (202 MB)"},
        {write("empty.wmf", ""), "The file is empty"},
        {dir.filePath("absent.png"), "does not exist"},
        {write("picture.gif", "GIF89a"), "JPEG, BMP, PNG or WMF files"},
    };
    CGraphImageExtExt o;
    squareBox(o);
    ASSERT_TRUE(o.SetImageFile("kept.png"));
    static_cast<CImageBitmapNew*>(o.GetHolder())->SetPacked(dib::ImageToPacked24(solid(2, 2, 0)));
    // Every refusal below must leave these bytes unchanged; the same object is reused, so each
    // case also shows the ones before changed nothing.
    const std::string before = saveObject(o);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        CRecordingUi ui;
        UiScope installed(ui);
        ui.fileNames = {c.file};
        EXPECT_FALSE(o.EditContent());
        // Each refused file gives exactly one message, and the object keeps its picture.
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].text.find(c.says), std::string::npos) << ui.messages[0].text;
        EXPECT_EQ(saveObject(o), before);
    }
}
