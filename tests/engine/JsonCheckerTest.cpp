// The JSON checker on documents, lines and texts: every message with its place, the
// recoveries, silent mode, link rows, the JSON-LD pass, and hostile input (deep nesting, huge
// objects, strings and numbers).
#include "EngineMessagesFixture.h"

#include <chrono>
#include <sstream>

#include "core/MessageIds.h"
#include "core/StrStoreEx.h"
#include "engine/EngineEvents.h"
#include "engine/EngineOptionTests.h"
#include "engine/ServerCode.h"
#include "engine/json/JsonChecker.h"
#include "engine/json/TextDocuments.h"
#include "engine/links/AddLinkArgsClass.h"
#include "engine/links/Links.h"
#include "text/FileStore.h"

namespace {

class JsonCheckerTest : public EngineMessages {
protected:
    void SetUp() override
    {
        EngineMessages::SetUp();
        engine.run().documentKind = ValEngine::kindJson;
        // No message limit gets in the way of the long inputs.
        option(kFlagOutput, kLinks, true);
    }

    void resetMessages() { result.messages = std::make_unique<MsgStore>(&engine); }

    // The document's lines are the text cut at each '\n' (a final '\n' leaves an empty line).
    void setDocument(const std::wstring &text)
    {
        job.document.reset(0);
        size_t start = 0;
        for (;;) {
            const size_t end = text.find(L'\n', start);
            const std::wstring line = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
            job.document.addLine(line.c_str(), 0);
            if (end == std::wstring::npos)
                break;
            start = end + 1;
        }
    }

    // "line:column:length id" of each JSON message (category 71), in report order.
    std::vector<std::string> found()
    {
        std::vector<std::string> list;
        for (MessageClass *m : all()) {
            if (m->getMsgId() == 2014071801) {
                list.push_back("empty");
                continue;
            }
            if (std::string(narrow(m->getCategoryText())) != "JSON")
                continue;
            list.push_back(std::to_string(m->getLineNum()) + ":" + std::to_string(m->getCharNum()) + ":" +
                           std::to_string(m->getCharLength()) + " " + std::to_string(m->getMsgId()));
        }
        return list;
    }

    std::vector<std::string> checkDocument(const std::wstring &text, uint32_t mode = JsonChecker::modeJson)
    {
        setDocument(text);
        JsonChecker checker(&engine, mode);
        checker.setDocument(&job.document);
        checker.check();
        return found();
    }

    const MessageClass *first(int32_t id)
    {
        auto list = withId(id);
        return list.empty() ? nullptr : list.front();
    }

