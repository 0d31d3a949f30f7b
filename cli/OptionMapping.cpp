/*
 * Carries the parsed command line over into the configuration handle, which the job loop later
 * passes to each run. On/off options go through one small helper, limits go in as integers, and
 * the list of message ids is parsed and then disabled in one call. The validation mode takes
 * another path: its name is looked up in the configuration and the index found is kept in the
 * options, for the job loop to set on each job. The configuration handle must be set before any of
 * this runs.
 */
#include "cli/OptionMapping.h"

#include "api/ConfigClass.h"
#include "api/ConfigurationEntryValues.h"
#include "api/FlagValues.h"
#include "api/Handles.h"
#include "api/IntegerValues.h"
#include "cli/CommandLineOptions.h"
#include "config/ValidatorConfigClass.h"
#include "core/StrStore.h"
#include "core/TextRows.h"
#include "core/Utf8.h"

namespace {

using Opt = CommandLineOptions;

// Numbers that did not fit saturate, so that an absurd id can never wrap into a real one.
constexpr int64_t kLargestId = INT64_MAX / 10 - 1;

bool isDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

bool isSeparator(wchar_t c)
{
    return c == L',' || c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f' || c == L'\v';
}

template <OptionBits Bits>
void setFlag(int64_t config, Bits bits, bool on)
{
    ZEQSetFlag(config, bits, on ? 1 : 0);
}

}  // namespace

// Separators may be missing: "12-7,5x9" gives 12, -7 and 5, and the x ends the reading. Order and
// duplicates are kept, and null gives an empty list.
std::vector<int64_t> parseMessageIdList(const wchar_t *text)
{
    std::vector<int64_t> ids;
    if (text == nullptr)
        return ids;
    const wchar_t *p = text;
    for (;;) {
        while (isSeparator(*p))
            ++p;
        const bool negative = *p == L'-';
        // p[1] is read only after a '-', so the look ahead goes no further than the terminating
        // zero.
        if (!(isDigit(*p) || (negative && isDigit(p[1]))))
            break;
        if (negative)
            ++p;
        int64_t value = 0;
        // The limit is tested before multiplying: at most 922337203685477579 * 10 + 9 is formed,
        // which is below INT64_MAX, so neither the sum nor the negation below overflows.
        for (; isDigit(*p); ++p)
            value = value > kLargestId ? kLargestId : value * 10 + (*p - L'0');
        ids.push_back(negative ? -value : value);
    }
    return ids;
}

// The fallback is the same mode as -w, so -w makes a difference only when --std or -f is given
// too.
const wchar_t *modeNameOf(const CommandLineOptions &options)
{
    if (options.has(Opt::optErrorsOnly))
        return textRow(TextRow::cliModeErrorsOnly);
    if (options.has(Opt::optErrWarnOnly))
        return textRow(TextRow::cliModeErrorsAndWarningsOnly);
    if (options.has(Opt::optStd))
        return textRow(TextRow::cliModeStandardsCompliantCheck);
    if (options.has(Opt::optFull))
        return textRow(TextRow::cliModeFull);
    return textRow(TextRow::cliModeErrorsAndWarningsOnly);
}

void applyOptionsToConfiguration(CommandLineOptions &options)
{
    const int64_t config = options.configHandle;
    if (options.maxErrors > 0)
        ZEQSetInteger(config, kIntMaximumErrors, options.maxErrors);
    if (options.maxWarnings > 0)
        ZEQSetInteger(config, kIntMaximumWarnings, options.maxWarnings);

    // These bits are written either way and replace what the configuration held; a bit set only
    // under an if below keeps the configuration's value when its option is absent.
    setFlag(config, OutputFlag::comments, !options.has(Opt::optNoComments));
    setFlag(config, OutputFlag::messages, !options.has(Opt::optNoRegular));
    if (options.has(Opt::optShort))
        setFlag(config, OutputFlag::moreInfo, false);
    else if (options.has(Opt::optVerbose))
        setFlag(config, OutputFlag::moreInfo, true);
    setFlag(config, ValidatorFlag2::accessibility, options.has(Opt::optAccess) || options.wcag2Level > 0);
    setFlag(config, MobileFlag::mobileChecking, !options.has(Opt::optNoMobile));
    setFlag(config, SearchEngineFlag::seoReport, !options.has(Opt::optNoSeo));
    setFlag(config, SecurityFlag::securityChecking, !options.has(Opt::optNoSecurity));
    setFlag(config, StyleCheckerFlag::cssChecking, !options.has(Opt::optNoCss));
    if (options.has(Opt::optNfcCheck))
        setFlag(config, ValidatorFlag2::nfcCheck, true);
    if (options.has(Opt::optStrictAmp))
        setFlag(config, EntityFlag::strictAmpersand, true);
    if (options.has(Opt::optReqQuotes))
        setFlag(config, ValidatorFlag::quotesRequired, true);
    if (options.has(Opt::optDanger)) {
        if (options.configurationFromCurrentFolder) {
            StrStore line(options.getProgramName());
            line.append(textRow(TextRow::cliDangerIgnoredConfigurationInCurrentFolder));
            writeLineToStderr(line.getString());
        } else {
            setFlag(config, UfSecurityFlag::dangerousFunctions, true);
        }
    }
    if (options.isNormal()) {
        setFlag(config, OutputFlag::tree, options.has(Opt::optTree | Opt::optTreeCompact));
        setFlag(config, OutputFlag::compactTree, options.has(Opt::optTreeCompact));
        if (options.lineLength >= 0)
            ZEQSetInteger(config, kIntLineLength, options.lineLength);
    }
    // A level includes those below it: 2 sets the main bit, A and AA and clears AAA. 0 clears the
    // main bit alone, and a value outside 0 to 3 changes none of the four.
    if (options.wcag2Level == 0) {
        setFlag(config, ValidatorFlag3::wcag2, false);
    } else if (options.wcag2Level >= 1 && options.wcag2Level <= 3) {
        setFlag(config, ValidatorFlag3::wcag2 | ValidatorFlag3::wcag2LevelA, true);
        setFlag(config, ValidatorFlag3::wcag2LevelAA, options.wcag2Level > 1);
        setFlag(config, ValidatorFlag3::wcag2LevelAAA, options.wcag2Level == 3);
    }
    if (options.noMsgIdList.isNotEmpty()) {
        // All at once: one by one, each id searched the entries the ids before it made.
        auto *configuration = static_cast<ConfigClass *>(getHandleOfType(config, ValidatorBaseClass::kindConfig));
        if (configuration != nullptr)
            disableMessageIds(*configuration, parseMessageIdList(options.noMsgIdList.getString()));
    }

    // -1 remains if the lookup stores nothing; the job loop sets a job's mode only for an index of
    // 0 or more.
    int64_t index = -1;
    ZEQGetInteger4W(config, kIntModeIndexByName, modeNameOf(options), &index);
    options.modeIndex = static_cast<int32_t>(index);
}
