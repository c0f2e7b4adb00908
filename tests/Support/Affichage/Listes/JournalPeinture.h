#pragma once

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Listes/ProceduresPeinture.h"
#include "CommunProduits/Base/String.h"

// The paint procedures a frame ran, in order: name, cell and returned rectangle.
class TJournalPeinture final : public TTracePeinture {
 public:
  struct TEntree {
    std::string Nom;
    TListCoord Cellule;
    TRect Rect;
  };
  std::vector<TEntree> Entrees;

  void Procedure(StringView ANom, TListCoord ACellule, const TRect& ARect) override {
    Entrees.push_back({EnUtf8(ANom), ACellule, ARect});
  }
  bool Contient(const std::string& ANom) const {
    for (const TEntree& entree : Entrees)
      if (entree.Nom == ANom) return true;
    return false;
  }
  // The procedures run for one cell, in order.
  std::vector<std::string> Procedures(TListCoord ACellule) const {
    std::vector<std::string> noms;
    for (const TEntree& entree : Entrees)
      if (entree.Cellule == ACellule) noms.push_back(entree.Nom);
    return noms;
  }
};
