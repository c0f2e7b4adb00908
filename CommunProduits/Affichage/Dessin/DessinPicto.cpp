/*
 * Draws or measures an icon-font glyph or a short text with its corner superposition and its
 * full-frame overlays. DessinerPicto, DessinerTextePicto and MesurerPictoZone turn their arguments
 * into one input structure for MoteurPicto, which measures, aligns, then paints from back to
 * front. Each run carries its own font, size and position, because measuring one changes the
 * canvas font that another needs. MoteurPicto puts the font, pen colour and brush back when it
 * returns. Icons inside a shape go through DessinerFormeCaractere and reach the engine only to add
 * a superposition.
 */
#include "CommunProduits/Affichage/Dessin/DessinPicto.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Application/Diagnostics/TracePngEcran.h"

namespace {

// What the engine draws: a descriptor, or a bare string through the same steps.
struct TypeEntreePicto {
  // A view, like PleinCadre below: the string and the overlays behind them must outlive the engine
  // call, so callers hold the text in a local.
  StringView Texte;
  TColor FontColor = clNone;
  TypeInfoSuperposition Superposition;
  TypePlimFontState Etat = efsNormal;
  TColor CouleurContour = clNone;
  TColor Remplissage = clNone;
  bool RondBlanc = false;
  std::span<const TypeFullFrameSuperpositionInfoChar> PleinCadre;
};

// The canvas font, pen colour and brush as found, put back on leaving.
class TEtatCanevasPicto {
 public:
  explicit TEtatCanevasPicto(TCanvas& ACanvas)
      : FCanvas(ACanvas),
        FHauteur(ACanvas.GetFont()->GetHeight()),
        FNom(ACanvas.GetFont()->GetName()),
        FStyle(ACanvas.GetFont()->GetStyle()),
        FCouleur(ACanvas.GetFont()->GetColor()),
        FStylo(ACanvas.GetPen()->GetColor()),
        FPinceau(ACanvas.GetBrush()->GetColor()),
        FStylePinceau(ACanvas.GetBrush()->GetStyle()) {}
  ~TEtatCanevasPicto() {
    TFont& police = *FCanvas.GetFont();
    police.SetHeight(FHauteur);
    police.SetName(FNom);
    police.SetStyle(FStyle);
    police.SetColor(FCouleur);
    FCanvas.GetPen()->SetColor(FStylo);
    FCanvas.GetBrush()->SetColor(FPinceau);
    FCanvas.GetBrush()->SetStyle(FStylePinceau);
  }
  TEtatCanevasPicto(const TEtatCanevasPicto&) = delete;
  TEtatCanevasPicto& operator=(const TEtatCanevasPicto&) = delete;

  TColor Pinceau() const { return FPinceau; }

