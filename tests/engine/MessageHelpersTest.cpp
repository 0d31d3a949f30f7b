// Reference sentences, WCAG and limited notes, element descriptions, the document refusal, the
// category names and the small option and state tests.
#include "EngineMessagesFixture.h"

#include <functional>
#include <vector>

#include "config/ZrNodeClass.h"
#include "engine/EngineEvents.h"
#include "engine/EngineMessages.h"
#include "engine/MessageNotes.h"
#include "engine/MessageNumbers.h"
#include "engine/TagDisAtt.h"
#include "engine/tags/TagRules.h"
#include "rules/lang/SymbolValueStore.h"
#include "vocab/SupportNotes.h"

namespace {

using MessageHelpers = EngineMessages;

// The std::string is built from the returned pointer before holder goes out of scope, so callers
// get text of their own and need not keep the holder alive.
std::string narrowText(const StrStore &text)
{
    std::unique_ptr<char[]> holder;
    return text.getStringA(holder);
}

// The options are switched on in steps on one engine, and the notes pile up in the store from step
// to step. The expected counts therefore hold only in this order: none, then two, then the WCAG
// 1.0 advice beside them.
TEST_F(MessageHelpers, AbsoluteFontUnitsGetTheAdviceOfTheCheckingAsked)
{
    constexpr uint32_t kAccessibility = 0x100000, kWcag1 = 0x200000, kPriority2 = 0x1000000;
    constexpr uint32_t kWcag2On = 0x1, kLevelAA = 0x4;
    // Without accessibility checking nothing at all.
    printNote(engine, 0, 129, nullptr, L"12pt", L"font-size", 1);
    // This must stay ahead of the option calls, since it shows that a font property with a unit
    // gives nothing by itself.
    EXPECT_TRUE(all().empty());

    option(kFlagValidator2, kAccessibility, true);
    option(kFlagValidator3, kWcag2On | kLevelAA, true);
    // A form control's font: both WCAG 2 notes; margin is no font property.
    printNote(engine, 0, 129, nullptr, L"12pt", L"font-size", 1);
    printNote(engine, 0, 129, nullptr, L"2cm", L"margin", 0);
    ASSERT_EQ(withId(2011031704).size(), 1u);
    // A rfind that starts at position 0 can match only at position 0, so the result 0 means that
    // the text begins with this sentence. Anything else gives npos.
    EXPECT_EQ(text(withId(2011031704)[0]).rfind("Font sizes that may apply to text-based form controls", 0), 0u);
    ASSERT_EQ(withId(2010042700).size(), 1u);
    EXPECT_NE(text(withId(2010042700)[0]).find("This message is displayed up to 5 times."), std::string::npos);
    // Both notes come from the font-size call. A total of two proves that the margin call in
    // between added nothing, under these ids or others.
    EXPECT_EQ(all().size(), 2u);

    // The WCAG 1.0 advice needs priority 2 checking, and applies to any property.
    option(kFlagValidator2, kWcag1 | kPriority2, true);
    // This is the same call that gave nothing above. Only the options differ now, so the new note
    // comes from the WCAG 1.0 priority 2 checking and not from the property.
    printNote(engine, 0, 129, nullptr, L"2cm", L"margin", 0);
    ASSERT_EQ(withId(2003042203).size(), 1u);
    EXPECT_EQ(text(withId(2003042203)[0]).rfind("Relative units rather than absolute units", 0), 0u);
}

// The test above passes nullptr for the place; here a place is given, and every note that comes
// out of the one call has to carry it.
TEST_F(MessageHelpers, AbsoluteFontUnitNotesStandAtTheUnitNotAtTheCurrentPlace)
{
    option(ValidatorFlag2::accessibility | ValidatorFlag2::wcag1 | ValidatorFlag2::wcag1Priority2,
           true);                                                        // accessibility, WCAG 1.0 priority 2
    option(ValidatorFlag3::wcag2 | ValidatorFlag3::wcag2LevelAA, true);  // WCAG 2 level AA
    const LocStore unit(7, 12);
    printNote(engine, 0, 129, &unit, L"12pt", L"font-size", 1);
    // The count comes first so that the loop below cannot pass by running over too few notes.
    ASSERT_EQ(all().size(), 3u);  // form controls, font sizes and the WCAG 1.0 advice
    for (const MessageClass *m : all()) {
        EXPECT_EQ(m->getLineNum(), 7) << m->getMsgId();
        EXPECT_EQ(m->getCharNum(), 12) << m->getMsgId();
    }
}

// A sentence is added either because the caller insists with a last argument of 1 or because the
// links option is on. The same text is carried through the calls, so a call that wrongly appends
// shows up in the next comparison.
TEST_F(MessageHelpers, ReferenceSentencesOnlyWhenAskedFor)
{
    StrStore text(L"Check this.");
    appendMoreInfo(engine, text, L"https://example.org/a");
    appendIfMoreInfo(engine, text, L"Extra.");
    EXPECT_EQ(narrowText(text), "Check this.");
    // The links option is still off here, so the sentence appears only because of the final 1. The
    // two calls above, without it, left the text as it was.
    appendMoreInfo(engine, text, L"https://example.org/a", 1);
    EXPECT_EQ(narrowText(text), "Check this. Visit https://example.org/a for more information.");

    option(kFlagOutput, kLinks, true);
    // The text already ends in a "Visit" sentence from the forced call, so it is set afresh before
    // the two-address form is compared.
    text.setString(L"Check this.");
    appendMoreInfo2(engine, text, L"https://example.org/a", L"https://example.org/b");
    appendIfMoreInfo(engine, text, L"Extra.");
    EXPECT_EQ(narrowText(text), "Check this. Visit https://example.org/a and https://example.org/b for more "
                                "information. Extra.");
    // With an empty text the sentence has to start at once. The space seen before "Visit" in the
    // cases above belongs only between an existing text and the sentence.
    text.clear();
    appendVocabularyLink(engine, text, L"Person");
    EXPECT_EQ(narrowText(text), "Visit https://schema.org/Person for more information.");
}

TEST_F(MessageHelpers, SupportNotesOnlyWhileReferenceLinksAreShown)
{
    // The text is not reset after the option goes on. The second half of the test therefore relies
    // on the two calls made while it was off having appended nothing.
    StrStore text(L"Limited support.");
    appendSupportNote(engine, text, L"loading", supportNoteAttribute);
    appendCaniuseNote(engine, text, L"gap", 0);
    EXPECT_EQ(narrowText(text), "Limited support.");

    option(kFlagOutput, kLinks, true);
    appendSupportNote(engine, text, L"loading", supportNoteAttribute);
    std::unique_ptr<char[]> base;
    // The site address is taken from the same function the engine offers, so the test fixes the
    // form of the search link but not the site it leads to.
    const std::string site = StrStore(browserSupportBaseAddress()).getStringA(base);
    EXPECT_EQ(narrowText(text),
              "Limited support. Visit " + site + "/#search=loading%20attribute for more information.");
    // An attribute note adds the word "attribute" to the search, so "loading" becomes
    // "loading%20attribute" with its space escaped. The kind 0 used here adds no word, and "gap"
    // stays alone.
    text.setString(L"New.");
    appendCaniuseNote(engine, text, L"gap", 0);
    EXPECT_EQ(narrowText(text), "New. Visit " + site + "/#search=gap for more information.");
}

TEST_F(MessageHelpers, MathmlLengthNoteStopsAfterThree)
{
    // Each round makes a new attribute, so the limit of three has to be counted across calls on
    // the engine and cannot live in the attribute.
    for (int line = 1; line <= 4; line++) {
        TagDisAtt attribute(&engine, 1);
        StrStoreEx name(L"width");
        // The name's base location is the only place given to the attribute, and its line differs
        // in each round. That lets the notes be told apart afterwards.
        name.setBaseLoc(LocStore(line, 8));
        attribute.setName(name);
        noteMathmlUnitlessLength(engine, attribute);
    }
    std::vector<MessageClass *> notes = withId(2012090600);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[2]->getLineNum(), 3);
    EXPECT_EQ(notes[0]->getType(), MessageClass::typeMessage);
    EXPECT_EQ(narrow(notes[0]->getCategoryText()), "MathML");
    EXPECT_EQ(text(notes[0]), "A number without a unit is interpreted as a multiple of the default value and is "
                              "accepted for backward compatibility. However, this form should be avoided; instead use "
                              "explicit units for clarity. This message is displayed up to 3 times.");
}

