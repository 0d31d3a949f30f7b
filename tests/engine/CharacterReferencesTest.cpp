// Entity names, numeric references, the resolution of references inside texts, and the
// checks of character references in document text with their hints.
#include "EngineMessagesFixture.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <string>

#include "api/ConfigClass.h"
#include "api/IntegerValues.h"
#include "config/CfgStore.h"
#include "engine/EngineEvents.h"
#include "engine/TagClass.h"
#include "engine/ValueLocation.h"
#include "engine/chars/CharacterRules.h"
#include "rules/lang/SymbolValueStore.h"
#include "text/CharacterReferenceTables.h"

namespace {

// Sets up an engine as an HTML5 page with the default reference options before each test. The
// tests switch the document kind with page(), feed text through scanLine(), which lets the check
// write messages into the store, and read them back with findings(). Messages pile up across
// scans, so a test that judges a second scan by itself calls store().reset() first.
class CharacterReferences : public EngineMessages {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so that the options and document fields written below have
        // the last word.
        EngineMessages::SetUp();
        // Hexadecimal and Unicode references allowed, C1 references not: the defaults.
        option(kFlagEntity, 0xFF, false);
        // The low eight bits were cleared just before, so kC1, kAny and kStrict are off at the
        // start of each test, whatever the base fixture left there.
        option(kFlagEntity, kUnicode | kHex, true);
        // These are the values page(Page::html5) writes too; only xmlMode is left here as the base
        // fixture has it.
        engine.docType().flags = 0x100 | 0x40000;  // HTML5
        engine.docType().html5Rules = 1;
    }

    // Bits of the kFlagEntity option. kAny accepts "#65" even without kUnicode, and kC1 lets
    // "&#150;" pass in HTML5 without a message. kLinks, used further down, belongs to kFlagOutput
    // instead.
    static constexpr uint32_t kUnicode = 0x4, kHex = 0x8, kC1 = 0x10, kAny = 0x20, kStrict = 0x40;

    // The document kinds of the tests: an HTML5 page, an HTML 4.01 page, an XHTML page.
    enum class Page { html5, html4, xhtml };
    // The three fields are written together because the checks read them in combination.
    // polyglotMode is not touched, so a test that sets it has to put it back itself.
    void page(Page kind)
    {
        engine.docType().xmlMode = kind == Page::xhtml ? 1 : 0;
        engine.docType().html5Rules = kind == Page::html5 ? 1 : 0;
        // 0x100 is set for all three kinds; the other bits tell them apart.
        engine.docType().flags = kind == Page::html5   ? 0x100 | 0x40000
                                 : kind == Page::html4 ? 0x100 | 0x10
                                                       : 0xA0 | 0x100;
    }

    // Scans one line of text as the scanner does: every '&' goes to the check, which says
    // where to resume.
    void scanLine(const wchar_t *line)
    {
        // The place is set once for the line and is not advanced in the loop. The check gets both
        // the start of the line and p, so the column of a reference can come from the distance
        // between them.
        engine.places().current = LocStore(1, 1);
        for (const wchar_t *p = line; *p != 0;) {
            if (*p != L'&') {
                p++;
                continue;
            }
            const wchar_t *resume = validateCharacterReference(engine, line, p);
            // A resume pointer that is not past p would keep the loop on the same ampersand for
            // ever, so at least one character is stepped over. It may point at the terminating
            // zero but not beyond it, since reading that zero is what ends the loop.
            p = resume > p ? resume : p + 1;
        }
    }

    // Copies the values out of a message instead of keeping its pointer, so a list stays usable
    // after store().reset(). code is the engine's message number, such as 303, and id the long
    // message id, such as 2007120700; a test compares whichever of the two identifies its message.
    struct Found {
        int32_t code;
        int32_t id;
        int32_t type;
        int64_t column;
        int64_t length;
        std::string text;
    };
    // Comment messages are left out, so the tip that can accompany an error does not disturb the
    // counts. A test that wants the tip has to walk all() itself.
    std::vector<Found> findings()
    {
        std::vector<Found> list;
        for (MessageClass *m : all())
            if (m->getType() != MessageClass::typeComment)
                list.push_back(
                    {m->getEngineCode(), m->getMsgId(), m->getType(), m->getCharNum(), m->getCharLength(), text(m)});
        return list;
    }
};

// Orders by letters first and breaks a tie by the exact characters, so capitals come first:
// "Dagger" stands before "dagger" and not the other way round. Two identical names give false,
// which makes a duplicate in a sorted list fail as well.
bool caseInsensitiveOrder(const wchar_t *a, const wchar_t *b)
{
    const int c = wcscasecmp(a, b);
    return c < 0 || (c == 0 && std::wcscmp(a, b) < 0);
}

