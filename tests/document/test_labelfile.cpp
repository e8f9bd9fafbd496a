// The .label file, the embedded body and the stored printer settings.
#include "document/label/labelfile.h"
#include "platform/recordingui.h"
#include "support/bytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <vector>

namespace {

using testsupport::Bytes;

// A default-constructed value, with family "Wire" and a size of 70000 × 37000, describes the file
// that `exampleLabel` saves; `PlainFileIsByteExact` relies on that.
struct ExpectedLabel {
    std::string family = "Wire";
    int32_t width = 70000, height = 37000;
    uint32_t markingTypes = 63;
    std::string device, driver, port;
    // A value of 0 here is written as it stands, but it reads back as the default mask (see
    // `HeaderChecksAndDefaults`).
    uint32_t printerTypes = 0x8000000D;
    bool moduleMarking = false;
    // An empty block writes a settings flag of 0 and nothing after the fixed part.
    std::string settingsBlock; // whole block, with its five words
    std::vector<std::string> articleNumbers;
    // Selects the "lblF" version 110 layout with a 32-byte field and an article-number list,
    // instead of "LBLF" version 90.
    bool articleGeneration = false;
};

// The file image of a definition as the format lays it out.
std::string labelFileImage(const ExpectedLabel& e)
{
    Bytes o;
    // The 12-byte file header is the magic, the version and a third word. The label record starts
    // at offset 12, so the family-name length byte sits at 13 and its 65-byte field at 14.
    if (e.articleGeneration)
        o.raw("lblF").u32(110).u32(3);
    else
        o.raw("LBLF").u32(90).u32(3);
    // CLabel record, 106 bytes.
    o.u8(1).u8(uint8_t(e.family.size())).field(e.family, 65);
    o.u32(uint32_t(e.width)).u32(uint32_t(e.height)).u32(uint32_t(e.height)).u32(uint32_t(e.width));
    // Among these words, 3 and 8 read back as columns and rows, and 500 as the top of part 0.
    o.u32(3).u32(8).u32(0).u32(500).u32(0).u8(1).u16(1);
    o.u16(0).u32(0);                 // shape, radius
    o.u16(1).u16(9).u16(600).u16(900); // orientation, A4, paper size as constructed
    o.u32(e.markingTypes);
    // Two parts of 17 bytes each, 34 in all.
    for (int part = 0; part < 2; ++part)
        o.u8(0).u32(0).u32(0).u32(0).u32(0);
    // Two 256-byte fields and 3 more bytes; after them, the device field starts at
    // 12+106+6+8+4+34+512+3 = 685.
    o.field("", 256).field("", 256).u8(0).u16(0);
    // Three 81-byte fields fill 685..927, so the settings flag byte sits at 928.
    o.field(e.device, 81).field(e.driver, 81).field(e.port, 81);
    o.u8(e.settingsBlock.empty() ? 0 : 1).u32(e.printerTypes).u8(e.moduleMarking ? 1 : 0);
    // With this 90-byte field the fixed part ends at 1024. Any settings block follows there, and
    // article-number fields add 32+4 bytes plus 50 per number.
    o.field("", 90);
    o.raw(e.settingsBlock);
    if (e.articleGeneration) {
        o.field("", 32).u32(uint32_t(e.articleNumbers.size()));
        for (const std::string& n : e.articleNumbers)
            o.field(n, 50);
    }
    return o.s;
}

std::string settingsBlock(uint32_t major, uint32_t minor, uint32_t platform, const std::string& devmode,
                          uint32_t extra = 0)
{
    Bytes o;
    // Five header words (20 bytes), then the DEVMODE bytes. The fourth word is the public size
    // without the driver extra. For a 176-byte DEVMODE with an extra of 20, the words read 156 and
    // 20.
    o.u32(major).u32(minor).u32(platform).u32(uint32_t(devmode.size()) - extra).u32(extra).raw(devmode);
    return o.s;
}

// A Windows-looking DEVMODE: 156 bytes plus 20 driver bytes.
std::string windowsDevMode()
{
    // 176 bytes are 156 public bytes plus 20 driver bytes, matching `dmSize` and `dmDriverExtra`
    // below.
    std::string d(176, '\0');
    std::memcpy(d.data(), "Label Printer 300", 17);
    d[32] = 0x01; d[33] = 0x04; // dmSpecVersion 0x0401
    d[34] = 0x07;               // dmDriverVersion
    d[36] = char(156);          // dmSize
    d[38] = 20;                 // dmDriverExtra
    // The driver bytes get a repeating pattern, so a copy that loses or moves them cannot compare
    // equal.
    for (size_t i = 156; i < d.size(); ++i)
        d[i] = char(0xA0 + i % 16);
    return d;
}

template <class T>
std::unique_ptr<T> exampleLabel()
{
    // Setting the name and size leaves the label modified until it is saved.
    auto label = std::make_unique<T>();
    label->SetFamilyName("Wire");
    label->SetWidth(0, 70000, true);
    label->SetHeight(0, 37000);
    return label;
}


std::string readFile(const QString& path)
{
    QFile f(path);
    // An unreadable file yields an empty string, which never equals a written image.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll().toStdString();
}

void writeFile(const QString& path, const std::string& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), qint64(bytes.size()));
}

