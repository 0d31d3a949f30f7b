#include "rules/lang/ProgramTokenClass.h"

ProgramTokenClass::ProgramTokenClass() : StrStore(0, 0, 0) {}

// Sub-tokens are freed and copied in a loop: however long a chain, no recursion.
ProgramTokenClass::~ProgramTokenClass()
{
    extra.reset();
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
            if (from->extra->params) to->extra->params = std::make_unique<IntStore>(*from->extra->params);
        }
        to->flags = from->flags;
        to->lexFlags = from->lexFlags;
        to->kind = from->kind;
        to->classChar = from->classChar;
        to->firstChar = from->firstChar;
        to->isIntLiteralToken = from->isIntLiteralToken;
        to->isCallToken = from->isCallToken;
        slot = &to->subToken;
    }
    return first;
}

ProgramTokenClass::Extra &ProgramTokenClass::ensureExtra()
{
    if (!extra) extra = std::make_unique<Extra>();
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
    if (token == subToken) return;
    ProgramTokenClass *old = subToken;
    subToken = token;
    delete old;
}

IntStore &ProgramTokenClass::newIntParams()
{
    Extra &record = ensureExtra();
    record.params = std::make_unique<IntStore>();
    return *record.params;
}

void ProgramTokenClass::dropIntParams()
{
    if (extra) extra->params.reset();
}

int64_t ProgramTokenClass::toInt() const
{
    return isIntLiteralToken ? value : static_cast<int64_t>(toLong());
}
