#pragma once
// Link checks (23, 32, 33, 37, 43, 52), link text quality (4096), and the notes on ignored CSS
// properties, image sizes and spacers, and text with white space at its edges (39, 41, 42).
#include <cstdint>

class InterpreterW;

namespace checks {

// 23: an element (a link above all) without text, from its end-tag program.
int64_t runProgram23(InterpreterW &interpreter);
// 32: the fragment of $value into internallinksarray.
int64_t runProgram32(InterpreterW &interpreter);
// 33: two links next to each other, from the start tag of the second.
int64_t runProgram33(InterpreterW &interpreter);
// 37 and 43: the URL of a refresh <meta> and of an option value into the link list.
int64_t runProgram37(InterpreterW &interpreter);
int64_t runProgram43(InterpreterW &interpreter);
// 52: links that open new windows, once over the finished document.
int64_t runProgram52(InterpreterW &interpreter);
// 4096: the text of a link when it ends.
int64_t runProgram4096(InterpreterW &interpreter);
// 39: the CSS properties the style checker ignored.
int64_t runProgram39(InterpreterW &interpreter);
// 41: percent sizes beside absolute ones, and spacer images.
int64_t runProgram41(InterpreterW &interpreter);
// 42: text content that begins or ends with white space (program flag 118).
int64_t runProgram42(InterpreterW &interpreter);

}  // namespace checks
