// printMessage, the informational messages and the named counters.
#include "EngineMessagesFixture.h"

#include "engine/EngineEvents.h"
#include "engine/EngineMessageRecords.h"
#include "engine/EngineMessages.h"
#include "engine/TagDisAtt.h"
#include "rules/lang/SymbolValueStore.h"

namespace {

// Fixture for the message tests. Each call of integerMessage prints into an emptied store, and the
// test reads the stored message back by its number.
class AttributeMessages : public EngineMessages {
protected:
    // A print of number 2011090903 for an attribute of that name (none for null).
    MessageClass *integerMessage(const wchar_t *value, const wchar_t *attributeName)
    {
        // Emptying the store first lets the count below speak for this one print. A pointer from
        // an earlier call should be read before the next call, because that call resets the store
        // again.
        store().reset();
        // Declared outside the condition because the arguments carry its address into
        // printMessage. With a null name it stays unnamed and is not passed at all.
        TagDisAtt attribute(&engine, 1);
        if (attributeName != nullptr)
            attribute.setNameText(attributeName);
        ValEngine::printErrorArgsClass a(2011090903);
        a.text1 = value;
        // Without an attribute the message still needs a name to quote, so "size" stands in for
        // it. That is how the test below gets "size" in its text although it passes null.
        a.text2 = attributeName != nullptr ? attributeName : L"size";
        a.attribute = attributeName != nullptr ? &attribute : nullptr;
        printMessage(engine, a);
        EXPECT_EQ(a.message, nullptr);
        std::vector<MessageClass *> found = withCode(2011090903);
        // Anything but exactly one message, whether none or a duplicate, comes back as null, so
        // the ASSERT_NE in the caller catches both cases.
        return found.size() == 1 ? found[0] : nullptr;
    }
};

TEST_F(AttributeMessages, IntegerValuesExplainWhatIsWrong)
{
    // The value is given with blanks around it but quoted without them: "  1.5 " appears as "1.5"
    // in the text.
    MessageClass *m = integerMessage(L"  1.5 ", L"width");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(text(m), "The value \"1.5\" for the \"width\" attribute must be an integer with no decimal point.");
    EXPECT_EQ(m->getType(), MessageClass::typeError);

    m = integerMessage(L"100px", L"Width");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(text(m), "The value \"100px\" for the \"Width\" attribute contains one or more non-digit characters "
                       "after the digit characters. Note: \"px\" is a CSS unit and should be used for CSS values but "
                       "not for HTML attribute values. Try removing the \"px\".");

    // A percentage gets its own note, and the attribute name picks which one: "50%" gives id
    // 2016041400 on border here and 2018120700 on height below.
    m = integerMessage(L"50%", L"border");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(text(m), "The value \"50%\" for the \"border\" attribute contains one or more non-digit characters "
                       "after the digit characters. Note: Percentages like \"50%\" are not valid here.");
    EXPECT_EQ(m->getMsgId(), 2016041400);

    m = integerMessage(L"50%", L"height");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getMsgId(), 2018120700);
    EXPECT_NE(text(m).find("Note: Percentage values like \"50%\" are not allowed for this attribute"),
              std::string::npos);

    // "px" counts only on height and width.
    m = integerMessage(L"3px", nullptr);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(text(m), "The value \"3px\" for the \"size\" attribute contains one or more non-digit characters after "
                       "the digit characters. These non-digit characters should be removed, even though some user "
                       "agents may ignore them.");
    EXPECT_EQ(m->getMsgId(), -1);
}

TEST_F(AttributeMessages, RowsChooseTypeCategoryAndId)
{
    // One row per message number: the two texts handed to the print, then what the stored message
    // must carry. An id of -1 is expected where the row has no id of its own.
    struct Case {
        int32_t number;
        const wchar_t *text1;
        const wchar_t *text2;
        int32_t type;
        const char *category;
        int32_t msgId;
        bool css;
    };
    // Number 108 appears twice because its id depends on the first text: "Object" gives 2022062301
    // while "span" gives -1. Keep 4711 as the last row, since a check after the loop reads the
    // message it leaves in the store.
    const Case cases[] = {
        {108, L"Object", L"", MessageClass::typeWarning, "Possibly Missing Attributes", 2022062301, false},
        {108, L"span", L"", MessageClass::typeWarning, "Possibly Missing Attributes", -1, false},
        {110, L"Some style advice.", L"", MessageClass::typeMessage, "Good Style", 2013073001, false},
        {124, L"border-top-color", L"top", MessageClass::typeMessage, "Multiple Definitions", 2012020300, true},
        {520, L"line-height", L"", MessageClass::typeWarning, "Multiple Definitions", 2012020209, true},
        {2012082201, L"viewbox", L"viewBox", MessageClass::typeError, "", 2014010800, false},
        {2013050900, L"", L"", MessageClass::typeError, "", -1, false},
        {4711, L"", L"", MessageClass::typeError, "", -1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        store().reset();
        printMessageArgs(engine, c.number, nullptr, c.text1, c.text2);
        std::vector<MessageClass *> found = withCode(c.number);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0]->getType(), c.type);
        EXPECT_EQ(narrow(found[0]->getCategoryText()), c.category);
        EXPECT_EQ(found[0]->getMsgId(), c.msgId);
        EXPECT_EQ(found[0]->isCss(), c.css);
        // Bit 0x2 of the flags has to agree with isCss(), and bit 0x1 has to stay clear for all
        // these rows.
        EXPECT_EQ((found[0]->getFlags() & 0x2) != 0, c.css);
        EXPECT_EQ(found[0]->getFlags() & 0x1, 0u);
    }
    // The store still holds the print of the last row, so no new print is needed. A number without
    // a row of its own gives an error whose text names that number.
    EXPECT_EQ(text(withCode(4711)[0]), "ValEngine::printMessage(): Internal error for message number 4711.");
    store().reset();
    printMessageArgs(engine, 2013111801, nullptr, L"viewbox", L"viewBox");
    EXPECT_EQ(
        text(withCode(2013111801)[0]),
        "The attribute name \"viewbox\" does not match (with case-sensitivity) \"viewBox\". Should this be "
        "changed to \"viewBox\"? Foreign content (like SVG and MathML) should be treated as case-sensitive here.");
}

