// The declaration record as a cursor over its value tokens: tokenising on first use, moving,
// committing and rolling back, the text's read position, quiet mode, the words of messages and
// the once-per-declaration and deferred notes.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "StyleValueTestSupport.h"
#include "core/Exception.h"
#include "css/syntax/StyleReporter.h"
#include "css/syntax/StyleScanner.h"
#include "css/values/StyleObjectGuards.h"
#include "css/values/StyleObjectQueries.h"

// An empty value is ordinary input, not an error: it tokenises to an empty list, so peeking and
// reading both give null and a failed read leaves the cursor at 0 rather than stepping past the
// end.
TEST(StyleObjectCursor, AnEmptyValueHasNoTokensAndReadsFromItsStart)
{
    ValueRecord r(L"");
    EXPECT_EQ(r.style.peekToken(), nullptr);
    EXPECT_EQ(r.style.nextToken(), nullptr);
    EXPECT_TRUE(r.style.atEnd());
    EXPECT_EQ(r.style.getPos(), 0u);
    // syncTextPos turns the cursor's token position into an offset in the value's text. Here the
    // start and the end of the text coincide, so the answer can be nothing but 0.
    r.style.syncTextPos();
    EXPECT_EQ(r.style.getTextPos(), 0u);
}

// Five tokens come out: 10px, solid, the quoted string, the whole rgb( 1 , 2 ) and the last comma.
// Blanks and the comment part tokens without being tokens, while blanks and commas inside
// parentheses belong to the function's token.
TEST(StyleObjectCursor, TheFirstCursorOperationTokenisesAndTokensAreSpansOfTheValue)
{
    ValueRecord r(L"  10px  solid\t\"a b\" rgb( 1 , 2 ) /**/ , ");
    // This has to be asked before any cursor call, because the next() below is what makes the
    // token list.
    EXPECT_FALSE(r.style.isTokenized());
    EXPECT_EQ(r.next(), L"10px");
    EXPECT_TRUE(r.style.isTokenized());
    EXPECT_EQ(r.style.tokenCount(), 5u);
    const StyleValueToken *quoted = r.style.tokenAt(2);
    ASSERT_NE(quoted, nullptr);
    // The span of a quoted token takes in both quotes, which is what lets the token be a plain
    // stretch of the value.
    EXPECT_EQ(r.style.tokenText(*quoted), L"\"a b\"");
    EXPECT_TRUE(r.style.isQuoted(*quoted));
    EXPECT_EQ(r.style.tokenText(*r.style.tokenAt(3)), L"rgb( 1 , 2 )");
    EXPECT_EQ(functionName(r.style, *r.style.tokenAt(3)), L"rgb");
    EXPECT_TRUE(r.style.isDelimiter(*r.style.finalToken(), L','));
    // The token's place is that of its first character in the value.
    EXPECT_EQ(r.style.tokenLocation(*r.style.tokenAt(1)).getColumn(), 9);
    // An end place is one past the last character. After two blanks 10px covers offsets 2 to 5, so
    // it ends at offset 6, column 7; solid begins at offset 8, column 9.
    EXPECT_EQ(r.style.tokenEndLocation(*r.style.tokenAt(0)).getColumn(), 7);
    // The string made from a token holds the same characters, quotes included, and carries the
    // quoted mark with it, so code that has just the string can still tell it from a bare word.
    const CssString copy = tokenString(r.style, *quoted);
    EXPECT_EQ(std::wstring(copy.getString()), L"\"a b\"");
    EXPECT_TRUE(copy.isQuotedToken());
}

// For four tokens the cursor may stand from 0 to 5: 0 to 3 are before a token, 4 is the end and 5
// is one beyond it. Moves back are clamped at 0 and moves forward stop at 5, so no caller has to
// check the distance first.
TEST(StyleObjectCursor, MovesStopAtBothEnds)
{
    ValueRecord r(L"a b c d");
    r.style.setPos(3);
    r.style.ungetTokens(5);
    EXPECT_EQ(r.style.getPos(), 0u);
    // The return value tells a caller that there was nothing to step back over; the cursor stays
    // at 0.
    EXPECT_FALSE(r.style.ungetToken());
    r.style.setPos(1);
    ungetTwoTokens(r.style);
    EXPECT_EQ(r.style.getPos(), 0u);
    // lastToken is the token just before the cursor, so at position 0 there is none. After the two
    // skips below the cursor is at 2, which makes b the last token, a the one before it, and
    // leaves two to read.
    EXPECT_EQ(r.style.lastToken(), nullptr);
    r.style.skipToken();
    r.style.skipToken();
    EXPECT_EQ(r.style.tokenText(*r.style.lastToken()), L"b");
    EXPECT_EQ(r.style.tokenText(*r.style.tokenBeforeLast()), L"a");
    EXPECT_EQ(r.style.tokensLeft(), 2);
    // A position beyond the token count plus one is refused and the cursor keeps its place: 99
    // changes nothing, while 5, the highest position for four tokens, is taken.
    r.style.setPosIfValid(99);
    EXPECT_EQ(r.style.getPos(), 2u);
    r.style.setPosIfValid(5);
    EXPECT_EQ(r.style.getPos(), 5u);
    r.style.skipToken();
    EXPECT_EQ(r.style.getPos(), 5u);
    EXPECT_EQ(r.style.nextToken(), nullptr);
    // Indexes stop at 3 although positions go up to 5, so tokenAt gives null for an index equal to
    // the token count.
    EXPECT_EQ(r.style.tokenAt(4), nullptr);
}

