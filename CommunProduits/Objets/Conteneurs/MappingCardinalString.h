#pragma once

#include <cstdint>
#include <cstring>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Conteneurs/Dichotomie.h"
#include "CommunProduits/Objets/Conteneurs/TableauDynamique.h"

// Iterator over a mapping's associations in the order of one of its sorted arrays. It shares the
// arrays as they were at its creation: later changes copy them first.
template <class TAssoc>
class TIterateurMapping {
 public:
  TIterateurMapping(TTableauDynamique<TAssoc> AAssocs, TTableauDynamique<int32_t> AIndex,
                    int32_t ANombre, bool AReverse)
      : FAssocs(std::move(AAssocs)),
        FIndex(std::move(AIndex)),
        FIndexCourant(AReverse ? ANombre : -1),
        FLimIndex(AReverse ? 0 : ANombre - 1),
        FReverse(AReverse) {}

  bool MoveNext() {
    if (FIndexCourant == FLimIndex) return false;
    FIndexCourant += FReverse ? -1 : 1;
    return true;
  }

 protected:
  const TAssoc& Courante() const { return FAssocs[FIndex[FIndexCourant]]; }

 private:
  TTableauDynamique<TAssoc> FAssocs;
  TTableauDynamique<int32_t> FIndex;
  int32_t FIndexCourant;
  int32_t FLimIndex;
  bool FReverse;
};

template <class TAssoc>
class TIterateurMappingClef : public TIterateurMapping<TAssoc> {
 public:
  using TIterateurMapping<TAssoc>::TIterateurMapping;
  auto GetCurrent() const { return this->Courante().Cle; }
  TIterateurMappingClef& GetEnumerator() { return *this; }
};

template <class TAssoc>
class TITerateurMappingValeur : public TIterateurMapping<TAssoc> {
 public:
  using TIterateurMapping<TAssoc>::TIterateurMapping;
  const auto& GetCurrent() const { return this->Courante().Valeur; }
  TITerateurMappingValeur& GetEnumerator() { return *this; }
};

// Mapping of unique keys to values, looked up both ways: the associations stay unordered in one
// array, reached through an array of positions sorted by key and, when AvecLookupInverse, one
// sorted by value then key. Every array is copy-on-write, so iterators keep the state they saw.
// CompK and CompV give -1, 0 or 1.
template <class K, class V, int (*CompK)(const K&, const K&), int (*CompV)(const V&, const V&)>
struct TTemplateMapping {
  struct TAssoc {
    K Cle;
    V Valeur;
  };
  static constexpr int32_t Croissance = 10;

  TTableauDynamique<TAssoc> Assocs;
  TTableauDynamique<int32_t> Trous;  // free slots of Assocs, reused last first
  TTableauDynamique<int32_t> IndexParCle;
  TTableauDynamique<int32_t> IndexParValeur;
  int32_t NbAssocs = 0;  // slots in use, free ones included
  int32_t NbAssocsIndexees = 0;
  bool AvecLookupInverse = false;

  void Initialiser(bool AAvecLookupInverse) {
    AvecLookupInverse = AAvecLookupInverse;
    Vider();
  }

  // The storage stays and is overwritten by later insertions.
  void Vider() {
    Trous = {};
    NbAssocs = 0;
    NbAssocsIndexees = 0;
  }

  int32_t Nombre() const { return NbAssocsIndexees; }

  // True with the key's position in IndexParCle, else false with the first position above it.
  bool ChercherClef(const K& AClef, int32_t& APosition) const {
    return Chercher(IndexParCle, APosition,
                    [&](const TAssoc& AAssoc) { return CompK(AAssoc.Cle, AClef); });
  }

  // The same in IndexParValeur, by value then key.
  bool ChercherValeur(const V& AValeur, const K& AClef, int32_t& APosition) const {
    return Chercher(IndexParValeur, APosition, [&](const TAssoc& AAssoc) {
      const int r = CompV(AAssoc.Valeur, AValeur);
      return r ? r : CompK(AAssoc.Cle, AClef);
    });
  }

  void SetValeur(const K& AClef, const V& AValeur) {
    int32_t position;
    if (ChercherClef(AClef, position))
      RemplacerValeur(position, AValeur);
    else
      InsererAssoc(AClef, AValeur, position);
  }

