#pragma once
// The text- and id-keyed integer values of a configuration handle that the command line needs:
// the message-id configuration entries by message id (13000-13002) and the index of a
// validation mode by name (21011). Each answers 0, or -3 for an identifier it does not know
// (the caller reports it).
#include <cstdint>
#include <vector>

class ConfigClass;

int32_t getMessageIdEntryValue(ConfigClass &config, int32_t id, int64_t msgId, int64_t &out);
// Edits the entry (made when missing, tidied, removed when nothing is left to say) and saves
// the message-id configuration, which a private configuration never writes.
int32_t setMessageIdEntryValue(ConfigClass &config, int32_t id, int64_t msgId, int32_t value);
// Disables every id of the list (ids of 0 and below are skipped) as setMessageIdEntryValue
// does one by one, in time linear in the entries and ids, and saves once.
void disableMessageIds(ConfigClass &config, const std::vector<int64_t> &msgIds);

int32_t getConfigurationNameValue(ConfigClass &config, int32_t id, const wchar_t *text, int64_t &out);

// The message-id entries by match text (21004): whether messages matching it are enabled, and
// the switch that edits the entry as the id entries are edited.
int32_t setMessageTextEntryValue(ConfigClass &config, int32_t id, const wchar_t *text, int32_t value);
// The example text of an id entry (11001), null without one; setting changes an existing entry
// only.
const wchar_t *getExampleMessageText(ConfigClass &config, int64_t msgId);
void setExampleMessageText(ConfigClass &config, int64_t msgId, const wchar_t *text);
