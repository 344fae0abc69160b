/*
 * Turns the command line into one command run and its exit code. RunTool settles help and version
 * first, then looks up the command word, wraps the remaining words in Arguments and hands them to
 * the entry's run function. A word without an entry ends in UnknownCommand, which suggests a close
 * name. RunDrawingCommand serves commands whose work lies behind the separately loaded drawing
 * calls.
 */
#include "host/cli/tool.h"

#include <cstdio>
#include <string>

#include "host/cli/drawing.h"
#include "host/cli/help_texts.h"
#include "host/cli/suggestion.h"

namespace velmora::host::cli {

namespace {

std::vector<std::string> CommandNames()
{
    std::vector<std::string> names;
    for (const CommandEntry& command : Commands())
        names.push_back(command.name);
    return names;
}

int UnknownCommand(const std::string& word)
{
    std::fprintf(stderr, "velmora-host: unknown command '%s'%s; 'velmora-host help' lists the commands\n", word.c_str(),
                 DidYouMean(word, CommandNames()).c_str());
    return 2;
}

// `help` alone, or `help COMMAND`.
int RunHelp(int count, char** words)
{
    if (count == 0) {
        std::fputs(OverviewText().c_str(), stdout);
        return 0;
    }
    const CommandEntry* command = FindCommand(words[0]);
    if (command == nullptr)
        return UnknownCommand(words[0]);
    std::fputs(CommandHelpText(*command).c_str(), stdout);
    return 0;
}

// Compares whole words, so an option with anything attached to it does not match.
bool Asks(const Arguments& arguments, const char* option)
{
    for (const std::string& word : arguments.Words())
        if (word == option)
            return true;
    return false;
}

}  // namespace

int RunDrawingCommand(const char* name, Arguments& arguments)
{
    std::string error;
    const DrawingCalls* drawing = LoadDrawing(&error);
    if (drawing == nullptr)
        return RunFailure(std::string(name) + ": " + error);
    return drawing->runCommand(name, arguments);
}

int RunTool(int argc, char** argv)
{
    // Without a command the overview goes to standard error with code 2; asked for with help, it
    // goes to standard output with code 0.
    if (argc < 2) {
        std::fputs(OverviewText().c_str(), stderr);
        return 2;
    }
    const std::string word = argv[1];
    // Only the word help takes a command after it: 'help validate' has argc 3 and passes a count
    // of 1.
    if (word == "--help" || word == "-h" || word == "help")
        return RunHelp(word == "help" ? argc - 2 : 0, argv + 2);
    if (word == "--version" || word == "-V") {
        std::printf("%s\n", VersionText().c_str());
        return 0;
    }
    const CommandEntry* command = FindCommand(word);
    if (command == nullptr)
        return UnknownCommand(word);
    Arguments arguments(argc - 2, argv + 2);
    // Comes before the command runs, so help is shown even when its other arguments are wrong or
    // incomplete.
    if (Asks(arguments, "--help")) {
        std::fputs(CommandHelpText(*command).c_str(), stdout);
        return 0;
    }
    if (Asks(arguments, "--version")) {
        std::printf("%s\n", VersionText().c_str());
        return 0;
    }
    for (const std::string& warning : arguments.Warnings())
        Warn(warning);
    return command->run(arguments);
}

}  // namespace velmora::host::cli
