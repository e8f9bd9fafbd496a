// The project document: members, construction, templates and tables, the
// lock, fonts, character sets and settings.
#include "document/project/projectdoc.h"

#include "platform/settings.h"

#include <algorithm>
#include <cstring>

namespace {

// One row of the character-set table: its shown name and its code.
struct CharSetEntry {
    std::string_view name;
    int code;
};

// In the order of the combo boxes that list them.
constexpr CharSetEntry kCharSets[kCharSetCount] = {
    {"English", 0},        {"Default", 1},
    {"Symbol", 2},         {"Macintosh", 77},
    {"Japanese", 128},     {"Korean (Hangul)", 129},
    {"Korean (Johab)", 130}, {"Simplified Chinese", 134},
    {"Traditional Chinese", 136}, {"Greek", 161},
    {"Turkish", 162},      {"Vietnamese", 163},
    {"Hebrew", 177},       {"Arabic", 178},
    {"Baltic", 186},       {"Eastern European", 238},
    {"Cyrillic", 204},     {"Thai", 222},
    {"OEM", 255},
};

// Clears the whole buffer, then copies at most its size minus one byte, so the face name always
// ends in a zero; longer names are cut.
void setFaceName(LOGFONTA& font, const std::string& name)
{
    std::memset(font.lfFaceName, 0, sizeof(font.lfFaceName));
    std::memcpy(font.lfFaceName, name.data(), std::min(name.size(), sizeof(font.lfFaceName) - 1));
}

// Returned by reference for invalid slots, so it must outlive every caller.
const std::string kNoName;

} // namespace

CVorteplanSoftLabelDoc::CVorteplanSoftLabelDoc()
    : m_templates(new CTemplate[kDocSlots]),
      m_tables(kDocSlots),
      m_templateNames(kDocSlots),
      m_tableNames(kDocSlots)
{
    // Every slot starts with an empty table, so GetTable returns non-null for each valid slot
    // until a slot is replaced.
    for (TableSlot& slot : m_tables)
        slot.table = std::make_unique<CDataTableBase>();

    m_defaultFont.lfHeight = -13;
    m_defaultFont.lfWeight = FW_NORMAL;
    m_defaultFont.lfCharSet = DEFAULT_CHARSET;
    setFaceName(m_defaultFont, "Times New Roman");
    setFaceName(m_defaultFont, settings::GetText(settings::kDefaultFont, settings::kFontFacename));
    // Size, weight, italic and underline come from the settings.
    m_defaultFont.lfHeight = settings::GetInt(settings::kDefaultFont, settings::kFontSize);
    m_defaultFont.lfWeight = settings::GetInt(settings::kDefaultFont, settings::kFontWeight);
    m_defaultFont.lfItalic = uint8_t(settings::GetInt(settings::kDefaultFont, settings::kFontItalic));
    m_defaultFont.lfUnderline = uint8_t(settings::GetInt(settings::kDefaultFont, settings::kFontUnderline));
}

CVorteplanSoftLabelDoc::~CVorteplanSoftLabelDoc() = default;

const DocumentTypeInfo& CVorteplanSoftLabelDoc::GetDocumentType() const
{
    // Built once, on first call.
    static const DocumentTypeInfo info{
        "Project", "Vorteplan Soft marking projects (*.proj)|*.proj|All Files (*.*)|*.*||", ".proj"};
    return info;
}

void CVorteplanSoftLabelDoc::BuildTableFont()
{
    // Zeroed first, so every field not set below is 0.
    m_tableFont = LOGFONTA{};
    m_tableFont.lfHeight = settings::GetInt(settings::kTableFont, settings::kTableFontSize);
    m_tableFont.lfWeight = settings::GetInt(settings::kTableFont, settings::kTableFontWeight);
    m_tableFont.lfCharSet = uint8_t(settings::GetInt(settings::kTableFont, settings::kTableFontCharSet));
    m_tableFont.lfClipPrecision = 1;
    setFaceName(m_tableFont, settings::GetText(settings::kTableFont, settings::kTableFontName));
}

