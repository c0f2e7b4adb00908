#include "relay/lien/ParametresConnexionServiceNTClient.h"

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "CommunProduits/Securite/Crypto/Effacement.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"

namespace {

constexpr StringView kNoeud = u"PARAMETRESSERVICENT";
constexpr int32_t kVersion = 1;

// An empty value when the element is absent or empty. Text that is no hexadecimal form raises
// "Valeur héxadécimale incorrecte", bytes that do not reverse "Erreur de déssoffuscation.": at
// start rather than at the first login.
template <class T>
T ValeurOffusquee(const TNoeudXml& ANoeud, StringView AElement) {
  const String hexa = TXMLUtils::ValeurTexte(ANoeud, AElement, u"");
  if (hexa.empty()) return T{};
  T valeur = T::CreateHexa(hexa);
  if (valeur.ValeurOffusquee.empty()) return valeur;
  TBytes clair;
  // Declared before the trial so that it covers clair on the normal return and on the throw alike;
  // the decoded bytes serve only for this check.
  TEffacementEnFin effacement(clair);
  if (!EssayerDesoffusquer(valeur.ValeurOffusquee, clair))
    throw Exception(kMessageErreurDesoffuscation);
  return valeur;
}

// The clear text, empty for a value never set.
String EnClair(const TypeLoginOffusque& ALogin) {
  return ALogin.ValeurOffusquee.empty() ? String() : ALogin.GetLoginEnClair();
}
String EnClair(const TypeMotDePasseOffusque& AValeur) {
  return AValeur.ValeurOffusquee.empty() ? String() : AValeur.GetMotDePasseEnClair();
}

// An unset value equals only another unset one. That case is settled first, so MemeValeurQue is
// asked only about two set values: unset against set gives true, unset against unset gives false.
template <class T>
bool Differents(const T& A, const T& B) {
  if (A.ValeurOffusquee.empty() || B.ValeurOffusquee.empty())
    return A.ValeurOffusquee.empty() != B.ValeurOffusquee.empty();
  return !A.MemeValeurQue(B);
}

}  // namespace

// The port starts at the default because Lire returns early, leaving the members as they are, when
// the node is missing.
TParametresConnexionServiceNTClient::TParametresConnexionServiceNTClient(
    IPtr<IPersistanceParametresApplicatif> AFichier, uint16_t APortParDefaut,
    IPtr<IFournisseurIdentService> AFournisseurIdent)
    : TImplemente(true),
      FFichier(std::move(AFichier)),
      FPortParDefaut(APortParDefaut),
      FFournisseurIdent(std::move(AFournisseurIdent)),
      FPortTCPServeur(APortParDefaut) {
  Lire();
}

void TParametresConnexionServiceNTClient::Lire() {
  const TNoeudXml racine = FFichier->GetNodeRoot();
  const TNoeudXml noeud = racine ? SelectionnerNoeud(racine, kNoeud) : TNoeudXml();
  if (!noeud) return;
  FIdentServeurDonnees = TXMLUtils::ValeurInt(noeud, u"IDENTSERVEURDONNEES", 0);
  FIdentServeurSecondaire = TXMLUtils::ValeurInt(noeud, u"IDENTSERVEURSECONDAIRE", 0);
  FAdresseIPServeur = String(Rogner(TXMLUtils::ValeurTexte(noeud, u"ADRESSEIPSERVEUR", u"")));
  // Read as 32 bits so that a port out of range is noticed rather than truncated: 65536 gives the
  // default port, not 0. A 0 in the file is kept, and ParametresComplets then answers false.
  const uint32_t port = TXMLUtils::ValeurCardinal(noeud, u"PORTTCPSERVEUR", FPortParDefaut);
  FPortTCPServeur = port <= UINT16_MAX ? static_cast<uint16_t>(port) : FPortParDefaut;
  FLogin = ValeurOffusquee<TypeLoginOffusque>(noeud, u"LOGIN");
  FEmpreinteNumerique = ValeurOffusquee<TypeMotDePasseOffusque>(noeud, u"EMPREINTENUMERIQUE");
  const int32_t methode = TXMLUtils::ValeurInt(noeud, u"METHODELOGIN", 0);
  // The range is tested before narrowing, otherwise 257 would become method 1. A value outside 0
  // to 2 becomes 0, which LoginAbsent takes as no login.
  FMethodeLogin = methode >= 0 && methode <= kMethodeLoginMax ? static_cast<uint8_t>(methode) : 0;
}

