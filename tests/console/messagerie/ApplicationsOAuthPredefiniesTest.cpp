/*
 * Checks which OAuth application is offered for an SMTP account, and what happens to the
 * configuration already entered. The fixture writes a deployment file with two registrations, the
 * publisher's and the ministry's, at the path the code reads. The tests load it, then pass server,
 * login and key state to ChoisirApplicationsOAuthPredefinies, which returns the predefined
 * applications and also modifies the configuration it receives. That is why each call is given a
 * fresh one.
 */
#include "console/messagerie/ApplicationsOAuthPredefinies.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CommunProduits/Plateforme/DossiersExecution.h"

namespace {

class ApplicationsOAuthPredefinies : public testing::Test {
 protected:
  ApplicationsOAuthPredefinies() {
    std::filesystem::create_directories(Config().parent_path());
    Ecrire(R"({"OAuthHoteSmtp":"smtp.messagerie.invalid",
               "OAuthHotePlateformeIdentite":"login.identite.invalid",
               "OAuthUrlEtendue":"https://messagerie.invalid/SMTP.Send",
               "OAuthDomainesMinistere":["ac-nord.invalid","ac-sud.invalid"],
               "OAuthIdClientEditeur":"id-editeur","OAuthIdClientMinistere":"id-ministere",
               "OAuthSecretMinistere":"secret-ministere"})");
  }
  // Removes the file but leaves the directory, which create_directories accepts as already
  // existing in the next test.
  ~ApplicationsOAuthPredefinies() override { std::filesystem::remove(Config()); }

  static std::filesystem::path Config() {
    return EnUtf8(CheminSysteme(kCheminConfigServicesEditeur));
  }
  static void Ecrire(const std::string& ATexte) {
    // The old file is removed rather than overwritten, so each call creates a new one. The stream
    // is a temporary, closed at the end of its statement, so the text is on file before the
    // permissions are set to read and write for the owner and read for the group.
    std::filesystem::remove(Config());
    std::ofstream(Config()) << ATexte;
    std::filesystem::permissions(Config(), std::filesystem::perms(0640));
  }
  // The secret and the token address are filled in as well, so the configuration is not an empty
  // one and a cleared secret can be told from one left alone.
  static TypeConfigOAuthSmtp ConfigAvecId(StringView AId) {
    TypeConfigOAuthSmtp config;
    config.IdClient.AffecterEnClair(AId);
    config.SecretClient.AffecterEnClair(u"secret-saisi");
    config.PointTermJeton = u"https://autre.invalid/token";
    return config;
  }
};

// Which application is predefined, and which identifier is foreign and cleared, by server,
// account domain and keys.
TEST_F(ApplicationsOAuthPredefinies, ChoiceByServerDomainAndKeys) {
  // Server and domain match whatever their case. A listed domain gets the ministry's application
  // and another the publisher's; Shift and Ctrl together swap the two, as rows 3 and 4 show. The
  // last two rows differ only in the foreign identifier.
  const struct {
    StringView Serveur;
    StringView Login;
    bool ShiftEtCtrl;
    StringView Libelle;  // empty: nothing predefined
    bool DeviceGrant;
    StringView IdEtranger;
  } cas[] = {
      {u"SMTP.Messagerie.invalid", u"prof@college.invalid", false,
       u"- Application prédéfinie enregistrée par Morvane -", true, u"id-ministere"},
      {u"smtp.messagerie.invalid", u"prof@AC-Sud.invalid", false,
       u"- Application prédéfinie enregistrée par le ministère de l'Éducation nationale -", false,
       u"id-editeur"},
      {u"smtp.messagerie.invalid", u"prof@ac-nord.invalid", true,
       u"- Application prédéfinie enregistrée par Morvane -", true, u"id-ministere"},
      {u"smtp.messagerie.invalid", u"prof@college.invalid", true,
       u"- Application prédéfinie enregistrée par le ministère de l'Éducation nationale -", false,
       u"id-editeur"},
      {u"smtp.autre.invalid", u"prof@ac-nord.invalid", false, u"", false, u"id-editeur"},
      {u"smtp.autre.invalid", u"prof@ac-nord.invalid", false, u"", false, u"id-ministere"},
  };
  const TypeEnregistrementsOAuth enregistrements = LireConfigServicesEditeur().EnregistrementsOAuth;
  for (const auto& c : cas) {
    SCOPED_TRACE(EnUtf8(String(c.Serveur) + u" " + String(c.Login) + u" " + String(c.IdEtranger)));
    for (const StringView id : {u"id-editeur", u"id-ministere", u"id-personnel"}) {
      // Built again for each identifier, since the call may clear it.
      TypeConfigOAuthSmtp config = ConfigAvecId(id);
      const TypeApplicationsOAuthPredefinies predefinies = ChoisirApplicationsOAuthPredefinies(
          enregistrements, c.Serveur, c.Login, c.ShiftEtCtrl, config);
      EXPECT_EQ(predefinies.Libelle, c.Libelle);
      EXPECT_EQ(predefinies.CodeGrant, !c.Libelle.empty());
      EXPECT_EQ(predefinies.DeviceGrant, c.DeviceGrant);
      // Row 2, for example, clears "id-editeur" and keeps "id-ministere" and "id-personnel". On a
      // server with no predefined application both registered identifiers are cleared, while a
      // personal one survives in every row.
      const bool efface = id == c.IdEtranger || (c.Libelle.empty() && id != u"id-personnel");
      EXPECT_EQ(config.IdClient.GetLoginEnClair(), efface ? u"" : String(id)) << EnUtf8(id);
      EXPECT_EQ(config.SecretClient.GetMotDePasseEnClair(), efface ? u"" : u"secret-saisi");
    }
  }
}

