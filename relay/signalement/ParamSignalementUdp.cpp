/*
 * Holds the discovery responder's settings and moves them to and from XML. Reading starts from the
 * values already in the object: each helper writes its target only once the stored text has passed
 * its checks, so a partial or damaged document still leaves usable settings. The address and port
 * readers are also open to other code.
 */
#include "relay/signalement/ParamSignalementUdp.h"

#include "CommunProduits/Serialisation/Textes/ConversionsTexte.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "CommunProduits/Transports/AdresseIp.h"

namespace {

// An address of the family's length inside the multicast block (224.0.0.0/4, ff00::/8).
void LireGroupe(const TNoeudXml& ANoeud, StringView AXPath, size_t ATaille, TBytes& AGroupe) {
  TBytes octets;
  if (!LireAdresseStockee(ANoeud, AXPath, ATaille, octets)) return;
  // The first byte decides. For IPv4 its upper four bits must be 1110: 239 is 0xEF and gives 0xE0,
  // so it passes, while 192 is 0xC0 and leaves AGroupe as it was.
  if (ATaille == 4 ? (octets[0] & 0xF0) == 0xE0 : octets[0] == 0xFF) AGroupe = std::move(octets);
}

void LireBooleen(const TNoeudXml& ANoeud, StringView AXPath, bool& AValeur) {
  if (NoeudExiste(ANoeud, AXPath))
    AValeur = XsdBooleanEnBool(TXMLUtils::ValeurTexte(ANoeud, AXPath, u""));
}

}  // namespace

bool LireAdresseStockee(const TNoeudXml& ANoeud, StringView AXPath, size_t ATaille,
                        TBytes& AAdresse) {
  if (!NoeudExiste(ANoeud, AXPath)) return false;
  TBytes octets;
  // The length tells the families apart: a valid IPv6 address gives 16 bytes and is refused where
  // 4 are asked for.
  if (!EssayerTexteEnAdresseIp(TXMLUtils::ValeurTexte(ANoeud, AXPath, u""), octets) ||
      octets.size() != ATaille)
    return false;
  AAdresse = std::move(octets);
  return true;
}

bool LirePortStocke(StringView ATexte, uint16_t& APort) {
  int64_t valeur;
  // Parsed in 64 bits so that the range is tested before the narrowing: 65536 is refused instead
  // of becoming 0. Port 0 itself is accepted.
  if (!TryTexteEnEntier64(ATexte, valeur) || valeur < 0 || valeur > 65535) return false;
  APort = static_cast<uint16_t>(valeur);
  return true;
}

TParamSignalementUdp::TParamSignalementUdp(uint16_t APort)
    : FActif(APort != 0),
      FPort(APort),
      FAdresseMulticastIPv4{239, 192, 0, 48},
      FAdresseMulticastIPv6{0xFF, 0x88, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x30} {}

void TParamSignalementUdp::SerialiserDansXml(TNoeudXml ANoeud) const {
  TXMLUtils::AjouterNoeudBool(ANoeud, u"Actif", FActif);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"JoindreGroupeMulticastV4", FJoindreGroupeMulticastIPv4);
  TXMLUtils::AjouterNoeudCard(ANoeud, u"PortUdp", FPort);
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"AdresseGroupeMulticastV4",
                               AdresseIpEnTexte(FAdresseMulticastIPv4, fiCompresse));
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"AdresseGroupeMulticastV6",
                               AdresseIpEnTexte(FAdresseMulticastIPv6, fiCompresse));
}

void TParamSignalementUdp::DeserialiserDepuisXml(const TNoeudXml& ANoeud) {
  // The fallback depends on the element, not on its text: an empty Actif is still chosen, has no
  // text node, and so leaves FActif unchanged without looking at EcouterIPv4.
  LireBooleen(ANoeud, NoeudExiste(ANoeud, u"Actif") ? u"Actif/text()" : u"EcouterIPv4/text()",
              FActif);
  LireBooleen(ANoeud, u"JoindreGroupeMulticastV4/text()", FJoindreGroupeMulticastIPv4);
  if (NoeudExiste(ANoeud, u"PortUdp/text()"))
    LirePortStocke(TXMLUtils::ValeurTexte(ANoeud, u"PortUdp/text()", u""), FPort);
  LireGroupe(ANoeud, u"AdresseGroupeMulticastV4/text()", 4, FAdresseMulticastIPv4);
  LireGroupe(ANoeud, u"AdresseGroupeMulticastV6/text()", 16, FAdresseMulticastIPv6);
}
