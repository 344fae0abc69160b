// velmora-host: our minimal host as a command-line tool.

#include <cstdio>
#include <cstring>
#include <string>

#include "host/cli/commands.h"

namespace {

void PrintUsage()
{
    std::fprintf(stderr,
                 "usage: velmora-host COMMAND [options]\n"
                 "commands:\n"
                 "  info     load the plug-in and print its name, kind and pins\n"
                 "options:\n"
                 "  --plugin PATH   the plug-in to load (default: next to this program)\n");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        PrintUsage();
        return argc < 2 ? 2 : 0;
    }
    const std::string command = argv[1];
    velmora::host::cli::Arguments arguments(argc - 2, argv + 2);
    if (command == "info")
        return velmora::host::cli::RunInfo(arguments);
    std::fprintf(stderr, "velmora-host: unknown command '%s'\n", command.c_str());
    PrintUsage();
    return 2;
}
