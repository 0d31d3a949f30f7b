// Programs 9 to 15: scripts and programmatic objects, device-dependent event handlers,
// meaningless frame titles, "javascript:" links, reading without style sheets, presentational
// elements and skipped heading levels. Each gives its advice once (or a few times) per document
// through a counter in the document's variables.
#include <cwchar>
#include <string>

#include "checks/programs/AccessibilityPrograms.h"
#include "checks/programs/CheckKit.h"
#include "core/WideText.h"
#include "engine/CheckReport.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineServices.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "engine/tags/TagRules.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "text/UrlCharacters.h"
#include "vocab/MediaTypeClasses.h"

namespace {

// Changes only A to Z and doesn't depend on the locale, which suits the letters and digits that
// the frame title test keeps.
wchar_t asciiLower(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

using checks::CurrentTag;

LocStore valuePlace(const TagDisAtt &entry)
{
    LocStore place;
    entry.fillValueLocation(place);
    return place;
}

}  // namespace

namespace checks {

// Gives its advice for the first element that gets past the script type test; later ones only
// raise the counter.
int64_t runProgram9(InterpreterW &interpreter)
{
    CurrentTag current(interpreter);
    if (!current.ok())
        return 0;
    ValEngine &engine = *current.engine;
    // A script whose type is present, not empty and not a script media type holds data, so it
    // leaves before the counter and doesn't use up the single note. A missing or empty type counts
    // as a script. Elements with other names skip this test.
    if (equalsNoCase(current.name(), L"script")) {
        const TagDisAtt *type = current.attribute(L"type");
        if (type != nullptr && type->resolvedValue().isNotEmpty() &&
            !isScriptMediaType(type->resolvedValue().getString()))
            return 0;
    }
    if (incrementMsgCount(interpreter, L"scriptappletobjectaccessibility_msgcount") != 1)
        return 0;
    const LocStore place = current.namePlace();
    report(interpreter, CheckMessage::scriptsAndObjects, &place);
    // These additions depend on the same first element as the general note, so each can appear at
    // most once per document.
    if (isValidatorFlags2Bit21(engine) && isWcag1Priority1(engine))
        report(interpreter, CheckMessage::scriptsOffWcag1, &place);
    if (isValidatorFlags2Bit22(engine))
        report(interpreter, CheckMessage::scriptsOffSection508, &place);
    return 0;
}

// Checks one event handler attribute in two independent parts: a WCAG 1 note for the first handler
// only, and a WCAG 2 message for up to three handlers that lack a keyboard counterpart.
int64_t runProgram10(InterpreterW &interpreter)
{
    if (!interpreter.isProgramTypeIn(1056, L"runProgram(10)"))
        return 0;
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr || !isAccessibilityChecking(*engine))
        return 0;
    TagDisAtt *handler = currentAttribute(*engine);
    TagClass *tag = engine->getCurrentTag();
    if (handler == nullptr || tag == nullptr)
        return 0;
    const LocStore place = valuePlace(*handler);
    // The counter is raised before the option tests, so the first handler takes the only turn even
    // when the options keep the note from being shown.
    if (incrementMsgCount(interpreter, L"onmouseeventsaccessibility_msgcount") == 1 &&
        isValidatorFlags2Bit21(*engine) && isWcag1Priority2(*engine))
        report(interpreter, CheckMessage::deviceHandlersWcag1, &place);
    if (!isWcag2Checking(*engine))
        return 0;
    const wchar_t *name = handler->name().getString();
    // onmouseout is accepted when the tag also has onblur, and onmouseover when it has onfocus.
    // This test precedes the counter so that properly paired handlers don't consume the three
    // messages. Other handler names have no accepted partner here.
    if ((equalsNoCase(name, L"onmouseout") && tag->tagDis.findAttNoCase(L"onblur") > 0) ||
        (equalsNoCase(name, L"onmouseover") && tag->tagDis.findAttNoCase(L"onfocus") > 0))
        return 0;
    if (incrementMsgCount(interpreter, L"runprogram10wcag20_msgcount") > 3)
        return 0;
    report(interpreter, CheckMessage::deviceHandlersWcag2, &place);
    return 0;
}

// Reports a frame title that says only where the frame sits. There is no counter, so each such
// title is reported.
int64_t runProgram11(InterpreterW &interpreter)
{
    CurrentTag current(interpreter);
    if (!current.ok())
        return 0;
    ValEngine &engine = *current.engine;
    const TagDisAtt *title = current.attribute(L"title");
    if (title == nullptr || title->hasNoValue())
        return 0;
    std::wstring plain;
    const StrStore &value = title->resolvedValue();
    // The title is reduced to lower-case ASCII letters and digits before comparison, so " Top!"
    // matches "top". "Top frame" becomes "topframe" and passes, because the whole reduced text
    // must equal a listed word.
    for (size_t i = 0; i < value.length(); i++) {
        const wchar_t c = value.getString()[i];
        if ((c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'))
            plain.push_back(asciiLower(c));
    }
    static const wchar_t *const meaningless[] = {L"bottom", L"top", L"middle", L"center", L"left", L"right"};
    bool found = false;
    for (const wchar_t *word : meaningless)
        found = found || plain == word;
    if (!found)
        return 0;
    const LocStore place = valuePlace(*title);
    // The message quotes value(), whereas the comparison used resolvedValue().
    const CheckArgs args{.text1 = title->value().getString()};
    if (isValidatorFlags2Bit21(engine) && isWcag1Priority1(engine))
        report(interpreter, CheckMessage::frameTitleMeaninglessWcag1, &place, args);
    if (isValidatorFlags2Bit22(engine))
        report(interpreter, CheckMessage::frameTitleMeaninglessSection508, &place, args);
    return 0;
}

// Reports links whose address, once trimmed, begins with javascript: in any letter case. One link
// can receive both the WCAG 1 message and the general one, as each has its own counter.
int64_t runProgram12(InterpreterW &interpreter)
{
    CurrentTag current(interpreter);
    // The ok() test must stay first, since the engine pointer is dereferenced right after it.
    if (!current.ok() || !isAccessibilityChecking(*current.engine))
        return 0;
    ValEngine &engine = *current.engine;
    const TagDisAtt *href = current.attribute(L"href");
    if (href == nullptr || href->hasNoValue())
        return 0;
    const StrStore &value = href->resolvedValue();
    // first and last enclose the value without its outer white space. Both loops stop when they
    // meet, so a blank value leaves an empty range instead of running past either end.
    size_t first = 0, last = value.length();
    while (first < last && isHtmlWhitespace(value.getString()[first]))
        first++;
    while (last > first && isHtmlWhitespace(value.getString()[last - 1]))
        last--;
    // The scheme is read where it stands, as a browser reads it (a tab or newline inside does
    // not hide it): the value is copied only for a javascript: link.
    if (!urlBeginsWithNoCase(value.getString() + first, last - first, L"javascript:"))
        return 0;
    const std::wstring trimmed(value.getString() + first, last - first);
    // Up to 39 characters are quoted in full; from 40 on the message shows just the scheme.
    const bool whole = trimmed.size() <= 39;
    // The message arguments hold a pointer into this string, so it has to outlive the report calls
    // below.
    const std::wstring shown = whole ? trimmed : L"javascript:";
    const LocStore place = valuePlace(*href);
    // A message a text filter of the message-id settings refused gives its turn to another link.
    auto giveBack = [&](int32_t answer, const wchar_t *counter) {
        // Bit 0x2 of the answer marks a refused message. If the second message is refused, the
        // counter goes from 2 back to 1 and the next link becomes the second again. When the text
        // was shortened, the turn stays used.
        if (whole && (answer & 0x2) != 0)
            addToIntVariable(interpreter, counter, -1);
    };
    if (isValidatorFlags2Bit21(engine) && isWcag1Priority1(engine)) {
        const int64_t count = incrementMsgCount(interpreter, L"hrefjavascriptp163accessibility_msgcount");
        if (count <= 3) {
            const CheckArgs args{.text1 = shown.c_str()};
            // The third message carries the extra part "last", because links after it are no
            // longer reported under this counter.
            const int32_t answer = count == 3
                                       ? report(interpreter, CheckMessage::javascriptLinkWcag1, &place, args, {L"last"})
                                       : report(interpreter, CheckMessage::javascriptLinkWcag1, &place, args);
            giveBack(answer, L"hrefjavascriptp163accessibility_msgcount");
        }
    }
    // The general message appears once, whatever the WCAG 1 settings are. A refusal returns the
    // counter to 0, so the next javascript: link is again the first.
    if (incrementMsgCount(interpreter, L"hrefjavascriptaccessibility_msgcount") == 1)
        giveBack(report(interpreter, CheckMessage::javascriptLink, &place, {.text1 = shown.c_str()}),
                 L"hrefjavascriptaccessibility_msgcount");
    return 0;
}

// Gives the advice about reading without style sheets at the first tag that reaches it, placed at
// the tag's name.
int64_t runProgram13(InterpreterW &interpreter)
{
    CurrentTag current(interpreter);
    if (!current.ok() || !isAccessibilityChecking(*current.engine))
        return 0;
    ValEngine &engine = *current.engine;
    // The turn is taken before the two options are looked at; with both off, the program stays
    // silent for the whole document.
    if (incrementMsgCount(interpreter, L"stylesheetworkwithoutaccessibility_msgcount") != 1)
        return 0;
    const LocStore place = current.namePlace();
    if (isValidatorFlags2Bit21(engine) && isWcag1Priority1(engine))
        report(interpreter, CheckMessage::readableWithoutStyleWcag1, &place);
    if (isValidatorFlags2Bit22(engine))
        report(interpreter, CheckMessage::readableWithoutStyleSection508, &place);
    return 0;
}

// Handles presentational elements in two tiers: four names have their own message and counter, and
// the remaining names share one general message.
int64_t runProgram14(InterpreterW &interpreter)
{
    CurrentTag current(interpreter);
    if (!current.ok() || !isAccessibilityChecking(*current.engine))
        return 0;
    ValEngine &engine = *current.engine;
    // An SVG <font> (or any name inside svg or math) is no HTML presentational element.
    if (isForeignElement(engine))
        return 0;
    // This choice selects both the wording and the matching reference part, so the two must be
    // derived from the same flag.
    const bool p2 = isValidatorFlags2Bit21(engine) && isWcag1Priority2(engine);
    const wchar_t *t = current.name();
    const LocStore place = current.namePlace();
    const CheckArgs args{.text1 = t};
    const CheckParts reference = {p2 ? L"wcag1" : L"plain"};
    struct Semantic {
        const wchar_t *name;
        const wchar_t *counter;
        CheckMessage wcag1, plain;
    };
    // With a counter in each row, a document using both b and i gets one note for each.
    static const Semantic semantic[] = {
        {L"small", L"smallelementpresentationalaccessibility_msgcount", CheckMessage::smallPresentationalWcag1,
         CheckMessage::smallPresentational},
        {L"i", L"ielementpresentationalaccessibility_msgcount", CheckMessage::italicPresentationalWcag1,
         CheckMessage::italicPresentational},
        {L"b", L"belementpresentationalaccessibility_msgcount", CheckMessage::boldPresentationalWcag1,
         CheckMessage::boldPresentational},
        {L"u", L"uelementpresentationalaccessibility_msgcount", CheckMessage::underlinePresentationalWcag1,
         CheckMessage::underlinePresentational},
    };
    for (const Semantic &element : semantic) {
        if (!equalsNoCase(t, element.name))
            continue;
        // A repeated element returns here as well, so these four names never fall through to the
        // general message below.
        if (incrementMsgCount(interpreter, element.counter) != 1)
            return 0;
        report(interpreter, p2 ? element.wcag1 : element.plain, &place, args, reference);
        return 0;
    }
    // Current HTML gives <s> a meaning (text no longer accurate or relevant), as it does <u>.
    if (equalsNoCase(t, L"s") && isHtml5DocType(engine))
        return 0;
    // The remaining names share this counter: once a font element has been reported, a later
    // center element gives no message.
    if (incrementMsgCount(interpreter, L"cssinsteadofpresentationalelementsaccessibility_msgcount") != 1)
        return 0;
    // Names in this list add the "obsolete" part to the message. A name that isn't listed is still
    // reported, just without that part.
    static const wchar_t *const obsolete[] = {
        L"acronym",  L"applet",   L"basefont", L"bgsound",  L"big",     L"blink",    L"center",    L"command",
        L"dir",      L"font",     L"frame",    L"frameset", L"isindex", L"keygen",   L"listing",   L"marquee",
        L"menuitem", L"multicol", L"nextid",   L"nobr",     L"noembed", L"noframes", L"plaintext", L"rb",
        L"rtc",      L"spacer",   L"strike",   L"tt",       L"xmp"};
    bool isObsolete = false;
    for (const wchar_t *name : obsolete)
        isObsolete = isObsolete || equalsNoCase(t, name);
    const CheckMessage message = p2 ? CheckMessage::presentationalElementWcag1 : CheckMessage::presentationalElement;
    if (isObsolete)
        report(interpreter, message, &place, args, {p2 ? L"wcag1" : L"plain", L"obsolete"});
    else
        report(interpreter, message, &place, args, reference);
    return 0;
}

// No heading levels are compared here, so being run for a tag is itself taken as the sign of a
// skipped level.
int64_t runProgram15(InterpreterW &interpreter)
{
    CurrentTag current(interpreter);
    if (!current.ok() || !isAccessibilityChecking(*current.engine))
        return 0;
    ValEngine &engine = *current.engine;
    // Leaving before the counter means that a check with neither guideline enabled doesn't use up
    // the single message.
    if (!isValidatorFlags2Bit21(engine) && !isWcag2Checking(engine))
        return 0;
    if (incrementMsgCount(interpreter, L"headingorderaccessibility_msgcount") != 1)
        return 0;
    const LocStore place = current.namePlace();
    const CheckArgs args{.text1 = current.name()};
    // Both guidelines are tested separately, so the same heading can get a WCAG 1 and a WCAG 2
    // message. With neither level enabled, nothing is shown although the turn is spent.
    if (isValidatorFlags2Bit21(engine) && isWcag1Priority2(engine))
        report(interpreter, CheckMessage::headingSkipWcag1, &place, args);
    if (isWcag2Checking(engine) && isWcag2LevelA(engine))
        report(interpreter, CheckMessage::headingSkipWcag2, &place, args);
    return 0;
}

}  // namespace checks
