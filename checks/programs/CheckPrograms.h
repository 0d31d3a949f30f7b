#pragma once
// The numbered HTML check programs and their dispatcher (InterpreterW::runProgram). The
// programs read and report through the interpreter of the run; each answers the dispatcher's
// value of its number.
#include <cstdint>

class InterpreterW;

// Hands the dispatcher to the interpreter; installEngineLayers() calls it once.
void registerCheckPrograms();

namespace checks {

// The dispatcher itself: gates, the table of numbers and the result rule.
int64_t runProgram(InterpreterW &interpreter, int32_t number, int32_t mode);
// Numbers the table knows (a number in the table may still have no body yet).
bool isKnownProgram(int32_t number);

// Program 1: text in an element that may not hold text directly (from the text program).
int64_t runProgram1(InterpreterW &interpreter);
// Program 2: block elements inside the element being closed (from end-tag programs).
int64_t runProgram2(InterpreterW &interpreter);
// Program 28: the Common Look and Feel category filter and the engine's two category lists.
int64_t runProgram28(InterpreterW &interpreter);
// Programs 3 to 7: the alternative text of the attribute whose program runs.
int64_t runProgram3(InterpreterW &interpreter);
int64_t runProgram4(InterpreterW &interpreter);
int64_t runProgram5(InterpreterW &interpreter);
int64_t runProgram6(InterpreterW &interpreter);
int64_t runProgram7(InterpreterW &interpreter);

// Program 57: img, area with href and input type=image without the alt current HTML requires (end
// of the document).
int64_t runProgram57(InterpreterW &interpreter);

// Program 46: heading counters and the heading-order message; 47: the CLF heading-order error.
int64_t runProgram46(InterpreterW &interpreter);
int64_t runProgram47(InterpreterW &interpreter);
// Program 45: the Common Look and Feel 2.0 page checks at the end of the document; 49: the CLF
// page type guessed from the title.
int64_t runProgram45(InterpreterW &interpreter);
int64_t runProgram49(InterpreterW &interpreter);
// Program 48: the CLF page type, content date and notices from the closed element's text (on body);
// 50: the CLF page language of the html start tag.
int64_t runProgram48(InterpreterW &interpreter);
int64_t runProgram50(InterpreterW &interpreter);
// Programs 22, 94 and 95: robots directives of $contentvalue into runprogram22result and so on.
int64_t runProgram22(InterpreterW &interpreter);
int64_t runProgram94(InterpreterW &interpreter);
int64_t runProgram95(InterpreterW &interpreter);
// Program 102: the role an element may carry and the redundant implicit role.
int64_t runProgram102(InterpreterW &interpreter);
// Programs 103 to 106: aria-* attributes an element or its role does not take, and token case.
int64_t runProgram103(InterpreterW &interpreter);
int64_t runProgram104(InterpreterW &interpreter);
int64_t runProgram105(InterpreterW &interpreter);
int64_t runProgram106(InterpreterW &interpreter);
// The current aria-* attribute against the element's role: 1 when it added its error.
int64_t checkAriaRoleAttributes(InterpreterW &interpreter);
// Program 107: accessible names by role, once per element.
int64_t runProgram107(InterpreterW &interpreter);

// Programs 120 to 123: AMP pages (prohibited markup, amp- elements and scripts, layouts, structure).
int64_t runProgram120(InterpreterW &interpreter);
int64_t runProgram121(InterpreterW &interpreter);
int64_t runProgram122(InterpreterW &interpreter);
int64_t runProgram124(InterpreterW &interpreter);
// Program 125: the text a script element holds, read at its end tag.
int64_t runProgram125(InterpreterW &interpreter);
// Program 126: the text of a time element without datetime, read at its end tag.
int64_t runProgram126(InterpreterW &interpreter);
// Program 127: whether an element with a URL attribute came before the base at hand.
int64_t runProgram127(InterpreterW &interpreter);
int64_t runProgram123(InterpreterW &interpreter);

// Programs 60, 61 and 67: obsolete elements and attributes, presentational attributes (the
// WCAG 2 step of 61) and the attributes HTML 4.01 deprecated.
int64_t runProgram60(InterpreterW &interpreter);
int64_t runProgram61(InterpreterW &interpreter);
int64_t runProgram67(InterpreterW &interpreter);
// Programs 62 to 65 and their aliases: HTML5 elements (62), attributes (63; 130 without the
// browser-support note) and values (65; 97 with the value note) in documents that are not
// HTML5, and the switch of a document without DOCTYPE to HTML5. Program 64 does nothing.
int64_t runProgram62Body(InterpreterW &interpreter);
int64_t runProgram63Body(InterpreterW &interpreter);
int64_t runProgram64Body(InterpreterW &interpreter);
int64_t runProgram65Body(InterpreterW &interpreter);
// Programs 65, 96, 111 and 116 with the mode a compiled caller gives (bit 1: the value note).
int64_t runProgram65WithMode(InterpreterW &interpreter, int32_t mode);
int64_t runProgram97Body(InterpreterW &interpreter);
int64_t runProgram130Body(InterpreterW &interpreter);
// Programs 8 and 512: elements a strict or reduced DOCTYPE does not allow (8 answers -1 outside
// start-tag programs, 0 when not strict or flag 77 is off, 1 for other strict DOCTYPEs, 2 when
// it warned).
int64_t runProgram8(InterpreterW &interpreter);
int64_t runProgram512(InterpreterW &interpreter);
// Programs 16, 1024 and 2048: attributes a strict DOCTYPE does not allow (16 answers -1 outside
// attribute programs, 0 when not strict or flag 84 is off, 1 for other strict DOCTYPEs or
// without a current attribute, 2 when it warned); 1024 tells each element name once.
int64_t runProgram16(InterpreterW &interpreter);
int64_t runProgram1024(InterpreterW &interpreter);
int64_t runProgram2048(InterpreterW &interpreter);
// Programs 8192 (nested in its own kind), 32768 (embedded script and style content, end-tag
// programs only), 65536 (name deprecated in XHTML 1.0), 131072 (directly in body in strict
// XHTML) and 262144 (system colour names).
int64_t runProgram8192(InterpreterW &interpreter);
int64_t runProgram32768(InterpreterW &interpreter);
int64_t runProgram65536(InterpreterW &interpreter);
int64_t runProgram131072(InterpreterW &interpreter);
int64_t runProgram262144(InterpreterW &interpreter);

}  // namespace checks
