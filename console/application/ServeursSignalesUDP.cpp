/*
 * Keeps the servers in two linked forms: a map that owns them by address and port, and a vector of
 * pointers into that map, in display order, which gives the rows. Between calls both hold the same
 * servers, and the pointers stay valid because std::map does not move its nodes. Each change
 * therefore touches both, the vector first on removal.
 */
#include "console/application/ServeursSignalesUDP.h"

#include <algorithm>

#include "CommunProduits/Objets/Comparaisons/ComparaisonLocale.h"

namespace {

// The display order: host descending, case ignored; then address and port ascending.
bool AfficherServeurUDPAvant(const TypeAffichageServeurUDP* A, const TypeAffichageServeurUDP* B) {
  const int32_t hotes =
      ComparerChainesLocale(LOCALE_USER_DEFAULT, NORM_IGNORECASE, A->Hote, B->Hote);
  if (hotes != CSTR_EQUAL) return hotes == CSTR_GREATER_THAN;
  const int32_t adresses =
      ComparerChainesLocale(LOCALE_USER_DEFAULT, 0, A->StrAdresseIp, B->StrAdresseIp);
  if (adresses != CSTR_EQUAL) return adresses == CSTR_LESS_THAN;
  return A->PortTCP < B->PortTCP;
}

}  // namespace

void TXiServeurSignaleUDP::Enregistrer(TypeAffichageServeurUDP AServeur) {
  auto [position, nouveau] = FParCle.try_emplace(Cle(AServeur));
  // The old pointer leaves the order before the fields change: the binary search below needs a
  // sorted vector, and a new host name may belong in another row.
  if (!nouveau) RetirerDeLOrdre(&position->second);
  position->second = std::move(AServeur);
  const TypeAffichageServeurUDP* serveur = &position->second;
  FOrdre.insert(std::upper_bound(FOrdre.begin(), FOrdre.end(), serveur, AfficherServeurUDPAvant),
                serveur);
}

bool TXiServeurSignaleUDP::Purger(int64_t ATick) {
  const size_t avant = FOrdre.size();
  // This test reads the servers through the pointers, so it must run before the map frees them.
  std::erase_if(FOrdre, [ATick](const TypeAffichageServeurUDP* AServeur) {
    return AServeur->TickcountMax < ATick;
  });
  if (FOrdre.size() == avant) return false;
  std::erase_if(FParCle, [ATick](const auto& AServeur) {
    return AServeur.second.TickcountMax < ATick;
  });
  return true;
}

void TXiServeurSignaleUDP::Vider() {
  FOrdre.clear();
  FParCle.clear();
}

const TypeAffichageServeurUDP* TXiServeurSignaleUDP::Ligne(int64_t ARang) const {
  if (ARang < 0 || static_cast<size_t>(ARang) >= FOrdre.size()) return nullptr;
  return FOrdre[static_cast<size_t>(ARang)];
}

int64_t TXiServeurSignaleUDP::Rang(const TypeCle& ACle) const {
  const auto position = FParCle.find(ACle);
  if (position == FParCle.end()) return -1;
  const TypeAffichageServeurUDP* serveur = &position->second;
  // Searches with the same order as the insertion; the pointer test then confirms that the row is
  // this very server.
  const auto rang = std::lower_bound(FOrdre.begin(), FOrdre.end(), serveur, AfficherServeurUDPAvant);
  return rang != FOrdre.end() && *rang == serveur ? rang - FOrdre.begin() : -1;
}

void TXiServeurSignaleUDP::RetirerDeLOrdre(const TypeAffichageServeurUDP* AServeur) {
  const auto rang = std::find(FOrdre.begin(), FOrdre.end(), AServeur);
  if (rang != FOrdre.end()) FOrdre.erase(rang);
}
