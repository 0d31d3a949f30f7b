// Generated, do not edit. OpenType feature tags, htmx and ARIA attribute names, pseudo-class and
// pseudo-element names. Every list ends with an empty entry.
#include "vocab/VocabularyLists.h"

// The registered feature tags, then those a higher-level font property controls.
const wchar_t *const openTypeFeatureTagList[openTypeFeatureTagCount + 1] = {
    L"aalt", L"abvf", L"abvm", L"abvs", L"afrc", L"akhn", L"blwf", L"blwm", L"blws", L"calt", L"case", L"ccmp", L"cfar",
    L"chws", L"cjct", L"clig", L"cpct", L"cpsp", L"cswh", L"curs", L"c2pc", L"c2sc", L"dist", L"dlig", L"dnom", L"dtls",
    L"expt", L"falt", L"fin2", L"fin3", L"fina", L"flac", L"frac", L"fwid", L"half", L"haln", L"halt", L"hist", L"hkna",
    L"hlig", L"hngl", L"hojo", L"hwid", L"init", L"isol", L"ital", L"jalt", L"jp78", L"jp83", L"jp90", L"jp04", L"kern",
    L"lfbd", L"liga", L"ljmo", L"lnum", L"locl", L"ltra", L"ltrm", L"mark", L"med2", L"medi", L"mgrk", L"mkmk", L"mset",
    L"nalt", L"nlck", L"nukt", L"numr", L"onum", L"opbd", L"ordn", L"ornm", L"palt", L"pcap", L"pkna", L"pnum", L"pref",
    L"pres", L"pstf", L"psts", L"pwid", L"qwid", L"rand", L"rclt", L"rkrf", L"rlig", L"rphf", L"rtbd", L"rtla", L"rtlm",
    L"ruby", L"rvrn", L"salt", L"sinf", L"size", L"smcp", L"smpl", L"ss01", L"ss02", L"ss03", L"ss04", L"ss05", L"ss06",
    L"ss07", L"ss08", L"ss09", L"ss10", L"ss11", L"ss12", L"ss13", L"ss14", L"ss15", L"ss16", L"ss17", L"ss18", L"ss19",
    L"ss20", L"ssty", L"stch", L"subs", L"sups", L"swsh", L"titl", L"tjmo", L"tnam", L"tnum", L"trad", L"twid", L"unic",
    L"valt", L"vatu", L"vchw", L"vert", L"vhal", L"vjmo", L"vkna", L"vkrn", L"vpal", L"vrt2", L"vrtr", L"zero", L"",
};

const wchar_t *const fontVariantFeatureTagList[fontVariantFeatureTagCount + 1] = {
    L"kern", L"vkrn", L"liga", L"clig", L"dlig", L"hlig", L"calt", L"subs", L"sups", L"smcp", L"c2sc", L"pcap", L"c2pc",
    L"unic", L"titl", L"lnum", L"onum", L"pnum", L"tnum", L"frac", L"afrc", L"ordn", L"zero", L"hist", L"salt", L"swsh",
    L"cswh", L"ornm", L"nalt", L"jp78", L"jp83", L"jp90", L"jp04", L"smpl", L"trad", L"fwid", L"pwid", L"ruby", L"",
};

const wchar_t *const htmxCoreAttributeList[htmxCoreAttributeCount + 1] = {
    L"hx-boost", L"hx-get",      L"hx-post",   L"hx-on",      L"hx-push-url", L"hx-select", L"hx-select-oob",
    L"hx-swap",  L"hx-swap-oob", L"hx-target", L"hx-trigger", L"hx-vals",     L"",
};

const wchar_t *const htmxAdditionalAttributeList[htmxAdditionalAttributeCount + 1] = {
    L"hx-confirm", L"hx-delete",   L"hx-disable",     L"hx-disinherit", L"hx-encoding",    L"hx-ext",
    L"hx-headers", L"hx-history",  L"hx-history-elt", L"hx-include",    L"hx-indicator",   L"hx-params",
    L"hx-patch",   L"hx-preserve", L"hx-prompt",      L"hx-put",        L"hx-replace-url", L"hx-request",
    L"hx-sse",     L"hx-sync",     L"hx-validate",    L"hx-vars",       L"hx-ws",          L"",
};

const wchar_t *const ariaAttributeList[ariaAttributeCount + 1] = {
    L"aria-activedescendant",
    L"aria-atomic",
    L"aria-autocomplete",
    L"aria-busy",
    L"aria-checked",
    L"aria-colcount",
    L"aria-colindex",
    L"aria-colspan",
    L"aria-controls",
    L"aria-current",
    L"aria-describedat",
    L"aria-describedby",
    L"aria-disabled",
    L"aria-dropeffect",
    L"aria-expanded",
    L"aria-flowto",
    L"aria-grabbed",
    L"aria-haspopup",
    L"aria-hidden",
    L"aria-invalid",
    L"aria-label",
    L"aria-labelledby",
    L"aria-level",
    L"aria-live",
    L"aria-modal",
    L"aria-multiline",
    L"aria-multiselectable",
    L"aria-orientation",
    L"aria-owns",
    L"aria-placeholder",
    L"aria-posinset",
    L"aria-pressed",
    L"aria-readonly",
    L"aria-relevant",
    L"aria-required",
    L"aria-roledescription",
    L"aria-rowcount",
    L"aria-rowindex",
    L"aria-rowspan",
    L"aria-selected",
    L"aria-setsize",
    L"aria-sort",
    L"aria-valuemax",
    L"aria-valuemin",
    L"aria-valuenow",
    L"aria-valuetext",
    L"aria-details",
    L"aria-errormessage",
    L"aria-keyshortcuts",
    L"",
};

