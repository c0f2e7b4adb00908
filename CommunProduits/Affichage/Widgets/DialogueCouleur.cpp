/*
 * Builds and runs the colour dialog: a honeycomb of fixed colours, a hue and saturation square, a
 * lightness gradient with its arrow, numeric edits and cells for custom colours. The state shared
 * by all of them is FH, FL and FS together with the red, green and blue edits. An input updates
 * one side, MettreAJourSaisies carries it to the other without events, and RafraichirPicker
 * redraws the markers last. ApresCreation must have built the bitmaps and the honeycomb before a
 * starting colour is looked up. TKzColorDialog wraps the form: it loads colour and custom cells,
 * shows it, and takes both back on OK.
 */
#include "CommunProduits/Affichage/Widgets/DialogueCouleur.h"

#include <algorithm>
#include <cmath>

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Marques.h"
#include "CommunProduits/Affichage/Dessin/TypesDessin.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Nombres/Hexa.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"

namespace {

// The size of the whole honeycomb: the widest row ends at x = 26 * 8 + 25 = 233 and the last one
// at y = 21 * 8 + 27 = 195, hence 234 by 196.
constexpr int32_t kLargeurAlveoles = 234;
constexpr int32_t kHauteurAlveoles = 196;
constexpr int32_t kLargeurDegrade = 13;
// White doubles as the mark of an empty custom cell, so a white cell counts as free and ignores
// clicks.
constexpr TColor kPersoVide = 0xFFFFFF;

// Listed row by row from the top, in rows of 5, 6, 7, 8, 9, 8, 7, 6 and 5 cells. AlveolesCouleurs
// reads the 61 entries in sequence, so adding or removing one shifts the colours that follow.
constexpr TColor kCouleursAlveoles[] = {
    0x1F4CC3, 0x4C53D4, 0x181BA7, 0x192080, 0x652EA0,                                //
    0x1967EC, 0x3797F4, 0x5785F0, 0x1F3AE7, 0x693EC9, 0x6A529D,                      //
    0x62BEDE, 0x1DCFFD, 0x67CFFD, 0x6665ED, 0x9B67ED, 0xA66DCE, 0x9E5AB2,            //
    0x74B0C5, 0x1FE5EF, 0x00EDFF, 0xB4D0F3, 0xD7DAF4, 0xC8A0D6, 0xAE75AC, 0x5F215B,  //
    0x6C9EA4, 0x10D4C9, 0x82EDF2, 0xB5F0F6, 0xFFFFFF, 0xD8D0A0, 0xCA9594, 0x994B65,  //
    0xB67469,                                                                        //
    0x637367, 0x27B97C, 0x2BC6A2, 0xBDBE59, 0xF9DEAF, 0xF2CA6A, 0xBA7645, 0x532821,  //
    0x2A785C, 0x51B975, 0x81BC6E, 0xD2B111, 0xEEC24E, 0xEFBB21, 0xA05434,            //
    0x465A19, 0x61B043, 0x878F22, 0xDA9900, 0xCC8D40, 0xAD641E,                      //
    0x677136, 0x6B862F, 0x8B7641, 0x745E1F, 0x974814,                                //
};
// The left edge of each row. A step of 13 is half a cell, and it also gives the row's length: 9 -
// 52 / 13 = 5 cells in the first row, 9 in the middle one.
constexpr int32_t kDebutsRangees[] = {52, 39, 26, 13, 0, 13, 26, 39, 52};

// A TColor keeps red in its low byte, then green, then blue: 0x0000FF is pure red.
uint8_t Rouge(TColor AColor) { return AColor & 0xFF; }
uint8_t Vert(TColor AColor) { return (AColor >> 8) & 0xFF; }
uint8_t Bleu(TColor AColor) { return (AColor >> 16) & 0xFF; }
// The components are not masked here, so each must be between 0 and 255 or it would spill into its
// neighbour.
TColor CouleurRGB(int32_t ARouge, int32_t AVert, int32_t ABleu) {
  return static_cast<TColor>(ARouge | (AVert << 8) | (ABleu << 16));
}

// The edit's value as an integer of its range.
int32_t ValeurEntiere(const TKzNumericEdit& AEdit) {
  return static_cast<int32_t>(std::trunc(AEdit.GetValue()));
}

void ColorerLibelle(TKzLabel& ALibelle, TColor ACouleur) {
  ALibelle.SetColor(ACouleur);
  // The text colour is derived from the background, so the caption stays readable on dark and
  // light colours.
  ALibelle.GetFont()->SetColor(GetCouleurTexteContrastee(ACouleur));
}

// A custom colour: a click chooses it, a double click confirms.
class TPanneauCouleurPerso final : public TPanel {
 public:
  KZ_CLASSE(TPanneauCouleurPerso, TPanel)
  TPanneauCouleurPerso(TCleComposant ACle, TComponent* AOwner, TKzPickColorDialog* APicker)
      : TPanel(ACle, AOwner), FPicker(APicker) {}