// A Windows system to load under when settings must not apply on the running one.
constexpr OsVersionInfo kWin7{6, 1, kPlatformIdWin32NT};

} // namespace

class LabelFileTest : public ::testing::Test {
protected:
    std::string path(const char* name) const { return QDir(dir.path()).filePath(name).toStdString(); }
    // Each test gets its own temporary folder, removed together with the fixture.
    QTemporaryDir dir;
};

TEST_F(LabelFileTest, PlainFileIsByteExact)
{
    auto label = exampleLabel<CLabelFileNew>();
    // Setters mark the label modified; a successful save clears the mark.
    ASSERT_TRUE(label->IsModified());
    LabelFileResult result;
    ASSERT_TRUE(label->SaveToFile(path("a.label"), &result)) << result.message;
    EXPECT_FALSE(label->IsModified());
    const std::string bytes = readFile(QString::fromStdString(path("a.label")));
    // The sizes add up to 1024: 12 + 106 + 6 + 8 + 4 + 34 + 512 + 3 + 243 + 1 + 4 + 1 + 90.
    EXPECT_EQ(bytes.size(), 1024u);
    EXPECT_EQ(bytes, labelFileImage({}));

    CLabelFileNew back;
    ASSERT_TRUE(back.LoadFromFile(path("a.label"), {}));
    EXPECT_TRUE(back.IsLoaded());
    EXPECT_EQ(back.GetFamilyName(), "Wire");
    EXPECT_EQ(back.GetColumns(), 3);
    EXPECT_EQ(back.GetRows(), 8);
    EXPECT_EQ(back.GetTop(0), 500);
    EXPECT_FALSE(back.IsStorePrinter());
    EXPECT_EQ(back.GetPrinterSettings(), nullptr);
    EXPECT_EQ(back.GetFilePath(), ""); // reading a file clears the path
}

TEST_F(LabelFileTest, ArticleNumberFileIsByteExact)
{
    // Up to the full hundred, the last slot included.
    for (int n : {0, 1, 3, 99, 100}) {
        auto label = exampleLabel<CLabelFileNewArticleNo>();
        ExpectedLabel e;
        e.articleGeneration = true;
        for (int i = 0; i < n; ++i) {
            e.articleNumbers.push_back("ART-" + std::to_string(i));
            ASSERT_TRUE(label->AddArticleNumber(e.articleNumbers.back()));
        }
        ASSERT_TRUE(label->SaveToFile(path("n.label")));
        const std::string bytes = readFile(QString::fromStdString(path("n.label")));
        // 1060 is the 1024 fixed bytes plus 32 + 4, and each number adds 50; for n = 3 that is
        // 1210.
        EXPECT_EQ(bytes.size(), 1060u + 50u * unsigned(n));
        EXPECT_EQ(bytes, labelFileImage(e));

        CLabelFileNewArticleNo back;
        ASSERT_TRUE(back.LoadFromFile(path("n.label"), {}));
        ASSERT_EQ(back.GetArticleNumberCount(), n);
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(back.GetArticleNumber(i), e.articleNumbers[size_t(i)]);
        // The same through the loader that picks the class by its magic.
        auto loaded = LoadLabelDefinitionFile(path("n.label"), {});
        ASSERT_NE(loaded, nullptr);
        ASSERT_EQ(loaded->GetArticleNumberCount(), n);
        if (n > 0) {
            // The last slot is checked so that the 100th number survives the loader that picks the
            // class by its magic.
            EXPECT_EQ(loaded->GetArticleNumber(n - 1), e.articleNumbers.back());
        }
        // Each class reads only its own generation.
        CLabelFileNew plain;
        LabelFileResult result;
        EXPECT_FALSE(plain.LoadFromFile(path("n.label"), {}, &result));
        EXPECT_EQ(result.status, LabelFileStatus::NotALabelFile);
    }
}

