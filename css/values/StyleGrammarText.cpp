// letter-spacing, line-height and line-clamp; tab-size and the text alignment, box, combine,
// indent, justify, orientation, overflow, rendering and security grammars; text-shadow,
// text-size-adjust, text-spacing-trim, text-stroke, text-transform and text-wrap; and the notes
// these grammars share.
#include "css/values/StyleGrammarText.h"
#include "core/MessageIds.h"
#include "css/values/StyleGrammarRows.h"

#include <string>

#include "core/AsciiCase.h"
#include "core/StringArrayStore.h"
#include "css/db/StylePropertyIds.h"
#include "css/syntax/StyleAccessibilityLinks.h"
#include "css/syntax/StyleNumberText.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleAccessibilityNotes.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleGrammarTextNotes.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleObjectRecognisers.h"
#include "css/values/StyleObjectValueHelpers.h"
#include "css/values/StyleObjectValueWords.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleSharedValues.h"
#include "css/values/StyleValueNotes.h"
#include "css/values/StyleValueTypes.h"

using namespace std::string_view_literals;

// ---- The shared notes ----

namespace {

// Gives one note with the property name as text1 and the browser-support text as text2. The token
// and the reporter may both be null, and then nothing is given. Without evenQuiet a quiet object
// gets no note either.
void giveNote(StyleObject &object, const StyleValueToken *at, const TextValueNote &note, bool evenQuiet)
{
    StyleReporter *reporter = object.getValArgs();
    // countNote comes last on purpose: it counts towards the note's limit, so a call that ends at
    // an earlier test does not use up the allowance.
    if (at == nullptr || reporter == nullptr || (!evenQuiet && object.isQuiet()) ||
        !object.countNote(note.counter, note.limit))
        return;
    // The arguments hold bare character pointers, so both strings are kept in locals that outlive
    // the report calls.
    const std::wstring name(object.getPropertyNameText());
    const std::wstring support = textSupportNote(object, note.feature);
    const CheckArgs args = {.text1 = name.c_str(), .text2 = support.c_str()};
    if (object.isReporting()) {
        object.report(note.message, at, args);
    } else if (!reporter->valueDepth().isExhausted()) {
        // An object that is not reporting cannot give the note itself, so it goes straight to the
        // reporter. The place is then worked out here from the token, and a place that is not
        // valid is passed as null.
        const LocStore where = object.tokenLocation(*at);
        reporter->report(note.message, args, {}, where.isValid() ? &where : nullptr);
    }
}

}  // namespace

void giveTextValueNote(StyleObject &object, const StyleValueToken *at, const TextValueNote &note)
{
    giveNote(object, at, note, false);
}

// For notes that must also come out of a trial match, where giveTextValueNote would stay silent.
// The counter still limits them, so repeated trials of one value do not repeat the note beyond its
// limit.
void giveTextValueNoteEvenQuiet(StyleObject &object, const StyleValueToken *at, const TextValueNote &note)
{
    giveNote(object, at, note, true);
}

std::wstring textSupportNote(const StyleObject &object, const wchar_t *feature)
{
    StrStore support;
    appendSupportLinkFor(object, support, feature);
    // The store gives null when nothing was appended; that becomes an empty string, so callers can
    // use c_str() without a test.
    return support.getString() != nullptr ? std::wstring(support.getString()) : std::wstring();
}

// Succeeds only when the number fills the whole token: "1.5" is read, while "12px" ends at 2 of 4
// characters and is refused, as is a quoted "12". The value is written only on success, so callers
// set their own default. The token is not taken or put back here.
bool tokenNumberValue(StyleObject &object, const StyleValueToken &token, double &value)
{
    if (object.isQuoted(token))
        return false;
    const std::wstring_view text = object.tokenText(token);
    StyleNumberText number;
    if (!readStyleNumberText(text.data(), text.size(), 0, number) || number.end != text.size())
        return false;
    value = number.value;
    noteStyleNumberWriting(object, token);
    return true;
}

StyleAccessibilityOptions textAccessibilityOptions(const StyleObject &object)
{
    const StyleReporter *reporter = object.getValArgs();
    // Without a reporter the default options are returned, so callers need no null test of their
    // own.
    return reporter != nullptr ? reporter->accessibilityOptions() : StyleAccessibilityOptions{};
}

