/*
 * Checks the records that hold a tag taken apart, filling them by hand instead of running the tag
 * parser. The name goes into entry 0 and the attributes follow from entry 1; the look-ups, the
 * size limit and the index of attribute names are then tried on those entries. Tests of shortened
 * names and resolved values first attach an engine to the tag. The last group turns to the outer
 * record around the dissected tag: what each kind of reset clears, and how a record is renewed and
 * handed out again.
 */
#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "config/TagStore.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "engine/tags/AttributeRuleState.h"
#include "rules/lang/FlatNameIndex.h"
#include "rules/lang/VarStore.h"

namespace {

// Fills the dissected tag the way the tag parser does: name first, then the attributes.
void fillTag(TagDis &tag, const wchar_t *name, const std::vector<std::wstring> &attributes)
{
    // The entries themselves outlive this, which is why each one is reset again before it takes
    // its new name.
    tag.reset();
    TagDisAtt *entry = tag.getAtt(0);
    entry->reset();
    entry->setNameText(name);
    uint64_t i = 1;
    for (const auto &attribute : attributes) {
        entry = tag.getAtt(i++);
        entry->reset();
        entry->setNameText(attribute.c_str());
    }
    // Both counts include the tag name: with two attributes the loop leaves i at 3, one past the
    // last entry in use.
    tag.count = i;
    tag.entryCount = i;
}

TEST(TagDisTest, AttributeLookupsSkipTheNameAndFindTheFirstMatch)
{
    // Plain look-ups answer 0 for "not found", which is free for that because entry 0 is the tag
    // name. The look-ups with a start index can match entry 0, so they answer -1 instead.
    TagDis tag;
    fillTag(tag, L"id", {});
    // The tag is itself called id, yet 0 here means that no attribute has that name.
    EXPECT_EQ(tag.findAttNoCase(L"id"), 0);
    EXPECT_EQ(tag.findAtt(StrStore(L"id")), 0);
    EXPECT_EQ(tag.findAttFrom(StrStore(L"ID"), 0), 0);  // from 0 the name itself counts
    EXPECT_EQ(tag.findAttFrom(StrStore(L"id"), 1), -1);

    // ID and id stand side by side to tell the two kinds of comparison apart: ignoring case finds
    // entry 2 first, the exact one passes over it to entry 3.
    fillTag(tag, L"p", {L"class", L"ID", L"id", L"title"});
    EXPECT_EQ(tag.findAttNoCase(L"id"), 2);
    // Only the given length counts, so "idx" with length 2 is looked up as "id".
    EXPECT_EQ(tag.findAttNoCaseLen(L"idx", 2), 2);
    EXPECT_EQ(tag.findAttExactLen(L"id", 2), 3);
    EXPECT_EQ(tag.findAttExactLen(L"Title", 5), 0);
    // The search includes its start index, so starting at 3 finds entry 3 itself.
    EXPECT_EQ(tag.findAttNoCaseFrom(L"id", 3), 3);
    EXPECT_EQ(tag.findAttNoCaseFrom(L"lang", 0), -1);
    EXPECT_EQ(tag.findAtt(StrStore(L"titl")), 0);  // equal length only
    ASSERT_NE(tag.getAttByName(L"TITLE", 5), nullptr);
    EXPECT_EQ(tag.getAttByName(L"TITLE", 5)->index, 4u);
    EXPECT_EQ(tag.getAttByName(L"style", 5), nullptr);

    // Entries beyond count keep stale names but are never found.
    fillTag(tag, L"b", {L"class"});
    // Entry 4 still says title from the tag before, but the count is now 2 and the search ends
    // there.
    EXPECT_EQ(tag.findAttNoCase(L"title"), 0);
}

TEST(TagDisTest, LastIndexAndValidIndex)
{
    TagDis tag;
    // A tag without entries and one with only a name both give 0, so the last index alone does not
    // tell whether there are attributes.
    EXPECT_EQ(tag.lastIndex(), 0u);
    fillTag(tag, L"br", {});
    EXPECT_EQ(tag.lastIndex(), 0u);
    EXPECT_TRUE(tag.isValidIndex(0));
    // Index 1 is refused because the count, not the number of entries ever made, sets the bound.
    EXPECT_FALSE(tag.isValidIndex(1));
    fillTag(tag, L"a", {L"href", L"rel"});
    EXPECT_EQ(tag.lastIndex(), 2u);
}

TEST(TagDisTest, AttributeIndexFromRuleValue)
{
    // A whole number is taken as the index itself and a string is looked up as a name in any
    // letter case. What cannot be an index becomes 0.
    TagDis tag;
    fillTag(tag, L"img", {L"src", L"alt"});
    VarStore value;
    value.setInt(int64_t{7});
    // Callers have to check the range themselves: the tag has entries 0 to 2, and 7 still comes
    // back.
    EXPECT_EQ(tag.attIndexFromValue(value), 7);  // not checked against count
    value.setInt(int64_t{-3});
    EXPECT_EQ(tag.attIndexFromValue(value), 0);
    value.setWcs(L"ALT");
    EXPECT_EQ(tag.attIndexFromValue(value), 2);
    value.setWcs(L"width");
    EXPECT_EQ(tag.attIndexFromValue(value), 0);
    // Even a float with a whole value is not taken as an index; it does not reach alt at 2.
    value.setFloat(2.0);
    EXPECT_EQ(tag.attIndexFromValue(value), 0);
}

TEST(TagDisTest, HoldsTheNameAndAThousandAttributesAndNoMore)
{
    TagDis tag;
    // The name entry exists from the start, before any tag has been filled in, and getAtt(0) must
    // give that same entry.
    TagDisAtt *name = tag.nameEntry;
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(tag.getAtt(0), name);
    for (uint64_t i = 1; i <= 1000; i++)
        ASSERT_NE(tag.getAtt(i), nullptr);
    // With the name at 0 and attributes from 1, index 1000 is the last that fits, which makes 1001
    // entries.
    EXPECT_EQ(tag.getAtt(1000)->index, 1000u);
    // The first index past the limit throws; without the FAIL line a call that simply returned
    // would pass unnoticed.
    try {
        tag.getAtt(1001);
        FAIL() << "no exception";
    } catch (const ValEngine::TooManyTagDis_Exception &e) {
        EXPECT_STREQ(e.getText(), L"too many already");
    }
    // Entries are kept from tag to tag; a fresh entry 0 becomes the cached name entry.
    TagDisAtt *kept = tag.getAtt(5);
    EXPECT_EQ(tag.getAtt(5), kept);
    // This replaces the entry where getAtt would have returned the old one. The cached pointer has
    // to follow, or name queries would go on using the entry that was replaced.
    TagDisAtt *fresh = tag.getOrCreateAtt(0);
    EXPECT_EQ(tag.nameEntry, fresh);
}

TEST(TagDisTest, SelfClosingAndUnmatchedBits)
{
    TagDis tag;
    tag.setSelfClosing(true);
    EXPECT_TRUE(tag.isSelfClosingSyntax());
    // A second bit is set to show that clearing the self-closing one leaves its neighbours alone.
    tag.flags |= TagDis::flagUnmatchedEndTag;
    tag.setSelfClosing(false);
    EXPECT_FALSE(tag.isSelfClosingSyntax());
    EXPECT_TRUE(tag.isUnmatchedEndTag());
    tag.reset();
    EXPECT_EQ(tag.flags, 0u);
    // The role is back to -1, not 0, so that the next tag does not take over a number cached for
    // this one.
    EXPECT_EQ(tag.cachedRoleNumber, -1);
}

// The duplicate pass reuses the index matching made only while no entry's name changed: an edit
// in place, a name set anew or an entry made afresh each make it index the names again.
TEST(AttributeNameIndexTest, IsMadeAgainOnlyWhenANameChanged)
{
    TagDis tag;
    fillTag(tag, L"p", {L"class", L"id", L"title"});
    AttributeNameIndex names;
    names.build(tag, tag.count);
    // A name without entries gives a null pointer; turning it into an empty list lets found and
    // missing names be compared in the same way.
    auto entriesOf = [&](const wchar_t *name) {
        const std::vector<uint32_t> *found = names.find(name, std::wcslen(name));
        return found != nullptr ? *found : std::vector<uint32_t>{};
    };
    // Names are indexed without regard to letter case, so "ID" finds the entry written id.
    EXPECT_EQ(entriesOf(L"ID"), std::vector<uint32_t>{2});
    EXPECT_TRUE(entriesOf(L"lang").empty());

    struct Change {
        const char *what;
        void (*change)(TagDis &);
        const wchar_t *name;
        std::vector<uint32_t> entries;
    };
    // The changes build on each other. Entry 2 becomes a second class, entry 3 a third, then
    // clearing entry 1 leaves 2 and 3, and a fresh entry 2 has no name, which leaves 3 alone.
    const Change changes[] = {
        {"edited in place", [](TagDis &t) { t.getAtt(2)->nameForEdit().setText(L"class", false); }, L"class", {1, 2}},
        {"set anew", [](TagDis &t) { t.getAtt(3)->setNameText(L"CLASS"); }, L"class", {1, 2, 3}},
        {"cleared", [](TagDis &t) { t.getAtt(1)->nameForEdit().clear(true); }, L"class", {2, 3}},
        {"made afresh", [](TagDis &t) { t.getOrCreateAtt(2); }, L"class", {3}},
    };
    for (const Change &c : changes) {
        c.change(tag);
        // The call gets no hint of what changed; it has to notice from the entries that a name is
        // no longer the one it indexed.
        names.rebuildIfChanged(tag, tag.count);
        EXPECT_EQ(entriesOf(c.name), c.entries) << c.what;
    }
    // Unchanged, the index stands as it is, and so does an entry added under its own name.
    fillTag(tag, L"p", {L"class", L"id", L"class"});
    names.build(tag, tag.count);
    // The entry just past the count is the next free one. The count is raised only after the entry
    // has its name and is in the index, so the number given to the index is 4, its own position.
    TagDisAtt &added = *tag.getAtt(tag.count);
    added.reset();
    added.setNameText(L"alt");
    names.addEntry(added, L"alt", 3, static_cast<uint32_t>(tag.count));
    tag.count++;
    names.rebuildIfChanged(tag, tag.count);
    EXPECT_EQ(entriesOf(L"class"), (std::vector<uint32_t>{1, 3}));
    EXPECT_EQ(entriesOf(L"alt"), std::vector<uint32_t>{4});
    // An entry added under another name than its own (a normalised one) is indexed by its own.
    TagDisAtt &other = *tag.getAtt(tag.count);
    other.reset();
    other.setNameText(L"title");
    names.addEntry(other, L"dir", 3, static_cast<uint32_t>(tag.count));
    tag.count++;
    // The name in the index and the name in the entry disagree, so this rebuild drops dir and
    // files entry 5 under title.
    names.rebuildIfChanged(tag, tag.count);
    EXPECT_TRUE(entriesOf(L"dir").empty());
    EXPECT_EQ(entriesOf(L"title"), std::vector<uint32_t>{5});
}

// Each distinct folded name is one group, in the order of its first entry, with the hash the
// attribute lists are asked with; a look-up in any letter case finds the group's entries, and a
// near-miss none. Tags of a few names and of more than are compared one by one.
TEST(AttributeNameIndexTest, GroupsFoldedNamesWithTheirHashes)
{
    // The same names are tried with none and with twenty more, so that a short tag and a long one
    // must give the same answers.
    for (size_t extra : {size_t{0}, size_t{20}}) {
        // Six attributes but three names once folded: class at 1, 3 and 6, id at 2 and 5, data-x
        // at 4.
        std::vector<std::wstring> attributes = {L"Class", L"ID", L"class", L"data-X", L"id", L"CLASS"};
        for (size_t i = 0; i < extra; i++)
            attributes.push_back(L"x" + std::to_wstring(i));
        TagDis tag;
        fillTag(tag, L"p", attributes);
        AttributeNameIndex names;
        names.build(tag, tag.count);
        ASSERT_EQ(names.nameCount(), 3 + extra);
        for (size_t n = 0; n < names.nameCount(); n++) {
            const std::wstring folded(names.foldedName(n));
            // The hash has to be the one the attribute lists compute for the folded name; with
            // another, a name on a list would not be found there.
            EXPECT_EQ(names.foldedHash(n), FlatNameIndex::hashOf(folded)) << folded;
            // Looking up a group's own folded name must lead back to the same entries, which ties
            // find and entriesOf together.
            const std::vector<uint32_t> *found = names.find(folded.c_str(), folded.size());
            ASSERT_NE(found, nullptr) << folded;
            EXPECT_EQ(*found, names.entriesOf(n)) << folded;
        }
        auto entriesOf = [&](const wchar_t *name) {
            const std::vector<uint32_t> *found = names.find(name, std::wcslen(name));
            return found != nullptr ? *found : std::vector<uint32_t>{};
        };
        const struct {
            const wchar_t *name;
            std::vector<uint32_t> entries;
        } cases[] = {
            {L"class", {1, 3, 6}}, {L"cLASS", {1, 3, 6}}, {L"Id", {2, 5}}, {L"DATA-x", {4}}, {L"clas", {}},
            {L"classes", {}},      {L"data_x", {}},       {L"", {}},       {L"\u0130d", {}}, {L"i", {}},
        };
        for (const auto &c : cases)
            EXPECT_EQ(entriesOf(c.name), c.entries) << c.name << ' ' << extra;
        // The added names start at entry 7 with x0, so x19 is at 26; in the short tag there is no
        // such name.
        EXPECT_EQ(entriesOf(L"X19"), extra > 0 ? std::vector<uint32_t>{26} : std::vector<uint32_t>{});
        // A name added after matching comes last and is found as the others are.
        names.add(L"Alt", 3, 40);
        ASSERT_EQ(names.nameCount(), 4 + extra);
        EXPECT_EQ(names.foldedName(3 + extra), L"alt");
        EXPECT_EQ(names.foldedHash(3 + extra), FlatNameIndex::hashOf(L"alt"));
        ASSERT_NE(names.find(L"ALT", 3), nullptr);
        EXPECT_EQ(*names.find(L"ALT", 3), std::vector<uint32_t>{40});
        // Adding a name must leave the groups made before it as they were.
        EXPECT_EQ(*names.find(L"class", 5), (std::vector<uint32_t>{1, 3, 6}));
    }
}

TEST(TagDisAttTest, FrameworkPrefixesAreShortenedButTheWrittenNameIsKept)
{
    ValEngine engine;
    TagDis &tag = engine.getCurrentTag()->tagDis;
    // The engine is attached before the names are filled in, since shortening depends on its
    // options.
    tag.setEngine(&engine);
    fillTag(tag, L"div", {L"data-hx-get", L"DATA-SSE-connect", L"data-ng-click", L"ng:model", L"data-x"});
    struct Case {
        uint64_t index;
        const wchar_t *name;
        const wchar_t *written;
    } cases[] = {
        {1, L"hx-get", L"data-hx-get"},
        {2, L"SSE-connect", L"DATA-SSE-connect"},
        // The Angular forms need their option, which a run without configuration does not set.
        {3, L"data-ng-click", L"data-ng-click"},
        {4, L"ng:model", L"ng:model"},
        {5, L"data-x", L"data-x"},
    };
    // The prefix is recognised in any letter case, but what remains keeps its own:
    // DATA-SSE-connect becomes SSE-connect. Only entries 1 and 2 were shortened, so only they
    // carry the flag for a separate written name.
    for (const auto &c : cases) {
        const TagDisAtt *entry = tag.getEntry(c.index);
        EXPECT_STREQ(entry->name().getString(), c.name) << c.index;
        EXPECT_STREQ(entry->writtenName().getString(), c.written) << c.index;
        EXPECT_EQ(entry->isFlagSet(TagDisAtt::flagSourceName), c.index <= 2) << c.index;
    }
    EXPECT_EQ(tag.findAttNoCase(L"hx-get"), 1);
    // Look-ups see the shortened name only, so asking for the name as written answers 0, not
    // found.
    EXPECT_EQ(tag.findAttNoCase(L"data-hx-get"), 0);

    // The tag name is never shortened, and a name set anew forgets the old written form.
    fillTag(tag, L"data-hx-x", {L"title"});
    EXPECT_STREQ(tag.getEntry(0)->name().getString(), L"data-hx-x");
    EXPECT_STREQ(tag.getEntry(1)->writtenName().getString(), L"title");
}

TEST(TagDisAttTest, ShortenedNameKeepsItsSourcePlaces)
{
    ValEngine engine;
    TagDis &tag = engine.getCurrentTag()->tagDis;
    tag.setEngine(&engine);
    // Entry 1 is used because entry 0, the tag name, is not shortened.
    TagDisAtt *entry = tag.getAtt(1);
    StrStoreEx written;
    // Every character gets a place, from column 10 on. Dropping the five characters of "data-"
    // leaves the 'h' first, at column 15, so messages still point at the source.
    written.appendRangeWithLoc(L"data-hx-post", LocStore(3, 10));
    entry->setName(written);
    EXPECT_STREQ(entry->name().getString(), L"hx-post");
    LocStore where;
    entry->name().getLocation(where, 0, 0);
    EXPECT_EQ(where.getLine(), 3);
    EXPECT_EQ(where.getColumn(), 15);
}

TEST(TagDisAttTest, ValuesAndTheirResolvedForms)
{
    ValEngine engine;
    TagDis &tag = engine.getCurrentTag()->tagDis;
    tag.setEngine(&engine);
    TagDisAtt *entry = tag.getAtt(1);
    entry->reset();
    // A reset entry goes back to these starting values, which are not zero.
    EXPECT_EQ(entry->problemNumber, 85);
    EXPECT_EQ(entry->serverCodeState, -1);

    StrStoreEx value;
    value.setText(L"plain", false);
    entry->setValue(value);
    EXPECT_TRUE(entry->isFlagSet(TagDisAtt::flagLiteralValue));
    EXPECT_STREQ(entry->resolvedValue().getString(), L"plain");
    // Without references there is nothing to resolve, so the very same object is returned and no
    // second copy of the text is kept.
    EXPECT_EQ(&entry->valueText(), &entry->valueEx());

    entry->reset();
    // The written form has to survive beside the resolved one: valueEx keeps the reference, while
    // resolvedValue and valueText give "a&b".
    value.setText(L"a&amp;b", false);
    entry->setValue(value);
    EXPECT_FALSE(entry->isFlagSet(TagDisAtt::flagLiteralValue));
    EXPECT_STREQ(entry->valueEx().getString(), L"a&amp;b");
    EXPECT_STREQ(entry->resolvedValue().getString(), L"a&b");
    EXPECT_STREQ(entry->valueText().getString(), L"a&b");

    entry->clearValue();
    EXPECT_TRUE(entry->valueEx().isEmpty());
    // Clearing has to drop the resolved form too, or "a&b" would outlive the value it came from.
    EXPECT_TRUE(entry->resolvedValue().isEmpty());

    entry->addMessageNumber(12);
    // Adding a number twice stores it once, and a reset forgets it.
    entry->addMessageNumber(12);
    EXPECT_EQ(entry->messageNumbers().size(), 1u);
    EXPECT_TRUE(entry->hasMessageNumber(12));
    entry->reset();
    EXPECT_FALSE(entry->hasMessageNumber(12));
}

// A taken value is exchanged with the entry's old one, buffers and all, and resolves as a copied
// one does; a value without references stands for its resolved form, which still ends at a NUL.
TEST(TagDisAttTest, TakenValuesResolveAsCopiedOnes)
{
    ValEngine engine;
    TagDis &tag = engine.getCurrentTag()->tagDis;
    tag.setEngine(&engine);
    TagDisAtt *entry = tag.getAtt(1);
    // Long enough that the text is tried well beyond the size of an ordinary value, besides the
    // short ones.
    const std::wstring longText(3000, L'a');
    struct Case {
        std::wstring value;
        std::wstring resolved;
        bool literal;
    };
    // A lone '&' followed by a space is no reference, so "a & b" stays literal. A value with a NUL
    // inside keeps its full length, but its resolved form, read as a C string, ends at the NUL.
    const Case cases[] = {
        {L"short", L"short", true},
        {longText, longText, true},
        {longText + L"&amp;", longText + L"&", false},
        {L"a & b", L"a & b", true},
        {std::wstring(L"a\0b", 3), L"a", true},
        {longText + std::wstring(1, L'\0') + L"b", longText, true},
    };
    for (const Case &c : cases) {
        // Each value is first copied and then taken, and both ways must resolve alike.
        for (const bool take : {false, true}) {
            entry->reset();
            // Read after the reset, because this is what the entry holds when the exchange happens
            // and so what scratch must get back.
            const std::wstring previous(entry->valueEx().getString(), entry->valueEx().length());
            StrStoreEx scratch;
            // The length is passed along, since a text with a NUL inside would otherwise be cut
            // short there.
            scratch.setStringAndStringLength(c.value.data(), static_cast<int64_t>(c.value.size()));
            // Remembered before the value is handed over. After a take the entry must point at
            // this very buffer, after a copy at another one.
            const wchar_t *buffer = scratch.getString();
            if (take)
                entry->takeValue(scratch);
            else
                entry->setValue(scratch);
            EXPECT_EQ(std::wstring(scratch.getString(), scratch.length()), take ? previous : c.value)
                << c.value.size() << " taken " << take;
            EXPECT_EQ(entry->valueEx().getString() == buffer, take) << c.value.size() << " taken " << take;
            // The full length counts here: "a", NUL, "b" has to stay 3 characters although it
            // resolves to "a".
            ASSERT_EQ(entry->valueEx().length(), c.value.size());
            EXPECT_EQ(std::wstring(entry->resolvedValue().getString()), c.resolved) << c.value.size() << take;
            EXPECT_EQ(entry->isFlagSet(TagDisAtt::flagLiteralValue), c.literal) << c.value.size() << take;
        }
    }
    // A value set after a shared one resolves anew.
    entry->reset();
    StrStoreEx scratch;
    scratch.setText(L"x&lt;", false);
    entry->setValue(scratch);
    EXPECT_STREQ(entry->resolvedValue().getString(), L"x<");
    entry->clearValue();
    EXPECT_TRUE(entry->resolvedValue().isEmpty());
}

TEST(TagClassTest, ResetsAndDefinitionList)
{
    // The two resets differ in reach. The one for a token clears text, kind and marks, and the
    // full one also clears what was decided about the tag.
    TagClass tag;
    tag.text.setText(L"p class=x", false);
    tag.kind = TagClass::kindText;
    tag.marks = TagClass::markQuoteClosed;
    tag.tagFinished = 1;
    tag.endTagRequirement = 1;
    tag.resetToken();
    EXPECT_TRUE(tag.text.isEmpty());
    EXPECT_EQ(tag.kind, TagClass::kindMarkup);
    EXPECT_EQ(tag.marks, 0);
    // Still 1 after the token reset, which shows that this state belongs to the tag and lasts
    // until the full reset.
    EXPECT_EQ(tag.tagFinished, 1);
    // Sets a mark again, so that the zero after the full reset is not merely left over from the
    // token reset.
    tag.setHasLang();
    tag.reset();
    EXPECT_EQ(tag.marks, 0);
    EXPECT_EQ(tag.tagFinished, 0);
    EXPECT_EQ(tag.endTagRequirement, TagClass::endTagRequirementUnknown);

    TagDefinition a, b, c;
    a.name[0] = L'a';
    b.name[0] = L'b';
    c.name[0] = L'c';
    TagStore first(a), second(b), third(c);
    EXPECT_FALSE(tag.hasDefinitions());
    // Setting position 0 of an empty list is refused; definitions are added with push first.
    EXPECT_FALSE(tag.setDefinitionAt(0, &first));
    tag.candidates.push(&first);
    tag.candidates.push(&second);
    EXPECT_EQ(tag.definitionCount(), 2u);
    // The answer is the position in the list, with -1 for a definition that is not there.
    EXPECT_EQ(tag.findDefinition(&second), 1);
    // The replacement takes over the position of the old definition, so the order of the
    // candidates stays the same.
    tag.replaceDefinition(&second, &third);
    EXPECT_EQ(tag.candidates.get(1), &third);
    tag.replaceDefinition(&second, &first);  // no longer there: nothing changes
    EXPECT_EQ(tag.candidates.get(1), &third);
    EXPECT_EQ(tag.findDefinition(&second), -1);
}

// A record kept between engines must read as a new one: nothing of its last tag may reach the
// next engine's first, and no attribute entry may keep the engine that made it.
TEST(TagClassTest, ARenewedRecordReadsAsANewOne)
{
    TagDefinition definition;
    definition.name[0] = L'p';
    TagStore store(definition);
    // Each field is moved away from its starting value before the renewal; one left untouched
    // would pass whether or not renew cleared it.
    auto used = std::make_unique<TagClass>();
    auto *engine = reinterpret_cast<ValEngine *>(used.get());  // never called: no entry normalises
    // The record's own address serves as a pointer that is not null, here and for the style and
    // the nodes below. The readings only ask whether such a pointer is set.
    used->tagDis.setEngine(engine);
    fillTag(used->tagDis, L"p", {L"class", L"id", L"title"});
    used->tagDis.flags = TagDis::flagSelfClosing | TagDis::flagUnknownCustom;
    used->tagDis.cachedRoleNumber = 7;
    used->tagDis.item.setText(L"title", false);
    used->tagDis.source = &used->text;
    // These numbers need not fit the text, since nothing is parsed; they only have to differ from
    // a new record's.
    used->tagDis.sourceEnd = 9;
    used->tagDis.sourcePos = 2;
    used->tagDis.namePlace = LocStore(3, 2, 1);
    used->text.setText(L"p class=x id=y title=z", false);
    used->text.setBaseLoc(LocStore(3, 4));
    used->text.setUserFlags(5);
    used->tagDis.sourceKind = TagClass::kindCData;
    used->tagDis.sourceMarks = TagClass::markFromComment;
    used->tagDis.style = reinterpret_cast<StyleRule *>(used.get());
    // Points into the text of the last tag, so it must not survive a renewal that empties that
    // text.
    used->textPos = used->text.getString();
    used->kind = TagClass::kindText;
    used->marks = TagClass::markImplied | TagClass::markHasLang;
    used->kindAtDispatch = 3;
    used->tagFinished = used->tagReplaced = used->ignoreAgreement = used->fourthFlag = used->sixthFlag = 1;
    used->endTagRequirement = 2;
    used->matchingNode = used->startTagNode = reinterpret_cast<ZrNodeClass *>(used.get());
    // One definition goes into all four lists, as only their counts are compared later.
    for (PointerArrayManagerT<TagStore> *list : {&used->candidates, &used->secondary, &used->accepted, &used->rejected})
        list->push(&store);
    for (IntStore &list : used->ruleLists)
        list.add(5);
    used->unknownElement = used->placementReported = used->skipAttributes = used->anyAttribute = true;
    used->value3Flag = used->attributesOnOutline = true;
    // The single call under test; from here on the record is only read.
    used->renew();

    // The expected values come from a new record instead of being written out, so a changed
    // starting value needs no change here.
    const TagClass fresh;
    const TagClass &renewed = *used;
    // Each reading brings one part of the record down to a number, so that one loop can compare
    // parts of different types. The lambdas capture nothing, which lets them be stored as plain
    // function pointers.
    struct Reading {
        const char *what;
        int64_t (*read)(const TagClass &);
    };
    const Reading readings[] = {
        {"text length", [](const TagClass &t) { return static_cast<int64_t>(t.text.length()); }},
        {"kind", [](const TagClass &t) { return int64_t{t.kind}; }},
        {"marks", [](const TagClass &t) { return int64_t{t.marks}; }},
        {"text places", [](const TagClass &t) { return int64_t{t.text.hasLocData()}; }},
        {"text user flags", [](const TagClass &t) { return int64_t{t.text.getUserFlags()}; }},
        {"text position set", [](const TagClass &t) { return int64_t{t.textPos != nullptr}; }},
        {"kind at dispatch", [](const TagClass &t) { return int64_t{t.kindAtDispatch}; }},
        {"tag finished", [](const TagClass &t) { return int64_t{t.tagFinished}; }},
        {"tag replaced", [](const TagClass &t) { return int64_t{t.tagReplaced}; }},
        {"agreement", [](const TagClass &t) { return int64_t{t.ignoreAgreement}; }},
        {"fourth", [](const TagClass &t) { return int64_t{t.fourthFlag}; }},
        {"sixth", [](const TagClass &t) { return int64_t{t.sixthFlag}; }},
        {"end tag requirement", [](const TagClass &t) { return int64_t{t.endTagRequirement}; }},
        {"nodes", [](const TagClass &t) { return int64_t{t.matchingNode != nullptr || t.startTagNode != nullptr}; }},
        {"candidates", [](const TagClass &t) { return static_cast<int64_t>(t.candidates.getCount()); }},
        {"secondary", [](const TagClass &t) { return static_cast<int64_t>(t.secondary.getCount()); }},
        {"accepted", [](const TagClass &t) { return static_cast<int64_t>(t.accepted.getCount()); }},
        {"rejected", [](const TagClass &t) { return static_cast<int64_t>(t.rejected.getCount()); }},
        {"rule lists",
         [](const TagClass &t) {
             // The sizes of the three lists are added up; after the filling above each holds one
             // number, so a list left as it was shows in the sum.
             return static_cast<int64_t>(t.ruleLists[0].size() + t.ruleLists[1].size() + t.ruleLists[2].size());
         }},
        {"placement",
         [](const TagClass &t) {
             // Each flag has its own power of two, so the sum tells which ones were left set:
             // placementReported and anyAttribute alone would give 2 + 8 = 10.
             return int64_t{t.unknownElement + 2 * t.placementReported + 4 * t.skipAttributes + 8 * t.anyAttribute +
                            16 * t.value3Flag + 32 * t.attributesOnOutline};
         }},
        {"entries", [](const TagClass &t) { return static_cast<int64_t>(t.tagDis.count + t.tagDis.entryCount); }},
        {"tag flags", [](const TagClass &t) { return int64_t{t.tagDis.flags}; }},
        {"source kind and marks",
         [](const TagClass &t) { return int64_t{t.tagDis.sourceKind} * 256 + t.tagDis.sourceMarks; }},
        {"style", [](const TagClass &t) { return int64_t{t.tagDis.style != nullptr}; }},
        {"role", [](const TagClass &t) { return int64_t{t.tagDis.cachedRoleNumber}; }},
        {"item and source",
         [](const TagClass &t) {
             // Before the renewal this sum is 5 for "title", 1 for the source, 9 and 2, together
             // 17.
             return static_cast<int64_t>(t.tagDis.item.length()) + (t.tagDis.source != nullptr) + t.tagDis.sourceEnd +
                    t.tagDis.sourcePos;
         }},
        {"name place", [](const TagClass &t) { return t.tagDis.namePlace.getLine() + t.tagDis.namePlace.getColumn(); }},
        {"engine", [](const TagClass &t) { return int64_t{t.tagDis.engine != nullptr}; }},
        {"name entry engine",
         [](const TagClass &t) { return int64_t{t.tagDis.getEntry(0) == nullptr || t.tagDis.getEntry(0)->engine}; }},
        {"name entry", [](const TagClass &t) { return int64_t{t.tagDis.nameEntry == t.tagDis.getEntry(0)}; }},
        {"name", [](const TagClass &t) { return static_cast<int64_t>(t.tagDis.getEntry(0)->name().length()); }},
        {"attribute entries", [](const TagClass &t) { return int64_t{t.tagDis.getEntry(1) != nullptr}; }},
    };
    // The loop goes on after a difference, and the label names each part that was not renewed.
    for (const Reading &reading : readings)
        EXPECT_EQ(reading.read(renewed), reading.read(fresh)) << reading.what;
}

// The records are handed out again after an engine keeps them, renewed; one grown by a long tag
// goes back to the heap.
TEST(TagClassTest, KeptRecordsComeBackRenewed)
{
    // Whether this record is new or was kept earlier does not matter, as both must read the same.
    std::unique_ptr<TagClass> record = takeTagRecord();
    ASSERT_NE(record, nullptr);
    record->text.setText(L"p class=x", false);
    // A mark is set besides the text, to check that more than the text is cleared on the way back.
    record->marks = TagClass::markImplied;
    // Ownership passes on here, so the test must not use the old pointer again and asks for a
    // record anew.
    keepTagRecord(std::move(record));
    std::unique_ptr<TagClass> again = takeTagRecord();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->text.isEmpty());
    EXPECT_EQ(again->marks, 0);
    // A text of this length makes the record's buffer too large to be worth keeping for ordinary
    // tags.
    again->text.setText(std::wstring(100000, L'x').c_str(), false);
    keepTagRecord(std::move(again));  // freed, not kept: the sanitized build sees no leak
    // Handing in no record at all must be accepted as well.
    keepTagRecord(nullptr);
}

}  // namespace
