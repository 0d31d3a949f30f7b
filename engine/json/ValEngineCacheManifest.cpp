// Application cache manifests: the header line, the CACHE, FALLBACK, NETWORK and SETTINGS
// sections and their URLs. The URLs a browser would fetch go to the links table.
#include <string>
#include <unordered_set>

#include "api/JobClass.h"
#include "core/Exception.h"
#include "core/MessageIds.h"
#include "engine/DocumentSummary.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineRun.h"
#include "engine/MessageNumbers.h"
#include "engine/MessageTable.h"
#include "engine/ValEngine.h"
#include "engine/json/TextDocuments.h"
#include "engine/links/AddLinkArgsClass.h"
#include "engine/links/Links.h"
#include "text/FileStore.h"
#include "text/UrlClass.h"

static void parseCacheManifest(ValEngine &engine);

namespace {

enum Section { unknownSection = -1, cacheSection = 0, fallbackSection = 1, networkSection = 2, settingsSection = 3 };

// Flags for addLineMessage: the severity of the message.
constexpr uint32_t kError = 0, kWarning = 1;

const wchar_t *sentence(const wchar_t *name)
{
    return MessageTable::sentence(name);
}

inline bool isBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

std::wstring trimmedBlanks(const wchar_t *text, size_t length)
{
    // The kept range is first up to, but not including, last. For "  a b " it is 2 to 5, giving "a
    // b"; a line of blanks only ends with both equal and gives an empty string.
    size_t first = 0, last = length;
    while (first < last && isBlank(text[first]))
        first++;
    while (last > first && isBlank(text[last - 1]))
        last--;
    return std::wstring(text + first, last - first);
}

// The entry resolved against the manifest's URL, empty when that gives no absolute URL.
std::wstring resolved(const std::wstring &entry, const UrlClass &manifest)
{
    UrlClass url;
    // A relative entry gains a scheme only from the manifest. When the manifest has none, as with
    // a local file, such entries come back empty and the caller compares them as written.
    if (!url.parse(entry.c_str(), &manifest) || !url.hasScheme())
        return std::wstring();
    StrStore out;
    int32_t status = 0;
    url.serialize(out, 0, &status);
    return std::wstring(out.getString(), out.length());
}

// Remembers the entry (resolved when it can be, else as written) and answers whether it was
// met before.
bool seenBefore(const std::wstring &entry, const UrlClass &manifest, std::unordered_set<std::wstring> &written,
                std::unordered_set<std::wstring> &absolute)
{
    // Resolving first lets different spellings of one address match: for a manifest in /app/,
    // "a.png" and "/app/a.png" are the same entry. Entries that do not resolve have their own set,
    // so the two forms are never compared with each other.
    const std::wstring url = resolved(entry, manifest);
    if (url.empty())
        return !written.insert(entry).second;
    return !absolute.insert(url).second;
}

// The line's first token, blanks ending it; more is set when another token follows.
std::wstring firstToken(const std::wstring &line, bool &more)
{
    size_t end = 0;
    while (end < line.size() && !isBlank(line[end]))
        end++;
    // The line must be trimmed beforehand, otherwise a trailing blank alone would count as another
    // token. "a.png b.png" gives "a.png" and sets more.
    more = end < line.size();
    return line.substr(0, end);
}

}  // namespace

void checkCacheManifest(ValEngine &engine)
{
    try {
        const FileStore &document = engine.run().context.job->document;
        // The reference is held in a local because text points into the line. An empty document
        // without a first line falls back to an empty text and gets the missing-header error.
        const LineRef first = document.getLine(0);
        const wchar_t *text = first ? first->getString() : L"";
        const size_t length = first ? first->size() : 0;
        const size_t keyword = 14;  // "CACHE MANIFEST"
        // The keyword must start the line and end there or at a blank: "CACHE MANIFEST v1" is
        // accepted, "CACHE MANIFESTS" and a line with a leading blank are not.
        if (length >= keyword && std::wstring(text, keyword) == L"CACHE MANIFEST" &&
            (length == keyword || isBlank(text[keyword]))) {
            addInfoMessage(engine, InfoMessage::givenComment, sentence(L"manifest-detected"),
                           MessageId::manifestDetectedId);
            // Trimming first means blanks after the keyword give no warning; only real text, such
            // as "v1", makes the line longer than 14.
            if (trimmedBlanks(text, length).size() > keyword)
                addLineMessage(engine, 0, MessageId::manifestHeaderExtraTextId, sentence(L"manifest-header-extra-text"),
                               kWarning);
            parseCacheManifest(engine);
        } else {
            addLineMessage(engine, 0, MessageId::manifestHeaderMissingId, sentence(L"manifest-header-missing"), kError);
        }
        endOfDocumentSummary(engine, 9);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::checkCacheManifestFault, e);
    }
}

