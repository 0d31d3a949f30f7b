// The per-property notes: every id's notes, in order and under their conditions, as a recording
// sink receives them, against an independent transcription; the texts they name exist.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/StrStore.h"
#include "css/db/StylePropertyNames.h"
#include "csscheck/StylePropertyNotes.h"
#include "engine/MessageTable.h"

namespace {

// Characters from 0x80 up become "?", so the listings stay plain ASCII; a null pointer gives an
// empty string.
std::string narrow(const wchar_t *text)
{
    std::string out;
    for (; text != nullptr && *text != 0; ++text)
        out += static_cast<char>(*text < 0x80 ? *text : '?');
    return out;
}

// Only the first 24 characters of a text go into a listing, enough to tell texts apart without
// repeating whole sentences. "-" stands for a null text, which keeps it distinct from an empty
// one.
std::string cut(const wchar_t *text)
{
    return text == nullptr ? "-" : narrow(text).substr(0, 24);
}

// Writes each note as it is handed over, "^" marking the notes before the grammar, with the
// arguments each kind of note takes from its row.
class RecordingSink {
public:
    std::vector<std::string> calls;
    // Prefixed to each call as it is recorded, so it must be set before the walk whose notes it
    // marks.
    std::string mark;
    bool viewport = false;
    // Counts the questions, not the answers, so a test can tell that a walk never asked.
    int viewportAsked = 0;

    void add(const std::string &call) { calls.push_back(mark + call); }
    static std::string n(long long v) { return std::to_string(v); }

