// The numbered string checks on URLs, link types and link-related values: fragments, index
// documents, address separators, backslashes, doubled slashes, schemes, the older link-type
// list, icon sizes, subresource integrity, data: URLs, URL restrictions and image kinds.
#include <algorithm>
#include <cwchar>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/AsciiCase.h"
#include "core/ErrorStore.h"
#include "core/StrStore.h"
#include "core/TextRows.h"
#include "core/WideText.h"
#include "rules/general/StringCheckServices.h"
#include "rules/general/StringCheckText.h"
#include "rules/general/StringCheckUrls.h"
#include "rules/general/StringChecks.h"
#include "rules/interp/InterpreterW.h"
#include "text/Escapes.h"
#include "text/UrlCharacters.h"
#include "text/UrlClass.h"
#include "vocab/FoldedWordIndex.h"
#include "vocab/LinkClass.h"
#include "vocab/StringCheckVocabularies.h"

// Runs the numbered string checks on URLs and link values. checkStringUrlNumber picks a helper by
// number; the helper answers an integer and may leave an explanation in interpreter variables
// named checkstringex plus that number. The sense of the answer differs: 12, 13, 16 and 17 answer
// 1 when they find what they look for, 29, 37, 48, 75 and 78 answer 1 when the value passes, and 4
// answers a set of bits. The word tables here end with a null pointer because they are walked or
// handed over without a count.
const wchar_t *const oldLinkRelTokens[oldLinkRelTokenCount + 1] = {L"stylesheet",
                                                                   L"alternate",
                                                                   L"icon",
                                                                   L"acquaintance",
                                                                   L"appendix",
                                                                   L"chapter",
                                                                   L"child",
                                                                   L"colleague",
                                                                   L"contact",
                                                                   L"contents",
                                                                   L"copyright",
                                                                   L"co-resident",
                                                                   L"co-worker",
                                                                   L"crush",
                                                                   L"date",
                                                                   L"friend",
                                                                   L"glossary",
                                                                   L"help",
                                                                   L"index",
                                                                   L"kin",
                                                                   L"license",
                                                                   L"me",
                                                                   L"met",
                                                                   L"muse",
                                                                   L"neighbor",
                                                                   L"next",
                                                                   L"parent",
                                                                   L"prev",
                                                                   L"previous",
                                                                   L"section",
                                                                   L"sibling",
                                                                   L"spouse",
                                                                   L"start",
                                                                   L"used",
                                                                   L"subsection",
                                                                   L"sweetheart",
                                                                   L"toc",
                                                                   L"transformation",
                                                                   L"directory",
                                                                   L"enclosure",
                                                                   L"home",
                                                                   L"payment",
                                                                   L"archive",
                                                                   L"archives",
                                                                   L"author",
                                                                   L"canonical",
                                                                   L"comment",
                                                                   L"contribution",
                                                                   L"EditURI",
                                                                   L"endorsed",
                                                                   L"fan",
                                                                   L"feed",
                                                                   L"footnote",
                                                                   L"kinetic-stylesheet",
                                                                   L"lightbox",
                                                                   L"prettyPhoto",
                                                                   L"clearbox",
                                                                   L"made",
                                                                   L"meta",
                                                                   L"microsummary",
                                                                   L"openid.delegate",
                                                                   L"openid.server",
                                                                   L"permalink",
                                                                   L"pgpkey",
                                                                   L"pingback",
                                                                   L"popover",
                                                                   L"prefetch",
                                                                   L"privacy",
                                                                   L"publickey",
                                                                   L"referral",
                                                                   L"related",
                                                                   L"replies",
                                                                   L"respond-proxy",
                                                                   L"respond-redirect",
                                                                   L"resource",
                                                                   L"search",
                                                                   L"sitemap",
                                                                   L"sponsor",
                                                                   L"tooltip",
                                                                   L"trackback",
                                                                   L"unendorsed",
                                                                   L"user",
                                                                   L"wlwmanifest",
                                                                   L"apple-touch-icon",
                                                                   L"apple-touch-icon-precomposed",
                                                                   L"shortcut",
                                                                   L"P3Pv1",
                                                                   L"schema.DC",
                                                                   L"schema.DCTERMS",
                                                                   L"profile",
                                                                   L"offline",
                                                                   L"category",
                                                                   L"forum",
                                                                   L"openid2.local_id",
                                                                   L"openid2.provider",
                                                                   L"service.post",
                                                                   L"top",
                                                                   L"shortlink",
                                                                   L"dns-prefetch",
                                                                   L"publisher",
                                                                   L"image_src",
                                                                   L"opengraph",
                                                                   nullptr};

// The colon belongs to each prefix, so "httpx:" or a file named "http" does not match.
const wchar_t *const urlSchemePrefixes[urlSchemePrefixCount + 1] = {L"http:", L"https:",  L"mailto:", L"ftp:", L"mms:",
                                                                    L"rtsp:", L"telnet:", L"gopher:", nullptr};

