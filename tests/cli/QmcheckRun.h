#pragma once
// The built qmcheck run with the built configuration on files of a scratch folder, and readings
// of the message list it prints: what the end-to-end tests of the checks share.
#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/cli/ProcessRun.h"

inline const std::string kQmcheckProgram = std::string(QM_BINARY_DIR) + "/qmcheck";
inline const std::string kBuiltConfiguration = std::string(QM_BINARY_DIR) + "/qmcheckV260.cfg";

struct HtmlVersion;

// A page of the version: its DOCTYPE, the html start tag (with the XHTML namespace where the
// version is XHTML), a title and then head in the head, bodyTag as the body's start tag as
// written, and the body.
std::string versionPage(const HtmlVersion &version, const std::string &body, const std::string &head = "",
                        const std::string &bodyTag = "<body>");

// Files to write before a run: name and content.
using FileList = std::vector<std::pair<std::string, std::string>>;

// qmcheck in the folder: "--cfg" and the built configuration, then the arguments; the C.UTF-8
// locale, and home as its home folder (the folder itself when empty).
ProcessRun qmcheckRun(const std::filesystem::path &folder, const std::vector<std::string> &args,
                      const std::filesystem::path &home = {});

// qmcheck run as above in a fresh scratch folder named after the stem that holds the files; an
// empty result when no folder could be made.
ProcessResult qmcheckOnFiles(const std::string &stem, const FileList &files, const std::vector<std::string> &args);

// The arguments that list every message of every kind, one a line in the format, with no cap on
// their number.
std::vector<std::string> listEverything(const std::string &format);

// The lines of a listing that hold a '|': its messages, not the summary around them.
std::vector<std::string> messageLines(const std::string &out);

// The messages of the pages, run in a scratch folder named after the stem, one "type|id|text" a
// line, with no cap on their number and without the summary's comments, whose timing varies; the
// run is expected to exit 0.
std::string typedFindings(const std::string &stem, const FileList &pages);

// How often the part stands in the text, counted without overlaps.
size_t countOf(const std::string &text, const std::string &part);
// The lines of an "id|..." listing that begin with the id.
size_t countId(const std::string &out, const std::string &id);
// Whether the text has the line, whole.
bool hasLine(const std::string &text, const std::string &line);
// Whether one of the lines holds the piece.
bool anyLineHas(const std::vector<std::string> &lines, const std::string &piece);

// The messages of one id an "id|text" listing should hold.
struct Expectation {
    const char *id;
    size_t count;          // messages of the id
    const char *fragment;  // null, or a text one of them holds ("id|" + the text's start when it begins with '|')
};

// Checks the expectation on the listing; failures name the label and show the listing.
void expectMessages(const std::string &out, const Expectation &expected, const std::string &label);
