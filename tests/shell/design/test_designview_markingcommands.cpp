// Module-marking commands of the design canvas.
#include "platform/commandids.h"
#include "canvas_fixture.h"

#include <functional>
#include <vector>

namespace {

using canvastest::CommandTest;

// Every command that acts on markers in module selection.
const std::vector<int> kMarkerCommands{
    cmd::kModuleLength, cmd::kMultiply1, cmd::kMultiply2, cmd::kMultiply3, cmd::kMultiply4, cmd::kMultiply5,
    cmd::kMultiplierBox, cmd::kAddMarker, cmd::kInsertMarker, cmd::kUpdateMarker, cmd::kDeleteMarker,
    cmd::kDeleteAllMarkers, cmd::kJoinMarker, cmd::kSplitMarker, cmd::kSkipMarker, cmd::kModuleGap,
    cmd::kMarkingLeftMargin, cmd::kMarkingRightMargin, cmd::kGotoMarker, cmd::kFirstMarker, cmd::kPreviousMarker,
    cmd::kNextMarker, cmd::kLastMarker};

// Adds helpers that put the document into module marking and reach the current job and row.
// resetDocument builds a new document and canvas so that every table case starts from the same
// state.
class MarkingCommandTest : public CommandTest {
protected:
    // A module-marking label of four 10 mm modules, the second one current.
    void enableMarking()
    {
        // On the fixture's defined label, toggling here asks no question through this path, and
        // the assert confirms marking is on.
        doc->ToggleModuleMarking();
        ASSERT_TRUE(doc->IsModuleMarking());
        row().SetModuleCount(4);
        for (int i = 0; i < 4; ++i)
            row().Module(i).m_width = 10000, row().Module(i).m_multiplier = 1;
        // Index 1 is the second module, so both Previous and Next have somewhere to go.
        row().SetCurrentIndex(1);
    }
    CModuleMarkingJob& job() { return doc->GetCurrentTemplate().GetJob(); }
    CModuleMarkingRow& row() { return job().GetCurrentRow(); }
    // A new document on a new canvas.
    void resetDocument()
    {
        // The old view is destroyed before the document is replaced. A new canvas is then made on
        // the same ribbon.
        view.reset();
        doc = testsupport::LabelDocument(100000, 50000);
        makeView({ribbon.get(), nullptr});
        // Activation, focus and an event pass give the new canvas focus before the first command
        // is routed.
        view->activateWindow();
        view->setFocus();
        QApplication::processEvents();
    }
};

// A defined label makes Enable ask first. No leaves marking off, the 100 mm label intact and the
// button unchecked. Yes turns marking on.
TEST_F(MarkingCommandTest, EnableAsksBeforeReplacingADefinedLabel)
{
    ASSERT_TRUE(doc->IsLabelDefined());
    ui.answers = {MessageAnswer::No};
    router.Route(cmd::kMarkingEnable);
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0].message.text, "Aktuell etikettdefinition kommer att raderas. F\xF6rs\xE4tt?");
    EXPECT_EQ(ui.questions[0].message.caption, "Modulm\xE4rkning");
    EXPECT_FALSE(doc->IsModuleMarking());
    EXPECT_EQ(label().GetWidth(0), 100000);
    EXPECT_FALSE(checked(cmd::kMarkingEnable));

    ui.answers = {MessageAnswer::Yes};
    router.Route(cmd::kMarkingEnable);
    EXPECT_TRUE(doc->IsModuleMarking());
    EXPECT_TRUE(checked(cmd::kMarkingEnable));
    // Switching off asks nothing.
    router.Route(cmd::kMarkingEnable);
    // Turning marking off adds no second question; the count stays at 2 from the two Enables.
    EXPECT_EQ(ui.questions.size(), 2u);
    EXPECT_FALSE(doc->IsModuleMarking());
}

// In object selection every command in kMarkerCommands is disabled, and executing Add returns
// false without adding a module. Enable and marker borders stay available.
TEST_F(MarkingCommandTest, ObjectSelectionDisablesEveryMarkerCommand)
{
    enableMarking();
    EXPECT_TRUE(enabled(cmd::kModuleLength));
    ASSERT_TRUE(router.Route(cmd::kSelectObjects));
    EXPECT_TRUE(checked(cmd::kSelectObjects));
    EXPECT_FALSE(checked(cmd::kSelectModules));
    for (int id : kMarkerCommands)
        EXPECT_FALSE(enabled(id)) << id;
    EXPECT_FALSE(router.Execute(cmd::kAddMarker));
    EXPECT_EQ(row().GetModuleCount(), 4);
    EXPECT_TRUE(enabled(cmd::kMarkingEnable));
    EXPECT_TRUE(enabled(cmd::kMarkerBorders));
}

