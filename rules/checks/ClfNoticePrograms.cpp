// Programs 48 and 50: the Common Look and Feel page notices, judged from the text of the
// element being closed (48, on body), and the page language of the html start tag (50).
#include <cstdint>

#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "rules/checks/CheckPrograms.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarStore.h"

namespace {

// Checks a page against the Common Look and Feel rules at two moments and reports through the
// interpreter; with CLF checking off, both programs leave at once. At the start tag the declared
// language is read and marked in a variable. At the end tag the element's text is searched for a
// content date and for notices, and the page type is taken from variables or guessed from links
// and date. The variables carry the state between programs, so page type, link texts and the
// language mark must be set before the end-tag check reads them.
constexpr int32_t kCategoryClf = 22;

// Starts with a space because it is appended straight after a finished sentence.
constexpr const wchar_t *kTypeComments =
    L" See the CLF documentation for special comments that can be used to specify a page's language and type.";

// A notice the "Important Notices" page must hold: its compressed English and French names, and
// the message when neither is in the page's text.
struct Notice {
    // Written without spaces, apostrophes or slashes, as it is sought inside the compressed text:
    // "Droits d'auteur ou de reproduction" stands as droitsdauteuroudereproduction. Accents are
    // kept.
    const wchar_t *english;
    const wchar_t *french;
    // True reports a missing notice as a warning, false as an error.
    bool warning;
    int32_t messageId;
    const wchar_t *text;
};

// Either name satisfies a row, so a page in one language can pass. Rows are judged separately: a
// notices page holding none of them gets four errors and one warning.
const Notice kNotices[] = {
    {L"privacynotice", L"avisdeconfidentialit\u00e9", false, 2009081005,
     L"\"Privacy Notice\" or \"Avis de confidentialit\u00e9\" text was not found. This notice must be provided to "
     L"allow site visitors to understand what and how information will be collected and when as well as how it will "
     L"be secured, and to make an informed decision concerning whether to remain at the site. [Part 3, R14.1]"},
    {L"officiallanguagesnotice", L"languesofficielles", false, 2009080607,
     L"\"Official Languages Notice\" or \"Langues officielles\" text was not found. This notice must be provided to "
     L"inform site visitors of their right to receive information and to interact with the Government of Canada in "
     L"the official language of their choice. [Part 3, R14.2]"},
    {L"hyperlinkingnotice", L"avisconcernantl\u00e9tablissementdhyperliens", false, 2009080604,
     L"\"Hyperlinking Notice\" or \"Avis concernant l'\u00e9tablissement d'hyperliens\" text was not found. This "
     L"notice must be provided on the \"Important Notices\" page to inform site visitors of what expectations they "
     L"should have about links to other Web sites, including accuracy, currency, and official languages. "
     L"[Part 3, R14.3]"},
    {L"copyrightpermissiontoreproduce", L"droitsdauteuroudereproduction", false, 2009080605,
     L"\"Copyright / Permission to Reproduce\" or \"Droits d'auteur ou de reproduction\" text was not found. This "
     L"notice must be provided on the \"Important Notices\" page to inform site visitors of content ownership and "
     L"the conditions associated with reproduction of materials posted on Government of Canada Web Sites. "
     L"[Part 3, R14.4]"},
    {L"reproductionofgovernmentsymbols", L"reproductiondessymbolesgouvernementaux", true, 2009080606,
     L"\"Reproduction of Government Symbols\" or \"Reproduction des symboles gouvernementaux\" text was not found. "
     L"[Part 3, R14.5]"},
};

// Both notice links among the compressed link texts. Link texts keep their letter case
// ("ImportantNotices"), so they compare ignoring it, as the page checks at the end do.
bool hasBothNoticeLinks(InterpreterW &interpreter)
{
    // A missing variable, or one that is not an array, counts as a page without notice links.
    SymbolValueEntry *entry = interpreter.getVariables().find(L"compressedlinktextarray");
    if (entry == nullptr || !entry->value.isArray()) return false;
    VarStore &links = entry->value;
    bool english = false, french = false;
    const uint64_t size = links.arraySize();
    for (uint64_t i = 0; i < size && !(english && french); i++) {
        const wchar_t *text = links.getElementText(i);
        if (text == nullptr) continue;
        const StrStore link(text);
        // The whole link text must match, not a part of it. "ImportantNotices" alone gives false;
        // with "AvisImportants" in another element the result is true and the loop ends early.
        english = english || link.equalsNoCase(L"importantnotices");
        french = french || link.equalsNoCase(L"avisimportants");
    }
    return english && french;
}

void addComment(InterpreterW &interpreter, int32_t messageId, const StrStore &text)
{
    // The null place means the comment concerns the page as a whole, not one spot in it.
    interpreter.addCommentEx(0x1, messageId, kCategoryClf, text, nullptr);
}

}  // namespace

namespace checks {

// Settles the page type first, because the date check depends on it; the notice and contact checks
// that follow depend only on their own variables. Findings go out as messages and variables, while
// the result is 0 on every path.
int64_t runProgram48(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr || !engine->isClfChecking()) return 0;
    if (!interpreter.isProgramTypeIn(InterpreterW::programEndTag, L"runProgram(48)")) return 0;
    StrStore raw;
    interpreter.getValueString(raw, 13);
    StrStore decoded;
    interpreter.convertString(decoded, 1, raw);
    StrStore compressed;
    // Built from the decoded text, not the raw one, so that both searches start from the same
    // characters.
    interpreter.convertStringEx(compressed, 2, decoded);

