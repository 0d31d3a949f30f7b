/*
 * Checks the string getters and setters of the handle interface, which select a value by handle
 * and numeric identifier. The tests write through one call and read back through another, or look
 * into the object behind the handle. An identifier that does not suit the handle gives -3 for a
 * configuration, -4 for a job and -5 for a result from the setters, and null from the getters; the
 * tests capture stderr around such calls. Values that belong to a run need runResult first, as it
 * supplies the engine and the message store.
 */
#include "api/StringValues.h"

#include <gtest/gtest.h>

#include <string>

#include "EngineTestSupport.h"
#include "api/ConfigClass.h"
#include "api/IntegerValues.h"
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

std::wstring text(const wchar_t *value)
{
    return value ? value : L"(null)";
}

class StringValuesTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        config = ZEQGetNewHandle(kNewConfiguration | kNewPrivate);
        job = ZEQGetNewHandle(kNewJob);
        result = ZEQGetNewHandle(kNewResult);
    }

    // These three accessors cast and dereference what the handle table returns without a check, so
    // the handle must be live and of the matching kind.
    ConfigClass &configObject() { return *static_cast<ConfigClass *>(getHandle(config)); }
    JobClass &jobObject() { return *static_cast<JobClass *>(getHandle(job)); }
    ResultClass &resultObject() { return *static_cast<ResultClass *>(getHandle(result)); }

    // Gives the result a new engine whose context points back at it, then starts a run. No job is
    // bound. Without this step the result has neither a message store nor an interpreter whose
    // variables could be read.
    ResultClass &runResult()
    {
        ResultClass &r = resultObject();
        r.engine = new ValEngine();
        r.engine->run().context.result = &r;
        // EXPECT is used because the fatal ASSERT macros return without a value, which a function
        // returning a reference does not allow.
        EXPECT_EQ(r.initialize(ResultClass::initRun), 0);
        return r;
    }

    int64_t config = -1;
    int64_t job = -1;
    int64_t result = -1;
};

TEST_F(StringValuesTest, ConfigurationTextsAndTheirAccess)
{
    EXPECT_EQ(ZEQSetString(config, kStrUserFunctions1, L"uf.txt"), 0);
    EXPECT_EQ(text(ZEQGetStringW(config, kStrUserFunctions1)), L"uf.txt");
    // The narrow call takes UTF-8: the bytes C3 A9 arrive as the single character E9. The fourth
    // network text lies at index 3 of the array.
    EXPECT_EQ(ZEQSetStringA(config, kStrNetwork4, "caf\xC3\xA9"), 0);
    EXPECT_EQ(text(ZEQGetStringW(config, kStrNetwork4)), L"caf\xE9");
    EXPECT_EQ(configObject().network.texts[3].getString(), std::wstring(L"caf\xE9"));
    // Null is accepted and stored as an empty text.
    EXPECT_EQ(ZEQSetString(config, kStrConfigText, nullptr), 0);
    EXPECT_EQ(text(ZEQGetStringW(config, kStrConfigText)), L"");
    EXPECT_EQ(text(ZEQGetStringW(config, kStrDefault)), L"Default");
    EXPECT_EQ(ZEQSetString(config, kStrDefault, L"x"), 0);
    EXPECT_EQ(text(ZEQGetStringW(config, kStrEmpty7112)), L"");

    // The HTTP time-out is a number read from the start of the text.
    EXPECT_EQ(ZEQSetString(config, kStrHttpTimeout, L"45s"), 0);
    // Reading stops at the first character that is no digit, so "45s" gives 45 and comes back as
    // "45". The larger number below does not fit an int and is held at 2147483647 instead of
    // wrapping.
    EXPECT_EQ(configObject().linkChecking.httpTimeout, 45);
    EXPECT_EQ(text(ZEQGetStringW(config, kStrHttpTimeout)), L"45");
    EXPECT_EQ(ZEQSetString(config, kStrHttpTimeout, L"99999999999"), 0);
    EXPECT_EQ(configObject().linkChecking.httpTimeout, 2147483647);

    // The database is made for its global program.
    EXPECT_EQ(configObject().getCfgStore(), nullptr);
    // Reading is what creates the database: the pointer is null one line above and set one line
    // below, so the order of these checks matters.
    EXPECT_NE(ZEQGetStringW(config, kStrGlobalProgram1), nullptr);
    EXPECT_NE(configObject().getCfgStore(), nullptr);

    CaptureStderr();
    EXPECT_EQ(ZEQSetString(config, kStrOutputFile, L"out.txt"), -3);  // readable, not settable
    EXPECT_NE(ZEQGetStringW(config, kStrOutputFile), nullptr);
    EXPECT_EQ(ZEQGetStringW(config, kStrImportOptions), nullptr);
    EXPECT_EQ(ZEQGetStringW(config, 7999), nullptr);
    // A settable identifier whose file cannot be opened gives -1, which keeps it apart from the -3
    // of an identifier that cannot be set.
    EXPECT_EQ(ZEQSetString(config, kStrImportOptions, L"/nonexistent/veo.xml"), -1);
    std::string err = GetCapturedStderr();
    // 75 is the length of the first message with its line break, so the comparison stops before
    // whatever the later failures wrote.
    EXPECT_EQ(err.substr(0, 75), "Error in ZEQSetString(): bad value identifier parameter passed to function\n");
}