TEST_F(LabelFileTest, HeaderChecksAndDefaults)
{
    ExpectedLabel e;
    e.printerTypes = 0; // reads back as the default mask
    std::string bytes = labelFileImage(e);
    // Byte 4 is the low byte of the version word.
    bytes[4] = 0; // version 0 still loads
    writeFile(QString::fromStdString(path("v0.label")), bytes);
    CLabelFileNew label;
    ASSERT_TRUE(label.LoadFromFile(path("v0.label"), {}));
    EXPECT_EQ(label.GetPrinterTypes(), 0x8000000Du);

    ExpectedLabel a;
    a.articleGeneration = true;
    std::string newer = labelFileImage(a);
    // Version 111 is above the article generation's own, so both the class and the picking loader
    // refuse it.
    newer[4] = char(111);
    writeFile(QString::fromStdString(path("v111.label")), newer);
    CLabelFileNewArticleNo article;
    EXPECT_FALSE(article.LoadFromFile(path("v111.label"), {}));
    EXPECT_EQ(LoadLabelDefinitionFile(path("v111.label"), {}), nullptr);

    // Bytes that start with no label magic.
    writeFile(QString::fromStdString(path("other.label")), "PK\x03\x04 not a label");
    LabelFileResult result;
    EXPECT_EQ(LoadLabelDefinitionFile(path("other.label"), {}, &result), nullptr);
    EXPECT_EQ(result.status, LabelFileStatus::NotALabelFile);
    // A missing file gives `CannotOpen`, kept apart from `NotALabelFile`.
    EXPECT_EQ(LoadLabelDefinitionFile(path("missing.label"), {}, &result), nullptr);
    EXPECT_EQ(result.status, LabelFileStatus::CannotOpen);

    // The picking loader chooses `CLabelFileNew` for "LBLF" and, unlike `LoadFromFile`, keeps the
    // file path.
    auto picked = LoadLabelDefinitionFile(path("v0.label"), {});
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->GetTypeKey(), kKeyLabelFileNew);
    EXPECT_EQ(picked->GetFilePath(), path("v0.label"));
}

TEST_F(LabelFileTest, DamagedFieldsAreBoundedAndRefused)
{
    // A family-name length beyond its text and a field without NUL.
    ExpectedLabel e;
    std::string bytes = labelFileImage(e);
    // A length of 200 names more text than the 65-byte field holds, and no NUL ends the field. The
    // read must stop at 64 characters, within the field.
    bytes[13] = char(200);
    for (size_t i = 0; i < 65; ++i)
        bytes[14 + i] = 'F';
    // Printer device field without a NUL.
    const size_t deviceOffset = 12 + 106 + 6 + 8 + 4 + 34 + 512 + 3;
    for (size_t i = 0; i < 81; ++i)
        bytes[deviceOffset + i] = 'D';
    writeFile(QString::fromStdString(path("f.label")), bytes);
    CLabelFileNew label;
    ASSERT_TRUE(label.LoadFromFile(path("f.label"), {}));
    EXPECT_EQ(label.GetFamilyName(), std::string(64, 'F'));
    EXPECT_EQ(label.GetPrinterDevice(), std::string(80, 'D'));

    // Article-number counts outside 0..100.
    for (uint32_t count : {101u, 0xFFFFFFFFu, 0x7FFFFFFFu}) {
        ExpectedLabel a;
        a.articleGeneration = true;
        std::string img = labelFileImage(a);
        img.resize(img.size() - 4);
        img += Bytes().u32(count).s;
        writeFile(QString::fromStdString(path("c.label")), img);
        CLabelFileNewArticleNo article;
        LabelFileResult result;
        EXPECT_FALSE(article.LoadFromFile(path("c.label"), {}, &result));
        EXPECT_EQ(result.status, LabelFileStatus::Damaged) << count;
        // A refused list leaves the label with no numbers, not with some of them.
        EXPECT_EQ(article.GetArticleNumberCount(), 0);
    }

    // Settings sizes beyond what the file holds.
    ExpectedLabel s;
    // A size of 0xFFFFFFF0 plus an extra of 0x100 wraps to 0xF0 in 32 bits. Even that is more than
    // the 3 bytes present, so the block must be refused as damaged either way.
    s.settingsBlock = Bytes().u32(6).u32(1).u32(2).u32(0xFFFFFFF0u).u32(0x100u).raw("xyz").s;
    writeFile(QString::fromStdString(path("s.label")), labelFileImage(s));
    LabelFileResult result;
    EXPECT_FALSE(label.LoadFromFile(path("s.label"), {}, &result));
    EXPECT_EQ(result.status, LabelFileStatus::Damaged);
}