namespace {

const wchar_t *const pseudoClasses1[] = {
    L"active", L"first-child", L"focus", L"hover", L"lang", L"link", L"visited", L"",
};

const wchar_t *const pseudoClasses2[] = {
    L"default",
    L"valid",
    L"invalid",
    L"in-range",
    L"out-of-range",
    L"required",
    L"optional",
    L"checked",
    L"indeterminate",
    L"empty",
    L"enabled",
    L"disabled",
    L"first-of-type",
    L"last-child",
    L"last-of-type",
    L"nth-child()",
    L"nth-last-child()",
    L"nth-of-type()",
    L"nth-last-of-type()",
    L"only-child",
    L"only-of-type",
    L"root",
    L"target",
    L"",
};

const wchar_t *const pseudoClasses3[] = {
    L"any-link",
    L"autofill",
    L"blank",
    L"buffering",
    L"current",
    L"drop",
    L"focus-within",
    L"focus-visible",
    L"future",
    L"is()",
    L"local-link",
    L"modal",
    L"muted",
    L"nth-col()",
    L"nth-last-col()",
    L"open",
    L"past",
    L"paused",
    L"placeholder-shown",
    L"playing",
    L"popover-open",
    L"read-only",
    L"read-write",
    L"scope",
    L"seeking",
    L"stalled",
    L"target-within",
    L"user-valid",
    L"user-invalid",
    L"volume-locked",
    L"",
};

const wchar_t *const pseudoClasses4[] = {
    L"autofill",
    L"defined",
    L"fullscreen",
    L"",
};

const wchar_t *const pseudoClasses5[] = {
    L"corner-present", L"decrement", L"double-button",  L"has-slotted",     L"increment", L"picture-in-picture",
    L"single-button",  L"state()",   L"target-current", L"window-inactive", L"",
};

const wchar_t *const pseudoElements1[] = {
    L"after", L"before", L"first-letter", L"first-line", L"",
};

const wchar_t *const pseudoElements2[] = {
    L"footnote-call",
    L"footnote-marker",
    L"",
};

const wchar_t *const pseudoElements3[] = {
    L"details-content", L"file-selector-button", L"grammar-error", L"marker", L"placeholder",
    L"selection",       L"spelling-error",       L"target-text",   L"",
};

const wchar_t *const pseudoElements4[] = {
    L"-moz-anonymous-block",
    L"-moz-anonymous-positioned-block",
    L"-moz-canvas",
    L"-moz-cell-content",
    L"-moz-color-swatch",
    L"-moz-focus-inner",
    L"-moz-focus-outer",
    L"-moz-inline-table",
    L"-moz-page",
    L"-moz-page-sequence",
    L"-moz-pagebreak",
    L"-moz-pagecontent",
    L"-moz-placeholder",
    L"-moz-progress-bar",
    L"-moz-range-progress",
    L"-moz-range-thumb",
    L"-moz-range-track",
    L"-moz-scrolled-canvas",
    L"-moz-scrolled-content",
    L"-moz-scrolled-page-sequence",
    L"-moz-selection",
    L"-moz-svg-foreign-content",
    L"-moz-table",
    L"-moz-table-cell",
    L"-moz-table-column",
    L"-moz-table-column-group",
    L"-moz-table-outer",
    L"-moz-table-row",
    L"-moz-table-row-group",
    L"-moz-viewport",
    L"-moz-viewport-scroll",
    L"-moz-xul-anonymous-block",
    L"",
};

const wchar_t *const pseudoElements5[] = {
    L"-ms-backdrop",
    L"-ms-browse",
    L"-ms-check",
    L"-ms-clear",
    L"-ms-expand",
    L"-ms-fill",
    L"-ms-fill-lower",
    L"-ms-fill-upper",
    L"-ms-input-placeholder",
    L"-ms-reveal",
    L"-ms-thumb",
    L"-ms-ticks-after",
    L"-ms-ticks-before",
    L"-ms-tooltip",
    L"-ms-track",
    L"-ms-value",
    L"",
};

const wchar_t *const pseudoElements6[] = {
    L"backdrop",      L"checkmark",           L"column", L"part", L"picker", L"picker-icon", L"scroll-button",
    L"scroll-marker", L"scroll-marker-group", L"",
};

const wchar_t *const pseudoElements7[] = {
    L"-webkit-details-marker",
    L"-webkit-file-upload-button",
    L"-webkit-inner-spin-button",
    L"-webkit-input-placeholder",
    L"-webkit-meter-bar",
    L"-webkit-meter-even-less-good-value",
    L"-webkit-meter-inner-element",
    L"-webkit-meter-optimum-value",
    L"-webkit-meter-suboptimum-value",
    L"-webkit-outer-spin-button",
    L"-webkit-progress-bar",
    L"-webkit-progress-inner-element",
    L"-webkit-progress-value",
    L"-webkit-search-cancel-button",
    L"-webkit-search-decoration",
    L"-webkit-search-results-button",
    L"-webkit-slider-runnable-track",
    L"-webkit-slider-thumb",
    L"",
};

const wchar_t *const pseudoElements8[] = {
    L"-webkit-scrollbar",       L"-webkit-scrollbar-button",
    L"-webkit-scrollbar-track", L"-webkit-scrollbar-track-piece",
    L"-webkit-scrollbar-thumb", L"-webkit-scrollbar-corner",
    L"-webkit-resizer",         L"",
};

const wchar_t *const pseudoElements9[] = {
    L"cue", L"cue()", L"cue-region", L"cue-region()", L"",
};

}  // namespace

