#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Serialisation/Champs/InfosChamps.h"
#include "CommunProduits/Serialisation/Champs/ObjetDecrit.h"

KZ_DECLARER_EXCEPTION(EExceptionErreurCreationIndex, Exception);

// Compares two records on a list of fields, in turn, each ascending or descending (the comparer
// behind the tables' sorted indexes).
class TComparateurChamps : public TObjetDecrit {
 public:
  KZ_CLASSE(TComparateurChamps, TObjetDecrit)

  struct TEntree {
    const TInfoChamp* Champ;
    int32_t Offset;
    IPtr<IComparateurNonType> Comparateur;
    bool Descendant;
  };

  // Names in order; "!" in front for descending, "^" at the end to compare strings without regard
  // to case and accents. Raises EExceptionErreurCreationIndex for a missing field or a type
  // without comparer.
  static std::unique_ptr<TComparateurChamps> CreerDepuisChamps(std::span<const String> AChamps,
                                                               const TInfosChamps& AInfosChamps);
  // All ascending, each with its type's comparer.
  static std::unique_ptr<TComparateurChamps> CreerDepuisInfosChamps(
      std::span<const TInfoChamp* const> ATableauChamps);

  // -1, 0 or 1 on the first ALevel entries (0 or less: all).
  int ComparerArticles(const void* ARecord1, const void* ARecord2, int32_t ALevel) const;
  std::vector<const TInfoChamp*> GetChamps() const;
  int32_t NbChamps() const { return FNbChamps; }
  // "[!date, nom]"
  String ToString() const override;

 private:
  std::vector<TEntree> FComparateurs;
  int32_t FNbChamps = 0;
};
