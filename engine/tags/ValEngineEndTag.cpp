// End tags, written or implied: the syntax of the tag, the element it closes (from the index of
// open elements, never by walking a deep outline), the implied tags it brings, its program and
// events, and what it could not close: elements left open inside it (nesting errors) and end
// tags that close nothing (stray end tags).
#include <cstdint>
#include <cwchar>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "api/FlagValues.h"
#include "api/JobClass.h"
#include "api/StructureItem.h"
#include "api/StructureStore.h"
#include "config/CfgStore.h"
#include "config/ZrNodeClass.h"
#include "core/AsciiCase.h"
#include "core/Exception.h"
#include "core/MessageIds.h"
#include "core/WideText.h"
#include "engine/CheckReport.h"
#include "engine/EngineEvents.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineRun.h"
#include "engine/EngineServices.h"
#include "engine/MessageNotes.h"
#include "engine/MessageNumbers.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "engine/html/HtmlRun.h"
#include "engine/html/HtmlRunState.h"
#include "engine/html/TokenText.h"
#include "engine/tags/CheckRowParts.h"
#include "engine/tags/TagRuleState.h"
#include "engine/tags/TagRules.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/ZrProgramStore.h"

// Takes the end tag under the tag cursor, matches it to the innermost open element of its name,
// closes that element in the outline and the index together, and then runs its program and events.
// The functions pass their work through the cursor's tag record: validateEndTag sets matchingNode,
// and the case check, the program and the nesting report read it from there. A tag that matches
// nothing goes to the stray report instead, which relies on the last-element indexes that
// recordElementName fills. Bits set on outline nodes keep the same problem from being reported
// again by the end tag of an outer element.
static void checkEndTagNameCase(ValEngine &engine);
static void reportNestingError(ValEngine &engine);
static void reportStrayEndTag(ValEngine &engine, const StrStoreEx &name);

namespace {

// Bits of an outline element's second flag word.
constexpr uint32_t kUnknownCustomElement = 0x4000;
// On an unclosed element, this bit turns the nesting error into an abort of the check.
constexpr uint32_t kTerminalNesting = 0x8000;
// Set after an unclosed element has been reported, so that the end tags of outer elements pass
// over it.
constexpr uint32_t kNestingReported = 0x20;
// Set on an element after its end tag program, for written and implied ends alike; the nesting
// walk does not count such an element as unclosed.
constexpr uint32_t kEndTagSeen = 0x80;
// Set on the element that ended an earlier one, so that its containment error is made once and
// later stray end tags get the ordinary message.
constexpr uint32_t kContainmentReported = 0x1000;
// Selects the "minimized" wording when a stray end tag follows an element of the same name.
constexpr uint32_t kWrittenSelfClosing = 0x40;
// The element's content was looked through for unclosed elements and found reported.
constexpr uint32_t kNestingClean = 0x2000;
// The end tag's walk keeps its list for the next one up to this many entries.
constexpr size_t kKeptNestingPending = 256;

// These names only choose the wording for a stray end tag; they do not decide whether an element
// may be closed.
const std::initializer_list<const wchar_t *> kVoidElements = {
    L"area",    L"base", L"basefont", L"br",    L"col",     L"embed",  L"frame",  L"hr",    L"img", L"input",
    L"isindex", L"link", L"meta",     L"param", L"command", L"keygen", L"source", L"track", L"wbr"};

// Whether a tag's name stands at the place: an implied end takes the place of its cause, which
// is a tag's name (after "<" or "</") or the first character of a text.
bool tagNameAt(const ValEngine &engine, const LocStore &place)
{
    const JobClass *job = engine.run().context.job;
    // Columns count from 1, and a name needs at least the '<' before it, so column 1 can never
    // hold one.
    if (job == nullptr || place.getColumn() < 2)
        return false;
    const LineRef line = job->document.getLine(place.getLine() - 1);
    // Index of the name from 0. In "</p>" the name is at column 3, so this is 2, and the
    // characters at 1 and 0 are '/' and '<'. In "<p>" it is 1, with '<' at 0. An index equal to
    // the line's length is allowed because only characters before it are read.
    const uint64_t at = static_cast<uint64_t>(place.getColumn() - 1);
    if (line == nullptr || at > line->length())
        return false;
    const wchar_t *chars = line->getString();
    if (chars[at - 1] == L'<')
        return true;
    return at >= 2 && chars[at - 1] == L'/' && chars[at - 2] == L'<';
}

bool isVoidElement(const StrStoreBase &name)
{
    for (const wchar_t *entry : kVoidElements)
        if (name.equalsNoCase(entry))
            return true;
    return false;
}

bool isHeadingName(const StrStoreBase &name)
{
    const wchar_t *s = name.getString();
    // The length is tested first, so the two characters are read only when they exist. "h1" to
    // "H6" pass; "h7" and "hr" do not.
    return name.length() == 2 && (s[0] == L'h' || s[0] == L'H') && s[1] >= L'1' && s[1] <= L'6';
}

// Gives null for a null node, for the outline's root (it has no parent) and for nodes that are not
// elements. Callers use this one test for "there is no element here".
const StrStore *elementName(const ZrNodeClass *node)
{
    return node != nullptr && node->getParent() != nullptr && node->isElement() ? node->getTagName() : nullptr;
}

// The node must not be null. The place is that of the tag's name, not of the '<' before it.
LocStore nodeStart(const ZrNodeClass *node)
{
    LocStore place;
    node->getTagNameLocation(place);
    return place;
}

}  // namespace

