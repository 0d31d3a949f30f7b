// The style-sheet rows of the error table: texts that depend on the arguments and on the
// declaration (context, function arguments, HTML attribute values), categories, ids and the CSS
// marks.
#include "EngineMessagesFixture.h"

#include "api/EngineState.h"
#include "csscheck/StyleEngineReporter.h"
#include "engine/EngineMessageRecords.h"
#include "engine/EngineMessages.h"
#include "engine/MessageNumbers.h"
#include "engine/StyleObjectLink.h"

namespace {

// What the fake declaration answers; the calls read it from here.
struct Declaration {
    // Noun used in "This part of the ... is invalid". The default matches the wording of messages
    // built without a style, so a changed text shows that the declaration was asked.
    const wchar_t *context = L"value";
    // Noun after the quoted name, as in "The "width" property"; a test sets "descriptor" to see it
    // replace "property".
    const wchar_t *nodeKind = L"property";
    // functionArguments turns "value" into "function value" in the negative and zero messages.
    int arguments = StyleObjectCalls::plainValue;
    // Some contexts bring their own message id and category; noContext leaves the plain
    // property-value treatment.
    int kind = StyleObjectCalls::noContext;
    // When true, the same error numbers give messages that are not marked as CSS.
    bool inAttribute = false;
    // When true, an invalid part is followed by the missing-comma question.
    bool flag0x8 = false;
    // With -1 no spelling suggestion appears; 254 is the number with which "no-wrap" brings one.
    int32_t property = -1;
};
// The lambdas installed in SetUp capture nothing, so what they read must have static storage. A
// test changes a field here and the next build sees it without installing the calls again.
Declaration declaration;

// Runs the message code against a declaration that is only a set of answers. A test sets the
// answers, calls build with an error number, and looks at the one message that comes out.
class StyleErrors : public EngineMessages {
protected:
    void SetUp() override
    {
        EngineMessages::SetUp();
        // The object outlives a single test, so the defaults are put back here; otherwise a
        // context or flag set by one test would change the texts of the next.
        declaration = Declaration();
        StyleObjectCalls calls;
        calls.contextText = [](const StyleObject *) { return declaration.context; };
        calls.nodeKindText = [](const StyleObject *) { return declaration.nodeKind; };
        calls.argumentKind = [](const StyleObject *) { return declaration.arguments; };
        calls.context = [](const StyleObject *) { return declaration.kind; };
        calls.isInHtmlAttribute = [](const StyleObject *) { return declaration.inAttribute; };
        calls.hasFlag0x8 = [](const StyleObject *) { return declaration.flag0x8; };
        calls.propertyNumber = [](const StyleObject *) { return declaration.property; };
        // Adds nothing to the text and returns false, so the expected sentences hold no hint from
        // this call.
        calls.appendValueHint = [](StyleChecker *, StyleObject *, StrStore &, const wchar_t *, int) { return false; };
        setStyleObjectCalls(calls);
    }
    void TearDown() override
    {
        // The fakes answer from this file's declaration whatever object they are given, so they
        // must not stay installed once the test is over.
        installStyleObjectAnswers();
        EngineMessages::TearDown();
    }

