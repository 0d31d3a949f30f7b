// The numbered string checks with an engine attached: the role notes and marks, the options
// read from the run configuration, the document's rules and the comment locations.
#include "EngineMessagesFixture.h"

#include "api/NestedDocument.h"
#include "config/CfgStore.h"
#include "core/Exception.h"
#include "core/StrStore.h"
#include "engine/EngineEvents.h"
#include "engine/EngineOptionTests.h"
#include "engine/TagClass.h"
#include "engine/TagDis.h"
#include "engine/TagDisAtt.h"
#include "rules/general/StringChecks.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarStore.h"

namespace {

// Runs the numbered checks through the engine's interpreter. A check answers with a number and
// leaves its details in rule variables, so the tests read both.
class StringCheckServices : public EngineMessages {
protected:
    // The check gets the address of a local copy, which lives until the call returns. The mode
    // carries option bits and the number picks the check.
    int64_t check(int32_t mode, int32_t number, const wchar_t *text)
    {
        StrStore value(text);
        return checkStringExRP(*engine.getInterpreter(), mode, number, &value);
    }
    int64_t bits(int32_t word, const wchar_t *text)
    {
        return checkString(*engine.getInterpreter(), word, StrStore(text));
    }
    // An unset variable reads as "(missing)", which keeps it apart from one that was set to an
    // empty text. The typeface tests depend on that difference.
    std::wstring variable(const wchar_t *name)
    {
        SymbolValueEntry *entry = ruleVariables(engine).find(name);
        return entry != nullptr ? std::wstring(entry->value.getText()) : L"(missing)";
    }
};

TEST_F(StringCheckServices, NewRolesAreNotedThreeTimesInAttributePrograms)
{
    InterpreterW &in = *engine.getInterpreter();
    in.setEventMode(InterpreterW::programStartOfValidation);
    // The role's number comes back in every kind of program; the event mode decides about the note
    // alone.
    EXPECT_EQ(check(2, 34, L"generic"), 76);
    EXPECT_EQ(store().count(), 0u);  // only attribute programs note the role

    in.setEventMode(InterpreterW::programAttribute);
    EXPECT_EQ(check(2, 34, L"generic"), 76);
    std::vector<MessageClass *> notes = withId(2021051202);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(text(notes[0]), "The \"generic\" role is a relatively new WAI-ARIA 1.2 role and is not WAI-ARIA 1.1 "
                              "compatible. This message is displayed up to 3 times.");
    // Each role has a counter of its own, kept under a variable name that ends in the role.
    EXPECT_EQ(variable(L"wai_aria_role_12_compat_msgcount_generic"), L"1");
    // The store drops a repeat of the last message: the count is given back.
    EXPECT_EQ(check(2, 34, L"generic"), 76);
    EXPECT_EQ(variable(L"wai_aria_role_12_compat_msgcount_generic"), L"1");
    // After the third showing no more.
    ruleVariables(engine).setVariableInt(L"wai_aria_role_12_compat_msgcount_meter", 3);
    EXPECT_EQ(check(2, 34, L"meter"), 78);
    EXPECT_EQ(withId(2021051202).size(), 1u);
    // The counter still moves from 3 to 4 although no note was added, so it counts uses past the
    // limit too.
    EXPECT_EQ(variable(L"wai_aria_role_12_compat_msgcount_meter"), L"4");
    // A role of the later drafts is no "1.2 role": it gets neither note.
    EXPECT_EQ(check(2, 34, L"mark"), 84);
    // image is img's other name: the role checks get img's number.
    EXPECT_EQ(check(2, 34, L"image"), 21);
    EXPECT_EQ(withId(2021051202).size(), 1u);
    EXPECT_EQ(withId(2017031401).size(), 0u);
    EXPECT_EQ(variable(L"wai_aria_role_12_compat_msgcount_mark"), L"(missing)");

    // WAI-ARIA 1.1 roles only with feature notes on.
    option(OutputFlag::featureNotes, false);
    EXPECT_EQ(check(2, 34, L"switch"), 65);
    EXPECT_EQ(withId(2017031401).size(), 0u);
    option(OutputFlag::featureNotes, true);
    // The role is matched without regard to case, and the note quotes it as written: "Switch"
    // gives the same 65 as "switch".
    EXPECT_EQ(check(2, 34, L"Switch"), 65);
    notes = withId(2017031401);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(text(notes[0]), "The \"Switch\" role is a WAI-ARIA 1.1 role and is not WAI-ARIA 1.0 compatible. "
                              "This message is displayed up to 3 times.");
    in.setEventMode(0);
}

TEST_F(StringCheckServices, OptionsComeFromTheRunConfiguration)
{
    // The same text is checked with the option off and then on, so the changed answer can come
    // from nothing but the option. The text without a placeholder stays at 0 with the option on.
    option(ValidatorFlag2::templatePlaceholders, false);
    EXPECT_EQ(check(0, 22, L"Dear {name},"), 0);
    option(ValidatorFlag2::templatePlaceholders, true);
    EXPECT_EQ(check(0, 22, L"Dear {name},"), 1);
    EXPECT_EQ(check(0, 22, L"Dear you,"), 0);

    option(kFlagLinkChecking, 0x8000, true);
    EXPECT_EQ(bits(0x600, L"mailto:not an address"), 1);
    option(kFlagLinkChecking, 0x8000, false);
    EXPECT_EQ(bits(0x600, L"mailto:not an address"), 0);
}

// Bit 0x1 of the run state and the document type both change which names are accepted, so the same
// kind of text is tried under each setting.
TEST_F(StringCheckServices, NameTokensAndMetaNamesFollowTheDocument)
{
    engine.docType().flags = 0x100 | 0x10;  // HTML 4
    EXPECT_EQ(bits(8, L"a1-b"), 1);
    EXPECT_EQ(bits(8, L"1a"), 0);
    // With 0x200000 added, blanks between the names and after the last one are accepted.
    EXPECT_EQ(bits(8 | 0x200000, L"a b "), 1);
    EXPECT_EQ(bits(8, L"_ctl0:x$y"), 1);  // run-state bit 0x1 is clear
    EXPECT_EQ(check(0, 50, L"sailthru.title"), 1);
    // Setting the bit turns two earlier answers from 1 to 0: the name with a colon and a dollar
    // sign, and the dotted meta name.
    engine.run().flags |= 0x1;
    EXPECT_EQ(bits(8, L"_ctl0:x$y"), 0);
    EXPECT_EQ(check(0, 50, L"sailthru.title"), 0);
    // Cleared again so that the HTML5 answer below is not affected by the stricter setting.
    engine.run().flags &= ~0x1u;
    engine.docType().flags = 0x100 | 0x40000;  // HTML5
    // HTML5 accepts a leading digit and a dollar sign, where HTML 4 refused "1a" above.
    EXPECT_EQ(bits(8, L"1a$"), 1);
}

TEST_F(StringCheckServices, CommentHyphensAreLocatedInTheCurrentTag)
{
    ASSERT_NE(engine.getCurrentTag(), nullptr);
    StrStoreEx &tagText = engine.getCurrentTag()->text;
    // The locations are worked out against the current tag, so its text must equal the text given
    // to the check.
    tagText.setText(L"!-- a --- b --", false);
    tagText.setBaseLoc(LocStore(3, 10));
    // Filled with a false location first, to prove that the check writes the entry itself.
    engine.rules().locations[0] = LocStore(99, 99);
    EXPECT_EQ(check(0, 5, L"!-- a --- b --"), 1);
    EXPECT_EQ(engine.rules().locations[0].getLine(), 3);
    EXPECT_EQ(engine.rules().locations[1].getLine(), 3);
    // Entry 0 stands at the start of the tag text and entry 1 at the run of three hyphens. In "!--
    // a --- b --" the run begins at offset 6, hence a distance of 6 and a length of 3.
    EXPECT_EQ(engine.rules().locations[1].getColumn() - engine.rules().locations[0].getColumn(), 6);
    EXPECT_EQ(engine.rules().locations[1].getLength(), 3);
    // Another text resets both.
    EXPECT_EQ(check(0, 5, L"!-- x -- y"), 1);
    // The answer is still 1, but this text is not the current tag's, so no place in the document
    // can be given and the old locations must not survive.
    EXPECT_FALSE(engine.rules().locations[0].isValid());
    EXPECT_FALSE(engine.rules().locations[1].isValid());
}

}  // namespace

