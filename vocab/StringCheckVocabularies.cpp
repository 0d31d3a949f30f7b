/*
 * Holds word lists for attribute and meta checks together with the functions that look words up in
 * them. Most lookups build a FoldedWordIndex over one list on first use and ask it for a number,
 * where 0 is taken as not listed; some turn that into a yes or no, others return the number or the
 * listed word. Image extensions are few and are compared one by one. Colours take a path of their
 * own, from '#' digits or a colour name to one integer.
 */
#include "vocab/StringCheckVocabularies.h"

#include <cwchar>

#include "core/AsciiCase.h"
#include "vocab/ColorClass.h"
#include "vocab/FoldedWordIndex.h"
#include "vocab/VocabularyLists.h"

// The empty string in slot 0 is part of the array and of its count, but isReferrerPolicyToken
// starts one slot later and does not accept it. As in the other tables with a count, the extra
// slot holds the null pointer that ends the list.
const wchar_t *const referrerPolicyTokens[referrerPolicyTokenCount + 1] = {
    L"",           L"no-referrer",   L"no-referrer-when-downgrade", L"same-origin",
    L"origin",     L"strict-origin", L"origin-when-cross-origin",   L"strict-origin-when-cross-origin",
    L"unsafe-url", nullptr};

// Adding a name means raising the count too, or the initializer no longer fits the array. After a
// removal with the count unchanged the spare slots are filled with null, so the list still ends
// properly but the count is too high.
const wchar_t *const extraMetaNames[extraMetaNameCount + 1] = {L"amp-google-client-id-api",
                                                               L"baidu-site-verification",
                                                               L"google-adsense-platform-account",
                                                               L"google-adsense-platform-domain",
                                                               L"ir-site-verification-token",
                                                               L"msapplication-allowDomainApiCalls",
                                                               L"msapplication-allowDomainMetaTags",
                                                               L"msapplication-badge",
                                                               L"msapplication-notification",
                                                               L"msapplication-task-separator",
                                                               L"news_keywords",
                                                               L"p:domain_verify",
                                                               L"pinterest-rich-pin",
                                                               L"sailthru.author",
                                                               L"sailthru.date",
                                                               L"sailthru.description",
                                                               L"sailthru.expire_date",
                                                               L"sailthru.image.full",
                                                               L"sailthru.image.thumb",
                                                               L"sailthru.image.title",
                                                               L"sailthru.location",
                                                               L"sailthru.price",
                                                               L"sailthru.tags",
                                                               L"sailthru.title",
                                                               L"supported-amp-formats",
                                                               nullptr};

// The spelling is mixed, some names in lower case and some with capitals; entries are stored as
// written here.
const wchar_t *const httpEquivNames[httpEquivNameCount + 1] = {L"content-language",
                                                               L"content-type",
                                                               L"default-style",
                                                               L"refresh",
                                                               L"set-cookie",
                                                               L"x-ua-compatible",
                                                               L"Content-Security-Policy",
                                                               L"PICS-Label",
                                                               L"x-dns-prefetch-control",
                                                               L"origin-trial",
                                                               nullptr};

// The short form "mediapartners" has an entry of its own beside the longer name. These agents are
// kept apart from otherRobotsNames, so a caller that wants both groups has to ask both functions.
const wchar_t *const robotsAgentNames[robotsAgentNameCount + 1] = {L"mediapartners-google", L"adsbot-google",
                                                                   L"mediapartners", nullptr};
const wchar_t *const otherRobotsNames[otherRobotsNameCount + 1] = {L"robots", L"slurp", L"msnbot", L"teoma", nullptr};

// Several names stand in other tables too: "msapplication-badge" in extraMetaNames,
// "msapplication-tooltip" in textMetaNames and "msapplication-starturl" in urlMetaNames. The
// tables are not linked, so a changed spelling has to be carried over by hand.
const wchar_t *const caseSensitiveMetaNames[caseSensitiveMetaNameCount + 1] = {L"google-site-verification",
                                                                               L"verify-v1",
                                                                               L"application-name",
                                                                               L"msapplication-allowDomainApiCalls",
                                                                               L"msapplication-allowDomainMetaTags",
                                                                               L"msapplication-badge",
                                                                               L"msapplication-config",
                                                                               L"msapplication-navbutton-color",
                                                                               L"msapplication-notification",
                                                                               L"msapplication-square150x150logo",
                                                                               L"msapplication-square310x310logo",
                                                                               L"msapplication-square70x70logo",
                                                                               L"msapplication-wide310x150logo",
                                                                               L"msapplication-starturl",
                                                                               L"msapplication-task",
                                                                               L"msapplication-task-separator",
                                                                               L"msapplication-TileColor",
                                                                               L"msapplication-TileImage",
                                                                               L"msapplication-tooltip",
                                                                               L"msapplication-window",
                                                                               nullptr};

