// The engine's notes by number: spacing and comment oddities of the scanner, configuration
// problems, repeated parts of CSS selectors and media lists, unusual attribute values and
// character advice for CSS names. Numbers without a note here go to printMessageArgs.
#include <cwctype>

#include "api/MessageClass.h"
#include "api/MsgStore.h"
#include "core/AsciiCase.h"
#include "core/WideText.h"
#include "engine/MessageNumbers.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "rules/lang/SymbolValueStore.h"

namespace {

// The limited notes: counter, subject.
struct Limited {
    int32_t number;
    const wchar_t *counter;
    const wchar_t *subject;
};
const Limited kCharacterNotes[] = {
    {115, L"css_classselcharsrec_msgcount", L"class selectors"},
    {116, L"css_idselcharsrec_msgcount", L"ID selectors"},
    {2013122500, L"css_pseudoclassescharsrec_msgcount", L"pseudo-classes"},
    {2013122501, L"css_pseudoelementscharsrec_msgcount", L"pseudo-elements"},
};
const Limited kEscapeNotes[] = {
    {2013122701, L"", L"element names"},
    {2013122702, L"", L"CSS property names"},
    {2014010200, L"", L"at-rule names"},
};

bool isPrintableText(const wchar_t *text)
{
    for (; *text != 0; text++)
        if (!std::iswprint(static_cast<wint_t>(*text)))
            return false;
    return true;
}

}  // namespace

