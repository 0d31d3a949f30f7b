/*
 * Copies a text with its place: each copy owns a separate StrStore, and a null text stays null.
 */
#include "core/LocatedText.h"

LocatedText::LocatedText(const LocatedText &other)
    : location(other.location), text(other.text ? new StrStore(*other.text) : nullptr)
{}

LocatedText &LocatedText::operator=(const LocatedText &other)
{
    if (this != &other) {
        location = other.location;
        text.reset(other.text ? new StrStore(*other.text) : nullptr);
    }
    return *this;
}

void LocatedText::setText(const wchar_t *value)
{
    // Reusing the StrStore keeps pointers to it valid.
    if (text)
        text->setString(value);
    else
        text.reset(new StrStore(value));
}
