#include "css/db/StylePropertyStore.h"

StylePropertyStore::StylePropertyStore() = default;

StylePropertyStore::~StylePropertyStore() = default;
