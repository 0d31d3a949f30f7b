#pragma once
// Texts that go into the reports. Message texts and file names can hold any character of a
// document; the XML and CSV reports must stay readable by an XML parser or a CSV reader, and
// the text reports must never carry a terminal's control sequence.
#include "core/StrStore.h"

class FileStore;

// Replaces every character that no report can carry (control characters other than tab, line
// feed and carriage return, and U+FFFE and U+FFFF, which XML forbids) by U+FFFD. Returns text.
StrStore &replaceReportControls(StrStore &text);
// A copy of text with those characters replaced.
StrStore reportSafeText(const StrStoreBase &text);

// A copy of text with every C0 control other than tab and every C1 control as U+FFFD: the
// form of a document's text or a file name on a terminal.
StrStore terminalSafeText(const StrStoreBase &text);
// The same for every line of a text report.
void replaceTerminalControls(FileStore &text);
