// @page and its margin boxes: which properties and page descriptors each accepts and with which
// grammar, and the selector of an @page rule (its page name and pseudo-pages).
#include <string>
#include <string_view>

#include "core/AsciiCase.h"
#include "core/Exception.h"
#include "core/MessageIds.h"
#include "css/db/StylePropertyDispatch.h"
#include "css/db/StylePropertyIds.h"
#include "css/syntax/CssString.h"
#include "css/syntax/StyleSelector.h"
#include "css/values/StyleAccessibilityNotes.h"
#include "css/values/StyleCheckArgs.h"
#include "css/values/StyleLeftover.h"
#include "css/values/StyleObject.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleSharedValues.h"
#include "css/values/StyleValueRunner.h"
#include "css/values/StyleValueTypes.h"
#include "csscheck/StyleChecker.h"
#include "csscheck/StyleEngineReporter.h"
#include "csscheck/StylePlaces.h"
#include "csscheck/StyleRunnerEngineHost.h"
#include "engine/CheckReport.h"
#include "engine/MessageNotes.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterW.h"

namespace {

// Property and descriptor ids (data/css/property-ids.cssids).
namespace Id = CssPropertyId;

// Where a name is accepted: in @page and every margin box, in @page only, in margin boxes only.
enum class Where : uint8_t { both, pageOnly, marginOnly };

// How its value is checked: its property grammar, a value-type check, or a grammar of this file.
enum class Check : uint8_t { grammar, types, size, bleed, marks, orientation };

// One row of the table below. Only Check::types reads the last three members, handing them to
// matchValueType as its keyword list, type mask and options; rows with another check leave them at
// their defaults.
struct PageName {
    uint32_t id;
    Where where;
    Check check;
    const wchar_t *const *keywords = nullptr;
    uint32_t mask = 0;
    uint32_t options = 0;
};

const wchar_t *const kDirections[] = {L"ltr", L"rtl", L""};
const wchar_t *const kAuto[] = {L"auto", L""};
const wchar_t *const kNone[] = {L"none", L""};
const wchar_t *const kVisibility[] = {L"visible", L"hidden", L"collapse", L""};
const wchar_t *const kVerticalAlign[] = {L"baseline", L"sub",    L"super",       L"top", L"text-top",
                                         L"middle",   L"bottom", L"text-bottom", L""};
const wchar_t *const kPageOrientations[] = {L"upright", L"rotate-left", L"rotate-right", L""};

constexpr uint32_t kLength = StyleValueMask::length;
constexpr uint32_t kLengthPercentage = StyleValueMask::length | StyleValueMask::percentage;
constexpr uint32_t kReport = StyleValueOption::report;
constexpr uint32_t kReportNegative = StyleValueOption::report | StyleValueOption::reportNegative;
constexpr uint32_t kNonNegative = StyleValueOption::report | StyleValueOption::nonNegative;

// findPageName walks these rows from the front and takes the first with a matching id, so the
// order is free but a second row for the same id would never be reached. A property without a row
// is refused in @page and in margin boxes alike. A types row reads as keywords, then value types:
// maxWidth takes "none" or a length or percentage, while minWidth passes no keyword list.
const PageName kPageNames[] = {
    {Id::background, Where::both, Check::grammar},
    {Id::backgroundAttachment, Where::both, Check::grammar},
    {Id::backgroundColor, Where::both, Check::grammar},
    {Id::backgroundImage, Where::both, Check::grammar},
    {Id::backgroundPosition, Where::both, Check::grammar},
    {Id::backgroundRepeat, Where::both, Check::grammar},
    {Id::bleed, Where::pageOnly, Check::bleed},
    {Id::border, Where::both, Check::grammar},
    {Id::borderBottom, Where::both, Check::grammar},
    {Id::borderBottomColor, Where::both, Check::grammar},
    {Id::borderBottomStyle, Where::both, Check::grammar},
    {Id::borderBottomWidth, Where::both, Check::grammar},
    {Id::borderColor, Where::both, Check::grammar},
    {Id::borderLeft, Where::both, Check::grammar},
    {Id::borderLeftColor, Where::both, Check::grammar},
    {Id::borderLeftStyle, Where::both, Check::grammar},
    {Id::borderLeftWidth, Where::both, Check::grammar},
    {Id::borderRight, Where::both, Check::grammar},
    {Id::borderRightColor, Where::both, Check::grammar},
    {Id::borderRightStyle, Where::both, Check::grammar},
    {Id::borderRightWidth, Where::both, Check::grammar},
    {Id::borderStyle, Where::both, Check::grammar},
    {Id::borderTop, Where::both, Check::grammar},
    {Id::borderTopColor, Where::both, Check::grammar},
    {Id::borderTopStyle, Where::both, Check::grammar},
    {Id::borderTopWidth, Where::both, Check::grammar},
    {Id::borderWidth, Where::both, Check::grammar},
    {Id::color, Where::both, Check::grammar},
    {Id::content, Where::marginOnly, Check::grammar},
    {Id::counterIncrement, Where::both, Check::grammar},
    {Id::counterReset, Where::both, Check::grammar},
    {Id::direction, Where::both, Check::types, kDirections, 0, kReport},
    {Id::font, Where::both, Check::grammar},
    {Id::fontFamily, Where::both, Check::grammar},
    {Id::fontSize, Where::both, Check::grammar},
    {Id::fontStyle, Where::both, Check::grammar},
    {Id::fontVariant, Where::both, Check::grammar},
    {Id::fontWeight, Where::both, Check::grammar},
    {Id::height, Where::both, Check::grammar},
    {Id::letterSpacing, Where::both, Check::grammar},
    {Id::lineHeight, Where::both, Check::grammar},
    {Id::margin, Where::both, Check::grammar},
    {Id::marginBottom, Where::both, Check::types, kAuto, kLengthPercentage, kReport},
    {Id::marginLeft, Where::both, Check::types, kAuto, kLengthPercentage, kReport},
    {Id::marginRight, Where::both, Check::types, kAuto, kLengthPercentage, kReport},
    {Id::marginTop, Where::both, Check::types, kAuto, kLengthPercentage, kReport},
    {Id::marks, Where::pageOnly, Check::marks},
    {Id::maxHeight, Where::both, Check::types, kNone, kLengthPercentage, kReportNegative},
    {Id::maxWidth, Where::both, Check::types, kNone, kLengthPercentage, kReportNegative},
    {Id::minHeight, Where::both, Check::types, nullptr, kLengthPercentage, kReportNegative},
    {Id::minWidth, Where::both, Check::types, nullptr, kLengthPercentage, kReportNegative},
    {Id::orphans, Where::pageOnly, Check::types, nullptr, StyleValueMask::number, kReport},
    {Id::outline, Where::both, Check::grammar},
    {Id::outlineColor, Where::both, Check::grammar},
    {Id::outlineStyle, Where::both, Check::grammar},
    {Id::outlineWidth, Where::both, Check::grammar},
    {Id::overflow, Where::marginOnly, Check::grammar},
    {Id::padding, Where::both, Check::grammar},
    {Id::paddingBottom, Where::both, Check::types, nullptr, kLengthPercentage, kNonNegative},
    {Id::paddingLeft, Where::both, Check::types, nullptr, kLengthPercentage, kNonNegative},
    {Id::paddingRight, Where::both, Check::types, nullptr, kLengthPercentage, kNonNegative},
    {Id::paddingTop, Where::both, Check::types, nullptr, kLengthPercentage, kNonNegative},
    {Id::pageOrientation, Where::pageOnly, Check::orientation},
    {Id::quotes, Where::both, Check::grammar},
    {Id::size, Where::both, Check::size},
    {Id::textAlign, Where::both, Check::grammar},
    {Id::textDecoration, Where::both, Check::grammar},
    {Id::textIndent, Where::both, Check::grammar},
    {Id::textTransform, Where::both, Check::grammar},
    {Id::unicodeBidi, Where::marginOnly, Check::grammar},
    {Id::verticalAlign, Where::marginOnly, Check::types, kVerticalAlign, kLengthPercentage, kReport},
    {Id::visibility, Where::both, Check::types, kVisibility, 0, kReport},
    {Id::whiteSpace, Where::both, Check::grammar},
    {Id::width, Where::both, Check::grammar},
    {Id::wordSpacing, Where::both, Check::grammar},
    {Id::zIndex, Where::marginOnly, Check::types, kAuto, StyleValueMask::integer, kReport},
};

const PageName *findPageName(uint32_t id)
{
    for (const PageName &row : kPageNames)
        if (row.id == id)
            return &row;
    return nullptr;
}

// none | [crop || cross]
bool matchMarks(StyleObject &object)
{
    // "none" stands alone: the function returns before the loop, so in "none crop" the second word
    // is never tried here.
    if (matchKeywordText(object, L"none"))
        return true;
    bool crop = false;
    bool cross = false;
    // Each pass takes one keyword, in either order, and its flag keeps the same one from being
    // taken twice. "cross crop" sets cross, then crop, and the third pass breaks; in "crop crop"
    // the second pass finds crop already set, fails on cross and leaves that word unmatched.
    for (;;) {
        if (!crop && matchKeywordText(object, L"crop"))
            crop = true;
        else if (!cross && matchKeywordText(object, L"cross"))
            cross = true;
        else
            break;
    }
    // At least one of the two must have been found, so a value that starts with neither word
    // fails.
    return crop || cross;
}

bool matchBleed(StyleObject &object)
{
    // Takes "auto" or a length; percentage is left out of the mask. The options are 0 here,
    // whereas the rows of the table that use matchValueType all pass at least the report option.
    return object.matchValueType(kAuto, kLength, 0);
}

bool matchPageOrientation(StyleObject &object)
{
    return matchKeywordTable(object, kPageOrientations);
}

const wchar_t *const kPseudoPages[] = {L"blank", L"first", L"left", L"right", L""};

// The comparison ignores ASCII case, so "First" counts as first. The name comes without its
// colons. An empty name matches nothing, because the loop ends before the closing entry is
// compared.
bool isPseudoPage(std::wstring_view name)
{
    // The walk ends at the first entry whose first character is zero, so the list needs its empty
    // closing entry and new names go before it.
    for (const wchar_t *const *entry = kPseudoPages; **entry != 0; ++entry)
        if (equalsAsciiNoCase(name, *entry))
            return true;
    return false;
}

// The view points into the token's own text, so the token must outlive it; the callers below copy
// it into a std::wstring at once. A null token or null text gives an empty view, since a
// wstring_view must not be built from a null pointer.
std::wstring_view textOf(const CssString *token)
{
    return token != nullptr && token->getString() != nullptr ? std::wstring_view(token->getString())
                                                             : std::wstring_view();
}

}  // namespace

