// The property advisories and the prefixed-form notes through qmcheck --css with the built
// configuration: widths, max-width on images, floats, font settings, background images, the
// background-repeat-x/-y pair, display, SVG-only rules, and prefixed names that are never errors
// outside --std.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

std::string listed(const char *sheet, std::vector<std::string> options = {})
{
    std::vector<std::string> args = listEverything("%msgid%|%linenum%:%colnum%|%type%|%msgtext%");
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), {"--css", "a.css"});
    return qmcheckOnFiles("qm_css_advice", {{"a.css", sheet}}, args).out;
}

}  // namespace

TEST(CssPropertyAdvisoriesEndToEnd, TheHandlersAdviseOnTheirValues)
{
    struct Case {
        const char *sheet;
        std::vector<std::string> options;
        Expectation expected;
    };
    const Case cases[] = {
        // 100vw once a document; 100vh and a height of 100vw say nothing.
        {"div { width: 100vw }\np { width: 100VW }\n",
         {},
         {"2021030602", 1,
          "|1:14|warning|CSS width values of 100vw can cause a useless horizontal scrollbar if a classic "
          "vertical scrollbar is present. Visit https://www.quillmark.example/?r=100vw for more information. This "
          "message "
          "is displayed only once."}},
        {"div { width: 100vh; height: 100vw }\n", {}, {"2021030602", 0, nullptr}},
        // max-width: 100% for images without a height in the rule.
        {"img { max-width: 100% }\n",
         {},
         {"2018041100", 1,
          "|1:18|message|Use \"height: auto\" to maintain the aspect ratio of scaled images when using "
          "\"max-width: 100%\". This message is displayed only once."}},
        {"img { max-width: 100%; height: auto }\n", {}, {"2018041100", 0, nullptr}},
        {".logo, * { max-width: 100% }\n", {}, {"2018041100", 1, nullptr}},
        {"p { max-width: 100% }\n", {}, {"2018041100", 0, nullptr}},
        // The zoom notes at Level AA, not for "none".
        {"p { max-width: 20em } p { max-width: 30em } q { max-height: none }\n",
         {"-a"},
         {"2023041400", 1,
          "|1:16|warning|Ensure that elements set with a max-width are not truncated and/or do not "
          "obscure other content when the page is zoomed to increase text size. [AA, 1.4.4]."}},
        {"q { max-height: none }\n", {"-a"}, {"2023041401", 0, nullptr}},
        // float: three times with WCAG 2 accessibility checking.
        {"a { float: left } b { float: left } i { float: left } q { float: right }\n",
         {"-a"},
         {"2012030701", 3,
          "|1:5|message|Ensure that floating elements do not cause the page's visual presentation order "
          "to differ from its source code order [A, 1.3.2; C27] [A, 2.4.3; C27]. The visual order should match the "
          "source order."}},
        {"a { float: left }\n", {}, {"2012030701", 0, nullptr}},
        // background-repeat-x: three times, also for a valid value.
        {"a { background-repeat-x: repeat } b { background-repeat-y: no-repeat } i { background-repeat-x: repeat } "
         "q { background-repeat-x: repeat }\n",
         {},
         {"2018111205", 3,
          "|1:5|warning|The \"background-repeat-x\" and \"background-repeat-y\" properties are "
          "non-standard and not widely supported. For example, these properties are currently only known to be "
          "supported by Chrome. Use the standard \"background-repeat\" property instead. This message is displayed "
          "up to 3 times."}},
        // The font settings: the low-level notes once.
        {"p { font-feature-settings: \"liga\" } q { font-feature-settings: \"kern\" }\n",
         {},
         {"2018090401", 1,
          "|1:5|message|The \"font-feature-settings\" property is a low-level feature that should only be "
          "used when there is no other way to use an OpenType font feature."}},
        {"p { font-variation-settings: \"wght\" 700 }\n",
         {},
         {"2018090503", 1,
          "|1:5|message|Font settings made using the \"font-variation-settings\" property will always "
          "override those set using the corresponding basic font properties (like \"font-weight\" and "
          "\"font-style\") no matter where they appear in the cascade."}},
        {"p { font-variation-settings: \"wght\" 700 }\n", {}, {"2018090502", 1, nullptr}},
        // Background images: the mobile tip once for url() images only; the accessibility note.
        {"a { background-image: linear-gradient(red, blue) }\n", {}, {"2013090609", 0, nullptr}},
        {"a { background: url(a.png) } b { background-image: url(b.png) }\n",
         {},
         {"2013090609", 1,
          "|1:5|message|[Tip] Keep any downloaded background images to a minimum because they decrease "
          "performance and increase data transfer."}},
        {"a { background: url(a.png) }\n", {"-m"}, {"2013090609", 0, nullptr}},
        {"a { background-image: linear-gradient(red, blue) }\n",
         {"-a"},
         {"2018112104", 1,
          "|1:5|message|Assistive technology cannot parse background images. If a background image "
          "contains information or colors that are critical to understanding the page's overall purpose then it is "
          "better to provide the information semantically in the document"}},
        // A colour alone, none and a CSS-wide keyword hold no image; a variable may hold one.
        {"a { background: black } b { background: rgb(0 0 0 / 50%) } i { background-image: none } "
         "q { background: inherit }\n",
         {"-a"},
         {"2018112104", 0, nullptr}},
        {"a { background: var(--hero) }\n", {"-a"}, {"2018112104", 1, "|1:5|message|"}},
        {"a { background: #fff -webkit-image-set(url(a.png) 1x) }\n", {"-a"}, {"2018112104", 1, nullptr}},
        {"a { background: -webkit-gradient(linear, left top, left bottom, from(#fff), to(#000)) }\n",
         {"-a"},
         {"2018112104", 1, nullptr}},
        {"a { background-image: -moz-image-rect(#sprite, 0, 10, 10, 0) }\n", {"-a"}, {"2018112104", 1, nullptr}},
        // display: the hint of a value that did not match.
        {"a { display: hidden }\n", {}, {"2010052000", 1, nullptr}},
    };
    for (const Case &c : cases) {
        std::string label = c.sheet;
        for (const std::string &o : c.options)
            label += " " + o;
        const std::string out = listed(c.sheet, c.options);
        expectMessages(out, c.expected, label);
    }
}

