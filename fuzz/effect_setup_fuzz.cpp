// A setup file of arbitrary bytes read and applied by the effect, as a load
// through the editor's button does.
#include "fuzz/effect_harness.h"
#include "presets/setup_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    velmora::fuzzing::EffectHarness harness;
    velmora::SetupRecord record = harness.Effect().PresentSetup();
    if (velmora::DecodeSetupFile(data, size, record))
        harness.Effect().ApplySetup(record);
    harness.CheckInvariants();
    harness.CheckProcessing();
    return 0;
}
