#pragma once
// Media-type tests with the configuration database's own additions (none without a database).
class CfgStore;

// A JavaScript type or one of the database's extra script types (21001).
bool isConfiguredScriptMediaType(const CfgStore *store, const wchar_t *type);
// "text/css" or one of the database's extra style-sheet types (21002).
bool isConfiguredStyleSheetMediaType(const CfgStore *store, const wchar_t *type);
// A type the engine accepts for checking: text-like, a script type by 21001, or "+xml"
// anywhere (21000).
bool isAcceptedMediaType(const CfgStore *store, const wchar_t *type);