// The position one past the end marks a value as wholly consumed and differs from having read the
// last token. For two tokens it is 3, so tokensLeft is 2 - 3 = -1 and lastToken, which would need
// index 2, is null.
TEST(StyleObjectCursor, ConsumeAllMovesPastTheEndOfTokensAndText)
{
    ValueRecord r(L"1px 2px");
    r.style.consumeAll();
    EXPECT_EQ(r.style.getPos(), r.style.tokenCount() + 1);
    EXPECT_TRUE(r.style.atEnd());
    EXPECT_EQ(r.style.tokensLeft(), -1);
    EXPECT_EQ(r.style.lastToken(), nullptr);
    // The text position follows at once, without a separate sync, and is the length of the value,
    // 7.
    EXPECT_EQ(r.style.getTextPos(), 7u);
}

// Two positions are kept apart here: the cursor, which counts tokens, and the read position, an
// offset in the text. A commit moves the read position to the token under the cursor; a rollback
// moves the cursor alone. In this value a, b and c start at offsets 0, 3 and 5, and the text ends
// at 6.
TEST(StyleObjectCursor, CommitSetsTheReadPositionAndRollBackRestoresTheCursor)
{
    ValueRecord r(L"a  b c");
    const uint64_t saved = r.style.getPos();
    r.style.skipToken();
    // The flag comes back as the result, so a grammar can end with this one call. On success the
    // saved position is ignored and the cursor stays at 1.
    EXPECT_TRUE(r.style.acceptOrRestore(true, saved));
    EXPECT_EQ(r.style.getTextPos(), 3u);  // at "b"
    r.style.skipToken();
    // The cursor had reached 2 and goes back to 1, the position passed in. The read position stays
    // at 3, since the second skip was not committed.
    EXPECT_FALSE(r.style.acceptOrRestore(false, 1));
    EXPECT_EQ(r.style.getPos(), 1u);
    EXPECT_EQ(r.style.getTextPos(), 3u);
    // Tokenising again puts the cursor back, not the committed read position.
    r.style.tokenize();
    EXPECT_EQ(r.style.getPos(), 0u);
    EXPECT_EQ(r.style.getTextPos(), 3u);
    // acceptAt takes the position to commit as an argument, so the cursor, standing at 0 after
    // tokenising, need not be walked to 3 first.
    EXPECT_TRUE(r.style.acceptAt(3));
    EXPECT_EQ(r.style.getTextPos(), 6u);  // past the last token: the end of the text
    EXPECT_FALSE(r.style.acceptIf(false));
    // restorePos returns false whatever the cursor did, so a failing grammar can roll back and
    // report failure in one return statement.
    EXPECT_FALSE(r.style.restorePos(0));
    EXPECT_EQ(r.style.getPos(), 0u);
}

// The token after a given one is found by the index stored in the list, not by searching for equal
// text. The outcome of a null argument depends on the order of calls: it throws while the record
// has no tokens and gives the first token once they exist.
TEST(StyleObjectCursor, TheTokenAfterAGivenOneComesFromItsIndex)
{
    ValueRecord r(L"a b");
    EXPECT_THROW(r.style.getValueToken(nullptr), Exception);
    // firstToken makes the token list, which is why the same null argument that threw above is
    // accepted at the end of the test.
    const StyleValueToken *first = r.style.firstToken();
    EXPECT_EQ(r.style.getValueToken(first), r.style.tokenAt(1));
    EXPECT_EQ(r.style.getValueToken(r.style.tokenAt(1)), nullptr);
    // A token that does not belong to the record's list is treated like a null one and gives the
    // first token, so it starts a walk over the list from the beginning.
    const StyleValueToken stranger;
    EXPECT_EQ(r.style.getValueToken(&stranger), first);
    EXPECT_EQ(r.style.getValueToken(nullptr), first);
}

// Both releasing and setting a new value drop the list and put the cursor back to 0. Token
// pointers taken earlier must not be used after either, since the next use makes a new list.
TEST(StyleObjectCursor, ReleasedTokensAreMadeAgainOnTheNextUse)
{
    ValueRecord r(L"a b");
    r.style.skipToken();
    r.style.releaseTokens();
    EXPECT_FALSE(r.style.isTokenized());
    EXPECT_EQ(r.style.getPos(), 0u);
    EXPECT_EQ(r.next(), L"a");
    // The cursor stood at 1 in the old value. The next read gives x and not y, which shows that
    // the position does not carry over into the new value.
    r.style.setValue(placedText(L"x y z"));
    EXPECT_EQ(r.style.tokenCount(), 3u);
    EXPECT_EQ(r.next(), L"x");
}

