// Programs 62 to 65 and their aliases: HTML5 elements, attributes and attribute values. A
// document without a DOCTYPE becomes HTML5 at its first HTML5 feature (one note says so); a
// document of another version hears once per feature that it may want to be HTML5; attributes
// and values may get a note on browser support.
#include <cwchar>

#include "core/AsciiNameLists.h"
#include "engine/TagClass.h"
#include "engine/TagDis.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "rules/checks/CheckPrograms.h"
#include "rules/interp/InterpreterW.h"
#include "vocab/NamePredicates.h"

namespace {

// Reports HTML5 features at the tag the engine is at, through one shared helper that finds the tag
// and its attribute. Each reporting program first notes that an undecided document will be taken
// as HTML5, then has the engine assume it, then complains if the document is still of another
// version. That order matters, because the assumption changes what the document type tests answer.
// Attribute and value programs may add a note on browser support. Message counters named after the
// feature keep repeated uses from repeating the messages.
constexpr int32_t kCategoryGenCompat = 5;
constexpr int32_t kCategoryGenCompatHtml5 = 25;
constexpr int32_t kCategoryDocTypeMismatch = 39;

// The tail of a sentence: the text before it must name the feature and end with a space.
const wchar_t *const kPerhapsHtml5 =
    L"was used but this does not appear to be an HTML5 document. Perhaps the document type should be changed to HTML5?";

// A value as part of a counter's name: folded to lower case (values compare ignoring case, so
// "EMAIL" and "email" share one count) and cut short, so that what a document writes cannot
// make the names, or the number of them, grow without bound.
void appendCounterValue(StrStore &counter, const StrStore &value)
{
    // Two values that agree in their first 64 characters share one counter, so the second gets no
    // message of its own. Only A to Z are folded; other letters keep their case and count apart.
    constexpr size_t kLongest = 64;
    const size_t n = value.length() < kLongest ? value.length() : kLongest;
    for (size_t i = 0; i < n; i++) {
        const wchar_t c = value.getString()[i];
        counter.appendChar(c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c);
    }
}

// The tag at hand and, in attribute and value programs, the attribute whose program runs.
struct Feature {
    ValEngine *engine = nullptr;
    TagClass *tag = nullptr;
    // Stays null when no attribute was asked for or the index is not valid, even if ok() is true;
    // phrase() and the two location methods need it set.
    TagDisAtt *attribute = nullptr;

