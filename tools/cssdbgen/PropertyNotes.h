#pragma once
// The per-property note table of qmcssdbgen: reads property-notes.cssnotes and writes its rows.
#include <map>

#include "TextBlock.h"
#include <string>
#include <vector>

// `names`: property id -> name, from the numbering. Answers the C++ data, or adds to `errors`.
std::string writePropertyNotes(const std::string &file, const std::map<unsigned, std::string> &names, unsigned lastId,
                               TextBlock &texts, std::vector<std::string> &errors);
