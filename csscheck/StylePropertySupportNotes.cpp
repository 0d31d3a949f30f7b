// The notes on a property's support in browsers and on its status (deprecated, experimental,
// non-standard, obsolete), and the advice some property families share. Which property gets
// which note is the note table's (data/css/property-notes.cssnotes); the support rows
// (data/css/property-support.csssupport) say what its note looks like. Texts are rows of
// css-property-support.msgsrc.
#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "config/CfgStore.h"
#include "core/AsciiCase.h"
#include "core/MessageIds.h"
#include "core/ReferenceSites.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleObjectValueWords.h"
#include "csscheck/StyleChecker.h"
#include "csscheck/StylePlaces.h"
#include "csscheck/StylePropertyNoteState.h"
#include "csscheck/StyleRunnerEngineHost.h"
#include "engine/CheckReport.h"
#include "engine/EngineOptionTests.h"
#include "engine/MessageTable.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/interp/MessageFlag.h"
#include "vocab/SupportNotes.h"

namespace {

// The parts are joined as adjacent string literals, so path has to be a literal itself; a pointer
// or a std::wstring would not compile here.
#define QM_WEB_REFERENCE_PAGE(path) QM_WIDE(QM_WEB_REFERENCE_SITE) L"/en-US/docs/Web/CSS/" path
// The pages the notes point to, by role; hosts are settings of the build.
constexpr const wchar_t *kFontSmoothingHelp = QM_WIDE(QM_PRODUCT_SITE) L"/?r=font-smoothing";
constexpr const wchar_t *kFontVariationSettingsCompat =
    QM_WEB_REFERENCE_PAGE(L"font-variation-settings#browser_compatibility");
constexpr const wchar_t *kImageResolutionCompat = QM_WEB_REFERENCE_PAGE(L"image-resolution#browser_compatibility");
constexpr const wchar_t *kUnicodeBidiDefinition =
    QM_WIDE(QM_ACCESSIBILITY_GUIDELINES_SITE) L"/TR/css-writing-modes-4/#unicode-bidi";
constexpr const wchar_t *kClipReference = QM_WEB_REFERENCE_PAGE(L"clip");
constexpr const wchar_t *kGlyphOrientationVerticalDefinition =
    QM_WIDE(QM_ACCESSIBILITY_GUIDELINES_SITE) L"/TR/css-writing-modes-3/#propdef-glyph-orientation-vertical";
constexpr const wchar_t *kHighContrastAdjustAnnouncement =
    QM_WIDE(QM_VENDOR_ANNOUNCEMENT_SITE) L"/msedgedev/2020/09/17/"
                                         L"styling-for-windows-high-contrast-with-new-standards-for-forced-colors/";
constexpr const wchar_t *kMarqueeExamples = QM_WIDE(QM_MARQUEE_EXAMPLES_SITE) L"/css3-marquee/";

// How a support row chooses the note's type.
enum class RowType : uint8_t {
    keep,  // warning with mode 0x2 or 0x8, else message
    warning,
    message,
    warningOrMessage,  // warning when the compatibility option is on, else message
    warningIf,         // warning when the compatibility option is on, else kept
};

// One property's departures from the ordinary support note. A zero or null field mostly leaves the
// value that addPropertySupportNote worked out from its caller's mode, so a row states only what
// differs.
struct Row {
    // Separate bits, so a row can combine them. pageOnly and notInFontFace are tested first and
    // can drop the whole row, after which its other flags, ids and counter have no say.
    enum : uint16_t {
        noSupportLink = 0x1,
        pageOnly = 0x2,          // only in @page or a page-margin box; elsewhere the generic note
        notInFontFace = 0x4,     // inside @font-face the row does not apply
        genericFirst = 0x8,      // the generic sentence first, then the row's text
        moreWithLinks = 0x10,    // the "-more" text of the row follows while links are on
        overflowWrap = 0x20,     // the word-wrap advice
        nameArgument = 0x40,     // the text quotes the property name
        fiveInStandards = 0x80,  // up to five times in standards-compliant mode
    };
    uint16_t propertyId;
    // The message id is added to either form of the name when it is above 0, so a row that can
    // give two different ids is counted apart for each of them.
    const wchar_t *counter;  // null: "cssnew_" + name + "_msgcount"
    int32_t messageId;       // 0: the caller's
    int32_t standardsId;     // in standards-compliant mode, when above 0
    RowType type;
    uint8_t compatOption;
    uint8_t limit;        // 0: the caller's
    // Not read for a row with overflowWrap, which brings its own fixed texts.
    const wchar_t *text;  // the key of its text in cssPropertySupportNote; null: the generic note
    const wchar_t *displayName;
    const wchar_t *supportKey;
    const wchar_t *referenceLink;
    uint8_t category;   // 0: general compatibility
    uint16_t flagWord;  // 0: 3
    uint16_t flags;
};

// By property id, one row per id: data/css/property-support.csssupport.
#include "csscheck/StylePropertySupportRows.inc"

// Compares neighbours with >=, so a repeated id fails like a descending one: 50, 50 is refused
// just as 55, 50 is. The order also matters for kRowIdEnd, which takes the size of the index from
// the last row alone.
constexpr bool rowsSortedById()
{
    for (size_t i = 1; i < std::size(kRows); ++i)
        if (kRows[i - 1].propertyId >= kRows[i].propertyId)
            return false;
    return true;
}
static_assert(rowsSortedById(), "support rows are looked up by property id");

// Asked for every declaration a support note is due for: an index by id, made at compile time.
constexpr uint32_t kRowIdEnd = kRows[std::size(kRows) - 1].propertyId + 1u;
// Each entry holds a row's position plus one, so that the zeros the array starts with can mean "no
// row". If the third row had id 50, entry 50 would be 3 and findRow would go back to kRows[2].
constexpr std::array<uint8_t, kRowIdEnd> kRowByPropertyId = [] {
    // The highest number stored equals the number of rows. Past 255 the cast below would wrap
    // without a word, and row 256 would be stored as 0, which reads as "no row".
    static_assert(std::size(kRows) < 255, "row numbers fit a byte");
    std::array<uint8_t, kRowIdEnd> index{};
    for (size_t i = 0; i < std::size(kRows); ++i)
        index[kRows[i].propertyId] = static_cast<uint8_t>(i + 1);
    return index;
}();

// Null when the property has no row, which callers take as "use the generic note". The range test
// has to come first, because an id above the last row's lies outside the index array.
const Row *findRow(uint32_t propertyId)
{
    if (propertyId >= kRowIdEnd || kRowByPropertyId[propertyId] == 0)
        return nullptr;
    return &kRows[kRowByPropertyId[propertyId] - 1];
}

// A parameter or local called category would hide this function in its scope; the methods below
// keep the number in noteCategory.
int32_t category(MessageCategory word)
{
    return static_cast<int32_t>(word);
}

// The flag word of the property notes below, unless a support row brings its own.
constexpr uint32_t kNoteFlags = flagWord(MessageFlag::show | MessageFlag::css);
// overflow-wrap in a block without the legacy word-wrap.
constexpr int32_t kOverflowWrapWithoutLegacyId = MessageId::overflowWrapWithoutLegacy;
// text-size-adjust's experimental note while mobile checking is on.
constexpr int32_t kTextSizeAdjustMobileId = MessageId::textSizeAdjustMobile;

// A message of the row with a text composed beforehand: the row's id, type, category and flags.
void addRowNote(InterpreterW &interpreter, CheckMessage message, const StrStore &text, const LocStore &where)
{
    // Id, type, category and flags all come from the message table, so standards-compliant mode
    // changes none of them here, unlike in the property notes that call addMessage themselves.
    const MessageTable::Row &row = MessageTable::check(message);
    addMessage(interpreter, static_cast<uint32_t>(row.flagsWord), row.msgId, checkMessageKind(row.type), row.category,
               text, placeOrNone(where));
}

// The decimal digits of a counter's number, without the C library's formatting: the support
// notes build a counter name for every declaration they see.
void appendDecimal(std::wstring &text, int64_t value)
{
    // A 64-bit number takes at most 20 characters with its sign, so 24 are enough and the error
    // code of to_chars need not be looked at.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    // Widened in place: appending a range of another character type builds a temporary string.
    wchar_t wide[24];
    size_t length = 0;
    // to_chars writes no closing null, so the copy stops at end and the length is passed to
    // append. 426 becomes the three wide characters 4, 2 and 6; a negative id keeps its minus
    // sign.
    for (const char *c = digits; c != end; ++c)
        wide[length++] = static_cast<wchar_t>(*c);
    text.append(wide, length);
}

// Puts the number between the two parts: front "cssobsoletepropid", id 426 and back "_msgcount"
// give "cssobsoletepropid426_msgcount". Neither part may be null.
std::wstring counterKey(const wchar_t *front, uint32_t propertyId, const wchar_t *back)
{
    std::wstring key(front);
    appendDecimal(key, propertyId);
    return key.append(back);
}

}  // namespace

