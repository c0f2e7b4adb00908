// The relays' start signal between the consoles of one machine: two consoles of the relay's
// version in processes of their own, one real relay started again to signal, on one test root.

#include "console/application/GestionSignalementServeursAdministrables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <filesystem>

#include "CommunProduits/Application/DossierSpecial.h"
#include "CommunProduits/Communication/Connecteurs/NomTubeLocal.h"
#include "CommunProduits/Plateforme/Acces.h"
#include "CommunProduits/Plateforme/NomsCanauxLocaux.h"
#include "console/application/GestionServeursAdministres.h"
#include "tests/console/application/ConsoleSignalementEssai.h"
#include "tests/console/application/RelaisAdministreEssai.h"
#include "tests/console/application/ServeurAdministreSignaleEssai.h"

// The first console owns both sockets and the second becomes its client; a relay's start reloads
// both; once the owner is killed (its socket files left behind) the client takes the names at its
// next idle time and hears the next start directly; its end releases all it held (ASan).
TEST(GestionSignalementServeursAdministrables, OwnershipPassesOnAndEveryConsoleHearsTheRelay) {
  TRelaisAdministreEssai relais("signalement-consoles");
  ASSERT_EQ(relais.Erreur(), "");
  TConsoleSignalementEssai premiere(relais.GetVersionRelais());
  ASSERT_TRUE(premiere.Attendre("role proprietaire")) << TexteConsoleSignalement(premiere.Lignes());
  TConsoleSignalementEssai seconde(relais.GetVersionRelais());
  ASSERT_TRUE(seconde.Attendre("connecte")) << TexteConsoleSignalement(seconde.Lignes());
  // The second one's listeners are refused after their activation: it may have believed itself
  // the owner for a moment, never the first one a client.
  EXPECT_EQ(seconde.Compter("role client"), 1u) << TexteConsoleSignalement(seconde.Lignes());
  EXPECT_EQ(premiere.Compter("role client"), 0u) << TexteConsoleSignalement(premiere.Lignes());

  ASSERT_TRUE(relais.Relancer()) << relais.Erreur();
  EXPECT_TRUE(premiere.Attendre("rechargement 1")) << TexteConsoleSignalement(premiere.Lignes());
  EXPECT_TRUE(seconde.Attendre("rechargement 1")) << TexteConsoleSignalement(seconde.Lignes());

  premiere.Programme().Signaler(SIGKILL);
  ASSERT_TRUE(premiere.Programme().AttendreFin(TConsoleSignalementEssai::kDelaiMs));
  ASSERT_TRUE(seconde.Attendre("role proprietaire")) << TexteConsoleSignalement(seconde.Lignes());
  ASSERT_TRUE(relais.Relancer()) << relais.Erreur();
  EXPECT_TRUE(seconde.Attendre("rechargement 2")) << TexteConsoleSignalement(seconde.Lignes());

  const std::optional<int> statut = seconde.Terminer();
  ASSERT_TRUE(statut);
  EXPECT_TRUE(WIFEXITED(*statut) && WEXITSTATUS(*statut) == 0)
      << TexteConsoleSignalement(seconde.Lignes());
  EXPECT_EQ(seconde.Lignes().back(), "fin");
}

// A console that closes drops the relay's signal: neither it nor its client reloads, and a
// client that ends while its owner lives releases its link (ASan).
TEST(GestionSignalementServeursAdministrables, ASignalWhileTheConsoleClosesDoesNothing) {
  TRelaisAdministreEssai relais("signalement-fermeture");
  ASSERT_EQ(relais.Erreur(), "");
  TConsoleSignalementEssai proprietaire(relais.GetVersionRelais());
  ASSERT_TRUE(proprietaire.Attendre("role proprietaire"))
      << TexteConsoleSignalement(proprietaire.Lignes());
  TConsoleSignalementEssai client(relais.GetVersionRelais());
  ASSERT_TRUE(client.Attendre("connecte")) << TexteConsoleSignalement(client.Lignes());

  ASSERT_TRUE(proprietaire.Programme().Ecrire("fermer\n"));
  ASSERT_TRUE(relais.Relancer()) << relais.Erreur();
  const std::optional<int> statutProprietaire = proprietaire.Terminer();
  ASSERT_TRUE(statutProprietaire);
  EXPECT_TRUE(WIFEXITED(*statutProprietaire) && WEXITSTATUS(*statutProprietaire) == 0);
  EXPECT_EQ(proprietaire.Compter("rechargement 1"), 0u)
      << TexteConsoleSignalement(proprietaire.Lignes());

  // The owner gone, the client takes the names: the relay's signal had come before.
  ASSERT_TRUE(client.Attendre("role proprietaire")) << TexteConsoleSignalement(client.Lignes());
  EXPECT_EQ(client.Compter("rechargement 1"), 0u) << TexteConsoleSignalement(client.Lignes());
  const std::optional<int> statutClient = client.Terminer();
  ASSERT_TRUE(statutClient);
  EXPECT_TRUE(WIFEXITED(*statutClient) && WEXITSTATUS(*statutClient) == 0)
      << TexteConsoleSignalement(client.Lignes());
}

