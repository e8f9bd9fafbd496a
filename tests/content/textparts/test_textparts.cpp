// Text parts: values per kind, placeholders, records and bounded reading.
#include "content/tables/datatable.h"
#include "content/tables/datatablefilter.h"
#include "content/textparts/text.h"
#include "platform/clock.h"
#include "platform/recordingui.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

// Builds the draw context from the label number, flags, table, filter map and placeholder switch,
// then reads the part's text with kTextBufferSize, so every expectation below goes through the
// same buffer bound.
std::string textOf(const CText& part, int label, const CDataTableBase* table = nullptr,
                   const CDataTableMap* map = nullptr, int flags = 0, bool placeholder = false)
{
    return part.GetText(DrawContext{label, flags, table, map, placeholder}, kTextBufferSize);
}

// Serializes one part into a fresh RecordWriter and returns the raw bytes, which the tests use
// both for size checks and for byte-for-byte comparison after a reload.
std::string saved(const CText& part)
{
    RecordWriter w;
    SaveTextPart(part, w);
    return w.take();
}

// Reads a single part from the bytes; the status is copied out only when asked for, and the
// returned pointer can be empty, which the damage tests rely on.
std::unique_ptr<CText> reload(const std::string& bytes, ReadStatus* status = nullptr)
{
    RecordReader r(bytes);
    auto part = LoadTextPart(r);
    if (status)
        *status = r.status();
    return part;
}

} // namespace

TEST(TextParts, CounterFormatsPadsAndAdvances)
{
    CTextAutoIncrement c;
    c.SetStartText("7");
    c.SetLeadingZeros(true);
    c.SetMinDigitsText("4");
    c.SetPrefix("A-");
    // Label 1 shows the start value itself; label 3 adds 3 - 1 = 2, so 7 becomes 9, padded to four
    // digits behind the prefix.
    EXPECT_EQ(textOf(c, 1), "A-0007");
    EXPECT_EQ(textOf(c, 3), "A-0009");
    // Label numbers of zero or below count as label 1, so no label before the first can pull the
    // counter under its start value.
    EXPECT_EQ(textOf(c, 0), "A-0007");
    EXPECT_EQ(textOf(c, -5), "A-0007");
    c.Advance(10);
    EXPECT_EQ(textOf(c, 1), "A-0017");
    c.SetLeadingZeros(false);
    EXPECT_EQ(textOf(c, 1), "A-17");
    // In placeholder mode the part shows its step instead of a number, whatever the label.
    EXPECT_EQ(textOf(c, 1, nullptr, nullptr, 0, true), "{+1}");

    // Negative numbers keep the sign in front of the zeros.
    c.SetStartText("-7");
    c.SetLeadingZeros(true);
    // With a minimum of four digits, -7 becomes "-007": the sign takes one of the four places and
    // the prefix "A-" stays in front.
    EXPECT_EQ(textOf(c, 1), "A--007");
    // The number wraps like a 32-bit integer, and padding never overflows.
    c.SetStartText("2147483647");
    // Label 2 adds 1 to 2147483647, which wraps to -2147483648 instead of widening.
    EXPECT_EQ(textOf(c, 2), "A--2147483648");
    c.SetMinDigitsText("2000000000");
    // A minimum of two billion digits is cut to what the buffer holds, one place short of
    // kTextBufferSize.
    EXPECT_EQ(textOf(c, 1).size(), kTextBufferSize - 1);
    c.SetMinDigitsText("-3"); // refused
    std::string digits;
    c.GetMinDigitsText(digits);
    EXPECT_EQ(digits, "2000000000");
    // After the refused value, the start text read back must still be the last accepted one.
    c.SetStartText("x12"); // does not convert: unchanged
    c.GetStartText(digits);
    EXPECT_EQ(digits, "2147483647");
}

