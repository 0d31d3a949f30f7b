// The justify-* and place-* grammars.
#include "css/values/StyleGrammarJustify.h"

#include <string>

#include "core/ReferenceSites.h"
#include "css/db/StylePropertyIds.h"
#include "css/values/StyleGrammarAlignment.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectGuards.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"

using namespace std::string_view_literals;

namespace {

// data/css/property-ids.cssids
constexpr uint32_t kJustifyItemsId = CssPropertyId::justifyItems;
constexpr uint32_t kPlaceItemsId = CssPropertyId::placeItems;

// None of these keywords appears in kContentNotes, so checkJustifyContent can return at once on
// one of them without missing a note.
const wchar_t *const kJustifyContentPlain[] = {L"flex-start",    L"flex-end",     L"center",
                                               L"space-between", L"space-around", L""};
const wchar_t *const kNormalStretch[] = {L"normal", L"stretch", L""};
// "auto" is an ordinary keyword here, while kNormalStretch lacks it because checkJustifyItems
// treats it separately, with a message.
const wchar_t *const kJustifySelfPlain[] = {L"auto", L"normal", L"stretch", L""};
const wchar_t *const kLeftRight[] = {L"left", L"right", L""};
const wchar_t *const kLegacySides[] = {L"left", L"right", L"center", L""};

// Built from adjacent string literals that join at compile time, so what follows the macro must
// itself be a wide literal.
#define QM_CSS_REFERENCE QM_WIDE(QM_WEB_REFERENCE_SITE) L"/en-US/docs/Web/CSS/"
const wchar_t *const kJustifyItemsPage = QM_CSS_REFERENCE L"justify-items";
const wchar_t *const kJustifySelfPage = QM_CSS_REFERENCE L"justify-self";

// A counted note of justify-content at the first of the keywords among the tokens it took.
struct ContentNote {
    CheckMessage message;
    const wchar_t *counter;
    int64_t limit;
    // When true, the row is skipped unless compatibility notes are on.
    bool compatibilityGate;
    const wchar_t *feature;
    const wchar_t *keyword;
    // Looked for only when the first keyword is absent; null when the row has just one.
    const wchar_t *orKeyword;
};

// Rows are judged independently, so one value can earn several notes: "safe left" fits both the
// safe/unsafe row and the left/right row.
const ContentNote kContentNotes[] = {
    {CheckMessage::cssJustifyContentSpaceEvenly, L"css_justifycontent_spaceevenly_used_msgcount", 1, true,
     L"justify-content space-evenly", L"space-evenly", nullptr},
    {CheckMessage::cssJustifyContentStretch, L"css_justifycontent_stretch_used_msgcount", 1, true,
     L"justify-content stretch", L"stretch", nullptr},
    {CheckMessage::cssJustifyContentSafeUnsafe, L"css_justifycontent_safeunsafe_used_msgcount", 3, true,
     L"justify-content safe unsafe", L"safe", L"unsafe"},
    {CheckMessage::cssJustifyContentStartEnd, L"css_justifycontent_startend_used_msgcount", 1, true,
     L"justify-content start end", L"start", L"end"},
    {CheckMessage::cssJustifyContentLeftRight, L"css_justifycontent_leftright_used_msgcount", 1, true,
     L"justify-content left right", L"left", L"right"},
};

void giveContentNotes(StyleObject &object, uint64_t first, uint64_t end)
{
    // Copied so that the text passed to each report is null-terminated and lives through the whole
    // loop.
    const std::wstring name(object.getPropertyNameText());
    for (const ContentNote &note : kContentNotes) {
        if (note.compatibilityGate && !compatibilityNotes(object))
            continue;
        const StyleValueToken *at = object.findKeywordToken(note.keyword, first, end, nullptr);
        if (at == nullptr && note.orKeyword != nullptr)
            at = object.findKeywordToken(note.orKeyword, first, end, nullptr);
        // The counter is asked only once a keyword was found, so values without it do not use up
        // the limit.
        if (at == nullptr || !object.countNote(note.counter, note.limit))
            continue;
        StrStore support;
        appendSupportLinkFor(object, support, note.feature);
        object.report(note.message, at,
                      {.text1 = name.c_str(), .text2 = support.getString() != nullptr ? support.getString() : L""});
    }
}

void reportOverflowPosition(StyleObject &object, CheckMessage message, const StyleValueToken *at)
{
    if (at == nullptr)
        return;
    const std::wstring written(object.tokenText(*at));
    // place-items shares the justify-items page; any other property that comes here, such as
    // place-self, gets the justify-self page.
    const bool items = object.isPropertyIdEither(kJustifyItemsId, kPlaceItemsId);
    object.report(message, at, {.text1 = written.c_str(), .text2 = items ? kJustifyItemsPage : kJustifySelfPage});
}

// The justify grammar run on what the align grammar left; its verdict is the runner's to judge.
bool alignThenJustify(StyleObject &object, bool (*align)(StyleObject &), bool (*justify)(StyleObject &))
{
    if (!align(object))
        return false;
    // When the align grammar took everything, its value stands for both and the justify grammar is
    // not run. A failed justify match is ignored here: its tokens stay unread, which is what the
    // runner sees.
    if (!object.atEnd())
        justify(object);
    return true;
}

}  // namespace