// No name here is the ending of another, so a text can end with at most one of them. indexDocument
// relies on that when it gives up after the first match.
const wchar_t *const indexDocumentNames[indexDocumentNameCount + 1] = {
    L"index.htm", L"index.html", L"index.asp", L"index.php", L"index.jsp", L"index.wml", L"default.htm", nullptr};

namespace {

// Holds for the characters after the first; the caller tests separately that a scheme starts with
// a letter.
bool isSchemeCharacter(wchar_t c)
{
    return isAsciiLetterOrDigit(c) || c == L'+' || c == L'-' || c == L'.';
}

}  // namespace

UrlAuthority urlAuthorityOf(std::wstring_view text)
{
    // Leading spaces and controls are no part of a URL; then a scheme and "//", or "//" alone.
    size_t start = 0;
    while (start < text.size() && text[start] <= L' ')
        start++;
    size_t i = start;
    if (i < text.size() && isAsciiLetter(text[i])) {
        while (i < text.size() && isSchemeCharacter(text[i]))
            i++;
        // Without a colon the letters were no scheme, so the scan goes back to the start and "//"
        // must stand there. "foo//bar" thus has no authority.
        i = i < text.size() && text[i] == L':' ? i + 1 : start;
    }
    UrlAuthority parts;
    if (text.substr(i, 2) != L"//")
        return parts;
    parts.present = true;
    std::wstring_view authority = text.substr(i + 2);
    // A backslash ends the authority as a slash does, and a '?' or '#' ends it even without a
    // path. The cut comes before the search for '@', so an '@' in the path or query is not taken
    // for user info.
    authority = authority.substr(0, authority.find_first_of(L"/\\?#"));
    // The last '@' ends the user info: an '@' of the user info itself should be encoded.
    if (const size_t at = authority.rfind(L'@'); at != std::wstring_view::npos) {
        parts.userInfo = authority.substr(0, at);
        authority = authority.substr(at + 1);
    }
    // An IPv6 host keeps its brackets and the colons inside them.
    const size_t hostEnd = !authority.empty() && authority.front() == L'[' ? authority.find(L']') : 0;
    // For "[::1]:80" the search starts at the bracket in position 4 and finds the colon at 5,
    // giving port "80". A bracket that is never closed yields no colon, so the whole authority
    // becomes the host.
    const size_t colon = hostEnd == std::wstring_view::npos ? hostEnd : authority.find(L':', hostEnd);
    parts.host = authority.substr(0, colon);
    if (colon != std::wstring_view::npos)
        parts.port = authority.substr(colon + 1);
    return parts;
}

namespace {

constexpr size_t none = std::wstring_view::npos;

// "a", "b" and "c" as '"a", "b", and "c"' (with "and " before the last when asked).
StrStore quotedList(const std::vector<std::wstring> &words, bool andBeforeLast)
{
    StrStore out;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0)
            out.append(L", ");
        // The test of i keeps a single word free of the "and"; two words come out as "a", and "b".
        if (andBeforeLast && i > 0 && i + 1 == words.size())
            out.append(textRow(TextRow::urlCheckAnd));
        out.appendChar(L'"').append(words[i].c_str()).appendChar(L'"');
    }
    return out;
}

// Cuts at HTML white space up to the terminating null. Runs of spaces and spaces at either end
// give no empty words, so a blank text returns an empty vector.
std::vector<std::wstring> wordsOf(const StrStore &text)
{
    std::vector<std::wstring> words;
    const wchar_t *p = text.getString();
    for (;;) {
        while (isHtmlSpace(*p))
            ++p;
        if (*p == 0)
            break;
        const wchar_t *start = p;
        while (*p != 0 && !isHtmlSpace(*p))
            ++p;
        words.emplace_back(start, p);
    }
    return words;
}

// The answer is a sum of bits: 1 when the text starts with '#', 2 when its only '#' is the last
// character, 4 when white space touches that '#', 8 when a text directive follows it. In mode 1,
// "page.htm#" gives 2 and "page.htm# top" gives 4.
int64_t numberSign(int32_t mode, const StrStore &text)
{
    int64_t at = text.findChar(L'#');
    if (at < 0)
        return 0;
    const wchar_t *s = text.getString();
    int64_t answer = 0;
    // Mode 0 asks only for the leading '#'. Mode bits 2 and 4 ask for it too, and bit 4 adds a
    // demand on what follows.
    if (mode == 0 || (mode & 2) || (mode & 4)) {
        const wchar_t *p = s;
        while (isHtmlSpace(*p))
            ++p;
        if (*p == L'#') {
            answer |= 1;
            if (mode & 4) {
                StrStore rest(p + 1);
                rest.trim();
                bool spaced = false;
                for (const wchar_t *c = rest.getString(); *c != 0; ++c)
                    spaced = spaced || isHtmlSpace(*c);
                // Under mode bit 4 a bare "#" or a fragment with white space inside ends the check
                // with 0, so the tests of mode bit 1 are not reached either.
                if (rest.isEmpty() || spaced)
                    return 0;
            }
        }
    }
    // These tests speak of a single '#', so a second one anywhere after the first skips them.
    if ((mode & 1) && text.findChar(L'#', at + 1) < 0) {
        size_t n = text.length();
        while (n > 0 && isWhitespaceChar(s[n - 1]))
            --n;
        if (n > 0 && s[n - 1] == L'#')
            answer |= 2;
        // The comparison stops at the terminating null, so a text that ends soon after the '#' is
        // not read past its end.
        if (std::wcsncmp(s + at + 1, L":~:text=", 8) == 0)
            answer |= 8;
        // The index test guards a '#' in first place, which has no character before it. After a
        // '#' in last place the terminating null is read.
        if ((at > 0 && isWhitespaceChar(s[at - 1])) || isWhitespaceChar(s[at + 1]))
            answer |= 4;
    }
    return answer;
}

