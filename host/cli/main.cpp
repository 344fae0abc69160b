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
                 "  info                 load the plug-in and print its name, kind, pins and properties\n"
                 "  process IN OUT       equalize the audio file IN into OUT\n"
                 "  presets              list the preset table the plug-in builds (slot, name, file)\n"
                 "  generate OUT         write a test signal, a different kind on each channel\n"
                 "  compare A B          check that two audio files agree sample by sample\n"
                 "  response             the display's curves of a channel for the setting: table, CSV, picture\n"
                 "  analyse IN           run IN through the effect and draw the display with its spectrum\n"
                 "  validate             check the plug-in's contract as a strict host does (table of checks)\n"
                 "  fit RESPONSE         the band gains that best correct a measured response\n"
                 "options of info, process, presets and validate:\n"
                 "  --plugin PATH        the plug-in to load (default: next to this program)\n"
                 "options of process:\n"
                 "  --algorithm fir|biquad      the equalizer (default fir)\n"
                 "  --fir-length N              FIR resolution, 256..16384, raised to a power of two (default 4096)\n"
                 "  --curve G1,...,G30          one curve of 30 band gains in dB (-18..18) for every channel\n"
                 "  --curves FILE               curves from a file: one line for all channels, or one per channel\n"
                 "  --curve-1 ... --curve-6     the curve of one channel\n"
                 "  --gain DB                   master gain, -12..12 dB\n"
                 "  --mute, --bypass            silence or bypass the equalizer\n"
                 "  --high-cut, --low-cut       the 20 kHz low-pass and the 10 Hz high-pass\n"
                 "  --block N                   block length the host runs (default 1024)\n"
                 "  --pin-format F              int8|int16|int32|float32|float64 toward the plug-in (default float64)\n"
                 "  --output-format F           pcm16|pcm24|pcm32|float32|float64 (default: the input's)\n"
                 "  --preset NAME               the preset NAME for every channel (see presets)\n"
                 "  --preset-1 ... --preset-6   the preset of one channel, over the above\n"
                 "  --state-in FILE             before the run, load the effect's saved chunk from FILE\n"
                 "  --setup FILE.dat            before the run, apply a setup file (after --state-in)\n"
                 "  --save-setup FILE.dat       after the run, write the whole setting as a setup file\n"
                 "  --state-out FILE            after the run, write the effect's saved chunk to FILE\n"
                 "  --quiet                     no progress bar\n"
                 "options of presets:\n"
                 "  --save NAME --curve G1,...,G30   first write NAME.prs, a user preset, into the folder\n"
                 "options of generate:\n"
                 "  --seconds S  --rate HZ  --channels N  --format F   (defaults 5, 48000, 6, float32)\n"
                 "options of response (and the setting options of process):\n"
                 "  --csv FILE  --png FILE      frequency, band, smooth and measured dB as CSV; the display panel\n"
                 "  --channel N  --rate HZ      the channel shown (default 1), the sample rate (default 44100)\n"
                 "options of analyse (and the setting options of process):\n"
                 "  --png FILE  --at SECONDS    the panel with the analyser as it stands then (default: the end)\n"
                 "  --channel N                 the channel analysed (default 1)\n"
                 "options of validate:\n"
                 "  --level 1..5                1 quick (the test suite's), 5 the full matrix (default 1)\n"
                 "  --seed N                    of the random values (default 1)\n"
                 "  --group G                   only lifecycle, processing, parameters, state, threads or real time\n"
                 "options of compare:\n"
                 "  --tolerance T               largest difference relative to the peak (default 1e-9)\n"
                 "options of fit (RESPONSE and TARGET: frequency,dB pairs or a GraphicEQ line):\n"
                 "  --target FILE               the response wanted (default: flat)\n"
                 "  --algorithm, --fir-length, --high-cut, --low-cut   as for process\n"
                 "  --rate HZ                   the sample rate the plug-in will run at (default 48000)\n"
                 "  --max-gain DB               keep every band within +-DB (default 18)\n"
                 "  --save-preset NAME          save the fitted curve as a user preset\n"
                 "  --curves-out FILE           write it as a curves file for --curves\n"
                 "  --setup-out FILE.dat        write it, on every channel, as a setup file\n");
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
    if (command == "process")
        return velmora::host::cli::RunProcess(arguments);
    if (command == "presets")
        return velmora::host::cli::RunPresets(arguments);
    if (command == "generate")
        return velmora::host::cli::RunGenerate(arguments);
    if (command == "compare")
        return velmora::host::cli::RunCompare(arguments);
    if (command == "response")
        return velmora::host::cli::RunResponse(arguments);
    if (command == "analyse")
        return velmora::host::cli::RunAnalyse(arguments);
    if (command == "validate")
        return velmora::host::cli::RunValidate(arguments);
    if (command == "fit")
        return velmora::host::cli::RunFit(arguments);
    std::fprintf(stderr, "velmora-host: unknown command '%s'\n", command.c_str());
    PrintUsage();
    return 2;
}
