// Program 4096: the text of a link when the link ends. Vague texts ("click here"), skip links on
// mobile devices, one text used for different destinations, and URLs used as link text.
#include <cwctype>
#include <string>

#include "config/NodeAttributeClass.h"
#include "config/ZrNodeClass.h"
#include "core/AsciiCase.h"
#include "core/StrStore.h"
#include "core/WideText.h"
#include "engine/ValEngine.h"
#include "rules/checks/LinkPrograms.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarStore.h"
#include "text/CharacterReferences.h"

namespace {

const wchar_t *const kLinkH30 = L"https://www.w3.org/WAI/WCAG21/Techniques/html/H30";
const wchar_t *const kLinkSkipLinks = L"https://webaim.org/techniques/skipnav/";

// Category numbers for the message calls. They travel next to the message number and are separate
// from the flags in the first argument.
constexpr int32_t kCategoryWcag1 = 2;
constexpr int32_t kCategoryAccessibility = 4;
constexpr int32_t kCategorySearchEngine = 21;
constexpr int32_t kCategoryWcag2 = 23;
constexpr int32_t kCategoryMobile = 43;

// Runs of HTML white space become one space; both ends trimmed.
StrStore collapsed(const StrStore &text)
{
    std::wstring out;
    const wchar_t *chars = text.getString();
    for (size_t i = 0; i < text.length(); i++) {
        if (isHtmlWhitespace(chars[i])) {
            // A space is added only after a character that is not a space, so leading white space
            // disappears and runs shrink to one: "  a \n b " becomes "a b ". At most one space can
            // be left at the end, so a single pop_back is enough.
            if (!out.empty() && out.back() != L' ') out.push_back(L' ');
        } else {
            out.push_back(chars[i]);
        }
    }
    if (!out.empty() && out.back() == L' ') out.pop_back();
    return StrStore(out.c_str());
}

// Letters only: what the C library calls alphabetic, and the Latin letters of U+00C0 to U+017F.
StrStore compressed(const StrStore &text)
{
    std::wstring out;
    const wchar_t *chars = text.getString();
    for (size_t i = 0; i < text.length(); i++) {
        const wchar_t c = chars[i];
        // What iswalpha accepts depends on the C locale. The range test keeps letters such as
        // U+00E9 whatever the locale is. "Click here!" becomes "Clickhere"; the case is kept, and
        // the lookup ignores it.
        if (std::iswalpha(static_cast<wint_t>(c)) || (c >= 0xC0 && c <= 0x17F)) out.push_back(c);
    }
    return StrStore(out.c_str());
}

// One vague link text. compressed is the key it is found by, term the wording that the longer
// advice quotes, which may differ from what the page says: "clicking here" is advised on as "click
// here".
struct VagueText {
    const wchar_t *compressed;
    const wchar_t *term;
    const wchar_t *question;  // empty: none
    bool needsSpace;          // vague only when the display text holds white space
};

// The keys are compared with the whole compressed text and differ from one another, so their order
// has no effect. A new key must consist of letters alone; one with a space or digit could not
// match what compressed() returns.
const VagueText kVagueTexts[] = {
    {L"clickhere", L"click here", L" (click here for what?)", false},
    {L"clickinghere", L"click here", L"", false},
    {L"clickthis", L"click here", L"", false},
    {L"clickthistext", L"click here", L"", false},
    {L"pleaseclickhere", L"click here", L"", false},
    {L"byclickinghere", L"click here", L"", false},
    {L"thislink", L"click here", L"", false},
    {L"link", L"click here", L"", false},
    {L"clickme", L"click me", L" (click me for what?)", false},
    {L"findoutwhy", L"find out why", L" (find out why about what?)", false},
    {L"findoutmore", L"find out more", L" (find out more about what?)", false},
    {L"why", L"why", L" (why what?)", false},
    {L"more", L"more", L" (more about what?)", false},
    {L"readmore", L"read more", L" (read more about what?)", false},
    {L"here", L"here", L" (what's here?)", false},
    {L"gohere", L"go here", L" (what's here?)", true},
    {L"getithere", L"get it here", L" (get what here?)", false},
    {L"downloadithere", L"download it here", L" (download what here?)", false},
    {L"moreinfo", L"more info", L" (more info about what?)", false},
    {L"learnmore", L"learn more", L" (learn more about what?)", false},
    {L"shopnow", L"shop now", L" (shop for what?)", false},
    {L"info", L"info", L" (info about what?)", false},
    {L"go", L"go", L" (go where exactly?)", false},
    {L"righthere", L"right here", L" (what's right here?)", false},
};

// Needs the text in two forms: without spaces and punctuation for the lookup, and as displayed for
// entries with needsSpace. "Read more..." matches readmore, while "Read more news" gives
// Readmorenews and matches nothing.
const VagueText *findVagueText(const StrStore &compressedText, const StrStore &displayText)
{
    for (const VagueText &vague : kVagueTexts) {
        if (!equalsAsciiNoCase(compressedText.getString(), vague.compressed)) continue;
        if (vague.needsSpace) {
            bool space = false;
            for (size_t i = 0; i < displayText.length(); i++)
                space = space || std::iswspace(static_cast<wint_t>(displayText.getString()[i]));
            // "Go here" is vague, but "GoHere" written as one word is not. The search can end here
            // because no other entry has the same key.
            if (!space) return nullptr;
        }
        return &vague;
    }
    return nullptr;
}

StrStore quoted(const StrStore &text)
{
    StrStore out(L"\"");
    out.append(text).append(L"\"");
    return out;
}

StrStore quoted(const wchar_t *text)
{
    return quoted(StrStore(text));
}

// Reads a missing element or one that is not a string as empty text. The pointer leads into the
// value, so callers copy it or use it before the array changes.
const wchar_t *textOf(VarStore *value)
{
    if (value == nullptr || !value->isString()) return L"";
    return value->getText();
}

// The links of the document the program has seen, kept in the engine's interpreter as the
// rule arrays wcag13p1linktext, wcag13p1hrefvalue and wcag13p1titlevalue with the count
// wcag13p1num. A hidden keyed array next to them (its name begins with a space, which no rule
// program can write) maps each lower-cased text to the first index that holds it, so a page of
// many links costs one hashed lookup per link instead of a scan of all earlier ones.
class LinkRecords {
public:
    // Binds to the variables, adding those that are missing, and brings the index up to date. The
    // references are held while further variables are added, so the store has to keep its entries
    // where they are.
    explicit LinkRecords(SymbolValueStore &variables)
        : texts(array(variables, L"wcag13p1linktext")), destinations(array(variables, L"wcag13p1hrefvalue")),
          titles(array(variables, L"wcag13p1titlevalue")), count(variables.findOrAdd(StrStore(L"wcag13p1num"))->value),
          index(variables.findOrAdd(StrStore(L" index:wcag13p1linktext"))->value),
          indexed(variables.findOrAdd(StrStore(L" indexed:wcag13p1linktext"))->value)
    {
        // The count is an ordinary rule variable, so it may be unset, of another type or negative;
        // each of these reads as 0.
        int64_t n = count.isInt() ? count.getInt() : 0;
        if (n < 0) n = 0;
        recorded = static_cast<uint64_t>(n);
        uint64_t from = indexed.isInt() && indexed.getInt() >= 0 ? static_cast<uint64_t>(indexed.getInt()) : 0;
        // An index that claims more links than are recorded no longer fits the arrays. With
        // indexed at 5 and a count of 2 it is emptied and built again from 0.
        if (!index.isArray() || from > recorded) {
            index.setToEmptyArray();
            from = 0;
        }
        // Usually indexed equals the count and nothing is done. With indexed at 3 and a count of
        // 5, entries 3 and 4 are added. The second bound stops at the end of the array when the
        // count is larger than it.
        for (uint64_t i = from; i < recorded && i < texts.arraySize(); i++) remember(textOf(texts.getArrayElement(i)), i);
        indexed.setInt(static_cast<int64_t>(recorded));
    }

