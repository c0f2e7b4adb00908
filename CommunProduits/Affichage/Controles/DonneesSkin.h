#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Controles/TypesProgression.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Noyau/Composants.h"

// The settings a skin draws the console's windows with: its colour sets and the animation of the
// wait windows' gauge. Skin data belong to the skin service; holders only point to them. Main
// thread.

// The grey set "NEUTRE" ($E2E2E2, $DCDBD9, $776E6B, $4B4B4B) skins and tool bars start with.
TJeuxCouleurs JeuCouleursNeutre();

class TKzSkinData : public TComponent {
 public:
  KZ_CLASSE(TKzSkinData, TComponent)
  // The three sets start as "NEUTRE".
  TKzSkinData(TCleComposant ACle, TComponent* AOwner);

  // Copied whole, its name included; nobody is told.
  void SetJeuCouleurs(const TJeuxCouleurs& AJeu) { JeuCouleurs = AJeu; }

  TJeuxCouleurs JeuCouleurs;
  TJeuxCouleurs JeuCouleurs2;
  TJeuxCouleurs JeuCouleurs3;
  TProgressionAnimation AnimationJauge = atComboPapillon;
};

// The skin service, registered in the extension dictionary by the console's start-up; its other
// operations come with the console's shell services.
class IGestionSkin : public IInterface {
 public:
  static constexpr TGUID IID{"{963E875E-9014-4F46-8E76-BC030FBE1F9A}"};
  using Parent = IInterface;

  // The skin data of the skin number; another number raises the list's out-of-range error.
  virtual TKzSkinData* GetSkinData(int32_t ANumero) = 0;
};