// Gives the kept counter of one property and note kind, building its name only when something the
// name depends on has changed since the last call. There is one slot per kind and property id,
// holding the latest combination: a sheet that switches between two spellings of a property
// without a row counter rebuilds the name at each switch.
StyleChecker::KeptCounter &StyleChecker::noteCounter(NoteCounterKind kind, uint32_t propertyId,
                                                     const wchar_t *rowCounter, std::wstring_view written, int32_t id)
{
    std::vector<NoteCounter> &counters = notecounters[kind];
    // Property ids index the vector directly, so id 729 grows it to 730 slots. Growing can move
    // the slots, so a reference returned earlier for the same kind must be used up before the next
    // call.
    if (propertyId >= counters.size())
        counters.resize(propertyId + 1);
    NoteCounter &slot = counters[propertyId];
    // named tells a filled slot from a fresh one, which could otherwise match while its name is
    // still empty. rowCounter is compared by address, which suffices for constant strings: equal
    // text at another address only costs a rebuild. written is compared by content, since the view
    // may point to another declaration's text.
    if (slot.named && slot.id == id && slot.rowCounter == rowCounter && slot.written == written)
        return slot.counter;
    // A support note counts by the row's own name, else by the property as written, with the
    // message id after either; an obsolete note by the row's own name alone, else by the
    // property id and the message id.
    std::wstring &name = slot.counter.name;
    name.clear();
    if (rowCounter != nullptr)
        name.append(rowCounter);
    else if (kind == supportNoteCounter)
        name.append(L"cssnew_").append(written).append(L"_msgcount");
    else
        name = counterKey(L"cssobsoletepropid", propertyId, L"_msgcount");
    // Ids of 0 and -1 add nothing. A support note for "gap" with id 12 counts as
    // "cssnew_gap_msgcount12"; an obsolete note with a row counter keeps that name bare, so that a
    // family's properties share one count whatever the id.
    if (id > 0 && (kind == supportNoteCounter || rowCounter == nullptr))
        appendDecimal(name, id);
    slot.written.assign(written);
    slot.rowCounter = rowCounter;
    slot.id = id;
    slot.named = true;
    // The entry belonged to the old name; left in place, the new name would go on using the old
    // counter's entry.
    slot.counter.entry = nullptr;
    return slot.counter;
}

// Adds the general support wording as a further word of the text. The links setting is used twice:
// to choose between the two wordings and to compose the one chosen.
void StyleChecker::appendSupportWording(StrStore &text, const wchar_t *kindWord)
{
    const bool links = isRefLinksOn();
    text.appendWord(composeCheckMessage(CheckMessage::cssPropertySupportNote, {.text2 = kindWord},
                                        {links ? L"wording-links" : L"wording-plain"}, links));
}

