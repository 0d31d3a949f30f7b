/*
 * Checks srcset-like attributes and the sizes and heights attributes of the current tag, adding
 * messages through the interpreter. For srcset or imagesrcset, parseSrcset first splits the value
 * into candidates, passing each URL to a callback as it is cut, then judges the descriptors in a
 * second pass, where duplicates across candidates can be seen. The callback registers links and
 * checks URLs, so messages about URLs come before those built from the returned problems. Places
 * travel with the cut strings, and a problem without one falls back to the place of the
 * attribute's value. The sizes and heights check runs on the engine's current entry and leaves the
 * grammar to checkSizesAttribute.
 */
#include "rules/checks/ResponsiveImagePrograms.h"

#include <string>
#include <unordered_set>

#include "core/AsciiCase.h"
#include "core/WideText.h"
#include "engine/TagClass.h"
#include "engine/TagDis.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "engine/MessageNumbers.h"
#include "engine/MessageTable.h"
#include "engine/links/AddLinkArgsClass.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarStore.h"
#include "rules/validator/SizesAttributeCheck.h"
#include "rules/validator/LinkBuiltins.h"
#include "vocab/FloatParser.h"

namespace checks {

namespace {

const wchar_t *const kDescriptorsExplained =
    L"Image descriptors may be one of the following: a positive integer followed by a lowercase 'w' (for width) or "
    L"a positive floating-point number followed by a lowercase 'x' (for pixel density).";
const wchar_t *const kImgSizesReference = L"https://developer.mozilla.org/en-US/docs/Web/HTML/Element/img#sizes";
const wchar_t *const kImageSizesReference =
    L"https://developer.mozilla.org/en-US/docs/Web/API/HTMLImageElement/sizes";
// Ends in mid-sentence on purpose: it is followed by the kind of length allowed, which differs
// between heights and the sizes attributes.
const wchar_t *const kSourceSizeList =
    L"The value should be a valid source size list. The list typically consists of one or more comma-separated "
    L"value pairs, where the pair's first value (which is optional) is a media condition (a media query without the "
    L"media type) and the pair's second value is ";

StrStore quoted(const StrStoreBase &text)
{
    StrStore out(L"\"");
    out.append(text).append(L"\"");
    return out;
}

// One entry of the list as cut from the value. descriptors stays empty when nothing stands between
// the URL and the next comma or the end.
struct Candidate {
    StrStoreEx url;
    StrStoreEx descriptors;
};

// Gives a default LocStore for empty text. Callers test getLine() > 0 before using a place, so a
// result without a line means "place unknown".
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
    // Stripping zeros does two jobs. "0100" and "100" give the same key, so they count as
    // duplicates, and "000" leaves an empty key, which rejects zero. As the digits are never
    // converted to a number, a very long width can't overflow.
    while (start < end && *start == L'0')
        start++;
    key.assign(start, end);
    return !key.empty();
}

// The comparison with zero rejects "0" and negative numbers even where the parser accepts them as
// floats. The result is a double, so "2" and "2.0" later compare as equal densities.
bool positiveFloat(const std::wstring &text, double &value)
{
    value = 0;
    FloatParser parser(&value, text.c_str(),
                       FloatParser::mustEnd | FloatParser::strict | FloatParser::noLeadingSpace);
    return parser.result(parser.parse()) && value > 0;
}

}  // namespace