// Walks each list to its closing empty string and checks the order of neighbours, the lookup of
// each name and the counts. Then it checks the content of the special list by name.
TEST_F(CharacterReferences, TheThreeHtml4ListsHoldTheirNamesInOrder)
{
    struct List {
        const wchar_t *const *names;
        size_t count;
    } lists[] = {{Html4Latin1EntityNames, 100}, {Html4SymbolEntityNames, 124}, {Html4SpecialEntityNames, 32}};
    size_t total = 0;
    for (const List &list : lists) {
        size_t n = 0;
        // The lists carry no length; an entry whose first character is zero ends them. An empty
        // entry in the middle would therefore cut the walk short, and the count after the loop
        // would catch it.
        while (list.names[n][0] != 0) {
            if (n > 0) {
                EXPECT_TRUE(caseInsensitiveOrder(list.names[n - 1], list.names[n])) << narrow(list.names[n]);
            }
            // Each name is known exactly and is no HTML5 addition.
            uint32_t flags = 9;
            // The spelling may be passed as null when it is not wanted. flags went in as 9, so the
            // zero expected next proves that the call wrote it.
            EXPECT_EQ(findEntityName(engine, list.names[n], nullptr, &flags), 1) << narrow(list.names[n]);
            EXPECT_EQ(flags, 0u) << narrow(list.names[n]);
            n++;
        }
        EXPECT_EQ(n, list.count);
        total += n;
    }
    // amp, gt, lt and quot stand in both the Latin-1 and the special set.
    EXPECT_EQ(total, 252u + 4u);
    // These are 32 different names and the list was counted as 32 above, so finding each of them
    // leaves no room for a further name or a duplicate.
    const wchar_t *const special[] = {
        L"amp",    L"bdquo", L"circ",  L"Dagger", L"dagger", L"emsp",   L"ensp",  L"euro",   L"gt",   L"ldquo", L"lrm",
        L"lsaquo", L"lsquo", L"lt",    L"mdash",  L"ndash",  L"OElig",  L"oelig", L"permil", L"quot", L"rdquo", L"rlm",
        L"rsaquo", L"rsquo", L"sbquo", L"Scaron", L"scaron", L"thinsp", L"tilde", L"Yuml",   L"zwj",  L"zwnj"};
    for (const wchar_t *name : special) {
        bool listed = false;
        for (size_t i = 0; Html4SpecialEntityNames[i][0] != 0; i++)
            listed = listed || std::wcscmp(Html4SpecialEntityNames[i], name) == 0;
        // The comparison is exact, so "Dagger" and "dagger" each need an entry of their own.
        EXPECT_TRUE(listed) << narrow(name);
    }
}

// The answer is 0 for an unknown name, 1 for an exact one and 2 for a name that matches only when
// case is ignored; only then is a spelling handed back. Bit 0x1 of the flags marks a name that
// HTML5 added. Polyglot documents know far fewer names: "copy" is unknown there, and "AMP" is no
// longer exact but a variant of "amp".
TEST_F(CharacterReferences, EntityNamesAndTheirCaseVariants)
{
    struct Case {
        bool polyglot;
        const wchar_t *name;
        int answer;
        const wchar_t *spelling;
        uint32_t flags;
    } cases[] = {
        {false, L"Aacute", 1, L"", 0},
        {false, L"AACUTE", 2, L"aacute", 0},  // the last case-insensitive match of Latin-1
        {false, L"Amp", 2, L"amp", 0},        // the HTML 4 spelling wins over HTML5's "AMP"
        {false, L"AMP", 1, L"", 0x1},         // HTML5 defines "AMP"
        {false, L"Rarr", 1, L"", 0x1},
        {false, L"RARR", 2, L"rarr", 0},
        {false, L"NotEqualTilde", 1, L"", 0x1},
        {false, L"notequaltilde", 2, L"NotEqualTilde", 0},
        {false, L"foo", 0, L"", 0},
        {false, L"apos", 1, L"", 0x1},
        {true, L"copy", 0, L"", 0},
        {true, L"apos", 1, L"", 0},
        {true, L"AMP", 2, L"amp", 0},
    };
    for (const Case &c : cases) {
        engine.docType().polyglotMode = c.polyglot ? 1 : 0;
        // The spelling store is new for each case, so an empty string shows that this call left it
        // alone and is not covered by the result of the case before.
        StrStore spelling;
        uint32_t flags = 0;
        EXPECT_EQ(findEntityName(engine, c.name, &spelling, &flags), c.answer) << narrow(c.name);
        EXPECT_STREQ(spelling.getString(), c.spelling) << narrow(c.name);
        EXPECT_EQ(flags, c.flags) << narrow(c.name);
    }
    engine.docType().polyglotMode = 0;
    // The typo is a "t" too many: "ldquot" without its last letter is "ldquo", a known name.
    // "ldquo" itself has no such letter to drop.
    EXPECT_TRUE(isQuotTypo(engine, L"ldquot"));
    EXPECT_TRUE(isQuotTypo(engine, L"laquot"));
    EXPECT_FALSE(isQuotTypo(engine, L"quot"));  // "quo" is no name
    EXPECT_FALSE(isQuotTypo(engine, L"ldquo"));
}