void StyleChecker::runDescriptorGrammar(checkStyleDeclarationArgsClass &args, StyleGrammarRef grammar, int options)
{
    // Without the engine there is nothing to report through, so the value is left unchecked.
    if (valargs == nullptr)
        return;
    StyleObject &declaration = args.getStyleObject();
    // Declared first, so that it is destroyed last: the loan covers the host and the check for
    // their whole lives and ends when this function returns.
    const StyleReporterLoan loan(*valargs, declaration);
    StyleRunnerEngineHost host(*valargs);
    StyleDeclarationCheck check(host, &declaration);
    check.checkValue(grammar, options);
}

// Looks the property up, refuses it when it has no row or stands in the wrong place, then runs the
// check its row names. Support notes come after the grammar run, so they are added whatever the
// run found.
void StyleChecker::checkStylePageProperty(checkStyleDeclarationArgsClass &args, bool marginBox)
{
    StyleObject &declaration = args.getStyleObject();
    const uint32_t id = declaration.getPropertyId();
    const PageName *row = findPageName(id);
    // The id is known but may belong to the other place: content directly in @page and marks
    // inside a margin box both end here, as does a property without a row. No grammar runs for
    // them.
    if (row == nullptr || (marginBox && row->where == Where::pageOnly) ||
        (!marginBox && row->where == Where::marginOnly)) {
        args.setNotValidHere();
        return;
    }
    // Passed to the run in every branch below, so that CSS-wide keywords are handled alike
    // whichever way a value is checked.
    constexpr int kDescriptor = StyleRunOption::noCssWideKeywords;
    switch (row->check) {
    case Check::grammar:
        runPropertyGrammar(args, styleDispatchRecord(id), kDescriptor);
        // This note is for font-weight alone, after its grammar. It takes a loan of its own, which
        // needs the engine, hence the null test.
        if (id == Id::fontWeight && valargs != nullptr) {
            const StyleReporterLoan loan(*valargs, declaration);
            addThinFontWeightNote(declaration);
        }
        return;
    case Check::types: {
        // The lambda captures this copy by value, so it refers to no local of this function; the
        // keyword pointer inside it leads to a constant table.
        const PageName types = *row;
        runDescriptorGrammar(
            args, [types](StyleObject &o) { return o.matchValueType(types.keywords, types.mask, types.options); },
            kDescriptor);
        return;
    }
    case Check::size:
        runDescriptorGrammar(args, matchPageSize, kDescriptor);
        // For size the support note depends on output flag 0x800, and the test needs an engine to
        // ask. The notes for bleed, marks and page-orientation below are added without that
        // condition.
        if (valargs != nullptr && isOutputFlag0x800(*valargs))
            addPropertySupportNote(declaration, 0, 0);
        return;
    case Check::bleed:
        runDescriptorGrammar(args, matchBleed, kDescriptor);
        addPropertySupportNote(declaration, 0, 0);
        return;
    case Check::marks:
        runDescriptorGrammar(args, matchMarks, kDescriptor);
        addPropertySupportNote(declaration, 0, 0);
        return;
    case Check::orientation:
        runDescriptorGrammar(args, matchPageOrientation, kDescriptor);
        // Unlike the other support notes here, this one passes its own message id and mode 2
        // instead of two zeros.
        addPropertySupportNote(declaration, MessageId::pageOrientationSupport, 2);
        return;
    }
}

