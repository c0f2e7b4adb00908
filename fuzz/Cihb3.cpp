// Reads arbitrary UTF-8 as a hosting installer's order: it fails only with the order's own errors,
// and an order that reads comes back the same through its text.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "CommunProduits/Base/Exception.h"
#include "relay/application/ParamInstallationHebergee.h"

namespace {

bool ErreurAttendue(const String& AMessage) {
  return AMessage == u"Chaîne de caractères tronquée" || AMessage == u"Paramètre incorrect" ||
         (AMessage.starts_with(u"'") && AMessage.ends_with(u"correcte"));
}

bool Egaux(const TypeParamInstallationHebergee& A, const TypeParamInstallationHebergee& B) {
  const auto& a = A.ConfigInstallationServiceNT;
  const auto& b = B.ConfigInstallationServiceNT;
  return a.Action == b.Action && a.GUID == b.GUID && a.Libelle == b.Libelle &&
         a.NomCompte == b.NomCompte && a.MotDePasse == b.MotDePasse &&
         A.ConfigAdministrationDistance.EstSecurise == B.ConfigAdministrationDistance.EstSecurise &&
         A.ConfigAdministrationDistance.PortEcoute == B.ConfigAdministrationDistance.PortEcoute &&
         A.ConfigAdministrationDistance.RacineUrl == B.ConfigAdministrationDistance.RacineUrl &&
         A.ConfigDivers.SurchargeProgramData == B.ConfigDivers.SurchargeProgramData;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  const String texte =
      DepuisUtf8(std::string_view(reinterpret_cast<const char*>(AOctets), ATaille));
  TypeParamInstallationHebergee param;
  try {
    param = LireParamInstallationHebergee(texte);
  } catch (const std::exception& e) {
    if (!ErreurAttendue(MessageException(e))) __builtin_trap();
    return 0;
  }
  if (!Egaux(LireParamInstallationHebergee(TexteParamInstallationHebergee(param)), param))
    __builtin_trap();
  return 0;
}