// Every HTML 4 name in every case, and one character longer or shorter, is answered as a pass
// over the three lists in their order answers it: known exactly, or by the last name equal
// ignoring case (which HTML5's own names may still take over).
TEST_F(CharacterReferences, EveryCaseOfAnHtml4NameIsAnsweredAsAPassOverTheListsAnswers)
{
    // The order of the lists matters, because a later match that ignores case replaces an earlier
    // one.
    const wchar_t *const *const lists[] = {Html4Latin1EntityNames, Html4SymbolEntityNames, Html4SpecialEntityNames};
    // The plain model the engine's lookup is measured against. An exact match ends the pass at
    // once, while other matches keep overwriting the spelling: "AACUTE" meets "Aacute" first and
    // "aacute" after it, so the pass answers 2 with "aacute".
    auto pass = [&](const std::wstring &name, std::wstring &spelling) {
        int answer = 0;
        for (const wchar_t *const *list : lists)
            for (const wchar_t *const *entry = list; (*entry)[0] != 0; ++entry) {
                if (wcscasecmp(*entry, name.c_str()) != 0)
                    continue;
                if (name == *entry)
                    return 1;
                spelling = *entry;
                answer = 2;
            }
        return answer;
    };
    for (const wchar_t *const *list : lists)
        for (const wchar_t *const *entry = list; (*entry)[0] != 0; ++entry) {
            const std::wstring name = *entry;
            // flipped puts even positions in upper case and odd ones in lower case, so "aacute"
            // becomes "AaCuTe", a spelling that matches no entry exactly.
            std::wstring upper = name, lower = name, flipped = name;
            for (size_t i = 0; i < name.size(); i++) {
                upper[i] = static_cast<wchar_t>(std::towupper(name[i]));
                lower[i] = static_cast<wchar_t>(std::towlower(name[i]));
                flipped[i] = i % 2 == 0 ? upper[i] : lower[i];
            }
            // The longer and the shorter form may be names themselves: "nsub" without its first
            // letter is "sub". The expected answer is therefore computed by the pass for each
            // variant and not assumed to be "unknown". substr(1) is valid because an empty entry
            // has already ended the loop.
            for (const std::wstring &variant : {name, upper, lower, flipped, name + L"x", name.substr(1)}) {
                std::wstring expected;
                const int answer = pass(variant, expected);
                StrStore spelling;
                uint32_t flags = 0;
                const int found = findEntityName(engine, variant.c_str(), &spelling, &flags);
                // Three outcomes are compared. An exact HTML 4 name must be found without the
                // HTML5 flag. A case variant must give the spelling of the pass, unless HTML5 has
                // the name itself, as with "AMP". A name the lists do not hold may still be found
                // exactly, but only as an HTML5 addition.
                if (answer == 1) {
                    EXPECT_EQ(found, 1) << narrow(variant.c_str());
                    EXPECT_EQ(flags, 0u) << narrow(variant.c_str());
                } else if (answer == 2 && (flags & 0x1) == 0) {
                    EXPECT_EQ(found, 2) << narrow(variant.c_str());
                    EXPECT_EQ(spelling.getString(), expected) << narrow(variant.c_str());
                } else if (answer == 0) {
                    // Answers 0 and 2 are both accepted here, since the variant may resemble an
                    // HTML5 name in another case.
                    EXPECT_TRUE(found != 1 || flags == 0x1) << narrow(variant.c_str());
                }
            }
        }
}

// The text is passed without its ampersand and semicolon. The value is -1 when no number was
// taken, either because the syntax is wrong or because the hexadecimal form was refused; a number
// refused for its range is still reported, so a hint can refer to it.
TEST_F(CharacterReferences, NumericReferencesByOption)
{
    // The expected flags tell why: 0x1 for 128 to 159, 0x2 for an upper-case X, 0x4 for
    // hexadecimal, 0x10 for refused controls, surrogates and noncharacters. 0x8 marks a number
    // that depends on the Unicode option, so "#65" has it both when accepted with kUnicode and
    // when refused without it, but not under kAny.
    struct Case {
        const wchar_t *text;
        uint32_t entityFlags;
        bool xml;
        bool answer;
        uint32_t flags;
        int64_t value;
    } cases[] = {
        {L"#65", kUnicode, false, true, 0x8, 65},
        {L"#65", 0, false, false, 0x8, 65},
        {L"#65", kAny, false, true, 0, 65},
        {L"#x41", kUnicode, false, false, 0x4, -1},  // hexadecimal not allowed
        {L"#x41", kUnicode | kHex, false, true, 0x4 | 0x8, 65},
        {L"#X41", kUnicode | kHex, false, true, 0x2 | 0x4 | 0x8, 65},
        {L"#X41", kUnicode | kHex, true, false, 0x2 | 0x4, -1},  // upper-case X in XML
        {L"#9", 0, false, true, 0, 9},
        {L"#10", 0, false, true, 0, 10},
        {L"#13", kAny, false, false, 0x10, 13},
        {L"#128", kAny, false, false, 0x1, 128},
        {L"#159", kAny, false, false, 0x1, 159},
        {L"#xFFFE", kAny | kHex, false, false, 0x4 | 0x10, 0xFFFE},
        {L"#xFDD0", kAny | kHex, false, false, 0x4 | 0x10, 0xFDD0},
        // Surrogates are no characters, whatever the options allow.
        {L"#xD800", kAny | kHex, false, false, 0x4 | 0x10, 0xD800},
        {L"#57343", kAny, false, false, 0x10, 0xDFFF},
        {L"#xDBFF", kUnicode | kHex, false, false, 0x4 | 0x10, 0xDBFF},
        {L"#xD7FB", kUnicode | kHex, false, true, 0x4 | 0x8, 0xD7FB},
        {L"#x110000", kAny | kHex, false, false, 0x4, 0x110000},
        // Too many digits saturate and are refused rather than wrapping round to 'A'.
        {L"#x100000041", kAny | kHex, false, false, 0x4, 0x7FFFFFFF},
        {L"#99999999999999999999", kAny, false, false, 0, 0x7FFFFFFF},
        {L"#", kAny, false, false, 0, -1},
        {L"#x", kAny | kHex, false, false, 0x4, -1},
        {L"#6a", kAny, false, false, 0, -1},
        {L"65", kAny, false, false, 0, -1},
    };
    for (const Case &c : cases) {
        // All entity options are cleared before those of the case are set; otherwise a bit such as
        // kHex would carry over into the next case.
        option(kFlagEntity, 0xFF, false);
        option(kFlagEntity, c.entityFlags, true);
        engine.docType().xmlMode = c.xml ? 1 : 0;
        // No case expects 99 for either output, so a call that forgot to write one of them would
        // fail.
        uint32_t flags = 99;
        int64_t value = 99;
        // The limits are probed on both sides: 159 is the last C1 character, 57343 is 0xDFFF, the
        // last surrogate, and 0xD7FB lies below the first one, 0xD800. 0x100000041 cut to 32 bits
        // would be 0x41, the letter A, which is why the number has to saturate.
        EXPECT_EQ(checkNumericReference(engine, c.text, &flags, &value), c.answer) << narrow(c.text);
        EXPECT_EQ(flags, c.flags) << narrow(c.text);
        EXPECT_EQ(value, c.value) << narrow(c.text);
    }
}

