// text-decoration and its longhands, text-emphasis and its longhands, text-underline-offset and
// text-underline-position.
#include <string>

#include "core/AsciiCase.h"
#include "core/MessageIds.h"
#include "css/syntax/CssString.h"
#include "css/syntax/OlderBrowserNotes.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleGrammarPosition.h"
#include "css/values/StyleGrammarText.h"
#include "css/values/StyleGrammarTextNotes.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleSharedValues.h"
#include "css/values/StyleValueNotes.h"

using namespace std::string_view_literals;

namespace {

const wchar_t *const kLineStyles[] = {L"solid", L"double", L"dotted", L"dashed", L"wavy", nullptr};
const wchar_t *const kThicknessKeywords[] = {L"auto", L"from-font", nullptr};
const wchar_t *const kErrorLines[] = {L"spelling-error", L"grammar-error", nullptr};
// The order must follow enum LineKeyword below, since checkTextDecorationLine uses a word's
// position here as its index into seen[].
const wchar_t *const kLineKeywords[] = {L"underline", L"overline", L"line-through", L"blink", nullptr};
const wchar_t *const kSkipKeywords[] = {L"auto", L"none", nullptr};
// Tried before the combinable parts and returned at once, so "ink" never joins another keyword.
const wchar_t *const kPrefixedSkipAlone[] = {L"ink", nullptr};
// This and the next five tables hold one word each, so that a word's slot in kPrefixedSkipParts
// gives its bit.
const wchar_t *const kObjects[] = {L"objects", nullptr};
const wchar_t *const kSpaces[] = {L"spaces", nullptr};
const wchar_t *const kLeadingSpaces[] = {L"leading-spaces", nullptr};
const wchar_t *const kTrailingSpaces[] = {L"trailing-spaces", nullptr};
const wchar_t *const kEdges[] = {L"edges", nullptr};
const wchar_t *const kBoxDecoration[] = {L"box-decoration", nullptr};
// Bits in this order: objects, spaces, leading-spaces, trailing-spaces, edges, box-decoration.
const wchar_t *const *const kPrefixedSkipParts[] = {kObjects, kSpaces,        kLeadingSpaces, kTrailingSpaces,
                                                    kEdges,   kBoxDecoration, nullptr};
const wchar_t *const kEmphasisFills[] = {L"filled", L"open", nullptr};
const wchar_t *const kEmphasisShapes[] = {L"dot", L"circle", L"double-circle", L"triangle", L"sesame", nullptr};
const wchar_t *const kEmphasisVertical[] = {L"over", L"under", nullptr};
const wchar_t *const kEmphasisHorizontal[] = {L"right", L"left", nullptr};
// Replaces the other underline-position keywords when isValueKind5() holds; exactly one of these
// words is then taken.
const wchar_t *const kUnderlinePositionsMs[] = {L"above", L"below", L"auto", L"auto-pos", nullptr};
const wchar_t *const kUnderlineSides[] = {L"under", L"from-font", nullptr};
const wchar_t *const kLeftRight[] = {L"left", L"right", nullptr};

bool matchEmphasisFill(StyleObject &object)
{
    return matchKeywordTable(object, kEmphasisFills);
}
bool matchEmphasisShape(StyleObject &object)
{
    return matchKeywordTable(object, kEmphasisShapes);
}
bool matchEmphasisVertical(StyleObject &object)
{
    return matchKeywordTable(object, kEmphasisVertical);
}
bool matchEmphasisHorizontal(StyleObject &object)
{
    return matchKeywordTable(object, kEmphasisHorizontal);
}

// lineKeywordCount is no keyword: it sizes seen[] and bounds the rounds, so a new keyword goes
// before it and at the same place in kLineKeywords.
enum LineKeyword { underline, overline, lineThrough, blink, lineKeywordCount };

// Call it straight after matching blink, because the note is placed at lastToken().
void giveBlinkNote(StyleObject &object)
{
    const StyleValueToken *at = object.lastToken();
    // countNote comes last, so a missing token or a quiet trial returns without touching the
    // counter.
    if (at == nullptr || object.isQuiet() || !object.countNote(L"csstextdecorline_blink_dep_msgcount", 3))
        return;
    const std::wstring support = textSupportNote(object, L"text-decoration-line blink");
    object.report(CheckMessage::cssTextDecorationBlink, at,
                  {.text1 = textlinks::blinkAlternatives, .text2 = support.c_str()}, {L"links-support"});
}

// The thickness inside the shorthand: its notes, and whether the shorthand may keep it.
bool keepShorthandThickness(StyleObject &object, const StyleValueToken *token)
{
    // Read outside the reporting branch because the return value depends on it in quiet trials
    // too.
    const bool standards = textStandardsMode(object);
    if (token != nullptr && object.isReporting()) {
        const std::wstring_view name = functionName(object, *token);
        // var() and env() stand for values substituted later, so neither note is given for them.
        if (!equalsAsciiNoCase(name, L"var") && !equalsAsciiNoCase(name, L"env")) {
            if (standards)
                addNonStandardValueNote(object, token, MessageId::textDecorationFunctionNonStandard,
                                        StyleStatusNote::partOfValue);
            if (supportNoteGiven(CheckMessage::cssTextDecorationThickness, compatibilityNotes(object)) &&
                object.countNote(L"css_textdecoration_thickness_compat_msgcount", 3))
                object.report(CheckMessage::cssTextDecorationThickness, token,
                              {.text1 = textlinks::thicknessInShorthand});
        }
    }
    // Refuses the thickness just in a quiet trial in standards mode. When reporting, the same
    // value is kept and the notes above do the talking.
    return !(object.isQuiet() && standards);
}

// The unescaped text of a quoted token is longer than one character.
bool holdsMoreThanOneCharacter(const StyleObject &object, const StyleValueToken &token)
{
    const std::wstring_view text = object.tokenText(token);
    // Two quotes and one character make three, so anything this short can't hold more. It also
    // guarantees at least four characters for the substr below.
    if (text.size() <= 3)
        return false;
    // The last character is dropped only if it equals the opening quote: "ab" with both quotes
    // leaves ab, while an unclosed "abc loses just its first character and leaves abc.
    const std::wstring_view inner = text.substr(1, text.size() - (text.back() == text.front() ? 2 : 1));
    if (inner.size() <= 1)
        return false;
    // Escapes are counted as what they stand for: \25CF is five characters in the source but one
    // after unescaping, so it isn't long.
    return CssString(std::wstring(inner).c_str()).unescapedLength() > 1;
}

}  // namespace

