// The engine's notes by number: spacing and comment oddities of the scanner, configuration
// problems, repeated parts of CSS selectors and media lists, unusual attribute values and
// character advice for CSS names. Numbers without a note here go to printMessageArgs.
#include <cwctype>
#include <utility>

#include "api/MessageClass.h"
#include "api/MsgStore.h"
#include "core/AsciiCase.h"
#include "core/MessageIds.h"
#include "core/WideText.h"
#include "engine/CheckReport.h"
#include "engine/EngineEvents.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineRun.h"
#include "engine/MessageNotes.h"
#include "engine/MessageNumbers.h"
#include "engine/MessageTable.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "engine/chars/CharacterRules.h"
#include "engine/tags/CheckRowParts.h"
#include "engine/tags/TagRules.h"
#include "rules/lang/SymbolValueStore.h"

// The engine's notes by number (spacing, configuration, CSS selector and value notes);
// other numbers go to printMessageArgs. Answers the store's answer, true for a dropped note.
// Note 129: the accessibility advice on an absolute unit in a CSS value of the property.
static int32_t noteAbsoluteFontUnits(ValEngine &engine, const wchar_t *property, int32_t formControls,
                                     const LocStore *location);

namespace {

// The notes raised by number, and their rows.
const std::pair<int32_t, CheckMessage> kNotes[] = {
    {61, CheckMessage::noteSpacesAroundEquals},
    {76, CheckMessage::noteSpacesBeforeGreaterThan},
    {100, CheckMessage::noteEndTagRequirementsDiffer},
    {101, CheckMessage::noteUndefinedCategory},
    {102, CheckMessage::noteGreaterThanInComment},
    {104, CheckMessage::noteLessThanInComment},
    {106, CheckMessage::noteReferenceUndefinedCategory},
    {107, CheckMessage::noteMissingAttribute},
    {109, CheckMessage::noteSpaceBeforeSlash},
    {113, CheckMessage::notePseudoRepeated},
    {114, CheckMessage::noteClassRepeated},
    {117, CheckMessage::noteIdRepeated},
    {121, CheckMessage::noteArielMisspelled},
    {130, CheckMessage::noteGenericFamilyQuoted},
    {131, CheckMessage::noteMediaQueryRepeated},
    {132, CheckMessage::notePercentWithDecimal},
    {133, CheckMessage::noteLeadingZeros},
    {507, CheckMessage::notePseudoElementRepeated},
    {MessageId::notePlusSign, CheckMessage::notePlusSign},
    {MessageId::notePlusSignOther, CheckMessage::notePlusSignOther},
    {MessageId::noteMediaTypeSpaces, CheckMessage::noteMediaTypeSpaces},
    {MessageId::noteManyDigits, CheckMessage::noteManyDigits},
    {MessageId::noteManyZeros, CheckMessage::noteManyZeros},
    {115, CheckMessage::noteClassSelectorCharacters},
    {116, CheckMessage::noteIdSelectorCharacters},
    {MessageId::notePseudoClassCharacters, CheckMessage::notePseudoClassCharacters},
    {MessageId::notePseudoElementCharacters, CheckMessage::notePseudoElementCharacters},
    {MessageId::cssEscapedPropertyName, CheckMessage::noteEscapedElementName},
    {MessageId::noteEscapedPropertyName, CheckMessage::noteEscapedPropertyName},
    {MessageId::noteEscapedAtRuleName, CheckMessage::noteEscapedAtRuleName},
};

// The note's row, or null when the number has none here.
const CheckMessage *noteOf(int32_t number)
{
    // A linear search in which the first row with the number wins. The pointer leads into the
    // constant table and stays valid.
    for (const auto &[n, message] : kNotes)
        if (n == number)
            return &message;
    return nullptr;
}

// The counters that limit the character notes of CSS names.
const wchar_t *characterCounterOf(int32_t number)
{
    // Numbers not listed share the last counter, so this should be asked only for the four
    // character notes that printNote groups together.
    switch (number) {
    case 115: return L"css_classselcharsrec_msgcount";
    case 116: return L"css_idselcharsrec_msgcount";
    case MessageId::notePseudoClassCharacters: return L"css_pseudoclassescharsrec_msgcount";
    default: return L"css_pseudoelementscharsrec_msgcount";
    }
}

// Empty text passes as printable, so the caller tests for that first. What counts as printable
// follows the C locale in force.
bool isPrintableText(const wchar_t *text)
{
    for (; *text != 0; text++)
        if (!std::iswprint(static_cast<wint_t>(*text)))
            return false;
    return true;
}

}  // namespace

int32_t printWarning(ValEngine &engine, uint32_t options, int32_t number, const LocStore *location,
                     const wchar_t *text1, const wchar_t *text2, int32_t int1, int32_t int2)
{
    return printNote(engine, options, number, location, text1, text2, int1, int2);
}

