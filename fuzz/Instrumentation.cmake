# The libraries of the fuzz configuration are instrumented for libFuzzer (on top of the sanitizers of
# cmake/Options.cmake), so the test programs and the fuzz targets link the same objects; only the
# fuzz targets link libFuzzer's main. Code no fuzz target reaches leaves it (kz_sans_guidage_fuzz).
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "The fuzz targets need clang (CC=clang CXX=clang++)")
endif()
add_compile_options(-fsanitize=fuzzer-no-link)
