// The argument grammars of the math, transform, grid, image and colour-mixing functions, attr(),
// ident(), if() and the other function notations, run through the function dispatcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleOtherFunctions.h"
#include "css/values/StyleValueTypes.h"
#include "tests/css/values/StyleValueTestSupport.h"

namespace {

// Notes on, links off; the run's checks answer as a test sets them.
class GrammarReporter : public NotesReporter {
public:
    // Call dispatches inside its constructor, so a test that wants the notes off has to clear this
    // flag afterwards, empty the messages and run again.
    GrammarReporter() { compat = true; }
    bool checkText(TextCheck check, std::wstring_view type, std::wstring *detail) override
    {
        if (check != TextCheck::imageMediaTypeHolds)
            return NotesReporter::checkText(check, type, detail);
        // A fixed answer in place of a real media type table: image/foo is the one image type
        // refused, which lets a test reach the message about unrecognized types.
        return type.starts_with(L"image/") && type != L"image/foo";
    }
    bool knowsName(StyleNameKind kind, std::wstring_view name) const override
    {
        if (kind != StyleNameKind::attribute)
            return NotesReporter::knowsName(kind, name);
        // The known attributes are fixed too, so attr(xyz) is unknown while attr(data-xyz) is
        // known by its prefix.
        return name.starts_with(L"data-") || name == L"title" || name == L"href";
    }
    // Builds a string of its own from each URL, in the order the links are met.
    void addLink(const StyleLinkRecord &link) override { links.emplace_back(link.url); }
    StyleAccessibilityOptions accessibilityOptions() const override { return access; }
    std::vector<std::wstring> links;
    StyleAccessibilityOptions access;
};

// A declaration of the property whose value's first token is a function notation, dispatched.
struct Call {
    // The reporter must stay declared before the caller: members are initialized in this order,
    // and the caller is given the reporter's address.
    GrammarReporter reporter;
    StyleObject caller{&reporter};
    bool valid = false;

    explicit Call(const wchar_t *value, const wchar_t *property = L"width", const wchar_t *context = nullptr,
                  bool svg = false)
    {
        // The value is dispatched before the constructor returns, so the SVG flag, the property
        // and the value must all be in place before again() is called.
        reporter.svg = svg;
        caller.setPropertyNameText(property);
        caller.updatePropertyId();
        caller.setValue(placedText(value));
        again(context);
    }
    // Runs the same value on the same reporter, so messages and counters add up over the runs. The
    // context is not remembered from the constructor: calling this without an argument dispatches
    // with none.
    bool again(const wchar_t *context = nullptr)
    {
        // Each run checks afresh: the token forgets the verdicts of earlier runs.
        caller.setPos(0);
        setTokenFunctionState(caller, *caller.firstToken(), 0);
        // Marks where this run's messages begin, so a syntax error left by an earlier run cannot
        // spoil the verdict of this one.
        const size_t before = reporter.messages.size();
        StyleFunctionObject function(caller, *caller.firstToken(), context);
        function.dispatch();
        // Arguments left over are the dispatcher's syntax error: the arguments did not match.
        valid = function.isValid();
        for (size_t i = before; i < reporter.messages.size(); i++)
            if (reporter.messages[i].text.find(L"syntax is invalid") != std::wstring::npos)
                valid = false;
        return valid;
    }
    // Counts over all runs since the messages were last cleared, the constructor's run included.
    int count(CheckMessage message) const
    {
        int n = 0;
        for (const RecordedValueMessage &m : reporter.messages)
            n += m.message == message ? 1 : 0;
        return n;
    }
    // Gives the first message of the kind. The placeholder makes a failed comparison readable when
    // there was none.
    std::wstring text(CheckMessage message) const
    {
        for (const RecordedValueMessage &m : reporter.messages)
            if (m.message == message)
                return m.text;
        return L"(none)";
    }
    // One message to a line, used both for the output of failed checks and for searches by
    // substring.
    std::string all() const
    {
        std::string out;
        for (const RecordedValueMessage &m : reporter.messages)
            out += std::string(m.text.begin(), m.text.end()) + "\n";
        return out;
    }
};

struct MatchCase {
    const wchar_t *value;
    bool valid;
};

std::string narrow(const wchar_t *text)
{
    const std::wstring_view view(text);
    return std::string(view.begin(), view.end());
}

// Each case gets a Call of its own, so limited notes and earlier errors do not pass from one case
// to the next. The property, context and SVG flag hold for the whole list.
void expectMatches(const std::vector<MatchCase> &cases, const wchar_t *property = L"width",
                   const wchar_t *context = nullptr, bool svg = false)
{
    for (const MatchCase &c : cases) {
        Call run(c.value, property, context, svg);
        EXPECT_EQ(run.valid, c.valid) << narrow(c.value) << "\n" << run.all();
    }
}

}  // namespace

