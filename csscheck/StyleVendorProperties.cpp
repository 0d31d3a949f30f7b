// Vendor-prefixed and proprietary property names: each kind of prefix is reported a limited
// number of times a document (counters of the rule language, so that programs may read them);
// custom properties; and the warning for a form of a property that no browser supports.
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include "core/AsciiCase.h"
#include "core/StrStore.h"
#include "core/StringArrayStore.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleValueRunner.h"
#include "css/values/StyleVendorExtension.h"
#include "csscheck/StyleChecker.h"
#include "csscheck/StyleEngineReporter.h"
#include "csscheck/StylePlaces.h"
#include "csscheck/StylePropertyNoteState.h"
#include "csscheck/StylePropertyNotes.h"
#include "csscheck/StyleRunnerEngineHost.h"
#include "engine/CheckReport.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/MessageNotes.h"
#include "engine/MessageTable.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "vocab/SupportNotes.h"
#include "vocab/VendorPrefixes.h"

#ifndef QM_WEBKIT_STATUS_URL
// Can be set by the build. It has to stay a string literal, since it is joined to its neighbours
// at compile time where the page address is built.
#define QM_WEBKIT_STATUS_URL "https://webkit.org/status/"
#endif

namespace {

// Values of getVendorPrefixKind, where 0 means no prefix. Custom properties can carry kUnknownKind
// as well, which is why the code below tests for a leading "--" before it treats that kind as a
// vendor's.
constexpr uint32_t kAppleKind = 1, kKhtmlKind = 3, kMozKind = 4, kMsKind = 5, kOperaKind = 6, kWapKind = 7,
                   kWebkitKind = 8, kXvKind = 9, kUnknownKind = 10;
// Compared with the property id in addNoEffectNote, where this property has one more name to
// suggest than its prefixed forms.
constexpr uint32_t kPrintColorAdjust = 571;
// Limit for one written name together with one message id, so two forms of the same property are
// counted separately.
constexpr int64_t kNoEffectShown = 5;

// WebKit names the numbering does not know that WebKit itself has dropped.
const wchar_t *const kObsoleteWebKitNames[] = {
    L"-webkit-box-align",  L"-webkit-box-direction",     L"-webkit-box-flex",       L"-webkit-box-flex-group",
    L"-webkit-box-lines",  L"-webkit-box-ordinal-group", L"-webkit-box-orient",     L"-webkit-box-pack",
    L"-webkit-line-align", L"-webkit-line-box-contain",  L"-webkit-mask-box-image", L"-webkit-text-combine",
};

// The -webkit- names Firefox takes as well (the browser-compatibility data, THIRD_PARTY.md): not
// ones that work only in WebKit-based browsers.
const wchar_t *const kWebKitNamesFirefoxTakes[] = {
    L"-webkit-align-content",
    L"-webkit-align-items",
    L"-webkit-align-self",
    L"-webkit-animation",
    L"-webkit-animation-delay",
    L"-webkit-animation-direction",
    L"-webkit-animation-duration",
    L"-webkit-animation-fill-mode",
    L"-webkit-animation-iteration-count",
    L"-webkit-animation-name",
    L"-webkit-animation-play-state",
    L"-webkit-animation-timing-function",
    L"-webkit-appearance",
    L"-webkit-backface-visibility",
    L"-webkit-background-clip",
    L"-webkit-background-origin",
    L"-webkit-background-size",
    L"-webkit-border-bottom-left-radius",
    L"-webkit-border-bottom-right-radius",
    L"-webkit-border-top-left-radius",
    L"-webkit-border-top-right-radius",
    L"-webkit-box-shadow",
    L"-webkit-box-sizing",
    L"-webkit-filter",
    L"-webkit-flex",
    L"-webkit-flex-basis",
    L"-webkit-flex-direction",
    L"-webkit-flex-flow",
    L"-webkit-flex-shrink",
    L"-webkit-font-feature-settings",
    L"-webkit-justify-content",
    L"-webkit-mask-composite",
    L"-webkit-mask-position-x",
    L"-webkit-mask-position-y",
    L"-webkit-order",
    L"-webkit-perspective",
    L"-webkit-perspective-origin",
    L"-webkit-text-fill-color",
    L"-webkit-text-security",
    L"-webkit-text-stroke",
    L"-webkit-text-stroke-color",
    L"-webkit-text-stroke-width",
    L"-webkit-transform",
    L"-webkit-transform-origin",
    L"-webkit-transform-style",
    L"-webkit-transition",
    L"-webkit-transition-delay",
    L"-webkit-transition-duration",
    L"-webkit-transition-property",
    L"-webkit-transition-timing-function",
    L"-webkit-user-select",
};

// Compares whole names without regard to ASCII case. "-webkit-line-clamp" is not in the list;
// checkKnownPrefixedProperty exempts it by itself, in standards mode too.
bool isWebKitNameFirefoxTakes(std::wstring_view name)
{
    for (const wchar_t *known : kWebKitNamesFirefoxTakes)
        if (equalsAsciiNoCase(name, known))
            return true;
    return false;
}

// A match sends a name without a property id to checkKnownPrefixedProperty, where it gets the
// message for dropped names instead of the one for unknown names.
bool isObsoleteWebKitName(std::wstring_view name)
{
    for (const wchar_t *known : kObsoleteWebKitNames)
        if (equalsAsciiNoCase(name, known))
            return true;
    return false;
}

// An empty custom property value is accepted by the runner itself. What it holds is matched
// against no grammar: it may stand anywhere once substituted.
bool matchCustomPropertyValue(StyleObject &value)
{
    return matchDeclarationValue(value, StyleMatchOption::ownValueOnly);
}

// What one declaration's checks ask of the run.
struct VendorCheck {
    // The first three members are references, so the object must not outlive the call that fills
    // it. The two flags are read once, and all messages for the declaration agree on them.
    StyleChecker &checker;
    InterpreterW &interpreter;
    StyleObject &declaration;
    std::wstring name;  // as written
    bool standards;
    bool links;

