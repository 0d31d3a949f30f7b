// Built-ins that act on the document as a whole: stopping the validation, handing embedded
// documents (an iframe's srcdoc, an element's content) to the engine as nested documents,
// checking JSON with its structured data, checking CSS, reading the job's HTTP response
// headers and restricting the link-check program to chosen tags.
#include <memory>

#include "api/FlagValues.h"
#include "api/JobClass.h"
#include "api/StructureStore.h"
#include "checks/builtins/DocumentBuiltins.h"
#include "checks/builtins/ValidatorHandlers.h"
#include "config/ZrNodeClass.h"
#include "core/AsciiCase.h"
#include "core/StrStoreEx.h"
#include "core/WideText.h"
#include "engine/CheckReport.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineServices.h"
#include "engine/ServerCode.h"
#include "engine/StyleLink.h"
#include "engine/TagClass.h"
#include "engine/TagDis.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "engine/json/JsonLdChecks.h"
#include "engine/nested/NestedDocuments.h"
#include "rules/interp/BuiltinTable.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/JsonVarStore.h"
#include "rules/lang/ProgramTokenClass.h"
#include "rules/lang/VarStore.h"
#include "rules/lang/ZrProgramStore.h"
#include "text/FileStore.h"

namespace {

// 1056 is 1024 + 32, so this mask covers two event modes, while the two constants after it are a
// single bit each.
constexpr uint32_t kAttributePrograms = 1056;
constexpr uint32_t kStartTagProgram = 1;
constexpr uint32_t kEndTagProgram = 16;
// Tested only by checkEmbeddedDocument. process_checkDocument passes flags 0, so a rule program's
// own call does not set it.
constexpr uint32_t kDataUrlFromEngine = 0x40000;

// Tokens with openRemovedFlag no longer have their "(" in the stream, so none is read for them and
// only an earlier failure of the call stops it.
bool openUnlessRemoved(BuiltinCall &call, const wchar_t *context)
{
    return call.token.hasFlag(ProgramTokenClass::openRemovedFlag) ? !call.failed() : call.open(context);
}

// "(" [integer] ")": false after an error; given tells whether the integer was there.
bool readOptionalInt(BuiltinCall &call, const wchar_t *context, int64_t &value)
{
    // A prepared argument sits in the sub-token, so nothing is read from the stream, not even the
    // ")".
    if (call.token.hasPreparsedArgs() && call.token.getSubToken() != nullptr) {
        value = call.token.getSubToken()->getIntValue();
        return true;
    }
    if (!openUnlessRemoved(call, context))
        return false;
    // "()" succeeds and leaves value untouched, so callers set their default first: with their 0,
    // "()" and "(0)" come out the same.
    if (call.view.acceptRightParenthesis())
        return true;
    return call.argInt(value) && call.close(context);
}

// The pointer leads into the tag at the engine's cursor and is not owned by the caller; null
// without an engine or a current tag.
TagDis *currentTagDis(ValEngine *engine)
{
    return engine != nullptr && engine->tagCursor().tag != nullptr ? &engine->tagCursor().tag->tagDis : nullptr;
}

// Entry 0 of a tag's entries holds its name, which is why attribute indexes start at 1.
const StrStore *currentTagName(ValEngine *engine)
{
    TagDis *dis = currentTagDis(engine);
    const TagDisAtt *entry = dis != nullptr && dis->count > 0 ? dis->getEntry(0) : nullptr;
    return entry != nullptr ? &entry->name() : nullptr;
}

TagDisAtt *attributeAt(ValEngine *engine, int64_t index)
{
    TagDis *dis = currentTagDis(engine);
    // The test below 1 must precede the cast: 0 would give the tag name's entry, and -1 would turn
    // into a huge unsigned index.
    if (dis == nullptr || index < 1 || !dis->isValidIndex(static_cast<uint64_t>(index)))
        return nullptr;
    return dis->getEntry(static_cast<uint64_t>(index));
}

// The element of the document tree for the current tag's name, after the gate of the element
// forms; null when there is none.
ZrNodeClass *elementOfCurrentTag(InterpreterW &interpreter, const wchar_t *name)
{
    ValEngine *engine = interpreter.getEngine();
    StructureStore *tree = engine != nullptr ? structureStore(*engine) : nullptr;
    // A result other than null therefore also proves that the engine and its tree exist, and
    // callers dereference structureStore(*engine) on the strength of that.
    if (tree == nullptr || !interpreter.isProgramTypeIn(kEndTagProgram, name))
        return nullptr;
    const StrStore *tag = currentTagName(engine);
    return tag != nullptr ? tree->findNode(*tag) : nullptr;
}

bool jobHasHeaders(const ValEngine *engine)
{
    const JobClass *job = engine != nullptr ? engine->getJobContext().job : nullptr;
    return job != nullptr && job->headerLines && job->headerLines->getLineCount() > 0;
}

// A header line: the name (any case) directly followed by ':'; the rest trimmed in value.
bool headerLineValue(const LineRef &line, const StrStore &name, StrStore &value)
{
    // The length test makes the character after the name readable. The ':' test keeps a name from
    // matching a longer one: "Age" is refused for "Agent: x", where 'n' stands at index 3. "Age:"
    // matches with an empty value.
    if (!line || line->length() <= name.length() || !line->beginsWithNoCase(name) ||
        line->getString()[name.length()] != L':')
        return false;
    value.clear();
    // For "Content-Type: text/html" and a name of 12 characters, copying starts at index 13 and
    // takes 23 - 12 - 1 = 10 characters, " text/html", which the trim cuts to "text/html".
    value.append(line->getString() + name.length() + 1, static_cast<int64_t>(line->length() - name.length() - 1));
    value.trimHtmlWhitespace();
    return true;
}

// The name argument of the header built-ins: a literal, or one evaluated argument and ")";
// false when the call has nothing to look up.
bool readHeaderName(BuiltinCall &call, const wchar_t *context, StrStore &name)
{
    if (call.token.hasPreparsedArgs() && call.token.getSubToken() != nullptr) {
        name = *call.token.getSubToken();
        return true;
    }
    VarStore value;
    if (!openUnlessRemoved(call, context) || !call.argValue(value) || !call.close(context))
        return false;
    // An argument that evaluates to something other than a string ends the lookup here, after the
    // whole call has been read.
    const StrStore *text = value.getStringIfString();
    if (text == nullptr)
        return false;
    name = *text;
    return true;
}

}  // namespace

