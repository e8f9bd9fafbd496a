// The template guide over a real document: the grid, the guide table it
// edits and the objects each rebuild lays down.
#include "content/images/graphimage.h"
#include "document/label/labelfile.h"
#include "support/templateedit_fixture.h"
#include "shell/templateguide/templateguidedlg.h"
#include "tables/grid/gridctrl.h"

#include <QCheckBox>
#include <QTest>

namespace {

// Each test starts from a label 60000 wide and 20000 high, set before open() builds the dialog,
// and the dialog is torn down before the base fixture.
class GuideTest : public edittest::EditTest {
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        auto label = std::make_unique<CLabelFileNew>();
        label->SetWidth(0, 60000, false);
        label->SetHeight(0, 20000);
        tpl().SetLabel(std::move(label));
    }
    void open()
    {
        // The dialog is built over *doc for guide table 0, the same table guide() hands out.
        dialog = std::make_unique<CTemplateGuideDlg>(*doc, 0);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }
    void TearDown() override
    {
        // The dialog was built over the fixture's document, so it goes before EditTest::TearDown
        // tears that down.
        dialog.reset();
        EditTest::TearDown();
    }
    // Writes through this reference change the very table the dialog edits, and a copy of it
    // (`before = guide()`) is a snapshot for later comparison.
    TemplateGuideTable& guide() { return *tpl().GetGuideTable(0); }
    std::string text(int row, int column)
    {
        std::string t;
        // Reads what the grid would show through the dialog's display callback, so cells are
        // checked without painting.
        dialog->GetDispInfo(row, column, t);
        return t;
    }
    void clickCell(int row, int column)
    {
        // The click lands on the cell's centre: a cell with left 100, right 160, top 40 and bottom
        // 60 is clicked at (130, 50).
        RECT r;
        dialog->Grid()->GetCellRect(row, column, r);
        QTest::mouseClick(dialog->Grid()->viewport(), Qt::LeftButton, {},
                          QPoint(int(r.left + r.right) / 2, int(r.top + r.bottom) / 2));
    }
    // Objects lie inside [x0, x0 + w) x [0, h) and text rows run downwards.
    void expectInside(int64_t x0, int64_t w, int64_t h, const char* what)
    {
        // Starting at -1 lets the first text pass the strictly-greater check even when it lies at
        // Y 0.
        int64_t lastTextTop = -1;
        for (size_t i = 0; i < area().GetCount(); ++i) {
            const CGraphObject& o = *area().GetAt(i);
            // Only objects wholly inside [x0, x0 + w) are checked, so each module of a strip is
            // checked on its own.
            if (o.GetX() < x0 || o.GetX() + o.GetWidth() > x0 + w)
                continue; // another module's object
            EXPECT_GE(o.GetY(), 0) << what;
            EXPECT_LE(o.GetY() + o.GetHeight(), h) << what;
            EXPECT_GT(o.GetWidth(), 0) << what;
            if (o.IsText()) {
                // Strictly greater: two texts with the same top fail, so texts must come in the
                // collection in top-to-bottom order.
                EXPECT_GT(o.GetY(), lastTextTop) << what;
                lastTextTop = o.GetY();
            }
        }
    }

    std::unique_ptr<CTemplateGuideDlg> dialog;
};

// Counts texts only, so a frame rectangle or an image never adds to the count.
int countTexts(const CGraphCollection& c)
{
    int n = 0;
    for (size_t i = 0; i < c.GetCount(); ++i)
        n += c.GetAt(i)->IsText() ? 1 : 0;
    return n;
}

} // namespace

TEST_F(GuideTest, GridTextsAndColumnToggling)
{
    open();
    // Row 0 is the header, column 0 holds row numbers, column 1 delimiters, and columns 2 to 27
    // the letters A to Z.
    EXPECT_EQ(text(0, 0), "Text row");
    EXPECT_EQ(text(0, 1), "Delimiter");
    EXPECT_EQ(text(0, 2), "A");
    EXPECT_EQ(text(0, 27), "Z");
    EXPECT_EQ(text(10, 0), "10");

    // Grid row r edits guide row r - 1; here guide row 2 (grid row 3) holds column A and -1 marks
    // an empty slot.
    guide().columns[2] = {0, -1, -1};
    const TemplateGuideTable before = guide();
    dialog->BuildLayer();
    const std::string built = bytes();
    clickCell(3, 3); // column B of text row 3
    EXPECT_EQ(text(3, 3), "x");
    // Marking B adds it to row 2's existing text, so there is still a single text object.
    EXPECT_EQ(countTexts(area()), 1);
    clickCell(3, 3);
    EXPECT_TRUE(guide() == before);
    // The explicit BuildLayer and one rebuild per click.
    EXPECT_EQ(dialog->RebuildCount(), 3);
    EXPECT_EQ(bytes(), built); // same objects in the same places

    // A fourth column is refused.
    TemplateGuideTable full;
    // All three slots are filled, so there is no room for a fourth column.
    full.columns[0] = {0, 1, 2};
    EXPECT_FALSE(CTemplateGuideDlg::ToggleColumn(full, 0, 3));
    // Toggling column 1 off frees its slot, {0, -1, 2}, and column 3 then takes that freed slot,
    // not the end.
    EXPECT_TRUE(CTemplateGuideDlg::ToggleColumn(full, 0, 1));
    EXPECT_TRUE(CTemplateGuideDlg::ToggleColumn(full, 0, 3));
    EXPECT_EQ(full.columns[0], (std::array<int32_t, 3>{0, 3, 2}));
}