 private:
  TCanvas& FCanvas;
  int32_t FHauteur;
  String FNom;
  TFontStyles FStyle;
  TColor FCouleur;
  TColor FStylo;
  TColor FPinceau;
  TBrushStyle FStylePinceau;
};

void LirePolice(TCanvas& ACanvas, TypeDrawInfo& AInfo) {
  AInfo.FontName = ACanvas.GetFont()->GetName();
  AInfo.FontStyles = ACanvas.GetFont()->GetStyle();
}

void AppliquerPolice(TCanvas& ACanvas, const TypeDrawInfo& AInfo) {
  TFont& police = *ACanvas.GetFont();
  police.SetName(AInfo.FontName);
  police.SetHeight(AInfo.FontHeight);
  police.SetStyle(AInfo.FontStyles);
}

// A glyph run fitted into ACible with plain text extents.
void MesurerPicto(TCanvas& ACanvas, TypeDrawInfo& AInfo, TSize ACible) {
  TFont& police = *ACanvas.GetFont();
  police.SetStyle(0);
  police.SetName(kPoliceIcones);
  AInfo.Size = ACible;
  // Size goes in as the room available and comes back as the fitted size, whose height then serves
  // as the font height.
  AjusterPoliceALargeur(ACanvas, AInfo.Size, AInfo.Texte);
  AInfo.FontHeight = AInfo.Size.cy;
  LirePolice(ACanvas, AInfo);
  AInfo.Origin = {};
  TDebuggerListeImage::TracePlimFontChar(AInfo.Texte);
}

// A text run scaled so that its ink fills ACible's height (and width when wider than tall): a
// digit or nothing in "Calibri", the rest in "Tahoma". An ink or target of no height cannot be
// scaled: the run is emptied and draws nothing.
void MesurerTextePicto(TCanvas& ACanvas, TypeDrawInfo& AInfo, TSize ACible) {
  TFont& police = *ACanvas.GetFont();
  const bool chiffre = AInfo.Texte.empty() || (AInfo.Texte[0] >= u'0' && AInfo.Texte[0] <= u'9');
  police.SetName(chiffre ? u"Calibri" : u"Tahoma");
  LirePolice(ACanvas, AInfo);
  AInfo.Size = ACible;
  police.SetHeight(ACible.cy);
  if (!AInfo.Texte.empty()) {
    AjusterPoliceALargeur(ACanvas, AInfo.Size, AInfo.Texte);
    LimitesEncreTexte(ACanvas, AInfo.Texte, AInfo.Size, AInfo.Origin);
  }
  if (AInfo.Size.cy <= 0 || ACible.cy <= 0) {
    AInfo.Texte.clear();
    AInfo.Size = {};
    AInfo.FontHeight = police.GetHeight();
    return;
  }
  // The height ratio leads and the width can only reduce it. For a 40 x 20 target, ink of 16 x 10
  // gives 2; ink of 30 x 10 gives 40 / 30, about 1.33, so a font height of 20 becomes 26 after
  // truncation.
  double c = static_cast<double>(ACible.cy) / AInfo.Size.cy;
  if (AInfo.Size.cx > AInfo.Size.cy)
    c = std::min(c, static_cast<double>(ACible.cx) / AInfo.Size.cx);
  police.SetHeight(std::max(1, static_cast<int32_t>(police.GetHeight() * c)));
  // Measured again at the new height, since a font's width does not scale exactly with it; the run
  // then counts as wide as its text extent, not its ink.
  AInfo.TexteWidth = ACanvas.TextWidth(AInfo.Texte);
  AInfo.Size.cx = AInfo.Texte.empty() ? static_cast<int32_t>(AInfo.Size.cx * c) : AInfo.TexteWidth;
  AInfo.Origin = {static_cast<int32_t>(AInfo.Origin.X * c), static_cast<int32_t>(AInfo.Origin.Y * c)};
  AInfo.Size.cy = static_cast<int32_t>(AInfo.Size.cy * c);
  AInfo.FontHeight = police.GetHeight();
  TDebuggerListeImage::TraceTexteBrut(AInfo.Texte);
}

void Mesurer(TCanvas& ACanvas, TypeDrawInfo& AInfo, TSize ACible) {
  if (EstChaineGlyphes(AInfo.Texte))
    MesurerPicto(ACanvas, AInfo, ACible);
  else
    MesurerTextePicto(ACanvas, AInfo, ACible);
}

// Top and bottom alignment shrink the zone to the run's height; centring moves Top alone. A run
// taller than the zone starts above it: 21 in 16 moves Top up by 3, as lround rounds halves away
// from zero.
void AlignerVerticalement(TypeDrawInfo& AInfo, TVerticalAlignment AAlignement) {
  TRect& zone = AInfo.ZoneRect;
  switch (AAlignement) {
    case taAlignTop:
      zone.Bottom = zone.Top + AInfo.Size.cy;
      break;
    case taAlignBottom:
      zone.Top = zone.Bottom - AInfo.Size.cy;
      break;
    case taVerticalCenter:
      zone.Top += static_cast<int32_t>(std::lround((zone.Height() - AInfo.Size.cy) / 2.0));
      break;
  }
}

// AHorsCadre counts only with taRightJustify. In a zone from 0 to 30, a run 12 wide then spans 18
// to 30 with hcNone, 20 to 32 with hcMoins1_3, 23 to 35 with hcMoins1_4 (30 / 4 is cut to 7) and
// 30 to 42 with hcACote.
void AlignerHorizontalement(TypeDrawInfo& AInfo, TAlignment AAlignement,
                            TypePlimFontHorsCadre AHorsCadre) {
  TRect& zone = AInfo.ZoneRect;
  switch (AAlignement) {
    case taLeftJustify:
      break;
    case taCenter:
      zone.Left += static_cast<int32_t>(std::lround((zone.Width() - AInfo.Size.cx) / 2.0));
      break;
    case taRightJustify:
      switch (AHorsCadre) {
        case hcNone:
          zone.Left = zone.Right - AInfo.Size.cx;
          break;
        case hcMoins1_3:
          zone.Left = zone.Right - zone.Width() / 3;
          break;
        case hcMoins1_4:
          zone.Left = zone.Right - zone.Width() / 4;
          break;
        case hcACote:
          zone.Left = zone.Right;
          break;
      }
      break;
  }
  zone.Right = zone.Left + AInfo.Size.cx;
}

// Moves the zone back by the ink offset so that the ink, not the character cell, lands where the
// alignment put it. An outlined run also gives up 2 units of font height and shifts by one pixel,
// which leaves room for the halo. The changes add up, so call it once per run.
void PlacerSelonOrigine(TypeDrawInfo& AInfo) {
  AInfo.ZoneRect = OffsetRect(AInfo.ZoneRect, -AInfo.Origin.X, -AInfo.Origin.Y);
  if (AInfo.Detoure) {
    AInfo.FontHeight -= 2;
    AInfo.ZoneRect = OffsetRect(AInfo.ZoneRect, 1, 1);
  }
}

TRect Gonfler(const TRect& ARect, int32_t ADx, int32_t ADy) {
  return {ARect.Left - ADx, ARect.Top - ADy, ARect.Right + ADx, ARect.Bottom + ADy};
}

void DessinerFondSuperposition(TCanvas& ACanvas, const TypeDrawInfo& ARun,
                               TypePlimFillMode AMode) {
  const TRect& zone = ARun.ZoneRect;
  // Rebuilt from Size, since a centred zone keeps its old bottom and can be taller than the run.
  const TRect encre = Bounds(zone.Left, zone.Top, ARun.Size.cx, ARun.Size.cy);
  switch (AMode) {
    case fmRect:
    case fmWideRect:
      ACanvas.Rectangle(Gonfler({zone.Left, zone.Top, zone.Right, zone.Top + ARun.Size.cy},
                                AMode == fmRect ? 1 : 2, 1));
      break;
    case fmEllipse:
    case fmCircle: {
      TRect forme = Gonfler(encre, static_cast<int32_t>(0.1 * ARun.Size.cx),
                            static_cast<int32_t>(0.1 * ARun.Size.cy));
      if (AMode == fmCircle) {
        // Half the diagonal of a square on the longer side, so that the circle goes round the run:
        // 20 x 12 gives a radius of 14 around its centre.
        const int32_t rayon = static_cast<int32_t>(
            std::sqrt(2.0) * std::max(ARun.Size.cx, ARun.Size.cy) / 2);
        const int32_t cx = (encre.Left + encre.Right) / 2;
        const int32_t cy = (encre.Top + encre.Bottom) / 2;
        forme = {cx - rayon, cy - rayon, cx + rayon, cy + rayon};
      }
      const auto graphics = CreerGraphicsAntiAlias(ACanvas);
      GPRemplirEllipse(*graphics, ACanvas, forme, 0, kSansHachure);
      break;
    }
    case fmDetoure:
      break;
  }
}

// Overlays in array order, each over the whole frame.
void DessinerSuperpositionsPleinCadre(TCanvas& ACanvas, const TRect& AFrame,
                                      const TypeEntreePicto& AEntree, TColor ACouleurPolice,
                                      TColor AFondSuperposition) {
  // Indexed by TypePlimFontRatio: it needs one entry for each value, in the enum's order.
  static constexpr double kRatios[] = {0.95, 0.90, 0.85, 0.60};
  TFont& police = *ACanvas.GetFont();
  for (const TypeFullFrameSuperpositionInfoChar& surcouche : AEntree.PleinCadre) {
    if (!surcouche.FFInitialized()) continue;
    TypeDrawInfo run;
    run.ZoneRect = AFrame;
    run.Texte = surcouche.FullFrameCharsString();
    run.Detoure = surcouche.Detoure;
    // Overlays are coloured as in the normal state whatever the icon's own state is; only
    // fcBaseColor follows the icon, through its font colour.
    police.SetColor(surcouche.PlimFontColor == fcBaseColor
                        ? ACouleurPolice
                        : CouleurPlimFont(surcouche.PlimFontColor, efsNormal));
    const bool glyphes = EstChaineGlyphes(run.Texte);
    // Covers rGrand and rNormal. Without an outline such a glyph is not sized at all: it is drawn
    // from the frame's corner at the height the canvas font has at that moment.
    if (glyphes && surcouche.Ratio <= rNormal && !surcouche.Detoure) {
      police.SetName(kPoliceIcones);
      ACanvas.TextOut(AFrame.Left, AFrame.Top, run.Texte);
      continue;
    }
    // A 32 high frame at rNormal gives 28.8, cut to 28. A glyph uses that as its font height; a
    // text takes it as the height its ink must fill.
    run.FontHeight = static_cast<int32_t>(AFrame.Height() * kRatios[surcouche.Ratio]);
    if (glyphes) {
      run.FontName = String(kPoliceIcones);
      run.FontStyles = 0;
    } else {
      MesurerTextePicto(ACanvas, run, {AFrame.Width(), run.FontHeight});
      AlignerVerticalement(run, taVerticalCenter);
      AlignerHorizontalement(run, taCenter, hcNone);
    }
    PlacerSelonOrigine(run);
    AppliquerPolice(ACanvas, run);
    const TColor halo = AEntree.Remplissage != clNone ? AEntree.Remplissage : AFondSuperposition;
    DessinerTexteCentreVerticalement(
        ACanvas, run.ZoneRect, run.Texte, taCenter,
        run.Detoure ? dtoSingleLine | dtoNoEllipsis | dtoHalo : dtoSingleLine | dtoNoEllipsis,
        halo);
  }
}

TRect MoteurPicto(TCanvas& ACanvas, const TRect& AFrame, const TypeEntreePicto& AEntree,
                  TAlignment AAlignement, TVerticalAlignment AAlignementVertical,
                  TColor AFondSuperposition, bool AMesureSeule) {
  TFont& police = *ACanvas.GetFont();
  const TEtatCanevasPicto etat(ACanvas);
  if (AEntree.FontColor != clNone) police.SetColor(AEntree.FontColor);
  // Read after the override: this is what fcBaseColor stands for in the superposition and the
  // overlays, even once the font colour has changed.
  const TColor couleurPolice = police.GetColor();
  const TypeInfoSuperpositionInternalReserved superposition =
      ResoudreSuperposition(AEntree.Superposition, AEntree.Etat, couleurPolice);
  // An empty main text ends here: the frame comes back as it was, with no fill, no superposition
  // and no overlay.
  if (AEntree.Texte.empty()) return AFrame;

  TypeDrawInfo principal;
  principal.ZoneRect = AFrame;
  principal.Texte = String(AEntree.Texte);
  principal.Detoure = AEntree.CouleurContour != clNone;
  const TSize cadre{AFrame.Width(), AFrame.Height()};
  Mesurer(ACanvas, principal, cadre);

  const TypeInfoSuperposition& origine = superposition.Origin;
  TypeDrawInfo sup;
  TypePlimFillMode remplissage = superposition.FillMode;
  if (!origine.SuperposText.empty()) {
    sup.Texte = origine.SuperposText;
    // A text outside the frame gets half the frame's height and, for each code unit, a third of
    // that height in width: two in a 24 high frame have 16 x 12. Inside, it gets half the frame
    // each way.
    const TSize cible = origine.SuperposHorsCadre != hcNone
                            ? TSize{static_cast<int32_t>(sup.Texte.size()) * cadre.cy / 3,
                                    cadre.cy / 2}
                            : TSize{cadre.cx / 2, cadre.cy / 2};
    MesurerTextePicto(ACanvas, sup, cible);
    remplissage = fmRect;
  } else if (superposition.SuperposChar != 0) {
    sup.Texte = String(1, superposition.SuperposChar);
    MesurerPicto(ACanvas, sup, {cadre.cx / 2, cadre.cy / 2});
  }
  // Tested after measuring, because a text that cannot be scaled has been emptied by then.
  const bool avecSuperposition = !sup.Texte.empty();

  AlignerVerticalement(principal, AAlignementVertical);
  AlignerHorizontalement(principal, AAlignement, hcNone);
  // Taken before PlacerSelonOrigine, so the ink offset and the outline do not show in the returned
  // rectangle.
  TRect resultat = principal.ZoneRect;
  if (avecSuperposition) {
    // The superposition is aligned against the placed main run, not the frame, so the main run
    // must be aligned first.
    sup.ZoneRect = principal.ZoneRect;
    AlignerHorizontalement(sup, taRightJustify, origine.SuperposHorsCadre);
    AlignerVerticalement(sup, origine.SuperposVAlign);
    if (origine.SuperposHorsCadre != hcNone) resultat.Right = sup.ZoneRect.Right;
  }
  if (AMesureSeule) return resultat;

  AppliquerPolice(ACanvas, principal);
  PlacerSelonOrigine(principal);
  TBrush& pinceau = *ACanvas.GetBrush();
  if (AEntree.Remplissage != clNone) {
    pinceau.SetColor(AEntree.Remplissage);
    pinceau.SetStyle(bsSolid);
    ACanvas.FillRect(AFrame);
  }
  pinceau.SetStyle(bsClear);
  if (AEntree.RondBlanc) {
    pinceau.SetStyle(bsSolid);
    // The disc lies under the glyph, so it comes first. The empty descriptor asks for the shape
    // alone and, with no superposition, does not lead back into this engine.
    DessinerPictoDansForme(ACanvas, AFrame, TypeInfoChar::Empty(), csCircle,
                           TCtrlColors::CreateMulti(couleurPolice, clWhite, clWhite, clBlack), pSans,
                           false, true);
    pinceau.SetStyle(bsClear);
  }

  // AppliquerPolice ran before PlacerSelonOrigine took 2 off for the outline, so the height is set
  // again here.
  police.SetHeight(principal.FontHeight);
  const TRect& zone = principal.ZoneRect;
  if (EstChaineGlyphes(principal.Texte)) {
    if (principal.Detoure)
      DessinerTexteDansRect(ACanvas, zone, principal.Texte, txaLeft, police.GetStyle(),
                            dtoSingleLine | dtoNoEllipsis | dtoHalo, AEntree.CouleurContour);
    else
      ACanvas.TextOut(zone.Left, zone.Top, principal.Texte);
  } else {
    DessinerTexteCentreVerticalement(
        ACanvas, zone, principal.Texte, taCenter,
        principal.Detoure ? dtoSingleLine | dtoNoEllipsis | dtoHalo : dtoSingleLine | dtoNoEllipsis,
        AEntree.CouleurContour);
  }

  // The surround has to match what lies under the superposition: the white disc first, then the
  // caller's colour, then the fill. The brush has been changed by now, so its colour as found
  // comes from etat.
  const TColor fond = AEntree.RondBlanc                  ? clWhite
                      : AFondSuperposition != clNone     ? AFondSuperposition
                      : AEntree.Remplissage != clNone    ? AEntree.Remplissage
                                                         : etat.Pinceau();
  if (avecSuperposition) {
    pinceau.SetColor(fond);
    pinceau.SetStyle(bsSolid);
    ACanvas.GetPen()->SetColor(fond);
    // The background follows the zone, which is where the ink goes; only the text rectangle below
    // is moved back by the ink origin.
    DessinerFondSuperposition(ACanvas, sup, remplissage);
    pinceau.SetStyle(bsClear);
    // Twice its size, so that nothing of it is clipped.
    TRect rect = OffsetRect(sup.ZoneRect, -sup.Origin.X, -sup.Origin.Y);
    rect.Right = rect.Left + 2 * rect.Width();
    rect.Bottom = rect.Top + 2 * rect.Height();
    AppliquerPolice(ACanvas, sup);
    police.SetColor(superposition.SuperposTColor);
    DessinerTexteAvecHalo(
        ACanvas, rect, sup.Texte, DT_NOPREFIX,
        remplissage == fmDetoure ? dtoSingleLine | dtoNoEllipsis | dtoHalo
                                 : dtoSingleLine | dtoNoEllipsis,
        fond);
    // An overlay that is drawn unsized takes the font height it finds, so the main run's is put
    // back.
    police.SetHeight(principal.FontHeight);
  }
  DessinerSuperpositionsPleinCadre(ACanvas, AFrame, AEntree, couleurPolice, AFondSuperposition);
  return resultat;
}

// DetourageColor counts only with DetourageForce; otherwise the outline is clNone, which the
// engine reads as no outline.
TypeEntreePicto EntreeDescripteur(const TypeInfoChar& AInfo, const String& ATexte) {
  return {.Texte = ATexte,
          .FontColor = AInfo.FontColor,
          .Superposition = AInfo.InfoSuperposition,
          .Etat = AInfo.PictoState,
          .CouleurContour = AInfo.DetourageForce ? AInfo.DetourageColor : clNone,
          .Remplissage = AInfo.BkgColor,
          .RondBlanc = AInfo.AvecRondBlancDessous,
          .PleinCadre = AInfo.FullFrameSuperpositionInfo};
}

}  // namespace

