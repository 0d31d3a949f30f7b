/*
 * Checks the result object of a validation run: the stores it makes when a run starts, its XML and
 * CSV reports, its base URL and text set, and what freeing it does to jobs. The fixture links a
 * job, a result and an engine by hand, and the tests push messages straight into the result's
 * store instead of validating a document. Starting the run has to come first, because it makes the
 * store that the messages go into. A report is then built when one of its lines is first asked
 * for.
 */
#include "api/ResultClass.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "EngineTestSupport.h"
#include "api/HandleTable.h"
#include "api/JobClass.h"
#include "api/MessageClass.h"
#include "config/ZrNodeClass.h"
#include "core/StrStore.h"
#include "engine/ValEngine.h"
#include "rules/lang/VarSet.h"
#include "rules/lang/VarStore.h"

namespace {

// A missing line becomes "(null)", so a comparison shows it as a mismatch instead of dereferencing
// null.
std::string narrow(const LineRef &line)
{
    return line ? toUtf8StdString(line->getString()) : std::string("(null)");
}

// A result with its engine, bound to a job, as a run leaves them.
class ResultClassTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        jobHandle = ZEQGetNewHandle(kNewJob);
        resultHandle = ZEQGetNewHandle(kNewResult);
        job = static_cast<JobClass *>(getHandle(jobHandle));
        result = static_cast<ResultClass *>(getHandle(resultHandle));
        engine = new ValEngine();
        engine->run().context.job = job;
        engine->run().context.result = result;
        job->engine = engine;
        result->engine = engine;
    }

    // Pushes a message at column 4. Raising the counter of its type is a separate step here; with
    // one error and one comment added, the XML message list shows errors 1 and comments 1.
    void addMessage(int32_t type, const wchar_t *text, int64_t line, int32_t id)
    {
        auto *m = new MessageClass(result->messages.get());
        LocStore where(line, 4);
        m->set(&where, 1, -1, type, text, id);
        result->messages->push(m);
        (*result->messages->counts.ofType(type))++;
    }

    int64_t jobHandle = -1;
    int64_t resultHandle = -1;
    JobClass *job = nullptr;
    ResultClass *result = nullptr;
    ValEngine *engine = nullptr;
};

TEST_F(ResultClassTest, RunStartMakesFreshStores)
{
    // A result with no engine or job bound cannot start a run and answers -2. Its context width is
    // 6025, against 150 after the successful start further down.
    ResultClass lone;
    EXPECT_EQ(lone.initialize(ResultClass::initRun), -2);
    EXPECT_EQ(lone.getContextWidth(), 6025);
    EXPECT_EQ(lone.initialize_CSV()->getLineCount(), 0);  // no store: not even the header

    job->settings.formatFlags = 128;
    ZrNodeClass idSet;
    engine->run().msgIdConfig = &idSet;
    // The flags and a counter are made non-zero first, so the zero checks below prove a reset and
    // not merely a new object.
    result->flags = 5;
    result->counters.add(9);
    ASSERT_EQ(result->initialize(ResultClass::initRun), 0);
    ASSERT_TRUE(result->messages);
    ASSERT_TRUE(result->structure);
    EXPECT_NE(result->messages->flags & MsgStore::flagMergeRepeats, 0u);
    EXPECT_EQ(result->messages->msgIdConfig, &idSet);
    EXPECT_EQ(result->counters.size(), 18u);
    for (uint64_t i = 0; i < result->counters.size(); ++i)
        EXPECT_EQ(result->counters.get(i), 0);
    EXPECT_EQ(result->flags, 0);
    EXPECT_GT(result->startTime, 0);
    EXPECT_EQ(result->structure->getTypeCounter(9), 0);
    EXPECT_EQ(result->getContextWidth(), 150);
    result->setContextWidth(40);
    EXPECT_EQ(result->getContextWidth(), 40);
    // idSet is a local of this test and the engine outlives it, so the engine must not keep the
    // address.
    engine->run().msgIdConfig = nullptr;
}

