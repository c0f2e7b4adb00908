/*
 * Implements the lookup and declaration of events in an in-memory table ordered by name. A single
 * comparison function defines which names are the same, and both the search and the choice between
 * adding and replacing rest on it.
 */
#include "relay/securite/TableIPPosteConnecte.h"

#include "CommunProduits/Objets/Comparaisons/ComparaisonLocale.h"

namespace {

// The comparison result is brought to the usual sign convention by subtracting CSTR_EQUAL, which
// is 2: less (1) gives -1, equal gives 0, greater (3) gives 1.
int ComparerEvenements(void*, const void* APremier, const void* ASecond, int32_t) {
  return ComparerChainesLocale(
             LOCALE_USER_DEFAULT, NORM_IGNORECASE,
             static_cast<const TypeBlackListageCSEvenement*>(APremier)->NomEvenement,
             static_cast<const TypeBlackListageCSEvenement*>(ASecond)->NomEvenement) -
         CSTR_EQUAL;
}

TIndexComparaison_* DeclarerOrdre(TCustomXi* ATable, bool AUnique,
                                  int (*AComparaison)(void*, const void*, const void*, int32_t)) {
  return Creer<TIndexComparaison_>(ATable, nullptr, TComparateurContenu_{AComparaison, nullptr},
                                   std::vector<const TInfoChamp*>{},
                                   TAuxDeclIndex::ModeTousArticles(AUnique), nullptr);
}

}  // namespace

TXiBlackListageCSEvenement::TXiBlackListageCSEvenement()
    : FParNom(DeclarerOrdre(this, true, &ComparerEvenements)) {}

uint32_t TXiBlackListageCSEvenement::Chercher(StringView ANom,
                                              TypeBlackListageCSEvenement& AEvenement) {
  // The key carries only a name, which is enough because the comparison looks at no other field.
  const TypeBlackListageCSEvenement cle{.NomEvenement = String(ANom)};
  const uint32_t numero = FParNom->Chercher(&cle);
  // AEvenement is left as it was when the name is not found.
  if (numero != 0) LireArticle(numero, AEvenement);
  return numero;
}

void TXiBlackListageCSEvenement::Declarer(const TypeBlackListageCSEvenement& AEvenement) {
  TypeBlackListageCSEvenement existant;
  // Article number 0 means absent. Searching first keeps the unique order satisfied: declaring
  // "connexion" after "Connexion" modifies the existing article, spelling included, instead of
  // adding a second one.
  if (const uint32_t numero = Chercher(AEvenement.NomEvenement, existant); numero != 0)
    ModifierArticle(numero, AEvenement);
  else
    AjouterArticle(AEvenement);
}
