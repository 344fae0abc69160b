# Native programs and libraries link with mold where it is installed
# (scripts/setup.sh installs it): the sanitizer builds' test programs are
# large, and mold links them several times faster than the default linker.
# A machine without it links as before.
if(NOT CMAKE_CROSSCOMPILING)
  find_program(VELMORA_MOLD mold)
  if(VELMORA_MOLD)
    include(CheckLinkerFlag)
    check_linker_flag(CXX -fuse-ld=mold VELMORA_LINKS_WITH_MOLD)
    if(VELMORA_LINKS_WITH_MOLD)
      add_link_options(-fuse-ld=mold)
    endif()
  endif()
endif()
