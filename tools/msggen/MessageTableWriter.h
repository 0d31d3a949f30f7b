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
    // The header of the message ids' names (MessageId).
    static std::string writeIdNames(const MessageSource &source);
    // The texts of the layers below the engine: the header naming them (core/TextRows.h) and the
    // source of their data, compiled into qm_core; false with a reason when a text is not UTF-8.
    static std::string writeLayerTextNames(const MessageSource &source);
    static bool writeLayerTextData(const MessageSource &source, std::string &out, std::string &problem);
};
