/*
 * Finds the text and the numeric identifier of resource strings. Identifiers come from the
 * registered table and are cached in each string; texts come from the installed loader, or from
 * the compiled text when there is none.
 */
#include "CommunProduits/Base/ChainesRessources.h"

#include <algorithm>

namespace {

std::atomic<TypeChargeurChaineRessource> Chargeur{nullptr};
std::atomic<const TIdentifiantChaineRessource*> DebutTable{nullptr};
std::atomic<size_t> TailleTable{0};

}  // namespace

void EnregistrerIdentifiantsChainesRessources(std::span<const TIdentifiantChaineRessource> ATable) {
  TailleTable.store(0);
  DebutTable.store(ATable.data());
  TailleTable.store(ATable.size());
}

int32_t IdentifiantChaineRessource(const TChaineRessource& AChaine) {
  const int32_t connu = AChaine.Identifiant.load(std::memory_order_relaxed);
  // A cached 0 counts as resolved too: a key missing from one table is not searched again in a
  // later one.
  if (connu >= 0) return connu;
  const std::span table(DebutTable.load(), TailleTable.load());
  if (table.empty()) return 0;  // not cached: a table registered later still counts
  const StringView cle(AChaine.Cle);
  const auto ligne =
      std::lower_bound(table.begin(), table.end(), cle,
                       [](const TIdentifiantChaineRessource& ALigne, StringView ACle) {
                         return StringView(ALigne.Cle) < ACle;
                       });
  // lower_bound gives the first row not below the key, perhaps another key: searching B among A
  // and C lands on C, hence the equality test.
  const int32_t identifiant = ligne != table.end() && ligne->Cle == cle ? ligne->Identifiant : 0;
  AChaine.Identifiant.store(identifiant, std::memory_order_relaxed);
  return identifiant;
}

void DefinirChargeurChainesRessources(TypeChargeurChaineRessource AChargeur) {
  Chargeur.store(AChargeur);
}

String ChargerChaine(const TChaineRessource& AChaine) {
  if (const TypeChargeurChaineRessource chargeur = Chargeur.load()) return chargeur(AChaine);
  return ChaineRessourceCompilee(AChaine);
}

String ChaineRessourceCompilee(const TChaineRessource& AChaine) {
  const StringView texte(AChaine.Texte);
  return String(texte.substr(0, kLongueurMaxChaineRessource));
}
