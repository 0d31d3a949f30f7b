// Conversions, number formats, random numbers, dates, the version test and the engine-value
// built-ins without an engine.
#include "tests/rules/general/BuiltinCases.h"

#include "core/DateTime.h"

// The answers hold the type as well as the value, so a conversion that gave the right number in
// the wrong type would fail here too. The built-ins run without an engine.
TEST(ConversionBuiltins, ConversionsAndFormats)
{
    // Conversion to integer drops the fraction, so -2.7 gives -2 and not -3, and text counts up to
    // its first character that is no digit. In toStringF, 2.25 with one decimal is an exact tie
    // and prints as 2.2. Formats with a second conversion, another conversion letter, a star or
    // more than 100 decimals are not used: the value then prints with two decimals. A missing
    // comma still leaves the 5 already read, together with an error code.
    checkCases({
        {L"$r = toInt(-2.7);", L"integer:-2"},
        {L"$r = toInt(array(1));", L"integer:0"},
        {L"$r = toInt('42px');", L"integer:42"},
        {L"$r = toFloat('2.5e1');", L"float:25.000000"},
        {L"$r = toFloat('');", L"float:0.000000"},
        {L"$r = toString(1.5);", L"string:1.500000"},
        {L"$r = toString(-12);", L"string:-12"},
        {L"$r = toStringF(3);", L"string:3.00"},
        {L"$r = toStringF('2.25', '%.1f%%');", L"string:2.2%"},
        {L"$r = toStringF(2.5, 'w=%08.3f');", L"string:w=0002.500"},
        {L"$r = toStringF(1, '%s');", L"string:1.00"},
        {L"$r = toStringF(1, '%f %f');", L"string:1.00"},
        {L"$r = toStringF(1, '%n');", L"string:1.00"},
        {L"$r = toStringF(1, '%*f');", L"string:1.00"},
        {L"$r = toStringF(1, '%.101f');", L"string:1.00"},
        {L"$r = toInt(5 6);", L"integer:5", 98012903},
    });
    RuleRun run;
    ASSERT_TRUE(run.run(L"$r = toStringF(1e300, '%.100f');"));
    // 7 characters for "string:", 301 digits before the point of 1e300, then the point and 100
    // decimals. The longest accepted precision must therefore come through uncut.
    EXPECT_EQ(run.variable(L"r").size(), 7u + 301u + 101u);
}

TEST(ConversionBuiltins, RandomNumbers)
{
    // The result lies from 0 up to but not including the argument, which leaves 0 as the sole
    // answer for 1. Rows with larger ranges compare instead of naming a value: two true
    // comparisons add up to 2. The limit 5000000000 does not fit in 32 bits.
    checkCases({
        {L"$r = random(1);", L"integer:0"},
        {L"$r = random(0);", L"integer:0"},
        {L"$r = random(-1);", L"integer:0", 2005081901},
        {L"$r = (random(10) < 10) + (random(5000000000) >= 0);", L"integer:2"},
        {L"$n = 3; $r = random($n) < 3;", L"integer:1"},
    });
}

TEST(ConversionBuiltins, DatesTimesAndVersions)
{
    // With the clock held still, the second cannot change between building the expected texts and
    // running the program.
    setDateTimeClock([] { return std::time_t(1765651510); });  // Sat Dec 13 2025, 18:45:10 UTC
    std::tm when{};
    localNow(when);
    // The expected texts are built from the local time, not written out, so the result does not
    // depend on the time zone of the machine.
    const std::wstring date = formatDateAt(when, L"ddd',' MMM dd yyyy");
    const std::wstring time = formatTimeAt(when, L"hh':'mm':'ss tt");
    RuleRun run;
    // In the third call the double quotes delimit the rule string and the single quotes belong to
    // the date format, where they mark literal text and vanish from the result.
    ASSERT_TRUE(run.run(L"$d = date(); $tm = time(); $q = date(\"'quoted only'\"); $y = date('yyyy');"));
    EXPECT_EQ(run.variable(L"d"), L"string:" + date);
    EXPECT_EQ(run.variable(L"tm"), L"string:" + time);
    EXPECT_EQ(run.variable(L"q"), L"string:quoted only");
    EXPECT_EQ(run.variable(L"y"), L"string:" + formatDateAt(when, L"yyyy"));
    // The fixed clock must go again, or later tests in the same process would run with it.
    setDateTimeClock(nullptr);
    // The argument is compared as a number: 26.002 is still satisfied while 26.01 is not. Text is
    // not converted, so '26' answers 0.
    checkCases({
        {L"$r = checkVersion(26);", L"integer:1"},
        {L"$r = checkVersion(26.002);", L"integer:1"},
        {L"$r = checkVersion(26.01);", L"integer:0"},
        {L"$r = checkVersion('26');", L"integer:0"},
    });
}

TEST(ConversionBuiltins, EngineValuesAndFlagsWithoutAnEngine)
{
    // Without an engine the failure value follows the return type: -1, -1.000000 or an empty
    // string. The argument may be an expression, so $n + 1 asks for value 6 and not 5.
    checkCases({
        {L"$r = getValueInt(5);", L"integer:1"},  // 5 answers 1 with or without an engine
        {L"$n = 5; $r = getValueInt($n + 1);", L"integer:-1"},
        {L"$r = getValueFloat(1);", L"float:-1.000000"},
        {L"$r = getValueString(31);", L"string:"},
        // Without a configuration there is no flag set to change.
        {L"$r = setFlag(1, 2, 1);", L"integer:-1", 99090901},
        {L"$flag = 2; $r = setFlag(1, $flag, 1);", L"integer:-1", 99090901},
        {L"$r = setFlag(1 2 3);", L"integer:-1", 98081402},
    });
    RuleRun run;
    // The second argument sets the program type. The call is refused for that type with its own
    // code, before the missing configuration of the rows above could be reported, and the program
    // still runs to its end.
    ASSERT_TRUE(run.run(L"$r = setFlag(1, 2, 1);", InterpreterW::programConfigLoad));
    EXPECT_EQ(run.code(), 2013070201u);
    EXPECT_NE(run.error().find(L"cannot do this or use this function in this program type: setFlag()"),
              std::wstring::npos);
}
