// Ribbon commands of the design canvas that format the selected objects:
// text and font, colours and lines, images, data sources and barcodes.
#include "shell/design/designview.h"

#include "content/objects/collection.h"
#include "content/objects/graphtext.h"
#include "document/project/projectdoc.h"
#include "platform/codepage.h"
#include "platform/commandids.h"
#include "platform/modeltext.h"
#include "platform/numberformat.h"
#include "platform/uiservices.h"
#include "shell/design/designlength.h"
#include "shell/frame/ribbonbar.h"

#include <QComboBox>
#include <QStringList>

#include <array>
#include <utility>

namespace {

using Doc = CVorteplanSoftLabelDoc;
using View = Vorteplan_SoftLabelDesignView;

// Longest texts taken from the boxes.
constexpr size_t kTypefaceChars = 99;
// Limit for the column and date offset boxes, which take short entries.
constexpr size_t kShortBoxChars = 19;
constexpr size_t kBoxChars = 255;
// A face name must leave room for its terminating zero in LOGFONT.
constexpr size_t kFaceNameBytes = LF_FACESIZE - 1;
// Font sizes in points the size box accepts.
constexpr int kMinFontSize = 1;
// Sizes outside 1 to 999 are dropped without a message, so typing 0 or 1000 leaves the selection's
// size unchanged.
constexpr int kMaxFontSize = 999;

// Kinds of barcode a module or height box was last filled for (bit 1
// linear, bit 2 two-dimensional), shared by every design view.
int g_moduleKinds = -1;
int g_heightKinds = -1;

QString mm(int32_t um)
{
    // Turns a length given in micrometres into its metric text through designlength, which fills
    // the combo lists.
    return QString::fromStdString(designlength::FormatLength(um, designlength::kMetric));
}

QStringList moduleItems(int kinds)
{
    // Builds the module choices from the kinds mask. Bit 1 adds six lengths from 200 to 1000
    // micrometres, and bit 2 adds five percentages; a mask of 3 gives all eleven entries with the
    // lengths first, and 0 gives an empty list.
    QStringList items;
    if (kinds & 1)
        for (int32_t um : {200, 300, 400, 600, 800, 1000})
            items << mm(um);
    if (kinds & 2)
        items << "80 %" << "100 %" << "120 %" << "150 %" << "200 %";
    return items;
}

QStringList heightItems(int kinds)
{
    // Builds the height choices the same way. Bit 1 adds seven lengths from 5000 to 20000
    // micrometres, and bit 2 adds seven percentages from 50 % to 100 %.
    QStringList items;
    if (kinds & 1)
        for (int32_t um : {5000, 6000, 8000, 10000, 12000, 15000, 20000})
            items << mm(um);
    if (kinds & 2)
        items << "50 %" << "60 %" << "70 %" << "80 %" << "90 %" << "95 %" << "100 %";
    return items;
}

// Whether a selected object is a text (barcodes included): those offer the
// date, time and counter sources.
bool AnySelectedText(const CGraphCollection& c)
{
    // Stops at the first selected object that casts to CGraphText; unselected texts and other
    // objects do not count.
    for (const auto& o : c.Objects())
        if (o->IsSelected() && dynamic_cast<const CGraphText*>(o.get()))
            return true;
    return false;
}

// A typed name in the code page, each character it has no byte for as "?".
std::string shownName(const QString& typed)
{
    std::string out;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        // A high surrogate followed by another unit is taken as a pair, so a character outside the
        // basic plane becomes one "?" rather than two. A lone high surrogate at the end is taken
        // by itself.
        const qsizetype n = typed.at(i).isHighSurrogate() && i + 1 < typed.size() ? 2 : 1;
        const QString one = typed.mid(i, n);
        // Each unit is tested alone, so only the characters the ANSI code page cannot hold are
        // replaced. For example, a name ending in a snowman keeps its other letters and ends in
        // "?".
        out += modeltext::CanEncode(one, codepage::kAnsi) ? codepage::FromUnicode(one) : std::string("?");
        // Skips the low surrogate already taken with its pair; the loop's own increment then moves
        // past the unit.
        i += n - 1;
    }
    return out;
}

// A collection query that answers a text when it has one.
using TextQuery = bool (CGraphCollection::*)(std::string&) const;

} // namespace

