// The argument grammars of the image notations cross-fade(), element(), image() and image-set()
// (with its option items), and of the colour notations that mix or choose colours:
// color-contrast(), color-mix(), contrast-color(), device-cmyk() and light-dark(). Most are
// compatibility advice first and a light check of the arguments after.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>
#include <unordered_set>

#include "core/AsciiCase.h"
#include "core/StrStore.h"
#include "core/TextRows.h"
#include "css/syntax/StyleNumberText.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleCalcEngine.h"
#include "css/values/StyleFunctionGrammarNotes.h"
#include "css/values/StyleFunctionGrammars.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleGrammarMisc.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectGuards.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleSharedValues.h"
#include "css/values/StyleSubGrammars.h"
#include "css/values/StyleValueTypes.h"

using namespace std::string_view_literals;

namespace {

namespace Mask = StyleValueMask;
using Place = StyleNotePlace;

// <color> && <percentage [0,100]>?
bool matchMixedColor(StyleObject &object)
{
    return matchWithPercentage(object, matchColor);
}

bool isImageSetToken(StyleObject &object, const StyleValueToken &token)
{
    if (!object.isFunctionToken(token) || object.isQuoted(token))
        return false;
    std::wstring_view name = functionName(object, token);
    if (name.starts_with(L"-")) {
        const size_t dash = name.find(L'-', 1);
        name = dash == std::wstring_view::npos ? std::wstring_view() : name.substr(dash + 1);
    }
    return equalsAsciiNoCase(name, L"image-set");
}

// The resolution in dots per pixel, so that 1x, 1dppx and 96dpi are one; a resolution that is no
// plain dimension (a calc()) is its lower-case text.
std::wstring resolutionKey(std::wstring_view written)
{
    const std::wstring text = asciiLowered(written);
    StyleNumberText number;
    if (!readStyleNumberText(text.c_str(), text.size(), 0, number) || !std::isfinite(number.value))
        return text;
    const std::wstring_view unit = std::wstring_view(text).substr(number.end);
    double dppx = number.value;
    if (unit == L"dpi")
        dppx /= 96;
    else if (unit == L"dpcm")
        dppx *= 2.54 / 96;
    else if (unit != L"x" && unit != L"dppx")
        return text;
    char digits[32];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, dppx);
    return error == std::errc() ? std::wstring(digits, end) + L"x" : text;
}

// A resolution of the option with its type(): kept in the image-set()'s list, a repeated pair
// reported. Options of different types may share a resolution, as the browser takes the first type
// it supports.
void recordResolution(StyleObject &object, const StyleValueToken *token, const StyleValueToken *type,
                      const StyleValueToken &option)
{
    // Only the reporting run records: a quiet probe of the same option would make it a repeat.
    StyleReporter *reporter = object.getValArgs();
    if (reporter == nullptr || reporter->resolutionList == nullptr || !object.isReporting())
        return;
    const std::wstring_view written = token != nullptr ? object.tokenText(*token) : L"1x"sv;
    std::wstring key = resolutionKey(written);
    if (type != nullptr) {
        key += L' ';
        for (const wchar_t c : object.tokenText(*type))
            if (c != L'"' && c != L'\'' && c != L' ')
                key += asciiToLower(c);
    }
    if (reporter->resolutionList->insert(std::move(key)).second)
        return;
    const std::wstring shown(written);
    object.report(CheckMessage::cssImageSetResolutionRepeated, token != nullptr ? token : &option,
                  {.text1 = shown.c_str()});
}

// A quoted image of an option is one of the document's links.
void linkImageString(StyleObject &object, const StyleValueToken &token)
{
    StyleReporter *reporter = object.getValArgs();
    if (reporter == nullptr || !object.isReporting())
        return;
    std::wstring_view url = object.tokenText(token);
    if (url.size() >= 2)
        url = url.substr(1, url.size() - 2);
    const LocStore where = object.tokenLocation(token);
    StyleLinkRecord link;
    link.url = url;
    link.description = L"CSS image-set()";
    link.kinds = StyleLinkRecord::image;
    link.where = where.isValid() ? &where : nullptr;
    reporter->addLink(link);
    reporter->checkInsecureLink(url, link.where);
}