    uint64_t linkRows()
    {
        const VarStore *links = engine.rules().linksTable.variable(LinksTable::links);
        return links != nullptr ? links->arraySize() : 0;
    }
    std::string linkColumn(LinksTable::Column column, uint64_t row)
    {
        const VarStore *element = engine.rules().linksTable.variable(column)->getArrayElement(row);
        if (const StrStore *s = element->getStringIfString())
            return narrow(s->getString());
        return std::to_string(element->getInt());
    }
};

using Messages = std::vector<std::string>;

TEST_F(JsonCheckerTest, EveryProblemHasItsIdAndPlace)
{
    struct Case {
        const wchar_t *text;
        Messages expected;
    } cases[] = {
        {L"{}", {}},
        {L"[]", {}},
        {L" [ 1 , -2.5e+3 , \"a\" , true , false , null , {\"k\" : [0]} ] ", {}},
        {L"[1,2,]", {"1:6:1 2014072104"}},
        {L"{\"a\":1,}", {"1:8:1 2014072103"}},
        {L"01", {"1:2:1 2014072109"}},
        {L"[1] x y", {"1:5:3 2014072109"}},
        {L".5", {"1:1:1 2014072100"}},
        {L"1.", {"1:3:1 2014072108"}},
        {L"1e", {"1:3:1 2014072107"}},
        {L"1e+", {"1:4:1 2014072107"}},
        {L"-", {"1:2:1 2014072106"}},
        {L"nul", {"1:1:1 2014072100"}},
        {L"True", {"1:1:1 2014072100"}},
        {L"[1 2]", {"1:4:1 2014072105"}},
        {L"{\"a\":1 \"b\":2}", {"1:8:1 2014072102"}},
        {L"{\"a\" 1}", {"1:6:1 2014072101"}},
        {L"{a:1}", {"1:2:1 2014072110"}},
        {L"[\"a\tb\"]", {"1:4:1 2014072111"}},
        {L"[\"a\x1f\"]", {"1:4:1 2014072111"}},
        {L"{\"\x01\":1}", {"1:3:1 2014072110"}},
        // Only U+0000 to U+001F must be escaped: DEL and the C1 controls may stand as they are.
        {L"[\"a\x7f\", \"\x80\x85\x9f\"]", {}},
        {L"{\"\x7f\":\"\x7f\"}", {}},
        {L"[\"abc", {"1:6:1 2014072111"}},
        {L"[\"a\\qb\"]", {"1:4:2 2014072111"}},
        {L"[\"\\u12G4\"]", {"1:3:2 2014072111"}},
        // The recoveries: a stray colon before a value, a stray comma before a key.
        {L"[:1]", {"1:2:1 2014072100"}},
        {L"{\"a\": :1}", {"1:7:1 2014072100"}},
        {L"{,\"a\":1}", {"1:2:1 2014072110"}},
        {L"{\"a\":1,,\"b\":2}", {"1:8:1 2014072110"}},
        {L"{,}", {"1:2:1 2014072110", "1:3:1 2014072110"}},
        // A duplicate key ends the check, whatever follows.
        {L"{\"a\":1,\"a\":2, broken", {"1:11:-1 2016120100"}},
        {L"{\"a\":{\"a\":1},\"b\":{\"a\":2}}", {}},
        // White space crosses lines; strings and numbers do not.
        {L"[1,\n 2\n]", {}},
        {L"[\"a\n\"]", {"1:4:1 2014072111"}},
        // Space, tab, line feed and carriage return are JSON's white space, and nothing else is.
        {L"[1,\t\r\n2]", {}},
        {L"[1,\x00a0 2]", {"1:4:1 2014072100"}},
        {L"[1,\x2003 2]", {"1:4:1 2014072100"}},
        {L"[1,\f2]", {"1:4:1 2014072100"}},
        {L"[1,\v2]", {"1:4:1 2014072100"}},
        {L"[\"\x00a0\"]", {}},
        {L"", {"1:1:1 2014072100", "empty"}},
        {L"\n  \n", {"3:1:1 2014072100", "empty"}},
    };
    for (const Case &c : cases) {
        resetMessages();
        EXPECT_EQ(checkDocument(c.text), c.expected) << narrow(c.text);
    }
}

TEST_F(JsonCheckerTest, TextsAreTheVariantsAndDetailsOfTheirProblem)
{
    struct Case {
        const wchar_t *text;
        int32_t id;
        const char *expected;
    } cases[] = {
        {L"[:1]", 2014072100,
         "Expected a valid JSON value here, like 'false', 'null', 'true', or an array, number, object, or string. Is "
         "this a misplaced or extra colon?"},
        {L"[1,,2]", 2014072100,
         "Expected a valid JSON value here, like 'false', 'null', 'true', or an array, number, object, or string. Is "
         "this a misplaced or extra comma?"},
        {L".5", 2014072100,
         "Expected a valid JSON value here, like 'false', 'null', 'true', or an array, number, object, or string. Note "
         "that numbers must begin with a negative sign or a digit, not a decimal point."},
        {L"{,\"a\":1}", 2014072110,
         "Expected a valid JSON string here for a pair (string : value). Is this an extra or misplaced comma?"},
        {L"{a:1}", 2014072110,
         "Expected a valid JSON string here for a pair (string : value). Is this a string that should be in double "
         "quotes?"},
        {L"[\"a\tb\"]", 2014072111,
         "Expected a valid JSON string here. Found an invalid string character here. Note that control characters "
         "(like tab characters) are not allowed."},
        {L"[\"abc", 2014072111,
         "Expected a valid JSON string here. It appears that the string was not ended with a double quotation mark. "
         "Note that strings must be contained on one line and may not contain control characters like newline "
         "characters."},
        {L"[\"\\x\"]", 2014072111,
         "Expected a valid JSON string here. It appears that the string contains an invalid backslash sequence. Some "
         "valid sequences are \\\", \\\\, \\/, \\b, \\f, \\n, \\r, \\t, and \\uXXXX, where XXXX is four hexadecimal "
         "digits."},
        {L"1 2", 2014072109, "Extra text after valid JSON found here. This text should be removed or corrected."},
        {L"{\"\\uD800\":1,\"\\uD800\":2}", 2016120100, "Duplicate key \"\xEF\xBF\xBD\" found."},
        {L"{\"x\\\"y\":1,\"x\\\"y\":2}", 2016120100, "Duplicate key \"x\"y\" found."},
    };
    for (const Case &c : cases) {
        resetMessages();
        checkDocument(c.text);
        const MessageClass *m = first(c.id);
        ASSERT_NE(m, nullptr) << narrow(c.text);
        EXPECT_EQ(text(m), c.expected);
        EXPECT_TRUE(m->isError());
    }
    resetMessages();
    option(kFlagOutput, kLinks, false);
    checkDocument(L"1 2");
    EXPECT_EQ(text(first(2014072109)), "Extra text after valid JSON found here.");
}

TEST_F(JsonCheckerTest, EscapedKeysAreComparedDecoded)
{
    // "\u0061" is "a"; a surrogate pair is one character, different from its halves.
    EXPECT_EQ(checkDocument(L"{\"a\":1,\"\\u0061\":2}"), Messages{"1:16:-1 2016120100"});
    resetMessages();
    EXPECT_EQ(checkDocument(L"{\"\\uD83D\\uDE00\":1,\"\\uD83D\":2,\"\\uDE00\":3,\"A\":4}"), Messages{});
}

TEST_F(JsonCheckerTest, JsonLinesAndNdjsonCheckEachLine)
{
    struct Case {
        const wchar_t *text;
        uint32_t mode;
        Messages expected;
    } cases[] = {
        {L"{}\n[1]\n", JsonChecker::modeJsonLines, {}},
        {L"{}\n\n[1]\n", JsonChecker::modeJsonLines, {"2:1:1 2022052700"}},
        {L"{}\n   \n[1]", JsonChecker::modeJsonLines, {"2:1:1 2022052700"}},
        {L"{}\n[1,]\n{\"a\" 1}\n", JsonChecker::modeJsonLines, {"2:4:1 2014072104", "3:6:1 2014072101"}},
        {L"1 2\n", JsonChecker::modeJsonLines, {"1:3:1 2014072109"}},
        // A value may not continue on the next line.
        {L"[1,\n2]\n", JsonChecker::modeJsonLines, {"1:4:1 2014072100", "2:2:1 2014072109"}},
        {L"{}\n\n[1]\n", JsonChecker::modeNdjson, {}},
        {L"{}\n  \t\n[1]\n", JsonChecker::modeNdjson, {"2:1:3 2022052703"}},
    };
    for (const Case &c : cases) {
        resetMessages();
        EXPECT_EQ(checkDocument(c.text, c.mode), c.expected) << narrow(c.text);
    }
    resetMessages();
    checkDocument(L"{}\n\n", JsonChecker::modeJsonLines);
    EXPECT_EQ(text(first(2022052700)),
              "JSON Lines documents must have a JSON value on each line (blank lines are not valid). Visit "
              "https://jsonlines.org/ for more information.");
    resetMessages();
    checkDocument(L" \n", JsonChecker::modeNdjson);
    EXPECT_EQ(text(first(2022052703)),
              "NDJSON documents may have blank (empty) lines but this line contains whitespace. Visit "
              "https://github.com/ndjson/ndjson-spec for more information.");
}

// The report counts the lines of the job's own document: the check leaves the current line one
// past the last line it read. A document that is not the job's (a header's value, a block of a
// page) leaves the run's line alone.
TEST_F(JsonCheckerTest, TheJobsDocumentEndsOnePastItsLastLine)
{
    struct Case {
        const wchar_t *text;
        int32_t kind;
        int64_t line;
    } cases[] = {
        {L"{\n\"a\": 1\n}", ValEngine::kindJson, 3},
        {L"[1]", ValEngine::kindJson, 1},
        {L"{}\n[1]\n{}", ValEngine::kindJsonLines, 3},
        {L"{}\n\n[1]\n", ValEngine::kindNdjson, 4},
    };
    for (const Case &c : cases) {
        resetMessages();
        setDocument(c.text);
        engine.places().current = LocStore();
        checkJsonDocument(engine, c.kind);
        EXPECT_EQ(engine.places().current.getLine(), c.line) << narrow(c.text);
    }
    FileStore other;
    other.addLine(L"[1,", 0);
    other.addLine(L"2]", 0);
    engine.places().current = LocStore();
    JsonChecker checker(&engine, JsonChecker::modeJson);
    checker.setDocument(&other);
    checker.check();
    EXPECT_TRUE(engine.places().current.hasNoLine());
}

TEST_F(JsonCheckerTest, TextInputIsLocatedByItsCharacters)
{
    StrStoreEx text(StrStore(L"{\"a\": [1,]}"));
    text.setBaseLoc(LocStore(7, 12));
    EXPECT_FALSE(checkJsonText(engine, text, 0));
    ASSERT_EQ(found(), Messages{"7:21:1 2014072104"});

    resetMessages();
    StrStoreEx good(StrStore(L"\n  {\"a\": [1]}\n"));
    EXPECT_TRUE(checkJsonText(engine, good, 0));
    EXPECT_TRUE(found().empty());
}

TEST_F(JsonCheckerTest, PhpSourceIsAcceptedUncheckedOnlyWithoutHeaders)
{
    StrStoreEx text(StrStore(L"\n  <?php echo json_encode($x); ?>"));
    EXPECT_TRUE(checkJsonText(engine, text, 0));
    EXPECT_TRUE(found().empty());
    engine.run().hasResponseHeaders = 1;
    EXPECT_FALSE(checkJsonText(engine, text, 0));
    EXPECT_EQ(found().size(), 1u);
    engine.run().hasResponseHeaders = 0;
}

TEST_F(JsonCheckerTest, SilentModeOnlyRecordsWhetherThereWasAnError)
{
    StrStoreEx bad(StrStore(L"[1,2,]"));
    JsonChecker checker(&engine, JsonChecker::modeJson);
    checker.setText(&bad);
    checker.setSilent();
    checker.check();
    EXPECT_FALSE(checker.noErrors());
    EXPECT_TRUE(all().empty());

    StrStoreEx good(StrStore(L"{\"a\":[1,2]}"));
    checker.setText(&good);
    checker.check();
    EXPECT_TRUE(checker.noErrors());
}

TEST_F(JsonCheckerTest, SilentModeAddsNoLinkWhoseChecksWouldReportIt)
{
    // Found by fuzz_json: the link of "url" was added in silent mode, and its host's uppercase
    // letters were reported.
    ensureLinksTable(engine);
    StrStoreEx text(StrStore(L"{\"@cnntext\": \"https://schema.org\", \"@type\": \"Person\", \"url\": "
                             L"\"https://Example.org/\", \"name\": \"A\\u00e9\\uD83D\\uDE00\"}\n"));
    JsonChecker checker(&engine, JsonChecker::modeJson);
    checker.setText(&text);
    checker.setSilent();
    checker.check();
    EXPECT_TRUE(checker.noErrors());
    EXPECT_TRUE(all().empty());
    EXPECT_EQ(linkRows(), 0u);
}

TEST_F(JsonCheckerTest, UrlValuedItemPropertiesBecomeLinkRows)
{
    ensureLinksTable(engine);
    checkDocument(L"{\"url\": \"https://example.org/a\",\n \"image\": \"HTTP://example.org/i.png\", \"name\": "
                  L"\"https://example.org/n\", \"sameAs\": \"mailto:x@example.org\", \"list\": [\"https://x.org/\"]}");
    ASSERT_EQ(linkRows(), 2u);
    EXPECT_EQ(linkColumn(LinksTable::links, 0), "https://example.org/a");
    EXPECT_EQ(linkColumn(LinksTable::types, 0), "JSON \"url\"");
    EXPECT_EQ(linkColumn(LinksTable::line, 0), "1");
    EXPECT_EQ(linkColumn(LinksTable::character, 0), "9");
    EXPECT_EQ(linkColumn(LinksTable::links, 1), "HTTP://example.org/i.png");
    EXPECT_EQ(linkColumn(LinksTable::types, 1), "JSON \"image\"");
    EXPECT_EQ(linkColumn(LinksTable::line, 1), "2");

    // Option 0x1 of the text check: no link rows.
    StrStoreEx text(StrStore(L"{\"url\": \"https://example.org/b\"}"));
    EXPECT_TRUE(checkJsonText(engine, text, 1));
    EXPECT_EQ(linkRows(), 2u);
    EXPECT_TRUE(checkJsonText(engine, text, 0));
    EXPECT_EQ(linkRows(), 3u);
}

TEST_F(JsonCheckerTest, ContextOfTheVocabularyIsNoticedAndCleanDocumentsGetTheJsonLdPass)
{
    struct Case {
        const wchar_t *text;
        bool context;
    } cases[] = {
        {L"{\"@context\": \"https://schema.org\", \"@type\": \"Person\"}", true},
        {L"{\"@context\": \"http://schema.org/\"}", true},
        {L"{\"@context\": \"https://example.org\"}", false},
        {L"[\"@context\", \"https://schema.org\"]", false},
        {L"{\"x\": {\"@context\": \"https://schema.org\"}}", true},
    };
    for (const Case &c : cases) {
        setDocument(c.text);
        JsonChecker checker(&engine, JsonChecker::modeJson);
        checker.setDocument(&job.document);
        checker.check();
        EXPECT_EQ(checker.hasJsonLdContext(), c.context) << narrow(c.text);
    }

    // The pass runs only after a clean document; its first message is the tip.
    auto passRan = [&]() {
        for (MessageClass *m : all())
            if (text(m).find("[Tip] Perform more checks on your Schema.org structured data") != std::string::npos)
                return true;
        return false;
    };
    resetMessages();
    setDocument(L"{\"@context\": \"https://schema.org\", \"@type\": \"Person\"}");
    checkJsonDocument(engine, ValEngine::kindJson);
    EXPECT_TRUE(passRan());
    resetMessages();
    setDocument(L"{\"@context\": \"https://schema.org\", \"@type\": \"Person\",}");
    checkJsonDocument(engine, ValEngine::kindJson);
    EXPECT_FALSE(passRan());
    resetMessages();
    setDocument(L"{\"@type\": \"Person\"}");
    checkJsonDocument(engine, ValEngine::kindJson);
    EXPECT_FALSE(passRan());
}

TEST_F(JsonCheckerTest, NestingUpToTheLimitIsCheckedAndDeeperStops)
{
    const int limit = JsonChecker::kMaxDepth;
    std::wstring exact = std::wstring(limit, L'[') + std::wstring(limit, L']');
    EXPECT_EQ(checkDocument(exact), Messages{});

    resetMessages();
    std::wstring objects;
    for (int i = 0; i < limit; i++)
        objects += L"{\"a\":";
    objects += L"1" + std::wstring(limit, L'}');
    EXPECT_EQ(checkDocument(objects), Messages{});

    resetMessages();
    std::wstring deeper = std::wstring(limit + 1, L'[') + std::wstring(limit + 1, L']');
    EXPECT_EQ(checkDocument(deeper), Messages{"1:1001:1 2026121400"});
    EXPECT_EQ(text(first(MessageId::kNestingTooDeepId)),
              "Arrays and objects are nested more than 1000 levels deep here; the JSON checker stops at this point.");
    EXPECT_TRUE(first(MessageId::kNestingTooDeepId)->isError());

    // Too deep counts as an error even where messages are not kept: no JSON-LD pass follows.
    StrStoreEx text(StrStore((L"{\"@context\":\"https://schema.org\",\"a\":" + deeper + L"}").c_str()));
    JsonChecker checker(&engine, JsonChecker::modeJson);
    checker.setText(&text);
    checker.setSilent();
    checker.check();
    EXPECT_FALSE(checker.noErrors());
}

TEST_F(JsonCheckerTest, HostileInputEndsWithoutOverflowOrBlowUp)
{
    // A million '[' stops at the limit; a million ':' and ',' recover until the message limit
    // ends the check; a million keys, a 10 MB string and huge numbers are checked as text.
    EXPECT_EQ(checkDocument(std::wstring(1000000, L'[')), Messages{"1:1001:1 2026121400"});

    resetMessages();
    const std::vector<std::string> colons = checkDocument(L"[" + std::wstring(1000000, L':'));
    EXPECT_FALSE(colons.empty());
    EXPECT_LT(colons.size(), 100000u);

    resetMessages();
    const std::vector<std::string> commas = checkDocument(L"{" + std::wstring(1000000, L','));
    EXPECT_FALSE(commas.empty());
    EXPECT_LT(commas.size(), 100000u);

    resetMessages();
    std::wstring keys = L"{";
    for (int i = 0; i < 1000000; i++)
        keys += L"\"k" + std::to_wstring(i) + L"\":0,";
    keys += L"\"k999999\":1}";
    EXPECT_EQ(checkDocument(keys), Messages{"1:" + std::to_string(keys.size() - 2) + ":-1 2016120100"});

    resetMessages();
    EXPECT_EQ(checkDocument(L"[\"" + std::wstring(10 * 1024 * 1024, L'x') + L"\"]"), Messages{});
    resetMessages();
    EXPECT_EQ(checkDocument(L"[1" + std::wstring(10000000, L'0') + L", 1e999999999, -0.5E-999999999]"), Messages{});
}

TEST_F(JsonCheckerTest, ChecksAreStoppedByTheMessageLimits)
{
    // Every line of a JSON Lines document has an error; the check ends at the limit.
    std::wstring lines;
    for (int i = 0; i < 200000; i++)
        lines += L"[1,]\n";
    checkDocument(lines, JsonChecker::modeJsonLines);
    EXPECT_LT(all().size(), 10000u);
    EXPECT_FALSE(canContinue(engine));
}

TEST_F(JsonCheckerTest, CheckWithoutInputThrowsItsCode)
{
    JsonChecker checker(&engine, JsonChecker::modeJson);
    try {
        checker.check();
        FAIL() << "no exception";
    } catch (const Exception &e) {
        const std::string what = narrow(e.getText());
        EXPECT_EQ(what.rfind("2023053000: ", 0), 0u) << what;
        EXPECT_NE(what.find("2016030901"), std::string::npos) << what;
    }
}

}  // namespace

