#include "CommunProduits/Xi/TransactionXi.h"

#include "CommunProduits/Xi/CustomXi.h"

TInfosTransaction::TInfosTransaction(TCustomXi* ATable, std::unique_ptr<TSauvegardeXi> ASauvegarde)
    : FTable(ATable), FSauvegarde(std::move(ASauvegarde)) {
  const TInfosTransaction* englobant = FSauvegarde->Etat.FInfosTransaction;
  FMarque = englobant ? englobant->FMarque + PasMarque : PasMarque;
}

TInfosTransaction::~TInfosTransaction() = default;

void TInfosTransaction::NoterCreation(TArticleXi_* AArticle) {
  AArticle->FEtatTransaction = FMarque + 1;
  FCrees.Ajouter(AArticle);
}

void TInfosTransaction::NoterBackup(TArticleXi_* AArticle, TArticleXi_* ABackup) {
  ABackup->FEtatTransaction = AArticle->FEtatTransaction;
  AArticle->FEtatTransaction = FMarque + 2;
  ABackup->FLienBackup = AArticle;
  FBackups.Ajouter(ABackup);
}

void TInfosTransaction::Liberer(TArticleXi_* AArticle) {
  if (EstCree(AArticle)) {
    FCrees.Retirer(AArticle, true);
    FTable->DetruireArticle(AArticle);
  } else {
    FSupprimes.Ajouter(AArticle);
  }
}

void TInfosTransaction::ViderCrees() { FCrees.Vider(); }

void TInfosTransaction::Valider(TInfosTransaction* AEnglobant) {
  for (TArticleXi_* backup : FBackups) {
    TArticleXi_* article = backup->FLienBackup;
    article->FEtatTransaction = backup->FEtatTransaction;
    if (!AEnglobant || AEnglobant->EstDeCeNiveau(article)) {
      FTable->DetruireBackup(backup);
    } else {
      AEnglobant->FBackups.Ajouter(backup);
      article->FEtatTransaction = AEnglobant->FMarque + 2;
    }
  }
  for (TArticleXi_* article : FSupprimes) {
    if (AEnglobant)
      AEnglobant->Liberer(article);
    else
      FTable->DetruireArticle(article);
  }
  for (TArticleXi_* article : FCrees) {
    if (AEnglobant)
      AEnglobant->NoterCreation(article);
    else
      article->FEtatTransaction = -2;
  }
}

void TInfosTransaction::Annuler() {
  const TypeDescriptionContenu& description = FTable->Description();
  for (TArticleXi_* backup : FBackups) {
    TArticleXi_* article = backup->FLienBackup;
    description.ProcCopie(FTable->AdresseContenu(backup), FTable->AdresseContenu(article));
    article->FEtatTransaction = backup->FEtatTransaction;
    FTable->DetruireBackup(backup);
  }
  for (TArticleXi_* article : FCrees) FTable->DetruireArticle(article);
}
