/*
 * Defaults the store's constructor and destructor here rather than in the header.
 */
#include "css/StylePropertyStore.h"

StylePropertyStore::StylePropertyStore() = default;

StylePropertyStore::~StylePropertyStore() = default;
