/*
 * Checks that the five kinds of delegation settings can be made again from the name of their
 * meta-information. Genres supplies a filled object for each kind, and the tests write it as XML
 * or binary, have a fresh object made through the registered name, and compare the two.
 * Registration has to come first: the fixture does it once for the suite, and the first test
 * repeats it to show that this changes nothing.
 */
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/EnregistrementDelegations.h"

#include <gtest/gtest.h>

#include <functional>

#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParametresDelegationCas.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParametresDelegationEduConnect.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParametresDelegationOidc.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParametresDelegationSaml.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParametresDelegationWsFed.h"
#include "tests/CommunProduits/Serialisation/OutilsFormateur.h"
#include "tests/CommunProduits/ServicesServeur/AuthentificationDeleguee/FauxDelegation.h"

namespace {

// One kind: its meta-information name and a filled object.
struct TGenre {
  const char16_t* NomMetaInfo;
  // Makes a new object at each call, so a test cannot alter the settings another one starts from.
  std::function<IPtr<IParametresDelegationAuthentification>()> Creer;
};

// Sets the values common to all kinds, away from a plain empty object, so that a common field lost
// on the way can be noticed. The binary test reads the forced entity identifier back by name.
IPtr<IParametresDelegationAuthentification> Remplir(
    IPtr<IParametresDelegationAuthentification> AParametres) {
  AParametres->ForcerEntityId(u"urn:force");
  AParametres->SetModes({ML_ModeEnseignant});
  AParametres->SetActif(true);
  return AParametres;
}

// The table is built once and returned by reference. A new kind has to be added here to be
// covered, since the tests loop over this table and name no kind themselves.
const std::vector<TGenre>& Genres() {
  static const std::vector<TGenre> genres = {
      {u"TPARAMETRESDELEGATIONOIDC",
       [] {
         auto p =
             CreerReference<IParametresDelegationAuthentificationOidc, TParametresDelegationOidc>(
                 kId, u"OIDC", kSource, nullptr, nullptr, nullptr);
         p->SetUrlWellKnown(u"https://idp/.well-known/openid-configuration");
         p->SetIDModeleConfig(7);
         p->SetLoginDirectPasDeReponse(true);
         p->GetReconnaissancePremiereConnexion()->SetModePremiereConnexion(mpcDoubleAuth);
         return Remplir(p);
       }},
      {u"TPARAMETRESDELEGATIONSAML",
       [] {
         auto p =
             CreerReference<IParametresDelegationAuthentificationSaml, TParametresDelegationSaml>(
                 kId, u"SAML", kSource, nullptr, nullptr, nullptr, nullptr);
         p->SetUrlMetadataServeur(u"https://idp/md");
         p->SetIdentifiantUnique(u"uid");
         p->SetAccesInviteSansDelegation(true);
         return Remplir(p);
       }},
      {u"TPARAMETRESDELEGATIONWSFED",
       [] {
         auto p =
             CreerReference<IParametresDelegationAuthentificationWsFed, TParametresDelegationWsFed>(
                 kId, u"ADFS", kSource, nullptr, nullptr, nullptr, nullptr);
         TypeParamAuthWsFed param;
         param.URLMetadataServeur = u"https://adfs/md";
         param.NamespacesAttributs[auwfPrenom] = u"urn:prenom";
         // Two values for one profile, so that a list written or read as a single value would
         // show.
         param.FiltresGroupes[puEleves].Valeurs = {u"E1", u"E2"};
         param.DirectPasDeReponse = true;
         p->SetParamAuthWsFed(param);
         return Remplir(p);
       }},
      {u"TPARAMETRESDELEGATIONCAS",
       [] {
         auto p =
             CreerReference<IParametresDelegationAuthentificationCAS, TParametresDelegationCas>(
                 kId, u"CAS", kSource, nullptr);
         TypeParamAuthCas param;
         param.UrlServeurCas = u"https://cas";
         param.ErreursAEnvoyer = {eCAS_TicketManquant, eEduConnect_ErreurVesk};
         param.AdresseEMail = u"a@b";
         p->SetParamAuthCas(param);
         p->GetReconnaissance()->SetIdentifiantIntegrateur(kIntegrateurKosmos);
         return Remplir(p);
       }},
      {u"TPARAMETRESDELEGATIONEDUCONNECT",
       [] {
         auto p = CreerReference<IParametresDelegationAuthentificationEduConnect,
                                 TParametresDelegationEduConnect>(
             kId, u"Hub", kSource, nullptr, TypeEnvironnementDeploiement::ED_Production);
         p->SetPilote(true);
         p->AjouterUrlServiceDeclaree(u"https://service");
         return Remplir(p);
       }},
  };
  return genres;
}

// Puts the settings in a new document and returns its text, the form in which two objects are
// compared.
std::string Ecrit(IParametresDelegationAuthentification& AParametres, bool AComplet) {
  TNoeudXml noeud = NouvelElement();
  AParametres.EcrireXml(noeud, AComplet);
  return TexteXml(noeud);
}

// Goes from a name to an empty object through the registry, the way a reader does that knows the
// name alone. It gives null when no instantiator is found, which the caller must check.
IPtr<IParametresDelegationAuthentification> Instancier(const char16_t* ANom) {
  const auto instanciateur = Supports<IInstanciateur>(TSingletonMetaInfo::GetMetaInfoParNom(ANom));
  if (!instanciateur) return nullptr;
  return Supports<IParametresDelegationAuthentification>(instanciateur->InstancierInterface());
}

class EnregistrementDelegations : public TTestObjets {
 protected:
  static void SetUpTestSuite() {
    TTestObjets::SetUpTestSuite();
    EnregistrerMetaInfoParametresDelegation();
  }
};

TEST_F(EnregistrementDelegations, UnSecondAppelNeChangeRien) {
  // Raw pointers are enough because they serve for comparison only: the same address after the
  // second call means that the registered instantiator was kept.
  std::vector<IInstanciateur*> avant;
  for (const TGenre& genre : Genres())
    avant.push_back(
        Supports<IInstanciateur>(TSingletonMetaInfo::GetMetaInfoParNom(genre.NomMetaInfo)).get());
  EnregistrerMetaInfoParametresDelegation();
  for (size_t i = 0; i < Genres().size(); ++i) {
    // Without this check a kind that was never registered would pass, as null before equals null
    // after.
    ASSERT_TRUE(avant[i]) << EnUtf8(Genres()[i].NomMetaInfo);
    EXPECT_EQ(
        Supports<IInstanciateur>(TSingletonMetaInfo::GetMetaInfoParNom(Genres()[i].NomMetaInfo))
            .get(),
        avant[i]);
  }
}

TEST_F(EnregistrementDelegations, AllerRetourXmlDeChaqueGenre) {
  for (const TGenre& genre : Genres()) {
    const auto source = genre.Creer();
    // Both forms must survive the trip, the complete one and the one written with the flag off.
    for (bool complet : {true, false}) {
      const std::string texte = Ecrit(*source, complet);
      const auto relu = Instancier(genre.NomMetaInfo);
      ASSERT_TRUE(relu) << EnUtf8(genre.NomMetaInfo);
      relu->LireXml(ElementXml(texte), 3);
      // Writes the object again and compares text with text: a value that reading drops or changes
      // alters the second text, with no need for a check per field.
      EXPECT_EQ(Ecrit(*relu, complet), texte) << EnUtf8(genre.NomMetaInfo);
      // The protocol settings are compared for the complete form alone; the other form is held
      // only to giving the same text again.
      if (complet) {
        EXPECT_TRUE(relu->VerifierProtocole(source.get())) << EnUtf8(genre.NomMetaInfo);
      }
    }
  }
}

TEST_F(EnregistrementDelegations, AllerRetourBinaireParLeNomDeLaMetaInformation) {
  for (const TGenre& genre : Genres()) {
    const auto source = genre.Creer();
    TPossede<TBinaryFormatter> ecrivain = NouveauFormateur();
    Binaire(ecrivain).EcrireObjetInterface(source.get(), TFSTout::Classe());

    // Reads from a second formatter that receives nothing but the bytes, so no state of the writer
    // can help the reader.
    TPossede<TBinaryFormatter> lecteur = FormateurSur(OctetsEcrits(Binaire(ecrivain)));
    const auto relu = Supports<IParametresDelegationAuthentification>(
        Binaire(lecteur).LireObjetInterface(TFSTout::Classe()));
    ASSERT_TRUE(relu) << EnUtf8(genre.NomMetaInfo);
    // The reader is not told which kind to expect, so this shows that the name in the stream led
    // to the right class.
    EXPECT_EQ(As<IAvecMetaInfoClasse>(relu)->GetMetaInfoClasse()->GetNom(), genre.NomMetaInfo);
    EXPECT_EQ(relu->GetIdParametres(), kId);
    EXPECT_EQ(relu->GetEntityIdForce(), u"urn:force");
    EXPECT_TRUE(relu->VerifierProtocole(source.get())) << EnUtf8(genre.NomMetaInfo);
    EXPECT_TRUE(relu->EstMemeProtocole(source.get())) << EnUtf8(genre.NomMetaInfo);
  }
}

}  // namespace