// Overlaps with extraMetaNames, for instance in "news_keywords" and "sailthru.title". Belonging to
// one table does not rule out another.
const wchar_t *const textMetaNames[textMetaNameCount + 1] = {L"abstract",
                                                             L"apple-mobile-web-app-title",
                                                             L"citation_title",
                                                             L"dcterms.abstract",
                                                             L"dcterms.subject",
                                                             L"description",
                                                             L"keywords",
                                                             L"msapplication-tooltip",
                                                             L"news_keywords",
                                                             L"og:description",
                                                             L"og:title",
                                                             L"sailthru.description",
                                                             L"sailthru.tags",
                                                             L"sailthru.title",
                                                             L"subject",
                                                             L"summary",
                                                             L"twitter:description",
                                                             L"twitter:image:alt",
                                                             L"twitter:title",
                                                             nullptr};

// The related names are split by table: "twitter:image" and "twitter:image:src" are here, while
// "twitter:image:alt" is among textMetaNames. The numbered forms "twitter:image0" to
// "twitter:image3" are written out one by one, as no rule derives them.
const wchar_t *const urlMetaNames[urlMetaNameCount + 1] = {L"application-url",
                                                           L"citation_fulltext_html_url",
                                                           L"citation_pdf_url",
                                                           L"fdse-index-as",
                                                           L"msapplication-starturl",
                                                           L"sailthru.image.full",
                                                           L"sailthru.image.thumb",
                                                           L"shareaholic:url",
                                                           L"thumbnail",
                                                           L"twitter:image",
                                                           L"twitter:image:src",
                                                           L"twitter:image0",
                                                           L"twitter:image1",
                                                           L"twitter:image2",
                                                           L"twitter:image3",
                                                           L"twitter:player",
                                                           L"twitter:player:stream",
                                                           L"twitter:url",
                                                           L"url",
                                                           nullptr};

// Each entry is a complete value including "IE=", so the text to look up must not be cut at the
// '='.
const wchar_t *const xUaCompatibleValues[xUaCompatibleValueCount + 1] = {
    L"IE=edge", L"IE=11",         L"IE=EmulateIE11", L"IE=10",         L"IE=EmulateIE10", L"IE=9", L"IE=EmulateIE9",
    L"IE=8",    L"IE=EmulateIE8", L"IE=7",           L"IE=EmulateIE7", L"IE=5",           nullptr};

const wchar_t *const listedFormElements[listedFormElementCount + 1] = {L"button", L"input",    L"keygen", L"object",
                                                                       L"select", L"textarea", nullptr};

// Names are listed in full with the "its-" prefix; an unlisted name is not accepted merely because
// it begins that way.
const wchar_t *const itsAttributeNames[itsAttributeNameCount + 1] = {L"its-allowed-characters",
                                                                     L"its-annotators-ref",
                                                                     L"its-loc-note",
                                                                     L"its-loc-note-ref",
                                                                     L"its-loc-note-type",
                                                                     L"its-loc-quality-issue-comment",
                                                                     L"its-loc-quality-issue-enabled",
                                                                     L"its-loc-quality-issue-profile-ref",
                                                                     L"its-loc-quality-issue-severity",
                                                                     L"its-loc-quality-issue-type",
                                                                     L"its-loc-quality-issues-ref",
                                                                     L"its-loc-quality-rating-profile-ref",
                                                                     L"its-loc-quality-rating-score",
                                                                     L"its-loc-quality-rating-score-threshold",
                                                                     L"its-loc-quality-rating-vote",
                                                                     L"its-loc-quality-rating-vote-threshold",
                                                                     L"its-line-break-type",
                                                                     L"its-locale-filter-list",
                                                                     L"its-locale-filter-type",
                                                                     L"its-mt-confidence",
                                                                     L"its-org",
                                                                     L"its-org-ref",
                                                                     L"its-person",
                                                                     L"its-person-ref",
                                                                     L"its-prov-ref",
                                                                     L"its-provenance-records-ref",
                                                                     L"its-rev-org",
                                                                     L"its-rev-org-ref",
                                                                     L"its-rev-person",
                                                                     L"its-rev-person-ref",
                                                                     L"its-rev-tool",
                                                                     L"its-rev-tool-ref",
                                                                     L"its-storage-encoding",
                                                                     L"its-storage-size",
                                                                     L"its-ta-class-ref",
                                                                     L"its-ta-confidence",
                                                                     L"its-ta-ident",
                                                                     L"its-ta-ident-ref",
                                                                     L"its-ta-source",
                                                                     L"its-term",
                                                                     L"its-term-confidence",
                                                                     L"its-term-info-ref",
                                                                     L"its-tool",
                                                                     L"its-tool-ref",
                                                                     L"its-within-text",
                                                                     nullptr};

