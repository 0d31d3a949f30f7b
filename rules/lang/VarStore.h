#pragma once
// The one value type of the rule language: a type code, an 8-byte payload and an optional
// text. Scalars live in the value; arrays, sets, locations and functions live in a payload
// the value owns (a function's program is shared between its copies).
#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>
#include <utility>

#include "core/LocStore.h"
#include "core/StrStore.h"
#include "rules/lang/ValueSlots.h"

class ErrorStore;
class FileStore;
class StrStoreEx;
class VarArray;
class VarArrayKey;
struct JsonReader;
class VarSet;
struct VarFunction;
class ZrNodeClass;
class ZrProgramStore;

class VarStore {
public:
    enum : uint8_t {
        typeUndefined = 0,
        typeString = 1,
        typeInt = 2,
        typeFloat = 3,
        typeNodePtr = 4,
        typeArray = 101,
        typeSetCase = 102,
        typeSetNoCase = 103,
        typeLocation = 104,
        typeFunction = 105,
    };
    // Copies and texts of nested arrays go at most this deep; deeper values are refused with
    // an Exception rather than risking the stack.
    static constexpr int maxNesting = 2000;
    // The JSON reader refuses text nested deeper than this (it is fed document text).
    static constexpr int maxJsonNesting = 1000;

    VarStore() = default;
    VarStore(const VarStore &other);
    VarStore &operator=(const VarStore &other);
    // Inline: most values hold a number and no text, and every evaluation drops some.
    ~VarStore()
    {
        if (text != nullptr || kindFlags != 0 || type >= typeArray)
            release();
    }
    static VarStore *clone(const VarStore *source);

    // Lifetime and type.
    void setStringFromWcs(const wchar_t *text);
    void initInteger(int64_t number);
    // Inline between scalars, which hold nothing to free or make: every statement's result
    // changes type.
    void setType(uint8_t code)
    {
        if (type != code)
            changeType(code);
    }
    void changeType(uint8_t code)
    {
        if (type < typeArray && code < typeArray)
            type = code;
        else
            changePayloadType(code);
    }
    void clear() { setType(typeUndefined); }
    void setToEmptyArray();
    void setToEmptySetCase();
    void setToEmptySetNoCase();
    void makeArray() { setType(typeArray); }
    void assignFrom(const VarStore *other);
    void move(VarStore &other);
    uint8_t getType() const { return type; }
    // Releases the spare capacity of the text.
    void shrinkToFit()
    {
        if (text != nullptr)
            text->shrinkToFit();
    }

    // Scalars.
    void setInt(int32_t number);
    void setInt(uint32_t number);
    void setInt(int64_t number)
    {
        setType(typeInt);
        value.integer = number;
    }
    void setInteger(int32_t number) { setInt(number); }
    void setInteger(uint32_t number) { setInt(number); }
    void setInteger(int64_t number) { setInt(number); }
    void setBool(bool flag) { setInt(static_cast<int64_t>(flag ? 1 : 0)); }
    void setZero() { setInt(static_cast<int64_t>(0)); }
    void setFloat(double number);
    void setNodePtr(ZrNodeClass *node);

    // Strings; each makes the value a string, reusing its text object when there is one.
    void setWcs(const wchar_t *text);
    void assignWcs(const wchar_t *text) { setWcs(text); }
    void setStrStore(const StrStoreBase &text);
    void assignStrStore(const StrStoreBase &text) { setStrStore(text); }
    void setStrStoreOrEmpty(const StrStoreBase *text);
    void setStrStoreMove(StrStore &text);
    void setStringFromRange(const wchar_t *first, const wchar_t *last);
    void setStringEmpty();
    void makeString();
    void appendWcs(const wchar_t *text);
    void appendStrStore(const StrStoreBase &text);
    void appendStrStoreIfAny(const StrStoreBase *text);
    void appendULong(unsigned long number);

    // Reading.
    int64_t getInt() const;
    int64_t getIntRaw() const { return value.integer; }
    double getFloat() const;
    bool isAtMost(double x) const { return x >= getFloat(); }
    StrStore &getString();
    const wchar_t *getText() { return getString().getString(); }
    const StrStore *getStringIfString() const { return type == typeString ? text : nullptr; }
    StrStore *getStringOrNumberText();
    StrStore &getStringForWrite();
    void convertToInt();
    void convertToFloat();
    void convertToString(size_t capacityHint = 0);
    uint64_t stringLength() const { return type == typeString && text != nullptr ? text->size() : 0; }
    const wchar_t *getTypeName() const;
    void appendDebugText(StrStore &out) const;

