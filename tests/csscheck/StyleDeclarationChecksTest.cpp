// The declaration checks on style text parsed in-process: names not accepted where they stand
// and their hints, the event that rewrites or cancels that message, the pseudo-element limits,
// proprietary values in standards-compliant mode, and the missing-semicolon question.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/StrStoreEx.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "csscheck/StyleChecker.h"
#include "engine/EngineEvents.h"
#include "rules/lang/ZrProgramStore.h"
#include "tests/engine/EngineMessagesFixture.h"

namespace {

// Tests either run check() on a whole sheet or call parse(), alter the parsed rules and
// declarations by hand, and then call one check directly. Results are read through found(), which
// leaves out the two colour pairing notes. Some tests also install script functions in the
// interpreter, which holds them by plain pointer while the fixture owns them.
class DeclarationChecks : public EngineMessages {
protected:
    // The interpreter must let go of the functions before the fixture's members are destroyed, or
    // it would be left pointing at a program that no longer exists. The base teardown follows once
    // that link is cut.
    void TearDown() override
    {
        engine.getInterpreter()->setFunctionsProgram(nullptr);
        EngineMessages::TearDown();
    }

    // A new checker and an empty message store.
    void restart()
    {
        checkerHolder = std::make_unique<StyleChecker>(&engine);
        // Also detaches the script functions, so a test that needs them defines them after this
        // call. Run flags, options and the interpreter's variables are not reset here.
        engine.getInterpreter()->setFunctionsProgram(nullptr);
        result.messages = std::make_unique<MsgStore>(&engine);
    }
    // Parses the text as a <style> element's content, placed from line 1, column 1.
    void parse(const wchar_t *css)
    {
        StrStoreEx text{StrStore(css)};
        text.setBaseLoc(LocStore(1, 1));
        checker().parseStyleElement(text, false);
    }
    // Parses and checks.
    void check(const wchar_t *css)
    {
        // The two halves can be called separately, which lets a test change contexts or marks
        // between parsing and checking.
        parse(css);
        checker().checkStyleRules();
    }
    // Refers to the current checker only. After restart() a reference taken earlier, or a
    // declaration of its sheet, is no longer valid.
    StyleChecker &checker() { return *checkerHolder; }
    // The messages, less the block checks' notes on a colour without its partner.
    std::vector<MessageClass *> found()
    {
        std::vector<MessageClass *> list;
        for (MessageClass *m : all())
            if (m->getMsgId() != 1020715166 && m->getMsgId() != 1020715167)
                list.push_back(m);
        return list;
    }
    // Searches what found() returns, so the two colour notes can't be found this way even when
    // asked for by id.
    std::vector<MessageClass *> foundWithId(int32_t id)
    {
        std::vector<MessageClass *> list;
        for (MessageClass *m : found())
            if (m->getMsgId() == id)
                list.push_back(m);
        return list;
    }
    // Compiles the source into a function table and hands it to the interpreter. An earlier
    // program is destroyed by the assignment, so it has to be detached first, which restart()
    // does.
    void defineFunctions(const wchar_t *source)
    {
        program = std::make_unique<ZrProgramStore>(nullptr, 1);
        program->tokenize(StrStoreEx(StrStore(source)), ZrProgramStore::buildFunctionTable);
        // A failed assertion leaves only this helper, before the program is installed; the test
        // itself goes on without functions.
        ASSERT_FALSE(program->hasError());
        // The interpreter gets a bare pointer, and the member keeps the program alive for as long
        // as the checks may call it.
        engine.getInterpreter()->setFunctionsProgram(program.get());
    }
    // The texts of the stored messages, one a line: "type|id|text".
    std::string listing()
    {
        std::string out;
        // Reading the id through getMsgId() shows -1 for messages without one, which is why many
        // expected lines begin with "1|-1|".
        for (MessageClass *m : found())
            out += std::to_string(m->getType()) + "|" + std::to_string(m->getMsgId()) + "|" + text(m) + "\n";
        return out;
    }

    // Created with the fixture, so a test with a single sheet can start without restart().
    std::unique_ptr<StyleChecker> checkerHolder = std::make_unique<StyleChecker>(&engine);
    std::unique_ptr<ZrProgramStore> program;
};

// The message types as the store holds them; the same numbers open the lines of listing().
constexpr int kError = 1;
constexpr int kWarning = 2;

}  // namespace