// Accepts a document name that is the whole text or follows a slash. "docs/index.html" leaves
// "docs/" and answers 1; "myindex.html" leaves "my" and answers 0.
int64_t indexDocument(InterpreterW &in, int32_t mode, const StrStore &text)
{
    for (const wchar_t *const *name = indexDocumentNames; *name != nullptr; ++name) {
        if (!text.endsWithNoCase(*name))
            continue;
        StrStore rest;
        rest.setStringN(text.getString(), text.length() - std::wcslen(*name));
        if (rest.isNotEmpty() && !rest.endsWithChar(L'/'))
            return 0;
        if (mode & 1) {
            in.getVariables().setText(L"checkstringex12docname", *name);
            // When the name was the whole text nothing remains to recommend, and an empty URL
            // would mean the current document, so "./" stands for the directory.
            in.getVariables().setText(L"checkstringex12recommendedurl", rest.isEmpty() ? L"./" : rest.getString());
        }
        return 1;
    }
    return 0;
}

int64_t semicolonAddresses(const StrStore &text)
{
    const std::wstring_view s(text.getString(), text.length());
    if (s.find(L';') == none)
        return 0;
    const size_t question = s.find(L'?');
    size_t from = 0;
    while (question == none || from < question) {
        size_t first = s.find(L'@', from);
        if (first == none)
            return 0;
        size_t second = s.find(L'@', first + 1);
        if (second == none)
            return 0;
        size_t semicolon = s.find(L';', first + 1), dot = s.find(L'.', first + 1), comma = s.find(L',', first + 1);
        // A character that is not found has the largest position there is, so a missing ';' or '.'
        // fails its "less than" test by itself. The comma needs its own test because there absence
        // is what passes.
        if (semicolon < second && dot < second && (comma == none || comma > second) &&
            (question == none || second < question))
            return 1;
        // The second '@' becomes the first of the next pair, so three addresses are checked as two
        // overlapping pairs. It also moves the search forward, which ends the loop.
        from = second;
    }
    return 0;
}

// Script rather than an address, as a browser reads the scheme.
bool isJavaScriptUrl(const StrStore &text)
{
    return urlBeginsWithNoCase(text.getString(), text.length(), L"javascript:");
}

// Script URLs are exempt because a backslash is an escape character there.
int64_t backslash(const StrStore &text)
{
    const wchar_t *s = text.getString();
    if (isJavaScriptUrl(text) || !text.hasChar(L'\\'))
        return 0;
    // A drive path such as "C:\docs" answers 0. The three tests run left to right and stop at the
    // first that fails, so a text of one character is not read beyond its null.
    if (isWideLetter(s[0]) && s[1] == L':' && s[2] == L'\\')
        return 0;
    return 1;
}

int64_t doubledSlash(const StrStore &text)
{
    if (isJavaScriptUrl(text))
        return 0;
    const std::wstring_view s(text.getString(), text.length());
    size_t start;
    if (text.beginsWithNoCase(L"file:")) {
        start = 5;
        while (start < s.size() && s[start] == L'/')
            ++start;
    } else {
        size_t scheme = s.find(L"://");
        start = scheme != none && scheme <= 20 ? scheme + 2 : 1;
    }
    // Each pass moves the start forward, so the loop ends.
    while (start < s.size()) {
        size_t found = s.find(L"//", start);
        if (found == none)
            return 0;
        // A '?' or '#' ahead of the pair puts it in the query or fragment, where doubled slashes
        // are not judged.
        size_t stop = s.find_first_of(L"?#", start);
        if (stop != none && stop < found)
            return 0;
        if (found > 0 && s[found - 1] == L':' && found - 1 >= start) {
            start = found + 1;
            continue;
        }
        return 1;
    }
    return 0;
}

