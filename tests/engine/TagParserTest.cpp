// The tag parser on a token text: the entries it dissects and the syntax messages it gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/MessageNumbers.h"
#include "engine/TagClass.h"
#include "engine/html/HtmlRun.h"
#include "engine/html/TokenText.h"
#include "tests/engine/EngineMessagesFixture.h"

namespace {

// Parses one token text at a time with three syntax options at known values. The tests read the
// dissected entries from the returned record and the messages from the store.
class TagParserTest : public EngineMessages {
protected:
    void SetUp() override
    {
        // The base set-up comes first so that the options below are laid over what it prepares; a
        // test may still change one afterwards, as the slash test does.
        EngineMessages::SetUp();
        option(ValidatorFlag::selfClosingSyntax, true);    // self-closing syntax
        option(ValidatorFlag::spacesAroundEquals, false);  // warning 61
        option(ValidatorFlag::spaceBeforeSlash, false);    // warning 109
    }

    // Parses the token text, placed from line 1, column 2 (after its '<').
    TagDis *parse(const wchar_t *text, int mode, int32_t marks = 0)
    {
        // The options are read again on each parse, so one that a test sets just before the call
        // takes effect.
        readHtmlRunOptions(engine);
        TagClass &tag = *engine.tagCursor().tag;
        // This clears the text, kind and marks of the last token, so the marks have to be set
        // after it or they would be lost.
        tag.resetToken();
        // The character at index i stands at column i + 2, which gives the columns expected below:
        // in "a href=" the 'h' is at index 2 and so at column 4.
        setLocatedText(tag.text, text, LocStore(1, 2));
        tag.marks = marks;
        // Taken only once the text is set, because the position points into that text's buffer.
        tag.textPos = tag.text.getString();
        // The place of the '<' itself. Messages about the token as a whole fall here, at column 1,
        // such as 56 for a value that is never closed.
        engine.places().token = LocStore(1, 1);
        return parseTag(engine, 0, mode);
    }