// With bit 0x2 the answer is the number of references left unresolved: 1 for "&foo;", 0 for a text
// without references. The calls without that bit answer 1 here even when nothing is left over, so
// the two kinds of answer must not be mixed up.
TEST_F(CharacterReferences, ReferencesInsideTexts)
{
    StrStore out;
    uint32_t flags = 0;
    ValueLocationList unresolved;
    // One resolved, one unknown and listed.
    EXPECT_EQ(resolveReferences(engine, StrStore(L"a&amp;b&foo;c"), out, &unresolved, &flags, 0x2), 1);
    EXPECT_STREQ(out.getString(), L"a&b&foo;c");
    EXPECT_EQ(flags, 0u);
    ASSERT_EQ(unresolved.count(), 1u);
    // The list keeps the whole reference as written, with ampersand and semicolon.
    EXPECT_STREQ(unresolved.at(0)->getText(), L"&foo;");
    // Both the list and the flags may be null when the caller needs only the text.
    EXPECT_EQ(resolveReferences(engine, StrStore(L"a&amp;b&foo;c"), out, nullptr, nullptr, 0x10), 1);

    // Nothing to resolve.
    EXPECT_EQ(resolveReferences(engine, StrStore(L"plain"), out, nullptr, &flags, 0), 1);
    // Flag 0x1 says that the text held nothing to resolve.
    EXPECT_EQ(flags, 0x1u);
    // out still held the text of the earlier call; the result replaces it and is not appended.
    EXPECT_STREQ(out.getString(), L"plain");
    // The same text as above, but bit 0x2 turns the answer into a count, which is 0.
    EXPECT_EQ(resolveReferences(engine, StrStore(L"plain"), out, nullptr, &flags, 0x2), 0);

    // Bare ampersands of HTML5 are no references; in XHTML they are.
    EXPECT_EQ(resolveReferences(engine, StrStore(L"AT&T &amp;"), out, nullptr, nullptr, 0x2), 0);
    // The bare ampersand is copied through unchanged while "&amp;" next to it becomes a character.
    EXPECT_STREQ(out.getString(), L"AT&T &");
    page(Page::xhtml);
    // In XHTML "&T" counts as an unresolved reference, so the same text now answers 1.
    EXPECT_EQ(resolveReferences(engine, StrStore(L"AT&T &amp;"), out, nullptr, nullptr, 0x2), 1);
    page(Page::html5);

    // A carriage return refused by the decoder is a reference XHTML and HTML 4 allow; other
    // controls stay unresolved there too.
    EXPECT_EQ(resolveReferences(engine, StrStore(L"a&#13;b"), out, nullptr, nullptr, 0x2 | 0x40), 1);
    for (Page kind : {Page::html4, Page::xhtml}) {
        page(kind);
        // An answer of 0 does not mean that everything was replaced: the carriage return reference
        // is not counted, yet it stays in the text as written. Character 11 is counted in the same
        // documents.
        EXPECT_EQ(resolveReferences(engine, StrStore(L"a&#13;b"), out, nullptr, nullptr, 0x2 | 0x40), 0);
        EXPECT_STREQ(out.getString(), L"a&#13;b");
        EXPECT_EQ(resolveReferences(engine, StrStore(L"a&#11;b"), out, nullptr, nullptr, 0x2 | 0x40), 1);
    }
    page(Page::html5);

    // A known name the decoder does not take stays and is not counted; in polyglot documents it
    // is unknown.
    EXPECT_EQ(resolveReferences(engine, StrStore(L"&apos;&copy;&lt;"), out, nullptr, nullptr, 0x2 | 0x20), 0);
    // "&apos;" and "&lt;" are decoded, "&copy;" is kept. The polyglot run below gives the same
    // text and differs only in the count, 1 instead of 0.
    EXPECT_STREQ(out.getString(), L"'&copy;<");
    engine.docType().polyglotMode = 1;
    EXPECT_EQ(resolveReferences(engine, StrStore(L"&apos;&copy;&lt;"), out, nullptr, nullptr, 0x2 | 0x20), 1);
    EXPECT_STREQ(out.getString(), L"'&copy;<");
    engine.docType().polyglotMode = 0;

    // In place.
    StrStore text(L"x&lt;y");
    // Source and result are the same store here.
    EXPECT_EQ(resolveReferencesInPlace(engine, text, 0x10), 1);
    EXPECT_STREQ(text.getString(), L"x<y");

    // With places: the resolved character stands at its reference, the rest keeps its places.
    StrStoreEx located;
    // The text starts at column 10, so "a" and "b" take 10 and 11, "&lt;" takes 12 to 15 and "c"
    // stands at 16. After resolving, index 2 is "<" and must report 12, and index 3 is "c" and
    // must still report 16, although it has moved three characters to the left.
    located.appendRangeWithLoc(L"ab&lt;cd", LocStore(4, 10));
    StrStoreEx result;
    ValueLocationList list;
    EXPECT_EQ(resolveReferencesEx(engine, located, result, &list, 0x10), 1);
    EXPECT_STREQ(result.getString(), L"ab<cd");
    LocStore at;
    result.getLocation(at, 2, 0);
    EXPECT_EQ(at.getLine(), 4);
    EXPECT_EQ(at.getColumn(), 12);
    result.getLocation(at, 3, 0);
    EXPECT_EQ(at.getColumn(), 16);
    EXPECT_EQ(list.count(), 0u);
}

