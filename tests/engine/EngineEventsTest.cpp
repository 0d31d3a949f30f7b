// Events raised into the rule language, their errors, the links table and the publication of
// stored messages.
#include "EngineMessagesFixture.h"

#include <map>

#include "engine/EngineEvents.h"
#include "engine/EngineRun.h"
#include "engine/LinksTable.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/ZrProgramStore.h"

namespace {

// Carries data both ways. A test sets errorToLeave, setVariables and nested before raising an
// event, and the observer fills in the remaining fields.
struct Seen {
    std::string name;
    int flags = 0;
    uint32_t mode = 0;
    std::string errorToLeave;                // the event function "fails" with this text
    std::map<std::string, std::string> oma;  // texts of "oma_message" during the event
    int64_t omaId = 0;
    int calls = 0;
    bool setVariables = false;
    MessageClass *nested = nullptr;  // added while the event runs
};
// The observer is a plain function and cannot capture a fixture, so it shares this object with the
// tests. SetUp replaces it to keep results from leaking between tests.
Seen seen;

// The returned std::string takes its own copy of the characters, so it outlives the local holder.
std::string narrowOf(const wchar_t *text)
{
    std::unique_ptr<char[]> holder;
    return StrStore(text).getStringA(holder);
}

// Stands in for the user's event function: it records the call, can leave an error behind, and for
// onMessageAdded copies what the script would see in oma_message.
void observe(ValEngine &engine, const wchar_t *name, int64_t, int flags)
{
    seen.calls++;
    seen.name = narrowOf(name);
    seen.flags = flags;
    seen.mode = engine.getInterpreter()->getEventMode();
    // Set while the event is running, so raiseEvent finds the problem afterwards, as it would
    // after a real failing function.
    if (!seen.errorToLeave.empty())
        engine.getInterpreter()->getStatus().setProblem(StrStore(seen.errorToLeave.c_str()));
    if (seen.name == "onMessageAdded") {
        VarStore &oma = ruleVariables(engine).findOrAdd(L"oma_message")->value;
        for (const char *key :
             {"text", "typetext", "category", "subtypetext", "sourcehighlight", "wcag2conflevel1", "wcag2criterion1",
              "wcag2technique1", "wcag2conflevel2", "wcag2criterion2", "wcag2technique2"}) {
            StrStore wideKey(key);
            VarStore *element = oma.findElementByKeyText(wideKey.getString(), wideKey.size());
            // "(missing)" separates an absent element from an empty one, so tests expecting ""
            // also prove that the element exists.
            seen.oma[key] = element != nullptr ? narrowOf(element->getText()) : "(missing)";
        }
        // The element is used without a null check, so id must be present in oma_message whenever
        // this event is raised; the same goes for msgvars below.
        seen.omaId = oma.findElementByKeyText(L"id", 2)->getInt();
        if (seen.setVariables)
            oma.findElementByKeyText(L"msgvars", 7)->appendArrayString(L"kept");
        // Publishes a second message from inside the event. seen.nested stays set, so if the inner
        // call raised an event too, this would recurse without end.
        if (seen.nested != nullptr)
            onMessageAdded_Aux(engine, *seen.nested);
    }
}

class EngineEvents : public EngineMessages {
protected:
    void SetUp() override
    {
        // The base fixture is set up before the observer is installed, so nothing raised during
        // that setup is recorded.
        EngineMessages::SetUp();
        seen = Seen();
        setEventObserver(observe);
    }
    void TearDown() override
    {
        setEventObserver(nullptr);
        // The interpreter holds a bare pointer to the program. It is withdrawn here because the
        // program member is destroyed before the members of the base class.
        engine.getInterpreter()->setFunctionsProgram(nullptr);
        EngineMessages::TearDown();
    }
    // User functions of the run, as a user-functions file defines them.
    void defineFunctions(const wchar_t *source)
    {
        program = std::make_unique<ZrProgramStore>(nullptr, 1);
        program->tokenize(StrStoreEx(source), 1);
        engine.getInterpreter()->setFunctionsProgram(program.get());
    }
    std::unique_ptr<ZrProgramStore> program;
};

// With no functions defined the index is -1, yet the observer is still called, and the absence of
// a function is not reported as a message.
TEST_F(EngineEvents, AnEventWithoutFunctionsIsQuiet)
{
    raiseEvent(engine, L"onStartValidation", -1, 1);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.name, "onStartValidation");
    EXPECT_EQ(store().count(), 0u);
    EXPECT_EQ(findUserFunction(engine, L"onStartValidation"), -1);
}

