// The element definitions of each name met in a run, kept in shared blocks: answers equal to a
// fresh look-up for every name, past the number of names kept and for a name with a NUL.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/CfgStore.h"
#include "config/TagStore.h"
#include "engine/tags/ElementDefinitionCache.h"

namespace {

TEST(ElementDefinitionCache, AnswersStayThoseOfAFreshLookUp)
{
    CfgStore cfg;
    cfg.addEntry(CfgStore::categories, L"HTML", 0, 0, -1, -1, 0);
    cfg.addEntry(CfgStore::categories, L"Off", 1, 0, -1, -1, 0);
    cfg.enableCategory(0);
    cfg.addEntry(CfgStore::tagNames, L"p", -1, 0, 1, 0, 0);
    cfg.addEntry(CfgStore::tagNames, L"script", -1, 0, 0, 1, 0);
    cfg.addEntry(CfgStore::tagNames, L"Script", -1, 0, 0, 0, 0);
    cfg.addEntry(CfgStore::tagNames, L"blink", -1, 0, 0, 0, 1);

    struct Want {
        const wchar_t *name;
        size_t length;
        size_t active;
        bool exists, rawText;
    };
    const Want wants[] = {
        {L"P", 1, 1, true, false},       {L"SCRIPT", 6, 2, true, true}, {L"blink", 5, 0, true, false},
        {L"x-made", 6, 0, false, false}, {L"p\0q", 3, 1, true, false},  {L"", 0, 0, false, false},
    };
    ElementDefinitionCache cache;
    // Many made-up names fill the cache past what it keeps; the answers hold before and after.
    for (int round = 0; round < 2; round++) {
        for (const Want &w : wants) {
            const ElementDefinitionCache::Definitions found = cache.lookup(&cfg, w.name, w.length);
            EXPECT_EQ(found.active.size(), w.active) << round << " " << std::wstring(w.name, w.length).c_str();
            EXPECT_EQ(found.exists, w.exists) << round;
            EXPECT_EQ(found.rawText, w.rawText) << round;
            for (TagStore *entry : found.active)
                EXPECT_EQ(entry->getCategory(), 0);
        }
        for (int i = 0; i < 5000; i++) {
            const std::wstring name = L"x-" + std::to_wstring(i);
            EXPECT_FALSE(cache.lookup(&cfg, name.data(), name.size()).exists);
        }
    }
    // Switching the category on is seen at the next look-up.
    cfg.enableCategory(1);
    EXPECT_EQ(cache.lookup(&cfg, L"blink", 5).active.size(), 1u);
}

}  // namespace