    // Type tests.
    bool isUndefined() const { return type == typeUndefined; }
    bool isDefined() const { return type != typeUndefined; }
    bool isString() const { return type == typeString; }
    bool isInt() const { return type == typeInt; }
    bool isFloat() const { return type == typeFloat; }
    bool isNumber() const { return type == typeInt || type == typeFloat; }
    bool isNodePtr() const { return type == typeNodePtr; }
    bool isArray() const { return type == typeArray; }
    bool isSetCase() const { return type == typeSetCase; }
    bool isSetNoCase() const { return type == typeSetNoCase; }
    bool isSet() const { return type == typeSetCase || type == typeSetNoCase; }
    bool isLocation() const { return type == typeLocation; }
    bool isFunction() const { return type == typeFunction; }
    ZrNodeClass *getNodePtr() const { return type == typeNodePtr ? value.node : nullptr; }

    // Content tests.
    bool isEmpty() const;
    bool isNotEmpty() const { return !isEmpty(); }
    bool isBlank() const;
    bool isZero() const;
    bool equalsTextNoCase(const wchar_t *other, int64_t length) const;

    // String edits; other values are left alone, except that the trims walk arrays.
    void collapseWhitespace();
    void toLowerCase();
    void toUpperCase();
    void trimLeft();
    void trimRight();
    void trim();
    void trimHtmlWhitespace();
    void trimElements(bool htmlWhitespace, int depth = 0);

    // Integer arithmetic used by counters: undefined, string and array values first become
    // their integer reading; other non-integers throw "2012051701". Returns the new integer.
    int64_t addToInt(int64_t n);

    // ---- Operators (VarStoreOperators.cpp): the result replaces this value, the left
    // operand; the right one is only read. Division and modulo by zero leave this value as it
    // was and their error in the status, when there is one.
    void add(const VarStore &right);
    void subtract(const VarStore &right);
    void multiply(const VarStore &right);
    void divide(const VarStore &right, ErrorStore *status);
    void modulo(const VarStore &right, ErrorStore *status);
    void bitAnd(const VarStore &right);
    void bitOr(const VarStore &right);
    void bitXor(const VarStore &right);
    void shiftLeft(const VarStore &right);
    void shiftRight(const VarStore &right);
    void logicalAnd(const VarStore &right);
    void logicalOr(const VarStore &right);
    void logicalNot();
    void negate();
    void equals(const VarStore &right);
    void notEquals(const VarStore &right);
    void identical(const VarStore &right);
    void notIdentical(const VarStore &right);
    void greaterThan(const VarStore &right);
    void greaterOrEqual(const VarStore &right);
    void lessThan(const VarStore &right);
    void lessOrEqual(const VarStore &right);
    // The tests behind them.
    bool isEqualTo(const VarStore &right) const;
    bool isNotEqualTo(const VarStore &right) const;
    bool isIdenticalTo(const VarStore &right) const;
    bool equalsSameType(const VarStore &other) const;
    bool isGreaterThan(const VarStore &right) const;
    bool isGreaterOrEqual(const VarStore &right) const;
    bool isLessThan(const VarStore &right) const;
    bool isLessOrEqual(const VarStore &right) const;
    // Comparisons with a literal's text (a string literal after its escapes, or the spelling
    // of a floating literal).
    bool equalsLiteral(const StrStoreBase &literal) const;
    bool notEqualsLiteral(const StrStoreBase &literal) const;
    bool identicalLiteral(const StrStoreBase &literal) const;
    bool notIdenticalLiteral(const StrStoreBase &literal) const;
    // Accumulates: an undefined value becomes an empty string (for a string or number) or an
    // empty set of the other's kind; a string appends the other's text; a set takes the string
    // elements of an array.
    void addValue(const VarStore &other);

    // Arrays: elements by position.
    uint64_t arraySize() const;
    int64_t lastIndex() const;
    VarStore *getArrayElement(uint64_t index) const;
    VarStore *elementAt(uint64_t index) const;
    VarStore *getOrCreateElement(uint64_t index);
    VarStore *getOrCreateElementAt(int64_t index);
    VarStore *appendNewElement();
    VarStore *appendArrayString(const wchar_t *text);
    VarStore *addArrayText(const wchar_t *text);
    VarStore *addArrayText(const StrStoreBase &text);
    VarStore *popArrayElement();
    const wchar_t *getElementText(uint64_t index);

