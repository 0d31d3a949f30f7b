/*
 * Stores one name and value of a tag and derives their other forms. The name setters take a new
 * stamp, store the text and, for an attribute with an engine, run the normalisation, which may
 * keep the written form through keepSourceName. setValue and takeValue end in resolveValue, which
 * lets valueStr stand for the resolved value or fills resolvedStr; valueText works out the lenient
 * form only when asked. Readers depend on flags and hasValue, so reset belongs before the name and
 * value of the next tag are set, not after.
 */
#include "engine/TagDisAtt.h"

#include <atomic>
#include <cwchar>
#include <utility>

#include "core/WideText.h"
#include "engine/EngineOptionTests.h"
#include "engine/ValEngine.h"
#include "engine/chars/CharacterRules.h"
#include "engine/tags/TagRules.h"

uint64_t TagDisAtt::nextNameStamp()
{
    // One counter serves all entries, and the first stamp is 1. Relaxed order suffices because
    // only the uniqueness of the number matters; no other data is published through it.
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

TagDisAtt::TagDisAtt(ValEngine *owner, uint64_t slot) : index(slot), engine(owner) {}

TagDisAtt::~TagDisAtt() = default;

void TagDisAtt::reset()
{
    problemNumber = defaultProblemNumber;
    ruleLists[0].clear();
    ruleLists[1].clear();
    msgNumbers.clear();
    handled = 0;
    resolveResult = 0;
    hasValue = 0;
    accepted = 0;
    ruleByte = 0;
    // This also drops the literal bit, which would otherwise make resolveValue take the next value
    // as written, references and all.
    flags = 0;
    skipValueCheck = 0;
    serverCodeState = -1;
    valueLocs.clear();
}

void TagDisAtt::setName(const StrStoreEx &text)
{
    nameStamp = nextNameStamp();
    nameStr = text;
    // A name set anew has no shortened form until the normalisation says so.
    flags &= ~uint32_t{flagSourceName};
    // Comes after the flag is cleared, because keepSourceName may set it again during this call.
    // The tag name in slot 0 is not normalised.
    if (index > 0 && engine != nullptr)
        normaliseAttributeName(*engine, *this);
}

void TagDisAtt::takeName(StrStoreEx &text)
{
    nameStamp = nextNameStamp();
    nameStr.swap(text);
    flags &= ~uint32_t{flagSourceName};
    if (index > 0 && engine != nullptr)
        normaliseAttributeName(*engine, *this);
}

void TagDisAtt::setNameText(const wchar_t *text)
{
    nameStamp = nextNameStamp();
    nameStr.setText(text != nullptr ? text : L"", false);
    flags &= ~uint32_t{flagSourceName};
    if (index > 0 && engine != nullptr)
        normaliseAttributeName(*engine, *this);
}

const StrStoreEx &TagDisAtt::writtenName() const
{
    // The flag decides, not the pointer alone: sourceName can still hold the copy made for an
    // earlier name.
    return (flags & flagSourceName) != 0 && sourceName ? *sourceName : nameStr;
}

void TagDisAtt::keepSourceName(const StrStoreEx &written)
{
    if (sourceName)
        *sourceName = written;
    else
        sourceName = std::make_unique<StrStoreEx>(written);
    flags |= flagSourceName;
}

void TagDisAtt::setValue(const StrStoreEx &text)
{
    valueStr = text;
    resolveValue();
}

void TagDisAtt::takeValue(StrStoreEx &text)
{
    valueStr.swap(text);
    resolveValue();
}

void TagDisAtt::resolveValue()
{
    valueLocs.clear();
    if ((flags & flagLiteralValue) != 0 || engine == nullptr) {
        resolveToValue();
        resolveResult = 0;
        // Without an engine both "ab" and "a&b" resolve to themselves, but only "ab" gets the
        // literal bit.
        if (!valueStr.hasChar(L'&'))
            flags |= flagLiteralValue;
    } else if (!findDecodableAmpersand(*engine, valueStr.getString(), nullptr)) {
        // What resolveAttributeValue answers for a text without references, without its copy.
        resolveToValue();
        resolveResult = 0;
        flags |= flagLiteralValue;
    } else {
        resolvedIsValue = false;
        uint32_t resultFlags = 0;
        resolveResult = resolveAttributeValue(*engine, valueStr, resolvedStr, valueLocs, resultFlags);
        if ((resultFlags & flagLiteralValue) != 0)
            flags |= flagLiteralValue;
    }
    lenientStr.clear(true);
}

// The resolved value is the value up to its first NUL: without one, the value itself.
void TagDisAtt::resolveToValue()
{
    // The search covers the stored length, so a NUL inside is found: "ab", NUL, "cd" gives "ab" in
    // resolvedStr. Without a NUL resolvedStr keeps its old text, so it must be read through
    // resolvedValue.
    resolvedIsValue = std::wmemchr(valueStr.getString(), 0, valueStr.length()) == nullptr;
    if (!resolvedIsValue)
        resolvedStr.setString(valueStr.getString());
}

void TagDisAtt::clearValue()
{
    valueStr.clear(true);
    resolvedStr.clear();
    // Sends readers to the emptied resolvedStr. hasValue and flags keep their state.
    resolvedIsValue = false;
}

const StrStoreEx &TagDisAtt::valueText()
{
    // The lenient form is needed only when resolving changed the text. The reference returned is
    // to a member, which the next value set overwrites or empties.
    if ((flags & flagLiteralValue) != 0 || StrStoreBase::equals(valueStr, resolvedValue()))
        return valueStr;
    // Filled once per value: setValue empties it.
    if (lenientStr.isEmpty() && valueStr.isNotEmpty()) {
        if (engine != nullptr)
            resolveAttributeValueLenient(*engine, valueStr, lenientStr);
        else
            lenientStr = valueStr;
    }
    return lenientStr;
}

void TagDisAtt::addMessageNumber(int32_t number)
{
    if (!msgNumbers.contains(number))
        msgNumbers.add(number);
}

void TagDisAtt::fillNameLocationEx(LocStore &out, int64_t at, int mode) const
{
    const StrStoreEx &name = writtenName();
    // The index counts in the written name and may equal its length: for "href" 0 to 4 pass, while
    // -1 and 5 clear the location.
    if (!name.hasLocData() || at < 0 || static_cast<uint64_t>(at) > name.length()) {
        out.reset();
        return;
    }
    name.getLocation(out, at, mode);
}

LocStore TagDisAtt::getNameLocation() const
{
    LocStore out;
    fillNameLocation(out);
    return out;
}

bool TagDisAtt::hasBlankValue() const
{
    if (hasValue == 0)
        return false;
    for (const wchar_t *p = resolvedValue().getString(); *p != 0; p++)
        if (!isHtmlWhitespace(*p))
            return false;
    return true;
}

int32_t TagDisAtt::hasServerCode()
{
    if (serverCodeState < 0) {
        // Stored before the test, so a negative answer is kept too, even one given for want of a
        // value or an engine; ask only after both are set. A state preset by markServerCode
        // returns 1 without setting accepted.
        serverCodeState = 0;
        if (hasValue != 0 && engine != nullptr && hasServerCodeMarkerWcs(*engine, resolvedValue().getString(), 1)) {
            serverCodeState = 1;
            accepted = 1;
        }
    }
    return serverCodeState;
}

void TagDisAtt::fillValueLocationEx(LocStore &out, int64_t at, int mode) const
{
    // An index outside the value falls through to the name's place, just as a missing value does.
    if (hasValue != 0 && valueStr.hasLocData() && at >= 0 && static_cast<uint64_t>(at) <= valueStr.length()) {
        valueStr.getLocation(out, at, mode);
        if (valueStr.isEmpty() && isValueQuoted() && out.getLength() <= 1)
            out.setLength(2);
        return;
    }
    if (nameStr.hasLocData()) {
        nameStr.getStringLocation(out);
        return;
    }
    out.reset();
}

LocStore TagDisAtt::getValueLocation() const
{
    LocStore out;
    fillValueLocation(out);
    return out;
}

LocStore TagDisAtt::getValueStartLocation() const
{
    LocStore out;
    fillValueStartLocation(out);
    return out;
}

void TagDisAtt::addMessageNumbers(const IntStore &numbers)
{
    for (uint64_t i = 0; i < numbers.size(); i++)
        addMessageNumber(numbers.get(i));
}

bool TagDisAtt::hasUpperCaseUnflagged() const
{
    if ((flags & (0x100 | 0x4)) != 0)
        return false;
    // Tests the current name, not the written one, and only ASCII capitals count.
    for (const wchar_t *p = nameStr.getString(); *p != 0; p++)
        if (*p >= L'A' && *p <= L'Z')
            return true;
    return false;
}
