// Programs 120 to 123 for pages written for the AMP component framework: markup such pages must
// not use (120), the amp- elements in use and their component scripts (121), layout values
// (122) and the page structure at the end (123).
#include <cwchar>
#include <string>

#include "api/StructureStore.h"
#include "checks/programs/CheckPrograms.h"
#include "config/ZrNodeClass.h"
#include "core/AsciiCase.h"
#include "core/StringArrayStore.h"
#include "engine/CheckReport.h"
#include "engine/EngineOptionTests.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "engine/html/HtmlRun.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarStore.h"

namespace {

// One row ties an element name to the script that must be declared for it. Rows are matched by an
// exact comparison with a lower-cased tag name, so a name written here with a capital letter would
// never match. The version only appears in the example shown to the user; the version a page
// declares is not compared with it.
struct Component {
    const wchar_t *name;
    const wchar_t *script;
    const wchar_t *version;
    CheckMessage message;
};
// Element and script names agree in each row but amp-state, whose script is amp-bind. Program 121
// therefore looks up the script column, not the element name, among the declared scripts.
const Component kComponents[] = {
    {L"amp-analytics", L"amp-analytics", L"0.1", CheckMessage::ampScriptAnalytics},
    {L"amp-animation", L"amp-animation", L"0.1", CheckMessage::ampScriptAnimation},
    {L"amp-autocomplete", L"amp-autocomplete", L"0.1", CheckMessage::ampScriptAutocomplete},
    {L"amp-carousel", L"amp-carousel", L"0.1", CheckMessage::ampScriptCarousel},
    {L"amp-geo", L"amp-geo", L"0.1", CheckMessage::ampScriptGeo},
    {L"amp-install-serviceworker", L"amp-install-serviceworker", L"0.1", CheckMessage::ampScriptInstallServiceworker},
    {L"amp-lightbox", L"amp-lightbox", L"0.1", CheckMessage::ampScriptLightbox},
    {L"amp-list", L"amp-list", L"0.1", CheckMessage::ampScriptList},
    {L"amp-position-observer", L"amp-position-observer", L"0.1", CheckMessage::ampScriptPositionObserver},
    {L"amp-selector", L"amp-selector", L"0.1", CheckMessage::ampScriptSelector},
    {L"amp-sidebar", L"amp-sidebar", L"0.1", CheckMessage::ampScriptSidebar},
    {L"amp-state", L"amp-bind", L"0.1", CheckMessage::ampScriptState},
    {L"amp-story", L"amp-story", L"1.0", CheckMessage::ampScriptStory},
    {L"amp-story-auto-ads", L"amp-story-auto-ads", L"0.1", CheckMessage::ampScriptStoryAutoAds},
    {L"amp-video", L"amp-video", L"0.1", CheckMessage::ampScriptVideo},
};

// Layout values by their number (1 nodisplay ... 7 flex-item).
const wchar_t *const kLayouts[] = {L"nodisplay", L"fixed",     L"responsive", L"fixed-height",
                                   L"fill",      L"container", L"flex-item"};

// The lists from here to kAny differ in length and are passed about as bare pointers, so each must
// end in nullptr: the loop that reads them has no other stop.
const wchar_t *const kMedia[] = {L"fixed",     L"fixed-height", L"responsive", L"fill",
                                 L"nodisplay", L"flex-item",    nullptr};
// A list of one name makes the message use its "one" wording instead of "many".
const wchar_t *const kContainer[] = {L"container", nullptr};
const wchar_t *const kFixedHeight[] = {L"fixed-height", nullptr};
const wchar_t *const kNoDisplay[] = {L"nodisplay", nullptr};
const wchar_t *const kPlayer[] = {L"fixed", L"responsive", L"fill", L"flex-item", nullptr};
const wchar_t *const kLiveList[] = {L"fixed-height", L"container", nullptr};
const wchar_t *const kAudio[] = {L"fixed", L"fixed-height", L"nodisplay", nullptr};
const wchar_t *const kVideoSite[] = {L"fixed", L"fixed-height", L"responsive", L"fill", L"flex-item", nullptr};
// Used for components without a rule of their own. It holds the same seven names as kLayouts, so
// for those components a value is reported exactly when its layout number is 0.
const wchar_t *const kAny[] = {L"fixed",     L"fixed-height", L"responsive", L"fill",
                               L"container", L"nodisplay",    L"flex-item",  nullptr};

// The allowed pointer refers to one of the static lists above, which many rows share; a change to
// such a list changes the rule of each component that uses it.
struct LayoutRule {
    const wchar_t *component;
    const wchar_t *const *allowed;
};
// The look-up runs to the end of the table without stopping at a match, so if a component were
// listed twice its last row would win.
const LayoutRule kLayoutRules[] = {
    {L"amp-ad", kMedia},
    {L"amp-anim", kMedia},
    {L"amp-apester-media", kMedia},
    {L"amp-brid-player", kMedia},
    {L"amp-brightcove", kMedia},
    {L"amp-carousel", kMedia},
    {L"amp-embed", kMedia},
    {L"amp-facebook", kMedia},
    {L"amp-fit-text", kMedia},
    {L"amp-iframe", kMedia},
    {L"amp-instagram", kMedia},
    {L"amp-jwplayer", kMedia},
    {L"amp-kaltura-player", kMedia},
    {L"amp-list", kMedia},
    {L"amp-o2-player", kMedia},
    {L"amp-pinterest", kMedia},
    {L"amp-twitter", kMedia},
    {L"amp-vine", kMedia},
    {L"amp-viz-vega", kMedia},
    {L"amp-youtube", kMedia},
    {L"amp-accordion", kContainer},
    {L"amp-soundcloud", kFixedHeight},
    {L"amp-animation", kNoDisplay},
    {L"amp-font", kNoDisplay},
    {L"amp-geo", kNoDisplay},
    {L"amp-image-lightbox", kNoDisplay},
    {L"amp-install-serviceworker", kNoDisplay},
    {L"amp-lightbox", kNoDisplay},
    {L"amp-position-observer", kNoDisplay},
    {L"amp-sidebar", kNoDisplay},
    {L"amp-sticky-ad", kNoDisplay},
    {L"amp-user-notification", kNoDisplay},
    {L"amp-ooyala-player", kPlayer},
    {L"amp-springboard-player", kPlayer},
    {L"amp-live-list", kLiveList},
    {L"amp-audio", kAudio},
    {L"amp-dailymotion", kVideoSite},
    {L"amp-gfycat", kVideoSite},
    {L"amp-hulu", kVideoSite},
    {L"amp-reach-player", kVideoSite},
    {L"amp-vimeo", kVideoSite},
};

// A non-null result promises that the engine exists and that entry 0, the tag's name, can be read.
// Callers rely on this and dereference both without testing again.
TagDis *currentTag(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    TagClass *current = engine != nullptr ? engine->getCurrentTag() : nullptr;
    return current != nullptr && current->tagDis.count > 0 ? &current->tagDis : nullptr;
}

// Folds A to Z only, so the result does not depend on the locale and other letters stay as
// written. The text must not be null.
std::wstring lowered(const wchar_t *text)
{
    std::wstring out = text;
    for (wchar_t &c : out)
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    return out;
}

// Composes the text without reporting it; program 121 places it inside another message.
StrStore exampleScript(const wchar_t *script, const wchar_t *version)
{
    return composeCheckMessage(CheckMessage::ampScriptExample, {.text1 = script, .text2 = version}, {}, false);
}

// The layout number of the current attribute of an amp- element, reporting a value its
// component does not allow; 0 outside such an attribute.
int64_t checkAmpComponentAttributes(InterpreterW &interpreter)
{
    // The element name is tested below but the attribute's name is not: whatever runs the program
    // decides which attributes get here.
    if (!interpreter.isEventMode(InterpreterW::programAttribute))
        return 0;
    TagDis *tag = currentTag(interpreter);
    if (tag == nullptr || !beginsWithAsciiNoCase(tag->getEntry(0)->name().getString(), L"amp-"))
        return 0;
    // Entry 0 is the tag's own name, so attribute indexes start at 1 and anything lower is
    // refused.
    const int64_t index = interpreter.getValueInt(21);
    if (index < 1 || !tag->isValidIndex(static_cast<uint64_t>(index)))
        return 0;
    const TagDisAtt &attribute = *tag->getEntry(static_cast<uint64_t>(index));
    const wchar_t *value = attribute.value().getString();
    // The number is the position in kLayouts plus one, which keeps 0 free for a value that is no
    // layout name: "responsive" at position 2 gives 3. The loop ends as soon as a number is found.
    int64_t layout = 0;
    for (size_t i = 0; i < std::size(kLayouts) && layout == 0; i++)
        if (equalsAsciiNoCase(value, kLayouts[i]))
            layout = static_cast<int64_t>(i) + 1;
    const wchar_t *const *allowed = kAny;
    for (const LayoutRule &rule : kLayoutRules)
        if (tag->getEntry(0)->name().equalsNoCase(rule.component))
            allowed = rule.allowed;
    // The loop goes on after a match because count must end up as the length of the list, which
    // selects the wording below.
    size_t count = 0;
    bool ok = false;
    for (; allowed[count] != nullptr; count++)
        ok = ok || equalsAsciiNoCase(value, allowed[count]);
    if (ok)
        return layout;
    // For layout="fill" on amp-accordion, the number is 5 but the list holds only "container": ok
    // stays false, count is 1, and the value is reported with the "one" wording.
    const StrStore list = joinList(allowed, 4);
    // This sentence is not reported by itself; it becomes the second text of the message below.
    const StrStore sentence = composeCheckMessage(CheckMessage::ampLayoutAllowed,
                                                  {.text1 = attribute.writtenName().getString(),
                                                   .text2 = tag->getEntry(0)->writtenName().getString(),
                                                   .text3 = list.getString()},
                                                  {count == 1 ? L"one" : L"many"}, false);
    LocStore place;
    attribute.fillValueLocation(place);
    report(interpreter, CheckMessage::ampLayoutInvalid, &place, {.text1 = value, .text2 = sentence.getString()});
    // The number is returned even for a value just reported, so 0 means an unknown name or no such
    // attribute, not a disallowed layout.
    return layout;
}

}  // namespace

