// The check of one declaration after the sheet is parsed: the property limits of a
// pseudo-element's rule, the check of the block the declaration stands in, and then either the
// report of a name that block does not accept (which a rule-language event may rewrite or
// cancel) or the problems its value's grammar recorded.
#include <algorithm>
#include <cwchar>
#include <string>
#include <string_view>

#include "api/ResultClass.h"
#include "api/StructureStore.h"
#include "core/AsciiCase.h"
#include "core/Exception.h"
#include "core/StrStoreEx.h"
#include "core/TextRows.h"
#include "css/db/StylePropertyAnswers.h"
#include "css/db/StylePropertyDispatch.h"
#include "css/db/StylePropertyFamilies.h"
#include "css/db/StylePropertyIds.h"
#include "css/db/StylePropertyNames.h"
#include "css/syntax/CssString.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleCheckArgs.h"
#include "css/values/StyleGrammarRows.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePropertyGrammars.h"
#include "css/values/StyleUrls.h"
#include "css/values/StyleValueRunner.h"
#include "csscheck/StyleChecker.h"
#include "csscheck/StyleEngineReporter.h"
#include "csscheck/StylePlaces.h"
#include "csscheck/StyleRunnerEngineHost.h"
#include "engine/CheckReport.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineRun.h"
#include "engine/MessageNotes.h"
#include "engine/MessageNumbers.h"
#include "engine/MessageTable.h"
#include "engine/StyleLink.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarStore.h"
#include "text/Escapes.h"
#include "text/TextUtils.h"
#include "vocab/AtRuleNames.h"

static bool isInAtRule(const StyleObject &object)
{
    return getContextId(object) > 1;
}

namespace {

using Ctx = StyleDeclContext;

// A letter written as an escape is that letter: "gr\000065en" is the keyword "green". The value
// text with such escapes (outside quoted strings and url()) written as their letters, each at
// the escape's place; escapes of digits and punctuation stay, since decoding them would change
// the tokens ("\31 0px" is an identifier, "10px" a length). False when nothing was decoded.
bool decodeLetterEscapes(const StrStoreEx &source, size_t begin, size_t end, StrStoreEx &out)
{
    // The scan walks source positions and copies lazily. With "gr\000065en" the backslash is at 2
    // and the six digits end at 8, so "gr" is copied, "e" is appended, copying resumes at 9, and
    // the tail "en" completes "green".
    const wchar_t *const text = source.getString();
    // Location data decides which append is used throughout: a placed source gives a placed
    // result, so that messages about the decoded value still point at the written characters.
    const bool placed = source.hasLocData();
    bool decoded = false;
    // First source position not yet represented in out. It moves only when a letter is decoded, so
    // everything skipped since then, undecoded escapes included, is still copied verbatim later.
    size_t copied = begin;
    auto copyTo = [&](size_t to) {
        // appendRange takes an inclusive last position, so an empty range cannot be expressed and
        // has to be left out here. Two adjacent escapes, or an escape at the very start, produce
        // that case.
        if (to <= copied)
            return;
        if (placed)
            out.appendRange(source, static_cast<int64_t>(copied), static_cast<int64_t>(to - 1), 0);
        else
            out.StrStore::appendRange(text + copied, text + to - 1);
    };
    // Holds the quote character that opened the current string, or 0 outside strings. Together
    // with inUrl it marks the stretches whose escapes must be left as written.
    wchar_t quote = 0;
    bool inUrl = false;
    for (size_t i = begin; i < end;) {
        const wchar_t c = text[i];
        if (quote != 0 || inUrl) {
            // Inside a string or url() a backslash takes the next character with it, so an escaped
            // quote or parenthesis does not end the stretch. A backslash at the last position has
            // no partner and is stepped over alone.
            if (c == L'\\' && i + 1 < end)
                i += 2;
            else {
                if ((quote != 0 && c == quote) || (inUrl && c == L')'))
                    quote = 0, inUrl = false;
                ++i;
            }
            continue;
        }
        if (c == L'"' || c == L'\'') {
            quote = c;
            ++i;
            continue;
        }
        // The bound on i keeps the look back at the three letters inside the value: a parenthesis
        // at begin + 2 or earlier cannot follow a complete "url".
        if (c == L'(' && i >= begin + 3 && equalsAsciiNoCase(std::wstring_view(text + i - 3, 3), L"url")) {
            inUrl = true;
            ++i;
            continue;
        }
        if (c != L'\\' || !isValidCssEscape(text + i)) {
            ++i;
            continue;
        }
        const wchar_t *after = nullptr;
        const uint32_t code = readCssEscape(text + i, &after);
        // readCssEscape is given no end of the value, so it may consume characters beyond it, such
        // as a space that closes the escape. Clamping keeps the scan and the final copy within the
        // span.
        const size_t next = std::min(static_cast<size_t>(after - text), end);
        // ASCII letters and code points from 0x80 up count as letters, surrogates excluded. So \65
        // (0x65, "e") is decoded, while \31 (0x31, "1") and escaped punctuation stay as they are.
        const bool letter = (code >= L'a' && code <= L'z') || (code >= L'A' && code <= L'Z') ||
                            (code >= 0x80 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF));
        if (letter) {
            copyTo(i);
            const wchar_t one[2] = {static_cast<wchar_t>(code), 0};
            // The decoded character takes the place of its backslash, which keeps a message about
            // it on the escape in the source.
            if (placed)
                out.appendRangeWithLoc(one, one, source.locationAt(static_cast<int64_t>(i), 0));
            else
                out.StrStore::appendRange(one, one);
            copied = next;
            decoded = true;
        }
        // An escape that was not decoded is passed over whole, so its digits are not scanned again
        // as ordinary text. Its characters remain pending behind copied.
        i = next;
    }
    // The tail is flushed only after a decode. With nothing decoded, copyTo has not run at all and
    // out is exactly as the caller passed it.
    if (decoded)
        copyTo(end);
    return decoded;
}

// Name of the rule-language function that runUnknownPropertyEvent looks up among the user's
// functions and calls before the message is added.
constexpr const wchar_t *kUnknownPropertyEvent = L"onUnknownCSSPropertyMessage";
// Each pseudo-element's limit warning is shown up to this many times in a document.
constexpr int64_t kPseudoElementLimitShown = 10;

// Property ids (data/css/property-ids.cssids) the checks name.
namespace PropertyId = CssPropertyId;