// Chooses the note's place, composes its text, then builds a message and hands it to the store.
// The answer is 1 for a note that was dropped, 0 when there is no store or printMessageArgs took
// over, and otherwise what the store answers.
int32_t printNote(ValEngine &engine, uint32_t options, int32_t number, const LocStore *location, const wchar_t *text1,
                  const wchar_t *text2, int32_t int1, int32_t int2)
{
    try {
        // Clearing comes before the early returns, so the text of an earlier note does not remain
        // when this one is dropped.
        engine.messageTexts().text.clear();
        if (engine.run().documentKind == ValEngine::kindLinkCheck)
            return 1;
        // Null texts become empty ones so that the tests of the first character below can read
        // them. Note 112 still looks at text2 itself to tell a null from an empty text.
        const wchar_t *t1 = text1 != nullptr ? text1 : L"";
        const wchar_t *t2 = text2 != nullptr ? text2 : L"";
        MsgStore *store = messageStore(engine);
        if (store == nullptr)
            return 0;
        // Here the second text carries the CSS property and int1 the form-control flag. The advice
        // has its own limits and is reported there, not through the code below.
        if (number == 129)
            return noteAbsoluteFontUnits(engine, t2, int1, location);
        // These three notes are given once per text; with an empty text there is nothing to
        // compare, and they may repeat.
        if ((number == 100 || number == 101 || number == 106) && *t1 != 0 && store->hasWarningWithText(number, t1))
            return 1;
        if (number == 112) {
            // The character-reference rules fill the record, and may choose another id or none.
            auto message = std::make_unique<MessageClass>(store);
            message->setMsgId(-1);
            int32_t id = -1;
            const StrStore reference(t2);
            reportInvalidReferenceInValue(engine, *message, id, location, t1, text2 != nullptr ? &reference : nullptr);
            // No text means the rules found nothing to report. The record is freed on return and
            // the note counts as dropped.
            if (message->textLength() == 0)
                return 1;
            message->setEngineCode(number);
            message->addFlags(options & 0x1);
            // The store takes over the record, so the unique_ptr must let go of it first;
            // otherwise it would be deleted a second time. Until this point an exception frees it.
            MessageClass *taken = message.release();
            return store->add_TakesMessage(&taken);
        }
        // This is the engine's shared text, not a local one. It is not passed to the message as an
        // argument, so it has to be complete before fillAsWarning is called.
        StrStore &text = engine.messageTexts().text;
        const CheckMessage *note = noteOf(number);
        bool example = false;
        bool dropped = false;
        LocStore tagPlace;
        const LocStore *place = location;
        switch (number) {
        case 76: addInfoMessage(engine, InfoMessage::spacesBeforeGreaterThanTip); break;
        case 100:
        case 101:
            tagPlace = engine.tagCursor().tag->messageLocation();
            // Points to a variable declared before the switch because the place is used long after
            // this case ends. The caller's location is ignored for these two notes.
            place = &tagPlace;
            break;
        case 102:
        case 104: addInfoMessage(engine, InfoMessage::strictCommentWarningsTip); break;
        // Note 106, just below, is given without any place, even if the caller passed one.
        case 106: place = nullptr; break;
        case 107: addInfoMessage(engine, 215); break;
        case MessageId::notePlusSign:
        // A plus sign in foreign content is not worth a note, so it is dropped there.
        case MessageId::notePlusSignOther: dropped = isInForeignContent(engine); break;
        case MessageId::notePseudoClassCharacters:
        case MessageId::notePseudoElementCharacters:
        case 115:
        // The call also counts the note, so it must be made just once per note. Each of the four
        // kinds has its own limit, and one reaching it does not silence the others.
        case 116: dropped = addInfoText(engine, characterCounterOf(number)) >= 4; break;
        case MessageId::cssEscapedPropertyName:
        case MessageId::noteEscapedPropertyName:
        case MessageId::noteEscapedAtRuleName:
            // The example quotes both texts, so it is added only when neither is empty and the
            // first can be printed.
            if (*t1 != 0 && *t2 != 0 && isPrintableText(t1))
                example = true;
            break;
        default: break;
        }
        int32_t msgId = number;
        int32_t category = 0;
        // These two numbers have no row in the table, so they must be caught before the test for a
        // missing row, which would pass them to printMessageArgs.
        if (number == 111 || number == 135) {
            // The caller's own text: 111 with the caller's id, 135 as general CSS advice.
            text.setString(t1);
            if (number == 111)
                msgId = int1 > 0 ? int1 : -1;
            else
                category = static_cast<int32_t>(MessageCategory::GENERAL);
        } else if (note == nullptr) {
            printMessageArgs(engine, number, location, t1, t2, int1, int2);
            return 0;
        } else if (!dropped) {
            const CheckArgs args{.text1 = t1, .text2 = t2};
            text.assign(example ? composeCheckMessage(*note, args, {L"example"}, showMoreInfoLinks(engine))
                                : composeCheckMessage(*note, args, {}, showMoreInfoLinks(engine)));
            category = MessageTable::check(*note).category;
        }
        if (dropped)
            return 1;
        auto message = std::make_unique<MessageClass>(store);
        message->setAuxText(t1);
        fillAsWarning(engine, place, message.get());
        // Set after fillAsWarning so that the note's own category comes last; 0 leaves the
        // category as it was filled in.
        if (category != 0) {
            message->setCategoryFromEngine(&engine, category);
            // These two categories are not CSS ones by themselves, so the CSS bit is added and the
            // bits already set are kept.
            if (category == static_cast<int32_t>(MessageCategory::GENERAL) ||
                category == static_cast<int32_t>(MessageCategory::MAYNOTBEINTENDEDCAT))
                message->categories |= MessageClass::categoryCss;
        }
        message->setMsgId(msgId);
        // The engine code keeps the note's number even where the message id differs, as it does
        // for 111.
        message->setEngineCode(number);
        message->addFlags(options & 0x1);
        MessageClass *taken = message.release();
        return store->add_TakesMessage(&taken);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::printNoteFault, e);
    }
}