// The disabled state overrides every kind, white and black included. The pressed state turns
// fcNone and fcBaseColor to white. The canvas font colour is unknown here, so callers that want it
// for fcBaseColor test for that kind first.
TColor CouleurPlimFont(TypePlimFontColor ACouleur, TypePlimFontState AEtat) {
  if (AEtat == efsDisabled) return GetCouleurIcone(false);
  const bool claire = AEtat == efsDown;
  switch (ACouleur) {
    case fcRed:
      return GetCouleurRouge(claire);
    case fcGreen:
      return GetCouleurVerte(claire);
    case fcBlue:
      return GetCouleurBleue(claire);
    case fcLightBlue:
      return GetCouleurBleuClair(claire);
    case fcOrange:
      return GetCouleurOrange(claire);
    case fcGrayed:
      return GetCouleurGrise(claire);
    case fcWhite:
      return GetCouleurBlanche();
    case fcBlack:
      return GetCouleurNoire();
    case fcNone:
    case fcBaseColor:
      break;
  }
  return claire ? GetCouleurBlanche() : GetCouleurIcone(true);
}

// fcBaseColor skips CouleurSuperposition, and a pressed icon then keeps the font colour. The
// kind's glyph is returned even when SuperposText is set; MoteurPicto chooses between them.
TypeInfoSuperpositionInternalReserved ResoudreSuperposition(const TypeInfoSuperposition& AInfo,
                                                            TypePlimFontState AEtat,
                                                            TColor ACouleurPolice) {
  const TypeGlypheSuperposition glyphe = GlypheSuperposition(AInfo.Superposition);
  TColor couleur;
  if (AInfo.SuperposClr == fcBaseColor)
    couleur = AEtat == efsDisabled ? GetCouleurIcone(false) : ACouleurPolice;
  else
    couleur = CouleurPlimFont(CouleurSuperposition(AInfo.Superposition, AInfo.SuperposClr), AEtat);
  return {glyphe.Code, couleur, glyphe.Remplissage, AInfo};
}

