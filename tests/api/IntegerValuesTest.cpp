/*
 * Checks the calls that read and write integers by identifier on configurations, jobs and results.
 * The fixture creates one handle of each kind, and the tests go behind the numbers to the objects
 * where they need data that a run would leave, such as messages, an outline or rule variables.
 * Plain getters return a status and put the value in an out parameter, while the forms ending in
 * Value return the value itself or an error code in its place. An identifier that doesn't fit
 * answers -3 on a configuration, -4 on a job and -5 on a result. Messages are indexed from 1, tag
 * names and array elements from 0.
 */
#include "api/IntegerValues.h"

#include <gtest/gtest.h>

#include <string>

#include "EngineTestSupport.h"
#include "api/ConfigClass.h"
#include "api/JobClass.h"
#include "api/MessageClass.h"
#include "api/ResultClass.h"
#include "config/CfgStore.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

class IntegerValuesTest : public EngineTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run before the handles are created. The three made here are also
        // the ones that the count in the last test expects.
        EngineTest::SetUp();
        config = ZEQGetNewHandle(kNewConfiguration | kNewPrivate);
        job = ZEQGetNewHandle(kNewJob);
        result = ZEQGetNewHandle(kNewResult);
    }

    // Reads an integer that must be available. The start value -99 is expected by no test, so a
    // getter that leaves its out parameter untouched shows up in the comparison.
    int64_t get(int64_t handle, int32_t id)
    {
        int64_t out = -99;
        EXPECT_EQ(ZEQGetInteger(handle, id, &out), 0) << id;
        return out;
    }

    // These two cast without checking the kind, so they hold only while job and result still name
    // the handles made in SetUp.
    JobClass &jobObject() { return *static_cast<JobClass *>(getHandle(job)); }
    ResultClass &resultObject() { return *static_cast<ResultClass *>(getHandle(result)); }

    // Gives the result an engine and a fresh run, as a run leaves it.
    ResultClass &runResult()
    {
        ResultClass &r = resultObject();
        // The engine is handed to the result, and its run context is pointed back at the result
        // before initialize is called.
        r.engine = new ValEngine();
        r.engine->run().context.result = &r;
        // The message list and the outline are used by the tests only after this call.
        EXPECT_EQ(r.initialize(ResultClass::initRun), 0);
        return r;
    }

    // Adds a message by hand. Column 3, number 7, id 2024010100 and flags 0x40 are fixed because
    // the table in MessagesAreCountedFromOne expects them. The count for the type is raised
    // separately from the push, and the two have to stay in step.
    void addMessage(ResultClass &r, int32_t type, int64_t line, uint32_t status = 0)
    {
        auto *m = new MessageClass(r.messages.get());
        LocStore where(line, 3);
        m->set(&where, 7, -1, type, L"text", 2024010100);
        // Added with OR after set, so status bits that set has put there are kept.
        m->status |= status;
        m->setFlags(0x40);
        r.messages->push(m);
        (*r.messages->counts.ofType(type))++;
    }

    // -1 names no handle, so a test can't mistake an unset field for slot 0.
    int64_t config = -1;
    int64_t job = -1;
    int64_t result = -1;
};

TEST_F(IntegerValuesTest, NullOutPointerAndMissingHandleAreReported)
{
    CaptureStderr();
    EXPECT_EQ(ZEQGetInteger(config, kIntLineLength, nullptr), -6);
    int64_t out = 5;
    EXPECT_EQ(ZEQGetInteger(1000, kIntLineLength, &out), -2);
    // The out parameter held 5 before the call; a bad handle overwrites it with -1, so no stale
    // value is left for the caller.
    EXPECT_EQ(out, -1);
    EXPECT_EQ(ZEQSetInteger(1000, kIntLineLength, 1), -2);
    EXPECT_EQ(GetCapturedStderr(), errorLine("ZEQGetInteger", "value pointer is nullptr") +
                                       errorLine("ZEQGetInteger", "bad handle") +
                                       errorLine("ZEQSetInteger", "bad handle"));
}

