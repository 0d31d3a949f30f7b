/*
 * Prints a configuration database as plain text, going through the CfgStore table by table and
 * then through its indexes and global programs. The small helpers turn texts, integer lists and
 * programs into strings that fit on one line. Lists and programs of an entry are left out when
 * empty, so each one printed carries its number.
 */
#include "tools/CfgListing.h"

#include "config/CfgStore.h"

namespace {

// Indexed by the CfgStore::Table value, so the order must follow that enumeration.
const char *const tableNames[CfgStore::tableCount] = {"tag names",  "attributes", "attribute values",
                                                      "categories", "entities",   "sixth table"};

std::string utf8(const StrStoreBase &text)
{
    std::string out;
    text.getStdStringA(out);
    return out;
}

// Values 3 and 7 give "[3,7]"; an empty list gives "[]".
std::string listText(const IntStore &values)
{
    std::string out = "[";
    for (uint64_t k = 0; k < values.size(); k++) {
        if (k > 0)
            out += ",";
        out += std::to_string(values.get(k));
    }
    return out + "]";
}

// A program as one line: line ends shown as \n.
std::string programText(const StrStore &source)
{
    std::string out;
    // Carriage returns are dropped, so CRLF and LF sources list alike. Working on single bytes is
    // enough, since the bytes of a multi-byte UTF-8 character are all 0x80 or above.
    for (char c : utf8(source)) {
        if (c == '\n')
            out += "\\n";
        else if (c != '\r')
            out += c;
    }
    return out;
}

}  // namespace

std::string CfgListing::write(const CfgStore &cfg)
{
    std::string out;
    for (CfgStore::Table t : CfgStore::allTables) {
        out +=
            "table " + std::to_string(t) + " " + tableNames[t] + " (" + std::to_string(cfg.getCount(t)) + " entries)\n";
        for (int64_t p = 0; p < cfg.getCount(t); p++) {
            // The leading number is the position in the table, which is separate from the entry's
            // id.
            const TagStore &entry = *cfg.getEntry(t, CfgStore::byPosition, p);
            out += "  " + std::to_string(p) + " id " + std::to_string(entry.getId()) + " type " +
                   std::to_string(entry.getType()) + " cat " + std::to_string(entry.getCategory()) + " \"" +
                   utf8(entry.getName()) + "\" v=" + listText(entry.getValues());
            // The list number stays in the label: if only list 2 has values, the line shows just
            // "L2=[...]".
            for (int list = 0; list < TagStore::listCount; list++)
                if (entry.getListCount(list) != 0)
                    out += " L" + std::to_string(list) + "=" + listText(entry.getList(list));
            out += "\n";
            for (int k = 0; k < TagStore::programCount; k++)
                if (entry.getProgramSource(k)->isNotEmpty())
                    out += "    program " + std::to_string(k) + ": " + programText(*entry.getProgramSource(k)) + "\n";
        }
    }
    for (CfgStore::Table t : CfgStore::allTables)
        out += "id index " + std::to_string(t) + ": " + listText(cfg.getIdIndex(t)) + "\n";
    out += "enabled categories: " + listText(cfg.enabledCategories()) + "\n";
    // Empty global programs are skipped, so gaps in the printed numbers are normal.
    for (int n = 0; n < CfgStore::globalProgramCount; n++)
        if (cfg.globalProgramString(n).isNotEmpty())
            out += "global program " + std::to_string(n) + ": " + programText(cfg.globalProgramString(n)) + "\n";
    return out;
}
