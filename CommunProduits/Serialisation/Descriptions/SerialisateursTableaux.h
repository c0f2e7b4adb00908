#pragma once

#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"
#include "CommunProduits/Serialisation/Descriptions/InfoParametre.h"

// The arrays: dynamic (a count, then the elements), open (the highest index, then the elements)
// and of fixed size (the elements only). Their two sub-parameters, "Elements" and
// "Elements.@Indice", hold the element serialiser and the 4-byte index that walks them; array
// containers get one sub-container of each.
//
// Counts read are refused with "Erreur de lecture du flux" before anything is allocated when
// negative, when the elements' Taille in all exceeds four times the stream, when the elements
// cannot fit in the bytes left, each taking at least its smallest form, or when their size in
// memory passes the formatter's budget.
class TSerialisateurParametreTableau
    : public TImplemente<TSerialisateurParametre, IFSSerialisationGeneriqueV1,
                         ISerialisateurAvecSousParametres> {
 public:
  KZ_CLASSE(TSerialisateurParametreTableau, TSerialisateurParametre)

  explicit TSerialisateurParametreTableau(TCreationVirtuelle ACreation);

  using TSerialisateurParametre::Deserialiser;
  using TSerialisateurParametre::Serialiser;

  TInfoParametreServiceInvocable& SousParametreElements() const { return FSousParametres[0]; }
  TInfoParametreServiceInvocable& SousParametreIndices() const { return FSousParametres[1]; }
  // With the compatibility rule of the parameters.
  void SetSerialisateurElements(IPtr<ISerialisateurParametre> ASerialisateur) {
    SousParametreElements().SetSerialisateur(std::move(ASerialisateur));
  }

  TConteneurParametre* CreerConteneur(StringView ANom) override;
  void LibererConteneur(TConteneurParametre* AConteneur, bool ALiberer) override;
  String Difference(ISerialisateurParametre& AAutre) override;
  const TypeListeInfoParametresServiceInvocable& GetSousParametres() override {
    return FSousParametres;
  }

  // The elements' description.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void SerialiserV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void DeserialiserV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void SerialiserPourTrace(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

 protected:
  // Arrays built for a C++ type: the container's value, and the distance in memory between two
  // elements.
  void SetTypeCpp(const TOperationsValeur& AOperations, size_t APas) {
    SetOperations(AOperations);
    FPas = APas;
  }
  // The container of the array's own value, before its sub-containers.
  virtual TConteneurParametre* CreerConteneurValeur(StringView ANom) {
    return TSerialisateurParametre::CreerConteneur(ANom);
  }

  void EcrireElements(TConteneurParametre& AConteneur, void* APremier, size_t ANombre,
                      IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat, bool AEnPlace);
  void LireElements(TConteneurParametre& AConteneur, void* APremier, size_t ANombre,
                    IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat, bool AEnPlace);
  // The Part's refusals and ours, for a count just read.
  void VerifierNombre(IFormatter& AFormateur, int64_t ANombre, bool AEnPlace);
  // Elements that are raw bytes of their C++ size, with no coupling on the sub-containers, move
  // as one block (the bytes of the element-by-element walk).
  bool ParBloc(const TConteneurParametre& AConteneur, const TSerialisateurParametre*& ARaw);

 private:
  TypeListeInfoParametresServiceInvocable FSousParametres;
  size_t FPas = 0;
};

class TSerialisateurParametreTableauDynamique : public TSerialisateurParametreTableau {
 public:
  KZ_OBJET_SERIALISABLE(TSerialisateurParametreTableauDynamique, TSerialisateurParametreTableau)

  explicit TSerialisateurParametreTableauDynamique(TCreationVirtuelle ACreation)
      : TSerialisateurParametreTableau(ACreation) {}
  // For std::vector values of AOperations, through ATableau; elements APas bytes apart.
  TSerialisateurParametreTableauDynamique(const TOperationsValeur& AOperations,
                                          const TOperationsTableau& ATableau, size_t APas);

  using TSerialisateurParametreTableau::Deserialiser;
  using TSerialisateurParametreTableau::Serialiser;