// A missing text passes, and so does one of white space alone, since it yields no words to look
// up. Unknown words go into checkstringex29badlist and their number into
// checkstringex29badlistnum; a passing call leaves these variables as they were.
int64_t oldLinkTypes(InterpreterW &in, const StrStore *text)
{
    if (text == nullptr)
        return 1;
    // Built on the first call and shared by later ones, so the long token list is not indexed
    // again for each attribute.
    static const FoldedWordIndex index(oldLinkRelTokens);
    std::vector<std::wstring> bad;
    StrStore note;
    bool spaced = false;
    for (const wchar_t *c = text->getString(); *c != 0; ++c)
        spaced = spaced || isHtmlSpace(*c);
    if (spaced) {
        for (const std::wstring &word : wordsOf(*text)) {
            if (index.find(word.c_str()) != 0)
                continue;
            bad.push_back(word);
            // The misspelling "ikon" gets a hint of its own besides its place in the list of bad
            // words; for other words the note stays empty.
            if (equalsAsciiNoCase(word.c_str(), L"ikon"))
                note.append(textRow(TextRow::urlCheckPerhaps))
                    .append(word.c_str())
                    .append(textRow(TextRow::urlCheckShouldBeIcon));
        }
    } else if (index.find(text->getString()) == 0) {
        bad.emplace_back(text->getString());
        if (text->equalsNoCase(L"ikon"))
            note.append(textRow(TextRow::urlCheckPerhaps)).append(*text).append(textRow(TextRow::urlCheckShouldBeIcon));
    }
    if (bad.empty())
        return 1;
    in.getVariables().setStringValue(L"checkstringex29badlist", quotedList(bad, true));
    in.getVariables().setVariableInt(L"checkstringex29badlistnum", static_cast<int64_t>(bad.size()));
    in.getVariables().setStringValue(L"checkstringex29badmsgappend", note);
    return 0;
}

// Refuses "0", "016", signs and the empty string. The number is never converted, so a long run of
// digits cannot overflow.
bool isPositiveWithoutLeadingZero(std::wstring_view digits)
{
    if (digits.empty() || digits[0] < L'1' || digits[0] > L'9')
        return false;
    for (wchar_t c : digits)
        if (c < L'0' || c > L'9')
            return false;
    return true;
}

bool isIconSize(const std::wstring &word)
{
    // Splits at the first 'x' of either case. In "16x16x16" the second part is "16x16", which
    // fails as a number, so one separator is required.
    size_t x = word.find_first_of(L"xX");
    return x != none && isPositiveWithoutLeadingZero(std::wstring_view(word).substr(0, x)) &&
           isPositiveWithoutLeadingZero(std::wstring_view(word).substr(x + 1));
}

// Runs in two stages: malformed words are listed first, and repeats are looked for only when each
// word has the right form. Both stages report through checkstringex37badlist, which then holds
// either a list of words or a whole message.
int64_t iconSizes(InterpreterW &in, const StrStore &text)
{
    std::vector<std::wstring> words = wordsOf(text);
    // The word "any" passes only when it stands alone; beside other words it fails as a size. An
    // empty value passes as well.
    if (words.empty() || (words.size() == 1 && equalsAsciiNoCase(words[0].c_str(), L"any")))
        return 1;
    std::vector<std::wstring> bad;
    for (const std::wstring &word : words)
        if (!isIconSize(word))
            bad.push_back(word);
    if (!bad.empty()) {
        in.getVariables().setStringValue(L"checkstringex37badlist", quotedList(bad, true));
        return 0;
    }
    std::unordered_set<std::wstring> seen;
    int64_t repeats = 0;
    for (const std::wstring &word : words)
        if (!seen.insert(word).second)
            ++repeats;
    if (repeats == 0)
        return 1;
    StrStore message;
    message.appendLong(static_cast<long>(repeats)).append(textRow(TextRow::urlCheckDuplicateSize));
    if (repeats != 1)
        message.appendChar(L's');
    message.append(textRow(TextRow::urlCheckEachSizeShouldUnique));
    in.getVariables().setStringValue(L"checkstringex37badlist", message);
    return 0;
}