    // Each kind writes its own letter and only the row fields listed in its case, so a change to
    // any other field of that row goes unnoticed here. A new kind needs its own case, or its notes
    // leave no trace in the listing.
    void take(const StylePropertyNoteRow &row, const wchar_t *text)
    {
        const int32_t m = row.message1, m2 = row.message2, k = row.number;
        // The same field as k, read as unsigned: the kinds that take prefix forms print it this
        // way, so a set high bit does not come out as a minus sign.
        const uint32_t f = row.options, forms = static_cast<uint32_t>(row.number);
        switch (row.kind) {
        case StyleNoteKind::support: add("S(" + n(m) + "," + n(f) + ")"); break;
        case StyleNoteKind::vendorPrefix: add("V(" + n(forms) + "," + n(m) + "," + cut(text) + "," + n(f) + ")"); break;
        case StyleNoteKind::noEffect: add("E(" + n(forms) + "," + n(m) + ")"); break;
        case StyleNoteKind::obsoletePrefix: add("O(" + n(m) + "," + cut(text) + ")"); break;
        case StyleNoteKind::experimental: add("X(" + n(m) + ")"); break;
        case StyleNoteKind::nonstandard: add("N(" + n(m) + "," + n(m2) + "," + n(k) + "," + cut(text) + ")"); break;
        case StyleNoteKind::obsolete: add("B(" + n(m) + "," + n(m2) + "," + n(k) + ")"); break;
        case StyleNoteKind::alternateNames: {
            std::string list;
            // The list of names ends with a null pointer; the names are joined by single spaces.
            for (const wchar_t *const *names = row.names(); *names != nullptr; ++names)
                list += (list.empty() ? "" : " ") + narrow(*names);
            add("I(" + list + "," + n(m) + "," + n(f) + ")");
            break;
        }
        case StyleNoteKind::warning: add("W(" + n(m) + "," + n(m2) + "," + n(k) + "," + cut(text) + ")"); break;
        case StyleNoteKind::deprecated: add("D(" + n(m) + "," + n(m2) + "," + n(k) + "," + cut(text) + ")"); break;
        case StyleNoteKind::named: {
            // Indexed by the numeric value of row.named, so the order here must follow the enum's;
            // an entry inserted in only one of them shifts the names after it.
            static const char *const names[] = {"flexbox",          "animationSeizure", "backgroundImage",
                                                "mozOutlineRadius", "scrollbarColor",   "ieScrollbar",
                                                "shapesModule",     "thinFontWeight",   "valueHints",
                                                "hiddenContent",    "valueMatched"};
            add(std::string("named:") + names[static_cast<int>(row.named)]);
            break;
        }
        }
    }
    bool viewportSeen()
    {
        ++viewportAsked;
        return viewport;
    }
    // Appends to calls without clearing them, so two walks on one sink give one listing in walk
    // order. The viewport is passed as a callback, which is what lets the sink count how often it
    // is asked.
    void walk(int id, const StylePropertyNoteState &conditions, bool before)
    {
        walkPropertyNotes(
            id, conditions, before, [this] { return viewportSeen(); },
            [this](const StylePropertyNoteRow &row, const wchar_t *text) { take(row, text); });
    }
};

// One combination of the conditions a note can depend on, with the label by which the expectation
// file refers to it.
struct State {
    bool feature;
    uint8_t kind;
    bool viewport;
    std::string label;  // F1.moz.v0
};

// Gives 2 x 5 x 2 = 20 states. The first is F0.none.v0, with option, prefix and viewport all off,
// and other tests rely on that when they take states[0].
std::vector<State> allStates()
{
    const std::pair<uint8_t, const char *> prefixes[] = {{0, "none"}, {4, "moz"}, {5, "ms"}, {8, "webkit"}, {6, "o"}};
    std::vector<State> states;
    for (int f = 0; f < 2; ++f)
        for (const auto &[kind, name] : prefixes)
            for (int v = 0; v < 2; ++v)
                states.push_back(
                    {f == 1, kind, v == 1, "F" + std::to_string(f) + "." + name + ".v" + std::to_string(v)});
    return states;
}

// Both grammar sides, before first, as the dispatch asks for them.
std::string notesOf(int id, const State &state, int *asked = nullptr)
{
    RecordingSink sink;
    sink.viewport = state.viewport;
    const StylePropertyNoteState conditions{state.feature, state.kind};
    sink.mark = "^";
    sink.walk(id, conditions, true);
    sink.mark = "";
    sink.walk(id, conditions, false);
    // Covers both walks, since they share the sink.
    if (asked != nullptr)
        *asked = sink.viewportAsked;
    // An id without notes gives an empty string, which is also what the table test expects for an
    // id and state with no entry.
    std::string out;
    for (const std::string &call : sink.calls)
        out += (out.empty() ? "" : " ") + call;
    return out;
}

// "F1.moz" -> both viewport states; "F0.*" -> every prefix; "all" -> every state.
std::set<std::string> expand(const std::string &labels, const std::vector<State> &states)
{
    std::set<std::string> out;
    std::stringstream in(labels);
    for (std::string label; std::getline(in, label, ',');)
        for (const State &s : states) {
            // A label matches whole, or as a prefix ending at a dot: "F1.moz" takes F1.moz.v0 and
            // F1.moz.v1, while "F1.m" takes nothing. The star form must be four characters long:
            // "F0.*" is cut to "F0." and takes the ten states without the option.
            const bool match = label == "all" || s.label == label || s.label.rfind(label + ".", 0) == 0 ||
                               (label.size() == 4 && label[3] == '*' && s.label.rfind(label.substr(0, 3), 0) == 0);
            if (match)
                out.insert(s.label);
        }
    return out;
}

}  // namespace

