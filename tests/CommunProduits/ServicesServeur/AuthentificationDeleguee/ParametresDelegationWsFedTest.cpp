/*
 * Exercises the WS-Federation parameters, whose settings travel as one structure: a test takes or
 * builds a TypeParamAuthWsFed, changes it and hands it back whole. The tests follow that structure
 * into XML and into the metadata fragment, back from XML, through the two protocol comparisons,
 * and to the file manager that keeps the local metadata copy. The manager is a recorder, so the
 * last test can compare the complete list of calls.
 */
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParametresDelegationWsFed.h"

#include <gtest/gtest.h>

#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "tests/CommunProduits/ServicesServeur/AuthentificationDeleguee/FauxDelegation.h"

namespace {

class ParametresDelegationWsFed : public ::testing::Test {
 protected:
  ParametresDelegationWsFed() { FGestionnaire->Noms[kId] = u"id"; }

  // The last argument, nullptr, means that no supplier of server URLs is given.
  IPtr<IParametresDelegationAuthentificationWsFed> WsFed(bool AAvecGestionnaire = true) {
    return CreerReference<IParametresDelegationAuthentificationWsFed, TParametresDelegationWsFed>(
        kId, u"ADFS", kSource, nullptr,
        CreerReference<IDossierSpecial, TDossierSpecialEssai>(FDossier.Chemin()),
        AAvecGestionnaire ? FGestionnaire : nullptr, nullptr);
  }

