// Label-definition, page, label-information and engraving commands of the
// design canvas.
#include "document/catalogue/labelmanager.h"
#include "platform/commandids.h"
#include "shell/design/designlength.h"

#include "canvas_fixture.h"

#include <QComboBox>
#include <QMenu>
#include <QToolButton>

namespace {

using canvastest::CommandTest;

// With no label in the template, New Label makes a label file without asking. Once a width and
// height make the label defined, each New asks one Yes/No question. The queued answers are used in
// order: the first No keeps the 40 mm width, and the following Yes replaces the definition.
TEST_F(CommandTest, NewLabelDefinitionAsksOnlyAboutADefinedOne)
{
    doc->GetCurrentTemplate().SetLabel(nullptr);
    ASSERT_TRUE(router.Route(cmd::kNewLabel));
    EXPECT_TRUE(ui.questions.empty());
    ASSERT_NE(doc->GetLabelFile(), nullptr);

    // Lengths are in micrometres, so 40000 is 40 mm. A width and height on area 0 are enough for
    // IsLabelDefined to turn true.
    label().SetWidth(0, 40000, false);
    label().SetHeight(0, 20000);
    ASSERT_TRUE(doc->IsLabelDefined());
    // One answer is taken from the queue for each question asked. This Route gets No and the next
    // one gets Yes.
    ui.answers = {MessageAnswer::No, MessageAnswer::Yes};
    router.Route(cmd::kNewLabel);
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0].message.text, "Create a new label definition, are you sure?");
    EXPECT_EQ(ui.questions[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(label().GetWidth(0), 40000);
    router.Route(cmd::kNewLabel);
    EXPECT_NE(label().GetWidth(0), 40000);
}

// X.txt is offered first and refused without a message, so the width stays at the fixture's
// 100000. The second load takes X.LABEL even though its extension is upper case while the dialog
// filter spells *.label in lower case.
TEST_F(CommandTest, LoadTakesLabelFilesOfAnyCaseAndIgnoresOtherFiles)
{
    CLabelFileNew stored;
    stored.SetWidth(0, 33000, false);
    stored.SetHeight(0, 12000);
    const QString upper = m_dir.filePath("X.LABEL");
    // SaveToFile takes a std::string path, so the QString is passed through the platform's
    // file-name encoding.
    ASSERT_TRUE(stored.SaveToFile(QFile::encodeName(upper).toStdString()));
    const QString other = m_dir.filePath("X.txt");
    // X.txt holds exactly the same bytes, so only its extension can be the reason it is refused.
    ASSERT_TRUE(QFile::copy(upper, other));

    ui.fileNames = {other, upper};
    router.Route(cmd::kLoadLabel);
    EXPECT_EQ(label().GetWidth(0), 100000);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.fileDialogs.at(0).request.filter, "Label files (*.label)|*.label||");
    router.Route(cmd::kLoadLabel);
    EXPECT_EQ(label().GetWidth(0), 33000);
}

// A header part is added and area 1 is made current, yet the margin boxes still edit area 0.
// Typing 7 mm sets area 0's top to 7000 and leaves the header's top unchanged.
TEST_F(CommandTest, MarginsAndRadiusBelongToTheLabelArea)
{
    doc->ToggleLabelPart(1);
    view->SetArea(1);
    const int32_t headerTop = label().GetTop(1);
    EXPECT_TRUE(enabled(cmd::kMarginTop));
    EXPECT_EQ(text(cmd::kMarginLeft), QString::fromStdString(doc->GetAreaLeftText(0)));
    type(cmd::kMarginTop, "7 mm");
    EXPECT_EQ(label().GetTop(0), 7000);
    EXPECT_EQ(label().GetTop(1), headerTop);

    // The radius box: area 0 with rounded corners only.
    label().SetShape(0, 1);
    // Shape 1 with a 2 mm radius is set up, but area 1 is still current, so the radius box is
    // greyed and blank until area 0 is shown.
    label().SetRadius(2000);
    EXPECT_FALSE(enabled(cmd::kLabelRadius));
    EXPECT_EQ(text(cmd::kLabelRadius), QString());
    view->SetArea(0);
    EXPECT_TRUE(enabled(cmd::kLabelRadius));
    EXPECT_EQ(text(cmd::kLabelRadius), "2 mm");
    // A bare 3 is read in the view's units, millimetres here, and gives 3000.
    type(cmd::kLabelRadius, "3");
    EXPECT_EQ(label().GetRadius(), 3000);
    // Shapes 0 and 2 are routed as kShapeRectangular plus the shape number. Each leaves the radius
    // box greyed and blank, so only shape 1 takes a radius.
    for (int shape : {0, 2}) {
        router.Route(cmd::kShapeRectangular + shape);
        EXPECT_TRUE(checked(cmd::kShapeRectangular + shape));
        EXPECT_FALSE(enabled(cmd::kLabelRadius));
        EXPECT_EQ(text(cmd::kLabelRadius), QString());
    }
}

