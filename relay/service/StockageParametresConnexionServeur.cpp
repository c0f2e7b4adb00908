/*
 * Reads and writes two independent nodes of the relay's settings file. The listening parameters
 * are not kept here: they travel through the caller's arguments, and a read that finds them
 * incomplete, outdated or only in the model writes them back at once. The public address is loaded
 * by the constructor, answered from memory, and saved when it changes.
 */
#include "relay/service/StockageParametresConnexionServeur.h"

#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "CommunProduits/Transports/AdresseIp.h"

namespace {

constexpr StringView kNoeudConnexion = u"ParametresConnexionServeur";
constexpr int32_t kVersion = 2;
constexpr StringView kNoeudPublic = u"InformationsAdressePubliqueTCP";
constexpr StringView kSignalementUdp = u"ServeurSignalementUdp";

}  // namespace

TStockageParametresConnexionServeur::TStockageParametresConnexionServeur(
    IPtr<IPersistanceParametresApplicatif> AFichier)
    : TImplemente(true), FFichier(std::move(AFichier)) {
  TNoeudXml noeud;
  bool modele = false;
  int32_t version = 0;
  // Without a node of the file's own, the public address stays empty and the port 0.
  if (!FFichier->AtteindreNoeud(kNoeudPublic, noeud, modele, version) || modele) return;
  FAdressePublique = TXMLUtils::ValeurTexte(noeud, u"Adresse/text()", u"");
  if (!LirePortStocke(TXMLUtils::ValeurTexte(noeud, u"Port/text()", u""), FPortPublic))
    FPortPublic = 0;
}

void TStockageParametresConnexionServeur::LireParametresConnexion(bool& AIPv6,
                                                                  TBytes& AAdresseEcoute,
                                                                  TBytes& AAdresseEcouteIPv6,
                                                                  uint16_t& APortTCP,
                                                                  TParamSignalementUdp* AParamUdp) {
  TNoeudXml noeud;
  bool modele = false;
  int32_t version = 0;
  bool aReecrire = true;
  const bool trouve = FFichier->AtteindreNoeud(kNoeudConnexion, noeud, modele, version);
  // The lookup gives the version of the file's own nodes only.
  if (trouve && modele) version = TXMLUtils::ValeurAttributInt(noeud, u"VERSION", 1);
  // A node of another version is not read at all: the caller's defaults stay and replace it in the
  // rewrite below.
  if (trouve && version == kVersion) {
    // Values found in the model are used, then copied into the file by the rewrite, so the next
    // read finds them there.
    aReecrire = modele;
    // Existence is tested first because an absent value must keep its default, whereas converting
    // an empty text would raise. Such an error leaves before the rewrite, with the file unchanged.
    if (NoeudExiste(noeud, u"IPv6/text()"))
      AIPv6 = XsdBooleanEnBool(TXMLUtils::ValeurTexte(noeud, u"IPv6/text()", u""));
    else
      aReecrire = true;
    if (!LirePortStocke(TXMLUtils::ValeurTexte(noeud, u"PortTCP/text()", u""), APortTCP))
      aReecrire = true;
    // The lengths are in bytes, 4 for IPv4 and 16 for IPv6. One rejected value does not stop the
    // reading of the others; it only forces the rewrite.
    if (!LireAdresseStockee(noeud, u"AdresseEcoute/text()", 4, AAdresseEcoute)) aReecrire = true;
    if (!LireAdresseStockee(noeud, u"AdresseEcouteIPv6/text()", 16, AAdresseEcouteIPv6))
      aReecrire = true;
    if (AParamUdp)
      if (const TNoeudXml udp = SelectionnerNoeud(noeud, kSignalementUdp))
        AParamUdp->DeserialiserDepuisXml(udp);
  }
  // By now the arguments mix accepted values with defaults, so the rewritten node is complete:
  // with only the port rejected, the stored addresses are written back beside the default port.
  if (aReecrire)
    EcrireParametresConnexion(AIPv6, AAdresseEcoute, AAdresseEcouteIPv6, APortTCP, AParamUdp);
}

void TStockageParametresConnexionServeur::EcrireParametresConnexion(
    bool AIPv6, const TBytes& AAdresseEcoute, const TBytes& AAdresseEcouteIPv6, uint16_t APortTCP,
    const TParamSignalementUdp* AParamUdp) {
  TNoeudXml noeud = FFichier->AjouterNoeud(kNoeudConnexion, kVersion, true);
  TXMLUtils::AjouterNoeudBool(noeud, u"IPv6", AIPv6);
  TXMLUtils::AjouterNoeudCard(noeud, u"PortTCP", APortTCP);
  TXMLUtils::AjouterNoeudTexte(noeud, u"AdresseEcoute",
                               AdresseIpEnTexte(AAdresseEcoute, fiCompresse));
  TXMLUtils::AjouterNoeudTexte(noeud, u"AdresseEcouteIPv6",
                               AdresseIpEnTexte(AAdresseEcouteIPv6, fiCompresse));
  // The node was replaced above, so a null AParamUdp leaves it without a UDP child.
  if (AParamUdp) AParamUdp->SerialiserDansXml(TXMLUtils::AjouterNoeudFils(noeud, kSignalementUdp));
  FFichier->EcrireFichier();
}

void TStockageParametresConnexionServeur::SetInfosAdressePubliqueTCP(StringView AAdresse,
                                                                     uint16_t APort) {
  // The comparison is with memory, not the file: on a fresh file, setting an empty address and
  // port 0 matches the initial state and writes nothing.
  if (AAdresse == FAdressePublique && APort == FPortPublic) return;
  FAdressePublique = String(AAdresse);
  FPortPublic = APort;
  // Version 1 belongs to this node alone; kVersion applies to the listening parameters.
  TNoeudXml noeud = FFichier->AjouterNoeud(kNoeudPublic, 1, true);
  TXMLUtils::AjouterNoeudTexte(noeud, u"Adresse", FAdressePublique);
  TXMLUtils::AjouterNoeudCard(noeud, u"Port", FPortPublic);
  FFichier->EcrireFichier();
}