// Checks each token of the value and gathers the problems, at most one per token, so a single run
// tells of several bad tokens. A text without tokens passes, a missing text does not.
int64_t integrityValue(InterpreterW &in, const StrStore *text)
{
    if (text == nullptr) {
        in.getVariables().setText(L"checkstringex48details", textRow(TextRow::stringCheckStringIsNullptr));
        return 0;
    }
    ErrorStore problems;
    for (const std::wstring &token : wordsOf(*text)) {
        StrStore problem;
        static const wchar_t *const prefixes[] = {L"sha256-", L"sha384-", L"sha512-"};
        bool known = false;
        for (const wchar_t *prefix : prefixes)
            known = known || token.compare(0, 7, prefix) == 0;
        if (!known) {
            problem.appendChar(L'"').append(token.c_str());
            problem.append(textRow(TextRow::urlCheckDoesBeginRecognizedHashAlgorithm));
            problems.addProblem(problem);
            continue;
        }
        std::wstring algorithm = token.substr(0, 6);
        size_t question = token.find(L'?', 7);
        // The hash runs to the first '?', after which the options begin. For "sha256-abc?x" it is
        // "abc".
        std::wstring hash = token.substr(7, question == none ? none : question - 7);
        if (hash.empty()) {
            problem.append(textRow(TextRow::urlCheckMissingBase64EncodedHash)).append(token.c_str()).appendChar(L'"');
            problems.addProblem(problem);
            continue;
        }
        if (!checkBase64(StrStore(hash.c_str()), nullptr, 0)) {
            problem.appendChar(L'"').append(hash.c_str()).append(textRow(TextRow::urlCheckValidBase64Encoding));
            problems.addProblem(problem);
            continue;
        }
        // Padded base64 writes 4 characters for each 3 bytes or part of them. Digests of 32, 48
        // and 64 bytes therefore take 44, 64 and 88 characters.
        size_t wanted = algorithm == L"sha256" ? 44 : algorithm == L"sha384" ? 64 : 88;
        if (hash.size() != wanted) {
            problem.append(textRow(TextRow::urlCheckTheBase64Encoded))
                .append(algorithm.c_str())
                .append(textRow(TextRow::urlCheckHashQuoted));
            problem.append(hash.c_str()).append(textRow(TextRow::urlCheckMustBeExactly));
            problem.appendLong(static_cast<long>(wanted)).append(textRow(TextRow::urlCheckCharactersBut));
            problem.appendLong(static_cast<long>(hash.size())).append(textRow(TextRow::urlCheckCharacters));
            problems.addProblem(problem);
            continue;
        }
        if (question != none) {
            std::wstring options = token.substr(question + 1);
            for (wchar_t c : options) {
                // Options may hold visible ASCII, from '!' (33) to '~' (126). The first character
                // outside it ends the loop, so a token with several gets one message.
                if (c < 33 || c > 126) {
                    problem.append(textRow(TextRow::urlCheckInvalidCharacterOptionExpression)).append(options.c_str());
                    problem.appendChar(L'"');
                    problems.addProblem(problem);
                    break;
                }
            }
        }
    }
    if (!problems.isSet())
        return 1;
    StrStore details;
    problems.getText(details);
    in.getVariables().setStringValue(L"checkstringex48details", details);
    return 0;
}

// Tests a URL as a data: URL, with extra work chosen by mode bits: 1 shortens the messages, 2
// returns the media type, 4 checks a base64 body, 8 queues a nested SVG. A failure returns at once
// with its details, so nothing is queued and no media type is stored for a bad URL.
int64_t dataSvgUrl(InterpreterW &in, int32_t mode, const StrStore *text)
{
    if (text == nullptr)
        return 0;
    const StringCheckServices &services = stringCheckServices();
    ValEngine *engine = in.getEngine();
    uint32_t options = (mode & 1) ? uint32_t{LinkClass::dataUriShortMessages} : 0u;
    if (engine != nullptr && services.isRunFlag1 != nullptr && services.isRunFlag1(*engine))
        options |= LinkClass::dataUriCheckCharacters;
    LinkClass link(text->getString(), false);
    // Must run before the failure test and the reads of the details and media type, which ask the
    // link for what this check found.
    link.checkDataUri(nullptr, options);
    if (link.isFailed()) {
        StrStore details;
        link.getString(details, LinkClass::partDetails);
        in.getVariables().setStringValue(L"checkstringex75details", details);
        return 0;
    }
    const bool isData = text->beginsWithNoCase(L"data:");
    if ((mode & 4) && isData) {
        // Without a comma the header stays empty, so the base64 test below does not apply.
        int64_t comma = text->findChar(L',');
        StrStore header, data;
        if (comma >= 0) {
            header.setStringN(text->getString(), static_cast<size_t>(comma));
            data.setString(text->getString() + comma + 1);
        }
        if (header.endsWithNoCase(L";base64")) {
            // The body is percent-decoded before it is read as base64 ("%2F" is a '/').
            ErrorStore decodeProblems;
            // Decoding changes the data in place and must come first, as the base64 check reads
            // the result. If decoding answers 0 the base64 check is not run.
            if (urlDecode(data, 0x1D) == 0 || !checkBase64(data, &decodeProblems, 1)) {
                StrStore details;
                decodeProblems.getText(details);
                in.getVariables().setStringValue(L"checkstringex75details", details);
                return 0;
            }
        }
    }
    // Mode bit 8: an SVG document written in the attribute named by "index" is checked as a
    // nested document of the run.
    if ((mode & 8) && isData && engine != nullptr && services.queueNestedSvg != nullptr) {
        StrStore mediaType;
        link.getString(mediaType, LinkClass::partMediaType);
        SymbolValueEntry *index = in.getVariables().find(L"index");
        int64_t attribute = -1;
        // The value is set again because the read may fail after the variable was found. A missing
        // or unreadable "index" thus ends as -1, and nothing is queued, since attributes count
        // from 1 here.
        if (index == nullptr || !getIntInto(index->value, attribute))
            attribute = -1;
        if (mediaType.equalsNoCase(L"image/svg+xml") && attribute >= 1)
            services.queueNestedSvg(*engine, attribute);
    }
    if (mode & 2) {
        StrStore mediaType;
        link.getString(mediaType, LinkClass::partMediaType);
        in.getVariables().setStringValue(L"checkstringex75mediatype", mediaType);
    }
    return 1;
}

