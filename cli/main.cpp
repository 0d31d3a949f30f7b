// qmcheck: validates the web documents named on the command line, or the standard input.
#include <optional>

#include "api/EngineLifecycle.h"
#include "cli/CommandLineOptions.h"
#include "cli/CommandLineParser.h"
#include "cli/EngineStartUp.h"

int main(int argc, char **argv)
{
    setDefaultLocale();
    CommandLineOptions &options = commandLineOptions;
    options.argc = argc;
    options.argv = argv;
    if (std::optional<int> exitCode = handleCommandLine(options))
        return *exitCode;
    return startEngineAndRunJobs(options);
}