// getInputTypeNumber gives out numbers for these words, not just a yes or no. Before reordering or
// inserting entries, check the callers that compare those numbers. The list also holds "textarea",
// which is an element and not a value of the type attribute.
const wchar_t *const inputTypeNames[inputTypeCount + 1] = {
    L"image", L"file",   L"textarea",       L"text",   L"checkbox", L"radio", L"password", L"hidden", L"submit",
    L"reset", L"button", L"search",         L"tel",    L"url",      L"email", L"datetime", L"date",   L"month",
    L"week",  L"time",   L"datetime-local", L"number", L"range",    L"color", nullptr};

namespace {

// Local to this file and without a count, so the null pointer alone marks the end.
const wchar_t *const kInteractiveElements[] = {L"a",        L"area",   L"input",  L"select",
                                               L"textarea", L"button", L"iframe", nullptr};

struct ExtensionKind {
    const wchar_t *extension;
    // Must not be 0, which imageKindOfExtension returns for an extension it does not find.
    int32_t kind;
};
// Extensions are written without the dot. Different spellings of one format share a number, as the
// eight JPEG forms do with 4. The array needs no closing entry because the loop over it knows its
// size.
const ExtensionKind kImageExtensions[] = {
    {L"jpg", 4}, {L"jpeg", 4}, {L"jpe", 4}, {L"jfif", 4}, {L"jfi", 4},   {L"jif", 4}, {L"pjpeg", 4}, {L"pjp", 4},
    {L"png", 2}, {L"gif", 1},  {L"svg", 6}, {L"apng", 8}, {L"avif", 10}, {L"bmp", 3}, {L"ico", 9},   {L"webp", 5},
};

// Each list gets its index on first use; the statics are built once, thread-safely.
#define QM_INDEX_OF(list)                                                                                              \
    []() -> const FoldedWordIndex & {                                                                                  \
        static const FoldedWordIndex index(list);                                                                      \
        return index;                                                                                                  \
    }()

}  // namespace

bool isReferrerPolicyToken(const wchar_t *text)
{
    // Null and empty text are answered before the index is touched. Every use of the macro is a
    // lambda with its own static, so a second use with the same list would build a second index;
    // keep one use per list and call the function around it. The lambda captures nothing, so the
    // list has to be a static or global array.
    return text != nullptr && *text != 0 && QM_INDEX_OF(referrerPolicyTokens + 1).find(text) != 0;
}

bool isExtraMetaName(const wchar_t *text)
{
    // The text goes to find without a null test here, unlike in isReferrerPolicyToken. The same
    // holds for the other lookups that consist of a single find.
    return QM_INDEX_OF(extraMetaNames).find(text) != 0;
}
bool isHttpEquivName(const wchar_t *text)
{
    return QM_INDEX_OF(httpEquivNames).find(text) != 0;
}
bool isRobotsAgentName(const wchar_t *text)
{
    return QM_INDEX_OF(robotsAgentNames).find(text) != 0;
}
bool isOtherRobotsName(const wchar_t *text)
{
    return QM_INDEX_OF(otherRobotsNames).find(text) != 0;
}

const wchar_t *findCaseSensitiveMetaName(const wchar_t *text)
{
    const FoldedWordIndex &index = QM_INDEX_OF(caseSensitiveMetaNames);
    // The result comes from the index and not from text, so a caller can compare the two
    // spellings. On a miss, word is handed the 0 from find and is relied on to answer for it.
    return index.word(index.find(text));
}

