# Every fuzz target, once: velmora_fuzz_target() builds it as a libFuzzer
# program in the fuzz build (fuzz/CMakeLists.txt) and as a replay of its seed
# corpus, registered with CTest, in the native test build
# (tests/presets/CMakeLists.txt). Seeds live in fuzz/corpus/<name>/.
# INSTRUMENT names our libraries whose code the target exercises, so that
# libFuzzer sees their coverage.
velmora_fuzz_target(NAME curve_file_fuzz
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/curve_file_fuzz.cpp
  LIBS velmora_presets_memory_fs
  INSTRUMENT velmora_presets velmora_presets_memory_fs)
velmora_fuzz_target(NAME setup_file_fuzz
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/setup_file_fuzz.cpp
  LIBS velmora_presets
  INSTRUMENT velmora_presets)
velmora_fuzz_target(NAME effect_state_fuzz
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/effect_state_fuzz.cpp ${CMAKE_CURRENT_LIST_DIR}/effect_harness.cpp
  LIBS velmora_shell
  INSTRUMENT velmora_shell velmora_presets)
velmora_fuzz_target(NAME effect_setup_fuzz
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/effect_setup_fuzz.cpp ${CMAKE_CURRENT_LIST_DIR}/effect_harness.cpp
  LIBS velmora_shell
  INSTRUMENT velmora_shell velmora_presets)
velmora_fuzz_target(NAME curve_text_fuzz
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/curve_text_fuzz.cpp
  LIBS velmora_presets
  INSTRUMENT velmora_presets)
velmora_fuzz_target(NAME grouping_load_fuzz
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/grouping_load_fuzz.cpp ${CMAKE_CURRENT_LIST_DIR}/effect_harness.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../tests/editor/grouping_model.cpp
  LIBS velmora_editor_logic
  INSTRUMENT velmora_editor_logic velmora_shell velmora_presets)