    // The counter after its increment is within the limit.
    bool within(const std::wstring &counter, int64_t limit) const
    {
        // Asking already counts, even when the answer is no. Callers therefore put their other
        // conditions first, so that a declaration which gets no message leaves the limit
        // untouched.
        return checker.addMsgCount(counter.c_str()) <= limit;
    }

    // The row's message with an optional ending and the shown-times note (limit below 0: none).
    int32_t add(CheckMessage message, const StrStore &ending, int64_t shown, const CheckArgs &more = {}) const
    {
        // text1 is replaced by the property name whatever the caller set, while the other texts
        // pass through. They are plain pointers, so the strings behind them must live until this
        // returns.
        CheckArgs args = more;
        args.text1 = name.c_str();
        StrStore text = composeCheckMessage(message, args, {}, links);
        if (!ending.isEmpty())
            text.appendWord(ending);
        text.appendShownTimesNote(shown);
        const MessageTable::Row &row = MessageTable::check(message);
        const LocStore where = styleNamePlace(declaration);
        return addMessage(interpreter, static_cast<uint32_t>(row.flagsWord), row.msgId, checkMessageKind(row.type),
                          row.category, text, placeOrNone(where));
    }
};

// "-apple-", "-o-", "-wap-", "-xv-": up to three of each kind; a message the store did not keep
// does not use up the limit.
void checkProprietaryPrefix(VendorCheck &c)
{
    struct Proprietary {
        uint32_t kind;
        const wchar_t *counter;
        CheckMessage standards, other;
        bool unchecked;  // the value is not checked
        bool supportLink;
    };
    // Each row pairs a prefix kind with its counter and its two messages. The kinds differ from
    // row to row, so at most one row applies to a declaration, and a prefix without a row passes
    // through with no effect.
    static const Proprietary kinds[] = {
        {kAppleKind, L"cssdash_apple_proprietary_msgcount", CheckMessage::cssAppleProprietaryPropertyStd,
         CheckMessage::cssAppleProprietaryProperty, true, false},
        {kOperaKind, L"cssdash_o_proprietary_msgcount", CheckMessage::cssOperaProprietaryPropertyStd,
         CheckMessage::cssOperaProprietaryProperty, false, true},
        {kWapKind, L"cssdash_wap_proprietary_msgcount", CheckMessage::cssWapProprietaryPropertyStd,
         CheckMessage::cssWapProprietaryProperty, true, false},
        {kXvKind, L"cssdash_xv_proprietary_msgcount", CheckMessage::cssXvProprietaryPropertyStd,
         CheckMessage::cssXvProprietaryProperty, true, false},
    };
    constexpr int64_t limit = 3;
    for (const Proprietary &p : kinds) {
        if (p.kind != c.declaration.getVendorPrefixKind())
            continue;
        // Done before the limit is tested: the value of the fourth "-apple-" property has to stay
        // unchecked just as that of the first, although no message is given for it.
        if (p.unchecked)
            setVarUsed(c.declaration);
        if (!c.within(p.counter, limit))
            return;
        StrStore ending;
        if (p.supportLink)
            c.checker.appendSupportNote(ending, c.name.c_str(), 0);
        const int32_t answer = c.add(c.standards ? p.standards : p.other, ending, limit);
        // Bit 0x1 of the answer marks a message that was not kept. Its increment is taken back: a
        // counter that went from 2 to 3 returns to 2, and the next property of that kind can still
        // be reported.
        if ((answer & 0x1) != 0)
            addToIntVariable(c.interpreter, p.counter, -1);
        return;
    }
}

// Tries three groups in order: obsolete -khtml- names, obsolete -webkit- names, then one general
// note for each engine. The first two return, so a declaration gets at most one message here.
void checkKnownPrefixedProperty(VendorCheck &c, bool obsoleteWebKit, bool featureNotes, bool flag611)
{
    const uint32_t kind = c.declaration.getVendorPrefixKind();
    // A -khtml- name counts as obsolete unless the feature notes are on; with them on it goes on
    // to the general note in the switch.
    const bool obsoleteKonqueror = kind == kKhtmlKind && !featureNotes;
    // Outside standards mode and without the program flag, only the obsolete names go further; an
    // ordinary prefixed property ends here.
    if (!flag611 && !c.standards && !obsoleteWebKit && !obsoleteKonqueror)
        return;
    const bool animationSkip = c.checker.getEngine() != nullptr && isDocTypeFlag0x1000000(*c.checker.getEngine());
    const StrStore none;
    if (obsoleteKonqueror) {
        // Standards mode reports each occurrence without touching a counter, and -1 leaves out the
        // shown-times text. Otherwise every property name has its own limit of three.
        if (c.standards)
            c.add(CheckMessage::cssObsoleteKonquerorPropertyStd, none, -1);
        else if (c.within(L"css_khtml_obsolete_prop_" + c.name + L"_msgcount", 3))
            c.add(CheckMessage::cssObsoleteKonquerorProperty, none, 3);
        return;
    }
    if (obsoleteWebKit) {
        // Outside standards mode this name is let through when it takes part in a line clamp. The
        // return comes before the counter, so the exemption costs nothing of the limit.
        if (!c.standards && equalsAsciiNoCase(c.name, L"-webkit-box-orient") && servesLineClamp(c.declaration))
            return;
        // Only this name has a replacement sentence; for the others text2 comes from an empty
        // store.
        const StrStore replacement =
            equalsAsciiNoCase(c.name, L"-webkit-text-combine")
                ? composeCheckMessage(CheckMessage::cssObsoleteWebKitReplacement, {}, {L"combine"}, false)
                : StrStore();
        StrStore page(L"" QM_WEBKIT_STATUS_URL "#?search=");
        page.append(c.name.c_str());
        // Holds pointers into replacement and page, so both have to be declared outside the calls
        // and stay unchanged until the message is added.
        const CheckArgs more{.text2 = replacement.getString(), .text3 = page.getString()};
        if (c.standards)
            c.add(CheckMessage::cssObsoleteWebKitPropertyStd, none, -1, more);
        else if (c.within(L"css_webkit_obsolete_prop_" + c.name + L"_msgcount", 3))
            c.add(CheckMessage::cssObsoleteWebKitProperty, none, 3, more);
        return;
    }
    // Here the counter belongs to the whole prefix and not to the name, with a limit of one: after
    // a note on one -moz- property, other known -moz- properties get none.
    switch (kind) {
    case kKhtmlKind:
        if (c.within(L"cssknowndashkhtmlproprietary_msgcount", 1))
            c.add(c.standards ? CheckMessage::cssKonquerorPropertyStd : CheckMessage::cssKonquerorProperty, none, 1);
        break;
    case kMozKind:
        // Leaves before the counter is raised, so that the single note of this prefix stays
        // available for a later name.
        if (animationSkip && c.name == L"-moz-animation")
            break;
        if (c.within(L"cssknowndashmozproprietary_msgcount", 1))
            c.add(c.standards ? CheckMessage::cssMozillaPropertyStd : CheckMessage::cssMozillaProperty, none, 1);
        break;
    case kMsKind:
        if (animationSkip && c.name == L"-ms-animation")
            break;
        if (c.within(L"cssknowndashmsproprietary_msgcount", 1))
            c.add(c.standards ? CheckMessage::cssMicrosoftPropertyStd : CheckMessage::cssMicrosoftProperty, none, 1);
        break;
    case kWebkitKind:
        // -webkit-line-clamp is the one form every engine supports; outside standards mode the note
        // that the name is unlikely to work in Firefox waits for one Firefox does not take.
        if ((animationSkip && c.name == L"-webkit-animation") || c.name == L"-webkit-line-clamp" ||
            (!c.standards && isWebKitNameFirefoxTakes(c.name)))
            break;
        // Reached only by names that passed the exemptions above. Were the counter raised earlier,
        // an exempt name could use up the one note and hide the first name that deserves it.
        if (c.within(L"cssknowndashwebkitproprietary_msgcount", 1))
            c.add(c.standards ? CheckMessage::cssWebKitPropertyStd : CheckMessage::cssWebKitProperty, none, 1);
        break;
    // The "-apple-", "-o-", "-wap-" and "-xv-" kinds end here without a second message, since
    // checkProprietaryPrefix has already dealt with them.
    default: break;
    }
}

void checkUnknownPrefixedProperty(VendorCheck &c, StyleChecker::checkStyleDeclarationArgsClass &args, bool featureNotes,
                                  bool flag611)
{
    // The caller sends most custom properties straight to their note. This catches a "--" name
    // that has no property id but a prefix kind other than kUnknownKind.
    if (c.name.size() >= 2 && c.name[0] == L'-' && c.name[1] == L'-') {
        c.checker.noteCustomPropertyUsed(args);
        return;
    }
    const uint32_t kind = c.declaration.getVendorPrefixKind();
    const bool obsoleteKonqueror = kind == kKhtmlKind && !featureNotes;
    // An unknown vendor passes this test in every mode: "-foo-bar" is reported without any flag,
    // while an unknown -moz- name needs the flag or standards mode.
    if (!flag611 && !c.standards && kind != kUnknownKind && !obsoleteKonqueror)
        return;
    const StrStore none;
    if (obsoleteKonqueror) {
        // Counted in standards mode too, unlike the obsolete names that have a property id; the
        // mode changes only the message.
        if (c.within(L"css_prop_khtml_" + c.name + L"_msgcount", 3))
            c.add(c.standards ? CheckMessage::cssUnknownKonquerorObsoleteStd
                              : CheckMessage::cssUnknownKonquerorObsolete,
                  none, 3);
        return;
    }
    // These counters differ from those for known properties, so a document can get one note for a
    // known -moz- name and another for an unknown one.
    switch (kind) {
    case kKhtmlKind:
        if (c.within(L"cssunknowndashkhtmlproprietary_msgcount", 1))
            c.add(c.standards ? CheckMessage::cssUnknownKonquerorPropertyStd
                              : CheckMessage::cssUnknownKonquerorProperty,
                  none, 1);
        break;
    case kMozKind:
        if (c.within(L"cssunknowndashmozproprietary_msgcount", 1))
            c.add(c.standards ? CheckMessage::cssUnknownMozillaPropertyStd : CheckMessage::cssUnknownMozillaProperty,
                  none, 1);
        break;
    case kMsKind:
        if (c.within(L"cssunknowndashmsproprietary_msgcount", 1))
            c.add(c.standards ? CheckMessage::cssUnknownMicrosoftPropertyStd
                              : CheckMessage::cssUnknownMicrosoftProperty,
                  none, 1);
        break;
    case kWebkitKind:
        if (c.within(L"cssunknowndashwebkitproprietary_msgcount", 1))
            c.add(c.standards ? CheckMessage::cssUnknownWebKitPropertyStd : CheckMessage::cssUnknownWebKitProperty,
                  none, 1);
        break;
    case kUnknownKind:
        // Counted by name, so each unknown name can be reported three times. The test for an empty
        // name comes first and keeps it from raising a counter.
        if (!c.name.empty() && c.within(L"css_prop_unk_ven_id_" + c.name + L"_msgcount", 3))
            c.add(c.standards ? CheckMessage::cssUnknownVendorPropertyStd : CheckMessage::cssUnknownVendorProperty,
                  none, 3);
        break;
    default: break;
    }
}

}  // namespace