// The message is made of two parts, whether the name is unknown or merely misplaced, and a hint
// chosen by the name. Comparing whole texts catches a wrong pairing of the two.
TEST_F(DeclarationChecks, ANameNotAcceptedWhereItStandsIsReportedWithItsHint)
{
    struct Case {
        const wchar_t *css;
        const char *message;  // the one message expected, whole
    };
    // The hint depends on what can be recognised: "font size" starts with a known property, so a
    // colon is suspected, while "colr size" does not and counts as misspelled. solid-color gets no
    // hint at all. In the last case \6f is the letter o and \71 is q, so the first name becomes
    // color and only zzqq is left to report.
    const Case cases[] = {
        {L"p { zzqq: 1 }", "The \"zzqq\" property is not a recognized property. Is it misspelled?"},
        {L"p { After: 1 }",
         "The \"After\" property is not a recognized property. Should the ::after pseudo-element be used instead?"},
        {L"p { before: 1 }",
         "The \"before\" property is not a recognized property. Should the ::before pseudo-element be used instead?"},
        {L"p { src: url(a.woff) }", "The \"src\" property is not valid or accepted here. This property should only "
                                    "be used in an @font-face or @color-profile at-rule."},
        {L"p { unicode-range: U+0025 }", "The \"unicode-range\" property is not valid or accepted here. Should this "
                                         "property be in an @font-face at-rule?"},
        {L"p { ascent-override: 90% }", "The \"ascent-override\" property is not valid or accepted here. Should "
                                        "this property be in an @font-face at-rule?"},
        {L"p { solid-color: red }", "The \"solid-color\" property is not valid or accepted here."},
        {L"p { font size: 1px }",
         "The \"font size\" property is not a recognized property. Is there a missing colon after \"font\"?"},
        {L"p { colr size: 1px }", "The \"colr size\" property is not a recognized property. Is it misspelled?"},
        {L"p { color!important: red }",
         "The \"color!important\" property is not a recognized property. Is \"!important\" misplaced or is there "
         "a misplaced semicolon before \"!important\"? The \"!important\" declaration must be placed at the end of "
         "the property value, immediately before the semicolon, or it will have no effect (although space "
         "characters before the semicolon are allowed)."},
        {L"p { -qor-unknown: 1 }", "The \"-qor-unknown\" property is not a recognized property. Is it misspelled?"},
        // Names are decoded (the parser advises against the escapes).
        {L"p { col\\6f r: red; zz\\71 q: 1 }", "The \"zzqq\" property is not a recognized property. Is it misspelled?"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(narrow(c.css));
        restart();
        check(c.css);
        std::vector<MessageClass *> errors;
        // Other types are passed over, since the case with escapes also draws advice from the
        // parser.
        for (MessageClass *m : found())
            if (m->getType() == kError)
                errors.push_back(m);
        ASSERT_EQ(errors.size(), 1u) << listing();
        EXPECT_EQ(text(errors[0]), c.message);
        // The message on an unknown or misplaced name carries no id of its own.
        EXPECT_EQ(errors[0]->getMsgId(), -1);
    }
}

// The complete listing is compared, so any extra message fails the test, not just an error. None
// of the expected lines has the error type.
TEST_F(DeclarationChecks, DeclarationsTheirBlocksAcceptRaiseNothing)
{
    // Known properties (whose grammars have not come count their values as matched),
    // vendor-prefixed and custom names, the pseudo-properties of the HTML checks, the names of
    // descriptor and @page blocks, and @scroll-timeline, whose declarations are never checked.
    check(L"p { color: red; Color-Adjust: exact; -webkit-foo: 1; -moz-border-radius-topleft: 1px; --main: 1 }\n"
          L"q { -qor-svg-paint: red; *zoom: 1; transform: none }\n"
          L"@font-face { font-family: a; src: local(a); font-display: swap; stemv: 1 } @page { size: A4 }\n"
          L"@page { @top-left { content: \"x\" } }\n"
          L"@scroll-timeline t { zzqq: 1 } @keyframes k { from { --x: 1 } }");
    // Only the support notes of the margin boxes and @scroll-timeline, and the notes on prefixed
    // names, which program flag 611 asks for outside standards mode; and the useless form's note.
    EXPECT_EQ(listing(),
              "2|2017102323|The \"-moz-border-radius-topleft\" vendor prefixed property is now considered obsolete "
              "and/or useless. This message is displayed up to 3 times.\n"
              "2|2014100101|Margin at-rules (e.g. @bottom-left-corner, @bottom-right, @right-top, @top-left, etc.) "
              "have limited or no support. This message is displayed up to 3 times.\n"
              "2|2022071507|The @scroll-timeline at-rule has been replaced and has no support. This message is "
              "displayed up to 3 times.\n"
              "4|2009111105|[611] Found the unknown proprietary WebKit property \"-webkit-foo\". There may be other "
              "proprietary WebKit properties. This message is displayed only once.\n"
              "4|2009111101|[611] Found the proprietary Mozilla/Firefox property \"-moz-border-radius-topleft\". "
              "There may be other proprietary Mozilla/Firefox properties. This message is displayed only once.\n");
}

TEST_F(DeclarationChecks, TheEffectiveContextRoutesTheDeclaration)
{
    // Descriptor blocks, @page and its margin boxes judge the name by their own tables (a feature
    // value block takes any identifier); declarations in @scroll-timeline are never checked; the
    // rest go to the property checks.
    using C = StyleDeclContext;
    struct Case {
        // The contexts written over those the parser gave the declaration.
        C context;
        C second;
        bool reported;
    };
    // The name zzqq is unknown to all the tables, so silence means that no table was asked. That
    // happens twice: swash takes any identifier, and scrollTimeline is not checked.
    const Case cases[] = {
        {C::styleRule, C::none, true},     {C::media, C::none, true},       {C::keyframes, C::none, true},
        {C::supports, C::none, true},      {C::fontFace, C::none, true},    {C::page, C::none, true},
        {C::topLeftCorner, C::none, true}, {C::leftTop, C::none, true},     {C::property, C::none, true},
        {C::viewport, C::none, true},      {C::swash, C::none, false},      {C::scrollTimeline, C::none, false},
        {C::media, C::function, true},     {C::positionTry, C::none, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.context));
        restart();
        parse(L"p { zzqq: 1 }");
        // One plain rule is parsed and its declaration is then moved into the wanted context,
        // which spares a valid sheet for each at-rule. This has to happen before the check, which
        // chooses its path by these fields.
        auto &declaration = *static_cast<StyleObject *>(checker().parsedSheet().declarationAt(0));
        declaration.context = c.context;
        declaration.secondContext = c.second;
        // Called for this one declaration, so the checks over a whole block add nothing to the
        // count.
        checker().checkStyleDeclaration(declaration);
        EXPECT_EQ(found().size(), c.reported ? 1u : 0u) << listing();
    }
}

