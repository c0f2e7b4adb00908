#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Listes/StatsListe.h"

class TVeskListe;

// The statistics source over one list: it hands out the list's shown columns and their cells, and
// shows the statistics' answers in the list (highlighted columns, framed cells). The host makes it
// when it enters its statistics mode and releases it when it leaves. Main thread.
class TGenStatsObjectListe final : public TGenStatsObject {
 public:
  KZ_CLASSE(TGenStatsObjectListe, TGenStatsObject)
  // AListe is not owned and outlives the source.
  explicit TGenStatsObjectListe(TVeskListe& AListe) : FListe(AListe) {}

  bool ChargerCellulesColonne(TAbstractInfoColonneBase* AColonne) override;
  std::vector<TAbstractInfoColonneBase*> GetColonnes(String& ANomTri1, String& ANomTri2) override;
  String GetNomCellule(TPoint APosition) override;
  // Raises std::out_of_range for an index outside the shown columns.
  TAbstractInfoColonneBase* GetColonne(int32_t AIndex) override;
  // "Niveau 1" to "Niveau 9", an entry replaced by the hint of the host's level button that
  // shows it; a button pointing outside the nine entries changes none.
  std::array<String, 9> GetNomsNiveaux() override;
  void RestaurerListe(TAbstractInfoColonneBase* AColonne,
                      TAbstractInfoColonneBase* AColonneSurlignee) override;
  // The first cell scrolled into view, the list repainted, then each cell framed on the frame
  // and the frame presented.
  void SurlignerCellules(std::span<const TListCoord> ACellules) override;

  // The frame around ARect in the accent colour and white, with its bands to the list's top and
  // left edges.
  static void DessinerCadreSurbrillance(TCanvas& ACanvas, const TRect& ARect, TColor AAccent);

 protected:
  ~TGenStatsObjectListe() override = default;

 private:
  // The grid column of a shown column; -1 when it is not shown.
  int32_t ColonneAffichee(const TAbstractInfoColonneBase* AColonne) const;

  TVeskListe& FListe;
};
