// The numbered string checks with an engine attached: the role notes and marks, the options
// read from the run configuration, the document's rules and the comment locations.
#include "EngineMessagesFixture.h"

#include "core/StrStore.h"
#include "engine/TagClass.h"
#include "engine/TagDis.h"
#include "engine/TagDisAtt.h"
#include "rules/lang/VarStore.h"
#include "rules/lang/SymbolValueStore.h"

namespace {

class StringCheckServices : public EngineMessages {
protected:
    int64_t check(int32_t mode, int32_t number, const wchar_t *text)
    {
        StrStore value(text);
        return engine.getInterpreter()->checkStringExRP(mode, number, &value);
    }
    int64_t bits(int32_t word, const wchar_t *text)
    {
        return engine.getInterpreter()->checkString(word, StrStore(text));
    }
    std::wstring variable(const wchar_t *name)
    {
        SymbolValueEntry *entry = engine.ruleVariables().find(name);
        return entry != nullptr ? std::wstring(entry->value.getText()) : L"(missing)";
    }
};

TEST_F(StringCheckServices, NewRolesAreNotedThreeTimesInAttributePrograms)
{
    InterpreterW &in = *engine.getInterpreter();
    in.setEventMode(InterpreterW::programStartOfValidation);
    EXPECT_EQ(check(2, 34, L"generic"), 76);
    EXPECT_EQ(store().count(), 0u);  // only attribute programs note the role

    in.setEventMode(InterpreterW::programAttribute);
    EXPECT_EQ(check(2, 34, L"generic"), 76);
    std::vector<MessageClass *> notes = withId(2021051202);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(text(notes[0]), "The \"generic\" role is a relatively new WAI-ARIA 1.2 role and is not WAI-ARIA 1.1 "
                              "compatible. This message is displayed up to 3 times.");
    EXPECT_EQ(variable(L"wai_aria_role_12_compat_msgcount_generic"), L"1");
    // The store drops a repeat of the last message: the count is given back.
    EXPECT_EQ(check(2, 34, L"generic"), 76);
    EXPECT_EQ(variable(L"wai_aria_role_12_compat_msgcount_generic"), L"1");
    // After the third showing no more.
    engine.ruleVariables().setVariableInt(L"wai_aria_role_12_compat_msgcount_meter", 3);
    EXPECT_EQ(check(2, 34, L"meter"), 78);
    EXPECT_EQ(withId(2021051202).size(), 1u);
    EXPECT_EQ(variable(L"wai_aria_role_12_compat_msgcount_meter"), L"4");

    // WAI-ARIA 1.1 roles only with feature notes on.
    option(kFlagOutput, 0x800, false);
    EXPECT_EQ(check(2, 34, L"switch"), 65);
    EXPECT_EQ(withId(2017031401).size(), 0u);
    option(kFlagOutput, 0x800, true);
    EXPECT_EQ(check(2, 34, L"Switch"), 65);
    notes = withId(2017031401);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(text(notes[0]), "The \"Switch\" role is a WAI-ARIA 1.1 role and is not WAI-ARIA 1.0 compatible. "
                              "This message is displayed up to 3 times.");
    in.setEventMode(0);
}

TEST_F(StringCheckServices, OptionsComeFromTheRunConfiguration)
{
    option(kFlagValidator2, 0x10, false);
    EXPECT_EQ(check(0, 22, L"Dear {name},"), 0);
    option(kFlagValidator2, 0x10, true);
    EXPECT_EQ(check(0, 22, L"Dear {name},"), 1);
    EXPECT_EQ(check(0, 22, L"Dear you,"), 0);

    option(kFlagLinkChecking, 0x8000, true);
    EXPECT_EQ(bits(0x600, L"mailto:not an address"), 1);
    option(kFlagLinkChecking, 0x8000, false);
    EXPECT_EQ(bits(0x600, L"mailto:not an address"), 0);
}

TEST_F(StringCheckServices, NameTokensAndMetaNamesFollowTheDocument)
{
    engine.docTypeFlags = 0x100 | 0x10;  // HTML 4
    EXPECT_EQ(bits(8, L"a1-b"), 1);
    EXPECT_EQ(bits(8, L"1a"), 0);
    EXPECT_EQ(bits(8 | 0x200000, L"a b "), 1);
    EXPECT_EQ(bits(8, L"_ctl0:x$y"), 1);  // run-state bit 0x1 is clear
    EXPECT_EQ(check(0, 50, L"sailthru.title"), 1);
    engine.runFlags |= 0x1;
    EXPECT_EQ(bits(8, L"_ctl0:x$y"), 0);
    EXPECT_EQ(check(0, 50, L"sailthru.title"), 0);
    engine.runFlags &= ~0x1u;
    engine.docTypeFlags = 0x100 | 0x40000;  // HTML5
    EXPECT_EQ(bits(8, L"1a$"), 1);
}

TEST_F(StringCheckServices, CommentHyphensAreLocatedInTheCurrentTag)
{
    ASSERT_NE(engine.getCurrentTag(), nullptr);
    StrStoreEx &tagText = engine.getCurrentTag()->text;
    tagText.setString(L"!-- a --- b --");
    tagText.setBaseLoc(LocStore(3, 10));
    engine.ruleLocations[0] = LocStore(99, 99);
    EXPECT_EQ(check(0, 5, L"!-- a --- b --"), 1);
    EXPECT_EQ(engine.ruleLocations[0].getLine(), 3);
    EXPECT_EQ(engine.ruleLocations[1].getLine(), 3);
    EXPECT_EQ(engine.ruleLocations[1].getColumn() - engine.ruleLocations[0].getColumn(), 6);
    EXPECT_EQ(engine.ruleLocations[1].getLength(), 3);
    // Another text resets both.
    EXPECT_EQ(check(0, 5, L"!-- x -- y"), 1);
    EXPECT_FALSE(engine.ruleLocations[0].isValid());
    EXPECT_FALSE(engine.ruleLocations[1].isValid());
}

}  // namespace

