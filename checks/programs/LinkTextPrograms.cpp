// Program 4096: the text of a link when the link ends. Vague texts ("click here"), skip links on
// mobile devices, one text used for different destinations, and URLs used as link text.
#include <algorithm>
#include <atomic>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "api/JobClass.h"
#include "checks/programs/ElementWalk.h"
#include "checks/programs/LinkPrograms.h"
#include "config/NodeAttributeClass.h"
#include "config/ZrNodeClass.h"
#include "core/AsciiCase.h"
#include "core/Hash.h"
#include "core/StrStore.h"
#include "core/WideText.h"
#include "engine/CheckReport.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineServices.h"
#include "engine/MessageTable.h"
#include "engine/ValEngine.h"
#include "rules/general/StringChecks.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarArray.h"
#include "rules/lang/VarStore.h"
#include "text/CharacterReferences.h"
#include "text/Escapes.h"

namespace {

// Runs of HTML white space become one space; both ends trimmed; cut at a NUL, as the text's
// C string reads. Written in place, by index: this runs on the text of every link.
void collapseInPlace(StrStore &text)
{
    const size_t length = text.length();
    if (length == 0)
        return;
    wchar_t *chars = text.data();
    size_t n = 0;
    for (size_t i = 0; i < length; i++) {
        if (isHtmlWhitespace(chars[i])) {
            if (n > 0 && chars[n - 1] != L' ')
                chars[n++] = L' ';
        } else {
            chars[n++] = chars[i];
        }
    }
    if (n > 0 && chars[n - 1] == L' ')
        n--;
    size_t end = 0;
    while (end < n && chars[end] != 0)
        end++;
    text.truncateTo(end);
}

// Letters only: what the C library calls alphabetic, and the Latin letters of U+00C0 to U+017F.
// The ASCII letters are the alphabetic ASCII characters in every locale the program runs in.
// Past the most letters wanted the rest is not read (the text answers false then).
bool compressInto(std::wstring &out, const StrStore &text, size_t mostLetters)
{
    out.clear();
    // At most one letter per character: one allocation instead of the doublings.
    out.reserve(std::min(text.length(), mostLetters));
    const wchar_t *chars = text.getString();
    for (size_t i = 0; i < text.length(); i++) {
        const wchar_t c = chars[i];
        const bool letter = c < 0x80 ? (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z')
                                     : std::iswalpha(static_cast<wint_t>(c)) || (c >= 0xC0 && c <= 0x17F);
        if (!letter)
            continue;
        if (out.size() == mostLetters)
            return false;
        out.push_back(c);
    }
    return true;
}

struct VagueText {
    std::wstring_view compressed;
    const wchar_t *term;
    const wchar_t *question;  // the sentence of the question it leaves open; null: none
    bool needsSpace;          // vague only when the display text holds white space
};

constexpr VagueText kVagueTexts[] = {
    {L"clickhere", L"click here", L"link-question-click-here", false},
    {L"clickinghere", L"click here", nullptr, false},
    {L"clickthis", L"click here", nullptr, false},
    {L"clickthistext", L"click here", nullptr, false},
    {L"pleaseclickhere", L"click here", nullptr, false},
    {L"byclickinghere", L"click here", nullptr, false},
    {L"thislink", L"click here", nullptr, false},
    {L"link", L"click here", nullptr, false},
    {L"clickme", L"click me", L"link-question-click-me", false},
    {L"findoutwhy", L"find out why", L"link-question-find-out-why", false},
    {L"findoutmore", L"find out more", L"link-question-find-out-more", false},
    {L"why", L"why", L"link-question-why", false},
    {L"more", L"more", L"link-question-more", false},
    {L"readmore", L"read more", L"link-question-read-more", false},
    {L"here", L"here", L"link-question-here", false},
    {L"gohere", L"go here", L"link-question-here", true},
    {L"getithere", L"get it here", L"link-question-get-it-here", false},
    {L"downloadithere", L"download it here", L"link-question-download-it-here", false},
    {L"moreinfo", L"more info", L"link-question-more-info", false},
    {L"learnmore", L"learn more", L"link-question-learn-more", false},
    {L"shopnow", L"shop now", L"link-question-shop-now", false},
    {L"info", L"info", L"link-question-info", false},
    {L"go", L"go", L"link-question-go", false},
    {L"righthere", L"right here", L"link-question-right-here", false},
};

// The letters of the longest vague text: a link text with more is none of them.
constexpr size_t kLongestVagueText = [] {
    size_t most = 0;
    for (const VagueText &vague : kVagueTexts)
        most = vague.compressed.size() > most ? vague.compressed.size() : most;
    return most;
}();

bool isIdentifierStart(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_';
}

bool isIdentifierPart(wchar_t c)
{
    return isIdentifierStart(c) || (c >= L'0' && c <= L'9');
}

// A name written as a manual page ("more(1)", "here(3p)") or as a call with identifiers for its
// arguments ("link(x, y)"): it names one command or function. Empty or elided arguments
// ("here()", "more(...)") leave the vague word as vague as it was.
bool isCallNotation(const StrStore &text)
{
    const std::wstring_view all(text.getString() != nullptr ? text.getString() : L"", text.length());
    size_t b = 0, e = all.size();
    while (b < e && std::iswspace(static_cast<wint_t>(all[b])))
        b++;
    while (e > b && std::iswspace(static_cast<wint_t>(all[e - 1])))
        e--;
    const std::wstring_view t = all.substr(b, e - b);
    size_t i = 0;
    if (i == t.size() || !isIdentifierStart(t[i]))
        return false;
    while (i < t.size() && isIdentifierPart(t[i]))
        i++;
    if (i + 2 > t.size() || t[i] != L'(' || t.back() != L')')
        return false;
    const std::wstring_view inside = t.substr(i + 1, t.size() - i - 2);
    if (!inside.empty() && inside[0] >= L'0' && inside[0] <= L'9') {
        for (const wchar_t c : inside)
            if (!isIdentifierPart(c))
                return false;
        return true;
    }
    // One or more identifiers apart by commas.
    size_t at = 0;
    bool any = false;
    while (true) {
        while (at < inside.size() && inside[at] == L' ')
            at++;
        if (at == inside.size() || !isIdentifierStart(inside[at]))
            return false;
        while (at < inside.size() && isIdentifierPart(inside[at]))
            at++;
        any = true;
        while (at < inside.size() && inside[at] == L' ')
            at++;
        if (at == inside.size())
            return any;
        if (inside[at] != L',')
            return false;
        at++;
    }
}

const VagueText *findVagueText(const std::wstring &compressedText, const StrStore &displayText)
{
    for (const VagueText &vague : kVagueTexts) {
        if (compressedText.size() != vague.compressed.size() ||
            !equalsAsciiNoCase(compressedText.c_str(), vague.compressed.data()))
            continue;
        if (vague.needsSpace) {
            bool space = false;
            for (size_t i = 0; i < displayText.length(); i++)
                space = space || std::iswspace(static_cast<wint_t>(displayText.getString()[i]));
            if (!space)
                return nullptr;
        }
        return isCallNotation(displayText) ? nullptr : &vague;
    }
    return nullptr;
}

// The first link of each text on the page, kept natively: texts alike but for case share one
// record, and a later link is compared with the first. One record per distinct text, its texts
// in one pool and an open-addressed index over them, instead of rule arrays and a keyed index.
// A text whose characters are all below U+0100, as most are, takes a byte a character.
class LinkRecords {
public:
    struct Found {
        std::wstring_view destination;
        std::wstring_view title;
    };

    // The records of the page whose variables these are: a hidden number (its name begins with a
    // space, which no rule program can write) tells the page, and a new page starts afresh.
    static LinkRecords &of(SymbolValueStore &variables)
    {
        static std::atomic<int64_t> pagesSeen{0};
        VarStore &page = variables.findOrAdd(SymbolName(L" page:linkrecords"))->value;
        if (!page.isInt())
            page.setInt(++pagesSeen);
        const int64_t serial = page.getInt();
        // Nested documents run one after another, so the few last pages are plenty.
        constexpr size_t kPagesKept = 4;
        thread_local std::vector<std::unique_ptr<LinkRecords>> kept;
        for (size_t i = 0; i < kept.size(); i++) {
            if (kept[i]->serial != serial)
                continue;
            if (i != 0)
                std::swap(kept[i], kept[0]);
            return *kept[0];
        }
        if (kept.size() < kPagesKept)
            kept.push_back(std::make_unique<LinkRecords>());
        std::swap(kept.back(), kept[0]);
        kept[0]->reset(serial);
        return *kept[0];
    }

    // The text as a key, up to its first NUL and folded as the case-blind comparisons fold.
    void setKey(const wchar_t *text)
    {
        key.clear();
        for (const wchar_t *c = text; *c != 0; c++)
            key.push_back(foldAsciiThenWide(*c));
        keyHash = wideTextHash(std::wstring_view(key.data(), key.size()));
    }

    // The first link of the key's text, if there was one; the texts hold until the next find.
    bool find(Found &found)
    {
        const Entry *entry = lookUp();
        if (entry == nullptr)
            return false;
        widen(entry->destination, foundDestination);
        widen(entry->title, foundTitle);
        found.destination = foundDestination;
        found.title = foundTitle;
        return true;
    }

    // Records the key's text when it is new; a held key keeps its first link. Texts keep what
    // their C strings read.
    void add(const wchar_t *destination, const wchar_t *title)
    {
        if (lookUp() != nullptr)
            return;
        if ((entries.size() + 1) * 2 > slots.size())
            grow();
        Entry entry;
        entry.hash = keyHash;
        entry.key = store(key.data(), key.size());
        entry.destination = store(destination, std::wcslen(destination));
        entry.title = store(title, std::wcslen(title));
        entries.push_back(entry);
        place(entries.size() - 1);
    }

    // The page's own file name, without its folders, query and fragment; worked out once a page.
    std::wstring_view ownName(const wchar_t *source)
    {
        if (source != ownSource) {
            std::wstring_view own(source);
            own = own.substr(0, std::min(own.find(L'?'), own.find(L'#')));
            const size_t slash = own.find_last_of(L"/\\");
            if (slash != std::wstring_view::npos)
                own.remove_prefix(slash + 1);
            ownSource = source;
            ownFile.assign(own);
        }
        return ownFile;
    }

private:
    // A text of the pools: of narrow (a byte a character) or of wide.
    struct Span {
        size_t at;
        uint32_t length;
        bool wide;
    };
    struct Entry {
        uint64_t hash;
        Span key, destination, title;
    };

    void reset(int64_t page)
    {
        serial = page;
        ownSource = nullptr;
        ownFile.clear();
        narrow.clear();
        wide.clear();
        entries.clear();
        slots.assign(16, 0);
        narrow.shrink_to_fit();
        wide.shrink_to_fit();
        entries.shrink_to_fit();
    }
    Span store(const wchar_t *text, size_t length)
    {
        const auto n = static_cast<uint32_t>(length);
        const size_t at = narrow.size();
        narrow.resize(at + n);
        if (packLatin1(text, n, narrow.data() + at))
            return Span{at, n, false};
        narrow.resize(at);
        const size_t wideAt = wide.size();
        wide.append(text, n);
        return Span{wideAt, n, true};
    }
    wchar_t charAt(const Span &span, size_t i) const
    {
        return span.wide ? wide[span.at + i] : static_cast<wchar_t>(static_cast<unsigned char>(narrow[span.at + i]));
    }
    bool holds(const Span &span, std::wstring_view text) const
    {
        if (span.length != text.size())
            return false;
        if (span.wide)
            return std::wstring_view(wide.data() + span.at, span.length) == text;
        for (size_t i = 0; i < text.size(); i++)
            if (charAt(span, i) != text[i])
                return false;
        return true;
    }
    void widen(const Span &span, std::wstring &out) const
    {
        out.resize(span.length);
        for (size_t i = 0; i < span.length; i++)
            out[i] = charAt(span, i);
    }
    const Entry *lookUp() const
    {
        const size_t mask = slots.size() - 1;
        for (size_t i = keyHash & mask;; i = (i + 1) & mask) {
            const uint32_t slot = slots[i];
            if (slot == 0)
                return nullptr;
            const Entry &entry = entries[slot - 1];
            if (entry.hash == keyHash && holds(entry.key, std::wstring_view(key.data(), key.size())))
                return &entry;
        }
    }
    void place(size_t index)
    {
        const size_t mask = slots.size() - 1;
        size_t i = entries[index].hash & mask;
        while (slots[i] != 0)
            i = (i + 1) & mask;
        slots[i] = static_cast<uint32_t>(index + 1);
    }
    void grow()
    {
        slots.assign(slots.size() * 2, 0);
        for (size_t i = 0; i < entries.size(); i++)
            place(i);
    }

    int64_t serial = 0;
    std::string narrow;
    std::wstring wide;
    std::wstring foundDestination, foundTitle;
    std::vector<Entry> entries;
    std::vector<uint32_t> slots = std::vector<uint32_t>(16, 0);
    std::vector<wchar_t> key;
    uint64_t keyHash = 0;
    const wchar_t *ownSource = nullptr;
    std::wstring ownFile;
};

// The link's aria-label with its white space collapsed; empty when it has none or a blank one.
StrStore ariaLabelOf(const ZrNodeClass *link)
{
    StrStore label;
    NodeAttributeClass *attribute =
        link != nullptr && link->isElement() ? link->findAttributeNoCaseWcs(L"aria-label", 0) : nullptr;
    if (attribute != nullptr && attribute->getValue() != nullptr) {
        label = *attribute->getValue();
        collapseInPlace(label);
    }
    return label;
}

// Whether the link's aria-labelledby names another element, whose text is then the link's name
// (a reference to the link alone leaves its own text or aria-label the name). The text is not
// followed, as the link-name checks do not follow it: the reference may come later.
bool labelledByAnother(const ZrNodeClass &link)
{
    NodeAttributeClass *attribute = link.findAttributeNoCaseWcs(L"aria-labelledby", 0);
    if (attribute == nullptr || attribute->getValue() == nullptr)
        return false;
    NodeAttributeClass *idAttribute = link.findAttributeNoCaseWcs(L"id", 0);
    const StrStore *id = idAttribute != nullptr ? idAttribute->getValue() : nullptr;
    const std::wstring_view own = id != nullptr ? std::wstring_view(id->getString(), id->length()) : L"";
    const std::wstring_view refs(attribute->getValue()->getString(), attribute->getValue()->length());
    for (size_t i = 0; i < refs.size();) {
        while (i < refs.size() && isHtmlWhitespace(refs[i]))
            i++;
        size_t end = i;
        while (end < refs.size() && !isHtmlWhitespace(refs[end]))
            end++;
        if (end > i && refs.substr(i, end - i) != own)
            return true;
        i = end;
    }
    return false;
}

// Whether the link's ARIA name names it well where its text is vague ("Read more" labelled
// "Read more about pricing"): a screen reader's list of links reads that name.
bool namedByAriaName(ValEngine &engine)
{
    const ZrNodeClass *link = currentNodeLastChild(engine);
    if (link != nullptr && link->isElement() && labelledByAnother(*link))
        return true;
    const StrStore label = ariaLabelOf(link);
    if (label.isEmpty())
        return false;
    std::wstring letters;
    return !compressInto(letters, label, kLongestVagueText) || findVagueText(letters, label) == nullptr;
}

void checkVagueText(InterpreterW &interpreter, ValEngine &engine, const StrStore &display, const std::wstring &squeezed,
                    const LocStore &place)
{
    const VagueText *vague = findVagueText(squeezed, display);
    if (vague == nullptr)
        return;
    StrStore counter(L"badlinktextmsgcountfor");
    counter.append(squeezed.c_str()).append(L"_msgcount");
    if (incrementMsgCountByStr(interpreter, counter) > 3)
        return;
    const bool clickHere = vague->compressed == L"clickhere";
    StrStore question;
    if (vague->question != nullptr)
        MessageTable::compose(question, MessageTable::sentence(vague->question), {});
    const CheckArgs args{.text1 = display.getString(), .text2 = question.getString(), .text3 = vague->term};
    if (isAccessibilityChecking(engine) && !namedByAriaName(engine))
        report(interpreter, clickHere ? CheckMessage::vagueLinkTextClickHere : CheckMessage::vagueLinkText, &place,
               args);
    if (isSearchEngineChecking(engine))
        report(interpreter, clickHere ? CheckMessage::vagueLinkTextClickHereSeo : CheckMessage::vagueLinkTextSeo,
               &place, args);
}

// Whether the page holds a <base> with an address in its head (or at its top, for a page
// without one), which makes "#x" and "page.html#x" resolve apart. Only html and head are entered.
bool hasBaseAddress(const ZrNodeClass &node)
{
    const ZrNodeClass *top = &node;
    while (top->getParent() != nullptr)
        top = top->getParent();
    bool found = false;
    checks::forEachElementBelow(
        *top,
        [](const ZrNodeClass &element) {
            const wchar_t *name = checks::nameOf(element);
            return !equalsAsciiNoCase(name, L"html") && !equalsAsciiNoCase(name, L"head") &&
                   !equalsAsciiNoCase(name, L"base");
        },
        [&](const ZrNodeClass &element) {
            found = equalsAsciiNoCase(checks::nameOf(element), L"base") &&
                    element.findAttributeNoCaseWcs(L"href", 0) != nullptr;
            return !found;
        });
    return found;
}

// "page.html#x" (or "./page.html#x") on page.html itself is "#x": one place, two spellings, as
// generators write their own page's links both ways.
void dropOwnPageName(ValEngine &engine, SymbolValueStore &variables, LinkRecords &records, const ZrNodeClass &link,
                     StrStore &destination)
{
    const JobClass *job = engine.getJobContext().job;
    const wchar_t *source = job != nullptr ? job->sourceFileName() : nullptr;
    if (source == nullptr || destination.isEmpty())
        return;
    const std::wstring_view own = records.ownName(source);
    std::wstring_view written(destination.getString(), destination.length());
    if (written.starts_with(L"./"))
        written.remove_prefix(2);
    // The bare name stays: without a fragment nothing would be left to show in a message.
    if (own.empty() || !written.starts_with(own) || written.size() <= own.size() || written[own.size()] != L'#')
        return;
    // A link's head is read by then; the answer is kept for the page's other links (1 none, 2 a base).
    VarStore &base = variables.findOrAdd(SymbolName(L" base:linkdestinations"))->value;
    if (!base.isInt())
        base.setInt(hasBaseAddress(link) ? 2 : 1);
    if (base.getInt() == 2)
        return;
    destination = StrStore(std::wstring(written.substr(own.size())).c_str());
}

// What StrStore::equalsNoCase answers for a text holding the view's characters, without the
// copy: a record's texts hold no NUL.
bool equalsNoCaseView(const StrStore &text, std::wstring_view other)
{
    return text.length() == other.size() &&
           (other.empty() || caseCompareN(text.getString(), other.data(), other.size()) == 0);
}

// Whether two written destinations name one place: alike but for case, or for percent escapes
// in the fragment, which is decoded before its element is looked up ("#f,x" and "#f%2Cx").
bool sameWrittenDestination(std::wstring_view a, std::wstring_view b)
{
    if (a.size() == b.size() && (a.empty() || caseCompareN(a.data(), b.data(), a.size()) == 0))
        return true;
    const size_t hashA = a.find(L'#'), hashB = b.find(L'#');
    if (hashA == std::wstring_view::npos || hashB == std::wstring_view::npos)
        return false;
    if (!equalsAsciiNoCase(a.substr(0, hashA), b.substr(0, hashB)))
        return false;
    StrStore fragmentA(std::wstring(a.substr(hashA + 1)).c_str()), fragmentB(std::wstring(b.substr(hashB + 1)).c_str());
    urlDecode(fragmentA, 1);
    urlDecode(fragmentB, 1);
    return fragmentA.equalsNoCase(&fragmentB);
}

bool isSchemeChar(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'+' || c == L'-' ||
           c == L'.';
}

// A destination as a browser resolves its path: without dot segments ("./a.html" and
// "x/../a.html" are "a.html") and with "/" for the empty path of a web URL. A relative path
// keeps a ".." that climbs past its start, since the base it climbs in is not known here; the
// query, the fragment and a URL without "//" (mailto:) stay as written.
std::wstring withoutDotSegments(std::wstring_view url)
{
    const std::wstring_view path = url.substr(0, std::min(url.find_first_of(L"?#"), url.size()));
    std::wstring out;
    size_t at = 0;
    bool web = false;
    const size_t colon = path.find(L':');
    if (colon != std::wstring_view::npos && colon > 0 &&
        std::all_of(path.begin(), path.begin() + colon, isSchemeChar)) {
        const std::wstring_view scheme = path.substr(0, colon);
        web = equalsAsciiNoCase(scheme, L"http") || equalsAsciiNoCase(scheme, L"https") ||
              equalsAsciiNoCase(scheme, L"ftp") || equalsAsciiNoCase(scheme, L"ws") ||
              equalsAsciiNoCase(scheme, L"wss");
        at = colon + 1;
        if (!path.substr(at).starts_with(L"//"))
            return std::wstring(url);
    }
    if (path.substr(at).starts_with(L"//")) {
        const size_t slash = path.find(L'/', at + 2);
        at = slash == std::wstring_view::npos ? path.size() : slash;
        out.append(path.substr(0, at));
        if (at == path.size() && web)
            out += L'/';
    }
    const std::wstring_view rest = path.substr(at);
    const bool absolute = rest.starts_with(L'/');
    std::vector<std::wstring_view> kept;
    size_t from = absolute ? 1 : 0;
    while (from <= rest.size() && !rest.empty()) {
        const size_t next = std::min(rest.find(L'/', from), rest.size());
        const std::wstring_view segment = rest.substr(from, next - from);
        const bool last = next == rest.size();
        if (segment == L"..") {
            if (!kept.empty() && kept.back() != L"..")
                kept.pop_back();
            else if (!absolute)
                kept.push_back(segment);
        } else if (segment != L".") {
            kept.push_back(segment);
        }
        // "a/." and "a/b/.." name the folder a/.
        if (last && (segment == L"." || segment == L".."))
            kept.push_back(std::wstring_view());
        from = next + 1;
    }
    if (absolute)
        out += L'/';
    for (size_t i = 0; i < kept.size(); i++)
        out.append(i ? L"/" : L"").append(kept[i]);
    if (!absolute && at == 0 && out.empty() && !rest.empty())
        out = L"./";
    return out.append(url.substr(path.size()));
}

// Whether resolving may change the destination: a '.' opens a segment, or a host has no path
// after it. It may answer yes for a query or fragment; most destinations are not copied.
bool needsResolving(std::wstring_view url)
{
    if (url.starts_with(L'.'))
        return true;
    for (size_t dot = url.find(L'.'); dot != std::wstring_view::npos; dot = url.find(L'.', dot + 1))
        if (url[dot - 1] == L'/')
            return true;
    const size_t slash = url.find(L'/');
    if (slash == std::wstring_view::npos || url.substr(slash).size() < 2 || url[slash + 1] != L'/' ||
        (slash > 0 && url[slash - 1] != L':'))
        return false;
    for (size_t i = slash + 2; i < url.size(); i++)
        if (url[i] == L'/' || url[i] == L'?' || url[i] == L'#')
            return url[i] != L'/';
    return true;
}

// Whether two destinations name one place, as written or once their paths are resolved.
bool sameDestination(const StrStore &one, std::wstring_view b)
{
    const std::wstring_view a(one.getString(), one.length());
    if (sameWrittenDestination(a, b))
        return true;
    if (!needsResolving(a) && !needsResolving(b))
        return false;
    const std::wstring resolvedA = withoutDotSegments(a), resolvedB = withoutDotSegments(b);
    return (resolvedA != a || resolvedB != b) && sameWrittenDestination(resolvedA, resolvedB);
}

void checkDestinations(InterpreterW &interpreter, ValEngine &engine, const StrStore &display, const LocStore &place)
{
    ZrNodeClass *link = currentNodeLastChild(engine);
    if (link == nullptr || !link->isElement() || display.isEmpty())
        return;
    NodeAttributeClass *href = link->findAttributeNoCaseWcs(L"href", 0);
    const StrStore *hrefValue = href != nullptr ? href->getValue() : nullptr;
    if (hrefValue == nullptr || hrefValue->isEmpty())
        return;
    StrStore destination;
    convertStringEx(interpreter, destination, 7, *hrefValue);
    // A non-blank aria-label is the link's name, as generators' "Permalink to ..." anchors are
    // told apart; else the title tells links apart.
    StrStore title = ariaLabelOf(link);
    if (title.isEmpty()) {
        NodeAttributeClass *titleAttribute = link->findAttributeNoCaseWcs(L"title", 0);
        const StrStore *titleValue = titleAttribute != nullptr ? titleAttribute->getValue() : nullptr;
        title = StrStore(titleValue != nullptr ? titleValue->getString() : L"");
    }

    InterpreterW *own = engine.getInterpreter();
    SymbolValueStore &variables = (own != nullptr ? own : &interpreter)->getVariables();
    LinkRecords &records = LinkRecords::of(variables);
    dropOwnPageName(engine, variables, records, *link, destination);
    records.setKey(display.getString());
    LinkRecords::Found earlier;
    if (records.find(earlier)) {
        const bool titlesAlike = title.isEmpty() || earlier.title.empty() || equalsNoCaseView(title, earlier.title);
        if (titlesAlike && !sameDestination(destination, earlier.destination)) {
            const StrStore earlierDestination(std::wstring(earlier.destination).c_str());
            const CheckArgs args{.text1 = display.getString(), .text2 = earlierDestination.getString()};
            const bool shown = display.length() <= 79;
            auto raise = [&](CheckMessage message) {
                if (shown)
                    report(interpreter, message, &place, args, {L"quoted"});
                else
                    report(interpreter, message, &place, args);
            };
            if (isValidatorFlags2Bit21(engine))
                raise(CheckMessage::linkTextTwoDestinationsWcag1);
            if (isWcag2Checking(engine))
                raise(CheckMessage::linkTextTwoDestinationsWcag2);
            if (!isValidatorFlags2Bit21(engine) && !isWcag2Checking(engine))
                raise(CheckMessage::linkTextTwoDestinations);
        }
        return;
    }
    records.add(destination.getString(), title.getString());
}

bool isUrlText(const StrStore &display)
{
    if (display.findChar(L':') < 0)
        return false;
    static const wchar_t *const kSchemes[] = {L"http:", L"https:", L"ftp:", L"mailto:", L"nntp:"};
    for (const wchar_t *scheme : kSchemes)
        if (display.containsNoCase(scheme))
            return true;
    return display.containsNoCase(L"news:") && !display.containsNoCase(L"news: ");
}

// A word after "skip" that names the part of a page a skip link passes or reaches: an index
// entry such as "skip typesetting" is a term, not a way past the navigation.
bool namesAPagePart(const wchar_t *words, size_t length)
{
    static const wchar_t *const kParts[] = {L"banner", L"content", L"contents", L"header",     L"links",   L"main",
                                            L"menu",   L"nav",     L"navbar",   L"navigation", L"sidebar", L"toolbar"};
    const std::wstring_view rest(words, length);
    size_t start = 0;
    while (start < rest.size()) {
        size_t end = start;
        while (end < rest.size() &&
               ((rest[end] >= L'a' && rest[end] <= L'z') || (rest[end] >= L'A' && rest[end] <= L'Z')))
            end++;
        for (const wchar_t *part : kParts)
            if (end > start && equalsAsciiNoCase(rest.substr(start, end - start), part))
                return true;
        start = end + 1;
    }
    return false;
}

// "Skip to ..." names a skip link wherever it points; a text that only starts with the word
// ("Skip navigation links") does when it names a part of the page and the link jumps within it.
bool isSkipLink(const StrStore &text, const ValEngine &engine)
{
    if (text.beginsWithNoCase(L"skip to ") || text.equalsNoCase(L"Zum Hauptinhalt springen"))
        return true;
    if (!text.beginsWithNoCase(L"skip ") || !namesAPagePart(text.getString() + 5, text.length() - 5))
        return false;
    const ZrNodeClass *link = currentNodeLastChild(engine);
    NodeAttributeClass *href =
        link != nullptr && link->isElement() ? link->findAttributeNoCaseWcs(L"href", 0) : nullptr;
    const StrStore *value = href != nullptr ? href->getValue() : nullptr;
    return value != nullptr && value->length() > 1 && value->firstChar() == L'#';
}

}  // namespace

namespace checks {

int64_t runProgram4096(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr)
        return 0;
    const bool accessibility = isAccessibilityChecking(*engine);
    const bool searchEngine = isSearchEngineChecking(*engine);
    const bool clf = isClfChecking(*engine);
    if (!accessibility && !searchEngine && !clf)
        return 0;

