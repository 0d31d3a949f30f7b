#pragma once
// The depth counters of the CSS side: every recursive walk over a style sheet or a value counts
// its levels here, so that hostile input cannot overflow the stack. Blocks nest up to 256 deep,
// values up to 64; the first level past either limit is reported once (StyleReporter), and the
// caller skips what lies deeper.
#include <cstddef>
#include <cstdint>

#include "css/syntax/StyleReporter.h"
#include "css/syntax/StyleValueDepth.h"

class StyleNesting {
public:
    static constexpr int maxBlocks = 256;
    static constexpr int maxValues = StyleValueDepth::maxLevels;

    explicit StyleNesting(StyleReporter &reporter) : reporter(reporter) {}
    StyleNesting(const StyleNesting &) = delete;
    StyleNesting &operator=(const StyleNesting &) = delete;

    // One level deeper while it lives; false when that level is past the limit.
    class Level {
    public:
        Level(StyleNesting &nesting, StyleReporter::Nesting kind, size_t begin, size_t end);
        Level(const Level &) = delete;
        Level &operator=(const Level &) = delete;
        ~Level();
        explicit operator bool() const { return allowed; }

    private:
        StyleNesting &nesting;
        StyleReporter::Nesting kind;
        bool allowed;
    };

    int depth(StyleReporter::Nesting kind) const;

private:
    bool enter(StyleReporter::Nesting kind, size_t begin, size_t end);
    void leave(StyleReporter::Nesting kind);

    StyleReporter &reporter;
    int blocks = 0;
    int values = 0;
    bool blocksReported = false;
    bool valuesReported = false;
};
