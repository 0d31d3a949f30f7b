#pragma once
// The query grammars ask the value recognisers (css/values, a layer above) whether a piece of a
// query is a value of some kind: a feature's <mf-value>, a <ratio>, a length, a number, a
// source size. The question goes to the StyleReporter (StyleReporter.h), which the layer above
// answers with the recognisers' messages placed in its text; a reporter without an answer of its
// own asks the quiet recogniser that layer installs here. Until one is installed nothing is a
// value.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class QueryValueKind : uint8_t {
    featureValue,  // one token of <length>, <number>, <angle>, <time>, <frequency> or <resolution>
    ratio,         // <ratio>: a positive number, optionally "/" and a second one
    length,        // a <length> (a negative one passes)
    nonNegativeLength,
    number,
    nonNegativeNumber,
    nonNegativeInteger,      // no decimal point, no exponent, no "-"
    zeroOrOne,               // the integer 0 or 1
    sourceSize,              // a <source-size-value>: a <length>
    sourceSizeOrPercentage,  // the same, or a <percentage> ("heights")
};

// The quiet answer on a value text: where what matched ends in it, or npos when it is none.
using QueryValueRecogniser = size_t (*)(QueryValueKind kind, std::wstring_view value);
void setQueryValueRecogniser(QueryValueRecogniser recogniser);
// The installed recogniser on text[begin, end), answered as an offset in text.
size_t recogniseQueryValueQuietly(QueryValueKind kind, std::wstring_view text, size_t begin, size_t end);

// The installed recogniser's answers kept by kind and value text, for one sheet: its queries
// repeat a few values many times, and a quiet answer depends on the text alone.
class QueryValueMemo {
public:
    // As recogniseQueryValueQuietly.
    size_t recognise(QueryValueKind kind, std::wstring_view text, size_t begin, size_t end);

private:
    struct Answer {
        QueryValueKind kind;
        std::wstring value;
        size_t taken;  // in the value; npos: none
    };
    std::vector<Answer> answers;
};
