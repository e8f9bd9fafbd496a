// Module-marking operations of the document: the job after each edit and
// the objects of area 0 that follow the strip, refusals that leave
// everything as it was, and one undo step for objects and job together.
#include "document/label/labelfile.h"
#include "document/print/sheetlayout.h"

#include "support/templateedit_fixture.h"

#include <functional>
#include <random>
#include <utility>
#include <vector>

namespace {

using Boxes = std::vector<std::pair<int32_t, int32_t>>; // left, width

// Each test starts with module marking switched on, preset widths off and the template's undo
// history empty, so undo counts start at zero.
class MarkingTest : public edittest::EditTest {
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        doc->ToggleModuleMarking();
        job().SetUsePreset(false);
        tpl().FreeHistory();
    }

    CModuleMarkingJob& job() { return tpl().GetJob(); }
    CModuleMarkingRow& row() { return job().GetCurrentRow(); }

    // The whole job serialized, so it can be compared byte for byte across edit, undo and redo.
    std::string jobBytes()
    {
        RecordWriter w;
        job().Write(w);
        return w.take();
    }

    // A strip of modules (width, multiplier) with a gap and a marker text
    // in every module; `current` is the current module.
    void strip(const std::vector<std::pair<int32_t, int32_t>>& modules, int32_t gap, int current = 0)
    {
        // Starts from an empty area so CreateMarkerTexts makes one text per module that is not
        // skipped, then drops history so the setup cannot be undone.
        area().RemoveAll();
        row().SetModuleCount(int(modules.size()));
        for (size_t i = 0; i < modules.size(); ++i) {
            row().Module(int(i)).m_width = modules[i].first;
            row().Module(int(i)).m_multiplier = modules[i].second;
        }
        row().SetAllGaps(gap);
        row().SetCurrentIndex(current);
        doc->CreateMarkerTexts(-1);
        tpl().FreeHistory();
    }

    // Left edge and width of each object in area order; new texts are appended, so the order shows
    // which were made later.
    Boxes boxes()
    {
        Boxes b;
        for (const auto& o : area().Objects())
            b.emplace_back(o->GetX(), o->GetWidth());
        return b;
    }

    // One undo entry; undo gives area and job back byte for byte, redo the
    // edited ones.
    template <class Edit>
    void expectMarkingEdit(Edit edit)
    {
        const std::string area0 = bytes(), job0 = jobBytes();
        const int undo = undoCount();
        ASSERT_TRUE(edit());
        const std::string area1 = bytes(), job1 = jobBytes();
        EXPECT_EQ(undoCount(), undo + 1);
        // The marker undo gains one entry per template undo entry, so the two stacks stay in step.
        EXPECT_EQ(int(tpl().GetMarkerUndo().LeadingCount()), undo + 1);
        EXPECT_TRUE(doc->IsModified());
        ASSERT_TRUE(doc->Undo(0));
        EXPECT_EQ(bytes(), area0);
        EXPECT_EQ(jobBytes(), job0);
        ASSERT_TRUE(doc->Redo(0));
        EXPECT_EQ(bytes(), area1);
        EXPECT_EQ(jobBytes(), job1);
    }

    // A refused edit: false, objects and job unchanged, no undo entry.
    template <class Edit>
    void expectRefused(Edit edit)
    {
        const std::string area0 = bytes(), job0 = jobBytes();
        const int undo = undoCount();
        // A refused edit adds to neither undo stack.
        const size_t markerUndo = tpl().GetMarkerUndo().LeadingCount();
        EXPECT_FALSE(edit());
        EXPECT_EQ(bytes(), area0);
        EXPECT_EQ(jobBytes(), job0);
        EXPECT_EQ(undoCount(), undo);
        EXPECT_EQ(tpl().GetMarkerUndo().LeadingCount(), markerUndo);
    }
};

// A 10 mm module's text is 10000 - 2 × 690 = 8620 wide, the width in most boxes below.
constexpr int32_t kM = 690; // text margin of a 13.8 mm strip

} // namespace

