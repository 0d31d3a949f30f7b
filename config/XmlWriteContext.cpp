/*
 * Carries the state of one markup write, owning its optional declaration text and recording source
 * places by output line in a map it only borrows.
 */
#include "config/XmlWriteContext.h"

#include "text/FileStore.h"

XmlWriteContext::XmlWriteContext(FileStore *output, int32_t level, uint32_t flags)
    : output(output), level(level), flags(flags)
{}

XmlWriteContext::~XmlWriteContext()
{
    delete declaration;
}

void XmlWriteContext::setDeclaration(const wchar_t *text)
{
    // The previous text is owned here and goes first; a null text then leaves no declaration.
    delete declaration;
    declaration = text ? new StrStore(text) : nullptr;
}

void XmlWriteContext::mapLine(const LocStore &location)
{
    if (!lineMap || !output || !location.isValid())
        return;
    // The count of finished lines is the zero-based index of the current one: after three complete
    // lines, the fourth has index 3.
    int64_t index = output->getCompleteLineCount();
    if (index < 0 || lineMap->get(static_cast<uint64_t>(index)))
        return;
    // Grow by the append rule: an exact setAt growth per written line would be quadratic.
    if (static_cast<uint64_t>(index) >= lineMap->getAllocated())
        lineMap->grow(static_cast<uint64_t>(index) + 1);
    lineMap->setAt(new LocStore(location), static_cast<uint64_t>(index), true, 0);
}

const wchar_t *getXmlDeclaration(int kind)
{
    if (kind == 1)
        return L"<?xml version=\"1.0\"?>";
    if (kind == 2)
        return L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    return nullptr;
}
