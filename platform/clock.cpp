/*
 * Formats dates and times in a locale's short formats as cp1252 bytes, and provides the
 * process-wide clock. parseFormat splits a Qt format string into fields, literal runs and quoted
 * text. For times, addSeconds inserts a seconds field after the minutes. compose then fills each
 * field through fieldText and drops whatever cp1252 cannot hold, before converting with
 * codepage::FromUnicode. CurrentClock returns the most recently constructed live ScopedClock,
 * otherwise a static SystemClock that reads the current Qt date, time and system locale. Each
 * ScopedClock saves and restores the previous pointer, so nested ones must be destroyed in reverse
 * order.
 */
#include "platform/clock.h"

#include "platform/codepage.h"
#include "platform/modeltext.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kCp1252 = 1252;

// One piece of a Qt date or time format: a field ("dd", "AP", ...), text
// between the fields, or quoted text.
struct Segment {
    enum Kind { Field, Literal, Quoted } kind;
    QString text;
};

// A doubled apostrophe, outside or inside quotes, yields one literal apostrophe. An unclosed quote
// runs to the end of the format. For example, "h 'o''clock'" gives Field "h", Literal " " and
// Quoted "o'clock". Adjacent literal characters are gathered into one Literal segment.
std::vector<Segment> parseFormat(const QString& format)
{
    std::vector<Segment> out;
    auto literal = [&out](QChar c) {
        if (out.empty() || out.back().kind != Segment::Literal)
            out.push_back({Segment::Literal, {}});
        out.back().text += c;
    };
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = format[i];
        if (c == u'\'') {
            if (i + 1 < n && format[i + 1] == u'\'') {
                literal(c);
                i += 2;
                continue;
            }
            QString quoted;
            for (++i; i < n; ++i) {
                if (format[i] != u'\'')
                    quoted += format[i];
                else if (i + 1 < n && format[i + 1] == u'\'')
                    quoted += format[++i];
                else
                    break;
            }
            // This skips the closing quote. For an unclosed quote, i becomes n + 1, which still
            // ends the outer loop.
            ++i;
            out.push_back({Segment::Quoted, quoted});
            continue;
        }
        // An A or a followed by P or p forms a two-letter marker field such as "AP". A lone A or a
        // forms a one-letter field.
        if (c == u'A' || c == u'a') {
            const qsizetype len = i + 1 < n && (format[i + 1] == u'P' || format[i + 1] == u'p') ? 2 : 1;
            out.push_back({Segment::Field, format.mid(i, len)});
            i += len;
            continue;
        }
        // A run of one repeated letter forms one field. For example, "dd.MM.yyyy" gives "dd", ".",
        // "MM", ".", "yyyy".
        if (QStringView(u"dMyhHmszt").contains(c)) {
            qsizetype j = i;
            while (j < n && format[j] == c)
                ++j;
            out.push_back({Segment::Field, format.mid(i, j - i)});
            i = j;
            continue;
        }
        literal(c);
        ++i;
    }
    return out;
}

// Windows' default time format shows seconds: without them in the format
// they follow the minutes, behind the separator between hours and minutes.
void addSeconds(std::vector<Segment>& segments)
{
    auto isField = [](const Segment& s, QChar c) { return s.kind == Segment::Field && s.text.startsWith(c); };
    for (const Segment& s : segments)
        if (isField(s, u's'))
            return;
    // Only the first minutes field gets seconds. The separator is every non-field segment between
    // it and the field before it. For example, "HH.mm" becomes "HH.mm.ss", and "h:m" gives seconds
    // one digit wide. ":" is used when the minutes directly follow another field or open the
    // format.
    for (size_t m = 0; m < segments.size(); ++m) {
        if (!isField(segments[m], u'm'))
            continue;
        QString separator;
        for (size_t k = m; k-- > 0 && segments[k].kind != Segment::Field;)
            separator.prepend(segments[k].text);
        if (separator.isEmpty())
            separator = QStringLiteral(":");
        segments.insert(segments.begin() + std::ptrdiff_t(m) + 1,
                        {{Segment::Literal, separator}, {Segment::Field, QString(segments[m].text.size(), u's')}});
        return;
    }
}

bool fitsCp1252(const QString& text)
{
    return modeltext::CanEncode(text, kCp1252);
}

// A name of the locale, or its English form when cp1252 lacks it.
QString nameOr(const QString& local, const QString& english)
{
    return fitsCp1252(local) ? local : english;
}

// Pads with leading zeros to width, e.g. number(7, 2) gives "07". Longer values are not cut.
QString number(int value, qsizetype width)
{
    return QStringLiteral("%1").arg(value, int(width), 10, QLatin1Char('0'));
}

struct Moment {
    const QLocale& locale;
    QDate date;
    QTime time;
    bool twelveHours;
};

