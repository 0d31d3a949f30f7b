/*
 * Exercises the configuration store through its public calls: entries kept in name order and
 * addressed by id or position, categories switched on and off, attribute groups expanded into flat
 * lists, and the look-ups cached on top of them. Most tests build a small store, ask once so that
 * a cache is filled, change an entry or list, and ask again to see that the answer follows.
 * Several compare an index with a plain pass over the same list, so the slow way defines what is
 * right. Two tests measure heap growth, and the last ones check the change stamp that tells
 * holders of derived data when to rebuild.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "config/CfgStore.h"
#include "core/AsciiCase.h"
#include "core/SanitizerBuild.h"
#include "tests/support/HeapInUse.h"

namespace {

// Elements live in T0, attributes and attribute groups in T1, categories in T3. A T0 entry names
// its attributes by their T1 ids, and entries name their category by its T3 id.
constexpr CfgStore::Table T0 = CfgStore::tagNames, T1 = CfgStore::attributes, T3 = CfgStore::categories;
// An id stays with its entry, while a position is a place in the name order and shifts when
// entries come or go. Passing one where the other is meant addresses a different entry.
constexpr int ById = CfgStore::byId, ByPos = CfgStore::byPosition;

// Copies a list into a vector so that one EXPECT_EQ compares length, order and values together.
std::vector<int32_t> items(const IntStore &list)
{
    std::vector<int32_t> out;
    for (uint64_t k = 0; k < list.size(); k++)
        out.push_back(list.get(k));
    return out;
}

// The fourth-from-last zeros aside, what matters here is the id argument: 0 asks for that very id,
// and -1 lets the store choose a free one, which gives 1 and then 2. The return value is the id,
// not the position.
TEST(CfgStore, EntriesSortByNameIgnoringCaseThenById)
{
    CfgStore cfg;
    EXPECT_EQ(cfg.addEntry(T0, L"p", 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(cfg.addEntry(T0, L"P", -1, 0, 0, 0, 0), 1);
    EXPECT_EQ(cfg.addEntry(T0, L"a", -1, 0, 0, 0, 0), 2);
    EXPECT_STREQ(cfg.nameTextAt(T0, 1), L"p");
    EXPECT_STREQ(cfg.nameTextAt(T0, 2), L"P");
    // Asking for "P" gives position 1, the entry spelled "p": the search ignores case and stops at
    // the first of the equal names, even when a later one matches exactly.
    EXPECT_EQ(cfg.searchForNameFirst(T0, L"P"), 1);
    EXPECT_EQ(cfg.searchForNameFirst(T0, L"b"), -1);
    EXPECT_EQ(cfg.searchForNameFirst(T0, static_cast<const wchar_t *>(nullptr)), -1);
    // The index maps id to position. The name order is a (id 2), p (id 0), P (id 1), so id 0 sits
    // at 1, id 1 at 2 and id 2 at 0.
    EXPECT_EQ(items(cfg.getIdIndex(T0)), (std::vector<int32_t>{1, 2, 0}));
    EXPECT_FALSE(cfg.isUnmodified());
}

// Removing an entry leaves a hole in the id index instead of renumbering the others, because lists
// elsewhere refer to entries by id.
TEST(CfgStore, DeletedIdsAreFreedAndReused)
{
    CfgStore cfg;
    for (const wchar_t *name : {L"a", L"b", L"c"})
        cfg.addEntry(T1, name, -1, 0, 0, 0, 0);
    EXPECT_TRUE(cfg.deleteTag(T1, ById, 0));
    // Id 0 is now free and reads -1. The entries b and c keep ids 1 and 2 but move up to positions
    // 0 and 1.
    EXPECT_EQ(items(cfg.getIdIndex(T1)), (std::vector<int32_t>{-1, 0, 1}));
    // The freed id 0 is handed out before a new id 3 would be.
    EXPECT_EQ(cfg.addEntry(T1, L"d", -1, 0, 0, 0, 0), 0);
    EXPECT_FALSE(cfg.deleteTag(T1, ById, 7));
    // Entry 0 exists both as an id and as a position at this point, so it is the way of
    // addressing, 2, that is refused.
    EXPECT_FALSE(cfg.deleteTag(T1, 2, 0));

    // Emptying a table completely is the edge case: the count must return to 0, and the next entry
    // must start again at id 0.
    CfgStore one;
    one.addEntry(T0, L"only", -1, 0, 0, 0, 0);
    EXPECT_TRUE(one.deleteTag(T0, ByPos, 0));
    EXPECT_EQ(one.getCount(T0), 0);
    EXPECT_EQ(one.addEntry(T0, L"again", -1, 0, 0, 0, 0), 0);
    EXPECT_EQ(one.getCount(T0), 1);
}

// An id past the end of an index addresses nothing; it is not an error.
TEST(CfgStore, AddressesThatFindNothingAnswerEmpty)
{
    CfgStore cfg;
    cfg.addEntry(T0, L"p", -1, 0, 0, 0, 0);
    EXPECT_EQ(cfg.positionOfId(T0, 1000000), -1);
    EXPECT_EQ(cfg.getEntry(T0, ById, 1000000), nullptr);
    EXPECT_EQ(cfg.getEntry(T0, ById, -1), nullptr);
    // A table number outside the known ones is answered with null, just as an unknown id is.
    EXPECT_EQ(cfg.getEntry(static_cast<CfgStore::Table>(9), ByPos, 0), nullptr);
    EXPECT_EQ(cfg.getType(T0, ById, 5), -1);
    // A missing entry gives -1, which a caller can tell from the 0 of an entry whose list is
    // empty.
    EXPECT_EQ(cfg.getListCount(T0, ById, 0, 5), -1);
    EXPECT_TRUE(cfg.name(T0, ById, 5).isEmpty());
    // The display name differs from name(): it gives a visible placeholder text for a missing
    // entry, not an empty string.
    EXPECT_STREQ(cfg.getDisplayName(T0, ById, 5).getString(), L"(error 2022082000)");
    // The category table is empty in this store, so no id can be switched on, whatever its size.
    EXPECT_FALSE(cfg.enableCategory(100000));
    EXPECT_FALSE(cfg.enableCategory(9999));
    // getList returns a reference that callers may write through. With no entry there is no list
    // to refer to, so it throws where the other getters return a neutral value.
    EXPECT_THROW(cfg.getList(T0, ById, 5, 0), Exception);
}

// Entries may not be left pointing at a category that is gone. Deleting one therefore reassigns
// its entries and also takes it off the enabled list.
TEST(CfgStore, DeletingACategoryMovesItsEntries)
{
    CfgStore cfg;
    cfg.createDefaultConfiguration();
    cfg.addEntry(T3, L"Old", 7, 0, -1, -1, -1);
    EXPECT_TRUE(cfg.enableCategory(7));
    // Enabling twice succeeds both times but must not list the category twice, or the count
    // checked at the end would still be 1 after the deletion.
    EXPECT_TRUE(cfg.enableCategory(7));
    int32_t element = cfg.addEntry(T0, L"blink", -1, 0, 0, 0, 7);
    int32_t pseudo = cfg.addEntry(T0, L"(pseudo)", -1, 5, 0, 0, 7);
    EXPECT_TRUE(cfg.deleteTag(T3, ById, 7));
    // The new category depends on the entry's type: the element of type 0 goes to category 1, the
    // one of type 5 to category 0.
    EXPECT_EQ(cfg.getCategory(T0, ById, element), 1);
    EXPECT_EQ(cfg.getCategory(T0, ById, pseudo), 0);
    EXPECT_FALSE(cfg.isCategoryEnabled(7));
    EXPECT_EQ(cfg.getEnabledCategoryCount(), 0);
}

// A list set whole (as a run restores its own) replaces the old one's flags.
TEST(CfgStore, ASetListReplacesTheEnabledFlags)
{
    CfgStore cfg;
    for (int id : {3, 5, 9})
        cfg.addEntry(T3, L"c", id, 0, -1, -1, -1);
    for (int id : {3, 5})
        EXPECT_TRUE(cfg.enableCategory(id));
    IntStore list;
    // Of these, 9 is new, 5 was already on, and -1 and 20000 belong to no category and must do no
    // harm. Leaving 3 out is what has to switch it off.
    for (int id : {9, 5, -1, 20000})
        list.add(id);
    cfg.setEnabledCategories(list);
    EXPECT_FALSE(cfg.isCategoryEnabled(3));
    EXPECT_TRUE(cfg.isCategoryEnabled(5));
    EXPECT_TRUE(cfg.isCategoryEnabled(9));
    // An empty list is a valid setting and clears the flags left by the list before it.
    cfg.setEnabledCategories(IntStore());
    for (int id : {3, 5, 9})
        EXPECT_FALSE(cfg.isCategoryEnabled(id));
    EXPECT_EQ(cfg.getEnabledCategoryCount(), 0);
}

TEST(CfgStore, CategoriesAreEnabledInTableOrder)
{
    CfgStore cfg;
    cfg.addEntry(T3, L"c", 5, 0, -1, -1, -1);
    cfg.addEntry(T3, L"a", 9, 0, -1, -1, -1);
    cfg.addEntry(T3, L"HTML5", 3, 0, -1, -1, -1);
    // No entry has id 4, so there is nothing to enable.
    EXPECT_FALSE(cfg.enableCategory(4));
    for (int id : {5, 3, 9})
        EXPECT_TRUE(cfg.enableCategory(id));
    // They were enabled as 5, 3, 9 but are listed by category name: a (9), c (5), HTML5 (3).
    EXPECT_EQ(items(cfg.enabledCategories()), (std::vector<int32_t>{9, 5, 3}));
    EXPECT_TRUE(cfg.disableCategory(5));
    // Disabling reports whether it changed anything, so the second call returns false.
    EXPECT_FALSE(cfg.disableCategory(5));
    EXPECT_FALSE(cfg.isCategoryEnabled(5));
    // The category named HTML5 has id 3 and fills the first slot. A slot with no matching category
    // holds -1.
    EXPECT_EQ(cfg.getHtmlCategoryIds()[0], 3);
    EXPECT_EQ(cfg.getHtmlCategoryIds()[1], -1);
    // Extra categories lie over the ordinary flags: 5 was disabled above, and now counts as
    // enabled while its own flag stays off. Code that needs the user's own choice must read the
    // flag, not isCategoryEnabled.
    const int32_t extra[] = {5, -1};
    cfg.setExtraEnabledCategories(extra);
    EXPECT_TRUE(cfg.isCategoryEnabled(5));
    EXPECT_FALSE(cfg.isCategoryFlagSet(5));
}

// List 0 of a group holds its members, list 2 of an element holds what was assigned to it, and
// list 3 is the flat result that the store derives from list 2.
TEST(CfgStore, GroupsExpandOnceInAttributeOrder)
{
    CfgStore cfg;
    int32_t h = cfg.addEntry(T1, L"h", -1, 0, 0, 0, 0);
    int32_t a = cfg.addEntry(T1, L"a", -1, 0, 0, 0, 0);
    int32_t g = cfg.addEntry(T1, L"g", -1, CfgStore::groupType, -1, -1, 0);
    cfg.getList(T1, ById, g, 0) = IntStore(0, 0);
    cfg.getList(T1, ById, g, 0).add(a);
    cfg.getList(T1, ById, g, 0).add(h);
    cfg.getList(T1, ById, g, 0).add(g);  // contains itself
    int32_t p = cfg.addEntry(T0, L"p", -1, 0, 0, 0, 0);
    // The attribute a arrives twice, once through g and once directly, and must appear once in the
    // result.
    cfg.getList(T0, ById, p, 2).add(g);
    cfg.getList(T0, ById, p, 2).add(a);
    // The count has to be asked first: it brings list 3 up to date, whereas getList hands the list
    // out as it stands. The result is a, h by name, although h has the lower id, and the group
    // itself is not in it.
    EXPECT_EQ(cfg.getListCount(T0, ById, p, 3), 2);
    EXPECT_EQ(items(cfg.getList(T0, ById, p, 3)), (std::vector<int32_t>{a, h}));
    EXPECT_EQ(cfg.getValue(T0, ById, p, 5), 1);
}

// Chains of groups far deeper than any stack allows.
TEST(CfgStore, DeeplyNestedGroupsExpandWithoutRecursion)
{
    CfgStore cfg;
    int32_t leaf = cfg.addEntry(T1, L"leaf", -1, 0, 0, 0, 0);
    int32_t inner = leaf;
    // Builds a chain in which each group holds only the one made before it, g0 holding the leaf.
    // Reaching the leaf from the last group takes 20000 steps down.
    for (int k = 0; k < 20000; k++) {
        int32_t group = cfg.addEntry(T1, (L"g" + std::to_wstring(k)).c_str(), -1, CfgStore::groupType, -1, -1, 0);
        cfg.getList(T1, ById, group, 0).add(inner);
        inner = group;
    }
    int32_t p = cfg.addEntry(T0, L"p", -1, 0, 0, 0, 0);
    cfg.getList(T0, ById, p, 2).add(inner);
    EXPECT_EQ(items(cfg.getList(T0, ById, p, 3)).size(), 0u);  // stale until read
    // getListItem expands the list before reading it, which getList on the line above did not do.
    // The whole chain comes down to its single real attribute.
    EXPECT_EQ(cfg.getListItem(T0, ById, p, 3, 0), leaf);
}

TEST(CfgStore, AttributeCachesFollowDeletions)
{
    CfgStore cfg;
    // The default configuration is needed for its attribute with id 1, which is added to the
    // element's list further down.
    cfg.createDefaultConfiguration();
    int32_t alt = cfg.addEntry(T1, L"alt", -1, 0, 3, 0, 0);
    int32_t img = cfg.addEntry(T0, L"img", -1, 0, 2, 0, 0);
    cfg.getList(T0, ById, img, 2).add(alt);
    cfg.getList(T0, ById, img, 2).add(1);  // (ignore unknown)
    TagAttributeCache *cache = cfg.getAttributeCache(img);
    ASSERT_EQ(cache->attributes.getCount(), 2u);
    EXPECT_EQ(cache->flags, TagAttributeCache::hasRequiredOrRecommended | TagAttributeCache::hasIgnoreUnknown);
    // Asked again with nothing changed, the store returns the same object and does not build a
    // second one.
    EXPECT_EQ(cfg.getAttributeCache(img), cache);
    // The cache must not keep pointing at the deleted attribute.
    EXPECT_TRUE(cfg.deleteTag(T1, ById, alt));
    // The cache is fetched afresh after the deletion. A pointer taken before a change must not be
    // relied on to show the new state.
    cache = cfg.getAttributeCache(img);
    ASSERT_EQ(cache->attributes.getCount(), 1u);
    // The attribute left is the one of type 2 from the default configuration, so it was alt that
    // went.
    EXPECT_EQ(cache->attributes.get(0)->getType(), 2);
    // An unknown element yields a cache marked empty, not null, so callers can read it without a
    // check.
    EXPECT_TRUE(cfg.getAttributeCache(12345)->empty);
}

// Definitions whose names fold alike are found together, in list order; the index is asked
// with a folded name. An element that takes the id of a deleted one gets its own cache.
TEST(CfgStore, AttributeCachesFindDefinitionsByFoldedName)
{
    CfgStore cfg;
    const int32_t title = cfg.addEntry(T1, L"title", -1, 0, 0, 0, 0);
    const int32_t lang = cfg.addEntry(T1, L"lang", -1, 0, 0, 0, 0);
    const int32_t upper = cfg.addEntry(T1, L"TITLE", -1, 0, 0, 0, 0);
    const int32_t mixed = cfg.addEntry(T1, L"Title", -1, 0, 0, 0, 0);
    const int32_t abbr = cfg.addEntry(T0, L"abbr", -1, 0, 0, 0, 0);
    for (int32_t id : {title, lang, upper, mixed})
        cfg.getList(T0, ById, abbr, 2).add(id);
    const TagAttributeCache *cache = cfg.getAttributeCache(abbr);
    // In table order the list is lang, title, TITLE, Title, so "title" should be found at
    // positions 1, 2 and 3 and "lang" at 0.
    ASSERT_EQ(cache->attributes.getCount(), 4u);
    std::vector<std::wstring> names;
    for (uint32_t at : cache->positionsByName.find(L"title"))
        names.emplace_back(cache->attributes.get(at)->getName().getString());
    // The list is in table order: by name ignoring case, then by id.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"title", L"TITLE", L"Title"}));
    ASSERT_EQ(cache->positionsByName.find(L"lang").size(), 1u);
    EXPECT_EQ(cache->attributes.get(cache->positionsByName.find(L"lang")[0])->getId(), lang);
    // Asked with the name's hash made once, the index answers as the plain look-up does.
    for (const wchar_t *name : {L"title", L"lang", L"Title", L"TITLE", L"titl", L"titles", L"lang ", L""}) {
        const std::vector<uint32_t> plain = cache->positionsByName.find(name);
        const std::vector<uint32_t> hashed = cache->positionsByName.find(name, FlatNameIndex::hashOf(name));
        EXPECT_TRUE(std::equal(plain.begin(), plain.end(), hashed.begin(), hashed.end())) << name;
        // Only the spellings "title" and "lang" find anything. "Title" and "TITLE" find nothing
        // although such attributes exist, because the index does not fold the name it is asked
        // for; the caller must do that.
        EXPECT_EQ(plain.empty(), std::wcscmp(name, L"title") != 0 && std::wcscmp(name, L"lang") != 0) << name;
    }

    EXPECT_TRUE(cfg.deleteTag(T0, ById, abbr));
    EXPECT_TRUE(cfg.getAttributeCache(abbr)->empty);
    const int32_t again = cfg.addEntry(T0, L"acronym", -1, 0, 0, 0, 0);
    // The rest proves something only if the new element really took over the old id, hence the
    // hard stop.
    ASSERT_EQ(again, abbr);
    cfg.getList(T0, ById, again, 2).add(lang);
    cache = cfg.getAttributeCache(again);
    ASSERT_EQ(cache->attributes.getCount(), 1u);
    EXPECT_EQ(cache->attributes.get(0)->getId(), lang);
    // A cache left over from the deleted element would still find "title" here.
    EXPECT_TRUE(cache->positionsByName.find(L"title").empty());
}

// The index answers as a pass over the list would: the positions whose name, ASCII letters
// folded, is the asked name. Names outside ASCII (kept a byte a character up to U+00FF, wide
// above) fold only their ASCII letters; a NUL is a character like any other.
TEST(CfgStore, AttributeCachesAnswerAsAPassOverTheList)
{
    CfgStore cfg;
    // The names mix plain ASCII, accented letters below U+0100, letters above it and one beyond
    // U+FFFF, so both the byte-wide and the wide way of keeping names are used within one list.
    const std::vector<std::wstring> defined = {
        L"title",         L"TITLE",      L"Title",      L"lang",        L"\u00e9t\u00e9",
        L"\u00c9T\u00c9", L"\u03a9mega", L"\u03c9mega", L"x\U0001F600", L"data-x",
        L"DATA-X",        L"a",          L"ab",         L"abc"};
    const int32_t element = cfg.addEntry(T0, L"div", -1, 0, 0, 0, 0);
    for (const std::wstring &name : defined)
        cfg.getList(T0, ById, element, 2).add(cfg.addEntry(T1, name.c_str(), -1, 0, 0, 0, 0));
    const TagAttributeCache *cache = cfg.getAttributeCache(element);
    ASSERT_EQ(cache->attributes.getCount(), defined.size());
    auto folded = [](std::wstring_view name) {
        std::wstring out(name);
        for (wchar_t &c : out)
            c = asciiToLower(c);
        return out;
    };
    using namespace std::string_view_literals;
    std::vector<std::wstring_view> asked = {L"title"sv,
                                            L"lang"sv,
                                            L"\u00e9t\u00e9"sv,
                                            L"\u00c9t\u00c9"sv,
                                            L"\u03c9mega"sv,
                                            L"\u03a9mega"sv,
                                            L"x\U0001F600"sv,
                                            L"x\U0001F601"sv,
                                            L"data-x"sv,
                                            L"a"sv,
                                            L"ab"sv,
                                            L"abcd"sv,
                                            L""sv,
                                            L"title\0"sv,
                                            L"ti\0tle"sv,
                                            L"\0"sv,
                                            L"lan"sv,
                                            L"langs"sv,
                                            L"\u00e9"sv,
                                            L"\u0169t\u0169"sv};
    // The defined spellings are asked as they are. Those with ASCII capitals, such as "TITLE",
    // should find nothing.
    for (const std::wstring &name : defined)
        asked.push_back(name);
    for (std::wstring_view name : asked) {
        std::vector<uint32_t> expected;
        for (uint32_t k = 0; k < cache->attributes.getCount(); k++) {
            // The length is taken from the stored name, not from a terminating NUL.
            const StrStoreInline &listed = cache->attributes.get(k)->getName();
            if (folded(std::wstring_view(listed.getString(), listed.length())) == name)
                expected.push_back(k);
        }
        const std::vector<uint32_t> found = cache->positionsByName.find(name);
        EXPECT_EQ(found, expected) << name.size();
        const std::vector<uint32_t> hashed = cache->positionsByName.find(name, FlatNameIndex::hashOf(name));
        EXPECT_TRUE(std::equal(found.begin(), found.end(), hashed.begin(), hashed.end())) << name.size();
    }
    EXPECT_EQ(cache->positionsByName.find(L"title").size(), 3u);
    // The capital and small omega are different names here, because neither is an ASCII letter.
    EXPECT_EQ(cache->positionsByName.find(L"\u03c9mega").size(), 1u);
}

// Elements that take the same groups share the groups' names; each still answers as a pass
// over its own list: one with no attributes of its own, one whose own definition has a
// group member's name in other letters, one that names a member again directly, and one that
// names an attribute no group holds. A group that loses a member, or gains one after the
// shared names were made, changes no answer.
TEST(CfgStore, AttributeCachesSharingGroupsAnswerAsAPassOverTheirLists)
{
    CfgStore cfg;
    const int32_t title = cfg.addEntry(T1, L"title", -1, 0, 0, 0, 0);
    const int32_t lang = cfg.addEntry(T1, L"lang", -1, 0, 0, 0, 0);
    const int32_t klass = cfg.addEntry(T1, L"class", -1, 0, 0, 0, 0);
    const int32_t upperTitle = cfg.addEntry(T1, L"TITLE", -1, 0, 0, 0, 0);
    const int32_t alt = cfg.addEntry(T1, L"alt", -1, 0, 0, 0, 0);
    const int32_t late = cfg.addEntry(T1, L"zlate", -1, 0, 0, 0, 0);
    const int32_t inner = cfg.addEntry(T1, L"(inner)", -1, CfgStore::groupType, -1, -1, 0);
    const int32_t outer = cfg.addEntry(T1, L"(outer)", -1, CfgStore::groupType, -1, -1, 0);
    // The groups hold each other: outer has title, lang and inner, and inner has class and outer.
    // Expanding outer must end and give class, lang, title.
    cfg.getList(T1, ById, inner, 0) = IntStore(0, 0);
    cfg.getList(T1, ById, inner, 0).add(klass);
    cfg.getList(T1, ById, inner, 0).add(outer);  // a cycle
    cfg.getList(T1, ById, outer, 0) = IntStore(0, 0);
    for (int32_t id : {title, lang, inner})
        cfg.getList(T1, ById, outer, 0).add(id);
    struct Element {
        const wchar_t *name;
        std::vector<int32_t> list;
    };
    // With outer standing for class, lang and title, link ends up with title twice (title and
    // TITLE), html with lang once despite naming it three times, img with four attributes, br with
    // alt alone and wbr with none.
    const std::vector<Element> elements = {{L"span", {outer}},
                                           {L"link", {outer, upperTitle}},
                                           {L"html", {lang, outer, lang}},
                                           {L"img", {alt, outer}},
                                           {L"br", {alt}},
                                           {L"wbr", {}}};
    std::vector<int32_t> ids;
    for (const Element &element : elements) {
        ids.push_back(cfg.addEntry(T0, element.name, -1, 0, 0, 0, 0));
        for (int32_t id : element.list)
            cfg.getList(T0, ById, ids.back(), 2).add(id);
    }
    const std::vector<std::wstring> asked = {L"title", L"lang", L"class", L"alt",    L"zlate",
                                             L"TITLE", L"tit",  L"",      L"(outer)"};
    // Works out the expected positions by walking the cache's own list, then holds both ways of
    // asking, find and visit, against them.
    auto answersAsAPass = [&](const TagAttributeCache &cache, const wchar_t *element) {
        for (const std::wstring &name : asked) {
            std::vector<uint32_t> expected;
            for (uint32_t k = 0; k < cache.attributes.getCount(); k++) {
                std::wstring listed = cache.attributes.get(k)->getName().getString();
                for (wchar_t &c : listed)
                    c = asciiToLower(c);
                if (listed == name)
                    expected.push_back(k);
            }
            EXPECT_EQ(cache.positionsByName.find(name), expected) << element << " " << name.size();
            std::vector<uint32_t> visited;
            cache.positionsByName.visit(name, FlatNameIndex::hashOf(name), [&](uint32_t at) { visited.push_back(at); });
            // Sorting drops the order in which visit reports its hits, so only the set of
            // positions is checked. For find the order is checked too.
            std::sort(visited.begin(), visited.end());
            EXPECT_EQ(visited, expected) << element << " " << name.size();
        }
    };
    for (size_t e = 0; e < elements.size(); e++)
        answersAsAPass(*cfg.getAttributeCache(ids[e]), elements[e].name);
    EXPECT_EQ(cfg.getAttributeCache(ids[0])->attributes.getCount(), 3u);
    EXPECT_EQ(cfg.getAttributeCache(ids[1])->positionsByName.find(L"title").size(), 2u);
    EXPECT_EQ(cfg.getAttributeCache(ids[2])->positionsByName.find(L"lang").size(), 1u);
    EXPECT_TRUE(cfg.getAttributeCache(ids[5])->empty);
    // The first three take one group and share its names; an element without groups has none.
    const auto &shared = cfg.getAttributeCache(ids[0])->positionsByName.shared;
    // Without this, the comparisons below would also hold if no element shared anything and all
    // the pointers were null.
    ASSERT_NE(shared, nullptr);
    for (size_t e : {1, 2, 3})
        EXPECT_EQ(cfg.getAttributeCache(ids[e])->positionsByName.shared, shared) << e;
    EXPECT_EQ(cfg.getAttributeCache(ids[4])->positionsByName.shared, nullptr);

    // A member added to a group after its names were shared, then one taken out.
    cfg.getList(T1, ById, inner, 0).add(late);
    // Expands the element lists again after the group was edited through getList, so that the
    // caches fetched next are made from the new members. The removal further down goes through
    // removeFromList and is seen without such a call.
    ASSERT_TRUE(cfg.expandAllAttributeLists(true));
    for (size_t e = 0; e < elements.size(); e++)
        answersAsAPass(*cfg.getAttributeCache(ids[e]), elements[e].name);
    // The new member reaches link through two levels, inner inside outer.
    EXPECT_EQ(cfg.getAttributeCache(ids[1])->positionsByName.find(L"zlate").size(), 1u);
    ASSERT_TRUE(cfg.removeFromList(T1, ById, outer, 0, title, nullptr));
    for (size_t e = 0; e < elements.size(); e++)
        answersAsAPass(*cfg.getAttributeCache(ids[e]), elements[e].name);
    // span had title only through the group and loses it. link keeps one hit, its own TITLE, which
    // shows that the element's own names are held apart from the shared ones.
    EXPECT_EQ(cfg.getAttributeCache(ids[0])->positionsByName.find(L"title").size(), 0u);
    EXPECT_EQ(cfg.getAttributeCache(ids[1])->positionsByName.find(L"title").size(), 1u);
}

// An element's cache keeps its names a byte a character, in tables of their exact size: some
// 75 bytes a name of 13 characters. With wide copies, 32-byte slots and a list that reserved
// room for 300 attributes it took over 140.
TEST(CfgStore, AnAttributeCacheCostsLittleMoreThanItsNames)
{
#if QM_ADDRESS_SANITIZER
    GTEST_SKIP() << "the sanitizer's allocator keeps its own books";
#else
    constexpr int kNames = 400;
    CfgStore cfg;
    const int32_t element = cfg.addEntry(T0, L"div", -1, 0, 0, 0, 0);
    for (int k = 0; k < kNames; k++) {
        // Numbers from 100 to 499 keep each name at 13 characters, so the cost per name can be
        // compared with a fixed bound.
        const std::wstring name = L"attr-name-" + std::to_wstring(100 + k);
        cfg.getList(T0, ById, element, 2).add(cfg.addEntry(T1, name.c_str(), -1, 0, 0, 0, 0));
    }
    // Measured after the entries exist, so that their own storage is not counted. As a double it
    // also makes the subtraction below floating point, where a shrinking heap gives a negative
    // number and does not wrap.
    const double before = heapBytesInUse();
    const TagAttributeCache *cache = cfg.getAttributeCache(element);
    const double perName = (heapBytesInUse() - before) / kNames;
    ASSERT_EQ(cache->attributes.getCount(), uint64_t{kNames});
    EXPECT_EQ(cache->positionsByName.find(L"attr-name-499").size(), 1u);
    // The bound lies between the some 75 bytes expected and the 140 of the wider layout, leaving
    // room for allocator rounding but not for a return to that layout.
    EXPECT_LT(perName, 90.0);
#endif
}

// Elements that take one group of 400 names keep the names once: each further element's cache
// holds its list and 2 bytes a shared name, some 4.2 KB. With the names indexed per element
// each took 24.9 KB.
TEST(CfgStore, ElementsTakingOneGroupKeepItsNamesOnce)
{
#if QM_ADDRESS_SANITIZER
    GTEST_SKIP() << "the sanitizer's allocator keeps its own books";
#else
    constexpr int kNames = 400, kElements = 20;
    CfgStore cfg;
    const int32_t group = cfg.addEntry(T1, L"(global attributes)", -1, CfgStore::groupType, -1, -1, 0);
    cfg.getList(T1, ById, group, 0) = IntStore(0, 0);
    for (int k = 0; k < kNames; k++) {
        const std::wstring name = L"attr-name-" + std::to_wstring(100 + k);
        cfg.getList(T1, ById, group, 0).add(cfg.addEntry(T1, name.c_str(), -1, 0, 0, 0, 0));
    }
    std::vector<int32_t> elements;
    for (int e = 0; e < kElements; e++) {
        elements.push_back(cfg.addEntry(T0, (L"e" + std::to_wstring(e)).c_str(), -1, 0, 0, 0, 0));
        cfg.getList(T0, ById, elements.back(), 2).add(group);
        cfg.getListItem(T0, ById, elements.back(), 3, 0);  // expanded before the count
    }
    // The first element pays for the shared names. Its cache is made before the first measurement,
    // so that only what each further element adds is counted.
    cfg.getAttributeCache(elements[0]);
    const double before = heapBytesInUse();
    for (int e = 1; e < kElements; e++) {
        const TagAttributeCache *cache = cfg.getAttributeCache(elements[e]);
        ASSERT_EQ(cache->attributes.getCount(), uint64_t{kNames});
        // All the numbers have three digits, so name order equals number order and the name ending
        // in 499 is last, at position 399.
        EXPECT_EQ(cache->positionsByName.find(L"attr-name-499"), std::vector<uint32_t>{kNames - 1});
    }
    // The growth is spread over the 19 caches made in the loop. A bound of 6000 bytes passes the
    // expected 4.2 KB and fails if each element indexes the names for itself.
    EXPECT_LT((heapBytesInUse() - before) / (kElements - 1), 6000.0);
#endif
}

TEST(CfgStore, NameLookupsAreCachedUntilAChange)
{
    CfgStore cfg;
    // This miss matters: if the store remembers that "div" is unknown, adding DIV must make it
    // forget.
    EXPECT_EQ(cfg.findTagName(L"div"), nullptr);
    cfg.addEntry(T0, L"DIV", -1, 0, 0, 0, 0);
    TagStore *div = cfg.findTagName(L"div");
    ASSERT_NE(div, nullptr);
    EXPECT_EQ(cfg.findTagName(L"div"), div);
    cfg.deleteTag(T0, ByPos, 0);
    // A remembered hit would return the deleted entry here, so a deletion has to drop it as well.
    EXPECT_EQ(cfg.findTagName(L"div"), nullptr);
}

TEST(CfgStore, FoldedNameEntriesAreKeptUntilTheEntriesChange)
{
    CfgStore cfg;
    cfg.addEntry(T0, L"P", -1, 0, 0, 0, 0);
    cfg.addEntry(T0, L"p", -1, 0, 0, 0, 0);
    cfg.addEntry(T0, L"q", -1, 0, 0, 0, 0);
    const std::vector<TagStore *> *p = cfg.tagEntriesFolded(L"p");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->size(), 2u);
    // P was added first and has the lower id, so it leads the list, at the position that
    // searchForNameFirst gives.
    EXPECT_EQ((*p)[0], cfg.getEntry(T0, ByPos, cfg.searchForNameFirst(T0, L"p")));
    // The same vector is returned as long as the entries do not change, so a repeated question
    // costs no new search.
    EXPECT_EQ(cfg.tagEntriesFolded(L"p"), p);
    // An unknown name gives an empty vector and not null, since null means that the question was
    // not answered at all.
    EXPECT_TRUE(cfg.tagEntriesFolded(L"nothing")->empty());
    EXPECT_TRUE(cfg.tagEntriesFolded(L"")->empty());
    // A name with a NUL is never kept: the caller searches the part before it itself.
    EXPECT_EQ(cfg.tagEntriesFolded(std::wstring(L"p\0q", 3)), nullptr);
    // An entry that comes or goes is seen by the next question.
    cfg.addEntry(T0, L"nothing", -1, 0, 0, 0, 0);
    EXPECT_EQ(cfg.tagEntriesFolded(L"nothing")->size(), 1u);
    cfg.deleteTag(T0, ByPos, cfg.searchForNameFirst(T0, L"p"));
    EXPECT_EQ(cfg.tagEntriesFolded(L"p")->size(), 1u);
    // Past the bound of names kept, names are still answered.
    for (int k = 0; k < 5000; k++)
        EXPECT_TRUE(cfg.tagEntriesFolded(L"made-up-" + std::to_wstring(k))->empty());
    // The many unknown names asked above must not crowd out or spoil the answers for real entries.
    EXPECT_EQ(cfg.tagEntriesFolded(L"q")->size(), 1u);
    EXPECT_EQ(cfg.tagEntriesFolded(L"p")->size(), 1u);
    cfg.reset(0, true);
    EXPECT_TRUE(cfg.tagEntriesFolded(L"q")->empty());
}

// Needs one category switched on and one left off, with the same name defined in both, to tell
// active definitions from inactive ones.
TEST(CfgStore, CollectTagEntriesTakesActiveDefinitions)
{
    CfgStore cfg;
    cfg.createDefaultConfiguration();
    cfg.addEntry(T3, L"on", 5, 0, -1, -1, -1);
    cfg.addEntry(T3, L"off", 6, 0, -1, -1, -1);
    cfg.enableCategory(5);
    cfg.addEntry(T0, L"p", -1, 0, 0, 0, 5);
    cfg.addEntry(T0, L"P", -1, 0, 0, 0, 6);
    cfg.addEntry(T0, L"P", -1, 0, 0, 0, 0);
    cfg.addEntry(T0, L"q", -1, 0, 0, 0, 5);
    PointerArrayManagerT<TagStore> all(false), exact(false);
    int64_t after = 0;
    cfg.collectTagEntries(after, L"P", all, &exact, true);
    // Counted are p in category 5 and the P in category 0, which is active without having been
    // enabled here. The P in category 6 is left out although its spelling matches.
    EXPECT_EQ(all.getCount(), 2u);
    // Of the two active entries, only the one in category 0 is spelled exactly "P".
    EXPECT_EQ(exact.getCount(), 1u);
    // The position handed back is the first one past the run of equal names, including the
    // inactive entry that was skipped. When the name is not found it becomes -1.
    EXPECT_EQ(after, cfg.searchForNameFirst(T0, L"q"));
    cfg.collectTagEntries(after, L"nothing", all, nullptr, true);
    EXPECT_EQ(after, -1);
    EXPECT_TRUE(cfg.isTagInCategoryNamed(L"p", -1, L"on"));
    EXPECT_FALSE(cfg.isTagInCategoryNamed(L"q", -1, L"off"));
}

TEST(CfgStore, TagNamesInText)
{
    CfgStore cfg;
    cfg.addEntry(T0, L"b", -1, 0, 0, 0, 0);
    StrStore found;
    // With 0 as the last argument only names in the store count, so i is passed over and b is
    // found, blanks inside the tag notwithstanding. With 2, as below, i is accepted although the
    // store does not have it.
    EXPECT_TRUE(cfg.findTagNameInText(L"x < i> < / b> </b >", &found, 0));
    EXPECT_STREQ(found.getString(), L"b");
    EXPECT_TRUE(cfg.findTagNameInText(L"<i>", &found, 2));
    EXPECT_STREQ(found.getString(), L"i");
    // b is in the store, but the tag is never closed, so it does not count. The result pointer may
    // be null when only the yes or no is wanted.
    EXPECT_FALSE(cfg.findTagNameInText(L"<b", nullptr, 2));
    EXPECT_FALSE(cfg.findTagNameInText(L"<i>", nullptr, 0));
}

TEST(CfgStore, AlwaysAllowedAttributes)
{
    CfgStore cfg;
    cfg.addEntry(T1, L"its-custom", -1, 0, 0, 0, 0);
    // The data- prefix needs at least one character after it. For its- the prefix is not enough:
    // its-nothing is refused, while its-custom is accepted after being added to the attribute
    // table above.
    struct Case {
        const wchar_t *name;
        bool known;
    } cases[] = {{L"data-x", true},         {L"DATA-X", true},   {L"data-", false},       {L"", false},
                 {L"its-term", true},       {L"ITS-TERM", true}, {L"its-nothing", false}, {L"its-custom", true},
                 {L"submit-success", true}, {L"title", false}};
    for (const Case &c : cases)
        EXPECT_EQ(cfg.isAlwaysAllowedAttribute(c.name), c.known) << c.name;
}

// Markup names match by ASCII case alone: U+0130 and U+0131 are not "i", U+017F (long s) is
// not "s" and the Kelvin sign is not "k", though Unicode folds them so.
TEST(CfgStore, NameSearchesMatchByAsciiCaseAlone)
{
    CfgStore cfg;
    cfg.createDefaultConfiguration();
    cfg.addEntry(T3, L"on", 5, 0, -1, -1, -1);
    cfg.enableCategory(5);
    for (const wchar_t *name : {L"div", L"li", L"link", L"mark", L"Li"})
        cfg.addEntry(T0, name, -1, 0, 0, 0, 5);
    for (const wchar_t *name : {L"class", L"kind"})
        cfg.addEntry(T1, name, -1, 0, 0, 0, 0);
    struct Case {
        CfgStore::Table table;
        const wchar_t *name;
        size_t entries;  // of that name, ignoring ASCII case
    } cases[] = {
        {T0, L"d\u0130v", 0},   {T0, L"l\u0130", 0}, {T0, L"l\u0131nk", 0}, {T0, L"mar\u212a", 0},
        {T0, L"DIV", 1},        {T0, L"Li", 2},      {T0, L"LINK", 1},      {T0, L"marK", 1},
        {T1, L"clas\u017f", 0}, {T1, L"CLASS", 1},   {T1, L"\u212aind", 0}, {T1, L"KIND", 1},
    };
    for (const Case &c : cases) {
        const int64_t first = cfg.searchForNameFirst(c.table, c.name);
        size_t found = 0;
        // Counts equal names from the first hit to the end of the table. If the search returned a
        // later match than the first, the count would fall short; with -1 the loop does not run
        // and the count stays 0.
        for (int64_t at = first; at >= 0 && at < cfg.getCount(c.table); at++)
            found += CfgStore::compareNames(cfg.nameTextAt(c.table, at), c.name) == 0 ? 1 : 0;
        EXPECT_EQ(found, c.entries) << c.name;
        EXPECT_EQ(first >= 0, c.entries > 0) << c.name;
        // The remaining look-ups work on elements only. Each has its own way to the entries, so
        // each is held to the same count.
        if (c.table != T0)
            continue;
        EXPECT_EQ(cfg.findTagName(c.name) != nullptr, c.entries > 0) << c.name;
        // Names such as "DIV" are passed unfolded and still find their entry, so callers need not
        // fold them first.
        EXPECT_EQ(cfg.tagEntriesFolded(c.name)->size(), c.entries) << c.name;
        PointerArrayManagerT<TagStore> all(false);
        int64_t after = 0;
        cfg.collectTagEntries(after, c.name, all, nullptr, true);
        EXPECT_EQ(all.getCount(), c.entries) << c.name;
        EXPECT_EQ(cfg.isTagInCategoryNamed(c.name, -1, L"on"), c.entries > 0) << c.name;
    }
    for (const wchar_t *name : {L"\u0130ts-term", L"subm\u0130t-error", L"clas\u017f"})
        EXPECT_FALSE(cfg.isAlwaysAllowedAttribute(name)) << name;
    for (const wchar_t *name : {L"DATA-X", L"ITS-TERM", L"SUBMIT-ERROR", L"CLASS"})
        EXPECT_TRUE(cfg.isAlwaysAllowedAttribute(name)) << name;
}

TEST(CfgStore, FlagDescriptionsAndStringValues)
{
    CfgStore cfg;
    // The numbers used for setting and reading do not always agree: a text set for 1 is read at 0,
    // one set for 600 is read at 600, and one set for 180 is not kept.
    cfg.setFlagDescription(1, L"first");
    cfg.setFlagDescription(600, L"six hundred");
    cfg.setFlagDescription(180, L"ignored");
    EXPECT_STREQ(cfg.getFlagDescription(0)->getString(), L"first");
    EXPECT_STREQ(cfg.getFlagDescription(600)->getString(), L"six hundred");
    EXPECT_EQ(cfg.getFlagDescription(180), nullptr);
    EXPECT_EQ(cfg.getFlagDescription(2), nullptr);

    EXPECT_EQ(cfg.getStringList(10).getCount(), 28u);
    // List 10 starts out with 28 texts of its own, and setting an empty text clears the whole
    // list.
    cfg.setStringValue(10, L"");
    EXPECT_EQ(cfg.getStringList(10).getCount(), 0u);
    cfg.setStringValue(1, L"Errors only");  // mode names keep their order: the index is the mode
    EXPECT_STREQ(cfg.getModeName(0), L"Full (all message types)");
    EXPECT_STREQ(cfg.getModeName(1), L"Errors only");
    cfg.setStringValue(13, L"a");
    cfg.setStringValue(13, L"b");  // other lists take new texts at the front
    EXPECT_STREQ(cfg.getStringList(13).getString(0), L"b");
    cfg.setStringValue(17, L"x");
    // A text that is already in the list is not added a second time.
    cfg.setStringValue(17, L"x");
    EXPECT_EQ(cfg.getStringList(17).getCount(), 1u);
    cfg.setStringValue(14, L"kept");
    // The reset treats the lists differently: 10 gets its 28 texts back, 17 is emptied, 14 keeps
    // what was set, and the mode names shrink to the single one they began with.
    cfg.reset(0, true);
    EXPECT_EQ(cfg.getStringList(10).getCount(), 28u);
    EXPECT_EQ(cfg.getStringList(17).getCount(), 0u);
    EXPECT_EQ(cfg.getStringList(14).getCount(), 1u);
    EXPECT_EQ(cfg.getModeNames().getCount(), 1u);
    cfg.setUserText(L"a");
    cfg.appendUserText(L"b");
    EXPECT_STREQ(cfg.getUserText().getString(), L"a,b");
}

}  // namespace

// Caches made from the entries are kept with the store's change stamp: every change of the
// entries or of a list handed out gives a new one, reads keep it, and no two stores share one.
TEST(CfgStore, ChangeStampFollowsChangesOfTheEntries)
{
    CfgStore cfg;
    cfg.addEntry(T0, L"p", -1, 0, 0, 0, 0);
    cfg.addEntry(T0, L"div", -1, 0, 0, 0, 0);
    struct Step {
        const char *what;
        std::function<void()> run;
        bool changes;
    };
    // The steps run in order on one store, each relying on what the earlier ones left: span gets
    // id 2 and is deleted again, and the value 1 added to a list is the one removed later. Moving
    // or dropping a step can change what another one tests.
    const Step steps[] = {
        {"addEntry", [&] { cfg.addEntry(T0, L"span", -1, 0, 0, 0, 0); }, true},
        {"getList", [&] { cfg.getList(T0, ById, 0, 0).add(1); }, true},
        {"getListAt", [&] { cfg.getListAt(T0, 0, 1); }, true},
        {"removeFromList", [&] { cfg.removeFromList(T0, ById, 0, 0, 1, nullptr); }, true},
        {"deleteTag", [&] { cfg.deleteTag(T0, ById, 2); }, true},
        // Through an entry of the store, as the engine's tests and a benchmark edit it.
        {"entry list edited in place", [&] { cfg.getEntry(T0, ById, 0)->getList(1).add(1); }, true},
        {"entry setList", [&] { cfg.getEntry(T0, ById, 1)->setList(0, IntStore()); }, true},
        {"entry removeFromList", [&] { cfg.getEntry(T0, ById, 0)->removeFromList(1, 1, nullptr); }, true},
        {"entry setName", [&] { cfg.getEntry(T0, ById, 1)->setName(L"section"); }, true},
        {"entry reads and values",
         [&] {
             // The const pointer selects the reading form of getList. The other form hands out a
             // list that could be edited, and so counts as a change even if nothing is written, as
             // the getListAt step shows.
             const TagStore *entry = cfg.getEntry(T0, ById, 0);
             (void)entry->getList(0);
             (void)entry->peekListItem(1, 0);
             // Values and categories of an entry can be set without a new stamp, so data derived
             // from them cannot rely on the stamp to learn of it.
             cfg.getEntry(T0, ById, 0)->setValue(5, 1);
             cfg.getEntry(T0, ById, 0)->setCategory(2);
         },
         false},
        // The expanded attribute list is the store's own, refreshed when read.
        {"expanded attribute list", [&] { (void)cfg.getListCount(T0, ById, 1, 3); }, false},
        {"reads",
         [&] {
             (void)cfg.getEntry(T0, ById, 0);
             (void)cfg.searchForNameFirst(T0, L"p");
             (void)cfg.getListCount(T0, ById, 0, 0);
             (void)cfg.getListItem(T0, ById, 0, 0, 0);
             (void)cfg.name(T0, ById, 0);
         },
         false},
        {"category switches",
         [&] {
             cfg.enableCategory(0);
             cfg.disableCategory(0);
         },
         false},
        {"reset", [&] { cfg.reset(0, true); }, true},
    };
    for (const Step &step : steps) {
        const uint64_t before = cfg.getChangeStamp();
        step.run();
        EXPECT_EQ(cfg.getChangeStamp() != before, step.changes) << step.what;
    }
    // A store made later never shows a stamp an earlier one had.
    const uint64_t last = cfg.getChangeStamp();
    // The stamps of all stores come from one rising sequence. A cache kept for one store therefore
    // cannot be taken for current in another that was made later.
    CfgStore other;
    EXPECT_GT(other.getChangeStamp(), last);
}

// Stores changed on several threads at once (two configurations loaded by two threads through
// the interface) still never share a stamp.
TEST(CfgStore, StoresChangedOnThreadsAtOnceNeverShareAStamp)
{
    constexpr size_t kThreads = 4, kEdits = 50000;
    // Both vectors get their full size before a thread starts and are not resized afterwards. Each
    // thread touches only its own store and its own list, so the source of the stamps is all they
    // share.
    std::vector<CfgStore> stores(kThreads);
    std::vector<std::vector<uint64_t>> seen(kThreads);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < kThreads; t++)
        threads.emplace_back([&, t] {
            seen[t].reserve(kEdits);
            for (size_t i = 0; i < kEdits; i++) {
                stores[t].noteEntryEdit();
                seen[t].push_back(stores[t].getChangeStamp());
            }
        });
    // The lists may be read only after every thread has ended.
    for (std::thread &thread : threads)
        thread.join();
    std::vector<uint64_t> all;
    for (const std::vector<uint64_t> &stamps : seen) {
        // Within one store the stamps must not go backwards. is_sorted lets equal neighbours pass;
        // those are caught by the check below.
        EXPECT_TRUE(std::is_sorted(stamps.begin(), stamps.end()));
        all.insert(all.end(), stamps.begin(), stamps.end());
    }
    // Sorting the 200000 stamps together puts equal ones side by side, so adjacent_find sees a
    // duplicate within one store as well as between two.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
}
