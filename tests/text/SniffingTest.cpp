/*
 * Checks how a document's charset and type are worked out from its own opening text. The charset
 * tests pass raw bytes or header text and read the result from an EncodingSpec or a StrStore. The
 * type tests build a small FileStore through the Lines helper and hand its pointer to
 * DocumentTypeSniffer or to the list and doctype functions. That pointer belongs to the Lines
 * object, which must stay alive while it is in use.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "core/StrStore.h"
#include "text/CharsetSniffing.h"
#include "text/DocumentTypeSniffer.h"
#include "text/TextEncoding.h"

namespace {

// One document start and the complete result expected from it, including the fields that must stay
// at their defaults when nothing is found.
struct CharsetCase {
    const char *bytes;
    // With 1 a meta tag counts whatever comes before it. With 0 the text itself must begin like a
    // page, for example with a doctype, an html tag or a PHP block: "<p>x</p>" followed by a meta
    // tag is found with 1 and not with 0.
    int documentType;
    bool found;
    // A declaration ends up either as a number or as a name, never both in these rows: ISO-8859-1
    // gives 28591 and an empty name, koi8-ru gives -1 and its name. The same charset can go either
    // way by spelling, since "utf8" is kept as a name and "utf-8" becomes 65001.
    int32_t codePage;
    const wchar_t *name;
    // Set to 1 when a UTF-16 or UTF-32 declaration is refused. Bytes in which the declaration can
    // be read one by one can't be in those encodings.
    uint32_t flags;
};

TEST(SniffCharset, DeclarationsOfEveryKind)
{
    // The three kinds of declaration differ in strictness. The XML one may follow whitespace but
    // its "<?xml" is case-sensitive, and @charset must be in lower case with a closed
    // double-quoted name. Meta tags ignore case and take quoted or bare values. The first meta tag
    // that names a charset wins, and a closing slash isn't part of the name.
    const CharsetCase cases[] = {
        {"<?xml version=\"1.0\" encoding='ISO-8859-1'?><r/>", 0, true, 28591, L"", 0},
        {"  \n<?xml version=\"1.0\" encoding=\"koi8-ru\"?>", 0, true, -1, L"koi8-ru", 0},
        {"<?xml version=\"1.0\" encoding=\"UTF-16\"?>", 0, false, -1, L"", 1},
        {"<?xml version=\"1.0\" encoding=\"utf32le\"?>", 0, false, -1, L"", 1},
        {"<?xml version=\"1.0\" encoding=\"utf8\"?>", 0, true, -1, L"utf8", 0},
        {"<?xml version=\"1.0\" encoding=\"x-no-such-charset\"?>", 0, true, -1, L"x-no-such-charset", 0},
        {"<?xml version=\"1.0\" encoding=\"EBCDIC-US\"?>", 0, true, -1, L"EBCDIC-US", 0},
        // The declaration must end with "?>" on its first line.
        {"<?xml version=\"1.0\" encoding=\"utf-8\"\n?>", 0, false, -1, L"", 0},
        {"<?xml version=\"1.0\" encoding=\"utf-8\">", 0, false, -1, L"", 0},
        {"<?xml version=\"1.0\" encoding=\"utf-8?>", 0, false, -1, L"", 0},
        {"<?xml version=\"1.0\"?><x encoding=\"utf-8\"/>", 0, false, -1, L"", 0},
        {"<?XML encoding=\"utf-8\"?>", 0, false, -1, L"", 0},
        {"<html><meta charset=\"windows-1252\">", 1, true, 1252, L"", 0},
        {"<p>x</p><meta http-equiv=x content=\"text/html; charset=windows-1252\">", 1, true, 1252, L"", 0},
        {"<p>x</p><meta charset=\"windows-1252\">", 0, false, -1, L"", 0},
        {"<!doctype html><meta charset= utf-8>", 0, true, 65001, L"", 0},
        {"<HTML><META CHARSET='Shift-JIS'>", 0, true, 932, L"", 0},
        {"<html><meta charset=koi8-ru>", 0, true, -1, L"koi8-ru", 0},
        {"<?php x ?><meta charset=iso-8859-15 >", 0, true, 28605, L"", 0},
        {"<html><meta charset=;>", 0, false, -1, L"", 0},
        {"<html><meta name=x>", 0, false, -1, L"", 0},
        {"<html>charset=utf-8<meta>", 0, false, -1, L"", 0},
        // Only a meta tag's own attributes count, never text after the tag.
        {"<html><meta name=x><p>charset=windows-1251</p>", 0, false, -1, L"", 0},
        {"<html><meta name=\"a>b\"><p>charset=windows-1251", 0, false, -1, L"", 0},
        {"<html><meta name=x><meta charset=windows-1252>", 0, true, 1252, L"", 0},
        {"<html><meta charset=windows-1252><meta charset=iso-8859-1>", 0, true, 1252, L"", 0},
        {"<html><metadata charset=windows-1252>", 0, false, -1, L"", 0},
        {"<html><meta\ncharset=windows-1252/>", 0, true, 1252, L"", 0},
        // A 32-byte window that cuts a character finds nothing.
        {"<html><meta charset=\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\xC3\xA9\">", 0, false, -1, L"", 0},
        // Nor does a name that runs into such a byte; one that ends before the document's own
        // bytes is found, whatever encoding they are in.
        {"<html><meta charset=latin1\xE9>", 0, false, -1, L"", 0},
        {"<meta charset=\"iso-8859-1\">\n<title>caf\xE9</title>", 1, true, 28591, L"", 0},
        {"<meta charset=iso-8859-1><p>\xE9\xE9\xE9", 1, true, 28591, L"", 0},
        {"@charset \"utf-8\";\nbody{}", 0, true, 65001, L"", 0},
        {"@charset utf-8;", 0, false, -1, L"", 0},
        {"@charset \"utf-8;\nbody{}", 0, false, -1, L"", 0},
        {"@CHARSET \"utf-8\";", 0, false, -1, L"", 0},
        {"plain text charset=utf-8", 0, false, -1, L"", 0},
    };
    for (const CharsetCase &c : cases) {
        SCOPED_TRACE(c.bytes);
        // A new object for each row, so a row that finds nothing can't pass or fail on values from
        // the row before.
        EncodingSpec out;
        EXPECT_EQ(sniffCharset(c.bytes, out, c.documentType), c.found);
        EXPECT_EQ(out.codePage, c.codePage);
        EXPECT_STREQ(out.charsetName.getString(), c.name);
        EXPECT_EQ(out.flags, c.flags);
    }
    EncodingSpec out;
    EXPECT_FALSE(sniffCharset(nullptr, out, 1));
}

TEST(SniffCharset, AcceptableDeclaredCharsets)
{
    // Shared by all the accepted names: it must still be 0 after the loop, which shows that
    // acceptance doesn't touch it.
    uint32_t refused = 0;
    for (const wchar_t *ok : {L"UTF-8", L"utf8", L"utf-7", L"latin1", L""}) {
        EXPECT_TRUE(isAcceptableDeclaredCharset(ok, &refused)) << ok;
    }
    EXPECT_EQ(refused, 0u);
    for (const wchar_t *bad : {L"utf-16", L"UTF-16LE", L"utf-32", L"utf16", L"UTF32BE"}) {
        // Cleared for each name so that each refusal has to set it again.
        refused = 0;
        EXPECT_FALSE(isAcceptableDeclaredCharset(bad, &refused)) << bad;
        EXPECT_EQ(refused, 1u);
    }
    // The flag pointer is optional; the refusal comes back as the return value as well.
    EXPECT_FALSE(isAcceptableDeclaredCharset(L"utf-16", nullptr));
}

// The parameter name is matched in any case. The value is read up to the first character it can't
// contain: a quote at the start leaves it empty, and the underscore cuts Shift_JIS to "Shift". A
// missing charset or null text empties the string, so an old value never lingers.
TEST(SniffCharset, ContentTypeCharset)
{
    StrStore s(L"old");
    EXPECT_STREQ(s.setCharsetFromContentType(L"text/html; Charset=UTF-8").getString(), L"UTF-8");
    EXPECT_STREQ(s.setCharsetFromContentType(L"text/html").getString(), L"");
    EXPECT_STREQ(s.setCharsetFromContentType(L"text/html;charset=\"utf-8\"").getString(), L"");
    EXPECT_STREQ(s.setCharsetFromContentType(L"text/html;charset=Shift_JIS").getString(), L"Shift");
    EXPECT_STREQ(s.setCharsetFromContentType(nullptr).getString(), L"");
}

// Turns a list of literals into a FileStore with one line per literal. It owns the store, and
// get() lends a pointer to it; a temporary Lines lives until the end of the full expression, which
// is long enough for a call that takes the pointer.
class Lines {
public:
    Lines(std::initializer_list<const wchar_t *> texts)
    {
        for (const wchar_t *t : texts)
            list.addLine(t, 0);
    }
    const FileStore *get() const { return &list; }

private:
    FileStore list;
};

// Blank lines are passed over before the type is judged. An opening brace is JSON when a quoted
// key follows, on the same line or a later one, and CSS otherwise. Web addresses make a link list,
// but a later line that starts with "//" turns the answer into JavaScript.
TEST(DocumentTypeSniffer, TellsStylesJsonAndScript)
{
    struct Case {
        Lines lines;
        // Holds the type alone; the comparison adds resultLooked, which is also set when no type
        // was recognised.
        uint32_t results;
    } cases[] = {
        {{L"", L"  {", L"", L"  \"a\": 1}"}, DocumentTypeSniffer::resultJson},
        {{L"{ color: red }"}, DocumentTypeSniffer::resultCss},
        {{L"body {", L"color: red }"}, DocumentTypeSniffer::resultCss},
        {{L"{"}, DocumentTypeSniffer::resultCss},
        {{L"@MEDIA screen"}, DocumentTypeSniffer::resultCss},
        {{L"a@b.c", L"/* note */"}, DocumentTypeSniffer::resultCss},
        {{L"// comment"}, DocumentTypeSniffer::resultJavaScript},
        {{L"(function () {"}, DocumentTypeSniffer::resultJavaScript},
        {{L"  var x = 1;"}, DocumentTypeSniffer::resultJavaScript},
        {{L"", L" \t", L"", L"var x = 1;"}, DocumentTypeSniffer::resultJavaScript},
        {{L"/*QORJS*/ x"}, DocumentTypeSniffer::resultJavaScript},
        {{L"<p>{</p>"}, 0},
        {{L"just words", L"", L"more"}, 0},
        {{L"http://a/", L"https://b/"}, DocumentTypeSniffer::resultLinkList},
        {{L"http://a/", L"//c"}, DocumentTypeSniffer::resultJavaScript},
    };
    for (Case &c : cases) {
        // The constructor does the examination, so the results can be read at once.
        DocumentTypeSniffer sniffer(c.lines.get());
        EXPECT_EQ(sniffer.getResults(), c.results | DocumentTypeSniffer::resultLooked);
    }
    Lines json({L"{\"a\":1}"});
    DocumentTypeSniffer sniffer(json.get());
    EXPECT_TRUE(sniffer.isJson());
    EXPECT_FALSE(sniffer.isCss());
    EXPECT_FALSE(sniffer.isJavaScript());
    // Without any lines the document still counts as looked at, with no type set.
    DocumentTypeSniffer none(nullptr);
    EXPECT_EQ(none.getResults(), DocumentTypeSniffer::resultLooked);
}

