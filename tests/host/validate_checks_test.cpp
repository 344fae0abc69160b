// The validator's checks catch the faults they are named after: a stand-in
// effect that copies its inputs to its outputs passes them, and the same
// stand-in with one fault fails exactly the check for that fault.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "host/cli/commands.h"
#include "host/validate/check_table.h"
#include "shell/qv_effect.h"
#include "tests/host/host_command.h"

namespace velmora::host::validate {
namespace {

// Each value but kNone is one departure from a plain copy. PassThrough reads the current one in
// Process, Damage and SaveState.
enum class Fault { kNone, kNaNOut, kWritesInput, kHum, kOutputFirst, kNoChunk };

// Global because the effect is created through a load callback whose parameters have no place for
// a fault. The tests set it just before a check and put kNone back right after.
Fault activeFault = Fault::kNone;

size_t BytesOf(int32_t bits)
{
    // The widest formats are tested first, and bits that match none of the masks count as one byte
    // per sample.
    if ((bits & (format::kFloat64 | format::kFloat64Alt)) != 0)
        return 8;
    if ((bits & (format::kInt32 | format::kFloat32)) != 0)
        return 4;
    if ((bits & format::kInt16) != 0)
        return 2;
    return 1;
}

// Copies every input pin to its output pin, then does its fault.
class PassThrough final : public QVEffect {
public:
    using QVEffect::QVEffect;

    QVEffect* DeletingDestructor(int32_t flags) override
    {
        // The destructor is private, so an effect is freed through this method; UnloadPassThrough
        // passes 1 to set the bit tested here.
        if ((flags & 1) != 0)
            delete this;
        return this;
    }

    int32_t Process(PinBuffer** inputs, PinBuffer** outputs, int32_t) override
    {
        for (int c = 0; c < 6; ++c) {
            PinBuffer& in = *inputs[c];
            PinBuffer& out = *outputs[c];
            if (in.data == nullptr || out.data == nullptr)
                continue;
            // The size comes from the input pin and is used for the output too, so an output
            // buffer must be at least as large. For example, 100 samples of kFloat32 are 400
            // bytes.
            const size_t bytes = static_cast<size_t>(in.count) * BytesOf(in.format);
            // When both pins share memory this clears the input as well, and the copy below then
            // yields zeros. With separate pins the copy covers the zeros and nothing shows, so
            // only the in-place comparison can notice.
            if (activeFault == Fault::kOutputFirst)
                std::memset(out.data, 0, bytes);
            // The two pins may be the same buffer, which memcpy does not allow.
            std::memmove(out.data, in.data, bytes);
            Damage(in, out);
        }
        return 1;
    }

    void SaveState() override
    {
        // Returning before the host call means that no chunk is handed over at all.
        if (activeFault == Fault::kNoChunk)
            return;
        // The chunk is zeroed anew on each save, so two saves give the same bytes whatever was
        // loaded in between.
        uint8_t chunk[1592] = {};
        CallHost(opcode::kWriteChunk, sizeof chunk, reinterpret_cast<intptr_t>(chunk));
    }

private:
    ~PassThrough() = default;

