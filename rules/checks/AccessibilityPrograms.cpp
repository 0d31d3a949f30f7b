// Programs 9 to 15: scripts and programmatic objects, device-dependent event handlers,
// meaningless frame titles, "javascript:" links, reading without style sheets, presentational
// elements and skipped heading levels. Each gives its advice once (or a few times) per document
// through a counter in the document's variables.
#include <cwchar>
#include <string>

#include "engine/TagClass.h"
#include "core/WideText.h"
#include "engine/ValEngine.h"
#include "rules/checks/AccessibilityPrograms.h"
#include "rules/interp/InterpreterW.h"
#include "vocab/MediaTypeClasses.h"

namespace {

// The programs below file messages guarded by isValidatorFlags2Bit21 under the WCAG 1 category and
// those guarded by isValidatorFlags2Bit22 under the Section 508 one. The flag word passed with a
// message follows a similar pattern: 0x31 goes with WCAG 1 priority 1, 0x51 with priority 2 and
// 0x8011 with WCAG 2, while the others use 0x11. A new message should keep its category and flag
// word in step with its guard.
constexpr int32_t kCategorySection508 = 1;
constexpr int32_t kCategoryWcag1 = 2;
constexpr int32_t kCategoryTips = 3;
constexpr int32_t kCategoryGeneral = 4;
constexpr int32_t kCategoryWcag2 = 23;
constexpr int32_t kCategoryWcag2OrGeneral = 29;

const wchar_t *const kLinkScripts = L"https://www.w3.org/TR/WCAG10-HTML-TECHS/#scripts";
const wchar_t *const kLinkF43 = L"https://www.w3.org/WAI/WCAG21/Techniques/failures/F43";
const wchar_t *const kLinkF54 = L"https://www.w3.org/WAI/WCAG21/Techniques/failures/F54";
const wchar_t *const kLinkG90 = L"https://www.w3.org/WAI/WCAG21/Techniques/general/G90";
const wchar_t *const kLinkH69 = L"https://www.w3.org/WAI/WCAG21/Techniques/html/H69";
const wchar_t *const kLinkSCR2 = L"https://www.w3.org/WAI/WCAG21/Techniques/client-side-script/SCR2";

const wchar_t *const kOnce = L"This message is displayed only once.";

// Changes only A to Z and leaves other characters alone, so the result does not depend on the
// locale.
wchar_t asciiLower(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

// The tag at hand, its engine and its name; empty without an engine or a tag.
struct CurrentTag {
    ValEngine *engine = nullptr;
    TagClass *tag = nullptr;

    // A missing engine, tag or name entry all end in a null tag, so ok() is the one test a program
    // needs. Once it holds, the engine pointer can be dereferenced too.
    explicit CurrentTag(InterpreterW &interpreter)
    {
        engine = interpreter.getEngine();
        tag = engine != nullptr ? engine->getCurrentTag() : nullptr;
        if (tag == nullptr || tag->tagDis.getEntry(0) == nullptr) tag = nullptr;
    }
    bool ok() const { return tag != nullptr; }
    // Must be called only after ok() has returned true, as must namePlace() and attribute(): none
    // of them tests the tag pointer again.
    const StrStore &name() const { return tag->tagDis.getEntry(0)->name(); }
    LocStore namePlace() const
    {
        LocStore place;
        tag->tagDis.getEntry(0)->fillNameLocation(place);
        return place;
    }
    // The attribute of the name (ignoring case), null when absent.
    TagDisAtt *attribute(const wchar_t *attributeName) const
    {
        const int64_t index = tag->tagDis.findAttNoCase(attributeName);
        // Index 0 is the element's own name, so it is turned into null together with the result
        // for an absent attribute.
        return index > 0 ? tag->tagDis.getEntry(static_cast<uint64_t>(index)) : nullptr;
    }
};

LocStore valuePlace(const TagDisAtt &entry)
{
    LocStore place;
    entry.fillValueLocation(place);
    return place;
}

StrStore quoted(const wchar_t *text)
{
    StrStore out(L"\"");
    return out.append(text).append(L"\"");
}

}  // namespace

namespace checks {

// Gives up to three messages at the first script or object that reaches the counter: a general
// tip, then the WCAG 1 and Section 508 versions if those checks are on.
int64_t runProgram9(InterpreterW &interpreter)
{
    CurrentTag current(interpreter);
    if (!current.ok()) return 0;
    ValEngine &engine = *current.engine;
    if (equalsNoCase(current.name().getString(), L"script")) {
        const TagDisAtt *type = current.attribute(L"type");
        // A script element whose type is not a script media type only carries data. It leaves
        // before the counter is touched, so it cannot use up the single turn of a real script
        // further down. A missing or empty type counts as a script.
        if (type != nullptr && type->resolvedValue().isNotEmpty() &&
            !isScriptMediaType(type->resolvedValue().getString()))
            return 0;
    }
    // One counter covers all three messages, so they appear together at the same element or not at
    // all.
    if (interpreter.incrementMsgCount(L"scriptappletobjectaccessibility_msgcount") != 1) return 0;
    const LocStore place = current.namePlace();
    StrStore text(L"When designing web pages, consider that scripts (like JavaScript) and programmatic objects may "
                  L"pose potential accessibility problems for users.");
    engine.appendMoreInfo(text, kLinkScripts);
    text.appendWord(kOnce);
    interpreter.addInfoEx(0x11, 2003012702, kCategoryTips, text, &place);
    // Shared by the WCAG 1 and Section 508 texts. It has no full stop because both go on with
    // their own punctuation.
    const wchar_t *example = L"(for example, consider using the <noscript> element to provide functional HTML/text "
                             L"for <script> elements)";
    if (engine.isValidatorFlags2Bit21() && engine.isWcag1Priority1()) {
        StrStore p1(L"Ensure that pages are usable when scripts, applets, or other programmatic objects are turned off "
                    L"or not supported ");
        p1.append(example).append(L". If this is not possible, provide equivalent information on an alternative "
                                  L"accessible page [P1, 6.3].");
        p1.appendWord(kOnce);
        interpreter.addInfoEx(0x31, 2003012403, kCategoryWcag1, p1, &place);
    }
    if (engine.isValidatorFlags2Bit22()) {
        StrStore s508(L"When pages utilize scripting languages to display content, or to create interface elements, "
                      L"the information provided by the script shall be identified with functional text that can be "
                      L"read by assistive technology [Section 1194.22 (l)]. Ensure that all the programmatic objects "
                      L"and elements on this page conform to this requirement ");
        s508.append(example).append(L". This requirement helps ensure that user agents that don't support these "
                                    L"objects or that have them turned off will still be able to provide the user "
                                    L"with usable content.");
        s508.appendWord(kOnce);
        interpreter.addInfoEx(0x11, 2003012404, kCategorySection508, s508, &place);
    }
    return 0;
}

// Works on the event handler attribute at hand rather than on the element, which is why it asks
// the engine for the current attribute and does not use CurrentTag.
int64_t runProgram10(InterpreterW &interpreter)
{
    if (!interpreter.isProgramTypeIn(1056, L"runProgram(10)")) return 0;
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr || !engine->isAccessibilityChecking()) return 0;
    TagDisAtt *handler = engine->currentAttribute();
    TagClass *tag = engine->getCurrentTag();
    if (handler == nullptr || tag == nullptr) return 0;
    const LocStore place = valuePlace(*handler);
    // The counter is raised before the WCAG 1 settings are tested. The first handler therefore
    // takes the only turn, whether or not the message is wanted.
    if (interpreter.incrementMsgCount(L"onmouseeventsaccessibility_msgcount") == 1 &&
        engine->isValidatorFlags2Bit21() && engine->isWcag1Priority2()) {
        StrStore text(L"For scripts, use logical event handlers instead of device-dependent event handlers [P2, 9.3]. "
                      L"Such device-dependent event handlers (like the \"onmouse\" handlers) can cause many "
                      L"accessibility problems because they require a specific device in order to work. One solution "
                      L"for the \"onmouseout\" and \"onmouseover\" handlers may be to duplicate their functionality "
                      L"by also using the logical \"onblur\" and \"onfocus\" handlers. Consider other solutions for "
                      L"other device-dependent handlers.");
        text.appendWord(kOnce);
        interpreter.addInfoEx(0x51, 2003012701, kCategoryWcag1, text, &place);
    }
    if (!engine->isWcag2Checking()) return 0;
    const wchar_t *name = handler->name().getString();
    // A mouse handler with its logical partner on the same element is accepted, for example
    // onmouseout next to onblur. Only the presence of the partner is tested, not what it does.
    // Returning before the counter keeps accepted pairs from using up one of the three messages.
    // Other handlers, such as onmousedown, have no partner here and go on to the warning.
    if ((equalsNoCase(name, L"onmouseout") && tag->tagDis.findAttNoCase(L"onblur") > 0) ||
        (equalsNoCase(name, L"onmouseover") && tag->tagDis.findAttNoCase(L"onfocus") > 0))
        return 0;
    if (interpreter.incrementMsgCount(L"runprogram10wcag20_msgcount") > 3) return 0;
    StrStore text(L"Device-dependent event handlers like \"onmouse\" events should not be the only mechanism "
                  L"available to invoke a function or event (what if the user has no mouse?) [A, 2.1.1; F54, G90, "
                  L"SCR2] [AAA, 2.1.3; G90, SCR2].");
    // The examples and the links are added only when the user wants further information; the
    // warning itself is given either way.
    if (engine->showMoreInfoLinks()) {
        text.appendWord(L"For example, \"onmouseout\" handlers should have an equivalent \"onblur\" handler and "
                        L"\"onmouseover\" handlers should have an equivalent \"onfocus\" handler. Use logical event "
                        L"handlers (which are not device-dependent) whenever possible.");
        StrStore visit(L"Visit ");
        visit.append(kLinkF54).append(L", ").append(kLinkG90).append(L" and ").append(kLinkSCR2);
        visit.append(L" for more information.");
        text.appendWord(visit);
    }
    text.appendShownTimesNote(3);
    interpreter.addMessage(0x8011, 2012030800, InterpreterW::msgWarning, kCategoryWcag2OrGeneral, text, &place);
    return 0;
}

// Reports a frame title that consists of nothing but a position word. There is no counter, so each
// such title is reported, and the two guidelines are tested separately, so one title can get both
// warnings.
int64_t runProgram11(InterpreterW &interpreter)
{
    CurrentTag current(interpreter);
    if (!current.ok()) return 0;
    ValEngine &engine = *current.engine;
    const TagDisAtt *title = current.attribute(L"title");
    if (title == nullptr || title->hasNoValue()) return 0;
    std::wstring plain;
    const StrStore &value = title->resolvedValue();
    for (size_t i = 0; i < value.length(); i++) {
        const wchar_t c = value.getString()[i];
        // Keeps only ASCII letters and digits, in lower case, so that punctuation and spaces
        // cannot hide a match. The title "- Top -" becomes "top" and is reported; "Top 2" becomes
        // "top2" and "top menu" becomes "topmenu", and neither is. A title without letters or
        // digits becomes empty and matches no word.
        if ((c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'))
            plain.push_back(asciiLower(c));
    }
    static const wchar_t *const meaningless[] = {L"bottom", L"top", L"middle", L"center", L"left", L"right"};
    bool found = false;
    for (const wchar_t *word : meaningless) found = found || plain == word;
    if (!found) return 0;
    // The ending is the same for both guidelines. It starts with a space because it is appended
    // directly after the full stop of each opening sentence.
    StrStore tail(L" ");
    tail.append(quoted(title->value().getString()));
    tail.append(L" is probably not a useful and meaningful frame title. Examples of good frame titles: \"Table of "
                L"Contents\", \"Where the content is displayed\", and \"Sitewide navigation bar\" (or simply "
                L"\"Navigation\").");
    const LocStore place = valuePlace(*title);
    if (engine.isValidatorFlags2Bit21() && engine.isWcag1Priority1()) {
        StrStore text(L"Frame titles should be useful and meaningful to faciliate frame identification and navigation "
                      L"[P1, 12.1].");
        text.append(tail);
        interpreter.addWarningEx(0x31, 2003012703, kCategoryWcag1, text, &place);
    }
    if (engine.isValidatorFlags2Bit22()) {
        StrStore text(L"Frames must be titled with text that faciliates frame identification and navigation "
                      L"[Section 1194.22 (i)].");
        text.append(tail);
        interpreter.addWarningEx(0x11, 2003012704, kCategorySection508, text, &place);
    }
    return 0;
}

// Handles links whose trimmed address starts with "javascript:" in any case. There are two
// separate messages with separate counters: the WCAG 1 one up to three times, and the general one
// once.
int64_t runProgram12(InterpreterW &interpreter)
{
    CurrentTag current(interpreter);
    if (!current.ok() || !current.engine->isAccessibilityChecking()) return 0;
    ValEngine &engine = *current.engine;
    const TagDisAtt *href = current.attribute(L"href");
    if (href == nullptr || href->hasNoValue()) return 0;
    const StrStore &value = href->resolvedValue();
    // Trims with a half-open range from first to last. The second loop stops at first, so a value
    // of white space alone gives an empty string and does not run past the start.
    size_t first = 0, last = value.length();
    while (first < last && isHtmlWhitespace(value.getString()[first])) first++;
    while (last > first && isHtmlWhitespace(value.getString()[last - 1])) last--;
    const std::wstring trimmed(value.getString() + first, last - first);
    // The prefix is 11 characters long, colon included, so a relative address such as
    // "javascript.html" is not taken for a script link.
    if (trimmed.size() < 11 || !equalsNoCase(trimmed.substr(0, 11).c_str(), L"javascript:")) return 0;
    // Up to 39 characters the link is quoted in full, as with the 18 characters of
    // "javascript:void(0)". A longer one is shown by its prefix only, which keeps the message
    // short.
    const bool whole = trimmed.size() <= 39;
    const std::wstring shown = whole ? trimmed : L"javascript:";
    const LocStore place = valuePlace(*href);
    // A message a text filter of the message-id settings refused gives its turn to another link.
    auto giveBack = [&](int32_t answer, const wchar_t *counter) {
        // The turn goes back only when the message quoted the link in full, since another link
        // then gives a different text that the filter may accept. Shortened texts all show the
        // same prefix, so another long link would bring little new.
        if (whole && (answer & 0x2) != 0) interpreter.addToIntVariable(counter, -1);
    };
    if (engine.isValidatorFlags2Bit21() && engine.isWcag1Priority1()) {
        const int64_t count = interpreter.incrementMsgCount(L"hrefjavascriptp163accessibility_msgcount");
        if (count <= 3) {
            StrStore text(L"Pages should be usable when programmatic objects are turned off or not supported. For "
                          L"example, do not use \"");
            text.append(shown.c_str()).append(L"\" links unless the page is still usable when scripting is turned off "
                                              L"or not available.");
            // The closing remark belongs to the third message. If that one is refused and its turn
            // given back, the counter falls from 3 to 2, and the next link reaches 3 again and
            // carries the remark.
            if (count == 3)
                text.append(L" This is the last time that this message will be generated. There may be other \"href\" "
                            L"attributes with \"javascript:\" links.");
            text.append(L" [P1, 6.3]");
            // The answer of addWarning is needed here to learn whether the message was refused.
            // The counter name must be the one raised above, or the turn would go back to the
            // wrong message.
            giveBack(interpreter.addWarning(0x31, 2003012706, kCategoryWcag1, text, &place),
                     L"hrefjavascriptp163accessibility_msgcount");
        }
    }
    // Raised for every script link, whatever the WCAG 1 settings, so the general warning can
    // appear beside the one above for the same link.
    if (interpreter.incrementMsgCount(L"hrefjavascriptaccessibility_msgcount") == 1) {
        StrStore text(L"Using \"javascript:\" links may cause accessibility problems when scripting is not supported or "
                      L"is turned off. If \"");
        text.append(shown.c_str()).append(L"\" links are used, then make sure that the page is usable when scripting "
                                          L"is not available.");
        text.appendWord(kOnce);
        giveBack(interpreter.addWarning(0x11, 2003012707, kCategoryGeneral, text, &place),
                 L"hrefjavascriptaccessibility_msgcount");
    }
    return 0;
}

// Reminds the author once that the document must be readable without style sheets. The element
// only supplies the location; nothing about it is examined, so the choice of when to run this lies
// with the caller.
int64_t runProgram13(InterpreterW &interpreter)
{
    CurrentTag current(interpreter);
    if (!current.ok() || !current.engine->isAccessibilityChecking()) return 0;
    ValEngine &engine = *current.engine;
    // The turn is used before the two guidelines are tested. With neither switched on, the program
    // stays silent for the rest of the document.
    if (interpreter.incrementMsgCount(L"stylesheetworkwithoutaccessibility_msgcount") != 1) return 0;
    const wchar_t *reason = L"This means that when a document is rendered without its associated style sheet(s) that "
                            L"it is still possible to read it.";
    const LocStore place = current.namePlace();
    if (engine.isValidatorFlags2Bit21() && engine.isWcag1Priority1()) {
        StrStore text(L"Documents should be organized so they can be read without style sheets [P1, 6.1]. ");
        text.append(reason).appendWord(kOnce);
        interpreter.addInfoEx(0x31, 2003012800, kCategoryWcag1, text, &place);
    }
    if (engine.isValidatorFlags2Bit22()) {
        StrStore text(L"Documents must be organized so they are readable without requiring an associated style sheet "
                      L"[Section 1194.22 (d)]. ");
        text.append(reason).appendWord(kOnce);
        interpreter.addInfoEx(0x11, 2003012801, kCategorySection508, text, &place);
    }
    return 0;
}

// Advises style sheets in place of presentational elements. Elements that still have a meaning in
// HTML5 (small, i, b, u) each get their own information message once; all others share a single
// warning.
int64_t runProgram14(InterpreterW &interpreter)
{
    CurrentTag current(interpreter);
    if (!current.ok() || !current.engine->isAccessibilityChecking()) return 0;
    ValEngine &engine = *current.engine;
    // The message is given in any case. WCAG 1 priority 2 only changes its category, its flags and
    // the reference in the opening sentence.
    const bool p2 = engine.isValidatorFlags2Bit21() && engine.isWcag1Priority2();
    const int32_t category = p2 ? kCategoryWcag1 : kCategoryGeneral;
    const uint32_t flags = p2 ? 0x51 : 0x11;
    const wchar_t *t = current.name().getString();
    StrStore text(L"Style sheets should be used to control layout and presentation");
    text.append(p2 ? L" [P2, 3.3]. " : L". ");
    const LocStore place = current.namePlace();
    // One row for each element with a text of its own. The middle part is a template in which {T}
    // stands for the element name, and it starts with ">" because the code writes the "<" and the
    // name just before it.
    struct Semantic {
        const wchar_t *name;
        const wchar_t *counter;
        int32_t id;
        const wchar_t *middle;  // after "If <T"
    };
    static const Semantic semantic[] = {
        {L"small", L"smallelementpresentationalaccessibility_msgcount", 2011082000,
         L"> is being used just for smaller text then CSS should be used instead. If using <{T}> for semantic "
         L"reasons, like for disclaimers, caveats, legal restrictions, attribution, or copyrights, then it should be "
         L"acceptable. Use HTML elements only for content and structure and not for layout and presentation."},
        {L"i", L"ielementpresentationalaccessibility_msgcount", 2011091306,
         L"> is being used just for italic text then CSS should be used instead. If using <{T}> for semantic reasons, "
         L"like for representing text in an alternate voice or mood, or otherwise offset from the normal prose in a "
         L"manner indicating a different quality of text, then it should be acceptable. Use HTML elements only for "
         L"content and structure and not for layout and presentation."},
        {L"b", L"belementpresentationalaccessibility_msgcount", 2011091307,
         L"> is being used just for bold text then CSS should be used instead. If using <{T}> for semantic reasons, "
         L"like for representing text to which attention is being drawn for utilitarian purposes (without conveying "
         L"any extra importance and with no implication of an alternate voice or mood), then it should be "
         L"acceptable. Note: Use <{T}> as a last resort when no other element is appropriate. Use HTML elements only "
         L"for content and structure and not for layout and presentation."},
        {L"u", L"uelementpresentationalaccessibility_msgcount", 2011091400,
         L"> is being used just for underlined text then CSS should be used instead (text-decoration: underline). If "
         L"using <{T}> for semantic reasons, like for representing text with an unarticulated, though explicitly "
         L"rendered, non-textual annotation, such as labeling the text as being misspelt, then it should be "
         L"acceptable. Note: The <{T}> element is often rendered with an underline. Therefore, it is recommended "
         L"that <{T}> be avoided where it could be confused for a hyperlink. Use HTML elements only for content and "
         L"structure and not for layout and presentation."},
    };
    for (const Semantic &element : semantic) {
        if (!equalsNoCase(t, element.name)) continue;
        // A repeated element ends the program here and does not fall through to the shared
        // warning. A second <b> is therefore silent and leaves the shared turn for an element such
        // as <font>.
        if (interpreter.incrementMsgCount(element.counter) != 1) return 0;
        text.append(L"The <").append(t).append(L"> element is a presentational element in HTML 4 but not in HTML5. "
                                               L"If <").append(t);
        std::wstring middle(element.middle);
        // Replaces each three-character {T} with the element name, so "<{T}>" becomes "<b>" for b.
        // The search goes on behind the inserted name, so inserted text is not scanned again and
        // the loop ends for any name.
        for (size_t at = middle.find(L"{T}"); at != std::wstring::npos; at = middle.find(L"{T}", at))
            middle.replace(at, 3, t), at += std::wcslen(t);
        text.append(middle.c_str()).appendWord(kOnce);
        interpreter.addInfoEx(flags, element.id, category, text, &place);
        return 0;
    }
    // One counter serves all remaining elements: after a <font> has been reported, a later
    // <center> gets no message.
    if (interpreter.incrementMsgCount(L"cssinsteadofpresentationalelementsaccessibility_msgcount") != 1) return 0;
    // The list decides only whether the sentence adds that the element is obsolete in HTML5. An
    // element missing from it is still reported, just without those words.
    static const wchar_t *const obsolete[] = {
        L"acronym", L"applet", L"basefont", L"bgsound", L"big", L"blink", L"center", L"command", L"dir", L"font",
        L"frame", L"frameset", L"isindex", L"keygen", L"listing", L"marquee", L"menuitem", L"multicol", L"nextid",
        L"nobr", L"noembed", L"noframes", L"plaintext", L"rb", L"rtc", L"spacer", L"strike", L"tt", L"xmp"};
    bool isObsolete = false;
    for (const wchar_t *name : obsolete) isObsolete = isObsolete || equalsNoCase(t, name);
    text.append(L"The <").append(t).append(L"> element is a presentational element");
    if (isObsolete) text.append(L" and is obsolete in HTML5");
    text.append(L". Elements that are often used for presentation include <font>, <b>, <i>, <big>, <u>, and others. "
                L"Using style sheets (CSS) for presentational styling instead. Use HTML elements only for content and "
                L"structure and not for layout and presentation. Use the <em> and <strong> elements for structural "
                L"emphasis.");
    text.appendWord(kOnce);
    interpreter.addWarningEx(flags, 2003012802, category, text, &place);
    return 0;
}

// Reports the first skipped heading level. The program does not compare levels itself but states
// the skip as a fact, so it must be run only for a heading where the caller has found one.
int64_t runProgram15(InterpreterW &interpreter)
{
    CurrentTag current(interpreter);
    if (!current.ok() || !current.engine->isAccessibilityChecking()) return 0;
    ValEngine &engine = *current.engine;
    // Leaves before the counter when neither guideline family is on, so the single turn is not
    // spent needlessly.
    if (!engine.isValidatorFlags2Bit21() && !engine.isWcag2Checking()) return 0;
    // Both messages hang on this one turn. The conditions below are narrower than the test above,
    // as they also ask for priority 2 or level A, so the turn can pass without a message.
    if (interpreter.incrementMsgCount(L"headingorderaccessibility_msgcount") != 1) return 0;
    const wchar_t *t = current.name().getString();
    const LocStore place = current.namePlace();
    if (engine.isValidatorFlags2Bit21() && engine.isWcag1Priority2()) {
        StrStore text(L"Heading elements should be used to convey structure and should be used according to "
                      L"specification [P2, 3.5]. Order heading elements properly and avoid skipping levels. For "
                      L"example, <h2> should be used after <h1> and <h5> should be used after <h4>. The <");
        text.append(t).append(L"> level was used without first using the prior level.").appendWord(kOnce);
        interpreter.addWarningEx(0x51, 2003013001, kCategoryWcag1, text, &place);
    }
    // Independent of the WCAG 1 message: with both guidelines on, the same heading gets two
    // warnings at the same place.
    if (engine.isWcag2Checking() && engine.isWcag2LevelA()) {
        StrStore text(L"Avoid skipping heading levels [A, 1.3.1]. For example, <h2> should be used after <h1> and <h5> "
                      L"should be used after <h4>. The <");
        text.append(t).append(L"> level was used without first using the prior level. Note: Don't use heading "
                              L"elements for only presentational effect [A, 1.3.1; F43]. Visit ");
        text.append(kLinkF43).append(L" for more information. Do use a heading element to begin each section of "
                                     L"content [A, 2.4.1; H69]. Visit ");
        text.append(kLinkH69).append(L" for more information.").appendWord(kOnce);
        interpreter.addWarningEx(0x8011, 2009101401, kCategoryWcag2, text, &place);
    }
    return 0;
}

}  // namespace checks
