// Area undo and redo (32 deep, with the module-marking job snapshots
// beside them), locked templates, and the label-definition operations.
#include "content/images/graphimage.h"
#include "document/label/labelfile.h"
#include "platform/dib.h"

#include "support/templateedit_fixture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using edittest::EditTest;

// Thirty-three edits go through a history that holds thirty-two. The snapshot taken before the
// first edit is the one dropped, so undoing all the way stops at the state after that first edit.
// The module-marking job snapshots are counted beside the area snapshots and stay in step with
// them.
TEST_F(EditTest, ThirtyThirdEditDropsTheOldestSnapshot)
{
    add<CGraphRect>(0, 0, 1000, 1000);
    const std::string original = bytes();
    doc->SetSelectionX(0, 1);
    const std::string afterFirst = bytes();
    // Edits with x from 2 to 33 make 32 more edits, so 33 in all, one more than the history keeps.
    for (int x = 2; x <= 33; ++x)
        doc->SetSelectionX(0, x);
    EXPECT_EQ(undoCount(), 32);
    EXPECT_EQ(tpl().GetMarkerUndo().LeadingCount(), 32u);
    for (int i = 0; i < 32; ++i)
        ASSERT_TRUE(doc->Undo(0));
    // Thirty-two undos reach the state before the second edit, which is afterFirst. The snapshot
    // that would have led back to original is gone.
    EXPECT_EQ(bytes(), afterFirst);
    EXPECT_NE(bytes(), original);
    EXPECT_EQ(redoCount(), 32);
    EXPECT_EQ(tpl().GetMarkerRedo().LeadingCount(), 32u);
    EXPECT_FALSE(doc->CanUndo(0));
}

// Both values of the flag are tried, so undo and redo with empty histories neither set nor clear
// it.
TEST_F(EditTest, EmptyHistoriesChangeNothing)
{
    add<CGraphRect>(0, 0, 1000, 1000);
    for (bool modified : {false, true}) {
        doc->SetModifiedFlag(modified);
        expectNoEdit([&] {
            EXPECT_FALSE(doc->Undo(0));
            EXPECT_FALSE(doc->Redo(0));
        });
        EXPECT_EQ(doc->IsModified(), modified);
    }
}

// Trace: three moves, then two undos, leave two redo entries. One redo leaves one entry, so
// CanRedo is still true. A new edit after that empties both the area redo history and the job redo
// history.
TEST_F(EditTest, NewEditAfterUndoClearsRedoButRedoDoesNot)
{
    add<CGraphRect>(0, 0, 1000, 1000);
    doc->SetSelectionX(0, 1000);
    doc->SetSelectionX(0, 2000);
    doc->SetSelectionX(0, 3000);
    ASSERT_TRUE(doc->Undo(0));
    ASSERT_TRUE(doc->Undo(0));
    EXPECT_EQ(redoCount(), 2);
    ASSERT_TRUE(doc->Redo(0));
    // The single redo brings back the second move's x, 2000, not the third's.
    EXPECT_EQ(area().GetAt(0)->GetX(), 2000);
    EXPECT_TRUE(doc->CanRedo(0));
    doc->SetSelectionY(0, 500);
    EXPECT_FALSE(doc->CanRedo(0));
    EXPECT_EQ(tpl().GetMarkerRedo().LeadingCount(), 0u);
}

