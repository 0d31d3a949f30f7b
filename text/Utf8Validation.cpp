/*
 * Finds the first ill-formed UTF-8 sequence in a byte buffer and picks the message that explains
 * it. The lead byte selects one of the constant LeadForm rows, which give the sequence length, the
 * range allowed for the second byte and a message per faulty position. findInvalidUtf8 steps from
 * sequence to sequence with these rows and stops at the first fault, so later faults go
 * unreported.
 */
#include "text/Utf8Validation.h"
#include "core/TextRows.h"

#include <cstring>

namespace {

// One lead-byte class of the Unicode Standard's table of well-formed byte sequences.
struct LeadForm {
    // Only the second byte has its own range; the third and fourth are held to 80..BF in the loop.
    // The narrowed ranges keep out overlong forms, surrogates and values above U+10FFFF.
    unsigned char secondLow, secondHigh;
    int length;
    const wchar_t *tooShort;
    const wchar_t *bad[3];  // a bad 2nd, 3rd and 4th byte
};

const LeadForm formC2 = {
    0x80, 0xBF, 2, textRow(TextRow::utf8AfterC2DfByte2Short), {textRow(TextRow::utf8AfterC2DfByte2), nullptr, nullptr}};
// E0 A0 80 is U+0800, the first code point that needs three bytes; a second byte below A0 would be
// an overlong form.
const LeadForm formE0 = {0xA0,
                         0xBF,
                         3,
                         textRow(TextRow::utf8AfterE0MissingBytes),
                         {textRow(TextRow::utf8AfterE0Byte2), textRow(TextRow::utf8AfterE0Byte3), nullptr}};
const LeadForm formE1 = {0x80,
                         0xBF,
                         3,
                         textRow(TextRow::utf8AfterE1EcMissingBytes),
                         {textRow(TextRow::utf8AfterE1EcByte2), textRow(TextRow::utf8AfterE1EcByte3), nullptr}};
// ED 9F BF is U+D7FF; from ED A0 on, the sequence would encode a surrogate.
const LeadForm formED = {0x80,
                         0x9F,
                         3,
                         textRow(TextRow::utf8AfterEdMissingBytes),
                         {textRow(TextRow::utf8AfterEdByte2), textRow(TextRow::utf8AfterEdByte3), nullptr}};
const LeadForm formEE = {0x80,
                         0xBF,
                         3,
                         textRow(TextRow::utf8AfterEeEfMissingBytes),
                         {textRow(TextRow::utf8AfterEeEfByte2), textRow(TextRow::utf8AfterEeEfByte3), nullptr}};
const LeadForm formF0 = {
    0x90,
    0xBF,
    4,
    textRow(TextRow::utf8AfterF0MissingBytes),
    {textRow(TextRow::utf8AfterF0Byte2), textRow(TextRow::utf8AfterF0Byte3), textRow(TextRow::utf8AfterF0Byte4)}};
const LeadForm formF1 = {
    0x80,
    0xBF,
    4,
    textRow(TextRow::utf8AfterF1F2MissingBytes),
    {textRow(TextRow::utf8AfterF1F2Byte2), textRow(TextRow::utf8AfterF1F2Byte3), textRow(TextRow::utf8AfterF1F2Byte4)}};
// F4 8F BF BF is U+10FFFF, the last code point.
const LeadForm formF4 = {
    0x80,
    0x8F,
    4,
    textRow(TextRow::utf8AfterF4MissingBytes),
    {textRow(TextRow::utf8AfterF4Byte2), textRow(TextRow::utf8AfterF4Byte3), textRow(TextRow::utf8AfterF4Byte4)}};

const wchar_t *const badLeadByte = textRow(TextRow::utf8ExpectedRanges);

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
    // Left over are 80..BF (continuation bytes), C0 and C1 (overlong forms) and F5..FF.
    return nullptr;
}

}  // namespace

uint64_t findInvalidUtf8(const void *bytes, uint64_t length, const wchar_t **reason, int32_t *faultyByte)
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
            // A set top bit in any of the eight bytes fails the test, whatever the host's byte
            // order. The word is filled with memcpy because p + i need not be aligned.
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
        // This must come before the reads of the following bytes, which would otherwise run past
        // the buffer. It also decides the message: E2 41 at the very end counts as too short, not
        // as a bad second byte.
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
        // k stopped at the bad byte's index: for E2 82 41 it is 2, giving bad[1] and faulty byte
        // 3.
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
