# One warning set for every target of ours; third-party code (GoogleTest) is
# built without it.
add_library(velmora_warnings INTERFACE)
target_compile_options(velmora_warnings INTERFACE
  -Wall -Wextra -Wshadow -Wconversion -Wformat=2 -Wundef -Wcast-qual
  $<$<COMPILE_LANGUAGE:CXX>:-Wold-style-cast -Woverloaded-virtual>
  # Clang's -Wconversion also takes in every change of signedness, which
  # GCC, the targets' compiler, leaves out; the clang builds keep GCC's set.
  $<$<CXX_COMPILER_ID:Clang>:-Wno-sign-conversion>)
if(VELMORA_WERROR)
  target_compile_options(velmora_warnings INTERFACE -Werror)
endif()

# The shipped 32-bit DLL runs on SSE2 at the least, with SSE arithmetic
# instead of the x87 stack so that results match the native build.
if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
  target_compile_options(velmora_warnings INTERFACE -msse2 -mfpmath=sse)
endif()