// UTF-8 bytes of the text with its percent escapes decoded.
std::string percentDecodedUtf8(std::wstring_view text)
{
    // Answers -1 for anything but a hexadecimal digit, which the caller uses as its test for a
    // real escape.
    auto hex = [](wchar_t c) -> int {
        if (c >= L'0' && c <= L'9')
            return c - L'0';
        if (c >= L'a' && c <= L'f')
            return c - L'a' + 10;
        if (c >= L'A' && c <= L'F')
            return c - L'A' + 10;
        return -1;
    };
    std::string bytes;
    for (size_t i = 0; i < text.size(); i++) {
        const wchar_t c = text[i];
        // A '%' without two hexadecimal digits after it is copied as it stands. "%41" becomes one
        // byte, 0x41; "%4" stays two characters, and internationalHostIsBad then refuses the '%'.
        if (c == L'%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
            bytes.push_back(static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2])));
            i += 2;
            continue;
        }
        const uint32_t u = static_cast<uint32_t>(c);
        if (u < 0x80) {
            bytes.push_back(static_cast<char>(u));
        } else if (u < 0x800) {
            // U+00E9 shows the split: its upper bits give 0xC3 and its low six bits 0xA9. The
            // longer forms below cut off six bits at a time in the same way.
            bytes.push_back(static_cast<char>(0xC0 | (u >> 6)));
            bytes.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        } else if (u < 0x10000) {
            bytes.push_back(static_cast<char>(0xE0 | (u >> 12)));
            bytes.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        } else {
            bytes.push_back(static_cast<char>(0xF0 | (u >> 18)));
            bytes.push_back(static_cast<char>(0x80 | ((u >> 12) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        }
    }
    return bytes;
}

}  // namespace

// Decodes the host to bytes and reads them back as UTF-8, so that a forbidden character is found
// whether it was written directly or as escapes. True means bad; an empty host answers false.
bool internationalHostIsBad(std::wstring_view host)
{
    const std::string bytes = percentDecodedUtf8(host);
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        uint32_t c = 0;
        size_t length = 0;
        // The first byte tells the length of the sequence. A byte that only continues a sequence,
        // such as 0x80, matches no branch and makes the host bad.
        if (b < 0x80) {
            c = b;
            length = 1;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            length = 2;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            length = 3;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            length = 4;
        } else
            return true;
        // A sequence cut short by the end of the host is refused before its missing bytes could be
        // read.
        if (i + length > bytes.size())
            return true;
        for (size_t k = 1; k < length; k++) {
            const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return true;
            c = (c << 6) | (next & 0x3F);
        }
        i += length;
        // The full-width forms of ASCII are brought to the plain characters before the tests,
        // since host mapping does the same. U+FF0F becomes 0x2F, a slash, and is refused below.
        if (c >= 0xFF01 && c <= 0xFF5E)
            c -= 0xFEE0;
        // Refuses controls, noncharacters, surrogates and values past the end of Unicode. The
        // masked test catches the last two code points of each plane, such as U+FFFE and U+1FFFF.
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE ||
            (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
            return true;
        // The null cannot get here, having failed as a control above; wcschr would otherwise match
        // it against the end of its list.
        if (c < 0x80 && std::wcschr(L" #%/:<>?@[\\]^|", static_cast<wchar_t>(c)) != nullptr)
            return true;
    }
    return false;
}

