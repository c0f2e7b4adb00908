include(GNUInstallDirs)

# kz_fichier_programme(CIBLE NOM CONTENU): the file NOM holding CONTENU beside the program CIBLE's
# binary, rewritten only when its content changes, and installed with the program.
function(kz_fichier_programme cible nom contenu)
  get_target_property(bin ${cible} RUNTIME_OUTPUT_DIRECTORY)
  if(NOT bin)
    set(bin ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  file(GENERATE OUTPUT ${bin}/${nom} CONTENT "${contenu}")
  install(FILES ${bin}/${nom} DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# kz_noter_version_programmes(): links the version note (kz_note_version) into every program of the
# build, once all are declared; the programs' libraries never carry it.
function(kz_noter_version_programmes)
  set(dossiers ${PROJECT_SOURCE_DIR})
  while(dossiers)
    list(POP_FRONT dossiers dossier)
    get_property(sous DIRECTORY ${dossier} PROPERTY SUBDIRECTORIES)
    list(APPEND dossiers ${sous})
    get_property(cibles DIRECTORY ${dossier} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(cible IN LISTS cibles)
      get_target_property(type ${cible} TYPE)
      if(type STREQUAL "EXECUTABLE")
        target_sources(${cible} PRIVATE $<TARGET_OBJECTS:kz_note_version>)
      endif()
    endforeach()
  endwhile()
endfunction()
