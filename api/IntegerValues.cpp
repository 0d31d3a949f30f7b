/*
 * Reads and writes single numbers of a configuration, job or result, chosen by a handle and an
 * identifier. The public functions resolve the handle, and the object's kind picks the getter or
 * setter that knows its identifiers. Getters hand back an Answer with code and value apart, while
 * setters return their code directly. Some calls do more than touch one field: reading output
 * numbers completes the report first, and some writes change a second field or the document
 * itself.
 */
#include "api/IntegerValues.h"

#include "api/ConfigClass.h"
#include "api/Handles.h"
#include "api/InterfaceErrors.h"
#include "api/JobClass.h"
#include "api/ResultClass.h"
#include "api/ValueIdentifiers.h"
#include "config/CfgStore.h"
#include "text/CodePages.h"

namespace {

constexpr const wchar_t *kGet = L"ZEQGetInteger";
constexpr const wchar_t *kSet = L"ZEQSetInteger";

// Answers of the getters below: a value, or an error code already reported.
struct Answer {
    int32_t code = 0;
    // Stays -1 when there is no value to give. With code 0 that means the identifier is known but
    // has nothing behind it, or that the number really is -1.
    int64_t value = -1;
};

Answer value(int64_t v)
{
    return {0, v};
}

// Keeps -1 as the value beside the reported code, so a failed read also leaves -1 in the caller's
// variable.
Answer failGet(int32_t code)
{
    return {failValue(code, kGet, kReasonBadValueId), -1};
}

int32_t failSet(int32_t code)
{
    return failValue(code, kSet, kReasonBadValueId);
}

// Passing through uint32_t stops a set top bit from being sign-extended: a word of -1 reads as
// 4294967295, not as -1.
int64_t unsignedWord(int32_t word)
{
    return static_cast<uint32_t>(word);
}

// ---- Configuration (4000-4019) ----

Answer getConfigInteger(const ConfigClass &c, int32_t id)
{
    const CfgStore *store = c.getCfgStore();
    switch (id) {
    case kIntLineLength: return value(c.validator.lineLength);
    case kIntMaximumErrors: return value(c.validator.maximumErrors);
    case kIntMaximumWarnings: return value(c.validator.maximumWarnings);
    case kIntNetworkFlags: return value(c.network.flags);
    case kIntModeCount:
        // No store, or a store without a file, answers -1 with code 0, which keeps it apart from a
        // file that holds no modes and answers 0.
        if (!store || !store->hasFile())
            return {0, -1};
        return value(static_cast<int64_t>(store->getModeNames().getCount()));
    case kIntCfgStoreFlags: return store ? value(unsignedWord(store->getConfigFlags())) : Answer{0, -1};
    case kIntNone4007:
    case kIntNone4014: return {0, -1};
    case kIntHasMsgIdCfg: return value(c.getMsgIdCfgTree() ? 1 : 0);
    case kIntRedirectedLinksType: return value(c.linkChecking.redirectedLinksType);
    case kIntTidyTimeout: return value(c.tidy.timeout);
    case kIntNsgmlsTimeout: return value(c.nsgmls.timeout);
    case kIntPhpTimeout: return value(c.php.timeout);
    case kIntJavaScriptTimeout: return value(c.javascript.timeout);
    case kIntJsLintTimeout: return value(c.jslint.timeout);
    case kIntFastResponseTime: return value(c.linkChecking.fastResponseTime);
    case kIntSlowResponseTime: return value(c.linkChecking.slowResponseTime);
    case kIntJsHintTimeout: return value(c.jshint.timeout);
    default: return failGet(-3);
    }
}

int32_t setConfigInteger(ConfigClass &c, int32_t id, int32_t v)
{
    // Fewer numbers can be written than read: the network flags and the PHP timeout, for instance,
    // are rejected here with -3. Values are stored as given, without a range check.
    switch (id) {
    case kIntLineLength: c.validator.lineLength = v; return 0;
    case kIntMaximumErrors: c.validator.maximumErrors = v; return 0;
    case kIntMaximumWarnings: c.validator.maximumWarnings = v; return 0;
    // Accepted and ignored, with no error line. The set differs from the getter's: 4004 and 4016
    // are rejected on reading, and 4014 is rejected here.
    case kIntNone4004:
    case kIntNone4007:
    case kIntNone4016: return 0;
    // With 1 stored, writing 4 leaves 5, and writing 0 changes nothing. Without a store the value
    // is dropped and the answer is still 0.
    case kIntCfgStoreFlags:
        // Bits are only ever added here.
        if (CfgStore *store = c.getCfgStore())
            store->setConfigFlags(store->getConfigFlags() | v);
        return 0;
    case kIntRedirectedLinksType: c.linkChecking.redirectedLinksType = v; return 0;
    case kIntTidyTimeout: c.tidy.timeout = v; return 0;
    case kIntFastResponseTime: c.linkChecking.fastResponseTime = v; return 0;
    case kIntSlowResponseTime: c.linkChecking.slowResponseTime = v; return 0;
    default: return failSet(-3);
    }
}

// ---- Job (5000-5017) ----

Answer getJobInteger(const JobClass &job, int32_t id)
{
    const JobSettings &s = job.settings;
    // The line end style, the emptying and compacting requests and the encoding bits can be set
    // but not read, so they end in -4 here. The encoding bits are visible through
    // kIntDocumentFlags.
    switch (id) {
    case kIntInputKind: return value(s.inputKind);
    case kIntJobType: return value(s.jobType);
    case kIntModeIndex: return value(s.modeIndex);
    case kIntJobFlags: return value(s.jobFlags);
    case kIntDocumentLines: return value(job.document.getLineCount());
    case kIntDocTypeFlags: return value(s.docTypeFlags);
    case kIntCodePage: return value(s.codePage);
    case kIntFileKind: return value(s.fileKind);
    case kIntDocumentWord: return value(job.document.getHostWord());
    case kIntDocumentFlags: return value(s.documentFlags);
    case kIntLineOffset: return value(s.lineOffset);
    case kIntFormatFlags: return value(s.formatFlags);
    case kIntLoadOptions: return value(s.loadOptions);
    case kIntNone5017: return {0, -1};
    default: return failGet(-4);
    }
}

int32_t setJobInteger(JobClass &job, int32_t id, int32_t v)
{
    JobSettings &s = job.settings;
    // The same 32 bits without a sign, for the flag fields and the bit tests below; v = -1 becomes
    // 0xFFFFFFFF.
    const uint32_t word = static_cast<uint32_t>(v);
    switch (id) {
    case kIntInputKind: s.inputKind = v; return 0;
    case kIntJobType:
        s.jobType = v;
        // Type 5 also selects line end style 5, which JobClass::lineEndingText resolves from the
        // loaded file. A caller wanting another style must set it after the type. Leaving type 5
        // does not restore the earlier style.
        if (v == 5)
            s.lineEndStyle = 5;
        return 0;
    case kIntLineEndStyle: s.lineEndStyle = v; return 0;
    case kIntEmptyDocument:
        // Zero is the value that empties the document; other values answer 0 and change nothing.
        if (v == 0)
            job.document.reset(0);
        return 0;
    case kIntModeIndex: s.modeIndex = v; return 0;
    // Replaces the whole word, including the kJobUnicodeCodePage bit that setting the code page
    // maintains. Written after the code page, it overrides that bit.
    case kIntJobFlags: s.jobFlags = word; return 0;
    case kIntDocTypeFlags: s.docTypeFlags = word; return 0;
    // The flag follows the code page in both directions, so moving from a Unicode page to another
    // one clears it again.
    case kIntCodePage:
        s.codePage = v;
        if (isUnicodeCodePage(v))
            s.jobFlags |= kJobUnicodeCodePage;
        else
            s.jobFlags &= ~uint32_t{kJobUnicodeCodePage};
        return 0;
    case kIntCompactJob:
        if (v != 0)
            job.compact();
        return 0;
    case kIntFileKind: s.fileKind = v; return 0;
    case kIntDocumentWord: job.document.setHostWord(v); return 0;
    case kIntDocumentFlags: s.documentFlags = word; return 0;
    case kIntEncodingBits:
        // The first of 1, 2, 4 and 8 that the value holds; 8 is never cleared here.
        s.documentFlags &= ~uint32_t{kDocumentUtf8Bom | kDocumentUtf16BeBom | kDocumentUtf16LeBom};
        // Stopping at the lowest matching bit adds at most one. For v = 6 the test of 1 fails, 2
        // matches and is set, and 4 is never looked at. For v = 0 nothing is added after the
        // clearing above.
        for (uint32_t bit : {1u, 2u, 4u, 8u}) {
            if (word & bit) {
                s.documentFlags |= bit;
                break;
            }
        }
        return 0;
    case kIntLineOffset: s.lineOffset = v; return 0;
    case kIntFormatFlags: s.formatFlags = word; return 0;
    case kIntLoadOptions: s.loadOptions = v; return 0;
    case kIntNone5017: return 0;
    default: return failSet(-4);
    }
}

// ---- Result (6000-6025) ----

Answer getResultInteger(ResultClass &r, int32_t id)
{
    const MsgStore *m = r.messages.get();
    // Takes the place of the counts when the result has no messages, so the cases below need no
    // null test. It must stay in scope as long as the two references that may refer to it.
    const MsgStore::TypeCounts none;
    const MsgStore::TypeCounts &counts = m ? m->counts : none;
    const MsgStore::TypeCounts &tidy = m ? m->tidyCounts : none;
    switch (id) {
    case kIntErrors: return value(counts.errors);
    case kIntWarnings: return value(counts.warnings);
    // Completing comes before counting, otherwise the number would describe unfinished text. The
    // code page and byte order mark of the output follow the same order below.
    case kIntOutputLines: completeReport(r); return value(r.outputText.getLineCount());
    case kIntMessageCount: return value(m ? static_cast<int64_t>(m->count()) : 0);
    case kIntStructureLines: completeStructureText(r); return value(r.structureText.getLineCount());
    case kIntTagNameCount: return value(r.structure ? static_cast<int64_t>(r.structure->getNameCount()) : 0);
    case kIntPlainMessages: return value(counts.messages);
    case kIntComments: return value(counts.comments);
    case kIntAlwaysMinus6009:
    case kIntAlwaysMinus6020: return value(-1);
    case kIntTidyErrors: return value(tidy.errors);
    case kIntTidyWarnings: return value(tidy.warnings);
    case kIntTidyMessages: return value(tidy.messages);
    case kIntTidyComments: return value(tidy.comments);
    // Widening the first operand makes the whole sum run in 64 bits, so four large counts cannot
    // overflow a 32-bit integer.
    case kIntTidyTotal: return value(int64_t{tidy.errors} + tidy.warnings + tidy.messages + tidy.comments);
    case kIntResolveStatus: return value(r.resolveStatus);
    case kIntZero6018:
    case kIntZero6019: return value(0);
    case kIntCssErrors: return value(m ? static_cast<int64_t>(m->cssErrorCount) : 0);
    case kIntOutputCodePage: completeReport(r); return value(r.outputText.getCodePage());
    case kIntOutputByteOrderMark: completeReport(r); return value(r.outputText.hasByteOrderMark() ? 1 : 0);
    case kIntContextWidth: return value(r.getContextWidth());
    default: return failGet(-5);
    }
}

int32_t setResultInteger(ResultClass &r, int32_t id, int32_t v)
{
    switch (id) {
    case kIntNone6005: return 0;
    // Collapsing runs for v == 1 alone. Other values answer 0, which looks the same as a run that
    // removed no line.
    case kIntCollapseBlankLines: return v == 1 ? static_cast<int32_t>(r.outputText.collapseBlankLines()) : 0;
    case kIntDecodeReferences:
        if (v == 1)
            r.outputText.decodeReferencesInLines();
        return 0;
    // Compacting accepts each nonzero value, while collapsing and decoding insist on exactly 1.
    case kIntCompactResult:
        if (v != 0)
            r.compact();
        return 0;
    case kIntContextWidth: r.setContextWidth(v); return 0;
    default: return failSet(-5);
    }
}

}  // namespace

