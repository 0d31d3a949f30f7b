// qmcfgwriter: compiles the readable configuration into the binary configuration file, and
// lists configuration files.
//   qmcfgwriter --source DIR --output FILE [--listing FILE]
//   qmcfgwriter --dump FILE
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/EngineLayers.h"
#include "config/CfgStore.h"
#include "tools/CfgFileWriter.h"
#include "tools/CfgListing.h"
#include "tools/CfgSourceCompiler.h"

namespace {

int usage()
{
    std::fputs("usage: qmcfgwriter --source DIR --output FILE [--listing FILE]\n"
               "       qmcfgwriter --dump FILE\n",
               stderr);
    // Exit code 2 marks a bad command line; failures in loading, compiling or writing end in 1.
    return 2;
}

bool writeText(const std::string &path, const std::string &text)
{
    FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose stands before ok so that the file is closed even after a short write. Its result
    // counts too, because buffered bytes may reach the disk only at this point and fail there.
    return std::fclose(file) == 0 && ok;
}

int dump(const std::string &path)
{
    // A file loads as qmcheck loads it: its load program runs with every built-in.
    installEngineLayers();
    CfgStore cfg;
    StrStore wide(path.c_str());
    int result = cfg.load(wide.getString(), StrStore(), StrStore(), -1, nullptr);
    if (result != 0) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(),
                     result == -1 ? "cannot open the file" : "not a configuration file, or a damaged one");
        return 1;
    }
    std::string text = CfgListing::write(cfg);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "");
    // This must follow the LC_ALL call, which takes the number format from the environment: under
    // a locale with a decimal comma, printf would turn 1.5 into 1,5.
    std::setlocale(LC_NUMERIC, "C");
    std::string source, output, listing, dumped;
    for (int i = 1; i < argc; i++) {
        // Points at the string that the option fills. The next argument is taken as its value
        // whatever it looks like, and a repeated option overwrites the earlier value.
        std::string *target = nullptr;
        if (std::strcmp(argv[i], "--source") == 0)
            target = &source;
        else if (std::strcmp(argv[i], "--output") == 0)
            target = &output;
        else if (std::strcmp(argv[i], "--listing") == 0)
            target = &listing;
        else if (std::strcmp(argv[i], "--dump") == 0)
            target = &dumped;
        if (target == nullptr || i + 1 >= argc)
            return usage();
        *target = argv[++i];
    }
    // An empty string means the option is absent, so --dump together with --source or --output
    // ends in the usage text.
    if (!dumped.empty())
        return source.empty() && output.empty() ? dump(dumped) : usage();
    if (source.empty() || output.empty())
        return usage();

    CfgSourceErrors errors;
    CfgSourceCompiler compiler(errors);
    compiler.addDirectory(source);
    CfgStore cfg;
    // A failed compile returns before the writer is reached, after printing all collected
    // messages.
    if (!compiler.compile(cfg)) {
        for (const std::string &message : errors.all())
            std::fprintf(stderr, "%s\n", message.c_str());
        std::fprintf(stderr, "qmcfgwriter: %zu problem(s); %s not written\n", errors.all().size(), output.c_str());
        return 1;
    }
    std::string problem;
    if (!CfgFileWriter::writeFile(cfg, output, problem)) {
        std::fprintf(stderr, "qmcfgwriter: %s\n", problem.c_str());
        return 1;
    }
    // The listing comes last, so when it fails the binary file has already been written although
    // the exit code is 1.
    if (!listing.empty() && !writeText(listing, CfgListing::write(cfg))) {
        std::fprintf(stderr, "qmcfgwriter: cannot write %s\n", listing.c_str());
        return 1;
    }
    return 0;
}