TEST_F(StringValuesTest, JobNamesAndTexts)
{
    // A new job has a mode name to show, but without a source file its extension is null and not
    // empty.
    EXPECT_EQ(text(ZEQGetStringW(job, kStrModeName)), L"(default)");
    EXPECT_EQ(text(ZEQGetStringW(job, kStrSourceOrDocumentName)), L"");
    EXPECT_EQ(ZEQGetStringW(job, kStrExtension), nullptr);
    EXPECT_EQ(ZEQGetStringW(job, kStrCustomMessageFormat), nullptr);

    ZEQSetString(job, kStrSourceFile, L"dir/page.HTML");
    // The extension keeps its capitals. A file name without a dot, as in the next case, gives an
    // empty text, unlike the null of a job that has no file.
    EXPECT_EQ(text(ZEQGetStringW(job, kStrExtension)), L"HTML");
    EXPECT_EQ(ZEQGetIntegerValue(job, kIntFileKind), 1);
    ZEQSetString(job, kStrSourceFile, L"dir/README");
    EXPECT_EQ(text(ZEQGetStringW(job, kStrExtension)), L"");
    ZEQSetString(job, kStrDocumentName, L"shown");
    // With both names set, the source file takes precedence over the document name.
    EXPECT_EQ(text(ZEQGetStringW(job, kStrSourceOrDocumentName)), L"dir/README");

    ZEQSetString(job, kStrContentType, L"text/html; charset=utf-8");
    // The parameters after the semicolon are dropped.
    EXPECT_EQ(text(ZEQGetStringW(job, kStrContentType)), L"text/html");

    // The setter answers 1 for a charset it knows and 0 for one it does not. The unknown name
    // below leaves the code page at 65001, the Windows number for UTF-8.
    EXPECT_EQ(ZEQSetString(job, kStrCharset, L"UTF-8"), 1);
    EXPECT_EQ(ZEQGetIntegerValue(job, kIntCodePage), 65001);
    EXPECT_NE(jobObject().settings.jobFlags & kJobUnicodeCodePage, 0u);
    EXPECT_EQ(ZEQSetString(job, kStrCharset, L"no-such-set"), 0);
    EXPECT_EQ(ZEQGetIntegerValue(job, kIntCodePage), 65001);

    ZEQSetString(job, kStrCustomMessageFormat, L"%msgtext%");
    EXPECT_EQ(text(ZEQGetStringW(job, kStrCustomMessageFormat)), L"%msgtext%");

    ZEQSetString(job, kStrAddDocumentText, L"one\r\ntwo\rthree\n");
    // CR LF, a lone CR and a lone LF each end one line, and the final break does not open a
    // fourth.
    EXPECT_EQ(ZEQGetIntegerValue(job, kIntDocumentLines), 3);
    EXPECT_EQ(text(ZEQGetString2W(job, kStrDocumentLine, 2)), L"three");
    EXPECT_EQ(ZEQSetString2(job, kStrSetDocumentLine, 1, L"2"), 0);
    EXPECT_EQ(text(ZEQGetString2W(job, kStrDocumentLine, 1)), L"2");
    // Lines count from zero, so with three lines index 3 is past the end. The setter refuses it
    // and does not append.
    EXPECT_EQ(ZEQSetString2(job, kStrSetDocumentLine, 3, L"past"), -1);
    EXPECT_EQ(ZEQGetString2W(job, kStrDocumentLine, 3), nullptr);

    ZEQSetString(job, kStrAddHeaderLines, L"Content-Type: text/html\nX-Test: 1");
    ASSERT_TRUE(jobObject().headerLines);
    EXPECT_EQ(jobObject().headerLines->getLineCount(), 2);

    jobObject().settings.error.setError(12, L"failed");
    EXPECT_NE(text(ZEQGetStringW(job, kStrJobError)).find(L"failed"), std::wstring::npos);

    CaptureStderr();
    // The two identifiers are opposites: added document text can be written but not read, the
    // extension read but not written. The third call fails earlier, on the handle itself.
    EXPECT_EQ(ZEQGetStringW(job, kStrAddDocumentText), nullptr);
    EXPECT_EQ(ZEQSetString(job, kStrExtension, L"x"), -4);
    EXPECT_EQ(ZEQGetStringW(12345, kStrSourceFile), nullptr);
    EXPECT_EQ(GetCapturedStderr(), errorLine("ZEQGetStringW", "bad value identifier parameter passed to function") +
                                       errorLine("ZEQSetString", "bad value identifier parameter passed to function") +
                                       errorLine("ZEQGetStringW", "bad handle"));
}

