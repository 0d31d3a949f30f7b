/*
 * Fixes the numbers by which the tokenizer and the code that runs rule programs talk about tokens,
 * and the record that ties a spelling to its number. A word is looked up with findTokenSpelling; a
 * hit supplies the kind and, for a named constant, its integer value as well. From then on the
 * kind alone decides what happens. The first and last constants below mark off the two keyword
 * ranges, so a kind added at the end of a range must move its bound too.
 */
#pragma once
// The kinds of rule-program tokens. The evaluator and the built-in dispatch decide by kind only;
// a keyword's spelling is looked at once, when the program is tokenised. Kinds 1 to 52 are
// operators, punctuation, literals and variable markers, 53 to 165 the general keywords and
// built-ins, 10001 to 10174 the validator's built-ins and engine values. A keyword's constant
// is named after its first spelling (underscores dropped); TokenKinds.cpp holds every spelling.
#include <cstddef>
#include <cstdint>

// The numbers are written out, so adding a kind does not shift the others. The fixed int32_t type
// matches TokenSpelling::kind, and a plain enum converts to it without a cast.
enum TokenKind : int32_t {
    // Since spellings are matched with case, a keyword written in the wrong case ends up here as
    // an ordinary word.
    tkWord = 1,               // a word that is no keyword; also ':' and a number of no literal form
    tkAssign = 2,             // =
    tkAndAssign = 3,          // &=
    // Where one operator begins another, the longer one has to be recognised first: <<= is 4, <<
    // is 15 and < is 36, so stopping at the first < would give different tokens.
    tkShiftLeftAssign = 4,    // <<=
    tkOrAssign = 5,           // |=
    tkShiftRightAssign = 6,   // >>=
    tkXorAssign = 7,          // ^=
    tkDivideAssign = 8,       // /=
    tkMinusAssign = 9,        // -=
    tkModuloAssign = 10,      // %=
    tkTimesAssign = 11,       // *=
    tkPlusAssign = 12,        // +=
    tkTimes = 13,             // *
    tkBitAnd = 14,            // &
    tkShiftLeft = 15,         // <<
    tkBitOr = 16,             // |
    tkShiftRight = 17,        // >>
    tkXor = 18,               // ^
    tkComma = 19,             // ,
    tkDecrement = 20,         // --
    tkEquals = 21,            // ==
    tkArrow = 22,             // =>
    tkNot = 23,               // !
    tkFloatLiteral = 24,      // a float literal
    tkDivide = 25,            // /
    tkGreater = 26,           // >
    tkGreaterOrEqual = 27,    // >=
    // The longest of a run of three: = is 2, == is 21 and === is 28, so the tokenizer must look
    // two characters ahead before it settles on a kind.
    tkIdentical = 28,         // ===
    tkNotIdentical = 29,      // !==
    tkIncrement = 30,         // ++
    // Two spellings share this kind, so code that decides by kind cannot treat them differently.
    tkNotEquals = 31,         // != and <>
    // A named constant takes its number from TokenSpelling::value and then looks like written
    // digits to anything that checks the kind.
    tkIntLiteral = 32,        // an integer literal, also every named constant
    tkLeftBrace = 33,         // {
    tkLeftParenthesis = 34,   // (
    tkLeftBracket = 35,       // [
    tkLess = 36,              // <
    tkLessOrEqual = 37,       // <=
    tkAnd = 38,               // &&
    tkOr = 39,                // ||
    tkMinus = 40,             // -
    tkModulo = 41,            // %
    tkDot = 42,               // .
    // The same character is 42 or 43 depending on what surrounds it, so the spelling alone cannot
    // decide the kind.
    tkMemberDot = 43,         // the . of a member call such as $v.name(
    tkPlus = 44,              // +
    tkStringLiteral = 45,     // a string literal
    tkRightBrace = 46,        // }
    tkRightParenthesis = 47,  // )
    tkRightBracket = 48,      // ]
    tkSemicolon = 49,         // ;
    tkVariableMarker = 50,    // $ or #
    // Kinds 50, 51 and 52 all stand for a marker and differ in how its variable is used. Code
    // asking whether a token starts a variable has to accept all three.
    tkVariableRead = 51,      // a marker whose variable is only read
    tkVariableAssign = 52,    // a marker whose variable is assigned with =