// The property families a limit admits.
namespace Family {
// Bits combined in a limit's families field. Each bit has its own line in inFamilies, so a new
// family needs both the bit here and the test there, or it would admit nothing.
enum : uint32_t {
    animation = 0x1,
    background = 0x2,
    borderColor = 0x4,
    border = 0x8,
    fontCore = 0x10,
    font = 0x20,
    margin = 0x40,
    outline = 0x80,
    padding = 0x100,
    textDecoration = 0x200,
    transition = 0x400,
};
}

// One row per kind of restricted rule. A property passes when it belongs to one of the families or
// stands in the allowed list; otherwise the message is added, counted under the row's own counter.
struct PseudoElementLimit {
    // Tested against the rule's flags; a row whose bit is not set in the rule is skipped.
    uint32_t mark;
    const uint32_t *allowed;  // ids, 0 ends
    uint32_t families;
    const wchar_t *counter;
    CheckMessage message;
    bool plainWhenNoLinks;  // the row's "plain" text stands in for its "links" text
};

namespace P = PropertyId;
// The closing 0 ends the list in the loop that reads it. Since 0 is also the id of a property
// without a number, such a property can never match an entry.
const uint32_t kCueAllowed[] = {P::color,      P::opacity,    P::rubyPosition, P::textCombineUpright,
                                P::textShadow, P::visibility, P::whiteSpace,   0};
const uint32_t kFirstLetterAllowed[] = {P::boxShadow,
                                        P::color,
                                        P::floatProperty,
                                        P::letterSpacing,
                                        P::lineHeightStep,
                                        P::opacity,
                                        P::textShadow,
                                        P::textTransform,
                                        P::verticalAlign,
                                        P::wordSpacing,
                                        0};
const uint32_t kFirstLineAllowed[] = {P::color,         P::letterSpacing, P::lineHeightStep, P::textShadow,
                                      P::textTransform, P::verticalAlign, P::wordSpacing,    0};
const uint32_t kHighlightAllowed[] = {P::backgroundColor,
                                      P::color,
                                      P::fillColor,
                                      P::strokeColor,
                                      P::strokeWidth,
                                      P::textFillColor,
                                      P::textShadow,
                                      P::textStrokeColor,
                                      P::textStrokeWidth,
                                      P::textUnderlineOffset,
                                      P::textUnderlinePosition,
                                      0};
const uint32_t kMarkerAllowed[] = {P::color,      P::content, P::direction, P::textCombineUpright, P::unicodeBidi,
                                   P::whiteSpace, 0};
const uint32_t kSelectionAllowed[] = {P::background,    P::backgroundColor,   P::caretColor,      P::color,
                                      P::cursor,        P::forcedColorAdjust, P::strokeWidth,     P::textEmphasisColor,
                                      P::textFillColor, P::textShadow,        P::textStrokeColor, 0};
const uint32_t kVisitedAllowed[] = {
    P::background,          P::backgroundColor,   P::color, P::columnRuleColor, P::fill, P::outlineColor, P::stroke,
    P::textDecorationColor, P::textEmphasisColor, 0};

// In the order the limits are checked.
const PseudoElementLimit kPseudoElementLimits[] = {
    {StyleRule::markCue, kCueAllowed, Family::background | Family::fontCore | Family::outline | Family::textDecoration,
     L"css_cue_no_arg_pseudoelement_badpropused_msgcount", CheckMessage::cssCuePropertyLimit, true},
    {StyleRule::markCueArgument, kCueAllowed,
     Family::animation | Family::background | Family::fontCore | Family::outline | Family::textDecoration |
         Family::transition,
     L"css_cue_with_arg_pseudoelement_badpropused_msgcount", CheckMessage::cssCueArgumentPropertyLimit, true},
    {StyleRule::markFirstLetter, kFirstLetterAllowed,
     Family::background | Family::border | Family::font | Family::margin | Family::padding | Family::textDecoration,
     L"css_first_letter_pseudoelement_bad_prop_used_msgcount", CheckMessage::cssFirstLetterPropertyLimit, false},
    {StyleRule::markFirstLine, kFirstLineAllowed, Family::background | Family::font | Family::textDecoration,
     L"css_firstline_pseudoelement_badpropused_msgcount", CheckMessage::cssFirstLinePropertyLimit, true},
    {StyleRule::markHighlight, kHighlightAllowed, Family::textDecoration,
     L"css_highlight_pseudoelement_badpropused_msgcount", CheckMessage::cssHighlightPropertyLimit, false},
    {StyleRule::markMarker, kMarkerAllowed, Family::font | Family::animation | Family::transition,
     L"css_marker_pseudoelement_badpropused_msgcount", CheckMessage::cssMarkerPropertyLimit, false},
    {StyleRule::markSelection, kSelectionAllowed, Family::textDecoration,
     L"css_selection_pseudoelementbadpropused_msgcount", CheckMessage::cssSelectionPropertyLimit, false},
    {StyleRule::markVisited, kVisitedAllowed, Family::borderColor, L"css_visited_pseudoclassbadpropused_msgcount",
     CheckMessage::cssVisitedPropertyLimit, false},
};

// True when the id belongs to at least one of the families asked for. With no bits set the answer
// is false, and the predicates of families that were not asked for are not called.
bool inFamilies(uint32_t id, uint32_t families)
{
    return ((families & Family::animation) != 0 && isAnimationProperty(id)) ||
           ((families & Family::background) != 0 && isBackgroundProperty(id)) ||
           ((families & Family::borderColor) != 0 && isBorderColorProperty(id)) ||
           ((families & Family::border) != 0 && isBorderProperty(id)) ||
           ((families & Family::fontCore) != 0 && isFontShorthandProperty(id)) ||
           ((families & Family::font) != 0 && isFontProperty(id)) ||
           ((families & Family::margin) != 0 && isMarginProperty(id)) ||
           ((families & Family::outline) != 0 && isOutlineProperty(id)) ||
           ((families & Family::padding) != 0 && isPaddingProperty(id)) ||
           ((families & Family::textDecoration) != 0 && isTextDecorationProperty(id)) ||
           ((families & Family::transition) != 0 && isTransitionProperty(id));
}

// Compares without making a copy or needing a terminator on text. The final length test rejects
// longer text: "colors" against "color" passes the loop with i at 5, but 5 is not 6.
bool equalsAsciiNoCase(std::wstring_view text, const wchar_t *word)
{
    size_t i = 0;
    for (; word[i] != 0; ++i)
        if (i >= text.size() || asciiToLower(text[i]) != asciiToLower(word[i]))
            return false;
    return i == text.size();
}

