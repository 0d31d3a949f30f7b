// Programs 48 and 50: the Common Look and Feel page notices, judged from the text of the
// element being closed (48, on body), and the page language of the html start tag (50).
#include <cstdint>

#include "checks/programs/CheckKit.h"
#include "checks/programs/CheckPrograms.h"
#include "engine/EngineOptionTests.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "rules/general/StringChecks.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarStore.h"

namespace {

// A notice the "Important Notices" page must hold: its compressed English and French names, and
// the message when neither is in the page's text.
struct Notice {
    // Both names are looked for inside the compressed page text, so they are written without
    // spaces, apostrophes or hyphens. Either language is enough, whatever the page's own language
    // is.
    const wchar_t *english;
    const wchar_t *french;
    CheckMessage message;
};

const Notice kNotices[] = {
    {L"privacynotice", L"avisdeconfidentialit\u00e9", CheckMessage::clfPrivacyNoticeMissing},
    {L"officiallanguagesnotice", L"languesofficielles", CheckMessage::clfOfficialLanguagesNoticeMissing},
    {L"hyperlinkingnotice", L"avisconcernantl\u00e9tablissementdhyperliens",
     CheckMessage::clfHyperlinkingNoticeMissing},
    {L"copyrightpermissiontoreproduce", L"droitsdauteuroudereproduction", CheckMessage::clfCopyrightNoticeMissing},
    {L"reproductionofgovernmentsymbols", L"reproductiondessymbolesgouvernementaux",
     CheckMessage::clfSymbolsNoticeMissing},
};

// Both notice links among the compressed link texts. Link texts keep their letter case
// ("ImportantNotices"), so they compare ignoring it, as the page checks at the end do.
bool hasBothNoticeLinks(InterpreterW &interpreter)
{
    // A page for which no link texts were collected has no such variable; that counts as having
    // neither link.
    SymbolValueEntry *entry = interpreter.getVariables().find(L"compressedlinktextarray");
    if (entry == nullptr || !entry->value.isArray())
        return false;
    VarStore &links = entry->value;
    bool english = false, french = false;
    const uint64_t size = links.arraySize();
    for (uint64_t i = 0; i < size && !(english && french); i++) {
        const wchar_t *text = links.getElementText(i);
        if (text == nullptr)
            continue;
        const StrStore link(text);
        // The whole link text has to match, not a part of it: "ImportantNotices" counts,
        // "ImportantNoticesArchive" does not. One link can satisfy only one of the two languages,
        // so at least two links are needed.
        english = english || link.equalsNoCase(L"importantnotices");
        french = french || link.equalsNoCase(L"avisimportants");
    }
    return english && french;
}

}  // namespace

namespace checks {

// Depends on what earlier programs left in the variables, and leaves its own guess there for
// others. Program 49 sets clfimpnoticespage and clfcontactuspage from the title, so it has to run
// before this one; program 45 reads clfwelcomepage and clfserverpage, so it has to run after.
int64_t runProgram48(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr || !isClfChecking(*engine))
        return 0;
    if (!interpreter.isProgramTypeIn(InterpreterW::programEndTag, L"runProgram(48)"))
        return 0;
    // Two forms of the element's text are kept. The date labels contain spaces and are searched in
    // the decoded text, while the notice names are searched in the compressed one.
    StrStore raw;
    interpreter.getValueString(raw, 13);
    StrStore decoded;
    convertString(decoded, 1, raw);
    StrStore compressed;
    convertStringEx(interpreter, compressed, 2, decoded);

    SymbolValueStore &variables = interpreter.getVariables();
    const bool noticesLink = hasBothNoticeLinks(interpreter);
    const bool dateFound =
        decoded.containsNoCase(L"Date Modified:") || decoded.containsNoCase(L"Date de modification :");
    bool welcomePage = false;
    // A page type that was set beforehand wins, and nothing is guessed. Otherwise both notice
    // links with a date make a server page, both links without a date make a welcome page, and
    // without the pair of links the type stays open.
    if (variables.isVariableDefined(L"clfpagetypeset")) {
        welcomePage = variables.isVariableDefined(L"clfwelcomepage");
    } else {
        if (!variables.isVariableDefined(L"clflangset"))
            report(interpreter, CheckMessage::clfPageTypeCommentsTip, nullptr);
        if (noticesLink && dateFound) {
            report(interpreter, CheckMessage::clfAssumedServerPage, nullptr);
            variables.setVariableInt(L"clfserverpage", 1);
        } else if (noticesLink) {
            welcomePage = true;
            report(interpreter, CheckMessage::clfAssumedWelcomePage, nullptr);
            variables.setVariableInt(L"clfwelcomepage", 1);
        }
    }
    // A welcome page needs no date. A page just assumed to be a server page cannot get this
    // message, as that guess already required the date.
    if (!welcomePage && !dateFound)
        report(interpreter, CheckMessage::clfDateModifiedMissing, nullptr);
    if (variables.isVariableDefined(L"clfimpnoticespage")) {
        // Each absent notice gives its own message, so a page with none of the five gets five.
        for (const Notice &notice : kNotices) {
            if (compressed.containsNoCase(notice.english) || compressed.containsNoCase(notice.french))
                continue;
            report(interpreter, notice.message, nullptr);
        }
    }
    if (variables.isVariableDefined(L"clfcontactuspage"))
        report(interpreter, CheckMessage::clfContactFormAcknowledgement, nullptr);
    return 0;
}

int64_t runProgram50(InterpreterW &interpreter)
{
    const CurrentTag current(interpreter);
    if (!current.ok() || !isClfChecking(*current.engine))
        return 0;
    // xml:lang takes precedence: lang is read only when xml:lang is absent, not when its value is
    // unsuitable.
    const TagDisAtt *language = current.attribute(L"xml:lang");
    if (language == nullptr)
        language = current.attribute(L"lang");
    const LocStore place = current.namePlace();
    if (language == nullptr) {
        report(interpreter, CheckMessage::clfPageLanguageMissing, &place);
        return 0;
    }
    const StrStore &value = language->value();
    const bool english = value.equalsNoCase(L"en");
    // Only the bare codes count, in any letter case. "FR" is accepted, while "en-CA" ends the
    // program here with no message and no language set.
    if (!english && !value.equalsNoCase(L"fr"))
        return 0;
    SymbolValueStore &variables = interpreter.getVariables();
    // A language set earlier is kept, yet the message below still tells the language found in the
    // attribute. Program 45 reads clflangfrench to choose the menu it expects.
    if (!variables.isVariableDefined(L"clflangset"))
        variables.setVariableInt(english ? L"clflangenglish" : L"clflangfrench", 1);
    report(interpreter, CheckMessage::clfPageLanguage, &place, {}, {english ? L"english" : L"french"});
    return 0;
}

}  // namespace checks
