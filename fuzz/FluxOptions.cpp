// Feeds arbitrary text to the administration's dynamic-options service as a console's flux: the
// first byte chooses which wrappers are saved and which files deleted, the rest is the flux. It
// must never crash, and never write a file other than the wrappers' own.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "CommunProduits/Application/OptionsWrapperCommunProduits.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "CommunProduits/Serialisation/Options/OptionsDeclarees.h"
#include "fuzz/RacineFuzz.h"
#include "relay/administration/ServiceASOptionsDynamiquesServeur.h"
#include "tests/Support/SessionDroitsAdministration.h"

namespace {

struct TServiceFuzz {
  TServiceFuzz() {
    Accesseur->SetSessionCourante(CreerSessionDroitsAdministration(kDroitsSuperAdministrateur));
    // Copies of the options, so that no input changes the process's own.
    TypeWrappersOptions wrappers;
    wrappers.push_back(std::make_unique<TOptionsWrapperCommunProduitsAS>());
    wrappers.push_back(std::make_unique<TOptionsWrapperLibrairiesAS>());
    for (const auto& wrapper : wrappers) {
      Noms.push_back(wrapper->Nom());
      Fichiers.insert(EnUtf8(wrapper->NomFichier()));
    }
    Service = CreerServiceInvocable<TServiceASOptionsDynamiquesServeur>(Liste, Accesseur,
                                                                        std::move(wrappers));
    Dossier = std::filesystem::path(*Fichiers.begin()).parent_path();
  }

  TListeProxiesServicesInvocables Liste;
  const IPtr<IAccesseurLectureEcritureSessionCourante> Accesseur = CreerGestionSessionCourante();
  IPtr<TServiceASOptionsDynamiquesServeur> Service;
  std::vector<String> Noms;
  std::set<std::string> Fichiers;
  std::filesystem::path Dossier;
};

TServiceFuzz& Service() {
  static TServiceFuzz service;
  return service;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RacineFuzz();
  ModuleSerialisation.Initialiser();
  Service();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  if (ATaille == 0) return 0;
  TServiceFuzz& s = Service();
  std::vector<String> aSauvegarder;
  std::vector<String> aSupprimer;
  for (size_t i = 0; i < s.Noms.size(); ++i) {
    if (AOctets[0] & (1u << i)) aSauvegarder.push_back(s.Noms[i]);
    if (AOctets[0] & (4u << i)) aSupprimer.push_back(s.Noms[i]);
  }
  const String flux =
      DepuisUtf8(std::string_view(reinterpret_cast<const char*>(AOctets) + 1, ATaille - 1));
  try {
    s.Service->SetFluxXML(flux, aSauvegarder, aSupprimer);
  } catch (const Exception&) {
    // A clear error is the expected refusal.
  }
  std::error_code erreur;
  for (const auto& entree : std::filesystem::recursive_directory_iterator(s.Dossier, erreur))
    if (entree.is_regular_file() && !s.Fichiers.contains(entree.path().string())) std::abort();
  return 0;
}