QString fieldText(const QString& field, const Moment& at)
{
    const QLocale english = QLocale::c();
    const qsizetype len = field.size();
    // Three letters ask for the short name; four or more ask for the long one.
    const auto nameFormat = len == 3 ? QLocale::ShortFormat : QLocale::LongFormat;
    switch (field[0].unicode()) {
    case u'd':
        if (len <= 2)
            return number(at.date.day(), len);
        return nameOr(at.locale.dayName(at.date.dayOfWeek(), nameFormat), english.dayName(at.date.dayOfWeek(), nameFormat));
    case u'M':
        if (len <= 2)
            return number(at.date.month(), len);
        return nameOr(at.locale.monthName(at.date.month(), nameFormat), english.monthName(at.date.month(), nameFormat));
    case u'y':
        // One or two letters give the year modulo 100 in two digits; more give four digits. For
        // example, year 123 gives "23" or "0123".
        return len <= 2 ? number(at.date.year() % 100, 2) : number(at.date.year(), 4);
    case u'h': {
        int hour = at.time.hour();
        // On the twelve-hour clock, hour 0 shows as 12 and hour 13 as 1.
        if (at.twelveHours)
            hour = hour % 12 == 0 ? 12 : hour % 12;
        return number(hour, std::min<qsizetype>(len, 2));
    }
    case u'H': return number(at.time.hour(), std::min<qsizetype>(len, 2));
    case u'm': return number(at.time.minute(), std::min<qsizetype>(len, 2));
    case u's': return number(at.time.second(), std::min<qsizetype>(len, 2));
    // A CivilTime carries no milliseconds, so this field is always zeros.
    case u'z': return len >= 3 ? QStringLiteral("000") : QStringLiteral("0");
    case u'A':
    case u'a': {
        const bool pm = at.time.hour() >= 12;
        QString marker = nameOr(pm ? at.locale.pmText() : at.locale.amText(),
                                pm ? QStringLiteral("PM") : QStringLiteral("AM"));
        // The marker's case follows the field's first letter: "AP" gives upper case, "ap" lower
        // case.
        return field[0] == u'A' ? marker.toUpper() : marker.toLower();
    }
    default: return {}; // the time zone: a short format has none
    }
}

// The format filled in: every field and piece of text cp1252 holds; what
// it lacks is left out, and so is text hanging on a quoted part left out.
std::string compose(const std::vector<Segment>& segments, const Moment& at)
{
    QString out;
    // This is set after a quoted part that cp1252 cannot hold. Literal characters after it are
    // then skipped until whitespace; a field also clears it.
    bool dropAttached = false;
    for (const Segment& s : segments) {
        if (s.kind == Segment::Field) {
            out += fieldText(s.text, at);
            dropAttached = false;
            continue;
        }
        if (s.kind == Segment::Quoted) {
            dropAttached = !fitsCp1252(s.text);
            if (!dropAttached)
                out += s.text;
            continue;
        }
        for (const QChar c : s.text) {
            if (c.isSpace())
                dropAttached = false;
            if (!dropAttached && fitsCp1252(QString(c)))
                out += c;
        }
    }
    // simplified() trims the ends and collapses runs of whitespace, including those left behind
    // where pieces were dropped.
    return codepage::FromUnicode(out.simplified(), kCp1252);
}

bool hasAmPm(const std::vector<Segment>& segments)
{
    return std::any_of(segments.begin(), segments.end(), [](const Segment& s) {
        return s.kind == Segment::Field && (s.text[0] == u'A' || s.text[0] == u'a');
    });
}

class SystemClock : public CClock {
public:
    // Each call reads the current date, time or system locale anew.
    CivilDate Today() const override
    {
        const QDate d = QDate::currentDate();
        return CivilDate{d.year(), d.month(), d.day()};
    }
    CivilTime Now() const override
    {
        const QTime t = QTime::currentTime();
        return CivilTime{t.hour(), t.minute(), t.second()};
    }
    std::string FormatShortDate(const CivilDate& date) const override
    {
        return FormatShortDateIn(QLocale::system(), date);
    }
    std::string FormatTime(const CivilTime& time) const override
    {
        return FormatTimeIn(QLocale::system(), time);
    }
};

const SystemClock& systemClock()
{
    static const SystemClock clock;
    return clock;
}

// Points to the innermost ScopedClock still alive, or is null when none is.
const CClock* g_clock = nullptr;

} // namespace

const CClock& CurrentClock()
{
    return g_clock ? *g_clock : systemClock();
}

// Installing itself at construction makes every CurrentClock() call return this clock until the
// destructor puts m_previous back.
ScopedClock::ScopedClock(CivilDate date, CivilTime time)
    : m_date(date), m_time(time), m_previous(g_clock)
{
    g_clock = this;
}

ScopedClock::~ScopedClock()
{
    g_clock = m_previous;
}

std::string FormatShortDateIn(const QLocale& locale, const CivilDate& date)
{
    const QDate d(date.year, date.month, date.day);
    // A date Qt rejects, such as month 13 or day 31 in a 30-day month, yields "?". FormatTimeIn
    // does the same for an invalid time.
    if (!d.isValid())
        return "?";
    return compose(parseFormat(locale.dateFormat(QLocale::ShortFormat)), Moment{locale, d, {}, false});
}

std::string FormatTimeIn(const QLocale& locale, const CivilTime& time)
{
    const QTime t(time.hour, time.minute, time.second);
    if (!t.isValid())
        return "?";
    std::vector<Segment> segments = parseFormat(locale.timeFormat(QLocale::ShortFormat));
    addSeconds(segments);
    // The hour uses the twelve-hour clock exactly when the format holds an AM/PM field.
    return compose(segments, Moment{locale, {}, t, hasAmPm(segments)});
}

std::string ScopedClock::FormatShortDate(const CivilDate& date) const
{
    // Without UseLocale, the date and time use fixed zero-padded numeric formats.
    if (m_locale)
        return FormatShortDateIn(*m_locale, date);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", date.year, date.month, date.day);
    return buf;
}

std::string ScopedClock::FormatTime(const CivilTime& time) const
{
    if (m_locale)
        return FormatTimeIn(*m_locale, time);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", time.hour, time.minute, time.second);
    return buf;
}