// Snapshots are taken from the area at the moment of each edit, undo or redo. Changes made
// straight on the area between those calls go into later snapshots only.
TEST_F(EditTest, SnapshotsStayAsTheyWereWhenTheAreaChanges)
{
    add<CGraphRect>(0, 0, 1000, 1000);
    const std::string original = bytes();
    doc->SetSelectionX(0, 1000);
    const std::string moved = bytes();
    doc->SetSelectionX(0, 2000);
    ASSERT_TRUE(doc->Undo(0));
    // The area now edited behind the document's back (as a view drags it).
    area().GetAt(0)->SetY(7777);
    ASSERT_TRUE(doc->Redo(0));
    EXPECT_EQ(area().GetAt(0)->GetX(), 2000);
    ASSERT_TRUE(doc->Undo(0));
    area().GetAt(0)->SetY(8888);
    // This undo restores the snapshot taken before the first move. The direct y edits never
    // touched it, so the bytes equal original.
    ASSERT_TRUE(doc->Undo(0));
    EXPECT_EQ(bytes(), original);
    // The redo entry was captured from the area as it stood at the last undo, y 8888 included, so
    // it differs from the moved state.
    ASSERT_TRUE(doc->Redo(0));
    EXPECT_NE(bytes(), moved); // the redo snapshot holds the y set before the undo
    EXPECT_EQ(area().GetAt(0)->GetY(), 8888);
}

// 100000 is captured with the area when the move is made. 150000 is set afterwards outside any
// edit, and the undo takes a redo snapshot of it, so redo brings 150000 back.
TEST_F(EditTest, UndoRestoresTheModuleMarkingJobWithTheArea)
{
    add<CGraphRect>(0, 0, 1000, 1000);
    tpl().GetJob().SetMaterialLength(100000);
    doc->SetSelectionX(0, 500);
    tpl().GetJob().SetMaterialLength(150000);
    ASSERT_TRUE(doc->Undo(0));
    EXPECT_EQ(tpl().GetJob().GetMaterialLength(), 100000);
    ASSERT_TRUE(doc->Redo(0));
    EXPECT_EQ(tpl().GetJob().GetMaterialLength(), 150000);
}

TEST_F(EditTest, ARefusedRotateKeepsNoUndoEntry)
{
    // A packed run-length bitmap declaring 8000 x 8000 pixels: too large to
    // turn.
    std::string packed;
    // Appends the low n bytes of v, least significant first.
    auto le = [&packed](uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            packed.push_back(char((v >> (8 * i)) & 0xFF));
    };
    for (const auto& [value, size] : std::initializer_list<std::pair<uint32_t, int>>{
             {40, 4}, {8000, 4}, {8000, 4}, {1, 2}, {8, 2}, {1, 4}, {2, 4}, {0, 4}, {0, 4}, {2, 4}, {0, 4}})
        le(value, size);
    le(0x00FF0000u, 4);
    le(0x000000FFu, 4);
    packed += std::string("\0\1", 2);
    auto holder = std::make_unique<CImageBitmapNew>();
    holder->SetPacked(packed);
    // Checks that the parser accepts the bytes, so the refused turns are not caused by a header it
    // cannot read.
    ASSERT_TRUE(dib::ParsePacked(holder->Packed()).valid);
    add<CGraphImageExtExt>(0, 0, 5000, 5000)->SetHolder(std::move(holder));

    expectNoEdit([&] {
        doc->RotateSelectionLeft(0);
        doc->RotateSelectionRight(0);
    });
    EXPECT_EQ(m_ui.messages.size(), 2u) << "each refusal is said";
    // Beside a shape that turns, the turn is a step.
    add<CGraphRect>(0, 0, 1000, 2000);
    doc->RotateSelectionLeft(0);
    EXPECT_EQ(undoCount(), 1);
}

