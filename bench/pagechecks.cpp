// Whole-page checks on pathological pages: the built qmcheck validates, with accessibility,
// WCAG 2 level AA and Common Look and Feel checking on (a --veo file), a robots meta element of
// N directives, a page of N links (every link text goes to the CLF link list), an AMP page of N
// distinct amp- element names, a page of N elements with roles, and an ordinary 5 MB page. Each
// pathological page runs at N and 2N, so that the pair shows whether the time grows linearly.
// Time is the run's wall time; the peak resident set of the child is the counter "peak_bytes".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "QmcheckRun.h"

namespace {

// validatorflags2 as the configuration has it, with CLF checking added.
const char *const kClfOptions = "<zeqvalengineoptionsexport><validator validatorflags2=\"1066237984\"/>"
                                "</zeqvalengineoptionsexport>\n";

enum Page { robotsDirectives, manyLinks, ampNames, roles, ordinary };

const char *const pageNames[] = {"robots directives", "links", "distinct amp- names", "elements with roles",
                                 "5 MB page"};

std::string pageText(Page page, long count)
{
    const bool amp = page == ampNames;
    std::string text =
        std::string("<!DOCTYPE html>\n<html") + (amp ? " amp" : "") + " lang=\"en\"><head><title>t</title>";
    if (page == robotsDirectives) {
        text += "<meta name=\"robots\" content=\"";
        for (long i = 0; i < count; i++)
            text += i % 3 == 0 ? "noindex, " : i % 3 == 1 ? "nofollow, " : "max-snippet:5, ";
        text += "index\">";
    }
    text += "</head><body>\n";
    switch (page) {
    case robotsDirectives: text += "<p>x</p>"; break;
    case manyLinks:
        for (long i = 0; i < count; i++)
            text += "<a href=\"p" + std::to_string(i) + ".html\">Same text</a>\n";
        text += "<a href=\"#\">Home</a><a href=\"#\">Important Notices</a>";
        break;
    case ampNames:
        for (long i = 0; i < count; i++) {
            const std::string name = "amp-x" + std::to_string(i);
            text += "<" + name + " layout=\"fill\"></" + name + ">\n";
        }
        break;
    case roles:
        for (long i = 0; i < count; i++)
            text += "<div role=\"button\" tabindex=\"0\" aria-pressed=\"false\">b</div><ul role=\"list\"><li>i</li>"
                    "</ul><span role=\"img\" aria-label=\"x\"></span>\n";
        break;
    case ordinary:
        while (text.size() < (5u << 20)) {
            text += "<h1>T</h1><h2>S</h2><nav><ul><li><a href=\"a.html\">Home</a></li><li><a href=\"b.html\">Help</a>"
                    "</li></ul></nav><table><tbody><tr><th id=\"a\">A</th></tr><tr><td headers=\"a\">1</td></tr>"
                    "</tbody></table>\n<form><label for=\"q\">Q</label><input id=\"q\" aria-required=\"true\"></form>\n"
                    "<p><a href=\"x.html\">link</a> <b>bold</b> <img src=\"i.png\" alt=\"i\"> text</p>\n";
        }
        break;
    }
    return text + "\n</body></html>\n";
}

void BM_PageChecks(benchmark::State &state)
{
    const auto page = static_cast<Page>(state.range(0));
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::string path = (folder / "qm_bench_pagechecks.html").string();
    const std::string options = (folder / "qm_bench_pagechecks.veo").string();
    if (!qmbench::writeFile(path, pageText(page, state.range(1))) || !qmbench::writeFile(options, kClfOptions)) {
        state.SkipWithError("cannot write the page");
        return;
    }
    long long peak = 0;
    for (auto _ : state) {
        peak = qmbench::peakOfQmcheckRun(path, {"--veo", options, "-a", "--wcag2=2"});
        if (peak < 0) {
            state.SkipWithError("qmcheck did not finish");
            break;
        }
    }
    state.SetLabel(pageNames[page]);
    state.counters["peak_bytes"] = static_cast<double>(peak);
    std::filesystem::remove(path);
    std::filesystem::remove(options);
}

}  // namespace

BENCHMARK(BM_PageChecks)
    ->Args({robotsDirectives, 50000})
    ->Args({robotsDirectives, 100000})
    ->Args({manyLinks, 10000})
    ->Args({manyLinks, 20000})
    ->Args({ampNames, 5000})
    ->Args({ampNames, 10000})
    ->Args({roles, 10000})
    ->Args({roles, 20000})
    ->Args({ordinary, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
