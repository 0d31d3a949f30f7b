// The set-up of the JSON checker's state for one quiet check of a text, and the warning
// shortcut of the interpreter that the header checks share.
#include "EngineMessagesFixture.h"

#include "core/Exception.h"
#include "engine/JsonCheckerClass.h"
#include "text/FileStore.h"

namespace {

using JsonCheckerState = EngineMessages;

TEST_F(JsonCheckerState, SetTextResetsTheFlagsSoQuietComesAfterIt)
{
    JsonCheckerClass json;
    json.init(&engine, JsonCheckerClass::modeNdjson);
    EXPECT_EQ(json.engine, &engine);
    EXPECT_EQ(json.mode, JsonCheckerClass::modeNdjson);
    EXPECT_EQ(json.flags, 0u);
    json.setQuiet().setStructuredDataChecks(false);
    json.key.setString(L"k");
    json.stringValue.setString(L"v");
    StrStore text(L"{}");
    json.setText(&text);
    EXPECT_EQ(json.text, &text);
    EXPECT_EQ(json.document, nullptr);
    EXPECT_EQ(json.flags, 0u);
    EXPECT_TRUE(json.key.isEmpty());
    EXPECT_TRUE(json.stringValue.isEmpty());
    json.setText(&text).setStructuredDataChecks(false).setQuiet();
    EXPECT_EQ(json.flags, JsonCheckerClass::flagNoStructuredData | JsonCheckerClass::flagQuiet);
    json.setStructuredDataChecks(true);
    EXPECT_EQ(json.flags, JsonCheckerClass::flagQuiet);
    EXPECT_TRUE(json.isValid());
    json.flags |= JsonCheckerClass::flagWarning;
    EXPECT_TRUE(json.isValid());
    json.flags |= JsonCheckerClass::flagError;
    EXPECT_FALSE(json.isValid());

    FileStore document;
    json.setDocument(&document);
    EXPECT_EQ(json.document, &document);
    EXPECT_EQ(json.text, nullptr);
    EXPECT_EQ(json.flags, 0u);
}

TEST_F(JsonCheckerState, TheCheckerItselfIsNotThereYet)
{
    JsonCheckerClass json;
    json.init(&engine, JsonCheckerClass::modeJson);
    StrStore text(L"{");
    json.setText(&text).setQuiet();
    try {
        json.check();
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(narrow(e.getText()), "2023053000: the JSON checker is not available yet (issue 30)");
    }
    EXPECT_TRUE(all().empty());
}

TEST_F(JsonCheckerState, TheWarningShortcut)
{
    EXPECT_EQ(engine.getInterpreter()->addWarningWcs(1, 2017073002, 60, L"A warning."), 0);
    ASSERT_EQ(all().size(), 1u);
    EXPECT_TRUE(all()[0]->isWarning());
    EXPECT_EQ(all()[0]->msgId, 2017073002);
    EXPECT_EQ(text(all()[0]), "A warning.");
    EXPECT_EQ(narrow(all()[0]->getCategoryText()), "HTTP Headers");
}

}  // namespace
