// The CSS layers' reporter: a reporter overrides one call for messages, one for engine errors,
// one for the run's questions and one for names, and the named forms the parser and the value
// checks call reach them with the right question, id, place and number argument.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LocStore.h"
#include "css/syntax/StyleReporter.h"

namespace {

// Answers yes to one question and one kind of name, and records what reaches it.
class OneAnswerReporter : public StyleReporter {
public:
    void nestedTooDeep(Nesting, size_t, size_t) override {}
    // Keeps the id and the place but not which message it was. The pointer is read only from a
    // located place; otherwise null is stored, so a test can tell the two kinds apart.
    int32_t report(CheckMessage, int32_t id, const CheckArgs &, CheckParts, const StylePlace &place) override
    {
        reports.push_back({id, place.begin, place.end, place.located ? place.where : nullptr});
        return 0;
    }
    void engineError(int32_t number, const StyleErrorWords &words, const StylePlace &place) override
    {
        // Missing words become empty strings, since a std::wstring must not be built from a null
        // pointer. The texts are copied into the record, so they can be checked after the call has
        // returned.
        errors.push_back({number, words.text1 != nullptr ? words.text1 : L"",
                          words.text2 != nullptr ? words.text2 : L"", words.int1, place.begin, place.end,
                          place.located ? place.where : nullptr, words.declaration});
    }
    bool holds(StyleRunQuestion question) const override { return question == yes; }
    // The name has to match as well as the kind, so a look-up that asks for the right kind but
    // passes on another name is found out.
    bool knowsName(StyleNameKind kind, std::wstring_view name) const override { return kind == known && name == L"x"; }

    struct Report {
        int32_t id;
        size_t begin, end;
        const LocStore *where;  // null unless the place came located
    };
    struct Error {
        int32_t number;
        std::wstring text1, text2;
        int32_t int1;
        size_t begin, end;
        const LocStore *where;
        StyleObject *declaration;
    };
    std::vector<Report> reports;
    std::vector<Error> errors;
    StyleRunQuestion yes = StyleRunQuestion::referenceLinks;
    StyleNameKind known = StyleNameKind::property;
};

}  // namespace

// Tries each named form while each question in turn is the only one that holds, 11 by 11 pairs. A
// form that asked its neighbour's question would fail twice: once by saying no to its own and once
// by saying yes to the other.
TEST(StyleReporter, EachNamedQuestionAsksItsOwnQuestion)
{
    struct Case {
        StyleRunQuestion question;
        bool (StyleReporter::*asked)() const;
    } cases[] = {
        {StyleRunQuestion::referenceLinks, &StyleReporter::referenceLinks},
        {StyleRunQuestion::standardsCompliant, &StyleReporter::standardsCompliant},
        {StyleRunQuestion::ampDocument, &StyleReporter::ampDocument},
        {StyleRunQuestion::compatibilityNotes, &StyleReporter::compatibilityNotes},
        {StyleRunQuestion::messageLimitReached, &StyleReporter::messageLimitReached},
        {StyleRunQuestion::accessibilityChecking, &StyleReporter::accessibilityChecking},
        {StyleRunQuestion::htmlDocument, &StyleReporter::htmlDocument},
        {StyleRunQuestion::mobileChecking, &StyleReporter::mobileChecking},
        {StyleRunQuestion::securityChecks, &StyleReporter::securityChecks},
        {StyleRunQuestion::svgAttributeValue, &StyleReporter::svgAttributeValue},
        {StyleRunQuestion::attributeCssCheck, &StyleReporter::attributeCssCheck},
    };
    OneAnswerReporter reporter;
    for (const Case &yes : cases) {
        reporter.yes = yes.question;
        for (const Case &c : cases)
            EXPECT_EQ((reporter.*c.asked)(), c.question == yes.question)
                << static_cast<int>(c.question) << " while " << static_cast<int>(yes.question) << " holds";
    }
}

TEST(StyleReporter, EachNamedLookUpAsksForItsOwnKindOfName)
{
    struct Case {
        StyleNameKind kind;
        bool (StyleReporter::*asked)(std::wstring_view) const;
    } cases[] = {
        {StyleNameKind::property, &StyleReporter::isKnownPropertyName},
        {StyleNameKind::pseudoClass, &StyleReporter::isKnownPseudoClassName},
        {StyleNameKind::function, &StyleReporter::isFunctionName},
        {StyleNameKind::attribute, &StyleReporter::attributeNameKnown},
        {StyleNameKind::counterStyle, &StyleReporter::documentCounterStyle},
    };
    OneAnswerReporter reporter;
    for (const Case &known : cases) {
        reporter.known = known.kind;
        for (const Case &c : cases) {
            EXPECT_EQ((reporter.*c.asked)(L"x"), c.kind == known.kind) << static_cast<int>(c.kind);
            // The name "y" is refused even for the kind that is known now, which shows that the
            // name itself travels through the call.
            EXPECT_FALSE((reporter.*c.asked)(L"y")) << static_cast<int>(c.kind);
        }
    }
}