TEST_F(StringValuesTest, HeaderValuesMarkUnicodeCharsets)
{
    // The header name is recognised in capitals here and in small letters below, through the wide
    // and the narrow call.
    EXPECT_EQ(ZEQSetString8W(job, kStrHeaderValue, L"HTTPHEADERCHARSET", L"UTF-8"), 0);
    EXPECT_NE(jobObject().settings.jobFlags & kJobUnicodeCodePage, 0u);
    // Cleared by hand, so that the next call can show that iso-8859-1 does not set the flag again.
    jobObject().settings.jobFlags = 0;
    EXPECT_EQ(ZEQSetString8(job, kStrHeaderValue, "httpheadercharset", "iso-8859-1"), 0);
    EXPECT_EQ(jobObject().settings.jobFlags, 0u);
    EXPECT_STREQ(jobObject().settings.variables->getVariableWcs(L"httpheadercharset"), L"iso-8859-1");
    CaptureStderr();
    EXPECT_EQ(ZEQSetString8W(config, kStrHeaderValue, L"a", L"b"), -3);
    EXPECT_EQ(ZEQSetString8W(result, kStrHeaderValue, L"a", L"b"), -5);
    EXPECT_EQ(ZEQSetString8W(job, 37001, L"a", L"b"), -4);
    GetCapturedStderr();
}

