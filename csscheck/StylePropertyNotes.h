#pragma once
// The notes a declaration gets for its property besides the grammar: browser support,
// experimental or obsolete status, prefixed forms the rule lacks or that have no effect, and a few
// property advisories. Which notes a property id gets, with which arguments, in which order and
// under which condition is data (data/css/property-notes.cssnotes, compiled into css/db); the walk
// below reads it once per declaration and hands each note that applies on. Message id 0 lets a
// note use its own id and text for the property; -1 is passed as it stands.
#include <cstdint>

#include "css/db/StylePropertyNoteRows.h"

class StyleChecker;
class StyleObject;

// The support note of the property for one declaration, as the note table's S(m opt f) gives it:
// for the advisories that add it themselves.
void addPropertySupportNoteFor(StyleChecker &checker, StyleObject &declaration, int32_t messageId, uint32_t options);

// What the conditions of the notes ask of one declaration.
struct StylePropertyNoteState {
    bool featureNotes = false;  // the feature notes option
    uint8_t prefixKind = 0;     // the vendor-prefix kind of its name (0 none, 4 "-moz-", 5 "-ms-", 8 "-webkit-", ...)
};

// Whether a declaration of the property id with that vendor-prefix kind may get a note on that
// side of its grammar, and whether one of those notes hangs on the feature notes option: asked
// before anything is worked out for the walk below.
struct StylePropertyNoteSide {
    bool mayHaveNotes = false;
    bool asksFeature = false;
};
StylePropertyNoteSide stylePropertyNoteSide(int propertyId, uint8_t prefixKind, bool beforeGrammar);

// Whether a note row is for this side of the grammar, the declaration's vendor-prefix kind and
// its feature notes option (the viewport condition aside).
bool propertyNoteHolds(const StylePropertyNoteRow &row, const StylePropertyNoteState &state, bool beforeGrammar);
// The sentence a note row names; null for none.
const wchar_t *propertyNoteText(const StylePropertyNoteRow &row);

// Hands the notes of the property id that go before (or after) its grammar to take(row, text), in
// order, with their texts (null: no extra text); viewportSeen() (whether a viewport <meta> was
// seen) is asked only by the notes whose condition names it. An id without notes, or out of
// range, gives none. The run's side is the CSS adapter's; tests record what they are handed.
template <typename ViewportSeen, typename Take>
void walkPropertyNotes(int propertyId, const StylePropertyNoteState &state, bool beforeGrammar,
                       ViewportSeen &&viewportSeen, Take &&take)
{
    if (propertyId <= 0)
        return;
    for (const StylePropertyNoteRow &row : stylePropertyNoteRows(static_cast<uint32_t>(propertyId))) {
        if (!propertyNoteHolds(row, state, beforeGrammar))
            continue;
        if (row.viewport != StyleNoteSwitch::any && (row.viewport == StyleNoteSwitch::on) != viewportSeen())
            continue;
        take(row, propertyNoteText(row));
    }
}
