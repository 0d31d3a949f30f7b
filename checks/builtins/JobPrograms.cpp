// The programs of the dispatcher that act on the whole job: 128 applies the validation mode,
// 160 adds the closing summary, 256 and 258 install the built-in event programs and the
// recognised DOCTYPE declarations, 257 the program-flag descriptions. 256 to 258 also run
// while a configuration loads, without an engine.
#include <cmath>

#include "api/ReportText.h"
#include "checks/builtins/JobPrograms.h"
#include "checks/builtins/JobProgramsInternal.h"
#include "checks/builtins/ProgramFlagDescriptions.h"
#include "config/CfgStore.h"
#include "core/MessageIds.h"
#include "core/TextRows.h"
#include "engine/CheckReport.h"
#include "engine/EngineOptionTests.h"
#include "engine/ValEngine.h"
#include "engine/tags/CheckRowParts.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarStore.h"

namespace {

// setFlag's set numbers (the rule language's numbering of the option words).
constexpr int64_t kValidatorFlags = 1, kOutputFlags = 2, kTidyFlags = 10, kNsgmlsFlags = 11, kPhpFlags = 12;
constexpr int64_t kJsFlags = 13, kSeFlags = 14, kJsLintFlags = 16, kJsHintFlags = 17;
// Bits that setRunBits writes straight into the engine's run-state word. 0x20 is also open to
// rules as flag 1 of set 300; the other two are not in that set's table, so setFlag cannot reach
// them.
constexpr uint32_t kRunSkipOwnCheck = 0x20, kRunAccessibilityOnly = 0x80000, kRunScriptOnly = 0x200000;

// Selects the branch of runProgram128. The first two values adjust which kinds of report are
// shown, none adds just the comment, and the two sources values switch the message sources off.
// sourcesKeepCheck differs from sources in that the document's own markup check still runs.
enum class Changes { errorsOnly, errorsAndWarnings, sourcesKeepCheck, none, sources };

// One validation mode as data, so that a new mode of an existing kind needs a row in kModes and no
// new code.
struct Mode {
    CheckMessage comment;  // its text names the mode; links adds the explanation
    Changes changes;
    int64_t onSet;  // the source switched back on after the others were off (0: none)
    // A mask within the set named by onSet, read only when onSet is not 0.
    int64_t onBit;
    // Added to the run state after the sources are off. The branches for errorsOnly,
    // errorsAndWarnings and none do not look at it, so bits given in such a row would have no
    // effect.
    uint32_t runBits;
    int32_t flagNumber;  // the program flag that forces the mode (0: none)
};

// The position is the mode number: value 20 holds 1 for the first row and 12 for the last. Rows
// must keep their places, because addModeComment also treats 6 (standards compliant) and 7 (Tidy)
// specially by number.
const Mode kModes[] = {
    {CheckMessage::modeErrorsOnly, Changes::errorsOnly, 0, 0, 0, 58},
    {CheckMessage::modeErrorsAndWarnings, Changes::errorsAndWarnings, 0, 0, 0, 59},
    {CheckMessage::modeAccessibility, Changes::sourcesKeepCheck, 0, 0, kRunAccessibilityOnly, 0},
    {CheckMessage::modeDeprecation, Changes::sourcesKeepCheck, 0, 0, 0, 0},
    {CheckMessage::modeSearchEngine, Changes::sourcesKeepCheck, kSeFlags, optionMask(SearchEngineFlag::messageSource),
     0, 0},
    {CheckMessage::modeStandardsCompliant, Changes::none, 0, 0, 0, 0},
    {CheckMessage::modeTidy, Changes::sources, kTidyFlags, optionMask(TidyFlag::enabled), 0, 112},
    {CheckMessage::modeNsgmls, Changes::sources, kNsgmlsFlags, optionMask(NsgmlsFlag::enabled), 0, 0},
    {CheckMessage::modePhp, Changes::sources, kPhpFlags, optionMask(PhpFlag::enabled), 0, 0},
    {CheckMessage::modeJavaScriptLint, Changes::sources, kJsFlags, optionMask(JavaScriptFlag::enabled), kRunScriptOnly,
     0},
    {CheckMessage::modeJsLint, Changes::sources, kJsLintFlags, optionMask(JsLintFlag::enabled), kRunScriptOnly, 0},
    {CheckMessage::modeJsHint, Changes::sources, kJsHintFlags, optionMask(JsHintFlag::enabled), kRunScriptOnly, 0},
};

// Does nothing without an engine, since the run state belongs to it. Several bits may be given at
// once, and bits outside the mask keep their state.
void setRunBits(InterpreterW &in, uint32_t bits, bool on)
{
    ValEngine *engine = in.getEngine();
    if (engine == nullptr)
        return;
    if (on)
        engine->run().flags |= bits;
    else
        engine->run().flags &= ~bits;
}

// "jobsubtypesetbyflag" missing or not 0: the mode came from a program flag.
bool modeSetByFlag(InterpreterW &in)
{
    const SymbolValueEntry *entry = in.getVariables().find(L"jobsubtypesetbyflag");
    if (entry == nullptr)
        return true;
    VarStore copy(entry->value);
    return copy.getInt() != 0;
}

// Replaces the text with the "flagged" form of the message, built from the old text and the flag
// number. The composed result is finished before the assignment, so reading the old buffer while
// composing is in order.
void wrapWithFlag(StrStore &text, int32_t flag)
{
    text = composeCheckMessage(CheckMessage::modeCommentParts, {.text1 = text.getString(), .int1 = flag}, {L"flagged"},
                               false);
}

// Reports which mode is in force, once for the root job; nested jobs add nothing. The text is
// composed first, then the partial mark and the flag wrapping are put around it in an order that
// depends on the mode number.
void addModeComment(InterpreterW &in, int64_t index, const Mode &mode)
{
    ValEngine *engine = in.getEngine();
    if (engine == nullptr || !isRootJob(*engine))
        return;
    StrStore text = composeCheckMessage(mode.comment, {}, {}, showsMoreInfo(in));
    const StrStore partialMark = composeCheckMessage(CheckMessage::modeCommentParts, {}, {L"partial"}, false);
    // Mode 6 gets no partial mark, even when the job flag is set.
    const bool partial = index != 6 && isJobFlag0x200(*engine);
    // Both conditions are needed: a row without a flag number has nothing to name, and a mode that
    // was chosen directly must not be credited to a flag. With the variable set to 0, mode 1 is
    // reported without flag 58.
    const bool wrap = mode.flagNumber != 0 && modeSetByFlag(in);
    // Modes 1 and 2 put the partial mark inside the wrapping, mode 7 outside it.
    if (partial && index != 7)
        text.insertAt(partialMark.getString(), 0);
    if (wrap)
        wrapWithFlag(text, mode.flagNumber);
    if (partial && index == 7)
        text.insertAt(partialMark.getString(), 0);
    reportCheckText(in, mode.comment, text, nullptr);
}

// The digits written directly: StrStore(int64_t) formats each count through a wide printf, about
// 1,500 instructions, and every run's summary line has eight to ten.
void appendCount(StrStore &text, int64_t count, const wchar_t *word)
{
    // No space is put between number and word, so the word passed in has to bring its own.
    appendDecimal(text, count);
    text.append(word);
    // Zero takes the plural too: a count of 0 or 2 gets the s, a count of 1 does not. The word
    // must therefore be one that forms its plural this way.
    if (count != 1)
        text.appendChar(L's');
}

// Seconds with two decimals, whatever the locale.
void appendSeconds(StrStore &text, double seconds)
{
    // Written as a negated comparison so that NaN, for which each comparison is false, also
    // becomes 0 and never reaches llround.
    if (!(seconds >= 0))
        seconds = 0;
    // Rounding comes before the split into whole and fraction, so a carry reaches the whole part:
    // 1.999 becomes 200 hundredths and prints as 2.00, not as 1 followed by 100.
    const int64_t hundredths = static_cast<int64_t>(std::llround(seconds * 100));
    appendDecimal(text, hundredths / 100);
    text.appendChar(L'.');
    // The leading zero has to be added by hand: 3.047 gives 305 hundredths and a rest of 5, which
    // must print as 3.05 and not 3.5.
    const int64_t rest = hundredths % 100;
    if (rest < 10)
        text.appendChar(L'0');
    appendDecimal(text, rest);
}

// The built-in event programs of 256 and 258.
constexpr const wchar_t *kXmlDeclarationProgram = L"$xmldeclarationcount++;";

// Runs for a DOCTYPE and relies on $xmldeclarationcount, which kXmlDeclarationProgram raises;
// isSet guards the case where no XML declaration came first. The polyglot test precedes the 256
// test, so one document gets at most one of the two XML declaration errors. The mask 14336 is 2048
// + 4096 + 8192, so a document with bit 2048 can get both the outdated-version warning and the
// HTML 3.2 one. In the last block !== is exact and == ignores case, which singles out a
// declaration that is wrong in case alone.
constexpr const wchar_t *kDocTypeProgram = LR"RULE($doctypecount++;
if isFlagSet(65) {
    $doctypeadvicetext = getValueString(8);
    if $doctypeadvicetext != '' {
        if isSet($doctypemessageappend) { $doctypeadvicetext = $doctypeadvicetext + $doctypemessageappend; }
        Message(1, MSG_WARNING, '[65] ' + $doctypeadvicetext, getLocation(2, 0));
    }
}
if isSet($xmldeclarationcount) {
    if $xmldeclarationcount != 0 {
        if isPolyglotTypeDoc {
            MessageEx(13, 2012070401, MSG_ERROR, 'Polyglot documents must not use XML declarations, but an XML declaration was used before this DOCTYPE.', getLocation(2, 0));
        } else {
            if (DocTypeFlags & 256) != 0 {
                if !isXHTMLTypeDoc {
                    if !isHTML5OrHigherTypeDoc {
                        Message(1, MSG_ERROR, 'An XML declaration was used. Therefore, this document must be an XML type document, such as an XHTML document. An HTML document like that specified by this DOCTYPE, is not an XML type document. Consider removing the XML declaration or using an XHTML DOCTYPE.', getLocation(2, 0));
                    }
                }
            }
        }
    }
}
if getValueInt(26) > 0 {
    if (DocTypeFlags & 14336) != 0 {
        MessageEx(21, 2003012705, MSG_WARNING, 4, 'This document\'s DOCTYPE indicates that it\'s written in an old version of HTML. For accessibility reasons and other reasons, this document should be updated to HTML 4.01 or HTML5. Versions of HTML prior to 4.0 are considered outdated and do not provide important accessibility features.', getLocation(2, 0));
    }
}
if (DocTypeFlags & 2048) != 0 {
    if getStringStartIndex(getValueString(3), '3.2 Final') < 0 {
        MessageEx(13, 2004102700, MSG_WARNING, 'Consider updating this HTML 3.2 document to HTML5. If you do not want to do this, then we recommend updating the DOCTYPE to <!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 3.2 Final//EN"> because that is what is referenced in the HTML 3.2 Reference Specification and recognized by Quillmark.', getLocation(2, 0));
    }
}
if (DocTypeFlags & 524288) != 0 {
    MessageEx(13, 2014012800, MSG_MESSAGE, 'Note that this DOCTYPE (with "about:legacy-compat") is not intended for dealing with any compatibility issues with legacy browsers. It is meant only for legacy authoring tools. Do not use it unless necessary.', getLocation(2, 0));
}
if isHTML5TypeDoc {
    $html5statusmessage++;
    if isFlagSet(127) {
        $appendmsg = '';
        $activecatflags = 6;
        updateActiveCats();
    } else {
        $appendmsg = 'Proprietary extensions will NOT be disabled (because flag 127 is NOT set). ';
    }
    if isRootJob {
        MessageEx(5, 2009091800, MSG_MESSAGE, 30, 'An HTML5 DOCTYPE was found. ' + $appendmsg + getValueString(41), getLocation(2, 0));
    }
}
if isPolyglotTypeDoc {
    $doctypedeclarationtext = getValueString(3);
    if $doctypedeclarationtext !== '!DOCTYPE html' {
        if $doctypedeclarationtext == '!DOCTYPE html' {
            MessageEx(13, 2012070402, MSG_ERROR, 'Polyglot document DOCTYPES are case-sensitive. Use <!DOCTYPE html> instead.', getLocation(2, 0));
        }
    }
}
)RULE";