    SymbolValueStore &variables = interpreter.getVariables();
    const bool noticesLink = hasBothNoticeLinks(interpreter);
    // Searched in the decoded text because these phrases contain spaces and colons, unlike the
    // compressed notice names.
    const bool dateFound = decoded.containsNoCase(L"Date Modified:") || decoded.containsNoCase(L"Date de modification :");
    bool welcomePage = false;
    // A page type that is already set wins: nothing is guessed, and the page is a welcome page
    // only if that variable is defined too.
    if (variables.isVariableDefined(L"clfpagetypeset")) {
        welcomePage = variables.isVariableDefined(L"clfwelcomepage");
    } else {
        // The tip is held back when clflangset is defined, even though no page type was set.
        if (!variables.isVariableDefined(L"clflangset"))
            addComment(interpreter, 2009081006,
                       StrStore(L"[Tip] For improved CLF checking, embed special comments in the page to indicate the "
                                L"page type (none were found in this page). See the CLF documentation page for more "
                                L"information."));
        // Both notice links with a date suggest a server page, both links without a date a welcome
        // page. Without both links no type is assumed.
        if (noticesLink && dateFound) {
            StrStore text(L"Assuming this page is a \"Server Page\".");
            addComment(interpreter, 2009080706, text.append(kTypeComments));
            // Only the guessed type is marked; clfpagetypeset stays undefined, so the guess does
            // not pass for a declared type.
            variables.setVariableInt(L"clfserverpage", 1);
        } else if (noticesLink) {
            // Also silences the date error below, which would otherwise follow each time this
            // guess is made, since the guess itself rests on the missing date.
            welcomePage = true;
            StrStore text(L"Assuming this page is a \"Welcome Page\".");
            addComment(interpreter, 2009080705, text.append(kTypeComments));
            variables.setVariableInt(L"clfwelcomepage", 1);
        }
    }
    // Reached without a date in two cases: a declared type other than welcome page, or an
    // undeclared page that lacks one or both notice links.
    if (!welcomePage && !dateFound)
        interpreter.addErrorEx(
            0x1, 2009080603, kCategoryClf,
            StrStore(L"\"Date Modified:\" or \"Date de modification:\" text was not found. This content date "
                     L"indicator must be immediately below the colour strip in the footer, in the form \"Date "
                     L"Modified: YYYY-MM-DD\". This date is the most recent date on which the document was formally "
                     L"issued, substantially changed or reviewed. Align the indicator with the left margin of the page "
                     L"to form part of the final line of content, use a white background, and use Verdana as the "
                     L"default font. [Part 3, R13.2]"),
            nullptr);
    // Needs the variable to be defined; a page with both notice links is not itself taken for the
    // notices page.
    if (variables.isVariableDefined(L"clfimpnoticespage")) {
        for (const Notice &notice : kNotices) {
            if (compressed.containsNoCase(notice.english) || compressed.containsNoCase(notice.french)) continue;
            const StrStore text(notice.text);
            if (notice.warning)
                interpreter.addWarningEx(0x1, notice.messageId, kCategoryClf, text, nullptr);
            else
                interpreter.addErrorEx(0x1, notice.messageId, kCategoryClf, text, nullptr);
        }
    }
    // A reminder given whenever the variable is defined; no text is searched for it.
    if (variables.isVariableDefined(L"clfcontactuspage"))
        addComment(interpreter, 2009080702,
                   StrStore(L"When visitors successfully submit a contact form, they must be informed that the comment "
                            L"has been received. When contacted through a generic email account, automatic "
                            L"acknowledgement must be sent indicating that their correspondence has been received. "
                            L"[Part 3, R6.1]"));
    return 0;
}

// Reads one language attribute, reports at the tag's name, and leaves a language variable for
// other programs.
int64_t runProgram50(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    TagClass *current = engine != nullptr ? engine->getCurrentTag() : nullptr;
    // The order matters: a null engine gives a null tag, so the engine is not used in the last
    // test, and the count test protects the reading of entry 0 below.
    if (current == nullptr || current->tagDis.count == 0 || !engine->isClfChecking()) return 0;
    const TagDis &tag = current->tagDis;
    // xml:lang takes precedence and lang is only a substitute. With xml:lang="de" lang="en" the
    // value judged is "de", so nothing is reported. Index 0 is the tag's name, hence the test for
    // <= 0.
    int64_t at = tag.findAttNoCase(L"xml:lang");
    if (at <= 0) at = tag.findAttNoCase(L"lang");
    LocStore place;
    tag.getEntry(0)->fillNameLocation(place);
    if (at <= 0) {
        interpreter.addWarningEx(
            0x1, 2009080709, kCategoryClf,
            StrStore(L"The <html> tag does not indicate the language that is given precedence. Consider using "
                     L"xml:lang=\"en\" for English or xml:lang=\"fr\" for French. For better backward compatibility, "
                     L"also use lang=\"en\" for English or lang=\"fr\" for French. [Part 3, R1.4]"),
            &place);
        return 0;
    }
    const StrStore &value = tag.getEntry(static_cast<uint64_t>(at))->value();
    const bool english = value.equalsNoCase(L"en");
    // Only the bare codes match, in either letter case: "EN" is accepted, while "en-CA" ends here
    // without a message or a variable.
    if (!english && !value.equalsNoCase(L"fr")) return 0;
    SymbolValueStore &variables = interpreter.getVariables();
    // A language set earlier is not overridden, but the message about the tag is still given.
    if (!variables.isVariableDefined(L"clflangset"))
        variables.setVariableInt(english ? L"clflangenglish" : L"clflangfrench", 1);
    StrStore text(L"The <html> tag indicates that the language that is given precedence is ");
    text.append(english ? L"English." : L"French.");
    interpreter.addInfoEx(0x1, 2009080707, kCategoryClf, text, &place);
    return 0;
}

}  // namespace checks
