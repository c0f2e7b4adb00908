#pragma once

#include <vector>

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Controles/InterfaceRechercheMenu.h"
#include "CommunProduits/Affichage/Plateforme/Menus.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Affichage/Widgets/RechercheIntelligente.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// The search over a long popup menu: a small window at the menu's point in which the user types
// part of an entry's caption and picks a result, whose click then runs. Main thread.

struct TEntreeRecherchable {
  String Texte;  // the caption without its first "&", after its parents' path and " > "
  TMenuItem* Item;
};

// The clickable entries under ARacine, depth first: visible, enabled leaves with a click handler,
// the menu's own search entry left out.
std::vector<TEntreeRecherchable> EntreesRecherchables(const TMenuItem& ARacine);

class TFicheRechercheMenu : public TKzSkinForm {
 public:
  KZ_CLASSE(TFicheRechercheMenu, TKzSkinForm)
  TFicheRechercheMenu(TCleComposant ACle, TComponent* AOwner, TPopupMenu* AMenu);

  TKzSmartSearch* Recherche() const { return FRecherche; }
  TKzFlatBoutonImage* BoutonFermer() const { return FBoutonFermer; }
  // The chosen entry's click after the window faded out; an entry no longer in the menu is not
  // clicked.
  void Valider(TObject* ASender);
  void Annuler(TObject* ASender);

 protected:
  void WndProc(TMessage& AMessage) override;
  void SurAffichage() override;

 private:
  TPopupMenu* FMenu;
  TKzSkinPanel* FPanneau = nullptr;
  TKzSmartSearch* FRecherche = nullptr;
  TKzFlatBoutonImage* FBoutonFermer = nullptr;
};

class TInstanciateurSearchPopupMenuItem final
    : public TImplemente<TObjetInterfacable, IInstanciateurSearchPopupMenuItem> {
 public:
  KZ_CLASSE(TInstanciateurSearchPopupMenuItem, TObjetInterfacable)
  TInstanciateurSearchPopupMenuItem() : TImplemente(true) {}

  // Shows the search window modally over AMenu and frees it; whether an entry was clicked.
  bool Chercher(TPopupMenu* AMenu) override;
};
