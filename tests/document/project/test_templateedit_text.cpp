// Template edits of texts, barcodes and images, and the default-font and
// default-barcode settings the font and barcode commands write.
#include "content/images/graphimage.h"
#include "content/objects/graphbarcode.h"
#include "content/textparts/text.h"

#include "support/templateedit_fixture.h"

#include <QDir>
#include <QFile>
#include <QImage>

using edittest::EditTest;

TEST_F(EditTest, TypefaceAndSizeOfSelectedTextsAndTheirSettings)
{
    add<CGraphTextExt>(0, 0, 20000, 5000);
    // Setting the face of the selected text also stores it as the default font face.
    expectUndoableEdit([&] { doc->SetTypeface(0, "Arial Narrow"); });
    EXPECT_EQ(doc->GetTypeface(0), "Arial Narrow");
    EXPECT_EQ(settings::GetText(settings::kDefaultFont, settings::kFontFacename), "Arial Narrow");

    // The same face: no snapshot, but the setting is written all the same.
    settings::WriteText(settings::kDefaultFont, settings::kFontFacename, "Other");
    expectNoEdit([&] { doc->SetTypeface(0, "Arial Narrow"); });
    EXPECT_EQ(settings::GetText(settings::kDefaultFont, settings::kFontFacename), "Arial Narrow");

    expectUndoableEdit([&] { doc->SetFontSizeOfSelection(0, 20); });
    EXPECT_EQ(doc->GetFontSize(0), 20);
    // The size setting and the default font's height hold the same stored value, not the size
    // passed in.
    EXPECT_EQ(settings::GetInt(settings::kDefaultFont, settings::kFontSize), -26);
    EXPECT_EQ(doc->GetDefaultFont().lfHeight, -26);
}

TEST_F(EditTest, FontCommandsWithoutSelectedTextsChangeOnlyTheDefaultFont)
{
    // Only a rectangle is selected, so each font command leaves the objects alone and writes only
    // its default-font setting.
    add<CGraphRect>(0, 0, 1000, 1000); // selected, but no text
    expectNoEdit([&] {
        doc->ToggleBold(0);
        doc->ToggleItalic(0);
        doc->ToggleUnderline(0);
        doc->SetTypeface(0, "Courier New");
        doc->SetFontSizeOfSelection(0, 10);
    });
    EXPECT_EQ(settings::GetInt(settings::kDefaultFont, settings::kFontWeight), 700);
    EXPECT_EQ(settings::GetInt(settings::kDefaultFont, settings::kFontItalic), 1);
    EXPECT_EQ(settings::GetInt(settings::kDefaultFont, settings::kFontUnderline), 1);
    EXPECT_EQ(settings::GetText(settings::kDefaultFont, settings::kFontFacename), "Courier New");
    EXPECT_EQ(settings::GetInt(settings::kDefaultFont, settings::kFontSize), -13);
    // With no text selected, IsBold, GetTypeface and GetFontSize report the default font.
    EXPECT_TRUE(doc->IsBold(0));
    EXPECT_EQ(doc->GetTypeface(0), "Courier New");
    EXPECT_EQ(doc->GetFontSize(0), 10);

    doc->ToggleBold(0);
    // A second bold toggle sets the weight setting back from 700 to 400.
    EXPECT_EQ(settings::GetInt(settings::kDefaultFont, settings::kFontWeight), 400);
    EXPECT_FALSE(doc->IsBold(0));
}

TEST_F(EditTest, StyleTogglesFollowTheFirstSelectedText)
{
    CGraphTextExt* first = add<CGraphTextExt>(0, 0, 5000, 5000);
    add<CGraphTextExt>(0, 6000, 5000, 5000);
    first->SetBold(true);
    // The first text is bold, so the toggle makes both texts non-bold. The second text's own state
    // does not decide the result.
    expectUndoableEdit([&] { doc->ToggleBold(0); });
    EXPECT_FALSE(area().GetAt(0)->IsBold());
    EXPECT_FALSE(area().GetAt(1)->IsBold());
}

TEST_F(EditTest, TextPartsAlignmentAndCounters)
{
    add<CGraphTextExt>(0, 0, 5000, 5000);
    expectUndoableEdit([&] { doc->SetTextAlignment(0, 2); });
    expectNoEdit([&] { doc->SetTextAlignment(0, 2); });
    // Counter fields need a counter text part first.
    expectNoEdit([&] { doc->SetAutoIncrementPrefix(0, "N-"); });
    expectUndoableEdit([&] { doc->SetDataSource(0, kTextKindCounter); });
    expectNoEdit([&] { doc->SetDataSource(0, kTextKindCounter); });
    expectUndoableEdit([&] { doc->SetAutoIncrementPrefix(0, "N-"); });
    EXPECT_EQ(doc->GetAutoIncrementPrefix(0), "N-");
    expectNoEdit([&] { doc->SetAutoIncrementPrefix(0, "N-"); });
    // After the counter source is set, the leading-zero option becomes available.
    EXPECT_TRUE(doc->CanSetLeadingZero(0));
}

