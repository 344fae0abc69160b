/*
 * Keeps the table of the tool's commands and builds the usage, help and version texts. A row joins
 * a command's name and run function to its help strings, so a row found with FindCommand holds
 * both what to run and what CommandHelpText shows. The text builders return strings and print
 * nothing, which leaves the choice of stream to the caller. The table is built during static
 * initialisation and is constant afterwards, so references and pointers to its rows stay valid
 * while the program runs.
 */
#include "host/cli/help_texts.h"

#include <cstdio>

#include "host/cli/drawing.h"

#ifndef VELMORA_VERSION
// Stands in when the build defines no version. A definition from the build must be a quoted
// string, because VersionText appends it to a std::string; a bare 1.2 would not compile there.
#define VELMORA_VERSION "unknown"
#endif

namespace velmora::host::cli {

namespace {

// The validate row carries a --plugin line of its own, so a change to how the option works has to
// be described in both places.
constexpr char kPluginOption[] =
    "  --plugin PATH               the plug-in to load (default: the one installed with this program)\n";

// The adjacent literals join into one string, so each line needs its own \n, the last one
// included: CommandHelpText appends the --help line directly after it. Descriptions start after 30
// characters, the same as in that line. Several other rows point here with "see help process", but
// the show row lists the setting options by name, so a new one has to be added there too. The
// defaults and ranges are plain text, and nothing here ties them to the code that parses the
// options.
constexpr char kProcessOptions[] =
    "  --algorithm fir|biquad      the equalizer (default fir)\n"
    "  --fir-length N              FIR resolution, 256..16384, raised to a power of two (default 4096)\n"
    "  --curve G1,...,G30          one curve of 30 band gains in dB (-18..18) for every channel\n"
    "  --curves FILE               curves from a file: one line for all channels, or one per channel\n"
    "  --curve-1 ... --curve-6     the curve of one channel\n"
    "  --gain DB                   master gain, -12..12 dB\n"
    "  --mute, --bypass            silence or bypass the equalizer\n"
    "  --high-cut, --low-cut       the 20 kHz low-pass and the 10 Hz high-pass\n"
    "  --block N                   block length the host runs (default 16384, a multiple of every FIR length)\n"
    "  --jobs N                    effect instances side by side on groups of channels (default: one per two;\n"
    "                              one while bypassed or muted)\n"
    "  --pin-format F              int8|int16|int32|float32|float64 toward the plug-in (default float64)\n"
    "  --output-format F           pcm16|pcm24|pcm32|float32|float64 (default: the input's)\n"
    "  --preset NAME               the preset NAME for every channel (see presets)\n"
    "  --preset-1 ... --preset-6   the preset of one channel, over the above\n"
    "  --state-in FILE             before the run, load the effect's saved chunk from FILE\n"
    "  --setup FILE.dat            before the run, apply a setup file (after --state-in)\n"
    "  --save-setup FILE.dat       after the run, write the whole setting as a setup file\n"
    "  --state-out FILE            after the run, write the effect's saved chunk to FILE\n"
    "  --keep-latency              leave the output delayed by the latency, as the host receives it\n"
    "  --type T                    the file type of IN or OUT given as - (standard input or output;\n"
    "                              wav, aiff, flac, caf, w64 or au; default wav)\n"
    "  -q, --quiet                 print nothing but warnings and errors\n";

// The fields of a row go by position: name, run, synopsis, summary, options, notes. A row that
// leaves out notes gets null, and CommandHelpText then adds nothing. The lambdas bind a fixed name
// to the shared RunDrawingCommand; they convert to the plain function pointer in run only because
// they capture nothing. The vector is filled at start-up, so initialisers of statics in other
// source files must not rely on it. Names have to be unique, since FindCommand stops at the first
// match.
const std::vector<CommandEntry> kCommands = {
    {"info", RunInfo, "info [--plugin PATH]", "load the plug-in and print its name, kind, pins and properties",
     kPluginOption},
    {"process", RunProcess, "process IN OUT [options]",
     "equalize the audio file IN into OUT, lined up with IN sample for sample", kProcessOptions},
    {"presets", RunPresets, "presets [--save NAME --curve G1,...,G30]",
     "list the preset table the plug-in builds (slot, name, file)",
     "  --save NAME --curve G1,...,G30   first write NAME.prs, a user preset, into the preset folder\n"},
    {"generate", RunGenerate, "generate OUT [options]", "write a test signal, a different kind on each channel",
     "  --seconds S                 length (default 5)\n"
     "  --rate HZ                   sample rate (default 48000)\n"
     "  --channels N                1..32 channels (default 6)\n"
     "  --format F                  pcm16|pcm24|pcm32|float32|float64 (default float32)\n"
     "  --type T                    the file type when OUT is - (standard output): wav, aiff, flac, caf, w64, au\n"},
    {"show", RunShow, "show [IN] [setting options] [--json]",
     "print the setting process would use: each channel's 30 band gains and preset, gain, switches, groups",
     "  IN                          a file whose channels are shown (default: all six)\n"
     "  --channels N                without IN, show channels 1 to N\n"
     "  --json                      the setting as JSON, for scripts\n"
     "  --export graphiceq|csv      instead, one channel's curve as a GraphicEQ line or a frequency,gain table\n"
     "  --channel N                 the channel --export writes (default 1)\n"
     "  the setting options of process: --algorithm, --fir-length, --curve, --curves, --curve-1..6,\n"
     "  --gain, --mute, --bypass, --high-cut, --low-cut, --preset, --preset-1..6, --state-in, --setup\n",
     ShowHelpNotes},
    {"compare", RunCompare, "compare A B [--tolerance T] [--align]",
     "check that two audio files agree sample by sample",
     "  --tolerance T               largest difference relative to the peak (default 1e-9)\n"
     "  --align                     find a constant lag between A and B, report it, and compare them lined up\n"
     "  --max-lag N                 the largest lag --align looks for, in frames (default 32768)\n"
     "  A or B may be - (standard input)\n"},
    {"response", [](Arguments& arguments) { return RunDrawingCommand("response", arguments); },
     "response [--csv FILE] [--png FILE] [--channel N] [--rate HZ] [setting options]",
     "the display's curves of a channel for the setting: table, CSV, picture",
     "  --csv FILE                  frequency_hz,band_db,smooth_db,measured_db\n"
     "  --png FILE                  the display panel as the plug-in draws it\n"
     "  --channel N                 the channel shown (default 1)\n"
     "  --rate HZ                   the sample rate (default 44100)\n"
     "  and the setting options of process (see help process)\n"},
    {"analyse", [](Arguments& arguments) { return RunDrawingCommand("analyse", arguments); },
     "analyse IN --png FILE [--at SECONDS] [--channel N] [setting options]",
     "run IN through the effect and draw the display with its spectrum",
     "  --png FILE                  the panel with the analyser\n"
     "  --at SECONDS                the moment shown (default: the end of the file)\n"
     "  --channel N                 the channel analysed (default 1)\n"
     "  and the setting options of process (see help process)\n"},
    {"editor", [](Arguments& arguments) { return RunDrawingCommand("editor", arguments); },
     "editor --png FILE [--channel N] [--analyse IN] [--open curve|save] [--rate HZ] [setting options]",
     "draw the plug-in's whole editor for the setting into a picture",
     "  --png FILE                  the editor's face (its client area, 513 x 340) as a PNG\n"
     "  --channel N                 the current channel shown (default: the setting's)\n"
     "  --analyse IN                run IN through the effect, the analyser on, and show it as it stands\n"
     "                              after the file's last whole block\n"
     "  --open curve|save           the preset list or the save menu open\n"
     "  --rate HZ                   the sample rate without --analyse (default 44100)\n"
     "  and the setting options of process (see help process)\n"},
    {"gui", RunGui, "gui [IN OUT] [setting options] [--quit-after SECONDS]",
     "open the plug-in's editor in a window as a host does (Windows build); play IN through it into OUT",
     "  IN OUT                      played through the effect at real-time pace while the window is open;\n"
     "                              OUT is written when the window is closed (what has played by then)\n"
     "  --quit-after SECONDS        close the window by itself after that time (for scripts and tests)\n"
     "  and the setting options of process (see help process)\n"},
    {"validate", RunValidate, "validate [--level 1..5] [--seed N] [--group G]",
     "check the plug-in's contract as a strict host does (table of checks)",
     "  --level 1..5                1 quick (the test suite's), 5 the full matrix (default 1)\n"
     "  --seed N                    of the random values (default 1)\n"
     "  --group G                   only lifecycle, processing, parameters, state, threads or real time\n"
     "  --plugin PATH               the plug-in to check\n"},
    {"fit", RunFit, "fit RESPONSE [options]", "the band gains that best correct a measured response",
     "  RESPONSE and TARGET: frequency,dB pairs or a GraphicEQ line\n"
     "  --target FILE               the response wanted (default: flat)\n"
     "  --algorithm, --fir-length, --high-cut, --low-cut   as for process\n"
     "  --rate HZ                   the sample rate the plug-in will run at (default 48000)\n"
     "  --max-gain DB               keep every band within +-DB (default 18)\n"
     "  --save-preset NAME          save the fitted curve as a user preset\n"
     "  --curves-out FILE           write it as a curves file for --curves\n"
     "  --setup-out FILE.dat        write it, on every channel, as a setup file\n"
     "  --png FILE                  measured, target, equalizer and corrected response as a picture\n"},
};

// Decided by the preprocessor, so it names the system the tool was built for: a Windows build run
// under Wine still says "windows".
const char* SystemName()
{
#if defined(_WIN32)
    // 64-bit Windows compilers define _WIN32 as well, so this says nothing about the width;
    // ArchitectureName tells that.
    return "windows";
#elif defined(__linux__)
    return "linux";
#else
    return "unknown system";
#endif
}

// Also fixed at build time: a 32-bit build reports i686 even on a 64-bit processor. The x86 tests
// pair the GCC and Clang macro with the one of Microsoft's compiler.
const char* ArchitectureName()
{
#if defined(__x86_64__) || defined(_M_X64)
    return "x86_64";
#elif defined(__i386__) || defined(_M_IX86)
    return "i686";
#elif defined(__aarch64__)
    return "aarch64";
#else
    // The fallback gives every target a string, so VersionText never has to append a null pointer.
    return "unknown architecture";
#endif
}

}  // namespace

// Hands out the table itself, not a copy, so a row reached through it has the same address as the
// one FindCommand returns.
const std::vector<CommandEntry>& Commands()
{
    return kCommands;
}

// Compares whole names, case included: "info" is found, "Info" and "inf" are not. An unknown or
// empty name gives null, which the caller must test before using the row. The row belongs to the
// table and must not be deleted.
const CommandEntry* FindCommand(const std::string& name)
{
    // The loop variable has to be a reference: with a copy, the returned address would dangle as
    // soon as the function ends. The comparison is between a std::string and a C string, so it
    // looks at characters, not at pointers.
    for (const CommandEntry& command : kCommands)
        if (name == command.name)
            return &command;
    return nullptr;
}

// Builds the text anew from the table on each call, so a new row shows up without a change here.
// The result ends in a newline.
std::string OverviewText()
{
    std::string text = "usage: velmora-host COMMAND [options]\n       velmora-host help COMMAND | COMMAND --help\n"
                       "       velmora-host --version\ncommands:\n";
    // A synopsis longer than the column pushes its summary along; none is cut.
    constexpr size_t kSynopsisColumn = 44;
    for (const CommandEntry& command : kCommands) {
        // A copy, because the padding below changes it while the table points at constant
        // literals.
        std::string synopsis = command.synopsis;
        // resize would also shorten a string, so the test keeps long synopses whole. "info
        // [--plugin PATH]" has 20 characters and gains 24 spaces; the synopsis of response is over
        // 44 and stays as it is.
        if (synopsis.size() < kSynopsisColumn)
            synopsis.resize(kSynopsisColumn, ' ');
        // A padded row puts 2 + 44 + 1 = 47 characters before its summary, so those summaries line
        // up. A synopsis of 60 characters puts 63 before it.
        text += "  " + synopsis + " " + command.summary + "\n";
    }
    return text;
}

// The --help line is added here for every command, so the rows leave it out. notes is called only
// when this text is built, so its work is not done for the overview or for a normal run.
std::string CommandHelpText(const CommandEntry& command)
{
    // The first operand must be a std::string, since two C strings cannot be added. The
    // parentheses round the conditional are needed too: + binds tighter than ?:, so without them
    // the whole text so far would become the condition.
    return std::string("usage: velmora-host ") + command.synopsis + "\n" + command.summary + "\noptions:\n" +
           command.options + "  -h, --help                  this help\n" +
           (command.notes ? command.notes() + "\n" : "");
}

// Unlike the other two texts this one has no newline at the end, so the caller adds it. Without a
// version from the build, a 64-bit Linux build on x86 gives "velmora-host unknown (linux x86_64)".
std::string VersionText()
{
    return std::string("velmora-host ") + VELMORA_VERSION + " (" + SystemName() + " " + ArchitectureName() + ")";
}

}  // namespace velmora::host::cli