 protected:
  void WndProc(TMessage& AMessage) override {
    TPanel::WndProc(AMessage);
    // In a double click the first button release arrives before WM_LBUTTONDBLCLK, so the colour is
    // already chosen when OK is clicked.
    if (AMessage.Msg == WM_LBUTTONUP) FPicker->SurClicPerso(this);
    if (AMessage.Msg == WM_LBUTTONDBLCLK) FPicker->BtnOK->Click();
  }

 private:
  // Not owned: the picker owns this panel.
  TKzPickColorDialog* FPicker;
};

// The lightness gradient and its arrow: the wheel steps the lightness, the arrow follows the
// pointer.
class TPanneauLuminance final : public TKzSkinPanel {
 public:
  KZ_CLASSE(TPanneauLuminance, TKzSkinPanel)
  TPanneauLuminance(TCleComposant ACle, TComponent* AOwner, TKzPickColorDialog* APicker,
                    bool AFleche)
      : TKzSkinPanel(ACle, AOwner), FPicker(APicker), FFleche(AFleche) {}

 protected:
  void WndProc(TMessage& AMessage) override {
    // Handled before the base class and marked as done, so the wheel steps the lightness and
    // nothing else. Both panels take it.
    if (AMessage.Msg == WM_MOUSEWHEEL) {
      FPicker->SurMoletteLuminance(GET_WHEEL_DELTA_WPARAM(AMessage.WParam));
      AMessage.Result = 1;
      return;
    }
    TKzSkinPanel::WndProc(AMessage);
    // Only the arrow panel follows the pointer, on release or while the left button is held. The
    // position is relative to that panel, which starts a little above the gradient.
    if (FFleche && (AMessage.Msg == WM_LBUTTONUP ||
                    (AMessage.Msg == WM_MOUSEMOVE && (AMessage.WParam & MK_LBUTTON))))
      FPicker->SurDeplacementFleche(GET_Y_LPARAM(AMessage.LParam));
  }

 private:
  TKzPickColorDialog* FPicker;
  bool FFleche;
};

// Ownership and display are separate: AProprietaire owns the control while AParent shows it, as
// for the custom cells, owned by the picker and shown in PanelPerso. Further arguments go to the
// control's constructor.
template <class T, class... A>
T* PlacerDansPicker(TComponent* AProprietaire, TWinControl* AParent, const TRect& ARect,
                    A&&... AArguments) {
  T* controle = CreerComposant<T>(AProprietaire, std::forward<A>(AArguments)...);
  controle->SetParent(AParent);
  controle->SetBoundsRect(ARect);
  return controle;
}

}  // namespace

std::vector<TPolygoneVesk> AlveolesCouleurs() {
  std::vector<TPolygoneVesk> alveoles;
  size_t indice = 0;
  for (int32_t rangee = 0; rangee < 9; ++rangee) {
    const int32_t x0 = kDebutsRangees[rangee];
    // The second row starts at 39, so it has 9 - 3 = 6 cells, the first at (39, 21). A cell is 28
    // pixels high but rows are 21 apart, so the slanted tops fit between the cells above.
    for (int32_t c = 0; c < 9 - x0 / 13; ++c) {
      const int32_t x = x0 + 26 * c;
      const int32_t y = 21 * rangee;
      alveoles.push_back({{{x, y + 7},
                           {x + 12, y},
                           {x + 13, y},
                           {x + 25, y + 7},
                           {x + 25, y + 20},
                           {x + 13, y + 27},
                           {x + 12, y + 27},
                           {x, y + 20}},
                          kCouleursAlveoles[indice++]});
    }
  }
  return alveoles;
}

// The four arms of a cross in the order left, right, top, bottom, leaving the point itself
// uncovered. Unscaled around (100, 100), the left arm is {90, 99, 97, 102}: 7 long, 3 thick,
// ending 3 before the centre.
std::array<TRect, 4> BarresMire(int32_t AX, int32_t AY, int32_t ADpi) {
  const int32_t a = ValeurSelonDPI(7, ADpi);
  const int32_t g = ValeurSelonDPI(3, ADpi);
  const int32_t b = ValeurSelonDPI(1, ADpi);
  const int32_t t2 = ValeurSelonDPI(2, ADpi);
  return {{{AX - a - g, AY - b, AX - g, AY + t2},
           {AX + g, AY - b, AX + a + g, AY + t2},
           {AX - b, AY - a - g, AX + t2, AY - g},
           {AX - b, AY + g, AX + t2, AY + a + g}}};
}