bool isTextMetaName(const wchar_t *text)
{
    return QM_INDEX_OF(textMetaNames).find(text) != 0;
}
bool isUrlMetaName(const wchar_t *text)
{
    return QM_INDEX_OF(urlMetaNames).find(text) != 0;
}
bool isXUaCompatibleValue(const wchar_t *text)
{
    return QM_INDEX_OF(xUaCompatibleValues).find(text) != 0;
}
bool isListedFormElement(const wchar_t *text)
{
    return QM_INDEX_OF(listedFormElements).find(text) != 0;
}
bool isItsAttributeName(const wchar_t *text)
{
    return QM_INDEX_OF(itsAttributeNames).find(text) != 0;
}
bool isListedInteractiveElement(const wchar_t *text)
{
    return QM_INDEX_OF(kInteractiveElements).find(text) != 0;
}
int32_t getInputTypeNumber(const wchar_t *text)
{
    return QM_INDEX_OF(inputTypeNames).find(text);
}

int32_t findAriaRole(const wchar_t *text)
{
    // The number belongs to ariaRoleList alone and is the one that ariaRoleOfSynonym expects.
    return QM_INDEX_OF(ariaRoleList).find(text);
}
int32_t ariaRoleOfSynonym(int32_t role)
{
    // These have to be the numbers findAriaRole gives for "img" and "image", so a change to
    // ariaRoleList may require new values here. 87 becomes 21, while any other number, including
    // the 0 of an unlisted role, comes back unchanged.
    constexpr int32_t roleImg = 21, roleImage = 87;
    return role == roleImage ? roleImg : role;
}
const wchar_t *ariaRoleNameOfSynonym(const wchar_t *text)
{
    // The same synonym by name, for callers that have no number. The result is either a literal or
    // the caller's own pointer, so it must not be freed and may live no longer than text.
    return equalsAsciiNoCase(text, L"image") ? L"img" : text;
}
int32_t findDpubAriaRole(const wchar_t *text)
{
    // Numbered apart from the roles of findAriaRole and findGraphicsAriaRole: the same number from
    // two of these functions does not mean the same role, so keep track of which list it came
    // from.
    return QM_INDEX_OF(ariaDocRoleList).find(text);
}
int32_t findGraphicsAriaRole(const wchar_t *text)
{
    return QM_INDEX_OF(ariaGraphicsRoleList).find(text);
}

int32_t imageKindOfExtension(const wchar_t *extension)
{
    if (extension == nullptr)
        return 0;
    // The whole extension has to match, ASCII case aside: "JPG" gives 4, but ".jpg" with its dot
    // gives 0.
    for (const ExtensionKind &entry : kImageExtensions) {
        if (equalsAsciiNoCase(extension, entry.extension))
            return entry.kind;
    }
    return 0;
}

// Returns the colour as 0xRRGGBB, or -1 when the text gives none. Black is 0 and a proper result,
// so callers have to test for a negative value and not for zero.
int32_t colorNameToRgb(const wchar_t *text)
{
    if (text == nullptr)
        return -1;
    // Only leading white space is skipped. A trailing blank stays part of the text, so "#fff " has
    // four characters after the '#' and gives -1.
    while (*text == L'\t' || *text == L'\n' || *text == L'\f' || *text == L'\r' || *text == L' ')
        ++text;
    if (*text == 0)
        return -1;
    if (*text == L'#') {
        // A run of '#' is taken like a single one, so "##fff" reads as "#fff".
        while (*text == L'#')
            ++text;
        size_t length = std::wcslen(text);
        // Limiting the length to 3 or 6 also keeps the value within int32_t, as the largest result
        // is 0xFFFFFF.
        if (length != 6 && length != 3)
            return -1;
        int32_t value = 0;
        for (size_t i = 0; i < length; ++i) {
            int digit = hexDigitValue(text[i]);
            if (digit < 0)
                return -1;
            // Six digits are read as one hex number. With three, each digit stands for a doubled
            // one, and times 17 does that: 'f' is 15 and gives 255, or 0xFF. For "#f80" the value
            // goes from 255 to 255 * 256 + 136 = 65416 and then to 65416 * 256 + 0 = 16746496,
            // which is 0xFF8800.
            value = length == 6 ? value * 16 + digit : value * 256 + digit * 17;
        }
        return value;
    }
    const wchar_t *hex = getNamedColorHex(text);
    if (hex == nullptr)
        return -1;
    int32_t value = 0;
    // The string for a named colour is read to its end without the checks made above for '#'
    // input. It therefore has to consist of hex digits alone, with no leading '#', since a
    // negative digit value would go straight into the sum.
    for (const wchar_t *c = hex; *c != 0; ++c)
        value = value * 16 + hexDigitValue(*c);
    return value;
}
