// The OpenType-level font grammars: feature settings and variation axes with their tag checks,
// font-variant and its longhands, kerning, language override, optical sizing, palette and
// synthesis, and the note on emoji presentation.
#include <string>

#include "core/StrStore.h"
#include "core/TextRows.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleCalcEngine.h"
#include "css/values/StyleGrammarFonts.h"
#include "css/values/StyleKeywordLead.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleValueTypes.h"
#include "vocab/OpenTypeFeatureTags.h"

using namespace std::string_view_literals;

namespace {

using Table = const wchar_t *const *;

// The two words of a pair exclude each other because they share one table: matchKeywordSets takes
// at most one word from a table, so "common-ligatures no-common-ligatures" stops after the first.
const wchar_t *const kCommonLig[] = {L"common-ligatures", L"no-common-ligatures", L""};
const wchar_t *const kDiscretionaryLig[] = {L"discretionary-ligatures", L"no-discretionary-ligatures", L""};
const wchar_t *const kHistoricalLig[] = {L"historical-ligatures", L"no-historical-ligatures", L""};
const wchar_t *const kContextualAlt[] = {L"contextual", L"no-contextual", L""};
const wchar_t *const kNumericFigure[] = {L"lining-nums", L"oldstyle-nums", L""};
const wchar_t *const kNumericSpacing[] = {L"proportional-nums", L"tabular-nums", L""};
const wchar_t *const kNumericFraction[] = {L"diagonal-fractions", L"stacked-fractions", L""};
const wchar_t *const kSlashedZero[] = {L"slashed-zero", L""};
const wchar_t *const kOrdinal[] = {L"ordinal", L""};
const wchar_t *const kEastAsianVariant[] = {L"jis78", L"jis83", L"jis90", L"jis04", L"simplified", L"traditional", L""};
const wchar_t *const kEastAsianWidth[] = {L"full-width", L"proportional-width", L""};
const wchar_t *const kRuby[] = {L"ruby", L""};
// The shorthand's caps words, without normal: in font-variant that word stands alone and is
// matched before the components. kCapsKeywords below is the longhand's list and includes it.
const wchar_t *const kVariantCaps[] = {
    L"small-caps", L"all-small-caps", L"petite-caps", L"all-petite-caps", L"titling-caps", L"unicase", L""};
const wchar_t *const kCapsKeywords[] = {L"normal",          L"small-caps", L"all-small-caps", L"petite-caps",
                                        L"all-petite-caps", L"unicase",    L"titling-caps",   L""};
const wchar_t *const kHardToReadCaps[] = {L"all-small-caps", L"all-petite-caps", L""};
// isFontKeyword walks this table and the emoji styles up to the empty string, so that entry has to
// stay last.
const wchar_t *const kPositions[] = {L"sub", L"super", L""};
const wchar_t *const kEmojiStyles[] = {L"text", L"emoji", L"unicode", L""};
const wchar_t *const kEmojiKeywords[] = {L"normal", L"text", L"emoji", L"unicode", L""};
const wchar_t *const kPalettes[] = {L"normal", L"light", L"dark", L""};
const wchar_t *const kFeaturesTechs[] = {L"features-opentype", L"features-aat", L"features-graphite", L""};
const wchar_t *const kSynthesisWeight[] = {L"weight", L""};
const wchar_t *const kSynthesisStyle[] = {L"style", L""};
const wchar_t *const kSynthesisSmallCaps[] = {L"small-caps", L""};
const wchar_t *const kSynthesisPosition[] = {L"position", L""};
const wchar_t *const kNormalOrNone[] = {L"normal", L"none", L""};

// Unlike the keyword tables this one has no empty string at its end. matchAlternates runs over it
// with a fixed count of six and gives each entry a bit, so a new name needs both the count and the
// number of passes changed.
const wchar_t *const kAlternateFunctions[] = {L"stylistic", L"styleset",  L"character-variant",
                                              L"swash",     L"ornaments", L"annotation"};

// No interpreter variable is named from more than this much document text.
constexpr size_t kCounterTextLimit = 32;

// A || of keyword sets: each set at most once, in any order. True when any was taken.
bool matchKeywordSets(StyleObject &object, const Table *sets, size_t count)
{
    // Bit i stands for sets[i], so count has to stay within the 32 bits of the mask.
    uint32_t taken = 0;
    // Each pass takes one keyword from a set still free, and the search starts again at the first
    // set, which is what allows any order. With the numeric sets, "tabular-nums ordinal" sets bit
    // 1 and then bit 4, giving 18; the third pass finds nothing and ends the loop.
    for (size_t pass = 0; pass < count; ++pass) {
        bool found = false;
        for (size_t i = 0; i < count && !found; ++i)
            if ((taken & (1u << i)) == 0 && matchKeywordTable(object, sets[i])) {
                taken |= 1u << i;
                found = true;
            }
        if (!found)
            break;
    }
    // With nothing taken no restore is needed, since each failed matcher has left the cursor where
    // it was.
    if (taken != 0)
        object.accept();
    return taken != 0;
}

}  // namespace

