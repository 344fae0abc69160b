// velmora-host response: the curves the effect's display shows for a channel
// under the current setting, as a table, a CSV file and the panel's picture.

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "display/response_curves.h"
#include "dsp/response/band_staircase.h"
#include "dsp/response/target_curve.h"
#include "host/cli/commands.h"
#include "host/cli/display_panel.h"
#include "host/cli/effect_preparation.h"
#include "host/cli/effect_session.h"
#include "host/cli/process_options.h"
#include "host/cli/rate_option.h"

namespace velmora::host::cli {

namespace {

// One grid point in three readings. bandDb and smoothDb are computed straight from the channel's
// band gains, while measuredDb comes from the curve that ResponseCurves draws from the replica.
struct ResponseRow {
    double hz;
    double bandDb;
    double smoothDb;
    double measuredDb;
};

// One row a used point of the response grid.
std::vector<ResponseRow> ResponseRows(StandaloneEqualizer& replica, int channel, double sampleRate)
{
    EqualizerState& state = replica.State();
    ResponseCurves curves(state.bandFrequency);
    // The grid and the sample rate are set before Real is called below; the setting's algorithm
    // and FIR length choose the grid.
    curves.RebuildResponseGrid(state.algorithm, state.firLength);
    curves.SetDisplaySampleRate(sampleRate);
    const CurvePoints measured = curves.Real(state, channel, replica);
    const EqCurve& gains = state.channels[channel].curve;
    std::vector<ResponseRow> rows;
    for (int32_t i = 0; i < measured.count; ++i) {
        // The curve's x axis holds the base-10 logarithm of the frequency, so x = 2 turns back
        // into 100 Hz and x = 3 into 1000 Hz.
        const double hz = std::pow(10.0, measured.x[i]);
        rows.push_back({hz, response::StaircaseGainAt(state.bandFrequency.data(), gains.data(), hz),
                        response::TargetGainDb(state.bandFrequency.data(), gains.data(), hz), measured.y[i]});
    }
    return rows;
}

void PrintRows(const std::vector<ResponseRow>& rows, int channel)
{
    std::printf("channel %d: frequency Hz, band dB, smooth dB, measured dB\n", channel + 1);
    for (const ResponseRow& row : rows)
        std::printf("%10.1f %8.2f %8.2f %8.2f\n", row.hz, row.bandDb, row.smoothDb, row.measuredDb);
}

bool WriteCsv(const std::string& path, const std::vector<ResponseRow>& rows)
{
    // Binary mode keeps the line ends as a bare "\n" on Windows too.
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    std::fprintf(file, "frequency_hz,band_db,smooth_db,measured_db\n");
    for (const ResponseRow& row : rows)
        std::fprintf(file, "%.3f,%.6f,%.6f,%.6f\n", row.hz, row.bandDb, row.smoothDb, row.measuredDb);
    // Buffered rows may reach the disk only at the close, so a full disk can first show up here
    // and its result has to count.
    return std::fclose(file) == 0;
}

}  // namespace

int RunResponse(Arguments& arguments)
{
    const std::string csvPath = arguments.Value("--csv");
    const std::string pngPath = arguments.Value("--png");
    std::string error;
    int64_t channelNumber = 1;
    int64_t rate = kDefaultRateHz;
    if (auto text = arguments.Optional("--channel"); text && !ParseInteger("--channel", *text, 1, kEffectChannels,
                                                                             &channelNumber, &error))
        return UsageError(error);
    if (auto text = arguments.Optional("--rate");
        text && !ParseInteger("--rate", *text, kRateMinHz, kRateMaxHz, &rate, &error))
        return UsageError(error);
    ProcessOptions options;
    if (!ParseProcessOptions(arguments, &options, &error, 0))
        return UsageError(error);
    const auto sampleRate = static_cast<int32_t>(rate);
    // The option counts channels from 1 and the state's arrays from 0: --channel 2 reads
    // channels[1].
    const int channel = static_cast<int>(channelNumber) - 1;

    EffectSession session;
    // A StepFailure that tests true holds the exit code to return; an empty one lets the run go
    // on.
    if (const StepFailure failure = session.Open(options))
        return *failure;
    ReportedSetting setting;
    if (const StepFailure failure = session.Read(options, sampleRate, 1, &setting))
        return *failure;
    // The replica is built from what the effect reported, not from the options, so the curves
    // follow the setting as the effect took it.
    StandaloneEqualizer replica(ReplicaSetting(setting), setting.curvesDb);
    const std::vector<ResponseRow> rows = ResponseRows(replica, channel, sampleRate);
    // The table is the fallback when no file is asked for. With --csv and --png together both
    // files are written, the CSV first, so it stays behind if the picture then fails.
    if (csvPath.empty() && pngPath.empty())
        PrintRows(rows, channel);
    if (!csvPath.empty() && !WriteCsv(csvPath, rows))
        return RunFailure("cannot write " + csvPath);
    if (!pngPath.empty()) {
        DisplayPanel panel(replica, channel, sampleRate, 1);
        panel.Display().SetSwitches(0, 0, 1, 1);
        if (!panel.SavePicture(pngPath))
            return RunFailure("cannot write " + pngPath);
    }
    return 0;
}

}  // namespace velmora::host::cli
