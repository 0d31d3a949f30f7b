// Start-tag validation: after the element rules have chosen the definitions of a start tag,
// its programs and events run, a first pass goes over its attributes (server code, namespaced
// attributes, custom data attributes, polyglot white space), the attributes are matched and
// their programs run, and last the case of the names is checked.
#include <cwchar>
#include <utility>
#include <vector>

#include "api/FlagValues.h"
#include "api/StructureStore.h"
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
#include "engine/MessageNumbers.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "engine/html/HtmlRun.h"
#include "engine/html/HtmlRunState.h"
#include "engine/tags/TagRuleState.h"
#include "engine/tags/TagRules.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/ZrProgramStore.h"

// Takes the start tag under tagCursor() through its checks, with validateStartTag calling the
// steps in a fixed order. The attributes are entries of the tag's TagDis, where entry 0 is the
// element name and real attributes start at 1. The first pass marks entries before matchAttributes
// runs, and the programs afterwards walk tagList, which is emptied just before the matching.
// Programs and event functions learn the current attribute from tagCursor().entryIndex and the
// stage from eventPhase, so both are set ahead of the calls. A failing program is printed as an
// error and the loop goes on, while an exception is rethrown with the code of the method it passed
// through.
static void firstAttributePass(ValEngine &engine);
static void runStartTagFirst(ValEngine &engine);
static void raiseAttributeIgnoreColon(ValEngine &engine, TagDisAtt &entry, uint64_t index);
static void checkPolyglotAttributeWhitespace(ValEngine &engine, TagDisAtt &entry);
static void addUsedClassNames(ValEngine &engine, const StrStoreBase &value);

namespace {

constexpr int kServerTagCounter = 6;

// The length is compared first, so most names are dismissed without a text comparison. "LANG"
// matches in any case, "xml:lang" only exactly as written.
bool isLanguageAttributeName(const StrStoreBase &name)
{
    const size_t n = name.length();
    const wchar_t *s = name.getString();
    return (n == 4 && (s[0] == L'l' || s[0] == L'L') && name.equalsNoCase(L"lang")) ||
           (n == 8 && s[0] == L'x' && name.equals(L"xml:lang"));
}

bool hasAsciiCapital(const StrStoreBase &text)
{
    for (size_t i = 0; i < text.length(); i++)
        if (text.getString()[i] >= L'A' && text.getString()[i] <= L'Z')
            return true;
    return false;
}

// A select's button takes its look from the select and the chosen option: it needs no
// attributes of its own.
bool isSelectButton(const ValEngine &engine, const StrStoreBase &name)
{
    return name.equalsNoCase(L"button") && static_cast<bool>(engine.htmlRun().openElements.innermost(L"select"));
}

}  // namespace

void ValEngine::validateStartTag()
{
    try {
        TagClass &tag = *tagCursor().tag;
        // Emptied before parsing, so whatever the list holds when its messages are issued below
        // was added during this call.
        tag.ruleLists[1].clear();
        rules().eventPhase = 2;
        TagDis *dis = parseTag(*this, 0, 0x1);
        // Without a parsed tag, or with one already finished, there is nothing to check, and the
        // programs and the name check are left out too.
        if (dis == nullptr || tag.tagFinished != 0)
            return;
        if ((run().flags & 0x20000) != 0)
            copyAttributesToOutline(*this);
        runStartTagFirst(*this);
        // Taken after the start-tag programs have run, so it matches the count they leave behind.
        // firstAttributePass uses it as its limit.
        dis->entryCount = dis->count;
        // A count of 0 means there is not even a name, and getAtt(0) below needs one.
        if (dis->count == 0)
            return;
        rules().eventPhase = 4;
        const StrStoreEx &name = dis->getAtt(0)->name();
        // A count of 1 is the name alone, so the message is for a tag with no attributes at all; a
        // tag with one attribute has a count of 2.
        if (tag.value3Flag && dis->count == 1 && !isSelectButton(*this, name)) {
            const LocStore place = name.stringLocation();
            printMessageArgs(*this, EngineMessage::noAttributes, &place, name.getString());
        }
        firstAttributePass(*this);
        // Both lists must be empty before the matching, or the programs would run again for
        // definitions of an earlier tag.
        tagList.clear();
        tagList2.clear();
        if (tag.unknownElement)
            copyAttributesToOutline(*this);
        matchAttributes();
        if (!tag.skipAttributes) {
            rules().eventPhase = 4;
            runAttributePrograms();
            if (tag.ruleLists[0].isNotEmpty())
                issueEntryMessages(*this, CfgStore::attributes, 2, 0, IntStore(tag.ruleLists[0]), nullptr);
            if (tag.ruleLists[1].isNotEmpty())
                issueEntryMessages(*this, CfgStore::attributes, 3, 1, IntStore(tag.ruleLists[1]), nullptr);
        }
        // Reported after the programs, so the entries are judged in the state the programs leave
        // them in. Unknown elements are left out here, but the case check below still covers them.
        if (!tag.unknownElement && !tag.skipAttributes)
            reportAttributeProblems(*this);
        checkNameCase(*this);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::validateStartTagFault, e);
    }
}

