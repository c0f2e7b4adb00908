#pragma once

#include <string>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Listes/HoteListe.h"

// The least host a grid runs with in tests: it answers as a host without handlers, except for the
// fixed right columns and bottom rows given to it, and records the notifications it receives.
class THoteListeEssai : public THoteListe {
 public:
  // Widths of the right columns; a negative width is a right column without column object.
  std::vector<int32_t> LargeursDroite;
  // The right columns' column objects, when given.
  std::vector<TAbstractInfoColonne*> ColonnesDroite;
  std::vector<int32_t> HauteursBas;
  std::vector<std::string> Appels;
  // The column names of the sort criteria, criterion 1 first.
  std::vector<String> ColonnesTri;
  std::vector<std::pair<int32_t, int32_t>> Deplacements;

  void MettreAJourAscenseurs() override { Appels.push_back("ascenseurs"); }
  void RowHeightsChanged() override { Appels.push_back("hauteurs"); }
  void TopLeftChanged(TListCoord, TListCoord) override { Appels.push_back("topleft"); }
  int32_t NombreColonnesFixesDroite() const override {
    return static_cast<int32_t>(LargeursDroite.size());
  }
  bool LargeurColonneFixeDroite(int32_t AIndex, int32_t& ALargeur) const override {
    ALargeur = LargeursDroite[AIndex];
    return ALargeur >= 0;
  }
  TAbstractInfoColonne* ColonneFixeDroite(int32_t AIndex) const override {
    return AIndex < static_cast<int32_t>(ColonnesDroite.size()) ? ColonnesDroite[AIndex] : nullptr;
  }
  int32_t NombreLignesFixesBas() const override { return static_cast<int32_t>(HauteursBas.size()); }
  int32_t HauteurLigneFixeBas(int32_t AIndex) const override { return HauteursBas[AIndex]; }
  int32_t NombreTris() const override { return static_cast<int32_t>(ColonnesTri.size()); }
  String NomColonneTri(int32_t ACritere) const override { return ColonnesTri.at(ACritere - 1); }
  void ColonneDeplacee(int32_t AAncien, int32_t ANouvel) override {
    Deplacements.emplace_back(AAncien, ANouvel);
  }
  void QuitterModeStatistiques() override { Appels.push_back("statistiques"); }
  void SelectionChangee() override { Appels.push_back("selection"); }
  void SelectionBlocChangee() override { Appels.push_back("bloc"); }
  void SurDeploiement(bool ADeployer, uint32_t AArticle) override {
    Appels.push_back((ADeployer ? "deploiement " : "repli ") + std::to_string(AArticle));
  }
};
