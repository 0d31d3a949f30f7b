// The answers of runProgram(8) and runProgram(16), the two strict-DOCTYPE programs whose own
// code is the dispatcher's value: refused in the wrong kind of program, nothing for documents
// that are not strict or with the program flag off, 1 for other strict documents, 2 with the
// warning added.
#include "RuleQueriesFixture.h"

namespace {

// The strict values share bit 0x2, and 0x12 adds 0x10 for HTML 4. That one extra bit separates
// answer 1 from answer 2 in the cases below.
constexpr uint32_t kStrictHtml4 = 0x12;  // strict, HTML 4.0
constexpr uint32_t kStrictOther = 0x2;   // strict, neither HTML 4 nor XHTML
// Holds neither 0x2 nor 0x10, so both programs treat it as not strict and answer 0 although their
// flags are on.
constexpr uint32_t kHtml5 = 0x40100;

class StrictDocTypeAnswers : public RuleQueries {};

}  // namespace

TEST_F(StrictDocTypeAnswers, ProgramsEightAndSixteenAnswerTheirCodes)
{
    struct Case {
        const char *label;
        const wchar_t *source;
        uint32_t type;
        uint32_t docTypeFlags;
        // Flag 77 switches program 8 and flag 84 switches program 16. The same number stands in
        // brackets at the start of the message text.
        int32_t flagOff;  // program flag switched off, 0 none
        bool withAttribute;
        int32_t status;
        // Null in the rows that expect a refusal, where the answer is never compared.
        const char *answer;
        int32_t messageId;  // the warning added, 0 none
    } cases[] = {
        {"8 in an attribute program", L"$r = runProgram(8);", InterpreterW::programAttribute, kStrictHtml4, 0, true,
         2013070200, nullptr, 0},
        {"8 in an end-tag program", L"$r = runProgram(8);", InterpreterW::programEndTag, kStrictHtml4, 0, false,
         2013070200, nullptr, 0},
        {"8 in HTML5", L"$r = runProgram(8);", InterpreterW::programStartTag, kHtml5, 0, false, 0, "0", 0},
        {"8 with flag 77 off", L"$r = runProgram(8);", InterpreterW::programStartTag, kStrictHtml4, 77, false, 0, "0",
         0},
        {"8 in another strict document", L"$r = runProgram(8);", InterpreterW::programStartTag, kStrictOther, 0, false,
         0, "1", 0},
        {"8 in strict HTML 4", L"$r = runProgram(8);", InterpreterW::programStartTag, kStrictHtml4, 0, false, 0, "2",
         2002071600},
        {"16 in a start-tag program", L"$r = runProgram(16);", InterpreterW::programStartTag, kStrictHtml4, 0, true,
         2013070200, nullptr, 0},
        {"16 in HTML5", L"$r = runProgram(16);", InterpreterW::programAttribute, kHtml5, 0, true, 0, "0", 0},
        {"16 with flag 84 off", L"$r = runProgram(16);", InterpreterW::programAttribute, kStrictHtml4, 84, true, 0, "0",
         0},
        {"16 in another strict document", L"$r = runProgram(16);", InterpreterW::programAttribute, kStrictOther, 0,
         true, 0, "1", 0},
        {"16 without a current attribute", L"$r = runProgram(16);", InterpreterW::programAttribute, kStrictHtml4, 0,
         false, 0, "1", 0},
        {"16 in strict HTML 4", L"$r = runProgram(16);", InterpreterW::programAttribute, kStrictHtml4, 0, true, 0, "2",
         2002071601},
    };
    // The rows share one engine, so each pass has to set up or undo whatever an earlier row may
    // have left.
    for (const Case &c : cases) {
        // Without this reset and the clearing of the variables, an earlier warning would spoil the
        // message count and an old $r could pass for a new answer.
        store().reset();
        engine.getInterpreter()->getVariables().clear();
        tag({{L"br", nullptr}, {L"clear", L"all"}});
        // Entry 0 is the element and entry 1 is its clear attribute. With index 0 program 16 has
        // no attribute to name, so a strict HTML 4 document gets 1 and no warning, where index 1
        // gets 2.
        engine.tagCursor().entryIndex = c.withAttribute ? 1 : 0;
        engine.docType().flags = c.docTypeFlags;
        if (c.flagOff != 0)
            option(kFlagProgramByNumber, static_cast<uint32_t>(c.flagOff), false);
        EXPECT_EQ(run(c.source, c.type), c.status) << c.label << " " << statusText();
        // A refused program must name itself in the status text. The expected name is picked from
        // the row's source, so "$r = runProgram(8);" looks for "runProgram(8)".
        if (c.status != 0) {
            EXPECT_NE(statusText().find(std::wstring(c.source).find(L"(8)") != std::wstring::npos ? "runProgram(8)"
                                                                                                  : "runProgram(16)"),
                      std::string::npos)
                << c.label << " " << statusText();
        } else {
            EXPECT_EQ(var(L"r"), c.answer) << c.label;
        }
        EXPECT_EQ(all().size(), c.messageId != 0 ? 1u : 0u) << c.label;
        // The count above is an EXPECT and does not stop the test, so the list is checked again
        // before its first message is read.
        if (c.messageId != 0 && !all().empty()) {
            EXPECT_EQ(all()[0]->getMsgId(), c.messageId) << c.label;
        }
        // The flag goes back on here, since a row that leaves flagOff at 0 relies on it being on.
        if (c.flagOff != 0)
            option(kFlagProgramByNumber, static_cast<uint32_t>(c.flagOff), true);
    }
}

TEST_F(StrictDocTypeAnswers, TheAttributeWarningNamesTheAttributeAndTheTransitionalDocType)
{
    // The attribute is written with a capital C to show that the message quotes the name as the
    // page has it.
    tag({{L"br", nullptr}, {L"Clear", L"all"}});
    engine.tagCursor().entryIndex = 1;
    engine.docType().flags = kStrictHtml4;
    EXPECT_EQ(run(L"$r = runProgram(16);", InterpreterW::programAttribute), 0) << statusText();
    ASSERT_EQ(all().size(), 1u);
    EXPECT_EQ(text(all()[0]),
              "[84] You've used the \"Clear\" attribute. This attribute cannot be used with the <br> element because "
              "this document uses a strict DOCTYPE that doesn't allow this attribute. Consider eliminating this "
              "element and using CSS instead (if appropriate) or using a different DOCTYPE declaration that allows "
              "this attribute, such as a transitional instead of a strict DOCTYPE. For example, you may want to use "
              "the HTML 4.01 transitional DOCTYPE: <!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
              "\"http://www.w3.org/TR/html4/loose.dtd\">.");
}
