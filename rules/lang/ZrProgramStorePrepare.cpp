// ZrProgramStore: the last step of classification. Binary operators are flagged, a comparison
// with one literal operand carries it, adjacent string literals joined by '+' become one, and
// calls of certain built-ins take their literal arguments into the call token or lose their
// '('. The built-in handlers read exactly the token shapes made here.
#include "rules/lang/TokenKinds.h"
#include "rules/lang/ZrProgramStore.h"

namespace {

// Names the rewrite a token kind gets. preparationOf chooses it and tokenize_Prepare carries it
// out, so a new value needs a case in both.
enum class Preparation {
    none,
    binary,
    numericFusion,
    equalityFusion,
    joinStrings,
    elseif,
    dropParenthesis,
    singleString,
    singleInt,
    intParams,
    setToVar,
    attValueEx
};

Preparation preparationOf(int32_t kind)
{
    switch (kind) {
    case tkTimes:
    case tkBitAnd:
    case tkShiftLeft:
    case tkBitOr:
    case tkShiftRight:
    case tkXor:
    case tkDivide:
    case tkAnd:
    case tkOr:
    case tkMinus:
    case tkModulo: return Preparation::binary;
    case tkGreater:
    case tkGreaterOrEqual:
    case tkLess:
    case tkLessOrEqual: return Preparation::numericFusion;
    case tkEquals:
    case tkIdentical:
    case tkNotIdentical:
    case tkNotEquals: return Preparation::equalityFusion;
    // '+' is kept apart from the other binary operators because it may disappear into a joined
    // literal; tokenize_JoinStrings sets the binary flag itself when nothing is joined.
    case tkPlus: return Preparation::joinStrings;
    case tkElseif: return Preparation::elseif;
    case tkBeginsWithCase:
    case tkBeginsWithNoCase:
    case tkCheckString:
    case tkCheckStringEx:
    case tkEndsWithCase:
    case tkEndsWithNoCase:
    case tkGetHashString:
    case tkGetMidString:
    case tkGetStringBetween:
    case tkIsSet:
    case tkIsSetAny:
    case tkMatchNoCase:
    case tkMatchNumber:
    case tkStrcmp:
    case tkStricmp:
    case tkGetStringStartIndex:
    case tkStrncmp:
    case tkStrnicmp:
    case tkToFloat:
    case tkToInt:
    case tkToLower:
    case tkToString:
    case tkToStringF:
    case tkToUpper:
    case tkMessage:
    case tkMessageEx:
    case tkCheckTag:
    case tkCheckTagContents:
    case tkGetAttLocationForStartTag:
    case tkGetAttLocation:
    case tkGetAttValue:
    case tkGetAttValueLocation:
    case tkGetAttValueLocationForStartTag:
    case tkHasEqual:
    case tkRequireAllAttributes:
    case tkRequireOneAttribute: return Preparation::dropParenthesis;
    case tkGetAttIndex:
    case tkHasNoValue:
    case tkHasValue:
    case tkHasValueNoCase:
    case tkGetHTTPHeaderValue:
    case tkHasAtt:
    case tkHasAttForStartTag:
    case tkHasChildElement:
    case tkHasCSSProperty:
    case tkHasHTTPHeader:
    case tkHasSiblingElement:
    case tkIsChildOf:
    case tkIsDescendantOf: return Preparation::singleString;
    case tkGetValueInt:
    case tkGetValueString:
    case tkRandom:
    case tkAddLink:
    case tkCheckTagLocation:
    case tkCheckStyle:
    case tkGetLocation:
    case tkIsCatActive:
    case tkIsFlagSet:
    case tkIsNChildTag:
    case tkSetTagProperty: return Preparation::singleInt;
    case tkSetFlag:
    case tkRunProgram:
    case tkSetValueInt: return Preparation::intParams;
    case tkSetToVar: return Preparation::setToVar;
    case tkGetAttValueEx: return Preparation::attValueEx;
    // A kind that is not listed passes through tokenize_Prepare unchanged.
    default: return Preparation::none;
    }
}

}  // namespace

