#pragma once
// What the tag and attribute rules keep during a run: the engine holds it as one member, and
// the rules' helpers stay inside their own files.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/IntStore.h"
#include "engine/TagClass.h"
#include "engine/tags/AttributeRuleState.h"
#include "engine/tags/ElementDefinitionCache.h"
#include "engine/tags/LastElementNames.h"
#include "engine/tags/PlacementPlanCache.h"

class CfgStore;
class OpenElementIndex;
class TagClass;
class ZrNodeClass;

struct TagRuleState {
    ElementDefinitionCache elementDefinitions;
    AttributeRuleState attributes;

    using PlacementItem = ElementPlacementItem;
    using PlacementPlan = ElementPlacementPlan;
    // The configuration's plans, taken at the run's start; the open elements share its slots.
    std::shared_ptr<PlacementPlanCache> placement;
    std::vector<uint32_t> placementPlaces;  // the placement check's scratch list
    // The end tag's walk over unclosed elements: taken for the walk and given back when small.
    std::vector<ZrNodeClass *> nestingPending;
    void startPlacement(const CfgStore *cfg, OpenElementIndex &open);

    IntStore shownDefinitionMessages;     // ids of element definitions whose message was shown
    int32_t xhtmlEndTagNoteProgram = -1;  // the program number of the XHTML end-tag note
    bool startTagFirstPending = true;     // "onStartTagFirst" not yet raised in this document
    int64_t cantUseHereEvent = -2;        // "onStartTagCantUseHere": -2 not looked up, -1 none
    int64_t ignoreColonEvent = -2;        // "onAttributeIgnore_Colon"
    // The re-checks after an assumed context or a closed head: once per reason per tag.
    bool contextAssumed = false;
    bool headClosed = false;
    ZrNodeClass *bodyNode = nullptr;  // the first body element of the outline
    // Class names used by the document (asp: tags' CssClass), until the built-ins keep them.
    std::unordered_set<std::wstring> usedClassNames;

    // ---- Implied tags and end tags ----
    bool bodyOpen = false;
    bool bodySeen = false;
    bool insideMath = false;
    bool insideMathText = false;
    bool svgAtRoot = false;
    bool mathAtRoot = false;
    int64_t impliedEndTagCount = 0;         // uses of impliedEndTag (the first looks the events up)
    int64_t endImpliedFromStartEvent = -2;  // "onEndTagImpliedFromStartTag"
    int64_t endImpliedFromEndEvent = -2;    // "onEndTagImpliedFromEndTag"
    int64_t startImpliedFromStartEvent = -2;
    int64_t startImpliedFromEndEvent = -2;
    int64_t endTagCustomElementEvent = -2;  // "onEndTagUnknownCustomElement"
    int impliedDepth = 0;                   // implied tags being processed inside one another
    ZrNodeClass *lastClosedNode = nullptr;
    // Tag records lent to implied tags, kept for the next one.
    std::vector<std::unique_ptr<TagClass>> spareTags;
    // The last element of each name: by the name as written and by the name in lower case.
    LastElementNames lastElementExact{false};
    LastElementNames lastElementFolded{true};
    // The entries of both for a name met lately, by the place of its text: most elements share
    // their name's text, and a hit is checked against the exact entry's spelling.
    struct LastElementSlots {
        const void *name = nullptr;
        uint32_t exact = 0;
        uint32_t folded = 0;
    };
    LastElementSlots lastElementSlots[32];
    // Open elements declaring each namespace prefix ("xmlns:" + prefix), innermost last.
    std::unordered_map<std::wstring, std::vector<ZrNodeClass *>> prefixDeclarations;
    // "_BatchWizard": looked up in this run, and whether it was an array then.
    bool batchLookedUp = false;
    bool batchFound = false;
    // Open elements whose role is a landmark that takes header and footer out of the page's
    // banner and content information, innermost last.
    std::vector<ZrNodeClass *> landmarkRoles;
    std::unordered_set<const ZrNodeClass *> declaringNodes;  // nodes of either list

    // What the end-tag checks keep of closed elements' subtrees, so that nested elements are
    // walked once rather than once for every element around them; each check owns its kind.
    struct SubtreeSummaries {
        virtual ~SubtreeSummaries() = default;
    };
    std::unique_ptr<SubtreeSummaries> textEdgeSummaries;
    std::unique_ptr<SubtreeSummaries> blockDescendantSummaries;
    // The last ancestor asked for by name (isDescendantOf): from which node, and the one found.
    // A node's parent is set once, so the answer stands for every node below that one.
    struct AncestorAnswer {
        const ZrNodeClass *from = nullptr;
        std::wstring name;
        ZrNodeClass *found = nullptr;
    } lastAncestor;

    void startRun()
    {
        bodyOpen = bodySeen = insideMath = insideMathText = svgAtRoot = mathAtRoot = false;
        impliedEndTagCount = 0;
        endImpliedFromStartEvent = endImpliedFromEndEvent = startImpliedFromStartEvent = -2;
        startImpliedFromEndEvent = endTagCustomElementEvent = -2;
        impliedDepth = 0;
        lastClosedNode = nullptr;
        lastElementExact.clear();
        lastElementFolded.clear();
        for (LastElementSlots &slots : lastElementSlots)
            slots = LastElementSlots{};
        prefixDeclarations.clear();
        declaringNodes.clear();
        textEdgeSummaries.reset();
        blockDescendantSummaries.reset();
        lastAncestor = AncestorAnswer{};
        landmarkRoles.clear();
        batchLookedUp = batchFound = false;
        elementDefinitions.clear();
        placement.reset();
        shownDefinitionMessages.clear();
        startTagFirstPending = true;
        cantUseHereEvent = ignoreColonEvent = -2;
        usedClassNames.clear();
        bodyNode = nullptr;
        attributes.startRun();
    }
};