bool CVorteplanSoftLabelDoc::OnNewDocument()
{
    // When the base class fails, nothing is cleared.
    if (!CDocument::OnNewDocument())
        return false;
    CTemplate& current = GetCurrentTemplate();
    // Only the current template's areas are emptied.
    for (int area = 0; area < kTemplateAreas; ++area)
        if (CGraphCollection* c = current.GetArea(area))
            c->RemoveAll();
    BuildTableFont();
    for (TableSlot& slot : m_tables)
        slot.undoOn = true;
    return true;
}

void CVorteplanSoftLabelDoc::TemplateEdited()
{
    SetModifiedFlag(true);
    InvalidateDesignViews();
    InvalidatePreviewViews();
}

void CVorteplanSoftLabelDoc::TableDataEdited()
{
    // Table edits also dirty the template views and the document.
    TemplateEdited();
    InvalidateTableViews();
}

// --- templates -------------------------------------------------------------------------

CTemplate& CVorteplanSoftLabelDoc::GetTemplate(int slot)
{
    // Out-of-range slots are clamped rather than refused: -3 gives slot 0, and a slot past the end
    // gives the last one.
    return m_templates[size_t(std::clamp(slot, 0, kDocSlots - 1))];
}

void CVorteplanSoftLabelDoc::SetCurrentTemplate(int slot)
{
    // An invalid slot leaves the current template unchanged; the setters below behave the same
    // way.
    if (validSlot(slot))
        m_currentTemplate = slot;
}

void CVorteplanSoftLabelDoc::SetTemplateCount(int count)
{
    // The count is kept within 0..kDocSlots.
    m_templateCount = std::clamp(count, 0, kDocSlots);
}

const std::string& CVorteplanSoftLabelDoc::GetTemplateName(int slot) const
{
    return validSlot(slot) ? m_templateNames[size_t(slot)] : kNoName;
}

void CVorteplanSoftLabelDoc::SetTemplateName(int slot, const std::string& name)
{
    if (validSlot(slot))
        m_templateNames[size_t(slot)] = name;
}

void CVorteplanSoftLabelDoc::LockTemplate(const std::string& password)
{
    CTemplate& t = GetCurrentTemplate();
    t.SetPassword(password);
    t.SetLocked(true);
    SetModifiedFlag(true);
    // Design views are repainted only when a selection was actually cleared.
    bool cleared = false;
    for (int area = 0; area < kTemplateAreas; ++area) {
        CGraphCollection* c = t.GetArea(area);
        if (c && c->HasSelection()) {
            c->DeselectAll();
            cleared = true;
        }
    }
    if (cleared)
        InvalidateDesignViews();
}

void CVorteplanSoftLabelDoc::UnlockTemplate()
{
    CTemplate& t = GetCurrentTemplate();
    t.SetPassword({});
    t.SetLocked(false);
}

std::string CVorteplanSoftLabelDoc::GetLockPassword() const
{
    return m_templates[size_t(m_currentTemplate)].GetPassword();
}

// --- tables --------------------------------------------------------------------------------

CDataTableBase* CVorteplanSoftLabelDoc::GetTable(int slot) const
{
    // Null for an invalid slot. The filter and filtered accessors are also null while no filter is
    // set.
    return validSlot(slot) ? m_tables[size_t(slot)].table.get() : nullptr;
}

CDataTableFilter* CVorteplanSoftLabelDoc::GetFilter(int slot) const
{
    return validSlot(slot) ? m_tables[size_t(slot)].filter.get() : nullptr;
}

CDataTableBase* CVorteplanSoftLabelDoc::GetFilteredTable(int slot) const
{
    return validSlot(slot) ? m_tables[size_t(slot)].filtered.get() : nullptr;
}

CDataTableMap* CVorteplanSoftLabelDoc::GetTableMap(int slot)
{
    return validSlot(slot) ? &m_tables[size_t(slot)].map : nullptr;
}

