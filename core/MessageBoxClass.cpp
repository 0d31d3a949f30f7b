/*
 * Gathers the owner, text, kind and flags of a message box.
 */
#include "core/MessageBoxClass.h"
#include "core/TextRows.h"

MessageBoxClass::MessageBoxClass() = default;

MessageBoxClass::MessageBoxClass(void *ownerHandle)
{
    setOwner(ownerHandle);
}

MessageBoxClass::~MessageBoxClass() = default;

void MessageBoxClass::setOwner(void *ownerHandle)
{
    owner = ownerHandle;
    ownerSet = 1;
}

void MessageBoxClass::setDetails(const wchar_t *text, int flags)
{
    if (!detailText)
        detailText = std::make_unique<StrStore>();
    detailText->setString(text ? text : L"");
    // Bits are only added here, so those of an earlier call remain.
    if (flags & 1)
        boxFlags |= 0x40;
    if (flags & 2)
        boxFlags |= 1;
    // Information wins: setWarningDetails with flag 4 passes 12 and still gives kindInformation.
    // With neither flag the earlier kind stays.
    if (flags & 4)
        kind = kindInformation;
    else if (flags & 8)
        kind = kindWarning;
}

void MessageBoxClass::addUnsavedNote(int n)
{
    if (n == 1)
        setWarningDetails(textRow(TextRow::coreChangesLostUnlessSaved), 0);
}
