/*
 * Keeps one URL as separately owned parts and does the work around the parser: setting and copying
 * parts, collecting problems and writing the record back as text. A null part is absent, which is
 * not the same as an empty one. While parsingFlag is set, addProblem only collects rows;
 * flushPendingProblems clears the flag and hands them over as one joined text, and only then do
 * hasError and getErrorText reflect them. readPlainReference stands apart, since it judges a text
 * without filling a record.
 */
#include "text/UrlClass.h"

#include <array>
#include <cwchar>

#include "text/StringPoolStore.h"
#include "text/UrlCharacters.h"
#include "text/UrlHost.h"

UrlClass::UrlClass(const StrStore &text, const UrlClass *base)
{
    parse(text, base);
}

UrlClass &UrlClass::clear()
{
    fragment.reset();
    hostLowerCopy.reset();
    host.reset();
    problems.reset();
    problemRows.reset();
    problemCount.reset();
    password.reset();
    path.reset();
    port.reset();
    query.reset();
    schemeData.reset();
    userName.reset();
    // Only the pointer is dropped, because the text belongs to the scheme pool.
    scheme = nullptr;
    // This also clears parsingFlag, so a problem added afterwards goes straight to the error
    // record.
    flags = 0;
    return *this;
}

// The scheme is left out because its text is shared through the pool and not owned by this record.
void UrlClass::compact()
{
    for (std::unique_ptr<StrStore> *part :
         {&host, &hostLowerCopy, &schemeData, &userName, &fragment, &password, &query}) {
        if (*part)
            (*part)->shrinkToFit();
    }
    if (port)
        port->shrinkToFit();
    if (path) {
        for (uint64_t i = 0; i < path->getCount(); ++i) {
            if (StrStore *segment = path->get(i))
                segment->shrinkToFit();
        }
    }
    if (problems)
        problems->compact();
}

// Without an error the result is a shared empty text and scratch is not touched. Otherwise the
// result points into scratch, so it is good only while scratch lives and stays unchanged.
const wchar_t *UrlClass::getErrorText(StrStore &scratch) const
{
    if (!hasError())
        return StrStoreBase::emptyText();
    problems->getText(scratch);
    return scratch.getString();
}

bool UrlClass::schemeIs(const wchar_t *name) const
{
    if (scheme == nullptr)
        return false;
    // The comparison respects case. Equal lengths are required first, so wmemcmp stays inside both
    // texts and "http" does not match "https".
    size_t n = std::wcslen(name);
    return scheme->length() == n && std::wmemcmp(scheme->getString(), name, n) == 0;
}

bool UrlClass::isRelativeScheme() const
{
    return hasScheme() && isRelativeSchemeName(scheme->getString());
}

const wchar_t *UrlClass::getDefaultPort() const
{
    return scheme != nullptr ? getRelativeSchemeDefaultPort(scheme->getString()) : nullptr;
}

StrStore &UrlClass::ensurePart(std::unique_ptr<StrStore> &part)
{
    if (!part)
        part = std::make_unique<StrStore>();
    return *part;
}

void UrlClass::setScheme(const wchar_t *text)
{
    scheme = text != nullptr ? getUrlSchemePool().intern(text) : nullptr;
}

void UrlClass::setScheme(const StrStoreBase &text)
{
    scheme = getUrlSchemePool().intern(text);
}

void UrlClass::setHost(const wchar_t *text)
{
    // The old copy has to go even when a new host follows. getHostLower prefers the copy, so a
    // stale one would hide a new host that has no capitals.
    hostLowerCopy.reset();
    if (text == nullptr) {
        host.reset();
        return;
    }
    ensurePart(host).setString(text);
    // For "Example.COM" host keeps that spelling and the copy holds "example.com". A host without
    // capitals needs no second text.
    if (host->containsAsciiUpper()) {
        hostLowerCopy = std::make_unique<StrStore>(static_cast<const StrStoreBase &>(*host));
        hostLowerCopy->toLowerCase();
    }
}

void UrlClass::setPort(const wchar_t *text)
{
    if (text == nullptr) {
        port.reset();
        return;
    }
    if (port)
        port->setString(text);
    else
        port = std::make_unique<StrStoreInline>(text);
}

// An empty text is not the same as null: it leaves a query that is present but empty, which
// serialize writes as a lone '?'. The fragment follows the same rule with '#'.
void UrlClass::setQuery(const wchar_t *text)
{
    if (text == nullptr)
        query.reset();
    else
        ensurePart(query).setString(text);
}

