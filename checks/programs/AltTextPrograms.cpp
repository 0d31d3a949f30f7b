// Programs 3 to 7: the alternative text of the attribute whose program runs. Empty or blank
// alt texts and their titles (3), a string check that finds nothing (4), redundant opening
// phrases (5), placeholder texts and file extensions (6), and lengths (7). Each runs on the
// attribute at getValueInt(21) and does nothing for an attribute written without "=".
#include <cwchar>

#include "checks/programs/CheckPrograms.h"
#include "core/WideText.h"
#include "engine/CheckReport.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "rules/general/StringChecks.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"

namespace {

bool isBlankOrNbsp(wchar_t c)
{
    return isHtmlWhitespace(c) || c == L'\v' || c == 0xA0;
}

// A folded alt text: its whole length and its first kKept characters. The checks compare it
// with words shorter than that, or read it whole only when it is short, so it is never copied
// whole (they run on every alt attribute).
struct FoldedText {
    static constexpr size_t kKept = 32;
    wchar_t kept[kKept + 1] = {};
    size_t size = 0;

    void push(wchar_t c)
    {
        if (size < kKept)
            kept[size] = c;
        size++;
    }
    bool whole() const { return size <= kKept; }
    bool equals(const wchar_t *word) const
    {
        const size_t n = std::wcslen(word);
        return size == n && n <= kKept && std::wmemcmp(kept, word, n) == 0;
    }
    bool startsWith(const wchar_t *prefix) const
    {
        const size_t n = std::wcslen(prefix);
        return size >= n && n <= kKept && std::wmemcmp(kept, prefix, n) == 0;
    }
    // Only for a whole text.
    bool endsWithNoCase(const wchar_t *suffix) const
    {
        const size_t n = std::wcslen(suffix);
        if (!whole() || size < n)
            return false;
        for (size_t i = 0; i < n; i++) {
            wchar_t c = kept[size - n + i];
            if (c >= L'A' && c <= L'Z')
                c = static_cast<wchar_t>(c - L'A' + L'a');
            if (c != suffix[i])
                return false;
        }
        return true;
    }
};

// Letters and digits only (the Latin letters of 192 to 383 stay too), ASCII lower-cased.
FoldedText normalised(const StrStore &value)
{
    FoldedText out;
    const wchar_t *chars = value.getString();
    for (size_t i = 0; i < value.length(); i++) {
        const wchar_t c = chars[i];
        if ((c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z'))
            out.push(c);
        else if (c >= L'A' && c <= L'Z')
            out.push(static_cast<wchar_t>(c - L'A' + L'a'));
        else if (c >= 192 && c <= 383)
            out.push(c);
    }
    return out;
}

// Runs of HTML white space become one space; both ends trimmed.
FoldedText collapsed(const StrStore &value)
{
    FoldedText out;
    const wchar_t *chars = value.getString();
    bool space = false;
    for (size_t i = 0; i < value.length(); i++) {
        if (isHtmlWhitespace(chars[i])) {
            space = out.size > 0;
            continue;
        }
        if (space)
            out.push(L' ');
        space = false;
        out.push(chars[i]);
    }
    return out;
}

// The alt attribute at hand: null when the program is not for one written with "=".
struct AltAttribute {
    ValEngine *engine = nullptr;
    TagDisAtt *entry = nullptr;
    LocStore place;

    explicit AltAttribute(InterpreterW &interpreter)
    {
        const int64_t index = interpreter.getValueInt(21);
        ValEngine *owner = interpreter.getEngine();
        TagClass *tag = owner != nullptr ? owner->getCurrentTag() : nullptr;
        if (index < 1 || tag == nullptr || !tag->tagDis.isValidIndex(static_cast<uint64_t>(index)))
            return;
        TagDisAtt *found = tag->tagDis.getEntry(static_cast<uint64_t>(index));
        if (found == nullptr || found->hasNoValue())
            return;
        engine = owner;
        entry = found;
        entry->fillValueLocation(place);
    }
    bool ok() const { return entry != nullptr; }
    const StrStore &value() const { return entry->resolvedValue(); }
};

// Alt texts that only hold a place for a real one (normalised).
const wchar_t *const kPlaceholders[] = {
    L"image",        L"picture",
    L"graph",        L"logo",
    L"companylogo",  L"putyouralttexthere",
    L"loading",      L"loadingpleasewait",
    L"alttext",      L"bytes",
    L"clickhere",    L"pleaseclickhere",
    L"turnimageson", L"corporatelogo",
    L"banner",       L"headertext",
    L"clickme",      L"jpg",
    L"graphics",     L"text",
};

bool isPlaceholder(const FoldedText &text)
{
    for (const wchar_t *candidate : kPlaceholders)
        if (text.equals(candidate))
            return true;
    return false;
}

// One finding gets one warning: where the accessibility checks say it, the search engine
// checks' copy of the same finding stays out.
bool seoAlone(const ValEngine &engine)
{
    return isSearchEngineChecking(engine) && !isAccessibilityChecking(engine);
}

int32_t warn(InterpreterW &interpreter, const AltAttribute &alt, CheckMessage message, const CheckArgs &args = {},
             CheckParts parts = {})
{
    return report(interpreter, message, &alt.place, args, parts);
}

}  // namespace

namespace checks {

int64_t runProgram3(InterpreterW &interpreter)
{
    AltAttribute alt(interpreter);
    if (!alt.ok())
        return 0;
    ValEngine &engine = *alt.engine;
    const bool wcag2 = isWcag2Checking(engine);
    const StrStore &value = alt.value();
    if (value.isNotEmpty()) {
        for (size_t i = 0; i < value.length(); i++)
            if (!isBlankOrNbsp(value.getString()[i]))
                return 0;
        warn(interpreter, alt, wcag2 ? CheckMessage::altOnlyWhitespaceWcag2 : CheckMessage::altOnlyWhitespace,
             {.text1 = alt.entry->writtenName().getString()});
    }
    TagClass *tag = engine.getCurrentTag();
    const int64_t titleIndex = tag->tagDis.findAttNoCase(L"title");
    const TagDisAtt *title = titleIndex > 0 ? tag->tagDis.getEntry(static_cast<uint64_t>(titleIndex)) : nullptr;
    if (title == nullptr) {
        if (!wcag2 || incrementMsgCount(interpreter, L"numemptyaltnotitleh67_msgcount") > 3)
            return 0;
        warn(interpreter, alt, CheckMessage::emptyAltWithoutTitle);
        return 0;
    }
    FoldedText shownTitle = collapsed(title->resolvedValue());
    // Trimmed and collapsed: a title of white space only is empty.
    if (shownTitle.size == 0)
        return 0;
    if (shownTitle.size > 30)
        shownTitle.kept[27] = 0;
    StrStore shown(shownTitle.kept);
    if (shownTitle.size > 30)
        shown.append(L"...");
    // A linked area's alt text names the link: the decorative-image advice does not fit it.
    const bool linkedArea = tag->tagDis.count > 0 && tag->tagDis.getAtt(0)->name().equalsNoCase(L"area") &&
                            tag->tagDis.findAttNoCase(L"href") > 0;
    warn(interpreter, alt, wcag2 ? CheckMessage::emptyAltWithTitleWcag2 : CheckMessage::emptyAltWithTitle,
         {.text1 = shown.getString(), .text2 = title->writtenName().getString()}, {linkedArea ? L"area" : L"image"});
    return 0;
}

int64_t runProgram4(InterpreterW &interpreter)
{
    AltAttribute alt(interpreter);
    if (alt.ok() && isProgramFlag(interpreter, 61))
        checkString(interpreter, 0x8000, alt.value());
    return 0;
}

int64_t runProgram5(InterpreterW &interpreter)
{
    AltAttribute alt(interpreter);
    if (!alt.ok())
        return 0;
    ValEngine &engine = *alt.engine;
    struct Phrase {
        const wchar_t *prefix;
        const wchar_t *shown;
        int extra;  // 0 none, 1 click here, 2 functional images, 3 describe the meaning
    };
    static const Phrase phrases[] = {
        {L"clickhere", L"click here", 1}, {L"pleaseclickhere", L"click here", 1}, {L"goto", L"go to", 0},
        {L"linkto", L"link to", 2},       {L"imageof", L"image of", 3},           {L"photoof", L"photo of", 3},
        {L"pictureof", L"picture of", 3}, {L"graphicof", L"graphic of", 3},
    };
    const FoldedText text = normalised(alt.value());
    const Phrase *match = nullptr;
    for (const Phrase &phrase : phrases) {
        if (!text.startsWith(phrase.prefix))
            continue;
        // Exactly "click here" is a placeholder of program 6 and ends the search.
        if (phrase.extra == 1 && text.size == std::wcslen(phrase.prefix))
            return 0;
        match = &phrase;
        break;
    }
    if (match == nullptr)
        return 0;
    const bool toThePoint = match->extra == 3;
    if (seoAlone(engine) && toThePoint)
        warn(interpreter, alt, CheckMessage::altRedundantPhraseSeo, {.text1 = match->shown});
    if (!isAccessibilityChecking(engine))
        return 0;
    static const wchar_t *const extraParts[] = {nullptr, L"click-here", L"link-to", L"image-of"};
    const wchar_t *revise = toThePoint ? L"revise-to-the-point" : L"revise";
    if (match->extra == 0)
        warn(interpreter, alt, CheckMessage::altRedundantPhrase, {.text1 = match->shown}, {revise});
    else
        warn(interpreter, alt, CheckMessage::altRedundantPhrase, {.text1 = match->shown},
             {extraParts[match->extra], revise});
    return 0;
}

int64_t runProgram6(InterpreterW &interpreter)
{
    AltAttribute alt(interpreter);
    if (!alt.ok())
        return 0;
    ValEngine &engine = *alt.engine;
    const FoldedText text = normalised(alt.value());
    if (isPlaceholder(text)) {
        const bool logo = text.equals(L"logo") || text.equals(L"companylogo") || text.equals(L"corporatelogo");
        const CheckArgs written{.text1 = alt.entry->value().getString()};
        if (isAccessibilityChecking(engine)) {
            if (logo)
                warn(interpreter, alt, CheckMessage::altPlaceholder, written, {L"logo"});
            else
                warn(interpreter, alt, CheckMessage::altPlaceholder, written);
        }
        if (seoAlone(engine)) {
            if (logo)
                warn(interpreter, alt, CheckMessage::altPlaceholderSeo, written, {L"logo"});
            else
                warn(interpreter, alt, CheckMessage::altPlaceholderSeo, written);
        }
    }
    if (!isAccessibilityChecking(engine) || alt.value().find(L".") < 0)
        return 0;
    static const wchar_t *const extensions[] = {L".bmp", L".gif", L".jpg", L".jpeg", L".png"};
    for (const wchar_t *extension : extensions) {
        if (!alt.value().containsNoCase(extension))
            continue;
        warn(interpreter, alt, CheckMessage::altImageExtension, {.text1 = extension});
        break;
    }
    return 0;
}

int64_t runProgram7(InterpreterW &interpreter)
{
    AltAttribute alt(interpreter);
    if (!alt.ok())
        return 0;
    ValEngine &engine = *alt.engine;
    const FoldedText text = collapsed(alt.value());
    const int64_t n = static_cast<int64_t>(text.size);
    if (n > 125) {
        if (seoAlone(engine))
            warn(interpreter, alt, CheckMessage::altTooLongSeo, {.int1 = n});
        if (isAccessibilityChecking(engine))
            warn(interpreter, alt, isWcag2Checking(engine) ? CheckMessage::altTooLongWcag2 : CheckMessage::altTooLong,
                 {.int1 = n});
    }
    if (n < 1 || n > 7)
        return 0;
    bool visible = false;
    for (size_t i = 0; i < text.size; i++)
        visible = visible || !isBlankOrNbsp(text.kept[i]);
    if (!visible)
        return 0;
    static const wchar_t *const exempt[] = {L"buynow", L"error",   L"home", L"no",      L"rss",    L"search",
                                            L"submit", L"success", L"yes",  L"twitter", L"google", L"youtube"};
    const FoldedText plain = normalised(alt.value());
    for (const wchar_t *word : exempt)
        if (plain.equals(word))
            return 0;
    // A placeholder has its own warning (program 6), which says more than its length.
    if (isPlaceholder(plain))
        return 0;
    if (text.endsWithNoCase(L" stars"))
        return 0;
    const bool dcsimg = text.equals(L"DCSIMG");
    struct Audience {
        bool on;
        const wchar_t *counter;
        CheckMessage message;
    } audiences[] = {
        {isAccessibilityChecking(engine), L"alt_text_too_short_acc_msgcount",
         dcsimg ? CheckMessage::altTooShortDcsimg : CheckMessage::altTooShort},
        {seoAlone(engine), L"alt_text_too_short_seo_msgcount",
         dcsimg ? CheckMessage::altTooShortSeoDcsimg : CheckMessage::altTooShortSeo},
    };
    for (const Audience &audience : audiences) {
        if (!audience.on || incrementMsgCount(interpreter, audience.counter) > 10)
            continue;
        // A message the store refuses does not count.
        if ((warn(interpreter, alt, audience.message, {.text1 = text.kept, .int1 = n}, {n == 1 ? L"one" : L"many"}) &
             0x1) != 0)
            addToIntVariable(interpreter, audience.counter, -1);
    }
    return 0;
}

}  // namespace checks