// Remembers the node as the latest element of its name, in one index for exact names and one for
// folded names. reportStrayEndTag reads them later, so this has to run for an element before an
// end tag of its name can be explained by it.
void recordElementName(ValEngine &engine, ZrNodeClass *node)
{
    const StrStore *name = elementName(node);
    if (name == nullptr)
        return;
    TagRuleState &rules = engine.tagRules();
    // A small cache keyed by the address of the name object, so that a repeated name skips both
    // index lookups. Names that fall into the same slot simply replace each other.
    TagRuleState::LastElementSlots &slots =
        rules.lastElementSlots[(reinterpret_cast<uintptr_t>(name) >> 4) % std::size(rules.lastElementSlots)];
    const std::wstring_view text(name->getString(), name->length());
    // The address alone is not enough: the text must still equal the stored key, or a different
    // name at the same address would update the wrong entries.
    if (slots.name == name && rules.lastElementExact.key(slots.exact) == text) {
        rules.lastElementExact.node(slots.exact) = node;
        rules.lastElementFolded.node(slots.folded) = node;
        return;
    }
    slots.exact = rules.lastElementExact.entryOf(text);
    rules.lastElementExact.node(slots.exact) = node;
    slots.folded = rules.lastElementFolded.entryOf(text);
    rules.lastElementFolded.node(slots.folded) = node;
    // Set last, when both entry positions in the slot already belong to this name.
    slots.name = name;
}

