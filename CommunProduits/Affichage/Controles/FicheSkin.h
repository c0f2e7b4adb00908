#pragma once

#include "CommunProduits/Affichage/Controles/FicheBase.h"
#include "CommunProduits/Affichage/Controles/Skinnable.h"

// The skinned form the console's windows derive from: the base form with a skin holder, given the
// skin data of a skin number by the skin service once made. Main thread.
class TKzSkinForm : public TAvecSkin<TKzCustomForm> {
 public:
  KZ_CLASSE(TKzSkinForm, TKzCustomForm)
  // Skin 1.
  TKzSkinForm(TCleComposant ACle, TComponent* AOwner) : TKzSkinForm(ACle, AOwner, 1) {}
  TKzSkinForm(TCleComposant ACle, TComponent* AOwner, int32_t ASkin);
  // Bare, no skin data.
  TKzSkinForm(TCleComposant ACle, TComponent* AOwner, TCreateNew);
  // Built in code: bare, then its caption and the skin data of ASkin.
  TKzSkinForm(TCleComposant ACle, TComponent* AOwner, TCreateNew, StringView ACaption,
              int32_t ASkin);

  // Each time skin data are assigned, with the skin data object as Sender.
  TNotifyEvent OnPostInitSkinData;

 protected:
  void InitialiserFiche() override;
  void AfterConstruction() override;

 private:
  void SkinInitialise(TKzSkinData* ASkinData);

  int32_t FSkinDemande;  // -1: none
  String FCaptionDemandee;
  bool FSansRessource = false;
};

// The skin data of the skin number from the skin service; null without the service.
TKzSkinData* SkinDataDuService(int32_t ASkin);