// Matches two parts in either order, each at most once, and returns which were found: 1 for the
// first, 2 for the second, 3 for both, 0 for none. With a width matcher first and a colour matcher
// second, "red 2px" sets 2 in the first round and 1 in the second. The first matcher has
// precedence where both would take a token.
uint32_t matchEitherOrBoth(StyleObject &object, bool (*first)(StyleObject &), bool (*second)(StyleObject &))
{
    uint32_t matched = 0;
    for (int round = 0; round < 2; ++round) {
        if ((matched & 0x1) == 0 && first(object))
            matched |= 0x1;
        else if ((matched & 0x2) == 0 && second(object))
            matched |= 0x2;
        else
            break;
    }
    return matched;
}

// No reporter counts as not being in standards mode, which lets checkTextAlign try the prefixed
// keywords.
bool textStandardsMode(const StyleObject &object)
{
    const StyleReporter *reporter = object.getValArgs();
    return reporter != nullptr && reporter->standardsCompliant();
}

namespace {

// data/css/property-ids.cssids
constexpr uint32_t kTextShadowId = CssPropertyId::textShadow;

const wchar_t *const kBasicAlignments[] = {L"left", L"right", L"center", L"justify", nullptr};
const wchar_t *const kNewerAlignments[] = {L"start", L"end", L"justify-all", L"match-parent", nullptr};
const wchar_t *const kProprietaryAlignments[] = {L"-webkit-center", L"-webkit-left", L"-webkit-right", L"-moz-center",
                                                 L"-moz-left",      L"-moz-right",   nullptr};
// This table and the "-ms-" one after it are alternatives, not additions: under the prefix
// "start", "end" and "match-parent" are not taken.
const wchar_t *const kLastLineAlignments[] = {L"auto",   L"start",   L"end",          L"left", L"right",
                                              L"center", L"justify", L"match-parent", nullptr};
const wchar_t *const kLastLineAlignmentsMs[] = {L"auto", L"center", L"justify", L"left", L"right", nullptr};
const wchar_t *const kCombineKeywords[] = {L"all", L"none", nullptr};
// These two tables overlap in "text", "ideographic" and "ideographic-ink". "cap" and "ex" can only
// be an over edge, "alphabetic" only an under edge; matchTextEdge depends on that split.
const wchar_t *const kOverEdges[] = {L"text", L"ideographic", L"ideographic-ink", L"cap", L"ex", nullptr};
const wchar_t *const kUnderEdges[] = {L"text", L"ideographic", L"ideographic-ink", L"alphabetic", nullptr};
const wchar_t *const kJustifyKeywords[] = {L"auto", L"none", L"inter-word", L"distribute", L"inter-character", nullptr};
const wchar_t *const kJustifyKeywordsMs[] = {L"auto",
                                             L"distribute",
                                             L"distribute-all-lines",
                                             L"distribute-center-last",
                                             L"inter-cluster",
                                             L"inter-ideograph",
                                             L"inter-word",
                                             L"kashida",
                                             L"newspaper",
                                             nullptr};
const wchar_t *const kSidewaysOrientations[] = {L"sideways", L"sideways-right", nullptr};
const wchar_t *const kOrientations[] = {L"mixed", L"upright", L"sideways", L"sideways-right", L"use-glyph-orientation",
                                        nullptr};
const wchar_t *const kOverflowKeywords[] = {L"clip", L"ellipsis", nullptr};
const wchar_t *const kTargetFunctions[] = {L"target-counter", L"target-counters", L"target-text", nullptr};

const wchar_t *const kCaseKeywords[] = {L"capitalize", L"uppercase", L"lowercase", nullptr};
const wchar_t *const kMathKeywords[] = {L"math-auto", L""};
const wchar_t *const kWrapStyles[] = {L"auto", L"balance", L"stable", nullptr};

// Chooses one table by the property's form and tries only that one, so a keyword found just in the
// other table is refused.
bool matchMsOrPlain(StyleObject &object, const wchar_t *const *plain, const wchar_t *const *ms)
{
    return matchKeywordTable(object, object.isValueKind5() ? ms : plain);
}

// The name without a vendor prefix ("-x-name" gives "name"; "--name" stays).
std::wstring_view withoutVendorPrefix(std::wstring_view name)
{
    // The length test comes first so that name[1] can be read. "-moz-target-text" has its second
    // hyphen at 4 and gives "target-text"; "-abc" has no second hyphen and comes back whole. The
    // result is a view into the caller's text.
    if (name.size() < 3 || name[0] != L'-' || name[1] == L'-')
        return name;
    const size_t dash = name.find(L'-', 1);
    return dash == std::wstring_view::npos ? name : name.substr(dash + 1);
}

bool isOneOf(std::wstring_view text, const wchar_t *const *table)
{
    // Stops at a null or at an empty string, since tables in these grammars end in either way.
    for (const wchar_t *const *entry = table; *entry != nullptr && **entry != 0; ++entry)
        if (equalsTableWord(text, *entry))
            return true;
    return false;
}

}  // namespace

