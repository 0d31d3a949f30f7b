// Server-side code in markup: the markers that stand for collapsed sections and the tests on
// them.
#include <cwchar>

#include "api/FlagValues.h"
#include "core/StrStore.h"
#include "core/WideText.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/MessageNotes.h"
#include "engine/MessageNumbers.h"
#include "engine/ServerCode.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "engine/html/HtmlRun.h"
#include "engine/html/HtmlRunState.h"
#include "engine/html/TokenText.h"
#include "engine/json/JsonChecker.h"

// Collapses sections of server code in markup into short marker texts, and answers later questions
// about those markers. collapseServerCodeIn takes one text through a pass of collapseSections for
// each enabled kind of server code, each pass working on the result of the one before. Recorded
// finds raise serverCodeCount in the engine's findings, and the marker removal and position tests
// do nothing while that count is zero, so collapsing has to come first. The marker tests share one
// list of enabled markers, built anew from the engine's options at each call. The JSON check at
// the end also lets PHP source pass.
static int64_t collapseAspSections(ValEngine &engine, StrStoreEx &text, uint32_t options);

namespace {

// The length counts the characters without the terminating null and has to match the text exactly,
// because the start and end tests compare just that many characters.
struct Marker {
    const wchar_t *text;
    size_t length;
};

constexpr Marker kAsp{L"!ASP!", 5};
constexpr Marker kPhp{L"!PHP!", 5};
constexpr Marker kSsi{L"!SSI!", 5};
constexpr Marker kMiva{L"!MIVA!", 6};
constexpr Marker kCf{L"!CF!", 4};

bool endsWithText(const wchar_t *text, size_t length, const Marker &marker)
{
    // The length test comes first so that the subtraction can't point before the start of the
    // text. For "a!CF!" (5 characters) and a marker of 4, the comparison starts at offset 1.
    return length >= marker.length && std::wcsncmp(text + length - marker.length, marker.text, marker.length) == 0;
}

// The first place where c stands twice in a row, or null. A search for the character first:
// every tag's text is searched, and few hold a brace.
const wchar_t *findDoubled(const wchar_t *text, wchar_t c)
{
    const wchar_t *p = std::wcschr(text, c);
    // Reading p[1] is fine even for the last character, where it is the terminating null. In
    // "{a{{b" the brace at 0 is followed by 'a', so the search moves on and stops at offset 2.
    while (p != nullptr && p[1] != c)
        p = std::wcschr(p + 1, c);
    return p;
}

bool hasTemplateExpression(const wchar_t *text)
{
    // The closing pair is looked for only behind both opening braces, so "{{}}" counts as an
    // expression and "}}{{" does not.
    const wchar_t *open = findDoubled(text, L'{');
    return open != nullptr && findDoubled(open + 2, L'}') != nullptr;
}

}  // namespace

// The markers whose kind of server code the run handles, in test order.
static int enabledMarkers(const ValEngine &engine, const Marker **out)
{
    // Callers pass an array with room for five pointers, one for each test below; a further kind
    // needs larger arrays in both callers.
    int n = 0;
    if (engine.isOptionSet(ValidatorFlag::aspMarkers))
        out[n++] = &kAsp;
    if (engine.isOptionSet(ValidatorFlag::phpMarkers))
        out[n++] = &kPhp;
    if (engine.findings().serverCodeMarkerSwitch != 0)
        out[n++] = &kSsi;
    if (isMivaDocument(engine))
        out[n++] = &kMiva;
    if (isServerSideCodeOption(engine))
        out[n++] = &kCf;
    return n;
}

// The mode picks where the marker must stand: 1 anywhere, 2 at the start, 4 at the end, 8 as the
// whole text. Modes can't be combined: 3, for instance, answers false, as does a null text.
bool findServerCodeMarker(const ValEngine &engine, const wchar_t *text, int mode)
{
    if (text == nullptr || (mode != 1 && mode != 2 && mode != 4 && mode != 8))
        return false;
    const Marker *markers[5];
    const int n = enabledMarkers(engine, markers);
    const size_t length = std::wcslen(text);
    for (int i = 0; i < n; i++) {
        const Marker &m = *markers[i];
        switch (mode) {
        case 1:
            if (std::wcsstr(text, m.text) != nullptr)
                return true;
            break;
        case 2:
            if (std::wcsncmp(text, m.text, m.length) == 0)
                return true;
            break;
        case 4:
            if (endsWithText(text, length, m))
                return true;
            break;
        // Only mode 8 gets here, since the check at the top turned away other values.
        default:
            if (std::wcscmp(text, m.text) == 0)
                return true;
            break;
        }
    }
    // Template expressions are never replaced by a marker, so the braces themselves are looked
    // for, and only for the "anywhere" mode.
    return mode == 1 && isAngularJsChecking(engine) && hasTemplateExpression(text);
}

void removeServerCodeMarkers(const ValEngine &engine, StrStore &text)
{
    // While nothing was collapsed, a text such as "!ASP!" was written by the page's author and has
    // to stay.
    if (engine.findings().serverCodeCount <= 0 || text.isEmpty())
        return;
    const Marker *markers[5];
    const int n = enabledMarkers(engine, markers);
    for (int i = 0; i < n; i++)
        if (text.find(markers[i]->text) >= 0)
            text.replaceAll(markers[i]->text, L"");
}

