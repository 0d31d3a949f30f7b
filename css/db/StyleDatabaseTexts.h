#pragma once
// The texts of the generated CSS database tables, each ending in NUL, in one block of wide
// characters written by qmcssdbgen. The rows name a text by its offset in the block: a table of
// offsets needs no relocation at start-up, so its pages stay shared and are never copied.
#include <cstddef>
#include <cstdint>
#include <span>

extern const wchar_t styleDatabaseTexts[];

// Offset 0 stands for no text.
inline const wchar_t *styleDatabaseText(uint32_t at)
{
    return at == 0 ? nullptr : styleDatabaseTexts + at;
}

// A list of texts by offset, read by number.
class StyleDatabaseTextList {
public:
    constexpr explicit StyleDatabaseTextList(std::span<const uint32_t> at) : at_(at) {}
    const wchar_t *operator[](size_t i) const { return styleDatabaseText(at_[i]); }
    size_t size() const { return at_.size(); }

private:
    std::span<const uint32_t> at_;
};
