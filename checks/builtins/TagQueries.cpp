// The current tag and attribute queries: the tag's name, its attributes by index or name,
// their values as written, decoded or shaped, their places in the source, and the parent
// element's name and state. In end-tag programs the "ForStartTag" forms read the closed
// element's attributes as the outline recorded them.
#include "api/StructureStore.h"
#include "checks/builtins/QueryNodes.h"
#include "checks/builtins/ValidatorHandlers.h"
#include "config/ZrNodeClass.h"
#include "core/LocStore.h"
#include "core/MessageIds.h"
#include "core/TextRows.h"
#include "core/WideText.h"
#include "engine/EngineServices.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/VarStore.h"

namespace {

// Mask handed to isProgramTypeIn: 1329 is 1024 + 256 + 32 + 16 + 1. hasAtt passes 1313 instead,
// the same bits without 16.
constexpr uint32_t kTagPrograms = 1329;

// getAttValueEx flags.
constexpr uint32_t kDecoded = 0x1;
// Counts only while kDecoded is clear: flags 2 choose the written value, while 0, 1 and 3 choose
// the decoded one.
constexpr uint32_t kAsWritten = 0x2;
constexpr uint32_t kTrim = 0x4;
// Suppresses the status error for a missing attribute; the value is empty with or without it.
constexpr uint32_t kAbsentOk = 0x8;
// Honoured only for lookups by name; a numeric index ignores it.
constexpr uint32_t kEnclosing = 0x10;
// getAttValueForStartTag gives this bit another meaning when combined with kEnclosing: a marker
// text for a name that was not found.
constexpr uint32_t kCollapse = 0x20;
constexpr uint32_t kNoSpaces = 0x40;

// Wider than isHtmlWhitespace by the vertical tab. Trimming, removal and word splitting use this
// test, while collapsing and the emptiness query use the narrower one.
bool isWhiteSpace(wchar_t c)
{
    return isHtmlWhitespace(c) || c == L'\v';
}

// 0x4 trims, 0x20 trims and makes every run of HTML white space one space, 0x40 removes every
// run of white space; in that order, each in one pass.
void shapeValue(StrStore &text, uint32_t flags)
{
    // Decoding and lookup bits do not shape, so without one of these three the text is left as it
    // is.
    if ((flags & (kTrim | kCollapse | kNoSpaces)) == 0)
        return;
    const wchar_t *chars = text.getString();
    const size_t n = text.length();
    // The kept part is the half-open range from first to last. Removal alone needs no trimming,
    // since the loop below drops white space at the ends as well.
    size_t first = 0, last = n;
    if ((flags & (kTrim | kCollapse)) != 0) {
        while (first < last && isWhiteSpace(chars[first]))
            first++;
        while (last > first && isWhiteSpace(chars[last - 1]))
            last--;
    }
    // The result is built apart because chars still points into text until the loop is done.
    std::wstring out;
    out.reserve(last - first);
    for (size_t i = first; i < last; i++) {
        const wchar_t c = chars[i];
        if ((flags & kNoSpaces) != 0 && isWhiteSpace(c))
            continue;
        // With flags 0x20, "  a \n b " is first trimmed to "a \n b"; the first space is pushed,
        // the line feed and second space find a space at the back and are dropped, giving "a b".
        // With 0x60 the removal test above comes first and gives "ab".
        if ((flags & kCollapse) != 0 && isHtmlWhitespace(c)) {
            if (out.empty() || out.back() != L' ')
                out.push_back(L' ');
            continue;
        }
        out.push_back(c);
    }
    text.setString(out.c_str());
}

// Points into the current tag rather than at a copy, so the pointer must not outlive that tag. It
// is null without an engine or a current tag, and callers have to test for that.
TagDis *tagOf(const ValEngine *engine)
{
    TagClass *tag = engine != nullptr ? engine->getCurrentTag() : nullptr;
    return tag != nullptr ? &tag->tagDis : nullptr;
}

// Returns a reference into the entry; callers copy it before shaping, so the tag keeps its own
// value unchanged.
const StrStore &chosenValue(const TagDisAtt &entry, uint32_t flags)
{
    const bool written = (flags & kDecoded) == 0 && (flags & kAsWritten) != 0;
    return written ? static_cast<const StrStore &>(entry.value()) : entry.resolvedValue();
}

// The value being checked by an attribute-value program, as written.
bool valueBeingChecked(const InterpreterW &interpreter, StrStore &out)
{
    if (!interpreter.isEventMode(InterpreterW::programAttributeValue))
        return false;
    // The engine is dereferenced untested: both callers return earlier when it is null.
    const TagDisAtt *attribute = currentAttribute(*interpreter.getEngine());
    if (attribute != nullptr)
        out.assign(attribute->value());
    else
        out.clear();
    // True even when there is no current attribute: the program kind alone decides, and the caller
    // then stops with an empty value instead of raising an index error.
    return true;
}

// Only records the error in the status; the caller still returns normally, with the value it
// cleared at its start.
void setIndexError(InterpreterW &interpreter)
{
    interpreter.getStatus().setError(MessageId::tagQueryAttributeIndexOutRangeGetattvalueexError,
                                     textRow(TextRow::tagQueryAttributeIndexOutRangeGetattvalueex));
}

// copyAttValueEx: by index.
void attValueByIndex(InterpreterW &interpreter, int64_t index, uint32_t flags, StrStore &out)
{
    // Cleared before any test, so each early return below leaves an empty value and not the
    // caller's old text.
    out.clear();
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr || !interpreter.isProgramTypeIn(kTagPrograms, L"getAttValueEx()"))
        return;
    // Index -1 means the value being checked, but only in attribute-value programs. Elsewhere it
    // falls through to the range test and counts as out of range like other negative numbers.
    if (index == -1 && valueBeingChecked(interpreter, out)) {
        shapeValue(out, flags);
        return;
    }
    const TagDis *dis = tagOf(engine);
    // The sign is tested before the cast, because a negative index would turn into a huge unsigned
    // one. A valid index can still have a null entry, which is treated as missing too.
    if (dis == nullptr || index < 0 || !dis->isValidIndex(static_cast<uint64_t>(index)) ||
        dis->getEntry(static_cast<uint64_t>(index)) == nullptr) {
        if ((flags & kAbsentOk) == 0)
            setIndexError(interpreter);
        return;
    }
    out.assign(chosenValue(*dis->getEntry(static_cast<uint64_t>(index)), flags));
    shapeValue(out, flags);
}

