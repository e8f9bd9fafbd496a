// Case folding in the table's code page, matching and replacing the first
// occurrence, and the bounds of the column fills.
#include "tables/view/tablefill.h"
#include "tables/view/tablesearch.h"

#include <gtest/gtest.h>

using namespace tablesearch;

TEST(TableSearch, FoldsLettersOfTheCodePage)
{
    // Folding follows the code page's own letters, so bytes above 0x7F change as well as ASCII
    // ones.
    const CaseFolder cp1252(1252);
    EXPECT_EQ(cp1252.Fold("abc\xE9\xFF"), "ABC\xC9\x9F") << "e acute and y diaeresis fold in cp1252";
    const CaseFolder cyrillic(1251);
    EXPECT_EQ(cyrillic.Fold("\xE0\xE1"), "\xC0\xC1");
    // Shift-JIS: the trail byte 'a' of a two-byte character stays.
    const CaseFolder sjis(932);
    // Fold must step over the trail byte of a two-byte character, while the single "a" after it is
    // still folded.
    EXPECT_EQ(sjis.Fold("\x82\x61" "a"), "\x82\x61" "A");
}

TEST(TableSearch, WholeWordAndSubstringMatches)
{
    const CaseFolder f(1252);
    // The third argument true makes the comparison case-sensitive, and the fourth argument true
    // requires the whole cell to equal the text; the expectations bear out both.
    EXPECT_TRUE(Matches("ABC", "abc", false, true, f));
    EXPECT_FALSE(Matches("ABC", "abc", true, true, f));
    EXPECT_FALSE(Matches("abc def", "abc", false, true, f));
    EXPECT_TRUE(Matches("xxABCxx", "abc", false, false, f));
    EXPECT_FALSE(Matches("xxABCxx", "abc", true, false, f));
    // With case ignored, code-page letters of either case match each other, not only ASCII ones.
    EXPECT_TRUE(Matches("\xC9t\xE9", "\xE9T\xC9", false, true, f));
}

TEST(TableSearch, ReplacesOnlyTheFirstOccurrenceAndKeepsTheCellsCase)
{
    const CaseFolder f(1252);
    // Only the first of three matches is replaced.
    EXPECT_EQ(ReplaceFirstOccurrence("a-a-a", "a", "b", false, f), "b-a-a");
    // The match ignores case, and the text around it keeps its own case.
    EXPECT_EQ(ReplaceFirstOccurrence("Xy ABC Xy", "abc", "_", false, f), "Xy _ Xy");
    EXPECT_EQ(ReplaceFirstOccurrence("none", "abc", "_", false, f), "none");
    // Longer than a cell: cut to 255 bytes, never inside a two-byte character.
    const std::string cell(200, 'a');
    // One "a" is replaced by 100 "b" in a 200-byte cell, making 299 bytes, which are cut to the
    // 255-byte cell limit.
    EXPECT_EQ(ReplaceFirstOccurrence(cell, "a", std::string(100, 'b'), true, f).size(), 255u);
    const CaseFolder sjis(932);
    std::string wide;
    for (int i = 0; i < 100; ++i)
        wide += "\x82\xA0";
    // 60 bytes plus 100 two-byte characters would make 260 bytes. 60 + 2 × 97 = 254 still fits,
    // but the 98th character would need bytes 255 and 256.
    const std::string out = ReplaceFirstOccurrence(std::string(60, 'y') + "x", "x", wide, true, sjis);
    EXPECT_EQ(out.size(), 254u) << "the two-byte character across byte 255 is left out";
}

TEST(TableFill, ParsesTheCellAsTheDialogGivesIt)
{
    // The column letter is case-insensitive and counts from 0 ("b" is 1). The row is the number as
    // written and starts at 1, so "A0" is refused. A space may come between letter and number.
    ASSERT_TRUE(tablefill::ParseCell("b2"));
    EXPECT_EQ(tablefill::ParseCell("b2")->column, 1);
    EXPECT_EQ(tablefill::ParseCell("b2")->row, 2);
    EXPECT_EQ(tablefill::ParseCell("Z 17")->row, 17);
    EXPECT_FALSE(tablefill::ParseCell("2b"));
    EXPECT_FALSE(tablefill::ParseCell("A0"));
    EXPECT_FALSE(tablefill::ParseCell("A-3"));
    EXPECT_FALSE(tablefill::ParseCell("B"));
    EXPECT_FALSE(tablefill::ParseCell(""));
}

TEST(TableFill, CountsValuesWithoutOverflowAndBoundsTheRows)
{
    // Counting 2147483640, 2147483645 gives 2 values; the next step would pass the int range, and
    // the count must not overflow.
    EXPECT_EQ(tablefill::SequenceValueCount(2147483640, 2147483647, 5, false), 2);
    // A true last argument counts downward: 5, 4, 3, 2, 1. Counting down from 1 to 5 gives
    // nothing, and a step of 0 gives no values.
    EXPECT_EQ(tablefill::SequenceValueCount(5, 1, 1, true), 5);
    EXPECT_EQ(tablefill::SequenceValueCount(1, 5, 1, true), 0);
    EXPECT_EQ(tablefill::SequenceValueCount(1, 5, 0, false), 0);
    // The whole int range holds 2^32 values, so the count needs a 64-bit result.
    EXPECT_EQ(tablefill::SequenceValueCount(-2147483648LL, 2147483647LL, 1, false), 4294967296LL);

    // By these expectations the bound is 4,194,304 rows: 2048 by 2048 from 0 fits, starting one
    // row later does not, products in the billions of billions are refused, and zero values always
    // fit.
    EXPECT_TRUE(tablefill::FitsRowLimit(0, 2048, 2048, 1)) << "4,194,304 rows";
    EXPECT_FALSE(tablefill::FitsRowLimit(1, 2048, 2048, 1));
    EXPECT_FALSE(tablefill::FitsRowLimit(0, 2, 2000000000, 2000000000));
    EXPECT_FALSE(tablefill::FitsRowLimit(0, 4294967296LL, 2000000000, 1));
    EXPECT_TRUE(tablefill::FitsRowLimit(10, 0, 2000000000, 2000000000));
}
