/*
 * Checks how ZEQGetFlag and ZEQSetFlag map a numeric identifier and a mask, or a typed option,
 * onto the flag words of a configuration. Each test makes its own private configuration, changes
 * it through the handle, and then either reads it back through the interface or looks at the
 * fields directly by way of configOf. Some identifiers treat the mask as bits to test or change,
 * some move the whole word, and 1007 takes a program number in place of a mask. The last tests
 * cover numbers and identifiers that are refused, with their codes and the line written to stderr.
 */
#include "api/FlagValues.h"

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "api/ConfigClass.h"
#include "api/EngineState.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

using ConfigFlagValuesTest = EngineTest;

// The result is dereferenced at once, so the handle must belong to a live configuration. The
// reference points at the same object the interface changes, so a test sees each later ZEQSetFlag
// through it without fetching it again.
ConfigClass &configOf(int64_t handle)
{
    return *static_cast<ConfigClass *>(getHandleOfType(handle, ValidatorBaseClass::kindConfig));
}

// The words a new configuration reads, by identifier. A bit identifier is read bit by bit. The
// network record's word (1004, 1012) is 32766 once the record is reset; see below.
struct DefaultWord {
    int32_t id;
    uint32_t word;
    // True when a read gives 0 or 1 for the masked bit, false when it gives the whole word.
    bool bits;
};

// Several words appear twice, once under a bit identifier and once under a word identifier: 1000
// and 1008 both read 0x3b01c916, for instance. A changed default has to be changed in both rows.
// From 1000 to 1045 the table leaves out 1004, 1007 and 1012, which have their own tests.
constexpr DefaultWord kDefaults[] = {
    {1000, 0x3b01c916, true},  {1001, 0x3de0076b, true},  {1002, 0x3ffe000f, true},  {1003, 0x3ffc0005, true},
    {1005, 0x7fff, true},      {1006, 131060, true},      {1008, 0x3b01c916, false}, {1009, 0x3de0076b, false},
    {1010, 0x3ffe000f, false}, {1011, 0x3ffc0005, false}, {1013, 0x7fff, false},     {1014, 131060, false},
    {1015, 0x7fffffff, false}, {1016, 0x7fffffff, false}, {1017, 0x7fffffff, false}, {1018, 0x7fffffff, false},
    {1019, 0x7fffffff, false}, {1020, 0x7fffffff, false}, {1021, 0x3f8d8000, true},  {1022, 0x3fff0001, true},
    {1023, 0xfffb9f, false},   {1024, 0x7fffffff, false}, {1025, 0x7fffffff, false}, {1026, 0x7fffffff, false},
    {1027, 0x7fffffff, false}, {1028, 0x7fffffff, false}, {1029, 0xfff0000, true},   {1030, 0x3fff0000, true},
    {1031, 0x3fff0000, true},  {1032, 0x3ffe0000, true},  {1033, 0x7fff, true},      {1034, 0x3fff0000, true},
    {1035, 0xfff7, true},      {1036, 0x3fff0000, true},  {1037, 0x3fff0000, true},  {1038, 0, true},
    {1039, 0, false},          {1040, 0x3fff0000, true},  {1041, 0, true},           {1042, 0xffff, true},
    {1043, 0xffff, true},      {1044, 0xffff, false},     {1045, 0x3fff0000, true},
};

TEST_F(ConfigFlagValuesTest, NewConfigurationReadsTheDefaultWords)
{
    int64_t config = ZEQGetNewHandle(kNewConfiguration | kNewPrivate);
    ASSERT_GE(config, 0);
    for (const DefaultWord &d : kDefaults) {
        SCOPED_TRACE(d.id);
        if (!d.bits) {
            // The mask does not matter for a word.
            EXPECT_EQ(static_cast<uint32_t>(ZEQGetFlag(config, d.id, 0)), d.word);
            EXPECT_EQ(static_cast<uint32_t>(ZEQGetFlag(config, d.id, 2)), d.word);
            continue;
        }
        for (int bit = 0; bit < 32; bit++) {
            // The shift is unsigned so that bit 31 is well defined. For 1005, whose word is
            // 0x7fff, bits 0 to 14 must read 1 and bits 15 to 31 must read 0.
            uint32_t mask = 1u << bit;
            ASSERT_EQ(ZEQGetFlag(config, d.id, mask), (d.word & mask) != 0 ? 1 : 0) << bit;
        }
    }
}

