#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "CommunProduits/Affichage/Controles/DonneesSkin.h"
#include "CommunProduits/Application/GestionGlobaleEvenements.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// The console's skin service. Made once by the GUI application's start step: it activates the
// visual style the library options choose (the built-in theme resource "THEME_KZ" or
// "THEME_KZSOMBRE", or a theme file, refused with EStyleEngineException: the start fails), owns
// the skin data 0 ("Citrouille") and 1 ("NEUTRE") and offers the two catalogues of named colour
// sets. Given the process's event manager, a new window colour set told through it recolours
// skin 1.
//
// Thread: main thread.
class TGestionSkin final : public TImplemente<TObjetInterfacable, IGestionSkin> {
 public:
  KZ_CLASSE(TGestionSkin, TObjetInterfacable)
  // AEvenements may be null.
  explicit TGestionSkin(IPtr<IGestionGlobaleEvenements> AEvenements);

  TKzSkinData* GetSkinData(int32_t ANumero) override;
  void AppliquerSkin(TControl* AControle, int32_t ANumero) override;
  TJeuxCouleurs GetJeuCouleursSkin(int32_t ANumero) override;
  TJeuxCouleurs GetJeuCouleurs(int32_t ANumero) override;
  void SetJeuCouleurs(int32_t ANumero, const TJeuxCouleurs& AJeu) override;
  int32_t NbJeuxCouleurs() override;
  String NomJeuCouleurs(int32_t AIndex) override;
  bool ChercherJeuCouleurs(StringView ANom, TJeuxCouleurs& AJeu) override;
  TJeuxCouleurs JeuCouleurs(int32_t AIndex) override;
  int32_t NbJeuxCouleursSecondaires() override;
  String NomJeuCouleursSecondaire(int32_t AIndex) override;
  bool ChercherJeuCouleursSecondaire(StringView ANom, TJeuxCouleurs& AJeu) override;
  TJeuxCouleurs JeuCouleursSecondaire(int32_t AIndex) override;
  TJeuxCouleurs GetJeuCouleursFenetre() override;
  void SetJeuCouleursFenetre(const TJeuxCouleurs& AJeu) override;
  uint8_t GetTaille() override;
  void SetTaille(uint8_t ATaille) override;

 protected:
  ~TGestionSkin() override;

 private:
  using TCatalogue = std::vector<TJeuxCouleurs>;

  static void ActiverStyle();
  // Frees the skin data of the number, if any, and puts new ones there.
  void PlacerSkinData(int32_t ANumero);
  void SurJeuCouleursFenetreChange(TJeuxCouleurs AJeu);
  TJeuCouleursFenetreChangeEvent Abonne() {
    return {this, &TGestionSkin::SurJeuCouleursFenetreChange};
  }

  TJeuxCouleurs FJeuCouleursFenetre;
  std::vector<TKzSkinData*> FSkinData;  // owned; slots may be null
  TCatalogue FCatalogue;
  TCatalogue FCatalogueSecondaire;
  std::map<int32_t, TJeuxCouleurs> FJeuxParNumero;
  IPtr<IGestionGlobaleEvenements> FEvenements;
  uint8_t FTaille = 4;
};

// The catalogues' order: the names compared in the user's locale, letter case counting;
// negative, 0 or positive.
int ComparerJeuxCouleurs(const TJeuxCouleurs& A, const TJeuxCouleurs& B);
