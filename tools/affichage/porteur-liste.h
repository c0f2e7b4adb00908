#pragma once

#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Listes/GrilleListe.h"

// Keeps what a demo list's host does not own: column objects shown outside the grid, and the
// table, which it frees once the grid let it go. Owned by the page's parent.
class TPorteurListe final : public TComponent {
 public:
  KZ_CLASSE(TPorteurListe, TComponent)
  TPorteurListe(TCleComposant ACle, TComponent* AOwner) : TComponent(ACle, AOwner) {}
  void Porter(TVeskListe* AGrille, TObject* ATable) {
    FGrille = AGrille;
    FTable = ATable;
    FGrille->FreeNotification(this);
  }
  std::vector<std::unique_ptr<TAbstractInfoColonne>> Colonnes;

 protected:
  void Notification(TComponent* AComponent, TOperation AOperation) override {
    TComponent::Notification(AComponent, AOperation);
    if (AOperation == opRemove && AComponent == FGrille) FGrille = nullptr;
  }
  void AvantDestruction() override {
    if (FGrille) FGrille->LibererInterfaceur();
    Detruire(FTable);
    TComponent::AvantDestruction();
  }

 private:
  TVeskListe* FGrille = nullptr;
  TObject* FTable = nullptr;
};
