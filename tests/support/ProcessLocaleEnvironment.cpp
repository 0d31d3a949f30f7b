// Tests run under the locale the program sets up: the environment's, numbers in "C"; and with
// the layers connected as the program connects them.
#include <clocale>

#include <gtest/gtest.h>

#include "cli/EngineLayers.h"

namespace {

class ProcessLocale : public ::testing::Environment {
public:
    void SetUp() override
    {
        std::setlocale(LC_ALL, "");
        std::setlocale(LC_NUMERIC, "C");
        installEngineLayers();
    }
};

[[maybe_unused]] ::testing::Environment *const processLocale = ::testing::AddGlobalTestEnvironment(new ProcessLocale);

}  // namespace
