/*
 * Tests two stored forms of the relay's settings: a line of semicolon-terminated fields for a
 * hosted installation, and an XML node for web administration. The line is parsed into a structure
 * and written back, which shows what is accepted and the one spelling that is written; faulty
 * lines are told apart by error message. The node goes through a real file, saved by one object
 * and read back by a new one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "relay/application/ParamInstallationHebergee.h"
#include "relay/application/ParametresServiceWebAdmin.h"
#include "relay/connexions/FournisseurIdentServiceBrx.h"
#include "tests/Support/RacineTests.h"

namespace {

using enum TypeGenreActionInstallationHebergee;

// Turns the outcome into text: the exception's message, or a marker when the line is read, so a
// faulty line that is accepted shows up as a mismatch.
String Erreur(StringView ATexte) {
  try {
    LireParamInstallationHebergee(ATexte);
  } catch (const std::exception& e) {
    return MessageException(e);
  }
  return u"(lu)";
}

TEST(ParamInstallationHebergee, LitLExempleEtLeRecrit) {
  // Eleven fields, each ended by a semicolon, the last included. The seventh is the secure flag,
  // the ninth the port, the tenth the URL root.
  const TypeParamInstallationHebergee p =
      LireParamInstallationHebergee(u"CIHB3;GAIH_Installation;C1;Mon relais;;;-1;;8443;admin;;");
  EXPECT_EQ(p.ConfigInstallationServiceNT.Action, GAIH_Installation);
  EXPECT_EQ(p.ConfigInstallationServiceNT.GUID, u"C1");
  EXPECT_EQ(p.ConfigInstallationServiceNT.Libelle, u"Mon relais");
  EXPECT_TRUE(p.ConfigAdministrationDistance.EstSecurise);
  EXPECT_EQ(p.ConfigAdministrationDistance.PortEcoute, 8443);
  EXPECT_EQ(p.ConfigAdministrationDistance.RacineUrl, u"admin");
  EXPECT_EQ(p.ConfigDivers.SurchargeProgramData, u"");
  EXPECT_EQ(TexteParamInstallationHebergee(p),
            u"CIHB3;GAIH_Installation;C1;Mon relais;;;-1;;8443;admin;;");
}

TEST(ParamInstallationHebergee, EchappementsEtBooleens) {
  const TypeParamInstallationHebergee p = LireParamInstallationHebergee(
      u"CIHB3;GAIH_Desinstallation;a\\;b;c\\\\;;;TRUE;ignoré;0x10;;/srv/d;");
  EXPECT_EQ(p.ConfigInstallationServiceNT.GUID, u"a;b");
  EXPECT_EQ(p.ConfigInstallationServiceNT.Libelle, u"c\\");
  EXPECT_EQ(p.ConfigAdministrationDistance.PortEcoute, 16);
  // Writing normalises: TRUE becomes -1, 0x10 becomes 16 and the eighth field comes out empty,
  // while the escapes are put back.
  EXPECT_EQ(TexteParamInstallationHebergee(p),
            u"CIHB3;GAIH_Desinstallation;a\\;b;c\\\\;;;-1;;16;;/srv/d;");
  const std::pair<StringView, bool> booleens[] = {
      {u"0", false}, {u"7", true}, {u"false", false}, {u"True", true}, {u"-1", true}};
  for (const auto& [texte, valeur] : booleens)
    EXPECT_EQ(LireParamInstallationHebergee(u"CIHB3;GAIH_Aucune;;;;;" + String(texte) + u";;0;;;")
                  .ConfigAdministrationDistance.EstSecurise,
              valeur)
        << EnUtf8(texte);
}

TEST(ParamInstallationHebergee, Erreurs) {
  // A wrong field count, tag, action or port (70000 exceeds 65535) gives the general message. A
  // line that stops inside a field, or just after a backslash, is called truncated. A value that
  // cannot be converted is quoted.
  const std::pair<StringView, StringView> cas[] = {
      {u"CIHB3;GAIH_Aucune;;;;;0;;0;;", u"Paramètre incorrect"},    // 10 fields
      {u"CIHB3;GAIH_Aucune;;;;;0;;0;;;;", u"Paramètre incorrect"},  // 12 fields
      {u"CIHB2;GAIH_Aucune;;;;;0;;0;;;", u"Paramètre incorrect"},
      {u"", u"Paramètre incorrect"},
      {u"CIHB3;GAIH_Autre;;;;;0;;0;;;", u"Paramètre incorrect"},
      {u"CIHB3;GAIH_Aucune;;;;;0;;70000;;;", u"Paramètre incorrect"},
      {u"CIHB3;GAIH_Aucune;;;;;0;;0;;x\\", u"Chaîne de caractères tronquée"},
      {u"CIHB3;GAIH_Aucune;;;;;0;;0;;x", u"Chaîne de caractères tronquée"},
      {u"CIHB3;GAIH_Aucune;;;;;oui;;0;;;", u"'oui' n'est pas une valeur booléenne correcte"},
      {u"CIHB3;GAIH_Aucune;;;;;0;;8x;;;", u"'8x' n'est pas une valeur entière correcte"},
  };
  for (const auto& [texte, message] : cas) EXPECT_EQ(Erreur(texte), message) << EnUtf8(texte);
}

class ParametresServiceWebAdmin : public ::testing::Test {
 protected:
  // Clears what an earlier run left, as nothing is removed afterwards.
  void SetUp() override {
    FInformation = CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
        TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo, true,
        TypePaysDistribution::FRANCE, kSourceEnvironnementVariable);
    std::filesystem::remove(Chemin());
  }
  static std::filesystem::path Chemin() { return RacineTests() / "webadmin.xcfg"; }
  IPtr<IPersistanceParametresApplicatif> Fichier() {
    return TPersistanceParametresApplicatif::CreateFichier(*FInformation,
                                                           DepuisUtf8(Chemin().string()), nullptr);
  }
  // Without the layout's line ends and tabs.
  static std::string Texte() {
    // An absent file gives an empty text, in which a search finds nothing.
    std::ifstream fichier(Chemin());
    std::string texte;
    for (auto c = std::istreambuf_iterator<char>(fichier); c != std::istreambuf_iterator<char>();
         ++c)
      if (*c != '\r' && *c != '\n' && *c != '\t') texte += *c;
    return texte;
  }

  IPtr<IInformationApplication> FInformation;
};

TEST_F(ParametresServiceWebAdmin, NoeudEcritSeulementAdministrable) {
  {
    TParametresServiceWebAdmin web(Fichier());
    // While administration is off, these values stay in the object and no settings appear in the
    // file.
    web.SetSecurise(true);
    web.SetPortTcp(8443);
    web.SetRacineUrl(u"admin");
    EXPECT_EQ(Texte().find("<ADMINISTRABLE>"), std::string::npos);
    // Switching administration on writes the node with the values set before it.
    web.SetAdministrable(1);
    EXPECT_EQ(web.GetUrlAdministration(),
              u"https://" + MinusculesInvariantes(NomCompletPosteMinuscules()) + u":8443/admin");
  }
  EXPECT_NE(Texte().find("<PARAMETRESSERVICEWEBADMIN VERSION=\"1\"><ADMINISTRABLE>1</"
                         "ADMINISTRABLE><SECURISE>true</SECURISE><PORTTCP>8443</PORTTCP><RACINEURL>"
                         "admin</RACINEURL></PARAMETRESSERVICEWEBADMIN>"),
            std::string::npos)
      << Texte();
  TParametresServiceWebAdmin relu(Fichier());
  EXPECT_EQ(relu.GetAdministrable(), 1);
  EXPECT_TRUE(relu.GetSecurise());
  EXPECT_EQ(relu.GetPortTcp(), 8443);
  EXPECT_EQ(relu.GetRacineUrl(), u"admin");
  // Setting 0 leaves only the versioned node: the port, flag and root are lost, and a new reader
  // gets defaults.
  relu.SetAdministrable(0);
  EXPECT_NE(Texte().find("<PARAMETRESSERVICEWEBADMIN VERSION=\"1\"/>"), std::string::npos)
      << Texte();
  TParametresServiceWebAdmin vide(Fichier());
  EXPECT_EQ(vide.GetPortTcp(), 0);
  EXPECT_FALSE(vide.GetSecurise());
  EXPECT_EQ(vide.GetRacineUrl(), u"");
  // Port 0 adds no colon and number, and an empty root no slash.
  EXPECT_EQ(vide.GetUrlAdministration(),
            u"http://" + MinusculesInvariantes(NomCompletPosteMinuscules()));
}

}  // namespace
