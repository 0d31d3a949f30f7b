/*
 * Sets up the shared part of a handle and turns kind numbers into names for display.
 */
#include "api/ValidatorBaseClass.h"

#include "core/TextRows.h"

ValidatorBaseClass::ValidatorBaseClass(int32_t handleKind) : kind(handleKind)
{
    // A new object starts with no locks counted.
    lockCount.store(0);
}

ValidatorBaseClass::~ValidatorBaseClass() = default;

const wchar_t *ValidatorBaseClass::kindName(int32_t kind)
{
    switch (kind) {
    case kindConfig: return L"config";
    case kindJob: return L"job";
    case kindResult: return L"result";
    case -1: return textRow(TextRow::validatorKindNotSet);
    default: return textRow(TextRow::validatorKindUnknown);
    }
}
