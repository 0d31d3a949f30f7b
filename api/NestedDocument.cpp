#include "api/NestedDocument.h"

void NestedDocument::setText(const StrStoreEx &source)
{
    if (!text)
        text = std::make_unique<StrStoreEx>();
    *text = source;
}

void NestedDocument::takeText(StrStoreEx &source)
{
    if (!text)
        text = std::make_unique<StrStoreEx>();
    *text = std::move(source);
    source.clear(true);
}

int64_t countNestedJobs(const PointerArrayManagerT<NestedDocument> *records)
{
    if (records == nullptr)
        return 0;
    int64_t total = 0;
    for (uint64_t i = 0; i < records->getCount(); i++)
        if (const NestedDocument *record = records->get(i))
            total += record->nestedJobs;
    return total;
}