namespace {

// The range test comes first and keeps out the null, which wcschr would find at the end of its
// list.
bool isTokenCharacter(wchar_t c)
{
    return c > 0x20 && c < 0x7F && std::wcschr(L"()<>@,;:\\\"/[]?=", c) == nullptr;
}

// What the parser lets through but an attribute's URL may not hold: a data: URL needs a media
// type (or none) and a comma before its data; a file: host is a host name or a drive letter
// ("C|"); a user name or password holds ASCII only (other characters are percent-encoded).
std::wstring schemeProblems(const UrlClass &url, std::wstring_view text)
{
    const StrStore *scheme = url.getScheme();
    if (scheme != nullptr && scheme->equals(L"data")) {
        // If no colon is found, npos plus one wraps to 0 and the whole text is taken. The minimum
        // keeps the cut within the text.
        std::wstring_view rest = text.substr(std::min(text.size(), text.find(L':') + 1));
        const size_t comma = rest.find(L',');
        const std::wstring_view head = rest.substr(0, comma);
        // type "/" subtype, then ";" parameters; an empty type is text/plain.
        size_t i = 0;
        // A head that is empty or starts with ';', as in "data:,x" or "data:;base64,x", names no
        // media type, so there is nothing to read here.
        if (!head.empty() && head[0] != L';') {
            size_t slash = 0;
            while (i < head.size() && isTokenCharacter(head[i]))
                i++;
            if (i == 0 || i >= head.size() || head[i] != L'/')
                return textRow(TextRow::urlCheckExpectedTokenCharacterSemicolonMedia);
            // Remembers where the subtype starts; if the scan below does not move from there, as
            // in "data:text/,x", the subtype is empty.
            slash = ++i;
            while (i < head.size() && isTokenCharacter(head[i]))
                i++;
            if (i == slash)
                return textRow(TextRow::urlCheckExpectedTokenCharacterMediaSubtype);
        }
        if (i < head.size() && head[i] != L';')
            return textRow(TextRow::urlCheckExpectedSemicolonCommaAfterMedia);
        // Tested last, so a malformed media type is reported ahead of a missing comma. Without a
        // comma the head was the whole rest of the URL.
        if (comma == std::wstring_view::npos)
            return textRow(TextRow::urlCheckDataUrlNeedsCommaBefore);
        return {};
    }
    if (scheme != nullptr && scheme->equals(L"file")) {
        const std::wstring_view host = urlAuthorityOf(text).host;
        // The host must be exactly a letter and '|'. A '|' in a longer host, as in "ab|", is
        // reported.
        const bool driveLetter = host.size() == 2 && host[1] == L'|' &&
                                 ((host[0] >= L'a' && host[0] <= L'z') || (host[0] >= L'A' && host[0] <= L'Z'));
        if (!driveLetter && host.find(L'|') != std::wstring_view::npos)
            return textRow(TextRow::urlCheckHostContainsCharacterAllowed);
    }
    // Reached by file: URLs and the other schemes alike, but not by data:, which has returned
    // already. A URL without user info gives an empty range.
    for (const wchar_t c : urlAuthorityOf(text).userInfo)
        if (c >= 0x80)
            return textRow(TextRow::urlCheckUserNamePasswordMayOnly);
    return {};
}

// Of the parser's problems, those that make an attribute's URL bad: port 0 is a valid port, the
// schemes ws, wss and gopher are read the same with or without the slashes of an authority, and
// an internationalised host is judged here since the parser cannot map it. Empty when none is
// left.
std::wstring attributeUrlProblems(const UrlClass &url, const StrStore &text)
{
    const bool lenientAuthority =
        url.getScheme() != nullptr &&
        (url.getScheme()->equals(L"ws") || url.getScheme()->equals(L"wss") || url.getScheme()->equals(L"gopher"));
    std::wstring kept;
    // Problems are told apart by comparing their texts with the message rows, so a row must read
    // the same here as where the parser recorded it.
    for (const std::wstring &one : url.getProblemRows()) {
        const wchar_t *keep = one.c_str();
        // The parser's own rows: the texts it records are these.
        if (one == textRow(TextRow::urlInvalidPortNumberZero))
            continue;
        if (lenientAuthority &&
            (one == textRow(TextRow::urlMissingFirstAuthority) || one == textRow(TextRow::urlMissingSecondAuthority)))
            continue;
        if (one == textRow(TextRow::urlHostPunycodeConversionNeededButSupported)) {
            // The parser's remark is dropped when the host passes this test; otherwise a message
            // about the bad character takes its place.
            if (!internationalHostIsBad(urlAuthorityOf(std::wstring_view(text.getString(), text.size())).host))
                continue;
            keep = textRow(TextRow::urlCheckHostContainsCharacterAllowedInternationalized);
        }
        if (!kept.empty())
            kept += L"; ";
        kept += keep;
    }
    // Problems that the parser counted but did not list cannot be filtered by their text, so their
    // number is added as a tail and still counts against the URL.
    if (const uint64_t unlisted = url.getUnlistedProblemCount(); unlisted != 0) {
        StrStore tail;
        appendUnlistedProblems(tail, unlisted, kept.empty() ? L"" : L"; ");
        kept += tail.getString();
    }
    return kept;
}

// What the mode's bits forbid of a URL that parsed cleanly; null when it is allowed.
const wchar_t *restrictionProblem(int32_t mode, bool httpOrHttps, bool https, bool query, bool fragment)
{
    if ((mode & 2) && !httpOrHttps)
        return textRow(TextRow::urlCheckHttpHttps);
    if ((mode & 4) && query)
        return textRow(TextRow::urlCheckContainsQueryString);
    if ((mode & 8) && fragment)
        return textRow(TextRow::urlCheckContainsFragmentIdentifier);
    if ((mode & 0x10) && !https)
        return textRow(TextRow::urlCheckNotHttps);
    return nullptr;
}

int64_t restrictedUrl(InterpreterW &in, int32_t mode, const StrStore &text)
{
    // Works on a copy, as trimming under mode bit 1 must not change the caller's text.
    StrStore candidate(text);
    if (mode & 1)
        candidate.trimHtmlWhitespace();
    // Mode 0x20: a relative URL is valid on its own, so it is parsed against a stand-in http base;
    // only its own syntax can then fail.
    static const UrlClass relativeBase(StrStore(L"http://example.invalid/"), nullptr);
    UrlClass::PlainReference plain;
    if ((mode & 0x20) && UrlClass::readPlainReference(candidate.getString(), candidate.size(), plain)) {
        // Most links are plain relative references: they keep the base's http scheme and the
        // base has no query, so only the reference's own query and fragment are left to test.
        const wchar_t *problem = restrictionProblem(mode, true, false, plain.query, plain.fragment);
        if (problem == nullptr)
            return 1;
        in.getVariables().setText(L"checkstringex78details", problem);
        return 0;
    }
    UrlClass url;
    // Without mode 0x20 there is no base, so the text has to stand as a URL by itself.
    url.parse(candidate, (mode & 0x20) ? &relativeBase : nullptr);
    const wchar_t *problem = nullptr;
    StrStore scratch;
    // Declared outside the branches because problem may point into this string until it is stored
    // at the end. It is assigned a second time only while problem is null.
    std::wstring attributeProblems;
    if (url.hasError()) {
        problem = url.getErrorText(scratch);
        // Null means no problem from here on, so an error without a text becomes an empty text and
        // still fails the URL.
        if (problem == nullptr)
            problem = L"";
        if (mode & 0x20) {
            attributeProblems = attributeUrlProblems(url, candidate);
            // In mode 0x20 the filtered list replaces the parser's verdict. If nothing is left of
            // it the URL goes on to the scheme tests and the restrictions as if it had parsed
            // without error.
            problem = attributeProblems.empty() ? nullptr : attributeProblems.c_str();
        }
    }
    if (problem == nullptr && (mode & 0x20)) {
        attributeProblems = schemeProblems(url, std::wstring_view(candidate.getString(), candidate.size()));
        if (!attributeProblems.empty())
            problem = attributeProblems.c_str();
    }
    // The restrictions come last, so a URL that is malformed is reported for its syntax and not
    // for its scheme or query.
    if (problem == nullptr)
        problem = restrictionProblem(mode, url.isHttpOrHttps(), url.isHttps(), url.getQuery() != nullptr,
                                     url.getFragment() != nullptr);
    if (problem == nullptr)
        return 1;
    in.getVariables().setText(L"checkstringex78details", problem);
    return 0;
}

// Tests single characters only: a '%' passes whatever follows it. The null is excluded by hand
// because wcschr would find it at the end of its list.
bool isUriCharacter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
           (c != 0 && std::wcschr(L"-._~!$&'()*+,;=#/:?@[]%", c) != nullptr);
}

}  // namespace

