#pragma once
// The function table of qmcssdbgen: reads function-dispatch.cssfunctions and writes the rows of
// the value checks' function dispatcher (css/values).
#include <string>
#include <vector>

// Answers the C++ source of the table, or adds to `errors` (file and line each).
std::string writeFunctionTable(const std::string &file, std::vector<std::string> &errors);
