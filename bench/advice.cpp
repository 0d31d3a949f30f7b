// Content placement and attribute advice on pathological pages: the built qmcheck validates,
// with the default configuration, 100,000 nested <b> around a <div> (the block-in-inline walk),
// 100,000 nested empty <span> (the walk for elements without text), 20,000 tabindex values,
// an attribute value of 100,000 "<" (the markup-in-value scan), and an ordinary 5 MB page of
// paragraphs, headings, forms and ids. Time is the run's wall time; the peak resident set of the
// child is the counter "peak_bytes".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "QmcheckRun.h"

namespace {

enum Page { nestedBold, nestedSpans, tabindexValues, lessThanSigns, ordinary };

const char *const pageNames[] = {"100k <b> around a <div>", "100k nested empty <span>", "20k tabindex values",
                                 "100k '<' in a title", "5 MB page"};

std::string pageText(Page page)
{
    std::string text = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n";
    switch (page) {
    case nestedBold:
        for (int i = 0; i < 100000; i++)
            text += "<b>";
        text += "<div>x</div>";
        break;
    case nestedSpans:
        for (int i = 0; i < 100000; i++)
            text += "<span>";
        break;
    case tabindexValues:
        for (int i = 0; i < 20000; i++)
            text += "<span tabindex=\"" + std::to_string(20000 - i) + "\">t</span>\n";
        break;
    case lessThanSigns:
        text += "<p title=\"";
        for (int i = 0; i < 100000; i++)
            text += "&lt;a";
        text += "\">x</p>";
        break;
    case ordinary:
        for (int n = 0; text.size() < (5u << 20); n++) {
            const std::string id = std::to_string(n);
            text += "<h2 id=\"h" + id + "\">Heading</h2><p id=\"p" + id +
                    "\" title=\"a <b> title\">Some <b>bold</b> "
                    "and <span class=\"x\"></span> text</p>\n<form><input name=\"submit\" tabindex=\"1\" "
                    "onclick=\"go()\"><img src=\"a.png\" alt=\"a\" width=\"10px\"></form>\n";
        }
        break;
    }
    return text + "\n</body></html>\n";
}

void BM_AdvicePage(benchmark::State &state)
{
    const auto page = static_cast<Page>(state.range(0));
    qmbench::measurePage(state, "qm_bench_advice.html", pageText(page), {"-a"}, pageNames[page]);
}

}  // namespace

BENCHMARK(BM_AdvicePage)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(1);
