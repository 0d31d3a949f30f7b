// The property numbering against an independent transcription of every id, the look-up rules
// (case, prefix kinds, the "mso-" and "var-" families) and the two name predicates.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "css/db/StylePropertyFamilies.h"
#include "css/db/StylePropertyIds.h"
#include "css/db/StylePropertyNames.h"
#include "css/db/StylePropertyStore.h"
#include "tests/css/db/DataFileReaders.h"
#include "tests/css/db/GeneratorRun.h"
#include "vocab/CssPropertyFamilies.h"
#include "vocab/VendorPrefixes.h"

namespace {

namespace fs = std::filesystem;
using cssdbtest::runGenerator;
using cssdbtest::TempDir;

// Converts char by char without decoding, which is right for ASCII text; a byte of a multi-byte
// character would become a wide character of its own.
std::wstring widen(const std::string &text)
{
    return std::wstring(text.begin(), text.end());
}

// "ID NAME" pairs of the transcription, in its order; NAME is the item's whole text after its id.
std::vector<std::pair<uint32_t, std::string>> transcription()
{
    std::ifstream in(std::string(QM_TEST_DATA_DIR) + "/style-property-ids.expect");
    std::string all, line;
    // Lines are joined with a blank instead of being parsed one by one, because the comma alone
    // separates items: an item may run on from one line to the next without its words being glued
    // together.
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#')
            all += line + " ";
    std::vector<std::pair<uint32_t, std::string>> pairs;
    std::istringstream items(all);
    // After a trailing comma the last item is just the blank added above; it has no id to read, so
    // the test below drops it.
    for (std::string item; std::getline(items, item, ',');) {
        std::istringstream words(item);
        uint32_t id = 0;
        std::string name;
        if (words >> id >> name) {
            // A name text can have more than one word. Joining the words with single blanks makes
            // the result independent of how the file is wrapped or spaced, so it can be compared
            // as a plain string.
            for (std::string more; words >> more;)
                name += " " + more;
            pairs.emplace_back(id, name);
        }
    }
    return pairs;
}

// The transcription records the ids that exist; the numbering file, read apart from the generator,
// must begin with them as written, and every id it gives (also one added later) round-trips.
TEST(StylePropertyIds, EveryNumberedNameRoundTripsThroughItsId)
{
    const auto pairs = transcription();
    const auto numbering = cssdbtest::readNumbering();
    // Ids run from 1 without gaps, so the number of entries is also the last id.
    ASSERT_EQ(numbering.size(), kLastStylePropertyId);
    // Asserted rather than expected, because the loop below indexes the numbering with the
    // transcription's positions.
    ASSERT_LE(pairs.size(), numbering.size());
    for (size_t i = 0; i < pairs.size(); ++i)
        EXPECT_EQ(numbering[i], pairs[i]) << "transcribed id " << i + 1;
    for (size_t i = 0; i < numbering.size(); ++i) {
        const auto &[id, name] = numbering[i];
        SCOPED_TRACE(name);
        ASSERT_EQ(id, i + 1);
        const wchar_t *byId = getStylePropertyNameById(id);
        // An entry in parentheses describes an id without a single name of its own. The look-up by
        // id must give null for it, and the rest of the round trip is left out because there is no
        // text to look up again.
        if (name[0] == '(') {  // no name, or a family
            EXPECT_EQ(byId, nullptr);
            continue;
        }
        // Building a std::wstring from a null pointer is undefined, so a failure has to end the
        // test here.
        ASSERT_NE(byId, nullptr);
        EXPECT_EQ(std::wstring(byId), widen(name));
        // A numbered name must be found whatever prefix kind comes with it. The kinds 0 to 10 are
        // eleven, as many as the bits set in 2047, the mask the note table gives a note without a
        // prefix condition.
        for (int32_t kind = 0; kind <= 10; ++kind)
            EXPECT_EQ(getStylePropertyId(widen(name), kind), id) << kind;
    }
    // Id 0 is the look-up's answer for "no property", and the id after the last is the first one
    // out of range; neither has a name.
    EXPECT_EQ(getStylePropertyNameById(0), nullptr);
    EXPECT_EQ(getStylePropertyNameById(kLastStylePropertyId + 1), nullptr);
}

// Code names ids through the generated constants; each must be its property's id.
TEST(StylePropertyIds, TheGeneratedConstantsAreTheIdsOfTheirProperties)
{
    // The constants are spelled in camel case, so a wrong pairing would still compile; looking the
    // name up at run time is what ties the two together.
    const std::pair<uint32_t, const wchar_t *> cases[] = {
        {CssPropertyId::accelerator, L"accelerator"},  // the first id
        {CssPropertyId::backgroundColor, L"background-color"},
        {CssPropertyId::floatProperty, L"float"},  // a C++ keyword
        {CssPropertyId::floatEdge, L"float-edge"},
        {CssPropertyId::zoom, L"zoom"},  // the last transcribed id
    };
    for (const auto &[constant, name] : cases)
        EXPECT_EQ(getStylePropertyId(name, 0), constant) << std::string(name, name + std::wcslen(name));
    // The transcription is frozen at zoom, so this holds when ids are added; the check after it
    // moves with the numbering instead.
    EXPECT_EQ(static_cast<uint32_t>(CssPropertyId::zoom), transcription().back().first);
    // the last id is the numbering's last line
    EXPECT_EQ(kLastStylePropertyId, cssdbtest::readNumbering().back().first);
}

TEST(StylePropertyIds, TheFamiliesAndNamelessIdsHaveNoNameAndAreNeverAnExactName)
{
    // The look-up by name gives the two family ids to whatever starts with "mso-" or "var-", so
    // there is no one name to hand back for them; 53 and 582 are numbers without a property name.
    for (uint32_t id : {53u, 582u, kMsoStylePropertyId, kVarStylePropertyId})
        EXPECT_EQ(getStylePropertyNameById(id), nullptr) << id;
}

TEST(StylePropertyIds, TheLookUpFollowsCaseFamiliesAndPrefixKinds)
{
    struct Case {
        const wchar_t *name;
        int32_t kind;
        uint32_t id;
    };
    // Id 0 means that nothing was found. Many rows stand beside a near miss that marks the border
    // of a rule: "mso-" alone gives 483 but "mso" and "msofoo" give 0, so the hyphen belongs to
    // the family's prefix and nothing has to follow it. Likewise "border-radius-topleft" gives 134
    // with the "-moz-" kind, the id of border-top-left-radius, and 0 with kind 0 or "-webkit-".
    const Case cases[] = {
        {L"ACCENT-COLOR", 0, 2},
        {L"Accent-Color", 0, 2},
        {L"zoom", 0, 806},
        {L"z-index", 0, 805},
        {L"x", 0, 803},
        {L"y", 0, 804},
        {L"z", 0, 0},
        {L"d", 0, 234},
        {L"background", 0, 32},
        {L"backgroundcolor", 0, 0},
        {L"accentcolor", 0, 0},
        {L"background-", 0, 0},
        {L"panose-1", 0, 549},
        {L"scrollbar-3dlight-color", 0, 598},
        // the families come after the exact names, at any length
        {L"mso-foo", 0, 483},
        {L"MSO-bar", 0, 483},
        {L"mso-", 0, 483},
        {L"mso", 0, 0},
        {L"msofoo", 0, 0},
        {L"var-x", 0, 770},
        {L"Var-", 0, 770},
        {L"var", 0, 0},
        {L"vars-", 0, 0},
        {L"mso-a-very-long-name-that-is-longer-than-any-numbered-property-name-at-all", 0, 483},
        {L"vector-effect", 0, 771},
        // the legacy corner names only after "-moz-"
        {L"border-radius-topleft", 0, 0},
        {L"border-radius-topleft", VENDOR_PREFIX_WEBKIT, 0},
        {L"border-radius-topleft", VENDOR_PREFIX_MOZ, 134},
        {L"Border-Radius-TopRight", VENDOR_PREFIX_MOZ, 135},
        {L"border-radius-bottomleft", VENDOR_PREFIX_MOZ, 82},
        {L"border-radius-bottomright", VENDOR_PREFIX_MOZ, 83},
        {L"border-radius-bottomright", VENDOR_PREFIX_UNKNOWN, 0},
        {L"border-top-left-radius", VENDOR_PREFIX_WEBKIT, 134},
        // names are compared as given: no prefix is removed here
        {L"-webkit-box-shadow", 0, 0},
        {L"--main-color", 0, 0},
        {L"_color", 0, 0},
        {L"9color", 0, 0},
        {L"", 0, 0},
        {L"color ", 0, 0},
        {L"co\u0142or", 0, 0},
        // ASCII case only: a Kelvin sign is no "k"
        {L"\u212Aerning", 0, 0},
        {L"kerning", 0, 369},
    };
    for (const Case &c : cases)
        EXPECT_EQ(getStylePropertyId(c.name, c.kind), c.id)
            << std::string(c.name, c.name + std::wcslen(c.name)) << " " << c.kind;
    // a name is compared whole, embedded nulls included
    EXPECT_EQ(getStylePropertyId(std::wstring_view(L"color\0x", 7), 0), 0u);
}

TEST(StylePropertyIds, TheNamePredicatesTreatPrefixesAndKeywordLikeNamesByTheirOptions)
{
    namespace O = StylePropertyNameOption;
    struct Case {
        const wchar_t *text;
        uint32_t options;
        bool property, keywordLike;
    };
    // The two predicates split on names that also read as keywords. "fill" is keyword-like under
    // each option tried, yet it counts as a property name only when keywordLike is set. Prefix
    // removal is a separate bit: "-webkit-fill" needs both bits to be a property name, while
    // "-webkit-box-shadow" needs stripPrefix alone, and "-foo-" is not removed because it is no
    // known prefix.
    const Case cases[] = {
        {L"fill", O::exact, false, true},
        {L"FILL", O::exact, false, true},
        {L"fill", O::keywordLike, true, true},
        {L"-webkit-fill", O::stripPrefix, false, true},
        {L"-webkit-fill", O::stripPrefix | O::keywordLike, true, true},
        {L"color", O::exact, true, false},
        {L"-webkit-box-shadow", O::exact, false, false},
        {L"-webkit-box-shadow", O::stripPrefix, true, false},
        {L"-foo-box-shadow", O::stripPrefix, false, false},
        // kind 0 even after the prefix is removed
        {L"-moz-border-radius-topleft", O::stripPrefix, false, false},
        {L"mso-line-height-rule", O::exact, true, false},
        {L"", O::exact, false, false},
        {L"", O::stripPrefix | O::keywordLike, false, false},
        {nullptr, O::keywordLike, false, false},
        {L"-webkit-", O::stripPrefix, false, false},
    };
    for (const Case &c : cases) {
        // The null row is a real input of the predicates, but a string cannot be built from it, so
        // the trace spells it out.
        SCOPED_TRACE(c.text == nullptr ? std::string("(null)") : std::string(c.text, c.text + std::wcslen(c.text)));
        SCOPED_TRACE(c.options);
        EXPECT_EQ(isStylePropertyName(c.text, c.options), c.property);
        EXPECT_EQ(isKeywordLikeStylePropertyName(c.text, c.options), c.keywordLike);
    }
    // The short form must agree with the exact option: it refuses the keyword-like "fill" and
    // ignores case.
    EXPECT_FALSE(isStylePropertyNameExact(L"fill"));
    EXPECT_TRUE(isStylePropertyNameExact(L"Margin-Top"));
}

// The generator's refusals of a bad numbering, with well-formed rows beside it.
TEST(StylePropertyIds, TheGeneratorRefusesABadNumberingNamingFileAndLine)
{
    struct Case {
        const char *ids;  // null: no numbering file
        const char *said;
    };
    const Case cases[] = {
        {nullptr, "property-ids.cssids: cannot read the file"},
        {"# no id\n", "property-ids.cssids: no id"},
        {"# c\n2 color\n", "property-ids.cssids:2: id 2 where 1 belongs"},
        {"1 color\n1 colour\n", "property-ids.cssids:2: id 1 where 2 belongs"},
        {"1 color\n2 width\n3 color\n", "property-ids.cssids:3: the name of"},
        {"1 Color\n", "malformed name \"Color\""},
        {"1 -color\n", "malformed name \"-color\""},
        {"1 mso family\n", "malformed name \"mso\""},
        {"1 - moz\n", "malformed name \"-\""},
        {"1 color sticky\n", "unknown mark \"sticky\""},
        {"x color\n", "expected ID NAME [MARK]"},
        {"1\n", "expected ID NAME [MARK]"},
        {"1 color\n3 width moz\n", "property-ids.cssids:2: id 3 where the id of the line before belongs"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.said);
        // A new folder for each case, so an out.cpp or a numbering from the case before cannot
        // influence this one.
        TempDir dir;
        ASSERT_FALSE(dir.path.empty());
        std::ofstream(dir.path / "t.cssrows") << "property color\n";
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before the generator reads it.
        if (c.ids != nullptr)
            std::ofstream(dir.path / "property-ids.cssids") << c.ids;
        int status = 0;
        const std::string said = runGenerator(dir.path, status);
        EXPECT_NE(status, 0);
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        // A refusal must not leave output behind, not even a partial one, or a later step could
        // take it for a good table.
        EXPECT_FALSE(fs::exists(dir.path / "out.cpp"));
    }
}

}  // namespace

