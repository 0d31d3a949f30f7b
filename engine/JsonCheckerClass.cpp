// The set-up of the JSON checker's state; check() is the checker itself.
#include "engine/JsonCheckerClass.h"

void JsonCheckerClass::init(ValEngine *runEngine, uint32_t checkMode)
{
    engine = runEngine;
    mode = checkMode;
    document = nullptr;
    text = nullptr;
    flags = 0;
    key.clear();
    stringValue.clear();
}

JsonCheckerClass &JsonCheckerClass::setText(StrStore *input)
{
    text = input;
    document = nullptr;
    reset();
    return *this;
}

void JsonCheckerClass::setDocument(FileStore *input)
{
    document = input;
    text = nullptr;
    reset();
}

void JsonCheckerClass::reset()
{
    flags = 0;
    // The buffers stay for the next value.
    key.clear();
    stringValue.clear();
}

JsonCheckerClass &JsonCheckerClass::setStructuredDataChecks(bool on)
{
    if (on)
        flags &= ~flagNoStructuredData;
    else
        flags |= flagNoStructuredData;
    return *this;
}

JsonCheckerClass &JsonCheckerClass::setQuiet()
{
    flags |= flagQuiet;
    return *this;
}
