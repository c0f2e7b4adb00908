#include "CommunProduits/Transports/UtilitairesWinsock.h"

#include <algorithm>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Erreurs/ErreursWindows.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Transports/AdresseIp.h"

namespace {

bool gWinsockDemarre = false;

KZ_CHAINE_RESSOURCE(UtilitairesWinsock, FamilleInvalide,
                    u"L'adresse n'est pas une adresse valide pour ce protocole.");

const TAdresseSocket& VerifierFamille(const TAdresseSocket& AAdresse, uint16_t AFamille) {
  if (AAdresse.Famille != AFamille)
    throw Exception(ChargerChaine(UtilitairesWinsock_RS_FamilleInvalide));
  return AAdresse;
}

}  // namespace

void TSingletonInitialisationWinsock::Initialiser() {
  if (gWinsockDemarre) return;
  gWinsockDemarre = true;
  TClasseFinalisable::EnregistrerPourFinalisation<TSingletonInitialisationWinsock>(
      cfFinalisationPrecoce);
}

bool TSingletonInitialisationWinsock::Demarre() { return gWinsockDemarre; }

void TSingletonInitialisationWinsock::Finaliser() { gWinsockDemarre = false; }

Exception CreerExceptionErreurWinsock(StringView APattern, uint32_t ACode, StringView AExtra) {
  return CreerExceptionErreurWindows(APattern, ACode, AExtra);
}

String NormaliserTexteIPv4(StringView ATexte) {
  String resultat;
  bool debutPartie = true;
  for (char16_t c : ATexte) {
    const bool chiffre = c >= u'0' && c <= u'9';
    if (c == u'0' && debutPartie) continue;
    if (!chiffre && debutPartie) resultat += u'0';
    resultat += c;
    debutPartie = !chiffre;
  }
  if (debutPartie) resultat += u'0';
  return resultat;
}

bool EssayerTexteEnAdresseSocket(uint16_t AFamille, StringView ATexte, TAdresseSocket& AAdresse) {
  InitialiserWinsock();
  const String texte = AFamille == kFamilleIPv4 ? NormaliserTexteIPv4(ATexte) : String(ATexte);
  return ChaineEnAdresseSocket(texte, AFamille, AAdresse) == 0;
}

TAdresseSocket TexteEnAdresseSocket(uint16_t AFamille, StringView ATexte) {
  InitialiserWinsock();
  const String texte = AFamille == kFamilleIPv4 ? NormaliserTexteIPv4(ATexte) : String(ATexte);
  TAdresseSocket adresse;
  const uint32_t code = ChaineEnAdresseSocket(texte, AFamille, adresse);
  if (code != 0)
    throw CreerExceptionErreurWinsock(u"Adresse invalide (WSAStringToAddress, %0:d) : %1:s", code,
                                      u"");
  return adresse;
}

String AdresseSocketEnTexte(const TAdresseSocket& AAdresse) {
  String texte;
  const uint32_t code = AdresseSocketEnChaine(AAdresse, texte);
  if (code != 0)
    throw CreerExceptionErreurWinsock(u"Adresse invalide (WSAAddressToString, %0:d) : %1:s", code,
                                      u"");
  return texte;
}

std::vector<TAdresseSocket> ResoudreNom(StringView ANoeud, StringView AService, int32_t AFlags,
                                        int32_t AFamille, int32_t ATypeSocket, int32_t AProtocole) {
  InitialiserWinsock();
  std::vector<TAdresseSocket> adresses;
  String texteErreur;
  const uint32_t code = ResoudreNomSysteme(ANoeud, AService, AFlags, AFamille, ATypeSocket,
                                           AProtocole, adresses, texteErreur);
  if (code != 0)
    throw Exception(Format(
        u"Échec de la résolution DNS du nom \"%0:s\" (GetAddrInfoW, %1:d) : %2:s.\r\nVeuillez "
        u"vérifier que l'adresse saisie \"%0:s\" est correcte.",
        {ANoeud, code, texteErreur}));
  return adresses;
}

TAdresseSocket PremiereAdresseIPv4(const std::vector<TAdresseSocket>& AAdresses) {
  if (AAdresses.empty()) throw ERangeError(u"Range check error");
  auto it = std::find_if(AAdresses.begin(), AAdresses.end(),
                         [](const TAdresseSocket& a) { return a.Famille == kFamilleIPv4; });
  return it != AAdresses.end() ? *it : AAdresses.front();
}

const TAdresseSocket& VerifierAdresseIPv4(const TAdresseSocket& AAdresse) {
  return VerifierFamille(AAdresse, kFamilleIPv4);
}

const TAdresseSocket& VerifierAdresseIPv6(const TAdresseSocket& AAdresse) {
  return VerifierFamille(AAdresse, kFamilleIPv6);
}

uint16_t GetPortIPv4(const TAdresseSocket& AAdresse) {
  return VerifierAdresseIPv4(AAdresse).Port();
}

uint16_t GetPortIPv6(const TAdresseSocket& AAdresse) {
  return VerifierAdresseIPv6(AAdresse).Port();
}

void SetPortIPv4(TAdresseSocket& AAdresse, uint16_t APort) {
  VerifierAdresseIPv4(AAdresse);
  AAdresse.DefinirPort(APort);
}

void SetPortIPv6(TAdresseSocket& AAdresse, uint16_t APort) {
  VerifierAdresseIPv6(AAdresse);
  AAdresse.DefinirPort(APort);
}

void SetAdresseIPv4(TAdresseSocket& AAdresse, const TBytes& AOctets) {
  VerifierTailleIPv4(AOctets);
  std::copy(AOctets.begin(), AOctets.end(), AAdresse.OctetsIPv4());
}

void SetAdresseIPv6(TAdresseSocket& AAdresse, const TBytes& AOctets) {
  VerifierTailleIPv6(AOctets);
  std::copy(AOctets.begin(), AOctets.end(), AAdresse.OctetsIPv6());
}