TEST(StyleMathFunctions, ArgumentListsAndTheirLimits)
{
    // The cases sit on both sides of each limit: log() takes one or two arguments but not three,
    // mod() exactly two, and clamp() three, of which the outer two may be none. Some failures come
    // from the type instead of the count, such as pow(2, 3px) and log(1px).
    expectMatches({
        {L"clamp(1px, 2px, 3px)", true},
        {L"clamp(none, 2px, none)", true},
        {L"clamp(1px 2px, 3px)", false},
        {L"clamp(1px, 2px)", false},
        {L"log(8, 2)", true},
        {L"log(8)", true},
        {L"log(8, 2, 3)", false},
        {L"log(1px)", false},
        {L"hypot(3px, 4px, 5px)", true},
        {L"add(2)", true},
        {L"add(x)", false},
        {L"max(1px)", true},
        {L"min(1px, 2em + 3%)", true},
        {L"mod(10px)", false},
        {L"mod(10px, 3px, 1px)", false},
        {L"rem(10px, 3px)", true},
        {L"round(up 10px, 3px)", false},
        {L"round(up, 10.5px, 1px)", true},
        {L"round(10.5px)", true},
        {L"acos(45deg)", true},
        {L"atan2(1, 2)", true},
        {L"pow(2, 3)", true},
        {L"pow(2, 3px)", false},
        {L"progress(5, 0, 10)", true},
        {L"progress(5, 0)", false},
        {L"sign(-2)", true},
        {L"abs(-2px)", true},
    });
}

TEST(StyleMathFunctions, MissingCommasAndExpectedTextsAreReported)
{
    // The space between 1px and 2px stands where a comma belongs. The value must fail and the
    // message must name the comma, not merely call the arguments wrong.
    Call clamp(L"clamp(1px 2px, 3px)");
    EXPECT_FALSE(clamp.valid);
    EXPECT_NE(clamp.all().find("comma"), std::string::npos) << clamp.all();
    // The count of arguments is right here. The report has to name the expected type, since 3px
    // does not resolve to a number.
    Call pow(L"pow(2, 3px)");
    EXPECT_NE(pow.all().find("<calc-sum> value that resolves to a <number>"), std::string::npos) << pow.all();
    Call fraction(L"add(2.5)");
    EXPECT_NE(fraction.all().find("floating point"), std::string::npos) << fraction.all();
    Call round(L"round(up 10px, 3px)");
    EXPECT_NE(round.all().find("comma"), std::string::npos) << round.all();
}

TEST(StyleMathFunctions, TypeRulesNameTheTypeProvided)
{
    struct Case {
        const wchar_t *value;
        CheckMessage message;
        const wchar_t *text;
    };
    // The text repeats the function name as the author wrote it, hence SIN() in capitals, and
    // names the type found: 10px is a <length>, 1s a <time>.
    const Case cases[] = {
        {L"exp(1px)", CheckMessage::cssExpNeedsNumber,
         L"The exp() function requires a <number> but a <length> was provided."},
        {L"sqrt(4px)", CheckMessage::cssSqrtNeedsNumber,
         L"The sqrt() function requires a <number> but a <length> was provided."},
        {L"SIN(10px)", CheckMessage::cssTrigNeedsNumberOrAngle,
         L"The SIN() function requires a <number> or <angle> but a <length> was provided."},
        {L"asin(1s)", CheckMessage::cssInverseTrigNeedsNumber,
         L"The asin() function requires a <number> but a <time> was provided."},
    };
    for (const Case &c : cases) {
        Call run(c.value);
        EXPECT_EQ(run.text(c.message), c.text) << narrow(c.value) << "\n" << run.all();
    }
    // Angles and numbers pass silently.
    for (const wchar_t *quiet : {L"exp(2)", L"sin(30deg)", L"acos(45deg)", L"sqrt(4)"}) {
        Call run(quiet);
        EXPECT_TRUE(run.valid) << narrow(quiet);
        // Counts cannot be negative, so a sum of 0 proves that none of the four messages was
        // given.
        EXPECT_EQ(run.count(CheckMessage::cssExpNeedsNumber) + run.count(CheckMessage::cssTrigNeedsNumberOrAngle) +
                      run.count(CheckMessage::cssInverseTrigNeedsNumber) + run.count(CheckMessage::cssSqrtNeedsNumber),
                  0)
            << narrow(quiet);
    }
}

TEST(StyleMathFunctions, ResultTypesAreMarkedForAnEnclosingCalc)
{
    struct Case {
        const wchar_t *value;
        uint8_t type;
    };
    namespace T = StyleValueTypeCode;
    // The type is marked even when the argument breaks the rule: exp(1px) is reported elsewhere
    // but still counts as a number. The result of abs() follows its argument, so abs(10px) is a
    // length.
    for (const Case &c : {Case{L"exp(1px)", T::number}, Case{L"sin(30deg)", T::number}, Case{L"abs(10px)", T::length},
                          Case{L"sibling-index()", T::number}, Case{L"pow(2, 3)", T::number}}) {
        Call run(c.value);
        EXPECT_EQ(run.caller.firstToken()->valueType, c.type) << narrow(c.value);
    }
    // The marks are put to use: sin(30deg) is a number, times 10px gives a length, and adding the
    // length abs(1px) keeps it one. A wrong mark on either inner function would upset the sum.
    Call calc(L"calc(sin(30deg) * 10px + abs(1px))");
    EXPECT_TRUE(calc.valid) << calc.all();
    EXPECT_EQ(calc.caller.firstToken()->valueType, T::length);
}

