// What the HTML run meets besides tags: character data and CDATA sections (the omitted "body"
// start tag, text where none may stand, the text events, the CDATA counts), the markup inside
// elements whose content is ignored up to their end tag, and the checks made at the end of the
// document (the implied "body", the elements never closed).
#include <cwchar>

#include "api/JobClass.h"
#include "api/MessageClass.h"
#include "api/MsgStore.h"
#include "api/ResultClass.h"
#include "api/StructureItem.h"
#include "api/StructureStore.h"
#include "config/CfgStore.h"
#include "config/NodeAttributeClass.h"
#include "config/ZrNodeClass.h"
#include "config/ZrNodeWalk.h"
#include "core/AsciiCase.h"
#include "core/MessageIds.h"
#include "core/WideText.h"
#include "engine/EngineEvents.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineRun.h"
#include "engine/MessageNotes.h"
#include "engine/MessageNumbers.h"
#include "engine/MessageTable.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "engine/html/HtmlRun.h"
#include "engine/html/HtmlRunState.h"
#include "engine/html/TokenText.h"
#include "engine/tags/TagRules.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"

// Turns character data and CDATA sections into outline items, counts and messages, and settles
// what is still open when the document ends. processText may imply a body start tag for a token,
// runs the text events and then records it. While an element's content is being ignored,
// processIgnoredToken takes the markup and tells its caller when the matching end tag has come.
// checkUnclosedElements walks the outline these leave behind. They share the ignore state, the
// outline and the interpreter, whose status is cleared before a program runs and read straight
// after.
static void misplacedEndTagNote(ValEngine &engine, StrStore &note, const ZrNodeClass *element);

namespace {

// These index the document counters, and one CDATA section raises several of them. Outside foreign
// content and after a script comment it raises 7, 12 and 14; inside svg or math it raises just 7
// and 11.
constexpr int kIgnoredLinesCounter = 2;
constexpr int kCdataCounter = 7;
constexpr int kForeignCdataCounter = 11;
constexpr int kOtherCdataCounter = 12;
constexpr int kScriptCommentCdataCounter = 14;
constexpr int kStyleCommentCdataCounter = 15;

constexpr int kIgnoreToEndTagSlot = 3;
constexpr uint32_t kIgnoreToEndTagProgram = 4096;
constexpr uint32_t kTextProgram = 4;

bool isNamed(const ZrNodeClass *node, const wchar_t *name)
{
    const StrStore *tagName = node != nullptr && node->isElement() ? node->getTagName() : nullptr;
    return tagName != nullptr && tagName->equalsNoCase(name);
}

bool hasChildNamed(const ZrNodeClass *node, const wchar_t *name)
{
    for (uint64_t i = 0; i < node->getChildCount(); i++)
        if (isNamed(node->getChild(static_cast<int64_t>(i)), name))
            return true;
    return false;
}

// Elements of the outline below start (start included when withStart), in document order,
// without recursion and without a stack: the outline may be as deep as the document nests, and
// a frame per level would cost as much as the outline. Each node's parent and its index there
// lead back up.
template <class Visit>
void forEachElement(const ZrNodeClass *start, bool withStart, Visit visit)
{
    // visit returns true to go on and false to end the whole walk; no answer skips just one
    // element's content.
    if (withStart && !visit(start))
        return;
    const ZrNodeClass *node = start;
    uint64_t next = 0;  // the child of node to look at next
    for (;;) {
        // node and next are the whole state of the walk. With children text, a and c below start,
        // and b inside a, the text is passed over, a is visited and becomes node with next 0, b
        // follows, and back at start next is 2, so c comes last.
        if (next < node->getChildCount()) {
            // Read in place: the index lies below the count.
            const ZrNodeClass *child = node->childAt(static_cast<int64_t>(next++));
            if (child == nullptr || !child->isElement())
                continue;
            if (!visit(child))
                return;
            node = child;
            next = 0;
            continue;
        }
        // The children of node are used up, so this goes back to an ancestor with children still
        // to look at. False means that start itself is used up.
        if (!stepUpToNextSibling(node, next, start))
            return;
    }
}

}  // namespace

