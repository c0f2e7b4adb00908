#pragma once

#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"

// A 600 x 400 grid on a new shown form of the application, at AXFiche on the virtual desktop (100
// lies on the 96 dpi screen, 2000 on the 144 dpi one); the form owns it.
template <class T = TVeskListe>
T* GrilleSurFiche(int32_t AXFiche, THoteListe* AHote) {
  TForm* fiche = nullptr;
  Application()->CreateForm(fiche);
  fiche->SetBounds(AXFiche, 100, 700, 500);
  fiche->Show();
  auto* grille = CreerComposant<T>(fiche);
  grille->SetParent(fiche);
  grille->SetHote(AHote);
  grille->SetBounds(0, 0, 600, 400);
  return grille;
}
