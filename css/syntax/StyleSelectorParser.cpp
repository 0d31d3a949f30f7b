#include "css/syntax/StyleSelectorParser.h"

StyleSelectorParser::StyleSelectorParser(const ParsedStyleSheet &sheet, StyleReporter &reporter)
    : sheet(sheet), reporter(reporter)
{}

void StyleSelectorParser::parseSelectorList(StyleRule &)
{
}