// The order is fixed: first the body start tag the text may imply, then the text events, then the
// outline item. So the events run when the token is not yet in the outline. Blank text and ignored
// content skip the first two steps but not the last.
void processText(ValEngine &engine)
{
    TagClass &tag = *engine.tagCursor().tag;
    StructureStore *outline = structure(engine);
    const bool blank = !tag.text.hasNonHtmlWhitespace();
    const bool ignoring = engine.htmlRun().ignoreState.isActive();
    if (!blank && !ignoring && (engine.run().modeFlags & 0x2) == 0 && outline != nullptr) {
        const ZrNodeClass *current = outline->getCurrentNode();
        const ZrNodeClass *root = outline->getRoot();
        const bool atTop = current == root ||
                           ((isNamed(current, L"html") || isNamed(current, L"head")) && current->getParent() == root) ||
                           isNamed(current, L"head");
        if (atTop) {
            // The node last found to have a body child is remembered, so that further text at the
            // same place skips the search through its children.
            if (current == engine.htmlRun().nodeWithBody || hasChildNamed(current, L"body")) {
                engine.htmlRun().nodeWithBody = current;
            } else if (isHtml5OrNoDocType(engine)) {
                StrStore text(MessageTable::sentence(L"text-body-start-omitted"));
                if (showMoreInfoLinks(engine))
                    text.append(MessageTable::sentence(L"text-body-start-advice"));
                if (MsgStore *store = messageStore(engine)) {
                    MessageClass *message = new MessageClass(store);
                    try {
                        const LocStore place = tag.text.locationAt(0, 4);
                        // The text reaches fillAsMessage through the engine's shared messageTexts
                        // and not as an argument, so it has to be set before the call.
                        engine.messageTexts().text.setString(text.getString());
                        fillAsMessage(engine, &place, message);
                        message->setCategoryText(StrStore(L"Omitted Start Tags"));
                        message->setMsgId(MessageId::processTextId);
                        store->add_TakesMessage(&message);
                    } catch (...) {
                        delete message;
                        throw;
                    }
                }
                impliedStartTag(engine, L"body", &tag.text, 4);
            } else if ((engine.docType().flags & 0x400) == 0 && current == root) {
                const LocStore place = tag.text.locationAt(0, 4);
                addErrorEx(*engine.getInterpreter(), 1, MessageId::textNotValidHereError, 0,
                           StrStore(MessageTable::sentence(L"text-not-valid-here")), &place);
            }
        }
    }
    if (!blank && !ignoring)
        engine.runTextEvents();

    // This goes by the kind the token had at dispatch, while runTextEvents tests the tag's current
    // kind. Whatever is neither markup nor text is handled as CDATA.
    switch (tag.kindAtDispatch) {
    case TagClass::kindMarkup: throw Exception(L"2017110800");
    case TagClass::kindText: {
        StructureItem item;
        item.kind = StructureItem::kindCharacterData;
        item.text = &tag.text;
        if (blank && tag.text.isNotEmpty()) {
            // White space between tags is kept in the outline with the place of its start only:
            // nothing reports a place inside it, and a place per line would be kept per item.
            // The token takes that form itself (nothing reads it after this) rather than be
            // copied: it may be as long as the document.
            const LocStore start = tag.text.locationAt(0, 0);
            tag.text.clearLocData();
            tag.text.setBaseLoc(start);
            tag.text.resetCursor();
            tag.text.setUserFlags(0);
        }
        if (outline != nullptr)
            outline->addItem(&item);
        if ((engine.run().flags & ValEngine::runHtmlEndTagSeen) != 0 &&
            !engine.htmlRun().runOptions.stopAfterHtmlEndTag && !blank) {
            const LocStore place = tag.text.locationAt(0, 4);
            printErrorArgs(engine, EngineError::textAfterHtmlEndTag, &place);
        }
        break;
    }
    default: {
        if (!(ignoring && engine.htmlRun().ignoreState.isSpecialRegion())) {
            addDocumentCounter(engine, kCdataCounter);
            const LocStore *start = engine.places().tokenSlots[HtmlRunState::cdataStartSlot].get();
            if ((engine.htmlRun().openElements.mayBeOpen(L"svg") || engine.htmlRun().openElements.mayBeOpen(L"math")) &&
                isInForeignContent(engine)) {
                addDocumentCounter(engine, kForeignCdataCounter);
            } else {
                addDocumentCounter(engine, kOtherCdataCounter);
                // Filled only while empty, so the slot keeps the first section outside foreign
                // content. The slot below does the same for sections after neither a script nor a
                // style comment.
                if (!engine.places().tokenSlots[HtmlRunState::firstCdataSlot] && start != nullptr)
                    engine.places().tokenSlots[HtmlRunState::firstCdataSlot] = std::make_unique<LocStore>(*start);
                if (engine.htmlRun().scan.cdataAfterScriptComment)
                    addDocumentCounter(engine, kScriptCommentCdataCounter);
                else if (engine.htmlRun().scan.cdataAfterStyleComment)
                    addDocumentCounter(engine, kStyleCommentCdataCounter);
                else if (!engine.places().tokenSlots[HtmlRunState::firstUncommentedCdataSlot] && start != nullptr)
                    engine.places().tokenSlots[HtmlRunState::firstUncommentedCdataSlot] =
                        std::make_unique<LocStore>(*start);
            }
        }
        StructureItem item;
        item.kind = StructureItem::kindCdata;
        item.text = &tag.text;
        if (outline != nullptr)
            outline->addItem(&item);
        break;
    }
    }
}