namespace {

// Adds a hand-built current tag, because the autofill check and the SVG check look at the element
// and its attributes as well as at the text they are given.
class AutofillControls : public StringCheckServices {
protected:
    // The current tag: the element and its attributes as name/value pairs (a null value: none).
    void currentTag(const wchar_t *element, std::initializer_list<std::pair<const wchar_t *, const wchar_t *>> atts)
    {
        TagDis &tag = engine.getCurrentTag()->tagDis;
        // Slot 0 holds the element's name, so the attributes are numbered from 1.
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
        // The count includes the element: two attributes give 3. Setting it on each call also
        // hides attributes left from a longer tag, so an input without attributes does not inherit
        // the type of the tag before it.
        tag.entryCount = tag.count = slot;
    }
    // Runs array check 11 on a list of one token and returns "pass", or the text the check left
    // behind.
    std::wstring details(const wchar_t *field)
    {
        VarStore tokens;
        tokens.makeArray();
        tokens.addArrayText(field);
        // Removed before the call so that the details of an earlier failure cannot be read as
        // those of this one.
        ruleVariables(engine).remove(L"checkarray11details");
        if (checkArrayRP(*engine.getInterpreter(), 0, 11, tokens, nullptr) == 1)
            return L"pass";
        return variable(L"checkarray11details");
    }
};

TEST_F(AutofillControls, FieldsMustSuitTheControl)
{
    currentTag(L"input", {{L"TYPE", L"number"}});
    // The attribute name is found in upper case and quoted that way in the details. A number field
    // refuses a whole date but takes bday-year, which is a plain number.
    EXPECT_EQ(details(L"bday"), L"\"bday\" is not valid for <input> elements with TYPE=\"number\"");
    EXPECT_EQ(details(L"bday-year"), L"pass");
    currentTag(L"textarea", {});
    EXPECT_EQ(details(L"bday"), L"pass");
    currentTag(L"div", {});
    EXPECT_EQ(details(L"bday"), L"\"bday\" is not valid for this control type");
    currentTag(L"input", {});
    // With no type attribute to quote, the details say "of this type". A single-line input refuses
    // street-address, while the hidden input below accepts it.
    EXPECT_EQ(details(L"street-address"), L"\"street-address\" is not valid for <input> elements of this type");
    EXPECT_EQ(details(L"given-name"), L"pass");
    currentTag(L"input", {{L"type", L"hidden"}});
    EXPECT_EQ(details(L"street-address"), L"pass");
    currentTag(L"input", {{L"type", L"frobnicate"}});
    EXPECT_EQ(details(L"email"), L"pass");  // an unknown type counts as text
}

}  // namespace