// One pass from left to right. The rewrites leave null holes instead of moving tokens, so i, n and
// the bracket targets set during classification stay valid until tokenize_Compact closes the
// holes. A call is handled before the tokens of its arguments: in hasAtt('a' + 'b') the call still
// sees two literals and keeps its argument tokens, and the '+' joins them afterwards.
void ZrProgramStore::tokenize_Prepare()
{
    const uint64_t n = tokens->getCount();
    for (uint64_t i = 0; i < n; i++) {
        ProgramTokenClass *token = tokens->getAt(i);
        // Null entries are holes, some of them made by rewrites earlier in this very loop.
        if (token == nullptr || token->isStringLiteral())
            continue;
        switch (preparationOf(token->getKind())) {
        case Preparation::none: break;
        case Preparation::binary: token->setBinary(); break;
        case Preparation::numericFusion:
            token->setBinary();
            // The true limits an ordering comparison to an integer operand; the equality case
            // below passes false and takes strings too.
            tokenize_GetSingleIntOrStringArg2(i, true);
            break;
        case Preparation::equalityFusion:
            token->setBinary();
            tokenize_GetSingleIntOrStringArg2(i, false);
            break;
        case Preparation::joinStrings: tokenize_JoinStrings(i); break;
        // -1 marks an elseif whose chain is not linked yet. tokenize_MarkTokens tests for this
        // value before it calls tokenize_LinkElseChain.
        case Preparation::elseif: token->setValue(-1); break;
        case Preparation::dropParenthesis: tokenize_DeleteLeftParenthesis(i); break;
        case Preparation::singleString: tokenize_GetSingleStringArg(i); break;
        case Preparation::singleInt: tokenize_GetSingleIntArg(i); break;
        case Preparation::intParams: tokenize_GetIntParamList(i); break;
        case Preparation::setToVar: tokenize_SetToVar(i); break;
        case Preparation::attValueEx: tokenize_FuseAttValueEx(i); break;
        }
    }
}

// 'a' + 'b' + 'c' becomes the one literal abc; a literal that carries an integer joins
// nothing.
void ZrProgramStore::tokenize_JoinStrings(uint64_t index)
{
    ProgramTokenClass *plus = tokens->getAt(index);
    ProgramTokenClass *before = previousLiveToken(index, nullptr);
    uint64_t afterIndex = 0;
    ProgramTokenClass *after = nextLiveToken(index, &afterIndex);
    if (before != nullptr && after != nullptr && before->isStringLiteral() && after->isStringLiteral() &&
        before->hasNoAttachedInt() && after->hasNoAttachedInt()) {
        // The left literal survives and the other two tokens become holes. In 'a' + 'b' + 'c' the
        // first '+' leaves 'ab', which the second '+' then finds as its previous live token and
        // extends to 'abc'.
        before->append(*after);
        deleteToken(index);
        deleteToken(afterIndex);
        return;
    }
    plus->setBinary();
}

// The literal operand of a comparison directly followed by '{' or ')'. Integers qualify for
// both kinds of comparison, strings only for equality.
void ZrProgramStore::tokenize_GetSingleIntOrStringArg2(uint64_t index, bool numeric)
{
    unpack();
    ProgramTokenClass *op = tokens->get(index);
    if (op == nullptr)
        throw Exception(L"ZrProgramStore::tokenize_GetSingleIntOrStringArg2: functoken is nullptr");
    uint64_t literalIndex = 0;
    const ProgramTokenClass *literal = nextLiveToken(index, &literalIndex);
    if (literal == nullptr)
        return;
    const bool isInt = literal->isIntLiteral();
    if (!isInt && (numeric || !literal->isStringLiteral()))
        return;
    // The token after the literal shows whether the literal is the whole right operand. In "$x ==
    // 5)" the 5 is taken; in "$x == 5 + 1)" a '+' follows and the tokens stay as they are.
    const ProgramTokenClass *after = nextLiveToken(literalIndex, nullptr);
    if (after == nullptr || (!after->isLeftBrace() && !after->isRightParenthesis()))
        return;
    // takeAt moves the literal out of the list and leaves a hole, so the operator token now holds
    // it. The flag tells a reader which type of literal the sub-token is.
    op->setSubToken(tokens->takeAt(literalIndex));
    op->addFlags(isInt ? ProgramTokenClass::singleIntArgFlag : ProgramTokenClass::singleStringArgFlag);
}

