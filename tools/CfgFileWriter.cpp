/*
 * Turns a configuration database into the bytes of its file and stores them on disk. serialize
 * asks the CfgStore for each part in turn, writeEntry lays out one TagStore, and ByteSink encodes
 * the integers, texts and lists they pass to it. The sections carry no names or offsets, so the
 * order of the write calls is itself the format. writeFile builds all the bytes in memory before
 * it opens a file.
 */
#include "tools/CfgFileWriter.h"

#include <cstdio>

#include "config/CfgStore.h"

namespace {

// Collects the output in bytes. Integers are split by shifts, low byte first, so the result
// doesn't depend on the host's byte order.
class ByteSink {
public:
    void int32(int32_t value)
    {
        uint32_t v = static_cast<uint32_t>(value);
        for (int k = 0; k < 4; k++)
            bytes += static_cast<char>((v >> (8 * k)) & 0xFF);
    }
    void unit16(uint32_t u)
    {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>((u >> 8) & 0xFF);
    }
    // A binary string record: kind 2 (UTF-16), the unit count, the units.
    void text(const StrStoreBase &s)
    {
        std::string units;
        uint32_t count = 0;
        // The unit count stands before the units but is known only after the loop. The swap parks
        // the earlier output in units while unit16 fills the empty bytes; the second swap puts
        // both back.
        std::swap(units, bytes);
        for (size_t k = 0; k < s.length(); k++) {
            uint32_t c = static_cast<uint32_t>(s.getString()[k]);
            // Where wchar_t has 32 bits, a character above U+FFFF becomes a surrogate pair and
            // counts as two units: U+1F600 less 0x10000 is 0xF600, which gives D83D and DE00.
            if (c > 0xFFFF) {
                c -= 0x10000;
                unit16(0xD800 + (c >> 10));
                unit16(0xDC00 + (c & 0x3FF));
                count += 2;
            } else {
                unit16(c);
                count++;
            }
        }
        std::swap(units, bytes);
        int32(2);
        int32(static_cast<int32_t>(count));
        bytes += units;
    }
    // An integer-list record: version 1, the count, the values.
    void list(const IntStore &values)
    {
        int32(1);
        int32(static_cast<int32_t>(values.size()));
        for (uint64_t k = 0; k < values.size(); k++)
            int32(values.get(k));
    }
    std::string bytes;
};

void writeEntry(ByteSink &out, const TagStore &entry)
{
    out.int32(TagStore::recordVersion);
    out.int32(entry.getId());
    out.int32(entry.getType());
    out.int32(entry.getCategory());
    out.text(entry.getName());
    // The lists are written without a count of their own, while the programs below are preceded by
    // theirs.
    for (int list = 0; list < TagStore::listCount; list++)
        out.list(entry.getList(list));
    out.list(entry.getValues());
    out.int32(TagStore::programCount);
    for (int k = 0; k < TagStore::programCount; k++)
        out.text(*entry.getProgramSource(k));
}

}  // namespace

std::string CfgFileWriter::serialize(const CfgStore &cfg)
{
    ByteSink out;
    out.int32(CfgStore::formatVersion10);
    out.int32(1);  // has a file
    out.int32(1);  // unmodified
    // These counts are the only record of how many entries each table has; the entry loop at the
    // end must use the same tables in the same order.
    for (CfgStore::Table t : CfgStore::allTables)
        out.int32(static_cast<int32_t>(cfg.getCount(t)));
    for (int n = 0; n < CfgStore::globalProgramCount; n++)
        out.text(cfg.globalProgramString(n));
    out.list(cfg.enabledCategories());
    for (CfgStore::Table t : CfgStore::allTables)
        out.list(cfg.getIdIndex(t));
    for (CfgStore::Table t : CfgStore::allTables)
        for (int64_t p = 0; p < cfg.getCount(t); p++)
            writeEntry(out, *cfg.getEntry(t, CfgStore::byPosition, p));
    // bytes is a member of out, so without std::move the return would copy the whole file.
    return std::move(out.bytes);
}

bool CfgFileWriter::writeFile(const CfgStore &cfg, const std::string &path, std::string &problem)
{
    std::string bytes = serialize(cfg);
    std::string temporary = path + ".tmp";
    FILE *file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        problem = "cannot create " + temporary;
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed even after a failed write. Its result counts
    // too, because buffered data may reach the disk only then.
    written = std::fclose(file) == 0 && written;
    // The rename is tried only after a complete write. On either failure the temporary file is
    // removed.
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        problem = "cannot write " + path;
        return false;
    }
    return true;
}