TEST(StyleMathFunctions, NotesFollowTheirCountersAndGates)
{
    // Every engine ships sign() and abs(): their notes are only for the browser-support notes.
    Call quiet(L"sign(-2)");
    // The first run has already given its note with the flag on, so the messages are emptied
    // before the second. The note may appear three times, so silence in the second run is due to
    // the flag and not to the limit.
    quiet.reporter.compat = false;
    quiet.reporter.messages.clear();
    quiet.again();
    EXPECT_EQ(quiet.count(CheckMessage::cssSignFunctionNote), 0);
    Call sign(L"sign(-2)");
    // Three runs on top of the constructor's make four, one more than the limit, so the expected 3
    // shows the limit at work.
    for (int i = 0; i < 3; i++)
        sign.again();
    EXPECT_EQ(sign.count(CheckMessage::cssSignFunctionNote), 3);
    // The notes of sign(), abs() and progress() say they are gaining support.
    EXPECT_EQ(sign.text(CheckMessage::cssSignFunctionNote),
              L"The sign() function is gaining support but may not yet be widely supported. This message is displayed "
              L"up to 3 times.");
    Call abs(L"abs(-2px)");
    EXPECT_EQ(abs.text(CheckMessage::cssAbsFunctionNote),
              L"The abs() function is gaining support but may not yet be widely supported. This message is displayed "
              L"up to 3 times.");
    Call progress(L"progress(50px, 0px, 100px)");
    EXPECT_EQ(progress.text(CheckMessage::cssProgressFunctionNote),
              L"The progress() function is gaining support but may not yet be widely supported. This message is "
              L"displayed up to 3 times.");

    // Every engine has shipped the trigonometric functions since 2023: no note.
    for (const wchar_t *value : {L"sin(1)", L"cos(1)", L"tan(1)", L"asin(1)", L"acos(1)", L"atan(1)", L"atan2(1, 2)"}) {
        // Browser-support notes are on here, so an empty list means that no message of any kind
        // was given, not merely that notes were suppressed.
        Call trig(value);
        EXPECT_TRUE(trig.valid) << trig.all();
        EXPECT_TRUE(trig.reporter.messages.empty()) << trig.all();
    }

    // Three runs but one note: this limit is one, unlike the three of sign().
    Call once(L"mod(4, 3)");
    once.again();
    once.again();
    EXPECT_EQ(once.count(CheckMessage::cssModFunctionNote), 1);
    Call off(L"rem(5, 3)");
    EXPECT_EQ(off.count(CheckMessage::cssRemFunctionNote), 1);
    off.reporter.compat = false;
    // The note of rem() has been given and would not return anyway. Clearing the counters makes
    // the flag the only thing left that can keep the second run silent.
    off.reporter.counters.clear();
    off.reporter.messages.clear();
    off.again();
    EXPECT_EQ(off.count(CheckMessage::cssRemFunctionNote), 0);

    // Every engine has shipped exp(), pow(), sqrt(), hypot() and log() since 2023: no note.
    for (const wchar_t *value : {L"exp(1)", L"pow(2, 3)", L"sqrt(4)", L"hypot(3px, 4px)", L"log(8, 2)"}) {
        Call call(value);
        EXPECT_TRUE(call.valid) << call.all();
        EXPECT_TRUE(call.reporter.messages.empty()) << call.all();
    }

    // Every engine has shipped clamp() since 2020: no note, though mod() above keeps its own.
    Call clamp(L"clamp(1px, 2vw, 3px)");
    EXPECT_TRUE(clamp.valid) << clamp.all();
    EXPECT_TRUE(clamp.reporter.messages.empty()) << clamp.all();

    // Each none draws a message of its own, so the two bounds give two.
    Call none(L"clamp(none, 2px, none)");
    int limited = 0;
    for (const RecordedValueMessage &m : none.reporter.messages)
        limited += m.text.find(L"for clamp()") != std::wstring::npos ? 1 : 0;
    EXPECT_EQ(limited, 2) << none.all();
}