// Setting a value resolves it straight away. The entry keeps the text as written beside the
// resolved text, together with a list of the references that could not be resolved and their
// places.
TEST_F(CharacterReferences, AttributeValuesAreResolvedOnEntry)
{
    TagDis &tag = engine.getCurrentTag()->tagDis;
    // The engine is handed over before the value is set, because setting the value already
    // resolves it, and resolving goes by the engine's document and options.
    tag.setEngine(&engine);
    TagDisAtt *entry = tag.getOrCreateAtt(1);
    StrStoreEx value;
    value.appendRangeWithLoc(L"a&amp;b&bogus;", LocStore(2, 7));
    entry->setValue(value);
    EXPECT_STREQ(entry->valueEx().getString(), L"a&amp;b&bogus;");
    EXPECT_STREQ(entry->resolvedValue().getString(), L"a&b&bogus;");
    EXPECT_EQ(entry->resolveResult, 1u);
    ASSERT_EQ(entry->valueLocationCount(), 1u);
    EXPECT_STREQ(entry->valueLocationAt(0)->getText(), L"&bogus;");
    // The value starts at column 7: "a" at 7, "&amp;" from 8 to 12, "b" at 13, so "&bogus;" begins
    // at 14. Places refer to the text as written, not to the shortened result.
    EXPECT_EQ(entry->valueLocationAt(0)->getLocation().getColumn(), 14);
    EXPECT_EQ(entry->valueLocationAt(0)->getLocation().getLength(), 7);
    // Numeric references to characters a document may not hold stay as written.
    value.clear(true);
    value.appendRangeWithLoc(L"&#1;&#65;&#xD800;&#56320;", LocStore(1, 1));
    // Setting the entry again replaces its list: 3 places are expected, not 4 with the one of the
    // earlier value. 56320 is 0xDC00, a surrogate like 0xD800, and only "&#65;" turns into a
    // character.
    entry->setValue(value);
    EXPECT_STREQ(entry->resolvedValue().getString(), L"&#1;A&#xD800;&#56320;");
    EXPECT_EQ(entry->valueLocationCount(), 3u);
}

// ---- References in document text ----

struct TextCase {
    const wchar_t *line;
    int page;  // 0 HTML5, 1 HTML 4.01, 2 XHTML
    // Mixes bits of two options: kLinks for the output, kC1 and kAny for the entities. The test
    // takes them apart by mask, so these three must not share a bit.
    uint32_t options;
    // Values from 1 to 999 are compared with the engine code, all others, -1 included, with the
    // message id.
    int32_t id;
    int32_t type;  // MessageClass type; 0: no message
    // Left empty for a case that expects a message, it means that the wording is not compared.
    const char *text;
};