// Returns the problems in the order found: those of splitting, then those of descriptors, then at
// most one about a missing sizes attribute. onUrl is called during the split and isn't kept, so it
// may capture the caller's locals by reference. It never gets an empty URL, because a cut needs at
// least one character.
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
    // Tells a blank value from a list with a gap in it. Both end up with an empty run below, but
    // they get different messages; a no-break space doesn't count as content here.
    bool hasContent = false;
    for (int64_t i = 0; i < n; i++)
        if (!isHtmlWhitespace(text[i]) && text[i] != 0xA0)
            hasContent = true;
    int64_t pos = 0;
    // Every pass either moves pos forward or leaves the loop, so the split ends for any input.
    for (;;) {
        while (pos < n && isHtmlWhitespace(text[pos]))
            pos++;
        const int64_t start = pos;
        // A comma ends the URL when whitespace follows it; otherwise it belongs to the URL, as in
        // a data: URL. So "a.png, b.png" gives two candidates, while "a.png,b.png" is a single
        // URL. A comma that is the last character of the value also stays in the run and is
        // reported further down.
        while (pos < n && !isHtmlWhitespace(text[pos]) &&
               !(text[pos] == L',' && pos + 1 < n && isHtmlWhitespace(text[pos + 1])))
            pos++;
        if (pos == start) {
            SrcsetProblem problem;
            if (hasContent) {
                problem.id = 2014011300;
                problem.text = StrStore(L"There seems to be a missing image candidate string or an extra comma near here.");
                // At the end of the text pos equals n, which is no character, so the place of the
                // last one is used instead.
                if (n > 0)
                    value.getLocation(problem.where, pos < n ? pos : n - 1, 0);
            } else {
                problem.id = 2016052404;
                problem.text = StrStore(L"One or more image candidate strings must be specified here.");
            }
            problems.push_back(std::move(problem));
            // A run that is empty before the end can only have stopped at a comma. In "a.png 1x, ,
            // b.png" the second comma is reported and stepped over, and b.png is still parsed.
            // Without the step the loop would stay on that comma.
            if (pos < n && text[pos] == L',') {
                pos++;
                continue;
            }
            break;
        }
        // A URL of a candidate must not begin or end with a comma: "a.png," or "," is an empty
        // candidate written next to a URL, not a URL.
        if (text[start] == L',' || text[pos - 1] == L',') {
            SrcsetProblem problem;
            problem.id = 2014011300;
            problem.text = StrStore(L"There seems to be a missing image candidate string or an extra comma near here.");
            value.getLocation(problem.where, text[start] == L',' ? start : pos - 1, 0);
            problems.push_back(std::move(problem));
        }
        // A URL with a stray comma still becomes a candidate, comma included, so its descriptors
        // are judged and onUrl sees it.
        Candidate candidate;
        // The end pointer names the last character of the cut, not the one after it, hence pos -
        // 1.
        value.getStringWithLoc(candidate.url, text + start, text + pos - 1, 0);
        if (!placed)
            candidate.url.clearLocData();
        onUrl(candidate.url);
        while (pos < n && isHtmlWhitespace(text[pos]))
            pos++;
        // Unlike in the URL, any comma ends the descriptors, with or without whitespace after it:
        // "a.png 1x,b.png 2x" gives two candidates.
        const int64_t descriptorStart = pos;
        while (pos < n && text[pos] != L',')
            pos++;
        if (pos > descriptorStart)
            value.getStringWithLoc(candidate.descriptors, text + descriptorStart, text + pos - 1, 5);
        candidates.push_back(std::move(candidate));
        // Leaving here keeps a value that ends without a comma from being taken for one with a
        // gap. After "a.png 1x," the comma is skipped instead, and the next pass finds nothing and
        // reports the extra comma.
        if (pos >= n)
            break;
        pos++;
    }

    // These sets span the whole value, so a candidate is compared with those before it, and the
    // later one of two equals gets the message. Widths are compared as digit strings, densities as
    // numbers.
    std::unordered_set<std::wstring> widths;
    std::unordered_set<double> densities;
    // Counts width descriptors by their final letter, malformed ones too, as they also show that
    // the list relies on widths.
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
        bool inError = words.size() >= 2;
        bool hasWidth = false;
        StrStore detail;
        // No descriptor stands for 1x and takes that density. In "a.png, b.png 1.0x" the first
        // candidate inserts 1.0, so the second is the duplicate.
        if (words.empty()) {
            if (!densities.insert(1.0).second) {
                inError = true;
                detail = StrStore(
                    L"This image candidate string has no descriptors so it is equivalent to having a 1x descriptor, but "
                    L"a 1x descriptor has already been used with (or assigned to) a previous image candidate string. "
                    L"Image candidate strings for the same element must not have the same pixel density descriptor "
                    L"value as another image candidate string.");
            }
        }
        // Each word in turn; a candidate in error is judged no further than its first word.
        for (const std::wstring &word : words) {
            // Words are never empty, so back() is valid. The letter is compared with its case:
            // "100W" falls through to the plain error with no detail.
            const wchar_t last = word.back();
            const std::wstring number(word, 0, word.size() - 1);
            if (last == L'w') {
                widthCount++;
                // Set before the number is checked, so a bad width such as "0w" gets the message
                // about its value but not a second one saying that a width is missing.
                hasWidth = true;
                std::wstring key;
                if (!positiveInteger(number.c_str(), number.c_str() + number.size(), key)) {
                    inError = true;
                    detail = StrStore(L"The width descriptor does not include a valid positive integer before the 'w' "
                                      L"character.");
                } else if (!widths.insert(key).second) {
                    inError = true;
                    detail = StrStore(L"The width descriptor ");
                    detail.append(quoted(StrStore(word.c_str())))
                        .append(L" contains a value that has already been used with a previous image candidate "
                                L"string. Image candidate strings for the same element must not have the same width "
                                L"descriptor value as another image candidate string.");
                }
            } else if (last == L'x') {
                double density = 0;
                if (!positiveFloat(number, density)) {
                    inError = true;
                    detail = StrStore(L"The pixel density descriptor does not include a valid positive floating point "
                                      L"number before the 'x' character.");
                } else if (!densities.insert(density).second) {
                    inError = true;
                    detail = StrStore(L"The pixel density descriptor ");
                    detail.append(word.c_str())
                        .append(L" contains a value that has already been used with a previous image candidate "
                                L"string. Image candidate strings for the same element must not have the same pixel "
                                L"density descriptor value as another image candidate string. Note that image "
                                L"candidate strings with no descriptors is equivalent to an image candidate string "
                                L"with a 1x descriptor.");
                }
            } else {
                inError = true;
            }
            // With two or more words inError is already true, so the loop stops after the first.
            // That word's value still enters the sets: after "a.png 1x 2x", a later 1x is a
            // duplicate but a later 2x is not.
            if (inError)
                break;
        }
        // Independent of inError, so one candidate can give two problems: "a.png 0x" beside a
        // sizes attribute is reported for the missing width and for the bad density.
        if (options.hasSizes && !hasWidth) {
            SrcsetProblem problem;
            const bool plain = equalsAsciiNoCase(options.sizesName.getString(), L"sizes");
            problem.id = plain ? 2014073001 : 2019053001;
            problem.text = StrStore(L"This image candidate string requires a width descriptor (w) because the ");
            problem.text.append(quoted(options.sizesName)).append(L" attribute has been used.");
            if (options.moreInfo)
                problem.text.append(L" If the ")
                    .append(quoted(options.sizesName))
                    .append(L" attribute is present then all image candidate strings for that element must have the "
                            L"width descriptor specified.");
            problem.where = placeOf(candidate.url);
            problems.push_back(std::move(problem));
        }
        if (!inError)
            continue;
        SrcsetProblem problem;
        // Tested first because the number of words outranks what is wrong with the first one; any
        // detail gathered for that word is dropped here.
        if (words.size() >= 2) {
            problem.id = 2014011301;
            problem.text = StrStore(L"This URL appears to contains more than one image descriptor. The URL must be "
                                    L"followed by zero descriptors or one descriptor.");
            problem.where = placeOf(candidate.url);
        } else if (!words.empty()) {
            problem.id = 2014011300;
            problem.text = StrStore(L"This image descriptor is invalid.");
            problem.text.appendWord(detail);
            problem.where = placeOf(candidate.descriptors);
        } else {
            problem.id = 2014073000;
            problem.text = StrStore(L"This image candidate string is invalid.");
            problem.text.appendWord(detail);
            problem.where = placeOf(candidate.url);
        }
        problem.text.appendWord(kDescriptorsExplained);
        problems.push_back(std::move(problem));
    }
    // Concerns the element rather than one candidate, so it is raised once, after the loop, and
    // carries no place of its own.
    if (widthCount > 0 && !options.hasSizes) {
        SrcsetProblem problem;
        const bool plain = equalsAsciiNoCase(options.sizesName.getString(), L"sizes");
        problem.id = plain ? 2019052800 : 2019053000;
        problem.text = StrStore(L"Because ");
        problem.text.append(quoted(options.srcsetName))
            .append(L" uses width descriptors (w), the ")
            .append(quoted(options.sizesName))
            .append(L" attribute must also be present or the \"srcset\" attribute will be ignored.");
        if (options.isImg && options.moreInfo && options.sizesReference != nullptr && *options.sizesReference != 0) {
            StrStore visit(L"Visit ");
            visit.append(options.sizesReference).append(L" for more information.");
            problem.text.appendWord(visit);
        }
        problems.push_back(std::move(problem));
    }
    if (!placed)
        for (SrcsetProblem &problem : problems)
            problem.where = LocStore();
    return problems;
}

