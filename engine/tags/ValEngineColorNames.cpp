// Colour names in HTML attribute values and CSS values: which kind of name it is (basic, known,
// newer, a system colour) and the compatibility notes that go with it, each counted and
// limited per document.
#include <cwchar>

#include "core/AsciiCase.h"
#include "core/Exception.h"
#include "core/MessageIds.h"
#include "core/StrStoreEx.h"
#include "engine/CheckReport.h"
#include "engine/EngineEvents.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/MessageNotes.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "engine/html/HtmlRun.h"
#include "engine/tags/CheckRowParts.h"
#include "engine/tags/TagRules.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "vocab/ColorKeywords.h"
#include "vocab/WordTests.h"

namespace {

// findIn walks these lists up to the closing null, so a new name has to go in front of it.
const wchar_t *const kNewerColors[] = {L"rebeccapurple", nullptr};
const wchar_t *const kExperimentalSystemColors[] = {L"Mark", L"MarkText", L"ButtonBorder", nullptr};

// The list's own spelling of the name, or null.
const wchar_t *findIn(const wchar_t *const *list, const wchar_t *name)
{
    // Case is ignored for ASCII letters only, and the pointer returned belongs to the list, not to
    // the caller's name.
    for (; *list != nullptr; ++list)
        if (equalsAsciiNoCase(*list, name))
            return *list;
    return nullptr;
}

}  // namespace

// A known colour name is one of the colour keywords (the named colours less the newer
// "rebeccapurple", which is classed on its own).
bool isKnownColorName(const wchar_t *name)
{
    return isColorKeyword(name);
}