    // The one message the number gives.
    const MessageClass *build(int32_t number, bool withStyle, const wchar_t *text1 = L"", const wchar_t *text2 = L"",
                              int32_t int1 = 0, int32_t flags = 0)
    {
        // A new store makes all() hold just the message of this call. The assignment destroys the
        // previous store, so a test finishes with one message before it builds the next.
        result.messages = std::make_unique<MsgStore>(&engine);
        ValEngine::printErrorArgsClass a(number);
        a.text1 = text1;
        a.text2 = text2;
        a.int1 = int1;
        a.flags = flags;
        LocStore where(3, 4);
        a.location = &where;
        // The address is only a non-null handle: the fakes ignore their argument. It does not
        // point to a real StyleObject, so questions about the style must go through
        // StyleObjectCalls and not through the pointer.
        a.style = withStyle ? reinterpret_cast<StyleObject *>(&declaration) : nullptr;
        printError(engine, a);
        // ASSERT_EQ cannot be used in a function that returns a value, so a wrong count is only
        // recorded here, and null is returned when nothing was printed.
        EXPECT_EQ(all().size(), 1u);
        return all().empty() ? nullptr : all().front();
    }
    static std::string category(const MessageClass *m) { return narrow(m->getCategoryText()); }
};

TEST_F(StyleErrors, InvalidValuePartsAreShortenedAndFiledAsBadValues)
{
    // Sixty characters are over the limit for quoted text: the first 50 are shown, the last 10
    // give way to the "...(more)..." mark.
    const std::wstring sixty(60, L'x');
    const MessageClass *m = build(EngineError::cssInvalidValuePart343, true, L"", sixty.c_str());
    EXPECT_EQ(text(m), "This part of the property value is invalid: \"" + std::string(50, 'x') +
                           "...(more)...\". It should be removed or corrected.");
    EXPECT_EQ(category(m), "Bad Property Value");
    EXPECT_TRUE(m->isCss());
    EXPECT_TRUE(m->isError());
    // -1 is what a message without an id of its own returns.
    EXPECT_EQ(m->getMsgId(), -1);
    // One pair of enclosing quotation marks is left out.
    EXPECT_EQ(text(build(EngineError::cssInvalidValuePart, false, L"", L"\"abc\"")),
              "This part of the property value is invalid: \"abc\". It should be removed or corrected.");
}

TEST_F(StyleErrors, InvalidPartTakesItsContextCategoryAndId)
{
    option(kFlagOutput, kLinks, true);
    // Without a style there is no context to ask: the noun falls back to "value" and the category
    // to "General".
    const MessageClass *plain = build(EngineError::cssInvalidPart, false, L"x");
    EXPECT_EQ(text(plain), "This part of the value is invalid: \"x\". It should be removed or corrected.");
    EXPECT_EQ(category(plain), "General");
    EXPECT_TRUE(plain->isCss());

    // The same number and text with a style gain "(or contains an error)" and move to the
    // property-value category.
    const MessageClass *value = build(EngineError::cssInvalidPart, true, L"x");
    EXPECT_EQ(text(value), "This part of the value is invalid (or contains an error): \"x\". It should be removed or "
                           "corrected.");
    EXPECT_EQ(category(value), "Bad Property Value");

    // The context text and the context kind are separate answers: the text supplies words for the
    // sentence, the kind is a code, so both are set to describe one situation.
    declaration.context = L"<supports-condition>";
    declaration.kind = StyleObjectCalls::supportsCondition;
    const MessageClass *supports = build(EngineError::cssInvalidPart, true, L"(x)");
    EXPECT_EQ(supports->getMsgId(), 2019022100);
    EXPECT_EQ(category(supports), "Parsing");

    // The kind still says supportsCondition from the step above. The id of -1 and the "General"
    // category therefore show that function arguments win over the context.
    declaration.context = L"function";
    declaration.arguments = StyleObjectCalls::functionArguments;
    const MessageClass *function = build(EngineError::cssInvalidPart, true, L"x");
    EXPECT_EQ(function->getMsgId(), -1);
    EXPECT_EQ(category(function), "General");
    // rfind with start position 0 can match only at the beginning, so this compares the opening
    // words and leaves the rest of the sentence open.
    EXPECT_EQ(text(function).rfind("This part of the function is invalid", 0), 0u);

    // A full reset is needed, since the function arguments set above would otherwise carry over
    // into the media query case.
    declaration = Declaration();
    declaration.kind = StyleObjectCalls::mediaQueryList;
    declaration.context = L"<media-query-list>";
    const MessageClass *stopped = build(EngineError::cssParseStopped, true, L"and (");
    EXPECT_EQ(text(stopped), "The problem with this <media-query-list> may be located around here (where parsing "
                             "stopped): \"and (\".");
    EXPECT_EQ(stopped->getMsgId(), 2019022500);

    declaration = Declaration();
    // Flag 0x1 chooses another sentence for the same error number: the part is called extra text
    // to remove instead of invalid.
    EXPECT_EQ(text(build(EngineError::cssInvalidPart, true, L"x", L"", 0, 0x1)),
              "This part of the value appears to be extra text that should be removed: \"x\".");
    declaration.flag0x8 = true;
    EXPECT_EQ(text(build(EngineError::cssInvalidPart, true, L"red")),
              "This part of the value is invalid (or contains an error): \"red\". Is there a missing comma?");
    declaration.flag0x8 = false;
    // The value is matched without regard to case: "No-Wrap" is quoted as it was given, while the
    // suggestion names the lower-case spelling. The comma flag is cleared first so that its
    // question does not appear as well.
    declaration.property = 254;
    EXPECT_EQ(text(build(EngineError::cssInvalidPart, true, L"No-Wrap")),
              "This part of the value is invalid (or contains an error): \"No-Wrap\". Should this be \"nowrap\" "
              "instead of \"no-wrap\"?");
}

TEST_F(StyleErrors, ValuesFromHtmlAttributesAreNoCssMessages)
{
    declaration.inAttribute = true;
    const MessageClass *attribute = build(EngineError::cssInvalidPart, true, L"x");
    EXPECT_FALSE(attribute->isCss());
    EXPECT_EQ(category(attribute), "");
    // The CSS mark stays off with these checks on; only the category changes, from empty to "SVG".
    engine.run().svgPresentationChecks = 1;
    const MessageClass *svg = build(EngineError::cssInvalidPart, true, L"x");
    EXPECT_FALSE(svg->isCss());
    EXPECT_EQ(category(svg), "SVG");
    // A second error number shows that losing the CSS mark is not special to cssInvalidPart.
    const MessageClass *brace = build(EngineError::cssExtraCharacter, true, L"}");
    EXPECT_FALSE(brace->isCss());
    // This belongs to the engine's run and not to the declaration that SetUp resets, so it is set
    // back by hand.
    engine.run().svgPresentationChecks = 0;
}

TEST_F(StyleErrors, VariantsChosenByTheArguments)
{
    struct Case {
        int32_t number;
        // False in all the rows; the wordings that need a declaration are tested after the loop.
        bool style;
        // An empty text1 drops the property name: "The "width" property has a value that is
        // negative" becomes "This "-1px" value cannot be negative". For the whitespace error text2
        // is the quotation mark to show, so " a " with an apostrophe ends in "Try 'a'".
        const wchar_t *text1, *text2;
        // Its meaning depends on the number. For cssZeroValue, 1 demands a positive value, while 2
        // and -3 only forbid zero; for cssAttributeSelectorEnd, 1 gives the advice about quoting
        // values with spaces and 0 the question about a missing bracket.
        int32_t int1;
        const char *expected;
    } cases[] = {
        {EngineError::cssExtraCharacter, false, L"}", L"", 0, "Found an extra or misplaced right curly brace."},
        {EngineError::cssExtraCharacter, false, L";", L"", 0, "Found an extra or misplaced ';' character."},
        {EngineError::cssExtraCharacter, false, L";;", L"", 0, "Found an extra or misplaced ;; character."},
        {EngineError::cssCharactersNotHere, false, L"@", L"", 0, "The character \"@\" should not be here."},
        {EngineError::cssCharactersNotHere, false, L"@@", L"", 0, "The characters \"@@\" should not be here."},
        {EngineError::cssNegativeValue, false, L"width", L"-1px", 0,
         "The \"width\" property has a value that is negative (-1px) but this value cannot be negative."},
        {EngineError::cssNegativeValue, false, L"", L"-1px", 0, "This \"-1px\" value cannot be negative."},
        {EngineError::cssZeroValue, false, L"width", L"0", 1,
         "The \"width\" property must have a positive value and cannot be zero (0)."},
        {EngineError::cssZeroValue, false, L"", L"0", -3, "This \"0\" value cannot be zero (0)."},
        {EngineError::cssZeroValue, false, L"width", L"0", 2, "The \"width\" property cannot have a zero (0) value."},
        {EngineError::cssInvalidLengthLabel, false, L"10%", L"%", 0,
         "The \"10%\" value appears to be a percentage when a length value is expected."},
        {EngineError::cssInvalidKeyframeSelector, false, L"<!-- x", L"", 0,
         "CSS comments should begin with \"/*\" and end with \"*/\"."},
        {EngineError::cssInvalidKeyframeSelector, false, L"*/", L"", 0,
         "CSS comments should begin with \"/*\" and end with \"*/\". Is the \"/*\" comment start marker missing or "
         "incorrect?"},
        {EngineError::cssInvalidKeyframeSelector, false, L"--", L"", 0,
         "The \"--\" keyframe selector is invalid. If part of a comment, then CSS comments should begin with \"/*\" "
         "and end with \"*/\"."},
        {EngineError::cssAttributeSelectorEnd, false, L"", L"", 1,
         "Could not find the end bracket (']') for the attribute selector. Be sure to quote the value if it contains "
         "space characters."},
        {EngineError::cssAttributeSelectorEnd, false, L"", L"", 0,
         "Could not find the end bracket (']') for the attribute selector. Is it missing or misplaced?"},
        {EngineError::cssWhitespaceAround, false, L" a ", L"'", 0,
         "Found a preceding or trailing whitespace character around ' a '. Any preceding or trailing whitespace "
         "characters (like spaces or tabs) should be removed. Try 'a'."},
    };
    for (const Case &c : cases) {
        const MessageClass *m = build(c.number, c.style, c.text1, c.text2, c.int1);
        // Leaves the test on null, since the lines below read through the pointer.
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(text(m), c.expected) << c.number;
        EXPECT_TRUE(m->isCss()) << c.number;
    }
    declaration.arguments = StyleObjectCalls::functionArguments;
    // The property name is passed but left out: for a function argument the sentence speaks of the
    // "function value", not of the "width" property.
    EXPECT_EQ(text(build(EngineError::cssNegativeValue, true, L"width", L"-1")),
              "This \"-1\" function value cannot be negative.");
    // int1 of 1 keeps its demand for a positive value in the function wording too.
    EXPECT_EQ(text(build(EngineError::cssZeroValue, true, L"", L"0", 1)),
              "This \"0\" function value must be positive and cannot be zero (0).");
    declaration.arguments = StyleObjectCalls::plainValue;
    // The noun comes from the declaration, so an at-rule descriptor such as size-adjust is not
    // called a property.
    declaration.nodeKind = L"descriptor";
    const MessageClass *named = build(EngineError::cssNegativeValue, true, L"size-adjust", L"-1%");
    EXPECT_EQ(text(named), "The \"size-adjust\" descriptor has a value that is negative (-1%) but this value cannot "
                           "be negative.");
    EXPECT_EQ(category(named), "Bad Property Value");
}

TEST_F(StyleErrors, ReferenceWordsAndIdsFollowTheOptions)
{
    // This option controls the whole explanation, not just the address: switched off below, the
    // same error keeps only its first sentence.
    option(kFlagOutput, kLinks, true);
    EXPECT_EQ(text(build(EngineError::cssInvalidHexColor, false, L"#12")),
              "The \"#12\" value contains an invalid <hex-color> (hexadecimal color). A <hex-color> must begin with a "
              "hash character ('#') and be followed by 3, 4, 6, or 8 hexadecimal digits. Visit "
              "https://www.w3.org/TR/css-color-4/#hex-notation for more information.");
    option(kFlagOutput, kLinks, false);
    EXPECT_EQ(text(build(EngineError::cssInvalidHexColor, false, L"#12")),
              "The \"#12\" value contains an invalid <hex-color> (hexadecimal color).");

    EXPECT_EQ(build(EngineError::cssFontNameWithComma, false, L"a, b")->getMsgId(), 2003070800);
    // Here int1 carries the id itself, and 0 stands for no id, which is read back as -1.
    EXPECT_EQ(build(EngineError::cssGivenTextWithId, false, L"Given.", L"", 2020010100)->getMsgId(), 2020010100);
    EXPECT_EQ(build(EngineError::cssGivenTextWithId, false, L"Given.", L"", 0)->getMsgId(), -1);

    EngineState *state = EngineState::instance();
    // Must stop the test on null, as the flags are read through the pointer next.
    ASSERT_NE(state, nullptr);
    // The state is reached through instance() and not made by this test, so its flags are kept and
    // put back at the end.
    const uint32_t saved = state->engineFlags;
    // Bit 0x2000 decides whether this message gets its id: set gives 2019081200, cleared gives -1.
    // Only that bit is touched, so the two builds differ in nothing else.
    state->engineFlags |= 0x2000;
    EXPECT_EQ(build(EngineError::cssMissingPseudoAfterColon, false)->getMsgId(), 2019081200);
    state->engineFlags &= ~uint32_t{0x2000};
    EXPECT_EQ(build(EngineError::cssMissingPseudoAfterColon, false)->getMsgId(), -1);
    state->engineFlags = saved;
}

}  // namespace