TEST_F(IntegerValuesTest, UnknownIdentifiersAnswerTheCodeOfTheKind)
{
    CaptureStderr();
    int64_t out = 0;
    EXPECT_EQ(ZEQGetInteger(config, 5000, &out), -3);
    EXPECT_EQ(ZEQGetInteger(job, 4000, &out), -4);
    EXPECT_EQ(ZEQGetInteger(result, 4000, &out), -5);
    // Not every identifier that can be written can be read: this one and kIntNone6005 are refused
    // here but accepted by the setter below.
    EXPECT_EQ(ZEQGetInteger(config, kIntNone4004, &out), -3);
    EXPECT_EQ(ZEQGetInteger(job, kIntLineEndStyle, &out), -4);
    EXPECT_EQ(ZEQGetInteger(result, kIntNone6005, &out), -5);
    EXPECT_EQ(out, -1);
    // Read-only identifiers refuse to be set although they can be read.
    EXPECT_EQ(ZEQSetInteger(config, kIntNsgmlsTimeout, 1), -3);
    EXPECT_EQ(ZEQSetInteger(job, kIntDocumentLines, 1), -4);
    EXPECT_EQ(ZEQSetInteger(result, kIntErrors, 1), -5);
    const std::string line = errorLine("ZEQGetInteger", "bad value identifier parameter passed to function");
    // Compares only the first report, as the capture goes on to hold those of later calls too.
    EXPECT_EQ(GetCapturedStderr().substr(0, line.size()), line);
    // Accepted and ignored.
    EXPECT_EQ(ZEQSetInteger(config, kIntNone4004, 9), 0);
    EXPECT_EQ(ZEQSetInteger(job, kIntNone5017, 9), 0);
    EXPECT_EQ(ZEQSetInteger(result, kIntNone6005, 9), 0);
}

TEST_F(IntegerValuesTest, ConfigurationDefaultsAndOptions)
{
    EXPECT_EQ(get(config, kIntLineLength), 70);
    EXPECT_EQ(get(config, kIntRedirectedLinksType), 2);
    EXPECT_EQ(get(config, kIntFastResponseTime), 1000);
    EXPECT_EQ(get(config, kIntSlowResponseTime), 3000);
    EXPECT_EQ(get(config, kIntTidyTimeout), 20);
    // Unlike kIntNone4004, this identifier can be read and simply answers -1.
    EXPECT_EQ(get(config, kIntNone4007), -1);
    EXPECT_EQ(get(config, kIntHasMsgIdCfg), 0);
    EXPECT_EQ(ZEQSetInteger(config, kIntMaximumErrors, 1000), 0);
    EXPECT_EQ(get(config, kIntMaximumErrors), 1000);
    EXPECT_EQ(ZEQSetInteger(config, kIntLineLength, 90), 0);
    EXPECT_EQ(get(config, kIntLineLength), 90);

    // Without a loaded database: 0 and -1.
    EXPECT_EQ(get(config, kIntModeCount), -1);
    EXPECT_EQ(get(config, kIntCfgStoreFlags), -1);
    // The flags belong to the store, so it has to exist before they can be set.
    static_cast<ConfigClass *>(getHandle(config))->prepareStores(1);
    EXPECT_EQ(ZEQSetInteger(config, kIntCfgStoreFlags, 1), 0);
    // Setting adds bits and doesn't replace them: 1 and then 4 give 5. Plain assignment would
    // leave 4, and the mask ignores other bits that may be set.
    EXPECT_EQ(ZEQSetInteger(config, kIntCfgStoreFlags, 4), 0);
    EXPECT_EQ(get(config, kIntCfgStoreFlags) & 5, 5);
}

