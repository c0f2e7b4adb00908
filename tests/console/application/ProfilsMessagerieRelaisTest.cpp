// The main server's mail-sending profiles through the live relay linked to the stand-in main
// server: listed, created, renamed and deleted by the console's entity over the relay's routing.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CommunProduits/Base/Exception.h"
#include "tests/Support/Support.h"
#include "tests/console/application/RelaisLogueEssai.h"

// Named: the file shares a unity batch with the program's other tests.
namespace ProfilsMessagerieRelaisEssai {

std::vector<std::string> Noms(IServiceProfilsMessagerie& AService) {
  std::vector<std::string> noms;
  for (const TypeProfilMessagerie& profil : AService.RecupererListe())
    noms.push_back(EnUtf8(profil.Nom));
  return noms;
}

class ProfilsMessagerieRelais : public RelaisLogueEssai {};

TEST_F(ProfilsMessagerieRelais, CreatedRenamedAndDeletedThroughTheRelay) {
  TRelaisAdministreEssai relais("profils-messagerie");
  ASSERT_TRUE(ConnecterEtLoguer(relais));
  IPtr<IServiceProfilsMessagerie> service;
  ASSERT_TRUE(
      AttendreQue([&] { return (service = FServeur->GetServiceProfilsMessagerie()) != nullptr; }));
  EXPECT_TRUE(Noms(*service).empty());

  TypeProfilMessagerie profil;
  profil.Nom = u"Vie scolaire";
  profil.ConfigSmtp.NomServeur = u"smtp.lycee.test";
  profil.ConfigSmtp.PortTcpServeur = 465;
  profil.ConfigSmtp.TLSImplicite = true;
  profil.ConfigSmtp.Identifiant.AffecterEnClair(u"vs");
  service->AjouterProfil(profil);
  TArrayProfilMessagerie profils = service->RecupererListe();
  ASSERT_EQ(profils.size(), 1u);
  // The server drew the identifier; the configuration came back whole.
  EXPECT_FALSE(profils[0].Identifiant.empty());
  EXPECT_TRUE(profils[0].ConfigSmtp.Equals(profil.ConfigSmtp));

  profil = profils[0];
  profil.Nom = u"Secrétariat";
  service->ModifierProfil(profil.Identifiant, profil);
  EXPECT_EQ(Noms(*service), (std::vector<std::string>{"Secrétariat"}));
  // The stand-in's next profile call fails, once it acknowledged the command.
  TProgrammeEnfantEssai& serveurPrincipal = *relais.Processus().Serveur;
  serveurPrincipal.Ecrire("echec-profils 1 Profil verrouillé\n");
  std::optional<std::string> ligne;
  while ((ligne = serveurPrincipal.LireLigne(kDelaiMs)) &&
         ligne->find("\"fait\"") == std::string::npos) {
  }
  ASSERT_TRUE(ligne);
  EXPECT_RAISES_MESSAGE(service->SupprimerProfil(profil.Identifiant), Exception,
                        u"Profil verrouillé");
  EXPECT_EQ(Noms(*service), (std::vector<std::string>{"Secrétariat"}));
  service->SupprimerProfil(profil.Identifiant);
  EXPECT_TRUE(Noms(*service).empty());
}

}  // namespace ProfilsMessagerieRelaisEssai
