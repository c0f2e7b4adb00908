// The relays' start signal reaching a real managed-servers registry: the test's registry and a
// console process of the relay's version share the signal's sockets; a relay started on this
// machine signals, and the registry reads its records again and shows the new relay, whether it
// owns the sockets or is the other console's client.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Communication/Connecteurs/NomTubeLocal.h"
#include "CommunProduits/Plateforme/NomsCanauxLocaux.h"
#include "console/application/GestionServeursAdministres.h"
#include "tests/console/application/ConsoleSignalementEssai.h"
#include "tests/console/application/GestionServeursAdministresEssai.h"
#include "tests/console/application/RelaisAdministreEssai.h"

// Named: the file shares a unity batch with the program's other tests.
namespace SignalementRegistreRelaisEssai {

using Lignes = std::vector<std::string>;

class SignalementRegistreRelais : public GestionServeursAdministresEssai {
 protected:
  SignalementRegistreRelais() {
    // The relays of earlier tests stay recorded: this test's relays are to be the only ones.
    std::error_code erreur;
    if (std::filesystem::exists(RacineTests(), erreur))
      for (const auto& entree : std::filesystem::recursive_directory_iterator(RacineTests()))
        if (entree.path().filename() == "ListeServeursAdministrables.xml")
          std::filesystem::remove(entree.path(), erreur);
  }
  ~SignalementRegistreRelais() override {
    // The entities and the receiver go before the relays and the other console.
    Liberer();
  }

  // The registry of the console of the relay's build, on the sockets that build's relays signal.
  TGestionServeursAdministres& Registre() {
    const IPtr<IInformationApplication> console = CreerInformationApplicationConsole();
    const IPtr<IInformationApplication> information =
        CreerReference<IInformationApplication, TInformationApplication>(
            console->GetNomApplication(), console->GetProduit(), console->GetGenreApplication(),
            FVersion, console->GetPlateforme(), console->GetPaysDistribution(),
            kSourceEnvironnementAucune);
    TGestionServeursAdministres& registre = CreerRegistre(information, nullptr, {}, FNomTube);
    registre.Initialiser(nullptr);
    return registre;
  }
  // The registry emptied and forgotten: its sockets are free.
  void Liberer() {
    if (!FGestionServeurs) return;
    FGestionServeurs->GetInvocateurAbonnes()->Retirer(FAbonneRegistre);
    FGestionServeurs->Vider();
    FGestionServeurs = nullptr;
  }
  IPtr<TGestionServeurAdministreSignale> ParContexte(StringView AContexte) const {
    for (const IPtr<TGestionServeurAdministreSignale>& gestion : FGestionServeurs->Serveurs())
      if (gestion->GetNomContexte() == AContexte) return gestion;
    return nullptr;
  }
  // The relay of that context shown by the registry, and connected over its socket.
  bool AttendreRelaisMontre(StringView AContexte) {
    return AttendreQue([&] {
      const IPtr<TGestionServeurAdministreSignale> relais = ParContexte(AContexte);
      return relais && relais->GetEtat().Connecte;
    });
  }
  // True once the other console wrote ALigne, the test's loop running meanwhile: the registry
  // serves its sockets from it.
  bool AttendreLigne(TConsoleSignalementEssai& AConsole, const std::string& ALigne) {
    return AttendreQue([&] { return AConsole.Compter(ALigne) > 0; });
  }
  // The path of one of the signal's sockets.
  std::string Socket(StringView ASuffixe) const {
    String chemin;
    EXPECT_EQ(CheminSocketLocal(FNomTube + String(ASuffixe), chemin), 0u);
    return EnUtf8(chemin);
  }
  // As the kernel lists them: the listener of that path, and the peers it accepted (their
  // sockets bear its path, connected).
  static bool Ecoute(const std::string& AChemin) { return Compter(AChemin, true) > 0; }
  static size_t PairsAcceptes(const std::string& AChemin) { return Compter(AChemin, false); }

  const TypeVersion FVersion = InformationRelaisDeclaree()->GetVersionApplication();
  const String FNomTube = NomTubeLocal(u"QOV", u"ADMINVEVEZO", u"FR", FVersion);