    Feature(InterpreterW &interpreter, bool withAttribute)
    {
        engine = interpreter.getEngine();
        tag = engine != nullptr ? engine->getCurrentTag() : nullptr;
        // A tag without entries is treated as no tag, because tagName() reads entry 0.
        if (tag != nullptr && tag->tagDis.count == 0) tag = nullptr;
        if (tag == nullptr || !withAttribute) return;
        // The interpreter supplies the index of the attribute. Entry 0 is the tag's name, so an
        // index of 0 must not be taken for an attribute.
        const int64_t index = interpreter.getValueInt(21);
        if (index > 0 && tag->tagDis.isValidIndex(static_cast<uint64_t>(index)))
            attribute = tag->tagDis.getEntry(static_cast<uint64_t>(index));
    }
    bool ok() const { return tag != nullptr; }
    const StrStoreEx &tagName() const { return tag->tagDis.getEntry(0)->writtenName(); }
    // The phrase naming the attribute: '"srcset" attribute for "img" ' or 'global "hidden" attribute '.
    StrStore phrase() const { return describeAttribute(attribute->writtenName().getString(), tagName().getString()); }
    LocStore nameLocation() const
    {
        LocStore place;
        attribute->fillNameLocation(place);
        return place;
    }
    LocStore valueLocation() const
    {
        LocStore place;
        attribute->fillValueLocation(place);
        return place;
    }
    // Not HTML5 by its DOCTYPE, and no DOCTYPE at all: the first HTML5 feature decides.
    bool undecided() const { return engine->isNoDoctype() && !engine->isHtml5DocType(); }
};

// The browser-support notes of HTML5 attributes.
struct SupportRow {
    const wchar_t *attribute;
    // Decides against the engine's output flag 0x800: always ignores it, whenOption needs it,
    // never gives no note at all.
    enum Shown : uint8_t { always, whenOption, never } shown;
    // The flag's number also opens the message, as in "[123] ".
    int32_t gate;       // program flag; 0 none
    // With -1 the note still appears, under the general id chosen in browserSupportNote().
    int32_t messageId;  // -1 none
    bool experimental;  // a warning about an experimental feature
};

// Leaving an attribute out does not silence it: unlisted names get the default row of
// browserSupportNote(), which shows a note under flag 123. An attribute that must stay quiet needs
// a row with never. The first row of a name wins.
const SupportRow kSupport[] = {
    {L"is", SupportRow::always, 123, 2018050701, false},
    {L"min", SupportRow::whenOption, 0, 2024121202, false},
    {L"ping", SupportRow::never, 0, -1, false},
    {L"slot", SupportRow::whenOption, 123, 2023062302, false},
    {L"step", SupportRow::whenOption, 0, 2024121203, false},
    {L"async", SupportRow::whenOption, 123, 2022062400, false},
    {L"inert", SupportRow::whenOption, 0, 2023102700, false},
    {L"sizes", SupportRow::whenOption, 123, -1, false},
    {L"srcset", SupportRow::whenOption, 123, -1, false},
    {L"placeholder", SupportRow::whenOption, 123, -1, false},
    {L"pattern", SupportRow::whenOption, 123, -1, false},
    {L"decoding", SupportRow::whenOption, 123, -1, false},
    {L"download", SupportRow::whenOption, 123, -1, false},
    {L"autocomplete", SupportRow::whenOption, 123, -1, false},
    {L"hidden", SupportRow::whenOption, 123, 2022041200, false},
    {L"srcdoc", SupportRow::whenOption, 123, 2023091501, false},
    {L"loading", SupportRow::whenOption, 123, 2022033006, false},
    {L"reversed", SupportRow::whenOption, 123, 2023082801, false},
    {L"autofocus", SupportRow::always, 0, 2023092000, false},
    {L"inputmode", SupportRow::always, 0, 2024121204, false},
    {L"integrity", SupportRow::whenOption, 0, 2024100200, false},
    {L"imagesizes", SupportRow::whenOption, 0, 2024121201, false},
    {L"imagesrcset", SupportRow::whenOption, 0, 2024121200, false},
    {L"allowfullscreen", SupportRow::whenOption, 0, 2023072504, false},
    {L"attributionsourceid", SupportRow::always, 0, 2025100901, true},
    {L"attributionsrc", SupportRow::always, 0, 2024100201, true},
    {L"fetchpriority", SupportRow::always, 0, 2024100300, false},
    {L"hreftranslate", SupportRow::always, 0, 2025100902, true},
    {L"contextmenu", SupportRow::never, 0, -1, false},
    {L"dropzone", SupportRow::never, 0, -1, false},
    {L"onshow", SupportRow::never, 0, -1, false},
};

// Picks a row for the attribute, adjusts it for special cases, then passes it through the tests
// that can drop the note. The counter is raised only after those tests, so a suppressed note does
// not use up the single showing. Needs a feature with its attribute set.
void browserSupportNote(InterpreterW &interpreter, const Feature &feature)
{
    ValEngine &engine = *feature.engine;
    const wchar_t *attribute = feature.attribute->name().getString();
    const wchar_t *tag = feature.tag->tagDis.getEntry(0)->name().getString();
    const bool option = engine.isOutputFlag0x800();
    // Stands for attributes the table does not list: shown regardless of the option, but only with
    // program flag 123, and under the general id.
    SupportRow row{attribute, SupportRow::always, 123, -1, false};
    bool known = false;
    for (const SupportRow &candidate : kSupport) {
        if (!equalsAsciiNoCase(candidate.attribute, attribute)) continue;
        row = candidate;
        known = true;
        break;
    }
    int32_t kind = row.experimental ? InterpreterW::msgWarning : InterpreterW::msgMessage;
    // The id depends on the element; any element other than script, style and link gets the last
    // one. The note is a warning and needs no program flag.
    if (!known && equalsAsciiNoCase(attribute, L"blocking")) {
        row.gate = 0;
        kind = InterpreterW::msgWarning;
        row.messageId = equalsAsciiNoCase(tag, L"script") ? 2023082502
                        : equalsAsciiNoCase(tag, L"style") ? 2023082500
                        : equalsAsciiNoCase(tag, L"link")  ? 2023082501
                                                      : 2023082503;
    } else if (!known && equalsAsciiNoCase(attribute, L"required")) {
        // On these three form controls the note needs the output option; on any other element it
        // does not. The default gate 123 applies in both cases.
        static const wchar_t *const kControls[] = {L"input", L"select", L"textarea", nullptr};
        const bool control = isInListAsciiNoCase(kControls, tag);
        row.shown = control ? SupportRow::whenOption : SupportRow::always;
        row.messageId = 2022040600;
    }
    if (row.shown == SupportRow::never || (row.shown == SupportRow::whenOption && !option)) return;
    // Pairs that get no note although the attribute is not silenced in general: sandbox on iframe
    // is quiet only while the option is off, the other two regardless of it.
    if ((equalsAsciiNoCase(tag, L"html") && equalsAsciiNoCase(attribute, L"manifest")) ||
        (equalsAsciiNoCase(tag, L"meta") && equalsAsciiNoCase(attribute, L"charset")) ||
        (equalsAsciiNoCase(tag, L"iframe") && equalsAsciiNoCase(attribute, L"sandbox") && !option))
        return;
    if (equalsAsciiNoCase(attribute, L"async") && engine.isDocTypeFlag0x1000000()) return;
    // A warning with its own id does not depend on a program flag. Clearing the gate also drops
    // the bracketed number from the text.
    if (row.messageId != -1 && kind != InterpreterW::msgMessage) row.gate = 0;
    if (row.gate != 0 && !interpreter.isProgramFlag(static_cast<uint32_t>(row.gate))) return;

    // Counts per element and attribute: srcset on img uses html5att_img_srcset_compat_msgcount, so
    // srcset on source still gets its own note.
    StrStore counter(L"html5att_");
    counter.append(feature.tagName()).append(L"_").append(feature.attribute->writtenName()).append(L"_compat_msgcount");
    if (interpreter.incrementMsgCountByStr(counter) > 1) return;
    StrStore text;
    // For srcset on img with the option and flag 123 on, this builds: [123] The HTML5 "srcset"
    // attribute for "img" may have limited support.
    if (row.gate != 0) text.append(L"[").appendLong(row.gate).append(L"] ");
    text.append(L"The").append(row.experimental ? L" experimental/non-standard " : L" HTML5 ");
    text.append(feature.phrase()).append(L"may have limited support.");
    text.appendShownTimesNote(1);
    const int32_t id = row.messageId != -1 ? row.messageId : ValEngine::msgLimitOrAll(2019070908);
    const LocStore place = feature.nameLocation();
    interpreter.addMessage(1, id, kind, kCategoryGenCompat, text, &place);
}

}  // namespace

