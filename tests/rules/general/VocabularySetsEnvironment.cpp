// The word sets are built once per process, as qmcheck and the engine interface do at start-up.
#include <gtest/gtest.h>

#include "vocab/VocabularySets.h"

namespace {

class VocabularySetsEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!areVocabularySetsBuilt())
            buildVocabularySets();
    }
};

[[maybe_unused]] ::testing::Environment *const vocabularySets =
    ::testing::AddGlobalTestEnvironment(new VocabularySetsEnvironment);

}  // namespace