TEST_F(MarkingTest, SwitchMakesAStripWithOneMarkerText)
{
    ASSERT_TRUE(doc->IsModuleMarking());
    // A new strip is 13.8 mm wide with one module of 17.5 mm.
    EXPECT_EQ(doc->GetStripWidth(), 13800);
    ASSERT_EQ(area().GetCount(), 1u);
    const CGraphObject& text = *area().GetAt(0);
    EXPECT_EQ(text.GetX(), kM);
    EXPECT_EQ(text.GetY(), kM);
    // The text fills the module less the margin on each side: 17500 - 1380 = 16120 by 13800 - 1380
    // = 12420.
    EXPECT_EQ(text.GetWidth(), 17500 - 2 * kM);
    EXPECT_EQ(text.GetHeight(), 13800 - 2 * kM);
    EXPECT_TRUE(text.UsesColumn(0));
    // Free length shows the strip's own length.
    EXPECT_EQ(doc->GetMaterialLength(), 17500);

    // With three modules, the second skipped, two texts are made.
    strip({{10000, 1}, {10000, 1}, {10000, 1}}, 1000);
    row().Module(1).m_skip = true;
    doc->CreateMarkerTexts(-1);
    EXPECT_EQ(boxes(), (Boxes{{kM, 10000 - 2 * kM}, {22000 + kM, 10000 - 2 * kM}}));
}

TEST_F(MarkingTest, ModuleWidthMovesAndStretchesByTheWholeModule)
{
    // Module 1 is doubled: 20000 long at 11000, its text at 11000 + 690 with width 18620; module 2
    // starts at 32000.
    strip({{10000, 1}, {10000, 2}, {10000, 1}}, 1000, 1);
    expectMarkingEdit([&] { return doc->SetModuleLength(15000); });
    EXPECT_EQ(row().Module(1).m_width, 15000);
    // The doubled module grows by 10 mm: its text stretches, the next moves.
    EXPECT_EQ(boxes(), (Boxes{{kM, 8620}, {11000 + kM * 3 / 2, 18620 * 3 / 2}, {42000 + kM, 8620}}));
    expectMarkingEdit([&] { return doc->SetModuleLength(5000); });
    // Width 5000 gives 10000, a third of 30000: 1035 becomes 345 and 27930 becomes 9310; module 2
    // returns to 22000.
    EXPECT_EQ(boxes(), (Boxes{{kM, 8620}, {11000 + kM / 2, 18620 / 2}, {22000 + kM, 8620}}));

    // Widths must lie within 1000 to 1000000.
    for (int32_t bad : {999, 1000001, -5})
        expectRefused([&] { return doc->SetModuleLength(bad); });
    // Preset mode keeps the width for the next module: nothing moves.
    job().SetUsePreset(true);
    expectRefused([&] { return doc->SetModuleLength(12000); });
    // The refused width is still kept as the preset for the next module.
    EXPECT_TRUE(row().HasPresetWidth());
    EXPECT_EQ(row().GetPresetWidth(), 12000);
}

TEST_F(MarkingTest, MultiplierStretchesTheModuleAndRefusesBadValues)
{
    strip({{10000, 1}, {10000, 1}}, 1000);
    // Multiplier 3 makes module 0 30000 long: its text scales by 3 and module 1 moves from 11000
    // to 31000.
    expectMarkingEdit([&] { return doc->SelectMultiplier(3); });
    EXPECT_EQ(doc->GetCurrentMultiplier(), 3);
    EXPECT_EQ(boxes(), (Boxes{{3 * kM, 3 * 8620}, {31000 + kM, 8620}}));
    // 3 is refused because it already is the current multiplier.
    for (int32_t bad : {0, -1, 3})
        expectRefused([&] { return doc->SelectMultiplier(bad); });
    // A module longer than any position can hold is refused whole.
    row().Module(0).m_width = 1000000;
    // 1000000 × 3000 = 3000000000, past the int32 range.
    expectRefused([&] { return doc->SelectMultiplier(3000); });
}

