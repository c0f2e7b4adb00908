#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/EditionMasque.h"
#include "CommunProduits/Affichage/Controles/EditionNumerique.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Dessin/ArithmetiqueCouleurs.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Objets/Texte/ListeChaines.h"

// The colour picker: a honeycomb of 61 basic colours, 16 custom colours and, expanded, a square
// of hues and saturations, a lightness gradient with its arrow and the edits of the HLS, RGB and
// hexadecimal values, every part following the others. Hue, lightness and saturation run from 0
// to 240. Main thread.

// A honeycomb cell.
struct TPolygoneVesk {
  std::vector<TPoint> FPoints;
  TColor FColor = clNone;
};

// The 61 cells in rows of 5, 6, 7, 8, 9, 8, 7, 6, 5, on a 234 x 196 bitmap.
std::vector<TPolygoneVesk> AlveolesCouleurs();
// The four bars of the cross-hair at (AX, AY) at ADpi: left, right, top, bottom.
std::array<TRect, 4> BarresMire(int32_t AX, int32_t AY, int32_t ADpi);
// The top of the lightness arrow for AL over a gradient panel AHauteurDegrade high, kept inside
// an arrow panel AHauteurFleche high; ATailleFleche is the arrow's size at the dpi.
int32_t HautFlecheLuminance(int32_t AL, int32_t AHauteurDegrade, int32_t AHauteurFleche,
                            int32_t ATailleFleche);
// The colour of a custom-colour line "ColorA=00FF0000": the hexadecimal after the first "=",
// white without one, when it comes first or when the rest is not 1 to 8 hexadecimal digits.
TColor LireCouleurPerso(StringView ALigne);
// 1 to 8 hexadecimal digits, the colour's bytes blue first.
bool LireHexaCouleur(StringView ATexte, TColor& ACouleur);

class TKzPickColorDialog;

// The honeycomb and the square: a release, or a move with the left button down, picks in the
// picker; a double click on the honeycomb confirms.
class TImageCouleurs final : public TImage {
 public:
  KZ_CLASSE(TImageCouleurs, TImage)
  TImageCouleurs(TCleComposant ACle, TComponent* AOwner, TKzPickColorDialog* APicker)
      : TImage(ACle, AOwner), FPicker(APicker) {}

 protected:
  void WndProc(TMessage& AMessage) override;

 private:
  TKzPickColorDialog* FPicker;
};

class TKzPickColorDialog : public TKzSkinForm {
 public:
  KZ_CLASSE(TKzPickColorDialog, TKzSkinForm)
  TKzPickColorDialog(TCleComposant ACle, TComponent* AOwner);
  ~TKzPickColorDialog() override;

  static constexpr int32_t kTailleMire = 240;
  static constexpr int32_t kNombrePerso = 16;

  TImageCouleurs* ImgPolygon = nullptr;
  TPanel* PanelColor = nullptr;
  TImageCouleurs* ImgMireHSL = nullptr;
  TKzSkinPanel* PanelDegradeL = nullptr;
  TKzSkinPanel* PanelArrow = nullptr;
  TKzNumericEdit* EdH = nullptr;
  TKzLabel* LblH = nullptr;
  TKzLabel* LblS = nullptr;
  TKzNumericEdit* EdS = nullptr;
  TKzLabel* LblL = nullptr;
  TKzNumericEdit* EdL = nullptr;
  TKzNumericEdit* EdR = nullptr;
  TKzLabel* LblR = nullptr;
  TKzLabel* LblG = nullptr;
  TKzNumericEdit* EdG = nullptr;
  TKzLabel* LblB = nullptr;
  TKzNumericEdit* EdB = nullptr;
  TKzButton* BtnOK = nullptr;
  TKzLabel* LblPerso = nullptr;
  TKzButton* BtnAddPerso = nullptr;
  TKzButton* BtnOpenPerso = nullptr;
  TKzButton* BtnCancel = nullptr;
  TKzSkinPanel* PanelPerso = nullptr;
  std::array<TPanel*, kNombrePerso> PnlClr{};
  TKzButton* BtnHelp = nullptr;
  TKzLabel* LblOldClr = nullptr;
  TKzLabel* LblNewClr = nullptr;
  TKzEditMask* EdHexColor = nullptr;
  TKzLabel* LblHashTag = nullptr;

  TColor CouleurChoisie() const { return LblNewClr->GetColor(); }
  TypeCouleurHLS CouleurHLS() const { return {FH, FL, FS}; }
  const std::vector<TPolygoneVesk>& Alveoles() const { return FAlveoles; }
  const TBitmap& BitmapMire() const { return FBmpMire; }
  const TBitmap& BitmapAlveoles() const { return FBmpAlveoles; }

  void DefinirCouleurInitiale(TColor AColor);
  // Into the next free custom panel unless one shows it already; marked when it is AMarque.
  void AjouterCouleurPerso(TColor AColor, TColor AMarque);

  // The users' actions, also reached by tests; points in image pixels.
  void SurClicImage(TImageCouleurs* AImage, TPoint APoint);
  void SurDoubleClicImage();
  void SurClicPerso(TPanel* APanel);
  void SurDeplacementFleche(int32_t AY);
  void SurMoletteLuminance(int32_t ADelta);
  void BtnOpenPersoClick(TObject* ASender);
  void BtnAddPersoClick(TObject* ASender);

 protected:
  void ApresCreation() override;

 private:
  void CreerComposants();
  void ConstruireMireHSL();
  void ConstruireAlveoles();
  void AfficherCouleur(TColor AColor);
  void MarquerCouleurPerso(TColor AColor);
  void HLSDepuis(TColor AColor);
  // The colour current, its exact components in the RGB edits (not a round trip through the
  // 0..240 scale), its HLS values in the others.
  void PrendreCouleur(TColor AColor);
  // Bit 1 the HLS edits, bit 2 the RGB edits, without their change events.
  void MettreAJourSaisies(uint8_t ABits);
  void RafraichirPicker();
  void DessinerDegradeLuminance();
  void DessinerMarqueurs();
  void PeindreDegrade(TObject* ASender);
  void PeindreFleche(TObject* ASender);
  void SurChangementHLS(TObject* ASender);
  void SurChangementRGB(TObject* ASender);
  void SurChangementHexa(TObject* ASender);
  void SurToucheHexa(TObject* ASender, char16_t& AKey);
  int32_t TailleFleche();

  TBitmap FBmpDegrade;
  TBitmap FBmpMire;
  TBitmap FBmpAlveoles;
  std::vector<TPolygoneVesk> FAlveoles;
  uint16_t FH = 0;
  uint16_t FL = 0;
  uint16_t FS = 0;
};

enum TColorDialogOption : uint8_t {
  cdFullOpen = 1,
  cdPreventFullOpen = 2,
  cdShowHelp = 4,
  cdSolidColor = 8,
  cdAnyColor = 16
};
using TColorDialogOptions = uint8_t;

// Asks for a colour with the picker; the custom colours live in CustomColors only.
class TKzColorDialog : public TComponent {
 public:
  KZ_CLASSE(TKzColorDialog, TComponent)
  TKzColorDialog(TCleComposant ACle, TComponent* AOwner);

  TColor Color = clRed;
  TColorDialogOptions Options = 0;
  TStrings& GetCustomColors() { return FCustomColors; }
  void SetCustomColors(const TStrings& ALignes);

  // The handle has no use here: the picker belongs to the form dialogs belong to.
  bool Execute(HWND AParent = 0);

 private:
  TStringList FCustomColors;
};
