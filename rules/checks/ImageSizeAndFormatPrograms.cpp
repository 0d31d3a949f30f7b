// Programs 16384, 524288 and 1048576: percent widths and heights of images, percent widths
// above 100% of tables and images, and image formats that need accessibility care or are not
// supported everywhere (by the extension of src).
#include <string>

#include "core/LocStore.h"
#include "core/StrStore.h"
#include "core/WideText.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "rules/checks/CurrentTag.h"
#include "rules/checks/ListTableImagePrograms.h"
#include "rules/interp/InterpreterW.h"
#include "text/FilePaths.h"

namespace {

// Three rule programs look at the tag the engine is on and add messages about its width, height or
// src. Each builds a CurrentTag, leaves early unless the tag and the attributes it needs are
// there, and reports through the interpreter; the return value is 0 whether or not anything was
// reported. Counters kept by name in the interpreter limit repeats, and they are bumped only after
// a tag has qualified, so tags without a finding do not use up the allowance. The engine's
// doctype, output flag 0x800 and its accessibility and WCAG settings decide which messages come
// into play.
const wchar_t *const kLinkF7 = L"https://www.w3.org/WAI/WCAG21/Techniques/failures/F7";
const wchar_t *const kLinkG152 = L"https://www.w3.org/WAI/WCAG21/Techniques/general/G152";

constexpr int32_t kCategoryGeneralCompatibility = 5;
constexpr int32_t kCategoryNotHtml5 = 24;
constexpr int32_t kCategoryAccessibility = 29;
constexpr int32_t kCategoryTips = 30;

using checks::CurrentTag;

// A missing attribute comes in as null and counts as not percent, which lets runProgram16384 test
// width and height without first asking which of them exists. The value itself is judged by the
// interpreter's numbered string check, and just the answer 1 is a match.
bool isPercent(InterpreterW &interpreter, const TagDisAtt *attribute)
{
    if (attribute == nullptr) return false;
    const StrStore value(attribute->resolvedValue());
    return interpreter.checkStringExRP(0, 9, &value) == 1;
}

// The WCAG sentence behind the animated-image messages.
void appendWcagReference(const ValEngine &engine, StrStore &text)
{
    // The criterion is quoted only under WCAG 2 checking, while both links follow in either case.
    // The closing note is given 1, which has to agree with the limit in the animated lambda of
    // runProgram1048576.
    if (engine.isWcag2Checking()) text.append(L"[A, 2.2.2; F7, G152]. ");
    text.append(L"Visit for ").append(kLinkF7).append(L" and ").append(kLinkG152).append(L" more information.");
    text.appendShownTimesNote(1);
}

}  // namespace

