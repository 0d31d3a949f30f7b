/*
 * Drives the markup reader and writer from both ends: parse() fills a ZrNodeClass from text,
 * written() turns the tree back into text, and the results are compared as exact strings. The
 * parse mode decides where nodes land: 1 fills the node passed in, while 7, and 6 for files, adds
 * what it reads as children and finishes with readAtEnd as the good result. An indent of 0 asks
 * written() for indented lines, and -1 for output with no line breaks beyond those of the texts
 * themselves. Failures show in two places, the result code and the error text kept in the node,
 * and one can be set without the other.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "MarkupTestSupport.h"
#include "config/XmlWriteContext.h"
#include "config/ZrNodeClass.h"
#include "core/ErrorStore.h"
#include "text/FileStore.h"

using markup_test::errorText;
using markup_test::parse;
using markup_test::written;

namespace {

// Binary mode keeps CR LF pairs as they are on disk, which the comparison in SaveAndLoadFile
// depends on. A file that can't be opened gives an empty string, not an error.
std::string readBytes(const std::wstring &path)
{
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::wstring &path, const std::string &bytes)
{
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file, so a load straight afterwards sees all the bytes.
    std::ofstream(std::filesystem::path(path), std::ios::binary) << bytes;
}

TEST(ZrNodeReader, EmptyAndBlankTextsAddNothing)
{
    ZrNodeClass empty;
    EXPECT_EQ(parse(empty, L"", 1), ZrNodeClass::readAtEnd);
    ZrNodeClass blank;
    // White space alone makes no text child and is no error, even in the mode that collects
    // children.
    EXPECT_EQ(parse(blank, L"  \n\t \n ", 7), ZrNodeClass::readAtEnd);
    EXPECT_EQ(blank.getChildCount(), 0u);
    EXPECT_FALSE(blank.hasErrors());
}

TEST(ZrNodeReader, ElementWithAttributesAndText)
{
    ZrNodeClass node;
    ASSERT_EQ(parse(node, L"<a x=\"1\" y='two words'>t</a>", 1), 0);
    EXPECT_STREQ(node.getTagName()->getString(), L"a");
    EXPECT_STREQ(node.getAttributeValueText(L"x", 1), L"1");
    EXPECT_STREQ(node.getAttributeValueText(L"y", 1), L"two words");
    ASSERT_EQ(node.getChildCount(), 1u);
    EXPECT_TRUE(node.firstChild()->isOneLineText());
    EXPECT_STREQ(node.firstChild()->getRawText()->getString(), L"t");
}

TEST(ZrNodeReader, SelfClosingElementsRoundTrip)
{
    // Three spellings of an empty element come out in one form, so the spelling in the source
    // isn't kept.
    for (const wchar_t *text : {L"<br/>", L"<br />", L"<br></br>"}) {
        ZrNodeClass node;
        ASSERT_EQ(parse(node, text, 1), 0) << text;
        EXPECT_TRUE(node.isEmptyElement()) << text;
        EXPECT_EQ(written(node, 0, 0), L"<br />") << text;
    }
}

TEST(ZrNodeReader, MisplacedEndTag)
{
    ZrNodeClass node;
    // The end tag for "a" arrives while "b" is still open, so the read of "b" fails first and the
    // outer read reports that as readChildFailed.
    EXPECT_EQ(parse(node, L"<a><b></a>", 1), ZrNodeClass::readChildFailed);
    const std::wstring misplaced = L"ZrNodeClass::loadNodeTree(): found misplaced end tag for \"a\" near/on line 1 - "
                                   L"end tag for \"b\" should come "
                                   L"first";
    // The parent's record carries the child's code and text in front of its own.
    EXPECT_EQ(errorText(node),
              L"2002071604: 2002071602: " + misplaced + L"; ZrNodeClass::loadNodeTree(): failed for a child node");
    // Of the two codes in the text, getCode() gives the outer one, that of the parent's record.
    EXPECT_EQ(node.getErrors()->getCode(), 2002071604u);
}

TEST(ZrNodeReader, StructuralErrors)
{
    // The result and the error text are separate columns because they can differ. The row with "/
    // x" records an error yet returns 0, while the declaration whose closing mark stands on the
    // next line returns readOpenDeclaration and leaves the text empty. The unclosed comment sits
    // inside "a", so its own code 2004120900 follows the parent's 2002071604; the unclosed CDATA
    // is the node itself, so only one code appears.
    struct Case {
        const wchar_t *text;
        int result;
        const wchar_t *error;
    } cases[] = {
        {L"<a>", ZrNodeClass::readEndOfText,
         L"2004120704: ZrNodeClass::loadNodeTree(): ran into end of file before end tag for \"a\"."},
        {L"<a checked>x</a>", ZrNodeClass::readNoEquals,
         L"2004120705: ZrNodeClass::loadNodeTree(): missing '=' for attribute \"checked\" for tag \"a\" near/on line "
         L"1"},
        {L"<a>\n<!-- never closed\n</a>", ZrNodeClass::readChildFailed,
         L"2002071604: 2004120900: ZrNodeClass::loadNodeTree(): missing '-->' after '<!--'; "
         L"ZrNodeClass::loadNodeTree(): failed for a child node"},
        {L"<![CDATA[ x", ZrNodeClass::readOpenCdata,
         L"2004120901: ZrNodeClass::loadNodeTree(): missing ']]>' after '<![CDATA['"},
        {L"<a/ x>", 0, L"2004120703: ZrNodeClass::loadNodeTree(): missing '>' after '/' near/on line 1"},
        {L"<?xml version=\"1.0\"\n?><a/>", ZrNodeClass::readOpenDeclaration, L""},
    };
    for (const Case &c : cases) {
        ZrNodeClass node;
        EXPECT_EQ(parse(node, c.text, 1), c.result) << c.text;
        EXPECT_EQ(errorText(node), c.error) << c.text;
    }
}

TEST(ZrNodeReader, CommentsAndCdata)
{
    ZrNodeClass root;
    // The four children cover a plain comment, CDATA whose "<" must not start a tag, an empty
    // comment and a comment of two lines. The empty one still counts as a child and as a text of
    // one line.
    ASSERT_EQ(parse(root, L"<r><!--x--><![CDATA[a<b]]><!----><!--one\ntwo--></r>", 1), 0);
    ASSERT_EQ(root.getChildCount(), 4u);
    ZrNodeClass *comment = root.getChild(0);
    EXPECT_TRUE(comment->isComment());
    EXPECT_TRUE(comment->isOneLineText());
    EXPECT_STREQ(comment->getRawText()->getString(), L"x");
    ZrNodeClass *cdata = root.getChild(1);
    EXPECT_TRUE(cdata->isCdata());
    EXPECT_STREQ(cdata->getRawText()->getString(), L"a<b");
    EXPECT_TRUE(root.getChild(2)->isOneLineText());
    ZrNodeClass *lines = root.getChild(3);
    EXPECT_TRUE(lines->isTextLines());
    EXPECT_EQ(lines->getTextLines()->getLineCount(), 2);
    // A child held as lines puts the end tag on a line of its own.
    EXPECT_EQ(written(root, 0, 0), L"<r><!--x--><![CDATA[a<b]]><!----><!--one\ntwo-->\n</r>");
}

TEST(ZrNodeReader, CommentsAndCdataEndingWithALineBreakKeepIt)
{
    for (const wchar_t *text : {L"<r><!--one\n--></r>", L"<r><![CDATA[a\n\n]]></r>", L"<r><!--\n--></r>"}) {
        ZrNodeClass root;
        ASSERT_EQ(parse(root, text, 1), 0) << text;
        // With indent -1 the writer adds no line breaks of its own, so a break lost from or added
        // to the end of the comment or CDATA would show in this comparison.
        EXPECT_EQ(written(root, -1, 0), text);
    }
}

TEST(ZrNodeReader, ReferencesAreDecodedAndWrittenBackEscaped)
{
    ZrNodeClass node;
    ASSERT_EQ(parse(node, L"<p t=\"&lt;&quot;\">a &amp; b &gt; c</p>", 1), 0);
    EXPECT_STREQ(node.firstChild()->getDecodedText()->getString(), L"a & b > c");
    EXPECT_STREQ(node.getAttributeValueText(L"t", 1), L"<\"");
    // The writer escapes again from the decoded characters: ">" goes out as a reference in the
    // text, and the double quote does so inside the attribute value.
    EXPECT_EQ(written(node, 0, 0), L"<p t=\"&lt;&quot;\">a &amp; b &gt; c</p>");
}

// A raw line feed, CR or tab in an attribute value reads as a space, so the writer gives them as
// references and the value survives writing and reading again.
TEST(ZrNodeReader, LineBreaksAndTabsInAttributeValuesSurviveWritingAndReading)
{
    ZrNodeClass node;
    ASSERT_EQ(parse(node, L"<p t=\"a&#xA;b&#xD;c&#x9;d e\">xy</p>", 1), 0);
    EXPECT_STREQ(node.getAttributeValueText(L"t", 1), L"a\nb\rc\td e");
    const std::wstring text = written(node, 0, 0);
    // The references return in the spelling of the input, hexadecimal with capital digits and no
    // leading zeros, while the plain space before "e" stays a space.
    EXPECT_EQ(text, L"<p t=\"a&#xA;b&#xD;c&#x9;d e\">xy</p>");
    ZrNodeClass back;
    ASSERT_EQ(parse(back, text.c_str(), 1), 0);
    EXPECT_STREQ(back.getAttributeValueText(L"t", 1), L"a\nb\rc\td e");
}

// Line feeds and carriage returns from references inside a text, and white space that opens
// the written text (the reader skips it before the first node), are written as references, so
// the text reads back the same: a reference is a character of its line in a text of one line or
// of several, never a line break. The first row is the fuzz input that found the first fault.
TEST(ZrNodeReader, LineBreaksInTextsAndLeadingWhiteSpaceSurviveWritingAndReading)
{
    struct Case {
        const wchar_t *text, *written;
    };
    // Position decides how a space is written. In "&#xA; <" the space still belongs to the white
    // space that opens the text, so it becomes &#x20;, whereas after "[" the two spaces stay
    // plain. Inside "a" a leading space stays plain as well, because the text is no longer the
    // first thing written. A lone "<" at the end adds nothing to the text.
    for (const Case &c :
         {Case{L"&#xA;", L"&#xA;"}, Case{L"&#x20;a b", L"&#x20;a b"}, Case{L"&#x9;&#x20;b\nc", L"&#x9;&#x20;b\nc"},
          Case{L"&#xA;a", L"&#xA;a"}, Case{L"b&#xA;< ", L"b&#xA;"}, Case{L"&#xA;< ", L"&#xA;"},
          Case{L"&#xA; <", L"&#xA;&#x20;"}, Case{L"[&#xA;  < ", L"[&#xA;  "},
          Case{L"&#x20;&#xA;x&#xA;y< ", L"&#x20;&#xA;x&#xA;y"}, Case{L"&#x20;&#xA;x&#xA;y", L"&#x20;&#xA;x&#xA;y"},
          Case{L"<a>&#xA;</a>", L"<a>&#xA;</a>"}, Case{L"<a>x&#xD;y\nz &#xA;</a>", L"<a>x&#xD;y\nz &#xA;</a>"},
          Case{L"<a> &#x20;x\ty</a>", L"<a>  x\ty</a>"}}) {
        ZrNodeClass node;
        ASSERT_EQ(parse(node, c.text, 1), 0) << c.text;
        const std::wstring once = written(node, -1, 0);
        EXPECT_EQ(once, c.written) << c.text;
        ZrNodeClass back;
        ASSERT_EQ(parse(back, once.c_str(), 1), 0) << c.text;
        // Comparing the second writing with the first shows that the output is stable: reading it
        // again neither loses characters nor adds further escapes.
        EXPECT_EQ(written(back, -1, 0), once) << c.text;
    }
    // Empty lines opening a text, which only code makes (the reader skips the line ends before
    // the first node), go as references too.
    ZrNodeClass built;
    built.setTextContent(L"\n\n  x");
    const std::wstring once = written(built, -1, 0);
    EXPECT_EQ(once, L"&#xA;&#xA;&#x20;&#x20;x");
    ZrNodeClass back;
    ASSERT_EQ(parse(back, once.c_str(), 1), 0);
    EXPECT_EQ(written(back, -1, 0), once);
}

TEST(ZrNodeReader, DeclarationIsSkippedBeforeTheFirstNodeOnly)
{
    ZrNodeClass root;
    // The declaration and the line breaks between elements make no children, so "a" and "b" are
    // children 0 and 1.
    ASSERT_EQ(parse(root, L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a/>\n<b/>\n", 7), ZrNodeClass::readAtEnd);
    ASSERT_EQ(root.getChildCount(), 2u);
    EXPECT_TRUE(root.getChild(0)->isNamed(L"a"));
    EXPECT_TRUE(root.getChild(1)->isNamed(L"b"));
    ZrNodeClass stray;
    // The stray end tag stops the reading with readEndTag, but the child completed before it stays
    // in the node.
    EXPECT_EQ(parse(stray, L"<a/></b>", 7), ZrNodeClass::readEndTag);
    EXPECT_EQ(stray.getChildCount(), 1u);
    EXPECT_EQ(errorText(stray), L"2004120702: loadNodeTreeAsChildren(): error loading child");
}

TEST(ZrNodeReader, NestingIsLimited)
{
    std::wstring deep;
    for (int i = 0; i < 100000; ++i)
        deep += L"<a>";
    ZrNodeClass root;
    // The nesting goes far beyond the limit, and the failed read must leave no half-built child
    // behind.
    EXPECT_EQ(parse(root, deep.c_str(), 7), ZrNodeClass::readChildFailed);
    EXPECT_EQ(root.getChildCount(), 0u);
    // The message is searched for and not compared whole, because enclosing elements put their own
    // text round a child's error, as MisplacedEndTag shows.
    EXPECT_NE(errorText(root).find(L"2026030100: ZrNodeClass::loadNodeTree(): elements nested deeper than 256 levels"),
              std::wstring::npos);

    std::wstring fits;
    // Exactly kMaxReadDepth levels must still be read, so the limit itself is allowed and only
    // deeper nesting is refused. This half follows the constant, while the message expected above
    // spells out 256.
    for (int i = 0; i < ZrNodeClass::kMaxReadDepth; ++i)
        fits += L"<a>";
    for (int i = 0; i < ZrNodeClass::kMaxReadDepth; ++i)
        fits += L"</a>";
    ZrNodeClass ok;
    EXPECT_EQ(parse(ok, fits.c_str(), 1), 0);
}

TEST(ZrNodeWriter, IndentedLines)
{
    ZrNodeClass r;
    r.setTagName(L"r");
    ZrNodeClass *e = r.addChildElement(L"e", 0);
    e->addAttribute(L"k", L"v");
    StrStoreEx t;
    t.setText(L"t", false);
    e->addChild(new ZrNodeClass());
    e->lastChild()->setText(&t, 0);
    r.addChildElement(L"f", 0);
    // Each level indents by one space. An element holding text stays on one line with it, since a
    // line break added there would become part of the text when read back.
    const std::wstring expected = L"<r>\n <e k=\"v\">t</e>\n <f />\n</r>";
    EXPECT_EQ(written(r, 0, 0), expected);
    ZrNodeClass withText;
    ASSERT_EQ(parse(withText, expected.c_str(), 1), 0);
    // Mode 1 keeps the line break and space in front of "e" as a text child, so "e" is child 1
    // here although it was child 0 in the tree that was written.
    EXPECT_STREQ(withText.getChild(1)->firstChild()->getRawText()->getString(), L"t");
    // Without texts, writing what was read gives the same lines.
    const std::wstring bare = L"<r>\n <e k=\"v\">\n  <g />\n </e>\n <f />\n</r>";
    ZrNodeClass back;
    ASSERT_EQ(parse(back, bare.c_str(), 1 | 4), 0);
    EXPECT_EQ(written(back, 0, 0), bare);
    EXPECT_EQ(written(r, -1, 0), L"<r><e k=\"v\">t</e><f /></r>");
    // Compact writing puts the end tag of "r" on the line of its last child, after one space, and
    // leaves the other lines as they were.
    EXPECT_EQ(written(r, 0, XmlWriteContext::writeCompact), L"<r>\n <e k=\"v\">t</e>\n <f /> </r>");
}

TEST(ZrNodeWriter, Outline)
{
    ZrNodeClass html;
    ASSERT_EQ(parse(html, L"<html lang=\"en\"><body><p>text</p></body></html>", 1), 0);
    // The flag marks only the start tag of "html" as implied. Its end tag gets (i) too because
    // markEndTagSeen() was never called on it, and the same goes for "p", although both end tags
    // stand in the source text. "body" is marked as seen and shows its source line, 9, instead.
    html.setFlags(ZrNodeClass::flagImpliedStart);
    html.getChild(0)->setEndTagLocation(new LocStore(9, 1));
    html.getChild(0)->markEndTagSeen();
    PointerArrayManagerT<LocStore> lineMap;
    FileStore out;
    XmlWriteContext context(
        &out, 0, XmlWriteContext::writeOutline | XmlWriteContext::writeSourceLines | XmlWriteContext::writeMarkImplied);
    // The map must be attached before toXmlText() runs, as it is filled during the writing.
    context.lineMap = &lineMap;
    html.toXmlText(context);
    StrStore text;
    out.getText(text, 0);
    // The outline leaves out attributes and text: neither lang nor the word in "p" appears. Each
    // level adds one bar and a space.
    EXPECT_STREQ(text.getString(), L"<html> (i)\n| <body>\n| | <p> </p> (i)\n| </body> (9)\n</html> (i)");
    // The map is indexed by output line, counted from 0, so 3 is the fourth line, the end tag of
    // "body".
    ASSERT_NE(lineMap.get(3), nullptr);
    EXPECT_EQ(lineMap.get(3)->getLine(), 9);
}

TEST(ZrNodeWriter, SaveAndLoadFile)
{
    markup_test::ScratchFolder folder("qm_markup_file");
    ZrNodeClass set;
    set.setTagName(L"msgidcfgset");
    ZrNodeClass *entry = set.addChildElement(L"msgidcfg", 0);
    entry->addAttribute(L"id", L"2019010100");
    entry->addAttribute(L"examplemsg", L"Zoë & \"friends\"");
    const std::wstring path = folder.file("out.xml");
    // 65001 is the code page number of UTF-8, which the declaration names and which turns the ë
    // into the bytes C3 AB.
    ASSERT_EQ(set.saveToFile(StrStore(path.c_str()), 65001, 0, 0, 1), 0);
    EXPECT_EQ(
        readBytes(path),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<msgidcfgset>\r\n"
        " <msgidcfg id=\"2019010100\" examplemsg=\"Zo\xC3\xAB &amp; &quot;friends&quot;\" />\r\n</msgidcfgset>\r\n");
    ZrNodeClass root;
    // The loaded node acts as a container, so the saved root element is its first child, and the
    // declaration isn't counted.
    EXPECT_EQ(root.loadFile(path.c_str(), 6), ZrNodeClass::readAtEnd);
    ASSERT_EQ(root.getChildCount(), 1u);
    EXPECT_TRUE(root.firstChild()->isNamed(L"msgidcfgset"));
    EXPECT_STREQ(root.firstChild()->firstChild()->getAttributeValueText(L"examplemsg", 1), L"Zoë & \"friends\"");

    EXPECT_EQ(root.loadFile(folder.file("missing.xml").c_str(), 6), ZrNodeClass::readFileFailed);
    // The pause is a static setting, so it is shortened for the whole class and not just for this
    // node. It keeps the save that must fail from holding up the run.
    ZrNodeClass::setSaveRetryPauseMs(1);
    EXPECT_EQ(set.saveToFile(StrStore(folder.file("no/such/dir.xml").c_str()), 65001, 0, 0, 1),
              ZrNodeClass::readFileFailed);
}

TEST(ZrNodeWriter, HugeFilesAreRefused)
{
    markup_test::ScratchFolder folder("qm_markup_huge");
    const std::wstring path = folder.file("huge.xml");
    {
        std::ofstream out(std::filesystem::path(path), std::ios::binary);
        // Seeking to kMaxFileBytes and putting one character makes the file exactly one byte
        // longer than the limit, without writing the rest. The inner scope closes the stream
        // before the load.
        out.seekp(ZrNodeClass::kMaxFileBytes);
        out.put('x');
    }
    ZrNodeClass root;
    EXPECT_EQ(root.loadFile(path.c_str(), 6), ZrNodeClass::readFileFailed);
    EXPECT_EQ(errorText(root), L"2026030101: ZrNodeClass::loadFile(): the file is larger than 64 MB");
    writeBytes(path, "<a/>");
    // Opening the file for writing cut it to four bytes, so the same path, loaded into the same
    // node after its failure, is now read normally.
    EXPECT_EQ(root.loadFile(path.c_str(), 6), ZrNodeClass::readAtEnd);
}

}  // namespace