// Both argument values are sent twice, and one note of each id is left. The two notes keep
// separate allowances: the calls with 1 do not use up the one for 0.
TEST_F(MessageHelpers, PhpShortTagNotesComeOnce)
{
    notePhpShortTag(engine, 1);
    notePhpShortTag(engine, 1);
    notePhpShortTag(engine, 0);
    notePhpShortTag(engine, 0);
    ASSERT_EQ(withId(2012102500).size(), 1u);
    EXPECT_EQ(withId(2012102500)[0]->getType(), MessageClass::typeMessage);
    ASSERT_EQ(withId(2012070600).size(), 1u);
    EXPECT_EQ(text(withId(2012070600)[0]),
              "Escaping to PHP with \"<?\" instead of \"<?php\" is generally not recommended and is less portable. "
              "This message is displayed only once.");
    EXPECT_EQ(withId(2012070600)[0]->getType(), MessageClass::typeWarning);
}

TEST_F(MessageHelpers, FilteredDigitNotesLeaveTheirAllowance)
{
    const LocStore at(2, 5);
    // Only some other category may pass: the note is rejected and does not count.
    store().categoryList.addString(L"Something else");
    // The note belongs to the category "General", which is not in the list, so the store turns it
    // away.
    noteTooManyDigits(engine, 2, 17, 2012051800, &at, 1);
    EXPECT_EQ(store().count(), 0u);
    // The counter may rise only when a note is really stored. Otherwise a filtered note would use
    // up part of the allowance of later ones.
    EXPECT_EQ(ruleVariables(engine).getVariableInt(L"getnum_too_many_digits_after_decimal_warning_msgcount"), 0);

    store().categoryList.clear();
    // Three calls meet an allowance of two. Had the rejected note above been counted, only one of
    // these would have been stored instead of two.
    for (int i = 0; i < 3; i++) {
        const LocStore place(3 + i, 1);
        noteTooManyDigits(engine, 2, 17, 2012051800, &place, 1);
    }
    std::vector<MessageClass *> notes = withId(2012051800);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(text(notes[0]), "Possibly too many digits (17) after the decimal point. Ensure that this is correct, "
                              "necessary, and/or as desired. This message is displayed up to 2 times.");
    EXPECT_EQ(notes[0]->getType(), MessageClass::typeWarning);
    EXPECT_EQ(narrow(notes[0]->getCategoryText()), "General");
}

