/*
 * Answers questions about CSS names from a single store built on the first query. The public
 * functions go through one lookup that fixes the record kind and varies only the filter, except
 * the descriptor query, which needs another kind. Each then reads one field of the record found,
 * and a null name or a missing record yields null, false or 0.
 */
#include "css/db/StylePropertyAnswers.h"

#include <memory>

#include "css/db/StylePropertyStore.h"

namespace {

const StylePropertyStore &shared()
{
    // Initialisation of a local static runs once even when several threads arrive together.
    // Loading and label making finish inside it, so callers only ever get the completed store, as
    // const.
    static const std::unique_ptr<StylePropertyStore> store = [] {
        auto made = std::make_unique<StylePropertyStore>();
        made->loadFunctions();
        made->makeAllLabels();
        return made;
    }();
    return *store;
}

const StylePropertyClass *findShared(const wchar_t *name, uint32_t filter)
{
    return name != nullptr ? shared().findLoaded(name, StyleRecordKind::any, filter) : nullptr;
}

const wchar_t *description(const StylePropertyClass *record)
{
    // All conditions must hold: a record that is not described gives null even if it has a first
    // text.
    return record != nullptr && record->isDescribed() && record->hasFirstText() ? record->getFirstText() : nullptr;
}

}  // namespace

const wchar_t *styleNameLabel(const wchar_t *name)
{
    const StylePropertyClass *record = findShared(name, StyleLookupFilter::propertiesOnly);
    // The const store cannot make labels on demand, so this relies on makeAllLabels having run in
    // shared().
    return record != nullptr ? record->getLabelIfMade() : nullptr;
}

const wchar_t *styleFunctionSyntax(const wchar_t *name)
{
    const StylePropertyClass *record = findShared(name, StyleLookupFilter::functionsOnly);
    return record != nullptr ? record->getGrammar(0) : nullptr;
}

const wchar_t *styleFunctionDescription(const wchar_t *name)
{
    return description(findShared(name, StyleLookupFilter::functionsOnly));
}

const wchar_t *stylePropertyDescription(const wchar_t *name)
{
    return description(findShared(name, StyleLookupFilter::propertiesOnly));
}

const wchar_t *styleFunctionSummary(const wchar_t *name)
{
    const StylePropertyClass *record = findShared(name, StyleLookupFilter::functionsOnly);
    return record != nullptr ? record->getAllowedValues() : nullptr;
}

const wchar_t *stylePropertySummary(const wchar_t *name)
{
    const StylePropertyClass *record = findShared(name, StyleLookupFilter::propertiesOnly);
    return record != nullptr ? record->getAllowedValues() : nullptr;
}

bool isStyleFunctionName(const wchar_t *name)
{
    return findShared(name, StyleLookupFilter::functionsOnly) != nullptr;
}

uint8_t styleDescriptorContext(const wchar_t *name)
{
    // Asks the store directly because findShared always searches any kind; the null test is
    // therefore repeated here.
    const StylePropertyClass *record =
        name != nullptr ? shared().findLoaded(name, StyleRecordKind::anyDescriptor, StyleLookupFilter::propertiesOnly)
                        : nullptr;
    return record != nullptr ? record->getKind() : 0;
}
