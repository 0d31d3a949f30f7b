#pragma once
// Names of the rule-language events the engine raises most often, shared by every engine.
// Events named after a tag, an attribute or a message id are built at the call.

namespace EngineEventNames {
inline constexpr const wchar_t *onAttributeIgnore_Colon = L"onAttributeIgnore_Colon";
inline constexpr const wchar_t *onCommentHTML = L"onCommentHTML";
inline constexpr const wchar_t *onCommentHTML_QOR = L"onCommentHTML_QOR";
inline constexpr const wchar_t *onCommentHTML_ZEQ = L"onCommentHTML_ZEQ";
inline constexpr const wchar_t *onCSSEndedValidation = L"onCSSEndedValidation";
inline constexpr const wchar_t *onCSSInvalidValueMessage = L"onCSSInvalidValueMessage";
inline constexpr const wchar_t *onEndedValidation = L"onEndedValidation";
inline constexpr const wchar_t *onMessageAdded = L"onMessageAdded";
inline constexpr const wchar_t *onStartTagCantUseHere = L"onStartTagCantUseHere";
inline constexpr const wchar_t *onTextHTML = L"onTextHTML";
inline constexpr const wchar_t *onEndTagUnknownCustomElement = L"onEndTagUnknownCustomElement";
}  // namespace EngineEventNames