// Works in three stages: the caller's mode sets the defaults, the property's row overrides them,
// and the counter decides whether anything is composed at all. The id must be final before the
// counter is asked, because it is part of the counter's name. Text is put together only after
// that: a generic opening unless custom is set, then the closing words, then a support link or a
// reference.
void StyleChecker::addPropertySupportNote(StyleObject &declaration, int32_t messageId, uint32_t mode)
{
    InterpreterW *interpreter = getInterpreter();
    if (interpreter == nullptr || declaration.isQuiet() ||
        (declaration.getVendorPrefixKind() != 0 && (mode & supportPrefixedToo) == 0))
        return;
    constexpr CheckMessage note = CheckMessage::cssPropertySupportNote;
    // The name is copied only once the counter says the note is due.
    const std::wstring_view written = declaration.getPropertyNameText();

    // custom means that the generic opening and its support wording are left out, because the
    // closing words make a complete note by themselves.
    bool custom = (mode & (supportNotWidely | supportLimited)) != 0;
    int32_t type = custom ? InterpreterW::msgWarning : InterpreterW::msgMessage;
    // The closing words are composed only once the counter says the note is still due: most
    // declarations of a sheet repeat a property whose note was given already.
    const wchar_t *closingPart = (mode & supportNotWidely) != 0 ? L"not-widely"
                                 : (mode & supportLimited) != 0 ? L"limited"
                                                                : nullptr;
    const Row *closingRow = nullptr;
    bool overflowWrapLegacy = false;
    // Highest count at which the note is still given. A row's own limit replaces it, and
    // fiveInStandards can raise it further.
    int64_t limit = (mode & supportUpToThree) != 0 ? 3 : 1;
    int32_t id = messageId;
    int32_t noteCategory = category(MessageCategory::GENCOMPAT);
    uint32_t flagWord = kNoteFlags;
    const wchar_t *display = nullptr;
    const wchar_t *supportKey = nullptr;
    const wchar_t *reference = nullptr;
    bool supportLink = true;
    const uint32_t propertyId = declaration.getPropertyId();
    const Row *row = findRow(propertyId);
    // A row that does not fit the context is dropped as a whole. An @page-only row met in an
    // ordinary rule then leaves the caller's id, the generic text and a counter named after the
    // property as written.
    if (row != nullptr && (((row->flags & Row::pageOnly) != 0 && !isPageContext(declaration)) ||
                           ((row->flags & Row::notInFontFace) != 0 && isFontFaceContext(declaration))))
        row = nullptr;
    if (row != nullptr) {
        if (row->messageId != 0)
            id = row->messageId;
        if (row->limit != 0)
            limit = row->limit;
        // Without valargs there is no option to read, so the option counts as off:
        // warningOrMessage then gives a message, and warningIf leaves the type the mode gave.
        const bool compat = row->compatOption != 0 && valargs != nullptr &&
                            StyleRunnerEngineHost(*valargs).isCompatNoteOn(row->compatOption);
        switch (row->type) {
        case RowType::keep: break;
        case RowType::warning: type = InterpreterW::msgWarning; break;
        case RowType::message: type = InterpreterW::msgMessage; break;
        case RowType::warningOrMessage: type = compat ? InterpreterW::msgWarning : InterpreterW::msgMessage; break;
        case RowType::warningIf:
            if (compat)
                type = InterpreterW::msgWarning;
            break;
        }
        // The standards id replaces the row's or the caller's id. fiveInStandards works only
        // together with such an id, and only raises the limit: 1 or 3 becomes 5, while 7 stays 7.
        if (row->standardsId > 0 && isStandardsMode()) {
            id = row->standardsId;
            if ((row->flags & Row::fiveInStandards) != 0)
                limit = std::max<int64_t>(limit, 5);
        }
        if (row->displayName != nullptr)
            display = row->displayName;
        supportKey = row->supportKey;
        reference = row->referenceLink;
        supportLink = (row->flags & Row::noSupportLink) == 0;
        if (row->category != 0)
            noteCategory = row->category;
        if (row->flagWord != 0)
            flagWord = row->flagWord;
        // This flag goes before the row's text key and always drops the generic opening.
        if ((row->flags & Row::overflowWrap) != 0) {
            custom = true;
            closingRow = row;
            // True when the rule has no word-wrap declaration, or when the declaration has no
            // rule. The id chosen here overrides even the standards id, and since the counter's
            // name carries the id, blocks with and without word-wrap are counted apart.
            overflowWrapLegacy = !ruleDeclaresWordWrap(declaration);
            if (overflowWrapLegacy)
                id = kOverflowWrapWithoutLegacyId;
        } else if (row->text != nullptr) {
            closingRow = row;
            // With genericFirst the row's text follows the generic opening instead of replacing
            // it, unless the mode has already set custom.
            custom = custom || (row->flags & Row::genericFirst) == 0;
        }
    }

    // Read after the context test above, so a dropped row does not lend its counter.
    const wchar_t *rowCounter = row != nullptr ? row->counter : nullptr;
    // The name as written is part of the counter's name only without the row's own.
    if (addMsgCount(noteCounter(supportNoteCounter, propertyId, rowCounter,
                                rowCounter != nullptr ? std::wstring_view() : written, id)) > limit)
        return;
    const bool links = isRefLinksOn();
    const wchar_t *kind = declaration.getNodeKindText();
    // The texts below quote this word, so a node without a kind text, or with an empty one, is
    // called a property.
    if (kind == nullptr || *kind == 0)
        kind = L"property";
    // written is a view and need not end in a null, while the message arguments take plain
    // pointers. The copy has to outlive the composing below, since both display and args may point
    // into it.
    const std::wstring name(written);
    if (display == nullptr)
        display = name.c_str();
    // Stays null without a configuration; args then passes an empty string in its place.
    const wchar_t *shorthand = nullptr;
    if (CfgStore *cfg = valargs != nullptr ? valargs->getCfgStore() : nullptr)
        shorthand = getShorthandWording(declaration, cfg->getStyleProperties());
    const CheckArgs args = {.text1 = name.c_str(), .text2 = kind, .text3 = shorthand != nullptr ? shorthand : L""};
    StrStore closing;
    // The renamed sentence is given only while links are on, so closing may still be empty when
    // the main advice is appended. The legacy sentence comes last and goes with the id chosen
    // above.
    if (closingRow != nullptr && (closingRow->flags & Row::overflowWrap) != 0) {
        if (links)
            closing = composeCheckMessage(note, args, {L"for-overflow-wrap-renamed"}, links);
        closing.appendWord(composeCheckMessage(note, args, {L"for-overflow-wrap"}, links));
        if (overflowWrapLegacy)
            closing.appendWord(composeCheckMessage(note, args, {L"for-overflow-wrap-legacy"}, links));
    } else if (closingRow != nullptr) {
        closing = composeCheckMessage(note, args, {closingRow->text}, links);
        if (links && (closingRow->flags & Row::moreWithLinks) != 0)
            closing.appendWord(
                composeCheckMessage(note, args, {(std::wstring(closingRow->text) + L"-more").c_str()}, links));
    } else if (closingPart != nullptr) {
        // Reached only when no row supplies the closing words, so a row's text wins over the
        // mode's "not-widely" or "limited".
        closing = composeCheckMessage(note, args, {closingPart}, links);
    }
    StrStore text;
    if (!custom) {
        // The generic opening names the row's display name where there is one; the closing words
        // composed above always quote the property as written.
        const CheckArgs generic = {.text1 = display, .text2 = kind};
        text = composeCheckMessage(note, generic, {(mode & supportMayNotYet) != 0 ? L"may-not-yet" : L"relatively-new"},
                                   links);
        appendSupportWording(text, kind);
    }
    text.appendWord(closing);
    // A reference takes the place of the support link, so a note never carries both. supportKey
    // may be null here, when the row names none.
    if (supportLink && reference == nullptr)
        appendSupportLink(declaration, text, supportKey);
    if (reference != nullptr)
        appendVisitLink(text, reference, 0);
    text.appendShownTimesNote(limit);
    const LocStore where = styleNamePlace(declaration);
    addMessage(*interpreter, flagWord, id, type, noteCategory, text, placeOrNone(where));
}

