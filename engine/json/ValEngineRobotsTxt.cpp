// robots.txt: records of "user-agent" lines followed by group-member lines, separated by blank
// lines, plus the "sitemap" and "host" lines. Sitemaps go to the links table.
#include <cwctype>
#include <string>
#include <unordered_set>

#include "core/AsciiCase.h"
#include "api/JobClass.h"
#include "core/Exception.h"
#include "core/StringArrayStore.h"
#include "engine/ValEngine.h"
#include "engine/links/AddLinkArgsClass.h"
#include "text/FileStore.h"
#include "text/NumberSyntax.h"
#include "text/UrlClass.h"

namespace {

const wchar_t *const kRecognisedFields[] = {L"allow",   L"content-signal", L"crawl-delay", L"disallow",
                                            L"host",    L"sitemap",        L"user-agent",  nullptr};
const wchar_t *const kGroupMemberFields[] = {L"allow", L"disallow", L"crawl-delay", nullptr};
const wchar_t *const kPathFields[] = {L"allow", L"disallow", nullptr};
const wchar_t *const kValueFields[] = {L"allow", L"crawl-delay", L"disallow", L"host", L"sitemap", L"user-agent", nullptr};
const wchar_t *const kUrlFields[] = {L"sitemap", nullptr};

// Message flags of addLineMessage.
constexpr uint32_t kError = 0, kWarning = 1, kWarningColumn1 = 3, kComment = 4, kSearchEngineWarning = 9;

inline bool isSpace(wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; }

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

}  // namespace

void ValEngine::checkRobotsTxt()
{
    try {
        addInfoMessage(226, L"[Info] Robots.txt file detected.", 2015031903);
        parseRobotsTxt();
        endOfDocumentSummary(9);
    } catch (const Exception &e) {
        rethrowWithCode(2015031901, e);
    }
}