TEST_F(AttributeMessages, SpanningQuotesAreShownTenTimesAfterOneTip)
{
    // With this flag on, tip 201 is expected once, although the message is printed for twelve
    // lines.
    option(kFlagProgramByNumber, 511, true);
    for (int line = 1; line <= 12; line++) {
        const LocStore at(line, 1);
        printMessageArgs(engine, 2011061600, &at);
    }
    std::vector<MessageClass *> warnings = withCode(2011061600);
    ASSERT_EQ(warnings.size(), 10u);
    for (MessageClass *m : warnings) {
        EXPECT_EQ(m->getType(), MessageClass::typeWarning);
        EXPECT_EQ(text(m), "A quoted string spans more than one line (this is not recommended). Check nearby attribute "
                           "values for proper quotes. This message is displayed up to 10 times.");
    }
    EXPECT_EQ(withCode(201).size(), 1u);
    // The named counter goes on past the display limit: twelve prints leave 12 in it while ten
    // messages are stored.
    EXPECT_EQ(ruleVariables(engine).getVariableInt(L"EOLBEFOREENDQUOTEmsgcount"), 12);
}

TEST_F(AttributeMessages, SpanningQuotesInsideSvgAreFineAndDoNotCount)
{
    // The open elements are what makes the difference: inside svg the message is dropped before it
    // is counted, so the counter variable must not even be defined.
    openElement(L"svg");
    openElement(L"text");
    printMessageArgs(engine, 2011061600, nullptr);
    EXPECT_EQ(store().count(), 0u);
    EXPECT_FALSE(ruleVariables(engine).isVariableDefined(L"EOLBEFOREENDQUOTEmsgcount"));
}

TEST_F(AttributeMessages, SpanningQuotesAreErrorsInPolyglotDocuments)
{
    engine.docType().polyglotMode = 1;
    printMessageArgs(engine, 2011061600, nullptr);
    std::vector<MessageClass *> found = withCode(2011061600);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->getType(), MessageClass::typeError);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // text begins with this sentence, whatever follows it.
    EXPECT_EQ(text(found[0]).rfind("A quoted string spans more than one line (this is not allowed in polyglot "
                                   "documents).",
                                   0),
              0u);
    EXPECT_TRUE(withCode(201).empty());
}

// Steps share one store without a reset, so each check looks at its own message number. Tips
// depend on a numbered program flag, whereas 226 and 232 bring the caller's text.
TEST_F(AttributeMessages, InformationalMessagesAppearOncePerDocumentWhileTheirFlagIsOn)
{
    // With 506 on, the second identical call must add nothing, which leaves one comment without a
    // location.
    option(kFlagProgramByNumber, 506, true);
    addInfoMessage(engine, 207);
    addInfoMessage(engine, 207);
    std::vector<MessageClass *> found = withCode(207);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->getType(), MessageClass::typeComment);
    EXPECT_EQ(found[0]->getMsgId(), 207);
    EXPECT_FALSE(found[0]->hasLocation());

    // Tips carry their category.
    option(kFlagProgramByNumber, 521, true);
    addInfoMessage(engine, 215);
    EXPECT_EQ(narrow(withCode(215)[0]->getCategoryText()), "Program Tips");

    // A switched-off tip leaves nothing.
    option(kFlagProgramByNumber, 505, false);
    addInfoMessage(engine, 208);
    EXPECT_TRUE(withCode(208).empty());

    // Caller texts come as often as they are given.
    addInfoMessage(engine, 226, L"First note.", 2012070401);
    addInfoMessage(engine, 226, L"Second note.", 0);
    found = withCode(226);
    ASSERT_EQ(found.size(), 2u);
    // The id given with the first note can be used to find it. The second note passes 0 and is
    // still stored.
    EXPECT_EQ(withId(2012070401).size(), 1u);

    addInfoMessage(engine, 232, L"A style note.");
    found = withCode(232);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0]->isCss());
    EXPECT_EQ(narrow(found[0]->getCategoryText()), "General");
    EXPECT_EQ(found[0]->getMsgId(), -1);

    // Unknown numbers add nothing.
    const uint64_t before = store().count();
    // Comparing the count with the one taken just before keeps this check independent of what the
    // earlier steps left in the store.
    addInfoMessage(engine, 209);
    EXPECT_EQ(store().count(), before);
}

TEST_F(AttributeMessages, CountersStartAtOnePerName)
{
    // Both functions count in the same place when the name is the same, so the second call returns
    // 2 although it goes through addInfoStr. The other name begins again at 1.
    EXPECT_EQ(addInfoText(engine, L"sample_msgcount"), 1);
    EXPECT_EQ(addInfoStr(engine, StrStore(L"sample_msgcount")), 2);
    EXPECT_EQ(addInfoText(engine, L"other_msgcount"), 1);
}

}  // namespace