TEST_F(EditTest, BarcodeEditsAndTheirSettings)
{
    add<CGraphBarcode>(0, 0, 30000, 10000);
    expectUndoableEdit([&] { doc->SetBarcodeModule(0, 250); });
    EXPECT_EQ(settings::GetInt(settings::kDefaultBarcode, settings::kBarcodeModule), 250);
    expectNoEdit([&] { doc->SetBarcodeModule(0, 250); });
    // Small modules change the barcode but not the remembered default.
    expectUndoableEdit([&] { doc->SetBarcodeModule(0, 90); });
    EXPECT_EQ(settings::GetInt(settings::kDefaultBarcode, settings::kBarcodeModule), 250);

    expectUndoableEdit([&] { doc->SetBarcodeType(0, "code 128"); });
    EXPECT_EQ(settings::GetText(settings::kDefaultBarcode, settings::kBarcodeType), "code 128");
    // An upper-case spelling of the current type and an unknown name each leave the barcode
    // unchanged.
    expectNoEdit([&] { doc->SetBarcodeType(0, "CODE 128"); });
    expectNoEdit([&] { doc->SetBarcodeType(0, "No such code"); });

    expectUndoableEdit([&] { doc->SetBarcodeType(0, std::string("QR Code") + '\xAE'); });
    expectUndoableEdit([&] { doc->SetQrEccLevel(0, "H"); });
    EXPECT_EQ(settings::GetText(settings::kDefaultBarcode, settings::kBarcodeQrEccLevel), "H");

    // A text is no barcode: nothing happens and nothing is written.
    area().DeselectAll();
    add<CGraphTextExt>(0, 20000, 5000, 5000);
    // The newly added text is selected and is not a barcode, so the module call does nothing and
    // the stored default module stays 250.
    expectNoEdit([&] { doc->SetBarcodeModule(0, 500); });
    EXPECT_EQ(settings::GetInt(settings::kDefaultBarcode, settings::kBarcodeModule), 250);
}

TEST_F(EditTest, ImportImageAsksForAFileOnlyWithAnImageSelected)
{
    add<CGraphRect>(0, 0, 5000, 5000);
    // With no image selected, no file dialog is opened at all.
    expectNoEdit([&] { doc->ImportImage(0); });
    EXPECT_TRUE(m_ui.fileDialogs.empty());

    // Two selected images take the picture of a file whose folder and name
    // hold Polish and Greek letters, read from the file picked.
    area().DeselectAll();
    add<CGraphImageExtExt>(0, 0, 10000, 10000);
    add<CGraphImageExtExt>(10000, 0, 10000, 10000);
    const QString folder = path(QString::fromUtf8("\xc5\x81ukasz"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString motor = folder + QString::fromUtf8("/\xce\xbc\xce\xbf\xcf\x84\xce\xad\xcf\x81.png");
    QImage red(30, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(motor, "PNG"));
    const QString empty = path("empty.png");
    {
        QFile f(empty);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Queued answers for the next three dialogs: cancel, the Greek-named picture, then the empty
    // file.
    m_ui.fileNames = {std::nullopt, motor, empty};
    expectNoEdit([&] { doc->ImportImage(0); }); // cancelled
    ASSERT_EQ(m_ui.fileDialogs.size(), 1u);
    EXPECT_EQ(m_ui.fileDialogs[0].request.filter, "Image files |*.jpg;*.jpeg;*.bmp;*.png;*.wmf||");
    EXPECT_EQ(m_ui.fileDialogs[0].request.defaultExtension, "jpg");

    expectUndoableEdit([&] { doc->ImportImage(0); });
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_NE(m_ui.messages[0].text.find("link to its file cannot be kept"), std::string::npos);
    // The picture file is deleted before drawing, so the checks below show the images hold their
    // own copy and no longer use the file.
    ASSERT_TRUE(QFile::remove(motor));
    for (int i : {1, 2}) {
        // Indices 1 and 2 are the two images, because the rectangle added first stays at index 0.
        const auto* image = static_cast<CGraphImage*>(area().GetAt(i));
        EXPECT_EQ(image->GetFileName(), "");
        // Kept in the project: drawn (and saved) without the file.
        QImage target(80, 80, QImage::Format_RGB32);
        target.fill(Qt::white);
        CDC dc(&target, 96, 96);
        DrawArgs args;
        args.dc = &dc;
        // Scales X by 96/25400 to the 96-dpi pixels of dc and shifts the image back to the left
        // edge. For example, the image at X 10000 is shifted by -37 pixels.
        args.offsetX = -int(image->GetX() * 96 / 25400);
        image->Draw(args);
        EXPECT_EQ(target.pixel(20, 20), qRgb(255, 0, 0));
    }
    // A file that cannot be read says why and changes nothing.
    expectNoEdit([&] { doc->ImportImage(0); });
    ASSERT_EQ(m_ui.messages.size(), 2u);
    EXPECT_NE(m_ui.messages[1].text.find("The file is empty"), std::string::npos);
    EXPECT_TRUE(m_ui.progressTexts.empty()) << "small pictures open no window";

    // A large picture says, while it is read, which one it is; that cannot
    // be cancelled, and the window has closed before the picture is used.
    const int side = int(std::sqrt(double(kPickedPictureProgressPixels))) + 1;
    QImage large(side, side, QImage::Format_RGB32);
    large.fill(Qt::blue);
    ASSERT_TRUE(large.save(path("large.png"), "PNG"));
    m_ui.fileNames = {path("large.png")};
    expectUndoableEdit([&] { doc->ImportImage(0); });
    EXPECT_EQ(m_ui.progressTexts, std::vector<std::string>{"Reading the picture large.png..."});
    EXPECT_EQ(m_ui.progressCancellable, std::vector<bool>{false});
    // A depth of 0 means the progress window has closed again before the import finished.
    EXPECT_EQ(m_ui.progressDepth, 0);
    // Only the file name of image 1 is checked here.
    EXPECT_EQ(static_cast<CGraphImage*>(area().GetAt(1))->GetFileName(), path("large.png").toStdString());
}
