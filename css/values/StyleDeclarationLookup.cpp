#include "css/values/StyleDeclarationLookup.h"

const StylePropertyClass *findStyleRecordForDeclaration(StylePropertyStore &store, const StyleDeclarationKey &key)
{
    const uint32_t filter = key.functionArgs ? StyleLookupFilter::functionsOnly : StyleLookupFilter::none;
    const StylePropertyClass *record = store.find(key.name, key.contextId, filter, key.functionArgs);
    if (record == nullptr && !key.unprefixedName.empty())
        record = store.find(key.unprefixedName, key.contextId, filter, key.functionArgs);
    // Context ids 0 and 1 are the document and a style rule; any other is an at-rule's block.
    if (record == nullptr && key.contextId != StyleRecordKind::any && key.contextId != StyleRecordKind::styleRule)
        record = store.find(key.name, StyleRecordKind::any, filter, key.functionArgs);
    return record;
}