// $commentnotchecked is reset on each run, so one skipped comment does not affect the next. A
// comment that starts with '!---' is skipped unless flag 116 is on, and CFML documents are skipped
// altogether. The two checkStringEx tests are independent, so a single comment can cause both
// reports. Repeated hyphens are a mere message for HTML5 and later outside XML, and an error
// elsewhere.
constexpr const wchar_t *kCommentProgram = LR"RULE($commentnotchecked = 0;
if beginsWithCase($commentstring, '!---') {
    if !isFlagSet(116) { $commentnotchecked = 1; }
    if isCFMLTypeDocument { $commentnotchecked = 1; }
}
if !$commentnotchecked {
    if checkStringEx(0, 5, $commentstring) {
        if isHTML5OrHigherTypeDocWithAssume && !isXMLTypeDoc {
            if $twoormorehyphensincommentwarning_msgcount++ < 4 {
                MessageEx(5, 2019061405, MSG_MESSAGE, 6, 'The document is not mappable to XML 1.0 due to two or more consecutive hyphens in a comment. This message is displayed up to 3 times.', getLocation(7, 0));
            }
        } else {
            MessageEx(13, 2006082303, MSG_ERROR, 'The HTML 4.01 specification states that it is a common error to include two or more adjacent hyphens in comments (between <!-- and -->). This also applies to XML and XHTML (but not to HTML5). To prevent possible problems, always avoid using a string of hyphens within a comment. Also, avoid nesting comments.', getLocation(7, 0));
        }
    }
    if checkStringEx(0, 6, $commentstring) {
        MessageEx(8388621, 2003031401, MSG_WARNING, 'The HTML 4.01 specification (but not HTML5) states that it is valid to include whitespace between "--" and ">", but this will cause problems in modern HTML5 browsers that may not treat it as the end of a comment. It is strongly recommended that the whitespace be removed.', getLocation(2, 2));
    }
}
)RULE";

