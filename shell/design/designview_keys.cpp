// Keyboard, keyboard moves, in-place text editing and module-marking
// navigation of the design canvas.
#include "shell/design/designview.h"

#include "content/barcodes/barcode.h"
#include "content/objects/collection.h"
#include "content/objects/graphbarcode.h"
#include "content/objects/graphtext.h"
#include "document/label/label.h"
#include "document/project/projectdoc.h"
#include "platform/codepage.h"
#include "platform/commandids.h"
#include "platform/modeltext.h"
#include "platform/uiservices.h"
#include "shell/feedbackdc.h"
#include "shell/inplaceedit.h"

#include <QKeyEvent>
#include <QTextDocument>

namespace {

// The longest text the in-place editor reads from an object and gives back.
constexpr size_t kInPlaceReadLimit = 4097;
// EndInPlaceEdit cuts the editor's text to this length before it goes back to the document. The
// cut uses the code page of the editor font's charset. This limit is two below the read limit
// above.
constexpr size_t kInPlaceTextLimit = 4095;
// A keyboard move starts from this fixed point, and the document only ever sees points relative to
// it. Three presses of Shift+Right take the point to (130, 100), a move of 30 from where it began.
constexpr int kNudgeStart = 100;

// Only the four arrow keys start or continue a keyboard move; Home, End and the page keys do not.
bool isArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

// Only a text object whose text part exists and is fixed qualifies. A barcode is also a text
// object, so it first passes the same text checks and is then allowed only when its symbology
// edits text in place. A barcode with a non-fixed text part is refused before its symbology is
// asked.
bool Vorteplan_SoftLabelDesignView::AllowsInPlaceEdit(const CGraphObject& object)
{
    const auto* text = dynamic_cast<const CGraphText*>(&object);
    if (!text || !text->TextPart() || !text->TextPart()->IsFixed())
        return false;
    if (const auto* barcode = dynamic_cast<const CGraphBarcode*>(text))
        return barcode->Symbology().EditsTextInPlace();
    return true;
}

// Both selection commands are enabled only on a module-marking document. Objects is checked only
// while marking is on and module selection is off; Modules takes its check from isModules.
void Vorteplan_SoftLabelDesignView::registerMarkingCommands()
{
    OnCommand(cmd::kSelectModules, [this] { SetSelectModules(true); }, [this](CCmdUI& ui) {
        ui.Enable(m_pDocument && m_pDocument->IsModuleMarking());
        ui.SetCheck(isModules());
    });
    OnCommand(cmd::kSelectObjects, [this] { SetSelectModules(false); }, [this](CCmdUI& ui) {
        const bool marking = m_pDocument && m_pDocument->IsModuleMarking();
        ui.Enable(marking);
        ui.SetCheck(marking && !m_bSelectModules);
    });
    // Escape first closes an open in-place editor, which applies its text. Only when no editor is
    // open does it drop a pending Insert.
    OnCommand(cmd::kEscape, [this] {
        if (m_pInPlaceEdit)
            EndInPlaceEdit();
        else
            CancelCreate();
    });
}

// --- keys -----------------------------------------------------------------------------------

void Vorteplan_SoftLabelDesignView::keyPressEvent(QKeyEvent* event)
{
    // The event is accepted by default. Only the final branch calls ignore, which hands unhandled
    // keys on to the parent widget.
    event->accept();
    if (!m_pDocument)
        return;
    const int key = event->key();
    // Any key with Alt held is swallowed here; Alt+Delete only beeps.
    if (event->modifiers() & Qt::AltModifier) {
        if (key == Qt::Key_Delete)
            Ui().Beep();
        return;
    }
    // In module selection every key goes to marker navigation. None of the object handling below
    // (Enter, arrows, Delete) runs.
    if (IsModuleSelection()) {
        moduleMarkingKey(key);
        return;
    }
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // Enter places a pending Insert object at the area's top left. Otherwise it ends a keyboard
    // move, and EndKeyboardMove returns at once when no move is running.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_nMouseMode == MouseCreate && m_pPendingObject) {
        createAtTopLeft();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        EndKeyboardMove();
    } else if (isArrow(key)) {
        // The first arrow press in idle mode starts a move, but only when the current area has a
        // selection. In any other mode, such as a pending create, the second test fails and the
        // arrow does nothing.
        if (m_nMouseMode == MouseIdle) {
            const CGraphCollection* c = area();
            if (!c || !c->HasSelection())
                return;
            beginKeyboardMove();
        }
        if (m_nMouseMode == MouseKeyboardMove)
            NudgeSelection(key, shift);
    } else if (key == Qt::Key_Delete) {
        // Deleting objects goes through the same kDelete command handler as the command itself.
        OnCmdMsg(cmd::kDelete);
    } else if (event->text() == QLatin1String("d")) {
        if (const CLabel* label = m_pDocument->GetCurrentTemplate().GetLabel())
            label->showDevModeInfo();
    } else {
        event->ignore();
    }
}