// Who may reach the declaration socket: the relays run as the service user, who may not reach
// the diffusion socket.
TEST(GestionSignalementServeursAdministrables, TheServiceUserReachesTheDeclarationSocketOnly) {
  const TIdentiteLocale locale{1000, 1500, 990};
  struct TCas {
    TIdentitePair Pair;
    bool Declaration;
    bool Diffusion;
  };
  const TCas cas[] = {
      {{1, 1000, 1000, {}}, true, true},      // the console's own user
      {{1, 0, 0, {}}, true, true},            // root
      {{1, 1001, 1001, {1500}}, true, true},  // a member of the administrators' group
      {{1, 990, 990, {}}, true, false},       // the relays' service user
      {{1, 1001, 1001, {}}, false, false},    // anyone else
  };
  for (const TCas& c : cas) {
    EXPECT_EQ(ClientOuServiceAutorise(c.Pair, locale), c.Declaration) << c.Pair.Uid;
    EXPECT_EQ(ClientAutorise(c.Pair, locale), c.Diffusion) << c.Pair.Uid;
  }
}

class GestionSignalementRegistre : public ServeurAdministreSignaleEssai {
 protected:
  static std::filesystem::path Socket(const String& ANomTube) {
    String chemin;
    EXPECT_EQ(CheminSocketLocal(ANomTube, chemin), 0u);
    return EnUtf8(chemin);
  }
};

// The registry of this machine's relays owns the signal's two sockets once the console is idle,
// and frees them when it is emptied; a registry at a distance opens none.
TEST_F(GestionSignalementRegistre, TheLocalRegistryOwnsBothSocketsUntilEmptied) {
  const TypeVersion version{7, 3, 1};
  const IPtr<IInformationApplication> information = InformationConsoleEssai(version);
  const String nomTube = NomTubeLocal(u"QOV", u"ADMINVEVEZO", u"FR", version);
  const auto creer = [&](bool AADistance) {
    TypeCreationGestionServeursAdministres creation;
    creation.NomTube = nomTube;
    creation.InfosADistance.Active_MonoServeur = AADistance;
    creation.InfosADistance.AdresseServeur = u"127.0.0.1";
    creation.InfosADistance.PortServeur = 1;
    creation.TraitementDiffere = FGestion;
    creation.Information = information;
    creation.Attente = FAttente;
    creation.DossierSpecial = CreerReference<IDossierSpecial, TDossierSpecial>(information);
    creation.InfoProtection = TUtilitaireInfoProtection::ConstruireInfoStd(*information);
    return CreerReference<TGestionServeursAdministres>(std::move(creation));
  };
  const std::filesystem::path declaration = Socket(nomTube + u"\\Declaration");
  const std::filesystem::path diffusion = Socket(nomTube + u"\\Diffusion");

  const IPtr<TGestionServeursAdministres> aDistance = creer(true);
  bool servie = false;
  FGestion->AjouterCallback([&servie] { servie = true; }, false);
  ASSERT_TRUE(AttendreQue([&] { return servie; }));
  EXPECT_FALSE(std::filesystem::exists(declaration));

  const IPtr<TGestionServeursAdministres> local = creer(false);
  ASSERT_TRUE(AttendreQue(
      [&] { return std::filesystem::exists(declaration) && std::filesystem::exists(diffusion); }));
  local->Vider();
  EXPECT_FALSE(std::filesystem::exists(declaration));
  EXPECT_FALSE(std::filesystem::exists(diffusion));
  aDistance->Vider();
}
