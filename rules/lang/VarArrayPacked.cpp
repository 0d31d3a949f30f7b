// The packed elements of an array: the links table keeps several values per link of a page, and
// a value, its text object and a wide text cost some 230 bytes for a URL of 40 characters that
// a byte each holds. A packed element becomes a value of its own when something asks for it.
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/NarrowChars.h"
#include "core/StrStore.h"
#include "rules/lang/VarArray.h"
#include "rules/lang/VarStore.h"

struct VarArray::Packed {
    explicit Packed(bool ofTexts) : texts(ofTexts) {}

    bool texts;                     // else integers
    std::vector<uint64_t> present;  // a bit per index: the element is here, not yet made
    std::vector<int32_t> numbers;   // integers: index i's number
    std::vector<uint32_t> ends;     // texts: where index i's characters end in chars
    std::string chars;              // texts: a byte a character, each text after the one before

    uint64_t size() const { return texts ? ends.size() : numbers.size(); }
    bool holds(uint64_t i) const { return i < size() && ((present[i >> 6] >> (i & 63)) & 1) != 0; }
    void drop(uint64_t i) { present[i >> 6] &= ~(uint64_t{1} << (i & 63)); }
    uint32_t textStart(uint64_t i) const { return i == 0 ? 0 : ends[i - 1]; }
    // Forgets what index i and those after it held: a pop leaves them behind the end, and the
    // next text stored there must not begin with a taken one's characters.
    void cut(uint64_t i)
    {
        if (i >= size())
            return;
        if (texts) {
            ends.resize(i);
            chars.resize(ends.empty() ? 0 : ends.back());
        } else
            numbers.resize(i);
        present.resize(i / 64 + 1, 0);
        present[i >> 6] &= (uint64_t{1} << (i & 63)) - 1;
    }
    // Index i is the next one stored: the indexes before it that were not stored stay empty.
    void markNext(uint64_t i)
    {
        present.resize(i / 64 + 1, 0);
        present[i >> 6] |= uint64_t{1} << (i & 63);
        if (texts)
            ends.resize(i, ends.empty() ? 0 : ends.back());
        else
            numbers.resize(i, 0);
    }
};

bool packLatin1(const wchar_t *text, size_t n, char *to)
{
    return narrowChars(text, n, reinterpret_cast<unsigned char *>(to)) <= 0xFF;
}

size_t ElementChars::lengthToNul() const
{
    if (wide != nullptr)
        return std::wcslen(wide);
    const void *nul = std::memchr(narrow, 0, length);
    return nul != nullptr ? static_cast<size_t>(static_cast<const unsigned char *>(nul) - narrow) : length;
}

void ElementChars::copyTo(StrStore &out) const
{
    if (wide != nullptr) {
        out.setStringN(wide, length);
        return;
    }
    out.clearAndReserve(length + 1);
    wchar_t *to = out.data();
    for (size_t i = 0; i < length; i++)
        to[i] = static_cast<wchar_t>(narrow[i]);
    out.setWrittenLength(length);
}

bool VarArray::storePackedInt(uint64_t index, int64_t number)
{
    if (index < count || index > maxIndex || jsonElements || number < std::numeric_limits<int32_t>::min() ||
        number > std::numeric_limits<int32_t>::max())
        return false;
    if (packed == nullptr)
        packed = new Packed(false);
    else if (packed->texts)
        return false;
    packed->cut(index);
    packed->markNext(index);
    packed->numbers.push_back(static_cast<int32_t>(number));
    count = index + 1;
    return true;
}

bool VarArray::storePackedText(uint64_t index, const wchar_t *text, size_t length)
{
    // An empty text is left to a value: whether it has a buffer shows in a few tests of it.
    if (index < count || index > maxIndex || jsonElements || length == 0 || (packed != nullptr && !packed->texts))
        return false;
    if (packed == nullptr)
        packed = new Packed(true);
    packed->cut(index);
    if (length > std::numeric_limits<uint32_t>::max() - packed->chars.size())
        return false;
    const size_t start = packed->chars.size();
    packed->chars.resize(start + length);
    if (!packLatin1(text, length, packed->chars.data() + start)) {
        packed->chars.resize(start);
        return false;
    }
    packed->markNext(index);
    packed->ends.push_back(static_cast<uint32_t>(packed->chars.size()));
    count = index + 1;
    return true;
}

bool VarArray::peekText(uint64_t index, ElementChars &out) const
{
    if (const VarStore *element = elements.get(index)) {
        const StrStore *text = element->getStringIfString();
        if (text == nullptr)
            return false;
        out = ElementChars{text->getString(), nullptr, text->size()};
        return true;
    }
    if (packed == nullptr || !packed->texts || !packed->holds(index))
        return false;
    const uint32_t start = packed->textStart(index);
    out = ElementChars{nullptr, reinterpret_cast<const unsigned char *>(packed->chars.data()) + start,
                       packed->ends[index] - start};
    return true;
}

bool VarArray::peekInt(uint64_t index, int64_t &out) const
{
    if (const VarStore *element = elements.get(index)) {
        if (!element->isInt())
            return false;
        out = element->getIntRaw();
        return true;
    }
    if (packed == nullptr || packed->texts || !packed->holds(index))
        return false;
    out = packed->numbers[index];
    return true;
}

// The element keeps the value it was stored with: a text in a fitted buffer, as a copied text
// has, and a number. From now on the element is the value.
VarStore *VarArray::unpack(uint64_t index) const
{
    if (!packed->holds(index))
        return nullptr;
    auto &self = const_cast<VarArray &>(*this);  // the array's value stays; only its form changes
    std::unique_ptr<VarStore> element(newElement());
    if (packed->texts) {
        const uint32_t start = packed->textStart(index);
        const size_t length = packed->ends[index] - start;
        StrStore *text = VarStore::newText(0, length + 1);
        wchar_t *to = text->data();
        for (size_t i = 0; i < length; i++)
            to[i] = static_cast<wchar_t>(static_cast<unsigned char>(packed->chars[start + i]));
        text->setWrittenLength(length);
        element->setType(VarStore::typeString);
        element->text = text;
    } else {
        element->setInt(static_cast<int64_t>(packed->numbers[index]));
    }
    if (index >= elements.getAllocated())
        self.elements.grow(index + 1);
    self.elements.setAt(element.get(), index, true, 0);
    packed->drop(index);
    return element.release();
}

void VarArray::copyPackedFrom(const VarArray &source)
{
    if (source.packed != nullptr)
        packed = new Packed(*source.packed);
}

void VarArray::dropPacked(uint64_t index)
{
    if (packed != nullptr && packed->holds(index))
        packed->drop(index);
}

void VarArray::freePacked()
{
    delete packed;
    packed = nullptr;
}
