#include "engine/TagClass.h"

TagClass::TagClass() = default;

TagClass::~TagClass() = default;

void TagClass::resetToken()
{
    text.clear(true);
    kind = kindMarkup;
    marks = 0;
}

void TagClass::reset()
{
    text.clear(true);
    marks = 0;
    tagFinished = 0;
    tagReplaced = 0;
    ignoreAgreement = 0;
    fourthFlag = 0;
    sixthFlag = 0;
    endTagRequirement = endTagRequirementUnknown;
    clearPlacementState();
}

bool TagClass::setDefinitionAt(uint64_t index, TagStore *definition)
{
    if (index >= candidates.getCount())
        return false;
    return candidates.setAt(definition, index, false, 1);
}

void TagClass::replaceDefinition(const TagStore *oldDefinition, TagStore *newDefinition)
{
    int64_t at = findDefinition(oldDefinition);
    if (at >= 0)
        setDefinitionAt(static_cast<uint64_t>(at), newDefinition);
}

LocStore TagClass::messageLocation() const
{
    LocStore place;
    if (text.endsWithChar(L'/')) {
        text.getLocation(place, static_cast<int64_t>(text.length()) - 1, 0);
        place.setLength(1);
        return place;
    }
    const TagDisAtt *name = tagDis.getEntry(0);
    if (name != nullptr && name->name().hasLocData())
        name->name().getStringLocation(place);
    return place;
}
