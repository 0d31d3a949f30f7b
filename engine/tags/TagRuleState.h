#pragma once
// What the tag and attribute rules keep during a run: the engine holds it as one member, and
// the rules' helpers stay inside their own files.
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/IntStore.h"
#include "engine/tags/ElementDefinitionCache.h"

class ZrNodeClass;

struct TagRuleState {
    ElementDefinitionCache elementDefinitions;

    // The placement lists of one element definition, resolved once per run: each listed id
    // with its entry's kind and the open-element slot of its name.
    struct PlacementItem {
        int32_t id = -1;
        int32_t kind = 0;
        int32_t slot = -1;
    };
    struct PlacementPlan {
        bool made = false;
        std::vector<PlacementItem> allowed;   // list 0, up to the first id without an entry
        std::vector<PlacementItem> excluded;  // list 1, likewise
        // The pseudo-entries of both lists, by position: the position, the list and the id.
        struct Pseudo {
            uint64_t position;
            int list;
            int32_t id;
        };
        std::vector<Pseudo> pseudo;
    };
    std::vector<PlacementPlan> plans;  // by definition id

    IntStore shownDefinitionMessages;  // ids of element definitions whose message was shown
    int32_t xhtmlEndTagNoteProgram = -1;  // the program number of the XHTML end-tag note
    bool startTagFirstPending = true;  // "onStartTagFirst" not yet raised in this document
    int64_t cantUseHereEvent = -2;     // "onStartTagCantUseHere": -2 not looked up, -1 none
    int64_t ignoreColonEvent = -2;     // "onAttributeIgnore_Colon"
    // The re-checks after an assumed context or a closed head: once per reason per tag.
    bool contextAssumed = false;
    bool headClosed = false;
    ZrNodeClass *bodyNode = nullptr;   // the first body element of the outline
    // Class names used by the document (asp: tags' CssClass), until the built-ins keep them.
    std::unordered_set<std::wstring> usedClassNames;

    void startRun()
    {
        elementDefinitions.clear();
        plans.clear();
        shownDefinitionMessages.clear();
        startTagFirstPending = true;
        cantUseHereEvent = ignoreColonEvent = -2;
        usedClassNames.clear();
        bodyNode = nullptr;
    }
};