// True when the superposition names a colour or its kind brings one by itself: fsLock with fcNone
// counts, as it is drawn in fcRed.
bool SuperpositionAvecFond(const TypeInfoChar& AInfo) {
  const TypeInfoSuperposition& sup = AInfo.InfoSuperposition;
  return sup.SuperposClr != fcNone || CouleurSuperposition(sup.Superposition, fcNone) != fcNone;
}

bool AjusterTextePlimFont(TCanvas& ACanvas, TSize& ATaille, StringView ATexte) {
  TFont& police = *ACanvas.GetFont();
  const String nom = police.GetName();
  const int32_t hauteur = police.GetHeight();
  police.SetName(kPoliceIcones);
  police.SetStyle(EstChaineGlyphes(ATexte) ? 0 : fsBold);
  const bool tient = AjusterPoliceALargeur(ACanvas, ATaille, ATexte);
  police.SetName(nom);
  police.SetHeight(hauteur);
  return tient;
}

TRect DessinerPicto(TCanvas& ACanvas, const TRect& AFrame, const TypeInfoChar& AInfo,
                    TAlignment AAlignement, TVerticalAlignment AAlignementVertical,
                    TColor ACouleurFondSuperposition) {
  const String texte = AInfo.CharsString();
  return MoteurPicto(ACanvas, AFrame, EntreeDescripteur(AInfo, texte), AAlignement,
                     AAlignementVertical, ACouleurFondSuperposition, false);
}

