#pragma once
// The configuration published for code that has no handle at hand: the entry comparators that
// keep lists of configuration entries sorted, and the document tools.
#include <cstdint>

class CfgStore;
class ConfigClass;

// Gives the configuration a database when it has none, then publishes the configuration, its
// database and, when not null, the owner window.
void setComparatorGlobals(ConfigClass *config, void *owner);
ConfigClass *publishedConfiguration();
void *publishedOwner();

// Each compares two entry ids of one table by the entries' positions in the published
// database (table 0 tag names, 1 attributes, 2 attribute values, 3 categories).
int32_t compareTagNameEntries(int32_t a, int32_t b);
int32_t compareAttributeEntries(const int32_t *a, const int32_t *b);
int32_t compareAttributeValueEntries(int32_t a, int32_t b);
int32_t compareCategoryEntries(int32_t a, int32_t b);