void TImageCouleurs::WndProc(TMessage& AMessage) {
  TImage::WndProc(AMessage);
  // Signed coordinates: during a drag they can be negative or past the image, which SurClicImage
  // relies on.
  const TPoint point{GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)};
  if (AMessage.Msg == WM_LBUTTONUP ||
      (AMessage.Msg == WM_MOUSEMOVE && (AMessage.WParam & MK_LBUTTON)))
    FPicker->SurClicImage(this, point);
  else if (AMessage.Msg == WM_LBUTTONDBLCLK && this == FPicker->ImgPolygon)
    FPicker->SurDoubleClicImage();
}

// The top of the arrow for a lightness: the lightest is at the top. With a gradient of 240 pixels,
// 120 gives 120 and 0 gives 240, which is also the limit for a panel of 253 and an arrow of 11.
int32_t HautFlecheLuminance(int32_t AL, int32_t AHauteurDegrade, int32_t AHauteurFleche,
                            int32_t ATailleFleche) {
  const int32_t y =
      (TKzPickColorDialog::kTailleMire - AL) * AHauteurDegrade / TKzPickColorDialog::kTailleMire;
  // The inner max keeps the upper bound from falling below 0 in a very small panel, where
  // std::clamp would be undefined.
  return std::clamp(y, 0, std::max(0, AHauteurFleche - ATailleFleche - 2));
}

bool LireHexaCouleur(StringView ATexte, TColor& ACouleur) {
  // Eight digits fill the 32 bits exactly; more would push the first ones out.
  if (ATexte.empty() || ATexte.size() > 8) return false;
  uint32_t valeur = 0;
  uint8_t chiffre = 0;
  for (const char16_t c : ATexte) {
    if (!ChiffreHexa(c, chiffre)) return false;
    valeur = (valeur << 4) | chiffre;
  }
  // Written only once the whole text is read, so a failed read leaves the caller's colour
  // unchanged.
  ACouleur = static_cast<TColor>(valeur);
  return true;
}

// Reads a "name=hexadecimal" line: "ColorA=00102030" gives 0x102030. A line with no "=", no name
// or bad digits counts as an empty cell.
TColor LireCouleurPerso(StringView ALigne) {
  const size_t egal = ALigne.find(u'=');
  TColor couleur = kPersoVide;
  if (egal == StringView::npos || egal == 0 || !LireHexaCouleur(ALigne.substr(egal + 1), couleur))
    return kPersoVide;
  return couleur;
}

// --- TKzPickColorDialog

TKzPickColorDialog::TKzPickColorDialog(TCleComposant ACle, TComponent* AOwner)
    : TKzSkinForm(ACle, AOwner, CreateNew, u"Choix de couleur", 1) {
  CreerComposants();
}

TKzPickColorDialog::~TKzPickColorDialog() = default;

// Once the base form has set its frame: the sizes below are client sizes.
void TKzPickColorDialog::ApresCreation() {
  // The lowest buttons end at 354, which leaves a margin of 8.
  SetClientHeight(362);
  ColorerLibelle(*LblOldClr, clRed);
  const bool espion = OptionsLibrairies().EspionStructureVesk;
  EdHexColor->SetVisible(espion);
  LblHashTag->SetVisible(espion);
  AfficherCouleur(clRed);
  ConstruireMireHSL();
  ConstruireAlveoles();
  FBmpDegrade.SetSize(kLargeurDegrade, kTailleMire);
  // The pictures get copies: FBmpAlveoles and FBmpMire stay free of markers, and DessinerMarqueurs
  // restores the pictures from them.
  ImgPolygon->GetPicture()->GetBitmap()->Assign(FBmpAlveoles);
  ImgMireHSL->GetPicture()->GetBitmap()->Assign(FBmpMire);
  HLSDepuis(clRed);
  MettreAJourSaisies(3);
  PanelDegradeL->SetStyleElements(0);
  RafraichirPicker();
  // Collapsed, the form stops at the right edge of the custom cells; BtnOpenPersoClick widens it
  // to show the rest.
  SetClientWidth(PanelPerso->GetLeft() + PanelPerso->GetWidth());
}