TEST_F(IntegerValuesTest, JobNumbersAndTheirSideEffects)
{
    EXPECT_EQ(get(job, kIntJobType), -1);
    EXPECT_EQ(get(job, kIntInputKind), 2);
    EXPECT_EQ(get(job, kIntModeIndex), -1);
    EXPECT_EQ(get(job, kIntCodePage), -1);
    EXPECT_EQ(get(job, kIntDocTypeFlags), 1024);

    // A reference into the job, so that changes made through the interface can be seen in fields
    // next to the one that was set.
    JobSettings &s = jobObject().settings;
    // Setting the job type also sets the line end style: type 6 gives style 4, type 5 gives style
    // 5.
    ZEQSetInteger(job, kIntJobType, 6);
    EXPECT_EQ(s.lineEndStyle, 4);
    ZEQSetInteger(job, kIntJobType, 5);
    EXPECT_EQ(s.lineEndStyle, 5);

    // Code page 65001, which is UTF-8, also raises bit 0x800000 in the job flags; any change to
    // another page such as 1252 has to take it away again.
    ZEQSetInteger(job, kIntCodePage, 65001);
    EXPECT_NE(get(job, kIntJobFlags) & 0x800000, 0);
    ZEQSetInteger(job, kIntCodePage, 1252);
    EXPECT_EQ(get(job, kIntJobFlags) & 0x800000, 0);
    EXPECT_EQ(get(job, kIntCodePage), 1252);

    // Encoding bits: the first of 1, 2, 4, 8 the value holds; 8 is never cleared.
    struct Case {
        uint32_t before;
        int32_t set;
        uint32_t after;
    } cases[] = {{0x105, 6, 0x102}, {0x7, 8, 0x8}, {0x9, 0, 0x8}, {0x3, 0, 0x0}, {0, 0x10, 0}};
    // With 0x105 and 6, the value holds 2 and 4, so 2 wins; bits 1 and 4 are cleared and 0x100 is
    // kept, giving 0x102. With 0x9 and 0, bit 1 goes but 8 stays. The value 0x10 holds none of the
    // four bits, so 0 remains 0.
    for (const Case &c : cases) {
        s.documentFlags = c.before;
        EXPECT_EQ(ZEQSetInteger(job, kIntEncodingBits, c.set), 0);
        EXPECT_EQ(s.documentFlags, c.after) << c.before << " " << c.set;
    }

    ZEQSetInteger(job, kIntJobFlags, -1);
    EXPECT_EQ(get(job, kIntJobFlags), 0xFFFFFFFFll);  // whole words read unsigned
    ZEQSetInteger(job, kIntDocumentWord, 77);
    EXPECT_EQ(get(job, kIntDocumentWord), 77);

    jobObject().document.addLine(L"a", 0);
    jobObject().document.addLine(L"b", 0);
    EXPECT_EQ(get(job, kIntDocumentLines), 2);
    ZEQSetInteger(job, kIntEmptyDocument, 1);  // only 0 empties
    EXPECT_EQ(get(job, kIntDocumentLines), 2);
    ZEQSetInteger(job, kIntEmptyDocument, 0);
    EXPECT_EQ(get(job, kIntDocumentLines), 0);
    // Emptying removes the lines only; the word set to 77 beforehand is kept.
    EXPECT_EQ(get(job, kIntDocumentWord), 77);
}

TEST_F(IntegerValuesTest, ResultWithoutStoresReadsZeroCounts)
{
    EXPECT_EQ(get(result, kIntErrors), 0);
    EXPECT_EQ(get(result, kIntMessageCount), 0);
    EXPECT_EQ(get(result, kIntTagNameCount), 0);
    // Without a run the width reads 6025; once runResult has prepared the result, the same
    // identifier reads 150.
    EXPECT_EQ(get(result, kIntContextWidth), 6025);
    EXPECT_EQ(get(result, kIntAlwaysMinus6009), -1);
    EXPECT_EQ(get(result, kIntZero6018), 0);
    EXPECT_EQ(get(result, kIntResolveStatus), 0);
    EXPECT_EQ(get(result, kIntOutputLines), 0);  // no engine: no report to complete
    int64_t out = 0;
    // A message that doesn't exist is no error: the call succeeds and the value is -1. A tag name
    // index without a name, below, fails with -6.
    EXPECT_EQ(ZEQGetInteger2(result, kIntMessageType, 1, &out), 0);
    EXPECT_EQ(out, -1);
    CaptureStderr();
    EXPECT_EQ(ZEQGetInteger2(result, ZEQRESULTTAGCOUNTOPEN, 0, &out), -6);
    EXPECT_EQ(GetCapturedStderr(),
              errorLine("ZEQGetInteger2",
                        "bad index for ZEQRESULTTAGCOUNTCLOSE, ZEQRESULTTAGCOUNTOPEN, or ZEQRESULTTAGCOUNTUSED"));
}

