#pragma once
// The flag words of the engine interface by value identifier, and the names of their bits. This
// is the one home of these numbers: the command line, the interface, the engine and the rule
// built-ins all name a word and its bits from here (the built-ins sit below the configuration,
// hence the lowest layer). An option is read through the interface (ZEQGetFlag on the run
// configuration's handle): the engine's isOptionSet(bits) takes the word from the bits' type.
#include <cstdint>

// Value identifiers of the flags: bits and whole words of a configuration (1000-1045), a job
// (2000-2003), a result (3000-3002) and the engine (26000-26002).
enum FlagValueId : int32_t {
    // Configuration.
    kFlagValidator = 1000,
    kFlagOutput = 1001,
    kFlagEntity = 1002,
    kFlagGeneral = 1003,
    kFlagLinkCheckingOrNetwork = 1004,
    kFlagOutputText = 1005,
    kFlagLog = 1006,
    kFlagProgramByNumber = 1007,
    kWordValidator = 1008,
    kWordOutput = 1009,
    kWordEntity = 1010,
    kWordGeneral = 1011,
    kWordNetwork = 1012,
    kWordOutputText = 1013,
    kWordLog = 1014,
    kWordProgram = 1015,
    kWordProgram2 = 1016,
    kWordProgram3 = 1017,
    kWordProgram4 = 1018,
    kWordProgram5 = 1019,
    kWordProgram6 = 1020,
    kFlagValidator2 = 1021,
    kFlagStyleChecker = 1022,
    kWordCssChecker = 1023,
    kWordCssChecker2 = 1024,
    kWordCssChecker3 = 1025,
    kWordCssChecker4 = 1026,
    kWordCssChecker5 = 1027,
    kWordCssChecker6 = 1028,
    kFlagTidy = 1029,
    kFlagNsgmls = 1030,
    kFlagPhp = 1031,
    kFlagJavaScript = 1032,
    kFlagLinkChecking = 1033,
    kFlagSearchEngine = 1034,
    kFlagValidator3 = 1035,
    kFlagFixed = 1036,
    kFlagJsLint = 1037,
    kFlagUfSecurity = 1038,
    kWordUfSecurity = 1039,
    kFlagMobile = 1040,
    kFlagLinkChecking2 = 1041,
    kFlagJsHint = 1042,
    kFlagJsonChecker = 1043,
    kWordJsonChecker = 1044,
    kFlagSecurity = 1045,
    // Job.
    kFlagJob = 2000,
    kFlagJobIsTool = 2001,
    kFlagJobFormat = 2002,
    kFlagJobDocument = 2003,
    // Result.
    kFlagResult = 3000,
    kFlagResultProblems = 3001,
    kWordResult = 3002,
    // Engine-wide.
    kFlagEngine = 26000,
    kFlagEngineZero = 26001,
    kFlagEngine2 = 26002,
    kFlagEngineReserved = 39000,
};

// ---- The bits of each word ----
// A word's enum class names the bits the program reads or sets; a bit nothing reads has no name
// yet. Bits combine with '|'; optionMask gives the plain mask for the interface's calls (for
// numbered programs, the number).

// "outputflags" (1001).
enum class OutputFlag : uint32_t {
    sourceLines = 0x1,  // the source line above each message
    comments = 0x2,     // comments are shown
    wholeSource = 0x4,
    warnings = 0x8,                // warnings are shown
    commentNotes = 0x10,           // notes on what comments hold
    recommendedAttributes = 0x20,  // notes on recommended attributes that are missing
    tree = 0x40,                   // the document outline follows the report
    compactTree = 0x80,
    moreInfo = 0x200,           // reference sentences, second explanations, verbose notes
    messages = 0x400,           // plain messages are shown
    featureNotes = 0x800,       // browser-support notes
    summaryCheck64 = 0x200000,  // numbered check 64 runs last in the summary
    messageIdFilters = 0x400000,
    errors = 0x1000000,  // errors are shown
    summaryFlag10 = 0x4000000,
};

// "entityflags" (1002).
enum class EntityFlag : uint32_t {
    quotesInText = 0x1,        // quotation marks are allowed in text
    referencesInText = 0x2,    // references in text are checked and counted
    unicodeReferences = 0x4,   // numeric references accepted for any character
    hexReferences = 0x8,       // hexadecimal numeric references accepted
    c1References = 0x10,       // references to code points 128-159 accepted
    anyReference = 0x20,       // every numeric reference accepted
    strictAmpersand = 0x40,    // a bare '&' is reported
    referenceNotes = 0x20000,  // notes on references in attribute values (set in polyglot mode)
};