    // Arrays: elements by key (exact, case-sensitive keys, remembered in the order first used).
    bool findKeyIndex(const StrStoreBase &key, int64_t &index) const;
    bool findKeyIndex(const wchar_t *key, uint64_t length, int64_t &index) const;
    int64_t findOrAddKeyText(const wchar_t *key, uint64_t length);
    int64_t findOrAddKey(const StrStoreBase &key);
    const VarArrayKey *getKeyOfIndex(int64_t index) const;
    VarStore *getArrayElementByKey(const StrStoreBase &key);
    VarStore *getArrayElementByName(const wchar_t *key, uint64_t length);
    VarStore *getOrCreateElementForKey(const VarStore &key, uint32_t flags);
    bool setElementByKey(const VarStore &element, const VarStore &key);
    VarStore *setArrayElementInt(int64_t number, const wchar_t *key, uint64_t length);
    VarStore *setElementWcs(uint64_t index, const wchar_t *text);
    VarStore *setElementWcs2(uint64_t index, const wchar_t *text) { return setElementWcs(index, text); }
    VarStore *setElementStr(uint64_t index, const StrStoreBase &text);
    VarStore *setElementStr2(uint64_t index, const StrStoreBase &text) { return setElementStr(index, text); }
    VarStore *setElementValue(uint64_t index, const VarStore &element);
    VarStore *setElementInt64(uint64_t index, int64_t number);
    // As setElementInt64 and setElementStr, for a table of many rows: an element stored at or
    // past the end of the array is kept packed when its value has that form
    // (VarArray::storePackedInt), and made when it is first read.
    void setElementIntPacked(uint64_t index, int64_t number);
    void setElementStrPacked(uint64_t index, const StrStoreBase &text);
    VarStore *setElementInt(uint64_t index, const int32_t *number);
    VarStore *getOrCreateElementByValue(const VarStore &key);
    VarStore *findElementByKey(const StrStoreBase &key) const;
    VarStore *findElementByKeyText(const wchar_t *key, uint64_t length) const;
    VarStore *findElement(const VarStore &key) const;
    bool resolveElementIndex(const VarStore &key, int64_t &index) const;
    bool hasElementKey(const VarStore &key) const;
    const wchar_t *getElementTextByKey(const wchar_t *key, uint64_t length);
    // The integer of a keyed array's member (cut to 32 bits) into out; false, out unchanged, when
    // the value is no keyed array holding the key. Length 0 takes the key's own length.
    bool getMemberInt(int32_t *out, const wchar_t *key, uint64_t length) const;

    // Searches of arrays (and sets where said). The case flag set means exact.
    int64_t findString(const wchar_t *text, int64_t start, bool caseSensitive);
    int64_t findValue(const StrStoreBase &text, int64_t start, bool caseSensitive);
    int64_t countMatches(const StrStoreBase &text, int64_t start, bool caseSensitive);
    bool containsString(const StrStoreBase *text, bool caseSensitive);
    bool contains(const StrStoreBase &text);
    bool containsText(const wchar_t *text, bool caseSensitive);
    bool containsAnyString(const wchar_t *const *texts, bool caseSensitive);

    // Sets of distinct non-empty strings.
    void addToSet(const StrStoreBase &text);
    void addViewToSet(std::wstring_view text);
    // Flag 1: a text with a backslash is added with its backslash escapes decoded.
    void addToSetFromText(const StrStoreBase &text, uint32_t flags);
    void insertIntoSet(VarStore &element);
    bool setContainsWcs(const wchar_t *text) const;
    VarSet *getSet() const { return isSet() ? value.set : nullptr; }

    // Locations and functions.
    LocStore *getLocationPtr();
    LocStore *getLocation() { return getLocationPtr(); }
    // A location's fields, a node's place in its document, or the unknown location.
    void getLocationInto(LocStore &out) const;
    // A node pointer becomes its node's location; a location stays; anything else becomes the
    // unknown location.
    void convertNodeToLocation();
    // The node tree lives above this layer: it installs how a node's location is read.
    using NodeLocationReader = void (*)(const ZrNodeClass *node, LocStore &out);
    static void setNodeLocationReader(NodeLocationReader reader);
    // The value becomes a function holding a new empty program, shared by its copies.
    void setFunction();
    VarFunction *functionRecord() const { return type == typeFunction ? value.function : nullptr; }
    ZrProgramStore *getFunctionProgram() const;