TEST(StyleTransformFunctions, CssValues)
{
    // A filter function may be left empty, as opacity() is. An angle needs its unit except for
    // zero: rotate(0) passes and rotate(45) does not. The depth of a translation takes no
    // percentage, which fails both translate3d(1px, 2px, 3%) and translateZ(5%).
    expectMatches({
        {L"opacity()", true},
        {L"opacity(50%)", true},
        {L"saturate(2)", true},
        {L"rotate(45deg)", true},
        {L"rotate(0)", true},
        {L"rotate(45)", false},
        {L"rotate(45deg, 10px)", false},
        {L"rotateX(1turn)", true},
        {L"rotate3d(1, 0, 0, 45deg)", true},
        {L"rotate3d(1 0 0 45deg)", false},
        {L"scale(1.5, 50%)", true},
        {L"scale(1, 2, 3)", false},
        {L"scale3d(1, 2, 3)", true},
        {L"scaleX(2)", true},
        {L"skew(10deg, 0)", true},
        {L"skewX(1px)", false},
        {L"translate(10px, 50%)", true},
        {L"translate3d(1px, 2px)", false},
        {L"translate3d(1px, 2px, 3%)", false},
        {L"translate3d(1px, 2px, 3px)", true},
        {L"translateZ(5%)", false},
        {L"perspective(none)", true},
        {L"perspective(100px)", true},
    });
}

TEST(StyleTransformFunctions, SvgAttributeValuesTakeSpacesAndUnitlessDegrees)
{
    // rotate(45) and rotate3d(1 0 0 45deg) both fail in the list of CSS values above. The SVG flag
    // passed last is what admits them here.
    expectMatches({{L"rotate(45 10 10)", true},
                   {L"rotate(45, 10, 10)", true},
                   {L"rotate(45)", true},
                   {L"rotate3d(1 0 0 45deg)", true},
                   {L"scale(2 3)", true},
                   {L"translate(10 20)", true}},
                  L"transform", nullptr, true);
}

TEST(StyleTransformFunctions, NegativeAmountsAreReported)
{
    for (const wchar_t *value : {L"opacity(-1)", L"perspective(-1px)", L"sepia(-5%)"}) {
        Call run(value);
        // A range error may arrive as an engine error or as a message. The check fails only when
        // both lists are empty.
        EXPECT_FALSE(run.reporter.engineErrors.empty() && run.reporter.messages.empty()) << narrow(value);
    }
}

TEST(StyleGridFunctions, EachContextHasItsGrammar)
{
    // The context string picks the grammar, so minmax() gets different verdicts under the same
    // property. A flexible size such as 1fr may be the maximum of a track size but not its
    // minimum.
    expectMatches({{L"minmax(100px, 1fr)", true}, {L"minmax(1fr, 100px)", false}, {L"minmax(auto, max-content)", true}},
                  L"grid-template-columns", L"grid-track-size");
    // Here at least one side must be a fixed size: minmax(auto, 1fr) has none and fails, while
    // 10px as the minimum is enough to allow 1fr as the maximum.
    expectMatches({{L"minmax(auto, 100px)", true}, {L"minmax(auto, 1fr)", false}, {L"minmax(10px, 1fr)", true}},
                  L"grid-template-columns", L"grid-fixed-size");
    expectMatches({{L"repeat(3, [a] 100px [b])", true},
                   {L"repeat(2, minmax(10px, 1fr) fit-content(20px))", true},
                   {L"repeat(2)", false}},
                  L"grid-template-columns", L"grid-track-repeat");
    // An automatic repeat needs tracks of definite size, so 1fr is refused and 10px accepted.
    expectMatches({{L"repeat(auto-fill, 1fr)", false}, {L"repeat(auto-fit, [a] 10px)", true}}, L"grid-template-columns",
                  L"grid-auto-repeat");
    // In a subgrid the repeat holds line names and no sizes. It may be counted by a number or by
    // auto-fill, but not by auto-fit.
    expectMatches(
        {{L"repeat(auto-fill, [a] [b])", true}, {L"repeat(auto-fit, [a])", false}, {L"repeat(2, [a b])", true}},
        L"grid-template-columns", L"grid-subgrid-repeat");
    expectMatches({{L"repeat(4, 10px)", true}, {L"repeat(2, minmax(auto, 10px))", true}}, L"grid-template-columns",
                  L"grid-fixed-repeat");
    // The error about a count of zero is what matters here, so the verdict on the grammar is left
    // unchecked.
    Call zero(L"repeat(0, 10px)", L"grid-template-columns", L"grid-track-repeat");
    EXPECT_FALSE(zero.reporter.engineErrors.empty()) << zero.all();
}

TEST(StyleGridFunctions, FitContentNotesTheSizingPropertiesOnly)
{
    // Four runs in all against a limit of three. The text names the property, and max-inline-size
    // below has a message of its own.
    Call width(L"fit-content(200px)", L"width");
    for (int i = 0; i < 3; i++)
        width.again();
    EXPECT_EQ(width.count(CheckMessage::cssFitContentWidth), 3);
    EXPECT_EQ(width.text(CheckMessage::cssFitContentWidth),
              L"The fit-content() function for the \"width\" property has limited or no support. This message is "
              L"displayed up to 3 times.");
    Call block(L"fit-content(2em)", L"max-inline-size");
    EXPECT_EQ(block.count(CheckMessage::cssFitContentMaxInlineSize), 1);
    // A track list is an established place for fit-content(), so even with the notes on nothing
    // may be said.
    Call grid(L"fit-content(200px)", L"grid-template-columns");
    EXPECT_TRUE(grid.valid);
    EXPECT_TRUE(grid.reporter.messages.empty()) << grid.all();
    Call negative(L"fit-content(-10px)", L"grid-template-columns");
    EXPECT_FALSE(negative.reporter.engineErrors.empty());
}