// Takes line, style, color and thickness in any order, each at most once, by calling the longhand
// checks. If line matched, checkTextDecorationLine has already decided about the link underline
// note, so it is added here only when line is absent.
bool checkTextDecoration(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    bool line = false;
    bool style = false;
    bool color = false;
    bool thickness = false;
    const StyleValueToken *thicknessToken = nullptr;
    // One round can take several parts, but a part written before an earlier-tried one needs
    // another round. "underline dotted red 2px" is done in round one; "red underline" takes the
    // color in round one, the line in round two, and stops in round three.
    for (int round = 0; round < 4; ++round) {
        bool matched = false;
        if (!line && checkTextDecorationLine(object))
            line = matched = true;
        if (!style && checkTextDecorationStyle(object))
            style = matched = true;
        if (!color && checkTextDecorationColor(object))
            color = matched = true;
        if (!thickness && checkTextDecorationThickness(object)) {
            thickness = matched = true;
            // Kept now because a part matched later, as in "2px underline", moves lastToken() away
            // from the thickness.
            thicknessToken = object.lastToken();
        }
        if (!matched)
            break;
    }
    // A refused thickness fails the whole shorthand: the cursor goes back before its first part,
    // even if line, style and color had matched.
    if (thickness && !keepShorthandThickness(object, thicknessToken))
        return object.restorePos(saved);
    // A shorthand without a line still resets the line to none.
    if (!line && (style || color || thickness))
        addLinkUnderlineNote(object);
    return line || style || color || thickness;
}

// Accepts none alone, one error keyword alone, or up to four different line keywords in any order.
// The shorthand calls it too, so it stops without failing at the first word it doesn't know once a
// keyword has matched.
bool checkTextDecorationLine(StyleObject &object)
{
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    if (object.isKeyword(*token, L"none"sv)) {
        addLinkUnderlineNote(object);
        return true;
    }
    // The token was taken just to test for none; it has to go back before the table matchers can
    // read it.
    object.ungetToken();
    if (matchKeywordTable(object, kErrorLines)) {
        giveTextValueNote(
            object, object.lastToken(),
            {CheckMessage::cssTextDecorationErrorLines, L"css_textdecorationline_newcss4val1_msgcount", 3, nullptr});
        return true;
    }
    bool seen[lineKeywordCount] = {};
    bool any = false;
    for (int round = 0; round < lineKeywordCount; ++round) {
        const uint64_t before = object.getPos();
        const wchar_t *matched = nullptr;
        if (!matchKeywordTableIndex(object, kLineKeywords, &matched))
            break;
        int which = 0;
        // Compares pointers, not text, and has no end check, so matched must be an entry of
        // kLineKeywords itself. For line-through the scan stops at 2, which is lineThrough.
        while (kLineKeywords[which] != matched)
            ++which;
        // A repeated keyword is handed back, not treated as an error here: "underline underline"
        // consumes one word, returns true and leaves the second to the caller. Because this
        // precedes the blink test, a repeated blink gives no second note.
        if (seen[which]) {
            object.setPos(before);
            break;
        }
        seen[which] = any = true;
        if (which == blink)
            giveBlinkNote(object);
    }
    // A word that is no line keyword is the shorthand's next part, not a line.
    if (any && !seen[underline])
        addLinkUnderlineNote(object);
    // False here means no keyword matched, so the cursor still stands at the word that was put
    // back.
    return any;
}