TRect DessinerTextePicto(TCanvas& ACanvas, const TRect& AFrame, StringView ATexte,
                         TAlignment AAlignement, TVerticalAlignment AAlignementVertical,
                         TColor ACouleurFondSuperposition, TColor ARemplissage) {
  TypeEntreePicto entree;
  entree.Texte = ATexte;
  entree.Remplissage = ARemplissage;
  return MoteurPicto(ACanvas, AFrame, entree, AAlignement, AAlignementVertical,
                     ACouleurFondSuperposition, false);
}

TRect MesurerPictoZone(TCanvas& ACanvas, const TRect& AFrame, const TypeInfoChar& AInfo) {
  const String texte = AInfo.CharsString();
  TypeEntreePicto entree = EntreeDescripteur(AInfo, texte);
  entree.PleinCadre = {};
  // With left and top alignment the result starts at the frame's corner; a superposition set
  // partly outside decides its right edge.
  return MoteurPicto(ACanvas, AFrame, entree, taLeftJustify, taAlignTop, clNone, true);
}

std::unique_ptr<TBitmap> PictoVersBitmap(const TypeInfoChar& AInfo, TSize ATaille, TColor AFond) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(ATaille.cx, ATaille.cy);
  TCanvas& canvas = *bitmap->GetCanvas();
  canvas.GetBrush()->SetColor(AFond);
  canvas.GetBrush()->SetStyle(bsSolid);
  canvas.FillRect({0, 0, ATaille.cx, ATaille.cy});
  // AFond is also the superposition's background, so unless a white disc is drawn, the surround
  // turns transparent with the rest. Pixels of the icon that have exactly this colour do so too.
  DessinerPicto(canvas, {0, 0, ATaille.cx, ATaille.cy}, AInfo, taCenter, taVerticalCenter, AFond);
  bitmap->SetTransparentColor(AFond);
  bitmap->SetTransparent(true);
  return bitmap;
}