// The value an element of the outline records for the name (the tag-name record excluded).
bool recordedValue(const ZrNodeClass *node, const StrStore &name, StrStore &out)
{
    if (node == nullptr || !node->isElement())
        return false;
    NodeAttributeClass *record = node->findAttributeNoCase(name, 1);
    if (record == nullptr)
        return false;
    // A record without a copyable value still counts as found, with empty text. That keeps
    // "present but empty" apart from "absent" and ends an enclosing search at this element.
    if (!record->copyValueTo(out))
        out.clear();
    return true;
}

// getAttValueExByName.
void attValueByName(InterpreterW &interpreter, const StrStore &name, uint32_t flags, StrStore &out)
{
    out.clear();
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr)
        return;
    // The enclosing search begins at the current node itself and moves outward to the first
    // element that records the name. It ends at the root or at a node that is no element, is not
    // restricted to program kinds, and raises no error when nothing is found.
    if ((flags & kEnclosing) != 0) {
        for (const ZrNodeClass *node = currentNode(*engine); queries::isElementNode(node); node = node->getParent())
            if (recordedValue(node, name, out))
                break;
        shapeValue(out, flags);
        return;
    }
    if (!interpreter.isProgramTypeIn(kTagPrograms, L"getAttValueEx()"))
        return;
    const TagDis *dis = tagOf(engine);
    // 0 stands for "not found" here, since entry 0 is the tag's own name and attributes start at
    // 1.
    const int64_t index = dis != nullptr ? dis->findAtt(name) : 0;
    // In attribute-value programs an unknown name answers the value being checked, so the error
    // below is not reached there.
    if (index == 0 && valueBeingChecked(interpreter, out)) {
        shapeValue(out, flags);
        return;
    }
    // An index above 0 can only come from findAtt, so dis is known to be non-null at this point.
    if (index > 0 && dis->getEntry(static_cast<uint64_t>(index)) != nullptr) {
        out.assign(chosenValue(*dis->getEntry(static_cast<uint64_t>(index)), flags));
    } else if ((flags & kAbsentOk) == 0) {
        StrStore text(textRow(TextRow::tagQueryAttributeIndex));
        text.append(StrStore(index))
            .append(textRow(TextRow::tagQueryForQuoted))
            .append(name)
            .append(textRow(TextRow::tagQueryOutRangeGetattvalueex));
        interpreter.getStatus().setError(MessageId::attValueByNameError, text);
    }
    shapeValue(out, flags);
}