// The first switch takes the numbers that give an answer for a missing text. For the rest a
// missing text returns false, just as an unknown number does, and the answer is left unset.
bool checkStringUrlNumber(InterpreterW &in, int32_t mode, int32_t number, const StrStore *text, int64_t &answer)
{
    switch (number) {
    case 29: answer = oldLinkTypes(in, text); return true;
    case 48: answer = integrityValue(in, text); return true;
    case 75: answer = dataSvgUrl(in, mode, text); return true;
    case 113:
        if (text == nullptr) {
            answer = 1;
            return true;
        }
        // With a text present, number 113 goes on to its case in the second switch.
        break;
    default: break;
    }
    if (text == nullptr)
        return false;
    switch (number) {
    case 4: answer = numberSign(mode, *text); return true;
    case 12: answer = indexDocument(in, mode, *text); return true;
    case 13: answer = semicolonAddresses(*text); return true;
    case 16: answer = backslash(*text); return true;
    case 17: answer = doubledSlash(*text); return true;
    case 23: {
        const wchar_t *p = text->getString();
        while (isHtmlSpace(*p))
            ++p;
        StrStore rest(p);
        answer = rest.beginsWithOneOfNoCase(urlSchemePrefixes) ? 1 : 0;
        return true;
    }
    case 37: answer = iconSizes(in, *text); return true;
    // Answers 1 when the text opens with a scheme and colon, whatever the scheme. In "a/b:c" the
    // scan stops at the slash, so the later colon does not count; leading white space is not
    // skipped here.
    case 53: {
        const wchar_t *p = text->getString();
        answer = 0;
        if ((*p >= L'a' && *p <= L'z') || (*p >= L'A' && *p <= L'Z')) {
            ++p;
            while ((*p >= L'a' && *p <= L'z') || (*p >= L'A' && *p <= L'Z') || (*p >= L'0' && *p <= L'9') ||
                   *p == L'+' || *p == L'-' || *p == L'.')
                ++p;
            answer = *p == L':' ? 1 : 0;
        }
        return true;
    }
    case 78: answer = restrictedUrl(in, mode, *text); return true;
    // A data: URL is judged by its media type, which goes through check 81. Other URLs are judged
    // by the extension that conversion 3 takes from the text.
    case 85: {
        if (text->beginsWithNoCase(L"data:")) {
            StrStore mediaType;
            getDataUriMediaType(mediaType, *text);
            answer = checkStringExRP(in, 1, 81, &mediaType);
        } else {
            StrStore extension;
            convertStringEx(in, extension, 3, *text);
            answer = imageKindOfExtension(extension.getString());
        }
        return true;
    }
    // An empty text answers 1, since no character breaks the rule; the first one that does ends
    // the scan.
    case 113: {
        answer = 1;
        for (const wchar_t *p = text->getString(); *p != 0; ++p)
            if (!isUriCharacter(*p)) {
                answer = 0;
                break;
            }
        return true;
    }
    default: return false;
    }
}
