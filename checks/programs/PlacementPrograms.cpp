// Programs 1 and 2: text standing in an element that may not hold text directly, and block
// elements inside the element being closed. Program 124: what a div among a select's divs groups.
#include <initializer_list>
#include <memory>
#include <vector>

#include "api/MessageClass.h"
#include "api/MsgStore.h"
#include "checks/builtins/QueryNodes.h"
#include "checks/programs/CheckPrograms.h"
#include "checks/programs/NameSet.h"
#include "config/ZrNodeClass.h"
#include "core/LocStore.h"
#include "core/StrStore.h"
#include "engine/CheckReport.h"
#include "engine/ContentModels.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineRun.h"
#include "engine/EngineServices.h"
#include "engine/MessageNotes.h"
#include "engine/MessageTable.h"
#include "engine/TagClass.h"
#include "engine/TagDis.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "engine/html/HtmlRunState.h"
#include "engine/tags/TagRules.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarStore.h"

namespace {

using Names = std::vector<StrStore>;

Names names(std::initializer_list<const wchar_t *> list)
{
    Names out;
    for (const wchar_t *name : list)
        out.emplace_back(name);
    return out;
}

// The name lists of the text program, made once: it runs for every text of a document.
struct TextLists {
    Names ruby = names({L"ruby", L"rb", L"rp", L"rt"});
    Names math = names(
        {L"math", L"annotation", L"cbytes", L"ci", L"cn", L"cs", L"csymbol", L"mi", L"mn", L"mo", L"ms", L"mtext"});
    Names ul = names({L"ul", L"li"});
    Names ol = names({L"ol", L"li"});
    Names menu = names({L"menu", L"li"});
    Names dir = names({L"dir", L"li"});
    Names dl = names({L"dl", L"dt", L"dd"});
    Names table = names({L"table", L"td", L"th", L"caption"});
    Names head = names({L"head", L"title"});
    Names html = names({L"html", L"body", L"head", L"noframes"});
    Names smil = names({L"smil", L"layout"});
    Names wmlSections = names({L"do", L"go", L"onevent", L"template"});
    Names wmlSelect = names({L"select", L"option"});
    Names wmlTable = names({L"table", L"td"});
    Names wml = names({L"wml", L"p", L"pre"});
};

const TextLists &lists()
{
    static const TextLists made;
    return made;
}

// Text directly inside these is always fine (the older versions' text-level elements among them).
const wchar_t *const kTextHolding[] = {
    L"a",        L"abbr",   L"acronym", L"address", L"annotation", L"applet",  L"area",     L"audio",    L"b",
    L"bdi",      L"bdo",    L"big",     L"br",      L"button",     L"canvas",  L"caption",  L"cbytes",   L"center",
    L"ci",       L"cite",   L"cn",      L"code",    L"cs",         L"csymbol", L"data",     L"datalist", L"dd",
    L"del",      L"dfn",    L"div",     L"dt",      L"em",         L"embed",   L"fieldset", L"font",     L"h1",
    L"h2",       L"h3",     L"h4",      L"h5",      L"h6",         L"i",       L"iframe",   L"img",      L"input",
    L"ins",      L"kbd",    L"label",   L"legend",  L"li",         L"link",    L"map",      L"mark",     L"marquee",
    L"math",     L"meta",   L"meter",   L"mi",      L"mn",         L"mo",      L"ms",       L"mtext",    L"nav",
    L"noscript", L"object", L"option",  L"output",  L"p",          L"picture", L"pre",      L"progress", L"q",
    L"ruby",     L"s",      L"samp",    L"script",  L"select",     L"slot",    L"small",    L"span",     L"strike",
    L"strong",   L"sub",    L"summary", L"sup",     L"svg",        L"td",      L"template", L"textarea", L"th",
    L"time",     L"title",  L"tt",      L"u",       L"var",        L"video",   L"wbr",      nullptr};

const checks::NameSet &textHolding()
{
    static const checks::NameSet made{kTextHolding};
    return made;
}

const wchar_t *const kBlockLevel[] = {L"address",  L"blockquote", L"center",  L"dir",   L"div",      L"dl",
                                      L"fieldset", L"form",       L"h1",      L"h2",    L"h3",       L"h4",
                                      L"h5",       L"h6",         L"isindex", L"menu",  L"noframes", L"noscript",
                                      L"ol",       L"p",          L"pre",     L"table", L"ul",       nullptr};

LocStore textPlace(const InterpreterW &interpreter)
{
    LocStore place;
    getDefaultMessageLocation(interpreter, place, InterpreterW::msgError);
    return place;
}

// A record straight into the store, past the funnel: numbered after its type's count, engine
// code -1, with the row's type, id and text.
void addRecord(InterpreterW &interpreter, CheckMessage checkMessage, const CheckArgs &args = {})
{
    ValEngine *engine = interpreter.getEngine();
    MsgStore *store = engine != nullptr ? messageStore(*engine) : nullptr;
    if (store == nullptr)
        return;
    const MessageTable::Row &row = MessageTable::check(checkMessage);
    const StrStore text = composeCheckMessage(checkMessage, args, {}, showMoreInfoLinks(*engine));
    auto message = std::make_unique<MessageClass>(store);
    const uint32_t *count = store->counts.ofType(row.type);
    const LocStore place = textPlace(interpreter);
    message->set(place.isValid() ? &place : nullptr, count != nullptr ? static_cast<int32_t>(*count) + 1 : 1, -1,
                 row.type, text, row.msgId);
    MessageClass *taken = message.release();
    store->add_TakesMessage(&taken);
}

bool readDocumentType(InterpreterW &interpreter, int64_t &type)
{
    const SymbolValueEntry *entry = interpreter.getVariables().find(SymbolName(L"documenttype"));
    if (entry == nullptr || !entry->value.isNumber())
        return false;
    type = entry->value.getInt();
    return true;
}

void htmlText(InterpreterW &interpreter, ValEngine &engine)
{
    const ZrNodeClass *container = currentNode(engine);
    const bool element = container != nullptr && container->isElement() && container->getTagName() != nullptr;
    if (element && textHolding().contains(container->getTagName()->getString()))
        return;
    const uint32_t docType = getDocTypeFlags(engine);
    const bool html5Declaration = (docType & 0x40000) != 0 && !isSvgDocument(engine) && !isMathMlDocument(engine);
    if (!html5Declaration && content::checkRange(interpreter, 1, lists().ruby) != 0)
        return;
    if (content::checkRange(interpreter, 1, lists().math) != 0)
        return;
    const wchar_t *list = nullptr;
    CheckMessage listMessage = CheckMessage::textInList;
    int64_t answer = 0;
    if ((answer = content::checkRange(interpreter, 0, lists().ul)) != 0) {
        list = L"ul";
    } else if ((answer = content::checkRange(interpreter, 0, lists().ol)) != 0) {
        list = L"ol";
    } else if (!isHtml5OrNoDocType(engine) && (answer = content::checkRange(interpreter, 0, lists().menu)) != 0) {
        list = L"menu";
        listMessage = CheckMessage::textInMenu;
    } else if ((answer = content::checkRange(interpreter, 0, lists().dir)) != 0) {
        list = L"dir";
        listMessage = CheckMessage::textInDir;
    }
    if (list == nullptr) {
        if (content::checkRange(interpreter, 1, lists().dl) != 0)
            return;
        if (content::checkRange(interpreter, 1, lists().table) != 0)
            return;
        if (content::checkRange(interpreter, 1, lists().head) != 0)
            return;
        if ((docType & (0x2 | 0x40 | 0x200)) != 0) {
            const LocStore place = textPlace(interpreter);
            if (element)
                report(interpreter, CheckMessage::textOutsideContainerStrict, &place,
                       {.text1 = container->getTagName()->getString()}, {L"in-element"});
            else
                report(interpreter, CheckMessage::textOutsideContainerStrict, &place);
            return;
        }
        content::checkRange(interpreter, 1, lists().html);
        return;
    }
    if (answer != 1)
        return;
    const StrStore article(content::articleFor(StrStore(list)));
    addRecord(interpreter, listMessage, {.text1 = article.getString(), .text2 = list});
}

}  // namespace