TEST_F(MessageHelpers, CssErrorsBringTheirWcagNote)
{
    // This message is built for the store but not added to it, as the count of 0 below confirms.
    // Whatever is found later is therefore the WCAG note alone.
    MessageClass error(&store());
    error.editText().setString(L"Bad value.");
    error.setLocation(LocStore(6, 2));
    addWcagCssNote(engine, error);
    EXPECT_EQ(store().count(), 0u);
    wcagOn(true);
    addWcagCssNote(engine, error);
    std::vector<MessageClass *> notes = withId(2012032600);
    ASSERT_EQ(notes.size(), 1u);
    // The note quotes the whole text of the CSS error after "Details:" and also takes over its
    // line, 6, so both have to be set on the error before the call.
    EXPECT_EQ(text(notes[0]), "A CSS error was found that may cause ambiguities and inconsistent presentations of the "
                              "page [A, 4.1.1; G134]. Details: Bad value.");
    EXPECT_EQ(notes[0]->getLineNum(), 6);
}

// Each call replaces the text it is given: the starting "old" never shows up in a result, and a
// call with nothing to say leaves the text empty.
TEST_F(MessageHelpers, ElementDescriptions)
{
    ZrNodeClass node;
    node.setTagName(StrStore(L"div"));
    // An attribute with an empty value is left out of every description below, although this one
    // comes first on the node.
    node.addAttribute(L"class", L"");
    node.addAttribute(L"ID", L"main");
    node.addAttribute(L"for", L"  a   b ");
    StrStore text(L"old");
    EXPECT_EQ(narrowText(describeElementAttributes(engine, text, &node, 0x3)), "(with ID=\"main\") ");
    // With 0x4 the "for" value joins the ID. Its outer spaces are dropped and the run of three
    // inside becomes one, so "  a   b " reads "a b".
    EXPECT_EQ(narrowText(describeElementAttributes(engine, text, &node, 0x4)), "(with for=\"a b\", ID=\"main\") ");
    EXPECT_EQ(narrowText(describeElementAttributes(engine, text, &node, 0x1)), "");
    EXPECT_EQ(narrowText(describeElementAttributes(engine, text, nullptr, 0x4)), "");

    StrStoreEx name(L"section");
    name.setBaseLoc(LocStore(7, 3));
    StructureItem item;
    // The item holds a pointer to the name and no text of its own, so name has to outlive every
    // use of the item.
    item.text = &name;
    result.structure->addItem(&item);
    EXPECT_EQ(narrowText(appendStartedInLine(engine, text, L"section")), "(which was started in line 7) ");
    EXPECT_EQ(narrowText(appendStartedInLine(engine, text, L"table")), "");
}