// Only as many characters as the prefix has are compared, so "-MS-filter" begins with "-ms-". Text
// shorter than the prefix is refused before the comparison.
bool beginsWithAsciiNoCase(std::wstring_view text, const wchar_t *prefix)
{
    const size_t length = std::wcslen(prefix);
    return text.size() >= length && equalsAsciiNoCase(text.substr(0, length), prefix);
}

// More than two characters are required: "--x" is a custom property name, while a bare "--" is not
// treated as one.
bool isCustomPropertyName(std::wstring_view name)
{
    return name.size() > 2 && name[0] == L'-' && name[1] == L'-';
}

bool isHtmlSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f';
}

// The value begins with one of the vendor prefixes a value may carry.
bool beginsWithValuePrefix(std::wstring_view value)
{
    static const wchar_t *const kPrefixes[] = {L"-khtml-", L"-moz-", L"-ms-", L"-o-", L"-webkit-"};
    // Most values do not start with a hyphen, so this test spares them the loop. An empty value
    // has to be refused first, because value[0] needs a character.
    if (value.empty() || value[0] != L'-')
        return false;
    for (const wchar_t *prefix : kPrefixes)
        if (beginsWithAsciiNoCase(value, prefix))
            return true;
    return false;
}

// Adds a message of the row with a text composed beforehand.
void addRowMessage(InterpreterW &interpreter, CheckMessage message, const StrStore &text, const LocStore &where)
{
    // The row still supplies the flags, number, kind and category; only the wording comes from the
    // caller. This suits texts that were composed from chosen parts.
    const MessageTable::Row &row = MessageTable::check(message);
    addMessage(interpreter, static_cast<uint32_t>(row.flagsWord), row.msgId, checkMessageKind(row.type), row.category,
               text, placeOrNone(where));
}

// The text of one part of a row.
StrStore rowPart(CheckMessage message, const wchar_t *part, const CheckArgs &args = {})
{
    // Composes the named part alone, with the same final argument that checkPseudoElementProperty
    // uses to pass its links setting, here false.
    return composeCheckMessage(message, args, {part}, false);
}

}  // namespace

// Both texts are views into the declaration's storage, so the declaration must outlive the args
// object, and the name and value have to be set before it is constructed.
StyleChecker::checkStyleDeclarationArgsClass::checkStyleDeclarationArgsClass(StyleObject &declaration)
    : declaration(declaration)
{
    // Up to a first NUL, as a located copy of the name would end there. The record keeps the
    // name's text while its check runs.
    nameview = declaration.getPropertyNameText();
    nameview = nameview.substr(0, nameview.find(L'\0'));
    // A view, not a copy: most checks never change the record's text (see keepValueText).
    valuetext = declaration.valueText();
}

const StrStore &StyleChecker::checkStyleDeclarationArgsClass::getPropertyName() const
{
    // The copy is made on the first request and reused afterwards, so checks that manage with the
    // name view cost no allocation. An empty view may hold a null pointer, hence the literal
    // passed in its place.
    if (!namecopied) {
        propertyname.setStringN(nameview.empty() ? L"" : nameview.data(), nameview.size());
        namecopied = true;
    }
    return propertyname;
}

void StyleChecker::checkStyleDeclarationArgsClass::keepValueText()
{
    // The text is copied before the view is turned to the copy. This has to run before the
    // declaration's value is replaced, and afterwards messages that quote the args' value show it
    // as it was written.
    keptvalue.assign(valuetext);
    valuetext = keptvalue;
}

bool StyleChecker::isStandardsMode() const
{
    return valargs != nullptr && isRunFlag1(*valargs);
}

bool StyleChecker::isRefLinksOn() const
{
    // Options already read for the pass win over asking the run again. Without either of them,
    // links count as off.
    if (passOptionsRead)
        return passOptionsRead->referenceLinks;
    return valargs != nullptr && showMoreInfoLinks(*valargs);
}

void StyleChecker::checkStyleDeclaration(StyleObject &declaration)
{
    // The token list lives only while its declaration is checked: a whole sheet's lists at once
    // would cost more than the sheet. A later use makes it again.
    struct ReleaseTokens {
        // Released by the destructor, so the token list goes away on each way out of the function,
        // including the rethrow below.
        StyleObject &declaration;
        ~ReleaseTokens() { declaration.releaseTokens(); }
    } release{declaration};
    try {
        // This check stands apart from the verdict on the declaration: a property may break a
        // pseudo-element's limit and still be accepted, and a name rejected later can get both
        // messages. Rules without limits skip the call.
        if (declaration.rule != nullptr && declaration.rule->hasPseudoElementLimits())
            checkPseudoElementProperty(declaration);
        checkStyleDeclarationArgsClass args(declaration);
        const std::wstring_view name = args.getPropertyNameView();
        // A run is required from here on, since valargs is used without a null test. The name is
        // recorded before any verdict, so rejected names enter the structure store as well.
        const RunContext &run = valargs->getJobContext();
        if (run.result != nullptr && run.result->structure != nullptr)
            run.result->structure->addNameEntry(name, static_cast<unsigned char>(declaration.context));
        // Set before the block's check, so the mark is already on the record when the grammar
        // runs. checkValueAsProperty keeps the same order.
        if (beginsWithValuePrefix(args.getValueText()))
            setFlag0x1000(declaration);
        switch (effectiveContext(declaration)) {
        case Ctx::colorProfile:
        case Ctx::counterStyle:
        case Ctx::fontFeatureValues:
        case Ctx::annotation:
        case Ctx::characterVariant:
        case Ctx::historicalForms:
        case Ctx::ornaments:
        case Ctx::styleset:
        case Ctx::stylistic:
        case Ctx::swash:
        case Ctx::fontFace:
        case Ctx::fontPaletteValues:
        case Ctx::function:
        case Ctx::positionTry:
        case Ctx::property:
        case Ctx::viewTransition:
        case Ctx::viewport: checkDescriptor(args); break;
        case Ctx::page: checkStylePageProperty(args, false); break;
        // Nothing in this block is checked here, so neither the args nor the record is changed by
        // the switch.
        case Ctx::scrollTimeline: break;
        default:
            // The page margin boxes are recognised by a range of enumerator values, which depends
            // on them staying together from topLeftCorner to leftTop. reportInvalidProperty relies
            // on the same range.
            if (effectiveContext(declaration) >= Ctx::topLeftCorner && effectiveContext(declaration) <= Ctx::leftTop)
                checkStylePageProperty(args, true);
            else
                checkStyleProperty(args);
            break;
        }
        // Acceptance concerns the name in this block, not the value. A refused name gets one
        // report about itself, and the notes on its value are not looked at.
        if (!args.isAccepted())
            reportInvalidProperty(args);
        else
            checkProprietaryValue(args);
    } catch (const Exception &e) {
        // The new exception carries the number and the text of the caught one, so the original
        // wording survives while its origin becomes visible. Exceptions of other types pass
        // through unchanged.
        StrStore text(L"2011041190: ");
        text.appendException(e);
        throw Exception(text.getString());
    }
}

