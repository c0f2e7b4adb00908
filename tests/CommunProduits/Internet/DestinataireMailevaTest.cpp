/*
 * Checks how a Maileva recipient is written as XML and how postage kinds are labelled. A helper
 * saves the recipient under a fresh root and returns just that element as text, so the tests can
 * compare element names, order and initial values directly.
 */
#include "CommunProduits/Internet/DestinataireMaileva.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Xml(const TypeDestinataireMaileva& ADestinataire) {
  const IDocumentXml document = TDocumentXml::NouveauAvecRacine(u"Destinataire");
  ADestinataire.SaveToXMLNode(document->Racine());
  const std::string texte = document->EnTexteUtf8();
  // Cuts away whatever surrounds the root element. The closing tag is 15 characters long, and
  // adding that to its position keeps it in the result.
  const size_t debut = texte.find("<Destinataire>");
  return texte.substr(debut, texte.rfind("</Destinataire>") + 15 - debut);
}

TEST(DestinataireMaileva, ValeursInitialesEtOrdreDesElements) {
  TypeDestinataireMaileva destinataire;
  // Values other than the initial ones are set first, so the comparison below fails if Initialiser
  // leaves one of them in place.
  destinataire.Nom = u"Martin";
  destinataire.Affranchissement = TypeAffranchissementMailevaMorvane::AMKZ_ECOPLI_ECONOMIQUE;
  destinataire.NombrePages = 12;
  destinataire.Initialiser();
  EXPECT_EQ(Xml(destinataire),
            "<Destinataire><Civ/><Nom/><Prenom/><Civ2/><Nom2/><Prenom2/><NomEntite/><AdrLigne1/>"
            "<AdrLigne2/><AdrLigne3/><AdrLigne4/><CP/><Ville/><Coul>false</Coul><Reduc>false"
            "</Reduc><FPaysage>false</FPaysage><RV>true</RV><PND>false</PND><Affranchissement>1"
            "</Affranchissement><AjusterAffranchissement>true</AjusterAffranchissement>"
            "<AjoutPageGarde>false</AjoutPageGarde><NPages>0</NPages><Email/>"
            "<Destinataire2AAfficherEnPremier>false</Destinataire2AAfficherEnPremier>"
            "</Destinataire>");
  destinataire.Ville = u"Lyon";
  destinataire.Pays = u"FRANCE";
  destinataire.Affranchissement = TypeAffranchissementMailevaMorvane::AMKZ_STD_LETTRE_PRIORITAIRE;
  // An empty Pays is left out altogether, unlike the empty Ville above; once filled, it comes
  // between Ville and Coul. The postage is written as a number, here 4.
  const std::string xml = Xml(destinataire);
  EXPECT_NE(xml.find("<Ville>Lyon</Ville><Pays>FRANCE</Pays><Coul>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<Affranchissement>4</Affranchissement>"), std::string::npos);
}

TEST(DestinataireMaileva, LibellesDesAffranchissements) {
  using A = TypeAffranchissementMailevaMorvane;
  EXPECT_EQ(kAffranchissementParDefaut, A::AMKZ_ECOPLI_GRAND_COMPTE);
  EXPECT_EQ(LibelleAffranchissement(A::AMKZ_LETTRE_GRAND_COMPTE), u"Envoi Courant J+3");
  EXPECT_EQ(LibelleAffranchissement(A::AMKZ_ECOPLI_GRAND_COMPTE), u"Envoi Economique J+4");
  EXPECT_EQ(LibelleAffranchissement(A::AMKZ_LETTRE_VERTE), u"Lettre Verte J+3");
  EXPECT_EQ(LibelleAffranchissement(A::AMKZ_ECOPLI_ECONOMIQUE), u"Ecopli Economique J+4");
  // Same label as AMKZ_LETTRE_VERTE, so a label cannot be turned back into a single postage kind.
  EXPECT_EQ(LibelleAffranchissement(A::AMKZ_STD_LETTRE_PRIORITAIRE), u"Lettre Verte J+3");
}

}  // namespace
