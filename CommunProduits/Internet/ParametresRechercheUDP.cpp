/*
 * Holds the UDP search port and two multicast groups in memory and mirrors them in one node of a
 * settings file. Construction starts from the given defaults and lets the file override them value
 * by value; a value that is refused makes the node be written again from what is then held. Each
 * setter saves at once when its value differs, so changing all three writes the file three times.
 * No lock is taken, so calls must not overlap.
 */
#include "CommunProduits/Internet/ParametresRechercheUDP.h"

#include <climits>

#include "CommunProduits/Base/EntiersDecimaux.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "CommunProduits/Transports/AdresseIp.h"

namespace {

// Above every 32-bit value, low enough that reading a digit more never overflows.
constexpr int64_t kPlafondDecimal = int64_t{1} << 40;

constexpr char16_t kNoeud[] = u"PARAMETRESCONNEXIONSCLIENT";
constexpr char16_t kPort[] = u"PORTUDPSERVEUR";
constexpr char16_t kGroupeV4[] = u"ADRESSEGROUPEMULTICASTV4";
constexpr char16_t kGroupeV6[] = u"ADRESSEGROUPEMULTICASTV6";
constexpr int32_t kVersionNoeud = 1;

TypeBlocIp Bloc(const TBytes& AAdresse, int32_t ANombreBits) {
  TypeBlocIp bloc;
  bloc.InitDepuisSuffixe(AAdresse, ANombreBits);
  return bloc;
}

// The text of AChemin's element under ANoeud, when there is one.
bool LireTexte(const TNoeudXml& ANoeud, StringView AChemin, String& ATexte) {
  // ATexte is left as it was when the element is absent or has no text.
  const TNoeudXml texte = ANoeud.SelectionnerPremier(String(AChemin) + u"/text()");
  if (!texte) return false;
  ATexte = texte.Valeur();
  return true;
}

// A group read from the file, kept only inside its multicast block; false when refused.
bool LireGroupe(const TNoeudXml& ANoeud, StringView AElement, const TypeBlocIp& ABloc,
                TBytes& AGroupe) {
  String texte;
  // An absent element is not a refusal: the group held stays and no rewriting is asked for.
  if (!LireTexte(ANoeud, AElement, texte)) return true;
  TBytes adresse;
  // The text is parsed into a local value, so a refused address leaves AGroupe untouched.
  if (!EssayerTexteEnAdresseIp(texte, adresse) || !ABloc.Contient(adresse)) return false;
  AGroupe = std::move(adresse);
  return true;
}

}  // namespace

TParametresRechercheUDP::TParametresRechercheUDP(
    IPtr<IPersistanceParametresApplicatif> APersistance,
    const TypeParametresRechercheUDPClient& ADefauts)
    : TImplemente(true),
      FPersistance(std::move(APersistance)),
      FParametres(ADefauts),
      FDefauts(ADefauts) {
  // Called last, as loading can already need FDefauts and can save.
  Charger();
}

void TParametresRechercheUDP::Charger() {
  TNoeudXml noeud;
  bool reecrire = false;
  int32_t version = 0;
  // With no node the defaults stay in force and nothing is written.
  if (!FPersistance->AtteindreNoeud(kNoeud, noeud, reecrire, version) || !noeud) return;
  if (String texte; LireTexte(noeud, kPort, texte)) {
    int64_t port = 0;
    // A number outside the signed 32-bit range, such as 3000000000, is handled like text that is
    // no number.
    if (!LireEntierDecimal(texte, kPlafondDecimal, port) || port < INT32_MIN || port > INT32_MAX) {
      // Not a number: the defaults, both groups included, and nothing more is read.
      FParametres = FDefauts;
      // Saving at once replaces the unreadable port in the file, so the next load does not meet it
      // again.
      Sauver();
      return;
    }
    FParametres.Port = static_cast<uint16_t>(port);  // 16 bits kept: 70000 reads 4464
  }
  static const TypeBlocIp kBlocV4 = Bloc({224, 0, 0, 0}, 4);
  static const TypeBlocIp kBlocV6 = Bloc({255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 8);
  // The two groups are judged separately: a refused IPv4 group does not prevent the IPv6 one from
  // being read, and two refusals cost a single save.
  if (!LireGroupe(noeud, kGroupeV4, kBlocV4, FParametres.AdresseMulticastIPv4)) reecrire = true;
  if (!LireGroupe(noeud, kGroupeV6, kBlocV6, FParametres.AdresseMulticastIPv6)) reecrire = true;
  if (reecrire) Sauver();
}

void TParametresRechercheUDP::Sauver() {
  TNoeudXml noeud = FPersistance->AjouterNoeud(kNoeud, kVersionNoeud, true);
  // An element that is left out makes a later load keep the constructor's default for it. The same
  // holds for an empty group below.
  if (FParametres.Port != 0)
    TXMLUtils::AjouterNoeudTexte(noeud, kPort,
                                 Format(u"%d", {static_cast<int32_t>(FParametres.Port)}));
  if (!FParametres.AdresseMulticastIPv4.empty())
    TXMLUtils::AjouterNoeudTexte(noeud, kGroupeV4,
                                 AdresseIpEnTexte(FParametres.AdresseMulticastIPv4, fiCompresse));
  if (!FParametres.AdresseMulticastIPv6.empty())
    TXMLUtils::AjouterNoeudTexte(noeud, kGroupeV6,
                                 AdresseIpEnTexte(FParametres.AdresseMulticastIPv6, fiCompresse));
  // The file is written once, after the node has received its elements.
  FPersistance->EcrireFichier();
}

void TParametresRechercheUDP::SetPort(uint16_t APort) {
  // Setting the value already held costs no file write.
  if (APort == FParametres.Port) return;
  FParametres.Port = APort;
  Sauver();
}

void TParametresRechercheUDP::SetAdresseMulticastIPv4(const TBytes& AAdresse) {
  if (AAdresse == FParametres.AdresseMulticastIPv4) return;
  FParametres.AdresseMulticastIPv4 = AAdresse;
  Sauver();
}

void TParametresRechercheUDP::SetAdresseMulticastIPv6(const TBytes& AAdresse) {
  if (AAdresse == FParametres.AdresseMulticastIPv6) return;
  FParametres.AdresseMulticastIPv6 = AAdresse;
  Sauver();
}