TEST_F(LabelFileTest, TruncationAtEveryOffsetFailsCleanly)
{
    ExpectedLabel e;
    e.articleGeneration = true;
    e.device = "Zebra";
    e.driver = "CUPS";
    e.port = "usb://Zebra";
    e.settingsBlock = settingsBlock(6, 1, 2, windowsDevMode(), 20);
    e.articleNumbers = {"A1", "B2"};
    const std::string full = labelFileImage(e);
    {
        CLabelFileNewArticleNo label;
        // Reading starts after the 12-byte file header and must consume the body exactly.
        RecordReader r(full.data() + 12, full.size() - 12);
        ASSERT_TRUE(label.Read(r, false, {}));
        EXPECT_EQ(r.remaining(), 0u);
    }
    // The older writers could end a file where a settings header would
    // start; such a file loads without settings.
    const size_t settingsStart = 1024;
    for (size_t cut = 0; cut < full.size(); ++cut) {
        CLabelFileNewArticleNo label;
        // Every body cut short fails, cuts below 12 leaving no bytes at all. With the article
        // generation, even a cut at 1024 still lacks the article fields.
        RecordReader r(full.data() + 12, cut < 12 ? 0 : cut - 12);
        EXPECT_FALSE(label.Read(r, false, {})) << cut;
        EXPECT_NE(r.status(), ReadStatus::Ok) << cut;
    }
    // File-level cuts inside the header, just before the settings, inside the settings header and
    // at the last byte. Each one must yield no object and a message.
    for (size_t cut : {size_t(0), size_t(3), size_t(11), settingsStart - 1, settingsStart + 15, full.size() - 1}) {
        writeFile(QString::fromStdString(path("t.label")), full.substr(0, cut));
        LabelFileResult result;
        EXPECT_EQ(LoadLabelDefinitionFile(path("t.label"), {}, &result), nullptr) << cut;
        EXPECT_NE(result.status, LabelFileStatus::Ok);
        EXPECT_FALSE(result.message.empty());
    }
    // An "LBLF" file that announces settings but ends before them.
    ExpectedLabel plain;
    std::string announced = labelFileImage(plain);
    // Offset 928 is the settings flag byte: the file announces a block but ends at 1024.
    announced[12 + 106 + 6 + 8 + 4 + 34 + 512 + 3 + 243] = 1;
    writeFile(QString::fromStdString(path("ann.label")), announced);
    CLabelFileNew label;
    ASSERT_TRUE(label.LoadFromFile(path("ann.label"), {}));
    EXPECT_EQ(label.GetPrinterSettings(), nullptr);
    // One that ends inside the settings header is incomplete.
    const std::string header = settingsBlock(6, 1, 2, windowsDevMode(), 20).substr(0, 20);
    // Keeping 1 to 19 of the 20 header bytes must give `Truncated` and store no settings.
    for (size_t kept : {size_t(1), size_t(15), size_t(16), size_t(19)}) {
        writeFile(QString::fromStdString(path("ann.label")), announced + header.substr(0, kept));
        LabelFileResult result;
        CLabelFileNew cut;
        EXPECT_FALSE(cut.LoadFromFile(path("ann.label"), {}, &result)) << kept;
        EXPECT_EQ(result.status, LabelFileStatus::Truncated) << kept;
        EXPECT_NE(result.message.find("is incomplete"), std::string::npos) << kept;
        EXPECT_EQ(cut.GetPrinterSettings(), nullptr) << kept;
    }
}

TEST(PrinterSettings, AcceptanceRule)
{
    const OsVersionInfo stored{6, 1, kPlatformIdWin32NT};
    // The cases pin the rule by example. Stored 6.1 is accepted on running 5.1 and 6.3 but not on
    // 10.0; 5.0 goes to 6.0 but 4.0 not to 5.0; a platform mismatch always refuses.
    EXPECT_TRUE(PrinterSettingsAcceptable(stored, {5, 1, kPlatformIdWin32NT}));
    EXPECT_TRUE(PrinterSettingsAcceptable(stored, {6, 3, kPlatformIdWin32NT}));
    EXPECT_FALSE(PrinterSettingsAcceptable(stored, {10, 0, kPlatformIdWin32NT}));
    EXPECT_TRUE(PrinterSettingsAcceptable({5, 0, 2}, {6, 0, 2}));
    EXPECT_FALSE(PrinterSettingsAcceptable({4, 0, 2}, {5, 0, 2}));
    EXPECT_FALSE(PrinterSettingsAcceptable({6, 1, 1}, {6, 1, 2}));
    // The block written on another system never applies to the running one, but a block from
    // `kLinuxOsVersion` does.
    EXPECT_FALSE(PrinterSettingsAcceptable(stored, RunningOsVersion()));
    EXPECT_TRUE(PrinterSettingsAcceptable(kLinuxOsVersion, RunningOsVersion()));
    // The Linux platform id is above 3, so it cannot equal the small platform values used in these
    // cases.
    EXPECT_NE(kPlatformIdLinux, 0u);
    EXPECT_GT(kPlatformIdLinux, 3u);
}

