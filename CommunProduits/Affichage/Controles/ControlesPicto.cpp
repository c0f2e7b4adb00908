/*
 * Sizes and paints pictogram controls from one of two sources, a resource PNG or an icon-font
 * glyph. The setters store the source and its size, the sizing methods answer from those fields at
 * the current zoom, and Paint draws on the current canvas. A button first reduces its flags to a
 * single state, which then selects the face, the glyph and the strip image alike. Its preferred
 * width is cached, and measuring the caption drops that cache. The strip flag must be set before
 * the resource is loaded, since loading uses it to work out the width of one picture.
 */
#include "CommunProduits/Affichage/Controles/ControlesPicto.h"

#include <algorithm>

#include "CommunProduits/Affichage/Dessin/DessinPicto.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/ImageEtTexte.h"
#include "CommunProduits/Affichage/Dessin/ImagesRessources.h"

// Disabled wins over pressed, and pressed over hot. With ABas set, a pressed button gives
// FBITI_Down even while hot; once released but still hot it gives FBITI_DownMouseOn.
EnumFBITypeImage EtatBouton(bool AActif, bool AEnfonce, bool ABas, TEtatsControleDessine AEtat) {
  if (!AActif) return FBITI_Disabled;
  if (AEnfonce) return ABas ? FBITI_Down : FBITI_Click;
  const bool chaud = (AEtat & kEtatChaud) != 0;
  if (ABas) return chaud ? FBITI_DownMouseOn : FBITI_Down;
  return chaud ? FBITI_MouseOn : FBITI_Normal;
}

// Overwrites the pictogram's size as well, so a different one given to SetTaillePicto has to come
// after this call. SetTaille(20, 0) makes both the control and the pictogram 20 by 20.
void TDrawPictoClass::SetTaille(int32_t AHauteur, int32_t ALargeur) {
  FHauteur = AHauteur;
  FLargeur = ALargeur ? ALargeur : AHauteur;
  FLargeurPicto = FLargeur;
  FHauteurPicto = AHauteur;
  Redraw();
}

void TDrawPictoClass::SetTaillePicto(TSize ATaille) {
  FLargeurPicto = ATaille.cx;
  FHauteurPicto = ATaille.cy;
}

void TDrawPictoClass::SetPicto(TypeCodeChar ACode, int32_t AHauteur, int32_t ALargeur) {
  FPicto = TypeInfoChar::CreateBasic(ACode, clNone, efsNormal, rNormal);
  SetTaille(AHauteur, ALargeur);
}

void TDrawPictoClass::SetPictoInfo(const TypeInfoChar& AInfo, int32_t AHauteur, int32_t ALargeur) {
  FPicto = AInfo;
  SetTaille(AHauteur, ALargeur);
}

void TDrawPictoClass::SetPictos(const TypeInfoChar& AInfo, const TypeInfoChar& AInfoSurvol,
                                int32_t AHauteur, int32_t ALargeur) {
  FPicto = AInfo;
  FPictoSurvol = AInfoSurvol;
  SetTaille(AHauteur, ALargeur);
}

void TDrawPictoClass::SetImageRessource(StringView ANom) {
  FImage = std::make_unique<TKzPngImage>();
  FPicto = TypeInfoChar::Empty();
  FPictoSurvol = TypeInfoChar::Empty();
  try {
    FImage->LoadFromResourceNameNoDPI(ANom);
  } catch (const EResNotFound&) {
    GenericPngLoadFromRessError(FImage.get(), 16);
  }
  // A strip 96 pixels wide holds six states, so one picture is 16 wide; without the strip flag the
  // whole width counts. The size fields are set here without a repaint.
  const int32_t largeur = FImage->GetWidth() / (FBandeEtats ? 6 : 1);
  FLargeurPicto = LargeurSelonChiffrePolice(largeur);
  FHauteurPicto = LargeurSelonChiffrePolice(FImage->GetHeight());
}