// Note 129: an absolute unit in a CSS value, as accessibility advice at the unit's place (the
// current one when none is given). Each advice is limited by its own counter, and a store that
// refused the warning gives its count back.
static int32_t noteAbsoluteFontUnits(ValEngine &engine, const wchar_t *property, int32_t formControls,
                                     const LocStore *location)
{
    if (!isAccessibilityChecking(engine))
        return 1;
    auto limited = [&](const wchar_t *counter, int64_t limit, CheckMessage message, StrStore &text) {
        // Counting comes before the test, so advice beyond the limit is neither completed nor
        // reported.
        if (addInfoText(engine, counter) > limit)
            return;
        appendCheckPart(text, message, L"shown", {});
        const int32_t added = reportCheckText(*engine.getInterpreter(), message, text, location);
        // The lowest bit of the answer marks a refused warning. Taking the count back lets a later
        // one use the place in the limit.
        if ((added & 0x1) != 0)
            ruleVariables(engine).addToInt(counter, -1);
    };
    // Case does not matter, so "FONT-SIZE" qualifies. For other properties only the WCAG 1 advice
    // further down can apply.
    const bool fontProperty =
        property != nullptr && (equalsAsciiNoCase(property, L"font") || equalsAsciiNoCase(property, L"font-size"));
    const bool links = showMoreInfoLinks(engine);
    if (isWcag2Checking(engine) && isWcag2LevelAA(engine) && fontProperty) {
        // The advice on form controls comes in addition to the one on font size, with its own text
        // and counter, so a single call can raise both.
        if ((formControls & 0x1) != 0) {
            StrStore text;
            appendCheckPart(text, CheckMessage::absoluteUnitsFormControls, L"text", {});
            if (links) {
                appendCheckPart(text, CheckMessage::absoluteUnitsFormControls, L"relative-units", {});
                appendMoreInfo(engine, text, L"https://www.w3.org/WAI/WCAG21/Techniques/failures/F80");
            }
            limited(L"css_absunitF80accessibility_msgcount", 3, CheckMessage::absoluteUnitsFormControls, text);
        }
        StrStore text;
        appendCheckPart(text, CheckMessage::absoluteUnitsFontSize, L"text", {});
        if (links) {
            // This part is taken from the row of the form-control advice, since both advices share
            // the wording; changing it there changes both.
            appendCheckPart(text, CheckMessage::absoluteUnitsFormControls, L"relative-units", {});
            appendCheckPart(text, CheckMessage::absoluteUnitsFontSize, L"techniques", {});
        }
        limited(L"css_absunitC12accessibility_msgcount", 5, CheckMessage::absoluteUnitsFontSize, text);
    }
    // Independent of the WCAG 2 branch and of the property, so an absolute unit in a width is
    // covered here too, and one value may get advice from both.
    if (isValidatorFlags2Bit21(engine) && isWcag1Priority2(engine)) {
        StrStore text;
        appendCheckPart(text, CheckMessage::absoluteUnitsWcag1, L"text", {});
        if (links)
            appendCheckPart(text, CheckMessage::absoluteUnitsWcag1, L"links", {});
        limited(L"css_absunitaccessibility_msgcount", 3, CheckMessage::absoluteUnitsWcag1, text);
    }
    // The answer is the one for a dropped note because the advice has already been reported above
    // and printNote has nothing left to add.
    return 1;
}
