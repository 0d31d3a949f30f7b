#pragma once
// Known words: meta names, robots extension tokens, script globals, link relations and
// top-level domains. Null gives false; case is ignored (ASCII letters) except for script
// globals. The set tests need buildVocabularySets to have run.

class StrStore;

bool isKnownMetaName(const wchar_t *text);
// "cache", "dir-content-pointer", "no-email-collection" or any token that begins with "bot-".
bool isRobotsMetaExtension(const StrStore *token);
bool isScriptGlobalName(const wchar_t *text);
bool isKnownLinkRelation(const wchar_t *text);
bool isKnownTopLevelDomain(const wchar_t *text);