// Reports an element found inside another of its own kind, building the text from $tagname.
// Template elements are exempt. The script case adds advice about tags in string literals, and
// zeqignore has a message of its own, which names both spellings of the section.
constexpr const wchar_t *kRawContentProgram = LR"RULE(if $tagname != 'template' {
    if $tagname == 'script' {
        $msgappend = ' If this is because the tag is in a string literal, then consider dividing "<' + $tagname + '" into something like "<"+"' + $tagname + '" to avoid parser confusion.';
    } else {
        $msgappend = '';
    }
    if $tagname === 'zeqignore' {
        MessageEx(13, 2012091700, MSG_ERROR, 'Found a nested qorignore/zeqignore section. This is not allowed. Was the first qorignore/zeqignore section properly ended?', getLocation(2, 1));
    } else {
        MessageEx(13, 2003031402, MSG_ERROR, 'Found a <' + $tagname + '> element contained in another <' + $tagname + '> element. Was the first <' + $tagname + '> element ended properly with "</' + $tagname + '>"?' + $msgappend, getLocation(2, 1));
    }
}
)RULE";

// Attached to single attribute values by installObsoleteAlignProgram, not to an event. One text
// names all four words, so the same program and counter serve each of them.
constexpr const wchar_t *kObsoleteValueProgram = LR"RULE(if $absmiddle_type_valueused_msgcount++ < 4 {
    MessageEx(261, 2002071604, MSG_WARNING, 5, 'The "absbottom", "absmiddle", "textbottom", and "texttop" attribute values are obsolete non-standard values and have limited or no support. Use CSS instead. This message is displayed up to 3 times.', getAttValueLocation(getValueInt(21)));
}
)RULE";

