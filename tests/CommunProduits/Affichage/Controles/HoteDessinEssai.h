#pragma once

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

// Draw controls on a white 300x60 bitmap, hosted by a window control of a shown form.
class THoteDessinEssai : public TBoucleFichesEssai {
 protected:
  THoteDessinEssai() {
    FFiche = CreerComposant<TForm>(Application());
    FFiche->SetBounds(20, 20, 320, 100);
    FHote = CreerComposant<TWinControl>(FFiche);
    FHote->SetParent(FFiche);
    FHote->SetBounds(0, 0, 300, 60);
    FFiche->Show();
    FBitmap.SetSize(300, 60);
    Canvas().GetBrush()->SetColor(clWhite);
    Canvas().FillRect({0, 0, 300, 60});
  }
  TCanvas& Canvas() { return *FBitmap.GetCanvas(); }

  TForm* FFiche = nullptr;
  TWinControl* FHote = nullptr;
  TBitmap FBitmap;
};
