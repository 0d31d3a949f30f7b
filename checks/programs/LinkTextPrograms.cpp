// Program 4096: the text of a link when the link ends. Vague texts ("click here"), skip links on
// mobile devices, one text used for different destinations, and URLs used as link text.
#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <string>
#include <string_view>

#include "api/JobClass.h"
#include "checks/programs/ElementWalk.h"
#include "checks/programs/LinkPrograms.h"
#include "config/NodeAttributeClass.h"
#include "config/ZrNodeClass.h"
#include "core/AsciiCase.h"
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

const wchar_t *textOf(VarStore *value)
{
    if (value == nullptr || !value->isString())
        return L"";
    return value->getText();
}

// The links of the document the program has seen, kept in the engine's interpreter as the
// rule arrays wcag13p1linktext, wcag13p1hrefvalue and wcag13p1titlevalue with the count
// wcag13p1num. A hidden keyed array next to them (its name begins with a space, which no rule
// program can write) maps each lower-cased text to the first index that holds it, so a page of
// many links costs one hashed lookup per link instead of a scan of all earlier ones.
class LinkRecords {
public:
    explicit LinkRecords(SymbolValueStore &variables)
        : texts(array(variables, L"wcag13p1linktext")), destinations(array(variables, L"wcag13p1hrefvalue")),
          titles(array(variables, L"wcag13p1titlevalue")),
          count(variables.findOrAdd(SymbolName(L"wcag13p1num"))->value),
          index(variables.findOrAdd(SymbolName(L" index:wcag13p1linktext"))->value),
          indexed(variables.findOrAdd(SymbolName(L" indexed:wcag13p1linktext"))->value)
    {
        int64_t n = count.isInt() ? count.getInt() : 0;
        if (n < 0)
            n = 0;
        recorded = static_cast<uint64_t>(n);
        uint64_t from = indexed.isInt() && indexed.getInt() >= 0 ? static_cast<uint64_t>(indexed.getInt()) : 0;
        if (!index.isArray() || from > recorded) {
            index.setToEmptyArray();
            from = 0;
        }
        for (uint64_t i = from; i < recorded && i < texts.arraySize(); i++)
            remember(keyOf(textOf(texts.getArrayElement(i))), i);
        indexed.setInt(static_cast<int64_t>(recorded));
    }

    // The key of a text in the index: texts that are equal ignoring case share it. Keys are
    // never empty: a marker leads.
    static StrStore keyOf(const wchar_t *text)
    {
        const size_t n = std::wcslen(text);
        StrStore key(0, n + 2);
        key.appendChar(L'=');
        key.append(text, static_cast<int64_t>(n));
        // The loop runs on the text of every link.
        wchar_t *chars = key.data();
        for (size_t i = 1; i <= n; i++)
            chars[i] = foldAsciiThenWide(chars[i]);
        return key;
    }

    // The first index whose text has this key, or -1; held says whether the key is there at all.
    int64_t find(const StrStore &key, bool &held)
    {
        const VarStore *found = index.findElementByKeyText(key.getString(), key.length());
        held = found != nullptr;
        return found != nullptr && found->isInt() ? found->getInt() : -1;
    }
    StrStore destinationAt(int64_t i)
    {
        return StrStore(textOf(destinations.getArrayElement(static_cast<uint64_t>(i))));
    }
    StrStore titleAt(int64_t i) { return StrStore(textOf(titles.getArrayElement(static_cast<uint64_t>(i)))); }

    // The key as find left it: a held key keeps its first index.
    void add(const StrStore &key, bool held, const StrStore &text, const StrStore &destination, const StrStore &title)
    {
        texts.setElementWcs(recorded, text.getString());
        destinations.setElementWcs(recorded, destination.getString());
        titles.setElementWcs(recorded, title.getString());
        if (!held)
            if (VarStore *slot = index.getArrayElementByKey(key))
                slot->setInt(static_cast<int64_t>(recorded));
        recorded++;
        count.setInt(static_cast<int64_t>(recorded));
        indexed.setInt(static_cast<int64_t>(recorded));
    }

private:
    // The names' cache slots are worked out when the program is built: this runs at every link.
    static VarStore &array(SymbolValueStore &variables, const SymbolName &name)
    {
        VarStore &value = variables.findOrAdd(name)->value;
        if (!value.isArray())
            value.setToEmptyArray();
        return value;
    }
    void remember(const StrStore &key, uint64_t at)
    {
        if (index.findElementByKeyText(key.getString(), key.length()) != nullptr)
            return;
        VarStore *slot = index.getArrayElementByKey(key);
        if (slot != nullptr)
            slot->setInt(static_cast<int64_t>(at));
    }

    VarStore &texts;
    VarStore &destinations;
    VarStore &titles;
    VarStore &count;
    VarStore &index;
    VarStore &indexed;
    uint64_t recorded = 0;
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

// Whether the link's aria-label names it well where its text is vague ("Read more" named
// "Read more about pricing"): a screen reader's list of links reads the label.
bool namedByAriaLabel(ValEngine &engine)
{
    const StrStore label = ariaLabelOf(currentNodeLastChild(engine));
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
    if (isAccessibilityChecking(engine) && !namedByAriaLabel(engine))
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
void dropOwnPageName(ValEngine &engine, SymbolValueStore &variables, const ZrNodeClass &link, StrStore &destination)
{
    const JobClass *job = engine.getJobContext().job;
    const wchar_t *source = job != nullptr ? job->sourceFileName() : nullptr;
    if (source == nullptr || destination.isEmpty())
        return;
    std::wstring_view own(source);
    own = own.substr(0, std::min(own.find(L'?'), own.find(L'#')));
    const size_t slash = own.find_last_of(L"/\\");
    if (slash != std::wstring_view::npos)
        own.remove_prefix(slash + 1);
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

// Whether two destinations name one place: alike but for case, or for percent escapes in the
// fragment, which is decoded before its element is looked up ("#f,x" and "#f%2Cx").
bool sameDestination(const StrStore &one, const StrStore &other)
{
    if (one.equalsNoCase(&other))
        return true;
    const std::wstring_view a(one.getString(), one.length()), b(other.getString(), other.length());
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
    dropOwnPageName(engine, variables, *link, destination);
    LinkRecords records(variables);
    const StrStore key = LinkRecords::keyOf(display.getString());
    bool held = false;
    const int64_t earlier = records.find(key, held);
    if (earlier >= 0) {
        const StrStore earlierDestination = records.destinationAt(earlier);
        const StrStore earlierTitle = records.titleAt(earlier);
        const bool titlesAlike = title.isEmpty() || earlierTitle.isEmpty() || title.equalsNoCase(&earlierTitle);
        if (!sameDestination(destination, earlierDestination) && titlesAlike) {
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
    }
    records.add(key, held, display, destination, title);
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

    if (accessibility &&
        (linkText.beginsWithNoCase(L"skip to ") || linkText.equalsNoCase(L"Zum Hauptinhalt springen"))) {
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