TEST(DocumentTypeSniffer, LinkListsDoctypeAndExtensions)
{
    // Starts as true to show that an ordinary list of links clears it.
    bool marker = true;
    EXPECT_TRUE(isLinkCheckList(Lines({L"https:a", L"HTTPS:b", L"mailto:c", L""}).get(), &marker));
    EXPECT_FALSE(marker);
    // One line of plain words spoils the list although three links come before it.
    EXPECT_FALSE(isLinkCheckList(Lines({L"https:a", L"https:b", L"https:c", L"words"}).get(), nullptr));
    // The marker line decides by itself: the next line isn't a link, yet the list is accepted and
    // the flag is set.
    EXPECT_TRUE(isLinkCheckList(Lines({L"ZEQJOBTYPELINKCHECKTEXTLIST", L"x"}).get(), &marker));
    EXPECT_TRUE(marker);
    // Blank lines are ignored, not counted as links, so a document with nothing else is no list.
    EXPECT_FALSE(isLinkCheckList(Lines({L""}).get(), nullptr));
    EXPECT_FALSE(isLinkCheckList(Lines({}).get(), nullptr));
    // Only the first ten lines count.
    Lines eleven({L"ftp:1", L"ftp:2", L"ftp:3", L"ftp:4", L"ftp:5", L"ftp:6", L"ftp:7", L"ftp:8", L"ftp:9", L"ftp:10",
                  L"not a link"});
    EXPECT_TRUE(isLinkCheckList(eleven.get(), nullptr));

    int flags = 0;
    EXPECT_TRUE(isRandomLinkCheckList(Lines({L"QORJOBTYPELINKCHECKTEXTRANDOM"}).get(), &flags));
    EXPECT_EQ(flags, 1);
    // The marker must be the whole line; one trailing space is enough to miss it.
    EXPECT_FALSE(isRandomLinkCheckList(Lines({L"QORJOBTYPELINKCHECKTEXTRANDOM "}).get(), nullptr));

    // The doctype has to be the first line that isn't blank, in any case of letters. An html tag
    // before it gives false.
    EXPECT_TRUE(beginsWithHtml5Doctype(Lines({L" ", L"<!DOCTYPE HTML>"}).get()));
    EXPECT_FALSE(beginsWithHtml5Doctype(Lines({L"<html>", L"<!doctype html>"}).get()));
    EXPECT_FALSE(beginsWithHtml5Doctype(Lines({}).get()));

    // The result has three values and isn't a yes or no: 1 for a listed extension, -1 for another
    // one and 10 for none. Both -1 and 10 would count as true in a plain condition.
    EXPECT_EQ(isHtmlFileExtension(StrStore(L"PHP4")), 1);
    EXPECT_EQ(isHtmlFileExtension(StrStore(L"htm")), 1);
    EXPECT_EQ(isHtmlFileExtension(StrStore(L"ht")), -1);
    EXPECT_EQ(isHtmlFileExtension(StrStore(L"txt")), -1);
    EXPECT_EQ(isHtmlFileExtension(StrStore(L"")), 10);
    // The first and last names of the list, a name longer than the short buffer, and a part
    // of a name: only whole names count.
    struct Extension {
        const wchar_t *name;
        int expected;
    } extensions[] = {
        {L"HTM", 1},  {L"xhtml", 1}, {L"XHTMLxhtmlXHTMLxhtmlXHTMLxhtmlXHTML", -1},
        {L"tml", -1}, {L"xhtm", -1}, {L",", -1},
    };
    for (const Extension &e : extensions)
        EXPECT_EQ(isHtmlFileExtension(StrStore(e.name)), e.expected) << e.name;
}

}  // namespace
