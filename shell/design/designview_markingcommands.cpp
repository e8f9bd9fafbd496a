// The module-marking commands of the design canvas. "Modules" below means a
// module-marking label with module selection on; in object selection every
// marker command is disabled.
#include "shell/design/designview.h"

#include "content/objects/collection.h"
#include "document/label/label.h"
#include "document/project/projectdoc.h"
#include "platform/commandids.h"
#include "shell/design/designcommandtext.h"
#include "shell/design/designlength.h"

#include <array>

namespace {

// The multiplier buttons " x 1 " .. " x 5 ".
constexpr std::array<int, 5> kMultiplierButtons{cmd::kMultiply1, cmd::kMultiply2, cmd::kMultiply3, cmd::kMultiply4,
                                                cmd::kMultiply5};

// "Aktuell etikettdefinition kommer att raderas. Försätt?" / "Modulmärkning" in cp1252.
constexpr const char* kReplaceQuestion = "Aktuell etikettdefinition kommer att raderas. F\xF6rs\xE4tt?";
constexpr const char* kMarkingCaption = "Modulm\xE4rkning";
// Shown when the multiplier box holds a number below 1.
constexpr const char* kMultiplierRange = "A multiplier is 1 or more: the number of modules one marker stands for.";

// Every length box here shows its value in metric form through this function.
std::string mm(int32_t um)
{
    return designlength::FormatLength(um, designlength::kMetric);
}

} // namespace