TEST(StyleReporter, AMessageKeepsItsRowsIdUnlessTheCallerChoseOneAndAnErrorItsNumberArgument)
{
    OneAnswerReporter reporter;
    // The calls go through the base class, because the overrides in the class above hide the named
    // overloads and it has no using lines to bring them back.
    StyleReporter &parserSide = reporter;
    parserSide.report(CheckMessage::cssBlocksTooDeep, {}, {}, 1, 2);
    parserSide.reportWithId(CheckMessage::cssBlocksTooDeep, 7, {}, {}, 3, 4);
    ASSERT_EQ(reporter.reports.size(), 2u);
    // An id of -1 means that the caller chose none and the message keeps the id of its own row.
    // reportWithId() sends the chosen 7 instead.
    EXPECT_EQ(reporter.reports[0].id, -1);
    EXPECT_EQ(reporter.reports[0].begin, 1u);
    EXPECT_EQ(reporter.reports[0].end, 2u);
    EXPECT_EQ(reporter.reports[1].id, 7);
    EXPECT_EQ(reporter.reports[1].begin, 3u);
    EXPECT_EQ(reporter.reports[1].end, 4u);

    // The two numbers after the text are the place, 5 to 6, and the number argument stays 0. In
    // engineErrorWith() it comes before the place, so there 1 is the argument and 7 to 8 the
    // place.
    parserSide.engineError(346, L"a", 5, 6);
    parserSide.engineErrorWith(418, L"b", 1, 7, 8);
    ASSERT_EQ(reporter.errors.size(), 2u);
    EXPECT_EQ(reporter.errors[0].number, 346);
    EXPECT_EQ(reporter.errors[0].text1, L"a");
    EXPECT_EQ(reporter.errors[0].int1, 0);
    EXPECT_EQ(reporter.errors[0].begin, 5u);
    EXPECT_EQ(reporter.errors[1].number, 418);
    EXPECT_EQ(reporter.errors[1].int1, 1);
    EXPECT_EQ(reporter.errors[1].end, 8u);
}

TEST(StyleReporter, AValueChecksMessageAndErrorArriveWithTheirPlaceInTheDocument)
{
    OneAnswerReporter reporter;
    StyleReporter &valueSide = reporter;
    // The records below are compared by the address of this object, so its line and column play no
    // part in the checks.
    const LocStore where(4, 9);
    valueSide.report(CheckMessage::cssBlocksTooDeep, {}, {}, &where);
    valueSide.reportWithId(CheckMessage::cssBlocksTooDeep, 12, {}, {}, &where);
    // The cast gives the null the type of a document place, so this call takes the same form as
    // the two above it.
    valueSide.report(CheckMessage::cssBlocksTooDeep, {}, {}, static_cast<const LocStore *>(nullptr));
    ASSERT_EQ(reporter.reports.size(), 3u);
    EXPECT_EQ(reporter.reports[0].id, -1);
    EXPECT_EQ(reporter.reports[0].where, &where);
    EXPECT_EQ(reporter.reports[1].id, 12);
    EXPECT_EQ(reporter.reports[1].where, &where);
    // No place is still a located one: the offsets of the reporter's text are not read.
    EXPECT_EQ(reporter.reports[2].where, nullptr);
    EXPECT_EQ(reporter.reports[2].begin, StylePlace::whole);

    // The error is named by an enumerator here, and it reaches the reporter as that enumerator's
    // number. The two texts and the number argument must arrive in the order in which they are
    // given.
    valueSide.engineError(StyleEngineError::zeroValue, nullptr, &where, L"width", L"0", 1);
    ASSERT_EQ(reporter.errors.size(), 1u);
    EXPECT_EQ(reporter.errors[0].number, static_cast<int32_t>(StyleEngineError::zeroValue));
    EXPECT_EQ(reporter.errors[0].text1, L"width");
    EXPECT_EQ(reporter.errors[0].text2, L"0");
    EXPECT_EQ(reporter.errors[0].int1, 1);
    EXPECT_EQ(reporter.errors[0].where, &where);
}

TEST(StyleReporter, AReporterThatAnswersNothingKnowsAttributeNamesAndNoOtherName)
{
    // The defaults are not all alike. Under this reporter an attribute name passes as known, while
    // a property, a pseudo-class, a function and a counter style count as unknown, even common
    // ones such as "color" or "rgb".
    SilentStyleReporter silent;
    EXPECT_TRUE(silent.attributeNameKnown(L"data-x"));
    EXPECT_FALSE(silent.isKnownPropertyName(L"color"));
    EXPECT_FALSE(silent.isKnownPseudoClassName(L"hover"));
    EXPECT_FALSE(silent.isFunctionName(L"rgb"));
    EXPECT_FALSE(silent.documentCounterStyle(L"thumbs"));
}