TEST(TextParts, TableColumnsWithSeparatorsAndBlankFields)
{
    CDataTableBase table;
    table.SetCellText(0, 0, "x");
    table.SetCellText(0, 2, "z");
    table.SetCellText(1, 1, "only b");
    CTextTableExt t;
    t.SetColumnLetters("ABC");
    // Label 1 reads row 0: A holds "x", B is blank and C holds "z"; the blank field is skipped, so
    // one separator remains.
    EXPECT_EQ(textOf(t, 1, &table), "x z");
    t.SetSeparateBlankFields(true);
    // With blank fields kept, the empty B still gets separators on both sides, giving two spaces.
    EXPECT_EQ(textOf(t, 1, &table), "x  z");
    t.SetSeparateBlankFields(false);
    // Row 1 has only column B filled, so no separator appears when blanks are skipped.
    EXPECT_EQ(textOf(t, 2, &table), "only b");
    EXPECT_EQ(textOf(t, 3, &table), "");   // beyond the rows
    EXPECT_EQ(textOf(t, 0, &table), "");   // no row
    EXPECT_EQ(textOf(t, 1, nullptr), "");  // no table

    t.SetSeparatorText("Line break");
    std::string name;
    t.GetSeparatorText(name);
    EXPECT_EQ(name, "Line break");
    // The placeholder lists the column letters joined by the separator, here a line break followed
    // by two spaces, and kDrawLabelNumbers appends ":1" for the label.
    EXPECT_EQ(textOf(t, 1, &table, nullptr, kDrawLabelNumbers, true), "[A\r\n  B\r\n  C:1]");
    t.SetSeparatorText("a very long separator");
    // The separator field holds ten characters; longer text is cut, not refused.
    EXPECT_EQ(t.Separator(), "a very lon");

    // A column hidden by the filter is not in the map: empty text.
    CDataTableMap map;
    map.Clear();
    map.FindOrAdd(2); // filtered column 0 shows full column C
    CDataTableBase filtered;
    filtered.SetCellText(0, 0, "z");
    CTextTable single;
    single.SetColumn(0, 2);
    // Full column C sits at filtered position 0, so it reads "z" from the filtered table.
    EXPECT_EQ(textOf(single, 1, &filtered, &map), "z");
    single.SetColumn(0, 0);
    EXPECT_EQ(textOf(single, 1, &filtered, &map), "");
    EXPECT_EQ(textOf(single, 1, nullptr, nullptr, 0, true), "[A]");
    single.SetColumn(0, -1);
    // An unset column, -1, is shown as '@', the character just below 'A'.
    EXPECT_EQ(textOf(single, 1, nullptr, nullptr, 0, true), "[@]");
}

TEST(TextParts, ColumnLetters)
{
    CTextTableExt t;
    t.SetColumnLetters("ABC");
    // Fewer letters clear the remaining slots to -1, so no column from "ABC" is left behind.
    t.SetColumnLetters("C");
    int c0, c1, c2;
    t.GetColumn(0, c0);
    t.GetColumn(1, c1);
    t.GetColumn(2, c2);
    EXPECT_EQ(c0, 2);
    EXPECT_EQ(c1, -1);
    EXPECT_EQ(c2, -1);
    t.SetColumnLetters("ABC");
    // Letters stop at the first character that is not a column letter, so only "A" is kept and the
    // later slots are cleared.
    t.SetColumnLetters("A?");
    t.GetColumn(1, c1);
    t.GetColumn(2, c2);
    EXPECT_EQ(c1, -1);
    EXPECT_EQ(c2, -1);
    std::string letters;
    t.GetColumnLetters(letters);
    EXPECT_EQ(letters, "A");
    EXPECT_TRUE(t.UsesColumn(0));
    EXPECT_FALSE(t.UsesColumn(-1));
}

