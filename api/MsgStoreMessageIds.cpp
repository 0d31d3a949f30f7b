// The message-id configuration: entries that retype, disable or annotate messages by id or text.
#include "api/MessageClass.h"
#include "api/MsgStore.h"

void MsgStore::applyMessageIdConfig(MessageClass &)
{
    if (!msgIdConfig)
        return;
}
