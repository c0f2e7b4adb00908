#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CommunProduits/Base/String.h"

// The file types an open or save dialog offers.
struct TypeDefinitionFiltre {
  String Titre;
  String Extension;          // with its point: ".xml"
  String TitreRegroupement;  // the name of a group of extensions, or empty

  void Init(StringView ATitre, StringView AExtension, StringView ATitreRegroupement);
};

struct TypeDefinitionsFiltre {
  // Shared, not copied, as the platform's dynamic arrays.
  std::shared_ptr<const std::vector<TypeDefinitionFiltre>> FDefinitions;
  bool FAvecFiltreTous = false;

  TypeDefinitionsFiltre() = default;
  TypeDefinitionsFiltre(std::shared_ptr<const std::vector<TypeDefinitionFiltre>> ADefinitions,
                        bool AAvecFiltreTous)
      : FDefinitions(std::move(ADefinitions)), FAvecFiltreTous(AAvecFiltreTous) {}

  int32_t NombreFiltres() const;
  // 0-based; raises ERangeError out of the definitions.
  TypeDefinitionFiltre Get(int32_t AIndex) const;
  // Pairs of a title and its patterns separated by "|": "Tous les fichiers (*.xml;*.json)|
  // *.xml;*.json|" first with FAvecFiltreTous and more than one definition, a group's entry before
  // its first definition, then each definition, "XML (*.xml)|*.xml".
  String ConstruireChaineFiltre() const;
};
