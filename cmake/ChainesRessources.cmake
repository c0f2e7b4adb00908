# kz_chaines_ressources(CIBLE PROGRAMME NOM SOURCES chemins... [EXCLURE dossiers...]
#                       [TRADUCTIONS dossier])
# Each program target calls it: tools/chaines/generateur-chaines scans the program's sources for
# its resource strings, compiles the DRC text and the identifier table into the program (the
# generated unit's EnregistrerChainesRessourcesProgramme, which main calls first), and writes the
# language module NOM.ressources (CHAINES from TRADUCTIONS/<LANGID>.chaines, translations/ by
# default) and NOM.lng beside the binary. A malformed declaration or a key declared twice fails the
# build.
function(kz_chaines_ressources cible)
  cmake_parse_arguments(A "" "PROGRAMME;TRADUCTIONS" "SOURCES;EXCLURE" ${ARGN})
  if(NOT A_TRADUCTIONS)
    set(A_TRADUCTIONS ${PROJECT_SOURCE_DIR}/translations)
  endif()
  set(sortie ${CMAKE_CURRENT_BINARY_DIR}/${cible}_chaines)
  get_target_property(bin ${cible} RUNTIME_OUTPUT_DIRECTORY)
  if(NOT bin)
    set(bin ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  string(REPLACE "." ";" numeros "${PROJECT_VERSION}.0.0.0.0")
  list(SUBLIST numeros 0 4 numeros)
  list(JOIN numeros "." version)

  set(fichiers)
  set(arguments)
  foreach(source IN LISTS A_SOURCES)
    if(IS_DIRECTORY ${source})
      file(GLOB_RECURSE trouves CONFIGURE_DEPENDS ${source}/*.h ${source}/*.cpp)
      list(APPEND fichiers ${trouves})
    else()
      list(APPEND fichiers ${source})
    endif()
  endforeach()
  file(GLOB traductions CONFIGURE_DEPENDS ${A_TRADUCTIONS}/*.chaines)
  set(exclure)
  if(A_EXCLURE)
    set(exclure --exclure ${A_EXCLURE})
  endif()

  add_custom_command(
    OUTPUT ${sortie}/ChainesProgramme.cpp ${sortie}/${A_PROGRAMME}.drc
           ${bin}/${A_PROGRAMME}.ressources ${bin}/${A_PROGRAMME}.lng
    COMMAND generateur-chaines --programme ${A_PROGRAMME} --version ${version} --sortie ${sortie}
            --bin ${bin} --traductions ${A_TRADUCTIONS} --source ${A_SOURCES} ${exclure}
    DEPENDS generateur-chaines ${fichiers} ${traductions}
    COMMENT "Resource strings of ${A_PROGRAMME}"
    VERBATIM)
  target_sources(${cible} PRIVATE ${sortie}/ChainesProgramme.cpp)
endfunction()
