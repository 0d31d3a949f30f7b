#pragma once
// Builds the binary records of configuration files by hand, for files the writer never makes.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

struct RecordBytes {
    std::string bytes;

    RecordBytes &int32(int32_t value)
    {
        for (int k = 0; k < 4; k++)
            bytes += static_cast<char>((static_cast<uint32_t>(value) >> (8 * k)) & 0xFF);
        return *this;
    }
    // A string record of the given kind word; the text is ASCII.
    RecordBytes &text(const std::string &s, int32_t kind = 2)
    {
        int32(kind);
        int32(static_cast<int32_t>(s.size()));
        for (char c : s) {
            bytes += c;
            if (kind == 2)
                bytes += '\0';
        }
        return *this;
    }
    RecordBytes &list(const std::vector<int32_t> &values)
    {
        int32(1);
        int32(static_cast<int32_t>(values.size()));
        for (int32_t v : values)
            int32(v);
        return *this;
    }
    // An entry record with empty lists and programs.
    RecordBytes &entry(int32_t id, int32_t type, int32_t category, const std::string &name,
                       const std::vector<int32_t> &values, int32_t programCount = 4)
    {
        int32(4).int32(id).int32(type).int32(category).text(name);
        for (int k = 0; k < 5; k++)
            list({});
        list(values);
        int32(programCount);
        for (int k = 0; k < programCount; k++)
            text(std::string("p").append(std::to_string(k)));
        return *this;
    }
};

// A temporary file holding the bytes, removed with the object.
class TempBytesFile {
public:
    explicit TempBytesFile(const std::string &content, const std::string &name = "cfg")
        : path(std::string(::testing::TempDir()) + "qm_" + name + "_" + std::to_string(getpid()) + "_" +
               std::to_string(counter()++) + ".bin")
    {
        FILE *f = std::fopen(path.c_str(), "wb");
        std::fwrite(content.data(), 1, content.size(), f);
        std::fclose(f);
    }
    ~TempBytesFile() { std::remove(path.c_str()); }
    FILE *open() const { return std::fopen(path.c_str(), "rb"); }
    std::wstring widePath() const { return std::wstring(path.begin(), path.end()); }

    std::string path;

private:
    static int &counter()
    {
        static int n = 0;
        return n;
    }
};
