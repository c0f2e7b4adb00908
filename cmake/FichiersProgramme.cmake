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