// The error text appears twice: inside the sentence of the message, after the function name, and
// by itself in interpreterError.
TEST_F(EngineEvents, AFailingEventGivesOneForcedMessage460)
{
    defineFunctions(L"function onStartValidation() { }\nfunction onTextHTML() { }");
    // The index is the zero-based position of the definition in the source, so the second function
    // gives 1.
    EXPECT_EQ(findUserFunction(engine, L"onTextHTML"), 1);
    seen.errorToLeave = "undefined variable $x";
    raiseEvent(engine, L"onStartValidation", 0, 1);
    std::vector<MessageClass *> found = withCode(460);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(text(found[0]),
              "The onStartValidation() function generated an error while executing: undefined variable $x");
    EXPECT_EQ(found[0]->getMsgId(), -2);
    EXPECT_TRUE(found[0]->isForced());
    EXPECT_EQ(narrow(engine.messageTexts().interpreterError.getString()), "undefined variable $x");
}

TEST_F(EngineEvents, AUserFunctionIsFoundByItsExactNameAndTheFirstDefinitionWins)
{
    defineFunctions(L"function onA() { }\nfunction onTextHTML() { }\nfunction onA() { }\n"
                    L"function onTextHTMLX() { }\nfunction ontexthtml() { }\nfunction onTextHTML() { }");
    // onA is defined at positions 0 and 2 and onTextHTML at 1 and 5, and the earlier one is
    // expected each time. A different case, a shortened name and an empty name all give -1.
    const std::pair<const wchar_t *, int64_t> cases[] = {
        {L"onA", 0},         {L"onTextHTML", 1}, {L"onTextHTMLX", 3}, {L"ontexthtml", 4},
        {L"ONTEXTHTML", -1}, {L"onTextHTM", -1}, {L"", -1},           {L"onB", -1},
    };
    for (const auto &[name, index] : cases)
        EXPECT_EQ(findUserFunction(engine, name), index) << narrowOf(name);
    EXPECT_EQ(findUserFunction(engine, nullptr), -1);
}

TEST_F(EngineEvents, EventPhaseChoosesTheInterpreterMode)
{
    engine.getInterpreter()->setEventMode(77);
    // Phase 0 has no mode of its own, so 77 survives although flag 0x4 is passed.
    engine.rules().eventPhase = 0;
    raiseEvent(engine, L"onX", -1, 5);
    EXPECT_EQ(seen.mode, 77u);
    // The event was raised with 5 and the observer receives 7, so raiseEvent adds 0x2 to the
    // flags.
    EXPECT_EQ(seen.flags, 7);
    // Pairs of phase and expected mode. The mapping is not one to one: phases 7 and 8 share 2048,
    // and 2 and 9 share 1.
    const std::pair<int32_t, uint32_t> phases[] = {{1, 8}, {2, 1},    {3, 16},   {4, 32}, {5, 1024},
                                                   {6, 2}, {7, 2048}, {8, 2048}, {9, 1}};
    for (const auto &[phase, mode] : phases) {
        engine.rules().eventPhase = phase;
        raiseEvent(engine, L"onX", -1, 5);
        EXPECT_EQ(seen.mode, mode) << phase;
    }
    // Without flag 0x4 the mode stays.
    engine.rules().eventPhase = 4;
    // Phase 4 would give mode 32 if flag 0x4 were passed. With flag 1 alone the 3 set here has to
    // remain.
    engine.getInterpreter()->setEventMode(3);
    raiseEvent(engine, L"onX", -1, 1);
    EXPECT_EQ(seen.mode, 3u);
}

TEST_F(EngineEvents, LinksTableBindsAndClears)
{
    LinksTable &links = engine.rules().linksTable;
    EXPECT_FALSE(links.isBound());
    links.clear();  // unbound: nothing happens
    // Binding ties the table to named rule variables, so what is appended through variable() can
    // be read back under links or linkstypes.
    links.bind(ruleVariables(engine));
    ASSERT_TRUE(links.isBound());
    links.variable(LinksTable::links)->appendArrayString(L"https://example.org/");
    links.variable(LinksTable::types)->appendArrayString(L"a href");
    EXPECT_EQ(ruleVariables(engine).getArraySize(L"links"), 1u);
    EXPECT_STREQ(ruleVariables(engine).getArrayElementString(L"linkstypes", 0), L"a href");
    EXPECT_TRUE(ruleVariables(engine).isVariableDefined(L"links_expmediatype"));
    links.clear();
    EXPECT_TRUE(ruleVariables(engine).find(L"links")->value.isUndefined());
    EXPECT_TRUE(ruleVariables(engine).find(L"linkstypes")->value.isUndefined());
    // Clearing empties the values but keeps the variables themselves, so the pointers held by the
    // table still lead to the same storage and no new bind is needed.
    EXPECT_EQ(links.variable(LinksTable::links), &ruleVariables(engine).find(L"links")->value);
}