TEST_F(MarkingTest, AppendAndInsertMakeRoomForEveryNewModule)
{
    strip({{10000, 1}, {10000, 1}}, 1000);
    doc->SetModulesToAdd(2);
    doc->SetModulesToAdd(0); // ignored
    EXPECT_EQ(doc->GetModulesToAdd(), 2);
    expectMarkingEdit([&] { return doc->AppendMarker(); });
    EXPECT_EQ(row().GetModuleCount(), 4);
    // The two new modules follow the current one, and the last of them becomes current.
    EXPECT_EQ(row().GetCurrentIndex(), 2);
    // Both new modules and their gaps: the old second module moves 22 mm.
    EXPECT_EQ(boxes(), (Boxes{{kM, 8620}, {33000 + kM, 8620}, {11000 + kM, 8620}, {22000 + kM, 8620}}));

    doc->SetModulesToAdd(1);
    // One module goes in before current index 2, at 22000; modules from there on move by 11000 and
    // index 2, now the new module, stays current.
    expectMarkingEdit([&] { return doc->InsertMarker(); });
    EXPECT_EQ(row().GetModuleCount(), 5);
    EXPECT_EQ(row().GetCurrentIndex(), 2);
    EXPECT_EQ(boxes(), (Boxes{{kM, 8620}, {44000 + kM, 8620}, {11000 + kM, 8620}, {33000 + kM, 8620},
                              {22000 + kM, 8620}}));

    // Past the 100 slots: refused before anything moves.
    doc->SetModulesToAdd(98);
    expectRefused([&] { return doc->AppendMarker(); });
    expectRefused([&] { return doc->InsertMarker(); });
}

TEST_F(MarkingTest, DeleteRemovesTheModuleAndClosesTheGap)
{
    strip({{10000, 1}, {12000, 1}, {10000, 1}}, 1000, 1);
    // Deleting the 12 mm module 1 moves module 2 from 24000 to 11000, and index 1, now the former
    // module 2, stays current.
    expectMarkingEdit([&] { return doc->DeleteMarker(); });
    EXPECT_EQ(row().GetModuleCount(), 2);
    EXPECT_EQ(boxes(), (Boxes{{kM, 8620}, {11000 + kM, 8620}}));
    EXPECT_EQ(row().GetCurrentIndex(), 1);
    // Deleting the last module moves current to the one before it.
    expectMarkingEdit([&] { return doc->DeleteMarker(); });
    EXPECT_EQ(row().GetCurrentIndex(), 0);
    EXPECT_FALSE(doc->CanDeleteMarker());
    expectRefused([&] { return doc->DeleteMarker(); });
}

TEST_F(MarkingTest, DeleteAllLeavesOneDefaultModule)
{
    strip({{10000, 2}, {12000, 1}}, 1000, 1);
    row().Module(0).m_skip = true;
    expectMarkingEdit([&] { return doc->DeleteAllMarkers(); });
    EXPECT_EQ(row().GetModuleCount(), 1);
    // The single module left is 17.5 mm, not skipped, with one full-length text.
    EXPECT_EQ(row().GetModuleLength(0), 17500);
    EXPECT_FALSE(row().Module(0).m_skip);
    EXPECT_EQ(boxes(), (Boxes{{kM, 17500 - 2 * kM}}));
    // One module: refused, but pending presets are dropped.
    row().SetPresetWidth(20000);
    expectRefused([&] { return doc->DeleteAllMarkers(); });
    // The preset width is not part of the job bytes: expectRefused found them unchanged although
    // the preset went.
    EXPECT_FALSE(row().HasPresetWidth());
}