// Mode 1 means an implied end, placed at its cause; other modes are treated as a tag written in
// the source. Syntax is checked first, then the match is made, and only a matched tag changes the
// outline, runs the end tag program and looks for nesting errors. Exceptions leave with this
// function's own message code.
void validateEndTag(ValEngine &engine, int mode)
{
    try {
        engine.rules().eventPhase = 3;
        TagClass &tag = *engine.tagCursor().tag;
        // Cleared first, so that an early return leaves no element from an earlier tag behind.
        tag.matchingNode = nullptr;
        TagDis *dis = parseTag(engine, 1, 0x1);
        if (dis == nullptr || dis->count == 0)
            return;
        TagDisAtt *nameEntry = dis->getAtt(0);
        StrStoreEx &name = nameEntry->nameForEdit();
        if (engine.isOptionSet(ValidatorFlag2::prefixedNamesUnchecked) && name.findChar(L':') >= 0)
            dis->flags |= TagDis::flagPrefixedName;
        // The token's place, worked out at the first report: most end tags make none.
        LocStore tokenStart;
        bool tokenStartKnown = false;
        // Works the place out once and hands the same one to each later report of this tag.
        auto startPlace = [&]() -> const LocStore * {
            if (!tokenStartKnown) {
                tokenStart = tag.text.locationAt(0, 4);
                tokenStartKnown = true;
            }
            return &tokenStart;
        };
        // An end tag should consist of its name alone; a further entry or a value on the name is
        // reported, but the tag is still processed.
        if (dis->count > 1 || nameEntry->hasValue != 0) {
            // For "</ div>" the first entry is just "/" and the second is "div". They are joined
            // to "/div", so the tag can still close its element after the report.
            if (name.length() == 1 && dis->count > 1) {
                TagDisAtt *next = dis->getAtt(1);
                StrStoreEx joined;
                copyLocated(joined, name);
                joined.append(next->name());
                nameEntry->setName(joined);
                printErrorArgs(engine, EngineError::spaceAfterEndTagSlash, startPlace(), name.getString());
                // After the join, a value on the second entry or a third entry is still surplus
                // text, as in "</ div id=x>", and gets a report of its own.
                if (next->hasValue != 0 || !next->value().isEmpty() || dis->count > 2)
                    printErrorArgs(engine, EngineError::invalidTextInEndTag, startPlace(), name.getString());
            } else {
                printErrorArgs(engine, EngineError::invalidTextInEndTag, startPlace(), name.getString());
            }
        }
        // From here on the name is bare: "/div" becomes "div". For "</>" it becomes empty, which
        // the lookups below skip and the missing-name report handles.
        if (name.firstChar() == L'/')
            name.chopFront(1);
        // An implied end's record "/name" stands at its cause's place, so the name after the '/'
        // would stand one column to the right of the cause; it is named at the cause itself.
        if (mode == 1 && name.isNotEmpty()) {
            const LocStore cause = tag.text.locationAt(0, 0);
            if (cause.isValid())
                name.setLocation(cause, 0);
        }

        StructureStore *outline = structure(engine);
        if (outline == nullptr)
            return;
        ZrNodeClass *closing =
            name.isEmpty() ? nullptr : engine.htmlRun().openElements.innermost(name.getString(), name.length()).node;
        // In XML syntax a written end tag may not close an element with this flag, which the stray
        // report words as implied. Setting the unmatched flag here also keeps the next block from
        // looking for an implied start.
        if (closing != nullptr && isXmlSyntax(engine) && mode != 1 && closing->isFlag80()) {
            closing = nullptr;
            dis->flags |= TagDis::flagUnmatchedEndTag;
        }
        // Nothing of this name is open. Outside XML, an end tag for body or head can still bring
        // its own start tag, which it then closes.
        if (closing == nullptr && !dis->isUnmatchedEndTag() && name.isNotEmpty()) {
            if (!isXmlSyntax(engine) && isHtml5OrNoDocType(engine)) {
                ZrNodeClass *current = outline->getCurrentNode();
                const bool atRoot = current == outline->getRoot();
                const StrStore *currentName = elementName(current);
                // A body start is implied only while no body is open and the current node is the
                // root, html or head. With "</body>" directly inside html, body is opened here and
                // closed by this same tag.
                if (name.equalsNoCase(L"body") && !engine.tagRules().bodyOpen && isHtml4OrHigherAssumed(engine) &&
                    (atRoot || (currentName != nullptr &&
                                (currentName->equalsNoCase(L"html") || currentName->equalsNoCase(L"head")))))
                    impliedStartTag(engine, L"body", &name, 2);
                else if (name.equalsNoCase(L"head") && atRoot)
                    impliedStartTag(engine, L"head", &name, 2);
                // The implied start tag may have opened the element, so the index is asked again;
                // if it still has none, the tag is stray.
                closing = engine.htmlRun().openElements.innermost(name.getString(), name.length()).node;
            }
            if (closing == nullptr)
                dis->flags |= TagDis::flagUnmatchedEndTag;
        }
        // Must be set before the case check, which compares the written name with this element's.
        // It may still be null here.
        tag.matchingNode = closing;
        checkEndTagNameCase(engine);
        if (dis->isSelfClosingSyntax())
            printErrorArgs(engine, EngineError::slashAfterEndTagName, startPlace(), name.getString());
        // Reported only now so that the slash check above also covers a nameless tag. Without a
        // name there is nothing to close.
        if (name.isEmpty()) {
            printErrorArgs(engine, EngineError::missingEndTagShort, startPlace());
            return;
        }
        // A stray end tag stops here: it adds no item to the outline and runs no program or event
        // function.
        if (dis->isUnmatchedEndTag()) {
            reportStrayEndTag(engine, name);
            return;
        }
        // The implied tags below use tag records of their own: the name stays as it is.
        impliedTagsForEndTag(engine, name);
        // What is still open inside the element ends with it, and gets its own end processing.
        if (outline->getCurrentNode() != closing &&
            engine.htmlRun().openElements.innermost(name.getString(), name.length()).node == closing &&
            !endElementsInside(engine, closing, name)) {
            // Ending the inner elements can run further processing, so on failure the element is
            // looked up again. If none of the name is open any more, this tag has nothing left to
            // close.
            closing = engine.htmlRun().openElements.innermost(name.getString(), name.length()).node;
            if (closing == nullptr)
                return;
            tag.matchingNode = closing;
        }
        // Taken before the close, because the index and the prefix declarations are both unwound
        // from this node up to the closed element's parent.
        ZrNodeClass *before = outline->getCurrentNode();
        StructureItem item;
        item.kind = StructureItem::kindEndTag;
        item.text = &name;
        if (mode == 1)
            item.setImplied();
        else
            item.setEndTagInSource();
        ZrNodeClass *closed = outline->addItem(&item);
        // The outline finds the element to close by itself. If it differs from the one the index
        // gave, the two are out of step and every later match would be doubtful, so processing
        // stops with an exception, which the catch below gives its message code.
        if (closed != closing) {
            StrStore text(L"ValEngine::validateEndTag(): tagbeingclosed is \"");
            text.append(*elementName(closing)).append(L"\" (line: ");
            text.appendLong(static_cast<long>(nodeStart(closing).getLine())).append(L") but closing ");
            if (const StrStore *closedName = elementName(closed))
                text.appendChar(L'"').append(*closedName).appendChar(L'"');
            else
                text.append(L"(null)");
            throw Exception(text.getString());
        }
        // An implied end sits where its cause begins; the name after the record's '/' would
        // stand one column to the right of it.
        if (mode == 1 && closed->getEndTagLocation().isValid()) {
            const LocStore cause = tag.text.locationAt(0, 0);
            if (cause.isValid())
                closed->setEndTagLocation(cause);
        }
        // Keeps the index in step with the outline: an entry left here would let a later end tag
        // match an element that is already closed.
        engine.htmlRun().openElements.closedUpTo(before, closed->getParent());
        forgetPrefixDeclarations(engine, before, closed->getParent());
        engine.tagRules().lastClosedNode = closed;
        tag.matchingNode = closed;
        // Set before the nesting report, which words its message by whether the end was implied.
        if (mode == 1)
            tag.marks |= TagClass::markImplied;
        runEndTagProgram(engine);
        // Without this bit, the end tag of an outer element could take this one for unclosed.
        closed->setSecondFlags(closed->getSecondFlags() | kEndTagSeen);
        reportNestingError(engine);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::validateEndTagFault, e);
    }
}

