#pragma once

#include <concepts>
#include <memory>
#include <vector>

#include "CommunProduits/Base/ProfondeurArbres.h"
#include "CommunProduits/Objets/Modele/MetaInfo.h"
#include "CommunProduits/Serialisation/Formateur.h"

class TCustomFormateur;

// The stream a formatter works on: borrowed (it must then outlive the formatter) or owned.
struct TFluxFormateur {
  TFluxFormateur(TFlux& AFlux) : Flux(&AFlux) {}
  template <std::derived_from<TFlux> F>
  TFluxFormateur(std::unique_ptr<F> AFlux) : Possede(std::move(AFlux)), Flux(Possede.get()) {}

  std::unique_ptr<TFlux> Possede;
  TFlux* Flux;
};

// Forwards the typed helpers to the formatter's own EcrireValeur / LireValeur, so that a
// descendant's forms apply to them too.
class TMethodesParametreesCustomFormateur : public TMethodesParametreesFormateur {
 public:
  explicit TMethodesParametreesCustomFormateur(TCustomFormateur& AFormateur)
      : FFormateur(AFormateur) {}

  void EcrireValeur(const void* AValeur, OptionsValeur AOptions, const TTypeInfo& AType) override;
  void LireValeur(void* AValeur, OptionsValeur AOptions, const TTypeInfo& AType) override;

 private:
  TCustomFormateur& FFormateur;
};

// The base of every formatter: the stream, the text encoding and the serialisation context, and
// every operation that does not depend on the concrete form (second names, integer arrays, class
// references, meta-information, objects, values by type description). Descendants give the
// primitives and the element operations.
//
// Owned by its creator (made with ALibererAZero false): handing it out as IFormatter never frees
// it. Thread: one thread at a time; object reads and writes take the meta-information registry's
// lock around its lookups only.
class TCustomFormateur : public TImplemente<TObjetInterfacable, IFormatter> {
 public:
  KZ_CLASSE(TCustomFormateur, TObjetInterfacable)

  // Over AFlux; without a stream, over a new in-memory stream of its own.
  TCustomFormateur(const TEncodage& AEncodage, TFluxFormateur AFlux);
  explicit TCustomFormateur(const TEncodage& AEncodage);

  TFlux& GetFlux() override { return *FFlux; }
  TMethodesParametreesFormateur& GetMethodesParametrees() override { return FMethodesParametrees; }
  const TEncodage& GetEncodage() override { return *FEncodage; }
  void SetEncodage(const TEncodage& AEncodage) override { FEncodage = &AEncodage; }
  IPtr<IContexteSerialisation> GetContexte() override { return FContexte; }
  void SetContexte(IPtr<IContexteSerialisation> AContexte) override {
    FContexte = std::move(AContexte);
  }

  // Values of any described kind. The base writes integers, 64-bit integers, floats, strings and
  // class references by their own operations, enumerations and sets by their element names.
  virtual void EcrireValeur(const void* AValeur, OptionsValeur AOptions, const TTypeInfo& AType);
  virtual void LireValeur(void* AValeur, OptionsValeur AOptions, const TTypeInfo& AType);
  virtual void EcrireMetaInfo(IMetaInfo* AMetaInfo);
  virtual IPtr<IMetaInfo> LireMetaInfo();

  void EcrireClasse(const TClasse* AClasse) override;
  const TClasse* LireClasse() override;

