// The CSS checker's own wordings (a limit, a shown-times note, a vendor name's advice) are added
// with the kind their row's type gives, through the same function as every check report.
#include <gtest/gtest.h>

#include "core/CheckMessage.h"
#include "engine/CheckReport.h"
#include "engine/MessageTable.h"
#include "rules/interp/InterpreterW.h"

namespace {

// These tests pin the kind with which the CSS checker's messages are reported. Two steps are
// joined: MessageTable::check turns a row into its table entry, and checkMessageKind turns that
// entry's type into an InterpreterW kind. The first test feeds bare type numbers to the second
// step alone, while the others go through expectKinds and so depend on the table's contents too.
// If the first test passes and a later one fails, look at the row's type in the table before the
// mapping.
struct RowKind {
    CheckMessage row;
    // Expected result after the mapping, not the raw type stored in the table.
    int32_t kind;
};

// These aliases keep the long lists below readable. The comment kind has none because only the
// mapping test uses it.
constexpr int32_t kError = InterpreterW::msgError;
constexpr int32_t kWarning = InterpreterW::msgWarning;
constexpr int32_t kMessage = InterpreterW::msgMessage;

// The place text only labels failures, so that a mismatch can be traced to the list it came from.
void expectKinds(const char *place, std::initializer_list<RowKind> rows)
{
    // EXPECT_EQ does not stop the loop, so one run reports every mismatched row of a list. The row
    // is printed as a number, which has to be looked up in CheckMessage to find its name.
    for (const RowKind &r : rows)
        EXPECT_EQ(checkMessageKind(MessageTable::check(r.row).type), r.kind)
            << place << ": row " << static_cast<int>(r.row);
}

}  // namespace

// Works without the message table, so a change to a row's type cannot affect it.
TEST(CheckMessageKind, EachRowTypeGivesItsKindAndAnyOtherAnError)
{
    // Types 1 to 4 each have a kind of their own. 0 and 5 lie just outside that range on either
    // side and must fall back to an error, so a row with an unexpected type is reported at the
    // gravest kind and not dropped to a milder one.
    const struct {
        int32_t type;
        int32_t kind;
    } cases[] = {
        {1, kError}, {2, kWarning}, {3, InterpreterW::msgComment}, {4, kMessage}, {0, kError}, {5, kError},
    };
    // The type is printed on failure because two cases can expect the same kind: 0, 1 and 5 all
    // give an error.
    for (const auto &c : cases)
        EXPECT_EQ(checkMessageKind(c.type), c.kind) << c.type;
}

TEST(CheckMessageKind, ThePseudoElementLimitsAreWarnings)
{
    // A limit row whose type maps to anything but a warning fails here, even when the mapping
    // itself is unchanged.
    expectKinds("declaration limits", {{CheckMessage::cssCuePropertyLimit, kWarning},
                                       {CheckMessage::cssCueArgumentPropertyLimit, kWarning},
                                       {CheckMessage::cssFirstLetterPropertyLimit, kWarning},
                                       {CheckMessage::cssFirstLinePropertyLimit, kWarning},
                                       {CheckMessage::cssHighlightPropertyLimit, kWarning},
                                       {CheckMessage::cssMarkerPropertyLimit, kWarning},
                                       {CheckMessage::cssSelectionPropertyLimit, kWarning},
                                       {CheckMessage::cssVisitedPropertyLimit, kWarning}});
}

TEST(CheckMessageKind, TheBlockChecksKeepTheirRowsKinds)
{
    // Rows on the same subject can differ in kind: the plain background-without-color row is a
    // message, while its Wcag2 and Access forms are warnings. The color-without-background rows
    // follow the same pattern, so a type must not be copied from one form to another.
    expectKinds("block checks", {{CheckMessage::cssTransitionShorthandAndProperty, kMessage},
                                 {CheckMessage::cssBackgroundWithoutColor, kMessage},
                                 {CheckMessage::cssBackgroundWithoutColorWcag2, kWarning},
                                 {CheckMessage::cssBackgroundWithoutColorAccess, kWarning},
                                 {CheckMessage::cssBackgroundImageWithoutColor, kMessage},
                                 {CheckMessage::cssColorWithoutBackground, kMessage},
                                 {CheckMessage::cssColorWithoutBackgroundWcag2, kWarning},
                                 {CheckMessage::cssColorWithoutBackgroundAccess, kWarning},
                                 {CheckMessage::cssFontFaceDisplayMissing, kWarning},
                                 {CheckMessage::cssFunctionResultMissing, kWarning}});
}