// Matches the whole name as written, ignoring ASCII case: "Word-Wrap" counts, a prefixed form does
// not. A search by property id could not tell these apart, since prefixed forms share the id. A
// declaration without a rule answers false.
bool StyleChecker::ruleDeclaresWordWrap(const StyleObject &declaration)
{
    // The rule's name index, shared with the prefixed-form notes.
    return declaration.rule != nullptr && propertyNoteState().hasName(*declaration.rule, L"word-wrap");
}

void StyleChecker::addOverflowNote(StyleObject &, int32_t)
{
    // The overflow grammars' markers ask for no message of their own.
}

// A warning whose text and link are handed in ready-made. In standards-compliant mode a
// standardsId above 0 turns it into an error under that id; otherwise it stays a warning under
// messageId.
void StyleChecker::addGenericPropertyWarning(StyleObject &declaration, int32_t messageId, int32_t standardsId,
                                             int32_t noteCategory, const wchar_t *text, const wchar_t *link,
                                             uint32_t mode)
{
    InterpreterW *interpreter = getInterpreter();
    if (interpreter == nullptr || declaration.isQuiet())
        return;
    // Bit 0 of mode allows three notes instead of one. The property advisories of the note table
    // pass 0.
    const int64_t limit = (mode & 1) != 0 ? 3 : 1;
    std::wstring counter = counterKey(L"cssgenwarningpropid_", declaration.getPropertyId(), L"");
    // Counts by messageId, not by the id finally reported, because the standards id is chosen only
    // after the count.
    appendDecimal(counter, messageId);
    counter.append(L"_msgcount");
    if (addMsgCount(counter.c_str()) > limit)
        return;
    int32_t type = InterpreterW::msgWarning;
    int32_t id = messageId;
    if (isStandardsMode() && standardsId > 0) {
        type = InterpreterW::msgError;
        id = standardsId;
        // Must come before the general fallback below, which would fill a category of 0 first and
        // hide that the message is about standards. A category given by the caller is kept in both
        // modes.
        if (noteCategory == 0)
            noteCategory = category(MessageCategory::NOTSTANDARDSCOMPLIANTCAT);
    }
    if (noteCategory == 0)
        noteCategory = category(MessageCategory::GENERAL);
    StrStore message(text != nullptr ? text : L"");
    if (link != nullptr)
        appendVisitLink(message, link, 0);
    message.appendShownTimesNote(limit);
    const LocStore where = styleNamePlace(declaration);
    addMessage(*interpreter, kNoteFlags, id, type, noteCategory, message, placeOrNone(where));
}