    // The first index whose text equals this one ignoring case, or -1.
    int64_t find(const StrStore &text)
    {
        // The same key function serves lookup and storage; changing one side alone would make
        // earlier texts impossible to find.
        const StrStore key = keyOf(text.getString());
        const VarStore *found = index.findElementByKeyText(key.getString(), key.length());
        return found != nullptr && found->isInt() ? found->getInt() : -1;
    }
    StrStore destinationAt(int64_t i) { return StrStore(textOf(destinations.getArrayElement(static_cast<uint64_t>(i)))); }
    StrStore titleAt(int64_t i) { return StrStore(textOf(titles.getArrayElement(static_cast<uint64_t>(i)))); }

    // The three arrays are written at the same index, so one index describes one link. The index
    // entry is made before recorded is raised, and both counts are then set to the same number,
    // which leaves the next LinkRecords nothing to catch up on.
    void add(const StrStore &text, const StrStore &destination, const StrStore &title)
    {
        texts.setElementWcs(recorded, text.getString());
        destinations.setElementWcs(recorded, destination.getString());
        titles.setElementWcs(recorded, title.getString());
        remember(text.getString(), recorded);
        recorded++;
        count.setInt(static_cast<int64_t>(recorded));
        indexed.setInt(static_cast<int64_t>(recorded));
    }

private:
    static VarStore &array(SymbolValueStore &variables, const wchar_t *name)
    {
        // A variable that holds something other than an array is replaced by an empty one, so the
        // element calls can rely on the type.
        VarStore &value = variables.findOrAdd(StrStore(name))->value;
        if (!value.isArray()) value.setToEmptyArray();
        return value;
    }
    // "Read More" becomes "=read more". Lower case is what makes the search ignore case.
    static StrStore keyOf(const wchar_t *text)
    {
        // Keys are never empty: a marker leads.
        StrStore key(L"=");
        key.append(text);
        key.toLowerCase();
        return key;
    }
    void remember(const wchar_t *text, uint64_t at)
    {
        const StrStore key = keyOf(text);
        // The first index wins: a text recorded at 0 and again at 4 stays mapped to 0.
        if (index.findElementByKeyText(key.getString(), key.length()) != nullptr) return;
        VarStore *slot = index.getArrayElementByKey(key);
        if (slot != nullptr) slot->setInt(static_cast<int64_t>(at));
    }