namespace {

// The result points into the engine's current tag and isn't owned by the caller. It is null when
// there is no engine or no current tag.
TagDis *currentTagDis(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    return engine != nullptr && engine->currentTag != nullptr ? &engine->currentTag->tagDis : nullptr;
}

// Entry 0 holds the tag's own name, and attributes start at 1; that is why an index of 0 from
// findAttNoCase can mean "not found". The static empty string lets the function return a reference
// even when there is no entry.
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
    // A nonzero answer means the URL passed, so nothing is reported.
    if (url.isEmpty() || interpreter.checkStringExRP(kTrimmedRelativeUrl, 78, &url) != 0)
        return;
    const MessageTable::Row *row = MessageTable::find(MessageTable::tableNotes, RuleNote::srcsetCandidateBadUrl);
    if (row == nullptr)
        return;
    // Stays empty when the variable is missing or undefined; the message is then composed without
    // details. args borrows pointers from url and details, so both must live until compose has
    // run.
    StrStore details;
    SymbolValueEntry *found = interpreter.getVariables().find(L"checkstringex78details");
    if (found != nullptr && found->value.isDefined())
        details.append(found->value.getString());
    MessageTable::Args args;
    args.text1 = url.getString();
    args.text2 = details.getString();
    StrStore text;
    MessageTable::compose(text, row->text(L"text"), args);
    const LocStore where = placeOf(url);
    interpreter.addMessage(static_cast<uint32_t>(row->flagsWord), row->msgId, InterpreterW::msgError, row->category,
                           text, where.getLine() > 0 ? &where : nullptr);
}