// "validatorflags" (1000).
enum class ValidatorFlag : uint32_t {
    spacesAroundEquals = 0x2,    // spaces around '=' are accepted
    strictComments = 0x4,        // a comment must begin with "<!--"
    quotesSpanLines = 0x8,       // a quoted string may span lines
    serverCode = 0x10,           // "<% %>" server code is recognised
    highAscii = 0x20,            // the high-ASCII check
    optionalEndTagsFree = 0x40,  // an optional end tag may be left out without a note
    placementEverywhere = 0x80,  // element placement is checked in every context
    aspMarkers = 0x100,          // "!ASP!" markers stand for server code
    unquotedValuesAccepted = 0x400,
    spacesBeforeGreater = 0x800,  // spaces before '>' are accepted
    secondDocumentElement = 0x1000,
    mivaScript = 0x2000,          // Miva script mode; "!MIVA!" markers
    phpMarkers = 0x4000,          // "!PHP!" markers stand for server code
    selfClosingSyntax = 0x10000,  // "/>" is recognised
    quotesRequired = 0x20000,     // attribute values must be quoted
    optionalEndTagErrors = 0x40000,
    lowerCaseNames = 0x80000,
    spaceBeforeSlash = 0x100000,      // warning on "/>" without a space before it
    serverCodeInDocument = 0x200000,  // ColdFusion: the document carries server code
    valuesRequired = 0x400000,        // attributes need values
    messageSource = 0x2000000,        // a source of messages that a rule program may switch off
};

// "validatorflags2" (1021).
enum class ValidatorFlag2 : uint32_t {
    xhtmlValueCase = 0x2,
    stopAfterHtmlEndTag = 0x8,
    templatePlaceholders = 0x10,  // server template placeholders in values are accepted
    clfChecking = 0x20,
    clfOnly = 0x40,
    nfcCheck = 0x80,
    everyCodePoint = 0x100,
    prefixedNamesUnchecked = 0x8000,  // prefixed element names are not looked up
    codePoints128To159 = 0x10000,
    quoteRecovery = 0x20000,
    customElements = 0x40000,
    accessibility = 0x100000,
    wcag1 = 0x200000,
    section508 = 0x400000,
    wcag1Priority1 = 0x800000,
    wcag1Priority2 = 0x1000000,
    wcag1Priority3 = 0x2000000,
    wcag1PriorityNames = 0x4000000,  // WCAG 1.0 messages name their priority
    serverCustomTags = 0x8000000,
    startTagFlag0x10000000 = 0x10000000,
    linkLists = 0x20000000,
};

// "validatorflags3" (1035).
enum class ValidatorFlag3 : uint32_t {
    wcag2 = 0x1,
    wcag2LevelA = 0x2,
    wcag2LevelAA = 0x4,
    wcag2LevelAAA = 0x8,
    wcag2LevelNames = 0x10,  // WCAG 2 messages name their level
    angularJs = 0x100,       // AngularJS attribute names
    wcag21 = 0x200,
    wcag22 = 0x400,
};

// "stylecheckerflags" (1022).
enum class StyleCheckerFlag : uint32_t {
    cssChecking = 0x1,               // style sheets, style elements and style attributes
    styleAttributeForm = 0x10000,    // style attributes in the second mode
    collectSelectorNames = 0x20000,  // for the unused-selector report
};

// The CSS checker words (1023 "csscheckerflagsV180", 1024 "csscheckerflags2" and the four words
// 1025-1028) hold numbered check programs, 30 to a word: program 600 + n is bit n of the first,
// 630 + n of the second, 660, 690, 720 and 750 + n of the further four. They are read by program
// number through the program flags (1007, ValidatorConfigClass::isProgramFlagSet), so these
// names are program numbers, and they do not combine.
enum class CssCheckerFlag : uint32_t {
    colourCompatibilityNotes = 610,  // notes on CSS3 colour values that old browsers lack
    prefixedPropertyNotes = 611,     // prefixed and proprietary properties outside standards mode
    duplicateDefinitions = 612,      // a property or descriptor defined twice in one block
};
// Programs 630-659: none is read yet.
enum class CssCheckerFlag2 : uint32_t {};
// Programs 660-779: none is read yet.
enum class CheckerFlag3to6 : uint32_t {};

// "generalflags" (1003).
enum class GeneralFlag : uint32_t {
    ruleValue31 = 0x40000,  // answered to the rule programs as numbered value 31, nothing more
};

// "jsoncheckerflags" (1043).
enum class JsonCheckerFlag : uint32_t {
    jsonChecking = 0x1,
};

// "seflags" (1034), the search-engine checks.
enum class SearchEngineFlag : uint32_t {
    seoReport = 0x1,
    messageSource = 0x10000,  // a source of messages that a rule program may switch off
    searchEngineChecking = 0x20000,
};

// "mobileflags" (1040).
enum class MobileFlag : uint32_t {
    mobileChecking = 0x10000,
};

// "securityflags" (1045).
enum class SecurityFlag : uint32_t {
    securityChecking = 0x10000,
};

// The user-function permission word (1038).
enum class UfSecurityFlag : uint32_t {
    dangerousFunctions = 0x1,
};

// The link checker's word (1033).
enum class LinkCheckingFlag : uint32_t {
    skipEmailChecks = 0x8000,  // e-mail addresses and mailto: links are taken as valid
};

