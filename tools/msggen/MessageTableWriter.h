#pragma once
// Writes the checked message tables as the C++ source of MessageTable's data.
#include <string>

class MessageSource;

class MessageTableWriter {
public:
    // The whole generated source; false with a reason when a text is not valid UTF-8.
    static bool write(const MessageSource &source, std::string &out, std::string &problem);
    // The header of named numbers: one namespace per numbered table, one constant per row.
    static std::string writeNames(const MessageSource &source);
    // The header of the check messages' and the categories' names (core/CheckMessageNames.h).
    static std::string writeCheckNames(const MessageSource &source);
};