    // "name" or "name=value" with the quotation kind, entry by entry.
    static std::vector<std::string> entries(const TagDis &dis)
    {
        std::vector<std::string> out;
        // Entry 0 is the tag name, so a tag with two attributes gives three strings.
        for (uint64_t i = 0; i < dis.count; i++) {
            const TagDisAtt *e = dis.getEntry(i);
            std::string item = narrow(e->name().getString());
            // An empty value still gets its "=" part: b="" becomes "b=2:" while a bare b stays
            // "b". Kind 0 is unquoted, 1 is single and 2 is double quotation marks.
            if (e->hasValue)
                item.append("=")
                    .append(std::to_string(e->quoteKind))
                    .append(":")
                    .append(narrow(e->valueEx().getString()));
            out.push_back(item);
        }
        return out;
    }
};

TEST_F(TagParserTest, DissectsNameAttributesValuesAndSelfClosingSyntax)
{
    // The entries are compared as a whole list, so a lost, added or reordered attribute fails the
    // case as surely as a wrong value.
    struct Case {
        const wchar_t *text;
        std::vector<std::string> entries;
        bool selfClosing;
    };
    const Case cases[] = {
        {L"a href=\"x\" title='y z' checked", {"a", "href=2:x", "title=1:y z", "checked"}, false},
        {L"a b = \"c\" d=e", {"a", "b=2:c", "d=0:e"}, false},
        {L"a x=\"1\"y=\"2\"", {"a", "x=2:1", "y=2:2"}, false},
        {L"a b=\"\"", {"a", "b=2:"}, false},
        // A '/' that ends an unquoted value belongs to it.
        {L"a href=x/", {"a", "href=0:x/"}, false},
        {L"br/", {"br"}, true},
        {L"input disabled /", {"input", "disabled"}, true},
        {L"img alt=\"x\"/", {"img", "alt=2:x"}, true},
        {L"/p", {"/p"}, false},
        {L"  \t ", {}, false},
        // Each HTML space ends an unquoted name or value; other characters below 64 do not.
        {L"a\tb\nc\fd\re f", {"a", "b", "c", "d", "e", "f"}, false},
        {L"a b=c\td=e\rf=g\fh=i\nj", {"a", "b=0:c", "d=0:e", "f=0:g", "h=0:i", "j"}, false},
        {L"a b?c@d:e;f=1<2", {"a", "b?c@d:e;f=0:1<2"}, false},
    };
    for (const Case &c : cases) {
        TagDis *dis = parse(c.text, 0x2);
        // A text of white space alone still gives a record, one with no entries, not a null
        // pointer.
        ASSERT_NE(dis, nullptr);
        EXPECT_EQ(entries(*dis), c.entries) << narrow(c.text);
        EXPECT_EQ(dis->isSelfClosingSyntax(), c.selfClosing) << narrow(c.text);
    }
    EXPECT_TRUE(all().empty());  // silent mode
}

TEST_F(TagParserTest, ValuesKeepTheirPlaces)
{
    // Index 3 is the 't' of title, index 10 the 'o' after the opening mark and index 21 the 'x',
    // giving columns 5, 12 and 23. A value's place is thus its first character, not its quotation
    // mark.
    TagDis *dis = parse(L"a  title=\"one two\" b=x", 0x2);
    ASSERT_EQ(dis->count, 3u);
    LocStore title = dis->getEntry(1)->name().stringLocation();
    LocStore value = dis->getEntry(1)->valueEx().stringLocation();
    LocStore b = dis->getEntry(2)->valueEx().stringLocation();
    EXPECT_EQ(title.getColumn(), 5);
    EXPECT_EQ(value.getColumn(), 12);
    EXPECT_EQ(b.getColumn(), 23);
}

// Mode 0x1 reports what mode 0x2 passes over in silence. In "a b==c" the second '=' at index 4 is
// the item concerned, hence column 6; in the unseparated pair it is the 'y' at index 7, hence
// column 9.
TEST_F(TagParserTest, SyntaxMessagesAtTheItemConcerned)
{
    struct Case {
        const wchar_t *text;
        int32_t code;
        int64_t column;  // 0: not checked
        int32_t type;
    };
    // clang-format off
    const Case cases[] = {
        {L"a href=", 60, 4, MessageClass::typeError},
        {L"a = b", 2013030601, 4, MessageClass::typeError},
        {L"=", 77, 2, MessageClass::typeError},
        {L"a b==c", 77, 6, MessageClass::typeError},
        {L"\"p\"", 55, 3, MessageClass::typeError},
        {L"a x=\"1\"y=\"2\"", 57, 9, MessageClass::typeError},
        {L"a b=\"c", 56, 1, MessageClass::typeError},
        {L"a b=c\"d", 63, 7, MessageClass::typeError},
        {L"a b = c", 61, 6, MessageClass::typeWarning},
        {L"a b=c / ", 2013050900, 8, MessageClass::typeError},
        {L" / ", 88, 1, MessageClass::typeError},
    };
    // clang-format on
    for (const Case &c : cases) {
        // Emptied for each case, since the check below wants exactly one message with the code.
        store().reset();
        parse(c.text, 0x1);
        std::vector<MessageClass *> found = withCode(c.code);
        ASSERT_EQ(found.size(), 1u) << narrow(c.text);
        EXPECT_EQ(found[0]->getType(), c.type) << narrow(c.text);
        EXPECT_EQ(found[0]->getCharNum(), c.column) << narrow(c.text);
    }
    store().reset();
    parse(L"a href=", 0x1);
    EXPECT_EQ(text(withCode(60)[0]), "Cannot get the value of the \"href\" attribute. Is it missing?");
    // The entry without a value is kept, but marked so that its value is not checked as if it had
    // been written.
    EXPECT_EQ(engine.tagCursor().tag->tagDis.getEntry(1)->skipValueCheck, 1);
}

TEST_F(TagParserTest, SpaceBeforeTheSlashIsAdvisedWhenAskedFor)
{
    // With the option on, the '/' of "br/" at index 2 is reported at column 4; a space before it
    // is enough to keep the message away.
    option(ValidatorFlag::spaceBeforeSlash, true);
    parse(L"br/", 0x1);
    ASSERT_EQ(withCode(109).size(), 1u);
    EXPECT_EQ(withCode(109)[0]->getCharNum(), 4);
    store().reset();
    parse(L"br /", 0x1);
    EXPECT_TRUE(withCode(109).empty());
}

TEST_F(TagParserTest, QuotedAttributeNameIsReportedUnlessTheEventClearsIt)
{
    parse(L"a \"title\"=x", 0x1);
    std::vector<MessageClass *> errors;
    // A search that may only match at position 0 works as a prefix test, and drops the error that
    // comes from having no element definitions.
    for (MessageClass *m : all())
        if (m->isError() && text(m).rfind("The <a> element is not valid", 0) != 0)  // no definitions here
            errors.push_back(m);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(text(errors[0]), "The expected attribute \"title\" is in quotation marks. Attribute names cannot be "
                               "enclosed in quotation marks. Could this be a misplaced attribute value?");
    // The place is the 't' at index 3, after the quotation mark, not the mark itself.
    EXPECT_EQ(errors[0]->getCharNum(), 5);
}

TEST_F(TagParserTest, ScannerRecoveryMarksChangeHowQuotedValuesEnd)
{
    // The scanner skipped an extra mark: it and the white space around it are passed over.
    TagDis *dis = parse(L"a b=\"x\" \"c=d", 0x2, TagClass::markQuoteSkipped);
    EXPECT_EQ(entries(*dis), (std::vector<std::string>{"a", "b=2:x", "c=0:d"}));
    // The scanner assumed a missing mark: the end of the text ends the value quietly.
    dis = parse(L"a b=\"x", 0x1, TagClass::markQuoteClosed);
    // The same kind of text without the mark gives message 56, so this parse has to run in
    // reporting mode for its absence to count.
    EXPECT_EQ(entries(*dis), (std::vector<std::string>{"a", "b=2:x"}));
    EXPECT_TRUE(withCode(56).empty());
}

TEST_F(TagParserTest, AThousandAttributesFitAndMoreAreLeftOutWithAMessage)
{
    std::wstring text = L"a";
    // The attributes run from x0=0 to x999=999, so entry 1000 holds x999 and the count with the
    // tag name is 1001.
    for (int i = 0; i < 1000; i++)
        text += L" x" + std::to_wstring(i) + L"=" + std::to_wstring(i);
    TagDis *dis = parse(text.c_str(), 0x2);
    ASSERT_NE(dis, nullptr);
    EXPECT_EQ(dis->count, 1001u);
    EXPECT_EQ(narrow(dis->getEntry(1000)->valueEx().getString()), "999");
    EXPECT_TRUE(withCode(EngineError::tooManyAttributes).empty());
    // Two attributes too many, so that one message for both can be told from one message for each.
    text += L" y z=1";
    // The silent parse goes first and must add no message; the single one counted after the loop
    // then belongs to the reporting parse.
    for (int mode : {0x2, 0x1}) {
        dis = parse(text.c_str(), mode);
        ASSERT_NE(dis, nullptr);
        EXPECT_FALSE(engine.isAborted());
        EXPECT_EQ(dis->count, 1001u);
        EXPECT_EQ(narrow(dis->getEntry(1000)->name().getString()), "x999");
    }
    // Reported once, at the first attribute left out, when the parse reports.
    ASSERT_EQ(withCode(EngineError::tooManyAttributes).size(), 1u);
}

TEST_F(TagParserTest, PolyglotNoteNamesTheNumericForms)
{
    StrStore value;
    // The named reference is turned into its code point, 160, which is written in both forms: A0
    // in hexadecimal and 160 in decimal.
    polyglotReferenceNote(engine, value, L"&nbsp;");
    EXPECT_EQ(narrow(value.getString()),
              "Polyglot documents only allow the following named entity references: \"&amp;\", \"&lt;\", \"&gt;\", "
              "\"&apos;\", and \"&quot;\". Use \"&#xA0;\" (recommended) or \"&#160;\" instead.");
    // The store is filled beforehand to show that a reference already in numeric form leaves the
    // text untouched.
    StrStore numeric(L"kept");
    polyglotReferenceNote(engine, numeric, L"&#160;");
    EXPECT_EQ(narrow(numeric.getString()), "kept");
}

}  // namespace