// The argument's type decides, not its content: the text "2" is looked up as an attribute name,
// the number 2 as an index.
void attValueOf(InterpreterW &interpreter, const VarStore &which, uint32_t flags, StrStore &out)
{
    if (const StrStore *name = which.getStringIfString())
        attValueByName(interpreter, *name, flags, out);
    else
        attValueByIndex(interpreter, which.getInt(), flags, out);
}

// gateName is the call name given to the program-kind check. A wrong program kind, a missing tag
// and an absent attribute all come back as 0, so callers that need to tell them apart must look at
// the status.
int64_t attIndex(InterpreterW &interpreter, const StrStore &name, const wchar_t *gateName)
{
    if (!interpreter.isProgramTypeIn(kTagPrograms, gateName))
        return 0;
    const TagDis *dis = tagOf(interpreter.getEngine());
    return dis != nullptr ? dis->findAtt(name) : 0;
}

// In end-tag programs: the index (from 1) of the name among the closed element's records.
int64_t closedElementIndex(const ValEngine *engine, const StrStore &name)
{
    const ZrNodeClass *closed = queries::closedElement(engine);
    if (closed == nullptr || !closed->isElement())
        return 0;
    int64_t index = 0;
    // Position 0 is no attribute, so a hit there is reported as not found; index is read only
    // after the lookup has succeeded.
    return closed->getAttributeIndexNoCase(name, &index) && index > 0 ? index : 0;
}

// Decides where the "ForStartTag" queries read: the closed element's records in end-tag programs,
// the current tag's entries in the others. An index is only meaningful against the source it came
// from.
bool inEndTagProgram(const InterpreterW &interpreter)
{
    return interpreter.isEventMode(InterpreterW::programEndTag);
}

// Null covers a missing tag, a negative or too large index, and a valid index whose entry is null.
// Callers that must separate the last case ask outOfRange first.
const TagDisAtt *entryAt(const ValEngine *engine, int64_t index)
{
    const TagDis *dis = tagOf(engine);
    if (dis == nullptr || index < 0 || !dis->isValidIndex(static_cast<uint64_t>(index)))
        return nullptr;
    return dis->getEntry(static_cast<uint64_t>(index));
}

// hasEqual and isAttValueEmpty raise an error when this is true, but answer a plain 0 for a valid
// index with a null entry.
bool outOfRange(const ValEngine *engine, int64_t index)
{
    const TagDis *dis = tagOf(engine);
    return dis == nullptr || index < 0 || !dis->isValidIndex(static_cast<uint64_t>(index));
}

}  // namespace

// ---- Parent element names (read like variables) ----

int64_t process_CurrentParentTagName(BuiltinCall &call)
{
    const ZrNodeClass *parent = queries::parentElement(call.interpreter);
    const StrStore *name = parent != nullptr ? parent->getTagName() : nullptr;
    if (name != nullptr)
        call.text().assign(*name);
    else
        call.text().clear();
    return 0;
}

namespace {
// No parent and a place without a positive line both give 0, so callers can read 0 as "no line
// known".
int64_t parentLine(const ZrNodeClass *parent)
{
    if (parent == nullptr)
        return 0;
    LocStore place;
    parent->getTagNameLocation(place);
    return place.getLine() > 0 ? place.getLine() : 0;
}
}  // namespace

