/*
 * Drives LinkClass through the life of one link: its text is normalised on construction, a data:
 * URI is checked into a status code, status text, details and media type, and checkMediaType()
 * compares the stored media type with the link text. The calls share the record's state, so a
 * later finding joins the details an earlier one left, and reset() decides how much of it
 * survives. Expected texts are compared word for word, so a changed message must be changed here
 * too. The list of charset names and the UTF-8 alias helper are tested last.
 */
#include "vocab/LinkClass.h"

#include <string>

#include <gtest/gtest.h>

#include "core/Exception.h"
#include "text/CharsetNames.h"
#include "vocab/CharsetSuggestions.h"

namespace {

// Tail that Bad Format messages carry while flag 1 is not set. It goes in front of the message's
// closing full stop.
const wchar_t hint[] = L" (expected syntax is data:[<mediatype>][;charset=<charset>][;base64],<data>)";

TEST(LinkClass, NormalisesTheLinkText)
{
    // Query and fragment are cut from http and relative links at whichever of '?' and '#' comes
    // first: "page.htm#a?b" becomes "page.htm". The mailto:, FILE: and drive-letter rows keep
    // their text, case included. With keepReferences set, a character reference stays as written
    // instead of being decoded.
    struct Case {
        const wchar_t *text;
        bool keepReferences;
        const wchar_t *expected;
    } cases[] = {
        {L"HTTP://H/a?q#f", false, L"http://h/a"},
        {L"page.htm?x#y", false, L"page.htm"},
        {L"page.htm#a?b", false, L"page.htm"},
        {L"mailto:A@B?subject=x", false, L"mailto:A@B?subject=x"},
        {L"FILE:///C:/x?y", false, L"FILE:///C:/x?y"},
        {L"C:\\a b\\c.htm", false, L"C:\\a b\\c.htm"},
        {L"a&amp;b", false, L"a&b"},
        {L"a&amp;b", true, L"a&amp;b"},
    };
    for (const Case &c : cases) {
        LinkClass link(c.text, c.keepReferences);
        EXPECT_STREQ(link.getText()->getString(), c.expected) << c.text;
        // Normalising must not touch the text as given, so it is compared with the input and not
        // with the expected text.
        EXPECT_STREQ(link.getTextAsGiven()->getString(), c.text) << c.text;
        EXPECT_EQ(link.getStatusCode(), LinkClass::statusNotChecked);
        EXPECT_STREQ(link.getStatusText()->getString(), L"[not checked]");
        EXPECT_EQ(link.getStatusClass(), LinkClass::classNotChecked);
    }
    // The link text can be set once. A second set throws, and the first text must still be there
    // afterwards, so the failed call may leave no half-made change.
    LinkClass link(L"http://a/", false);
    try {
        link.SetString_NoCS(L"http://b/", 0);
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_STREQ(e.getText(), L"LinkClass::SetString_NoCS(): link_p should not change (has already been set)");
    }
    EXPECT_STREQ(link.getText()->getString(), L"http://a/");
}

TEST(LinkClass, ChecksDataUris)
{
    // Rows with flags 0 expect the hint, rows with flag 1 the same message without it. These
    // strings must outlive the table, which holds pointers into them.
    const std::wstring semicolonHint = std::wstring(L"Found semicolon (';') not followed by 'base64'") + hint + L".";
    // The advice to write ';charset=utf-8' is given after a media type; "data:;utf8,x" has none
    // and gets the general semicolon message.
    const std::wstring utf8Hint = std::wstring(L"Use ';charset=utf-8' instead of ';utf8'") + hint + L".";
    // In flags, 1 drops the syntax hint and 2 turns on the check for characters that must be
    // percent-encoded, so "data:,a b" passes with 0 and fails with 2. Code 24 goes with OK, 23
    // with a failure.
    struct Case {
        const wchar_t *uri;
        uint32_t flags;
        int32_t code;
        const wchar_t *status;
        const wchar_t *details;
        const wchar_t *mediaType;
    } cases[] = {
        {L"data:,Hello", 0, 24, L"OK", L"", L""},
        {L"data:text/plain;charset=utf-8;base64,SGk=", 0, 24, L"OK", L"", L"text/plain"},
        {L"DATA:text/plain,x", 0, 24, L"OK", L"", L"text/plain"},
        {L"data:text/plain;CHARSET=Shift_jis,x", 0, 24, L"OK", L"", L"text/plain"},
        {L"data:text/plain;Base64,x", 1, 23, L"Bad Format",
         L"Found semicolon (';') not followed by 'charset=' or 'base64'.", L"text/plain"},
        {L"data:text/plain;charset=,x", 0, 23, L"Missing charset",
         L"Missing character set parameter after \"charset=\".", L"text/plain"},
        // The other labels of UTF-8 name it too.
        {L"data:text/plain;charset=utf8,x", 0, 24, L"OK", L"", L"text/plain"},
        {L"data:text/css;charset=UTF8;base64,eA==", 0, 24, L"OK", L"", L"text/css"},
        {L"data:text/plain;charset=unicode-1-1-utf-8,x", 0, 24, L"OK", L"", L"text/plain"},
        {L"data:text/plain;charset=utf_8,x", 0, 23, L"Bad charset", L"Charset \"utf_8\" not recognized.",
         L"text/plain"},
        {L"data:text/plain;charset=klingon;base64,x", 0, 23, L"Bad charset", L"Charset \"klingon\" not recognized.",
         L"text/plain"},
        {L"data:text/plain;utf8,x", 1, 23, L"Bad Format", L"Use ';charset=utf-8' instead of ';utf8'.", L"text/plain"},
        {L"data:text/plain;utf8,x", 0, 23, L"Bad Format", utf8Hint.c_str(), L"text/plain"},
        {L"data:text/plain;UTF-8,x", 1, 23, L"Bad Format", L"Use ';charset=utf-8' instead of ';utf-8'.", L"text/plain"},
        {L"data:;utf8,x", 1, 23, L"Bad Format", L"Found semicolon (';') not followed by 'base64'.", L""},
        {L"data:;utf8,x", 0, 23, L"Bad Format", semicolonHint.c_str(), L""},
        {L"data:text/plain", 1, 23, L"Bad Format", L"Missing comma (',') before <data> part.", L"text/plain"},
        {L"data:,50%", 0, 23, L"Bad Percent-encoding", L"Check the percent-encoding of the data.", L""},
        {L"data:,a b", 0, 24, L"OK", L"", L""},
        {L"data:,a b", 2, 23, L"Invalid Character(s)",
         L"Percent-encode characters that require it and remove any line breaks.", L""},
        {L"data:,a%20<b>", 2, 23, L"Invalid Character(s)",
         L"Illegal character '<' in scheme data. Percent-encode characters that require it and remove any line breaks.",
         L""},
        {L"data:,%F0%9F\xD83D\xDE00", 2, 24, L"OK", L"", L""},
        {L"data:;base64,@@", 0, 23, L"Bad Base64 Encoding",
         L"Found error in base64 encoding: base64 string length is 2 but it must be a multiple of 4.", L""},
        {L"data:;base64,SG%6B=", 0, 24, L"OK", L"", L""},
        {L"data:;base64,SG%2A=", 0, 23, L"Bad Percent-encoding",
         L"Make sure all percent-encoded characters are valid base64 characters.", L""},
        {L"data:;base64,SG k=\n", 0, 24, L"OK", L"", L""},
        {L"mailto:", 0, 23, L"Bad Format",
         L"Data URI does not start with 'data:' (expected syntax is "
         L"data:[<mediatype>][;charset=<charset>][;base64],<data>).",
         L""},
        {L"mailto:", 1, 23, L"Bad Format", L"Data URI does not start with 'data:'.", L""},
    };
    // Case matters for "base64" but not for "data:" or "charset=": ";Base64" is Bad Format while
    // ";CHARSET=" passes. A bad charset is reported ahead of bad data, as
    // "charset=klingon;base64,x" shows. Base64 data is percent-decoded and rid of white space
    // before its length is tested: "SG%6B=" becomes "SGk=", four characters, whereas "%2A" gives
    // '*', which base64 does not have.
    for (const Case &c : cases) {
        LinkClass link(c.uri, true);
        // A null URI makes the link's own text the one to check.
        link.checkDataUri(nullptr, c.flags);
        EXPECT_EQ(link.getStatusCode(), c.code) << c.uri;
        EXPECT_STREQ(link.getStatusText()->getString(), c.status) << c.uri;
        // Read through getString(), which yields an empty text when the record has no details;
        // getDetails() would be null then.
        StrStore details;
        link.getString(details, LinkClass::partDetails);
        EXPECT_STREQ(details.getString(), c.details) << c.uri;
        EXPECT_STREQ(link.getMediaTypeText(), c.mediaType) << c.uri;
        EXPECT_EQ(link.isFailed(), c.code == 23) << c.uri;
    }
}

TEST(LinkClass, MediaTypesAgainstTheLinkText)
{
    // The link names a script, but the data: URI checked for it declares text.
    LinkClass script(L"http://h/app.JS", false);
    // The URI passed in is checked in place of the link text, but the extension still comes from
    // the link, and ".JS" matches in any case. The mismatch goes into the details only; the status
    // stays 24.
    script.checkDataUri(L"data:text/plain;charset=utf-8,x", 0);
    EXPECT_EQ(script.getStatusCode(), 24);
    EXPECT_STREQ(script.getDetails()->getString(),
                 L"Expected a JavaScript media type like \"text/javascript\" but got \"text/plain\" instead.");
    StrStore type;
    script.getString(type, LinkClass::partMediaType);
    EXPECT_STREQ(type.getString(), L"text/plain");

    // checkMediaType() works on the media type that the URI check stored and reports through its
    // two arguments. Both calls find the same mismatch, which is why the sentence stands twice
    // below.
    int32_t severity = 0;
    StrStore status;
    script.checkMediaType(severity, status);
    EXPECT_EQ(severity, 1);
    EXPECT_STREQ(status.getString(), L"Check Media Type");
    // The new explanation comes first, the earlier one after a space.
    EXPECT_STREQ(script.getDetails()->getString(),
                 L"Expected a JavaScript media type like \"text/javascript\" but got \"text/plain\" instead. "
                 L"Expected a JavaScript media type like \"text/javascript\" but got \"text/plain\" instead.");

    LinkClass good(L"http://h/app.js", false);
    good.checkDataUri(L"data:Text/JavaScript,x", 0);
    // No finding means a null details pointer, not an empty text, so the pointer must be tested
    // before it is read.
    EXPECT_EQ(good.getDetails(), nullptr);

    // A '.' inside a data: URI's data is no file extension.
    LinkClass data(L"data:text/plain,readme.js", true);
    data.checkDataUri(nullptr, 0);
    EXPECT_EQ(data.getStatusCode(), 24);
    EXPECT_EQ(data.getDetails(), nullptr);

    // The output is replaced even when the URI names no media type: "data:,x" turns "image/png"
    // into an empty text.
    StrStore out(L"old");
    getDataUriMediaType(out, StrStore(L"data:image/png;base64,iVBORw=="));
    EXPECT_STREQ(out.getString(), L"image/png");
    getDataUriMediaType(out, StrStore(L"data:,x"));
    EXPECT_TRUE(out.isEmpty());
}

TEST(LinkClass, StatusDetailsAndReset)
{
    LinkClass link;
    EXPECT_TRUE(link.getText()->isEmpty());
    link.setStatus(23, L"Bad Format");
    EXPECT_TRUE(link.isFailed());
    // The cast picks the overload that takes a character pointer. With a null text the call
    // changes nothing: the code stays 23 rather than becoming 0.
    link.setStatus(0, static_cast<const wchar_t *>(nullptr));
    EXPECT_EQ(link.getStatusCode(), 23);
    EXPECT_STREQ(link.getStatusText()->getString(), L"Bad Format");
    // Code 25 is a failure too, so 23 is not the only code to expect in a failed record.
    link.setStatus(25, StrStore(L"Bad Media Type"));
    EXPECT_EQ(link.getStatusClass(), LinkClass::classFailed);
    link.setStatus(24, L"OK");
    EXPECT_EQ(link.getStatusClass(), LinkClass::classPassed);

    link.setDetails(L"why");
    link.setMediaType(StrStore(L"text/html; charset=utf-8"));
    EXPECT_TRUE(link.hasMediaType());
    StrStore out;
    // This part is the media type without its parameters; the "; charset=utf-8" is cut off.
    link.getString(out, LinkClass::partMediaType);
    EXPECT_STREQ(out.getString(), L"text/html");
    // An unknown part number empties the output, so the earlier "text/html" must not remain.
    link.getString(out, 99);
    EXPECT_TRUE(out.isEmpty());
    // Status texts and media types are interned.
    LinkClass other;
    other.setMediaType(StrStore(L"text/html; charset=utf-8"));
    EXPECT_EQ(other.getMediaType(), link.getMediaType());

    // reset(1) changes the code and keeps the details; reset(0) also drops the details and the
    // media type.
    link.reset(1);
    EXPECT_EQ(link.getStatusCode(), 1);
    EXPECT_STREQ(link.getDetails()->getString(), L"why");
    link.reset(0);
    EXPECT_EQ(link.getDetails(), nullptr);
    EXPECT_FALSE(link.hasMediaType());
    link.setDetails(L"x");
    // An empty text clears the details back to null.
    link.setDetails(L"");
    EXPECT_EQ(link.getDetails(), nullptr);
}

TEST(LinkClass, CharsetNamesAndSuggestions)
{
    // The list ends with an empty name, so it is walked up to that entry. The expected count has
    // to follow a change of the list.
    size_t count = 0;
    while (charsetNames[count][0] != 0)
        ++count;
    EXPECT_EQ(count, 73u);
    EXPECT_TRUE(isKnownCharsetName(L"utf-8"));
    EXPECT_TRUE(isKnownCharsetName(L"KS_C_5601-1987"));
    // "utf8" is an alias and not a listed name; normalizeUtf8Alias() turns it into "utf-8". For
    // the proper name it gives null, as there is nothing to replace.
    EXPECT_FALSE(isKnownCharsetName(L"utf8"));
    EXPECT_FALSE(isKnownCharsetName(nullptr));
    EXPECT_STREQ(normalizeUtf8Alias(StrStore(L"UTF8")), L"utf-8");
    EXPECT_EQ(normalizeUtf8Alias(StrStore(L"utf-8")), nullptr);
}

}  // namespace