void Vorteplan_SoftLabelDesignView::beginKeyboardMove()
{
    // The document's end of the move takes the one undo snapshot.
    CFeedbackDC fb(*this);
    // The feedback context is prepared before the document draws the move's first feedback on it.
    prepare(fb.Dc());
    // The nudge point and the press point both begin at the start point. The nudge point minus the
    // start point is therefore the whole move so far.
    m_ptNudge = m_ptPress = POINT{kNudgeStart, kNudgeStart};
    m_pDocument->BeginMoveSelection(m_nArea, m_gesture, fb.Dc(), m_nZoom, m_ptNudge.x, m_ptNudge.y);
    // The mode is set after the document has begun the move, so the NudgeSelection call that
    // follows in keyPressEvent passes its mode check.
    m_nMouseMode = MouseKeyboardMove;
}

void Vorteplan_SoftLabelDesignView::NudgeSelection(int key, bool shift)
{
    if (!m_pDocument || m_nMouseMode != MouseKeyboardMove)
        return;
    // Each arrow moves the running point by one unit, or ten with Shift, and the document receives
    // the whole point rather than the step. Two Left presses and then one Shift+Right leave x at
    // 100 - 2 + 10 = 108.
    const int step = shift ? 10 : 1;
    switch (key) {
    case Qt::Key_Left: m_ptNudge.x -= step; break;
    case Qt::Key_Right: m_ptNudge.x += step; break;
    case Qt::Key_Up: m_ptNudge.y -= step; break;
    case Qt::Key_Down: m_ptNudge.y += step; break;
    // Any other key leaves the point and the feedback unchanged.
    default: return;
    }
    CFeedbackDC fb(*this);
    prepare(fb.Dc());
    m_pDocument->TrackMoveSelection(m_nArea, m_gesture, fb.Dc(), m_ptNudge.x, m_ptNudge.y);
    touchAll(fb);
}

void Vorteplan_SoftLabelDesignView::EndKeyboardMove()
{
    if (!m_pDocument || m_nMouseMode != MouseKeyboardMove)
        return;
    // The mode is reset first, so a repeated Enter returns at the mode check above.
    m_nMouseMode = MouseIdle;
    {
        CFeedbackDC fb(*this);
        prepare(fb.Dc());
        m_pDocument->EndMoveSelection(m_nArea, m_gesture, fb.Dc(), m_ptNudge.x, m_ptNudge.y);
        touchAll(fb);
    }
    // A move can take objects beyond the old extent, so the scroll sizes are recomputed
    // afterwards.
    UpdateScrollSizes();
}

// --- inserting ------------------------------------------------------------------------------

bool Vorteplan_SoftLabelDesignView::SetPendingObject(std::unique_ptr<CGraphObject> object)
{
    // The object is refused while any gesture runs or when it is null; because the argument owns
    // it, a refused object is destroyed on return. On success the view owns it and waits in create
    // mode.
    if (m_nMouseMode != MouseIdle || !object)
        return false;
    m_pPendingObject = std::move(object);
    m_nMouseMode = MouseCreate;
    return true;
}

void Vorteplan_SoftLabelDesignView::createAtTopLeft()
{
    // Without a mouse the object an Insert command waits for is drawn over
    // the area's top left: a sixteenth of its width and height in, over
    // half its width and a third of its height (moved and sized after by
    // the arrow keys and the ribbon's boxes).
    const int32_t width = m_pDocument->GetDesignWidth(m_nArea);
    const int32_t height = m_pDocument->GetDesignHeight(m_nArea);
    const auto x = [this](int64_t um) { return ScrollExtent(um, m_nZoom, LogPixelsX()); };
    const auto y = [this](int64_t um) { return ScrollExtent(um, m_nZoom, LogPixelsY()); };
    // For an area 80000 wide and 60000 high, the object starts at (5000, 3750) and is dragged to
    // (45000, 23750). Each coordinate is converted through the zoom and that axis's pixels per
    // inch.
    BeginCreateObject(x(width / 16), y(height / 16));
    // BeginCreateObject may produce no object, in which case nothing is tracked or ended.
    if (!m_pNewObject)
        return;
    CFeedbackDC fb(*this);
    prepare(fb.Dc());
    m_pNewObject->TrackResize(m_newTracking, fb.Dc(), x(width / 16 + width / 2), y(height / 16 + height / 3), 0);
    endCreate(fb);
}

void Vorteplan_SoftLabelDesignView::CancelCreate()
{
    // Only a create that has not yet produced an object is dropped. Once m_pNewObject exists, the
    // mode stays.
    if (m_nMouseMode == MouseCreate && !m_pNewObject)
        m_nMouseMode = MouseIdle;
}

// --- in-place editor ------------------------------------------------------------------------

