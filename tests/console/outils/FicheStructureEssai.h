#pragma once

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"

// A shown form with one control of each mark the structure spy sets:
//   FicheEssai
//   ├ Panneau: Bouton, a label without name, Cache (hidden) holding DansCache
//   ├ Debordant, sticking out left of the form
//   ├ Titre, a title panel holding Delegue, which it does not place
//   ├ Inactif, disabled
//   └ Seul, whose only child Client is aligned alClient
struct TFicheStructureEssai {
  TForm* Fiche = nullptr;
  TPanel* Panneau = nullptr;
  TKzButton* Bouton = nullptr;
  TKzLabel* SansNom = nullptr;
  TPanel* Cache = nullptr;
  TKzButton* DansCache = nullptr;
  TKzButton* Debordant = nullptr;
  TKzPanelTitre* Titre = nullptr;
  TKzButton* Delegue = nullptr;
  TKzButton* Inactif = nullptr;
  TPanel* Seul = nullptr;
  TPanel* Client = nullptr;

  TFicheStructureEssai() {
    Fiche = CreerComposant<TForm>(Application(), CreateNew);
    Fiche->SetName(u"FicheEssai");
    Fiche->SetBounds(40, 40, 600, 400);
    Panneau = Controle<TPanel>(Fiche, u"Panneau", {10, 10, 200, 150});
    Bouton = Controle<TKzButton>(Panneau, u"Bouton", {5, 5, 80, 25});
    SansNom = Controle<TKzLabel>(Panneau, u"", {5, 40, 80, 20});
    Cache = Controle<TPanel>(Panneau, u"Cache", {5, 70, 100, 60});
    DansCache = Controle<TKzButton>(Cache, u"DansCache", {5, 5, 60, 25});
    Cache->SetVisible(false);
    Debordant = Controle<TKzButton>(Fiche, u"Debordant", {-30, 200, 80, 25});
    Titre = Controle<TKzPanelTitre>(Fiche, u"Titre", {250, 10, 300, 30});
    Delegue = Controle<TKzButton>(Titre, u"Delegue", {100, 2, 60, 24});
    Inactif = Controle<TKzButton>(Fiche, u"Inactif", {250, 60, 80, 25});
    Inactif->SetEnabled(false);
    Seul = Controle<TPanel>(Fiche, u"Seul", {250, 100, 200, 100});
    Client = Controle<TPanel>(Seul, u"Client", {0, 0, 10, 10});
    Client->SetAlign(alClient);
    Fiche->Show();
    Application()->ProcessMessages();
  }

  template <class T>
  T* Controle(TWinControl* AParent, StringView ANom, TRect ABornes) {
    auto* controle = CreerComposant<T>(Fiche);
    if (!ANom.empty()) controle->SetName(ANom);
    controle->SetParent(AParent);
    controle->SetBounds(ABornes.Left, ABornes.Top, ABornes.Right, ABornes.Bottom);
    return controle;
  }
};
