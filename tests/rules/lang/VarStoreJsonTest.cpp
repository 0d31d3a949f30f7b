/*
 * Checks how VarStore values are written as JSON text and read back, and how JsonVarStore also
 * records where in a file a value stood. Most tests go through two helpers: fromJson() parses text
 * into a value and json() writes a value out, so a case can compare plain text instead of walking
 * the value. A failed read still leaves a value behind, and the tests pin that partial result as
 * well as the returned flag. The types do not all survive the trip: a float of 3.0 is written as
 * 3, and a plain VarStore reads true as an integer. The tests share no state and can run in any
 * order.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "core/StrStoreEx.h"
#include "rules/lang/JsonVarStore.h"
#include "rules/lang/VarStore.h"
#include "text/FileStore.h"

namespace {

std::wstring json(const VarStore &v)
{
    StrStore out(0, 0, 0);
    v.toJson(out, false);
    return out.getString();
}

// Returns the value even when parsing fails, so callers can look at what the reader had built by
// then; pass ok to tell the two outcomes apart.
VarStore fromJson(const wchar_t *text, bool *ok = nullptr)
{
    VarStore v;
    bool parsed = v.fromJsonWcs(text);
    if (ok != nullptr)
        *ok = parsed;
    return v;
}

}  // namespace

TEST(VarStoreJsonTest, WriterForms)
{
    VarStore list;
    list.setToEmptyArray();
    list.appendNewElement()->setInt(int64_t(1));
    list.appendNewElement()->setFloat(2.5);
    list.appendArrayString(L"a/b");
    // An element that is appended but never set stays undefined and is written as null.
    list.appendNewElement();
    EXPECT_EQ(json(list), L"[1,2.5,\"a\\/b\",null]");

    VarStore object;
    object.getArrayElementByName(L"x", 1)->setInt(int64_t(1));
    object.getArrayElementByName(L"y", 1)->setWcs(L"z");
    // Keyed elements make the whole value an object, and an element without a key has no place in
    // one, so the writer leaves it out.
    object.appendArrayString(L"unkeyed");
    EXPECT_EQ(json(object), L"{\"x\":1,\"y\":\"z\"}");

    struct Case {
        VarStore value;
        std::wstring expected;
    };
    VarStore empty, set, floating3, tenth, control, infinite, nan, nested;
    empty.setToEmptyArray();
    set.setToEmptySetCase();
    floating3.setFloat(3.0);
    tenth.setFloat(0.1);
    control.setWcs(L"\x01 tab\t \"q\" back\\ \x1f \x7f\x9f");
    infinite.setFloat(std::numeric_limits<double>::infinity());
    nan.setFloat(std::nan(""));
    nested.appendNewElement()->appendNewElement()->setWcs(L"");
    // JSON has no form for a set, an infinity or a NaN, so these become null. Control characters
    // are escaped from \x01 to \x1f and again from \x7f to \x9f.
    const Case cases[] = {
        {empty, L"[]"},        {set, L"null"},
        {VarStore(), L"null"}, {floating3, L"3"},
        {tenth, L"0.1"},       {control, L"\"\\u0001 tab\\t \\\"q\\\" back\\\\ \\u001f \\u007f\\u009f\""},
        {infinite, L"null"},   {nan, L"null"},
        {nested, L"[[\"\"]]"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(json(c.value), c.expected);

    // With true the writer adds to the text already in out, so "x=" must survive in front of the
    // array.
    StrStore out(L"x=");
    list.toJson(out, true);
    EXPECT_STREQ(out.getString(), L"x=[1,2.5,\"a\\/b\",null]");
}

TEST(VarStoreJsonTest, LenientReader)
{
    struct Case {
        const wchar_t *text;
        bool ok;
        std::wstring type;     // the type name of the value read
        std::wstring written;  // the value written back
    };
    // Failures keep what was read before them: "[1 2]" leaves [1], and "[" leaves [null] because
    // the element is added before its value is parsed. Text after a complete value is ignored, as
    // in "1 2" and "nullx". An integer too large for 64 bits stops at the maximum. An unknown
    // escape keeps its backslash, a repeated key overwrites the earlier value in place, and an
    // empty object cannot be told from an empty array.
    const Case cases[] = {
        {L"[1,2,]", true, L"array", L"[1,2]"},
        {L"{\"a\":1,}", true, L"array", L"{\"a\":1}"},
        {L"[1 2]", false, L"array", L"[1]"},
        {L"true", true, L"integer", L"1"},
        {L"false", true, L"integer", L"0"},
        {L"null", true, L"undefined", L"null"},
        {L"nullx", true, L"undefined", L"null"},
        {L"nul", false, L"undefined", L"null"},
        {L"-5", true, L"integer", L"-5"},
        {L"-", true, L"integer", L"0"},
        {L"5e2", true, L"float", L"500"},
        {L"5.0", true, L"float", L"5"},
        {L"1.2.3", true, L"float", L"1.2"},
        {L"1-2", true, L"float", L"1"},
        {L"99999999999999999999", true, L"integer", L"9223372036854775807"},
        {L" \n [ ] ", true, L"array", L"[]"},
        {L"{}", true, L"array", L"[]"},
        {L"\"a\\qb\"", true, L"string", L"\"a\\\\qb\""},
        {L"\"\\u00e9\"", true, L"string", L"\"\u00e9\""},
        {L"\"a\x01\"", false, L"string", L"\"a\""},
        {L"{\"\":1}", true, L"array", L"{\"\":1}"},
        {L"{\"a\":1,\"b\":3,\"a\":2}", true, L"array", L"{\"a\":2,\"b\":3}"},
        {L"{1:2}", false, L"array", L"[]"},
        {L"{\"a\" 1}", false, L"array", L"[]"},
        {L"1 2", true, L"integer", L"1"},
        {L"", false, L"undefined", L"null"},
        {L"+1", false, L"undefined", L"null"},
        {L"[", false, L"array", L"[null]"},
    };
    for (const Case &c : cases) {
        bool ok = false;
        VarStore v = fromJson(c.text, &ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_EQ(std::wstring(v.getTypeName()), c.type) << c.text;
        EXPECT_EQ(json(v), c.written) << c.text;
    }

    // parseJson() stops at the first character it cannot use and leaves the cursor there, so a
    // caller can go on from that point.
    JsonReader reader;
    reader.cursor = L"12abc";
    VarStore number;
    EXPECT_TRUE(number.parseJson(reader, false));
    EXPECT_EQ(number.getInt(), 12);
    EXPECT_EQ(*reader.cursor, L'a');

    // A null text leaves the value alone; an empty one is read and fails.
    VarStore kept;
    kept.setInt(int64_t(7));
    EXPECT_FALSE(kept.fromJsonWcs(nullptr));
    EXPECT_EQ(kept.getInt(), 7);
    // StrStore(0, 0, 0) counts as a null text here, while StrStore(L"") is an empty one that
    // resets the value to undefined.
    EXPECT_FALSE(kept.fromJsonStrStore(StrStore(0, 0, 0)));
    EXPECT_TRUE(kept.isInt());
    EXPECT_FALSE(kept.fromJsonStrStore(StrStore(L"")));
    EXPECT_TRUE(kept.isUndefined());
}

TEST(VarStoreJsonTest, EveryValueTheWriterWritesReadsBackEqual)
{
    VarStore value;
    // This pointer is used again after value has gained two more keys, so the test relies on
    // elements staying where they are while their array grows.
    VarStore *list = value.getArrayElementByName(L"list", 4);
    // The smallest integer has no positive counterpart in 64 bits, so a reader that parsed the
    // digits first and negated afterwards would lose it.
    list->appendNewElement()->setInt(std::numeric_limits<int64_t>::min());
    list->appendNewElement()->setFloat(-1.25e-7);
    list->appendNewElement();
    list->appendArrayString(L"controls \x01\x02\x1f\x7f and \u00e9 \U0001F600 \\ / \" \b\f\n\r\t");
    list->appendNewElement()->setToEmptyArray();
    value.getArrayElementByName(L"", 0)->setWcs(L"empty key");
    value.getArrayElementByName(L"nested", 6)->getArrayElementByName(L"k", 1)->setFloat(1e300);
    const std::wstring written = json(value);
    bool ok = false;
    VarStore back = fromJson(written.c_str(), &ok);
    ASSERT_TRUE(ok) << written;
    EXPECT_EQ(json(back), written);
    const VarStore *text = back.findElementByKeyText(L"list", 4)->getArrayElement(3);
    EXPECT_TRUE(text->isIdenticalTo(*list->getArrayElement(3)));
}

TEST(VarStoreJsonTest, HostileNestingAndSizesEndWithoutCrash)
{
    auto nested = [](int depth) {
        return std::wstring(static_cast<size_t>(depth), L'[') + std::wstring(static_cast<size_t>(depth), L']');
    };
    bool ok = false;
    // The limit is inclusive: exactly maxJsonNesting brackets parse, and one more fails.
    VarStore deepest = fromJson(nested(VarStore::maxJsonNesting).c_str(), &ok);
    EXPECT_TRUE(ok);
    fromJson(nested(VarStore::maxJsonNesting + 1).c_str(), &ok);
    EXPECT_FALSE(ok);
    VarStore partial = fromJson(std::wstring(100000, L'[').c_str(), &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(partial.isArray());
    std::wstring objects;
    for (int i = 0; i < 100000; i++)
        objects += L"{\"a\":";
    fromJson(objects.c_str(), &ok);
    EXPECT_FALSE(ok);
    std::wstring big = L"\"" + std::wstring(1 << 20, L'x') + L"\"";
    VarStore text = fromJson(big.c_str(), &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(text.stringLength(), 1u << 20);

    // The writer refuses what copying refuses.
    VarStore tooDeep;
    VarStore *at = &tooDeep;
    // The loop runs maxNesting + 2 times, which puts the innermost element that many levels below
    // tooDeep.
    for (int i = 0; i <= VarStore::maxNesting + 1; i++)
        at = at->appendNewElement();
    StrStore out;
    EXPECT_THROW(tooDeep.toJson(out, false), Exception);
}

TEST(VarStoreJsonTest, ManyKeysKeepTheirOrderAndFirstPlace)
{
    std::wstring text = L"{";
    for (int i = 0; i < 50000; i++)
        text += L"\"k" + std::to_wstring(i) + L"\":" + std::to_wstring(i) + L",";
    // The repeated k0 must replace the first value without adding an element, so the size stays
    // 50000 and index 0 holds -1. Scanning all earlier keys for each new one would cost over a
    // billion comparisons.
    text += L"\"k0\":-1}";
    bool ok = false;
    VarStore v = fromJson(text.c_str(), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(v.arraySize(), 50000u);
    EXPECT_EQ(v.getArrayElement(0)->getInt(), -1);
    EXPECT_EQ(v.findElementByKeyText(L"k49999", 6)->getInt(), 49999);
}

TEST(VarStoreJsonTest, LocatedValuesRecordWhereTheirTextStands)
{
    FileStore file;
    file.addLine(L"[ 1, \"ab\", {\"k\": true} ]", 0);
    file.addLine(L"", 0);
    JsonVarStore v;
    ASSERT_TRUE(v.fromJsonFile(file));
    struct Case {
        const JsonVarStore *value;
        int64_t column, length;
    };
    ASSERT_EQ(v.arraySize(), 3u);
    const JsonVarStore *object = v.elementAt(2);
    ASSERT_NE(object, nullptr);
    // Columns count from 1. A container's place starts at its first content, not at its opening
    // bracket, and runs through the closing one: the object covers columns 13 to 22, hence length
    // 10.
    const Case cases[] = {
        {&v, 3, 22},  // from the first element after the blank to the closing bracket
        {v.elementAt(0), 3, 1},
        {v.elementAt(1), 6, 4},
        {object, 13, 10},
        {object->findElementByKeyText(L"k", 1), 18, 4},
    };
    for (const Case &c : cases) {
        ASSERT_NE(c.value, nullptr);
        const LocStore *place = c.value->getLocationPtr();
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(place->getLine(), 1);
        EXPECT_EQ(place->getColumn(), c.column);
        EXPECT_EQ(place->getLength(), c.length);
    }
    // A JsonVarStore keeps true as a boolean, unlike the plain VarStore above, which reports an
    // integer.
    EXPECT_TRUE(object->findElementByKeyText(L"k", 1)->isBool());

    // Copies keep the places, moves take them, plain copies have none.
    JsonVarStore copy(v);
    ASSERT_NE(copy.elementAt(1), nullptr);
    EXPECT_EQ(copy.elementAt(1)->getLocationPtr()->getColumn(), 6);
    JsonVarStore moved;
    // Moving hands the place over with the value, so the source element remains but its location
    // becomes null.
    moved.move(*copy.elementAt(1));
    EXPECT_EQ(moved.getLocationPtr()->getColumn(), 6);
    EXPECT_EQ(copy.elementAt(1)->getLocationPtr(), nullptr);
    VarStore plain(v);
    EXPECT_FALSE(plain.getArrayElement(0)->isJsonValue());

    // A text without places gives values without places.
    JsonVarStore unplaced;
    EXPECT_TRUE(unplaced.fromJsonWcs(L"[1]"));
    // Callers must expect a null location on values that were not read from a file.
    EXPECT_EQ(unplaced.elementAt(0)->getLocationPtr(), nullptr);
}