namespace {

// The property ids the status notes single out (css/db/StylePropertyNames.h).
namespace Id {
// These numbers must agree with the property id table, since the compiler cannot notice a shift
// here. The four marquee ids must also stay next to each other, because addObsoletePropertyNote
// tests them as a range.
enum : uint32_t {
    azimuth = 29,
    behavior = 50,
    blockSize = 55,
    clip = 162,
    clipPath = 163,
    clipRule = 164,
    cue = 227,
    cueAfter = 228,
    cueBefore = 229,
    elevation = 240,
    glyphOrientationHorizontal = 308,
    glyphOrientationVertical = 309,
    gridColumnGap = 318,
    gridGap = 322,
    gridRowGap = 326,
    highContrastAdjust = 336,
    icon = 343,
    imeMode = 347,
    inlineSize = 352,
    insetArea = 355,
    layerBackgroundColor = 370,
    layerBackgroundImage = 371,
    layoutFlow = 372,
    layoutGrid = 373,
    layoutGridChar = 374,
    layoutGridLine = 376,
    layoutGridMode = 377,
    layoutGridType = 378,
    markerOffset = 423,
    marqueeDirection = 426,
    marqueePlayCount = 427,
    marqueeSpeed = 428,
    marqueeStyle = 429,
    maskSourceType = 456,
    mathLevel = 461,
    motion = 479,
    motionOffset = 480,
    motionPath = 481,
    motionRotation = 482,
    paddingBlockEnd = 532,
    paddingBlockStart = 533,
    paddingInlineEnd = 537,
    paddingInlineStart = 538,
    pause = 550,
    pauseAfter = 551,
    pauseBefore = 552,
    positionTryOptions = 567,
    richness = 587,
    scrollSnapCoordinate = 642,
    scrollSnapDestination = 643,
    scrollSnapMarginTop = 644,
    scrollSnapPointsX = 645,
    scrollSnapPointsY = 646,
    speak = 669,
    speakHeader = 671,
    speakNumeral = 672,
    speakPunctuation = 673,
    speechRate = 674,
    textAutospace = 700,
    textKashidaSpace = 723,
    textSizeAdjust = 729,
    voiceFamily = 783,
    volume = 789,
};
}

// The border-block-* and border-inline-* start and end properties with their -color, -style
// and -width forms.
bool isLogicalBorderSide(uint32_t id)
{
    // Two blocks of eight ids, both ends included: start and end, each as a shorthand, -color,
    // -style and -width. A change in the id numbering has to be carried over here by hand.
    return (id >= 70 && id <= 77) || (id >= 105 && id <= 112);
}

// What a status row changes of a note's defaults.
struct StatusRow {
    // Without one, the counter's name is made from the property id, so that each property is
    // counted by itself.
    const wchar_t *counter = nullptr;  // a family's counter
    int32_t messageId = 0;             // a family's ids
    int32_t standardsId = 0;
    int64_t limit = 1;
    int32_t category = 0;
    // Also sets aside the wording that mode would choose, and the property's name with it, as the
    // replacement is composed without arguments.
    const wchar_t *text = nullptr;        // replaces the opening
    const wchar_t *after = nullptr;       // follows the opening as a word
    const wchar_t *afterLinks = nullptr;  // then, while links are on
    const wchar_t *displayName = nullptr;
    const wchar_t *supportKey = nullptr;
    const wchar_t *reference = nullptr;
    // For an obsolete note a supportKey asks for the link even when this is false; the
    // non-standard notes go by this flag alone.
    bool supportLink = true;
    bool closing = true;
    // Makes the row's messageId and standardsId replace the caller's. A family without a text of
    // its own gets the obsolete note's family wording, filled with displayName.
    bool family = false;
    bool message = false;  // a message, not a warning
};

// A property without a case gets the defaults: one note, the caller's ids, the closing words and a
// support link. Cases that assign a braced list replace the whole row, so fields left out go back
// to their defaults; the others change single fields.
StatusRow nonstandardRow(uint32_t id)
{
    StatusRow row;
    switch (id) {
    case Id::behavior:
    case Id::textAutospace:
        row.category = static_cast<int32_t>(MessageCategory::OBSOLETECAT);
        // Setting after is enough to suppress the closing words in a non-standard note, so closing
        // can stay true here.
        row.after = L"ie5";
        row.afterLinks = L"ie-only-links";
        row.supportLink = false;
        break;
    case Id::gridColumnGap:
    case Id::gridGap:
    case Id::gridRowGap:
        // The three gap properties share this counter and limit: with the standards id out of
        // play, a sheet using all three gets a note for each, and the fourth use is silent.
        row = {.counter = L"css_nonstandard_grid_gap_props_msgcount",
               .messageId = MessageId::gridGapPropertySupport,
               .standardsId = MessageId::gridGapPropertyStandards,
               .limit = 3,
               .text = L"grid-gap",
               .closing = false,
               .family = true};
        break;
    case Id::layerBackgroundColor:
    case Id::layerBackgroundImage:
        row = {.counter = L"css_nonstandard_layout_bgcolor_props_msgcount",
               .messageId = MessageId::layerBackgroundSupport,
               .standardsId = MessageId::layerBackgroundStandards,
               .limit = 3,
               .category = static_cast<int32_t>(MessageCategory::OBSOLETECAT),
               .text = L"layer-background",
               .supportLink = false,
               .closing = false,
               .family = true};
        break;
    case Id::layoutFlow:
        row.after = L"layout-flow";
        row.supportLink = false;
        break;
    case Id::layoutGrid:
    case Id::layoutGridChar:
    case Id::layoutGridLine:
    case Id::layoutGridMode:
    case Id::layoutGridType:
        row = {.counter = L"css_nonstandard_layout_grid_props_msgcount",
               .messageId = 1020715173,
               .standardsId = MessageId::layoutGridStandards,
               .limit = 3,
               .category = static_cast<int32_t>(MessageCategory::OBSOLETECAT),
               .text = L"layout-grid",
               .afterLinks = L"layout-grid-links",
               .supportLink = false,
               .family = true};
        break;
    case Id::scrollSnapMarginTop:
        row.text = L"scroll-snap-margin-top";
        row.closing = false;
        // Only lowers the type outside standards-compliant mode; there, a standards id from the
        // caller still makes it an error.
        row.message = true;
        break;
    case Id::textKashidaSpace:
        row.category = static_cast<int32_t>(MessageCategory::OBSOLETECAT);
        row.after = L"kashida-space";
        row.afterLinks = L"kashida-space-more";
        row.supportLink = false;
        break;
    default: break;
    }
    return row;
}

// Differs from nonstandardRow in that after does not suppress the closing words here: a row that
// wants only its own sentence has to set closing to false, while ime-mode keeps both.
StatusRow obsoleteRow(uint32_t id, bool plainDeclaration)
{
    StatusRow row;
    switch (id) {
    case Id::azimuth:
    case Id::cue:
    case Id::cueAfter:
    case Id::cueBefore:
    case Id::elevation:
    case Id::pause:
    case Id::pauseAfter:
    case Id::pauseBefore:
    case Id::richness:
    case Id::speak:
    case Id::speakHeader:
    case Id::speakNumeral:
    case Id::speakPunctuation:
    case Id::speechRate:
    case Id::voiceFamily:
    case Id::volume:
        // The sixteen speech properties share one count of three. After notes for azimuth, cue and
        // pause, a volume declaration gets none, unless standards-compliant mode has raised the
        // limit to five.
        row = {.counter = L"css_obsolete_aural_speech_props_msgcount",
               .messageId = MessageId::auralPropertySupport,
               .standardsId = MessageId::auralPropertyStandards,
               .limit = 3,
               .text = L"aural",
               .afterLinks = L"aural-links",
               .supportLink = false,
               .closing = false,
               .family = true};
        break;
    case Id::glyphOrientationHorizontal:
    case Id::icon: row.supportLink = false; break;
    case Id::glyphOrientationVertical:
        row.supportLink = false;
        row.after = L"glyph-orientation-vertical";
        break;
    case Id::highContrastAdjust:
        row = {.after = L"high-contrast-adjust",
               .reference = kHighContrastAdjustAnnouncement,
               .supportLink = false,
               .closing = false};
        break;
    case Id::imeMode: row.after = L"ime-mode"; break;
    case Id::insetArea:
        // supportLink is false, yet a link still follows: the supportKey asks for it and makes it
        // point to the support of position-area, the name the key gives, instead of this
        // property's.
        row = {.text = L"inset-area", .supportKey = L"position-area", .supportLink = false, .closing = false};
        break;
    case Id::markerOffset:
    case Id::mathLevel:
        row.supportLink = false;
        // Not a family: marker-offset and math-level each have their own count of three, named by
        // property id.
        row.limit = 3;
        break;
    case Id::marqueeDirection:
    case Id::marqueePlayCount:
    case Id::marqueeSpeed:
    case Id::marqueeStyle:
        // With no text of its own, this family takes the general family wording with "marquee-*"
        // as the name, whichever of the four properties was written.
        row = {.counter = L"css3_marqueedashstar_obsolete_msgcount",
               .messageId = MessageId::marqueePropertyObsolete,
               .standardsId = MessageId::marqueePropertyStandards,
               .limit = 3,
               .afterLinks = L"marquee-links",
               .displayName = L"marquee-*",
               .reference = kMarqueeExamples,
               .supportLink = false,
               .closing = false,
               .family = true};
        break;
    case Id::maskSourceType: row = {.after = L"mask-source-type", .closing = false}; break;
    case Id::motion: row = {.after = L"motion", .closing = false}; break;
    case Id::motionOffset: row = {.after = L"motion-offset", .closing = false}; break;
    case Id::motionPath: row = {.after = L"motion-path", .closing = false}; break;
    case Id::motionRotation: row = {.after = L"motion-rotation", .closing = false}; break;
    case Id::positionTryOptions:
        row = {.text = L"position-try-options",
               .supportKey = L"position-try-fallbacks",
               .supportLink = false,
               .closing = false};
        break;
    case Id::scrollSnapCoordinate:
    case Id::scrollSnapDestination:
        // For a declaration that is not plain the default row stands, so it gets the usual closing
        // words and support link instead of the sentence about missing support.
        if (plainDeclaration)
            row = {.after = L"scroll-snap-no-support", .closing = false};
        break;
    case Id::scrollSnapPointsX:
    case Id::scrollSnapPointsY:
        if (plainDeclaration)
            row = {.after = L"scroll-snap-no-unprefixed", .closing = false};
        break;
    default: break;
    }
    return row;
}

}  // namespace