void StyleChecker::checkPseudoElementProperty(StyleObject &declaration)
{
    const StyleRule *rule = declaration.rule;
    InterpreterW *interpreter = getInterpreter();
    // Without an interpreter there is nowhere to put the message, so the limits are not evaluated
    // and no counter moves.
    if (rule == nullptr || interpreter == nullptr)
        return;
    const CssString name = declaration.propertyName();
    const std::wstring_view written(name.getString() != nullptr ? name.getString() : L"");
    // Custom properties are exempt from every limit, whatever marks the rule carries.
    if (isCustomPropertyName(written))
        return;
    const uint32_t id = declaration.getPropertyId();
    // A rule can carry several marks, and the loop does not stop at the first breach, so one
    // declaration may yield a message for more than one limit.
    for (const PseudoElementLimit &limit : kPseudoElementLimits) {
        if ((rule->flags & limit.mark) == 0)
            continue;
        // Id 0 is refused by the families test and cannot match the list, so a property without a
        // number counts as outside the limit.
        bool allowed = id != 0 && inFamilies(id, limit.families);
        for (const uint32_t *k = limit.allowed; !allowed && *k != 0; ++k)
            allowed = *k == id;
        // The counter is advanced only for a real breach, because the allowed test short-circuits
        // before it. With a limit of 10, the tenth breach is still shown and the eleventh is
        // dropped.
        if (allowed || addMsgCount(limit.counter) > kPseudoElementLimitShown)
            continue;
        const bool links = isRefLinksOn();
        const std::wstring quoted(written);
        CheckParts plain = {L"plain"};
        // The "plain" part is chosen only when the row has one and links are off; otherwise the
        // empty parts leave the choice to the composer, which is also told about the links.
        const StrStore text = composeCheckMessage(limit.message, {.text1 = quoted.c_str()},
                                                  limit.plainWhenNoLinks && !links ? plain : CheckParts{}, links);
        addRowMessage(*interpreter, limit.message, text, styleNamePlace(declaration));
    }
}

void StyleChecker::checkStyleProperty(checkStyleDeclarationArgsClass &args)
{
    StyleObject &declaration = args.getStyleObject();
    // The prefix check does not end the work: the declaration goes on to its dispatch record, so a
    // prefixed property can still have its value judged by a grammar.
    if (declaration.getVendorPrefixKind() != 0)
        checkVendorPrefixedProperty(args);
    const uint32_t id = declaration.getPropertyId();
    // One indexed look-up; 0 and ids past the last give the unknown record.
    const StyleDispatchRecord &record = styleDispatchRecord(id);
    // The kinds handled here settle the declaration without running a grammar from the record.
    // Those that accept must call setValid themselves, because a later reader takes validity from
    // the record.
    switch (record.kind) {
    case StyleDispatchKind::unknown: checkStylePropertyUnknown(args); return;
    case StyleDispatchKind::accept: setValid(declaration); return;
    case StyleDispatchKind::mso:
        reportMsoProperty(args);
        setValid(declaration);
        return;
    case StyleDispatchKind::var:
        reportVarPrefixProperty(args);
        setValid(declaration);
        return;
    case StyleDispatchKind::tabStops:
        reportTabStopsProperty(args);
        addPropertyNotes(args, static_cast<int>(id), true);
        addPropertyNotes(args, static_cast<int>(id), false);
        setValid(declaration);
        return;
    default: break;
    }
    // The cheap search for a backslash spares nearly all values the decoding pass. A declaration
    // without a source has no positions to decode from and keeps its text.
    if (declaration.source != nullptr && declaration.getValueText().find(L'\\') != std::wstring_view::npos) {
        StrStoreEx decoded;
        if (decodeLetterEscapes(*declaration.source, declaration.value.begin, declaration.value.end, decoded)) {
            // Must come before setValueSpan: the args' view points at the record's text, which the
            // next call replaces. Afterwards the grammar sees the decoded letters while reports
            // can quote the written value.
            args.keepValueText();
            declaration.setValueSpan(decoded, 0, static_cast<int64_t>(decoded.length()));
        }
    }
    // The two calls bracket the grammar: the one with true runs before the value is judged, the
    // one with false after it and after the advisories.
    addPropertyNotes(args, static_cast<int>(id), true);
    runPropertyGrammar(args, record);
    addPropertyAdvisories(args, id);
    addPropertyNotes(args, static_cast<int>(id), false);
}

