// The HTML-version checks on pathological pages: the built qmcheck validates 100,000 nested
// <label> and <a> elements (the nesting check asks the open-element index, so the time stays
// linear), the same labels in a strict XHTML 1.0 page (the body-content check too), 10,000
// distinct spellings of HTML5 input types in an HTML 4.01 page (the per-value counters of the
// HTML5-value notes must not make the variable table quadratic), and a 5 MB strict HTML 4.01
// page that runs the strict-attribute checks on every tag. Time is the run's wall time; the
// peak resident set of the child is the counter "peak_bytes".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "QmcheckRun.h"

namespace {

enum Page { nestedLabels, nestedLinks, nestedLabelsXhtml, inputTypeSpellings, strictPage };

const char *const pageNames[] = {"100k nested label", "100k nested a", "100k nested label, XHTML 1.0 Strict",
                                 "10k input type spellings, HTML 4.01", "5 MB strict HTML 4.01 page"};

const char *const kHtml5 = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n";
const char *const kXhtmlStrict = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                                 "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
                                 "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>t</title></head><body>\n";
const char *const kTransitional =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
    "\"http://www.w3.org/TR/html4/loose.dtd\">\n<html><head><title>t</title></head><body>\n";
const char *const kStrict = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" "
                            "\"http://www.w3.org/TR/html4/strict.dtd\">\n<html><head><title>t</title></head><body>\n";

// The i-th of 2^n spellings of the word: bit k of i upper-cases its k-th letter.
std::string spelling(const char *word, unsigned i)
{
    std::string text = word;
    unsigned bit = 0;
    for (char &c : text) {
        if (c < 'a' || c > 'z')
            continue;
        if ((i >> bit++) & 1u)
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

std::string pageText(Page page)
{
    std::string text;
    switch (page) {
    case nestedLabels:
        text = kHtml5;
        for (int i = 0; i < 100000; i++)
            text += "<label>";
        text += "x";
        break;
    case nestedLinks:
        text = kHtml5;
        for (int i = 0; i < 100000; i++)
            text += "<a href=\"#\">";
        text += "x";
        break;
    case nestedLabelsXhtml:
        text = kXhtmlStrict;
        for (int i = 0; i < 100000; i++)
            text += "<label>";
        text += "x";
        break;
    case inputTypeSpellings:
        text = kTransitional;
        text += "<form action=\"x\">\n";
        for (unsigned i = 0; i < 8192; i++)
            text += "<input type=\"" + spelling("datetime-local", i) + "\">\n";
        for (unsigned i = 0; i < 1808; i++)
            text += "<input type=\"" + spelling("number", i % 64) + "\">\n";
        text += "</form>";
        break;
    case strictPage:
        text = kStrict;
        while (text.size() < (5u << 20)) {
            text += "<div align=\"center\"><p align=\"left\">text <a href=\"x.html\" target=\"_blank\">link</a></p>"
                    "<table bgcolor=\"red\"><tr><td bgcolor=\"blue\" nowrap>1</td><td>2</td></tr></table>\n"
                    "<ul type=\"disc\" compact><li value=\"1\">x</li></ul><br clear=\"all\"><img src=\"a.png\" "
                    "alt=\"a\" border=\"0\"></div>\n";
        }
        break;
    }
    return text + "\n</body></html>\n";
}

void BM_VersionsPage(benchmark::State &state)
{
    const auto page = static_cast<Page>(state.range(0));
    qmbench::measurePage(state, "qm_bench_versions.html", pageText(page), {"-f"}, pageNames[page]);
}

}  // namespace

BENCHMARK(BM_VersionsPage)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(1);
