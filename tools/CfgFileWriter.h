#pragma once
// Writes a configuration database as a version-10 configuration file: the header with the six
// entry counts, the ten global programs, the enabled categories, the six id indexes and the
// entries table by table in position order. Texts are written in the UTF-16 form.
#include <string>

class CfgStore;
class TagStore;

class CfgFileWriter {
public:
    // The whole file as bytes.
    static std::string serialize(const CfgStore &cfg);
    // Writes through a temporary file that replaces the target only when complete. False with
    // the reason in problem.
    static bool writeFile(const CfgStore &cfg, const std::string &path, std::string &problem);
};
