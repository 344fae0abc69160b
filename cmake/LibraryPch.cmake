# In the unoptimized GCC builds (the sanitizer presets) our libraries
# compile against one precompiled header of the standard headers they use
# most: there, parsing those headers is most of a source's compile time.
# The optimized builds go without (see cmake/Testing.cmake: GCC 12 loses
# libstdc++'s own warning pragmas from a precompiled header). A precompiled
# header serves only compiles with the flags it was made with, so a source
# with options of its own (the kernels' instruction sets and -O3), and a
# library with its own -m or -O options, compile without it. Libraries added
# later need nothing: every library of ours is found here, after the last
# add_subdirectory.
function(velmora_collect_targets directory out)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    velmora_collect_targets(${subdirectory} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(velmora_library_pch)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
     OR "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${build_type}}" MATCHES "(^| )-O([1-3sz]|fast)?( |$)")
    return()
  endif()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/velmora_library_pch.cpp CONTENT "\n")
  add_library(velmora_library_pch OBJECT ${CMAKE_BINARY_DIR}/velmora_library_pch.cpp)
  target_link_libraries(velmora_library_pch PRIVATE velmora_warnings)
  target_precompile_headers(velmora_library_pch PRIVATE
    <algorithm> <array> <cmath> <cstdint> <cstdio> <cstring> <functional> <memory> <string> <vector>)

  velmora_collect_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(source_dir ${target} SOURCE_DIR)
    if(NOT type MATCHES "^(STATIC|SHARED|MODULE|OBJECT)_LIBRARY$" OR target STREQUAL velmora_library_pch
       OR NOT source_dir MATCHES "^${PROJECT_SOURCE_DIR}/")
      continue()
    endif()
    get_target_property(options ${target} COMPILE_OPTIONS)
    if(options MATCHES "(^|;)-(m|O)")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    set(cxx_sources)
    foreach(source IN LISTS sources)
      if(source MATCHES "\\$<" OR NOT source MATCHES "\\.(cpp|cc|cxx)$")
        continue()
      endif()
      if(NOT IS_ABSOLUTE ${source})
        set(source ${source_dir}/${source})
      endif()
      list(APPEND cxx_sources ${source})
      foreach(property COMPILE_OPTIONS COMPILE_FLAGS)
        get_source_file_property(value ${source} TARGET_DIRECTORY ${target} ${property})
        if(value)
          set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        endif()
      endforeach()
    endforeach()
    if(cxx_sources)
      target_precompile_headers(${target} REUSE_FROM velmora_library_pch)
    endif()
  endforeach()
endfunction()