void StyleChecker::runPropertyGrammar(checkStyleDeclarationArgsClass &args, const StyleDispatchRecord &record,
                                      int extraOptions)
{
    StyleObject &declaration = args.getStyleObject();
    // Types listed for the declaration's vendor prefix take precedence over whatever the record
    // says in general, even over a record marked as having no grammar.
    const StyleValueTypeArgs *types = record.typesForPrefix(declaration.getVendorPrefixKind());
    StyleDispatchKind rowKind = StyleDispatchKind::valueTypes;
    if (types == nullptr &&
        (record.kind == StyleDispatchKind::valueTypes || record.kind == StyleDispatchKind::keywords)) {
        // Falls back to the record's own types and keeps its kind, so a keywords row is matched as
        // keywords. Types found through a prefix are matched as value types instead.
        types = &record.types;
        rowKind = record.kind;
    }
    if (types == nullptr && record.kind == StyleDispatchKind::noGrammar) {
        setValid(declaration);
        return;
    }
    // An old IE hack name with "auto" is left alone (the hack targets browsers that took it).
    if ((record.marks & StyleDispatchMark::hackAuto) != 0 && (getFlagsA(declaration) & StyleFlagA::nameHack) != 0 &&
        equalsAsciiNoCase(declaration.getValueText(), L"auto")) {
        setValid(declaration);
        return;
    }
    // Three sources are tried by the record's kind: the colour matcher directly, a registry entry
    // by function name, or one by callback number. A look-up that finds nothing leaves grammar
    // null, which the code below has to handle.
    StylePropertyGrammar grammar = nullptr;
    if (types == nullptr) {
        if (record.kind == StyleDispatchKind::color)
            grammar = matchColor;
        else if (record.kind == StyleDispatchKind::function)
            grammar = findStylePropertyGrammar(std::wstring_view(record.function));
        else
            grammar = findStylePropertyGrammar(static_cast<uint32_t>(record.callback));
    }
    const int options =
        ((record.marks & StyleDispatchMark::noWideKeywords) != 0 ? StyleRunOption::noCssWideKeywords : 0) |
        extraOptions;
    // The grammar has not come yet: the value counts as matched, except that its url() notations
    // are judged and linked, and a refused CSS-wide keyword is still the runner's to report.
    const bool pending = types == nullptr && grammar == nullptr && options == 0;
    // A pending value that cannot contain a url() needs neither a reporter nor a runner, so it
    // leaves before either is set up.
    if (pending && !mayHoldUrl(declaration.getValueText())) {
        setValid(declaration);
        return;
    }
    // Reached with options set and no grammar: skipValue stands in, so the runner still goes over
    // the value and can apply the options, such as refusing CSS-wide keywords.
    if (types == nullptr && grammar == nullptr)
        grammar = skipValue;
    const StyleReporterLoan loan(*valargs, declaration);
    if (pending) {
        // Marked valid before the URLs are looked at, so the default verdict is not written over
        // anything checkValueUrls records.
        setValid(declaration);
        checkValueUrls(declaration);
        return;
    }
    StyleRunnerEngineHost host(*valargs);
    StyleDeclarationCheck check(host, &declaration);
    if (types != nullptr) {
        const StyleValueTypeArgs arguments = *types;
        check.checkValue(
            [rowKind, arguments](StyleObject &object) { return matchGrammarRow(object, rowKind, arguments); }, options);
    } else {
        check.checkValue(grammar, options);
    }
}

void StyleChecker::reportMsoProperty(checkStyleDeclarationArgsClass &args)
{
    // The counter is tested last, so a quiet check does not use up the single showing. A count
    // above 1 means the message has already been given.
    InterpreterW *interpreter = getInterpreter();
    if (interpreter == nullptr || args.getStyleObject().isQuiet() ||
        addMsgCount(L"msofficemsoproprietary_msgcount") > 1)
        return;
    const LocStore where = styleNamePlace(args.getStyleObject());
    report(*interpreter, CheckMessage::cssMsoProperty, placeOrNone(where),
           {.text1 = args.getPropertyName().getString()});
}

void StyleChecker::reportTabStopsProperty(checkStyleDeclarationArgsClass &args)
{
    InterpreterW *interpreter = getInterpreter();
    // The same single showing as for the other Office property, but also tied to an output flag of
    // the run, tested before the counter so that a run without the flag leaves it untouched.
    if (interpreter == nullptr || valargs == nullptr || args.getStyleObject().isQuiet() ||
        !isOutputFlag0x800(*valargs) || addMsgCount(L"msofficetabstopsproprietary_msgcount") > 1)
        return;
    const LocStore where = styleNamePlace(args.getStyleObject());
    report(*interpreter, CheckMessage::cssTabStopsProperty, placeOrNone(where),
           {.text1 = args.getPropertyName().getString()});
}

void StyleChecker::reportVarPrefixProperty(checkStyleDeclarationArgsClass &args)
{
    InterpreterW *interpreter = getInterpreter();
    if (interpreter == nullptr || args.getStyleObject().isQuiet())
        return;
    constexpr int64_t kShown = 3;
    const LocStore where = styleNamePlace(args.getStyleObject());
    const CheckArgs text = {.text1 = args.getPropertyName().getString()};
    CheckMessage row = CheckMessage::cssVarPrefixProperty;
    // A vendor prefix decides the wording first, even in standards mode. The standards wording has
    // no counter and is given each time; the other two rows are limited.
    if (args.getStyleObject().getVendorPrefixKind() != 0) {
        row = CheckMessage::cssVarPrefixVendorProperty;
    } else if (isStandardsMode()) {
        report(*interpreter, CheckMessage::cssVarPrefixPropertyStd, placeOrNone(where), text);
        return;
    }
    // The counter's name is built from the row's number, so the vendor and the plain wording are
    // counted apart. For a row numbered 12 it would be "msgid12_msgcount", and its fourth message
    // is suppressed.
    const StrStore counter = StrStore(L"msgid").appendInt(MessageTable::check(row).msgId).append(L"_msgcount");
    if (addMsgCount(counter) <= kShown)
        report(*interpreter, row, placeOrNone(where), text, {L"shown"});
}

void StyleChecker::checkStylePropertyUnknown(checkStyleDeclarationArgsClass &args)
{
    // The name is read in place: every custom property of a sheet comes here.
    const std::wstring_view text = args.getPropertyNameView();
    // Names without a leading hyphen have no other chance here: apart from the one legacy name
    // below, they are refused, and an empty name takes the same path.
    if (text.empty() || text[0] != L'-') {
        // A legacy shorthand the CSS standards still define, which real sheets use beside the
        // property that replaced it (print-color-adjust), but which has no number.
        if (equalsAsciiNoCase(text, L"color-adjust")) {
            setValid(args.getStyleObject());
            return;
        }
        args.setNotValidHere();
        return;
    }
    // A custom property ("--x") is none of them.
    if (text.size() < 2 || text[1] == L'-' || !beginsWithAsciiNoCase(text, L"-qor-")) {
        if (args.getStyleObject().getVendorPrefixKind() == 0)
            checkVendorPrefixedProperty(args);
        return;
    }
    // The pseudo-properties by which the HTML checks run a grammar on an attribute's value;
    // their grammars are registry entries under these names.
    static const wchar_t *const kPseudoProperties[] = {L"-qor-length-percentage", L"-qor-svg-number-list",
                                                       L"-qor-svg-x-list", L"-qor-svg-paint"};
    for (const wchar_t *pseudo : kPseudoProperties)
        if (equalsAsciiNoCase(text, pseudo)) {
            // A record made by hand stands in for a table entry. Its function kind makes
            // runPropertyGrammar look the grammar up by the pseudo-property's name.
            StyleDispatchRecord record;
            record.kind = StyleDispatchKind::function;
            record.function = pseudo;
            runPropertyGrammar(args, record);
            return;
        }
    // A name in the "-qor-" space that is not one of the four is refused like any unknown
    // property.
    args.setNotValidHere();
}

