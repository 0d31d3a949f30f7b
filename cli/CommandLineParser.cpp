/*
 * Turns the arguments into switches, values and file names, and decides whether the process ends
 * before any job. Parser walks the arguments once: long options are looked up in one table and
 * applied by their action, short ones letter by letter in another, and the rest are file names. An
 * error is printed and recorded without stopping the walk, so one run can show several.
 * Combinations are judged after the walk because switches may come in any order. handleCommandLine
 * then returns an exit code, or nothing when the jobs should run.
 */
#include "cli/CommandLineParser.h"

#include <clocale>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>

#include "cli/CommandLineOptions.h"
#include "cli/HelpText.h"
#include "core/SystemUtil.h"
#include "core/TextRows.h"

namespace {

using Opt = CommandLineOptions;

// Says what Parser::apply does with a matched option. A new value needs a case there and a row in
// longOptions.
enum class Action {
    setBit,
    configFile,
    format,
    lineLength,
    localeC,
    maxErrors,
    maxWarnings,
    noMsgId,
    userFunctions,
    userFunctions2,
    veoFile,
    wcag2
};

// The name is written without the leading "--". The bit is used by setBit alone and is 0 in the
// other rows.
struct LongOption {
    const char *name;  // a name ending in '=' matches as a prefix; the rest is its value
    Action action;
    uint64_t bit;
};

// Tested in this order; the first match wins.
const LongOption longOptions[] = {
    {"access", Action::setBit, Opt::optAccess},
    {"cfg", Action::configFile, 0},
    {"css", Action::setBit, Opt::optCss},
    {"danger", Action::setBit, Opt::optDanger},
    {"errorsonly", Action::setBit, Opt::optErrorsOnly},
    {"errwarnonly", Action::setBit, Opt::optErrWarnOnly},
    {"format", Action::format, 0},
    {"full", Action::setBit, Opt::optFull},
    {"help", Action::setBit, Opt::optHelp},
    {"json", Action::setBit, Opt::optJson},
    {"linelen=", Action::lineLength, 0},
    {"listonly", Action::setBit, Opt::optListOnly},
    {"locale=C", Action::localeC, 0},
    {"maxerr=", Action::maxErrors, 0},
    {"maxwarn=", Action::maxWarnings, 0},
    {"nfccheck", Action::setBit, Opt::optNfcCheck},
    {"nocomments", Action::setBit, Opt::optNoComments},
    {"nocss", Action::setBit, Opt::optNoCss},
    {"noheader", Action::setBit, Opt::optNoHeader},
    {"nomobile", Action::setBit, Opt::optNoMobile},
    {"nomsgid=", Action::noMsgId, 0},
    {"noregular", Action::setBit, Opt::optNoRegular},
    {"normal", Action::setBit, Opt::optNormal},
    {"nosecurity", Action::setBit, Opt::optNoSecurity},
    {"noseo", Action::setBit, Opt::optNoSeo},
    {"reqquotes", Action::setBit, Opt::optReqQuotes},
    {"std", Action::setBit, Opt::optStd},
    {"strictamp", Action::setBit, Opt::optStrictAmp},
    {"tree", Action::setBit, Opt::optTree},
    {"tree=c", Action::setBit, Opt::optTreeCompact},
    {"short", Action::setBit, Opt::optShort},
    {"uf", Action::userFunctions, 0},
    {"uf2", Action::userFunctions2, 0},
    {"veo", Action::veoFile, 0},
    {"version", Action::setBit, Opt::optVersion},
    {"verbose", Action::setBit, Opt::optVerbose},
    {"wcag2=", Action::wcag2, 0},
    {"xml", Action::setBit, Opt::optXml},
};

struct ShortOption {
    char letter;
    uint64_t bit;
};

// Letters are matched by case: "C" is css while "c" is nocomments. They only set bits, so an
// option that takes a value has no letter.
const ShortOption shortOptions[] = {
    {'C', Opt::optCss},         {'H', Opt::optHelp},     {'S', Opt::optNoSeo},      {'T', Opt::optTreeCompact},
    {'V', Opt::optVersion},     {'a', Opt::optAccess},   {'c', Opt::optNoComments}, {'e', Opt::optErrorsOnly},
    {'f', Opt::optFull},        {'h', Opt::optNoHeader}, {'j', Opt::optJson},       {'l', Opt::optListOnly},
    {'m', Opt::optNoMobile},    {'n', Opt::optNormal},   {'q', Opt::optReqQuotes},  {'r', Opt::optNoRegular},
    {'s', Opt::optShort},       {'t', Opt::optTree},     {'u', Opt::optNoSecurity}, {'v', Opt::optVerbose},
    {'w', Opt::optErrWarnOnly}, {'x', Opt::optXml},
};

// The exit codes: 1 for an argument that cannot be used, 2 for arguments that do not go together.
constexpr int kBadOption = 1;
constexpr int kConflict = 2;

// A decimal integer: leading blanks and a sign, then digits and nothing else; saturates at the
// 32-bit range instead of wrapping. Nothing for a value without digits or with anything after
// them ("1e6", "10abc"), which would otherwise be read as a different number than meant.
std::optional<int32_t> parseDecimal(const char *text)
{
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    if (*text < '0' || *text > '9')
        return std::nullopt;
    // The limit is 2147483648, one above the largest int32_t, so that the smallest one can still
    // be formed. "3000000000" is held at the limit and returned as 2147483647, and "-3000000000"
    // as -2147483648. Clamping after each digit also keeps the 64-bit product from overflowing,
    // however many digits follow.
    constexpr int64_t limit = int64_t{INT32_MAX} + 1;
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        if (value > limit)
            value = limit;
    }
    if (*text != '\0')
        return std::nullopt;
    if (negative)
        return static_cast<int32_t>(-value);
    return static_cast<int32_t>(value > INT32_MAX ? INT32_MAX : value);
}

