#pragma once
// The notes a declaration gets for its property besides the grammar: browser support,
// experimental or obsolete status, prefixed forms the rule lacks or that have no effect, and a few
// property advisories. Which notes a property id gets, with which arguments, in which order and
// under which condition is data (data/css/property-notes.cssnotes, compiled into css/db); the walk
// below reads it once per declaration and hands each note that applies to a sink.
#include <cstdint>

#include "css/db/StylePropertyNoteRows.h"

// The note functions, for one declaration. Message id 0 lets a note use its own id and text for
// the property; -1 is passed as it stands. Texts may be null (no extra text).
class StylePropertyNoteSink {
public:
    virtual ~StylePropertyNoteSink() = default;
    virtual void addPropertySupportNote(int32_t messageId, uint32_t options) = 0;
    virtual void addVendorPrefixNote(uint32_t forms, int32_t messageId, const wchar_t *text, uint32_t options) = 0;
    virtual void addNoEffectNote(uint32_t forms, int32_t messageId) = 0;
    virtual void addObsoletePrefixNote(int32_t messageId, const wchar_t *text) = 0;
    virtual void addExperimentalPropertyNote(int32_t messageId) = 0;
    virtual void addNonstandardPropertyNote(int32_t messageId1, int32_t messageId2, int32_t kind,
                                            const wchar_t *text) = 0;
    virtual void addObsoletePropertyNote(int32_t messageId1, int32_t messageId2, int32_t kind) = 0;
    // `names`: null-ended, in the order given.
    virtual void addAlternateNamesNote(const wchar_t *const *names, int32_t messageId, uint32_t options) = 0;
    virtual void addPropertyWarning(int32_t messageId1, int32_t messageId2, int32_t category, const wchar_t *text) = 0;
    virtual void addDeprecatedPropertyNote(int32_t messageId1, int32_t messageId2, int32_t category,
                                           const wchar_t *text) = 0;
    virtual void addNamedNote(StyleNamedNote note) = 0;
    // Whether a viewport <meta> was seen: asked only by the notes whose condition names it.
    virtual bool isMetaViewportUsed() = 0;
};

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

// Hands the notes of the property id that go before (or after) its grammar to the sink, in order,
// with their texts; an id without notes, or out of range, gives none.
void walkPropertyNotes(int propertyId, const StylePropertyNoteState &state, bool beforeGrammar,
                       StylePropertyNoteSink &sink);