// Gives at most one note per property, counted by property id whatever message id or spelling is
// used. The conditions that silence a declaration are tested before the count, so a skipped one
// does not use up the single note.
void StyleChecker::addDeprecatedPropertyNote(StyleObject &declaration, int32_t messageId, int32_t standardsId,
                                             const wchar_t *extra, uint32_t mode)
{
    InterpreterW *interpreter = getInterpreter();
    const bool prefixed = declaration.getVendorPrefixKind() != 0;
    if (interpreter == nullptr || ((mode & statusPlainOnly) != 0 && prefixed) || declaration.isQuiet() ||
        isAttributeValue(declaration))
        return;
    // Both wordings make the closing sentence superfluous, so the flag is added to the local copy
    // of mode and tested once further down.
    if ((mode & (deprecatedLimited | deprecatedNoSupport)) != 0)
        mode |= deprecatedNoClosing;
    const uint32_t propertyId = declaration.getPropertyId();
    if (addMsgCount(counterKey(L"css_deprecated_propid_", propertyId, L"_msgcount").c_str()) > 1)
        return;
    int32_t type = (mode & deprecatedWarning) != 0 ? InterpreterW::msgWarning : InterpreterW::msgMessage;
    int32_t id = messageId;
    if (isStandardsMode() && standardsId > 0) {
        // Standards-compliant mode raises a deprecated property only to a warning, not to an error
        // as for the experimental, non-standard and obsolete notes.
        type = InterpreterW::msgWarning;
        id = standardsId;
    }
    const wchar_t *reference = nullptr;
    if (propertyId == Id::clip) {
        // For clip the reference page stands in for the support link, so the flag is removed
        // before the text is put together.
        mode &= ~static_cast<uint32_t>(deprecatedSupportLink);
        reference = kClipReference;
    }
    constexpr CheckMessage note = CheckMessage::cssDeprecatedPropertyNote;
    const bool links = isRefLinksOn();
    const std::wstring name(declaration.getPropertyNameText());
    StrStore text;
    // No support goes before limited support when mode carries both.
    if ((mode & deprecatedNoSupport) != 0)
        text = composeCheckMessage(note, {.text1 = name.c_str()}, {L"no-support"}, links);
    else if ((mode & deprecatedLimited) != 0)
        text = composeCheckMessage(note, {.text1 = name.c_str()}, {L"deprecated", L"limited", L"stop"}, links);
    else
        text = composeCheckMessage(note, {.text1 = name.c_str()}, {L"deprecated", L"stop"}, links);
    // extra is a finished sentence and is appended as it stands, without being composed again.
    if (extra != nullptr)
        text.appendWord(extra);
    if ((mode & deprecatedNoClosing) == 0)
        text.appendWord(composeCheckMessage(note, {}, {L"closing"}, links));
    if ((mode & deprecatedSupportLink) != 0)
        appendSupportLink(declaration, text, nullptr);
    if (reference != nullptr)
        appendVisitLink(text, reference, 0);
    text.appendShownTimesNote(1);
    const LocStore where = declaration.getLocation();
    addMessage(*interpreter, kNoteFlags, id, type, category(MessageCategory::DEPRECATED), text, placeOrNone(where));
}

