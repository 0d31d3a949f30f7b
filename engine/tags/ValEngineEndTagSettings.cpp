// The settings of the element definitions that apply to a start tag: whether the element needs
// an end tag, may omit it or has none, whether its text is skipped unread to its end tag, and
// the messages the configuration wants shown when an element or attribute is used.
#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "api/FlagValues.h"
#include "config/CfgStore.h"
#include "core/MessageIds.h"
#include "core/WideText.h"
#include "engine/CheckReport.h"
#include "engine/EngineEvents.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineServices.h"
#include "engine/MessageNumbers.h"
#include "engine/MessageTable.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "engine/html/HtmlRunState.h"
#include "engine/tags/TagRuleState.h"
#include "engine/tags/TagRules.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"

// Message flags out: 0x1 an element that needs its end tag written "/>", 0x2 a void
// element with a trailing slash.
static int endTagStateOf(ValEngine &engine, int32_t setting, uint32_t &flags);
static void reportEndTagRules(ValEngine &engine, uint32_t flags);
static void showEntryMessages(ValEngine &engine, int table, int stringIndex, const IntStore &ids);

namespace {

// A name outside this list gets no trailing-slash message, even when endTagStateOf has set 0x2 for
// it because its definition says it has no end tag.
const wchar_t *const kVoidElements[] = {L"area",    L"base",   L"basefont", L"br",      L"col",  L"embed", L"frame",
                                        L"hr",      L"img",    L"input",    L"isindex", L"link", L"meta",  L"param",
                                        L"command", L"keygen", L"source",   L"track",   L"wbr",  L""};
// reportEndTagRules passes this name to the counting call and also takes a count back under it
// among the rule variables, so both must keep using the same one.
constexpr const wchar_t *kVoidSlashCounter = L"void_element_minimized_warning_msgcount";
constexpr int64_t kVoidSlashLimit = 5;  // the number the row voidElementTrailingSlash names

// "Ignore to end tag" is a positive 1; an unset value (-1) must not swallow content.
bool ignoresText(const TagStore &definition)
{
    return definition.peekValue(1) == 1;
}

using namespace std::string_view_literals;

// The name is the lower-case ASCII word as equalsNoCase answers: asked at every start tag, a
// length that cannot match (the compare stops at a NUL) answers without the call.
bool isWord(const StrStoreBase &name, std::wstring_view word)
{
    // For the word "svg", a name "sv" fails on length and "svgx" fails because index 3 holds a
    // character; "svg" followed by a NUL at index 3 goes on to the full compare.
    const size_t length = name.length();
    if (length < word.size() || (length > word.size() && name.getString()[word.size()] != 0))
        return false;
    // Only the pointer is handed on, not the length, so the view must cover a whole NUL-terminated
    // literal.
    return name.equalsNoCase(word.data());
}

}  // namespace

// Merges the candidate definitions of the current tag into one end-tag state, one value-3 flag and
// one decision on skipping the text. The tag must already be parsed, since entry 0 of its
// attributes is its name, and the candidates must be chosen. Without candidates the record stays
// as it was.
void applyEndTagSettings(ValEngine &engine)
{
    TagClass &tag = *engine.tagCursor().tag;
    if (tag.candidates.getCount() == 0)
        return;
    const StrStoreEx &name = tag.tagDis.getAtt(0)->name();
    const TagStore &first = *tag.candidates.get(0);
    bool ignore = ignoresText(first);
    // Forced on before the loop and not after it, so that candidates that disagree about skipping
    // can still turn it off again.
    if (isWord(name, L"textarea"sv) && isHtml5OrNoDocType(engine) && !isXmlSyntax(engine) &&
        !engine.htmlRun().openElements.inForeignContent())
        ignore = true;
    // Every candidate adds its bits here and they are reported once after the loop, so several
    // definitions of one element do not repeat the same message.
    uint32_t flags = 0;
    int state = endTagStateOf(engine, first.peekValue(0), flags);
    bool value3 = first.peekValue(3) == 1;
    bool conflictReported = false;
    for (uint64_t d = 1; d < tag.candidates.getCount(); d++) {
        const TagStore &other = *tag.candidates.get(d);
        if (other.peekValue(3) == 1)
            value3 = true;
        const int otherState = endTagStateOf(engine, other.peekValue(0), flags);
        // With states 0 and 2 the note is printed once and the state becomes 1, optional, which
        // suits either definition. The flag keeps a third candidate from printing the note again.
        if (otherState != state && !conflictReported) {
            const LocStore place = tagNameLocation(engine);
            printNote(engine, 0, 100, &place, name.getString());
            state = 1;
            conflictReported = true;
        }
        // Compared with the first definition's own setting, not with the variable ignore, which
        // the textarea case may have changed.
        if (ignoresText(other) != ignoresText(first)) {
            StrStore counter(L"IGNOREALL_warning_element_");
            counter.append(name).append(L"_msgcount");
            if (addInfoStr(engine, counter) <= 1) {
                const LocStore place = tagNameLocation(engine);
                report(*engine.getInterpreter(), CheckMessage::ignoreToEndTagConflict, &place,
                       {.text1 = name.getString()});
            }
            // Not ignored for every such tag, not only for the one that was warned about.
            ignore = false;
        }
    }
    tag.endTagRequirement = static_cast<uint8_t>(state);
    tag.value3Flag = value3;
    if (flags != 0)
        reportEndTagRules(engine, flags);
    // A self-closed tag has no content, so skipping from here would run on into the text that
    // follows the element.
    if (ignore && !tag.tagDis.isSelfClosingSyntax())
        engine.htmlRun().ignoreState.start(name, engine.places().current.getLine(), engine.places().token.getLine());
}