TEST(CssPropertyAdvisoriesEndToEnd, PrefixedFormsAreNotesAndSvgOnlyRulesAreSkipped)
{
    // A missing counterpart and a useless prefix: warnings, never errors outside --std.
    const std::string out = listed(
        "a { -webkit-user-select: none }\nb { -ms-font-feature-settings: normal }\ncircle { -webkit-mask: none }\n");
    expectMessages(out,
                   {"2016050603", 1,
                    "|1:5|warning|Because the \"-webkit-user-select\" property was used, it is recommended "
                    "that the following missing property be added (typically with the same value) for improved "
                    "compatibility: \"user-select\"."},
                   "counterpart");
    expectMessages(out, {"2018090400", 1, "|2:5|warning|The \"-ms-font-feature-settings\" vendor prefixed"}, "useless");
    // -webkit-mask wants mask unless the rule is for SVG-only elements.
    expectMessages(out, {"2018041800", 0, nullptr}, "svg");
    EXPECT_EQ(countOf(out, "|error|"), 0u) << out;
    expectMessages(listed("a { -webkit-mask: none }\n"),
                   {"2018041800", 1, "|1:5|warning|Because the \"-webkit-mask\" property was used"}, "html");
    // The mask properties need no prefix in any engine (Chrome 120, Firefox 53, Safari 15.4).
    const std::string unprefixed =
        listed("a { mask: none; mask-position: 0 0; mask-repeat: repeat; mask-size: auto }\n");
    expectMessages(unprefixed, {"2018041800", 0, nullptr}, "unprefixed");
    EXPECT_EQ(countOf(unprefixed, "-webkit-mask"), 0u) << unprefixed;
}
