#pragma once

#include <cstdint>

#include "CommunProduits/Serialisation/BinaryFormatter.h"
#include "CommunProduits/Serialisation/Descriptions/SerialisateurAuto.h"
#include "relay/base/Fichier/ChiffreurBase.h"
#include "relay/base/Fichier/NetDonnee.h"
#include "relay/base/Tables/XiClientServeur.h"

// A data item that is a table of fixed records: the file record's serialiser and a buffer of it,
// the conversions between that record and the in-memory content, and the cipher settings. A
// ciphered table writes each record ciphered as one byte block, through a private formatter whose
// stream is wiped after each record.
//
// The file record's serialiser is built from the record's description by the table class
// (CreerSerialisateur), which may give fields a serialiser of its own (SerialisateurPourType).
class TCustomNetTable : public TCustomNetDonnee {
 public:
  KZ_CLASSE(TCustomNetTable, TCustomNetDonnee)

  using TypeSerialisateurPourType = IPtr<ISerialisateurParametre> (*)(const TTypeInfo& AType);

  // A table class's own serialiser for a field type, or null for the automatic one. Here the
  // ciphered string types raise "Type interdit dans une structure de ce genre": the table classes
  // whose records hold them serialise them themselves.
  static IPtr<ISerialisateurParametre> SerialisateurPourType(const TTypeInfo& AType);
  // The serialiser of a file record of type AType, ASerialisateurPourType asked first for every
  // type met.
  static IPtr<ISerialisateurParametre> CreerSerialisateur(
      const TTypeInfo& AType, const TOperationsValeur& AOperations,
      TypeSerialisateurPourType ASerialisateurPourType);
  template <class TClasseTable, class TEnregistrement>
  static IPtr<ISerialisateurParametre> CreerSerialisateur() {
    return CreerSerialisateur(TypeInfoDe<TEnregistrement>(), KOperationsValeur<TEnregistrement>,
                              &TClasseTable::SerialisateurPourType);
  }

  bool Chiffree() const { return FChiffree; }
  TypeSensibiliteDonnees Sensibilite() const { return FSensibilite; }

  // One article body, clear or ciphered, from or into the file-record buffer. The private stream
  // of a ciphered table is empty afterwards, whatever happened.
  void EcrireEnregistrementFichier(IBinaryFormatter& AFormateur) {
    EcrireEnregistrementFichier(AFormateur, *FEnregistrement);
  }
  void LireEnregistrementFichier(IBinaryFormatter& AFormateur) {
    LireEnregistrementFichier(AFormateur, *FEnregistrement);
  }
  void* EnregistrementFichier() const { return FEnregistrement->AdresseValeur(); }
  // The same into another buffer of the table's serialiser (a command's payload), made by
  // CreerEnregistrement and given back by LibererEnregistrement.
  void EcrireEnregistrementFichier(IBinaryFormatter& AFormateur,
                                   TConteneurParametre& AEnregistrement);
  void LireEnregistrementFichier(IBinaryFormatter& AFormateur,
                                 TConteneurParametre& AEnregistrement);
  TConteneurParametre* CreerEnregistrement() {
    return FSerialisateur->CreerConteneur(u"EnregistrementFichier");
  }
  void LibererEnregistrement(TConteneurParametre* AEnregistrement) {
    FSerialisateur->LibererConteneur(AEnregistrement, true);
  }

  // The database tells each table when it enters or leaves one of its states; nothing here.
  virtual void EntrerEtat(int32_t AEtat) { (void)AEtat; }
  virtual void SortirEtat(int32_t AEtat) { (void)AEtat; }

 protected:
  TCustomNetTable(IInfosNetBase* ABase, String ANom, IPtr<ISerialisateurParametre> ASerialisateur,
                  IPtr<IChiffreurBase> AChiffreur, bool AChiffree,
                  TypeSensibiliteDonnees ASensibilite);
  ~TCustomNetTable() override;

  ISerialisateurParametre& Serialisateur() const { return *FSerialisateur; }
  IChiffreurBase* Chiffreur() const { return FChiffreur.get(); }

  // Mode 0: a read from the file; mode 1: the write of an existing article. Here the file record
  // is the in-memory record, copied.
  virtual IPtr<IResultat> ConvertirFichierVersMemoire(const void* AEnregistrement, void* AContenu,
                                                      int32_t AMode);
  virtual IPtr<IResultat> ConvertirMemoireVersFichier(const void* AContenu, void* AEnregistrement,
                                                      int32_t AMode, uint32_t ANumero);
  // After an article read from the file (or a command replayed while reading) is added.
  virtual IPtr<IResultat> ApresConversionFichier(const void* AEnregistrement, uint32_t ANumero,
                                                 void* AContenu);

  // The file-record buffer to and from a content; the buffer is reset first on the way out.
  IPtr<IResultat> FichierVersMemoire(void* AContenu, int32_t AMode);
  IPtr<IResultat> MemoireVersFichier(const void* AContenu, int32_t AMode, uint32_t ANumero) {
    return MemoireVersFichier(AContenu, AMode, ANumero, *FEnregistrement);
  }
  IPtr<IResultat> MemoireVersFichier(const void* AContenu, int32_t AMode, uint32_t ANumero,
                                     TConteneurParametre& AEnregistrement);

 private:
  int32_t PositionChiffreur() const;

  IPtr<ISerialisateurParametre> FSerialisateur;
  TConteneurParametre* FEnregistrement;  // FSerialisateur's
  IPtr<IChiffreurBase> FChiffreur;
  bool FChiffree;
  TypeSensibiliteDonnees FSensibilite;
  TFluxMemoire FFluxPrive;
  TPossede<TBinaryFormatter> FFormateurPrive;
};