static void firstAttributePass(ValEngine &engine)
{
    TagClass &tag = *engine.tagCursor().tag;
    TagDis &dis = tag.tagDis;
    // Bits of this pass: 0x1 treats the current entry as server code, 0x2 keeps 0x1 set for the
    // rest of the tag, 0x4 turns on the handling of names with a colon, and 0x8 that of custom
    // data attributes.
    uint32_t local = 0;
    if (engine.isOptionSet(ValidatorFlag2::startTagFlag0x10000000))
        local |= 0x4;
    if (isHtml5DocTypeDecl(engine) || hasNoDocType(engine) || !isRunFlag1(engine))
        local |= 0x8;
    const bool polyglot = isPolyglotMode(engine);
    for (uint64_t i = 0; i < dis.entryCount; i++) {
        // The server code mark belongs to one entry and is dropped for the next, unless the
        // element name itself carried it.
        if ((local & 0x2) == 0)
            local &= ~uint32_t{0x1};
        TagDisAtt &entry = *dis.getAtt(i);
        const StrStoreEx &name = entry.name();
        // An empty name gets its problem number and leaves the loop body at once, so it is not
        // marked as handled even when the whole tag counts as server code.
        if (i > 0 && name.isEmpty()) {
            entry.problemNumber = MessageId::kProblemEmptyNameId;
            entry.setFlag(0x20);
            continue;
        }
        if (hasServerCodeMarker(engine, name, 2)) {
            local |= 0x1;
            entry.accepted = 1;
            entry.serverCodeState = 1;
        }
        if ((local & 0x1) == 0) {
            if (i == 0) {
                if (name.findChar(L':') >= 0) {
                    if (name.beginsWithNoCase(L"jsp:")) {
                        addDocumentCounter(engine, kServerTagCounter);
                    } else if (name.beginsWithNoCase(L"asp:")) {
                        // The search starts at 1 to pass over the element name. For "asp:"
                        // elements the words of CssClass are recorded as used class names.
                        const int64_t at = dis.findAttFrom(StrStore(L"CssClass"), 1);
                        if (at > 0)
                            addUsedClassNames(engine, dis.getAtt(static_cast<uint64_t>(at))->resolvedValue());
                    }
                }
            } else if ((local & 0x4) != 0 && name.findChar(L':') > 0 && name.findChar(L'"') < 0 &&
                       name.findChar(L'\'') < 0 && (!name.endsWithChar(L':') || name.equals(L"xmlns:")) &&
                       !name.beginsWith(L"data-") && !name.beginsWith(L"hx-on:")) {
                // Reached by a name such as "a:b", with a colon after its first character and no
                // quotes. "a:" is left out because it ends with the colon, though "xmlns:" is let
                // through, and names starting with "data-" or "hx-on:" never get here.
                raiseAttributeIgnoreColon(engine, entry, i);
            } else if ((local & 0x8) != 0 && name.beginsWith(L"data-") && !hasAsciiCapital(name) && name.length() > 5 &&
                       name.findChar(L':') < 0) {
                // Something must follow the prefix: "data-x" has 6 characters and qualifies,
                // "data-" has 5 and does not. A capital letter or a colon, as in "data-fooBar" or
                // "data-a:b", also keeps the flag off.
                entry.setFlag0x10();
            }
        }
        if (polyglot && (local & 0x1) == 0)
            checkPolyglotAttributeWhitespace(engine, entry);
        // Server code entries are settled here. When entry 0 is one, bit 0x2 makes every later
        // entry with a name count as server code as well, since the element itself is not known.
        if ((local & 0x1) != 0) {
            entry.setHandled();
            entry.accepted = 1;
            if (i == 0) {
                addDocumentCounter(engine, kServerTagCounter);
                local |= 0x2;
            }
        }
    }
}