// ---- letter-spacing, line-height, line-clamp ----

bool checkLetterSpacing(StyleObject &object)
{
    // "normal" stands alone and gets no note. Any other token is put back so that the length and
    // percentage matchers can read it from the start.
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    if (object.isKeyword(*token, L"normal"sv))
        return true;
    object.ungetToken();
    if (!matchLength(object) && !matchPercentage(object))
        return false;
    const StyleAccessibilityOptions options = textAccessibilityOptions(object);
    // countNote stands last, so the single note is used up only when it is really given. It points
    // at the last token taken, and the wcag2 option decides which of the two messages is used.
    if (object.isReporting() && options.accessibility && object.countNote(L"cssletterspacingacc148_msgcount", 1))
        object.report(options.wcag2 ? CheckMessage::cssLetterSpacingAAA : CheckMessage::cssLetterSpacing,
                      object.lastToken());
    return true;
}

// Tries "normal", then a length or percentage, then a number, none of them negative. The first
// token is looked at beforehand and put back, because it decides both the route and whether a note
// is due.
bool checkLineHeight(StyleObject &object)
{
    if (matchKeywordText(object, L"normal"sv))
        return true;
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    object.ungetToken();
    // A plain number goes the number way at once, so that the length check never sees it.
    double number = 0;
    const bool plainNumber = tokenNumberValue(object, *token, number);
    StyleValueRange range;
    if (!plainNumber && object.matchValueType(nullptr, StyleValueMask::length | StyleValueMask::percentage,
                                              StyleValueOption::nonNegative, &range)) {
        // A zero written with a unit or as a percentage gets no advice to use a plain number. A
        // bare "0" does not come this way, as it is already a plain number.
        const bool zero = range.matchedZeroLength() || (range.matchedPercentage() && range.value == 0);
        // A math function or var() says nothing of the unit the author meant.
        if (object.isReporting() && !zero && !object.isFunctionToken(*token) &&
            object.countNote(L"css_line_height_use_number_value_msgcount", 1)) {
            const CheckArgs args = {.text1 = textlinks::lineHeight};
            if (referenceLinks(object))
                object.report(CheckMessage::cssLineHeightUnitless, token, args, {L"links-visit"});
            else
                object.report(CheckMessage::cssLineHeightUnitless, token, args, {L"plain"});
        }
        return true;
    }
    // Also reached by functions that gave no length or percentage. As plainNumber is false for
    // them, they are taken here without the note.
    if (object.matchValueType(nullptr, StyleValueMask::number, StyleValueOption::nonNegative)) {
        // Zero reads as a length: no note.
        if (plainNumber && number < 1.5 && number != 0)
            addLineHeightNote(object, *token);
        return true;
    }
    return object.restorePos(saved);
}

// "none" is taken for each form of the property, but only under isValueKind8() does it get the
// limited-support note.
bool checkLineClamp(StyleObject &object)
{
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    if (object.isKeyword(*token, L"none"sv)) {
        if (object.isValueKind8())
            addLimitedSupportValueNote(object, token, MessageId::webkitLineClampNoneLimited, L"webkit-line-clamp none",
                                       nullptr, 0);
        return true;
    }
    object.ungetToken();
    // Under isValueKind8() the value must be a positive integer; otherwise its content is not
    // checked and skipValue() passes over it.
    if (object.isValueKind8())
        return matchPositiveInteger(object);
    return skipValue(object);
}

// ---- the text alignment grammars ----

