#pragma once
// The per-property note table (data/css/property-notes.cssnotes, written by qmcssdbgen): for each
// property id, the notes its declarations get besides the grammar, in the order they are issued,
// each with its arguments and condition.
#include <cstdint>
#include <span>

#include "css/db/StyleDatabaseTexts.h"

// Forms of a property name, as a mask: the forms a rule should declare, or that have an effect.
namespace StyleForm {
enum : uint32_t {
    unprefixed = 1,
    khtml = 4,
    moz = 8,
    ms = 16,
    o = 32,
    webkit = 64,
};
}  // namespace StyleForm

enum class StyleNoteKind : uint8_t {
    support,         // S(m opt f)
    vendorPrefix,    // V(forms | m, text opt f)
    noEffect,        // E(forms | m)
    obsoletePrefix,  // O(m, text)
    experimental,    // X(m)
    nonstandard,     // N(m1, m2 kind k, text)
    obsolete,        // B(m1, m2 kind k)
    alternateNames,  // I(names | m opt f)
    warning,         // W(m1, m2 category c, text)
    deprecated,      // D(m1, m2 category c, text)
    named,           // a note without arguments
};

// The notes without arguments, named after what they advise on.
enum class StyleNamedNote : uint8_t {
    flexbox,
    animationSeizure,
    backgroundImage,
    mozOutlineRadius,
    scrollbarColor,
    ieScrollbar,
    shapesModule,
    thinFontWeight,
    valueHints,
    hiddenContent,
    valueMatched,  // the value counts as matched whatever its grammar said
};

// A three-way condition on a switch of the run.
enum class StyleNoteSwitch : uint8_t { any, on, off };

struct StylePropertyNoteRow {
    StyleNoteKind kind;
    StyleNamedNote named;  // kind named
    bool beforeGrammar;
    StyleNoteSwitch feature;   // the feature notes option
    StyleNoteSwitch viewport;  // a viewport <meta> was seen
    uint16_t prefixKinds;      // bit k: issued for vendor-prefix kind k (bit 0: no prefix)
    int32_t message1;
    int32_t message2;    // N, B, W, D
    int32_t number;      // forms (V, E), kind (N, B) or category (W, D)
    uint32_t options;    // S, V, I
    uint32_t textAt;     // the name of its sentence: an offset in the database's texts, or 0
    uint16_t namesList;  // I: its list of names (1 on), or 0

    const wchar_t *text() const { return styleDatabaseText(textAt); }
    // Null-ended; null for none.
    const wchar_t *const *names() const;
};

// The notes of a property id in order; empty for an id without notes or out of range.
std::span<const StylePropertyNoteRow> stylePropertyNoteRows(uint32_t id);