// Released tokens give their list back for the next record that tokenises, but an enclosing
// object and a reporter set on the record stay, and records alive at once never share a list.
TEST(StyleObjectCursor, ReleasingTokensKeepsOuterObjectAndReporterAndRecordsNeverShareAList)
{
    // The outer record is declared first, so it is destroyed last and the pointer that inner holds
    // to it stays good.
    ValueRecord outer(L"calc(1px)");
    ValueRecord inner(L"a b c");
    inner.style.setOuter(&outer.style);
    EXPECT_EQ(inner.next(), L"a");
    inner.style.consumeAll();
    EXPECT_EQ(inner.style.getTextPos(), 5u);
    inner.style.releaseTokens();
    EXPECT_EQ(inner.style.getTextPos(), 0u);
    EXPECT_EQ(inner.style.getOuter(), &outer.style);
    EXPECT_EQ(inner.style.getValArgs(), &inner.reporter);
    EXPECT_EQ(inner.next(), L"a");
    // Changing the enclosing object leaves tokens and cursor alone: a was read before the change
    // and b follows it.
    inner.style.setOuter(nullptr);
    EXPECT_EQ(inner.style.getOuter(), nullptr);
    EXPECT_EQ(inner.next(), L"b");
    inner.style.releaseTokens();
    EXPECT_EQ(inner.style.getValArgs(), &inner.reporter);
    inner.style.report(CheckMessage::cssSuggestKeyword, nullptr);
    EXPECT_EQ(inner.reporter.messages.size(), 1u);

    // A record lent a reporter for its check has none once the loan ends.
    inner.style.setReporter(nullptr);
    EXPECT_EQ(inner.style.getValArgs(), nullptr);
    // Reporting with no reporter set does nothing and does not fail, so the count stays at the one
    // message sent before.
    inner.style.report(CheckMessage::cssSuggestKeyword, nullptr);
    EXPECT_EQ(inner.reporter.messages.size(), 1u);
    inner.style.setReporter(&outer.reporter);
    EXPECT_EQ(inner.style.getValArgs(), &outer.reporter);

    // The list that first gives back is free for second to take up. When first tokenises again
    // while second is still reading, it has to get another one; reading the two in turn would show
    // tokens of the wrong value if they shared.
    ValueRecord first(L"x y");
    EXPECT_EQ(first.next(), L"x");
    first.style.releaseTokens();
    ValueRecord second(L"p q r");
    EXPECT_EQ(second.next(), L"p");
    EXPECT_EQ(first.next(), L"x");
    EXPECT_EQ(second.next(), L"q");
    EXPECT_EQ(first.style.tokenCount(), 2u);
    EXPECT_EQ(second.style.tokenCount(), 3u);
    second.style.releaseTokens();
    // The release by second must not disturb first, whose cursor and tokens go on from x to y.
    EXPECT_EQ(first.next(), L"y");
}

// Without tokens the read position is the start, or the end once the cursor has moved on.
TEST(StyleObjectCursor, TheReadPositionWithoutTokensIsAnEnd)
{
    // Asking for the read position does not tokenise, so without tokens there are no offsets to
    // look up and the answer is one of the two ends. With tokens, position 1 would give 2, the
    // offset of b; here it gives 3, the length of the text.
    ValueRecord r(L"a b");
    r.style.syncTextPos();
    EXPECT_EQ(r.style.getTextPos(), 0u);
    r.style.setPos(1);
    r.style.syncTextPos();
    EXPECT_EQ(r.style.getTextPos(), 3u);
    EXPECT_FALSE(r.style.isTokenized());
}

TEST(StyleObjectCursor, KeywordsFoldAsciiCaseOnlyWhateverTheLocale)
{
    // The name is copied into a string because the buffer setlocale returns may be overwritten by
    // the next call.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const bool turkish = std::setlocale(LC_ALL, "tr_TR.UTF-8") != nullptr;
    ValueRecord r(L"INHERIT \u0130nherit 'inherit'");
    EXPECT_TRUE(r.style.isKeyword(*r.style.tokenAt(0), L"inherit"));
    EXPECT_FALSE(r.style.isKeyword(*r.style.tokenAt(1), L"inherit"));
    EXPECT_FALSE(r.style.isKeyword(*r.style.tokenAt(2), L"inherit"));
    // The locale belongs to the whole process, so it is put back before the skip below, which
    // returns from the test.
    std::setlocale(LC_ALL, before.c_str());
    if (!turkish)
        GTEST_SKIP() << "no tr_TR.UTF-8 locale here; ASCII folding checked under the default one";
}