void ValEngine::parseRobotsTxt()
{
    const FileStore &document = run().context.job->document;
    const int64_t count = document.getLineCount();
    int64_t agentsInRecord = 0, totalAgents = 0, membersInRecord = 0, sitemaps = 0;
    bool allAgentsSeen = false, hostSeen = false;
    std::unordered_set<std::wstring> agentsNamed;  // folded to lower case

    for (int64_t i = 0; i < count && canContinue(); i++) {
        const LineRef ref = document.getLine(i);
        std::wstring line(ref->getString(), ref->size());
        while (!line.empty() && isSpace(line.back()))
            line.pop_back();
        if (!line.empty() && isSpace(line.front())) {
            addLineMessage(i, 2015031904,
                           L"The unnecessary preceding whitespace character(s) at the beginning of this line could be "
                           L"problematic. It is recommended that any preceding whitespace be removed.",
                           kWarningColumn1);
            size_t first = 0;
            while (first < line.size() && isSpace(line[first]))
                first++;
            line.erase(0, first);
        }
        if (!line.empty() && line.front() == L'#')
            continue;
        if (line.empty()) {
            if (agentsInRecord > 0 && membersInRecord == 0)
                addLineMessage(i, 2015032005,
                               L"This blank line ends a record that has no member fields. Use blank lines only to "
                               L"delimit multiple records.",
                               kWarning);
            agentsInRecord = 0;
            membersInRecord = 0;
            continue;
        }
        const size_t colon = line.find(L':');
        if (colon == std::wstring::npos) {
            addLineMessage(i, 2015031905,
                           L"Missing ':' character. Non-comment lines should begin with a field name followed "
                           L"immediately by a colon.",
                           kError);
            continue;
        }
        if (colon == 0) {
            addLineMessage(i, 2015031906,
                           L"Missing field name before the ':' character. Non-comment lines should begin with a "
                           L"field name followed immediately by a colon.",
                           kError);
            continue;
        }
        std::wstring name = line.substr(0, colon);
        if (isSpace(name.back())) {
            addLineMessage(i, 2015031916,
                           L"The unnecessary whitespace character(s) following the field name and before the colon "
                           L"character could be problematic. It is recommended that this whitespace be removed.",
                           kWarningColumn1);
            while (!name.empty() && isSpace(name.back()))
                name.pop_back();
        }
        if (!inList(name, kRecognisedFields)) {
            StrStore text(L"Unrecognized field name \"");
            text.append(name.c_str()).append(L"\".");
            int32_t id = 2015031907;
            if (equalsAsciiNoCase(name.c_str(), L"useragent")) {
                text.append(L" Perhaps this should be \"user-agent\"?");
                id = 2015032007;
            } else {
                text.append(L" Recognized field names for robots.txt files are: ");
                joinList(text, kRecognisedFields, 0xc);
                text.append(L". Note that field names are case-insensitive.");
            }
            addLineMessage(i, id, text.getString(), kError);
            continue;
        }

        if (inList(name, kGroupMemberFields)) {
            membersInRecord++;
            if (agentsInRecord == 0) {
                StrStore text(L"No \"user-agent\" fields have been specified for this record. Specify one or more "
                              L"\"user-agent\" fields before any of these fields: ");
                joinList(text, kGroupMemberFields, 0xc);
                text.append(L". NOTE: Use \"user-agent: *\" to specify all user agents. Use blank lines only to "
                            L"delimit multiple records.");
                addLineMessage(i, 2015031909, text.getString(), kError);
            }
        } else if (equalsAsciiNoCase(name.c_str(), L"user-agent")) {
            if (membersInRecord > 0) {
                StrStore text(L"Cannot use \"");
                text.append(name.c_str())
                    .append(L"\" here. Consider grouping this line with a preceding \"")
                    .append(name.c_str())
                    .append(L"\" line or add a blank line before this line to start a new record.");
                addLineMessage(i, 2015032004, text.getString(), kError);
            }
            agentsInRecord++;
            totalAgents++;
            membersInRecord = 0;
        } else if (equalsAsciiNoCase(name.c_str(), L"sitemap")) {
            sitemaps++;
        } else if (equalsAsciiNoCase(name.c_str(), L"host")) {
            if (hostSeen)
                addLineMessage(i, 2015032003,
                               L"The \"host\" field has already been used. This field must be used no more than one "
                               L"time in a robots.txt file. If several \"host\" fields are specified then only one of "
                               L"them will be used.",
                               kError);
            hostSeen = true;
        }

        // The value runs to a comment.
        std::wstring rest = line.substr(colon + 1);
        const size_t hash = rest.find(L'#');
        if (hash != std::wstring::npos)
            rest.erase(hash);
        const std::wstring value = trimmed(rest);

        if (equalsAsciiNoCase(name.c_str(), L"user-agent")) {
            if (value == L"*") {
                if (allAgentsSeen)
                    addLineMessage(i, 2015032001,
                                   L"\"User-agent: *\" has already been used. This field and value should be used no "
                                   L"more than one time. Some search engines may see the first record with "
                                   L"\"user-agent: *\" and ignore the following ones.",
                                   kError);
                allAgentsSeen = true;
            } else if (!agentsNamed.insert(foldedAscii(value)).second) {
                StrStore text(L"The user-agent \"");
                text.append(value.c_str())
                    .append(L"\" has already been specified and should not be specified again. Only one group of "
                            L"group-member fields is valid for a particular user-agent.");
                addLineMessage(i, 2015032006, text.getString(), kError);
            }
        } else if (equalsAsciiNoCase(name.c_str(), L"crawl-delay")) {
            int32_t bits = 0;
            if (!parseInteger(nullptr, value.c_str(), &bits, nullptr, 0) || (bits & numberTrailingText) != 0) {
                StrStore text(L"The value for a \"");
                text.append(name.c_str())
                    .append(L"\" field should be a non-negative integer that specifies the time in seconds to wait "
                            L"between successive requests to the same server.");
                addLineMessage(i, 2015032002, text.getString(), kError);
            }
        } else if (inList(name, kPathFields) && (value.empty() || value.front() != L'/')) {
            StrStore text(L"The value for a \"");
            text.append(name.c_str()).append(L"\" field must start with \"/\".");
            addLineMessage(i, 2015031913, text.getString(), kError);
        }

        if (!value.empty() && inList(name, kUrlFields)) {
            UrlClass url;
            if (!url.parse(value.c_str(), nullptr)) {
                StrStore text(L"Cannot properly parse the URL \"");
                text.append(value.c_str())
                    .append(L"\". The value for \"")
                    .append(name.c_str())
                    .append(L"\" must be a valid absolute URL.");
                addLineMessage(i, 2015031914, text.getString(), kError);
            } else if (!url.hasScheme()) {
                StrStore text(L"The value for \"");
                text.append(name.c_str()).append(L"\" must be an absolute URL.");
                addLineMessage(i, 2015031915, text.getString(), kError);
            } else {
                const StrStore link(value.c_str());
                AddLinkArgsClass args(&link, AddLinkArgsClass::kindListedResource);
                args.typeText.setString(L"robots.txt sitemap");
                const size_t at = line.find(value);
                LocStore &where = args.getLocation();
                where.setLine(i + 1);
                where.setColumn(at == std::wstring::npos ? 0 : static_cast<int64_t>(at) + 1);
                addLink(args);
            }
        }
        if (value.empty() && inList(name, kValueFields)) {
            StrStore text(L"Missing value for \"");
            text.append(name.c_str()).append(L"\".");
            addLineMessage(i, 2015031908, text.getString(), kError);
        }
    }

    const int64_t last = count - 1;
    if (totalAgents == 0)
        addLineMessage(last, 2015031910,
                       L"No \"user-agent\" field was found anyhere in this document. At least one record is "
                       L"required, and records start with one or more \"user-agent\" fields.",
                       kError);
    else if (agentsInRecord > 0 && membersInRecord == 0) {
        StrStore text(L"Missing one or more member fields after the last \"user-agent\" field. Expected one or more "
                      L"of these group-member fields: ");
        joinList(text, kGroupMemberFields, 0x18);
        text.append(L".");
        addLineMessage(last, 2015031911, text.getString(), kError);
    }
    if (sitemaps == 0) {
        if (isSearchEngineChecking())
            addLineMessage(-1, 2020080700,
                           L"No \"sitemap\" was specified. Sitemaps help search engines understand your website. If "
                           L"you have a sitemap then it is recommended that you specify its absolute URL in your "
                           L"robots.txt file like this: Sitemap: [absoluteURL]",
                           kSearchEngineWarning);
        else
            addLineMessage(-1, 2015031912,
                           L"Tip: No \"sitemap\" line was used. If you have a sitemap then it is recommended that you "
                           L"specify its absolute URL in your robots.txt file like this: sitemap: [absoluteURL]",
                           kComment);
    }
}