// Entry point for one declaration. Custom properties and the "-qor-" names leave early; the rest
// go through the check for proprietary prefixes and then through either the known or the unknown
// branch.
void StyleChecker::checkVendorPrefixedProperty(checkStyleDeclarationArgsClass &args)
{
    InterpreterW *interpreter = getInterpreter();
    if (interpreter == nullptr)
        return;
    StyleObject &declaration = args.getStyleObject();
    // A custom property ("--x": neither a vendor's nor a known name) goes straight to its note,
    // without copies of its name: some sheets hold thousands.
    const std::wstring_view view = args.getPropertyNameView();
    if (view.size() >= 2 && view[0] == L'-' && view[1] == L'-' && declaration.getVendorPrefixKind() == kUnknownKind &&
        declaration.getPropertyId() == 0) {
        noteCustomPropertyUsed(args);
        return;
    }
    const StrStore &written = args.getPropertyName();
    // The pseudo-properties by which the HTML checks run a grammar are no vendor's.
    if (written.getString() != nullptr && beginsWithAsciiNoCase(written.getString(), L"-qor-"))
        return;
    // Copies the name and reads the options. It is placed after the early returns, so custom
    // properties do not pay for it.
    VendorCheck c{*this,
                  *interpreter,
                  declaration,
                  std::wstring(written.getString() != nullptr ? written.getString() : L""),
                  isStandardsMode(),
                  isRefLinksOn()};
    // Does not end the check: a "-o-" name continues into the branch below, whose switch has no
    // case for it and so adds nothing.
    checkProprietaryPrefix(c);
    const bool featureNotes = valargs != nullptr && isOutputFlag0x800(*valargs);
    const bool flag611 = isProgramFlag(*interpreter, static_cast<uint32_t>(CssCheckerFlag::prefixedPropertyNotes));
    // Needed because some dropped names have no property id. Without this test they would go to
    // the unknown branch and lose the link to the status page.
    const bool obsoleteWebKit = declaration.getVendorPrefixKind() == kWebkitKind && isObsoleteWebKitName(c.name);
    if (declaration.getPropertyId() != 0 || obsoleteWebKit)
        checkKnownPrefixedProperty(c, obsoleteWebKit, featureNotes, flag611);
    else
        checkUnknownPrefixedProperty(c, args, featureNotes, flag611);
}