void checkSrcsetAttribute(InterpreterW &interpreter, TagDis &dis, int64_t index, const wchar_t *sizesName)
{
    ValEngine *engine = interpreter.getEngine();
    TagDisAtt *attribute = dis.getEntry(static_cast<uint64_t>(index));
    if (engine == nullptr || attribute == nullptr)
        return;
    SrcsetOptions options;
    options.srcsetName = attribute->name();
    options.sizesName = StrStore(sizesName);
    // Mere presence counts: a sizes attribute with an empty value still makes width descriptors
    // mandatory.
    options.hasSizes = dis.findAttNoCase(sizesName) != 0;
    options.moreInfo = engine->showMoreInfoLinks();
    options.isImg = equalsAsciiNoCase(tagNameOf(dis).getString(), L"img");
    options.sizesReference = kImgSizesReference;
    StrStore context(tagNameOf(dis));
    context.append(L" ").append(attribute->name());
    const StrStoreEx value(attribute->valueText());
    // The callback runs inside parseSrcset, so the links are added and the URLs checked before the
    // loop below reports the first problem.
    const std::vector<SrcsetProblem> problems = parseSrcset(value, options, [&](const StrStoreEx &url) {
        AddLinkArgsClass args(&url, 512);
        args.typeText.assign(context);
        args.getLocation() = placeOf(url);
        engine->addLink(args);
        checkInsecureContentLink(interpreter, url, index);
        checkCandidateUrl(interpreter, url);
    });
    LocStore attributePlace;
    attribute->fillValueLocation(attributePlace);
    for (const SrcsetProblem &problem : problems) {
        // Uses the most exact place known: the problem's own, then the attribute's value, and null
        // if neither has a line.
        const LocStore &where = problem.where.getLine() > 0 ? problem.where : attributePlace;
        interpreter.addMessage(1, problem.id, InterpreterW::msgError, 0, problem.text,
                               where.getLine() > 0 ? &where : nullptr);
    }
}

}  // namespace