bool containsPhpInSource(const ValEngine &engine, const StrStoreBase &text)
{
    // PHP source is expected only when the document came without response headers. Position 0 is a
    // hit too, hence the comparison with >= 0.
    return engine.run().hasResponseHeaders == 0 && text.find(L"<?php") >= 0;
}

// ---- Collapsing sections of server code ----

namespace {

// Bits of a section kind: 0x2 a start directly followed by its end is none, 0x4 a start
// followed by "xml" is none, 0x8 the start must be followed by a name ending in '(' or '#'.
struct SectionKind {
    // Both delimiters are searched as plain, case-sensitive text, and the first close after the
    // start ends the section; sections don't nest.
    const wchar_t *open;
    const wchar_t *close;
    const wchar_t *marker;  // empty: the section is removed
    uint32_t flags;
};

// Dot and brackets belong to the name, so "a.b[1]" is read as one. '(' and '#' must stay out,
// because they are what ends the name scan in collapseSections.
bool isCfNameCharacter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_' || c == L'.' ||
           c == L'[' || c == L']';
}

// Takes the half-open range from..to, so an empty one adds nothing. appendLocatedRange wants the
// last character instead, hence to - 1.
void appendPart(StrStoreEx &out, const StrStoreEx &in, int64_t from, int64_t to)
{
    if (to <= from)
        return;
    // Text with location data has to be copied together with it, or later messages would lose
    // their places in the source.
    if (in.hasLocData())
        appendLocatedRange(out, in, from, to - 1);
    else
        out.StrStore::append(in.getString() + from, to - from);
}

}  // namespace

// One pass: each section, from its start to the end of its end, becomes the marker, placed at
// the section's start; every other character keeps its place. A start without an end ends the
// replacement. Answers the number of sections.
static int64_t collapseSections(StrStoreEx &text, const SectionKind &kind)
{
    // The pointer stays good during the loop because the result is built in a separate store and
    // the text is replaced only at the end.
    const wchar_t *s = text.getString();
    const int64_t n = static_cast<int64_t>(text.length());
    const int64_t openLength = static_cast<int64_t>(std::wcslen(kind.open));
    const int64_t closeLength = static_cast<int64_t>(std::wcslen(kind.close));
    const int64_t markerLength = static_cast<int64_t>(std::wcslen(kind.marker));
    StrStoreEx out;
    // Everything before this offset is already in the result or was dropped with a section. A
    // start that is skipped moves only i, so its characters are copied later with the part around
    // them.
    int64_t copied = 0;
    int64_t sections = 0;
    for (int64_t i = 0; i + openLength <= n;) {
        const wchar_t *start = std::wcsstr(s + i, kind.open);
        if (start == nullptr)
            break;
        i = start - s;
        int64_t body = i + openLength;
        // For "##" the search resumes behind both characters; otherwise the second '#' would be
        // taken for a new start.
        if ((kind.flags & 0x2) != 0 && std::wcsncmp(s + body, kind.close, closeLength) == 0) {
            i = body + closeLength;
            continue;
        }
        // Keeps "<?xml ...?>" declarations in the text, although they open like a PHP section.
        if ((kind.flags & 0x4) != 0 && std::wcsncmp(s + body, L"xml", 3) == 0) {
            i = body;
            continue;
        }
        // Tells server expressions from ordinary uses of '#'. "#name#" passes, because the name
        // ends at '#'; "#fff;" fails at the semicolon, and "#123" at its first character, which
        // must be a letter.
        if ((kind.flags & 0x8) != 0) {
            int64_t k = body;
            if (k >= n || !((s[k] >= L'a' && s[k] <= L'z') || (s[k] >= L'A' && s[k] <= L'Z'))) {
                i = body;
                continue;
            }
            while (k < n && isCfNameCharacter(s[k]))
                k++;
            if (k >= n || (s[k] != L'(' && s[k] != L'#')) {
                i = body;
                continue;
            }
            // The end is searched from the character that ended the name. In "#name#" that is
            // offset 5, which is itself the closing '#', so the section is 6 characters long.
            body = k;
        }
        const wchar_t *end = std::wcsstr(s + body, kind.close);
        if (end == nullptr)
            break;
        const int64_t after = (end - s) + closeLength;
        // With the marker "!ASP!", "a<%x%>b" has its start at 1, its end at 4 and after = 6. The
        // part 0..1 is copied, the marker added, and the tail from 6 gives "a!ASP!b".
        appendPart(out, text, copied, i);
        if (markerLength > 0) {
            LocStore place;
            if (text.hasLocData())
                text.getLocation(place, i, 0);
            // Without a valid place for the section's start, the marker goes in without a
            // location.
            if (place.isValid())
                out.appendRangeWithLoc(kind.marker, kind.marker + markerLength - 1, place);
            else
                out.StrStore::append(kind.marker);
        }
        copied = after;
        i = after;
        sections++;
    }
    // The result store is still empty here, so the text must be left as it is.
    if (sections == 0)
        return 0;
    appendPart(out, text, copied, n);
    // The text now has another buffer, so pointers callers took into the old one are no longer
    // usable.
    text = std::move(out);
    return sections;
}

