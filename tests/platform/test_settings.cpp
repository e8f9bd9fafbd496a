// The settings store: the defaults of the settings table on an empty
// profile, values written and read back, and names holding separators.
#include "platform/settings.h"

#include "support/file_size_limit.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// Each test gets a new temporary folder, and the store points at a "cfg" folder inside it that is
// not yet made; the first test shows that reading alone never creates the store file.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        settings::SetStoreFolder(m_dir.filePath("cfg"));
    }
    // The store is pointed away before m_dir is deleted, so no later test writes into a folder
    // that is gone.
    void TearDown() override { settings::SetStoreFolder({}); }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(SettingsTest, EmptyProfileGivesTheTableDefaults)
{
    using namespace settings;
    EXPECT_EQ(GetText(kDefaultFont, kFontFacename), "Arial");
    EXPECT_EQ(GetInt(kDefaultFont, kFontSize), -13);
    EXPECT_EQ(GetInt(kDefaultFont, kFontWeight), 400);
    EXPECT_EQ(GetInt(kDefaultFont, kFontItalic), 0);
    EXPECT_EQ(GetText(kTableFont, kTableFontName), "System");
    EXPECT_EQ(GetInt(kTableFont, kTableFontSize), -12);
    EXPECT_EQ(GetInt(kTableFont, kTableFontCharSet), 1);
    EXPECT_EQ(GetInt(kDefaultBarcode, kBarcodeModule), 191);
    EXPECT_EQ(GetInt(kDefaultBarcode, kBarcodeHeight), 12700);
    EXPECT_EQ(GetText(kDefaultBarcode, kBarcodeQrEccLevel), "M");
    EXPECT_EQ(GetText(kDefaultBarcode, kBarcodeQrVersion), "");
    // "Size" of the barcode section has no default: the caller's fallback.
    EXPECT_FALSE(DefaultInt(kDefaultBarcode, kBarcodeSize).has_value());
    EXPECT_EQ(GetInt(kDefaultBarcode, kBarcodeSize, 77), 77);
    // The table default for a printer key wins over the caller's fallback 5, for any printer name.
    EXPECT_EQ(GetInt(PrinterSection("Any"), kPrinterLeftCompensation, 5), 0);
    // The delimiter is stored as an integer character code, so it compares equal to ';'.
    EXPECT_EQ(GetInt(kTextImport, kImportDelimiter), ';');
    EXPECT_EQ(GetInt(kTextImport, FixedLengthKey(2)), 10);
    EXPECT_EQ(GetInt(kTextImport, FixedLengthKey(3)), -1);
    // Index 25 gives the letter Z as the key's suffix.
    EXPECT_EQ(FixedLengthKey(25), "Fixed length Z");
    EXPECT_EQ(GetInt(kWorkspace, kApplicationLook), 214);
    EXPECT_TRUE(Sections().empty());
    EXPECT_FALSE(QFile::exists(StoreFile()));
}

TEST_F(SettingsTest, ValuesRoundTripAndBadIntegersReadAsMissing)
{
    using namespace settings;
    WriteInt(kDefaultFont, kFontSize, -24);
    WriteText(kDefaultFont, kFontFacename, "Fr\xE4kt"); // cp1252
    EXPECT_EQ(GetInt(kDefaultFont, kFontSize), -24);
    EXPECT_EQ(GetText(kDefaultFont, kFontFacename), "Fr\xE4kt");
    EXPECT_TRUE(HasValue(kDefaultFont, kFontSize));
    EXPECT_TRUE(QFile::exists(StoreFile()));

    // Text that is not a number and a number outside the int range both read as missing, so the
    // table default 400 comes back.
    WriteText(kDefaultFont, kFontWeight, "heavy");
    EXPECT_EQ(GetInt(kDefaultFont, kFontWeight), 400);
    WriteText(kDefaultFont, kFontWeight, "99999999999");
    EXPECT_EQ(GetInt(kDefaultFont, kFontWeight), 400);
}

// A write the store does not take is kept, with its reason, until it is
// asked for once; the first one is the one said.
TEST_F(SettingsTest, AWriteTheStoreDoesNotTakeIsToldOnceWithItsReason)
{
    using namespace settings;
    struct Case {
        const char* what;
        std::function<void()> write;
        const char* reason;
    };
    // An empty file named "plain" stands where a folder is needed, so a store folder below it can
    // not be made.
    QFile plain(m_dir.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // The reason expected for the full disk is the C library's message for EFBIG.
    const std::string full = std::strerror(EFBIG);
    const Case cases[] = {
        {"the folder can not be made", [] { WriteInt(kDefaultFont, kFontSize, -24); }, "can not be made"},
        {"a text", [] { WriteText(kDefaultFont, kFontFacename, "Arial"); }, "can not be made"},
        {"a path", [] { WritePath(kRecentFileList, "File1", "/x.proj"); }, "can not be made"},
    };
    SetStoreFolder(m_dir.filePath("plain/cfg")); // below a file
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(TakeWriteFailure().has_value());
        // Two failing writes, yet only one failure is taken, and the take after it finds nothing.
        c.write();
        c.write();
        const std::optional<std::string> failure = TakeWriteFailure();
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->rfind("The settings could not be saved in " + QFile::encodeName(StoreFile()).toStdString() + ": ", 0), 0u)
            << *failure;
        EXPECT_NE(failure->find(c.reason), std::string::npos) << *failure;
        EXPECT_FALSE(TakeWriteFailure().has_value());
    }

    // A full disk.
    SetStoreFolder(m_dir.filePath("cfg"));
    WriteText(kDefaultFont, kFontFacename, "Arial");
    EXPECT_FALSE(TakeWriteFailure().has_value());
    {
        // The limit is dropped at the end of the block, before the failure is taken; active() must
        // hold or the write below would not fail.
        testsupport::FileSizeLimit limit(8);
        ASSERT_TRUE(limit.active());
        WriteText(kDefaultFont, kFontFacename, std::string(200, 'x'));
    }
    const std::optional<std::string> failure = TakeWriteFailure();
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->ends_with(": " + full + ".")) << *failure;
}

TEST_F(SettingsTest, NamesWithSeparatorsRoundTrip)
{
    using namespace settings;
    // A printer section is "Printer = " followed by the name as given, backslash included.
    const std::string printer = PrinterSection("HP\\LaserJet");
    EXPECT_EQ(printer, "Printer = HP\\LaserJet");
    const std::string other = PrinterSection("//server/queue %2F");
    WriteInt(printer, kPrinterLeftCompensation, 150);
    WriteInt(other, "a/b\\c", 7);
    EXPECT_EQ(GetInt(printer, kPrinterLeftCompensation), 150);
    EXPECT_EQ(GetInt(other, "a/b\\c"), 7);
    // Nothing leaked into groups named after the parts.
    EXPECT_EQ(GetInt(PrinterSection("HP"), kPrinterLeftCompensation), 0);

    // Sections come back in no set order, so they are sorted before the comparison.
    std::vector<std::string> sections = Sections();
    std::sort(sections.begin(), sections.end());
    EXPECT_EQ(sections, (std::vector<std::string>{other, printer}));
    EXPECT_EQ(Keys(other), (std::vector<std::string>{"a/b\\c"}));
    // The escape must undo exactly, including a '%' already in the name, or names like the one
    // passed to PrinterSection above would not round trip.
    EXPECT_EQ(UnescapeName(EscapeName("100%/\\")), "100%/\\");
    EXPECT_EQ(EscapeName("a/b"), QString("a%2Fb"));
}
