/*
 * Reads and changes the option words of a configuration by numeric identifier. Getting and setting
 * follow the same path: identifiers with a meaning of their own are handled first, then bitWord is
 * asked for a word to mask, then wholeWord for one to take entire, and an identifier found nowhere
 * is reported as an error. The lookups return pointers into the option groups, so a change takes
 * effect in the configuration itself.
 */
#include "api/ConfigFlagValues.h"

#include "api/ConfigClass.h"
#include "api/FlagValues.h"
#include "api/InterfaceErrors.h"
#include "config/FlagBits.h"

namespace {

// Signed and unsigned forms of one integer type may alias, so every option word is reached as
// an unsigned word whatever its group declares.
uint32_t &word(int32_t &value)
{
    return reinterpret_cast<uint32_t &>(value);
}

uint32_t &word(uint32_t &value)
{
    return value;
}

// Identifiers whose mask tests or changes bits.
uint32_t *bitWord(ConfigClass &c, int32_t id, uint32_t mask)
{
    ValidatorConfigClass &v = c.validator;
    switch (id) {
    case kFlagValidator: return &word(v.validatorFlags);
    case kFlagOutput: return &word(v.outputFlags);
    case kFlagEntity: return &word(v.entityFlags);
    case kFlagGeneral: return &word(c.general.flags);
    // The mask chooses the group, and the whole mask is then applied to that one word. Mask 0x2
    // reaches the link-checking flags and 0x4 the network flags, but 0x6 reaches link checking for
    // both bits.
    case kFlagLinkCheckingOrNetwork: return (mask & 0x8002) != 0 ? &word(c.linkChecking.flags) : &word(c.network.flags);
    case kFlagOutputText: return &word(c.output.limit);
    case kFlagLog: return &word(c.log.logFlags);
    case kFlagValidator2: return &word(v.validatorFlags2);
    case kFlagStyleChecker: return &word(v.styleCheckerFlags);
    case kFlagTidy: return &word(c.tidy.flags);
    case kFlagNsgmls: return &word(c.nsgmls.flags);
    case kFlagPhp: return &word(c.php.flags);
    case kFlagJavaScript: return &word(c.javascript.flags);
    case kFlagLinkChecking: return &word(c.linkChecking.flags);
    case kFlagSearchEngine: return &word(c.searchEngine.flags);
    case kFlagValidator3: return &word(v.validatorFlags3);
    case kFlagJsLint: return &word(c.jslint.flags);
    case kFlagUfSecurity: return &word(c.general.ufSecurityFlags);
    case kFlagMobile: return &word(c.mobile.mobileFlags);
    case kFlagLinkChecking2: return &word(c.linkChecking.spare);
    case kFlagJsHint: return &word(c.jshint.flags);
    case kFlagJsonChecker: return &word(v.jsonCheckerFlags);
    case kFlagSecurity: return &word(c.security.securityFlags);
    default: return nullptr;
    }
}

// Identifiers that read and replace a whole word.
uint32_t *wholeWord(ConfigClass &c, int32_t id)
{
    ValidatorConfigClass &v = c.validator;
    switch (id) {
    case kWordValidator: return &word(v.validatorFlags);
    case kWordOutput: return &word(v.outputFlags);
    case kWordEntity: return &word(v.entityFlags);
    case kWordGeneral: return &word(c.general.flags);
    case kWordNetwork: return &word(c.network.flags);
    case kWordOutputText: return &word(c.output.limit);
    case kWordLog: return &word(c.log.logFlags);
    case kWordProgram: return &word(v.programFlags);
    case kWordProgram2:
    case kWordProgram3:
    case kWordProgram4:
    case kWordProgram5:
    // The subtraction needs these five identifiers to be consecutive and in the order of the
    // array's elements.
    case kWordProgram6: return &word(v.programFlags2to6[id - kWordProgram2]);
    case kWordCssChecker: return &word(v.cssCheckerFlags);
    case kWordCssChecker2: return &word(v.cssCheckerFlags2);
    case kWordCssChecker3:
    case kWordCssChecker4:
    case kWordCssChecker5:
    // Here too the identifiers must run consecutively from kWordCssChecker3, or the index would
    // leave the right element.
    case kWordCssChecker6: return &word(v.checkerFlags3to6[id - kWordCssChecker3]);
    case kWordJsonChecker: return &word(v.jsonCheckerFlags);
    default: return nullptr;
    }
}

// The word and bit of a program flag number; null for a number outside the numbered ranges.
uint32_t *programFlagWord(ValidatorConfigClass &v, uint32_t number, uint32_t &bit)
{
    struct Range {
        uint32_t first;
        uint32_t last;
    };
    // Each range spans 30 numbers, so the bit position runs from 0 to 29. Entry i belongs to
    // words[i] below, and a range added here needs its word at the same place there.
    static constexpr Range kRanges[] = {
        {1, 30},    {31, 60},   {61, 90},   {91, 120},  {121, 150}, {151, 180}, {500, 529},
        {600, 629}, {630, 659}, {660, 689}, {690, 719}, {720, 749}, {750, 779},
    };
    int32_t *words[] = {
        &v.programFlags,        &v.programFlags2to6[0], &v.programFlags2to6[1], &v.programFlags2to6[2],
        &v.programFlags2to6[3], &v.programFlags2to6[4], &v.programFlags500,     &v.cssCheckerFlags,
        &v.cssCheckerFlags2,    &v.checkerFlags3to6[0], &v.checkerFlags3to6[1], &v.checkerFlags3to6[2],
        &v.checkerFlags3to6[3],
    };
    for (size_t i = 0; i < sizeof kRanges / sizeof kRanges[0]; i++) {
        // Number 65 falls in 61-90, the third range, and gives bit 1 << 4 in programFlags2to6[1].
        // Number 605 gives bit 1 << 5 in cssCheckerFlags. Numbers in the gaps, such as 181 to 499,
        // match nothing.
        if (number >= kRanges[i].first && number <= kRanges[i].last) {
            bit = 1u << (number - kRanges[i].first);
            return &word(*words[i]);
        }
    }
    return nullptr;
}

// Bits 16 to 29 read as set in every configuration: mask 0x10000 answers 1 and mask 1 answers 0.
// Setting them is accepted without effect.
constexpr uint32_t kFixedWord = 0x3fff0000;
constexpr uint32_t kSearchEngineAdvice = 0x30000;

int32_t fail(int32_t code, const wchar_t *function, int32_t reason)
{
    return static_cast<int32_t>(ZEQError(code, function, reason));
}

}  // namespace