void ValEngine::runTextEvents()
{
    interpreter->getStatus().clear();
    interpreter->executeProgram(programCursor, kTextProgram);
    if (interpreter->getStatus().isSet()) {
        messageTexts().interpreterError.clear();
        interpreter->getStatus().getText(messageTexts().interpreterError);
        printErrorArgs(*this, EngineError::textProgramFailed, nullptr, messageTexts().interpreterError.getString());
    }
    // -2 means not looked up yet. The answer is kept in its place, so the search is not repeated
    // for each text, and a negative one skips the event.
    if (htmlRun().textEventIndex == -2)
        htmlRun().textEventIndex = findUserFunction(*this, L"onTextHTML");
    if (htmlRun().textEventIndex >= 0)
        raiseEvent(*this, L"onTextHTML", htmlRun().textEventIndex, 3);
    if (tagCursor().tag->kind == TagClass::kindCData) {
        if (htmlRun().cdataEventIndex == -2)
            htmlRun().cdataEventIndex = findUserFunction(*this, L"onCDATA_HTML");
        if (htmlRun().cdataEventIndex >= 0)
            raiseEvent(*this, L"onCDATA_HTML", htmlRun().cdataEventIndex, 3);
    }
}

// Returns true when the token belongs to the ignored content and is finished with, and false for
// the end tag that closes the region. The ignore state must be active, since its element's name
// decides the answer.
bool processIgnoredToken(ValEngine &engine)
{
    // A closing ignore comment becomes the text /zeqignore here, which can then match the ignored
    // element's name as an end tag does. The conversion replaces the tag's text, so textPos may be
    // read only after it.
    convertIgnoreComment(engine);
    TagClass &tag = *engine.tagCursor().tag;
    const wchar_t *p = tag.textPos;
    const StrStore &name = engine.htmlRun().ignoreState.element();
    const size_t n = name.length();
    if (*p == L'/') {
        const wchar_t *q = p + 1;
        while (isHtmlWhitespace(*q))
            q++;
        // After the name there must be the end of the text or white space. For script n is 6, so
        // /script matches but /scripts does not, since q[6] is an s. The length test comes before
        // q[n] and keeps that read inside the string.
        if (equalsNNoCase(q, name.getString(), n) && std::wcslen(q) >= n && (q[n] == 0 || isHtmlWhitespace(q[n]))) {
            // Where nesting counts, a depth of 2 drops to 1 here and the region goes on. Otherwise
            // the first matching end tag ends it at once.
            if (engine.htmlRun().ignoreState.countsNesting())
                engine.htmlRun().ignoreState.depth--;
            else
                engine.htmlRun().ignoreState.depth = 0;
            if (engine.htmlRun().ignoreState.depth <= 0) {
                addDocumentCounter(
                    engine, kIgnoredLinesCounter,
                    static_cast<int32_t>(engine.places().current.getLine() - engine.htmlRun().ignoreState.beginLine));
                engine.htmlRun().ignoreState.clear();
                return false;  // the end tag is checked as any other
            }
        }
        // Other end tags, and matching ones that leave the depth above 0, stop here without
        // reaching the outline.
        return true;
    }
    const bool startsWithName = std::wcslen(p) >= n && equalsNNoCase(p, name.getString(), n);
    if (startsWithName && name.equalsNoCase(L"script")) {
        // A script string that writes a tag: '(' and a quotation mark before the '<'.
        const LineRef line = engine.run().context.job->document.getLine(engine.places().token.getLine() - 1);
        // Places count from 1, characters from 0. On a line that begins with document.write( and a
        // quotation mark, the '<' after them is in column 17, so lessThan is 16; q steps back over
        // the mark at index 15 and finds the '(' at index 14.
        const int64_t lessThan = engine.places().token.getColumn() - 1;
        if (line != nullptr && lessThan > 0 && static_cast<size_t>(lessThan) <= line->length()) {
            const wchar_t *start = line->getString();
            const wchar_t *q = start + lessThan;
            while (q > start && isHtmlWhitespace(q[-1]))
                q--;
            if (q > start && isQuoteChar(q[-1])) {
                q--;
                while (q > start && isHtmlWhitespace(q[-1]))
                    q--;
                // Returning here keeps a tag that is part of a string out of the outline and out
                // of the nesting depth.
                if (q > start && q[-1] == L'(')
                    return true;
            }
        }
    }
    StructureStore *outline = structure(engine);
    if (outline != nullptr) {
        StructureItem item;
        item.kind = StructureItem::kindRawText;
        item.text = &tag.text;
        outline->addItem(&item);
    }
    if (startsWithName) {
        if (engine.htmlRun().ignoreState.countsNesting())
            engine.htmlRun().ignoreState.depth++;
        if (p[n] == 0 || isHtmlWhitespace(p[n])) {
            ruleVariables(engine).setStringValue(L"tagname", name);
            engine.getInterpreter()->getStatus().clear();
            engine.getInterpreter()->executeProgram(
                engine.run().cfg != nullptr ? engine.run().cfg->getProgram(kIgnoreToEndTagSlot) : nullptr,
                kIgnoreToEndTagProgram);
            if (engine.getInterpreter()->getStatus().isSet()) {
                engine.messageTexts().interpreterError.clear();
                engine.getInterpreter()->getStatus().getText(engine.messageTexts().interpreterError);
                printErrorArgs(engine, EngineError::ignoreToEndTagProgramFailed, nullptr,
                               engine.messageTexts().interpreterError.getString());
            }
        }
    }
    return true;
}

