// The list-style, image-* and initial-letter grammars.
#include "css/values/StyleGrammarListsImages.h"
#include "css/db/StylePropertyIds.h"
#include "css/values/StyleGrammarRows.h"

#include <string>
#include <string_view>

#include "core/AsciiCase.h"
#include "core/ReferenceSites.h"
#include "css/syntax/StyleNumberText.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleGrammarContent.h"
#include "css/values/StyleKeywordLead.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectGuards.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleObjectRecognisers.h"
#include "css/values/StylePrimitives.h"

using namespace std::string_view_literals;

namespace {

// Adjacent wide literals join at compile time, so each page address below is one constant string;
// the macro only spares repeating the common front part.
#define QM_CSS_PAGE QM_WIDE(QM_WEB_REFERENCE_SITE) L"/en-US/docs/Web/CSS/"
const wchar_t *const kListStyleTypeSupportPage = QM_CSS_PAGE L"list-style-type#browser_compatibility";
const wchar_t *const kImageRenderingPage = QM_CSS_PAGE L"image-rendering";
#undef QM_CSS_PAGE
// The working group's issue on image-orientation: none and images of other origins.
const wchar_t *const kImageOrientationNoneIssue = QM_WIDE(QM_CSS_ISSUES_SITE) L"/w3c/csswg-drafts/issues/5165";

// The nullptr at the end is what stops inTable, which takes no length, so new names must go before
// it. These names pass without a note, and "none" is one of them, so list-style-type needs no
// separate test for it.
const wchar_t *const kStandardCounterStyles[] = {L"disc",
                                                 L"circle",
                                                 L"square",
                                                 L"decimal",
                                                 L"decimal-leading-zero",
                                                 L"lower-roman",
                                                 L"upper-roman",
                                                 L"lower-greek",
                                                 L"lower-latin",
                                                 L"upper-latin",
                                                 L"armenian",
                                                 L"georgian",
                                                 L"lower-alpha",
                                                 L"upper-alpha",
                                                 L"none",
                                                 L"hebrew",
                                                 L"katakana",
                                                 L"katakana-iroha",
                                                 L"arabic-indic",
                                                 L"persian",
                                                 L"upper-armenian",
                                                 L"lower-armenian",
                                                 L"bengali",
                                                 L"devanagari",
                                                 L"gujarati",
                                                 L"gurmukhi",
                                                 L"kannada",
                                                 L"lao",
                                                 L"malayalam",
                                                 L"mongolian",
                                                 L"myanmar",
                                                 L"oriya",
                                                 L"telugu",
                                                 L"thai",
                                                 L"tibetan",
                                                 L"cambodian",
                                                 L"khmer",
                                                 L"cjk-earthly-branch",
                                                 L"cjk-heavenly-stem",
                                                 L"hiragana",
                                                 L"hiragana-iroha",
                                                 L"upper-greek",
                                                 L"cjk-ideographic",
                                                 L"korean-hangul-formal",
                                                 L"korean-hanja-formal",
                                                 L"korean-hanja-informal",
                                                 L"simp-chinese-formal",
                                                 L"simp-chinese-informal",
                                                 L"trad-chinese-formal",
                                                 L"trad-chinese-informal",
                                                 nullptr};
// Counter styles that browsers may not all support yet; four names stand twice, as they came.
const wchar_t *const kNewerCounterStyles[] = {L"ethiopic-halehame",
                                              L"ethiopic-halehame-aa-er",
                                              L"ethiopic-halehame-gez",
                                              L"ethiopic-halehame-om-et",
                                              L"ethiopic-halehame-sid-et",
                                              L"ethiopic-halehame-so-et",
                                              L"ethiopic-halehame-tig",
                                              L"ethiopic-halehame-am",
                                              L"ethiopic-halehame-aa-et",
                                              L"ethiopic-halehame-ti-er",
                                              L"ethiopic-halehame-ti-et",
                                              L"hangul",
                                              L"hangul-consonant",
                                              L"japanese-formal",
                                              L"japanese-informal",
                                              L"upper-hexadecimal",
                                              L"upper-norwegian",
                                              L"urdu",
                                              L"afar",
                                              L"amaric",
                                              L"amaric-abegede",
                                              L"asterisks",
                                              L"binary",
                                              L"cjk-decimal",
                                              L"disclosure-closed",
                                              L"disclosure-open",
                                              L"ethiopic",
                                              L"ethiopic-abegede",
                                              L"ethiopic-abegede-am-et",
                                              L"ethiopic-abegede-gez",
                                              L"ethiopic-abegede-ti-er",
                                              L"ethiopic-abegede-ti-et",
                                              L"ethiopic-halehame-om-et",
                                              L"ethiopic-halehame-sid-et",
                                              L"ethiopic-halehame-so-et",
                                              L"ethiopic-halehame-tig",
                                              L"ethiopic-numeric",
                                              L"footnotes",
                                              L"lower-hexadecimal",
                                              L"lower-norwegian",
                                              L"octal",
                                              L"oromo",
                                              L"sidama",
                                              L"somali",
                                              L"tamil",
                                              L"tigre",
                                              L"tigrinya-er",
                                              L"tigrinya-er-abegede",
                                              L"tigrinya-et",
                                              L"tigrinya-et-abegede",
                                              nullptr};
// Looked up only once a token is known to begin with -moz-. A prefixed name missing here makes the
// value fail; it is not tried as the name of a counter style.
const wchar_t *const kMozCounterStyles[] = {L"-moz-arabic-indic",
                                            L"-moz-bengali",
                                            L"-moz-cjk-earthly-branch",
                                            L"-moz-cjk-heavenly-stem",
                                            L"-moz-devanagari",
                                            L"-moz-ethiopic-halehame",
                                            L"-moz-ethiopic-halehame-am",
                                            L"-moz-ethiopic-halehame-ti-er",
                                            L"-moz-ethiopic-halehame-ti-et",
                                            L"-moz-ethiopic-numeric",
                                            L"-moz-gujarati",
                                            L"-moz-gurmukhi",
                                            L"-moz-hangul",
                                            L"-moz-hangul-consonant",
                                            L"-moz-japanese-formal",
                                            L"-moz-japanese-informal",
                                            L"-moz-kannada",
                                            L"-moz-khmer",
                                            L"-moz-lao",
                                            L"-moz-malayalam",
                                            L"-moz-myanmar",
                                            L"-moz-oriya",
                                            L"-moz-persian",
                                            L"-moz-simp-chinese-formal",
                                            L"-moz-simp-chinese-informal",
                                            L"-moz-tamil",
                                            L"-moz-telugu",
                                            L"-moz-thai",
                                            L"-moz-trad-chinese-formal",
                                            L"-moz-trad-chinese-informal",
                                            L"-moz-urdu",
                                            nullptr};
// Values accepted silently, the prefixed ones included. The two tables after this one are accepted
// as well, but each with its own note, so moving a word between tables changes the messages and
// not the validity.
const wchar_t *const kImageRenderings[] = {
    L"auto", L"crisp-edges", L"pixelated", L"-moz-crisp-edges", L"-o-crisp-edges", L"-webkit-optimize-contrast",
    nullptr};
const wchar_t *const kExperimentalRenderings[] = {L"smooth", L"high-quality", nullptr};
const wchar_t *const kDeprecatedRenderings[] = {L"optimizeQuality", L"optimizeSpeed", nullptr};
// Used on both sides of the number in initial-letter: as the leading word in "drop 3" and as the
// trailing one in "3 drop".
const wchar_t *const kDropRaise[] = {L"drop", L"raise", nullptr};

// Tests a token that has already been read and never moves the cursor, so callers remain
// responsible for accepting or restoring.
bool inTable(const StyleObject &object, const StyleValueToken &token, const wchar_t *const *table)
{
    // A quoted "disc" is a string, not the keyword, even if its text equals a table entry.
    if (object.isQuoted(token))
        return false;
    const std::wstring_view text = object.tokenText(token);
    for (const wchar_t *const *entry = table; *entry != nullptr; ++entry)
        if (equalsTableWord(text, *entry))
            return true;
    return false;
}

// Returns an owned copy. Callers keep it in a local while its c_str() is in the message arguments,
// so the pointer stays valid until the report has been made.
std::wstring propertyName(const StyleObject &object)
{
    return std::wstring(object.getPropertyNameText());
}

// The whole token is a number: its value, and whether it is written as an integer.
bool readNumberToken(StyleObject &object, const StyleValueToken &token, double &value, bool &integer)
{
    if (object.isQuoted(token))
        return false;
    const std::wstring_view text = object.tokenText(token);
    StyleNumberText number;
    // The number has to reach the end of the token, so "3px" is refused and not read as 3. Both
    // outputs are left untouched on every failure.
    if (text.empty() || !readStyleNumberText(text.data(), text.size(), 0, number) || number.end != text.size())
        return false;
    value = number.value;
    // Judged by the way it is written and not by its value: "3" is an integer, while "3.0" and
    // "3e0" are not, although all three are equal.
    integer = !number.point && !number.exponent;
    noteStyleNumberWriting(object, token);
    return true;
}

// Places a message at the value's own location. It serves the notes given after a keyword matcher
// has already consumed its token, when no token pointer is at hand.
void reportAtValue(StyleObject &object, CheckMessage message, const CheckArgs &args)
{
    const LocStore where = object.getValueLocation();
    object.reportAt(message, &where, args);
}

}  // namespace

