// Programs 3 to 7: the alternative text of the attribute whose program runs. Empty or blank
// alt texts and their titles (3), a string check that finds nothing (4), redundant opening
// phrases (5), placeholder texts and file extensions (6), and lengths (7). Each runs on the
// attribute at getValueInt(21) and does nothing for an attribute written without "=".
#include <cwchar>
#include <string>

#include "core/WideText.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "rules/checks/CheckPrograms.h"
#include "rules/interp/InterpreterW.h"

namespace {

constexpr int32_t kCategoryAccessibility = 4;
constexpr int32_t kCategorySearchEngine = 21;
// Programs 3 and 7 pass this category even when WCAG 2 checking is off; what changes then is the
// flags and the message number.
constexpr int32_t kCategoryWcag2 = 29;

const wchar_t *const kLinkF30 = L"https://www.w3.org/WAI/WCAG21/Techniques/failures/F30";
const wchar_t *const kLinkH67 = L"https://www.w3.org/WAI/WCAG21/Techniques/html/H67";
const wchar_t *const kLinkAltText = L"https://www.w3.org/WAI/tutorials/images/";
const wchar_t *const kLinkFunctionalImages = L"https://www.w3.org/WAI/tutorials/images/functional/";

bool isBlankOrNbsp(wchar_t c)
{
    // Wider than HTML white space, because a no-break space or vertical tab looks blank to a
    // reader as well. collapsed() leaves those two in place, so its callers cannot take a
    // non-empty result as visible text.
    return isHtmlWhitespace(c) || c == L'\v' || c == 0xA0;
}

// Letters and digits only (the Latin letters of 192 to 383 stay too), ASCII lower-cased.
std::wstring normalised(const StrStore &value)
{
    // Dropping spaces and punctuation lets one table entry cover many spellings: "Click here!" and
    // "CLICK-HERE" both become "clickhere". Characters outside the kept ranges disappear, so the
    // result can be empty even when the value is not.
    std::wstring out;
    const wchar_t *chars = value.getString();
    for (size_t i = 0; i < value.length(); i++) {
        const wchar_t c = chars[i];
        if ((c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z'))
            out.push_back(c);
        else if (c >= L'A' && c <= L'Z')
            out.push_back(static_cast<wchar_t>(c - L'A' + L'a'));
        else if (c >= 192 && c <= 383)
            out.push_back(c);
    }
    return out;
}

// Runs of HTML white space become one space; both ends trimmed.
std::wstring collapsed(const StrStore &value)
{
    std::wstring out;
    const wchar_t *chars = value.getString();
    for (size_t i = 0; i < value.length(); i++) {
        if (isHtmlWhitespace(chars[i])) {
            // A space is added only after some text and not after another space, which drops
            // leading white space and leaves at most one space at the end. That is why a single
            // pop_back suffices: "  a \n b " becomes "a b".
            if (!out.empty() && out.back() != L' ') out.push_back(L' ');
        } else {
            out.push_back(chars[i]);
        }
    }
    if (!out.empty() && out.back() == L' ') out.pop_back();
    return out;
}

bool endsWithNoCase(const std::wstring &text, const wchar_t *suffix)
{
    const size_t n = std::wcslen(suffix);
    // This has to come before the loop, because text.size() - n would wrap around for a text
    // shorter than the suffix.
    if (text.size() < n) return false;
    for (size_t i = 0; i < n; i++) {
        wchar_t c = text[text.size() - n + i];
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
        // Only the text is lower-cased, so the suffix must be passed in lower case.
        if (c != suffix[i]) return false;
    }
    return true;
}

// The alt attribute at hand: null when the program is not for one written with "=".
struct AltAttribute {
    // Both pointers are set together at the end of the constructor or stay null together, so ok()
    // needs to test just one. They are borrowed from the interpreter and its current tag, and the
    // object is meant to live for a single program run.
    ValEngine *engine = nullptr;
    TagDisAtt *entry = nullptr;
    LocStore place;

    explicit AltAttribute(InterpreterW &interpreter)
    {
        const int64_t index = interpreter.getValueInt(21);
        ValEngine *owner = interpreter.getEngine();
        TagClass *tag = owner != nullptr ? owner->getCurrentTag() : nullptr;
        // Index 0 is the element's name rather than an attribute, so valid indexes start at 1.
        if (index < 1 || tag == nullptr || !tag->tagDis.isValidIndex(static_cast<uint64_t>(index))) return;
        TagDisAtt *found = tag->tagDis.getEntry(static_cast<uint64_t>(index));
        // An attribute written alt="" passes this test and reaches the programs with an empty
        // value, which program 3 depends on.
        if (found == nullptr || found->hasNoValue()) return;
        engine = owner;
        entry = found;
        entry->fillValueLocation(place);
    }
    bool ok() const { return entry != nullptr; }
    // Dereferences entry, so call it only after ok() has returned true.
    const StrStore &value() const { return entry->resolvedValue(); }
};

int32_t warn(InterpreterW &interpreter, const AltAttribute &alt, uint32_t flags, int32_t id, int32_t category,
             const StrStore &text)
{
    // The result of addWarningEx is handed back because program 7 uses it to correct its counters;
    // the other programs ignore it.
    return interpreter.addWarningEx(flags, id, category, text, &alt.place);
}

}  // namespace

namespace checks {

// Handles two situations in turn. A blank but non-empty value gets a whitespace warning and then
// continues, together with truly empty values, to the title checks. One alt attribute can
// therefore produce two messages.
int64_t runProgram3(InterpreterW &interpreter)
{
    AltAttribute alt(interpreter);
    if (!alt.ok()) return 0;
    ValEngine &engine = *alt.engine;
    const bool wcag2 = engine.isWcag2Checking();
    const StrStore &value = alt.value();
    if (value.isNotEmpty()) {
        // The first visible character ends the program, since the rest concerns alt text that
        // conveys nothing.
        for (size_t i = 0; i < value.length(); i++)
            if (!isBlankOrNbsp(value.getString()[i])) return 0;
        StrStore text(L"Although technically valid, it is not recommended that alt text contain only whitespace");
        text.append(wcag2 ? L" [A, 1.1.1]. " : L". ");
        text.append(L"Consider setting the alt text to null (").append(alt.entry->writtenName());
        text.append(L"=\"\") so that screen readers and other assistive technology will be sure to ignore this element.");
        warn(interpreter, alt, wcag2 ? 0x8011 : 0x11, wcag2 ? 2010040601 : 2003012200, kCategoryWcag2, text);
    }
    TagClass *tag = engine.getCurrentTag();
    const int64_t titleIndex = tag->tagDis.findAttNoCase(L"title");
    const TagDisAtt *title = titleIndex > 0 ? tag->tagDis.getEntry(static_cast<uint64_t>(titleIndex)) : nullptr;
    if (title == nullptr) {
        // The WCAG 2 test comes first so that the counter does not move while that checking is
        // off.
        if (!wcag2 || interpreter.incrementMsgCount(L"numemptyaltnotitleh67_msgcount") > 3) return 0;
        StrStore text(L"Ensure that images with empty or null alt text and no title attribute are decorative or "
                      L"should otherwise be ignored by assistive technology [A, 1.1.1; F30, H67] [A, 1.2.1; F30].");
        engine.appendMoreInfo2(text, kLinkF30, kLinkH67, 1);
        text.appendShownTimesNote(3);
        interpreter.addInfoEx(0x8011, 2012030704, kCategoryWcag2, text, &alt.place);
        return 0;
    }
    const std::wstring shownTitle = collapsed(title->resolvedValue());
    bool visible = false;
    for (wchar_t c : shownTitle) visible = visible || !isHtmlWhitespace(c);
    // A title that is present but empty or all white space ends here without a message; the
    // decorative-image note above is for a missing title attribute.
    if (!visible) return 0;
    // Titles over 30 characters are cut to 27 plus three dots, so the shown text stays within 30:
    // a title of 31 becomes 27 + 3, and one of exactly 30 is shown whole.
    StrStore shown(shownTitle.size() > 30 ? shownTitle.substr(0, 27).c_str() : shownTitle.c_str());
    if (shownTitle.size() > 30) shown.append(L"...");
    StrStore text(L"The alt text is empty but the title text (\"");
    text.append(shown).append(L"\") is not. This is unusual and may not be appropriate. ");
    if (wcag2) text.append(L"[A, 1.1.1; H67]. ");
    text.append(L"Consider setting the title text to null or removing the \"").append(title->writtenName());
    text.append(L"\" attribute.");
    engine.appendMoreInfo(text, kLinkH67, 1);
    warn(interpreter, alt, wcag2 ? 0x8011 : 0x11, wcag2 ? 2010040600 : 2010040209, kCategoryWcag2, text);
    return 0;
}

int64_t runProgram4(InterpreterW &interpreter)
{
    AltAttribute alt(interpreter);
    // The string check runs only when program flag 61 is set, and its result is not used here.
    if (alt.ok() && interpreter.isProgramFlag(61)) interpreter.checkString(0x8000, alt.value());
    return 0;
}

int64_t runProgram5(InterpreterW &interpreter)
{
    AltAttribute alt(interpreter);
    if (!alt.ok()) return 0;
    ValEngine &engine = *alt.engine;
    struct Phrase {
        const wchar_t *prefix;
        const wchar_t *shown;
        int extra;  // 0 none, 1 click here, 2 functional images, 3 describe the meaning
    };
    // Prefixes are compared with normalised text, so they must be lower case without spaces. No
    // entry is the beginning of another, so their order does not affect the match. "Please, click
    // here for more" becomes "pleaseclickhereformore", matches the second entry and is reported as
    // "click here".
    static const Phrase phrases[] = {
        {L"clickhere", L"click here", 1},  {L"pleaseclickhere", L"click here", 1}, {L"goto", L"go to", 0},
        {L"linkto", L"link to", 2},        {L"imageof", L"image of", 3},          {L"photoof", L"photo of", 3},
        {L"pictureof", L"picture of", 3},  {L"graphicof", L"graphic of", 3},
    };
    const std::wstring text = normalised(alt.value());
    const Phrase *match = nullptr;
    for (const Phrase &phrase : phrases) {
        // compare() limits itself to the characters available, so a text shorter than the prefix,
        // even an empty one, simply does not match.
        if (text.compare(0, std::wcslen(phrase.prefix), phrase.prefix) != 0) continue;
        // Exactly "click here" is a placeholder of program 6 and ends the search.
        if (phrase.extra == 1 && text.size() == std::wcslen(phrase.prefix)) return 0;
        match = &phrase;
        break;
    }
    if (match == nullptr) return 0;
    // Phrases such as "image of" can be cut to leave a usable description, so they get the
    // stronger advice. They are also the only ones reported for search engines; "go to", "link to"
    // and "click here" are left to the accessibility message.
    const bool toThePoint = match->extra == 3;
    if (engine.isSearchEngineChecking() && toThePoint) {
        StrStore message(L"Alt text should not begin with strings like \"");
        message.append(match->shown).append(L"\". Such phrases are redundant, not generally meaningful, and not "
                                            L"helpful for search engine rankings.");
        message.appendWord(L"Consider revising the alt text to jump straight to the point.");
        warn(interpreter, alt, 0x1, 2020080200, kCategorySearchEngine, message);
    }
    if (!engine.isAccessibilityChecking()) return 0;
    StrStore message(L"Alt text should not begin with strings like \"");
    message.append(match->shown).append(L"\". Such phrases are redundant and not generally meaningful.");
    if (match->extra == 1)
        message.appendWord(L"Furthermore, phrases like \"click here\" are device-dependent because they assume the "
                           L"use of a mouse.");
    else if (match->extra == 2)
        engine.appendMoreInfo(message, kLinkFunctionalImages, 1);
    else if (match->extra == 3) {
        message.appendWord(L"Be sure to describe the meaning of the image instead of the image itself.");
        engine.appendMoreInfo(message, kLinkAltText, 1);
    }
    message.appendWord(toThePoint ? L"Consider revising the alt text to jump straight to the point."
                                  : L"Consider revising the alt text.");
    warn(interpreter, alt, 0x11, 2003012300, kCategoryAccessibility, message);
    return 0;
}

int64_t runProgram6(InterpreterW &interpreter)
{
    AltAttribute alt(interpreter);
    if (!alt.ok()) return 0;
    ValEngine &engine = *alt.engine;
    // The whole normalised text must equal an entry, so entries have to be in lower case without
    // spaces or punctuation. "Loading, please wait..." matches "loadingpleasewait", while "Banner
    // of the spring fair" matches nothing.
    static const wchar_t *const placeholders[] = {
        L"image",  L"picture",     L"graph",      L"logo",        L"companylogo", L"putyouralttexthere", L"loading",
        L"loadingpleasewait", L"alttext", L"bytes", L"clickhere", L"pleaseclickhere", L"turnimageson",
        L"corporatelogo", L"banner", L"headertext", L"clickme", L"jpg", L"graphics", L"text",
    };
    const std::wstring text = normalised(alt.value());
    const wchar_t *placeholder = nullptr;
    for (const wchar_t *candidate : placeholders)
        if (text == candidate) placeholder = candidate;
    if (placeholder != nullptr) {
        const bool logo = text == L"logo" || text == L"companylogo" || text == L"corporatelogo";
        const wchar_t *example =
            L"For example, include the fully spelled out company name in the alt text, as in \"Tarnwick LLC\", but "
            L"don't include the word \"logo\" unless the fact that it's a logo is what needs to be conveyed.";
        // The message quotes the attribute's value() rather than the normalised text used for
        // matching, so the user does not see a squeezed form such as "companylogo".
        const StrStore &written = alt.entry->value();
        if (engine.isAccessibilityChecking()) {
            StrStore message(L"Good alt text is important for accessibility and for other reasons (like SEO). Alt "
                             L"text should be a short description of the image/applet or describe its functional "
                             L"purpose. It should be helpful and useful; \"");
            message.append(written).append(L"\" is unlikely to be helpful and useful. Consider providing better alt text.");
            if (logo) message.appendWord(example);
            warn(interpreter, alt, 0x11, 2003012201, kCategoryAccessibility, message);
        }
        // Independent of the accessibility branch: with both kinds of checking on, the same
        // placeholder is reported once for each, under different categories and numbers.
        if (engine.isSearchEngineChecking()) {
            StrStore message(L"Good alt text is important for SEO and for other reasons (like accessibility). Alt "
                             L"text should be a short description of the image/applet or describe its functional "
                             L"purpose. It should be SEO friendly, helpful and useful; \"");
            message.append(written).append(L"\" does not appear to be good alt text. Consider providing better alt "
                                           L"text.");
            if (logo) message.appendWord(example);
            warn(interpreter, alt, 0x1, 2015062300, kCategorySearchEngine, message);
        }
    }
    // Each extension starts with a dot, so a text without one can skip the search. This part also
    // runs after a placeholder was found: ".jpg" normalises to "jpg", is reported as a placeholder
    // and is then reported again for its extension.
    if (!engine.isAccessibilityChecking() || alt.value().find(L".") < 0) return 0;
    static const wchar_t *const extensions[] = {L".bmp", L".gif", L".jpg", L".jpeg", L".png"};
    for (const wchar_t *extension : extensions) {
        // The extension may stand anywhere in the text, not just at the end. The loop stops at the
        // first hit in list order, so "a.png b.gif" gives one message, about ".gif".
        if (!alt.value().containsNoCase(extension)) continue;
        StrStore message(L"This alt text contains the image extension \"");
        message.append(extension).append(L"\". Generally it is not helpful to have such extensions in alt text. Make "
                                         L"sure this alt text is helpful and provides value to the user. Alt text "
                                         L"that is just a filename is rarely, if ever, helpful.");
        warn(interpreter, alt, 0x11, 2006081700, kCategoryAccessibility, message);
        break;
    }
    return 0;
}

int64_t runProgram7(InterpreterW &interpreter)
{
    AltAttribute alt(interpreter);
    if (!alt.ok()) return 0;
    ValEngine &engine = *alt.engine;
    // Length is measured after collapsing, so line breaks and indentation in the source do not
    // make an alt text count as long.
    const std::wstring text = collapsed(alt.value());
    const int64_t n = static_cast<int64_t>(text.size());
    // Exactly 125 characters is still accepted; 126 is the first length reported.
    if (n > 125) {
        StrStore base(L"Alt text should be succinct (clear and precise in a few words). It is recommended that alt "
                      L"text be 125 characters or less, including spaces and punctuation. This alt text is ");
        base.append(StrStore(n)).append(L" characters and should probably be shortened.");
        if (engine.isSearchEngineChecking()) {
            // The message works on a copy, because base is needed unchanged for the accessibility
            // message.
            StrStore message(base);
            engine.appendIfMoreInfo(message, L"When shortening, be sure to retain/use relevant keywords and search "
                                             L"terms but don't overdo it.");
            engine.appendMoreInfo(message, kLinkAltText);
            warn(interpreter, alt, 0x1, 2020080201, kCategorySearchEngine, message);
        }
        if (engine.isAccessibilityChecking()) {
            StrStore message(base);
            message.appendWord(L"If a long description is needed then consider using the WAI-ARIA "
                               L"\"aria-describedby\" or \"aria-details\" attribute.");
            const bool wcag2 = engine.isWcag2Checking();
            warn(interpreter, alt, wcag2 ? 0x8011 : 0x11, wcag2 ? 2012021704 : 2003012202, kCategoryWcag2, message);
        }
    }
    // Lengths from 1 to 7 go on to the short-text check. Longer texts stop here, including those
    // reported above, and an empty one is left to program 3.
    if (n < 1 || n > 7) return 0;
    bool visible = false;
    // Collapsing does not remove no-break spaces, so a value made of them can have a length of 1
    // to 7 and still show nothing. Program 3 reports such values as whitespace, and this test
    // avoids calling them too short as well.
    for (wchar_t c : text) visible = visible || !isBlankOrNbsp(c);
    if (!visible) return 0;
    // Words that are complete despite being short. They are compared with normalised text, so "Buy
    // now" at 7 characters matches "buynow".
    static const wchar_t *const exempt[] = {L"buynow", L"error", L"home", L"no", L"rss", L"search",
                                            L"submit", L"success", L"yes", L"twitter", L"google", L"youtube"};
    const std::wstring plain = normalised(alt.value());
    for (const wchar_t *word : exempt)
        if (plain == word) return 0;
    // Lets ratings through: "5 stars" is exactly 7 characters. The leading space in the suffix
    // means the bare word "stars" is not exempt.
    if (endsWithNoCase(text, L" stars")) return 0;
    // An exact, case-sensitive match that changes the message numbers below but not the wording.
    const bool dcsimg = text == L"DCSIMG";
    StrStore base(L"This alt text \"");
    base.append(text.c_str()).append(L"\" may be too short to be meaningful. This alt text is only ");
    base.append(StrStore(n)).append(n == 1 ? L" character" : L" characters");
    base.append(L" long and should probably be lengthened.");
    // Puts the differences between the two audiences in a table so that one loop can build both
    // messages from base. Each row has its own counter, so reaching the limit for one audience
    // does not silence the other.
    struct Audience {
        bool on;
        const wchar_t *counter;
        const wchar_t *advice;
        uint32_t flags;
        int32_t id;
        int32_t category;
    } audiences[] = {
        {engine.isAccessibilityChecking(), L"alt_text_too_short_acc_msgcount",
         L"Consider a longer and better description of the object.", 0x11, dcsimg ? 2009111804 : 2006081600,
         kCategoryAccessibility},
        {engine.isSearchEngineChecking(), L"alt_text_too_short_seo_msgcount",
         L"When lengthening, be sure to use relevant keywords and search terms but don't overdo it.", 0x1,
         dcsimg ? 2020080203 : 2020080202, kCategorySearchEngine},
    };
    for (const Audience &audience : audiences) {
        // An audience that is switched off does not advance its counter. For an active one, the
        // counter is raised before the message is offered, so a refusal has to be undone
        // afterwards under the same name: 4 goes to 5 and back to 4, leaving the place among the
        // ten free.
        if (!audience.on || interpreter.incrementMsgCount(audience.counter) > 10) continue;
        StrStore message(base);
        engine.appendIfMoreInfo(message, audience.advice);
        message.appendShownTimesNote(10);
        // A message the store refuses does not count.
        if ((warn(interpreter, alt, audience.flags, audience.id, audience.category, message) & 0x1) != 0)
            interpreter.addToIntVariable(audience.counter, -1);
    }
    return 0;
}

}  // namespace checks
