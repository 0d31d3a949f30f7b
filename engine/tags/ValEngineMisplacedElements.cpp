// Misplaced and inactive elements. Before an element is reported as misplaced the engine tries
// to explain the document instead: a page without DOCTYPE is taken as a fragment of a complete
// page, and an element that belongs in body closes an open head. Only then does it say where
// the element may and may not stand.
#include <vector>

#include "api/FlagValues.h"
#include "api/StructureItem.h"
#include "api/StructureStore.h"
#include "config/CfgStore.h"
#include "config/ZrNodeClass.h"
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
#include "engine/MessageTable.h"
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

// Bit 0 of the answer: a context was assumed.
static int assumeDocumentContext(ValEngine &engine, IntStore &allowed);

namespace {

// Used twice below: such a name inside itself does not earn the question about nesting, and
// outside XML syntax and foreign content it is treated as having no content.
const wchar_t *const kVoidElements[] = {L"area",    L"base",   L"basefont", L"br",      L"col",  L"embed", L"frame",
                                        L"hr",      L"img",    L"input",    L"isindex", L"link", L"meta",  L"param",
                                        L"command", L"keygen", L"source",   L"track",   L"wbr",  L""};
// Elements that may well stand in head, so meeting one is no reason to close it.
const wchar_t *const kHeadContent[] = {L"meta", L"link", L"script", L"style", L"template", L""};

// Ids that the configuration does not resolve are skipped, and an empty list gives false.
bool listNames(CfgStore &cfg, const IntStore &ids, const wchar_t *name)
{
    for (uint64_t k = 0; k < ids.size(); k++) {
        const TagStore *entry = cfg.getEntry(CfgStore::tagNames, CfgStore::byId, ids.get(k));
        if (entry != nullptr && entry->getName().equalsNoCase(name))
            return true;
    }
    return false;
}

// Every definition lists an element of that name among its allowed parents.
bool everyDefinitionNames(const PointerArrayManagerT<TagStore> &definitions, const wchar_t *name, CfgStore &cfg)
{
    // With no definitions at all the answer is true, so a caller needs its own evidence first: the
    // one below looks for svg or math among the allowed parents before it asks.
    for (uint64_t d = 0; d < definitions.getCount(); d++) {
        const TagStore *definition = definitions.get(d);
        bool names = false;
        for (uint64_t k = 0; k < definition->getListCount(0) && !names; k++) {
            const TagStore *entry = cfg.getEntry(CfgStore::tagNames, CfgStore::byId, definition->peekListItem(0, k));
            names = entry != nullptr && entry->getName().equalsNoCase(name);
        }
        // One definition without the name settles it: an element that is also defined outside svg
        // is not an svg element alone.
        if (!names)
            return false;
    }
    return true;
}

// A node without a parent does not count, whatever its name, so the top node of the outline never
// matches.
bool isNodeNamed(const ZrNodeClass *node, const wchar_t *name)
{
    const StrStore *tagName =
        node != nullptr && node->getParent() != nullptr && node->isElement() ? node->getTagName() : nullptr;
    return tagName != nullptr && tagName->equalsNoCase(name);
}

// "(which was started in line N) " for a node whose line is known.
void startedInLine(StrStore &out, const ZrNodeClass *node)
{
    // Cleared first, so an unknown node or line leaves an empty text and the sentence around it
    // reads on without the remark.
    out.clear();
    if (node == nullptr)
        return;
    LocStore place;
    node->getTagNameLocation(place);
    if (place.getLine() <= 0)
        return;
    MessageTable::Args args;
    args.int1 = static_cast<int32_t>(place.getLine());
    MessageTable::compose(out, MessageTable::sentence(L"started-in-line"), args);
}

}  // namespace

