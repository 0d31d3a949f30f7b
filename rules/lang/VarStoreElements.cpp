// Array elements by position and by key, searches, sets, text lists and splitting.
#include <cwchar>
#include <memory>
#include <string_view>

#include "core/MessageIds.h"
#include "rules/lang/VarArray.h"
#include "rules/lang/VarSet.h"
#include "rules/lang/VarStore.h"
#include "text/Escapes.h"

namespace {

std::wstring_view viewOf(const StrStoreBase &text)
{
    return std::wstring_view(text.getString(), text.size());
}

// A length of 0 means "measure up to the terminator", so callers can't pass 0 to ask for the empty
// text unless the text itself is empty. The text must not be null.
std::wstring_view viewOf(const wchar_t *text, uint64_t length)
{
    return std::wstring_view(text, length != 0 ? length : std::wcslen(text));
}

}  // namespace

uint64_t VarStore::arraySize() const
{
    return type == typeArray ? value.array->getCount() : 0;
}

// Gives -1 for an empty array and for a value that is not an array, so a loop down from it ends at
// once.
int64_t VarStore::lastIndex() const
{
    return static_cast<int64_t>(arraySize()) - 1;
}

VarStore *VarStore::getArrayElement(uint64_t index) const
{
    return type == typeArray ? value.array->get(index) : nullptr;
}

// Skips the type check that getArrayElement makes. The caller must already know that this value is
// an array, since the array pointer is read from the value directly.
VarStore *VarStore::elementAt(uint64_t index) const
{
    return value.array->get(index);
}

// Makes the value an array first, because value.array may only be read after that. An element
// already at the index is returned as it is; otherwise a new one is stored there. Null means the
// array refused to store it, so callers test the result before writing.
VarStore *VarStore::getOrCreateElement(uint64_t index)
{
    makeArray();
    VarStore *element = value.array->get(index);
    if (element != nullptr)
        return element;
    element = value.array->newElement();
    return value.array->storeElement(element, index) ? element : nullptr;
}

// The sign is tested before the cast, because -1 would turn into the largest unsigned index.
VarStore *VarStore::getOrCreateElementAt(int64_t index)
{
    return index < 0 ? nullptr : getOrCreateElement(static_cast<uint64_t>(index));
}

// The new index equals the current count, one past the last element: with 3 elements (0 to 2) the
// new one goes to 3. The count can only be read once the value is an array.
VarStore *VarStore::appendNewElement()
{
    makeArray();
    return getOrCreateElement(value.array->getCount());
}

VarStore *VarStore::appendArrayString(const wchar_t *newText)
{
    VarStore *element = appendNewElement();
    if (element != nullptr)
        element->setWcs(newText);
    return element;
}

VarStore *VarStore::addArrayText(const wchar_t *newText)
{
    return appendArrayString(newText);
}

VarStore *VarStore::addArrayText(const StrStoreBase &newText)
{
    VarStore *element = appendNewElement();
    if (element != nullptr)
        element->setStrStore(newText);
    return element;
}

VarStore *VarStore::popArrayElement()
{
    return type == typeArray ? value.array->popLast() : nullptr;
}

// A value that is not an array acts as a list of one: index 0 answers its own text and any other
// index null. The pointer leads into the text held by the element's StrStore, so callers must not
// free it.
const wchar_t *VarStore::getElementText(uint64_t index)
{
    VarStore *element = type == typeArray ? value.array->get(index) : (index == 0 ? this : nullptr);
    if (element == nullptr)
        return nullptr;
    StrStore *elementText = element->getStringOrNumberText();
    return elementText != nullptr ? elementText->getString() : nullptr;
}

// False for a value that is not an array leaves index untouched, but a failed search writes the
// negative result into it. Use index only after true.
bool VarStore::findKeyIndex(const StrStoreBase &key, int64_t &index) const
{
    if (type != typeArray)
        return false;
    index = value.array->findKey(viewOf(key));
    return index >= 0;
}

// The length is taken literally here, so 0 looks for the empty key, whereas findOrAddKeyText
// measures the text when given 0.
bool VarStore::findKeyIndex(const wchar_t *key, uint64_t length, int64_t &index) const
{
    if (type != typeArray || key == nullptr)
        return false;
    index = value.array->findKey(std::wstring_view(key, length));
    return index >= 0;
}

