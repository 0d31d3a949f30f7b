// Programs 120 to 123 for pages written for the AMP component framework: markup such pages must
// not use (120), the amp- elements in use and their component scripts (121), layout values
// (122) and the page structure at the end (123).
#include <cwchar>
#include <string>

#include "api/StructureStore.h"
#include "config/ZrNodeClass.h"
#include "core/AsciiCase.h"
#include "core/StringArrayStore.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "rules/checks/CheckPrograms.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarStore.h"

namespace {

constexpr int32_t kCategoryAmp = 55;
// Kept without a trailing slash because exampleScript adds "/v0/" itself; kComponentDocs below
// ends in a slash because the component name is appended to it directly.
const wchar_t *const kScriptHost = L"https://cdn.ampproject.org";
const wchar_t *const kComponentDocs = L"https://amp.dev/documentation/components/";
const wchar_t *const kKeyframesLink = L"https://amp.dev/documentation/guides-and-tutorials/learn/spec/amphtml/#keyframes-stylesheet";

// The element name and the script that enables it are separate fields because they can differ: the
// amp-state row names the script amp-bind. The version is used just for the example script shown
// to the user.
struct Component {
    const wchar_t *name;
    const wchar_t *script;
    const wchar_t *version;
    int32_t messageId;
};
// Program 121 compares a lower-cased element name with these names by exact match, so a name
// written here with a capital would not be found. An element without a row is still counted as
// used, but gets no message about a missing script.
const Component kComponents[] = {
    {L"amp-analytics", L"amp-analytics", L"0.1", 2019111506},
    {L"amp-animation", L"amp-animation", L"0.1", 2019111300},
    {L"amp-autocomplete", L"amp-autocomplete", L"0.1", 2019111500},
    {L"amp-carousel", L"amp-carousel", L"0.1", 2019111302},
    {L"amp-geo", L"amp-geo", L"0.1", 2019111504},
    {L"amp-install-serviceworker", L"amp-install-serviceworker", L"0.1", 2019111502},
    {L"amp-lightbox", L"amp-lightbox", L"0.1", 2019111405},
    {L"amp-list", L"amp-list", L"0.1", 2019111400},
    {L"amp-position-observer", L"amp-position-observer", L"0.1", 2019111301},
    {L"amp-selector", L"amp-selector", L"0.1", 2019111101},
    {L"amp-sidebar", L"amp-sidebar", L"0.1", 2019111406},
    {L"amp-state", L"amp-bind", L"0.1", 2019111505},
    {L"amp-story", L"amp-story", L"1.0", 2019111903},
    {L"amp-story-auto-ads", L"amp-story-auto-ads", L"0.1", 2019111902},
    {L"amp-video", L"amp-video", L"0.1", 2019111403},
};

// Layout values by their number (1 nodisplay ... 7 flex-item).
const wchar_t *const kLayouts[] = {L"nodisplay", L"fixed", L"responsive", L"fixed-height", L"fill", L"container",
                                   L"flex-item"};

// The lists of allowed values end with nullptr, which checkAmpComponentAttributes relies on to
// stop counting. The same lists supply the values named in the error text.
const wchar_t *const kMedia[] = {L"fixed", L"fixed-height", L"responsive", L"fill", L"nodisplay", L"flex-item", nullptr};
const wchar_t *const kContainer[] = {L"container", nullptr};
const wchar_t *const kFixedHeight[] = {L"fixed-height", nullptr};
const wchar_t *const kNoDisplay[] = {L"nodisplay", nullptr};
const wchar_t *const kPlayer[] = {L"fixed", L"responsive", L"fill", L"flex-item", nullptr};
const wchar_t *const kLiveList[] = {L"fixed-height", L"container", nullptr};
const wchar_t *const kAudio[] = {L"fixed", L"fixed-height", L"nodisplay", nullptr};
const wchar_t *const kVideoSite[] = {L"fixed", L"fixed-height", L"responsive", L"fill", L"flex-item", nullptr};
// The fallback for a component without a row in kLayoutRules. It holds the same seven values as
// kLayouts, so for such a component just an unknown value is reported.
const wchar_t *const kAny[] = {L"fixed", L"fixed-height", L"responsive", L"fill", L"container", L"nodisplay",
                               L"flex-item", nullptr};

struct LayoutRule {
    const wchar_t *component;
    const wchar_t *const *allowed;
};
// Names are compared whole and without regard to case. The search does not stop at a match, so if
// a component had two rows the later one would apply.
const LayoutRule kLayoutRules[] = {
    {L"amp-ad", kMedia}, {L"amp-anim", kMedia}, {L"amp-apester-media", kMedia}, {L"amp-brid-player", kMedia},
    {L"amp-brightcove", kMedia}, {L"amp-carousel", kMedia}, {L"amp-embed", kMedia}, {L"amp-facebook", kMedia},
    {L"amp-fit-text", kMedia}, {L"amp-iframe", kMedia}, {L"amp-instagram", kMedia}, {L"amp-jwplayer", kMedia},
    {L"amp-kaltura-player", kMedia}, {L"amp-list", kMedia}, {L"amp-o2-player", kMedia}, {L"amp-pinterest", kMedia},
    {L"amp-twitter", kMedia}, {L"amp-vine", kMedia}, {L"amp-viz-vega", kMedia}, {L"amp-youtube", kMedia},
    {L"amp-accordion", kContainer}, {L"amp-soundcloud", kFixedHeight}, {L"amp-animation", kNoDisplay},
    {L"amp-font", kNoDisplay}, {L"amp-geo", kNoDisplay}, {L"amp-image-lightbox", kNoDisplay},
    {L"amp-install-serviceworker", kNoDisplay}, {L"amp-lightbox", kNoDisplay}, {L"amp-position-observer", kNoDisplay},
    {L"amp-sidebar", kNoDisplay}, {L"amp-sticky-ad", kNoDisplay}, {L"amp-user-notification", kNoDisplay},
    {L"amp-ooyala-player", kPlayer}, {L"amp-springboard-player", kPlayer}, {L"amp-live-list", kLiveList},
    {L"amp-audio", kAudio}, {L"amp-dailymotion", kVideoSite}, {L"amp-gfycat", kVideoSite}, {L"amp-hulu", kVideoSite},
    {L"amp-reach-player", kVideoSite}, {L"amp-vimeo", kVideoSite},
};

// Gives null when there is no engine, no current tag or a tag without entries, so a caller with a
// non-null result may read entry 0, the element name. The result points into the engine's current
// tag and is not a copy.
TagDis *currentTag(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    TagClass *current = engine != nullptr ? engine->getCurrentTag() : nullptr;
    return current != nullptr && current->tagDis.count > 0 ? &current->tagDis : nullptr;
}

// Changes A to Z alone and leaves other letters as they are. Program 121 needs this so that
// "AMP-List" and "amp-list" share one usage counter and match the same kComponents row. The text
// must not be null.
std::wstring lowered(const wchar_t *text)
{
    std::wstring out = text;
    for (wchar_t &c : out)
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    return out;
}

std::wstring quoted(const wchar_t *text)
{
    return std::wstring(L"\"") + text + L"\"";
}

// The script name is used twice, as the custom-element value and in the file name: "amp-bind" with
// version "0.1" gives a path ending in /v0/amp-bind-0.1.js.
std::wstring exampleScript(const wchar_t *script, const wchar_t *version)
{
    return std::wstring(L"<script async custom-element=\"") + script + L"\" src=\"" + kScriptHost + L"/v0/" + script +
           L"-" + version + L".js\"></script>";
}

// The layout number of the current attribute of an amp- element, reporting a value its
// component does not allow; 0 outside such an attribute.
int64_t checkAmpComponentAttributes(InterpreterW &interpreter)
{
    if (!interpreter.isEventMode(InterpreterW::programAttribute)) return 0;
    TagDis *tag = currentTag(interpreter);
    // Entry 0 of a tag is the element itself and the attributes start at 1. The attribute's own
    // name is not tested here, so the value of whichever attribute the program runs for is taken
    // as a layout value.
    if (tag == nullptr || !beginsWithAsciiNoCase(tag->getEntry(0)->name().getString(), L"amp-")) return 0;
    // Value 21 holds the index of the attribute being processed. Testing for less than 1 before
    // the cast rejects the element's own entry and keeps a negative number from turning into a
    // huge unsigned one.
    const int64_t index = interpreter.getValueInt(21);
    if (index < 1 || !tag->isValidIndex(static_cast<uint64_t>(index))) return 0;
    const TagDisAtt &attribute = *tag->getEntry(static_cast<uint64_t>(index));
    const wchar_t *value = attribute.value().getString();
    // Stays 0 for a value not in kLayouts. Otherwise it is the position plus one: "fill" is found
    // at position 4 and gives 5. The order of kLayouts therefore fixes the numbers that program
    // 122 stores.
    int64_t layout = 0;
    for (size_t i = 0; i < std::size(kLayouts) && layout == 0; i++)
        if (equalsAsciiNoCase(value, kLayouts[i])) layout = static_cast<int64_t>(i) + 1;
    const wchar_t *const *allowed = kAny;
    for (const LayoutRule &rule : kLayoutRules)
        if (tag->getEntry(0)->name().equalsNoCase(rule.component)) allowed = rule.allowed;
    // The loop runs on to the terminator even after a match, so that one pass yields both the
    // verdict and the full count. The count then picks singular or plural wording: amp-accordion
    // has one allowed value, amp-audio three.
    size_t count = 0;
    bool ok = false;
    for (; allowed[count] != nullptr; count++) ok = ok || equalsAsciiNoCase(value, allowed[count]);
    if (ok) return layout;
    StrStore text(L"The value ");
    text.append(quoted(value).c_str()).append(L" is invalid. ");
    text.append(count == 1 ? L"The allowed value for the " : L"The allowed values for the ");
    text.append(quoted(attribute.writtenName().getString()).c_str()).append(L" attribute for the <");
    text.append(tag->getEntry(0)->writtenName()).append(count == 1 ? L"> element is: " : L"> element are: ");
    text.append(joinList(allowed, 4));
    text.append(L".");
    LocStore place;
    attribute.fillValueLocation(place);
    interpreter.addErrorEx(0x1, -1, kCategoryAmp, text, &place);
    // The number is returned even after an error. For amp-accordion with "fill" the error is added
    // and 5 is still the result, so a later reader sees the layout that was written.
    return layout;
}

}  // namespace