  void EcrireEntier(int32_t AValeur) override { EcrireEntier32(AValeur); }
  int32_t LireEntier() override { return LireEntier32(); }
  void EcrireCardinal(uint32_t AValeur) override { EcrireNaturel32(AValeur); }
  uint32_t LireCardinal() override { return LireNaturel32(); }
  void EcrireTableauEntiers(std::span<const int32_t> AValeur) override;
  std::vector<int32_t> LireTableauEntiers() override;
  void EcrireTableauCardinaux(std::span<const uint32_t> AValeur) override;
  std::vector<uint32_t> LireTableauCardinaux() override;
  void EcrireObjetInterface(IInterface* AInstance, TypeClasseFormatSerialisation AFormat) override;
  IPtr<IInterface> LireObjetInterface(TypeClasseFormatSerialisation AFormat) override;
  void EcrireObjet(TObject* AObjet, TypeClasseFormatSerialisation AFormat) override;
  TObjetPossede LireObjet(TypeClasseFormatSerialisation AFormat) override;
  void ReserverCapacite(uint64_t ATaille) override;
  // A counter per read: the stream's size is looked at again only when what is left of the
  // budget last computed does not cover ATaille (the stream may have grown since).
  void ImputerAllocation(uint64_t ATaille) override {
    if (ATaille > FBudgetRestant) RenouvelerBudget(ATaille);
    FBudgetRestant -= ATaille;
    FImpute += ATaille;
  }
  // Reads the stream again from APosition as another message, with a budget of its own: the way
  // to reuse a reader over the same bytes (setting the stream's position alone keeps counting
  // against the budget of the reads before).
  void RelireDepuis(uint64_t APosition) {
    FFlux->SetPosition(APosition);
    FImpute = 0;
    FBudgetRestant = kFacteurBudgetLecture * FFlux->Taille() + kMargeBudgetLecture;
  }

  // Objects nest as deep as their members say; a read nested deeper fails.
  static constexpr int kProfondeurObjetsMax = kProfondeurArbresMax;

 protected:
  ~TCustomFormateur() override;

  // Checks a count read from outside before anything is sized to it: a negative count is a range
  // error, and ANombre elements of at least AOctetsParElement bytes each must fit in the bytes
  // left. The text forms, which read from a document, give their own check.
  virtual void VerifierNombreElements(int64_t ANombre, uint64_t AOctetsParElement);

  // The stream, without a virtual call (the primitives' hot path).
  TFlux& Flux() const { return *FFlux; }

  [[noreturn]] void ErreurEcritureGenre(const TTypeInfo& AType);
  [[noreturn]] void ErreurLectureGenre(const TTypeInfo& AType);

 private:
  TObjetPossede LireNouvelObjet(TypeClasseFormatSerialisation AFormat);
  void RenouvelerBudget(uint64_t ATaille);
  void EcrireEnsembleParNoms(const void* AValeur, const TTypeInfo& AType);
  void LireEnsembleParNoms(void* AValeur, OptionsValeur AOptions, const TTypeInfo& AType);

  TMethodesParametreesCustomFormateur FMethodesParametrees{*this};
  std::unique_ptr<TFlux> FFluxPossede;
  TFlux* FFlux;  // FFluxPossede's, or borrowed
  const TEncodage* FEncodage;
  IPtr<IContexteSerialisation> FContexte;
  int FProfondeurObjets = 0;
  uint64_t FImpute = 0;         // counted by the reads so far
  uint64_t FBudgetRestant = 0;  // of the budget last computed
  // Objects read through LireObjetInterface whose interfaces do not own them (serialisable
  // exceptions): they live as long as the formatter.
  std::vector<TObjetPossede> FObjetsSansCompteur;
};

// Errors shared by the formatters.
[[noreturn]] void ErreurEcritureFlux();
[[noreturn]] void ErreurLectureFlux();
// "Les éléments de plus de %d Go ne sont pas gérés."
[[noreturn]] void ErreurTailleElements(int AGigaOctets);

// Ordinals of enumerations and sets, stored unsigned on 1, 2 or 4 bytes.
int64_t LireOrdinal(const void* AValeur, uint32_t ATaille);
void EcrireOrdinal(void* AValeur, uint32_t ATaille, int64_t AOrdinal);
// Whether a set's bytes hold members outside Min..Max of its element type, within its first
// AOctets bytes.
bool EnsembleHorsBornes(const uint8_t* AOctets, uint32_t ATaille, const TTypeInfo& AElement);