TEST_F(JsonCheckerTest, StructuredDataValuesAreCheckedByTheirPropertysType)
{
    // "line:column id" of each structured-data message, and whether the tip came.
    auto check = [&](const std::wstring &members) {
        resetMessages();
        ruleVariables(engine).clear();
        setDocument(L"{\"@context\": \"https://schema.org\", " + members + L"}");
        checkJsonDocument(engine, ValEngine::kindJson);
        std::vector<std::string> list;
        for (MessageClass *m : all())
            if (m->getMsgId() != 2016101200 && narrow(m->getCategoryText()) != "JSON")
                list.push_back(std::to_string(m->getCharNum()) + " " + std::to_string(m->getMsgId()));
        return list;
    };
    using List = std::vector<std::string>;
    EXPECT_EQ(check(L"\"Name\": \"x\""), List{"44 -1"});  // a case mismatch has no id
    EXPECT_EQ(check(L"\"name\": \"x\""), List{});
    EXPECT_EQ(check(L"\"answerCount\": 3"), List{});
    EXPECT_EQ(check(L"\"answerCount\": \"12\""), List{});
    EXPECT_EQ(check(L"\"answerCount\": 3.5"), List{"51 2022031800"});
    EXPECT_EQ(check(L"\"maxValue\": \"x\""), List{"48 2016101103"});
    EXPECT_EQ(check(L"\"maxValue\": [1]"), List{});  // an array is checked member by member
    EXPECT_EQ(check(L"\"maxValue\": {\"a\": 1}"), List{});
    EXPECT_EQ(check(L"\"isAccessibleForFree\": \"True\""), List{});
    EXPECT_EQ(check(L"\"isAccessibleForFree\": \"yes\""), List{"59 2022031701"});
    EXPECT_EQ(check(L"\"isAccessibleForFree\": 2"), List{"59 2022031702"});
    EXPECT_EQ(check(L"\"isAccessibleForFree\": true"), List{});
    EXPECT_EQ(check(L"\"email\": \"not an address\""), List{"45 2016101100"});
    EXPECT_EQ(check(L"\"email\": 5"), List{"45 2016101101"});
    EXPECT_EQ(check(L"\"sameAs\": 5"), List{"46 2016101102"});
    // The nested object's members are checked too.
    EXPECT_EQ(check(L"\"author\": {\"@type\": \"Person\", \"Email\": 5}"), List{"75 -1"});
    // Without the vocabulary's context nothing is checked.
    resetMessages();
    setDocument(L"{\"@context\": \"https://example.org\", \"Name\": 1}");
    checkJsonDocument(engine, ValEngine::kindJson);
    EXPECT_TRUE(all().empty());
}

TEST_F(JsonCheckerTest, TheStructuredDataTipComesOncePerDocument)
{
    int tips = 0;
    for (int i = 0; i < 2; i++) {
        setDocument(L"{\"@context\": \"https://schema.org\", \"@type\": \"Thing\"}");
        checkJsonDocument(engine, ValEngine::kindJson);
    }
    for (MessageClass *m : all())
        if (m->getMsgId() == 2016101200) {
            tips++;
            EXPECT_NE(text(m).find("This message is displayed only once."), std::string::npos);
        }
    EXPECT_EQ(tips, 1);
}