// ---- List styles ----

bool checkListStyleType(StyleObject &object)
{
    // Kept because the last resort at the end of this function has to read the same token again
    // from the start.
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    const std::wstring_view text = object.tokenText(*token);
    if (!object.isQuoted(*token) && !object.isFunctionToken(*token)) {
        // The document's own counter styles are asked before the tables. A document that defines a
        // style called "hangul" therefore gets no support note for using that name. Without a
        // reporter only the tables decide.
        const StyleReporter *reporter = object.getValArgs();
        if ((reporter != nullptr && reporter->documentCounterStyle(text)) ||
            inTable(object, *token, kStandardCounterStyles))
            return object.accept();
        if (inTable(object, *token, kNewerCounterStyles)) {
            // Reporting is tested before countNote is called, so a quiet trial, such as the one in
            // checkListStyle, does not use up the single note meant for the reporting pass.
            if (object.isReporting()) {
                // One counter per keyword: each is noted once per document.
                const std::wstring counter = L"css_list_style_type_value_" + std::wstring(text) + L"_used_msgcount";
                if (object.countNote(counter.c_str(), 1)) {
                    // The token text is a view and need not end in a null character, so it is
                    // copied before its pointer goes into the message.
                    const std::wstring keyword(text);
                    object.report(CheckMessage::cssListStyleTypeSupport, token,
                                  {.text1 = keyword.c_str(), .text2 = kListStyleTypeSupportPage});
                }
            }
            // The value is valid whether or not a note was given; the count limits only the
            // message.
            return object.accept();
        }
    }
    if (object.isFunctionToken(*token)) {
        std::wstring_view name = functionName(object, *token);
        // Drops a vendor prefix: in "-moz-symbols" the search from index 1 finds the dash at 4,
        // and the text from 5 on is "symbols". A name with a leading dash but no second one, such
        // as "-symbols", becomes empty and so does not match.
        if (name.starts_with(L'-')) {
            const size_t dash = name.find(L'-', 1);
            name = dash == std::wstring_view::npos ? std::wstring_view() : name.substr(dash + 1);
        }
        if (equalsAsciiNoCase(name, L"symbols")) {
            // Called for its check of the arguments; its result does not decide the match, since
            // the function name alone makes this a list-style-type value.
            checkFunction(object, *token);
            return object.accept();
        }
    }
    // Any string is a valid marker, whatever its text. The note about it needs compatibility notes
    // to be on and is counted once under a single counter shared by all strings.
    if (object.isQuoted(*token)) {
        if (compatibilityNotes(object) && object.isReporting() &&
            object.countNote(L"css_list_style_type_string_value_used_msgcount", 1)) {
            StrStore support;
            appendSupportLinkFor(object, support, L"list-style-type string");
            // The support text may be null when no link was appended, so an empty string stands in
            // for it in the message arguments.
            object.report(CheckMessage::cssListStyleTypeString, token,
                          {.text1 = support.getString() != nullptr ? support.getString() : L""});
        }
        return object.accept();
    }
    // Prefixed names are settled here, one way or the other. Letting them go on would hand a
    // misspelt -moz- name to the counter style matcher below.
    if (beginsWithAsciiNoCase(text, L"-moz-"))
        return inTable(object, *token, kMozCounterStyles) ? object.accept() : object.restorePos(saved);
    // matchCounterStyleName reads its own token, so the cursor must go back first; otherwise it
    // would look at whatever follows the name.
    object.restorePos(saved);
    return matchCounterStyleName(object);
}

