#pragma once
// The links table of a run and the link passes of link and spelling runs (engine/links).
#include "engine/ValEngine.h"

void collectTextLinkList(ValEngine &engine);
void collectLinksInText(ValEngine &engine, int mode);
// 0 a row was added or updated, 1 no URL text, 2 the URL holds server code.
int addLink(ValEngine &engine, AddLinkArgsClass &args);
// The record's rule value: a string is added as the URL (addLink's answer), an array
// element by element (3); anything else 1.
int addLinkValue(ValEngine &engine, AddLinkArgsClass &args);
// The first row of the URL (kind 0x2: of "#" + URL) that no status marked yet; -1 when none.
int64_t findLinkRow(ValEngine &engine, const StrStore &url, uint32_t kind);
void ensureLinksTable(ValEngine &engine);