TEST_F(MarkingTest, JoinAndSplitGiveTheStripBack)
{
    strip({{10000, 1}, {10000, 1}, {10000, 1}}, 1000);
    const Boxes start = boxes();
    EXPECT_TRUE(doc->CanJoinMarker());
    // Modules 0 and 1 become one of multiplier 2, 20000 long, with text 1380 and 17240; module 2
    // moves from 22000 to 21000 as one gap goes.
    expectMarkingEdit([&] { return doc->JoinMarker(); });
    EXPECT_EQ(row().GetModuleCount(), 2);
    EXPECT_EQ(row().Module(0).m_multiplier, 2);
    // The second text goes, the first spans both, the third moves 1 mm left.
    EXPECT_EQ(boxes(), (Boxes{{2 * kM, 2 * 8620}, {21000 + kM, 8620}}));
    EXPECT_TRUE(doc->CanSplitMarker());
    expectMarkingEdit([&] { return doc->SplitMarker(); });
    EXPECT_EQ(row().GetModuleCount(), 3);
    // Split restores the three boxes, but the recreated text comes after the third's.
    EXPECT_EQ(boxes(), (Boxes{start[0], start[2], start[1]}));
    // Now of multiplier 1: nothing to split. Unequal widths do not join.
    expectRefused([&] { return doc->SplitMarker(); });
    row().Module(1).m_width = 12000;
    expectRefused([&] { return doc->JoinMarker(); });
}

TEST_F(MarkingTest, SkipDeletesAndRecreatesTheText)
{
    strip({{10000, 1}, {10000, 1}}, 1000, 1);
    // ToggleSkipMarker returns nothing, so the lambda yields true through the comma operator.
    expectMarkingEdit([&] { return doc->ToggleSkipMarker(), true; });
    EXPECT_TRUE(row().Module(1).m_skip);
    EXPECT_EQ(boxes(), (Boxes{{kM, 8620}}));
    EXPECT_TRUE(doc->IsInSkippedMarker(10000, 20000));
    EXPECT_FALSE(doc->IsInSkippedMarker(0, 10000));
    expectMarkingEdit([&] { return doc->ToggleSkipMarker(), true; });
    EXPECT_EQ(boxes(), (Boxes{{kM, 8620}, {11000 + kM, 8620}}));
}

TEST_F(MarkingTest, GapMovesEachModuleByItsShare)
{
    strip({{10000, 1}, {10000, 1}, {10000, 1}}, 1000);
    // Each module moves by its index times the change of gap: with 3000 they start at 0, 13000 and
    // 26000.
    expectMarkingEdit([&] { return doc->SetModuleGap(3000); });
    EXPECT_EQ(doc->GetModuleGap(), 3000);
    EXPECT_EQ(boxes(), (Boxes{{kM, 8620}, {13000 + kM, 8620}, {26000 + kM, 8620}}));
    expectMarkingEdit([&] { return doc->SetModuleGap(0); });
    EXPECT_EQ(boxes(), (Boxes{{kM, 8620}, {10000 + kM, 8620}, {20000 + kM, 8620}}));
    // 0 is refused because the gap already is 0.
    for (int32_t bad : {0, -1, 1000001})
        expectRefused([&] { return doc->SetModuleGap(bad); });
}

TEST_F(MarkingTest, MarginsMoveTheStripAndRefuseBadValues)
{
    strip({{10000, 1}, {10000, 1}}, 1000);
    expectMarkingEdit([&] { return doc->SetMarkingLeftMargin(5000); });
    // The left margin moves every module: 5000 puts them at 5000 and 16000.
    EXPECT_EQ(boxes(), (Boxes{{5000 + kM, 8620}, {16000 + kM, 8620}}));
    expectMarkingEdit([&] { return doc->SetMarkingLeftMargin(2000); });
    EXPECT_EQ(boxes(), (Boxes{{2000 + kM, 8620}, {13000 + kM, 8620}}));
    expectMarkingEdit([&] { return doc->SetMarkingRightMargin(4000); });
    EXPECT_EQ(row().GetRightMargin(), 4000);
    // 2000 + 10000 + 1000 + 10000 + 4000 = 27000.
    EXPECT_EQ(doc->GetMaterialLength(), 27000);
    // 2000 is refused for the left margin only because it is the current value; -1 and 1000001 are
    // out of range for both.
    for (int32_t bad : {-1, 1000001, 2000}) {
        expectRefused([&] { return doc->SetMarkingLeftMargin(bad); });
        if (bad != 2000)
            expectRefused([&] { return doc->SetMarkingRightMargin(bad); });
    }
    expectRefused([&] { return doc->SetMarkingRightMargin(4000); });
}