void TKzPickColorDialog::CreerComposants() {
  const auto libelle = [this](TWinControl* AParent, const TRect& ARect, StringView ACaption) {
    auto* l = PlacerDansPicker<TKzLabel>(this, AParent, ARect);
    // Without this the label would shrink to its text and lose the rectangle just given.
    l->SetAutoSize(false);
    l->SetCaption(ACaption);
    return l;
  };
  const auto edition = [this](const TRect& ARect, int32_t AMax) {
    auto* e = PlacerDansPicker<TKzNumericEdit>(this, this, ARect);
    // These bounds are what lets the change handlers cast the values and pack them into a colour
    // without checking them again.
    e->SetMinValue(0);
    e->SetMaxValue(AMax);
    return e;
  };
  const auto bouton = [this](const TRect& ARect, StringView ACaption) {
    auto* b = PlacerDansPicker<TKzButton>(this, this, ARect);
    b->SetCaption(ACaption);
    return b;
  };

  ImgPolygon = PlacerDansPicker<TImageCouleurs>(
      this, this, {8, 8, 8 + kLargeurAlveoles, 8 + kHauteurAlveoles}, this);
  PanelColor = PlacerDansPicker<TPanel>(this, this, {258, 256, 358, 301});
  PanelColor->BevelOuter = bvNone;
  PanelColor->ShowCaption = false;
  ImgMireHSL = PlacerDansPicker<TImageCouleurs>(this, this,
                                                {258, 8, 258 + kTailleMire, 8 + kTailleMire}, this);
  PanelDegradeL =
      PlacerDansPicker<TPanneauLuminance>(this, this, {506, 8, 522, 8 + kTailleMire}, this, false);
  PanelDegradeL->OnPaint = TNotifyEvent(this, &TKzPickColorDialog::PeindreDegrade);
  // From half an arrow above the gradient to half an arrow below it.
  PanelArrow = PlacerDansPicker<TPanneauLuminance>(this, this, {524, 3, 546, 256}, this, true);
  PanelArrow->OnPaint = TNotifyEvent(this, &TKzPickColorDialog::PeindreFleche);

  EdH = edition({428, 256, 464, 277}, kHlsMax);
  LblH = libelle(this, {366, 258, 426, 275}, u"Teinte");
  LblS = libelle(this, {366, 282, 426, 299}, u"Saturation");
  EdS = edition({428, 280, 464, 301}, kHlsMax);
  LblL = libelle(this, {366, 306, 426, 323}, u"Luminance");
  EdL = edition({428, 304, 464, 325}, kHlsMax);
  EdR = edition({510, 256, 546, 277}, kRgbMax);
  LblR = libelle(this, {474, 258, 508, 275}, u"Rouge");
  LblG = libelle(this, {474, 282, 508, 299}, u"Vert");
  EdG = edition({510, 280, 546, 301}, kRgbMax);
  LblB = libelle(this, {474, 306, 508, 323}, u"Bleu");
  EdB = edition({510, 304, 546, 325}, kRgbMax);
  for (TKzNumericEdit* e : {EdH, EdS, EdL})
    e->OnChange = TNotifyEvent(this, &TKzPickColorDialog::SurChangementHLS);
  for (TKzNumericEdit* e : {EdR, EdG, EdB})
    e->OnChange = TNotifyEvent(this, &TKzPickColorDialog::SurChangementRGB);

  BtnOK = bouton({8, 330, 82, 354}, u"OK");
  // A button with a modal result closes the modal form, so calling Click on this one from a double
  // click confirms the dialog.
  BtnOK->ModalResult = mrOk;
  LblPerso = libelle(this, {8, 216, 242, 233}, u"Couleurs personnalisées");
  BtnAddPerso = bouton({258, 330, 546, 354}, u"Ajouter aux couleurs personnalisées");
  BtnAddPerso->OnClick = TNotifyEvent(this, &TKzPickColorDialog::BtnAddPersoClick);
  BtnOpenPerso = bouton({8, 296, 242, 320}, u"Définir les couleurs personnalisées >>");
  BtnOpenPerso->OnClick = TNotifyEvent(this, &TKzPickColorDialog::BtnOpenPersoClick);
  BtnCancel = bouton({88, 330, 162, 354}, u"Annuler");
  BtnCancel->ModalResult = mrCancel;
  // 8 pixels wider than the honeycomb: the margin of the collapsed form.
  PanelPerso = PlacerDansPicker<TKzSkinPanel>(this, this, {8, 236, 250, 288});
  for (int32_t i = 0; i < kNombrePerso; ++i) {
    // Eight cells to a row: cell 9 is the second of the second row, at (31, 27).
    const int32_t x = 2 + 29 * (i % 8);
    const int32_t y = 3 + 24 * (i / 8);
    TPanel* panneau =
        PlacerDansPicker<TPanneauCouleurPerso>(this, PanelPerso, {x, y, x + 26, y + 21}, this);
    panneau->ShowCaption = false;
    panneau->BevelOuter = bvNone;
    panneau->BorderStyle = bsSingle;
    // The cell's own colour is the stored value, read back when saving, so it must not follow the
    // parent's.
    panneau->SetParentColor(false);
    panneau->SetParentBackground(false);
    panneau->SetColor(kPersoVide);
    PnlClr[i] = panneau;
  }
  BtnHelp = bouton({168, 330, 242, 354}, u"Aide");
  BtnHelp->SetVisible(false);
  LblOldClr = libelle(PanelColor, {0, 0, 50, 45}, u"Ancienne");
  LblNewClr = libelle(PanelColor, {50, 0, 100, 45}, u"Nouvelle");
  for (TKzLabel* l : {LblOldClr, LblNewClr}) {
    l->Transparent = false;
    l->Alignment = taCenter;
    l->Layout = tlCenter;
  }
  EdHexColor = PlacerDansPicker<TKzEditMask>(this, this, {270, 304, 358, 325});
  EdHexColor->SetMaxLength(6);
  EdHexColor->OnKeyPress = TKeyPressEvent(this, &TKzPickColorDialog::SurToucheHexa);
  EdHexColor->OnChange = TNotifyEvent(this, &TKzPickColorDialog::SurChangementHexa);
  LblHashTag = libelle(this, {258, 306, 268, 323}, u"#");
}

