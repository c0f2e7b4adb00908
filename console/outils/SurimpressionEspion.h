#pragma once

#include <cstdint>
#include <memory>

#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Widgets/InfosDebug.h"
#include "CommunProduits/Base/String.h"

class TKzTreeviewListe;

// The structure spy's overlay of the selected control's box model, and the debug information the
// control gives about itself. Main thread.

// The overlay modes, as listed in the spy.
inline constexpr int32_t kModeFilsDirects = 0;
inline constexpr int32_t kModeMargesPadding = 1;
inline constexpr int32_t kModeZoneCliente = 2;
inline constexpr int32_t kModeIdentiquesConteneur = 3;
inline constexpr int32_t kModeIdentiquesArbre = 4;
inline constexpr int32_t kModeSansSurimpression = 5;
inline constexpr int32_t kNombreModesSurimpression = 6;

// The colour of a control not really visible in modes 0 to 2.
inline constexpr TColor kCouleurSurimpressionMasquee = 0x008CFF;
inline constexpr uint8_t kOpaciteSurimpression = 150;

// A borderless, disabled window over the inspected form, painting its bitmap; it takes no input
// and does not follow the form when it moves.
class TWCtrlFrameRect : public TForm {
 public:
  KZ_CLASSE(TWCtrlFrameRect, TForm)
  TWCtrlFrameRect(TCleComposant ACle, TComponent* AOwner);

  // The spy's tree, where modes 3 and 4 find the nodes.
  void SetArbre(TKzTreeviewListe* AArbre) { FArbre = AArbre; }
  TKzTreeviewListe* GetArbre() const { return FArbre; }
  TBitmap& GetBitmap() { return *FBitmap; }
  TColor GetCouleur() const { return FCouleur; }
  void SetCouleur(TColor ACouleur) { FCouleur = ACouleur; }

 protected:
  void CreateWnd() override;
  void PaintWindow(HDC ADc) override;

 private:
  TKzTreeviewListe* FArbre = nullptr;
  std::unique_ptr<TBitmap> FBitmap;
  TColor FCouleur = clSkyBlue;
};

// Sizes, places and paints the overlay for the control in one of the modes 0 to 4; a control
// without a node leaves it as it was in modes 3 and 4.
void DessinerSurimpression(TWCtrlFrameRect& AOverlay, TControl& AControle, int32_t AMode);

// One frame: the colour's solid pen, then a white dotted one, over a transparent brush.
void DessinerCadre(TCanvas& ACanvas, TColor ACouleur, const TRect& ARect);

// "." for nothing; else the visible share in whole percent, on red under 30, orange under 50.
String TexteEfficience(int32_t AVisibles, int32_t AInvisibles);
// The descendants of the windowed control counted per class, visible when they and all their
// parents are: the table in class-name order, empty when it has none.
String TableEfficience(const TControl& AControle);

// The options of the side view: the six categories, "Efficience" and "Images".
struct TypeOptionsInfosDebug {
  TypeEnsembleDebug Categories = 0;
  bool Efficience = true;
  bool Images = true;
};
// The side view's sections for the control: efficiency, images, the categories it reports and
// its popup menu.
String HtmlInfosDebug(TControl& AControle, const TypeOptionsInfosDebug& AOptions);

// The captions of the six category boxes, in category order.
StringView LibelleCategorieDebug(TypeDebugGenerique ACategorie);
