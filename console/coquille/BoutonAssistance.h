#pragma once

#include "CommunProduits/Affichage/Controles/DonneesSkin.h"
#include "CommunProduits/Affichage/Widgets/AspectEcranPrincipal.h"
#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"

// The main screens' "Assistance" button, in the window colour set of the skin service. Owned by a
// title panel, it places itself in the panel's second group once made. What its click opens is
// the screen's. Main thread.
class TBoutonAssistance final : public TBoutonSansImageEcranPrincipaux {
 public:
  KZ_CLASSE(TBoutonAssistance, TBoutonSansImageEcranPrincipaux)
  TBoutonAssistance(TCleComposant ACle, TComponent* AOwner, IPtr<IGestionSkin> ASkins);

  const IPtr<IGestionSkin>& GetGestionSkin() const { return FSkins; }

 protected:
  void AfterConstruction() override;

 private:
  TBoutonAssistance(TCleComposant ACle, TComponent* AOwner, IPtr<IGestionSkin> ASkins,
                    const TJeuxCouleurs& AJeu);

  IPtr<IGestionSkin> FSkins;
};
