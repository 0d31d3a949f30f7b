/*
 * Gives the namespace notes, limited by document counters, and passes wording requests to one
 * installed function.
 */
#include "css/syntax/StyleReporter.h"

void StyleReporter::addNamespaceNote(size_t at, int mode)
{
    if (mode == 1) {
        // The counter is bumped only while the notes are on, so a rule met with them off does not
        // use up the first count.
        if (compatibilityNotes() && bumpCounter(L"css3atrulenamespaceused_msgcount") == 1)
            report(CheckMessage::cssNamespaceNote, {}, {}, at, at + 1);
    } else if (mode == 2) {
        // Bumped whatever the compatibility setting; a later bar gets 2 or more and adds no note.
        if (bumpCounter(L"css3selectorverticalbarnamespace_msgcount") == 1)
            report(CheckMessage::cssNamespaceBarUsed, {}, {}, at, at + 1);
    }
}

StrStore StyleReporter::composeText(CheckMessage message, const CheckArgs &args, CheckParts parts) const
{
    return styleWording(message, args, parts);
}

namespace {
StyleWordingComposer wordingComposer = nullptr;
}

void setStyleWordingComposer(StyleWordingComposer composer)
{
    wordingComposer = composer;
}

StrStore styleWording(CheckMessage message, const CheckArgs &args, CheckParts parts)
{
    return wordingComposer != nullptr ? wordingComposer(message, args, parts) : StrStore();
}
