// qmcheck: validates the web documents named on the command line, or the standard input.
#include <clocale>
#include <cstdio>
#include <optional>

#include "cli/CommandLineOptions.h"
#include "cli/CommandLineParser.h"

namespace {

// The user's locale for text, but numbers always with a point.
void setProcessLocale()
{
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
}

// Seam for the engine start-up, the configuration search and the job loop. Until they exist a
// run must not look like a successful validation.
int startEngineAndRunJobs(CommandLineOptions &options)
{
    std::fprintf(stderr, "%s: validation is not available in this build\n",
                 options.getProgramNameA());
    return 4;
}

}  // namespace

int main(int argc, char **argv)
{
    setProcessLocale();
    CommandLineOptions &options = commandLineOptions;
    options.argc = argc;
    options.argv = argv;
    if (std::optional<int> exitCode = handleCommandLine(options))
        return *exitCode;
    return startEngineAndRunJobs(options);
}