// The recognised DOCTYPE declarations, in order, and the program flag of their group (0:
// always). A null public identifier stands for the declaration "!DOCTYPE html" (list 22).
struct RecognisedDocType {
    // installRecognisedDocTypes tests this field for null to find the special row. In such a row
    // the other strings are not read, but flag still applies.
    const wchar_t *keyword;
    const wchar_t *publicId;  // with its quotes, or SYSTEM and the system identifier
    const wchar_t *host;      // null: the path is relative or absent
    const wchar_t *path;      // null: no system identifier
    int32_t flag;
};

// Kept apart from the paths so that a row can leave the host out and keep a relative path.
constexpr const wchar_t *kW3c = L"http://www.w3.org";
constexpr const wchar_t *kWap = L"http://www.wapforum.org";
constexpr const wchar_t *kOma = L"http://www.openmobilealliance.org";

// Each accepted combination of keyword case, public identifier and system identifier needs its own
// row; html and HTML are separate entries. The groups with a flag are declarations without a
// system identifier (78), XHTML 1.0 with a relative path (100) and XHTML Mobile (120). For the
// SYSTEM rows path stays null, because the system identifier is already in publicId.
const RecognisedDocType kRecognisedDocTypes[] = {
    {L"HTML", L"\"-//W3C//DTD HTML 4.01//EN\"", kW3c, L"/TR/html4/strict.dtd", 0},
    {L"html", L"\"-//W3C//DTD HTML 4.01//EN\"", kW3c, L"/TR/html4/strict.dtd", 0},
    {L"HTML", L"\"-//W3C//DTD HTML 4.01 Transitional//EN\"", kW3c, L"/TR/html4/loose.dtd", 0},
    {L"html", L"\"-//W3C//DTD HTML 4.01 Transitional//EN\"", kW3c, L"/TR/html4/loose.dtd", 0},
    {L"HTML", L"\"-//W3C//DTD HTML 4.01 Frameset//EN\"", kW3c, L"/TR/html4/frameset.dtd", 0},
    {L"HTML", L"\"-//W3C//DTD HTML 4.01//EN\"", kW3c, L"/TR/html401/strict.dtd", 0},
    {L"HTML", L"\"-//W3C//DTD HTML 4.01 Transitional//EN\"", kW3c, L"/TR/html401/loose.dtd", 0},
    {L"HTML", L"\"-//W3C//DTD HTML 4.01 Transitional//EN\"", kW3c, L"/TR/REC-html40/loose.dtd", 0},
    {L"HTML", L"\"-//W3C//DTD HTML 4.01 Frameset//EN\"", kW3c, L"/TR/html401/frameset.dtd", 0},
    {L"HTML", L"\"-//W3C//DTD HTML 4.0//EN\"", kW3c, L"/TR/1998/REC-html40-19980424/strict.dtd", 0},
    {L"HTML", L"\"-//W3C//DTD HTML 4.0 Transitional//EN\"", kW3c, L"/TR/REC-html40/loose.dtd", 0},
    {L"HTML", L"\"-//W3C//DTD HTML 4.0 Frameset//EN\"", kW3c, L"/TR/1998/REC-html40-19980424/frameset.dtd", 0},
    // The undated forms the HTML 4.0 Recommendation itself prints.
    {L"HTML", L"\"-//W3C//DTD HTML 4.0//EN\"", kW3c, L"/TR/REC-html40/strict.dtd", 0},
    {L"HTML", L"\"-//W3C//DTD HTML 4.0 Frameset//EN\"", kW3c, L"/TR/REC-html40/frameset.dtd", 0},
    {L"html", L"\"-//W3C//DTD XHTML 1.0 Strict//EN\"", kW3c, L"/TR/xhtml1/DTD/xhtml1-strict.dtd", 0},
    {L"html", L"\"-//W3C//DTD XHTML 1.0 Transitional//EN\"", kW3c, L"/TR/xhtml1/DTD/xhtml1-transitional.dtd", 0},
    {L"html", L"\"-//W3C//DTD XHTML 1.0 Frameset//EN\"", kW3c, L"/TR/xhtml1/DTD/xhtml1-frameset.dtd", 0},
    {L"html", L"\"-//W3C//DTD XHTML Basic 1.0//EN\"", kW3c, L"/TR/xhtml-basic/xhtml-basic10.dtd", 0},
    {L"html", L"\"-//W3C//DTD XHTML Basic 1.1//EN\"", kW3c, L"/TR/xhtml-basic/xhtml-basic11.dtd", 0},
    {L"html", L"\"-//W3C//DTD XHTML 1.1//EN\"", kW3c, L"/TR/xhtml11/DTD/xhtml11.dtd", 0},
    {L"html", L"\"-//W3C//DTD XHTML 1.1 For Accessible Adaptable Applications//EN\"", kW3c,
     L"/2005/07/aaa/xhtml11-aaa.dtd", 0},
    {L"wml", L"\"-//WAPFORUM//DTD WML 1.1//EN\"", kWap, L"/DTD/wml_1.1.xml", 0},
    {L"wml", L"\"-//WAPFORUM//DTD WML 1.2//EN\"", kWap, L"/DTD/wml12.dtd", 0},
    {L"wml", L"\"-//WAPFORUM//DTD WML 1.3//EN\"", kWap, L"/DTD/wml13.dtd", 0},
    {L"html", L"\"-//WAPFORUM//DTD WML 2.0//EN\"", kWap, L"/dtd/wml20.dtd", 0},
    {nullptr, nullptr, nullptr, nullptr, 0},
    {L"HTML", L"SYSTEM \"about:legacy-compat\"", nullptr, nullptr, 0},
    {L"html", L"SYSTEM \"about:legacy-compat\"", nullptr, nullptr, 0},
    {L"html", L"\"-//W3C//DTD XHTML+RDFa 1.0//EN\"", kW3c, L"/MarkUp/DTD/xhtml-rdfa-1.dtd", 0},
    {L"html", L"\"-//W3C//DTD XHTML+RDFa 1.1//EN\"", kW3c, L"/MarkUp/DTD/xhtml-rdfa-2.dtd", 0},
    {L"HTML", L"\"-//W3C//DTD HTML 4.01+RDFa 1.0//EN\"", kW3c, L"/MarkUp/DTD/html401-rdfa-1.dtd", 0},
    {L"HTML", L"\"-//W3C//DTD HTML 4.01+RDFa 1.1//EN\"", kW3c, L"/MarkUp/DTD/html401-rdfa11-1.dtd", 0},
    {L"HTML", L"\"-//W3C//DTD HTML 4.01+RDFa Lite 1.1//EN\"", kW3c, L"/MarkUp/DTD/html401-rdfalite11-1.dtd", 0},
    {L"html", L"\"-//W3C//DTD XHTML+ARIA 1.0//EN\"", kW3c, L"/MarkUp/DTD/xhtml-aria-1.dtd", 0},
    {L"HTML", L"\"-//W3C//DTD HTML 3.2 Final//EN\"", nullptr, nullptr, 78},
    {L"HTML", L"\"-//IETF//DTD HTML 2.0//EN\"", nullptr, nullptr, 78},
    {L"HTML", L"\"-//W3C//DTD HTML 4.01//EN\"", nullptr, nullptr, 78},
    {L"html", L"\"-//W3C//DTD HTML 4.01//EN\"", nullptr, nullptr, 78},
    {L"HTML", L"\"-//W3C//DTD HTML 4.01 Transitional//EN\"", nullptr, nullptr, 78},
    {L"html", L"\"-//W3C//DTD HTML 4.01 Transitional//EN\"", nullptr, nullptr, 78},
    {L"HTML", L"\"-//W3C//DTD HTML 4.01 Frameset//EN\"", nullptr, nullptr, 78},
    {L"HTML", L"\"-//W3C//DTD HTML 4.0//EN\"", nullptr, nullptr, 78},
    {L"HTML", L"\"-//W3C//DTD HTML 4.0 Transitional//EN\"", nullptr, nullptr, 78},
    {L"HTML", L"\"-//W3C//DTD HTML 4.0 Frameset//EN\"", nullptr, nullptr, 78},
    {L"html", L"\"-//W3C//DTD XHTML 1.0 Strict//EN\"", nullptr, L"DTD/xhtml1-strict.dtd", 100},
    {L"html", L"\"-//W3C//DTD XHTML 1.0 Transitional//EN\"", nullptr, L"DTD/xhtml1-transitional.dtd", 100},
    {L"html", L"\"-//W3C//DTD XHTML 1.0 Frameset//EN\"", nullptr, L"DTD/xhtml1-frameset.dtd", 100},
    {L"html", L"\"-//WAPFORUM//DTD XHTML Mobile 1.0//EN\"", kWap, L"/DTD/xhtml-mobile10.dtd", 120},
    {L"html", L"\"-//WAPFORUM//DTD XHTML Mobile 1.1//EN\"", kOma, L"/tech/DTD/xhtml-mobile11.dtd", 120},
    {L"html", L"\"-//WAPFORUM//DTD XHTML Mobile 1.2//EN\"", kOma, L"/tech/DTD/xhtml-mobile12.dtd", 120},
};

