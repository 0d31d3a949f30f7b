/*
 * Exercises MediaTypeClass in its two roles, as a syntax checker and as a classifier that records
 * problem flags, a message number and a replacement, from which describeProblem() builds a
 * sentence. MediaTypeExtensionCheck then compares a type with a file extension, and the last test
 * runs both kinds of finding through a LinkClass record. classify() has to run before the flags,
 * numbers or sentence are read. Numbers and sentences are compared exactly, so a change in the
 * classifier's data shows up here row by row.
 */
#include "vocab/MediaTypes.h"

#include <gtest/gtest.h>

#include "core/StrStore.h"
#include "vocab/LinkClass.h"
#include "vocab/MediaTypeClasses.h"
#include "vocab/NumberLists.h"

namespace {

TEST(MediaTypeSyntax, TypeSubtypeAndParameters)
{
    // White space may stand at either end of the text and on both sides of ';', but not around the
    // '=' of a parameter. A quoted value may hold an escaped quote.
    for (const wchar_t *good : {L"text/html", L"application/ld+json", L"TEXT/HTML", L"text/html; charset=utf-8",
                                L"text/html ;charset=\"utf-8\"", L"multipart/form-data; boundary=x; a=b",
                                L" text/html ", L"a/b;c=\"x\\\"y\"", L"text/html;a=b "})
        EXPECT_TRUE(MediaTypeClass().checkSyntax(good)) << good;
    // The end of the text decides several of these: a ';' with no parameter after it, a quote left
    // open and a backslash with nothing to escape are all malformed. Null and empty text are
    // rejected as well.
    for (const wchar_t *bad :
         {L"text/html;", L"text/ html", L"text/html; charset = utf-8", L"text/html; charset=\"utf-8", L"text", L"/html",
          L" /html", L"text/html; =x", L"text/html x", L"text/html;a=b;", L"text/html;a=\"b\\", L"te\u0001xt/html", L"",
          static_cast<const wchar_t *>(nullptr)})
        EXPECT_FALSE(MediaTypeClass().checkSyntax(bad)) << (bad ? bad : L"(null)");

    MediaTypeClass bare;
    // With this option a trailing blank still passes, but a parameter does not.
    bare.syntaxOptions = MediaTypeClass::syntaxNoParameters;
    EXPECT_TRUE(bare.checkSyntax(L"text/html "));
    EXPECT_FALSE(bare.checkSyntax(L"text/html;charset=utf-8"));
    // syntaxValid keeps the result of the latest check, here the failed one.
    EXPECT_FALSE(bare.syntaxValid);
}

// Only the five HTML white-space characters may pad a type; a wider space is neither white space
// nor a token character, so a type led or ended by one is malformed.
TEST(MediaTypeSyntax, WiderSpacesAreNotTokenCharacters)
{
    // The space is tried before the type, after the subtype, before a parameter name, after a bare
    // value and inside a token.
    for (const wchar_t *bad :
         {L"\u2003text/css", L"text/css\u2003", L"\u00A0text/css", L"text/css\u00A0", L"\u3000text/css",
          L"text/css\u3000", L"text/css;\u2003a=b", L"text/css; a=b\u202F", L"te\u2003xt/css", L"\u0085text/css"})
        EXPECT_FALSE(isValidMimeTypeQuiet(bad)) << bad;
    // Inside quotes the same U+2003 is plain content and passes.
    for (const wchar_t *good : {L"\ttext/css\r\n", L"\ftext/css ", L"text/css;a=\"\u2003\""})
        EXPECT_TRUE(isValidMimeTypeQuiet(good)) << good;
}

// A token is ASCII: a letter or a space above 127 in the type, the subtype, a parameter's name or
// its bare value makes the text no media type; a quoted value may hold one.
TEST(MediaTypeSyntax, TokensAreAscii)
{
    const struct {
        const wchar_t *text;
        bool valid;
    } cases[] = {
        {L"t\u00E9xt/html", false},
        {L"text/h\u00E9ml", false},
        {L"x/y\u00E9", false},
        {L"text/html; ch\u00E9rset=utf-8", false},
        {L"te\u2003xt/html", false},
        {L"text/ht\u2003ml", false},
        {L"text/html; a\u2003b=c", false},
        {L"text/html; a=b\u00E9", false},
        {L"text/html; a=\"b\u00E9\"", true},
        {L"text/html; a=b", true},
    };
    // isValidMimeTypeQuiet() must give the same verdict as checkSyntax(), so each text goes
    // through both.
    for (const auto &c : cases) {
        EXPECT_EQ(MediaTypeClass().checkSyntax(c.text), c.valid) << c.text;
        EXPECT_EQ(isValidMimeTypeQuiet(c.text), c.valid) << c.text;
    }
}

TEST(MediaTypeSyntax, KnownTopLevelTypes)
{
    // The name is compared whole, up to the '/' or the end of the text: "text" passes without a
    // subtype, while "texts/plain" fails though it begins with a known name. Case is ignored.
    EXPECT_TRUE(hasKnownTopLevelType(L"Font/woff2"));
    EXPECT_TRUE(hasKnownTopLevelType(L"text"));
    EXPECT_FALSE(hasKnownTopLevelType(L"texts/plain"));
    EXPECT_FALSE(hasKnownTopLevelType(L"javascript/worker"));
    EXPECT_FALSE(hasKnownTopLevelType(L""));
    EXPECT_FALSE(hasKnownTopLevelType(nullptr));
    EXPECT_TRUE(isHttpSeparator(L'@'));
    EXPECT_FALSE(isHttpSeparator(L'+'));
    EXPECT_TRUE(isHttpControlChar(127));
}

// One row of the classifier table. A type without a problem has flags 0, message number -1, a null
// replacement and an empty sentence.
struct ClassifyCase {
    const wchar_t *type;
    uint32_t problems;
    int32_t messageId;
    const wchar_t *replacement;
    const wchar_t *sentence;
};

TEST(MediaTypeClassification, TableRowsAndSentences)
{
    // Parameters are cut off at ';' without trimming: "image/jpg; q=1" is looked up as
    // "image/jpg", but "image/jpg ; q=1" keeps a blank behind "jpg" and finds no entry. Flags add
    // up: an unknown top-level type gives 0x18, which is 0x8 for an incorrect type plus 0x10. A
    // sentence that quotes the type does so as it was passed in, case and parameters included. The
    // wording depends on whether there is a replacement: "is deprecated" ends the sentence for
    // "application/vnd.gmx" and goes on with "in favor of" for "audio/vnd.qcelp".
    const ClassifyCase cases[] = {
        {L"image/jpg", 0x8, 2018020607, L"image/jpeg",
         L"Media type \"image/jpg\" is incorrect, use \"image/jpeg\" instead."},
        {L"Image/JPG", 0x8, 2018020607, L"image/jpeg",
         L"Media type \"Image/JPG\" is incorrect, use \"image/jpeg\" instead."},
        {L"image/jpg; q=1", 0x8, 2018020607, L"image/jpeg",
         L"Media type \"image/jpg; q=1\" is incorrect, use \"image/jpeg\" instead."},
        {L"image/jpg ; q=1", 0, -1, nullptr, L""},
        {L"", 0x200, 2021042200, nullptr, L"Media type is missing or was not provided."},
        {L"javascript/worker", 0x18, 2022061706, L"text/js-worker",
         L"Media type \"javascript/worker\" has an invalid or unrecognized top-level type \"javascript\", use "
         L"\"text/js-worker\" instead."},
        {L"foo", 0x18, 2018020613, nullptr,
         L"Media type \"foo\" has an invalid or unrecognized top-level type \"foo\"."},
        {L"/html", 0x18, 2018020613, nullptr, L"Media type \"/html\" has an invalid or unrecognized top-level type."},
        {L"texts/plain", 0x18, 2018020613, nullptr,
         L"Media type \"texts/plain\" has an invalid or unrecognized top-level type \"texts\"."},
        {L"text", 0, -1, nullptr, L""},
        {L"text/plain", 0, -1, nullptr, L""},
        {L"text/javascript", 0, -1, nullptr, L""},
        {L"text/ecmascript", 0x1, 2021041604, L"text/javascript",
         L"Media type \"text/ecmascript\" is obsolete, \"text/javascript\" is recommended instead."},
        {L"application/x-javascript", 0x1, 2021041605, L"text/javascript",
         L"Media type \"application/x-javascript\" is obsolete, \"text/javascript\" is recommended instead."},
        {L"application/javascript", 0x40, 2021041606, L"text/javascript",
         L"HTML5 recommends media type \"text/javascript\" instead of \"application/javascript\"."},
        {L"application/xhtml+xml", 0x80, 2021041700, L"text/html",
         L"Media type \"application/xhtml+xml\" is mostly useless nowadays, consider \"text/html\" instead."},
        {L"application/x-shockwave-flash", 0x100, 2021041800, nullptr,
         L"Shockwave Flash content has reached end-of-life and should be migrated to another format."},
        {L"application/x-shockwave-flash;v=1", 0x100, 2021041800, nullptr, L""},
        {L"application/font-woff", 0x2, 2018020601, L"font/woff",
         L"Media type \"application/font-woff\" is deprecated in favor of \"font/woff\"."},
        {L"application/vnd.gmx", 0x2, 2021041900, nullptr, L"Media type \"application/vnd.gmx\" is deprecated."},
        {L"application/vnd.frogans.fnc", 0x1, 2021041906, nullptr,
         L"Media type \"application/vnd.frogans.fnc\" is obsolete."},
        {L"application/vnd.geo+json", 0x1, 2021041908, L"application/geo+json",
         L"Media type \"application/vnd.geo+json\" is obsolete, \"application/geo+json\" is recommended instead."},
        {L"text/json", 0x4, 2018020611, L"application/json",
         L"Media type \"text/json\" is unofficial, \"application/json\" is recommended instead."},
        {L"example/foo", 0x20, 2018020614, nullptr,
         L"Media type \"example/foo\" is for examples only (is this really an example?)."},
        {L"audio/vnd.qcelp", 0x2, 2018020606, L"audio/qcelp",
         L"Media type \"audio/vnd.qcelp\" is deprecated in favor of \"audio/qcelp\"."},
        {L"message/news", 0x1, 2021041915, nullptr, L"Media type \"message/news\" is obsolete."},
        {L"video/anything", 0, -1, nullptr, L""},
        {L"font/woff2", 0, -1, nullptr, L""},
    };
    for (const ClassifyCase &c : cases) {
        MediaTypeClass record;
        record.classify(StrStore(c.type));
        EXPECT_EQ(record.problemFlags, c.problems) << c.type;
        EXPECT_EQ(record.messageId, c.messageId) << c.type;
        EXPECT_STREQ(record.getReplacement(), c.replacement) << c.type;
        // The leftover text shows that describeProblem() replaces its output, also where the
        // sentence comes out empty.
        StrStore sentence(L"left over");
        record.describeProblem(sentence, StrStore(c.type));
        EXPECT_STREQ(sentence.getString(), c.sentence) << c.type;
    }
}

TEST(MediaTypeClassification, MessageKindsAndIds)
{
    // Kind 8 is a warning, 16 an error and 64 nothing to report. Asking for errors raises most of
    // the warnings here to 16 and adds 60 to their number: 2021041604 becomes 2021041664.
    // "image/jpg" is an error either way and keeps its number, and "example/foo" stays a warning
    // either way.
    struct Case {
        const wchar_t *type;
        int32_t kindWarning, idWarning, kindError, idError;
    } cases[] = {
        {L"text/ecmascript", 8, 2021041604, 16, 2021041664},
        {L"application/javascript", 8, 2021041606, 16, 2021041666},
        {L"image/jpg", 16, 2018020607, 16, 2018020607},
        {L"example/foo", 8, 2018020614, 8, 2018020614},
        {L"text/plain", 64, -1, 64, -1},
        {L"", 8, 2021042200, 16, 2021042260},
    };
    for (const Case &c : cases) {
        MediaTypeClass record;
        record.classify(StrStore(c.type));
        EXPECT_EQ(record.getMessageKind(false), c.kindWarning) << c.type;
        EXPECT_EQ(record.getMessageId(false), c.idWarning) << c.type;
        EXPECT_EQ(record.getMessageKind(true), c.kindError) << c.type;
        EXPECT_EQ(record.getMessageId(true), c.idError) << c.type;
    }
    // A record is reset by each classification.
    MediaTypeClass record;
    record.classify(StrStore(L"image/jpg"));
    record.classify(StrStore(L"text/css"));
    EXPECT_FALSE(record.hasProblem());
    EXPECT_EQ(record.getReplacement(), nullptr);
    // Without a problem the number stays -1 when errors are asked for; the 60 is not added to it.
    EXPECT_EQ(record.getMessageId(true), -1);
}

TEST(MediaTypeClassification, TheJavaScriptListIsTheInterfacesList)
{
    // A null entry follows the last name, so the list can be walked by count or up to the null.
    EXPECT_EQ(javaScriptMediaTypes[javaScriptMediaTypeCount], nullptr);
    for (size_t i = 0; i < javaScriptMediaTypeCount; ++i) {
        MediaTypeClass record;
        record.classify(StrStore(javaScriptMediaTypes[i]));
        // "text/javascript" is the one name that must classify without a problem. A name added to
        // the list but unknown to the classifier fails here.
        const bool recommended = StrStore(javaScriptMediaTypes[i]).equals(L"text/javascript");
        EXPECT_EQ(record.hasProblem(), !recommended) << javaScriptMediaTypes[i];
        EXPECT_TRUE(isJavaScriptMediaType(javaScriptMediaTypes[i]));
    }
}

// One row: an extension, the type that came with it, and what the check should propose instead.
// expected is null where the two agree.
struct ExtensionCase {
    const wchar_t *extension;
    const wchar_t *type;
    bool consistent;
    const wchar_t *expected;
    bool alternatives;
};

TEST(MediaTypeExtensions, ExpectedTypesByExtension)
{
    // An unknown or empty extension has nothing to compare with, so "xyz" is consistent with
    // whatever type comes. A known one may accept several types: "js" takes
    // "application/x-javascript" but proposes "text/javascript" when the check fails. Where there
    // are several proposals, the text already carries its own quotes, and the alternatives flag
    // tells the caller not to add another pair.
    const ExtensionCase cases[] = {
        {L"JPG", L"image/png", false, L"image/jpeg", false},
        {L"jpeg", L"Image/JPEG", true, nullptr, false},
        {L"ogg", L"audio/mpeg", false, L"\"audio/ogg\", \"video/ogg\", or \"application/ogg\"", true},
        {L"ogg", L"video/ogg", true, nullptr, false},
        {L"js", L"application/x-javascript", true, nullptr, false},
        {L"js", L"text/plain", false, L"text/javascript", false},
        {L"xml", L"text/plain", false, L"application/xml", false},
        {L"ttf", L"application/x-font-ttf", true, nullptr, false},
        {L"ttf", L"font/otf", false, L"\"font/ttf\" (recommended) or \"application/font-sfnt\"", true},
        {L"zipx", L"application/zip", true, nullptr, false},
        {L"xyz", L"anything/at-all", true, nullptr, false},
        {L"", L"image/png", true, nullptr, false},
    };
    for (const ExtensionCase &c : cases) {
        StrStore extension(c.extension), type(c.type);
        const wchar_t *expected = nullptr;
        MediaTypeExtensionCheck check;
        // The check works through pointers to these locals, so they have to live until
        // checkExtension() returns.
        check.extension = &extension;
        check.mediaType = &type;
        check.expected = &expected;
        EXPECT_EQ(check.checkExtension(), c.consistent) << c.extension << " " << c.type;
        EXPECT_STREQ(expected, c.expected) << c.extension << " " << c.type;
        // Read after checkExtension(), which decides whether the proposal is a single type or a
        // list.
        EXPECT_EQ((check.flags & MediaTypeExtensionCheck::alternatives) != 0, c.alternatives) << c.extension;
    }
}

// One link, the media type given to it and the finding expected. Null details stand for a record
// that has none.
struct LinkCase {
    const wchar_t *url;
    const wchar_t *type;
    int32_t severity;
    const wchar_t *status;
    const wchar_t *details;
};

TEST(MediaTypeExtensions, LinkRecordsReportMediaTypeFindings)
{
    // Severity 2 goes with an incorrect type, 1 with an obsolete one or one that does not fit the
    // extension. "text/ecmascript" is reported for a.js because the type itself is obsolete, and
    // "image/jpg" for a link with no extension at all. A single proposal is put in quotes, while
    // the list for "ogg" brings its own.
    const LinkCase cases[] = {
        {L"http://h/photo", L"image/jpg", 2, L"Bad Media Type",
         L"Media type \"image/jpg\" is incorrect, use \"image/jpeg\" instead."},
        {L"http://h/a.js", L"text/ecmascript", 1, L"Obsolete Media Type",
         L"Media type \"text/ecmascript\" is obsolete, \"text/javascript\" is recommended instead."},
        {L"http://h/a.png", L"image/gif", 1, L"Check Media Type",
         L"Expected media type \"image/png\" but got \"image/gif\" instead."},
        {L"http://h/a.ogg", L"audio/mpeg", 1, L"Check Media Type",
         L"Expected media type \"audio/ogg\", \"video/ogg\", or \"application/ogg\" but got \"audio/mpeg\" instead."},
        {L"http://h/a.png", L"image/png", 0, L"", nullptr},
    };
    for (const LinkCase &c : cases) {
        LinkClass link(c.url, false);
        // The type has to be stored before checkMediaType(), which takes it from the record.
        link.setMediaType(StrStore(c.type));
        int32_t severity = 0;
        StrStore status;
        link.checkMediaType(severity, status);
        EXPECT_EQ(severity, c.severity) << c.url << " " << c.type;
        EXPECT_STREQ(status.getString(), c.status) << c.url << " " << c.type;
        // A link without a finding has a null details pointer, so there is no text to compare.
        if (c.details == nullptr) {
            EXPECT_EQ(link.getDetails(), nullptr) << c.url;
            continue;
        }
        // ASSERT ends the test on a null pointer, which the next line would otherwise dereference.
        ASSERT_NE(link.getDetails(), nullptr) << c.url;
        EXPECT_STREQ(link.getDetails()->getString(), c.details) << c.url;
    }
}

}  // namespace
