// The current tag and attribute queries of rule programs: names and values by index and by
// name, the shaping flags, the value being checked, gates and the errors of the table.
#include "RuleQueriesFixture.h"
#include "engine/EngineMessages.h"

namespace {

// Gives each test a current tag whose items cover the cases that differ: a reference, inner and
// outer white space, no value at all, several words and white space alone. The name has index 0,
// so href is 1, title 2, download 3, rel 4 and alt 5.
class TagQueries : public RuleQueries {
protected:
    void SetUp() override
    {
        RuleQueries::SetUp();
        // A null value stands for an attribute written without '=', which is not the same as an
        // empty value: hasEqual(3) gives 0 for download.
        tag({{L"a", nullptr},
             {L"href", L"x&amp;y"},
             {L"title", L" a \t b "},
             {L"download", nullptr},
             {L"rel", L" Noopener  NOFOLLOW "},
             {L"alt", L"  "}});
    }
};

}  // namespace

TEST_F(TagQueries, ValuesByIndexAndNameFollowTheFlags)
{
    // Flag 1 resolves references and wins over flag 2, so 3 gives "x&y" as 1 does. Flag 4 trims
    // the ends, 32 also reduces inner white space to one space and 64 removes it. Flag 8 turns a
    // missing attribute into an empty answer instead of an error. hasAtt stops at the first name
    // found, so $nosuch is not evaluated after 'title' has matched.
    struct Case {
        const wchar_t *expression;
        const char *answer;
    } cases[] = {
        {L"getTagName()", "a"},
        {L"getAttName(0)", "a"},
        {L"getAttName(2)", "title"},
        {L"getAttName(-1)", ""},
        {L"getAttValueEx(1, 2)", "x&amp;y"},
        {L"getAttValueEx(1, 3)", "x&y"},
        {L"getAttValueEx(1, 1)", "x&y"},
        {L"getAttValue('HREF')", "x&y"},
        {L"getAttValueEx('title', 4)", "a \t b"},
        {L"getAttValueEx('title', 32)", "a b"},
        {L"getAttValueEx('title', 64)", "ab"},
        {L"getAttValueEx('lang', 8)", ""},
        {L"getAttValueEx(9, 8)", ""},
        {L"getAttIndex('REL')", "4"},
        {L"getAttIndex('lang')", "0"},
        {L"getNumAttributes()", "5"},
        {L"numAttributes", "5"},
        {L"hasAtt('id', 'title', $nosuch)", "2"},
        {L"hasAtt('lang')", "0"},
        {L"hasAtt($undefinedButSkipped, 'x') + 0", "(error)"},
        {L"hasEqual(1)", "1"},
        {L"hasEqual(3)", "0"},
        {L"isAttValueEmpty(5)", "1"},
        {L"isAttValueEmpty(3)", "0"},
        {L"isAttValueEmpty(2)", "0"},
        {L"hasAttWithStringValue('rel', 'nofollow', 1)", "1"},
        {L"hasAttWithStringValue('rel', 'nofollow')", "0"},
        {L"hasAttWithStringValue('rel', 'noopener  nofollow')", "1"},
        {L"hasAttWithStringValue('download', '')", "0"},
    };
    for (const Case &c : cases) {
        std::wstring source = L"$r = ";
        source += c.expression;
        source += L";";
        const int32_t code = run(source.c_str(), InterpreterW::programStartTag);
        // Which error stops the program does not matter here; a nonzero code is enough, and there
        // is no answer to compare.
        if (std::string(c.answer) == "(error)") {
            EXPECT_NE(code, 0) << narrow(c.expression);
            continue;
        }
        EXPECT_EQ(code, 0) << narrow(c.expression) << ": " << statusText();
        // Numbers are compared in their text form, so one table serves both kinds of answer.
        EXPECT_EQ(var(L"r"), c.answer) << narrow(c.expression);
    }
}