static void runStartTagFirst(ValEngine &engine)
{
    try {
        ValEngine::EventStageSaver stage(engine);
        engine.rules().eventPhase = 2;
        TagClass &tag = *engine.tagCursor().tag;
        // The flag is dropped before the event is raised, so the event is not raised a second time
        // if its handler fails or leads back here.
        if (engine.tagRules().startTagFirstPending) {
            engine.tagRules().startTagFirstPending = false;
            raiseEvent(engine, L"onStartTagFirst", -1, 5);
        }
        const TagStore *withEndProgram = nullptr;
        for (uint64_t d = 0; d < tag.candidates.getCount(); d++) {
            TagStore *definition = tag.candidates.get(d);
            // The first candidate with value 6 equal to 1 wins. The test stands before the
            // continue below, so a definition without a start-tag program can still be chosen.
            if (withEndProgram == nullptr && definition->peekValue(6) == 1)
                withEndProgram = definition;
            if (definition->peekValue(4) != 1)
                continue;
            engine.getInterpreter()->executeProgram(definition->getProgram(1), InterpreterW::programStartTag);
            // The failure is printed with the definition's id, and the next candidate still gets
            // its turn.
            if (engine.getInterpreter()->getStatus().isSet()) {
                engine.messageTexts().interpreterError.clear();
                engine.getInterpreter()->getStatus().getText(engine.messageTexts().interpreterError);
                const LocStore place = tagNameLocation(engine);
                printErrorArgs(engine, EngineError::startTagProgramFailed, &place,
                               engine.messageTexts().interpreterError.getString(), L"", definition->getId());
            }
        }
        const StrStoreEx &name = tag.tagDis.getAtt(0)->name();
        if (engine.run().cfg != nullptr && engine.run().cfg->hasOnStartTagFunctions() && name.isNotEmpty()) {
            // With no candidate the id is -1, so the lookup can still go by the element name.
            const int32_t id = tag.candidates.getCount() > 0 ? tag.candidates.get(0)->getId() : -1;
            int64_t entry = -1;
            const StrStore *function = engine.run().cfg->findTagEventFunction(CfgStore::onStartTag, name, id, &entry);
            if (function != nullptr)
                runEventFunction(engine, *function, entry, 5 | 16);
        }
        StructureStore *outline = structure(engine);
        // The tag's own node: an element closed at once (a void element) is not the current node,
        // and its parent must keep its own end-tag program.
        ZrNodeClass *node = outline != nullptr ? outline->getLastNode() : nullptr;
        // The ids for the end tag are kept on the node: the definition chosen in the loop and the
        // first candidate, each -1 when there is none. A node without a parent is passed over.
        if (node != nullptr && node->isElement() && node->getParent() != nullptr)
            node->setInt16Option(1, endTagOption(withEndProgram != nullptr ? withEndProgram->getId() : -1,
                                                 tag.candidates.getCount() > 0 ? tag.candidates.get(0)->getId() : -1));
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::runStartTagFirstFault, e);
    }
}

// Runs the program and then the event function of each matched attribute definition, with the
// language attributes ahead of the rest.
void ValEngine::runAttributePrograms()
{
    try {
        EventStageSaver stage(*this, 4);
        TagClass &tag = *tagCursor().tag;
        TagDis &dis = tag.tagDis;
        // Taken for the loop and given back after it, so that a program that ends up here again
        // gets a list of its own.
        std::vector<TagStore *> order = std::move(tagRules().attributes.programOrder);
        // Drops the entries of an earlier run; the member is lent out only to reuse its memory.
        order.clear();
        order.reserve(tagList.getCount());
        // For a tagList of id, lang, class this loop takes lang and the next one id and class,
        // giving lang, id, class. The two conditions are opposites, so each definition is run
        // exactly once, and without a language attribute the list keeps its order.
        if (tag.hasLang())
            for (uint64_t k = 0; k < tagList.getCount(); k++)
                if (isLanguageAttributeName(tagList.get(k)->getName()))
                    order.push_back(tagList.get(k));
        for (uint64_t k = 0; k < tagList.getCount(); k++)
            if (!tag.hasLang() || !isLanguageAttributeName(tagList.get(k)->getName()))
                order.push_back(tagList.get(k));
        const bool idEvents = run().cfg != nullptr && run().cfg->hasOnAttributeIDFunctions();
        for (TagStore *definition : order) {
            ZrProgramStore *program = nullptr;
            if (definition->peekValue(4) == 1) {
                program = definition->getProgram(2);
                // An empty program counts as none, so a definition that has no event function
                // either is skipped before the attribute is searched.
                if (program != nullptr && program->isEmpty())
                    program = nullptr;
            }
            const EventFunctionId *event =
                idEvents ? run().cfg->findAttributeEventFunction(definition->getId()) : nullptr;
            if (program == nullptr && event == nullptr)
                continue;
            const StrStoreInline &name = definition->getName();
            const int64_t at = dis.findAttNoCaseLen(name.getString(), static_cast<int64_t>(name.length()));
            // Index 0 is the element name and not an attribute, so it becomes -1 just like a name
            // that was not found. The index is set before the program, as the event function after
            // it needs it too.
            tagCursor().entryIndex = at > 0 ? at : -1;
            if (program != nullptr) {
                interpreter->executeProgram(program, InterpreterW::programAttribute);
                if (interpreter->getStatus().isSet()) {
                    messageTexts().interpreterError.clear();
                    interpreter->getStatus().getText(messageTexts().interpreterError);
                    const LocStore place = tagNameLocation(*this);
                    printErrorArgs(*this, EngineError::attributeProgramFailed, &place,
                                   messageTexts().interpreterError.getString(), L"", definition->getId());
                }
            }
            // Runs even when the program of the same definition has just failed.
            if (event != nullptr)
                runEventFunction(*this, event->name, -1, 5);
        }
        tagRules().attributes.programOrder = std::move(order);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::runAttributeProgramsFault, e);
    }
}