int64_t process_CurrentParentTagNameLine(BuiltinCall &call)
{
    return parentLine(queries::parentElement(call.interpreter));
}

int64_t process_CurrentParentTagNameLineEx(BuiltinCall &call)
{
    const ZrNodeClass *parent = queries::parentElement(call.interpreter);
    const int64_t line = parentLine(parent);
    if (parent == nullptr || !parent->isFlag80()) {
        call.result.setInt(line);
        return 0;
    }
    StrStore text(line);
    text.append(textRow(TextRow::tagQueryImpliedTag));
    call.result.setStrStoreMove(text);
    return 0;
}

// Answers 1 only for a parent that exists, is not implied and has 0 in getValue(0); without a
// parent the answer is 0.
int64_t process_CurrentParentTagRequiresExplicitEndTag(BuiltinCall &call)
{
    const ZrNodeClass *parent = queries::parentElement(call.interpreter);
    return parent != nullptr && !parent->isFlag80() && parent->getValue(0) == 0 ? 1 : 0;
}

int64_t process_isCurrentParentTagAMPElement(BuiltinCall &call)
{
    const ZrNodeClass *parent = queries::parentElement(call.interpreter);
    const StrStore *name = parent != nullptr ? parent->getTagName() : nullptr;
    const bool amp = name != nullptr && name->beginsWithNoCase(L"amp-");
    // Two built-ins share this handler and the entry's kind picks the negated one. With no parent
    // or no name amp is false, so the negated form answers 1.
    return call.entry.kind == tkIsCurrentParentTagNotAMPElement ? !amp : amp;
}

int64_t process_isCurrentParentTagImplied(BuiltinCall &call)
{
    const ZrNodeClass *parent = queries::parentElement(call.interpreter);
    return parent != nullptr && parent->isFlag80() ? 1 : 0;
}

// ---- The current tag ----

int64_t process_getTagName(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for getTagName()";
    // A missing parenthesis is left in the status; the name is answered all the same.
    if (call.view.acceptKind(tkLeftParenthesis))
        call.view.expectRightParenthesis(context);
    call.text().clear();
    // Entry 0 holds the tag's name; the attributes follow from index 1.
    const TagDisAtt *entry = entryAt(call.interpreter.getEngine(), 0);
    if (entry != nullptr)
        call.text().assign(entry->name());
    return 0;
}

int64_t process_getNumAttributes(BuiltinCall &call)
{
    if (call.view.acceptKind(tkLeftParenthesis))
        call.view.expectRightParenthesis(L" for getNumAttributes()");
    const TagDis *dis = tagOf(call.interpreter.getEngine());
    // The last index equals the number of attributes because entry 0 is the tag name: entries 0 to
    // 3 mean three attributes.
    return dis != nullptr ? static_cast<int64_t>(dis->lastIndex()) : 0;
}

int64_t process_getAttName(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for getAttName()";
    int64_t index = 0;
    call.text().clear();
    if (!call.open(context) || !call.argInt(index) || !call.close(context))
        return 0;
    // A negative index is answered with empty text and no error, unlike one past the end, which
    // sets the status below. Index 0 is allowed and names the tag itself.
    if (index < 0 || !call.interpreter.isProgramTypeIn(kTagPrograms, L"getAttName()"))
        return 0;
    ValEngine *engine = call.interpreter.getEngine();
    if (engine == nullptr)
        return 0;
    const TagDisAtt *entry = entryAt(engine, index);
    if (entry == nullptr) {
        call.interpreter.getStatus().setError(98081603, textRow(TextRow::tagQueryAttributeNumberOutRangeGetattname));
        return 0;
    }
    call.text().assign(entry->name());
    return 0;
}

// getAttValue(index or name): the decoded value.
int64_t process_getAttValue(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for getAttValue()";
    VarStore which;
    StrStore value;
    // The steps short-circuit in source order, since each one reads on from where the previous
    // stopped. When one fails, the still empty value becomes the result.
    if (!call.openArgs(context) || !call.argValue(which) || !call.close(context)) {
        call.result.setStrStore(value);
        return 0;
    }
    // kAbsentOk is not passed, so asking for a missing attribute sets an error in the status.
    attValueOf(call.interpreter, which, kDecoded, value);
    call.result.setStrStoreMove(value);
    return 0;
}

