// Colour names in HTML attribute values and CSS values: which kind of name it is (basic, known,
// newer, a system colour) and the compatibility notes that go with it, each counted and
// limited per document.
#include <cwchar>

#include "core/AsciiCase.h"
#include "core/Exception.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "vocab/ColorKeywords.h"
#include "vocab/WordTests.h"

namespace {

const wchar_t *const kBasicColors[] = {L"aqua", L"black", L"blue", L"fuchsia", L"gray", L"green", L"lime", L"maroon",
                                       L"navy", L"olive", L"purple", L"red", L"silver", L"teal", L"white", L"yellow",
                                       nullptr};
const wchar_t *const kNewerColors[] = {L"rebeccapurple", nullptr};
const wchar_t *const kExperimentalSystemColors[] = {L"Mark", L"MarkText", L"ButtonBorder", nullptr};
const wchar_t *const kLimitedSystemColors[] = {L"AccentColor", L"AccentColorText", nullptr};

constexpr const wchar_t *kRebeccaPurplePage = L"https://developer.mozilla.org/en-US/docs/Web/CSS/named-color";
constexpr const wchar_t *kSystemColorsPage = L"https://developer.mozilla.org/en-US/docs/Web/CSS/system-color";

// The list's own spelling of the name, or null.
const wchar_t *findIn(const wchar_t *const *list, const wchar_t *name)
{
    for (; *list != nullptr; ++list)
        if (equalsAsciiNoCase(*list, name))
            return *list;
    return nullptr;
}

}  // namespace

// A known colour name is one of the colour keywords (the named colours less the newer
// "rebeccapurple", which is classed on its own).
bool ValEngine::isKnownColorName(const wchar_t *name) { return isColorKeyword(name); }

