// console-signalement <a> <b> <c>: the start-signal receiver of a console of version a.b.c
// (QOV, ADMINVEVEZO, FR), in a process of its own, its deferred processings served as the console
// serves them. Writes one line per change: "role proprietaire", "role client", "role aucun",
// "connecte" once its owner's notices are bound, "rechargement <n>" at each reload. A line
// "fermer" on standard input makes the console close (processings dropped, signals ignored);
// the end of standard input ends it, "fin" last. Exit code 0 when everything was released.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CommunProduits/Application/GestionTraitementDiffere.h"
#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Application/UtilitaireInfoProtection.h"
#include "CommunProduits/Communication/Connecteurs/NomTubeLocal.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Execution/AttenteApplicationConsole.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "console/application/GestionSignalementServeursAdministrables.h"
#include "tools/appels/BoucleAppels.h"

#include <poll.h>
#include <unistd.h>

namespace {

void Ecrire(const std::string& ALigne) {
  std::printf("%s\n", ALigne.c_str());
  std::fflush(stdout);
}

// Counts and tells the reloads instead of reading a managed-servers list.
class TRecepteurEssai final : public TGestionSignalementServeursAdministrables {
 public:
  using TGestionSignalementServeursAdministrables::TGestionSignalementServeursAdministrables;

 protected:
  void RechargerServeursLocaux() override { Ecrire("rechargement " + std::to_string(++FNombre)); }

 private:
  int FNombre = 0;
};

// One line of standard input, when one is there; false at its end.
bool LireCommande(std::string& ACommande, bool& AFin) {
  ACommande.clear();
  pollfd entree{STDIN_FILENO, POLLIN, 0};
  if (poll(&entree, 1, 0) <= 0) return false;
  static std::string tampon;
  char octets[256];
  const ssize_t lus = read(STDIN_FILENO, octets, sizeof octets);
  if (lus <= 0) {
    AFin = true;
    return false;
  }
  tampon.append(octets, static_cast<size_t>(lus));
  const size_t fin = tampon.find('\n');
  if (fin == std::string::npos) return false;
  ACommande = tampon.substr(0, fin);
  tampon.erase(0, fin + 1);
  return true;
}

const char* NomRole(TGestionSignalementServeursAdministrables::TypeRole ARole) {
  switch (ARole) {
    case TGestionSignalementServeursAdministrables::TypeRole::Proprietaire:
      return "role proprietaire";
    case TGestionSignalementServeursAdministrables::TypeRole::Client:
      return "role client";
    default:
      return "role aucun";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: console-signalement <a> <b> <c>\n");
    return 2;
  }
  ModuleSerialisation.Initialiser();
  ModuleCommunication.Initialiser();
  const TypeVersion version{static_cast<uint32_t>(std::atoi(argv[1])),
                            static_cast<uint32_t>(std::atoi(argv[2])),
                            static_cast<uint32_t>(std::atoi(argv[3]))};
  {
    bool fermeture = false;
    const auto attente = CreerReference<IAttente, TAttenteApplicationConsole>();
    const auto gestion = CreerReference<IGestionTraitementDiffere, TGestionTraitementDiffere>(
        [&fermeture] { return fermeture; });
    const auto information = CreerReference<IInformationApplication, TInformationApplication>(
        u"ADMINVEVEZO", TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_AdminVevezo,
        version, TypePlateforme::win64, TypePaysDistribution::FRANCE, kSourceEnvironnementAucune);
    IPtr<TRecepteurEssai> recepteur = CreerReference<TRecepteurEssai>(
        nullptr, gestion, NomTubeLocal(u"QOV", u"ADMINVEVEZO", u"FR", version), attente,
        TUtilitaireInfoProtection::ConstruireInfoStd(*information));
    auto role = TGestionSignalementServeursAdministrables::TypeRole::Aucun;
    bool connecte = false;
    for (bool fin = false; !fin;) {
      const auto echeance = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
      AttendreQue(
          attente, [&] { return std::chrono::steady_clock::now() > echeance; }, 20);
      // The console's main loop serves the other queue.
      TServicesApplication::Invoquer(dsiBouclePrincApp);
      if (recepteur->GetRole() != role) {
        role = recepteur->GetRole();
        Ecrire(NomRole(role));
      }
      if (recepteur->EstConnecteAuProprietaire() != connecte) {
        connecte = !connecte;
        Ecrire(connecte ? "connecte" : "deconnecte");
      }
      std::string commande;
      if (LireCommande(commande, fin) && commande == "fermer") fermeture = true;
    }
    recepteur = nullptr;
    gestion->Arreter();
    TServicesApplication::Arreter(dsiIdle);
  }
  Ecrire("fin");
  return 0;
}