// getAttValueEx(index or name, flags), or the fused pair getAttValueEx('name', n).
int64_t process_getAttValueEx(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for getAttValueEx()";
    StrStore value;
    // In the fused form one token carries both arguments: its text is the name and its integer the
    // flags. There are no parentheses or commas to parse, only that token to step over. For the
    // pair 'href', 5 the flags are kDecoded and kTrim, giving the decoded, trimmed value.
    if (call.entry.kind == tkGetAttValueExFused) {
        const ProgramTokenClass *name = call.view.peekToken();
        if (name == nullptr)
            return 0;
        call.view.skipToken();
        attValueByName(call.interpreter, *name, static_cast<uint32_t>(name->getIntValue()), value);
        call.text().move(value);
        return 0;
    }
    VarStore which;
    int64_t flags = 0;
    if (!call.openArgs(context) || !call.argValue(which) || !call.comma(context) || !call.argInt(flags) ||
        !call.close(context)) {
        call.text().clear();
        return 0;
    }
    attValueOf(call.interpreter, which, static_cast<uint32_t>(flags), value);
    call.text().move(value);
    return 0;
}

// getAttValueForStartTag(index or name [, flags])
int64_t process_getAttValueForStartTag(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for getAttValueForStartTag()";
    VarStore which;
    int64_t flags = 0;
    // Set first so that a failed parse or a wrong program kind leaves an empty string as the
    // result.
    call.result.setWcs(L"");
    if (!call.open(context) || !call.argValue(which))
        return 0;
    if (call.view.acceptComma() && !call.argInt(flags))
        return 0;
    if (!call.close(context))
        return 0;
    InterpreterW &interpreter = call.interpreter;
    ValEngine *engine = interpreter.getEngine();
    StrStore value;
    const StrStore *name = which.getStringIfString();
    if ((flags & kEnclosing) != 0 && name != nullptr) {
        if (!interpreter.isProgramTypeIn(kTagPrograms, L"getAttValueForStartTag()") || engine == nullptr)
            return 0;
        // The walk begins at the closed element in end-tag programs, so the element being closed
        // is searched before its ancestors.
        const ZrNodeClass *node = inEndTagProgram(interpreter) ? queries::closedElement(engine) : currentNode(*engine);
        bool found = false;
        for (; queries::isElementNode(node) && !found; node = node->getParent())
            found = recordedValue(node, *name, value);
        // The marker lets a program tell an absent attribute from an empty one. Flags 0x34 give
        // the marker when nothing is found, and otherwise the trimmed value, which is not
        // collapsed.
        if (!found && (flags & kCollapse) != 0)
            value.setString(L"{{notfound}}");
        else if ((flags & kTrim) != 0)
            shapeValue(value, kTrim);
        call.result.setStrStoreMove(value);
        return 0;
    }
    int64_t index = 0;
    if (name != nullptr) {
        if (!interpreter.isProgramTypeIn(kTagPrograms, L"getAttIndex(ForStartTag)"))
            return 0;
        // The name is resolved against the same source that is read below: the closed element's
        // records in end-tag programs, the current tag otherwise.
        index = inEndTagProgram(interpreter) ? closedElementIndex(engine, *name)
                                             : attIndex(interpreter, *name, L"getAttIndex(ForStartTag)");
    } else {
        index = which.getInt();
    }
    // Index 0, including a name that was not found, ends with the empty result and no error.
    if (!interpreter.isProgramTypeIn(kTagPrograms, L"getAttValueForStartTag()") || index == 0)
        return 0;
    if (inEndTagProgram(interpreter)) {
        const ZrNodeClass *closed = queries::closedElement(engine);
        // Asking only for indexes above 0 keeps the tag-name record out. A missing record leaves
        // value empty and sets no error, unlike attValueByIndex in the other branch.
        NodeAttributeClass *record =
            closed != nullptr && closed->isElement() && index > 0 ? closed->getAttributeRecord(index) : nullptr;
        if (record != nullptr && !record->copyValueTo(value))
            value.clear();
        if ((flags & kTrim) != 0)
            shapeValue(value, kTrim);
    } else {
        attValueByIndex(interpreter, index, kDecoded, value);
    }
    call.result.setStrStoreMove(value);
    return 0;
}