static void parseCacheManifest(ValEngine &engine)
{
    try {
        const FileStore &document = engine.run().context.job->document;
        UrlClass manifest;
        manifest.parse(engine.run().context.job->sourceFileName(), nullptr);
        // A drive letter is no scheme: such a manifest is a local file.
        if (manifest.hasScheme() && manifest.getScheme()->length() == 1)
            manifest.setScheme(static_cast<const wchar_t *>(nullptr));
        const std::wstring manifestScheme =
            manifest.hasScheme() ? std::wstring(manifest.getScheme()->getString()) : std::wstring();

        std::unordered_set<std::wstring> cacheWritten, cacheAbsolute, fallbackWritten, fallbackAbsolute, network;
        // Entries before any section line belong to the cache section.
        int section = cacheSection;

        // An entry whose own scheme differs from the manifest's is ignored by browsers.
        auto checkScheme = [&](int64_t i, const std::wstring &entry, int32_t id) {
            // Without a scheme, or with a local file, there is nothing to compare the entry
            // against.
            if (manifestScheme.empty() || manifestScheme == L"file")
                return;
            UrlClass url;
            // No base is passed, so only a scheme written in the entry itself is found; relative
            // entries and "*" leave here without a message.
            url.parse(entry.c_str(), nullptr);
            if (!url.hasScheme() || manifestScheme == url.getScheme()->getString())
                return;
            MessageTable::Args args;
            args.text1 = url.getScheme()->getString();
            args.text2 = manifestScheme.c_str();
            StrStore text;
            MessageTable::compose(text, sentence(L"manifest-scheme-mismatch"), args);
            addLineMessage(engine, i, id, text.getString(), kError);
        };
        auto addManifestLink = [&](int64_t i, const std::wstring &url, const wchar_t *type, int64_t column) {
            const StrStore link(url.c_str());
            AddLinkArgsClass args(&link, AddLinkArgsClass::kindListedResource);
            args.typeText.setString(type);
            LocStore &where = args.getLocation();
            where.setLine(i + 1);
            where.setColumn(column);
            addLink(engine, args);
        };

        const int64_t count = document.getLineCount();
        // Each line is copied at once: read through a room, it keeps no wide copy of the document.
        WideLineRoom room;
        for (int64_t i = 1; i < count && canContinue(engine); i++) {
            uint64_t length = 0;
            const wchar_t *chars = document.readLineChars(i, length, room);
            const std::wstring line = trimmedBlanks(chars, length);
            if (line.empty() || line.front() == L'#')
                continue;
            // Any line ending in a colon is taken as a section header, never as an entry. Names
            // are compared exactly: "Cache:" is unknown, and "CACHE: a.png" is an ordinary entry
            // of the current section.
            if (line.back() == L':') {
                if (line == L"CACHE:") {
                    section = cacheSection;
                } else if (line == L"FALLBACK:") {
                    section = fallbackSection;
                } else if (line == L"NETWORK:") {
                    section = networkSection;
                } else if (line == L"SETTINGS:") {
                    section = settingsSection;
                } else {
                    // Entries that follow are no longer read as URLs; each gets the
                    // outside-section warning until a known header comes.
                    section = unknownSection;
                    // A long name is left out of the message.
                    const std::wstring name = line.substr(0, line.size() - 1);
                    MessageTable::Args args;
                    args.text1 = name.c_str();
                    StrStore text;
                    // A name of 80 characters is still quoted, one of 81 is not.
                    MessageTable::compose(
                        text,
                        sentence(name.size() <= 80 ? L"manifest-unknown-section-named" : L"manifest-unknown-section"),
                        args);
                    addLineMessage(engine, i, MessageId::parseCacheManifestId, text.getString(), kWarning);
                }
                // Without this the header line would itself be read as the first entry of the
                // section it opens.
                continue;
            }
            switch (section) {
            case cacheSection: {
                // A browser takes the first token and ignores the rest.
                bool more = false;
                const std::wstring url = firstToken(line, more);
                // Only the first token is searched: "a.png#x" has a fragment, while "a.png #x" is
                // reported for its extra text instead.
                if (url.find(L'#') != std::wstring::npos)
                    addLineMessage(engine, i, MessageId::manifestUrlFragmentId, sentence(L"manifest-url-fragment"),
                                   kError);
                if (more)
                    addLineMessage(engine, i, MessageId::manifestCacheExtraUrlId, sentence(L"manifest-extra-url"),
                                   kError);
                // A repeated entry is still checked for its scheme and still added as a link.
                if (seenBefore(url, manifest, cacheWritten, cacheAbsolute))
                    addLineMessage(engine, i, MessageId::manifestUrlRepeatedId, sentence(L"manifest-url-repeated"),
                                   kWarning);
                checkScheme(i, url, MessageId::parseCacheManifestId2);
                addManifestLink(i, url, L"APPCACHE CACHE", 1);
                break;
            }
            case fallbackSection: {
                // gap becomes the end of the namespace and pageEnd the end of the fallback page.
                // In "/a /b.html c" they are 2 and 10.
                size_t gap = 0;
                while (gap < line.size() && !isBlank(line[gap]))
                    gap++;
                // The namespace and the fallback page are what a browser reads; a third token it ignores.
                size_t pageEnd = gap;
                while (pageEnd < line.size() && isBlank(line[pageEnd]))
                    pageEnd++;
                while (pageEnd < line.size() && !isBlank(line[pageEnd]))
                    pageEnd++;
                // Comparing with pageEnd leaves a "#" in a third token alone. When there is no
                // "#", find returns the largest size_t, so the test is false.
                if (line.find(L'#') < pageEnd)
                    addLineMessage(engine, i, MessageId::manifestFallbackFragmentId,
                                   sentence(L"manifest-fallback-fragment"), kError);
                // A single token has no fallback page, so the entry is dropped here, before it is
                // remembered or linked. Past this point the trimmed line is sure to hold a second
                // token.
                if (gap == line.size()) {
                    addLineMessage(engine, i, MessageId::manifestFallbackFormatId,
                                   sentence(L"manifest-fallback-format"), kError);
                    break;
                }
                const std::wstring space = trimmedBlanks(line.c_str(), gap);
                if (seenBefore(space, manifest, fallbackWritten, fallbackAbsolute))
                    addLineMessage(engine, i, MessageId::manifestFallbackRepeatedId,
                                   sentence(L"manifest-fallback-repeated"), kError);
                size_t page = gap;
                while (page < line.size() && isBlank(line[page]))
                    page++;
                if (page < line.size()) {
                    bool more = false;
                    const std::wstring fallbackPage = firstToken(line.substr(page), more);
                    if (more)
                        addLineMessage(engine, i, MessageId::manifestFallbackFormatId,
                                       sentence(L"manifest-fallback-format"), kError);
                    // The column in the source line, before its leading blanks were removed.
                    size_t leading = 0;
                    while (leading < length && isBlank(chars[leading]))
                        leading++;
                    // Both offsets are needed because page counts within the trimmed line. For "
                    // /a /b.html" leading is 2 and page is 3, which gives column 6.
                    addManifestLink(i, fallbackPage, L"APPCACHE FALLBACK", static_cast<int64_t>(leading + page) + 1);
                }
                break;
            }
            case networkSection: {
                bool more = false;
                const std::wstring url = firstToken(line, more);
                if (url.find(L'#') != std::wstring::npos)
                    addLineMessage(engine, i, MessageId::manifestUrlFragmentId2, sentence(L"manifest-url-fragment"),
                                   kError);
                if (more)
                    addLineMessage(engine, i, MessageId::manifestNetworkExtraUrlId, sentence(L"manifest-extra-url"),
                                   kError);
                // Network entries are compared as written, not resolved, so "a.png" and "./a.png"
                // are two different entries here.
                if (!network.insert(url).second)
                    addLineMessage(engine, i, MessageId::manifestNetworkRepeatedId,
                                   sentence(L"manifest-network-repeated"), kWarning);
                checkScheme(i, url, MessageId::parseCacheManifestId3);
                break;
            }
            case settingsSection:
                // The whole line has to match, in this exact case; "prefer-online" followed by
                // anything else is warned about too.
                if (line != L"prefer-online")
                    addLineMessage(engine, i, MessageId::preferOnlineId, sentence(L"manifest-unknown-setting"),
                                   kWarning);
                break;
            // Only unknownSection gets here, since the other four values have their own cases.
            default:
                addLineMessage(engine, i, MessageId::manifestOutsideSectionId, sentence(L"manifest-outside-section"),
                               kWarning);
                break;
            }
        }
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::parseCacheManifestFault, e);
    }
}