// Runs the end tag program of the matched element's definition, or the event for an unknown custom
// element, and then any onEndTag function for the name. That last step also works with no matched
// element. The tag record must hold at least its name entry.
void runEndTagProgram(ValEngine &engine)
{
    TagClass &tag = *engine.tagCursor().tag;
    ZrNodeClass *node = tag.matchingNode;
    const StrStoreEx &name = tag.tagDis.getAtt(0)->name();
    if (node != nullptr) {
        const int32_t id = endProgramDefinition(node->getValue(1));
        TagStore *definition = id >= 0 && engine.run().cfg != nullptr
                                   ? engine.run().cfg->getEntry(CfgStore::tagNames, CfgStore::byId, id)
                                   : nullptr;
        if (definition != nullptr) {
            engine.getInterpreter()->executeProgram(definition->getProgram(2), InterpreterW::programEndTag);
            // A failed program does not end the check: its status text is reported at the end tag,
            // together with the definition's id.
            if (engine.getInterpreter()->getStatus().isSet()) {
                engine.messageTexts().interpreterError.clear();
                engine.getInterpreter()->getStatus().getText(engine.messageTexts().interpreterError);
                const LocStore place = tag.text.locationAt(0, 4);
                printErrorArgs(engine, EngineError::endTagProgramFailed, &place,
                               engine.messageTexts().interpreterError.getString(), L"", id);
            }
        } else if ((node->getSecondFlags() & kUnknownCustomElement) != 0) {
            // Starts at 1 so that the content check runs when there is no handler to decide
            // otherwise.
            int64_t result = 1;
            // The value -2 means not looked up yet. The result is kept, so a missing handler costs
            // one search rather than one per tag.
            if (engine.tagRules().endTagCustomElementEvent == -2)
                engine.tagRules().endTagCustomElementEvent = findUserFunction(engine, L"onEndTagUnknownCustomElement");
            if (engine.tagRules().endTagCustomElementEvent >= 0) {
                // The handler finds 1 in this variable and can clear the lowest bit to suppress
                // the content check: 0 skips it, while 1 or 3 lets it run.
                VarStore &flags = ruleVariables(engine).findOrAdd(StrStore(L"oetuce_flags"))->value;
                flags.setInt(1);
                raiseEvent(engine, L"onEndTagUnknownCustomElement", engine.tagRules().endTagCustomElementEvent, 5);
                result = ruleVariables(engine).findOrAdd(StrStore(L"oetuce_flags"))->value.getInt();
            }
            if ((result & 1) != 0)
                checkTagContents(engine, 13, 1, MessageId::runEndTagProgramId);
        }
    }
    if (engine.run().cfg != nullptr && engine.run().cfg->hasOnEndTagFunctions() && name.isNotEmpty()) {
        int64_t entry = -1;
        // An id of -1 stands for no definition, so the search can still go by name.
        const int32_t id = node != nullptr ? eventDefinition(node->getValue(1)) : -1;
        if (const StrStore *function = engine.run().cfg->findTagEventFunction(CfgStore::onEndTag, name, id, &entry))
            runEventFunction(engine, *function, entry, 5 | 16);
    }
}