bool checkListStylePosition(StyleObject &object)
{
    // The position keywords live in the shared grammar row for this property, so a change to them
    // belongs there and reaches the shorthand too.
    return matchPropertyGrammarRow(object, CssPropertyId::listStylePosition);
}

bool checkListStyleImage(StyleObject &object)
{
    // "none" is tried before the image. In the shorthand this lets the image-first reading claim a
    // "none" that the type grammar would accept as well.
    return matchKeywordText(object, L"none"sv) || matchImage(object);
}

namespace {

// Up to three rounds, each longhand at most once: position, then the image before the type (so
// that a first "none" is the image), or the type before the image.
bool matchListStyleRounds(StyleObject &object, bool typeFirst)
{
    // One bit for each longhand already matched. A set bit keeps its matcher from being tried
    // again, so a second position, as in "inside outside", ends the loop.
    enum : unsigned { position = 0x1, image = 0x2, type = 0x4 };
    unsigned taken = 0;
    // Three rounds are enough for three longhands in any order. "inside none disc" read
    // image-first takes the position, then "none" as the image, then "disc" as the type. The chain
    // relies on every matcher putting the cursor back when it fails, because the next one starts
    // from the same place.
    for (int round = 0; round < 3; ++round) {
        // Position is tried first in both readings, before the type's fallback to counter style
        // names can see "inside" or "outside".
        if ((taken & position) == 0 && checkListStylePosition(object))
            taken |= position;
        else if (typeFirst && (taken & type) == 0 && checkListStyleType(object))
            taken |= type;
        else if ((taken & image) == 0 && checkListStyleImage(object))
            taken |= image;
        else if (!typeFirst && (taken & type) == 0 && checkListStyleType(object))
            taken |= type;
        else
            break;
    }
    // One longhand is enough. Tokens left over are not judged here; the caller notices them by the
    // cursor not being at the end.
    return taken != 0;
}

}  // namespace

