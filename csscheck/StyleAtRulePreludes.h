#pragma once
// The parts of the at-rule checks that need the value grammars and the engine: the preludes
// whose leftover text is reported as a part of a named prelude, the URLs of @import and
// @namespace, and the links of @import. The parser's reporter in a run hands them here with the
// places of the prelude in its text.
#include <cstddef>

#include "css/syntax/StyleReporter.h"

class StrStoreEx;
class ValEngine;

// The grammar on [begin, end) of the text; answers whether it matched.
bool checkAtRulePrelude(ValEngine &engine, const StrStoreEx &text, StyleReporter::Prelude grammar, size_t begin,
                        size_t end);
// The function notation at [begin, end) of a condition (style(), anchored(), selector(),
// font-format(), font-tech()), checked by its argument grammar; supports: in an @supports
// condition, container: in an @container one.
void checkPreludeFunction(ValEngine &engine, const StrStoreEx &text, size_t begin, size_t end, bool supports,
                          bool container);
// The slot of the document's vendor names that media feature names go to.
constexpr int kMediaFeatureVendorNames = 3;
// The url() notation at [begin, end) of the text: for @import its URL judged and added to the
// document's links; an @namespace one is a name, left alone.
void checkAtRuleUrl(ValEngine &engine, const StrStoreEx &text, size_t begin, size_t end, bool import);
// The URL of an @import written as a string ([begin, end) its contents), added to the links.
void addImportLink(ValEngine &engine, const StrStoreEx &text, size_t begin, size_t end);