TEST(StyleImageFunctions, FormsAndNotes)
{
    // The old form of cross-fade() ends in a percentage and needs two images before it, so one
    // image and 50% fail. The argument of element() must be a hash: neither hero nor the string
    // '#hero' will do. For color-mix() a comma has to follow the method, and a trailing comma is
    // refused.
    expectMatches({
        {L"cross-fade(url(a.png), url(b.png), 50%)", true},
        {L"cross-fade(url(a.png) 30%, red)", true},
        {L"cross-fade(url(a.png), 50%)", false},
        {L"element(#hero)", true},
        {L"element(hero)", false},
        {L"element('#hero')", false},
        {L"image(anything at all)", true},
        {L"color-mix(in srgb, red 40%, blue)", true},
        // The method may be left out, and one colour or more are mixed.
        {L"color-mix(red, blue)", true},
        {L"color-mix(in srgb, red, blue, green)", true},
        {L"color-mix(in oklch longer hue, red 10%, blue 20%, green)", true},
        {L"color-mix(in srgb, red)", true},
        {L"color-mix(in display-p3-linear, red, blue)", true},
        {L"color-mix(in --print-profile, red, blue)", true},
        {L"color-mix(in srgb, red, bleu)", false},
        {L"color-mix(in srgb, red 40%, 12px)", false},
        {L"color-mix(in srgbb, red, blue)", false},
        {L"color-mix(in srgb red, blue)", false},
        {L"color-mix(in srgb)", false},
        {L"color-mix(in srgb, red,)", false},
        {L"color-mix()", false},
        {L"light-dark(white)", false},
        {L"light-dark(white, black)", true},
        {L"contrast-color(red)", true},
        {L"device-cmyk(0 0 0 1)", true},
        {L"device-cmyk(anything at all)", true},
        {L"color-contrast(white vs black, blue)", true},
    });
    // The two forms of cross-fade() have separate notes. A percentage standing alone at the end
    // marks the old form, one beside an image the new. The prefixed name gets no note of the old
    // form.
    Call old(L"cross-fade(url(a.png), url(b.png), 50%)");
    EXPECT_EQ(old.count(CheckMessage::cssCrossFadeOldNote), 1);
    Call prefixed(L"-webkit-cross-fade(url(a.png), url(b.png), 50%)");
    EXPECT_EQ(prefixed.count(CheckMessage::cssCrossFadeOldNote), 0);
    Call newer(L"cross-fade(url(a.png) 30%, red)");
    EXPECT_EQ(newer.count(CheckMessage::cssCrossFadeNewNote), 1);
    // Every engine has shipped image-set() since 2023: no note, while cross-fade() keeps its own.
    // Its URLs are quoted, which leaves no advice on legacy unquoted ones either.
    Call set(L"image-set(url(\"a.png\") 1x, \"b.png\" 2x)");
    EXPECT_TRUE(set.valid) << set.all();
    EXPECT_TRUE(set.reporter.messages.empty()) << set.all();
    Call moz(L"-moz-element(#a)");
    EXPECT_EQ(moz.count(CheckMessage::cssElementNote), 0);
    Call renamed(L"color-contrast(white vs black, blue)");
    EXPECT_EQ(renamed.text(CheckMessage::cssColorContrastRenamed),
              L"The color-contrast() function has been renamed to contrast-color(). This message is displayed up to 3 "
              L"times.");
    // Every engine has shipped color-mix() since 2023: no note.
    Call mix(L"color-mix(in srgb, red 40%, blue)");
    EXPECT_TRUE(mix.valid) << mix.all();
    EXPECT_TRUE(mix.reporter.messages.empty()) << mix.all();
    // 120% lies outside the range of 0% to 100%. Either channel may carry the report, so the check
    // fails only if both stay empty.
    Call range(L"color-mix(in srgb, red 120%, blue)");
    EXPECT_FALSE(range.reporter.messages.empty() && range.reporter.engineErrors.empty());
}

TEST(StyleImageFunctions, ContrastColorAccessibilityNoteKeepsItsWording)
{
    Call off(L"contrast-color(red)");
    EXPECT_EQ(off.count(CheckMessage::cssContrastColorAccess), 0);
    Call on(L"contrast-color(red)");
    // The constructor has already run without the option, so it is set now, the messages are
    // emptied and the value is dispatched again.
    on.reporter.access.accessibility = true;
    on.reporter.messages.clear();
    on.again();
    EXPECT_EQ(on.text(CheckMessage::cssContrastColorAccess),
              L"Note that there is no guarantee that colors returned using the contrast-color() function will be "
              L"accessible. This message is displayed up to 3 times.");
    EXPECT_EQ(on.caller.firstToken()->valueType, StyleValueTypeCode::color);
}

