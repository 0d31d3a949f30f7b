#pragma once
// The CSS checker sits above the engine: the engine owns one per run but reaches it only
// through these calls, which the CSS library installs (installStyleChecker) at start-up.
// Without them a run has no CSS checker and style sheets are not checked.
#include <cstdint>

#include "core/LocStore.h"

class StrStoreEx;
class StyleChecker;
class ValEngine;

struct StyleCheckerCalls {
    StyleChecker *(*create)(ValEngine *engine) = nullptr;
    void (*destroy)(StyleChecker *checker) = nullptr;
    // Re-reads the checker's options before an HTML or style-sheet run.
    void (*refreshSettings)(StyleChecker *checker) = nullptr;
    // Checks the job's whole document as a style sheet.
    void (*checkStyleSheet)(StyleChecker *checker, uint32_t flags) = nullptr;
    // Checks the styles collected during an HTML run.
    void (*checkStyleRules)(StyleChecker *checker) = nullptr;
    // Parses a tag's style attribute; the tag's name entry places the messages. Answers the
    // parse's result.
    int (*parseStyleAttribute)(StyleChecker *checker, const StrStoreEx &tagName, const StrStoreEx &value,
                               uint32_t mode) = nullptr;
    // Parses the content of a <style> element (ampRuntime: an AMP document's runtime style).
    void (*parseStyleElement)(StyleChecker *checker, const StrStoreEx &text, bool ampRuntime) = nullptr;
    // Whether the style attribute parsed last declares the property (ASCII case ignored).
    bool (*hasStyleAttributeProperty)(StyleChecker *checker, const wchar_t *name) = nullptr;
    // Just after the last character of the CSS text parsed last; invalid when there is none.
    LocStore (*currentEndLocation)(StyleChecker *checker) = nullptr;
    // Whether an attribute's text is a media query list (mode 0), with the grammar's messages.
    bool (*checkMediaQueryList)(StyleChecker *checker, const StrStoreEx &text, uint32_t mode) = nullptr;
    // A text (an attribute's value) as the value of the property or "-qor-" pseudo-property,
    // through the property dispatch; flags StyleValueCheckFlag. Answers StyleValueAnswer.
    int (*checkValueAsProperty)(StyleChecker *checker, const wchar_t *property, const StrStoreEx &value,
                                uint32_t flags) = nullptr;
    // The url() links of a style attribute's value, added to the document's links ("CSS url()")
    // with their insecure-content notes.
    void (*collectStyleLinks)(StyleChecker *checker, const StrStoreEx &value) = nullptr;
};

namespace StyleValueCheckFlag {
enum : uint32_t {
    report = 0x1,  // the grammar's messages are given; otherwise it runs quietly
};
}

namespace StyleValueAnswer {
enum : int { valid = 0, invalid = 1, unknownProperty = 2, notAvailable = 3 };
}

void setStyleCheckerCalls(const StyleCheckerCalls &calls);
// Null until the CSS library is installed.
const StyleCheckerCalls *styleCheckerCalls();
