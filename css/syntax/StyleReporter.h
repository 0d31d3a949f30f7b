#pragma once
// Where the CSS parser's findings go. The parser reports places in the text it reads; the CSS
// adapter above the engine turns reports into the run's messages, and tests use a reporter of
// their own, so the parser is tested without an engine.
#include <cstddef>

class StyleReporter {
public:
    // What a nesting limit counts: blocks ("{ }") or values nested in values ("( )", functions).
    enum class Nesting { blocks, values };

    virtual ~StyleReporter() = default;
    // The text at [begin, end) opens one level more than the limit allows; the parser skips
    // what is nested deeper. Reported once per text and kind.
    virtual void nestedTooDeep(Nesting kind, size_t begin, size_t end) = 0;
};

// Reports nothing.
class SilentStyleReporter : public StyleReporter {
public:
    void nestedTooDeep(Nesting, size_t, size_t) override {}
};
