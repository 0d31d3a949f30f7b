#include "rules/validator/ElementTextEdges.h"

#include <cwchar>

#include "config/ZrNodeClass.h"
#include "config/ZrNodePayload.h"
#include "core/StrStoreEx.h"
#include "core/WideText.h"

namespace {

// One piece of the text: a text node's characters, or the stand-in of a placeholder.
struct Piece {
    const wchar_t *chars;
    size_t length;
};

}  // namespace

bool elementTextEdges(const ZrNodeClass &element, ElementTextEdges &edges)
{
    edges = ElementTextEdges{};
    // The first piece as the whole text starts, for its place; later pieces without places
    // take every place from the whole text.
    StrStoreEx head;
    bool placesLost = false;
    bool references = false;
    StrStoreEx located;
    static const wchar_t kPlaceholder[] = L"{text}";
    // The same nodes in the same order as getTextContent's walk: elements are entered, comments
    // are left out (mode 4), placeholders stand as "{text}" (mode 0x20).
    for (const ZrNodeClass *n = nextNodeInSubtree(&element, &element, true); n != nullptr;
         n = nextNodeInSubtree(n, &element, n->isElement())) {
        if (n->isElement()) continue;
        Piece piece{};
        LocStore placeholderPlace;
        bool pieceLocated = false;
        const bool placeholder = n->isPlaceholder();
        if (placeholder) {
            n->getLocation(placeholderPlace);
            piece = {kPlaceholder, std::size(kPlaceholder) - 1};
        } else {
            if (n->isComment() || !(n->isTextLike() || n->isText() || n->isCdata())) continue;
            // After the first piece only the characters and whether they are placed matter: the
            // nested texts of a list are read again at every item that holds them.
            const wchar_t *chars = nullptr;
            size_t length = 0;
            if (!edges.empty && n->peekTextChars(chars, length, pieceLocated)) {
                if (length == 0) continue;
                piece = {chars, length};
            } else {
                n->getTextWithLocations(located);
                if (located.isEmpty()) continue;
                piece = {located.getString(), located.length()};
                pieceLocated = located.hasLocData();
            }
        }
        if (std::wmemchr(piece.chars, 0, piece.length) != nullptr) return false;
        references = references || std::wmemchr(piece.chars, L'&', piece.length) != nullptr;
        for (size_t i = 0; i < piece.length && edges.onlyHtmlSpace; i++)
            edges.onlyHtmlSpace = isHtmlWhitespace(piece.chars[i]);
        if (edges.empty) {
            if (piece.chars[0] == L'&') return false;
            edges.empty = false;
            edges.first = piece.chars[0];
            if (placeholder)
                head.appendRangeWithLoc(kPlaceholder, placeholderPlace);
            else
                head.append(located);
        } else if (!placeholder && !pieceLocated) {
            placesLost = true;
        }
        edges.last = piece.chars[piece.length - 1];
    }
    if (references) {
        if (edges.last == L';') return false;
        edges.spaceKnown = false;
        edges.onlyHtmlSpace = false;
    }
    if (!edges.empty && !placesLost && head.hasLocData()) head.getLocationChecked(edges.place, 0, 0);
    return true;
}