void installRecognisedDocTypes(InterpreterW &in)
{
    for (const RecognisedDocType &row : kRecognisedDocTypes) {
        // The flags are read now, when the list is built, so turning one on later does not by
        // itself add its group. During a load without a configuration handle, isProgramFlagOn
        // answers true and the optional groups go in.
        if (row.flag != 0 && !isProgramFlagOn(in, row.flag))
            continue;
        if (row.keyword == nullptr) {
            in.setValueString(22, StrStore(L"!DOCTYPE html"));
            continue;
        }
        StrStore declaration(L"!DOCTYPE ");
        declaration.append(row.keyword).appendChar(L' ');
        // A row with SYSTEM carries its own keyword, so PUBLIC must not be put before it: the
        // result is !DOCTYPE HTML SYSTEM "about:legacy-compat".
        if (!StrStore(row.publicId).beginsWith(L"SYSTEM"))
            declaration.append(L"PUBLIC ");
        declaration.append(row.publicId);
        // The quotes belong to the path alone. Without a path the declaration ends after the
        // public identifier, with no empty pair of quotes that would make it a different text.
        if (row.path != nullptr) {
            declaration.append(L" \"");
            if (row.host != nullptr)
                declaration.append(row.host);
            declaration.append(row.path).appendChar(L'"');
        }
        in.setValueString(3, declaration);
    }
}

}  // namespace

