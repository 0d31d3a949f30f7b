/*
 * Checks that command line switches end up as the right flags and numbers in a configuration. The
 * arguments are parsed by CommandLineRun, applyOptionsToConfiguration() writes the parsed options
 * into a new private configuration, and the tests read the values back through the ZEQ calls. The
 * fixture starts the engine before each test that needs a configuration. The last two tests work
 * without it, as they look only at the parsing of id lists and the choice of the mode name.
 */
#include "cli/OptionMapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/ConfigClass.h"
#include "api/EngineLifecycle.h"
#include "api/FlagValues.h"
#include "api/Handles.h"
#include "api/IntegerValues.h"
#include "config/ZrNodeClass.h"
#include "tests/cli/CommandLineRun.h"

namespace {

class OptionMapping : public ::testing::Test {
protected:
    void SetUp() override { ZEQInitializeEngine(); }
    void TearDown() override { ZEQFreeHandle(0, 1); }

    // Parses the command line and writes it into a fresh private configuration.
    int64_t mapped(std::vector<std::string> args)
    {
        // The parsed run is kept in the fixture, so its options outlive this call; a further call
        // replaces it. An exit code at this point would mean that parsing had already ended the
        // program, so none may be set.
        run = std::make_unique<CommandLineRun>(std::move(args));
        EXPECT_FALSE(run->exitCode.has_value()) << run->stderrText;
        const int64_t config = ZEQGetNewHandle(kNewConfiguration | kNewPrivate);
        auto *object = static_cast<ConfigClass *>(getHandleOfType(config, ValidatorBaseClass::kindConfig));
        // An empty message-id configuration, as a load without a file leaves it.
        auto *tree = new ZrNodeClass();
        tree->setTagName(L"msgidcfgset");
        object->adoptMsgIdCfgTree(tree);
        // The options carry the handle of the configuration to write to, so it has to be set
        // before they are applied.
        run->options.configHandle = config;
        applyOptionsToConfiguration(run->options);
        return config;
    }

    static int32_t flag(int64_t config, int32_t id, uint32_t mask) { return ZEQGetFlag(config, id, mask); }
    // Takes a typed bit constant, whose type stands in for the flag id, so a test cannot pair a
    // bit with the wrong flag. The overload above is for raw masks.
    template <OptionBits Bits>
    static int32_t flag(int64_t config, Bits bits)
    {
        return ZEQGetFlag(config, bits);
    }
    static int64_t integer(int64_t config, int32_t id)
    {
        // Starts at -1 so that a read that stores nothing gives a recognisable value instead of an
        // arbitrary one.
        int64_t value = -1;
        ZEQGetInteger(config, id, &value);
        return value;
    }