TEST_F(StringValuesTest, ResultTextsReportsAndMessages)
{
    ResultClass &r = runResult();
    auto *m = new MessageClass(r.messages.get());
    LocStore where(3, 5);
    m->set(&where, 1, -1, MessageClass::typeWarning, L"Say \"hi\"", 2024010100);
    m->setCategoryText(StrStore(L"Style"));
    r.messages->push(m);
    r.messages->counts.warnings++;

    EXPECT_EQ(ZEQSetString(result, kStrAddOutputText, L"a"), 0);
    EXPECT_EQ(ZEQSetString(result, kStrAddOutputText, L"b"), 0);
    EXPECT_EQ(ZEQSetString(result, kStrAddOutputLine, L"c"), 0);
    EXPECT_EQ(ZEQSetString(result, kStrAddOutputLine, L"d"), 0);
    EXPECT_EQ(text(ZEQGetString2W(result, kStrOutputLine, 0)), L"abc");
    EXPECT_EQ(text(ZEQGetString2W(result, kStrOutputLine, 1)), L"d");
    EXPECT_EQ(ZEQSetString(result, kStrAddStructureLine, L"tree"), 0);
    EXPECT_EQ(r.structureText.getLineCount(), 1);

    EXPECT_EQ(ZEQGetString2W(result, kStrMessageText, 0), nullptr);
    EXPECT_EQ(text(ZEQGetString2W(result, kStrMessageText, 1)), L"Say \"hi\"");
    EXPECT_EQ(text(ZEQGetString2W(result, kStrMessageCategory, 1)), L"Style");
    EXPECT_EQ(ZEQGetString2W(result, kStrTextBeforeFilter, 1), nullptr);
    EXPECT_EQ(text(ZEQGetString2W(result, kStrTextBeforeRepeats, 1)), L"Say \"hi\"");
    EXPECT_EQ(text(ZEQGetString2W(result, kStrCsvLine, 1)),
              L"3,5,-1,warning,normal,\"Style\",2024010100,\"Say \"\"hi\"\"\"");
    EXPECT_EQ(text(ZEQGetString2W(result, kStrXmlLine, 0)), L"<?xml version=\"1.0\"?>");
    EXPECT_EQ(ZEQGetString2W(result, kStrXmlLine, 100), nullptr);
    EXPECT_EQ(text(ZEQGetString9W(result, kStrFormatMessage, 1, L"%msgid%|%type%")), L"2024010100|warning");
    // There is no second message. Formatting answers with an empty text here, where the message
    // getter above answers null for number 0.
    EXPECT_EQ(text(ZEQGetString9W(result, kStrFormatMessage, 2, L"%msgid%")), L"");

    EXPECT_EQ(text(ZEQGetStringW(result, kStrEmpty9005)), L"");
    EXPECT_EQ(ZEQGetStringW(result, kStrAddOutputLine), nullptr);
    CaptureStderr();
    EXPECT_EQ(ZEQGetString2W(result, ZEQRESULTTAGCOUNTTAGNAME, 0), nullptr);
    EXPECT_EQ(ZEQSetString(result, kStrLinkParseError, L"x"), -5);
    EXPECT_EQ(ZEQSetString2(result, kStrSetDocumentLine, 0, L"x"), -5);
    EXPECT_EQ(ZEQGetString9W(job, kStrFormatMessage, 1, L"x"), nullptr);
    // 66 is the length of the first message with its line break; the errors of the other calls
    // follow it and are not compared.
    EXPECT_EQ(GetCapturedStderr().substr(0, 66), "Error in ZEQGetString2W(): bad index for ZEQRESULTTAGCOUNTTAGNAME\n");
}

TEST_F(StringValuesTest, ModeNamesAndFlagDescriptionsOfTheDatabase)
{
    // There is no database yet, so the name is null. prepareStores has to run before the store is
    // dereferenced below.
    EXPECT_EQ(ZEQGetString2W(config, kStrModeNameAt, 0), nullptr);
    configObject().prepareStores(1);
    CfgStore &store = *configObject().getCfgStore();
    store.setFlagDescription(3, L"third");
    EXPECT_EQ(text(ZEQGetString2W(config, kStrFlagDescription, 3)), L"third");
    EXPECT_EQ(ZEQGetString2W(config, kStrNone11002, 0), nullptr);

    // A job reads its mode's name through the engine of its run.
    jobObject().settings.modeIndex = 0;
    // This job has no engine, so mode index 0 leads to null, whereas a new job with its index
    // untouched answers "(default)".
    EXPECT_EQ(ZEQGetStringW(job, kStrModeName), nullptr);
}

