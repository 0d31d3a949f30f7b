// printError: the variant each error number takes in each setting, its message id, marks and
// notes, and its failures.
#include "EngineMessagesFixture.h"

#include "api/ConfigClass.h"
#include "config/CfgStore.h"
#include "core/Exception.h"
#include "engine/EngineMessages.h"

namespace {

// Settings of a case.
enum : uint32_t {
    // Each setting is a bit of its own, so that a case can combine several with |, such as nested
    // | strictComments.
    links = 0x1,
    nested = 0x2,
    xml = 0x4,
    polyglot = 0x8,
    strictComments = 0x10,
    miva = 0x20,
    requireValues = 0x40,
};

// One call of printError and the message it must leave. What the arguments mean depends on the
// number: int1 is a line for 91, picks the wording for 316 and becomes the message id for 445. An
// msgId of -1 is expected where the message has no id.
struct Case {
    int32_t number;
    uint32_t settings;
    const wchar_t *text1;
    const wchar_t *text2;
    int32_t int1;
    const char *expected;
    int32_t msgId;
};

// Starts with a space because it follows directly on the sentence before it in the same message.
const char kXhtml[] =
    " In XHTML, all elements not declared as empty (like <b>, <p>, <span>, etc.) must have an end tag. Elements "
    "declared as empty (like <br>, <img>, <input>, etc.) can have an end tag or can use the empty element shorthand.";

// Turns the setting bits of a case into engine options and document modes before an error is
// printed. The tests then read the message store by error number or by message id, and reset it
// wherever earlier messages would disturb a count.
class ErrorTable : public EngineMessages {
protected:
    // Sets every setting, on or off, rather than adding to what is there, so a case never inherits
    // a setting from the one before it.
    void apply(uint32_t settings)
    {
        option(kFlagOutput, kLinks, settings & links);
        option(ValidatorFlag::strictComments, settings & strictComments);
        option(ValidatorFlag::valuesRequired, settings & requireValues);
        // Only its address is used, to make the job look nested. It is no NestedDocument, so
        // nothing may be read through the pointer.
        static int dummy;
        job.nestedDocument = (settings & nested) ? reinterpret_cast<NestedDocument *>(&dummy) : nullptr;
        engine.docType().xmlMode = (settings & xml) ? 1 : 0;
        engine.docType().polyglotMode = (settings & polyglot) ? 1 : 0;
        // Assigns the whole flag word, so other run flags are dropped as well.
        engine.run().flags = (settings & miva) ? uint32_t{ValEngine::runMivaScript} : 0u;
    }
    // Takes the placeholder pointer out of the job before the base class cleans up, so that it
    // does not meet an address that is no document.
    void TearDown() override
    {
        job.nestedDocument = nullptr;
        EngineMessages::TearDown();
    }
};

TEST_F(ErrorTable, EachNumberTakesTheVariantOfItsSetting)
{
    // The cases keep the pointer from c_str(), so this string has to be declared before them and
    // stay unchanged while they run. The text handed in, "Extra.", lands between the basic
    // sentence and the XHTML one.
    const std::string div69 = std::string("The <div> element must have an end tag (</div>) but the end tag was not "
                                          "found, is misplaced, misspelled, or was not seen due to other errors. "
                                          "Extra.") +
                              kXhtml;
    // Several rows differ in one input, to pin down what selects the wording. For 319 the value
    // "ff0000" is repeated in the advice, while "red" gets the RRGGBB pattern. For 444 the XHTML
    // sentence needs both XML mode and a lower-case suggestion, so "Get" falls back to the general
    // one. For 312 the element name decides the id, whatever its case: IMG, Param and Div give
    // three different results.
    const Case cases[] = {
        {53, strictComments, L"", L"", 0,
         "Reached the end of the document before the ending '>', '-->', '##>', or '%>'.", -1},
        {53, 0, L"", L"", 0, "Reached the end of the document before the ending '>', '##>', or '%>'.", -1},
        {53, nested | strictComments, L"", L"", 0,
         "Reached the end of a nested document before the ending '>', '-->', '##>', or '%>'.", -1},
        {53, nested, L"", L"", 0, "Reached the end of a nested document before the ending '>', '##>', or '%>'.", -1},
        {91, 0, L"table", L"", 12,
         "Reached the end of the document before finding the end tag for <table> which started in line 12. All text "
         "after this tag was ignored.",
         -1},
        {91, nested, L"table", L"", 3,
         "Reached the end of a nested document before finding the end tag for <table> which started in line 3.", -1},
        {92, 0, L"", L"", 0, "Reached the end of the document before an end quotation mark.", -1},
        {92, nested | miva | links, L"", L"", 0,
         "Reached the end of a nested document before an end quotation mark (or the end of a Miva macro if using "
         "Miva). This may be caused by an improperly quoted attribute value. For example, the start or end quote for "
         "an attribute value may be missing or doubled. It might also be caused by an attribute value that spans "
         "multiple lines, which is not recommended.",
         -1},
        {446, nested, L"", L"", 0,
         "Reached the end of a nested document before the end of a CDATA section. Was a previous CDATA section not "
         "ended with \"]]>\"?",
         -1},
        {52, 0, L"", L"", 0, "Found a '<' character while looking for '>' to end a tag.", -1},
        {52, links, L"", L"", 0,
         "Found a '<' character while looking for '>' to end a tag. Check the previous tag for a missing '>' "
         "character and check for unescaped '<' characters that should be escaped with \"&lt;\" but are not.",
         -1},
        // The ignore element gets neither the XHTML sentence nor the note; others get both.
        {69, xml | links, L"ZeqIgnore", L"Extra.", 0,
         "This <ZeqIgnore> element (or equivalent special comment) must have a matching end (</ZeqIgnore> or "
         "<!--/qorignore-->) but it was not found, is misplaced, misspelled, or was not seen due to other errors. "
         "Extra.",
         -1},
        {69, xml | links, L"div", L"Extra.", 0, div69.c_str(), -1},
        {69, xml, L"div", L"", 0,
         "The <div> element must have an end tag (</div>) but the end tag was not found, is misplaced, misspelled, "
         "or was not seen due to other errors.",
         -1},
        {311, xml | polyglot | links, L"br", L"", 0,
         "The <br> tag must be closed by adding a slash to the end of the tag (<br ... />) (empty element shorthand). "
         "In XHTML and polyglot documents, all elements not declared as empty (like <b>, <p>, <span>, etc.) must "
         "have an end tag. Elements declared as empty (like <br>, <img>, <input>, etc.) can have an end tag or can "
         "use the empty element shorthand.",
         -1},
        {302, links, L"\\\"x\\\"", L"alt", 0,
         "The value \"\\\"x\\\"\" for the \"alt\" attribute is not quoted properly. It appears as if there is an "
         "improper escaping of the quotation character(s).",
         -1},
        {302, links, L"a/b", L"href", 0,
         "The value \"a/b\" for the \"href\" attribute is not in single or double quotation marks when it must be. "
         "In HTML5, attribute values containing literal spaces, quotes (\" or '), equals signs (=), less-than signs "
         "(<), greater-than signs (>), or backticks (`) must be quoted. Quoting values is recommended, even if it's "
         "not technically required.",
         -1},
        {312, 0, L"IMG", L"", 0,
         "The <IMG> element must use empty element shorthand by adding a slash to the end of the tag (<IMG ... />) or "
         "must have an end tag (</IMG>).",
         2011041400},
        {312, 0, L"Param", L"", 0,
         "The <Param> element must use empty element shorthand by adding a slash to the end of the tag (<Param ... />) "
         "or must have an end tag (</Param>).",
         2011041401},
        {312, 0, L"Div", L"", 0, "The <Div> element must have an end tag (</Div>) but the end tag was not found.", -1},
        {316, 0, L"", L"", 1,
         "Found multiple XML declarations (<?xml ... >). XML based documents should normally have one and only one "
         "XML declaration as the first line of the document.",
         -1},
        {316, 0, L"", L"", 2,
         "Found a misplaced XML declaration (<?xml ... >). XML declarations should normally be the first line of any "
         "XML based document.",
         -1},
        {318, 0, L"Checked", L"", 0,
         "The attribute \"Checked\" does not have a value. All attributes must have a value. Should this be "
         "Checked=\"Checked\"?",
         -1},
        {318, xml, L"foo", L"", 0,
         "The attribute \"foo\" does not have a value. All attributes must have a value because this is an "
         "XHTML/XML based document.",
         -1},
        {318, requireValues, L"nowrap", L"", 0,
         "The attribute \"nowrap\" does not have a value. All attributes must have a value because the validator "
         "engine option to require values is enabled. Should this be nowrap=\"nowrap\"?",
         -1},
        {319, 0, L"ff0000", L"bgcolor", 0,
         "The hexadecimal color value for the \"bgcolor\" attribute is missing the '#' character. Use "
         "bgcolor=\"#ff0000\".",
         -1},
        {319, 0, L"red", L"bgcolor", 0,
         "The hexadecimal color value for the \"bgcolor\" attribute is missing the '#' character. Use "
         "bgcolor=\"#(color)\", where (color) is a six digit hexadecimal number in the form RRGGBB.",
         -1},
        {444, xml, L"GET", L"get", 0,
         "In XHTML, enumerated attribute values are case-sensitive and must be lowercase. Instead of \"GET\", use "
         "\"get\". This is in contrast to HTML, where values are normally not case-sensitive.",
         -1},
        {444, xml, L"get", L"Get", 0, "The value \"get\" is not in the correct case. Try using \"Get\" instead.", -1},
        {444, 0, L"GET", L"get", 0, "The value \"GET\" is not in the correct case. Try using \"get\" instead.", -1},
        {445, 0, L"Own text.", L"", 0, "Own text.", -1},
        {445, 0, L"Own text.", L"", 2011041400, "Own text.", 2011041400},
        {314, 0, L"As given.", L"", 0, "As given.", 2003031705},
        {449, 0, L"", L"", 0, "Found text after the </html> end tag. Text should not appear here.", 2004012600},
        {460, 0, L"onStartValidation", L"boom", 0,
         "The onStartValidation() function generated an error while executing: boom", -2},
        {51, 0, L"", L"", 0, "ValEngine::printError(): Internal error for error number 51.", -1},
    };
    for (const Case &c : cases) {
        // Adds the number and the expected text to a failure report, since all cases share the
        // same checks.
        SCOPED_TRACE(std::to_string(c.number) + ": " + c.expected);
        apply(c.settings);
        // The store must be empty before each call, because several cases use the same number and
        // exactly one message of it is expected.
        store().reset();
        printErrorArgs(engine, c.number, nullptr, c.text1, c.text2, c.int1);
        std::vector<MessageClass *> errors = withCode(c.number);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(text(errors[0]), c.expected);
        // The id may come from the table, as for 314 and 449, or from the caller, as for 445 with
        // 2011041400. Number 51 has no text of its own and yields a message about an internal
        // error rather than an exception.
        EXPECT_EQ(errors[0]->getMsgId(), c.msgId);
        EXPECT_EQ(errors[0]->getType(), MessageClass::typeError);
        EXPECT_FALSE(errors[0]->hasCategoryText());
        EXPECT_EQ(errors[0]->getFlags() & 0x1, 0x1u);
    }
}

TEST_F(ErrorTable, ProgramErrorsAreForcedAndNameTheConfigurationEntry)
{
    ConfigClass *config = static_cast<ConfigClass *>(getHandleOfType(configHandle, ValidatorBaseClass::kindConfig));
    // The stores are prepared before the one for the run is fetched from the configuration.
    config->prepareStores(1);
    engine.run().cfg = config->getCfgStore();
    // The id returned here is passed on as int1, and printError uses it to find the entry. That is
    // how "table" gets into the message, although it is not among the texts handed over.
    const int32_t tableId = engine.run().cfg->addEntry(CfgStore::tagNames, L"table", -1, 0, 0, 0, 0);
    printErrorArgs(engine, 305, nullptr, L"division by zero", L"", tableId);
    std::vector<MessageClass *> errors = withCode(305);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(
        text(errors[0]),
        "The start tag name program for the element \"table\" generated an error while executing: division by zero");
    // A program error is marked as forced; the message has that mark in addition to its normal
    // text.
    EXPECT_TRUE(errors[0]->isForced());
    // The run only borrows the store from the configuration, so the pointer is taken back before
    // the test ends.
    engine.run().cfg = nullptr;
}

TEST_F(ErrorTable, RunningNumbersCountErrorsAndTheCurrentLocationStandsIn)
{
    engine.places().current = LocStore(4, 2);
    const LocStore given(9, 5);
    printErrorArgs(engine, 88, nullptr);
    printErrorArgs(engine, 56, &given);
    ASSERT_EQ(store().count(), 2u);
    MessageClass *first = withCode(88)[0], *second = withCode(56)[0];
    // The numbers run across different error numbers, so 56 becomes the second error and does not
    // start at 1 again.
    EXPECT_EQ(first->number, 1);
    EXPECT_EQ(second->number, 2);
    EXPECT_EQ(first->getLineNum(), 4);
    EXPECT_EQ(second->getLineNum(), 9);
    EXPECT_EQ(second->getCharNum(), 5);
}

TEST_F(ErrorTable, ALinkCheckKeepsOnlyItsProgramFailure)
{
    // For this kind of document 52 and 88 are dropped without a trace, and 317 is the one that
    // reaches the store.
    engine.run().documentKind = ValEngine::kindLinkCheck;
    printErrorArgs(engine, 52, nullptr);
    printErrorArgs(engine, 88, nullptr);
    printErrorArgs(engine, 317, nullptr, L"bad");
    ASSERT_EQ(store().count(), 1u);
    EXPECT_EQ(store().at(0)->getEngineCode(), 317);
}

TEST_F(ErrorTable, RetiredNumberIsAnInternalErrorThatLeavesNothing)
{
    try {
        // Unlike the unknown number 51 above, which becomes a message, this one throws.
        printErrorArgs(engine, 85, nullptr, L"x");
        FAIL() << "no exception";
    } catch (const Exception &e) {
        const std::string what = narrow(e.getText());
        // Searching backwards from position 0 can match only at the very start, so this checks the
        // beginning of the text; the find below accepts its words anywhere.
        EXPECT_EQ(what.rfind("2011041168 (a.msgnum is 85): ", 0), 0u) << what;
        EXPECT_NE(what.find("printError(ATTNOTFOUND) no good anymore"), std::string::npos) << what;
    }
    // The exception comes before anything is stored, so no half-made message stays behind.
    EXPECT_EQ(store().count(), 0u);
}

TEST_F(ErrorTable, InformationalMessageComesFirstOncePerDocument)
{
    // Switches on the informational message 203 that goes with error 87. Both errors are reported,
    // but the second finds the comment already given and adds no other.
    option(kFlagProgramByNumber, 513, true);
    const LocStore first(1, 1), second(5, 1);
    printErrorArgs(engine, 87, &first);
    printErrorArgs(engine, 87, &second);
    ASSERT_EQ(withCode(203).size(), 1u);
    EXPECT_EQ(withCode(203)[0]->getType(), MessageClass::typeComment);
    EXPECT_EQ(withCode(87).size(), 2u);

    // An escaped value is not a quoting problem, so the quoting tip stays away.
    option(kFlagProgramByNumber, 527, true);
    // The value starts with a backslash and a quotation mark, which selects the wording about
    // escaping for 302. The tip 230 is expected only after the next call, whose value has a plain
    // space.
    printErrorArgs(engine, 302, nullptr, L"\\\"x", L"alt");
    EXPECT_TRUE(withCode(230).empty());
    printErrorArgs(engine, 302, nullptr, L"x y", L"alt");
    EXPECT_EQ(withCode(230).size(), 1u);
}

TEST_F(ErrorTable, ParsingErrorsBringTheWcagNoteWhileItApplies)
{
    wcagOn(true);
    printErrorArgs(engine, 88, nullptr);
    // The note is a second message beside the error. It has an id of its own and repeats the text
    // of the error after "Details:".
    std::vector<MessageClass *> notes = withId(2011020902);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(text(notes[0]),
              "A parsing problem was found that may cause inconsistent presentations or interpretations of the page "
              "[A, 4.1.1; F70, G134, H74]. Details: Missing end tag.");
    // The note counts as an error too, but unlike the plain errors in the table above it has a
    // category text.
    EXPECT_EQ(notes[0]->getType(), MessageClass::typeError);
    EXPECT_EQ(narrow(notes[0]->getCategoryText()).rfind("WCAG 2", 0), 0u);
    // All three bits of the mask must be set; further flags would not fail the check.
    EXPECT_EQ(notes[0]->getFlags() & 0x8011, 0x8011u);

    // With links the note names the techniques.
    store().reset();
    option(kFlagOutput, kLinks, true);
    // Another number with the mark is used here, so the note is seen not to belong to 88 alone.
    printErrorArgs(engine, 463, nullptr);
    notes = withId(2011020902);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(text(notes[0]).find("[A, 4.1.1; F70, G134, H74]. Visit https://"), std::string::npos) << text(notes[0]);

    // The special ignore element and errors without the mark have none.
    store().reset();
    // The name is matched whatever its case: "zeqignore" here, "ZeqIgnore" in the table of cases.
    printErrorArgs(engine, 69, nullptr, L"zeqignore");
    printErrorArgs(engine, 56, nullptr);
    EXPECT_TRUE(withId(2011020902).empty());

    // WCAG 2.2 withdrew the criterion.
    option(kFlagValidator3, kWcag22, true);
    // The same error brought the note at the start of this test, so its absence now comes from the
    // WCAG 2.2 option.
    printErrorArgs(engine, 88, nullptr);
    EXPECT_TRUE(withId(2011020902).empty());
}

TEST_F(ErrorTable, WcagNoteOfAMissingSpaceCoversOneCharacter)
{
    wcagOn(true);
    const LocStore at(3, 7);
    printErrorArgs(engine, 57, &at);
    std::vector<MessageClass *> notes = withId(2011020902);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0]->getLineNum(), 3);
    // The note takes the line of the error but sets its own length, a single character.
    EXPECT_EQ(notes[0]->getCharLength(), 1);
}

TEST_F(ErrorTable, DuplicateAttributeBringsItsOwnWcagNote)
{
    wcagOn(true);
    const LocStore at(2, 4);
    // The texts are the attribute and the tag, and the 2 is the number of uses, which the message
    // repeats as "used 2 times".
    printErrorArgs(engine, 103, &at, L"class", L"p", 2);
    std::vector<MessageClass *> notes = withId(2012102900);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(
        text(notes[0]),
        "A duplicate attribute was found that may cause inconsistent presentations or interpretations of the "
        "page [A, 4.1.1; F70, G134, H74, H94]. Details: The \"class\" attribute is used 2 times in this <p> tag.");
    EXPECT_EQ(notes[0]->getLineNum(), 2);
    // The special note replaces the general one for parsing errors; both together would report the
    // same problem twice.
    EXPECT_TRUE(withId(2011020902).empty());

    store().reset();
    // Without WCAG checking just the note goes away. Error 103 itself is still reported once.
    wcagOn(false);
    printErrorArgs(engine, 103, &at, L"class", L"p", 2);
    EXPECT_TRUE(withId(2012102900).empty());
    EXPECT_EQ(withCode(103).size(), 1u);
}

}  // namespace