// Switches the external message sources off and skips the document's own markup check.
static void disableMessageSources(InterpreterW &interpreter)
{
    // These calls go through InterpreterW::setFlag and so through its gate, whereas the run bit at
    // the end is written directly.
    interpreter.setFlag(kTidyFlags, optionMask(TidyFlag::enabled), 0);
    interpreter.setFlag(kNsgmlsFlags, optionMask(NsgmlsFlag::enabled), 0);
    interpreter.setFlag(kPhpFlags, optionMask(PhpFlag::enabled), 0);
    interpreter.setFlag(kJsFlags, optionMask(JavaScriptFlag::enabled), 0);
    interpreter.setFlag(kJsLintFlags, optionMask(JsLintFlag::enabled), 0);
    interpreter.setFlag(kJsHintFlags, optionMask(JsHintFlag::enabled), 0);
    interpreter.setFlag(kValidatorFlags, optionMask(ValidatorFlag::messageSource), 0);
    interpreter.setFlag(kSeFlags, optionMask(SearchEngineFlag::messageSource), 0);
    // Set for each caller; runProgram128 takes it back for the modes that keep the own check.
    setRunBits(interpreter, kRunSkipOwnCheck, true);
}

// Applies the mode whose number is in value 20 and reports it. Mode 7, for example, adds its
// comment, switches the sources off, skips the own check and then turns Tidy back on.
void runProgram128(InterpreterW &interpreter)
{
    const int64_t index = interpreter.getValueInt(20);
    // Zero, negative and too large numbers leave the job as configured. The check must come before
    // the lookup, which uses index - 1.
    if (index < 1 || index > static_cast<int64_t>(std::size(kModes)))
        return;
    const Mode &mode = kModes[index - 1];
    switch (mode.changes) {
    case Changes::errorsOnly:
    case Changes::errorsAndWarnings:
        // The comment is stored only while comments are shown.
        interpreter.setFlag(kOutputFlags, optionMask(OutputFlag::comments), 1);
        addModeComment(interpreter, index, mode);
        // Comments end up off whatever their setting was before, so the mode comment still gets
        // through and later ones are held back.
        interpreter.setFlag(kOutputFlags, optionMask(OutputFlag::comments), 0);
        // Mode 2 switches warnings on even if the configuration had them off; mode 1 switches them
        // off. Plain messages go off in both.
        interpreter.setFlag(kOutputFlags, optionMask(OutputFlag::warnings),
                            mode.changes == Changes::errorsAndWarnings ? 1 : 0);
        interpreter.setFlag(kOutputFlags, optionMask(OutputFlag::messages), 0);
        interpreter.setFlag(kValidatorFlags, optionMask(ValidatorFlag::spacesAroundEquals), 1);
        // Mode 2 leaves these two options as the configuration set them.
        if (mode.changes == Changes::errorsOnly) {
            interpreter.setFlag(kValidatorFlags, optionMask(ValidatorFlag::unquotedValuesAccepted), 1);
            interpreter.setFlag(kValidatorFlags, optionMask(ValidatorFlag::valuesRequired), 0);
        }
        return;
    case Changes::none: addModeComment(interpreter, index, mode); return;
    case Changes::sourcesKeepCheck:
    case Changes::sources:
        addModeComment(interpreter, index, mode);
        disableMessageSources(interpreter);
        // disableMessageSources has just set this bit, so the modes that keep the own check must
        // clear it afterwards. This also clears a bit that a rule set earlier through set 300.
        if (mode.changes == Changes::sourcesKeepCheck)
            setRunBits(interpreter, kRunSkipOwnCheck, false);
        // Has to follow disableMessageSources, which switches off the very bit that the row names.
        // Mode 5 relies on this for the search engine source.
        if (mode.onSet != 0)
            interpreter.setFlag(mode.onSet, mode.onBit, 1);
        if (mode.runBits != 0)
            setRunBits(interpreter, mode.runBits, true);
        return;
    }
}

