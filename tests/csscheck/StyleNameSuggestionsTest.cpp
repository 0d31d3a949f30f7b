// Suggestions for unknown property and media feature names, asked directly and as the unknown
// name messages word them; the url() links of style attributes with the insecure-content note.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/StrStoreEx.h"
#include "csscheck/StyleChecker.h"
#include "engine/EngineOptionTests.h"
#include "tests/engine/EngineMessagesFixture.h"

namespace {

// Fixture for two routes to the same suggestions: property() and feature() ask the checker
// directly and return its answer, while check() runs a whole style sheet so that texts() can read
// back the wording of the stored messages. Messages add up within a test, so a second check is
// read together with the first one's results.
class NameSuggestions : public EngineMessages {
protected:
    std::string property(const wchar_t *name)
    {
        // The store starts without text and is filled only when there is a suggestion. A null
        // string is turned into an empty one, so a row expecting "" means that nothing was
        // suggested.
        StrStore out;
        checker->suggestPropertyName(out, StrStore(name), nullptr);
        return narrow(out.getString() != nullptr ? out.getString() : L"");
    }
    std::string feature(const wchar_t *name)
    {
        StrStore out;
        checker->suggestMediaFeature(out, name);
        return narrow(out.getString() != nullptr ? out.getString() : L"");
    }
    // Parses the text as a <style> element's content and checks it.
    void check(const wchar_t *css)
    {
        StrStoreEx text{StrStore(css)};
        text.setBaseLoc(LocStore(1, 1));
        checker->parseStyleElement(text, false);
        checker->checkStyleRules();
    }
    // Returns the stored messages as narrow text, in the order all() gives them. An id of 0
    // selects every message; another id keeps only the messages carrying it.
    std::vector<std::string> texts(int32_t id = 0)
    {
        std::vector<std::string> list;
        for (MessageClass *m : all())
            if (id == 0 || m->getMsgId() == id)
                list.push_back(text(m));
        return list;
    }