TEST_F(StringValuesTest, LinksResolveAgainstTheBaseUrl)
{
    // The link has a scheme and is therefore complete, so it comes back unchanged even without a
    // base.
    EXPECT_EQ(text(ZEQGetString8W(result, kStrResolveLinkRaw, L"MAILTO:a@b.c")), L"MAILTO:a@b.c");

    // Without a base the link is resolved against a placeholder that says so.
    const wchar_t *resolved = ZEQGetString8W(result, kStrResolveLinkRaw, L"page.html");
    // The status describes the latest resolve call, so it has to be read before the next link is
    // resolved.
    const int64_t status = ZEQGetIntegerValue(result, kIntResolveStatus);
    // Both outcomes are accepted as long as they agree: a status of zero or more goes with the
    // placeholder text, a negative one with null.
    if (status >= 0)
        EXPECT_NE(text(resolved).find(L"[can't compute; base URL not available]"), std::wstring::npos);
    else
        EXPECT_EQ(resolved, nullptr);

    EXPECT_EQ(ZEQSetString(result, kStrBaseUrl, L"https://example.com/dir/index.html#top"), 0);
    EXPECT_EQ(text(ZEQGetStringW(result, kStrBaseUrl)), L"https://example.com/dir/index.html");
    // This identifier trims the spaces and decodes the character reference before resolving. The
    // link then replaces index.html, the last part of the base path.
    EXPECT_EQ(text(ZEQGetString8W(result, kStrResolveLink, L"  a&amp;b.html ")), L"https://example.com/dir/a&b.html");
    EXPECT_EQ(ZEQGetIntegerValue(result, kIntResolveStatus), 2014072500);
    EXPECT_EQ(ZEQGetStringW(result, kStrLinkParseError), nullptr);

    // The space in the host name makes parsing fail: the link is null, the status is negative and
    // an error text exists, which was null after the success above.
    EXPECT_EQ(ZEQGetString8W(result, kStrResolveLinkRaw, L"http://exa mple.com/"), nullptr);
    EXPECT_EQ(ZEQGetIntegerValue(result, kIntResolveStatus), -2014072501);
    EXPECT_NE(ZEQGetStringW(result, kStrLinkParseError), nullptr);

    CaptureStderr();
    EXPECT_EQ(ZEQGetString8W(job, kStrResolveLink, L"x"), nullptr);
    EXPECT_EQ(GetCapturedStderr(), errorLine("ZEQGetString8W", "bad value identifier parameter passed to function"));
}

TEST_F(StringValuesTest, RuleVariableTexts)
{
    CaptureStderr();
    // No run has started, so the result has no interpreter and the call reports an error.
    EXPECT_EQ(ZEQGetString4W(result, kStrSymbolText, 0, -1), nullptr);
    EXPECT_EQ(GetCapturedStderr(), errorLine("ZEQGetString4W", "could not get symbol value"));
    ResultClass &r = runResult();
    SymbolValueStore &variables = r.engine->getInterpreter()->getVariables();
    variables.setVariableInt(L"n", 42);
    variables.addArrayValue(L"names", L"first");
    variables.addArrayValue(L"names", L"second");
    // Names are first turned into indexes, and the texts are read by index. The last argument is
    // -1 for a plain variable and otherwise the array element, counted from zero, so 1 selects
    // "second".
    const int64_t n = ZEQGetInteger4WValue(result, kIntSymbolIndex, L"n");
    const int64_t names = ZEQGetInteger4WValue(result, kIntSymbolIndex, L"names");
    EXPECT_EQ(text(ZEQGetString4W(result, kStrSymbolText, n, -1)), L"42");
    EXPECT_EQ(text(ZEQGetString4W(result, kStrSymbolText, names, 1)), L"second");
    EXPECT_EQ(ZEQGetString4W(result, kStrSymbolText, names, -1), nullptr);  // an array has no text
    EXPECT_EQ(ZEQGetString4W(result, kStrSymbolText, names, 7), nullptr);
    EXPECT_EQ(ZEQGetString4W(result, kStrSymbolText, 0x7fffffff, -1), nullptr);
}

}  // namespace