// Judges one simple selector of an @page rule. The page name comes first, then attributes,
// classes, ids, pseudo-classes and pseudo-elements, and messages are raised in that order rather
// than in source order. Only a valid page name and the four pseudo-pages with one colon pass
// without a message.
void StyleChecker::checkPageSelector(StyleSelectorSimple &part)
{
    InterpreterW *interpreter = getInterpreter();
    if (interpreter == nullptr)
        return;
    try {
        // "@page { ... }" has no selector to judge.
        const StyleSelector *owner = part.getOwner();
        // True for text that is empty or holds only whitespace. A part without an owner is not
        // taken for an empty selector and is still judged.
        if (owner != nullptr && owner->text().find_first_not_of(L" \t\r\n\f") == std::wstring_view::npos)
            return;
        // An owned copy, so that c_str() gives terminated text that lives through the report call.
        const std::wstring name(part.typeText());
        if (name.empty()) {
            // A page name may be left out when a pseudo-class follows: ":first" passes, while ".a"
            // gets this message and then the one for its class.
            if (!part.hasPseudoClasses()) {
                LocStore where = part.stringLocation();
                // The part may have no location of its own when no name was written; the whole
                // selector's location is the next best, and if that is not valid either the
                // message goes out without a place.
                if (!where.isValid() && owner != nullptr)
                    where = owner->stringLocation();
                report(*interpreter, CheckMessage::cssPageSelectorNameMissing, placeOrNone(where));
            }
        } else if (!isCssIdentifierText(name, 0)) {
            const LocStore where = part.stringLocation();
            report(*interpreter, CheckMessage::cssPageSelectorNameInvalid, placeOrNone(where), {.text1 = name.c_str()});
        }
        // The limit is asked again before each item in this loop and the four after it, so a long
        // selector stops adding messages as soon as the limit is reached. Below the limit each
        // attribute gets its own message.
        for (size_t i = 0; i < part.getAttributeCount() && !isMessageLimitReached(); ++i) {
            const LocStore where = part.attributeName(i).stringLocation();
            report(*interpreter, CheckMessage::cssPageSelectorAttribute, placeOrNone(where));
        }
        for (size_t i = 0; i < part.getClassCount() && !isMessageLimitReached(); ++i) {
            const LocStore where = part.className(i).stringLocation();
            report(*interpreter, CheckMessage::cssPageSelectorClass, placeOrNone(where));
        }
        for (size_t i = 0; i < part.getIdCount() && !isMessageLimitReached(); ++i) {
            const LocStore where = part.idName(i).stringLocation();
            report(*interpreter, CheckMessage::cssPageSelectorId, placeOrNone(where));
        }
        for (size_t i = 0; i < part.getPseudoClassCount() && !isMessageLimitReached(); ++i) {
            // The token is held in a local because both its text and its location are read in this
            // pass.
            const CssString token = part.pseudoClass(i);
            const std::wstring pseudo(textOf(&token));
            if (isPseudoPage(pseudo))
                continue;
            // The token's location starts after the colon; widening it by one makes the message
            // cover ":name" as written.
            const LocStore where = widenedLocation(&token, 1);
            report(*interpreter, CheckMessage::cssPageSelectorPseudoClass, placeOrNone(where),
                   {.text1 = pseudo.c_str()});
        }
        for (size_t i = 0; i < part.getPseudoElementCount() && !isMessageLimitReached(); ++i) {
            const CssString token = part.pseudoElement(i);
            const std::wstring pseudo(textOf(&token));
            const LocStore where = widenedLocation(&token, 2);
            // A page pseudo-class written with two colons gets its own message that names it:
            // "::first" goes here, while "::before" gets the general one. Both places are widened
            // by two colons.
            if (isPseudoPage(pseudo))
                report(*interpreter, CheckMessage::cssPageSelectorDoubleColon, placeOrNone(where),
                       {.text1 = pseudo.c_str()});
            else
                report(*interpreter, CheckMessage::cssPageSelectorPseudoElement, placeOrNone(where));
        }
    } catch (const Exception &e) {
        // The error is thrown on as a new Exception whose text is this number followed by the
        // caught one's text. Exceptions of other types pass through untouched.
        StrStore text(L"2014100201: ");
        text.appendException(e);
        throw Exception(text.getString());
    }
}