namespace {

// The engine reads the typeface lists from a configuration of its own with the default lists.
class TypefaceChecks : public StringCheckServices {
protected:
    void SetUp() override
    {
        StringCheckServices::SetUp();
        cfg.clearLists();
        // The engine keeps the address of this object, so cfg must stay alive for as long as the
        // engine may read it.
        engine.run().cfg = &cfg;
    }
    void TearDown() override
    {
        // Detached before the base class tears down. cfg belongs to the derived fixture and is
        // destroyed before the base's members, so the pointer would otherwise outlive it.
        engine.run().cfg = nullptr;
        StringCheckServices::TearDown();
    }
    CfgStore cfg;
};

TEST_F(TypefaceChecks, WebSafeListsReportEachTypefaceOncePerDocument)
{
    EXPECT_EQ(check(0, 19, L"Times New Roman"), 1);
    EXPECT_EQ(check(0, 19, L"Gill Sans"), 0);

    EXPECT_EQ(check(1, 20, L"Arial, sans-serif"), 1);
    // A list made up of web-safe faces passes without setting the variable at all.
    EXPECT_EQ(variable(L"checkstringex20list"), L"(missing)");
    EXPECT_EQ(check(1, 20, L"Consolas, Ariel, Verdana, monospace"), 0);
    // Of the four names, Consolas and Ariel are listed, Verdana is the one web-safe face, and the
    // generic monospace is counted in neither group.
    EXPECT_EQ(variable(L"checkstringex20list2"), L"\"Consolas\", \"Ariel\"");
    EXPECT_EQ(variable(L"checkstringex20list2num"), L"2");
    EXPECT_EQ(variable(L"checkstringex20numwebsafe"), L"1");
    // Consolas is a known face that is not web-safe, so the unknown list holds Ariel alone, with
    // the nearest known spelling suggested.
    EXPECT_EQ(variable(L"checkstringex20unknownlist"), L"\"Ariel\" (should this be \"Arial\"?)");
    EXPECT_EQ(variable(L"checkstringex20unknownlistnum"), L"1");
    EXPECT_EQ(variable(L"checkstringex20extrainfo").rfind(L"Consolas is a monospace", 0), 0u);
    EXPECT_EQ(variable(L"checkstringex20list"), L"\"Consolas\", \"Ariel\"");
    EXPECT_EQ(variable(L"checkstringex20listnum"), L"2");
    // With a web-safe face in the list the others are not remembered as reported.
    EXPECT_EQ(check(0, 20, L"Consolas"), 0);
    EXPECT_EQ(variable(L"checkstringex20list"), L"\"Consolas\"");
    // Without one they are, and the second run lists nothing.
    EXPECT_EQ(check(0, 20, L"Consolas"), 1);
    // Empty and not missing: the second run sets the list again and finds nothing new to put in
    // it.
    EXPECT_EQ(variable(L"checkstringex20list"), L"");
    EXPECT_EQ(variable(L"checkstringex20listnum"), L"0");
    // Without mode bit 1 only the listed faces make the answer 0.
    EXPECT_EQ(check(0, 20, L"Gill Sans"), 0);
    // Gill Sans was remembered by the call before, so the same text now passes.
    EXPECT_EQ(check(0, 20, L"Gill Sans"), 1);
}

TEST_F(TypefaceChecks, FamiliesAreCountedAfterTheFourMainOnesAreTakenOut)
{
    option(OutputFlag::featureNotes, true);
    EXPECT_EQ(check(0, 21, L"Arial, Georgia"), 1);
    EXPECT_EQ(variable(L"checkstringex21recgenlast"), L"1");
    // A passing check leaves no message variable behind, so this has to be read before the first
    // failing call.
    EXPECT_EQ(variable(L"checkstringex21msg"), L"(missing)");
    EXPECT_EQ(check(0, 21, L"Nosuch One, Nosuch Two, Arial Bold, Courier"), 0);
    std::wstring message = variable(L"checkstringex21msg");
    // "Arial Bold" is counted and quoted as "Arial". One sans-serif and one monospace face make
    // two families, and the two unrecognized names go into a sentence of their own.
    EXPECT_EQ(message,
              L"Typefaces from more than one family were given. Typically, for a consistent look, the typefaces should "
              L"all be from the same font family. Number of serif family typefaces: 0, sans-serif: 1 (\"Arial\"), "
              L"cursive: 0, fantasy: 0, monospace: 1 (\"Courier\"), other: 0. The following typefaces were not "
              L"recognized (check spelling): \"Nosuch One\", \"Nosuch Two\".");
    EXPECT_EQ(variable(L"checkstringex21numunrec"), L"2");
    EXPECT_EQ(variable(L"checkstringex21msgtype"), L"8");
    EXPECT_EQ(variable(L"checkstringex21msgid"), L"2008122900");
    // The unknown faces are remembered: the second time only the families are reported.
    EXPECT_EQ(check(0, 21, L"Nosuch One, Nosuch Two, Arial, Courier"), 0);
    // With the unknown names already reported, the count falls to 0 and both the message number
    // and its type change to those of the family message.
    EXPECT_EQ(variable(L"checkstringex21numunrec"), L"0");
    EXPECT_EQ(variable(L"checkstringex21msgid"), L"2006051900");
    EXPECT_EQ(variable(L"checkstringex21msgtype"), L"64");
    // One face left after the main families: nothing more is asked.
    EXPECT_EQ(check(0, 21, L"Wingdings"), 1);
    EXPECT_EQ(variable(L"checkstringex21recgenlast"), L"0");
}

TEST_F(TypefaceChecks, CommonLookAndFeelFacesAndTheViewportOfAccessibleAndAmpDocuments)
{
    option(ValidatorFlag2::clfChecking, false);
    // With the option off, a face that is refused below passes.
    EXPECT_EQ(check(0, 25, L"Comic Sans MS"), 1);
    option(ValidatorFlag2::clfChecking, true);
    EXPECT_EQ(check(0, 25, L"Comic Sans MS, Verdana"), 0);
    EXPECT_EQ(variable(L"checkstringex25msgid"), L"2009080501");
    EXPECT_EQ(variable(L"checkstringex25msgtype"), L"8");
    EXPECT_EQ(variable(L"checkstringex25numunrec"), L"2");
    EXPECT_NE(variable(L"checkstringex25msg").find(L"comply with CLF: \"Comic Sans MS\", \"Verdana\". The default"),
              std::wstring::npos);
    EXPECT_EQ(check(0, 25, L"Verdana, Tahoma"), 0);
    EXPECT_EQ(variable(L"checkstringex25msgid"), L"2009081004");
    // Verdana was named by the call before, so Tahoma is the one face counted here. Once Tahoma
    // has been named too, the next call passes.
    EXPECT_EQ(variable(L"checkstringex25numunrec"), L"1");
    EXPECT_EQ(check(0, 25, L"Tahoma"), 1);

    option(ValidatorFlag2::accessibility, true);
    EXPECT_EQ(check(0, 67, L"maximum-scale=4"), 0);
    EXPECT_EQ(variable(L"checkstringex67details"),
              L"maximum-scale should be 5.0 or greater for accessibility best practice");
    EXPECT_EQ(variable(L"checkstringex67msgtype"), L"8");
    EXPECT_EQ(check(0, 67, L"maximum-scale=0.5"), 0);
    // The text gives no initial-scale, so a default greater than 0.5 is compared. Both problems
    // are reported, joined by a semicolon.
    EXPECT_EQ(variable(L"checkstringex67details"),
              L"initial-scale is greater than maximum-scale; a maximum-scale value less than 3.0 fails accessibility");
    option(ValidatorFlag2::accessibility, false);

    // The AMP note needs mode bit 1 and document type bit 0x1000000 together. Each is tried alone
    // first and must leave the variable unset, and the viewport itself passes all three times.
    EXPECT_EQ(check(1, 67, L"width=device-width"), 1);
    EXPECT_EQ(variable(L"ampstuff"), L"(missing)");
    setDocTypeFlags(engine, getDocTypeFlags(engine) | 0x1000000, false);
    EXPECT_EQ(check(0, 67, L"width=device-width"), 1);
    EXPECT_EQ(variable(L"ampstuff"), L"(missing)");
    EXPECT_EQ(check(1, 67, L"width=device-width"), 1);
    SymbolValueEntry *amp = ruleVariables(engine).find(L"ampstuff");
    ASSERT_NE(amp, nullptr);
    // The key is given with its length, 16 characters for "hasvalidviewport", and the two must be
    // changed together.
    const VarStore *valid = amp->value.findElementByKeyText(L"hasvalidviewport", 16);
    ASSERT_NE(valid, nullptr);
    EXPECT_EQ(std::wstring(const_cast<VarStore *>(valid)->getText()), L"1");
}

TEST_F(TypefaceChecks, CssValuesGoToTheCssCheckerWhichAcceptsWhatItCannotJudge)
{
    // No CSS checker runs here (and the color-scheme grammar has not come): accepted.
    EXPECT_EQ(check(0x10, 69, L"red"), 1);
    EXPECT_EQ(check(0, 87, L"light dark"), 1);
}

TEST_F(TypefaceChecks, CssColourFormsOfTheColourCheckAskTheColourRecogniser)
{
    struct Case {
        int32_t mode;
        const wchar_t *text;
        int64_t answer;
    };
    // Mode 4 takes the rgb() form and refuses names, hsl() and rgba(). Mode 0x20 also takes colour
    // names, system colours, hsl() and hex digits. Near misses sit beside the valid forms: "#0O0"
    // has a letter O in place of a zero, and "redx" has a letter too many.
    const Case cases[] = {
        {4, L"rgb(1, 2, 3)", 1},
        {4, L"RGB(1 2 3)", 1},
        {4, L"rgb(1, 2, 3) x", 0},
        {4, L"hsl(1, 2%, 3%)", 0},
        {4, L"red", 0},
        {0x20, L"GrayText", 1},
        {0x20, L"-moz-field", 1},
        {0x20, L"#abcd", 1},
        {0x20, L"#0O0", 0},
        {0x20, L"redx", 0},
        {0x20, L"hsl(1 2% 3%)", 1},
        {0x20, L"transparent", 1},
        // The function form reads the arguments as a colour, not only the parentheses.
        {4, L"rgb(1,2)", 0},
        {4, L"rgb(bogus)", 0},
        {4, L"rgb(1 2 3 / 50%)", 1},
        {4, L"rgb(1,2,3", 0},
        {4, L"rgb()", 0},
        {4, L"rgba(1,2,3,.5)", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(check(c.mode, 69, c.text), c.answer) << c.text;
}

}  // namespace

namespace {

TEST_F(StringCheckServices, ConversionSevenResolvesAgainstTheDocumentUrl)
{
    InterpreterW &in = *engine.getInterpreter();
    StrStore out;
    convertStringEx(in, out, 7, StrStore(L" ../a b.html#top "));
    EXPECT_EQ(std::wstring(out.getString()), L"../a b.html#top");  // the document has no URL: trimmed
    job.settings.sourceFileName.setString(L"https://example.com/dir/page.html");
    // Reset along with the new file name, so that the base address is taken from that name.
    job.settings.sourceUrl.reset();
    convertStringEx(in, out, 7, StrStore(L"../a.html?q=1#top"));
    // The document lies in /dir/, so "../a.html" climbs to the root. The query is kept and the
    // fragment "#top" is dropped.
    EXPECT_EQ(std::wstring(out.getString()), L"https://example.com/a.html?q=1");
    // A text with problems of its own is only trimmed.
    convertStringEx(in, out, 7, StrStore(L" ../a b.html#top "));
    // The same text as in the first conversion. It holds a blank inside, so it stays unresolved,
    // fragment included, although the document now has an address.
    EXPECT_EQ(std::wstring(out.getString()), L"../a b.html#top");
    convertStringEx(in, out, 7, StrStore(L"http://[::1"));
    // The bracket of the IPv6 host is never closed, so the text cannot be resolved and comes back
    // unchanged.
    EXPECT_EQ(std::wstring(out.getString()), L"http://[::1");
}

}  // namespace

namespace {

TEST_F(AutofillControls, CheckSeventyFiveQueuesAnSvgDocumentOfTheNamedAttribute)
{
    const wchar_t *url = L"data:image/svg+xml,<svg xmlns='http://www.w3.org/2000/svg'></svg>";
    // The order matters: alt becomes attribute 1 and src attribute 2, and the rule variable
    // "index" picks between them by that number.
    currentTag(L"img", {{L"alt", L""}, {L"src", url}});
    EXPECT_EQ(check(8, 75, url), 1);  // no "index": nothing queued
    // The list may not exist before something is queued, so a null pointer counts as zero
    // documents.
    EXPECT_EQ(engine.nestedDocuments ? engine.nestedDocuments->getCount() : 0u, 0u);
    ruleVariables(engine).setVariableInt(L"index", 1);
    EXPECT_EQ(check(8, 75, url), 1);  // the alt value holds no SVG
    EXPECT_EQ(engine.nestedDocuments ? engine.nestedDocuments->getCount() : 0u, 0u);
    ruleVariables(engine).setVariableInt(L"index", 2);
    // Now the index points at src, so the missing mode bit is the one reason left for queuing
    // nothing. The answer is 1 in every call, which means it cannot show whether a document was
    // queued.
    EXPECT_EQ(check(0, 75, url), 1);  // without bit 8
    EXPECT_EQ(engine.nestedDocuments ? engine.nestedDocuments->getCount() : 0u, 0u);
    EXPECT_EQ(check(8, 75, url), 1);
    ASSERT_TRUE(engine.nestedDocuments);
    ASSERT_EQ(engine.nestedDocuments->getCount(), 1u);
    NestedDocument *record = engine.nestedDocuments->get(0);
    EXPECT_EQ(std::wstring(record->title()), L"data: SVG document");
    // The queued text is what follows the comma of the data URL, without the "data:image/svg+xml"
    // prefix.
    EXPECT_EQ(std::wstring(record->text.getString()), L"<svg xmlns='http://www.w3.org/2000/svg'></svg>");
    // Drops the queued document so that none is left when the fixture is torn down.
    engine.nestedDocuments.reset();
}

}  // namespace
