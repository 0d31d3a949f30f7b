#pragma once
// E-mail addresses as found in mailto: links, form values and rule programs: 0 for a good
// address, a positive code for a valid one that may cause problems, a negative code for an
// error (-11 and -14 are reported as warnings but count as failures).
#include <cstdint>

class StrStore;

// Options of checkEmailAddress.
enum : uint32_t {
    emailCutQuery = 0x02,             // cut at the first '?' after the '@'
    emailStripMailto = 0x04,          // remove a leading "mailto:"
    emailNoHashPlaceholder = 0x08,    // "#...#" is not taken as a placeholder
    emailTemplatePlaceholder = 0x10,  // a template placeholder is accepted unchecked (code 2)
    emailDomainOut = 0x20,            // the domain part goes to the caller
    emailDisplayName = 0x40,          // "name <address>"
};

int32_t checkEmailAddress(const wchar_t *text, uint32_t options, StrStore *domain = nullptr);
// The first length characters are the local part: 0, 1 (apostrophe), 3 (special character)
// or a negative code.
int32_t checkEmailLocalPart(const wchar_t *text, uint64_t length);
// The text after the '@': 0, 4 (an address literal) or a negative code.
int32_t checkEmailDomain(const wchar_t *text);
// The text from '[': 4 or -23.
int32_t checkEmailAddressLiteral(const wchar_t *text);

// The problem text of a code (it follows the quoted address), or null for 0 and 2.
const wchar_t *getEmailCheckResultText(int32_t code);
// Every code is an error but 1, 3, 4, -11 and -14.
bool isEmailCheckResultError(int32_t code);
