/*
 * Checks and searches the links between tables, each a 32-bit article number stored in a record of
 * the owner. From a record to its target, EstValide goes through GenreAutorise, TableCible and
 * NumeroCible. The other way, ListeNumerosReferencant writes the searched values into a scratch
 * record and looks for its equals in a view of the owner. A reference by kind picks its target
 * with one byte of the record, in a list copied from the owner's association at construction.
 */
#include "relay/base/Tables/Referencements.h"

#include <algorithm>
#include <cstring>

#include "CommunProduits/Serialisation/Champs/InfosChamps.h"
#include "relay/base/Tables/XiClientServeur.h"

namespace {

// Copies the four bytes rather than casting the pointer, so that a field at an offset such as 5 is
// read without a misaligned access.
uint32_t LireCardinal(const void* AContenu, const TInfoChamp& AChamp) {
  uint32_t valeur;
  std::memcpy(&valeur, static_cast<const char*>(AContenu) + AChamp.Offset(), sizeof valeur);
  return valeur;
}

// A scratch content of a table, given back when the scope ends.
class TTamponRecherche {
 public:
  explicit TTamponRecherche(TCustomXi& ATable)
      : FTable(ATable), FTampon(ATable.AllouerBufferTmp(false)) {}
  ~TTamponRecherche() { FTable.LibererBufferTmp(FTampon, false); }
  // A copy would give the same buffer back twice.
  TTamponRecherche(const TTamponRecherche&) = delete;
  TTamponRecherche& operator=(const TTamponRecherche&) = delete;

  void* Adresse() const { return FTampon; }

 private:
  TCustomXi& FTable;
  void* FTampon;
};

}  // namespace

String TReferencement::ToStringAvecNumeros(std::span<const uint32_t> ANumeros) {
  String texte = ToString() + u"[";
  for (size_t i = 0; i < ANumeros.size(); ++i) {
    if (i > 0) texte += u", ";
    texte += DepuisLatin1(std::to_string(ANumeros[i]));
  }
  return texte + u"]";
}

// AOwner is used here to obtain the search view, so it must not be null. The number of search
// fields is kept because each search passes it on: 1 for a simple reference, 2 for one by kind.
TImplReferencement::TImplReferencement(TXiClientServeur_* AOwner, const TInfoChamp* AChamp,
                                       bool ANullAutorise,
                                       std::span<const TInfoChamp* const> AChampsRecherche)
    : TReferencement(AOwner, AChamp),
      FNullAutorise(ANullAutorise),
      FIndexRecherche_(AOwner->VueSurChamps(AChampsRecherche)),
      FNbChamps(static_cast<int32_t>(AChampsRecherche.size())) {}

// The kind is tested first, because the target table depends on it. FErreurGenre is rewritten by
// each call, so ErreurGenre has to be read before the next test.
bool TImplReferencement::EstValide(const void* AContenu) {
  FErreurGenre = !GenreAutorise(AContenu);
  if (FErreurGenre) return false;
  TXiClientServeur_* cible = TableCible(AContenu);
  // Without a target table there is nothing to look the number up in, so even a non-zero number
  // passes.
  if (!cible) return true;
  const uint32_t numero = NumeroCible(AContenu);
  if (numero == 0) return FNullAutorise;
  return cible->ArticleExiste(numero);
}

uint32_t TImplReferencement::NumeroCible(const void* AContenu) {
  return LireCardinal(AContenu, *FChamp);
}

String TImplReferencement::ToString() {
  String texte = FOwner ? FOwner->ClassName() : String(u"NIL");
  texte += u" : ";
  if (FNullAutorise) texte += u"(null_ok) ";
  return texte + FChamp->NomChamp() + u" -> " + DescriptionCible();
}

// Appends without clearing, which lets the reference by kind gather several searches in one list.
// AExclu at 0 excludes no article, 0 being the number that stands for none.
void TImplReferencement::Chercher(const void* ATampon, uint32_t AExclu,
                                  std::vector<uint32_t>& AResultat) {
  for (uint32_t numero : FIndexRecherche_->ChercherTous(ATampon, FNbChamps))
    if (numero != AExclu) AResultat.push_back(numero);
}