int64_t VarStore::findOrAddKeyText(const wchar_t *key, uint64_t length)
{
    // Thrown before makeArray, so a null key leaves the value and its type as they were.
    if (key == nullptr)
        throw Exception(L"2012052500");
    makeArray();
    std::wstring_view name = viewOf(key, length);
    int64_t index = value.array->findKey(name);
    return index >= 0 ? index : value.array->addKey(name);
}

// The search comes before addKey so that a known key keeps its index and is not added twice. Even
// a lookup through this method makes the value an array; findElementByKey is the one that changes
// nothing.
int64_t VarStore::findOrAddKey(const StrStoreBase &key)
{
    makeArray();
    int64_t index = value.array->findKey(viewOf(key));
    return index >= 0 ? index : value.array->addKey(viewOf(key));
}

const VarArrayKey *VarStore::getKeyOfIndex(int64_t index) const
{
    return type == typeArray ? value.array->getKeyOfIndex(index) : nullptr;
}

// Finding or adding the key only settles an index. The element at that index may not exist yet, so
// getOrCreateElement fills the place. A negative index gives null.
VarStore *VarStore::getArrayElementByKey(const StrStoreBase &key)
{
    int64_t index = findOrAddKey(key);
    return index < 0 ? nullptr : getOrCreateElement(static_cast<uint64_t>(index));
}

VarStore *VarStore::getArrayElementByName(const wchar_t *key, uint64_t length)
{
    int64_t index = findOrAddKeyText(key, length);
    return index < 0 ? nullptr : getOrCreateElement(static_cast<uint64_t>(index));
}

// Only string keys are accepted. An empty key, or a string value with no text, is refused unless
// bit 1 of flags is set, and a refusal returns before the value is made an array.
VarStore *VarStore::getOrCreateElementForKey(const VarStore &key, uint32_t flags)
{
    const StrStore *name = key.getStringIfString();
    if (!key.isString() || ((name == nullptr || name->isEmpty()) && !(flags & 1)))
        return nullptr;
    // A string value may have no text object at all; it stands for the empty key, which is looked
    // up by name because there is nothing to dereference.
    if (name == nullptr)
        return getArrayElementByName(L"", 0);
    return getArrayElementByKey(*name);
}

// Passes flags 0, so an empty key is refused with false and nothing is stored.
bool VarStore::setElementByKey(const VarStore &element, const VarStore &key)
{
    VarStore *target = getOrCreateElementForKey(key, 0);
    if (target == nullptr)
        return false;
    *target = element;
    return true;
}

VarStore *VarStore::setArrayElementInt(int64_t number, const wchar_t *key, uint64_t length)
{
    VarStore *element = getArrayElementByName(key, length);
    if (element != nullptr)
        element->setInt(number);
    return element;
}

VarStore *VarStore::setElementWcs(uint64_t index, const wchar_t *newText)
{
    VarStore *element = getOrCreateElement(index);
    if (element != nullptr)
        element->assignWcs(newText);
    return element;
}

VarStore *VarStore::setElementStr(uint64_t index, const StrStoreBase &newText)
{
    VarStore *element = getOrCreateElement(index);
    if (element != nullptr)
        element->assignStrStore(newText);
    return element;
}

VarStore *VarStore::setElementValue(uint64_t index, const VarStore &other)
{
    // The other value may live inside this array; it is copied before the array can change.
    VarStore copy(other);
    // This call may turn the value into an array or add to it. From here on only the copy is used,
    // and it is moved into the element since nobody needs it afterwards.
    VarStore *element = getOrCreateElement(index);
    if (element != nullptr)
        element->move(copy);
    return element;
}

VarStore *VarStore::setElementInt64(uint64_t index, int64_t number)
{
    VarStore *element = getOrCreateElement(index);
    if (element != nullptr)
        element->setInt(number);
    return element;
}

// The array first tries to keep the number in packed form. When storePackedInt answers false, the
// number is stored through an ordinary element instead, so callers needn't know which form was
// used.
void VarStore::setElementIntPacked(uint64_t index, int64_t number)
{
    makeArray();
    if (!value.array->storePackedInt(index, number))
        setElementInt64(index, number);
}

void VarStore::setElementStrPacked(uint64_t index, const StrStoreBase &newText)
{
    makeArray();
    if (!value.array->storePackedText(index, newText.getString(), newText.size()))
        setElementStr(index, newText);
}

// A null number still creates the element but leaves its content alone, so an existing value at
// that index survives.
VarStore *VarStore::setElementInt(uint64_t index, const int32_t *number)
{
    VarStore *element = getOrCreateElement(index);
    if (element != nullptr && number != nullptr)
        element->setInt(*number);
    return element;
}

