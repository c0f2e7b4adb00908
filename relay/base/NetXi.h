#pragma once

#include <cstdint>

#include "relay/base/NetTable.h"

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
// or "AnEc" for an article that is not written (a local Ident), the record clear or ciphered as
// TCustomNetTable writes it. Counted; the in-memory table and the database outlive it.
class TNetXi : public TCustomNetTable {
 public:
  KZ_CLASSE(TNetXi, TCustomNetTable)

  // Errors kept per read of the block; later ones are dropped.
  static constexpr int32_t kNombreMaxErreursLecture = 1000;

  // ATable may be null: the block then has no entry, and entries read are dropped.
  TNetXi(IInfosNetBase* ABase, TXiClientServeur_* ATable, String ANom,
         IPtr<ISerialisateurParametre> ASerialisateur, IPtr<IChiffreurBase> AChiffreur,
         bool AChiffree, TypeSensibiliteDonnees ASensibilite);

  TXiClientServeur_* Table() const { return FTable; }
  int32_t NombreArticles() const { return FTable ? FTable->NombreArticles() : 0; }

  // An article command runs on this table (ExecuterSurTable); other commands do nothing.
  IPtr<IResultat> ExecuterCommande(IInterface* ACommande) override;

 protected:
  ~TNetXi() override = default;

  IPtr<IResultat> EcrireEntete(IBinaryFormatter& AFormateur) override;
  IPtr<IResultat> EcrireDonnees(IBinaryFormatter& AFormateur) override;
  IPtr<IResultat> LireEntete(IBinaryFormatter& AFormateur) override;
  IPtr<IResultat> LireDonnees(IBinaryFormatter& AFormateur) override;

 private:
  IPtr<IResultat> EcrireArticle(IBinaryFormatter& AFormateur, uint32_t ANumero);
  IPtr<IResultat> LireArticle(IBinaryFormatter& AFormateur);
  IPtr<IResultat> AjouterArticleLu(void* AContenu);

  TXiClientServeur_* FTable;
  int32_t FNombreArticles = 0;
};