// <image-set-option>: [ <image> | <string> ] [ <resolution> || type(<string>) ]?
bool matchImageSetOption(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    const StyleValueToken *first = object.peekToken();
    if (first == nullptr)
        return false;
    if (isImageSetToken(object, *first)) {
        if (object.isQuiet())
            return false;
        object.report(CheckMessage::cssImageSetNested, first);
        object.skipToken();
    }
    const StyleValueToken *image = object.peekToken();
    if (image == nullptr || !object.matchValueType(nullptr, Mask::image | Mask::string, 0))
        return object.restorePos(saved);
    const StyleValueToken *resolution = nullptr;
    const StyleValueToken *type = nullptr;
    for (int pass = 0; pass < 2; ++pass) {
        if (resolution == nullptr && matchResolution(object))
            resolution = object.lastToken();
        else if (type == nullptr && matchFunctionToken(object, L"type"sv))
            type = object.lastToken();
        else
            break;
    }
    // An option without a resolution is 1x.
    recordResolution(object, resolution, type, *image);
    if (object.isQuoted(*image))
        linkImageString(object, *image);
    return object.accept();
}

// The resolution list of an image-set() inside another (through cross-fade() or image()) is its
// own: the outer one's is kept aside and given back.
class ResolutionListScope {
public:
    explicit ResolutionListScope(StyleObject &arguments) : reporter(arguments.getValArgs())
    {
        if (reporter == nullptr)
            return;
        outer = reporter->resolutionList;
        reporter->resolutionList = arguments.isReporting() ? &own : nullptr;
    }
    ~ResolutionListScope()
    {
        if (reporter != nullptr)
            reporter->resolutionList = outer;
    }
    ResolutionListScope(const ResolutionListScope &) = delete;
    ResolutionListScope &operator=(const ResolutionListScope &) = delete;

private:
    StyleReporter *reporter;
    std::unordered_set<std::wstring> *outer = nullptr;
    std::unordered_set<std::wstring> own;
};

}  // namespace

bool checkCrossFadeArguments(StyleObject &arguments)
{
    arguments.getTokens();
    const bool prefixed = hasPrefixedFunctionName(arguments);
    const uint64_t saved = arguments.getPos();
    {
        StyleListMatcher images(&arguments, StyleListMatcher::commaItems, matchImage, 2, 2, nullptr);
        bool old = false;
        {
            StyleObjectQuietGuard quiet(arguments);
            old = images.run() && arguments.acceptComma() && matchPercentage(arguments);
        }
        arguments.restorePos(saved);
        if (old) {
            // Checked once more with messages, now that the form is known.
            StyleListMatcher again(&arguments, StyleListMatcher::commaItems, matchImage, 2, 2, nullptr);
            again.run();
            arguments.acceptComma();
            matchPercentage(arguments);
            if (!prefixed)
                giveFunctionNote(arguments,
                                 {CheckMessage::cssCrossFadeOldNote, L"css_cross_fade_old_function_compat_msgcount", 1,
                                  nullptr, Place::function});
            return arguments.accept();
        }
    }
    StyleListMatcher items(&arguments, StyleListMatcher::commaItems, matchCrossFadeImage, 1, 0, nullptr);
    items.setExpected(textRow(TextRow::cssValuesCrossFadeImageExpected));
    if (!items.run())
        return false;
    if (!prefixed)
        giveFunctionNote(arguments, {CheckMessage::cssCrossFadeNewNote, L"css_cross_fade_spec_function_compat_msgcount",
                                     3, nullptr, Place::function});
    return true;
}

