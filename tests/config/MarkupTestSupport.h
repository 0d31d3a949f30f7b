#pragma once
// Small helpers for markup tests: read a text into a tree, write a tree to a text, a scratch folder.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "config/XmlWriteContext.h"
#include "config/ZrNodeClass.h"
#include "text/FileStore.h"

namespace markup_test {

inline void fillDocument(FileStore &doc, const wchar_t *text)
{
    doc.addLine(StrStore(text), 0);
    doc.resetLocation();
}

inline int parse(ZrNodeClass &node, const wchar_t *text, int options)
{
    FileStore doc;
    fillDocument(doc, text);
    return node.loadNodeTree(doc, options);
}

// The written lines joined with "\n".
inline std::wstring written(const ZrNodeClass &node, int32_t level, uint32_t flags)
{
    FileStore out;
    node.toXmlText(&out, level, flags);
    StrStore text;
    out.getText(text, 0);
    return text.getString();
}

inline std::wstring errorText(const ZrNodeClass &node)
{
    return node.getErrorText().getString();
}

class ScratchFolder {
public:
    explicit ScratchFolder(const char *name)
        : path(std::filesystem::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path); }
    std::wstring file(const char *name) const { return (path / name).wstring(); }

    std::filesystem::path path;
};

}  // namespace markup_test