TEST_F(LabelFileTest, AcceptedSettingsAreHeldOnTheirSystem)
{
    ExpectedLabel e;
    e.device = "Label Printer 300";
    e.driver = "winspool";
    e.port = "USB001";
    e.settingsBlock = settingsBlock(6, 1, 2, windowsDevMode(), 20);
    const std::string image = labelFileImage(e);
    writeFile(QString::fromStdString(path("w.label")), image);

    for (uint32_t major : {5u, 6u}) {
        LabelReadOptions options;
        // Majors 5 and 6 on the same platform both accept a block stored as 6.1.
        options.running = {major, 2, kPlatformIdWin32NT};
        CLabelFileNew label;
        ASSERT_TRUE(label.LoadFromFile(path("w.label"), options));
        EXPECT_TRUE(label.IsStorePrinterSettings());
        EXPECT_TRUE(label.IsStorePrinter());
        EXPECT_TRUE(label.ArePrinterSettingsApplicable(options.running));
        ASSERT_NE(label.GetPrinterSettings(), nullptr);
        EXPECT_EQ(label.GetPrinterSettings()->Size(), 156u);
        EXPECT_EQ(label.GetPrinterSettings()->DriverExtra(), 20u);

        CRecordingUi ui;
        UiScope installed(ui);
        // 1025 is 0x0401, built from bytes 32 and 33 (0x01, 0x04). The other three values come
        // from bytes 34, 36 and 38.
        label.showDevModeInfo();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].caption, "CLabelFileNew::showDevModeInfo()");
        EXPECT_EQ(ui.messages[0].text, "m_pDevMode->dmSpecVersion = 1025\r\n"
                                       "m_pDevMode->dmDriverVersion = 7\r\nm_pDevMode->dmSize = 156\r\n"
                                       "m_pDevMode->dmDriverExtra = 20");
    }
}

TEST_F(LabelFileTest, ForeignSettingsSurviveLoadAndSave)
{
    ExpectedLabel e;
    e.device = "Label Printer 300";
    e.driver = "winspool";
    e.port = "USB001";
    e.settingsBlock = settingsBlock(6, 1, 2, windowsDevMode(), 20);
    const std::string image = labelFileImage(e);
    writeFile(QString::fromStdString(path("w.label")), image);

    // A newer major, another platform and the running system each leave the block foreign.
    for (OsVersionInfo running : {OsVersionInfo{10, 0, kPlatformIdWin32NT}, OsVersionInfo{6, 1, 1}, RunningOsVersion()}) {
        CRecordingUi ui;
        UiScope installed(ui);
        LabelReadOptions options;
        options.running = running;
        options.messages = true;
        CLabelFileNew label;
        ASSERT_TRUE(label.LoadFromFile(path("w.label"), options));
        // A block that is not applied is still kept, so saving writes it back unchanged.
        EXPECT_TRUE(label.IsStorePrinterSettings()); // kept, so stored
        EXPECT_FALSE(label.ArePrinterSettingsApplicable(running));
        ASSERT_NE(label.GetPrinterSettings(), nullptr);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, kForeignPrinterSettingsMessage);
        // A Windows block never decodes as this program's own settings.
        EXPECT_FALSE(DecodeLinuxPrinterSettings(*label.GetPrinterSettings()).has_value());

        ASSERT_TRUE(label.SaveToFile(path("again.label")));
        EXPECT_EQ(readFile(QString::fromStdString(path("again.label"))), image);

        // One toggle drops them.
        label.ToggleStorePrinterSettings();
        EXPECT_FALSE(label.IsStorePrinterSettings());
        EXPECT_EQ(label.GetPrinterSettings(), nullptr);
        ASSERT_TRUE(label.SaveToFile(path("dropped.label")));
        EXPECT_EQ(readFile(QString::fromStdString(path("dropped.label"))).size(), 1024u);
    }

    // Messages off: nothing is shown.
    CRecordingUi ui;
    UiScope installed(ui);
    CLabelFileNew quiet;
    // `messages` is off by default, so a foreign block is kept without being reported.
    LabelReadOptions options;
    options.running = {10, 0, kPlatformIdWin32NT};
    ASSERT_TRUE(quiet.LoadFromFile(path("w.label"), options));
    EXPECT_TRUE(ui.messages.empty());

    // The embedded body keeps the block too.
    RecordWriter w;
    quiet.WriteTagged(w);
    RecordReader r(w.data());
    // `WriteTagged` puts the type key first. The body is then read with the embedded flag, and the
    // block must come through it unchanged.
    ASSERT_EQ(r.i16(), kKeyLabelFileNew);
    auto embedded = CreateLabelForTypeKey(kKeyLabelFileNew);
    ASSERT_TRUE(embedded->Read(r, true, options));
    EXPECT_TRUE(r.atEnd());
    auto* back = static_cast<CLabelFileNew*>(embedded.get());
    ASSERT_NE(back->GetPrinterSettings(), nullptr);
    EXPECT_EQ(*back->GetPrinterSettings(), *quiet.GetPrinterSettings());
}