 private:
  static size_t Compter(const std::string& AChemin, bool AEcoute) {
    std::ifstream sockets("/proc/net/unix");
    std::string ligne;
    std::getline(sockets, ligne);  // the header
    size_t nombre = 0;
    while (std::getline(sockets, ligne)) {
      // Num RefCount Protocol Flags Type St Inode Path; __SO_ACCEPTCON in Flags once listening,
      // St 03 once connected.
      std::istringstream champs(ligne);
      std::string num, references, protocole, drapeaux, type, etat, inode, chemin;
      champs >> num >> references >> protocole >> drapeaux >> type >> etat >> inode;
      std::getline(champs >> std::ws, chemin);
      if (chemin != AChemin) continue;
      if (AEcoute)
        nombre += (std::stoul(drapeaux, nullptr, 16) & 0x10000u) != 0;
      else
        nombre += etat == "03";
    }
    return nombre;
  }
};

// The registry owns the sockets and the other console is its client: a relay's start is read by
// the registry, which makes the relay's entity, and heard by the other console. The registry
// gone, the other console owns the sockets; a new registry, its client, shows the next relay
// started.
TEST_F(SignalementRegistreRelais, ARelaysStartIsShownByTheRegistryOwnerOrClient) {
  Registre();
  EXPECT_TRUE(Cles().empty()) << testing::PrintToString(Cles());
  ASSERT_TRUE(AttendreQue([&] { return Ecoute(Socket(u"\\Declaration")); }));
  ASSERT_TRUE(AttendreQue([&] { return Ecoute(Socket(u"\\Diffusion")); }));
  TConsoleSignalementEssai autre(FVersion);
  ASSERT_TRUE(AttendreLigne(autre, "connecte")) << TexteConsoleSignalement(autre.Lignes());
  Vus();

  TRelaisAdministreEssai premier("signalement-registre-1", {.BaseVide = true});
  ASSERT_EQ(premier.Erreur(), "");
  ASSERT_EQ(premier.GetVersionRelais().EnChaine(u"."), FVersion.EnChaine(u"."));
  ASSERT_TRUE(AttendreRelaisMontre(u"signalement-registre-1")) << testing::PrintToString(Vus());
  const std::string cle = EnUtf8(ParContexte(u"signalement-registre-1")->GetIdentifiant());
  EXPECT_EQ(Cles(), Lignes{cle});
  Lignes ajouts;
  for (const std::string& ligne : Vus())
    if (ligne.starts_with("instancier") || ligne.starts_with("ajout")) ajouts.push_back(ligne);
  ASSERT_EQ(ajouts.size(), 2u) << testing::PrintToString(ajouts);
  EXPECT_TRUE(ajouts[0].starts_with("instancier local " + premier.SocketAdministration() + " "))
      << ajouts[0];
  EXPECT_EQ(ajouts[1], "ajout " + cle);
  EXPECT_TRUE(AttendreLigne(autre, "rechargement 1")) << TexteConsoleSignalement(autre.Lignes());

  Liberer();
  ASSERT_TRUE(AttendreLigne(autre, "role proprietaire")) << TexteConsoleSignalement(autre.Lignes());
  Registre();
  EXPECT_EQ(Cles().size(), 1u) << "the first relay, read from its record";
  ASSERT_TRUE(AttendreQue([&] { return PairsAcceptes(Socket(u"\\Diffusion")) == 1; }));
  Vus();
  // Started beside the loop: the client's link to the owner is made from the loop, and a relay
  // that starts while it is half made would not be heard.
  std::unique_ptr<TRelaisAdministreEssai> second;
  std::thread lancement([&second] {
    second = std::make_unique<TRelaisAdministreEssai>("signalement-registre-2",
                                                      TOptionsRelaisAdministre{.BaseVide = true});
  });
  const bool montre = AttendreRelaisMontre(u"signalement-registre-2");
  lancement.join();
  ASSERT_EQ(second->Erreur(), "");
  EXPECT_TRUE(AttendreLigne(autre, "rechargement 2")) << TexteConsoleSignalement(autre.Lignes());
  ASSERT_TRUE(montre) << testing::PrintToString(Vus());
  EXPECT_EQ(Cles().size(), 2u);
  EXPECT_NE(ParContexte(u"signalement-registre-1"), nullptr);

  Liberer();
  const std::optional<int> statut = autre.Terminer();
  ASSERT_TRUE(statut);
  EXPECT_TRUE(WIFEXITED(*statut) && WEXITSTATUS(*statut) == 0)
      << TexteConsoleSignalement(autre.Lignes());
}

}  // namespace SignalementRegistreRelaisEssai