    // Built on the inherited engine, which is constructed before this member and destroyed after
    // it, so the pointer stays valid. GoogleTest makes a new fixture for each test, hence no
    // checker state passes from one test to the next.
    std::unique_ptr<StyleChecker> checker = std::make_unique<StyleChecker>(&engine);
};

TEST_F(NameSuggestions, UnknownPropertyNames)
{
    struct Case {
        const wchar_t *name;
        const char *suggestion;
    };
    // One checker answers all the rows in turn, so a row must not depend on those before it.
    // "mozfoo" pairs with "mozbox-sizing": both start with a vendor prefix lacking its dashes, but
    // "foo" is no property, so nothing is suggested.
    const Case cases[] = {
        // Replacements, then the closest name.
        {L"colour", "color"},
        {L"bgcolor", "background-color"},
        {L"border-radious", "border-radius"},
        // The key table: hyphens dropped, ASCII case folded.
        {L"text-color", "color"},
        {L"textcolor", "color"},
        {L"Font-Color", "color"},
        {L"align", "\"float\" or \"text-align\""},
        {L"cell-spacing", "border-spacing"},
        {L"background-position-x", "background-position-x"},
        {L"textkashida", "text-kashida-space"},
        // A vendor prefix without its dashes, when the rest is a property name as written.
        {L"webkit-box-shadow", "-webkit-box-shadow"},
        {L"webkittransform", "-webkit-transform"},
        {L"mozbox-sizing", "-moz-box-sizing"},
        {L"mozfoo", ""},
        // Too little in common.
        {L"xy", ""},
        {L"zzqq", ""},
        {L"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(property(c.name), c.suggestion) << narrow(c.name);
}

TEST_F(NameSuggestions, UnknownMediaFeatureNames)
{
    struct Case {
        const wchar_t *name;
        const char *suggestion;
    };
    // "min-hover" loses its prefix because hover is not a range feature and has no min- form.
    // "min-widht" in the message test below keeps it and becomes "min-width".
    const Case cases[] = {
        {L"widht", "width"},
        {L"prefers-colour-scheme", "prefers-color-scheme"},
        {L"Transform-3D", "-webkit-transform-3d"},
        {L"min-hover", "hover"},
        // A vendor prefix or a placeholder is never suggested.
        {L"-webkit-foo", ""},
        {L"-", ""},
        {L"min--", ""},
        {L"xy", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(feature(c.name), c.suggestion) << narrow(c.name);
    // The same answer again, from the run's memory of names asked.
    EXPECT_EQ(feature(L"widht"), "width");
}

TEST_F(NameSuggestions, TheUnknownNameMessagesWordTheSuggestion)
{
    check(L"p { colour: red; align: left; thickness: bold; zzqq: 1 }\n"
          L"@media (widht: 10px) { a { color: red } }\n"
          L"@media (zzqq) { a { color: red } }\n");
    // This local hides the fixture's all() for the rest of the test, so later messages have to be
    // fetched through texts().
    const std::vector<std::string> all = texts();
    // Compares whole messages, so an extra or missing sentence fails, while order and place play
    // no part.
    const auto has = [&](const std::string &expected) {
        for (const std::string &t : all)
            if (t == expected)
                return true;
        return false;
    };
    EXPECT_TRUE(has("The \"colour\" property is not a recognized property. Should this property be \"color\"?"));
    EXPECT_TRUE(has("The \"align\" property is not a recognized property. Should this property be \"float\" or "
                    "\"text-align\"?"));
    // The value says what was meant.
    EXPECT_TRUE(has("The \"thickness\" property is not a recognized property. Should this property be "
                    "\"font-weight\"?"));
    EXPECT_TRUE(has("The \"zzqq\" property is not a recognized property. Is it misspelled?"));
    EXPECT_TRUE(has("Bad or unknown media feature \"widht\". Should this be \"width\"?"));
    // The exact match also shows that the note about ignored media queries is absent here; it is
    // expected only after reference links are switched on below.
    EXPECT_TRUE(has("Bad or unknown media feature \"zzqq\"."));

    // A media attribute too; with reference links, a feature without a suggestion gets the note.
    option(kFlagOutput, kLinks, true);
    StrStoreEx media{StrStore(L"(min-widht: 1px) and (zzqq)")};
    media.setBaseLoc(LocStore(3, 1));
    checker->checkMediaQueryList(media, 0);
    const std::vector<std::string> unknown = texts(2010020202);
    // Stops the test when there are fewer than two messages, since size() - 2 is unsigned and
    // would wrap round to an index far outside the vector. It is a lower bound because messages of
    // the first check are still stored.
    ASSERT_GE(unknown.size(), 2u);
    EXPECT_EQ(unknown[unknown.size() - 2], "Bad or unknown media feature \"min-widht\". Should this be \"min-width\"?");
    EXPECT_EQ(unknown.back(), "Bad or unknown media feature \"zzqq\". Browsers should ignore media queries that "
                              "contain one or more unknown media features.");
}

TEST_F(NameSuggestions, InsecureLinksOnASecurePageAreNotedFiveTimes)
{
    // Begins and ends with a space, as it is joined between the quoted link and the closing
    // sentence about how often the message appears.
    const std::string sentence =
        " is not secure but this document was (or is presumed to be) securely requested with HTTPS. This may cause "
        "some browsers and user agents to display a security warning question about only viewing content that was "
        "delivered securely with HTTPS. Some browsers may not even load this content at all. Consider delivering "
        "this content using HTTPS. ";
    const LocStore where(2, 5);
    StyleChecker::checkInsecureLink(engine, L"http://a.example/", &where);
    EXPECT_TRUE(texts(2014091000).empty());  // not a secure page

    job.settings.documentFlags |= 0x100;
    setHttpsPage(engine, -1);
    // The last of these has no scheme and takes the page's own, so on an HTTPS page it is
    // requested securely.
    for (const wchar_t *url : {L"https://s.example/", L"data:image/png;base64,AA", L"//x.example/"})
        StyleChecker::checkInsecureLink(engine, url, &where);
    EXPECT_TRUE(texts(2014091000).empty());

    // The address is 20 characters plus 80 letters, 100 in all once the leading spaces are gone.
    // The note keeps 57 of them, the 20 and 37 letters, and adds three dots to make 60.
    const std::wstring longUrl = L"  http://long.example/" + std::wstring(80, L'a');
    for (const std::wstring &url :
         {longUrl, std::wstring(L"FTP://f.example/"), std::wstring(L"http://3.example/"),
          std::wstring(L"http://4.example/"), std::wstring(L"http://5.example/"), std::wstring(L"http://6.example/")})
        StyleChecker::checkInsecureLink(engine, url, &where);
    const std::vector<std::string> notes = texts(2014091000);
    ASSERT_EQ(notes.size(), 5u);
    const auto has = [&](const std::string &expected) {
        return std::find(notes.begin(), notes.end(), expected) != notes.end();
    };
    // White space normalised away, shortened to 60 characters.
    EXPECT_TRUE(has("The content link \"http://long.example/" + std::string(37, 'a') + "...\"" + sentence +
                    "This message is displayed up to 5 times."));
    EXPECT_TRUE(has("The content link \"FTP://f.example/\"" + sentence + "This message is displayed up to 5 times."));
    EXPECT_TRUE(has("The content link \"http://5.example/\"" + sentence +
                    "This is the last time this message will be displayed."));
    const std::vector<MessageClass *> stored = all();
    // back() is valid here because the assertion of five notes has already shown that the store is
    // not empty.
    EXPECT_EQ(stored.back()->getType(), MessageClass::typeWarning);
}

}  // namespace
