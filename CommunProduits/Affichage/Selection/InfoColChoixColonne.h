#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "CommunProduits/Affichage/Listes/ColonnesListe.h"
#include "CommunProduits/Affichage/Listes/I_FicheCPColonne.h"

class TKzPngImage;

// A column of the column chooser's two lists: each row is a column of the customised list, found
// at each paint through the chooser. The column named "1" shows the short label, the one named
// "2" the long label with its decorations: the Sigma of cumulable columns, bold with the level's
// picture for the cumulated ones, the colour box or palette, red for a column always visible,
// grey for a hidden one, a dark total cell for a column fixed at the right. Main thread.
class TInfoColonneChoixColonne : public TInfoColonne {
 public:
  KZ_CLASSE(TInfoColonneChoixColonne, TInfoColonne)
  // AFicheCP is not counted: the column lives in the chooser's own panel, so never longer than
  // the chooser, and a counted reference would keep a chooser never closed alive forever.
  // ALargeur at 96 dpi.
  TInfoColonneChoixColonne(IFicheCPChoixColonne* AFicheCP, TypeListeSelection AZone,
                           StringView ANom, StringView ATitre, int32_t ALargeur);
  ~TInfoColonneChoixColonne() override;

  // ARow: the data row, from 1 (the lists have one title row).
  void DessinerCellule(int32_t ACol, int32_t ARow, TRect& ARect, TListQovDrawState AState) override;
  // ARect filled with ACouleur inside a black frame; the canvas's brush and pen are kept.
  void DessinerCouleur(const TRect& ARect, TColor ACouleur);
  // The picture (glyph) at the left of ARect, whose left edge then moves right of it.
  void DessinerImage(TGraphic* AImage, TRect& ARect, TListQovDrawState AState);
  void DessinerPictoCellule(const TypeInfoChar& AGlyphe, TRect& ARect, TListQovDrawState AState);
  void DessinerLibelleLong(TListQovDrawState AState, int32_t ARow, TRect ARect, const String& ANom);

  TypeListeSelection GetZone() const { return FZone; }

 private:
  // The picture of cumul level ANiveau (1 to 10), the first of its resource's six states, made
  // on first use.
  TKzPngImage* ImageNiveau(int32_t ANiveau);

  TypeListeSelection FZone;
  TGraphic* FImgCouleur;         // the image cache's
  TGraphic* FImageSigma;         // the image cache's
  TGraphic* FImageSigmaInactif;  // the image cache's
  std::array<std::unique_ptr<TKzPngImage>, 10> FImageDeployer;
  IFicheCPChoixColonne* FFicheCPChoixColonne;
};
