#pragma once

#include <cstddef>
#include <vector>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Serialisation/Descriptions/OperationsValeur.h"

// Holds one value of one parameter while a call is marshalled (one per parameter and per call).
// The value is the container's own, or, while the container refers to one, a value outside it
// (the caller's argument, a record's field, an array's element): the value's owner outlives the
// reference. A container does not free its sub-containers: the serialiser that made them does.
// The name is the description's, which outlives the call.
class TConteneurParametre {
 public:
  TConteneurParametre(StringView ANom, void* AValeurPropre)
      : FNom(ANom), FValeurPropre(AValeurPropre), FAdresseValeur(AValeurPropre) {}
  virtual ~TConteneurParametre() = default;
  TConteneurParametre(const TConteneurParametre&) = delete;
  TConteneurParametre& operator=(const TConteneurParametre&) = delete;

  StringView Nom() const { return FNom; }
  void* AdresseValeur() const { return FAdresseValeur; }
  void* ValeurPropre() const { return FValeurPropre; }
  // Refers to AValeur, a value of the container's type; null: back to the own value.
  void Referencer(void* AValeur) { FAdresseValeur = AValeur ? AValeur : FValeurPropre; }
  bool EstReference() const { return FAdresseValeur != FValeurPropre; }

  void CouplerAvec(TConteneurParametre* AConteneur);
  TConteneurParametre* GetConteneursCouples(size_t AIndice) const {
    return FConteneursCouples[AIndice];
  }
  size_t NombreConteneursCouples() const { return FConteneursCouples.size(); }
  // Whether a coupling names this container, as user or as used.
  bool EstCouple() const { return FCouple; }

  TConteneurParametre* GetSousConteneurs(size_t AIndice) const { return FSousConteneurs[AIndice]; }
  void SetSousConteneurs(size_t AIndice, TConteneurParametre* AConteneur) {
    FSousConteneurs[AIndice] = AConteneur;
  }
  size_t NombreSousConteneurs() const { return FSousConteneurs.size(); }
  void SetNombreSousConteneurs(size_t ANombre) { FSousConteneurs.resize(ANombre); }

 protected:
  // For containers that make their value after the base.
  void SetValeurPropre(void* AValeur) { FValeurPropre = FAdresseValeur = AValeur; }

 private:
  StringView FNom;
  void* FValeurPropre;
  void* FAdresseValeur;
  std::vector<TConteneurParametre*> FSousConteneurs;
  std::vector<TConteneurParametre*> FConteneursCouples;
  bool FCouple = false;
};

// A container whose own value is a C++ value made and destroyed through its operations; small
// values are kept inside the container.
class TConteneurParametreValeur : public TConteneurParametre {
 public:
  TConteneurParametreValeur(StringView ANom, const TOperationsValeur& AOperations);
  ~TConteneurParametreValeur() override;

 private:
  static constexpr size_t kTailleInterne = 32;

  const TOperationsValeur& FOperations;
  alignas(16) std::byte FInterne[kTailleInterne];
};

// While alive, AConteneur refers to AValeur.
class TReferenceTemporaire {
 public:
  TReferenceTemporaire(TConteneurParametre& AConteneur, void* AValeur) : FConteneur(AConteneur) {
    FConteneur.Referencer(AValeur);
  }
  ~TReferenceTemporaire() { FConteneur.Referencer(nullptr); }
  TReferenceTemporaire(const TReferenceTemporaire&) = delete;
  TReferenceTemporaire& operator=(const TReferenceTemporaire&) = delete;

 private:
  TConteneurParametre& FConteneur;
};
