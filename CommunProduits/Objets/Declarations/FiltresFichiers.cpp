#include "CommunProduits/Objets/Declarations/FiltresFichiers.h"

#include <set>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"

namespace {

KZ_CHAINE_RESSOURCE(FiltresFichiers, TousLesFichiers, u"Tous les fichiers");
constexpr char16_t kPatternGroupe[] = u"%s (%s)|%s|";
constexpr char16_t kPatternDefinition[] = u"%s (*%s)|*%s";

}  // namespace

void TypeDefinitionFiltre::Init(StringView ATitre, StringView AExtension,
                                StringView ATitreRegroupement) {
  Titre = ATitre;
  Extension = AExtension;
  TitreRegroupement = ATitreRegroupement;
}

int32_t TypeDefinitionsFiltre::NombreFiltres() const {
  return FDefinitions ? static_cast<int32_t>(FDefinitions->size()) : 0;
}

TypeDefinitionFiltre TypeDefinitionsFiltre::Get(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= NombreFiltres())
    throw ERangeError(u"Erreur de vérification d'étendue");
  return (*FDefinitions)[static_cast<size_t>(AIndex)];
}

String TypeDefinitionsFiltre::ConstruireChaineFiltre() const {
  const int32_t nombre = NombreFiltres();
  const auto joindre = [&](int32_t ADepuis, const String* AGroupe) {
    String motif;
    for (int32_t i = ADepuis; i < nombre; ++i) {
      const TypeDefinitionFiltre& definition = (*FDefinitions)[static_cast<size_t>(i)];
      if (AGroupe && definition.TitreRegroupement != *AGroupe) continue;
      if (!motif.empty()) motif += u';';
      motif += u"*" + definition.Extension;
    }
    return motif;
  };
  String filtre;
  if (FAvecFiltreTous && nombre > 1) {
    const String tous = joindre(0, nullptr);
    filtre =
        Format(kPatternGroupe, {ChargerChaine(FiltresFichiers_RS_TousLesFichiers), tous, tous});
  }
  std::set<String> groupesVus;
  for (int32_t i = 0; i < nombre; ++i) {
    const TypeDefinitionFiltre& definition = (*FDefinitions)[static_cast<size_t>(i)];
    if (!definition.TitreRegroupement.empty() &&
        groupesVus.insert(definition.TitreRegroupement).second) {
      const String groupe = joindre(i, &definition.TitreRegroupement);
      filtre += Format(kPatternGroupe, {definition.TitreRegroupement, groupe, groupe});
    }
    filtre +=
        Format(kPatternDefinition, {definition.Titre, definition.Extension, definition.Extension});
    if (i < nombre - 1) filtre += u'|';
  }
  return filtre;
}
