// A program that the database-file tests start (never shipped). Modes, the first argument:
//   tenir <fichier> <mode> [remplacer]  opens the file in the mode (an ordinal), writes "ouvert"
//                                       or "refus"; with "remplacer", replaces its content by
//                                       "remplace" and writes "remplace"; then holds it until its
//                                       standard input ends
//   ecrire | commandes | creer | copier <fichier> <k> [source]
//                                       saves a database whose table holds "BBBB", appends the
//                                       command bytes "CMDB", creates the file empty, or copies
//                                       the source over it; killed by SIGKILL at the k-th system
//                                       call of the replacement (0: never); then writes
//                                       "appels <n>", the calls made
//   enregistrer | copiersous | personnalisation <base> <k> [cible]
//                                       opens the database object's file <base> and saves it
//                                       with one more parent "Bruno", copies it to the target, or
//                                       saves the customisation "nouveau" of user (1, 42, 3);
//                                       killed and counted as above
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CommunProduits/Plateforme/RemplacementFichier.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "relay/base/ModuleNetBase.h"
#include "relay/base/PersonnalisationsUtilisateur.h"
#include "tests/Support/BaseFichierEssai.h"
#include "tests/relay/base/NetBaseEssai.h"

namespace {

class TAppelsTueurs final : public IAppelsRemplacementFichier {
 public:
  explicit TAppelsTueurs(int AAppelFatal) : FAppelFatal(AAppelFatal) {}

  ssize_t Ecrire(int ADescripteur, const void* ATampon, size_t ATaille) override {
    Compter();
    return write(ADescripteur, ATampon, ATaille);
  }
  int Synchroniser(int ADescripteur) override {
    Compter();
    return fsync(ADescripteur);
  }
  int Renommer(const char* AAncien, const char* ANouveau) override {
    Compter();
    return rename(AAncien, ANouveau);
  }
  int Appels() const { return FAppels; }

 private:
  void Compter() {
    if (++FAppels == FAppelFatal) kill(getpid(), SIGKILL);
  }
  int FAppelFatal;
  int FAppels = 0;
};

int Tenir(const String& AChemin, int AMode, bool ARemplacer) {
  try {
    TFichierReseau fichier(AChemin, static_cast<TypeModeOuvertureFichier>(AMode), false, false,
                           false);
    std::printf("ouvert\n");
    if (ARemplacer) {
      const std::string contenu = "remplace";
      fichier.Remplacer(
          std::span(reinterpret_cast<const uint8_t*>(contenu.data()), contenu.size()));
      std::printf("remplace\n");
    }
    std::fflush(stdout);
    char tampon[64];
    while (read(STDIN_FILENO, tampon, sizeof tampon) > 0) {
    }
  } catch (const Exception&) {
    std::printf("refus\n");
  }
  return 0;
}

// The database object's saves; 2 when the base cannot be opened.
int OpererNetBase(const std::string& AOperation, const String& AChemin, TAppelsTueurs& AAppels,
                  const String& ACible) {
  TNetBaseFixture f;
  if (AOperation == "personnalisation") {
    DefinirAppelsRemplacementFichier(&AAppels);
    const std::string contenu = "nouveau";
    return TGestionnaireFluxPersonnalisationsUtilisateur::SauverFlux(
               TBytes(contenu.begin(), contenu.end()), AChemin, 1, 42, 3)
               ? 0
               : 2;
  }
  if (f.Base->LireBaseDepuisFichiers(AChemin, {}, nullptr, {}, false, nullptr, nullptr)) return 2;
  DefinirAppelsRemplacementFichier(&AAppels);
  if (AOperation == "enregistrer") {
    f.AjouterParent(u"Bruno");
    f.Base->Enregistrer({}, nullptr, 0, 0, 0);
    return 0;
  }
  return f.Base->EnregistrerCopieSous(ACible, 0, true, false, TDateTime{}) ? 2 : 0;
}

int Operer(const std::string& AOperation, const String& AChemin, int AAppelFatal,
           const String& ASource) {
  TAppelsTueurs appels(AAppelFatal);
  if (AOperation == "enregistrer" || AOperation == "copiersous" ||
      AOperation == "personnalisation") {
    const int resultat = OpererNetBase(AOperation, AChemin, appels, ASource);
    DefinirAppelsRemplacementFichier(nullptr);
    std::printf("appels %d\n", appels.Appels());
    return resultat;
  }
  DefinirAppelsRemplacementFichier(&appels);
  TBaseFichierEssai base(AChemin, {'B', 'B', 'B', 'B'});
  constexpr auto kMode = TypeModeOuvertureFichier::GOF_LectureEcriture;
  if (AOperation == "creer") {
    base.Fichier.Creer(kMode);
  } else if (AOperation == "copier") {
    TBaseFichierEssai source(ASource, {});
    if (source.Fichier.Ouvrir(kMode, false) || source.Fichier.CopierVers(AChemin, false)) return 2;
  } else {
    if (base.Fichier.Ouvrir(kMode, false)) return 2;
    if (AOperation == "ecrire") {
      base.Fichier.Ecrire(nullptr, 0, 0, false, false, false, false);
    } else {
      const TypeCommandeSerialisee commande{
          {'C', 'M', 'D', 'B'}, {TypeActionCommandeSerialisee::ACS_EcritureDansFichier}};
      base.Fichier.EcrireCommandes(std::span(&commande, 1));
    }
  }
  DefinirAppelsRemplacementFichier(nullptr);
  std::printf("appels %d\n", appels.Appels());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  ModuleSerialisation.Initialiser();
  ModuleNetBase.Initialiser();
  if (argc >= 4 && std::strcmp(argv[1], "tenir") == 0)
    return Tenir(DepuisUtf8(argv[2]), std::atoi(argv[3]), argc >= 5);
  if (argc >= 4)
    return Operer(argv[1], DepuisUtf8(argv[2]), std::atoi(argv[3]),
                  argc >= 5 ? DepuisUtf8(argv[4]) : String());
  return 1;
}