// Among the transcribed ids exactly these have no case; a later id has one unless its dispatch line
// is "unknown".
TEST(StylePropertyIds, OnlyTheDescriptorOnlyAndUnnamedIdsHaveNoDispatchCase)
{
    // These are 41 ids, the same number the dispatch test counts as unknown among the transcribed
    // ids.
    const uint32_t withoutCase[] = {3,   27,  49,  52,  53,  187, 235, 243, 272, 277, 348, 351, 386, 425,
                                    470, 477, 484, 486, 498, 521, 527, 547, 549, 570, 577, 580, 582, 586,
                                    665, 666, 667, 668, 675, 689, 690, 691, 692, 761, 763, 769, 773};
    const uint32_t transcribed = transcription().back().first;
    size_t without = 0;
    for (uint32_t id = 0; id <= transcribed; id++)
        if (!hasStylePropertyCase(id))
            without++;
    // The count and the loop after it prove the set together: 42 ids without a case, of which 0
    // and the 41 listed are accounted for, leave no room for another.
    EXPECT_EQ(without, std::size(withoutCase) + 1);  // and 0
    for (uint32_t id : withoutCase)
        EXPECT_FALSE(hasStylePropertyCase(id)) << id;
    // The ends of the range, the neighbours of 53 and 582, and the two families, which have a case
    // although they have no name.
    for (uint32_t id : {1u, 2u, 54u, 483u, 581u, 583u, 770u, 806u})
        EXPECT_TRUE(hasStylePropertyCase(id)) << id;
    for (const std::string &line : cssdbtest::readDispatchDescriptions()) {
        // std::stoul stops at the first character that is no digit, so it reads the id at the head
        // of the line.
        const uint32_t id = static_cast<uint32_t>(std::stoul(line));
        // A prefix line repeats the id of the line it belongs to and says nothing about whether
        // there is a case; transcribed ids were settled above.
        if (id > transcribed && line.find(" prefix=") == std::string::npos) {
            EXPECT_EQ(hasStylePropertyCase(id), line != std::to_string(id) + " unknown") << line;
        }
    }
    EXPECT_FALSE(hasStylePropertyCase(kLastStylePropertyId + 1));
}