void View::registerFormatCommands()
{
    using namespace cmd;
    // A locked current template disables every editing control that checks this in its update.
    const auto unlocked = [](const Doc& d) { return !d.GetCurrentTemplate().IsLocked(); };
    // A query of the area's collection (false without one).
    const auto query = [this](auto fn) {
        const CGraphCollection* c = area();
        // With no collection for the area, the result is fn's return type value-initialised: false
        // for the bool queries and 0 for the int query of the alignment buttons.
        return c ? fn(*c) : decltype(fn(*c))();
    };
    // A box whose text goes to a text-taking operation and whose update
    // shows the collection's text, enabled while there is one.
    const auto textBox = [this, unlocked](int id, size_t limit, void (Doc::*op)(int, const std::string&),
                                          TextQuery get) {
        docCommand(id, [this, id, limit, op](Doc& d) {
            // The operation runs only when the ribbon yields a text; m_nArea tells the document
            // which area's selection to change.
            if (const auto text = ribbonText(id, limit))
                (d.*op)(m_nArea, *text);
        }, [this, get, unlocked](Doc& d, CCmdUI& ui) {
            std::string value;
            const CGraphCollection* c = area();
            // The box is enabled and refreshed only when there is a collection and the getter
            // answers a text. Otherwise refreshBox is not called, and the box keeps whatever it
            // last showed.
            const bool has = c && (c->*get)(value);
            ui.Enable(has && unlocked(d));
            if (has)
                refreshBox(ui, value);
        });
    };
    // A toggle checked from a collection query, enabled by another.
    const auto toggle = [this, unlocked](int id, void (Doc::*op)(int), bool (CGraphCollection::*checked)() const,
                                         bool (CGraphCollection::*offered)() const) {
        docCommand(id, [this, op](Doc& d) { (d.*op)(m_nArea); },
                   [this, checked, offered, unlocked](Doc& d, CCmdUI& ui) {
                       const CGraphCollection* c = area();
                       ui.SetCheck(c && (c->*checked)());
                       // The check comes from one query and the enabling from another, so a
                       // control can show checked while disabled.
                       ui.Enable(c && (c->*offered)() && unlocked(d));
                   });
    };

    // *Text format*
    docCommand(kTypefaceBox, [this](Doc& d) {
        const auto name = ribbonText(kTypefaceBox, kTypefaceChars);
        if (!name || name->empty())
            return;
        // A name is never changed to fit: cut short or without a letter it
        // would name another face.
        const QString typed = m_links.ribbon->GetEditText(kTypefaceBox);
        if (!modeltext::CanEncode(typed, codepage::kAnsi)) {
            ShowUserMessage("The typeface \"" + shownName(typed) + "\" is not taken: its name holds characters "
                            "that a label cannot store (shown as \"?\").", {}, MessageIcon::Warning);
            return;
        }
        // The limit counts bytes of the converted name. With LF_FACESIZE at 32 a name may have 31
        // bytes, so a 40-byte name is refused instead of being truncated to another face.
        if (name->size() > kFaceNameBytes) {
            ShowUserMessage("The typeface \"" + *name + "\" is not taken: a typeface name has at most " +
                            std::to_string(kFaceNameBytes) + " characters, this one has " +
                            std::to_string(codepage::FromUnicode(typed).size()) + ".", {}, MessageIcon::Warning);
            return;
        }
        d.SetTypeface(m_nArea, *name);
    }, [this](Doc& d, CCmdUI& ui) {
        ui.Enable(d.HasTextSelection(m_nArea));
        // The box is refreshed even when disabled, so it always shows the selection's typeface.
        refreshBox(ui, d.GetTypeface(m_nArea));
    });
    docCommand(kFontSizeBox, [this](Doc& d) {
        const auto text = ribbonText(kFontSizeBox, kBoxChars);
        // Text that does not scan as an integer yields no value and changes nothing; for example,
        // "12" sets 12 points and "abc" is ignored.
        const auto points = text ? numfmt::ScanInt(*text) : std::nullopt;
        if (points && *points >= kMinFontSize && *points <= kMaxFontSize)
            d.SetFontSizeOfSelection(m_nArea, *points);
    }, [this](Doc& d, CCmdUI& ui) {
        ui.Enable(d.HasTextSelection(m_nArea));
        const int size = d.GetFontSize(m_nArea);
        // A size of -1 from the document is shown as an empty box instead of the text "-1".
        refreshBox(ui, size == -1 ? std::string() : std::to_string(size));
    });
    // Each row holds a button id, the document toggle it runs and the query that sets its check.
    const std::array<std::tuple<int, void (Doc::*)(int), bool (Doc::*)(int) const>, 3> styles{
        {{kBold, &Doc::ToggleBold, &Doc::IsBold},
         {kItalic, &Doc::ToggleItalic, &Doc::IsItalic},
         {kUnderline, &Doc::ToggleUnderline, &Doc::IsUnderline}}};
    for (const auto& [id, op, is] : styles) {
        // The structured bindings are copied into named captures because C++17 lambdas cannot
        // capture them directly.
        docCommand(id, [this, op = op](Doc& d) { (d.*op)(m_nArea); }, [this, is = is](Doc& d, CCmdUI& ui) {
            ui.SetCheck((d.*is)(m_nArea));
            ui.Enable(d.HasTextSelection(m_nArea));
        });
    }
    // Each button's offset is passed to SetTextAlignment as it is. For checking, the offset is
    // added to CGraphText::kAlignLeft, so the right button (offset 2) is checked when the
    // selection's alignment equals kAlignLeft + 2.
    const std::array<std::pair<int, int>, 3> alignments{
        {{kTextAlignLeft, 0}, {kTextAlignCenter, 1}, {kTextAlignRight, 2}}};
    for (const auto& [id, i] : alignments) {
        docCommand(id, [this, i = i](Doc& d) { d.SetTextAlignment(m_nArea, i); },
                   [this, i = i, query](Doc& d, CCmdUI& ui) {
                       const int alignment = query([](const CGraphCollection& c) {
                           // Starts at -1 as the value compared when GetSelectedTextAlignment
                           // writes nothing.
                           int out = -1;
                           c.GetSelectedTextAlignment(out);
                           return out;
                       });
                       ui.SetCheck(alignment == CGraphText::kAlignLeft + i);
                       ui.Enable(d.HasTextSelection(m_nArea));
                   });
    }
    toggle(kAutoSize, &Doc::ToggleAutoSizeFont, &CGraphCollection::GetSelectedAutoSize,
           &CGraphCollection::HasSelectedAutoSize);
    toggle(kCenterTextVertical, &Doc::ToggleCenterTextVertical, &CGraphCollection::GetSelectedCenterVertical,
           &CGraphCollection::HasSelectedCenterVertical);
    docCommand(kCharSetBox, [this, unlocked](Doc& d) {
        // Unlike most commands here, the execute step itself refuses a locked template instead of
        // relying only on the disabled state.
        if (!unlocked(d))
            return;
        if (const auto name = ribbonText(kCharSetBox, kBoxChars))
            d.SetCharSetOfSelection(m_nArea, d.GetCharSetFromName(*name));
    }, [this](Doc& d, CCmdUI& ui) {
        // This update never enables or disables the box. It only shows the name of the selection's
        // character set, and only while a ribbon is linked.
        if (m_links.ribbon)
            refreshBox(ui, d.GetCharSetName(d.GetCharSetOfSelection(m_nArea)));
    });
    const std::array<std::pair<int, void (Doc::*)(int, COLORREF)>, 3> colours{
        {{kTextColour, &Doc::SetTextColor}, {kBorderColour, &Doc::SetBorderColor}, {kFillColour, &Doc::SetFillColor}}};
    for (const auto& [id, op] : colours) {
        // ribbonColour reads the colour picked on the same button id; all three buttons share the
        // CanSetColors enabling.
        docCommand(id, [this, id = id, op = op](Doc& d) { (d.*op)(m_nArea, ribbonColour(id)); },
                   [this](Doc& d, CCmdUI& ui) { ui.Enable(d.CanSetColors(m_nArea)); });
    }

    // *Colours, lines and shapes*
    docCommand(kTransparent, [this](Doc& d) { d.ToggleTransparent(m_nArea); }, [this, query](Doc& d, CCmdUI& ui) {
        // Checked from the collection's transparency, but enabled by the document's text
        // selection.
        ui.SetCheck(query([](const CGraphCollection& c) { return c.GetSelectedTransparent(); }));
        ui.Enable(d.HasTextSelection(m_nArea));
    });
    const auto lengthBox = [this, unlocked](int id, void (Doc::*op)(int, int32_t),
                                            std::string (Doc::*text)(int) const) {
        // Shared by the line width and corner radius boxes. ParseLength turns the entry into
        // micrometres, and text that does not parse changes nothing.
        docCommand(id, [this, id, op](Doc& d) {
            const auto box = ribbonText(id, kBoxChars);
            if (const auto um = box ? ParseLength(*box) : std::nullopt)
                (d.*op)(m_nArea, *um);
        }, [this, text, unlocked](Doc& d, CCmdUI& ui) {
            const std::string value = (d.*text)(m_nArea);
            // An empty text from the document getter both disables the box and clears it.
            ui.Enable(!value.empty() && unlocked(d));
            refreshBox(ui, value);
        });
    };
    lengthBox(kLineWidthBox, &Doc::SetBorderLineWidth, &Doc::GetBorderLineWidthText);
    lengthBox(kCornerRadiusBox, &Doc::SetCornerRadius, &Doc::GetCornerRadiusText);
    docCommand(kWarningSign, [this](Doc& d) {
        // Toggles only while the design view has focus, so a press that arrives while focus is
        // elsewhere does nothing.
        if (viewHasFocus())
            d.ToggleWarningSign(m_nArea);
    }, [this, query, unlocked](Doc& d, CCmdUI& ui) {
        ui.SetCheck(query([](const CGraphCollection& c) { return c.GetSelectedWarningSign(); }));
        ui.Enable(query([](const CGraphCollection& c) { return c.HasSelectedWarningSignOption(); }) && unlocked(d));
    });

    // *Images*
    docCommand(kImportImage, [this](Doc& d) { d.ImportImage(m_nArea); },
               [this](Doc& d, CCmdUI& ui) { ui.Enable(d.CanImportImage(m_nArea)); });
    docCommand(kResetImage, [this](Doc& d) {
        d.ResetImageSize(m_nArea);
        // The reset changes the image's size, so the scroll range is recomputed right after it.
        UpdateScrollSizes();
    }, [this](Doc& d, CCmdUI& ui) { ui.Enable(d.CanResetImage(m_nArea)); });

    // *Data source*: 1 constant, 0 table, 2 date, 3 time, 4 auto increment.
    const std::array<std::pair<int, int>, 5> sources{
        {{kSourceConstant, 1}, {kSourceTable, 0}, {kSourceDate, 2}, {kSourceTime, 3}, {kSourceAutoIncrement, 4}}};
    // Each button passes its kind number to SetDataSource, and it is checked when the selection's
    // current source type equals that number.
    for (const auto& [id, kind] : sources) {
        docCommand(id, [this, kind = kind](Doc& d) {
            // Any open in-place edit is ended before the source changes.
            EndInPlaceEdit();
            d.SetDataSource(m_nArea, kind);
        }, [this, kind = kind, unlocked](Doc& d, CCmdUI& ui) {
            const CGraphCollection* c = area();
            const int current = c ? c->GetSelectedTextSourceType() : -1;
            // Texts offer every kind, images only constant and table.
            const bool text = c && AnySelectedText(*c);
            // Table (0) and constant (1) need only a selected source type other than -1; date,
            // time and counter need a selected text. For example, an image alone enables only
            // constant and table.
            const bool offered = kind <= 1 ? current != -1 : text;
            // The table button also needs CanUseTableSource(false) on top of the other conditions.
            ui.Enable(offered && unlocked(d) && (kind != 0 || d.CanUseTableSource(false)));
            ui.SetCheck(current == kind);
        });
    }
    docCommand(kColumnBox, [this](Doc& d) {
        if (auto text = ribbonText(kColumnBox, kShortBoxChars)) {
            // Only ASCII a to z are raised, so "ab2" becomes "AB2" and other characters pass
            // unchanged.
            for (char& ch : *text)
                if (ch >= 'a' && ch <= 'z')
                    ch = char(ch - 'a' + 'A');
            d.SelectColumns(m_nArea, *text);
        }
    }, [this, unlocked](Doc& d, CCmdUI& ui) {
        ui.Enable(d.CanSelectColumns(m_nArea) && unlocked(d));
        std::string columns;
        if (const CGraphCollection* c = area(); c && c->GetSelectedSourceColumnText(columns))
            refreshBox(ui, columns);
    });
    textBox(kDelimiterBox, kBoxChars, &Doc::SetSeparatorName, &CGraphCollection::GetSelectedSeparatorName);
    docCommand(kSeparateBlankFields, [this](Doc& d) { d.ToggleSeparateBlankFields(m_nArea); },
               [this, unlocked](Doc& d, CCmdUI& ui) {
                   ui.SetCheck(d.IsSeparateBlankFields(m_nArea));
                   ui.Enable(d.CanSetSeparateBlankFields(m_nArea) && unlocked(d));
               });
    textBox(kDateFormatBox, kBoxChars, &Doc::SetDateFormatName, &CGraphCollection::GetSelectedDateComponentName);
    // Pressing this does nothing. Its check shows whether the date format is editable, and it is
    // enabled by the date offset condition.
    docCommand(kDateOptions, [](Doc&) {}, [this, unlocked](Doc& d, CCmdUI& ui) {
        ui.SetCheck(d.CanEditDateFormat(m_nArea));
        ui.Enable(d.CanEditDateOffset(m_nArea) && unlocked(d));
    });
    docCommand(kDateOffset, [this](Doc& d) {
        if (const auto text = ribbonText(kDateOffset, kShortBoxChars))
            d.SetDateOffsetText(m_nArea, *text);
    }, [this, unlocked](Doc& d, CCmdUI& ui) {
        std::string name;
        const CGraphCollection* c = area();
        // Enabled only when the selection answers a date component name, but the offset text is
        // refreshed in every case.
        ui.Enable(c && c->GetSelectedDateComponentName(name) && unlocked(d));
        refreshBox(ui, d.GetDateOffsetText(m_nArea));
    });
    textBox(kCounterPrefix, kBoxChars, &Doc::SetAutoIncrementPrefix, &CGraphCollection::GetSelectedCounterPrefix);
    textBox(kCounterStart, kBoxChars, &Doc::SetAutoIncrementStart, &CGraphCollection::GetSelectedCounterStartText);
    textBox(kCounterSuffix, kBoxChars, &Doc::SetAutoIncrementSuffix, &CGraphCollection::GetSelectedCounterSuffix);
    docCommand(kLeadingZero, [this](Doc& d) { d.ToggleLeadingZero(m_nArea); }, [this, unlocked](Doc& d, CCmdUI& ui) {
        // The check is updated only while the view has focus; otherwise the button keeps its
        // previous check state.
        if (viewHasFocus())
            ui.SetCheck(d.IsLeadingZero(m_nArea));
        ui.Enable(d.CanSetLeadingZero(m_nArea) && unlocked(d));
    });
    docCommand(kMinDigits, [this](Doc& d) {
        if (const auto text = ribbonText(kMinDigits, kBoxChars))
            d.SetMinDigits(m_nArea, *text);
    }, [this, unlocked](Doc& d, CCmdUI& ui) {
        // Minimum digits apply only with leading zeros, so the box is enabled and refreshed only
        // while they are on.
        const bool on = d.IsLeadingZero(m_nArea);
        ui.Enable(on && unlocked(d));
        if (on)
            refreshBox(ui, d.GetMinDigitsText(m_nArea));
    });

    // *Barcode*
    docCommand(kBarcodeSymbolBox, [this](Doc& d) {
        if (const auto text = ribbonText(kBarcodeSymbolBox, kBoxChars))
            d.SetBarcodeType(m_nArea, *text);
    }, [this, unlocked](Doc& d, CCmdUI& ui) {
        const CGraphCollection* c = area();
        std::string name;
        bool has = false;
        if (c) {
            // Takes the symbology name of the first selected barcode that answers one, in
            // collection order.
            for (const auto& o : c->Objects())
                if (o->IsSelected() && o->IsBarcode() && o->GetSymbologyName(name)) {
                    has = true;
                    break;
                }
        }
        ui.Enable(has && unlocked(d));
        if (has)
            refreshBox(ui, name);
    });
    // Builds the module or height combo: entries with "%" go to the percent operation, and all
    // others are parsed as lengths.
    const auto sizeCombo = [this, unlocked](int id, void (Doc::*percentOp)(int, int),
                                            void (Doc::*lengthOp)(int, int32_t), bool height) {
        docCommand(id, [this, id, percentOp, lengthOp](Doc& d) {
            const auto text = ribbonText(id, kBoxChars);
            if (!text)
                return;
            // Any "%" in the text picks the percent path; for example, "120 %" goes through
            // ParsePercent, and an entry that does not parse changes nothing.
            if (text->find('%') != std::string::npos) {
                if (const auto percent = ParsePercent(*text))
                    (d.*percentOp)(m_nArea, *percent);
            } else if (const auto um = ParseLength(*text)) {
                (d.*lengthOp)(m_nArea, *um);
            }
        }, [this, id, height, unlocked](Doc& d, CCmdUI& ui) {
            const CGraphCollection* c = area();
            // With no collection the kinds are 0, which gives an empty list.
            const int kinds = c ? (height ? c->GetSelectedHeightChoiceKinds() : c->GetSelectedModuleChoiceKinds()) : 0;
            int& last = height ? g_heightKinds : g_moduleKinds;
            // The list is refilled only when the kinds change and the combo exists. last is
            // updated only on a refill, so a combo found later is still filled.
            if (kinds != last && m_links.ribbon && m_links.ribbon->FindCombo(id)) {
                last = kinds;
                m_links.ribbon->SetComboItems(id, height ? heightItems(kinds) : moduleItems(kinds));
            }
            std::string value;
            const bool has =
                c && (height ? c->GetSelectedBarcodeHeightText(value) : c->GetSelectedBarcodeModuleText(value));
            ui.Enable(has && unlocked(d));
            if (has)
                refreshBox(ui, value);
        });
    };
    // The module combo is driven by the module choice kinds and texts.
    sizeCombo(kBarcodeModuleBox, &Doc::SetBarcodeModulePercent, &Doc::SetBarcodeModule, false);
    sizeCombo(kBarcodeHeightBox, &Doc::SetBarcodeHeightPercent, &Doc::SetBarcodeHeight, true);
    // The check digit, human readable and readable check digit toggles each pair a barcode query
    // with its option query.
    toggle(kCheckDigit, &Doc::ToggleBarcodeCheckDigit, &CGraphCollection::GetSelectedBarcodeCheckDigit,
           &CGraphCollection::HasSelectedBarcodeCheckDigitOption);
    toggle(kHumanReadable, &Doc::ToggleBarcodeHumanReadable, &CGraphCollection::GetSelectedBarcodeShowText,
           &CGraphCollection::HasSelectedBarcodeTextOption);
    toggle(kHrCheckDigit, &Doc::ToggleBarcodeHrCheckDigit, &CGraphCollection::GetSelectedBarcodeShowCheckDigit,
           &CGraphCollection::HasSelectedBarcodeCheckDigitTextOption);
    // The ratio, gap compensation and QR boxes all go through textBox: each sets a document value
    // and shows the collection's text.
    textBox(kBarcodeRatioBox, kBoxChars, &Doc::SetBarcodeRatio, &CGraphCollection::GetSelectedBarcodeRatioText);
    textBox(kBarcodeCompensationBox, kBoxChars, &Doc::SetBarcodeCompensation,
            &CGraphCollection::GetSelectedBarcodeGapCorrectionText);
    textBox(kQrVersionBox, kBoxChars, &Doc::SetQrVersion, &CGraphCollection::GetSelectedQrVersionText);
    textBox(kQrEccLevelBox, kBoxChars, &Doc::SetQrEccLevel, &CGraphCollection::GetSelectedQrEccLevelText);
    textBox(kQrEncodingBox, kBoxChars, &Doc::SetQrEncoding, &CGraphCollection::GetSelectedQrEncodingName);
    textBox(kQrMarginBox, kBoxChars, &Doc::SetQrMargin, &CGraphCollection::GetSelectedQrMarginText);
}
