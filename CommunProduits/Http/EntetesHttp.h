#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "CommunProduits/Base/String.h"

// WinHTTP's query numbers that the client answers.
namespace RequetesEntetesHttp {
inline constexpr uint32_t TypeMime = 1;
inline constexpr uint32_t DerniereModification = 11;
inline constexpr uint32_t Version = 18;
inline constexpr uint32_t Statut = 19;
inline constexpr uint32_t TexteStatut = 20;
inline constexpr uint32_t Brut = 22;
inline constexpr uint32_t EncodageContenu = 29;
inline constexpr uint32_t Emplacement = 33;
inline constexpr uint32_t SetCookie = 43;
inline constexpr uint32_t PlageContenu = 53;
inline constexpr uint32_t Plage = 62;
}  // namespace RequetesEntetesHttp

// The headers of the last response received, fed line by line as they arrive; a status line
// starts a new response. Values are whole, however long.
class TEntetesHttp {
 public:
  // One received line, CR LF included; true when it ends a header block.
  bool AjouterLigne(std::string_view ALigne);

  // The first value of the header named ANom (case ignored), empty when absent.
  String ParNom(StringView ANom) const;
  // The header of a query number; empty for an unknown number.
  String ParNumero(uint32_t ANumero) const;
  // The status line and every header line, each ended by CR LF, then an empty line.
  String Tous() const;
  String Version() const { return FVersion; }
  String Statut() const { return FStatut; }

 private:
  String FVersion;
  String FStatut;
  String FTexteStatut;
  std::vector<std::pair<String, String>> FValeurs;  // name, value, in order
  std::vector<String> FLignes;                      // the header lines as received
};