TEST_F(CommandTest, PaperSizeBoxesOnlyForCustomPaper)
{
    // Codes 0 and 256 or above enable both size boxes. Codes 9 and 255 disable them.
    for (int code : {0, 9, 255, 256, 300}) {
        label().SetPaperCode(code);
        EXPECT_EQ(enabled(cmd::kPaperWidth), code == 0 || code >= 256) << code;
        EXPECT_EQ(enabled(cmd::kPaperHeight), code == 0 || code >= 256) << code;
    }
    // Greyed boxes show the chosen standard paper, not the stored custom size.
    label().SetPaperCode(9); // A4
    EXPECT_EQ(text(cmd::kPaperWidth), "210 mm");
    EXPECT_EQ(text(cmd::kPaperHeight), "297 mm");
    label().SetPaperCode(256);
    // On custom paper a typed width is stored in micrometres and marks the document modified.
    type(cmd::kPaperWidth, "150 mm");
    EXPECT_EQ(doc->GetPaperWidth(), 150000);
    EXPECT_TRUE(doc->IsModified());

    // Orientation 1 shows as Portrait. Routing Landscape stores 2 and moves the check mark.
    label().SetOrientation(1);
    EXPECT_TRUE(checked(cmd::kPortrait));
    EXPECT_FALSE(checked(cmd::kLandscape));
    router.Route(cmd::kLandscape);
    EXPECT_EQ(label().GetOrientation(), 2);
    EXPECT_TRUE(checked(cmd::kLandscape));
    EXPECT_FALSE(checked(cmd::kPortrait));
}

// With no header part, the header boxes are greyed. Footer Enable adds part 2 and enables only the
// footer boxes. In module marking, or with no label at all, the header button is both disabled and
// unchecked.
TEST_F(CommandTest, HeaderAndFooterBoxesFollowTheirEnableButtons)
{
    EXPECT_FALSE(enabled(cmd::kHeaderWidth));
    EXPECT_FALSE(checked(cmd::kFooterEnable));
    router.Route(cmd::kFooterEnable);
    EXPECT_TRUE(doc->HasLabelPart(2));
    EXPECT_TRUE(checked(cmd::kFooterEnable));
    EXPECT_TRUE(enabled(cmd::kFooterWidth));
    // A typed footer height goes to area 2 of the label: 12 mm becomes 12000.
    type(cmd::kFooterHeight, "12 mm");
    EXPECT_EQ(label().GetHeight(2), 12000);
    EXPECT_FALSE(enabled(cmd::kHeaderHeight));

    doc->ToggleModuleMarking();
    EXPECT_FALSE(enabled(cmd::kHeaderEnable));
    doc->GetCurrentTemplate().SetLabel(nullptr);
    EXPECT_FALSE(enabled(cmd::kHeaderEnable));
    EXPECT_FALSE(checked(cmd::kHeaderEnable));
}

