// The engine's CSS error texts worded from real declarations: the invalid part (390), negative
// (465) and zero (504) values of a style-sheet declaration, function arguments, a descriptor,
// an attribute value and an SVG presentation attribute's value; and the value checks' messages
// through the run's reporter.
#include "../engine/EngineMessagesFixture.h"

#include <string>

#include "api/EngineState.h"
#include "core/Exception.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleFunctionTokenReader.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleObjectRecognisers.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleRecognisers.h"
#include "css/values/StyleValueTypes.h"
#include "csscheck/StyleChecker.h"
#include "csscheck/StyleEngineReporter.h"
#include "csscheck/StyleRunnerEngineHost.h"
#include "engine/CheckReport.h"
#include "engine/EngineMessageRecords.h"
#include "engine/EngineMessages.h"
#include "engine/MessageNumbers.h"

namespace {

class StyleValueMessages : public EngineMessages {
protected:
    void SetUp() override
    {
        EngineMessages::SetUp();
        installStyleObjectAnswers();
    }

    // A declaration "name: value" placed on line 2.
    static void declare(StyleObject &style, const wchar_t *name, const wchar_t *value)
    {
        StrStoreEx n;
        n.setText(name, false);
        n.setBaseLoc(LocStore(2, 1));
        StrStoreEx v;
        v.setText(value, false);
        // A character at offset n of the value is reported at column 20 + n: in "1px 2px" the
        // space is at column 23 and the second value at 24.
        v.setBaseLoc(LocStore(2, 20));
        setPropertyNameSpan(style, n);
        style.setValue(v);
        // Every declaration starts as one of a style rule. A test that wants a descriptor, an
        // attribute value or function arguments must change this after calling declare(), or the
        // change would be overwritten.
        style.setContextId(StyleDeclContext::styleRule);
    }

    // Prints one message into a new store and returns it, or null if none was printed. The store
    // owns the message, so the pointer is good only until the next call replaces the store;
    // callers read its text at once.
    const MessageClass *build(int32_t number, StyleObject &style, const wchar_t *text1, const wchar_t *text2 = L"",
                              int32_t int1 = 0)
    {
        result.messages = std::make_unique<MsgStore>(&engine);
        ValEngine::printErrorArgsClass a(number);
        a.text1 = text1;
        a.text2 = text2;
        a.int1 = int1;
        // The arguments hold plain pointers to this local and to the caller's style, so both must
        // live until printError returns.
        LocStore where(2, 20);
        a.location = &where;
        a.style = &style;
        printError(engine, a);
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. The empty
        // case is therefore handled again in the return below.
        EXPECT_EQ(all().size(), 1u);
        return all().empty() ? nullptr : all().front();
    }
    static std::string category(const MessageClass *m) { return narrow(m->getCategoryText()); }
};

}  // namespace