bool matchJustifySelfPosition(StyleObject &object)
{
    const uint64_t start = object.getPos();
    const bool overflow = matchOverflowPosition(object);
    const bool position = matchKeywordTable(object, kLeftRight) || matchSelfPosition(object);
    if (object.isReporting()) {
        // "safe" alone: the message points at the token at the start, and the cursor is rewound
        // below.
        if (overflow && !position) {
            // For "center safe" the position matched first, and the condition that follows
            // consumes the trailing "safe" to name it in a message. That happens only while
            // reporting; a quiet trial leaves the token unread.
            reportOverflowPosition(object, CheckMessage::cssOverflowPositionAlone, object.tokenAt(start));
        } else if (!overflow && position && matchOverflowPosition(object)) {
            reportOverflowPosition(object, CheckMessage::cssOverflowPositionAfter, object.lastToken());
        }
    }
    if (!position)
        return object.restorePos(start);
    return true;
}

bool checkJustifyContent(StyleObject &object)
{
    const uint64_t start = object.getPos();
    // A plain keyword is taken at once, unless an overflow position follows it ("center safe").
    if (matchKeywordTable(object, kJustifyContentPlain)) {
        const StyleValueToken *next = object.peekToken();
        if (next == nullptr || !(object.isKeyword(*next, L"safe"sv) || object.isKeyword(*next, L"unsafe"sv)))
            return true;
        // Rewinds over the plain keyword so that the loop below can read "center safe" as a
        // position followed by an overflow position.
        object.setPos(start);
    }
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    bool matched = object.isKeyword(*token, L"normal"sv);
    if (!matched) {
        object.ungetToken();
        matched = matchContentDistribution(object);
    }
    if (!matched) {
        bool overflow = false;
        // Two rounds accept the overflow position before or after the content position or side. An
        // overflow position alone does not count: for "safe" the second round finds nothing,
        // matched stays false and the cursor is rewound.
        for (int round = 0; round < 2; ++round) {
            if (!overflow && matchOverflowPosition(object))
                overflow = true;
            else if (!matched && matchContentPosition(object))
                matched = true;
            else if (!matched && matchKeywordTable(object, kLeftRight))
                matched = true;
            else
                break;
        }
    }
    if (!matched)
        return object.restorePos(start);
    // The notes search only the tokens this grammar took, from the start to the cursor, so in
    // place-content the align part is not searched.
    if (object.isReporting())
        giveContentNotes(object, start, object.getPos());
    return true;
}

bool checkJustifyItems(StyleObject &object)
{
    if (matchKeywordTable(object, kNormalStretch) || matchBaselinePosition(object) || matchAnchorCenter(object))
        return true;
    const uint64_t start = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    if (object.isKeyword(*token, L"auto"sv)) {
        // The answer depends on the mode: a quiet trial refuses "auto" and rewinds, while a
        // reporting run names it in a message and then takes it as matched.
        if (!object.isReporting())
            return object.restorePos(start);
        object.report(CheckMessage::cssJustifyItemsAuto, token);
        return true;
    }
    object.ungetToken();
    bool legacy = false;
    bool side = false;
    // "legacy" may stand before or after its side: "left legacy" takes the side in round one and
    // "legacy" in round two.
    for (int round = 0; round < 2; ++round) {
        if (!legacy && matchKeywordText(object, L"legacy"sv))
            legacy = true;
        else if (!side && matchKeywordTable(object, kLegacySides))
            side = true;
        else
            break;
    }
    if (legacy)
        return true;
    // Without "legacy" a side taken by the loop has to be given back, so that "left" or "center"
    // is read again as an ordinary position.
    object.setPos(start);
    return matchJustifySelfPosition(object);
}

bool checkJustifySelf(StyleObject &object)
{
    return matchKeywordTable(object, kJustifySelfPlain) || matchBaselinePosition(object) || matchAnchorCenter(object) ||
           matchJustifySelfPosition(object);
}

bool checkPlaceContent(StyleObject &object)
{
    const uint64_t start = object.getPos();
    if (!checkAlignContent(object))
        return false;
    if (!object.atEnd()) {
        // The result is dropped on purpose of the contract with the caller: the align part
        // matched, and whatever the justify part could not take stays unread.
        checkJustifyContent(object);
        return true;
    }
    // One value stands for both: it must suit justify-content too.
    const uint64_t end = object.getPos();
    object.setPos(start);
    bool both = false;
    {
        // The second reading is only a trial, so its messages are held back; the guard ends with
        // this block, before the report below.
        StyleObjectQuietGuard quiet(object);
        both = checkJustifyContent(object);
        // A lone <baseline-position> is valid too: justify-content then falls back to start.
        if (!both) {
            object.setPos(start);
            // The baseline must cover exactly the tokens that align-content took, or the single
            // value does not stand for both.
            both = matchBaselinePosition(object) && object.getPos() == end;
        }
    }
    // The trials moved the cursor, so the accepted position is the one recorded after the align
    // match.
    if (both)
        return object.acceptAt(end);
    if (object.isReporting()) {
        const std::wstring name(object.getPropertyNameText());
        const LocStore where = object.getValueLocation();
        object.reportAt(CheckMessage::cssPlaceContentSingleValue, &where, {.text1 = name.c_str()});
    }
    return object.restorePos(start);
}

bool checkPlaceItems(StyleObject &object)
{
    // Unlike checkPlaceContent, a single value is not tried again under the justify grammar; the
    // align match alone decides.
    return alignThenJustify(object, checkAlignItems, checkJustifyItems);
}

bool checkPlaceSelf(StyleObject &object)
{
    return alignThenJustify(object, checkAlignSelf, checkJustifySelf);
}