TEST(StylePropertyIds, TheFamiliesByIdHoldTheIdsOfTheirNamesAndNoOthers)
{
    for (size_t family = 0; family < stylePropertyFamilyCount; family++) {
        const auto f = static_cast<StylePropertyFamily>(family);
        // The range goes one id beyond both ends, so 0 and the id after the last must be in no
        // family.
        for (uint32_t id = 0; id <= kLastStylePropertyId + 1; id++) {
            const wchar_t *name = getStylePropertyNameById(id);
            // The rule by name is the yardstick for the predicates by id. An id without a name,
            // such as those of "mso-" and "var-", is expected in no family.
            const bool expected = name != nullptr && isStylePropertyInFamily(name, f);
            bool byId = false;
            // There is no default, and byId starts as false: a family added without a case here
            // fails as soon as one name belongs to it.
            switch (f) {
            case StylePropertyFamily::animation: byId = isAnimationProperty(id); break;
            case StylePropertyFamily::background: byId = isBackgroundProperty(id); break;
            case StylePropertyFamily::borderColor: byId = isBorderColorProperty(id); break;
            case StylePropertyFamily::border: byId = isBorderProperty(id); break;
            case StylePropertyFamily::fontShorthand: byId = isFontShorthandProperty(id); break;
            case StylePropertyFamily::font: byId = isFontProperty(id); break;
            case StylePropertyFamily::inset: byId = isInsetProperty(id); break;
            case StylePropertyFamily::margin: byId = isMarginProperty(id); break;
            case StylePropertyFamily::outline: byId = isOutlineProperty(id); break;
            case StylePropertyFamily::padding: byId = isPaddingProperty(id); break;
            case StylePropertyFamily::selfAlignment: byId = isSelfAlignmentProperty(id); break;
            case StylePropertyFamily::sizing: byId = isSizingProperty(id); break;
            case StylePropertyFamily::textDecoration: byId = isTextDecorationProperty(id); break;
            case StylePropertyFamily::transition: byId = isTransitionProperty(id); break;
            }
            EXPECT_EQ(byId, expected) << family << " " << id;
        }
    }
    // The loop compares two answers with each other, so an error common to both would pass; these
    // fixed ids pin members that the spelling of the name alone would get wrong.
    EXPECT_TRUE(isFontProperty(387));      // line-height
    EXPECT_FALSE(isBorderProperty(86));    // border-collapse
    EXPECT_FALSE(isOutlineProperty(503));  // outline-offset
}