int StyleChecker::checkValueAsProperty(const wchar_t *property, const StrStoreEx &value, uint32_t flags)
{
    // Answered before anything is built, so callers can tell a check that could not run from a
    // value that failed.
    if (valargs == nullptr || property == nullptr || *property == 0)
        return StyleValueAnswer::notAvailable;
    StyleEngineReporter reporter(*valargs);
    StyleObject declaration(&reporter);
    declaration.setPropertyNameText(property);
    declaration.setAttributeValueText(value);
    declaration.setContextId(Ctx::styleRule);
    const bool reporting = (flags & StyleValueCheckFlag::report) != 0;
    // A quiet record lets the caller ask for the verdict alone; the property reports above test
    // this before they count or add a message.
    declaration.setQuiet(!reporting);
    // A pseudo-property's failure is worded by the attribute check that asked, with its syntax.
    if (beginsWithAsciiNoCase(std::wstring_view(property), L"-qor-"))
        setCallerReporting(declaration);
    if (beginsWithValuePrefix(declaration.getValueText()))
        setFlag0x1000(declaration);
    // Constructed only now, because it takes views of the name and value set above.
    checkStyleDeclarationArgsClass args(declaration);
    checkStyleProperty(args);
    // A refused name is kept apart from a refused value: the first gives unknownProperty, the
    // second invalid.
    if (!args.isAccepted())
        return StyleValueAnswer::unknownProperty;
    if (reporting && isProprietaryValue(declaration))
        reportProprietaryValue(args);
    return isValid(declaration) ? StyleValueAnswer::valid : StyleValueAnswer::invalid;
}

// Finds the likeliest explanation for a refused name. The cases are tried in order and the first
// match wins. A result with bit 0x1 means the hint is the whole message; 0 means it is to be
// appended, and it may be empty.
uint32_t StyleChecker::checkStyleDeclarationSyntax(StrStore &hint, checkStyleDeclarationArgsClass &args)
{
    constexpr CheckMessage row = CheckMessage::cssPropertyHint;
    hint.clear();
    const StrStore &name = args.getPropertyName();
    const std::wstring_view text(name.getString() != nullptr ? name.getString() : L"");
    if (text.empty())
        return 0;
    if (text.find(L'!') != std::wstring_view::npos && containsAsciiNoCase(text, L"!important")) {
        hint = rowPart(row, L"important");
        return 0;
    }
    // The letter after the mark is required, so "*color" gets this hint while a lone "*" goes on
    // to the later cases. Outside standards mode the hack gets no hint of its own.
    if (isStandardsMode() && text.size() > 1 && (text[0] == L'*' || text[0] == L'#' || text[0] == L'_') &&
        isAsciiLetter(text[1])) {
        hint = rowPart(row, L"ie-hack");
        return 0;
    }
    // White space inside a name suggests a forgotten colon: from "color red" the first word
    // "color" is taken, and since it is a known property the hint names it.
    const size_t space = text.find_first_of(L" \t\n\r\f");
    if (space != std::wstring_view::npos) {
        std::wstring_view word = text.substr(0, space);
        while (!word.empty() && isHtmlSpace(word.front()))
            word.remove_prefix(1);
        const std::wstring first(word);
        if (!first.empty() && isStylePropertyNameExact(first.c_str())) {
            hint = rowPart(row, L"missing-colon", {.text1 = first.c_str()});
            return 0;
        }
    }
    const StyleObject &declaration = args.getStyleObject();
    // Inside at-rules other than media, similar property names are not suggested, since style
    // properties may not be what the block takes. A custom property there returns 1, so its text
    // replaces the usual message.
    if (isInAtRule(declaration) && declaration.context != Ctx::media) {
        if (isCustomPropertyName(text)) {
            hint = rowPart(CheckMessage::cssPropertyUnknown, L"custom");
            return 1;
        }
        hint = rowPart(row, L"misspelled");
        return 0;
    }
    StrStore suggestion;
    suggestPropertyName(suggestion, name, &declaration);
    if (!suggestion.isEmpty()) {
        // A suggestion that already starts with a quote mark uses a different wording from a bare
        // name.
        hint = rowPart(row, suggestion.getString()[0] == L'"' ? L"suggestion-quoted" : L"suggestion",
                       {.text1 = suggestion.getString()});
        return 0;
    }
    // These two are reached only when no similar property was found. They are names of
    // pseudo-elements, so each has a wording of its own.
    if (equalsAsciiNoCase(text, L"after"))
        hint = rowPart(row, L"after");
    else if (equalsAsciiNoCase(text, L"before"))
        hint = rowPart(row, L"before");
    else
        hint = rowPart(row, L"misspelled");
    return 0;
}