namespace checks {

int64_t runProgram16384(InterpreterW &interpreter)
{
    CurrentTag current(interpreter);
    if (!current.ok()) return 0;
    const int64_t width = current.find(L"width"), height = current.find(L"height");
    // A position of 0 or less stands for absent; one of the two attributes is enough to go on.
    if (width <= 0 && height <= 0) return 0;
    if (!isPercent(interpreter, current.at(width)) && !isPercent(interpreter, current.at(height))) return 0;
    // Counting comes after the percent test, so the fourth tag with a percent size is the first to
    // stay silent. The limit 3 is repeated in both appendShownTimesNote calls below and must
    // change with them.
    if (interpreter.incrementMsgCount(L"imgheightorwidthpercentused_msgcount") > 3) return 0;
    // Picks whichever attribute comes first in the tag. With width at 4 and height at 2, width <
    // height fails and height is taken; with width at 3 and height absent, height <= 0 settles it
    // for width.
    const int64_t first = width > 0 && (height <= 0 || width < height) ? width : height;
    const LocStore place = current.valuePlace(first);
    ValEngine &engine = *current.engine;
    const bool moreInfo = engine.showMoreInfoLinks();
    StrStore text(L"Using a percent value for the \"height\" or \"width\" attribute with the <");
    text.append(current.name());
    // HTML5 has its own wording, message number and category and returns inside this block, so the
    // HTML4 text below is not added to it.
    if (engine.isHtml5DocType()) {
        text.append(L"> element is not valid in HTML5 and may result in inconsistent rendering, especially when the "
                    L"images are in table cells.");
        if (moreInfo)
            text.appendWord(L"Specify these values as pixel sizes without a unit or percent. If you cannot express the "
                            L"width and/or height in pixels then use CSS instead.");
        text.appendShownTimesNote(3);
        interpreter.addWarningEx(0x4000101, 2020101100, kCategoryNotHtml5, text, &place);
        return 0;
    }
    text.append(L"> element is valid in HTML4 but may result in inconsistent rendering, especially when the images "
                L"are in table cells.");
    if (moreInfo)
        text.appendWord(L"Note that percent values are not valid in HTML5, only pixel sizes without a unit. If you "
                        L"cannot express the width and/or height in pixels then we recommend using CSS instead.");
    text.appendShownTimesNote(3);
    interpreter.addWarningEx(0x1, 2002080300, kCategoryGeneralCompatibility, text, &place);
    return 0;
}

int64_t runProgram524288(InterpreterW &interpreter)
{
    CurrentTag current(interpreter);
    // The order counts: the engine pointer is used only after ok() has passed.
    if (!current.ok() || !current.engine->isOutputFlag0x800()) return 0;
    const bool table = equalsNoCase(current.name(), L"table");
    if (!table && !equalsNoCase(current.name(), L"img")) return 0;
    const int64_t width = current.find(L"width");
    // A width that was not found is expected to come back as null here, and the program then ends.
    const TagDisAtt *attribute = current.at(width);
    if (attribute == nullptr) return 0;
    const StrStore value(attribute->resolvedValue());
    // Answers other than 1 end the program before a counter is touched.
    if (interpreter.checkStringExRP(0x393, 10, &value) != 1) return 0;
    // Tables and images have separate counters, so one message of each kind can appear: a second
    // wide table is silent, but the first wide image after it is still reported.
    if (interpreter.incrementMsgCount(table ? L"tablewidthattvalgt100percent_msgcount"
                                            : L"imgwidthattvalgt100percent_msgcount") > 1)
        return 0;
    StrStore text(L"Using a percent value greater than 100% with the <");
    text.append(current.name());
    text.append(L"> element may result in inconsistent rendering. Browsers such as Internet Explorer and Opera appear "
                L"to work with these values but Netscape and Mozilla do not (Netscape and Mozilla appear to treat the "
                L"value as 100%). Internet Explorer and Opera may make the ");
    text.append(table ? L"table" : L"image");
    text.append(L" width greater than the width of the client area, causing horizontal scroll bars to appear. "
                L"Consider using a width no greater than 100% because of compatibility issues and because it is "
                L"generally best to avoid horizontal scroll bars.");
    const LocStore place = current.valuePlace(width);
    interpreter.addInfoEx(0x1, table ? 2002092000 : 2002092001, kCategoryGeneralCompatibility, text, &place);
    return 0;
}

int64_t runProgram1048576(InterpreterW &interpreter)
{
    CurrentTag current(interpreter);
    if (!current.ok()) return 0;
    if (!equalsNoCase(current.name(), L"img") && !equalsNoCase(current.name(), L"input")) return 0;
    const int64_t src = current.find(L"src");
    const TagDisAtt *attribute = current.at(src);
    if (attribute == nullptr) return 0;
    StrStore extension;
    getFileExtension(extension, attribute->resolvedValue().getString(), 6);
    // The extensions compared below have three or four letters, so other lengths can stop here:
    // "js" ends the program, while "jpeg" passes and then matches no branch. A branch for a longer
    // extension needs this range widened too.
    if (extension.length() < 3 || extension.length() > 4) return 0;
    // The comparisons below are case-sensitive, so GIF has to become gif first.
    extension.toLowerCase();
    const std::wstring ext(extension.getString(), extension.length());
    ValEngine &engine = *current.engine;
    const LocStore place = current.valuePlace(src);
    const bool compat = engine.isOutputFlag0x800();
    const bool wcag2 = engine.isWcag2Checking();
    // Adds the accessibility note for the animated formats. The || keeps the counter untouched
    // while accessibility checking is off, and a count above 1 stops repeats. WCAG 2 checking
    // selects wcagId and 0x8011, otherwise plainId and 0x11 are used.
    auto animated = [&](const wchar_t *counter, int32_t wcagId, int32_t plainId, const wchar_t *sentence) {
        if (!engine.isAccessibilityChecking() || interpreter.incrementMsgCount(counter) > 1) return;
        StrStore text(sentence);
        appendWcagReference(engine, text);
        interpreter.addInfoEx(wcag2 ? 0x8011 : 0x11, wcag2 ? wcagId : plainId, kCategoryAccessibility, text, &place);
    };
    if (ext == L"apng") {
        animated(L"apng_image_accessibility_msgcount", 2020081400, 2020081401,
                 L"If using an animated PNG (APNG) image (or other animated or updating content), then ensure that it "
                 L"is accessible. For example, make sure that content that blinks for more than five seconds has a "
                 L"mechanism to pause. Also, set animated images to stop blinking within 5 seconds. ");
        // Independent of the accessibility note above, so one APNG can produce both messages.
        // compat stands before the counter so that a tag met without the flag does not use up the
        // single showing.
        if (compat && interpreter.incrementMsgCount(L"apng_image_compat_msgcount") <= 1) {
            StrStore text(L"Animated PNG (APNG) images are not supported by Edge 18- and Internet Explorer.");
            engine.appendCaniuseNote(text, L"APNG", 0);
            text.appendShownTimesNote(1);
            interpreter.addWarningEx(0x1, 2020081403, kCategoryGeneralCompatibility, text, &place);
        }
    } else if (ext == L"avif") {
        if (compat && interpreter.incrementMsgCount(L"avif_image_compat_msgcount") <= 1) {
            StrStore text(L"AVIF image support is gaining support but may not yet be widely supported.");
            engine.appendCaniuseNote(text, L"AVIF", 0);
            text.appendShownTimesNote(1);
            interpreter.addWarningEx(0x1, 2020092100, kCategoryGeneralCompatibility, text, &place);
        }
    } else if (ext == L"bmp") {
        // Unlike the APNG, AVIF and WebP warnings, this one does not depend on compat.
        if (interpreter.incrementMsgCount(L"bmp_image_compat_msgcount") <= 1) {
            StrStore text(L"BMP is a bitmap Microsoft Windows image format which may not display on non-Windows "
                          L"platforms. Furthermore, BMP images may not display with some browsers even if running on "
                          L"Windows. We recommend that all images be in GIF, JPG, or PNG format for maximum "
                          L"compatibility and efficiency (BMP images are comparatively large and inefficient).");
            text.appendShownTimesNote(1);
            interpreter.addWarningEx(0x1, 2002092400, kCategoryGeneralCompatibility, text, &place);
        }
    } else if (ext == L"gif") {
        animated(L"gif_image_accessibility_msgcount", 2011032800, 2011032801,
                 L"If using an animated GIF (or other animated or updating content), then ensure that it is accessible. "
                 L"For example, make sure that content that blinks for more than five seconds has a mechanism to "
                 L"pause. Also, set animated gif images to stop blinking within 5 seconds. ");
        // The tip has its own counter and no setting in front of it, so a GIF can get it even with
        // accessibility checking off.
        if (interpreter.incrementMsgCount(L"gif_image_tip_msgcount") <= 1) {
            StrStore text(L"Consider updating GIF images to PNG or WebP images to support more colors, better "
                          L"transparency, and better compression (smaller file sizes). However, PNG does not support "
                          L"animation (but APNG and WebP images do and they are also widely supported now).");
            text.appendShownTimesNote(1);
            interpreter.addInfoEx(0x1, 2023082600, kCategoryTips, text, &place);
        }
    } else if (ext == L"jxl") {
        // Shown up to three times instead of once, and without asking compat; the 3 here and the
        // one in the note below belong together.
        if (interpreter.incrementMsgCount(L"jxl_image_format_compat_msgcount") <= 3) {
            StrStore text(L"JPEG XL image support is relatively new and has limited support.");
            engine.appendCaniuseNote(text, L"JPEG XL", 0);
            text.appendShownTimesNote(3);
            interpreter.addWarningEx(0x1, 2023082505, kCategoryGeneralCompatibility, text, &place);
        }
    } else if (ext == L"webp") {
        // Three showings as for JPEG XL, but only with flag 0x800 on.
        if (compat && interpreter.incrementMsgCount(L"webp_image_format_compat_msgcount") <= 3) {
            StrStore text(L"WebP images are not supported by Edge 17-, Internet Explorer, Safari 13.1-, and iOS Safari "
                          L"13.5-.");
            engine.appendCaniuseNote(text, L"WebP", 0);
            text.appendShownTimesNote(3);
            interpreter.addWarningEx(0x1, 2020081402, kCategoryGeneralCompatibility, text, &place);
        }
    }
    // Extensions with no branch, such as png or jpg, arrive here without a message.
    return 0;
}

}  // namespace checks