TEST_F(ResultClassTest, XmlReportNestsDocumentMessagesAndIsMadeOncePerRun)
{
    job->settings.setSourceFileName(L"dir/a&b.html");
    job->document.addLine(L"<p>", 0);
    job->document.addLine(L"x", 0);
    ASSERT_EQ(result->initialize(ResultClass::initRun), 0);
    addMessage(MessageClass::typeError, L"Bad <tag>", 2, 2024010100);
    addMessage(MessageClass::typeComment, L"Note", -1, -1);

    // Two messages make nine lines: 0 to 3 hold the declaration and the openings of root, document
    // and message list, 4 and 5 the messages, and 6 to 8 the closing tags.
    EXPECT_EQ(narrow(result->getXmlLine(0)), "<?xml version=\"1.0\"?>");
    // Matched by pattern, because the date and time change from run to run.
    std::string root = narrow(result->getXmlLine(1));
    EXPECT_THAT(root, testing::MatchesRegex("<documentlist generator=\"Quillmark\" generatorversion=\"2026\" "
                                            "generateddate=\"[0-9]{4}-[0-9]{2}-[0-9]{2}\" "
                                            "generatedtime=\"[0-9]{2}:[0-9]{2}:[0-9]{2}\">"));
    EXPECT_EQ(narrow(result->getXmlLine(2)), " <document location=\"dir/a&amp;b.html\" lines=\"2\" bytes=\"" +
                                                 std::to_string(job->document.getTextLength(0)) + "\">");
    EXPECT_EQ(narrow(result->getXmlLine(3)),
              "  <messagelist errors=\"1\" warnings=\"0\" messages=\"0\" comments=\"1\">");
    EXPECT_EQ(narrow(result->getXmlLine(4)),
              "   <message type=\"error\" category=\"\" group=\"normal\" msgid=\"2024010100\" linenum=\"2\" "
              "charnum=\"4\" charlength=\"-1\">Bad &lt;tag&gt;</message>");
    EXPECT_EQ(narrow(result->getXmlLine(8)), "</documentlist>");
    EXPECT_EQ(result->getXmlLine(9), nullptr);

    // Asked again in the same run, the report is not rebuilt.
    addMessage(MessageClass::typeWarning, L"Late", 1, -1);
    // The answer 1 goes with a report left as it was. A rebuild would add the late warning as a
    // tenth line, and index 9 would exist.
    EXPECT_EQ(result->initialize(ResultClass::initXmlBuffer | ResultClass::initWriteXml), 1);
    EXPECT_EQ(result->getXmlLine(9), nullptr);
    EXPECT_EQ(narrow(result->getCsvLine(0)), "linenum,charnum,charlength,type,group,category,msgid,msgtext");
    EXPECT_EQ(narrow(result->getCsvLine(1)), "2,4,-1,error,normal,\"\",2024010100,\"Bad <tag>\"");
    EXPECT_EQ(result->getCsvLine(4), nullptr);

    // A new run drops both.
    ASSERT_EQ(result->initialize(ResultClass::initRun), 0);
    EXPECT_FALSE(result->xmlBuffer);
    EXPECT_FALSE(result->csvBuffer);
    // The new run has an empty message store, so there is no line after the header.
    EXPECT_EQ(narrow(result->getCsvLine(1)), "(null)");
}

