#include "rules/lang/ProgramTokenClass.h"

#include <cmath>
#include <cstring>
#include <new>

#include "core/Exception.h"
#include "core/TextRows.h"

namespace {

// A float value other than +0.0 needs a record; -0.0 too.
bool keepsFloat(double value)
{
    return value != 0.0 || std::signbit(value);
}

}  // namespace

ProgramTokenClass::ProgramTokenClass() : StrStore(0, 0, 0) {}

// Sub-tokens are freed and copied in a loop: however long a chain, no recursion.
ProgramTokenClass::~ProgramTokenClass()
{
    // The block frees a packed token's sub-tokens, parameters and characters.
    if (packed) {
        giveBackLentChars();
        return;
    }
    delete extra;
    ProgramTokenClass *next = subToken;
    subToken = nullptr;
    while (next != nullptr) {
        ProgramTokenClass *after = next->subToken;
        next->subToken = nullptr;
        delete next;
        next = after;
    }
}

ProgramTokenClass *ProgramTokenClass::copy() const
{
    ProgramTokenClass *first = nullptr;
    ProgramTokenClass **slot = &first;
    for (const ProgramTokenClass *from = this; from != nullptr; from = from->subToken) {
        auto *to = new ProgramTokenClass;
        *slot = to;
        to->assign(*from);
        to->sourceOffset = from->sourceOffset;
        to->value = from->value;
        if (!from->packed && from->extra != nullptr) {
            Extra &record = to->ensureExtra();
            record.floatValue = from->extra->floatValue;
            if (from->extra->params)
                record.params = std::make_unique<IntStore>(*from->extra->params);
        }
        if (from->packed && from->packedExtra != nullptr) {
            Extra &record = to->ensureExtra();
            record.floatValue = from->packedExtra->floatValue;
            if (from->packedExtra->hasParams != 0) {
                record.params = std::make_unique<IntStore>();
                for (uint64_t i = 0; i < from->packedExtra->paramCount; i++)
                    record.params->add(from->getIntParam(i));
            }
        }
        to->flags = from->flags;
        to->lexFlags = from->lexFlags;
        to->kind = from->kind;
        to->classChar = from->classChar;
        to->firstChar = from->firstChar;
        to->isIntLiteralToken = from->isIntLiteralToken;
        to->isCallToken = from->isCallToken;
        to->nameSlot = from->nameSlot;
        slot = &to->subToken;
    }
    return first;
}

uint64_t ProgramTokenClass::packedExtraBytes() const
{
    if (!hasIntParams() && !keepsFloat(getFloatValue()))
        return 0;
    const uint64_t bytes = sizeof(PackedExtra) + getIntParamCount() * sizeof(int32_t);
    return (bytes + alignof(PackedExtra) - 1) / alignof(PackedExtra) * alignof(PackedExtra);
}

void ProgramTokenClass::packFrom(const ProgramTokenClass &other, char *&extraCursor, wchar_t *&charCursor)
{
    if (other.stringLength != 0) {
        std::memcpy(charCursor, other.string, other.stringLength * sizeof(wchar_t));
        charCursor[other.stringLength] = 0;
        useLentChars(charCursor, other.stringLength);
        charCursor += other.stringLength + 1;
    } else if (other.string != nullptr) {
        // An empty text with a buffer still reads as one.
        useLentChars(emptyText(), 0);
    }
    sourceOffset = other.sourceOffset;
    value = other.value;
    flags = other.flags;
    lexFlags = other.lexFlags;
    kind = other.kind;
    classChar = other.classChar;
    firstChar = other.firstChar;
    isIntLiteralToken = other.isIntLiteralToken;
    isCallToken = other.isCallToken;
    nameSlot = other.nameSlot;
    if (const uint64_t bytes = other.packedExtraBytes()) {
        auto *record = new (extraCursor) PackedExtra;
        record->floatValue = other.getFloatValue();
        record->hasParams = other.hasIntParams() ? 1 : 0;
        const uint64_t n = other.getIntParamCount();
        record->paramCount = static_cast<uint32_t>(n);
        auto *params = reinterpret_cast<int32_t *>(record + 1);
        for (uint64_t i = 0; i < n; i++)
            params[i] = other.getIntParam(i);
        extra = nullptr;
        packedExtra = record;
        extraCursor += bytes;
    }
    packed = true;
}

void ProgramTokenClass::refuseIfPacked(const wchar_t *what) const
{
    if (packed)
        throw Exception(what);
}

ProgramTokenClass::Extra &ProgramTokenClass::ensureExtra()
{
    refuseIfPacked(textRow(TextRow::programTokenSetFloatLiteralPacked));
    if (extra == nullptr)
        extra = new Extra;
    return *extra;
}

void ProgramTokenClass::setIntLiteral(int64_t newValue)
{
    kind = tkIntLiteral;
    isIntLiteralToken = true;
    value = newValue;
}

void ProgramTokenClass::setFloatLiteral(double newValue)
{
    ensureExtra().floatValue = newValue;
    kind = tkFloatLiteral;
}

void ProgramTokenClass::setTarget(int64_t index)
{
    value = index;
    flags |= hasTargetFlag;
}

void ProgramTokenClass::setSubToken(ProgramTokenClass *token)
{
    if (token == subToken)
        return;
    refuseIfPacked(textRow(TextRow::programTokenSetSubTokenPacked));
    ProgramTokenClass *old = subToken;
    subToken = token;
    delete old;
}

IntStore &ProgramTokenClass::newIntParams()
{
    refuseIfPacked(textRow(TextRow::programTokenNewIntParamsPacked));
    Extra &record = ensureExtra();
    record.params = std::make_unique<IntStore>();
    return *record.params;
}

void ProgramTokenClass::dropIntParams()
{
    refuseIfPacked(textRow(TextRow::programTokenDropIntParamsPacked));
    if (extra != nullptr)
        extra->params.reset();
}

int64_t ProgramTokenClass::toInt() const
{
    return isIntLiteralToken ? value : static_cast<int64_t>(toLong());
}

static_assert(sizeof(void *) != 8 || sizeof(ProgramTokenClass) <= 72, "a token's record grew");
