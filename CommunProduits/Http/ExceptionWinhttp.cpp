/*
 * Builds the HTTP client's exception message from a code, the failed call's name and an optional
 * text. The constructor hands the finished message to the base class and keeps the code apart for
 * callers to test.
 */
#include "CommunProduits/Http/ExceptionWinhttp.h"

#include "CommunProduits/Base/Format.h"

namespace {

String TexteDeSecours(uint32_t ACode) {
  switch (ACode) {
    case CodesWinhttp::EnteteInvalide:
      return u"Entête HTTP invalide.";
    case CodesWinhttp::ProxyIntrouvable:
      return u"Auncun proxy n'a pu être localisé pour l'URL spécifiée.";
    case CodesWinhttp::ReponseTropGrande:
      return u"La réponse dépasse la taille admise.";
    case CodesWinhttp::CertificatSansCle:
      return u"Le contexte pour le certificat SSL client ne dispose pas d'une clé privée associée.";
    case CodesWinhttp::CleCertificatInaccessible:
      return u"L'application n'a pas les privilèges requis pour accéder à la clé privée associée au "
             u"certificat client.";
    default:
      return u"Erreur non précisée.";
  }
}

// The read-only domain controller warning of 12186 has nothing to say here: there is no domain
// controller on Linux.
String MessageWinhttp(uint32_t ACode, StringView AComplInfo, StringView ATexte) {
  String message = u"Échec de la requête http";
  // Code 87 with "WinHttpOpenRequest" and no text gives "(WinHttpOpenRequest - 0x00000057)", then
  // "Erreur non précisée." on the next line. With code 0, ATexte is not used and only the call's
  // name, if given, follows in parentheses.
  if (ACode != 0) {
    const String texte = ATexte.empty() ? TexteDeSecours(ACode) : String(ATexte);
    message += u" (";
    if (!AComplInfo.empty()) message += String(AComplInfo) + u" - ";
    message += Format(u"0x%.8x)\r\n", {ACode}) + texte;
  } else if (!AComplInfo.empty()) {
    message += u" (" + String(AComplInfo) + u")";
  }
  return message;
}

}  // namespace

EExceptionWinhttp::EExceptionWinhttp(uint32_t ACode, StringView AComplInfo, StringView ATexte)
    : Exception(MessageWinhttp(ACode, AComplInfo, ATexte)), FCode(ACode) {}