// A guard has to remember the state it found. One that just switched quiet mode off at its end
// would break both the nested case, where the outer guard is still active, and a record that was
// quiet to begin with.
TEST(StyleObjectCursor, AQuietGuardPutsThePreviousStateBack)
{
    for (const bool wasQuiet : {false, true}) {
        ValueRecord r(L"a");
        r.style.setQuiet(wasQuiet);
        {
            StyleObjectQuietGuard outer(r.style);
            EXPECT_TRUE(r.style.isQuiet());
            {
                StyleObjectQuietGuard inner(r.style);
                EXPECT_TRUE(r.style.isQuiet());
            }
            EXPECT_TRUE(r.style.isQuiet());
        }
        EXPECT_EQ(r.style.isQuiet(), wasQuiet);
        EXPECT_EQ(r.style.isReporting(), !wasQuiet);
    }
}

// The answer is worked out on the first call and kept, whether it is yes or no. The flag passed in
// reports which happened: true when this call did the search, false when it gave the kept answer,
// so work tied to the discovery can be done a single time.
TEST(StyleObjectCursor, VarEnvAndIfAreFoundOnceAndKept)
{
    struct Case {
        const wchar_t *value;
        bool uses;
    };
    // Names match whole and without regard to case: VAR( counts, while variable and myvar( do not.
    // A dashed function such as --custom( counts as well, and the same words inside a string do
    // not.
    const Case cases[] = {
        {L"1px VAR(--a)", true},
        {L"env(safe-area-inset-top)", true},
        {L"if(style(--x: 1): red)", true},
        {L"--custom(1)", true},
        {L"\"var(--a)\"", false},
        {L"variable calc(1px)", false},
        // Inside the arguments of other functions too, however deep; not in strings or other names.
        {L"calc(100% - var(--x))", true},
        {L"min(1px, max(2px, ENV(x)))", true},
        {L"rgb(if(a: 1) 0 0)", true},
        {L"url(\"var(--a)\") calc(myvar(1px) + 'env(x)')", false},
    };
    for (const Case &c : cases) {
        ValueRecord r(c.value);
        bool now = false;
        // The message appended on failure is the length of the value, enough to tell which row
        // failed.
        EXPECT_EQ(r.style.usesVarFunction(&now), c.uses) << std::wstring(c.value).size();
        EXPECT_TRUE(now);
        EXPECT_EQ(r.style.usesVarFunction(&now), c.uses);
        EXPECT_FALSE(now);
    }
}

// The two numbers are the first index to look at and the index to stop before, where 0 as the
// second means up to the end. The token indexes are auto 0, 'none' 1, NONE 2, x 3 and none 4.
TEST(StyleObjectCursor, KeywordTokensAreFoundInARange)
{
    ValueRecord r(L"auto 'none' NONE x none");
    uint64_t index = 99;
    ASSERT_NE(r.style.findKeywordToken(L"none", 0, 0, &index), nullptr);
    EXPECT_EQ(index, 2u);
    // The range 0 to 2 covers auto and the quoted 'none'. The string does not match a keyword, and
    // NONE at index 2 lies just outside, so nothing is found.
    EXPECT_EQ(r.style.findKeywordToken(L"none", 0, 2, &index), nullptr);
    EXPECT_NE(r.style.findKeywordToken(L"none", 3, 0, &index), nullptr);
    EXPECT_EQ(index, 4u);
    // A start past the last token finds nothing instead of failing, and the index pointer may be
    // null when the caller does not need it.
    EXPECT_EQ(r.style.findKeywordToken(L"none", 5, 0, nullptr), nullptr);
}

// Three wordings are derived separately: what the declaration is called, what its value is called,
// and what the value sits in. A flag may change one and leave the others, as with function
// arguments, which turn the last word into function while the value is still a property value.
TEST(StyleObjectCursor, TheWordsOfMessagesFollowContextAndKind)
{
    struct Case {
        StyleDeclContext context;
        uint32_t flagsA, flagsB;
        bool outerMediaList;
        const wchar_t *node, *value, *contextWord;
    };
    // Context and flags compete, and the rows fix who wins. In a font-face context the node stays
    // a descriptor even under an outer media query list, whereas the same function arguments in a
    // style rule make it a media feature.
    const Case cases[] = {
        {StyleDeclContext::styleRule, 0, 0, false, L"property", L"property value", L"property value"},
        {StyleDeclContext::fontFace, StyleFlagA::functionArgs, StyleFlagB::mediaFeature, true, L"descriptor",
         L"descriptor value", L"function"},
        {StyleDeclContext::styleRule, StyleFlagA::functionArgs, 0, true, L"media feature", L"property value",
         L"function"},
        {StyleDeclContext::swash, 0, 0, false, L"declaration", L"declaration value", L"declaration value"},
        {StyleDeclContext::styleRule, 0, StyleFlagB::containerCondition, false, L"size feature", L"property value",
         L"<container-condition>"},
        {StyleDeclContext::styleRule, StyleFlagA::attributeValue, 0, false, L"property", L"attribute value",
         L"attribute value"},
        {StyleDeclContext::none, 0, StyleFlagB::preludeValue, false, L"", L"value", L"value"},
        {StyleDeclContext::keyframes, 0, StyleFlagB::keyframeSelector, false, L"property", L"keyframe selector",
         L"keyframe selector"},
        {StyleDeclContext::styleRule, StyleFlagA::pseudoClassArgs, 0, false, L"property", L"property value",
         L"pseudo-class"},
        {StyleDeclContext::styleRule, StyleFlagA::pseudoElementArgs, 0, false, L"property", L"property value",
         L"pseudo-element"},
        {StyleDeclContext::supports, StyleFlagA::supportsCondition, 0, false, L"property", L"property value",
         L"<supports-condition>"},
        {StyleDeclContext::styleRule, 0, StyleFlagB::layerNameList, false, L"property", L"property value",
         L"<layer-name> list"},
    };
    for (const Case &c : cases) {
        // The enclosing record is declared before the inner one in each round, so it outlives the
        // pointer set on it below.
        ValueRecord outer(L"screen");
        setFlagsA(outer.style, StyleFlagA::mediaQueryList);
        ValueRecord r(L"x");
        r.style.setContextId(c.context);
        setFlagsA(r.style, c.flagsA);
        r.style.setFlagsB(c.flagsB);
        if (c.outerMediaList)
            r.style.setOuter(&outer.style);
        SCOPED_TRACE(static_cast<int>(c.context));
        EXPECT_EQ(std::wstring(r.style.getNodeKindText()), c.node);
        EXPECT_EQ(std::wstring(getValueKindText(r.style)), c.value);
        EXPECT_EQ(std::wstring(getContextText(r.style)), c.contextWord);
    }
}

