/*
 * Exercises the OpenID Connect parameters against a recording file manager, which logs each call
 * as a line of text and lets a test play the answers. The parameters subscribe and register two
 * local copies, the discovery document and the key set; reading the first yields the address of
 * the second. Tests set an address, place a file in the temporary folder, call Repondre and then
 * compare both the learned values and the exact order of manager calls.
 */
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParametresDelegationOidc.h"

#include <gtest/gtest.h>

#include "tests/CommunProduits/ServicesServeur/AuthentificationDeleguee/FauxDelegation.h"

namespace {

class ParametresDelegationOidc : public ::testing::Test {
 protected:
  // FDossiers is built from FDossier's path, which works because members are initialised in
  // declaration order and FDossier is declared first. Naming kId makes the log show "id" instead
  // of the full GUID.
  ParametresDelegationOidc()
      : FGestionnaire(CreerReference<TGestionnaireEnregistreur>()),
        FDossiers(CreerReference<IDossierSpecial, TDossierSpecialEssai>(FDossier.Chemin())) {
    FGestionnaire->Noms[kId] = u"id";
  }

  // Builds the parameters, then empties the log so that a test sees only its own calls. The key
  // set's identifier differs for each object, so it has to be recovered from the last registration
  // line.
  IPtr<IParametresDelegationAuthentificationOidc> Nouveaux() {
    auto parametres =
        CreerReference<IParametresDelegationAuthentificationOidc, TParametresDelegationOidc>(
            kId, u"OIDC", kSource, nullptr, FGestionnaire, FDossiers);
    // The key set's identifier, named as the registration shows it.
    const String& inscription = FGestionnaire->Appels.back();
    // "InscrireFichier " is 16 characters long and a GUID with its braces 38, so substr(16, 38) is
    // the identifier. The reference points into Appels, hence the naming before the clear.
    FGestionnaire->Noms[*TGUID::Analyser(inscription.substr(16, 38))] = u"jwks";
    FGestionnaire->Appels.clear();
    return parametres;
  }
  // Finds the identifier that Nouveaux named; gives an empty GUID if Nouveaux has not run. After
  // two calls to Nouveaux two entries bear this name and the first in map order is returned.
  TGUID IdJwks() const {
    for (const auto& [guid, nom] : FGestionnaire->Noms)
      if (nom == u"jwks") return guid;
    return {};
  }

