// The per-property notes and the reports of vendor-prefixed and proprietary property names.
#include "css/StylePropertyNotes.h"

#include "css/StyleChecker.h"

void walkPropertyNotes(int, const StylePropertyNoteState &, bool, StylePropertyNoteSink &)
{
    // The note table is not filled yet: no id has notes.
}

void StyleChecker::addPropertyNotes(checkStyleDeclarationArgsClass &, int, bool)
{
}

void StyleChecker::checkVendorPrefixedProperty(checkStyleDeclarationArgsClass &)
{
    // The reports are not built yet; a vendor-prefixed name is accepted.
}

void StyleChecker::addNoEffectNote(StyleObject &, uint32_t, int32_t)
{
}

void StyleChecker::noteCustomPropertyUsed(checkStyleDeclarationArgsClass &)
{
}
