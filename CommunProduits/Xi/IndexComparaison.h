#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "CommunProduits/Objets/Conteneurs/BTree.h"
#include "CommunProduits/Serialisation/Champs/ComparateurChamps.h"
#include "CommunProduits/Xi/CustomXi.h"
#include "CommunProduits/Xi/HookXi.h"

enum TypeModeIndexation : uint8_t {
  modeNonIndexe,  // not in the index
  modeUnique,     // in the index, key unique
  modeNonUnique   // in the index, duplicates allowed
};

// The mode of an article in an index, from its content.
struct TProcModeIndex_ {
  TypeModeIndexation (*Fonction)(void* AContexte, const void* AContenu) = nullptr;
  void* Contexte = nullptr;

  TypeModeIndexation operator()(const void* AContenu) const { return Fonction(Contexte, AContenu); }
};

struct TAuxDeclIndex {
  static TypeModeIndexation DeclIndexUnique(void*, const void*) { return modeUnique; }
  static TypeModeIndexation DeclIndexNonUnique(void*, const void*) { return modeNonUnique; }
  static TProcModeIndex_ ModeTousArticles(bool AUnique) {
    return {AUnique ? &DeclIndexUnique : &DeclIndexNonUnique, nullptr};
  }
};

// The mode from a Boolean field: FVals[false], FVals[true].
class TFiltreChampBool : public TObjetDecrit {
 public:
  KZ_CLASSE(TFiltreChampBool, TObjetDecrit)
  TFiltreChampBool(int32_t AOffset, TypeModeIndexation ASiFaux, TypeModeIndexation ASiVrai)
      : FOffset(AOffset), FVals{ASiFaux, ASiVrai} {}

  // Any byte other than 0 counts as true.
  TypeModeIndexation Filtrer(const void* AContenu) const {
    return FVals[static_cast<const uint8_t*>(AContenu)[FOffset] != 0];
  }
  TProcModeIndex_ Mode() {
    return {[](void* AContexte, const void* AContenu) {
              return static_cast<TFiltreChampBool*>(AContexte)->Filtrer(AContenu);
            },
            this};
  }

 private:
  int32_t FOffset;
  TypeModeIndexation FVals[2];
};

// The mode and filter of an index from a filter text: empty for all articles, else the name of a
// Boolean field of the record, preceded by "!" to keep the articles whose field is false.
void ModeIndexDepuisFiltre(TCustomXi* ATable, StringView AFiltre, bool AUnique,
                           TProcModeIndex_& AMode, std::unique_ptr<TFiltreChampBool>& AFiltreObjet);

// Sorted view of a table: an observer keeping the numbers of the articles ordered by content, then
// mode (unique first), then number. A unique index refuses an addition or modification that would
// duplicate a key; articles of non-unique mode wait in a pending set and are placed in bulk on the
// next read.
class TIndexComparaison_ : public TIndexXi {
 public:
  KZ_CLASSE(TIndexComparaison_, TIndexXi)

  // The sorted numbers; its change counter marks cursors and caches.
  class TListeTrieeParNumeros : public BTreeSet {
   public:
    explicit TListeTrieeParNumeros(TIndexComparaison_* AIndex);

   protected:
    void Modification() override { ++FIndex->FNbModifications; }

   private:
    TIndexComparaison_* FIndex;
  };

  // Compares by a field comparer, which the index owns.
  TIndexComparaison_(TCustomXi* ATable, std::unique_ptr<TComparateurChamps> AComparateurChamps,
                     TProcModeIndex_ AMode, std::unique_ptr<TObjetDecrit> AFiltre);
  // Compares by AComparaison; AObjetPossede (its context, say) is owned.
  TIndexComparaison_(TCustomXi* ATable, std::unique_ptr<TObjetDecrit> AObjetPossede,
                     TComparateurContenu_ AComparaison, std::vector<const TInfoChamp*> AChamps,
                     TProcModeIndex_ AMode, std::unique_ptr<TObjetDecrit> AFiltre);

  // Reading: each places the pending articles first.
  int32_t Nombre() override;
  std::vector<uint32_t> TousLesNumeros() override;
  uint32_t NumeroAuRang(int32_t ARang) override;
  int32_t RangDe(uint32_t ANumero) override;
  void Premier(int32_t& ARang, LeafNodeRef& ACurseur, int64_t& AMarque, uint32_t& ANumero) override;
  void Suivant(int32_t& ARang, LeafNodeRef& ACurseur, int64_t& AMarque, uint32_t& ANumero) override;
  // True with the cursor on the first article equal to AKey over the first ALevel key fields.
  bool LocaliserCle(const void* AKey, int32_t ALevel, LeafNodeRef& ACurseur);
  int32_t CompterEgaux(const void* AKey, int32_t ALevel, LeafNodeRef& ACurseur);
  std::vector<uint32_t> ChercherTous(const void* AKey, int32_t ALevel = 0);
  int32_t NbEgaux(const void* AKey, int32_t ALevel = 0);
  uint32_t Chercher(const void* AKey, int32_t ALevel = 0);
  std::vector<TArticleXi_*> ArticlesEgaux(const void* AKey, int32_t ALevel = 0);
  // The live numbers of ANumeros that belong to the index, in index order.
  std::vector<uint32_t> TrierNumeros(std::span<const uint32_t> ANumeros, bool ADedoublonner);
  bool EstConstant() const;
  bool EstUnique() const;
  const std::vector<const TInfoChamp*>& Champs() const { return FChamps; }
  int64_t NbModifications() const { return FNbModifications; }
  // The sets themselves, for checks.
  const BTreeSet& NumerosTries() const { return *FNumerosTries; }
  const BTreeSet& NumerosEnAttente() const { return *FNumerosEnAttente; }