bool matchTargetFunction(StyleObject &object)
{
    // Takes target-counter(), target-counters() or target-text(), with or without a vendor prefix.
    // Once the name fits, the function is taken whatever the check of its arguments says; any
    // other token is given back.
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr || !object.isFunctionToken(*token) ||
        !isOneOf(withoutVendorPrefix(functionName(object, *token)), kTargetFunctions))
        return object.restorePos(saved);
    checkFunction(object, *token);
    return true;
}

// Tries the keyword tables from common to rare, each with its own side effects. The first token is
// read ahead of them because the justified-text note and the prefix test both need it.
bool checkTextAlign(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    // This must come before the tables: "justify" is in the basic one, which returns at once when
    // it matches.
    if (textAccessibilityOptions(object).accessibility && object.isReporting() &&
        (object.isKeyword(*token, L"justify"sv) || object.isKeyword(*token, L"justify-all"sv)))
        addJustifiedTextNote(object, *token);
    object.ungetToken();
    if (matchKeywordTable(object, kBasicAlignments))
        return true;
    const wchar_t *newer = nullptr;
    // The matched table entry comes back in newer, in the table's spelling, so a plain comparison
    // finds match-parent however the author wrote its case.
    if (matchKeywordTableIndex(object, kNewerAlignments, &newer)) {
        if (std::wstring_view(newer) == L"match-parent")
            giveTextValueNote(object, object.lastToken(),
                              {CheckMessage::cssTextAlignMatchParent, L"css_text_align_matchparent_used_msgcount", 1,
                               L"text-align match-parent"});
        return true;
    }
    // Only a token that begins with a hyphen is tried against the prefixed keywords, and not at
    // all in standards mode. A match also sets a flag on the object; the other alignments leave
    // that flag alone.
    if (!textStandardsMode(object) && object.tokenText(*token).starts_with(L'-') &&
        matchKeywordTable(object, kProprietaryAlignments)) {
        setFlag0x1000(object);
        return true;
    }
    // The suggestion does not rescue the value: "centre" is still refused by the restore that
    // follows.
    suggestKeyword(object, L"centre", L"center", CheckMessage::cssTextAlignCentre);
    return object.restorePos(saved);
}

bool checkTextAlignLast(StyleObject &object)
{
    return matchMsOrPlain(object, kLastLineAlignments, kLastLineAlignmentsMs);
}

// "normal" stands alone. Otherwise the trim part and the edge part may come in either order, and
// one of them is enough.
bool checkTextBox(StyleObject &object)
{
    if (matchKeywordText(object, L"normal"sv))
        return true;
    return matchEitherOrBoth(object, checkTextBoxTrim, matchTextEdge) != 0;
}

bool checkTextBoxEdge(StyleObject &object)
{
    return matchKeywordText(object, L"auto"sv) || matchTextEdge(object);
}

bool checkTextBoxTrim(StyleObject &object)
{
    return matchPropertyGrammarRow(object, CssPropertyId::textBoxTrim);
}

// An over edge may be followed by an under edge, so the result of the second match is ignored.
// "cap alphabetic" takes both words; "alphabetic" alone matches in the last line; in "alphabetic
// cap" only the first word is taken, because the order is fixed.
bool matchTextEdge(StyleObject &object)
{
    if (matchKeywordTable(object, kOverEdges)) {
        matchKeywordTable(object, kUnderEdges);
        return true;
    }
    return matchKeywordTable(object, kUnderEdges);
}

// "digits" is enough by itself, so once it is matched every way out returns true. What follows is
// either taken as its number or left for the caller.
bool checkTextCombineUpright(StyleObject &object)
{
    if (matchKeywordTable(object, kCombineKeywords))
        return true;
    if (!matchKeywordText(object, L"digits"sv))
        return false;
    giveTextValueNote(object, object.lastToken(),
                      {CheckMessage::cssTextCombineDigits, L"css_textcombineupright_digits_msgcount", 3,
                       L"text-combine-upright digits"});
    const StyleValueToken *next = object.nextToken();
    if (next == nullptr)
        return true;
    double value = 0;
    if (tokenNumberValue(object, *next, value)) {
        // Read as an integer: the fraction is cut off.
        if (object.isReporting() && !(value >= 2 && value < 5))
            object.report(CheckMessage::cssTextCombineDigitsRange, next);
        return true;
    }
    // The token is not a number, so it goes back. A function such as calc() may still stand for
    // the integer; its result is ignored because the number is optional.
    object.ungetToken();
    if (object.isFunctionToken(*next))
        object.matchValueType(nullptr, StyleValueMask::integer, 0);
    return true;
}

