# kz_ressources(CIBLE DOSSIER...): the resources of the folders' manifests (ressources.txt)
# compiled into the program CIBLE: one assembler file that includes each file with .incbin and a
# sorted table (CommunProduits/Affichage/Noyau/Ressources.h). A duplicate name or a missing file
# fails the build, naming the lines.
enable_language(ASM)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
function(kz_ressources cible)
  set(dossiers)
  set(dependances)
  foreach(dossier IN LISTS ARGN)
    get_filename_component(dossier ${dossier} ABSOLUTE)
    list(APPEND dossiers ${dossier})
    file(GLOB fichiers CONFIGURE_DEPENDS ${dossier}/*)
    list(APPEND dependances ${fichiers})
  endforeach()
  set(sortie ${CMAKE_CURRENT_BINARY_DIR}/ressources-${cible})
  add_custom_command(
    OUTPUT ${sortie}.S ${sortie}.cpp
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/generer-ressources.py
            ${sortie}.S ${sortie}.cpp ${dossiers}
    DEPENDS ${PROJECT_SOURCE_DIR}/scripts/generer-ressources.py ${dependances}
    COMMENT "Ressources de ${cible}")
  # The assembly includes the files' bytes (.incbin): its object is stale whenever one changes.
  set_source_files_properties(${sortie}.S PROPERTIES LANGUAGE ASM OBJECT_DEPENDS "${dependances}")
  set_source_files_properties(${sortie}.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_sources(${cible} PRIVATE ${sortie}.S ${sortie}.cpp)
endfunction()
