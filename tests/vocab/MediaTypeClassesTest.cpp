/*
 * Checks the predicates that sort a media type into classes, first on their built-in knowledge and
 * then with types added through a CfgStore. Each table row names the predicate to call, so one
 * loop covers them all. The configuration test shares one store and depends on order: a type is
 * first shown to be rejected, then set in the store, then accepted.
 */
#include <gtest/gtest.h>

#include "config/CfgStore.h"
#include "config/ConfiguredMediaTypes.h"
#include "vocab/MediaTypeClasses.h"

namespace {

struct Case {
    bool (*test)(const wchar_t *);
    const wchar_t *type;
    bool expected;
};

TEST(MediaTypeTests, Classes)
{
    // Suffixes do not count alike: "+xml" makes "image/svg+xml" XML, while "application/ld+json"
    // is not JSON. Versioned names have to be known ones: "text/javascript1.5" is JavaScript, 1.6
    // is not. Null and empty text are not text-like.
    const Case cases[] = {
        {isTextLikeMediaType, L"text/plain", true},
        {isTextLikeMediaType, L"application/rss+xml", true},
        {isTextLikeMediaType, L"application/pdf", false},
        {isTextLikeMediaType, L"APPLICATION/JSON", true},
        {isTextLikeMediaType, L"text/vbscript", false},
        {isTextLikeMediaType, L"application/javascript", true},
        {isTextLikeMediaType, L"", false},
        {isTextLikeMediaType, nullptr, false},
        {isBinaryMediaType, L"application/x-tar", true},
        {isBinaryMediaType, L"application/x-sql", false},
        {isBinaryMediaType, L"application/x-sqlite3", false},  // begins with the text-like type
        {isBinaryMediaType, L"application/vnd.foo+binary", true},
        {isBinaryMediaType, L"text/csv", false},
        {isBinaryMediaType, L"application/x-javascript", false},
        {isBinaryMediaType, L"image/svg+xml", false},
        {isBinaryMediaType, L"Image/PNG", true},
        {isBinaryMediaType, L"application/json", false},
        {isJavaScriptMediaType, L"Text/JavaScript1.5", true},
        {isJavaScriptMediaType, L"text/javascript1.6", false},
        {isScriptMediaType, L"text/vbscript", true},
        {isCssMediaType, L"TEXT/CSS", true},
        {isJsonMediaType, L"text/x-json", true},
        {isJsonMediaType, L"application/ld+json", false},
        {isXmlMediaType, L"image/svg+xml", true},
        {isXmlMediaType, L"text/xml", true},
        {isXmlMediaType, L"application/xml-dtd", false},
        {isPngMediaType, L"image/png", true},
        {isWoff2MediaType, L"application/font-woff2", true},
        {isFontMediaType, L"font/ttf", true},
        {isFontMediaType, L"image/svg+xml", true},
        {isFontMediaType, L"application/font-woff", true},
        {isHtmlMediaType, L"application/xhtml+xml", true},
        {isJsonLinesMediaType, L"application/JSONL", true},
        {isJsonLinesMediaType, L"application/x-ndjson", false},
        {isNdjsonMediaType, L"application/x-ndjson", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.test(c.type), c.expected) << (c.type ? c.type : L"(null)");
}

TEST(MediaTypeTests, ConfigurationAddsScriptAndStyleSheetTypes)
{
    // An empty store adds nothing, so both types are unknown until they are set.
    CfgStore store;
    EXPECT_FALSE(isConfiguredScriptMediaType(&store, L"text/typescript"));
    EXPECT_FALSE(isConfiguredStyleSheetMediaType(&store, L"text/x-scss"));
    // Setting 17 adds to the script types and 18 to the style sheet types. The match ignores case.
    store.setStringValue(17, L"text/typescript");
    store.setStringValue(18, L"text/x-scss");
    EXPECT_TRUE(isConfiguredScriptMediaType(&store, L"TEXT/TypeScript"));
    EXPECT_TRUE(isConfiguredStyleSheetMediaType(&store, L"text/x-scss"));
    // A null store is allowed and leaves the built-in types.
    EXPECT_TRUE(isConfiguredStyleSheetMediaType(nullptr, L"text/css"));
    EXPECT_TRUE(isConfiguredScriptMediaType(nullptr, L"application/ecmascript"));

    // Accepted: text-like, a configured script type, or "+xml" anywhere.
    EXPECT_TRUE(isAcceptedMediaType(&store, L"text/html"));
    EXPECT_FALSE(isAcceptedMediaType(&store, L"image/png"));
    // Rejected here without a store and accepted below once setting 17 names it, so the acceptance
    // comes from the setting.
    EXPECT_FALSE(isAcceptedMediaType(nullptr, L"application/x-typescript"));
    store.setStringValue(17, L"application/x-typescript");
    EXPECT_TRUE(isAcceptedMediaType(&store, L"application/x-typescript"));
    EXPECT_TRUE(isAcceptedMediaType(nullptr, L"application/vnd.x+xml; v=1"));
    EXPECT_FALSE(isAcceptedMediaType(nullptr, L""));
}

}  // namespace
