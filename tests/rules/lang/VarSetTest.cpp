#include "rules/lang/VarSet.h"

#include <algorithm>
#include <cwctype>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<std::wstring> membersOf(const VarSet &set)
{
    std::vector<std::wstring> out;
    for (const StrStore *member : set.getMembers())
        out.emplace_back(member->getString(), member->size());
    return out;
}

// A set of many members answers from its hashed index; it must agree with the tree it
// indexes, so each case runs on a small set and on one grown well past the index's size.
void fill(VarSet &set, size_t fillers)
{
    for (size_t i = 0; i < fillers; i++)
        set.addCopy(StrStore((L"filler" + std::to_wstring(i)).c_str()));
}

TEST(VarSetTest, RepeatsAndLookUpsAgreeSmallAndLarge)
{
    struct Case {
        bool caseSensitive;
        const wchar_t *first;
        const wchar_t *second;
        bool secondAdded;  // the second is a different member
    };
    const Case cases[] = {
        {true, L"item", L"item", false},
        {true, L"item", L"Item", true},
        {true, L"item", L"item ", true},
        {false, L"Item", L"iTEM", false},
        {false, L"\u00C4rger", L"\u00E4RGER", false},
        {false, L"\u0391\u03B2", L"\u03B1\u0392", false},
        {false, L"item", L"items", true},
        {false, L"item", L"\u00EFtem", true},
    };
    for (size_t fillers : {size_t(0), size_t(3), size_t(40)}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::wstring(c.first) + L" / " + c.second + L", fillers " + std::to_wstring(fillers));
            VarSet set(c.caseSensitive);
            fill(set, fillers);
            EXPECT_TRUE(set.addCopy(StrStore(c.first)));
            EXPECT_FALSE(set.addCopy(StrStore(c.first)));
            EXPECT_EQ(set.contains(c.second), !c.secondAdded);
            EXPECT_EQ(set.addCopy(StrStore(c.second)), c.secondAdded);
            EXPECT_TRUE(set.contains(c.first));
            EXPECT_TRUE(set.contains(c.second));
            EXPECT_EQ(set.size(), fillers + (c.secondAdded ? 2u : 1u));
            EXPECT_FALSE(set.addCopy(StrStore(L"")));
            auto *taken = new StrStore(c.second);
            if (set.take(taken)) {
                ADD_FAILURE() << "a repeat was taken";
            } else {
                delete taken;
            }
        }
    }
}

TEST(VarSetTest, OrderStaysSortedAcrossTheIndexAndCopies)
{
    VarSet set(false);
    const std::vector<std::wstring> texts = {L"delta", L"Alpha", L"charlie", L"BRAVO", L"echo"};
    for (int round = 0; round < 2; round++)
        for (size_t i = 0; i < 30; i++)
            for (const std::wstring &text : texts)
                set.addCopy(StrStore((text + std::to_wstring(i)).c_str()));
    ASSERT_EQ(set.size(), 150u);
    const std::vector<std::wstring> members = membersOf(set);
    const VarSet::Less less{true};
    for (size_t i = 1; i < members.size(); i++)
        EXPECT_TRUE(less(members[i - 1], members[i])) << i;

    VarSet copy(false);
    copy.addCopy(StrStore(L"gone"));
    copy.copyFrom(set);
    EXPECT_EQ(membersOf(copy), members);
    EXPECT_FALSE(copy.contains(L"gone"));
    EXPECT_FALSE(copy.addCopy(StrStore(L"ALPHA7")));
    EXPECT_TRUE(copy.take(new StrStore(L"alpha30")));
    EXPECT_TRUE(copy.contains(L"ALPHA30"));

    set.clear();
    EXPECT_EQ(set.size(), 0u);
    EXPECT_FALSE(set.contains(L"alpha1"));
    EXPECT_TRUE(set.addCopy(StrStore(L"alpha1")));
}

// The members are put in order when read: members added after a read join the earlier ones in
// order, in both kinds of set and past the index's size; a read adds or loses none.
TEST(VarSetTest, MembersReadBetweenAdditionsStayInOrder)
{
    for (bool caseSensitive : {true, false}) {
        SCOPED_TRACE(caseSensitive);
        VarSet set(caseSensitive);
        const VarSet::Less less{!caseSensitive};
        std::vector<std::wstring> added;
        for (int round = 0; round < 6; round++) {
            for (int i = 0; i < 7; i++) {
                const std::wstring text = std::wstring(1, static_cast<wchar_t>(L"mAzbYa"[round])) +
                                          std::to_wstring((i * 37 + round * 11) % 50);
                if (set.addCopy(StrStore(text.c_str())))
                    added.push_back(text);
            }
            std::vector<std::wstring> members = membersOf(set);
            ASSERT_EQ(members.size(), added.size());
            for (size_t i = 1; i < members.size(); i++)
                EXPECT_TRUE(less(members[i - 1], members[i])) << round << ": " << i;
            std::vector<std::wstring> expected = added;
            std::sort(expected.begin(), expected.end(), less);
            EXPECT_EQ(members, expected);
            EXPECT_EQ(membersOf(set), members);
        }
    }
}

