#pragma once
// The checkers of Content-Security-Policy, Feature-Policy and Permissions-Policy texts. They
// issue no messages: every problem becomes one text joined with ", " and a message type, put
// into the caller's details value under "checkmsgtext" and "checkmsgtype" (16 when any error
// was found, else 8) for the rule programs to report.
#include <cstdint>

#include "core/ProblemList.h"
#include "core/StrStore.h"
#include "core/StringArrayStore.h"

class ValEngine;
class VarStore;

class CspChecker {
public:
    enum : int { contextMeta = 1, contextHeader = 2 };
    // The kind of the current directive.
    enum : uint32_t { kindOther = 0, kindSourceList = 1, kindFrameAncestors = 2 };

    // Clears details and checks the policy. details also receives "directiveset", an array
    // keyed by the directive names met. The engine may be null.
    CspChecker(ValEngine *engine, VarStore &details, const wchar_t *policyText, int context);
    bool isValid() const { return valid; }

    void checkPolicy();
    void checkValueCharacters();
    void checkSourceExpressions();
    void checkValueCount();
    void checkDirectiveValues();

    StringArrayStore duplicates;  // of the current directive
    StringArrayStore values;      // of the current directive
    VarStore *details;
    StrStore name;  // the current directive as written
    StrStore policy;
    int64_t errors = 0;
    int64_t warnings = 0;
    StrStore messages;
    ProblemCounter listed;
    const wchar_t *valueText = L"";
    int context;
    uint32_t kind = kindOther;
    ValEngine *engine;
    bool valid = true;

private:
    // One trimmed, non-empty piece of the policy.
    void checkDirective(const StrStore &piece, VarStore &directiveSet);
    void addProblem(bool error, const StrStore &text);
    // 'directive "name" ' and the tail.
    void addDirectiveProblem(bool error, const wchar_t *tail, const wchar_t *quoted = nullptr,
                             const wchar_t *after = nullptr);
};

// One record for both policy checkers.
class PolicyChecker {
public:
    enum : int { modeHeader = 1 };  // several policies separated by commas; name=(allow-list)

    bool isValid() const { return valid; }

    StringArrayStore duplicates;  // of the current allow-list
    VarStore *details;
    StrStore policy;
    int64_t errors = 0;
    int64_t warnings = 0;
    StrStore messages;
    ProblemCounter listed;
    int mode;
    bool valid = true;

protected:
    PolicyChecker(VarStore &details, const wchar_t *policyText, int mode, bool permissions);

private:
    void check();
    void checkPolicyPart(const StrStore &part);
    void checkDirective(const StrStore &directive);
    void checkAllowList(const StrStore &feature, const StringArrayStore &list);
    void addProblem(bool error, const StrStore &text);
    bool header() const { return (mode & modeHeader) != 0; }

    bool permissions;  // Permissions-Policy, else Feature-Policy
};

class FeaturePolicyChecker : public PolicyChecker {
public:
    FeaturePolicyChecker(VarStore &details, const wchar_t *policyText, int mode)
        : PolicyChecker(details, policyText, mode, false)
    {}
};

class PermissionsPolicyChecker : public PolicyChecker {
public:
    PermissionsPolicyChecker(VarStore &details, const wchar_t *policyText, int mode)
        : PolicyChecker(details, policyText, mode, true)
    {}
};