void ValEngine::noteColorName(const wchar_t *name, const StrStoreEx *located, int64_t position, int32_t *resultBits,
                              int mode)
{
    try {
        if (name == nullptr)
            name = L"";
        int32_t r = 0;
        const bool html = (mode & 0x1) != 0;
        const bool inDocument = (mode & 0x3) != 0;
        const bool hasOutline = structure() != nullptr;
        LocStore place;
        if (located != nullptr)
            located->getLocation(place, position, 4);
        const uint32_t flags = html ? 1 : 3;
        auto limited = [&](const wchar_t *counter, int64_t limit) { return addInfoText(counter) <= limit; };

        if (findIn(kBasicColors, name) != nullptr)
            r |= 0x1;
        if (isOutputFlag0x800() && located != nullptr && equalsAsciiNoCase(name, L"lightgray") && inDocument) {
            if (limited(html ? L"htmllightgrayusedmsg" : L"csslightgrayusedmsg", 1)) {
                StrStore text(L"The color \"");
                text.append(name).append(L"\" is supported by most or all current browsers but not by Internet "
                                         L"Explorer (including IE7). Consider using \"#d3d3d3\" for better "
                                         L"compatibility. Another option is \"silver\", which is slightly darker but "
                                         L"is a standard CSS 2.1 color. Finally, you could use the more supported "
                                         L"spelling \"lightgrey\" instead (which is supported by IE7).");
                text.appendDisplayLimitNote(1);
                interpreter->addWarningEx(html ? 257 : 259, html ? 2008021501 : 2008021500, 5, text, &place);
            }
        }
        if ((r & 0x1) == 0 && isKnownColorName(name))
            r |= 0x2;
        if ((r & 0x3) == 0 && findIn(kNewerColors, name) != nullptr) {
            r |= 0x8;
            if (located != nullptr && inDocument && hasOutline) {
                const bool rebecca = equalsAsciiNoCase(name, L"rebeccapurple");
                const wchar_t *counter = rebecca ? L"html_css_level4_rebeccapurple_color_used_msgcount"
                                         : html  ? L"html_css_level4_colorused_msgcount"
                                                 : L"css_css_level4_colorused_msgcount";
                const int64_t limit = rebecca ? 1 : 3;
                const int32_t id = rebecca ? 2018061302 : html ? 2014101601 : 2014101602;
                const int64_t count = addInfoText(counter);
                if (count <= limit) {
                    StrStore text(L"The color \"");
                    int32_t type = InterpreterW::msgWarning;
                    if (rebecca && count == 1) {
                        text.append(name).append(L"\" is now widely supported. Visit ").append(kRebeccaPurplePage);
                        text.append(L" for more information about rebeccapurple.");
                        type = InterpreterW::msgMessage;
                    } else {
                        text.append(name).append(L"\" is a relatively new color. ");
                        if (!rebecca)
                            text.append(L"Some browsers may not support this color.");
                    }
                    ruleVariables().findOrAdd(StrStore(L"getvaluestring31colorname"))->value.setWcs(name);
                    text.appendWord(L"If in doubt about compatibility, consider using the equivalent \"#RRGGBB\" form.");
                    StrStore valueString;
                    interpreter->getValueString(valueString, 31);
                    if (valueString.isNotEmpty())
                        text.appendWord(valueString);
                    text.appendDisplayLimitNote(limit);
                    interpreter->addMessage(flags, id, type, 5, text, &place);
                }
            }
        }
        if ((r & 0x3) == 0 && findSystemColor4(name) != nullptr) {
            r |= 0x8;
            if (located != nullptr && findSystemColor2(name) == nullptr) {
                const wchar_t *counter = nullptr;
                int32_t id = -1;
                StrStore text(L"The color \"");
                text.append(name);
                if (findIn(kExperimentalSystemColors, name) != nullptr) {
                    counter = L"css_color_mark_marktext_etc_compat_msgcount";
                    id = 2025011600;
                    text.append(L"\" is experimental and has limited support.");
                } else if (findIn(kLimitedSystemColors, name) != nullptr) {
                    counter = L"css_color_accentcolor_etc_compat_msgcount";
                    id = 2025011601;
                    text.append(L"\" has limited support.");
                } else if (isOutputFlag0x800() && inDocument && hasOutline) {
                    counter = html ? L"html_css_level4_syscolorused_msgcount" : L"css_css_level4_syscolorused_msgcount";
                    id = html ? 2022050602 : 2022050603;
                    text.append(L"\" is a relatively new system color that may not be widely supported yet.");
                }
                if (counter != nullptr && limited(counter, 3)) {
                    appendMoreInfo(text, kSystemColorsPage);
                    text.appendDisplayLimitNote(3);
                    interpreter->addWarningEx(flags, id, 5, text, &place);
                }
            }
        }
        if (located != nullptr && (mode & 0x8) != 0 && inDocument && hasOutline) {
            if (const wchar_t *spelling = findDeprecatedSystemColor(name)) {
                const bool compliant = isRunFlag1();
                const int64_t limit = compliant ? 10 : 3;
                if (limited(L"css_systemcolor_deprecated_msgcount", limit)) {
                    StrStore text(L"The system color \"");
                    text.append(name).append(L"\" is deprecated and may not be supported by some browsers. Deprecated "
                                             L"system colors should not be used on public websites.");
                    if (std::wcscmp(spelling, name) != 0)
                        text.append(L" Note: While these color names are case insensitive, we recommend that the "
                                    L"mixed case \"")
                            .append(spelling)
                            .append(L"\" be used to make the names more legible.");
                    text.appendDisplayLimitNote(limit);
                    interpreter->addWarningEx(html ? 257 : 259, compliant ? 2025111701 : 2022030800, 15, text, &place);
                }
            }
        }
        if (resultBits != nullptr)
            *resultBits = r;
    } catch (const Exception &e) {
        rethrowWithCode(2011041149, e);
    }
}

void ValEngine::noteAttributeColorName(const TagDisAtt &entry)
{
    int32_t bits = 0;
    noteColorName(entry.resolvedValue().getString(), &entry.valueEx(), 0, &bits, 1);
}