// Runs in three stages: try to assume a surrounding page, try to leave the head, and only then
// compose the message. Either attempt, if it changed the outline, hands the element back to
// checkElementPlacement and returns, so nothing is reported from here for a place that no longer
// applies. The flags contextAssumed and headClosed keep the attempts from being repeated.
void reportElementCannotBeUsedHere(ValEngine &engine, int mode, bool excluded, const StrStore &selfNesting,
                                   const StrStore &excludingName)
{
    TagClass &tag = *engine.tagCursor().tag;
    TagDis &dis = tag.tagDis;
    const StrStoreEx &name = dis.getAtt(0)->name();
    IntStore allowed, excludedIds;
    // Gathers from the rejected definitions where the element may stand and where it may not. Both
    // attempts and the lists in the message rest on these ids.
    collectPlacementLists(engine, tag.rejected, allowed, excludedIds, false);
    StructureStore *outline = structure(engine);

    // Applies only while the document has no elements yet and no DOCTYPE. Mode 1, which this
    // function itself passes on when it asks for a new check, rules the attempt out.
    if (mode != 1 && !engine.tagRules().contextAssumed && countDocumentElements(engine) == 0 && hasNoDocType(engine)) {
        // Set before the attempt, so a failed one is not tried again for the next element.
        engine.tagRules().contextAssumed = true;
        if ((assumeDocumentContext(engine, allowed) & 0x1) != 0) {
            checkElementPlacement(engine, 1);
            return;
        }
    }
    // The element must be allowed in body and must not be head content. A p met in an open head is
    // the typical case: head is ended and body started, and the p is checked again there.
    if (!engine.tagRules().headClosed && !isXmlSyntax(engine) && engine.run().cfg != nullptr &&
        listNames(*engine.run().cfg, allowed, L"body") && !name.isInListNoCase(kHeadContent) && outline != nullptr) {
        engine.tagRules().headClosed = true;
        const ZrNodeClass *before = outline->getCurrentNode();
        if (isNodeNamed(outline->getCurrentNode(), L"head"))
            impliedEndTag(engine, &name, 1);
        // The current node is asked for again because the implied end tag may have moved it. This
        // step also serves a document where html is open but no head is.
        if (isNodeNamed(outline->getCurrentNode(), L"html"))
            impliedStartTag(engine, L"body", &name, 0);
        // If neither step moved the current node, a new check would end the same way, so the
        // report goes on.
        if (outline->getCurrentNode() != before) {
            checkElementPlacement(engine, 1);
            return;
        }
    }

    // The explanation E, the question Q and the message M.
    StrStore explanation, question, text;
    int32_t msgId = -1;
    // Cleared where a list of allowed parents would not help, as when the cause is a particular
    // open element.
    bool addLists = true;
    MessageTable::Args args;
    args.text1 = name.getString();
    const auto part = [&](StrStore &out, const wchar_t *key, bool asWord = false) {
        appendCheckPart(out, CheckMessage::cannotBeUsedHere, key, args, asWord);
    };
    if (!excluded) {
        const TagStore *only = allowed.size() == 1 && engine.run().cfg != nullptr
                                   ? engine.run().cfg->getEntry(CfgStore::tagNames, CfgStore::byId, allowed.get(0))
                                   : nullptr;
        // The sole allowed parent is an entry of type 2, which gets its own wording instead of a
        // list.
        if (only != nullptr && only->getType() == 2) {
            part(explanation, L"root-first");
            addLists = false;
        } else {
            part(explanation, L"not-in-container");
        }
    } else if (selfNesting.equalsNoCase(L"html")) {
        part(explanation, L"html-again");
        // A second html has a message id of its own; the other cases keep -1.
        msgId = MessageId::cssTextAfterSelector;
        addLists = false;
    } else if (selfNesting.isNotEmpty()) {
        StrStore where;
        // Looks up the innermost open element of that name, so the line given is that of the
        // nearest one.
        startedInLine(where, engine.htmlRun().openElements.innermost(selfNesting.getString()).node);
        args.text2 = selfNesting.getString();
        args.text3 = where.getString();
        part(explanation, L"self-nested");
    } else if (excludingName.isNotEmpty()) {
        StrStore where;
        startedInLine(where, engine.htmlRun().openElements.innermost(excludingName.getString()).node);
        args.text2 = excludingName.getString();
        args.text3 = where.getString();
        part(explanation, L"excluded-by");
        addLists = false;
    } else {
        part(explanation, L"in-wrong-element");
    }

    bool svgHint = false, mathHint = false, namesBody = false;
    // The lists of names are added only with the more-info setting, and the hints for svg and math
    // depend on them, so these too stay off without it.
    if (addLists && showMoreInfoLinks(engine) && engine.run().cfg != nullptr) {
        if (allowed.isNotEmpty() &&
            engine.run().cfg->getEntry(CfgStore::tagNames, CfgStore::byId, allowed.get(0)) != nullptr) {
            StrStore names;
            engine.run().cfg->describeIdList(CfgStore::tagNames, allowed, names, 0, true, nullptr, nullptr);
            args.text2 = names.getString();
            part(explanation, L"may-be-in", true);
            // Only an element that belongs in svg (or math) alone is out of place as such: a name
            // with an HTML definition too (like "a") is an HTML element in the wrong place.
            svgHint = names.find(L"<svg>") >= 0 && everyDefinitionNames(tag.rejected, L"svg", *engine.run().cfg);
            // At most one of the two hints is set, and svg goes first.
            mathHint = !svgHint && names.find(L"<math>") >= 0 &&
                       everyDefinitionNames(tag.rejected, L"math", *engine.run().cfg);
            namesBody = names.findNoCase(L"<body>") >= 0;
        }
        if (excluded && excludedIds.isNotEmpty()) {
            StrStore names;
            engine.run().cfg->describeIdList(CfgStore::tagNames, excludedIds, names, 0, true, nullptr, nullptr);
            args.text2 = names.getString();
            part(explanation, L"may-not-be-in", true);
        }
    }
    // The lists above may have been skipped, so the ids are searched directly for body.
    if (!namesBody && engine.run().cfg != nullptr)
        namesBody = listNames(*engine.run().cfg, allowed, L"body");
    if (namesBody && engine.tagRules().bodyNode != nullptr) {
        const uint32_t flags = engine.tagRules().bodyNode->getFlags();
        // Either 0x200 is set, or 0x100 is set without 0x80: 0x100 and 0x280 lead in, 0x180 alone
        // does not.
        if ((flags & 0x200) != 0 || ((flags & 0x100) != 0 && (flags & 0x80) == 0)) {
            const StrStore *bodyName = engine.tagRules().bodyNode->getTagName();
            // That body has already ended is the better explanation, so it replaces what was
            // gathered before.
            explanation.clear();
            args.text2 = bodyName != nullptr ? bodyName->getString() : L"body";
            part(explanation, L"body-ended");
            LocStore place;
            engine.tagRules().bodyNode->getTagNameLocation(place);
            args.int1 = place.getLine();
            // The sentence is put together from pieces, and the middle one is left out if the line
            // is unknown.
            if (place.getLine() > 0)
                part(explanation, L"body-ended-line");
            part(explanation, L"body-ended-end");
        }
    }

    const bool foreign = engine.htmlRun().openElements.inForeignContent();
    const bool inSvg = static_cast<bool>(engine.htmlRun().openElements.innermost(L"svg"));
    const bool inMath = static_cast<bool>(engine.htmlRun().openElements.innermost(L"math"));
    StrStore parent;
    part(text, L"statement");
    const ZrNodeClass *current = outline != nullptr ? outline->getCurrentNode() : nullptr;
    // The parent is named only if the current node itself has a parent, so at the top of the
    // outline the statement goes without one.
    if (current != nullptr && current->getParent() != nullptr && current->getTagName() != nullptr) {
        parent.setString(current->getTagName()->getString());
        args.text2 = parent.getString();
        part(text, L"with-parent");
        // An element directly inside one of its own name gets a question put in front. An li in an
        // li does; a br in a br does not, unless foreign content is open, where the list of void
        // elements has no say.
        if (name.equalsNoCase(parent.getString()) && (foreign || !name.isInListNoCase(kVoidElements)))
            part(question, L"question");
    }
    part(text, L"cannot-be-used");
    // The hint holds only while no svg is open. Inside one the element is misplaced for some other
    // reason, and the explanation found above stays.
    if (svgHint && !inSvg) {
        explanation.clear();
        part(explanation, L"svg-out-of-place");
    } else if (mathHint && !inMath) {
        explanation.clear();
        part(explanation, L"math-out-of-place");
    }
    if (question.isNotEmpty()) {
        // The question goes before the statement, so the two are joined here and not while the
        // parts are composed.
        question.appendChar(L' ');
        question.append(text);
        text.setString(question.getString());
    }

    int64_t type = InterpreterW::msgError;
    const int32_t category = inSvg ? static_cast<int32_t>(MessageCategory::SVGCAT) : 0;
    // Bit 0 records the self-closing syntax. The rule function sees it and may change it, which
    // also affects how the element is treated at the end.
    int64_t flags = dis.isSelfClosingSyntax() ? 1 : 0;
    int64_t id = msgId;
    // The value -2 means not yet looked up. The result is kept, so later elements skip the search,
    // and a negative answer is remembered as well.
    if (engine.tagRules().cantUseHereEvent == -2)
        engine.tagRules().cantUseHereEvent = findUserFunction(engine, L"onStartTagCantUseHere");
    if (engine.tagRules().cantUseHereEvent >= 0) {
        SymbolValueStore &variables = ruleVariables(engine);
        variables.setStringValue(L"ostcuh_msg", text);
        variables.setStringValue(L"ostcuh_msgappend", explanation);
        variables.setVariableInt(L"ostcuh_msgid", id);
        variables.setVariableInt(L"ostcuh_msgtype", type);
        // Parent and tag name are there for the rule function to read; changes to them are not
        // taken over.
        variables.setStringValue(L"ostcuh_parent", parent);
        variables.setStringValue(L"ostcuh_tagname", name);
        variables.setVariableInt(L"ostcuh_flags", flags);
        raiseEvent(engine, L"onStartTagCantUseHere", engine.tagRules().cantUseHereEvent, 9);
        // A text variable that is missing after the event counts as empty, so the message goes out
        // without that part.
        const wchar_t *changed = variables.getVariableWcs(L"ostcuh_msg");
        text.setString(changed != nullptr ? changed : L"");
        changed = variables.getVariableWcs(L"ostcuh_msgappend");
        explanation.setString(changed != nullptr ? changed : L"");
        id = variables.getVariableInt(L"ostcuh_msgid");
        type = variables.getVariableInt(L"ostcuh_msgtype");
        flags = variables.getVariableInt(L"ostcuh_flags");
    }
    text.appendChar(L' ');
    text.append(explanation);
    const LocStore place = name.stringLocation();
    addWcagParsingNote(engine, text.getString(), &place);
    addMessage(*engine.getInterpreter(), 1, static_cast<int32_t>(id), static_cast<int32_t>(type), category, text,
               &place);
    // Marks the tag as reported, whatever the rule function did to the text.
    tag.placementReported = true;
    // A void element has no content even where it does not belong: left open, it would take in
    // what follows and be named as its parent. XML syntax may close it with an end tag.
    const bool empty = (flags & 0x1) != 0 || (!foreign && !isXmlSyntax(engine) && name.isInListNoCase(kVoidElements));
    // A br in HTML gets 2. In XML syntax a br without the closing slash gets 1, and with the slash
    // 2, because bit 0 is then set, provided the event left it alone.
    tag.endTagRequirement = empty ? 2 : 1;
}