bool checkListStyle(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    // "none url(a.png)" is the type and the image: when the image-first reading stops early, the
    // type-first one is taken if it gets further.
    bool typeFirst = false;
    {
        // The trial passes are quiet so that the same value does not give its messages two or
        // three times. The guard ends with this block, which lets the last pass report.
        const StyleObjectQuietGuard quiet(object);
        matchListStyleRounds(object, false);
        // The second reading is tried only when the first left something over. "none none" is
        // fully consumed as image and type, so image-first stands.
        if (!object.atEnd()) {
            const uint64_t imageFirstEnd = object.getPos();
            object.restorePos(saved);
            matchListStyleRounds(object, true);
            // For "none url(a.png)" image-first stops after "none", while type-first also takes
            // the url and gets further. The comparison is strict, so a tie keeps image-first: in
            // "none 12px" both readings stop after "none".
            typeFirst = object.getPos() > imageFirstEnd;
        }
        // Needed on both paths, since the trials leave the cursor wherever they ended and the pass
        // below must start at the first token.
        object.restorePos(saved);
    }
    // Repeats the chosen reading, this time with messages if the object is reporting, and puts the
    // cursor back if no longhand matched.
    return object.acceptOrRestore(matchListStyleRounds(object, typeFirst), saved);
}

// ---- image-orientation, image-rendering, image-resolution ----

