#pragma once

#include <string>

#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Plateforme/Moniteurs.h"
#include "CommunProduits/Affichage/Selection/KzSelec.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"
#include "tests/Support/Affichage/GestionSkinEssai.h"
#include "tests/Support/Affichage/Listes/CacheRessourcesEssai.h"

// The selection form's surroundings: the test skin service, the program's pictures, the two screens with a 40-pixel panel
// at the bottom of each work area, and the scripted steps of the loops the form runs.
class TFicheSelecEssai : public TEtapesModalesEssai {
 protected:
  static constexpr TRect kZone96{0, 0, 1920, 1040};
  static constexpr TRect kZone144{1920, 0, 3200, 760};

  TFicheSelecEssai() {
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionSkin::IID,
                                                       IPtr<IGestionSkin>(FSkins.get()));
    DefinirZoneTravailMoniteur(0, &kZone96);
    DefinirZoneTravailMoniteur(1, &kZone144);
  }
  ~TFicheSelecEssai() override {
    Application()->DestroyComponents();
    DefinirZoneTravailMoniteur(0, nullptr);
    DefinirZoneTravailMoniteur(1, nullptr);
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSkin::IID);
  }

  // The selection form shown at the front; null when none.
  static TKzSelec* SelecAffichee() {
    for (int32_t i = 0; i < Screen()->GetFormCount(); ++i)
      if (auto* fiche = dynamic_cast<TKzSelec*>(Screen()->GetForms(i)); fiche && fiche->GetVisible())
        return fiche;
    return nullptr;
  }
  static void Capturer(TWinControl& AControle, const std::string& ANom) {
    for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
    EXPECT_TRUE(EnregistrerCapturePng(
        AControle, String((DossierCaptures() / (ANom + ".png")).u16string())));
  }

  IPtr<TGestionSkinEssai> FSkins{Creer<TGestionSkinEssai>()};
  TCacheRessourcesEnregistre FCache;
};
