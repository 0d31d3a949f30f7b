#pragma once
// The texts of the generated tables in one block of wide characters, each ending in NUL; the
// rows name a text by its offset (css/db/StyleDatabaseTexts.h), offset 0 standing for none.
#include <cstdint>
#include <map>
#include <string>

class TextBlock {
public:
    // `literal`: a text as a wide C++ literal (L"..."). The same text answers the same offset.
    uint32_t add(const std::string &literal);
    // The block's definition, one text a line with its offset.
    std::string write() const;

private:
    std::map<std::string, uint32_t> offsets_;
    std::string lines_;
    uint32_t size_ = 1;  // offset 0 is the NUL of no text
};
