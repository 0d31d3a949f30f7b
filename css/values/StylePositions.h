#pragma once
// The <position> and <bg-position> grammars as two grammar trees (StyleGrammarTree.h). The
// engine's runs share one set for the process; a reporter of its own (a test's) or none keeps
// a set of its own.
#include <memory>

class StyleGrammarNode;
class StyleObject;

class StylePositionTrees {
public:
    StylePositionTrees();
    ~StylePositionTrees();
    StylePositionTrees(const StylePositionTrees &) = delete;
    StylePositionTrees &operator=(const StylePositionTrees &) = delete;

    // Builds both trees when either is missing and publishes them together: a failed build
    // leaves neither set. Throws Exception, its text prefixed with the code 2014112501.
    void ensure();
    bool built() const { return bgPositionTree != nullptr && positionTree != nullptr; }
    const StyleGrammarNode &position() const { return *positionTree; }
    const StyleGrammarNode &bgPosition() const { return *bgPositionTree; }

    // The transform-origin tree (StyleGrammarTransforms.cpp), built on its first use.
    const StyleGrammarNode &transformOrigin();

    static std::unique_ptr<StyleGrammarNode> buildBgPositionTree();
    static std::unique_ptr<StyleGrammarNode> buildPositionTree();

private:
    std::unique_ptr<StyleGrammarNode> bgPositionTree;
    std::unique_ptr<StyleGrammarNode> positionTree;
    std::unique_ptr<StyleGrammarNode> transformOriginTree;
};

// The trees the declaration is checked with: its reporter's (the process-wide set for the
// engine's runs), or the thread's for a record without a reporter.
StylePositionTrees &positionTreesOf(StyleObject &object);
// One set of trees for every run of the process, all three built before its first use and only
// read after, so that runs on several threads may share it.
StylePositionTrees &sharedPositionTrees();

// One <position>: 1, 2 or 4 components ("right 10px top" takes "right 10px").
bool matchPositionTree(StyleObject &object);
// One <bg-position>: 1 to 4 components, three through the keyword-and-offset pairs.
bool matchBgPositionTree(StyleObject &object);