// Starting at index 1: Next goes to 2, Last to 3 where Next greys out, Previous back to 2, and
// First to 0 where Previous greys out.
TEST_F(MarkingCommandTest, MarkerCommandsChangeTheJob)
{
    enableMarking();
    router.Route(cmd::kNextMarker); // Next
    EXPECT_EQ(row().GetCurrentIndex(), 2);
    router.Route(cmd::kLastMarker); // Last
    EXPECT_EQ(row().GetCurrentIndex(), 3);
    EXPECT_FALSE(enabled(cmd::kNextMarker));
    router.Route(cmd::kPreviousMarker); // Previous
    EXPECT_EQ(row().GetCurrentIndex(), 2);
    router.Route(cmd::kFirstMarker); // First
    EXPECT_EQ(row().GetCurrentIndex(), 0);
    EXPECT_FALSE(enabled(cmd::kPreviousMarker));
    // The Goto box counts from 1, so typing 3 makes index 2 current and the box shows 3 again.
    type(cmd::kGotoMarker, "3");
    EXPECT_EQ(row().GetCurrentIndex(), 2);
    EXPECT_EQ(text(cmd::kGotoMarker), "3");
    EXPECT_EQ(text(cmd::kModuleTotal), "4");

    // Add and Insert each raise the count. Delete then removes one module, returning the count to
    // what it was after Add.
    const int before = row().GetModuleCount();
    router.Route(cmd::kAddMarker); // Add
    EXPECT_GT(row().GetModuleCount(), before);
    const int added = row().GetModuleCount();
    router.Route(cmd::kInsertMarker); // Insert
    EXPECT_GT(row().GetModuleCount(), added);
    router.Route(cmd::kDeleteMarker); // Delete
    EXPECT_EQ(row().GetModuleCount(), added);

    // At index 0, Join merges module 0 with its neighbour for one fewer module, and Split brings
    // the count back.
    row().SetCurrentIndex(0);
    ASSERT_TRUE(enabled(cmd::kJoinMarker));
    const int unjoined = row().GetModuleCount();
    router.Route(cmd::kJoinMarker); // Join
    EXPECT_EQ(row().GetModuleCount(), unjoined - 1);
    ASSERT_TRUE(enabled(cmd::kSplitMarker));
    router.Route(cmd::kSplitMarker); // Split
    EXPECT_EQ(row().GetModuleCount(), unjoined);

    router.Route(cmd::kSkipMarker); // Skip
    EXPECT_TRUE(row().Module(0).m_skip);
    EXPECT_TRUE(checked(cmd::kSkipMarker));
    // The flag is cleared so that the borders toggle alone must set it. The toggle turns borders
    // off, so the job started with them on.
    doc->SetModifiedFlag(false);
    router.Route(cmd::kMarkerBorders); // Draw borders
    EXPECT_FALSE(job().HasMarkerBorders());
    EXPECT_TRUE(doc->IsModified());

    // Delete all leaves one module rather than none.
    router.Route(cmd::kDeleteAllMarkers); // Delete all
    EXPECT_EQ(row().GetModuleCount(), 1);
}

TEST_F(MarkingCommandTest, MultipliersNeedRoomInTheMaterial)
{
    enableMarking();
    // Presets are off so that Fixed length and the material length box take effect.
    job().SetUsePreset(false);
    router.Route(cmd::kFixedLength); // Fixed length
    ASSERT_FALSE(job().IsFreeLength());
    EXPECT_TRUE(enabled(cmd::kMaterialLength));
    type(cmd::kMaterialLength, "60 mm");
    EXPECT_EQ(job().GetMaterialLength(), 60000);
    // The button for multiplier n is command 1086 + n for n from 2 to 4, and 1109 for 5. Each one
    // is enabled exactly when HasRoomForModules(n) is true.
    for (int n = 2; n <= 5; ++n)
        EXPECT_EQ(enabled(n == 5 ? 1109 : 1086 + n), job().HasRoomForModules(n)) << n;
    // 60 mm less three other modules of 10 mm: room for two only.
    EXPECT_TRUE(enabled(cmd::kMultiply1));
    EXPECT_TRUE(enabled(cmd::kMultiply2));
    EXPECT_FALSE(enabled(cmd::kMultiply3));
    // Typing 2 sets the current module's multiplier and moves the check to the x2 button.
    type(cmd::kMultiplierBox, "2");
    EXPECT_EQ(doc->GetCurrentMultiplier(), 2);
    EXPECT_TRUE(checked(cmd::kMultiply2));
}

} // namespace

