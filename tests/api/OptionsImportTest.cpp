/*
 * Checks how validator engine options are imported from an XML file into a configuration object,
 * and how that object loads, trims and saves its message-id set. Each test gets its own scratch
 * folder and configuration from the fixture, writes input bytes there, runs the import or load,
 * then compares return codes, settings, stderr text and file bytes. Configuration operations go to
 * a recording hook instead of being carried out, so a reload shows up as an entry in a shared
 * list. That list lives outside the fixture and must be emptied before each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "api/ConfigClass.h"
#include "api/ConfigurationOperations.h"
#include "api/ValidatorEngineOptionsImport.h"
#include "config/ZrNodeClass.h"
#include "tests/config/MarkupTestSupport.h"

namespace {

std::string readBytes(const std::wstring &path)
{
    // Binary mode keeps carriage returns as they are, which the byte-exact comparisons of saved
    // files with "\r\n" rely on.
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::wstring &path, const std::string &bytes)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement, and the
    // importer can open the complete file straight afterwards.
    std::ofstream(std::filesystem::path(path), std::ios::binary) << bytes;
}

struct OperationCall {
    int64_t handle;
    uint32_t flags;
};
// Filled by the hook in call order. It accumulates within a test, so a second reload is found at
// index 1.
std::vector<OperationCall> operationCalls;

// Has to be a plain function to serve as the hook, which is why it records into a namespace-level
// vector rather than a fixture member.
int recordOperation(void *, int64_t handle, uint32_t flags)
{
    operationCalls.push_back({handle, flags});
    return 0;
}

class OptionsImport : public ::testing::Test {
protected:
    OptionsImport() : folder("qm_options_import")
    {
        operationCalls.clear();
        // Setting the hook hands back the one it replaces; the destructor puts that back so the
        // recorder does not outlive the test.
        previousHook = setConfigurationOperationHook(recordOperation);
        // An arbitrary but recognisable handle: the reload test expects the recorded call to carry
        // the same 3.
        config.setHandle(3);
        // Keeps message-id loads and saves inside the scratch folder unless a test or an imported
        // file changes the name.
        config.general.msgIdConfigurationFileName = folder.file("msgidcfg.xml").c_str();
    }
    ~OptionsImport() override { setConfigurationOperationHook(previousHook); }

    // Every call overwrites the same options.xml, so a test can import several texts in turn while
    // the configuration keeps its state between them.
    uint32_t importText(const std::string &bytes, uint32_t flags)
    {
        const std::wstring path = folder.file("options.xml");
        writeBytes(path, bytes);
        return importValidatorEngineOptions(nullptr, StrStore(path.c_str()), &config, flags);
    }

    // Declared before the configuration, so it is built first and destroyed last; the constructor
    // body needs it for the file name.
    markup_test::ScratchFolder folder;
    ConfigClass config;
    ConfigurationOperationFn previousHook = nullptr;
};

TEST_F(OptionsImport, GroupsAreReadFromTheRootAtAnyDepth)
{
    // The imported text has no general element, yet this value is expected to be empty afterwards:
    // the import does not leave old settings of an absent group in place.
    config.general.autoloadConfiguration = L"set before";
    testing::internal::CaptureStderr();
    uint32_t result = importText("<?xml version=\"1.0\"?>\n<outer><zeqvalengineoptionsexport>\n"
                                 "  <jshint resettodefault=\"\" timeout=\"45\"/>\n"
                                 "  <validator maximumerrors=\"3\" linelength=\"4x\"/>\n"
                                 "  <other><security securityflags=\"9\"/></other>\n"
                                 "</zeqvalengineoptionsexport></outer>\n",
                                 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(config.jshint.timeout, 45);
    EXPECT_EQ(config.validator.maximumErrors, 3);
    // "4x" is not a number, so the result is 70 rather than 4, and the empty stderr above shows
    // that nothing is reported.
    EXPECT_EQ(config.validator.lineLength, 70);
    // The security element sits inside another element instead of directly under the export root,
    // so its 9 is not picked up.
    EXPECT_EQ(config.security.securityFlags, 0x3FFF0000u);
    EXPECT_TRUE(config.general.autoloadConfiguration.isEmpty());
    EXPECT_TRUE(operationCalls.empty());
}

TEST_F(OptionsImport, MissingRootAndUnreadableFiles)
{
    // Like the other import errors, a file without the root says which file it is.
    testing::internal::CaptureStderr();
    EXPECT_EQ(importText("<x/>", 0), kImportNoRootElement);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: Cannot import validator engine options from \"" +
                                                          std::filesystem::path(folder.file("options.xml")).string() +
                                                          "\". Can't find \"zeqvalengineoptionsexport\" element.\n");

    const std::wstring missing = folder.file("missing.xml");
    testing::internal::CaptureStderr();
    EXPECT_EQ(importValidatorEngineOptions(nullptr, StrStore(missing.c_str()), &config, 0), kImportUnreadable);
    std::string expected = "ERROR: Cannot import validator engine options from \"" +
                           std::filesystem::path(missing).string() + "\". Error(s): the file does not exist.\n";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);

    // A file that exists is never asked about: it is either unreadable or not well-formed.
    const std::wstring notAFile = folder.file("options-folder.xml");
    // A directory with the file's name exists but cannot be read as a file, which separates this
    // case from the missing one.
    std::filesystem::create_directory(std::filesystem::path(notAFile));
    testing::internal::CaptureStderr();
    EXPECT_EQ(importValidatorEngineOptions(nullptr, StrStore(notAFile.c_str()), &config, 0), kImportUnreadable);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Error(s): the file cannot be read: "), std::string::npos);

    testing::internal::CaptureStderr();
    EXPECT_EQ(importText("<zeqvalengineoptionsexport><validator></zeqvalengineoptionsexport>", 0), kImportUnreadable);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Error(s): the file is not well-formed XML: 2004120702: "),
              std::string::npos);

    testing::internal::CaptureStderr();
    // Flag 0x10 silences the message only; the return code is the same as without it.
    EXPECT_EQ(importText("<x/>", 0x10), kImportNoRootElement);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The path is missing as well, so this also fixes the precedence: a null configuration is
    // reported before the unreadable file.
    EXPECT_EQ(importValidatorEngineOptions(nullptr, StrStore(missing.c_str()), nullptr, 0), kImportNoConfiguration);
}

TEST_F(OptionsImport, ChangedFileNamesReloadTheConfigurationOnce)
{
    const char *sameName = "<zeqvalengineoptionsexport><general defaultconfigurationfilename=\"./qmcheckV260.cfg\"/>"
                           "</zeqvalengineoptionsexport>";
    EXPECT_EQ(importText(sameName, 0), 0u);
    EXPECT_TRUE(operationCalls.empty());

    const char *otherName = "<zeqvalengineoptionsexport><general defaultconfigurationfilename=\"other.cfg\"/>"
                            "</zeqvalengineoptionsexport>";
    // The name does change here, but flag 0x20 holds back the reload.
    EXPECT_EQ(importText(otherName, 0x20), 0u);
    EXPECT_TRUE(operationCalls.empty());

    // Put back by hand because a reload depends on the name differing from the imported one; a
    // repeated import of other.cfg would otherwise find nothing changed.
    config.general.configurationFileName = L"./qmcheckV260.cfg";
    EXPECT_EQ(importText(otherName, 0), 0u);
    ASSERT_EQ(operationCalls.size(), 1u);
    EXPECT_EQ(operationCalls[0].handle, 3);
    EXPECT_EQ(operationCalls[0].flags, 0x401u);

    config.general.configurationFileName = L"./qmcheckV260.cfg";
    EXPECT_EQ(importText(otherName, 0x10), 0u);
    ASSERT_EQ(operationCalls.size(), 2u);
    // With 0x10 the reload still happens, but its flags drop from 0x401 to 0x1, so the 0x400 bit
    // goes only with the import that may print.
    EXPECT_EQ(operationCalls[1].flags, 0x1u);
}

// An options file may carry a message-id set; importing it must not write any file.
TEST_F(OptionsImport, MessageIdSetIsTakenIntoMemoryOnly)
{
    const char *withSet = "<zeqvalengineoptionsexport>"
                          "<general defaultmsgidconfigurationfilename=\"elsewhere.xml\"/>"
                          "<msgidcfgset><msgidcfg id=\"2019010100\" disable=\"true\"/></msgidcfgset>"
                          "</zeqvalengineoptionsexport>";
    const std::wstring target = folder.file("elsewhere.xml");
    // Flag 4 leaves the message-id set out of the import, although the file contains one.
    EXPECT_EQ(importText(withSet, 4), 0u);
    EXPECT_EQ(config.getMsgIdCfgSet(), nullptr);

    EXPECT_EQ(importText(withSet, 0), 0u);
    ASSERT_NE(config.getMsgIdCfgSet(), nullptr);
    EXPECT_TRUE(config.getMsgIdCfgSet()->isNamed(L"msgidcfgset"));
    EXPECT_EQ(config.getMsgIdCfgSet()->getChildCount(), 1u);
    EXPECT_FALSE(config.isMsgIdCfgSaved());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(target)));
    // The imported name is relative, so the working directory is checked too, not just the scratch
    // folder.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(L"elsewhere.xml")));

    // An explicit save is what writes the set; the absolute name makes it land in the scratch
    // folder.
    config.general.msgIdConfigurationFileName = target.c_str();
    EXPECT_TRUE(config.saveMsgIdCfg());
    EXPECT_TRUE(config.isMsgIdCfgSaved());
    EXPECT_EQ(readBytes(target), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<msgidcfgset>\r\n"
                                 " <msgidcfg id=\"2019010100\" disable=\"true\" />\r\n</msgidcfgset>\r\n");
}

TEST_F(OptionsImport, LoadingTheMessageIdConfiguration)
{
    const std::wstring path = folder.file("msgidcfg.xml");
    ErrorStore errors;
    // A leftover error must be cleared by a successful load, otherwise the check after it would
    // fail.
    errors.setError(1, L"stale");
    // No msgidcfg.xml exists yet. Loading still returns 0 and supplies an empty set, which is then
    // the tree itself.
    EXPECT_EQ(config.loadMsgIdCfg(&errors), 0);
    EXPECT_FALSE(errors.isSet());
    ASSERT_NE(config.getMsgIdCfgSet(), nullptr);
    EXPECT_TRUE(config.getMsgIdCfgSet()->isNamed(L"msgidcfgset"));
    EXPECT_EQ(config.getMsgIdCfgSet(), config.getMsgIdCfgTree());

    writeBytes(path, "<other/>");
    // A file without the set also loads with 0, but leaves a notice in the error store. The set is
    // appended after the existing element, so tree and set are now different nodes.
    EXPECT_EQ(config.loadMsgIdCfg(&errors), 0);
    StrStore text;
    EXPECT_STREQ(errors.getText(text).getString(), L"2004120800: can't find \"msgidcfgset\" tag - adding it");
    ZrNodeClass *tree = config.getMsgIdCfgTree();
    ASSERT_EQ(tree->getChildCount(), 2u);
    EXPECT_TRUE(tree->getChild(0)->isNamed(L"other"));
    EXPECT_EQ(tree->getChild(1), config.getMsgIdCfgSet());

    writeBytes(path, "<msgidcfgset><msgidcfg id=\"1\">");
    // Malformed text gives -2 and drops the tree from the previous load, so both pointers must be
    // fetched again after every load.
    EXPECT_EQ(config.loadMsgIdCfg(&errors), -2);
    EXPECT_EQ(config.getMsgIdCfgTree(), nullptr);
    EXPECT_EQ(config.getMsgIdCfgSet(), nullptr);
    EXPECT_TRUE(errors.isSet());
}

TEST_F(OptionsImport, SavingTheMessageIdConfiguration)
{
    const std::wstring path = folder.file("msgidcfg.xml");
    EXPECT_FALSE(config.saveMsgIdCfg());
    // Passed on to the configuration and not deleted by the test.
    auto *tree = new ZrNodeClass();
    ASSERT_EQ(markup_test::parse(*tree, L"<msgidcfgset><msgidcfg id=\"5\" msgtype=\"warning\"/></msgidcfgset>", 1), 0);
    EXPECT_TRUE(config.setMsgIdCfgTree(tree));
    EXPECT_EQ(config.getMsgIdCfgSet(), tree);
    EXPECT_EQ(readBytes(path), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<msgidcfgset>\r\n"
                               " <msgidcfg id=\"5\" msgtype=\"warning\" />\r\n</msgidcfgset>\r\n");
    // Handing over the tree that is already held must succeed as well.
    EXPECT_TRUE(config.setMsgIdCfgTree(tree));

    std::filesystem::remove(std::filesystem::path(path));
    // Marks the set as already saved: the save below returns true without writing, so the removed
    // file stays absent.
    config.setUpdated();
    EXPECT_TRUE(config.saveMsgIdCfg());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(path)));

    // An empty node is refused, and the tree held before is gone afterwards too.
    EXPECT_FALSE(config.adoptMsgIdCfgTree(new ZrNodeClass()));
    EXPECT_EQ(config.getMsgIdCfgTree(), nullptr);
}

TEST_F(OptionsImport, EntriesLoseAttributesThatSayNothing)
{
    // In the first case disable="false" and msgtype="DEFAULT" go, and examplemsg goes with them
    // since only the id is left. A disable of TRUE, or a textmatch, is enough to keep examplemsg.
    struct Case {
        const wchar_t *entry;
        const wchar_t *expected;
    } cases[] = {
        {L"<msgidcfg id=\"5\" disable=\"false\" msgtype=\"DEFAULT\" examplemsg=\"x\"/>", L"<msgidcfg id=\"5\" />"},
        {L"<msgidcfg id=\"5\" disable=\"TRUE\" examplemsg=\"x\"/>",
         L"<msgidcfg id=\"5\" disable=\"TRUE\" examplemsg=\"x\" />"},
        {L"<msgidcfg id=\"5\" msgtype=\"error\"/>", L"<msgidcfg id=\"5\" msgtype=\"error\" />"},
        {L"<msgidcfg textmatch=\"t\" examplemsg=\"x\"/>", L"<msgidcfg textmatch=\"t\" examplemsg=\"x\" />"},
    };
    for (const Case &c : cases) {
        ZrNodeClass entry;
        ASSERT_EQ(markup_test::parse(entry, c.entry, 1), 0);
        // Trims the entry in place, so the same node is written out and compared.
        config.getMsgIdCfg(&entry);
        EXPECT_EQ(markup_test::written(entry, 0, 0), c.expected) << c.entry;
    }
    // Null must be accepted; the test passes by simply returning from the call.
    config.getMsgIdCfg(nullptr);
}

TEST_F(OptionsImport, LoadConfigurationFileWithSkipDoesNothing)
{
    // With 1 as the second argument the call returns 1 and no operation reaches the hook.
    EXPECT_EQ(config.loadConfigurationFile(nullptr, 1, 0), 1);
    EXPECT_TRUE(operationCalls.empty());
}

}  // namespace
