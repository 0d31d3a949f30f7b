/*
 * Checks the word sets behind the vocabulary lookups, the tables they are filled from, and the
 * WordSet class itself. The global sets are expected to be ready before the first test runs, and a
 * further build must throw and leave them unchanged. Most lookups fold ASCII case in the question
 * and compare it with lower-cased entries, while script names keep their case. The last tests use
 * sets of their own to check growth, copying and filling on first use, also from several threads.
 */
#include "vocab/VocabularySets.h"

#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <cwchar>
#include <cwctype>
#include <string>
#include <thread>
#include <vector>

#include "core/AsciiCase.h"
#include "core/Exception.h"
#include "core/StrStore.h"
#include "vocab/KeywordSets.h"
#include "vocab/NamedColors.h"
#include "vocab/VocabularyLists.h"

namespace {

// Folds ASCII letters only, so the expected words do not depend on the current locale.
std::wstring lowerCased(const wchar_t *text)
{
    std::wstring lower(text);
    for (wchar_t &c : lower)
        c = asciiToLower(c);
    return lower;
}

TEST(VocabularySets, HoldTheirListsAfterStartUp)
{
    // No test here makes the first build, so this fails if start-up did not do it; the assertion
    // then skips the size checks, which would tell nothing more.
    ASSERT_TRUE(areVocabularySetsBuilt());
    // Sizes count distinct words, so a repeated list entry does not raise them. Changing a list
    // means updating its number here.
    EXPECT_EQ(namedColorSet.size(), 147u);
    EXPECT_EQ(cursiveFontSet.size(), 469u);
    EXPECT_EQ(fontNameSet.size(), 2002u);
    EXPECT_EQ(serifFontSet.size(), 256u);
    EXPECT_EQ(sansSerifFontSet.size(), 360u);
    EXPECT_EQ(metaNameSet.size(), 387u);
    EXPECT_EQ(scriptGlobalSet.size(), 291u);
    EXPECT_EQ(linkRelationSet.size(), 123u);
    EXPECT_EQ(phpNameSet.size(), 3432u);
    // Equality with the list's own length also shows that no domain is listed twice.
    EXPECT_EQ(topLevelDomainSet.size(), topLevelDomainCount);

    EXPECT_TRUE(serifFontSet.contains(L"serif"));
    EXPECT_TRUE(sansSerifFontSet.contains(L"sans-serif"));
    EXPECT_TRUE(cursiveFontSet.contains(L"cursive"));
    EXPECT_TRUE(fontNameSet.contains(L"lucida"));
    EXPECT_TRUE(phpNameSet.contains(L"__halt_compiler"));
    EXPECT_TRUE(phpNameSet.containsLowerCased(L"STR_REPLACE"));
    // Only the question is folded: "Baskerville" is looked up as "baskerville". The exact lookup
    // on the next line misses, because the entry is in lower case.
    EXPECT_TRUE(serifFontSet.containsLowerCased(L"Baskerville"));
    EXPECT_FALSE(serifFontSet.contains(L"Baskerville"));
    EXPECT_FALSE(namedColorSet.contains(L""));
}

TEST(VocabularySets, ASecondBuildThrowsAndChangesNothing)
{
    try {
        buildVocabularySets();
        // Reached only if the build returned normally; FAIL() then leaves the test.
        FAIL() << "no exception";
    } catch (const Exception &e) {
        // The text is the only thing that tells this exception from another of the same type.
        EXPECT_STREQ(e.getText(), L"2018081400");
    }
    // Unchanged sizes show that the refused build neither emptied the sets nor added to them.
    EXPECT_EQ(metaNameSet.size(), 387u);
    EXPECT_EQ(topLevelDomainSet.size(), topLevelDomainCount);
}

TEST(VocabularySets, RebeccaPurpleIsOnlyInTheColourTable)
{
    // The set and the table differ on purpose of this check: a lookup in the set misses this
    // colour although the table has its value.
    EXPECT_FALSE(namedColorSet.contains(L"rebeccapurple"));
    EXPECT_TRUE(namedColorSet.containsLowerCased(L"AliceBlue"));
    EXPECT_TRUE(namedColorSet.contains(L"yellowgreen"));
    bool found = false;
    // The table ends with an entry whose name is empty, so this walk needs no count.
    for (const NamedColorHex *color = namedColorHexTable; *color->name; ++color)
        found = found || std::wcscmp(color->name, L"rebeccapurple") == 0;
    EXPECT_TRUE(found);
}

TEST(NamedColorTable, IsAlphabeticalWithSixUpperCaseDigits)
{
    EXPECT_STREQ(namedColorHexTable[0].name, L"aliceblue");
    EXPECT_STREQ(namedColorHexTable[0].hex, L"F0F8FF");
    EXPECT_STREQ(namedColorHexTable[namedColorCount - 1].name, L"yellowgreen");
    EXPECT_STREQ(namedColorHexTable[namedColorCount - 1].hex, L"9ACD32");
    EXPECT_STREQ(namedColorHexTable[namedColorCount].name, L"");
    for (size_t i = 0; i < namedColorCount; ++i) {
        const NamedColorHex &color = namedColorHexTable[i];
        if (i > 0) {
            // Strictly less, so a duplicate name fails as well as a wrong order.
            EXPECT_LT(std::wcscmp(namedColorHexTable[i - 1].name, color.name), 0) << color.name;
        }
        // Asserted, because the digit check below says little about a value of the wrong length.
        ASSERT_EQ(std::wcslen(color.hex), 6u) << color.name;
        for (const wchar_t *c = color.hex; *c; ++c)
            EXPECT_TRUE((*c >= L'0' && *c <= L'9') || (*c >= L'A' && *c <= L'F')) << color.name;
    }
    for (const NamedColorHex *color = namedColorHexTable; *color->name; ++color) {
        if (std::wcscmp(color->name, L"rebeccapurple") == 0) {
            EXPECT_STREQ(color->hex, L"663399");
        }
        // Both spellings have to carry the same value.
        if (std::wcscmp(color->name, L"grey") == 0 || std::wcscmp(color->name, L"gray") == 0) {
            EXPECT_STREQ(color->hex, L"808080");
        }
    }
}

TEST(MetaNames, AreKnownInAnyCase)
{
    EXPECT_TRUE(isKnownMetaName(L"Viewport"));
    EXPECT_TRUE(isKnownMetaName(L"VIEWPORT"));
    EXPECT_TRUE(isKnownMetaName(L"viewport"));
    EXPECT_TRUE(isKnownMetaName(L"og:title"));
    EXPECT_TRUE(isKnownMetaName(L"twitter:card"));
    EXPECT_TRUE(isKnownMetaName(L"theme-color"));
    // Names are matched whole: other "og:" names being known does not make this one known.
    EXPECT_FALSE(isKnownMetaName(L"og:locale"));
    EXPECT_FALSE(isKnownMetaName(L""));
    EXPECT_FALSE(isKnownMetaName(nullptr));
    // Blanks are not trimmed before the lookup.
    EXPECT_FALSE(isKnownMetaName(L" viewport"));
    // The set holds lower-cased entries only; every listed name is known whatever its case.
    EXPECT_TRUE(metaNameSet.contains(L"mssmarttagspreventparsing"));
    EXPECT_FALSE(metaNameSet.contains(L"MSSmartTagsPreventParsing"));
    // The list may spell names with capitals while the set holds them folded, so each name is
    // tried as listed through the public test and folded in the set.
    for (size_t i = 0; i < metaNameList.size(); ++i) {
        EXPECT_TRUE(isKnownMetaName(metaNameList[i])) << metaNameList[i];
        EXPECT_TRUE(metaNameSet.contains(lowerCased(metaNameList[i]))) << metaNameList[i];
    }
}

TEST(ScriptGlobals, KeepTheirCase)
{
    // Script identifiers are case-sensitive, so folding here would accept names that a script
    // cannot use.
    EXPECT_TRUE(isScriptGlobalName(L"innerHTML"));
    EXPECT_FALSE(isScriptGlobalName(L"innerhtml"));
    EXPECT_TRUE(isScriptGlobalName(L"ATTRIBUTE_NODE"));
    EXPECT_FALSE(isScriptGlobalName(L"attribute_node"));
    EXPECT_TRUE(isScriptGlobalName(L"window"));
    EXPECT_FALSE(isScriptGlobalName(L""));
    EXPECT_FALSE(isScriptGlobalName(nullptr));
}

TEST(LinkRelations, AreKnownInAnyCase)
{
    // Case is ignored here, so this result means that the word itself is not in the set.
    EXPECT_FALSE(isKnownLinkRelation(L"Stylesheet"));
    EXPECT_TRUE(isKnownLinkRelation(L"NoFollow"));
    EXPECT_TRUE(isKnownLinkRelation(L"amphtml"));
    EXPECT_TRUE(isKnownLinkRelation(L"enclosure"));
    EXPECT_TRUE(isKnownLinkRelation(L"ugc"));
    EXPECT_TRUE(isKnownLinkRelation(L"http://docs.oasis-open.org/ns/cmis/link/200908/acl"));
    EXPECT_FALSE(isKnownLinkRelation(L"no follow"));
    EXPECT_FALSE(isKnownLinkRelation(nullptr));
}

TEST(TopLevelDomains, KnowTheRootZoneInAnyCase)
{
    for (const wchar_t *known : {L"COM", L"org", L"xn--p1ai", L"zw", L"aaa", L"De"})
        EXPECT_TRUE(isKnownTopLevelDomain(known)) << known;
    // A trailing dot is not removed, and a label in its own script is unknown: only the "xn--"
    // form is listed.
    for (const wchar_t *unknown : {L"localhost", L"", L"example", L"com.", L"\u0440\u0444"})
        EXPECT_FALSE(isKnownTopLevelDomain(unknown)) << unknown;
    EXPECT_FALSE(isKnownTopLevelDomain(nullptr));
    // Sorted, lower case and in their ASCII form.
    for (size_t i = 0; i < topLevelDomainCount; ++i) {
        const wchar_t *label = topLevelDomainList[i];
        if (i > 0) {
            // Strict order also rules out duplicates.
            EXPECT_LT(std::wcscmp(topLevelDomainList[i - 1], label), 0) << label;
        }
        for (const wchar_t *c = label; *c; ++c)
            EXPECT_TRUE((*c >= L'a' && *c <= L'z') || (*c >= L'0' && *c <= L'9') || *c == L'-') << label;
    }
    EXPECT_STREQ(topLevelDomainList[topLevelDomainCount], L"");
}

TEST(RobotsMetaExtensions, AreTheListedTokensAndBotPrefixes)
{
    // The prefix alone is enough, so "bot-" passes with nothing after it, while "bot" without the
    // hyphen does not. Listed tokens have to match whole, apart from case.
    for (const wchar_t *token :
         {L"Cache", L"dir-content-pointer", L"NO-EMAIL-COLLECTION", L"bot-foo", L"BOT-x", L"bot-"}) {
        StrStore text(token);
        EXPECT_TRUE(isRobotsMetaExtension(&text)) << token;
    }
    for (const wchar_t *token : {L"noindex", L"bot", L"robot-x", L"", L"cache "}) {
        StrStore text(token);
        EXPECT_FALSE(isRobotsMetaExtension(&text)) << token;
    }
    // A store without a buffer and a null pointer both count as no match.
    StrStore noBuffer(0, 0, 0);
    EXPECT_FALSE(isRobotsMetaExtension(&noBuffer));
    EXPECT_FALSE(isRobotsMetaExtension(nullptr));
}

TEST(VocabularySets, LongTextsAreLookedUpWithoutTrouble)
{
    // Far longer than the entries, so the lookups have to refuse it without overrunning a
    // fixed-size buffer.
    std::wstring longText(100000, L'a');
    EXPECT_FALSE(isKnownMetaName(longText.c_str()));
    EXPECT_FALSE(isKnownTopLevelDomain(longText.c_str()));
    EXPECT_FALSE(isScriptGlobalName(longText.c_str()));
    // A word as long as the longest entry still fits the lookup's own buffer.
    EXPECT_TRUE(isKnownLinkRelation(L"HTTP://DOCS.OASIS-OPEN.ORG/NS/CMIS/LINK/200908/ACL"));
}

// Case folding is ASCII: a Turkish locale maps "I" to a dotless i, which must not matter.
TEST(VocabularySets, IgnoreCaseTheSameWayUnderATurkishLocale)
{
    // Copied into a string, because the pointer returned by setlocale may no longer be valid after
    // the next call.
    std::string previous = std::setlocale(LC_CTYPE, nullptr);
    // A failed call leaves the locale as it was, so skipping here needs no restoring.
    if (std::setlocale(LC_CTYPE, "tr_TR.UTF-8") == nullptr)
        GTEST_SKIP() << "no Turkish locale installed";
    EXPECT_NE(std::towlower(L'I'), static_cast<wint_t>(L'i'));  // the locale is really Turkish
    // Results are collected first and checked after the locale is put back, so the changed locale
    // covers just the lookups.
    bool viewport = isKnownMetaName(L"VIEWPORT");
    bool license = isKnownLinkRelation(L"LICENSE");
    bool info = isKnownTopLevelDomain(L"INFO");
    // Folding this letter to "i" would turn the text into "info", which is known.
    bool dotted = isKnownTopLevelDomain(L"\u0130NFO");  // capital I with dot: not ASCII
    std::setlocale(LC_CTYPE, previous.c_str());
    EXPECT_TRUE(viewport);
    EXPECT_TRUE(license);
    EXPECT_TRUE(info);
    EXPECT_FALSE(dotted);
}

// A set filled without a reservation grows as it goes; words met twice count once, and the
// lower-cased copies stay readable however many blocks they take.
TEST(WordSet, GrowsKeepsEachWordOnceAndItsCopies)
{
    std::vector<std::wstring> words;
    for (int i = 0; i < 1500; ++i)
        words.push_back(L"word" + std::to_wstring(i));
    // The set is declared after the words and they are not changed again, so the pointers passed
    // to insert stay valid as long as the set is used.
    WordSet set;
    EXPECT_FALSE(set.contains(L""));
    for (const std::wstring &word : words)
        set.insert(word.c_str());
    // The second round must find each word already there and leave the size at 1500.
    for (const std::wstring &word : words)
        set.insert(word.c_str());
    EXPECT_EQ(set.size(), words.size());
    for (const std::wstring &word : words)
        EXPECT_TRUE(set.contains(word)) << word;
    EXPECT_FALSE(set.contains(L"word1500"));
    // A common beginning of stored words is not itself a member.
    EXPECT_FALSE(set.contains(L"word"));
    EXPECT_FALSE(set.contains(L""));
    // The empty word is an ordinary member once inserted; before that, the set must not report it.
    set.insert(L"");
    EXPECT_TRUE(set.contains(L""));

    WordSet lower;
    std::vector<std::wstring> mixed;
    for (int i = 0; i < 700; ++i)
        mixed.push_back(L"MiXeD-" + std::to_wstring(i));
    // One very long word, to check that a copy is not limited to the size of the short ones.
    mixed.push_back(std::wstring(5000, L'Q'));
    for (const std::wstring &word : mixed)
        lower.insertLowerCased(word.c_str());
    // Destroys the source strings, so the answers below can come only from the set's own copies.
    mixed.clear();
    // 700 numbered words and the long one.
    EXPECT_EQ(lower.size(), 701u);
    EXPECT_TRUE(lower.contains(L"mixed-0"));
    EXPECT_TRUE(lower.contains(L"mixed-699"));
    EXPECT_FALSE(lower.contains(L"MiXeD-0"));
    EXPECT_TRUE(lower.containsLowerCased(L"MIXED-350"));
    EXPECT_TRUE(lower.contains(std::wstring(5000, L'q')));
    // One character longer than the longest entry, so it cannot match.
    EXPECT_FALSE(lower.containsLowerCased(std::wstring(5001, L'q').c_str()));
}

// Global because the filler receives nothing but the set; atomic because threads may reach the
// filler at the same time. Each check sets it back to 0 first.
std::atomic<int> fillsRun{0};

// Adds words by both insert methods; "BETA" is stored as "beta", and the 15 characters of the last
// word are the greatest length.
void fillThreeWords(WordSet &set)
{
    fillsRun++;
    set.insert(L"alpha");
    set.insertLowerCased(L"BETA");
    set.insert(L"gamma-long-word");
}

// A set with a filler answers every kind of first question from its full contents, and fills
// once however many questions and threads follow.
TEST(WordSet, FillsOnceBeforeItsFirstAnswer)
{
    struct Question {
        const char *name;
        // The set is passed as const, so the filling has to happen inside methods that look
        // read-only to the caller.
        bool (*ask)(const WordSet &);
    };
    const Question questions[] = {
        {"size", [](const WordSet &set) { return set.size() == 3; }},
        {"empty", [](const WordSet &set) { return !set.empty(); }},
        {"contains", [](const WordSet &set) { return set.contains(L"beta"); }},
        // The longest word is known only once filled: a shorter length test would refuse it.
        {"containsLowerCased", [](const WordSet &set) { return set.containsLowerCased(L"GAMMA-LONG-WORD"); }},
    };
    // A new set for each question makes that question the first one asked, and so the one that
    // triggers the filling.
    for (const Question &question : questions) {
        fillsRun = 0;
        WordSet set(fillThreeWords);
        // Building the set must not run the filler yet.
        EXPECT_EQ(fillsRun, 0) << question.name;
        EXPECT_TRUE(question.ask(set)) << question.name;
        EXPECT_TRUE(set.contains(L"alpha")) << question.name;
        EXPECT_FALSE(set.contains(L"BETA")) << question.name;
        EXPECT_EQ(set.size(), 3u) << question.name;
        // Still 1 after the further questions: later calls use what the first one filled.
        EXPECT_EQ(fillsRun, 1) << question.name;
    }

    fillsRun = 0;
    WordSet shared(fillThreeWords);
    std::atomic<int> found{0};
    std::vector<std::thread> threads;
    // The threads may all ask before the set is filled; each must wait for the full contents, or
    // it would miss "alpha". They hold references to shared and found, so they must be joined
    // before those go out of scope.
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] { found += shared.containsLowerCased(L"Alpha") ? 1 : 0; });
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(found, 8);
    EXPECT_EQ(fillsRun, 1);
}

}  // namespace
