// Construction, type changes, copy, move and destruction of rule values, and their setters.
#include "rules/lang/VarStore.h"

#include <memory>
#include <string>

#include "core/TextRows.h"
#include "rules/lang/JsonVarStore.h"
#include "rules/lang/ValueSlots.h"
#include "rules/lang/VarArray.h"
#include "rules/lang/VarFunction.h"
#include "rules/lang/VarSet.h"

VarStore::VarStore(const VarStore &other)
{
    copyFrom(other, 0);
}

VarStore &VarStore::operator=(const VarStore &other)
{
    copyFrom(other, 0);
    return *this;
}

// The pins are told before anything is freed. The inline destructor comes here whenever a flag is
// set, so a pinned integer with no text is reported too.
void VarStore::release()
{
    if (kindFlags & pinnedFlag)
        VarStorePin::released(this);
    deleteText(text);
    if (type >= typeArray && type <= typeFunction)
        destruct_DATATYPE_100();
}

// A JSON value must be copied as its own class, or the copy would lose its source location.
VarStore *VarStore::clone(const VarStore *source)
{
    if (source == nullptr)
        return nullptr;
    if (source->isJsonValue())
        return new JsonVarStore(static_cast<const JsonVarStore &>(*source));
    return new VarStore(*source);
}

// Values and texts draw from the same slots, so a field added to either class must not change its
// size.
static_assert(sizeof(VarStore) == kValueSlotBytes && sizeof(StrStore) == kValueSlotBytes);

void *VarStore::operator new(std::size_t size)
{
    return takeValueMemory(size);
}

void VarStore::operator delete(void *memory, std::size_t size) noexcept
{
    giveValueMemory(memory, size);
}

// The destructor is not virtual, so the flag decides which one runs and what size goes back. A
// destroying delete must also run the destructor itself, as the language leaves that to it.
void VarStore::operator delete(VarStore *value, std::destroying_delete_t)
{
    if (value->isJsonValue()) {
        auto *located = static_cast<JsonVarStore *>(value);
        located->~JsonVarStore();
        giveValueMemory(located, sizeof(JsonVarStore));
    } else {
        value->~VarStore();
        giveValueMemory(value, sizeof(VarStore));
    }
}

void VarStore::deleteText(StrStore *text) noexcept
{
    if (text == nullptr)
        return;
    text->~StrStore();
    giveValueMemory(text, sizeof(StrStore));
}

// Frees the payload but leaves the type code as it was, so a caller that goes on using the value
// must set a new type and payload next.
void VarStore::destruct_DATATYPE_100()
{
    switch (type) {
    case typeArray: delete value.array; break;
    case typeSetCase:
    case typeSetNoCase: delete value.set; break;
    case typeLocation: delete value.location; break;
    case typeFunction: delete value.function; break;
    default: throw Exception((textRow(TextRow::programDestructUnknownType) + std::to_wstring(type)).c_str());
    }
    value.integer = 0;
}

void VarStore::freePayload()
{
    if (type >= typeArray && type <= typeFunction)
        destruct_DATATYPE_100();
}

void VarStore::setStringFromWcs(const wchar_t *newText)
{
    setWcs(newText);
}

void VarStore::initInteger(int64_t number)
{
    setInt(number);
}

// The text object is untouched by a change of type, so a string that becomes a number and then a
// string again reuses it. Going from a payload to a scalar leaves 0 until a setter writes the
// number.
void VarStore::changePayloadType(uint8_t code)
{
    freePayload();
    type = code;
    switch (code) {
    case typeArray:
        value.array = new VarArray();
        value.array->setJsonElements(isJsonValue());
        break;
    case typeSetCase: value.set = new VarSet(true); break;
    case typeSetNoCase: value.set = new VarSet(false); break;
    case typeLocation: value.location = new LocStore(); break;
    case typeFunction: value.function = new VarFunction(); break;
    default: break;
    }
}

// setType does nothing when the type is already the wanted one, so the step through undefined is
// what empties an existing array. The two set versions below work the same way.
void VarStore::setToEmptyArray()
{
    setType(typeUndefined);
    setType(typeArray);
}

void VarStore::setToEmptySetCase()
{
    setType(typeUndefined);
    setType(typeSetCase);
}

void VarStore::setToEmptySetNoCase()
{
    setType(typeUndefined);
    setType(typeSetNoCase);
}