// Picks one of three rules from the syntax and options, then applies it. It runs before stray tags
// are sorted out, so the element may be null: the comparison with the start tag is then skipped,
// but the capital letter check still applies.
static void checkEndTagNameCase(ValEngine &engine)
{
    TagClass &tag = *engine.tagCursor().tag;
    TagDisAtt *entry = tag.tagDis.getAtt(0);
    const StrStoreEx &name = entry->name();
    ZrNodeClass *closing = tag.matchingNode;
    enum { none, exactCase, upperCase } mode = none;
    // With this run flag set, names beginning with "cf" are exempt from both case checks, even in
    // XML syntax.
    const bool coldFusion = (engine.run().flags & 0x80) != 0 && name.beginsWithNoCase(L"cf");
    if (name.beginsWithNoCase(L"jsp:")) {
        if (closing != nullptr)
            mode = exactCase;
    } else if (!coldFusion) {
        StructureStore *outline = structure(engine);
        const ZrNodeClass *current = outline != nullptr ? outline->getCurrentNode() : nullptr;
        const StrStore *currentName = elementName(current);
        if (isXmlSyntax(engine))
            mode = exactCase;
        else if (tag.tagDis.isNameNotLookedUp() || (currentName != nullptr && (current->getSecondFlags() & 0x2) != 0 &&
                                                    currentName->equalsNoCase(name.getString())))
            mode = none;
        else if (engine.isOptionSet(ValidatorFlag::lowerCaseNames))
            mode = upperCase;
    }
    // The place is worked out only for a report.
    if (mode == upperCase) {
        // Only A to Z count as capitals; other letters are not looked at.
        bool capital = false;
        for (size_t i = 0; i < name.length() && !capital; i++)
            capital = name.getString()[i] >= L'A' && name.getString()[i] <= L'Z';
        if (!entry->hasFlags(0x100 | 0x4) && capital) {
            const LocStore place = tag.text.locationAt(0, 4);
            printErrorArgs(engine, EngineError::uppercaseName, &place, name.getString());
        }
    } else if (mode == exactCase && closing != nullptr) {
        // The end tag has to repeat the name exactly as the element has it: "</Div>" closing a
        // "<div>" is reported with both spellings.
        const StrStore *written = elementName(closing);
        if (written != nullptr && !written->equals(name.getString())) {
            const LocStore place = tag.text.locationAt(0, 4);
            printErrorArgs(engine, EngineError::endTagCaseMismatch, &place, name.getString(), written->getString());
        }
    }
}

