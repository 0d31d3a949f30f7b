#pragma once
// The query grammars' values judged by the value recognisers in a run: their messages go to the
// run, placed at the characters of the text.
#include <cstddef>

#include "css/syntax/QueryValues.h"

class StrStoreEx;
class ValEngine;

// text[begin, end) as a value of the kind: where what the recognisers took ends in text, or npos.
size_t recogniseQueryValueIn(ValEngine &engine, const StrStoreEx &text, QueryValueKind kind, size_t begin, size_t end);
