// JSON text of rule values: the writer, the lenient reader, and the located values the reader
// fills for the structured-data checks.
#include <cmath>
#include <cwchar>
#include <string>

#include "core/NumberFormat.h"
#include "core/StrStoreEx.h"
#include "core/TextRows.h"
#include "core/WideText.h"
#include "rules/lang/JsonVarStore.h"
#include "rules/lang/VarArray.h"
#include "text/Escapes.h"
#include "text/FileStore.h"

namespace {

// A missing text is written as an empty pair of quotes, not as null, so a string value stays a
// string in the output.
void appendJsonString(StrStore &out, const StrStoreBase *text)
{
    out.appendChar(L'"');
    if (text != nullptr)
        appendJsonEscaped(out, text->getString(), text->size(), 1);
    out.appendChar(L'"');
}

// "%.*g" with 15 digits; a number JSON cannot spell is null.
void appendJsonNumber(StrStore &out, double number)
{
    if (!std::isfinite(number)) {
        out.append(L"null");
        return;
    }
    wchar_t buffer[64];
    // Whole numbers lose their fraction: 2.0 is written as 2, which readNumber takes back as an
    // integer. Fifteen digits with sign, point and exponent fit well within the buffer.
    formatWideC(buffer, sizeof buffer / sizeof buffer[0], L"%.*g", 15, number);
    out.append(buffer);
}

void writeJson(StrStore &out, const VarStore &value, int depth)
{
    // The outermost value has depth 0, so the exception comes only once depth exceeds maxNesting.
    // It also ends the recursion.
    if (depth > VarStore::maxNesting)
        throw Exception(textRow(TextRow::programToJsonNestedTooDeeply));
    switch (value.getType()) {
    case VarStore::typeString: appendJsonString(out, value.getStringIfString()); return;
    case VarStore::typeInt: out.appendLong(static_cast<long>(value.getIntRaw())); return;
    case VarStore::typeFloat: appendJsonNumber(out, value.getFloat()); return;
    case VarStore::typeArray: break;
    default: out.append(L"null"); return;
    }
    const VarArray &array = *value.getArray();
    // One key is enough to make the array an object, and then only what the keys lead to is
    // written, in key order. Without keys it becomes a JSON array in index order.
    if (array.keyCount() > 0) {
        out.appendChar(L'{');
        for (uint64_t i = 0; i < array.keyCount(); i++) {
            const VarArrayKey *key = array.getKeyAt(i);
            if (i > 0)
                out.appendChar(L',');
            appendJsonString(out, &key->text);
            out.appendChar(L':');
            // A key can exist before its element does, or have a negative index; its member is
            // then written as null so that the key is not lost.
            const VarStore *element = key->index >= 0 ? array.get(static_cast<uint64_t>(key->index)) : nullptr;
            if (element != nullptr)
                writeJson(out, *element, depth + 1);
            else
                out.append(L"null");
        }
        out.appendChar(L'}');
        return;
    }
    out.appendChar(L'[');
    for (uint64_t i = 0; i < array.getCount(); i++) {
        if (i > 0)
            out.appendChar(L',');
        const VarStore *element = array.get(i);
        if (element != nullptr)
            writeJson(out, *element, depth + 1);
        else
            out.append(L"null");
    }
    out.appendChar(L']');
}

void skipWhitespace(JsonReader &reader)
{
    while (*reader.cursor != 0 && isWhitespaceChar(*reader.cursor))
        reader.cursor++;
}

// Records the span from first to last inclusive on a located value read from a located text.
void recordSpan(VarStore &value, const JsonReader &reader, bool isKey, const wchar_t *first, const wchar_t *last)
{
    // Keys are skipped, and so is text read without a source. The isJsonValue test must come
    // before the cast below, which is only valid for a JsonVarStore.
    if (isKey || reader.source == nullptr || !value.isJsonValue())
        return;
    LocStore &place = static_cast<JsonVarStore &>(value).ensureLocation();
    reader.source->getLocation(place, first, 0);
    // Both ends count, hence the + 1: for 123 the last digit is two places after the first and the
    // length is 3.
    if (last >= first)
        place.setLength(last - first + 1);
}

// The caller has seen a minus sign or a digit at the cursor, so scanning starts one further on.
// The run takes digits, points, exponents and signs in any order; a character other than a digit
// makes it a float. "12]" gives the integer 12 with the cursor on the bracket, "1e3" a float.
bool readNumber(VarStore &value, JsonReader &reader)
{
    const wchar_t *first = reader.cursor;
    const wchar_t *p = first + 1;
    bool floating = false;
    for (;; p++) {
        wchar_t c = *p;
        if (c >= L'0' && c <= L'9')
            continue;
        if (c == L'.' || c == L'e' || c == L'E' || c == L'+' || c == L'-') {
            floating = true;
            continue;
        }
        break;
    }
    std::wstring taken(first, p);
    if (floating)
        value.setFloat(wcstodC(taken.c_str(), nullptr));
    else
        value.setInt(static_cast<int64_t>(std::wcstol(taken.c_str(), nullptr, 10)));
    reader.cursor = p;
    return true;
}

// true and false become the integers 1 and 0. For null nothing is set, because parseJson has
// already cleared the value. Only the word's own characters are compared, so whatever follows is
// left for the caller.
bool readWord(VarStore &value, JsonReader &reader)
{
    static const struct {
        const wchar_t *word;
        size_t length;
        int number;  // -1: null
    } words[] = {{L"true", 4, 1}, {L"false", 5, 0}, {L"null", 4, -1}};
    for (const auto &w : words) {
        if (std::wcsncmp(reader.cursor, w.word, w.length) != 0)
            continue;
        if (w.number >= 0)
            value.setInt(static_cast<int64_t>(w.number));
        reader.cursor += w.length;
        return true;
    }
    return false;
}

// An element's value, then a comma (more is set) or the container's closing bracket.
bool readElementValue(VarStore *element, JsonReader &reader, wchar_t closer, bool &more)
{
    // Callers pass the result of a create call straight in; a null element counts as a failed
    // read.
    if (element == nullptr || !element->parseJson(reader, false))
        return false;
    skipWhitespace(reader);
    more = *reader.cursor == L',';
    if (!more && *reader.cursor != closer)
        return false;
    // Steps over the comma or the closing bracket, so callers must not consume the bracket again
    // when more is false.
    reader.cursor++;
    return true;
}

bool readArray(VarStore &value, JsonReader &reader)
{
    value.makeArray();
    for (;;) {
        skipWhitespace(reader);
        // Tested on every round, which accepts both an empty array and a comma before the bracket:
        // "[1,2,]" gives two elements. On failure the elements read so far stay in the value.
        if (*reader.cursor == L']') {
            reader.cursor++;
            return true;
        }
        bool more = false;
        if (!readElementValue(value.appendNewElement(), reader, L']', more))
            return false;
        if (!more)
            return true;
    }
}

bool readObject(VarStore &value, JsonReader &reader)
{
    value.makeArray();
    VarStore key;
    for (;;) {
        skipWhitespace(reader);
        if (*reader.cursor == L'}') {
            reader.cursor++;
            return true;
        }
        // The key is read as a value of its own, so anything but a string is refused. One variable
        // serves all rounds because parseJson clears it first.
        if (!key.parseJson(reader, true) || !key.isString())
            return false;
        skipWhitespace(reader);
        if (*reader.cursor != L':')
            return false;
        reader.cursor++;
        skipWhitespace(reader);
        // A repeated key reads its new value into the element of its first place.
        bool more = false;
        // Flag 1 lets the empty key through, which JSON allows.
        if (!readElementValue(value.getOrCreateElementForKey(key, 1), reader, L'}', more))
            return false;
        if (!more)
            return true;
    }
}

// Arrays and objects: the span runs from the first character after the opening bracket that
// is not white space (the closing bracket when empty) to the closing bracket.
bool readContainer(VarStore &value, JsonReader &reader, bool isKey)
{
    // Document text reaches the reader, so nesting is bounded.
    if (reader.depth >= VarStore::maxJsonNesting)
        return false;
    const bool object = *reader.cursor == L'{';
    reader.cursor++;
    skipWhitespace(reader);
    // Taken after the white space, so for "[ 1, 2 ]" the span starts at the 1 and ends at the
    // bracket, six characters. The reader has moved past that bracket, hence cursor - 1 below.
    const wchar_t *first = reader.cursor;
    reader.depth++;
    bool ok = object ? readObject(value, reader) : readArray(value, reader);
    // Lowered on success and failure alike, so depth counts only open containers and siblings
    // don't add up.
    reader.depth--;
    if (ok)
        recordSpan(value, reader, isKey, first, reader.cursor - 1);
    return ok;
}

}  // namespace

