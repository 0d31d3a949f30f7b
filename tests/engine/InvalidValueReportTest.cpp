// The report of a CSS value no grammar accepted: its sentence, when it stays silent, and the
// rule-language event that may rewrite or cancel it.
#include "EngineMessagesFixture.h"

#include "config/CfgStore.h"
#include "core/Exception.h"
#include "css/db/StylePropertyStore.h"
#include "css/values/StyleObject.h"
#include "csscheck/StyleChecker.h"
#include "engine/EngineEvents.h"
#include "engine/EngineMessages.h"
#include "engine/StyleObjectLink.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/ZrProgramStore.h"

namespace {

// What the fake declaration answers.
struct Declaration {
    const wchar_t *name = L"width";
    const wchar_t *value = L"10qq";
    bool usesVar = false;
};
Declaration declaration;

class InvalidValueReport : public EngineMessages {
protected:
    void SetUp() override
    {
        EngineMessages::SetUp();
        declaration = Declaration();
        StyleObjectCalls calls;
        calls.contextText = [](const StyleObject *) { return L"property value"; };
        calls.nodeKindText = [](const StyleObject *) { return L"property"; };
        calls.argumentKind = [](const StyleObject *) { return static_cast<int>(StyleObjectCalls::plainValue); };
        calls.context = [](const StyleObject *) { return static_cast<int>(StyleObjectCalls::noContext); };
        calls.isInHtmlAttribute = [](const StyleObject *) { return false; };
        calls.hasFlag0x8 = [](const StyleObject *) { return false; };
        calls.propertyNumber = [](const StyleObject *) { return int32_t{-1}; };
        calls.propertyNameText = [](const StyleObject *, StrStore &out) { out.setString(declaration.name); };
        calls.valueText = [](const StyleObject *, StrStore &out) { out.setString(declaration.value); };
        calls.usesVarFunction = [](StyleObject *) { return declaration.usesVar; };
        setStyleObjectCalls(calls);
    }
    void TearDown() override
    {
        engine.getInterpreter()->setFunctionsProgram(nullptr);
        installStyleChecker();
        EngineMessages::TearDown();
    }
    void defineFunctions(const wchar_t *source)
    {
        program = std::make_unique<ZrProgramStore>(nullptr, 1);
        program->tokenize(StrStoreEx(StrStore(source)), ZrProgramStore::buildFunctionTable);
        ASSERT_FALSE(program->hasError());
        engine.getInterpreter()->setFunctionsProgram(program.get());
    }
    // A record of the declaration: the database words its value.
    StyleObject *style()
    {
        record = std::make_unique<StyleObject>();
        record->setPropertyNameText(declaration.name);
        record->setValue(StrStoreEx(StrStore(declaration.value)));
        return record.get();
    }
    void report(int32_t msgId = -1, const StrStore *text = nullptr, const StrStore *valueText = nullptr,
                uint32_t options = 0)
    {
        const LocStore where(2, 7);
        reportInvalidValue(engine, &where, style(), msgId, text, valueText, options);
    }
    // What the database says a width can be, as the sentences end.
    static std::string widthSyntax()
    {
        StylePropertyStore database;
        return " This value can be " + narrow(database.find(L"width", StyleRecordKind::styleRule, 0)->getGrammar(0)) +
               ".";
    }
    std::unique_ptr<StyleObject> record;
    std::wstring variable(const wchar_t *name)
    {
        SymbolValueEntry *entry = ruleVariables(engine).find(name);
        return entry != nullptr ? std::wstring(entry->value.getText()) : L"(missing)";
    }
    std::unique_ptr<ZrProgramStore> program;
};

TEST_F(InvalidValueReport, TheSentenceNamesThePropertyAndHowTheValueFails)
{
    const StrStore shown(L"10qq");
    struct Case {
        const wchar_t *value;
        const StrStore *valueText;
        uint32_t options;
        std::string expected;
    };
    // Without a configuration there is no database to add its words.
    const Case cases[] = {
        {L"10qq", nullptr, 0, "The value of the \"width\" property is invalid."},
        {L"", nullptr, 0, "The value of the \"width\" property is missing."},
        {L"10qq", &shown, 0x1, "The value \"10qq\" of the \"width\" property is invalid."},
        {L"10qq", &shown, 0x3, "The value \"10qq\" of the \"width\" property is invalid (or misplaced)."},
        // Without bit 0x1 the value text is not named.
        {L"10qq", &shown, 0x2, "The value of the \"width\" property is invalid."},
    };
    for (const Case &c : cases) {
        result.messages = std::make_unique<MsgStore>(&engine);
        declaration.value = c.value;
        report(-1, nullptr, c.valueText, c.options);
        ASSERT_EQ(all().size(), 1u) << c.expected;
        const MessageClass *m = all().front();
        EXPECT_EQ(text(m), c.expected);
        EXPECT_TRUE(m->isError());
        EXPECT_TRUE(m->isCss());
        EXPECT_EQ(m->getMsgId(), -1);
        EXPECT_EQ(narrow(m->getCategoryText()), "Bad Property Value");
        EXPECT_EQ(m->getLineNum(), 2);
    }
}

TEST_F(InvalidValueReport, TheConfigurationsDatabaseAddsItsWords)
{
    CfgStore cfg;
    engine.run().cfg = &cfg;
    struct Case {
        const wchar_t *name;
        const wchar_t *value;
        const StrStore *valueText;
        uint32_t options;
        bool links;
        std::string expected;
    };
    const StrStore shown(L"10qq");
    StylePropertyStore database;
    const StylePropertyClass &width = *database.find(L"width", StyleRecordKind::styleRule, 0);
    const std::string description = narrow(width.getFirstText());
    const Case cases[] = {
        // Without reference links the syntax alone; with them the record's texts too.
        {L"width", L"10qq", nullptr, 0, false, "The value of the \"width\" property is invalid." + widthSyntax()},
        {L"width", L"10qq", nullptr, 0, true,
         "The value of the \"width\" property is invalid." + widthSyntax() + " " + description},
        {L"width", L"", nullptr, 0, false, "The \"width\" property is missing a value." + widthSyntax()},
        {L"margin", L"", nullptr, 0, false,
         "The \"margin\" property is missing a value. This value can be " +
             narrow(database.find(L"margin", 1, 0)->getGrammar(0)) + "."},
        {L"margin", L"x", nullptr, 0, false,
         "The value of the \"margin\" shorthand property is invalid. This value can be " +
             narrow(database.find(L"margin", 1, 0)->getGrammar(0)) + "."},
        // The value named: the record's texts follow the syntax.
        {L"width", L"10qq", &shown, 0x3, false,
         "The value \"10qq\" of the \"width\" property is invalid (or misplaced)." + widthSyntax() + " " + description},
        // A quoted string says so.
        {L"width", L"\"10px\"", nullptr, 0, false,
         "The value of the \"width\" property is invalid. The value cannot be a quoted string." + widthSyntax()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(narrow(c.name) + ": " + narrow(c.value));
        result.messages = std::make_unique<MsgStore>(&engine);
        declaration.name = c.name;
        declaration.value = c.value;
        option(kFlagOutput, kLinks, c.links);
        report(-1, nullptr, c.valueText, c.options);
        ASSERT_EQ(all().size(), 1u);
        EXPECT_EQ(text(all().front()).substr(0, c.expected.size()), c.expected);
    }
    engine.run().cfg = nullptr;
}

TEST_F(InvalidValueReport, AGivenTextAndIdAreUsedAndANegativeIdIsNone)
{
    const StrStore given(L"Own words.");
    report(2019070547, &given);
    ASSERT_EQ(all().size(), 1u);
    EXPECT_EQ(text(all()[0]), "Own words.");
    EXPECT_EQ(all()[0]->getMsgId(), 2019070547);
    result.messages = std::make_unique<MsgStore>(&engine);
    report(-7);
    ASSERT_EQ(all().size(), 1u);
    EXPECT_EQ(all()[0]->getMsgId(), -1);
}

TEST_F(InvalidValueReport, VarValuesAndLinkCheckRunsAreSilent)
{
    declaration.usesVar = true;
    report();
    EXPECT_EQ(store().count(), 0u);
    declaration.usesVar = false;
    engine.run().documentKind = ValEngine::kindLinkCheck;
    report();
    EXPECT_EQ(store().count(), 0u);
}

TEST_F(InvalidValueReport, TheEventSeesTheMessageAndMayRewriteIt)
{
    defineFunctions(L"function onCSSInvalidValueMessage() {\n"
                    L"  $seen = $oicvm_property + '=' + $oicvm_value + ' in ' + $oicvm_msgcat;\n"
                    L"  $seenflags = $oicvm_msgflags; $seentype = $oicvm_msgtype; $seenid = $oicvm_msgid;\n"
                    L"  $oicvm_msgtext = 'Rewritten: ' + $oicvm_msgtext;\n"
                    L"  $oicvm_msgtype = 8; $oicvm_msgid = 2026010101; $oicvm_msgcat = 'House Rules';\n"
                    L"}");
    report();
    EXPECT_EQ(variable(L"seen"), L"width=10qq in Bad Property Value");
    EXPECT_EQ(variable(L"seenflags"), L"3");
    EXPECT_EQ(variable(L"seentype"), L"16");
    EXPECT_EQ(variable(L"seenid"), L"-1");
    ASSERT_EQ(all().size(), 1u);
    const MessageClass *m = all().front();
    EXPECT_EQ(text(m), "Rewritten: The value of the \"width\" property is invalid.");
    EXPECT_TRUE(m->isWarning());
    EXPECT_EQ(m->getMsgId(), 2026010101);
    EXPECT_EQ(narrow(m->getCategoryText()), "House Rules");
}

// The category is read after the event from the variable as it then is, even one the event
// removed and made anew, or removed and left undefined (no category).
TEST_F(InvalidValueReport, TheCategoryIsReadAfterTheEventEvenWhenItsVariableWasRemade)
{
    defineFunctions(L"function onCSSInvalidValueMessage() {\n"
                    L"  unDefine('oicvm_msgcat');\n"
                    L"  if ($oicvm_value == 'remade') { $oicvm_msgcat = 'Remade'; }\n"
                    L"}");
    declaration.value = L"remade";
    report();
    ASSERT_EQ(all().size(), 1u);
    EXPECT_EQ(narrow(all().front()->getCategoryText()), "Remade");
    result.messages = std::make_unique<MsgStore>(&engine);
    declaration.value = L"gone";
    report();
    ASSERT_EQ(all().size(), 1u);
    EXPECT_EQ(narrow(all().front()->getCategoryText()), "");
    // Without the event the next report names its category again.
    engine.getInterpreter()->setFunctionsProgram(nullptr);
    engine.rules().cachedEventIndexes[ValEngine::cachedOnCssInvalidValue] = -2;
    result.messages = std::make_unique<MsgStore>(&engine);
    report();
    ASSERT_EQ(all().size(), 1u);
    EXPECT_EQ(narrow(all().front()->getCategoryText()), "Bad Property Value");
    EXPECT_EQ(variable(L"oicvm_msgcat"), L"Bad Property Value");
}

TEST_F(InvalidValueReport, ClearingBitOneOfTheFlagsCancelsTheMessage)
{
    defineFunctions(L"function onCSSInvalidValueMessage() {\n"
                    L"  if ($oicvm_value == 'drop') { $oicvm_msgflags = $oicvm_msgflags - 1; }\n"
                    L"}");
    declaration.value = L"drop";
    report();
    EXPECT_EQ(store().count(), 0u);
    declaration.value = L"keep";
    report();
    ASSERT_EQ(store().count(), 1u);
    EXPECT_EQ(text(all().front()), "The value of the \"width\" property is invalid.");
}

TEST_F(InvalidValueReport, AFailureInsideComesOutNumbered)
{
    StyleObjectCalls calls = *styleObjectCalls();
    calls.propertyNameText = nullptr;
    setStyleObjectCalls(calls);
    try {
        report();
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(std::wstring(e.getText()).rfind(L"2011041167: ", 0), 0u) << e.getText();
    }
    EXPECT_EQ(store().count(), 0u);
}

}  // namespace