int64_t process_getAttIndex(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for getAttIndex()";
    // A name kept on the token is answered first, because in that form there is no argument list
    // to open or close.
    if (const ProgramTokenClass *literal = call.literalText())
        return attIndex(call.interpreter, *literal, L"getAttIndex()");
    StrStore name;
    if (!call.openArgs(context) || !call.argText(name) || !call.close(context))
        return 0;
    return attIndex(call.interpreter, name, L"getAttIndex()");
}

// The index counts in the closed element's records in end-tag programs and in the current tag's
// entries elsewhere, which are the places getAttValueForStartTag reads a numeric index from.
int64_t process_getAttIndexForStartTag(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for getAttIndexForStartTag()";
    StrStore name;
    if (!call.open(context) || !call.argText(name) || !call.close(context))
        return 0;
    if (!call.interpreter.isProgramTypeIn(kTagPrograms, L"getAttIndex(ForStartTag)"))
        return 0;
    if (inEndTagProgram(call.interpreter))
        return closedElementIndex(call.interpreter.getEngine(), name);
    return attIndex(call.interpreter, name, L"getAttIndex(ForStartTag)");
}

// hasAtt(names...): the index of the first present one.
int64_t process_hasAtt(BuiltinCall &call)
{
    queries::NameList names(call, L" for hasAtt()");
    // NameList stops at the first non-zero answer, so the index doubles as the truth value. For
    // ('id', 'class') on a tag with only class, at index 2, the first name gives 0 and the second
    // ends the call with 2.
    return names.first([&](const StrStore &name, int64_t) {
        if (!call.interpreter.isProgramTypeIn(1313, L"hasAtt()"))
            return int64_t{0};
        const TagDis *dis = tagOf(call.interpreter.getEngine());
        return dis != nullptr ? dis->findAtt(name) : int64_t{0};
    });
}

// hasAttForStartTag / hasAttStartTag(names...)
int64_t process_hasAttForStartTag(BuiltinCall &call)
{
    InterpreterW &interpreter = call.interpreter;
    ValEngine *engine = interpreter.getEngine();
    // The literal form runs only in end-tag programs and asks the closed element directly; the
    // list form below finds its element through the current tag's name. Both answer 1 or 0 and not
    // an index.
    if (const ProgramTokenClass *literal = call.literalText()) {
        if (!interpreter.isProgramTypeIn(InterpreterW::programEndTag, L"hasAttStartTag()"))
            return 0;
        const ZrNodeClass *closed = queries::closedElement(engine);
        return closed != nullptr && closed->isElement() && closed->findAttributeNoCase(*literal, 1) != nullptr ? 1 : 0;
    }
    const ZrNodeClass *element = nullptr;
    if (interpreter.isProgramTypeIn(kTagPrograms, L"getTagName()") && engine != nullptr) {
        const TagDisAtt *nameEntry = entryAt(engine, 0);
        const ZrNodeClass *latest = currentTagNode(*engine);
        if (nameEntry != nullptr && latest != nullptr) {
            // The nearest element of that name backwards in document order, its own content first.
            const StrStore &tagName = nameEntry->name();
            element = latest->findPreviousElement(&tagName, nullptr, 0xA);
        }
    }
    queries::NameList names(call, L" for hasAttForStartTag()");
    // Without an element no name can match, so the list is passed over and its arguments are not
    // evaluated.
    if (element == nullptr)
        names.skipAll = true;
    return names.first([&](const StrStore &name, int64_t) {
        if (element == nullptr)
            return int64_t{0};
        return element->findAttributeNoCase(name, 1) != nullptr ? int64_t{1} : int64_t{0};
    });
}

