/*
 * Builds the dialog that collects the settings for filling table cells with a sequence: base,
 * prefix, start, stop, suffix, step, copies, sets, first cell and three options. The constructor
 * seeds base and texts from one store shared by every instance, and OK runs ExchangeData, which
 * validates the fields and only then copies them into members and back into that store. Callers
 * then read GetStartValue and GetStopValue and render each value with FormatValue. ParseValue
 * records the letter case of hex and alphabetic text, and FormatValue uses it, so values are
 * parsed before they are formatted.
 */
#include "tables/dialogs/tablesequencedlg.h"

#include "platform/codepage.h"
#include "tables/dialogs/dataexchange.h"
#include "tables/dialogs/updownctrl.h"
#include "tables/view/tablefill.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// What the dialog remembers between uses while the program runs.
struct Remembered {
    int base = CTableSequenceDlg::Decimal;
    std::string prefix, start, stop, suffix;
};

// A function-local static, so the store is built on first use and shared by every dialog;
// ResetRemembered puts its defaults back.
Remembered& remembered()
{
    static Remembered r;
    return r;
}

bool isBlank(char c)
{
    // The same six characters isspace accepts in the C locale.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Greater than every radix used here (8, 10, 16), so scanInteger's digit loop stops at any
    // other character.
    return 99;
}

// The leading integer of a text in `radix` as scanf's "%d", "%o" and "%x"
// read it: blanks skipped, an optional sign, for radix 16 an optional "0x",
// then digits up to the first other character. No digits, or a value
// outside int32, give 0.
int32_t scanInteger(const std::string& text, int radix)
{
    // Example: "  -0x1F" in radix 16 skips the blanks, takes the minus sign, skips "0x" and reads
    // 1 and F as 31, returning -31. In radix 10, "0x1F" stops at 'x' and gives 0.
    size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    if (radix == 16 && i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X'))
        i += 2;
    int64_t value = 0;
    for (; i < text.size() && digitValue(text[i]) < radix; ++i) {
        value = value * radix + digitValue(text[i]);
        // Allowing INT32_MAX + 1 lets "-2147483648" through, since it fits once negated; a
        // positive 2147483648 is turned into 0 on the last line.
        if (value > int64_t(INT32_MAX) + 1)
            return 0;
    }
    if (negative)
        value = -value;
    return value > INT32_MAX ? 0 : int32_t(value);
}

// Appends only what fits below `limit`: with limit 5, out "abc" and piece "defg", out becomes
// "abcde". Once out is full, later pieces are dropped.
void appendWithin(std::string& out, std::string_view piece, size_t limit)
{
    if (out.size() < limit)
        out.append(piece.substr(0, limit - out.size()));
}

} // namespace

