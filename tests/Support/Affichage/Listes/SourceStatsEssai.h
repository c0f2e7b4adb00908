#pragma once

#include <array>
#include <span>
#include <vector>

#include "CommunProduits/Affichage/Listes/StatsListe.h"

// A statistics source without a list, for the statistics data's tests and benchmark: the list's
// side answers nothing, the computation is the source's own.
class TSourceStatsEssai final : public TGenStatsObject {
 public:
  bool ChargerCellulesColonne(TAbstractInfoColonneBase*) override { return false; }
  std::vector<TAbstractInfoColonneBase*> GetColonnes(String&, String&) override { return {}; }
  String GetNomCellule(TPoint) override { return {}; }
  TAbstractInfoColonneBase* GetColonne(int32_t) override { return nullptr; }
  std::array<String, 9> GetNomsNiveaux() override { return {}; }
  void RestaurerListe(TAbstractInfoColonneBase*, TAbstractInfoColonneBase*) override {}
  void SurlignerCellules(std::span<const TListCoord>) override {}

 protected:
  ~TSourceStatsEssai() override = default;
};
