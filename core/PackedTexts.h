#pragma once
// Constant texts packed at compile time into one block of characters and a table of offsets.
// A table of pointers to its texts would need a relocation per text at every start, each page
// of it copied on first write; the packed form needs none and its pages stay shared.
#include <cstddef>
#include <cstdint>

// A packed list of words, read by number; each word ends in NUL.
class WordListView {
public:
    constexpr WordListView(const wchar_t *textArg, const uint32_t *startArg, size_t countArg)
        : text(textArg), start(startArg), count(countArg)
    {}
    // Word i (0-based); i == size() gives the empty word that ends the list.
    constexpr const wchar_t *operator[](size_t i) const { return text + start[i]; }
    constexpr size_t size() const { return count; }

private:
    const wchar_t *text;
    const uint32_t *start;
    size_t count;
};

// A packed table of rows of Columns texts each.
template <size_t Columns>
class TextTableView {
public:
    constexpr TextTableView(const wchar_t *textArg, const uint32_t *startArg, size_t rowsArg)
        : text(textArg), start(startArg), rows(rowsArg)
    {}
    constexpr const wchar_t *at(size_t row, size_t column) const { return text + start[row * Columns + column]; }
    constexpr size_t size() const { return rows; }

private:
    const wchar_t *text;
    const uint32_t *start;
    size_t rows;
};

template <size_t Texts, size_t Chars>
struct PackedTexts {
    wchar_t text[Chars];
    uint32_t start[Texts];

    // As a list whose last text is the empty word that ends it.
    constexpr WordListView words() const { return WordListView(text, start, Texts - 1); }
    template <size_t Columns>
    constexpr TextTableView<Columns> table() const
    {
        return TextTableView<Columns>(text, start, Texts / Columns);
    }
};

namespace packedtexts {

constexpr size_t lengthOf(const wchar_t *text)
{
    size_t n = 0;
    while (text != nullptr && text[n] != 0)
        ++n;
    return n;
}

template <size_t N>
constexpr const wchar_t *textAt(const wchar_t *const (&list)[N], size_t i)
{
    return list[i];
}

template <size_t Rows, size_t Columns>
constexpr const wchar_t *textAt(const wchar_t *const (&rows)[Rows][Columns], size_t i)
{
    return rows[i / Columns][i % Columns];
}

// The characters of the texts, a NUL after each.
template <size_t N, typename List>
consteval size_t charsOf(const List &list)
{
    size_t chars = 0;
    for (size_t i = 0; i < N; ++i)
        chars += lengthOf(textAt(list, i)) + 1;
    return chars;
}

// A null text packs as an empty one.
template <size_t N, size_t Chars, typename List>
consteval PackedTexts<N, Chars> pack(const List &list)
{
    PackedTexts<N, Chars> packed{};
    size_t at = 0;
    for (size_t i = 0; i < N; ++i) {
        packed.start[i] = static_cast<uint32_t>(at);
        const wchar_t *text = textAt(list, i);
        for (const wchar_t *c = text; c != nullptr && *c != 0; ++c)
            packed.text[at++] = *c;
        packed.text[at++] = 0;
    }
    return packed;
}

}  // namespace packedtexts

// The packed form of a constexpr list of words ending with an empty one, or of a constexpr
// table of rows of texts (its rows all in one array).
template <const auto &list>
consteval auto packTexts()
{
    constexpr size_t count = sizeof list / sizeof(const wchar_t *);
    return packedtexts::pack<count, packedtexts::charsOf<count>(list)>(list);
}