// Does for the value definitions in tagList2 what runAttributePrograms does for attributes, in
// list order. It does not set entryIndex, so the caller's choice of attribute stays in force.
void ValEngine::runAttributeValuePrograms()
{
    try {
        EventStageSaver stage(*this);
        const bool idEvents = run().cfg != nullptr && run().cfg->hasOnAttributeValueIDFunctions();
        bool staged = false;
        for (uint64_t k = 0; k < tagList2.getCount(); k++) {
            TagStore *definition = tagList2.get(k);
            if (definition->peekValue(2) == 1) {
                interpreter->executeProgram(definition->getProgram(0), InterpreterW::programAttributeValue);
                if (interpreter->getStatus().isSet()) {
                    messageTexts().interpreterError.clear();
                    interpreter->getStatus().getText(messageTexts().interpreterError);
                    const LocStore place = tagNameLocation(*this);
                    printErrorArgs(*this, EngineError::attributeValueProgramFailed, &place,
                                   messageTexts().interpreterError.getString(), L"", definition->getId());
                }
            }
            const EventFunctionId *event =
                idEvents ? run().cfg->findAttributeValueEventFunction(definition->getId()) : nullptr;
            if (event == nullptr)
                continue;
            // The phase changes to 5 just before the first event function and is set only once. If
            // no definition has an event function, this method leaves the phase alone.
            if (!staged) {
                rules().eventPhase = 5;
                staged = true;
            }
            runEventFunction(*this, event->name, -1, 5);
        }
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::runAttributeValueProgramsFault, e);
    }
}

static void raiseAttributeIgnoreColon(ValEngine &engine, TagDisAtt &entry, uint64_t index)
{
    entry.setFlag0x8();
    // -2 means the function has not been looked up yet. The result is kept in the tag rules, and
    // any other negative value means there is no such function. The entry's flag is set above in
    // either case.
    if (engine.tagRules().ignoreColonEvent == -2)
        engine.tagRules().ignoreColonEvent = findUserFunction(engine, L"onAttributeIgnore_Colon");
    if (engine.tagRules().ignoreColonEvent < 0)
        return;
    engine.tagCursor().entryIndex = static_cast<int64_t>(index);
    raiseEvent(engine, L"onAttributeIgnore_Colon", engine.tagRules().ignoreColonEvent, 5);
}

static void checkPolyglotAttributeWhitespace(ValEngine &engine, TagDisAtt &entry)
{
    if (entry.hasNoValue())
        return;
    const StrStore &value = entry.value();
    for (size_t i = 0; i < value.length(); i++) {
        const wchar_t c = value.getString()[i];
        // A plain space is accepted. The first tab or line break decides: the message points to
        // the start of the value, and the return limits it to one per attribute.
        if (c != L'\t' && c != L'\n' && c != L'\r')
            continue;
        LocStore place;
        entry.fillValueStartLocation(place);
        report(*engine.getInterpreter(), CheckMessage::polyglotAttributeWhitespace, &place);
        return;
    }
}

static void addUsedClassNames(ValEngine &engine, const StrStoreBase &value)
{
    const wchar_t *s = value.getString();
    const size_t n = value.length();
    for (size_t i = 0; i < n;) {
        // Leading, repeated and trailing white space yields no empty names: " a  b " adds "a" and
        // "b", and at the end i and j are both n, so nothing more is added.
        while (i < n && isHtmlWhitespace(s[i]))
            i++;
        size_t j = i;
        while (j < n && !isHtmlWhitespace(s[j]))
            j++;
        if (j > i)
            engine.tagRules().usedClassNames.emplace(s + i, j - i);
        i = j;
    }
}
