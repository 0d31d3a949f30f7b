#pragma once
// Plain tests of CSS property names.

// A known CSS property or descriptor name exactly as written, with no normalisation.
bool isStylePropertyNameExact(const wchar_t *text);
