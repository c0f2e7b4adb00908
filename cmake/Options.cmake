# Compiler switches shared by every target.
# ccache: paths taken relative to the clone and the build folder left out of the key, so that
# clones in other folders share their hits.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=true
      ${CCACHE_PROGRAM})
endif()

# lld links the sanitized test programs several times faster than ld.bfd.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld KZ_LLD)
if(KZ_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Build type Verification, CI's sanitizer builds: line tables only (reports keep their files and
# lines at a fraction of full debug information's disk) and asserts kept; not optimised, since -O1
# made the unity batches compile 2.4 times longer for tests 3 times faster. Debug stays for debugging.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(kz_lignes_debug -gline-tables-only)
else()
  set(kz_lignes_debug -g1)
endif()
set(CMAKE_CXX_FLAGS_VERIFICATION "-O0 ${kz_lignes_debug}")
set(CMAKE_ASM_FLAGS_VERIFICATION "")
foreach(edition EXE SHARED MODULE)
  set(CMAKE_${edition}_LINKER_FLAGS_VERIFICATION "")
endforeach()

add_compile_options(-Wall -Wextra)
# __FILE__ relative to the source tree: class descriptors name their unit by it, the same in every
# clone and every cached object.
add_compile_options(-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
if(KZ_WERROR)
  add_compile_options(-Werror)
  # GCC 12's optimiser reports overlaps inside std::string copies, overflows of vector inserts
  # into a reserved block and over-reads when it compares two vectors of bytes, that cannot happen
  # (its bugs 105329 and 106199, and the same analysis of memcmp): kept visible, not fatal.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-error=restrict -Wno-error=stringop-overflow
                        -Wno-error=stringop-overread)
  endif()
endif()
if(KZ_SANITIZERS OR KZ_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
# Code that no fuzz target reaches (test programs, tools, the GUI libraries above drawing) needs no
# coverage guidance, which costs it a tenth of its compile time: called where that code starts, for
# the targets made after it in that folder.
macro(kz_sans_guidage_fuzz)
  if(KZ_FUZZ)
    add_compile_options(-fno-sanitize=fuzzer-no-link)
  endif()
endmacro()
if(KZ_TSAN)
  if(KZ_SANITIZERS OR KZ_FUZZ)
    message(FATAL_ERROR "KZ_TSAN cannot be combined with KZ_SANITIZERS or KZ_FUZZ")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
