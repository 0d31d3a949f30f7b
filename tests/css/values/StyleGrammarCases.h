/*
 * Runs a property grammar on one declaration twice, first reporting and then quietly, and compares
 * the match, the tokens left over and the messages. A test passes rows of Case to expectCases;
 * apply copies the Options onto a new reporter, Declaration loads the property name and value, and
 * the grammar then moves the style's cursor. New reporters for each row keep counts of repeated
 * messages from carrying into the next row. A test of such a count instead builds several
 * declarations on one OptionsReporter.
 */
#pragma once
// Table cases for property grammars: a grammar run on one declaration, what it took and the
// messages it gave with their columns.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "StyleValueTestSupport.h"

namespace grammarcases {

using Grammar = bool (*)(StyleObject &);
using Said = std::vector<std::pair<CheckMessage, int64_t>>;  // messages with their columns

inline std::string narrow(std::wstring_view text)
{
    std::string out;
    for (const wchar_t c : text)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

struct Declaration {
    StyleObject style;
    // The style is given the reporter's address, so the reporter has to outlive the declaration.
    Declaration(StyleReporter &reporter, const wchar_t *property, const wchar_t *value) : style(&reporter)
    {
        style.setPropertyNameText(property);
        style.setValue(placedText(value));
    }
};

struct Case {
    const wchar_t *property;
    Grammar grammar;
    const wchar_t *value;
    bool matched;
    // Compared only when the grammar matched; refused rows write 0 here.
    int64_t left;  // tokens left over after a match
    Said said;
};

struct Options {
    bool compat = false;
    bool links = false;
    bool standards = false;
    StyleAccessibilityOptions access{};
};

class OptionsReporter : public NotesReporter {
public:
    StyleAccessibilityOptions accessibilityOptions() const override { return access; }
    StyleAccessibilityOptions access{};
};

inline void apply(OptionsReporter &reporter, const Options &options)
{
    reporter.compat = options.compat;
    reporter.links = options.links;
    reporter.standards = options.standards;
    reporter.access = options.access;
}

inline Said said(const RecordingValueReporter &reporter)
{
    Said out;
    for (const RecordedValueMessage &m : reporter.messages)
        out.emplace_back(m.message, m.column);
    return out;
}

// Runs every case while reporting, and quietly (which must say nothing, and match only where
// the reporting run matched).
inline void expectCases(std::initializer_list<Case> cases, const Options &options = {})
{
    for (const Case &c : cases) {
        const std::string what = narrow(c.property) + ": " + narrow(c.value);
        OptionsReporter reporter;
        apply(reporter, options);
        Declaration d(reporter, c.property, c.value);
        const bool matched = c.grammar(d.style);
        EXPECT_EQ(matched, c.matched) << what;
        if (matched) {
            EXPECT_EQ(d.style.tokensLeft(), c.left) << what;
        } else {
            // A refusing grammar must leave the cursor at the first token, even if it had read on,
            // as with "sidebar /".
            EXPECT_EQ(d.style.getPos(), 0u) << what;
        }
        // Order counts as well as content, since two vectors of pairs are compared.
        EXPECT_EQ(said(reporter), c.said)
            << what << (reporter.messages.empty() ? "" : " first: " + narrow(reporter.messages[0].text));
        OptionsReporter quietReporter;
        apply(quietReporter, options);
        Declaration q(quietReporter, c.property, c.value);
        q.style.makeQuiet();
        const bool quietMatched = c.grammar(q.style);
        EXPECT_TRUE(quietReporter.messages.empty()) << what << " (quiet)";
        if (quietMatched) {
            EXPECT_TRUE(matched) << what << " (quiet)";
        }
    }
}

}  // namespace grammarcases