void checkEmbeddedDocument(InterpreterW &interpreter, int64_t index, uint32_t flags)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr)
        return;
    // A start-tag program gets the attribute form only with an explicit index; without one it goes
    // on to the element form, whose gate asks for an end-tag program.
    if (interpreter.isEventMode(kAttributePrograms) || (interpreter.isEventMode(kStartTagProgram) && index > 0)) {
        if (index < 1)
            index = engine->tagCursor().entryIndex;
        // The caller's flag is translated to the queue's own and other bits are dropped. An index
        // that is still not an attribute's, even after the cursor's was taken, queues nothing.
        if (TagDisAtt *attribute = attributeAt(engine, index))
            queueAttributeDocument(*engine, *attribute,
                                   (flags & kDataUrlFromEngine) != 0 ? uint32_t{embeddedDataUrl} : 0u);
        return;
    }
    ZrNodeClass *element = elementOfCurrentTag(interpreter, L"checkDocument()");
    if (element == nullptr)
        return;
    StrStoreEx text;
    int state = 0;
    structureStore(*engine)->nodeText(text, element, 65, &state);
    // The title names the nested document after its element, as in "<noscript> document".
    StrStore title(L"<");
    if (const StrStore *tag = element->getTagName())
        title.append(*tag);
    title.append(L"> document");
    queueEmbeddedDocument(*engine, text, &title, embeddedDecoded);
}

void checkJsonText(InterpreterW &interpreter, const StrStoreEx &text, uint32_t flags)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr)
        return;
    // Without bit 0x1 the text is plain JSON: its members are no structured data.
    if (!checkJsonText(*engine, text, (flags & 0x1) != 0 ? 0 : 0x1) || (flags & 0x1) == 0)
        return;
    JsonVarStore data;
    // The text is parsed again, this time into values. A valid scalar such as 42 is no array and
    // has no structured data to check.
    if (data.fromJsonStrStore(text) && data.isArray())
        checkJsonLdData(interpreter, data, 0);
}