// The name is built in the store passed in. With no context there is no name; prefix kind 8 puts
// -webkit- between the at sign and the word; and an inner context, once set, is named in place of
// the outer one, so media gives way to function.
TEST(StyleObjectCursor, TheContextsAtRuleNameKeepsItsVendorPrefix)
{
    ValueRecord r(L"x");
    StrStore name;
    EXPECT_EQ(std::wstring(getContextAtRuleName(r.style, name).getString() ? name.getString() : L""), L"");
    r.style.setContextId(StyleDeclContext::keyframes);
    setContextPrefixKind(r.style, 8);
    EXPECT_EQ(std::wstring(getContextAtRuleName(r.style, name).getString()), L"@-webkit-keyframes");
    r.style.setContextId(StyleDeclContext::media);
    setInnerContextId(r.style, StyleDeclContext::function);
    setContextPrefixKind(r.style, 0);
    EXPECT_EQ(std::wstring(getContextAtRuleName(r.style, name).getString()), L"@function");
}

// The category depends on two things: whether the value comes from an attribute, and whether the
// reporter says SVG. The SVG setting is read at the time of the call, so the same record changes
// from none to svg.
TEST(StyleObjectCursor, ListCategoriesFollowWhereTheValueCameFrom)
{
    ValueRecord sheet(L"x");
    EXPECT_EQ(getListCategory(sheet.style), StyleObject::ListCategory::general);
    ValueRecord attribute(L"x");
    attribute.style.setAttributeValue();
    EXPECT_EQ(getListCategory(attribute.style), StyleObject::ListCategory::none);
    attribute.reporter.svg = true;
    EXPECT_EQ(getListCategory(attribute.style), StyleObject::ListCategory::svg);
    // Function arguments inside an attribute value belong to the attribute.
    ValueRecord arguments(L"1");
    setFunctionArgs(arguments.style);
    arguments.style.setOuter(&attribute.style);
    // The attribute's reporter is still set to SVG, yet the answer is none: being in an attribute
    // is taken from the enclosing record, SVG from the reporter of the record asked about.
    EXPECT_EQ(getListCategory(arguments.style), StyleObject::ListCategory::none);
}

// The last argument says how a note joins those already waiting: 0 appends, 1 clears the list
// first, 2 replaces it, and 4 gives way when a 333 is waiting. Followed through, the count goes 2,
// 1, 1, 1.
TEST(StyleObjectCursor, PendingNotesKeepTheirOrderAndTheOutOfRangeNoteOutranks)
{
    ValueRecord r(L"x");
    EXPECT_EQ(pendingNoteNumber(r.style, 0), -1);
    r.style.addPendingNote(325, nullptr, 1, 0);
    r.style.addPendingNote(366, nullptr, 2, 0);
    EXPECT_EQ(r.style.pendingNoteCount(), 2u);
    r.style.addPendingNote(333, nullptr, 3, 2);  // replaces the list
    ASSERT_EQ(r.style.pendingNoteCount(), 1u);
    EXPECT_EQ(pendingNoteNumber(r.style, 0), 333);
    r.style.addPendingNote(325, nullptr, 4, 4);  // not beside a 333
    EXPECT_EQ(r.style.pendingNoteCount(), 1u);
    const StrStoreEx text = placedText(L"12px");
    r.style.addPendingNote(400, &text, 5, 1);  // clears, then adds
    ASSERT_EQ(r.style.pendingNoteCount(), 1u);
    EXPECT_EQ(r.style.pendingNoteAt(0)->integer, 5);
    // The note holds the text and its place, so it can be shown later without going back to the
    // token.
    EXPECT_EQ(std::wstring(r.style.pendingNoteAt(0)->text.getString()), L"12px");
    EXPECT_TRUE(r.style.pendingNoteAt(0)->where.isValid());
    // Issued marks record what was already said for this declaration. They are separate from the
    // waiting notes, and setting one, whether common or not, must not make another appear set.
    r.style.addIssuedMessage(7);
    EXPECT_TRUE(r.style.hasIssuedMessage(7));
    EXPECT_FALSE(r.style.hasIssuedMessage(8));
    // The common marks are kept apart from the list; each stays its own.
    EXPECT_FALSE(r.style.hasIssuedMessage(129));
    r.style.addIssuedMessage(129);
    r.style.addIssuedMessage(2023120501);
    EXPECT_TRUE(r.style.hasIssuedMessage(129));
    EXPECT_TRUE(r.style.hasIssuedMessage(2023120501));
    EXPECT_FALSE(r.style.hasIssuedMessage(2018101102));
    EXPECT_TRUE(r.style.hasIssuedMessage(7));
}

