// Programs 45 and 49: the Common Look and Feel 2.0 page checks at the end of the document (45)
// and the page type guessed from the document title (49).
#include <cstdint>
#include <iterator>

#include "api/MsgStore.h"
#include "checks/programs/CheckPrograms.h"
#include "core/StringArrayStore.h"
#include "engine/CheckReport.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineRun.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarStore.h"

namespace {

// The government portal's domain, the common menu bar's last item.
constexpr const wchar_t *kPortalDomain = L"canada.gc.ca";
// The form in which the domain turns up among the compressed link texts, without its dots;
// kPortalDomain is the form shown in messages.
constexpr const wchar_t *kPortalCompressed = L"canadagcca";

// A null second text means there is no alternative; positionOf answers -1 for it, so callers need
// no test of their own.
struct MenuItem {
    const wchar_t *texts[2];  // compressed texts, the first preferred
    const wchar_t *displayName;
};

// The order of the rows is itself a rule: checkMenuBar expects the links to appear on the page in
// this sequence.
const MenuItem kEnglishMenu[] = {
    {{L"fran\u00e7ais", L"avertissement"}, L"Fran\u00e7ais"},
    {{L"home", nullptr}, L"Home"},
    {{L"contactus", nullptr}, L"Contact Us"},
    {{L"help", nullptr}, L"Help"},
    {{L"search", nullptr}, L"Search"},
    {{kPortalCompressed, nullptr}, kPortalDomain},
};

const MenuItem kFrenchMenu[] = {
    {{L"english", L"notice"}, L"English"},
    {{L"accueil", nullptr}, L"Accueil"},
    {{L"contacteznous", nullptr}, L"Contactez-nous"},
    {{L"aide", nullptr}, L"Aide"},
    {{L"recherche", nullptr}, L"Recherche"},
    {{kPortalCompressed, nullptr}, kPortalDomain},
};

// Taken from the English menu but used to walk both, so the French menu must keep the same number
// of rows.
constexpr size_t kMenuSize = std::size(kEnglishMenu);

// The footer and left-menu links, each in English and French.
const wchar_t *const kNoticesLink[] = {L"importantnotices", L"avisimportants"};
const wchar_t *const kTopOfPageLink[] = {L"topofpage", L"hautdelapage"};
const wchar_t *const kProactiveLink[] = {L"proactivedisclosure", L"divulgationproactive"};

// First positions of a fixed set of texts in the compressed link texts, found in one pass:
// a page with many links is read once, whatever the number of texts looked for.
class FirstPositions {
public:
    // Null texts are skipped so that callers can pass both alternatives blindly. A text beyond the
    // 24 places is dropped and later reads as not found; program 45 uses 20 of them, 14 for the
    // two menus and 6 for the other links.
    void want(const wchar_t *text)
    {
        if (text != nullptr && count < std::size(wanted))
            wanted[count++] = {text, -1};
    }

    // Fills only texts already given to want, so all of those calls must come first. The pass ends
    // as soon as nothing is missing. With no array of links, every position stays at -1.
    void scan(VarStore *links)
    {
        if (links == nullptr || !links->isArray())
            return;
        const uint64_t size = links->arraySize();
        size_t missing = count;
        for (uint64_t i = 0; i < size && missing > 0; i++) {
            const wchar_t *text = links->getElementText(i);
            if (text == nullptr || *text == 0)
                continue;
            const StrStore element(text);
            for (size_t k = 0; k < count; k++) {
                // A filled position is never replaced, which keeps the first occurrence. The loop
                // goes on after a match because a text can be registered twice, as
                // kPortalCompressed is by the two menus, and both entries must be filled for
                // missing to reach 0.
                if (wanted[k].position >= 0 || !element.equalsNoCase(wanted[k].text))
                    continue;
                wanted[k].position = static_cast<int64_t>(i);
                missing--;
            }
        }
    }

    // Compares pointers, not characters, so ask with the very pointer that was given to want; an
    // equal text stored elsewhere may give -1. That value covers both a text never found and one
    // never asked for.
    int64_t positionOf(const wchar_t *text) const
    {
        if (text == nullptr)
            return -1;
        for (size_t k = 0; k < count; k++)
            if (wanted[k].text == text)
                return wanted[k].position;
        return -1;
    }

    bool hasAny(const wchar_t *const (&texts)[2]) const
    {
        return positionOf(texts[0]) >= 0 || positionOf(texts[1]) >= 0;
    }

private:
    struct Wanted {
        const wchar_t *text;
        int64_t position;
    };
    Wanted wanted[24] = {};
    size_t count = 0;
};

// The XHTML 1.0 Strict baseline, judged from the DOCTYPE flags.
bool failsBaseline(int64_t docTypeFlags, bool htmlSeen)
{
    // Comes first because the other bits are not consulted without a DOCTYPE: such a document
    // fails only if an html tag was seen.
    if ((docTypeFlags & 0x400) != 0)
        return htmlSeen;  // no DOCTYPE
    if ((docTypeFlags & 0x20) == 0)
        return true;  // not XHTML
    // Bit 0x80 is accepted only together with 0x2. With the other tests, flags 0x20 and 0xA2 meet
    // the baseline, while 0xA0 and 0x20020 fail it.
    if ((docTypeFlags & 0x80) != 0 && (docTypeFlags & 0x2) == 0)
        return true;
    return (docTypeFlags & 0x20000) != 0;  // a mobile DOCTYPE
}

// Reports either missing items or a wrong order, not both, since an order can be judged only when
// every item has a position.
void checkMenuBar(InterpreterW &interpreter, const FirstPositions &found, bool french)
{
    const MenuItem *menu = french ? kFrenchMenu : kEnglishMenu;
    int64_t positions[kMenuSize];
    StringArrayStore missing(-1);
    for (size_t i = 0; i < kMenuSize; i++) {
        positions[i] = found.positionOf(menu[i].texts[0]);
        if (positions[i] < 0)
            positions[i] = found.positionOf(menu[i].texts[1]);
        if (positions[i] < 0)
            missing.appendString(menu[i].displayName);
    }
    if (missing.getCount() == 0) {
        for (size_t i = 1; i < kMenuSize; i++) {
            // Positions must rise strictly. 3, 4, 5, 6, 7, 8 passes, gaps are fine, and 3, 5, 4,
            // 6, 7, 8 fails at the third item. One message covers the whole menu, however many
            // items are out of place.
            if (positions[i] > positions[i - 1])
                continue;
            report(interpreter, CheckMessage::clfMenuBarOrder, nullptr);
            break;
        }
        return;
    }
    // The report takes a pointer into this string, so it must live until the call returns.
    StrStore names;
    missing.join(names, 4);
    report(interpreter, CheckMessage::clfMenuBarMissing, nullptr, {.text1 = names.getString()},
           {french ? L"french" : L"english"});
}

}  // namespace