TEST_F(IntegerValuesTest, BlankLinesCollapseOnlyWhenTwoFollowEachOther)
{
    FileStore &text = resultObject().outputText;
    for (const wchar_t *line : {L"one", L"", L"  ", L"two", L""})
        text.addLine(line, 0);
    // Only the value 1 collapses; 2 is accepted and leaves all five lines.
    EXPECT_EQ(ZEQSetInteger(result, kIntCollapseBlankLines, 2), 0);
    EXPECT_EQ(text.getLineCount(), 5);
    // The answer is the number of lines removed, so a positive result is success here: 5 - 2 = 3.
    EXPECT_EQ(ZEQSetInteger(result, kIntCollapseBlankLines, 1), 2);
    ASSERT_EQ(text.getLineCount(), 3);
    // Being at index 2 means that one line is still left between this text and the first, and that
    // the line after it was dropped.
    EXPECT_STREQ(text.getLine(2)->getString(), L"two");
    text.addLine(L"", 0);
    // With no two blank lines in a row, nothing is removed, not even the one at the end.
    EXPECT_EQ(ZEQSetInteger(result, kIntCollapseBlankLines, 1), 0);
    EXPECT_EQ(text.getLineCount(), 4);

    text.addLine(L"&lt;&amp;", 0);
    // Decodes the stored text in place. The new line has index 4 because four lines came before
    // it.
    EXPECT_EQ(ZEQSetInteger(result, kIntDecodeReferences, 1), 0);
    EXPECT_STREQ(text.getLine(4)->getString(), L"<&");
}

TEST_F(IntegerValuesTest, MessagesAreCountedFromOne)
{
    ResultClass &r = runResult();
    addMessage(r, MessageClass::typeError, 4);
    addMessage(r, MessageClass::typeWarning, 9, MessageClass::statusForced);
    EXPECT_EQ(get(result, kIntErrors), 1);
    EXPECT_EQ(get(result, kIntWarnings), 1);
    EXPECT_EQ(get(result, kIntMessageCount), 2);
    EXPECT_EQ(get(result, kIntContextWidth), 150);
    ZEQSetInteger(result, kIntContextWidth, 20);
    EXPECT_EQ(get(result, kIntContextWidth), 20);

    struct Case {
        int32_t id;
        int64_t index;
        int64_t expected;
    } cases[] = {
        {kIntMessageType, 0, -1},     {kIntMessageType, 1, 1},       {kIntMessageType, 2, 2},
        {kIntMessageType, 3, -1},     {kIntMessageLine, 2, 9},       {kIntMessageChar, 1, 3},
        {kIntMessageLength, 1, -1},   {kIntMessageNumber, 1, 7},     {kIntMessageId, 1, 2024010100},
        {kIntMessageFlags, 1, 0x40},  {kIntMessageNotForced, 1, 1},  {kIntMessageNotForced, 2, 0},
        {kIntMessageNotForced, 9, 1}, {kIntMessageRepeats, 1, 0},    {kIntResultCounter, 17, 0},
        {kIntResultCounter, 18, -1},  {kIntAlwaysMinus15012, 0, -1}, {kIntStructureItemLine, 0, -1},
    };
    // Indexes 0 and 3 lie outside the two messages, so the call succeeds with -1. A missing
    // message counts as not forced, so index 9 gives 1, while the forced message 2 gives 0.
    // Counter 17 can be read and 18 is past the end.
    for (const Case &c : cases) {
        int64_t out = -99;
        EXPECT_EQ(ZEQGetInteger2(result, c.id, c.index, &out), 0) << c.id;
        EXPECT_EQ(out, c.expected) << c.id << " " << c.index;
        EXPECT_EQ(ZEQGetInteger2Value(result, c.id, c.index), c.expected);
    }
    EXPECT_EQ(ZEQSetInteger2(result, kIntMessageLine, 1, 40), 0);
    EXPECT_EQ(ZEQGetInteger2Value(result, kIntMessageLine, 1), 40);
    // Writing to a missing message fails with -1 as the status, whereas reading one succeeds and
    // gives -1 as the value.
    EXPECT_EQ(ZEQSetInteger2(result, kIntMessageLine, 5, 40), -1);

    CaptureStderr();
    int64_t out = 0;
    EXPECT_EQ(ZEQGetInteger2(result, kIntMessageType, 1, nullptr), -8);
    // The kind of the handle decides the code: a message identifier on a job is an unknown
    // identifier there, hence -4.
    EXPECT_EQ(ZEQGetInteger2(job, kIntMessageType, 1, &out), -4);
    EXPECT_EQ(ZEQGetInteger2(result, 15019, 1, &out), -5);
    EXPECT_EQ(ZEQSetInteger2(result, kIntMessageType, 1, 1), -5);
    // Ends the capture and drops the text, since only the codes matter here. GoogleTest allows one
    // stderr capture at a time, so it can't be left open.
    GetCapturedStderr();
}