// The typed forms go through the same calls: the bits' type names the word, and a CSS check
// program is read by number from its bit of the CSS checker words.
TEST_F(ConfigFlagValuesTest, TypedOptionsReadAndChangeTheWordTheirBitsBelongTo)
{
    int64_t config = ZEQGetNewHandle(kNewConfiguration | kNewPrivate);
    ConfigClass &c = configOf(config);
    EXPECT_EQ(ZEQSetFlag(config, ValidatorFlag2::accessibility | ValidatorFlag2::wcag1, 0), 0);
    EXPECT_EQ(static_cast<uint32_t>(c.validator.validatorFlags2) & 0x300000u, 0u);
    EXPECT_EQ(ZEQGetFlag(config, ValidatorFlag2::accessibility), 0);
    // Setting one of the two bits must leave the other clear. The read by number with mask
    // 0x100000 shows that the typed form reached word 1021.
    EXPECT_EQ(ZEQSetFlag(config, ValidatorFlag2::accessibility, 1), 0);
    EXPECT_EQ(ZEQGetFlag(config, 1021, 0x100000), 1);
    EXPECT_EQ(ZEQGetFlag(config, ValidatorFlag2::wcag1), 0);
    EXPECT_EQ(ZEQSetFlag(config, OutputFlag::tree, 1), 0);
    EXPECT_EQ(ZEQGetFlag(config, 1001, 0x40), 1);

    // Identifier 1023 replaces the whole word. Program 600 is bit 0, so 612 is bit 12, or 0x1000.
    // Setting the second option then adds 0x800, which gives the 0x1800 expected below.
    EXPECT_EQ(ZEQSetFlag(config, 1023, 0, 0x1000), 0);  // only program 612
    EXPECT_EQ(ZEQGetFlag(config, CssCheckerFlag::duplicateDefinitions), 1);
    EXPECT_EQ(ZEQGetFlag(config, CssCheckerFlag::prefixedPropertyNotes), 0);
    EXPECT_EQ(ZEQSetFlag(config, CssCheckerFlag::prefixedPropertyNotes, 1), 0);
    EXPECT_EQ(static_cast<uint32_t>(c.validator.cssCheckerFlags), 0x1800u);
}

TEST_F(ConfigFlagValuesTest, NetworkOrLinkCheckingWordByMask)
{
    int64_t config = ZEQGetNewHandle(kNewConfiguration | kNewPrivate);
    ConfigClass &c = configOf(config);
    // The expected values depend on this reset, which leaves the network word at 32766, or 0x7ffe.
    c.network.reset();
    EXPECT_EQ(ZEQGetFlag(config, 1012, 0), 32766);
    // 32766 lacks bit 1, 0x7fff has it: masks with 0x8002 read the link-checking word.
    EXPECT_EQ(ZEQGetFlag(config, 1004, 1), 0);
    EXPECT_EQ(ZEQGetFlag(config, 1004, 2), 1);
    EXPECT_EQ(ZEQGetFlag(config, 1004, 0x8000), 0);
    EXPECT_EQ(ZEQGetFlag(config, 1004, 0x4000), 1);
    // Mask 0x8000 goes to the link-checking word, turning 0x7fff into 0xffff, while mask 1 below
    // goes to the network word and turns 32766 into 32767.
    EXPECT_EQ(ZEQSetFlag(config, 1004, 0x8000, 1), 0);
    EXPECT_EQ(static_cast<uint32_t>(c.linkChecking.flags), 0xffffu);
    EXPECT_EQ(ZEQSetFlag(config, 1004, 1, 1), 0);
    EXPECT_EQ(c.network.flags, 32767u);
}

