#pragma once
// Hosts of the pages that header messages point to; settings of the build (-D on the compiler
// line replaces them). The shared hosts are in core/ReferenceSites.h.
#include "core/ReferenceSites.h"

// The encyclopedia that explains key pinning.
#ifndef QM_ENCYCLOPEDIA_SITE
#define QM_ENCYCLOPEDIA_SITE "https://en.wikipedia.org"
#endif
// The article on the renaming of Feature-Policy.
#ifndef QM_FEATURE_POLICY_ARTICLE_SITE
#define QM_FEATURE_POLICY_ARTICLE_SITE "https://articles.example"
#endif
// The outside HTTP reference site.
#ifndef QM_HTTP_REFERENCE_SITE
#define QM_HTTP_REFERENCE_SITE "https://http.dev"
#endif

namespace headerlinks {

inline constexpr const wchar_t *webReferenceHeaders =
    QM_WIDE(QM_WEB_REFERENCE_SITE) L"/en-US/docs/Web/HTTP/Reference/Headers/";
inline constexpr const wchar_t *productPermissionsPolicy = QM_WIDE(QM_PRODUCT_SITE) L"/?r=pp";
inline constexpr const wchar_t *sourceMap =
    QM_WIDE(QM_WEB_REFERENCE_SITE) L"/en-US/docs/Web/HTTP/Reference/Headers/SourceMap";
inline constexpr const wchar_t *keyPinning = QM_WIDE(QM_ENCYCLOPEDIA_SITE) L"/wiki/HTTP_Public_Key_Pinning";
inline constexpr const wchar_t *featurePolicyRenamed =
    QM_WIDE(QM_FEATURE_POLICY_ARTICLE_SITE) L"/goodbye-feature-policy-and-hello-permissions-policy/";
inline constexpr const wchar_t *uaCompatible = QM_WIDE(QM_HTTP_REFERENCE_SITE) L"/x-ua-compatible";
inline constexpr const wchar_t *hsts =
    QM_WIDE(QM_WEB_REFERENCE_SITE) L"/en-US/docs/Web/HTTP/Headers/Strict-Transport-Security";
inline constexpr const wchar_t *permissionsPolicy =
    QM_WIDE(QM_WEB_REFERENCE_SITE) L"/en-US/docs/Web/HTTP/Permissions_Policy";
inline constexpr const wchar_t *referrerPolicy =
    QM_WIDE(QM_WEB_REFERENCE_SITE) L"/en-US/docs/Web/HTTP/Headers/Referrer-Policy";
inline constexpr const wchar_t *contentTypeOptions =
    QM_WIDE(QM_WEB_REFERENCE_SITE) L"/en-US/docs/Web/HTTP/Reference/Headers/X-Content-Type-Options";
inline constexpr const wchar_t *frameOptions =
    QM_WIDE(QM_WEB_REFERENCE_SITE) L"/en-US/docs/Web/HTTP/Headers/X-Frame-Options";
inline constexpr const wchar_t *xssProtection =
    QM_WIDE(QM_WEB_REFERENCE_SITE) L"/en-US/docs/Web/HTTP/Headers/X-XSS-Protection";
inline constexpr const wchar_t *contentSecurityPolicy =
    QM_WIDE(QM_WEB_REFERENCE_SITE) L"/en-US/docs/Web/HTTP/Headers/Content-Security-Policy";

}  // namespace headerlinks
