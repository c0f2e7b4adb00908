#pragma once

#include <cstdint>
#include <memory>

#include "CommunProduits/Objets/Conteneurs/TypeListe.h"
#include "CommunProduits/Xi/ArticleXi.h"

class TCustomXi;
struct TSauvegardeXi;

// One materialised transaction level of a table. Article stamps relative to the level's stamp m:
// m + 1 created here, m + 2 modified here (backed up here); a backup carries its article's
// previous stamp; -2 created in a level committed to the outside; 0 created outside any level;
// -1 released.
class TInfosTransaction {
 public:
  static constexpr int32_t PasMarque = 4;

  TInfosTransaction(TCustomXi* ATable, std::unique_ptr<TSauvegardeXi> ASauvegarde);
  ~TInfosTransaction();

  void NoterCreation(TArticleXi_* AArticle);
  void NoterBackup(TArticleXi_* AArticle, TArticleXi_* ABackup);
  bool EstDeCeNiveau(const TArticleXi_* AArticle) const {
    return AArticle->FEtatTransaction == FMarque + 1 || AArticle->FEtatTransaction == FMarque + 2;
  }
  bool EstCree(const TArticleXi_* AArticle) const {
    return AArticle->FEtatTransaction == FMarque + 1;
  }
  // A deleted article: released at once when created here, else kept for a rollback.
  void Liberer(TArticleXi_* AArticle);
  // Clearing releases the articles created here at once.
  void ViderCrees();

  // The level's part of a commit into AEnglobant (null for the outermost level) and of a
  // rollback.
  void Valider(TInfosTransaction* AEnglobant);
  void Annuler();

  TSauvegardeXi& Sauvegarde() const { return *FSauvegarde; }
  std::unique_ptr<TSauvegardeXi> ExtraireSauvegarde() { return std::move(FSauvegarde); }
  int32_t Marque() const { return FMarque; }
  int32_t NbBackups() const { return FBackups.Nombre; }

 private:
  TCustomXi* FTable;
  std::unique_ptr<TSauvegardeXi> FSauvegarde;
  int32_t FMarque;
  TypeListe<TArticleXi_*> FBackups;
  TypeListe<TArticleXi_*> FCrees;
  TypeListe<TArticleXi_*> FSupprimes;
};
