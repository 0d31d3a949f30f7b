// robots.txt: groups of "user-agent" lines followed by group-member lines (a user-agent line
// after member lines starts the next group), plus the "sitemap" and "host" lines. Sitemaps go
// to the links table.
#include <cwchar>
#include <string>
#include <unordered_set>

#include "api/JobClass.h"
#include "core/AsciiCase.h"
#include "core/Exception.h"
#include "core/MessageIds.h"
#include "core/StringArrayStore.h"
#include "core/TextRows.h"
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
#include "rules/general/StringCheckUrls.h"
#include "text/FileStore.h"
#include "text/NumberSyntax.h"
#include "text/UrlClass.h"

namespace {

const wchar_t *const kRecognisedFields[] = {L"allow", L"content-signal", L"crawl-delay", L"disallow",
                                            L"host",  L"sitemap",        L"user-agent",  nullptr};
const wchar_t *const kGroupMemberFields[] = {L"allow", L"disallow", L"crawl-delay", nullptr};
const wchar_t *const kPathFields[] = {L"allow", L"disallow", nullptr};
// A path field may be empty: "Disallow:" disallows nothing, the usual way to allow every path.
const wchar_t *const kValueFields[] = {L"crawl-delay", L"host", L"sitemap", L"user-agent", nullptr};
const wchar_t *const kUrlFields[] = {L"sitemap", nullptr};

// Message flags of addLineMessage.
constexpr uint32_t kError = 0, kWarning = 1, kWarningColumn1 = 3, kComment = 4, kSearchEngineWarning = 9;

const wchar_t *sentence(const wchar_t *name)
{
    return MessageTable::sentence(name);
}

// The sentence of that name with the texts in its placeholders.
StrStore sentenceText(const wchar_t *name, const wchar_t *text1, const wchar_t *text2 = nullptr)
{
    MessageTable::Args args;
    args.text1 = text1;
    args.text2 = text2;
    StrStore text;
    MessageTable::compose(text, MessageTable::sentence(name), args);
    return text;
}

// The format's white space is space and tab; a wider space belongs to the text.
inline bool isSpace(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

bool inList(const std::wstring &name, const wchar_t *const *list)
{
    for (; *list != nullptr; list++)
        if (equalsAsciiNoCase(name.c_str(), *list))
            return true;
    return false;
}

std::wstring trimmed(const std::wstring &text)
{
    size_t first = 0, last = text.size();
    while (first < last && isSpace(text[first]))
        first++;
    while (last > first && isSpace(text[last - 1]))
        last--;
    return text.substr(first, last - first);
}

std::wstring foldedAscii(const std::wstring &text)
{
    std::wstring folded(text);
    for (wchar_t &c : folded)
        c = asciiToLower(c);
    return folded;
}

// The URL parser cannot map an internationalised host to its ASCII form: a URL whose only
// problem is such a host is valid when that host holds nothing a host may not and the URL with
// an ASCII host in its place parses.
bool onlyUnmappedHost(const UrlClass &url, const std::wstring &value)
{
    StrStore scratch;
    const wchar_t *problems = url.getErrorText(scratch);
    if (problems == nullptr ||
        std::wcscmp(problems, textRow(TextRow::urlHostPunycodeConversionNeededButSupported)) != 0)
        return false;
    const UrlAuthority authority = urlAuthorityOf(value);
    if (!authority.present || authority.host.empty() || internationalHostIsBad(authority.host))
        return false;
    std::wstring stand(value);
    stand.replace(static_cast<size_t>(authority.host.data() - value.data()), authority.host.size(), L"host.example");
    UrlClass ascii;
    return ascii.parse(stand.c_str(), nullptr) && ascii.hasScheme();
}

// Without a base a relative reference does not parse; one that parses against a base is a
// reference that only lacks its scheme and host.
bool isRelativeReference(const std::wstring &value)
{
    UrlClass base;
    if (!base.parse(L"https://host.example/", nullptr))
        return false;
    UrlClass url;
    return url.parse(value.c_str(), &base);
}

}  // namespace

void checkRobotsTxt(ValEngine &engine)
{
    try {
        addInfoMessage(engine, InfoMessage::givenComment, sentence(L"robots-detected"), MessageId::robotsDetectedId);
        parseRobotsTxt(engine);
        endOfDocumentSummary(engine, 9);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::checkRobotsTxtFault, e);
    }
}