// A string selects by key and an integer by position. Unlike getOrCreateElementForKey, this
// accepts the empty key without a flag. Negative integers and other types give null.
VarStore *VarStore::getOrCreateElementByValue(const VarStore &key)
{
    if (key.isString())
        return key.text != nullptr ? getArrayElementByKey(*key.text) : getArrayElementByName(L"", 0);
    if (key.isInt())
        return getOrCreateElementAt(key.value.integer);
    return nullptr;
}

// Never adds a key or an element, which is why it can be const. Null covers a value that is not an
// array and an unknown key.
VarStore *VarStore::findElementByKey(const StrStoreBase &key) const
{
    if (type != typeArray)
        return nullptr;
    int64_t index = value.array->findKey(viewOf(key));
    return index < 0 ? nullptr : value.array->get(static_cast<uint64_t>(index));
}

VarStore *VarStore::findElementByKeyText(const wchar_t *key, uint64_t length) const
{
    if (type != typeArray || key == nullptr)
        return nullptr;
    int64_t index = value.array->findKey(std::wstring_view(key, length));
    return index < 0 ? nullptr : value.array->get(static_cast<uint64_t>(index));
}

// The read-only counterpart of getOrCreateElementByValue: same choice between key and position,
// but nothing is created. The sign is checked before the cast to an unsigned index.
VarStore *VarStore::findElement(const VarStore &key) const
{
    if (type != typeArray)
        return nullptr;
    if (key.isString())
        return key.text != nullptr ? findElementByKey(*key.text) : findElementByKeyText(L"", 0);
    if (key.isInt() && key.value.integer >= 0)
        return value.array->get(static_cast<uint64_t>(key.value.integer));
    return nullptr;
}

bool VarStore::resolveElementIndex(const VarStore &key, int64_t &index) const
{
    if (type != typeArray)
        return false;
    // An integer is passed on without a range check. True therefore means only that the key could
    // be turned into an index, which may still be negative or past the end; callers must check
    // before fetching.
    if (key.isInt()) {
        index = key.value.integer;
        return true;
    }
    if (!key.isString())
        return false;
    // The result is kept in a local first, so on a failed search the caller's index stays
    // unchanged. A string without text is searched as the empty key.
    int64_t found = value.array->findKey(key.text != nullptr ? viewOf(*key.text) : std::wstring_view());
    if (found < 0)
        return false;
    index = found;
    return true;
}

bool VarStore::hasElementKey(const VarStore &key) const
{
    int64_t index = 0;
    return resolveElementIndex(key, index);
}

const wchar_t *VarStore::getElementTextByKey(const wchar_t *key, uint64_t length)
{
    VarStore *element = findElementByKeyText(key, length);
    if (element == nullptr)
        return nullptr;
    StrStore *elementText = element->getStringOrNumberText();
    return elementText != nullptr ? elementText->getString() : nullptr;
}

// Compares through the element's text form, so an element for which getStringOrNumberText has no
// text never matches, not even an empty wanted text.
bool VarStore::elementTextEquals(VarStore *element, const StrStoreBase &wanted, bool caseSensitive)
{
    if (element == nullptr)
        return false;
    StrStore *elementText = element->getStringOrNumberText();
    if (elementText == nullptr)
        return false;
    return caseSensitive ? StrStoreBase::equals(*elementText, wanted)
                         : StrStoreBase::equalsNoCase(*elementText, wanted);
}

// Arrays answer the element's index; sets, the member's position in the set's order.
int64_t VarStore::findValue(const StrStoreBase &wanted, int64_t start, bool caseSensitive)
{
    try {
        // Clamped before the cast below; a negative start would otherwise become a huge unsigned
        // index and the array loop would not run.
        if (start < 0)
            start = 0;
        if (type == typeArray) {
            VarArray &array = *value.array;
            for (uint64_t i = static_cast<uint64_t>(start); i < array.getCount(); i++)
                if (elementTextEquals(array.get(i), wanted, caseSensitive))
                    return static_cast<int64_t>(i);
        } else if (isSet()) {
            int64_t position = 0;
            for (const StrStore *member : value.set->getMembers()) {
                bool equal =
                    caseSensitive ? StrStoreBase::equals(*member, wanted) : StrStoreBase::equalsNoCase(*member, wanted);
                // Members before start are skipped but still counted, so the answer is a position
                // from the set's beginning. With members a, b, c and start 1, c answers 2 and a
                // answers -1.
                if (position >= start && equal)
                    return position;
                position++;
            }
        }
        return -1;
    } catch (const Exception &e) {
        // No return follows this call, so rethrowWithCode must always throw. The same holds for
        // the other handlers of this kind.
        rethrowWithCode(MessageId::findValueFault, e);
    }
}

