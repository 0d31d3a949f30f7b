#pragma once
// Pseudo-class and pseudo-element names, for the selector checks' guesses about names they do
// not check themselves. Null gives false; case is ignored (ASCII letters).

// Option: the argument is the selector text after the colon(s); the name is its leading run
// of letters and '-' after HTML white space, a following "(" written "()".
inline constexpr unsigned PSEUDO_NAME_FROM_SELECTOR = 1;

bool isKnownPseudoClassName(const wchar_t *text, unsigned options);
bool isKnownPseudoElementName(const wchar_t *text, unsigned options);

inline bool isNotNull(const void *pointer)
{
    return pointer != nullptr;
}