bool matchEastAsianVariantValues(StyleObject &object)
{
    return matchKeywordTable(object, kEastAsianVariant);
}
bool matchEastAsianWidthValues(StyleObject &object)
{
    return matchKeywordTable(object, kEastAsianWidth);
}
bool matchHistoricalLigValues(StyleObject &object)
{
    return matchKeywordTable(object, kHistoricalLig);
}

bool matchLigatures(StyleObject &object)
{
    // The count passed below has to equal the number of tables here, as it bounds the walk over
    // them.
    static const Table sets[] = {kCommonLig, kDiscretionaryLig, kHistoricalLig, kContextualAlt};
    return matchKeywordSets(object, sets, 4);
}

bool matchNumeric(StyleObject &object)
{
    // Figure, spacing and fraction are choices between two words, while slashed-zero and ordinal
    // are tables of one, so that each is an independent part of the list.
    static const Table sets[] = {kNumericFigure, kNumericSpacing, kNumericFraction, kSlashedZero, kOrdinal};
    return matchKeywordSets(object, sets, 5);
}

bool matchEastAsian(StyleObject &object)
{
    static const Table sets[] = {kEastAsianVariant, kEastAsianWidth, kRuby};
    return matchKeywordSets(object, sets, 3);
}

namespace {

// historical-forms and the feature-value functions, each once.
bool matchAlternates(StyleObject &object)
{
    // Bit 0 stands for historical-forms and bit i + 1 for function i of the table: swash, at index
    // 3, sets 2 << 3, which is 16.
    uint32_t taken = 0;
    // Seven passes are enough for the keyword and the six functions, each taken once.
    for (int pass = 0; pass < 7; ++pass) {
        bool found = false;
        if ((taken & 1u) == 0 && matchKeywordText(object, L"historical-forms"sv)) {
            taken |= 1u;
            found = true;
        }
        // The test of found keeps a pass to one item: after historical-forms the functions wait
        // for the next pass.
        for (uint32_t i = 0; i < 6 && !found; ++i)
            if ((taken & (2u << i)) == 0 && matchFunctionToken(object, kAlternateFunctions[i])) {
                taken |= 2u << i;
                found = true;
            }
        if (!found)
            break;
    }
    return taken != 0;
}

bool isPrintableAscii(std::wstring_view text)
{
    // Accepts 0x20 to 0x7E, so a space counts as printable. Empty text passes too; the length is
    // the caller's question.
    for (wchar_t c : text)
        if (c < 0x20 || c > 0x7E)
            return false;
    return true;
}

bool isAllDigits(std::wstring_view text)
{
    // Empty text passes as well, so callers test the length themselves: isIntegerLiteral asks for
    // at least one character and matchOpenTypeTag for exactly four.
    for (wchar_t c : text)
        if (c < L'0' || c > L'9')
            return false;
    return true;
}

// The messages of a tag: not quoted, not four characters, not printable ASCII.
struct TagMessages {
    CheckMessage unquoted, length, characters;
};
// The two message sets let matchOpenTypeTag serve feature tags and variation axes with one piece
// of code.
constexpr TagMessages kFeatureTag{CheckMessage::cssFeatureTagUnquoted, CheckMessage::cssFeatureTagLength,
                                  CheckMessage::cssFeatureTagCharacters};
constexpr TagMessages kAxisTag{CheckMessage::cssAxisTagUnquoted, CheckMessage::cssAxisTagLength,
                               CheckMessage::cssAxisTagCharacters};

// <opentype-tag>: a quoted tag, or (while reporting) an unquoted four-character one, reported.
// Its text into tag; false with the cursor back when there is none.
bool matchOpenTypeTag(StyleObject &object, const TagMessages &messages, std::wstring &tag)
{
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    if (!object.isQuoted(*token)) {
        const std::wstring_view text = object.tokenText(*token);
        // While quiet an unquoted tag is simply no match. Four digits such as 1000 are refused
        // even while reporting, because they are a number and not a tag that lost its quotes.
        if (object.isQuiet() || text.size() != 4 || !isPrintableAscii(text) || isAllDigits(text))
            return object.restorePos(saved);
        // An unquoted tag is taken only together with its message. When the reporter says the
        // message was not kept, the item fails and the cursor goes back.
        if ((object.report(messages.unquoted, token) & StyleReporter::notKept) != 0)
            return object.restorePos(saved);
        tag.assign(text);
        return true;
    }
    // The length is counted without the quotes, so "abcd" in quotes has four characters.
    tag.assign(fontStringText(object, *token));
    // A quoted tag of the wrong length or with other characters fails while quiet. While reporting
    // it gets its message and is still taken, so that the value after it can be read. Callers may
    // therefore receive a tag of any length, even an empty one.
    if (tag.size() != 4) {
        if (object.isQuiet())
            return object.restorePos(saved);
        object.report(messages.length, token);
    } else if (!isPrintableAscii(tag)) {
        if (object.isQuiet())
            return object.restorePos(saved);
        object.report(messages.characters, token);
    }
    return true;
}

// An integer literal: an optional sign and digits.
bool isIntegerLiteral(std::wstring_view text)
{
    // One sign is removed and digits have to follow: "+5" and "-2" pass, "-" alone and "1.5" do
    // not.
    if (!text.empty() && (text[0] == L'-' || text[0] == L'+'))
        text.remove_prefix(1);
    return !text.empty() && isAllDigits(text);
}

// <feature-tag-value>: <opentype-tag> [ <integer [0,∞]> | on | off ]?
bool matchFeatureTagValue(StyleObject &object)
{
    // The position is kept so that the tag's token can be fetched again for the messages after the
    // cursor has moved on.
    const uint64_t tagAt = object.getPos();
    std::wstring tag;
    if (!matchOpenTypeTag(object, kFeatureTag, tag))
        return false;
    const StyleValueToken *tagToken = object.tokenAt(tagAt);
    if (object.isReporting()) {
        const StrStore tagText(tag.c_str());
        if (isFontVariantFeatureTag(tagText)) {
            // The tag is part of the counter's name, so each tag has its own limit of one: "abcd"
            // counts under css_feature_tag_should_not_use_abcd_msgcount. The cut is needed because
            // a tag reported for its length still arrives here.
            const std::wstring counter =
                L"css_feature_tag_should_not_use_" + tag.substr(0, kCounterTextLimit) + L"_msgcount";
            if (object.countNote(counter.c_str(), 1))
                object.report(CheckMessage::cssFeatureTagHighLevel, tagToken, {.text1 = tag.c_str()});
        }
        if (!isKnownOpenTypeFeatureTag(tagText))
            object.report(CheckMessage::cssFeatureTagUnknown, tagToken, {.text1 = tag.c_str()});
    }
    // The value is optional: a tag at the end of the tokens is a complete item.
    const StyleValueToken *value = object.nextToken();
    if (value == nullptr)
        return object.accept();
    if (object.isKeyword(*value, L"on"sv) || object.isKeyword(*value, L"off"sv))
        return object.accept();
    const std::wstring_view text = object.tokenText(*value);
    if (!object.isQuoted(*value) && isIntegerLiteral(text)) {
        // Reading text[0] is allowed because isIntegerLiteral has refused empty text.
        if (text[0] != L'-')
            return object.accept();
        // A negative integer is not consumed while quiet: the tag is accepted alone and the number
        // stays at the cursor. While reporting it gets its message and is consumed, so that the
        // list can go on behind it.
        if (object.isQuiet()) {
            object.ungetToken();
            return object.accept();
        }
        object.report(CheckMessage::cssFeatureValueNegative, value);
        return object.accept();
    }
    if (object.isFunctionToken(*value) && checkStyleMathToken(&object, *value))
        return object.accept();
    // The token belongs to no value form of this item, a comma for instance. It is put back and
    // the tag stands alone.
    object.ungetToken();
    return object.accept();
}

// <opentype-tag> <number>
bool matchVariationItem(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    std::wstring tag;
    if (!matchOpenTypeTag(object, kAxisTag, tag))
        return false;
    const StyleValueToken *tagToken = object.tokenAt(saved);
    const StyleValueToken *value = object.nextToken();
    // An axis needs its number, unlike a feature tag, whose value may be left out. There is no
    // token to point at here, so the message is placed on the tag.
    if (value == nullptr) {
        object.report(CheckMessage::cssAxisValueMissing, tagToken);
        return object.restorePos(saved);
    }
    // Takes an unquoted number token, or a math function whose result type is a number. A
    // percentage or a dimension is refused with the message below.
    if ((value->kind == StyleTokenKind::number && !object.isQuoted(*value)) ||
        (object.isFunctionToken(*value) && isStyleMathToken(&object, *value, StyleValueTypeCode::number)))
        return object.accept();
    object.report(CheckMessage::cssAxisValueInvalid, tagToken);
    return object.restorePos(saved);
}

// A comma list of one or more items, named in messages by the expected text.
bool matchNamedCommaList(StyleObject &object, bool (*item)(StyleObject &), const wchar_t *expected)
{
    // The 1 is the least number of items and the 0 sets no upper limit. The item function reads
    // one entry, and the list matcher deals with the commas between entries.
    StyleListMatcher list(&object, StyleListMatcher::commaItems, item, 1, 0, nullptr);
    list.setExpected(expected);
    return list.run();
}

}  // namespace

