// Event functions run for real: every definition of an event, errors as message 460, the event
// stage and its saver, cached function indexes and the message-event protocol.
#include "EngineMessagesFixture.h"

#include "core/StrStoreEx.h"
#include "engine/EngineEvents.h"
#include "engine/EngineMessageRecords.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/ZrProgramStore.h"

namespace {

// Runs small scripts as event functions inside an engine and checks what they leave behind.
// defineFunctions tokenizes source text and installs it in the interpreter; raising an event then
// runs the functions of that name, and the tests read the outcome from script variables, returned
// fields or stored messages. The fixture owns the program while the interpreter holds a plain
// pointer to it, which has to be cleared before the fixture goes away.
class EventFunctions : public EngineMessages {
protected:
    void TearDown() override
    {
        // The program dies with this fixture, before the base class's members, so a pointer left
        // in the interpreter would dangle.
        engine.getInterpreter()->setFunctionsProgram(nullptr);
        EngineMessages::TearDown();
    }
    void defineFunctions(const wchar_t *source)
    {
        program = std::make_unique<ZrProgramStore>(nullptr, 1);
        program->tokenize(StrStoreEx(StrStore(source)), ZrProgramStore::buildFunctionTable);
        ASSERT_FALSE(program->hasError());
        // Reached only if tokenizing succeeded, since a failed assertion returns from this helper.
        // A later call replaces the whole program.
        engine.getInterpreter()->setFunctionsProgram(program.get());
    }
    std::wstring variable(const wchar_t *name)
    {
        SymbolValueEntry *entry = ruleVariables(engine).find(name);
        return entry != nullptr ? std::wstring(entry->value.getText()) : L"(missing)";
    }
    std::unique_ptr<ZrProgramStore> program;
};

TEST_F(EventFunctions, EveryDefinitionRunsAndAReturnEndsTheChain)
{
    defineFunctions(L"function onStartTagFirst() { $log = $log + '1'; }\n"
                    L"function onStartTagFirst() { $log = $log + '2'; }\n"
                    L"function onEndTag_p() { $log = $log + 'r'; return; }\n"
                    L"function onEndTag_p() { $log = $log + 'x'; }");
    // The functions read $log before writing it, and reading an undefined variable is an error. It
    // grows to '1', '12' and '12r'; the return keeps 'x' out.
    ruleVariables(engine).setText(L"log", L"");
    raiseEvent(engine, L"onStartTagFirst", -1, 5);
    raiseEvent(engine, L"onEndTag_p", -1, 5);
    EXPECT_EQ(variable(L"log"), L"12r");
    EXPECT_EQ(store().count(), 0u);
}

TEST_F(EventFunctions, AFailingFunctionBecomesMessage460NamingTheEvent)
{
    defineFunctions(L"function onStartValidation() { $y = $nosuch + 1; }");
    raiseEvent(engine, L"onStartValidation", -1, 5);
    std::vector<MessageClass *> found = withCode(460);
    ASSERT_EQ(found.size(), 1u);
    // rfind from position 0 matches only at the start, so the text after 'source: ' stays open.
    EXPECT_EQ(text(found[0]).rfind("The onStartValidation() function generated an error while executing: "
                                   "2012051705: undefined variable '$nosuch' (source: ",
                                   0),
              0u)
        << text(found[0]);
    // Without flag 1 a missing function is an error too.
    raiseEvent(engine, L"onNoSuchEvent", -1, 4);
    // One from the undefined variable, one from the missing function.
    EXPECT_EQ(withCode(460).size(), 2u);
}

TEST_F(EventFunctions, TheStageSaverPutsTheStageBackOnEveryWayOut)
{
    setEventStage(engine, 3);
    {
        ValEngine::EventStageSaver saver(engine, 5);
        EXPECT_EQ(getEventStage(engine), 5);
    }
    EXPECT_EQ(getEventStage(engine), 3);
    try {
        ValEngine::EventStageSaver saver(engine, 9);
        // Unwinding destroys the saver before the handler is entered.
        throw Exception(L"leaving");
    } catch (const Exception &) {
    }
    EXPECT_EQ(getEventStage(engine), 3);
}

TEST_F(EventFunctions, ACachedIndexOfMinusOneSkipsTheEventForTheRun)
{
    defineFunctions(L"function other() { }");
    EXPECT_EQ(engine.cachedEventIndex(0, L"onTextHTML"), -1);
    // Slot 0 has already stored -1, so defining the function now does not help it and $ran stays
    // unset.
    defineFunctions(L"function onTextHTML() { $ran = 'yes'; }");
    engine.raiseCachedEvent(0, L"onTextHTML", 5);
    EXPECT_EQ(variable(L"ran"), L"(missing)");
    // Another slot looks its name up now and runs it.
    engine.raiseCachedEvent(1, L"onTextHTML", 5);
    EXPECT_EQ(variable(L"ran"), L"yes");
}

TEST_F(EventFunctions, MessageEventsRewriteOrDropTheMessage)
{
    defineFunctions(L"function onUnknownElementMessage() {\n"
                    L"  if ($ouem_element == 'drop') { $ouem_msgflags = 0; return; }\n"
                    L"  $ouem_msgtype = 8; $ouem_msgtextprepend = 'Note: '; $ouem_msgcat = 'Tips';\n"
                    L"  $ouem_msgtext = $ouem_msgtext + '!'; $ouem_msgid = 7;\n"
                    L"}\n"
                    L"function onInactiveElementMessage() { $x = $nosuch + 1; }");
    // The prefix names the script's variables: the subject arrives as $ouem_element, and the
    // $ouem_msg values come back in the fields. 'foo' is not 'drop', so the text gains '!'.
    ValEngine::MessageEvent message;
    message.prefix = L"ouem";
    message.event = L"onUnknownElementMessage";
    message.subject.setString(L"foo");
    message.text.setString(L"The <foo> element is not valid.");
    message.append.setString(L" Is it misspelled?");
    ASSERT_TRUE(runMessageEvent(engine, message));
    EXPECT_EQ(message.type, 8);
    EXPECT_EQ(message.id, 7);
    EXPECT_STREQ(message.prepend.getString(), L"Note: ");
    EXPECT_STREQ(message.text.getString(), L"The <foo> element is not valid.!");
    EXPECT_STREQ(message.append.getString(), L" Is it misspelled?");
    EXPECT_STREQ(message.category.getText(), L"Tips");

    ValEngine::MessageEvent dropped;
    dropped.prefix = L"ouem";
    dropped.event = L"onUnknownElementMessage";
    dropped.subject.setString(L"drop");
    // Setting $ouem_msgflags to 0 makes the call return false.
    EXPECT_FALSE(runMessageEvent(engine, dropped));

    // A failing message event is reported and the message keeps the engine's own fields.
    ValEngine::MessageEvent failing;
    failing.prefix = L"oiem";
    failing.event = L"onInactiveElementMessage";
    failing.text.setString(L"kept");
    EXPECT_TRUE(runMessageEvent(engine, failing));
    EXPECT_STREQ(failing.text.getString(), L"kept");
    EXPECT_EQ(withCode(460).size(), 1u);
}

}  // namespace