TEST_F(EditTest, SnapshotsShareThePicturesTheStepLeftAsTheyWere)
{
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const std::string packed = dib::ImageToPacked24(picture);
    // Each kind of picture holder: one with a picture, and whether two of
    // them share it.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CImageBase>()> make;
        std::function<bool(const CImageBase&, const CImageBase&)> shared;
    };
    // The typed null pointer only selects T. The returned function casts both holders to T and
    // asks SharesPictureWith.
    auto sharing = []<class T>(const T*) {
        return [](const CImageBase& a, const CImageBase& b) {
            return static_cast<const T&>(a).SharesPictureWith(static_cast<const T&>(b));
        };
    };
    const std::vector<Case> cases = {
        {"packed bitmap",
         [&] {
             auto h = std::make_unique<CImageBitmapNew>();
             h->SetPacked(packed);
             return h;
         },
         sharing(static_cast<const CImageBitmapNew*>(nullptr))},
        {"bitmap of older files",
         [&] {
             auto h = std::make_unique<CImageBitmap>();
             h->SetContent(300, 200, packed.substr(0, 40), packed.substr(40));
             return h;
         },
         sharing(static_cast<const CImageBitmap*>(nullptr))},
        {"metafile",
         [] {
             auto h = std::make_unique<CImageMetafile>();
             h->SetMetafile(std::string(4096, '\3'), 10000, 5000);
             return h;
         },
         sharing(static_cast<const CImageMetafile*>(nullptr))},
    };
    add<CGraphRect>(0, 0, 1000, 1000);
    auto newest = [&] { return tpl().GetUndoHistory(0)->Newest(); };
    auto holderOf = [](const CGraphCollection& c, size_t i) -> const CImageBase& {
        return *static_cast<const CGraphImage*>(c.GetAt(i))->GetHolder();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The image is appended after the existing shapes, so its index is the count before
        // adding. In the first case that is 1, since the rectangle is at 0.
        const size_t at = area().GetCount();
        add<CGraphImageExtExt>(0, 0, 5000, 5000, false)->SetHolder(c.make());
        // A move beside the picture: the snapshot holds the same picture.
        doc->SetSelectionX(0, 2000 + int(at));
        ASSERT_NE(newest(), nullptr);
        EXPECT_TRUE(c.shared(holderOf(*newest(), at), holderOf(area(), at)));
        ASSERT_TRUE(doc->Undo(0));
        ASSERT_TRUE(doc->Redo(0));
        // After an undo and a redo, the area and the newest snapshot still share the picture.
        EXPECT_TRUE(c.shared(holderOf(*newest(), at), holderOf(area(), at)));
    }
    // Index 1 holds the packed bitmap from the first case.
    auto pictureOf = [&](const CGraphCollection& c) -> const CImageBitmapNew& {
        return static_cast<const CImageBitmapNew&>(holderOf(c, 1));
    };

    // The picture turned: the document has a new one, the snapshot the old,
    // and undo brings the old one back.
    area().DeselectAll();
    // Only the bitmap is selected, so the turn acts on that picture alone.
    area().GetAt(1)->SetSelected(true);
    const std::string before = pictureOf(area()).Packed();
    doc->RotateSelectionLeft(0);
    EXPECT_NE(pictureOf(area()).Packed(), before);
    EXPECT_EQ(pictureOf(*newest()).Packed(), before);
    // The turn gave the document a new picture, so the snapshot's old one is no longer shared with
    // it.
    EXPECT_FALSE(pictureOf(*newest()).SharesPictureWith(pictureOf(area())));
    ASSERT_TRUE(doc->Undo(0));
    EXPECT_EQ(pictureOf(area()).Packed(), before);
}