TEST(StyleObjectCursor, ARecordOutsideASheetKeepsNameAndValueWithTheirPlaces)
{
    RecordingValueReporter reporter;
    StyleObject style(&reporter);
    StrStoreEx name;
    name.setText(L"-MS-filter", false);
    name.setBaseLoc(LocStore(4, 10));
    setPropertyNameSpan(style, name);
    StrStoreEx value;
    value.setText(L"none", false);
    value.setBaseLoc(LocStore(4, 21));
    style.setValue(value);
    EXPECT_EQ(style.asPropertyName(), L"-MS-filter");
    EXPECT_EQ(style.getVendorPrefixKind(), 5);
    // Prefix kind 5 corresponds to the fifth bit, 1 << 4 = 16, so several prefixes can be held
    // together in one mask.
    EXPECT_EQ(style.getPrefixBit(), 16u);
    EXPECT_EQ(std::wstring(style.getLowerPropertyName().getString()), L"-ms-filter");
    EXPECT_EQ(style.getValueText(), L"none");
    EXPECT_EQ(style.getLocation().getColumn(), 10);
    EXPECT_EQ(style.getValueLocation().getColumn(), 21);
    EXPECT_EQ(style.tokenLocation(*style.firstToken()).getLine(), 4);
    // A new name leaves nothing of the old one's prefix.
    StrStoreEx plainName;
    plainName.setText(L"color", false);
    setPropertyNameSpan(style, plainName);
    EXPECT_EQ(style.getUnprefixedName(), nullptr);
    EXPECT_EQ(style.getVendorPrefixKind(), 0);
    EXPECT_EQ(style.getPropertyId(), 165u);
    // Setting a name touches the name's data alone; the value set before it is still there.
    EXPECT_EQ(style.getValueText(), L"none");
    // A value without places gives tokens without places.
    style.setValue(StrStoreEx(StrStore(L"auto")));
    EXPECT_FALSE(tokenHasLocation(style, *style.firstToken()));
}

// In the sheet text margin covers offsets 4 to 9 and the value 12 to 20, with the span ends one
// past. Token offsets count from the value: auto is at 5 in it, so at 12 + 5 = 17 in the sheet,
// column 18.
TEST(StyleObjectCursor, ASheetDeclarationsTokensAreSpansOfTheSheetText)
{
    ParsedStyleSheet sheet;
    // addDeclaration makes its object through this function, so it must be set first for the cast
    // below to be valid.
    sheet.makeDeclaration = StyleObject::make;
    const StrStoreEx &source = sheet.addSource(placedText(L"p { margin: 1px  auto }"));
    auto *style = static_cast<StyleObject *>(sheet.addDeclaration());
    style->source = &source;
    style->name = {4, 10};
    style->value = {12, 21};
    ASSERT_EQ(style->tokenCount(), 2u);
    const StyleValueToken *second = style->tokenAt(1);
    EXPECT_EQ(style->tokenText(*second), L"auto");
    EXPECT_EQ(style->tokenText(*second).data(), source.getString() + 17);  // no copy
    EXPECT_EQ(style->tokenLocation(*second).getColumn(), 18);
    EXPECT_EQ(style->getLocation().getColumn(), 5);
    EXPECT_EQ(style->getValueLocation().getColumn(), 13);
    style->skipToken();
    style->syncTextPos();
    // The read position is an offset in the value, 5, not the 17 of the sheet.
    EXPECT_EQ(style->getTextPos(), 5u);
}

