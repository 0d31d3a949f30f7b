#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/MessageClass.h"
#include "api/MsgStore.h"
#include "config/ZrNodeClass.h"
#include "text/FileStore.h"

namespace {

std::vector<std::wstring> linesOf(const FileStore &out)
{
    std::vector<std::wstring> lines;
    for (int64_t i = 0; i < out.getLineCount(); ++i)
        lines.emplace_back(out.getLine(i)->getString());
    return lines;
}

class MessageReportsTest : public testing::Test {
protected:
    MsgStore store{nullptr};

    MessageClass *add(int32_t type, const std::wstring &text, int64_t line, int64_t column, int32_t id,
                      const wchar_t *category = nullptr)
    {
        auto *m = new MessageClass(&store);
        LocStore where(line, column);
        m->set(&where, 1, -1, type, L"", id);
        m->editText().setStringAndStringLength(text.data(), static_cast<int64_t>(text.size()));
        if (category)
            m->setCategoryText(StrStore(category));
        store.push(m);
        (*store.counts.ofType(type))++;
        return m;
    }
};

using Lines = std::vector<std::wstring>;

TEST_F(MessageReportsTest, CsvListQuotesTextsAndKeepsLineBreaks)
{
    add(MessageClass::typeError, L"Say \"hi\"", 3, 7, 2024010100, L"Good \"Style\"");
    add(MessageClass::typeComment, L"two\nlines", -1, -1, -1)->categories |= MessageClass::categoryCss;
    FileStore out;
    out.addLine(L"stale", 0);
    store.writeCsv(out);
    EXPECT_EQ(linesOf(out), (Lines{L"linenum,charnum,charlength,type,group,category,msgid,msgtext",
                                   L"3,7,-1,error,normal,\"Good \"\"Style\"\"\",2024010100,\"Say \"\"hi\"\"\"",
                                   L"-1,-1,-1,comment,css,\"\",-1,\"two", L"lines\""}));
}

// Control characters from a document must not reach a report: XML forbids them outright and
// CSV readers stop at a NUL.
TEST_F(MessageReportsTest, HostileTextsCannotBreakEitherReport)
{
    using namespace std::string_literals;
    const std::wstring hostile = L"a<b>&c\"d']]>e\x01"
                                 L"f\x1b"
                                 L"g\0"
                                 L"h\xFFFF"
                                 L"i"s;
    ASSERT_EQ(hostile.size(), 21u);
    add(MessageClass::typeWarning, hostile, 1, 2, 7, L"cat<&\"\x02");

    FileStore csv;
    store.writeCsv(csv);
    ASSERT_EQ(csv.getLineCount(), 2);
    EXPECT_EQ(std::wstring(csv.getLine(1)->getString(), csv.getLine(1)->length()),
              L"1,2,-1,warning,normal,\"cat<&\"\"\xFFFD\",7,\"a<b>&c\"\"d']]>e\xFFFD"
              L"f\xFFFD"
              L"g\xFFFD"
              L"h\xFFFD"
              L"i\"");

    ZrNodeClass root;
    root.setTagName(L"document");
    store.writeXml(&root);
    FileStore xml;
    root.toXmlText(&xml, 0, 0);
    Lines lines = linesOf(xml);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], L"<document>");
    EXPECT_EQ(lines[1], L" <messagelist errors=\"0\" warnings=\"1\" messages=\"0\" comments=\"0\">");
    EXPECT_EQ(lines[2], L"  <message type=\"warning\" category=\"cat&lt;&amp;&quot;\xFFFD\" group=\"normal\" "
                        L"msgid=\"7\" linenum=\"1\" charnum=\"2\" charlength=\"-1\">"
                        L"a&lt;b&gt;&amp;c\"d']]&gt;e\xFFFD"
                        L"f\xFFFD"
                        L"g\xFFFD"
                        L"h\xFFFD"
                        L"i</message>");
    EXPECT_EQ(lines[3], L" </messagelist>");

    // Our own reader takes it back with the texts intact.
    xml.resetLocation();
    ZrNodeClass back;
    ASSERT_EQ(back.loadNodeTree(xml, 1), 0);
    const ZrNodeClass *message = back.findDescendant(StrStore(L"message"));
    ASSERT_NE(message, nullptr);
    EXPECT_STREQ(message->getAttributeValueText(L"category", 0), L"cat<&\"\xFFFD");
    StrStore text;
    message->getChild(0)->getText(text);
    EXPECT_STREQ(text.getString(), L"a<b>&c\"d']]>e\xFFFD"
                                   L"f\xFFFD"
                                   L"g\xFFFD"
                                   L"h\xFFFD"
                                   L"i");
}

TEST_F(MessageReportsTest, EmptyStoreWritesOnlyTheCountsAndHeader)
{
    ZrNodeClass root;
    root.setTagName(L"document");
    store.writeXml(&root);
    store.writeXml(nullptr);
    ASSERT_EQ(root.getChildCount(), 1u);
    EXPECT_FALSE(root.getChild(0)->hasChildren());
    FileStore csv;
    store.writeCsv(csv);
    EXPECT_EQ(csv.getLineCount(), 1);
}

}  // namespace
