#include "TextBlock.h"

uint32_t TextBlock::add(const std::string &literal)
{
    const auto found = offsets_.find(literal);
    if (found != offsets_.end())
        return found->second;
    // The characters between the quotes: an escape is one, and \U has eight hex digits.
    uint32_t length = 0;
    for (size_t i = 2; i + 1 < literal.size(); ++i, ++length)
        if (literal[i] == '\\')
            i += literal[i + 1] == 'U' ? 9 : 1;
    const uint32_t at = size_;
    offsets_.emplace(literal, at);
    // Its own literal for each text, so that the NUL's escape never runs into a digit after it.
    lines_ += "    " + literal.substr(0, literal.size() - 1) + "\\0\"  // " + std::to_string(at) + "\n";
    size_ += length + 1;
    return at;
}

std::string TextBlock::write() const
{
    return "extern const wchar_t styleDatabaseTexts[] =\n    L\"\\0\"\n" + lines_ + ";\n";
}
