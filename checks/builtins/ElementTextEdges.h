#pragma once
// What the whitespace check reads of an element's text: its first and last characters once
// character references are decoded, whether it is all HTML white space, and the place of its
// first character. Found from the element's texts one by one, without building the whole text
// (which the text value of an end tag does at every end tag).
#include <cstddef>

#include "core/LocStore.h"

class InterpreterW;
class TagClass;
class ZrNodeClass;
struct TagRuleState;

struct ElementTextEdges {
    bool empty = true;
    wchar_t first = 0;
    wchar_t last = 0;
    bool onlyHtmlSpace = true;
    // False when a character reference may stand in the middle: onlyHtmlSpace is then unknown.
    bool spaceKnown = true;
    // The place getTextContent's text gives its first character; invalid when it has none.
    LocStore place;
};

// As the text of getTextContent(mode 37) answers, with references decoded and cut at a NUL. A
// reference begins with '&' and ends with ';', so the ends stand as written unless the text
// begins with '&' or ends with ';' after one; false then, and for a NUL: only the whole text
// can say.
bool elementTextEdges(const ZrNodeClass &element, ElementTextEdges &edges);
// The same, keeping what it learns of each element below in the run's summaries: asked for
// nested elements from the innermost out, every text is read once.
bool elementTextEdges(const ZrNodeClass &element, ElementTextEdges &edges, TagRuleState &run);
// How many element summaries the run keeps: a bounded number unless elements whose end tags
// ask for them hold them.
size_t keptTextEdgeSummaries(TagRuleState &run);

// The last answer of closedElementTextEdges below, kept in the run's summaries: several checks
// ask at the same end tag (a link's ask twice). It stands for the interpreter's run or call it
// was found in, at that tag, while the element's children are those it was found from.
struct ClosedElementAnswer {
    const InterpreterW *interpreter = nullptr;  // none kept while null
    uint64_t runSerial = 0;
    const TagClass *tag = nullptr;
    const ZrNodeClass *node = nullptr;
    uint64_t childCount = 0;
    const ZrNodeClass *lastChild = nullptr;
    bool answered = false;
    ElementTextEdges edges;
    LocStore place;  // left in the engine's elementTextLocation when answered
};
ClosedElementAnswer &closedElementAnswer(TagRuleState &run);
// The children as the answer would record them.
void noteChildren(ClosedElementAnswer &answer, const ZrNodeClass *node);
bool sameChildren(const ClosedElementAnswer &answer, const ZrNodeClass *node);

// What getValueString(58) read of an element's text, up to its first character that is not
// white space (all of it when there is none), as a walk from the element alone would leave it.
struct TextFirstSummary {
    const ZrNodeClass *target = nullptr;  // the text holding the character placed
    size_t targetIndex = 0;
    bool targetFixed = false;    // a visible character was met: no later text can hold it
    bool unplacedAfter = false;  // the target or a text after it carries no places
    bool anyUnplaced = false;    // a text read carries no places
    bool cut = false;            // a NUL ends the value
    wchar_t first = 0;           // the first character not white space before any NUL
};
// Kept for the run by element with the children it was made from, for elements above that ask.
const TextFirstSummary *findTextFirst(TagRuleState &run, const ZrNodeClass &element);
void keepTextFirst(TagRuleState &run, const ZrNodeClass &element, const TextFirstSummary &summary);

// getValueString(32) at an end tag, decoded, as the edges above: the same place is left in the
// engine's elementTextLocation. False, with nothing changed, where the whole text is needed
// (and where getValueString(32) would report or answer otherwise): then ask for the text.
bool closedElementTextEdges(InterpreterW &interpreter, ElementTextEdges &edges);