void UrlClass::setFragment(const wchar_t *text)
{
    if (text == nullptr)
        fragment.reset();
    else
        ensurePart(fragment).setString(text);
}

void UrlClass::setPassword(const wchar_t *text)
{
    if (text == nullptr)
        password.reset();
    else
        ensurePart(password).setString(text);
}

void UrlClass::setPath(const PathList *segments)
{
    if (segments == nullptr) {
        path.reset();
        return;
    }
    // The copy is complete before path is replaced, so segments may even be this record's own
    // path. A null segment becomes an empty one, which keeps the count and the positions.
    auto copy = std::make_unique<PathList>();
    copy->reserve(segments->getCount());
    for (uint64_t i = 0; i < segments->getCount(); ++i) {
        const StrStore *segment = segments->get(i);
        copy->push(segment != nullptr ? new StrStore(static_cast<const StrStoreBase &>(*segment)) : new StrStore());
    }
    path = std::move(copy);
}

void UrlClass::appendPathSegment(const wchar_t *text)
{
    if (!path)
        path = std::make_unique<PathList>();
    // A null text still adds a segment, an empty one.
    path->push(new StrStore(text != nullptr ? text : L""));
}

void UrlClass::appendPathSegment(const StrStoreBase &text)
{
    if (!path)
        path = std::make_unique<PathList>();
    path->push(new StrStore(text));
}

void UrlClass::addProblem(const wchar_t *text)
{
    if (text == nullptr || text[0] == 0)
        return;
    if (flags & parsingFlag) {
        // Rows past the listing limit are not stored; they show up only in the unlisted count that
        // flushPendingProblems appends.
        if (!problemCount.admit())
            return;
        if (!problemRows)
            problemRows = std::make_unique<std::vector<std::wstring>>();
        problemRows->emplace_back(text);
        return;
    }
    ErrorStore::addProblemToHolder(&problems, text);
}

void UrlClass::addProblem(const StrStoreBase &text)
{
    addProblem(text.getString());
}

const std::vector<std::wstring> &UrlClass::getProblemRows() const
{
    // One shared empty list lets the function return a reference even when no row was ever
    // collected.
    static const std::vector<std::wstring> none;
    return problemRows ? *problemRows : none;
}

void UrlClass::flushPendingProblems()
{
    // Cleared before the early return, so that problems added after a parse without findings are
    // not collected as pending rows.
    flags &= ~parsingFlag;
    if (!problemRows || problemRows->empty())
        return;
    StrStore joined;
    for (const std::wstring &row : *problemRows) {
        if (joined.isNotEmpty())
            joined.append(L"; ");
        joined.append(row.c_str());
    }
    appendUnlistedProblems(joined, problemCount.unlisted(), L"; ");
    // A record that already holds an error gets the joined text as a further problem; otherwise
    // the text becomes its first one.
    if (problems && problems->isSet())
        problems->addProblem(joined);
    else {
        if (!problems)
            problems = std::make_unique<ErrorStore>();
        problems->setProblem(joined);
    }
}

namespace {

// The ASCII characters a plain reference takes without a second look: the URL code points but
// those that delimit a part or may end a scheme. The loop below runs on every link's value.
const std::array<bool, 128> kPlainAscii = [] {
    std::array<bool, 128> table{};
    // '#', '%' and the backslash come out false as well, since isUrlCodePoint refuses them. They
    // therefore reach the separate tests in readPlainReference.
    for (uint32_t c = 0; c < 128; c++)
        table[c] = c != ':' && c != '/' && c != '?' && isUrlCodePoint(c);
    return table;
}();

}  // namespace

