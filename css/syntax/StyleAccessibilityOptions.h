#pragma once
// The run's options that the accessibility notes on CSS read. The reporters below the engine
// hand them over (StyleReporter); the CSS adapter fills them from the run,
// and tests set them directly. All off by default, so that a reporter that does not know the
// run gives no note.

struct StyleAccessibilityOptions {
    bool accessibility = false;   // accessibility checking
    bool wcag2 = false;           // WCAG 2 checking
    bool levelA = false;          // WCAG 2 Level A
    bool levelAA = false;         // WCAG 2 Level AA
    bool levelAAA = false;        // WCAG 2 Level AAA
    bool wcag2Option512 = false;  // the WCAG 2 option of validatorflags3 (0x200); implies wcag2
    bool mobile = false;          // mobile checking

    bool wcag2Accessibility() const { return accessibility && wcag2; }
    bool accessibilityOption512() const { return accessibility && wcag2Option512; }
};