TEST_F(LabelFileTest, OwnSettingsRoundTrip)
{
    LinuxPrinterSetup setup;
    setup.queueName = "Brady_BBP12_thermal_transfer_line_3";
    setup.orientation = 2;
    setup.paperCode = 256;
    setup.paperLength = 380;
    setup.paperWidth = 1000;
    setup.copies = 2;
    setup.pageSizeId = int32_t(QPageSize::Custom);
    setup.pageWidthUm = 100000;
    setup.pageHeightUm = 38000;
    setup.marginLeftUm = 1500;
    setup.marginTopUm = 1000;
    setup.marginRightUm = 1500;
    setup.marginBottomUm = 2000;
    // The encoded block mimics a DEVMODE: 156 public bytes plus a private part counted as driver
    // extra.
    const CPrinterSettings block = EncodeLinuxPrinterSettings(setup);
    EXPECT_EQ(block.Origin(), kLinuxOsVersion);
    EXPECT_EQ(block.Size(), 156u);
    EXPECT_EQ(block.DevModeSize(), 156u);
    EXPECT_EQ(block.DevModeDriverExtra(), block.DriverExtra());
    EXPECT_EQ(block.SpecVersion(), 0x0401u);
    // The public part reads like a DEVMODE.
    EXPECT_EQ(block.Bytes().substr(0, 31), setup.queueName.substr(0, 31));
    EXPECT_EQ(uint8_t(block.Bytes()[44]), 2);      // orientation
    EXPECT_EQ(uint8_t(block.Bytes()[47]), 1);      // paper 256, high byte

    auto label = exampleLabel<CLabelFileNewArticleNo>();
    ASSERT_TRUE(label->SetPrinterNames(setup.queueName, "CUPS", "ipp://localhost/printers/x"));
    // Printer names are stored only once this toggle is on.
    label->ToggleStorePrinter();
    label->SetPrinterSettings(block);
    label->AddArticleNumber("BR-1");
    ASSERT_TRUE(label->SaveToFile(path("own.label")));

    // The block must round-trip byte for byte and decode back to the same setup.
    auto back = LoadLabelDefinitionFile(path("own.label"), {});
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetArticleNumberCount(), 1);
    EXPECT_TRUE(back->IsStorePrinter());
    EXPECT_TRUE(back->IsStorePrinterSettings());
    ASSERT_NE(back->GetPrinterSettings(), nullptr);
    EXPECT_EQ(*back->GetPrinterSettings(), block);
    const auto decoded = DecodeLinuxPrinterSettings(*back->GetPrinterSettings());
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, setup);

    // On another system our block is kept but not applied.
    LabelReadOptions windows;
    windows.running = kWin7;
    auto there = LoadLabelDefinitionFile(path("own.label"), windows);
    ASSERT_NE(there, nullptr);
    EXPECT_TRUE(there->IsStorePrinterSettings());
    EXPECT_FALSE(there->ArePrinterSettingsApplicable(kWin7));
    EXPECT_EQ(*there->GetPrinterSettings(), block);

    // A damaged private part decodes to nothing, without reading past it.
    std::string bytes = block.Bytes();
    // A length of 0xFFFF runs past the private part; decoding must fail instead of reading beyond
    // it.
    bytes[156 + 8] = char(0xFF); // first item's length
    bytes[156 + 9] = char(0xFF);
    EXPECT_FALSE(DecodeLinuxPrinterSettings(CPrinterSettings(block.Origin(), block.Size(), block.DriverExtra(), bytes))
                     .has_value());
    // A block of 10 bytes has no private part at all.
    EXPECT_FALSE(DecodeLinuxPrinterSettings(CPrinterSettings(block.Origin(), 10, 0, bytes.substr(0, 10))).has_value());
}

