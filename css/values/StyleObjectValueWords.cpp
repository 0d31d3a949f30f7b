// The words of value messages on a declaration: the invalid-value sentence with the suggestions
// the database allows, the "of the ... property" part, support links and the message category.
#include <string>

#include "css/db/StylePropertyStore.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleDatabaseWords.h"
#include "css/values/StyleGrammarFonts.h"
#include "css/values/StyleGrammarMisc.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectGuards.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleObjectValueWords.h"
#include "css/values/StyleValueHints.h"
#include "vocab/SupportNotes.h"

// "of the \"name\" " + the shorthand wording (with a database) + the node word.
static void appendOfThePropertyText(const StyleObject &object, StrStore &message, StylePropertyStore *database);

namespace {

// The property ids these words single out (css/db/StylePropertyNames.h).
namespace Id {
// The enum is unscoped with a uint32_t base, so these ids compare directly with getPropertyId(),
// serve as case labels and fill the uint32_t table below without casts.
enum : uint32_t {
    clip = 162,
    clipPath = 163,
    contain = 188,
    filter = 249,
    fontStyle = 286,
    fontVariantEastAsian = 295,
    fontWeight = 301,
    offset = 489,
    resize = 581,
    rotate = 589,
    scale = 597,
    scrollSnapMarginTop = 644,
    syntax = 691,
    translate = 760,
};
}

// The grammar texts of the database that a sentence quotes are cut to this many characters
// each: a hostile record or a long where-clause must not make every message long.
constexpr size_t kGrammarCut = 128;

// A property whose value may have been meant for another one.
// A property whose invalid value may belong to another one: that property's name and grammar.
struct OtherProperty {
    uint32_t id;
    const wchar_t *otherName;
    bool (*otherGrammar)(StyleObject &);
};
// Give an id one row at most: appendInvalidValueText stops at the first row for the declared
// property, so a second row for it would never be tried.
const OtherProperty kOtherProperties[] = {
    {Id::clipPath, L"clip", checkClip},
    {Id::fontStyle, L"font-weight", checkFontWeight},
    {Id::fontWeight, L"font-style", checkFontStyle},
};

// For these ids appendSupportLink adds " property" to its search phrase, as in "filter property".
const uint32_t kPropertyWordIds[] = {Id::clip, Id::contain, Id::filter, Id::offset};

}  // namespace

// The installed composer's words, without reference links: the reporter's composeText, which
// adds them, is not asked here on purpose.
StrStore wording(const StyleObject &, CheckMessage message, const CheckArgs &args, CheckParts parts)
{
    return styleWording(message, args, parts);
}

// May answer null, so test the result before making a string of it.
const wchar_t *getShorthandWording(const StyleObject &object, StylePropertyStore &database)
{
    return getStyleShorthandWording(database, object);
}

static void appendOfThePropertyText(const StyleObject &object, StrStore &message, StylePropertyStore *database)
{
    // CheckArgs takes bare pointers, so name and kind must be locals that live until wording() has
    // returned. The shorthand wording brings its own closing space, which is why the node word is
    // joined to it directly.
    const std::wstring name(object.getPropertyNameText());
    std::wstring kind;
    if (database != nullptr) {
        if (const wchar_t *shorthand = getShorthandWording(object, *database); shorthand != nullptr)
            kind = shorthand;
    }
    kind += object.getNodeKindText();
    CheckArgs args;
    args.text2 = name.c_str();
    args.text3 = kind.c_str();
    message.append(wording(object, CheckMessage::cssWordsInvalidValue, args, {L"of-the"}));
}