  // Empty value for an absent key.
  V GetValeur(const K& AClef) const {
    int32_t position;
    if (!ChercherClef(AClef, position)) return V();
    return Assocs[IndexParCle[position]].Valeur;
  }

  TIterateurMappingClef<TAssoc> CreerIterateurClefs(bool ATriParValeur, bool AReverse) const {
    return {Assocs, ATriParValeur && AvecLookupInverse ? IndexParValeur : IndexParCle,
            NbAssocsIndexees, AReverse};
  }
  TITerateurMappingValeur<TAssoc> CreerIterateurValeurs(bool ATriParValeur, bool AReverse) const {
    return {Assocs, ATriParValeur && AvecLookupInverse ? IndexParValeur : IndexParCle,
            NbAssocsIndexees, AReverse};
  }

 private:
  template <class F>
  bool Chercher(const TTableauDynamique<int32_t>& AIndex, int32_t& APosition, F&& AComparer) const {
    return ChercherParDichotomie(
        0, NbAssocsIndexees - 1,
        [&](int32_t AIndice) { return AComparer(Assocs[AIndex[AIndice]]); }, APosition);
  }

  // Inserts ASlot at APosition among the ANombre entries of AIndex.
  static void InsererPosition(TTableauDynamique<int32_t>& AIndex, int32_t ANombre,
                              int32_t APosition, int32_t ASlot) {
    if (AIndex.Longueur() <= ANombre)
      AIndex.SetLongueur(ANombre + Croissance);
    else
      AIndex.CopierSiPartage();
    int32_t* d = AIndex.Donnees();
    std::memmove(d + APosition + 1, d + APosition, sizeof(int32_t) * (ANombre - APosition));
    d[APosition] = ASlot;
  }

  static void RetirerPosition(TTableauDynamique<int32_t>& AIndex, int32_t ANombre,
                              int32_t APosition) {
    AIndex.CopierSiPartage();
    int32_t* d = AIndex.Donnees();
    std::memmove(d + APosition, d + APosition + 1, sizeof(int32_t) * (ANombre - APosition - 1));
  }

  void InsererAssoc(const K& AClef, const V& AValeur, int32_t APositionClef) {
    int32_t slot;
    if (NbAssocs - NbAssocsIndexees <= 0) {
      if (Assocs.Longueur() <= NbAssocs)
        Assocs.SetLongueur(NbAssocs + Croissance);
      else
        Assocs.CopierSiPartage();
      slot = NbAssocs++;
    } else {
      Assocs.CopierSiPartage();
      slot = Trous[NbAssocs - NbAssocsIndexees - 1];
    }
    Assocs[slot] = TAssoc{AClef, AValeur};
    int32_t positionValeur = 0;
    if (AvecLookupInverse) ChercherValeur(AValeur, AClef, positionValeur);
    InsererPosition(IndexParCle, NbAssocsIndexees, APositionClef, slot);
    if (AvecLookupInverse) InsererPosition(IndexParValeur, NbAssocsIndexees, positionValeur, slot);
    ++NbAssocsIndexees;
  }

  // The key order does not change; the value order is searched again.
  void RemplacerValeur(int32_t APositionClef, const V& AValeur) {
    Assocs.CopierSiPartage();
    const int32_t slot = IndexParCle[APositionClef];
    if (AvecLookupInverse) {
      const K clef = Assocs[slot].Cle;
      int32_t position;
      ChercherValeur(Assocs[slot].Valeur, clef, position);
      RetirerPosition(IndexParValeur, NbAssocsIndexees, position);
      --NbAssocsIndexees;
      ChercherValeur(AValeur, clef, position);
      InsererPosition(IndexParValeur, NbAssocsIndexees, position, slot);
      ++NbAssocsIndexees;
    }
    Assocs[slot].Valeur = AValeur;
  }
};

int ComparerCardinalMapping(const uint32_t& A, const uint32_t& B);
int ComparerStringOrdinal(const String& A, const String& B);

// Mapping of numbers to strings: keys by unsigned value, values by UTF-16 code units.
using TMappingCardinalString =
    TTemplateMapping<uint32_t, String, &ComparerCardinalMapping, &ComparerStringOrdinal>;