// Turns one definition's setting into 0 (end tag needed), 1 (optional) or 2 (none) for the way
// this tag is written. The branches are tried in order and the first that fits decides. Bits are
// only added to flags, never cleared, so the caller can collect them over several definitions.
static int endTagStateOf(ValEngine &engine, int32_t setting, uint32_t &flags)
{
    try {
        TagClass &tag = *engine.tagCursor().tag;
        const StrStoreEx &name = tag.tagDis.getAtt(0)->name();
        const bool selfClosing = tag.tagDis.isSelfClosingSyntax();
        // The svg and math tags are tested by name as well, because inForeignContent speaks of the
        // elements already open and not of the tag being judged.
        const bool foreign =
            engine.htmlRun().openElements.inForeignContent() || isWord(name, L"svg"sv) || isWord(name, L"math"sv);
        if (setting < 0 || setting > 2)
            setting = 0;  // anything but optional or none needs its end tag
        int state;
        if (selfClosing && engine.isOptionSet(ValidatorFlag::selfClosingSyntax)) {
            // XHTML 1.0 and polyglot markup want the end tag; an XHTML5 page's XML syntax does not.
            const bool xhtml5 = engine.docType().xmlMode != 0 && isHtml5DocType(engine) && !isPolyglotMode(engine);
            if (setting == 0 && !foreign && !xhtml5)
                flags |= 0x1;
            state = 2;
        } else if (engine.isOptionSet(ValidatorFlag::optionalEndTagsFree) && setting == 1) {
            state = 0;
        } else if (setting == 2 && !selfClosing && engine.docType().xmlMode != 0) {
            state = 1;
        } else {
            state = setting;
        }
        // The source the tag parser reads ends before the closing slash.
        const TagDis &dis = tag.tagDis;
        if (state == 2 && (selfClosing || tag.text.endsWithChar(L'/')) && !foreign && tag.text.length() > 1 &&
            dis.source != nullptr) {
            // Starts at the last character before the slash and steps back over blanks. For the
            // source "br " with sourceEnd 3, k goes from 2 to 1, finds "r" and sets the flag; a
            // tag whose last attribute value is quoted ends on the quote and does not. A blank
            // source takes k to -1 and sets nothing.
            int64_t k = std::min<int64_t>(dis.sourceEnd, static_cast<int64_t>(dis.source->length())) - 1;
            while (k >= 0 && isHtmlWhitespace(dis.source->getString()[k]))
                k--;
            if (k >= 0 && !isQuoteChar(dis.source->getString()[k]))
                flags |= 0x2;
        }
        return state;
    } catch (const Exception &e) {
        // There is no value to return after the catch, so this call must not come back.
        rethrowWithCode(MessageId::endTagStateOfFault, e);
    }
}

// Runs once for each start tag, with the bits of all its candidates together. The two bits are
// judged independently, so one tag can get both messages.
static void reportEndTagRules(ValEngine &engine, uint32_t flags)
{
    TagClass &tag = *engine.tagCursor().tag;
    const StrStoreEx &name = tag.tagDis.getAtt(0)->name();
    const bool xml = engine.docType().xmlMode != 0;
    // In XML a configured note program, index 0 or above, keeps this message back; outside XML it
    // is given regardless of that program.
    if ((flags & 0x1) != 0 && !(xml && engine.tagRules().xhtmlEndTagNoteProgram >= 0)) {
        StrStore text;
        MessageTable::Args args;
        args.text1 = name.getString();
        MessageTable::compose(text, MessageTable::sentence(xml ? L"end-tag-recommended-xhtml" : L"end-tag-required"),
                              args);
        printError_Str(engine, EngineError::givenError, text, L"", 0, 0, tagNameLocation(engine));
    }
    if ((flags & 0x2) != 0 && isHtmlDocType(engine) && !isXmlSyntax(engine) && name.isInListNoCase(kVoidElements)) {
        // Counts 1 to 5 go on to the report and the sixth ends here.
        if (addInfoText(engine, kVoidSlashCounter) > kVoidSlashLimit)
            return;
        const LocStore place = tag.messageLocation();
        const int32_t answer = report(*engine.getInterpreter(), CheckMessage::voidElementTrailingSlash, &place,
                                      {.text1 = name.getString()});
        // Bit 0x1 in the answer gives the count back, so such a report does not use up one of the
        // five.
        if ((answer & 0x1) != 0) {
            SymbolValueStore &variables = ruleVariables(engine);
            variables.setVariableInt(kVoidSlashCounter, variables.getVariableInt(kVoidSlashCounter) - 1);
        }
    }
}