bool matchFontFeaturesTech(StyleObject &object)
{
    return matchKeywordTable(object, kFeaturesTechs);
}

void noteFontVariantEmojiAccess(StyleObject &object, const StyleValueToken *token)
{
    // The counter, with its limit of one, is asked only after the tests for quiet, reporter and
    // option, so a pass that cannot report does not use it up.
    const StyleReporter *reporter = object.getValArgs();
    if (object.isQuiet() || reporter == nullptr || !reporter->accessibilityOptions().accessibility)
        return;
    if (!object.countNote(L"css_font_variant_emoji_access_msgcount", 1))
        return;
    if (token != nullptr) {
        object.report(CheckMessage::cssEmojiAccessibility, token);
    } else {
        // Without a token the note is placed on the object's own location.
        const LocStore where = object.getLocation();
        object.reportAt(CheckMessage::cssEmojiAccessibility, &where);
    }
}

bool isOpenTypeLanguageTag(std::wstring_view text)
{
    // The length is tested before trailing white space is removed, so a padded tag passes: "ENG "
    // has four characters and leaves ENG.
    if (text.size() != 3 && text.size() != 4)
        return false;
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\t' || text.back() == L'\n' ||
                             text.back() == L'\r' || text.back() == L'\f'))
        text.remove_suffix(1);
    // Trimming may have left too little: "EN " has three characters at first but only two now, and
    // fails.
    if (text.size() < 3)
        return false;
    // Only capital ASCII letters pass, so "eng" and "EN1" are both refused.
    for (wchar_t c : text)
        if (c < L'A' || c > L'Z')
            return false;
    return true;
}

