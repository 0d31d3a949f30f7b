// Server-side code in markup: the markers that stand for collapsed sections and the tests on
// them.
#include <cwchar>

#include "api/FlagValues.h"
#include "core/StrStore.h"
#include "core/WideText.h"
#include "engine/ValEngine.h"

namespace {

struct Marker {
    const wchar_t *text;
    size_t length;
};

constexpr Marker kAsp{L"!ASP!", 5};
constexpr Marker kPhp{L"!PHP!", 5};
constexpr Marker kSsi{L"!SSI!", 5};
constexpr Marker kMiva{L"!MIVA!", 6};
constexpr Marker kCf{L"!CF!", 4};

bool endsWithText(const wchar_t *text, size_t length, const Marker &marker)
{
    return length >= marker.length && std::wcsncmp(text + length - marker.length, marker.text, marker.length) == 0;
}

bool hasTemplateExpression(const wchar_t *text)
{
    const wchar_t *open = std::wcsstr(text, L"{{");
    return open != nullptr && std::wcsstr(open + 2, L"}}") != nullptr;
}

}  // namespace

// The markers whose kind of server code the run handles, in test order.
static int enabledMarkers(const ValEngine &engine, const Marker **out)
{
    int n = 0;
    if (engine.isOptionSet(kFlagValidator, 0x100))
        out[n++] = &kAsp;
    if (engine.isOptionSet(kFlagValidator, 0x4000))
        out[n++] = &kPhp;
    if (engine.serverCodeMarkerSwitch != 0)
        out[n++] = &kSsi;
    if (engine.isMivaDocument())
        out[n++] = &kMiva;
    if (engine.isServerSideCodeOption())
        out[n++] = &kCf;
    return n;
}

bool ValEngine::findServerCodeMarker(const wchar_t *text, int mode) const
{
    if (text == nullptr || (mode != 1 && mode != 2 && mode != 4 && mode != 8))
        return false;
    const Marker *markers[5];
    const int n = enabledMarkers(*this, markers);
    const size_t length = std::wcslen(text);
    for (int i = 0; i < n; i++) {
        const Marker &m = *markers[i];
        switch (mode) {
        case 1:
            if (std::wcsstr(text, m.text) != nullptr)
                return true;
            break;
        case 2:
            if (std::wcsncmp(text, m.text, m.length) == 0)
                return true;
            break;
        case 4:
            if (endsWithText(text, length, m))
                return true;
            break;
        default:
            if (std::wcscmp(text, m.text) == 0)
                return true;
            break;
        }
    }
    return mode == 1 && isAngularJsChecking() && hasTemplateExpression(text);
}

void ValEngine::removeServerCodeMarkers(StrStore &text) const
{
    if (serverCodeCount <= 0 || text.isEmpty())
        return;
    const Marker *markers[5];
    const int n = enabledMarkers(*this, markers);
    for (int i = 0; i < n; i++)
        if (text.find(markers[i]->text) >= 0)
            text.replaceAll(markers[i]->text, L"");
}

bool ValEngine::containsPhpInSource(const StrStoreBase &text) const
{
    return hasResponseHeaders == 0 && text.find(L"<?php") >= 0;
}
