#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "CommunProduits/Affichage/Dessin/DescripteursGlyphes.h"
#include "CommunProduits/Affichage/Selection/ContenuSelec.h"
#include "CommunProduits/Affichage/Selection/KzSelec.h"

class TControl;
class TGraphic;

// The lines of a short enumeration, one column, read-only: line i is value i, with its label
// (several text lines joined by CR LF), hint, image and icon-font glyph. An array shorter than
// the labels gives nothing to the lines beyond it. Images stay the caller's. Main thread.
class TContenuSelecEnum : public TContenuSelecSimple {
 public:
  KZ_CLASSE(TContenuSelecEnum, TContenuSelecSimple)
  TContenuSelecEnum(std::span<const String> ALibelles, std::span<const String> AHints,
                    std::span<TGraphic* const> AImages, std::span<const TypeInfoChar> AGlyphes,
                    StringView ATitreColonne);

  // Images and glyphs sit at the right edge of their cells when some line has neither.
  bool GetImagesADroite() const { return FImagesADroite; }
  int32_t GetNombre() const { return static_cast<int32_t>(FLibelles.size()); }
  // The longest text line of the labels on the list's font, with its line's image and a margin.
  int32_t CalculerLargeurIdeale(TListeSelec* AListe);

  String GetTexteCellule(TListeSelec* AListe, int32_t ACol, int32_t ALigne) override;
  TGraphic* GetImageCellule(TListeSelec* AListe, int32_t ACol, int32_t ALigne,
                            TypeOptionsAffichageImageCellule& AOptions) override;
  TypeInfoChar GetCaractereCellule(TListeSelec* AListe, int32_t ACol, int32_t ALigne,
                                   TypeOptionsAffichageImageCellule& AOptions) override;
  String GetTexteTitre(TListeSelec*, int32_t, TypeLigneTitre) override { return FTitreColonne; }
  String GetHintCellule(TListeSelec* AListe, int32_t ACol, int32_t ALigne,
                        bool& AForcer) override;
  // The title box unchecks all when all are checked, else checks all.
  bool GetLignesCocheTitre(TListeSelec* AListe, TypeEtatCoche AEtatTitre,
                           TypeLignesSelec& ALignes) override;
  TypeEtatCoche GetEtatCocheTitre(TListeSelec* AListe) override;

 private:
  std::vector<String> FLibelles;
  std::vector<String> FHintsLignes;
  std::vector<TGraphic*> FImages;
  std::vector<TypeInfoChar> FPlimFonts;
  String FTitreColonne;
  bool FImagesADroite = false;
};

// The ready-made dialogs of plain values. No instance.
class TSaisieStd {
 public:
  TSaisieStd() = delete;

  // The values of ALabels the user checks in a selection form beside ARectProtege, ASelection
  // checked at first; the form always waits for the answer. The checked values ascending, none
  // when cancelled; AModalResult the form's result. AControleParallele, the caller's, shows above
  // the list.
  static std::vector<int32_t> SaisirEnumerationsAvecRetourModalResult(
      StringView ATitre, std::span<const String> ALabels, std::span<const String> AHints,
      std::span<TGraphic* const> AGraphics, std::span<const TypeInfoChar> APlimFonts,
      const std::vector<int32_t>& ASelection, const TRect& ARectProtege,
      TypeOptionsSelec AOptionsFiche, TypeOptionsListeSelec AOptionsListe, StringView ATitreCol,
      TControl* AControleParallele, int32_t& AModalResult);
};