// hasAttWithStringValue(name, text [, flags])
int64_t process_hasAttWithStringValue(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for hasAttWithStringValue()";
    StrStore name, text;
    int64_t flags = 0;
    if (!call.open(context) || !call.argText(name) || !call.comma(context) || !call.argText(text))
        return 0;
    if (call.view.acceptComma() && !call.argInt(flags))
        return 0;
    if (!call.close(context))
        return 0;
    const TagDis *dis = tagOf(call.interpreter.getEngine());
    const int64_t index = dis != nullptr ? dis->findAtt(name) : 0;
    // The index test comes first and also protects dis, which is null only when index is 0.
    const TagDisAtt *entry = index > 0 ? dis->getEntry(static_cast<uint64_t>(index)) : nullptr;
    if (entry == nullptr || entry->hasNoValue())
        return 0;
    // Shaping works on this copy; the tag's entry must keep its own text for later queries.
    StrStore value(entry->resolvedValue());
    shapeValue(value, kTrim);
    // Bit 0x1 here asks for a word match and is unrelated to kDecoded. Without it the whole
    // trimmed value must equal the text, ignoring case: " Foo " matches "foo", "foo bar" does not.
    if ((flags & 0x1) == 0)
        return value.equalsNoCase(&text) ? 1 : 0;
    // A quick way out: text that occurs nowhere in the value cannot be one of its words.
    if (!value.containsNoCase(text))
        return 0;
    const wchar_t *chars = value.getString();
    const size_t n = value.length();
    // Each turn skips white space and then takes the word from i up to end. For "nav main" and
    // "main" the words are 0 to 3, no match, then 4 to 8, which answers 1. "remain" passes the
    // containment test but yields 0, and a text with a space inside never equals a word.
    for (size_t i = 0; i < n;) {
        while (i < n && isWhiteSpace(chars[i]))
            i++;
        size_t end = i;
        while (end < n && !isWhiteSpace(chars[end]))
            end++;
        if (end > i && text.equalsNoCase(chars + i, static_cast<int64_t>(end - i)))
            return 1;
        i = end;
    }
    return 0;
}

int64_t process_hasEqual(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for hasEqual()";
    int64_t index = 0;
    if (!call.openArgs(context) || !call.argInt(index) || !call.close(context))
        return 0;
    const ValEngine *engine = call.interpreter.getEngine();
    // A missing engine or tag counts as out of range as well and raises the error; index 0, the
    // tag name, is accepted when a tag exists.
    if (outOfRange(engine, index)) {
        call.interpreter.getStatus().setError(98081708, textRow(TextRow::tagQueryAttributeNumberOutRangeHasequal));
        return 0;
    }
    const TagDisAtt *entry = entryAt(engine, index);
    return entry != nullptr ? entry->stateByte() : 0;
}

int64_t process_isAttValueEmpty(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for isAttValueEmpty()";
    int64_t index = 0;
    if (!call.open(context) || !call.argInt(index) || !call.close(context))
        return 0;
    const ValEngine *engine = call.interpreter.getEngine();
    // Returning here keeps a run without an engine free of errors, since outOfRange would report a
    // missing engine as a bad index.
    if (engine == nullptr)
        return 0;
    if (outOfRange(engine, index)) {
        call.interpreter.getStatus().setError(MessageId::tagQueryAttributeNumberOutRangeIsattvalueemptyError,
                                              textRow(TextRow::tagQueryAttributeNumberOutRangeIsattvalueempty));
        return 0;
    }
    const TagDisAtt *entry = entryAt(engine, index);
    // An attribute that has no value at all answers 0, not 1. Only a value that is present and
    // consists of nothing, or of HTML white space alone, counts as empty.
    if (entry == nullptr || entry->hasNoValue())
        return 0;
    const StrStore &value = entry->resolvedValue();
    for (size_t i = 0; i < value.length(); i++)
        if (!isHtmlWhitespace(value.getString()[i]))
            return 0;
    return 1;
}

// ---- Places in the source ----

