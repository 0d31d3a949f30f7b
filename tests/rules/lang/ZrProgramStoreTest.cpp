// The program store: owning stores and views, the cursor, accepting, expecting and skipping
// tokens, error texts with their source excerpts, and the user-function table.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/MessageIds.h"
#include "core/SanitizerBuild.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/ZrProgramStore.h"
#include "tests/rules/lang/TokenText.h"
#include "tests/support/HeapInUse.h"
#include "text/FileStore.h"

namespace {

// An owning store of the source with its position set.
std::unique_ptr<ZrProgramStore> programAt(const char *source, uint64_t position = 0, uint32_t flags = 0)
{
    // The second argument 1, with no status given, makes the store create a status of its own,
    // which the tests then read through getStatus().
    auto program = std::make_unique<ZrProgramStore>(nullptr, 1);
    tokenizeUtf8(*program, source, flags);
    // The position counts tokens, not characters, and is set after tokenising because a position
    // beyond the last token is ignored. For "x" the position 1 is still valid and means the end.
    program->setPosition(position);
    return program;
}

// Each row runs one step on a new program and checks its result, the cursor and the status
// together. The status column separates two ways of meeting the end: acceptRightParenthesis and
// acceptKind record that the tokens ran out, while acceptComma, acceptSemicolon and
// acceptEitherKind just return false. A token that does not fit leaves the cursor where it was and
// sets no error.
TEST(ZrProgramStore, CursorOperationsConsumeOnlyWhatFits)
{
    using Step = bool (*)(ZrProgramStore &);
    struct Case {
        const char *name;
        const char *source;
        uint64_t position;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        Step step;
        bool result;
        uint64_t after;
        const char *status;
    } cases[] = {
        {"comma", ", x", 0, [](ZrProgramStore &p) { return p.acceptComma(); }, true, 1, ""},
        {"no comma", "x ,", 0, [](ZrProgramStore &p) { return p.acceptComma(); }, false, 0, ""},
        {"comma at the end", "x", 1, [](ZrProgramStore &p) { return p.acceptComma(); }, false, 1, ""},
        {"right parenthesis", "( )", 1, [](ZrProgramStore &p) { return p.acceptRightParenthesis(); }, true, 2, ""},
        {"other than ')'", "( x )", 1, [](ZrProgramStore &p) { return p.acceptRightParenthesis(); }, false, 1, ""},
        {"')' at the end", "x", 1, [](ZrProgramStore &p) { return p.acceptRightParenthesis(); }, false, 1,
         "2011062800: no more program tokens"},
        {"skip ')'", "( )", 1,
         [](ZrProgramStore &p) {
             // skipRightParenthesis returns nothing, so the step returns a fixed true and only the
             // cursor, from 1 to 2, shows that the token was taken.
             p.skipRightParenthesis();
             return true;
         },
         true, 2, ""},
        {"skip no ')'", "( x )", 1,
         [](ZrProgramStore &p) {
             // The token at 1 is x, so the cursor stays at 1 and, unlike with the expecting
             // methods, no error is set.
             p.skipRightParenthesis();
             return true;
         },
         true, 1, ""},
        {"semicolon", "; x", 0, [](ZrProgramStore &p) { return p.acceptSemicolon(); }, true, 1, ""},
        {"semicolon at the end", "x", 1, [](ZrProgramStore &p) { return p.acceptSemicolon(); }, false, 1, ""},
        {"kind", "x =", 1, [](ZrProgramStore &p) { return p.acceptKind(tkAssign); }, true, 2, ""},
        {"other kind", "x =", 0, [](ZrProgramStore &p) { return p.acceptKind(tkAssign); }, false, 0, ""},
        {"kind at the end", "x", 1, [](ZrProgramStore &p) { return p.acceptKind(tkAssign); }, false, 1,
         "2011062800: no more program tokens"},
        {"either kind", "++ x", 0,
         [](ZrProgramStore &p) {
             // The kind is compared after the call in the same condition, so the row passes only
             // if the out parameter names the alternative that was found.
             int32_t kind = 0;
             return p.acceptEitherKind(&kind, tkIncrement, tkDecrement) && kind == tkIncrement;
         },
         true, 1, ""},
        {"either kind at the end", "x", 1,
         [](ZrProgramStore &p) {
             int32_t kind = 0;
             return p.acceptEitherKind(&kind, tkIncrement, tkDecrement);
         },
         false, 1, ""},
        {"marker", "$x[0]", 0, [](ZrProgramStore &p) { return p.acceptVariableMarker(); }, true, 1, ""},
        {"simple read marker", "$x;", 0, [](ZrProgramStore &p) { return p.acceptVariableMarker(); }, true, 1, ""},
        {"assigned marker", "$x = 1;", 0, [](ZrProgramStore &p) { return p.acceptVariableMarker(); }, false, 0, ""},
        {"standalone string", "('a', 'b' x)", 1,
         [](ZrProgramStore &p) { return p.acceptTokenWithFlag(ProgramTokenClass::standaloneStringFlag) != nullptr; },
         true, 2, ""},
        {"string in an expression", "('a', 'b' x)", 3,
         [](ZrProgramStore &p) { return p.acceptTokenWithFlag(ProgramTokenClass::standaloneStringFlag) != nullptr; },
         false, 3, ""},
        {"call", "(x)", 0, [](ZrProgramStore &p) { return p.acceptCallOrMemberCall() == p.getToken(0); }, true, 1, ""},
        {"member call", "$v.trim()", 2, [](ZrProgramStore &p) { return p.acceptCallOrMemberCall() == p.getToken(3); },
         true, 4, ""},
        {"member read", "$v.x + 1", 2, [](ZrProgramStore &p) { return p.acceptCallOrMemberCall() != nullptr; }, false,
         2, ""},
        {"back up at 0", "x", 0,
         [](ZrProgramStore &p) {
             // The position is unsigned, so backing up from 0 must stop there; a plain decrement
             // would wrap to a huge index.
             p.backUp();
             return true;
         },
         true, 0, ""},
        {"position beyond the end", "x y", 1,
         [](ZrProgramStore &p) {
             // "x y" has two tokens, so 3 is out of range: the request is dropped and the cursor
             // keeps its old position 1 instead of being clamped to 2.
             p.setPosition(3);
             return true;
         },
         true, 1, ""},
        {"position at the end", "x y", 1,
         [](ZrProgramStore &p) {
             // A position equal to the token count is accepted, as it is the regular state after
             // the last token has been read.
             p.setPosition(2);
             return p.isAtEndOfTokens();
         },
         true, 2, ""},
    };
    for (const Case &c : cases) {
        // Each row needs its own program, because an error left in the status by one row would
        // show up in the next.
        auto program = programAt(c.source, c.position);
        EXPECT_EQ(c.step(*program), c.result) << c.name;
        EXPECT_EQ(program->getPosition(), c.after) << c.name;
        EXPECT_EQ(statusText(program->getStatus()), c.status) << c.name;
    }
}

// The expecting methods move past the right token and otherwise leave the cursor in place and
// record an error. That error names the token found and marks it in the excerpt. At the end of the
// tokens, as in "g(a)" at 4, the name becomes '(na)' and the excerpt falls back to the last token.
TEST(ZrProgramStore, ExpectedTokensNameWhatWasFound)
{
    using Expect = bool (ZrProgramStore::*)(const wchar_t *);
    struct Case {
        const char *source;
        uint64_t position;
        Expect expect;
        bool result;
        // A token index: "g(a, b)" at 3 goes to 4 once the comma is taken, while the failing rows
        // repeat their starting position.
        uint64_t after;
        const char *status;
    } cases[] = {
        {"g(a)", 3, &ZrProgramStore::expectComma, false, 3,
         "98081402: misplaced or missing comma where token ')' found for X (source: ...g(a [[[ ) ]]] ...)"},
        {"g(a)", 4, &ZrProgramStore::expectComma, false, 4,
         "98081402: misplaced or missing comma where token '(na)' found for X (source: ...g(a [[[ ) ]]] ...)"},
        {"g(a, b)", 3, &ZrProgramStore::expectComma, true, 4, ""},
        {"(x[1)", 4, &ZrProgramStore::expectEndBracket, false, 4,
         "99072001: misplaced or missing end bracket where token ')' found for X (source: ...(x[1 [[[ ) ]]] ...)"},
        {"x[1]", 3, &ZrProgramStore::expectEndBracket, true, 4, ""},
        {"g x", 1, &ZrProgramStore::expectLeftParenthesis, false, 1,
         "98012902: misplaced or missing left parenthesis where token 'x' found for X (source: ...g  [[[ x ]]] ...)"},
        {"( 'a' ; )", 1, &ZrProgramStore::expectRightParenthesis, false, 1,
         "98012903: misplaced or missing right parenthesis where token 'a' found for X "
         "(source: ...(  [[[ 'a' ]]]  ; )...)"},
        {"x y", 1, &ZrProgramStore::expectSemicolon, false, 1,
         "98081401: misplaced or missing semicolon where token 'y' found for X (source: ...x  [[[ y ]]] ...)"},
    };
    for (const Case &c : cases) {
        auto program = programAt(c.source, c.position);
        // The argument is put into the message as it stands, directly after "found", so it has to
        // bring its own leading space.
        EXPECT_EQ((program.get()->*c.expect)(L" for X"), c.result) << c.source;
        EXPECT_EQ(program->getPosition(), c.after) << c.source;
        EXPECT_EQ(statusText(program->getStatus()), c.status) << c.source;
    }
    // A comma does stand at the cursor here, yet the call fails and consumes nothing, because the
    // status already holds an error.
    auto failed = programAt(",", 0);
    failed->getStatus()->setError(1, L"earlier");
    EXPECT_FALSE(failed->expectComma(L""));
    EXPECT_EQ(failed->getPosition(), 0u);
}

// A skip ends behind what it skipped. In "g(a, ')', (b), c) d" it starts at token 2, inside the
// parenthesis: the quoted ')' at 4 does not count, the pair at 6 and 8 is nested, and token 11
// closes the block, which leaves d as the next token. A skip that finds no end runs to the last
// token and sets an error.
TEST(ZrProgramStore, SkipsStatementsBlocksAndParentheses)
{
    using Skip = void (*)(ZrProgramStore &);
    struct Case {
        const char *source;
        uint64_t position;
        Skip skip;
        const char *next;  // the token at the position afterwards, "" at the end
        const char *status;
    } cases[] = {
        {"g(a, ')', (b), c) d", 2, [](ZrProgramStore &p) { EXPECT_EQ(p.skipBlock(L')', L'('), p.getToken(11)); }, "d",
         ""},
        {"a, b", 0, [](ZrProgramStore &p) { EXPECT_EQ(p.skipBlock(L')', L'('), nullptr); }, "",
         "98081707: ran out of tokens trying to skip a block looking for ')' (source: ...a,  [[[ b ]]] ...)"},
        {"x = g(a; b); y", 0, [](ZrProgramStore &p) { p.skipStatementOrBlock(); }, "y", ""},
        {"{ a; { b; } } c;", 0, [](ZrProgramStore &p) { p.skipStatementOrBlock(); }, "c", ""},
        {"x = 1", 0, [](ZrProgramStore &p) { p.skipStatementOrBlock(); }, "",
         "2005032900: can't find end of skipped single statement; looking for ';'; inpar is 0 (source: ...x =  [[[ 1 "
         "]]] ...)"},
        {"'a' x;", 0, [](ZrProgramStore &p) { p.skipStatementOrBlock(); }, "x",
         "98081706: found token 'a' where { expected to start a statement block (source: ...'a'  [[[ x ]]] ;...)"},
        {"(a, (b)) c", 0, [](ZrProgramStore &p) { p.skipParenthesised(); }, "c", ""},
        {"x (a)", 0, [](ZrProgramStore &p) { p.skipParenthesised(); }, "x", ""},
    };
    for (const Case &c : cases) {
        auto program = programAt(c.source, c.position);
        c.skip(*program);
        // peekToken gives null at the end of the tokens, which the table writes as an empty text.
        const ProgramTokenClass *next = program->peekToken();
        EXPECT_EQ(next != nullptr ? utf8(*next) : "", c.next) << c.source;
        EXPECT_EQ(statusText(program->getStatus()), c.status) << c.source;
    }
    // The depth is that of the statement's open parentheses; only an incomplete program (its
    // tokenising failed) can run out inside them.
    auto incomplete = programAt("x = (1;");
    // Tokenising the unclosed parenthesis has already set an error; it is cleared so that the text
    // compared below can only come from the skip.
    incomplete->getStatus()->clear();
    // The ';' lies inside the open parenthesis and therefore does not end the statement, so the
    // skip runs out with a depth of 1.
    incomplete->skipStatementOrBlock();
    EXPECT_EQ(statusText(incomplete->getStatus()),
              "2005032900: can't find end of skipped single statement; looking for ';'; inpar is 1 "
              "(source: ...x = (1 [[[ ; ]]] ...)");
}

TEST(ZrProgramStore, ReadsTokensAndRunsOutWithAnError)
{
    // Two tokens are read in two ways, as text and as a token pointer, and both move the same
    // cursor; after them the position is 2, which equals the count.
    auto program = programAt("a b");
    StrStore text;
    EXPECT_TRUE(program->nextTokenText(text));
    EXPECT_STREQ(text.getString(), L"a");
    EXPECT_EQ(program->nextTokenOrThrow(), program->getToken(1));
    EXPECT_TRUE(program->isDone());
    // Reading past the end empties the text, so the "a" from the first read cannot be mistaken for
    // a new token. The position stays at 2 and does not run on.
    EXPECT_FALSE(program->nextTokenText(text));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(statusText(program->getStatus()), "2011062800: no more program tokens");
    EXPECT_EQ(program->getPosition(), 2u);
    try {
        // The throwing variant carries the same text that the status received from the failed
        // read.
        program->nextTokenOrThrow();
        ADD_FAILURE() << "no exception";
    } catch (const ZrPrgStore_NoMoreTokens_Exception &e) {
        EXPECT_STREQ(e.getText(), L"2011062800: no more program tokens");
    }
    // This view is created with no status and without the bit that makes one. Reading at its end
    // still has to return null, and the explicit raise then throws the bare number instead of the
    // full message.
    ZrProgramStore view(nullptr, 0);
    view.attach(*program);
    view.setPosition(2);
    EXPECT_EQ(view.nextToken(), nullptr);
    try {
        view.raiseNoMoreTokens();
    } catch (const Exception &e) {
        EXPECT_STREQ(e.getText(), L"2013101802");
    }
    // Index 2 is one past the last token; getToken answers null and isKindAt answers false, so
    // callers may look ahead without checking the count first.
    EXPECT_EQ(view.getToken(2), nullptr);
    EXPECT_TRUE(view.isKindAt(1, tkWord));
    EXPECT_FALSE(view.isKindAt(2, tkWord));
}

// Attached stores read the owner's tokens and source in place, while the cursor, the stop mark and
// the status belong to each view.
TEST(ZrProgramStore, ViewsShareTheProgramButNotTheCursor)
{
    auto owner = programAt("a = 1; b = 2;");
    // The text is taken before the views exist and compared after they are destroyed, which shows
    // that the end of a view releases nothing of the owner's.
    const std::string tokens = programText(*owner);
    // Declared outside the inner block, so the status outlives both views that point to it.
    ErrorStore runStatus;
    {
        ZrProgramStore first(&runStatus, 0), second(&runStatus, 0);
        first.attach(*owner);
        second.attach(*owner);
        first.nextToken();
        first.nextToken();
        EXPECT_EQ(first.getPosition(), 2u);
        EXPECT_EQ(second.getPosition(), 0u);
        // The pointers are compared, not the texts: a view hands out the owner's own token
        // objects.
        EXPECT_EQ(second.getToken(4), owner->getToken(4));
        // Stopping makes the first view done although tokens remain after position 2, and the
        // second view is not affected.
        first.setStop(true);
        EXPECT_TRUE(first.isDone());
        EXPECT_FALSE(second.isStopped());
        EXPECT_EQ(first.getStatus(), &runStatus);
        // Comparing the buffer addresses shows that the source text is shared and not duplicated
        // for each view.
        EXPECT_EQ(first.getSource().getString(), owner->getSource().getString());
    }
    EXPECT_EQ(programText(*owner), tokens);
}

// In contrast to a view, a copy must live on without its origin. It takes over the cursor, the
// function table and the source, but keeps the status it was created with.
TEST(ZrProgramStore, CopiesOwnTheirTokens)
{
    // The flag 1 is passed wherever a test looks up functions, as findFunction does for f2 below.
    auto owner = programAt("function f2() { if a { } elseif b { } } x(1, 'a');", 3, 1);
    ErrorStore copyStatus;
    ZrProgramStore copy(&copyStatus, 0);
    copy.copyFrom(*owner);
    const std::string before = programText(*owner);
    // The owner is destroyed before the copy is read, so a token or text still shared with it
    // would be read after its release.
    owner.reset();
    EXPECT_EQ(programText(copy), before);
    EXPECT_EQ(copy.getPosition(), 3u);
    EXPECT_EQ(copy.findFunction(L"f2", 0), 0);
    EXPECT_STREQ(copy.getSource().getString(), L"function f2() { if a { } elseif b { } } x(1, 'a');");
    EXPECT_EQ(copy.getStatus(), &copyStatus);

    // A range copied into a program of its own keeps its targets pointing inside it.
    ZrProgramStore body(nullptr, 1);
    // The second argument is taken off each jump target. Tokens 4 to 13 become 0 to 9, so the
    // outer '{' that pointed at 13 now points at 9, and the elseif that pointed at 12 points at 8.
    for (uint64_t i = 4; i <= 13; i++)
        body.copyToken(*copy.getToken(i), 4);
    EXPECT_EQ(programText(body), "{|33>9 if|99 a|1 {|33>4 }|46 elseif|76>8 b|1 {|33>8 }|46 }|46");
}

// A tokenised program lives in one block; its tokens read as the separately allocated ones of
// a copy do, and any change goes to separate tokens first.
TEST(ZrProgramStore, PackedProgramsReadAsUnpackedOnes)
{
    // The sources mix whole numbers, fractions, strings, variables, member calls and nested
    // blocks, so that tokens carrying different kinds of values are read from the packed block.
    const char *sources[] = {
        "runProgram(512, 61); runProgram(23, 42, 4096);",
        "if $a == 'x' { setValueInt(6, 131072); } elseif $b != -1 { $c = 1.5; } else { f('s'); }",
        "function g() { activateCategories(0, 8, 60, 17, 100, 101); $v.isSet(); }",
        "x(1, $y, 2); getAttValue('rel'); $list[] = 0.0;",
    };
    for (const char *source : sources) {
        auto owner = programAt(source, 0, 1);
        // Without this check the comparisons below could pass on a program that was not packed in
        // the first place.
        ASSERT_TRUE(owner->isPacked()) << source;
        ZrProgramStore copy(nullptr, 1);
        // The copy gets separately allocated tokens, so comparing the two texts compares both ways
        // of storing a token.
        copy.copyFrom(*owner);
        EXPECT_FALSE(copy.isPacked());
        const std::string text = programText(*owner);
        EXPECT_EQ(programText(copy), text) << source;

        // A copy of a packed token owns what it carries.
        ProgramTokenClass *single = owner->getToken(0)->copy();
        EXPECT_FALSE(single->isPacked());
        EXPECT_EQ(tokenText(*single), tokenText(*owner->getToken(0)));
        // The copied token belongs to the caller and not to the program, hence the explicit
        // delete.
        delete single;

        ZrProgramStore view(nullptr, 1);
        view.attach(*owner);
        // A view reads packed tokens correctly but does not report itself as packed, since the
        // block is the owner's.
        EXPECT_FALSE(view.isPacked());
        EXPECT_EQ(programText(view), text);

        auto *extra = new ProgramTokenClass;
        extra->setString(L"tail");
        // The new token is handed over to the store and so is not deleted here. Adding it ends the
        // packed state, and the tokens already there must still read the same in front of it.
        owner->addToken(extra);
        EXPECT_FALSE(owner->isPacked());
        EXPECT_EQ(programText(*owner), text + " tail|1");
    }
}

// A packed program keeps every token's record, slot, mark and characters in its one block:
// a token of five characters and its source copy take some 130 bytes. With a heap block for
// each text and a 96-byte record they took over 160.
TEST(ZrProgramStore, APackedTokenCostsLittleMoreThanItsCharacters)
{
#if QM_ADDRESS_SANITIZER
    GTEST_SKIP() << "the sanitizer's allocator keeps its own books";
#else
    // With this many tokens, fixed costs and rounding by the allocator hardly show in the average
    // for one token.
    constexpr int kTokens = 30000;
    std::wstring text;
    // The number runs from 1000 to 9999 and so has four digits each time: with the letter a token
    // has five characters, and with the space it takes six in the source.
    for (int i = 0; i < kTokens; i++)
        text += L"t" + std::to_wstring(1000 + i % 9000) + L" ";
    const StrStoreEx source{StrStore(text.c_str())};
    ZrProgramStore program(nullptr, 1);
    // The source and the empty program already exist at this point, so neither is counted in the
    // difference.
    const double before = heapBytesInUse();
    program.tokenize(source, 0);
    const double perToken = (heapBytesInUse() - before) / kTokens;
    ASSERT_TRUE(program.isPacked());
    ASSERT_EQ(program.getCount(), uint64_t{kTokens});
    // The limit lies between the 130 bytes of the packed layout and the 160 of separate blocks,
    // with room for the allocator's own variation.
    EXPECT_LT(perToken, 140.0);
    // The last index is 29999; 29999 modulo 9000 is 2999, so the last token must read "t3999".
    EXPECT_STREQ(program.getToken(kTokens - 1)->getString(),
                 (L"t" + std::to_wstring(1000 + (kTokens - 1) % 9000)).c_str());
#endif
}

// Names after '$' keep their symbol-table slot, also through copies; '$(' has none.
TEST(ZrProgramStore, VariableNamesKeepTheirSlot)
{
    auto program = programAt("$first = 1; x($second, $third.isSet()); $($name);", 0, 0);
    int kept = 0;
    for (uint64_t i = 0; i < program->getCount(); i++) {
        const ProgramTokenClass *token = program->getToken(i);
        const ProgramTokenClass *before = i > 0 ? program->getToken(i - 1) : nullptr;
        // The '$' of an assigned variable is a token of the kind tkVariableAssign, that of a read
        // one is a variable marker, and a name can follow either. In "$($name)" the first '$' is
        // followed by '(' and gives no name, while the inner one does.
        const bool named = before != nullptr && (before->isVariableMarker() || before->getKind() == tkVariableAssign) &&
                           !token->isLeftParenthesis();
        EXPECT_EQ(token->hasNameSlot(), named) << i;
        if (!named)
            continue;
        kept++;
        // The slot kept in the token must equal the one computed from its characters, or a look-up
        // through the token would go to another place than one by name.
        EXPECT_EQ(token->getNameSlot(), SymbolValueStore::cacheSlotOf(token->getString(), token->length()));
        ProgramTokenClass *copy = token->copy();
        EXPECT_EQ(copy->getNameSlot(), token->getNameSlot());
        delete copy;
    }
    // The names are first, second, third and name. The count makes sure that the loop really met
    // them and did not skip its checks.
    EXPECT_EQ(kept, 4);
}

TEST(ZrProgramStore, ExcerptsShowTheTokenInItsSource)
{
    auto program = programAt("abc 'it''s' $x[1] + 2");
    StrStore text;
    // Without a token given, the excerpt marks the one before the cursor; at position 0 there is
    // none, so the first token is taken.
    program->getSourceExcerpt(text, nullptr, false);
    EXPECT_STREQ(text.getString(), L" [[[ abc ]]]  'it''s' $x[1] + 2");  // position 0: the first token
    // The doubled quote splits the literal into the tokens 'it' and 's', and the excerpt marks
    // only the first. The last argument adds the "(source: ...)" wrapping.
    program->getSourceExcerpt(text, program->getToken(1), true);
    EXPECT_STREQ(text.getString(), L" (source: ...abc  [[[ 'it' ]]] 's' $x[1] + 2...)");
    // Position 8 is behind the ']', which is token 7 and therefore the one marked. The variable
    // text below runs from the token after the '$' up to that same bracket.
    program->setPosition(8);
    program->getSourceExcerpt(text, nullptr, false);
    EXPECT_STREQ(text.getString(), L"abc 'it''s' $x[1 [[[ ] ]]]  + 2");
    program->getVariableSourceText(text);
    EXPECT_STREQ(text.getString(), L"x[1]");
    // Both ends are token indexes and the second is included: 0 to 2 covers abc and the two parts
    // of the literal.
    program->getSourceRange(text, 0, 2);
    EXPECT_STREQ(text.getString(), L"abc 'it''s'");  // a string literal's range takes in its quotes
    // An end index beyond the last token empties the text instead of being cut down to the
    // available tokens.
    program->getSourceRange(text, 0, 99);
    EXPECT_TRUE(text.isEmpty());

    // With no '$' to be found, the text starts after the first token, giving "+ b" from the end
    // position; at position 0 nothing lies before the cursor and the text is empty.
    auto noMarker = programAt("a + b");
    noMarker->setPosition(3);
    noMarker->getVariableSourceText(text);
    EXPECT_STREQ(text.getString(), L"+ b");
    noMarker->setPosition(0);
    noMarker->getVariableSourceText(text);
    EXPECT_TRUE(text.isEmpty());

    // Without tokens there is nothing to mark, so even the wrapping is left out.
    ZrProgramStore empty(nullptr, 1);
    empty.getSourceExcerpt(text, nullptr, true);
    EXPECT_TRUE(text.isEmpty());
}

TEST(ZrProgramStore, ReportsErrorsWithTheirExcerpt)
{
    auto program = programAt("$( ) x", 2);
    // The tokens are '$', '(', ')' and x. At position 2 reportTokenError marks the token at the
    // cursor, the ')', whereas reportError further down marks the one before it, the '('.
    program->reportTokenError(MessageId::emptyVariableNameError, L"empty or missing variable name found", nullptr,
                              ZrProgramStore::formatMode);
    EXPECT_EQ(statusText(program->getStatus()),
              "2012051702: empty or missing variable name found (source: ...$(  [[[ ) ]]]  x...)");
    // Only the %s of the message is replaced. The %d inside the inserted text and the lone percent
    // sign at the end must come through as they are, so neither may reach a formatting call as a
    // format.
    program->reportTokenError(7, L"bad %s at 100%", L"'%d'", ZrProgramStore::formatMode);
    EXPECT_EQ(statusText(program->getStatus()), "7: bad '%d' at 100% (source: ...$(  [[[ ) ]]]  x...)");

    program->reportError(2013101801, L"undefined variable");
    EXPECT_EQ(statusText(program->getStatus()), "2013101801: undefined variable (source: ...$ [[[ ( ]]]  ) x...)");
    // The error already carries its excerpt, so a second call must not append another one.
    program->addSourceToError();
    EXPECT_EQ(statusText(program->getStatus()), "2013101801: undefined variable (source: ...$ [[[ ( ]]]  ) x...)");
    // An error set directly on the status has no excerpt yet, and this time addSourceToError
    // supplies it.
    program->getStatus()->setError(9, L"plain");
    program->addSourceToError();
    EXPECT_EQ(statusText(program->getStatus()), "9: plain (source: ...$ [[[ ( ]]]  ) x...)");
    ErrorStore other;
    // The error goes to the store passed in, while the excerpt still comes from this program and
    // its cursor.
    program->setError(&other, 3, L"elsewhere");
    EXPECT_EQ(statusText(&other), "3: elsewhere (source: ...$ [[[ ( ]]]  ) x...)");
}

// The second argument of findFunction is the table index to start from, and the result is a table
// index too. A caller can thus go on to a later function of the same name by passing the last hit
// plus one.
TEST(ZrProgramStore, FindsUserFunctionsByExactName)
{
    ZrProgramStore program(nullptr, 1);
    tokenizeUtf8(program, "function a() {} function b() {} function a() {} function () {}", 1);
    EXPECT_EQ(program.findFunction(L"a", 0), 0);
    EXPECT_EQ(program.findFunction(L"a", 1), 2);
    EXPECT_EQ(program.findFunction(L"a", 3), -1);
    EXPECT_EQ(program.findFunction(L"", 0), -1);
    EXPECT_EQ(program.findFunction(L"(", 0), 3);  // the token after the word, whatever it is
    // Each of these functions takes six tokens, so the third begins at 12 with its name at 13; the
    // start is the token after the name, the '(' at 14.
    EXPECT_EQ(program.getFunctionStart(2), 14);
    EXPECT_EQ(program.getFunctionStart(9), -1);
    ZrProgramStore none(nullptr, 1);
    EXPECT_EQ(none.findFunction(L"a", 0), -1);
}

// The name index must answer as a walk over the table in order does, for every start, in the
// owner, in a view and in a copy.
TEST(ZrProgramStore, FunctionLookupAgreesWithAWalkOfTheTable)
{
    ZrProgramStore program(nullptr, 1);
    // The names include repeats, a shared prefix, a difference in case only and a letter outside
    // ASCII, where an index by name could mix entries up.
    tokenizeUtf8(program,
                 "function a() {} function ab() {} function A() {} function a() {} function b() {}"
                 " function a\xc3\xa9() {} function ab() {} function a() {}",
                 1);
    ZrProgramStore view(nullptr, 1);
    view.attach(program);
    ZrProgramStore copy(nullptr, 1);
    copy.copyFrom(program);
    const uint64_t n = program.getFunctionCount();
    ASSERT_EQ(n, 8u);
    // The reference answer: the first exact match at or after the start. A negative start counts
    // as 0, and one past the table finds nothing.
    auto walk = [&](const wchar_t *name, int64_t start) -> int64_t {
        for (uint64_t i = start < 0 ? 0 : static_cast<uint64_t>(start); i < n; i++)
            if (program.getFunctionName(i)->equals(name))
                return static_cast<int64_t>(i);
        return -1;
    };
    const wchar_t *names[] = {L"a", L"ab", L"A", L"b", L"a\u00e9", L"", L"abc", L"B"};
    for (const wchar_t *name : names) {
        // The starts run from -1 to 9 for the eight functions, so both sides of the valid range
        // are covered.
        for (int64_t start = -1; start <= static_cast<int64_t>(n) + 1; start++) {
            const int64_t expected = walk(name, start);
            EXPECT_EQ(program.findFunction(name, start), expected) << start;
            EXPECT_EQ(view.findFunction(name, start), expected) << start;
            EXPECT_EQ(copy.findFunction(name, start), expected) << start;
        }
    }
    // Tokenising again replaces the table and its index.
    tokenizeUtf8(program, "function b() {}", 1);
    EXPECT_EQ(program.findFunction(L"a", 0), -1);
    EXPECT_EQ(program.findFunction(L"b", 0), 0);
}

TEST(ZrProgramStore, LoadsFromStringsAndFiles)
{
    FileStore file;
    // Lines are joined with a line break between them and none after the last, as the expected
    // source text shows.
    file.addLine(StrStore(L"function onX() {"), 0);
    file.addLine(StrStore(L"}"), 0);
    ZrProgramStore program(nullptr, 1);
    program.loadFromFileStore(file, 1);
    EXPECT_STREQ(program.getSource().getString(), L"function onX() {\n}");
    EXPECT_EQ(program.findFunction(L"onX", 0), 0);
    // Loading again replaces the earlier program completely; only the two new tokens remain.
    program.loadFromString(StrStore(L"a;"), 0);
    EXPECT_EQ(programText(program), "a|1 ;|49");
}

TEST(ZrProgramStore, OwnsOnlyWhatItsBitsSay)
{
    // This status lives on the stack, so a program that deleted it on leaving the inner block
    // would corrupt memory.
    ErrorStore shared;
    {
        ZrProgramStore program(&shared, 1);  // a given status is never owned
        tokenizeUtf8(program, "x )");
        EXPECT_EQ(shared.getCode(), uint32_t{MessageId::strayRightParenthesisError});
        // The second argument hands the new status over to the program. From here on shared is no
        // longer its status, which is why the earlier error in it survives the clear below.
        program.setStatus(new ErrorStore, true);
        program.createOwnedStatus();
        program.clear(true);
        EXPECT_NE(program.getStatus(), nullptr);
    }
    EXPECT_TRUE(shared.isSet());
    // With neither a status nor the bit to create one, reading must cope with having nowhere to
    // record an error.
    ZrProgramStore noStatus(nullptr, 0);
    EXPECT_EQ(noStatus.getStatus(), nullptr);
    EXPECT_EQ(noStatus.nextToken(), nullptr);
    tokenizeUtf8(noStatus, "y");  // tokenising needs a status and makes its own
    ASSERT_NE(noStatus.getStatus(), nullptr);
    EXPECT_EQ(noStatus.getCount(), 1u);
}

}  // namespace