// Classifies the name into bits and issues the notes on the way: 0x1 is a basic colour, 0x2
// another known one, 0x8 a newer or system colour, and 0 none of these. The bits are worked out
// even without a located text, but every message needs one. In mode, 0x1 selects the HTML wording
// and counters, 0x2 alone the CSS ones, and 0x8 adds the check for deprecated system colours.
void noteColorName(ValEngine &engine, const wchar_t *name, const StrStoreEx *located, int64_t position,
                   int32_t *resultBits, int mode)
{
    try {
        if (name == nullptr)
            name = L"";
        int32_t r = 0;
        const bool html = (mode & 0x1) != 0;
        const bool inDocument = (mode & 0x3) != 0;
        const bool hasOutline = structure(engine) != nullptr;
        // Stays unfilled when there is no located text, so each report below must keep its test of
        // located.
        LocStore place;
        if (located != nullptr)
            located->getLocation(place, position, 4);
        // Asking also counts the use, so this test has to come last in a condition; placed
        // earlier, it would use up the limit on names that are not reported.
        auto limited = [&](const wchar_t *counter, int64_t limit) { return addInfoText(engine, counter) <= limit; };

        if (findIn(htmlBasicColors, name) != nullptr)
            r |= 0x1;
        // This note leaves the class bits alone. HTML and CSS count separately, so a document can
        // get it once for each.
        if (isOutputFlag0x800(engine) && located != nullptr && equalsAsciiNoCase(name, L"lightgray") && inDocument) {
            if (limited(html ? L"htmllightgrayusedmsg" : L"csslightgrayusedmsg", 1)) {
                report(*engine.getInterpreter(),
                       html ? CheckMessage::lightgrayUnsupported : CheckMessage::lightgrayUnsupportedCss, &place,
                       {.text1 = name});
            }
        }
        // The basic names are tested first and shut this out, so 0x1 and 0x2 are never set
        // together.
        if ((r & 0x1) == 0 && isKnownColorName(name))
            r |= 0x2;
        if ((r & 0x3) == 0 && findIn(kNewerColors, name) != nullptr) {
            r |= 0x8;
            if (located != nullptr && inDocument && hasOutline) {
                const bool rebecca = equalsAsciiNoCase(name, L"rebeccapurple");
                // The counter for rebeccapurple is shared by HTML and CSS: once it is noted for an
                // attribute, a later use in a style gets no note.
                const wchar_t *counter = rebecca ? L"html_css_level4_rebeccapurple_color_used_msgcount"
                                         : html  ? L"html_css_level4_colorused_msgcount"
                                                 : L"css_css_level4_colorused_msgcount";
                const int64_t limit = rebecca ? 1 : 3;
                const int64_t count = addInfoText(engine, counter);
                if (count <= limit) {
                    CheckMessage message = html ? CheckMessage::newColorName : CheckMessage::newColorNameCss;
                    if (rebecca && count == 1)
                        message = html ? CheckMessage::rebeccaPurpleSupported : CheckMessage::rebeccaPurpleSupportedCss;
                    else if (rebecca)
                        message = html ? CheckMessage::rebeccaPurpleNew : CheckMessage::rebeccaPurpleNewCss;
                    // The variable is set before value string 31 is requested, so that a rule
                    // reading it meanwhile sees this name and not one from an earlier call.
                    ruleVariables(engine).findOrAdd(StrStore(L"getvaluestring31colorname"))->value.setWcs(name);
                    StrStore valueString;
                    engine.getInterpreter()->getValueString(valueString, 31);
                    const std::wstring note = partWord(valueString.getString());
                    const CheckArgs args{.text1 = name, .text2 = note.c_str()};
                    // Without a note from the rules the message goes out plain; the extra part is
                    // named only when there is text to fill it.
                    if (note.empty())
                        report(*engine.getInterpreter(), message, &place, args);
                    else
                        report(*engine.getInterpreter(), message, &place, args, {L"rule-note"});
                }
            }
        }
        // System colours share bit 0x8 with the newer names, so a caller cannot tell the two apart
        // by the result.
        if ((r & 0x3) == 0 && findSystemColor4(name) != nullptr) {
            r |= 0x8;
            // A name that findSystemColor2 also knows keeps its class bit but gets no note here.
            if (located != nullptr && findSystemColor2(name) == nullptr) {
                const wchar_t *counter = nullptr;
                CheckMessage message = CheckMessage::systemColorNew;
                // The experimental names are noted whatever the output flag, mode or outline, with
                // one counter for HTML and CSS; the other names need all three conditions.
                if (findIn(kExperimentalSystemColors, name) != nullptr) {
                    counter = L"css_color_mark_marktext_etc_compat_msgcount";
                    message = html ? CheckMessage::systemColorExperimental : CheckMessage::systemColorExperimentalCss;
                } else if (isOutputFlag0x800(engine) && inDocument && hasOutline) {
                    counter = html ? L"html_css_level4_syscolorused_msgcount" : L"css_css_level4_syscolorused_msgcount";
                    message = html ? CheckMessage::systemColorNew : CheckMessage::systemColorNewCss;
                }
                // A null counter means that no note applies, and it must be tested before limited,
                // which would otherwise count under a null name.
                if (counter != nullptr && limited(counter, 3))
                    report(*engine.getInterpreter(), message, &place, {.text1 = name});
            }
        }
        // Independent of the class found above, so a name already noted can get this message as
        // well.
        if (located != nullptr && (mode & 0x8) != 0 && inDocument && hasOutline) {
            if (const wchar_t *spelling = findDeprecatedSystemColor(name)) {
                const bool compliant = isRunFlag1(engine);
                // The run flag changes the wording and raises the limit from 3 to 10, but the
                // counter is the same for both.
                const int64_t limit = compliant ? 10 : 3;
                if (limited(L"css_systemcolor_deprecated_msgcount", limit)) {
                    const CheckMessage message = compliant ? (html ? CheckMessage::systemColorDeprecatedCompliant
                                                                   : CheckMessage::systemColorDeprecatedCompliantCss)
                                                           : (html ? CheckMessage::systemColorDeprecated
                                                                   : CheckMessage::systemColorDeprecatedCss);
                    const CheckArgs args{.text1 = name, .text2 = spelling};
                    // This comparison is case-sensitive, unlike the list look-ups in findIn: a
                    // name written differently from the returned spelling gets the extra part.
                    if (std::wcscmp(spelling, name) != 0)
                        report(*engine.getInterpreter(), message, &place, args, {L"mixed-case"});
                    else
                        report(*engine.getInterpreter(), message, &place, args);
                }
            }
        }
        // Stored last, so an exception on the way leaves the caller's value as it was.
        if (resultBits != nullptr)
            *resultBits = r;
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::noteColorNameFault, e);
    }
}

// Runs the check for its messages alone and drops the class bits. Mode 1 means HTML wording
// without bit 0x8, so deprecated system colours are not noted for attributes by this route.
void noteAttributeColorName(ValEngine &engine, const TagDisAtt &entry)
{
    int32_t bits = 0;
    noteColorName(engine, entry.resolvedValue().getString(), &entry.valueEx(), 0, &bits, 1);
}