TEST_F(MarkingTest, MaterialLengthAndFixedLength)
{
    expectRefused([&] { return doc->SetMaterialLength(0); });
    expectRefused([&] { return doc->SetMaterialLength(17500); }); // shown value
    expectMarkingEdit([&] { return doc->SetMaterialLength(100000); });
    EXPECT_EQ(job().GetMaterialLength(), 100000);
    // Fixed length keeps 100000 and makes what lies past the 17500 strip right margin: 82500.
    doc->ToggleFixedLength();
    EXPECT_FALSE(job().IsFreeLength());
    EXPECT_EQ(doc->GetMaterialLength(), 100000);
    EXPECT_EQ(job().GetRightMargin(), 100000 - 17500);
    // The toggle is its own undo step, so undoing it restores free length.
    EXPECT_TRUE(doc->Undo(0));
    EXPECT_TRUE(job().IsFreeLength());
}

TEST_F(MarkingTest, NavigationZoomAndLockedTemplate)
{
    // Three 10 mm modules without gaps, at 0, 10000 and 20000.
    strip({{10000, 1}, {10000, 1}, {10000, 1}}, 0);
    EXPECT_FALSE(doc->GotoMarker(3));
    EXPECT_FALSE(doc->GotoMarker(-1));
    EXPECT_FALSE(doc->GotoMarker(0)); // already current
    EXPECT_FALSE(doc->CanGotoPreviousMarker());
    EXPECT_TRUE(doc->GotoLastMarker());
    EXPECT_FALSE(doc->GotoLastMarker());
    EXPECT_FALSE(doc->CanGotoNextMarker());
    EXPECT_TRUE(doc->GotoPreviousMarker());
    EXPECT_EQ(doc->GetCurrentMarkerNumber(), 1);
    EXPECT_TRUE(doc->GotoFirstMarker());
    EXPECT_TRUE(doc->GotoNextMarker());
    EXPECT_EQ(doc->GetMarkerPosition(2), 20000);
    // Index 3 is past the strip and gives -1.
    EXPECT_EQ(doc->GetMarkerLength(3), -1);
    EXPECT_EQ(doc->LocateMarker(5), 4);
    // None of the moves made an undo entry.
    EXPECT_EQ(undoCount(), 0);

    // 24 and 801 leave area 0 at -1, while 800 is taken for area 2.
    doc->SetZoomRate(0, 24);
    doc->SetZoomRate(0, 801);
    EXPECT_EQ(doc->GetAreaZoom(0), -1);
    doc->SetZoomRate(2, 800);
    EXPECT_EQ(doc->GetAreaZoom(2), 800);
    EXPECT_EQ(doc->GetAreaZoom(3), -1);

    tpl().SetLocked(true);
    expectRefused([&] { return doc->AppendMarker(); });
    expectRefused([&] { return doc->SetModuleGap(500); });
    expectRefused([&] { return doc->DeleteMarker(); });
}

TEST_F(MarkingTest, StripsLongerThanAMetreMoveAsAWhole)
{
    // Two metres, as a file may hold: an edit that shortens it is taken,
    // one that lengthens it is refused.
    strip({{500000, 2}, {1000000, 1}}, 0);
    expectMarkingEdit([&] { return doc->SelectMultiplier(1); });
    // Multiplier 1 halves module 0: its text's offset and width halve and module 1 moves from
    // 1000000 to 500000.
    EXPECT_EQ(boxes(), (Boxes{{kM / 2, (1000000 - 2 * kM) / 2}, {500000 + kM, 1000000 - 2 * kM}}));
    // 500000 × 4400 = 2200000000, past the int32 range.
    expectRefused([&] { return doc->SelectMultiplier(4400); });
}