int32_t TDrawImage::GetHeight() {
  if (FImage) return LargeurSelonChiffrePolice(Zoom(FImage->GetHeight()));
  if (FPicto.Initialized()) return Zoom(FHauteur);
  return 0;
}

int32_t TDrawImage::GetPreferredWidth() { return Zoom(LargeurSelonChiffrePolice(FLargeurPicto)); }

void TDrawImage::Paint() {
  TCanvas* canvas = GetCanvasCourant();
  if (!canvas) return;
  // The image takes precedence over a glyph, as in GetHeight.
  if (FImage) {
    const TPoint position = GetPosition();
    canvas->Draw(position.X, position.Y, FImage.get());
  } else if (FPicto.Initialized()) {
    canvas->GetFont()->SetColor(FCouleurs.FFontColor);
    DessinerPicto(*canvas, GetBoundsRect(), FPicto, taCenter, taVerticalCenter,
                  canvas->GetBrush()->GetColor());
  }
}

TDrawButton::TDrawButton(TWinControl* AHote, TCanvas* ACanvas, TCanvas* ACanvasSurvol,
                         bool AModeSurvol, TCursor ACurseur)
    : TDrawPictoClass(AHote, ACanvas, ACanvasSurvol, AModeSurvol, ACurseur) {
  FBandeEtats = true;
}

void TDrawButton::SetCaption(StringView ACaption) {
  // An empty caption leaves the flag alone; a non-empty one undoes an earlier
  // SetDessinerFace(false).
  if (!ACaption.empty()) FDessinerFace = true;
  TDrawPictoClass::SetCaption(ACaption);
}

void TDrawButton::SetPointsSuspension(bool AValeur) {
  FPointsSuspension = AValeur;
  // Having a glyph makes GetHeight use the pictogram's height. Paint does not pass this glyph on
  // while the flag is set; it asks for the dots through AvecPoints instead.
  if (AValeur) FPicto = TypeInfoChar::CreateBasic(C_icon_ellipsis_horizontal, clNone, efsNormal,
                                                  rNormal);
}

void TDrawButton::SetAlignements(TAlignment ATexte, TAlignment APicto) {
  FAlignementTexte = ATexte;
  FAlignementPicto = APicto;
}

int32_t TDrawButton::GetMarge() const { return std::max(2, ValeurSelonDPICourant(FMarge)); }

void TDrawButton::MettreAJourImagesEtats(EnumFBITypeImage AEtat) {
  if (FImage) AddOrUpdateState(FImagesEtats, FImage.get(), AEtat, 6);
}

void TDrawButton::MesurerTexte() {
  // Dropped first, so the next GetPreferredWidth computes again whichever branch follows.
  FLargeurPreferee = -1;
  TCanvas* canvas = GetCanvasCourant();
  if (FCaption.empty() || !canvas)
    FTailleTexte = FTailleCar;
  else
    FTailleTexte = canvas->TextExtent(FCaption);
}

int32_t TDrawButton::GetPreferredWidth() {
  const double zoom = OnGetZoom ? OnGetZoom(this) : 1;
  // The zoom and pictogram width are compared with those of the cached result, because changing
  // them does not go through MesurerTexte.
  if (FLargeurPreferee >= 0 && zoom == FZoomLargeurPreferee &&
      FLargeurPicto == FLargeurPictoPreferee)
    return FLargeurPreferee;
  // May re-measure the text and so reset the cache to -1, which is why the cache fields are
  // written only afterwards.
  if (GetCanvasCourant()) PreparerCanvas();
  const int32_t largeur = Zoom(FLargeurPicto);
  // The text height serves as the room around the caption: a 16-pixel pictogram with a 40 by 13
  // text gives 16 + 40 + 13 = 69.
  FLargeurPreferee =
      FCaption.empty() ? largeur : largeur + FTailleTexte.cx + FTailleTexte.cy;
  FZoomLargeurPreferee = zoom;
  FLargeurPictoPreferee = FLargeurPicto;
  return FLargeurPreferee;
}