// Hue runs from left to right and saturation from 240 at the top down to 1, at the fixed lightness
// 120. The initialisers are in the order hue, lightness, saturation.
void TKzPickColorDialog::ConstruireMireHSL() {
  FBmpMire.SetSize(kTailleMire, kTailleMire);
  // x or y = 240 would fall outside the bitmap: not drawn.
  for (int32_t y = 0; y < kTailleMire; ++y)
    for (int32_t x = 0; x < kTailleMire; ++x)
      FBmpMire.GetCanvas()->SetPixel(x, y,
                                     CouleurHLSVersRGB({static_cast<uint16_t>(x), 120,
                                                        static_cast<uint16_t>(kTailleMire - y)}));
}

void TKzPickColorDialog::ConstruireAlveoles() {
  FBmpAlveoles.SetSize(kLargeurAlveoles, kHauteurAlveoles);
  TCanvas& canvas = *FBmpAlveoles.GetCanvas();
  // The form's usual face colour fills the gaps, so the honeycomb appears without a box around it.
  canvas.GetBrush()->SetColor(clBtnFace);
  canvas.GetBrush()->SetStyle(bsSolid);
  canvas.FillRect({0, 0, kLargeurAlveoles, kHauteurAlveoles});
  // Kept after drawing: clicks are tested against these polygons and the selected cell is outlined
  // with them, so they must match the bitmap's pixels.
  FAlveoles = AlveolesCouleurs();
  for (const TPolygoneVesk& alveole : FAlveoles) {
    canvas.GetPen()->SetColor(alveole.FColor);
    canvas.GetPen()->SetWidth(1);
    canvas.GetBrush()->SetColor(alveole.FColor);
    canvas.Polygon(alveole.FPoints);
  }
}

void TKzPickColorDialog::HLSDepuis(TColor AColor) {
  const TypeCouleurHLS hls = CouleurRGBVersHLS(AColor);
  FH = hls.Teinte;
  FL = hls.Luminosite;
  FS = hls.Saturation;
}

void TKzPickColorDialog::MarquerCouleurPerso(TColor AColor) {
  for (TPanel* panneau : PnlClr) {
    panneau->BevelOuter = panneau->GetColor() == AColor ? bvRaised : bvNone;
    panneau->Invalidate();
  }
}

void TKzPickColorDialog::AfficherCouleur(TColor AColor) {
  ColorerLibelle(*LblNewClr, AColor);
  const TNotifyEvent changement = EdHexColor->OnChange;
  // Removed while the text changes: SurChangementHexa would read the text back and come here again
  // through PrendreCouleur.
  EdHexColor->OnChange = TNotifyEvent();
  EdHexColor->SetText(Format(u"%.6x", {AColor}));
  EdHexColor->OnChange = changement;
  MarquerCouleurPerso(AColor);
}

void TKzPickColorDialog::DefinirCouleurInitiale(TColor AColor) {
  // System colours are turned into plain RGB first, since the comparisons and conversions below
  // work on the components.
  const TColor couleur = ColorToRGB(AColor);
  ColorerLibelle(*LblOldClr, couleur);
  AfficherCouleur(couleur);
  HLSDepuis(couleur);
  // A honeycomb colour goes into the edits exactly, because its outline is found by equality. For
  // another colour the edits are computed from the HLS values.
  const bool alveole =
      std::any_of(FAlveoles.begin(), FAlveoles.end(),
                  [couleur](const TPolygoneVesk& A) { return A.FColor == couleur; });
  if (alveole) {
    EdR->SetValue(Rouge(couleur));
    EdG->SetValue(Vert(couleur));
    EdB->SetValue(Bleu(couleur));
    MettreAJourSaisies(1);
  } else {
    MettreAJourSaisies(3);
  }
  RafraichirPicker();
}

