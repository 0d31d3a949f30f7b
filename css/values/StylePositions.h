#pragma once
// The <position> and <bg-position> grammars as two grammar trees (StyleGrammarTree.h), built
// together on first need and kept by whoever runs the checks (the checker, through the value
// reporter), so that every declaration of a run shares them.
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

// The trees of the run the declaration is checked in (a record without a reporter: the thread's).
StylePositionTrees &positionTreesOf(StyleObject &object);
// One set of trees for every run of the process, all three built before its first use and only
// read after, so that runs on several threads may share it.
StylePositionTrees &sharedPositionTrees();

// One <position>: 1, 2 or 4 components ("right 10px top" takes "right 10px").
bool matchPositionTree(StyleObject &object);
// One <bg-position>: 1 to 4 components, three through the keyword-and-offset pairs.
bool matchBgPositionTree(StyleObject &object);
