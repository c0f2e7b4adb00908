#pragma once

#include <span>
#include <string>
#include <tuple>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Nombres/Octets.h"

// Wiping of key copies, digests and revealed clear texts once they are used (OPENSSL_cleanse: not
// optimised away). The storage is overwritten, its length kept.
void Effacer(TBytes& AOctets);
// Any bytes in place (a scratch buffer that keeps its capacity).
void Effacer(std::span<uint8_t> AOctets);
void Effacer(String& ATexte);
void Effacer(std::string& ATexte);

// Wipes the values it names when the scope ends, also when it ends by an exception.
template <class... T>
class TEffacementEnFin {
 public:
  explicit TEffacementEnFin(T&... AValeurs) : FValeurs(AValeurs...) {}
  ~TEffacementEnFin() {
    std::apply([](auto&... AValeurs) { (Effacer(AValeurs), ...); }, FValeurs);
  }
  TEffacementEnFin(const TEffacementEnFin&) = delete;
  TEffacementEnFin& operator=(const TEffacementEnFin&) = delete;

 private:
  std::tuple<T&...> FValeurs;
};