    // ---- JSON (VarStoreJson.cpp) ----
    // Writes the value as JSON; the output is cleared first unless append is set. Arrays with
    // keys are objects (keyed elements only, in key order), other arrays lists; values with no
    // JSON form and non-finite numbers are null. Nesting beyond maxNesting throws.
    void toJson(StrStore &out, bool append) const;
    // The lenient reader: a trailing comma, repeated keys (the first place keeps the last
    // value), loose numbers and unknown escapes are accepted, and only the first value is read.
    // False on malformed text or nesting beyond maxJsonNesting, keeping what was built.
    bool fromJsonWcs(const wchar_t *text);
    bool fromJsonStrStore(const StrStoreBase &text);
    bool fromJsonFile(const FileStore &file);
    bool parseJson(JsonReader &reader, bool isKey);
    bool isJsonValue() const { return (kindFlags & jsonValueFlag) != 0; }

    // Text lists and splitting. Flags of toTextList: 1 bare, 2 skip element 0, 4 "and ",
    // 8 append, 16 "or ", 32 quoted with backslash escapes.
    void toTextList(StrStore &out, uint32_t flags);
    void splitString(const StrStoreBase &text, const StrStoreBase &separator);
    void splitToArray(const StrStoreBase &text, wchar_t separator);

    VarArray *getArray() const { return type == typeArray ? value.array : nullptr; }

    // A value takes a fixed slot rather than a heap block of its own (rules/lang/ValueSlots.h);
    // values that hold a source location (JsonVarStore) are deleted as what they are.
    static void *operator new(std::size_t size);
    void operator delete(VarStore *value, std::destroying_delete_t);
    // Frees the memory of a value whose construction threw.
    static void operator delete(void *memory, std::size_t size) noexcept;

protected:
    enum : uint8_t { jsonValueFlag = 0x1, pinnedFlag = 0x2 };

private:
    void copyFrom(const VarStore &other, int depth);
    void copyPayloadFrom(const VarStore &other, int depth);
    void freePayload();
    // What the destructor frees: the text, the payload, and the pins' hold.
    void release();
    // A change of type from or to a value with a payload.
    void changePayloadType(uint8_t code);
    void destruct_DATATYPE_100();
    StrStore &ensureText();
    // The text object lives in a value slot too.
    template <class... Args>
    static StrStore *newText(Args &&...args);
    static void deleteText(StrStore *text) noexcept;
    StrStore &numberText();
    bool elementTextEquals(VarStore *element, const StrStoreBase &text, bool caseSensitive);

    friend class VarArray;
    friend class JsonVarStore;
    friend class VarStorePin;

    StrStore *text = nullptr;
    union Payload {
        int64_t integer;
        double number;
        ZrNodeClass *node;
        VarArray *array;
        VarSet *set;
        LocStore *location;
        VarFunction *function;
    } value{0};
    uint8_t type = typeUndefined;
    // What kind of object this is, not part of the value: never copied or moved.
    uint8_t kindFlags = 0;
};

template <class... Args>
StrStore *VarStore::newText(Args &&...args)
{
    void *slot = takeValueMemory(sizeof(StrStore));
    try {
        return new (slot) StrStore(std::forward<Args>(args)...);
    } catch (...) {
        giveValueMemory(slot, sizeof(StrStore));
        throw;
    }
}

// A value that a caller holds while rule code runs (an assignment's target while its right side
// is evaluated, say). Should that code free the value, the pin learns it and get() answers
// null, instead of the caller writing into freed memory.
class VarStorePin {
public:
    explicit VarStorePin(VarStore *value);
    ~VarStorePin();
    VarStorePin(const VarStorePin &) = delete;
    VarStorePin &operator=(const VarStorePin &) = delete;
    VarStore *get() const { return value; }
    bool alive() const { return value != nullptr; }
    // Called by a pinned value that goes.
    static void released(VarStore *gone);

private:
    VarStore *value;
    VarStorePin *below;
};

// Appends a double quote, the text with tab, line feed, carriage return, double quote and
// backslash escaped by a backslash, and a double quote; null gives just the quotes.
StrStore &appendQuotedEscaped(StrStore &out, const wchar_t *text);
StrStore &appendQuotedEscaped(StrStore &out, const StrStoreBase &text);

// The form a value takes when it is added to a string: numbers as "%ld" and "%.2f", arrays as
// "array(...)", sets as "set_case(...)" or "set_nocase(...)", locations as "line:column";
// undefined values, node pointers and functions write nothing.
StrStore &appendValue(StrStore &out, const VarStore &value);