namespace checks {

// Reports the tag or attribute it runs for without testing whether AMP forbids it; that choice
// lies with whatever starts the program. The event mode decides between the two messages, and in
// other modes nothing is reported.
int64_t runProgram120(InterpreterW &interpreter)
{
    TagDis *tag = currentTag(interpreter);
    if (tag == nullptr) return 0;
    const TagDisAtt &name = *tag->getEntry(0);
    if (interpreter.isEventMode(InterpreterW::programStartTag)) {
        StrStore text(L"The <");
        text.append(name.writtenName()).append(L"> tag is prohibited in AMP HTML documents.");
        struct Replacement {
            const wchar_t *element, *component;
            int32_t id;
        };
        static const Replacement replacements[] = {{L"img", L"amp-img", 2016072702},
                                                   {L"video", L"amp-video", 2016072703},
                                                   {L"audio", L"amp-audio", 2016072704},
                                                   {L"iframe", L"amp-iframe", 2016072705}};
        // Stays -1 for a prohibited tag that has no AMP counterpart in the table. For "img" the
        // loop adds the advice to use "amp-img" and sets 2016072702.
        int32_t id = -1;
        for (const Replacement &r : replacements)
            if (name.name().equalsNoCase(r.element)) {
                text.append(L" Use ").append(quoted(r.component).c_str()).append(L" instead.");
                id = r.id;
            }
        interpreter.addErrorEx(0x1, id, kCategoryAmp, text, nullptr);
    } else if (interpreter.isEventMode(InterpreterW::programAttribute)) {
        const int64_t index = interpreter.getValueInt(21);
        if (index < 1 || !tag->isValidIndex(static_cast<uint64_t>(index))) return 0;
        StrStore text(L"The ");
        text.append(quoted(tag->getEntry(static_cast<uint64_t>(index))->writtenName().getString()).c_str());
        text.append(L" attribute may not appear here in AMP HTML documents.");
        interpreter.addErrorEx(0x1, -1, kCategoryAmp, text, nullptr);
    }
    return 0;
}

// Works in three steps on each start tag: it checks that the document is marked as AMP, counts the
// element under "ampstuff", then reports a component whose script was not declared. The first step
// does not end the program, so one tag can lead to two messages.
int64_t runProgram121(InterpreterW &interpreter)
{
    if (!interpreter.isEventMode(InterpreterW::programStartTag)) return 0;
    TagDis *tag = currentTag(interpreter);
    if (tag == nullptr) return 0;
    ValEngine &engine = *interpreter.getEngine();
    const StrStoreEx &written = tag->getEntry(0)->writtenName();
    if (!engine.isDocTypeFlag0x1000000()) {
        StructureStore *structure = engine.structure();
        ZrNodeClass *html = structure != nullptr ? structure->getRoot()->findChildElement(L"html", false) : nullptr;
        // An html element that carries flag 80 counts the same as a missing one, and so does a
        // missing structure. All of these lead to the snippet message below instead of the error.
        if (html != nullptr && !html->isFlag80()) {
            StrStore text(L"The <");
            text.append(written).append(L"> AMP HTML tag was used but the <html> tag and/or the DOCTYPE did not "
                                        L"indicate that this is an AMP HTML document. If this is an AMP document "
                                        L"then use the \"amp\" attribute with the <html> tag and the DOCTYPE "
                                        L"<!doctype html>.");
            interpreter.addErrorEx(0x1, -1, kCategoryAmp, text, nullptr);
        } else {
            StrStore text(L"[Info] The <");
            text.append(written).append(L"> tag was used so assuming this document is a snippet from an AMP HTML "
                                        L"document.");
            interpreter.addInfoEx(0x1, 2016071904, kCategoryAmp, text, nullptr);
            // Done in the snippet case alone. After the error above, value 3 is left as it was.
            interpreter.setValueInt(3, 0x1000000);
        }
    }
    const std::wstring name = lowered(tag->getEntry(0)->name().getString());
    VarStore &stuff = interpreter.getVariables().findOrAdd(L"ampstuff")->value;
    // Keyed elements are found through the array's key index, however many names a page uses.
    VarStore *used = stuff.getArrayElementByName(L"elementsused", 12);
    if (used != nullptr) {
        if (!used->isArray()) used->setToEmptyArray();
        VarStore *count = used->getArrayElementByName(name.c_str(), name.size());
        // A counter not yet defined starts at 1 and later uses add 1, so three amp-list tags leave
        // 3.
        if (count != nullptr) count->setInt(count->isDefined() ? count->getInt() + 1 : int64_t{1});
    }
    SymbolValueStore &variables = interpreter.getVariables();
    // Without a value in "headtagcount" the complaint about the <head> section is skipped. The
    // length test drops names with nothing after the four characters of "amp-". Both tests come
    // after the counting, so the element is recorded either way.
    if (variables.isEmptyOrMissing(L"headtagcount") || name.size() <= 4) return 0;
    for (const Component &component : kComponents) {
        if (name != component.name) continue;
        VarStore *declared = stuff.findElementByKeyText(L"customelements", 14);
        // The search is for the script name, not the element name, so amp-state is satisfied by a
        // declared "amp-bind". If the list of declared scripts does not exist, the script is
        // treated as missing.
        if (declared != nullptr && declared->findString(component.script, 0, false) >= 0) return 0;
        // Each component has its own counter, for example "amp-list_scriptnotused_msgcount", so
        // many messages for one component do not use up the allowance of another.
        const std::wstring key = std::wstring(component.name) + L"_scriptnotused_msgcount";
        VarStore *counter = stuff.getArrayElementByName(key.c_str(), key.size());
        if (counter == nullptr) return 0;
        const int64_t shown = (counter->isDefined() ? counter->getInt() : 0) + 1;
        // Stored before the limit is tested, so the counter goes on rising after the third
        // message. The limit of 3 must agree with the number given to appendShownTimesNote below.
        counter->setInt(shown);
        if (shown > 3) return 0;
        StrStore text(L"The required script that allows the use of ");
        text.append(quoted(component.name).c_str());
        text.append(L" elements in AMP documents was not used in the <head> section.");
        if (engine.showMoreInfoLinks()) {
            text.append(L" Example of the missing required script: ");
            text.append(exampleScript(component.script, component.version).c_str());
            // amp-carousel is the one component for which a second script version is offered
            // beside the one in its row.
            if (std::wcscmp(component.name, L"amp-carousel") == 0)
                text.append(L" OR ").append(exampleScript(component.script, L"0.2").c_str());
            text.append(L".");
        }
        text.append(L" Visit ").append(kComponentDocs).append(component.name).append(L"/ for more information.");
        text.appendShownTimesNote(3);
        interpreter.addErrorEx(0x1, component.messageId, kCategoryAmp, text, nullptr);
        return 0;
    }
    return 0;
}

// The result is stored on every run, including 0 when the value is unknown or the program runs
// outside an amp- element's attribute, so the number from an earlier attribute is not left behind.
int64_t runProgram122(InterpreterW &interpreter)
{
    const int64_t layout = checkAmpComponentAttributes(interpreter);
    interpreter.getVariables().setVariableInt(L"runprogram122layouttype", layout);
    return 0;
}

// Needs a structure in which an html element can be found; without one it ends silently. The head
// and body tests are independent, so a page lacking both gets two errors.
int64_t runProgram123(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr || !engine->canContinue()) return 0;
    StructureStore *structure = engine->structure();
    if (structure == nullptr) return 0;
    ZrNodeClass *html = structure->getRoot()->findChildElement(L"html", false);
    if (html == nullptr) return 0;
    ZrNodeClass *head = html->findChildElement(L"head", false);
    ZrNodeClass *body = html->findChildElement(L"body", false);
    if (head == nullptr || head->isFlag80())
        interpreter.addErrorEx(0x1, 2016072700, kCategoryAmp,
                               StrStore(L"The <head> tag is required in AMP HTML documents but is either missing or "
                                        L"misplaced. Note: This tag is optional in HTML."),
                               nullptr);
    if (body == nullptr || body->isFlag80())
        interpreter.addErrorEx(0x1, 2016072701, kCategoryAmp,
                               StrStore(L"The <body> tag is required in AMP HTML documents but is either missing or "
                                        L"misplaced. Note: This tag is optional in HTML."),
                               nullptr);
    // Just a missing body ends the program here. A body that is present but carries flag 80 was
    // reported above, and its children are still examined.
    if (body == nullptr) return 0;
    // Children by index: one pass, whatever the number of children.
    bool elementAfter = false;
    // The index is tested before it is lowered, which lets an unsigned counter run down to 0:
    // three children are visited as 2, 1, 0, and an empty body skips the loop.
    for (uint64_t i = body->getChildCount(); i-- > 0;) {
        ZrNodeClass *child = body->childAt(static_cast<int64_t>(i));
        // Children that are not elements are passed over without setting elementAfter, so text
        // after the style element does not make it misplaced.
        if (child == nullptr || !child->isElement()) continue;
        // Walking from the end, elementAfter means that an element child follows this one. With
        // style then div, div is seen first and the style is reported; with div then style, the
        // style is seen first and accepted. Of two keyframes styles the earlier one is reported.
        if (elementAfter && child->isNamed(L"style") && child->findAttributeNoCaseWcs(L"amp-keyframes", 0) != nullptr) {
            StrStore text(L"The <style> tag with \"amp-keyframes\" must be the last child of <body>.");
            text.appendWord(L"Visit ");
            text.append(kKeyframesLink).append(L" for more information.");
            LocStore place;
            child->getLocation(place);
            interpreter.addErrorEx(0x1, 2019112001, kCategoryAmp, text, &place);
        }
        // Set after the test above, so the last element child cannot be reported for its own
        // presence.
        elementAfter = true;
    }
    return 0;
}

}  // namespace checks