// Reports elements inside the one just closed that never got an end. matchingNode must already be
// the closed element; if it has no name, nothing is looked at.
static void reportNestingError(ValEngine &engine)
{
    TagClass &tag = *engine.tagCursor().tag;
    ZrNodeClass *closed = tag.matchingNode;
    const StrStore *closedName = elementName(closed);
    if (closedName == nullptr)
        return;
    const bool implied = tag.isImplied();
    // The end tag's place, worked out at the first report: most end tags make none.
    LocStore place;
    bool placeKnown = false;
    auto endTagPlace = [&]() -> const LocStore & {
        if (!placeKnown) {
            place = tag.text.locationAt(0, 4);
            if (!place.isValid())
                place = tag.text.locationAt(1, 4);
            placeKnown = true;
        }
        return place;
    };
    const bool openOnly = false;
    // One walk in the order of the outline's unclosed-element walk (children last to first),
    // reporting every element it would find when run again after each report. Content already
    // found reported is not looked through again.
    // A clean child is never unclosed (it had its end tag) and its content needs no look, so
    // it is not pushed at all.
    // A report may run programs that close elements and come here again: the walk takes the
    // kept list, and a nested one finds none and makes its own.
    std::vector<ZrNodeClass *> pending = std::move(engine.tagRules().nestingPending);
    pending.clear();
    // Children go on first to last and are taken from the back, so the last child is visited
    // first.
    auto pushChildren = [&](const ZrNodeClass *node) {
        if ((node->getSecondFlags() & kNestingClean) != 0)
            return;
        for (uint64_t i = 0; i < node->getChildCount(); ++i) {
            ZrNodeClass *child = node->getChild(static_cast<int64_t>(i));
            if (child != nullptr && child->isElement() && (child->getSecondFlags() & kNestingClean) == 0)
                pending.push_back(child);
        }
    };
    pushChildren(closed);
    while (!pending.empty()) {
        ZrNodeClass *node = pending.back();
        pending.pop_back();
        const uint32_t second = node->getSecondFlags();
        // All three must hold: the node's first value is 0, no end tag processing was completed
        // for it, and it has not been reported before.
        const bool unclosed = node->getValue(0) == 0 && (second & kEndTagSeen) == 0 && (second & kNestingReported) == 0;
        (void)openOnly;
        // An element that was closed or already reported may still contain one that was not, so
        // the walk goes on into its content.
        if (!unclosed) {
            pushChildren(node);
            continue;
        }
        const StrStore *openName = elementName(node);
        // An unclosed element with the same name as the closed one ends the walk without a report.
        // The closed element is then not marked as clean, so an outer end tag will look through
        // its content again.
        if (openName == nullptr || openName->equalsNoCase(closedName->getString()))
            return;
        CheckMessage message = CheckMessage::nestingError;
        if (openName->equalsNoCase(L"form"))
            message = CheckMessage::nestingErrorForm;
        else if (closedName->equalsNoCase(L"form") && openName->equalsNoCase(L"td"))
            message = CheckMessage::nestingErrorTdInForm;
        const bool terminal = (second & kTerminalNesting) != 0;
        const LocStore start = nodeStart(node);
        // The arguments hold only a pointer to these characters, so the string has to live until
        // the last message part is appended.
        const std::wstring column = std::to_wstring(start.getColumn());
        MessageTable::Args args;
        args.text1 = openName->getString();
        args.text2 = closedName->getString();
        args.text3 = column.c_str();
        args.int1 = start.getLine();
        StrStore text;
        appendCheckPart(text, message, L"text", args);
        if (start.hasColumn())
            appendCheckPart(text, message, L"column", args);
        appendCheckPart(text, message, implied ? L"implied" : L"explicit", args);
        appendCheckPart(text, message, terminal ? L"terminal" : L"nesting", args);
        reportCheckText(*engine.getInterpreter(), message, text, &endTagPlace());
        addWcagParsingNote(engine, text.getString(), &endTagPlace());
        // A terminal nesting error ends the walk and aborts with a second message, after the
        // ordinary one has been reported.
        if (terminal) {
            const StrStore abort = composeCheckMessage(CheckMessage::terminalNestingAbort,
                                                       {.text1 = openName->getString()}, {}, showMoreInfoLinks(engine));
            abortWithError(engine, MessageTable::check(CheckMessage::terminalNestingAbort).msgId, abort,
                           &endTagPlace());
            return;
        }
        node->setSecondFlags(second | kNestingReported);
        pushChildren(node);
    }
    // Reached only when the walk ran to its end, so the mark covers the whole content and outer
    // walks can skip it.
    closed->setSecondFlags(closed->getSecondFlags() | kNestingClean);
    // The list is empty by now and only its memory is worth keeping. A list that grew to a
    // capacity of 512 is freed instead.
    if (pending.capacity() <= kKeptNestingPending)
        engine.tagRules().nestingPending = std::move(pending);
}