namespace {

// Each box shows what it takes, and a value it refuses is said and leaves
// the box showing the value in force.
TEST_F(MarkingCommandTest, BoxesShowWhatTheyTakeAndSayWhatTheyRefuse)
{
    struct Case {
        const char* what;
        // Runs after marking is turned on, to set up the case.
        std::function<void()> before;
        // The command that is typed into, or routed when typed is empty.
        int box;
        // Empty means the box is routed as a click instead of typed into.
        const char* typed;
        // Text the box must show afterwards; empty skips this check.
        const char* shown;
        const char* said; // part of the message; null: nothing said
        // The state the case must leave behind.
        std::function<bool()> check;
    };
    // Strip widths of 0, -5 and 100000 mm are refused and keep the height at 13800, while 9 mm
    // gives a height of 9000 and a paper width of 90. Goto 5 of 4 is refused and the box shows 2,
    // the marker in force.
    const std::vector<Case> cases = {
        {"the length of a joined module",
         [&] {
             job().SetUsePreset(false);
             row().SetCurrentIndex(0);
             // Joining two 10 mm modules makes module 0 20 mm long. Typing 10 mm in the length box
             // is taken without a message, and the check still expects a length of 20000.
             ASSERT_TRUE(doc->JoinMarker());
         },
         cmd::kModuleLength, "10 mm", "10 mm", nullptr, [&] { return row().GetModuleLength(0) == 20000; }},
        {"a strip width of 0", [] {}, cmd::kStripWidth, "0 mm", "13.8 mm", "The strip is 1 mm to 1000 mm wide",
         [&] { return label().GetHeight(0) == 13800; }},
        {"a strip width below 0", [] {}, cmd::kStripWidth, "-5 mm", "13.8 mm", "The strip is 1 mm to 1000 mm wide",
         [&] { return label().GetHeight(0) == 13800; }},
        {"a strip width of 100 m", [] {}, cmd::kStripWidth, "100000 mm", "13.8 mm",
         "The strip is 1 mm to 1000 mm wide", [&] { return label().GetHeight(0) == 13800; }},
        {"a strip width of 9 mm", [] {}, cmd::kStripWidth, "9 mm", "9 mm", nullptr,
         [&] { return label().GetHeight(0) == 9000 && label().GetPaperWidth() == 90; }},
        {"Count 0", [] {}, cmd::kModulesToAddBox, "0", "1", "Count is the number of modules",
         [&] { return row().GetModulesToAdd() == 1; }},
        {"Count 1000, then Add", [&] { doc->SetModulesToAdd(1000); }, cmd::kAddMarker, "", "", "Count is 1000",
         [&] { return row().GetModuleCount() == 4; }},
        {"marker 5 of 4", [] {}, cmd::kGotoMarker, "5", "2", "Marker is 1 to 4",
         [&] { return row().GetCurrentIndex() == 1; }},
        {"marker 4 of 4", [] {}, cmd::kGotoMarker, "4", "4", nullptr, [&] { return row().GetCurrentIndex() == 3; }},
        {"a multiplier of 0", [] {}, cmd::kMultiplierBox, "0", "1", "A multiplier is 1 or more",
         [&] { return row().Module(1).m_multiplier == 1; }},
        {"Count 3", [] {}, cmd::kModulesToAddBox, "3", "3", nullptr,
         [&] { return row().GetModulesToAdd() == 3 && doc->IsModified(); }},
    };
    // Each case starts from a new document and canvas, so no case sees another's edits.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetDocument();
        enableMarking();
        c.before();
        // The flag and the messages are cleared after setup so that only the typed value or routed
        // command can set them.
        doc->SetModifiedFlag(false);
        ui.messages.clear();
        if (*c.typed)
            type(c.box, c.typed);
        else
            router.Route(c.box);
        // A refused value must produce exactly one message containing said and must leave the
        // document unmodified.
        if (c.said) {
            EXPECT_EQ(ui.messages.size(), 1u);
            if (!ui.messages.empty()) {
                EXPECT_NE(ui.messages[0].text.find(c.said), std::string::npos) << ui.messages[0].text;
            }
            EXPECT_FALSE(doc->IsModified());
        } else {
            EXPECT_TRUE(ui.messages.empty());
        }
        if (*c.shown) {
            EXPECT_EQ(text(c.box).toStdString(), c.shown);
        }
        EXPECT_TRUE(c.check());
    }
}

} // namespace
