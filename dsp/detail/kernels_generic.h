#pragma once

// The algorithms of every processor level, written once over an Ops type that
// supplies a vector V of kWidth doubles and its operations. Each level's unit
// defines its Ops and instantiates MakeKernels<Ops>().

#include "dsp/detail/cascade_kernels.h"
#include "dsp/detail/fft_kernels.h"
#include "dsp/detail/kernels.h"
#include "dsp/detail/vector_kernels.h"

namespace velmora::detail {
// Internal linkage: see section_step.h.
namespace {

template <class Ops>
constexpr Kernels MakeKernels()
{
    return Kernels{kFftMinHalfLength<Ops>, &FftForward<Ops>,   &FftInverse<Ops>, &FftOverlapSave<Ops>,
                   &PackMul<Ops>,          &Cascade<Ops>,      &Copy<Ops>,       &Add<Ops>,
                   &AddConst<Ops>,         &MulConst<Ops>,     &Sum<Ops>,        &MinMax<Ops>,
                   &FiniteCopyMinMax<Ops>, &FiniteMinMax<Ops>, &Clamp<Ops>};
}

}  // namespace
}  // namespace velmora::detail
