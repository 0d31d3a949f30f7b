// The registry of property grammars: its entries are sorted and named after a property, a
// property function or a pseudo-property of the HTML checks; and the list of grammars the
// dispatch names that are not registered yet (their values count as matched).
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "css/db/StylePropertyDispatch.h"
#include "css/db/StylePropertyNames.h"
#include "css/db/StylePropertyRows.h"
#include "css/values/StylePropertyGrammars.h"

namespace {

const wchar_t *const kPseudoProperties[] = {L"-qor-length-percentage", L"-qor-svg-number-list", L"-qor-svg-x-list",
                                            L"-qor-svg-paint"};

std::string narrow(std::wstring_view text)
{
    return std::string(text.begin(), text.end());
}

// Every grammar name the dispatch can ask the registry for, in id order, each once.
std::vector<std::string> namesTheDispatchAsksFor()
{
    std::vector<std::string> names;
    std::set<std::string> seen;
    const auto byId = stylePropertyNamesById();
    for (const StyleDispatchRecord &r : styleDispatchRecords()) {
        std::string name;
        if (r.kind == StyleDispatchKind::own || r.kind == StyleDispatchKind::shared)
            name = narrow(byId[r.callback]);
        else if (r.kind == StyleDispatchKind::function)
            name = narrow(r.function);
        if (!name.empty() && seen.insert(name).second)
            names.push_back(name);
    }
    for (const wchar_t *pseudo : kPseudoProperties)
        names.push_back(narrow(pseudo));
    return names;
}

}  // namespace

TEST(StylePropertyGrammars, EntriesAreSortedAndNamedAfterWhatTheDispatchAsksFor)
{
    const std::vector<std::string> asked = namesTheDispatchAsksFor();
    const std::set<std::string> known(asked.begin(), asked.end());
    std::string previous;
    for (const StylePropertyGrammarEntry &entry : stylePropertyGrammars()) {
        const std::string name = narrow(entry.name);
        EXPECT_LT(previous, name) << "sorted, each once";
        EXPECT_TRUE(known.count(name) == 1) << name << " names no grammar the dispatch asks for";
        EXPECT_NE(entry.grammar, nullptr) << name;
        EXPECT_EQ(findStylePropertyGrammar(std::wstring_view(entry.name)), entry.grammar);
        previous = name;
    }
    EXPECT_EQ(findStylePropertyGrammar(std::wstring_view(L"no-such-property")), nullptr);
    EXPECT_EQ(findStylePropertyGrammar(0u), nullptr);
    EXPECT_EQ(findStylePropertyGrammar(kLastStylePropertyId + 1), nullptr);
}

TEST(StylePropertyGrammars, TheGrammarsNotRegisteredYetAreTheListedOnes)
{
    // The grammar issues shorten the list as they register their grammars.
    std::ifstream in(std::string(QM_TEST_DATA_DIR) + "/unregistered-property-grammars.txt");
    ASSERT_TRUE(in.good());
    std::vector<std::string> expected;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            expected.push_back(line);
    std::vector<std::string> missing;
    for (const std::string &name : namesTheDispatchAsksFor())
        if (findStylePropertyGrammar(std::wstring_view(std::wstring(name.begin(), name.end()))) == nullptr)
            missing.push_back(name);
    EXPECT_EQ(missing, expected);
}