TEST(TextParts, DatesTimesAndPlaceholders)
{
    // The clock is fixed on a leap day, so an offset of one day must cross into March.
    ScopedClock clock({2024, 2, 29}, {13, 5, 9});
    CTextDateExt d;
    EXPECT_EQ(textOf(d, 1), "2024-02-29");
    d.SetDateOffsetText("1");
    EXPECT_EQ(textOf(d, 1), "2024-03-01");
    d.SetDateFormatName("week NUMBER");
    // 29 February 2024 falls in week 9, shown with two digits.
    EXPECT_EQ(textOf(d, 1), "09");
    d.SetDateOffset(0);
    d.SetDateFormat(1);
    // Setting the offset and format by number replaces the name-based settings above; format 1
    // gives the two-digit year.
    EXPECT_EQ(textOf(d, 1), "24");
    d.SetDateFormat(2);
    EXPECT_EQ(textOf(d, 1), "02");
    std::string name;
    d.GetDateFormatName(name);
    EXPECT_EQ(name, "Month (MM)");
    // An unknown name leaves the format unchanged instead of falling back to a default.
    d.SetDateFormatName("nonsense");
    d.GetDateFormatName(name);
    EXPECT_EQ(name, "Month (MM)");
    EXPECT_EQ(textOf(d, 1, nullptr, nullptr, 0, true), "{Date}");
    d.SetDateOffset(100000); // kept within the stored field
    int offset;
    d.GetDateOffset(offset);
    // 100000 is clamped to 32767, the largest signed 16-bit value, instead of wrapping.
    EXPECT_EQ(offset, 32767);

    CTextTime t;
    EXPECT_EQ(textOf(t, 1), "13:05:09");
    EXPECT_EQ(textOf(t, 1, nullptr, nullptr, 0, true), "{time}");
    CTextDate old;
    EXPECT_EQ(textOf(old, 1, nullptr, nullptr, 0, true), "{date}");
    // The older date part shows its own lower-case placeholder but the same date as the extended
    // part.
    EXPECT_EQ(textOf(old, 1), "2024-02-29");
}

// The date and time parts under the user's locale: its order and
// separators, Latin digits, no '?' for a marker cp1252 lacks.
TEST(TextParts, DatesAndTimesUnderLocales)
{
    struct Row {
        const char* locale;
        const char* date;
        const char* evening; // 18:24:39
        const char* morning; // 00:05:09
    };
    // Each row gives the expected date for 2026-12-13, plus the time at 18:24:39 and at 00:05:09,
    // in that locale.
    const Row rows[] = {
        {"ar_EG", "13/12/2026", "6:24:39 PM", "12:05:09 AM"},
        {"fa_IR", "2026/12/13", "18:24:39", "0:05:09"},
        {"bn_BD", "13/12/26", "6:24:39 PM", "12:05:09 AM"},
        {"ko_KR", "26. 12. 13.", "PM 6:24:39", "AM 12:05:09"},
        {"el_GR", "13/12/26", "6:24:39 PM", "12:05:09 AM"},
        {"bg_BG", "13.12.26", "18:24:39", "0:05:09"},
        {"fi_FI", "13.12.2026", "18.24.39", "0.05.09"},
        {"de_DE", "13.12.26", "18:24:39", "00:05:09"},
        {"en_US", "12/13/26", "6:24:39 PM", "12:05:09 AM"},
        {"ja_JP", "2026/12/13", "18:24:39", "0:05:09"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.locale);
        // The clock is made again for each row, so every locale starts at the evening time.
        ScopedClock clock({2026, 12, 13}, {18, 24, 39});
        clock.UseLocale(QLocale(QString::fromLatin1(row.locale)));
        CTextDateExt date;
        CTextDate oldDate;
        CTextTime time;
        EXPECT_EQ(textOf(date, 1), row.date);
        // The old and extended date parts must agree in every locale.
        EXPECT_EQ(textOf(oldDate, 1), row.date);
        EXPECT_EQ(textOf(time, 1), row.evening);
        clock.Set({2026, 12, 13}, {0, 5, 9});
        EXPECT_EQ(textOf(time, 1), row.morning);
    }
}

