// The print run's look at the barcodes before it prints: a text a symbol
// cannot carry asks first, a long look shows progress, and the header,
// footer and every number of a counter are looked at.
#include "printrun_fixture.h"

using namespace printruntest;

TEST_F(PrintRunTest, ABarcodeThatCannotCarryTheTextOfARowAsksFirstAndNoPrintsNothing)
{
    // Rows 1 and 2 hold a text every symbology carries, row 3 the case's.
    struct Case {
        std::string symbology;
        std::string text;
        bool encodable;
    };
    const std::string qr = std::string("QR Code") + '\xAE';
    const Case cases[] = {
        {"Code 39", "AB-12 $/+%.", true},
        {"Code 39", "ArticleNo", false}, // lowercase letters are drawn as spaces
        {"Code 39", "\xC4" "B", false},
        {"Code 39", std::string(200, 'A'), true},
        {"Code 39", std::string(201, 'A'), false}, // cut at 200
        {"2/5 Interleaved", "12345", true},
        {"2/5 Interleaved", "ABCD", false}, // drawn as 0000
        {"2/5 Interleaved", "12 45", false},
        {"2/5 Interleaved", std::string(201, '7'), false},
        {"EAN 13", "123", true},
        {"EAN 13", "4006381333931", true},  // with its own check digit
        {"EAN 13", "4006381333932", false}, // a wrong check digit is replaced
        {"EAN 13", "40063813339310", false},
        {"EAN 13", "EAN", false},
        {"UPCA", "036000291452", true},
        {"UPCA", "036000291453", false},
        {"UPCA", "0360002914521", false},
        {"EAN 8", "96385074", true},
        {"EAN 8", "9638-507", false},
        {"Code 128", "Label 0042\t~", true},
        {"Code 128", "K\xE4" "bel", false}, // drawn as nothing
        {"Code 128", std::string(198, 'A'), true},
        {"Code 128", std::string(199, 'A'), false},
        {"Code 128", "10AB\xB6" "21", false},
        {"EAN 128", "10AB\xB6" "21", true}, // its FNC1 character
        {qr, "Gr\xFC\xDF" "e\x01 any byte", true},
    };
    for (const Case& c : cases) {
        const std::string where = c.symbology + " \"" + c.text.substr(0, 20) + "\"";
        CGraphCollection& area = *tpl().GetArea(0);
        area.RemoveAll();
        addLogger(0);
        auto b = std::make_unique<CGraphBarcode>();
        b->SetSymbologyName(c.symbology);
        b->SetSourceColumnText("A");
        b->SetWidth(45000);
        b->SetHeight(18000);
        area.AddTail(std::move(b));
        for (int r = 0; r < 2; ++r)
            doc.GetTable(0)->SetCellText(r, 0, "12");
        doc.GetTable(0)->SetCellText(2, 0, c.text);
        m_ui.questions.clear();
        log.clear();
        ASSERT_EQ(run(), c.encodable) << where;
        if (c.encodable) {
            EXPECT_TRUE(m_ui.questions.empty()) << where;
            EXPECT_EQ(labels(), seq(1, 3)) << where;
            continue;
        }
        ASSERT_EQ(m_ui.questions.size(), 1u) << where;
        const CRecordingUi::Question& q = m_ui.questions[0];
        EXPECT_EQ(q.message.text, "Row 3: the barcode cannot encode \"" + c.text + "\". Print anyway?");
        EXPECT_EQ(q.buttons, MessageButtons::YesNo);
        EXPECT_EQ(q.defaultAnswer, MessageAnswer::No);
        EXPECT_TRUE(log.empty()) << where;
    }
    EXPECT_TRUE(messages().empty());

    // Yes prints every row. A fixed text in a group is the same on every
    // label: row 1 names it.
    static_cast<CGraphBarcode*>(tpl().GetArea(0)->GetAt(1))->SetSymbologyName("Code 39");
    doc.GetTable(0)->SetCellText(2, 0, "ArticleNo");
    m_ui.questions.clear();
    log.clear();
    m_ui.answers.push_back(MessageAnswer::Yes);
    ASSERT_TRUE(run());
    EXPECT_EQ(m_ui.questions.size(), 1u);
    EXPECT_EQ(labels(), seq(1, 3));
    auto fixed = std::make_unique<CGraphBarcode>();
    fixed->SetSourceKind(kTextKindFixed);
    fixed->SetText("lower");
    fixed->SetWidth(45000);
    fixed->SetHeight(18000);
    auto group = std::make_unique<CGraphGroup>();
    group->AddTail(std::move(fixed));
    tpl().GetArea(0)->AddTail(std::move(group));
    EXPECT_FALSE(doc.CheckBeforePrint());
    ASSERT_EQ(m_ui.questions.size(), 2u);
    EXPECT_EQ(m_ui.questions[1].message.text, "Row 1: the barcode cannot encode \"lower\". Print anyway?");
}