// A viewed span borrows the text while setValueSpan copies it, so the text must outlive the
// viewing record and its tokens. Both must report the same places, or messages would move
// depending on how a nested value was read. Offsets 4 to 15 cut out calc(1 + 2), starting at
// column 5.
TEST(StyleObjectCursor, AViewedSpanIsReadInPlaceWithThePlacesOfACopy)
{
    const StrStoreEx text = placedText(L"rgb(calc(1 + 2) 0 0)");
    StyleObject copied;
    copied.setValueSpan(text, 4, 15);
    StyleObject viewed;
    viewed.viewValueSpan(text, 4, 15);
    ASSERT_EQ(viewed.tokenCount(), 1u);
    const StyleValueToken &token = *viewed.firstToken();
    EXPECT_EQ(viewed.tokenText(token), L"calc(1 + 2)");
    EXPECT_EQ(viewed.tokenText(token).data(), text.getString() + 4);  // no copy
    EXPECT_EQ(viewed.getPropertyNameText(), L"");
    const LocStore inCopy = copied.tokenLocation(*copied.firstToken());
    const LocStore inView = viewed.tokenLocation(token);
    EXPECT_EQ(inView.getColumn(), inCopy.getColumn());
    EXPECT_EQ(inView.getLength(), inCopy.getLength());
    EXPECT_EQ(viewed.tokenEndLocation(token).getColumn(), copied.tokenEndLocation(*copied.firstToken()).getColumn());
    EXPECT_EQ(viewed.getValueLocation().getColumn(), 5);
    // Past the text's end is clamped as a copy is.
    viewed.viewValueSpan(text, 18, 99);
    // The text has 20 characters, so the end 99 is cut to 20 and the span from 18 leaves the last
    // two.
    EXPECT_EQ(viewed.getValueText(), L"0)");
}

TEST(StyleObjectCursor, TheScannersValueModeSplitsTheValue)
{
    struct Case {
        const wchar_t *value;
        const wchar_t *tokens;  // joined by '|'
    };
    const Case cases[] = {
        {L"#abcde red", L"#abcde|red"},  // a hash is one token, not '#' and a name
        {L"1px/2px  , a", L"1px|/|2px|,|a"},
        {L"calc(100% - var(--x)) 0", L"calc(100% - var(--x))|0"},
        {L"'x'\"y z\"", L"'x'|\"y z\""},
        {L"1px/* note */2px", L"1px|2px"},
        {L"url(a b.png) no-repeat", L"url(a b.png)|no-repeat"},
        {L"a:b;c", L"a|:|b|;|c"},
        {L"a \"open", L"a"},              // an unterminated string ends the tokens
        {L"'', b \"\"", L"''|,|b|\"\""},  // an empty string is a token and the scan goes on
    };
    for (const Case &c : cases) {
        ValueRecord r(c.value);
        std::wstring joined;
        for (const StyleValueToken &token : r.style.getTokens())
            joined += (joined.empty() ? L"" : L"|") + std::wstring(r.style.tokenText(token));
        EXPECT_EQ(joined, c.tokens) << std::wstring(c.value).size();
    }
}

// Without the flag a comment separates tokens, giving 1px and 2px. With it the comment is ordinary
// text within one token. The flag has to be set before the first cursor operation, since tokens
// once made are kept.
TEST(StyleObjectCursor, AnAttributeValueKeepsCommentsInItsTokens)
{
    ValueRecord sheet(L"1px/**/2px");
    EXPECT_EQ(sheet.style.tokenCount(), 2u);
    ValueRecord attribute(L"1px/**/2px");
    attribute.style.setFlagsB(StyleFlagB::attributeTokens);
    ASSERT_EQ(attribute.style.tokenCount(), 1u);
    EXPECT_EQ(attribute.style.tokenText(*attribute.style.firstToken()), L"1px/**/2px");
}

// The start of the text is decisive: -1a( begins as a number, so it is a dimension in spite of its
// parenthesis, whereas --f(1) is a function. A lone sign or dot has no digit after it and falls to
// the delimiters, as does a hash with its name.
TEST(StyleObjectCursor, ATokensKindComesFromItsText)
{
    using K = StyleTokenKind;
    struct Case {
        const wchar_t *text;
        K kind;
    };
    const Case cases[] = {
        {L"10", K::number},       {L"-1", K::number},       {L"1e3", K::number},   {L"+5%", K::percentage},
        {L"10px", K::dimension},  {L"-.5em", K::dimension}, {L"1.", K::number},    {L"red", K::ident},
        {L"-moz-box", K::ident},  {L"--x", K::ident},       {L"\\31 x", K::ident}, {L"calc(1px)", K::function},
        {L"--f(1)", K::function}, {L"#fff", K::delim},      {L",", K::delim},      {L"-", K::delim},
        {L".", K::delim},         {L"-1a(", K::dimension},
    };
    for (const Case &c : cases)
        EXPECT_EQ(styleValueTokenKind(c.text), c.kind) << std::wstring(c.text).size() << L" " << c.text;
}

// The value is 200,000 characters long. Searching afresh to the end for each of the 100,000
// parentheses would read about ten thousand million characters, so a return to that would show as
// a test that hardly finishes.
TEST(StyleObjectCursor, UnclosedParenthesesByTheHundredThousandAreOneToken)
{
    // Each '(' looks for its ')' once: the text is read a bounded number of times, never once per
    // parenthesis.
    std::wstring value;
    for (int k = 0; k < 100000; ++k)
        value += L"a(";
    ValueRecord r(value.c_str(), false);
    ASSERT_EQ(r.style.tokenCount(), 1u);
    EXPECT_EQ(r.style.tokenText(*r.style.firstToken()).size(), value.size());
    EXPECT_TRUE(r.style.isFunctionToken(*r.style.firstToken()));
}