TEST_F(TagQueries, OutOfRangeAndAbsentAttributesStopTheProgramWithTheirTexts)
{
    // Index 6 is the first past alt at 5. The value 1099511627776 is 2 to the power 40, whose low
    // 32 bits are zero: cut to 32 bits it would pass as index 0, so the range has to be checked on
    // the full number.
    struct Case {
        const wchar_t *program;
        int32_t code;
        const char *text;
    } cases[] = {
        {L"$r = getAttName(6);", 98081603, "attribute number out of range for getAttName()"},
        {L"$r = getAttValue('lang');", 2025122303, "attribute index (0 for \"lang\") out of range for getAttValueEx()"},
        {L"$r = getAttValueEx(6, 0);", 2025122302, "attribute index out of range for getAttValueEx()"},
        {L"$r = hasEqual(6);", 98081708, "attribute number out of range for hasEqual()"},
        {L"$r = isAttValueEmpty(6);", 2011090200, "attribute number out of range for isAttValueEmpty()"},
        {L"$r = getAttLocation(6);", 2011070711, "attribute number 6 out of range for getAttLocation()"},
        {L"$r = getAttValueEx(1099511627776, 0);", 2025122302, "attribute index out of range"},
        {L"$r = getTagName();", 2013070200, "program type: getTagName()"},
    };
    for (const Case &c : cases) {
        // Only getTagName() is tried in a comment program, where the program type itself is the
        // error; the others need a start tag to reach their range checks.
        const uint32_t type = c.code == 2013070200 ? InterpreterW::programComment : InterpreterW::programStartTag;
        EXPECT_EQ(run(c.program, type), c.code) << narrow(c.program);
        EXPECT_NE(statusText().find(c.text), std::string::npos) << statusText();
    }
    // Flag 0x10 looks up the enclosing elements in any program type.
    open(L"html", {{L"lang", L"en"}});
    // The attribute sits on html, one level above the innermost open element, so the look-up has
    // to climb to find "en".
    open(L"body");
    EXPECT_EQ(run(L"$r = getAttValueEx('lang', 16);", InterpreterW::programComment), 0) << statusText();
    EXPECT_EQ(var(L"r"), "en");
}

TEST_F(TagQueries, AttributeValueProgramsReadTheValueBeingChecked)
{
    // Makes href the value being checked. Both -1 and a name the tag lacks then stand for that
    // value, and give it as written, while CurrentAttValue gives it resolved.
    engine.tagCursor().entryIndex = 1;
    EXPECT_EQ(run(L"$a = getAttValue(-1); $b = getAttValueEx('absent', 0); $c = CurrentAttValue;",
                  InterpreterW::programAttributeValue),
              0)
        << statusText();
    EXPECT_EQ(var(L"a"), "x&amp;y");
    EXPECT_EQ(var(L"b"), "x&amp;y");
    EXPECT_EQ(var(L"c"), "x&y");
    // Put back to -1, which means that no attribute value is being checked.
    engine.tagCursor().entryIndex = -1;
}

TEST_F(TagQueries, DefaultMessagePlacesFollowTheProgramType)
{
    // No place is expected in either case: before validation there is no tag to point at, and a
    // comment gets none even in a start tag program.
    LocStore place;
    InterpreterW &interpreter = *engine.getInterpreter();
    interpreter.setEventMode(InterpreterW::programStartOfValidation);
    getDefaultMessageLocation(interpreter, place, InterpreterW::msgError);
    EXPECT_FALSE(place.isValid());
    interpreter.setEventMode(InterpreterW::programStartTag);
    getDefaultMessageLocation(interpreter, place, InterpreterW::msgComment);
    EXPECT_FALSE(place.isValid());
}

TEST_F(TagQueries, PlacesOfValuesAndDefaultPlacesOfMessages)
{
    // The fixture's tag stands on line 1; its values begin at column ten times their place (rel at 50).
    EXPECT_EQ(run(L"$v = getAttValueLocation('rel'); $w = getAttValueLocation(4);", InterpreterW::programStartTag), 0)
        << statusText();
    // Look-up by name and by index must lead to the same place. With the tag name counted, rel is
    // the fifth item, hence column 50.
    for (const wchar_t *name : {L"v", L"w"}) {
        LocStore *place = engine.getInterpreter()->getVariables().find(name)->value.getLocationPtr();
        // Stops here if the variable holds no location, since the pointer is read next.
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(place->getLine(), 1);
        EXPECT_EQ(place->getColumn(), 50);
    }
    // A message of an attribute-value program without a place stands at the value checked.
    engine.tagCursor().entryIndex = 4;
    EXPECT_EQ(run(L"MessageEx(5, 77, MSG_WARNING, 0, 'about the value');", InterpreterW::programAttributeValue), 0)
        << statusText();
    ASSERT_EQ(withId(77).size(), 1u);
    EXPECT_EQ(withId(77)[0]->getLineNum(), 1);
    EXPECT_EQ(withId(77)[0]->getCharNum(), 50);
    // A comment names no place.
    EXPECT_EQ(run(L"MessageEx(5, 78, MSG_COMMENT, 0, 'a note');", InterpreterW::programAttributeValue), 0);
    ASSERT_EQ(withId(78).size(), 1u);
    // A line of zero or less is how a message shows that it has no place.
    EXPECT_LE(withId(78)[0]->getLineNum(), 0);
    engine.tagCursor().entryIndex = -1;
}