// The switches of the outside tools (1029-1032, 1037, 1042).
enum class TidyFlag : uint32_t { enabled = 0x1 };
enum class NsgmlsFlag : uint32_t { enabled = 0x1 };
enum class PhpFlag : uint32_t { enabled = 0x1 };
enum class JavaScriptFlag : uint32_t { enabled = 0x10000 };
enum class JsLintFlag : uint32_t { enabled = 0x1 };
enum class JsHintFlag : uint32_t { enabled = 0x1 };

// The engine-wide word (26000).
enum class EngineFlag : uint32_t {
    resetLinkCache = 0x2,   // asks the link checker to drop its cache
    noMessageBoxes = 0x80,  // the message boxes stay quiet
    messageIds = 0x2000,    // messages carry their newer ids
};

// The word each bits type belongs to.
template <class Bits>
struct OptionWordOf;
template <>
struct OptionWordOf<OutputFlag> {
    static constexpr FlagValueId id = kFlagOutput;
};
template <>
struct OptionWordOf<EntityFlag> {
    static constexpr FlagValueId id = kFlagEntity;
};
template <>
struct OptionWordOf<ValidatorFlag> {
    static constexpr FlagValueId id = kFlagValidator;
};
template <>
struct OptionWordOf<ValidatorFlag2> {
    static constexpr FlagValueId id = kFlagValidator2;
};
template <>
struct OptionWordOf<ValidatorFlag3> {
    static constexpr FlagValueId id = kFlagValidator3;
};
template <>
struct OptionWordOf<StyleCheckerFlag> {
    static constexpr FlagValueId id = kFlagStyleChecker;
};
template <>
struct OptionWordOf<CssCheckerFlag> {
    static constexpr FlagValueId id = kFlagProgramByNumber;
    static constexpr bool numbered = true;
};
template <>
struct OptionWordOf<CheckerFlag3to6> {
    static constexpr FlagValueId id = kFlagProgramByNumber;
    static constexpr bool numbered = true;
};
template <>
struct OptionWordOf<CssCheckerFlag2> {
    static constexpr FlagValueId id = kFlagProgramByNumber;
    static constexpr bool numbered = true;
};
template <>
struct OptionWordOf<GeneralFlag> {
    static constexpr FlagValueId id = kFlagGeneral;
};
template <>
struct OptionWordOf<JsonCheckerFlag> {
    static constexpr FlagValueId id = kFlagJsonChecker;
};
template <>
struct OptionWordOf<SearchEngineFlag> {
    static constexpr FlagValueId id = kFlagSearchEngine;
};
template <>
struct OptionWordOf<MobileFlag> {
    static constexpr FlagValueId id = kFlagMobile;
};
template <>
struct OptionWordOf<SecurityFlag> {
    static constexpr FlagValueId id = kFlagSecurity;
};
template <>
struct OptionWordOf<UfSecurityFlag> {
    static constexpr FlagValueId id = kFlagUfSecurity;
};
template <>
struct OptionWordOf<LinkCheckingFlag> {
    static constexpr FlagValueId id = kFlagLinkChecking;
};
template <>
struct OptionWordOf<TidyFlag> {
    static constexpr FlagValueId id = kFlagTidy;
};
template <>
struct OptionWordOf<NsgmlsFlag> {
    static constexpr FlagValueId id = kFlagNsgmls;
};
template <>
struct OptionWordOf<PhpFlag> {
    static constexpr FlagValueId id = kFlagPhp;
};
template <>
struct OptionWordOf<JavaScriptFlag> {
    static constexpr FlagValueId id = kFlagJavaScript;
};
template <>
struct OptionWordOf<JsLintFlag> {
    static constexpr FlagValueId id = kFlagJsLint;
};
template <>
struct OptionWordOf<JsHintFlag> {
    static constexpr FlagValueId id = kFlagJsHint;
};
template <>
struct OptionWordOf<EngineFlag> {
    static constexpr FlagValueId id = kFlagEngine;
};

template <class Bits>
concept OptionBits = requires
{
    OptionWordOf<Bits>::id;
};
// Bits of a word, as opposed to numbered programs.
template <class Bits>
concept OptionWordBits = OptionBits<Bits> && !requires
{
    OptionWordOf<Bits>::numbered;
};

template <OptionWordBits Bits>
constexpr Bits operator|(Bits a, Bits b)
{
    return static_cast<Bits>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
template <OptionBits Bits>
constexpr uint32_t optionMask(Bits bits)
{
    return static_cast<uint32_t>(bits);
}
template <OptionBits Bits>
constexpr FlagValueId optionWord(Bits)
{
    return OptionWordOf<Bits>::id;
}
// True when any of the bits is set in the word (a word as the configuration record holds it).
template <OptionWordBits Bits>
constexpr bool hasOption(uint32_t word, Bits bits)
{
    return (word & optionMask(bits)) != 0;
}
