/*
 * Checks the url() notations of CSS values and hands each URL on as a link. checkValueUrls finds
 * the url tokens of a value and sends them through checkFunction, while checkUrlFunction gathers
 * the text, the places and the context of one notation into a StyleUrlUse. checkUrlText then does
 * the work: it trims and unquotes, judges the escapes on the text as written, and judges the
 * quoting and the data: format on the unescaped text. That order matters, because places are
 * offsets into the written text and no longer fit once escapes are resolved.
 */
#include "css/values/StyleUrls.h"
#include "css/values/StyleObjectValueHelpers.h"

#include <string>

#include "core/AsciiCase.h"
#include "core/StrStoreEx.h"
#include "css/syntax/CssString.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleFontFunctions.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "text/TextUtils.h"

namespace {

bool isUrlSpace(wchar_t c)
{
    return c == L'\t' || c == L'\n' || c == L'\f' || c == L'\r' || c == L' ';
}

bool isHexDigit(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

bool beginsNoCase(std::wstring_view text, std::wstring_view prefix)
{
    // The size test keeps the loop from reading past the end of a shorter text.
    if (text.size() < prefix.size())
        return false;
    // Only the text is lowered, so the prefix must be given in lower case: "DATA:" matches
    // "data:", but a prefix written "Data:" could match nothing.
    for (size_t i = 0; i < prefix.size(); ++i)
        if (asciiToLower(text[i]) != prefix[i])
            return false;
    return true;
}

// Past the escape at i (a backslash): up to six hexadecimal digits and one white-space character
// after them, or the one character escaped.
size_t skipEscape(std::wstring_view text, size_t i)
{
    size_t p = i + 1;
    // A backslash that ends the text gives text.size(), so a caller's loop stops there.
    if (p >= text.size())
        return p;
    if (!isHexDigit(text[p]))
        return p + 1;
    // For "\28 x" with i = 0, p starts at 1 and limit is 7; the digits 2 and 8 take p to 3, and
    // the space after them is part of the escape, so the answer is 4, the index of "x".
    const size_t limit = p + 6;
    while (p < text.size() && p < limit && isHexDigit(text[p]))
        ++p;
    if (p < text.size() && isUrlSpace(text[p]))
        ++p;
    return p;
}

bool isDataUri(std::wstring_view url)
{
    // Leading white space can still be here after checkUrlText has trimmed, since it trims outside
    // the quotation marks: "url(' data:...')" counts as a data URI.
    size_t i = 0;
    while (i < url.size() && isUrlSpace(url[i]))
        ++i;
    return beginsNoCase(url.substr(i), L"data:");
}

// "background-image url()", "image-set(url())", "@font-face src url()".
std::wstring linkDescription(const StyleObject &caller)
{
    StrStore atRule;
    getAtRuleContextName(atRule, caller, 0x1 | 0x2);
    std::wstring text;
    // Outside an at-rule the name may be null or empty; the description then begins with the
    // property name.
    if (atRule.getString() != nullptr && atRule.getString()[0] != 0)
        text = atRule.getString();
    const std::wstring_view name = caller.getPropertyNameText();
    if (!text.empty() && !name.empty())
        text += L' ';
    text += name;
    text += isFunctionArgs(caller) ? L"(url())" : L" url()";
    return text;
}

}  // namespace

// The index counts from the URL's first character: with begin 40, index 3 is offset 43 of the
// source. An invalid place comes back when there is no source or it has no location data, so
// callers test isValid() and fall back to a wider place.
LocStore StyleUrlPlaces::at(size_t index, size_t length) const
{
    LocStore where;
    if (source == nullptr || !source->hasLocData())
        return where;
    source->getLocation(where, begin + static_cast<int64_t>(index), 0);
    if (where.isValid())
        where.setLength(length);
    return where;
}

bool checkLegacyUrlEscapes(StyleObject &object, std::wstring_view url, const StyleUrlPlaces &places,
                           const LocStore &fallback)
{
    // The loop header has no step: each branch must advance i or return. In "a\(b(c" the escape at
    // 1 is skipped to 3, so the escaped parenthesis passes and the bare one at 4 is reported.
    for (size_t i = 0; i < url.size();) {
        const wchar_t c = url[i];
        if (c == L'\\') {
            i = skipEscape(url, i);
            continue;
        }
        if (c == L'(' || c == L')' || c == L' ' || c == L'\'' || c == L'"') {
            LocStore where = places.at(i, 1);
            if (!where.isValid())
                where = fallback;
            object.reportAt(CheckMessage::cssUrlLegacyUnescaped, &where);
            // Stopping at the first character found gives one message per URL, however many are
            // unescaped.
            return true;
        }
        ++i;
    }
    return false;
}

void checkUrlQuotes(StyleObject &object, const LocStore *nameToken, std::wstring_view url, const LocStore &where)
{
    // The tests run from the most specific to the general one and each ends the function, so a URL
    // draws at most one message. The size test must come first, because front() and back() need a
    // text that is not empty.
    if (url.size() >= 2 && url.front() == L'\u2018' && url.back() == L'\u2019') {
        object.reportAt(CheckMessage::cssUrlTypographicQuotes, &where);
        return;
    }
    if (beginsNoCase(url, L"data:")) {
        // data: URIs are counted under their own name, so they do not use up the three notes the
        // other unquoted URLs may draw.
        if (object.countNote(L"cssurldataURInotinquoteswarning_msgcount", 3))
            object.reportAt(CheckMessage::cssUrlDataUnquoted, &where);
        return;
    }
    if (!url.empty() && url.front() == L'#')
        return;
    if (url.empty()) {
        if (nameToken != nullptr)
            object.reportAt(CheckMessage::cssUrlMissing, nameToken);
        return;
    }
    if (object.countNote(L"cssurlhasnoquotes_msgcount", 3))
        object.reportAt(CheckMessage::cssUrlUnquoted, &where);
}

// The first parameter after a media type is a bare "utf8" or "utf-8" (the character set written
// without "charset="), which browsers read.
bool hasBareUtf8Parameter(std::wstring_view url)
{
    // For "data:image/svg+xml;utf8,x" the colon is at 4, the semicolon at 18 and the comma at 23,
    // so the parameter is the 4 characters from 19, "utf8".
    const size_t colon = url.find(L':');
    if (colon == std::wstring_view::npos)
        return false;
    const size_t semicolon = url.find_first_of(L";,", colon + 1);
    // A comma found first means that the data begins without parameters, and a semicolon right
    // after the colon means that the media type is empty; neither counts.
    if (semicolon == std::wstring_view::npos || url[semicolon] != L';' || semicolon == colon + 1)
        return false;
    const size_t end = url.find_first_of(L";,", semicolon + 1);
    const std::wstring_view parameter =
        url.substr(semicolon + 1, end == std::wstring_view::npos ? std::wstring_view::npos : end - semicolon - 1);
    return equalsAsciiNoCase(parameter, L"utf8") || equalsAsciiNoCase(parameter, L"utf-8");
}

void checkDataUri(StyleObject &object, std::wstring_view url, const LocStore &where)
{
    StyleReporter *reporter = object.getValArgs();
    std::wstring details;
    // checkText answers true for a well-formed URI; otherwise it may fill details, which become
    // part of the message below.
    if (reporter == nullptr || reporter->checkText(StyleReporter::TextCheck::dataUriHolds, url, &details))
        return;
    const CheckMessage message =
        hasBareUtf8Parameter(url) ? CheckMessage::cssDataUriCharsetAlias : CheckMessage::cssDataUriMalformed;
    if (details.empty()) {
        object.reportAt(message, &where);
        return;
    }
    if (details.back() != L'.')
        details += L'.';
    CheckArgs args;
    // text1 points into details, so details must not change or go away before reportAt returns.
    args.text1 = details.c_str();
    object.reportAt(message, &where, args, {L"details"});
}

void checkUrlText(StyleObject &object, const StyleUrlUse &use)
{
    StyleReporter *reporter = object.getValArgs();
    if (reporter == nullptr)
        return;
    const std::wstring_view between = use.between;
    size_t begin = 0;
    size_t end = between.size();
    while (begin < end && isUrlSpace(between[begin]))
        ++begin;
    while (end > begin && isUrlSpace(between[end - 1]))
        --end;
    // This stays false when an opening mark has no closing one. The mark then remains part of the
    // URL, and for "'abc" checkLegacyUrlEscapes reports it at index 0.
    bool quoted = false;
    if (end - begin >= 2 && (between[begin] == L'\'' || between[begin] == L'"')) {
        // The string ends at its own closing mark (escapes skipped), not at the last character.
        size_t close = begin + 1;
        // skipEscape can step past end, as the white space after a final escape lies in the
        // trimmed part; the test after the loop is therefore close < end, not a comparison with
        // the mark.
        while (close < end && between[close] != between[begin])
            close = between[close] == L'\\' ? skipEscape(between, close) : close + 1;
        if (close < end) {
            // Since end is trimmed, anything between the closing mark and end includes a character
            // that is not white space, so extra is never empty. For a 9-character text "a.png" x,
            // quotes included, close is 6, from is 8 and extra is "x".
            if (close + 1 < end && use.reportTextAfterQuoted && object.isReporting()) {
                size_t from = close + 1;
                while (from < end && isUrlSpace(between[from]))
                    ++from;
                const std::wstring extra(between.substr(from, end - from));
                LocStore extraWhere = StyleUrlPlaces{use.source, use.begin}.at(from, end - from);
                if (!extraWhere.isValid())
                    extraWhere = use.tokenWhere;
                reporter->engineError(StyleEngineError::textAfterQuotedValue, &object, &extraWhere, L"url",
                                      extra.c_str(), 0);
            }
            ++begin;
            end = close;
            quoted = true;
        }
    }
    const std::wstring_view written = between.substr(begin, end - begin);
    // begin has moved past the white space and the opening mark, so index 0 of places is the URL's
    // first character: with use.begin 50 and begin 2 it is offset 52.
    const StyleUrlPlaces places{use.source, use.begin + static_cast<int64_t>(begin)};
    LocStore urlWhere = places.at(0, written.size());
    if (!urlWhere.isValid())
        urlWhere = use.tokenWhere;

    // This must run before unescaping: afterwards an escaped "(" would look like a bare one.
    if (!quoted)
        checkLegacyUrlEscapes(object, written, places, use.tokenWhere);
    CssString unescaped(std::wstring(written).c_str());
    unescaped.unescape();
    // The view points into unescaped, which must stay alive and unchanged until the link has been
    // handed over.
    const std::wstring_view url(unescaped.getString() != nullptr ? unescaped.getString() : L"",
                                static_cast<size_t>(unescaped.length()));
    if (!quoted)
        checkUrlQuotes(object, use.missingWhere, url, urlWhere);
    StyleLinkRecord link;
    link.kinds = use.kinds;
    if (isDataUri(url)) {
        checkDataUri(object, url, urlWhere);
        link.kinds |= StyleLinkRecord::dataUri;
    }
    if (use.fontSource) {
        // The token is read against the object it belongs to, which need not be the object being
        // checked.
        if (containsAsciiNoCase(url, L".svg") && use.token != nullptr)
            noteSvgFont(use.tokenOwner != nullptr ? *use.tokenOwner : object, *use.token);
        link.kinds |= StyleLinkRecord::fontSource;
    }
    // A fragment link is placed over the text between the parentheses, for the check that it
    // names something in the document.
    LocStore fragmentWhere;
    if (!url.empty() && url.front() == L'#') {
        link.kinds |= StyleLinkRecord::fragment;
        fragmentWhere = StyleUrlPlaces{use.source, use.begin}.at(0, between.size());
    }
    link.url = url;
    link.description = use.description;
    // A fragment link uses its own place even when that is invalid; it then has no place instead
    // of falling back to the token's.
    const LocStore &where = (link.kinds & StyleLinkRecord::fragment) != 0 ? fragmentWhere : urlWhere;
    // The pointer is to a local of this function, so it holds no longer than this call.
    link.where = where.isValid() ? &where : nullptr;
    reporter->addLink(link);
    if (use.insecureCheck)
        reporter->checkInsecureLink(url, use.tokenWhere.isValid() ? &use.tokenWhere : link.where);
}

void checkUrlFunction(StyleFunctionObject &function)
{
    // The findings and the link are the reporting run's: quiet probes of the same token would
    // repeat them.
    if (!function.isReporting() || function.getValArgs() == nullptr)
        return;
    StyleObject &caller = function.getCaller();
    const std::wstring description = linkDescription(caller);
    const std::wstring_view property = caller.getPropertyNameText();
    // nameWhere and description are locals because StyleUrlUse keeps only a pointer and a view to
    // them; both must outlive the checkUrlText call.
    const LocStore nameWhere = caller.getLocation();
    StyleUrlUse use;
    use.source = function.source;
    // begin must be the offset of the first character of between, as every reported place is
    // computed from the two together.
    use.begin = function.value.begin;
    use.between = function.getValueText();
    use.tokenWhere = caller.tokenLocation(function.getToken());
    use.missingWhere = &nameWhere;
    use.description = description;
    // A length of 3 plus the prefix test amounts to equality with "src", ignoring case.
    use.fontSource = isFontFaceContext(caller) && property.size() == 3 && beginsNoCase(property, L"src");
    use.token = &function.getToken();
    // The token is the caller's: read among the arguments it would point past their text.
    use.tokenOwner = &caller;
    use.reportTextAfterQuoted = true;
    checkUrlText(function, use);
}

bool mayHoldUrl(std::wstring_view value)
{
    // A cheap test before any tokens are looked at. Each "(" is checked for "url" in the three
    // characters before it, and at >= 3 keeps the subtraction from wrapping. "myurl(" passes too,
    // which costs only a token walk.
    for (size_t at = value.find(L'('); at != std::wstring_view::npos; at = value.find(L'(', at + 1))
        if (at >= 3 && beginsNoCase(value.substr(at - 3), L"url"))
            return true;
    return false;
}

void checkValueUrls(StyleObject &object)
{
    if (!object.isReporting() || !mayHoldUrl(object.getValueText()))
        return;
    object.getTokens();
    for (uint64_t index = 0; index < object.tokenCount(); ++index) {
        const StyleValueToken *token = object.tokenAt(index);
        // The exact name is settled here, with the length test ruling out longer names that merely
        // begin with "url".
        if (token != nullptr && object.isFunctionToken(*token) && functionName(object, *token).size() == 3 &&
            beginsNoCase(functionName(object, *token), L"url"))
            checkFunction(object, *token);
    }
}