int64_t VarStore::findString(const wchar_t *wanted, int64_t start, bool caseSensitive)
{
    try {
        // Null matches nothing, which differs from an empty text: that one is searched for like
        // any other.
        if (wanted == nullptr)
            return -1;
        StrStore key(0, 0, 0);
        key.setString(wanted);
        return findValue(key, start, caseSensitive);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::findStringFault, e);
    }
}

// Counts in arrays only; a set or a single string gives 0. Null elements are passed over by
// elementTextEquals.
int64_t VarStore::countMatches(const StrStoreBase &wanted, int64_t start, bool caseSensitive)
{
    try {
        if (type != typeArray)
            return 0;
        if (start < 0)
            start = 0;
        int64_t matches = 0;
        VarArray &array = *value.array;
        for (uint64_t i = static_cast<uint64_t>(start); i < array.getCount(); i++)
            if (elementTextEquals(array.get(i), wanted, caseSensitive))
                matches++;
        return matches;
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::countMatchesFault, e);
    }
}

bool VarStore::containsString(const StrStoreBase *wanted, bool caseSensitive)
{
    if (wanted == nullptr)
        return false;
    // caseSensitive is used for arrays only. For a set the set's own comparison decides.
    if (type == typeArray)
        return findValue(*wanted, 0, caseSensitive) >= 0;
    if (isSet())
        return value.set->contains(viewOf(*wanted));
    return false;
}

// Case is ignored for arrays and strings. A string value must equal the wanted text as a whole, it
// is not searched for a part, and a string without text equals only the empty text.
bool VarStore::contains(const StrStoreBase &wanted)
{
    if (type == typeArray)
        return countMatches(wanted, 0, false) != 0;
    if (type == typeString)
        return text != nullptr ? StrStoreBase::equalsNoCase(*text, wanted) : wanted.isEmpty();
    if (isSet())
        return value.set->contains(viewOf(wanted));
    return false;
}

bool VarStore::containsText(const wchar_t *wanted, bool caseSensitive)
{
    if (type == typeArray)
        return findString(wanted, 0, caseSensitive) >= 0;
    // setContainsWcs tests for a set itself, so a value that is neither an array nor a set ends up
    // as false here.
    return setContainsWcs(wanted);
}

// The list must end with a null pointer, as that is the only thing that stops the loop. An empty
// list gives false.
bool VarStore::containsAnyString(const wchar_t *const *texts, bool caseSensitive)
{
    if (texts == nullptr)
        return false;
    for (; *texts != nullptr; texts++)
        if (containsText(*texts, caseSensitive))
            return true;
    return false;
}

void VarStore::addToSet(const StrStoreBase &member)
{
    if (isSet())
        value.set->addCopy(member);
}

void VarStore::addViewToSet(std::wstring_view member)
{
    if (isSet())
        value.set->addCopy(member);
}

void VarStore::insertIntoSet(VarStore &element)
{
    if (!isSet() || element.type != typeString || element.text == nullptr)
        return;
    // A set keeps heap strings: the text's characters move into one and its slot goes.
    auto moved = std::make_unique<StrStore>(std::move(*element.text));
    // take becomes the owner only when it answers true. After false the characters are moved back,
    // so the caller's element is the same string as before.
    if (!value.set->take(moved.get())) {
        element.text->move(*moved);
        return;
    }
    // The set owns the string now, so the unique_ptr must let go or it would be deleted twice. The
    // emptied text slot is then freed and the element becomes undefined.
    moved.release();
    deleteText(element.text);
    element.text = nullptr;
    element.type = typeUndefined;
}

void VarStore::addToSetFromText(const StrStoreBase &member, uint32_t flags)
{
    if (!isSet())
        return;
    // The member is const, so escapes are decoded in a copy, made only when bit 1 asks for it and
    // a backslash is present.
    if ((flags & 1) != 0 && member.hasChar(L'\\')) {
        StrStore decoded(member);
        unescapeBackslashes(decoded, 0);
        addToSet(decoded);
        return;
    }
    addToSet(member);
}

bool VarStore::setContainsWcs(const wchar_t *wanted) const
{
    return wanted != nullptr && isSet() && value.set->contains(std::wstring_view(wanted));
}

