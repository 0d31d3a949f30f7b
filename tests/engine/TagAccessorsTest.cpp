// What the rules read of the current tag: entries, values and their places, and the document
// outline; the script syntax of event-handler values; HTML and MathML lengths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineServices.h"
#include "engine/TagClass.h"
#include "engine/html/HtmlRunState.h"
#include "engine/html/TokenText.h"
#include "engine/tags/ScriptScanner.h"
#include "engine/tags/TagRules.h"
#include "tests/engine/EngineMessagesFixture.h"

namespace {

// Shared ground for the tag tests and, through ScriptSyntax, for the script and length tests.
class TagAccessors : public EngineMessages {
protected:
    // The text is the inside of a tag, without angle brackets. Entry 0 of the result is the tag
    // name and attributes follow from 1.
    TagDis *parse(const wchar_t *text) { return parseTagToken(text); }
};

TEST_F(TagAccessors, AttributeSearchesIgnoreCaseButNotLength)
{
    // Entries are 1 class, 2 CLASS, 3 alt and 4 ismap. The repeated attribute keeps its own entry,
    // and searches by either spelling return the first, 1.
    TagDis *dis = parse(L"img class=a CLASS=b alt=\"\" ismap");
    ASSERT_NE(dis, nullptr);
    EXPECT_EQ(dis->findAtt(StrStore(L"CLASS")), 1);
    EXPECT_EQ(dis->findAtt2(StrStore(L"class")), 1);
    // 0 means not found here, which is possible because index 0 belongs to the tag name and cannot
    // be an attribute.
    EXPECT_EQ(dis->findAttNoCase(L"clas"), 0);
    EXPECT_EQ(dis->findAttNoCase(L"img"), 0);  // the tag name is no attribute
    EXPECT_TRUE(dis->hasAttNoCase(L"ISMAP"));
    EXPECT_EQ(dis->getAttByName(L"alt", 3), dis->getEntry(3));
    // The index of the last entry, not the number of entries: the name and four attributes make
    // five entries, the last at 4.
    EXPECT_EQ(dis->lastIndex(), 4u);
    TagDis empty;
    EXPECT_EQ(empty.lastIndex(), 0u);
    EXPECT_EQ(empty.roleNumber(), 0);  // no role until roles are known
    // An index past the count makes an entry; the limit throws.
    EXPECT_NE(dis->getAtt(600), nullptr);
    EXPECT_THROW(dis->getAtt(1001), ValEngine::TooManyTagDis_Exception);
}

// Whole names only, whatever their case: a prefix, a longer name and a name of another first
// letter find nothing.
TEST_F(TagAccessors, TerminatedNamesMatchWholeNamesOnly)
{
    // Entries are 1 alt, 2 ALTERNATE, 3 ismap and 4 Alt-x, chosen so that one name is the
    // beginning of others.
    TagDis *dis = parse(L"img alt=a ALTERNATE=b ismap Alt-x=c");
    ASSERT_NE(dis, nullptr);
    struct Case {
        const wchar_t *name;
        // The search begins at this entry, itself included: "alternate" stands at 2, so it is
        // found from 1 but not from 3.
        int64_t from;
        // -1 means nothing found. 0 cannot serve for that here, since a search from 0 can hit the
        // tag name, as the "img" row does.
        int64_t found;
    };
    const Case cases[] = {
        {L"alt", 1, 1},        {L"ALT", 1, 1},   {L"al", 1, -1},     {L"altx", 1, -1}, {L"alternate", 1, 2},
        {L"alternate", 3, -1}, {L"IsMap", 1, 3}, {L"ismaps", 1, -1}, {L"alt-X", 1, 4}, {L"img", 0, 0},
        {L"IMG", 1, -1},       {L"", 0, -1},     {L"xalt", 1, -1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(dis->findAttNoCaseFrom(c.name, c.from), c.found) << c.name << " from " << c.from;
        // findAttNoCase has to agree with a search from entry 1, except that it reports a miss as
        // 0 instead of -1.
        if (c.from == 1) {
            EXPECT_EQ(dis->findAttNoCase(c.name), c.found < 0 ? 0 : c.found) << c.name;
        }
    }
    EXPECT_EQ(dis->findAttNoCaseLen(L"altx", 3), 1);  // a length cuts the name
    EXPECT_EQ(dis->getAttByName(L"alt", -1), nullptr);
}

TEST_F(TagAccessors, ValuePlacesFollowHowTheValueWasWritten)
{
    // The first character of the text stands in column 2, so a character at offset n has column n
    // + 2. For example, ismap begins at offset 27 and is expected in column 29.
    TagDis *dis = parse(L"img alt=\"\" title=\"a&amp;b\" ismap x=y");
    ASSERT_NE(dis, nullptr);
    // alt="": the two quotation marks.
    const TagDisAtt *alt = dis->getEntry(1);
    LocStore at = alt->getValueLocation();
    EXPECT_TRUE(alt->isValueQuoted());
    // Blank and missing are different states: alt="" has a value with nothing in it, while ismap
    // below has no value at all.
    EXPECT_TRUE(alt->hasBlankValue());
    EXPECT_EQ(at.getLength(), 2);
    // A value-less attribute stands at its name.
    const TagDisAtt *ismap = dis->getEntry(3);
    EXPECT_TRUE(ismap->hasNoValue());
    EXPECT_FALSE(ismap->isValueQuoted());
    at = ismap->getValueLocation();
    EXPECT_EQ(at.getColumn(), 29);
    // The five letters of the name "ismap", as there is no value to measure.
    EXPECT_EQ(at.getLength(), 5);
    // The value as written keeps its reference, the resolved value does not; valueText has the
    // resolved value with places.
    TagDisAtt *title = dis->getEntry(2);
    EXPECT_STREQ(title->valueEx().getString(), L"a&amp;b");
    EXPECT_STREQ(title->resolvedValue().getString(), L"a&b");
    EXPECT_STREQ(title->valueText().getString(), L"a&b");
    // Positions count in the resolved text "a&b": 1 is the ampersand, and its length is 5 because
    // it was written as the five characters of "&amp;".
    title->valueText().getLocation(at, 1, 0);
    EXPECT_EQ(at.getColumn(), 21);  // the ampersand stands where its reference began
    EXPECT_EQ(at.getLength(), 5);
    // The letter after the reference is position 2 in the resolved text, yet lies five columns
    // beyond the ampersand: 21 + 5 = 26.
    title->valueText().getLocation(at, 2, 0);
    EXPECT_EQ(at.getColumn(), 26);
    const TagDisAtt *x = dis->getEntry(4);
    EXPECT_FALSE(x->isValueQuoted());
    EXPECT_EQ(x->stateByte(), 1);
    EXPECT_EQ(x->getValueStartLocation().getColumn(), 37);
    EXPECT_EQ(x->getNameLocation().getColumn(), 35);
}

TEST_F(TagAccessors, ServerCodeInAValueAcceptsTheEntry)
{
    option(ValidatorFlag::phpMarkers, true);
    TagDis *dis = parse(L"a href=\"!PHP!\" title=x name");
    ASSERT_NE(dis, nullptr);
    TagDisAtt *href = dis->getEntry(1);
    EXPECT_EQ(href->hasServerCode(), 0);  // nothing was collapsed in this document
    // The tag is parsed again so that the next answers come from entries that have not been asked
    // about server code before.
    dis = parse(L"a href=\"!PHP!\" title=x name");
    // The marker text alone is not enough: the same value gave 0 above and counts as server code
    // only once the document has had some collapsed.
    engine.findings().serverCodeCount = 1;
    href = dis->getEntry(1);
    EXPECT_EQ(href->hasServerCode(), 1);
    EXPECT_TRUE(href->isAccepted());
    EXPECT_EQ(dis->getEntry(2)->hasServerCode(), 0);
    EXPECT_EQ(dis->getEntry(3)->hasServerCode(), 0);  // no value: no look at all
    // Set back by hand, so that a marker in a later value is not taken for server code.
    engine.findings().serverCodeCount = 0;
}

TEST_F(TagAccessors, TokenRecordAndDefinitions)
{
    TagClass &tag = *engine.tagCursor().tag;
    // The tag belongs to the engine's cursor, so anything left in it is cleared before the marks
    // are set.
    tag.resetToken();
    tag.marks = TagClass::markImplied;
    EXPECT_TRUE(tag.isImplied());
    EXPECT_FALSE(tag.isExplicit());
    // Slot 1 is another way to read the same marks, which is why the bit set by setFlag32 also
    // shows up through testSlotBits.
    EXPECT_EQ(tag.getSlotInt(1), TagClass::markImplied);
    tag.setFlag32();
    EXPECT_TRUE(tag.isFlag32());
    EXPECT_TRUE(tag.testSlotBits(1, 32));
    EXPECT_EQ(tag.getDefinition(-1), nullptr);
    EXPECT_EQ(tag.getDefinition(0), nullptr);
}

TEST_F(TagAccessors, OutlineNodes)
{
    // With no element open there is no current node, and the name is null rather than an empty
    // string.
    EXPECT_EQ(currentNodeName(engine), nullptr);
    openElement(L"div");
    openElement(L"span");
    EXPECT_STREQ(currentNodeName(engine)->getString(), L"span");
    EXPECT_EQ(currentTagNode(engine), currentNode(engine));
    // span was opened last and has nothing inside it, so the current node has no child.
    EXPECT_EQ(currentNodeLastChild(engine), nullptr);
    EXPECT_EQ(reportNodeOrCurrent(engine), currentNode(engine));
    // A problem node takes precedence over the current one: span is still open, but div is
    // reported.
    engine.htmlRun().problemNode = currentNode(engine)->getParent();
    EXPECT_STREQ(reportNodeOrCurrent(engine)->getTagName()->getString(), L"div");
    // Cleared because it would go on overriding the current node and points into this test's
    // outline.
    engine.htmlRun().problemNode = nullptr;
}

// ---- Script syntax ----

class ScriptSyntax : public TagAccessors {
protected:
    // A message reduced to plain values, so that a list stays usable after the store is reset for
    // the next script.
    struct Found {
        int32_t id;
        int64_t column;
        std::string text;
    };
    // Wraps the script in an onclick attribute and returns the messages in store order. The value
    // begins in column 13, after the eleven characters of a onclick=" in the tag. It must not
    // contain a double quote, which would end the attribute.
    std::vector<Found> check(const wchar_t *value)
    {
        // Emptied before the check and not after it, so the messages of the last script can still
        // be read from the store.
        store().reset();
        std::wstring tag = L"a onclick=\"";
        tag += value;
        tag += L"\"";
        TagDis *dis = parse(tag.c_str());
        EXPECT_NE(dis, nullptr);
        ScriptScanner scanner(engine, *dis->getEntry(1));
        checkScriptSyntax(engine, scanner);
        std::vector<Found> list;
        for (MessageClass *m : all())
            list.push_back({m->getMsgId(), m->getCharNum(), text(m)});
        return list;
    }
    // Runs the scanner alone, without the syntax check. A token with flags gets them appended
    // after "!", so "09!4" is the token 09 with flags 4.
    std::vector<std::string> tokens(const wchar_t *value)
    {
        std::wstring tag = L"a onclick=\"";
        tag += value;
        tag += L"\"";
        TagDis *dis = parse(tag.c_str());
        ScriptScanner scanner(engine, *dis->getEntry(1));
        std::vector<std::string> out;
        while (scanner.nextToken())
            out.push_back(narrow(scanner.token.getString()) +
                          (scanner.flags != 0 ? "!" + std::to_string(scanner.flags) : ""));
        return out;
    }
};

TEST_F(ScriptSyntax, TokensOfAScript)
{
    // An escaped quote does not end the string, and neither "/ *" nor "* " ends the comment. The
    // sign belongs to the number in "-.5", and ">>>=" comes out as two tokens while "!==" is one.
    EXPECT_EQ(tokens(L"a.b($x, 'c\\'d') >>>= !== 012 0x1F 1.5e-3 -.5 /* c/ * */"),
              (std::vector<std::string>{"a", ".", "b", "(", "$x", ",", "'c\\'d'", ")", ">>>", "=", "!==", "012", "0x1F",
                                        "1.5e-3", "-.5", "/* c/ * */"}));
    // Flag 4 marks a malformed number, which stays one token to its end, and 2 an unclosed string.
    // The string before it does close: its backslash is itself escaped, so the quote after it
    // counts.
    EXPECT_EQ(tokens(L"09 0x 1.2.3 1e2e3 1E5 -. 'a\\\\' 'b"),
              (std::vector<std::string>{"09!4", "0x!4", "1.2.3!4", "1e2e3!4", "1E5!4", "-.!4", "'a\\\\'", "'b!2"}));
    EXPECT_EQ(tokens(L"x /* open"), (std::vector<std::string>{"x", "/* open!1"}));
}

TEST_F(ScriptSyntax, BracketsQuotesCommentsAndNumbers)
{
    EXPECT_TRUE(check(L"f(a[1], {b: 2})").empty());

    // Two left parentheses against one right give a single message, placed at the whole value
    // because no one token is to blame.
    std::vector<Found> found = check(L"f((a)");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].id, 2017111605);
    EXPECT_EQ(found[0].text,
              "At least one left parenthesis without a matching right parenthesis was found in this value.");
    EXPECT_EQ(found[0].column, 13);  // the whole value

