/*
 * Defines one constant keyword table and holds no logic.
 */
#include "vocab/SandboxKeywords.h"

// The extern declaration in the header gives this const array external linkage; without the
// include it would be private to this file. Users of the header cannot see its size and have to
// walk to the null pointer. Some keywords begin others, such as "allow-popups", so compare whole
// words.
const wchar_t *const sandboxKeywords[] = {L"allow-downloads-without-user-activation",
                                          L"allow-downloads",
                                          L"allow-forms",
                                          L"allow-modals",
                                          L"allow-orientation-lock",
                                          L"allow-pointer-lock",
                                          L"allow-popups",
                                          L"allow-popups-to-escape-sandbox",
                                          L"allow-presentation",
                                          L"allow-same-origin",
                                          L"allow-scripts",
                                          L"allow-storage-access-by-user-activation",
                                          L"allow-top-navigation",
                                          L"allow-top-navigation-by-user-activation",
                                          L"allow-top-navigation-to-custom-protocols",
                                          nullptr};
