/*
 * Turns the character spans of a declaration's name and value, and the location of a selector
 * token, into places that messages can point at. Both declaration lookups go through one helper
 * that clamps the span to the text and measures it, and the name lookup falls back to the value's.
 * A place that is not valid means there is none to show.
 */
#include "csscheck/StylePlaces.h"

#include "core/StrStoreEx.h"
#include "css/syntax/CssString.h"
#include "css/values/StyleObject.h"

namespace {

// The place of [begin, end): its first character, as long as the span while it stays on one line.
LocStore placeIn(const StrStoreEx *text, size_t begin, size_t end)
{
    LocStore where;
    if (text == nullptr || !text->hasLocData() || text->length() == 0)
        return where;
    // A start past the end moves to the last character: in a text of 10, begin 10 becomes 9. The
    // text is known not to be empty here.
    if (begin >= text->length())
        begin = text->length() - 1;
    if (end > text->length())
        end = text->length();
    text->getLocation(where, static_cast<int64_t>(begin), 0);
    const LocStore last = text->locationAt(static_cast<int64_t>(end > begin ? end - 1 : begin), 0);
    if (where.isValid() && last.getLine() == where.getLine())
        where.setLength(static_cast<int64_t>(end > begin ? end - begin : 1));
    else
        where.setLength(1);
    return where;
}

}  // namespace

LocStore styleValuePlace(const StyleObject &declaration)
{
    if (declaration.value.empty())
        return placeIn(declaration.source, declaration.name.end, declaration.name.end + 1);
    return placeIn(declaration.source, declaration.value.begin, declaration.value.end);
}

LocStore styleNamePlace(const StyleObject &declaration)
{
    LocStore where;
    if (!declaration.name.empty())
        where = placeIn(declaration.source, declaration.name.begin, declaration.name.end);
    return where.isValid() ? where : styleValuePlace(declaration);
}

LocStore widenedLocation(const CssString *token, int64_t colons)
{
    if (token == nullptr)
        return {};
    LocStore where = token->stringLocation();
    // Widens only if the column stays at 1 or more: column 5, length 4 and two colons give column
    // 3, length 6.
    if (where.isValid() && where.getColumn() > colons) {
        where.setColumn(where.getColumn() - colons);
        where.setLength(where.getLength() > 0 ? where.getLength() + colons : colons);
    }
    return where;
}