// Nothing is registered without a document. lengthBox and numberBox build handlers that parse a
// ribbon box and pass the value on. jobStep builds handlers that run a step and refresh only when
// it answers true.
void Vorteplan_SoftLabelDesignView::registerModuleMarkingCommands()
{
    using namespace cmd;
    CVorteplanSoftLabelDoc* doc = m_pDocument;
    if (!doc)
        return;
    // Enabled only in module selection.
    const auto modules = [this](CCmdUI& ui) { ui.Enable(isModules()); };
    // The job is read anew on every call, so each update sees the current template's job.
    const auto job = [doc]() -> const CModuleMarkingJob& { return doc->GetCurrentTemplate().GetJob(); };
    const auto redrawAll = [doc] {
        doc->InvalidatePreviewViews();
        doc->InvalidateDesignViews();
    };
    // A length box: on a change the modified flag (when `modifies`), the
    // previews and designs repainted and (when `scrolls`) the scroll sizes.
    const auto lengthBox = [this, doc, redrawAll](int id, std::function<bool(int32_t)> set, bool modifies,
                                                  bool scrolls) {
        // The setter and the flags are captured by value for each box. A false answer from the
        // setter skips the modified flag, the repaint and the scroll sizes.
        return [this, doc, redrawAll, id, set, modifies, scrolls] {
            onLengthBox(id, [&](int32_t um) {
                if (!set(um))
                    return;
                if (modifies)
                    doc->SetModifiedFlag(true);
                redrawAll();
                if (scrolls)
                    UpdateScrollSizes();
            });
        };
    };
    const auto numberBox = [this](int id, std::function<void(int)> set) {
        return [this, id, set] {
            // Text that ScanInt cannot read leaves the setter uncalled and shows no message.
            if (const std::optional<int> n = designcmd::ScanInt(ribbonText(id)))
                set(*n);
        };
    };
    // A command that answers whether it changed the job; the scroll sizes
    // follow a change when `scrolls`, otherwise a repaint.
    const auto jobStep = [this](std::function<bool()> step, bool scrolls) {
        return [this, step, scrolls] {
            if (!step())
                return;
            if (scrolls)
                UpdateScrollSizes();
            else
                RedrawScene();
        };
    };

    // Turning marking on over a defined label asks first, and a No leaves everything as it was.
    // Turning it off never asks.
    OnCommand(kMarkingEnable, [this, doc] {
        if (!doc->IsModuleMarking() && doc->IsLabelDefined() &&
            !designcmd::AskYesNo(kReplaceQuestion, kMarkingCaption))
            return;
        doc->ToggleModuleMarking();
        UpdateScrollSizes();
    }, [this](CCmdUI& ui) { ui.SetCheck(isMarkingLabel()); });

    const auto stripWidthText = [this, doc](CCmdUI& ui) {
        ui.Enable(isMarkingLabel());
        refreshText(ui, isMarkingLabel() ? mm(doc->GetStripWidth()) : std::string());
    };
    // The strip width box and its key counterpart share one setter and one update. A change marks
    // the document modified and repaints, but the scroll sizes stay.
    for (int id : {kStripWidth, kStripWidthKey})
        OnCommand(id, lengthBox(id, [doc](int32_t um) { return doc->SetStripWidth(um); }, true, false),
                  stripWidthText);

    // The handler applies the template's current job row to the label when the template is
    // unlocked. The scroll sizes are updated in every case.
    OnCommand(kJobRow, numberBox(kJobRow, [this, doc](int) {
        CTemplate& t = doc->GetCurrentTemplate();
        if (!t.IsLocked() && t.ApplyJobRowToLabel())
            doc->TemplateEdited();
        UpdateScrollSizes();
    }), [this, job](CCmdUI& ui) {
        ui.Enable(isMarkingLabel());
        // The row index is zero-based, so row 0 shows as 1.
        refreshText(ui, std::to_string(job().GetCurrentRowIndex() + 1));
    });

    // A material length change updates the scroll sizes but does not set the modified flag. The
    // box is disabled while the job has free length.
    OnCommand(kMaterialLength, lengthBox(kMaterialLength, [doc](int32_t um) { return doc->SetMaterialLength(um); },
                                         false, true),
              [this, doc, job](CCmdUI& ui) {
                  ui.Enable(isMarkingLabel() && !job().IsFreeLength());
                  refreshText(ui, mm(doc->GetMaterialLength()));
              });
    OnCommand(kFixedLength, [this, doc] {
        if (isMarkingLabel()) {
            doc->ToggleFixedLength();
            UpdateScrollSizes();
        }
    }, [this, job](CCmdUI& ui) {
        ui.Enable(isMarkingLabel());
        ui.SetCheck(!job().IsFreeLength());
    });

    // A module length change both marks the document modified and updates the scroll sizes.
    OnCommand(kModuleLength, lengthBox(kModuleLength, [doc](int32_t um) { return doc->SetModuleLength(um); }, true,
                                       true),
              [this, job](CCmdUI& ui) {
                  // The width of one module, as the box takes it: the
                  // multiplier stands beside it.
                  ui.Enable(isModules());
                  refreshText(ui, mm(job().GetCurrentModuleWidth()));
              });

    // Buttons 0 to 4 select multipliers 1 to 5. Multiplier 1 is always offered; a higher one is
    // offered only when the job has room for that many modules.
    for (size_t i = 0; i < kMultiplierButtons.size(); ++i) {
        const int n = int(i) + 1;
        OnCommand(kMultiplierButtons[i], jobStep([doc, n] { return doc->SelectMultiplier(n); }, true),
                  [this, doc, job, n](CCmdUI& ui) {
                      ui.Enable(isModules() && (n == 1 || job().HasRoomForModules(n)));
                      ui.SetCheck(isModules() && doc->GetCurrentMultiplier() == n);
                  });
    }
    // A typed multiplier below 1 warns. Any other value goes to SelectMultiplier, and the scroll
    // sizes follow only when it answers true.
    OnCommand(kMultiplierBox, numberBox(kMultiplierBox, [this, doc](int n) {
        if (n < 1)
            ShowUserMessage(kMultiplierRange, {}, MessageIcon::Warning);
        else if (doc->SelectMultiplier(n))
            UpdateScrollSizes();
    }), [this, doc](CCmdUI& ui) {
        ui.Enable(isModules());
        refreshText(ui, std::to_string(doc->GetCurrentMultiplier()));
    });
    OnCommand(kModulesToAddBox, numberBox(kModulesToAddBox, [doc](int n) { doc->SetModulesToAdd(n); }),
              [this, doc](CCmdUI& ui) {
                  ui.Enable(isMarkingLabel());
                  // The modules-to-add box is enabled on any marking label but shows its number
                  // only in module selection.
                  refreshText(ui, isModules() ? std::to_string(doc->GetModulesToAdd()) : std::string());
              });

    // Add and Insert say which limit keeps them from adding a module.
    OnCommand(kAddMarker, jobStep([doc] { return doc->AppendMarker(); }, true), modules);
    OnCommand(kInsertMarker, jobStep([doc] { return doc->InsertMarker(); }, true), modules);
    // Update, join and split pass false to jobStep, so a change repaints the scene instead of
    // updating the scroll sizes.
    OnCommand(kUpdateMarker, jobStep([doc] { return doc->UpdateMarker(); }, false),
              [this, doc](CCmdUI& ui) { ui.Enable(isModules() && doc->CanUpdateMarker()); });
    OnCommand(kDeleteMarker, jobStep([doc] { return doc->DeleteMarker(); }, true),
              [this, doc](CCmdUI& ui) { ui.Enable(isModules() && doc->CanDeleteMarker()); });
    OnCommand(kDeleteAllMarkers, jobStep([doc] { return doc->DeleteAllMarkers(); }, true), modules);
    OnCommand(kJoinMarker, jobStep([doc] { return doc->JoinMarker(); }, false),
              [this, doc](CCmdUI& ui) { ui.Enable(isModules() && doc->CanJoinMarker()); });
    OnCommand(kSplitMarker, jobStep([doc] { return doc->SplitMarker(); }, false),
              [this, doc](CCmdUI& ui) { ui.Enable(isModules() && doc->CanSplitMarker()); });
    OnCommand(kSkipMarker, [this, doc] {
        if (isModules())
            doc->ToggleSkipMarker();
    }, [this, job](CCmdUI& ui) {
        ui.Enable(isModules());
        const CModuleMarkingRow& row = job().GetCurrentRow();
        const int c = row.GetCurrentIndex();
        // The check needs a current index inside the row. An index below 0 or past the last module
        // leaves it unchecked.
        ui.SetCheck(isModules() && c >= 0 && c < row.GetModuleCount() && row.Module(c).m_skip);
    });

    OnCommand(kModuleGap, lengthBox(kModuleGap, [doc](int32_t um) { return doc->SetModuleGap(um); }, true, false),
              [this, doc](CCmdUI& ui) {
                  ui.Enable(isModules());
                  refreshText(ui, mm(doc->GetModuleGap()));
              });
    OnCommand(kMarkerBorders, [doc] { doc->ToggleMarkerBorders(); }, [this, job](CCmdUI& ui) {
        ui.Enable(isMarkingLabel());
        ui.SetCheck(job().HasMarkerBorders());
    });
    OnCommand(kMarkingLeftMargin,
              lengthBox(kMarkingLeftMargin, [doc](int32_t um) { return doc->SetMarkingLeftMargin(um); }, true, false),
              [this, doc](CCmdUI& ui) {
                  ui.Enable(isModules());
                  refreshText(ui, mm(doc->GetMarkingLeftMargin()));
              });
    OnCommand(kMarkingRightMargin,
              lengthBox(kMarkingRightMargin, [doc](int32_t um) { return doc->SetMarkingRightMargin(um); }, true, false),
              [this, job](CCmdUI& ui) {
                  // The right margin can be edited only when the job has free length.
                  ui.Enable(isModules() && job().IsFreeLength());
                  refreshText(ui, mm(job().GetRightMargin()));
              });

    // --- position
    OnCommand(kGotoMarker, numberBox(kGotoMarker, [this, doc](int n) {
        if (!isModules())
            return;
        const int count = doc->GetCurrentRowModuleCount();
        // Marker numbers are one-based in the box. With 12 modules, 1 to 12 are accepted and 5
        // becomes GotoMarker(4); 0 or 13 shows the warning.
        if (n < 1 || n > count)
            ShowUserMessage("Marker is 1 to " + std::to_string(count) + ": the strip holds " + std::to_string(count) +
                                " modules.",
                            {}, MessageIcon::Warning);
        else if (doc->GotoMarker(n - 1))
            RedrawScene();
    }), [this, doc](CCmdUI& ui) {
        ui.Enable(isModules());
        refreshText(ui, std::to_string(doc->GetCurrentMarkerNumber() + 1));
    });
    // First and Previous share canBack, while Next and Last share canOn.
    const auto canBack = [this, doc](CCmdUI& ui) { ui.Enable(isModules() && doc->CanGotoPreviousMarker()); };
    const auto canOn = [this, doc](CCmdUI& ui) { ui.Enable(isModules() && doc->CanGotoNextMarker()); };
    OnCommand(kFirstMarker, jobStep([doc] { return doc->GotoFirstMarker(); }, false), canBack);
    OnCommand(kPreviousMarker, jobStep([doc] { return doc->GotoPreviousMarker(); }, false), canBack);
    OnCommand(kNextMarker, jobStep([doc] { return doc->GotoNextMarker(); }, false), canOn);
    OnCommand(kLastMarker, jobStep([doc] { return doc->GotoLastMarker(); }, false), canOn);

    // --- totals (display only)
    OnUpdate(kModuleTotal, [this, doc](CCmdUI& ui) {
        ui.Enable(isMarkingLabel());
        refreshText(ui, isMarkingLabel() ? std::to_string(doc->GetCurrentRowModuleCount()) : std::string());
    });
    OnUpdate(kMarkerTotal, [this, job](CCmdUI& ui) {
        ui.Enable(isMarkingLabel());
        refreshText(ui, isMarkingLabel() ? std::to_string(job().GetCurrentRow().GetMarkerCount()) : std::string());
    });

    // The table flag of the selected objects, in object selection.
    OnCommand(kTableFlag, [this, doc] {
        // The handler acts only in object selection on a marking label. It calls ApplyToFirstArea
        // and repaints both kinds of view.
        if (!isMarkingLabel() || m_bSelectModules)
            return;
        doc->ApplyToFirstArea();
        doc->InvalidateDesignViews();
        doc->InvalidatePreviewViews();
    }, [this, doc](CCmdUI& ui) {
        // The update reads area 0 of the current template and is checked only when the option is
        // offered.
        const CGraphCollection* c = doc->GetCurrentTemplate().GetArea(0);
        const bool offered = isMarkingLabel() && !m_bSelectModules && c && c->HasSelectedTableFlagOption();
        ui.Enable(offered);
        ui.SetCheck(offered && c->GetSelectedTableFlag());
    });
}