TEST_F(DeclarationChecks, StandardsModeTellsIeHacksAndProprietaryValues)
{
    // Bit 0x1 of the run's flags turns standards-compliant mode on, as the text of the second
    // message confirms.
    engine.run().flags |= 0x1;
    // The three rules hold a hacked name, a known prefix in mixed case and an unknown prefix. Only
    // the known one counts as proprietary; -foo-box is simply an invalid value.
    check(L"p { *zoom: 1 } q { display: -WebKit-box } r { display: -foo-box }");
    const std::vector<MessageClass *> messages = found();
    // And the display grammar's own: the old flexbox keyword's note, and -foo-box refused.
    ASSERT_EQ(messages.size(), 4u) << listing();
    EXPECT_EQ(messages[2]->getMsgId(), 2016110414);
    EXPECT_EQ(text(messages[3]).rfind("The value of the \"display\" property is invalid.", 0), 0u) << listing();
    EXPECT_EQ(text(messages[0])
                  .rfind("The \"*zoom\" property is not a recognized property. Is this an IE hack? Some "
                         "IE hacks prepend '_', '*', or '#' characters to property names",
                         0),
              0u)
        << text(messages[0]);
    EXPECT_EQ(messages[1]->getMsgId(), 2013020511);
    EXPECT_EQ(messages[1]->getType(), kError);
    EXPECT_EQ(text(messages[1]), "This value is (or contains) a proprietary value and therefore is not "
                                 "standards-compliant (standards-compliant mode is on).");
    EXPECT_EQ(messages[1]->getLineNum(), 1);
    // The first rule and the space after it fill columns 1 to 15, and "q { display: " takes 16 to
    // 28, so the value starts at 29.
    EXPECT_EQ(messages[1]->getCharNum(), 29);

    // Outside standards mode the proprietary value is only marked.
    restart();
    // restart() leaves the run's flags as they are, so the mode has to be taken back here.
    engine.run().flags = 0;
    check(L"q { display: -webkit-flex }");
    EXPECT_EQ(listing(), "");
}