bool UrlClass::readPlainReference(const wchar_t *text, size_t n, PlainReference &found)
{
    found = {};
    // A leading "//" starts an authority, a backslash is reported; a ':' before any '/', '?'
    // or '#' may end a scheme.
    if (n >= 2 && text[0] == L'/' && text[1] == L'/')
        return false;
    bool delimited = false;
    for (size_t i = 0; i < n; ++i) {
        const wchar_t c = text[i];
        if (c >= 0 && c < 0x80 && kPlainAscii[static_cast<size_t>(c)])
            continue;
        if (c >= 0x80 || c == L'\\')
            return false;
        if (c == L'%') {
            // The bound refuses an escape cut off by the end of the text, such as "%4". The two
            // digits are not skipped; the next rounds accept them as plain characters.
            if (i + 2 >= n || !isUrlHexDigit(static_cast<uint32_t>(text[i + 1])) ||
                !isUrlHexDigit(static_cast<uint32_t>(text[i + 2])))
                return false;
            continue;
        }
        if (c == L'#') {
            // A second '#' is a character of the fragment, and not a URL code point.
            if (found.fragment)
                return false;
            found.fragment = true;
            delimited = true;
            continue;
        }
        if (!isUrlCodePoint(static_cast<uint32_t>(c)))
            return false;
        // "a:b" is refused because "a" could be a scheme, while "./a:b" passes because the '/'
        // came before the colon.
        if (c == L':' && !delimited)
            return false;
        if (c == L'/' || c == L'?')
            delimited = true;
        // After a '#' the '?' is a character of the fragment, so "#a?b" reports a fragment and no
        // query.
        if (c == L'?' && !found.fragment)
            found.query = true;
    }
    return true;
}

// Makes host and port, and on request path and query, equal to those of the base. A part the base
// lacks is freed here too, and a null base frees all the requested parts. User name, password and
// scheme are not touched.
void UrlClass::takeBaseParts(const UrlClass *base, bool withPath, bool withQuery)
{
    if (base == nullptr) {
        setHost(nullptr);
        setPort(nullptr);
        if (withPath)
            setPath(nullptr);
        if (withQuery)
            setQuery(nullptr);
        return;
    }
    setHost(base->host ? base->host->getString() : nullptr);
    setPort(base->port ? base->port->getString() : nullptr);
    if (withPath)
        setPath(base->path.get());
    if (withQuery)
        setQuery(base->query ? base->query->getString() : nullptr);
}

StrStore &UrlClass::serialize(StrStore &out, uint32_t serializeFlags, int32_t *status) const
{
    if (status != nullptr)
        *status = 0;
    out.clear();
    if (isDataScheme()) {
        if (status != nullptr)
            *status |= 3;
        return out;
    }
    if (scheme == nullptr)
        return out;

    // One allocation for the whole text: hostile URLs can be megabytes long.
    size_t size = scheme->length() + 4;
    auto lengthOf = [](const auto &part) -> size_t { return part ? part->length() + 1 : 0; };
    size += lengthOf(userName) + lengthOf(password) + lengthOf(host) + 2 + lengthOf(port) + lengthOf(schemeData) +
            lengthOf(query) + lengthOf(fragment);
    if (path) {
        for (uint64_t i = 0; i < path->getCount(); ++i)
            size += lengthOf(path->get(i));
    }
    out.reserve(size + 1);

    out.append(*scheme);
    out.appendChar(L':');
    // This tests the record's own flags, not serializeFlags. The flag decides between the form
    // with authority and path and the form with plain scheme data.
    if (flags & relativeFlag) {
        out.append(L"//");
        // A password counts even when it is empty, so user "u" with an empty password gives "u:@".
        // An empty user name without a password writes no '@'.
        if ((userName && userName->isNotEmpty()) || password) {
            if (userName)
                out.append(*userName);
            if (password) {
                out.appendChar(L':');
                out.append(*password);
            }
            out.appendChar(L'@');
        }
        if (const StrStore *lower = getHostLower()) {
            // A bare address such as "::1" is compressed and gets its brackets here. A host that
            // parseHost stored already has brackets, fails this test and is written unchanged.
            if (isIPv6Address(lower->getString())) {
                StrStore compressed;
                normalizeIPv6Text(compressed, lower->getString(), 1);
                out.append(compressed);
            } else {
                out.append(*lower);
            }
        }
        if (port && port->isNotEmpty()) {
            out.appendChar(L':');
            out.append(*port);
        }
        // Written even without a path. The loop then puts a '/' only between segments, so "a" and
        // "b" give "/a/b".
        out.appendChar(L'/');
        if (path) {
            for (uint64_t i = 0; i < path->getCount(); ++i) {
                if (i > 0)
                    out.appendChar(L'/');
                if (const StrStore *segment = path->get(i))
                    out.append(*segment);
            }
        }
    } else if (schemeData) {
        out.append(*schemeData);
    }
    if (query && !(serializeFlags & 2)) {
        out.appendChar(L'?');
        out.append(*query);
    }
    if (fragment && !(serializeFlags & 1)) {
        out.appendChar(L'#');
        out.append(*fragment);
    }
    return out;
}