// Sorts the tag by what became of the last element of its name, builds a hint from the element now
// open, and joins both into one message. If the cause is an element that ended its predecessor, a
// containment error is reported instead.
static void reportStrayEndTag(ValEngine &engine, const StrStoreEx &name)
{
    TagClass &tag = *engine.tagCursor().tag;
    StructureStore *outline = structure(engine);
    if (outline == nullptr)
        return;
    const LocStore place = tag.text.locationAt(0, 4);
    // XML needs the exact spelling: there "</P>" does not find an earlier "<p>", while the folded
    // index used otherwise does.
    const bool xml = isXmlSyntax(engine);
    ZrNodeClass *last = nullptr;
    const std::wstring_view written(name.getString(), name.length());
    if (xml)
        last = engine.tagRules().lastElementExact.find(written);
    else
        last = engine.tagRules().lastElementFolded.find(written);
    enum { caseOther = 0, caseEnded = 1, caseNone = 2, caseEmpty = 3, caseMinimized = 4 };
    // The order of the tests matters: an element that has ended counts as ended even if it was
    // also written self-closing. What fits no test keeps the general wording.
    int which = caseOther;
    if (last == nullptr)
        which = caseNone;
    else if ((last->getFlags() & (ZrNodeClass::flagEndTagSeen | ZrNodeClass::flagImpliedEnd)) != 0)
        which = caseEnded;
    else if ((last->getSecondFlags() & kWrittenSelfClosing) != 0)
        which = caseMinimized;
    else if (last->getValue(0) == 2)
        which = caseEmpty;

    const bool links = showMoreInfoLinks(engine);
    StrStore hint;
    bool headingHint = false;
    ZrNodeClass *current = outline->getCurrentNode();
    const StrStore *currentName = elementName(current);
    // No hint is given at the root or when the current element has the flag that marks it as
    // implied.
    if (currentName != nullptr && !current->isFlag80()) {
        // Containment: the last element of the name, a child of the current element that was
        // closed by the element after it.
        ZrNodeClass *found = engine.tagRules().lastElementFolded.find(written);
        // The cheap tests first: the walk to the next element skips every text after the
        // element, and a page of many stray end tags in one parent would walk them per tag.
        ZrNodeClass *after = found != nullptr && found->getParent() == current && !found->isFlag80() &&
                                     (found->getFlags() & ZrNodeClass::flagImpliedEnd) != 0
                                 ? found->nextSibling(1)
                                 : nullptr;
        // The next sibling has to be an element, since the message names it as the one that could
        // not stand inside.
        if (after != nullptr && !after->isElement())
            after = nullptr;
        // For "<p>text<div></div></p>" where the div ended the p, the "</p>" is stray, the p is
        // found and the div is the element after it. The error then says that the div cannot be in
        // the p, rather than that "</p>" has no start.
        if (after != nullptr && (after->getSecondFlags() & kContainmentReported) == 0) {
            after->setSecondFlags(after->getSecondFlags() | kContainmentReported);
            const LocStore childPlace = nodeStart(after);
            MessageTable::Args args;
            args.text1 = elementName(after)->getString();
            args.text2 = elementName(found)->getString();
            args.text3 = name.getString();
            StrStore text;
            appendCheckPart(text, CheckMessage::containmentError, L"text", args);
            // The line of the stray end tag goes between the two halves of the message, because
            // the error itself is placed at the inner element's start.
            place.appendLineText(text, 0);
            appendCheckPart(text, CheckMessage::containmentError, L"text-end", args);
            reportCheckText(*engine.getInterpreter(), CheckMessage::containmentError, text, &childPlace);
            // For p, a second message marks the stray end tag itself, as the first one points
            // elsewhere.
            if (name.equalsNoCase(L"p") && place.isValid())
                report(*engine.getInterpreter(), CheckMessage::strayEndTagAfterContainment, &place,
                       {.text1 = name.getString()});
            return;
        }
        MessageTable::Args args;
        args.text2 = currentName->getString();
        // Two headings, such as "</h3>" while an h2 is open, suggest a wrong level, so the hint
        // differs and the general links are left out below.
        if (isHeadingName(name) && isHeadingName(*currentName)) {
            headingHint = true;
            appendCheckPart(hint, CheckMessage::strayEndTag, L"hint-heading", args);
        } else {
            appendCheckPart(hint, CheckMessage::strayEndTag, L"hint-next", args);
            const LocStore start = nodeStart(current);
            const std::wstring column = std::to_wstring(start.getColumn());
            args.text3 = column.c_str();
            args.int1 = start.getLine();
            if (start.isValid())
                appendCheckPart(hint, CheckMessage::strayEndTag, L"hint-started", args);
            appendCheckPart(hint, CheckMessage::strayEndTag, L"period", args);
        }
    }

    StrStore text;
    CheckMessage message = CheckMessage::strayEndTag;
    MessageTable::Args args;
    args.text1 = name.getString();
    // Captures the message by reference, so a change of message in the switch also changes where
    // the later parts come from.
    const auto part = [&](const wchar_t *key) { appendCheckPart(text, message, key, args); };
    switch (which) {
    case caseMinimized:
        part(L"minimized");
        part(name.equalsNoCase(L"a") && isHtmlDocType(engine) ? L"minimized-anchor" : L"minimized-other");
        break;
    case caseEmpty:
        // The void wording fits only HTML documents outside foreign content; elsewhere the same
        // name gets the general text for empty elements.
        if (!engine.htmlRun().openElements.inForeignContent() && isHtmlDocType(engine) && isVoidElement(name)) {
            part(L"void");
            if (links)
                part(L"void-links");
        } else {
            part(L"empty");
        }
        break;
    case caseEnded: {
        // Has to come before the first part, so that all parts and the final message number belong
        // to the same message.
        if (name.equalsNoCase(L"p"))
            message = CheckMessage::strayParagraphEndTag;
        part(L"ended");
        if (links)
            part(L"ended-links");
        // Uses the element's own spelling, which can differ in case from that of the end tag.
        args.text2 = elementName(last)->getString();
        part(L"ended-last");
        const LocStore start = nodeStart(last);
        if (last->isFlag80()) {
            if (start.isValid()) {
                part(L"ended-implied-by");
                start.appendLineText(text, 1);
                part(L"and");
            } else {
                part(L"ended-implied");
            }
        } else if (start.isValid()) {
            part(L"ended-started");
            start.appendLineText(text, 1);
            part(L"and");
        }
        const LocStore end = last->getEndTagLocation();
        if (end.isValid()) {
            part(L"ended-was");
            const bool implied = (last->getFlags() & ZrNodeClass::flagImpliedEnd) != 0;
            if (implied)
                part(L"ended-implicitly");
            // An implied end stands at its cause. If a tag name is there, the text says a tag
            // ended the element; if not, it was the start of a text.
            part(implied && !tagNameAt(engine, end) ? L"ended-by-text" : L"ended-by");
            end.appendLineText(text, 1);
        } else {
            part(L"ended-by-implied");
        }
        part(L"period");
        // The hint is a sentence of its own, so it follows the closing period.
        text.append(hint);
        break;
    }
    case caseNone:
        part(L"none");
        if (!headingHint && links)
            part(L"none-links");
        text.append(hint);
        break;
    default:
        part(L"other");
        text.append(hint);
        break;
    }
    addWcagParsingNote(engine, text.getString(), &place);
    addMessageCatStr(*engine.getInterpreter(), 1, MessageTable::check(message).msgId, InterpreterW::msgError, nullptr,
                     text, &place);
}
