#pragma once
// What the text and writing-mode grammars share (StyleGrammarText.h, StyleGrammarWriting.h):
// their reference pages by role, the counted note that names the property, and the run's
// options they read.
#include <cstdint>
#include <string>

#include "core/CheckMessage.h"
#include "core/ReferenceSites.h"
#include "css/syntax/StyleAccessibilityOptions.h"

class StyleObject;
struct StyleValueToken;

namespace textlinks {
#define QM_TEXT_REFERENCE QM_WIDE(QM_WEB_REFERENCE_SITE) L"/en-US/docs/Web/CSS/"
inline constexpr const wchar_t *lineHeight = QM_TEXT_REFERENCE L"line-height";
inline constexpr const wchar_t *blinkAlternatives = QM_TEXT_REFERENCE L"text-decoration-line#blink";
inline constexpr const wchar_t *thicknessInShorthand = QM_TEXT_REFERENCE L"text-decoration#browser_compatibility";
inline constexpr const wchar_t *textEmphasisStyle = QM_TEXT_REFERENCE L"text-emphasis-style";
inline constexpr const wchar_t *wordBreak = QM_TEXT_REFERENCE L"word-break";
#undef QM_TEXT_REFERENCE
inline constexpr const wchar_t *mathTextTransform =
    QM_WIDE(QM_ACCESSIBILITY_GUIDELINES_SITE) L"/TR/mathml-core/#new-text-transform-values";
inline constexpr const wchar_t *svgWritingModes =
    QM_WIDE(QM_ACCESSIBILITY_GUIDELINES_SITE) L"/TR/css-writing-modes-3/#svg-writing-mode";
}  // namespace textlinks

// A counted note on a value the property took: text1 the property's name, text2 the browser-
// support note of feature (null: the property's own) while reference links are on.
struct TextValueNote {
    CheckMessage message;
    const wchar_t *counter;
    int64_t limit;
    const wchar_t *feature;
};
// While reporting and within the counter's limit, at the token (null: nothing).
void giveTextValueNote(StyleObject &object, const StyleValueToken *at, const TextValueNote &note);
// The same, quiet or not: the notes a quiet trial may show (their counters limit them).
void giveTextValueNoteEvenQuiet(StyleObject &object, const StyleValueToken *at, const TextValueNote &note);
// The browser-support note of the feature while reference links are on, else empty.
std::wstring textSupportNote(const StyleObject &object, const wchar_t *feature);
// The unquoted token is a number and nothing else; its value.
bool tokenNumberValue(StyleObject &object, const StyleValueToken &token, double &value);
StyleAccessibilityOptions textAccessibilityOptions(const StyleObject &object);
// A || B: up to two rounds, each part at most once, first tried first. Bit 0x1: first matched,
// 0x2: second matched.
uint32_t matchEitherOrBoth(StyleObject &object, bool (*first)(StyleObject &), bool (*second)(StyleObject &));
bool textStandardsMode(const StyleObject &object);
