#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "CommunProduits/Plateforme/RemplacementFichier.h"
#include "CommunProduits/Serialisation/Resultats.h"
#include "tests/Support/ProgrammeEnfantEssai.h"
#include "tests/Support/RacineTests.h"
#include "tests/relay/base/EssaiNetBase.h"

// The messages of a result, its own first, then its descendants depth first.
inline std::vector<String> Messages(IResultat* AResultat) {
  std::vector<String> messages;
  if (!AResultat) return messages;
  messages.push_back(AResultat->GetMessage());
  for (const IPtr<IResultat>& sous : AResultat->GetTousLesSousResultats())
    messages.push_back(sous->GetMessage());
  return messages;
}

// Fails the first AEchecs calls of one kind of the file replacements with AErrno, counting the
// calls of that kind.
class TAppelsEnEchec final : public IAppelsRemplacementFichier {
 public:
  enum class Genre { Ecriture, Synchronisation, Renommage };
  TAppelsEnEchec(Genre AGenre, int AErrno, int AEchecs = 1)
      : FGenre(AGenre), FErrno(AErrno), FEchecs(AEchecs) {}

  ssize_t Ecrire(int ADescripteur, const void* ATampon, size_t ATaille) override {
    return Echoue(Genre::Ecriture) ? -1 : write(ADescripteur, ATampon, ATaille);
  }
  int Synchroniser(int ADescripteur) override {
    return Echoue(Genre::Synchronisation) ? -1 : fsync(ADescripteur);
  }
  int Renommer(const char* AAncien, const char* ANouveau) override {
    return Echoue(Genre::Renommage) ? -1 : rename(AAncien, ANouveau);
  }
  int Appels = 0;

 private:
  bool Echoue(Genre AGenre) {
    if (AGenre != FGenre || ++Appels > FEchecs) return false;
    errno = FErrno;
    return true;
  }
  Genre FGenre;
  int FErrno;
  int FEchecs;
};

// Tests of database files: a folder of their own under the test root, only its owner writing.
class TEssaiDossierFichiers : public TEssaiNetBase {
 protected:
  void SetUp() override {
    FDossier = RacineTests() / ("fichiers-" + std::to_string(++FNumero));
    std::filesystem::create_directories(FDossier);
    chmod(RacineTests().c_str(), 0755);
    chmod(FDossier.c_str(), 0750);
  }
  String Chemin(const std::string& ANom) const { return DepuisUtf8((FDossier / ANom).string()); }
  std::string Lire(const std::string& ANom) const {
    std::ifstream f(FDossier / ANom, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  void Ecrire(const std::string& ANom, const std::string& AContenu) const {
    std::ofstream(FDossier / ANom, std::ios::binary | std::ios::trunc) << AContenu;
  }
  std::set<std::string> Noms() const {
    std::set<std::string> noms;
    for (const auto& entree : std::filesystem::directory_iterator(FDossier))
      noms.insert(entree.path().filename().string());
    return noms;
  }

  // A child holding the file in AMode (an ordinal); its first line tells whether it could.
  static std::unique_ptr<TProgrammeEnfantEssai> Tenir(const String& AChemin, int AMode,
                                                      std::string& AReponse,
                                                      bool ARemplacer = false) {
    std::vector<std::string> arguments{"tenir", EnUtf8(AChemin), std::to_string(AMode)};
    if (ARemplacer) arguments.push_back("remplacer");
    auto enfant = std::make_unique<TProgrammeEnfantEssai>(KZ_ESSAI_FICHIER_NET, arguments);
    AReponse = enfant->LireLigne(10000).value_or("");
    return enfant;
  }

  std::filesystem::path FDossier;
  static inline int FNumero = 0;
};