TEST_F(GuideTest, MarksToggledByKeysAlone)
{
    open();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    CGridCtrl* grid = dialog->Grid();
    const auto in = [&]() -> QWidget* { return dialog->focusWidget() ? dialog->focusWidget() : dialog.get(); };
    // At most six Tabs; the assertion below fails if the grid is never reached.
    for (int i = 0; i < 6 && in() != grid; ++i)
        QTest::keyClick(in(), Qt::Key_Tab);
    ASSERT_EQ(in(), grid);
    ASSERT_EQ(grid->GetFocusCell(), CCellID(1, 0)); // the first cell, to type into
    // From (1, 0), three Rights and two Downs reach (3, 3).
    for (Qt::Key k : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down})
        QTest::keyClick(grid, k);
    ASSERT_EQ(grid->GetFocusCell(), CCellID(3, 3));
    const TemplateGuideTable before = guide();
    QTest::keyClick(grid, Qt::Key_Space); // column B of text row 3
    EXPECT_EQ(text(3, 3), "x");
    EXPECT_EQ(countTexts(area()), 1);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_TRUE(guide() == before);
    // Space on a row number or a delimiter marks nothing.
    QTest::keyClick(grid, Qt::Key_Home);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_TRUE(guide() == before);
    // The check boxes by Space, the dialog closed by Escape.
    dialog->FrameCheck()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(dialog->FrameCheck(), Qt::Key_Space);
    EXPECT_TRUE(dialog->FrameCheck()->isChecked());
    // Escape pressed in the check box still closes the whole dialog.
    QTest::keyClick(dialog->FrameCheck(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(GuideTest, DelimiterEditsAndEmptyGuide)
{
    open();
    // A letter cell refuses a label edit (negative result); only delimiter cells take typed text.
    EXPECT_LT(dialog->BeginLabelEdit(1, 2), 0);
    EXPECT_EQ(dialog->BeginLabelEdit(1, 1), 0);
    // Grid row 2 edits delimiter 1, which keeps only the first ten characters.
    dialog->EndLabelEdit(2, 1, "a very long delimiter");
    EXPECT_EQ(guide().delimiters[1], "a very lon");
    EXPECT_TRUE(area().IsEmpty()); // no row has columns

    // Setting a check box rebuilds at once: the frame rectangle comes first, and the image is
    // appended after it.
    dialog->FrameCheck()->setChecked(true);
    ASSERT_EQ(area().GetCount(), 1u);
    EXPECT_EQ(area().GetAt(0)->GetTypeKey(), CGraphRect().GetTypeKey());
    dialog->ImageCheck()->setChecked(true);
    ASSERT_EQ(area().GetCount(), 2u);
    EXPECT_NE(dynamic_cast<CGraphImage*>(area().GetAt(1)), nullptr);

    // Set directly without a rebuild; the EndLabelEdit below triggers it, so the text lands after
    // the rectangle and the image.
    guide().columns[0] = {0, 2, -1};
    dialog->EndLabelEdit(1, 1, " / ");
    ASSERT_EQ(area().GetCount(), 3u);
    std::string letters, separator;
    ASSERT_TRUE(area().GetAt(2)->GetSourceColumnText(letters));
    ASSERT_TRUE(area().GetAt(2)->GetSeparatorName(separator));
    // The -1 slot is skipped, so slots 0 and 2 give "AC".
    EXPECT_EQ(letters, "AC");
    EXPECT_EQ(separator, " / ");
}

TEST_F(GuideTest, ObjectsStayInsideAndRowsRunDownwards)
{
    open();
    for (int rows = 1; rows <= kGuideRows; ++rows) {
        // Bit 0 sets the frame, bit 1 the image; 3 sets both.
        for (int options = 0; options < 4; ++options) {
            guide().Clear();
            for (int r = 0; r < rows; ++r)
                guide().columns[size_t(r)] = {r, -1, -1};
            dialog->FrameCheck()->setChecked(options & 1);
            dialog->ImageCheck()->setChecked(options & 2);
            dialog->BuildLayer();
            EXPECT_EQ(countTexts(area()), rows);
            expectInside(0, 60000, 20000, "label");
        }
    }
    // A module-marking strip: the objects once per module, each inside it.
    doc->ToggleModuleMarking();
    // Two modules are added to the first, giving the three asserted below.
    doc->SetModulesToAdd(2);
    ASSERT_TRUE(doc->AppendMarker());
    const int modules = doc->GetCurrentRowModuleCount();
    ASSERT_EQ(modules, 3);
    guide().Clear();
    guide().columns[0] = {0, -1, -1};
    guide().columns[1] = {1, -1, -1};
    dialog->FrameCheck()->setChecked(true);
    dialog->ImageCheck()->setChecked(false);
    dialog->BuildLayer();
    // Both guide rows are laid down once in each module.
    EXPECT_EQ(countTexts(area()), 2 * modules);
    for (int m = 0; m < modules; ++m)
        expectInside(doc->GetMarkerPosition(m), doc->GetMarkerLength(m), doc->GetStripWidth(), "module");
}

TEST_F(GuideTest, OneUndoRestoresTheDesignBeforeTheGuide)
{
    add<CGraphRect>(1000, 1000, 5000, 5000);
    add<CGraphTextExt>(7000, 1000, 9000, 4000);
    // The design is taken as bytes before the dialog opens; two marks and the frame change it.
    const std::string design = bytes();
    open();
    clickCell(1, 2);
    clickCell(2, 3);
    dialog->FrameCheck()->setChecked(true);
    EXPECT_NE(bytes(), design);
    dialog->close();
    // A single Undo(0) brings back the bytes from before the dialog.
    ASSERT_TRUE(doc->Undo(0));
    EXPECT_EQ(bytes(), design);
}