CDataTableRowMap* CVorteplanSoftLabelDoc::GetRowMap(int slot)
{
    return validSlot(slot) ? &m_tables[size_t(slot)].rowMap : nullptr;
}

void CVorteplanSoftLabelDoc::SetFilter(int slot, std::unique_ptr<CDataTableFilter> filter,
                                       std::unique_ptr<CDataTableBase> filtered)
{
    if (!validSlot(slot))
        return;
    TableSlot& s = m_tables[size_t(slot)];
    // The filtered copy exists together with its filter.
    if (filter && !filtered)
        filtered = std::make_unique<CDataTableBase>();
    if (!filter)
        filtered.reset();
    s.filter = std::move(filter);
    s.filtered = std::move(filtered);
}

const CDataTableBase* CVorteplanSoftLabelDoc::GetTableSnapshot(int slot, int i) const
{
    // i indexes the slot's snapshot list; any index outside it gives null.
    if (!validSlot(slot) || i < 0 || size_t(i) >= m_tables[size_t(slot)].undo.size())
        return nullptr;
    return &m_tables[size_t(slot)].undo[size_t(i)].table;
}

const CDataTableRowMap* CVorteplanSoftLabelDoc::GetRowMapSnapshot(int slot, int i) const
{
    if (!validSlot(slot) || i < 0 || size_t(i) >= m_tables[size_t(slot)].undo.size())
        return nullptr;
    return &m_tables[size_t(slot)].undo[size_t(i)].rowMap;
}

const CDataTableBase* CVorteplanSoftLabelDoc::GetFilteredSnapshot(int slot, int i) const
{
    if (!validSlot(slot) || i < 0 || size_t(i) >= m_tables[size_t(slot)].undo.size())
        return nullptr;
    // A snapshot may have no filtered copy, and then this is null.
    return m_tables[size_t(slot)].undo[size_t(i)].filtered.get();
}

void CVorteplanSoftLabelDoc::DropTableSnapshots(int slot)
{
    if (validSlot(slot))
        m_tables[size_t(slot)].undo.clear();
}

size_t CVorteplanSoftLabelDoc::GetTableUndoBytes() const
{
    size_t bytes = 0;
    // Sums the sizes recorded with each snapshot over all slots.
    for (const TableSlot& s : m_tables)
        for (const TableState& state : s.undo)
            bytes += state.bytes;
    return bytes;
}

bool CVorteplanSoftLabelDoc::IsTableUndoOn(int slot) const
{
    return validSlot(slot) && m_tables[size_t(slot)].undoOn;
}

void CVorteplanSoftLabelDoc::SetTableUndo(int slot, bool on)
{
    if (validSlot(slot))
        m_tables[size_t(slot)].undoOn = on;
}

void CVorteplanSoftLabelDoc::SetCurrentTable(int slot)
{
    if (validSlot(slot))
        m_currentTable = slot;
}

void CVorteplanSoftLabelDoc::SetTableCount(int count)
{
    m_tableCount = std::clamp(count, 0, kDocSlots);
}

const std::string& CVorteplanSoftLabelDoc::GetTableName(int slot) const
{
    return validSlot(slot) ? m_tableNames[size_t(slot)] : kNoName;
}

void CVorteplanSoftLabelDoc::SetTableName(int slot, const std::string& name)
{
    if (validSlot(slot))
        m_tableNames[size_t(slot)] = name;
}

void CVorteplanSoftLabelDoc::RebuildColumnMap(int slot)
{
    if (!validSlot(slot))
        return;
    TableSlot& s = m_tables[size_t(slot)];
    // With an active filter, the map holds the columns the filter uses, added in ascending column
    // order; otherwise every column maps to itself.
    if (s.filter && s.filter->IsActive()) {
        s.map.Clear();
        for (int column = 0; column < CDataTableBase::kColumnCount; ++column)
            if (s.filter->IsColumnUsed(column))
                s.map.FindOrAdd(column);
    } else {
        s.map.SetIdentity();
    }
}

