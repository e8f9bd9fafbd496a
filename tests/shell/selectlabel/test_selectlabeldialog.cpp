// The select-label dialog over a labels folder of real definition files.
#include "document/label/labelfile.h"
#include "platform/recordingui.h"
#include "shell/selectlabel/labelimagepreview.h"
#include "shell/selectlabel/selectlabeldialog.h"
#include "support/file_size_limit.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// Describes one label definition to write. The defaults give a label 50000 wide, which the list
// shows as 50 mm, with no printer bits toggled, no picture or info file, in the current version.
struct Def {
    Def(std::string f, std::string fam, int32_t w = 50000, uint32_t drop = 0, std::string pic = {},
        std::string inf = {}, bool newer = false)
        : file(std::move(f)), family(std::move(fam)), width(w), dropPrinterBits(drop), picture(std::move(pic)),
          info(std::move(inf)), newerArticleNo(newer)
    {
    }
    std::string file;
    std::string family;
    int32_t width;
    uint32_t dropPrinterBits; // toggled off the default printer types
    std::string picture;
    std::string info;
    bool newerArticleNo; // "lblF" of a version this program does not read
};

// Serialises a label built from the Def, in the newer-article-number class when asked. It then
// patches the serialised version so the file claims a version this program does not read.
std::string fileBytes(const Def& d)
{
    std::unique_ptr<CLabelFileNew> label = d.newerArticleNo ? std::make_unique<CLabelFileNewArticleNo>()
                                                            : std::make_unique<CLabelFileNew>();
    label->SetFamilyName(d.family);
    label->SetWidth(0, d.width, false);
    label->SetHeight(0, 20000);
    if (d.dropPrinterBits)
        label->TogglePrinterType(d.dropPrinterBits);
    label->SetPictureFile(d.picture);
    label->SetInfoFile(d.info);
    std::string bytes = label->FileImage();
    if (d.newerArticleNo)
        bytes[4] = char(111); // version word, little-endian
    return bytes;
}

// Each test gets its own temporary folder with labels, images, info and source subfolders; source
// lies outside the dialog's folders and holds files to import.
class SelectLabelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char* sub : {"labels", "images", "info", "source"})
            QDir(dir.path()).mkpath(QLatin1String(sub));
    }
    QString folder(const char* sub) const { return dir.filePath(QLatin1String(sub)); }
    void write(const QString& path, const std::string& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), qint64(bytes.size()));
    }
    void add(const Def& d) { write(folder("labels") + "/" + QString::fromStdString(d.file), fileBytes(d)); }
    void open()
    {
        dialog = std::make_unique<CSelectLabelDialog>();
        // The dialog reads labels from the first folder and resolves picture and info names
        // against the other two.
        dialog->SetFolders(folder("labels"), folder("images"), folder("info"));
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }
    QTreeWidget* list() { return dialog->List(); }
    // Texts of one column, top to bottom, in the list's current sort.
    QStringList column(int c)
    {
        QStringList out;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            out << list()->topLevelItem(i)->text(c);
        return out;
    }
    void select(const QString& name)
    {
        // Exact match on the name column; a missing or repeated name fails the test before
        // anything is selected.
        const auto found = list()->findItems(name, Qt::MatchExactly, CSelectLabelDialog::kName);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        list()->setCurrentItem(found.front());
    }
    void clickHeader(int section)
    {
        QHeaderView* header = list()->header();
        // Five pixels inside the section's left edge, halfway down, so the click lands on that
        // section.
        const QPoint at(header->sectionViewportPosition(section) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    // Looked up by object name; a null pointer if the dialog has no such child.
    QComboBox* combo(const char* name) { return dialog->findChild<QComboBox*>(QLatin1String(name)); }
    QPushButton* button(const char* name) { return dialog->findChild<QPushButton*>(QLatin1String(name)); }

    CRecordingUi ui;
    UiScope scope{ui};
    QTemporaryDir dir;
    // Declared last, so the dialog is destroyed first, while the temporary folder and the UI scope
    // still exist.
    std::unique_ptr<CSelectLabelDialog> dialog;
};

} // namespace