TEST_F(StyleValueMessages, TheInvalidPartNamesTheKindOfValueOfTheDeclaration)
{
    struct Case {
        const char *what;
        // Turns the plain declaration into the kind the row is about; a captureless lambda
        // converts to this pointer type.
        void (*shape)(StyleObject &);
        // The value given to the run's svgPresentationChecks while the message is printed. The two
        // attribute rows differ only in this, and it changes the category but not the text.
        int svg;
        const char *text;
        const char *category;
        // Whether the message counts as a CSS one; it is false for both attribute rows and true
        // for the others.
        bool css;
    };
    // Reference sentences are off; "q" is no property name, which would draw the semicolon question.
    const Case cases[] = {
        {"sheet", [](StyleObject &) {}, 0, "This part of the property value is invalid (or contains an error): \"q\".",
         "Bad Property Value", true},
        {"descriptor", [](StyleObject &s) { s.setContextId(StyleDeclContext::fontFace); }, 0,
         "This part of the descriptor value is invalid (or contains an error): \"q\".", "Bad Property Value", true},
        {"attribute", [](StyleObject &s) { s.setAttributeValue(); }, 0,
         "This part of the attribute value is invalid (or contains an error): \"q\".", "", false},
        {"svg attribute", [](StyleObject &s) { s.setAttributeValue(); }, 1,
         "This part of the attribute value is invalid (or contains an error): \"q\".", "SVG", false},
        {"function", [](StyleObject &s) { setFunctionArgs(s); }, 0,
         "This part of the function is invalid (or contains an error): \"q\".", "General", true},
        {"missing comma", [](StyleObject &s) { s.setFlagsB(StyleFlagB::missingComma); }, 0,
         "This part of the property value is invalid (or contains an error): \"q\". Is there a missing comma?",
         "Bad Property Value", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        StyleObject style;
        declare(style, L"color", L"red q");
        // Runs after declare(), which would otherwise set the context back to a style rule.
        c.shape(style);
        engine.run().svgPresentationChecks = c.svg;
        const MessageClass *m = build(EngineError::cssInvalidPart, style, L"q");
        // Reset before the ASSERT below, which can leave the test, so that the setting never
        // outlasts the call it was meant for.
        engine.run().svgPresentationChecks = 0;
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(text(m), c.text);
        EXPECT_EQ(category(m), c.category);
        EXPECT_EQ(m->isCss(), c.css);
    }
}

TEST_F(StyleValueMessages, NegativeAndZeroValuesNameThePropertyOrTheFunction)
{
    StyleObject sheet;
    declare(sheet, L"width", L"-1px");
    EXPECT_EQ(text(build(EngineError::cssNegativeValue, sheet, L"width", L"-1px")),
              "The \"width\" property has a value that is negative (-1px) but this value cannot be negative.");
    StyleObject descriptor;
    declare(descriptor, L"size-adjust", L"-1%");
    // The context alone turns "property" into "descriptor" in the sentence; the message number and
    // the argument layout are the same as above.
    descriptor.setContextId(StyleDeclContext::fontFace);
    EXPECT_EQ(text(build(EngineError::cssNegativeValue, descriptor, L"size-adjust", L"-1%")),
              "The \"size-adjust\" descriptor has a value that is negative (-1%) but this value cannot be negative.");
    StyleObject arguments;
    declare(arguments, L"repeat", L"-1, 10px");
    // For function arguments the sentence quotes the value and names no property, which is why the
    // calls below pass the value as the second text and leave the first one empty.
    setFunctionArgs(arguments);
    EXPECT_EQ(text(build(EngineError::cssNegativeValue, arguments, L"", L"-1")),
              "This \"-1\" function value cannot be negative.");
    EXPECT_EQ(text(build(EngineError::cssZeroValue, arguments, L"", L"0", 1)),
              "This \"0\" function value must be positive and cannot be zero (0).");
    EXPECT_EQ(text(build(EngineError::cssZeroValue, sheet, L"width", L"0", 0)),
              "The \"width\" property cannot have a zero (0) value.");
}

TEST_F(StyleValueMessages, ValueChecksReportThroughTheRunWithGatedIds)
{
    // The declaration keeps using the reporter it is given, so the reporter is declared first and
    // destroyed last.
    StyleEngineReporter reporter(engine);
    StyleObject style(&reporter);
    declare(style, L"margin", L"1px 2px");
    // Moves past "1px", so that expectComma meets "2px" where a comma should be.
    style.skipToken();
    result.messages = std::make_unique<MsgStore>(&engine);
    EXPECT_FALSE(expectComma(style));
    ASSERT_EQ(all().size(), 1u);
    const MessageClass *m = all().front();
    EXPECT_EQ(text(m), "Expected a comma around here. Is there an error in the value or a missing or misplaced comma?");
    EXPECT_EQ(category(m), "Parsing");
    EXPECT_EQ(m->getMsgId(), -1);  // gated: only a host that switches ids on sees 2023042800
    EXPECT_EQ(m->getLineNum(), 2);
    // Column 23 is 20 plus the three characters of "1px": the message points right behind the
    // value before the gap, where the comma would go, and not at "2px" in column 24.
    EXPECT_EQ(m->getCharNum(), 23);
    EXPECT_TRUE(m->isCss());

    // A host that switches the engine-wide ids on sees the id.
    EngineState *state = EngineState::instance();
    ASSERT_NE(state, nullptr);
    // These flags belong to the shared engine state and not to this fixture. They are put back
    // straight after the call, ahead of the ASSERT on the message count, so a failure there cannot
    // leave the ids switched on for other tests.
    const uint32_t saved = state->engineFlags;
    state->engineFlags |= 0x2000;
    result.messages = std::make_unique<MsgStore>(&engine);
    // Returns to the position the first call started from, so the same check runs again and only
    // the flag differs.
    style.setPos(1);
    EXPECT_FALSE(expectComma(style));
    state->engineFlags = saved;
    ASSERT_EQ(all().size(), 1u);
    EXPECT_EQ(all().front()->getMsgId(), 2023042800);
}

TEST_F(StyleValueMessages, CountedNotesStopAtTheirLimit)
{
    StyleEngineReporter reporter(engine);
    StyleObject style(&reporter);
    declare(style, L"color", L"red");
    int given = 0;
    // With a limit of 3 the first three calls return true and the last two false, so "given" ends
    // at 3.
    for (int k = 0; k < 5; ++k)
        given += style.countNote(L"testnote_msgcount", 3) ? 1 : 0;
    EXPECT_EQ(given, 3);
    // The count is kept by name: the used-up "testnote_msgcount" does not affect this one, which
    // has its own limit of 1.
    EXPECT_TRUE(style.countNote(L"othernote_msgcount", 1));
    EXPECT_FALSE(style.countNote(L"othernote_msgcount", 1));
}

TEST_F(StyleValueMessages, SupportLinksFollowTheReferenceOption)
{
    StyleEngineReporter reporter(engine);
    StyleObject style(&reporter);
    declare(style, L"accent-color", L"red");
    StrStore off(L"Note.");
    appendSupportLinkFor(style, off, nullptr);
    EXPECT_EQ(narrow(off.getString()), "Note.");
    // The same declaration and reporter serve both halves of the test, so the option has to be
    // read at each call; a value remembered when the reporter was built would leave the second
    // text without its link.
    option(kFlagOutput, kLinks, true);
    StrStore on(L"Note.");
    appendSupportLinkFor(style, on, nullptr);
    EXPECT_NE(narrow(on.getString()).find("accent-color"), std::string::npos);
    EXPECT_NE(narrow(on.getString()).find("Visit"), std::string::npos);
}

TEST_F(StyleValueMessages, ValueChecksReachTheRunsAdvisoriesAndItsInvalidValueReport)
{
    installInvalidValueAnswers();
    StyleEngineReporter reporter(engine);
    // What was acceptable, for a name the property database does not know.
    {
        StyleObject style(&reporter);
        declare(style, L"x-size", L"red");
        result.messages = std::make_unique<MsgStore>(&engine);
        // "red" is neither a length nor a percentage, so the result is notMatched. The two mask
        // bits are what the message spells out as "a valid length or a valid percent".
        EXPECT_EQ(checkValueTypes(style, nullptr, StyleValueMask::length | StyleValueMask::percentage,
                                  StyleValueOption::report, nullptr),
                  StyleValueResult::notMatched);
        ASSERT_EQ(all().size(), 1u);
        EXPECT_EQ(text(all().front()), "The \"x-size\" property has an invalid value \"red\". This property must have "
                                       "one of the following values: a valid length or a valid percent.");
        EXPECT_EQ(category(all().front()), "Bad Property Value");
        EXPECT_EQ(all().front()->getMsgId(), -1);
    }
    // A colour keyword goes to the colour-name advisories, placed at the keyword.
    {
        StyleObject style(&reporter);
        declare(style, L"color", L"Mark");
        result.messages = std::make_unique<MsgStore>(&engine);
        const StyleValueToken *token = style.nextToken();
        ASSERT_NE(token, nullptr);
        EXPECT_TRUE(recogniseToken(style, *token, StyleTokenRecogniser::color, nullptr, styleRecogniseReport));
        ASSERT_EQ(all().size(), 1u);
        EXPECT_NE(text(all().front()).find("Mark"), std::string::npos);
        EXPECT_EQ(all().front()->getLineNum(), 2);
        // The keyword is the first token, so its start is the value's own column, 20. The message
        // stays there although nextToken() has already moved past the word.
        EXPECT_EQ(all().front()->getCharNum(), 20);
    }
    // Note 129 through the note printer, once per declaration.
    {
        option(kFlagValidator2, kWcag2, true);
        option(kFlagValidator3, kWcag2On, true);
        option(ValidatorFlag3::wcag2LevelAA, true);
        StyleObject style(&reporter);
        declare(style, L"font-size", L"12px 10pt");
        result.messages = std::make_unique<MsgStore>(&engine);
        // Both lengths are passed on, and both use absolute units, yet only one note may come out
        // of the declaration.
        while (const StyleValueToken *token = style.nextToken())
            recogniseToken(style, *token, StyleTokenRecogniser::length, nullptr, styleRecogniseReport);
        ASSERT_EQ(all().size(), 1u);
        EXPECT_NE(text(all().front()).find("absolute unit"), std::string::npos) << text(all().front());
        // Column 24 is 20 plus the four characters of "12px", so the note stands right behind the
        // first length; "10pt" begins at 25 and adds none.
        EXPECT_EQ(all().front()->getCharNum(), 24);
        option(ValidatorFlag3::wcag2LevelAA, false);
    }
}

TEST_F(StyleValueMessages, FunctionNotationsReportThroughTheRunAndCountOnTheCheckersCounter)
{
    StyleEngineReporter reporter(engine);
    ASSERT_NE(engine.getStyleChecker(), nullptr);
    // The addresses are compared, not the values: the reporter must hand out the checker's own
    // counter, so that nesting counted through either one is the same count.
    EXPECT_EQ(&reporter.valueDepth(), &engine.getStyleChecker()->getValueDepth());

    StyleObject style(&reporter);
    declare(style, L"accent-color", L"var(x) greyscale(1)");
    result.messages = std::make_unique<MsgStore>(&engine);
    // The two calls together give three messages: var(x) draws two, one for the name without
    // dashes and one for the syntax as a whole, and greyscale(1) draws the unknown-function one.
    checkFunction(style, *style.firstToken());
    checkFunctionReportingUnknown(style, *style.tokenAt(1));
    ASSERT_EQ(all().size(), 3u);
    struct Expected {
        int32_t id;
        const char *category;
        const char *text;
    };
    // The ids of the two var() messages show without the engine-wide flag being set here, while
    // the unknown function's stays at -1.
    const Expected expected[] = {
        {2016052303, "General",
         "Error found in var() function: this token (<custom-property-name>) must begin with two dashes (\"--\")."},
        {2014112513, "General", "The var() syntax is invalid."},
        {-1, "General", "Invalid or unknown CSS function greyscale(). Should this be grayscale()?"},
    };
    for (size_t i = 0; i < 3; i++) {
        const MessageClass *m = all()[i];
        EXPECT_EQ(m->getMsgId(), expected[i].id);
        EXPECT_EQ(category(m), expected[i].category);
        EXPECT_EQ(text(m), expected[i].text);
        EXPECT_EQ(m->getLineNum(), 2);
        EXPECT_TRUE(m->isError());
    }
    EXPECT_EQ(all()[1]->getCharNum(), 20);  // at the function token
}

TEST_F(StyleValueMessages, TheReadersTwoErrorsGoToTheRunAtTheTokensPlacesWithGatedIds)
{
    StyleEngineReporter reporter(engine);
    StyleObject quoted(&reporter);
    // The quotes around the 2 are at offsets 6 and 8, which makes columns 26 and 28; each of them
    // draws a message of its own.
    declare(quoted, L"accent-color", L"rgb(1,\"2\",3)");
    StyleObject unclosed(&reporter);
    // This one lacks its right parenthesis, and the message about that is placed at the start of
    // the token, column 20.
    declare(unclosed, L"accent-color", L"rgb(1,2");
    EngineState *state = EngineState::instance();
    ASSERT_NE(state, nullptr);
    const uint32_t saved = state->engineFlags;
    for (const bool idsOn : {false, true}) {
        // The bit is cleared explicitly in the first round, since the saved flags might already
        // have it set.
        state->engineFlags = idsOn ? (saved | 0x2000) : (saved & ~uint32_t{0x2000});
        result.messages = std::make_unique<MsgStore>(&engine);
        for (StyleObject *style : {&quoted, &unclosed}) {
            const CssString token = tokenString(*style, *style->firstToken());
            size_t end = 0;
            // A reported error does not make the read fail: it returns true for both notations,
            // and the end is the token's length even where the parenthesis is missing.
            EXPECT_TRUE(readFunctionAt(style, token, 0, L"rgb", 0, end));
            EXPECT_EQ(end, token.length());
        }
        // In the order of their places.
        ASSERT_EQ(all().size(), 3u);
        // "unclosed" is read second, but its message comes first here because the store orders by
        // place: 20 comes before the two quotes at 26 and 28.
        const int32_t ids[] = {2019070606, 2019070605, 2019070605};
        const int64_t columns[] = {20, 26, 28};
        for (size_t i = 0; i < 3; i++) {
            EXPECT_EQ(all()[i]->getMsgId(), idsOn ? ids[i] : -1) << i;
            EXPECT_EQ(all()[i]->getCharNum(), columns[i]) << i;
        }
        EXPECT_EQ(text(all()[0]), "Cannot find the right parenthesis for rgb(). Check for mismatched and missing "
                                  "parentheses and other syntax errors.");
    }
    state->engineFlags = saved;

    // Quiet, the unclosed notation is not read and nothing is said.
    result.messages = std::make_unique<MsgStore>(&engine);
    unclosed.setQuiet(true);
    size_t end = 0;
    // The same token was read with success in the loop above, so the false result comes from how
    // this call is made and not from the text.
    EXPECT_FALSE(readFunctionAt(&unclosed, tokenString(unclosed, *unclosed.firstToken()), 0, L"rgb", 0x200, end));
    EXPECT_TRUE(all().empty());
}

// The composer keeps the words that hold no placeholder; every call, kept or not, must give what
// the row composes for those very arguments, parts and links option.
TEST_F(StyleValueMessages, KeptWordingsMatchFreshOnesForEveryArgumentAndOption)
{
    installStyleObjectAnswers();
    struct Case {
        CheckMessage message;
        // Each row has two sets of arguments for one message and the same parts. If filled-in
        // words were kept by mistake, the second call would give back the first one's text.
        CheckArgs first;
        CheckArgs second;
        const wchar_t *part1;  // null: no part
        const wchar_t *part2;  // null: at most one part
        // Tells rows whose words ignore the arguments from rows that show them, so a row cannot
        // pass by both calls wrongly giving one text.
        bool sameText;         // the two calls' texts agree
    };
    // "opening" reads the same for "a" and "b", "quoted" differs, and the row that joins the two
    // differs because one of its parts does.
    const Case cases[] = {
        {CheckMessage::cssWordsInvalidValue, {.text1 = L"a"}, {.text1 = L"b"}, L"opening", nullptr, true},
        {CheckMessage::cssWordsInvalidValue, {.text1 = L"a"}, {.text1 = L"b"}, L"quoted", nullptr, false},
        {CheckMessage::cssWordsInvalidValue,
         {.text2 = L"width", .text3 = L"property"},
         {.text2 = L"color", .text3 = L"descriptor"},
         L"of-the",
         nullptr,
         false},
        {CheckMessage::cssWordsInvalidValue, {.text1 = L"a"}, {.text1 = L"b"}, L"opening", L"quoted", false},
        {CheckMessage::cssWordsInvalidValue, {}, {}, L"missing", nullptr, true},
        {CheckMessage::cssWordsInvalidValue, {}, {}, L"invalid", nullptr, true},
        {CheckMessage::cssWordsInvalidValue, {}, {}, L"misplaced", nullptr, true},
        {CheckMessage::cssWordsQuotedValue, {}, {}, nullptr, nullptr, true},
        {CheckMessage::cssWordsOtherProperty, {.text1 = L"clip"}, {.text1 = L"font-style"}, nullptr, nullptr, false},
    };
    // Twice round, so that the second round meets what the first one kept.
    for (int round = 0; round < 2; ++round) {
        for (const Case &c : cases) {
            SCOPED_TRACE(narrow(c.part1 != nullptr ? c.part1 : L""));
            // kept: through the installed composer; otherwise straight from the row.
            const auto words = [&c](const CheckArgs &args, bool kept) {
                const auto compose = [&](CheckParts parts) {
                    // The fresh composition is made with links off, so this table covers only that
                    // setting; the reporter loop at the end covers both.
                    return kept ? styleWording(c.message, args, parts)
                                : composeCheckMessage(c.message, args, parts, false);
                };
                // A null part must not reach the list of parts, so the three list lengths are told
                // apart here; part2 counts only when part1 is set.
                if (c.part1 == nullptr)
                    return narrow(compose({}).getString());
                if (c.part2 == nullptr)
                    return narrow(compose({c.part1}).getString());
                return narrow(compose({c.part1, c.part2}).getString());
            };
            // Both kept calls come before any comparison, so the second one runs right after the
            // first has had its chance to leave words behind.
            const std::string first = words(c.first, true);
            const std::string second = words(c.second, true);
            EXPECT_EQ(first, words(c.first, false));
            EXPECT_EQ(second, words(c.second, false));
            EXPECT_EQ(first == second, c.sameText);
        }
    }
    // A part the row lacks throws every time: nothing is kept for it.
    for (int round = 0; round < 2; ++round)
        EXPECT_THROW(styleWording(CheckMessage::cssWordsInvalidValue, {}, {L"no-such-part"}), Exception);

    // The reporter's wording follows the links option as it changes during the run.
    StyleEngineReporter reporter(engine);
    const CheckArgs links = {.text1 = L"https://a.example/", .text2 = L"https://b.example/"};
    // Each setting comes up twice, with the other in between, so a text kept under one setting
    // would be caught under the next. The reporter takes the setting from the option, while the
    // fresh composition is told it directly.
    for (bool on : {false, true, false, true}) {
        option(kFlagOutput, kLinks, on);
        EXPECT_EQ(narrow(reporter.composeText(CheckMessage::cssAbsoluteUnitsText, links, {}).getString()),
                  narrow(composeCheckMessage(CheckMessage::cssAbsoluteUnitsText, links, {}, on).getString()));
    }
}
