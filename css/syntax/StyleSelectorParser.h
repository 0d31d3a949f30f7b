#pragma once
// The selector-list parser: splits a rule's selector text into complex selectors at top-level
// commas, each into compounds at combinators, and each compound into its parts (the records of
// StyleSelector.h, attached to the rule). Syntax errors are reported at once at their characters
// and mark the compound invalid; the meaning of the names is checked later. The parser reads
// with the token scanner and never recurses: a pseudo-class argument stays a part of its token,
// so nesting in the text costs no stack.
#include "css/syntax/ParsedStyleSheet.h"
#include "css/syntax/StyleReporter.h"

class StyleSelectorParser {
public:
    // The reporter reports on the rule's source text; the sheet knows the declared namespace
    // prefixes and keeps the records made.
    StyleSelectorParser(ParsedStyleSheet &sheet, StyleReporter &reporter);

    // Parses the rule's whole selector text into rule.selectors.
    void parseSelectorList(StyleRule &rule);

private:
    ParsedStyleSheet &sheet;
    StyleReporter &reporter;
};