// Walks upward from the allowed parents and then writes the assumed elements into the outline. If
// allowed names body, and the definitions of body name html, the chain is body, html, stored from
// the inside out. Returns 0 before anything is changed if no suitable parent is found.
static int assumeDocumentContext(ValEngine &engine, IntStore &allowed)
{
    try {
        TagClass &tag = *engine.tagCursor().tag;
        const StrStoreEx &name = tag.tagDis.getAtt(0)->name();
        if (engine.run().cfg == nullptr)
            return 0;
        // A style without the word scoped in its tag must not lead to body, so body is passed over
        // for it and another parent such as head can be taken.
        const bool styleWithoutScoped = name.equalsNoCase(L"style") && tag.text.findNoCase(L"scoped") < 0;
        std::vector<StrStore> chain;
        IntStore parents(allowed);
        PointerArrayManagerT<TagStore> definitions{false, 16};
        // Each step takes a name not yet in the chain, so the walk ends after as many steps as
        // there are element names.
        while (parents.isNotEmpty()) {
            const TagStore *taken = nullptr;
            // The first suitable entry in the order of the list wins, not the first name in the
            // condition: with form before body, form is taken.
            for (uint64_t k = 0; k < parents.size() && taken == nullptr; k++) {
                const TagStore *entry = engine.run().cfg->getEntry(CfgStore::tagNames, CfgStore::byId, parents.get(k));
                if (entry == nullptr || entry->getType() != 0)
                    continue;
                const StrStoreInline &n = entry->getName();
                if (n.equalsNoCase(L"head") || n.equalsNoCase(L"form") || n.equalsNoCase(L"html") ||
                    (n.equalsNoCase(L"body") && !styleWithoutScoped))
                    taken = entry;
            }
            // A second choice, tried only if none of the four names was found: elements whose
            // names begin with "cf".
            for (uint64_t k = 0; k < parents.size() && taken == nullptr; k++) {
                const TagStore *entry = engine.run().cfg->getEntry(CfgStore::tagNames, CfgStore::byId, parents.get(k));
                if (entry != nullptr && entry->getType() == 0 && entry->getName().beginsWithNoCase(L"cf"))
                    taken = entry;
            }
            if (taken == nullptr)
                break;
            bool known = false;
            for (const StrStore &link : chain)
                known = known || link.equalsNoCase(taken->getName().getString());
            if (known)
                break;
            chain.emplace_back(taken->getName().getString());
            const StrStoreEx lookupName{StrStore(taken->getName().getString())};
            definitions.clear();
            findElementDefinitions(engine, definitions, nullptr, lookupName, 0);
            // The name is already in the chain and stays there; without definitions the walk just
            // cannot go further up.
            if (definitions.getCount() == 0)
                break;
            IntStore ignored;
            // Refills parents with the places allowed for the element just taken, which is what
            // the next turn searches.
            collectPlacementLists(engine, definitions, parents, ignored, true);
        }
        if (chain.empty())
            return 0;

        StructureStore *outline = structure(engine);
        const LocStore place = name.stringLocation();
        StrStore opening, closing;
        // Runs backward, because the outermost element was found last and must enter the outline
        // first. With body, html in the chain, html is added and then body. Testing before the
        // decrement lets the unsigned index end at 0.
        for (size_t k = chain.size(); k-- > 0;) {
            const StrStore &link = chain[k];
            if (outline != nullptr) {
                StrStoreEx located;
                // The assumed elements were not written, so they take the location of the element
                // that called for them.
                setLocatedText(located, link.getString(), place);
                StructureItem item;
                item.kind = StructureItem::kindImpliedStartTag;
                item.text = &located;
                item.setImplied();
                item.setOption(0, 1);
                item.flags2 = 0x804;
                ZrNodeClass *node = outline->addItem(&item);
                if (node != nullptr) {
                    // The list of open elements has to keep step with the outline, since the
                    // messages above look there for enclosing elements and their lines.
                    engine.htmlRun().openElements.opened(link.getString(), link.length(), node);
                    // A body already known is not replaced.
                    if (link.equalsNoCase(L"body") && engine.tagRules().bodyNode == nullptr)
                        engine.tagRules().bodyNode = node;
                }
            }
            // True at most once, on the first turn, and only if the walk got as far as html: a
            // chain that ends lower does not touch the DOCTYPE flags.
            if (k == chain.size() - 1 && link.equalsNoCase(L"html"))
                setDocTypeFlags(engine, 0x500, true);
            opening.append(L"<").append(link).append(L">");
        }
        // Goes through the chain forward, so the end tags come innermost first and mirror the
        // opening text.
        for (const StrStore &link : chain)
            closing.append(L"</").append(link).append(L">");
        const CheckArgs args{.text1 = opening.getString(), .text2 = closing.getString()};
        // Only the wording shown to the user depends on the job. The outline has been changed by
        // now, so 1 is returned without a message too.
        if (isRootJob(engine)) {
            if (isJobFlag0x200(engine))
                report(*engine.getInterpreter(), CheckMessage::documentContextAssumed, &place, args, {L"partial"});
            else
                report(*engine.getInterpreter(), CheckMessage::documentContextAssumed, &place, args);
        }
        return 1;
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::assumeDocumentContextFault, e);
    }
}