namespace checks {

int64_t runProgram1(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    int64_t type = -1;
    if (engine == nullptr || !readDocumentType(interpreter, type))
        return 0;
    switch (type) {
    case 0:
    case 4: htmlText(interpreter, *engine); break;
    case 1: content::checkRange(interpreter, 1, lists().smil); break;
    case 3:
        if (content::checkTextInSections(interpreter, 0x3, lists().wmlSections, true) != 0)
            break;
        if (content::checkRange(interpreter, 1, lists().wmlSelect) != 0)
            break;
        if (content::checkRange(interpreter, 1, lists().wmlTable) != 0)
            break;
        content::checkRange(interpreter, 1, lists().wml);
        break;
    case 5: addRecord(interpreter, CheckMessage::textInInserterFile); break;
    default: break;
    }
    return 0;
}

int64_t runProgram2(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr || !isProgramFlag(interpreter, 56))
        return 0;
    // Runs at every end tag: the name list is built once, and the elements below the closed
    // one are looked up in what the run already knows of its children.
    static const std::vector<StrStore> names = [] {
        std::vector<StrStore> list;
        for (const wchar_t *const *name = kBlockLevel; *name != nullptr; name++)
            list.emplace_back(*name);
        return list;
    }();
    const ZrNodeClass *section = currentNodeLastChild(*engine);
    if (section == nullptr)
        return 0;
    const std::vector<const ZrNodeClass *> &answer = content::firstElementsNamed(*engine, *section, names);
    bool any = false;
    for (const ZrNodeClass *found : answer)
        any = any || found != nullptr;
    if (!any)
        return 0;
    // The run's answer is filled again by the next call: the messages below take a copy.
    const std::vector<const ZrNodeClass *> firsts = answer;
    const TagClass *tag = engine->getCurrentTag();
    const TagDisAtt *entry = tag != nullptr && tag->tagDis.count > 0 ? tag->tagDis.getEntry(0) : nullptr;
    const StrStore current(entry != nullptr ? entry->name().getString() : L"");
    LocStore opened;
    section->getTagNameLocation(opened);
    const int64_t openLine = opened.getLine() > 0 ? opened.getLine() : 0;
    SymbolValueStore &variables = interpreter.getVariables();
    for (const ZrNodeClass *found : firsts) {
        variables.setVariableInt(L"checktagusedopenlinenum", openLine);
        if (found == nullptr)
            continue;
        const StrStore *foundName = found->getTagName();
        StrStore block(foundName != nullptr ? foundName->getString() : L"");
        StrStore kept(block);  // the store takes its value over
        variables.setVariableString(L"checktagusedtagname", kept);
        const LocStore place = tagNameLocation(*engine);
        report(interpreter, CheckMessage::blockInClosedElement, &place,
               {.text1 = block.getString(), .text2 = current.getString(), .int1 = static_cast<int32_t>(openLine)});
    }
    return 0;
}

// What a div being closed may hold as a select's grouping: 1 what a select's div may (its
// parent is a select, or a div of a select, no optgroup or option open inside it), 2 what an
// optgroup's div may (its parent is an optgroup, or a div of an optgroup open inside the
// select), 0 neither. The open-element index answers for the divs in divs by look-ups: a walk
// up from every nested div would take n^2/2 steps on n unclosed ones.
int64_t runProgram124(InterpreterW &interpreter)
{
    const ZrNodeClass *parent = queries::parentElement(interpreter);
    const StrStore *name = parent != nullptr ? parent->getTagName() : nullptr;
    const ValEngine *engine = interpreter.getEngine();
    if (name == nullptr || engine == nullptr)
        return 0;
    if (name->equalsNoCase(L"select"))
        return 1;
    if (name->equalsNoCase(L"optgroup"))
        return 2;
    if (!name->equalsNoCase(L"div"))
        return 0;
    const OpenElementIndex &open = engine->htmlRun().openElements;
    const OpenElementIndex::Open select = open.innermost(L"select");
    if (!select || open.innermost(L"option").isInside(select))
        return 0;
    return open.innermost(L"optgroup").isInside(select) ? 2 : 1;
}

}  // namespace checks
