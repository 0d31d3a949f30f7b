/*
 * Cuts a srcset value into candidates, judges their descriptors, and passes sizes-like values to
 * their own checker. parseSrcset returns its problems instead of reporting them and hands each URL
 * to a callback while it is still cutting; the descriptors are judged in a second pass.
 * checkSrcsetAttribute supplies that callback, which records links and tests URLs, and reports the
 * returned problems afterwards, so URL messages come before descriptor messages. Places travel
 * with the pieces of text, and a problem without a line falls back to the attribute's place.
 */
#include "checks/programs/ResponsiveImagePrograms.h"

#include <string>
#include <unordered_set>

#include "checks/builtins/LinkBuiltins.h"
#include "checks/builtins/SizesAttributeCheck.h"
#include "core/AsciiCase.h"
#include "core/WideText.h"
#include "engine/CheckReport.h"
#include "engine/MessageNotes.h"
#include "engine/MessageNumbers.h"
#include "engine/MessageTable.h"
#include "engine/TagClass.h"
#include "engine/TagDis.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "engine/links/AddLinkArgsClass.h"
#include "engine/links/Links.h"
#include "engine/tags/CheckRowParts.h"
#include "rules/general/StringChecks.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarStore.h"
#include "vocab/FloatParser.h"

namespace checks {

namespace {

// The id comes from the message's table row, while the text is taken as given, so a caller can
// compose it with arguments or extend it later with appendCheckPart.
SrcsetProblem problemOf(CheckMessage message, StrStore text, const LocStore &where)
{
    SrcsetProblem problem;
    problem.message = message;
    problem.id = MessageTable::check(message).msgId;
    problem.text = std::move(text);
    problem.where = where;
    return problem;
}

// The row's text alone.
SrcsetProblem problemOf(CheckMessage message, const LocStore &where)
{
    return problemOf(message, composeCheckMessage(message, {}, {}, false), where);
}

// One entry of the list, in two located pieces so that an error can point at either. The
// descriptors stay empty when only white space stands between the URL and the comma or the end.
struct Candidate {
    StrStoreEx url;
    StrStoreEx descriptors;
};

// An empty text gives a location without a line, so callers test getLine() before they use it.
LocStore placeOf(const StrStoreEx &text)
{
    LocStore where;
    if (text.isNotEmpty())
        text.getStringLocation(where);
    return where;
}

// A positive integer written with digits only; the digits without leading zeros in key.
bool positiveInteger(const wchar_t *start, const wchar_t *end, std::wstring &key)
{
    if (start == end)
        return false;
    for (const wchar_t *p = start; p < end; p++)
        if (!isDigitChar(*p))
            return false;
    // The key is compared as text, so long numbers cannot overflow, and "0640" and "640" are the
    // same width. Zero loses all its digits here, so "000" ends with an empty key and fails.
    while (start < end && *start == L'0')
        start++;
    key.assign(start, end);
    return !key.empty();
}

// The comparison with 0 turns away zero and negative numbers even if they parse.
bool positiveFloat(const std::wstring &text, double &value)
{
    value = 0;
    FloatParser parser(&value, text.c_str(), FloatParser::mustEnd | FloatParser::strict | FloatParser::noLeadingSpace);
    return parser.result(parser.parse()) && value > 0;
}

}  // namespace

std::vector<SrcsetProblem> parseSrcset(const StrStoreEx &located, const SrcsetOptions &options,
                                       const std::function<void(const StrStoreEx &url)> &onUrl)
{
    StrStoreEx value(located);  // the place look-ups need a cursor of their own
    // The located cuts need places: a value without them gets stand-in ones, not reported.
    const bool placed = value.hasLocData();
    if (!placed)
        value.setBaseLoc(LocStore(1, 1));
    std::vector<SrcsetProblem> problems;
    std::vector<Candidate> candidates;
    const wchar_t *text = value.getString();
    const int64_t n = static_cast<int64_t>(value.length());
    // Tells a blank value from one with text that lacks a candidate; it selects the message and
    // whether a place is given.
    bool hasContent = false;
    for (int64_t i = 0; i < n; i++)
        if (!isHtmlWhitespace(text[i]) && text[i] != 0xA0)
            hasContent = true;
    int64_t pos = 0;
    // One candidate per round. A round that goes on has stepped over a comma, so the position
    // always advances and the loop ends.
    for (;;) {
        while (pos < n && isHtmlWhitespace(text[pos]))
            pos++;
        const int64_t start = pos;
        // A comma ends the URL only if white space follows, since URLs may contain commas:
        // "a.png,b.png 2x" is one URL, "a.png, b.png 2x" is two candidates. A comma at the very
        // end of the value stays in the URL and is caught below.
        while (pos < n && !isHtmlWhitespace(text[pos]) &&
               !(text[pos] == L',' && pos + 1 < n && isHtmlWhitespace(text[pos + 1])))
            pos++;
        // Nothing was read, so either the value has run out or a comma followed by white space
        // stands here. For "a.png 1x," the end is reached after the comma, and the problem is
        // placed on the last character, that comma.
        if (pos == start) {
            LocStore where;
            if (hasContent && n > 0)
                value.getLocation(where, pos < n ? pos : n - 1, 0);
            problems.push_back(
                problemOf(hasContent ? CheckMessage::srcsetMissingCandidate : CheckMessage::srcsetNoCandidates, where));
            // The empty candidate is skipped so that those after it are still checked.
            if (pos < n && text[pos] == L',') {
                pos++;
                continue;
            }
            break;
        }
        // A URL of a candidate must not begin or end with a comma: "a.png," or "," is an empty
        // candidate written next to a URL, not a URL.
        if (text[start] == L',' || text[pos - 1] == L',') {
            // Points at the leading comma if there is one, else at the trailing one. The candidate
            // is kept all the same: its URL still goes to onUrl and its descriptors are judged.
            LocStore where;
            value.getLocation(where, text[start] == L',' ? start : pos - 1, 0);
            problems.push_back(problemOf(CheckMessage::srcsetMissingCandidate, where));
        }
        Candidate candidate;
        // The second pointer is the last character of the piece, not the one after it. The URL has
        // at least one character here, so it cannot lie before the start.
        value.getStringWithLoc(candidate.url, text + start, text + pos - 1, 0);
        if (!placed)
            candidate.url.clearLocData();
        onUrl(candidate.url);
        while (pos < n && isHtmlWhitespace(text[pos]))
            pos++;
        // Unlike in the URL, a comma here ends the candidate whatever follows it: "a.png 1x,b.png
        // 2x" gives two. White space left at the end of the piece disappears when the words are
        // split.
        const int64_t descriptorStart = pos;
        while (pos < n && text[pos] != L',')
            pos++;
        if (pos > descriptorStart)
            value.getStringWithLoc(candidate.descriptors, text + descriptorStart, text + pos - 1, 5);
        candidates.push_back(std::move(candidate));
        if (pos >= n)
            break;
        // Having passed a comma, the next round expects another candidate; that is how a trailing
        // comma gets reported.
        pos++;
    }

    // Shared by all candidates, so the later of two equal ones is in error. Densities are compared
    // as numbers: "1x" and "1.0x" clash.
    std::unordered_set<std::wstring> widths;
    std::unordered_set<double> densities;
    int64_t widthCount = 0;
    for (const Candidate &candidate : candidates) {
        std::vector<std::wstring> words;
        {
            const wchar_t *s = candidate.descriptors.getString();
            const wchar_t *end = s + candidate.descriptors.length();
            while (s < end) {
                while (s < end && isHtmlWhitespace(*s))
                    s++;
                const wchar_t *w = s;
                while (s < end && !isHtmlWhitespace(*s))
                    s++;
                if (s > w)
                    words.emplace_back(w, s);
            }
        }
        // Several words are an error from the start, yet the first is still judged below: "100w
        // 2x" counts as having a width, "2x 100w" does not.
        bool inError = words.size() >= 2;
        bool hasWidth = false;
        const wchar_t *detail = nullptr;  // the key of srcsetDescriptorParts that explains the error
        std::wstring detailWord;
        if (words.empty()) {
            // No descriptor means density 1, so "a.png, b.png" fails at the second candidate, and
            // so does "a.png, b.png 1x", there as a repeated density.
            if (!densities.insert(1.0).second) {
                inError = true;
                detail = L"no-descriptors";
            }
        }
        // Each word in turn; a candidate in error is judged no further than its first word.
        for (const std::wstring &word : words) {
            // The split keeps no empty words, so back() and size() - 1 are valid.
            const wchar_t last = word.back();
            const std::wstring number(word, 0, word.size() - 1);
            if (last == L'w') {
                // Counted before the number is checked: a malformed width such as "0w" gets its
                // own error, but not also the message that a width is needed.
                widthCount++;
                hasWidth = true;
                std::wstring key;
                if (!positiveInteger(number.c_str(), number.c_str() + number.size(), key)) {
                    inError = true;
                    detail = L"width-not-integer";
                } else if (!widths.insert(key).second) {
                    inError = true;
                    detail = L"width-repeated";
                    detailWord = word;
                }
            } else if (last == L'x') {
                double density = 0;
                if (!positiveFloat(number, density)) {
                    inError = true;
                    detail = L"density-not-float";
                } else if (!densities.insert(density).second) {
                    inError = true;
                    detail = L"density-repeated";
                    detailWord = word;
                }
            } else {
                // Any other ending has no detail key, so the message gets only its general
                // explanation.
                inError = true;
            }
            if (inError)
                break;
        }
        // Independent of inError: with sizes present, "a.png 2x" is reported here although its
        // descriptor is well formed, and a candidate in error can yield two problems.
        if (options.hasSizes && !hasWidth) {
            const bool plain = equalsAsciiNoCase(options.sizesName.getString(), L"sizes");
            const CheckMessage message = plain ? CheckMessage::srcsetNeedsWidth : CheckMessage::imagesrcsetNeedsWidth;
            problems.push_back(problemOf(
                message, composeCheckMessage(message, {.text1 = options.sizesName.getString()}, {}, options.moreInfo),
                placeOf(candidate.url)));
        }
        if (!inError)
            continue;
        SrcsetProblem problem;
        // The number of words decides first; a detail found for the first word is then left out.
        if (words.size() >= 2) {
            problem = problemOf(CheckMessage::srcsetSeveralDescriptors, placeOf(candidate.url));
        } else if (!words.empty()) {
            problem = problemOf(CheckMessage::srcsetDescriptorInvalid, placeOf(candidate.descriptors));
            if (detail != nullptr)
                appendCheckPart(problem.text, CheckMessage::srcsetDescriptorParts, detail,
                                {.text1 = detailWord.c_str()}, true);
        } else {
            // Without words the only possible error is the clash on density 1, and the URL is the
            // only piece to point at.
            problem = problemOf(CheckMessage::srcsetCandidateInvalid, placeOf(candidate.url));
            if (detail != nullptr)
                appendCheckPart(problem.text, CheckMessage::srcsetDescriptorParts, detail, {}, true);
        }
        appendCheckPart(problem.text, CheckMessage::srcsetDescriptorParts, L"explained", {}, true);
        problems.push_back(std::move(problem));
    }
    // Reported once for the whole value, however many widths it has, hence the location without a
    // line.
    if (widthCount > 0 && !options.hasSizes) {
        const bool plain = equalsAsciiNoCase(options.sizesName.getString(), L"sizes");
        const CheckMessage message =
            plain ? CheckMessage::srcsetWidthsWithoutSizes : CheckMessage::imagesrcsetWidthsWithoutSizes;
        const CheckArgs args{.text1 = options.srcsetName.getString(), .text2 = options.sizesName.getString()};
        const bool reference = options.isImg && options.moreInfo && options.sizesReference;
        problems.push_back(problemOf(message,
                                     reference ? composeCheckMessage(message, args, {L"links-img"}, true)
                                               : composeCheckMessage(message, args, {}, false),
                                     LocStore()));
    }
    if (!placed)
        for (SrcsetProblem &problem : problems)
            problem.where = LocStore();
    return problems;
}

namespace {

// Null without an engine or a current tag; both programs return early on it.
TagDis *currentTagDis(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    return engine != nullptr && engine->tagCursor().tag != nullptr ? &engine->tagCursor().tag->tagDis : nullptr;
}

// Entry 0 holds the tag's name and attributes start at 1, which is why 0 can mean "not found" in
// findAttNoCase. The static empty text gives the reference something lasting to refer to when
// there is no entry.
const StrStore &tagNameOf(TagDis &dis)
{
    static const StrStore none;
    const TagDisAtt *entry = dis.count > 0 ? dis.getEntry(0) : nullptr;
    return entry != nullptr ? entry->name() : none;
}

// Each candidate's URL must be a valid non-empty URL, as one in an href must.
void checkCandidateUrl(InterpreterW &interpreter, const StrStoreEx &url)
{
    constexpr int32_t kTrimmedRelativeUrl = 0x21;
    // A result of 0 is the failure here; any other result ends the function without a message.
    if (url.isEmpty() || checkStringExRP(interpreter, kTrimmedRelativeUrl, 78, &url) != 0)
        return;
    const MessageTable::Row *row = MessageTable::find(MessageTable::tableNotes, RuleNote::srcsetCandidateBadUrl);
    if (row == nullptr)
        return;
    StrStore details;
    // Read after the check has failed. A missing or undefined variable only leaves the details
    // empty; the message is still sent.
    SymbolValueEntry *found = interpreter.getVariables().find(L"checkstringex78details");
    if (found != nullptr && found->value.isDefined())
        details.append(found->value.getString());
    MessageTable::Args args;
    args.text1 = url.getString();
    args.text2 = details.getString();
    StrStore text;
    MessageTable::compose(text, row->text(L"text"), args);
    const LocStore where = placeOf(url);
    addMessage(interpreter, static_cast<uint32_t>(row->flagsWord), row->msgId, InterpreterW::msgError, row->category,
               text, where.getLine() > 0 ? &where : nullptr);
}

// sizesName is the partner of the attribute at index, "sizes" or "imagesizes". parseSrcset also
// compares it with "sizes" to choose between the two wordings of its messages.
void checkSrcsetAttribute(InterpreterW &interpreter, TagDis &dis, int64_t index, const wchar_t *sizesName)
{
    ValEngine *engine = interpreter.getEngine();
    TagDisAtt *attribute = dis.getEntry(static_cast<uint64_t>(index));
    if (engine == nullptr || attribute == nullptr)
        return;
    SrcsetOptions options;
    options.srcsetName = attribute->name();
    options.sizesName = StrStore(sizesName);
    options.hasSizes = dis.findAttNoCase(sizesName) != 0;
    options.moreInfo = showMoreInfoLinks(*engine);
    options.isImg = equalsAsciiNoCase(tagNameOf(dis).getString(), L"img");
    options.sizesReference = true;
    StrStore context(tagNameOf(dis));
    context.append(L" ").append(attribute->name());
    const StrStoreEx value(attribute->valueText());
    // The callback runs during this call, so the references it captures are still alive. The
    // context text, such as "img srcset", must be complete before it.
    const std::vector<SrcsetProblem> problems = parseSrcset(value, options, [&](const StrStoreEx &url) {
        AddLinkArgsClass args(&url, 512);
        args.typeText.assign(context);
        args.getLocation() = placeOf(url);
        addLink(*engine, args);
        checkInsecureContentLink(interpreter, url, index);
        checkCandidateUrl(interpreter, url);
    });
    LocStore attributePlace;
    attribute->fillValueLocation(attributePlace);
    for (const SrcsetProblem &problem : problems) {
        // The problem's own place comes first, then the attribute's value, then none if that has
        // no line either.
        const LocStore &where = problem.where.getLine() > 0 ? problem.where : attributePlace;
        reportCheckText(interpreter, problem.message, problem.text, where.getLine() > 0 ? &where : nullptr);
    }
}

}  // namespace

// Only one attribute is checked per tag: imagesrcset is looked at only when srcset is absent.
int64_t runProgram98(InterpreterW &interpreter)
{
    TagDis *dis = currentTagDis(interpreter);
    if (dis == nullptr)
        return 0;
    if (const int64_t index = dis->findAttNoCase(L"srcset"))
        checkSrcsetAttribute(interpreter, *dis, index, L"sizes");
    else if (const int64_t other = dis->findAttNoCase(L"imagesrcset"))
        checkSrcsetAttribute(interpreter, *dis, other, L"imagesizes");
    return 0;
}

int64_t runProgram101(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    TagDis *dis = currentTagDis(interpreter);
    // The test for less than 1 comes before the cast, which would turn a negative index into a
    // huge one; it also excludes the tag's name at entry 0.
    if (engine == nullptr || dis == nullptr || engine->tagCursor().entryIndex < 1 ||
        !dis->isValidIndex(static_cast<uint64_t>(engine->tagCursor().entryIndex)))
        return 0;
    TagDisAtt *attribute = dis->getEntry(static_cast<uint64_t>(engine->tagCursor().entryIndex));
    if (attribute == nullptr)
        return 0;
    const StrStore &name = attribute->name();
    const StrStore &tag = tagNameOf(*dis);
    const bool heights = equalsAsciiNoCase(name.getString(), L"heights");
    if (!heights && !equalsAsciiNoCase(name.getString(), L"sizes") &&
        !equalsAsciiNoCase(name.getString(), L"imagesizes"))
        return 0;
    // Affects only which documentation links a message gets, not how the value is judged.
    const bool imgSizes =
        !heights && equalsAsciiNoCase(name.getString(), L"sizes") && equalsAsciiNoCase(tag.getString(), L"img");
    const StrStoreEx &value = attribute->valueText();
    const CheckArgs args{.text1 = name.getString(), .text2 = tag.getString()};
    LocStore where;
    // There is no value to point at, so the place is that of the attribute's name.
    if (attribute->hasNoValue() || value.isEmpty()) {
        attribute->fillNameLocation(where);
        const LocStore *place = where.getLine() > 0 ? &where : nullptr;
        if (heights)
            report(interpreter, CheckMessage::heightsWithoutValue, place, args);
        else if (imgSizes)
            report(interpreter, CheckMessage::sizesWithoutValue, place, args, {L"links-img"});
        else
            report(interpreter, CheckMessage::sizesWithoutValue, place, args);
        return 0;
    }
    // Besides the value, the checker learns the kind of attribute, whether the tag is img or
    // source, and for img whether loading is "lazy". Other tags leave element at its default.
    SourceSizeContext context;
    context.heights = heights;
    if (equalsAsciiNoCase(tag.getString(), L"img")) {
        context.element = SourceSizeContext::img;
        const int64_t loading = dis->findAttNoCase(L"loading");
        TagDisAtt *loadingAttribute = loading != 0 ? dis->getEntry(static_cast<uint64_t>(loading)) : nullptr;
        context.lazyLoading =
            loadingAttribute != nullptr && equalsAsciiNoCase(loadingAttribute->valueText().getString(), L"lazy");
    } else if (equalsAsciiNoCase(tag.getString(), L"source")) {
        context.element = SourceSizeContext::source;
    }
    const CssValueCheck answer = checkSizesAttribute(engine, value, context);
    // Only a definite invalid is reported; other answers pass silently.
    if (answer != CssValueCheck::invalid)
        return 0;
    attribute->fillValueLocation(where);
    const LocStore *place = where.getLine() > 0 ? &where : nullptr;
    if (heights)
        report(interpreter, CheckMessage::heightsInvalid, place, args);
    else if (imgSizes)
        report(interpreter, CheckMessage::sizesInvalid, place, args, {L"links-img"});
    else
        report(interpreter, CheckMessage::sizesInvalid, place, args, {L"links-image"});
    return 0;
}

}  // namespace checks
