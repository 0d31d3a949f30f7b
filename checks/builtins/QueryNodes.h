#pragma once
// What the tag and tree queries share: the reference nodes of the document outline as the
// running program sees them, and the loop over the name lists of the list built-ins.
#include <cstdint>

#include "core/StrStore.h"
#include "rules/interp/BuiltinTable.h"
#include "rules/lang/ProgramTokenClass.h"
#include "rules/lang/ZrProgramStore.h"

class InterpreterW;
class ValEngine;
class ZrNodeClass;

namespace queries {

// The element being closed in an end-tag program: the last child of the current node.
ZrNodeClass *closedElement(const ValEngine *engine);
// The element that contains the running program's tag: the current node itself in text and
// end-tag programs and forced user functions, else the parent of the latest element node.
// Null when that is the outline's root or no element.
ZrNodeClass *parentElement(const InterpreterW &interpreter);
// An element of the outline, not its root.
bool isElementNode(const ZrNodeClass *node);
// The nearest ancestor named name (ignoring case): from the current node, or from its parent
// when the current node is the latest element node, up to the root.
ZrNodeClass *findAncestor(const ValEngine &engine, const StrStore &name);

// Tries the names of a list built-in in order: a literal the tokenizer kept on the token, or
// the argument list (open or plain form), each a standalone literal as it stands or an
// evaluated text. The first non-zero answer of try(name, position) ends the call: the rest is
// skipped unevaluated. With skipAll set beforehand the whole list is skipped unevaluated.
class NameList {
public:
    NameList(BuiltinCall &call, const wchar_t *context) : call(call), context(context) {}
    template <class Try>
    int64_t first(Try &&tryName)
    {
        if (const ProgramTokenClass *literal = call.literalText())
            return tryName(*literal, 1);
        if (!call.openArgs(context))
            return 0;
        if (call.view.acceptRightParenthesis())
            return 0;
        if (skipAll) {
            call.skipRest();
            return 0;
        }
        for (int64_t position = 1;; position++) {
            StrStore name;
            if (!call.argCandidate(name))
                return 0;
            const int64_t answer = tryName(name, position);
            if (call.failed())
                return 0;
            if (answer != 0) {
                call.skipRest();
                return answer;
            }
            if (!call.view.acceptComma())
                break;
        }
        call.close(context);
        return 0;
    }
    bool skipAll = false;

private:
    BuiltinCall &call;
    const wchar_t *context;
};

}  // namespace queries