bool checkFontFeatureSettings(StyleObject &object)
{
    // The keyword normal is tried first and stands alone; otherwise the value is a comma list with
    // one tag and its optional value in each entry.
    return matchKeywordText(object, L"normal"sv) ||
           matchNamedCommaList(object, matchFeatureTagValue, textRow(TextRow::cssValuesFontFeatureExpected));
}

bool checkFontVariationSettings(StyleObject &object)
{
    return matchKeywordText(object, L"normal"sv) ||
           matchNamedCommaList(object, matchVariationItem, L"\"<opentype-tag> <number>\" value");
}

bool checkFontVariant(StyleObject &object)
{
    // normal and none stand for the whole value and are not mixed with the components below.
    if (matchKeywordTable(object, kNormalOrNone))
        return true;
    const uint64_t saved = object.getPos();
    bool ligatures = false, caps = false, numeric = false, eastAsian = false, alternates = false;
    bool position = false;
    const StyleValueToken *emoji = nullptr;
    bool any = false;
    // Seven passes match the seven components: ligatures, caps, numeric, East Asian, alternates,
    // position and emoji. A component's flag closes it after its first match, and the matchers for
    // ligatures, numeric, East Asian and alternates may take several words in one pass.
    for (int pass = 0; pass < 7; ++pass) {
        if (!ligatures && matchLigatures(object)) {
            ligatures = true;
        } else if (!caps && matchKeywordTable(object, kVariantCaps)) {
            caps = true;
        } else if (!numeric && matchNumeric(object)) {
            numeric = true;
        } else if (!eastAsian && matchEastAsian(object)) {
            eastAsian = true;
        } else if (!alternates && matchAlternates(object)) {
            alternates = true;
        } else {
            // Position and emoji are tested on a token read here, not by a table matcher, so that
            // the emoji token can be kept for the notes after the loop. A token that fits neither
            // is put back and ends the loop.
            const StyleValueToken *token = object.nextToken();
            if (token == nullptr)
                break;
            if (!position && isFontKeyword(object, *token, kPositions)) {
                position = true;
            } else if (emoji == nullptr && isFontKeyword(object, *token, kEmojiStyles)) {
                emoji = token;
            } else {
                object.ungetToken();
                break;
            }
        }
        any = true;
    }
    if (!any)
        return object.restorePos(saved);
    // The emoji notes wait until the loop is over. The accessibility note and the support note
    // have separate counters, so either can appear without the other.
    if (emoji != nullptr) {
        noteFontVariantEmojiAccess(object, emoji);
        if (object.isReporting() && object.countNote(L"css_font_variant_emoji_value_compat_msgcount", 3)) {
            // Both texts are held in local objects because the message takes pointers to them. A
            // support store without a string is passed as empty text and not as null.
            const std::wstring written(object.tokenText(*emoji));
            StrStore support;
            appendSupportLinkFor(object, support, L"font-variant-emoji");
            object.report(
                CheckMessage::cssFontVariantEmojiSupport, emoji,
                {.text1 = written.c_str(), .text2 = support.getString() != nullptr ? support.getString() : L""});
        }
    }
    return object.accept();
}