TEST(StyleImageFunctions, ImageSetResolutionsAndNesting)
{
    // 1dppx is the same resolution as 1x. The message quotes the later one as written.
    Call repeated(L"image-set(\"a.png\" 1x, \"b.png\" 1dppx)");
    EXPECT_EQ(repeated.text(CheckMessage::cssImageSetResolutionRepeated),
              L"Every image within an image-set() must have a unique resolution but \"1dppx\" is not unique (this "
              L"resolution has already been used).");
    // The quoted strings are gathered as links, in order, and the option with the repeated
    // resolution is no exception.
    EXPECT_EQ(repeated.reporter.links, (std::vector<std::wstring>{L"a.png", L"b.png"}));
    Call distinct(L"image-set(\"a.png\" 1x, \"b.png\" 2x type(\"image/png\"))");
    EXPECT_TRUE(distinct.valid) << distinct.all();
    EXPECT_EQ(distinct.count(CheckMessage::cssImageSetResolutionRepeated), 0) << distinct.all();

    // A resolution repeats only with the same type (or none): the browser takes the first type it supports.
    struct TypedCase {
        const wchar_t *value;
        int repeats;
    };
    // In the third case image/WEBP equals image/webp, since types compare without regard to case.
    // In the last, the typed option in the middle clashes with neither neighbour, but the two
    // untyped ones clash with each other, giving 1.
    const TypedCase typed[] = {
        {L"image-set(\"a.webp\" type(\"image/webp\") 1x, \"a.png\" 1x)", 0},
        {L"image-set(\"a.avif\" 2x type(\"image/avif\"), \"a.webp\" type('image/webp') 2x, \"a.png\" 2x)", 0},
        {L"image-set(\"a.webp\" 1x type(\"image/webp\"), \"b.webp\" type('image/WEBP') 1dppx)", 1},
        {L"image-set(\"a.png\" 1x, \"a.webp\" 1x type(\"image/webp\"), \"b.png\" 1x)", 1},
    };
    for (const TypedCase &c : typed) {
        Call call(c.value);
        EXPECT_TRUE(call.valid) << narrow(c.value) << call.all();
        EXPECT_EQ(call.count(CheckMessage::cssImageSetResolutionRepeated), c.repeats) << narrow(c.value) << call.all();
    }

    // One resolution in any unit, and an option without one is 1x.
    const TypedCase units[] = {
        {L"image-set(\"a.png\" 1x, \"b.png\" 96dpi)", 1},
        {L"image-set(\"a.png\" 2dppx, \"b.png\" 192DPI)", 1},
        {L"image-set(\"a.png\" 1.0x, \"b.png\" 1x)", 1},
        {L"image-set(\"a.png\", \"b.png\" 1x)", 1},
        {L"image-set(\"a.png\", \"b.png\")", 1},
        {L"image-set(\"a.png\", \"b.png\" 2x)", 0},
        {L"image-set(\"a.png\" 1x, \"b.png\" 97dpi, \"c.png\" 1dpcm)", 0},
        {L"image-set(\"a.webp\" type(\"image/webp\"), \"a.png\" 96dpi)", 0},
    };
    // One x is 96dpi, so 2dppx equals 192DPI, and the case of the unit does not matter. In the
    // seventh case 97dpi is about 1.01x and 1dpcm about 0.026x, so neither repeats the 1x before
    // them.
    for (const TypedCase &c : units) {
        Call call(c.value);
        EXPECT_TRUE(call.valid) << narrow(c.value) << call.all();
        EXPECT_EQ(call.count(CheckMessage::cssImageSetResolutionRepeated), c.repeats) << narrow(c.value) << call.all();
    }
    Call dots(L"image-set(\"a.png\" 1x, \"b.png\" 96dpi)");
    EXPECT_EQ(dots.text(CheckMessage::cssImageSetResolutionRepeated),
              L"Every image within an image-set() must have a unique resolution but \"96dpi\" is not unique (this "
              L"resolution has already been used).");

    // An image-set() directly as an option of another is reported. The case further down wraps it
    // in cross-fade() instead.
    Call nested(L"image-set(image-set(\"a.png\" 1x) 2x)");
    EXPECT_EQ(nested.count(CheckMessage::cssImageSetNested), 1);

    Call media(L"image-set(\"a.avif\" type(\"image/foo\"))");
    EXPECT_EQ(media.text(CheckMessage::cssTypeNotImage),
              L"The media type (MIME type) \"image/foo\" is not a recognized image type.");

    // An image-set() inside an option has a list of its own; the outer one's is kept aside and
    // given back, so the repeat after it is still found.
    Call inner(L"image-set(cross-fade(image-set(\"a.png\" 1x), red) 1x, \"b.png\" 1x)");
    EXPECT_EQ(inner.count(CheckMessage::cssImageSetResolutionRepeated), 1) << inner.all();
    // Once the outermost image-set() is finished, the reporter must hold no list, or the next
    // value would start with resolutions that are not its own.
    EXPECT_EQ(inner.reporter.resolutionList, nullptr);
}