// Does two separate jobs: it sets and checks the value of every custom property it gets, then adds
// the note about their use, which has a limit of one. A suppressed note does not affect the first
// job.
void StyleChecker::noteCustomPropertyUsed(checkStyleDeclarationArgsClass &args)
{
    StyleObject &declaration = args.getStyleObject();
    // Comes before the run below, which works on the same declaration.
    setCustomPropertyValue(declaration);
    if (valargs != nullptr) {
        StyleRunnerEngineHost host(*valargs);
        // Has to stay in scope until runCheckFunc returns, since the declaration may have no
        // reporter of its own.
        const StyleReporterLoan loan(*valargs, declaration);
        runCheckFunc(host, declaration, matchCustomPropertyValue, 0);
    }
    InterpreterW *interpreter = getInterpreter();
    if (interpreter == nullptr || valargs == nullptr || !isFeatureNoteSlot(*valargs))
        return;
    // The limit is tested before the link, the name and the text are built, so in a sheet with
    // thousands of custom properties only the first pays for them.
    if (addMsgCount(customPropertyCounter) > 1)
        return;
    StrStore link(browserSupportBaseAddress());
    link.append(L"/css-variables");
    const std::wstring name(args.getPropertyName().getString() != nullptr ? args.getPropertyName().getString() : L"");
    StrStore text = composeCheckMessage(CheckMessage::cssCustomPropertyUsed,
                                        {.text1 = name.c_str(), .text2 = link.getString()}, {}, isRefLinksOn());
    text.appendShownTimesNote(1);
    const MessageTable::Row &row = MessageTable::check(CheckMessage::cssCustomPropertyUsed);
    const LocStore where = styleNamePlace(declaration);
    addMessage(*interpreter, static_cast<uint32_t>(row.flagsWord), row.msgId, InterpreterW::msgWarning, row.category,
               text, placeOrNone(where));
}