TEST(SelectLabelNames, NaturalOrderRules)
{
    auto less = [](const char* a, const char* b) { return CSelectLabelDialog::CompareNames(a, b) < 0; };
    // A run of digits is compared as a number, so 2 comes before 10.
    EXPECT_TRUE(less("Cable 2", "Cable 10"));
    EXPECT_TRUE(less("A 1B2", "A 1B10"));
    EXPECT_TRUE(less("A 1B9", "A 1C2")); // the characters decide before the second numbers
    EXPECT_TRUE(less("Wire x 9", "Wire x 10"));
    EXPECT_TRUE(less("Cable 10", "Duct 2")); // different words: bytes
    EXPECT_EQ(CSelectLabelDialog::CompareNames("Cable 7", "Cable 7"), 0);
    // Names far longer than any fixed buffer, with numbers beyond int.
    const std::string longWord(5000, 'W');
    EXPECT_TRUE(less((longWord + " 2").c_str(), (longWord + " 10").c_str()));
    // Numbers beyond int saturate instead of overflowing.
    EXPECT_EQ(CSelectLabelDialog::CompareNames("Big 99999999999999999998", "Big 99999999999999999999"), 0);
}

TEST_F(SelectLabelTest, OpensSortedByFamilyAndNaturalNameAndHeaderClicksFlip)
{
    add({"Cable 10.label", "Sleeve"});
    add({"Cable 2.label", "Sleeve"});
    add({"Wire x 10.label", "Flag"});
    add({"Wire x 9.label", "Flag"});
    open();
    // The list opens with families ascending (Flag before Sleeve) and names in natural order
    // inside each family.
    EXPECT_EQ(column(CSelectLabelDialog::kName), (QStringList{"Wire x 9", "Wire x 10", "Cable 2", "Cable 10"}));
    EXPECT_EQ(column(CSelectLabelDialog::kWidth).front(), QStringLiteral("50 mm"));
    // The first click on the name header sorts by name alone, ascending; the second reverses it.
    clickHeader(CSelectLabelDialog::kName);
    EXPECT_EQ(column(CSelectLabelDialog::kName), (QStringList{"Cable 2", "Cable 10", "Wire x 9", "Wire x 10"}));
    clickHeader(CSelectLabelDialog::kName);
    EXPECT_EQ(column(CSelectLabelDialog::kName), (QStringList{"Wire x 10", "Wire x 9", "Cable 10", "Cable 2"}));
}

TEST_F(SelectLabelTest, PrinterAndFamilyFilters)
{
    add({"a.label", "Ferrule"});
    add({"b.label", "FERRULE"});
    add({"c.label", "Laser only", 50000, 0x4});
    open();
    // Families are listed once without regard to case.
    EXPECT_EQ(combo("family")->count(), 3);
    // Index 2 filters out c, whose printer types had a bit toggled off.
    combo("printerType")->setCurrentIndex(2); // Thermo
    EXPECT_EQ(column(CSelectLabelDialog::kName), (QStringList{"a", "b"}));
    dialog->Reload(); // the family list follows the type filters when refilled
    EXPECT_EQ(combo("family")->count(), 2);
    combo("printerType")->setCurrentIndex(0);
    // With all types shown again, the first family entry lists a and b, whose family names differ
    // only in case.
    combo("family")->setCurrentIndex(1);
    EXPECT_EQ(column(CSelectLabelDialog::kName), (QStringList{"a", "b"}));
}