    // General keywords and built-ins.
    tkShellExecute = 53,
    // The general kinds run from 53 to 165 without a gap, so a range test admits defined kinds
    // only, and a table indexed by kind - firstGeneralKind needs 113 places.
    tkAddValue = 54,
    tkArray = 55,
    tkArraySearch = 56,
    tkArrayLength = 57,
    tkBeginsWithCase = 58,
    tkBeginsWithNoCase = 59,
    tkCheckArray = 60,
    tkCheckArrayKeys = 61,
    tkCheckString = 62,
    tkCheckStringEx = 63,
    tkCheckVersion = 64,
    tkClearCookies = 65,
    tkCollapseSpaces = 66,
    tkConvertString = 67,
    tkConvertStringEx = 68,
    tkCountStringsNoCase = 69,
    tkDate = 70,
    tkDecodeUrl = 71,
    tkDeleteFile = 72,
    tkDissect = 73,
    tkDo = 74,
    tkElse = 75,
    // One token, whereas else followed by if arrives as two, 75 and 99.
    tkElseif = 76,
    tkEncodeUrl = 77,
    tkEndsWithCase = 78,
    tkEndsWithNoCase = 79,
    tkEval = 80,
    tkExistsFile = 81,
    tkExistsFolder = 82,
    tkFor = 83,
    tkFunction = 84,
    tkGetAttIndex = 85,
    tkGetFileInfo = 86,
    tkGetHashString = 87,
    tkGetMidString = 88,
    tkGetSourceLine = 89,
    tkGetStringBetween = 90,
    tkGetValueFloat = 91,
    tkGetValueInt = 92,
    tkGetValueString = 93,
    tkHasNoValue = 94,
    tkHasPHPScript = 95,
    tkHasValue = 96,
    tkHasValueNoCase = 97,
    tkHtmlspecialchars = 98,
    tkIf = 99,
    tkInsert = 100,
    tkIsArray = 101,
    tkIsCustomElementsEnabled = 102,
    tkIsDefined = 103,
    tkIsDestructiveFunctionsEnabled = 104,
    tkIsEmpty = 105,
    // Has its own number beside tkIsEmpty, so the dispatch can handle the two separately; giving
    // both spellings one kind would lose that.
    tkIsEmpty2 = 106,
    tkIsInt = 107,
    tkIsNotEmpty = 108,
    tkIsNotSet = 109,
    tkIsSet = 110,
    tkIsSetAny = 111,
    tkIsString = 112,
    tkIsValueInArray = 113,
    tkIsWindows = 114,
    tkIsZero = 115,
    tkJsonDecode = 116,
    tkJsonEncode = 117,
    tkLastIndex = 118,
    tkLtrim = 119,
    tkMatchCase = 120,
    tkMatchNoCase = 121,
    tkMatchNumber = 122,
    tkMatchRegEx = 123,
    tkPlaySound = 124,
    tkPluralize = 125,
    tkRandom = 126,
    tkReadFile = 127,
    tkReplaceRegEx = 128,
    tkReplaceStringCase = 129,
    tkReplaceStringNoCase = 130,
    tkReset = 131,
    tkResetArray = 132,
    tkResetInt = 133,
    tkResetLinkCache = 134,
    tkResetStringSetCase = 135,
    tkResetStringSetNoCase = 136,
    tkResetString = 137,
    tkReturn = 138,
    tkRtrim = 139,
    tkSetFlag = 140,
    tkSetInt = 141,
    tkSetPriority = 142,
    tkSetToVar = 143,
    tkSleep = 144,
    tkStrcmp = 145,
    tkStricmp = 146,
    tkStringLength = 147,
    tkGetStringStartIndex = 148,
    // Separate from tkStringLength (147), so a change to the handling of one kind does not reach
    // the other by itself.
    tkStrlen = 149,
    tkStrncmp = 150,
    tkStrnicmp = 151,
    tkStrpos = 152,
    tkTime = 153,
    tkToFloat = 154,
    tkToInt = 155,
    tkToLower = 156,
    tkToString = 157,
    tkToStringF = 158,
    tkToUpper = 159,
    tkTrim = 160,
    tkUnDefine = 161,
    tkUnset = 162,
    tkWhile = 163,
    tkWriteFile = 164,
    // Stands outside the alphabetical run because it takes the number after tkWriteFile.
    // lastGeneralKind names it, so a kind numbered 166 would have to take over that role.
    tkToAsciiLower = 165,