int32_t ZEQGetInteger(int64_t handle, int32_t id, int64_t *out)
{
    // The pointer is tested before it is written through. The -1 is then stored ahead of the
    // handle lookup, so a bad handle does not leave the caller's old number in place.
    if (out == nullptr)
        return failValue(-6, kGet, kReasonNullValuePointer);
    *out = -1;
    ValidatorBaseClass *object = getHandle(handle);
    if (object == nullptr)
        return failValue(-2, kGet, kReasonBadHandle);
    Answer answer;
    switch (object->kind) {
    case ValidatorBaseClass::kindConfig: answer = getConfigInteger(*static_cast<ConfigClass *>(object), id); break;
    case ValidatorBaseClass::kindJob: answer = getJobInteger(*static_cast<JobClass *>(object), id); break;
    case ValidatorBaseClass::kindResult: answer = getResultInteger(*static_cast<ResultClass *>(object), id); break;
    default: return failValue(-2, kGet, kReasonBadHandle);
    }
    *out = answer.value;
    return answer.code;
}

int32_t ZEQSetInteger(int64_t handle, int32_t id, int32_t value)
{
    ValidatorBaseClass *object = getHandle(handle);
    if (object == nullptr)
        return failValue(-2, kSet, kReasonBadHandle);
    // The setter's answer passes through unchanged, so a positive number can come back as well as
    // 0 or a negative code.
    switch (object->kind) {
    case ValidatorBaseClass::kindConfig: return setConfigInteger(*static_cast<ConfigClass *>(object), id, value);
    case ValidatorBaseClass::kindJob: return setJobInteger(*static_cast<JobClass *>(object), id, value);
    case ValidatorBaseClass::kindResult: return setResultInteger(*static_cast<ResultClass *>(object), id, value);
    default: return failValue(-2, kSet, kReasonBadHandle);
    }
}

int64_t ZEQGetIntegerValue(int64_t handle, int32_t id)
{
    int64_t out = -1;
    int32_t code = ZEQGetInteger(handle, id, &out);
    // Code and value share one number here: a line offset of -4 and a rejected job identifier both
    // answer -4. A caller that must tell them apart needs ZEQGetInteger.
    return code < 0 ? code : out;
}