// Applies only to a name flagged as a call during classification. The ')' stays in the list, while
// the target that led to it goes away together with the '('.
void ZrProgramStore::tokenize_DeleteLeftParenthesis(uint64_t index)
{
    unpack();
    const ProgramTokenClass *name = tokens->get(index);
    if (name == nullptr || !name->isCall())
        return;
    uint64_t parenthesis = 0;
    const ProgramTokenClass *next = nextLiveToken(index, &parenthesis);
    if (next == nullptr || !next->isLeftParenthesis())
        return;
    deleteToken(parenthesis);
    // Records that the '(' is gone, since the tokens alone no longer show that this name opened an
    // argument list.
    tokens->getAt(index)->addFlags(ProgramTokenClass::openRemovedFlag);
}

void ZrProgramStore::tokenize_GetSingleStringArg(uint64_t index)
{
    unpack();
    fuseSingleLiteralArgument(index, true);
}

void ZrProgramStore::tokenize_GetSingleIntArg(uint64_t index)
{
    unpack();
    fuseSingleLiteralArgument(index, false);
}

// "name(literal)": the literal becomes the name's sub-token and the parentheses go; any other
// argument list keeps its tokens, less the left parenthesis.
void ZrProgramStore::fuseSingleLiteralArgument(uint64_t index, bool stringLiteral)
{
    ProgramTokenClass *name = tokens->get(index);
    if (name == nullptr)
        throw Exception(stringLiteral ? L"ZrProgramStore::tokenize_GetSingleStringArg(): functoken is nullptr"
                                      : L"ZrProgramStore::tokenize_GetSingleIntArg(): functoken is nullptr");
    uint64_t open = 0, literal = 0, close = 0;
    const ProgramTokenClass *a = nextLiveToken(index, &open);
    // Each lookup runs only if the token before it fitted, so c ends up null on a mismatch at any
    // step. Holes are skipped, which lets a folded integer as in random(-1) qualify although its
    // '-' left a gap.
    const ProgramTokenClass *b = a != nullptr && a->isLeftParenthesis() ? nextLiveToken(open, &literal) : nullptr;
    const bool fits = b != nullptr && (stringLiteral ? b->isStringLiteral() : b->isIntLiteral());
    const ProgramTokenClass *c = fits ? nextLiveToken(literal, &close) : nullptr;
    // A second argument puts a comma where the ')' is expected: hasAtt('a', 'b') loses just its
    // '(' here, while hasAtt('a') goes on and shrinks to a single token.
    if (c == nullptr || !c->isRightParenthesis()) {
        tokenize_DeleteLeftParenthesis(index);
        return;
    }
    name->setSubToken(tokens->takeAt(literal));
    deleteToken(open);
    deleteToken(close);
    // preparsedArgsFlag says that no argument tokens follow the call; the second flag gives the
    // type of the literal in the sub-token.
    name->addFlags(ProgramTokenClass::preparsedArgsFlag |
                   (stringLiteral ? ProgramTokenClass::singleStringArgFlag : ProgramTokenClass::singleIntArgFlag));
}