// Random edits and undos: after every step each object lies inside the band
// of a module, and undoing everything gives the first state back.
TEST_F(MarkingTest, RandomSequencesKeepObjectsInTheirModules)
{
    // A fixed seed makes every run produce the same sequences, so a failure reported by sequence
    // and step repeats.
    std::mt19937 rng(20261209);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto insideModules = [&] {
        const CModuleMarkingRow& r = row();
        for (const auto& o : area().Objects()) {
            bool inside = false;
            for (int i = 0; i < r.GetModuleCount() && !inside; ++i) {
                const int64_t p = r.GetModulePosition(i);
                // The right edge may pass the module's end by 1.
                inside = o->GetLeft() >= p && o->GetRight() <= p + r.GetModuleLength(i) + 1;
            }
            if (!inside)
                return false;
        }
        return true;
    };
    for (int seq = 0; seq < 200; ++seq) {
        row().SetLeftMargin(pick(0, 1) * 3000);
        // A doubled middle module, gaps of 0 to 2 mm and any of the three modules current.
        strip({{10000, 1}, {15000, 2}, {10000, 1}}, pick(0, 2) * 1000, pick(0, 2));
        // Op 15 toggles preset mode, so it is reset for each sequence before the start state is
        // taken.
        job().SetUsePreset(false);
        const std::string area0 = bytes(), job0 = jobBytes();
        const int current0 = row().GetCurrentIndex();
        const int32_t toAdd0 = row().GetModulesToAdd();
        const int32_t preset0 = row().GetPresetMultiplier();
        const int steps = pick(1, 20);
        for (int step = 0; step < steps; ++step) {
            const int op = pick(0, 17);
            switch (op) {
            // Several ops pass values out of range, such as width 0 or gap -1, so refusals are
            // mixed with edits.
            case 0: doc->SetModuleLength(pick(0, 30) * 1000); break;
            case 1: doc->SelectMultiplier(pick(0, 4)); break;
            case 2: doc->SetModulesToAdd(pick(1, 3)); doc->AppendMarker(); break;
            case 3: doc->InsertMarker(); break;
            case 4: doc->DeleteMarker(); break;
            // Delete all runs on one pick in four, so most sequences keep several modules.
            case 5: if (pick(0, 3) == 0) doc->DeleteAllMarkers(); break;
            case 6: doc->JoinMarker(); break;
            case 7: doc->SplitMarker(); break;
            case 8: doc->ToggleSkipMarker(); break;
            case 9: doc->SetModuleGap(pick(-1, 4) * 1000); break;
            case 10: doc->SetMarkingLeftMargin(pick(-1, 5) * 1000); break;
            case 11: doc->SetMarkingRightMargin(pick(-1, 5) * 1000); break;
            case 12: doc->GotoMarker(pick(-1, row().GetModuleCount())); break;
            case 13: doc->Undo(0); break;
            case 14: doc->Redo(0); break;
            case 15: job().SetUsePreset(!job().IsUsePreset()); break;
            case 16: doc->UpdateMarker(); break;
            default: doc->SetModuleLength(pick(1, 20) * 1000); doc->SelectMultiplier(pick(1, 3)); break;
            }
            ASSERT_TRUE(insideModules()) << "sequence " << seq << " step " << step << " op " << op;
        }
        // Undo until no entry is left.
        while (doc->Undo(0)) {
        }
        // Navigation, the count to add and presets are no edits: they are
        // not undone.
        row().SetCurrentIndex(current0);
        row().SetModulesToAdd(toAdd0);
        row().SetPresetMultiplier(preset0);
        ASSERT_EQ(bytes(), area0) << "sequence " << seq;
        ASSERT_EQ(jobBytes(), job0) << "sequence " << seq;
    }
}

