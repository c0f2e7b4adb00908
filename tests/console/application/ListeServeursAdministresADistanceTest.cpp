// The servers the console administers at a distance, as its settings file lists them.
#include "console/application/ListeServeursAdministresADistance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Transports/UtilitairesWinsock.h"
#include "tests/Support/RacineTests.h"
#include "tests/console/application/ParametresConsoleEssai.h"

namespace ListeServeursAdministresADistanceEssai {

TEST(ListeServeursAdministresADistance, ReadsTheServersInOrderAndLeavesOutAnEntryThatDoesNotRead) {
  const IPtr<IInformationApplication> information = CreerInformationApplicationConsole();
  const std::filesystem::path fichier = FichierParametresConsoleEssai(information);
  EcrireParametresConsoleEssai(
      fichier,
      "<LISTESERVEURSADMINADISTANCE VERSION=\"1\"><ACTIVE>true</ACTIVE><SERVEURS>"
      "<SERVEUR><NOM>Lycée</NOM><NOMDOMAINE>relais.lycee.fr</NOMDOMAINE><PORTTCP>8193</PORTTCP>"
      "<DESCRIPTION>Bâtiment A</DESCRIPTION><FAMILLEADRESSERETENUE>2</FAMILLEADRESSERETENUE>"
      "<ADRESSERETENUE>10.0.0.5</ADRESSERETENUE></SERVEUR>"
      "<SERVEUR><NOMDOMAINE>mauvais.port</NOMDOMAINE><PORTTCP>huit</PORTTCP></SERVEUR>"
      "<SERVEUR><NOMDOMAINE>mauvaise.adresse</NOMDOMAINE><FAMILLEADRESSERETENUE>2"
      "</FAMILLEADRESSERETENUE><ADRESSERETENUE>pas une adresse</ADRESSERETENUE></SERVEUR>"
      "<SERVEUR><NOMDOMAINE>127.0.0.1</NOMDOMAINE></SERVEUR>"
      "</SERVEURS></LISTESERVEURSADMINADISTANCE>");
  const auto dossier = CreerReference<IDossierSpecial, TDossierSpecial>(information);
  const auto liste = CreerReference<TListeServeursAdministresADistance>(
      IPtr<IPersistanceParametresApplicatif>(
          TPersistanceParametresApplicatif::CreateDansDossierApplication(*information, *dossier,
                                                                         nullptr)),
      nullptr, std::vector<uint16_t>{});
  const std::vector<TypeServeurAdministreADistance> serveurs = liste->GetServeurs();
  ASSERT_EQ(serveurs.size(), 2u);
  EXPECT_EQ(serveurs[0].AdresseServeur, u"relais.lycee.fr");
  EXPECT_EQ(serveurs[0].PortServeur, 8193);
  EXPECT_EQ(serveurs[0].Nom, u"Lycée");
  EXPECT_EQ(serveurs[0].Description, u"Bâtiment A");
  EXPECT_EQ(AdresseSocketEnTexte(serveurs[0].AdresseIPRetenue), u"10.0.0.5");
  // Missing elements leave their fields empty.
  EXPECT_EQ(serveurs[1].AdresseServeur, u"127.0.0.1");
  EXPECT_EQ(serveurs[1].PortServeur, 0);
  EXPECT_TRUE(serveurs[1].Nom.empty());
  EXPECT_NE(serveurs[0].Identifiant, serveurs[1].Identifiant);
  EXPECT_EQ(serveurs[0].Identifiant.size(), 38u) << "a GUID in braces";
  EXPECT_TRUE(liste->GetActive());
  std::filesystem::remove(fichier);
}

}  // namespace ListeServeursAdministresADistanceEssai