// Runs each line on its own and expects either silence or exactly one message. Many references
// appear under several document kinds, since the same text can be valid in one and refused in
// another: "&#13;" is an error in HTML5 and silent in HTML 4.01 and XHTML.
TEST_F(CharacterReferences, InvalidReferencesGetOneMessageWithTheirHint)
{
    const int32_t error = MessageClass::typeError;
    // The hints depend on what is wrong with the reference. For "&#150;" the replacement is 8211,
    // which is U+2013, the en dash that byte 150 means in the Windows-1252 character set. The long
    // ampersand explanation shows only in cases with kLinks, and not in each of those.
    const TextCase cases[] = {
        {L"AT&T", 0, 0, 0, 0, ""},
        {L"a & b", 0, 0, 0, 0, ""},
        {L"AT&T", 2, 0, 2014011400, error, "\"&T\" is an invalid or unknown character reference."},
        {L"AT&T", 2, kLinks, 2014011400, error,
         "\"&T\" is an invalid or unknown character reference. This may be because the '&' character was not escaped "
         "with \"&amp;\". To use a literal ampersand it must be encoded as \"&amp;\" (even in URLs) because '&' is an "
         "escape character in HTML/XHTML. For example, \"Recreation &amp; Sports\" should be used to display "
         "\"Recreation & Sports\"."},
        {L"&foo;", 0, kLinks, -1, error,
         "\"&foo;\" is an invalid or unknown character reference. This may be because the '&' character was not "
         "escaped with \"&amp;\". To use a literal ampersand it must be encoded as \"&amp;\" (even in URLs) because "
         "'&' is an escape character in HTML/XHTML."},
        {L"&copy 2024", 1, 0, 2007120700, error,
         "\"&copy\" is an invalid or unknown character reference. Should this be \"&copy;\" (with terminating "
         "semicolon)?"},
        {L"&Copy 2024", 1, 0, 2007120702, error,
         "\"&Copy\" is an invalid or unknown character reference. Entity references are case-sensitive. Should this "
         "be \"&copy;\"?"},
        {L"&Copy;", 0, 0, 303, error,
         "A case-insensitive entity match for \"&Copy;\" was found but entity references are case-sensitive. Should "
         "this be \"&copy;\"?"},
        {L"&#65 x", 1, 0, 2007120701, error,
         "\"&#65\" is an invalid or unknown character reference. This looks like a numeric reference that is missing "
         "a terminating semicolon. Should this be \"&#65;\"?"},
        {L"&#0 x", 1, 0, 2018031301, error,
         "\"&#0\" is an invalid or unknown character reference. The Unicode C0 control code points (characters) 0 to "
         "31 (U+0000 to U+001F) are not allowed except for the ASCII whitespace code points U+0009 TAB, U+000A LF, "
         "and U+000C FF."},
        {L"&#X41;", 2, 0, -1, error,
         "\"&#X41;\" is an invalid or unknown character reference. The \"x\" used to indicate a hexadecimal "
         "character reference must be in lowercase for XHTML documents. This is in contrast to HTML, where the \"x\" "
         "may be lowercase or uppercase. Use \"&#x41;\" instead of \"&#X41;\". Or use the more widely supported "
         "decimal reference \"&#65;\" instead (recommended)."},
        {L"&#0X41;", 0, 0, 2019062600, error,
         "\"&#0X41;\" is an invalid or unknown character reference. Should this be \"&#x41;\"?"},
        {L"&#150;", 0, 0, 2002102500, error,
         "\"&#150;\" is an invalid or unknown character reference. The Unicode C1 control characters 128 to 159 are "
         "not allowed in HTML. Characters 128 to 159 (inclusive) are typically Microsoft specific and are reserved "
         "for control characters in the standard Internet character sets. They are undefined in HTML and discouraged "
         "in XHTML and may not display as expected, especially on non-Microsoft platforms. Therefore they should not "
         "be used in HTML/XHTML documents. Consider using \"&#8211;\" instead."},
        {L"&#150;", 0, kC1, 0, 0, ""},
        {L"&#133;", 2, 0, 0, 0, ""},
        {L"&#146;", 2, 0, 2014052701, MessageClass::typeWarning,
         "\"&#146;\" is an invalid or unknown character reference. The Unicode control character 146 is discouraged "
         "in XHTML (and not allowed in HTML)."},
        {L"&#13;", 0, 0, 2013120402, error,
         "\"&#13;\" is an invalid or unknown character reference. This character is a carriage return, and carriage "
         "returns are not technically allowed here even though in some cases they may work in some browsers. "
         "Consider using line feed characters (\"&#xa;\") instead."},
        // XML and the character set of HTML 4 both have the carriage return; other controls stay out.
        {L"&#13;", 1, 0, 0, 0, ""},
        {L"&#13;", 2, 0, 0, 0, ""},
        {L"&#x0D;", 2, 0, 0, 0, ""},
        {L"&#11;", 1, 0, 2018031301, error, ""},
        {L"&65;", 0, 0, -1, error,
         "\"&65;\" is an invalid or unknown character reference. Should there be a number sign ('#') in front of the "
         "number? Try \"&#65;\"."},
        {L"&41e;", 0, 0, -1, error,
         "\"&41e;\" is an invalid or unknown character reference. Should \"#x\" be in front of the hexadecimal "
         "number? Try \"&#x41e;\"."},
        {L"&laquot;", 0, 0, -1, error,
         "\"&laquot;\" is an invalid or unknown character reference. Should this be \"&laquo;\"?"},
        {L"&copyx;", 0, 0, 2019030100, error,
         "\"&copyx;\" is an invalid or unknown character reference. Should this be \"&copy;\" (with terminating "
         "semicolon)?"},
        {L"&#xFFFFFFFFFFFF;", 0, kLinks, -1, error,
         "\"&#xFFFFFFFFFFFF;\" is an invalid or unknown character reference. The code point exceeds U+10FFFF, the "
         "maximum Unicode code point."},
        {L"&#xD800;", 0, 0, 2026121891, error,
         "\"&#xD800;\" is an invalid or unknown character reference. The surrogate code points U+D800 to U+DFFF are "
         "not characters, and HTML does not allow references to them."},
        {L"&#57343;", 0, kAny, 2026121891, error, ""},
        {L"&#xdc00;", 2, 0, 2026121891, error, ""},
        {L"&#xD7FB;", 0, 0, 0, 0, ""},
        {L"&#xE000;", 0, 0, 0, 0, ""},
        {L"&#x110000;", 0, kLinks | kAny, -1, error,
         "\"&#x110000;\" is an invalid or unknown character reference. The code point exceeds U+10FFFF, the maximum "
         "Unicode code point."},
    };
    for (const TextCase &c : cases) {
        store().reset();
        // Set to on or off in each case, so the choice of the case before does not linger.
        option(kFlagOutput, kLinks, (c.options & kLinks) != 0);
        // Only these two bits change from case to case; kUnicode and kHex stay on from SetUp,
        // which is why "&#xE000;" passes without extra options.
        option(kFlagEntity, kC1 | kAny, false);
        option(kFlagEntity, c.options & (kC1 | kAny), true);
        page(c.page == 0 ? Page::html5 : c.page == 1 ? Page::html4 : Page::xhtml);
        scanLine(c.line);
        std::vector<Found> found = findings();
        if (c.type == 0) {
            EXPECT_TRUE(found.empty()) << narrow(c.line) << ": " << (found.empty() ? "" : found[0].text);
            continue;
        }
        // An ASSERT, because found[0] is read next and would not exist in an empty list.
        ASSERT_EQ(found.size(), 1u) << narrow(c.line);
        // Numbers below 1000 are engine messages, the others message ids.
        EXPECT_EQ(c.id > 0 && c.id < 1000 ? found[0].code : found[0].id, c.id) << narrow(c.line);
        EXPECT_EQ(found[0].type, c.type) << narrow(c.line);
        if (c.text[0] != 0) {
            EXPECT_EQ(found[0].text, c.text) << narrow(c.line);
        }
    }
}

TEST_F(CharacterReferences, ACarriageReturnReferenceStaysRefusedInPolyglotMarkup)
{
    // Polyglot markup must also parse as HTML, whose syntax refuses the reference.
    page(Page::xhtml);
    // Set after page(), which leaves this field alone. In plain XHTML the same reference gives no
    // message.
    engine.docType().polyglotMode = 1;
    scanLine(L"a&#13;b");
    // Cleared before the assertions, since a failing ASSERT leaves the test at once and would skip
    // a reset placed after it.
    engine.docType().polyglotMode = 0;
    ASSERT_EQ(findings().size(), 1u);
    EXPECT_EQ(findings()[0].type, MessageClass::typeError);
}

