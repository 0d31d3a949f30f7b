#pragma once
// The content-model checks of the rule language and of the engine's own end-tag rules: what an
// element just closed may hold (checkTagContents), where the current tag or text stands among
// its ancestors and siblings (checkRange, checkTagLocation), which elements a section holds
// (checkTagUsed) and which attributes the current tag carries (requireOneAttribute and its
// kin). The rule built-ins read their arguments and call these; so do the check programs.
//
// Documents nest without limit: every walk here is a loop over a heap stack, and a walk stops
// once the message store takes no more messages.
#include <cstdint>
#include <vector>

#include "core/StrStore.h"

class InterpreterW;
class ValEngine;
class VarStore;
class ZrNodeClass;

namespace content {

// The arguments of one checkTagContents call.
struct TagContentsArgs {
    int32_t mode = 0;
    uint32_t flags = 0;
    int32_t messageId = 0;
    int32_t result = 0;  // mode 1's outcome
    // Mode 1: the element's name, then the allowed child names.
    std::vector<StrStore> names;
    StrStore prefixText;                 // mode 1 with flag 0x10
    const VarStore *category = nullptr;  // mode 1 with flag 0x200 (not owned)
    bool hasExplanation = false;         // mode 100 with flag 0x20
    StrStore explanation;
};

// The check of the mode on the element just closed (the last child of the current node);
// mode 1 without flag 8 walks the whole document. See the modes in ContentModelChecks.cpp.
int64_t checkTagContents(InterpreterW &interpreter, TagContentsArgs &args);
// Mode 1: 1 when the current node is interactive content (flag 2: a tabindex does not count);
// -1 for other modes or without a current node.
int64_t checkTag(InterpreterW &interpreter, int64_t mode, uint32_t flags);

// checkRange: names[0] the container, then the elements one of which must stand between it and
// the current point. 0 not inside names[0]; the position + 1 of the first further name open
// below it; else 1 (flag 1: reported, flag 2: the current tag itself does not count).
int64_t checkRange(InterpreterW &interpreter, uint32_t flags, const std::vector<StrStore> &names);
// checkRangeEx (arrayForm false) and its array form: the position of the first named element
// open around the text; only with flag 2 in a text program; flag 1 reports.
int64_t checkTextInSections(InterpreterW &interpreter, uint32_t flags, const std::vector<StrStore> &names,
                            bool arrayForm);
// checkTagLocation modes 1 to 6; -1 for others.
int64_t checkTagLocation(InterpreterW &interpreter, int64_t mode, uint32_t flags);

struct TagUsedArgs {
    uint32_t flags = 0;
    StrStore prefixText;         // flag 0x40
    std::vector<StrStore> skip;  // elements whose content does not count
    StrStore section;            // without flag 2
    std::vector<StrStore> names;
    bool arrayForm = false;
};
// checkTagUsed: 0 without the section; else 1, or the position (the first name is 2) of the
// first name found below the section.
int64_t checkTagUsed(InterpreterW &interpreter, const TagUsedArgs &args);
// The first element of each name below section in document order (names compared ignoring
// case), null where there is none: what checkTagUsed with flag 2 finds name by name. The run
// keeps what it learns of every element below, so that sections closed from the innermost out
// are walked once; names is the same list at every call of a run. The answer is the run's, valid
// until the next call.
const std::vector<const ZrNodeClass *> &firstElementsNamed(ValEngine &engine, const ZrNodeClass &section,
                                                           const std::vector<StrStore> &names);

// The attribute requirements on the current tag. category may be null.
int64_t requireAllAttributes(InterpreterW &interpreter, uint32_t flags, const StrStore &prefix,
                             const StrStore &attribute, int32_t messageId, const VarStore *category,
                             const std::vector<StrStore> &names);
// arrayForm: the check programs' form (no category, its own wording).
int64_t requireOneAttribute(InterpreterW &interpreter, uint32_t flags, int64_t mode, const VarStore *category,
                            const std::vector<StrStore> &names, bool arrayForm = false);
int64_t requireMutuallyExclusiveAttributes(InterpreterW &interpreter, uint32_t flags, int64_t mode,
                                           const VarStore *category, const std::vector<StrStore> &names);
// checkTagAttributes: texts[0] the attribute (modes 1 and 3), texts[1] the text or value; mode 2
// takes every text as an attribute name.
int64_t checkTagAttributes(InterpreterW &interpreter, int64_t mode, uint32_t flags, const std::vector<StrStore> &texts);
// The index of the attribute of that name on the element just closed; 0 when none.
int64_t getAttIndexInClosedElement(InterpreterW &interpreter, const wchar_t *name);

// "an" before a word whose first letter is a vowel, else "a".
const wchar_t *articleFor(const StrStoreBase &word);

}  // namespace content
