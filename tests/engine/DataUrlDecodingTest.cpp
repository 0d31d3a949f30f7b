// data: URLs holding a page, a style sheet or an SVG image decode in place with their places;
// anything else is left alone.
#include <gtest/gtest.h>

#include <string>

#include "core/LocStore.h"
#include "core/StrStoreEx.h"
#include "core/Utf8.h"
#include "engine/ValEngine.h"
#include "engine/nested/NestedDocuments.h"

TEST(DataUrlDecoding, TheThreeDocumentTypesDecodeAndEverythingElseStays)
{
    struct Case {
        const wchar_t *url;
        bool decoded;
        uint32_t kind;
        const char *text;
    };
    const Case cases[] = {
        {L"data:text/css,p%20%7Bcolor%3Ared%7D", true, 0x2, "p {color:red}"},
        {L"  DATA:Text/HTML;charset=UTF-8,%3Cp%3Ex  ", true, 0, "<p>x"},
        {L"data:,plain", true, 0, "plain"},
        // HTML white space at the edges goes; a URL led by a wider space is no data: URL.
        {L"\t\ndata:,plain\f", true, 0, "plain"},
        {L"\u2003data:,plain", false, 0, "\u2003data:,plain"},
        {L"data:image/svg+xml,%3Csvg/%3E", true, 0x4, "<svg/>"},
        {L"data:text/html,100%zz%", true, 0, "100%zz%"},
        {L"data:text/plain,abc", false, 0, "data:text/plain,abc"},
        {L"data:text/html;base64,PHA+", false, 0, "data:text/html;base64,PHA+"},
        {L"http://example.org/", false, 0, "http://example.org/"},
        {L"", false, 0, ""},
    };
    for (const Case &c : cases) {
        StrStoreEx text(StrStore(c.url));
        uint32_t kind = 99;
        EXPECT_EQ(decodeDataUrl(text, kind), c.decoded) << toUtf8StdString(c.url);
        EXPECT_EQ(kind, c.kind) << toUtf8StdString(c.url);
        EXPECT_EQ(toUtf8StdString(text.getString()), c.text);
    }
}

TEST(DataUrlDecoding, DecodedCharactersKeepTheirPlaces)
{
    StrStoreEx text(StrStore(L"data:text/html,a%3Cb"));
    text.setBaseLoc(LocStore(3, 10));
    uint32_t kind = 0;
    ASSERT_TRUE(decodeDataUrl(text, kind));
    ASSERT_EQ(toUtf8StdString(text.getString()), "a<b");
    LocStore where;
    text.getLocation(where, 0, 0);
    EXPECT_EQ(where.getLine(), 3);
    EXPECT_EQ(where.getColumn(), 25);  // after "data:text/html,"
    text.getLocation(where, 2, 0);
    EXPECT_EQ(where.getColumn(), 29);  // "b" after the three characters of "%3C"
}
