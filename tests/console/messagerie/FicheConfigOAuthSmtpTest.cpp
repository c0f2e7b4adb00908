#include "console/messagerie/FicheConfigOAuthSmtp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/messagerie/EditionConfigOAuthSmtp.h"
#include "tests/CommunProduits/Affichage/Controles/MessagesSimplesEssai.h"
#include "tests/Support/BureauEssai.h"
#include "tests/console/messagerie/ConfigurationSmtpEssai.h"
#include "tests/console/messagerie/OAuthEssai.h"

namespace {

class FicheConfigOAuthSmtp : public TOAuthEssai {
 protected:
  FicheConfigOAuthSmtp() {
    // Written in the constructor, so the settings are in place before a test builds its form. The
    // SMTP host and the ministry's domain decide which predefined application is offered:
    // smtp.messagerie.invalid with a login in ac-nord.invalid gets the ministry's, while
    // smtp.autre.invalid gets none.
    EcrireConfig(std::string(R"({"SecretControlePasserelle":")") + kSecretPasserelleEssai +
                 R"(","OAuthHoteSmtp":"smtp.messagerie.invalid",
                     "OAuthHotePlateformeIdentite":"login.identite.invalid",
                     "OAuthUrlEtendue":"https://messagerie.invalid/SMTP.Send",
                     "OAuthDomainesMinistere":["ac-nord.invalid"],
                     "OAuthIdClientEditeur":"id-editeur","OAuthIdClientMinistere":"id-ministere",
                     "OAuthSecretMinistere":"secret-ministere"})");
  }
  // Shortcut for tests that need no more than a server name and a login. It adds no sender
  // account, which keeps the test mail button hidden, and the overload below does the rest.
  TFicheConfigOAuthSmtp* Fiche(StringView AServeur, StringView ALogin, bool AShiftEtCtrl,
                               const TypeConfigOAuthSmtp& AConfig = {}) {
    TypeParametresSmtp parametres;
    parametres.ConfigSmtp.NomServeur = AServeur;
    parametres.ConfigSmtp.PortTcpServeur = 587;
    return Fiche(parametres, ALogin, AShiftEtCtrl, AConfig);
  }
  // The SMTP account of AParametres authenticated by OAuth with AConfig.
  TFicheConfigOAuthSmtp* Fiche(TypeParametresSmtp parametres, StringView ALogin, bool AShiftEtCtrl,
                               const TypeConfigOAuthSmtp& AConfig) {
    // The parameters came by value, so these lines change a copy and the caller's own stay as they
    // were. Whatever authentication the caller had set is replaced by OAuth.
    parametres.ConfigSmtp.AvecAuthentification = true;
    parametres.ConfigSmtp.GenreAuthentification = TypeGenreAuthentificationSmtp::gasOAuth;
    parametres.ConfigSmtp.Identifiant.AffecterEnClair(ALogin);
    parametres.ConfigSmtp.ConfigOAuth = AConfig;
    // With a null owner nothing else frees the form: the caller does, with Detruire. FAttente is
    // handed over here, so a test that wants another wait has to replace it before calling.
    return CreerComposant<TFicheConfigOAuthSmtp>(nullptr, FInformation, FSession, FAttente,
                                                 parametres, FPasserelle.Url("/passerelle"), true,
                                                 &FTraceur, AShiftEtCtrl);
  }
  const IPtr<IInformationApplication> FInformation = configuration_smtp_essai::InformationEssai();
  TEnregistrementMessagesEssai FMessages;
};