bool matchImageOrientation(StyleObject &object, uint32_t &flags)
{
    if (matchKeywordText(object, L"none"sv)) {
        const StyleReporter *reporter = object.getValArgs();
        // The conditions run from cheap to lasting: countNote comes last because calling it may
        // spend the one note, which must not happen when the checks are off or the pass is quiet.
        if (reporter != nullptr && reporter->securityChecks() && object.isReporting() &&
            object.countNote(L"css_image_rendering_none_security_msg_used_msgcount", 1)) {
            const std::wstring name = propertyName(object);
            reportAtValue(object, CheckMessage::cssImageOrientationNoneSecurity,
                          {.text1 = name.c_str(), .text2 = kImageOrientationNoneIssue});
        }
        return true;
    }
    if (matchKeywordText(object, L"from-image"sv))
        return true;
    // Two rounds accept both orders, "90deg flip" and "flip 90deg", as well as either part alone.
    // In "flip flip" the second round finds nothing new and leaves the second word unread.
    bool angle = false, flip = false;
    for (int round = 0; round < 2; ++round) {
        if (!angle && matchAngle(object))
            angle = true;
        else if (!flip && matchKeywordText(object, L"flip"sv))
            flip = true;
        else
            break;
    }
    if (!angle && !flip)
        return false;
    // The bit is only added, never cleared, so the caller must start with zero. Passing it out
    // leaves the note on these values to the caller, which lets other users of this matcher go
    // without it.
    flags |= ImageOrientationFlag::angleOrFlip;
    return object.accept();
}

bool checkImageOrientation(StyleObject &object)
{
    uint32_t flags = 0;
    const bool matched = matchImageOrientation(object, flags);
    // Given after the match, up to three times. As elsewhere, countNote is reached only when the
    // value applies and messages are on.
    if ((flags & ImageOrientationFlag::angleOrFlip) != 0 && object.isReporting() &&
        object.countNote(L"css_image_orientation_angle_flip_used_msgcount", 3)) {
        const std::wstring name = propertyName(object);
        StrStore support;
        appendSupportLinkFor(object, support, nullptr);
        // The blank belongs to the link: it is added only when there is link text, so the message
        // gets no stray space without one.
        const std::wstring link = support.getString() != nullptr && *support.getString() != 0
                                      ? L" " + std::wstring(support.getString())
                                      : L"";
        // The standards setting changes the wording only. Both messages share one counter, and
        // without a reporter the ordinary wording is used.
        const StyleReporter *reporter = object.getValArgs();
        reportAtValue(object,
                      reporter != nullptr && reporter->standardsCompliant()
                          ? CheckMessage::cssImageOrientationFlipStandards
                          : CheckMessage::cssImageOrientationFlip,
                      {.text1 = name.c_str(), .text2 = link.c_str()});
    }
    // The note has no effect on validity; the result is that of the matcher.
    return matched;
}