int32_t ValEngine::printNote(uint32_t options, int32_t number, const LocStore *location, const wchar_t *text1,
                             const wchar_t *text2, int32_t int1, int32_t int2)
{
    try {
        messageText.clear();
        if (documentKind == kindLinkCheck)
            return 1;
        const wchar_t *t1 = text1 != nullptr ? text1 : L"";
        const wchar_t *t2 = text2 != nullptr ? text2 : L"";
        MsgStore *store = messageStore();
        if (store == nullptr)
            return 0;
        if (number == 129)
            return noteAbsoluteFontUnits(t2, int1, location);
        if ((number == 100 || number == 101 || number == 106) && *t1 != 0 && store->hasWarningWithText(number, t1))
            return 1;
        if (number == 112) {
            // The character-reference rules fill the record, and may choose another id or none.
            auto message = std::make_unique<MessageClass>(store);
            message->msgId = -1;
            int32_t id = -1;
            const StrStore reference(t2);
            reportInvalidReferenceInValue(*message, id, location, t1, text2 != nullptr ? &reference : nullptr);
            if (message->text.isEmpty())
                return 1;
            message->engineCode = number;
            message->flags |= options & 0x1;
            MessageClass *taken = message.release();
            return store->add_TakesMessage(&taken);
        }
        StrStore &text = messageText;
        int32_t category = 0;
        int32_t msgId = number;
        bool dropped = false;
        LocStore tagPlace;
        const LocStore *place = location;
        auto quoted = [&](const wchar_t *a, const wchar_t *b, const wchar_t *c, const wchar_t *d, const wchar_t *e) {
            text.append(a).append(b).append(c).append(d).append(e);
        };
        switch (number) {
        case 61:
            text.setString(L"Spaces found around the character '='.");
            break;
        case 76:
            addInfoMessage(InfoMessage::spacesBeforeGreaterThanTip);
            text.setString(L"Spaces found before the character '>'. Text should immediately end with the character "
                           L"'>'. Note that these spaces are valid according to the official specification but not as "
                           L"Quillmark is currently configured (see comment).");
            break;
        case 100:
            quoted(L"The <", t1, L"> element is entered more than once in the configuration with different end tag "
                                 L"requirements. Therefore this element will be treated as having an optional end tag.",
                   L"", L"");
            tagPlace = currentTag->messageLocation();
            place = &tagPlace;
            break;
        case 101:
            quoted(L"\"", t1, L"\" is assigned to an undefined category in the configuration and is being treated as "
                              L"inactive.",
                   L"", L"");
            tagPlace = currentTag->messageLocation();
            place = &tagPlace;
            break;
        case 102:
            addInfoMessage(InfoMessage::strictCommentWarningsTip);
            text.setString(L"Found the character '>' in a '<!--' comment. Comments beginning with '<!--' must end "
                           L"with '-->', not '>'. If '>' indicates the end of the comment, this is an error, otherwise "
                           L"it is not, but it may be dangerous with some browsers to use the character '>' in a strict "
                           L"comment.");
            break;
        case 104:
            addInfoMessage(InfoMessage::strictCommentWarningsTip);
            text.setString(L"Found the character '<' in a '<!--' comment. If '<' indicates the start of another tag, "
                           L"this is an error, otherwise it is not, but it may be dangerous with some browsers to use "
                           L"the character '<' in a strict comment.");
            break;
        case 106:
            quoted(L"The character reference \"&", t1,
                   L";\" is assigned to an undefined category in the configuration and is being treated as inactive.",
                   L"", L"");
            place = nullptr;
            break;
        case 107:
            addInfoMessage(215);
            quoted(L"The <", t1, L"> tag is missing the \"", t2,
                   L"\" attribute. This attribute should probably be included.");
            break;
        case 109:
            text.setString(L"Consider adding a space character before the '/' character to increase backward "
                           L"compatibility in HTML type documents.");
            break;
        case 111:
            text.setString(t1);
            msgId = int1 > 0 ? int1 : -1;
            break;
        case 113:
        case 114:
        case 117: {
            const wchar_t *lead = number == 114 ? L"The class selector " : number == 117 ? L"The ID selector "
                                                                                         : L"The pseudo-class or pseudo-element ";
            const wchar_t *mark = number == 114 ? L"." : number == 117 ? L"#" : L":";
            text.append(lead).append(L"\"").append(mark).append(t1).append(L"\" has already been specified earlier in "
                                                                              L"the selector.");
            category = 46;
            break;
        }
        case 121:
            text.setString(L"Is the font name \"arial\" misspelled as \"ariel\"? The correct spelling is \"arial\". This "
                           L"is a common mistake.");
            category = 16;
            break;
        case 130:
            quoted(L"The \"", t1, L"\" generic font family name is enclosed in quotation marks. Generic font family "
                                  L"names should never be in quotation marks because the user agent may assume that a "
                                  L"specific family with the name \"",
                   t1, L"\" is being requested rather than a generic family.");
            category = 16;
            break;
        case 131:
            quoted(L"The media query \"", t1, L"\" was already specified in the media list.", L"", L"");
            category = 16;
            break;
        case 132:
            quoted(L"The percent value \"", t1, L"\" for the \"", t2,
                   L"\" attribute contains a decimal. This is unusual in well-designed pages and may potentially cause "
                   L"problems with some web browsers. It is recommended that percents with decimals be avoided.");
            break;
        case 133:
            quoted(L"The value \"", t1, L"\" for the \"", t2,
                   L"\" attribute contains preceding zeros. This is not common. Ensure that the value is correct.");
            break;
        case 135:
            text.setString(t1);
            category = 16;
            break;
        case 507:
            quoted(L"The pseudo-element \"::", t1, L"\" has already been specified earlier in the selector.", L"", L"");
            category = 16;
            break;
        case 2011082900:
        case 2011090902:
            if (isInForeignContent()) {
                dropped = true;
                break;
            }
            quoted(L"The value \"", t1, L"\" for the \"", t2,
                   L"\" attribute contains a plus '+' character. This is unnecessary, non conforming to HTML5, and "
                   L"should be removed, even though some user agents may ignore it.");
            break;
        case 2013071501:
            quoted(L"The Internet media type (MIME type) \"", t1, L"\" for the \"", t2,
                   L"\" attribute contains leading and/or trailing space characters which should be removed.");
            break;
        case 2022081900:
            quoted(L"The value \"", t1, L"\" for the \"", t2,
                   L"\" attribute contains more than 5 digits. Ensure that this value is correct.");
            break;
        case 2022081901:
            quoted(L"The value \"", t1, L"\" for the \"", t2,
                   L"\" attribute contains more than one zero. Ensure that this value is correct, and if it is then "
                   L"one zero (0) is recommended instead.");
            category = 11;
            break;
        default: {
            bool handled = false;
            for (const Limited &note : kCharacterNotes) {
                if (note.number != number)
                    continue;
                handled = true;
                if (addInfoText(note.counter) >= 4) {
                    dropped = true;
                    break;
                }
                text.append(L"It is recommended (but not required) that ").append(note.subject);
                text.append(L" begin with a letter and contain only letters (A-Z, a-z), numbers (0-9), underscores (_), "
                            L"and the hyphen character (-).");
                if (showMoreInfoLinks())
                    text.appendWord(L"Other characters and escaped characters are not recommended due to readability "
                                    L"and compatibility reasons.");
                text.appendShownTimesNote(3);
                category = 16;
            }
            for (const Limited &note : kEscapeNotes) {
                if (note.number != number)
                    continue;
                handled = true;
                text.append(L"It is recommended that ").append(note.subject).append(L" not contain escaped characters.");
                if (*t1 != 0 && *t2 != 0 && isPrintableText(t1)) {
                    StrStore example(L"For example, use \"");
                    example.append(t1).append(L"\" instead of \"").append(t2).append(L"\".");
                    text.appendWord(example);
                }
                if (showMoreInfoLinks())
                    text.appendWord(L"CSS allows escaped characters here, but escaped characters are not recommended "
                                    L"due to readability and compatibility reasons.");
                text.appendShownTimesNote(3);
                category = 16;
            }
            if (!handled) {
                printMessageArgs(number, location, t1, t2, int1, int2);
                return 0;
            }
            break;
        }
        }
        if (dropped)
            return 1;
        auto message = std::make_unique<MessageClass>(store);
        message->setAuxText(t1);
        fillAsWarning(place, message.get());
        if (category != 0) {
            message->setCategoryFromEngine(this, category);
            if (category == 16 || category == 46)
                message->categories |= MessageClass::categoryCss;
        }
        message->msgId = msgId;
        message->engineCode = number;
        message->flags |= options & 0x1;
        MessageClass *taken = message.release();
        return store->add_TakesMessage(&taken);
    } catch (const Exception &e) {
        rethrowWithCode(2011041164, e);
    }
}