// The ministry's application for its domain, the maker's with Shift and Ctrl; the device grant
// has only the maker's, so the ministry's user gets the identifier and secret edits.
TEST_F(FicheConfigOAuthSmtp, PredefinedApplicationsAndScenarioSwitch) {
  // Each pass builds and destroys its own form, so the switch to the device grant made in one pass
  // can't show in the next one's checks.
  for (const int32_t dpi : {96, 144}) {
    auto* fiche = Fiche(u"smtp.messagerie.invalid", u"prof@ac-nord.invalid", false);
    Capturer(*fiche, "config-oauth-smtp", dpi);
    EXPECT_EQ(fiche->GetCaption(), u"Configuration OAuth");
    EXPECT_TRUE(fiche->UtilisePredefinie());
    EXPECT_TRUE(fiche->gbAppVesk->GetVisible());
    EXPECT_FALSE(fiche->gbAppPerso->GetVisible());
    EXPECT_EQ(fiche->lbAppVesk->GetCaption(),
              u"- Application prédéfinie enregistrée par le ministère de l'Éducation nationale -");
    // The token address is derived from the configured identity host. The ministry's application
    // uses the "organizations" segment, the maker's the "common" one, as the device address
    // further down shows.
    EXPECT_EQ(fiche->edPointTermJeton->GetText(),
              u"https://login.identite.invalid/organizations/oauth2/v2.0/token");
    EXPECT_EQ(fiche->lbInfoJetons->GetCaption(), u"Il n'y a pas de jeton OAuth pour l'instant");
    EXPECT_FALSE(fiche->btnActualiserJetons->GetEnabled());
    // No predefined application remains for this user once the device grant is chosen, so the form
    // falls back to the personal one and also hides the button that would lead back.
    fiche->rbDeviceGrant->Click();
    EXPECT_FALSE(fiche->UtilisePredefinie());
    EXPECT_TRUE(fiche->gbAppPerso->GetVisible());
    EXPECT_FALSE(fiche->btnVersAppVesk->GetVisible());
    EXPECT_TRUE(fiche->pnPointTermPeripherique->GetVisible());
    EXPECT_FALSE(fiche->pnPointTermAutorisation->GetVisible());
    if (dpi == 96) Capturer(*fiche, "config-oauth-smtp-appareil", dpi);
    Detruire(fiche);
  }

  // Same server and login as above; only the Shift and Ctrl argument differs, so the change of
  // application comes from it alone.
  auto* fiche = Fiche(u"smtp.messagerie.invalid", u"prof@ac-nord.invalid", true);
  EXPECT_EQ(fiche->lbAppVesk->GetCaption(), u"- Application prédéfinie enregistrée par Morvane -");
  fiche->rbDeviceGrant->Click();
  EXPECT_TRUE(fiche->UtilisePredefinie());
  EXPECT_EQ(fiche->edPointTermPeripherique->GetText(),
            u"https://login.identite.invalid/common/oauth2/v2.0/devicecode");
  // Here the switch to a personal application is the user's choice and the maker's still exists
  // for this scenario, so the way back stays visible, unlike in the ministry's case.
  fiche->btnVersAppPerso->Click();
  EXPECT_TRUE(fiche->btnVersAppVesk->GetVisible());
  fiche->edIdClient->SetText(u"Mon-Id");
  const TypeConfigOAuthSmtp config = fiche->GetConfigOAuth();
  EXPECT_EQ(config.Scenario, TypeScenarioOAuth::soaDeviceGrant);
  EXPECT_EQ(config.IdClient.GetLoginEnClair(), u"Mon-Id");
  Detruire(fiche);
}

