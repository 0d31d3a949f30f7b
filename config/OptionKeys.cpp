/*
 * Reads typed option values from an element's attributes. The loaders return false and leave the
 * field alone when the lookup finds nothing, which lets callers keep defaults. Digit keys share
 * one 64-bit reader, and each overload then fits the result to its field.
 */
#include "config/OptionKeys.h"

#include <limits>

#include "config/ZrNodeClass.h"

namespace {

constexpr int kDigitsOnly = 4;

// Digits read with saturation; the caller keeps the field's width.
bool readDigits(const ZrNodeClass &element, const wchar_t *key, uint64_t &value)
{
    const StrStore *text = element.getAttributeValue(key, kDigitsOnly);
    if (!text)
        return false;
    // Empty text passes through the loop as 0 and counts as read.
    value = 0;
    for (size_t i = 0; i < text->length(); ++i) {
        uint64_t digit = static_cast<uint64_t>(text->getString()[i] - L'0');
        // Tests before multiplying, so value * 10 + digit cannot wrap; a larger number stops at
        // the 64-bit maximum.
        if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) {
            value = std::numeric_limits<uint64_t>::max();
            break;
        }
        value = value * 10 + digit;
    }
    return true;
}

int64_t asSigned(uint64_t value)
{
    constexpr uint64_t top = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    // Capping first keeps a large number from turning negative in the cast.
    return static_cast<int64_t>(value > top ? top : value);
}

}  // namespace

bool hasResetKey(const ZrNodeClass &element)
{
    return hasKey(element, L"resettodefault");
}

bool hasKey(const ZrNodeClass &element, const wchar_t *key)
{
    return element.findAttribute(key, 1u) != nullptr;
}

bool loadTextKey(const ZrNodeClass &element, const wchar_t *key, StrStore &field)
{
    NodeAttributeClass *record = element.findAttribute(key, 1u);
    if (!record)
        return false;
    // An attribute without a value empties the field and still returns true.
    record->copyValueTo(field);
    return true;
}

bool loadDigitsKey(const ZrNodeClass &element, const wchar_t *key, int32_t &field)
{
    uint64_t value;
    if (!readDigits(element, key, value))
        return false;
    // Keeps the low 32 bits: 4294967297 becomes 1, and a saturated number becomes -1.
    field = static_cast<int32_t>(asSigned(value));
    return true;
}

bool loadDigitsKey(const ZrNodeClass &element, const wchar_t *key, uint32_t &field)
{
    uint64_t value;
    if (!readDigits(element, key, value))
        return false;
    field = static_cast<uint32_t>(value);
    return true;
}

bool loadDigitsKey(const ZrNodeClass &element, const wchar_t *key, int64_t &field)
{
    uint64_t value;
    if (!readDigits(element, key, value))
        return false;
    field = asSigned(value);
    return true;
}

bool loadNumberKey(const ZrNodeClass &element, const wchar_t *key, int32_t &field)
{
    const StrStore *text = element.getAttributeValue(key, 1);
    if (!text)
        return false;
    // Converted by toLong, so the saturation of readDigits does not apply here.
    field = static_cast<int32_t>(text->toLong());
    return true;
}
