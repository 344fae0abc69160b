// velmora-host: our minimal host as a command-line tool.

#include "host/cli/tool.h"

int main(int argc, char** argv)
{
    return velmora::host::cli::RunTool(argc, argv);
}