// An incomplete configuration sends nothing; a complete one gets its tokens through the device
// grant, shown at once.
TEST_F(FicheConfigOAuthSmtp, IncompleteThenTokensThroughTheDeviceGrant) {
  // Neither this server nor this domain is in the configuration, so the form starts without a
  // predefined application and its fields have to be filled by hand.
  auto* fiche = Fiche(u"smtp.autre.invalid", u"prof@college.invalid", false);
  EXPECT_FALSE(fiche->gbAppVesk->GetVisible());
  fiche->btnDemanderJetons->Click();
  EXPECT_EQ(FMessages.Messages(),
            std::vector<std::string>{"|La configuration OAuth est incomplète."});
  EXPECT_TRUE(FServeur.Requetes().empty());

  // The answers are queued before the click, because the whole grant, from the device code to the
  // tokens, runs inside it.
  FServeur.AjouterJson(
      "/device", 200,
      R"({"device_code":"dc","user_code":"UC","verification_uri":"https://login.exemple.invalid/","expires_in":900,"interval":1})");
  FServeur.AjouterJson("/token", 200,
                       R"({"access_token":"a1","expires_in":3600,"refresh_token":"r1"})");
  fiche->rbDeviceGrant->Click();
  fiche->edIdClient->SetText(u"id-perso");
  fiche->edPointTermPeripherique->SetText(FServeur.Url("/device"));
  fiche->edPointTermJeton->SetText(FServeur.Url("/token"));
  fiche->edEtendue->SetText(u"https://messagerie.invalid/SMTP.Send offline_access");
  Plus([] {});
  // The device answer asks for an interval of 1 second, so moving the clock by 1000 ms reaches the
  // first poll, which receives the tokens.
  Plus([this] { Attendre(1000); });
  fiche->btnDemanderJetons->Click();
  EXPECT_TRUE(EtapesFinies());
  // The recorder still holds the message about the incomplete configuration, hence the look at the
  // last one only.
  EXPECT_EQ(FMessages.Messages().back(), "|Les jetons OAuth ont été obtenus avec succès.");
  EXPECT_TRUE(fiche->btnActualiserJetons->GetEnabled());
  EXPECT_TRUE(fiche->lbInfoJetons->GetCaption().starts_with(
      u"Il y a un jeton d'accès et un jeton d'actualisation OAuth. Expiration du jeton d'accès "
      u": "));
  const TypeConfigOAuthSmtp config = fiche->GetConfigOAuth();
  EXPECT_TRUE(config.AvecJetons);
  EXPECT_EQ(config.JetonActualisation.GetMotDePasseEnClair(), u"r1");
  Detruire(fiche);
}

// The test mail signs in by XOAUTH2 with the token just obtained and reaches the account's own
// address; the documentation link goes to the desktop.
TEST_F(FicheConfigOAuthSmtp, TestMailWithTheTokenObtainedAndDocumentationLink) {
  // The mail server accepts the token a1, the same value that the token answer gives below. The
  // two have to match, or the sign-in would fail.
  TServeurSmtpEssai smtp(Json("aiosmtpd", ",\"jeton\":\"a1\""));
  ASSERT_NE(smtp.Port(), 0);
  TypeParametresSmtp parametres = configuration_smtp_essai::ParametresEssai(smtp.Port(), true);
  parametres.ConfigSmtp.ConfigOAuth = {};
  // Without a sender account there is no address to send the test mail to, so the button is
  // hidden. With an account but no token yet, it is visible and disabled.
  auto* sansCompte = Fiche(u"localhost", u"jean", false);
  EXPECT_FALSE(sansCompte->btnTestEMail->GetVisible());
  Detruire(sansCompte);
  // The SMTP session's waits move the manual clock, as time would pass.
  FAttente = CreerReference<IAttente, TAttenteEssai>(&HorlogeEssai(), 100);
  auto* fiche = Fiche(parametres, u"jean", false, {});
  EXPECT_TRUE(fiche->btnTestEMail->GetVisible());
  EXPECT_FALSE(fiche->btnTestEMail->GetEnabled());
  FServeur.AjouterJson(
      "/device", 200,
      R"({"device_code":"dc","user_code":"UC","verification_uri":"https://login.exemple.invalid/","expires_in":900,"interval":1})");
  FServeur.AjouterJson("/token", 200,
                       R"({"access_token":"a1","expires_in":3600,"refresh_token":"r1"})");
  fiche->rbDeviceGrant->Click();
  fiche->edIdClient->SetText(u"id-perso");
  fiche->edPointTermPeripherique->SetText(FServeur.Url("/device"));
  fiche->edPointTermJeton->SetText(FServeur.Url("/token"));
  fiche->edEtendue->SetText(u"https://messagerie.invalid/SMTP.Send offline_access");
  Plus([] {});
  Plus([this] { Attendre(1000); });
  fiche->btnDemanderJetons->Click();
  ASSERT_TRUE(EtapesFinies());
  EXPECT_TRUE(fiche->btnTestEMail->GetEnabled());
  fiche->btnTestEMail->Click();
  // Read after the click has returned, by which time the sign-in and the mail have both been
  // recorded.
  const std::vector<std::string> evenements = smtp.Evenements();
  EXPECT_EQ(Filtrer(evenements, "AUTH "), std::vector<std::string>{"XOAUTH2 OK"});
  const std::vector<std::string> courriers = Filtrer(evenements, "COURRIER ");
  ASSERT_EQ(courriers.size(), 1u);
  EXPECT_NE(courriers[0].find("Test d'envoi d'e-mail (poste.lycee.test, "), std::string::npos);
  EXPECT_NE(courriers[0].find("\"a\": [\"vie.scolaire@lycee.test\"]"), std::string::npos);
  // The session was traced, its XOAUTH2 answer not.
  EXPECT_TRUE(TracesContiennent({"EHLO"}));
  // Both spellings are searched, the plain token and the encoded answer, since a trace could give
  // the token away in either form.
  EXPECT_FALSE(TracesContiennent({"Bearer a1", "dXNlcj1qZWFuAWF1dGg9QmVhcmVyIGExAQE="}));

  TBureauEssai bureau;
  fiche->lbEnSavoirPlusClick(nullptr);
  const std::vector<std::string> ouverts = TBureauEssai::ArgumentsRecus();
  ASSERT_EQ(ouverts.size(), 1u);
  EXPECT_NE(ouverts[0].find("configuration_oauth"), std::string::npos) << ouverts[0];
  Detruire(fiche);
}

// Registered, the form answers the SMTP frame's request: nothing on Cancel, its settings on OK.
TEST_F(FicheConfigOAuthSmtp, RegisteredFormAnswersTheFramesRequest) {
  EnregistrerFicheConfigOAuthSmtp();
  TypeDemandeConfigOAuthSmtp demande;
  // The request carries what the form needs, since the caller never sees the form. Session is a
  // plain pointer to the fixture's member, which outlives both calls.
  demande.InformationApplication = FInformation;
  demande.Session = &FSession;
  demande.Attente = FAttente;
  demande.Parametres.ConfigSmtp.NomServeur = u"smtp.autre.invalid";
  demande.Parametres.ConfigSmtp.Identifiant.AffecterEnClair(u"prof@college.invalid");
  demande.UrlPasserelle = FPasserelle.Url("/passerelle");
  Plus([] {
    auto* fiche = FicheOuverte<TFicheConfigOAuthSmtp>();
    ASSERT_NE(fiche, nullptr);
    // A field is changed before Cancel, so the empty result shows that the edit was dropped and
    // not merely that there was nothing to return.
    fiche->edIdClient->SetText(u"id-perso");
    fiche->btnAnnuler->Click();
  });
  EXPECT_FALSE(EditionConfigOAuthSmtp()(demande));
  Plus([] {
    auto* fiche = FicheOuverte<TFicheConfigOAuthSmtp>();
    ASSERT_NE(fiche, nullptr);
    fiche->edIdClient->SetText(u"id-perso");
    fiche->btnValider->Click();
  });
  const std::optional<TypeConfigOAuthSmtp> config = EditionConfigOAuthSmtp()(demande);
  // Done by hand, because this fixture doesn't derive from TConfigurationSmtpEssai, whose
  // destructor does it. It comes before the assertion on config, which could leave the test early
  // with the form still registered.
  DefinirEditionConfigOAuthSmtp(nullptr);
  EXPECT_TRUE(EtapesFinies());
  ASSERT_TRUE(config);
  EXPECT_EQ(config->IdClient.GetLoginEnClair(), u"id-perso");
  EXPECT_EQ(FicheOuverte<TFicheConfigOAuthSmtp>(), nullptr);
}

}  // namespace
