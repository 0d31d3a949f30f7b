#pragma once
// url() in a value: the URL is cut out of the notation, its quoting judged, a data: URI checked
// for its format, and the URL handed to the document's links. URLs are text here: nothing opens
// or fetches them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/LocStore.h"

class StrStoreEx;
class StyleObject;
class StyleFunctionObject;
struct StyleValueToken;

// The url() notation the dispatcher met (its arguments object). The dispatcher counts url() as
// known whatever is found, so nothing is answered.
void checkUrlFunction(StyleFunctionObject &function);

// The url() notations among the value's tokens, each through the dispatcher's url() check, for a
// value that no grammar reads yet; mayHoldUrl: the text has a "url(" to look at.
void checkValueUrls(StyleObject &object);
bool mayHoldUrl(std::wstring_view value);

// The text between the parentheses of a url() and how it was used, for checkUrlText.
struct StyleUrlUse {
    const StrStoreEx *source = nullptr;  // the located text that holds it (null: no places)
    int64_t begin = 0;                   // its offset there
    std::wstring_view between;
    LocStore tokenWhere;                     // the whole notation
    const LocStore *missingWhere = nullptr;  // where an empty URL is reported; null: not reported
    std::wstring_view description;           // of the link: "background-image url()"
    uint32_t kinds = 0;                      // StyleLinkRecord kinds the caller adds
    bool fontSource = false;                 // the src of an @font-face block
    bool insecureCheck = true;               // the insecure-content note applies
    const StyleValueToken *token = nullptr;  // the notation's token, when it is one
    StyleObject *tokenOwner = nullptr;       // the value whose token it is (null: the checked object)
    // Text after a quoted URL gets error 351 here; false where the caller's reader gave it.
    bool reportTextAfterQuoted = false;
};

// The URL is trimmed and unquoted, its escapes and quoting judged, a data: URI checked, and
// the URL handed to the document's links (reporting only: the caller decides when).
void checkUrlText(StyleObject &object, const StyleUrlUse &use);

// The places of a URL's characters: the located text it was cut from and the offset there of
// its first character; no source: no places.
struct StyleUrlPlaces {
    const StrStoreEx *source = nullptr;
    int64_t begin = 0;
    LocStore at(size_t index, size_t length) const;
};

// An unquoted URL, still escaped: the first "(", ")", space or quotation mark that should have
// been escaped gets the legacy-syntax error (at the fallback place when the URL has none). True
// when reported.
bool checkLegacyUrlEscapes(StyleObject &object, std::wstring_view url, const StyleUrlPlaces &places,
                           const LocStore &fallback);
// An unquoted URL: the typographic-quotes error, the quoting advice (data: URIs and others, up
// to three each) or, with a place for it, the missing-URL error.
void checkUrlQuotes(StyleObject &object, const LocStore *nameToken, std::wstring_view url, const LocStore &where);
// A URL that begins with "data:": the run's format check.
void checkDataUri(StyleObject &object, std::wstring_view url, const LocStore &where);