// Characters past ASCII fold as the locale maps them (a sign that lower-cases to an ASCII
// letter meets that letter), in a set looked along and in one hashed.
TEST(VarSetTest, CaseBlindSetsFoldPastAsciiAsTheLocaleDoes)
{
    const bool kelvinIsK = std::towlower(0x212A) == L'k';
    const bool dottedIsI = std::towlower(0x130) == std::towlower(L'I');
    for (size_t fillers : {size_t(0), size_t(40)}) {
        SCOPED_TRACE(fillers);
        VarSet set(false);
        fill(set, fillers);
        ASSERT_TRUE(set.addCopy(StrStore(L"key")));
        ASSERT_TRUE(set.addCopy(StrStore(L"Item")));
        EXPECT_EQ(set.contains(L"\u212AEY"), kelvinIsK);
        EXPECT_EQ(set.addCopy(StrStore(L"\u212Aey")), !kelvinIsK);
        EXPECT_EQ(set.contains(L"\u0130TEM"), dottedIsI);
        EXPECT_TRUE(set.contains(L"iTEM"));
        EXPECT_TRUE(set.contains(L"KEY"));
    }
}

// A member added from a view of a longer text is that stretch alone, embedded NULs included;
// a repeat given as a view adds nothing, small or indexed.
TEST(VarSetTest, ViewsAddTheirStretchOnly)
{
    const std::wstring line(L"one two\0x one", 13);
    for (size_t fillers : {size_t(0), size_t(40)}) {
        SCOPED_TRACE(fillers);
        VarSet set(true);
        fill(set, fillers);
        EXPECT_TRUE(set.addCopy(std::wstring_view(line).substr(0, 3)));
        EXPECT_FALSE(set.addCopy(std::wstring_view(line).substr(10, 3)));
        EXPECT_FALSE(set.addCopy(StrStore(L"one")));
        EXPECT_TRUE(set.addCopy(std::wstring_view(line).substr(4, 5)));
        EXPECT_FALSE(set.addCopy(std::wstring_view(line).substr(4, 0)));
        EXPECT_EQ(set.size(), fillers + 2);
        EXPECT_TRUE(set.contains(std::wstring_view(line).substr(4, 5)));
        EXPECT_FALSE(set.contains(L"two"));
        const std::vector<std::wstring> members = membersOf(set);
        EXPECT_NE(std::find(members.begin(), members.end(), std::wstring(L"two\0x", 5)), members.end());
        EXPECT_NE(std::find(members.begin(), members.end(), L"one"), members.end());
    }
}

// A repeat is answered from the members found lately, kept by a key of the text's length and a
// few of its characters: texts that share that key, or differ only in case, must still be told
// apart, and a set cleared and filled again must not answer from its old members.
TEST(VarSetTest, RepeatsOfTextsSharingAKeyAreToldApart)
{
    struct Case {
        bool caseSensitive;
        const wchar_t *member;
        const wchar_t *other;  // the same length, first, middle and last characters
        bool otherIsMember;
    };
    const Case cases[] = {
        {true, L"a1b2c", L"a9b8c", false}, {true, L"a1b2c", L"A1b2c", false}, {false, L"a1b2c", L"a9b8c", false},
        {false, L"aXbYc", L"axbyc", true}, {true, L"x", L"y", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::wstring(c.member) + L" / " + c.other);
        VarSet set(c.caseSensitive);
        fill(set, 40);
        ASSERT_TRUE(set.addCopy(StrStore(c.member)));
        for (int round = 0; round < 3; round++) {
            EXPECT_TRUE(set.contains(c.member));
            EXPECT_EQ(set.contains(c.other), c.otherIsMember);
            EXPECT_FALSE(set.contains(L""));
        }
        EXPECT_EQ(set.addCopy(StrStore(c.other)), !c.otherIsMember);
        EXPECT_TRUE(set.contains(c.other));
        EXPECT_TRUE(set.contains(c.member));
        set.clear();
        EXPECT_FALSE(set.contains(c.member));
        fill(set, 40);
        EXPECT_FALSE(set.contains(c.member));
        EXPECT_FALSE(set.contains(c.other));
        EXPECT_TRUE(set.addCopy(StrStore(c.member)));
        EXPECT_TRUE(set.contains(c.member));
    }
}

}  // namespace
