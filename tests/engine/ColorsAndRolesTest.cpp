// Colour contrast of a pair of colours, the notes on colour names, and the ARIA role numbers of
// start tags.
#include <gtest/gtest.h>

#include "api/EngineWideValues.h"
#include "engine/EngineEvents.h"
#include "engine/TagClass.h"
#include "engine/html/TokenText.h"
#include "engine/tags/TagRules.h"
#include "rules/lang/SymbolValueStore.h"
#include "tests/engine/EngineMessagesFixture.h"

namespace {

class ColorContrast : public EngineMessages {
protected:
    void accessibility(bool aa, bool aaa)
    {
        option(ValidatorFlag2::accessibility, true);
        option(ValidatorFlag3::wcag2, true);
        option(ValidatorFlag3::wcag2LevelAA, aa);
        option(ValidatorFlag3::wcag2LevelAAA, aaa);
    }
    // The messages of the last check (each check stands on a line of its own).
    std::vector<MessageClass *> fresh()
    {
        std::vector<MessageClass *> list;
        for (MessageClass *m : all())
            if (m->getLineNum() == line)
                list.push_back(m);
        return list;
    }
    int64_t line = 0;
    void check(int32_t foreground, int32_t background, int64_t options = 0, int32_t role1 = 1, int32_t role2 = 2)
    {
        LocStore place(++line, 1);
        checkColorContrast(engine, {role1, foreground}, {role2, background}, &place, options);
    }
};

TEST_F(ColorContrast, Wcag2LevelsAAAndAAA)
{
    accessibility(true, true);
    check(0x777777, 0xFFFFFF);
    ASSERT_EQ(fresh().size(), 2u);
    std::vector<MessageClass *> aa = withId(2009082700);
    ASSERT_EQ(aa.size(), 1u);
    EXPECT_EQ(text(aa[0]).rfind("Low contrast: The contrast ratio between the foreground color (#777777) and the "
                                "background color (#FFFFFF) is 4.48:1. This is below the recommended minimum of 4.5:1 "
                                "to conform with level AA [AA, 1.4.3; G145]. This contrast ratio is OK for "
                                "large-scale text (at least 3:1). Exceptions:",
                                0),
              0u)
        << text(aa[0]);
    std::vector<MessageClass *> aaa = withId(2009082610);
    ASSERT_EQ(aaa.size(), 1u);
    EXPECT_NE(text(aaa[0]).find("It's also below the minimum 4.5:1 for large-scale text."), std::string::npos);
    // 4.54:1: only level AAA, which says the ratio is fine for large text.
    check(0x767676, 0xFFFFFF);
    std::vector<MessageClass *> large = fresh();
    ASSERT_EQ(large.size(), 1u);
    EXPECT_NE(text(large[0]).find("Contrast ratio is OK for large-scale text (at least 4.5:1)."), std::string::npos);

    // AA alone gets its own id; black on white nothing at all.
    accessibility(true, false);
    check(0x777777, 0xFFFFFF);
    EXPECT_EQ(withId(2009082609).size(), 1u);
    fresh();
    check(0x000000, 0xFFFFFF);
    EXPECT_TRUE(fresh().empty());
}

TEST_F(ColorContrast, PairsThatAreNotTextAndUnsetColours)
{
    accessibility(true, true);
    check(0x808080, 0x404040, 0x1, 3, 4);
    ASSERT_EQ(all().size(), 1u);
    EXPECT_EQ(all()[0]->getMsgId(), 2023010607);
    EXPECT_EQ(text(all()[0]).rfind("Low contrast: The contrast ratio between the scrollbar thumb color (#808080) and "
                                   "the scrollbar track color (#404040) is ",
                                   0),
              0u);
    fresh();
    check(-1, 0xFFFFFF);
    check(0x777777, -1);
    EXPECT_TRUE(fresh().empty());
}

TEST_F(ColorContrast, Wcag1AndClfTests)
{
    option(ValidatorFlag2::accessibility, true);
    option(ValidatorFlag2::clfChecking, true);  // CLF, WCAG 1.0 Priority 3 off
    check(0x646464, 0x000000);
    ASSERT_EQ(withId(2009081100).size(), 1u);
    EXPECT_EQ(text(withId(2009081100)[0]),
              "Low brightness contrast: The brightness difference between the background color (#000000) and the "
              "foreground color (#646464) is 100. This is below the WCAG 1.0 recommended value of 125 and may not "
              "provide sufficient brightness contrast for CLF requirements. [Part 2, R5]");
    EXPECT_TRUE(withId(2009081200).empty());
}

class ColorNames : public EngineMessages {
protected:
    int32_t note(const wchar_t *name, int mode)
    {
        StrStoreEx located;
        setLocatedText(located, name, LocStore(++line, 1));
        int32_t bits = -1;
        noteColorName(engine, name, &located, 0, &bits, mode);
        return bits;
    }
    int64_t line = 0;
};

TEST_F(ColorNames, KindsOfNames)
{
    EXPECT_EQ(note(L"Red", 0x1), 0x1);
    EXPECT_EQ(note(L"lightgoldenrodyellow", 0x1), 0x2);
    EXPECT_EQ(note(L"rebeccapurple", 0x2), 0x8);
    EXPECT_EQ(note(L"ButtonFace", 0xE), 0x8);
    EXPECT_EQ(note(L"nosuchcolor", 0x1), 0);
    EXPECT_TRUE(isKnownColorName(L"LightGray"));
    EXPECT_FALSE(isKnownColorName(L"rebeccapurple"));
}

TEST_F(ColorNames, NotesAreLimited)
{
    // rebeccapurple: one message, then nothing.
    note(L"rebeccapurple", 0x2);
    note(L"rebeccapurple", 0x2);
    ASSERT_EQ(withId(2018061302).size(), 1u);
    EXPECT_EQ(withId(2018061302)[0]->getType(), MessageClass::typeMessage);
    // System colours a current engine lacks: three notes at most.
    for (int i = 0; i < 5; i++)
        note(L"ButtonBorder", 0x2);
    EXPECT_EQ(withId(2025011600).size(), 3u);
    // A deprecated system colour in the wrong case names the list's spelling.
    note(L"threedface", 0xE);
    ASSERT_EQ(withId(2022030800).size(), 1u);
    EXPECT_NE(text(withId(2022030800)[0]).find("the mixed case \"ThreeDFace\" be used"), std::string::npos);
    // A Level 4 system colour is not deprecated.
    note(L"ButtonFace", 0xE);
    EXPECT_EQ(withId(2022030800).size(), 1u);
}

class Roles : public EngineMessages {
protected:
    TagDis *parse(const wchar_t *text) { return parseTagToken(text); }
    int32_t role(const wchar_t *text)
    {
        TagDis *dis = parse(text);
        return dis != nullptr ? dis->computeRoleNumber() : -100;
    }
};

TEST_F(Roles, RoleAttributeThenImplicitRole)
{
    struct Case {
        const wchar_t *tag;
        int32_t role;
    } cases[] = {
        {L"div role=navigation", 35},
        {L"div role=\"NAVIGATION \"", 35},
        // Several tokens: the first that names a role, whatever its module; none leaves the
        // implicit role.
        {L"a role=\"button link\" href=x", 6},
        {L"a role=\"  foo\tbutton \" href=x", 6},
        {L"section role=\"doc-endnotes list\"", 217},
        {L"section role=\"doc-abstracts graphics-symbol region\"", 303},
        {L"span role=\"image img\"", 21},
        {L"section role=\"foo bar\" aria-label=x", 42},
        {L"section role=\" \" title=x", 42},
        {L"section role=doc-abstract", 201},  // the publishing and graphics roles follow the core ones
        {L"section role=graphics-symbol", 303},
        {L"section role=doc-abstracts aria-labelledby=h", 42},
        // A section is a region only once named; unnamed it is generic, which has no number here.
        {L"section", 0},
        {L"section aria-label=\" \" title=\"\"", 0},
        {L"body", 0},
        {L"a", 0},
        {L"input type=email list=l", 9},
        {L"input type=color", 0},
        {L"input", 55},
        {L"select size=1", 9},
        {L"select size=4", 24},
        {L"img alt=\" \"", 38},
        {L"img alt=x", 21},
        {L"menuitem type=radio", 34},
        {L"svg", 301},
        {L"span", 0},
        // Names of plain rows in any case, shortest to longest, and names one letter off.
        {L"TR", 43},
        {L"H6", 20},
        {L"Nav", 35},
        {L"mAiN", 27},
        {L"TABLE", 66},
        {L"TextArea", 55},
        {L"h7", 0},
        {L"t", 0},
        {L"tables", 0},
        {L"textareas", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(role(c.tag), c.role) << narrow(c.tag);
}

TEST_F(Roles, HeaderAndFooterAreLandmarksOutsideSectioningContent)
{
    openElement(L"body");
    EXPECT_EQ(role(L"footer"), 11);
    EXPECT_EQ(role(L"header"), 5);
}

class BatchValues : public EngineMessages {
protected:
    ZEQBatchRecord lookup(const wchar_t *key)
    {
        ZEQBatchRecord record;
        record.integer = -7;  // a field of another kind stays as the caller left it
        lookupBatchValue(engine, record, key);
        return record;
    }
    void set(const wchar_t *key, const VarStore &value)
    {
        VarStore name;
        name.setWcs(key);
        ruleVariables(engine).findOrAdd(L"_BatchWizard")->value.setElementByKey(value, name);
    }
};

TEST_F(BatchValues, EveryKindAndTheFirstLookupDecides)
{
    EXPECT_EQ(lookup(nullptr).kind, 1);
    ruleVariables(engine).findOrAdd(L"_BatchWizard")->value.makeArray();
    VarStore number, text, real;
    number.setInt(int64_t{4294967298});
    text.setWcs(L"5");
    real.setFloat(2.5);
    set(L"n", number);
    set(L"s", text);
    set(L"r", real);
    ZEQBatchRecord n = lookup(L"n");
    EXPECT_EQ(n.kind, 3);
    EXPECT_EQ(n.integer, 2);
    ZEQBatchRecord s = lookup(L"s");
    EXPECT_EQ(s.kind, 2);
    EXPECT_EQ(std::wstring(s.text, static_cast<size_t>(s.length)), L"5");
    EXPECT_EQ(s.integer, -7);
    EXPECT_EQ(lookup(L"r").number, 2.5f);
    EXPECT_EQ(lookup(L"zz").kind, 1);
    // Removed since: no value, not freed memory.
    ruleVariables(engine).findOrAdd(L"_BatchWizard")->value.setInt(int64_t{1});
    EXPECT_EQ(lookup(L"n").kind, 1);
}

TEST_F(BatchValues, NoCollectionAtTheFirstLookupHoldsForTheRun)
{
    EXPECT_EQ(lookup(L"n").kind, 0);
    ruleVariables(engine).findOrAdd(L"_BatchWizard")->value.makeArray();
    EXPECT_EQ(lookup(L"n").kind, 0);
}

}  // namespace
