// The rule-language events of the message store: "onMessageID_" + id and "onMessageAdding".
#include "api/EngineLink.h"
#include "api/MessageClass.h"
#include "api/MsgStore.h"
#include "rules/lang/SymbolValueStore.h"

namespace {

// Clears the events-running flag on every way out.
class EventsRunning {
public:
    explicit EventsRunning(uint32_t &flags) : flags(flags) { flags |= MsgStore::flagEventsRunning; }
    // Takes out only its own bit (0x8), so other bits set while a program ran, such as flagClosed,
    // stay as they are.
    ~EventsRunning() { flags &= ~uint32_t{MsgStore::flagEventsRunning}; }
    EventsRunning(const EventsRunning &) = delete;
    EventsRunning &operator=(const EventsRunning &) = delete;

private:
    uint32_t &flags;
};

// Both events share runEvent and differ in the variable names a rule program reads and writes, so
// each event has its own row.
struct EventNames {
    const wchar_t *cancel, *msgId, *msgText, *msgType;
};
const EventNames kIdNames = {L"omid_cancel", L"omid_msgid", L"omid_msgtext", L"omid_msgtype"};
const EventNames kAddingNames = {L"oma_cancel", L"oma_msgid", L"oma_msgtext", L"oma_msgtype"};

}  // namespace

// Runs the program for the message's id first and the adding function second, so the second sees
// whatever the first changed. A message cancelled by the first never reaches the second.
void MsgStore::runMessageEvents(MessageClass &message)
{
    // An event program that adds messages does not raise the events again.
    if (flags & flagEventsRunning)
        return;
    // The lookup happens once per store: -2 is replaced by the answer, and -1 then stands for no
    // such function.
    if (onMessageAddingIndex == -2)
        onMessageAddingIndex = askEngine(engine, EngineQuestion::findAddingFunction);
    const bool hasIdPrograms = askEngine(engine, EngineQuestion::hasMessageIdPrograms) != 0;
    if (!hasIdPrograms && onMessageAddingIndex < 0)
        return;
    EventsRunning running(flags);
    if (hasIdPrograms) {
        // Negative ids are looked up as 0, so a message with id -1 can still find a program.
        const int64_t program = askEngine(engine, EngineQuestion::findMessageIdProgram,
                                          message.getMsgId() < 0 ? 0 : message.getMsgId(), &message);
        if (program >= 0) {
            if (message.getMsgId() < -1)
                return;
            runEvent(message, false, program);
        }
    }
    if (!message.isCancelled() && onMessageAddingIndex >= 0)
        runEvent(message, true, onMessageAddingIndex);
}

// Fills a variable table from the message, has the engine run the program on it, then copies id,
// text and type back. One request serves both questions, so engine and message stay set for the
// second.
void MsgStore::runEvent(MessageClass &message, bool adding, int64_t index)
{
    const EventNames &names = adding ? kAddingNames : kIdNames;
    EngineRequest request;
    request.engine = engine;
    request.question = EngineQuestion::eventVariables;
    request.message = &message;
    askEngine(request);
    // Without an interpreter of its own the event still gets a table to read and write.
    SymbolValueStore scratch;
    SymbolValueStore &variables = request.variables ? *request.variables : scratch;

    // The table may outlive one event, so cancel is reset; otherwise a 1 left from an earlier run
    // would cancel this message too.
    variables.setVariableInt(names.cancel, 0);
    variables.setVariableInt(names.msgId, message.getMsgId());
    variables.setStringValue(names.msgText, message.getText());
    variables.setVariableInt(names.msgType, message.getType());
    // The flags go in for reading only; nothing copies them back.
    if (adding)
        variables.setVariableInt(L"oma_msgflags", static_cast<int64_t>(message.getFlags()));

    request.question = adding ? EngineQuestion::runAddingFunction : EngineQuestion::runMessageIdProgram;
    request.number = index;
    request.variables = &variables;
    askEngine(request);

    message.setMsgId(static_cast<int32_t>(variables.getVariableInt(names.msgId)));
    // A program that removes the text variable or stores something other than a string in it
    // leaves the message with an empty text.
    SymbolValueEntry *text = variables.find(names.msgText);
    if (text && text->value.isString())
        message.editText().move(text->value.getString());
    else
        message.editText().clear();
    message.setType(static_cast<int32_t>(variables.getVariableInt(names.msgType)));
    // Any nonzero value cancels, while 0 does not undo a cancellation made before.
    if (variables.getVariableInt(names.cancel) != 0)
        message.cancel();
}