bool checkImageRendering(StyleObject &object)
{
    if (matchKeywordTable(object, kImageRenderings))
        return true;
    if (matchKeywordTable(object, kExperimentalRenderings)) {
        // "smooth" and "high-quality" share this counter, so whichever comes first uses up the
        // single note for both.
        if (object.isReporting() && object.countNote(L"css_image_rendering_smooth_hq_used_msgcount", 1)) {
            const std::wstring name = propertyName(object);
            reportAtValue(object, CheckMessage::cssImageRenderingSmooth,
                          {.text1 = name.c_str(), .text2 = kImageRenderingPage});
        }
        return true;
    }
    if (matchKeywordTable(object, kDeprecatedRenderings)) {
        // The older values are still accepted, but their shared note may appear up to three times,
        // where the experimental values get one.
        if (object.isReporting() && object.countNote(L"css_image_rendering_optqual_optspeed_used_msgcount", 3)) {
            const std::wstring name = propertyName(object);
            reportAtValue(object, CheckMessage::cssImageRenderingOptimize, {.text1 = name.c_str()});
        }
        return true;
    }
    return false;
}

bool checkImageResolution(StyleObject &object)
{
    // Has no grammar of its own: the value is passed over without its parts being checked.
    return skipValue(object);
}

// ---- initial-letter ----

bool checkInitialLetter(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    bool normal = false;
    // A null token has two meanings here, told apart by the flag: "normal" was taken, which is a
    // complete value, or there was nothing to read, which is a failure. Returning the flag covers
    // both.
    const StyleValueToken *token = takeUnlessKeyword(object, L"normal", normal);
    if (token == nullptr)
        return normal;
    const bool keywordFirst = inTable(object, *token, kDropRaise);
    if (keywordFirst) {
        // Keeps the word's token while the variable moves on to the number, so that a message
        // about a missing number can point at the word.
        const StyleValueToken *keyword = token;
        token = object.nextToken();
        if (token == nullptr) {
            // A lone "drop" fails in a quiet pass but is accepted with a message in a reporting
            // one. The precise message then stands in place of a general one about an invalid
            // value. The range errors below follow the same pattern.
            if (object.isQuiet())
                return object.restorePos(saved);
            const std::wstring text(object.tokenText(*keyword));
            object.report(CheckMessage::cssInitialLetterNumberAfter, keyword, {.text1 = text.c_str()});
            return object.accept();
        }
    }
    double size = 0;
    bool integer = false;
    // With "drop big" the cursor returns to before "drop", not just before the second word, so a
    // failure never leaves half a value consumed.
    if (!readNumberToken(object, *token, size, integer))
        return object.restorePos(saved);
    // The size may have a fraction: 1.5 is fine, 0.5 is out of range. When reporting, the check
    // goes on after the message, so a fault in the second part is still found.
    if (size < 1.0) {
        if (object.isQuiet())
            return object.restorePos(saved);
        object.report(CheckMessage::cssInitialLetterNumberRange, token);
    }
    // After a leading word only the size is read. In "drop 3 2" the 2 stays unread for the caller.
    if (keywordFirst)
        return object.accept();
    // The position just after the size, for the quiet case below where the size alone is accepted.
    const uint64_t beforeSink = object.getPos();
    const StyleValueToken *sink = object.nextToken();
    if (sink == nullptr || inTable(object, *sink, kDropRaise))
        return object.accept();
    double lines = 0;
    // The second number must be written as an integer and be at least 1. "3 2" passes and "3 0"
    // gets the range message, while "3 2.5" and "3 2.0" skip this block and are treated like any
    // other unexpected token.
    if (readNumberToken(object, *sink, lines, integer) && integer) {
        if (lines >= 1)
            return object.accept();
        if (object.isQuiet())
            return object.restorePos(saved);
        object.report(CheckMessage::cssInitialLetterIntegerRange, sink);
        return object.accept();
    }
    // A quiet pass takes "3" out of "3 foo" and leaves "foo" for the caller to judge. A reporting
    // pass names the unexpected token and consumes it, so it is not reported again as left over.
    if (object.isQuiet())
        return object.acceptAt(beforeSink);
    object.report(CheckMessage::cssInitialLetterExpected, sink);
    return object.accept();
}
