#pragma once
// The property support rows of qmcssdbgen: reads property-support.csssupport against the
// numbering and writes the rows that csscheck/StylePropertySupportNotes.cpp includes.
#include <map>
#include <string>
#include <vector>

// `names`: property id -> name, from the numbering. Answers the C++ rows, or adds to `errors`.
std::string writeSupportRows(const std::string &file, const std::map<unsigned, std::string> &names,
                             std::vector<std::string> &errors);
