#pragma once
// Texts that go into the XML and CSV reports. Message texts and file names can hold any
// character of a document; the reports must stay readable by an XML parser or a CSV reader.
#include "core/StrStore.h"

// Replaces every character that no report can carry (control characters other than tab, line
// feed and carriage return, and U+FFFE and U+FFFF, which XML forbids) by U+FFFD. Returns text.
StrStore &replaceReportControls(StrStore &text);
// A copy of text with those characters replaced.
StrStore reportSafeText(const StrStoreBase &text);
