#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "CommunProduits/Affichage/Controles/ControlesPicto.h"
#include "CommunProduits/Affichage/Dessin/DescripteursGlyphes.h"
#include "CommunProduits/Objets/Modele/Possede.h"
#include "CommunProduits/Objets/TypeInfo/Ensembles.h"

// A horizontal bar of zones laid out proportionally to their values, at a fixed width, evenly
// beside an optional side button, or as a row of days; zones carry a colour, hatching, caption,
// number and glyph, and are selected by click, by a drag over a range or by toggling. Main thread.

enum TZoneState : uint8_t { zsSelected, zsDisabled, zsInvisible, zsFerie };
KZ_DECRIRE_ENUMERATION(TZoneState, zsSelected, zsDisabled, zsInvisible, zsFerie)
using TZoneStates = TEnsembleDe<TZoneState>;

struct TZoneRect {
  // Computed by each paint.
  TRect FRect;
  TColor FColor = 0;
  String FCaption;
  TAlignment FPicHAlign = taCenter;
  TAlignment FTxtHAlign = taCenter;
  String FNumCaption;
  String FHint;
  TypeInfoChar FPlimFont = TypeInfoChar::Empty();
  TZoneStates FStates;
  double FValue = 0;
  int32_t FNumeroAffiche = 0;
  // bsClear: not filled; a hatch over the fill otherwise.
  TBrushStyle FBrushStyle = bsSolid;
  TColor FHatchColor = clBlack;
  uint32_t FNumero = 0;
  int32_t FTag = 0;
  TObject* FData = nullptr;
};

// Styles and selection modes.
inline constexpr uint8_t kStyleProportionnel = 0;
inline constexpr uint8_t kStyleLargeurFixe = 1;
inline constexpr uint8_t kStyleRegulier = 2;
inline constexpr uint8_t kStyleJours = 3;
inline constexpr uint8_t kSelectionAucune = 0;
inline constexpr uint8_t kSelectionSeule = 1;
inline constexpr uint8_t kSelectionPlage = 2;
inline constexpr uint8_t kSelectionBascule = 3;

using TZoneMouseUp = std::function<void(TObject* ASender, int32_t ARang)>;
using TSelectionZones =
    std::function<void(TObject* ASender, int32_t AFirst, int32_t ALast, bool ASelected)>;

class TDrawZoneRects : public TDrawControl {
 public:
  KZ_CLASSE(TDrawZoneRects, TDrawControl)
  TDrawZoneRects(TWinControl* AHote, TCanvas* ACanvas, TCanvas* ACanvasSurvol, bool AModeSurvol,
                 TCursor ACurseur);

  std::vector<TZoneRect>& GetZones() { return FZones; }
  // The first zone at the point, -1 over none or over a disabled or invisible one.
  int32_t ZoneEn(int32_t AX, int32_t AY) const;
  void SelectionnerSeul(int32_t ARang);
  void RecalculerNumeros();
  void SetStyle(uint8_t AStyle) { FStyle = AStyle; }
  void SetModeSelection(uint8_t AMode) { FModeSelection = AMode; }
  void SetAfficherNumeros(bool AValeur);
  void SetTexteLargeur(StringView ATexte) { FTexteLargeur = String(ATexte); }
  void SetLargeurMax(int32_t ALargeur) { FLargeurMax = ALargeur; }
  void SetCouleursJours(TColor APaire, TColor AImpaire, TColor AIndisponible);
  // Style 2's button after the zones; owned.
  void SetControleAnnexe(TPossede<TDrawPictoClass> AControle) {
    FControleAnnexe = std::move(AControle);
  }
  TDrawPictoClass* GetControleAnnexe() const { return FControleAnnexe.get(); }
  double GetTotal() const { return FTotal; }
  // Whether the last paint drew the overflow mark.
  bool GetDebordement() const { return FDebordement; }

  int32_t GetWidth() override;
  int32_t GetHeight() override;
  int32_t GetPreferredWidth() override;
  TCursor GetCursorAt(int32_t AX, int32_t AY, TCursor ADefaut) override;
  bool AjusterPoint(int32_t& AX, int32_t& AY) override;
  String GetHintAt(int32_t AX, int32_t AY) override;
  void MouseEnter() override { FRangSurvol = -1; }
  void MouseLeave() override;
  void MouseDown(TShiftState AShift, int32_t AX, int32_t AY) override;
  void MouseMove(TShiftState AShift, int32_t AX, int32_t AY) override;
  bool MouseUp(TShiftState AShift, int32_t AX, int32_t AY) override;
  void Click() override;

  TZoneMouseUp OnZoneMouseUp;
  TSelectionZones OnSelection;

 protected:
  void Paint() override;

 private:
  // The zones' rectangles in R; the right edge of what they cover.
  int32_t Disposer(const TRect& ARect);
  TColor CouleurZone(size_t AIndex) const;
  void RemplirZone(TCanvas& ACanvas, const TZoneRect& AZone, TColor ACouleur);
  void DessinerContenu(TCanvas& ACanvas, const TZoneRect& AZone, TColor ACouleur);
  void Encadrer(const TRect& ARect, TColor ACouleur, TColor AInterieur);

  std::vector<TZoneRect> FZones;
  // Taken at the press, for a range selection.
  std::vector<TZoneRect> FZonesSauvees;
  int32_t FRangSurvol = -1;
  int32_t FRangAppui = -1;
  bool FAfficherNumeros = false;
  bool FNumerosARecalculer = false;
  double FTotal = 0;
  TColor FCouleurPaire = clWhite;
  TColor FCouleurImpaire = clWhite;
  TColor FCouleurIndisponible = clSilver;
  uint8_t FStyle = kStyleProportionnel;
  int32_t FLargeurMax = 0;
  int32_t FLargeurZone = 0;
  String FTexteLargeur;
  TPossede<TDrawPictoClass> FControleAnnexe;
  uint8_t FModeSelection = kSelectionAucune;
  bool FDebordement = false;
};

// A value without fraction as an integer, else in the general format with ADecimales digits after
// those of its integer part.
String FormatNombre(double AValeur, int32_t ADecimales);