void impliedBodyAtEnd(ValEngine &engine)
{
    if (!isHtml5DocType(engine) || (engine.run().modeFlags & 0x4) != 0)
        return;
    StructureStore *outline = structure(engine);
    if (outline == nullptr)
        return;
    // A negative index means that the outline has no entry for the name. An entry without start
    // tags is treated the same way, and the body is implied in both cases.
    const int64_t at = outline->findNameEntry(StrStore(L"body"));
    if (at >= 0 && outline->getNameEntry(static_cast<uint64_t>(at))->startTagsAll > 0)
        return;
    impliedStartTag(engine, L"body", nullptr, 8);
}

void checkUnclosedElements(ValEngine &engine)
{
    if (engine.htmlRun().ignoreState.isActive()) {
        LocStore end;
        engine.run().context.job->document.getEndLocation(end);
        printErrorArgs(engine, EngineError::endOfDocumentBeforeEndTag, &end,
                       engine.htmlRun().ignoreState.element().getString(), L"",
                       static_cast<int32_t>(engine.htmlRun().ignoreState.startTagLine));
    }
    StructureStore *outline = structure(engine);
    if (outline == nullptr)
        return;
    const bool serverCodeOn = engine.htmlRun().runOptions.serverCodeInDocument;
    // The note looks through each unclosed element's content; one look over the whole outline,
    // made at the first such element, keeps a deep outline without such values from being
    // searched once per element.
    int endTagInValue = -1;  // not looked yet
    // Gives 1 if some attribute value in the outline holds the beginning of an end tag, else 0,
    // and stops at the first hit. endTagInValue keeps the answer, so a 0 spares later unclosed
    // elements the search for a note.
    auto anyEndTagInValue = [&]() {
        bool found = false;
        forEachElement(outline->getRoot(), false, [&](const ZrNodeClass *node) {
            for (uint64_t i = 1; i <= node->getAttributeCount() && !found; i++) {
                NodeAttributeClass *attribute = node->getAttributeRecord(static_cast<int64_t>(i));
                const StrStore *value = attribute != nullptr ? attribute->getValue() : nullptr;
                found = value != nullptr && value->contains(L"</");
            }
            return !found;
        });
        return found ? 1 : 0;
    };
    StrStore note;
    forEachElement(outline->getRoot(), false, [&](const ZrNodeClass *node) {
        // Once a limit is reached nothing more would be kept.
        if (!canContinue(engine))
            return false;
        // Returning true passes over this element only; the walk still goes on to the elements
        // inside it.
        if ((node->getSecondFlags() & 0x10) != 0 || node->isFlag80() || node->isFlag200())
            return true;
        const StrStore *name = node->getTagName();
        const wchar_t *nameText = name != nullptr ? name->getString() : L"";
        const int32_t requirement = node->getValue(0);
        int32_t number = 0;
        // A requirement of 0 is reported whatever the options are. Other values matter only with
        // optionalEndTagErrors on, where 2 gives emptyElementNeedsSlash and the rest
        // missingEndTagXhtml. With server code in the document, names that begin with cf are left
        // out of this second group.
        if (requirement == 0) {
            number = EngineError::missingEndTag;
        } else if (engine.htmlRun().runOptions.optionalEndTagErrors && (node->getSecondFlags() & 0x40) == 0 &&
                   !(serverCodeOn && beginsWithAsciiNoCase(nameText, L"cf"))) {
            number = requirement == 2 ? EngineError::emptyElementNeedsSlash : EngineError::missingEndTagXhtml;
        }
        if (number == 0)
            return true;
        // The node stays in the run's state while its message is made, and is reset after the walk
        // so that no pointer to it remains.
        engine.htmlRun().problemNode = const_cast<ZrNodeClass *>(node);
        LocStore place;
        node->getTagNameLocation(place);
        note.clear();
        if (number == EngineError::missingEndTag && endTagInValue < 0)
            endTagInValue = anyEndTagInValue();
        if (number == EngineError::missingEndTag && endTagInValue > 0)
            misplacedEndTagNote(engine, note, node);
        printErrorArgs(engine, number, &place, nameText, note.getString(), static_cast<int32_t>(node->getFlags()));
        return true;
    });
    engine.htmlRun().problemNode = nullptr;
}

