#include "dsp/cpu_level.h"

#include "dsp/detail/kernels.h"

namespace velmora {
namespace {

bool BuiltWithAvx2()
{
#if defined(VELMORA_DSP_HAVE_AVX2)
    return true;
#else
    return false;
#endif
}

bool BuiltWithAvx512()
{
#if defined(VELMORA_DSP_HAVE_AVX512)
    return true;
#else
    return false;
#endif
}

bool Supports(CpuLevel level)
{
#if defined(__i386__) || defined(__x86_64__)
    // The first primitive may run from another unit's static constructor,
    // before the compiler's own processor check has been initialised.
    __builtin_cpu_init();
#endif
    switch (level) {
    case CpuLevel::kPortable:
        return true;
    case CpuLevel::kSse2:
#if defined(__i386__) || defined(__x86_64__)
        return __builtin_cpu_supports("sse2");
#else
        return false;
#endif
    case CpuLevel::kAvx2Fma:
#if defined(__i386__) || defined(__x86_64__)
        // The compiler's check includes the operating system's saving of the
        // 256-bit registers.
        return BuiltWithAvx2() && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#else
        return false;
#endif
    case CpuLevel::kAvx512:
#if defined(__i386__) || defined(__x86_64__)
        // Its unit also uses AVX2 and FMA instructions. The compiler's check
        // includes the operating system's saving of the 512-bit registers.
        return BuiltWithAvx512() && Supports(CpuLevel::kAvx2Fma) && __builtin_cpu_supports("avx512f");
#else
        return false;
#endif
    }
    return false;
}

const detail::Kernels& KernelsFor(CpuLevel level)
{
    switch (level) {
    case CpuLevel::kAvx512:
#if defined(VELMORA_DSP_HAVE_AVX512)
        return detail::Avx512Kernels();
#else
        break;
#endif
    case CpuLevel::kAvx2Fma:
#if defined(VELMORA_DSP_HAVE_AVX2)
        return detail::Avx2Kernels();
#else
        break;
#endif
    case CpuLevel::kSse2:
#if defined(__i386__) || defined(__x86_64__)
        return detail::Sse2Kernels();
#else
        break;
#endif
    case CpuLevel::kPortable:
        break;
    }
    return detail::PortableKernels();
}

struct Selection {
    CpuLevel level;
    const detail::Kernels* kernels;
};

// Chosen once, on first use; only the tests' level switch writes it again.
Selection& Active()
{
    static Selection selection{DetectedCpuLevel(), &KernelsFor(DetectedCpuLevel())};
    return selection;
}

}  // namespace

CpuLevel DetectedCpuLevel()
{
    if (Supports(CpuLevel::kAvx512))
        return CpuLevel::kAvx512;
    if (Supports(CpuLevel::kAvx2Fma))
        return CpuLevel::kAvx2Fma;
    if (Supports(CpuLevel::kSse2))
        return CpuLevel::kSse2;
    return CpuLevel::kPortable;
}

CpuLevel ActiveCpuLevel()
{
    return Active().level;
}

bool SetCpuLevelForTesting(CpuLevel level)
{
    if (!Supports(level))
        return false;
    Active() = Selection{level, &KernelsFor(level)};
    return true;
}

const char* CpuLevelName(CpuLevel level)
{
    switch (level) {
    case CpuLevel::kPortable:
        return "portable";
    case CpuLevel::kSse2:
        return "sse2";
    case CpuLevel::kAvx2Fma:
        return "avx2-fma";
    case CpuLevel::kAvx512:
        return "avx512";
    }
    return "unknown";
}

namespace detail {

const Kernels& ActiveKernels()
{
    return *Active().kernels;
}

}  // namespace detail
}  // namespace velmora