TEST(StyleImageFunctions, TenThousandOptionsAreCheckedOnce)
{
    // The resolutions run from 1x to 10000x, all different, so no repeat may be reported. Were an
    // option recorded twice, its own resolution would count as one.
    std::wstring value = L"image-set(";
    for (int i = 0; i < 10000; i++)
        value += (i > 0 ? L", \"a.png\" " : L"\"a.png\" ") + std::to_wstring(i + 1) + L"x";
    value += L")";
    Call run(value.c_str());
    EXPECT_TRUE(run.valid);
    EXPECT_EQ(run.count(CheckMessage::cssImageSetResolutionRepeated), 0);
}

TEST(StyleSubstitutionFunctions, AttrNamesTypesAndFallbacks)
{
    // A namespace prefix may be empty, as in |href, but the name after the bar may not, so svg|
    // fails. Inside type() the syntax is checked as well: the misspelt <lenght> is refused, while
    // * stands for anything.
    expectMatches(
        {
            {L"attr(data-size px, 10px)", true},
            {L"attr(svg|href)", true},
            {L"attr(|href)", true},
            {L"attr(svg|)", false},
            {L"attr(title string)", true},
            {L"attr(title raw-string)", true},
            {L"attr(data-x type(<length> | <percentage>+))", true},
            {L"attr(data-x type(<lenght>))", false},
            {L"attr(data-x type(*))", true},
            {L"ident(item- attr(x))", true},
            {L"ident()", false},
        },
        L"content");
    // One value draws two separate notes, for using attr() outside content and for its fallback.
    // The search below starts backwards from position 0, which makes it a test of how the text
    // begins; the rest stays open.
    Call width(L"attr(data-size px, 10px)", L"width");
    EXPECT_EQ(width.count(CheckMessage::cssAttrExperimental), 1);
    EXPECT_EQ(width.count(CheckMessage::cssAttrFallbackNote), 1);
    // Two engines ship attr() beyond content: limited support, not experimental.
    EXPECT_EQ(width.text(CheckMessage::cssAttrExperimental)
                  .rfind(L"The attr() function has limited support for properties other than \"content\".", 0),
              0u);
    Call content(L"attr(data-size)", L"content");
    EXPECT_EQ(content.count(CheckMessage::cssAttrExperimental), 0);

    Call unknown(L"attr(xyz)", L"content");
    EXPECT_EQ(unknown.text(CheckMessage::cssAttrNameUnknown),
              L"The attribute name \"xyz\" in this attr() function is not recognized. Ensure that this attribute name "
              L"is correct.");
    // Two of these names are on the reporter's fixed list and the third is known by its data-
    // prefix.
    for (const wchar_t *known : {L"attr(title)", L"attr(href)", L"attr(data-xyz)"}) {
        Call run(known, L"content");
        EXPECT_EQ(run.count(CheckMessage::cssAttrNameUnknown), 0) << narrow(known);
    }
    // Four runs with a limit of three, as the note on the string keyword is counted too.
    Call string(L"attr(title string)", L"content");
    for (int i = 0; i < 3; i++)
        string.again();
    EXPECT_EQ(string.count(CheckMessage::cssAttrStringKeyword), 3);
}

TEST(StyleSubstitutionFunctions, IfBranchesAndConditions)
{
    // Each branch is a condition, a colon and a value, with semicolons between branches. Neither
    // an else branch nor a closing semicolon is required.
    expectMatches(
        {
            {L"if(supports(display: grid): grid; else: block)", true},
            {L"if(not supports(display: grid): 1)", true},
            {L"if(style(--x: 1): 1; media(print): 2)", true},
        },
        L"display");
    // Brackets make the mixture legal: the and stands inside the group and the or outside it, so
    // each level uses a single connective.
    Call grouped(L"if((supports(x) and media(y)) or style(z): 1)", L"display");
    EXPECT_EQ(grouped.count(CheckMessage::cssIfExpectedAnd) + grouped.count(CheckMessage::cssIfExpectedOr), 0)
        << grouped.all();
    // The first connective of a level fixes the one expected from then on. Here and comes first,
    // so the later or is the one reported; the next case is its mirror image.
    Call mixed(L"if(supports(x) and media(y) or style(z): 1)", L"display");
    EXPECT_EQ(mixed.text(CheckMessage::cssIfExpectedAnd), L"Expected \"and\" instead of \"or\" here.");
    Call mixed2(L"if(supports(x) or media(y) and style(z): 1)", L"display");
    EXPECT_EQ(mixed2.text(CheckMessage::cssIfExpectedOr), L"Expected \"or\" instead of \"and\" here.");
    Call colon(L"if(else 1)", L"display");
    EXPECT_NE(colon.all().find("colon"), std::string::npos) << colon.all();
}

