#include "api/MessageClass.h"

#include <gtest/gtest.h>

#include <climits>
#include <cwchar>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FakeEngine.h"
#include "api/MsgStore.h"
#include "rules/lang/VarStore.h"

namespace {

std::wstring str(const StrStoreBase &s)
{
    return s.getString();
}

// A short form of a text for a trace: its length and its last characters, ASCII only.
std::string narrowTrace(const std::wstring &text)
{
    std::string out = std::to_string(text.size()) + ":";
    for (size_t i = text.size() > 40 ? text.size() - 40 : 0; i < text.size(); i++)
        out += text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
    return out;
}

TEST(MessageClass, NewRecordIsUnsetEverywhere)
{
    MessageClass m(nullptr);
    EXPECT_EQ(m.getType(), 0);
    EXPECT_EQ(m.getMsgId(), -1);
    EXPECT_EQ(m.getLineNum(), -1);
    EXPECT_EQ(m.getCharNum(), -1);
    EXPECT_EQ(m.getCharLength(), -1);
    EXPECT_FALSE(m.hasCategoryText());
    EXPECT_STREQ(m.getCategoryText(), L"");
    EXPECT_EQ(m.getMessageFlag(), -1);
    EXPECT_EQ(m.getMessageFlag2(), -1);
    EXPECT_EQ(m.getEngineCode(), -1);
    EXPECT_EQ(m.typeNumber(), -1);
    for (const wchar_t *name :
         {m.typeName(), m.typeNameLower(), m.typeNameUpper(), m.typeNameShort(), m.typeNameShortLower()})
        EXPECT_TRUE(std::wstring(name) == L"Unknown" || std::wstring(name) == L"unknown" ||
                    std::wstring(name) == L"UNKNOWN");
    EXPECT_EQ(m.getJobHandle(), -1);
    EXPECT_EQ(m.getContextWidth(), 150);
}

TEST(MessageClass, TypeNames)
{
    struct Row {
        int32_t type;
        const wchar_t *name, *lower, *upper, *shortName, *shortLower;
    } rows[] = {
        {1, L"Error", L"error", L"ERROR", L"Error", L"error"},
        {2, L"Warning", L"warning", L"WARNING", L"Warning", L"warning"},
        {3, L"Comment", L"comment", L"COMMENT", L"Info", L"info"},
        {4, L"Message", L"message", L"MESSAGE", L"Info", L"info"},
        {5, L"Unknown", L"unknown", L"UNKNOWN", L"Unknown", L"unknown"},
    };
    for (const Row &r : rows) {
        EXPECT_STREQ(MessageClass::typeName(r.type), r.name);
        EXPECT_STREQ(MessageClass::typeNameLower(r.type), r.lower);
        EXPECT_STREQ(MessageClass::typeNameUpper(r.type), r.upper);
        EXPECT_STREQ(MessageClass::typeNameShort(r.type), r.shortName);
        EXPECT_STREQ(MessageClass::typeNameShortLower(r.type), r.shortLower);
    }
}

TEST(MessageClass, CategoryNamesTakeTheFirstBitInTheirOrder)
{
    EXPECT_STREQ(MessageClass::categoryName(0), L"");
    EXPECT_STREQ(MessageClass::categoryName(0x3), L"CSS");
    EXPECT_STREQ(MessageClass::categoryName(0x2 | 0x20), L"Accessibility");
    EXPECT_STREQ(MessageClass::categoryName(0x20 | 0x8), L"JavaScript Lint");
    EXPECT_STREQ(MessageClass::categoryName(0x8 | 0x4), L"HTML Tidy");
    EXPECT_STREQ(MessageClass::categoryName(0x4 | 0x10), L"PHP");
    EXPECT_STREQ(MessageClass::categoryName(0x10 | 0x100), L"Nsgmls");
    EXPECT_STREQ(MessageClass::categoryName(0x100 | 0x80), L"JSLint");
    EXPECT_STREQ(MessageClass::categoryName(0x80 | 0x400), L"XML");
    EXPECT_STREQ(MessageClass::categoryName(0x400), L"JSHint");
    EXPECT_STREQ(MessageClass::categoryName(0x40 | 0x200), L"");

    MessageClass m(nullptr);
    EXPECT_STREQ(m.groupName(), L"normal");
    m.categories = 0x1;
    EXPECT_STREQ(m.groupName(), L"css");
    m.categories = 0x3;
    EXPECT_STREQ(m.groupName(), L"accessibility");
}

TEST(MessageClass, SetKeepsBracketedNumbersAndReadsThem)
{
    struct Row {
        const wchar_t *text;
        int32_t flag, flag2;
    } rows[] = {
        {L"[65] [3] text", 65, 3},
        {L"[12]x text", 12, -1},
        {L"[12] [x] text", 12, 0},
        {L"[12]\t[7]", 12, 7},
        {L"[12]  [7]", 12, -1},  // two spaces: the second group is not read
        {L"[Info] Congratulations!", 0, -1},
        {L"[99 no closing", 99, -1},
        {L"plain", -1, -1},
        {L"[99999999999] big", 2147483647, -1},
    };
    for (const Row &r : rows) {
        MessageClass m(nullptr);
        LocStore where(4, 2);
        m.set(&where, 7, 33, MessageClass::typeWarning, r.text, 2013073001);
        EXPECT_EQ(str(m.getText()), r.text);
        EXPECT_EQ(m.getMessageFlag(), r.flag) << r.text;
        EXPECT_EQ(m.getMessageFlag2(), r.flag2) << r.text;
        EXPECT_EQ(m.getLineNum(), 4);
        EXPECT_EQ(m.number, 7);
        EXPECT_EQ(m.getEngineCode(), 33);
        EXPECT_EQ(m.getMsgId(), 2013073001);
        EXPECT_TRUE(m.isWarning());
    }
    MessageClass m(nullptr);
    m.set(nullptr, 1, 1, 1, L"[5] x", 1);
    m.set(nullptr, 1, 1, 1, L"", 1);
    EXPECT_EQ(m.getMessageFlag(), -1);
    EXPECT_TRUE(m.getText().isEmpty());
}

TEST(MessageClass, SetFromAWholeTextKeepsWhatFollowsANul)
{
    MessageClass m(nullptr);
    const wchar_t chars[] = L"[5] Bad value \"a\0b\" here.";
    StrStore whole;
    whole.setStringAndStringLength(chars, std::size(chars) - 1);
    m.set(nullptr, 1, -1, 1, whole, 7);
    EXPECT_EQ(str(m.getText()), L"[5] Bad value \"a\uFFFDb\" here.");
    EXPECT_EQ(m.getMessageFlag(), 5);
    StrStore category(L"c");
    m.setWithCategory(nullptr, 1, -1, 1, &whole, &category, 7);
    EXPECT_EQ(str(m.getText()), L"[5] Bad value \"a\uFFFDb\" here.");
}

TEST(MessageClass, SetWithCategoryCopiesOrRemovesTheCategory)
{
    MessageClass m(nullptr);
    StrStore text(L"[4] Images need alt"), category(L"Images");
    m.setWithCategory(nullptr, 1, -1, 1, &text, &category, 5);
    EXPECT_STREQ(m.getCategoryText(), L"Images");
    EXPECT_EQ(m.getMessageFlag(), 4);
    StrStore empty;
    m.setWithCategory(nullptr, 1, -1, 1, nullptr, &empty, 5);
    EXPECT_FALSE(m.hasCategoryText());
    EXPECT_TRUE(m.getText().isEmpty());
    EXPECT_EQ(m.getMessageFlag(), -1);
}

TEST(MessageClass, LanguageBlocksYieldTheirEnglishValue)
{
    struct Row {
        const wchar_t *source, *expected;
    } rows[] = {
        {L"{ FRENCH : \"Bonjour\" ENGLISH : \"Hello\" }", L"Hello"},
        {L"   {ENGLISH:'Hello there'}", L"Hello there"},
        {L"{ english : \"lower\" }", L"lower"},
        {L"no block { ENGLISH : \"x\" }", L"no block { ENGLISH : \"x\" }"},
        {L"{ FRENCH : \"Bonjour\", ENGLISH : \"Hello\" }", L"Bonjour"},  // comma ends the search
        {L"{ FRENCH : \"Bonjour\" }", L"Bonjour"},                       // no English: first value
        {L"{ unterminated", L"{ unterminated"},
        {L"", L""},
    };
    for (const Row &r : rows) {
        StrStore out(L"old");
        MessageClass::pickEnglish(out, r.source);
        EXPECT_EQ(str(out), r.expected) << r.source;
    }
}

TEST(MessageClass, StripLeadingGroupsRemovesOnlyBracketedNumbers)
{
    struct Row {
        const wchar_t *source, *expected;
    } rows[] = {
        {L"[65] [3] text", L"text"},
        {L"[65]text", L"text"},
        {L"[65] [Info] text", L"[Info] text"},
        {L"[Info] Congratulations! No errors or warnings were found.",
         L"[Info] Congratulations! No errors or warnings were found."},
        {L"[] empty", L"[] empty"},
        {L"[12 open", L"[12 open"},
        {L"plain [1]", L"plain [1]"},
        {L"[1] [2] [3] three", L"[3] three"},
    };
    for (const Row &r : rows) {
        StrStore out;
        MessageClass::stripLeadingGroups(r.source, out);
        EXPECT_EQ(str(out), r.expected) << r.source;
    }
}

TEST(MessageClass, WcagMarkersAreReadOneAfterAnother)
{
    StrStore text(L"Missing alt [A, 1.1.1; F65] and [AA,, 1.4.3;; G18] end");
    int64_t pos = 0;
    StrStore level, criterion, technique;
    ASSERT_TRUE(MessageClass::parseWcagMarker(text, pos, level, criterion, technique));
    EXPECT_EQ(str(level), L"A");
    EXPECT_EQ(str(criterion), L"1.1.1");
    EXPECT_EQ(str(technique), L"F65");
    EXPECT_EQ(text.getString()[pos], L']');
    ASSERT_TRUE(MessageClass::parseWcagMarker(text, pos, level, criterion, technique));
    EXPECT_EQ(str(level), L"AA");
    EXPECT_EQ(str(criterion), L"1.4.3");
    EXPECT_EQ(str(technique), L"G18");
    int64_t end = pos;
    EXPECT_FALSE(MessageClass::parseWcagMarker(text, pos, level, criterion, technique));
    EXPECT_EQ(pos, end);
    EXPECT_TRUE(level.isEmpty());

    StrStore incomplete(L"x [A, ; G134]");
    pos = 0;
    EXPECT_FALSE(MessageClass::parseWcagMarker(incomplete, pos, level, criterion, technique));
    EXPECT_EQ(str(level), L"A");
    EXPECT_TRUE(criterion.isEmpty());
    EXPECT_TRUE(technique.isEmpty());
    EXPECT_EQ(pos, 0);

    StrStore open(L"[AAA, 2.4.1; unterminated");
    pos = 0;
    EXPECT_TRUE(MessageClass::parseWcagMarker(open, pos, level, criterion, technique));
    EXPECT_EQ(str(technique), L"unterminated");
    EXPECT_EQ(pos, static_cast<int64_t>(open.length()));
}

TEST(MessageClass, RepeatSummaryListsOnlyRepeatsWithALine)
{
    MessageClass m(nullptr);
    m.set(nullptr, 1, -1, 1, L"Bad thing.", 5);
    m.finishRepeats();
    EXPECT_EQ(str(m.getText()), L"Bad thing.");
    for (auto [line, column] : {std::pair{5, 3}, {0, 1}, {9, 7}}) {
        MessageClass later(nullptr);
        LocStore where(line, column);
        later.set(&where, 1, -1, 1, L"Bad thing.", 5);
        m.addRepeat(later);
    }
    m.finishRepeats();
    EXPECT_EQ(m.getRepeatCount(), 2u);
    EXPECT_EQ(str(m.getText()), L"Bad thing. Message repeated 2 times for (line:char): 5:3, 9:7.");
    ASSERT_TRUE(m.getTextBeforeRepeats());
    EXPECT_EQ(str(*m.getTextBeforeRepeats()), L"Bad thing.");

    MessageClass once(nullptr);
    MessageClass later(nullptr);
    LocStore where(14, 3);
    later.set(&where, 1, -1, 1, L"x", 5);
    once.addRepeat(later);
    once.finishRepeats();
    EXPECT_EQ(str(once.getText()), L" Message repeated 1 time for (line:char): 14:3.");
}

TEST(MessageClass, SameAsComparesIdTypeTextCategoryAndPlace)
{
    auto make = [](const wchar_t *text, const wchar_t *category) {
        auto m = std::make_unique<MessageClass>(nullptr);
        LocStore where(3, 4);
        where.setLength(2);
        StrStore t(text);
        StrStore c(category);
        m->setWithCategory(&where, 1, -1, 2, &t, &c, 77);
        return m;
    };
    auto a = make(L"Text", L"");
    EXPECT_TRUE(a->isSameAs(*make(L"Text", L"")));
    EXPECT_FALSE(a->isSameAs(*make(L"text", L"")));
    EXPECT_FALSE(a->isSameAs(*make(L"Text", L"Cat")));
    a->setCategoryText(StrStore(L""));
    auto b = make(L"Text", L"");
    EXPECT_TRUE(a->isSameAs(*b));
    b->setLocation(LocStore(3, 5, 2));
    EXPECT_FALSE(a->isSameAs(*b));
    auto c = make(L"Text", L"");
    c->setType(1);
    EXPECT_FALSE(a->isSameAs(*c));
}

// A packed text is the same as an unpacked one exactly when their characters are, wherever they
// first differ (in a block of eight ASCII characters, after a character past ASCII, at the end),
// also when the packed one keeps most of its bytes in a recent text it shares them with.
TEST(MessageClass, PackedAndUnpackedTextsAreSameExactlyWhenTheirCharactersAre)
{
    const wchar_t *const base = L"The element <div> opened at line 12 has no end tag before </body>.";
    const wchar_t *const texts[] = {
        base,
        L"The element <div> opened at line 13 has no end tag before </body>.",
        L"Xhe element <div> opened at line 12 has no end tag before </body>.",
        L"The element <div> opened at line 12 has no end tag before </body>!",
        L"The elemen\u00e9 <div>",
        L"The elemen\u00e8 <div>",
        L"\u00e9t\u00e9 \U0001D11E clef, caf\u00e9s of 24 chars",
        L"\u00e9t\u00e9 \U0001D11E clef, caf\u00e9s of 24 chart",
        L"0123456789abcdef",
        L"0123456789abcdeF",
        L"01234567",
        L"0123456x",
    };
    FakeEngine fake;
    MsgStore store(fake.engine());
    MessageClass shared(&store);
    shared.set(nullptr, 1, -1, MessageClass::typeError, base, 7);
    shared.packText();  // a recent text the others may share bytes with
    for (const wchar_t *packedText : texts)
        for (const wchar_t *plainText : texts) {
            SCOPED_TRACE(std::wstring(packedText) + L" | " + plainText);
            MessageClass packed(&store), plain(&store);
            packed.set(nullptr, 1, -1, MessageClass::typeError, packedText, 7);
            packed.packText();
            ASSERT_TRUE(packed.isTextPacked());
            plain.set(nullptr, 1, -1, MessageClass::typeError, plainText, 7);
            const bool same = std::wstring(packedText) == plainText;
            EXPECT_EQ(packed.isSameAs(plain), same);
            EXPECT_EQ(plain.isSameAs(packed), same);
            EXPECT_TRUE(packed.isTextPacked());
        }
}

TEST(MessageClass, SmallSettersAndQueries)
{
    MessageClass m(nullptr);
    m.setAuxText(L"");
    EXPECT_FALSE(m.getAux());
    m.setAuxText(L"value");
    EXPECT_STREQ(m.getAuxText(), L"value");
    m.setAuxText(L"");
    EXPECT_STREQ(m.getAuxText(), L"");

    m.set(nullptr, 1, -1, 1, L"The attribute \"ARIA-label\" is odd.", -1);
    EXPECT_TRUE(m.isAriaText());
    m.set(nullptr, 1, -1, 1, L"The attribute aria-label is odd.", -1);
    EXPECT_FALSE(m.isAriaText());

    m.saveTextBeforeFilter();
    m.editText().setString(L"changed");
    m.saveTextBeforeFilter();
    EXPECT_EQ(str(*m.getTextBeforeFilter()), L"The attribute aria-label is odd.");

    m.cancel();
    EXPECT_TRUE(m.isCancelled());
    m.cancel(false);
    EXPECT_FALSE(m.isCancelled());
    m.setFlags(0x10000);
    EXPECT_TRUE(m.hasWcagLevel());

    VarStore value;
    value.setWcs(L"moved");
    m.setVariables(&value);
    EXPECT_TRUE(value.isUndefined());
    ASSERT_TRUE(m.getVariables());
    EXPECT_EQ(str(m.getVariables()->getString()), L"moved");
    m.setVariables(nullptr);
    EXPECT_FALSE(m.getVariables());
}

// Packing keeps what a message seldom has beside its text, and equal categories of a store's
// messages are one text that outlives the store and each message that shares it.
TEST(MessageClass, PackingKeepsTheRareFieldsAndSharedCategories)
{
    FakeEngine fake;
    auto store = std::make_unique<MsgStore>(fake.engine());
    MessageClass plain(store.get()), rich(store.get()), other(store.get());
    for (MessageClass *m : {&plain, &rich, &other})
        m->set(nullptr, 1, -1, 1, L"A message text long enough to share its ends.", 7);
    plain.setCategoryText(StrStore(L"Images"));
    rich.setCategoryText(StrStore(L"Images"));
    other.setCategoryText(StrStore(L"images"));
    rich.setAuxText(L"aux");
    rich.saveTextBeforeFilter();
    rich.editText().append(L" More.");
    VarStore value;
    value.setWcs(L"moved");
    rich.setVariables(&value);
    rich.setRepeatCount(3);
    for (MessageClass *m : {&plain, &rich, &other}) {
        m->packText();
        m->setStore(nullptr);  // the messages outlive their store
    }
    store.reset();
    EXPECT_TRUE(plain.isTextPacked());
    EXPECT_TRUE(rich.isTextPacked());
    EXPECT_FALSE(plain.isSameAs(rich));  // texts differ
    EXPECT_STREQ(plain.getCategoryText(), L"Images");
    EXPECT_STREQ(rich.getCategoryText(), L"Images");
    EXPECT_STREQ(other.getCategoryText(), L"images");
    EXPECT_FALSE(plain.isSameAs(other));  // categories compare with case
    EXPECT_STREQ(rich.getAuxText(), L"aux");
    EXPECT_EQ(str(*rich.getTextBeforeFilter()), L"A message text long enough to share its ends.");
    EXPECT_EQ(str(rich.getVariables()->getString()), L"moved");
    EXPECT_EQ(rich.getRepeatCount(), 3u);
    EXPECT_EQ(str(rich.getText()), L"A message text long enough to share its ends. More.");
    EXPECT_EQ(plain.getAux(), nullptr);
    EXPECT_EQ(plain.getVariables(), nullptr);
    EXPECT_EQ(plain.getRepeatCount(), 0u);
    {
        MessageClass copy(nullptr);
        copy.set(nullptr, 1, -1, 1, L"A message text long enough to share its ends.", 7);
        copy.setCategoryText(StrStore(L"Images"));
        EXPECT_TRUE(plain.isSameAs(copy));
        copy.setCategoryText(StrStore());
        EXPECT_FALSE(copy.hasCategoryText());
        EXPECT_EQ(copy.getCategory(), nullptr);
    }
    plain.setCategoryText(StrStore(L"Forms"));
    EXPECT_STREQ(rich.getCategoryText(), L"Images");
    EXPECT_STREQ(plain.getCategoryText(), L"Forms");
    EXPECT_EQ(str(plain.getText()), L"A message text long enough to share its ends.");
}

// The category lives beside the rare fields or alone in their place; it reads back, and is
// freed once, whatever the order in which the rare fields come and go around it.
TEST(MessageClass, CategoryOutlastsTheRareFieldsComingAndGoing)
{
    // C, F: category "Images", "Forms"; X: none; A: an aux text; W: a place past the narrow
    // fields; N: a narrow place again; P: pack the text; R: read it (unpacks).
    struct Row {
        const char *steps;
        const wchar_t *category;
        bool aux, wide;
    } rows[] = {
        {"CP", L"Images", false, false},      // alone once packed
        {"PC", L"Images", false, false},      // set while alone
        {"CAP", L"Images", true, false},      // into the block, stays there
        {"ACP", L"Images", true, false},      //
        {"CPRP", L"Images", false, false},    // into the block and out again
        {"CPRFP", L"Forms", false, false},    // replaced inside the block
        {"CPF", L"Forms", false, false},      // replaced alone
        {"CPX", L"", false, false},           // removed alone
        {"CAXP", L"", true, false},           // removed inside the block
        {"XPXC", L"Images", false, false},    // removing none is harmless
        {"CWPNP", L"Images", false, false},   // a wide place makes the block, a narrow one drops it
        {"PCWR", L"Images", false, true},     //
        {"CPRXAFP", L"Forms", true, false},   //
        {"CPCPCP", L"Images", false, false},  // the same text shared again and again
    };
    FakeEngine fake;
    auto store = std::make_unique<MsgStore>(fake.engine());
    const LocStore narrow(3, 4, 5), wide(int64_t{1} << 40, 4, 5);
    std::vector<std::unique_ptr<MessageClass>> kept;
    for (const Row &r : rows) {
        auto m = std::make_unique<MessageClass>(store.get());
        m->set(&narrow, 1, -1, MessageClass::typeWarning, L"A message text long enough to share its ends.", 7);
        for (const char *step = r.steps; *step; step++) {
            switch (*step) {
            case 'C': m->setCategoryText(StrStore(L"Images")); break;
            case 'F': m->setCategoryText(StrStore(L"Forms")); break;
            case 'X': m->setCategoryText(StrStore()); break;
            case 'A': m->setAuxText(L"aux"); break;
            case 'W': m->setLocation(wide); break;
            case 'N': m->setLocation(narrow); break;
            case 'P': m->packText(); break;
            case 'R': m->getText(); break;
            }
        }
        SCOPED_TRACE(r.steps);
        EXPECT_STREQ(m->getCategoryText(), r.category);
        EXPECT_EQ(m->hasCategoryText(), *r.category != 0);
        EXPECT_EQ(m->getCategory() != nullptr, *r.category != 0);
        EXPECT_STREQ(m->getAuxText(), r.aux ? L"aux" : L"");
        EXPECT_EQ(m->getLineNum(), r.wide ? int64_t{1} << 40 : 3);
        EXPECT_EQ(m->getCharLength(), 5);
        EXPECT_EQ(m->getMsgId(), 7);
        EXPECT_EQ(str(m->getText()), L"A message text long enough to share its ends.");
        kept.push_back(std::move(m));
    }
    // Messages with equal categories compare the same, whichever way each holds its category.
    for (size_t i = 0; i < kept.size(); i++)
        for (size_t k = 0; k < kept.size(); k++) {
            if (rows[i].wide || rows[k].wide)
                continue;
            EXPECT_EQ(kept[i]->isSameAs(*kept[k]), std::wcscmp(rows[i].category, rows[k].category) == 0)
                << rows[i].steps << " " << rows[k].steps;
        }
    // The shares outlive the store and are freed in any order.
    store.reset();
    for (size_t i = 0; i < kept.size(); i += 2)
        kept[i].reset();
    EXPECT_STREQ(kept[1]->getCategoryText(), L"Images");
}

TEST(MessageClass, PackingKeepsTheBracketedNumbers)
{
    FakeEngine fake;
    MsgStore store(fake.engine());
    MessageClass numbered(&store), plain(&store);
    numbered.set(nullptr, 1, -1, 1, L"[65] [3] A numbered message text.", 7);
    plain.set(nullptr, 1, -1, 1, L"A message text without numbers.", 7);
    numbered.packText();
    plain.packText();
    EXPECT_EQ(numbered.getMessageFlag(), 65);
    EXPECT_EQ(numbered.getMessageFlag2(), 3);
    EXPECT_EQ(plain.getMessageFlag(), -1);
    EXPECT_EQ(plain.getMessageFlag2(), -1);
    EXPECT_EQ(str(numbered.getText()), L"[65] [3] A numbered message text.");
}

// Numbers are read back from a packed text only when they are the text's own; once the text is
// edited, or when a record re-set with another text kept older numbers, they stay as they were.
TEST(MessageClass, PackedNumbersStayWhatTheRecordHeldThroughEditsAndRepacking)
{
    FakeEngine fake;
    MsgStore store(fake.engine());
    MessageClass edited(&store), stale(&store), inPlace(&store);
    edited.set(nullptr, 1, -1, 1, L"[12] [7] A numbered message text that is long enough.", 7);
    edited.packText();
    edited.editText().setString(L"[99] Another text.");
    EXPECT_EQ(edited.getMessageFlag(), 12);
    EXPECT_EQ(edited.getMessageFlag2(), 7);
    edited.packText();
    EXPECT_EQ(edited.getMessageFlag(), 12);
    EXPECT_EQ(edited.getMessageFlag2(), 7);
    EXPECT_EQ(str(edited.getText()), L"[99] Another text.");

    stale.set(nullptr, 1, -1, 1, L"[5] [6] First text.", 7);
    stale.set(nullptr, 1, -1, 1, L"[8] Second text without a second group.", 7);
    stale.packText();
    EXPECT_EQ(stale.getMessageFlag(), 8);
    EXPECT_EQ(stale.getMessageFlag2(), 6);

    // A short text shares most of a recent one and may rest in the record itself.
    inPlace.set(nullptr, 1, -1, 1, L"[12] [7] A numbered message text that is long enough!", 7);
    inPlace.packText();
    EXPECT_EQ(inPlace.getMessageFlag(), 12);
    EXPECT_EQ(inPlace.getMessageFlag2(), 7);
    inPlace.setRepeatCount(2);
    EXPECT_EQ(inPlace.getMessageFlag(), 12);
    EXPECT_EQ(inPlace.getMessageFlag2(), 7);
    EXPECT_EQ(str(inPlace.getText()), L"[12] [7] A numbered message text that is long enough!");
}

// A packed text shares its start and end with a recent text of its store byte by byte, so a
// shared run may end inside a character that takes several bytes; read back, compared with
// another packed text cut into other runs, or with one packed alone, every text is itself.
TEST(MessageClass, PackedTextsReadBackWhateverTheyShare)
{
    const std::wstring head = L"A shared start with accents \u00e9\u20ac and more before ";
    const std::wstring tail = L" after which a shared end \U0001F600 follows, long enough.";
    const std::vector<std::wstring> texts = {
        head + L"the first middle" + tail,
        head + L"a second middle" + tail,
        // The same start but U+0169, whose first byte is that of U+00E9: the shared bytes end
        // inside the character.
        L"A shared start with accents \u0169\u20ac and more before the first middle" + tail,
        head + L"the first middle" + L" after which a shared end \U0001F601 follows, long enough.",
        head + L"the first middle" + tail,  // a repeat: the base itself is shared
        std::wstring(L"\u00e9") + head,
        L"short \u00e9",
        head + std::wstring(300, L'x') + L"\u07ff\uffff" + tail,
        // More bytes of its own, and more bytes that continue a character, than a short header
        // holds.
        head + std::wstring(70000, L'y') + tail,
        std::wstring(21000, L'\U0001F600') + L"1" + std::wstring(21000, L'\U0001F600'),
        std::wstring(21000, L'\U0001F600') + L"2" + std::wstring(21000, L'\U0001F600'),
    };
    FakeEngine fake;
    MsgStore together(fake.engine());
    std::vector<std::unique_ptr<MessageClass>> packed, alone;
    std::vector<std::unique_ptr<MsgStore>> stores;
    for (const std::wstring &text : texts) {
        packed.push_back(std::make_unique<MessageClass>(&together));
        packed.back()->set(nullptr, 1, -1, 1, text.c_str(), 7);
        packed.back()->packText();
        stores.push_back(std::make_unique<MsgStore>(fake.engine()));
        alone.push_back(std::make_unique<MessageClass>(stores.back().get()));
        alone.back()->set(nullptr, 1, -1, 1, text.c_str(), 7);
        alone.back()->packText();
    }
    for (size_t i = 0; i < texts.size(); i++) {
        ASSERT_TRUE(packed[i]->isTextPacked());
        EXPECT_EQ(packed[i]->textLength(), texts[i].size()) << i;
        StrStore scratch(L"stale text longer than some of the texts here");
        EXPECT_EQ(str(packed[i]->textIn(scratch)), texts[i]) << i;
        for (size_t j = 0; j < texts.size(); j++) {
            EXPECT_EQ(packed[i]->textEquals(*alone[j]), texts[i] == texts[j]) << i << " " << j;
            EXPECT_EQ(packed[i]->textEquals(*packed[j]), texts[i] == texts[j]) << i << " " << j;
        }
    }
    for (size_t i = 0; i < texts.size(); i++)
        EXPECT_EQ(str(packed[i]->getText()), texts[i]) << i;
}

// A text that differs from a recent one of its store in a few bytes keeps them in the record;
// whatever the record takes on afterwards (a category, rare fields, an edit) and whichever goes
// first, the text, its length and its comparisons stay those of the text set.
TEST(MessageClass, TextsCloseToARecentOneReadBackThroughLaterChanges)
{
    const std::wstring head = L"The <p> element cannot be used here: it sits in an element started in line ";
    const std::wstring tail = L" where it must not be used.";
    const std::wstring longRun(1023, L'x');
    const std::wstring tooLongRun(1024, L'x');
    const std::wstring accent = L"An \u00e9l\u00e9ment started in line ";
    // The bases first: each of the others differs from one of them.
    const std::vector<std::wstring> bases = {head + L"1" + tail, longRun + L"A" + tail, L"B" + longRun,
                                             tooLongRun + L"A" + tail, accent + L"1" + tail};
    const std::vector<std::wstring> texts = {
        head + L"12345" + tail,     // four bytes of its own
        head + L"1234567" + tail,   // six
        head + L"12345678" + tail,  // seven
        head + tail,                // none of its own
        head + L"\u00e9" + tail,    // not ASCII
        head + L"\x7f" + tail,      // the highest ASCII byte
        longRun + L"B" + tail,      // a start of 1023 bytes
        L"C" + longRun,             // an end of 1023 bytes
        tooLongRun + L"B" + tail,   // a start of 1024
        accent + L"2" + tail,       // a base not ASCII
    };
    // Steps after packing: C a category, A an aux text, W a wide place, R a repeat count,
    // E an edit; "" none.
    const char *const steps[] = {"", "C", "A", "W", "R", "E", "CA", "AC"};
    FakeEngine fake;
    auto store = std::make_unique<MsgStore>(fake.engine());
    std::vector<std::unique_ptr<MessageClass>> baseRecords;
    for (const std::wstring &text : bases) {
        baseRecords.push_back(std::make_unique<MessageClass>(store.get()));
        baseRecords.back()->set(nullptr, 1, -1, 1, text.c_str(), 7);
        baseRecords.back()->packText();
    }
    const LocStore narrow(3, 4, 5), wide(int64_t{1} << 40, 4, 5);
    struct Kept {
        std::unique_ptr<MessageClass> record;
        std::wstring text;
        const char *steps;
    };
    std::vector<Kept> kept;
    for (const std::wstring &text : texts)
        for (const char *step : steps) {
            auto m = std::make_unique<MessageClass>(store.get());
            m->set(&narrow, 1, -1, 1, text.c_str(), 7);
            m->packText();
            ASSERT_TRUE(m->isTextPacked());
            EXPECT_EQ(m->textLength(), text.size());
            std::wstring expected = text;
            for (const char *s = step; *s; s++) {
                switch (*s) {
                case 'C': m->setCategoryText(StrStore(L"Images")); break;
                case 'A': m->setAuxText(L"aux"); break;
                case 'W': m->setLocation(wide); break;
                case 'R': m->setRepeatCount(3); break;
                case 'E':
                    m->editText().append(L"!");
                    expected += L"!";
                    break;
                }
            }
            kept.push_back({std::move(m), expected, step});
        }
    for (Kept &k : kept) {
        SCOPED_TRACE(narrowTrace(k.text) + " " + k.steps);
        const std::string steps = k.steps;
        const bool category = steps.find('C') != std::string::npos;
        EXPECT_EQ(k.record->textLength(), k.text.size());
        StrStore scratch(L"stale");
        EXPECT_EQ(str(k.record->textIn(scratch)), k.text);
        EXPECT_STREQ(k.record->getCategoryText(), category ? L"Images" : L"");
        EXPECT_STREQ(k.record->getAuxText(), steps.find('A') != std::string::npos ? L"aux" : L"");
        EXPECT_EQ(k.record->getLineNum(), steps.find('W') != std::string::npos ? int64_t{1} << 40 : 3);
        EXPECT_EQ(k.record->getRepeatCount(), steps.find('R') != std::string::npos ? 3u : 0u);
        MessageClass unpacked(nullptr);
        unpacked.set(nullptr, 1, -1, 1, k.text.c_str(), 7);
        EXPECT_TRUE(k.record->textEquals(unpacked));
        EXPECT_TRUE(unpacked.textEquals(*k.record));
    }
    for (const Kept &a : kept)
        for (const Kept &b : kept)
            EXPECT_EQ(a.record->textEquals(*b.record), a.text == b.text) << a.steps << " " << b.steps;
    // The bases and the store go first; the texts keep their shares of them.
    baseRecords.clear();
    store.reset();
    for (Kept &k : kept)
        EXPECT_EQ(str(k.record->getText()), k.text);
}

// A text that differs from its base in a few characters lies in the record beside the base's
// handle, as far as its ends and characters fit the record's fields; one step past any of them
// it is a text of its own. Either way it reads back as set, through a category that moves it
// out of the record, and after its base's record and store are gone.
TEST(MessageClass, TextsAtTheEdgesOfTheRecordsFieldsReadBack)
{
    const auto a = [](size_t n) { return std::wstring(n, L'a'); };
    const auto z = [](size_t n) { return std::wstring(n, L'z'); };
    const std::wstring base = a(400) + L"0" + z(200);
    struct Row {
        std::wstring text;
        bool inPlace;
        const char *why;
    } rows[] = {
        {a(255) + L"7" + z(127), true, "the longest ends"},
        {a(256) + L"7" + z(127), false, "a start one longer"},
        {a(255) + L"7" + z(128), false, "an end one longer"},
        {a(255) + z(127), true, "no characters of its own"},
        {a(10) + L"1234" + z(10), true, "four of its own"},
        {a(10) + L"12345" + z(10), false, "five"},
        {a(10) + L"9876" + z(10), true, "digits"},
        {a(10) + L" ,.-" + z(10), true, "the other characters with a code"},
        {a(10) + L")" + z(10), true, ""},
        {a(10) + L"x" + z(10), false, "a letter"},
        {a(10) + L"(" + z(10), false, "punctuation without a code"},
        {a(10) + L"\x7f" + z(10), false, "the highest ASCII byte"},
        {a(10) + L"\u00e9" + z(10), false, "not ASCII"},
        {L"7" + z(127), true, "no start"},
        {a(255) + L"7", true, "no end"},
    };
    FakeEngine fake;
    struct Kept {
        std::unique_ptr<MsgStore> store;
        std::unique_ptr<MessageClass> base, plain, categorized;
    };
    std::vector<Kept> kept;
    for (const Row &r : rows) {
        SCOPED_TRACE(r.why + (" " + narrowTrace(r.text)));
        // A store each, so that no text packed before becomes a base of another.
        Kept k;
        k.store = std::make_unique<MsgStore>(fake.engine());
        k.base = std::make_unique<MessageClass>(k.store.get());
        k.base->set(nullptr, 1, -1, 1, base.c_str(), 7);
        k.base->packText();
        k.plain = std::make_unique<MessageClass>(k.store.get());
        k.categorized = std::make_unique<MessageClass>(k.store.get());
        for (MessageClass *m : {k.plain.get(), k.categorized.get()}) {
            m->set(nullptr, 1, -1, 1, r.text.c_str(), 7);
            m->packText();
            ASSERT_TRUE(m->isTextPacked());
            EXPECT_EQ(m->isTextInPlace(), r.inPlace);
            EXPECT_EQ(m->textLength(), r.text.size());
        }
        k.categorized->setCategoryText(StrStore(L"Images"));
        EXPECT_FALSE(k.categorized->isTextInPlace());
        EXPECT_TRUE(k.categorized->isTextPacked());
        EXPECT_TRUE(k.plain->textEquals(*k.categorized));
        EXPECT_FALSE(k.plain->textEquals(*k.base));
        kept.push_back(std::move(k));
    }
    for (Kept &k : kept) {
        k.base.reset();
        k.store.reset();
    }
    for (size_t i = 0; i < kept.size(); i++) {
        SCOPED_TRACE(rows[i].why + (" " + narrowTrace(rows[i].text)));
        for (MessageClass *m : {kept[i].plain.get(), kept[i].categorized.get()}) {
            StrStore scratch(L"stale");
            EXPECT_EQ(str(m->textIn(scratch)), rows[i].text);
            MessageClass unpacked(nullptr);
            unpacked.set(nullptr, 1, -1, 1, rows[i].text.c_str(), 7);
            EXPECT_TRUE(m->textEquals(unpacked));
            EXPECT_TRUE(unpacked.textEquals(*m));
            for (size_t j = 0; j < kept.size(); j++)
                EXPECT_EQ(m->textEquals(*kept[j].plain), rows[i].text == rows[j].text) << j;
        }
        EXPECT_STREQ(kept[i].categorized->getCategoryText(), L"Images");
        EXPECT_STREQ(kept[i].plain->getCategoryText(), L"");
        EXPECT_EQ(str(kept[i].plain->getText()), rows[i].text);
        EXPECT_EQ(str(kept[i].categorized->getText()), rows[i].text);
    }
}

// Texts too long for the shared region's slots come from the heap, whose handles are the
// highest; they read back with categories beside them, whole, shared or derived, and so do
// categories far more than a store keeps at hand to share.
TEST(MessageClass, HeapTextsAndManyCategoriesReadBack)
{
    const std::wstring longText = std::wstring(700, L'q') + L" ends here.";
    const std::vector<std::wstring> texts = {
        longText,                                // a base of its own
        longText,                                // the base shared whole
        std::wstring(700, L'q') + L" ends 42.",  // derived from it
        std::wstring(300, L'q') + L"7" + std::wstring(399, L'q') + L" ends here.",
        L"A short text of its own, long enough to share with another.",
        // In place while it has no category.
        L"A short text of its own, long enough to share with 12.",
    };
    FakeEngine fake;
    auto store = std::make_unique<MsgStore>(fake.engine());
    struct Kept {
        std::unique_ptr<MessageClass> record;
        std::wstring text, category;
    };
    std::vector<Kept> kept;
    // Forty categories, so that the store's recent ones turn over many times.
    for (int round = 0; round < 40; round++)
        for (size_t t = 0; t < texts.size(); t++) {
            const std::wstring category = L"Category " + std::to_wstring((round * 7 + t) % 40);
            auto m = std::make_unique<MessageClass>(store.get());
            m->set(nullptr, round, -1, 1, texts[t].c_str(), 7);
            // Before or after packing, or none.
            const int when = static_cast<int>((round + t) % 3);
            if (when == 0)
                m->setCategoryText(StrStore(category.c_str()));
            m->packText();
            if (when == 1)
                m->setCategoryText(StrStore(category.c_str()));
            kept.push_back({std::move(m), texts[t], when == 2 ? L"" : category});
        }
    store.reset();
    for (size_t k = 0; k < kept.size(); k += 3)
        kept[k].record.reset();
    for (const Kept &k : kept) {
        if (!k.record)
            continue;
        SCOPED_TRACE(narrowTrace(k.text));
        EXPECT_STREQ(k.record->getCategoryText(), k.category.c_str());
        EXPECT_EQ(k.record->hasCategoryText(), !k.category.empty());
        EXPECT_EQ(k.record->textLength(), k.text.size());
        StrStore scratch(L"stale");
        EXPECT_EQ(str(k.record->textIn(scratch)), k.text);
        for (const Kept &other : kept) {
            if (other.record) {
                EXPECT_EQ(k.record->isSameAs(*other.record), k.text == other.text && k.category == other.category);
            }
        }
    }
    for (const Kept &k : kept) {
        if (k.record) {
            EXPECT_EQ(str(k.record->getText()), k.text);
        }
    }
}

// Texts that differ from their neighbours in a number that grows a digit, or in a run too long
// for any base to help, read back whatever became a base among them, and after the records
// that made the bases are gone.
TEST(MessageClass, TextsWhoseNumberGrowsADigitReadBackAfterTheirBasesGo)
{
    const std::wstring head = L"The end tag for <div> (started in line 3, column ";
    const std::wstring tail = L") must appear before this </body> end tag.";
    FakeEngine fake;
    auto store = std::make_unique<MsgStore>(fake.engine());
    struct Kept {
        std::unique_ptr<MessageClass> record;
        std::wstring text;
    };
    std::vector<Kept> kept;
    const auto add = [&](const std::wstring &text) {
        auto m = std::make_unique<MessageClass>(store.get());
        m->set(nullptr, 1, -1, 1, text.c_str(), 7);
        m->packText();
        kept.push_back({std::move(m), text});
    };
    for (int64_t column = 999'000; column < 1'001'000; column += 5) {
        add(head + std::to_wstring(column) + tail);
        // Numbers of 12 and 13 digits, which share fewer of their digits with the others.
        add(head + std::to_wstring(column + 100'000'000'000) + tail);
        add(head + std::to_wstring(column + 1'000'000'000'000) + tail);
        add(L"The <div> element must have an end tag.");
    }
    // Every other record goes, with whatever base it made.
    for (size_t k = 0; k < kept.size(); k += 2)
        kept[k].record.reset();
    store.reset();
    for (size_t k = 1; k < kept.size(); k += 2) {
        SCOPED_TRACE(narrowTrace(kept[k].text));
        StrStore scratch(L"stale");
        EXPECT_EQ(str(kept[k].record->textIn(scratch)), kept[k].text);
        EXPECT_EQ(kept[k].record->textLength(), kept[k].text.size());
        if (k + 2 < kept.size()) {
            EXPECT_EQ(kept[k].record->textEquals(*kept[k + 2].record), kept[k].text == kept[k + 2].text);
        }
        EXPECT_EQ(str(kept[k].record->getText()), kept[k].text);
    }
}

// A text a few characters too long to lie in place becomes a new base after sixteen derived
// texts of its store, so that the next text a digit off lies in place; texts packed meanwhile for
// another store count for that store alone.
TEST(MessageClass, EachStoreCountsItsOwnTextsSinceItsLastNewBase)
{
    const auto text = [](int number) { return L"The line 3, column " + std::to_wstring(number) + L" ends here."; };
    FakeEngine fake;
    MsgStore first(fake.engine()), second(fake.engine());
    std::vector<std::unique_ptr<MessageClass>> kept;
    const auto add = [&](MsgStore &store, int number) {
        kept.push_back(std::make_unique<MessageClass>(&store));
        kept.back()->set(nullptr, 1, -1, 1, text(number).c_str(), 7);
        kept.back()->packText();
        return kept.back().get();
    };
    for (MsgStore *store : {&first, &second})
        add(*store, 100000);
    // Five digits of their own apiece against the base; the seventeenth is a base.
    for (int i = 0; i <= 16; i++)
        for (MsgStore *store : {&first, &second})
            EXPECT_FALSE(add(*store, 111111 + 10 * i)->isTextInPlace()) << i;
    for (MsgStore *store : {&first, &second})
        EXPECT_TRUE(add(*store, 111111 + 10 * 16 + 1)->isTextInPlace());
    for (size_t k = 0; k < kept.size(); k++) {
        const int number = k < 2 ? 100000 : k < 36 ? 111111 + 10 * static_cast<int>((k - 2) / 2) : 111272;
        EXPECT_EQ(str(kept[k]->getText()), text(number)) << k;
    }
}

// A place reads back as set, whether it fits the record's narrow fields or is kept beside it,
// and whatever else the record holds or drops meanwhile.
TEST(MessageClass, PlacesReadBackExactlyAtEveryWidth)
{
    struct Row {
        int64_t line, column, length;
    } rows[] = {
        {-1, -1, -1},                                   // unknown
        {1, 1, 1},                                      //
        {7, 0, 0},                                      // zero kept, not folded into unknown
        {1, 0, -1},                                     // the first line, column 0
        {(1 << 24) - 3, (1 << 26) - 3, (1 << 14) - 3},  // the widest that fit
        {(1 << 24) - 2, 3, 2},                          // the first line past the narrow field (its marker)
        {(1 << 24) - 1, 3, 2},                          //
        {1 << 24, 3, 2},                                // past 2^24 lines
        {2, (1 << 26) - 2, 2},                          // the first column past the narrow field
        {2, (1 << 24) + 5, 2},                          // past 2^24 columns, narrow still
        {1, 5, (1 << 14) - 2},                          // the first length past the narrow field
        {INT32_MAX, INT32_MAX, 32766},                  // the widest of 32 bits
        {-5, -2147483647, -1},                          // negative values
        {1, 5, 32767},                                  //
        {int64_t{1} << 40, 3, 2},                       // line past 32 bits
        {INT32_MIN, 3, 2},                              //
        {2, int64_t{INT32_MAX} + 1, 2},                 // column past 32 bits
        {2, 3, int64_t{1} << 33},                       // length past 32 bits
        {2, 3, -2},                                     // a negative length other than unknown
    };
    FakeEngine fake;
    MsgStore store(fake.engine());
    for (const Row &r : rows) {
        const LocStore where(r.line, r.column, r.length);
        MessageClass m(&store);
        m.set(&where, 1, -1, MessageClass::typeError, L"A text of a message that packs.", 7);
        m.status |= MessageClass::statusTextFiltered | MessageClass::statusExempt;
        m.categories |= MessageClass::categoryJsHint | MessageClass::categoryCss;
        m.packText();  // drops the block of rare fields when the text is all it holds
        const LocStore back = m.getLocation();
        EXPECT_EQ(back.getLine(), r.line) << r.line;
        EXPECT_EQ(back.getColumn(), r.column) << r.line;
        EXPECT_EQ(back.getLength(), r.length) << r.line;
        EXPECT_EQ(m.getLineNum(), r.line);
        EXPECT_EQ(m.getCharNum(), r.column);
        EXPECT_EQ(m.getCharLength(), r.length);
        EXPECT_EQ(m.hasLocation(), r.line >= 0);
        EXPECT_TRUE(m.isTextFiltered() && m.isExemptFromLimits() && !m.isForced());
        EXPECT_EQ(m.categories, MessageClass::categoryJsHint | MessageClass::categoryCss);
        EXPECT_EQ(str(m.getText()), L"A text of a message that packs.");

        // A line set afterwards keeps the rest; a line below -1 is ignored, as LocStore does.
        m.setLine(12);
        EXPECT_EQ(m.getLineNum(), 12);
        EXPECT_EQ(m.getCharNum(), r.column);
        EXPECT_EQ(m.getCharLength(), r.length);
        m.setLine(-3);
        EXPECT_EQ(m.getLineNum(), 12);
        // Back to a narrow place and wide again: nothing of the earlier one remains.
        m.setLocation(LocStore(4, 5, 6));
        EXPECT_EQ(m.getCharLength(), 6);
        m.setLocation(where);
        EXPECT_EQ(m.getLineNum(), r.line);
        EXPECT_EQ(m.getCharLength(), r.length);
    }
}

// A type reads back as set, whether it fits the record's few bits or is kept beside it, and
// whatever the record packs or drops meanwhile; only 1 to 4 are the named types.
TEST(MessageClass, TypesReadBackExactlyAtEveryValue)
{
    const int32_t types[] = {0, 1, 4, 8, 14, 15, 16, -1, -2, INT32_MIN, INT32_MAX};
    FakeEngine fake;
    MsgStore store(fake.engine());
    for (const int32_t type : types) {
        SCOPED_TRACE(type);
        MessageClass m(&store);
        m.set(nullptr, 1, -1, type, L"A text of a message that packs.", 7);
        EXPECT_EQ(m.getType(), type);
        m.packText();
        EXPECT_EQ(m.getType(), type);
        EXPECT_EQ(m.typeNumber(), type >= 1 && type <= 4 ? type : -1);
        EXPECT_EQ(m.isError(), type == MessageClass::typeError);
        EXPECT_EQ(m.isMessage(), type == MessageClass::typeMessage);
        EXPECT_STREQ(m.typeName(), MessageClass::typeName(type));
        EXPECT_EQ(str(m.getText()), L"A text of a message that packs.");
        m.setCategoryText(StrStore(L"Images"));
        EXPECT_EQ(m.getType(), type);
        // A narrow type after a wide one leaves nothing of it; the text packs alone again.
        m.setType(MessageClass::typeWarning);
        m.setCategoryText(StrStore());
        m.editText().append(L" More.");
        m.packText();
        EXPECT_EQ(str(m.getText()), L"A text of a message that packs. More.");
        EXPECT_TRUE(m.isWarning());
        EXPECT_EQ(m.getType(), MessageClass::typeWarning);
        m.setType(type);
        EXPECT_EQ(m.getType(), type);
        MessageClass same(&store);
        same.set(nullptr, 1, -1, type, L"A text of a message that packs. More.", 7);
        EXPECT_TRUE(m.isSameAs(same));
        same.setType(type == 3 ? 2 : 3);
        EXPECT_FALSE(m.isSameAs(same));
    }
}

// The id, code and flag word read back as set at every value, also once the process's table of
// kinds is full and a record keeps its own (a rule program may give every message flags of its
// own), through packing, edits and changes back to a common kind; records made on other threads
// at the same time read theirs back too.
TEST(MessageClass, IdCodeAndFlagsReadBackPastTheTableOfKinds)
{
    FakeEngine fake;
    MsgStore store(fake.engine());
    const int32_t edges[] = {-1, 0, 1, INT32_MIN, INT32_MAX, 2008122900};
    for (const int32_t value : edges) {
        MessageClass m(&store);
        m.set(nullptr, 1, value, MessageClass::typeError, L"Text", value);
        m.setFlags(static_cast<uint32_t>(value));
        EXPECT_EQ(m.getMsgId(), value);
        EXPECT_EQ(m.getEngineCode(), value);
        EXPECT_EQ(m.getFlags(), static_cast<uint32_t>(value));
    }
    auto fill = [](uint32_t from, uint32_t count, std::vector<std::unique_ptr<MessageClass>> &records) {
        for (uint32_t i = 0; i < count; i++) {
            auto m = std::make_unique<MessageClass>(nullptr);
            m->set(nullptr, 1, static_cast<int32_t>(from + i), MessageClass::typeWarning,
                   L"[12] A text of a message that packs.", -static_cast<int32_t>(from + i));
            m->setFlags(from + i);
            m->addFlags(0x80000000u);
            m->packText();
            records.push_back(std::move(m));
        }
    };
    auto check = [](uint32_t from, const std::vector<std::unique_ptr<MessageClass>> &records) {
        for (uint32_t i = 0; i < records.size(); i++) {
            const MessageClass &m = *records[i];
            if (m.getMsgId() != -static_cast<int32_t>(from + i) ||
                m.getEngineCode() != static_cast<int32_t>(from + i) || m.getFlags() != ((from + i) | 0x80000000u) ||
                m.getMessageFlag() != 12)
                return false;
        }
        return true;
    };
    // More distinct kinds than the table holds, on two threads at once.
    std::vector<std::unique_ptr<MessageClass>> mine, theirs;
    bool theirsRead = false;
    std::thread other([&] {
        fill(1u << 20, 40000, theirs);
        theirsRead = check(1u << 20, theirs);
    });
    fill(1, 40000, mine);
    other.join();
    EXPECT_TRUE(check(1, mine));
    EXPECT_TRUE(theirsRead);
    EXPECT_TRUE(check(1u << 20, theirs));
    // A record past the table's end keeps its kind through edits, and drops it for a common one.
    MessageClass &last = *mine.back();
    EXPECT_EQ(str(last.getText()), L"[12] A text of a message that packs.");
    last.editText().append(L" More.");
    last.packText();
    EXPECT_EQ(last.getFlags(), 40000u | 0x80000000u);
    EXPECT_EQ(last.getMsgId(), -40000);
    MessageClass same(nullptr);
    same.set(nullptr, 1, 40000, MessageClass::typeWarning, L"[12] A text of a message that packs. More.", -40000);
    EXPECT_TRUE(last.isSameAs(same));
    last.setFlags(0);
    last.setEngineCode(-1);
    last.setMsgId(-1);
    EXPECT_EQ(last.getFlags(), 0u);
    EXPECT_EQ(last.getEngineCode(), -1);
    EXPECT_EQ(last.getMsgId(), -1);
    EXPECT_EQ(last.getMessageFlag(), 12);
}

// A record that packs its text hands its rare fields on to the next record of the thread; what
// each record holds stays its own, whatever the order of packing, unpacking, editing and freeing,
// with texts short, long and past the room that is kept.
TEST(MessageClass, RareFieldsHandedOnLeaveEveryTextItsOwn)
{
    FakeEngine fake;
    MsgStore store(fake.engine());
    const std::wstring long1(3000, L'a'), long2(20, L'b');
    std::vector<std::unique_ptr<MessageClass>> records;
    std::vector<std::wstring> texts;
    for (int i = 0; i < 60; i++) {
        std::wstring text = (i % 7 == 3 ? long1 : i % 5 == 1 ? long2 : std::wstring(L"[3] Text ")) + std::to_wstring(i);
        auto m = std::make_unique<MessageClass>(&store);
        m->set(nullptr, i, -1, MessageClass::typeError, text.c_str(), 7);
        if (i % 4 == 0) {
            m->setAuxText(L"aux");
            text += L" more";
            m->editText().append(L" more");
        }
        if (i % 3 != 2)
            m->packText();
        // An earlier record unpacks, takes a block, and is edited and packed again.
        if (i >= 5 && i % 2 == 1) {
            MessageClass &earlier = *records[static_cast<size_t>(i - 5)];
            EXPECT_EQ(str(earlier.getText()), texts[static_cast<size_t>(i - 5)]);
            earlier.editText().appendChar(L'!');
            texts[static_cast<size_t>(i - 5)] += L'!';
            earlier.packText();
        }
        if (i % 6 == 5) {
            records[static_cast<size_t>(i - 2)].reset(new MessageClass(&store));
            texts[static_cast<size_t>(i - 2)].clear();
        }
        records.push_back(std::move(m));
        texts.push_back(text);
    }
    for (size_t i = 0; i < records.size(); i++) {
        StrStore scratch;
        EXPECT_EQ(str(records[i]->textIn(scratch)), texts[i]) << i;
        EXPECT_EQ(str(records[i]->getText()), texts[i]) << i;
        EXPECT_EQ(records[i]->getMessageFlag(), texts[i].rfind(L"[3] ", 0) == 0 ? 3 : -1) << i;
    }
}

// Messages that differ only in a place past the narrow fields are not the same message.
TEST(MessageClass, WidePlacesTakePartInSameAsAndRepeats)
{
    MessageClass a(nullptr), b(nullptr);
    const LocStore far(int64_t{1} << 32, 2), further((int64_t{1} << 32) + 1, 2);
    a.set(&far, 1, -1, MessageClass::typeError, L"Text", 7);
    b.set(&further, 1, -1, MessageClass::typeError, L"Text", 7);
    EXPECT_FALSE(a.isSameAs(b));
    b.setLocation(far);
    EXPECT_TRUE(a.isSameAs(b));
    a.addRepeat(b);
    EXPECT_EQ(a.getRepeatLocationCount(), 1u);
}

// Records made and freed in mixed order, past many pool blocks and back to none, keep their
// own fields: no two live records share a slot.
TEST(MessageClass, RecordsFreedInAnyOrderKeepTheOthersIntact)
{
    for (int round = 0; round < 2; round++) {
        std::vector<std::unique_ptr<MessageClass>> records;
        for (int i = 0; i < 3000; i++) {
            records.push_back(std::make_unique<MessageClass>(nullptr));
            records.back()->number = i;
            records.back()->setMsgId(-i);
        }
        for (int i = 0; i < 3000; i += 3)
            records[static_cast<size_t>(i)].reset();
        for (int i = 0; i < 3000; i += 3) {
            records[static_cast<size_t>(i)] = std::make_unique<MessageClass>(nullptr);
            records[static_cast<size_t>(i)]->number = i;
            records[static_cast<size_t>(i)]->setMsgId(-i);
        }
        for (int i = 0; i < 3000; i++) {
            ASSERT_EQ(records[static_cast<size_t>(i)]->number, i);
            ASSERT_EQ(records[static_cast<size_t>(i)]->getMsgId(), -i);
        }
        while (!records.empty())
            records.pop_back();
    }
}

TEST(MessageClass, CategoryFromEngineUsesTheEnginesName)
{
    FakeEngine fake;
    fake.categoryNames[11] = L"Good Style";
    MessageClass m(nullptr);
    m.setCategoryFromEngine(nullptr, 11);
    EXPECT_FALSE(m.hasCategoryText());
    m.setCategoryFromEngine(fake.engine(), 11);
    EXPECT_STREQ(m.getCategoryText(), L"Good Style");
    m.setCategoryFromEngine(fake.engine(), 0);
    EXPECT_FALSE(m.hasCategoryText());
}

}  // namespace