bool checkElementArguments(StyleObject &arguments)
{
    const StyleFunctionObject *function = functionOfArguments(arguments);
    if (function == nullptr || function->getFunctionPrefixKind() != 4)
        giveFunctionNote(arguments, {CheckMessage::cssElementNote, L"css_element_func_compat_msgcount", 3, L"element()",
                                     Place::name});
    arguments.getTokens();
    return matchElementArgument(arguments);
}

bool checkImageArguments(StyleObject &arguments)
{
    giveFunctionNote(
        arguments, {CheckMessage::cssImageFunctionNote, L"css_image_func_compat_msgcount", 3, L"image()", Place::name});
    return consumeNonEmptyArguments(arguments);
}

// Every engine has shipped image-set() since 2023: no support note.
bool checkImageSetArguments(StyleObject &arguments)
{
    const ResolutionListScope scope(arguments);
    StyleListMatcher options(&arguments, StyleListMatcher::commaItems, matchImageSetOption, 1, 0, nullptr);
    options.setExpected(L"<image-set-option> value");
    options.setReportMissingComma();
    return options.run();
}

bool checkColorContrastArguments(StyleObject &arguments)
{
    if (arguments.isReporting() && arguments.countNote(L"css_color_contrast_function_compat_msgcount", 3)) {
        const LocStore where = functionNotePlace(arguments, Place::function);
        arguments.reportAt(CheckMessage::cssColorContrastRenamed, where.isValid() ? &where : nullptr);
    }
    return consumeNonEmptyArguments(arguments);
}

// Every engine has shipped color-mix() since 2023: no support note.
bool checkColorMixArguments(StyleObject &arguments)
{
    arguments.getTokens();
    const uint64_t saved = arguments.getPos();
    // The method may be left out (oklab then); one colour or more are mixed.
    const StyleValueToken *first = arguments.peekToken();
    if (first != nullptr && arguments.isKeyword(*first, L"in"sv) &&
        (!matchColorInterpolationMethod(arguments) || !expectComma(arguments)))
        return arguments.restorePos(saved);
    StyleListMatcher colours(&arguments, StyleListMatcher::commaItems, matchMixedColor, 1, UINT64_MAX, nullptr);
    colours.setExpected(textRow(TextRow::cssValuesCrossFadeColorExpected));
    return colours.run() || arguments.restorePos(saved);
}

bool checkContrastColorArguments(StyleObject &arguments)
{
    recordFunctionResultType(arguments, StyleValueTypeCode::color);
    giveFunctionNote(arguments, {CheckMessage::cssContrastColorNote, L"css_contrast_color_function_compat_msgcount", 3,
                                 L"contrast-color()", Place::function});
    if (arguments.getValArgs() != nullptr && arguments.getValArgs()->accessibilityOptions().accessibility)
        giveFunctionNote(arguments, {CheckMessage::cssContrastColorAccess,
                                     L"css_contrast_color_function_access_msgcount", 3, L"", Place::function});
    arguments.getTokens();
    return matchColor(arguments);
}

bool checkDeviceCmykArguments(StyleObject &arguments)
{
    if (functionHasPlaces(arguments))
        giveFunctionNote(arguments, {CheckMessage::cssDeviceCmykNote, L"css_device_cmyk_function_compat_msgcount", 3,
                                     L"", Place::name});
    arguments.getTokens();
    arguments.moveToEnd();
    return arguments.accept();
}

bool checkLightDarkArguments(StyleObject &arguments)
{
    if (compatibilityNotes(arguments))
        giveFunctionNote(arguments, {CheckMessage::cssLightDarkNote, L"css_color_light_dark_func_compat_msgcount", 1,
                                     L"light-dark()", Place::name});
    arguments.getTokens();
    StyleListMatcher colours(&arguments, StyleListMatcher::commaItems, matchColor, 2, 2, nullptr);
    colours.setExpected(L"<color> value");
    colours.setReportMissingComma();
    return colours.run();
}