TEST(TextParts, FixedTextsAndLines)
{
    CTextFixedExt f;
    EXPECT_TRUE(f.IsDefault());
    // A new fixed part shows the default prompt text and reports itself as default.
    EXPECT_EQ(textOf(f, 1), "Enter text here");
    std::string appended;
    // While the text is still the default, nothing is appended, so the prompt never reaches
    // collected text.
    EXPECT_FALSE(f.AppendTextTo(appended));
    f.SetText("one\r\ntwo\r\nthree");
    // The text is split at CR LF, giving one entry per line.
    EXPECT_EQ(f.Lines().size(), 3u);
    // The placeholder of a fixed part is its real text, line breaks included.
    EXPECT_EQ(textOf(f, 1, nullptr, nullptr, 0, true), "one\r\ntwo\r\nthree");
    f.SetFromText("single");
    EXPECT_FALSE(f.IsDefault());
    EXPECT_TRUE(f.AppendTextTo(appended));
    EXPECT_EQ(appended, "single");
    // At most 1024 characters reach the caller, whatever its buffer.
    f.SetText(std::string(3000, 'x'));
    EXPECT_EQ(f.GetText(DrawContext{.labelNumber = 1}, kBarcodeTextBufferSize).size(), 1024u);

    CTextFixed old;
    old.SetText(std::string(300, 'y'));
    // The older fixed part keeps at most 200 characters.
    EXPECT_EQ(old.Text().size(), 200u);
    // A buffer of 10 gives nine characters, one place being kept for the terminator.
    EXPECT_EQ(old.GetText(DrawContext{.labelNumber = 1}, 10), "yyyyyyyyy");
}

TEST(TextParts, RecordSizesAndRoundTrips)
{
    CTextAutoIncrement c;
    c.SetPrefix("P");
    c.SetSuffix("S");
    c.SetStartText("42");
    // A counter record is the 2-byte key plus a 55-byte body.
    EXPECT_EQ(saved(c).size(), 2u + 55u);
    CTextTableExt t;
    t.SetColumnLetters("BD");
    t.SetSeparatorText("--");
    EXPECT_EQ(saved(t).size(), 2u + 6 + 2 + 2 + 4 + 2);
    CTextDateExt d;
    d.SetDateFormat(4);
    EXPECT_EQ(saved(d).size(), 2u + 10);
    CTextFixed f;
    f.SetText("abc");
    // The exact bytes of a short fixed text are pinned, so any change to this layout is caught
    // here.
    EXPECT_EQ(saved(f), std::string("\xAB\x00\x03\x00" "abc\x00", 8));
    CTextFixedExt fx;
    fx.SetText("a\r\nbc");
    EXPECT_EQ(saved(fx), std::string("\x0F\x01" "\x32\x00\x02\x00\x00\x00\x00\x00"
                                     "\x10\x01\x01\x00" "a" "\x10\x01\x02\x00" "bc", 21));
    CTextTime tm;
    CTextTable tt;
    CTextDate dd;
    // For each of the eight kinds, a reload must give back the same key with status Ok, and saving
    // it again must give identical bytes.
    for (const CText* p : std::initializer_list<const CText*>{&c, &t, &d, &f, &fx, &tm, &tt, &dd}) {
        const std::string bytes = saved(*p);
        ReadStatus st;
        auto back = reload(bytes, &st);
        ASSERT_TRUE(back) << p->GetTypeKey();
        EXPECT_EQ(st, ReadStatus::Ok);
        EXPECT_EQ(back->GetTypeKey(), p->GetTypeKey());
        EXPECT_EQ(saved(*back), bytes);
        // Every cut of the record is reported, never a crash.
        for (size_t n = 0; n < bytes.size(); ++n) {
            const std::string cut = bytes.substr(0, n);
            RecordReader r(cut);
            LoadTextPart(r);
            EXPECT_NE(r.status(), ReadStatus::Ok) << p->GetTypeKey() << " cut at " << n;
        }
    }
}

