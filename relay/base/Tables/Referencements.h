#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"

class TIndexComparaison_;
class TInfoChamp;
class TXiClientServeur_;

// A reference: a Cardinal field of the records of one table, its owner, holds the number of an
// article of a target table, 0 for none. A simple reference has one target; a reference by kind
// takes its target after the value of a one-byte enumeration field of the same record. The owner
// refuses modifications that would point to a missing article, the targets the deletion of an
// article still pointed to. The owner table owns its references. Thread: the database's.
class TReferencement {
 public:
  TReferencement(TXiClientServeur_* AOwner, const TInfoChamp* AChamp)
      : FChamp(AChamp), FOwner(AOwner) {}
  virtual ~TReferencement() = default;
  TReferencement(const TReferencement&) = delete;
  TReferencement& operator=(const TReferencement&) = delete;

  virtual bool EstValide(const void* AContenu) = 0;
  virtual bool GenreAutorise(const void* AContenu) = 0;
  // Null when the content's kind is not allowed, or for a target that does not exist.
  virtual TXiClientServeur_* TableCible(const void* AContenu) = 0;
  virtual uint32_t NumeroCible(const void* AContenu) = 0;
  virtual bool EstAutoReference() = 0;
  virtual void EnregistrerAupresDesCibles() = 0;
  virtual bool ValeurIdentique(const void* AContenuA, const void* AContenuB) = 0;
  virtual std::vector<TXiClientServeur_*> TablesCibles() = 0;
  // The owner's articles that hold ANumeroArticle of ATableDest, in the search view's order;
  // with AIgnorerAutoreference an article of the owner never holds itself.
  virtual void ListeNumerosReferencant(std::vector<uint32_t>& AResultat,
                                       TXiClientServeur_* ATableDest, uint32_t ANumeroArticle,
                                       bool AIgnorerAutoreference) = 0;
  virtual String DescriptionCible() = 0;
  // "TOwner : (null_ok) Champ -> target".
  virtual String ToString() = 0;
  // ToString, then the numbers in brackets: "[1, 2]".
  String ToStringAvecNumeros(std::span<const uint32_t> ANumeros);

  const TInfoChamp* Champ() const { return FChamp; }
  TXiClientServeur_* Owner() const { return FOwner; }

 protected:
  const TInfoChamp* FChamp;
  TXiClientServeur_* FOwner;
};

class TImplReferencement : public TReferencement {
 public:
  bool EstValide(const void* AContenu) override;
  uint32_t NumeroCible(const void* AContenu) override;
  String ToString() override;

  // Whether the last validity test failed on the kind.
  bool ErreurGenre() const { return FErreurGenre; }

 protected:
  TImplReferencement(TXiClientServeur_* AOwner, const TInfoChamp* AChamp, bool ANullAutorise,
                     std::span<const TInfoChamp* const> AChampsRecherche);

  // Appends the owner's articles equal to ATampon on the search fields, but AExclu.
  void Chercher(const void* ATampon, uint32_t AExclu, std::vector<uint32_t>& AResultat);
  void EcrireNumero(void* ATampon, uint32_t ANumero) const;

  bool FErreurGenre = false;
  bool FNullAutorise;
  TIndexComparaison_* FIndexRecherche_;
  int32_t FNbChamps;
};

class TReferencementSimple : public TImplReferencement {
 public:
  TReferencementSimple(TXiClientServeur_* AOwner, const TInfoChamp* AChamp,
                       TXiClientServeur_* ATableDest, bool ANullAutorise);

  bool GenreAutorise(const void*) override { return true; }
  TXiClientServeur_* TableCible(const void*) override { return FTableDest; }
  bool EstAutoReference() override;
  void EnregistrerAupresDesCibles() override;
  bool ValeurIdentique(const void* AContenuA, const void* AContenuB) override;
  std::vector<TXiClientServeur_*> TablesCibles() override { return {FTableDest}; }
  void ListeNumerosReferencant(std::vector<uint32_t>& AResultat, TXiClientServeur_* ATableDest,
                               uint32_t ANumeroArticle, bool AIgnorerAutoreference) override;
  // The target's class name, "NIL" without one.
  String DescriptionCible() override;

 private:
  TXiClientServeur_* FTableDest;
};

class TAssocParGenreValeurEtTable;

class TReferencementParGenre : public TImplReferencement {
 public:
  // The targets are those the owner's association gives the kind enumeration; every kind is
  // allowed.
  TReferencementParGenre(TXiClientServeur_* AOwner, const TTypeInfo& ATypeGenre,
                         const TInfoChamp* AChamp, const TInfoChamp* AChampGenre,
                         bool ANullAutorise);

  // A kind below the number of kinds and allowed.
  bool GenreAutorise(const void* AContenu) override;
  TXiClientServeur_* TableCible(const void* AContenu) override;
  bool EstAutoReference() override;
  void EnregistrerAupresDesCibles() override;
  bool ValeurIdentique(const void* AContenuA, const void* AContenuB) override;
  // The tables of the allowed kinds, in ordinal order, null entries included.
  std::vector<TXiClientServeur_*> TablesCibles() override;
  void ListeNumerosReferencant(std::vector<uint32_t>& AResultat, TXiClientServeur_* ATableDest,
                               uint32_t ANumeroArticle, bool AIgnorerAutoreference) override;
  // "Table du genre " and the kind field's name.
  String DescriptionCible() override;

  // Only the listed kinds stay allowed (values at or above the number of kinds are ignored); the
  // tables that serve only removed kinds stop checking their deletions against this reference.
  void DefinirGenres(std::span<const uint8_t> AGenres);

  const TTypeInfo& TypeGenre() const { return *FTypeInfoChampGenre; }
  const TInfoChamp* ChampGenre() const { return FChampGenre; }

 private:
  uint8_t Genre(const void* AContenu) const;

  int32_t FMaxValGenre;
  const TInfoChamp* FChampGenre;
  const TTypeInfo* FTypeInfoChampGenre;
  std::vector<TXiClientServeur_*> FTables;
  std::vector<bool> FAutorises;
};

// Per kind enumeration of a database, the table of each of its values (null where none), by
// ordinal. One per database, which associates its kinds before the references are declared.
class TAssocParGenreValeurEtTable {
 public:
  template <class TGenre>
  void Associer(TGenre AGenre, TXiClientServeur_* ATable) {
    AssocierOrdinal(TypeInfoDe<TGenre>(), OrdinalGenre(AGenre), ATable);
  }
  template <class TGenre>
  static uint8_t OrdinalGenre(TGenre AGenre) {
    return static_cast<uint8_t>(AGenre);
  }
  void AssocierOrdinal(const TTypeInfo& ATypeGenre, uint8_t AOrdinal, TXiClientServeur_* ATable);
  // Empty when the enumeration has no association.
  std::vector<TXiClientServeur_*> Tables(const TTypeInfo& ATypeGenre) const;

 private:
  std::map<const TTypeInfo*, std::vector<TXiClientServeur_*>> FAssoc;
};