TEST_F(ConfigFlagValuesTest, BitsAndWordsChangeTheirGroupField)
{
    int64_t config = ZEQGetNewHandle(kNewConfiguration | kNewPrivate);
    ConfigClass &c = configOf(config);
    // The bit is added to the default: 0x3b01c916 becomes 0x3b03c916.
    EXPECT_EQ(ZEQSetFlag(config, 1000, 0x20000, 1), 0);  // --reqquotes
    EXPECT_EQ(static_cast<uint32_t>(c.validator.validatorFlags), 0x3b03c916u);
    // Through the word identifier the value replaces all bits. 5 is binary 101, so bit 4 then
    // reads 1 through the bit identifier 1000.
    EXPECT_EQ(ZEQSetFlag(config, 1008, 0, 5), 0);
    EXPECT_EQ(c.validator.validatorFlags, 5);
    EXPECT_EQ(ZEQGetFlag(config, 1000, 4), 1);
    EXPECT_EQ(ZEQSetFlag(config, 1022, 1, 0), 0);  // --nocss
    EXPECT_EQ(ZEQGetFlag(config, 1022, 1), 0);
    EXPECT_EQ(ZEQSetFlag(config, 1038, 1, 1), 0);  // danger
    EXPECT_EQ(ZEQGetFlag(config, 1039, 0), 1);
    // The word becomes 7, not some mix with the mask 0xff, because a word identifier ignores the
    // mask on writing too.
    EXPECT_EQ(ZEQSetFlag(config, 1044, 0xff, 7), 0);
    EXPECT_EQ(c.validator.jsonCheckerFlags, 7);
    EXPECT_EQ(ZEQSetFlag(config, 1016, 0, -1), 0);
    // Here -1 is the stored word with all 32 bits set, not an error code, so a caller can't tell
    // failure from the sign alone.
    EXPECT_EQ(ZEQGetFlag(config, 1016, 0), -1);
    EXPECT_EQ(ZEQSetFlag(config, 1045, 0x10000, 0), 0);  // --nosecurity
    EXPECT_EQ(c.security.securityFlags, 0x3ffe0000u);
}

TEST_F(ConfigFlagValuesTest, SearchEngineBitOneStandsForTheAdvice)
{
    int64_t config = ZEQGetNewHandle(kNewConfiguration | kNewPrivate);
    ConfigClass &c = configOf(config);
    c.searchEngine.flags |= 1;
    // Clearing through mask 1 takes away 0x30000 and leaves bit 1 itself alone: 0x3fff0001 becomes
    // 0x3ffc0001. That is why reading mask 1 still gives 1 afterwards, while 0x20000 reads 0 until
    // mask 1 is set again.
    EXPECT_EQ(ZEQSetFlag(config, 1034, 1, 0), 0);
    EXPECT_EQ(c.searchEngine.flags, 0x3ffc0001u);
    EXPECT_EQ(ZEQGetFlag(config, 1034, 1), 1);
    EXPECT_EQ(ZEQGetFlag(config, 1034, 0x20000), 0);
    EXPECT_EQ(ZEQSetFlag(config, 1034, 1, 1), 0);
    EXPECT_EQ(ZEQGetFlag(config, 1034, 0x20000), 1);
    EXPECT_EQ(ZEQSetFlag(config, 1034, 0x100, 0), 0);
    EXPECT_EQ(c.searchEngine.flags, 0x3fff0001u & ~0x100u);
}

TEST_F(ConfigFlagValuesTest, SecondLinkCheckingWordAndTheFixedWord)
{
    int64_t config = ZEQGetNewHandle(kNewConfiguration | kNewPrivate);
    ConfigClass &c = configOf(config);
    EXPECT_EQ(ZEQSetFlag(config, 1041, 0x30, 1), 0);
    EXPECT_EQ(c.linkChecking.spare, 0x30);
    EXPECT_EQ(ZEQSetFlag(config, 1041, 1, 1), 0);  // mask 1 empties the word
    EXPECT_EQ(c.linkChecking.spare, 0);
    // The write is accepted with 0 but has no effect: the bit still reads 1 on the next line.
    EXPECT_EQ(ZEQSetFlag(config, 1036, 0x10000, 0), 0);
    EXPECT_EQ(ZEQGetFlag(config, 1036, 0x10000), 1);
    EXPECT_EQ(ZEQGetFlag(config, 1036, 1), 0);
}

