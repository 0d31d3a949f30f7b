/*
 * Runs ZEQHTMLConfiguration with different operation flags and checks its result, the state of the
 * configuration and the text it prints. The file names to load are fields of the configuration, so
 * each test sets them before it calls run. A load that works returns the configuration's own
 * handle, while a failure returns a negative code. Message boxes come out as console text, with
 * errors on stderr and the rest on stdout.
 */
#include "api/ConfigurationOperations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "api/ConfigClass.h"
#include "api/Handles.h"
#include "config/CfgStore.h"
#include "tests/api/EngineTestSupport.h"

namespace {

namespace fs = std::filesystem;

// The tests that need a load to work use this configuration from the build folder, so it must
// exist before they run.
const std::string kDefaultConfiguration = std::string(QM_BINARY_DIR) + "/qmcheckV260.cfg";

// Gives each test a private configuration and a temporary folder of its own, and keeps what the
// last run printed.
class ConfigurationOperations : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The seed and the test's name make up the folder name, so tests with different names
        // don't share files.
        folder = fs::temp_directory_path() /
                 ("qm_cfgops_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
        handle = ZEQGetNewHandle(kNewConfiguration | kNewPrivate);
        ASSERT_GE(handle, 0);
        config = static_cast<ConfigClass *>(getHandleOfType(handle, ValidatorBaseClass::kindConfig));
        // No such file exists yet. That keeps the load inside the test's folder, and a missing
        // file is no error: the first test expects a tree and no output.
        config->general.msgIdConfigurationFileName.setString(widen(folder / "msgidcfg.xml").c_str());
    }
    void TearDown() override
    {
        EngineTest::TearDown();
        fs::remove_all(folder);
    }

    static std::wstring widen(const fs::path &path) { return path.wstring(); }

    fs::path write(const char *name, const std::string &content)
    {
        fs::path path = folder / name;
        // Binary mode writes the bytes unchanged. The temporary stream closes at the end of the
        // statement, so the file is complete before the engine opens it.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    void useConfiguration(const std::string &path)
    {
        config->general.configurationFileName.setString(fs::path(path).wstring().c_str());
    }

    int run(uint32_t flags)
    {
        // Both captures end before run returns, because Google Test allows one capture per stream
        // at a time. out and err are replaced on each run, so they hold only the latest output.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int result = ZEQHTMLConfiguration(nullptr, handle, flags);
        out = testing::internal::GetCapturedStdout();
        err = testing::internal::GetCapturedStderr();
        return result;
    }

    bool hasElements() const
    {
        // The store pointer is tested first because a configuration may not have a store before
        // its first load.
        return config->getCfgStore() != nullptr && config->getCfgStore()->hasOrdinaryTagNames();
    }

    fs::path folder;
    int64_t handle = -1;
    ConfigClass *config = nullptr;
    std::string out, err;
};

TEST_F(ConfigurationOperations, LoadsTheConfigurationAndItsMessageIdConfiguration)
{
    useConfiguration(kDefaultConfiguration);
    EXPECT_EQ(run(kOpLoad), handle);
    EXPECT_TRUE(hasElements());
    EXPECT_TRUE(config->getCfgStore()->hasFile());
    EXPECT_NE(config->getMsgIdCfgTree(), nullptr);
    EXPECT_EQ(out + err, "");
}

TEST_F(ConfigurationOperations, LoadCanLeaveTheMessageIdConfigurationAlone)
{
    useConfiguration(kDefaultConfiguration);
    EXPECT_EQ(run(kOpLoad | kOpNoMsgIdCfg), handle);
    EXPECT_TRUE(hasElements());
    EXPECT_EQ(config->getMsgIdCfgTree(), nullptr);
}

TEST_F(ConfigurationOperations, FailedLoadsAnswerByCauseAndSkipTheMessageIdConfiguration)
{
    // A missing file and an empty name both give -3, while a file that exists but holds something
    // else gives -2. In each case the message id configuration is left unloaded.
    useConfiguration((folder / "missing.cfg").string());
    EXPECT_EQ(run(kOpLoad), -3);
    EXPECT_EQ(config->getMsgIdCfgTree(), nullptr);

    useConfiguration("");
    EXPECT_EQ(run(kOpLoad), -3);

    useConfiguration(write("page.html", "<p>not a configuration</p>\n").string());
    EXPECT_EQ(run(kOpLoad), -2);
    EXPECT_FALSE(hasElements());
    EXPECT_EQ(config->getMsgIdCfgTree(), nullptr);
    EXPECT_EQ(out + err, "");
}

TEST_F(ConfigurationOperations, ReportedLoadsSayHowTheyWent)
{
    useConfiguration(kDefaultConfiguration);
    // Without kOpReportLoad both outcomes are silent. With it, success goes to stdout and failure
    // to stderr.
    EXPECT_EQ(run(kOpLoad | kOpReportLoad), handle);
    EXPECT_EQ(out, "The configuration was loaded successfully.\n");

    useConfiguration((folder / "missing.cfg").string());
    EXPECT_EQ(run(kOpLoad | kOpReportLoad), -3);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "ERROR: An error occurred loading the configuration.\n");
}

TEST_F(ConfigurationOperations, NoSuccessBoxWhenAUserFunctionsFileFailed)
{
    useConfiguration(kDefaultConfiguration);
    // The missing user functions file doesn't fail the load, which still returns the handle, but
    // it replaces the success text with an error.
    config->general.userFunctionsFile1.setString(widen(folder / "missing.uf").c_str());
    EXPECT_EQ(run(kOpLoad | kOpReportLoad), handle);
    EXPECT_EQ(out, "");
    EXPECT_NE(err.find("User functions will not be used."), std::string::npos) << err;
}