static int64_t collapseAspSections(ValEngine &engine, StrStoreEx &text, uint32_t options)
{
    if (!engine.isOptionSet(ValidatorFlag::serverCode))
        return 0;
    // Option bit 0x1, or markers being switched off, makes the marker empty, which removes the
    // sections without a trace.
    const bool mark = (options & 0x1) == 0 && engine.isOptionSet(ValidatorFlag::aspMarkers);
    const int64_t sections = collapseSections(text, SectionKind{L"<%", L"%>", mark ? L"!ASP!" : L"", 0x1});
    if (sections > 0) {
        // The findings count texts with server code, so this rises by one, while the document
        // counter gets the number of sections.
        engine.findings().serverCodeCount++;
        addDocumentCounter(engine, 1, static_cast<int32_t>(sections));
    }
    return sections;
}

// Answers the number of sections collapsed over all kinds. The embedded flag admits the "<%", "<?"
// and "<!--#" kinds; the "&[" and "#" kinds depend on the options alone. With record false the
// text is still changed, but no count, note or run flag is touched.
int64_t collapseServerCodeIn(ValEngine &engine, StrStoreEx &text, bool embedded, bool record)
{
    // Each kind found counts once per text and gives its note, unless only a copy is tested.
    auto found = [&](int64_t sections, int32_t note) {
        if (sections > 0 && record) {
            engine.findings().serverCodeCount++;
            if (note > 0)
                addInfoMessage(engine, note);
        }
        return sections;
    };
    int64_t total = 0;
    if (embedded) {
        if (record) {
            // This call does its own counting, so its result must not go through found, which
            // would count the text twice.
            total += collapseAspSections(engine, text, 0);
        } else if (engine.isOptionSet(ValidatorFlag::serverCode)) {
            const bool mark = engine.isOptionSet(ValidatorFlag::aspMarkers);
            total += collapseSections(text, SectionKind{L"<%", L"%>", mark ? L"!ASP!" : L"", 0x1});
        }
        if (engine.isOptionSet(ValidatorFlag::phpMarkers)) {
            const int64_t n = found(collapseSections(text, SectionKind{L"<?", L"?>", L"!PHP!", 0x5}),
                                    InfoMessage::phpBlocksCollapsed);
            if (n > 0 && record)
                engine.run().flags |= ValEngine::runPhpCodeSeen;
            total += n;
        }
        if (engine.findings().serverCodeMarkerSwitch != 0)
            total += found(collapseSections(text, SectionKind{L"<!--#", L"-->", L"!SSI!", 0x5}),
                           InfoMessage::ssiDirectivesCollapsed);
    }
    if (isMivaDocument(engine))
        total +=
            found(collapseSections(text, SectionKind{L"&[", L"]", L"!MIVA!", 0x1}), InfoMessage::mivaMacrosCollapsed);
    // Flags 0xb include 0x2 and 0x8: a doubled '#' is left alone, and a '#' counts only with a
    // name behind it. Note 0 means the find is counted without a message.
    if (isServerSideCodeOption(engine) || engine.isOptionSet(ValidatorFlag::serverCodeInDocument))
        total += found(collapseSections(text, SectionKind{L"#", L"#", L"!CF!", 0xb}), 0);
    // Expressions are only counted. They stay in the text and don't add to the total, but they
    // raise the count that the marker tests look at first.
    if (record && isAngularJsChecking(engine) && hasTemplateExpression(text.getString()))
        engine.findings().serverCodeCount++;
    return total;
}

void collapseServerCodeMarkers(ValEngine &engine)
{
    collapseServerCodeIn(engine, engine.tagCursor().tag->text, engine.htmlRun().scan.markupHadEmbedded, true);
    // Collapsing may have replaced the text's buffer, so the read position has to be set again to
    // the start of the new one.
    engine.tagCursor().tag->textPos = engine.tagCursor().tag->text.getString();
}

bool isServerCodeMarkerAt(const ValEngine &engine, const StrStoreEx &text, int64_t position)
{
    // The test for a negative position must precede the cast, which would turn it into a huge
    // number.
    if (engine.findings().serverCodeCount == 0 || position < 0 || static_cast<uint64_t>(position) >= text.length())
        return false;
    return findServerCodeMarker(engine, text.getString() + position, 2);
}

bool checkJsonText(ValEngine &engine, const StrStoreEx &text, uint32_t options)
{
    // PHP source stands for JSON a server writes later.
    if (engine.run().hasResponseHeaders == 0) {
        const wchar_t *p = text.getString();
        while (isHtmlWhitespace(*p))
            p++;
        if (beginsWith(p, L"<?php"))
            return true;
    }
    JsonChecker checker(&engine, JsonChecker::modeJson);
    checker.setText(&text);
    // Option bit 0x1 switches link extraction off.
    checker.setLinkExtraction((options & 0x1) == 0);
    checker.check();
    return checker.noErrors();
}
