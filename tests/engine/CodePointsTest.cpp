// The scans of the document's raw lines after the last token: code points HTML5 does not
// allow, replacement characters and high characters in Unicode documents; characters 128 to
// 159 and high characters in documents of an 8-bit encoding.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/ValEngine.h"
#include "engine/chars/CharacterRules.h"
#include "tests/engine/HtmlRunFixture.h"

namespace {

class CodePoints : public HtmlRunFixture {
protected:
    // A document in ISO-8859-1, where the bytes 128 to 159 stay those code points.
    ResultClass *latin1(const std::string &bytes)
    {
        int64_t job = newJob(6, writeFile("page.html", bytes), kNormalJob, kNormalFormat);
        jobOf(job)->settings.codePage = 28591;
        int64_t result = run(job);
        EXPECT_GE(result, 0);
        return result >= 0 ? resultOf(result) : nullptr;
    }
};

TEST_F(CodePoints, AReplacementCharacterIsReportedOncePerLine)
{
    ResultClass *result = html("<p>a</p>\n<p>b</p>\nabcd\xEF\xBF\xBD x \xEF\xBF\xBD\xEF\xBF\xBD\n");
    std::vector<Seen> found = withId(result, 2017092100);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].type, MessageClass::typeWarning);
    EXPECT_EQ(found[0].line, 3);
    EXPECT_EQ(found[0].column, 5);
    EXPECT_EQ(
        found[0].text.rfind("Found a Unicode replacement character (U+FFFD / #65533) in line 3 at character 5.", 0),
        0u);
}

TEST_F(CodePoints, InvalidHtml5CodePointsAndEveryCodePointAbove127)
{
    ResultClass *result = html("a\x07 b\n");
    std::vector<Seen> found = withText(result, "Found invalid HTML5 code point");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].type, MessageClass::typeError);
    EXPECT_EQ(found[0].id, -1);  // ids only with the engine-wide bit
    EXPECT_EQ(found[0].text, "Found invalid HTML5 code point (U+0007 / #7) in line 1 at character 2.");

    // An older DOCTYPE takes no HTML5 rules.
    result = html("a\x07 b\n", 0x100 | 0x10);
    EXPECT_TRUE(withText(result, "Found invalid HTML5 code point").empty());

    EXPECT_TRUE(withText(html("caf\xC3\xA9\n"), "greater than 127").empty());
    option(ValidatorFlag2::everyCodePoint, true);
    result = html("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\n");
    found = withText(result, "greater than 127");
    ASSERT_EQ(found.size(), 2u);  // above U+D7FF nothing is reported
    EXPECT_EQ(found[0].type, MessageClass::typeWarning);
    EXPECT_EQ(found[0].text, "Found a code point greater than 127 (U+00E9 / #233) in line 1 at character 4. Note: The "
                             "HTML entity for this code point is \"&eacute;\".");
    EXPECT_EQ(found[1].text.rfind("Found a code point greater than 127 (U+20AC / #8364) in line 1 at character 6.", 0),
              0u);
}

// Long runs of printable ASCII are stepped over in blocks: a code point anywhere in a long line,
// at a block's edge or in the short rest, is still found at its place.
TEST_F(CodePoints, ACodePointIsFoundAtAnyPlaceOfALongLine)
{
    for (const size_t column : {1u, 15u, 16u, 17u, 32u, 33u, 38u, 40u}) {
        std::string line(40, 'a');
        line[column - 1] = '\x07';
        ResultClass *result = html(line + "\n" + line + line + "\n");
        std::vector<Seen> found = withText(result, "Found invalid HTML5 code point");
        ASSERT_EQ(found.size(), 3u) << column;
        EXPECT_EQ(found[0].line, 1) << column;
        EXPECT_EQ(found[0].column, static_cast<int64_t>(column));
        EXPECT_EQ(found[1].column, static_cast<int64_t>(column));
        EXPECT_EQ(found[2].column, static_cast<int64_t>(column + 40));
    }
}