TEST_F(MessageHelpers, HtmlServedAsSomethingElseIsRefused)
{
    // The blank line and the tab before the doctype are part of the case: the document must still
    // be recognised as HTML behind leading white space.
    job.document.addLine(L"  ", 0);
    job.document.addLine(L"\t<!DOCTYPE HTML>", 0);
    EXPECT_TRUE(abortForNonHtmlMediaType(engine, StrStore(L"text/plain")));
    std::vector<MessageClass *> found = withId(2016040100);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(text(found[0]), "Aborting validation because this document looks like HTML but was served with the "
                              "non-HTML Internet media type (MIME type) \"text/plain\". HTML documents should be "
                              "delivered with \"text/html\" (and XHTML with \"application/xhtml+xml\").");
    EXPECT_TRUE(engine.isAborted());
    EXPECT_TRUE(found[0]->isForced());

    // A second engine is used because the first one is now aborted. Its document has an html tag
    // but no doctype, and that alone does not lead to a refusal.
    ValEngine other;
    JobClass plain;
    plain.document.addLine(L"<html>", 0);
    other.run().context.job = &plain;
    EXPECT_FALSE(abortForNonHtmlMediaType(other, StrStore(L"text/plain")));
    // plain is declared after other and is therefore destroyed first. Clearing the context here
    // keeps other from holding a pointer to a job that no longer exists when its own destructor
    // runs.
    other.run().context = RunContext();
}

TEST_F(MessageHelpers, MinimizedAttributeForms)
{
    struct Case {
        bool xml;
        bool hasValue;
        const wchar_t *name;
        const wchar_t *value;
        bool expected;
    };
    // In HTML a bare name, an empty value and the name itself in any letter case count as
    // minimized. In XML mode the bare name does not count and the case must match, so "Checked"
    // fails there, while an empty value still counts.
    const Case cases[] = {
        {false, false, L"checked", L"", true},       {false, true, L"checked", L"Checked", true},
        {false, true, L"checked", L"", true},        {false, true, L"checked", L"yes", false},
        {true, false, L"checked", L"", false},       {true, true, L"checked", L"checked", true},
        {true, true, L"checked", L"Checked", false}, {true, true, L"checked", L"", true},
    };
    for (const Case &c : cases) {
        engine.docType().xmlMode = c.xml ? 1 : 0;
        TagDisAtt attribute(&engine, 1);
        attribute.setNameText(c.name);
        // Having a value is recorded apart from the value itself. This separates a bare name from
        // one with an empty value, which give different answers in XML mode.
        if (c.hasValue) {
            attribute.setValue(StrStoreEx(c.value));
            attribute.setHasValue();
        }
        EXPECT_EQ(isMinimizedAttributeForm(engine, attribute), c.expected) << c.xml << " " << narrow(c.value);
    }
    engine.docType().xmlMode = 0;
}

TEST_F(MessageHelpers, SmallServices)
{
    // Ids from 1997000000 to 2099999999 are moved up by 47000000, and all others give -1. The
    // highest result, 2146999999, still fits in an int32_t, whose limit is 2147483647.
    EXPECT_EQ(derivedMessageId(1996999999), -1);
    EXPECT_EQ(derivedMessageId(1997000000), 2044000000);
    EXPECT_EQ(derivedMessageId(2099999999), 2146999999);
    EXPECT_EQ(derivedMessageId(2100000000), -1);
    EXPECT_EQ(derivedMessageId(-1), -1);

    EXPECT_FALSE(isHttpsPageTest(engine));
    EXPECT_EQ(engine.run().securePage, 0);
    // The scheme is in capitals on purpose, since it has to be recognised in any case. The earlier
    // answer, stored as securePage 0, must not be reused once the name changes.
    job.settings.documentName.setString(L"HTTPS://example.org/");
    EXPECT_TRUE(isHttpsPageTest(engine));
    EXPECT_EQ(engine.run().securePage, 1);
    job.settings.documentName.clear();
    // The name is empty now, so the address no longer speaks for https; with flag 0x100 set the
    // page must still count as secure.
    job.settings.documentFlags = 0x100;
    EXPECT_TRUE(isHttpsPageTest(engine));

    engine.places().current = LocStore(10, 1);
    result.counters.setAt(2, 3, 0);
    // The result is the current line less the counter: 10 - 3 = 7. With 20 in the counter the
    // difference would be -10, and 0 is returned instead of a negative count.
    EXPECT_EQ(linesChecked(engine), 7);
    result.counters.setAt(2, 20, 0);
    EXPECT_EQ(linesChecked(engine), 0);

    option(OutputFlag::featureNotes, true);
    EXPECT_TRUE(isOutputFlag0x800(engine));
    EXPECT_TRUE(isFeatureNoteInert(engine));
    option(OutputFlag::featureNotes, false);
    EXPECT_FALSE(isFeatureNoteAsync(engine));
    option(EntityFlag::strictAmpersand, true);
    EXPECT_TRUE(isStrictAmpersand(engine));
    option(ValidatorFlag2::nfcCheck, false);
    EXPECT_FALSE(isNfcCheck(engine));
    EXPECT_FALSE(isCheckingSvgPresentationAttribute(engine));
    engine.run().svgPresentationChecks = 1;
    EXPECT_TRUE(isCheckingSvgPresentationAttribute(engine));
    EXPECT_FALSE(alwaysFalseFeature(engine));
}