    static void Damage(PinBuffer& in, PinBuffer& out)
    {
        const bool doubles = BytesOf(out.format) == 8;
        // One NaN in the first sample of an 8-byte output is enough; outputs of other widths stay
        // as copied.
        if (activeFault == Fault::kNaNOut && doubles && out.count > 0)
            static_cast<double*>(out.data)[0] = std::numeric_limits<double>::quiet_NaN();
        // In-place pins are left out because their input memory is meant to change. The copy is
        // already done, so the output stays right and only the input comparison can fail.
        if (activeFault == Fault::kWritesInput && in.data != out.data)
            std::memset(in.data, 0x55, 1);
        // Setting one bit makes an all-zero sample nonzero. In a little-endian double it lies in
        // the lowest mantissa byte, so a finite value stays finite, and separate and in-place pins
        // still agree.
        if (activeFault == Fault::kHum)
            static_cast<uint8_t*>(out.data)[0] |= 0x40;
    }
};

QVEffect* LoadPassThrough(HostCallback callback, intptr_t hostArg, NativeWindow parent)
{
    return new PassThrough(callback, hostArg, parent);
}

int32_t UnloadPassThrough(QVEffect* effect)
{
    if (effect != nullptr)
        effect->DeletingDestructor(1);
    return 1;
}

const CheckRow* Row(const CheckTable& table, const std::string& name)
{
    // Names are compared in full. A missing row gives null, which the tests assert against before
    // they read the row.
    for (const CheckRow& row : table.Rows())
        if (row.name == name)
            return &row;
    return nullptr;
}

bool Passed(const CheckRow* row)
{
    // A row without cases does not count as passed, so a check that never ran cannot look like a
    // success.
    return row != nullptr && row->cases > 0 && row->failures == 0;
}

// These must equal the validator's row names letter for letter, since Row finds them by text.
const char* const kFinite = "no NaN or infinity out";
const char* const kInputs = "input pins unchanged";
const char* const kInPlace = "in-place pins give the separate pins' output";
const char* const kSilence = "silence in gives silence out after the tail";
const char* const kLatency = "measured latency equals the derived latency";

struct FaultCase {
    const char* name;
    Fault fault;
    // Rows expected to fail. Those of the four names looped over in the test that are not listed
    // here must pass.
    std::vector<const char*> failing;
};

class ValidatorChecks : public ::testing::TestWithParam<FaultCase> {};

// A NaN is no silence either. The stand-in has no latency, so the FIR cases (latency N/2 or N + N/2)
// fail the latency row whatever else it does; the biquad cases pass it.
TEST_P(ValidatorChecks, EachFaultFailsItsOwnProcessingCheck)
{
    activeFault = GetParam().fault;
    PluginModule module;
    module.loadEffect = &LoadPassThrough;
    module.unloadEffect = &UnloadPassThrough;
    CheckTable table;
    CheckProcessing(module, ValidateOptions{}, table);
    // Reset before the first ASSERT, which could leave the test early and carry the fault into the
    // next one.
    activeFault = Fault::kNone;
    for (const char* name : {kFinite, kInputs, kInPlace, kSilence}) {
        SCOPED_TRACE(name);
        const CheckRow* row = Row(table, name);
        ASSERT_NE(row, nullptr);
        bool expectedToFail = false;
        for (const char* failing : GetParam().failing)
            expectedToFail = expectedToFail || std::string(failing) == name;
        EXPECT_EQ(Passed(row), !expectedToFail) << row->failures << " failed: " << row->firstFailure;
    }
    const CheckRow* latency = Row(table, kLatency);
    ASSERT_NE(latency, nullptr);
    EXPECT_GT(latency->failures, 0);
    // Together with the line above this demands some failures but not all: the FIR cases must fail
    // and others must still pass.
    EXPECT_LT(latency->failures, latency->cases);
    EXPECT_NE(latency->firstFailure.find("FIR 4096"), std::string::npos) << latency->firstFailure;
}

INSTANTIATE_TEST_SUITE_P(Faults, ValidatorChecks,
                         ::testing::Values(FaultCase{"None", Fault::kNone, {}},
                                           FaultCase{"NaNOut", Fault::kNaNOut, {kFinite, kSilence}},
                                           FaultCase{"WritesInput", Fault::kWritesInput, {kInputs}},
                                           FaultCase{"Hum", Fault::kHum, {kSilence}},
                                           FaultCase{"OutputBeforeInput", Fault::kOutputFirst, {kInPlace}}),
                         [](const ::testing::TestParamInfo<FaultCase>& param) {
                             // The name becomes part of the test's name, where GoogleTest accepts
                             // only letters, digits and underscores.
                             return std::string(param.param.name);
                         });

TEST(ValidatorState, AChunkOfTheWrongSizeFailsTheRoundTrip)
{
    PluginModule module;
    module.loadEffect = &LoadPassThrough;
    module.unloadEffect = &UnloadPassThrough;
    // The run without a fault shows that the row can pass, so the failure in the second run comes
    // from the absent chunk.
    for (Fault fault : {Fault::kNone, Fault::kNoChunk}) {
        activeFault = fault;
        CheckTable table;
        CheckState(module, ValidateOptions{}, table);
        activeFault = Fault::kNone;
        const CheckRow* row = Row(table, "SaveState, a fresh LoadState, SaveState: the same bytes");
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(Passed(row), fault == Fault::kNone) << row->firstFailure;
    }
}

TEST(ValidateCommand, UsageErrorsAndAMissingPlugInGiveTheirExitCodes)
{
    struct Case {
        std::vector<std::string> words;
        int exitCode;
        const char* phrase;
    };
    // Misuse of the command line gives 2, and a plug-in that cannot be loaded gives 1. The levels
    // 0 and 6 are both refused, as is a word in place of a number.
    const Case cases[] = {
        {{"--level", "0"}, 2, "--level"},
        {{"--level", "6"}, 2, "--level"},
        {{"--level", "two"}, 2, "--level"},
        {{"--seed", "-1"}, 2, "--seed"},
        {{"--group", "timing"}, 2, "--group"},
        {{"extra"}, 2, "expected 0 file names"},
        {{"--plugin", "/no/such/plugin"}, 1, "plugin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[0]);
        const velmora::testing::CommandResult run = velmora::testing::RunHostCommand(cli::RunValidate, c.words, "");
        EXPECT_EQ(run.exitCode, c.exitCode) << run.errors;
        EXPECT_NE(run.errors.find(c.phrase), std::string::npos) << run.errors;
    }
}

}  // namespace
}  // namespace velmora::host::validate