TEST(PropertyNotes, EveryIdHandsOverItsNotesInOrderUnderTheirConditions)
{
    const std::vector<State> states = allStates();
    std::ifstream in(std::string(QM_SOURCE_DIR) + "/tests/csscheck/data/property-notes.expect");
    ASSERT_TRUE(in) << "cannot read property-notes.expect";
    std::map<std::pair<int, std::string>, std::string> expected;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        // A line reads "id labels => notes". For "11 F1.moz => X(5)" the space is at 2 and the
        // arrow at 9, so the labels are the 6 characters from 3 and the notes start at 13.
        const size_t arrow = line.find(" => ");
        ASSERT_NE(arrow, std::string::npos) << line;
        const size_t space = line.find(' ');
        const int id = std::stoi(line.substr(0, space));
        const std::set<std::string> labels = expand(line.substr(space + 1, arrow - space - 1), states);
        // A misspelt label would otherwise drop its expectation silently.
        ASSERT_FALSE(labels.empty()) << line;
        // The emplace fails if an earlier line already covered the same id and state, so
        // overlapping lines are an error rather than a matter of which comes first.
        for (const std::string &label : labels)
            ASSERT_TRUE(expected.emplace(std::make_pair(id, label), line.substr(arrow + 4)).second) << line;
    }
    // Runs from 0 to one past the last id, so both ends outside the table are checked to give
    // nothing. An id and state absent from the file must also give nothing, so an unexpected note
    // fails too.
    for (int id = 0; id <= static_cast<int>(kLastStylePropertyId) + 1; ++id)
        for (const State &state : states) {
            const auto found = expected.find({id, state.label});
            EXPECT_EQ(notesOf(id, state), found == expected.end() ? "" : found->second)
                << "id " << id << " " << state.label;
        }
}

TEST(PropertyNotes, TheSideSummarySaysNoOnlyWhereTheWalkGivesNothing)
{
    // The checker skips the walk, and the option, where the summary says so: wherever a walk
    // hands over a note the summary must allow one, and wherever the option changes what it
    // hands over the summary must say the option is asked.
    for (int id = 0; id <= static_cast<int>(kLastStylePropertyId) + 1; ++id)
        for (uint8_t kind = 0; kind <= 10; ++kind)
            for (const bool before : {true, false}) {
                // Indexed by the option: given[0] without it, given[1] with it.
                std::string given[2];
                for (const bool feature : {false, true}) {
                    RecordingSink sink;
                    sink.viewport = true;
                    sink.walk(id, {feature, kind}, before);
                    for (const std::string &call : sink.calls)
                        given[feature] += call + " ";
                }
                const StylePropertyNoteSide side = stylePropertyNoteSide(id, kind, before);
                // Checked in one direction only: a summary that allows notes where the walk gives
                // none passes, as it costs just a needless walk.
                if (!side.mayHaveNotes) {
                    EXPECT_EQ(given[0] + given[1], "") << "id " << id << " kind " << int(kind) << " " << before;
                }
                // Equal listings are required only where the summary says the option does not
                // matter.
                if (!side.asksFeature) {
                    EXPECT_EQ(given[0], given[1]) << "id " << id << " kind " << int(kind) << " " << before;
                }
            }
    // A note for one prefix only: none for the other forms.
    EXPECT_TRUE(stylePropertyNoteSide(11, 4, false).mayHaveNotes);   // animation, -moz-
    EXPECT_FALSE(stylePropertyNoteSide(39, 0, false).mayHaveNotes);  // background-origin, unprefixed
}

TEST(PropertyNotes, OnlyTheNotesThatNameItAskWhetherAViewportWasSeen)
{
    const std::vector<State> states = allStates();
    // Asked in the plainest state, without option or prefix, and over both sides of the grammar.
    for (int id : {1, 11, 250, 768}) {
        int asked = 0;
        notesOf(id, states[0], &asked);
        EXPECT_EQ(asked, 0) << id;
    }
    int asked = 0;
    notesOf(729, states[0], &asked);
    EXPECT_GT(asked, 0);
}

TEST(PropertyNotes, EveryTextANoteNamesIsASentence)
{
    for (uint32_t id = 1; id <= kLastStylePropertyId; ++id)
        for (const StylePropertyNoteRow &row : stylePropertyNoteRows(id)) {
            // A row may carry no text of its own; only the texts that are named must be found in
            // the message table.
            if (row.text() != nullptr) {
                EXPECT_NO_THROW(MessageTable::sentence(row.text())) << narrow(row.text());
            }
        }
    EXPECT_TRUE(stylePropertyNoteRows(0).empty());
    EXPECT_TRUE(stylePropertyNoteRows(kLastStylePropertyId + 1).empty());
    // The value -1 takes when converted to uint32_t; like the other ids out of range, it must give
    // an empty list rather than be used as an index.
    EXPECT_TRUE(stylePropertyNoteRows(0xFFFFFFFFu).empty());
}
