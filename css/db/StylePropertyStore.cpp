#include "css/db/StylePropertyStore.h"

StylePropertyStore::StylePropertyStore() = default;

StylePropertyStore::~StylePropertyStore() = default;

const wchar_t *getStylePropertyNameById(uint32_t)
{
    return nullptr;
}
