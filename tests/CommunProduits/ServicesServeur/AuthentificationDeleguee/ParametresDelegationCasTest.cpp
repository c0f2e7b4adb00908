/*
 * Covers the CAS parameters: their default values, XML reading by version, comparison of two
 * configurations, and binary form. Tests usually copy the parameter record out with
 * GetParamAuthCas, modify it and put it back with SetParamAuthCas, since changes to the copy do
 * not reach the object by themselves. The binary form carries the CAS settings as an XML text
 * after the common values, so the last tests deal with both the stream order and the XML parser.
 */
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParametresDelegationCas.h"

#include <gtest/gtest.h>

#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParametresDelegationOidc.h"
#include "tests/CommunProduits/Serialisation/OutilsFormateur.h"
#include "tests/CommunProduits/ServicesServeur/AuthentificationDeleguee/FauxDelegation.h"

namespace {

IPtr<IParametresDelegationAuthentificationCAS> Cas() {
  return CreerReference<IParametresDelegationAuthentificationCAS, TParametresDelegationCas>(
      kId, u"CAS", kSource, nullptr);
}

// ADepart is taken by value, so the caller's record is unchanged and can serve as the starting
// point of several readings.
TypeParamAuthCas LuDe(const std::string& AEnfants, TypeParamAuthCas ADepart = {}) {
  LireParamAuthCas(ElementXml("<D>" + AEnfants + "</D>"), ADepart);
  return ADepart;
}

TEST(ParametresDelegationCas, UnObjetNeufEcritSesValeursParDefaut) {
  TNoeudXml noeud = NouvelElement();
  Cas()->EcrireXml(noeud, true);
  EXPECT_EQ(TXMLUtils::ValeurTexte(noeud, u"Version", u""), u"1");
  EXPECT_EQ(TXMLUtils::ValeurTexte(noeud, u"LoginDirectToutLeTemps", u""), u"true");
  EXPECT_EQ(TXMLUtils::ValeurTexte(noeud, u"ConfigStandard", u""), u"true");
  EXPECT_EQ(TXMLUtils::ValeurTexte(noeud, u"LoginDirect", u""), u"false");
  std::vector<String> erreurs;
  for (const TNoeudXml& texte : SelectionnerNoeuds(noeud, u"ErreursAEnvoyer/TypeErreurCAS/text()"))
    erreurs.push_back(texte.Valeur());
  // The size must be certain before the list is indexed. Positions 6 and 7 mark the passage from
  // the AucunTrouve errors to the Plusieurs errors, so a change in the order shows up there.
  ASSERT_EQ(erreurs.size(), 13u);
  EXPECT_EQ(erreurs.front(), u"eCAS_AucunTrouve_IdCAS_sansSAML");
  EXPECT_EQ(erreurs[6], u"eCAS_AucunTrouve_AccesRefuse");
  EXPECT_EQ(erreurs[7], u"eCAS_Plusieurs_IdCAS");
  EXPECT_EQ(erreurs.back(), u"eCAS_Plusieurs_IdVornet");
  EXPECT_TRUE(SelectionnerNoeud(noeud, u"ModePremiereConnexion"));
}

TEST(ParametresDelegationCas, LectureDeLaListeDErreurs) {
  TypeParamAuthCas depart;
  depart.ErreursAEnvoyer = {eCAS_Conf_RNE};
  // Three cases are told apart. A list with entries replaces the starting one, so eCAS_Conf_RNE
  // disappears, and unknown names are dropped. An empty element leaves the starting list as it
  // was. A missing element restores the default list.
  EXPECT_EQ(LuDe("<ErreursAEnvoyer><TypeErreurCAS>eCAS_TicketManquant</TypeErreurCAS>"
                 "<TypeErreurCAS>inconnue</TypeErreurCAS></ErreursAEnvoyer>",
                 depart)
                .ErreursAEnvoyer,
            TypeListeErreursAuthentification({eCAS_TicketManquant}));
  EXPECT_EQ(LuDe("<ErreursAEnvoyer/>", depart).ErreursAEnvoyer, depart.ErreursAEnvoyer);
  EXPECT_EQ(LuDe("", depart).ErreursAEnvoyer, ErreursAEnvoyerParDefaut());
  // Absent from a document, "LoginDirectToutLeTemps" reads False though a new record has True.
  EXPECT_FALSE(LuDe("").DirectToutLeTemps);
  EXPECT_TRUE(LuDe("").ConfigStandard);
}

TEST(ParametresDelegationCas, VersionDeuxEtAttributsQualifies) {
  const auto cas = Cas();
  const std::string attributs =
      "Protocole=\"daCAS\" Id=\"{11111111-2222-3333-4444-555555555555}\" Nom=\"n\"";
  // In version 2 the ActiverAuth element decides whether the object is active. The reading as
  // version 3 further down ignores that element, and with no Actif attribute the object becomes
  // inactive.
  cas->LireXml(ElementXml("<D " + attributs +
                          "><ActiverAuth>true</ActiverAuth>"
                          "<AttributLogin>uid</AttributLogin></D>"),
               2);
  EXPECT_TRUE(cas->GetActif());
  EXPECT_EQ(cas->GetAttributLoginQualifie(), u"");
  TypeParamAuthCas param = cas->GetParamAuthCas();
  // The attribute name "uid" has been read already, but the qualified form stays empty until this
  // flag is set; then the CAS namespace is put in front of the name.
  param.UtiliserAttributLogin = true;
  cas->SetParamAuthCas(param);
  EXPECT_EQ(cas->GetAttributLoginQualifie(), u"http://www.yale.edu/tp/cas/uid");
  EXPECT_EQ(cas->GetAttributQualifie(auPrenom), u"http://www.yale.edu/tp/cas/prenom");
  cas->LireXml(ElementXml("<D " + attributs + "><ActiverAuth>true</ActiverAuth></D>"), 3);
  EXPECT_FALSE(cas->GetActif());
}

TEST(ParametresDelegationCas, MemeProtocole) {
  // The trailing underscore keeps this type from hiding the function Cas(), which the loop body
  // calls.
  struct Cas_ {
    bool StandardA;
    const char16_t* ServeurA;
    const char16_t* LoginA;
    bool StandardB;
    const char16_t* ServeurB;
    const char16_t* LoginB;
    bool Meme;
  };
  // ConfigStandard decides which address identifies the service. When both are standard, the
  // server address is compared and l1 against l2 does not matter; when neither is, the login
  // address is compared and s1 against s2 does not matter. A standard and a non-standard
  // configuration differ even with equal addresses.
  for (const Cas_& c : {Cas_{true, u"s", u"l1", true, u"s", u"l2", true},
                        Cas_{true, u"s", u"l", true, u"t", u"l", false},
                        Cas_{true, u"s", u"l", false, u"s", u"l", false},
                        Cas_{false, u"s1", u"l", false, u"s2", u"l", true},
                        Cas_{false, u"s", u"l1", false, u"s", u"l2", false}}) {
    const auto a = Cas();
    const auto b = Cas();
    // One record fills both objects, so they differ in nothing but the three fields of the row.
    TypeParamAuthCas p = a->GetParamAuthCas();
    p.ConfigStandard = c.StandardA;
    p.UrlServeurCas = c.ServeurA;
    p.UrlLoginCas = c.LoginA;
    a->SetParamAuthCas(p);
    p.ConfigStandard = c.StandardB;
    p.UrlServeurCas = c.ServeurB;
    p.UrlLoginCas = c.LoginB;
    b->SetParamAuthCas(p);
    EXPECT_EQ(a->EstMemeProtocole(b.get()), c.Meme) << EnUtf8(c.ServeurA) << EnUtf8(c.LoginA);
  }
  const auto oidc =
      CreerReference<IParametresDelegationAuthentification, TParametresDelegationOidc>(
          kId, u"o", kSource, nullptr, nullptr, nullptr);
  EXPECT_FALSE(Cas()->EstMemeProtocole(oidc.get()));
  EXPECT_THROW(Cas()->VerifierProtocole(oidc.get()), Exception);
}

TEST(ParametresDelegationCas, VerifierProtocoleGardeLaRegleDeLInclusion) {
  const auto petit = Cas();
  const auto grand = Cas();
  TypeParamAuthCas p = petit->GetParamAuthCas();
  p.ErreursAEnvoyer = {eCAS_TicketManquant};
  petit->SetParamAuthCas(p);
  p.ErreursAEnvoyer = {eCAS_TicketManquant, eCAS_Conf_RNE};
  grand->SetParamAuthCas(p);
  // The errors of the object asked must be contained in those of its argument, so the result
  // depends on the direction: one error fits into two, but not two into one.
  EXPECT_TRUE(petit->VerifierProtocole(grand.get()));
  EXPECT_FALSE(grand->VerifierProtocole(petit.get()));

  // Inclusion applies to the errors alone; a different e-mail address is enough to make the check
  // fail.
  p.AdresseEMail = u"x@y";
  grand->SetParamAuthCas(p);
  EXPECT_FALSE(petit->VerifierProtocole(grand.get()));

  // The recognition rules count, their lists as multisets.
  const auto a = Cas();
  const auto b = Cas();
  TypeFiltresCategories filtres = a->GetReconnaissance()->GetFiltresCategories();
  // Against {A, B}, the list {A, A} would pass a plain inclusion test, since A occurs in both.
  // Counting repetitions makes the two differ, and the answer is false in both directions.
  filtres[puParents].Valeurs = {u"A", u"A"};
  a->GetReconnaissance()->SetFiltresCategories(filtres);
  filtres[puParents].Valeurs = {u"A", u"B"};
  b->GetReconnaissance()->SetFiltresCategories(filtres);
  EXPECT_FALSE(a->VerifierProtocole(b.get()));
  EXPECT_FALSE(b->VerifierProtocole(a.get()));
}

TEST(ParametresDelegationCas, LaFormeBinairePorteLeDocumentCas) {
  const auto source = Cas();
  TypeParamAuthCas p = source->GetParamAuthCas();
  // The address contains characters that XML must escape, and 4000000000 exceeds the signed 32-bit
  // maximum of 2147483647, so both test the round trip at a limit.
  p.UrlServeurCas = u"https://cas/<&>";
  p.IDModeleConfig = 4000000000u;
  p.ErreursAEnvoyer = {eCAS_ErreurFormatDateNaissance};
  source->SetParamAuthCas(p);
  TPossede<TBinaryFormatter> ecrivain = NouveauFormateur();
  As<IFSTout>(source)->Serialiser(Binaire(ecrivain), TFSTout::Classe());

  TPossede<TBinaryFormatter> lecteur = FormateurSur(OctetsEcrits(Binaire(ecrivain)));
  IFormatter& f = Binaire(lecteur);
  // The five common values have to be consumed in order before the stream reaches the CAS text.
  f.GetMethodesParametrees().Lire<TypeDelegationAuthentification>();
  f.LireGuid();
  f.LireChaine();
  f.LireGuid();
  f.LireChaine();
  const String texte = f.LireChaine();
  EXPECT_EQ(texte.substr(0, 22), u"<?xml version=\"1.0\" en");
  EXPECT_NE(texte.find(u"<Cas><Version>1</Version>"), String::npos);

  const auto relu = Cas();
  // The first reader has already advanced through its stream, so the complete reading starts on a
  // new one.
  TPossede<TBinaryFormatter> relecteur = FormateurSur(OctetsEcrits(Binaire(ecrivain)));
  As<IFSTout>(relu)->Deserialiser(Binaire(relecteur), TFSTout::Classe());
  EXPECT_EQ(relu->GetParamAuthCas(), p);
  EXPECT_TRUE(relu->VerifierProtocole(source.get()));
}

TEST(ParametresDelegationCas, UnTexteQuiNEstPasDuXmlEstRefuse) {
  TPossede<TBinaryFormatter> ecrivain = NouveauFormateur();
  IFormatter& f = Binaire(ecrivain);
  f.GetMethodesParametrees().Ecrire(daCAS);
  f.EcrireGuid(kId);
  f.EcrireChaine(u"n");
  f.EcrireGuid(kSource);
  f.EcrireChaine(u"");
  const TBytes debut = OctetsEcrits(f);
  for (const char16_t* texte :
       {u"<Cas><LoginDirect>",
        u"<!DOCTYPE Cas [<!ENTITY a \"1\">]><Cas><UrlServeurCas a=\"&a;\"/></Cas>"}) {
    TPossede<TBinaryFormatter> ecrivainTexte = FormateurSur(debut);
    // The formatter starts at the beginning of the copied header, so the position is moved to its
    // end; otherwise the text would overwrite the common values instead of following them. The
    // first text is truncated and the second declares a DTD, and each must raise EDOMError.
    Binaire(ecrivainTexte).GetFlux().SetPosition(debut.size());
    Binaire(ecrivainTexte).EcrireChaine(texte);
    TPossede<TBinaryFormatter> lecteur = FormateurSur(OctetsEcrits(Binaire(ecrivainTexte)));
    EXPECT_THROW(As<IFSTout>(Cas())->Deserialiser(Binaire(lecteur), TFSTout::Classe()), EDOMError);
  }
}

}  // namespace
