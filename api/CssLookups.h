#pragma once
// What the engine interface asks of the CSS database (property, descriptor and function names,
// their labels, syntaxes, descriptions and summaries). The CSS layer sits above the interface
// and installs these at start-up; an unset look-up knows no name. They take no configuration:
// the database is built in, so every configuration answers alike.
#include <cstdint>

struct CssLookups {
    // A known property or descriptor name as written (ASCII case ignored), "fill" included.
    bool (*isPropertyName)(const wchar_t *name) = nullptr;
    bool (*isFunctionName)(const wchar_t *name) = nullptr;
    // A property's or descriptor's allowed values followed by "[EXPERIMENTAL]", "[AVOID]" and
    // "[OBSOLETE]" as they apply; null for no such name.
    const wchar_t *(*nameLabel)(const wchar_t *name) = nullptr;
    const wchar_t *(*functionSyntax)(const wchar_t *name) = nullptr;
    const wchar_t *(*functionDescription)(const wchar_t *name) = nullptr;
    const wchar_t *(*propertyDescription)(const wchar_t *name) = nullptr;
    const wchar_t *(*functionSummary)(const wchar_t *name) = nullptr;
    const wchar_t *(*propertySummary)(const wchar_t *name) = nullptr;
};

void setCssLookups(const CssLookups &lookups);
const CssLookups &cssLookups();
