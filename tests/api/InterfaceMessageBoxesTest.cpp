/*
 * Exercises the calls that show help, messages and errors, checking each return code together with
 * the text printed to stdout or stderr. The fixture tests run against the shared engine state,
 * whose flag bit 0x80 silences messages and changes some answers. The buffer test needs no fixture
 * and follows one buffer from creation to release.
 */
#include "api/InterfaceMessageBoxes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "api/EngineState.h"

namespace {

using testing::HasSubstr;
using testing::StartsWith;
using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

using InterfaceMessageBoxesTest = EngineTest;

TEST_F(InterfaceMessageBoxesTest, HelpTopicsHaveNoViewerAndOthersAreUnsupported)
{
    CaptureStderr();
    for (int32_t topic : {35000, 35001, 35002})
        EXPECT_EQ(ZEQDisplayHelp(nullptr, topic, 0, 0), -2);
    EXPECT_EQ(GetCapturedStderr(), "");
    CaptureStderr();
    EXPECT_EQ(ZEQDisplayHelp(nullptr, 35003, 0, 0), -1);
    EXPECT_EQ(GetCapturedStderr(), "ERROR: An unsupported argument was supplied. An unsupported argument was supplied "
                                   "to ZEQDisplayHelp() in Quillmark. This is probably because an older version that "
                                   "does not support the argument is being used. It is recommended that you upgrade "
                                   "to the latest version of Quillmark.\n");
}

TEST_F(InterfaceMessageBoxesTest, DisplayMessageByIdAndQuietEngine)
{
    EngineState &state = *EngineState::instance();
    CaptureStdout();
    CaptureStderr();
    EXPECT_EQ(ZEQDisplayMessage(nullptr, 34002, 0), 0);
    EXPECT_EQ(ZEQDisplayMessage(nullptr, 34000, 0), 0);
    EXPECT_EQ(ZEQDisplayMessage(nullptr, 34003, 0), 1);
    EXPECT_EQ(ZEQDisplayMessage(nullptr, 1, 0), -1);
    // Both captures have to end here, since a stream cannot be captured again below while a
    // capture is still running.
    std::string out = GetCapturedStdout();
    std::string err = GetCapturedStderr();
    EXPECT_THAT(out, StartsWith("Message Filter/ID Quick Help... Quillmark lets you control"));
    EXPECT_THAT(out, HasSubstr("\n\nQuillmark: Message Filtering/ID Quick Help: Message filters, "));
    EXPECT_THAT(out, HasSubstr("An HTML or XHTML type document is expected. Continue anyway? The "
                               "Format and Fix HTML Tool"));
    EXPECT_THAT(err, HasSubstr("supplied to ZEQDisplayMessage() in Quillmark."));

    // With bit 0x80 set, message 34003 answers 0 instead of 1, and the unknown id 1 answers 0
    // instead of -1.
    state.engineFlags |= 0x80;
    CaptureStdout();
    CaptureStderr();
    EXPECT_EQ(ZEQDisplayMessage(nullptr, 34000, 0), 0);
    EXPECT_EQ(ZEQDisplayMessage(nullptr, 34003, 0), 0);
    EXPECT_EQ(ZEQDisplayMessage(nullptr, 1, 0), 0);
    EXPECT_EQ(GetCapturedStdout() + GetCapturedStderr(), "");
    // The state is shared, so the bit is cleared again to keep later calls from running quietly.
    state.engineFlags &= ~0x80u;
}

TEST_F(InterfaceMessageBoxesTest, ErrorBoxAnswersItsCode)
{
    CaptureStderr();
    EXPECT_EQ(ZEQShowErrorBox(-12, 1), -12);
    // Code 7 has no text of its own: the general line is printed, yet the code still comes back
    // unchanged.
    EXPECT_EQ(ZEQShowErrorBox(7, 2), 7);
    EXPECT_EQ(GetCapturedStderr(), "ERROR: The link cache cannot be reset while a link check is currently running.\n"
                                   "ERROR: An unknown error occurred.\n");
}

TEST(InterfaceBuffers, OnlyKindOneExists)
{
    EXPECT_EQ(ZEQNewBuffer(2), nullptr);
    ZEQBuffer *buffer = ZEQNewBuffer(1);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->data, nullptr);
    EXPECT_EQ(buffer->length, 0);
    EXPECT_EQ(ZEQFreeBuffer(nullptr), 10000);
    // Release checks the kind first. With 3 it returns -1 and leaves the buffer alive, so the same
    // pointer can be freed once the kind is 1 again.
    buffer->kind = 3;
    EXPECT_EQ(ZEQFreeBuffer(buffer), -1);
    buffer->kind = 1;
    EXPECT_EQ(ZEQFreeBuffer(buffer), 0);
}

}  // namespace
