// The small integer options the document outline keeps on its elements (the end-tag class the
// engine recorded, and a value of the start-tag rules).
#include <new>

#include "config/ZrNodeClass.h"
#include "config/ZrNodePayload.h"
#include "core/Exception.h"

void ZrNodeClass::createInt16Options(int count)
{
    if (kind != kindElement || count <= 0)
        return;
    try {
        element->int16Options.assign(static_cast<size_t>(count), -1);
    } catch (const std::bad_alloc &) {
        throw EOutOfMemoryError(L"ZrNodeClass::createInt16Options()");
    }
}

void ZrNodeClass::setInt16Option(int index, int16_t value)
{
    if (kind != kindElement || index < 0 || static_cast<size_t>(index) >= element->int16Options.size())
        return;
    element->int16Options[static_cast<size_t>(index)] = value;
}

int32_t ZrNodeClass::getValue(int64_t index) const
{
    if (kind != kindElement || index < 0 || static_cast<uint64_t>(index) >= element->int16Options.size())
        return -1;
    return element->int16Options[static_cast<size_t>(index)];
}
