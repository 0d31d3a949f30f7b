// The value note of an HTML5 input type comes from program 97, or from the input-type check
// when an attribute program asks it without its quiet option (it then runs program 65 with the
// note); program 65 called from a rule program and program 96 (month, week, datetime types) give none.
#include <vector>

#include "RuleQueriesFixture.h"

namespace {

constexpr uint32_t kHtml5 = 0x40100;

class InputTypeValueNotes : public RuleQueries {};

}  // namespace

TEST_F(InputTypeValueNotes, OnlyTheCallersThatAskForItGiveTheNote)
{
    struct Case {
        const wchar_t *source;
        const wchar_t *type;
        uint32_t programType;
        std::vector<int32_t> ids;
    } cases[] = {
        {L"runProgram(97);", L"email", InterpreterW::programAttribute, {2009101201}},
        {L"runProgram(65);", L"email", InterpreterW::programAttribute, {}},
        {L"$answer = checkStringEx(2, 27, 'email');", L"email", InterpreterW::programAttribute, {2009101201}},
        {L"$answer = checkStringEx(2, 27, 'email');", L"email", InterpreterW::programAttributeValue, {2009101201}},
        {L"$answer = checkStringEx(3, 27, 'email');", L"email", InterpreterW::programAttribute, {}},
        {L"$answer = checkStringEx(2, 27, 'month');", L"month", InterpreterW::programAttribute, {}},
        {L"$answer = checkStringEx(2, 27, 'text');", L"text", InterpreterW::programAttribute, {}},
        {L"$answer = checkStringEx(2, 27, 'email');", L"email", InterpreterW::programStartTag, {}},
    };
    for (const Case &c : cases) {
        store().reset();
        engine.getInterpreter()->getVariables().clear();
        tag({{L"input", nullptr}, {L"type", c.type}});
        engine.tagCursor().entryIndex = 1;
        engine.docType().flags = kHtml5;
        EXPECT_EQ(run(c.source, c.programType), 0) << narrow(c.source) << " " << statusText();
        std::vector<int32_t> ids;
        for (const MessageClass *m : all())
            ids.push_back(m->getMsgId());
        EXPECT_EQ(ids, c.ids) << narrow(c.source) << " on " << narrow(c.type) << " in type " << c.programType;
    }
}
