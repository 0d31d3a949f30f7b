// Programs 16384, 524288 and 1048576: percent widths and heights of images, percent widths
// above 100% of tables and images, and image formats that need accessibility care or are not
// supported everywhere (by the extension of src).
#include <string>

#include "checks/programs/CheckKit.h"
#include "checks/programs/ListTableImagePrograms.h"
#include "core/LocStore.h"
#include "core/StrStore.h"
#include "core/WideText.h"
#include "engine/CheckReport.h"
#include "engine/EngineOptionTests.h"
#include "engine/MessageNotes.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "rules/general/StringChecks.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "text/FilePaths.h"

namespace {

using checks::CurrentTag;

// A null attribute answers false, so callers may pass what current.at() gave for an attribute the
// tag lacks. Only the result 1 counts as a percentage.
bool isPercent(InterpreterW &interpreter, const TagDisAtt *attribute)
{
    if (attribute == nullptr)
        return false;
    const StrStore value(attribute->resolvedValue());
    return checkStringExRP(interpreter, 0, 9, &value) == 1;
}

// The browser support note of a feature, while reference links are on.
StrStore supportNote(ValEngine &engine, const wchar_t *feature)
{
    // The note goes back by value. A caller that hands its getString() to a message has to keep
    // the returned store alive until the message is out.
    StrStore note;
    appendCaniuseNote(engine, note, feature, 0);
    return note;
}

}  // namespace