namespace checks {

static int64_t runProgram62(InterpreterW &interpreter)
{
    // Runs before the tag is looked at and before HTML5 is assumed, so program 512 sees the
    // document type as it was. Its result is not used.
    runProgram(interpreter, 512, 0);
    Feature feature(interpreter, false);
    if (!feature.ok()) return 0;
    ValEngine &engine = *feature.engine;
    const LocStore place = engine.tagNameLocation();
    // Must be asked before assumeHtml5DocType(); afterwards the document would no longer count as
    // undecided and the note would be lost.
    if (feature.undecided()) {
        StrStore text(L"[Info] Assuming this is an HTML5 document because the HTML5 <");
        text.append(feature.tagName()).append(L"> element was used.");
        interpreter.addInfoEx(1, 2009092400, 0, text, &place);
    }
    engine.assumeHtml5DocType();
    // A document just assumed to be HTML5 leaves here too, so it does not get both the note and
    // the complaint below.
    if (engine.isHtml5DocType()) return 0;
    // One count per element name: the first article uses html5elementarticleinnonhtml5doc_msgcount
    // and is reported, later ones are not.
    StrStore counter(L"html5element");
    counter.append(feature.tagName()).append(L"innonhtml5doc_msgcount");
    if (interpreter.incrementMsgCountByStr(counter) != 1) return 0;
    StrStore text(L"The HTML5 <");
    text.append(feature.tagName()).append(L"> element ").append(kPerhapsHtml5);
    text.appendShownTimesNote(1);
    // The flag decides both severity and id; the text is the same.
    if (engine.isDocTypeFlag0x2())
        interpreter.addMessage(1, 2014041800, InterpreterW::msgError, 0, text, &place);
    else
        interpreter.addMessage(1, 2009092401, InterpreterW::msgWarning, 0, text, &place);
    return 0;
}

// Handles one attribute in three steps: the assumption note, the mismatch message and, if
// supportNote is set, the browser note. The last does not depend on the document's version.
static int64_t runProgram63(InterpreterW &interpreter, bool supportNote)
{
    Feature feature(interpreter, true);
    if (!feature.ok()) return 0;
    ValEngine &engine = *feature.engine;
    if (feature.undecided() && feature.attribute != nullptr) {
        StrStore text(L"[Info] Assuming this is an HTML5 document because the HTML5 ");
        text.append(feature.phrase()).append(L"was used.");
        const LocStore place = feature.nameLocation();
        interpreter.addInfoEx(1, 2009092500, 0, text, &place);
    }
    // Done even when the attribute could not be found; only the messages need it.
    engine.assumeHtml5DocType();
    if (feature.attribute == nullptr) return 0;
    if (!engine.isHtml5OrNoDocType() && interpreter.isProgramFlag(129)) {
        // The element is not part of this name, unlike in browserSupportNote(): srcset on img and
        // later on source gives one mismatch message, but may give two support notes.
        StrStore counter(L"html5attribute");
        counter.append(feature.attribute->writtenName()).append(L"innonhtml5doc_msgcount");
        if (interpreter.incrementMsgCountByStr(counter) == 1) {
            StrStore text(L"[129] The HTML5 ");
            text.append(feature.phrase()).append(kPerhapsHtml5);
            text.appendShownTimesNote(1);
            const LocStore place = feature.nameLocation();
            // Run flag 1 raises the message from a warning to an error and changes its id with it.
            const bool strict = engine.isRunFlag1();
            interpreter.addMessage(1, strict ? 2013021900 : 2009092501,
                                   strict ? InterpreterW::msgError : InterpreterW::msgWarning, kCategoryDocTypeMismatch,
                                   text, &place);
        }
    }
    if (supportNote) browserSupportNote(interpreter, feature);
    return 0;
}

// Follows the steps of runProgram63(), but for an attribute's value. Bit 0 of mode adds the
// browser note; the other bits are ignored.
static int64_t runProgram65(InterpreterW &interpreter, int32_t mode)
{
    Feature feature(interpreter, true);
    if (!feature.ok()) return 0;
    ValEngine &engine = *feature.engine;
    // Without a value there is nothing to quote, so the assumption note and the mismatch warning
    // are both skipped.
    const bool hasValue = feature.attribute != nullptr && !feature.attribute->hasNoValue();
    StrStore quoted;
    if (hasValue) quoted.append(L"\"").append(feature.attribute->value()).append(L"\"");
    if (feature.undecided() && hasValue) {
        StrStore text(L"[Info] Assuming this is an HTML5 document because the ");
        text.append(feature.phrase()).append(L"is set to the HTML5 value ").append(quoted).append(L".");
        const LocStore place = feature.valueLocation();
        interpreter.addInfoEx(1, 2009100802, 0, text, &place);
    }
    engine.assumeHtml5DocType();
    if (feature.attribute == nullptr) return 0;
    if (!engine.isHtml5OrNoDocType() && hasValue) {
        // Counts per attribute and value, whatever the element: type="EMAIL" and type="email" both
        // use html5atttypewithvalemailinnonhtml5doc_msgcount.
        StrStore counter(L"html5att");
        counter.append(feature.attribute->writtenName()).append(L"withval");
        appendCounterValue(counter, feature.attribute->value());
        counter.append(L"innonhtml5doc_msgcount");
        if (interpreter.incrementMsgCountByStr(counter) == 1) {
            StrStore text(L"The HTML5 value ");
            text.append(quoted).append(L" for the ").append(feature.phrase()).append(kPerhapsHtml5);
            text.appendShownTimesNote(1);
            const LocStore place = feature.nameLocation();
            interpreter.addWarningEx(1, 2009100803, 0, text, &place);
        }
    }
    if ((mode & 1) == 0) return 0;
    const wchar_t *tag = feature.tag->tagDis.getEntry(0)->name().getString();
    const wchar_t *attribute = feature.attribute->name().getString();
    // While it stays -1 the general advice applies, which needs program flag 123 and carries
    // "[123] " in its text. The two special cases set an id and so skip that flag.
    int32_t id = -1;
    bool info = false;
    StrStore advice;
    if (equalsAsciiNoCase(tag, L"input") && equalsAsciiNoCase(attribute, L"type")) {
        id = 2009101201;
        info = true;
        advice.append(L"Browsers that do not support this input type should fall back to ");
        advice.append(feature.attribute->writtenName()).append(L"=\"text\".");
    } else if (equalsAsciiNoCase(tag, L"script") && feature.attribute->value().equalsNoCase(L"module")) {
        // Module scripts are mentioned only with the output option on; leaving here also keeps the
        // counter untouched.
        if (!engine.isOutputFlag0x800()) return 0;
        id = 2021042003;
        advice.append(L"Some browsers may not support module scripts.");
        engine.appendMoreInfo(advice, L"https://developer.mozilla.org/en-US/docs/Web/JavaScript/Guide/Modules");
    } else {
        advice.append(L"Some browsers may not support this value.");
    }
    if (id == -1 && !interpreter.isProgramFlag(123)) return 0;
    // Has the same stem as the mismatch counter but another ending, so a value can get one message
    // of each kind.
    StrStore counter(L"html5att");
    counter.append(feature.attribute->writtenName()).append(L"withval");
    appendCounterValue(counter, feature.attribute->value());
    counter.append(L"compat_msgcount");
    if (interpreter.incrementMsgCountByStr(counter) > 1) return 0;
    StrStore text;
    if (id == -1) text.append(L"[123] ");
    if (info) text.append(L"[Info] ");
    text.append(L"The HTML5 value ").append(quoted).append(L" for the ").append(feature.phrase()).append(L"was used.");
    text.appendWord(advice);
    text.appendShownTimesNote(1);
    const LocStore place = hasValue ? feature.valueLocation() : feature.nameLocation();
    interpreter.addInfoEx(1, id, kCategoryGenCompatHtml5, text, &place);
    return 0;
}

int64_t runProgram62Body(InterpreterW &interpreter) { return runProgram62(interpreter); }
int64_t runProgram63Body(InterpreterW &interpreter) { return runProgram63(interpreter, true); }
// The same as program 63 without the browser-support note.
int64_t runProgram130Body(InterpreterW &interpreter) { return runProgram63(interpreter, false); }
int64_t runProgram64Body(InterpreterW &) { return 0; }
int64_t runProgram65Body(InterpreterW &interpreter) { return runProgram65(interpreter, 0); }
// Lets the caller choose the mode; an odd mode turns the browser note on.
int64_t runProgram65WithMode(InterpreterW &interpreter, int32_t mode) { return runProgram65(interpreter, mode); }
// The same as program 65 with the browser note on.
int64_t runProgram97Body(InterpreterW &interpreter) { return runProgram65(interpreter, 1); }

}  // namespace checks
