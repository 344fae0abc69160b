// velmora-host: our minimal host as a command-line tool. The commands, their
// help and their options' summaries are listed in help_texts.cpp.

#include "host/cli/tool.h"

int main(int argc, char** argv)
{
    return velmora::host::cli::RunTool(argc, argv);
}
