/*
 * Lets a test decide what a selection list displays and then check how it was painted. The test
 * fills the public maps, sets and callbacks first; the content's overrides answer from them during
 * the paint and fall back to a default where nothing was set. The paint procedures append an entry
 * to their log, then pass the same arguments to the base class, so recording does not alter the
 * drawing. Nothing here empties the logs, so a test that compares two paints must clear them in
 * between.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Listes/ProceduresPeinture.h"
#include "tests/CommunProduits/Affichage/Selection/ContenuSelecEssai.h"

// What the painting tests lend a selection frame: a content whose every cell's look the test
// sets, which records the texts it was asked; and paint procedures that record each call's
// arguments before painting as the grid's own.

class TContenuPeintureEssai : public TContenuCochesEssai {
 public:
  using TCellule = std::pair<int32_t, int32_t>;  // content column, line
  // When empty, the options reach the caller as they came in.
  std::function<void(int32_t, int32_t, TypeOptionsAffichageCellule&)> FOptions;
  // Plain pointers that are never freed here: the test owns the graphics and must keep them alive
  // as long as the list may paint.
  std::map<TCellule, TGraphic*> FImages;
  std::map<TCellule, TypeInfoChar> FGlyphes;
  std::map<TCellule, String> FTextes;
  // Shared by every cell that has an image; glyph cells share FOptionsGlyphe in the same way.
  TypeOptionsAffichageImageCellule FOptionsImage;
  TypeOptionsAffichageImageCellule FOptionsGlyphe;
  std::set<int32_t> FLignesCumul;
  std::set<int32_t> FGrandesCoches;
  // Takes the title line before the column, the reverse of the key order in FTitres. Its result
  // becomes that of GetOptionsAffichageTitre, which is true when no function is set.
  std::function<bool(TypeLigneTitre, int32_t, TypeOptionsAffichageTitre&)> FOptionsTitre;
  std::map<std::pair<int32_t, TypeLigneTitre>, String> FTitres;
  std::map<std::pair<int32_t, int32_t>, String> FTotaux;  // content column, bottom row
  std::vector<TCellule> FTextesDemandes;
  std::vector<TRect> FRectsTitrePerso;

  String GetTexteCellule(TListeSelec* AListe, int32_t ACol, int32_t ALigne) override {
    // Noted before the lookup, so set texts and inherited ones both appear, and a cell asked twice
    // appears twice.
    FTextesDemandes.emplace_back(ACol, ALigne);
    const auto texte = FTextes.find({ACol, ALigne});
    if (texte != FTextes.end()) return texte->second;
    return TContenuCochesEssai::GetTexteCellule(AListe, ACol, ALigne);
  }
  bool GetOptionsAffichageCellule(TListeSelec*, int32_t ACol, int32_t ALigne,
                                  TypeOptionsAffichageCellule& AOptions) override {
    if (FOptions) FOptions(ACol, ALigne, AOptions);
    return true;
  }
  TGraphic* GetImageCellule(TListeSelec*, int32_t ACol, int32_t ALigne,
                            TypeOptionsAffichageImageCellule& AOptions) override {
    const auto image = FImages.find({ACol, ALigne});
    if (image == FImages.end()) return nullptr;
    // Written only when the cell has an image; otherwise the caller's options stay untouched.
    AOptions = FOptionsImage;
    return image->second;
  }
  TypeInfoChar GetCaractereCellule(TListeSelec*, int32_t ACol, int32_t ALigne,
                                   TypeOptionsAffichageImageCellule& AOptions) override {
    const auto glyphe = FGlyphes.find({ACol, ALigne});
    // A default TypeInfoChar stands for a cell without a glyph, and AOptions is left alone.
    if (glyphe == FGlyphes.end()) return {};
    AOptions = FOptionsGlyphe;
    return glyphe->second;
  }
  bool EstLigneCumul(TListeSelec*, int32_t ALigne) override {
    return FLignesCumul.contains(ALigne);
  }
  bool AvecGrandeCoche(int32_t ALigne) override { return FGrandesCoches.contains(ALigne); }
  String GetTexteTitre(TListeSelec*, int32_t ACol, TypeLigneTitre ALigne) override {
    const auto titre = FTitres.find({ACol, ALigne});
    if (titre != FTitres.end()) return titre->second;
    return DepuisLatin1("Titre " + std::to_string(ACol) + "/" + std::to_string(ALigne));
  }
  void DessinerTitrePerso(TListeSelec*, TypeLigneTitre, int32_t, TCanvas*,
                          const TRect& ARect) override {
    // Draws nothing: the area stays as it was painted before, and only the rectangle is kept.
    FRectsTitrePerso.push_back(ARect);
  }
  bool GetOptionsAffichageTitre(TListeSelec*, TypeLigneTitre ALigne, int32_t ACol,
                                TypeOptionsAffichageTitre& AOptions) override {
    return FOptionsTitre ? FOptionsTitre(ALigne, ACol, AOptions) : true;
  }
  String GetTexteLigneFixeBas(TListeSelec*, int32_t ACol, int32_t ARow,
                              TypeOptionsAffichageCellule&) override {
    const auto total = FTotaux.find({ACol, ARow});
    if (total != FTotaux.end()) return total->second;
    // Column 3 of bottom row 0 gives "Total 3/0"; the options are not changed.
    return DepuisLatin1("Total " + std::to_string(ACol) + "/" + std::to_string(ARow));
  }
};

// One call of a paint procedure: its look arguments.
struct TAppelPeinture {
  // The recorders fill these fields by position, so a field inserted or moved here means changing
  // every push_back below. A field that a procedure has no argument for holds a neutral value.
  std::string Nom;
  String Texte;
  TFontStyles Style = 0;
  TColor Couleur = clNone;
  TAlignment Alignement = taLeftJustify;
  TypeCocheSelec Coche = csPasDeCoche;
  bool Petite = false;
  TRect Rect;
};

class TProceduresEnregistrees final : public TProceduresPeinture {
 public:
  // In call order, each entry being added before its painting starts.
  std::vector<TAppelPeinture> Appels;

  // The first call of that name; an empty one when there is none.
  TAppelPeinture Premier(const std::string& ANom) const {
    // Returns a copy, which stays valid when later calls make the vector grow. Later calls of the
    // same name have to be read from Appels directly.
    for (const TAppelPeinture& appel : Appels)
      if (appel.Nom == ANom) return appel;
    return {};
  }
  // Relies on the empty entry having an empty Nom, so each recorder must give a name.
  bool Appelee(const std::string& ANom) const { return !Premier(ANom).Nom.empty(); }

  TRect FillStdCell(TVeskListe& AGrille, const TRect& ARect, TListQovDrawState AState) override {
    Appels.push_back({"FillStdCell", {}, 0, clNone, taLeftJustify, csPasDeCoche, false, ARect});
    return TProceduresPeinture::FillStdCell(AGrille, ARect, AState);
  }
  TRect DrawStdCell(TVeskListe& AGrille, const TRect& ARect, StringView ATexte,
                    TListQovDrawState AState, TAlignment AAlignement, TFontStyles AStyle,
                    TColor APolice, TBrushStyle ABrosse, TVerticalAlignment AVertical,
                    int32_t AMarge) override {
    // The text is turned into a String so that the entry does not depend on the caller's view
    // after the call. State, brush, vertical alignment and margin are not recorded.
    Appels.push_back({"DrawStdCell", String(ATexte), AStyle, APolice, AAlignement, csPasDeCoche,
                      false, ARect});
    return TProceduresPeinture::DrawStdCell(AGrille, ARect, ATexte, AState, AAlignement, AStyle,
                                            APolice, ABrosse, AVertical, AMarge);
  }
  TRect DrawTotalCell(TVeskListe& AGrille, const TRect& ARect, StringView ATexte,
                      TListQovDrawState AState, TAlignment AAlignement, TypeTotalStyle ATotal,
                      TFontStyles AStyle, TColor APolice, TVerticalAlignment AVertical) override {
    Appels.push_back({"DrawTotalCell", String(ATexte), AStyle, APolice, AAlignement, csPasDeCoche,
                      false, ARect});
    return TProceduresPeinture::DrawTotalCell(AGrille, ARect, ATexte, AState, AAlignement, ATotal,
                                              AStyle, APolice, AVertical);
  }
  TRect DrawPicCell(TVeskListe& AGrille, const TRect& ARect, TKzPngImage* AImage,
                    TListQovDrawState AState, TAlignment AElement, TVerticalAlignment AVertical,
                    StringView ATexte, TAlignment ATexteAlign, TFontStyles AStyle, TColor APolice,
                    TBrushStyle ABrosse) override {
    // The alignment kept is that of the text, ATexteAlign, and not the picture's AElement.
    Appels.push_back({"DrawPicCell", String(ATexte), AStyle, APolice, ATexteAlign, csPasDeCoche,
                      false, ARect});
    return TProceduresPeinture::DrawPicCell(AGrille, ARect, AImage, AState, AElement, AVertical,
                                            ATexte, ATexteAlign, AStyle, APolice, ABrosse);
  }
  TRect DrawPlimFontType(TVeskListe& AGrille, const TRect& ARect, const TypeInfoChar& AGlyphe,
                         TListQovDrawState AState, TAlignment AAlignement,
                         TVerticalAlignment AVertical, TColor AFond) override {
    // Neither the glyph nor the background colour is kept, so a test can check that a glyph was
    // drawn, where and with which alignment, but not which one.
    Appels.push_back({"DrawPlimFontType", {}, 0, clNone, AAlignement, csPasDeCoche, false, ARect});
    return TProceduresPeinture::DrawPlimFontType(AGrille, ARect, AGlyphe, AState, AAlignement,
                                                 AVertical, AFond);
  }
  TRect DrawStdHTML(TVeskListe& AGrille, const TRect& ARect, StringView AHtml,
                    TListQovDrawState AState, bool ATransparent) override {
    // Holds the HTML source as received, tags included, so a test must compare it with the markup
    // and not with the visible text.
    Appels.push_back({"DrawStdHTML", String(AHtml), 0, clNone, taLeftJustify, csPasDeCoche, false,
                      ARect});
    return TProceduresPeinture::DrawStdHTML(AGrille, ARect, AHtml, AState, ATransparent);
  }
  TRect DrawStdCoche(TVeskListe& AGrille, const TRect& ARect, TypeCocheSelec ACoche,
                     bool APetite) override {
    // The box's background is drawn first, without a box: not a glyph.
    if (ACoche != csPasDeCoche)
      Appels.push_back({"DrawStdCoche", {}, 0, clNone, taCenter, ACoche, APetite, ARect});
    return TProceduresPeinture::DrawStdCoche(AGrille, ARect, ACoche, APetite);
  }
  TRect DrawStdCocheTitle(TVeskListe& AGrille, const TRect& ARect,
                          TypeCocheSelec ACoche) override {
    // Unlike DrawStdCoche, this records csPasDeCoche too, so an entry here does not prove that a
    // box was drawn: check Coche as well.
    Appels.push_back({"DrawStdCocheTitle", {}, 0, clNone, taCenter, ACoche, false, ARect});
    return TProceduresPeinture::DrawStdCocheTitle(AGrille, ARect, ACoche);
  }
};
