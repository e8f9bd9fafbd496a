// Ribbon commands of the design canvas that edit, arrange, measure, show,
// insert and lock: each calls one operation of the document on the canvas's
// area (Center vertical is the one the canvas does itself).
#include "shell/design/designview.h"

#include "content/barcodes/barcode.h"
#include "content/images/graphimage.h"
#include "content/objects/collection.h"
#include "content/objects/graphbarcode.h"
#include "content/objects/graphtext.h"
#include "content/objects/line.h"
#include "content/objects/shapes.h"
#include "document/label/label.h"
#include "document/project/projectdoc.h"
#include "platform/codepage.h"
#include "platform/commandids.h"
#include "platform/numberformat.h"
#include "platform/settings.h"
#include "shell/frame/ribbonbar.h"
#include "shell/lockdocumentdialog.h"
#include "shell/unlockdocumentdialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTextCursor>

#include <array>
#include <utility>

namespace {

using Doc = CVorteplanSoftLabelDoc;
using View = Vorteplan_SoftLabelDesignView;

// Values given to the objects the Insert commands create below.
constexpr int kPenWidth = 1000;
constexpr int kRoundedRadius = 2500;
constexpr int kDefaultModule = 191;
constexpr int kDefaultBarHeight = 12700;
// The axis argument passed to the collection's centre calls in CenterSelectionVertical.
constexpr int kAxisY = 2;
// The help-line counts accepted from the row and column boxes: 1 to 99.
constexpr int kMinHelpLines = 1;
constexpr int kMaxHelpLines = 99;

// Text and barcode objects get the document's default font; the newest
// object kinds.
std::unique_ptr<CGraphObject> newRect(bool rounded)
{
    // A rounded rectangle is a CGraphRectRounded with kRoundedRadius as its corner radius. Both
    // kinds get kPenWidth, colour 0 for border and fill, and are marked transparent.
    std::unique_ptr<CGraphRect> r;
    if (rounded) {
        auto rr = std::make_unique<CGraphRectRounded>();
        rr->SetCornerRadius(kRoundedRadius);
        r = std::move(rr);
    } else {
        r = std::make_unique<CGraphRect>();
    }
    r->SetPenWidth(kPenWidth);
    r->SetBorderColor(0);
    r->SetFillColor(0);
    r->SetTransparent(true);
    return r;
}

} // namespace

// --- shared helpers -----------------------------------------------------------------------

void View::docCommand(int id, std::function<void(Doc&)> run, std::function<void(Doc&, CCmdUI&)> update)
{
    // Every command gets an update handler. Without a custom one, the command is enabled exactly
    // when a document exists; a custom one is called only with a document and is disabled
    // otherwise.
    UpdateHandler onUpdate;
    if (update) {
        onUpdate = [this, update = std::move(update)](CCmdUI& ui) {
            if (!m_pDocument) {
                ui.Enable(false);
                return;
            }
            update(*m_pDocument, ui);
        };
    } else {
        onUpdate = [this](CCmdUI& ui) { ui.Enable(m_pDocument != nullptr); };
    }
    // The run handler is skipped without a document even when the command is dispatched anyway.
    OnCommand(id, [this, run = std::move(run)] {
        if (m_pDocument)
            run(*m_pDocument);
    }, std::move(onUpdate));
}

std::optional<std::string> View::ribbonText(int id, size_t limit) const
{
    // nullopt when there is no ribbon, or when the ribbon has neither a combo nor an edit box with
    // this id.
    if (!m_links.ribbon || (!m_links.ribbon->FindCombo(id) && !m_links.ribbon->FindEdit(id)))
        return std::nullopt;
    QString text = m_links.ribbon->GetEditText(id);
    // The text is cut in UTF-16 units before conversion, so a 300-character entry with limit 255
    // keeps its first 255 characters.
    if (size_t(text.size()) > limit)
        text.truncate(qsizetype(limit));
    return codepage::FromUnicode(text);
}