void VarStore::assignFrom(const VarStore *other)
{
    if (other == nullptr)
        clear();
    else
        copyFrom(*other, 0);
}

// The new contents are built before the old ones go, so a value may be assigned one of its
// own elements.
void VarStore::copyFrom(const VarStore &other, int depth)
{
    if (&other == this)
        return;
    copyPayloadFrom(other, depth);
    if (isJsonValue())
        static_cast<JsonVarStore *>(this)->copyLocationFrom(other);
}

// What is needed from other is read before setType or freePayload runs, because other may lie in
// this value's own array and go with it: when a value is assigned its element 0, a string there is
// copied before the array is freed.
void VarStore::copyPayloadFrom(const VarStore &other, int depth)
{
    switch (other.type) {
    case typeUndefined: setType(typeUndefined); break;
    case typeString:
        if (other.text != nullptr) {
            if (text != nullptr)
                text->assign(other.text);
            else
                text = newText(static_cast<const StrStoreBase &>(*other.text));
        } else if (text != nullptr) {
            // A string without a text object counts as empty, so this value's old text must not
            // show through.
            text->clear();
        }
        setType(typeString);
        break;
    case typeInt:
    case typeFloat:
    case typeNodePtr: {
        Payload copied = other.value;
        setType(other.type);
        value = copied;
        break;
    }
    case typeArray: {
        // The old payload goes only when the copy is finished, so if copying throws this value
        // stays as it was. The JSON kind passed on is the target's, not the source's.
        VarArray *copy = VarArray::copyOf(*other.value.array, depth, isJsonValue());
        freePayload();
        type = typeArray;
        value.array = copy;
        break;
    }
    case typeSetCase:
    case typeSetNoCase: {
        // Sets copy their members like every other container.
        auto copy = std::make_unique<VarSet>(other.type == typeSetCase);
        copy->copyFrom(*other.value.set);
        freePayload();
        type = other.type;
        value.set = copy.release();
        break;
    }
    case typeLocation: {
        LocStore copied = *other.value.location;
        setType(typeLocation);
        *value.location = copied;
        break;
    }
    case typeFunction: {
        // Holding the shared pointer keeps the program alive if setType frees the array that held
        // the other function value.
        std::shared_ptr<ZrProgramStore> shared = other.value.function->program;
        setType(typeFunction);
        value.function->program = std::move(shared);
        break;
    }
    default: throw Exception((textRow(TextRow::programAssignUnknownType) + std::to_wstring(other.type) + L"?").c_str());
    }
}

// The source's payload is taken before the target's old one is freed, so moving an element of
// this value into it is safe.
void VarStore::move(VarStore &other)
{
    if (&other == this)
        return;
    // The location is taken first, because freeing the payload below may delete other.
    if (isJsonValue())
        static_cast<JsonVarStore *>(this)->moveLocationFrom(other);
    switch (other.type) {
    case typeUndefined: clear(); break;
    case typeString: {
        StrStore *taken = other.text;
        // other is emptied before freePayload, which may destroy it as an element of this value;
        // its destructor would otherwise free the text just taken.
        other.text = nullptr;
        other.type = typeUndefined;
        freePayload();
        deleteText(text);
        text = taken;
        type = typeString;
        break;
    }
    case typeInt:
    case typeFloat:
    case typeNodePtr:
        // Here the source keeps its number, while a moved string or container leaves it undefined.
        copyPayloadFrom(other, 0);  // a scalar moves as it copies
        break;
    case typeArray:
    case typeSetCase:
    case typeSetNoCase:
    case typeLocation:
    case typeFunction: {
        Payload taken = other.value;
        uint8_t takenType = other.type;
        other.type = typeUndefined;
        other.value.integer = 0;
        freePayload();
        value = taken;
        type = takenType;
        break;
    }
    default: throw Exception(textRow(TextRow::programMoveUnknownType));
    }
}

void VarStore::setInt(int32_t number)
{
    setInt(static_cast<int64_t>(number));
}

// Widening keeps the number unsigned: 4294967295 stays that and does not become -1.
void VarStore::setInt(uint32_t number)
{
    setInt(static_cast<int64_t>(number));
}

void VarStore::setFloat(double number)
{
    setType(typeFloat);
    value.number = number;
}

void VarStore::setNodePtr(ZrNodeClass *node)
{
    setType(typeNodePtr);
    value.node = node;
}

StrStore &VarStore::ensureText()
{
    if (text == nullptr)
        text = newText();
    return *text;
}

