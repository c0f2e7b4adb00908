#pragma once

#include "CommunProduits/Serialisation/Descriptions/InfoParametre.h"

// A record: its fields are sub-parameters, written one after the other in field order. Its layout
// (each field's Offset, Taille, Alignement) is the original platform's, computed from the fields'
// serialisers; a record built for a C++ type reaches its fields through their members.
class TSerialisateurParametreRecord
    : public TImplemente<TSerialisateurParametre, IFSSerialisationGeneriqueV1,
                         ISerialisateurAvecSousParametres> {
 public:
  KZ_OBJET_SERIALISABLE(TSerialisateurParametreRecord, TSerialisateurParametre)

  // A field of a C++ record, from the record's address.
  using TypeAccesseurChamp = void* (*)(void* AEnregistrement);

  explicit TSerialisateurParametreRecord(TCreationVirtuelle ACreation) : TImplemente(ACreation) {}
  // For C++ records of AOperations; fields are added with AjouterChamp.
  explicit TSerialisateurParametreRecord(const TOperationsValeur& AOperations);

  using TSerialisateurParametre::Deserialiser;
  using TSerialisateurParametre::Serialiser;

  bool Compacte() const { return FCompacte; }
  void SetCompacte(bool ACompacte) { FCompacte = ACompacte; }
  const TypeListeInfoParametresServiceInvocable& InfoChamps() const { return FInfoChamps; }
  // Appends ANombre field descriptions; the index of the first.
  int32_t CreerInfoChamps(int32_t ANombre) { return FInfoChamps.CreerInfoParametres(ANombre); }
  // A field of the C++ record, in order: its description gets the name and the serialiser.
  void AjouterChamp(String ANom, IPtr<ISerialisateurParametre> ASerialisateur,
                    TypeAccesseurChamp AAccesseur);
  // Offsets, Taille and Alignement: fields back to back when Compacte, else each on a multiple of
  // its alignment and the whole on a multiple of the largest (0 bytes aligned on 1 without
  // field).
  void CalculerDisposition();

  int32_t Taille() override { return FTaille; }
  int32_t Alignement() override { return FAlignement; }
  bool EstGere() override;
  TConteneurParametre* CreerConteneur(StringView ANom) override;
  void LibererConteneur(TConteneurParametre* AConteneur, bool ALiberer) override;
  void Serialiser(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                  TypeClasseFormatSerialisation AFormat, bool AEnPlace) override;
  void Deserialiser(TConteneurParametre& AConteneur, IFormatter& AFormateur,
                    TypeClasseFormatSerialisation AFormat, bool AEnPlace) override;
  uint64_t TailleMinimaleForme(bool AEnPlace) override;
  String Difference(ISerialisateurParametre& AAutre) override;
  const TypeListeInfoParametresServiceInvocable& GetSousParametres() override {
    return FInfoChamps;
  }

  // Compacte, then the fields.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // Taille, then the fields as sub-parameters; reading lays them out not compact.
  void SerialiserV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void DeserialiserV1(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void SerialiserPourTrace(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

 private:
  template <class F>
  void PourChaqueChamp(TConteneurParametre& AConteneur, F&& AAction);

  bool FCompacte = false;
  TypeListeInfoParametresServiceInvocable FInfoChamps;
  int32_t FTaille = 0;
  int32_t FAlignement = 1;
  std::vector<TypeAccesseurChamp> FAccesseurs;
};