CTableSequenceDlg::CTableSequenceDlg(QWidget* parent, int codePage)
    : QDialog(parent), m_codePage(codePage), m_baseGroup(new QButtonGroup(this)), m_prefixEdit(new QLineEdit(this)),
      m_startEdit(new QLineEdit(this)), m_stopEdit(new QLineEdit(this)), m_suffixEdit(new QLineEdit(this)),
      m_stepEdit(new QLineEdit(this)), m_copiesEdit(new QLineEdit(this)), m_setsEdit(new QLineEdit(this)),
      m_cellEdit(new QLineEdit(this)), m_leadingZeroBox(new QCheckBox(QStringLiteral("Leading zero"), this)),
      m_reverseBox(new QCheckBox(QStringLiteral("Reverse order"), this)),
      m_insertBox(new QCheckBox(QStringLiteral("Insert"), this))
{
    setWindowTitle(QStringLiteral("Sequence"));
    // Only base and the four texts come from the store; step, copies and sets show the member
    // defaults.
    const Remembered& r = remembered();
    m_base = r.base;
    m_prefix = r.prefix;
    m_start = r.start;
    m_stop = r.stop;
    m_suffix = r.suffix;

    auto* baseBox = new QGroupBox(QStringLiteral("Base"), this);
    auto* baseLayout = new QVBoxLayout(baseBox);
    const char* names[] = {"Decimal ( 0..9 )", "Octal ( 0..7 )", "Hex ( 0..9, A..F )", "Alphabetic ( A..Z )"};
    const char* ids[] = {"decimal", "octal", "hex", "alphabetic"};
    for (int i = 0; i < 4; ++i) {
        auto* radio = new QRadioButton(QString::fromLatin1(names[i]), baseBox);
        radio->setObjectName(QLatin1String(ids[i]));
        m_baseGroup->addButton(radio, i);
        baseLayout->addWidget(radio);
    }
    // Button ids are the list positions 0 to 3 and m_base is looked up as an id; an id with no
    // button leaves none checked.
    if (QAbstractButton* b = m_baseGroup->button(m_base))
        b->setChecked(true);
    // The alphabetic base has no leading-zero option, so user clicks on a base go to baseClicked
    // to grey that box out.
    connect(m_baseGroup, &QButtonGroup::idClicked, this, &CTableSequenceDlg::baseClicked);

    struct Field {
        QLineEdit* edit;
        const char* name;
    };
    for (const Field& f : {Field{m_prefixEdit, "prefix"}, Field{m_startEdit, "start"}, Field{m_stopEdit, "stop"},
                           Field{m_suffixEdit, "suffix"}, Field{m_stepEdit, "step"}, Field{m_copiesEdit, "copies"},
                           Field{m_setsEdit, "sets"}, Field{m_cellEdit, "cell"}})
        f.edit->setObjectName(QLatin1String(f.name));
    m_leadingZeroBox->setObjectName(QStringLiteral("leadingZero"));
    m_reverseBox->setObjectName(QStringLiteral("reverse"));
    m_insertBox->setObjectName(QStringLiteral("insert"));

    m_prefixEdit->setText(toText(m_prefix));
    m_startEdit->setText(toText(m_start));
    m_stopEdit->setText(toText(m_stop));
    m_suffixEdit->setText(toText(m_suffix));
    m_stepEdit->setText(QString::number(m_step));
    m_copiesEdit->setText(QString::number(m_copies));
    m_setsEdit->setText(QString::number(m_sets));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Prefix"), m_prefixEdit);
    form->addRow(QStringLiteral("Start"), m_startEdit);
    form->addRow(QStringLiteral("Stop"), m_stopEdit);
    form->addRow(QStringLiteral("Suffix"), m_suffixEdit);
    struct Stepped {
        QLineEdit* edit;
        const char* label;
        const char* arrows;
    };
    for (const Stepped& s : {Stepped{m_stepEdit, "Step", "stepArrows"}, Stepped{m_copiesEdit, "Copies", "copiesArrows"},
                             Stepped{m_setsEdit, "Sets", "setsArrows"}}) {
        auto* arrows = new CUpDownCtrl(this);
        arrows->setObjectName(QLatin1String(s.arrows));
        QLineEdit* edit = s.edit;
        // The lambda captures the edit pointer by value because `s` is a loop variable that goes
        // out of scope.
        connect(arrows, &CUpDownCtrl::stepped, this, [this, edit](int d) { stepField(edit, d); });
        form->addRow(QLatin1String(s.label), WithArrows(this, edit, arrows));
    }
    form->addRow(QStringLiteral("Cell"), m_cellEdit);

    auto* checks = new QVBoxLayout;
    checks->addWidget(baseBox);
    checks->addWidget(m_leadingZeroBox);
    checks->addWidget(m_reverseBox);
    checks->addWidget(m_insertBox);
    checks->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(checks);
    columns->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);
}

void CTableSequenceDlg::ResetRemembered()
{
    // Later dialogs start from decimal and empty texts; a dialog already built keeps what it
    // loaded.
    remembered() = Remembered{};
}

QString CTableSequenceDlg::toText(const std::string& bytes) const
{
    return codepage::ToUnicode(bytes, m_codePage);
}

std::string CTableSequenceDlg::toBytes(const QString& text) const
{
    return codepage::FromUnicode(text, m_codePage);
}

void CTableSequenceDlg::SetCell(const std::string& cell)
{
    m_cell = cell;
    // m_cell keeps the code-page bytes, while the field shows their Unicode form.
    m_cellEdit->setText(toText(cell));
}

void CTableSequenceDlg::baseClicked(int base)
{
    // Only enablement changes; the box keeps its checked state.
    m_leadingZeroBox->setEnabled(base != Alphabetic);
}

// Steps the field only when it holds a number; the range is tested at OK.
void CTableSequenceDlg::stepField(QLineEdit* field, int delta)
{
    // The sum is taken in 64 bits, so stepping past the int32 limit cannot overflow. A field that
    // is not a number is left alone, and "5" stepped by -1 becomes "4".
    if (const std::optional<int32_t> value = dataexchange::ParseInteger(field->text()))
        field->setText(QString::number(int64_t(*value) + delta));
}

bool CTableSequenceDlg::ExchangeData()
{
    // Step, copies, sets and the cell are all checked before any member is assigned, so a refused
    // OK leaves the members and the remembered store unchanged.
    const std::optional<int32_t> step = dataexchange::ExchangeInteger(m_stepEdit, 1, kMaxValue);
    if (!step)
        return false;
    const std::optional<int32_t> copies = dataexchange::ExchangeInteger(m_copiesEdit, 1, kMaxValue);
    if (!copies)
        return false;
    const std::optional<int32_t> sets = dataexchange::ExchangeInteger(m_setsEdit, 1, kMaxValue);
    if (!sets)
        return false;
    // The cell the fill starts at, as the table view reads it.
    const std::string cell = toBytes(m_cellEdit->text());
    if (!tablefill::ParseCell(cell)) {
        dataexchange::Refuse(m_cellEdit, "\"" + cell +
                                             "\" is not a cell of the table. Enter a column letter A to Z and a row "
                                             "number from 1, for example B3.");
        return false;
    }
    // checkedId is -1 when no button is checked, which falls back to id 0.
    m_base = std::max(0, m_baseGroup->checkedId());
    m_prefix = toBytes(m_prefixEdit->text());
    m_start = toBytes(m_startEdit->text());
    m_stop = toBytes(m_stopEdit->text());
    m_suffix = toBytes(m_suffixEdit->text());
    m_step = *step;
    m_copies = *copies;
    m_sets = *sets;
    m_cell = toBytes(m_cellEdit->text());
    m_leadingZero = m_leadingZeroBox->isChecked();
    m_reverse = m_reverseBox->isChecked();
    m_insert = m_insertBox->isChecked();
    // Only base and texts persist; step, copies, sets, cell and the three boxes do not.
    remembered() = Remembered{m_base, m_prefix, m_start, m_stop, m_suffix};
    return true;
}

