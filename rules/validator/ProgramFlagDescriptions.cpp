/*
 * Turns a program flag's number into the text that describes it. Two constant tables hold the
 * data: one pairs single flags with their descriptions, the other gives ranges of flags a shared
 * "not used" text. The lookup scans the first table, then the second, and falls back to a plain
 * "(not used)", so every number gets an answer. Nothing is modified or allocated, so calls need no
 * setup and can come in any order.
 */
#include "rules/validator/ProgramFlagDescriptions.h"

namespace {

// The descriptions of the program flags 1 to 135 and 600 to 615.
struct FlagDescription {
    // The key of the lookup, compared for equality. It should occur once in the table, since the
    // scan stops at the first match and a second entry would never be reached.
    int32_t flag;
    // Points to a string literal, which lives as long as the program. The lookup hands this
    // pointer out directly, so an entry must not point to a temporary buffer.
    const wchar_t *text;
};

// The ascending order only helps the reader; the scan does not rely on it, and gaps are fine. A
// flag listed here must not also be covered by a retired range, because this table is searched
// first and would hide the retired text. When a flag goes out of use, its entry has to be removed
// here before a range below can take effect.
const FlagDescription kFlagsInUse[] = {
    {10, L"Comment message about how to disable messages using flags"},
    {12, L"Set validation priority to low for \"background work\""},
    {19, L"Comment messages for HTML editor proprietary attributes"},
    {31, L"Message for certain elements contained in another element with the same name"},
    {33, L"Message if certain attribute values have leading or trailing spaces"},
    {55, L"Warning if certain block-level elements used in certain other block-level elements"},
    {56, L"Warning if certain block-level elements used in a <p> element"},
    {58, L"Uncheck to force \"errors only\" validation"},
    {59, L"Uncheck to force \"errors and warnings only\" validation"},
    {61, L"Check spelling of certain att values like \"alt\" and \"summary\""},
    {65, L"Warning message if DOCTYPE is not recognized"},
    {66, L"Accessibility - message if <frame> or <iframe> used without \"longdesc\" att"},
    {73, L"Accessibility - message if Section 508 or WCAG checking is off"},
    {74, L"Errors if certain non-XHTML 1.1 elements are used in an XHTML 1.1 doc"},
    {76, L"Errors if non-strict HTML 4 elements used in a strict HTML 4 doc"},
    {78, L"Recognize certain DOCTYPEs with omitted URIs"},
    {80, L"Errors if certain non-XHTML 1.1 atts are used in an XHTML 1.1 doc"},
    {81, L"Errors if certain non-strict HTML 4 atts are used in a strict HTML 4 doc"},
    {82, L"Errors if certain non-strict XHTML 1.0 atts are used in a strict XHTML 1.0 doc"},
    {83, L"Errors if certain non-strict XHTML 1.0 elements are used in a strict XHTML 1.0 doc"},
    {100, L"Recognize certain DOCTYPEs with relative URIs"},
    {101, L"Errors if certain non-XHTML Basic elements are used in an XHTML Basic document"},
    {112, L"Uncheck to force \"HTML Tidy messages only\" validation"},
    {113, L"Display a random search engine tip"},
    {115, L"Uncheck to force \"Nsgmls messages only\" validation"},
    {116, L"Uncheck to ignore elements that begin with \"cf\" (ignore CFML)"},
    {117, L"Image dimension checking where possible"},
    {118, L"Messages if certain text content has preceding or trailing whitespace"},
    {119, L"Check for duplicate control names in forms"},
    {120, L"Recognizes certain XHTML Mobile DOCTYPEs"},
    {121, L"Messages for obsolete HTML5 elements (for pre-HTML5 documents)"},
    {122, L"Messages for obsolete HTML5 attributes (for pre-HTML5 documents)"},
    {123, L"General compatibility messages for HTML5 elements and attributes"},
    {124, L"Display a random accessibility tip (when accessibility checking is on)"},
    {125, L"Suppress legacy ICRA label checking"},
    {127, L"HTML5 DOCTYPE disables proprietary browser extension categories"},
    {128, L"Omitted end tag messages"},
    {129, L"Warnings for HTML5 attributes in non-HTML5 documents"},
    {132, L"Omitted start tag messages"},
    {133, L"Display a random mobility tip (when mobility messages enabled)"},
    {611, L"Proprietary CSS property messages (for properties starting with \"-\")"},
    {612, L"Messages for duplicate property definitions in style blocks"},
};

// A run of neighbouring flags that share one text. Both ends belong to the range, so a single flag
// is written with first equal to last, as in {62, 62}, while {5, 7} covers 5, 6 and 7. The ranges
// do not overlap, so their order in the table has no effect on the answer.
struct RetiredFlags {
    int32_t first;
    int32_t last;
    const wchar_t *text;
};

// Every flag neither in use nor listed here is "(not used)".
const RetiredFlags kRetiredFlags[] = {
    {1, 2, L"(not used; obsolete in v21+)"},      {62, 62, L"(not used; obsolete in v21+)"},
    {97, 97, L"(not used; obsolete in v21+)"},    {131, 131, L"(not used; obsolete in v21+)"},
    {134, 135, L"(not used; obsolete in v21+)"},  {601, 603, L"(not used; obsolete in v21+)"},
    {5, 7, L"(not used in v21+)"},                {9, 9, L"(not used in v21+)"},
    {53, 53, L"(not used in v21+)"},              {67, 67, L"(not used in v21+)"},
    {90, 90, L"(not used in v21+)"},              {3, 3, L"(not used in v20.02+)"},
    {4, 4, L"(not used; obsolete in v17.04+)"},   {8, 8, L"(not used in v14+)"},
    {114, 114, L"(not used; obsolete in v24.00+)"}, {615, 615, L"(not used; obsolete in v24.00+)"},
    {605, 605, L"(not used; obsolete in v24+)"},  {606, 606, L"(not used; obsolete in v23.01+)"},
    {613, 614, L"(not used; obsolete in v23.01+)"}, {607, 608, L"(not used; obsolete in v21.01+)"},
    {609, 609, L"(not used; obsolete in v15+)"},  {610, 610, L"(not used; obsolete in v25+)"},
};

}  // namespace

// Accepts any number, including zero, negatives and those between the two blocks of flags, and
// never returns null. The caller gets a pointer to constant text and must not free it.
const wchar_t *programFlagDescription(int32_t flag)
{
    for (const FlagDescription &entry : kFlagsInUse)
        if (entry.flag == flag) return entry.text;
    // Flag 6 is not in the first table but lies within {5, 7}, so it gets "(not used in v21+)".
    for (const RetiredFlags &range : kRetiredFlags)
        if (flag >= range.first && flag <= range.last) return range.text;
    // Flag 604 ends here: it falls between the ranges {601, 603} and {605, 605}.
    return L"(not used)";
}