    std::unique_ptr<CommandLineRun> run;
};

// With only a file name given, this fixes the starting values against which the switch tests can
// be read.
TEST_F(OptionMapping, DefaultsSwitchTheAdviceOnAndLeaveTheRestAsConfigured)
{
    const int64_t config = mapped({"a.html"});
    EXPECT_EQ(flag(config, OutputFlag::comments), 1);
    EXPECT_EQ(flag(config, OutputFlag::messages), 1);
    EXPECT_EQ(flag(config, OutputFlag::moreInfo), 1);  // as configured
    EXPECT_EQ(flag(config, OutputFlag::tree), 0);
    EXPECT_EQ(flag(config, ValidatorFlag2::accessibility), 0);
    EXPECT_EQ(flag(config, MobileFlag::mobileChecking), 1);
    EXPECT_EQ(flag(config, SearchEngineFlag::searchEngineChecking), 1);
    EXPECT_EQ(flag(config, SecurityFlag::securityChecking), 1);
    EXPECT_EQ(flag(config, StyleCheckerFlag::cssChecking), 1);
    EXPECT_EQ(flag(config, UfSecurityFlag::dangerousFunctions), 0);
    EXPECT_EQ(flag(config, ValidatorFlag3::wcag2 | ValidatorFlag3::wcag2LevelA | ValidatorFlag3::wcag2LevelAA |
                               ValidatorFlag3::wcag2LevelAAA),
              1);  // no --wcag2: untouched
    EXPECT_EQ(integer(config, kIntLineLength), 70);
    EXPECT_EQ(integer(config, kIntMaximumErrors) > 0, true);
}

// The flags that the defaults test also reads are expected reversed here, so a switch that does
// nothing is noticed.
TEST_F(OptionMapping, SwitchesReachTheirBits)
{
    const int64_t config = mapped({"-c", "-r", "-s", "-m", "-S", "-u", "--nocss", "--nfccheck", "--strictamp", "-q",
                                   "--danger", "-T", "--linelen=90", "--maxerr=3", "--maxwarn=4", "a.html"});
    EXPECT_EQ(flag(config, OutputFlag::comments), 0);
    EXPECT_EQ(flag(config, OutputFlag::messages), 0);
    EXPECT_EQ(flag(config, OutputFlag::moreInfo), 0);
    EXPECT_EQ(flag(config, OutputFlag::tree), 1);
    EXPECT_EQ(flag(config, OutputFlag::compactTree), 1);
    EXPECT_EQ(flag(config, MobileFlag::mobileChecking), 0);
    EXPECT_EQ(flag(config, SearchEngineFlag::searchEngineChecking), 0);
    EXPECT_EQ(flag(config, SecurityFlag::securityChecking), 0);
    EXPECT_EQ(flag(config, StyleCheckerFlag::cssChecking), 0);
    EXPECT_EQ(flag(config, ValidatorFlag2::nfcCheck), 1);
    EXPECT_EQ(flag(config, EntityFlag::strictAmpersand), 1);
    EXPECT_EQ(flag(config, ValidatorFlag::quotesRequired), 1);
    EXPECT_EQ(flag(config, UfSecurityFlag::dangerousFunctions), 1);
    EXPECT_EQ(integer(config, kIntLineLength), 90);
    EXPECT_EQ(integer(config, kIntMaximumErrors), 3);
    EXPECT_EQ(integer(config, kIntMaximumWarnings), 4);
}

// Each level sets its own bits and those of the levels below: level 2 expects 0x7, that is bits 1,
// 2 and 4, and bit 8 clear. Level 0 expects only bit 1 clear and accessibility off. A bit in
// neither mask is not checked.
TEST_F(OptionMapping, WcagLevelsSetAccessibilityAndTheirLevelBits)
{
    struct Case {
        const char *level;
        uint32_t on, off;
        int access;
    };
    for (const Case &c : {Case{"--wcag2=0", 0, 0x1, 0}, Case{"--wcag2=1", 0x3, 0xC, 1}, Case{"--wcag2=2", 0x7, 0x8, 1},
                          Case{"--wcag2=3", 0xF, 0, 1}}) {
        // A new configuration in each round keeps the bits of one level from showing up in the
        // next.
        const int64_t config = mapped({c.level, "a.html"});
        for (uint32_t bit = 1; bit <= 8; bit <<= 1) {
            if (c.on & bit) {
                EXPECT_EQ(flag(config, kFlagValidator3, bit), 1) << c.level << " bit " << bit;
            }
            if (c.off & bit) {
                EXPECT_EQ(flag(config, kFlagValidator3, bit), 0) << c.level << " bit " << bit;
            }
        }
        EXPECT_EQ(flag(config, ValidatorFlag2::accessibility), c.access) << c.level;
    }
    EXPECT_EQ(flag(mapped({"-a", "a.html"}), kFlagValidator2, 0x100000), 1);
}

TEST_F(OptionMapping, NoMsgIdDisablesEachPositiveId)
{
    const int64_t config = mapped({"--nomsgid=2008071000, 12,-5", "a.html"});
    int64_t enabled = -1;
    ZEQGetInteger2(config, kIntMessageIdEnabled, 2008071000, &enabled);
    EXPECT_EQ(enabled, 0);
    ZEQGetInteger2(config, kIntMessageIdEnabled, 12, &enabled);
    EXPECT_EQ(enabled, 0);
    // The id 13 is not in the list and must stay enabled, which shows that the switch does not
    // turn off everything.
    ZEQGetInteger2(config, kIntMessageIdEnabled, 13, &enabled);
    EXPECT_EQ(enabled, 1);
}

// Builds its configuration by hand because an entry for id 7 must exist before the options are
// applied. From 12,7,12,0,7,-3 only 12 adds an entry: 7 has one, the repeats add nothing, and 0
// and -3 are not positive. That leaves two entries.
TEST_F(OptionMapping, NoMsgIdMakesOneEntryPerIdAndKeepsWhatAnEntryAlreadySays)
{
    run = std::make_unique<CommandLineRun>(std::vector<std::string>{"--nomsgid=12,7,12,0,7,-3", "a.html"});
    const int64_t config = ZEQGetNewHandle(kNewConfiguration | kNewPrivate);
    auto *object = static_cast<ConfigClass *>(getHandleOfType(config, ValidatorBaseClass::kindConfig));
    auto *tree = new ZrNodeClass();
    tree->setTagName(L"msgidcfgset");
    ZrNodeClass *existing = tree->addChildElement(L"msgidcfg", 0);
    existing->setAttribute(L"id", L"7", 1);
    existing->setAttribute(L"msgtype", L"warning", 1);
    object->adoptMsgIdCfgTree(tree);
    run->options.configHandle = config;
    applyOptionsToConfiguration(run->options);
    // The tree is still read after being handed over, so the configuration must work on this same
    // object. ASSERT stops the test here if the count is wrong, before a child is fetched by
    // index.
    ASSERT_EQ(tree->getChildCount(), 2u);
    EXPECT_EQ(tree->getChild(0)->getAttributeValue(L"msgtype", 1)->equals(L"warning"), true);
    for (int64_t id : {7, 12}) {
        int64_t enabled = -1;
        ZEQGetInteger2(config, kIntMessageIdEnabled, id, &enabled);
        EXPECT_EQ(enabled, 0) << id;
    }
}

// Spaces around a comma are accepted, but the first item that is not a number ends the list:
// "7,x,8" gives only 7. Negative numbers are kept at this stage, as -4 shows; they are left out
// later, when the options are applied.
TEST(OptionMappingLists, MessageIdListsStopWhereNoNumberFollows)
{
    using Ids = std::vector<int64_t>;
    EXPECT_EQ(parseMessageIdList(L"1,2 , 3"), (Ids{1, 2, 3}));
    EXPECT_EQ(parseMessageIdList(L"abc,1"), Ids{});
    EXPECT_EQ(parseMessageIdList(L"7,x,8"), Ids{7});
    EXPECT_EQ(parseMessageIdList(L"-4,-,5"), Ids{-4});
    EXPECT_EQ(parseMessageIdList(L""), Ids{});
    // Far too many digits saturate instead of wrapping into another id.
    EXPECT_GT(parseMessageIdList(L"99999999999999999999999")[0], 0);
}

// The order of the switches matters: --std alone names the standards check, but after -w the
// result is still errors and warnings only.
TEST(OptionMappingModes, ModeNamesFollowTheOptionsInOrder)
{
    struct Case {
        std::vector<std::string> args;
        const wchar_t *mode;
    };
    const std::vector<Case> cases = {
        {{"a"}, L"Errors and warnings only"},
        {{"-e", "a"}, L"Errors only"},
        {{"-w", "--std", "a"}, L"Errors and warnings only"},
        {{"--std", "a"}, L"Standards-compliant check"},
        {{"-c", "-f", "a"}, L"Full"},
    };
    for (const Case &c : cases) {
        CommandLineRun run(c.args);
        // Compares the characters of the two names, not their pointers. The label shows only the
        // first argument of the case.
        EXPECT_STREQ(modeNameOf(run.options), c.mode) << c.args[0];
    }
}

}  // namespace