// Every field of a message reads back through the interface as set, however narrowly the record
// keeps it: places, numbers, ids and flags at the edges of the record's fields and past them,
// packed texts and their leading numbers, on messages past the list's first chunks.
TEST_F(IntegerValuesTest, MessageFieldsReadBackAtEveryWidth)
{
    ResultClass &r = runResult();
    struct Row {
        // The rows take values on both sides of a limit, such as 32766 and 32767 or INT32_MAX and
        // one more, and some that need more than 32 bits, such as 1 << 40.
        int64_t line, column, length;
        int32_t number, id;
        uint32_t flags;
        int32_t type;
        const wchar_t *text;
        // The numbers in brackets that lead the text: "[12] [3] A text" gives 12 and 3, "[7] é"
        // gives 7 and -1, and a text without brackets gives -1 twice.
        int64_t flag, flag2;
    } rows[] = {
        {1, 1, 1, 1, 2024010100, 0x40, MessageClass::typeError, L"[12] [3] A text", 12, 3},
        {INT32_MAX, INT32_MAX, 32766, INT32_MAX, INT32_MAX, 0xFFFFFFFF, MessageClass::typeWarning, L"x", -1, -1},
        {int64_t{1} << 40, int64_t{1} << 33, int64_t{1} << 35, -5, -1, 0, MessageClass::typeComment, L"[7] é", 7, -1},
        {-1, -1, -1, 0, 0, 0x38000, MessageClass::typeMessage, L"A text", -1, -1},
        {5, int64_t{INT32_MAX} + 1, 32767, INT32_MIN, INT32_MIN, 1, MessageClass::typeError, L"[4] [5] A text", 4, 5},
    };
    constexpr int kCopies = 250;  // past the list's first chunks
    for (int copy = 0; copy < kCopies; copy++)
        for (const Row &row : rows) {
            auto *m = new MessageClass(r.messages.get());
            const LocStore where(row.line, row.column, row.length);
            m->set(&where, row.number, -1, row.type, row.text, row.id);
            m->setFlags(row.flags);
            // Comes after set, which supplies the text to pack. The full text, brackets included,
            // has to come back at the end of the second loop.
            m->packText();
            r.messages->push(m);
        }
    // 250 copies of 5 rows make 1250 messages. The counts by type aren't raised here, so this
    // total can't depend on them.
    ASSERT_EQ(get(result, kIntMessageCount), kCopies * 5);
    // The interface counts messages from 1 and the list from 0, hence the index - 1 when the text
    // is fetched from the list.
    int64_t index = 1;
    for (int copy = 0; copy < kCopies; copy++)
        for (const Row &row : rows) {
            SCOPED_TRACE(index);
            EXPECT_EQ(ZEQGetInteger2Value(result, kIntMessageLine, index), row.line);
            EXPECT_EQ(ZEQGetInteger2Value(result, kIntMessageChar, index), row.column);
            EXPECT_EQ(ZEQGetInteger2Value(result, kIntMessageLength, index), row.length);
            EXPECT_EQ(ZEQGetInteger2Value(result, kIntMessageNumber, index), row.number);
            EXPECT_EQ(ZEQGetInteger2Value(result, kIntMessageId, index), row.id);
            // Flags of 0xFFFFFFFF have to read as 4294967295 and not as -1.
            EXPECT_EQ(ZEQGetInteger2Value(result, kIntMessageFlags, index), row.flags);
            EXPECT_EQ(ZEQGetInteger2Value(result, kIntMessageType, index), row.type);
            EXPECT_EQ(ZEQGetInteger2Value(result, kIntMessageFlag, index), row.flag);
            EXPECT_EQ(ZEQGetInteger2Value(result, kIntMessageFlag2, index), row.flag2);
            EXPECT_EQ(r.messages->at(static_cast<uint64_t>(index - 1))->getText().getString(), std::wstring(row.text));
            index++;
        }
}

