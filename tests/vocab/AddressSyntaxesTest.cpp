// E-mail addresses, tel: and sms: URIs, HTTP dates and CSS escapes.
#include <gtest/gtest.h>

#include <string>

#include "core/ErrorStore.h"
#include "core/StrStore.h"
#include "vocab/CssEscapes.h"
#include "vocab/EmailAddress.h"
#include "vocab/SmsUri.h"
#include "vocab/TelUriParser.h"

namespace {

struct EmailCase {
    std::wstring text;
    uint32_t options;
    int32_t code;
};

TEST(EmailAddresses, Codes)
{
    // 64 letters sit on two limits. As the part before the @ they still pass, and one more gives
    // -15. As a label of the domain they are one too many and give -20, where 63 pass.
    const std::wstring long64(64, L'a');
    // The options are bits, seen here by what they change. 0x08 turns "#john#" from accepted into
    // -4, and 0x40 admits a name with the address in angle brackets. 0x04 with 0x02 lets a Mailto:
    // prefix and a query through, while a query without options gives -6.
    const EmailCase cases[] = {
        {L"john@example.com", 0, 0},
        {L"o'brien@example.com", 0, 1},
        {L"john+tag@example.com", 0, 3},
        {L"a+b'c@example.com", 0, 1},  // the later one decides
        {L"a'b+c@example.com", 0, 3},
        {L"john@[192.168.0.1]", 0, 4},
        {L"john@[256.1.1.1]", 0, -23},
        {L"john@[1.2.3]", 0, -23},
        {L"john@[1.2.3.4]x", 0, -23},
        {L"john@[1.2.3.0004]", 0, -23},
        {L"@example.com", 0, -3},
        {L"example.com", 0, -4},
        {L"a@", 0, -10},
        {L" john@example.com", 0, -14},
        {long64 + L"a@example.com", 0, -15},
        {long64 + L"@example.com", 0, 0},
        {L".john@example.com", 0, -16},
        {L"john.@example.com", 0, -16},
        {L"jo..hn@example.com", 0, -18},
        {L"jo,hn@example.com", 0, -17},
        {L"j\u00E9r\u00F4me@example.com", 0, 0},
        {L"john@-example.com", 0, -22},
        {L"john@example-.com", 0, -22},
        {L"john@example..com", 0, -19},
        {L"john@example.com.", 0, -19},
        {L"john@.com", 0, -19},
        {L"john@" + long64 + L".com", 0, -20},
        {L"john@" + std::wstring(63, L'a') + L".com", 0, 0},
        {L"john@ex_ample.com", 0, -7},
        {L"john@exa mple.com", 0, -6},
        {L"john@o'example.com", 0, -12},
        {L"john@a@b.com", 0, -13},
        {L"john@localhost", 0, 0},
        {L"john@example.notatld", 0, -11},
        {L"john@EXAMPLE.COM", 0, 0},
        {L"#", 0, 0},
        {L"#john#", 0, 0},
        {L"#john#", 0x08, -4},
        {L"Mailto:john@example.com?subject=hi", 0x04 | 0x02, 0},
        {L"john@example.com?subject=hi", 0, -6},
        {L"John Smith <john@example.com>", 0x40, 0},
        {L"John Smith <john@example.com> x", 0x40, -24},
        {L"John <bad..x@example.com>", 0x40, -18},
        {L"{user}@example.com", 0x10, 2},
        {L"", 0, -1},
    };
    for (const EmailCase &c : cases)
        EXPECT_EQ(checkEmailAddress(c.text.c_str(), c.options), c.code) << c.text << " " << c.options;
    EXPECT_EQ(checkEmailAddress(nullptr, 0), -1);

    // Five labels of 60 letters with their dots are 305 characters, 308 with "com". Each label is
    // below its own limit of 63, so only the length of the whole domain can give -21.
    std::wstring longDomain;
    for (int i = 0; i < 5; ++i)
        longDomain += std::wstring(60, L'a') + L".";
    longDomain += L"com";
    EXPECT_EQ(checkEmailAddress((L"x@" + longDomain).c_str(), 0), -21);
}

TEST(EmailAddresses, DomainHandedBackOnRequest)
{
    StrStore domain;
    // 0x40 finds the address inside the angle brackets and 0x20 asks for its domain.
    EXPECT_EQ(checkEmailAddress(L"Jane <jane@example.org>", 0x40 | 0x20, &domain), 0);
    EXPECT_STREQ(domain.getString(), L"example.org");
    StrStore none;
    // A store alone is not enough: without 0x20 it stays empty although the address is good.
    EXPECT_EQ(checkEmailAddress(L"jane@example.org", 0, &none), 0);
    EXPECT_TRUE(none.isEmpty());
}

TEST(EmailAddresses, ResultTextsAndKinds)
{
    // Codes 0 and 2 have no text, so a caller has to expect null here.
    EXPECT_EQ(getEmailCheckResultText(0), nullptr);
    EXPECT_EQ(getEmailCheckResultText(2), nullptr);
    EXPECT_STREQ(getEmailCheckResultText(-14), L"starts with whitespace (space or tab)");
    EXPECT_STREQ(getEmailCheckResultText(-1), L"contains bad syntax");
    // An unlisted code falls back on the general text of -1 instead of null.
    EXPECT_STREQ(getEmailCheckResultText(-99), L"contains bad syntax");
    EXPECT_STREQ(getEmailCheckResultText(-24), L"has one or more characters after '>'");
    // The sign does not decide: -11 and -14 are negative and still no errors, so callers must ask
    // this function and not compare with 0.
    for (int32_t code : {1, 3, 4, -11, -14})
        EXPECT_FALSE(isEmailCheckResultError(code)) << code;
    for (int32_t code : {-1, -3, -13, -24})
        EXPECT_TRUE(isEmailCheckResultError(code)) << code;
}

struct TelCase {
    const wchar_t *uri;
    int32_t messageId;       // -1: clean
    const wchar_t *problem;  // the errors or warnings text, or the notes of a clean URI
};

TEST(TelUris, ErrorsWarningsAndNotes)
{
    // The digit counts include the country code: +1-555-0123 has 1 + 3 + 4 = 8 where 11 are
    // expected, and +4412345678901234 has 16 where 15 are the maximum. Extra characters are quoted
    // up to a limit: of the long path in the last case 29 characters are shown, then three dots.
    const TelCase cases[] = {
        {L"tel:+1-201-555-0123", -1, L""},
        {L"TEL:+1-201-555-0123", -1, L""},
        {L"  tel:+1-201-555-0123 ", -1, L""},
        {L"tel:+1-555-0123", 2018012703, L"expected 11 digits (including country code) in phone number but has only 8"},
        {L"tel:+1-201-555-01234", 2018012703,
         L"expected 11 digits (including country code) in phone number but has 12"},
        {L"tel:+44 20", 2023062706, L"space character(s) found"},
        {L"tel:+44-20-79-46-09", -1, L""},
        {L"tel:+44-207", 2018012516, L"not enough digits (expected a minimum of 8 digits but only has 5)"},
        {L"tel:+4412345678901234", 2018012517, L"too many digits (expected a maximum of 15 digits but has 16)"},
        {L"tel:7042;phone-context=example", -1, L"not international (no '+' with an international call prefix)"},
        {L"tel:+(1)201-555-0123", -1, L""},
        {L"tel:+1(201-555-0123", 2018012505, L"mismatched parentheses (1 left, 0 right)"},
        {L"tel:+1-201-555-0123;ext=;x", 2018012508, L"missing extension after ;ext="},
        {L"tel:+1-201-555-0123;ext=1;ext=2", 2018012700, L"the ext parameter appears more than once"},
        {L"tel:+1-201-555-0123;isub=;", -1, L""},
        {L"tel:+1-201-555-0123;isub=%zz", 2018012509, L"missing subaddress after ;isub="},
        {L"tel:+1-201-555-0123;isub=1;isub=2", -1, L""},  // the reserved ';' belongs to the first value
        {L"tel:+1-201-555-0123;=1", 2018012513, L"bad parameter name after ';'"},
        {L"tel:+1-201-555-0123;foo=", 2018012511, L"missing parameter value after '='"},
        {L"tel:+1-201-555-0123;foo={", 2018012512, L"bad parameter value after '='"},
        {L"tel:+1-201-555-0123;", 2018012510, L"missing parameter name after ';'"},
        {L"tel:+1-201-555-0123;a;b=%41", -1, L""},
        {L"tel:abc", -1,
         L"not international (no '+' with an international call prefix); contains hexadecimal phone digits"},
        {L"tel:", 2018012503, L"missing telephone number after tel:"},
        {L"mailto:x", 2018012504, L"does not begin with tel:"},
        {L"tel:+", 2018012506, L"missing global telephone number after +"},
        {L"tel:+-", 2018012507, L"missing required digit(s)"},
        {L"tel:555!", 2018012514, L"extra characters \"!\" after the telephone number"},
        {L"tel:+1-201-555-0123/abcdefghijklmnopqrstuvwxyz0123456789", 2018012514,
         L"extra characters \"/abcdefghijklmnopqrstuvwxyz01...\" after the telephone number"},
    };
    for (const TelCase &c : cases) {
        TelUriParser parser(c.uri);
        EXPECT_EQ(parser.getMessageId(), c.messageId) << c.uri;
        StrStore text;
        // Errors are read before warnings and warnings before notes, so a URI with several kinds
        // shows only the gravest.
        if (parser.hasError())
            parser.errors.getText(text);
        else if (parser.hasWarning())
            parser.warnings.getText(text);
        else
            parser.notes.getText(text);
        EXPECT_STREQ(text.getString(), c.problem) << c.uri;
        // Notes do not make a URI unclean: "tel:abc" has two of them and still counts as clean
        // with the id -1.
        EXPECT_EQ(parser.isClean(), c.messageId == -1) << c.uri;
    }
    EXPECT_TRUE(TelUriParser(nullptr).hasError());
}

struct SmsCase {
    const wchar_t *uri;
    const wchar_t *problem;  // null: valid
};

TEST(SmsUris, ValidityAndProblemTexts)
{
    // The recipients are read one by one, so "sms:5," fails for the number missing after the
    // comma, and the text quotes the number at fault. "+1-510-555" has 1 + 3 + 3 = 7 digits. Two
    // problems of one number are joined by a semicolon, as "5(;ext=" shows.
    const SmsCase cases[] = {
        {L"sms:+1-510-555-0101", nullptr},
        {L"SMS:+1-510-555-0101", nullptr},
        {L"sms:+1-510-555-0101,+1-510-555-0102?body=hello", nullptr},
        {L"sms:510-555-0101", nullptr},
        {L"sms:+44-20-7946-0958;ext=12", nullptr},
        {L"sms:+1-510-555-0101?body=hi%20there&x=y", nullptr},
        {L"sms:+1-510-555", L"error in number \"+1-510-555\": expected 11 digits in phone number but has only 7"},
        {L"sms:", L"missing phone number"},
        {L"sms:+1-510-555-0101?body=a&body=b", L"more than one 'body' field specified"},
        {L"sms:+1-510-555-0101?body", L"missing '=' after field name"},
        {L"sms:+1-510-555-0101?bo dy=a", L"invalid field name character ' '"},
        {L"sms:+1-510-555-0101?body=a b", L"invalid field value character ' ' found (may need to be "
                                          L"percent-encoded with %20)"},
        {L"sms:+1-510-555-0101?body=a\u20ACb", L"invalid field value character '\u20AC' found"},
        {L"sms:+1-510-555-0101?", L"missing field after '?'"},
        {L"sms:+1-510-555-0101?body=a&", L"missing field after '&'"},
        {L"mailto:x", L"does not start with \"sms:\" (case-insensitive)"},
        {L"sms:+1-(510-555-0101", L"error in number \"+1-(510-555-0101\": mismatched parenthesis"},
        {L"sms:5;ext=1;ext=2", L"error in number \"5;ext=1;ext=2\": the extension appears more than once"},
        // Without a store an empty ext= is not read, so the first reading passes and stops at ';'.
        {L"sms:5;ext=", L"invalid character ';' found"},
        {L"sms:5;isub=1;isub=2", nullptr},  // the reserved ';' belongs to the first value
        {L"sms:5(;ext=", L"error in number \"5(;ext=\": bad or missing value for \"ext\"; mismatched parenthesis"},
        {L"sms:5;a=", L"error in number \"5;a=\": bad or missing value for a parameter value"},
        {L"sms:5!", L"invalid character '!' found"},
        {L"sms:5,", L"missing phone number"},
        {L"sms:5,x", L"error in number \"x\""},
    };
    for (const SmsCase &c : cases) {
        ErrorStore problems;
        const bool valid = checkSmsUri(c.uri, &problems);
        EXPECT_EQ(valid, c.problem == nullptr) << c.uri;
        // Asking for the problem texts must not change the verdict, so the call without a store
        // has to agree.
        EXPECT_EQ(checkSmsUri(c.uri, nullptr), valid) << c.uri;
        StrStore text;
        problems.getText(text);
        EXPECT_STREQ(text.getString(), c.problem != nullptr ? c.problem : L"") << c.uri;
    }
    EXPECT_FALSE(checkSmsUri(nullptr, nullptr));
}

TEST(HttpDates, OnlyTheFixedDateForm)
{
    // The fields are checked against fixed ranges, not against a calendar: 31 Feb, day 00 and year
    // 0000 pass. The weekday is not compared with the date either, since 31 Dec 9999 is a Friday.
    for (const wchar_t *good : {L"Sun, 06 Nov 1994 08:49:37 GMT", L"Mon, 00 Jan 0000 00:00:00 GMT",
                                L"Mon, 31 Feb 2021 00:00:00 GMT", L"Sat, 31 Dec 9999 23:59:59 GMT"})
        EXPECT_TRUE(StrStore(good).isHttpDate()) << good;
    // Hours end at 23 and minutes and seconds at 59, so a leap second written as 60 is refused.
    // Day and month names are matched with their case, and the two older HTTP date forms are
    // refused too.
    for (const wchar_t *bad :
         {L"Sun, 06 Nov 1994 08:49:37 UTC", L"Sun, 06 Nov 1994 08:49:37 GMT ", L"Sun, 32 Nov 1994 08:49:37 GMT",
          L"Sun, 06 Nov 1994 24:00:00 GMT", L"Sun, 06 Nov 1994 08:60:37 GMT", L"Sun, 06 Nov 1994 08:49:60 GMT",
          L"Sunday, 06-Nov-94 08:49:37 GMT", L"Sun Nov  6 08:49:37 1994", L"sun, 06 Nov 1994 08:49:37 GMT",
          L"Sun, 06 nov 1994 08:49:37 GMT", L"Sun, 06 Nov 94 08:49:37 GMT", L"Sun,06 Nov 1994 08:49:37 GMT", L""})
        EXPECT_FALSE(StrStore(bad).isHttpDate()) << bad;
    EXPECT_FALSE(StrStore(0, 0, 0).isHttpDate());
}

// How far a cursor function moves from the start of the text; -1 when it refuses.
template <typename F>
int consumed(F consume, const wchar_t *text)
{
    const wchar_t *cursor = text;
    if (!consume(cursor)) {
        // A function that refuses must leave the cursor where it was, so that its caller can try
        // another syntax from the same place.
        EXPECT_EQ(cursor, text) << text;
        return -1;
    }
    return static_cast<int>(cursor - text);
}

TEST(CssEscapes, EscapesAndIdentifiers)
{
    // The backslash, two digits and one closing space are 4 characters: the space belongs to the
    // escape, and "x" is left.
    EXPECT_EQ(consumed(consumeCssHexEscape, L"\\41 x"), 4);
    // At most six digits are taken, 1 + 6 = 7 characters, and the seventh digit is left as
    // ordinary text.
    EXPECT_EQ(consumed(consumeCssHexEscape, L"\\1234567"), 7);
    // A carriage return with its line feed closes the escape as one whitespace, 1 + 2 + 2 = 5. A
    // lone carriage return gives 1 + 2 + 1 = 4.
    EXPECT_EQ(consumed(consumeCssHexEscape, L"\\41\r\nx"), 5);
    EXPECT_EQ(consumed(consumeCssHexEscape, L"\\41\rx"), 4);
    EXPECT_EQ(consumed(consumeCssHexEscape, L"\\g"), -1);
    // A line break or form feed cannot be escaped, and a backslash at the end of the text has
    // nothing to escape.
    EXPECT_EQ(consumed(consumeCssEscape, L"\\\n"), -1);
    EXPECT_EQ(consumed(consumeCssEscape, L"\\\f"), -1);
    EXPECT_EQ(consumed(consumeCssEscape, L"\\"), -1);
    EXPECT_EQ(consumed(consumeCssEscape, L"\\g"), 2);
    EXPECT_EQ(consumed(consumeCssEscape, L"x"), -1);

    // An escape may open an identifier: \31 stands for the digit 1, which could not come first
    // unescaped, and the space after it belongs to the escape.
    for (const wchar_t *identifier : {L"-moz-box", L"_x", L"a\\:b", L"a\u00E9", L"a\u00A0b", L"\\31 a"})
        EXPECT_EQ(consumed(consumeCssIdentifier, identifier), static_cast<int>(wcslen(identifier))) << identifier;
    // U+00E9 is refused only as the first character, since it passes above after an "a". A leading
    // hyphen needs more than a digit, a second hyphen or the end of the text behind it.
    for (const wchar_t *other : {L"1a", L"-1a", L"--x", L"\u00E9", L"", L"-"})
        EXPECT_EQ(consumed(consumeCssIdentifier, other), -1) << other;
    // U+0085 lies below U+00A0, so the identifier ends after "a". The 1 is a success with one
    // character read, not a refusal.
    EXPECT_EQ(consumed(consumeCssIdentifier, L"a\u0085b"), 1);
    EXPECT_EQ(consumed(consumeCssIdentifier, L"ab cd"), 2);
    EXPECT_TRUE(isCssNonAscii(0xA0));
    EXPECT_FALSE(isCssNonAscii(0x9F));
}

}  // namespace
