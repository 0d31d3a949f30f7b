/*
 * Keeps separate running counts for blocks and values, raised when a Level is built and lowered
 * when it is destroyed.
 */
#include "css/syntax/StyleNesting.h"

StyleNesting::Level::Level(StyleNesting &nesting, StyleReporter::Nesting kind, size_t begin, size_t end)
    : nesting(nesting), kind(kind), allowed(nesting.enter(kind, begin, end))
{}

StyleNesting::Level::~Level()
{
    nesting.leave(kind);
}

int StyleNesting::depth(StyleReporter::Nesting kind) const
{
    return kind == StyleReporter::Nesting::blocks ? blocks : values;
}

bool StyleNesting::enter(StyleReporter::Nesting kind, size_t begin, size_t end)
{
    const bool isBlock = kind == StyleReporter::Nesting::blocks;
    int &level = isBlock ? blocks : values;
    bool &reported = isBlock ? blocksReported : valuesReported;
    // Counted even when refused, because ~Level lowers the count either way: block level 256
    // passes, 257 does not.
    ++level;
    if (level <= (isBlock ? maxBlocks : maxValues))
        return true;
    // The flag is not cleared on leaving, so a later branch that is too deep stays silent.
    if (!reported) {
        reported = true;
        reporter.nestedTooDeep(kind, begin, end);
    }
    return false;
}

void StyleNesting::leave(StyleReporter::Nesting kind)
{
    --(kind == StyleReporter::Nesting::blocks ? blocks : values);
}
