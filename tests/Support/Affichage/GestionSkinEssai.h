/*
 * Answers as the skin service from two skin objects held in an array, so a skin number is also an
 * array index. A colour set given to a skin is stored in that skin's object, while the window's
 * set lives in a field of its own. Questions about the main and secondary catalogues get a count
 * of zero, empty names, failed searches or the neutral set.
 */
#pragma once

#include <array>

#include "CommunProduits/Affichage/Controles/DonneesSkin.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// The skin service of the layer's tests: skins 0 and 1, no catalogue; the colour operations keep
// what they are given. The console's own service is tested with the console.
class TGestionSkinEssai final : public TImplemente<TObjetInterfacable, IGestionSkin> {
 public:
  TGestionSkinEssai() : TImplemente(true) {
    // Proprietaire is declared before Skins, so it already exists here; both skins get it as
    // owner, and the destructor destroys that owner alone.
    for (TKzSkinData*& skin : Skins) skin = CreerComposant<TKzSkinData>(Proprietaire);
  }
  ~TGestionSkinEssai() override { Detruire(Proprietaire); }

  // at() throws std::out_of_range for a number other than 0 or 1, negative ones included.
  TKzSkinData* GetSkinData(int32_t ANumero) override { return Skins.at(ANumero); }
  void AppliquerSkin(TControl* AControle, int32_t ANumero) override {
    (void)AControle;
    (void)ANumero;
  }
  TJeuxCouleurs GetJeuCouleursSkin(int32_t ANumero) override {
    return Skins.at(ANumero)->JeuCouleurs;
  }
  TJeuxCouleurs GetJeuCouleurs(int32_t ANumero) override { return GetJeuCouleursSkin(ANumero); }
  void SetJeuCouleurs(int32_t ANumero, const TJeuxCouleurs& AJeu) override {
    Skins.at(ANumero)->SetJeuCouleurs(AJeu);
  }
  int32_t NbJeuxCouleurs() override { return 0; }
  String NomJeuCouleurs(int32_t) override { return {}; }
  bool ChercherJeuCouleurs(StringView, TJeuxCouleurs&) override { return false; }
  TJeuxCouleurs JeuCouleurs(int32_t) override { return JeuCouleursNeutre(); }
  int32_t NbJeuxCouleursSecondaires() override { return 0; }
  String NomJeuCouleursSecondaire(int32_t) override { return {}; }
  bool ChercherJeuCouleursSecondaire(StringView, TJeuxCouleurs&) override { return false; }
  TJeuxCouleurs JeuCouleursSecondaire(int32_t) override { return JeuCouleursNeutre(); }
  TJeuxCouleurs GetJeuCouleursFenetre() override { return JeuFenetre; }
  void SetJeuCouleursFenetre(const TJeuxCouleurs& AJeu) override { JeuFenetre = AJeu; }
  uint8_t GetTaille() override { return 4; }
  void SetTaille(uint8_t) override {}

  TComponent* Proprietaire = CreerComposant<TComponent>(nullptr);
  std::array<TKzSkinData*, 2> Skins{};
  TJeuxCouleurs JeuFenetre;
};