void CTableSequenceDlg::accept()
{
    // When ExchangeData refuses, the dialog stays open.
    if (ExchangeData())
        QDialog::accept();
}

int32_t CTableSequenceDlg::ParseValue(const std::string& text)
{
    // Not const because the hex and alphabetic cases set m_upperCase for FormatValue. Decimal and
    // octal leave it alone.
    switch (m_base) {
    case Decimal:
        return scanInteger(text, 10);
    case Octal:
        return scanInteger(text, 8);
    case Hex:
        // Upper-case letters win when both cases appear ("1aF" gives upper case); digits alone
        // keep the previous case.
        if (text.find_first_of("ABCDEF") != std::string::npos)
            m_upperCase = true;
        else if (text.find_first_of("abcdef") != std::string::npos)
            m_upperCase = false;
        return scanInteger(text, 16);
    // A is 0 and Z is 25, read in base 26: "BA" is 1 * 26 + 0 = 26. Each character overwrites
    // m_upperCase, so the last one read decides the case. A non-letter gives 0.
    case Alphabetic: {
        if (text.empty())
            return 0;
        int64_t value = 0;
        for (char c : text) {
            m_upperCase = !(c >= 'a' && c <= 'z');
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
            if (c < 'A' || c > 'Z')
                return 0;
            value = value * 26 + (c - 'A');
            if (value > INT32_MAX)
                return 0;
        }
        return int32_t(value);
    }
    default:
        return 0;
    }
}

int32_t CTableSequenceDlg::GetStartValue()
{
    // Reverse swaps which text is read as the start and which as the stop.
    return ParseValue(m_reverse ? m_stop : m_start);
}

int32_t CTableSequenceDlg::GetStopValue()
{
    return ParseValue(m_reverse ? m_start : m_stop);
}

std::string CTableSequenceDlg::FormatValue(int32_t value) const
{
    std::string number;
    char buffer[16];
    switch (m_base) {
    case Octal:
        // Octal and hex print the 32-bit unsigned form, so -1 in hex becomes "ffffffff".
        snprintf(buffer, sizeof buffer, "%o", unsigned(value));
        number = buffer;
        break;
    case Hex:
        snprintf(buffer, sizeof buffer, m_upperCase ? "%X" : "%x", unsigned(value));
        number = buffer;
        break;
    case Alphabetic: {
        // Base-26 letters, the least significant last; 0 is "A". Values
        // never come out negative from ParseValue; one that does is
        // written as its magnitude after a minus sign.
        const char a = m_upperCase ? 'A' : 'a';
        int64_t v = value;
        const bool negative = v < 0;
        if (negative)
            v = -v;
        do {
            // Example: 27 gives 27 % 26 = 1, 'B', then 1, 'B', so "BB", which ParseValue reads
            // back as 27.
            number.insert(number.begin(), char(a + v % 26));
            v /= 26;
        } while (v > 0);
        if (negative)
            number.insert(number.begin(), '-');
        break;
    }
    default:
        snprintf(buffer, sizeof buffer, "%d", value);
        number = buffer;
        break;
    }

    std::string fill;
    // The width is the longer raw start or stop text in bytes, counting any sign, blanks or "0x".
    // With start "001", stop "100" and leading zero, 7 becomes "007".
    const size_t longest = std::max(m_start.size(), m_stop.size());
    if (longest > number.size() && (m_base == Alphabetic || m_leadingZero)) {
        const size_t n = std::min(longest - number.size(), kMaxFill);
        // Alphabetic always pads, with its zero letter: for stop "ZZZ", 1 becomes "AAB".
        fill.assign(n, m_base == Alphabetic ? (m_upperCase ? 'A' : 'a') : '0');
    }
    std::string out;
    // Prefix, padding, number, suffix in that order; whatever passes kMaxText is cut from the end,
    // so the suffix is lost first.
    appendWithin(out, m_prefix, kMaxText);
    appendWithin(out, fill, kMaxText);
    appendWithin(out, number, kMaxText);
    appendWithin(out, m_suffix, kMaxText);
    return out;
}