// Composes one line with the run time and the counts and adds it as a comment of the root job. It
// reads the counts as they stand at this moment, so anything reported later is not included.
void runProgram160(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr || !isRootJob(*engine))
        return;
    StrStore text(L"[Info] ");
    if (isJobFlag0x200(*engine))
        text.append(L"[PARTIAL] ");
    appendSeconds(text, interpreter.getValueFloat(1));
    text.append(L"s, ");
    appendCount(text, interpreter.getValueInt(1), textRow(TextRow::jobSummaryError));
    text.append(L", ");
    appendCount(text, interpreter.getValueInt(2), textRow(TextRow::jobSummaryWarning));
    text.append(L", ");
    appendCount(text, interpreter.getValueInt(3), textRow(TextRow::jobSummaryMessage));
    text.append(L", ");
    // The extra 1 stands for this summary itself, which is a validator comment but is added only
    // at the end. With 4 comments so far the line says 5.
    appendCount(text, interpreter.getValueInt(4) + 1, textRow(TextRow::jobSummaryValidatorComment));
    text.append(L", ");
    // A missing list means no nested documents, and the part is then left out instead of being
    // shown as 0.
    const int64_t nested =
        engine->nestedDocuments != nullptr ? static_cast<int64_t>(engine->nestedDocuments->getCount()) : 0;
    if (nested > 0) {
        appendCount(text, nested, textRow(TextRow::jobSummaryNestedJob));
        text.append(L", ");
    }
    appendCount(text, interpreter.getValueInt(46), textRow(TextRow::jobSummaryLine));
    text.append(L", ");
    appendCount(text, interpreter.getValueInt(9), textRow(TextRow::jobSummaryElement));
    // No literal here opens the bracket that is closed after the end-tag count, so the text rows
    // have to supply it.
    text.append(textRow(TextRow::jobSummaryWith));
    appendCount(text, interpreter.getValueInt(10), textRow(TextRow::jobSummaryEndTag));
    text.append(L"), ");
    appendCount(text, interpreter.getValueInt(11), textRow(TextRow::jobSummaryDocumentComment));
    text.append(L", ");
    appendCount(text, interpreter.getValueInt(12), textRow(TextRow::jobSummaryCharacterReference));
    text.append(L".");
    addComment(interpreter, 0xD, MessageId::runProgram160Comment, 0, text, nullptr);
}

