// Invalid attribute values: the message that says what is wrong with a value no definition
// accepted and what would be right (the expected values, pruned), offered to the rule event
// "onInvalidAttValueMessage" first; then the notes the value rules left on the entry.
#include "api/FlagValues.h"
#include "config/CfgStore.h"
#include "config/ZrNodeClass.h"
#include "core/AsciiCase.h"
#include "core/MessageIds.h"
#include "core/WideText.h"
#include "engine/CheckReport.h"
#include "engine/EngineEvents.h"
#include "engine/EngineMessageRecords.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineRun.h"
#include "engine/EngineServices.h"
#include "engine/MessageNotes.h"
#include "engine/MessageNumbers.h"
#include "engine/MessageTable.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "engine/tags/TagRules.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "vocab/MediaTypes.h"
#include "vocab/StringCheckVocabularies.h"

// Turns an attribute value that the rules refused into one message, then works off the numbered
// notes left on the entry. reportInvalidAttributeValue builds a statement of what is wrong and an
// explanation of what would be right, the latter from the ids of the tried value types once
// pruneAcceptedValueList has thinned them. A rule function may rewrite these parts or stop the
// message through the oiavm variables. The two reporters share the entry: the first sets its flag
// 0x20 and may take back note 89, and reportAttributeValueNotes heeds both, so it has to run
// second.
static void pruneAcceptedValueList(const ValEngine &engine, IntStore &ids);

namespace {

// A value of exactly 140 characters is still shown whole; one of 200 is shown as its first 140 and
// three dots.
constexpr size_t kValueCut = 140;
constexpr int64_t kEmptyHrefLimit = 10;
constexpr int32_t kAriaCategory = static_cast<int32_t>(MessageCategory::WAIARIA);
constexpr int32_t kEmptyUrlCategory = static_cast<int32_t>(MessageCategory::MAYNOTBEINTENDEDCAT);
constexpr int32_t kSixDigitHexFlag = 1;
const wchar_t kEmptyHrefCounter[] = L"href_value_empty_string_warn_msgcount";

// Accepts the digits with or without a leading #, and only if nothing follows them: "#fff" and
// "a0b1c2" pass, "#12345" stops at n = 5 and fails, and an empty value fails with n = 0.
bool isHexColorForm(const wchar_t *value)
{
    const wchar_t *p = value[0] == L'#' ? value + 1 : value;
    size_t n = 0;
    while ((p[n] >= L'0' && p[n] <= L'9') || (p[n] >= L'a' && p[n] <= L'f') || (p[n] >= L'A' && p[n] <= L'F'))
        n++;
    return p[n] == 0 && (n == 3 || n == 6);
}

// An empty text counts as blank too, as the loop then finds nothing to object to.
bool isBlank(const StrStoreBase &text)
{
    for (size_t i = 0; i < text.length(); i++)
        if (!isHtmlWhitespace(text.getString()[i]))
            return false;
    return true;
}

}  // namespace

// Thins the list in place, so that the message does not offer the same type twice or a string type
// beside a URL type. The ids that stay keep their order. The result may be empty, and the caller
// then gives no expected values.
static void pruneAcceptedValueList(const ValEngine &engine, IntStore &ids)
{
    if (engine.run().cfg == nullptr)
        return;
    const bool xml = isXmlMode(engine);
    bool urlSeen = false;
    // The second pass runs only if the first one met a URL type. With kinds 4, 22, 7 the first
    // pass keeps the 4, because urlSeen was still false when it was looked at; the second starts
    // with urlSeen true and leaves 22, 7.
    for (int pass = 0; pass < 2; pass++) {
        const bool urlBefore = urlSeen;
        uint64_t out = 0;
        for (uint64_t k = 0; k < ids.size(); k++) {
            const int32_t id = ids.get(k);
            const int32_t kind = engine.run().cfg->getEntryKind(CfgStore::attributeValues, id);
            if (kind == 22 || kind == 39)
                urlSeen = true;
            bool repeated = false;
            // Looks forward, so the last of several equal ids is the one that stays: 5, 6, 5
            // becomes 6, 5. The entries after k are still untouched at this point, as out never
            // runs ahead of k.
            for (uint64_t later = k + 1; !repeated && later < ids.size(); later++)
                repeated = ids.get(later) == id;
            // Kind 8 is dropped in XML mode only; elsewhere it stays and can lead to the no-value
            // message in reportInvalidAttributeValue.
            const bool drop = repeated || (urlSeen && (kind == 4 || kind == 11)) || kind == 9 || kind == 16 ||
                              kind == 17 || kind == 45 || kind == 66 || kind == 69 || (kind == 8 && xml);
            if (!drop)
                ids.set(out++, id);
        }
        // The kept ids now fill the first out places; what lies behind them is left over from the
        // compaction.
        while (ids.size() > out)
            ids.pop();
        // A URL type met for the first time takes the string types before it too.
        if (urlBefore || !urlSeen)
            break;
    }
}