TEST_F(MessageHelpers, CategoryNames)
{
    StrStore name;
    EXPECT_EQ(narrowText(messageCategoryName(engine, name, 0)), "");
    EXPECT_EQ(narrowText(messageCategoryName(engine, name, 11)), "Good Style");
    ruleVariables(engine).setText(L"STYLE", L"Stil");
    // The rule variable STYLE replaces the built-in name while it holds text. Setting it to an
    // empty text below brings "Good Style" back, so an empty translation never blanks a category.
    EXPECT_EQ(narrowText(messageCategoryName(engine, name, 11)), "Stil");
    ruleVariables(engine).setText(L"STYLE", L"");
    EXPECT_EQ(narrowText(messageCategoryName(engine, name, 11)), "Good Style");
    EXPECT_EQ(narrowText(messageCategoryName(engine, name, 200)), "Unknown Category");
    EXPECT_EQ(narrowText(messageCategoryName(engine, name, 76)), "Tailwind CSS");

    // The version bits are cleared first because category 29 changes its name with them. It is
    // "General Accessibility" without WCAG 2 and takes the same name as category 23 with it.
    option(kFlagValidator3, kWcag2On | 0x200 | kWcag22, false);
    EXPECT_EQ(narrowText(messageCategoryName(engine, name, 29)), "General Accessibility");
    option(kFlagValidator3, kWcag2On, true);
    EXPECT_EQ(narrowText(messageCategoryName(engine, name, 23)), "WCAG 2.0");
    EXPECT_EQ(narrowText(messageCategoryName(engine, name, 29)), "WCAG 2.0");
    option(ValidatorFlag3::wcag21, true);
    // The bits are added one after another and none is taken away by these calls, so the newest
    // version switched on has to decide the name.
    EXPECT_EQ(narrowText(messageCategoryName(engine, name, 23)), "WCAG 2.1");
    option(kFlagValidator3, kWcag22, true);
    EXPECT_EQ(narrowText(messageCategoryName(engine, name, 23)), "WCAG 2.2");
}

// A value may hold NUL characters (a decoded escape): it stands as U+FFFD in the message, and
// neither the rest of the value nor the text after it is lost.
TEST_F(MessageHelpers, ValuesHoldingANulKeepTheRestOfTheMessage)
{
    StrStore element, attribute;
    // The length is passed because a NUL would end a text measured by its terminator. The literal
    // is d, NUL, i, v, which makes four characters.
    element.setStringAndStringLength(L"d\0iv", 4);
    attribute.setStringAndStringLength(L"al\0t", 4);
    struct Case {
        std::function<void()> send;
        const wchar_t *expected;
    };
    const LocStore place(3, 4);
    // The lambdas capture by reference, so element, attribute and place must live as long as this
    // list. Together they cover a value that is the whole message, two values inside a sentence,
    // and one beside a plain string.
    const std::vector<Case> cases = {
        {[&] { printError_Str(engine, EngineError::givenError, attribute, L"", 0, 0, place); }, L"al\uFFFDt"},
        {[&] { printErrorWithTexts(engine, EngineError::missingRequiredAttribute, element, attribute, 0, 0, place); },
         L"The <d\uFFFDiv> element is missing the required attribute \"al\uFFFDt\"."},
        {[&] { printError_Loc(engine, EngineError::missingRequiredAttribute, &place, L"p", attribute); },
         L"The <p> element is missing the required attribute \"al\uFFFDt\"."},
    };
    for (size_t k = 0; k < cases.size(); k++) {
        // Without the reset, the count of 1 and the look at index 0 would meet the message of an
        // earlier case.
        store().reset();
        cases[k].send();
        ASSERT_EQ(store().count(), 1u) << "case " << k;
        EXPECT_STREQ(store().at(0)->getText().getString(), cases[k].expected) << "case " << k;
        // The comparison above stops at the first NUL and would miss characters behind it.
        // Comparing the lengths as well proves that nothing follows the expected text.
        EXPECT_EQ(store().at(0)->getText().length(), std::wcslen(cases[k].expected)) << "case " << k;
    }
}

}  // namespace
