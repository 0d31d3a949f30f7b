#pragma once
// The grid track matchers that the argument grammars of minmax() and repeat() read their items
// with. The grid grammar family registers them (StyleGrammarGrid.cpp), so that the function
// grammars need no grammar file of their own.
class StyleObject;

struct StyleGridMatchers {
    bool (*inflexibleBreadth)(StyleObject &);  // min-content | max-content | auto | <length-percentage [0,∞]>
    bool (*trackBreadth)(StyleObject &);       // the same | <flex [0,∞]>
    bool (*fixedBreadth)(StyleObject &);       // <length-percentage [0,∞]>
    bool (*trackSize)(StyleObject &);          // minmax() | fit-content() | <track-breadth>
    bool (*fixedSize)(StyleObject &);          // minmax() of a fixed size | <fixed-breadth>
    bool (*lineNames)(StyleObject &);          // "[" <custom-ident>* "]"
};

// The registered table.
const StyleGridMatchers &styleGridMatchers();
