/*
 * Sets the defaults for the keyword checks and overlays them with the keys of an options element.
 */
#include "config/SearchEngineConfigClass.h"

#include "config/OptionKeys.h"

namespace {

// Adjacent literals join into one string, so each piece but the last needs its closing comma:
// without it "and" and "you" would become "andyou".
const wchar_t kDefaultExcludeList[] =
    L"a,i,of,to,in,is,it,he,on,as,be,at,or,by,we,an,do,if,so,go,my,no,me,us,am,oh,the,and,"
    L"you,that,was,for,are,with,his,they,have,this,from,had,but,some,what,there,can,were,"
    L"all,your,when,use,how,she,which,their,will,then,them,would,these,her,him,has,could,"
    L"come,did,most,who,than,may,been,any,get,where,after,only,came,our,very,just,much,"
    L"before,too,does,also,put,even,here,such,went,let,between,since,might,don't,while,"
    L"seem,those,until,yet,not,click,link,more";

}  // namespace

SearchEngineConfigClass::SearchEngineConfigClass()
{
    resetToDefault(2);
}

void SearchEngineConfigClass::resetToDefault(uint32_t resetFlags)
{
    if (!(resetFlags & 6))
        return;
    keywordExcludeList = kDefaultExcludeList;
    keywordMaxWords = 20;
    flags = 0x3FFF0000;
}

void SearchEngineConfigClass::load(const ZrNodeClass &element)
{
    // The reset comes first, so keys on the same element still apply over the defaults.
    if (hasResetKey(element))
        resetToDefault(2);
    loadDigitsKey(element, L"seflags", flags);
    loadTextKey(element, L"keywordexcludelist", keywordExcludeList);
    // A value such as "-5" is not all digits and leaves the limit as it was.
    loadDigitsKey(element, L"keywordmaxwords", keywordMaxWords);
}
