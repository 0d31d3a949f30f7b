#pragma once
// A look at a document's lines for what kind of text it is when nothing else says so: a style
// sheet, JSON or JavaScript; plus the tests for an HTML5 doctype, link lists and HTML file
// extensions.
#include <cstdint>

#include "core/StrStore.h"
#include "text/FileStore.h"

class DocumentTypeSniffer {
public:
    static constexpr uint32_t resultJson = 0x1;
    static constexpr uint32_t resultLooked = 0x2;
    static constexpr uint32_t resultCss = 0x4;
    static constexpr uint32_t resultJavaScript = 0x8;
    static constexpr uint32_t resultLinkList = 0x40;

    explicit DocumentTypeSniffer(const FileStore *lines);

    // The look is made on the first question and kept.
    bool isCss() { return (look() & resultCss) != 0; }
    bool isJson() { return (look() & resultJson) != 0; }
    bool isJavaScript() { return (look() & resultJavaScript) != 0; }
    uint32_t getResults() { return look(); }

private:
    uint32_t look();
    void lookAtLines();
    bool lookAtLine();
    const wchar_t *lineText(uint64_t index) const;
    void decideAfterBrace();

    const wchar_t *cur = nullptr;
    const FileStore *lines;
    uint32_t results = 0;
    bool decided = false;
    uint64_t lineIndex = 0;
    uint64_t lineCount = 0;
};

// The first line holding more than HTML white space begins with "<!doctype html" (any case).
bool beginsWithHtml5Doctype(const FileStore *lines);
// A list of links to check: the marker line, or up to 10 lines that all begin with a URL
// scheme of the list. markerFound (when given) tells whether the marker made it one.
bool isLinkCheckList(const FileStore *lines, bool *markerFound);
// The first line is exactly a random-order marker; sets bit 0 of flags (when given).
bool isRandomLinkCheckList(const FileStore *lines, int *flags);
// "htm,html,shtm,...": built once, on first use.
const StrStore &htmlFileExtensions();
// 10 for an empty extension, 1 for one of the HTML extensions (ASCII case ignored), -1 else.
int isHtmlFileExtension(const StrStore &extension);
