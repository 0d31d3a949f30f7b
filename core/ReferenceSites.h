#pragma once
// Hosts of the outside pages that messages point to; settings of the build (-D on the compiler
// line replaces them). The paths stay with the messages that use them.

// The outside reference site for web technologies.
#ifndef QM_WEB_REFERENCE_SITE
#define QM_WEB_REFERENCE_SITE "https://developer.mozilla.org"
#endif
// The product's own web site.
#ifndef QM_PRODUCT_SITE
#define QM_PRODUCT_SITE "https://www.quillmark.example"
#endif
// The site of the accessibility guidelines, their techniques and understanding documents.
#ifndef QM_ACCESSIBILITY_GUIDELINES_SITE
#define QM_ACCESSIBILITY_GUIDELINES_SITE "https://www.w3.org"
#endif
// The article on text sizes given in viewport units and zooming.
#ifndef QM_FLUID_TYPE_ARTICLE_SITE
#define QM_FLUID_TYPE_ARTICLE_SITE "https://articles.example"
#endif
// The issue tracker of the CSS working group's drafts.
#ifndef QM_CSS_ISSUES_SITE
#define QM_CSS_ISSUES_SITE "https://github.com"
#endif

// The article on designing focus indicators people can see.
#ifndef QM_FOCUS_INDICATOR_ARTICLE_SITE
#define QM_FOCUS_INDICATOR_ARTICLE_SITE "https://articles.example"
#endif

// The browser maker's announcements (the deprecation of high-contrast-adjust).
#ifndef QM_VENDOR_ANNOUNCEMENT_SITE
#define QM_VENDOR_ANNOUNCEMENT_SITE "https://blogs.example"
#endif
// A page of examples of moving text in CSS (the obsolete marquee properties).
#ifndef QM_MARQUEE_EXAMPLES_SITE
#define QM_MARQUEE_EXAMPLES_SITE "https://articles.example"
#endif
// An outside guide to the flexible box layout.
#ifndef QM_FLEXBOX_GUIDE_SITE
#define QM_FLEXBOX_GUIDE_SITE "https://articles.example"
#endif

#define QM_WIDE_(text) L##text
#define QM_WIDE(text) QM_WIDE_(text)
