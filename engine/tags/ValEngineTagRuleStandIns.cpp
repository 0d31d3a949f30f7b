// Stand-ins for the attribute rules, which the HTML run calls for every tag: until they exist the
// attribute matching and the attribute report do nothing.
#include <cwchar>

#include "api/JobClass.h"
#include "api/MessageClass.h"
#include "api/MsgStore.h"
#include "api/ResultClass.h"
#include "api/StructureItem.h"
#include "api/StructureStore.h"
#include "config/CfgStore.h"
#include "config/ZrNodeClass.h"
#include "core/WideText.h"
#include "engine/TagClass.h"
#include "engine/html/TokenText.h"
#include "engine/ValEngine.h"
#include "core/AsciiCase.h"
#include "engine/MessageNumbers.h"

int32_t ValEngine::printWarning(uint32_t options, int32_t number, const LocStore *location, const wchar_t *text1,
                                const wchar_t *text2, int32_t int1, int32_t int2)
{
    return printNote(options, number, location, text1, text2, int1, int2);
}