// Whatever makes the strip longer or shorter, its definition follows: one
// label as long as the strip on a paper that holds it, back again on undo.
// A command that a limit stops changes nothing and says which limit.
TEST_F(MarkingTest, EveryLimitIsSaidAndTheDefinitionFollowsTheStrip)
{
    // n equal modules without gaps: ten of 6200 make 62000.
    auto modules = [&](int n, int32_t width) {
        strip(std::vector<std::pair<int32_t, int32_t>>(size_t(n), {width, 1}), 0);
    };
    // Sets the material length, then switches from free to fixed length.
    auto fixed = [&](int32_t material) {
        job().SetMaterialLength(material);
        job().ToggleFixedLength();
    };
    struct Case {
        const char* what;
        std::function<void()> before;
        std::function<bool()> edit;
        const char* said;      // part of the message; null: nothing said
        int32_t length;        // the strip, and the label and its paper, after
        int32_t width = 13800; // the strip width after
    };
    // From ten modules of 6200: one more gives 68200, one module at 8000 gives 63800, nine 1 mm
    // gaps give 71000, and a delete gives 55800.
    const std::vector<Case> cases = {
        {"Add", [&] { modules(10, 6200); }, [&] { return doc->AppendMarker(); }, nullptr, 68200},
        {"Insert", [&] { modules(10, 6200); }, [&] { return doc->InsertMarker(); }, nullptr, 68200},
        {"a wider module", [&] { modules(10, 6200); }, [&] { return doc->SetModuleLength(8000); }, nullptr, 63800},
        {"a multiplier", [&] { modules(10, 6200); }, [&] { return doc->SelectMultiplier(2); }, nullptr, 68200},
        {"a gap", [&] { modules(10, 6200); }, [&] { return doc->SetModuleGap(1000); }, nullptr, 71000},
        {"a left margin", [&] { modules(10, 6200); }, [&] { return doc->SetMarkingLeftMargin(2000); }, nullptr,
         64000},
        {"a right margin", [&] { modules(10, 6200); }, [&] { return doc->SetMarkingRightMargin(3000); }, nullptr,
         65000},
        {"a delete", [&] { modules(10, 6200); }, [&] { return doc->DeleteMarker(); }, nullptr, 55800},
        {"a wider strip", [&] { modules(10, 6200); }, [&] { return doc->SetStripWidth(20000); }, nullptr, 62000,
         20000},
        {"Count past the 100 modules",
         [&] {
             modules(10, 6200);
             doc->SetModulesToAdd(1000);
         },
         [&] { return doc->AppendMarker(); }, "Count is 1000", 62000},
        {"a strip of 100 modules", [&] { modules(100, 6200); }, [&] { return doc->InsertMarker(); },
         "holds 100 modules", 620000},
        {"a split at 99 modules",
         [&] {
             // 98 single modules and one doubled: 98 × 6200 + 12400 = 620000.
             modules(99, 6200);
             row().Module(0).m_multiplier = 2;
             row().Module(0).PushJoin(1);
         },
         [&] { return doc->SplitMarker(); }, "holds 99 modules", 620000},
        {"a strip past a metre", [&] { modules(57, 17500); }, [&] { return doc->AppendMarker(); }, "1000 mm",
         997500},
        {"modules of a millimetre", [&] { modules(3, 1000); }, [&] { return doc->AppendMarker(); }, nullptr, 4000},
        {"a module narrower than a millimetre", [&] { modules(10, 6200); },
         [&] { return doc->SetModuleLength(999); }, "A module is 1 mm to 1000 mm wide", 62000},
        {"a negative gap", [&] { modules(10, 6200); }, [&] { return doc->SetModuleGap(-1); }, "0 mm to 1000 mm",
         62000},
        {"a strip width of 0", [&] { modules(10, 6200); }, [&] { return doc->SetStripWidth(0); },
         "The strip is 1 mm to 1000 mm wide", 62000},
        {"a strip width of 100 m", [&] { modules(10, 6200); }, [&] { return doc->SetStripWidth(100000000); },
         "The strip is 1 mm to 1000 mm wide", 62000},
        {"Add on a full material",
         [&] {
             modules(10, 6200);
             // The material equals the modules' 62000, so nothing can grow.
             fixed(62000);
         },
         [&] { return doc->AppendMarker(); }, "the material is 62 mm long", 62000},
        {"a wider module on a full material",
         [&] {
             modules(10, 6200);
             fixed(62000);
         },
         [&] { return doc->SetModuleLength(8000); }, "the material is 62 mm long", 62000},
        {"a hidden preset left by Use preset",
         [&] {
             // With Use preset on, 30000 is kept as a preset, then Use preset goes off; the append
             // adds 6200, as 55800 + 30000 would pass 62000.
             modules(9, 6200);
             fixed(62000);
             job().SetUsePreset(true);
             doc->SetModuleLength(30000);
             doc->ToggleUsePreset();
         },
         [&] { return doc->AppendMarker(); }, nullptr, 62000},
        {"a material shorter than its modules",
         [&] {
             modules(10, 6200);
             fixed(80000);
         },
         [&] { return doc->SetMaterialLength(50000); }, "at least as long as the modules on it (62 mm)", 80000},
        {"a material past a metre",
         [&] {
             modules(10, 6200);
             fixed(80000);
         },
         [&] { return doc->SetMaterialLength(1000001); }, "at most 1000 mm", 80000},
        {"a longer material",
         [&] {
             modules(10, 6200);
             fixed(80000);
         },
         [&] { return doc->SetMaterialLength(90000); }, nullptr, 90000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new document per case, so no case sees another's state.
        doc = std::make_unique<CVorteplanSoftLabelDoc>();
        doc->ToggleModuleMarking();
        job().SetUsePreset(false);
        c.before();
        // The label is made to match the strip first, so any change afterwards comes from the
        // edit.
        ASSERT_TRUE(tpl().ApplyJobRowToLabel());
        tpl().FreeHistory();
        // This same label object is read after the edit and after undo.
        const CLabel& label = *tpl().GetLabel();
        const int32_t length0 = label.GetWidth(0);
        const std::string area0 = bytes(), job0 = jobBytes();
        doc->SetModifiedFlag(false);
        m_ui.messages.clear();

        const bool done = c.edit();
        // An edit succeeds exactly when no message is expected.
        EXPECT_EQ(done, c.said == nullptr);
        if (c.said) {
            EXPECT_EQ(m_ui.messages.size(), 1u);
            if (!m_ui.messages.empty()) {
                EXPECT_NE(m_ui.messages[0].text.find(c.said), std::string::npos) << m_ui.messages[0].text;
            }
            EXPECT_EQ(bytes(), area0);
            EXPECT_EQ(jobBytes(), job0);
            EXPECT_FALSE(doc->IsModified());
            EXPECT_EQ(undoCount(), 0);
        } else {
            EXPECT_TRUE(m_ui.messages.empty());
            EXPECT_TRUE(doc->IsModified());
        }
        EXPECT_EQ(job().StripLength64(), c.length);
        EXPECT_EQ(label.GetWidth(0), c.length);
        EXPECT_EQ(label.GetStripWidth(), c.width);
        EXPECT_EQ(label.GetLabelsPerSheet(), 1);
        // The paper holds one label of strip length by strip width.
        EXPECT_EQ(CSheetLayout::PaperSizeOf(&label), (SheetSize{c.length, c.width}));
        // Every marker text stays on the label, none of no width.
        for (const auto& o : area().Objects())
            EXPECT_GT(o->GetWidth(), 0);
        EXPECT_LE(area().GetMaxRight(), label.GetWidth(0));
        EXPECT_LE(area().GetMaxBottom(), label.GetHeight(0));
        if (done) {
            // Undo returns the label to its earlier length and the 13800 width.
            ASSERT_TRUE(doc->Undo(0));
            EXPECT_EQ(bytes(), area0);
            EXPECT_EQ(label.GetWidth(0), length0);
            EXPECT_EQ(label.GetStripWidth(), 13800);
        }
    }
}
