// The structured-data checks of a JSON-LD text read as a rule value: property names that only
// differ in case from the vocabulary's, and values that do not fit the property's type. They
// descend at most as deep as the JSON reader reads; deeper members are not checked.
#include "engine/json/JsonLdChecks.h"

#include "core/AsciiCase.h"
#include "core/MessageIds.h"
#include "core/StrStore.h"
#include "engine/MessageNotes.h"
#include "engine/MessageTable.h"
#include "engine/ValEngine.h"
#include "engine/links/AddLinkArgsClass.h"
#include "engine/links/Links.h"
#include "rules/general/StringChecks.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/JsonVarStore.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarArray.h"
#include "rules/lang/VarStore.h"
#include "text/FilePaths.h"
#include "text/NumberSyntax.h"
#include "vocab/ItemPropInfoClass.h"

namespace {

// Walks a parsed JSON-LD value and reports members whose names or values do not fit the
// structured-data vocabulary. The walk starts at the root, which must carry an @context string
// naming that vocabulary, or nothing is checked. Nested containers are descended into, and every
// other keyed member is looked up by name, a known one then being tested against the types its
// record allows. Messages are added through the interpreter at the value's own place. The engine
// may be null: messages then lack the vocabulary link and no entry reaches the links table.
constexpr int32_t kStructuredDataCategory = 72;
constexpr int32_t kTipsCategory = 30;
constexpr uint32_t kSpellingCheck = 0x8000;
constexpr uint32_t kEmailCheck = 1536;
const wchar_t *const kVocabularyName = L"Schema.org";
const wchar_t *const kVocabularyCheckLink = L"https://validator.schema.org/";

class JsonLdChecks {
public:
    explicit JsonLdChecks(InterpreterW &interpreter) : in(interpreter), engine(interpreter.getEngine()) {}

    void checkData(const VarStore &value, int depth);

private:
    void checkMember(const StrStore &name, const VarStore &value);
    void checkValue(ItemPropInfoClass &record, const VarStore &value);
    void warn(const StrStore &property, StrStore text, int32_t id, uint32_t flags, const VarStore &value);
    void tip(const VarStore &context);
    static const LocStore *placeOf(const VarStore &value)
    {
        // The cast is valid only for JSON values, so the test has to come first; a value of
        // another kind yields null and its message carries no location.
        return value.isJsonValue() ? static_cast<const JsonVarStore &>(value).getLocationPtr() : nullptr;
    }