// The mask tells which forms do have an effect. The note names those the rule lacks or, when it
// has them all, says that this one adds nothing.
void StyleChecker::addNoEffectNote(StyleObject &declaration, uint32_t forms, int32_t messageId)
{
    const uint32_t kind = declaration.getVendorPrefixKind();
    // The declaration is itself one of the working forms, so there is nothing to say. For an
    // unprefixed name the test looks at the unprefixed bit.
    if ((getVendorPrefixMask(static_cast<int32_t>(kind)) & forms) != 0)
        return;
    InterpreterW *interpreter = getInterpreter();
    if (interpreter == nullptr)
        return;
    const std::wstring name(declaration.nameText());
    const StrStore *unprefixed = kind != 0 ? declaration.getUnprefixedName() : nullptr;
    // The bare name to which the prefixes are joined; a name without a prefix is its own base.
    const std::wstring rest =
        unprefixed != nullptr && unprefixed->getString() != nullptr ? std::wstring(unprefixed->getString()) : name;
    static const std::pair<uint32_t, const wchar_t *> kForms[] = {
        {StyleForm::unprefixed, L""}, {StyleForm::khtml, L"-khtml-"}, {StyleForm::moz, L"-moz-"},
        {StyleForm::ms, L"-ms-"},     {StyleForm::o, L"-o-"},         {StyleForm::webkit, L"-webkit-"},
    };
    std::vector<std::wstring> candidates;
    // For "-moz-hyphens" and a mask with ms and webkit, this gives "-ms-hyphens" and
    // "-webkit-hyphens", in the order of the table.
    for (const auto &[bit, prefix] : kForms)
        if ((forms & bit) != 0)
            candidates.push_back(prefix + rest);
    // An older name that differs by more than a prefix, so the mask has no bit for it and it is
    // added by hand.
    if (declaration.getPropertyId() == kPrintColorAdjust)
        candidates.emplace_back(L"color-adjust");
    if (!propertynotes)
        propertynotes = std::make_shared<PropertyNoteState>();
    StringArrayStore seen(-1), missing(-1);
    // Both lists are filled in one pass. The first lacking name still enters seen, and later ones
    // do not, so seen is complete and exact only while missing stays empty; the code below reads
    // it only in that case.
    for (const std::wstring &candidate : candidates) {
        // Without a rule nothing counts as declared, so every candidate becomes a missing one.
        const bool declared = declaration.rule != nullptr && propertynotes->hasName(*declaration.rule, candidate);
        if (missing.getCount() == 0)
            seen.appendString(candidate.c_str());
        if (!declared)
            missing.appendString(candidate.c_str());
    }
    // Replaces the row's own category in the message. The first value applies when ms is the only
    // bit in the mask; ms together with another form gives the second.
    const int32_t category = forms == StyleForm::ms ? 9 : 5;
    StrStore counter(L"CSSpropnoeffect_");
    counter.append(name.c_str()).append(L"_").appendLong(messageId < 0 ? 0 : messageId).append(L"_msgcount");
    const LocStore where = styleNamePlace(declaration);
    if (addMsgCount(counter) <= kNoEffectShown) {
        constexpr CheckMessage row = CheckMessage::cssNoEffectProperty;
        const bool links = isRefLinksOn();
        StrStore text;
        // With nothing missing, both branches are skipped and the text starts with the "no-effect"
        // sentence that follows in all cases.
        if (missing.getCount() == 1)
            text = composeCheckMessage(row, {.text1 = name.c_str(), .text2 = missing.get(0)->getString()}, {L"one"},
                                       links);
        else if (missing.getCount() > 1)
            text = composeCheckMessage(row, {.text1 = name.c_str(), .text2 = missing.joinToString(0x10).getString()},
                                       {L"many"}, links);
        text.appendWord(composeCheckMessage(row, {.text1 = name.c_str()}, {L"no-effect"}, links));
        // One form already present is named whether links are on or not, while a list of several
        // is added only with links on.
        if (missing.getCount() == 0 && seen.getCount() == 1)
            text.append(composeCheckMessage(row, {.text3 = seen.get(0)->getString()}, {L"seen-one"}, links));
        else if (missing.getCount() == 0 && seen.getCount() > 1 && links)
            text.append(
                composeCheckMessage(row, {.text3 = seen.joinToString(0x10).getString()}, {L"seen-many"}, links));
        text.appendShownTimesNote(kNoEffectShown);
        const MessageTable::Row &r = MessageTable::check(row);
        addMessage(*interpreter, static_cast<uint32_t>(r.flagsWord), messageId, InterpreterW::msgWarning, category,
                   text, placeOrNone(where));
    }
    // Stands outside the limit above, so it is reached even after the five notes are used up. It
    // needs an unprefixed name in standards mode and a mask without the unprefixed form.
    if ((forms & StyleForm::unprefixed) == 0 && isStandardsMode() && kind == 0)
        report(*interpreter, CheckMessage::cssNotStandardProperty, placeOrNone(where), {.text1 = name.c_str()});
}
