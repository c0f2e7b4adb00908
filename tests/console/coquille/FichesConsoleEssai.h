#pragma once

// The console's small dialogs under test: the console's skin service with the blue colour set,
// the image cache, modal steps, the dialog a step finds open, and grabs on either screen.

#include <gtest/gtest.h>

#include <string>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Widgets/CacheImages.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "console/coquille/GestionSkin.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"

class TFichesConsoleEssai : public TEtapesModalesEssai {
 protected:
  TFichesConsoleEssai() {
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionSkin::IID,
                                                       IPtr<IGestionSkin>(FSkins.get()));
    // The pictures of the resources, which the HTML views ask for by name.
    TSingletonDictionnaireExtensions::AjouterExtension(
        IGestionCacheImages::IID,
        CreerReference<IGestionCacheImages, TGestionCacheImages>(uint8_t{0}, false));
    TJeuxCouleurs bleu;
    EXPECT_TRUE(FSkins->ChercherJeuCouleurs(u"Bleu", bleu));
    FSkins->SetJeuCouleursFenetre(bleu);
  }
  ~TFichesConsoleEssai() override {
    Application()->DestroyComponents();
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionSkin::IID);
  }

  // The form of class T open now; null when none.
  template <class T>
  static T* FicheOuverte() {
    for (int32_t i = 0; i < Screen()->GetFormCount(); ++i)
      if (auto* fiche = dynamic_cast<T*>(Screen()->GetForms(i))) return fiche;
    return nullptr;
  }

  // AFiche shown on the screen of ADpi (96: the first, 144: the second) and grabbed into
  // captures/<ANom>-<ADpi>.png.
  static void Capturer(TCustomForm& AFiche, const std::string& ANom, int32_t ADpi) {
    AFiche.Show();
    AFiche.SetLeft(ADpi == 96 ? 100 : 2100);
    for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
    ASSERT_EQ(AFiche.GetCurrentPPI(), ADpi);
    const std::string nom = ANom + "-" + std::to_string(ADpi) + ".png";
    EXPECT_TRUE(EnregistrerCapturePng(AFiche, String((DossierCaptures() / nom).u16string())));
  }

  IPtr<TGestionSkin> FSkins{Creer<TGestionSkin>(nullptr)};
};
