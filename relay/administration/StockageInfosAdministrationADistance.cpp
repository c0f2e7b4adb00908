/*
 * Keeps the remote administration settings in one XML node of the application's settings. Ecrire
 * builds the node and Lire fills the record back from it through the same element-name constants,
 * so renaming one affects both directions, and nodes already stored under the old name are no
 * longer found. Neither method keeps state: the persistence object and the record belong to the
 * caller.
 */
#include "relay/administration/StockageInfosAdministrationADistance.h"

#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "CommunProduits/Transports/ListesAdressesIp.h"
#include "relay/signalement/ParamSignalementUdp.h"

namespace {

constexpr StringView kNoeud = u"PARAMETRESADMINISTRATIONADISTANCE";
constexpr int32_t kVersion = 1;
constexpr StringView kNom = u"NOM";
constexpr StringView kDescriptif = u"DESCRIPTIF";
constexpr StringView kTcpActif = u"TCPACTIF";
constexpr StringView kPortTcp = u"PORTTCP";
constexpr StringView kAdressesAutorisees = u"ADRESSESAUTORISEES";

String Texte(const TNoeudXml& ANoeud, StringView AElement) {
  return TXMLUtils::ValeurTexte(ANoeud, String(AElement) + u"/text()", u"");
}

}  // namespace

void TStockageInfosAdministrationADistance::Lire(IPersistanceParametresApplicatif& APersistance,
                                                 TypeInfosAdministrationADistance& AInfos) {
  TNoeudXml noeud;
  bool modele = false;
  int32_t version = 0;
  if (!APersistance.AtteindreNoeud(kNoeud, noeud, modele, version)) return;
  AInfos.Nom = Texte(noeud, kNom);
  AInfos.Description = Texte(noeud, kDescriptif);
  // Lower-cased first, so "TRUE", "true" and "1" all turn TCP on; a missing element reads as empty
  // text and leaves it off.
  const String actif = MinusculesInvariantes(Texte(noeud, kTcpActif));
  AInfos.TcpActif = actif == u"true" || actif == u"1";
  if (!LirePortStocke(Texte(noeud, kPortTcp), AInfos.PortTcp)) AInfos.PortTcp = 0;
  // Emptied because the loop merges into this list: blocks the caller already held would otherwise
  // stay allowed.
  AInfos.BlocsIpAutorisees.clear();
  for (const TNoeudXml& texte : noeud.Selectionner(String(kAdressesAutorisees) + u"/text()")) {
    TypeBlocIp bloc;
    if (EssayerTexteEnBlocIp(texte.Valeur(), bloc))
      AInfos.BlocsIpAutorisees = FusionnerBlocsIp(AInfos.BlocsIpAutorisees, {bloc});
  }
}

void TStockageInfosAdministrationADistance::Ecrire(IPersistanceParametresApplicatif& APersistance,
                                                   const TypeInfosAdministrationADistance& AInfos) {
  TNoeudXml noeud = APersistance.AjouterNoeud(kNoeud, kVersion, true);
  TXMLUtils::AjouterNoeudTexte(noeud, kNom, AInfos.Nom);
  TXMLUtils::AjouterNoeudTexte(noeud, kDescriptif, AInfos.Description);
  // With TCP off neither element is written, so Lire then finds no "true" and gives TcpActif
  // false.
  if (AInfos.TcpActif) {
    TXMLUtils::AjouterNoeudTexte(noeud, kTcpActif, u"true");
    TXMLUtils::AjouterNoeudCard(noeud, kPortTcp, AInfos.PortTcp);
  }
  // One element per block; an empty list writes none and reads back empty.
  for (const TypeBlocIp& bloc : AInfos.BlocsIpAutorisees)
    TXMLUtils::AjouterNoeudTexte(noeud, kAdressesAutorisees, BlocIpEnTexte(bloc, fiCompresse));
}