// srcset is paired with sizes and imagesrcset with imagesizes. If a tag has both srcset and
// imagesrcset, just srcset is checked.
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
    // Index 0 is the tag name, not an attribute, and a negative index would turn into a huge
    // number in the unsigned cast, so both are refused before the cast.
    if (engine == nullptr || dis == nullptr || engine->currentEntryIndex < 1 ||
        !dis->isValidIndex(static_cast<uint64_t>(engine->currentEntryIndex)))
        return 0;
    TagDisAtt *attribute = dis->getEntry(static_cast<uint64_t>(engine->currentEntryIndex));
    if (attribute == nullptr)
        return 0;
    const StrStore &name = attribute->name();
    const StrStore &tag = tagNameOf(*dis);
    const bool heights = equalsAsciiNoCase(name.getString(), L"heights");
    if (!heights && !equalsAsciiNoCase(name.getString(), L"sizes") &&
        !equalsAsciiNoCase(name.getString(), L"imagesizes"))
        return 0;
    const bool imgSizes = !heights && equalsAsciiNoCase(name.getString(), L"sizes") &&
                          equalsAsciiNoCase(tag.getString(), L"img");
    const int32_t category = heights ? 55 : 0;
    const StrStoreEx &value = attribute->valueText();
    StrStore text;
    LocStore where;
    int32_t id = 0;
    // With no value there is nothing to point at, so this branch places the message at the
    // attribute's name, while the invalid case uses the value's place. A value of whitespace alone
    // isn't empty and goes to the grammar check.
    if (attribute->hasNoValue() || value.isEmpty()) {
        id = heights ? 2016083105 : 2014102800;
        text.append(L"The ").append(quoted(name)).append(L" attribute for this <").append(tag).append(
            L"> element needs a value. ");
        text.append(kSourceSizeList)
            .append(heights ? L"either a CSS length or a percent of the element's width." : L"a CSS length.");
        if (imgSizes)
            engine->appendMoreInfo(text, kImgSizesReference);
        attribute->fillNameLocation(where);
    } else {
        // element keeps its default for tags other than img and source. Lazy loading is looked up
        // just for img, and a missing loading attribute counts as not lazy.
        SourceSizeContext context;
        context.heights = heights;
        if (equalsAsciiNoCase(tag.getString(), L"img")) {
            context.element = SourceSizeContext::img;
            const int64_t loading = dis->findAttNoCase(L"loading");
            TagDisAtt *loadingAttribute =
                loading != 0 ? dis->getEntry(static_cast<uint64_t>(loading)) : nullptr;
            context.lazyLoading = loadingAttribute != nullptr &&
                                  equalsAsciiNoCase(loadingAttribute->valueText().getString(), L"lazy");
        } else if (equalsAsciiNoCase(tag.getString(), L"source")) {
            context.element = SourceSizeContext::source;
        }
        const CssValueCheck answer = checkSizesAttribute(engine, value, context);
        // Any answer other than invalid ends the check without a message.
        if (answer != CssValueCheck::invalid)
            return 0;
        id = heights ? 2016083106 : 2014102801;
        text.append(L"The value for the ").append(quoted(name)).append(L" attribute for this <").append(tag).append(
            L"> element is invalid. ");
        if (heights) {
            text.append(kSourceSizeList).append(L"either a CSS length or a percent of the element's width.");
        } else {
            text.append(L"The value should be a valid source size list that matches "
                        L"\"[ <source-size># , ]? <source-size-value>\".");
            if (engine->showMoreInfoLinks())
                text.append(L" Don't forget the default/fallback <source-size-value> as the last part of the value.");
            // The img page is given for sizes on an img; the other sizes and imagesizes cases get
            // the general page, and heights gets no reference.
            engine->appendMoreInfo(text, imgSizes ? kImgSizesReference : kImageSizesReference);
        }
        attribute->fillValueLocation(where);
    }
    interpreter.addMessage(1, id, InterpreterW::msgError, category, text, where.getLine() > 0 ? &where : nullptr);
    return 0;
}

}  // namespace checks