    VarStore &texts;
    VarStore &destinations;
    VarStore &titles;
    VarStore &count;
    VarStore &index;
    VarStore &indexed;
    uint64_t recorded = 0;
};

// Warns about a link text from the table, once for accessibility and once for search engines,
// depending on what is being checked. The counter is raised once per link before either message,
// so the two share the limit of three.
void checkVagueText(InterpreterW &interpreter, ValEngine &engine, const StrStore &display, const StrStore &squeezed,
                    const LocStore &place)
{
    const VagueText *vague = findVagueText(squeezed, display);
    if (vague == nullptr) return;
    StrStore counter(L"badlinktextmsgcountfor");
    // Each text has its own counter: "Click here" counts under
    // badlinktextmsgcountforClickhere_msgcount. A page full of one vague text therefore does not
    // silence the warning for another.
    counter.append(squeezed).append(L"_msgcount");
    if (interpreter.incrementMsgCountByStr(counter) > 3) return;
    // Selects the message number. Only the key clickhere has numbers of its own; "clicking here"
    // shares the advice but is reported under the general ones.
    const bool clickHere = equalsAsciiNoCase(vague->compressed, L"clickhere");
    const bool moreInfo = engine.showMoreInfoLinks();
    StrStore shownTimes(L"This message for ");
    shownTimes.append(quoted(display)).append(L" is displayed up to 3 times.");
    if (engine.isAccessibilityChecking()) {
        StrStore message(L"Link text should be more descriptive than simply ");
        message.append(quoted(display)).append(vague->question).append(L". ");
        if (moreInfo) {
            message.append(L"Using ").append(quoted(display));
            message.append(L" for the link text may cause accessibility problems. For example, visually impaired users "
                           L"often view a list of links contained on a page, and links named ");
            message.append(quoted(vague->term));
            message.append(L" are not useful (imagine viewing a list of links contained on a page, and there are 10 "
                           L"different links named ");
            message.append(quoted(vague->term));
            message.append(L", with no other descriptive information). Furthermore, poor link text is bad for SEO and "
                           L"may be considered bad style. ");
        }
        message.append(shownTimes);
        interpreter.addWarningEx(0x11, clickHere ? 2018040203 : 2003012203, kCategoryAccessibility, message, &place);
    }
    if (engine.isSearchEngineChecking()) {
        StrStore message(L"Link text is important for SEO and should probably be more descriptive than simply ");
        message.append(quoted(display)).append(vague->question).append(L". ");
        if (moreInfo) message.append(L"Furthermore, poor link text may also cause accessibility issues. ");
        message.append(shownTimes);
        interpreter.addWarningEx(0x1, clickHere ? 2018040202 : 2015062200, kCategorySearchEngine, message, &place);
    }
}

// Compares the link with the first earlier one of the same text, then records it. A message needs
// different destinations and titles that do not tell the two links apart.
void checkDestinations(InterpreterW &interpreter, ValEngine &engine, const StrStore &display, const LocStore &place)
{
    ZrNodeClass *link = engine.currentNodeLastChild();
    // Links without text are left out of the records. Otherwise two image links to different pages
    // would count as sharing the same, empty text.
    if (link == nullptr || !link->isElement() || display.isEmpty()) return;
    NodeAttributeClass *href = link->findAttributeNoCaseWcs(L"href", 0);
    const StrStore *hrefValue = href != nullptr ? href->getValue() : nullptr;
    if (hrefValue == nullptr || hrefValue->isEmpty()) return;
    StrStore destination;
    // The converted form is both compared and recorded, so the two sides of the later comparison
    // have gone through the same conversion.
    interpreter.convertStringEx(destination, 7, *hrefValue);
    NodeAttributeClass *titleAttribute = link->findAttributeNoCaseWcs(L"title", 0);
    const StrStore *titleValue = titleAttribute != nullptr ? titleAttribute->getValue() : nullptr;
    const StrStore title(titleValue != nullptr ? titleValue->getString() : L"");

    InterpreterW *own = engine.getInterpreter();
    // The records live in the engine's own interpreter when there is one, so that links handled by
    // different interpreters can meet in one list.
    LinkRecords records((own != nullptr ? own : &interpreter)->getVariables());
    // The search comes before add(), as the link would otherwise find itself.
    const int64_t earlier = records.find(display);
    if (earlier >= 0) {
        const StrStore earlierDestination = records.destinationAt(earlier);
        const StrStore earlierTitle = records.titleAt(earlier);
        // Two titles set links apart only if both are present and differ. "Annual" against
        // "Budget" prevents the message; "Annual" against no title does not.
        const bool titlesAlike = title.isEmpty() || earlierTitle.isEmpty() || title.equalsNoCase(&earlierTitle);
        if (!destination.equalsNoCase(&earlierDestination) && titlesAlike) {
            StrStore message(L"The link text ");
            // A display text of 80 characters or more is left out, and the sentence still reads
            // correctly without it.
            if (display.length() <= 79) message.append(quoted(display)).append(L" ");
            message.append(L"has already been used to link to a different resource (").append(earlierDestination);
            message.append(L"). If more than one link on a page shares the same link text, then those links should "
                           L"point to the same resource to avoid user confusion. If two or more links refer to "
                           L"different resources but share the same link text, then specify unique values for the ");
            message.append(quoted(L"title"));
            message.append(L" attributes of each <a> element to distinguish the links. Visit ").append(kLinkH30);
            message.append(L" for more information.");
            // WCAG 1 and WCAG 2 checking can both add their message for the same link. The general
            // warning is sent only when neither is on.
            if (engine.isValidatorFlags2Bit21()) {
                StrStore text(message);
                text.append(L" [P2, 13.1].");
                interpreter.addWarningEx(0x51, 2003121801, kCategoryWcag1, text, &place);
            }
            if (engine.isWcag2Checking()) {
                StrStore text(message);
                text.append(L" [A, 1.1.1; H30] [A, 2.4.4; H30] [AAA, 2.4.9; H30].");
                interpreter.addErrorEx(0x8011, 2012031402, kCategoryWcag2, text, &place);
            }
            if (!engine.isValidatorFlags2Bit21() && !engine.isWcag2Checking())
                interpreter.addWarningEx(0x11, 2003121800, kCategoryAccessibility, message, &place);
        }
    }
    // Recorded whether or not something was reported. Since the index keeps the first use, links
    // with one text to /a, /b and /b are reported twice, both times against /a.
    records.add(display, destination, title);
}

bool isUrlText(const StrStore &display)
{
    if (display.findChar(L':') < 0) return false;
    static const wchar_t *const kSchemes[] = {L"http:", L"https:", L"ftp:", L"mailto:", L"nntp:"};
    for (const wchar_t *scheme : kSchemes)
        if (display.containsNoCase(scheme)) return true;
    // The word "news" is common before a colon, so a following space rules it out:
    // "news:comp.lang.c" is a URL, "Latest news: results" is not.
    return display.containsNoCase(L"news:") && !display.containsNoCase(L"news: ");
}

}  // namespace