TEST_F(EditTest, LockedTemplateRefusesEveryChange)
{
    add<CGraphTextExt>(0, 0, 5000, 5000);
    add<CGraphRect>(0, 0, 5000, 5000);
    // This entry means a refused Undo under the lock shows the lock, not an empty history.
    doc->SetSelectionX(0, 100); // one undo entry before the lock
    tpl().SetLabel(std::make_unique<CLabelFileNewArticleNo>());
    tpl().SetLocked(true);
    area().SelectAll();
    RecordWriter labelBefore;
    tpl().GetLabel()->Write(labelBefore, true);
    doc->SetModifiedFlag(false);
    CGraphCollection clipboard;
    clipboard.AddTail(std::make_unique<CGraphRect>());
    QImage image(1, 1, QImage::Format_RGB32);
    // A 1×1 image at 96 dpi gives EndMoveSelection a device context to work with.
    CDC dc(&image, 96, 96);
    expectNoEdit([&] {
        doc->SetSelectionX(0, 3000);
        EXPECT_FALSE(doc->DeleteSelection(0));
        doc->RotateSelectionLeft(0);
        doc->DuplicateBelow(0);
        doc->CombineSelection(0);
        // The typeface name still reaches the default-font setting, as the check at the end shows,
        // even though the template itself is not changed.
        doc->SetTypeface(0, "Arial");
        doc->SetBarcodeModule(0, 500);
        CTracking gesture;
        doc->EndMoveSelection(0, gesture, dc, 10, 10);
        EXPECT_FALSE(doc->AddObjectToArea(0, std::make_unique<CGraphRect>()));
        EXPECT_FALSE(doc->PasteObjects(0, clipboard));
        EXPECT_FALSE(doc->PasteTextObject(0, "x"));
        EXPECT_FALSE(doc->PasteImageObject(0, 8, {}));
        EXPECT_FALSE(doc->Undo(0));
        doc->SetRowCount(4);
        doc->SetAreaWidth(0, 40000);
        doc->SetPaperWidth(100000);
        EXPECT_FALSE(doc->DeleteLabelDefinition());
    });
    RecordWriter labelAfter;
    tpl().GetLabel()->Write(labelAfter, true);
    // The row count, area width and paper width calls left the written label identical.
    EXPECT_EQ(labelAfter.take(), labelBefore.take());
    EXPECT_FALSE(doc->CanUndo(0));
    EXPECT_FALSE(doc->CanPaste(0));
    // The default font is no part of the template.
    EXPECT_EQ(settings::GetText(settings::kDefaultFont, settings::kFontFacename), "Arial");
}

TEST_F(EditTest, LabelDefinitionSettingsRepaintAsTheyShould)
{
    // With no label definition, setting the row count neither creates one nor marks the document.
    doc->SetRowCount(3); // no definition yet: nothing
    EXPECT_FALSE(doc->IsModified());
    // The width is given in thousandths of a millimetre: 40000 reads back as "40 mm".
    doc->SetAreaWidth(0, 40000); // makes an article-number definition
    ASSERT_NE(tpl().GetLabel(), nullptr);
    EXPECT_EQ(doc->GetAreaWidthText(0), "40 mm");
    EXPECT_EQ(repaints(), "1 1 0");

    doc->SetModifiedFlag(false);
    // A row count of 0 leaves the document unmodified, while 3 marks it.
    doc->SetRowCount(0);
    EXPECT_FALSE(doc->IsModified());
    doc->SetRowCount(3);
    EXPECT_EQ(doc->GetRowCountText(), "3");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(repaints(), "0 1 0");

    // Paper sizes are kept in tenths of a millimetre, rounded, and mark the
    // document so the change is not lost on closing.
    doc->SetModifiedFlag(false);
    // 100049 thousandths is 1000.49 tenths, which rounds to 1000. Likewise 100050 is 1000.5, which
    // rounds up to 1001.
    doc->SetPaperWidth(100049);
    EXPECT_EQ(doc->GetCurrentTemplate().GetLabel()->GetPaperWidth(), 1000);
    doc->SetPaperHeight(100050);
    EXPECT_EQ(doc->GetCurrentTemplate().GetLabel()->GetPaperLength(), 1001);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(repaints(), "0 0 0");
    // Paper sizes mark the document but add no undo step.
    EXPECT_EQ(undoCount(), 0);

    // The first call removes the definition; the second finds none and returns false. The design
    // width is then 210000, not the 40000 area width set earlier.
    EXPECT_TRUE(doc->DeleteLabelDefinition());
    EXPECT_FALSE(doc->DeleteLabelDefinition());
    EXPECT_EQ(doc->GetDesignWidth(0), 210000);
}