static void misplacedEndTagNote(ValEngine &, StrStore &note, const ZrNodeClass *element)
{
    note.clear();
    const StrStore *name = element != nullptr ? element->getTagName() : nullptr;
    if (name == nullptr || name->isEmpty())
        return;
    StrStore endTag(L"</");
    endTag.append(*name);
    // The element's own attributes are searched before those of its content. The first hit in
    // document order gives the note, and without a hit the note stays empty.
    forEachElement(element, true, [&](const ZrNodeClass *node) {
        const uint64_t count = node->getAttributeCount();
        for (uint64_t i = 1; i <= count; i++) {
            NodeAttributeClass *attribute = node->getAttributeRecord(static_cast<int64_t>(i));
            const StrStore *value = attribute != nullptr ? attribute->getValue() : nullptr;
            if (value == nullptr || value->findNoCase(endTag.getString()) < 0)
                continue;
            LocStore where;
            attribute->getNameLocation(where);
            MessageTable::compose(note, MessageTable::sentence(L"text-end-tag-in-attribute"),
                                  {.text1 = name->getString(),
                                   .text2 = attribute->name.getString(),
                                   .text1Length = name->length(),
                                   .text2Length = attribute->name.length(),
                                   .int1 = where.getLine()});
            MessageTable::compose(note, MessageTable::sentence(L"text-end-tag-in-attribute-column"),
                                  {.int1 = where.getColumn()});
            return false;
        }
        return true;
    });
}