    // The counts balance, one of each, but the order does not. The right one has nothing to close
    // and is reported at its token; the left one is still open at the end.
    found = check(L"a) + (b");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].id, 2017111600);
    EXPECT_EQ(found[0].text, "Found a mismatched right parenthesis.");
    EXPECT_EQ(found[0].column, 14);  // at the token
    EXPECT_EQ(found[1].id, 2017111605);

    const struct {
        const wchar_t *value;
        int32_t id;
        const char *text;
    } single[] = {
        {L"]", 2017111601, "Found a mismatched right square bracket."},
        {L"}", 2017111602, "Found a mismatched right curly brace."},
        {L"'abc", 2017111603,
         "Could not find the end of a quoted string. Is there a missing or extra quote character?"},
        {L"/* x", 2017111604, "Could not find the end of a /* ... */ comment. Check comment syntax."},
        {L"[[1]", 2017111606,
         "At least one left square bracket without a matching right square bracket was found in "
         "this value."},
        {L"{", 2017111607,
         "At least one left curly brace without a matching right curly brace was found in this value."},
        {L"x = 09", 2017111608, "Bad number '09'. Check number format and syntax."},
    };
    for (const auto &c : single) {
        found = check(c.value);
        ASSERT_EQ(found.size(), 1u) << narrow(c.value);
        EXPECT_EQ(found[0].id, c.id) << narrow(c.value);
        EXPECT_EQ(found[0].text, c.text) << narrow(c.value);
    }
    // Still the message of the last row, the bad number, as check empties the store only when it
    // starts.
    const MessageClass *message = store().at(0);
    EXPECT_STREQ(message->getCategoryText(), L"Script Syntax");
    EXPECT_EQ(message->getType(), MessageClass::typeError);
}

