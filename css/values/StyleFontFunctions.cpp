// The font function notations: format(), font-format(), tech() and font-tech() with their font
// technology items, local(), annotation() and character-variant(), and the SVG-font note.
#include "css/values/StyleFontFunctions.h"

#include <string>

#include "core/AsciiCase.h"
#include "core/StringArrayStore.h"
#include "core/TextRows.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleFunctionGrammars.h"
#include "css/values/StyleGrammarFonts.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"
#include "vocab/SupportNotes.h"

namespace {

// The empty string ends each of these tables. inTableNoCase stops only there, so a table without
// it would be read past its end.
const wchar_t *const kFontFormats[] = {
    L"collection", L"embedded-opentype", L"opentype", L"svg", L"truetype", L"woff", L"woff2", L""};
// Keywords that draw the advice to quote them. embedded-opentype and svg are in kFontFormats but
// not here, so as bare keywords they match without that advice.
const wchar_t *const kFormatsBetterQuoted[] = {L"woff2", L"woff", L"truetype", L"opentype", L"collection", L""};
// Strings that format() takes without a warning. The -variations forms are missing from
// kFontFormats, so "woff2-variations" passes as a string while the same bare keyword fails the
// match.
const wchar_t *const kFormatStrings[] = {L"woff2",
                                         L"woff",
                                         L"truetype",
                                         L"opentype",
                                         L"collection",
                                         L"embedded-opentype",
                                         L"svg",
                                         L"woff2-variations",
                                         L"woff-variations",
                                         L"truetype-variations",
                                         L"opentype-variations",
                                         L""};
// Used for message text only. Matching goes through kOtherFontTechs and the two matchers for
// feature and colour items, so a new technology has to be added there as well as here.
const wchar_t *const kFontTechsForMessages[] = {
    L"color-COLRv0",      L"color-COLRv1", L"color-SVG",         L"color-sbix",        L"color-CBDT",
    L"features-opentype", L"features-aat", L"features-graphite", L"incremental-patch", L"incremental-range",
    L"incremental-auto",  L"variations",   L"palettes",          L"incremental",       L""};
const wchar_t *const kOtherFontTechs[] = {
    L"incremental-patch", L"incremental-range", L"incremental-auto", L"variations", L"palettes", L"incremental", L""};

bool inTableNoCase(std::wstring_view text, const wchar_t *const *table)
{
    // The end marker is tested before the comparison, so an empty text is found in no table.
    for (; **table != 0; ++table)
        if (equalsAsciiNoCase(text, *table))
            return true;
    return false;
}

// Messages naming the expected keywords list them only with reference texts on.
std::wstring joined(const wchar_t *const *list, uint32_t flags)
{
    const StrStore text = joinList(list, flags);
    // The store can hold a null string. It becomes an empty one here, so callers can use c_str()
    // without a test.
    return text.getString() != nullptr ? std::wstring(text.getString()) : std::wstring();
}

// The note on font-format() and font-tech() in an @supports condition, at the function name.
void noteSupportsFontFunction(StyleObject &arguments, const wchar_t *page)
{
    // These tests come before countNote, so a quiet run or one outside @supports doesn't use up
    // the single showing.
    if (!compatibilityNotes(arguments) || !isSupportsCondition(arguments) || arguments.isQuiet())
        return;
    // The counter is shared by both callers: after a note for font-format(), none follows for
    // font-tech(), although the page differs.
    if (!arguments.countNote(L"css_supports_font_format_tech_func_compat_msgcount", 1))
        return;
    const LocStore where = arguments.getLocation();
    arguments.reportAt(CheckMessage::cssSupportsFontFunction, &where, {}, {page});
}

// The note on tech() and font-tech() outside @supports, at the function name.
void noteTechFunction(StyleObject &arguments)
{
    // @supports conditions are left to noteSupportsFontFunction. The arguments of a supports()
    // function are left out as well.
    if (!compatibilityNotes(arguments) || isSupportsCondition(arguments) || inFunctionNamed(arguments, L"supports") ||
        arguments.isQuiet())
        return;
    if (!arguments.countNote(L"css_font_face_tech_func_compat_msgcount", 1))
        return;
    StrStore link;
    std::wstring page;
    // font-tech() gets its own support link, and any other name gets a ready sentence when
    // reference links are on. Otherwise page stays empty and the note is given without a link.
    if (arguments.isFunctionNamed(L"font-tech")) {
        appendSupportLinkFor(arguments, link, L"font-tech()");
        if (link.getString() != nullptr)
            page = link.getString();
    } else if (referenceLinks(arguments)) {
        page = std::wstring(L"Visit ") + webReferenceBaseAddress() +
               L"/en-US/docs/Web/CSS/@font-face/src#tech for more information.";
    }
    const LocStore where = arguments.getLocation();
    arguments.reportAt(CheckMessage::cssTechFunctionSupport, &where, {.text1 = page.c_str()});
}

}  // namespace

void noteSvgFont(StyleObject &arguments, const StyleValueToken &token)
{
    // A token without a place in the source returns before the count, so the one showing is kept
    // for a token that can be pointed at.
    if (arguments.isQuiet() || !tokenHasLocation(arguments, token))
        return;
    if (!arguments.countNote(L"cssfontfaceformatsvgcompat_msgcount", 1))
        return;
    StrStore support;
    appendSupportLinkFor(arguments, support, L"SVG fonts");
    arguments.report(CheckMessage::cssSvgFontDeprecated, &token,
                     {.text1 = support.getString() != nullptr ? support.getString() : L""});
}

