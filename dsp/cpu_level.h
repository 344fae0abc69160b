#pragma once

namespace velmora {

// The implementation levels of the primitives. The best one the processor
// (and operating system) supports is chosen once, at first use. AVX-512 is
// built into 64-bit builds only.
enum class CpuLevel { kPortable = 0, kSse2 = 1, kAvx2Fma = 2, kAvx512 = 3 };

// Every level, lowest first, for the tests and benchmarks that run each.
inline constexpr CpuLevel kCpuLevels[] = {CpuLevel::kPortable, CpuLevel::kSse2, CpuLevel::kAvx2Fma, CpuLevel::kAvx512};

// The best level this processor supports.
CpuLevel DetectedCpuLevel();
// The level every primitive currently runs at.
CpuLevel ActiveCpuLevel();
// Switches every primitive to the given level; false (and no change) when the
// processor or this build does not have it. Tests and benchmarks only: not to
// be called while another thread runs a primitive.
bool SetCpuLevelForTesting(CpuLevel level);
const char* CpuLevelName(CpuLevel level);

}  // namespace velmora
