#include "rules/lang/ProgramTokenClass.h"

#include <cmath>
#include <cstring>

#include "core/Exception.h"
#include "core/TextRows.h"

ProgramTokenClass::ProgramTokenClass() : StrStore(0, 0, 0) {}

// Sub-tokens are freed and copied in a loop: however long a chain, no recursion.
ProgramTokenClass::~ProgramTokenClass()
{
    extra.reset();
    // The block frees a packed token's sub-tokens, parameters and characters.
    if (packed) {
        giveBackLentChars();
        return;
    }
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
        if (from->extra) {
            to->extra = std::make_unique<Extra>();
            to->extra->floatValue = from->extra->floatValue;
            if (from->extra->params)
                to->extra->params = std::make_unique<IntStore>(*from->extra->params);
        }
        if (from->packedParams != nullptr) {
            auto &params = to->ensureExtra().params;
            params = std::make_unique<IntStore>();
            for (uint32_t i = 0; i < from->packedParamCount; i++)
                params->add(from->packedParams[i]);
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

void ProgramTokenClass::packFrom(const ProgramTokenClass &other, int32_t *&paramCursor, wchar_t *&charCursor)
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
    if (other.hasIntParams()) {
        const uint64_t n = other.getIntParamCount();
        for (uint64_t i = 0; i < n; i++)
            paramCursor[i] = other.getIntParam(i);
        packedParams = paramCursor;
        packedParamCount = static_cast<uint32_t>(n);
        paramCursor += n;
    }
    // Only float literals keep an extra record.
    if (other.extra && (other.extra->floatValue != 0.0 || std::signbit(other.extra->floatValue))) {
        extra = std::make_unique<Extra>();
        extra->floatValue = other.extra->floatValue;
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
    if (!extra)
        extra = std::make_unique<Extra>();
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
    if (extra)
        extra->params.reset();
}

int64_t ProgramTokenClass::toInt() const
{
    return isIntLiteralToken ? value : static_cast<int64_t>(toLong());
}