void parseRobotsTxt(ValEngine &engine)
{
    const FileStore &document = engine.run().context.job->document;
    const int64_t count = document.getLineCount();
    int64_t agentsInRecord = 0, totalAgents = 0, membersInRecord = 0, sitemaps = 0;
    bool allAgentsSeen = false, hostSeen = false;
    std::unordered_set<std::wstring> agentsNamed;  // folded to lower case

    // Each line is copied at once: read through a room, it keeps no wide copy of the document.
    WideLineRoom room;
    for (int64_t i = 0; i < count && canContinue(engine); i++) {
        uint64_t length = 0;
        const wchar_t *chars = document.readLineChars(i, length, room);
        std::wstring line(chars, length);
        while (!line.empty() && isSpace(line.back()))
            line.pop_back();
        if (!line.empty() && isSpace(line.front())) {
            addLineMessage(engine, i, MessageId::robotsLeadingWhitespaceId, sentence(L"robots-leading-whitespace"),
                           kWarningColumn1);
            size_t first = 0;
            while (first < line.size() && isSpace(line[first]))
                first++;
            line.erase(0, first);
        }
        if (!line.empty() && line.front() == L'#')
            continue;
        // Crawlers of today read a blank line as nothing: the group goes on past it. Some older
        // ones end a record there, which the warning tells.
        if (line.empty()) {
            if (agentsInRecord > 0 && membersInRecord == 0)
                addLineMessage(engine, i, MessageId::robotsEmptyRecordId, sentence(L"robots-empty-record"), kWarning);
            continue;
        }
        const size_t colon = line.find(L':');
        if (colon == std::wstring::npos) {
            addLineMessage(engine, i, MessageId::robotsMissingColonId, sentence(L"robots-missing-colon"), kError);
            continue;
        }
        if (colon == 0) {
            addLineMessage(engine, i, MessageId::robotsMissingFieldNameId, sentence(L"robots-missing-field-name"),
                           kError);
            continue;
        }
        std::wstring name = line.substr(0, colon);
        if (isSpace(name.back())) {
            addLineMessage(engine, i, MessageId::robotsSpaceBeforeColonId, sentence(L"robots-space-before-colon"),
                           kWarningColumn1);
            while (!name.empty() && isSpace(name.back()))
                name.pop_back();
        }
        if (!inList(name, kRecognisedFields)) {
            StrStore text = sentenceText(L"robots-unknown-field", name.c_str());
            int32_t id = MessageId::parseRobotsTxtId;
            if (equalsAsciiNoCase(name.c_str(), L"useragent")) {
                text.append(sentence(L"robots-unknown-field-useragent"));
                id = MessageId::parseRobotsTxtId2;
            } else {
                const StrStore known = joinList(kRecognisedFields, 0xc);
                text.append(sentenceText(L"robots-unknown-field-known", known.getString()));
            }
            addLineMessage(engine, i, id, text.getString(), kError);
            continue;
        }

        if (inList(name, kGroupMemberFields)) {
            membersInRecord++;
            if (agentsInRecord == 0) {
                const StrStore members = joinList(kGroupMemberFields, 0xc);
                addLineMessage(engine, i, MessageId::robotsRecordWithoutAgentId,
                               sentenceText(L"robots-record-without-agent", members.getString()).getString(), kError);
            }
        } else if (equalsAsciiNoCase(name.c_str(), L"user-agent")) {
            // A user-agent line after member lines starts the next group: no blank line is needed.
            if (membersInRecord > 0)
                agentsInRecord = 0;
            agentsInRecord++;
            totalAgents++;
            membersInRecord = 0;
        } else if (equalsAsciiNoCase(name.c_str(), L"sitemap")) {
            sitemaps++;
        } else if (equalsAsciiNoCase(name.c_str(), L"host")) {
            if (hostSeen)
                addLineMessage(engine, i, MessageId::robotsHostRepeatedId, sentence(L"robots-host-repeated"), kError);
            hostSeen = true;
        }

        // The value runs to a comment.
        std::wstring rest = line.substr(colon + 1);
        const size_t hash = rest.find(L'#');
        if (hash != std::wstring::npos)
            rest.erase(hash);
        const std::wstring value = trimmed(rest);

        // Crawlers merge the groups of one agent, so naming it again is advice, not a fault.
        if (equalsAsciiNoCase(name.c_str(), L"user-agent")) {
            if (value == L"*") {
                if (allAgentsSeen)
                    addLineMessage(engine, i, MessageId::robotsAllAgentsRepeatedId,
                                   sentence(L"robots-all-agents-repeated"), kWarning);
                allAgentsSeen = true;
            } else if (!agentsNamed.insert(foldedAscii(value)).second) {
                addLineMessage(engine, i, MessageId::robotsAgentRepeatedId,
                               sentenceText(L"robots-agent-repeated", value.c_str()).getString(), kWarning);
            }
        } else if (equalsAsciiNoCase(name.c_str(), L"crawl-delay")) {
            int32_t bits = 0;
            if (!parseInteger(nullptr, value.c_str(), &bits, nullptr, 0) || (bits & numberTrailingText) != 0) {
                addLineMessage(engine, i, MessageId::robotsCrawlDelayValueId,
                               sentenceText(L"robots-crawl-delay-value", name.c_str()).getString(), kError);
            }
        } else if (inList(name, kPathFields) && !value.empty() && value.front() != L'/') {
            addLineMessage(engine, i, MessageId::robotsPathSlashId,
                           sentenceText(L"robots-path-slash", name.c_str()).getString(), kError);
        }

        if (!value.empty() && inList(name, kUrlFields)) {
            UrlClass url;
            const bool parsed = url.parse(value.c_str(), nullptr) || onlyUnmappedHost(url, value);
            if (!parsed && isRelativeReference(value)) {
                addLineMessage(engine, i, MessageId::robotsUrlRelativeId,
                               sentenceText(L"robots-url-relative", name.c_str()).getString(), kError);
            } else if (!parsed) {
                addLineMessage(engine, i, MessageId::robotsUrlUnparsedId,
                               sentenceText(L"robots-url-unparsed", value.c_str(), name.c_str()).getString(), kError);
            } else if (!url.hasScheme()) {
                addLineMessage(engine, i, MessageId::robotsUrlRelativeId,
                               sentenceText(L"robots-url-relative", name.c_str()).getString(), kError);
            } else {
                const StrStore link(value.c_str());
                AddLinkArgsClass args(&link, AddLinkArgsClass::kindListedResource);
                args.typeText.setString(textRow(TextRow::linkKindRobotsSitemap));
                const size_t at = line.find(value);
                LocStore &where = args.getLocation();
                where.setLine(i + 1);
                where.setColumn(at == std::wstring::npos ? 0 : static_cast<int64_t>(at) + 1);
                addLink(engine, args);
            }
        }
        if (value.empty() && inList(name, kValueFields)) {
            addLineMessage(engine, i, MessageId::robotsMissingValueId,
                           sentenceText(L"robots-missing-value", name.c_str()).getString(), kError);
        }
    }

    const int64_t last = count - 1;
    // A file that only names its sitemaps is complete: without groups every path is allowed.
    if (totalAgents == 0 && sitemaps == 0)
        addLineMessage(engine, last, MessageId::robotsNoAgentsId, sentence(L"robots-no-agents"), kError);
    else if (agentsInRecord > 0 && membersInRecord == 0) {
        const StrStore members = joinList(kGroupMemberFields, 0x18);
        addLineMessage(engine, last, MessageId::robotsNoMembersAtEndId,
                       sentenceText(L"robots-no-members-at-end", members.getString()).getString(), kError);
    }
    if (sitemaps == 0) {
        if (isSearchEngineChecking(engine))
            addLineMessage(engine, -1, MessageId::robotsNoSitemapId, sentence(L"robots-no-sitemap"),
                           kSearchEngineWarning);
        else
            addLineMessage(engine, -1, MessageId::robotsNoSitemapTipId, sentence(L"robots-no-sitemap-tip"), kComment);
    }
}