// -moz-none is accepted in both modes; the mode just selects between the non-standard note and the
// limited-support note.
bool checkTextDecorationStyle(StyleObject &object)
{
    if (matchKeywordTable(object, kLineStyles))
        return true;
    if (!matchKeywordText(object, L"-moz-none"sv))
        return false;
    setFlag0x1000(object);
    if (textStandardsMode(object))
        addNonStandardValueNote(object, object.lastToken(), MessageId::textDecorationStyleMozNoneNonStandard, 0);
    else
        addLimitedSupportValueNote(object, object.lastToken(), MessageId::textDecorationStyleMozNoneLimited, nullptr,
                                   nullptr, 0);
    return true;
}

bool checkTextDecorationColor(StyleObject &object)
{
    return matchColor(object);
}

// The shorthand calls this as well, so a percentage there can bring the note below in addition to
// those of keepShorthandThickness.
bool checkTextDecorationThickness(StyleObject &object)
{
    if (matchKeywordTable(object, kThicknessKeywords) || matchNonNegativeLength(object))
        return true;
    if (!matchNonNegativePercentage(object))
        return false;
    // The percentage is taken whether or not this note is given; its counter limit is 1, where
    // most notes here use 3.
    if (compatibilityNotes(object))
        giveTextValueNote(object, object.lastToken(),
                          {CheckMessage::cssTextDecorationThicknessPercentage,
                           L"css_textdecorationthickness_percentage_msgcount", 1,
                           L"text-decoration-thickness percentage"});
    return true;
}

// Without a vendor prefix just auto and none pass. With one, the older keywords are collected as
// bits in seen and the combination is judged after the loop.
bool checkTextDecorationSkip(StyleObject &object)
{
    if (matchKeywordTable(object, kSkipKeywords))
        return true;
    // The prefixed property keeps the older keywords its browser takes:
    // objects || [ spaces | [ leading-spaces || trailing-spaces ] ] || edges || box-decoration, and ink.
    if (object.getVendorPrefixKind() == 0)
        return false;
    const uint64_t start = object.getPos();
    if (matchKeywordTable(object, kPrefixedSkipAlone))
        return true;
    // Bit k stands for slot k of kPrefixedSkipParts: leading-spaces in slot 2 gives 0x4,
    // trailing-spaces in slot 3 gives 0x8, and both together 0xC.
    uint32_t seen = 0;
    while (!object.atEnd()) {
        const uint64_t before = object.getPos();
        uint32_t bit = 0;
        for (uint32_t k = 0; kPrefixedSkipParts[k] != nullptr && bit == 0; ++k)
            if (matchKeywordTable(object, kPrefixedSkipParts[k]))
                bit = 1u << k;
        // An unknown word and a repeated one end the loop alike. A repeat has already been
        // consumed, so the cursor goes back before it and the word is left to the caller.
        if (bit == 0 || (seen & bit) != 0) {
            object.restorePos(before);
            break;
        }
        seen |= bit;
    }
    // "spaces" stands alone; the two sides may go together.
    const bool sidesWithSpaces = (seen & 0x2) != 0 && (seen & 0xC) != 0;
    // "spaces leading-spaces" gives 0x2 | 0x4 = 0x6, which touches both masks and is refused from
    // the start position; "objects edges" gives 0x11 and passes.
    if (seen == 0 || sidesWithSpaces)
        return object.restorePos(start);
    return object.accept();
}

bool checkTextDecorationSkipInk(StyleObject &object)
{
    if (matchKeywordTable(object, kSkipKeywords))
        return true;
    if (!matchKeywordText(object, L"all"sv))
        return false;
    giveTextValueNote(object, object.lastToken(),
                      {CheckMessage::cssTextDecorationSkipInkAll, L"css_textdecorationskipink_all_msgcount", 3,
                       L"text-decoration-skip-ink all"});
    return true;
}

bool checkTextDecorationInset(StyleObject &object)
{
    if (matchKeywordText(object, L"auto"sv))
        return true;
    StyleListMatcher list(&object, StyleListMatcher::spaceItems, matchLength, 1, 2, nullptr);
    list.setExpected(L"<length> value");
    return list.run();
}