int32_t getConfigurationFlag(const ConfigClass &config, int32_t id, uint32_t mask)
{
    // The lookups hand out writable words; reading through them changes nothing.
    ConfigClass &c = const_cast<ConfigClass &>(config);
    switch (id) {
    case kFlagProgramByNumber:
        // For this identifier the mask carries a program flag number instead of bits, and 0 is
        // refused as no number.
        if (mask == 0)
            return fail(-8, L"ZEQGetFlag", kReasonBadFlag);
        return c.validator.isProgramFlagSet(mask) ? 1 : 0;
    case kFlagFixed: return (kFixedWord & mask) != 0 ? 1 : 0;
    case kWordUfSecurity: return static_cast<int32_t>(c.general.ufSecurityFlags);
    default: break;
    }
    // A mask of several bits answers 1 as soon as one of them is set, and mask 0 answers 0.
    if (uint32_t *bits = bitWord(c, id, mask))
        return (*bits & mask) != 0 ? 1 : 0;
    if (uint32_t *whole = wholeWord(c, id))
        return static_cast<int32_t>(*whole);
    return fail(-3, L"ZEQGetFlag", kReasonBadValueId);
}

const uint32_t *configurationBitWord(const ConfigClass &config, int32_t id, uint32_t mask)
{
    // These are the identifiers getConfigurationFlag answers before it asks bitWord. The two lists
    // have to agree, or a caller reading the word live would get another answer than the getter
    // gives. The pointer leads into the configuration and must not be kept beyond its life.
    switch (id) {
    case kFlagProgramByNumber:
    case kFlagFixed:
    case kWordUfSecurity: return nullptr;
    default: return bitWord(const_cast<ConfigClass &>(config), id, mask);
    }
}

int32_t setConfigurationFlag(ConfigClass &c, int32_t id, uint32_t mask, int32_t on)
{
    switch (id) {
    case kFlagProgramByNumber: {
        uint32_t bit = 0;
        uint32_t *target = programFlagWord(c.validator, mask, bit);
        // Unlike the getter, which refuses only 0 itself, the setter needs a word to write to, so
        // a number outside the ranges is refused with -6.
        if (target == nullptr)
            return fail(-6, L"ZEQSetFlag", kReasonBadFlag);
        setFlagBits(target, bit, on != 0);
        return 0;
    }
    case kFlagFixed: return 0;
    // With mask 1 it is bits 16 and 17 that are switched together; another mask is applied as it
    // stands.
    case kFlagSearchEngine:
        // Bit 1 stands for the whole search-engine advice.
        setFlagBits(&c.searchEngine.flags, mask == 1 ? kSearchEngineAdvice : mask, on != 0);
        return 0;
    case kFlagLinkChecking2:
        // Mask 1 clears the entire word whatever the value of on. Other masks leave the switch and
        // are handled as ordinary bits.
        if (mask == 1) {
            c.linkChecking.spare = 0;
            return 0;
        }
        break;
    default: break;
    }
    if (uint32_t *bits = bitWord(c, id, mask)) {
        setFlagBits(bits, mask, on != 0);
        return 0;
    }
    // For a whole word, on is the new content and not a switch, and the mask is ignored.
    if (uint32_t *whole = wholeWord(c, id)) {
        *whole = static_cast<uint32_t>(on);
        return 0;
    }
    // kWordUfSecurity has no case in either lookup, so it can be read as a word but setting it
    // ends here.
    return fail(-3, L"ZEQSetFlag", kReasonBadValueId);
}