TEST(TextParts, ReadingIsBoundedAndUnknownKeysAreDamage)
{
    CRecordingUi ui;
    // Reading reports problems through the UI, so a recording UI is installed for the whole test.
    UiScope installed(ui);
    // Unknown key.
    ReadStatus st;
    EXPECT_FALSE(reload(std::string("\x63\x00", 2), &st));
    EXPECT_EQ(st, ReadStatus::Damaged);
    // ... is reported with the key and an empty caption.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "key = 99");
    EXPECT_EQ(ui.messages[0].caption, "");
    ui.messages.clear();
    // A fixed text claiming 1000 bytes keeps 200 and stays in step.
    std::string rec("\xAB\x00\xE8\x03", 4);
    rec += std::string(1000, 'q') + std::string(1, '\0') + "tail";
    RecordReader r(rec);
    auto part = LoadTextPart(r);
    ASSERT_TRUE(part);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(static_cast<CTextFixed&>(*part).Text().size(), 200u);
    // Only 200 characters are kept, yet all 1000 and the terminator are consumed, so the next read
    // starts exactly at "tail".
    EXPECT_EQ(r.bytes(4), "tail");
    // Lines: empty lines dropped, a wrong marker is reported and reading goes on.
    std::string lines("\x0F\x01" "\x33\x00\x03\x00\x00\x00\x00\x00", 10);
    lines += std::string("\x10\x01\x01\x00" "a" "\x10\x01\x00\x00" "\x10\x01\x01\x00" "c", 15);
    auto fx = reload(lines, &st);
    ASSERT_TRUE(fx);
    // The wrong line marker and the empty middle line do not make the status fail; only the two
    // non-empty lines are kept.
    EXPECT_EQ(st, ReadStatus::Ok);
    EXPECT_EQ(static_cast<CTextFixedExt&>(*fx).Lines(), (std::vector<std::string>{"a", "c"}));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "key = 51");
    EXPECT_EQ(ui.messages[0].caption, "collectionKey");
    // A line count far beyond the data is refused before anything is made.
    std::string huge("\x0F\x01" "\x32\x00\xFF\x7F\x00\x00\x00\x00", 10);
    reload(huge, &st);
    // The count of 32767 lines cannot fit in the remaining bytes, so the read stops as Truncated.
    EXPECT_EQ(st, ReadStatus::Truncated);
    // Negative lengths are damage.
    reload(std::string("\xAB\x00\xFF\xFF", 4), &st);
    // A length that reads as negative is treated as damage, not as a short read.
    EXPECT_EQ(st, ReadStatus::Damaged);
    // A separator longer than its field is cut, the rest still read in step.
    std::string sep("\x13\x01\x00\x00\xFF\xFF\xFF\xFF\x0C\x00" "ABCDEFGHIJKL" "\x01\x00\x00\x00\x00\x00", 28);
    auto tx = reload(sep, &st);
    ASSERT_TRUE(tx);
    EXPECT_EQ(st, ReadStatus::Ok);
    // Twelve characters are claimed but the field holds ten; the last two are skipped, so the
    // blank-fields flag after them is still read in step.
    EXPECT_EQ(static_cast<CTextTableExt&>(*tx).Separator(), "ABCDEFGHIJ");
    EXPECT_TRUE(tx->GetSeparateBlankFields());
}

TEST(TextParts, FactoriesByKind)
{
    // Kinds 0 to 4 make the five parts a user can add; any other kind, or an unknown key such as
    // 161, gives no part.
    EXPECT_EQ(CreateTextPartByKind(0)->GetTypeKey(), kKeyTextTableExt);
    EXPECT_EQ(CreateTextPartByKind(1)->GetTypeKey(), kKeyTextFixedExt);
    EXPECT_EQ(CreateTextPartByKind(2)->GetTypeKey(), kKeyTextDateExt);
    EXPECT_EQ(CreateTextPartByKind(3)->GetTypeKey(), kKeyTextTime);
    EXPECT_EQ(CreateTextPartByKind(4)->GetTypeKey(), kKeyTextAutoIncrement);
    EXPECT_FALSE(CreateTextPartByKind(5));
    EXPECT_FALSE(CreateTextPartByKey(161));
    // Defaults of a new table part: column A, one space, blank fields off.
    auto t = CreateTextPartByKind(0);
    std::string letters;
    t->GetColumnLetters(letters);
    EXPECT_EQ(letters, "A");
    // A fresh table part reports its table flag as set.
    EXPECT_TRUE(t->GetTableFlag());
}