  int32_t Taille() override { return 8; }
  bool EstGere() override { return true; }
  void Serialiser(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                  TypeClasseFormatSerialisation AFormat, bool AEnPlace) override;
  void Deserialiser(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                    TypeClasseFormatSerialisation AFormat, bool AEnPlace) override;
  uint64_t TailleMinimaleForme(bool AEnPlace) override;

 private:
  // A TBytes in the binary form, from a stream that holds its bytes: copied once, never zeroed
  // first. False, nothing read, when that does not apply.
  bool LireOctetsSurPlace(const TConteneurParametre& AConteneur, void* ATableau, size_t ANombre,
                          IFormatter& AFormateur);

  const TOperationsTableau* FTableau = nullptr;
};

// The container of an open array: its value is a view of elements (the caller's, or a buffer of
// its own for the elements read).
class TConteneurParametreTableauOuvert : public TConteneurParametre {
 public:
  using TConteneurParametre::TConteneurParametre;

  virtual void* Premier() const = 0;
  virtual size_t Longueur() const = 0;
  // A buffer of its own of ALongueur value-initialised elements, viewed by the value.
  virtual void Allouer(size_t ALongueur) = 0;
  // Moves the elements viewed into those of ADestination, a view of as many elements.
  virtual void DeplacerElements(void* ADestination) = 0;
  virtual size_t LongueurDe(const void* AVue) const = 0;
};

class TSerialisateurParametreTableauOuvert : public TSerialisateurParametreTableau {
 public:
  KZ_OBJET_SERIALISABLE(TSerialisateurParametreTableauOuvert, TSerialisateurParametreTableau)

  using TypeFabriqueConteneur = TConteneurParametreTableauOuvert* (*)(StringView ANom);

  explicit TSerialisateurParametreTableauOuvert(TCreationVirtuelle ACreation)
      : TSerialisateurParametreTableau(ACreation) {}
  // For std::span values of AOperations held in AFabrique's containers.
  TSerialisateurParametreTableauOuvert(const TOperationsValeur& AOperations,
                                       TypeFabriqueConteneur AFabrique, size_t APas);

  using TSerialisateurParametreTableau::Deserialiser;
  using TSerialisateurParametreTableau::Serialiser;

  int32_t Taille() override { return 16; }
  int32_t NombreRegistres() override { return 2; }
  void Serialiser(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                  TypeClasseFormatSerialisation AFormat, bool AEnPlace) override;
  void Deserialiser(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                    TypeClasseFormatSerialisation AFormat, bool AEnPlace) override;
  // The elements read go into the caller's own elements, and only when there are as many:
  // else "Erreur de lecture du flux".
  void Deplacer(TConteneurParametre& AConteneur, void* ADestination) override;
  uint64_t TailleMinimaleForme(bool AEnPlace) override;

 protected:
  TConteneurParametre* CreerConteneurValeur(StringView ANom) override;

 private:
  TypeFabriqueConteneur FFabrique = nullptr;
};

class TSerialisateurParametreTableauTailleFixe : public TSerialisateurParametreTableau {
 public:
  KZ_OBJET_SERIALISABLE(TSerialisateurParametreTableauTailleFixe, TSerialisateurParametreTableau)

  explicit TSerialisateurParametreTableauTailleFixe(TCreationVirtuelle ACreation)
      : TSerialisateurParametreTableau(ACreation) {}
  // For std::array values of AOperations, elements APas bytes apart.
  TSerialisateurParametreTableauTailleFixe(int32_t ANombreElements,
                                           const TOperationsValeur& AOperations, size_t APas);

  using TSerialisateurParametreTableau::Deserialiser;
  using TSerialisateurParametreTableau::Serialiser;

  int32_t NombreElements() const { return FNombreElements; }
  // NombreElements times the element's; wraps for counts from a peer.
  int32_t Taille() override;
  int32_t Alignement() override;
  void Serialiser(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                  TypeClasseFormatSerialisation AFormat, bool AEnPlace) override;
  void Deserialiser(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                    TypeClasseFormatSerialisation AFormat, bool AEnPlace) override;
  uint64_t TailleMinimaleForme(bool AEnPlace) override;
  String Difference(ISerialisateurParametre& AAutre) override;

  // As the other arrays, then NombreElements (not in version 1).
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void SerialiserPourTrace(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

 private:
  int32_t FNombreElements = 0;
};
