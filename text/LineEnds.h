#pragma once
// Where a line of wide text ends: the line table splits loaded documents there and a file
// store splits the texts it is given.

// The first CR or LF at or after p, or end.
const wchar_t *findLineEnd(const wchar_t *p, const wchar_t *end);
