# kz_bibliotheque(NOM DOSSIER [DEPENDANCES...]): one static library per subsystem folder.
function(kz_bibliotheque nom dossier)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dossier}/*.cpp)
  add_library(${nom} STATIC ${sources})
  target_include_directories(${nom} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${nom} PUBLIC ${ARGN})
endfunction()

# kz_tests(NOM DOSSIER [DEPENDANCES...]): one GoogleTest executable per subsystem, registered with CTest.
function(kz_tests nom dossier)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dossier}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${nom} ${sources})
  target_link_libraries(${nom} PRIVATE ${ARGN} kz_support_tests GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${nom} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