// The order of the appends is the order of the sentence: hint, opening, quoted value, property
// part, ending, then at most one of the database's additions. The result tells the caller which
// suggestions the message already holds.
int appendInvalidValueText(StyleObject &object, StrStore &message, StylePropertyStore *database, const wchar_t *value,
                           int flags)
{
    int out = 0;
    if (appendValueHint(object, message))
        out |= StyleObject::valueHintGiven;
    CheckArgs args;
    args.text1 = value;
    message.appendWord(wording(object, CheckMessage::cssWordsInvalidValue, args, {L"opening"}));
    if (value != nullptr)
        message.append(wording(object, CheckMessage::cssWordsInvalidValue, args, {L"quoted"}));
    appendOfThePropertyText(object, message, database);
    // An empty value text wins over the flag: with invalidOrMisplaced set and nothing written, the
    // ending is still "missing".
    const wchar_t *ending = object.getValueText().empty()                    ? L"missing"
                            : (flags & StyleObject::invalidOrMisplaced) != 0 ? L"misplaced"
                                                                             : L"invalid";
    message.append(wording(object, CheckMessage::cssWordsInvalidValue, {}, {ending}));
    // Without a database the sentence is complete here, and valueHintGiven is the one flag that
    // can be set in the answer.
    if (database == nullptr)
        return out;

    bool suggested = false;
    if ((flags & StyleObject::noOtherProperty) == 0) {
        for (const OtherProperty &other : kOtherProperties) {
            if (!object.isPropertyId(other.id))
                continue;
            if (suggestOtherProperty(object, message, other.otherGrammar, other.otherName)) {
                out |= StyleObject::valueHintGiven | StyleObject::otherPropertySuggested;
                suggested = true;
            }
            // The search ends at the row of the declared property, whether or not its other
            // grammar took the value.
            break;
        }
    }
    // The remark on quotes is for a value that is a single quoted token, and it gives way to a
    // hint or another property already suggested. The syntax property is left out of it.
    bool quotedValue = false;
    if ((out & (StyleObject::valueHintGiven | StyleObject::otherPropertySuggested)) == 0 && object.tokenCount() == 1 &&
        object.isQuoted(*object.firstToken()) && !object.isPropertyId(Id::syntax)) {
        message.appendWord(wording(object, CheckMessage::cssWordsQuotedValue, {}));
        quotedValue = true;
    }
    // A hint from appendValueHint does not hold the grammar back; just the quotes remark and the
    // other-property suggestion do. So a message can carry both a hint and the allowed values.
    if ((flags & StyleObject::withGrammar) != 0 && !quotedValue && !suggested) {
        if (const StylePropertyClass *record = findStyleRecordOf(*database, object); record != nullptr) {
            const wchar_t *grammar = record->getAllowedValues();
            if (grammar != nullptr && *grammar != 0) {
                // The shorter length counts: a grammar of 200 characters is quoted up to its
                // 128th, one of 40 in full.
                const std::wstring cut(grammar, std::min(std::wcslen(grammar), kGrammarCut));
                CheckArgs syntax;
                syntax.text1 = cut.c_str();
                message.appendWord(wording(object, CheckMessage::cssWordsValueCanBe, syntax));
            }
        }
    }
    return out;
}

bool suggestOtherProperty(StyleObject &object, StrStore &message, StyleGrammarRef grammar, const wchar_t *name)
{
    if (!object.isTokenized())
        object.tokenize();
    bool matched = false;
    {
        // The guard has its own scope so that it is gone before the message is extended. The
        // atEnd() test must stay inside that scope, because it asks about the cursor the grammar
        // left behind. A grammar that takes just the first part of the value is no match.
        StyleObjectRewindGuard guard(object, StyleObjectRewindGuard::rewindCursor);
        matched = grammar(object) && object.atEnd();
    }
    if (!matched)
        return false;
    CheckArgs args;
    args.text1 = name;
    message.appendWord(wording(object, CheckMessage::cssWordsOtherProperty, args));
    return true;
}

// The sources are tried from the most specific to the most general: the given feature, a fixed
// link or note for the property, then a search phrase built from the property name. A null or
// empty feature moves on to the property.
void appendSupportLink(StyleObject &object, StrStore &message, const wchar_t *feature)
{
    if (!referenceLinks(object))
        return;
    if (feature != nullptr && *feature != 0) {
        appendBrowserSupportNote(message, feature, 0);
        return;
    }
    const uint32_t id = object.getPropertyId();
    std::wstring link;
    switch (id) {
    case Id::fontVariantEastAsian:
        link = std::wstring(webReferenceBaseAddress()) +
               L"/en-US/docs/Web/CSS/font-variant-east-asian#browser_compatibility";
        break;
    case Id::rotate: link = std::wstring(browserSupportBaseAddress()) + L"/mdn-css_properties_rotate"; break;
    case Id::scale: link = std::wstring(browserSupportBaseAddress()) + L"/mdn-css_properties_scale"; break;
    case Id::translate: link = std::wstring(browserSupportBaseAddress()) + L"/mdn-css_properties_translate"; break;
    // This case writes its note under another property name and returns at once; the others just
    // fill link, which is written after the switch.
    case Id::scrollSnapMarginTop: appendBrowserSupportNote(message, L"scroll-margin-top", 0); return;
    default: break;
    }
    if (!link.empty()) {
        CheckArgs args;
        args.text1 = link.c_str();
        message.appendWord(wording(object, CheckMessage::cssWordsMoreInfo, args));
        return;
    }
    // The phrase is built from left to right, so the order of these steps matters: "CSS " goes in
    // front for resize, then the name without its prefix where there is one, then "()" for
    // function arguments, and " property" last.
    std::wstring search;
    if (id == Id::resize)
        search = L"CSS ";
    const StrStore *unprefixed = object.getUnprefixedName();
    search += unprefixed != nullptr ? std::wstring(unprefixed->getString(), unprefixed->length())
                                    : std::wstring(object.getPropertyNameText());
    if (isFunctionArgs(object))
        search += L"()";
    for (uint32_t wordId : kPropertyWordIds)
        if (id == wordId)
            search += L" property";
    appendBrowserSupportNoteEx(message, StrStore(search.c_str()), 0);
}

int32_t getValueMessageCategory(const StyleObject &object)
{
    // Values outside an attribute are settled first, without asking the reporter. An attribute
    // value with no reporter gets 0, the same as when no attribute CSS check is running.
    if (!inAttributeValue(object))
        return static_cast<int32_t>(MessageCategory::GENERAL);
    const StyleReporter *reporter = object.getValArgs();
    return reporter != nullptr && reporter->attributeCssCheck() ? static_cast<int32_t>(MessageCategory::SVGCAT) : 0;
}
