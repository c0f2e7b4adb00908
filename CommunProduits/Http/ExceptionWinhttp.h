#pragma once

#include <cstdint>
#include <memory>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/String.h"

// WinHTTP's error codes, kept as the callers and the messages know them.
namespace CodesWinhttp {
inline constexpr uint32_t DelaiDepasse = 12002;
inline constexpr uint32_t ErreurInterne = 12004;
inline constexpr uint32_t Interrompu = 12017;
inline constexpr uint32_t ConnexionImpossible = 12029;
inline constexpr uint32_t EnteteInvalide = 12153;
inline constexpr uint32_t ProxyIntrouvable = 12178;
inline constexpr uint32_t ReponseTropGrande = 12184;
inline constexpr uint32_t CertificatSansCle = 12185;
inline constexpr uint32_t CleCertificatInaccessible = 12186;
inline constexpr uint32_t CertificatInvalide = 12175;
}  // namespace CodesWinhttp

// The one exception of the HTTP client: "Échec de la requête http", then, for a code, the failed
// call (AComplInfo), the code in hexadecimal and its text.
class EExceptionWinhttp : public Exception {
 public:
  // ATexte: the text of ACode as libcurl gave it; empty, the fall-back text of the code.
  EExceptionWinhttp(uint32_t ACode, StringView AComplInfo, StringView ATexte = {});

  uint32_t Code() const { return FCode; }

  String NomClasse() const override { return u"EExceptionWinhttp"; }
  std::unique_ptr<Exception> Cloner() const override {
    return std::make_unique<EExceptionWinhttp>(*this);
  }
  [[noreturn]] void Relancer() const override { throw *this; }

 private:
  uint32_t FCode;
};