void StyleChecker::reportInvalidProperty(checkStyleDeclarationArgsClass &args)
{
    StrStore hint;
    // Worked out before the row is chosen, because the returned bit takes part in that choice.
    // Where the property is known or the name begins with "var(", the hint is not used.
    const uint32_t bits = checkStyleDeclarationSyntax(hint, args);
    const StyleObject &declaration = args.getStyleObject();
    const StrStore &name = args.getPropertyName();
    const std::wstring_view written(name.getString() != nullptr ? name.getString() : L"");
    StrStore text;
    CheckMessage row = CheckMessage::cssPropertyUnknown;
    if (written.empty()) {
        row = CheckMessage::cssPropertyExpected;
        text = composeCheckMessage(row, {}, {}, false);
    } else if (declaration.getPropertyId() != 0) {
        // The property exists but this block does not take it, which calls for different words
        // than an unknown name.
        row = CheckMessage::cssPropertyNotValidHere;
        const uint32_t id = declaration.getPropertyId();
        const Ctx context = effectiveContext(declaration);
        const bool inPage = context == Ctx::page || (context >= Ctx::topLeftCorner && context <= Ctx::leftTop);
        const wchar_t *atRule = nullptr;
        const wchar_t *part = nullptr;
        // The order matters: src and transform are settled before the descriptor look-up, so
        // atRule stays null for them. Transform gets its special part only in a page or margin
        // box.
        if (id == PropertyId::src)
            part = L"src";
        else if (id == PropertyId::transform)
            part = inPage ? L"transform" : nullptr;
        else if ((atRule = getAtRuleNameById(styleDescriptorContext(name.getString()))) != nullptr)
            part = L"descriptor";
        text = composeCheckMessage(row, {.text1 = name.getString(), .text2 = atRule},
                                   part != nullptr ? CheckParts{part} : CheckParts{}, false);
    } else if ((bits & 0x1) != 0) {
        // The hint is the whole explanation (a custom property where none may stand).
        text = hint;
    } else if (beginsWithAsciiNoCase(written, L"var(")) {
        text = composeCheckMessage(row, {.text2 = declaration.getNodeKindText()}, {L"var"}, false);
    } else {
        // The at-rule is named only when the declaration is in one, its name could be made, and
        // the block does not hold ordinary style properties. Otherwise the shorter wording is
        // used, and the hint follows in both cases.
        const StrStore atRule =
            makeAtRuleName(declaration.atRulePrefixKind, static_cast<int32_t>(effectiveContext(declaration)));
        CheckParts withAtRule = {L"name", L"at-rule", L"end"};
        CheckParts plain = {L"name", L"end"};
        text = composeCheckMessage(
            row, {.text1 = name.getString(), .text2 = declaration.getNodeKindText(), .text3 = atRule.getString()},
            isInAtRule(declaration) && !atRule.isEmpty() && !holdsStyleProperties(effectiveContext(declaration))
                ? withAtRule
                : plain,
            false);
        text.appendWord(hint);
    }
    // Only the category follows the chosen row; runUnknownPropertyEvent takes the number and flags
    // from the cssPropertyUnknown row for all of these cases.
    const MessageTable::Row &message = MessageTable::check(row);
    runUnknownPropertyEvent(args, text, message.category);
}

void StyleChecker::runUnknownPropertyEvent(checkStyleDeclarationArgsClass &args, StrStore &text, int32_t category)
{
    InterpreterW *interpreter = getInterpreter();
    if (interpreter == nullptr)
        return;
    SymbolValueStore &variables = interpreter->getVariables();
    // Looks the variable up afresh at each use, so no reference is held across the event, and the
    // reads after it see what the event stored.
    auto variable = [&](const wchar_t *name) -> VarStore & { return variables.findOrAdd(name)->value; };
    StrStore categoryName;
    getMessageCategoryName(*interpreter, categoryName, category);
    const MessageTable::Row &row = MessageTable::check(CheckMessage::cssPropertyUnknown);
    // All six variables are written for each message, whether or not an event exists, so nothing
    // an earlier event stored can carry over into this one.
    variable(L"oucpm_property").setStrStore(args.getPropertyName());
    variable(L"oucpm_msgtext").setStrStore(text);
    variable(L"oucpm_msgcat").setStrStore(categoryName);
    variable(L"oucpm_msgflags").setInt(static_cast<int64_t>(row.flagsWord));
    variable(L"oucpm_msgid").setInt(static_cast<int64_t>(row.msgId));
    variable(L"oucpm_msgtype").setInt(static_cast<int64_t>(InterpreterW::msgError));
    const LocStore where = styleNamePlace(args.getStyleObject());
    // Cleared first, so that a status found set after the call belongs to the event and not to
    // earlier work.
    interpreter->getStatus().clear();
    if (findUserFunction(*valargs, kUnknownPropertyEvent) >= 0) {
        VarStore ignored;
        interpreter->callEvent(ignored, kUnknownPropertyEvent, -1, 1);
        // A failing event is reported at the declaration's name but does not suppress the message,
        // which still goes out with whatever the variables hold.
        if (interpreter->getStatus().isSet()) {
            StrStore failure;
            interpreter->getStatus().getText(failure);
            printErrorArgs(*valargs, EngineError::functionFailed, placeOrNone(where), kUnknownPropertyEvent,
                           failure.getString());
        }
    }
    // Flags of 0 are the event's way to cancel the message. Without an event they still hold the
    // row's flags.
    const int64_t flags = variable(L"oucpm_msgflags").getInt();
    if (flags == 0)
        return;
    const StrStore finalText(variable(L"oucpm_msgtext").getString());
    const VarStore finalCategory = variable(L"oucpm_msgcat");
    // Number, type, category and text are read back rather than taken from the row, so the event
    // can change any of them. With no event this reproduces the original message.
    addMessageCatVar(
        *interpreter, static_cast<uint32_t>(flags), static_cast<int32_t>(variable(L"oucpm_msgid").getInt()),
        static_cast<int32_t>(variable(L"oucpm_msgtype").getInt()), &finalCategory, finalText, placeOrNone(where));
}

void StyleChecker::checkProprietaryValue(checkStyleDeclarationArgsClass &args)
{
    StyleObject &declaration = args.getStyleObject();
    if (isProprietaryValue(declaration))
        reportProprietaryValue(args);
    for (size_t i = 0; i < declaration.pendingNoteCount(); ++i) {
        const int32_t number = pendingNoteNumber(declaration, i);
        if (number == 129)
            throw Exception(textRow(TextRow::csscheckAbsoluteUnitNoteMissing));
        // Notes recorded while a grammar tried its alternatives do not matter once the value
        // matched, so they are dropped. Number 342 is dropped in either case.
        if (isValid(declaration) || number == 342)
            continue;
        const LocStore where = styleValuePlace(declaration);
        // Copied to get a terminated string. The args' text is used rather than the record's, so a
        // value whose escapes were decoded is quoted as it was written.
        const std::wstring value(args.getValueText());
        switch (number) {
        // These numbers take two arguments, the value and the text recorded with the note; the
        // next group takes the value alone. A new number has to join the group that fits its
        // message.
        case 325:
        case 328:
        case 338:
        case 343:
        case 361:
        case 364:
        case 366:
        case 369:
        case 371:
        case 372:
        case 375:
        case 377:
            printErrorArgs(*valargs, number, placeOrNone(where), value.c_str(),
                           declaration.pendingNoteAt(i)->text.getString());
            break;
        case 326:
        case 330:
        case 332:
        case 333:
        case 335:
        case 344:
        case 345:
        case 362:
        case 365:
        case 367:
        case 370:
        case 373:
        case 376:
        case 384: printErrorArgs(*valargs, number, placeOrNone(where), value.c_str()); break;
        // A number in neither group is itself reported, at the property's name instead of the
        // value, so an unlisted note does not vanish unnoticed.
        default: {
            const LocStore at = styleNamePlace(declaration);
            printErrorArgs(*valargs, EngineError::cssBadMessageNumber, placeOrNone(at),
                           args.getPropertyName().getString());
            break;
        }
        }
    }
}