// Covers three HTML length forms and the MathML one. A relative length is an optional number with
// one star at its end, so "*" passes while "*3" and "3**" do not.
TEST_F(ScriptSyntax, LengthsAndMathmlLengths)
{
    for (const wchar_t *yes : {L"3*", L"*", L"12*"}) {
        EXPECT_TRUE(isRelativeLength(yes)) << narrow(yes);
    }
    for (const wchar_t *no : {L"3", L"*3", L"3**", L""}) {
        EXPECT_FALSE(isRelativeLength(no)) << narrow(no);
    }
    EXPECT_TRUE(isLengthValue(L"50%"));
    EXPECT_TRUE(isLengthValue(L"+50"));
    EXPECT_FALSE(isLengthValue(L"abc"));
    // A sign is fine for isLengthValue in "+50", but a negative multi-length is refused.
    EXPECT_FALSE(isMultiLengthValue(L"-5"));
    EXPECT_TRUE(isMultiLengthValue(L"2*"));
    EXPECT_TRUE(isMultiLengthValue(L"20"));

    // The rows fix these rules: spaces may surround a length but not split number and unit, units
    // and named spaces must be lower case, and a sign or point without digits is no length.
    struct Case {
        const wchar_t *text;
        bool length;
        // The flags expected afterwards; 0x1 appears only for "5", the accepted number without a
        // unit or percent sign.
        uint32_t flags;
    } cases[] = {
        {L"2em", true, 0},    {L".5ex", true, 0},  {L"-1.25pc", true, 0}, {L"thinmathspace", true, 0},
        {L" 10px ", true, 0}, {L"50%", true, 0},   {L"5", true, 0x1},     {L"5 em", false, 0},
        {L"em", false, 0},    {L"5emx", false, 0}, {L"2EM", false, 0},    {L"Thinmathspace", false, 0},
        {L"-", false, 0},     {L".", false, 0},
    };
    for (const Case &c : cases) {
        // Starts at a value that no row expects, so the test fails if the function leaves the
        // flags untouched, even for text it rejects.
        uint32_t flags = 9;
        EXPECT_EQ(isMathmlLength(c.text, &flags), c.length) << narrow(c.text);
        EXPECT_EQ(flags, c.flags) << narrow(c.text);
    }
}

}  // namespace