TEST(CheckMessageKind, VendorNamesAreErrorsInStandardsModeAndAdviceOtherwise)
{
    // Rows come in pairs, the Std form first. The Apple, Opera, Wap and Xv pairs are warnings in
    // both forms. In the remaining pairs the Std form is an error and the other form is milder: a
    // message for most, but a warning for the obsolete names and for the unknown vendor. For
    // example, cssMozillaPropertyStd gives an error and cssMozillaProperty a message, whereas
    // cssObsoleteWebKitProperty gives a warning.
    expectKinds("vendor properties", {{CheckMessage::cssAppleProprietaryPropertyStd, kWarning},
                                      {CheckMessage::cssAppleProprietaryProperty, kWarning},
                                      {CheckMessage::cssOperaProprietaryPropertyStd, kWarning},
                                      {CheckMessage::cssOperaProprietaryProperty, kWarning},
                                      {CheckMessage::cssWapProprietaryPropertyStd, kWarning},
                                      {CheckMessage::cssWapProprietaryProperty, kWarning},
                                      {CheckMessage::cssXvProprietaryPropertyStd, kWarning},
                                      {CheckMessage::cssXvProprietaryProperty, kWarning},
                                      {CheckMessage::cssKonquerorPropertyStd, kError},
                                      {CheckMessage::cssKonquerorProperty, kMessage},
                                      {CheckMessage::cssMozillaPropertyStd, kError},
                                      {CheckMessage::cssMozillaProperty, kMessage},
                                      {CheckMessage::cssMicrosoftPropertyStd, kError},
                                      {CheckMessage::cssMicrosoftProperty, kMessage},
                                      {CheckMessage::cssWebKitPropertyStd, kError},
                                      {CheckMessage::cssWebKitProperty, kMessage},
                                      {CheckMessage::cssObsoleteKonquerorPropertyStd, kError},
                                      {CheckMessage::cssObsoleteKonquerorProperty, kWarning},
                                      {CheckMessage::cssObsoleteWebKitPropertyStd, kError},
                                      {CheckMessage::cssObsoleteWebKitProperty, kWarning},
                                      {CheckMessage::cssUnknownKonquerorObsoleteStd, kError},
                                      {CheckMessage::cssUnknownKonquerorObsolete, kWarning},
                                      {CheckMessage::cssUnknownKonquerorPropertyStd, kError},
                                      {CheckMessage::cssUnknownKonquerorProperty, kMessage},
                                      {CheckMessage::cssUnknownMozillaPropertyStd, kError},
                                      {CheckMessage::cssUnknownMozillaProperty, kMessage},
                                      {CheckMessage::cssUnknownMicrosoftPropertyStd, kError},
                                      {CheckMessage::cssUnknownMicrosoftProperty, kMessage},
                                      {CheckMessage::cssUnknownWebKitPropertyStd, kError},
                                      {CheckMessage::cssUnknownWebKitProperty, kMessage},
                                      {CheckMessage::cssUnknownVendorPropertyStd, kError},
                                      {CheckMessage::cssUnknownVendorProperty, kWarning}});
}

TEST(CheckMessageKind, TheSupportNotesWordedBeforehandAreWarnings)
{
    // Only the kind is checked here, so the wording of these notes can change without touching
    // this list.
    expectKinds("support notes", {{CheckMessage::cssScrollbarColorChange, kWarning},
                                  {CheckMessage::cssIeScrollbarProperty, kWarning},
                                  {CheckMessage::cssShapesModuleCompat, kWarning}});
}
