#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Base/Format.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/Listes/CacheRessourcesEssai.h"
#include "tests/Support/Affichage/Listes/GrilleEssai.h"
#include "tests/Support/Affichage/Listes/TablePeinte.h"

inline String Lettre(int32_t AIndex) { return String(1, static_cast<char16_t>(u'A' + AIndex)); }

// A grid on a shown form over articles "r1".."rN" of a painted table, its columns "A", "B", ...
// showing "<letter><rank>" unless Cellule fills them; 20-pixel rows. THote: the test's host.
template <class THote>
class TGrilleLettresEssai : public TBoucleFichesEssai {
 protected:
  void SetUp() override {
    TCustomXi::ReinitialiserCompteurBases();
    FTable = Creer<TTablePeinte>();
  }
  void TearDown() override {
    Application()->DestroyComponents();
    Detruire(FTable);
  }
  // AAvantLiaison runs on the grid before it is bound to the table.
  TVeskListe* GrilleLettres(int32_t AColonnes, int32_t ANombre, int32_t ALargeurColonne,
                            int32_t AFixedCols, int32_t AFixedRows,
                            const std::function<void(TVeskListe&)>& AAvantLiaison = {}) {
    for (int32_t i = 1; i <= ANombre; ++i)
      FArticles.push_back(FTable->Ajouter(u"r" + Format(u"%d", {i}), i));
    FTable->Afficher();
    FGrille = GrilleSurFiche(100, &FHote);
    FGrille->SetDefaultRowHeight(20);
    for (int32_t c = 0; c < AColonnes; ++c)
      FGrille->AjouterColonne(new TColonneFonction(
          Lettre(c), ALargeurColonne, [this, c](uint32_t ANumero, TypeInfosCell& AInfo) {
            const int32_t rang = RangArticle(ANumero);
            if (Cellule) return Cellule(c, rang, AInfo);
            AInfo.CreateStd(Lettre(c) + Format(u"%d", {rang}), taLeftJustify, u"");
            return true;
          }));
    FGrille->SetFixedRows(AFixedRows);
    FGrille->SetFixedCols(AFixedCols);
    if (AAvantLiaison) AAvantLiaison(*FGrille);
    LierTable(*FGrille, FTable);
    return FGrille;
  }
  int32_t RangArticle(uint32_t ANumero) const {
    for (size_t k = 0; k < FArticles.size(); ++k)
      if (FArticles[k] == ANumero) return static_cast<int32_t>(k) + 1;
    return 0;
  }

  std::function<bool(int32_t ACol, int32_t ARang, TypeInfosCell& AInfo)> Cellule;
  std::vector<uint32_t> FArticles;
  THote FHote;
  TTablePeinte* FTable = nullptr;
  TVeskListe* FGrille = nullptr;
  // The picture and check-box cells read their pictures from the image cache.
  TCacheRessourcesEnregistre FCacheImages;
};