// Up to three parts in any order, each at most once. Only the length or percentage is required:
// "hanging 2em" matches, while "hanging each-line" goes back to the start and is refused.
bool checkTextIndent(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    bool length = false;
    bool hanging = false;
    bool eachLine = false;
    const StyleValueToken *lastKeyword = nullptr;
    for (int round = 0; round < 3; ++round) {
        if (!length && matchLengthPercentage(object)) {
            length = true;
        } else if (!hanging && matchKeywordText(object, L"hanging"sv)) {
            hanging = true;
            // Overwritten by the later keyword, so a value with both gets one note, placed at the
            // second of them.
            lastKeyword = object.lastToken();
        } else if (!eachLine && matchKeywordText(object, L"each-line"sv)) {
            eachLine = true;
            lastKeyword = object.lastToken();
        } else {
            break;
        }
    }
    if (lastKeyword != nullptr)
        giveTextValueNote(
            object, lastKeyword,
            {CheckMessage::cssTextIndentKeywords, L"css_textindent_hanging_or_eachline_msgcount", 3, L"text-indent"});
    return length ? true : object.restorePos(saved);
}

bool checkTextJustify(StyleObject &object)
{
    return matchMsOrPlain(object, kJustifyKeywords, kJustifyKeywordsMs);
}

// The sideways keywords are matched ahead of the full table, which lists them too, because they
// carry notes. The remaining orientations are taken without any.
bool checkTextOrientation(StyleObject &object)
{
    const wchar_t *sideways = nullptr;
    if (matchKeywordTableIndex(object, kSidewaysOrientations, &sideways)) {
        const StyleValueToken *at = object.lastToken();
        // sideways-right has a note of its own, apart from the compatibility note below, so one
        // value can bring both. They use separate counters, each allowing one.
        if (object.isReporting() && std::wstring_view(sideways) == L"sideways-right" &&
            object.countNote(L"css_textorientation_sideways_right_msgcount", 1)) {
            const std::wstring support = textSupportNote(object, L"text-orientation sideways");
            object.report(CheckMessage::cssTextOrientationSidewaysRight, at, {.text1 = support.c_str()});
        }
        if (compatibilityNotes(object))
            giveTextValueNote(object, at,
                              {CheckMessage::cssTextOrientationSideways, L"css_textorientation_sideways_msgcount", 1,
                               L"text-orientation sideways"});
        return true;
    }
    return matchKeywordTable(object, kOrientations);
}

// Takes one or two sides. The note on two values depends on the token count alone and is given
// before any side has been matched.
bool checkTextOverflow(StyleObject &object)
{
    // Given during quiet trials too, at the value: the counter keeps it to one.
    if (object.tokenCount() > 1) {
        const StyleValueToken *first = object.firstToken();
        giveTextValueNoteEvenQuiet(object, first,
                                   {CheckMessage::cssTextOverflowTwoValues, L"css_textoverflow_2values_compat_msgcount",
                                    1, L"text-overflow two"});
    }
    return matchSpaceList(object, matchTextOverflowSide, 1, 2, nullptr, 0);
}

// One side is a keyword or a quoted string. Any other token is put back before the refusal, so the
// list matcher goes on from where this item began.
bool matchTextOverflowSide(StyleObject &object)
{
    if (matchKeywordTable(object, kOverflowKeywords))
        return true;
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    if (!object.isQuoted(*token)) {
        object.ungetToken();
        return false;
    }
    giveTextValueNoteEvenQuiet(object, token,
                               {CheckMessage::cssTextOverflowString, L"css_textoverflow_string_value_compat_msgcount",
                                1, L"text-overflow string"});
    return true;
}

// ---- text-shadow, text-size-adjust, text-spacing-trim, text-stroke ----

bool checkTextShadow(StyleObject &object)
{
    // "none" is valid only as the whole value, so it is tested here and not in the item matcher,
    // which would let it stand between commas.
    if (matchKeywordText(object, L"none"sv))
        return true;
    StyleListMatcher list(&object, StyleListMatcher::commaItems, matchTextShadowItem, 1, 0, nullptr);
    // The expected form is worded only for text-shadow itself; when the declaration has another
    // property id, the list keeps its own wording.
    if (object.isPropertyId(kTextShadowId))
        list.setExpected(L"\"<color>? && <length>{2,3}\" value");
    return list.run();
}