void StyleChecker::reportProprietaryValue(checkStyleDeclarationArgsClass &args)
{
    InterpreterW *interpreter = getInterpreter();
    // Outside standards mode proprietary values pass without a message, although the callers have
    // already recognised them.
    if (!isStandardsMode() || interpreter == nullptr)
        return;
    const LocStore where = styleValuePlace(args.getStyleObject());
    report(*interpreter, CheckMessage::cssProprietaryValueStd, placeOrNone(where));
}

// Decides whether text that turned up in a value looks like the start of the next declaration. On
// true the hint has been joined to message; on false message is untouched.
bool StyleChecker::addMissingSemicolonHint(const StyleObject *declaration, StrStore &message, const wchar_t *text,
                                           uint32_t flags) const
{
    if (text == nullptr || (declaration != nullptr && isFromSyntaxBuiltin(*declaration)))
        return false;
    std::wstring_view word(text);
    // Keeps what stands before the first colon, or the whole text if there is none. From " color :
    // blue" the trimming below leaves "color".
    word = word.substr(0, word.find(L':'));
    while (!word.empty() && isHtmlSpace(word.front()))
        word.remove_prefix(1);
    while (!word.empty() && isHtmlSpace(word.back()))
        word.remove_suffix(1);
    // These property names are also common keyword values, as in "text-align: left", so finding
    // one does not show that a semicolon was left out.
    static const wchar_t *const kExcluded[] = {L"bottom", L"left", L"right", L"top", L"all", L"stroke"};
    for (const wchar_t *excluded : kExcluded)
        if (equalsAsciiNoCase(word, excluded))
            return false;
    const std::wstring name(word);
    if (name.empty() || !isStylePropertyNameExact(name.c_str()))
        return false;
    const StrStore hint = rowPart(CheckMessage::cssPropertyHint, L"missing-semicolon");
    // Bit 0x1 puts the hint in front of the existing message, with a space between them if there
    // is one. Without the bit the hint is added at the end.
    if ((flags & 0x1) != 0) {
        StrStore joined(hint);
        if (!message.isEmpty())
            joined.appendChar(L' ').append(message);
        message = joined;
    } else {
        message.appendWord(hint);
    }
    return true;
}

void StyleChecker::checkValueHints(StyleObject &declaration)
{
    InterpreterW *interpreter = getInterpreter();
    // Hints explain a failure, so a valid value gets none, and the grammar must have run before
    // this is called.
    if (interpreter == nullptr || isValid(declaration))
        return;
    const uint32_t id = declaration.getPropertyId();
    const std::wstring_view value = declaration.valueText();
    const LocStore where = styleValuePlace(declaration);
    // Both this branch and the one for display return on their own, so the colour hint is tried
    // for all other properties but not for these two.
    if (id == PropertyId::clear) {
        if (equalsAsciiNoCase(value, L"all"))
            report(*interpreter, CheckMessage::cssClearAllHint, placeOrNone(where));
        return;
    }
    if (id == PropertyId::display) {
        static const wchar_t *const kTableValues[] = {L"table-row-group", L"table-header-group", L"table-footer-group",
                                                      L"table-row",       L"table-cell",         L"table-column-group",
                                                      L"table-column",    L"table-caption"};
        if (equalsAsciiNoCase(value, L"hidden")) {
            report(*interpreter, CheckMessage::cssDisplayHiddenHint, placeOrNone(where));
            return;
        }
        const std::wstring written(value);
        // Tests whether the value is a table keyword that lost its beginning: "cell" becomes
        // "table-cell", which is in the list, so the hint is given with "cell". "block" becomes
        // "table-block" and gets nothing.
        const std::wstring withTable = L"table-" + written;
        for (const wchar_t *table : kTableValues)
            if (equalsAsciiNoCase(withTable, table)) {
                report(*interpreter, CheckMessage::cssDisplayTableHint, placeOrNone(where), {.text1 = written.c_str()});
                return;
            }
        return;
    }
    checkColorValueHint(declaration);
}

void StyleChecker::checkColorValueHint(StyleObject &declaration)
{
    // One home for the quoted-hex hint: the value runner's. A record of the sheet gets the run's
    // reporter for the call when it has none yet.
    if (valargs == nullptr)
        return;
    const StyleReporterLoan loan(*valargs, declaration);
    hintQuotedHexColor(declaration);
}

void StyleChecker::checkHiddenContentNotes(StyleObject &declaration)
{
    InterpreterW *interpreter = getInterpreter();
    if (interpreter == nullptr || valargs == nullptr)
        return;
    const uint32_t id = declaration.getPropertyId();
    const std::wstring_view value = declaration.valueText();
    const bool displayNone = id == PropertyId::display && equalsAsciiNoCase(value, L"none");
    // Validity is not consulted, only the property and its value text. Display none and visibility
    // hidden count as hiding alike, so in the next two tests they share a counter and the first
    // one met uses it up.
    const bool hides = displayNone || (id == PropertyId::visibility && equalsAsciiNoCase(value, L"hidden"));
    const LocStore where = styleValuePlace(declaration);
    // The counter comes last in the condition, so it moves only when the content is hidden and
    // this kind of checking is on. The three tests are independent, and one declaration can give
    // all three messages.
    if (hides && isMobileChecking(*valargs) && addMsgCount(L"displaynonevisibilityhiddenmobile_msgcount") <= 1)
        report(*interpreter, CheckMessage::cssHiddenContentMobile, placeOrNone(where));
    if (hides && isSearchEngineChecking(*valargs) && addMsgCount(L"displaynonevisibilityhiddenseo_msgcount") <= 1)
        report(*interpreter, CheckMessage::cssHiddenContentSearchEngine, placeOrNone(where));
    // Asks for displayNone rather than hides, so visibility hidden does not lead to the
    // accessibility message.
    if (displayNone && isAccessibilityChecking(*valargs) && addMsgCount(L"display_cssprop_none_access_msgcount") <= 1)
        report(*interpreter, CheckMessage::cssDisplayNoneAccessibility, placeOrNone(where));
}