int64_t process_abortValidation(BuiltinCall &call)
{
    // A call whose parentheses cannot be read returns before the flag is set, so it aborts
    // nothing.
    if (!openUnlessRemoved(call, L" for abortValidation()") || !call.close(L" for abortValidation()"))
        return 0;
    if (ValEngine *engine = call.interpreter.getEngine())
        engine->setAbortFlag();
    return 0;
}

// checkDocument([attribute index])
int64_t process_checkDocument(BuiltinCall &call)
{
    int64_t index = 0;
    if (!readOptionalInt(call, L" for checkDocument()", index))
        return 0;
    checkEmbeddedDocument(call.interpreter, index, 0);
    return 0;
}

// checkJSON([flags])
int64_t process_checkJSON(BuiltinCall &call)
{
    int64_t flags = 0;
    if (!readOptionalInt(call, L" for checkJSON()", flags))
        return 0;
    InterpreterW &interpreter = call.interpreter;
    ValEngine *engine = interpreter.getEngine();
    // The option is tested after the arguments are read, so the call is consumed from the stream
    // even when JSON checking is off.
    if (engine == nullptr || !engine->isOptionSet(JsonCheckerFlag::jsonChecking))
        return 0;
    // The argument holds flags, not an index, so the attribute form takes the one at the cursor.
    if (interpreter.isEventMode(kAttributePrograms)) {
        if (TagDisAtt *attribute = attributeAt(engine, engine->tagCursor().entryIndex))
            checkJsonText(interpreter, attribute->valueText(), static_cast<uint32_t>(flags));
        return 0;
    }
    ZrNodeClass *element = elementOfCurrentTag(interpreter, L"checkJSON()");
    if (element == nullptr)
        return 0;
    StrStoreEx text;
    int state = 0;
    structureStore(*engine)->nodeText(text, element, 1, &state);
    checkJsonText(interpreter, text, static_cast<uint32_t>(flags));
    return 0;
}

// checkStyle(flags)
int64_t process_checkStyle(BuiltinCall &call)
{
    int64_t flags = 0;
    // The flags are required here, so readOptionalInt, which accepts "()", does not fit.
    if (call.token.hasPreparsedArgs() && call.token.getSubToken() != nullptr) {
        flags = call.token.getSubToken()->getIntValue();
    } else if (!openUnlessRemoved(call, L" for checkStyle()") || !call.argInt(flags) ||
               !call.close(L" for checkStyle()")) {
        return 0;
    }
    InterpreterW &interpreter = call.interpreter;
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr || !engine->isOptionSet(StyleCheckerFlag::cssChecking))
        return 0;
    // Bits 0x1 and 0x4 select the style attribute form and win over 0x2. Only 0x4 is passed on:
    // flags 1 or 3 give 0, flags 4, 5 or 6 give 4.
    if ((flags & 0x5) != 0) {
        setTagDisStyleSsg(*engine, static_cast<uint32_t>(flags & 0x4));
        return 0;
    }
    if ((flags & 0x2) == 0)
        return 0;
    ZrNodeClass *element = elementOfCurrentTag(interpreter, L"checkStyle()");
    if (element == nullptr)
        return 0;
    StrStoreEx text;
    int wrapped = 0;
    structureStore(*engine)->nodeText(text, element, 3, &wrapped);
    // Server code is collapsed in the text itself, so this has to come before the CSS checker
    // parses it.
    if (!engine->run().hasResponseHeaders && engine->isOptionSet(ValidatorFlag::serverCode))
        collapseServerCodeIn(*engine, text, true, true);
    // The count rises only for a wrapped text, since && skips the increment otherwise, and
    // comparing with 1 reports the first such element alone.
    if (wrapped != 0 && incrementMsgCount(interpreter, L"style_CSS_in_comment_not_recommended_msgcount") == 1) {
        StrStoreEx start;
        int ignored = 0;
        structureStore(*engine)->nodeText(start, element, 1, &ignored);
        LocStore where;
        if (start.isNotEmpty()) {
            start.getLocation(where, 0, 0);
            where.shiftLeft(1);
            where.setLength(4);
        }
        // Without a first character to point at, where has no line and the message is reported
        // with a null place.
        report(interpreter,
               isHtml5OrNoDocType(*engine) ? CheckMessage::styleInComment : CheckMessage::styleInCommentOlderHtml,
               where.getLine() > 0 ? &where : nullptr);
    }
    const StyleCheckerCalls *css = styleCheckerCalls();
    // The checker is reached through a table of calls that may be absent; the comment message
    // above does not depend on it.
    if (css != nullptr && css->parseStyleElement != nullptr && engine->getStyleChecker() != nullptr)
        css->parseStyleElement(engine->getStyleChecker(), text,
                               isDocTypeFlag0x1000000(*engine) && element->hasAttribute(L"amp-runtime"));
    return 0;
}

