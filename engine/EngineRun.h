#pragma once
// What the run's life cycle and document dispatch offer other areas: the message store and its
// link to the engine, user functions, the dispatch by document kind (engine/ValEngineLifecycle.cpp,
// ValEngineDispatch.cpp, ValEngineLink.cpp).
#include "engine/ValEngine.h"

// Valid custom element names count as custom elements (bit 0x40000 of validatorflags2).
bool isCustomElementsChecking(const ValEngine &engine);
// Gives up the run's copy of the configuration: its handle, and the places of its bit words.
void releaseRunConfiguration(ValEngine &engine);
// The message store of the run's result; null without one.
MsgStore *messageStore(const ValEngine &engine);
int64_t answerEngineQuestion(EngineRequest &request);
// The index of the user function of that name, -1 when none is defined.
int64_t findUserFunction(const ValEngine &engine, const wchar_t *name);
// 0 completed, 1 refused, 2 aborted before the checker, the checker's answer for link and
// spelling runs, a negative answer of the HTML run unchanged.
int validateDocument(ValEngine &engine);
// Flags: 0x1 a Warning, 0x4 a Comment, otherwise an Error; 0x2 column 1; 0x8 category 21.
void addLineMessage(ValEngine &engine, int64_t lineIndex, int32_t messageId, const wchar_t *text, uint32_t flags);
