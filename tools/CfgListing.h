#pragma once
// A readable listing of a configuration database: per table, every entry in position order
// with its id, type, category, name, values, lists and programs; then the id indexes, the
// enabled categories and the global programs that are not empty.
#include <string>

class CfgStore;

class CfgListing {
public:
    // UTF-8 text.
    static std::string write(const CfgStore &cfg);
};