// Any non-zero result means that style, color or both matched, so either may be missing and their
// order is free.
bool checkTextEmphasis(StyleObject &object)
{
    return matchEitherOrBoth(object, checkTextEmphasisStyle, checkTextEmphasisColor) != 0;
}

// none and a quoted string each end the value at once; fill and shape may combine in either order,
// and one of them is enough.
bool checkTextEmphasisStyle(StyleObject &object)
{
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    if (object.isKeyword(*token, L"none"sv))
        return true;
    if (object.isQuoted(*token)) {
        // A long string is still accepted and merely noted. Testing isReporting() first spares
        // quiet trials the unescaping.
        if (object.isReporting() && holdsMoreThanOneCharacter(object, *token) &&
            object.countNote(L"css_text_emphasis_style_string_one_char_warning_msgcount", 3))
            object.report(CheckMessage::cssTextEmphasisLongString, token, {.text1 = textlinks::textEmphasisStyle});
        return true;
    }
    object.ungetToken();
    return matchEitherOrBoth(object, matchEmphasisFill, matchEmphasisShape) != 0;
}

bool checkTextEmphasisColor(StyleObject &object)
{
    return matchColor(object);
}

bool checkTextEmphasisPosition(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    const uint32_t matched = matchEitherOrBoth(object, matchEmphasisVertical, matchEmphasisHorizontal);
    // over or under is required: "right" alone yields 0x2 and is undone, "over" yields 0x1 and
    // passes with the note below, "left under" yields 0x3.
    if ((matched & 0x1) == 0)
        return object.restorePos(saved);
    if ((matched & 0x2) == 0 && object.isReporting() &&
        object.countNote(L"css_textemphasispos_rightleft_missing_msgcount", 3)) {
        const std::wstring name(object.getPropertyNameText());
        const LocStore where = object.getValueLocation();
        object.reportAt(CheckMessage::cssTextEmphasisPositionDefault, where.isValid() ? &where : nullptr,
                        {.text1 = name.c_str()});
    }
    return true;
}

// Uses the plain length and percentage matchers, unlike thickness, which asks for the non-negative
// ones.
bool checkTextUnderlineOffset(StyleObject &object)
{
    if (matchKeywordText(object, L"auto"sv) || matchLength(object))
        return true;
    if (!matchPercentage(object))
        return false;
    // The percentage has already matched, so a withheld note still returns true.
    if (object.isQuiet() || !object.countNote(L"css_text_underline_offset_percentage_msgcount", 3))
        return true;
    const std::wstring name(object.getPropertyNameText());
    const std::wstring support = textSupportNote(object, L"text-underline-offset percentage");
    const LocStore where = object.getValueLocation();
    object.reportAt(CheckMessage::cssTextUnderlineOffsetPercentage, where.isValid() ? &where : nullptr,
                    {.text1 = name.c_str(), .text2 = support.c_str()});
    return true;
}

bool checkTextUnderlinePosition(StyleObject &object)
{
    if (object.isValueKind5())
        return matchKeywordTable(object, kUnderlinePositionsMs);
    if (matchKeywordText(object, L"auto"sv))
        return true;
    bool side = false;
    bool leftRight = false;
    // Two rounds let the groups come in either order, each once. In "under under" the second word
    // fits neither open branch, so the loop breaks and leaves it unconsumed.
    for (int round = 0; round < 2; ++round) {
        const wchar_t *matched = nullptr;
        if (!side && matchKeywordTableIndex(object, kUnderlineSides, &matched)) {
            side = true;
            if (std::wstring_view(matched) == L"from-font" && compatibilityNotes(object))
                giveTextValueNote(object, object.lastToken(),
                                  {CheckMessage::cssTextUnderlineFromFont, L"css_text_underline_pos_from_font_msgcount",
                                   1, L"underline from-font"});
        } else if (!leftRight && matchKeywordTable(object, kLeftRight)) {
            leftRight = true;
            // Skips just the note: leftRight is already set, and the next round can still take
            // under or from-font.
            if (!supportNoteGiven(CheckMessage::cssTextUnderlineLeftRight, compatibilityNotes(object)))
                continue;
            const StyleValueToken *at = object.lastToken();
            // Joins the property name and the matched word, such as "text-underline-position
            // left". It is a named local so that the pointer in the note stays valid during the
            // call.
            const std::wstring feature =
                std::wstring(object.getPropertyNameText()) + L" " + std::wstring(object.tokenText(*at));
            giveTextValueNote(object, at,
                              {CheckMessage::cssTextUnderlineLeftRight,
                               L"css_text_underline_pos_left_right_compat_msgcount", 3, feature.c_str()});
        } else {
            break;
        }
    }
    return side || leftRight;
}