namespace {

class AutofillControls : public StringCheckServices {
protected:
    // The current tag: the element and its attributes as name/value pairs (a null value: none).
    void currentTag(const wchar_t *element, std::initializer_list<std::pair<const wchar_t *, const wchar_t *>> atts)
    {
        TagDis &tag = engine.getCurrentTag()->tagDis;
        tag.getAtt(0)->setName(StrStoreEx(element));
        uint64_t slot = 1;
        for (const auto &[name, value] : atts) {
            TagDisAtt *att = tag.getAtt(slot++);
            att->setName(StrStoreEx(name));
            if (value != nullptr) {
                att->setValue(StrStoreEx(value));
                att->hasValue = 1;
            }
        }
        tag.entryCount = tag.count = slot;
    }
    std::wstring details(const wchar_t *field)
    {
        VarStore tokens;
        tokens.makeArray();
        tokens.addArrayText(field);
        engine.ruleVariables().remove(L"checkarray11details");
        if (engine.getInterpreter()->checkArrayRP(0, 11, tokens, nullptr) == 1)
            return L"pass";
        return variable(L"checkarray11details");
    }
};

TEST_F(AutofillControls, FieldsMustSuitTheControl)
{
    currentTag(L"input", {{L"TYPE", L"number"}});
    EXPECT_EQ(details(L"bday"), L"\"bday\" is not valid for <input> elements with TYPE=\"number\"");
    EXPECT_EQ(details(L"bday-year"), L"pass");
    currentTag(L"textarea", {});
    EXPECT_EQ(details(L"bday"), L"pass");
    currentTag(L"div", {});
    EXPECT_EQ(details(L"bday"), L"\"bday\" is not valid for this control type");
    currentTag(L"input", {});
    EXPECT_EQ(details(L"street-address"), L"\"street-address\" is not valid for <input> elements of this type");
    EXPECT_EQ(details(L"given-name"), L"pass");
    currentTag(L"input", {{L"type", L"hidden"}});
    EXPECT_EQ(details(L"street-address"), L"pass");
    currentTag(L"input", {{L"type", L"frobnicate"}});
    EXPECT_EQ(details(L"email"), L"pass");  // an unknown type counts as text
}

}  // namespace