int32_t TDrawButton::GetWidth() {
  if (FLargeurAuto) return GetPreferredWidth();
  // An explicit width can narrow the button but not widen it: 200 set against 69 preferred gives
  // 69.
  return std::min(TDrawPictoClass::GetWidth(), GetPreferredWidth());
}

int32_t TDrawButton::GetHeight() {
  if (FPicto.Initialized() || FPictoSurvol.Initialized()) return Zoom(FHauteurPicto);
  return 2 * LargeurSelonChiffrePolice(Zoom(2)) + FTailleCar.cy;
}

void TDrawButton::Paint() {
  TCanvas* canvas = GetCanvasCourant();
  if (!canvas) return;
  // A running command counts as pressed, so the button keeps its pressed look until the command
  // ends.
  const EnumFBITypeImage etat = EtatBouton(FEnabled, FEnfonce || FCommandeEnCours, FBas, FEtat);
  MettreAJourImagesEtats(etat);
  PreparerCanvas();
  if (FMesurerAChaquePeinture) MesurerTexte();
  // A pictogram without a size becomes a square of one character's height. The new width also
  // makes GetPreferredWidth discard its cached value.
  if (FHauteurPicto == 0) FHauteurPicto = FTailleCar.cy;
  if (FLargeurPicto == 0) FLargeurPicto = FHauteurPicto;
  TRect rect = GetBoundsRect();
  TColor fond = canvas->GetBrush()->GetColor();
  TypeInfoChar glyphe = TypeInfoChar::Empty();
  // The face is a polygon in the brush.
  canvas->GetBrush()->SetStyle(bsSolid);
  DessinerCadreEtat(*canvas, rect, etat, FDessinerFace, FCaption.empty(), clNone, clNone, clNone,
                    clNone);
  if (FPicto.Initialized() && !FPointsSuspension) {
    glyphe = FPicto;
    // The pressed and down states take the second glyph if there is one, and the brush colour as
    // it stands after the frame was drawn; the others use the client colour.
    if (etat == FBITI_Click || etat == FBITI_Down || etat == FBITI_DownMouseOn) {
      if (FPictoSurvol.Initialized()) glyphe = FPictoSurvol;
      fond = canvas->GetBrush()->GetColor();
    } else {
      fond = FCouleurs.FClientColor;
    }
    // A glyph with a font colour of its own keeps it.
    if (glyphe.FontColor == clNone && FCouleurs.FFontColor != clNone)
      canvas->GetFont()->SetColor(FCouleurs.FFontColor);
    if (!SuperpositionAvecFond(glyphe)) glyphe.InfoSuperposition.SuperposClr = fcBaseColor;
  }
  rect.Left += 1;
  rect.Right -= 1;
  TypeParametresImageTexte params;
  params.Texte = FCaption;
  params.Info = glyphe;
  // Indexed by the state that MettreAJourImagesEtats received above, so that call has to come
  // first.
  params.Png = FImage ? FImagesEtats[etat].get() : nullptr;
  params.Marge = GetMarge();
  params.TailleTexte = FTailleTexte;
  params.FondSuperposition = fond;
  params.OptionsTexte = dtoSingleLine;
  params.AvecPoints = FPointsSuspension;
  params.LargeurTexteFixe = FLargeurAuto;
  params.Disposition = FDisposition;
  params.AlignTexte = FAlignementTexte;
  params.AlignImage = FAlignementPicto;
  params.ImageDabord = FOptionPeinture != 0;
  const TypeDispositionImageTexte disposition = DessinerImageEtTexte(*canvas, rect, params);
  FRectTexte = disposition.RectTexte;
  FRectPicto = disposition.RectImage;
}

void TDrawButton::SuiteClic() {
  if (!FMenuDeroulant) return;
  // Runs before the release, so the button still counts as pressed while DeroulerMenu executes.
  const TPoint point = GetPointMenu();
  DeroulerMenu(point.X, point.Y);
}