// An empty configuration opens on the predefined code grant, or on an empty one with PKCE.
TEST_F(ApplicationsOAuthPredefinies, EmptyConfigurationTakesThePredefinedCodeGrant) {
  const TypeEnregistrementsOAuth enregistrements = LireConfigServicesEditeur().EnregistrementsOAuth;
  TypeConfigOAuthSmtp config;
  auto predefinies = ChoisirApplicationsOAuthPredefinies(
      enregistrements, u"smtp.messagerie.invalid", u"prof@ac-nord.invalid", false, config);
  EXPECT_EQ(config.IdClient.GetLoginEnClair(), u"id-ministere");
  EXPECT_EQ(config.SecretClient.GetMotDePasseEnClair(), u"secret-ministere");
  EXPECT_EQ(config.PointTermAutorisation,
            u"https://login.identite.invalid/organizations/oauth2/v2.0/authorize");
  EXPECT_EQ(config.PointTermJeton,
            u"https://login.identite.invalid/organizations/oauth2/v2.0/token");
  // The scope is the one from the deployment file with offline_access appended.
  EXPECT_EQ(config.Etendue, u"https://messagerie.invalid/SMTP.Send offline_access");
  EXPECT_TRUE(config.Pkce);

  // Emptied again because the previous call filled it, and the predefined values are taken by an
  // empty configuration.
  config = {};
  predefinies = ChoisirApplicationsOAuthPredefinies(enregistrements, u"smtp.messagerie.invalid",
                                                    u"prof@college.invalid", false, config);
  // The publisher's application uses the "common" path where the ministry's uses "organizations".
  // Its device grant carries neither PKCE nor a secret.
  EXPECT_EQ(predefinies.ConfigDeviceGrant.PointTermPeripherique,
            u"https://login.identite.invalid/common/oauth2/v2.0/devicecode");
  EXPECT_FALSE(predefinies.ConfigDeviceGrant.Pkce);
  EXPECT_EQ(predefinies.ConfigDeviceGrant.SecretClient.GetMotDePasseEnClair(), u"");
  EXPECT_EQ(config.IdClient.GetLoginEnClair(), u"id-editeur");

  // Without the registrations in the deployment file nothing is predefined.
  Ecrire("{}");
  config = {};
  predefinies = ChoisirApplicationsOAuthPredefinies(
      LireConfigServicesEditeur().EnregistrementsOAuth, u"smtp.messagerie.invalid",
      u"prof@college.invalid", false, config);
  EXPECT_FALSE(predefinies.CodeGrant);
  // EstVide holds although Pkce is true, so that flag alone does not make a configuration count as
  // filled in.
  EXPECT_TRUE(config.EstVide());
  EXPECT_TRUE(config.Pkce);
}

}  // namespace