    // Validator built-ins and engine values. tkGetAttValueExFused is getAttValueEx with its
    // literal arguments taken into the call; no spelling gives it.
    tkQORJOBSUBTYPE = 10001,
    tkQORJOBSUBTYPESTRING = 10002,
    tkCurrentAttHasEqual = 10003,
    tkCurrentAttIndex = 10004,
    tkCurrentAttName = 10005,
    tkCurrentAttValue = 10006,
    tkCurrentAttValue2 = 10007,
    tkCurrentElementNode = 10008,
    tkCurrentParentTagName = 10009,
    tkCurrentParentTagNameLine = 10010,
    tkCurrentParentTagNameLineEx = 10011,
    tkCurrentParentTagRequiresExplicitEndTag = 10012,
    tkCurrentTagCategory = 10013,
    tkCurrentTagFlags = 10014,
    tkCurrentTagName = 10015,
    tkDocSourceFlags = 10016,
    tkDocTypeFlags = 10017,
    tkMessage = 10018,
    // An Ex form is a kind of its own, not a flag on the plain one, so each needs its own case
    // where kinds are dispatched.
    tkMessageEx = 10019,
    tkAbortValidation = 10020,
    tkActivateCategory = 10021,
    tkActivateCategories = 10022,
    tkAddLink = 10023,
    tkCheckAttributes = 10024,
    tkCheckAttributeValue = 10025,
    tkCheckDocument = 10026,
    tkCheckJSON = 10027,
    tkCheckRange = 10028,
    tkCheckRangeEx = 10029,
    tkCheckTag = 10030,
    tkCheckTagAttributes = 10031,
    tkCheckTagLocation = 10032,
    tkCheckTagUsed = 10033,
    tkCheckStyle = 10034,
    tkCheckTagContents = 10035,
    tkClearMessages = 10036,
    tkContainsCollapsed = 10037,
    tkEndCurrentElement = 10038,
    tkGetAttIndexForStartTag = 10039,
    tkGetAttLocationForStartTag = 10040,
    tkGetAttName = 10041,
    tkGetAttLocation = 10042,
    tkGetAttValue = 10043,
    tkGetAttValueEx = 10044,
    // A search of the spellings by kind finds nothing for 10045, so code that turns a kind back
    // into text needs a separate answer for it.
    tkGetAttValueExFused = 10045,
    tkGetAttValueForStartTag = 10046,
    tkGetAttValueLocation = 10047,
    tkGetAttValueLocationForStartTag = 10048,
    tkGetCurrentNodePath = 10049,
    tkGetHTTPHeaderValue = 10050,
    tkGetLocation = 10051,
    tkGetMessageCategory = 10052,
    tkGetNumAncestorElements = 10053,
    tkGetNumAttributes = 10054,
    tkGetNumChildElements = 10055,
    tkGetTagName = 10056,
    tkHasAtt = 10057,
    tkHasAttForStartTag = 10058,
    tkHasAttWithStringValue = 10059,
    tkHasChildElement = 10060,
    tkHasCSSProperty = 10061,
    tkHasDescendantElement = 10062,
    tkHasDocType = 10063,
    tkHasEqual = 10064,
    tkHasHTTPHeader = 10065,
    tkHasHTTPHeaders = 10066,
    tkHasNoDocType = 10067,
    tkHasSiblingElement = 10068,
    tkIsHtmxEnabled = 10069,
    tkIsAccAndWCAG10Enabled = 10070,
    tkIsAccAndWCAG20Enabled = 10071,
    tkIsAccAndWCAG21Enabled = 10072,
    tkIsAccAndWCAG22Enabled = 10073,
    tkIsAccEnabled = 10074,
    tkIsAccEnabledMessageFlag = 10075,
    tkIsAMPHTMLTypeDoc = 10076,
    tkIsAngularJSEnabled = 10077,
    tkIsAttributeValueQuoted = 10078,
    tkIsAttValueEmpty = 10079,
    tkIsBatchWizardJob = 10080,
    tkIsCFMLTypeDocument = 10081,
    tkIsCLF20Enabled = 10082,
    tkIsCatActive = 10083,
    tkIsChildOf = 10084,
    tkIsCSSEnabled = 10085,
    tkIsCurrentParentTagAMPElement = 10086,
    tkIsCurrentParentTagImplied = 10087,
    tkIsCurrentParentTagNotAMPElement = 10088,
    tkIsCurrentTagSelfClosed = 10089,
    tkIsDescendantOf = 10090,
    tkIsDocFromDOM = 10091,
    tkIsEPUBTypeDoc = 10092,
    tkIsExtendedMessagesEnabled = 10093,
    tkIsFlagSet = 10094,
    tkIsForeignTypeDoc = 10095,
    tkIsFullDoc = 10096,
    // 10097 is not used: the numbers step from 10096 to 10098. A range test still lets it through,
    // so a table indexed by kind must cope with an empty place here.
    tkIsLinkCheckProgramTagsNotDefined = 10098,
    // 10099 is the second number without a constant.
    tkIsMessageCommentTypeEnabled = 10100,
    tkIsMessageMessageTypeEnabled = 10101,
    tkIsMessageWarningTypeEnabled = 10102,
    tkIsMobileEnabled = 10103,
    tkIsHTMLOrXHTMLTypeDoc = 10104,
    tkIsHTML5TypeDoc = 10105,
    tkIsHTML51TypeDoc = 10106,
    tkIsHTML52TypeDoc = 10107,
    tkIsHTML53TypeDoc = 10108,
    // The OrHigher kinds 10109 to 10112 follow the order of the exact ones, 10105 to 10108, each
    // four above its partner: 10106 goes with 10110.
    tkIsHTML5OrHigherTypeDoc = 10109,
    tkIsHTML51OrHigherTypeDoc = 10110,
    tkIsHTML52OrHigherTypeDoc = 10111,
    tkIsHTML53OrHigherTypeDoc = 10112,
    tkIsHTML5OrHigherTypeDocWithAssume = 10113,
    tkIsHTML4TypeDoc = 10114,
    tkIsHTML4OrHigherTypeDocWithAssume = 10115,
    tkIsHTTPSRequested = 10116,
    tkIsInQORMainEditor = 10117,
    tkIsInForeignContent = 10118,
    tkIsInRangeEx = 10119,
    tkIsInSVG = 10120,
    tkIsLegacyEnabled = 10121,
    tkIsLegacyEnabled18 = 10122,
    // The suffix cannot be worked out from the kind: 10122 ends in 18, but the next number, 10123,
    // ends in 21.
    tkIsLegacyEnabled21 = 10123,
    tkIsLegacyEnabled22 = 10124,
    tkIsLegacyEnabled23 = 10125,
    tkIsLegacyEnabled24 = 10126,
    tkIsLegacyEnabled25 = 10127,
    tkIsLegacyEnabled26 = 10128,
    tkIsLegacyEnabled27 = 10129,
    tkIsMathMLTypeDoc = 10130,
    tkIsMessageCombineEnabled = 10131,
    tkIsNChildTag = 10132,
    tkIsPartialDoc = 10133,
    tkIsPolyglotTypeDoc = 10134,
    tkIsRootJob = 10135,
    tkIsSearchEngineEnabled = 10136,
    tkIsSection508Enabled = 10137,
    tkIsSecurityEnabled = 10138,
    tkIsSpellCheckingEnabled = 10139,
    tkIsStandardsCompliantMode = 10140,
    tkIsSVGTypeDoc = 10141,
    tkIsTagExplicit = 10142,
    tkIsValidationAborted = 10143,
    tkIsWCAG10Enabled = 10144,
    tkIsWCAG10P1Enabled = 10145,
    tkIsWCAG10P2Enabled = 10146,
    tkIsWCAG10P3Enabled = 10147,
    tkIsWCAG20Enabled = 10148,
    tkIsWCAG20AEnabled = 10149,
    tkIsWCAG20AAEnabled = 10150,
    tkIsWCAG20AAAEnabled = 10151,
    tkIsWCAG21Enabled = 10152,
    tkIsWCAG22Enabled = 10153,
    tkIsWebApp = 10154,
    tkIsXHTMLTypeDoc = 10155,
    tkIsXHTML10TypeDoc = 10156,
    tkIsXHTML11TypeDoc = 10157,
    tkIsXMLTypeDoc = 10158,
    tkNumAttributes = 10159,
    tkPopActiveCategories = 10160,
    tkPushActiveCategories = 10161,
    tkRequireAllAttributes = 10162,
    tkRequireMutuallyExclusiveAttributes = 10163,
    tkRequireOneAttribute = 10164,
    tkRunLinkCheckProgramForTags = 10165,
    tkRunProgram = 10166,
    tkSetClosed = 10167,
    tkSetFlagEx = 10168,
    tkSetTagProperty = 10169,
    tkSetValidated = 10170,
    tkSetValueInt = 10171,
    tkSetValueString = 10172,
    tkSetValueStringEx = 10173,
    tkSpellCheckOp = 10174,
};