// Only the number's four bytes are set; the rest of the scratch record does not matter, as the
// search compares the search fields alone.
void TImplReferencement::EcrireNumero(void* ATampon, uint32_t ANumero) const {
  std::memcpy(static_cast<char*>(ATampon) + FChamp->Offset(), &ANumero, sizeof ANumero);
}

// The span covers the AChamp parameter itself, which lives only until this constructor returns;
// the base class keeps the view and the size, not the span.
TReferencementSimple::TReferencementSimple(TXiClientServeur_* AOwner, const TInfoChamp* AChamp,
                                           TXiClientServeur_* ATableDest, bool ANullAutorise)
    : TImplReferencement(AOwner, AChamp, ANullAutorise, {&AChamp, 1}), FTableDest(ATableDest) {}

bool TReferencementSimple::EstAutoReference() { return FTableDest == FOwner; }

void TReferencementSimple::EnregistrerAupresDesCibles() {
  if (FTableDest) FTableDest->AjouterReferencant(this);
}

bool TReferencementSimple::ValeurIdentique(const void* AContenuA, const void* AContenuB) {
  return NumeroCible(AContenuA) == NumeroCible(AContenuB);
}

void TReferencementSimple::ListeNumerosReferencant(std::vector<uint32_t>& AResultat,
                                                   TXiClientServeur_* ATableDest,
                                                   uint32_t ANumeroArticle,
                                                   bool AIgnorerAutoreference) {
  AResultat.clear();
  if (ATableDest != FTableDest) return;
  // The exclusion applies only when the owner is its own target. Article 12 of the owner pointing
  // to article 12 of another table is a real link and stays in the list.
  const uint32_t exclu = AIgnorerAutoreference && ATableDest == FOwner ? ANumeroArticle : 0;
  const TTamponRecherche tampon(*FOwner);
  EcrireNumero(tampon.Adresse(), ANumeroArticle);
  Chercher(tampon.Adresse(), exclu, AResultat);
}

String TReferencementSimple::DescriptionCible() {
  return FTableDest ? FTableDest->ClassName() : String(u"NIL");
}

// The kind comes before the number in the search fields, so one search finds the records of one
// kind holding one number. FTables is a copy: an association made after this point is not seen by
// this reference.
TReferencementParGenre::TReferencementParGenre(TXiClientServeur_* AOwner,
                                               const TTypeInfo& ATypeGenre,
                                               const TInfoChamp* AChamp,
                                               const TInfoChamp* AChampGenre, bool ANullAutorise)
    : TImplReferencement(AOwner, AChamp, ANullAutorise,
                         std::vector<const TInfoChamp*>{AChampGenre, AChamp}),
      FChampGenre(AChampGenre),
      FTypeInfoChampGenre(&ATypeGenre),
      FTables(AOwner->AssocGenres() ? AOwner->AssocGenres()->Tables(ATypeGenre)
                                    : std::vector<TXiClientServeur_*>()) {
  // Set in the body because FMaxValGenre is declared before FTables and would be initialised
  // before it. It is a count, not the highest value: five tables accept kinds 0 to 4.
  FMaxValGenre = static_cast<int32_t>(FTables.size());
  FAutorises.assign(FTables.size(), true);
}

uint8_t TReferencementParGenre::Genre(const void* AContenu) const {
  return static_cast<const uint8_t*>(AContenu)[FChampGenre->Offset()];
}

// The bound is tested first, since a byte read from a record may exceed the size of FAutorises.
// With no association the count is 0 and no kind is allowed.
bool TReferencementParGenre::GenreAutorise(const void* AContenu) {
  const uint8_t genre = Genre(AContenu);
  return genre < FMaxValGenre && FAutorises[genre];
}

TXiClientServeur_* TReferencementParGenre::TableCible(const void* AContenu) {
  return GenreAutorise(AContenu) ? FTables[Genre(AContenu)] : nullptr;
}

bool TReferencementParGenre::EstAutoReference() {
  for (size_t genre = 0; genre < FTables.size(); ++genre)
    if (FAutorises[genre] && FTables[genre] == FOwner) return true;
  return false;
}