void TKzPickColorDialog::PrendreCouleur(TColor AColor) {
  AfficherCouleur(AColor);
  HLSDepuis(AColor);
  // The exact components are written and only the HLS edits are refreshed. Whole HLS steps cannot
  // express every RGB colour, so computing red, green and blue back from them could miss the
  // honeycomb cell just clicked.
  EdR->SetValueSansEvenement(Rouge(AColor));
  EdG->SetValueSansEvenement(Vert(AColor));
  EdB->SetValueSansEvenement(Bleu(AColor));
  MettreAJourSaisies(1);
}

// Bit 1 refreshes the hue, saturation and lightness edits, bit 2 the red, green and blue ones,
// both from FH, FL and FS; 3 does both. The setters raise no event, so the two change handlers do
// not set each other off.
void TKzPickColorDialog::MettreAJourSaisies(uint8_t ABits) {
  if (ABits & 1) {
    EdH->SetValueSansEvenement(FH);
    EdS->SetValueSansEvenement(FS);
    EdL->SetValueSansEvenement(FL);
  }
  if (ABits & 2) {
    const TColor couleur = CouleurHLSVersRGB({FH, FL, FS});
    EdR->SetValueSansEvenement(Rouge(couleur));
    EdG->SetValueSansEvenement(Vert(couleur));
    EdB->SetValueSansEvenement(Bleu(couleur));
  }
}

int32_t TKzPickColorDialog::TailleFleche() { return ValeurSelonDPI(11, GetCurrentPPI()); }

// Called after the edits are up to date, since the honeycomb marker is found from the red, green
// and blue edits.
void TKzPickColorDialog::RafraichirPicker() {
  DessinerDegradeLuminance();
  DessinerMarqueurs();
  PanelDegradeL->Invalidate();
  PanelArrow->Invalidate();
}

void TKzPickColorDialog::DessinerDegradeLuminance() {
  TCanvas& canvas = *FBmpDegrade.GetCanvas();
  canvas.GetBrush()->SetStyle(bsSolid);
  // One band per lightness step: the top row has 240 and the last one 1.
  for (int32_t i = 0; i < FBmpDegrade.GetHeight(); ++i) {
    canvas.GetBrush()->SetColor(
        CouleurHLSVersRGB({FH, static_cast<uint16_t>(kTailleMire - i), FS}));
    canvas.FillRect({0, i, FBmpDegrade.GetWidth(), i + 1});
  }
  // The frame comes last, as it is drawn over the outer pixels of the bands.
  canvas.GetBrush()->SetColor(GetCouleurTrait());
  canvas.FrameRect({0, 0, FBmpDegrade.GetWidth(), FBmpDegrade.GetHeight()});
}

void TKzPickColorDialog::DessinerMarqueurs() {
  TBitmap& mire = *ImgMireHSL->GetPicture()->GetBitmap();
  // Starting again from the unmarked bitmap removes the previous cross.
  mire.Assign(FBmpMire);
  TCanvas& canvas = *mire.GetCanvas();
  canvas.GetPen()->SetColor(clBlack);
  canvas.GetPen()->SetWidth(1);
  canvas.GetBrush()->SetStyle(bsSolid);
  canvas.GetBrush()->SetColor(clWhite);
  // Saturation grows upwards: hue 80 with saturation 240 puts the cross at (80, 0).
  for (const TRect& barre : BarresMire(FH, kTailleMire - FS, GetCurrentPPI()))
    canvas.Rectangle(barre);
  ImgMireHSL->Invalidate();

  TBitmap& alveoles = *ImgPolygon->GetPicture()->GetBitmap();
  alveoles.Assign(FBmpAlveoles);
  // Taken from the edits rather than from the HLS values, whose rounding could miss the exact
  // honeycomb colour.
  const TColor actuelle = CouleurRGB(ValeurEntiere(*EdR), ValeurEntiere(*EdG), ValeurEntiere(*EdB));
  for (const TPolygoneVesk& alveole : FAlveoles) {
    if (alveole.FColor != actuelle) continue;
    TCanvas& c = *alveoles.GetCanvas();
    // A white outline would not show on the white cell, so that one gets a black outline.
    c.GetPen()->SetColor(alveole.FColor == clWhite ? clBlack : clWhite);
    c.GetPen()->SetWidth(2);
    // Only the outline is drawn, so the cell keeps its colour; the pen width and brush style are
    // put back afterwards.
    c.GetBrush()->SetStyle(bsClear);
    c.Polygon(alveole.FPoints);
    c.GetPen()->SetWidth(1);
    c.GetBrush()->SetStyle(bsSolid);
    break;
  }
  ImgPolygon->Invalidate();
}

void TKzPickColorDialog::PeindreDegrade(TObject*) {
  PanelDegradeL->GetCanvas()->StretchDraw(PanelDegradeL->GetClientRect(), &FBmpDegrade);
}