void issueDefinitionMessages(ValEngine &engine, const PointerArrayManagerT<TagStore> &definitions)
{
    const IntStore ids = CfgStore::collectIds(definitions);
    issueEntryMessages(engine, CfgStore::tagNames, 2, 0, ids, &engine.tagRules().shownDefinitionMessages);
}

// Collects the entries whose value at valueIndex is 1 and whose text is not empty, then shows
// them. The ids are left in the current tag's rule list 2. With a null shown list nothing is
// remembered, and an entry can be shown again at the next call.
void issueEntryMessages(ValEngine &engine, int table, int valueIndex, int stringIndex, const IntStore &ids,
                        IntStore *shown)
{
    try {
        if (engine.run().cfg == nullptr)
            return;
        IntStore &messageIds = engine.tagCursor().tag->ruleLists[2];
        messageIds.clear();
        const CfgStore::Table t = static_cast<CfgStore::Table>(table);
        for (uint64_t k = 0; k < ids.size(); k++) {
            const int32_t id = ids.get(k);
            const TagStore *entry = engine.run().cfg->getEntry(t, CfgStore::byId, id);
            if (entry == nullptr || entry->peekValue(valueIndex) != 1)
                continue;
            const wchar_t *text = entry->getStringStore(stringIndex);
            // A null text ends the collecting, while an empty one only skips its entry; the ids
            // gathered up to then are still shown.
            if (text == nullptr)
                break;
            if (*text == 0)
                continue;
            if (shown != nullptr) {
                // Asked after the value and text tests, so an entry that has nothing to show is
                // not remembered as shown.
                if (shown->contains(id))
                    continue;
                shown->add(id);
            }
            messageIds.add(id);
        }
        removeDuplicateEntryNames(*engine.run().cfg, table, stringIndex, messageIds);
        // A copy is walked, so that a change to the tag's own list while messages are added cannot
        // disturb the loop.
        if (messageIds.isNotEmpty())
            showEntryMessages(engine, table, stringIndex, IntStore(messageIds));
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::issueEntryMessagesFault, e);
    }
}

static void showEntryMessages(ValEngine &engine, int table, int stringIndex, const IntStore &ids)
{
    try {
        TagClass &tag = *engine.tagCursor().tag;
        TagDis &dis = tag.tagDis;
        const StrStoreEx &tagName = dis.getAtt(0)->name();
        const CfgStore::Table t = static_cast<CfgStore::Table>(table);
        for (uint64_t k = 0; k < ids.size(); k++) {
            const TagStore *entry = engine.run().cfg->getEntry(t, CfgStore::byId, ids.get(k));
            const wchar_t *source = entry != nullptr ? entry->getStringStore(stringIndex) : nullptr;
            if (source == nullptr)
                continue;
            StrStore text(source);
            LocStore place;
            TagDisAtt *attribute = nullptr;
            if (t == CfgStore::tagNames) {
                place = tagNameLocation(engine);
            } else if (t == CfgStore::attributes) {
                const int64_t at = dis.findAttNoCase(entry->getName().getString());
                attribute = dis.getAtt(static_cast<uint64_t>(at));
                if (stringIndex != 1) {
                    place = attribute->writtenName().stringLocation();
                } else {
                    // Entry 0 is the tag name, so only a position above 0 is a real attribute. One
                    // that was accepted needs no message about its value.
                    if (at > 0 && attribute->isAccepted())
                        continue;
                    if (at > 0 && !attribute->hasNoValue())
                        attribute->fillValueLocation(place);
                    else
                        place = attribute->writtenName().stringLocation();
                }
            }
            int32_t type = InterpreterW::msgMessage;
            if (text.beginsWith(L"MSG_ERROR:")) {
                type = InterpreterW::msgError;
                // The prefix is 10 characters long; the text is taken again from the untouched
                // source behind it.
                text.setString(source + 10);
            }
            if (text.findChar(L'%') >= 0) {
                text.replaceAll(L"%AttName%",
                                attribute != nullptr ? attribute->name().getString() : tagName.getString());
                text.replaceAll(L"%TagName%", tagName.getString());
            }
            // The error is marked on the attribute it concerns, or on the tag name entry when
            // there is none.
            if (type == InterpreterW::msgError)
                (attribute != nullptr ? attribute : dis.getAtt(0))->setFlag0x40();
            // The place was worked out only for the tag name and attribute tables; a table that
            // comes after them in the enum is reported without one.
            addMessage(*engine.getInterpreter(), 1, -1, type, 0, text, t <= CfgStore::attributes ? &place : nullptr);
        }
    } catch (const Exception &) {
        // A broken entry ends the messages, not the validation.
    }
}

LocStore tagNameLocation(const ValEngine &engine)
{
    return engine.tagCursor().tag->tagDis.getAtt(0)->name().stringLocation();
}