TEST_F(ConfigurationOperations, AlternateNameWinsOverTheDefaultName)
{
    // The ordinary name points at a missing file, so the load can succeed only by way of the
    // alternate name.
    useConfiguration((folder / "missing.cfg").string());
    config->general.autoloadConfiguration.setString(fs::path(kDefaultConfiguration).wstring().c_str());
    EXPECT_EQ(run(kOpLoad | kOpLoadAlternate), handle);
    EXPECT_TRUE(hasElements());
}

TEST_F(ConfigurationOperations, BrokenMessageIdConfigurationIsReportedButTheLoadSucceeds)
{
    useConfiguration(kDefaultConfiguration);
    config->general.msgIdConfigurationFileName.setString(
        widen(write("msgidcfg.xml", "<msgidcfgset><msgidcfg id=\"1\"</msgidcfgset>")).c_str());
    EXPECT_EQ(run(kOpLoad), handle);
    EXPECT_TRUE(hasElements());
    // Comparing with 0 checks that the text starts this way. The path that follows differs from
    // run to run, so only the fixed parts around it are compared.
    EXPECT_EQ(err.rfind("ERROR: Can't load message filters configuration file. The message filter file \"", 0), 0u)
        << err;
    EXPECT_NE(err.find("could not be loaded. The file must exist and must contain only valid syntax or it cannot "
                       "be loaded."),
              std::string::npos);
    EXPECT_NE(err.find("Quillmark: Error Loading Message Filters: Without this configuration, message type "
                       "overrides (by message ID) and messages that have been disabled (by message ID) will not "
                       "function."),
              std::string::npos);
}

TEST_F(ConfigurationOperations, ResetWithoutCarryingOutChangesNothing)
{
    useConfiguration(kDefaultConfiguration);
    ASSERT_EQ(run(kOpLoad), handle);
    // kOpResetDefaults does nothing without kOpResetCarryOut, so the loaded elements stay and no
    // question is printed.
    EXPECT_EQ(run(kOpResetDefaults | kOpResetQuiet), handle);
    EXPECT_TRUE(hasElements());
    EXPECT_EQ(out + err, "");
}

TEST_F(ConfigurationOperations, CarriedOutResetLeavesTheBuiltInEntries)
{
    useConfiguration(kDefaultConfiguration);
    ASSERT_EQ(run(kOpLoad), handle);
    // The console answers the question with its first button, so the reset goes ahead.
    EXPECT_EQ(run(kOpResetDefaults | kOpResetCarryOut | kOpResetAsk), 1);
    EXPECT_FALSE(hasElements());
    EXPECT_FALSE(config->getCfgStore()->hasFile());
    EXPECT_EQ(out,
              "Are you sure you want to reset the configuration file? Resetting the configuration is a very rare "
              "thing to do.\n\nResetting will remove all user defined tags, attributes, programs, and more when you "
              "want to create a completely new configuration file from scratch. You'll need to add your own tags, "
              "attributes, and more in order to create a new configuration file.\n\nAre you sure that you want to do "
              "this?\nThe configuration has been reset.\n");
}

TEST_F(ConfigurationOperations, BoxesAndSaveQuestion)
{
    // The box flags print their texts without loading anything, and both can be given in one call.
    EXPECT_EQ(run(kOpBoxLoadFailed | kOpBoxLoaded), handle);
    EXPECT_EQ(err, "ERROR: An error occurred loading the configuration.\n");
    EXPECT_EQ(out, "The configuration was loaded successfully.\n");

    useConfiguration(kDefaultConfiguration);
    ASSERT_EQ(run(kOpLoad), handle);
    // The console's answer is neither "save" nor "cancel": nothing is saved.
    EXPECT_EQ(run(kOpSaveBeforeExit), 0);
    EXPECT_EQ(out, "Save the configuration changes before exiting?\n\nWARNING! Quillmark: Save Configuration?: "
                   "Changes will be lost if not saved.\n");
}

TEST_F(ConfigurationOperations, ProgramsGoOutAndComeBackWithABoxAboutTheImport)
{
    const fs::path previous = fs::current_path();
    // Where "c:\programexport.xml" is an ordinary relative name, the export lands in the current
    // folder, so the test moves into its own folder first.
    fs::current_path(folder);
    useConfiguration(kDefaultConfiguration);
    ASSERT_EQ(run(kOpLoad), handle);

    // Nothing has been exported yet, so the import fails. The call still returns the handle, and
    // only the text on stderr shows the failure.
    EXPECT_EQ(run(kOpImportPrograms), handle);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "ERROR: Error! An error occurred importing the configuration.\n\nError(s): 2009010100: can't "
                   "load \"c:\\programexport.xml\".\n");

    // With both flags in one call the export runs before the import, so the import finds the file
    // just written.
    EXPECT_EQ(run(kOpExportPrograms | kOpImportPrograms), handle);
    EXPECT_EQ(out, "Successfully exported to \"c:\\programexport.xml\".\nImport successful. Successfully imported "
                   "from \"c:\\programexport.xml\".\n");
    EXPECT_TRUE(hasElements());
    // The working folder is restored before TearDown deletes the test's folder, so the process
    // isn't left inside a removed one.
    fs::current_path(previous);
}

TEST_F(ConfigurationOperations, OnlyConfigurationHandlesAreAccepted)
{
    // A handle of another kind and a number that was never given out are both refused with -1.
    int64_t job = ZEQGetNewHandle(kNewJob);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ZEQHTMLConfiguration(nullptr, job, kOpLoad), -1);
    EXPECT_EQ(ZEQHTMLConfiguration(nullptr, 9999, kOpLoad), -1);
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors.rfind("Error in ZEQHTMLConfiguration(): ", 0), 0u) << errors;
}

}  // namespace