TEST_F(SelectLabelTest, PreviewOkAndDeleteUseTheRealFileName)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder("images") + "/foo.png"));
    add({"FOO.LABEL", "Fam", 50000, 0, "foo.png"});
    // Same picture name, but a version this program does not read.
    add({"newer.label", "Fam", 50000, 0, "foo.png", {}, true});
    open();
    ASSERT_EQ(list()->topLevelItemCount(), 2);

    select("newer");
    // The newer file is listed, yet its picture is not resolved, so the preview path stays empty.
    EXPECT_TRUE(dialog->Preview()->Path().isEmpty());
    select("FOO");
    EXPECT_EQ(dialog->Preview()->Path(), folder("images") + "/foo.png");
    dialog->Preview()->repaint();
    // repaint() makes the preview load the file before HasPicture is asked.
    EXPECT_TRUE(dialog->Preview()->HasPicture());

    QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // The path keeps the file's name as written on disk, upper-case extension included.
    EXPECT_EQ(dialog->GetPath(), folder("labels") + "/FOO.LABEL");

    dialog->show();
    select("FOO");
    // The recorder answers Yes to the next question, so the answer must be queued before the
    // click.
    ui.answers.push_back(MessageAnswer::Yes);
    QTest::mouseClick(button("delete"), Qt::LeftButton);
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0].message.text, "Delete selected label, are you sure?");
    EXPECT_FALSE(QFile::exists(folder("labels") + "/FOO.LABEL"));
    // After the delete the list holds only the other label.
    EXPECT_EQ(column(CSelectLabelDialog::kName), (QStringList{"newer"}));
}

// A user whose folders have names in their own language (a home folder
// in Polish, Greek or Russian) sees the label pictures below them.
TEST_F(SelectLabelTest, PreviewInFoldersOfAnyScript)
{
    // Three home folders with non-ASCII names; the dialog is rebuilt for each, replacing the
    // previous one.
    for (const char* home : {"\xc5\x81ukasz", "\xce\x9d\xce\xaf\xce\xba\xce\xbf\xcf\x82", "\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd"}) {
        SCOPED_TRACE(home);
        const QString images = dir.filePath(QString::fromUtf8(home) + "/images");
        const QString labels = dir.filePath(QString::fromUtf8(home) + "/labels");
        ASSERT_TRUE(QDir().mkpath(images));
        ASSERT_TRUE(QDir().mkpath(labels));
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(images + "/foo.png"));
        write(labels + "/foo.label", fileBytes({"foo.label", "Fam", 50000, 0, "foo.png"}));
        dialog = std::make_unique<CSelectLabelDialog>();
        // Labels and images live below the non-ASCII folder; info is the fixture's shared one.
        dialog->SetFolders(labels, images, folder("info"));
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        select("foo");
        dialog->Preview()->repaint();
        EXPECT_TRUE(dialog->Preview()->HasPicture());
        const QImage shot = dialog->Preview()->grab().toImage();
        // The preview's middle pixel is the picture's red, so the picture was read through the
        // folder's name.
        EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(Qt::red));
    }
}

TEST_F(SelectLabelTest, ImportKeepsExistingFilesAndSelectsTheNewLabel)
{
    add({"kept.label", "Old"});
    const std::string original = fileBytes({"kept.label", "Old"});
    // A file with the same name as one already in labels, but with another family, to see whether
    // the import replaces it.
    write(folder("source") + "/kept.label", fileBytes({"kept.label", "Replacement"}));
    write(folder("source") + "/fresh.label", fileBytes({"fresh.label", "New"}));
    write(folder("source") + "/notes.txt", "ignored");
    open();
    // The recorder returns these three paths from the next open-many file dialog.
    ui.fileNameLists.push_back({folder("source") + "/kept.label", folder("source") + "/fresh.label",
                                folder("source") + "/notes.txt"});
    ui.answers.push_back(MessageAnswer::Yes);
    QTest::mouseClick(button("import"), Qt::LeftButton);

    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(ui.fileDialogs[0].kind, CRecordingUi::DialogKind::OpenMany);
    // Asked once, about kept.label only. After the answer Yes the existing file still holds its
    // original bytes, and notes.txt is not copied to labels.
    EXPECT_EQ(ui.questions.size(), 1u); // the existing file
    QFile kept(folder("labels") + "/kept.label");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll().toStdString(), original);
    EXPECT_FALSE(QFile::exists(folder("labels") + "/notes.txt"));
    ASSERT_NE(list()->currentItem(), nullptr);
    // The newly imported label becomes the current item.
    EXPECT_EQ(list()->currentItem()->text(CSelectLabelDialog::kName), QStringLiteral("fresh"));

    // A disk that cannot take the copy: nothing of it is left, and the
    // user is told why.
    write(folder("source") + "/full.label", fileBytes({"full.label", "New"}));
    ui.fileNameLists.push_back({folder("source") + "/full.label"});
    {
        // A file size limit of 100 bytes for the copy; it ends with the block, before the checks.
        testsupport::FileSizeLimit limit(100);
        ASSERT_TRUE(limit.active());
        QTest::mouseClick(button("import"), Qt::LeftButton);
    }
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(ui.messages[0].text.rfind("Can not copy ", 0), 0u) << ui.messages[0].text;
    // The message starts with "Can not copy " and ends with the system's text for EFBIG, the error
    // of a write beyond the limit.
    EXPECT_TRUE(ui.messages[0].text.ends_with(std::strerror(EFBIG))) << ui.messages[0].text;
    // Hidden files are listed too, so a partial copy under any name would show here.
    QStringList left = QDir(folder("labels")).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left, (QStringList{"fresh.label", "kept.label"}));
}

