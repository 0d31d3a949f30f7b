// Programs 62 to 65 and their aliases: HTML5 elements, attributes and attribute values. A
// document without a DOCTYPE becomes HTML5 at its first HTML5 feature (one note says so); a
// document of another version hears once per feature that it may want to be HTML5; attributes
// and values may get a note on browser support.
#include <cwchar>

#include "checks/programs/CheckKit.h"
#include "checks/programs/CheckPrograms.h"
#include "core/AsciiNameLists.h"
#include "engine/CheckReport.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/MessageNotes.h"
#include "engine/TagClass.h"
#include "engine/TagDis.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "engine/tags/TagRules.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "vocab/NamePredicates.h"

namespace {

// A value as part of a counter's name: folded to lower case (values compare ignoring case, so
// "EMAIL" and "email" share one count) and cut short, so that what a document writes cannot
// make the names, or the number of them, grow without bound.
void appendCounterValue(StrStore &counter, const StrStore &value)
{
    constexpr size_t kLongest = 64;
    // Of a value of 100 characters the first 64 count, so two long values that differ only after
    // that share a counter.
    const size_t n = value.length() < kLongest ? value.length() : kLongest;
    for (size_t i = 0; i < n; i++) {
        const wchar_t c = value.getString()[i];
        // Only A to Z are folded; other letters keep their case.
        counter.appendChar(c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c);
    }
}

// The tag at hand and, in attribute and value programs, the attribute whose program runs.
struct Feature : checks::CurrentTag {
    // Stays null when no attribute was asked for, when there is no usable tag, or when the index
    // does not fit. phrase(), nameLocation() and valueLocation() dereference it untested, so
    // callers check it first.
    TagDisAtt *target = nullptr;  // the attribute whose program runs