// getHTTPHeaderValue(name): the values of the job's header lines of that name, in order.
int64_t process_getHTTPHeaderValue(BuiltinCall &call)
{
    // Clearing first means each early return below leaves an empty result instead of an old value.
    call.result.clear();
    StrStore name;
    const bool preparsed = call.token.hasPreparsedArgs() && call.token.getSubToken() != nullptr;
    ValEngine *engine = call.interpreter.getEngine();
    // A prepared name leaves nothing to read, so this can stop at once. Otherwise the argument
    // must be read from the stream before the headers are tested.
    if (preparsed && !jobHasHeaders(engine))
        return 0;
    if (!readHeaderName(call, L" for getHTTPHeaderValue()", name) || name.isEmpty() || !jobHasHeaders(engine))
        return 0;
    const FileStore &lines = *engine->getJobContext().job->headerLines;
    StrStore value;
    uint64_t found = 0;
    for (int64_t i = 0; i < lines.getLineCount(); i++) {
        if (!headerLineValue(lines.getLine(i), name, value))
            continue;
        // The result becomes an array only at the first match, so a name with no lines leaves it
        // cleared, not an empty array. Elements are numbered by match: two matching lines give 0
        // and 1 wherever they stand.
        if (found == 0)
            call.result.setToEmptyArray();
        call.result.setElementStr(found++, value);
    }
    return 0;
}

// The answer is the return value, 1 or 0; an unreadable or empty name and a missing job all count
// as 0.
int64_t process_hasHTTPHeader(BuiltinCall &call)
{
    StrStore name;
    if (!readHeaderName(call, L" for hasHTTPHeader()", name) || name.isEmpty())
        return 0;
    const ValEngine *engine = call.interpreter.getEngine();
    const JobClass *job = engine != nullptr ? engine->getJobContext().job : nullptr;
    return job != nullptr && job->hasHeaderLine(name) ? 1 : 0;
}

// runLinkCheckProgramForTags(name, ...): the first call in a document wins.
int64_t process_runLinkCheckProgramForTags(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for runLinkCheckProgramForTags()";
    if (!openUnlessRemoved(call, context))
        return 0;
    ValEngine *engine = call.interpreter.getEngine();
    // An existing list marks that an earlier call has run, so the remaining arguments are skipped
    // without being evaluated.
    if (engine == nullptr || engine->run().linkCheckTagNames) {
        call.skipRest();
        return 0;
    }
    // The list is set before any name is read, so even "()" leaves one behind, empty, and later
    // calls are skipped.
    engine->run().linkCheckTagNames = std::make_unique<PointerArrayManagerT<StrStore>>(true);
    if (call.view.acceptRightParenthesis())
        return 0;
    do {
        auto name = std::make_unique<StrStore>();
        // The name is still held by its unique_ptr here, so a failed argument frees it; names
        // pushed before stay in the list. After release() the list holds the pointer.
        if (!call.argText(*name))
            return 0;
        engine->run().linkCheckTagNames->push(name.release());
    } while (call.view.acceptComma());
    call.close(context);
    return 0;
}
