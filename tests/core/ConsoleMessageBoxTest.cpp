/*
 * Checks console message boxes in two stages: composeConsoleMessage builds the text and reports
 * through a flag whether it is an error, and consoleMessageBox prints it to one of the two
 * standard streams and returns 1. Details come from a MessageBoxClass, whose kind adds a word such
 * as WARNING! in front of them.
 */
#include "core/ConsoleMessageBox.h"

#include <gtest/gtest.h>

#include "core/MessageBoxClass.h"

namespace {

// Copying the result into a std::wstring makes the tests compare characters and not pointers.
std::wstring compose(const wchar_t *text, const wchar_t *title, int flags, const wchar_t *label,
                     const MessageBoxClass *params, bool *error)
{
    return composeConsoleMessage(text, title, flags, label, params, error).getString();
}

TEST(ConsoleMessageBox, LabelAndTextJoinAsWords)
{
    // Starting at true proves that the call clears the flag.
    bool error = true;
    EXPECT_EQ(compose(L"Something failed.", L"T", kBoxInformation, L"Error!", nullptr, &error),
              L"Error! Something failed.");
    EXPECT_FALSE(error);
    // The text brings its own space, so none is added and the words aren't parted by two.
    EXPECT_EQ(compose(L" leading", L"T", 0, L"Label", nullptr, &error), L"Label leading");
    EXPECT_EQ(compose(L"only text", L"T", 0, L"", nullptr, &error), L"only text");
    EXPECT_EQ(compose(nullptr, L"T", 0, L"just label", nullptr, &error), L"just label");
}

TEST(ConsoleMessageBox, DetailsCarryKindWordAndTitle)
{
    MessageBoxClass params;
    params.setWarningDetails(L"Changes may be lost.", 0);
    bool error = true;
    EXPECT_EQ(compose(L"Main text:", L"Box", 0, L"Label", &params, &error),
              L"Label Main text: WARNING! Box: Changes may be lost.");
    EXPECT_FALSE(error);

    MessageBoxClass errorParams;
    errorParams.setDetails(L"bad\n\n", 0);
    errorParams.kind = MessageBoxClass::kindError;
    // The line breaks ending the details are dropped, and the empty title leaves no colon behind.
    // The box flags are 0, so the error comes from the kind alone.
    EXPECT_EQ(compose(L"Main", L"", 0, L"L", &errorParams, &error), L"L Main\n\nERROR! bad");
    EXPECT_TRUE(error);
}

TEST(ConsoleMessageBox, ErrorsGoToStandardErrorOthersToStandardOutput)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(consoleMessageBox(nullptr, L"Can't find it.", L"Title", kBoxError, L"Error!", nullptr), 1);
    EXPECT_EQ(consoleMessageBox(nullptr, L"Delete now?", L"Title", kBoxQuestion, L"", nullptr), 1);
    // An empty message prints no line at all, so standard output holds just the question.
    EXPECT_EQ(consoleMessageBox(nullptr, L"", L"Title", kBoxInformation, L"", nullptr), 1);
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "ERROR: Error! Can't find it.\n");
    EXPECT_EQ(out, "Delete now?\n");
}

TEST(ConsoleMessageBox, UnsavedNoteIsAWarning)
{
    MessageBoxClass params;
    // A value of 2 adds no note, while 1 sets both the text and the warning kind.
    params.addUnsavedNote(2);
    EXPECT_FALSE(params.hasDetails());
    params.addUnsavedNote(1);
    EXPECT_EQ(params.kind, MessageBoxClass::kindWarning);
    EXPECT_STREQ(params.detailText->getString(), L"Changes will be lost if not saved.");
}

}  // namespace
