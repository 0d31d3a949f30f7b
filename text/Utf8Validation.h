#pragma once
// Strict UTF-8 validation with the explanations shown to users.
#include <cstdint>

// The byte offset of the first ill-formed sequence. reason becomes the explanation (null for
// well-formed input, then the result and faultyByte are 0) and faultyByte which byte of the
// sequence (1 to 4) is at fault. Callers test the reason: an ill-formed first byte has offset 0.
uint64_t findInvalidUtf8(const void *bytes, uint64_t length, const wchar_t **reason, int32_t *faultyByte);
