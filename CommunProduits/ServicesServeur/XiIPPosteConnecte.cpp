/*
 * Defines the sort orders of the client machine records and builds four index views of the table
 * on them. Each order is a list of key comparisons run by ComparerClefs, and Comparateur wraps it
 * in the form an index takes. Searches fill a probe record with the keys that matter and hand it
 * to the view whose order starts with them, so the fields a search sets, its view and its depth
 * must agree.
 */
#include "CommunProduits/ServicesServeur/XiIPPosteConnecte.h"

#include <initializer_list>
#include <memory>
#include <vector>

#include "CommunProduits/Objets/Comparaisons/TypesCommuns.h"

namespace {

using T = TypeIPPosteConnecte;

// Brings any comparison result to -1, 0 or 1: -37 gives 0 - 1 = -1.
int Signe(int AValeur) { return (AValeur > 0) - (AValeur < 0); }

// Compares without subtracting, which would wrap on unsigned counts: for 0 and 1, (0 > 1) - (0 <
// 1) = -1.
template <class N>
int ComparerNombres(N A, N B) {
  return (A > B) - (A < B);
}

int ComparerIP(const T& A, const T& B) {
  // Shorter addresses come first, so an empty one precedes 4 bytes and 4 precede 16. Past this
  // test the sizes are equal, as the single length given to the memory comparison requires.
  if (A.IP.size() != B.IP.size()) return A.IP.size() < B.IP.size() ? -1 : 1;
  int resultat = 0;
  if (!A.IP.empty()) ComparerOctetsMemoire(A.IP.data(), B.IP.data(), A.IP.size(), resultat);
  return Signe(resultat);
}

int ComparerMachine(const T& A, const T& B) {
  int resultat = 0;
  ComparerChaines(A.IdentifiantMachine, B.IdentifiantMachine, resultat);
  return Signe(resultat);
}

// AClefs compared in turn, as many as the depth asks.
int ComparerClefs(const T& A, const T& B, int32_t ANiveau,
                  std::initializer_list<int (*)(const T&, const T&)> AClefs) {
  // Depth 2 on the order by last event compares tick and IP but not the machine; depth 0 compares
  // all three.
  const size_t nombre = ANiveau == 1 || ANiveau == 2 ? static_cast<size_t>(ANiveau) : AClefs.size();
  size_t rang = 0;
  for (auto clef : AClefs) {
    if (rang++ == nombre) break;
    if (const int resultat = clef(A, B); resultat != 0) return resultat;
  }
  // 0 means equal on the keys compared, not equal records: the points, for example, are in no key.
  return 0;
}

int PremiereDernierEvenement(const T& A, const T& B) {
  return ComparerNombres(A.TickcountDernierEvenement, B.TickcountDernierEvenement);
}
int PremiereBlackListe(const T& A, const T& B) {
  // Compared as 0 and 1, so suspended entries come after the others.
  return ComparerNombres<int>(A.EnBlackListe, B.EnBlackListe);
}
int PremiereSuspensions(const T& A, const T& B) {
  return ComparerNombres(A.NombreSuspension, B.NombreSuspension);
}

// The order is a template argument, so the lambda captures nothing and the context pointer stays
// null.
template <int (*Comparer)(const T&, const T&, int32_t)>
TComparateurContenu_ Comparateur() {
  return {[](void*, const void* A, const void* B, int32_t ANiveau) {
            return Comparer(*static_cast<const T*>(A), *static_cast<const T*>(B), ANiveau);
          },
          nullptr};
}

}  // namespace

int ComparerParAdresse(const T& A, const T& B, int32_t ANiveau) {
  return ComparerClefs(A, B, ANiveau, {ComparerIP, ComparerMachine});
}

int ComparerParDernierEvenement(const T& A, const T& B, int32_t ANiveau) {
  return ComparerClefs(A, B, ANiveau, {PremiereDernierEvenement, ComparerIP, ComparerMachine});
}

int ComparerParBlackListe(const T& A, const T& B, int32_t ANiveau) {
  return ComparerClefs(A, B, ANiveau, {PremiereBlackListe, ComparerIP, ComparerMachine});
}

int ComparerParSuspensions(const T& A, const T& B, int32_t ANiveau) {
  return ComparerClefs(A, B, ANiveau, {PremiereSuspensions, ComparerIP, ComparerMachine});
}

TXiIPPosteConnecte::TXiIPPosteConnecte() {
  const auto vue = [this](TComparateurContenu_ AComparateur, bool AUnique) {
    return Creer<TIndexComparaison_>(this, nullptr, AComparateur, std::vector<const TInfoChamp*>{},
                                     TAuxDeclIndex::ModeTousArticles(AUnique), nullptr);
  };
  FVueAdresse = vue(Comparateur<ComparerParAdresse>(), true);
  // These three need no uniqueness of their own: a tie on every key would need the same IP and
  // machine, which the address view excludes.
  FVueDernierEvenement = vue(Comparateur<ComparerParDernierEvenement>(), false);
  FVueBlackListe = vue(Comparateur<ComparerParBlackListe>(), false);
  FVueSuspensions = vue(Comparateur<ComparerParSuspensions>(), false);
}

TIndexComparaison_* TXiIPPosteConnecte::GetVueTriee(uint8_t ATri) const {
  switch (ATri) {
    case 1:
      return FVueDernierEvenement;
    case 2:
      return FVueAdresse;
    case 3:
      return FVueBlackListe;
    case 4:
      return FVueSuspensions;
    default:
      return nullptr;
  }
}

uint32_t TXiIPPosteConnecte::Chercher(const TBytes& AIp, StringView AIdentifiantMachine) {
  // The other fields keep their defaults, which has no effect because the address order reads only
  // these two.
  const TypeIPPosteConnecte cle{.IP = AIp, .IdentifiantMachine = String(AIdentifiantMachine)};
  return FVueAdresse->Chercher(&cle);
}

TypeIPPosteConnecte TXiIPPosteConnecte::LireOuErreur(uint32_t ANumero) const {
  TypeIPPosteConnecte entree;
  if (!LireArticle(ANumero, entree)) throw EExceptionArticleInexistant(this, ANumero);
  return entree;
}

uint32_t TXiIPPosteConnecte::PlusAncien() {
  // Ticks ascend, so rank 1 holds the oldest event; the count is tested first because an empty
  // view has no rank 1.
  return FVueDernierEvenement->Nombre() == 0 ? 0 : FVueDernierEvenement->NumeroAuRang(1);  // from 1
}

std::vector<uint32_t> TXiIPPosteConnecte::NumerosParAge() {
  return FVueDernierEvenement->TousLesNumeros();
}

std::vector<uint32_t> TXiIPPosteConnecte::NumerosSuspendus() {
  TypeIPPosteConnecte cle;
  cle.EnBlackListe = true;
  // Depth 1 stops after EnBlackListe. A full comparison would also use the probe's empty IP and
  // machine and miss the real entries.
  return FVueBlackListe->ChercherTous(&cle, 1);
}

TArrayIPsPosteConnecte TXiIPPosteConnecte::Lister() {
  TArrayIPsPosteConnecte entrees;
  for (uint32_t numero : FVueAdresse->TousLesNumeros()) entrees.push_back(*Contenu(numero));
  return entrees;
}
