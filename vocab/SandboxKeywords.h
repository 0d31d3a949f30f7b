#pragma once
// The keywords of an iframe's sandbox attribute (and of a policy's sandbox directive), in the
// order they are listed to users; ended by a null pointer.
extern const wchar_t *const sandboxKeywords[];