// The position is worked out from FL at each painting, so invalidating the panel is enough to move
// the arrow.
void TKzPickColorDialog::PeindreFleche(TObject*) {
  const int32_t a = TailleFleche();
  DessinerTriangle(*PanelArrow->GetCanvas(), 0,
                   HautFlecheLuminance(FL, PanelDegradeL->GetHeight(), PanelArrow->GetHeight(), a),
                   a, kDirectionGauche, clBlack, clBlack);
}

void TKzPickColorDialog::SurClicImage(TImageCouleurs* AImage, TPoint APoint) {
  // At least 1, to avoid dividing by zero for an image without a size.
  const int32_t largeur = std::max(1, AImage->GetWidth());
  const int32_t hauteur = std::max(1, AImage->GetHeight());
  TBitmap& bitmap = AImage == ImgPolygon ? FBmpAlveoles : FBmpMire;
  // From the control's pixels to the bitmap's, which differ once the form is scaled: in an image
  // 480 wide, x = 100 becomes 100 * 240 / 480 = 50. Clamping first keeps the point inside the
  // bitmap.
  const TPoint point{std::clamp(APoint.X, 0, largeur - 1) * bitmap.GetWidth() / largeur,
                     std::clamp(APoint.Y, 0, hauteur - 1) * bitmap.GetHeight() / hauteur};
  if (AImage == ImgPolygon) {
    const auto alveole = std::find_if(
        FAlveoles.begin(), FAlveoles.end(),
        [point](const TPolygoneVesk& A) { return PointDansPolygone(point.X, point.Y, A.FPoints); });
    // A point between the cells changes nothing.
    if (alveole != FAlveoles.end()) PrendreCouleur(alveole->FColor);
  } else {
    // The clamped point stops at 239, so the raw position decides beyond the edges: past the right
    // edge gives hue 240, below the image gives saturation 0.
    const auto bord = [](int32_t ABrut, int32_t ALimite, int32_t AValeur) {
      return ABrut >= ALimite ? kTailleMire : ABrut < 0 ? 0 : AValeur;
    };
    FH = static_cast<uint16_t>(bord(APoint.X, largeur, point.X));
    FS = static_cast<uint16_t>(kTailleMire - bord(APoint.Y, hauteur, point.Y));
    // The square is drawn at lightness 120: the colour keeps the lightness chosen, as the edits,
    // the gradient and the result do.
    AfficherCouleur(CouleurHLSVersRGB({FH, FL, FS}));
    MettreAJourSaisies(3);
  }
  RafraichirPicker();
}

void TKzPickColorDialog::SurDoubleClicImage() { BtnOK->Click(); }

void TKzPickColorDialog::SurClicPerso(TPanel* APanel) {
  const TColor couleur = APanel->GetColor();
  // An empty cell has no colour to give.
  if (couleur == kPersoVide) return;
  PrendreCouleur(couleur);
  RafraichirPicker();
}

void TKzPickColorDialog::SurDeplacementFleche(int32_t AY) {
  const int32_t a = TailleFleche();
  const int32_t y = std::clamp(AY, 0, std::max(0, PanelArrow->GetHeight() - a - 1));
  const int32_t hauteur = std::max(1, PanelDegradeL->GetHeight());
  // The reverse of HautFlecheLuminance: y = 60 on a gradient of 240 gives 180. The arrow may go
  // slightly lower than the gradient, for example to 241, which would give -1, so the result is
  // clamped before the unsigned cast.
  FL = static_cast<uint16_t>(
      std::clamp(kTailleMire - FBmpDegrade.GetHeight() * y / hauteur, 0, kTailleMire));
  AfficherCouleur(CouleurHLSVersRGB({FH, FL, FS}));
  MettreAJourSaisies(3);
  PanelArrow->Invalidate();
  RafraichirPicker();
}

void TKzPickColorDialog::SurMoletteLuminance(int32_t ADelta) {
  // One step per wheel message, whatever its size. Going through the edit applies its limits and
  // lets its change event update the rest.
  EdL->SetValue(EdL->GetValue() + (ADelta < 0 ? -1 : 1));
}

void TKzPickColorDialog::SurChangementHLS(TObject*) {
  FH = static_cast<uint16_t>(ValeurEntiere(*EdH));
  FS = static_cast<uint16_t>(ValeurEntiere(*EdS));
  FL = static_cast<uint16_t>(ValeurEntiere(*EdL));
  AfficherCouleur(CouleurHLSVersRGB({FH, FL, FS}));
  // Only the red, green and blue edits are rewritten: the one being typed in is left alone.
  MettreAJourSaisies(2);
  RafraichirPicker();
}

void TKzPickColorDialog::SurChangementRGB(TObject*) {
  const TColor couleur = CouleurRGB(ValeurEntiere(*EdR), ValeurEntiere(*EdG), ValeurEntiere(*EdB));
  AfficherCouleur(couleur);
  HLSDepuis(couleur);
  // The mirror of SurChangementHLS: the typed components stay exact and the HLS edits follow.
  MettreAJourSaisies(1);
  RafraichirPicker();
}