TEST_F(LabelFileTest, EmbeddedBodyKeepsTheWholePath)
{
    auto label = exampleLabel<CLabelFileNewArticleNo>();
    const std::string longPath = "/home/operator/" + std::string(300, 'p') + ".label";
    label->SetFilePath(longPath);
    RecordWriter w;
    label->Write(w, true);
    // A body of 1012 bytes, plus a 257-byte path field in the embedded form, plus 36
    // article-number bytes for an empty list.
    EXPECT_EQ(w.size(), 1012u + 257u + 36u);
    EXPECT_EQ(label->GetFilePath(), longPath); // not cut in memory

    // A path cut to its field would name some other file, which a later
    // Save would write without asking: no path is stored instead, so Save
    // asks for a name. A path that fits comes back whole.
    CLabelFileNewArticleNo back;
    RecordReader r(w.data());
    ASSERT_TRUE(back.Read(r, true, {}));
    EXPECT_EQ(back.GetFilePath(), "");
    // A path of 256 characters fits the field, while the long one (321 characters) is dropped.
    const std::string fitting = "/" + std::string(255, 'f');
    label->SetFilePath(fitting);
    RecordWriter fw;
    label->Write(fw, true);
    RecordReader fr(fw.data());
    ASSERT_TRUE(back.Read(fr, true, {}));
    EXPECT_EQ(back.GetFilePath(), fitting);

    // Older generations in a template record.
    for (int16_t key : {kKeyLabel, kKeyLabelExt, kKeyLabelExtExt}) {
        auto old = CreateLabelForTypeKey(key);
        ASSERT_NE(old, nullptr);
        old->SetWidth(0, 20000, true);
        old->SetHeight(0, 10000);
        RecordWriter ow;
        old->WriteTagged(ow);
        // The key's 2 bytes and the 106-byte record, plus 6 or 8 bytes by generation as the
        // formula gives.
        const size_t expected = 2 + 106 + (key <= kKeyLabelExt ? 6 : 0) + (key == kKeyLabelExtExt ? 8 : 0);
        EXPECT_EQ(ow.size(), expected);
        RecordReader orr(ow.data());
        auto read = CreateLabelForTypeKey(orr.i16());
        ASSERT_TRUE(read->Read(orr, true, {}));
        EXPECT_EQ(read->GetTypeKey(), key);
        EXPECT_EQ(read->GetWidth(0), 20000);
    }
    // Keys 137 and 141 make no object; in a template record they are reported as damage.
    EXPECT_EQ(CreateLabelForTypeKey(137), nullptr);
    EXPECT_EQ(CreateLabelForTypeKey(141), nullptr);
}

