# Our libraries and tools compile as unity builds, each as one unit, as the
# test programs do (cmake/Testing.cmake): most of a product source's compile
# time is the headers it includes, which the unit parses once. Sources with
# options of their own (the kernels' instruction sets and -O3) are left out
# by CMake itself, and so is a source marked SKIP_UNITY_BUILD_INCLUSION (one
# that must stay an object of its own in its archive). The rule this sets
# for product sources: within one library or tool, every name at file scope
# is unique across its files, in anonymous namespaces and statics too. A
# clash shows as a redefinition (or shadowing) error in
# CMakeFiles/<target>.dir/Unity/unity_0_cxx.cxx. Libraries added later need
# nothing: every target of ours is found here, after the last
# add_subdirectory. The fuzz preset compiles file by file, which also shows
# a source that includes too little.
function(velmora_library_unity)
  velmora_collect_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(source_dir ${target} SOURCE_DIR)
    if(NOT type MATCHES "^((STATIC|SHARED|MODULE|OBJECT)_LIBRARY|EXECUTABLE)$"
       OR NOT source_dir MATCHES "^${PROJECT_SOURCE_DIR}/")
      continue()
    endif()
    get_target_property(unity ${target} UNITY_BUILD)
    if(NOT unity)
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
    endif()
  endforeach()
endfunction()