// The report writes its messages one element at a time into the frame of the tree: line for
// line it is the whole tree written at once, texts with line breaks and escapes included.
TEST_F(ResultClassTest, XmlReportIsTheWholeTreeWritten)
{
    job->settings.setSourceFileName(L"a.html");
    job->document.addLine(L"<p>", 0);
    ASSERT_EQ(result->initialize(ResultClass::initRun), 0);
    addMessage(MessageClass::typeError, L"Two\nlines & <b>", 1, 2024010100);
    addMessage(MessageClass::typeWarning, L"", 1, -1);
    addMessage(MessageClass::typeError, L"Ends in a break\n", 2, -1);
    addMessage(MessageClass::typeComment, L"\u0001 \"quoted\"", -1, -1);

    // The expected text is put together by hand: the declaration, left open, and then a root node
    // holding the document node.
    FileStore whole;
    whole.addLine(L"<?xml version=\"1.0\"?>", FileStore::addLeaveOpen);
    ZrNodeClass root;
    root.setTagName(L"documentlist");
    root.addChild(ResultClass::writeXmlDocument(job, result));
    root.toXmlText(&whole, 0, 0);

    const std::string rootLine = "<documentlist generator=\"Quillmark\"";
    ASSERT_EQ(result->initialize(ResultClass::initXmlBuffer | ResultClass::initWriteXml), 0);
    ASSERT_EQ(result->xmlBuffer->getLineCount(), whole.getLineCount());
    for (int64_t i = 0; i < whole.getLineCount(); ++i) {
        if (i == 1)
            EXPECT_EQ(narrow(result->getXmlLine(i)).substr(0, rootLine.size()), rootLine);
        else
            EXPECT_EQ(narrow(result->getXmlLine(i)), narrow(whole.getLine(i))) << i;
    }
    // Two stores can hold equal texts while the last line of one is still open, so that state
    // needs its own check.
    EXPECT_EQ(result->xmlBuffer->getCursorState().lastLineOpen, whole.getCursorState().lastLineOpen);
}

TEST_F(ResultClassTest, XmlDocumentWithoutStoreOrJob)
{
    // The caller owns the returned tree. Without job and result it is a bare node and not null;
    // with a job but no message store it has no children and reports 0 lines.
    std::unique_ptr<ZrNodeClass> bare(ResultClass::writeXmlDocument(nullptr, nullptr));
    EXPECT_EQ(bare->getAttributeCount(), 0u);
    ResultClass lone;
    std::unique_ptr<ZrNodeClass> document(ResultClass::writeXmlDocument(job, &lone));
    EXPECT_EQ(document->getChildCount(), 0u);
    EXPECT_STREQ(document->getAttributeValueText(L"lines", 0), L"0");
}

TEST_F(ResultClassTest, BaseUrlDropsItsFragment)
{
    // A fragment takes no part in resolving links, so it is cut before the URL is kept. Passing
    // null later empties the text but leaves the text object in place.
    result->setBaseUrl(L"https://example.com/dir/page.html#top");
    ASSERT_TRUE(result->baseUrlText);
    EXPECT_STREQ(result->baseUrlText->getString(), L"https://example.com/dir/page.html");
    EXPECT_EQ(result->basePathMapped, 0);
    EXPECT_EQ(result->resolveFlags, ResultClass::kDefaultResolveFlags);
    ASSERT_TRUE(result->baseUrl);
    result->setBaseUrl(nullptr);
    EXPECT_TRUE(result->baseUrlText->isEmpty());
}

TEST_F(ResultClassTest, TextSetCountsEveryAddition)
{
    // The set tells "a" from "A": three additions raise the counter to 3 but leave two members.
    result->addToSet(StrStore(L"a"));
    result->addToSet(StrStore(L"a"));
    result->addToSet(StrStore(L"A"));
    EXPECT_EQ(result->counters.get(ResultClass::kAddToSetCounter), 3);
    ASSERT_TRUE(result->textSet);
    ASSERT_NE(result->textSet->getSet(), nullptr);
    EXPECT_EQ(result->textSet->getSet()->size(), 2u);
    result->compact();
}

TEST_F(ResultClassTest, FreeingTheResultLeavesNoJobPointingAtItsEngine)
{
    // A second job shares the engine, so clearing just the pointer of the job bound to the result
    // would not pass. Both jobs stay alive and are read after the result is gone.
    int64_t other = ZEQGetNewHandle(kNewJob);
    static_cast<JobClass *>(getHandle(other))->engine = engine;
    EXPECT_EQ(ZEQFreeHandle(resultHandle, 0), resultHandle);
    EXPECT_EQ(job->engine, nullptr);
    EXPECT_EQ(static_cast<JobClass *>(getHandle(other))->engine, nullptr);
}

}  // namespace