// Reports an element that is inactive under the current settings. The rule event gets the text and
// the reason separately and can suppress the message; the marks on the tag are set regardless.
void reportElementNotValidHere(ValEngine &engine)
{
    TagClass &tag = *engine.tagCursor().tag;
    const StrStoreEx &name = tag.tagDis.getAtt(0)->name();
    tag.unknownElement = true;
    // An element the parser supplied was not written: the <tbody> implied around the rows of an
    // HTML 3.2 table, which that version does not have, is no fault of the page.
    if (!tag.isImplied()) {
        ValEngine::MessageEvent event;
        event.prefix = L"oiem";
        event.event = L"onInactiveElementMessage";
        event.subject.setString(name.getString());
        MessageTable::Args args;
        args.text1 = name.getString();
        appendCheckPart(event.text, CheckMessage::notValidHere, L"text", args);
        if (showMoreInfoLinks(engine)) {
            // This start value is what remains if none of the tests below applies: no foreign
            // content is open, run flag 1 is off, the DOCTYPE is HTML5 and category 8 is not
            // enabled.
            const wchar_t *because = L"because-foreign-unended";
            // Foreign content is asked about first, so inside an svg that is the reason given even
            // if the run flag or the DOCTYPE would supply another. With svg and math both open,
            // svg is named.
            if (engine.htmlRun().openElements.inForeignContent()) {
                if (engine.htmlRun().openElements.innermost(L"svg"))
                    because = L"because-svg";
                else if (engine.htmlRun().openElements.innermost(L"math"))
                    because = L"because-math";
                else
                    because = L"because-foreign";
            } else if (isRunFlag1(engine)) {
                because = L"because-standards";
            } else if (!isHtml5DocType(engine)) {
                because = L"because-doctype";
            } else if (engine.run().cfg != nullptr && engine.run().cfg->isCategoryEnabled(8)) {
                because = L"because-html5";
            }
            appendCheckPart(event.append, CheckMessage::notValidHere, because, args);
        }
        if (runMessageEvent(engine, event)) {
            // The pieces are joined only after the event, which may have changed them.
            StrStore text(event.prepend);
            text.append(event.text).append(event.append);
            const LocStore place = name.stringLocation();
            issueEventMessage(engine, event, text, &place);
        }
    }
    // Set for implied elements too, although no message was issued for them.
    tag.placementReported = true;
    tag.endTagRequirement = 1;
}

// Sends a message whose category the rule function may have replaced by a number or a text. A
// number goes out as a category code, a text by its name, and a value that is neither is passed as
// an empty name. The result is that of the call chosen.
int32_t issueEventMessage(ValEngine &engine, const ValEngine::MessageEvent &event, const StrStore &text,
                          const LocStore *location)
{
    const VarStore &category = event.category;
    if (category.isNumber())
        return addMessage(*engine.getInterpreter(), static_cast<uint32_t>(event.flags), static_cast<int32_t>(event.id),
                          static_cast<int32_t>(event.type), static_cast<int32_t>(category.getInt()), text, location);
    const StrStore *named = category.getStringIfString();
    const wchar_t *categoryText = named != nullptr ? named->getString() : L"";
    return addMessageCategoryText(engine, static_cast<uint32_t>(event.flags), static_cast<int32_t>(event.id),
                                  static_cast<int32_t>(event.type), categoryText, text, location);
}
