/*
 * Loads the web-administration settings once, at construction, then serves them from memory. The
 * setters update the fields and go through Sauver, which rebuilds the node from all of them and
 * writes the file. The administrable value decides whether the other settings reach the file at
 * all.
 */
#include "relay/application/ParametresServiceWebAdmin.h"

#include "CommunProduits/Http/UrlDecomposee.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "relay/connexions/FournisseurIdentServiceBrx.h"

namespace {

constexpr StringView kNoeud = u"PARAMETRESSERVICEWEBADMIN";
constexpr int32_t kVersion = 1;

}  // namespace

TParametresServiceWebAdmin::TParametresServiceWebAdmin(
    IPtr<IPersistanceParametresApplicatif> AFichier)
    : TImplemente(true), FFichier(std::move(AFichier)) {
  const TNoeudXml noeud = SelectionnerNoeud(FFichier->GetNodeRoot(), kNoeud);
  // Without the node, the fields keep the defaults of their declarations.
  if (!noeud) return;
  FAdministrable = static_cast<uint8_t>(TXMLUtils::ValeurInt(noeud, u"ADMINISTRABLE/text()", 0));
  FSecurise = TXMLUtils::ValeurBool(noeud, u"SECURISE/text()", false);
  FPortTcp = static_cast<uint16_t>(TXMLUtils::ValeurCardinal(noeud, u"PORTTCP/text()", 0));
  FRacineUrl = TXMLUtils::ValeurTexte(noeud, u"RACINEURL/text()", u"");
}

void TParametresServiceWebAdmin::SetSecurise(bool AValeur) {
  if (AValeur == FSecurise) return;
  FSecurise = AValeur;
  Sauver();
}

void TParametresServiceWebAdmin::SetPortTcp(uint16_t AValeur) {
  // An unchanged value returns early and costs no file write.
  if (AValeur == FPortTcp) return;
  FPortTcp = AValeur;
  Sauver();
}

void TParametresServiceWebAdmin::SetRacineUrl(StringView AValeur) {
  if (AValeur == FRacineUrl) return;
  FRacineUrl = String(AValeur);
  Sauver();
}

void TParametresServiceWebAdmin::SetAdministrable(uint8_t AValeur) {
  FAdministrable = AValeur;
  Sauver();
}

String TParametresServiceWebAdmin::GetUrlAdministration() {
  TypeUrlDecomposee url;
  // Built from the current fields at each call, whether or not the relay is administrable.
  url.Https = FSecurise;
  url.Protocole = FSecurise ? u"https" : u"http";
  url.NomServeur = NomCompletPosteMinuscules();
  url.PortTcp = FPortTcp;
  url.ParamUrl = FRacineUrl;
  return url.GetUrlComplete();
}

void TParametresServiceWebAdmin::Sauver() {
  const TNoeudXml noeud = FFichier->AjouterNoeud(kNoeud, kVersion, true);
  // At 0 the other values stay in memory only: a port set to 8080 is not written until
  // SetAdministrable gets a non-zero value, and is lost if the object goes first.
  if (FAdministrable != 0) {
    TXMLUtils::AjouterNoeudCard(noeud, u"ADMINISTRABLE", FAdministrable);
    TXMLUtils::AjouterNoeudBool(noeud, u"SECURISE", FSecurise);
    TXMLUtils::AjouterNoeudCard(noeud, u"PORTTCP", FPortTcp);
    // An absent element reads back as the empty text, so leaving it out loses nothing.
    if (!FRacineUrl.empty()) TXMLUtils::AjouterNoeudTexte(noeud, u"RACINEURL", FRacineUrl);
  }
  FFichier->EcrireFichier();
}