// Every line length and place the block scan can meet (a short line read four at a time, a
// line's last block read over characters already passed, a stop right after a stop), with
// characters whose low bits alone would look printable: each found once, at its place.
TEST_F(CodePoints, EveryPlaceOfEveryLineLengthIsFound)
{
    maximumErrors(100000);
    ASSERT_GE(ZEQSetInteger(configHandle, kIntMaximumWarnings, 100000), 0);
    option(ValidatorFlag2::everyCodePoint, true);
    struct Stop {
        const char *bytes;
        const char *found;
    };
    // U+0161 and U+0141 end in the bytes of 'a' and 'A'; U+1F600 (above U+D7FF) stops the scan and
    // is never reported.
    const Stop stops[] = {
        {"\x07", "invalid HTML5"}, {"\xC5\xA1", "greater than 127"}, {"\xC5\x81", "greater than 127"}};
    std::string page;
    std::vector<std::pair<int64_t, int64_t>> expected;
    int64_t line = 0;
    for (size_t length = 1; length <= 40; length++)
        for (size_t at = 0; at < length; at++) {
            line++;
            const Stop &stop = stops[(length + at) % 3];
            for (size_t k = 0; k < length; k++) {
                const bool twice = k == at + 1 && length % 2 == 0;
                if (k == at || twice) {
                    page += stop.bytes;
                    expected.emplace_back(line, static_cast<int64_t>(k + 1));
                } else {
                    page += at % 3 == 0 && k == length - 1 - at ? "\xF0\x9F\x98\x80" : "a";
                }
            }
            page += "\n";
        }
    ResultClass *result = html(page);
    std::vector<Seen> found = withText(result, "invalid HTML5");
    for (const Seen &seen : withText(result, "greater than 127"))
        found.push_back(seen);
    std::vector<std::pair<int64_t, int64_t>> places;
    for (const Seen &seen : found)
        places.emplace_back(seen.line, seen.column);
    std::sort(places.begin(), places.end());
    EXPECT_EQ(places, expected);
}

TEST_F(CodePoints, CharactersFrom128To159InAnEightBitDocument)
{
    option(ValidatorFlag2::codePoints128To159, false);
    EXPECT_TRUE(withId(latin1("ab\n\ncd\n123456789\x92x\x93\n"), 134).empty());
    option(ValidatorFlag2::codePoints128To159, true);
    option(OutputFlag::moreInfo, true);
    ResultClass *result = latin1("ab\n\n123456789\x92x\x93\n");
    std::vector<Seen> found = withId(result, 134);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].type, MessageClass::typeWarning);
    EXPECT_EQ(found[0].line, 3);
    EXPECT_EQ(found[0].column, 10);
    EXPECT_EQ(found[0].text,
              "At least one character (code point) between 128 and 159 (inclusive) was found in line 3 at character "
              "10. These code points are commonly found in Windows character sets like Windows-1252 but may not work "
              "for everyone, especially those not using Windows. For a right single quotation mark consider using the "
              "character reference \"&#8217;\" instead. Another option would be to use the entity reference "
              "\"&rsquo;\".");
    const MessageClass *message = nullptr;
    for (uint64_t i = 0; i < result->messages->count(); i++)
        if (result->messages->at(i)->getMsgId() == 134)
            message = result->messages->at(i);
    ASSERT_NE(message, nullptr);
    EXPECT_STREQ(message->getCategoryText(), L"Char(s) 128-159 Found");
}

TEST_F(CodePoints, HighCharactersInAnEightBitDocument)
{
    option(ValidatorFlag::highAscii, true);
    ResultClass *result = latin1("caf\xE9\n\xA3 and \xE9\n");
    std::vector<Seen> found = withText(result, "high ASCII");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].text, "At least one high ASCII character (#233) was found in this line. You may want to replace "
                             "high ASCII characters with proper character and entity references, but this is not "
                             "technically necessary if the encoding is correct and properly specified.");
    EXPECT_EQ(found[1].line, 2);
    EXPECT_EQ(found[1].column, 1);
    EXPECT_NE(found[1].text.find("For a pound sign consider using the character reference \"&#163;\" instead. Another "
                                 "option would be to use the entity reference \"&pound;\"."),
              std::string::npos);
}

TEST_F(CodePoints, WindowsAdvice)
{
    struct Case {
        int32_t code;
        const char *advice;
    } cases[] = {
        {128, "For a euro sign consider using the character reference \"&#8364;\" instead. Another option would be to "
              "use the entity reference \"&euro;\"."},
        {150, "Consider using \"&#8211;\" instead of this character."},
        {169, "For a copyright sign consider using the character reference \"&#169;\" instead. Another option would be "
              "to use the entity reference \"&copy;\"."},
        {129, ""},
        {233, ""},
    };
    for (const Case &c : cases) {
        StrStore text;
        appendWindows1252Advice(text, c.code);
        EXPECT_EQ(narrow(text.getString()), c.advice) << c.code;
    }
    int mapped = 0;
    for (int32_t code = 128; code <= 159; code++)
        mapped += windows1252CodePoint(code) >= 0 ? 1 : 0;
    EXPECT_EQ(mapped, 27);
    EXPECT_EQ(windows1252CodePoint(146), 8217);
    EXPECT_EQ(windows1252CodePoint(157), -1);
}

TEST_F(CodePoints, TheScanStopsOnceTheStoreIsFull)
{
    maximumErrors(5);
    std::string line(1000000, '\x01');
    ResultClass *result = html(line + "\n");
    EXPECT_LE(withText(result, "Found invalid HTML5 code point").size(), 5u);
}

}  // namespace