namespace checks {

// Does not test for CLF checking itself; the dispatcher's clf gate does that. It relies on
// variables set during the page, so it belongs at the end of the document.
int64_t runProgram45(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr)
        return 0;
    SymbolValueStore &variables = interpreter.getVariables();
    if (interpreter.getValueInt(62) == 0)
        report(interpreter, CheckMessage::clfWithoutWcag2, nullptr);
    const bool htmlSeen = variables.isVariableDefined(L"htmltagcount");
    if (failsBaseline(interpreter.getValueInt(22), htmlSeen))
        report(interpreter, CheckMessage::clfBaselineNotMet, nullptr);
    // Without an html tag the link checks would only list everything as missing, so the program
    // ends after the baseline message.
    if (!htmlSeen)
        return 0;

    const MsgStore *store = messageStore(*engine);
    // Once an error or warning limit has been reached, one message that the checks are incomplete
    // replaces all link checks.
    if (store != nullptr && (store->errorLimitReached != 0 || store->warningLimitReached != 0)) {
        report(interpreter, CheckMessage::clfIncomplete, nullptr);
        return 0;
    }

    const bool welcomePage = variables.isVariableDefined(L"clfwelcomepage");
    const bool serverPage = variables.isVariableDefined(L"clfserverpage");
    const bool oneColumn = variables.isVariableDefined(L"clf1column");
    // English is the default: a page whose language was never set is measured against the English
    // menu.
    const bool french = variables.isVariableDefined(L"clflangfrench");

    // Both languages are registered whatever the page's language, because the link checks below
    // accept either one, and a single scan then serves them all.
    FirstPositions found;
    for (const MenuItem *menu : {kEnglishMenu, kFrenchMenu})
        for (size_t i = 0; i < kMenuSize; i++)
            for (const wchar_t *text : menu[i].texts)
                found.want(text);
    for (const auto *link : {&kNoticesLink, &kTopOfPageLink, &kProactiveLink})
        for (const wchar_t *text : *link)
            found.want(text);
    SymbolValueEntry *links = variables.find(L"compressedlinktextarray");
    found.scan(links != nullptr ? &links->value : nullptr);

    if (!welcomePage && !serverPage)
        checkMenuBar(interpreter, found, french);
    // A server page is excused from the menu bar, top-of-page and proactive-disclosure links but
    // not from this one. A welcome page is excused from all four.
    if (!welcomePage && !found.hasAny(kNoticesLink))
        report(interpreter, CheckMessage::clfNoticesLinkMissing, nullptr);
    if (!welcomePage && !serverPage && !found.hasAny(kTopOfPageLink))
        report(interpreter, CheckMessage::clfTopOfPageLinkMissing, nullptr);
    if (!welcomePage && !serverPage && !oneColumn && !found.hasAny(kProactiveLink))
        report(interpreter, CheckMessage::clfProactiveLinkMissing, nullptr);
    return 0;
}

// Has no gate in the dispatcher's table, so it tests for the engine and CLF checking itself. A
// page type that was set beforehand leaves nothing to guess.
int64_t runProgram49(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr || !isClfChecking(*engine))
        return 0;
    SymbolValueStore &variables = interpreter.getVariables();
    if (variables.isVariableDefined(L"clfpagetypeset"))
        return 0;
    const wchar_t *titleText =
        variables.isVariableDefined(L"gvi23temp") ? variables.getVariableWcs(L"gvi23temp") : nullptr;
    const StrStore title(titleText != nullptr ? titleText : L"");
    // The names have no spaces, so they match only a title stored in compressed form. Notices are
    // tested first and exclude contact, so a title holding both counts as a notices page.
    const bool notices = title.containsNoCase(L"importantnotices") || title.containsNoCase(L"avisimportants");
    const bool contact = !notices && (title.containsNoCase(L"contactus") || title.containsNoCase(L"contacteznous"));
    if (!notices && !contact)
        return 0;
    StrStore elementText;
    interpreter.getValueString(elementText, 32);
    const LocStore place = engine->places().elementText;
    report(interpreter, notices ? CheckMessage::clfNoticesPageTitle : CheckMessage::clfContactPageTitle,
           place.isValid() ? &place : nullptr);
    // This is what program 48 acts on: clfimpnoticespage makes it look for the five notices, and
    // clfcontactuspage makes it add the contact form message.
    variables.setVariableInt(notices ? L"clfimpnoticespage" : L"clfcontactuspage", 1);
    return 0;
}

}  // namespace checks