    InterpreterW &in;
    ValEngine *engine;
};

StrStore quoted(const StrStoreBase &text)
{
    StrStore out(L"\"");
    out.append(text).append(L"\"");
    return out;
}

// The message sentence of that name with the texts in its placeholders; a text may hold NULs.
StrStore sentenceText(const wchar_t *name, const StrStoreBase *text1 = nullptr, const StrStoreBase *text2 = nullptr)
{
    // A text that is not given leaves its fields in args at their defaults. Lengths are passed
    // along with the pointers, so compose need not look for a terminating NUL.
    MessageTable::Args args;
    if (text1 != nullptr) {
        args.text1 = text1->getString();
        args.text1Length = text1->length();
    }
    if (text2 != nullptr) {
        args.text2 = text2->getString();
        args.text2Length = text2->length();
    }
    StrStore text;
    MessageTable::compose(text, MessageTable::sentence(name), args);
    return text;
}

bool isUrlLike(const StrStore &text)
{
    // Only the prefix counts, in any ASCII case: "HTTP:x" passes, while "/logo.png" and
    // "//host/logo.png" do not.
    return beginsWithAsciiNoCase(text.getString(), L"http:") || beginsWithAsciiNoCase(text.getString(), L"https:");
}

// The text is taken by value because the vocabulary link is appended to this copy before the
// message is added.
void JsonLdChecks::warn(const StrStore &property, StrStore text, int32_t id, uint32_t flags, const VarStore &value)
{
    if (engine != nullptr)
        appendVocabularyLink(*engine, text, property.getString());
    addMessage(in, flags, id, InterpreterW::msgWarning, kStructuredDataCategory, text, placeOf(value));
}

void JsonLdChecks::tip(const VarStore &context)
{
    // The counter must come back as 1 for the tip to be added, so later documents that share the
    // counter add no second one.
    if (incrementMsgCount(in, L"structureddatagooglechecktip_msgcount") != 1)
        return;
    const StrStore vocabulary(kVocabularyName);
    const StrStore checker(kVocabularyCheckLink);
    StrStore text = sentenceText(L"jsonld-tip", &vocabulary, &checker);
    if (engine != nullptr && showMoreInfoLinks(*engine))
        text.appendWord(MessageTable::sentence(L"jsonld-tip-limited"));
    text.appendWord(MessageTable::sentence(L"jsonld-tip-once"));
    addMessage(in, 1, MessageId::tipMessage, InterpreterW::msgMessage, kTipsCategory, text, placeOf(context));
}

void JsonLdChecks::checkData(const VarStore &value, int depth)
{
    // Objects count as arrays here, since members are found by key in the same value. The depth
    // limit bounds the recursion: with a limit of N, containers at depths 0 to N-1 are walked.
    if (!value.isArray() || depth >= VarStore::maxJsonNesting)
        return;
    // Only the root is asked for its @context. One that is absent or not a string ends the whole
    // check, without tip or warnings; nested values rely on the root having passed.
    if (depth == 0) {
        const VarStore *context = value.findElementByKeyText(L"@context", 8);
        const StrStore *address = context != nullptr ? context->getStringIfString() : nullptr;
        if (address == nullptr || !isStructuredDataVocabularyUrl(address->getString()))
            return;
        tip(*context);
    }
    const uint64_t count = value.arraySize();
    for (uint64_t i = 0; i < count; i++) {
        const VarStore *member = value.getArrayElement(i);
        if (member == nullptr)
            continue;
        const VarArrayKey *key = value.getKeyOfIndex(static_cast<int64_t>(i));
        // A container is descended into without looking up its own name, so type checks apply only
        // to members that hold no further members.
        if (member->isArray())
            checkData(*member, depth + 1);
        else if (key != nullptr)
            checkMember(key->text, *member);
    }
}

void JsonLdChecks::checkMember(const StrStore &name, const VarStore &value)
{
    ItemPropInfoClass record;
    record.setName(&name);
    lookupItemPropType(record, 0);
    // The exact spelling is tried first, so a correctly written name never reaches the lookup that
    // ignores case. A name that neither lookup finds is passed over silently.
    if (record.isFound()) {
        checkValue(record, value);
        return;
    }
    lookupItemPropType(record, ITEMPROP_LOOKUP_IGNORE_CASE);
    if (!record.isFound())
        return;
    const StrStore spelling(record.canonicalName);
    warn(spelling, sentenceText(L"jsonld-case-mismatch", &spelling, &name), -1, 1, value);
}

void JsonLdChecks::checkValue(ItemPropInfoClass &record, const VarStore &value)
{
    const StrStore property(record.canonicalName);
    const StrStore *s = value.getStringIfString();
    // These four start from the record and are then narrowed by what the string looks like; a
    // value that is not a string leaves them unchanged.
    bool urlOnly = record.isUrlOnly();
    bool urlAllowed = record.isUrlAllowed();
    bool textAllowed = record.isTextAllowed();
    bool prose = record.prose;
    if (s != nullptr) {
        const bool urlLike = isUrlLike(*s);
        // Where both URL and text are allowed, the value decides: "https:..." is treated as a URL
        // and gets no spelling check, while "Blue shoes" rules the URL out and is checked as
        // prose.
        if (urlAllowed) {
            if (urlLike)
                urlOnly = true;
            else
                urlAllowed = false;
        }
        if (urlOnly)
            textAllowed = prose = false;
        if (textAllowed && !urlAllowed && !urlOnly && !urlLike)
            prose = true;
        if (prose)
            checkString(in, kSpellingCheck, *s);
    }
    if (urlOnly) {
        // s can be null here only if the record itself demands a URL, because the narrowing above
        // sets urlOnly for strings alone.
        if (s == nullptr) {
            warn(property, sentenceText(L"jsonld-url-expected", &property), MessageId::jsonldUrlExpectedId, 1, value);
        } else if (!isUrlLike(*s) && engine != nullptr) {
            AddLinkArgsClass args(s, record.linkKind);
            StrStore where(L"JSON ");
            where.append(quoted(property));
            args.typeText.assign(where);
            if (const LocStore *place = placeOf(value))
                args.getLocation() = *place;
            addLink(*engine, args);
        }
    }
    if (record.expectsEmail) {
        if (s == nullptr) {
            warn(property, sentenceText(L"jsonld-email-string-expected", &property),
                 MessageId::jsonldEmailStringExpectedId, 1, value);
        } else if (checkString(in, kEmailCheck, *s) == 0) {
            StrStore text = sentenceText(L"jsonld-email-invalid", &property, s);
            // The detail is looked up after checkString has returned 0. If the variable is
            // missing, not a string or empty, the warning goes out without the second sentence.
            if (const SymbolValueEntry *details = in.getVariables().find(L"checkstring512details"))
                if (const StrStore *detail = details->value.getStringIfString();
                    detail != nullptr && detail->isNotEmpty())
                    text.append(sentenceText(L"jsonld-email-details", detail));
            warn(property, text, MessageId::checkValueId, 1, value);
        }
    }
    if (record.isIntegerOnly()) {
        // Strings are judged by their text, other values by their type, so a numeric string can
        // pass as well as a JSON integer. The integer, number and boolean tests form one chain: at
        // most one of them runs.
        const bool bad = s != nullptr ? checkNumber(s->getString(), 7, nullptr) != 1 : !value.isInt();
        if (bad) {
            warn(property, sentenceText(L"jsonld-integer-expected", &property), MessageId::jsonldIntegerExpectedId, 1,
                 value);
        }
    } else if (record.isNumberOnly()) {
        // An id of 0 means the value fits. Otherwise the id tells a string with bad text from a
        // value of the wrong type.
        const int32_t id = s != nullptr ? (checkNumber(s->getString(), 23, nullptr) == 1 ? 0 : MessageId::checkValueId2)
                                        : (value.isInt() || value.isFloat() ? 0 : MessageId::checkValueId3);
        if (id != 0) {
            warn(property, sentenceText(L"jsonld-number-expected", &property), id, 1, value);
        }
    } else if (record.isBooleanOnly()) {
        int32_t id = 0;
        if (s != nullptr)
            id = equalsAsciiNoCase(s->getString(), L"true") || equalsAsciiNoCase(s->getString(), L"false")
                     ? 0
                     : MessageId::trueId;
        else if (!(value.isJsonValue() && static_cast<const JsonVarStore &>(value).isBool()))
            id = MessageId::checkValueId4;
        if (id != 0) {
            warn(property, sentenceText(L"jsonld-boolean-expected", &property), id, 0x2000001, value);
        }
    }
    // The record's note is given whenever the property is present, even if its value passed every
    // test above.
    if (record.hasNote()) {
        StrStore text(record.noteText);
        warn(property, text, static_cast<int32_t>(record.noteMessageId), 1, value);
    }
}

}  // namespace

void checkJsonLdData(InterpreterW &interpreter, VarStore &data, uint32_t)
{
    JsonLdChecks(interpreter).checkData(data, 0);
}