// Note 129: an absolute unit in a CSS value, as accessibility advice at the unit's place (the
// current one when none is given). Each advice is limited by its own counter, and a store that
// refused the warning gives its count back.
int32_t ValEngine::noteAbsoluteFontUnits(const wchar_t *property, int32_t formControls, const LocStore *location)
{
    if (!isAccessibilityChecking())
        return 1;
    constexpr const wchar_t *kRelativeFontUnits =
        L"Relative units include \"em\" and percentages. Named font sizes like \"small\", \"smaller\", \"medium\", "
        L"\"x-large\", \"larger\", etc. can also be used. Avoid using absolute units like \"cm\", \"in\", \"mm\", "
        L"\"pc\", and \"pt\".";
    auto limited = [&](const wchar_t *counter, int64_t limit, uint32_t flags, int32_t id, int32_t category,
                       StrStore &text) {
        if (addInfoText(counter) > limit)
            return;
        text.appendDisplayLimitNote(limit);
        const int32_t added = interpreter->addWarning(flags, id, category, text, location);
        if ((added & 0x1) != 0)
            ruleVariables().addToInt(counter, -1);
    };
    const bool fontProperty = property != nullptr && (equalsAsciiNoCase(property, L"font") ||
                                                      equalsAsciiNoCase(property, L"font-size"));
    if (isWcag2Checking() && isWcag2LevelAA() && fontProperty) {
        if ((formControls & 0x1) != 0) {
            StrStore text(L"Font sizes that may apply to text-based form controls may not resize properly when using "
                          L"absolute units of measurement, causing users to have difficulty entering text. Specify "
                          L"font sizes proportionally so that user agents can scale content effectively (up to 200% "
                          L"without loss of functionality). [AA, 1.4.4; F80].");
            if (showMoreInfoLinks()) {
                text.appendWord(kRelativeFontUnits);
                appendMoreInfo(text, L"https://www.w3.org/WAI/WCAG21/Techniques/failures/F80");
            }
            limited(L"css_absunitF80accessibility_msgcount", 3, 65553, 2011031704, 23, text);
        }
        StrStore text(L"Font sizes should not be specified in any absolute unit of measurement. Specify font sizes "
                      L"proportionally so that user agents can scale content effectively. [AA, 1.4.4; C12, C13, C14] "
                      L"[AA, 1.4.5; C12, C13, C14] [AAA, 1.4.8; C12, C13, C14] [AAA, 1.4.9; C12, C13, C14].");
        if (showMoreInfoLinks()) {
            text.appendWord(kRelativeFontUnits);
            text.appendWord(L"Visit https://www.w3.org/WAI/WCAG21/Techniques/css/C12, "
                            L"https://www.w3.org/WAI/WCAG21/Techniques/css/C13 and "
                            L"https://www.w3.org/WAI/WCAG21/Techniques/css/C14 for more information.");
        }
        limited(L"css_absunitC12accessibility_msgcount", 5, 65553, 2010042700, 23, text);
    }
    if (isValidatorFlags2Bit21() && isWcag1Priority2()) {
        StrStore text(L"Relative units rather than absolute units should be used in style sheet property values (and "
                      L"also in HTML attribute values). If absolute units are used, then the physical properties of "
                      L"the output medium should be known. Also, make sure that the rendered content is usable. "
                      L"[P2, 3.4].");
        if (showMoreInfoLinks())
            text.appendWord(L"Relative units include \"em\" and percentage lengths. Avoid using absolute units like "
                            L"\"cm\", \"in\", \"mm\", \"pc\", and \"pt\".");
        limited(L"css_absunitaccessibility_msgcount", 3, 81, 2003042203, 2, text);
    }
    return 1;
}
