#include "text/Utf8Validation.h"

#include <cstring>

namespace {

// One lead-byte class of the Unicode Standard's table of well-formed byte sequences.
struct LeadForm {
    unsigned char secondLow, secondHigh;
    int length;
    const wchar_t *tooShort;
    const wchar_t *bad[3];  // a bad 2nd, 3rd and 4th byte
};

const LeadForm formC2 = {0x80, 0xBF, 2,
    L"After a first byte between C2 and DF, expecting a 2nd byte.",
    {L"After a first byte between C2 and DF, expecting a 2nd byte between 80 and BF", nullptr,
     nullptr}};
const LeadForm formE0 = {0xA0, 0xBF, 3,
    L"After a first byte of E0, expecting two following bytes.",
    {L"After a first byte of E0, expecting a 2nd byte between A0 and BF.",
     L"After a first byte of E0, expecting a 3nd byte between 80 and BF.", nullptr}};
const LeadForm formE1 = {0x80, 0xBF, 3,
    L"After a first byte between E1 and EC, expecting two following bytes.",
    {L"After a first byte between E1 and EC, expecting the 2nd byte between 80 and BF.",
     L"After a first byte between E1 and EC, expecting the 3rd byte between 80 and BF.",
     nullptr}};
const LeadForm formED = {0x80, 0x9F, 3,
    L"After a first byte of ED, expecting two following bytes.",
    {L"After a first byte of ED, expecting 2nd byte between 80 and 9F.",
     L"After a first byte of ED, expecting 3rd byte between 80 and BF.", nullptr}};
const LeadForm formEE = {0x80, 0xBF, 3,
    L"After a first byte between EE and EF, two following bytes.",
    {L"After a first byte between EE and EF, expecting 2nd byte between 80 and BF.",
     L"After a first byte between EE and EF, expecting 3rd byte between 80 and BF.", nullptr}};
const LeadForm formF0 = {0x90, 0xBF, 4,
    L"After a first byte of F0, expecting three following bytes.",
    {L"After a first byte of F0, expecting 2nd byte between 90 and BF.",
     L"After a first byte of F0, expecting 3rd byte between 80 and BF.",
     L"After a first byte of F0, expecting 4th byte between 80 and BF."}};
const LeadForm formF1 = {0x80, 0xBF, 4,
    L"After a first byte of F1, F2, or F3, expecting three following bytes.",
    {L"After a first byte of F1, F2, or F3, expecting a 2nd byte between 80 and BF.",
     L"After a first byte of F1, F2, or F3, expecting a 3rd byte between 80 and BF.",
     L"After a first byte of F1, F2, or F3, expecting a 4th byte between 80 and BF."}};
const LeadForm formF4 = {0x80, 0x8F, 4,
    L"After a first byte of F4, expecting three following bytes.",
    {L"After a first byte of F4, expecting 2nd byte between 80 and 8F.",
     L"After a first byte of F4, expecting 3rd byte between 80 and BF.",
     L"After a first byte of F4, expecting 4th byte between 80 and BF."}};

const wchar_t *const badLeadByte = L"Expecting bytes in the following ranges: 00..7F C2..F4.";

const LeadForm *leadForm(unsigned char b)
{
    if (b >= 0xC2 && b <= 0xDF)
        return &formC2;
    if (b == 0xE0)
        return &formE0;
    if (b >= 0xE1 && b <= 0xEC)
        return &formE1;
    if (b == 0xED)
        return &formED;
    if (b == 0xEE || b == 0xEF)
        return &formEE;
    if (b == 0xF0)
        return &formF0;
    if (b >= 0xF1 && b <= 0xF3)
        return &formF1;
    if (b == 0xF4)
        return &formF4;
    return nullptr;
}

}  // namespace

uint64_t findInvalidUtf8(const void *bytes, uint64_t length, const wchar_t **reason,
                         int32_t *faultyByte)
{
    const wchar_t *why = nullptr;
    int32_t which = 0;
    uint64_t i = 0;
    const auto *p = static_cast<const unsigned char *>(bytes);
    if (p == nullptr)
        length = 0;
    while (i < length) {
        // Documents are mostly ASCII: test eight bytes at a time.
        if (length - i >= 8) {
            uint64_t word;
            std::memcpy(&word, p + i, 8);
            if ((word & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        const LeadForm *form = leadForm(b);
        if (form == nullptr) {
            why = badLeadByte;
            which = 1;
            break;
        }
        if (length - i < static_cast<uint64_t>(form->length)) {
            why = form->tooShort;
            which = 1;
            break;
        }
        if (p[i + 1] < form->secondLow || p[i + 1] > form->secondHigh) {
            why = form->bad[0];
            which = 2;
            break;
        }
        int k = 2;
        for (; k < form->length; ++k) {
            if (p[i + k] < 0x80 || p[i + k] > 0xBF)
                break;
        }
        if (k < form->length) {
            why = form->bad[k - 1];
            which = k + 1;
            break;
        }
        i += static_cast<uint64_t>(form->length);
    }
    if (reason)
        *reason = why;
    if (faultyByte)
        *faultyByte = which;
    return why ? i : 0;
}
