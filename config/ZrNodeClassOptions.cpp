// The small integer options the document outline keeps on its elements (the end-tag class the
// engine recorded, and a value of the start-tag rules).
#include "config/ZrNodeClass.h"
#include "config/ZrNodePayload.h"

void ZrNodeClass::createInt16Options(int count)
{
    if (kind != kindElement || count <= 0)
        return;
    element->int16Count = static_cast<uint8_t>(count < kMaxInt16Options ? count : kMaxInt16Options);
    for (int i = 0; i < element->int16Count; ++i)
        element->int16Options[i] = -1;
}

void ZrNodeClass::setInt16Option(int index, int16_t value)
{
    if (kind != kindElement || index < 0 || index >= element->int16Count)
        return;
    element->int16Options[static_cast<size_t>(index)] = value;
}

int32_t ZrNodeClass::getValue(int64_t index) const
{
    if (kind != kindElement || index < 0 || index >= element->int16Count)
        return -1;
    return element->int16Options[static_cast<size_t>(index)];
}