// Returns true only when a message was handed on. False can also mean that the entry was dealt
// with silently, so a caller that needs to know whether the entry has been handled must not go by
// the result alone.
bool reportInvalidAttributeValue(ValEngine &engine, TagDisAtt &entry, uint64_t index)
{
    if (entry.isFlag0x40() || engine.run().cfg == nullptr)
        return false;
    TagClass &tag = *engine.tagCursor().tag;
    // Entry 0 of the tag carries the element name, so the attributes follow it in the same list.
    const StrStoreEx &tagName = tag.tagDis.getAtt(0)->name();
    const StrStore name(entry.writtenName().getString());
    const StrStore &written = entry.value();
    const bool aria = name.beginsWithNoCase(L"aria-");
    // These are the defaults that the branches below and the rule event may change. Bit 0 of flags
    // decides at the end whether the message goes out at all.
    int64_t id = -1, type = 16, flags = 1;
    int32_t category = 0;
    StrStore statement, explanation;
    const wchar_t *text130 = ruleValueString(engine, 130);
    // The parts of the row, appended as they stand or as a word; text3 is what a part names.
    const MessageTable::Row &row = MessageTable::check(CheckMessage::invalidAttributeValue);
    const auto part = [&](StrStore &out, const wchar_t *key, const wchar_t *text3 = nullptr, bool asWord = false) {
        MessageTable::Args args;
        args.text1 = name.getString();
        args.text2 = tagName.getString();
        args.text3 = text3;
        if (asWord)
            MessageTable::composeWord(out, row.text(key), args);
        else
            MessageTable::compose(out, row.text(key), args);
    };
    if (written.isEmpty()) {
        part(statement, L"empty");
        statement.append(text130);
        part(statement, entry.hasValue != 0 ? L"empty-value" : L"needs-value");
        // Note 89 would have reportAttributeValueNotes say once more that the attribute needs a
        // value.
        entry.removeMessageNumber(89);
        if (aria && name.equalsNoCase(L"aria-label"))
            id = MessageId::ariaLabelId;
        else if (aria && name.equalsNoCase(L"aria-modal"))
            id = MessageId::ariaModalId;
    } else if (entry.isFlag0x1000() || entry.isFlag0x2000()) {
        part(statement, L"sign");
        // Flag 0x4000 is tested first and so wins over 0x1000; "zero" is what remains when neither
        // is set and 0x2000 alone led here.
        part(statement,
             entry.isFlag0x4000()   ? L"positive"
             : entry.isFlag0x1000() ? L"negative"
                                    : L"zero",
             written.getString());
    } else {
        if (aria && name.equalsNoCase(L"aria-label"))
            id = MessageId::ariaLabelId2;
        else if (aria && name.equalsNoCase(L"aria-modal"))
            id = MessageId::ariaModalId2;
        StrStore shown;
        if (written.length() > kValueCut) {
            shown.append(written.getString(), static_cast<int64_t>(kValueCut));
            shown.append(L"...");
        } else {
            shown.append(written);
        }
        part(statement, L"bad-value", shown.getString());
        statement.append(text130);
        // Blanks at the end have to go before the parent remark or the full stop is put on.
        statement.trimRight();
        if (tagName.equalsNoCase(L"li")) {
            // For li the statement also names the parent element. Node, parent and tag name may
            // each be missing, and the part is then composed with an empty name.
            const ZrNodeClass *node = getStructureNode(engine, 0);
            const ZrNodeClass *parent = node != nullptr ? node->getParent() : nullptr;
            const StrStore *parentName = parent != nullptr ? parent->getTagName() : nullptr;
            part(statement, L"with-parent", parentName != nullptr ? parentName->getString() : L"");
        }
        statement.appendChar(L'.');
    }
    if (entry.isFlag0x400())
        part(statement, L"whitespace-only", nullptr, true);

    const IntStore &tried = entry.ruleLists[1];
    // The pruning works on this second list, because describeIdList below is given the tried ids
    // as well as the pruned ones.
    IntStore pruned(tried);
    pruneAcceptedValueList(engine, pruned);
    const uint64_t n = pruned.size();
    // The kind is known only if exactly one type is left, otherwise it is -1 and the kind branches
    // below are passed over. Tried kinds 4 and 22 prune to 22 alone and so reach the URL branch.
    const int32_t onlyKind = n == 1 ? engine.run().cfg->getEntryKind(CfgStore::attributeValues, pruned.get(0)) : -1;
    StrStore expected;
    // Filled by describeIdList; bit 0 is what later opens the way to the six-digit color hint.
    int32_t describeFlags = 0;
    if (n > 0)
        engine.run().cfg->describeIdList(CfgStore::attributeValues, pruned, expected, 2, false, &describeFlags, &tried);
    const int64_t parsedAttributes = static_cast<int64_t>(tag.tagDis.entryCount);
    bool explained = false;
    const wchar_t *counter = nullptr;
    int64_t limit = 0;
    // An unquoted value takes in a slash written directly after it, so alt=x/ at the end of a tag
    // gives the value "x/". That is why the entry must be the last of the tag. This test comes
    // first because the slash explains the failure better than the expected type would.
    if (written.endsWithChar(L'/') && !entry.isValueQuoted() && static_cast<int64_t>(index) + 1 == parsedAttributes) {
        part(explanation, L"missing-space");
        explained = true;
    } else if (showMoreInfoLinks(engine) && onlyKind == 23) {
        part(explanation, L"boolean");
        if (isXmlMode(engine)) {
            part(explanation, L"boolean-xml");
            // The value is the attribute name but for its case, which matters in XML, so the case
            // is pointed out as well.
            if (entry.resolvedValue().equalsNoCase(name.getString()))
                part(explanation, L"boolean-xml-case");
        } else {
            part(explanation, L"boolean-html");
        }
        if (entry.hasValue != 0 && entry.resolvedValue().containsHtmlWhitespace())
            part(explanation, L"boolean-whitespace");
        else
            part(explanation, L"boolean-values");
        explained = true;
    } else if (onlyKind == 22) {
        // Only a blank value gets the empty-URL text.
        if (entry.hasValue != 0 && isBlank(written)) {
            // A blank href beside an onclick is let pass without a message. Flag 0x20 is still
            // set, so note 89 stays quiet for this entry too.
            if (name.equalsNoCase(L"href") && tag.tagDis.hasAttNoCase(L"onclick")) {
                entry.setFlag0x20To(true);
                return false;
            }
            if (name.equalsNoCase(L"href")) {
                id = MessageId::reportInvalidAttributeValueId;
                // Only the blank href is counted and limited; the other two attributes just get
                // their own message id.
                counter = kEmptyHrefCounter;
                limit = kEmptyHrefLimit;
            } else if (name.equalsNoCase(L"resource")) {
                id = MessageId::reportInvalidAttributeValueId2;
            } else if (name.equalsNoCase(L"xlink:href")) {
                id = MessageId::reportInvalidAttributeValueId3;
            }
            type = 8;
            category = kEmptyUrlCategory;
            part(explanation, L"empty-url");
        }
    } else if (onlyKind == 8) {
        if (!isXmlSyntax(engine)) {
            // The statement built above speaks of a bad value, but here the attribute takes none,
            // so it is written anew.
            statement.clear();
            part(statement, L"empty");
            statement.append(text130);
            part(statement, L"no-value");
            part(explanation, showMoreInfoLinks(engine) ? L"no-value-links" : L"no-value-short");
        }
    } else if (n == 1) {
        part(explanation, L"expected-one", expected.getString(), true);
    } else if (n > 1) {
        if (expected.endsWith(L"\"false\" or \"true\".")) {
            // 18 is the length of the ending just matched, quotes and full stop included. The swap
            // puts "true" first.
            expected.truncateTo(expected.length() - 18);
            expected.append(L"\"true\" or \"false\".");
        }
        if (expected.equalsNoCase(L"a non-empty string."))
            part(explanation, L"expected-non-empty");
        else
            part(explanation, L"expected-many", expected.getString());
    }
    // A value such as "abc" may be a color in short form or lack its #, so the message can give
    // the exact text to write. An explanation marked as explained is kept, as it already names the
    // cause.
    if ((describeFlags & kSixDigitHexFlag) != 0 && !explained && isHexColorForm(entry.resolvedValue().getString())) {
        const int32_t rgb = colorNameToRgb(entry.resolvedValue().getString());
        if (rgb >= 0) {
            wchar_t hex[8];
            // The suggestion follows the case of the written value: if the color comes back as
            // 0xFF0000, "F00" gets #FF0000 and "f00" gets #ff0000.
            const bool upper = entry.resolvedValue().containsAsciiUpper();
            std::swprintf(hex, 8, upper ? L"#%06X" : L"#%06x", static_cast<unsigned>(rgb));
            // The ready-made form replaces the list of expected values.
            explanation.clear();
            part(explanation, L"hex-form", hex);
        }
    }
    // Set before the event runs, so the entry stays marked even if the message is then held back.
    entry.setFlag0x20To(true);
    // Comes after the branches on purpose: for an aria- attribute this category replaces one
    // chosen there.
    if (aria) {
        category = kAriaCategory;
        if (isAccessibilityChecking(engine))
            flags |= 0x10;
    }
    StrStore categoryName;
    messageCategoryName(engine, categoryName, category);
    // The limit note goes into the explanation whether or not the limit is reached. Once
    // addInfoText gives more than 10, bit 0 is cleared, yet the event below still runs and can set
    // it again.
    if (counter != nullptr) {
        explanation.appendDisplayLimitNote(limit);
        if (addInfoText(engine, counter) > limit)
            flags &= ~int64_t{1};
    }
    StrStore prepend;
    // A variant, since the rule function may put a value of another type into oiavm_msgcat.
    VarStore categoryValue;
    categoryValue.setWcs(categoryName.getString());
    if (findUserFunction(engine, L"onInvalidAttValueMessage") >= 0) {
        SymbolValueStore &variables = ruleVariables(engine);
        variables.setStringValue(L"oiavm_msgcat", categoryName);
        variables.setVariableInt(L"oiavm_msgflags", flags);
        variables.setVariableInt(L"oiavm_msgid", id);
        variables.setStringValue(L"oiavm_msgtext", statement);
        variables.setStringValue(L"oiavm_msgtextprepend", StrStore());
        variables.setStringValue(L"oiavm_msgtextappend", explanation);
        variables.setVariableInt(L"oiavm_msgtype", type);
        // Points the tag cursor at the attribute in question while the rule function runs.
        engine.tagCursor().entryIndex = static_cast<int64_t>(index);
        {
            ValEngine::EventStageSaver stage(engine, 5);
            raiseEvent(engine, L"onInvalidAttValueMessage", -1, 5);
        }
        // Read back first: with bit 0 cleared the other variables no longer matter. Otherwise a
        // missing text variable empties the statement or explanation, while a missing category
        // variable keeps the one computed above.
        flags = variables.getVariableInt(L"oiavm_msgflags");
        if ((flags & 1) != 0) {
            id = variables.getVariableInt(L"oiavm_msgid");
            type = variables.getVariableInt(L"oiavm_msgtype");
            if (const wchar_t *text = variables.getVariableWcs(L"oiavm_msgtextprepend"))
                prepend.setString(text);
            const wchar_t *text = variables.getVariableWcs(L"oiavm_msgtext");
            statement.setString(text != nullptr ? text : L"");
            text = variables.getVariableWcs(L"oiavm_msgtextappend");
            explanation.setString(text != nullptr ? text : L"");
            if (SymbolValueEntry *value = variables.find(L"oiavm_msgcat"))
                categoryValue = value->value;
        }
    }
    if ((flags & 1) == 0)
        return false;
    StrStore text(prepend);
    text.append(statement).appendWord(explanation);
    LocStore place;
    entry.fillValueLocation2(place);
    addMessageCatVar(*engine.getInterpreter(), static_cast<uint32_t>(flags), static_cast<int32_t>(id),
                     static_cast<int32_t>(type), &categoryValue, text, &place);
    return true;
}