COLORREF View::ribbonColour(int id) const
{
    // A button whose colour was never chosen gives black, as its dialog starts with.
    const QColor c = m_links.ribbon ? m_links.ribbon->GetColour(id) : QColor();
    if (!c.isValid())
        return 0;
    // Packed as 0x00BBGGRR: pure red (255, 0, 0) gives 0x0000FF and pure blue gives 0xFF0000.
    return COLORREF(c.red()) | (COLORREF(c.green()) << 8) | (COLORREF(c.blue()) << 16);
}

bool View::viewHasFocus() const
{
    // Focus on the viewport counts too, since clicks may leave it there instead of on the scroll
    // area.
    return hasFocus() || viewport()->hasFocus();
}

bool View::hasSel() const
{
    // Only areas 0 to 2 are asked about, so any other index reads as no selection.
    return m_pDocument && m_nArea >= 0 && m_nArea <= 2 && m_pDocument->HasSelection(m_nArea);
}

void View::refreshBox(CCmdUI& ui, const std::string& bytes) const
{
    // Without focus the box keeps whatever text it already shows.
    if (viewHasFocus())
        ui.SetText(codepage::ToUnicode(bytes));
}

// --- the commands -----------------------------------------------------------------------------

void View::registerEditCommands()
{
    using namespace cmd;
    // The templates' lock is checked here for run handlers that must also refuse edits, not just
    // the update handlers.
    const auto unlocked = [](const Doc& d) { return !d.GetCurrentTemplate().IsLocked(); };

    // *Edit and history*
    docCommand(kEditSelectAll, [this](Doc& d) {
        // Every design view is invalidated, not just this one, since they share the document's
        // selection.
        d.SelectAll(m_nArea);
        d.InvalidateDesignViews();
    }, [this](Doc& d, CCmdUI& ui) { ui.Enable(d.CanSelectAll(m_nArea)); });
    docCommand(kDelete, [this](Doc& d) {
        // With the editor open, Delete removes the editor's selected text and leaves the objects
        // alone.
        if (m_pInPlaceEdit) {
            m_pInPlaceEdit->textCursor().removeSelectedText();
        } else if (hasSel()) {
            d.DeleteSelection(m_nArea);
            // The scroll range is recomputed from the design extent after the deletion.
            UpdateScrollSizes();
        }
    }, [this](Doc& d, CCmdUI& ui) { ui.Enable(d.CanCutCopy(m_nArea)); });
    docCommand(kEditUndo, [this, unlocked](Doc& d) {
        // Editor undo changes the text directly, so the document is marked modified and both
        // design and preview views repaint.
        if (m_pInPlaceEdit) {
            m_pInPlaceEdit->undo();
            d.SetModifiedFlag();
            d.InvalidateDesignViews();
            d.InvalidatePreviewViews();
        } else if (unlocked(d)) {
            d.Undo(m_nArea);
            UpdateScrollSizes();
        }
    }, [this](Doc& d, CCmdUI& ui) { ui.Enable(d.CanUndo(IsModuleSelection() ? 0 : m_nArea)); });
    docCommand(kEditRedo, [this, unlocked](Doc& d) {
        // Redo does nothing while the editor is open or the template is locked.
        if (!m_pInPlaceEdit && unlocked(d)) {
            d.Redo(m_nArea);
            UpdateScrollSizes();
        }
    }, [this](Doc& d, CCmdUI& ui) { ui.Enable(d.CanRedo(m_nArea)); });
    // Rotation goes through a member-function pointer so both directions share the scroll update
    // and the CanRotate check.
    const auto rotate = [this](int id, void (Doc::*op)(int)) {
        docCommand(id, [this, op](Doc& d) {
            (d.*op)(m_nArea);
            UpdateScrollSizes();
        }, [this](Doc& d, CCmdUI& ui) { ui.Enable(d.CanRotate(m_nArea)); });
    };
    rotate(kRotateLeft, &Doc::RotateSelectionLeft);
    rotate(kRotateRight, &Doc::RotateSelectionRight);
    docCommand(kCombine, [this](Doc& d) { d.CombineSelection(m_nArea); }, [this, unlocked](Doc& d, CCmdUI& ui) {
        // Combining needs an unlocked template, an area 0 to 2 and more than one selected object.
        ui.Enable(m_nArea >= 0 && m_nArea <= 2 && unlocked(d) && d.GetSelectedCount(m_nArea) > 1);
    });
    docCommand(kSplit, [this](Doc& d) { d.SplitSelection(m_nArea); },
               [this](Doc& d, CCmdUI& ui) { ui.Enable(d.CanSplit(m_nArea)); });
    const std::array<std::pair<int, void (Doc::*)(int)>, 4> duplicates{
        {{kDuplicateBelow, &Doc::DuplicateBelow},
         {kDuplicateRight, &Doc::DuplicateRight},
         {kDuplicateAbove, &Doc::DuplicateAbove},
         {kDuplicateLeft, &Doc::DuplicateLeft}}};
    for (const auto& [id, op] : duplicates) {
        docCommand(id, [this, op = op](Doc& d) {
            // The editor is closed before the document copies the selection.
            EndInPlaceEdit();
            (d.*op)(m_nArea);
            UpdateScrollSizes();
        }, [this](Doc& d, CCmdUI& ui) { ui.Enable(d.CanCutCopy(m_nArea)); });
    }

    // *Arrange and align*
    const std::array<std::pair<int, void (Doc::*)(int)>, 4> order{
        {{kBringToFront, &Doc::BringToFront},
         {kSendToBack, &Doc::SendToBack},
         {kBringForward, &Doc::BringForward},
         {kSendBackward, &Doc::SendBackward}}};
    for (const auto& [id, op] : order) {
        docCommand(id, [this, op = op](Doc& d) { (d.*op)(m_nArea); },
                   [this, unlocked](Doc& d, CCmdUI& ui) { ui.Enable(hasSel() && unlocked(d)); });
    }
    const std::array<std::pair<int, void (Doc::*)(int)>, 4> aligns{{{kAlignLeft, &Doc::AlignSelectionLeft},
                                                                     {kAlignTop, &Doc::AlignSelectionTop},
                                                                     {kAlignRight, &Doc::AlignSelectionRight},
                                                                     {kAlignBottom, &Doc::AlignSelectionBottom}}};
    for (const auto& [id, op] : aligns) {
        docCommand(id, [this, op = op](Doc& d) { (d.*op)(m_nArea); },
                   [this](Doc& d, CCmdUI& ui) { ui.Enable(d.CanAlignSelection(m_nArea)); });
    }
    const auto centreUpdate = [this, unlocked](Doc& d, CCmdUI& ui) {
        // In a module-marking label the document must also agree that the selection can be
        // centred.
        ui.Enable(hasSel() && unlocked(d) && (!d.IsModuleMarking() || d.CanCenterSelection()));
    };
    docCommand(kCenterHorizontal, [this](Doc& d) { d.CenterSelectionHorizontal(m_nArea); }, centreUpdate);
    // Vertical centring goes through this view's CenterSelectionVertical, unlike the horizontal
    // one.
    docCommand(kCenterVertical, [this](Doc&) { CenterSelectionVertical(); }, centreUpdate);
    const std::array<std::pair<int, void (Doc::*)(int)>, 2> spaces{
        {{kSpaceHorizontal, &Doc::SpaceEvenlyHorizontal}, {kSpaceVertical, &Doc::SpaceEvenlyVertical}}};
    for (const auto& [id, op] : spaces) {
        docCommand(id, [this, op = op](Doc& d) {
            // The editor is closed before objects are spaced.
            EndInPlaceEdit();
            (d.*op)(m_nArea);
        }, [this](Doc& d, CCmdUI& ui) { ui.Enable(d.CanSpaceEvenly(m_nArea)); });
    }

    // *Geometry of the selection*: X in the locale's unit, the others in mm.
    const std::array<std::pair<int, void (Doc::*)(int, int32_t)>, 4> boxes{
        {{kSelectionX, &Doc::SetSelectionX},
         {kSelectionY, &Doc::SetSelectionY},
         {kSelectionWidth, &Doc::SetSelectionWidth},
         {kSelectionHeight, &Doc::SetSelectionHeight}}};
    for (const auto& [id, op] : boxes) {
        docCommand(id, [this, id = id, op = op](Doc& d) {
            // At most 255 characters are read; without a box nothing happens.
            const auto text = ribbonText(id, 255);
            if (!text)
                return;
            // Text that ParseLength rejects leaves the selection unchanged.
            if (const auto um = ParseLength(*text))
                (d.*op)(m_nArea, *um);
        }, [this, id = id, unlocked](Doc& d, CCmdUI& ui) {
            const CGraphCollection* c = area();
            // -1 stands for "no value" when there is no area collection.
            int32_t value = -1;
            if (c) {
                switch (id) {
                case kSelectionX: value = c->GetSelectedX(); break;
                case kSelectionY: value = c->GetSelectedY(); break;
                case kSelectionWidth: value = c->GetSelectedWidth(); break;
                default: value = c->GetSelectedHeight(); break;
                }
            }
            // A negative value or a locked template disables the box and clears its text (when the
            // canvas has focus).
            const bool shown = value >= 0 && unlocked(d);
            ui.Enable(shown);
            if (!shown)
                refreshBox(ui, {});
            else if (id == kSelectionX)
                refreshBox(ui, FormatLength(value));
            else
                refreshBox(ui, id == kSelectionY ? d.GetSelectionYText(m_nArea)
                                          : id == kSelectionWidth ? d.GetSelectionWidthText(m_nArea)
                                                      : d.GetSelectionHeightText(m_nArea));
        });
    }

    // *View options*
    docCommand(kFieldCodes, [this](Doc&) { SetShowFieldCodes(!m_bShowFieldCodes); },
               [this](Doc&, CCmdUI& ui) { ui.SetCheck(m_bShowFieldCodes); });
    docCommand(kFieldContours, [this](Doc& d) {
        CTemplate& t = d.GetCurrentTemplate();
        // The flag belongs to the template, so the change persists with it; only this view is
        // redrawn.
        t.SetFieldContours(!t.IsFieldContours());
        RedrawScene();
    }, [](Doc& d, CCmdUI& ui) { ui.SetCheck(d.GetCurrentTemplate().IsFieldContours()); });
    // Area indices: 0 label, 1 header, 2 footer.
    const std::array<std::pair<int, int>, 3> areas{{{kShowLabel, 0}, {kShowHeader, 1}, {kShowFooter, 2}}};
    for (const auto& [id, part] : areas) {
        docCommand(id, [this, part = part](Doc&) {
            // Choosing the area already shown does nothing.
            if (m_nArea == part)
                return;
            // SetArea updates the scroll range; RedrawScene is still needed because SetArea does
            // not repaint.
            SetArea(part);
            RedrawScene();
        }, [this, part = part](Doc& d, CCmdUI& ui) {
            const CLabel* label = d.GetCurrentTemplate().GetLabel();
            // The label can always be chosen when one exists; header and footer need the label to
            // have them.
            ui.Enable(part == 0 ? label != nullptr
                                : part == 1 ? label && label->HasHeader() : label && label->HasFooter());
            ui.SetCheck(m_nArea == part);
        });
    }
    const auto helpLines = [this, unlocked](int id, bool vertical) {
        // Each run toggles one direction and repaints every design view.
        docCommand(id, [vertical](Doc& d) {
            CHelpLines& h = d.GetCurrentTemplate().GetHelpLines();
            if (vertical)
                h.SetVerticalOn(!h.IsVerticalOn());
            else
                h.SetHorizontalOn(!h.IsHorizontalOn());
            d.InvalidateDesignViews();
        }, [vertical, unlocked](Doc& d, CCmdUI& ui) {
            const CHelpLines& h = d.GetCurrentTemplate().GetHelpLines();
            ui.SetCheck(vertical ? h.IsVerticalOn() : h.IsHorizontalOn());
            // Both the switches and the counts are disabled on a locked template.
            ui.Enable(unlocked(d));
        });
    };
    helpLines(kHelpLinesVertical, true);
    helpLines(kHelpLinesHorizontal, false);
    const auto helpCount = [this, unlocked](int id, bool rows) {
        docCommand(id, [this, id, rows](Doc& d) {
            const auto text = ribbonText(id, 255);
            // rows selects the horizontal count and columns the vertical one.
            const std::optional<int> scanned = text ? numfmt::ScanInt(*text) : std::nullopt;
            const int n = scanned.value_or(0);
            CHelpLines& h = d.GetCurrentTemplate().GetHelpLines();
            // Missing, non-numeric or out-of-range text ("0", "100", "x") is refused. With "12"
            // the count becomes 12.
            if (!scanned || n < kMinHelpLines || n > kMaxHelpLines) {
                // The box shows the count in force, not the text refused.
                if (m_links.ribbon)
                    m_links.ribbon->SetEditText(
                        id, QString::number(rows ? h.GetHorizontalCount() : h.GetVerticalCount()));
                return;
            }
            if (rows)
                h.SetHorizontalCount(n);
            else
                h.SetVerticalCount(n);
            d.InvalidateDesignViews();
        }, [this, rows, unlocked](Doc& d, CCmdUI& ui) {
            const CHelpLines& h = d.GetCurrentTemplate().GetHelpLines();
            refreshBox(ui, std::to_string(rows ? h.GetHorizontalCount() : h.GetVerticalCount()));
            ui.Enable(unlocked(d));
        });
    };
    helpCount(kHelpLineRows, true);
    helpCount(kHelpLineColumns, false);
    const std::array<std::pair<int, int>, 6> zooms{
        {{kZoom50, 50}, {kZoom75, 75}, {kZoom100, 100}, {kZoom200, 200}, {kZoom300, 300}, {kZoom400, 400}}};
    // Each preset calls SetZoom and is checked only while the zoom is exactly its value.
    for (const auto& [id, percent] : zooms) {
        docCommand(id, [this, percent = percent](Doc&) { SetZoom(percent); },
                   [this, percent = percent](Doc&, CCmdUI& ui) { ui.SetCheck(m_nZoom == percent); });
    }
    // Design and Preview belong to the window around the view; nothing
    // there takes them.
    docCommand(kShowDesign, [](Doc&) {}, [this](Doc&, CCmdUI& ui) { ui.SetCheck(isVisible()); });
    // Preview is never shown as checked from here.
    docCommand(kShowPreview, [](Doc&) {}, [](Doc&, CCmdUI& ui) { ui.SetCheck(0); });

    // *Insert*: the new object waits for the next press on the canvas.
    const auto insert = [this, unlocked](int id, std::function<std::unique_ptr<CGraphObject>(Doc&)> make) {
        docCommand(id, [this, make = std::move(make)](Doc& d) {
            // Outside MouseIdle the command is ignored, so no gesture in progress is replaced.
            if (m_nMouseMode == MouseIdle)
                SetPendingObject(make(d));
        }, [unlocked](Doc& d, CCmdUI& ui) {
            const CLabel* label = d.GetCurrentTemplate().GetLabel();
            // Inserting needs a defined label on an unlocked template.
            ui.Enable(label && label->IsDefined() && unlocked(d));
        });
    };
    insert(kInsertLine, [](Doc&) {
        auto line = std::make_unique<CGraphLine>();
        line->SetPenWidth(kPenWidth);
        // The new line starts unselected.
        line->SetSelected(false);
        return line;
    });
    insert(kInsertRectangle, [](Doc&) { return newRect(false); });
    insert(kInsertRoundedRectangle, [](Doc&) { return newRect(true); });
    insert(kInsertTriangle, [](Doc&) { return std::make_unique<CGraphTriangleExt>(); });
    insert(kInsertEllipse, [](Doc&) {
        auto e = std::make_unique<CGraphEllipse>();
        e->SetPenWidth(kPenWidth);
        e->SetTransparent(true);
        return e;
    });
    insert(kInsertText, [this](Doc& d) {
        auto text = std::make_unique<CGraphTextExt>();
        text->SetCenterVerticalMode(CGraphTextExt::kCentred);
        text->SetLogFont(d.GetDefaultFont());
        // The source column is one letter: 'A' plus the first unused column index, so index 2
        // gives "C".
        text->SetSourceColumnText(std::string(1, char('A' + d.GetFirstUnusedColumn(m_nArea))));
        return text;
    });
    insert(kInsertBarcode, [](Doc& d) {
        auto barcode = std::make_unique<CGraphBarcode>();
        const std::string type = d.GetDefaultBarcodeType();
        // An empty default type leaves the barcode's own symbology.
        if (!type.empty())
            barcode->SetSymbologyName(type);
        barcode->SetLogFont(d.GetDefaultFont());
        // Module and bar height apply only to linear symbologies; each comes from settings,
        // falling back to its constant above.
        if (!barcode->Symbology().Is2D()) {
            barcode->SetModule(settings::GetInt(settings::kDefaultBarcode, settings::kBarcodeModule, kDefaultModule));
            barcode->SetBarHeight(
                settings::GetInt(settings::kDefaultBarcode, settings::kBarcodeHeight, kDefaultBarHeight));
        }
        // Each QR default is applied only when the document's value is non-empty.
        const auto setIf = [](const std::string& value, auto&& set) {
            if (!value.empty())
                set(value);
        };
        setIf(d.GetDefaultQrEccLevel(), [&](const std::string& v) { barcode->SetQrEccLevelText(v); });
        setIf(d.GetDefaultQrVersion(), [&](const std::string& v) { barcode->SetQrVersionText(v); });
        setIf(d.GetDefaultQrEncoding(), [&](const std::string& v) { barcode->SetQrEncodingName(v); });
        setIf(d.GetDefaultQrMargin(), [&](const std::string& v) { barcode->SetQrMarginText(v); });
        return barcode;
    });
    insert(kInsertImage, [](Doc&) { return std::make_unique<CGraphImageExtExt>(); });

    // *Lock*
    docCommand(kLock, [this](Doc& d) {
        // A locked template asks for the stored password and unlocks only on OK; an unlocked one
        // asks for a new password and locks with it.
        if (d.GetCurrentTemplate().IsLocked()) {
            CUnlockDocumentDialog dialog(this);
            dialog.SetExpectedPassword(d.GetLockPassword());
            if (dialog.exec() == QDialog::Accepted)
                d.UnlockTemplate();
        } else {
            CLockDocumentDialog dialog(this);
            dialog.SetLockFlag(true);
            if (dialog.exec() == QDialog::Accepted)
                d.LockTemplate(dialog.GetPassword());
        }
    }, [](Doc& d, CCmdUI& ui) { ui.SetCheck(d.GetCurrentTemplate().IsLocked()); });
}

