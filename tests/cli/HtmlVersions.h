// The DOCTYPEs of the HTML versions that end-to-end tests write their pages in.
#pragma once

// Groups the literals that a test needs to write a page in one HTML version and to know what kind
// of page it is. The struct is a plain aggregate filled by position, so reordering fields or
// inserting one in the middle shifts the initializers below, and the two adjacent bools would swap
// without a compile error. The constants are inline, so every translation unit shares one object
// per version, and the pointers in the array at the end identify a version by its address.
struct HtmlVersion {
    const char *name;
    const char *doctype;
    // Independent of frameset: XHTML 1.0 Frameset sets both flags, HTML5 sets neither.
    bool xhtml;
    // Set for the two Frameset DOCTYPEs, whose pages hold a frameset in place of a body; that is
    // why neither is in kBodyVersionsSince401.
    bool frameset;
};

inline constexpr HtmlVersion kHtml5 = {"HTML5", "<!DOCTYPE html>", false, false};
inline constexpr HtmlVersion kHtml401Strict = {
    "HTML 4.01 Strict",
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">", false, false};
inline constexpr HtmlVersion kHtml401 = {
    "HTML 4.01 Transitional",
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">", false,
    false};
inline constexpr HtmlVersion kHtml401Frameset = {
    "HTML 4.01 Frameset",
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\" \"http://www.w3.org/TR/html4/frameset.dtd\">", false,
    true};
inline constexpr HtmlVersion kXhtml10Strict = {"XHTML 1.0 Strict",
                                               "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                                               "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">",
                                               true, false};
inline constexpr HtmlVersion kXhtml10 = {"XHTML 1.0 Transitional",
                                         "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                                         "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">",
                                         true, false};
inline constexpr HtmlVersion kXhtml10Frameset = {"XHTML 1.0 Frameset",
                                                 "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Frameset//EN\" "
                                                 "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-frameset.dtd\">",
                                                 true, true};
inline constexpr HtmlVersion kXhtml11 = {
    "XHTML 1.1",
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">", true,
    false};
// This entry and HTML 2.0 have a body too but predate 4.01, so a loop over kBodyVersionsSince401
// does not reach them.
inline constexpr HtmlVersion kHtml32 = {"HTML 3.2", "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">", false,
                                        false};
inline constexpr HtmlVersion kHtml20 = {"HTML 2.0", "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML 2.0//EN\">", false,
                                        false};

// HTML5 and the 4.01 and XHTML versions whose pages have a body.
inline constexpr const HtmlVersion *kBodyVersionsSince401[] = {&kHtml5,         &kHtml401Strict, &kHtml401,
                                                               &kXhtml10Strict, &kXhtml10,       &kXhtml11};
