#pragma once
// The flag words of a declaration record, its value tokens (spans of the value text), the
// deferred notes and the light reference through which list matchers run a grammar.
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "core/LocStore.h"
#include "core/StrStore.h"
#include "css/syntax/ParsedStyleSheet.h"
#include "css/syntax/StyleTokenizer.h"

class StyleObject;

// flagsA: the declaration's flag word (StyleDeclaration::flags), shared with the parser, whose
// bits keep their names from css/syntax/ParsedStyleSheet.h.
namespace StyleFlagA {
enum : uint32_t {
    important = declImportant,
    valid = 0x2,  // the value was accepted
    nameHack = declNameHack,
    proprietaryValue = 0x1000,   // the value is or holds a proprietary value (a vendor-prefixed one)
    absoluteUnit = 0x2000,       // the value uses cm, mm, in, pt, pc or px
    vendorNotesGiven = 0x10000,  // the vendor-prefix notes were given for this declaration
    varUsed = 0x20000,           // var(), env() or if() used: failures are not errors
    valueHack = declValueHack,
    transitionNone = 0x200000,  // a transition item used the keyword none
    attributeValue = 0x400000,  // the value came from an HTML or SVG attribute
    functionArgs = 0x800000,    // the arguments of a function notation, pseudo-class or pseudo-element
    pseudoElementArgs = 0x20800000,
    pseudoClassArgs = 0x40800000,
    pseudoElementBit = 0x20000000,
    pseudoClassBit = 0x40000000,
    lengthTried = 0x1000000,          // a <length> was tried: the invalid-value text asks for a unit
    keywordSuggested = 0x2000000,     // a keyword suggestion was attached
    customPropertyValue = 0x4000000,  // the value of a custom property declaration
    supportsCondition = 0x8000000,    // an @supports condition
    mediaQueryList = 0x10000000,      // a <media-query-list>
};
}  // namespace StyleFlagA

// flagsB: the value engine's own flag word.
namespace StyleFlagB {
enum : uint32_t {
    overflowMarker1 = 0x1,  // once-per-declaration markers of the overflow grammars
    overflowMarker2 = 0x2,
    quiet = 0x4,               // no message may be given
    missingComma = 0x8,        // a comma list stopped where one more item followed without a comma
    timeUnitHintGiven = 0x10,  // once-per-declaration markers of three advisories
    varNoteGiven = 0x20,
    envNoteGiven = 0x100,
    argumentRunnerState = 0x400,  // state of the function-argument runner
    hasOuter = 0x800,             // outer is set
    mediaFeature = 0x1000,
    layerNameList = 0x2000,
    timelineName = 0x4000,
    argumentFailed = 0x8000,  // set along the outer chain when a function argument failed
    callerReports = 0x10000,  // the caller reports invalid values itself
    containerCondition = 0x20000,
    backgroundMarker = 0x40000,
    attributeTokens = 0x80000,     // tokenise as an attribute value
    fromSyntaxBuiltin = 0x100000,  // the value comes from the rule language's attribute-syntax built-in
    viewportUnit = 0x200000,       // a viewport-percentage unit was used (set along the outer chain)
    hasContextText = 0x400000,
    channelKeywords = 0x1F800000,  // 0x800000 to 0x10000000: relative-colour channel keywords
    preludeValue = 0x20000000,     // an @function or @property prelude value
    keyframeSelector = 0x40000000,
};
}  // namespace StyleFlagB

// One value token: a span of the value text.
struct StyleValueToken {
    enum : uint8_t {
        quoted = 0x1,
        numberNoted = 0x2,  // the notes on the writing of its number were given
        typeHinted = 0x4,   // the hint on the type it should have was given
    };
    uint32_t offset = 0;  // in the value text
    uint32_t length = 0;
    StyleTokenKind kind = StyleTokenKind::delim;
    uint8_t status = 0;     // cached answers of the token tests
    uint8_t valueType = 0;  // the value-type code of the type it matched (StyleValueTypes.h)
    // The type the value needed where a math function stood (StyleCalcEngine.h); 0 none.
    uint8_t expectedType = 0;
    // Bit-fields share one word so that the token stays 16 bytes.
    uint32_t marks : 4 = 0;
    // A function token's record of its checks (StyleFunctionState in StyleFunctionObject.h).
    uint32_t functionState : 28 = 0;
};
static_assert(sizeof(StyleValueToken) == 16, "a value token is a 16-byte span");
// The kind of an unquoted value token from its text.
StyleTokenKind styleValueTokenKind(std::wstring_view text);

// A deferred value note: reported by the declaration check after the grammar ran.
struct StylePendingNote {
    int32_t number = 0;
    int64_t integer = 0;
    int64_t token = -1;  // the value token a grammar's try left it on (-1: none)
    StrStore text;
    LocStore where;
};

// A grammar run on the object's cursor; a light reference to any callable bool(StyleObject &).
class StyleGrammarRef {
public:
    StyleGrammarRef() = default;
    template <typename F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, StyleGrammarRef> &&
             !std::is_convertible_v<F, bool (*)(StyleObject &)>)
        StyleGrammarRef(F &&callable)  // built from lambdas and functions alike
        : object(const_cast<void *>(static_cast<const void *>(&callable))),
          call([](void *o, StyleObject &style) { return (*static_cast<std::remove_reference_t<F> *>(o))(style); })
    {}
    StyleGrammarRef(bool (*function)(StyleObject &))
        : object(reinterpret_cast<void *>(function)),
          call([](void *o, StyleObject &style) { return reinterpret_cast<bool (*)(StyleObject &)>(o)(style); })
    {}
    explicit operator bool() const { return call != nullptr; }
    bool operator()(StyleObject &style) const { return call(object, style); }

private:
    void *object = nullptr;
    bool (*call)(void *, StyleObject &) = nullptr;
};