namespace {

// Does the work of the four location built-ins. ofValue picks the value's place over the name's,
// and forStartTag reads the closed element's records in end-tag programs. The answer goes into
// call.location(), which is reset first so that a failure leaves no old place behind.
void attLocation(BuiltinCall &call, bool ofValue, bool forStartTag)
{
    const wchar_t *name = forStartTag ? (ofValue ? L"getAttValueLocationForStartTag()" : L"getAttLocationForStartTag()")
                                      : (ofValue ? L"getAttValueLocation()" : L"getAttLocation()");
    StrStore context(L" for ");
    context.append(name);
    VarStore which;
    LocStore &out = call.location();
    out.reset();
    if (!call.openArgs(context.getString()) || !call.argValue(which) || !call.close(context.getString()))
        return;
    // The program-kind check gets the plain call name even for the "ForStartTag" forms, whose full
    // name appears only in the parse context and the closed-element error.
    StrStore gate(ofValue ? L"getAttValueLocation()" : L"getAttLocation()");
    if (!call.interpreter.isProgramTypeIn(kTagPrograms, gate.getString()))
        return;
    ValEngine *engine = call.interpreter.getEngine();
    if (engine == nullptr)
        return;
    int64_t index = 0;
    // Only the plain forms look up a name; the others read the argument as a number. An unknown
    // name and a negative number both become 0, which leads to the tag name's place and not to an
    // error.
    if (const StrStore *attName = which.getStringIfString(); attName != nullptr && !forStartTag) {
        const TagDis *dis = tagOf(engine);
        index = dis != nullptr ? dis->findAtt(*attName) : 0;
    } else {
        index = which.getInt();
        if (index < 0)
            index = 0;
    }
    if (forStartTag && inEndTagProgram(call.interpreter)) {
        const ZrNodeClass *closed = queries::closedElement(engine);
        NodeAttributeClass *record =
            closed != nullptr && closed->isElement() && index > 0 ? closed->getAttributeRecord(index) : nullptr;
        if (record == nullptr) {
            // Index 0 asks for the tag name itself, which is taken from the current tag's entry 0.
            // The value form has no such case and reports index 0 as out of range.
            if (index == 0 && !ofValue) {
                if (const TagDisAtt *entry = entryAt(engine, 0))
                    entry->fillNameLocation(out);
                return;
            }
            StrStore text(textRow(TextRow::tagQueryAttributeNumber));
            text.append(StrStore(index)).append(textRow(TextRow::tagQueryOutRange)).append(name);
            call.interpreter.getStatus().setError(ofValue ? MessageId::attLocationId : MessageId::attLocationId2, text);
            return;
        }
        // A record with no raw value or an empty one has no value place to give, so the name's
        // place is answered instead.
        if (ofValue && record->rawValue() != nullptr && record->rawValue()->length() > 0)
            record->rawValue()->getLocationChecked(out, 0, 2);
        else
            record->getNameLocation(out);
        return;
    }
    const TagDisAtt *entry = entryAt(engine, index);
    if (entry == nullptr) {
        StrStore text(textRow(TextRow::tagQueryAttributeNumber));
        text.append(StrStore(index)).append(textRow(TextRow::tagQueryOutRange)).append(gate);
        call.interpreter.getStatus().setError(MessageId::attLocationError, text);
        return;
    }
    // Mirrors the closed-element branch: an attribute without a value is located by its name.
    if (ofValue && !entry->hasNoValue())
        entry->fillValueLocation(out);
    else
        entry->fillNameLocation(out);
}

}  // namespace

// The two booleans are ofValue and forStartTag; the place itself is left in call.location(), so
// the returned 0 says nothing about success.
int64_t process_getAttLocation(BuiltinCall &call)
{
    attLocation(call, false, false);
    return 0;
}

int64_t process_getAttValueLocation(BuiltinCall &call)
{
    attLocation(call, true, false);
    return 0;
}

// Outside end-tag programs this reads the current tag's entries like getAttLocation, but by index
// only.
int64_t process_getAttLocationForStartTag(BuiltinCall &call)
{
    attLocation(call, false, true);
    return 0;
}

int64_t process_getAttValueLocationForStartTag(BuiltinCall &call)
{
    attLocation(call, true, true);
    return 0;
}