  TDossierEssai FDossier;
  IPtr<TGestionnaireEnregistreur> FGestionnaire;
  IPtr<IDossierSpecial> FDossiers;
};

TEST_F(ParametresDelegationOidc, LeConstructeurAbonneEtInscritLesDeuxCopies) {
  // Created directly and not through Nouveaux, which would clear the log this test examines.
  const auto parametres =
      CreerReference<IParametresDelegationAuthentificationOidc, TParametresDelegationOidc>(
          kId, u"OIDC", kSource, nullptr, FGestionnaire, FDossiers);
  const auto autres =
      CreerReference<IParametresDelegationAuthentificationOidc, TParametresDelegationOidc>(
          kId, u"OIDC", kSource, nullptr, FGestionnaire, FDossiers);
  const String dossier = FDossier.Chemin();
  const std::vector<String>& appels = FGestionnaire->Appels;
  // Three calls for each object: one subscription, then the discovery document, then the key set.
  // Indexes 0 to 2 belong to the first object, 3 to 5 to the second.
  ASSERT_EQ(appels.size(), 6u);
  EXPECT_EQ(appels[0], u"Abonner");
  EXPECT_EQ(appels[1], u"InscrireFichier id oidc_{11111111-2222-3333-4444-555555555555}.json " +
                           dossier + u" '' '' 0 1");
  EXPECT_EQ(appels[2].substr(0, 16), u"InscrireFichier ");
  // 16 characters of call name plus 38 of GUID make 54, so the rest starts at the space before the
  // file name.
  EXPECT_EQ(appels[2].substr(54),
            u" oidc_jwks_{11111111-2222-3333-4444-555555555555}.json " + dossier + u" '' '' 0 1");
  // Two objects of one identity: one file name, two identifiers of the key set.
  EXPECT_EQ(appels[5].substr(54), appels[2].substr(54));
  // Same file name, but the identifiers must differ for the manager to tell the two registrations
  // apart.
  EXPECT_NE(appels[5].substr(16, 38), appels[2].substr(16, 38));
  EXPECT_EQ(parametres->GetNomClaimIdentifiant(), u"sub");
}

TEST_F(ParametresDelegationOidc, AdresseDeDecouverteEtNotifications) {
  const auto parametres = Nouveaux();
  // Set twice with the same value: the log must hold a single SetUrls and a single update request.
  parametres->SetUrlWellKnown(u"https://idp/.well-known");
  parametres->SetUrlWellKnown(u"https://idp/.well-known");
  EXPECT_EQ(FGestionnaire->Appels, (std::vector<String>{u"SetUrls id [https://idp/.well-known]",
                                                        u"MettreAJourMaintenant id"}));
  EXPECT_EQ(parametres->GetStatutContactServeur(), scs_EnCours);

  // The first copy is read, and the key set's address handed over at once.
  FGestionnaire->Appels.clear();
  FGestionnaire->Chemins[kId] =
      FDossier.Ecrire("wk.json",
                      "{\"issuer\":\"https://idp\",\"jwks_uri\":\"https://idp/jwks\","
                      "\"claims_supported\":[\"sub\"]}");
  // The flag says whether the copy changed. Even with false the file is read here, because nothing
  // has been read from it yet.
  FGestionnaire->Repondre(kId, false);
  EXPECT_EQ(parametres->GetIssuer(), u"https://idp");
  EXPECT_EQ(parametres->GetStatutContactServeur(), scs_Contacte);
  EXPECT_EQ(FGestionnaire->Appels, (std::vector<String>{u"SetUrls jwks [https://idp/jwks]",
                                                        u"MettreAJourMaintenant jwks"}));

  // An unchanged copy is not read again; a changed one is.
  FDossier.Ecrire("wk.json", "{\"issuer\":\"https://autre\"}");
  FGestionnaire->Repondre(kId, false);
  EXPECT_EQ(parametres->GetIssuer(), u"https://idp");
  FGestionnaire->Appels.clear();
  // The new document has no jwks_uri, so the earlier address is dropped and the key set gets an
  // empty list, with no update request after it.
  FGestionnaire->Repondre(kId, true);
  EXPECT_EQ(parametres->GetIssuer(), u"https://autre");
  EXPECT_EQ(parametres->GetJwksUri(), u"");
  EXPECT_EQ(FGestionnaire->Appels, std::vector<String>{u"SetUrls jwks []"});

  // Errors change nothing.
  FGestionnaire->Abonnes[0]->SurErreur(kId, u"échec");
  EXPECT_EQ(parametres->GetStatutContactServeur(), scs_Contacte);
}

TEST_F(ParametresDelegationOidc, ViderLAdresseOublieCeQuiAEteAppris) {
  const auto parametres = Nouveaux();
  parametres->SetUrlWellKnown(u"https://idp/wk");
  FGestionnaire->Chemins[kId] = FDossier.Ecrire(
      "wk.json",
      "{\"issuer\":\"i\",\"jwks_uri\":\"https://idp/jwks\",\"claims_supported\":[\"a\"]}");
  // Both copies must be read before the address is cleared, otherwise the empty claims and keys
  // below would prove nothing.
  FGestionnaire->Chemins[IdJwks()] = FDossier.Ecrire("jwks.json", "{\"keys\":[]}");
  FGestionnaire->Repondre(kId, true);
  FGestionnaire->Repondre(IdJwks(), true);
  ASSERT_EQ(parametres->GetClaims().size(), 1u);

  FGestionnaire->Appels.clear();
  parametres->SetUrlWellKnown(u"");
  // Clearing passes an empty list to both registrations, and no immediate update is asked for.
  EXPECT_EQ(FGestionnaire->Appels, (std::vector<String>{u"SetUrls id []", u"SetUrls jwks []"}));
  EXPECT_EQ(parametres->GetStatutContactServeur(), scs_Inconnu);
  EXPECT_EQ(parametres->GetIssuer(), u"");
  EXPECT_EQ(parametres->GetJwksUri(), u"");
  EXPECT_TRUE(parametres->GetClaims().empty());
  EXPECT_TRUE(parametres->GetCles().empty());
}

TEST_F(ParametresDelegationOidc, LaLectureXmlLitLesCopiesPresentes) {
  // The copy is in place before the objects exist, as after a restart; the test then gets the
  // issuer without any call to Repondre.
  FGestionnaire->Chemins[kId] =
      FDossier.Ecrire("wk.json", "{\"issuer\":\"lu\",\"end_session_endpoint\":\"https://out\"}");
  const auto parametres = Nouveaux();
  const auto source = Nouveaux();
  source->SetIDModeleConfig(4);
  source->SetLoginDirectToutLeTemps(true);
  TNoeudXml noeud = NouvelElement();
  source->EcrireXml(noeud, true);
  // The source has no address, so its element was written empty. The text is added by hand,
  // leaving the source object itself without one.
  noeud.SelectionnerPremier(u"URLWellKnown").AjouterTexte(u"https://idp/wk");
  FGestionnaire->Appels.clear();

  parametres->LireXml(noeud, 3);
  // Reading goes through SetUrl, not SetUrls, and asks for no immediate update. The key set list
  // is empty because this copy names no jwks_uri.
  EXPECT_EQ(FGestionnaire->Appels,
            (std::vector<String>{u"SetUrl id https://idp/wk", u"SetUrls jwks []"}));
  EXPECT_EQ(parametres->GetIssuer(), u"lu");
  EXPECT_EQ(parametres->GetUrlLogout(), u"https://out");
  EXPECT_EQ(parametres->GetIDModeleConfig(), 4);
  EXPECT_TRUE(parametres->GetLoginDirectToutLeTemps());
  // True although only one side has a discovery address, so that address does not count in this
  // comparison; the configuration model does, as 4 against 5 shows.
  EXPECT_TRUE(parametres->VerifierProtocole(source.get()));
  source->SetIDModeleConfig(5);
  EXPECT_FALSE(parametres->VerifierProtocole(source.get()));
}

TEST_F(ParametresDelegationOidc, LeGestionnaireQuiSurvitNAtteintPlusLesParametres) {
  auto parametres = Nouveaux();
  // A copy of the list holds its own references, so the subscribers outlive both the parameters
  // and the manager's list.
  const std::vector<IPtr<INotifMiseAJourFichier>> gardes = FGestionnaire->Abonnes;
  parametres.Vider();
  EXPECT_EQ(FGestionnaire->Appels, std::vector<String>{u"Desabonner"});
  EXPECT_TRUE(FGestionnaire->Abonnes.empty());
  // A manager that kept the subscriber reaches a detached one.
  FGestionnaire->Chemins[kId] = FDossier.Ecrire("wk.json", "{}");
  // No expectation follows: the test passes if the late answer, with a readable copy waiting, does
  // not reach the destroyed parameters.
  for (const auto& abonne : gardes) abonne->SurReponse(kId, true);
}

TEST_F(ParametresDelegationOidc, SansGestionnaireRienNEstAppris) {
  const auto parametres =
      CreerReference<IParametresDelegationAuthentificationOidc, TParametresDelegationOidc>(
          kId, u"OIDC", kSource, nullptr, nullptr, FDossiers);
  // Without a manager no contact can start, so the status stays unknown, yet the address is still
  // kept.
  parametres->SetUrlWellKnown(u"https://idp/wk");
  EXPECT_EQ(parametres->GetStatutContactServeur(), scs_Inconnu);
  EXPECT_EQ(parametres->GetUrlWellKnown(), u"https://idp/wk");
}

}  // namespace
