#pragma once
// The messages of a job's run as the fuzz targets compare them: one a line ("type id
// line:column text"), the elapsed time masked, and two runs' messages compared record by record.
#include <charconv>
#include <cstdint>
#include <string>

#include "api/MessageClass.h"
#include "api/MsgStore.h"
#include "core/StrStore.h"

// The summary note opens with the run's elapsed seconds ("[Info] 0.03s, 2 errors, ..."), which
// differ between two runs of the same document on a busy machine: they are left out.
inline void maskElapsedTime(std::string &line)
{
    const std::string head = "[Info] ";
    if (line.compare(0, head.size(), head) != 0)
        return;
    size_t end = head.size();
    while (end < line.size() && ((line[end] >= '0' && line[end] <= '9') || line[end] == '.'))
        end++;
    if (end > head.size() && end < line.size() && line[end] == 's')
        line.replace(head.size(), end - head.size(), "#");
}

// One message as a line: "type id line:column text", the elapsed time masked.
inline void appendMessageLine(std::string &out, const MessageClass &m, StrStore &scratch, std::string &line)
{
    // The numbers go straight into the line: a run of the target makes hundreds of them.
    auto number = [&out](int64_t value, char after) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        out.append(digits, end);
        out += after;
    };
    m.textIn(scratch).getStdStringA(line);
    maskElapsedTime(line);
    number(m.getType(), ' ');
    number(m.getMsgId(), ' ');
    number(m.getLineNum(), ':');
    number(m.getCharNum(), ' ');
    out += line;
    out += '\n';
}

// The messages of a store (none for no store), one a line.
inline std::string messageLines(const MsgStore *store)
{
    std::string out, line;
    StrStore scratch;
    for (uint64_t i = 0; store != nullptr && i < store->count(); i++)
        appendMessageLine(out, *store->at(i), scratch, line);
    return out;
}

// Whether two stores give the same lines. The texts are compared packed; only a pair that
// differs (as the elapsed time does) is written out as lines.
inline bool sameMessages(const MsgStore *mine, const MsgStore *theirs)
{
    const uint64_t count = mine != nullptr ? mine->count() : 0;
    if (count != (theirs != nullptr ? theirs->count() : 0))
        return false;
    std::string a, b, line;
    StrStore scratch;
    for (uint64_t i = 0; i < count; i++) {
        const MessageClass &m = *mine->at(i), &n = *theirs->at(i);
        if (m.getType() != n.getType() || m.getMsgId() != n.getMsgId() || m.getLineNum() != n.getLineNum() ||
            m.getCharNum() != n.getCharNum())
            return false;
        if (m.textEquals(n))
            continue;
        a.clear();
        b.clear();
        appendMessageLine(a, m, scratch, line);
        appendMessageLine(b, n, scratch, line);
        if (a != b)
            return false;
    }
    return true;
}