TEST(StyleOtherFunctions, ShortGrammars)
{
    // One property serves for all these functions, including those such as scroll() and steps()
    // that belong to others, so the verdicts concern the arguments alone. The first argument of
    // symbols() matters: two strings fail without cyclic and pass with it.
    expectMatches(
        {
            {L"paint(foo)", true},
            {L"paint(foo, 1px red)", true},
            {L"paint(foo 1px)", false},
            {L"palette-mix(in oklch, light, dark 40%)", true},
            {L"palette-mix(in oklch, --a, palette-mix(in srgb, light, dark))", true},
            {L"palette-mix(light, dark)", false},
            {L"running(header)", true},
            {L"reversed(items)", true},
            {L"reversed(none)", false},
            {L"scroll(root inline)", true},
            {L"scroll()", true},
            {L"view(x 10px auto)", true},
            {L"steps(4, jump-start)", true},
            {L"steps(4)", true},
            {L"steps(4, middle)", false},
            {L"styleset(a, b)", true},
            {L"stylistic(alt)", true},
            {L"superellipse(-infinity)", true},
            {L"superellipse(2.5)", true},
            {L"superellipse(x)", false},
            {L"symbols(\"*\" \"+\")", false},
            {L"symbols(cyclic \"*\" \"+\")", true},
            {L"target-counter(attr(href), page)", true},
            {L"target-text()", false},
        },
        L"list-style-type");
    // Either a refused grammar or an engine error satisfies this. It fails only if zero steps pass
    // without notice.
    Call zero(L"steps(0)", L"animation-timing-function");
    EXPECT_FALSE(zero.valid && zero.reporter.engineErrors.empty()) << zero.all();
    Call symbols(L"symbols(cyclic \"*\")", L"list-style-type");
    EXPECT_EQ(symbols.count(CheckMessage::cssSymbolsNote), 1);
    Call percent(L"palette-mix(in srgb, light 120%, dark)", L"font-palette");
    EXPECT_FALSE(percent.reporter.messages.empty() && percent.reporter.engineErrors.empty());
}

TEST(StyleOtherFunctions, LinearStopsAndPrefixedFunctions)
{
    struct Case {
        const wchar_t *value;
        bool matched;
    };
    // These call the matcher directly, without the dispatcher. A stop needs a number, with its
    // percentages on either side: 50% 1 matches and a lone 25% does not. Reaching the end is part
    // of the test, as a match may stop before leftover text.
    for (const Case &c : {Case{L"0, 0.5 25% 75%, 1", true}, Case{L"50% 1", true}, Case{L"25%", false}}) {
        ValueRecord record(c.value);
        EXPECT_EQ(matchLinearStopList(record.style) && record.style.atEnd(), c.matched) << narrow(c.value);
    }
    // The trailing b shows that the function is matched at the current position and need not be
    // the whole value.
    ValueRecord prefixed(L"-webkit-image-set(\"a.png\" 1x) b");
    EXPECT_TRUE(matchPrefixedFunction(prefixed.style, L"image-set"));
    ValueRecord other(L"calc(1px)");
    EXPECT_FALSE(matchPrefixedFunction(other.style, L"image-set"));
    // A failed match must leave the position untouched, so that another grammar can be tried on
    // the same token.
    EXPECT_EQ(other.style.getPos(), 0u);
}

TEST(StyleFunctionGrammars, DeepNestingEndsAtTheValueLimit)
{
    const auto repeat = [](const wchar_t *text, int times) {
        std::wstring out;
        for (int i = 0; i < times; i++)
            out += text;
        return out;
    };
    // Deep enough that recursion without a limit would be likely to exhaust the stack. Three of
    // the values nest functions in each other; the last nests bare brackets within a single if(),
    // which is a separate path of recursion.
    const int depth = 100000;
    const std::wstring values[] = {
        repeat(L"palette-mix(in srgb, light, ", depth) + L"dark" + repeat(L")", depth),
        repeat(L"image-set(cross-fade(", depth) + L"red" + repeat(L") 1x)", depth),
        repeat(L"if(else: ", depth) + L"1" + repeat(L")", depth),
        L"if(" + repeat(L"(", depth) + L"supports(x)" + repeat(L")", depth) + L": 1)",
    };
    for (const std::wstring &value : values) {
        Call run(value.c_str(), L"font-palette");
        // Getting here at all shows that the nesting was cut off. At least one message is
        // required, so the value is not dropped in silence. Only the first 20 characters go into
        // the failure output, as the values run to hundreds of thousands.
        EXPECT_FALSE(run.reporter.messages.empty()) << narrow(value.substr(0, 20).c_str());
    }
}