// Marks one attribute value as obsolete and gives it the warning program, provided that the id
// still stands for the expected word. Without definitions, or without that id, nothing happens.
void installObsoleteAlignProgram(CfgStore *definitions, int32_t valueId, const wchar_t *word)
{
    if (definitions == nullptr)
        return;
    if (definitions->getEntry(CfgStore::attributeValues, CfgStore::byId, valueId) == nullptr)
        return;
    // Ids belong to the configuration, so the name is compared, ignoring case, before the program
    // is attached. If id 42 is absmiddle, field 2 becomes 1; if it names another word, the field
    // becomes 0 and the program is emptied, which also removes what was there.
    const bool matches = definitions->name(CfgStore::attributeValues, CfgStore::byId, valueId).equalsNoCase(word);
    definitions->setValue(CfgStore::attributeValues, CfgStore::byId, valueId, 2, matches ? 1 : 0);
    definitions->setTagStringStore(CfgStore::attributeValues, CfgStore::byId, valueId, 0,
                                   matches ? kObsoleteValueProgram : L"");
}

// Serves both 256 and 258; they differ in the comment program alone. The definitions may be null,
// in which case the four attribute values are passed over and the strings are still installed.
void runProgram256(InterpreterW &interpreter, int32_t number)
{
    CfgStore *definitions = definitionsOf(interpreter);
    installObsoleteAlignProgram(definitions, 42, L"absmiddle");
    installObsoleteAlignProgram(definitions, 44, L"absbottom");
    installObsoleteAlignProgram(definitions, 128, L"textbottom");
    installObsoleteAlignProgram(definitions, 40, L"texttop");
    // Strings 4 and 5 belong together: the DOCTYPE program reads the counter that the XML
    // declaration program raises.
    interpreter.setValueString(4, StrStore(kDocTypeProgram));
    interpreter.setValueString(5, StrStore(kXmlDeclarationProgram));
    // For 258 string 6 is left untouched, not emptied, so a comment program set earlier stays in
    // place.
    if (number == 256)
        interpreter.setValueString(6, StrStore(kCommentProgram));
    interpreter.setValueString(7, StrStore(kRawContentProgram));
    installRecognisedDocTypes(interpreter);
}

// Copies the descriptions into the interpreter, one string per flag. Both ranges include their
// ends, which makes 135 and 16 entries; numbers from 136 to 599 get none, so a new flag there
// needs a change to these bounds as well as a description.
void runProgram257(InterpreterW &interpreter)
{
    for (int32_t flag = 1; flag <= 135; flag++)
        setValueStringExCore(interpreter, 3, flag, 0, StrStore(programFlagDescription(flag)));
    for (int32_t flag = 600; flag <= 615; flag++)
        setValueStringExCore(interpreter, 3, flag, 0, StrStore(programFlagDescription(flag)));
}

// Connects the interpreter to functions it reaches through a table. Each installer fills in its
// own entries, and the table is handed over last, once both have run; handing it over earlier
// could leave setFlag or the string calls out.
void installNumberedValueCalls()
{
    NumberedValueCalls calls;
    installFlagCalls(calls);
    installValueStringCalls(calls);
    setNumberedValueCalls(calls);
}