void VarStore::toJson(StrStore &out, bool append) const
{
    if (!append)
        out.clear();
    writeJson(out, *this, 0);
}

// The old content goes first, even when reading then fails. Reading stops after one value, and
// text behind it is not examined here, so a caller that cares must look at the cursor.
bool VarStore::parseJson(JsonReader &reader, bool isKey)
{
    clear();
    if (reader.cursor == nullptr)
        return false;
    skipWhitespace(reader);
    const wchar_t *first = reader.cursor;
    const wchar_t c = *first;
    bool ok = false;
    if (c == L'"') {
        const wchar_t *end = nullptr;
        ok = readJsonString(&getStringForWrite(), reader.cursor, &end, nullptr, 0);
        if (ok)
            reader.cursor = end;
    } else if (c == L'-' || (c >= L'0' && c <= L'9')) {
        ok = readNumber(*this, reader);
    } else if (c == L'[' || c == L'{') {
        // Returns directly because readContainer records its own span; falling through would
        // replace it with one that starts at the opening bracket.
        return readContainer(*this, reader, isKey);
    } else if (c == L't' || c == L'f' || c == L'n') {
        ok = readWord(*this, reader);
    }
    if (ok)
        recordSpan(*this, reader, isKey, first, reader.cursor - 1);
    return ok;
}