namespace {

// The tokens the general value-mode scan gives a text: the reference of the tokeniser's shortcut
// for plain texts.
std::wstring scannedTokens(std::wstring_view text, bool attribute)
{
    SilentStyleReporter silent;
    StyleScanner scanner(text.data(), text.size(), silent);
    const uint32_t mode = (attribute ? scanAttributeStyleValue : uint32_t{scanValue}) | scanQuiet;
    std::wstring joined;
    StyleSpan span;
    uint32_t info = 0;
    // An empty span normally means the end of the text, but an empty string also has one, so the
    // string mark keeps the loop going past it.
    while (scanner.scanToken(span, &info, mode) && (!span.empty() || (info & scanInfoString) != 0)) {
        size_t begin = span.begin;
        size_t length = span.end - span.begin;
        StyleTokenKind kind = StyleTokenKind::string;
        if ((info & scanInfoString) != 0) {
            // The scanner's span leaves out the quotes, while a record's token includes them, so
            // it is widened by one on each side. For 's' the span 1 to 2 becomes offset 0, length
            // 3.
            --begin;
            length += 2;
        } else {
            kind = styleValueTokenKind(text.substr(begin, length));
        }
        joined += std::to_wstring(begin) + L"+" + std::to_wstring(length) + L":" +
                  std::to_wstring(static_cast<int>(kind)) + L" ";
    }
    return joined;
}

// Writes a record's tokens in the same form, offset+length:kind, so that two plain strings can be
// compared and a mismatch can be read straight from the failure.
std::wstring objectTokens(const std::wstring &text, bool attribute)
{
    ValueRecord r(text.c_str(), false);
    if (attribute)
        r.style.setFlagsB(StyleFlagB::attributeTokens);
    std::wstring joined;
    for (const StyleValueToken &token : r.style.getTokens())
        joined += std::to_wstring(token.offset) + L"+" + std::to_wstring(token.length) + L":" +
                  std::to_wstring(static_cast<int>(token.kind)) + L" ";
    return joined;
}

}  // namespace

// The record may read plain texts by a shorter way than the scanner, and that must not be visible
// in offsets, lengths or kinds. Each text is read in both modes, because comments are handled
// differently in attribute values. A character the shortcut newly accepts should get a text here.
TEST(StyleObjectCursor, PlainValuesGiveTheTokensOfTheGeneralScan)
{
    // Texts the shortcut reads and texts at its edges, where it must leave the text to the scanner.
    const wchar_t *const cases[] = {L"block",
                                    L"  1.5em\t-2px +3 ",
                                    L"#fff,red , ,blue",
                                    L"var(--h)",
                                    L"hsl(var(--h), var(--s), 50%)",
                                    L"calc(1px + (2px * 3))x",
                                    L"a(b",
                                    L"a(b))",
                                    L"f( \"x)\" )",
                                    L"f(/*)*/)",
                                    L"f(\\))",
                                    L"1px/2px",
                                    L"a:b",
                                    L"*",
                                    L"a*b",
                                    L"'s'",
                                    L"a\"b",
                                    L"(a)",
                                    L"a (b)",
                                    L"caf\u00e9 na\u00efve",
                                    L"a\vb",
                                    L"-",
                                    L"--",
                                    L"1e+3",
                                    L"a;b",
                                    L"x,",
                                    L",",
                                    L"f()",
                                    L"a!b",
                                    L"u\x1f",
                                    L"url(a.png) 0",
                                    L"a.b(x) a%(x) a#b(x) a+b(x)",
                                    L"_a(x) x-1(y) \u00e9(x) Z9 q_-"};
    for (const wchar_t *text : cases) {
        for (const bool attribute : {false, true})
            EXPECT_EQ(objectTokens(text, attribute), scannedTokens(text, attribute)) << text;
    }
    // Random texts over the characters that matter to either reader.
    const std::wstring alphabet = L"ab-1.%#+_,( )  \"'/*\\:;!\u00e9\t";
    // The seed is fixed, so each run checks the same 20,000 texts and a failure can be repeated.
    // The unsigned arithmetic wraps by definition, and the upper 16 bits are used because the low
    // bits of such a generator repeat quickly.
    uint32_t seed = 12345;
    for (int round = 0; round < 20000; ++round) {
        std::wstring text;
        seed = seed * 1103515245u + 12345u;
        // Lengths run from 0 to 11, so the empty text is covered too. Short texts make it likely
        // that quotes, parentheses and comment marks meet each other or the end.
        const size_t length = (seed >> 16) % 12;
        for (size_t k = 0; k < length; ++k) {
            seed = seed * 1103515245u + 12345u;
            text += alphabet[(seed >> 16) % alphabet.size()];
        }
        // Odd rounds use attribute mode. The assertion stops at the first mismatch, as thousands
        // more would add nothing.
        ASSERT_EQ(objectTokens(text, round % 2 == 1), scannedTokens(text, round % 2 == 1)) << text;
    }
}