bool checkFontVariantAlternates(StyleObject &object)
{
    return matchKeywordText(object, L"normal"sv) || matchAlternates(object);
}

bool checkFontVariantCaps(StyleObject &object)
{
    if (!matchKeywordTable(object, kCapsKeywords))
        return false;
    // The last token is the keyword just matched.
    const StyleValueToken *token = object.lastToken();
    const StyleReporter *reporter = object.getValArgs();
    // Only all-small-caps and all-petite-caps go on from here; the other keywords are accepted
    // without a note.
    if (object.isQuiet() || reporter == nullptr || !isFontKeyword(object, *token, kHardToReadCaps))
        return true;
    const StyleAccessibilityOptions options = reporter->accessibilityOptions();
    // One counter serves both messages, and the option selects the AAA wording.
    if (options.accessibility && object.countNote(L"css_font_variant_caps_allsmallallpetite_access_msgcount", 3))
        object.report(
            options.wcag2Option512 ? CheckMessage::cssAllCapsHardToReadAAA : CheckMessage::cssAllCapsHardToRead, token);
    return true;
}

bool checkFontVariantEastAsian(StyleObject &object)
{
    return matchKeywordText(object, L"normal"sv) || matchEastAsian(object);
}

bool checkFontVariantEmoji(StyleObject &object)
{
    // No token has been read yet, so null is passed and the note falls on the object's location.
    noteFontVariantEmojiAccess(object, nullptr);
    return matchKeywordTable(object, kEmojiKeywords);
}

bool checkFontLanguageOverride(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    bool normal = false;
    const StyleValueToken *token = takeUnlessKeyword(object, L"normal", normal);
    // A null token means either that normal was met or that no token was there; the flag tells the
    // two apart and is the result.
    if (token == nullptr)
        return normal;
    if (!object.isQuoted(*token))
        return object.restorePos(saved);
    // A string that is no language tag fails while quiet. While reporting it gets its message and
    // the value is accepted, so the same fault is not also told as a grammar error.
    if (!isOpenTypeLanguageTag(fontStringText(object, *token))) {
        if (object.isQuiet())
            return object.restorePos(saved);
        object.report(CheckMessage::cssLanguageTagInvalid, token);
    }
    return object.accept();
}

bool checkFontPalette(StyleObject &object)
{
    // The fixed keywords come first, then the palette-mix function, then an author's own dashed
    // name.
    return matchKeywordTable(object, kPalettes) || matchFunctionToken(object, L"palette-mix"sv) ||
           matchDashedIdent(object);
}

bool checkFontSynthesis(StyleObject &object)
{
    // One table for each word lets the four be combined in any order, each once: "style weight"
    // takes the second set and then the first. The keyword none stands alone.
    static const Table sets[] = {kSynthesisWeight, kSynthesisStyle, kSynthesisSmallCaps, kSynthesisPosition};
    return matchKeywordText(object, L"none"sv) || matchKeywordSets(object, sets, 4);
}