// Decimal integers (a sign allowed) separated by commas and white space, or nothing: anything
// else would be read up to its first stray character and the rest dropped unseen.
bool isMessageIdList(const char *text)
{
    // Each round skips separators, then takes one number. "12, -5" passes, and so does an empty
    // text, which ends in the first round. "12-5" fails because a number must be followed by a
    // separator or the end. "+5" fails as well, "-" being the one sign taken.
    for (;;) {
        while (*text == ',' || *text == ' ' || (*text >= '\t' && *text <= '\r'))
            ++text;
        if (*text == '\0')
            return true;
        if (*text == '-')
            ++text;
        if (*text < '0' || *text > '9')
            return false;
        while (*text >= '0' && *text <= '9')
            ++text;
        if (*text != '\0' && *text != ',' && *text != ' ' && (*text < '\t' || *text > '\r'))
            return false;
    }
}

// Length of the UTF-8 sequence that starts at text, so that an unknown short option made of a
// non-ASCII character is echoed whole.
size_t sequenceLength(const char *text)
{
    // Counts continuation bytes after a lead byte, up to four bytes in all. The terminating zero
    // is not a continuation byte, so a sequence cut short ends there. A two-byte letter such as
    // "é" gives 2, and an ASCII letter gives 1.
    size_t n = 1;
    if (static_cast<unsigned char>(text[0]) >= 0xC0) {
        while (n < 4 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            ++n;
    }
    return n;
}

class Parser {
public:
    Parser(CommandLineOptions &options, FILE *errors) : o(options), errors(errors) {}

    void run()
    {
        // Starts after argv[0], the program's name. nextArgument moves the same index forward,
        // which is how an option's value is kept from being read as an argument of its own.
        for (index = 1; index < o.argc; ++index) {
            const char *arg = o.argv[index];
            if (arg == nullptr)
                continue;
            // Options are recognised only until "--" or the first stored file name: in "page.html
            // --json" the second argument is a file name too. An argument refused as a file name
            // stores nothing and so does not end the options.
            const bool options = !optionsEnded && o.filesNotYetSeen();
            // The exact "--" must be tested before the prefix, and the prefix before the single
            // "-", since each later test would also accept the earlier forms.
            if (options && std::strcmp(arg, "--") == 0)
                optionsEnded = true;
            else if (options && arg[0] == '-' && arg[1] == '-')
                longOption(arg);
            else if (options && arg[0] == '-')
                shortOptionGroup(arg);
            else
                fileName(arg);
        }
        checkCombinations();
    }

private:
    // The row follows the program's name; a quoted argument, when given, follows the row in quotes
    // the row opens.
    void fail(int code, TextRow row, std::optional<std::string> quoted = std::nullopt)
    {
        // Prints one line and records the failure, but returns to the caller, so parsing goes on.
        // A later failure replaces the exit code: an unknown option followed by a conflict ends
        // with 2.
        std::string line = o.getProgramNameA();
        std::string text;
        StrStore(textRow(row)).getStdStringA(text);
        line += text;
        if (quoted) {
            line += *quoted;
            line += '\'';
        }
        line += '\n';
        std::fputs(line.c_str(), errors);
        o.errorFlag = 1;
        o.exitCode = code;
    }

    // Stores a UTF-8 argument as wide text; arguments in another encoding are refused rather
    // than silently dropped.
    bool toWide(const char *arg, StrStore &target)
    {
        if (target.setStringA(arg) >= 0)
            return true;
        fail(kBadOption, TextRow::cliInvalidUtf8InArgument, arg);
        return false;
    }

    // The option's value is the next argument, whatever it begins with.
    const char *nextArgument(TextRow missingText)
    {
        // Null tells the caller that the value is missing and already reported, so callers simply
        // do nothing. The index stays where it was in that case.
        if (index + 1 >= o.argc || o.argv[index + 1] == nullptr) {
            fail(kBadOption, missingText);
            return nullptr;
        }
        return o.argv[++index];
    }

    void takeNextArgument(StrStore &target, TextRow missingText)
    {
        // The result of toWide needs no test, as a failed conversion has already been reported
        // there.
        if (const char *value = nextArgument(missingText))
            toWide(value, target);
    }

    // An empty name (an unset variable in a script) names no file: it is refused, not read as
    // "none given".
    void takeNextFileName(StrStore &target, TextRow missingText, TextRow emptyText)
    {
        const char *value = nextArgument(missingText);
        if (value != nullptr && *value == '\0')
            fail(kBadOption, emptyText);
        else if (value != nullptr)
            toWide(value, target);
    }

    void longOption(const char *arg)
    {
        const char *name = arg + 2;
        for (const LongOption &option : longOptions) {
            size_t n = std::strlen(option.name);
            // Looks at the last character of the name, so no row may have an empty one. For
            // "--linelen=80" the name has 8 characters and the value starts at "80". "--linelen"
            // without "=" matches no row, and "tree=c" is compared whole because it ends in "c".
            bool prefix = option.name[n - 1] == '=';
            if (prefix ? std::strncmp(name, option.name, n) != 0 : std::strcmp(name, option.name) != 0)
                continue;
            // The value is null for names matched whole, so only the actions of rows ending in "="
            // may read it.
            apply(option, prefix ? name + n : nullptr);
            return;
        }
        fail(kBadOption, TextRow::cliUnrecognizedOption, arg);
    }

    void apply(const LongOption &option, const char *value)
    {
        switch (option.action) {
        case Action::setBit: o.optionBits |= option.bit; break;
        case Action::configFile:
            // An empty name (an unset variable) would otherwise search as if none were given.
            if (const char *name = nextArgument(TextRow::cliMissingConfigFileAfterCfg); name != nullptr) {
                if (*name == '\0')
                    fail(kBadOption, TextRow::cliEmptyFileNameAfterCfg);
                else
                    toWide(name, o.configFile);
            }
            break;
        case Action::format: takeNextArgument(o.format, TextRow::cliMissingFormatAfterFormat); break;
        case Action::userFunctions:
            takeNextFileName(o.userFunctionsFile, TextRow::cliMissingUserFunctionFileAfterUf,
                             TextRow::cliEmptyFileNameAfterUf);
            break;
        case Action::userFunctions2:
            takeNextFileName(o.userFunctionsFile2, TextRow::cliMissingUserFunctionFileAfterUf2,
                             TextRow::cliEmptyFileNameAfterUf2);
            break;
        case Action::veoFile: veoFile(); break;
        case Action::lineLength: {
            std::optional<int32_t> n = parseDecimal(value);
            // An empty value, as in "--linelen=", gives no number and ends in the same message as
            // one below 40. The earlier setting is kept.
            if (!n || *n < 40)
                fail(kBadOption, TextRow::cliLinelenAtLeast40);
            else
                o.lineLength = *n;
            break;
        }
        // Takes effect at once, while the remaining arguments are still being read.
        case Action::localeC: std::setlocale(LC_ALL, "C"); break;
        case Action::maxErrors: {
            std::optional<int32_t> n = parseDecimal(value);
            if (!n || *n < 1)
                fail(kBadOption, TextRow::cliMaxerrAtLeast1);
            else
                o.maxErrors = *n;
            break;
        }
        case Action::maxWarnings: {
            std::optional<int32_t> n = parseDecimal(value);
            if (!n || *n < 1)
                fail(kBadOption, TextRow::cliMaxwarnAtLeast1);
            else
                o.maxWarnings = *n;
            break;
        }
        case Action::noMsgId: noMsgId(value); break;
        case Action::wcag2: {
            std::optional<int32_t> n = parseDecimal(value);
            if (!n || *n < 0 || *n > 3) {
                fail(kBadOption, TextRow::cliWcag2Level);
            } else {
                o.wcag2Level = *n;
                // Levels 1 to 3 switch accessibility checking on as well. Level 0 is accepted but
                // does not clear the bit, so it leaves "--access" or an earlier level's effect in
                // force.
                if (*n > 0)
                    o.optionBits |= Opt::optAccess;
            }
            break;
        }
        }
    }

    // Whether the file can be used is found out with the configuration: a missing one fails the
    // run as one that cannot be read does.
    void veoFile()
    {
        const char *name = nextArgument(TextRow::cliMissingVeoFileAfterVeo);
        if (name != nullptr && *name == '\0')
            fail(kBadOption, TextRow::cliEmptyFileNameAfterVeo);
        else if (name != nullptr)
            toWide(name, o.veoFile);
    }

    void noMsgId(const char *value)
    {
        // The list is taken whole or not at all: one bad entry refuses this argument, while ids
        // from earlier ones stay.
        if (!isMessageIdList(value)) {
            fail(kBadOption, TextRow::cliNomsgidList);
            return;
        }
        StrStore ids;
        if (!toWide(value, ids))
            return;
        // The option may be repeated and its lists are joined: "1" and then "2" become "1, 2". The
        // separator is not added twice if the stored list already ends with it.
        if (o.noMsgIdList.isNotEmpty() && !o.noMsgIdList.endsWith(L", "))
            o.noMsgIdList.append(L", ");
        o.noMsgIdList.append(ids);
    }

    void shortOptionGroup(const char *arg)
    {
        // An unknown letter is reported but does not end the group: "-aZj" sets access and json
        // and reports "-Z". Moving on by the whole sequence keeps a non-ASCII character from being
        // reported once per byte.
        for (const char *p = arg + 1; *p != '\0';) {
            const ShortOption *found = nullptr;
            for (const ShortOption &option : shortOptions) {
                if (option.letter == *p)
                    found = &option;
            }
            size_t n = sequenceLength(p);
            if (found != nullptr)
                o.optionBits |= found->bit;
            else
                fail(kBadOption, TextRow::cliUnrecognizedOption, "-" + std::string(p, n));
            p += n;
        }
    }

    // An empty name (an unset variable in a script) would otherwise leave no file and read the
    // standard input instead.
    void fileName(const char *arg)
    {
        if (arg[0] == '\0') {
            fail(kBadOption, TextRow::cliEmptyFileName);
            return;
        }
        StrStore name;
        // A stored name also ends option parsing, since run looks at whether the list is still
        // empty.
        if (toWide(arg, name))
            o.fileNames.appendString(&name, 0);
    }

    // Each rule is tested on its own, so several conflicts can be reported in one run. It needs
    // the complete set of switches and therefore runs after the last argument.
    void checkCombinations()
    {
        if (countBits(o.optionBits & (Opt::optErrorsOnly | Opt::optErrWarnOnly | Opt::optFull)) > 1)
            fail(kConflict, TextRow::cliOneOfErrorsonlyErrwarnonlyFull);
        if (o.has(Opt::optShort) && o.has(Opt::optVerbose))
            fail(kConflict, TextRow::cliOneOfShortVerbose);
        if (o.format.isNotEmpty() && !o.has(Opt::optListOnly))
            fail(kConflict, TextRow::cliFormatRequiresListonly);
        if (countBits(o.optionBits & (Opt::optJson | Opt::optListOnly | Opt::optXml | Opt::optNormal)) > 1)
            fail(kConflict, TextRow::cliOneOfJsonListonlyNormalXml);
        // isNormal is also true when no output form was chosen, so "--tree" alone is fine and
        // "--tree --json" is not. If "--normal" is given with "--json", this test passes and the
        // one above reports the conflict.
        if (o.has(Opt::optTree | Opt::optTreeCompact) && !o.isNormal())
            fail(kConflict, TextRow::cliTreeRequiresNormal);
        // The length is -1 until "--linelen=" has been accepted, so a value from 0 up means it was
        // given.
        if (o.lineLength >= 0 && !o.isNormal())
            fail(kConflict, TextRow::cliLinelenRequiresNormal);
    }

    CommandLineOptions &o;
    FILE *errors;
    int32_t index = 0;
    bool optionsEnded = false;
};

}  // namespace

void parseCommandLine(CommandLineOptions &options, FILE *errors)
{
    Parser(options, errors).run();
}

// The caller should run the jobs only when nothing is returned; any value is the code to exit
// with.
std::optional<int> handleCommandLine(CommandLineOptions &options, FILE *out, FILE *errors)
{
    parseCommandLine(options, errors);
    // Errors come before help and version, so "--help" beside an unknown option ends with the
    // error's exit code. The messages went to errors, while the usage hint goes to out.
    if (options.errorFlag != 0) {
        printUsageHint(options, out);
        return options.exitCode;
    }
    if (options.has(CommandLineOptions::optHelp | CommandLineOptions::optVersion))
        return printHelpOrVersion(options, out);
    return std::nullopt;
}
