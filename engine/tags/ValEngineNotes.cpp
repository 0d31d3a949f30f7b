// The engine's notes by number: spacing and comment oddities of the scanner, configuration
// problems, repeated parts of CSS selectors and media lists, unusual attribute values and
// character advice for CSS names. Numbers without a note here go to printMessageArgs.
#include <cwctype>

#include "api/MessageClass.h"
#include "api/MsgStore.h"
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
        if ((number == 100 || number == 101 || number == 106) && *t1 != 0 && store->hasWarningWithText(number, t1))
            return 1;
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