// The look at the barcodes of many rows shows how far it is; Cancel at any
// step prints nothing and asks nothing, and a question about a row comes
// once the window has closed. Few rows open no window.
TEST_F(PrintRunTest, ALongBarcodeCheckShowsProgressAndCancelPrintsNothing)
{
    constexpr int kRows = 2000;
    doc.SetBarcodeCheckProgress(kRows / 2); // lowered: the rows are twice as many
    CGraphCollection& area = *tpl().GetArea(0);
    area.RemoveAll();
    addLogger(0);
    auto b = std::make_unique<CGraphBarcode>();
    b->SetSymbologyName("EAN 13");
    b->SetSourceColumnText("A");
    b->SetWidth(45000);
    b->SetHeight(18000);
    area.AddTail(std::move(b));
    struct Case {
        const char* name;
        int rows;
        int cancelAt;  // -1: never
        int badRow;    // 1-based row the barcode cannot carry; 0: none
        bool window;
        bool printed;
    };
    const Case cases[] = {
        {"cancelled at once", kRows, 0, 0, true, false},
        {"cancelled later", kRows, 7, kRows, true, false},
        {"checked whole", kRows, -1, 0, true, true},
        {"a row asked about", kRows, -1, kRows - 1, true, false},
        {"few rows", kRows / 4, 0, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.GetTable(0)->RemoveAllRows();
        for (int r = 0; r < c.rows; ++r)
            doc.GetTable(0)->SetCellText(r, 0, r + 1 == c.badRow ? "EAN" : "123");
        m_ui.questions.clear();
        m_ui.calls.clear();
        m_ui.progressTexts.clear();
        m_ui.progressSteps.clear();
        m_ui.cancelAtStep = c.cancelAt;
        EXPECT_EQ(doc.CheckBeforePrint(), c.printed);
        m_ui.cancelAtStep = -1;
        EXPECT_EQ(m_ui.progressDepth, 0) << "the window closes";
        EXPECT_TRUE(messages().empty());
        if (!c.window) {
            EXPECT_TRUE(m_ui.progressTexts.empty());
            continue;
        }
        EXPECT_EQ(m_ui.progressTexts, std::vector<std::string>{"Checking the barcodes of the labels..."});
        if (c.cancelAt >= 0) {
            EXPECT_EQ(int(m_ui.progressSteps.size()), c.cancelAt + 1) << "no step after Cancel";
            EXPECT_TRUE(m_ui.questions.empty());
            continue;
        }
        ASSERT_GE(m_ui.progressSteps.size(), 8u);
        for (size_t i = 1; i < m_ui.progressSteps.size(); ++i)
            EXPECT_GT(m_ui.progressSteps[i].first, m_ui.progressSteps[i - 1].first);
        EXPECT_EQ(m_ui.questions.size(), c.badRow ? 1u : 0u);
        if (c.badRow) {
            const auto end = std::find(m_ui.calls.begin(), m_ui.calls.end(), "EndProgress");
            const auto ask = std::find(m_ui.calls.begin(), m_ui.calls.end(), "Ask");
            EXPECT_LT(end - m_ui.calls.begin(), ask - m_ui.calls.begin()) << "asked after the window closed";
        }
    }
}

TEST_F(PrintRunTest, TheBarcodeCheckCoversThePrintedHeaderAndFooterAndEveryNumberOfACounter)
{
    // No table: a sheet of twelve labels. A header and a footer of 100 x
    // 10 mm, each printed when it is on; the barcode lies in `area`.
    struct Case {
        const char* what;
        int area;
        bool header;
        bool footer;
        bool counter; // EAN 8 counting from 9999998, else Code 39 "lower"
        std::string asks; // empty: printed without a question
    };
    const std::string lower = "Row 1: the barcode cannot encode \"lower\". Print anyway?";
    // Label 3 counts to eight digits, the last not their check digit.
    const std::string eight = "Row 3: the barcode cannot encode \"10000000\". Print anyway?";
    const Case cases[] = {
        {"a header printed", 1, true, false, false, lower},
        {"a header not printed", 1, false, true, false, ""},
        {"a footer printed", 2, false, true, false, lower},
        {"a footer not printed", 2, true, false, false, ""},
        {"a counter on the label", 0, false, false, true, eight},
    };
    doc.SetPathName(path("saved.proj"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int part = 1; part <= 2; ++part) {
            tpl().GetArea(part)->RemoveAll();
            m_label->SetWidth(part, 100000, true);
            m_label->SetHeight(part, 10000); // turns the part on
            if (!(part == 1 ? c.header : c.footer))
                m_label->TogglePart(part);
        }
        tpl().GetArea(0)->RemoveAll();
        addLogger(0);
        auto b = std::make_unique<CGraphBarcode>();
        if (c.counter) {
            b->SetSymbologyName("EAN 8");
            b->SetSourceKind(kTextKindCounter);
            b->SetCounterStartText("9999998");
        } else {
            b->SetSymbologyName("Code 39");
            b->SetSourceKind(kTextKindFixed);
            b->SetText("lower");
        }
        b->SetX(2000);
        b->SetWidth(45000);
        b->SetHeight(8000);
        tpl().GetArea(c.area)->AddTail(std::move(b));
        m_ui.questions.clear();
        log.clear();
        const bool printed = run();
        std::vector<std::string> asked;
        for (const CRecordingUi::Question& q : m_ui.questions)
            asked.push_back(q.message.text);
        // No, the default answer, prints nothing.
        EXPECT_EQ(asked, c.asks.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.asks});
        EXPECT_EQ(labels(), c.asks.empty() ? seq(1, 12) : std::vector<int>{});
        EXPECT_EQ(printed, c.asks.empty());
    }
    EXPECT_TRUE(messages().empty());
}