// Uses two counters in turn: one per property, then one per message id for properties that share a
// family text. Prefixed names get no note at all, whatever the mode.
void StyleChecker::addExperimentalPropertyNote(StyleObject &declaration, int32_t messageId)
{
    InterpreterW *interpreter = getInterpreter();
    if (interpreter == nullptr || declaration.getVendorPrefixKind() != 0 || declaration.isQuiet())
        return;
    const uint32_t propertyId = declaration.getPropertyId();
    if (addMsgCount(counterKey(L"cssexperimentalpropid", propertyId, L"_msgcount").c_str()) > 1)
        return;
    const bool standards = isStandardsMode();
    int32_t type = standards ? InterpreterW::msgError : InterpreterW::msgMessage;
    int32_t noteCategory = category(MessageCategory::GENCOMPAT);
    int32_t id = messageId;
    const wchar_t *family = nullptr;
    // These branches override the caller's id as well as the wording, so that the members of a
    // family report under one id.
    if (propertyId == Id::blockSize || propertyId == Id::inlineSize) {
        id = MessageId::blockInlineSizeExperimental;
        family = L"block-inline-size";
    } else if (isLogicalBorderSide(propertyId)) {
        id = MessageId::borderBlockInlineExperimental;
        family = L"border-block-inline";
    } else if (propertyId == Id::clipPath || propertyId == Id::clipRule) {
        id = MessageId::clipPathRuleExperimental;
        family = L"clip-path-rule";
    } else if (propertyId == Id::paddingBlockEnd || propertyId == Id::paddingBlockStart ||
               propertyId == Id::paddingInlineEnd || propertyId == Id::paddingInlineStart) {
        id = MessageId::paddingBlockInlineExperimental;
        family = L"padding-block-inline";
    } else if (propertyId == Id::textSizeAdjust) {
        // text-size-adjust is the one property here that standards-compliant mode does not make an
        // error. It sets no family, so only the property's own counter limits it.
        if (standards)
            type = InterpreterW::msgWarning;
        if (valargs != nullptr && isMobileChecking(*valargs)) {
            id = kTextSizeAdjustMobileId;
            noteCategory = category(MessageCategory::MOBILECAT);
        }
    }
    // Block-size followed by inline-size gives one note: inline-size passes its own counter with
    // 1, but brings the family's to 2 and stops here. A second block-size already stops at the
    // property counter and leaves the family's count alone.
    if (family != nullptr &&
        addMsgCount(counterKey(L"cssexperimentalmsgid", static_cast<uint32_t>(id), L"_msgcount").c_str()) > 1)
        return;
    const bool links = isRefLinksOn();
    const std::wstring name(declaration.getPropertyNameText());
    StrStore text = composeCheckMessage(CheckMessage::cssExperimentalPropertyNote, {.text1 = name.c_str()},
                                        {family != nullptr ? family : L"single"}, links);
    appendSupportLink(declaration, text, nullptr);
    text.appendShownTimesNote(1);
    const LocStore where = styleNamePlace(declaration);
    addMessage(*interpreter, kNoteFlags, id, type, noteCategory, text, placeOrNone(where));
}

// Takes the property's departures from nonstandardRow, settles id, type and limit, counts, and
// then builds the text in order: opening, extra, the row's sentences, closing words, support link.
void StyleChecker::addNonStandardPropertyNote(StyleObject &declaration, int32_t messageId, int32_t standardsId,
                                              const wchar_t *extra, uint32_t mode)
{
    InterpreterW *interpreter = getInterpreter();
    if (interpreter == nullptr || ((mode & statusPlainOnly) != 0 && declaration.getVendorPrefixKind() != 0) ||
        declaration.isQuiet())
        return;
    const uint32_t propertyId = declaration.getPropertyId();
    const StatusRow row = nonstandardRow(propertyId);
    int32_t id = row.family ? row.messageId : messageId;
    const int32_t standardsIdOfRow = row.family ? row.standardsId : standardsId;
    int32_t type = row.message ? InterpreterW::msgMessage : InterpreterW::msgWarning;
    int64_t limit = row.limit;
    if (isStandardsMode() && standardsIdOfRow > 0) {
        type = InterpreterW::msgError;
        id = standardsIdOfRow;
        // Limits of 1 and 3 both become 5. The counter's name holds no message id here, so the
        // same count is simply compared with a higher limit.
        limit = std::max<int64_t>(limit, 5);
    }
    const std::wstring counter = row.counter != nullptr
                                     ? std::wstring(row.counter)
                                     : counterKey(L"css_nonstandard_propid", propertyId, L"_msgcount");
    if (addMsgCount(counter.c_str()) > limit)
        return;
    constexpr CheckMessage note = CheckMessage::cssNonstandardPropertyNote;
    const bool links = isRefLinksOn();
    const std::wstring name(declaration.getPropertyNameText());
    StrStore text;
    // The row's text goes before the wording that mode asks for, and production goes before
    // careful when both bits are set.
    if (row.text != nullptr)
        text = composeCheckMessage(note, {}, {row.text}, links);
    else if ((mode & nonstandardProduction) != 0)
        text = composeCheckMessage(note, {.text1 = name.c_str()}, {L"nonstandard", L"production", L"stop"}, links);
    else if ((mode & nonstandardCareful) != 0)
        text = composeCheckMessage(note, {.text1 = name.c_str()}, {L"nonstandard", L"careful", L"stop"}, links);
    else
        text = composeCheckMessage(note, {.text1 = name.c_str()}, {L"nonstandard", L"stop"}, links);
    if (extra != nullptr)
        text.appendWord(extra);
    if (row.after != nullptr)
        text.appendWord(composeCheckMessage(note, {}, {row.after}, links));
    if (row.afterLinks != nullptr && links) {
        text.appendWord(composeCheckMessage(note, {}, {row.afterLinks}, links));
        // A second sentence for this one property, as a row has room for a single afterLinks key.
        if (propertyId == Id::textKashidaSpace)
            text.appendWord(composeCheckMessage(note, {}, {L"ie-only-links"}, links));
    }
    // afterLinks suppresses the closing words even while links are off, when its own sentence is
    // not shown either.
    if (row.after == nullptr && row.afterLinks == nullptr && row.closing)
        text.appendWord(composeCheckMessage(note, {}, {L"closing"}, links));
    if (row.supportLink)
        appendSupportLink(declaration, text, nullptr);
    text.appendShownTimesNote(limit);
    const int32_t noteCategory = row.category != 0 ? row.category : category(MessageCategory::NOTSTANDARDSCOMPLIANTCAT);
    const LocStore where = styleNamePlace(declaration);
    addMessage(*interpreter, kNoteFlags, id, type, noteCategory, text, placeOrNone(where));
}

