/*
 * Puts off the choice of skin until construction is over: the constructors only record a skin
 * number and, for one of them, a caption, and AfterConstruction applies them. The skin data come
 * from the extension registry's skin service, and the skin holder's event is passed on by
 * SkinInitialise to OnPostInitSkinData.
 */
#include "CommunProduits/Affichage/Controles/FicheSkin.h"

#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"

TKzSkinData* SkinDataDuService(int32_t ASkin) {
  IPtr<IGestionSkin> service;
  if (!TSingletonDictionnaireExtensions::TryGet<IGestionSkin>(service) || !service) return nullptr;
  return service->GetSkinData(ASkin);
}

TKzSkinForm::TKzSkinForm(TCleComposant ACle, TComponent* AOwner, int32_t ASkin)
    : TAvecSkin(ACle, AOwner), FSkinDemande(ASkin) {}

TKzSkinForm::TKzSkinForm(TCleComposant ACle, TComponent* AOwner, TCreateNew)
    : TAvecSkin(ACle, AOwner, CreateNew), FSkinDemande(-1) {}

TKzSkinForm::TKzSkinForm(TCleComposant ACle, TComponent* AOwner, TCreateNew, StringView ACaption,
                         int32_t ASkin)
    : TAvecSkin(ACle, AOwner, CreateNew),
      FSkinDemande(ASkin),
      FCaptionDemandee(ACaption),
      FSansRessource(true) {}

void TKzSkinForm::InitialiserFiche() {
  TKzCustomForm::InitialiserFiche();
  // The handler has to be in place before AfterConstruction assigns the skin data, or that first
  // assignment would go untold.
  FSkin.SetOnInitialiseSkinData(TEventInitSkinData(this, &TKzSkinForm::SkinInitialise));
}

void TKzSkinForm::AfterConstruction() {
  TKzCustomForm::AfterConstruction();
  if (FSansRessource) SetCaption(FCaptionDemandee);
  // A negative number skips the lookup, and a null result leaves the holder as it was.
  if (FSkinDemande >= 0)
    if (TKzSkinData* donnees = SkinDataDuService(FSkinDemande)) FSkin.SetKzSkinData(donnees);
}

void TKzSkinForm::SkinInitialise(TKzSkinData* ASkinData) {
  if (OnPostInitSkinData) OnPostInitSkinData(ASkinData);
}