void TKzPickColorDialog::SurToucheHexa(TObject*, char16_t& AKey) {
  if (AKey >= u'a' && AKey <= u'f') AKey = static_cast<char16_t>(AKey - u'a' + u'A');
  if (AKey < u' ') return;  // editing keys
  // Setting the key to 0 discards it.
  if (!((AKey >= u'0' && AKey <= u'9') || (AKey >= u'A' && AKey <= u'F'))) AKey = 0;
}

void TKzPickColorDialog::SurChangementHexa(TObject*) {
  TColor couleur = clNone;
  // An empty or unreadable text leaves the current colour. Fewer than six digits are accepted:
  // "12" is read as 0x12.
  if (!LireHexaCouleur(EdHexColor->GetText(), couleur)) return;
  // PrendreCouleur rewrites the text with six digits, so the caret is saved here and put back
  // afterwards for typing to go on.
  const int32_t curseur = EdHexColor->GetSelStart();
  PrendreCouleur(couleur);
  RafraichirPicker();
  EdHexColor->SetSelStart(curseur);
}

// AColor is the colour to store and AMarque the one whose cell is raised; they differ while
// Execute loads the saved cells. A colour already present is not stored twice.
void TKzPickColorDialog::AjouterCouleurPerso(TColor AColor, TColor AMarque) {
  for (TPanel* panneau : PnlClr)
    if (panneau->GetColor() == AColor) return;
  // With no free cell left, the last one is overwritten.
  TPanel* libre = PnlClr.back();
  for (TPanel* panneau : PnlClr)
    if (panneau->GetColor() == kPersoVide) {
      libre = panneau;
      break;
    }
  libre->SetColor(AColor);
  MarquerCouleurPerso(AMarque);
}

void TKzPickColorDialog::BtnAddPersoClick(TObject*) {
  AjouterCouleurPerso(CouleurChoisie(), CouleurChoisie());
}

void TKzPickColorDialog::BtnOpenPersoClick(TObject*) {
  // The form widens once and has no way back to the collapsed size, so the button has nothing more
  // to do.
  BtnOpenPerso->SetEnabled(false);
  SetClientWidth(PanelArrow->GetLeft() + PanelArrow->GetWidth());
}

// --- TKzColorDialog

TKzColorDialog::TKzColorDialog(TCleComposant ACle, TComponent* AOwner) : TComponent(ACle, AOwner) {}

void TKzColorDialog::SetCustomColors(const TStrings& ALignes) {
  FCustomColors.Clear();
  for (int32_t i = 0; i < ALignes.GetCount(); ++i) FCustomColors.Add(ALignes.Get(i));
}

bool TKzColorDialog::Execute(HWND) {
  // Looked up before the picker exists, so the answer cannot be the picker itself.
  TCustomForm* parent = GetFicheParenteDialogue();
  // Created without an owner, hence the explicit Detruire at the end.
  auto* picker = CreerComposant<TKzPickColorDialog>(nullptr);
  picker->DefinirCouleurInitiale(Color);
  picker->PopupParent = parent;
  picker->SetPosition(poMainFormCenter);
  if (Options & cdFullOpen) picker->BtnOpenPerso->Click();
  // Comes after the click above: with both options the form opens wide and the button stays
  // disabled.
  if (Options & cdPreventFullOpen) picker->BtnOpenPerso->SetEnabled(false);
  picker->BtnHelp->SetVisible((Options & cdShowHelp) != 0);
  // Lines beyond the number of cells are ignored.
  const int32_t nombre = std::min(FCustomColors.GetCount(), TKzPickColorDialog::kNombrePerso);
  // An empty line is skipped while a free cell remains, so the colours after it move up.
  for (int32_t i = 0; i < nombre; ++i)
    picker->AjouterCouleurPerso(LireCouleurPerso(FCustomColors.Get(i)), Color);
  const bool confirme = picker->ShowModal() == mrOk;
  // On a cancel, Color and the saved custom colours stay as they were, even if cells were added
  // meanwhile.
  if (confirme) {
    FCustomColors.Clear();
    Color = picker->CouleurChoisie();
    // Every cell is written, the empty ones as white, which reads back as empty. A first cell of
    // 0x102030 gives "ColorA=00102030".
    for (int32_t i = 0; i < TKzPickColorDialog::kNombrePerso; ++i)
      FCustomColors.Add(Format(u"Color%s=%.8x", {String(1, static_cast<char16_t>(u'A' + i)),
                                                 picker->PnlClr[i]->GetColor()}));
  }
  Detruire(picker);
  return confirme;
}