void VarStore::setWcs(const wchar_t *newText)
{
    // A value that holds an array frees it here, so newText must not point into one of its
    // elements.
    setType(typeString);
    // A value's first text takes only its own room (a string's first write would take room for
    // 32 characters): rule arrays keep a text per element for the whole document.
    if (text == nullptr && newText != nullptr && newText[0] != 0)
        text = VarStore::newText(newText, StrStore::allocExact);
    else
        ensureText().setString(newText != nullptr ? newText : L"");
}

void VarStore::setStrStore(const StrStoreBase &newText)
{
    setType(typeString);
    // The value's own text may be passed in: a number that still carries an old text becomes that
    // string again, with nothing copied.
    if (&newText == text)
        return;
    if (text == nullptr)
        text = VarStore::newText(newText);
    else
        text->setStringAndStringLength(newText.getString(), static_cast<int64_t>(newText.size()));
}

void VarStore::setStrStoreOrEmpty(const StrStoreBase *newText)
{
    if (newText != nullptr)
        setStrStore(*newText);
    else
        setStringEmpty();
}

void VarStore::setStrStoreMove(StrStore &newText)
{
    setType(typeString);
    if (&newText == text)
        return;
    if (text == nullptr)
        text = VarStore::newText(std::move(newText));
    else
        text->move(newText);
}

void VarStore::setStringFromRange(const wchar_t *first, const wchar_t *last)
{
    setType(typeString);
    if (first == nullptr || last == nullptr || last < first)
        ensureText().clear();
    else
        ensureText().setStringFromRange(first, last);
}

void VarStore::setStringEmpty()
{
    setType(typeString);
    ensureText().clear();
}

// A string keeps its text; any other value is dropped, not converted, so appending "b" to the
// integer 5 gives "b". The clearing matters, as a number may still carry an old text.
void VarStore::makeString()
{
    if (type != typeString)
        setStringEmpty();
}

void VarStore::appendWcs(const wchar_t *more)
{
    makeString();
    if (more != nullptr)
        ensureText().append(more);
}

void VarStore::appendStrStore(const StrStoreBase &more)
{
    makeString();
    ensureText().append(more);
}

void VarStore::appendStrStoreIfAny(const StrStoreBase *more)
{
    makeString();
    if (more != nullptr)
        ensureText().append(*more);
}

void VarStore::appendULong(unsigned long number)
{
    makeString();
    ensureText().appendULong(number);
}

// The sum is taken unsigned, where wrapping is defined: the largest int64_t plus 1 gives the
// smallest.
int64_t VarStore::addToInt(int64_t n)
{
    switch (type) {
    case typeInt: break;
    case typeUndefined:
    case typeString:
    case typeArray: convertToInt(); break;
    default: throw Exception(L"2012051701");
    }
    // Counters wrap instead of overflowing.
    value.integer = static_cast<int64_t>(static_cast<uint64_t>(value.integer) + static_cast<uint64_t>(n));
    return value.integer;
}

namespace {

// The pins of this thread, newest first.
thread_local VarStorePin *topPin = nullptr;

}  // namespace

// Pins form a list through below, and the flag on the value makes its destructor report to them.
VarStorePin::VarStorePin(VarStore *pinned) : value(pinned), below(topPin)
{
    topPin = this;
    if (value != nullptr)
        value->kindFlags |= VarStore::pinnedFlag;
}

VarStorePin::~VarStorePin()
{
    VarStorePin **link = &topPin;
    // Pins need not end in reverse order, so this one is looked for along the list and unlinked
    // where it stands.
    while (*link != nullptr && *link != this)
        link = &(*link)->below;
    if (*link == this)
        *link = below;
    if (value == nullptr)
        return;
    // Another pin on the same value still needs the flag; without it the end of a plain number
    // would go unreported.
    for (VarStorePin *pin = topPin; pin != nullptr; pin = pin->below)
        if (pin->value == value)
            return;
    value->kindFlags &= static_cast<uint8_t>(~VarStore::pinnedFlag);
}

// Only this thread's list is walked, so a pinned value must be freed on the thread that pinned it.
// Several pins may hold it, so the walk goes on past the first.
void VarStorePin::released(VarStore *gone)
{
    for (VarStorePin *pin = topPin; pin != nullptr; pin = pin->below)
        if (pin->value == gone)
            pin->value = nullptr;
}
