// The typeface numbers of checkStringEx (19, 20, 21, 24, 25): typeface lists against the
// configuration's web-safe and accepted lists, their families and the Common Look and Feel
// faces. Each typeface is reported once per document: the interpreter remembers the faces seen
// and reported, in hash sets, so long lists stay linear.
#include <string>
#include <vector>

#include "core/AsciiCase.h"
#include "core/MessageIds.h"
#include "core/StrStore.h"
#include "core/StringArrayStore.h"
#include "core/TextRows.h"
#include "rules/general/StringCheckServices.h"
#include "rules/general/StringCheckTypefaces.h"
#include "rules/general/Typefaces.h"
#include "rules/interp/InterpreterW.h"
#include "vocab/WordTests.h"

namespace {

using Faces = std::vector<std::wstring>;

// Folds ASCII letters only, so "Arial" and "ARIAL" give one key while other letters keep their
// case. The web-safe and accepted sets and the interpreter's seen and reported sets hold these
// keys, so a lookup must fold its name here too.
std::wstring key(const std::wstring &name)
{
    std::wstring out(name);
    for (wchar_t &c : out)
        c = asciiToLower(c);
    return out;
}

// The list argument with mode bit 2, else the text's comma-separated items, trimmed; empty
// items name no typeface and are left out.
Faces takeFaces(int32_t mode, const StrStore *text, const StringArrayStore *list)
{
    StringArrayStore items;
    // Mode bit 2 with a null list falls back to the text; with neither, the result is empty and
    // the checks below find nothing to report.
    if ((mode & 2) && list != nullptr) {
        for (uint64_t i = 0; i < list->getCount(); ++i)
            items.addString(list->getString(i), StringArrayStore::addAtEnd);
    } else if (text != nullptr) {
        items.split(*text, L',', 1 | 4);
    }
    Faces faces;
    faces.reserve(items.getCount());
    for (uint64_t i = 0; i < items.getCount(); ++i) {
        StrStore item(items.getString(i));
        // Trimming comes before the empty test, so the middle item of "Arial, , Verdana" is
        // dropped rather than kept as a face of blanks.
        item.trim();
        if (item.isNotEmpty())
            faces.emplace_back(item.getString());
    }
    return faces;
}

StrStore join(const Faces &faces)
{
    StrStore out;
    for (size_t i = 0; i < faces.size(); ++i) {
        if (i > 0)
            out.append(L", ");
        out.appendChar(L'"').append(faces[i].c_str()).appendChar(L'"');
    }
    return out;
}

// Folds the list once, so that testing each face costs one hash lookup instead of a walk through
// the whole list.
std::unordered_set<std::wstring> keysOf(const StringArrayStore &list)
{
    std::unordered_set<std::wstring> keys;
    keys.reserve(list.getCount());
    for (uint64_t i = 0; i < list.getCount(); ++i)
        keys.insert(key(list.getString(i)));
    return keys;
}

// Null when no service supplies the lists. The callers take null as nothing to check against and
// answer 1.
const StringArrayStore *typefaceList(InterpreterW &in, int which)
{
    const StringCheckServices &services = stringCheckServices();
    return services.typefaceList != nullptr ? services.typefaceList(in, which) : nullptr;
}

// Moves the faces of the family from faces to out; answers how many moved.
size_t classify(Faces &faces, TypefaceFamily family, Faces &out)
{
    // A claimed face leaves the list, so a face that fits two families counts for the one asked
    // first. The order of the calls is therefore part of the result; within each list the faces
    // keep their order.
    size_t moved = 0;
    Faces kept;
    for (std::wstring &face : faces) {
        if (isTypefaceInFamily(face.c_str(), family)) {
            out.push_back(std::move(face));
            ++moved;
        } else {
            kept.push_back(std::move(face));
        }
    }
    // The strings in faces have been moved from by now, so the kept ones must replace them.
    faces.swap(kept);
    return moved;
}

// Keeps the faces not in the seen list and adds them to it.
void dropSeen(Faces &faces, std::unordered_set<std::wstring> &seen)
{
    // The insert succeeds only for a key not yet in the set, so the test and the marking are one
    // step. It also drops repeats within one list: of "Foo, foo" the first stays.
    Faces kept;
    for (std::wstring &face : faces)
        if (seen.insert(key(face)).second)
            kept.push_back(std::move(face));
    faces.swap(kept);
}

// Compares the whole text as one name, without splitting or trimming it. A missing or empty
// web-safe list answers 1, a missing text 0.
int64_t webSafeFace(InterpreterW &in, const StrStore *text)
{
    const StringArrayStore *webSafe = typefaceList(in, typefacesWebSafe);
    if (webSafe == nullptr || webSafe->getCount() == 0)
        return 1;
    return text != nullptr && webSafe->containsNoCase(*text) ? 1 : 0;
}

// Splits the faces into web-safe ones, which are counted, and remaining ones, which go into the
// checkstringex20 variables. Faces already in the seen set are left out of both. The early answers
// of 1 write no variables, so values of an earlier call stay in place.
int64_t facesAgainstWebSafe(InterpreterW &in, int32_t mode, const StrStore *text, const StringArrayStore *list)
{
    const StringCheckServices &services = stringCheckServices();
    ValEngine *engine = in.getEngine();
    const StringArrayStore *webSafeList = typefaceList(in, typefacesWebSafe);
    if (engine == nullptr || webSafeList == nullptr || webSafeList->getCount() == 0)
        return 1;
    const std::unordered_set<std::wstring> webSafe = keysOf(*webSafeList);
    // The seen set is read from the engine's own interpreter where the service names one, while
    // the reported set further down belongs to the interpreter that runs the check. This check
    // only reads the seen set; numbers 21 and 25 add to it.
    InterpreterW *owner = services.engineInterpreter != nullptr ? services.engineInterpreter(*engine) : &in;
    if (owner == nullptr)
        owner = &in;
    const auto &seen = owner->getTypefaceMemory().seen;
    int64_t webSafeCount = 0;
    Faces remaining;
    for (std::wstring &face : takeFaces(mode, text, list)) {
        const std::wstring k = key(face);
        if (webSafe.count(k) != 0) {
            // A generic family name in the web-safe list is passed over without raising the count,
            // so the count covers actual typefaces.
            if (!isGenericFontFamily(face.c_str()))
                ++webSafeCount;
        } else if (seen.count(k) == 0) {
            remaining.push_back(std::move(face));
        }
    }
    if (remaining.empty())
        return 1;
    // This answer matters only when each remaining face was reported before: mode bit 1 still
    // fails the list then, otherwise it passes. One unreported face makes the answer 0 in either
    // mode.
    int64_t answer = (mode & 1) ? 0 : 1;
    SymbolValueStore &variables = in.getVariables();
    variables.setStringValue(L"checkstringex20list2", join(remaining));
    variables.setVariableInt(L"checkstringex20list2num", static_cast<int64_t>(remaining.size()));
    variables.setVariableInt(L"checkstringex20numwebsafe", webSafeCount);
    StringArrayStore names;
    for (const std::wstring &face : remaining)
        names.addString(face.c_str(), StringArrayStore::addAtEnd);
    StrStore notes;
    getTypefaceNotes(notes, names);
    variables.setStringValue(L"checkstringex20extrainfo", notes);

    // Faces are copied here, not moved, because the loop over the reported set still needs them.
    Faces unknown;
    for (const std::wstring &face : remaining)
        if (!isKnownTypeface(face.c_str(), 0))
            unknown.push_back(face);
    StrStore unknownText = join(unknown);
    InterpreterW::checkFontNameSpelling(unknownText);
    variables.setStringValue(L"checkstringex20unknownlist", unknownText);
    variables.setVariableInt(L"checkstringex20unknownlistnum", static_cast<int64_t>(unknown.size()));

    auto &reported = in.getTypefaceMemory().reported;
    Faces unreported;
    for (std::wstring &face : remaining) {
        // The key is taken before the face is moved into the unreported list; afterwards the
        // string could no longer be relied on.
        std::wstring k = key(face);
        if (reported.count(k) != 0)
            continue;
        // A face is remembered only when its list had no web-safe face. With Arial web-safe, "Foo,
        // Arial" reports Foo without remembering it, so a later "Foo" alone is reported again, and
        // that time remembered.
        if (webSafeCount == 0)
            reported.insert(std::move(k));
        unreported.push_back(std::move(face));
    }
    variables.setStringValue(L"checkstringex20list", join(unreported));
    variables.setVariableInt(L"checkstringex20listnum", static_cast<int64_t>(unreported.size()));
    return unreported.empty() ? answer : 0;
}

// Writes the label and the count, and the names in brackets only when there are some: two faces
// under ", cursive: " give , cursive: 2 ("A", "B").
void appendFamily(StrStore &message, const wchar_t *label, const Faces &faces)
{
    message.append(label).appendLong(static_cast<long>(faces.size()));
    if (!faces.empty())
        message.append(L" (").append(join(faces)).appendChar(L')');
}

// Sorts the faces into families, then looks for faces that no family and no accepted list knows.
// The message and its companions are written only with answer 0; checkstringex21recgenlast is
// written on both outcomes, except after the early return.
int64_t faceFamilies(InterpreterW &in, int32_t mode, const StrStore *text, const StringArrayStore *list)
{
    const StringCheckServices &services = stringCheckServices();
    ValEngine *engine = in.getEngine();
    const StringArrayStore *accepted = typefaceList(in, typefacesAccepted);
    if (engine == nullptr || accepted == nullptr)
        return 1;
    int64_t answer = 1;
    Faces faces = takeFaces(mode, text, list);
    // Style words go first, so that the family tests and the later lookups see the bare typeface
    // name.
    for (std::wstring &face : faces)
        stripTypefaceStyleWords(face);
    Faces serif, sansSerif, monospace, cursive, fantasy, other;
    bool generalFound = false;
    if (!faces.empty()) {
        generalFound |= classify(faces, TypefaceFamily::serif, serif) != 0;
        generalFound |= classify(faces, TypefaceFamily::sansSerif, sansSerif) != 0;
        generalFound |= classify(faces, TypefaceFamily::monospace, monospace) != 0;
        generalFound |= classify(faces, TypefaceFamily::cursive, cursive) != 0;
    }
    StrStore message;
    int64_t unrecognised = 0;
    // The size is that of the faces the four families above did not take. With fewer than two left
    // no message is built and the answer stays 1.
    if (faces.size() > 1) {
        classify(faces, TypefaceFamily::fantasy, fantasy);
        classify(faces, TypefaceFamily::other, other);
        int families = 0;
        for (const Faces *family : {&serif, &sansSerif, &cursive, &fantasy, &monospace, &other})
            families += family->empty() ? 0 : 1;
        const std::unordered_set<std::wstring> acceptedKeys = keysOf(*accepted);
        Faces left;
        for (std::wstring &face : faces)
            if (acceptedKeys.count(key(face)) == 0 && !isSystemTypefaceName(face.c_str()))
                left.push_back(std::move(face));
        // Marks the faces as seen even when the feature test below then keeps them out of the
        // message.
        dropSeen(left, in.getTypefaceMemory().seen);
        StrStore unrecognisedText;
        if (!left.empty() && services.isFeatureNote5 != nullptr && services.isFeatureNote5(*engine)) {
            answer = 0;
            unrecognised = static_cast<int64_t>(left.size());
            unrecognisedText.setString(left.size() == 1
                                           ? textRow(TextRow::typefaceCheckFollowingTypefaceWasRecognizedCheck)
                                           : textRow(TextRow::typefaceCheckFollowingTypefacesWereRecognizedCheck));
            StrStore names = join(left);
            InterpreterW::checkFontNameSpelling(names);
            unrecognisedText.append(names).appendChar(L'.');
        }
        // A mix of families takes the lead in the message and the unrecognised faces follow it.
        // With one family or none, the unrecognised text alone is the message, and it is empty
        // when the answer is still 1.
        if (families >= 2) {
            answer = 0;
            message.setString(textRow(TextRow::typefaceCheckTypefacesFromMoreThanOne));
            appendFamily(message, textRow(TextRow::typefaceCheckNumberSerifFamilyTypefaces), serif);
            appendFamily(message, L", sans-serif: ", sansSerif);
            appendFamily(message, L", cursive: ", cursive);
            appendFamily(message, L", fantasy: ", fantasy);
            appendFamily(message, L", monospace: ", monospace);
            appendFamily(message, L", other: ", other);
            message.appendChar(L'.');
            if (unrecognisedText.isNotEmpty())
                message.appendChar(L' ').append(unrecognisedText);
            if (!other.empty())
                message.append(textRow(TextRow::typefaceCheckTypefacesClassifiedOtherDoBelong));
        } else {
            message.move(unrecognisedText);
        }
    }
    SymbolValueStore &variables = in.getVariables();
    if (answer == 0) {
        variables.setStringValue(L"checkstringex21msg", message);
        variables.setVariableInt(L"checkstringex21numunrec", unrecognised);
        // Unrecognised faces decide the type and the id even when the message also tells of mixed
        // families.
        variables.setVariableInt(L"checkstringex21msgtype", unrecognised != 0 ? 8 : 64);
        variables.setVariableInt(L"checkstringex21msgid", unrecognised != 0 ? MessageId::checkstringex21msgidId
                                                                            : MessageId::checkstringex21msgidId2);
    }
    variables.setVariableInt(L"checkstringex21recgenlast", generalFound ? 1 : 0);
    return answer;
}

int64_t clfFaces(InterpreterW &in, int32_t mode, const StrStore *text, const StringArrayStore *list)
{
    const StringCheckServices &services = stringCheckServices();
    ValEngine *engine = in.getEngine();
    if (engine == nullptr || typefaceList(in, typefacesWebSafe) == nullptr || services.isClfChecking == nullptr ||
        !services.isClfChecking(*engine))
        return 1;
    Faces faces = takeFaces(mode, text, list);
    static const wchar_t *const defaults[] = {L"verdana", L"times new roman", L"arial"};
    bool startsWithDefault = false;
    // Looks at the first face before dropSeen runs, since that may remove it and bring another
    // face to the front.
    if (!faces.empty())
        for (const wchar_t *name : defaults)
            startsWithDefault |= equalsAsciiNoCase(faces.front().c_str(), name);
    // Uses the same seen set as number 21, so a face either check has marked is not reported here.
    dropSeen(faces, in.getTypefaceMemory().seen);
    if (faces.empty())
        return 1;
    StrStore message(textRow(TextRow::typefaceCheckFontFamilyWasUsedOther));
    message.append(join(faces));
    message.append(textRow(TextRow::typefaceCheckDefaultFontTextElementsContent));
    SymbolValueStore &variables = in.getVariables();
    variables.setStringValue(L"checkstringex25msg", message);
    variables.setVariableInt(L"checkstringex25numunrec", static_cast<int64_t>(faces.size()));
    variables.setVariableInt(L"checkstringex25msgtype", startsWithDefault ? 64 : 8);
    variables.setVariableInt(L"checkstringex25msgid", startsWithDefault ? MessageId::checkstringex25msgidId
                                                                        : MessageId::checkstringex25msgidId2);
    return 0;
}

}  // namespace

// False leaves the answer untouched, so the caller can offer the number to another group of
// checks. Number 24 hands the mode on as the option bits of the typeface test.
bool checkStringTypefaceNumber(InterpreterW &in, int32_t mode, int32_t number, const StrStore *text,
                               const StringArrayStore *list, int64_t &answer)
{
    switch (number) {
    case 19: answer = webSafeFace(in, text); return true;
    case 20: answer = facesAgainstWebSafe(in, mode, text, list); return true;
    case 21: answer = faceFamilies(in, mode, text, list); return true;
    case 24:
        answer = text != nullptr && isKnownTypeface(text->getString(), static_cast<uint32_t>(mode)) ? 1 : 0;
        return true;
    case 25: answer = clfFaces(in, mode, text, list); return true;
    default: return false;
    }
}