// One shadow: two lengths with an optional blur radius, and a colour before or after them. In "red
// 1px 1px 2px" the first round takes the colour and the second the lengths and the blur. In "1px
// 1px red" the first round takes both parts and the second finds nothing and stops. A colour alone
// is given back, as the lengths are required.
bool matchTextShadowItem(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    bool lengths = false;
    bool color = false;
    for (int round = 0; round < 2; ++round) {
        bool matched = false;
        uint64_t count = 0;
        if (!lengths && matchSpaceList(object, matchLength, 2, 2, &count, 0) && count == 2) {
            lengths = matched = true;
            // The blur radius, when there is one.
            matchSpaceList(object, matchNonNegativeLength, 1, 1, nullptr, 0);
        }
        if (!color && matchColor(object))
            color = matched = true;
        if (!matched)
            break;
    }
    return lengths ? true : object.restorePos(saved);
}

bool checkTextSpacingTrim(StyleObject &object)
{
    return matchKeywordText(object, L"auto"sv) || matchSpacingTrimKeyword(object);
}

bool checkTextAutospace(StyleObject &object)
{
    // These keywords are whole values: after one of them no part is read, and none of them can be
    // joined to the parts.
    static const wchar_t *const kWholes[] = {L"normal", L"auto", L"no-autospace", nullptr};
    // insert and replace are one group: at most one of them.
    static const wchar_t *const kParts[] = {L"ideograph-alpha", L"ideograph-numeric", L"punctuation",
                                            L"insert",          L"replace",           nullptr};
    // Runs in step with kParts, entry for entry: a part added there needs a bit here at the same
    // place. Parts with the same bit exclude each other.
    static const unsigned kGroups[] = {1, 2, 4, 8, 8};
    if (matchKeywordTable(object, kWholes))
        return true;
    const uint64_t saved = object.getPos();
    unsigned seen = 0;
    for (const wchar_t *matched = nullptr; matchKeywordTableIndex(object, kParts, &matched);) {
        unsigned group = 0;
        for (size_t i = 0; kParts[i] != nullptr; ++i)
            if (kParts[i] == matched)
                group = kGroups[i];
        // A second word of a group is left for the runner to report.
        if ((seen & group) != 0) {
            object.ungetToken();
            break;
        }
        seen |= group;
    }
    return seen != 0 || object.restorePos(saved);
}

// A line width and a colour in either order, each at most once; one of them is enough.
bool checkTextStroke(StyleObject &object)
{
    return matchEitherOrBoth(object, matchLineWidth, matchColor) != 0;
}

// ---- text-transform and text-wrap ----

namespace {

// A "math-" keyword: math-auto with its note; another is reported and taken while reporting.
bool matchMathTransform(StyleObject &object, const StyleValueToken &token)
{
    // A copy of the token's text, because the messages below need a string that ends in a null.
    const std::wstring written(object.tokenText(token));
    if (equalsAsciiNoCase(written, L"math-auto")) {
        addExperimentalValueNote(object, &token, MessageId::mathAutoExperimental, written.c_str(),
                                 StyleStatusNote::everyTime);
        return true;
    }
    // A quiet trial refuses the unknown word, and the caller then restores the position. Otherwise
    // the word is reported here and taken, so the same token does not go on to be refused as well.
    if (object.isQuiet())
        return false;
    const std::wstring name(object.getPropertyNameText());
    StrStore words;
    // The list of known math keywords is built only when reference links are wanted. Otherwise
    // words stays empty and text3 becomes an empty string, never null.
    if (referenceLinks(object)) {
        StrStore list;
        StringArrayStore(kMathKeywords).join(list, 4);
        words = wording(
            object, CheckMessage::cssTextTransformMathValues,
            {.text1 = list.getString() != nullptr ? list.getString() : L"", .text2 = textlinks::mathTextTransform});
    }
    object.report(CheckMessage::cssTextTransformMathUnknown, &token,
                  {.text1 = written.c_str(),
                   .text2 = name.c_str(),
                   .text3 = words.getString() != nullptr ? words.getString() : L""});
    return true;
}

// A note on a text-transform keyword: text1 the token as written, text2 the property, text3 the
// browser-support note.
void giveTransformNote(StyleObject &object, CheckMessage message, const wchar_t *counter, const wchar_t *feature)
{
    // The note goes to the last token taken, so this must be called right after the keyword
    // matched and before anything else is read. As in giveNote, counting comes last, and a quiet
    // trial leaves the counter alone.
    const StyleValueToken *at = object.lastToken();
    if (at == nullptr || object.isQuiet() || !object.countNote(counter, 1))
        return;
    const std::wstring written(object.tokenText(*at));
    const std::wstring name(object.getPropertyNameText());
    const std::wstring support = textSupportNote(object, feature);
    object.report(message, at, {.text1 = written.c_str(), .text2 = name.c_str(), .text3 = support.c_str()});
}

// Needs the accessibility option and an object that is not quiet, and is given at most three
// times. The wcag2Option512 option swaps in the stricter message with its link text. It points at
// the last token, so it too must directly follow the match.
void giveUppercaseNote(StyleObject &object)
{
    const StyleAccessibilityOptions options = textAccessibilityOptions(object);
    if (!options.accessibility || object.isQuiet() ||
        !object.countNote(L"css_text_transform_uppercase_access_msgcount", 3))
        return;
    if (options.wcag2Option512)
        object.report(CheckMessage::cssTextUppercaseAAA, object.lastToken(),
                      {.text1 = accessibilitylinks::productVisualPresentation});
    else
        object.report(CheckMessage::cssTextUppercase, object.lastToken());
}

}  // namespace

