#pragma once
// The robots directive checks behind programs 22, 94 and 95.
#include <cstdint>
#include <string>

class InterpreterW;

namespace checks {

// The problems of a robots directive list joined with ", " (empty when there are none): 22 reads
// the general directives, 94 Googlebot's, 95 those after a leading crawler name and colon.
std::wstring checkRobotsDirectives(const std::wstring &content, int32_t number);
// Reads $contentvalue and writes runprogram22result, runprogram94result or runprogram95result.
int64_t runRobotsProgram(InterpreterW &interpreter, int32_t number);

}  // namespace checks
