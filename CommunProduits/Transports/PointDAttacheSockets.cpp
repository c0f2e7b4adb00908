#include "CommunProduits/Transports/PointDAttacheSockets.h"

#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Transports/DescriptionsCanaux.h"
#include "CommunProduits/Transports/UtilitairesWinsock.h"

bool EstErreurSocketSignificative(uint32_t ACode) {
  switch (ACode) {
    case CodesErreur::NomReseauSupprime:
    case CodesErreur::DelaiSemaphoreDepasse:
    case CodesErreur::ConnexionAbandonnee:
    case CodesErreur::WsaConnexionAbandonnee:
    case CodesErreur::WsaConnexionReinitialisee:
      return false;
  }
  return true;
}

bool AdressesSocketEnTexte(THandle AHandle, String& ALocale, String& ADistante) {
  TAdresseSocket locale, distante;
  return AdresseLocaleSocket(AHandle, locale) == 0 &&
         AdresseDistanteSocket(AHandle, distante) == 0 &&
         AdresseSocketEnChaine(locale, ALocale) == 0 &&
         AdresseSocketEnChaine(distante, ADistante) == 0;
}

TPointDAttacheClientSocket::TPointDAttacheClientSocket(const TAdresseSocket& AAdresse)
    : FAdresse(AAdresse) {
  FAdresseLocale.Famille = AAdresse.Famille;
  InitialiserWinsock();
}

void TPointDAttacheClientSocket::SetAdresseLocale(const TAdresseSocket& AAdresseLocale) {
  FAdresseLocale = AAdresseLocale;
  FLier = true;
}

uint32_t TPointDAttacheClientSocket::Ouvrir(IPortTerminaison&) {
  FCanalOuvert = false;
  return 0;
}

uint32_t TPointDAttacheClientSocket::PreparerCanal(IPortTerminaison& APort,
                                                   TOverlapped* AOverlapped, std::span<uint8_t>,
                                                   THandle& AHandle) {
  if (FCanalOuvert) return 0;
  FCanalOuvert = true;
  if (const uint32_t code = CreerSocketTcp(FAdresse.Famille, AHandle)) return code;
  if (const uint32_t code = APort.Attacher(AHandle)) return code;
  if (FLier)
    if (const uint32_t code = LierSocket(AHandle, FAdresseLocale)) return code;
  return ConnecterSocket(AHandle, FAdresse, AOverlapped);
}

bool TPointDAttacheClientSocket::FinaliserOuvertureCanal(uint64_t ACanal, THandle AHandle,
                                                         String& ADescription) {
  ADescription.clear();
  String texteLocal, texteDistant;
  if (!AdressesSocketEnTexte(AHandle, texteLocal, texteDistant)) return false;
  ADescription = DescriptionSocketClient(texteLocal, texteDistant, ACanal, AHandle);
  return true;
}

uint32_t TPointDAttacheClientSocket::FermerCanal(THandle AHandle) {
  return AHandle == INVALID_HANDLE_VALUE ? 0 : FermerHandle(AHandle);
}