TEST_F(CommandTest, CompanionFilesKeepOnlyTheFileName)
{
    // A previous picture name is set so the dialog can be seen to start from it.
    label().SetPictureFile("old.png");
    ui.fileNames = {QStringLiteral("/somewhere/else/pic.png")};
    router.Route(cmd::kLabelImageFile);
    // Only the last path component is stored; the folder the user picked is dropped.
    EXPECT_EQ(label().GetPictureFile(), "pic.png");
    const FileDialogRequest& request = ui.fileDialogs.at(0).request;
    EXPECT_EQ(request.initialName, "old.png");
    EXPECT_TRUE(request.folder.endsWith("Label images/"));
    EXPECT_TRUE(doc->IsModified());

    // A name of 300 characters plus an extension is refused with one message, and the info file
    // stays empty.
    ui.fileNames = {QStringLiteral("/x/") + QString(300, u'n') + QStringLiteral(".pdf")};
    router.Route(cmd::kLabelInfoFile);
    EXPECT_EQ(label().GetInfoFile(), "");
    EXPECT_EQ(ui.messages.size(), 1u);
    ui.fileNames = {QStringLiteral("/x/info.pdf")};
    router.Route(cmd::kLabelInfoFile);
    EXPECT_EQ(label().GetInfoFile(), "info.pdf");
    // A name the definition cannot spell is refused with the reason.
    ui.fileNames = {QString::fromUtf8("/x/\xc5\xbb\xc3\xb3\xc5\x82w.png")};
    // The refused name leaves pic.png in place and adds a second message containing the reason.
    router.Route(cmd::kLabelImageFile);
    EXPECT_EQ(label().GetPictureFile(), "pic.png");
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_NE(ui.messages[1].text.find("holds letters"), std::string::npos);

    // The first Delete is answered No and keeps both names. The second is answered Yes and clears
    // both, after which the command greys out because there is nothing left to remove.
    ui.answers = {MessageAnswer::No, MessageAnswer::Yes};
    router.Route(cmd::kDeleteLabelFiles);
    EXPECT_EQ(label().GetPictureFile(), "pic.png");
    router.Route(cmd::kDeleteLabelFiles);
    EXPECT_EQ(ui.questions.back().message.text, "Remove image file and info file filenames for this label?");
    EXPECT_EQ(label().GetPictureFile(), "");
    EXPECT_EQ(label().GetInfoFile(), "");
    EXPECT_FALSE(enabled(cmd::kDeleteLabelFiles));
}

// The box starts with beta and Alpha. Typing the unknown Gamma adds it, typing Alpha selects it,
// and the list ends as Alpha, beta, Gamma: each name once, sorted without regard to case.
TEST_F(CommandTest, FamilyBoxListsEveryFamilyOnceSorted)
{
    CLabelManager catalogue;
    catalogue.AddFamily("beta");
    catalogue.AddFamily("Alpha");
    view->SetCatalogue(&catalogue);
    ribbon->SetComboItems(cmd::kFamilyBox, {"beta", "Alpha"});
    type(cmd::kFamilyBox, "Gamma");
    type(cmd::kFamilyBox, "Alpha");
    EXPECT_EQ(label().GetFamilyName(), "Alpha");
    QComboBox* combo = ribbon->FindCombo(cmd::kFamilyBox);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    EXPECT_EQ(items, (QStringList{"Alpha", "beta", "Gamma"}));
}

TEST_F(CommandTest, EngravingOptionsChangeTheTemplate)
{
    // t is a reference, so each check below reads the template's state after the command has run.
    const CTemplate& t = doc->GetCurrentTemplate();
    router.Route(cmd::kDrawLabelBorders);
    EXPECT_TRUE(t.IsPrintLabelBorders());
    EXPECT_TRUE(doc->IsModified());
    router.Route(cmd::kPauseBetweenPages);
    EXPECT_TRUE(t.GetBorderOption());
    EXPECT_TRUE(checked(cmd::kPauseBetweenPages));
    // A typed line width is stored in micrometres: 0.5 mm gives 500.
    type(cmd::kEngraveLineWidthBox, "0.5 mm");
    EXPECT_EQ(t.GetBorderWidth(), 500);
    // The modified flag is cleared so that the colour pick alone has to set it again.
    doc->SetModifiedFlag(false);
    auto* button = qobject_cast<QToolButton*>(ribbon->ElementWidgets(cmd::kEngraveBorderColour).at(0));
    ASSERT_TRUE(button && button->menu());
    // The first menu entry whose text parses as a colour with a non-zero red channel is taken.
    QAction* red = nullptr;
    for (QAction* a : button->menu()->actions())
        if (QColor(a->text()).isValid() && QColor(a->text()).red() > 0 && !red)
            red = a;
    ASSERT_NE(red, nullptr);
    red->trigger();
    const QColor c(red->text());
    // The template keeps the colour as the RGB value built from the picked entry's three channels.
    EXPECT_EQ(t.GetBorderColor(), int32_t(RGB(unsigned(c.red()), unsigned(c.green()), unsigned(c.blue()))));
    EXPECT_TRUE(doc->IsModified());

    // Once the template is locked, every listed engraving command and the label-file commands New,
    // Load and Delete are disabled.
    doc->LockTemplate("pw");
    for (int id : {cmd::kDrawLabelBorders, cmd::kPauseBetweenPages, cmd::kEngraveBorderColour,
                   cmd::kEngraveLineWidthBox, cmd::kNewLabel, cmd::kLoadLabel, cmd::kDeleteLabel})
        EXPECT_FALSE(enabled(id)) << id;
}

} // namespace