void Vorteplan_SoftLabelDesignView::BeginInPlaceEdit()
{
    if (!m_pDocument)
        return;
    CGraphCollection* c = area();
    // Only a single selected text object gets an editor; barcodes count, since they are text
    // objects.
    auto* text = c && c->GetSelectedCount() == 1 ? dynamic_cast<CGraphText*>(c->GetFirstSelected()) : nullptr;
    if (!text || !text->TextPart())
        return;
    m_pDocument->SetModifiedFlag();
    // Any editor still open is deleted first, without its text being applied.
    delete m_pInPlaceEdit.data();

    RECT r;
    LOGFONTA font;
    {
        CFeedbackDC fb(*this);
        prepare(fb.Dc());
        r = text->CalcDeviceRect(fb.Dc(), m_nZoom, 0, 0);
        text->GetDesignLogFont(fb.Dc(), m_nZoom, font);
    }
    int width = r.right - r.left;
    int height = r.bottom - r.top;
    // For a rotation of 900 or 2700, the editor lays the text flat. The rectangle's width and
    // height swap, each grows by 2, and the editor gets a box frame.
    const bool upright = text->GetRotation() == 900 || text->GetRotation() == 2700;
    if (upright) {
        std::swap(width, height);
        width += 2;
        height += 2;
    }
    // The escapement is cleared so that the editor shows the text unrotated.
    font.lfEscapement = 0;
    // The text is read as it appears on label number 1, up to the read limit.
    const std::string bytes = text->TextPart()->GetText(DrawContext{.labelNumber = 1}, kInPlaceReadLimit);

    auto* edit = new CInPlaceEdit(font, viewport());
    const QPoint scroll = ScrollPosition();
    // The editor sits one pixel inside the object's rectangle, in viewport coordinates (the
    // rectangle minus the scroll position). It is never narrower or shorter than 1, so a width of
    // 1 gives max(0, 1) = 1.
    edit->setGeometry(r.left + 1 - scroll.x(), r.top + 1 - scroll.y(), std::max(width - 1, 1),
                      std::max(height - 1, 1));
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setLineWrapMode(QTextEdit::NoWrap);
    edit->setFrameShape(upright ? QFrame::Box : QFrame::NoFrame);
    edit->SetText(bytes);
    int alignment = 0;
    text->GetAlignment(alignment);
    QTextOption option = edit->document()->defaultTextOption();
    option.setAlignment(alignment == CGraphText::kAlignCenter  ? Qt::AlignHCenter
                        : alignment == CGraphText::kAlignRight ? Qt::AlignRight
                                                                : Qt::AlignLeft);
    edit->document()->setDefaultTextOption(option);
    edit->SetText(bytes); // again, so the paragraphs take the alignment
    // Escape closes the editor and applies the text, as a press beside it does.
    connect(edit, &CInPlaceEdit::escaped, this, [this] { EndInPlaceEdit(); });
    edit->show();
    edit->setFocus();
    // The pointer is stored only after the editor is shown and focused.
    m_pInPlaceEdit = edit;
}

void Vorteplan_SoftLabelDesignView::EndInPlaceEdit()
{
    if (!m_pInPlaceEdit)
        return;
    // The text is read and cut before the editor closes, because closing clears m_pInPlaceEdit and
    // the charset is read from the editor's font.
    std::string text = m_pInPlaceEdit->GetText();
    modeltext::CutToLimit(text, kInPlaceTextLimit, codepage::ForCharset(m_pInPlaceEdit->GetLogFont().lfCharSet));
    closeInPlaceEdit();
    if (!m_pDocument)
        return;
    // When the document answers false, the design and preview views are invalidated here.
    if (!m_pDocument->SetInPlaceText(m_nArea, text)) {
        m_pDocument->InvalidateDesignViews();
        m_pDocument->InvalidatePreviewViews();
    }
    // Focus returns to the canvas so that arrow and Delete keys reach keyPressEvent again.
    setFocus();
}

void Vorteplan_SoftLabelDesignView::closeInPlaceEdit()
{
    // The member is cleared before the widget is hidden. The widget is deleted later by the event
    // loop rather than at once, because this can run from inside the editor's own escaped signal.
    CInPlaceEdit* edit = m_pInPlaceEdit.data();
    m_pInPlaceEdit.clear();
    edit->hide();
    edit->deleteLater();
}

// --- module marking -------------------------------------------------------------------------

bool Vorteplan_SoftLabelDesignView::hitTestMarkers(CDC& dc, POINT view)
{
    return m_pDocument->HitTestMarkers(dc, m_nZoom, view);
}

// Home, End, Left and Right move between markers, and Delete removes the current one and updates
// the scroll sizes. Any other key returns false and changes nothing. The scene is redrawn only
// when the document reports a change.
bool Vorteplan_SoftLabelDesignView::moduleMarkingKey(int key)
{
    bool changed = false;
    switch (key) {
    case Qt::Key_End: changed = m_pDocument->GotoLastMarker(); break;
    case Qt::Key_Home: changed = m_pDocument->GotoFirstMarker(); break;
    case Qt::Key_Left: changed = m_pDocument->GotoPreviousMarker(); break;
    case Qt::Key_Right: changed = m_pDocument->GotoNextMarker(); break;
    case Qt::Key_Delete:
        changed = m_pDocument->DeleteMarker();
        if (changed)
            UpdateScrollSizes();
        break;
    default: return false;
    }
    if (changed)
        RedrawScene();
    return changed;
}