// --- fonts and character sets --------------------------------------------------------------

std::string_view CVorteplanSoftLabelDoc::CharSetNameAt(int index)
{
    // Out of range: an empty name or code 0.
    return index >= 0 && index < kCharSetCount ? kCharSets[index].name : std::string_view();
}

int CVorteplanSoftLabelDoc::CharSetCodeAt(int index)
{
    return index >= 0 && index < kCharSetCount ? kCharSets[index].code : 0;
}

int CVorteplanSoftLabelDoc::GetCharSetFromName(std::string_view name) const
{
    // Names must match exactly, case included.
    for (const CharSetEntry& e : kCharSets)
        if (e.name == name)
            return e.code;
    // As a decimal number: leading blanks and a sign allowed, anything
    // after the digits ignored.
    size_t i = 0;
    while (i < name.size() && (name[i] == ' ' || name[i] == '\t'))
        ++i;
    int64_t value = 0;
    bool negative = false;
    if (i < name.size() && (name[i] == '+' || name[i] == '-'))
        negative = name[i++] == '-';
    // Reading stops once the value passes 255, so long digit runs cannot overflow. "12ab" gives
    // 12, while "-5", "300" and "ab" give 0.
    while (i < name.size() && name[i] >= '0' && name[i] <= '9' && value <= 255)
        value = value * 10 + (name[i++] - '0');
    if (negative)
        value = -value;
    return value >= 0 && value <= 255 ? int(value) : 0;
}

std::string CVorteplanSoftLabelDoc::GetCharSetName(int code) const
{
    // Codes outside the table come back as decimal text, which GetCharSetFromName reads back for
    // every code in 0..255.
    for (const CharSetEntry& e : kCharSets)
        if (e.code == code)
            return std::string(e.name);
    return std::to_string(code);
}

void CVorteplanSoftLabelDoc::SetTableCharSet(int code)
{
    // The grid font of the first table view that reports one is taken up, so its face and size
    // survive; only the character set is replaced.
    for (CDocView* view : GetViews()) {
        LOGFONTA gridFont;
        if (view->GetViewKind() == ViewKind::Table && view->GetGridFont(gridFont)) {
            m_tableFont = gridFont;
            break;
        }
    }
    m_tableFont.lfCharSet = uint8_t(code);
    // Every table view gets the new font and is repainted.
    for (CDocView* view : GetViews())
        if (view->GetViewKind() == ViewKind::Table) {
            view->SetGridFont(m_tableFont);
            view->Invalidate();
        }
}

std::string CVorteplanSoftLabelDoc::GetDefaultBarcodeType() const
{
    // Read from the settings on each call; nothing is cached.
    return settings::GetText(settings::kDefaultBarcode, settings::kBarcodeType);
}

std::string CVorteplanSoftLabelDoc::GetDefaultQrVersion() const
{
    return settings::GetText(settings::kDefaultBarcode, settings::kBarcodeQrVersion);
}

std::string CVorteplanSoftLabelDoc::GetDefaultQrEccLevel() const
{
    return settings::GetText(settings::kDefaultBarcode, settings::kBarcodeQrEccLevel);
}

std::string CVorteplanSoftLabelDoc::GetDefaultQrEncoding() const
{
    return settings::GetText(settings::kDefaultBarcode, settings::kBarcodeQrEncoding);
}

std::string CVorteplanSoftLabelDoc::GetDefaultQrMargin() const
{
    return settings::GetText(settings::kDefaultBarcode, settings::kBarcodeQrMargin);
}

uint8_t CVorteplanSoftLabelDoc::GetStackedLayout(int slot) const
{
    // An invalid slot reads as 0.
    return validSlot(slot) ? m_stackedLayout[size_t(slot)] : 0;
}

void CVorteplanSoftLabelDoc::SetStackedLayout(int slot, uint8_t value)
{
    if (validSlot(slot))
        m_stackedLayout[size_t(slot)] = value;
}
