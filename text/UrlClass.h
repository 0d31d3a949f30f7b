#pragma once
// One URL split into its parts, and the parser that fills them: the basic URL parser of the
// URL Standard in its form with relative schemes and scheme data, which records every parse
// error as a readable problem text instead of stopping at the first.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ErrorStore.h"
#include "core/PointerArrayManagerT.h"
#include "core/ProblemList.h"
#include "core/StrStore.h"
#include "core/StrStoreInline.h"

class UrlClass {
public:
    using PathList = PointerArrayManagerT<StrStore>;

    // Bits of the flag word.
    enum : uint32_t {
        relativeFlag = 0x1,
        atSeenFlag = 0x2,
        inBracketsFlag = 0x4,
        parsingFlag = 0x8,
        schemeUpperCaseFlag = 0x10,
    };

    UrlClass() = default;
    UrlClass(const StrStore &text, const UrlClass *base);
    UrlClass(const UrlClass &) = delete;
    UrlClass &operator=(const UrlClass &) = delete;
    UrlClass(UrlClass &&) noexcept = default;
    UrlClass &operator=(UrlClass &&) noexcept = default;
    ~UrlClass() = default;

    UrlClass &clear();
    void compact();

    // False on a fatal failure or a null text; every problem is recorded either way. A base
    // that has any problem is ignored.
    bool parse(const wchar_t *text, const UrlClass *base);
    bool parse(const StrStore &text, const UrlClass *base);
    // The state machine alone, on the record as it is.
    bool parseAux(const wchar_t *text, const UrlClass *base);
    bool parseAux(const StrStore &text, const UrlClass *base);

    // Flags: 1 leaves out the fragment, 2 the query. A data: URL writes nothing and sets
    // status bits 3; a record without a scheme writes nothing.
    StrStore &serialize(StrStore &out, uint32_t flags, int32_t *status) const;

    bool hasError() const { return problems != nullptr && problems->isSet(); }
    bool isValid() const { return !hasError(); }
    const wchar_t *getErrorText(StrStore &scratch) const;
    ErrorStore *getProblems() const { return problems.get(); }
    // The last parse's problems one by one, as the error record joins them (the first
    // kMaxListedProblems), and how many it found past those.
    const std::vector<std::wstring> &getProblemRows() const;
    uint64_t getUnlistedProblemCount() const { return problemCount.unlisted(); }

    // Parts; null when absent.
    const StrStore *getHost() const { return host.get(); }
    const StrStore *getHostLower() const { return hostLowerCopy ? hostLowerCopy.get() : host.get(); }
    const StrStoreInline *getPort() const { return port.get(); }
    const StrStore *getQuery() const { return query.get(); }
    const StrStore *getScheme() const { return scheme; }
    const PathList *getPath() const { return path.get(); }
    const StrStore *getFragment() const { return fragment.get(); }
    const StrStore *getSchemeData() const { return schemeData.get(); }
    const StrStore *getUserName() const { return userName.get(); }
    const StrStore *getPassword() const { return password.get(); }
    uint32_t getFlags() const { return flags; }

    bool hasPort() const { return port != nullptr && port->isNotEmpty(); }
    bool hasScheme() const { return scheme != nullptr && scheme->isNotEmpty(); }
    bool hasUserName() const { return userName != nullptr && userName->isNotEmpty(); }
    bool isRelative() const { return (flags & relativeFlag) != 0; }
    bool isDataScheme() const { return schemeIs(L"data"); }
    bool isFileScheme() const { return schemeIs(L"file"); }
    bool isMailtoScheme() const { return schemeIs(L"mailto"); }
    bool isHttpOrHttps() const { return schemeIs(L"http") || schemeIs(L"https"); }
    bool isHttps() const { return schemeIs(L"https"); }
    bool isPathEmpty() const { return path == nullptr || path->isEmpty(); }
    bool isRelativeScheme() const;
    const wchar_t *getDefaultPort() const;
    bool hostHasUpperCase() const { return hostLowerCopy != nullptr; }
    bool schemeHasUpperCase() const { return (flags & schemeUpperCaseFlag) != 0; }

    // Setters; each part is allocated on first use.
    void setScheme(const wchar_t *text);  // null gives no scheme
    void setScheme(const StrStoreBase &text);
    void setHost(const wchar_t *text);       // null frees host and its lower-case copy
    void setPort(const wchar_t *text);       // null frees it
    void setQuery(const wchar_t *text);      // null frees it
    void setFragment(const wchar_t *text);   // null frees it
    void setPassword(const wchar_t *text);   // null frees it
    void setPath(const PathList *segments);  // a deep copy; null frees it
    void appendPathSegment(const wchar_t *text);
    void appendPathSegment(const StrStoreBase &text);
    // Null and empty texts are ignored.
    void addProblem(const wchar_t *text);
    void addProblem(const StrStoreBase &text);
    void setAtSeen(bool on) { setFlag(atSeenFlag, on); }
    void setRelative(bool on) { setFlag(relativeFlag, on); }
    void setInBrackets(bool on) { setFlag(inBracketsFlag, on); }

    // What a parse of the text against a base of a relative scheme finds, when that can be
    // told without one: a relative reference of ASCII URL code points, with no authority, no
    // scheme and a '%' only before two hexadecimal digits, parses without a problem and keeps
    // the base's scheme. query: the reference holds a '?' before any '#' (one that holds
    // none keeps the base's query when it is empty or starts with '#', and has none else);
    // fragment: it holds a '#'. False when only the parser can tell.
    struct PlainReference {
        bool query = false;
        bool fragment = false;
    };
    static bool readPlainReference(const wchar_t *text, size_t n, PlainReference &found);

    // host = the parsed host text: a bracketed IPv6 address in its compressed form or a
    // checked domain; false on failure with the problem recorded on url (when given).
    static bool parseHost(StrStore &host, const wchar_t *input, UrlClass *url);

private:
    class Parser;
    friend class Parser;

    bool schemeIs(const wchar_t *name) const;
    void setFlag(uint32_t bit, bool on) { flags = on ? flags | bit : flags & ~bit; }
    StrStore &ensurePart(std::unique_ptr<StrStore> &part);
    void takeBaseParts(const UrlClass *base, bool withPath, bool withQuery);
    void flushPendingProblems();

    std::unique_ptr<ErrorStore> problems;
    std::unique_ptr<StrStore> host;
    // The lower-case host when host holds an ASCII capital; else null and host serves.
    std::unique_ptr<StrStore> hostLowerCopy;
    std::unique_ptr<StrStoreInline> port;
    std::unique_ptr<StrStore> schemeData;
    std::unique_ptr<StrStore> userName;
    const StrStore *scheme = nullptr;  // interned in the URL-scheme pool
    std::unique_ptr<StrStore> fragment;
    std::unique_ptr<StrStore> password;
    std::unique_ptr<StrStore> query;
    std::unique_ptr<PathList> path;
    uint32_t flags = 0;
    // While a parse runs, problems are collected here and handed to the error record once:
    // a hostile URL may have a problem per character. They stay for callers that weigh each.
    std::unique_ptr<std::vector<std::wstring>> problemRows;
    ProblemCounter problemCount;
};
