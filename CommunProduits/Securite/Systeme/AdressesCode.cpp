#include "CommunProduits/Securite/Systeme/AdressesCode.h"

#include <cstdint>
#include <exception>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Plateforme/ModulesCode.h"

String AdresseEnHexa(const void* AAdresse) {
  return Format(u"%.16x", {static_cast<uint64_t>(reinterpret_cast<uintptr_t>(AAdresse))});
}

String AdresseEnTexte(const void* AAdresse, bool AHexaSiInconnue) {
  String module;
  uintptr_t base = 0;
  if (!ModuleDeAdresse(AAdresse, module, base))
    return AHexaSiInconnue ? AdresseEnHexa(AAdresse) : String();
  return module + u"+" +
         Format(u"%x", {static_cast<uint64_t>(reinterpret_cast<uintptr_t>(AAdresse) - base)});
}

String AdresseExceptionEnTexte() {
  const void* adresse = nullptr;
  if (const std::exception_ptr courante = std::current_exception()) {
    try {
      std::rethrow_exception(courante);
    } catch (const Exception& e) {
      adresse = e.AdresseLevee();
    } catch (...) {
    }
  }
  return AdresseEnTexte(adresse, true);
}
