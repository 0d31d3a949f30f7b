// The small integer options the document outline keeps on its elements (the end-tag class the
// engine recorded, and a value of the start-tag rules). The first two are the node's own, the
// others the element record's.
#include "config/ZrNodeClass.h"
#include "config/ZrNodePayload.h"

void ZrNodeClass::createInt16Options(int count)
{
    if (kind != kindElement || count <= 0)
        return;
    const int created = count < kMaxInt16Options ? count : kMaxInt16Options;
    if (created > 2) {
        ElementRecord &own = ensureRecord();
        for (int i = 0; i < created - 2; ++i)
            own.moreOptions[i] = -1;
    }
    options[0] = options[1] = -1;
    state = static_cast<uint8_t>((state & ~(7 << stateOptionShift)) | (created << stateOptionShift));
}

void ZrNodeClass::setInt16Option(int index, int16_t value)
{
    if (kind != kindElement || index < 0 || index >= optionCount())
        return;
    if (index < 2)
        options[index] = value;
    else
        element->moreOptions[index - 2] = value;
}

int32_t ZrNodeClass::getValue(int64_t index) const
{
    if (kind != kindElement || index < 0 || index >= optionCount())
        return -1;
    return index < 2 ? options[index] : element->moreOptions[index - 2];
}