// Before the message is stored, a script function can see and change its parts through variables.
// Each case changes another part and compares all that is left of the two unknown names.
TEST_F(DeclarationChecks, TheEventRewritesCancelsOrRetypesTheMessage)
{
    struct Case {
        const wchar_t *functions;
        const char *expected;  // "type|id|text" lines
    };
    // Clearing the flags drops the message for zzqq alone. The types inside the event use other
    // numbers than the stored ones: 16 arrives in the store as 1, and 8 as 2. The third case
    // prints the values the event starts with, among them flags 3 and type 16.
    const Case cases[] = {
        {L"function onUnknownCSSPropertyMessage() { if ($oucpm_property == 'zzqq') { $oucpm_msgflags = 0; } }",
         "1|-1|The \"other\" property is not a recognized property. Is it misspelled?\n"},
        {L"function onUnknownCSSPropertyMessage() { $oucpm_msgtype = 8; }",
         "2|-1|The \"zzqq\" property is not a recognized property. Is it misspelled?\n"
         "2|-1|The \"other\" property is not a recognized property. Is it misspelled?\n"},
        {L"function onUnknownCSSPropertyMessage() { $oucpm_msgtext = $oucpm_property + '/' + $oucpm_msgcat + '/' + "
         L"$oucpm_msgflags + '/' + $oucpm_msgtype; $oucpm_msgid = 2099010101; }",
         "1|2099010101|zzqq/General/3/16\n"
         "1|2099010101|other/General/3/16\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(narrow(c.functions));
        restart();
        // Must come after restart(), which detaches the functions.
        defineFunctions(c.functions);
        check(L"p { zzqq: 1; other: 2 }");
        EXPECT_EQ(listing(), c.expected);
    }
}

TEST_F(DeclarationChecks, AFailingEventBecomes460AndTheMessageStillComes)
{
    // The text is assigned before the failing expression, so the test also shows that changes made
    // up to the failure are kept.
    defineFunctions(L"function onUnknownCSSPropertyMessage() { $oucpm_msgtext = 'kept'; $y = $nosuch + 1; }");
    check(L"p { zzqq: 1 }");
    // The failure is reported under code 460, beside the message on the property and not in its
    // place.
    const std::vector<MessageClass *> failed = withCode(460);
    ASSERT_EQ(failed.size(), 1u) << listing();
    EXPECT_EQ(
        text(failed[0]).rfind("The onUnknownCSSPropertyMessage() function generated an error while executing: ", 0),
        0u);
    EXPECT_EQ(failed[0]->getLineNum(), 1);
    // Searched for and not compared whole, because the report of the failure is in the listing
    // too.
    EXPECT_NE(listing().find("1|-1|kept\n"), std::string::npos) << listing();
}

TEST_F(DeclarationChecks, InAnAtRuleTheMessageNamesItAndACustomPropertyIsRejectedInWords)
{
    // Until the at-rules have their checkers the parser steps over their blocks: the
    // declarations are put in one by hand, as the descriptor checks will reject them.
    parse(L"p { --x: 1; zzqq: 2; var(--y): 3 }");
    const ParsedStyleSheet &sheet = checker().parsedSheet();
    ASSERT_EQ(sheet.declarationCount(), 3u);
    // Throws away what the parser said about the odd names, so the listing holds only the messages
    // made below. The sheet belongs to the checker and is not affected.
    result.messages = std::make_unique<MsgStore>(&engine);
    for (size_t i = 0; i < 3; i++) {
        auto &declaration = *static_cast<StyleObject *>(sheet.declarationAt(i));
        declaration.context = StyleDeclContext::keyframes;
        // Together with the keyframes context this value makes the message speak of
        // "@-webkit-keyframes".
        declaration.atRulePrefixKind = 8;
        StyleChecker::checkStyleDeclarationArgsClass args(declaration);
        // The rejection is normally the result of a name check. Here it is set by hand before the
        // report is asked for, since only the wording is under test.
        args.setNotValidHere();
        checker().reportInvalidProperty(args);
    }
    EXPECT_EQ(listing(), "1|-1|Custom properties (variables) are not valid here.\n"
                         "1|-1|The \"zzqq\" property is not a recognized property for @-webkit-keyframes at-rules. "
                         "Is it misspelled?\n"
                         "1|-1|The var() function cannot be used here (i.e. as a property name).\n");

    // In a style rule the var() name is reported the same, and the parser's missing colon too.
    restart();
    check(L"p { var(--x): 1 }");
    EXPECT_NE(listing().find("1|-1|The var() function cannot be used here (i.e. as a property name).\n"),
              std::string::npos)
        << listing();
}

// The limits hang on marks that a rule carries for its selectors. The marks are set by hand
// between parsing and checking, so the property lists are tested apart from the selector parsing.
TEST_F(DeclarationChecks, APseudoElementsRuleLimitsItsPropertiesAndTheWarningStopsAtTen)
{
    parse(L"p::first-line { color: red; font-size: 1px; text-decoration-line: none; --x: 1; margin: 0 }\n"
          L"a:visited { border-top-color: red; Width: 1px }");
    const ParsedStyleSheet &sheet = checker().parsedSheet();
    ASSERT_EQ(sheet.ruleCount(), 2u);
    // The bit is added to the rule's flags, leaving those the parser has set.
    sheet.ruleAt(0)->flags |= StyleRule::markFirstLine;
    sheet.ruleAt(1)->flags |= StyleRule::markVisited;
    checker().checkStyleRules();
    const std::vector<MessageClass *> messages = found();
    // One property in each rule is refused: margin under ::first-line and Width under :visited.
    // The custom property --x and border-top-color pass without a word.
    ASSERT_EQ(messages.size(), 2u) << listing();
    EXPECT_EQ(messages[0]->getMsgId(), 2014100601);
    EXPECT_EQ(messages[0]->getType(), kWarning);
    EXPECT_EQ(text(messages[0]), "The \"margin\" property was used inside a declaration block of a CSS ruleset that "
                                 "contains a selector with the \"::first-line\" pseudo-element. This property is not "
                                 "allowed here and may have no effect. This message is displayed up to 10 times.");
    // margin follows "p::first-line { " and four shorter declarations, which together fill columns
    // 1 to 80.
    EXPECT_EQ(messages[0]->getCharNum(), 81);
    EXPECT_EQ(messages[1]->getMsgId(), 2014101306);
    EXPECT_EQ(text(messages[1]).rfind("The \"Width\" property was used inside", 0), 0u);

    // Eleven violations: ten warnings; the counter goes on.
    restart();
    std::wstring css = L"p::first-letter {";
    // Only the width declarations break the limit. The float, margin and border-top added after
    // the loop are allowed for ::first-letter, although margin was refused for ::first-line.
    for (int i = 0; i < 11; i++)
        css += L" width: 1px;";
    css += L" float: left; margin: 0; border-top: 0 }";
    parse(css.c_str());
    checker().parsedSheet().ruleAt(0)->flags |= StyleRule::markFirstLetter;
    checker().checkStyleRules();
    EXPECT_EQ(foundWithId(2014100602).size(), 10u) << listing();
    // The counter reaches 11 while 10 warnings are stored, so it is raised for the silent
    // violation as well.
    EXPECT_EQ(ruleVariables(engine).find(L"css_first_letter_pseudoelement_bad_prop_used_msgcount")->value.getInt(), 11);
}

// The hint is added only if the text before the colon is a property name that can be trusted as a
// sign. top, Stroke and fill get none, nor does the unknown colr.
TEST_F(DeclarationChecks, TheMissingSemicolonQuestionNeedsAPropertyNameBeforeTheColon)
{
    struct Case {
        const wchar_t *message;
        const wchar_t *text;
        // Bit 1 puts the question before the message instead of after it.
        uint32_t flags;
        bool added;
        // Null stands for the message with the hint; the loop builds that text from the flags.
        const char *result;
    };
    const char *const hint =
        "Is the previous declaration missing the ending semicolon? This appears to be a CSS property or declaration.";
    // clang-format off
    const Case cases[] = {
        {L"Bad value.", L" color : red", 0, true, nullptr},
        {L"Bad value.", L"color: red", 1, true, nullptr},
        {L"Bad value.", L"top: 0", 0, false, "Bad value."},
        {L"Bad value.", L"Stroke: red", 0, false, "Bad value."},
        {L"Bad value.", L"colr: red", 0, false, "Bad value."},
        {L"Bad value.", L"fill: red", 0, false, "Bad value."},
        {L"Bad value.", L"", 0, false, "Bad value."},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(narrow(c.text));
        // The call changes the message in place, so each case needs a new one.
        StrStore message(c.message);
        EXPECT_EQ(checker().addMissingSemicolonHint(nullptr, message, c.text, c.flags), c.added);
        // With flag 0 the expected text is "Bad value. " and then the hint; with flag 1 it is the
        // hint and then " Bad value.". A case with a text of its own expects the message
        // untouched.
        std::string expected = c.result != nullptr ? c.result
                               : c.flags & 1       ? std::string(hint) + " Bad value."
                                                   : std::string("Bad value. ") + hint;
        EXPECT_EQ(narrow(message.getString()), expected);
    }
}

// Each hint is tested twice, first on a value not marked as valid and then on the same value
// marked valid, where it must stay away.
TEST_F(DeclarationChecks, AValueThatDidNotMatchGetsTheHintOfItsLikelyMeaning)
{
    struct Case {
        const wchar_t *css;
        int32_t id;           // 0: no hint
        const char *message;  // the hint's text
    };
    // Letters and digits are taken for a colour without its # when they are hexadecimal and 3, 6
    // or 8 long: ABC, a0b1c2 and 0000007f. The five of abcde, the g in abg, the unclosed quote and
    // a property such as width rule it out. The suggestion keeps the case as written, hence
    // "table-Row".
    const Case cases[] = {
        {L"p { clear: ALL }", 1020715163, "Should this be \"clear: both\"?"},
        {L"p { clear: none }", 0, nullptr},
        {L"p { display: Hidden }", 2010052000, "Should this be \"display: none\" or \"visibility: hidden\"?"},
        {L"p { display: Row }", 2022110402, "Should this value be \"table-Row\"?"},
        {L"p { display: column-group }", 2022110402, "Should this value be \"table-column-group\"?"},
        {L"p { display: tablecell }", 0, nullptr},
        {L"p { color: ABC }", 2010052000, "Should this value be \"#ABC\" (with '#' and without the quotes)?"},
        {L"p { background-color: 'a0b1c2' }", 2010052000,
         "Should this value be \"#a0b1c2\" (with '#' and without the quotes)?"},
        {L"p { border-top-color: \"0000007f\" }", 2010052000,
         "Should this value be \"#0000007f\" (with '#' and without the quotes)?"},
        {L"p { color: abcde }", 0, nullptr},
        {L"p { color: 'abg' }", 0, nullptr},
        {L"p { color: \"abc }", 0, nullptr},
        {L"p { border-color: auto }", 0, nullptr},
        {L"p { width: abc }", 0, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(narrow(c.css));
        restart();
        parse(c.css);
        result.messages = std::make_unique<MsgStore>(&engine);  // the parser's own findings
        auto &declaration = *static_cast<StyleObject *>(checker().parsedSheet().declarationAt(0));
        checker().checkValueHints(declaration);
        if (c.id == 0) {
            EXPECT_EQ(listing(), "");
            // These cases have no hint to compare, and the second half would have nothing to show.
            continue;
        }
        ASSERT_EQ(found().size(), 1u) << listing();
        EXPECT_EQ(found()[0]->getMsgId(), c.id);
        EXPECT_EQ(found()[0]->getType(), kError);
        EXPECT_EQ(text(found()[0]), c.message);
        // A value that matched gets none.
        restart();
        // Parsed again because restart() has replaced the checker, and the first declaration went
        // with its sheet.
        parse(c.css);
        auto &matched = *static_cast<StyleObject *>(checker().parsedSheet().declarationAt(0));
        // The mark alone makes the difference; name and value are the same as before.
        setValid(matched);
        checker().checkValueHints(matched);
        EXPECT_EQ(listing(), "");
    }
}

// Mobile, search engine and accessibility checking each have a note of their own, and each note
// comes only once however many rules hide something.
TEST_F(DeclarationChecks, HidingContentIsNotedOnceForEachCheckingThatIsOn)
{
    option(MobileFlag::mobileChecking, true);
    option(SearchEngineFlag::searchEngineChecking, true);
    option(ValidatorFlag2::accessibility, true);
    // Three of the four declarations hide content, one of them written NONE; the visible one is
    // the counter-example.
    parse(L"p { display: NONE } q { visibility: hidden } r { display: none } s { visibility: visible }");
    for (size_t i = 0; i < 4; i++)
        checker().checkHiddenContentNotes(*static_cast<StyleObject *>(checker().parsedSheet().declarationAt(i)));
    EXPECT_EQ(foundWithId(2013090414).size(), 1u) << listing();
    EXPECT_EQ(foundWithId(2010052500).size(), 1u) << listing();
    ASSERT_EQ(foundWithId(2021011205).size(), 1u) << listing();
    EXPECT_EQ(text(foundWithId(2021011205)[0]),
              "Using \"display: none\" removes elements from the accessibility tree. This message is displayed only "
              "once.");
    // Three notes for three kinds of checking, and nothing else.
    EXPECT_EQ(found().size(), 3u) << listing();

    restart();
    // The options outlive restart(), so all three are switched off one by one.
    option(MobileFlag::mobileChecking, false);
    option(SearchEngineFlag::searchEngineChecking, false);
    option(ValidatorFlag2::accessibility, false);
    parse(L"p { display: none }");
    checker().checkHiddenContentNotes(*static_cast<StyleObject *>(checker().parsedSheet().declarationAt(0)));
    EXPECT_EQ(listing(), "");
}

TEST_F(DeclarationChecks, ADeclarationsTokensAreReleasedWhenItsCheckEnds)
{
    // The two sheets take different ways through the check, a known property with a bad value and
    // an unknown name. The tokens have to be released on both.
    for (const wchar_t *sheet : {L"p { color: red blue }", L"p { zzqq: 1 2 }"}) {
        restart();
        parse(sheet);
        auto &declaration = *static_cast<StyleObject *>(checker().parsedSheet().declarationAt(0));
        // Read before the check, to show that there were two tokens to release.
        EXPECT_EQ(declaration.tokenCount(), 2u);
        checker().checkStyleDeclaration(declaration);
        EXPECT_FALSE(declaration.isTokenized());
    }
}

// The value text the check began with stays readable after the check decoded the record's
// escapes into a text of its own.
TEST_F(DeclarationChecks, TheArgumentsKeepTheWrittenValueAfterTheEscapesAreDecoded)
{
    // \65 is the letter e and the space behind it ends the escape, so the written text differs
    // from the decoded value red.
    parse(L"p { color: r\\65 d; width: 1px }");
    auto &escaped = *static_cast<StyleObject *>(checker().parsedSheet().declarationAt(0));
    // Created before the check, as the arguments take the value in its written form at this point.
    StyleChecker::checkStyleDeclarationArgsClass args(escaped);
    checker().checkStyleProperty(args);
    EXPECT_EQ(args.getValueText(), L"r\\65 d");
    EXPECT_EQ(escaped.getValueText(), L"red");
    // The value is judged in its decoded form; otherwise it would not have been a known colour.
    EXPECT_TRUE(isValid(escaped));

    // The counterpart without escapes, where the written text and the value are the same.
    auto &plain = *static_cast<StyleObject *>(checker().parsedSheet().declarationAt(1));
    StyleChecker::checkStyleDeclarationArgsClass plainArgs(plain);
    checker().checkStyleProperty(plainArgs);
    EXPECT_EQ(plainArgs.getValueText(), L"1px");
}

// A value ending in NUL characters (which only a document loaded without its validity checks
// holds) is checked like any other: its located copy drops them, and the leftover is cut from the
// copy, not past it into an internal error.
TEST_F(DeclarationChecks, AValueEndingInNulCharactersIsCheckedWithoutAnInternalError)
{
    const wchar_t chars[] = L"a { animation: x 1s linear infini\n\0\0\0  }";
    StrStore css;
    // The count is passed explicitly because a bare pointer would end the text at the first NUL.
    // One is taken off for the terminator that the compiler adds to the literal.
    css.append(chars, static_cast<int64_t>(sizeof chars / sizeof chars[0]) - 1, false);
    // Makes sure that the NUL characters really are in the text; without them the rest would test
    // an ordinary value.
    ASSERT_EQ(css.length(), sizeof chars / sizeof chars[0] - 1);
    StrStoreEx text{css};
    text.setBaseLoc(LocStore(1, 1));
    checker().parseStyleElement(text, false);
    checker().checkStyleRules();
    const std::string messages = listing();
    EXPECT_EQ(messages.find("Exception"), std::string::npos) << messages;
    // The misspelled word must still be named in a message, so the value was checked and not
    // skipped.
    EXPECT_NE(messages.find("infini"), std::string::npos) << messages;
}
