#pragma once
// The accessibility and table check programs: scripts, handlers, frames, links, style sheets,
// presentational elements and headings (9 to 15), image-map coordinates and header references
// (17, 18), access keys (19), form-control labels (20), table grids (34) and body colours (51).
#include <cstdint>

class InterpreterW;
class ZrNodeClass;

namespace checks {

int64_t runProgram9(InterpreterW &interpreter);
int64_t runProgram10(InterpreterW &interpreter);
int64_t runProgram11(InterpreterW &interpreter);
int64_t runProgram12(InterpreterW &interpreter);
int64_t runProgram13(InterpreterW &interpreter);
int64_t runProgram14(InterpreterW &interpreter);
int64_t runProgram15(InterpreterW &interpreter);
int64_t runProgram17(InterpreterW &interpreter);
int64_t runProgram18(InterpreterW &interpreter);
int64_t runProgram19(InterpreterW &interpreter);
int64_t runProgram20(InterpreterW &interpreter);
int64_t runProgram34(InterpreterW &interpreter);
int64_t runProgram51(InterpreterW &interpreter);

// Grid marks (cells times the rows they cover) one table may make before program 34 gives up
// on it and reports nothing more for it.
inline constexpr uint64_t kTableGridMarkLimit = 10'000'000;

// Whether the text is an element of the rule array variable (case-sensitive). Repeated lookups
// in an array that only grows cost a hashed search, not a scan.
bool ruleArrayHolds(InterpreterW &interpreter, const wchar_t *arrayName, const wchar_t *text, size_t length);
// The same, comparing ASCII letters without case.
bool ruleArrayHoldsNoCase(InterpreterW &interpreter, const wchar_t *arrayName, const wchar_t *text, size_t length);
// For tests: the array elements taken into the indexes behind the two above, on this thread.
uint64_t ruleArrayElementsIndexed();

// Named by its own aria-label or aria-labelledby, which give it its accessible name.
bool hasOwnAriaName(const ZrNodeClass &node);

}  // namespace checks