// "none" and the math keywords each stand alone. Only when the first token is neither does it go
// back for the loop, which joins the case, kana and width keywords.
bool checkTextTransform(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    if (object.isKeyword(*token, L"none"sv))
        return true;
    // The test looks at the beginning only, in any case, so a misspelt word such as "math-bold"
    // also goes to matchMathTransform and gets its more exact message. A quoted string is kept
    // out.
    if (!object.isQuoted(*token) && beginsWithAsciiNoCase(object.tokenText(*token), L"math-"))
        return matchMathTransform(object, *token) ? true : object.restorePos(saved);
    object.ungetToken();
    bool caseSeen = false;
    bool kana = false;
    bool width = false;
    // Three rounds are enough, as each of the three parts is taken at most once. "full-width
    // uppercase" sets width, then caseSeen, and the third round stops. In "uppercase lowercase"
    // the second word shares the case part, so it is left for the caller.
    for (int round = 0; round < 3; ++round) {
        const wchar_t *matched = nullptr;
        if (!caseSeen && matchKeywordTableIndex(object, kCaseKeywords, &matched)) {
            caseSeen = true;
            // matched holds the table's lower-case spelling, so the comparison also catches
            // "UPPERCASE" in the source.
            if (std::wstring_view(matched) == L"uppercase")
                giveUppercaseNote(object);
        } else if (!kana && matchKeywordText(object, L"full-size-kana"sv)) {
            kana = true;
            giveTransformNote(object, CheckMessage::cssTextTransformFullSizeKana,
                              L"css_text_transform_full_size_kana_value_msgcount", L"full-size-kana");
        } else if (!width && matchKeywordText(object, L"full-width"sv)) {
            width = true;
            giveTransformNote(object, CheckMessage::cssTextTransformFullWidth,
                              L"css_text_transform_full_width_value_msgcount", L"full-width");
        } else {
            break;
        }
    }
    return caseSeen || kana || width;
}

// A wrap mode and a wrap style in either order, each at most once. Both longhand checks serve as
// the matchers here, so a change to either of them also changes what this shorthand takes.
bool checkTextWrap(StyleObject &object)
{
    return matchEitherOrBoth(object, checkTextWrapMode, checkTextWrapStyle) != 0;
}

bool checkTextWrapMode(StyleObject &object)
{
    return matchPropertyGrammarRow(object, CssPropertyId::textWrapMode);
}

bool checkTextWrapStyle(StyleObject &object)
{
    // "pretty" is kept out of this table because it alone brings a note. Adding it here would make
    // the table match first and skip that note.
    if (matchKeywordTable(object, kWrapStyles))
        return true;
    if (!matchKeywordText(object, L"pretty"sv))
        return false;
    addLimitedSupportValueNote(object, object.lastToken(), MessageId::textWrapPrettyLimited, L"text-wrap pretty",
                               nullptr, StyleSupportNote::gaining | StyleSupportNote::onceOnly);
    return true;
}
