/*
 * Checks the option groups held by ConfigClass: their defaults, how load lays the attributes of an
 * options element over the present values, and what resetting, copying and destroying leave
 * behind. Markup is parsed into a node by Element and passed to the load method of one group. Many
 * tests load several elements into the same object, so later expectations build on earlier loads.
 * The last test installs a global EngineState and has to take it away again.
 */
#include <gtest/gtest.h>

#include "MarkupTestSupport.h"
#include "api/ConfigClass.h"
#include "api/EngineState.h"
#include "config/FlagBits.h"

using markup_test::parse;

namespace {

// An options element read from markup.
class Element {
public:
    // A failed parse is recorded with its markup and the test goes on, since the ASSERT macros
    // cannot be used in a constructor. Callers pass a temporary, so the node lives only until the
    // load call's full expression ends.
    explicit Element(const wchar_t *markup) { EXPECT_EQ(parse(node, markup, 1), 0) << markup; }
    const ZrNodeClass &operator*() const { return node; }

private:
    ZrNodeClass node;
};

TEST(OptionGroups, Defaults)
{
    ConfigClass config;
    EXPECT_EQ(config.getKind(), 0);
    EXPECT_EQ(config.validator.lineLength, 70);
    EXPECT_EQ(config.validator.validatorFlags, 0x3B01C916);
    EXPECT_EQ(config.validator.cssCheckerFlags, 0xFFFB9F);
    EXPECT_STREQ(config.general.configurationFileName.getString(), L"./qmcheckV260.cfg");
    EXPECT_STREQ(config.general.msgIdConfigurationFileName.getString(), L"./msgidcfg.xml");
    EXPECT_STREQ(config.general.outputFile.getString(), L"./output.txt");
    EXPECT_EQ(config.general.flags, 0x3FFC0005u);
    EXPECT_EQ(config.general.ufSecurityFlags, 0u);
    EXPECT_STREQ(config.linkChecking.configurationFileName.getString(), L"./linkcheckercfg.xml");
    EXPECT_EQ(config.linkChecking.prepared, 1);
    EXPECT_STREQ(config.javascript.commandArgs.getString(),
                 L"-nologo -nofilelisting -nocontext -output-format "
                 L"\"__FILE__(__LINE__:__COL__):__ERROR_PREFIX__: __ERROR_MSG__\" --process \"%FILE%\"");
    // The length and the tail together stand in for comparing the whole word list, so a change to
    // any word of different length shows up here.
    EXPECT_EQ(config.searchEngine.keywordExcludeList.length(), 452u);
    EXPECT_TRUE(
        config.searchEngine.keywordExcludeList.endsWith(L",don't,while,seem,those,until,yet,not,click,link,more"));
    EXPECT_STREQ(config.tidy.toolActiveProfile.getString(), L"Default");
    EXPECT_EQ(config.tidy.windowWidth, 900);
    EXPECT_STREQ(config.log.logFile.getString(), L"\\log.txt");
    EXPECT_EQ(config.mobile.mobileFlags, 0x3FFF0000u);
    const int32_t cached[9] = {-1, -1, -1, -1, -1, -1, 0, 1, -1};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(config.cachedValues[i], cached[i]);
    // The network values are checked after an explicit reset, so these two lines say nothing about
    // what the constructor sets.
    config.network.reset();
    EXPECT_STREQ(config.network.texts[1].getString(), L"80");
    EXPECT_EQ(config.network.flags, 32766u);
}

TEST(OptionGroups, ResetFirstThenKeys)
{
    JSHintConfigClass jshint;
    jshint.options = L"changed";
    jshint.timeout = 3;
    // The reset has to run before the other keys are applied. In the opposite order the timeout of
    // 45 would be lost again.
    jshint.load(*Element(L"<jshint resettodefault=\"\" timeout=\"45\"/>"));
    EXPECT_STREQ(jshint.options.getString(), L"--browser=true --devel=true --esversion=11");
    EXPECT_EQ(jshint.timeout, 45);

    // A number with trailing characters or an unwanted sign is ignored here and the old value
    // stays: 45 and 0xFFFF. The validator's doctype key below is more lenient and takes 5 from
    // "5x".
    jshint.load(*Element(L"<jshint timeout=\"4x\" jshintflags=\"-5\"/>"));
    EXPECT_EQ(jshint.timeout, 45);
    EXPECT_EQ(jshint.flags, 0xFFFFu);

    ValidatorConfigClass validator;
    validator.load(*Element(L"<validator linelength=\"0\" maximumerrors=\"\" doctype_html5=\"5x\"/>"));
    EXPECT_EQ(validator.lineLength, 0);
    EXPECT_EQ(validator.maximumErrors, 0);
    EXPECT_EQ(validator.html5Doctype, 5);
    // 4294967295 is 0xFFFFFFFF, which reads as -1 in the signed field, so all 32 bits can be set
    // from a file.
    validator.load(*Element(L"<validator validatorflags=\"4294967295\" programflags=\"99999999999999999999999\"/>"));
    EXPECT_EQ(validator.validatorFlags, -1);
    EXPECT_EQ(validator.maximumWarnings, 10);
}

TEST(OptionGroups, GroupSpecificKeys)
{
    JSLintConfigClass jslint;
    jslint.load(*Element(L"<jslint jslineflags=\"7\"/>"));
    EXPECT_EQ(jslint.flags, 7u);
    // Both spellings of the key are accepted, but jslintflags wins when both are present, so the
    // result is 8 and not 9.
    jslint.load(*Element(L"<jslint jslintflags=\"8\" jslineflags=\"9\"/>"));
    EXPECT_EQ(jslint.flags, 8u);

    PhpConfigClass php;
    php.load(*Element(L"<php exepath=\"/usr/bin/php\"/>"));
    // A path that is already set is not replaced by a later load, so the first one stays.
    php.load(*Element(L"<php exepath=\"/tmp/other\"/>"));
    EXPECT_STREQ(php.executablePath.getString(), L"/usr/bin/php");

    LinkCheckingConfigClass links;
    links.alwaysGoodFilter = L"good";
    // The reset triggered by a file spares the filter. The wait time is larger than 4294967295, so
    // it would be cut off in a 32-bit field.
    links.load(*Element(L"<linkchecking resettodefault=\"1\" linkcheckwaittime=\"12345678901\"/>"));
    EXPECT_STREQ(links.alwaysGoodFilter.getString(), L"good");
    EXPECT_EQ(links.waitTime, 12345678901);
    EXPECT_EQ(links.httpTimeout, 30);

    TidyConfigClass tidy;
    tidy.windowLeft = 5;
    tidy.profiles.push(new StrStoreEx(StrStore(L"profile")));
    // A reset from markup keeps the window position and the profiles. Only the direct call with 2
    // below restores windowLeft to 20 and empties the list.
    tidy.load(*Element(L"<tidy resettodefault=\"\" toolwrap=\"80\"/>"));
    EXPECT_EQ(tidy.windowLeft, 5);
    EXPECT_EQ(tidy.toolWrap, 80);
    TidyConfigClass copy(tidy);
    ASSERT_EQ(copy.profiles.getCount(), 1u);
    // The copy holds its own profile objects, so emptying the original's list later does not touch
    // them.
    EXPECT_NE(copy.profiles.get(0), tidy.profiles.get(0));
    tidy.resetToDefault(2);
    EXPECT_EQ(tidy.profiles.getCount(), 0u);
    EXPECT_EQ(tidy.windowLeft, 20);
}

TEST(OptionGroups, GeneralFileNamesAndAutoload)
{
    GeneralConfigClass general;
    // Starts as true so that the check shows load writing false when the file name equals the
    // present one.
    bool changed = true;
    general.autoloadConfiguration = L"old";
    general.load(*Element(L"<general defaultconfigurationfilename=\"./qmcheckV260.cfg\"/>"), &changed);
    EXPECT_FALSE(changed);
    EXPECT_TRUE(general.autoloadConfiguration.isEmpty());
    EXPECT_EQ(general.stateBits, 0u);

    // One differing file name is enough to set both the output and the state bit. The autoload
    // name is taken from the configuration file name, not from the attribute's text.
    general.load(*Element(L"<general userfunctionsfilename1=\"my.uf\" autoloadconfig=\"\"/>"), &changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(general.stateBits, GeneralConfigClass::stateFileNameChanged);
    EXPECT_STREQ(general.autoloadConfiguration.getString(), L"./qmcheckV260.cfg");
}

// File and command access of the rule language is granted on the command line only.
TEST(OptionGroups, OptionsFilesCanOnlyWithdrawRulePermissions)
{
    GeneralConfigClass general;
    general.load(*Element(L"<general ufsecurityflags=\"1\"/>"));
    EXPECT_EQ(general.ufSecurityFlags, 0u);
    // The results match a bitwise AND of old and new value: 0 with 1 gives 0, 1 with 3 gives 1,
    // and 1 with 0 gives 0. Plain assignment would break the first two.
    general.ufSecurityFlags = 1;
    general.load(*Element(L"<general ufsecurityflags=\"3\"/>"));
    EXPECT_EQ(general.ufSecurityFlags, 1u);
    general.load(*Element(L"<general ufsecurityflags=\"0\"/>"));
    EXPECT_EQ(general.ufSecurityFlags, 0u);
}

TEST(OptionGroups, ProgramFlagNumbers)
{
    ValidatorConfigClass validator;
    validator.programFlags = 0x1;
    validator.programFlags2to6[0] = 0x2;
    validator.checkerFlags3to6[3] = 0x20000000;
    // Neighbouring numbers with opposite answers, such as 31 and 32 or 778 and 779, make a mapping
    // that is off by one fail.
    struct Case {
        uint32_t number;
        bool set;
    } cases[] = {{1, true},   {2, false},   {0, false},  {31, false},  {32, true},
                 {779, true}, {778, false}, {530, true}, {1000, true}, {500, true}};
    for (const Case &c : cases)
        EXPECT_EQ(validator.isProgramFlagSet(c.number), c.set) << c.number;
}

TEST(OptionGroups, SmallHelpers)
{
    OutputConfigClass output;
    for (int style : {1, 0, 7})
        EXPECT_STREQ((output.lineEndStyle = style, output.getLineEnd()), L"\r\n");
    output.lineEndStyle = 2;
    EXPECT_STREQ(output.getLineEnd(), L"\r");
    output.lineEndStyle = 3;
    EXPECT_STREQ(output.getLineEnd(), L"\n");

    uint32_t word = 0xF0;
    // Setting gives 0xF0 | 0x0F = 0xFF. Clearing 0x81 then takes away the top and bottom bits of
    // that byte, leaving 0x7E, and setting the low bit gives 0x7F.
    setFlagBits(&word, 0x0F, true);
    EXPECT_EQ(word, 0xFFu);
    setFlagBits(&word, 0x81, false);
    EXPECT_EQ(word, 0x7Eu);
    setLowBit(&word, true);
    EXPECT_EQ(word, 0x7Fu);
}

TEST(ConfigClass, CopyLeavesOutputAndLinkChecking)
{
    ConfigClass source, target;
    source.validator.lineLength = 99;
    source.linkChecking.httpTimeout = 1;
    source.output.limit = 5;
    source.tidy.profiles.push(new StrStoreEx(StrStore(L"p")));
    target.prepareStores(1);
    // Makes sure a store exists first, so that the nullptr at the end is the work of copyFrom.
    ASSERT_NE(target.getCfgStore(), nullptr);
    target.copyFrom(source);
    EXPECT_EQ(target.validator.lineLength, 99);
    EXPECT_EQ(target.linkChecking.httpTimeout, 30);
    EXPECT_EQ(target.output.limit, 0x7FFF);
    EXPECT_EQ(target.tidy.profiles.getCount(), 1u);
    EXPECT_EQ(target.getCfgStore(), nullptr);
}

TEST(ConfigClass, DestructionLeavesTheEngineWithoutIt)
{
    EngineState engine;
    EngineState::setInstance(&engine);
    {
        // Allocated on the heap so that it can be destroyed while the engine still exists and can
        // be asked afterwards.
        auto *config = new ConfigClass();
        config->setHandle(4);
        engine.setCurrentConfiguration(4, config);
        config->prepareStores(1);
        EngineState::publishCfgStore(config->getCfgStore());
        delete config;
    }
    EXPECT_EQ(engine.currentConfigIndex(), -1);
    EXPECT_EQ(engine.getCurrentConfig(), nullptr);
    EXPECT_EQ(EngineState::publishedCfgStore(), nullptr);
    // The engine is a local, so the global pointer has to be cleared before it goes out of scope,
    // or later tests would reach a dead object.
    EngineState::setInstance(nullptr);
}

}  // namespace