namespace checks {

// Prepares the text in three steps, then runs the checks on it: collapsed for the skip link test,
// decoded for display and comparison, and reduced to letters for the table of vague texts. At
// least one of the three modes must be on.
int64_t runProgram4096(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr) return 0;
    const bool accessibility = engine->isAccessibilityChecking();
    const bool searchEngine = engine->isSearchEngineChecking();
    const bool clf = engine->isClfChecking();
    if (!accessibility && !searchEngine && !clf) return 0;

    StrStore raw;
    interpreter.getValueString(raw, 13);
    const StrStore linkText = collapsed(raw);
    StrStore display(linkText);
    // Decoding has to come before compressed(). "Read&nbsp;more" would otherwise give Readnbspmore
    // and miss the entry readmore.
    decodeCharacterReferences(display, 0);
    const StrStore squeezed = compressed(display);
    if (accessibility || clf) interpreter.addArrayValueWcs(L"compressedlinktextarray", squeezed.getString(), 0);
    LocStore place;
    interpreter.getDefaultMessageLocation(place, InterpreterW::msgWarning);

    if (accessibility &&
        (linkText.beginsWithNoCase(L"skip to ") || linkText.equalsNoCase(L"Zum Hauptinhalt springen"))) {
        // Counted for every skip link under accessibility checking, whether or not the advice
        // about mobile devices follows.
        interpreter.addToIntVariable(L"accwcag20_241_skiptolink_count", 1);
        if (engine->isMobileChecking() && interpreter.incrementMsgCount(L"mobileskiptolinktextacc_msgcount") <= 1) {
            StrStore message(L"If this is a skip link for accessibility purposes then ensure that it works on mobile "
                             L"devices. Visit ");
            message.append(kLinkSkipLinks).append(L" for more information and possible solutions.");
            message.appendShownTimesNote(1);
            interpreter.addWarningEx(0x11, 2018083100, kCategoryMobile, message, &place);
        }
    }
    // Search engine checking takes part in this check only, which is why the next line ends the
    // program when it is the only mode on.
    if (searchEngine || accessibility) checkVagueText(interpreter, *engine, display, squeezed, place);
    if (!accessibility && !clf) return 0;
    checkDestinations(interpreter, *engine, display, place);
    // The counter stands second in the condition, so it rises for URL texts alone and the limit of
    // five is not used up by ordinary links.
    if (isUrlText(display) && interpreter.incrementMsgCount(L"urlsinlinkdescaccess_msgcount") <= 5) {
        StrStore message(L"Be considerate of screen reader users when using URLs (especially longer, less intelligible "
                         L"URLs) in link descriptions because screen readers may attempt to pronounce them (usually "
                         L"not successfully).");
        message.appendShownTimesNote(5);
        interpreter.addWarningEx(0x11, 2003041000, kCategoryAccessibility, message, &place);
    }
    return 0;
}

}  // namespace checks