// Tries the known technologies first. What is left is either put back (quiet) or reported and
// taken (reporting), so the same unknown item fails a quiet run and passes a reporting one.
bool matchFontTech(StyleObject &arguments)
{
    // Runs again for each item of a list; the counter inside keeps it to one note.
    noteSupportsFontFunction(arguments, L"links-tech");
    if (matchFontFeaturesTech(arguments) || matchFontTechColor(arguments) ||
        matchKeywordTable(arguments, kOtherFontTechs))
        return true;
    const StyleValueToken *token = arguments.nextToken();
    if (token == nullptr)
        return false;
    // A quiet run can't name the bad item, so failing the match is its only way to tell the
    // caller. The token goes back first, so the cursor stands where the item began.
    if (arguments.isQuiet()) {
        arguments.ungetToken();
        return false;
    }
    const bool supports = isSupportsCondition(arguments);
    // The token was refused by all the matchers above. A quoted one gets a message of its own
    // instead of the list of expected keywords.
    if (arguments.isQuoted(*token)) {
        arguments.report(supports ? CheckMessage::cssFontTechStringInSupports : CheckMessage::cssFontTechString, token);
    } else {
        // The report takes bare pointers, so both strings must live until it returns.
        const std::wstring written(arguments.tokenText(*token));
        const std::wstring expected = joined(kFontTechsForMessages, 0);
        arguments.report(supports ? CheckMessage::cssFontTechUnknownInSupports : CheckMessage::cssFontTechUnknown,
                         token, {.text1 = written.c_str(), .text2 = expected.c_str()});
    }
    // The item has been reported, so it counts as matched; otherwise the list would fail over it
    // as well.
    return arguments.accept();
}

// Reads one token. A bare keyword must be in kFontFormats, while a string is accepted whatever its
// text: format(foo) fails the match, but format("foo") matches, with a warning for the first three
// in a reporting run.
bool checkFormatArguments(StyleObject &arguments)
{
    const StyleValueToken *token = arguments.nextToken();
    if (token == nullptr)
        return false;
    const std::wstring text(fontStringText(arguments, *token));
    // Stands before the split into keyword and string, so both spellings of svg get the note.
    if (equalsAsciiNoCase(text, L"svg"))
        noteSvgFont(arguments, *token);
    if (!arguments.isQuoted(*token)) {
        if (!inTableNoCase(text, kFontFormats)) {
            // The unknown keyword goes back unread and without a message here; the false result
            // leaves that to the caller.
            arguments.ungetToken();
            return false;
        }
        // isReporting is tested first, so a quiet run doesn't spend one of the three showings.
        if (arguments.isReporting() && inTableNoCase(text, kFormatsBetterQuoted) &&
            arguments.countNote(L"css_format_func_keyword_quotes_compat_msgcount", 3))
            arguments.report(CheckMessage::cssFormatKeywordQuotes, token, {.text1 = text.c_str()});
        return arguments.accept();
    }
    // The string of every format keyword is as valid as the keyword, and the only form that the
    // old browsers which want "embedded-opentype" and "svg" understand.
    if (arguments.isReporting() && !inTableNoCase(text, kFormatStrings) &&
        arguments.countNote(L"css_format_func_string_not_rec_msgcount", 3)) {
        const std::wstring recognised = joined(kFormatStrings, 4);
        arguments.report(CheckMessage::cssFormatStringUnknown, token, {.text1 = recognised.c_str()});
    }
    return arguments.accept();
}

// More lenient than checkFormatArguments: an unknown bare keyword is reported but still taken, and
// a string is taken without a look at its text. A missing token returns false.
bool checkFontFormatArguments(StyleObject &arguments)
{
    noteSupportsFontFunction(arguments, L"links-format");
    const StyleValueToken *token = arguments.nextToken();
    if (token == nullptr)
        return false;
    if (!arguments.isQuoted(*token) && arguments.isReporting() &&
        !inTableNoCase(arguments.tokenText(*token), kFontFormats)) {
        const std::wstring written(arguments.tokenText(*token));
        const std::wstring expected = joined(kFontFormats, 0);
        arguments.report(CheckMessage::cssFontFormatUnknown, token,
                         {.text1 = written.c_str(), .text2 = expected.c_str()});
    }
    return arguments.accept();
}

bool checkTechArguments(StyleObject &arguments)
{
    // Given before the list is read, so the note doesn't depend on whether the items match.
    noteTechFunction(arguments);
    // matchFontTech reads each item between the commas. As it takes unknown items in a reporting
    // run, one bad name doesn't keep the later ones from being checked.
    StyleListMatcher list(&arguments, StyleListMatcher::commaItems, matchFontTech, 1, 0, nullptr);
    list.setExpected(textRow(TextRow::cssValuesFontTechExpected));
    return list.run();
}

// Takes either one string or an unquoted name of several words, as in local(Some Font), which is
// read as identifiers separated by spaces.
bool checkLocalArguments(StyleObject &arguments)
{
    const StyleValueToken *token = arguments.nextToken();
    if (token == nullptr)
        return false;
    if (arguments.isQuoted(*token)) {
        // An empty name is reported, yet the argument still matches.
        if (fontStringText(arguments, *token).empty())
            arguments.report(CheckMessage::cssLocalEmptyName, token);
        return arguments.accept();
    }
    // The first token was taken only to see whether it is quoted. It must go back, or the list
    // would start at the second word of the name.
    arguments.ungetToken();
    return matchSpaceList(arguments, matchCustomIdent, 1, 0, nullptr, 0);
}

// Takes a single identifier, unlike character-variant() below, which takes a list of them.
bool checkAnnotationArguments(StyleObject &arguments)
{
    return matchIdent(arguments);
}

// Identifiers separated by commas, so several variants can be named in one call.
bool checkCharacterVariantArguments(StyleObject &arguments)
{
    return matchCommaList(arguments, matchIdent, 1, 0, nullptr, 0);
}
