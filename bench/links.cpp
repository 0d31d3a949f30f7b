// The link checks on pathological pages: the built qmcheck validates, with accessibility
// checking and WCAG 2 level AAA and no limit on the number of messages, pages of 5,000, 10,000
// and 20,000 links of one text to different targets (each link looks its text up among the
// earlier ones), 20,000 empty links, 20,000 links next to each other, 20,000 spacer images,
// 20,000 links that open new windows, and an ordinary 5 MB page of links, images and text with
// white space at its edges. Time is the run's wall time; the peak resident set of the child is
// the counter "peak_bytes".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "QmcheckRun.h"

namespace {

enum Page { sameText5k, sameText10k, sameText20k, emptyLinks, adjacentLinks, spacerImages, newWindows, ordinary };

const char *const pageNames[] = {
    "5k links of one text", "10k links of one text", "20k links of one text", "20k empty links",
    "20k adjacent links",   "20k spacer images",     "20k new-window links",  "5 MB page"};

std::string pageText(Page page)
{
    std::string text = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n";
    auto links = [&text](int count, const char *open, const char *content) {
        for (int i = 0; i < count; i++)
            text += std::string("<a href=\"p") + std::to_string(i) + ".html\"" + open + ">" + content + "</a>\n";
    };
    switch (page) {
    case sameText5k: links(5000, "", "Products"); break;
    case sameText10k: links(10000, "", "Products"); break;
    case sameText20k: links(20000, "", "Products"); break;
    case emptyLinks: links(20000, "", ""); break;
    case adjacentLinks: links(20000, "", "x"); break;
    case spacerImages:
        for (int i = 0; i < 20000; i++)
            text += "<img src=\"img/spacer" + std::to_string(i) + ".gif\" alt=\"\">\n";
        break;
    case newWindows: links(20000, " target=\"_blank\"", "more"); break;
    case ordinary:
        for (int i = 0; text.size() < (5u << 20); i++) {
            const std::string n = std::to_string(i);
            text += "<p> Some text <a href=\"page" + n + ".html\">Page " + n + " </a> - <a href=\"#s" + n +
                    "\">Click here</a> | <img src=\"pic" + n + ".png\" alt=\"Picture " + n +
                    "\" width=\"50%\" height=\"20\"></p>\n<ul><li>item " + n + "</li></ul>\n";
        }
        break;
    }
    return text + "\n</body></html>\n";
}

void BM_LinkPage(benchmark::State &state)
{
    const auto page = static_cast<Page>(state.range(0));
    qmbench::measurePage(state, "qm_bench_links.html", pageText(page),
                         {"-a", "--wcag2=3", "--maxerr=10000000", "--maxwarn=10000000"}, pageNames[page]);
}

}  // namespace

BENCHMARK(BM_LinkPage)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->Iterations(1);