void TParametresConnexionServiceNTClient::EcrireDans(
    IPersistanceParametresApplicatif& AFichier, const TypeLoginOffusque& ALogin,
    const TypeMotDePasseOffusque& AEmpreinteNumerique, uint8_t AMethodeLogin) {
  // The element names must stay the ones Lire asks for; a name changed on one side only makes the
  // value come back as its default at the next start.
  const TNoeudXml noeud = AFichier.AjouterNoeud(kNoeud, kVersion, true);
  TXMLUtils::AjouterNoeudInt(noeud, u"IDENTSERVEURDONNEES", FIdentServeurDonnees);
  TXMLUtils::AjouterNoeudInt(noeud, u"IDENTSERVEURSECONDAIRE", FIdentServeurSecondaire);
  TXMLUtils::AjouterNoeudTexte(noeud, u"ADRESSEIPSERVEUR", FAdresseIPServeur);
  TXMLUtils::AjouterNoeudCard(noeud, u"PORTTCPSERVEUR", FPortTCPServeur);
  TXMLUtils::AjouterNoeudTexte(noeud, u"LOGIN", ALogin.GetValeurHexa());
  TXMLUtils::AjouterNoeudTexte(noeud, u"EMPREINTENUMERIQUE", AEmpreinteNumerique.GetValeurHexa());
  TXMLUtils::AjouterNoeudInt(noeud, u"METHODELOGIN", AMethodeLogin);
  AFichier.EcrireFichier();
}

void TParametresConnexionServiceNTClient::Reinitialiser() {
  FLogin = {};
  FEmpreinteNumerique = {};
  FMethodeLogin = 0;
  FIdentService.clear();
  FIdentServeurDonnees = 0;
  FIdentServeurSecondaire = 0;
  Ecrire();
}

// Method 0 counts as no login even when a login text is held. The fingerprint plays no part here.
bool TParametresConnexionServiceNTClient::LoginAbsent() {
  return EnClair(FLogin).empty() || FMethodeLogin == 0;
}

// The method is not tested, so this can be true while LoginAbsent is true as well.
bool TParametresConnexionServiceNTClient::ParametresComplets() {
  return !FAdresseIPServeur.empty() && FPortTCPServeur != 0 && !EnClair(FLogin).empty() &&
         !EnClair(FEmpreinteNumerique).empty();
}

void TParametresConnexionServiceNTClient::EffacerServeur() {
  FAdresseIPServeur.clear();
  FPortTCPServeur = FPortParDefaut;
}

String TParametresConnexionServiceNTClient::GetIdentService() {
  // Empty means not yet asked, so an empty answer is asked for again at the next call, as it is
  // after Reinitialiser.
  if (FIdentService.empty()) FIdentService = FFournisseurIdent->GetIdentService();
  return FIdentService;
}

// Writes even when the address is unchanged, unlike the credential setters; after EffacerServeur
// this write also carries the default port.
void TParametresConnexionServiceNTClient::SetAdresseIPServeur(StringView AValeur) {
  FAdresseIPServeur = AValeur;
  Ecrire();
}

void TParametresConnexionServiceNTClient::SetPortTCPServeur(uint16_t AValeur) {
  FPortTCPServeur = AValeur;
  Ecrire();
}

void TParametresConnexionServiceNTClient::SetLogin(const TypeLoginOffusque& AValeur) {
  if (!Differents(AValeur, FLogin)) return;
  FLogin = AValeur;
  Ecrire();
}

void TParametresConnexionServiceNTClient::SetEmpreinteNumerique(
    const TypeMotDePasseOffusque& AValeur) {
  if (!Differents(AValeur, FEmpreinteNumerique)) return;
  FEmpreinteNumerique = AValeur;
  Ecrire();
}

void TParametresConnexionServiceNTClient::SetMethodeLogin(uint8_t AValeur) {
  if (AValeur == FMethodeLogin) return;
  FMethodeLogin = AValeur;
  Ecrire();
}

void TParametresConnexionServiceNTClient::SetLoginService(
    const TypeLoginOffusque& ALogin, const TypeMotDePasseOffusque& AEmpreinteNumerique,
    uint8_t AMethodeLogin) {
  if (!Differents(ALogin, FLogin) && !Differents(AEmpreinteNumerique, FEmpreinteNumerique) &&
      AMethodeLogin == FMethodeLogin)
    return;
  FLogin = ALogin;
  FEmpreinteNumerique = AEmpreinteNumerique;
  FMethodeLogin = AMethodeLogin;
  Ecrire();
}