// Each file the import dialog offers is copied to its folder; a ".label"
// file that would not load (empty, cut, not a label) is not, and the user
// is told why.
TEST_F(SelectLabelTest, ImportCopiesWhatItOffersAndRefusesALabelFileThatDoesNotLoad)
{
    const std::string good = fileBytes({"good.label", "Fam"});
    struct Case {
        const char* file;
        std::string bytes;
        const char* into; // "" for not copied
        const char* told; // the start of the message, "" for none
    };
    // Files are sorted by extension: .label files go to labels when they load, pictures (extension
    // in either case) to images, and PDFs to info. The picture files hold only a few letters, so
    // their contents are not checked.
    const Case cases[] = {
        {"good.label", good, "labels", ""},
        {"empty.label", "", "", " is not a label definition file. It was not imported."},
        {"cut.label", good.substr(0, good.size() / 2), "", ""},
        {"text.label", "just some text, not a label", "", " is not a label definition file. It was not imported."},
        {"a.jpg", "jpg", "images", ""},   {"b.JPEG", "jpeg", "images", ""}, {"c.bmp", "bmp", "images", ""},
        {"d.png", "png", "images", ""},   {"e.wmf", "wmf", "images", ""},   {"f.pdf", "pdf", "info", ""},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString source = folder("source") + "/" + c.file;
        write(source, c.bytes);
        ui.messages.clear();
        ui.fileNameLists.push_back({source});
        QTest::mouseClick(button("import"), Qt::LeftButton);
        for (const char* into : {"labels", "images", "info"})
            EXPECT_EQ(QFile::exists(folder(into) + "/" + c.file), std::strcmp(into, c.into) == 0) << into;
        if (*c.into) {
            EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
            continue;
        }
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
        EXPECT_TRUE(ui.messages[0].text.ends_with(" It was not imported.")) << ui.messages[0].text;
        // An empty told matches anywhere, so for the cut file only the error icon and the ending
        // are checked.
        EXPECT_NE(ui.messages[0].text.find(c.told), std::string::npos) << ui.messages[0].text;
    }
    // Of all the cases, only good.label was added to the list.
    EXPECT_EQ(column(CSelectLabelDialog::kName), (QStringList{"good"}));
}

TEST_F(SelectLabelTest, ShowInfoAndF2)
{
    add({"a.label", "Fam", 50000, 0, {}, "a.pdf"});
    open();
    select("a");
    // The info file is opened through the desktop, which the recorder notes instead of running.
    QTest::mouseClick(button("showInfo"), Qt::LeftButton);
    ASSERT_EQ(ui.shellOpens.size(), 1u);
    EXPECT_TRUE(ui.shellOpens[0].endsWith(QStringLiteral("info/a.pdf")));
    // When the desktop open fails, the same button gives an error message instead.
    ui.desktopWorks = false;
    QTest::mouseClick(button("showInfo"), Qt::LeftButton);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text.rfind("Can not open ", 0), 0u);
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);

    // The window must be active for the F2 key to reach the list.
    QApplication::setActiveWindow(dialog.get());
    list()->setFocus();
    QTest::keyClick(list(), Qt::Key_F2);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].caption, "Label directory");
    // F2 shows the labels folder in a message captioned "Label directory".
    EXPECT_EQ(ui.messages[1].text, folder("labels").toStdString());
}
