#pragma once
// Small engine-interface entry points that only show console message boxes or hand out buffer
// records on this platform. The command-line program calls none of them.
#include <cstdint>

// Help topics 35000-35002 answer -2 (there is no help viewer); any other topic shows an
// "unsupported argument" error box and answers -1.
int32_t ZEQDisplayHelp(void *owner, int32_t topic, int64_t value, int64_t extra);

// 34000 shows the message-filter quick help (0), 34002 answers 0, 34003 asks whether to run the
// format tool on a document that is not HTML (1 for yes, else 0); any other id shows an
// "unsupported argument" error box and answers -1. While the engine is quiet no box is shown
// and the answer is 0.
int32_t ZEQDisplayMessage(void *owner, int32_t id, int64_t extra);

// An error box about a link check in progress (kind 1) or an unknown error; answers code.
int64_t ZEQShowErrorBox(int64_t code, int32_t kind);

struct ZEQBuffer {
    int32_t kind = 1;
    void *data = nullptr;
    int64_t length = 0;
};

// A new empty buffer record for kind 1; null for any other kind.
ZEQBuffer *ZEQNewBuffer(int32_t kind);
// 10000 for null, -1 for a record that is not of kind 1, else frees it and answers 0.
int32_t ZEQFreeBuffer(ZEQBuffer *buffer);

// The status-text hook of rule programs; does nothing here.
void ZEQNoop(void *owner, const wchar_t *text);