// The leading integer arguments go into the call's parameter list. What was taken stays taken
// when a later argument is no literal; the handler reads the rest from the tokens.
void ZrProgramStore::tokenize_GetIntParamList(uint64_t index)
{
    // setFlag(1, 2) ends as one token with the list 1, 2 and preparsedArgsFlag. setValueInt(3, $x)
    // gets the list 3, loses "3" and its comma, and keeps the '(' and the rest without that flag,
    // which is how the two outcomes are told apart.
    unpack();
    ProgramTokenClass *name = tokens->get(index);
    if (name == nullptr)
        throw Exception(L"ZrProgramStore::tokenize_GetIntParamList(): functoken is nullptr");
    uint64_t open = 0;
    const ProgramTokenClass *parenthesis = nextLiveToken(index, &open);
    if (parenthesis == nullptr || !parenthesis->isLeftParenthesis())
        return;
    // The list is made before it is known whether an argument fits; the end of the method drops it
    // again if nothing was added.
    IntStore &list = name->newIntParams();
    uint64_t at = open;
    for (;;) {
        uint64_t literalIndex = 0, separatorIndex = 0;
        const ProgramTokenClass *literal = nextLiveToken(at, &literalIndex);
        if (literal == nullptr || !literal->isIntLiteral())
            break;
        const ProgramTokenClass *separator = nextLiveToken(literalIndex, &separatorIndex);
        // An integer followed by anything but ',' or ')' is part of a larger expression, such as 1
        // + $x, and must stay in the tokens.
        if (separator == nullptr || (!separator->isComma() && !separator->isRightParenthesis()))
            break;
        list.add(static_cast<int32_t>(literal->getIntValue()));
        deleteToken(literalIndex);
        // Read before the separator is deleted, because the token must not be used after that.
        const bool last = separator->isRightParenthesis();
        deleteToken(separatorIndex);
        if (last) {
            // The '(' is deleted only with its ')'. If it stayed alone, its target would name a
            // hole and tokenize_Compact would throw.
            deleteToken(open);
            name->addFlags(ProgramTokenClass::preparsedArgsFlag);
            return;
        }
        // The separator's index is a hole by now, but it still serves as the starting point for
        // the search to the right.
        at = separatorIndex;
    }
    if (list.isEmpty())
        name->dropIntParams();
}

// setToVar($x, ...) reads its first argument as the bare variable name.
void ZrProgramStore::tokenize_SetToVar(uint64_t index)
{
    uint64_t open = 0, marker = 0;
    const ProgramTokenClass *parenthesis = nextLiveToken(index, &open);
    if (parenthesis == nullptr || !parenthesis->isLeftParenthesis())
        return;
    // setToVar($x, 1) becomes setToVar(x, 1); a first argument without a marker is left as it is.
    // Testing one kind is enough because tokenize_MarkTokens, which splits markers into reads and
    // assignments, runs later.
    const ProgramTokenClass *first = nextLiveToken(open, &marker);
    if (first != nullptr && first->getKind() == tkVariableMarker)
        deleteToken(marker);
}

// getAttValueEx('name', 2) becomes one call token followed by the literal 'name' that carries
// the 2. The four tokens must follow the '(' without holes, so a folded negative integer (which
// left the hole of its '-') keeps the plain form.
void ZrProgramStore::tokenize_FuseAttValueEx(uint64_t index)
{
    ProgramTokenClass *name = tokens->getAt(index);
    if (!name->isCall())
        return;
    uint64_t open = 0;
    const ProgramTokenClass *parenthesis = nextLiveToken(index, &open);
    if (parenthesis == nullptr || !parenthesis->isLeftParenthesis())
        return;
    // The '(' goes before the shape is checked, so every return below leaves the plain form: a
    // call with openRemovedFlag and its argument tokens.
    deleteToken(open);
    name->addFlags(ProgramTokenClass::openRemovedFlag);
    const uint64_t n = tokens->getCount();
    // open + 4 is the highest index read below, so it must lie within the list.
    if (open + 4 >= n)
        return;
    ProgramTokenClass *literal = tokens->getAt(open + 1);
    const ProgramTokenClass *comma = tokens->getAt(open + 2);
    const ProgramTokenClass *number = tokens->getAt(open + 3);
    const ProgramTokenClass *close = tokens->getAt(open + 4);
    if (literal == nullptr || comma == nullptr || number == nullptr || close == nullptr)
        return;
    if (!literal->isStringLiteral() || !comma->isComma() || !number->isIntLiteral() || !close->isRightParenthesis())
        return;
    // The new kind alone tells that the fused literal follows, so the mark of the plain form is
    // taken back.
    name->setKind(tkGetAttValueExFused);
    name->clearFlags(ProgramTokenClass::openRemovedFlag);
    literal->setValue(number->getIntValue());
    // Marks the value as a real argument. It also makes hasNoAttachedInt() false, which keeps a
    // neighbouring '+' from joining this literal and losing the number.
    literal->setAttachedInt();
    deleteToken(open + 2);
    deleteToken(open + 3);
    deleteToken(open + 4);
}