namespace checks {

// Makes no test of whether the markup is prohibited: each run on a start tag reports it, so the
// choice of tags and attributes lies with whatever runs the program.
int64_t runProgram120(InterpreterW &interpreter)
{
    TagDis *tag = currentTag(interpreter);
    if (tag == nullptr)
        return 0;
    const TagDisAtt &name = *tag->getEntry(0);
    if (interpreter.isEventMode(InterpreterW::programStartTag)) {
        struct Replacement {
            const wchar_t *element, *component;
            CheckMessage message;
        };
        static const Replacement replacements[] = {{L"img", L"amp-img", CheckMessage::ampImgProhibited},
                                                   {L"video", L"amp-video", CheckMessage::ampVideoProhibited},
                                                   {L"audio", L"amp-audio", CheckMessage::ampAudioProhibited},
                                                   {L"iframe", L"amp-iframe", CheckMessage::ampIframeProhibited}};
        CheckArgs args{.text1 = name.writtenName().getString()};
        // The general message stays, with no component to suggest, unless the element is one of
        // the four in the table.
        CheckMessage message = CheckMessage::ampTagProhibited;
        for (const Replacement &r : replacements)
            if (name.name().equalsNoCase(r.element)) {
                args.text2 = r.component;
                message = r.message;
            }
        report(interpreter, message, nullptr, args);
    } else if (interpreter.isEventMode(InterpreterW::programAttribute)) {
        const int64_t index = interpreter.getValueInt(21);
        if (index < 1 || !tag->isValidIndex(static_cast<uint64_t>(index)))
            return 0;
        report(interpreter, CheckMessage::ampAttributeProhibited, nullptr,
               {.text1 = tag->getEntry(static_cast<uint64_t>(index))->writtenName().getString()});
    }
    return 0;
}

int64_t runProgram121(InterpreterW &interpreter)
{
    if (!interpreter.isEventMode(InterpreterW::programStartTag))
        return 0;
    TagDis *tag = currentTag(interpreter);
    if (tag == nullptr)
        return 0;
    ValEngine &engine = *interpreter.getEngine();
    const StrStoreEx &written = tag->getEntry(0)->writtenName();
    // Both outcomes only add a message; the use count and script check below still run.
    if (!isDocTypeFlag0x1000000(engine)) {
        StructureStore *structure = ::structure(engine);
        ZrNodeClass *html = structure != nullptr ? structure->getRoot()->findChildElement(L"html", false) : nullptr;
        if (html != nullptr && !html->isFlag80()) {
            report(interpreter, CheckMessage::ampTagOutsideAmpPage, nullptr, {.text1 = written.getString()});
        } else {
            report(interpreter, CheckMessage::ampSnippetAssumed, nullptr, {.text1 = written.getString()});
            // Only this branch, taken when the html element is absent or has flag 80, changes
            // value 3. With an html element lacking that flag, the value is left as it was.
            interpreter.setValueInt(3, 0x1000000);
        }
    }
    const std::wstring name = lowered(tag->getEntry(0)->name().getString());
    VarStore &stuff = interpreter.getVariables().findOrAdd(L"ampstuff")->value;
    // Keyed elements are found through the array's key index, however many names a page uses.
    VarStore *used = stuff.getArrayElementByName(L"elementsused", 12);
    if (used != nullptr) {
        // Anything that is not yet an array is replaced by an empty one before a key is looked up
        // in it.
        if (!used->isArray())
            used->setToEmptyArray();
        // The key is the lower-cased name, so AMP-LIST and amp-list share one count. An undefined
        // element starts at 1, and a third use makes it 3.
        VarStore *count = used->getArrayElementByName(name.c_str(), name.size());
        if (count != nullptr)
            count->setInt(count->isDefined() ? count->getInt() + 1 : int64_t{1});
    }
    SymbolValueStore &variables = interpreter.getVariables();
    // The prefix "amp-" alone has four characters, so a name must be longer to denote a component.
    // The use has already been counted by now, even when no head tag has been.
    if (variables.isEmptyOrMissing(L"headtagcount") || name.size() <= 4)
        return 0;
    for (const Component &component : kComponents) {
        if (name != component.name)
            continue;
        // With no customelements array at all, the script counts as undeclared and the message is
        // due.
        VarStore *declared = stuff.findElementByKeyText(L"customelements", 14);
        if (declared != nullptr && declared->findString(component.script, 0, false) >= 0)
            return 0;
        // Each component has its own counter inside ampstuff, such as
        // amp-list_scriptnotused_msgcount, so one component's messages do not use up another's
        // allowance.
        const std::wstring key = std::wstring(component.name) + L"_scriptnotused_msgcount";
        VarStore *counter = stuff.getArrayElementByName(key.c_str(), key.size());
        if (counter == nullptr)
            return 0;
        // The new number is stored before the limit is tested: uses one to three are reported,
        // while the fourth and later ones are counted silently.
        const int64_t shown = (counter->isDefined() ? counter->getInt() : 0) + 1;
        counter->setInt(shown);
        if (shown > 3)
            return 0;
        StrStore example = exampleScript(component.script, component.version);
        // Either of two versions is offered for this component, so the table's 0.1 example is
        // followed by one for 0.2.
        if (std::wcscmp(component.name, L"amp-carousel") == 0)
            example.append(L" OR ").append(exampleScript(component.script, L"0.2"));
        report(interpreter, component.message, nullptr, {.text1 = component.name, .text2 = example.getString()});
        return 0;
    }
    return 0;
}

int64_t runProgram122(InterpreterW &interpreter)
{
    // Stored on each run, 0 included, so that a number left by an earlier attribute is not taken
    // for this one's.
    const int64_t layout = checkAmpComponentAttributes(interpreter);
    interpreter.getVariables().setVariableInt(L"runprogram122layouttype", layout);
    return 0;
}

int64_t runProgram123(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr || !canContinue(*engine))
        return 0;
    StructureStore *structure = ::structure(*engine);
    if (structure == nullptr)
        return 0;
    ZrNodeClass *html = structure->getRoot()->findChildElement(L"html", false);
    // Without an html element nothing is reported, not even a lacking head or body.
    if (html == nullptr)
        return 0;
    ZrNodeClass *head = html->findChildElement(L"head", false);
    ZrNodeClass *body = html->findChildElement(L"body", false);
    // A head or body node that exists but has flag 80 is reported just like an absent one.
    if (head == nullptr || head->isFlag80())
        report(interpreter, CheckMessage::ampHeadRequired, nullptr);
    if (body == nullptr || body->isFlag80())
        report(interpreter, CheckMessage::ampBodyRequired, nullptr);
    // A body with flag 80 is still scanned; only an absent one ends the program here.
    if (body == nullptr)
        return 0;
    // Children by index: one pass, whatever the number of children.
    bool elementAfter = false;
    // Runs from the last child to the first, so what follows a child is known when it is reached.
    // The index is unsigned: testing it before the decrement visits 2, 1, 0 for three children and
    // nothing for an empty body, without wrapping.
    for (uint64_t i = body->getChildCount(); i-- > 0;) {
        ZrNodeClass *child = body->childAt(static_cast<int64_t>(i));
        // Text and other non-element nodes are passed over, so white space after the last style
        // element does not count as something following it.
        if (child == nullptr || !child->isElement())
            continue;
        // With children div, style amp-keyframes and p, the p sets elementAfter and the style is
        // then reported; without the p it is not. Of two such styles at the end, the earlier is
        // reported. Only direct children of body are looked at.
        if (elementAfter && child->isNamed(L"style") && child->findAttributeNoCaseWcs(L"amp-keyframes", 0) != nullptr) {
            LocStore place;
            child->getLocation(place);
            report(interpreter, CheckMessage::ampKeyframesNotLast, &place);
        }
        // Set after the test, so that an element does not count as its own follower.
        elementAfter = true;
    }
    return 0;
}

}  // namespace checks