TypeResultatForme DessinerPictoDansForme(TCanvas& ACanvas, const TRect& AFrame,
                                         const TypeInfoChar& AInfo, TypeCharShape AForme,
                                         const TCtrlColors& ACouleurs, TypePerimetre APerimetre,
                                         bool AMesureSeule, bool AAntiAlias) {
  TFont& police = *ACanvas.GetFont();
  const String nom = police.GetName();
  police.SetName(kPoliceIcones);
  struct TRestaurerNom {
    TFont& Police;
    const String& Nom;
    ~TRestaurerNom() { Police.SetName(Nom); }
  } restaurer{police, nom};
  const String texte = AInfo.Initialized() ? AInfo.CharsString() : String();
  if (AInfo.InfoSuperposition.Superposition == fsNone)
    return DessinerFormeCaractere(ACanvas, AForme, AFrame, ACouleurs, texte, APerimetre,
                                  AMesureSeule, AAntiAlias);
  // With a superposition, this pass only measures, using the glyph's text, and is the answer when
  // AMesureSeule is set.
  TypeResultatForme resultat = DessinerFormeCaractere(ACanvas, AForme, AFrame, ACouleurs, texte,
                                                      APerimetre, true, AAntiAlias);
  if (AMesureSeule) return resultat;
  // Draws the shape empty, since DessinerPicto adds glyph and superposition together afterwards;
  // its result replaces the measured one.
  resultat = DessinerFormeCaractere(ACanvas, AForme, AFrame, ACouleurs, u"",
                                    APerimetre, false, AAntiAlias);
  TRect carre = resultat.RectForme;
  // A square on the longer side, kept at the shape's top left: 30 x 20 at (5, 5) becomes (5, 5) to
  // (35, 35).
  const int32_t cote = std::max(carre.Width(), carre.Height());
  carre.Right = carre.Left + cote;
  carre.Bottom = carre.Top + cote;
  // The shape's fill colour is given as the superposition's background, so that its surround
  // blends into the shape.
  DessinerPicto(ACanvas, carre, AInfo, taCenter, taVerticalCenter, resultat.CouleurRemplissage);
  return resultat;
}
