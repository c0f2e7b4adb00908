/*
 * Exercises the parameters shared by the delegation protocols, through an OIDC object: XML writing
 * and reading, the forced entity identifier, protocol comparison, binary form, factory and
 * decorations. Most tests build a fresh object with fixed identifiers, change or read it, then
 * compare the result with literal XML or values. The version number given to LireXml decides which
 * parts of a document are believed. The factory test also touches a static registry that is shared
 * beyond the test.
 */
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParametresDelegationAuthentification.h"

#include <gtest/gtest.h>

#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParametresDelegationOidc.h"
#include "tests/CommunProduits/Serialisation/OutilsFormateur.h"
#include "tests/CommunProduits/ServicesServeur/AuthentificationDeleguee/FauxDelegation.h"

namespace {

// The accessor is optional because it governs whether spaces take part in the XML: without one
// they are neither written nor read.
IPtr<IParametresDelegationAuthentification> Oidc(
    IPtr<IAccesseurEspacesModesDeLogin> AAccesseur = nullptr) {
  return CreerReference<IParametresDelegationAuthentification, TParametresDelegationOidc>(
      kId, u"Fournisseur", kSource, std::move(AAccesseur), nullptr, nullptr);
}

IPtr<IAccesseurEspacesModesDeLogin> Accesseur() {
  return CreerReference<IAccesseurEspacesModesDeLogin, TAccesseurEspacesEssai>();
}

TEST(ParametresDelegationAuthentification, UnResumeNEcritQueLesAttributsDansLeurOrdre) {
  const auto parametres = Oidc(Accesseur());
  parametres->ForcerEntityId(u"urn:force");
  parametres->SetActif(true);
  parametres->SetEspaces({TypeOrdinalEspace{7}, TypeOrdinalEspace{2}});
  parametres->SetModes({ML_RovOzozezad, ML_ModeAdministratif});
  parametres->AjouterDecoration(
      IDecorationParametresAvecEntityId::IID,
      CreerReference<IDecorationParametresAvecEntityId, TDecorationParametresAvecEntityId>(
          u"urn:decoration"));

  // With false, EcrireXml writes attributes alone, so the forced identifier does not appear, nor
  // does the decoration. Spaces and modes were given in reverse and come out sorted: 7 then 2
  // becomes "E2 E7".
  TNoeudXml noeud = NouvelElement();
  parametres->EcrireXml(noeud, false);
  EXPECT_EQ(TexteXml(noeud),
            "<Delegation Protocole=\"daOidc\" Id=\"{11111111-2222-3333-4444-555555555555}\" "
            "Nom=\"Fournisseur\" Actif=\"true\" Espaces=\"E2 E7\" "
            "Modes=\"ML_ModeAdministratif ML_RovOzozezad\"/>\n");
}

TEST(ParametresDelegationAuthentification, EntityIdForceEteintGardeSaValeur) {
  const auto parametres = Oidc();
  // The return value tells whether forcing is on. An empty text switches it off and hides the
  // value from GetEntityIdForce, but the stored "urn:premier" remains and is written with
  // Actif="false".
  EXPECT_TRUE(parametres->ForcerEntityId(u"urn:premier"));
  EXPECT_FALSE(parametres->ForcerEntityId(u""));
  EXPECT_EQ(parametres->GetEntityIdForce(), u"");

  TNoeudXml noeud = NouvelElement();
  parametres->EcrireXml(noeud, true);
  const TNoeudXml entityId = SelectionnerNoeud(noeud, u"EntityIdForce");
  ASSERT_TRUE(entityId);
  EXPECT_EQ(TXMLUtils::ValeurTexte(entityId, u"", u""), u"urn:premier");
  EXPECT_EQ(entityId.Attribut(u"Actif"), u"false");
  EXPECT_EQ(TXMLUtils::ValeurTexte(noeud, u"IdSourceIdentifiant", u""), kSource.Texte());

  // Read back, the switched-off value stays off; a later value turns the first one on.
  const auto relu = Oidc();
  relu->LireXml(noeud, 3);
  EXPECT_EQ(relu->GetEntityIdForce(), u"");
  // Once a value is stored, a new non-empty text acts as a switch and does not replace it, which
  // is why "urn:premier" is returned and not "urn:second".
  EXPECT_TRUE(relu->ForcerEntityId(u"urn:second"));
  EXPECT_EQ(relu->GetEntityIdForce(), u"urn:premier");
}

TEST(ParametresDelegationAuthentification, LaVersionDeuxTireLIdentifiantDuNom) {
  struct Cas {
    const char* Nom;
    TGUID Attendu;
  };
  // In version 2 the identifier is computed from Nom, so the Id in the document is disregarded.
  // IdSourceIdentifiant and the Actif attribute are not taken over either: the constructor's
  // source stays and the object remains inactive. The accented name pins the result for text
  // outside ASCII.
  for (const Cas& cas : {Cas{"CAS", TGUID("{3C5B1790-633D-A370-DF87-4483CAF5BC2C}")},
                         Cas{"Émile", TGUID("{A1DB869A-B477-B44C-92D5-DCE53821DA5E}")}}) {
    const TNoeudXml noeud = ElementXml(
        std::string("<D Protocole=\"daCAS\" Id=\"{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}\" Nom=\"") +
        cas.Nom +
        "\" Actif=\"true\"><IdSourceIdentifiant>{99999999-9999-9999-9999-999999999999}"
        "</IdSourceIdentifiant></D>");
    const auto parametres = Oidc();
    parametres->LireXml(noeud, 2);
    EXPECT_EQ(parametres->GetIdParametres(), cas.Attendu) << cas.Nom;
    EXPECT_EQ(parametres->GetIdSourceIdentifiant(), kSource);
    EXPECT_EQ(parametres->GetProtocole(), daCAS);
    EXPECT_FALSE(parametres->GetActif());
  }
}

TEST(ParametresDelegationAuthentification, LectureDesAttributs) {
  const auto parametres = Oidc(Accesseur());
  // The protocol name is matched without regard to case, and "1" counts as true. Words that name
  // no space or mode are skipped, and the doubled blank in Modes creates no entry. E200 gives
  // ordinal 200.
  parametres->LireXml(
      ElementXml("<D Protocole=\"DAOIDC\" Id=\"{11111111-2222-3333-4444-555555555555}\" "
                 "Actif=\"1\" Espaces=\"E3 inconnu E200\" "
                 "Modes=\"ML_ModeEnseignant  x ML_RovOzozezad\"/>"),
      3);
  EXPECT_EQ(parametres->GetModes(), TypeModesDeLogin({ML_ModeEnseignant, ML_RovOzozezad}));
  EXPECT_EQ(parametres->GetEspaces(),
            TypeOrdinauxEspaces({TypeOrdinalEspace{3}, TypeOrdinalEspace{200}}));
  EXPECT_TRUE(parametres->GetActif());
  EXPECT_EQ(parametres->GetProtocole(), daOidc);
}

TEST(ParametresDelegationAuthentification, SansAccesseurLesEspacesNeSontNiEcritsNiLus) {
  const auto parametres = Oidc();
  parametres->SetEspaces({TypeOrdinalEspace{1}});
  TNoeudXml noeud = NouvelElement();
  parametres->EcrireXml(noeud, false);
  EXPECT_FALSE(noeud.AAttribut(u"Espaces"));

  const auto relu = Oidc();
  relu->LireXml(ElementXml("<D Protocole=\"daOidc\" Id=\"{11111111-2222-3333-4444-555555555555}\" "
                           "Espaces=\"E1\"/>"),
                3);
  EXPECT_TRUE(relu->GetEspaces().EstVide());
}

TEST(ParametresDelegationAuthentification, ProtocoleInconnuOuIdentifiantIllisible) {
  const auto parametres = Oidc();
  // An unknown protocol ends the reading at once: Nom keeps its constructor value and the
  // malformed Id is not parsed, so nothing is thrown. With a known protocol the same Id raises
  // EConvertError.
  parametres->LireXml(ElementXml("<D Protocole=\"daAutre\" Id=\"illisible\" Nom=\"x\"/>"), 3);
  EXPECT_EQ(parametres->GetProtocole(), daAucune);
  EXPECT_EQ(parametres->GetNom(), u"Fournisseur");
  EXPECT_THROW(parametres->LireXml(ElementXml("<D Protocole=\"daOidc\" Id=\"illisible\"/>"), 3),
               EConvertError);
}

TEST(ParametresDelegationAuthentification, VerifierProtocoleNommeLesDeuxProtocoles) {
  const auto oidc = Oidc();
  const auto saml = Oidc();
  saml->SetProtocole(daSAML);
  // EstMemeProtocole answers false for differing protocols, whereas VerifierProtocole throws and
  // names both, its own first.
  EXPECT_FALSE(oidc->EstMemeProtocole(saml.get()));
  try {
    oidc->VerifierProtocole(saml.get());
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Protocole incorrect :daOidc <> daSAML");
  }
  EXPECT_TRUE(oidc->VerifierProtocole(Oidc().get()));
}

TEST(ParametresDelegationAuthentification, LaFormeBinaireCommenceParLesCinqValeursCommunes) {
  const auto parametres = Oidc();
  parametres->ForcerEntityId(u"urn:e");
  TPossede<TBinaryFormatter> ecrivain = NouveauFormateur();
  As<IFSTout>(parametres)->Serialiser(Binaire(ecrivain), TFSTout::Classe());

  TPossede<TBinaryFormatter> lecteur = FormateurSur(OctetsEcrits(Binaire(ecrivain)));
  // The values are read by position, so their order is part of the format: protocol, identifier,
  // name, source identifier, forced entity identifier. Derived data must come after these five.
  IFormatter& f = Binaire(lecteur);
  EXPECT_EQ(f.GetMethodesParametrees().Lire<TypeDelegationAuthentification>(), daOidc);
  EXPECT_EQ(f.LireGuid(), kId);
  EXPECT_EQ(f.LireChaine(), u"Fournisseur");
  EXPECT_EQ(f.LireGuid(), kSource);
  EXPECT_EQ(f.LireChaine(), u"urn:e");
}

TEST(ParametresDelegationAuthentification, LaFabriqueNeDonneQueCeQuiEstRecense) {
  EXPECT_FALSE(
      TFabriqueDelegationAuthentification::InstancierParametres(daOidc, kId, u"x", kSource));
  TFabriqueDelegationAuthentification::Recenser(
      daOidc, CreerReference<IInstanciateurParametresDelegationAuthentification,
                             TInstanciateurParametresDelegationOidc>(
                  TParametresDelegationOidc::Classe(), nullptr));
  const auto parametres =
      TFabriqueDelegationAuthentification::InstancierParametres(daOidc, kId, u"x", kSource);
  // The registry is static and outlives the test, so the entry is replaced by null before
  // ASSERT_TRUE, which could return early and leave OIDC registered for later tests.
  TFabriqueDelegationAuthentification::Recenser(daOidc, nullptr);
  ASSERT_TRUE(parametres);
  EXPECT_EQ(parametres->GetIdParametres(), kId);
  EXPECT_EQ(parametres->GetProtocole(), daOidc);
  EXPECT_FALSE(
      TFabriqueDelegationAuthentification::InstancierParametres(daCAS, kId, u"x", kSource));
}

TEST(ParametresDelegationAuthentification, UneDecorationRepondParLObjet) {
  const auto parametres = Oidc();
  parametres->AjouterDecoration(
      IDecorationParametresAvecEntityId::IID,
      CreerReference<IDecorationParametresAvecEntityId, TDecorationParametresAvecEntityId>(
          u"urn:d"));
  // The interface is requested from the parameters object itself, which answers with the
  // decoration stored under that IID.
  const auto decoration = Supports<IDecorationParametresAvecEntityId>(parametres);
  ASSERT_TRUE(decoration);
  EXPECT_EQ(decoration->GetEntityId(), u"urn:d");
}

}  // namespace