    Feature(InterpreterW &interpreter, bool withAttribute) : CurrentTag(interpreter)
    {
        if (!ok() || !withAttribute)
            return;
        // The interpreter's value 21 is taken as the attribute's index in the tag. An index of 0
        // would be the name entry and is refused, as are negative ones and those the tag does not
        // have.
        const int64_t index = interpreter.getValueInt(21);
        if (index > 0 && tag->tagDis.isValidIndex(static_cast<uint64_t>(index)))
            target = tag->tagDis.getEntry(static_cast<uint64_t>(index));
    }
    // Reads through the tag pointer, so it may be called only once ok() has answered true.
    const StrStoreEx &tagName() const { return tag->tagDis.getEntry(0)->writtenName(); }
    // The phrase naming the attribute: '"srcset" attribute for "img" ' or 'global "hidden" attribute '.
    StrStore phrase() const { return describeAttribute(target->writtenName().getString(), tagName().getString()); }
    LocStore nameLocation() const
    {
        LocStore place;
        target->fillNameLocation(place);
        return place;
    }
    LocStore valueLocation() const
    {
        LocStore place;
        target->fillValueLocation(place);
        return place;
    }
    // Not HTML5 by its DOCTYPE, and no DOCTYPE at all: the first HTML5 feature decides.
    bool undecided() const { return isNoDoctype(*engine) && !isHtml5DocType(*engine); }
};

// The browser-support notes of HTML5 attributes; a row's message says whether it is a warning
// (experimental attributes) and whether program flag 123 (gate) is named first.
struct SupportRow {
    const wchar_t *attribute;
    // With always the note does not depend on output flag 0x800, with whenOption it needs that
    // flag, and with never there is no note. The gate applies on top of the first two.
    enum Shown : uint8_t { always, whenOption, never } shown;
    int32_t gate;  // program flag; 0 none
    CheckMessage message;
};

// Searched from the top, and the first match wins. A row takes precedence over the list of widely
// supported attributes and over the general note, which is why even attributes that get no note
// have a row, marked never.
const SupportRow kSupport[] = {
    {L"is", SupportRow::always, 123, CheckMessage::html5IsSupport},
    {L"min", SupportRow::whenOption, 0, CheckMessage::html5MinSupport},
    {L"ping", SupportRow::never, 0, CheckMessage::html5AttributeSupport},
    {L"slot", SupportRow::whenOption, 123, CheckMessage::html5SlotSupport},
    {L"step", SupportRow::whenOption, 0, CheckMessage::html5StepSupport},
    {L"async", SupportRow::whenOption, 123, CheckMessage::html5AsyncSupport},
    {L"inert", SupportRow::whenOption, 0, CheckMessage::html5InertSupport},
    {L"sizes", SupportRow::whenOption, 123, CheckMessage::html5AttributeSupport},
    {L"srcset", SupportRow::whenOption, 123, CheckMessage::html5AttributeSupport},
    {L"placeholder", SupportRow::whenOption, 123, CheckMessage::html5AttributeSupport},
    {L"pattern", SupportRow::whenOption, 123, CheckMessage::html5AttributeSupport},
    {L"decoding", SupportRow::whenOption, 123, CheckMessage::html5AttributeSupport},
    {L"download", SupportRow::whenOption, 123, CheckMessage::html5AttributeSupport},
    {L"autocomplete", SupportRow::whenOption, 123, CheckMessage::html5AttributeSupport},
    {L"hidden", SupportRow::whenOption, 123, CheckMessage::html5HiddenSupport},
    {L"srcdoc", SupportRow::whenOption, 123, CheckMessage::html5SrcdocSupport},
    {L"loading", SupportRow::whenOption, 123, CheckMessage::html5LoadingSupport},
    {L"reversed", SupportRow::whenOption, 123, CheckMessage::html5ReversedSupport},
    {L"integrity", SupportRow::whenOption, 0, CheckMessage::html5IntegritySupport},
    {L"imagesizes", SupportRow::whenOption, 0, CheckMessage::html5ImagesizesSupport},
    {L"imagesrcset", SupportRow::whenOption, 0, CheckMessage::html5ImagesrcsetSupport},
    {L"allowfullscreen", SupportRow::whenOption, 0, CheckMessage::html5AllowfullscreenSupport},
    {L"attributionsourceid", SupportRow::always, 0, CheckMessage::html5AttributionsourceidSupport},
    {L"attributionsrc", SupportRow::always, 0, CheckMessage::html5AttributionsrcSupport},
    {L"hreftranslate", SupportRow::always, 0, CheckMessage::html5HreftranslateSupport},
    {L"contextmenu", SupportRow::never, 0, CheckMessage::html5AttributeSupport},
    {L"dropzone", SupportRow::never, 0, CheckMessage::html5AttributeSupport},
    {L"onshow", SupportRow::never, 0, CheckMessage::html5AttributeSupport},
};

// Attributes every current browser has supported for years: a note that they may have limited
// support would be untrue. The others without a row of their own keep the general note.
const wchar_t *const kSupportedEverywhere[] = {L"allow",
                                               L"as",
                                               L"autocorrect",
                                               L"autofocus",
                                               L"autoplay",
                                               L"command",
                                               L"commandfor",
                                               L"contenteditable",
                                               L"controls",
                                               L"crossorigin",
                                               L"default",
                                               L"dirname",
                                               L"display",  // of <math>
                                               L"draggable",
                                               L"enterkeyhint",
                                               L"exportparts",
                                               L"fetchpriority",
                                               L"form",
                                               L"formaction",
                                               L"formenctype",
                                               L"formmethod",
                                               L"formnovalidate",
                                               L"formtarget",
                                               L"high",
                                               L"inputmode",
                                               L"kind",
                                               L"list",
                                               L"loop",
                                               L"low",
                                               L"max",
                                               L"minlength",
                                               L"muted",
                                               L"nomodule",
                                               L"nonce",
                                               L"novalidate",
                                               L"open",
                                               L"optimum",
                                               L"part",
                                               L"playsinline",
                                               L"popover",
                                               L"popovertarget",
                                               L"popovertargetaction",
                                               L"poster",
                                               L"preload",
                                               L"referrerpolicy",
                                               L"shadowrootclonable",
                                               L"shadowrootdelegatesfocus",
                                               L"shadowrootmode",
                                               L"shadowrootserializable",
                                               L"spellcheck",
                                               L"srclang",
                                               L"translate",
                                               L"wrap",
                                               nullptr};

// Chooses a row for the attribute, then lets the options and exceptions veto it, and only then
// counts and reports. The feature must have a target.
void browserSupportNote(InterpreterW &interpreter, const Feature &feature)
{
    ValEngine &engine = *feature.engine;
    const wchar_t *attribute = feature.target->name().getString();
    const wchar_t *tag = feature.name();
    const bool option = isOutputFlag0x800(engine);
    // What an attribute in neither table gets: the general message, independent of the output
    // option but still behind program flag 123.
    SupportRow row{attribute, SupportRow::always, 123, CheckMessage::html5AttributeSupport};
    bool known = false;
    for (const SupportRow &candidate : kSupport) {
        if (!equalsAsciiNoCase(candidate.attribute, attribute))
            continue;
        // Copied, so that the adjustments below can change a row without touching the table.
        row = candidate;
        known = true;
        break;
    }
    // Consulted only for attributes without a row: autofocus, for example, ends here without a
    // note.
    if (!known && isInListAsciiNoCase(kSupportedEverywhere, attribute))
        return;
    // The wording depends on the element, and the gate is cleared, so this note appears without
    // flag 123. It stays shown whatever the output option says.
    if (!known && equalsAsciiNoCase(attribute, L"blocking")) {
        row.gate = 0;
        row.message = equalsAsciiNoCase(tag, L"script")  ? CheckMessage::html5BlockingScriptSupport
                      : equalsAsciiNoCase(tag, L"style") ? CheckMessage::html5BlockingStyleSupport
                      : equalsAsciiNoCase(tag, L"link")  ? CheckMessage::html5BlockingLinkSupport
                                                         : CheckMessage::html5BlockingSupport;
    } else if (!known && equalsAsciiNoCase(attribute, L"required")) {
        // On these three controls the note waits for the output option; on other elements it does
        // not. The gate of 123 from the default row still applies in both cases.
        static const wchar_t *const kControls[] = {L"input", L"select", L"textarea", nullptr};
        const bool control = isInListAsciiNoCase(kControls, tag);
        row.shown = control ? SupportRow::whenOption : SupportRow::always;
        row.message = CheckMessage::html5RequiredSupport;
    }
    if (row.shown == SupportRow::never || (row.shown == SupportRow::whenOption && !option))
        return;
    // Exceptions by element and attribute together: manifest on html and charset on meta get no
    // note at all, while sandbox on iframe gets one when the output option is on.
    if ((equalsAsciiNoCase(tag, L"html") && equalsAsciiNoCase(attribute, L"manifest")) ||
        (equalsAsciiNoCase(tag, L"meta") && equalsAsciiNoCase(attribute, L"charset")) ||
        (equalsAsciiNoCase(tag, L"iframe") && equalsAsciiNoCase(attribute, L"sandbox") && !option))
        return;
    if (equalsAsciiNoCase(attribute, L"async") && isDocTypeFlag0x1000000(engine))
        return;
    // A gate of 0 asks for no flag; any other number must be set as a program flag.
    if (row.gate != 0 && !isProgramFlag(interpreter, static_cast<uint32_t>(row.gate)))
        return;

    // Counted last, so that a note held back above does not use up the single one allowed. The
    // element is part of the name: srcset on img counts as html5att_img_srcset_compat_msgcount,
    // and srcset on source has a count of its own.
    StrStore counter(L"html5att_");
    counter.append(feature.tagName()).append(L"_").append(feature.target->writtenName()).append(L"_compat_msgcount");
    if (incrementMsgCountByStr(interpreter, counter) > 1)
        return;
    // Kept in a local because the report is given a pointer into its text.
    const StrStore phrase = feature.phrase();
    const LocStore place = feature.nameLocation();
    report(interpreter, row.message, &place, {.text1 = phrase.getString()});
}

}  // namespace