// The vendor and scrollbar pseudo-class tables of the selector checks: not searched by the
// known-name tests.
const wchar_t *const pseudoClassesMozilla[] = {
    L"-moz-any()",
    L"-moz-any-link",
    L"-moz-bound-element",
    L"-moz-broken",
    L"-moz-drag-over",
    L"-moz-first-node",
    L"-moz-focusring",
    L"-moz-full-screen",
    L"-moz-full-screen-ancestor",
    L"-moz-handler-blocked",
    L"-moz-handler-crashed",
    L"-moz-handler-disabled",
    L"-moz-last-node",
    L"-moz-list-bullet",
    L"-moz-list-number",
    L"-moz-loading",
    L"-moz-locale-dir(ltr)",
    L"-moz-locale-dir(rtl)",
    L"-moz-lwtheme",
    L"-moz-lwtheme-brighttext",
    L"-moz-lwtheme-darktext",
    L"-moz-math-anonymous",
    L"-moz-math-stretchy",
    L"-moz-native-anonymous",
    L"-moz-only-whitespace",
    L"-moz-placeholder",
    L"-moz-read-only",
    L"-moz-read-write",
    L"-moz-submit-invalid",
    L"-moz-suppressed",
    L"-moz-system-metric(images-in-menus)",
    L"-moz-system-metric(mac-graphite-theme)",
    L"-moz-system-metric(scrollbar-end-backward)",
    L"-moz-system-metric(scrollbar-end-forward)",
    L"-moz-system-metric(scrollbar-start-backward)",
    L"-moz-system-metric(scrollbar-start-forward)",
    L"-moz-system-metric(scrollbar-thumb-proportional)",
    L"-moz-system-metric(touch-enabled)",
    L"-moz-system-metric(windows-default-theme)",
    L"-moz-tree-cell",
    L"-moz-tree-cell-text",
    L"-moz-tree-cell-text(hover)",
    L"-moz-tree-checkbox",
    L"-moz-tree-column",
    L"-moz-tree-drop-feedback",
    L"-moz-tree-image",
    L"-moz-tree-indentation",
    L"-moz-tree-line",
    L"-moz-tree-progressmeter",
    L"-moz-tree-row",
    L"-moz-tree-row(hover)",
    L"-moz-tree-separator",
    L"-moz-tree-twisty",
    L"-moz-ui-invalid",
    L"-moz-ui-valid",
    L"-moz-user-disabled",
    L"-moz-window-inactive",
    L"",
};

const wchar_t *const pseudoClassesMicrosoft[] = {
    L"-ms-fullscreen",
    L"-ms-input-placeholder",
    L"-ms-keyboard-active",
    L"",
};

const wchar_t *const pseudoClassesWebkit[] = {
    L"-webkit-animating-full-screen-transition",
    L"-webkit-any()",
    L"-webkit-any-link",
    L"-webkit-autofill",
    L"-webkit-autofill-strong-password",
    L"-webkit-drag",
    L"-webkit-full-page-media",
    L"-webkit-full-screen",
    L"-webkit-full-screen-ancestor",
    L"-webkit-full-screen-document",
    L"-webkit-full-screen-controls-hidden",
    L"",
};

const wchar_t *const pseudoClassesScrollbar[] = {
    L"horizontal",    L"vertical",      L"decrement", L"increment",      L"start",           L"end",
    L"double-button", L"single-button", L"no-button", L"corner-present", L"window-inactive", L"",
};

// Searched in this order; a functional name is written with "()".
const wchar_t *const *const pseudoClassLists[pseudoClassListCount] = {
    pseudoClasses1, pseudoClasses2, pseudoClasses3, pseudoClasses4, pseudoClasses5,
};

const wchar_t *const *const pseudoElementLists[pseudoElementListCount] = {
    pseudoElements1, pseudoElements2, pseudoElements3, pseudoElements4, pseudoElements5,
    pseudoElements6, pseudoElements7, pseudoElements8, pseudoElements9,
};
