// The list type's internal faults, out of its header so that the header needs no generated table.
#include <cstdint>

#include "core/MessageIds.h"
#include "core/PointerArrayManagerT.h"
#include "core/TextRows.h"

const wchar_t *pointerArrayFaultText(PointerArrayFault fault)
{
    switch (fault) {
    case PointerArrayFault::storageTooSmall: return textRow(TextRow::corePointerArrayStorageTooSmall);
    case PointerArrayFault::allocationFailed: return textRow(TextRow::corePointerArrayAllocationFailed);
    case PointerArrayFault::shrinkBelowCount: return textRow(TextRow::corePointerArrayShrinkBelowCount);
    case PointerArrayFault::shrinkFailed: break;
    }
    return textRow(TextRow::corePointerArrayShrinkFailed);
}

void rethrowPointerArrayCopyFault(const Exception &caught)
{
    rethrowWithCode(MessageId::pointerArrayCopyFault, caught);
}