namespace checks {

static int64_t runProgram62(InterpreterW &interpreter)
{
    // Runs before the tag is looked at, so it happens even when the rest of this program has
    // nothing to do.
    runProgram(interpreter, 512, 0);
    // No attribute is asked for, so target stays null and only the methods about the tag may be
    // used.
    Feature feature(interpreter, false);
    if (!feature.ok())
        return 0;
    ValEngine &engine = *feature.engine;
    const LocStore place = tagNameLocation(engine);
    // Asked before assumeHtml5DocType, which can settle the question: asked afterwards, the note
    // about the assumption would be lost.
    if (feature.undecided()) {
        report(interpreter, CheckMessage::html5AssumedByElement, &place, {.text1 = feature.tagName().getString()});
    }
    assumeHtml5DocType(engine);
    // True for a document that declared HTML5 and for one just assumed to be HTML5. Documents of
    // other versions go on.
    if (isHtml5DocType(engine))
        return 0;
    // One count per element name: video uses html5elementvideoinnonhtml5doc_msgcount, and only the
    // call that brings it to 1 reports.
    StrStore counter(L"html5element");
    counter.append(feature.tagName()).append(L"innonhtml5doc_msgcount");
    if (incrementMsgCountByStr(interpreter, counter) != 1)
        return 0;
    // Document type flag 0x2 selects the error form of the message; the place and the text passed
    // are the same.
    report(interpreter,
           isDocTypeFlag0x2(engine) ? CheckMessage::html5ElementInOtherVersionError
                                    : CheckMessage::html5ElementInOtherVersion,
           &place, {.text1 = feature.tagName().getString()});
    return 0;
}

// Shared by programs 63 and 130, which differ only in supportNote. The note about the document's
// version and the one on browser support are decided separately, so one attribute can get both.
static int64_t runProgram63(InterpreterW &interpreter, bool supportNote)
{
    Feature feature(interpreter, true);
    if (!feature.ok())
        return 0;
    ValEngine &engine = *feature.engine;
    // The message has to name the attribute, so without a target it is left out, although the
    // document type is still assumed below.
    if (feature.undecided() && feature.target != nullptr) {
        const StrStore phrase = feature.phrase();
        const LocStore place = feature.nameLocation();
        report(interpreter, CheckMessage::html5AssumedByAttribute, &place, {.text1 = phrase.getString()});
    }
    assumeHtml5DocType(engine);
    if (feature.target == nullptr)
        return 0;
    // Unlike the element check in program 62, this note also needs program flag 129.
    if (!isHtml5OrNoDocType(engine) && isProgramFlag(interpreter, 129)) {
        // Counted by attribute alone, so srcset on img and on source share one note here, unlike
        // in the browser-support note.
        StrStore counter(L"html5attribute");
        counter.append(feature.target->writtenName()).append(L"innonhtml5doc_msgcount");
        if (incrementMsgCountByStr(interpreter, counter) == 1) {
            const StrStore phrase = feature.phrase();
            const LocStore place = feature.nameLocation();
            report(interpreter,
                   isRunFlag1(engine) ? CheckMessage::html5AttributeInOtherVersionError
                                      : CheckMessage::html5AttributeInOtherVersion,
                   &place, {.text1 = phrase.getString()});
        }
    }
    // Reached whether or not the version note was given, and for HTML5 documents as well.
    if (supportNote)
        browserSupportNote(interpreter, feature);
    return 0;
}

// Works in two stages: what the value says about the document's version, which is done in any
// mode, and then the note on browser support, which bit 0 of mode asks for.
static int64_t runProgram65(InterpreterW &interpreter, int32_t mode)
{
    Feature feature(interpreter, true);
    if (!feature.ok())
        return 0;
    ValEngine &engine = *feature.engine;
    // False for an attribute written without a value as well as for a missing target. The two
    // version messages quote the value and are skipped then.
    const bool hasValue = feature.target != nullptr && !feature.target->hasNoValue();
    // The value in its quotation marks for the support message; it stays empty when there is no
    // value, so the message then names none.
    StrStore quoted;
    if (hasValue)
        quoted.append(L"\"").append(feature.target->value()).append(L"\"");
    // As in the other programs, decided before the document type is assumed. The place is the
    // value's, since the value is what marks the document as HTML5.
    if (feature.undecided() && hasValue) {
        const StrStore phrase = feature.phrase();
        const LocStore place = feature.valueLocation();
        report(interpreter, CheckMessage::html5AssumedByValue, &place,
               {.text1 = phrase.getString(), .text2 = feature.target->value().getString()});
    }
    assumeHtml5DocType(engine);
    if (feature.target == nullptr)
        return 0;
    if (!isHtml5OrNoDocType(engine) && hasValue) {
        // The value is part of the name: type="EMAIL" counts as
        // html5atttypewithvalemailinnonhtml5doc_msgcount, so type="date" still gets its own note.
        StrStore counter(L"html5att");
        counter.append(feature.target->writtenName()).append(L"withval");
        appendCounterValue(counter, feature.target->value());
        counter.append(L"innonhtml5doc_msgcount");
        if (incrementMsgCountByStr(interpreter, counter) == 1) {
            const StrStore phrase = feature.phrase();
            const LocStore place = feature.nameLocation();
            report(interpreter, CheckMessage::html5ValueInOtherVersion, &place,
                   {.text1 = phrase.getString(), .text2 = feature.target->value().getString()});
        }
    }
    // Only bit 0 is looked at: modes 1 and 3 go on, modes 0 and 2 stop here.
    if ((mode & 1) == 0)
        return 0;
    const wchar_t *tag = feature.name();
    const wchar_t *attribute = feature.target->name().getString();
    // The general message is also the sign, further down, that program flag 123 must be set.
    CheckMessage message = CheckMessage::html5ValueSupport;
    if (equalsAsciiNoCase(tag, L"input") && equalsAsciiNoCase(attribute, L"type")) {
        message = CheckMessage::html5InputTypeValue;
    } else if (equalsAsciiNoCase(tag, L"script") && feature.target->value().equalsNoCase(L"module")) {
        // A module script is noted only with the output option. Its own message then frees it from
        // the test of flag 123.
        if (!isOutputFlag0x800(engine))
            return 0;
        message = CheckMessage::html5ModuleScriptValue;
    } else if (equalsAsciiNoCase(tag, L"script") && feature.target->value().equalsNoCase(L"importmap")) {
        // Every current browser reads import maps: only the older ones are worth a note.
        if (!isOutputFlag0x800(engine))
            return 0;
    }
    // Input types and module scripts have replaced the message and pass. Import maps have kept the
    // general one, so they need both the output option and flag 123.
    if (message == CheckMessage::html5ValueSupport && !isProgramFlag(interpreter, 123))
        return 0;
    // The different ending keeps this count apart from the version count above, so that neither
    // note uses up the other. The element is not part of the name: the same attribute and value on
    // another element is not noted again.
    StrStore counter(L"html5att");
    counter.append(feature.target->writtenName()).append(L"withval");
    appendCounterValue(counter, feature.target->value());
    counter.append(L"compat_msgcount");
    if (incrementMsgCountByStr(interpreter, counter) > 1)
        return 0;
    const StrStore phrase = feature.phrase();
    // Without a value there is no value location to point at, so the attribute's name is marked
    // instead.
    const LocStore place = hasValue ? feature.valueLocation() : feature.nameLocation();
    report(
        interpreter, message, &place,
        {.text1 = phrase.getString(), .text2 = quoted.getString(), .text3 = feature.target->writtenName().getString()});
    return 0;
}

int64_t runProgram62Body(InterpreterW &interpreter)
{
    return runProgram62(interpreter);
}
int64_t runProgram63Body(InterpreterW &interpreter)
{
    return runProgram63(interpreter, true);
}
// Program 63 without the browser-support note: the document type is still assumed, and the version
// note can still be given.
int64_t runProgram130Body(InterpreterW &interpreter)
{
    return runProgram63(interpreter, false);
}
// Does no work; the unnamed parameter keeps the same signature as the other program bodies.
int64_t runProgram64Body(InterpreterW &)
{
    return 0;
}
int64_t runProgram65Body(InterpreterW &interpreter)
{
    return runProgram65(interpreter, 0);
}
// Lets the caller choose the mode, where the bodies of programs 65 and 97 fix it at 0 and 1.
int64_t runProgram65WithMode(InterpreterW &interpreter, int32_t mode)
{
    return runProgram65(interpreter, mode);
}
int64_t runProgram97Body(InterpreterW &interpreter)
{
    return runProgram65(interpreter, 1);
}

}  // namespace checks