// The flags combine: 1 writes items bare, 2 leaves out an array's first element, 4 puts "and"
// before the last item, 8 appends to out, 16 puts "or" there, 32 quotes and escapes. 4 wins over
// 16, and 32 over 1. With 4, three strings give "a", "b", and "c"; two give "a" and "b".
void VarStore::toTextList(StrStore &out, uint32_t flags)
{
    if (!(flags & 8))
        out.clear();
    if (type != typeArray && !isSet())
        return;
    uint64_t n = type == typeArray ? value.array->getCount() : value.set->size();
    uint64_t first = (type == typeArray && (flags & 2)) ? 1 : 0;
    // Also protects the unsigned subtraction below: an empty array with flag 2 would give 0 - 1
    // and wrap around.
    if (n <= first)
        return;
    uint64_t listed = n - first;
    bool conjunction = (flags & (4 | 16)) != 0;

    auto writeItem = [&](uint64_t position, const StrStoreBase &item) {
        if (position == n - 1 && conjunction && listed > 1)
            out.append((flags & 4) ? L"and " : L"or ");
        if (flags & 32) {
            appendQuotedEscaped(out, item);
        } else if (flags & 1) {
            out.append(item);
        } else {
            out.appendChar(L'"');
            out.append(item);
            out.appendChar(L'"');
        }
        if (position != n - 1)
            out.append(listed == 2 && position + 1 == n - 1 && conjunction ? L" " : L", ");
    };

    if (type == typeArray) {
        for (uint64_t i = first; i < n; i++) {
            const VarStore *element = value.array->get(i);
            if (element == nullptr || element->type != typeString)
                continue;
            if (element->text != nullptr)
                writeItem(i, *element->text);
            else
                writeItem(i, StrStore(0, 0, 0));
        }
    } else {
        uint64_t position = 0;
        for (const StrStore *member : value.set->getMembers())
            writeItem(position++, *member);
    }
}

// An empty separator gives an empty array whatever the source holds. An empty source with a real
// separator gives one empty part. The former value is replaced only at the end.
void VarStore::splitString(const StrStoreBase &source, const StrStoreBase &separator)
{
    // The parts are collected in a fresh value, so the source may be this value's own text.
    VarStore parts;
    parts.setToEmptyArray();
    if (separator.isNotEmpty()) {
        const wchar_t *t = source.getString();
        uint64_t length = source.size();
        const wchar_t *s = separator.getString();
        uint64_t sepLength = separator.size();
        auto appendPart = [&](uint64_t begin, uint64_t end) {
            StrStore part(0, 0, 0);
            part.setStringN(t + begin, static_cast<size_t>(end - begin));
            VarStore *element = parts.appendNewElement();
            if (element != nullptr)
                element->setStrStoreMove(part);
        };
        uint64_t start = 0;
        // The loop has no end condition because reaching the end still has to add the last part.
        // For "a,b," split at commas the parts are "a", "b" and an empty one, the last from the
        // check on start below.
        for (uint64_t p = start;; p++) {
            if (p >= length) {
                appendPart(start, length);
                break;
            }
            if (t[p] != s[0])
                continue;
            // The remaining length is tested before the comparison, so wmemcmp never reads past
            // the source. A one-character separator is already settled by the test above.
            if (sepLength > 1 && (length - p < sepLength || std::wmemcmp(t + p, s, sepLength) != 0))
                continue;
            appendPart(start, p);
            start = p + sepLength;
            if (start >= length) {
                appendPart(start, start);
                break;
            }
            // The loop's own p++ brings p back to start. Matches therefore don't overlap: "aaa"
            // split at "aa" gives an empty part and "a".
            p = start - 1;
        }
    }
    move(parts);
}

void VarStore::splitToArray(const StrStoreBase &source, wchar_t separator)
{
    wchar_t sep[2] = {separator, 0};
    StrStore separatorText(0, 0, 0);
    // A zero separator becomes an empty text, for which splitString produces an empty array.
    separatorText.setStringN(sep, separator != 0 ? 1 : 0);
    splitString(source, separatorText);
}

bool VarStore::getMemberInt(int32_t *out, const wchar_t *key, uint64_t length) const
{
    if (!isArray() || key == nullptr)
        return false;
    // The length is measured here because findElementByKeyText takes 0 literally and would look
    // for the empty key. On false, out is not written.
    const VarStore *member = findElementByKeyText(key, length != 0 ? length : std::wcslen(key));
    if (member == nullptr)
        return false;
    *out = static_cast<int32_t>(member->getInt());
    return true;
}