// Both bounds are inclusive: 53 and 165 are general kinds, 52 is still a variable marker and 166
// is nothing.
inline constexpr int32_t firstGeneralKind = tkShellExecute;
inline constexpr int32_t lastGeneralKind = tkToAsciiLower;
// Numbers from 166 to 10000 belong to neither range, so testing against this bound separates
// validator kinds from general ones.
inline constexpr int32_t firstValidatorKind = tkQORJOBSUBTYPE;
// The range spans 10174 - 10001 + 1 = 174 numbers but holds 172 constants because of the two gaps.
// Size a table by the span, not by the count.
inline constexpr int32_t lastValidatorKind = tkSpellCheckOp;

// One spelling the tokenizer knows: a keyword or built-in of its kind, or a named constant
// (kind tkIntLiteral) with its value. Spellings are matched exactly and with case.
struct TokenSpelling {
    // findTokenSpelling gets its word with a length, so a match must cover this whole text: a word
    // that merely begins with a keyword is not that keyword.
    const wchar_t *text;
    // Several spellings may carry the same kind, so a kind does not lead back to one certain text.
    int32_t kind;
    // Has a meaning only when kind is tkIntLiteral; check the kind before using it.
    int32_t value;
};

// Every spelling, in kind order.
const TokenSpelling *tokenSpellings(size_t &count);
// The spelling of the whole word, or null.
const TokenSpelling *findTokenSpelling(const wchar_t *word, size_t length);