TEST_F(LabelFileTest, FailedSaveKeepsTheOldFileAndReports)
{
    auto label = exampleLabel<CLabelFileNew>();
    ASSERT_TRUE(label->SaveToFile(path("keep.label")));
    const std::string before = readFile(QString::fromStdString(path("keep.label")));

    label->SetFamilyName("Changed");
    LabelFileResult result;
    EXPECT_FALSE(label->SaveToFile(path("no/such/folder/x.label"), &result));
    EXPECT_EQ(result.status, LabelFileStatus::CannotSave);
    EXPECT_FALSE(result.message.empty());
    // A failed save neither clears the modified mark nor changes the stored path.
    EXPECT_TRUE(label->IsModified()); // still unsaved

    // A file in a folder we may not write to.
    QDir(dir.path()).mkdir("ro");
    const std::string roPath = path("ro/keep.label");
    ASSERT_TRUE(label->SaveToFile(roPath));
    const std::string roBefore = readFile(QString::fromStdString(roPath));
    // The folder becomes read-only, and write access is restored before any check, so the
    // temporary folder can still be removed.
    QFile::setPermissions(QString::fromStdString(path("ro")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    label->SetFamilyName("Changed again");
    const bool saved = label->SaveToFile(roPath, &result);
    QFile::setPermissions(QString::fromStdString(path("ro")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!saved) { // root may write anyway
        EXPECT_EQ(readFile(QString::fromStdString(roPath)), roBefore);
        EXPECT_TRUE(label->IsModified());
    }
    // The failed saves must not touch the file saved first.
    EXPECT_EQ(readFile(QString::fromStdString(path("keep.label"))), before);
}

TEST_F(LabelFileTest, SaveAndSaveAsAskForAName)
{
    auto label = exampleLabel<CLabelFileNew>();
    CRecordingUi ui;
    UiScope installed(ui);
    // No file name is queued, so the dialog returns none and Save counts as cancelled.
    EXPECT_FALSE(label->Save("/labels/")); // cancelled
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    const CRecordingUi::FileDialog& first = ui.fileDialogs[0];
    EXPECT_EQ(first.kind, CRecordingUi::DialogKind::Save);
    EXPECT_EQ(first.request.defaultExtension, "label");
    EXPECT_EQ(first.request.filter, "Label files (*.label)|*.label||");
    EXPECT_EQ(first.request.folder, "/labels/");
    EXPECT_TRUE(first.request.initialName.isEmpty());
    // Save's dialog does not confirm overwriting; Save As's dialog does.
    EXPECT_FALSE(first.request.confirmOverwrite);
    EXPECT_EQ(label->GetFilePath(), "");

    ui.fileNames.push_back(QString::fromStdString(path("chosen.label")));
    ASSERT_TRUE(label->Save("/labels/"));
    EXPECT_EQ(label->GetFilePath(), path("chosen.label"));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(path("chosen.label"))));

    // Save with a path does not ask; Save As always does.
    ui.fileDialogs.clear();
    ASSERT_TRUE(label->Save("/labels/"));
    EXPECT_TRUE(ui.fileDialogs.empty());
    // Save As into a missing folder fails once the name is chosen. The failure is shown as an
    // error, and the path is not changed.
    ui.fileNames.push_back(QString::fromStdString(path("missing/dir/other.label")));
    EXPECT_FALSE(label->SaveAs("/labels/"));
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_TRUE(ui.fileDialogs[0].request.confirmOverwrite);
    EXPECT_EQ(ui.fileDialogs[0].request.initialName, QString::fromStdString(path("chosen.label")));
    ASSERT_EQ(ui.messages.size(), 1u); // the failure was reported
    EXPECT_EQ(ui.messages[0].icon, MessageIcon::Error);
    EXPECT_NE(ui.messages[0].text.find("Can not save file"), std::string::npos);
    // The label's file is still the one last written, for Save and Save As.
    EXPECT_EQ(label->GetFilePath(), path("chosen.label"));
    ui.fileDialogs.clear();
    ASSERT_TRUE(label->Save("/labels/"));
    EXPECT_TRUE(ui.fileDialogs.empty());

    // A stored file in a folder that is not this user's (another user's or
    // machine's, come with a project): Save As starts in the labels folder
    // with the file's name.
    for (const std::string& stored : {std::string("/nonexistent/other user/Labels/theirs.label"),
                                      std::string(VSL_SOURCE_DIR "/CMakeLists.txt/theirs.label")}) {
        SCOPED_TRACE(stored);
        label->SetFilePath(stored);
        ui.fileDialogs.clear();
        ui.fileNames = {std::nullopt};
        EXPECT_FALSE(label->SaveAs("/labels/"));
        ASSERT_EQ(ui.fileDialogs.size(), 1u);
        EXPECT_EQ(ui.fileDialogs[0].request.folder, "/labels/");
        EXPECT_EQ(ui.fileDialogs[0].request.initialName, "theirs.label");
        EXPECT_EQ(label->GetFilePath(), stored);
    }
}

TEST(LabelFileSamples, SettingsOfOurOwnFromAnotherWriter)
{
    // A file written by the seed-corpus generator, not by this program.
    const std::string sample = VSL_SOURCE_DIR "/fuzz/corpus/fuzz_label/linux_settings.label";
    // `VSL_SOURCE_DIR` must name the source tree so the corpus file is found.
    auto label = LoadLabelDefinitionFile(sample, {});
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetPrinterDevice(), "Zebra");
    EXPECT_TRUE(label->IsStorePrinterSettings());
    ASSERT_NE(label->GetPrinterSettings(), nullptr);
    const auto setup = DecodeLinuxPrinterSettings(*label->GetPrinterSettings());
    ASSERT_TRUE(setup.has_value());
    EXPECT_EQ(setup->queueName, "Zebra");
    EXPECT_EQ(setup->orientation, 2);
    EXPECT_EQ(setup->paperCode, 256);
    EXPECT_EQ(setup->pageWidthUm, 100000);
    EXPECT_EQ(setup->marginBottomUm, 1000);
}