TEST_F(CharacterReferences, TheMessageStandsAtTheReference)
{
    page(Page::xhtml);
    scanLine(L"ab &xyz &x;");
    std::vector<Found> found = findings();
    ASSERT_EQ(found.size(), 2u);
    // Columns count from 1: "ab " fills 1 to 3, so the first ampersand stands at 4. "&xyz" ends
    // before the blank at column 8, which puts the second ampersand at 9. The length includes the
    // semicolon only where there is one.
    EXPECT_EQ(found[0].column, 4);
    EXPECT_EQ(found[0].length, 4);  // "&xyz"
    EXPECT_EQ(found[1].column, 9);
    EXPECT_EQ(found[1].length, 3);  // "&x;"
    // The ampersand tip follows the first missing semicolon.
    bool tip = false;
    // all() is searched because findings() leaves comments out; the tip is not one of the two
    // messages counted above.
    for (MessageClass *m : all())
        tip = tip || m->getEngineCode() == 207;
    EXPECT_TRUE(tip);
}

// Without the strict option "AT&T" is silent in HTML5; with it the same text gives one message.
TEST_F(CharacterReferences, StrictAmpersandsAndCountedReferences)
{
    option(kFlagEntity, kStrict, true);
    scanLine(L"AT&T");
    EXPECT_EQ(findings().size(), 1u);
    option(kFlagEntity, kStrict, false);
    store().reset();

    scanLine(L"&amp; &lt; &#65;");
    EXPECT_TRUE(findings().empty());
    // Each of the three valid references, named or numeric, adds one to this counter of the
    // document structure.
    EXPECT_EQ(result.structure->getTypeCounter(3), 3);
}

// Only the Unicode option is switched off. The reference is well formed and names a real
// character, so the refusal has a message of its own instead of the "invalid or unknown" one.
TEST_F(CharacterReferences, NumericUnicodeReferencesNeedTheirOption)
{
    option(kFlagEntity, kUnicode, false);
    scanLine(L"a &#9786; b");
    std::vector<MessageClass *> found;
    // Picked by engine code, so any other message of the scan would not change the count.
    for (MessageClass *m : all())
        if (m->getEngineCode() == 452)
            found.push_back(m);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(text(found[0]), "The numeric character reference \"&#9786;\" is a reference to a Unicode character. "
                              "This is not allowed because the option to allow numeric Unicode character references "
                              "is not enabled.");
    EXPECT_EQ(found[0]->getType(), MessageClass::typeError);
    option(kFlagEntity, kUnicode, true);
    // The error of the first scan has to go, or the empty list expected below could not come
    // about.
    store().reset();
    scanLine(L"a &#9786; b");
    EXPECT_TRUE(findings().empty());
}

TEST_F(CharacterReferences, NewHtml5NamesAreNotedThreeTimesAndAposOnce)
{
    scanLine(L"&check; &cross; &bigstar; &starf;");
    std::vector<Found> found = findings();
    // Four new names were scanned, but the notice stops after the third, so "&starf;" is not
    // reported.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].id, 2011101200);
    EXPECT_EQ(found[0].type, MessageClass::typeMessage);
    EXPECT_EQ(
        found[0].text,
        "The \"&check;\" character reference is a new HTML5 reference and may not be supported by older browsers. "
        "For better compatibility, consider using \"&#10003;\" or \"&#x2713;\" instead. This new HTML5 "
        "character reference message is displayed up to 3 times.");

    // Feature notes make it a warning; standards-compliant mode outside HTML5 an error.
    store().reset();
    // The first scan has used up the three notices. Resetting the store removes only messages, so
    // the rule variables are cleared with it to let "&check;" be reported again.
    ruleVariables(engine).clear();
    option(OutputFlag::featureNotes, true);
    scanLine(L"&apos; &apos; &check;");
    found = findings();
    // Three references give two messages, because the second "&apos;" is held back by the
    // once-only limit.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].id, 2009040700);
    EXPECT_EQ(found[0].type, MessageClass::typeWarning);
    // rfind with start position 0 can match only at the beginning, so this is a "starts with" test
    // that leaves the rest of the wording open.
    EXPECT_EQ(found[0].text.rfind("The \"&apos;\" character reference may not work on older browsers", 0), 0u);
    EXPECT_NE(found[0].text.find("This message is displayed only once."), std::string::npos);
    EXPECT_EQ(found[1].id, 2018102503);
    EXPECT_EQ(found[1].type, MessageClass::typeWarning);

    store().reset();
    ruleVariables(engine).clear();
    option(OutputFlag::featureNotes, false);
    engine.run().flags |= 0x1;
    page(Page::html4);
    scanLine(L"&check;");
    found = findings();
    ASSERT_EQ(found.size(), 1u);
    // The third id for the same reference: 2011101200 for the plain notice, 2018102503 for the
    // warning with feature notes, and this one for the error in standards-compliant HTML 4.01.
    EXPECT_EQ(found[0].id, 2011101201);
    EXPECT_EQ(found[0].type, MessageClass::typeError);
    engine.run().flags = 0;
}