TEST_F(ConfigFlagValuesTest, ProgramFlagsByNumber)
{
    int64_t config = ZEQGetNewHandle(kNewConfiguration | kNewPrivate);
    ConfigClass &c = configOf(config);
    // Each word holds 30 programs in bits 0 to 29. Counting from 1, program 180 is (180 - 1) / 30
    // = 5 words on, at bit 29, which is element 4 of the array that starts with the second word.
    // The checker programs count from 600 instead, so 779 is 179 / 30 = 5 words on, again at bit
    // 29.
    struct Case {
        uint32_t number;
        int32_t *word;
        uint32_t bit;
    } cases[] = {
        {1, &c.validator.programFlags, 0x1},
        {30, &c.validator.programFlags, 1u << 29},
        {31, &c.validator.programFlags2to6[0], 0x1},
        {180, &c.validator.programFlags2to6[4], 1u << 29},
        {505, &c.validator.programFlags500, 1u << 5},
        {600, &c.validator.cssCheckerFlags, 0x1},
        {659, &c.validator.cssCheckerFlags2, 1u << 29},
        {779, &c.validator.checkerFlags3to6[3], 1u << 29},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.number);
        int32_t before = *k.word;
        // Clearing and then setting must bring back the exact starting word, which holds only
        // because each of these programs is on by default.
        EXPECT_EQ(ZEQSetFlag(config, 1007, k.number, 0), 0);
        EXPECT_EQ(static_cast<uint32_t>(*k.word), static_cast<uint32_t>(before) & ~k.bit);
        EXPECT_EQ(ZEQGetFlag(config, 1007, k.number), 0);
        EXPECT_EQ(ZEQSetFlag(config, 1007, k.number, 1), 0);
        EXPECT_EQ(*k.word, before);
        EXPECT_EQ(ZEQGetFlag(config, 1007, k.number), 1);
    }
    // Numbers outside the table read as set and cannot be written; 0 is an error both ways.
    c.validator.programFlags2to6[0] = 0;
    EXPECT_EQ(ZEQSetFlag(config, 1007, 31, 1), 0);
    EXPECT_EQ(c.validator.programFlags2to6[0], 1);
    EXPECT_EQ(ZEQGetFlag(config, 1007, 200), 1);
    std::string reason = "bad flag for value identifier parameter passed to function";
    CaptureStderr();
    // The same bad number gives -8 when reading and -6 when writing, though both report the same
    // reason.
    EXPECT_EQ(ZEQGetFlag(config, 1007, 0), -8);
    EXPECT_EQ(ZEQSetFlag(config, 1007, 0, 1), -6);
    EXPECT_EQ(ZEQSetFlag(config, 1007, 200, 1), -6);
    EXPECT_EQ(GetCapturedStderr(), errorLine("ZEQGetFlag", reason.c_str()) + errorLine("ZEQSetFlag", reason.c_str()) +
                                       errorLine("ZEQSetFlag", reason.c_str()));
}

TEST_F(ConfigFlagValuesTest, UnknownAndReadOnlyIdentifiers)
{
    int64_t config = ZEQGetNewHandle(kNewConfiguration | kNewPrivate);
    const char *reason = "bad value identifier parameter passed to function";
    CaptureStderr();
    // 999 and 1046 lie just outside the two ends of the known range, 1000 to 1045.
    EXPECT_EQ(ZEQGetFlag(config, 999, 1), -3);
    EXPECT_EQ(ZEQGetFlag(config, 1046, 1), -3);
    EXPECT_EQ(ZEQGetFlag(config, 2000, 1), -3);
    // 1039 can be read but not written. Its word changes through the bit identifier 1038, and the
    // last read shows that the refused write left it at 0.
    EXPECT_EQ(ZEQSetFlag(config, 1039, 1, 1), -3);
    EXPECT_EQ(GetCapturedStderr(), errorLine("ZEQGetFlag", reason) + errorLine("ZEQGetFlag", reason) +
                                       errorLine("ZEQGetFlag", reason) + errorLine("ZEQSetFlag", reason));
    EXPECT_EQ(ZEQGetFlag(config, 1039, 0), 0);
}

}  // namespace