// Follows the same course as the non-standard note with the rows of obsoleteRow, but keeps its
// counter in a slot per property, so that the name is not rebuilt for each declaration.
void StyleChecker::addObsoletePropertyNote(StyleObject &declaration, int32_t messageId, int32_t standardsId,
                                           uint32_t mode)
{
    InterpreterW *interpreter = getInterpreter();
    const bool standards = isStandardsMode();
    // In standards-compliant mode statusPlainOnly does not hold back prefixed names; they get the
    // note like plain ones.
    if (interpreter == nullptr || declaration.isQuiet() ||
        ((mode & statusPlainOnly) != 0 && declaration.getVendorPrefixKind() != 0 && !standards))
        return;
    const uint32_t propertyId = declaration.getPropertyId();
    const StatusRow row = obsoleteRow(propertyId, isPlainDeclaration(declaration));
    int32_t id = row.family ? row.messageId : messageId;
    const int32_t standardsIdOfRow = row.family ? row.standardsId : standardsId;
    int32_t type = InterpreterW::msgWarning;
    int64_t limit = row.limit;
    if (standards && standardsIdOfRow > 0) {
        type = InterpreterW::msgError;
        id = standardsIdOfRow;
        limit = std::max<int64_t>(limit, 5);
    }
    // The id has to be settled before this call, because without a row counter it becomes part of
    // the name. The written name is left empty, as obsolete counters do not use it; passing it
    // would only cause needless rebuilds.
    if (addMsgCount(noteCounter(obsoleteNoteCounter, propertyId, row.counter, {}, id)) > limit)
        return;
    constexpr CheckMessage note = CheckMessage::cssObsoletePropertyNote;
    const bool links = isRefLinksOn();
    const std::wstring name(declaration.getPropertyNameText());
    const bool dropped = (mode & obsoleteDropped) != 0;
    StrStore text;
    // A replacement text ignores obsoleteDropped; that flag chooses only between the general
    // wordings below.
    if (row.text != nullptr)
        text = composeCheckMessage(note, {}, {row.text}, links);
    else if (row.family)
        text = composeCheckMessage(note, {.text1 = row.displayName}, {dropped ? L"family-dropped" : L"family"}, links);
    else
        text = composeCheckMessage(note, {.text1 = name.c_str()}, {dropped ? L"single-dropped" : L"single"}, links);
    // Unlike in the non-standard note, the closing words need links to be on, and they come before
    // the row's own sentence.
    if (row.closing && links)
        text.appendWord(
            composeCheckMessage(note, {}, {(mode & obsoleteNotInUse) != 0 ? L"not-in-use" : L"closing"}, links));
    // Each after text is handed this address as its second argument, whichever property it belongs
    // to; a text that needs another one cannot get it from its row.
    if (row.after != nullptr)
        text.appendWord(composeCheckMessage(note, {.text2 = kGlyphOrientationVerticalDefinition}, {row.after}, links));
    if (row.afterLinks != nullptr && links) {
        text.appendWord(composeCheckMessage(note, {}, {row.afterLinks}, links));
        // Relies on the marquee ids being consecutive: 426 to 429 take the extra sentence.
        if (propertyId >= Id::marqueeDirection && propertyId <= Id::marqueeStyle)
            text.appendWord(composeCheckMessage(note, {}, {L"marquee-animations"}, links));
    }
    if (row.supportKey != nullptr || row.supportLink)
        appendSupportLink(declaration, text, row.supportKey);
    if (row.reference != nullptr)
        appendVisitLink(text, row.reference, 0);
    text.appendShownTimesNote(limit);
    const LocStore where = styleNamePlace(declaration);
    addMessage(*interpreter, kNoteFlags, id, type, category(MessageCategory::OBSOLETECAT), text, placeOrNone(where));
}

// One fixed counter serves all callers, so scrollbar-color and the older scrollbar properties
// together give this note once.
void StyleChecker::addScrollbarColorNote(StyleObject &declaration)
{
    InterpreterW *interpreter = getInterpreter();
    if (interpreter == nullptr || addMsgCount(L"scrollbar_color_change_msgcount") > 1)
        return;
    StrStore text = composeCheckMessage(CheckMessage::cssScrollbarColorChange, {}, {}, isRefLinksOn());
    text.appendShownTimesNote(1);
    const LocStore where = declaration.getLocation();
    addRowNote(*interpreter, CheckMessage::cssScrollbarColorChange, text, where);
}

void StyleChecker::addIeScrollbarPropertyNote(StyleObject &declaration)
{
    // Called first so that the colour note precedes the property note. The two count separately:
    // four such declarations give one colour note at most and three property notes.
    addScrollbarColorNote(declaration);
    InterpreterW *interpreter = getInterpreter();
    if (interpreter == nullptr || addMsgCount(L"IE_prop_scrollbar_property_msgcount") > 3)
        return;
    const std::wstring name(declaration.getPropertyNameText());
    const StrStore text =
        composeCheckMessage(CheckMessage::cssIeScrollbarProperty, {.text1 = name.c_str()}, {}, isRefLinksOn());
    addRowNote(*interpreter, CheckMessage::cssIeScrollbarProperty, text, declaration.getLocation());
}

// The count stands last in the condition on purpose: the tests run from left to right, so a quiet
// declaration or a switched-off option does not use up the one note. The null test of valargs must
// likewise stay ahead of the option that reads it.
void StyleChecker::addShapesCompatNote(StyleObject &declaration)
{
    InterpreterW *interpreter = getInterpreter();
    if (interpreter == nullptr || valargs == nullptr || !StyleRunnerEngineHost(*valargs).isCompatNoteOn2() ||
        declaration.isQuiet() || addMsgCount(L"shapesmoduleCSScompat_msgcount") > 1)
        return;
    StrStore text = composeCheckMessage(CheckMessage::cssShapesModuleCompat, {}, {}, isRefLinksOn());
    appendSupportLink(declaration, text, nullptr);
    text.appendShownTimesNote(1);
    addRowNote(*interpreter, CheckMessage::cssShapesModuleCompat, text, declaration.getLocation());
}
