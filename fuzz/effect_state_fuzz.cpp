// The effect's LoadState fed an arbitrary chunk by the host.
#include "fuzz/effect_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    velmora::fuzzing::EffectHarness harness;
    harness.SetChunk(data, size);
    harness.Effect().LoadState();
    harness.CheckInvariants();
    harness.CheckProcessing();
    return 0;
}