namespace checks {

// Gives at most one message per tag, even when both width and height are percentages.
int64_t runProgram16384(InterpreterW &interpreter)
{
    CurrentTag current(interpreter);
    if (!current.ok())
        return 0;
    // An index of 0 or below is treated as "the tag has no such attribute" here and in the choice
    // of the place below.
    const int64_t width = current.find(L"width"), height = current.find(L"height");
    if (width <= 0 && height <= 0)
        return 0;
    if (!isPercent(interpreter, current.at(width)) && !isPercent(interpreter, current.at(height)))
        return 0;
    // The counter is touched only after every test has passed, so tags without a percentage use up
    // none of the allowance. A count above 3 ends the program silently.
    if (incrementMsgCount(interpreter, L"imgheightorwidthpercentused_msgcount") > 3)
        return 0;
    // Picks the lower index of the attributes present: width 4 and height 2 give 2, while width 3
    // and height 0 give 3.
    const int64_t first = width > 0 && (height <= 0 || width < height) ? width : height;
    const LocStore place = current.valuePlace(first);
    report(interpreter,
           isHtml5DocType(*current.engine) ? CheckMessage::imageSizePercentHtml5 : CheckMessage::imageSizePercent,
           &place, {.text1 = current.name()});
    return 0;
}

int64_t runProgram524288(InterpreterW &interpreter)
{
    CurrentTag current(interpreter);
    if (!current.ok() || !isOutputFlag0x800(*current.engine))
        return 0;
    // This flag selects both the counter and the message below. A tag that is neither table nor
    // img leaves here.
    const bool table = equalsNoCase(current.name(), L"table");
    if (!table && !equalsNoCase(current.name(), L"img"))
        return 0;
    const int64_t width = current.find(L"width");
    const TagDisAtt *attribute = current.at(width);
    if (attribute == nullptr)
        return 0;
    const StrStore value(attribute->resolvedValue());
    if (checkStringExRP(interpreter, 0x393, 10, &value) != 1)
        return 0;
    // Tables and images count separately, so a message about a wide table does not silence the
    // first one about a wide image.
    if (incrementMsgCount(interpreter, table ? L"tablewidthattvalgt100percent_msgcount"
                                             : L"imgwidthattvalgt100percent_msgcount") > 1)
        return 0;
    const LocStore place = current.valuePlace(width);
    report(interpreter, table ? CheckMessage::tableWidthOver100Percent : CheckMessage::imageWidthOver100Percent, &place,
           {.text1 = current.name()});
    return 0;
}

// Chooses by the lower-cased extension of src. The branches exclude each other, and an extension
// without a branch ends with no message.
int64_t runProgram1048576(InterpreterW &interpreter)
{
    CurrentTag current(interpreter);
    if (!current.ok())
        return 0;
    // An input can carry src as well, for its image type; the type itself is not looked at here.
    if (!equalsNoCase(current.name(), L"img") && !equalsNoCase(current.name(), L"input"))
        return 0;
    const int64_t src = current.find(L"src");
    const TagDisAtt *attribute = current.at(src);
    if (attribute == nullptr)
        return 0;
    StrStore extension;
    getFileExtension(extension, attribute->resolvedValue().getString(), 6);
    // The extensions compared below have three or four characters ("bmp", "webp"), so a shorter,
    // longer or empty one cannot match and leaves before any further work.
    if (extension.length() < 3 || extension.length() > 4)
        return 0;
    // The comparisons below are exact, so without this step "GIF" would match no branch.
    extension.toLowerCase();
    const std::wstring ext(extension.getString(), extension.length());
    ValEngine &engine = *current.engine;
    const LocStore place = current.valuePlace(src);
    const bool compat = isOutputFlag0x800(engine);
    const bool wcag2 = isWcag2Checking(engine);
    // The accessibility option is asked before the counter is raised, so nothing is counted while
    // that checking is off. Past a count of 1 it stays silent.
    auto animated = [&](const wchar_t *counter, CheckMessage wcag2Message, CheckMessage plainMessage) {
        if (!isAccessibilityChecking(engine) || incrementMsgCount(interpreter, counter) > 1)
            return;
        report(interpreter, wcag2 ? wcag2Message : plainMessage, &place);
    };
    // The note is held in a local because the message arguments only point at its text.
    auto format = [&](CheckMessage message, const wchar_t *feature) {
        const StrStore note = supportNote(engine, feature);
        report(interpreter, message, &place, {.text1 = note.getString()});
    };
    // An animated PNG can give two messages, one on accessibility and one on support. Each has its
    // own counter, so one does not use up the other's allowance.
    if (ext == L"apng") {
        animated(L"apng_image_accessibility_msgcount", CheckMessage::animatedPngWcag2, CheckMessage::animatedPng);
        if (compat && incrementMsgCount(interpreter, L"apng_image_compat_msgcount") <= 1)
            format(CheckMessage::apngSupport, L"APNG");
    } else if (ext == L"avif") {
        if (compat && incrementMsgCount(interpreter, L"avif_image_compat_msgcount") <= 1)
            format(CheckMessage::avifSupport, L"AVIF");
    } else if (ext == L"bmp") {
        // Unlike the APNG, AVIF and WebP support messages, this one depends on no option, only on
        // its counter.
        if (incrementMsgCount(interpreter, L"bmp_image_compat_msgcount") <= 1)
            report(interpreter, CheckMessage::bmpImage, &place);
    } else if (ext == L"gif") {
        animated(L"gif_image_accessibility_msgcount", CheckMessage::animatedGifWcag2, CheckMessage::animatedGif);
        if (incrementMsgCount(interpreter, L"gif_image_tip_msgcount") <= 1)
            report(interpreter, CheckMessage::gifImageTip, &place);
    } else if (ext == L"jxl") {
        // Goes out whether or not the compat flag is set, and up to a count of 3 where the AVIF
        // message stops at 1.
        if (incrementMsgCount(interpreter, L"jxl_image_format_compat_msgcount") <= 3)
            format(CheckMessage::jpegXlSupport, L"JPEG XL");
    } else if (ext == L"webp") {
        if (compat && incrementMsgCount(interpreter, L"webp_image_format_compat_msgcount") <= 3)
            format(CheckMessage::webpSupport, L"WebP");
    }
    return 0;
}

}  // namespace checks
