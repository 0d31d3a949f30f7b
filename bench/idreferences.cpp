// The ID, form-control and sibling checks on pathological pages: the built qmcheck validates
// (with accessibility checking, so that the label references also give their second message)
// pages of 50,000 elements sharing one id, 50,000 distinct ids each used twice, 10,000 labels
// naming missing controls, 10,000 list and form references, 10,000 distinct meta siblings,
// 10,000 identical meta siblings, 20,000 inputs with ranges and values, and an ordinary 5 MB
// page of forms. Time is the run's wall time; the peak resident set of the child is the counter
// "peak_bytes".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "QmcheckRun.h"

namespace {

enum Page { oneIdEverywhere, idsTwice, labelsToNothing, listAndForm, distinctMeta, identicalMeta, inputs, ordinary };

const char *const pageNames[] = {"50k x id=a",         "50k ids twice",     "10k labels to nothing",
                                 "10k list/form refs", "10k distinct meta", "10k identical meta",
                                 "20k typed inputs",   "5 MB page"};

std::string pageText(Page page)
{
    std::string head;
    std::string body;
    switch (page) {
    case oneIdEverywhere:
        for (int i = 0; i < 50000; i++)
            body += "<p id=\"a\">x</p>\n";
        break;
    case idsTwice:
        for (int i = 0; i < 50000; i++)
            body += "<p id=\"i" + std::to_string(i) + "\">x</p>\n";
        for (int i = 0; i < 50000; i++)
            body += "<div id=\"i" + std::to_string(i) + "\">x</div>\n";
        break;
    case labelsToNothing:
        for (int i = 0; i < 10000; i++)
            body += "<label for=\"c" + std::to_string(i) + "\">L</label>\n";
        break;
    case listAndForm:
        body += "<form id=\"f\"></form><datalist id=\"d\"></datalist>\n";
        for (int i = 0; i < 10000; i++)
            body += "<input list=\"d" + std::to_string(i % 2) + "\" form=\"f" + std::to_string(i % 2) + "\">\n";
        break;
    case distinctMeta:
        for (int i = 0; i < 10000; i++)
            head += "<meta name=\"n" + std::to_string(i) + "\" content=\"c\">\n";
        break;
    case identicalMeta:
        for (int i = 0; i < 10000; i++)
            head += "<meta name=\"n\" content=\"c\">\n";
        break;
    case inputs:
        for (int i = 0; i < 5000; i++)
            body += "<input type=\"number\" min=\"10\" max=\"5\" value=\"20\" maxlength=\"3\">"
                    "<input type=\"date\" min=\"2024-05-01\" max=\"2024-04-30\" value=\"2024-13-01\">"
                    "<input type=\"email\" multiple value=\"a@b.c, d@e\">"
                    "<input type=\"url\" value=\"http://example.com/\">\n";
        break;
    case ordinary:
        for (int i = 0; body.size() < (5u << 20); i++) {
            const std::string n = std::to_string(i);
            body += "<form id=\"f" + n + "\"><label for=\"q" + n + "\">Q</label><input id=\"q" + n +
                    "\" type=\"number\" min=\"0\" max=\"9\" value=\"3\" list=\"l" + n + "\"><datalist id=\"l" + n +
                    "\"><option value=\"1\"></option></datalist><progress value=\"0.5\"></progress>"
                    "<meter value=\"0.3\" low=\"0.2\" high=\"0.8\"></meter></form>\n<p id=\"p" +
                    n + "\"><a href=\"#p" + n + "\">link</a></p>\n";
        }
        break;
    }
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title>\n" + head + "</head><body>\n" + body +
           "\n</body></html>\n";
}

void BM_IdReferencePage(benchmark::State &state)
{
    const auto page = static_cast<Page>(state.range(0));
    qmbench::measurePage(state, "qm_bench_idreferences.html", pageText(page),
                         {"-a", "--wcag2=3", "-f", "--maxerr=1000000", "--maxwarn=1000000"}, pageNames[page]);
}

}  // namespace

BENCHMARK(BM_IdReferencePage)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->Iterations(1);