    // The text also leaves the place of its first visible character for the messages below.
    StrStore linkText;
    interpreter.getValueString(linkText, 13);
    collapseInPlace(linkText);
    // Without a reference the text shows as written.
    StrStore decoded(0, 0, 0);
    const bool references = linkText.findChar(L'&') >= 0;
    if (references) {
        decoded.assign(linkText);
        decodeCharacterReferences(decoded, 0);
    }
    const StrStore &display = references ? decoded : linkText;
    // Only the vague texts read the letters when no list keeps them: a text with more letters
    // than the longest of those is none of them.
    const bool keepLetters = accessibility || clf;
    std::wstring squeezed;
    const bool fewLetters = compressInto(squeezed, display, keepLetters ? std::wstring::npos : kLongestVagueText);
    if (keepLetters) {
        // What addArrayValueWcs does, with the name's cache slot worked out when built.
        VarStore &letters = interpreter.getVariables().findOrAdd(SymbolName(L"compressedlinktextarray"))->value;
        if (letters.isArray())
            letters.addArrayText(squeezed.c_str());
        else
            interpreter.addArrayValueWcs(L"compressedlinktextarray", squeezed.c_str(), 0);
    }
    LocStore place;
    getDefaultMessageLocation(interpreter, place, InterpreterW::msgWarning);

    if (accessibility && isSkipLink(linkText, *engine)) {
        addToIntVariable(interpreter, L"accwcag20_241_skiptolink_count", 1);
        if (isMobileChecking(*engine) && incrementMsgCount(interpreter, L"mobileskiptolinktextacc_msgcount") <= 1) {
            report(interpreter, CheckMessage::skipLinkMobile, &place);
        }
    }
    if ((searchEngine || accessibility) && fewLetters)
        checkVagueText(interpreter, *engine, display, squeezed, place);
    if (!accessibility && !clf)
        return 0;
    checkDestinations(interpreter, *engine, display, place);
    if (isUrlText(display) && incrementMsgCount(interpreter, L"urlsinlinkdescaccess_msgcount") <= 5) {
        report(interpreter, CheckMessage::urlAsLinkText, &place);
    }
    return 0;
}

}  // namespace checks
