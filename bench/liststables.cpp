// Lists, figures, tables, class values and image links on pathological pages: the built
// qmcheck validates, with WCAG 2 level AAA checking, a description list of 10,000 distinct
// names, a table of 10,000 cells naming 100 header ids, 1,000 tables nested in one another with
// headers references in each, 20,000 image links, 100,000 nested elements inside one list item
// of a description list, 20,000 class values, and an ordinary 5 MB page of lists, figures,
// tables and images. Time is the run's wall time; the peak resident set of the child is the
// counter "peak_bytes".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "QmcheckRun.h"

namespace {

enum Page { distinctNames, headerCells, nestedTables, imageLinks, deepInList, classValues, ordinary };

const char *const pageNames[] = {"10k dt names",      "10k header cells", "1k nested tables", "20k image links",
                                 "100k nested in dd", "20k class values", "5 MB page"};

std::string pageText(Page page)
{
    std::string text = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n";
    switch (page) {
    case distinctNames:
        text += "<dl>\n";
        for (int i = 0; i < 10000; i++)
            text += "<dt>name " + std::to_string(i) + "</dt><dd>v</dd>\n";
        text += "</dl>";
        break;
    case headerCells:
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
    case nestedTables:
        for (int i = 0; i < 1000; i++)
            text +=
                "<table><tr><th id=\"t" + std::to_string(i) + "\">H</th><td headers=\"t" + std::to_string(i) + "\">";
        for (int i = 0; i < 1000; i++)
            text += "</td></tr></table>";
        break;
    case imageLinks:
        text += "<p>";
        for (int i = 0; i < 20000; i++)
            text += "<a href=\"p" + std::to_string(i % 100) +
                    ".html\"><img src=\"i.png\" alt=\"\"></a>"
                    "<a href=\"p" +
                    std::to_string(i % 100) + ".html\">Page</a>\n";
        text += "</p>";
        break;
    case deepInList:
        text += "<dl><dt>a</dt><dd>";
        for (int i = 0; i < 100000; i++)
            text += "<span>";
        text += "x</dd></dl>";
        break;
    case classValues:
        for (int i = 0; i < 20000; i++)
            text += "<p class=\".c" + std::to_string(i) + " color: red\">x</p>\n";
        break;
    case ordinary:
        while (text.size() < (5u << 20)) {
            text += "<dl><dt>a</dt><dd>1</dd><div><dt>b</dt><dd>2</dd></div></dl>\n"
                    "<figure><img src=\"a.gif\" alt=\"A\" title=\"A\" width=\"50%\"><figcaption>c</figcaption>"
                    "</figure>\n<table class=\"grid\"><tr><th id=\"a\">A</th><th id=\"b\">B</th></tr>"
                    "<tr><td headers=\"a\">1</td><td headers=\"c\">2</td></tr></table>\n"
                    "<p><a href=\"x.html\"><img src=\"x.webp\" alt=\"X\"></a> <a href=\"x.html\">X</a></p>\n";
        }
        break;
    }
    return text + "\n</body></html>\n";
}

void BM_ListsTablesPage(benchmark::State &state)
{
    const auto page = static_cast<Page>(state.range(0));
    qmbench::measurePage(state, "qm_bench_liststables.html", pageText(page), {"-a", "--wcag2=3"}, pageNames[page]);
}

}  // namespace

BENCHMARK(BM_ListsTablesPage)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->Iterations(1);