TEST_F(CharacterReferences, ConfigurationEntitiesAndTheirCategories)
{
    // The stores are prepared before the configuration store is fetched, and the result is checked
    // for null because the lines below write to it.
    engine.run().config->prepareStores(1);
    CfgStore *cfg = engine.run().config->getCfgStore();
    ASSERT_NE(cfg, nullptr);
    engine.run().cfg = cfg;
    cfg->addEntry(CfgStore::categories, L"on", 1, 0, 0, 0, 0);
    cfg->addEntry(CfgStore::categories, L"off", 2, 0, 0, 0, 0);
    // Of the two categories only number 1 is switched on. The last argument of the entity entries
    // is their category, so "myent" is active and "hidden" is not.
    cfg->enableCategory(1);
    cfg->addEntry(CfgStore::entities, L"myent", -1, 0, 0, 0, 1);
    cfg->addEntry(CfgStore::entities, L"hidden", -1, 0, 0, 0, 2);
    EXPECT_TRUE(isKnownReference(engine, L"myent"));
    EXPECT_FALSE(isKnownReference(engine, L"hidden"));
    StrStore value;
    // The answer follows findEntityName: 2 for a match that ignores case, with the configured
    // spelling handed back.
    EXPECT_EQ(referenceStatus(engine, L"MyEnt", &value), 2);
    EXPECT_STREQ(value.getString(), L"myent");

    scanLine(L"&myent; &MyEnt; &hidden;");
    std::vector<MessageClass *> errors;
    for (MessageClass *m : all())
        if (m->getType() == MessageClass::typeError)
            errors.push_back(m);
    // "&myent;" is silent. The two errors differ: a wrong case gets the message with a suggestion,
    // an inactive category the one that names the category.
    ASSERT_EQ(errors.size(), 2u);
    // Sorting by falling engine code puts 303 first and 97 second, so the checks do not depend on
    // the order in which the store hands out its messages.
    std::sort(errors.begin(), errors.end(),
              [](const MessageClass *a, const MessageClass *b) { return a->getEngineCode() > b->getEngineCode(); });
    EXPECT_EQ(errors[0]->getEngineCode(), 303);
    EXPECT_EQ(text(errors[0]), "A case-insensitive entity match for \"&MyEnt;\" was found but entity references are "
                               "case-sensitive. Should this be \"&myent;\"?");
    EXPECT_EQ(errors[1]->getEngineCode(), 97);
    EXPECT_EQ(text(errors[1]), "The character or entity reference \"&hidden;\" was found, but its category was not "
                               "active and its case may not have matched. Entity references are case sensitive.");
    engine.run().cfg = nullptr;
}

// The message is built here and filled by the call, so the test reads it directly and not through
// findings(). The id depends on the attribute, the reference and the standards flag: "&#13;" in
// "title" gives 2013120401 with the flag and 2013120403 without it.
TEST_F(CharacterReferences, ReferencesInAttributeValues)
{
    struct Case {
        const wchar_t *attribute;
        const wchar_t *reference;
        bool standards;
        int32_t id;
        int32_t type;
    } cases[] = {
        {L"title", L"&#13;", true, 2013120401, MessageClass::typeError},
        {L"alt", L"&#13;", true, 2013120400, MessageClass::typeError},
        {L"title", L"&#13;", false, 2013120403, MessageClass::typeError},
        {L"href", L"&x", false, 2016102700, MessageClass::typeError},
        {L"onclick", L"&x", false, 2016100602, MessageClass::typeError},
    };
    for (const Case &c : cases) {
        engine.run().flags = c.standards ? 0x1 : 0;
        MessageClass message(&store());
        // Goes in as 5, while the message must come out with the id of the case, so the number
        // passed in does not survive for these attributes.
        int32_t id = 5;
        const LocStore place(3, 4);
        StrStore reference(c.reference);
        reportInvalidReferenceInValue(engine, message, id, &place, c.attribute, &reference);
        EXPECT_EQ(message.getMsgId(), c.id) << narrow(c.attribute);
        EXPECT_EQ(message.getType(), c.type) << narrow(c.attribute);
        // Only the beginning is compared, as hints may follow the sentence about the attribute.
        EXPECT_EQ(text(&message).rfind("\"" + narrow(c.reference) +
                                           "\" is an invalid or unknown character reference "
                                           "in the value of the \"" +
                                           narrow(c.attribute) + "\" attribute.",
                                       0),
                  0u);
    }
    engine.run().flags = 0;
    // A rule variable prefixes the text, except in polyglot documents.
    ruleVariables(engine).findOrAdd(L"checkentinattvalprepend")->value.setWcs(L"[x] ");
    MessageClass message(&store());
    int32_t id = -1;
    StrStore reference(L"&foo;");
    // The place may be null, and an id of -1 is accepted as well. The text of the rule variable
    // must stand directly in front of the quoted reference.
    reportInvalidReferenceInValue(engine, message, id, nullptr, L"title", &reference);
    EXPECT_EQ(text(&message).rfind("[x] \"&foo;\"", 0), 0u);
}

// No time is measured. If each of a million ampersands were followed to the end of the run, that
// would take about 500,000,000,000 steps, and the test would not finish in any useful time.
TEST_F(CharacterReferences, LongRunsStayLinear)
{
    // A million ampersands, a million-letter name: each is looked at a bounded number of times.
    std::wstring ampersands(1000000, L'&');
    page(Page::html5);
    scanLine(ampersands.c_str());
    EXPECT_TRUE(findings().empty());
    std::wstring name = L"&" + std::wstring(1000000, L'a') + L";";
    scanLine(name.c_str());
    // The message quotes a shortened name, so a million letters in the document do not end up in
    // the text.
    ASSERT_EQ(findings().size(), 1u);
    EXPECT_EQ(findings()[0].text.rfind("\"&aaaaaaaaaaaaaaaaaaaa;\" is an invalid", 0), 0u);
    // In XHTML every ampersand is reported until the store is full.
    store().reset();
    // Lowers the limit to 10 before the scan in which each ampersand is an error; the bound of 11
    // below allows for one message more than the limit.
    ZEQSetInteger(configHandle, 4001, 10);
    page(Page::xhtml);
    scanLine(ampersands.c_str());
    EXPECT_LE(findings().size(), 11u);
}

}  // namespace
