// The accessibility and table checks on pathological pages: the built qmcheck validates, with
// accessibility checking and WCAG 2 level AAA, pages of 100,000 nested elements, 10,000
// labelled controls, a 10,000-cell table whose cells name header ids, an accesskey value of
// 100,000 tokens, a 10,000-row table of rowspan=0 cells, one row of 1,000 colspan=1000 cells,
// an ordinary 5 MB page of tables, forms and links, and 10,000 selects nested in each other.
// Time is the run's wall time; the peak resident set of the child is the counter "peak_bytes".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "QmcheckRun.h"

namespace {

enum Page {
    deepNesting,
    labelledControls,
    headerTable,
    accessKeyTokens,
    rowspanZero,
    wideColspans,
    ordinary,
    nestedControls
};

const char *const pageNames[] = {"100k nested",     "10k labelled controls", "10k header cells",
                                 "100k accesskeys", "10k rowspan=0 rows",    "1k colspan=1000",
                                 "5 MB page",       "10k nested selects"};

std::string pageText(Page page)
{
    std::string text = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n";
    switch (page) {
    case deepNesting:
        for (int i = 0; i < 100000; i++)
            text += "<span>";
        text += "<input>";
        break;
    case labelledControls:
        text += "<form>";
        for (int i = 0; i < 10000; i++) {
            const std::string id = "c" + std::to_string(i);
            text += "<label for=\"" + id + "\">L</label><input id=\"" + id + "\">\n";
        }
        text += "</form>";
        break;
    case headerTable:
        text += "<table><thead><tr>";
        for (int i = 0; i < 100; i++)
            text += "<th id=\"h" + std::to_string(i) + "\">H</th>";
        text += "</tr></thead><tbody>\n";
        for (int r = 0; r < 100; r++) {
            text += "<tr>";
            for (int i = 0; i < 100; i++)
                text += "<td headers=\"h" + std::to_string(i) + " x\">d</td>";
            text += "</tr>\n";
        }
        text += "</tbody></table>";
        break;
    case accessKeyTokens:
        text += "<a href=\"#\" accesskey=\"";
        for (int i = 0; i < 100000; i++)
            text += static_cast<char>('a' + i % 26), text += ' ';
        text += "\">x</a>";
        break;
    case rowspanZero:
        text += "<table><tbody>\n";
        for (int r = 0; r < 10000; r++)
            text += "<tr><td rowspan=\"0\">d</td></tr>\n";
        text += "</tbody></table>";
        break;
    case wideColspans:
        text += "<table><tbody><tr>";
        for (int i = 0; i < 1000; i++)
            text += "<td colspan=\"1000\">d</td>";
        text += "</tr></tbody></table>";
        break;
    case ordinary:
        while (text.size() < (5u << 20)) {
            text += "<table><tbody><tr><th id=\"a\">A</th><th id=\"b\">B</th></tr>"
                    "<tr><td headers=\"a\">1</td><td headers=\"b\">2</td></tr></tbody></table>\n"
                    "<form><label for=\"q\">Q</label><input id=\"q\" accesskey=\"q\"><select><option>o</option>"
                    "</select></form>\n<p><a href=\"x.html\">link</a> <b>bold</b> text</p>\n";
        }
        break;
    case nestedControls:
        for (int i = 0; i < 10000; i++)
            text += "<select><optgroup><option>";
        break;
    }
    return text + "\n</body></html>\n";
}

void BM_AccessibilityPage(benchmark::State &state)
{
    const auto page = static_cast<Page>(state.range(0));
    qmbench::measurePage(state, "qm_bench_accessibility.html", pageText(page), {"-a", "--wcag2=3"}, pageNames[page]);
}

}  // namespace

BENCHMARK(BM_AccessibilityPage)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->Iterations(1);
