#pragma once

#include <cstdint>

#include "CommunProduits/Serialisation/BinaryFormatter.h"
#include "CommunProduits/Serialisation/Descriptions/SerialisateurParametre.h"
#include "relay/base/ChiffreurBase.h"
#include "relay/base/NetDonnee.h"
#include "relay/base/XiClientServeur.h"

// A conversion's error that drops the article it was reading, silently.
class IAbandonLectureArticle : public IInterface {
 public:
  static constexpr TGUID IID{"{4400596D-8305-4A5E-9609-E67E28546F7B}"};
  using Parent = IInterface;
};

class TErreurAbandonLectureArticle : public TImplemente<TErreur, IAbandonLectureArticle> {
 public:
  KZ_OBJET_SERIALISABLE(TErreurAbandonLectureArticle, TErreur)
  using TImplemente::TImplemente;
};

// The persisted form of one in-memory table: its block of the file (FormatFichierNet.h), 8 bytes
// (the table's last Ident, the count N), then N entries, each "ArTi" and the article's file record,
// or "AnEc" for an article that is not written (a local Ident). A ciphered table writes each
// record ciphered as one byte block.
//
// The file record is a value of the table's record serialiser; the conversions between it and
// the in-memory content are the subclass's, a copy here (the same record in memory and in the
// file). Counted; the in-memory table and the database outlive it.
class TNetXi : public TCustomNetDonnee {
 public:
  KZ_CLASSE(TNetXi, TCustomNetDonnee)

  // Errors kept per read of the block; later ones are dropped.
  static constexpr int32_t kNombreMaxErreursLecture = 1000;

  // ATable may be null: the block then has no entry, and entries read are dropped.
  TNetXi(IInfosNetBase* ABase, TXiClientServeur_* ATable, String ANom,
         IPtr<ISerialisateurParametre> ASerialisateur, IPtr<IChiffreurBase> AChiffreur,
         bool AChiffree, TypeSensibiliteDonnees ASensibilite);

  TXiClientServeur_* Table() const { return FTable; }
  int32_t NombreArticles() const { return FTable ? FTable->NombreArticles() : 0; }

  // One article body, clear or ciphered, from or into the file-record buffer. The private stream
  // of a ciphered table is empty afterwards, whatever happened.
  void EcrireEnregistrementFichier(IBinaryFormatter& AFormateur);
  void LireEnregistrementFichier(IBinaryFormatter& AFormateur);
  void* EnregistrementFichier() const { return FEnregistrement->AdresseValeur(); }

  // An article command runs on this table (ExecuterSurTable); other commands do nothing.
  IPtr<IResultat> ExecuterCommande(IInterface* ACommande) override;

 protected:
  ~TNetXi() override;

  // Mode 0: a read from the file; mode 1: the write of an existing article.
  virtual IPtr<IResultat> ConvertirFichierVersMemoire(const void* AEnregistrement, void* AContenu,
                                                      int32_t AMode);
  virtual IPtr<IResultat> ConvertirMemoireVersFichier(const void* AContenu, void* AEnregistrement,
                                                      int32_t AMode, uint32_t ANumero);

  IPtr<IResultat> EcrireEntete(IBinaryFormatter& AFormateur) override;
  IPtr<IResultat> EcrireDonnees(IBinaryFormatter& AFormateur) override;
  IPtr<IResultat> LireEntete(IBinaryFormatter& AFormateur) override;
  IPtr<IResultat> LireDonnees(IBinaryFormatter& AFormateur) override;

 private:
  IPtr<IResultat> EcrireArticle(IBinaryFormatter& AFormateur, uint32_t ANumero);
  IPtr<IResultat> LireArticle(IBinaryFormatter& AFormateur);
  IPtr<IResultat> AjouterArticleLu(void* AContenu);
  int32_t PositionChiffreur() const;

  TXiClientServeur_* FTable;
  IPtr<ISerialisateurParametre> FSerialisateur;
  TConteneurParametre* FEnregistrement;  // FSerialisateur's
  IPtr<IChiffreurBase> FChiffreur;
  bool FChiffree;
  TypeSensibiliteDonnees FSensibilite;
  TFluxMemoire FFluxPrive;
  TPossede<TBinaryFormatter> FFormateurPrive;
  int32_t FNombreArticles = 0;
};