TEST_F(EngineEvents, StoredMessagesArePublishedToOnMessageAdded)
{
    defineFunctions(L"function onMessageAdded() { }");
    job.document.addLine(L"first line", 0);
    job.document.addLine(L"abcdefghij", 0);
    MessageClass message(&store());
    // The leading [65] is cut from the published text. The two later brackets stay in it and are
    // also split up, so "[A, 4.1.1; G134]" becomes level A, criterion 4.1.1 and technique G134.
    message.set(nullptr, 1, 88, MessageClass::typeError,
                L"[65] Contrast [A, 4.1.1; G134] and [AA, 1.4.3; G18] problems.", 2012102900);
    message.setLocation(LocStore(2, 3, 4));
    message.setFlags(0x8011);
    message.setCategoryText(StrStore(L"WCAG 2.0"));
    seen.setVariables = true;
    onMessageAdded_Aux(engine, message);

    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.name, "onMessageAdded");
    EXPECT_EQ(seen.oma["text"], "Contrast [A, 4.1.1; G134] and [AA, 1.4.3; G18] problems.");
    EXPECT_EQ(seen.oma["typetext"], "ERROR");
    EXPECT_EQ(seen.oma["category"], "WCAG 2.0");
    EXPECT_EQ(seen.oma["sourcehighlight"], "cdef");
    EXPECT_EQ(seen.oma["wcag2conflevel1"], "A");
    EXPECT_EQ(seen.oma["wcag2criterion1"], "4.1.1");
    EXPECT_EQ(seen.oma["wcag2technique1"], "G134");
    EXPECT_EQ(seen.oma["wcag2conflevel2"], "AA");
    EXPECT_EQ(seen.oma["wcag2criterion2"], "1.4.3");
    EXPECT_EQ(seen.oma["wcag2technique2"], "G18");
    EXPECT_EQ(seen.omaId, 2012102900);
    // The entry the observer appended to msgvars has to end up in the message once the event is
    // over.
    ASSERT_NE(message.getVariables(), nullptr);
    EXPECT_EQ(message.getVariables()->arraySize(), 1u);
    // The guard must be back at 0, or later messages would be taken for nested ones and not
    // published.
    EXPECT_EQ(engine.rules().messageEventGuard, 0);
}

TEST_F(EngineEvents, PublicationHandlesMissingPlacesAndNesting)
{
    defineFunctions(L"function onMessageAdded() { }");
    job.document.addLine(L"only line", 0);
    MessageClass outside(&store());
    outside.set(nullptr, 1, 88, MessageClass::typeWarning, L"Past the end.", -1);
    outside.setLocation(LocStore(9, 2, 3));
    // A message added while the event runs raises no second event.
    MessageClass inner(&store());
    inner.set(nullptr, 2, 88, MessageClass::typeWarning, L"Inner.", -1);
    seen.nested = &inner;
    onMessageAdded_Aux(engine, outside);
    // One call, for the outer message; the inner one was passed in during the event and stayed
    // silent.
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.oma["sourcehighlight"], "");
    EXPECT_EQ(seen.oma["wcag2conflevel1"], "");
    EXPECT_EQ(outside.getVariables(), nullptr);  // an empty msgvars leaves the message alone

    // No place, no highlight.
    seen = Seen();
    MessageClass placeless(&store());
    placeless.set(nullptr, 3, 88, MessageClass::typeComment, L"No place.", -1);
    onMessageAdded_Aux(engine, placeless);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.oma["sourcehighlight"], "");
    EXPECT_EQ(seen.oma["typetext"], "COMMENT");
}

TEST_F(EngineEvents, NoOnMessageAddedFunctionNoEvent)
{
    MessageClass message(&store());
    message.set(nullptr, 1, 88, MessageClass::typeError, L"Text.", -1);
    onMessageAdded_Aux(engine, message);
    // Publication stops before the event when the function does not exist, unlike raiseEvent,
    // which reaches the observer even with index -1.
    EXPECT_EQ(seen.calls, 0);
    EXPECT_EQ(engine.rules().cachedEventIndexes[ValEngine::cachedOnMessageAdded], -1);
}

}  // namespace
