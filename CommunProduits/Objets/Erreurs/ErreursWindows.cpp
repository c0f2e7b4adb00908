#include "CommunProduits/Objets/Erreurs/ErreursWindows.h"

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"

namespace {

String TexteErreurWindows(uint32_t ACode) {
  String texte = MessageErreurSysteme(ACode);
  while (!texte.empty() && (texte.back() <= u' ' || texte.back() == u'.')) texte.pop_back();
  return texte;
}

}  // namespace

uint32_t DerniereErreurWindows() { return DerniereErreurSysteme(); }

uint32_t ErreurWindowsSiEchec(bool AResultat) { return AResultat ? 0 : DerniereErreurWindows(); }

String FormaterErreurWindows(StringView APattern, uint32_t ACode, StringView AExtra) {
  const String texte = TexteErreurWindows(ACode);
  return Format(APattern, {ACode, texte, AExtra});
}

String FormaterDerniereErreurWindows(StringView APattern, StringView AExtra) {
  return FormaterErreurWindows(APattern, DerniereErreurWindows(), AExtra);
}

Exception CreerExceptionErreurWindows(StringView APattern, uint32_t ACode, StringView AExtra) {
  return Exception(FormaterErreurWindows(APattern, ACode, AExtra));
}

Exception CreerExceptionDerniereErreurWindows(StringView APattern, StringView AExtra) {
  return CreerExceptionErreurWindows(APattern, DerniereErreurWindows(), AExtra);
}

void RaiserErreurSysteme(StringView ANomAppel) {
  RaiserErreurSysteme(ANomAppel, DerniereErreurWindows());
}

void RaiserErreurSysteme(StringView ANomAppel, uint32_t ACode) {
  throw CreerExceptionErreurWindows(kPatternErreurInterne, ACode, ANomAppel);
}