TEST_F(IntegerValuesTest, TagNameCountsComeFromTheOutline)
{
    ResultClass &r = runResult();
    StrStoreEx name;
    name.setText(L"p", true);
    // The kind is left at its default, which the counts below take as an opening tag.
    StructureItem start;
    start.text = &name;
    r.structure->addItem(&start);
    StructureItem implied;
    implied.kind = StructureItem::kindImpliedStartTag;
    implied.text = &name;
    implied.setImplied();
    r.structure->addItem(&implied);
    StructureItem end;
    end.kind = StructureItem::kindEndTag;
    end.text = &name;
    r.structure->addItem(&end);
    // Three items share the name "p", so there is one name, at index 0.
    EXPECT_EQ(get(result, kIntTagNameCount), 1);
    // The implied start tag isn't counted as open, so two start items give 1 here.
    EXPECT_EQ(ZEQGetInteger2Value(result, ZEQRESULTTAGCOUNTOPEN, 0), 1);
    EXPECT_EQ(ZEQGetInteger2Value(result, ZEQRESULTTAGCOUNTCLOSE, 0), 1);
    EXPECT_EQ(ZEQGetInteger2Value(result, ZEQRESULTTAGCOUNTUSED, 0), 2);
    CaptureStderr();
    // Index 1 is past the only name. This form has no separate status, so the error code -6
    // arrives in place of the count.
    EXPECT_EQ(ZEQGetInteger2Value(result, ZEQRESULTTAGCOUNTUSED, 1), -6);
    GetCapturedStderr();
}

TEST_F(IntegerValuesTest, RuleVariablesStayReadableThroughTheResult)
{
    CaptureStderr();
    int64_t out = 0;
    EXPECT_EQ(ZEQGetInteger4W(result, kIntSymbolIndex, L"count", &out), -6);
    EXPECT_EQ(ZEQGetInteger2(result, kIntSymbolElementCount, 0, &out), -7);
    int32_t element = 0;
    // Without an engine this call still answers 0, unlike the two before it, and the missing value
    // shows only in the report.
    EXPECT_EQ(ZEQGetInteger7(result, kIntSymbolElement, 0, 0, &element), 0);
    EXPECT_EQ(GetCapturedStderr(), errorLine("ZEQGetInteger4W", "could not get symbol index") +
                                       errorLine("ZEQGetInteger2", "could not get value count") +
                                       errorLine("ZEQGetInteger7", "could not get symbol value"));

    ResultClass &r = runResult();
    // The variables live in the interpreter of the result's engine, so runResult has to come
    // first.
    SymbolValueStore &variables = r.engine->getInterpreter()->getVariables();
    variables.setVariableInt(L"count", 12);
    // Each call appends an element, so "list" holds "5" at index 0 and "6" at index 1.
    variables.addArrayValue(L"list", L"5");
    variables.addArrayValue(L"list", L"6");
    // The wide and the narrow form of the call look names up in the same variables; the index they
    // answer is what the element calls take.
    const int64_t count = ZEQGetInteger4WValue(result, kIntSymbolIndex, L"count");
    const int64_t list = ZEQGetInteger4Value(result, kIntSymbolIndex, "list");
    EXPECT_GE(count, 0);
    EXPECT_GE(list, 0);
    EXPECT_EQ(ZEQGetInteger4WValue(result, kIntSymbolIndex, L"missing"), -1);
    EXPECT_EQ(ZEQGetInteger2Value(result, kIntSymbolElementCount, list), 2);
    EXPECT_EQ(ZEQGetInteger2Value(result, kIntSymbolElementCount, 0x1a000000), -1);
    // The elements were stored as text and are read back as numbers.
    EXPECT_EQ(ZEQGetInteger7Value(result, kIntSymbolElement, list, 1), 6);
    // A plain variable is read as element 0.
    EXPECT_EQ(ZEQGetInteger7Value(result, kIntSymbolElement, count, 0), 12);
    EXPECT_EQ(ZEQGetInteger7Value(result, kIntSymbolElement, list, 5), -1);
}

TEST_F(IntegerValuesTest, EngineWideIntegers)
{
    int32_t out = 0;
    // A known identifier without a value answers -1, both as status and in the out parameter; an
    // unknown one answers -3.
    EXPECT_EQ(ZEQGetInteger6(kIntNone30000, &out), -1);
    EXPECT_EQ(out, -1);
    EXPECT_EQ(ZEQSetInteger6(kIntNone29000), 0);
    EXPECT_EQ(ZEQSetPointer(kPointerNone30003), 0);
    CaptureStderr();
    // Identifier 1 is unknown as well, so -4 shows that the null pointer is noticed first.
    EXPECT_EQ(ZEQGetInteger6(1, nullptr), -4);
    EXPECT_EQ(ZEQGetInteger6(1, &out), -3);
    EXPECT_EQ(ZEQSetPointer(30001), -3);
    GetCapturedStderr();
    // The three handles from SetUp; freeing one lowers the count at once.
    EXPECT_EQ(ZEQCountHandles(), 3);
    ZEQFreeHandle(job, 0);
    EXPECT_EQ(ZEQCountHandles(), 2);
}

}  // namespace