// Empties the list of note numbers on the entry and prints a message for most of them. Two
// clean-ups come first: an accepted entry loses note 84, and note 459 displaces the two
// printMessage notes.
void reportAttributeValueNotes(ValEngine &engine, TagDisAtt &entry)
{
    try {
        if (entry.isAccepted())
            entry.removeMessageNumber(84);
        if (entry.hasMessageNumber(459)) {
            entry.removeMessageNumber(MessageId::printMessageId);
            entry.removeMessageNumber(MessageId::printMessageId2);
        }
        const StrStore name(entry.writtenName().getString());
        const StrStore value(entry.resolvedValue().getString());
        const StrStore noteText(entry.spareText.getString());
        // The number is taken off before it is handled, so the list shrinks with each turn, also
        // for a note that ends up printing nothing.
        while (entry.messageNumbers().isNotEmpty()) {
            const int32_t note = entry.messageNumbers().get(0);
            entry.removeMessageNumber(note);
            LocStore place;
            entry.fillValueStartLocation(place);
            switch (note) {
            case 89:
                // Flag 0x20 means that reportInvalidAttributeValue has already dealt with the
                // entry. The message points at the name, as there may be no value to point at.
                if (entry.isNotFlag0x20()) {
                    const LocStore at = entry.getNameLocation();
                    printErrorArgs(engine, EngineError::attributeNeedsValue, &at, name.getString());
                }
                break;
            case 84:
            case 302:
            case 319:
            case 320:
            case 459:
                printErrorArgs(engine, note, &place, value.getString(), name.getString(), 0, 0, noteText.getString());
                break;
            case 444: printErrorArgs(engine, note, &place, value.getString(), noteText.getString()); break;
            case 132:
            case 133:
            case MessageId::notePlusSign:
            case MessageId::notePlusSignOther:
            case MessageId::noteMediaTypeSpaces:
            case MessageId::noteManyDigits:
            case MessageId::noteManyZeros:
                printNote(engine, 0, note, &place, value.getString(), name.getString());
                break;
            case MessageId::printMessageId:
            case MessageId::printMessageId2: {
                // Takes the long way through printMessage because the entry itself goes along with
                // the message.
                ValEngine::printErrorArgsClass a(note);
                a.location = &place;
                a.text1 = value.getString();
                a.text2 = name.getString();
                a.attribute = &entry;
                printMessage(engine, a);
                break;
            }
            case MessageId::checkAttributeValueId2: {
                // Recorded for a type that is well formed but has a problem, so the entry is
                // accepted here: the problem is worth saying all the same.
                StrStore trimmed(value);
                trimmed.trimHtmlWhitespace();
                MediaTypeClass type;
                type.classify(trimmed);
                StrStore problem;
                type.describeProblem(problem, trimmed);
                // An empty description means that there is nothing to say, and the note is
                // dropped.
                if (problem.isNotEmpty()) {
                    // Run flag 1 selects both the id and the kind of the message, so the two have
                    // to be asked with the same value.
                    const bool asError = isRunFlag1(engine);
                    addMessage(*engine.getInterpreter(), 1, type.getMessageId(asError), type.getMessageKind(asError), 0,
                               problem, &place);
                }
                break;
            }
            default:
                // Numbers without a case of their own are printed without a location.
                printErrorArgs(engine, note, nullptr, value.getString(), name.getString(), 0, 0, noteText.getString());
                break;
            }
        }
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::reportAttributeValueNotesFault, e);
    }
}
