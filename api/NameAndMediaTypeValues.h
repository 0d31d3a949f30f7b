#pragma once
// Yes-or-no questions about a text: media types and font names without a handle
// (ZEQGetInteger5W, 25000-25026), and element, attribute, CSS and PHP names and configured media
// types on a configuration handle (ZEQGetInteger4W, 21000-21015). Each answers 0 or a negative
// code after an "Error in ...(): ..." line; none throws.
#include <cstdint>

class ConfigClass;

int32_t ZEQGetInteger5W(int32_t id, const wchar_t *text, int64_t *out);
int32_t ZEQGetInteger5(int32_t id, const char *utf8, int64_t *out);
// The answer itself, or the negative code of the call.
int64_t ZEQGetInteger5WValue(int32_t id, const wchar_t *text);
int64_t ZEQGetInteger5Value(int32_t id, const char *utf8);

// The configuration identifiers 21000-21015 of ZEQGetInteger4W; -3 for another identifier.
int32_t getConfigurationTextValue(ConfigClass &config, int32_t id, const wchar_t *text, int64_t &out);
