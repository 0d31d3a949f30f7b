// The small integer options the document outline keeps on its elements (the end-tag class the
// engine recorded, and a value of the start-tag rules). The first two are the node's own, the
// others the rare part of the element record's.
#include "config/ZrNodeClass.h"
#include "config/ZrNodePayload.h"

namespace {

// The options past the node's two, which the outline never sets: made apart, so that the
// node's own stay a few instructions.
template <class ElementRecord>
[[gnu::noinline]] int16_t *moreOptionsOf(ElementRecord &record)
{
    return record.rareParts().moreOptions;
}

template <class ElementRecord>
[[gnu::noinline]] void setMoreOption(ElementRecord &record, int index, int16_t value)
{
    record.rareParts().moreOptions[index] = value;
}

template <class ElementRecord>
[[gnu::noinline]] int16_t moreOption(const ElementRecord &record, int64_t index)
{
    return record.rareOrNull()->moreOptions[index];
}

}  // namespace

void ZrNodeClass::createInt16Options(int count)
{
    if (kind != kindElement || count <= 0)
        return;
    const int created = count < kMaxInt16Options ? count : kMaxInt16Options;
    if (created > 2) {
        int16_t *more = moreOptionsOf(ensureRecord());
        for (int i = 0; i < created - 2; ++i)
            more[i] = -1;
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
        setMoreOption(*element, index - 2, value);
}

int32_t ZrNodeClass::getValue(int64_t index) const
{
    if (kind != kindElement || index < 0 || index >= optionCount())
        return -1;
    return index < 2 ? options[index] : moreOption(*element, index - 2);
}
