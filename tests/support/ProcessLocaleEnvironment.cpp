// Tests run under the locale the program sets up: the environment's, numbers in "C".
#include <clocale>

#include <gtest/gtest.h>

namespace {

class ProcessLocale : public ::testing::Environment {
public:
    void SetUp() override
    {
        std::setlocale(LC_ALL, "");
        std::setlocale(LC_NUMERIC, "C");
    }
};

[[maybe_unused]] ::testing::Environment *const processLocale =
    ::testing::AddGlobalTestEnvironment(new ProcessLocale);

}  // namespace