// A table serving kinds 1 and 3 is registered twice. DefinirGenres takes back one registration per
// kind removed, which balances when this has run before it.
void TReferencementParGenre::EnregistrerAupresDesCibles() {
  for (TXiClientServeur_* table : FTables)
    if (table) table->AjouterReferencant(this);
}

// The kind counts as well as the number: 12 under kind 1 and 12 under kind 2 are different values.
bool TReferencementParGenre::ValeurIdentique(const void* AContenuA, const void* AContenuB) {
  return NumeroCible(AContenuA) == NumeroCible(AContenuB) && Genre(AContenuA) == Genre(AContenuB);
}

std::vector<TXiClientServeur_*> TReferencementParGenre::TablesCibles() {
  std::vector<TXiClientServeur_*> tables;
  for (size_t genre = 0; genre < FTables.size(); ++genre)
    if (FAutorises[genre]) tables.push_back(FTables[genre]);
  return tables;
}

void TReferencementParGenre::ListeNumerosReferencant(std::vector<uint32_t>& AResultat,
                                                     TXiClientServeur_* ATableDest,
                                                     uint32_t ANumeroArticle,
                                                     bool AIgnorerAutoreference) {
  AResultat.clear();
  const uint32_t exclu = AIgnorerAutoreference && ATableDest == FOwner ? ANumeroArticle : 0;
  const TTamponRecherche tampon(*FOwner);
  EcrireNumero(tampon.Adresse(), ANumeroArticle);
  // One search per allowed kind that leads to ATableDest, reusing the same buffer with only the
  // kind byte changed. Results come grouped by kind, and as a record holds a single kind, no
  // article comes out twice.
  for (size_t genre = 0; genre < FTables.size(); ++genre) {
    if (!FAutorises[genre] || FTables[genre] != ATableDest) continue;
    static_cast<uint8_t*>(tampon.Adresse())[FChampGenre->Offset()] = static_cast<uint8_t>(genre);
    Chercher(tampon.Adresse(), exclu, AResultat);
  }
}

String TReferencementParGenre::DescriptionCible() {
  return u"Table du genre " + FChampGenre->NomChamp();
}

// The list replaces the allowed set. With five kinds and the list 1, 3, 9, kinds 1 and 3 stay, 9
// is ignored, and 0, 2 and 4 are forbidden. An empty list forbids them all.
void TReferencementParGenre::DefinirGenres(std::span<const uint8_t> AGenres) {
  const std::vector<bool> avant = FAutorises;
  std::fill(FAutorises.begin(), FAutorises.end(), false);
  for (uint8_t genre : AGenres)
    if (genre < FMaxValGenre) FAutorises[genre] = true;
  // A table registered this reference once per kind it serves; each kind removed now takes its
  // registration back (a kind removed by an earlier call has none left).
  for (size_t genre = 0; genre < FTables.size(); ++genre)
    if (avant[genre] && !FAutorises[genre] && FTables[genre])
      FTables[genre]->RetirerReferencant(this);
}

void TAssocParGenreValeurEtTable::AssocierOrdinal(const TTypeInfo& ATypeGenre, uint8_t AOrdinal,
                                                  TXiClientServeur_* ATable) {
  // The key is the descriptor's address, so an enumeration must be presented with the same
  // TTypeInfo object each time. The first association sizes the list: Min 0 and Max 4 give five
  // null entries. Associating an ordinal again replaces its table, and one past the end is
  // ignored.
  auto [entree, nouvelle] = FAssoc.try_emplace(&ATypeGenre);
  if (nouvelle)
    entree->second.assign(static_cast<size_t>(ATypeGenre.Max - ATypeGenre.Min + 1), nullptr);
  if (AOrdinal < entree->second.size()) entree->second[AOrdinal] = ATable;
}

std::vector<TXiClientServeur_*> TAssocParGenreValeurEtTable::Tables(
    const TTypeInfo& ATypeGenre) const {
  const auto trouve = FAssoc.find(&ATypeGenre);
  return trouve == FAssoc.end() ? std::vector<TXiClientServeur_*>() : trouve->second;
}
