# kz_bibliotheque(NOM DOSSIER [DEPENDANCES...]): one static library per subsystem folder.
function(kz_bibliotheque nom dossier)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dossier}/*.cpp)
  add_library(${nom} STATIC ${sources})
  target_include_directories(${nom} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${nom} PUBLIC ${ARGN})
endfunction()

# Test files per unity batch: larger batches parse the shared headers fewer times, smaller ones keep
# both cores busy and a failing batch's messages short.
set(KZ_LOT_UNITY 8 CACHE STRING "Test files compiled together in one unity batch")

# kz_tests(NOM DOSSIER [DEPENDANCES...]): one GoogleTest executable per subsystem, registered with CTest.
# Its files compile in unity batches; scripts/fichiers-seuls.py compiles each of them alone, so that a
# batch hides no missing include.
function(kz_tests nom dossier)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dossier}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${nom} ${sources})
  target_link_libraries(${nom} PRIVATE ${ARGN} kz_support_tests GTest::gtest_main GTest::gmock)
  set_target_properties(${nom} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KZ_LOT_UNITY})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # In a batch every test file counts as included, and GCC would take its fixtures in an anonymous
    # namespace, bases of its tests, for a header's.
    target_compile_options(${nom} PRIVATE -Wno-subobject-linkage)
  endif()
  gtest_discover_tests(${nom} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