  // Among the table's sorted indexes of constant mode, one whose first key fields are exactly
  // AChamps (in any order): the first unique one, else the first non-unique one; null when none.
  static TIndexComparaison_* ChercherIndexParChamps(TCustomXi* ATable,
                                                    std::span<const TInfoChamp* const> AChamps);
  static TIndexComparaison_* CreerIndexInterne(
      TCustomXi* ATable, std::unique_ptr<TComparateurChamps> AComparateurChamps);

  // Observer.
  bool AvantAjout(uint32_t ANumero, const void* AContenu) override;
  void ApresAjout(uint32_t ANumero) override;
  bool AvantModification(uint32_t ANumero, const void* AAncienContenu,
                         const void* ANouveauContenu) override;
  void ApresModification(uint32_t ANumero) override;
  void Suppression(std::span<const uint32_t> ANumeros) override;
  void Vidage() override;
  std::unique_ptr<TObject> OuvrirTransactionHook() override;
  void AnnulerTransactionHook(TObject* ASauvegarde) override;
  void ValiderTransactionHook(TObject* ASauvegarde) override;
  // Inserts "_dupl" into the first string key field (before its last ".") until the key is free,
  // five times at most.
  bool CorrigerDoublon(void* AContenu) override;

 protected:
  ~TIndexComparaison_() override;

 private:
  void Initialiser(TProcModeIndex_ AMode, std::unique_ptr<TObjetDecrit> AFiltre);
  void Remplir();
  void Ranger();
  void Placer();
  void RangerEnBloc();
  void VerifierOrdre();
  bool Appartient(const void* AContenu) const;
  const void* Contenu(uint32_t ANumero) const { return FTable->ContenuNumero(ANumero); }
  // Index order of two different numbers: content, mode (unique first), number.
  int OrdreNumeros(uint32_t A, uint32_t B) const;
  int OrdreContenus(const void* AContenuA, uint32_t ANumeroA, TypeModeIndexation AModeA,
                    const void* AContenuB, uint32_t ANumeroB, TypeModeIndexation AModeB) const;
  // Place of (content, mode, number) among the sorted numbers; ADoublon tells whether an article
  // of equal content and unique mode was met.
  LeafNodeRef ChercherPlace(const void* AContenu, TypeModeIndexation AMode, uint32_t ANumero,
                            bool& ADoublon) const;
  void PreparerRetrait(uint32_t ANumero, TypeModeIndexation AModeAncien);

  std::unique_ptr<TListeTrieeParNumeros> FNumerosTries;
  std::unique_ptr<BTreeSet> FNumerosEnAttente;
  std::vector<const TInfoChamp*> FChamps;
  TProcModeIndex_ FModeIndex;
  std::unique_ptr<TObjetDecrit> FFiltre;
  TypeModeIndexation FModeNouveau = modeNonIndexe;
  int32_t FActionAncien = 0;
  LeafNodeRef FCurseurInsertion;
  uint32_t FNumeroInsertion = 0;
  int64_t FMarqueInsertion = -1;
  int32_t FRangAncien = 0;
  int32_t FRangNouveau = 0;
  bool FFinDeFeuille = false;
  int32_t FRangCache = 0;
  LeafNodeRef FCurseurCache;
  uint32_t FNumeroCache = 0;
  int64_t FMarqueCache = -1;
  int64_t FNbModifications = 0;
};

// The index the database layer makes for its own references.
class TIndexComparaisonInterne : public TIndexComparaison_ {
 public:
  KZ_CLASSE(TIndexComparaisonInterne, TIndexComparaison_)
  using TIndexComparaison_::TIndexComparaison_;
  String ToString() const override { return u"IndexReferencement : " + TIndexXi::ToString(); }
};

// A cursor on the articles equal to a key: walk with Suivant while CorrespondEncore.
class TCurseurRecherche {
 public:
  TCurseurRecherche(TIndexComparaison_* AIndex, const void* AKey, int32_t ALevel);

  uint32_t Numero() const { return FNumero; }
  int32_t Rang() const { return FRang; }
  bool CorrespondEncore(const void* AKey, int32_t ALevel) const;
  void Suivant();

 private:
  TIndexComparaison_* FIndex;
  const void* FKey;
  int32_t FLevel;
  uint32_t FNumero = 0;
  int32_t FRang = 0;
  LeafNodeRef FCurseur;
  int64_t FMarque = 0;
};
