/*
 * Builds the sentence that sends a reader to the browser-support site for a feature, and supplies
 * the base addresses of the sites that notes link to. A feature name is first turned into a search
 * term that depends on its kind, then URL-encoded and joined to the base address. The only state
 * is a set of constant strings.
 */
#include "vocab/SupportNotes.h"

#include "core/AsciiCase.h"
#include "core/TextRows.h"
#include "text/Escapes.h"

#ifndef QM_BROWSER_SUPPORT_URL
// A build may define this itself. The value must be a string literal, since it is joined to L""
// below, and the paths added to it begin with a slash.
#define QM_BROWSER_SUPPORT_URL "https://caniuse.com"
#endif

#ifndef QM_WEB_REFERENCE_URL
#define QM_WEB_REFERENCE_URL "https://developer.mozilla.org"
#endif
#ifndef QM_MS_REFERENCE_URL
#define QM_MS_REFERENCE_URL "https://msdn.microsoft.com"
#endif

namespace {

const wchar_t kBaseAddress[] = L"" QM_BROWSER_SUPPORT_URL;
const wchar_t kWebReferenceAddress[] = L"" QM_WEB_REFERENCE_URL;
const wchar_t kMsViewportAddress[] = L"" QM_MS_REFERENCE_URL "/en-us/library/ie/hh869615%28v=vs.85%29.aspx";

// Attributes searched for by their bare name.
bool isBareAttributeTerm(const wchar_t *name)
{
    // Event-handler names such as onclick fall under the "on" prefix, so they get no " attribute"
    // suffix.
    return beginsWithAsciiNoCase(name, L"on") || equalsAsciiNoCase(name, L"allowfullscreen") ||
           equalsAsciiNoCase(name, L"inert") || equalsAsciiNoCase(name, L"required");
}

StrStore searchTerm(const wchar_t *name, uint32_t kind)
{
    StrStore term;
    if (equalsAsciiNoCase(name, L"high-contrast-adjust"))
        term.setString(L"forced-color-adjust");
    else if (equalsAsciiNoCase(name, L"size-adjust"))
        term.setString(L"@font size-adjust");
    else
        term.setString(name);
    if (kind & supportNoteAttribute) {
        if (equalsAsciiNoCase(name, L"decoding"))
            term.append(L" img");
        else if (equalsAsciiNoCase(name, L"blocking"))
            term.append(L" html");
        else if (!isBareAttributeTerm(name))
            term.append(L" attribute");
    } else if (kind & supportNoteMediaFeature) {
        // The length test makes index 3 valid and leaves at least one character once a prefix is
        // gone: max-width becomes "width feature", while any-hover passes the test but matches
        // neither prefix.
        if (term.length() >= 5 && term.getString()[3] == L'-') {
            term.removePrefixNoCase(L"max-");
            term.removePrefixNoCase(L"min-");
        }
        term.append(L" feature");
    }
    return term;
}

}  // namespace

const wchar_t *browserSupportBaseAddress()
{
    return kBaseAddress;
}
const wchar_t *webReferenceBaseAddress()
{
    return kWebReferenceAddress;
}
const wchar_t *msViewportReferenceAddress()
{
    return kMsViewportAddress;
}

void appendBrowserSupportNoteEx(StrStore &target, const StrStore &featureName, uint32_t kind)
{
    appendBrowserSupportNote(target, featureName.getString(), kind);
}

StrStore &appendBrowserSupportNote(StrStore &target, const wchar_t *featureName, uint32_t kind)
{
    if (featureName == nullptr || *featureName == 0)
        return target;
    const bool css = (kind & (supportNoteAttribute | supportNoteMediaFeature)) == 0;
    // Only the CSS names are left out; an attribute called marks still gets its link.
    if (css && (equalsAsciiNoCase(featureName, L"bleed") || equalsAsciiNoCase(featureName, L"marks")))
        return target;
    StrStore link(kBaseAddress);
    if (css && equalsAsciiNoCase(featureName, L"page")) {
        link.append(L"/mdn-css_properties_page");
    } else {
        link.append(L"/#search=");
        StrStore encoded;
        // The term can hold spaces and "@", as in "@font size-adjust", so it is encoded before it
        // joins the link.
        urlEncode(encoded, searchTerm(featureName, kind).getString(), 1);
        link.append(encoded);
    }
    target.appendWord(L"Visit");
    target.appendWord(link);
    target.appendWord(L"for more information.");
    return target;
}
