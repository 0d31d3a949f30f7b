/*
 * Runs three policy checkers, for content security, feature and permissions policies, on short
 * policy texts and compares the exact message each gives. One helper per checker builds a fresh
 * VarStore, calls isValid() and hands the verdict and the store to resultOf(), which reads the
 * message and its type back by key. Only isValid() fills the store, so it has to run before
 * anything is read. Most tests are tables in which an empty expected text stands for a valid
 * policy; two tests also look at the directive set and at the error and warning counts.
 */
#include "rules/lang/PolicyCheckers.h"

#include <gtest/gtest.h>

#include <string>

#include "rules/lang/VarStore.h"

namespace {

// With no message in the store, text stays empty and type stays 0, which is how the tables write a
// valid policy.
struct Result {
    bool valid;
    std::wstring text;
    int64_t type;
};

// The store comes by reference and is read in the body, so isValid(), an argument of the same
// call, has already filled it, whichever argument is evaluated first. A copy of the store could be
// made too early and miss the message.
Result resultOf(bool valid, VarStore &details)
{
    Result r{valid, L"", 0};
    // 12 is the length of the key, the same for both keys. A missing key gives null, which must
    // not be assigned to a std::wstring, so the empty default stays.
    if (const wchar_t *text = details.getElementTextByKey(L"checkmsgtext", 12))
        r.text = text;
    if (VarStore *type = details.findElementByKeyText(L"checkmsgtype", 12))
        r.type = type->getInt();
    return r;
}

Result csp(const wchar_t *policy, int context = CspChecker::contextHeader)
{
    VarStore details;
    // The store starts with a text in it. Valid rows still expect an empty message and failing
    // rows only the checker's own, so earlier content must not reach the result.
    details.setWcs(L"left over");
    CspChecker checker(nullptr, details, policy, context);
    return resultOf(checker.isValid(), details);
}

// The type is 0 for a valid policy and 8 or 16 for one with a message.
struct CspCase {
    const wchar_t *policy;
    int context;
    const wchar_t *text;  // empty: valid
    int64_t type;
};

// Nonces and hashes follow different rules: nonce-abc passes with three characters and
// nonce-a_b-c== passes with _ and -, while SHA256-abc fails because 3 is not a multiple of 4, and
// sha384-ab_c has the right length but fails on its underscore. Empty parts between semicolons are
// skipped, but a text without a single directive is reported with type 8.
TEST(CspChecker, DirectiveProblems)
{
    constexpr int header = CspChecker::contextHeader;
    constexpr int meta = CspChecker::contextMeta;
    // Several problems are joined with a comma, and the higher type wins. A report-uri with a
    // value is only deprecated, type 8; without one it also lacks its value, so the row expects
    // both texts and type 16. In a meta tag its two type 8 problems together stay at 8.
    const CspCase cases[] = {
        {L"", header, L"no directives found", 8},
        {L"   ", header, L"no directives found", 8},
        {L"script-src 'self' ;  ; ", header, L"", 0},
        {L"default-src 'self'; img-src https: data:; script-src 'self' 'nonce-r4nd0m' "
         L"'sha256-AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA='",
         header, L"", 0},
        {L"script-src 'self'; script-src 'none'", header,
         L"multiple directives named \"script-src\" (user agents will ignore all but the first)", 16},
        {L"script-src 'self'; Script-Src 'self'", header, L"", 0},
        {L"script-src, 'self'", header,
         L"directive \"script-src,\" is unrecognized (try \"script-src\" without the ',' character)", 16},
        {L"scrpt-src 'self'", header, L"directive \"scrpt-src\" is unrecognized", 16},
        {L"plugin-types application/pdf", header, L"directive \"plugin-types\" is obsolete and has no support", 16},
        {L"frame-ancestors 'none'", header, L"", 0},
        {L"frame-ancestors 'self' 'none'", header, L"directive \"frame-ancestors\" has invalid value \"'none'\"", 16},
        {L"script-src 'nonce-a$b'", header,
         L"directive \"script-src\" has base64-value error in \"'nonce-*'\" expression (invalid base64 string)", 16},
        {L"script-src 'nonce-'", header,
         L"directive \"script-src\" has base64-value error in \"'nonce-*'\" expression (invalid base64 string)", 16},
        {L"script-src 'nonce-abc' 'NONCE-a_b-c==' 'nonce-YWJj'", header, L"", 0},
        {L"script-src 'nonce-ab===c'", header,
         L"directive \"script-src\" has base64-value error in \"'nonce-*'\" expression (invalid base64 string)", 16},
        {L"script-src 'SHA256-abc'", header,
         L"directive \"script-src\" has base64-value error in \"'SHA256-*'\" expression (base64 string length is 3 "
         L"but it must be a multiple of 4)",
         16},
        {L"script-src 'sha384-ab_c'", header,
         L"directive \"script-src\" has base64-value error in \"'sha384-*'\" expression (invalid base64 string)", 16},
        {L"script-src 'none' 'self'", header,
         L"directive \"script-src\" uses keyword \"'none'\" where it cannot be used", 16},
        {L"script-src 'foo'", header, L"directive \"script-src\" has unrecognized keyword \"'foo'\"", 8},
        {L"upgrade-insecure-requests 1", header,
         L"directive \"upgrade-insecure-requests\" has the value \"1\" when the directive should be used without any "
         L"values",
         16},
        {L"report-uri /csp", meta,
         L"directive \"report-uri\" is ignored (not supported) when set with a meta tag, directive \"report-uri\" is "
         L"deprecated in favor of \"report-to\"",
         8},
        {L"report-uri /csp", header, L"directive \"report-uri\" is deprecated in favor of \"report-to\"", 8},
        {L"report-uri", header,
         L"directive \"report-uri\" is deprecated in favor of \"report-to\", directive \"report-uri\" is missing a "
         L"value",
         16},
        {L"webrtc 'maybe'", header,
         L"directive \"webrtc\" has an invalid value \"'maybe'\" (use \"'allow'\" or \"'block'\")", 16},
        {L"webrtc 'allow' 'block'", header, L"directive \"webrtc\" must have one (and only one) value/token", 16},
        {L"webrtc 'BLOCK'", header, L"", 0},
        {L"sandbox allow-scripts allow-evil", header, L"directive \"sandbox\" has an invalid value \"allow-evil\"", 16},
        {L"sandbox", meta, L"directive \"sandbox\" is ignored (not supported) when set with a meta tag", 8},
        {L"img-src", header, L"directive \"img-src\" is missing a source-list", 16},
        {L"img-src a b a B b", header, L"directive \"img-src\" contains duplicate source-expressions: \"a\" and \"b\"",
         8},
        {L"require-sri-for script SCRIPT style", header,
         L"directive \"require-sri-for\" is obsolete and has no support, directive \"require-sri-for\" contains "
         L"duplicate case-insensitive value(s): \"script\"",
         16},
        {L"prefetch-src 'self'", header,
         L"directive \"prefetch-src\" is obsolete/deprecated and may have limited or no support", 8},
        {L"trusted-types foo", header,
         L"directive \"trusted-types\" is experimental and may have limited or no support", 8},
        {L"img-src caf\u00E9.example", header,
         L"directive \"img-src\" has a value that contains an invalid character (valid characters are %x21-%x7E "
         L"except ';' and ',')",
         16},
    };
    // The verdict follows from the expected text: a message makes the policy invalid even at type
    // 8. EXPECT lets the remaining rows run after a failure, and the streamed policy tells which
    // row it was.
    for (const CspCase &c : cases) {
        const Result r = csp(c.policy, c.context);
        EXPECT_EQ(r.valid, c.text[0] == 0) << c.policy;
        EXPECT_EQ(r.text, c.text) << c.policy;
        EXPECT_EQ(r.type, c.type) << c.policy;
    }
}

TEST(CspChecker, QuotedValuesAreCutAndTheDirectiveSetIsKept)
{
    // The value has 82 characters, 80 letters and two quotes. The message keeps the opening quote
    // and 60 letters, then adds three dots, so the closing single quote is gone.
    const std::wstring longKeyword = L"'" + std::wstring(80, L'k') + L"'";
    // The joined text is a temporary that lives until the end of this statement, which covers the
    // whole check. The Result holds its own copy of the message.
    const Result r = csp((L"script-src " + longKeyword).c_str());
    EXPECT_EQ(r.text, L"directive \"script-src\" has unrecognized keyword \"'" + std::wstring(60, L'k') + L"...\"");

    VarStore details;
    CspChecker checker(nullptr, details, L"default-src 'self'; img-src *; IMG-SRC *", CspChecker::contextHeader);
    EXPECT_TRUE(checker.isValid());
    VarStore *set = details.findElementByKeyText(L"directiveset", 12);
    // Both ASSERTs guard the lines below, which dereference the pointer and treat it as an array.
    ASSERT_NE(set, nullptr);
    ASSERT_TRUE(set->isArray());
    EXPECT_EQ(set->arraySize(), 3u);
    int64_t index = -1;
    EXPECT_TRUE(set->findKeyIndex(L"IMG-SRC", 7, index));
}

TEST(CspChecker, ManyDirectivesAndValuesStayLinear)
{
    // The cost per size is measured by bench/policies.cpp; this checks the results at size.
    std::wstring policy = L"img-src";
    // 20000 sources over 10000 hosts: h0 comes at i = 0 and again at i = 10000, so each host
    // occurs exactly twice.
    for (int i = 0; i < 20000; ++i)
        policy += L" https://h" + std::to_wstring(i % 10000) + L".example";
    // The numbers make these names all different, so each is an unrecognized directive and none a
    // repeated one.
    for (int i = 0; i < 20000; ++i)
        policy += L"; x-" + std::to_wstring(i) + L" a";
    VarStore details;
    CspChecker checker(nullptr, details, policy.c_str(), CspChecker::contextHeader);
    EXPECT_FALSE(checker.isValid());
    // Each of the 20000 unknown directives is an error, but the 10000 repeated hosts of img-src
    // are gathered into a single warning.
    EXPECT_EQ(checker.errors, 20000);
    EXPECT_EQ(checker.warnings, 1);
}

// In mode 0 semicolons separate the directives, in mode 1 commas do.
Result featurePolicy(const wchar_t *policy, int mode)
{
    VarStore details;
    FeaturePolicyChecker checker(details, policy, mode);
    return resultOf(checker.isValid(), details);
}

// Here the mode changes more than the separator: mode 1 writes a directive as name=(list), while
// mode 0 puts spaces between the name and its values.
Result permissionsPolicy(const wchar_t *policy, int mode)
{
    VarStore details;
    PermissionsPolicyChecker checker(details, policy, mode);
    return resultOf(checker.isValid(), details);
}

struct PolicyCase {
    const wchar_t *policy;
    int mode;
    const wchar_t *text;
    int64_t type;
};

TEST(FeaturePolicyChecker, DirectivesAndAllowLists)
{
    // An empty part is an error here, unlike in a CSP: "geolocation 'self';" lacks a directive
    // after its semicolon. A name without values, such as local-fonts, is accepted. Broken syntax
    // gives type 16, while an unknown feature, a repeated value or an unusual scheme gives 8.
    // Values are compared without regard to case, so 'self' and 'SELF' count as duplicates.
    const PolicyCase cases[] = {
        {L"geolocation 'self' https://example.com", 0, L"", 0},
        {L"geolocation 'self'; camera 'none'", 0, L"", 0},
        {L"geolocation 'self';", 0, L"missing policy directive where one is expected", 16},
        {L"camera * 'self'", 0,
         L"the allow-list for \"camera\" uses * (enable for all origins) along with other values when * must be "
         L"used alone",
         16},
        {L"camera 'none' 'self'", 0,
         L"the allow-list for \"camera\" uses 'none' (disable for all origins) along with other values when 'none' "
         L"must be used alone",
         16},
        {L"camera example.com", 0, L"the origin \"example.com\" does not contain a scheme followed by \"://\"", 16},
        {L"camera ftp://example.com", 0,
         L"the origin \"ftp://example.com\" does not begin with http:// or https:// (ensure that this is correct)", 8},
        {L"camera , microphone", 0, L"probable use of a comma where a semicolon should be used instead", 16},
        {L"camera 'foo'", 0,
         L"the allow-list for \"camera\" contains a value that uses a character (') that MUST NOT be used "
         L"(percent-encode these characters)",
         16},
        {L"camera 'self' 'SELF'", 0, L"the allow-list for \"camera\" contains a duplicate value: \"'self'\"", 8},
        {L"teleport 'self'", 0, L"unrecognized feature name/identifier \"teleport\"", 8},
        // The features of today's permissions policy, and the older ones, are known.
        {L"storage-access 'self'; local-fonts; identity-credentials-get *; vr", 0, L"", 0},
        {L"storage-acces 'self'", 0, L"unrecognized feature name/identifier \"storage-acces\"", 8},
        {L"'self'", 0, L"missing or invalid feature identifier where one is expected", 16},
        {L"", 0, L"no directives found", 8},
        // The header form quotes its keywords as the allow attribute does.
        {L"camera 'self', microphone 'none'", 1, L"", 0},
        {L"camera 'src'", 1,
         L"the allow-list for \"camera\" contains a value that uses a character (') that MUST NOT be used "
         L"(percent-encode these characters)",
         16},
        {L"camera 'self',,microphone 'none'", 1, L"missing feature policy where one is expected", 16},
    };
    for (const PolicyCase &c : cases) {
        const Result r = featurePolicy(c.policy, c.mode);
        EXPECT_EQ(r.valid, c.text[0] == 0) << c.policy;
        EXPECT_EQ(r.text, c.text) << c.policy;
        EXPECT_EQ(r.type, c.type) << c.policy;
    }
}

TEST(PermissionsPolicyChecker, HeaderAndAttributeForms)
{
    // The row "camera a a b b" shows how problems are counted: the duplicates share one text that
    // names a and b once, while the missing scheme is reported for each value, four times. In mode
    // 1 a lone * needs no parentheses, but self does. The feature vr is known to
    // FeaturePolicyChecker and unknown here.
    const PolicyCase cases[] = {
        {L"geolocation=(self \"https://example.com\"), camera=()", 1, L"", 0},
        {L"geolocation=self", 1, L"missing '(' to start allow list for policy directive \"geolocation=\"", 16},
        {L"geolocation=*", 1, L"", 0},
        {L"geolocation", 1, L"missing '=' after policy directive \"geolocation\"", 16},
        {L"geolocation=(self", 1, L"missing ')' to end allow list for policy directive \"geolocation\"", 16},
        {L"geolocation=(https://example.com)", 1, L"expected origin \"https://example.com\" to be quoted", 16},
        {L"geolocation=(* self)", 1,
         L"the allow-list for \"geolocation\" uses * (enable for all origins) along with other values when * must "
         L"be used alone",
         16},
        {L"geolocation=('example.com')", 1,
         L"the origin \"example.com\" does not contain a scheme followed by \"://\" (i.e. http:// or https://)", 16},
        {L"camera=(self), , camera=()", 1, L"missing permission policy where one is expected", 16},
        {L"teleport=()", 1, L"unrecognized policy directive \"teleport\"", 8},
        {L"vr=()", 1, L"unrecognized policy directive \"vr\"", 8},
        {L"=()", 1, L"missing or invalid policy directive where one is expected", 16},
        {L"camera 'foo'", 0, L"the allow-list for \"camera\" contains 'foo' but expected 'none', 'self', 'src'", 16},
        {L"camera 'self' 'src'; microphone 'none'", 0, L"", 0},
        {L"camera a,b https://x", 0, L"probable use of a comma where a semicolon should be used instead", 16},
        {L"camera *.example.com", 0,
         L"the allow-list for \"camera\" contains a value that uses a character (*) that MUST NOT be used "
         L"(percent-encode these characters)",
         16},
        {L"camera a a b b", 0,
         L"the allow-list for \"camera\" contains duplicate values: \"a\" and \"b\", the origin \"a\" does not "
         L"contain a scheme followed by \"://\" (i.e. http:// or https://), the origin \"a\" does not contain a "
         L"scheme followed by \"://\" (i.e. http:// or https://), the origin \"b\" does not contain a scheme "
         L"followed by \"://\" (i.e. http:// or https://), the origin \"b\" does not contain a scheme followed by "
         L"\"://\" (i.e. http:// or https://)",
         16},
        {L"", 1, L"no policy directives found", 8},
        {L"camera 'self';", 0, L"missing policy directive where one is expected", 16},
    };
    for (const PolicyCase &c : cases) {
        const Result r = permissionsPolicy(c.policy, c.mode);
        EXPECT_EQ(r.valid, c.text[0] == 0) << c.policy;
        EXPECT_EQ(r.text, c.text) << c.policy;
        EXPECT_EQ(r.type, c.type) << c.policy;
    }
}

// A header's optional white space is spaces and tabs, an attribute's ASCII white space; the wider
// white space of texts is part of the name it touches.
TEST(PolicyCheckers, TrimOnlyTheWhiteSpaceOfTheirSyntax)
{
    // For a CSP the value also chooses the context; those rows leave mode at 0, and it is not
    // passed on.
    enum Checker { cspHeader, cspMeta, feature, permissions };
    struct Case {
        Checker checker;
        int mode;
        const wchar_t *policy;
        const wchar_t *text;  // empty: valid
        int64_t type;
    };
    // Around a directive a CSP header loses spaces and tabs, and a meta tag also line feeds and
    // form feeds, but a vertical tab stays. So does U+2003, and script-src behind it becomes a
    // different, unknown name. The CSP message quotes that name; the other two checkers only say
    // that an identifier or directive is missing or invalid.
    const Case cases[] = {
        {cspHeader, 0, L"\t script-src 'self' \t", L"", 0},
        {cspMeta, 0, L"\n script-src 'self'\f", L"", 0},
        {cspHeader, 0, L"\u2003script-src 'self'", L"directive \"\u2003script-src\" is unrecognized", 16},
        {cspHeader, 0, L"img-src 'self';\u3000script-src 'self'", L"directive \"\u3000script-src\" is unrecognized",
         16},
        {cspMeta, 0, L"\vscript-src 'self'", L"directive \"\vscript-src\" is unrecognized", 16},
        {feature, 1, L"\tcamera 'self',\tmicrophone 'none' ", L"", 0},
        {feature, 0, L"\n camera 'self'; microphone 'none'\r\n", L"", 0},
        {feature, 0, L"\u2003camera 'self'", L"missing or invalid feature identifier where one is expected", 16},
        {feature, 1, L"camera 'self';\u2003microphone 'none'",
         L"missing or invalid feature identifier where one is expected", 16},
        {permissions, 1, L" \tcamera=(), geolocation=()\t", L"", 0},
        {permissions, 1, L"camera=(),\u2003geolocation=()",
         L"missing or invalid policy directive where one is expected", 16},
        {permissions, 1, L"\u2003camera=()", L"missing or invalid policy directive where one is expected", 16},
    };
    for (const Case &c : cases) {
        // The last branch has no condition of its own, so a new Checker value needs a branch
        // before it, or its rows would run as permissions policies.
        const Result r = c.checker == cspHeader ? csp(c.policy, CspChecker::contextHeader)
                         : c.checker == cspMeta ? csp(c.policy, CspChecker::contextMeta)
                         : c.checker == feature ? featurePolicy(c.policy, c.mode)
                                                : permissionsPolicy(c.policy, c.mode);
        EXPECT_EQ(r.valid, c.text[0] == 0) << c.policy;
        EXPECT_EQ(r.text, c.text) << c.policy;
        EXPECT_EQ(r.type, c.type) << c.policy;
    }
}

}  // namespace
