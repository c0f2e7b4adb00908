#include "CommunProduits/Objets/Conteneurs/BTree.h"

#include <cassert>

using enum TypeGenreRollback;

void TJournalRollbackTree::AddClearRestore(PNode ARacine) {
  TOpRollback op = NouvelleOp(opRestore);
  op->EcrireDonnees(TypeDonneesRestore{ARacine->size, ARacine});
  NoterBackup(op);
}

BTreeSet::BTreeSet(int32_t ADegre, NodeComparer AComparer)
    : FParams(TreeParams::Creer(ADegre, AComparer)) {
  FAllocInner = std::make_unique<TAllocNodes>(FParams.innerSize, NbBlocsPremierChunk);
  FAllocLeaf = std::make_unique<TAllocNodes>(FParams.leafSize, NbBlocsPremierChunk);
  FParams.AllocInner = FAllocInner.get();
  FParams.AllocLeaf = FAllocLeaf.get();
  FRoot = AllouerNoeud(FParams, true);
}

BTreeSet::~BTreeSet() {
  LibererSousArbre(FParams, FRoot);
  FJournal.reset();
}

bool BTreeSet::Contains(uint32_t AVal) const {
  auto chercheur = [&](uint32_t AStocke) { return FParams.comparer(AStocke, AVal); };
  for (PNode node = FRoot;;) {
    int32_t index;
    if (node->Search(chercheur, index)) return true;
    if (node->isLeaf()) return false;
    node = node->children[index];
  }
}

LeafNodeRef BTreeSet::FindNodeRef(uint32_t ASearchVal) const {
  return FRoot->FindRef([&](uint32_t AStocke) { return FParams.comparer(AStocke, ASearchVal); });
}

uint32_t BTreeSet::FindNThElement(int32_t AN) const { return FRoot->FindNThElement(AN); }

void BTreeSet::Inserer(uint32_t AVal, const LeafNodeRef& ACurseur) {
  if (FJournal) FJournal->AddOp(opDel, ACurseur.GetOrder(FRoot->size), static_cast<int32_t>(AVal));
  InsererValeur(FParams, FRoot, ACurseur, AVal);
}

void BTreeSet::Retirer(uint32_t AVal, const LeafNodeRef& ACurseur) {
  if (FJournal)
    FJournal->AddOp(opInsert, ACurseur.GetOrder(FRoot->size), static_cast<int32_t>(AVal));
  SupprimerValeur(FParams, FRoot, ACurseur);
}

bool BTreeSet::Add(uint32_t AVal) {
  const LeafNodeRef curseur = FindNodeRef(AVal);
  if (curseur.found) return false;
  Modification();
  Inserer(AVal, curseur);
  return true;
}

bool BTreeSet::Remove(uint32_t AVal) {
  const LeafNodeRef curseur = FindNodeRef(AVal);
  if (!curseur.found) return false;
  Modification();
  Retirer(AVal, curseur);
  return true;
}

void BTreeSet::InsererA(uint32_t AVal, const LeafNodeRef& ACurseur) {
  Modification();
  Inserer(AVal, ACurseur);
}

void BTreeSet::RetirerA(uint32_t AVal, const LeafNodeRef& ACurseur) {
  Modification();
  Retirer(AVal, ACurseur);
}

void BTreeSet::Clear() {
  Modification();
  if (FJournal && !FJournal->TransactionCourante()->FullBackup)
    FJournal->AddClearRestore(FRoot);
  else
    LibererSousArbre(FParams, FRoot);
  FRoot = AllouerNoeud(FParams, true);
}

void BTreeSet::InitTrans() {
  if (!FJournal) {
    FJournal = std::make_unique<TJournalRollbackTree>();
    FJournal->SetBackupMemFree(
        [this](void* ARacine) { LibererSousArbre(FParams, static_cast<PNode>(ARacine)); });
  }
  FJournal->InitNewTrans();
}

void BTreeSet::Commit() {
  assert(FJournal && "commit without a transaction");
  if (FJournal->NbTrans() == 1)
    FJournal.reset();
  else
    FJournal->ValiderNiveau();
}

void BTreeSet::Rollback() {
  assert(FJournal && "rollback without a transaction");
  Modification();
  std::unique_ptr<TJournalRollbackTree> journal = std::move(FJournal);
  const bool dernier = journal->NbTrans() == 1;
  journal->Rembobiner([this](TOpRollback AOp) {
    switch (AOp->Genre) {
      case opDel:
        SupprimerValeur(FParams, FRoot,
                        FRoot->FindNThRef(AOp->LireDonnees<TypeDonneesDeuxEntiers>().A));
        break;
      case opInsert: {
        const auto d = AOp->LireDonnees<TypeDonneesDeuxEntiers>();
        InsererValeur(FParams, FRoot, FRoot->FindNThRef(d.A), static_cast<uint32_t>(d.B));
        break;
      }
      case opRestore:
        LibererSousArbre(FParams, FRoot);
        FRoot = static_cast<PNode>(AOp->LireDonnees<TypeDonneesRestore>().Stockage);
        break;
      default:
        assert(false && "no such record in a tree journal");
    }
  });
  if (!dernier) FJournal = std::move(journal);
}