  TDossierEssai FDossier;
  IPtr<TGestionnaireEnregistreur> FGestionnaire = CreerReference<TGestionnaireEnregistreur>();
};

// Identity attributes shared by the elements read below; the GUID is the one that appears in the
// registered file name of the last test.
const std::string kAttributs =
    "Protocole=\"daWsFed\" Id=\"{11111111-2222-3333-4444-555555555555}\" Nom=\"ADFS\"";

TEST_F(ParametresDelegationWsFed, UnSeulAttributDonneUneCorrespondanceEtUnTypeDemande) {
  const auto wsfed = WsFed();
  // The structure is a copy, so a change counts only once SetParamAuthWsFed has handed it back.
  TypeParamAuthWsFed param = wsfed->GetParamAuthWsFed();
  param.NamespacesAttributs[auwfNom] = u"urn:nom";
  wsfed->SetParamAuthWsFed(param);
  TNoeudXml noeud = NouvelElement();
  wsfed->EcrireXml(noeud, true);
  // Only the filled attribute gets an element, its kind written as a number: auwfNom becomes Type
  // "1". The filters and login address left empty get no element at all.
  const std::vector<TNoeudXml> attributs = SelectionnerNoeuds(noeud, u"Correspondances/Attribut");
  ASSERT_EQ(attributs.size(), 1u);
  EXPECT_EQ(attributs[0].Attribut(u"Type"), u"1");
  EXPECT_EQ(TXMLUtils::ValeurTexte(attributs[0], u"", u""), u"urn:nom");
  EXPECT_FALSE(SelectionnerNoeud(noeud, u"FiltresEleves"));
  EXPECT_FALSE(SelectionnerNoeud(noeud, u"UrlLogin"));

  TNoeudXml racine = TDocumentXml::NouveauAvecRacine(u"EntityDescriptor")->Racine();
  As<IAlimentationMetadata>(wsfed)->AlimenterMetadata(racine, nullptr);
  const std::string texte = TexteXml(racine);
  // The fragment is parsed again from its text, which proves that it is well formed and declares
  // each prefix it uses, including the one inside the xsi:type value.
  const TNoeudXml relu = ElementXml(texte);
  ASSERT_TRUE(relu) << texte;
  // XPath needs its own prefixes; they are bound to the namespace addresses and need not match
  // those in the text.
  relu.Document()->SetEspacesNomsSelection(
      u"xmlns:m='urn:oasis:names:tc:SAML:2.0:metadata' "
      u"xmlns:fed='http://docs.oasis-open.org/wsfed/federation/200706' "
      u"xmlns:auth='http://docs.oasis-open.org/wsfed/authorization/200706'");
  const std::vector<TNoeudXml> types =
      relu.Selectionner(u"m:RoleDescriptor/fed:ClaimTypesRequested/auth:ClaimType");
  // The same single attribute becomes one requested claim type, marked optional.
  ASSERT_EQ(types.size(), 1u);
  EXPECT_EQ(types[0].Attribut(u"Uri"), u"urn:nom");
  EXPECT_EQ(types[0].Attribut(u"Optional"), u"true");
  EXPECT_NE(texte.find("xsi:type=\"fed:ApplicationServiceType\""), std::string::npos);
}

TEST_F(ParametresDelegationWsFed, LectureDUnElement) {
  const auto wsfed = WsFed();
  // These values are set first to see what reading leaves alone: the element below mentions
  // neither UrlLogin nor Claims, and both must survive.
  TypeParamAuthWsFed param;
  param.URLMetadataServeur = u"https://adfs/md";
  param.UrlLogin = u"https://ls";
  param.Claims = {{u"urn:c", u"C"}};
  wsfed->SetParamAuthWsFed(param);
  // Type 9 matches no known attribute and is passed over without an error; the next one, 5, must
  // still land in auwfGroupe.
  wsfed->LireXml(
      ElementXml("<D " + kAttributs +
                 "><Actif>true</Actif><EntityId>urn:moi</EntityId><LoginDirect>true</LoginDirect>"
                 "<Correspondances><Attribut Type=\"9\">x</Attribut><Attribut Type=\"5\">urn:g"
                 "</Attribut></Correspondances></D>"),
      2);
  EXPECT_TRUE(wsfed->GetActif());
  const TypeParamAuthWsFed lu = wsfed->GetParamAuthWsFed();
  EXPECT_EQ(lu.UrlLogin, u"https://ls");
  EXPECT_EQ(lu.Claims, param.Claims);
  EXPECT_EQ(lu.NamespacesAttributs[auwfGroupe], u"urn:g");
  // LoginDirect was read as true, but it does not make the login direct on its own; see
  // DirectToutLeTemps in the next test.
  EXPECT_FALSE(wsfed->EstLoginDirect());
  // The entity identifier read from the element is reached through a decoration interface, not
  // through the parameters' own.
  const auto decoration = Supports<IDecorationParametresAvecEntityId>(wsfed);
  ASSERT_TRUE(decoration);
  EXPECT_EQ(decoration->GetEntityId(), u"urn:moi");

  // An unknown number is tolerated, but text that is not a number makes the reading throw.
  EXPECT_THROW(wsfed->LireXml(ElementXml("<D " + kAttributs +
                                         "><Correspondances><Attribut Type=\"un\">x</Attribut>"
                                         "</Correspondances></D>"),
                              3),
               EConvertError);
}

TEST_F(ParametresDelegationWsFed, ComparaisonsEtConnexionDirecte) {
  const auto a = WsFed();
  const auto b = WsFed();
  TypeParamAuthWsFed param;
  param.FiltresGroupes[puParents].Valeurs = {u"A", u"B"};
  param.FEntityId = u"ignore";
  param.LoginDirect = true;
  a->SetParamAuthWsFed(param);
  // Same two values in the other order, and another entity identifier: neither may count as a
  // difference.
  param.FiltresGroupes[puParents].Valeurs = {u"B", u"A"};
  param.FEntityId = u"";
  b->SetParamAuthWsFed(param);
  EXPECT_TRUE(a->VerifierProtocole(b.get()));
  EXPECT_FALSE(a->EstLoginDirect());
  // This flag, added to LoginDirect, makes EstLoginDirect true, and it also counts in
  // VerifierProtocole.
  param.DirectToutLeTemps = true;
  b->SetParamAuthWsFed(param);
  EXPECT_TRUE(b->EstLoginDirect());
  EXPECT_FALSE(a->VerifierProtocole(b.get()));
  // {A, A} against {A, B} has the same size, and each of its values is found in the other list. A
  // check in one direction would accept it, so both directions are tested. The flag is put back to
  // false to leave the filters as the only difference.
  param.FiltresGroupes[puParents].Valeurs = {u"A", u"A"};
  param.DirectToutLeTemps = false;
  b->SetParamAuthWsFed(param);
  EXPECT_FALSE(a->VerifierProtocole(b.get()));
  EXPECT_FALSE(b->VerifierProtocole(a.get()));
  // EstMemeProtocole is the looser comparison: it ignores the filters that VerifierProtocole
  // rejects, but a different metadata address is enough to make it false.
  EXPECT_TRUE(a->EstMemeProtocole(b.get()));
  param.URLMetadataServeur = u"https://autre";
  b->SetParamAuthWsFed(param);
  EXPECT_FALSE(a->EstMemeProtocole(b.get()));
}

TEST_F(ParametresDelegationWsFed, CopieLocaleEtSuppression) {
  const auto wsfed = WsFed();
  TypeParamAuthWsFed param;
  param.URLMetadataServeur = u"https://adfs/md";
  // Setting the structure with a new metadata address is what sends SetUrls and the update
  // request, so the status is at once "in progress".
  wsfed->SetParamAuthWsFed(param);
  EXPECT_EQ(wsfed->GetStatutContactServeur(), scs_EnCours);
  const String copie = FDossier.Ecrire("fed.xml", "<EntityDescriptor/>");
  FGestionnaire->Chemins[kId] = copie;
  FGestionnaire->Repondre(kId, true);
  EXPECT_EQ(wsfed->GetStatutContactServeur(), scs_Contacte);

  // Deleting the parameters also removes the local copy from disk and unregisters it.
  wsfed->Supprimer();
  EXPECT_TRUE(wsfed->EstSupprime());
  EXPECT_FALSE(FichierExiste(copie));
  // A second call must not fail although the file is gone; it sends DesinscrireFichier again,
  // which is why the list ends with it twice.
  wsfed->Supprimer();
  EXPECT_EQ(
      FGestionnaire->Appels,
      (std::vector<String>{
          u"Abonner",
          u"InscrireFichier id federationmetadata_{11111111-2222-3333-4444-555555555555}.xml " +
              FDossier.Chemin() + u" '' '' 0 1",
          u"SetUrls id [https://adfs/md]", u"MettreAJourMaintenant id", u"DesinscrireFichier id",
          u"DesinscrireFichier id"}));
}

}  // namespace
