#pragma once
// Example texts for message-id configuration entries, taken from the messages of live results.
#include <cstdint>

class MsgStore;
class ZrNodeClass;

// Calls visit with the message store of every live result handle, in handle-table order, until
// it answers false. The handle table installs it; without one there are no results.
using ResultStoreVisitor = bool (*)(MsgStore *store, void *context);
using ResultStoreWalk = void (*)(ResultStoreVisitor visit, void *context);
ResultStoreWalk setResultStoreWalk(ResultStoreWalk walk);

// Fills the entry's "examplemsg" attribute, unless it already has a text, with the text of the
// first stored message with that id.
void copyExampleMessage(ZrNodeClass *entry, int32_t id);