bool VarStore::fromJsonWcs(const wchar_t *jsonText)
{
    // Null is refused before parseJson runs, so the value keeps its content; unreadable text, in
    // contrast, clears it.
    if (jsonText == nullptr)
        return false;
    JsonReader reader;
    reader.cursor = jsonText;
    return parseJson(reader, false);
}

bool VarStore::fromJsonStrStore(const StrStoreBase &jsonText)
{
    return fromJsonWcs(jsonText.getStringPtr());
}

bool VarStore::fromJsonFile(const FileStore &file)
{
    // Must outlive the parse, since both the cursor and the source of the reader point into it.
    StrStoreEx joined;
    file.getTextWithLocations(joined, 0);
    JsonReader reader;
    reader.cursor = joined.getString();
    reader.source = &joined;
    return parseJson(reader, false);
}

JsonVarStore::JsonVarStore(const JsonVarStore &other) : VarStore()
{
    // Set before the assignment so that the base operator already sees this flag on the new
    // object.
    kindFlags = jsonValueFlag;
    VarStore::operator=(other);
}

JsonVarStore &JsonVarStore::operator=(const JsonVarStore &other)
{
    VarStore::operator=(other);
    return *this;
}

JsonVarStore::~JsonVarStore() = default;

LocStore &JsonVarStore::ensureLocation()
{
    // Created on first need and then reused, so a later span is written into the same object.
    if (!location)
        location = std::make_unique<LocStore>();
    return *location;
}

// The place is duplicated, so the two values never share one. A source without a place clears the
// one held here. The const_cast only satisfies located; the source is not changed.
void JsonVarStore::copyLocationFrom(const VarStore &other)
{
    const JsonVarStore *source = located(const_cast<VarStore *>(&other));
    if (source != nullptr && source->location)
        location = std::make_unique<LocStore>(*source->location);
    else
        location.reset();
}

// Leaves the source without a place, as ownership passes to this value.
void JsonVarStore::moveLocationFrom(VarStore &other)
{
    JsonVarStore *source = located(&other);
    if (source != nullptr)
        location = std::move(source->location);
    else
        location.reset();
}

// Unlike the StrStoreBase overload, this one hands the text to the reader as its source, so spans
// are recorded. The overload is chosen by the argument's declared type.
bool JsonVarStore::fromJsonStrStore(const StrStoreEx &jsonText)
{
    if (jsonText.getStringPtr() == nullptr)
        return false;
    JsonReader reader;
    reader.cursor = jsonText.getString();
    reader.source = &jsonText;
    return parseJson(reader, false);
}

bool JsonVarStore::fromJsonStrStore(const StrStoreBase &jsonText)
{
    return VarStore::fromJsonStrStore(jsonText);
}

bool JsonVarStore::fromJsonWcs(const wchar_t *jsonText)
{
    return VarStore::fromJsonWcs(jsonText);
}

bool JsonVarStore::fromJsonFile(const FileStore &file)
{
    return VarStore::fromJsonFile(file);
}
