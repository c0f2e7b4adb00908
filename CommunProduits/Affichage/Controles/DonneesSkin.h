#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Controles/TypesProgression.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Noyau/Composants.h"
#include "CommunProduits/Communication/Interlocuteurs/InvocateursMultiples.h"

// The settings a skin draws the console's windows with: its colour sets, the size setting and the
// animation of the wait windows' gauge. Skin data belong to the skin service; holders only point
// to them. Main thread.

class TControl;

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
  uint8_t Taille = 4;
};

// A new window colour set, told through the process-wide event manager's invoker of this type.
using TJeuCouleursFenetreChangeEvent = TDelegue<void(TJeuxCouleurs)>;

// The skin service, registered in the extension dictionary by the console's start-up: the
// numbered skin data, the colour sets stored by number and two catalogues of named sets.
class IGestionSkin : public IInterface {
 public:
  static constexpr TGUID IID{"{963E875E-9014-4F46-8E76-BC030FBE1F9A}"};
  using Parent = IInterface;

  // The skin data of the skin number (null for an empty slot); a number beyond the list raises
  // EListError.
  virtual TKzSkinData* GetSkinData(int32_t ANumero) = 0;
  // AControle must be skinnable (EIntfCastError otherwise); it and its skinnable children take
  // the skin data of the number.
  virtual void AppliquerSkin(TControl* AControle, int32_t ANumero) = 0;
  virtual TJeuxCouleurs GetJeuCouleursSkin(int32_t ANumero) = 0;
  // A number nothing was stored under raises EListError "Élément introuvable".
  virtual TJeuxCouleurs GetJeuCouleurs(int32_t ANumero) = 0;
  // Stored under the number, and the main set of the skin data of that number.
  virtual void SetJeuCouleurs(int32_t ANumero, const TJeuxCouleurs& AJeu) = 0;
  // The first catalogue: beyond its end, an empty name and the set "NEUTRE"; names compare
  // ignoring case.
  virtual int32_t NbJeuxCouleurs() = 0;
  virtual String NomJeuCouleurs(int32_t AIndex) = 0;
  virtual bool ChercherJeuCouleurs(StringView ANom, TJeuxCouleurs& AJeu) = 0;
  virtual TJeuxCouleurs JeuCouleurs(int32_t AIndex) = 0;
  // The second catalogue, the same way; beyond its end its set "Bleu".
  virtual int32_t NbJeuxCouleursSecondaires() = 0;
  virtual String NomJeuCouleursSecondaire(int32_t AIndex) = 0;
  virtual bool ChercherJeuCouleursSecondaire(StringView ANom, TJeuxCouleurs& AJeu) = 0;
  virtual TJeuxCouleurs JeuCouleursSecondaire(int32_t AIndex) = 0;
  // The window colour set: every skin data's third set.
  virtual TJeuxCouleurs GetJeuCouleursFenetre() = 0;
  virtual void SetJeuCouleursFenetre(const TJeuxCouleurs& AJeu) = 0;
  // The size setting every skin data copies.
  virtual uint8_t GetTaille() = 0;
  virtual void SetTaille(uint8_t ATaille) = 0;
};