namespace {

// The layout of the label definition that boxes 772 to 788 set.
std::vector<int64_t> layoutOf(const CLabel& l)
{
    // The slots follow the order of LayoutField, so an enum value indexes its own field in this
    // vector.
    return {l.GetWidth(0),       l.GetHeight(0),   l.GetColumnPitch(), l.GetRowPitch(),  l.GetRows(),
            l.GetColumns(),      l.GetBlockCount(), l.GetLeft(0),      l.GetTop(0),      l.GetBlockSpace(),
            l.GetShape(0)};
}

// Indices into the vector returned by layoutOf, from kWidth at 0 to kShape at 10.
enum LayoutField { kWidth, kHeight, kPitchH, kPitchV, kRows, kColumns, kBlocks, kLeft, kTop, kSpace, kShape };

} // namespace

// Each case types into one box and expects the whole layout to equal the old one with only that
// box's slot replaced. A box that also changed another field would fail the comparison.
TEST_F(CommandTest, EveryLayoutBoxSetsItsOwnFieldOnlyInTheViewsUnits)
{
    // The en_US locale makes the dot the decimal separator for inputs such as 1.5 and 0.25.
    widgettest::LocaleScope locale("en_US");
    label().SetRows(2);
    label().SetColumns(2);
    label().SetBlockCount(1);
    struct Case {
        int id;
        const char* typed;
        int field;
        int64_t value;
    };
    // A bare number is in the view's units: inches here.
    view->SetMeasure(designlength::kUS);
    // One inch is 25400 µm, so 2 gives 50800, 1.5 gives 38100 and 0.25 gives 6350. A typed unit
    // overrides the view's, so 12 mm gives 12000. Rows, columns and blocks take the number as
    // typed.
    for (const Case& c : {Case{772, "2", kWidth, 50800}, Case{773, "1.5", kHeight, 38100},
                          Case{774, "2.5", kPitchH, 63500}, Case{775, "0.5 in", kPitchV, 12700},
                          Case{777, "7", kRows, 7}, Case{778, "3", kColumns, 3}, Case{779, "4", kBlocks, 4},
                          Case{783, "0.25", kLeft, 6350}, Case{784, "12 mm", kTop, 12000},
                          Case{788, "1", kSpace, 25400}}) {
        // The expected layout is the live layout with one slot overwritten, so each case builds on
        // the changes made by the cases before it.
        std::vector<int64_t> expected = layoutOf(label());
        expected[size_t(c.field)] = c.value;
        EXPECT_TRUE(enabled(c.id)) << c.id;
        type(c.id, c.typed);
        EXPECT_EQ(layoutOf(label()), expected) << c.id << " typed " << c.typed;
    }
    // The same boxes in millimetres.
    view->SetMeasure(designlength::kMetric);
    // In millimetres, 20 becomes 20000 and 2 becomes 2000.
    for (const Case& c : {Case{772, "20", kWidth, 20000}, Case{774, "30", kPitchH, 30000},
                          Case{775, "40", kPitchV, 40000}, Case{788, "2", kSpace, 2000}}) {
        std::vector<int64_t> expected = layoutOf(label());
        expected[size_t(c.field)] = c.value;
        type(c.id, c.typed);
        EXPECT_EQ(layoutOf(label()), expected) << c.id << " typed " << c.typed;
    }
    // The shape buttons 785..787.
    for (int shape : {2, 1, 0}) {
        std::vector<int64_t> expected = layoutOf(label());
        expected[kShape] = shape;
        router.Route(785 + shape);
        EXPECT_EQ(layoutOf(label()), expected) << 785 + shape;
    }
}