void View::CenterSelectionVertical()
{
    if (!m_pDocument)
        return;
    Doc& d = *m_pDocument;
    // In a module-marking label the document does the centring itself.
    if (d.IsModuleMarking()) {
        d.CenterSelectionVertical(m_nArea);
        return;
    }
    CGraphCollection* c = area();
    // Nothing happens without a selection or on a locked template.
    if (!c || !c->HasSelection() || !IsEditable())
        return;
    int32_t centre = 0;
    if (c->GetSelectedCount() == 1) {
        // One object is centred in the area, which needs its height.
        const CLabel* label = d.GetCurrentTemplate().GetLabel();
        if (!label)
            return;
        // A single object is centred on half the area's height: an area 30000 high gives 15000.
        centre = label->GetHeight(m_nArea) / 2;
    } else {
        // Several objects keep their common centre on this axis.
        centre = c->GetSelectedMeanCenter(kAxisY);
    }
    // The undo state is saved before the move, so one undo restores the positions.
    d.SaveUndoState(m_nArea, true);
    // Modified flag and repaints follow only when the collection reports that something moved.
    if (c->SetSelectedCenter(centre, kAxisY)) {
        d.SetModifiedFlag();
        d.InvalidateDesignViews();
        d.InvalidatePreviewViews();
    }
}
