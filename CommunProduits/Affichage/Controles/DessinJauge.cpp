/*
 * Draws a progress gauge into a bitmap, one animation frame per call. DessinerJauge clears the
 * bitmap, then draws either sliding squares or, through DessinerAnimation, the text, ring, image
 * and legends in that order, so that later layers cover earlier ones. The caller keeps
 * TEtatAnimation between calls: the drawing reads its Position, Alternance and Image, and moves
 * the first two on for the next frame in the modes that animate themselves. ChargerSequenceJauge
 * prepares the images beforehand, sized from the same bitmap so that they fit inside the ring.
 */
#include "CommunProduits/Affichage/Controles/DessinJauge.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "CommunProduits/Affichage/Dessin/CodesGlyphes.h"
#include "CommunProduits/Affichage/Dessin/DessinPicto.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/FormesLissees.h"
#include "CommunProduits/Affichage/Dessin/ImagePng.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Base/Format.h"

namespace {

// In degrees: each segment sweeps 20 of a 30 degree step, which leaves gaps of 10 and makes 12
// segments a turn.
constexpr int32_t kSegment = 20;
constexpr int32_t kPasSegments = 30;
constexpr TColor kClaireNeutre = 0xE2E2E2;

// A negative margin shrinks the rectangle.
TRect Gonfler(const TRect& ARect, int32_t AMarge) {
  return {ARect.Left - AMarge, ARect.Top - AMarge, ARect.Right + AMarge, ARect.Bottom + AMarge};
}

TRect CarreCentre(const TRect& ARect) {
  const int32_t cote = std::min(ARect.Width(), ARect.Height());
  const int32_t x = ARect.Left + (ARect.Width() - cote) / 2;
  const int32_t y = ARect.Top + (ARect.Height() - cote) / 2;
  return {x, y, x + cote, y + cote};
}

// Relies on the declaration order of TProgressionAnimation: a value inserted between these two
// bounds counts as square too.
bool TypeCarre(TProgressionAnimation AType) {
  return AType >= atRotate && AType <= atComboAbeille;
}

// With a minimum of 4, a height of 120 gives 10, while a height of 36 gives 3 and is raised to 4.
int32_t EpaisseurAnneau(const TCouleursJauge& ACouleurs, int32_t AHauteur) {
  return std::max(ACouleurs.EpaisseurMin, AHauteur / 12);
}

void CadreGris(TCanvas& ACanvas, const TRect& ARect) {
  ACanvas.GetBrush()->SetStyle(bsSolid);
  ACanvas.GetBrush()->SetColor(PaletteNeutre[5]);
  ACanvas.FrameRect(ARect);
}

// Draws pies and discs through one GDI+ object. Angles follow GDI+: degrees, clockwise from three
// o'clock, so -90 is the top. The object must be gone before the canvas is drawn on directly
// again, which is why DessinerAnimation keeps it in a block of its own.
class TSegments {
 public:
  TSegments(TCanvas& ACanvas, const TRect& ARect)
      : FGraphics(CreerGraphicsAntiAlias(ACanvas)), FRect(RectVersGP(ARect)) {}

  void Part(TColor ACouleur, float ADebut, float ABalayage) {
    FGraphics->FillPie(TGPSolidBrush(CouleurVersARGB(ACouleur, 255)), FRect.X, FRect.Y,
                       FRect.Width, FRect.Height, ADebut, ABalayage);
  }
  void Disque(TColor ACouleur, const TRect& ARect) {
    const TRectGP r = RectVersGP(ARect);
    FGraphics->FillEllipse(TGPSolidBrush(CouleurVersARGB(ACouleur, 255)), r.X, r.Y, r.Width,
                           r.Height);
  }

 private:
  std::unique_ptr<TGPGraphics> FGraphics;
  TRectGP FRect;
};

// Slides three squares to the right by 2 pixels a frame. For a bitmap 200 wide and 24 high, h is
// 20 and the squares start at Position, Position + 22 and Position + 44. Once Position reaches 200
// it goes back to -60, which puts the first two squares out of sight on the left.
void DessinerCarres(TCanvas& ACanvas, int32_t ALargeur, int32_t AHauteur,
                    const TCouleursJauge& ACouleurs, TEtatAnimation& AEtat) {
  CadreGris(ACanvas, {0, 0, ALargeur, AHauteur});
  const TRect interieur = Gonfler({0, 0, ALargeur, AHauteur}, -2);
  const int32_t h = interieur.Height();
  ACanvas.GetPen()->SetColor(clMaroon);
  for (int32_t i = 0; i < 3; ++i) {
    const int32_t x = AEtat.Position + i * (h + 2);
    const TRect carre{x, interieur.Top, x + h, interieur.Bottom};
    ACanvas.GetBrush()->SetStyle(bsSolid);
    ACanvas.GetBrush()->SetColor(ACouleurs.Rouge);
    ACanvas.Rectangle(carre);
    Remplir(ACanvas, {carre.Left + 1, carre.Top + 1, carre.Right - 1,
                      carre.Top + 1 + ACouleurs.BandeCarre},
            ACouleurs.RougeClair);
  }
  AEtat.Position += 2;
  if (AEtat.Position >= ALargeur) AEtat.Position = -3 * h;
}

// Runs an arc through three phases as Position goes from 0 to 450. Below 90 it grows from the top:
// 45 gives a sweep of 45 from -90. Up to 360 it keeps a sweep of 90 and moves round. After that
// its end stays fixed at 270, the top again, while its start catches up: 400 gives a start of 220
// and a sweep of 50.
void DessinerAnneauVariable(TSegments& ASegments, const TRect& ARect, TColor ASombre,
                            TColor AFond, int32_t AEpaisseur, TEtatAnimation& AEtat) {
  const int32_t p = AEtat.Position;
  if (p < 90)
    ASegments.Part(ASombre, -90, static_cast<float>(p));
  else if (p < 360)
    ASegments.Part(ASombre, static_cast<float>(p - 180), 90);
  else
    ASegments.Part(ASombre, static_cast<float>(p - 180), static_cast<float>(450 - p));
  // The pies reach the centre; this disc in the background colour hides all but a rim, so it has
  // to come after them.
  ASegments.Disque(AFond, Gonfler(ARect, -(AEpaisseur / 2)));
  // The full arc moves twice as fast as the growing and shrinking ones, which gives the change of
  // speed.
  AEtat.Position += (p >= 90 && p < 360) ? 8 : 4;
  if (AEtat.Position > 450) AEtat.Position = 0;
}

// With pcPerCent the ring is a progress display: Position is a value between Min and Max and is
// left for the caller to move. Otherwise only atRotate draws, as two neighbouring segments that
// advance on their own.
void DessinerSegments(TSegments& ASegments, const TDonneesJauge& ADonnees, TColor ASombre,
                      TEtatAnimation& AEtat) {
  const int32_t angle = AngleDePosition(ADonnees.Min, ADonnees.Max, AEtat.Position);
  if (ContientLegende(ADonnees.Legendes, pcPerCent)) {
    int32_t a = -90;
    // For a range of 0 to 100 and a position of 50 the angle is 90, so six segments from -90 to 60
    // are dark and the six from 90 to 240 light. The limit of 270 stops the ring after one turn
    // when the position exceeds Max.
    for (; a < angle && a < 270; a += kPasSegments) ASegments.Part(ASombre, a, kSegment);
    for (; a < 270; a += kPasSegments) ASegments.Part(kClaireNeutre, a, kSegment);
    return;
  }
  if (ADonnees.Type != atRotate) return;
  // Rounds down to a segment start, for negative angles too: -80 gives -90, where integer division
  // would give -60.
  const int32_t debut = static_cast<int32_t>(std::floor(angle / double(kPasSegments))) * kPasSegments;
  ASegments.Part(ASombre, debut, kSegment);
  ASegments.Part(ASombre, debut + kPasSegments, kSegment);
  AEtat.Position += 2;
  if (AEtat.Position > 360) AEtat.Position = 0;
}

void DessinerLegendes(TCanvas& ACanvas, const TRect& ARect, const TDonneesJauge& ADonnees,
                      const TCouleursJauge& ACouleurs, int32_t APosition, int32_t ALargeurImage) {
  const String texte = TexteLegendesJauge(ADonnees, APosition);
  if (texte.empty()) return;
  const int32_t lignes = 1 + static_cast<int32_t>(std::count(texte.begin(), texte.end(), u'\n'));
  ACanvas.GetFont()->SetStyle(fsBold);
  ACanvas.GetFont()->SetColor(ACouleurs.Jeu.CouleurSombre);
  ACanvas.GetBrush()->SetStyle(bsClear);
  const int32_t h = ARect.Height();
  // Here the legend stands to the right of the image instead of at the bottom of the ring.
  if (ADonnees.Type == atCarreVesk) {
    ACanvas.GetFont()->SetHeight(-std::max(1, h / 2));
    DessinerTexteDansRect(ACanvas, {ARect.Left + ALargeurImage, ARect.Top, ARect.Right, ARect.Bottom},
                          texte, txaLeft, fsBold, 0, clNone);
    return;
  }
  // The lines share the space left below the image. With h at 140, a ring of 11 and an image side
  // of 70, one line gets (140 - 11 - 70) / 2 = 29. The minimum of 1 matters because GDI takes a
  // height of 0 as a request for its default size.
  const int32_t hauteurPolice =
      std::max(1, (h - EpaisseurAnneau(ACouleurs, h) - CoteImageInterieure(h)) / 2 / lignes);
  ACanvas.GetFont()->SetHeight(-hauteurPolice);
  const int32_t hauteurBloc = ACanvas.TextHeight(u"0") * lignes;
  const int32_t bas = ARect.Bottom - EpaisseurAnneau(ACouleurs, h);
  DessinerTexteAvecHalo(ACanvas, {ARect.Left, bas - hauteurBloc, ARect.Right, bas}, texte,
                        FormatDrawText(txaCenter, 0), dtoHalo, clWhite);
}

void DessinerAnimation(TCanvas& ACanvas, int32_t ALargeur, int32_t AHauteur,
                       const TDonneesJauge& ADonnees, const TCouleursJauge& ACouleurs,
                       TEtatAnimation& AEtat) {
  // One pixel larger than the bitmap on each side, so the ring touches the edges.
  TRect r = Gonfler({0, 0, ALargeur, AHauteur}, 1);
  const bool carre = TypeCarre(ADonnees.Type);
  if (carre) r.Right = r.Left + r.Height();
  if (!ADonnees.Texte.empty()) {
    const int32_t hauteurPolice = std::abs(ACanvas.GetFont()->GetHeight());
    int32_t bande = 3 * hauteurPolice;
    // The text needs a band three font heights tall at the bottom. If that exceeds half the
    // height, the text is dropped and the ring keeps the whole area.
    if (r.Height() / 2 < bande) bande = 0;
    if (bande > 0) {
      ACanvas.GetFont()->SetColor(ACouleurs.Jeu.CouleurSombre);
      ACanvas.GetBrush()->SetStyle(bsClear);
      const TRect zone{0, AHauteur - bande, ALargeur, AHauteur};
      const int32_t hauteurTexte =
          CalculerRectTexte(ACanvas, 0, 0, ALargeur, ADonnees.Texte, txaCenter, 0, 0).Height();
      // Centred vertically in the band; a text taller than the band starts at its top instead of
      // rising into the ring.
      DessinerTexteDansRect(ACanvas,
                            {zone.Left, zone.Top + std::max(0, (bande - hauteurTexte) / 2),
                             zone.Right, zone.Bottom},
                            ADonnees.Texte, txaCenter, 0, 0, clNone);
      r.Bottom -= bande;
      r.Top += hauteurPolice / 2;
      // The shortened area is no longer square, so the ring is recentred in what remains above the
      // band.
      if (carre) r = CarreCentre({0, r.Top, ALargeur, r.Bottom});
    }
  }
  const TBitmap* image = nullptr;
  if (ADonnees.Images && !ADonnees.Images->empty()) {
    // The modulo lets the caller simply count Image upward; the sequence repeats by itself.
    const auto indice = static_cast<size_t>(AEtat.Image) % ADonnees.Images->size();
    image = (*ADonnees.Images)[indice].get();
    // An unusable image ends the frame here, before the ring and the legends, and leaves AEtat
    // unchanged.
    if (!image || image->GetWidth() <= 0 || image->GetHeight() <= 0) return;
  }
  const TColor sombre = ACouleurs.Jeu.CouleurSombre;
  // Kept before the ring code advances it, so that the legends describe the frame being drawn.
  const int32_t position = AEtat.Position;
  int32_t largeurImage = 0;
  {
    TSegments segments(ACanvas, r);
    switch (ADonnees.Type) {
      case atAlternate:
        for (int32_t i = 0; i < 15; ++i) {
          // Twelve segments make a turn, an even number, so dark and light still alternate where
          // the ring closes. Flipping Alternance after each frame swaps the two colours.
          const bool sombreIci = (i % 2 == 0) != AEtat.Alternance;
          segments.Part(sombreIci ? sombre : ACouleurs.Jeu.CouleurClaire,
                        static_cast<float>(-90 + i * kPasSegments), kSegment);
        }
        AEtat.Alternance = !AEtat.Alternance;
        AEtat.Position += 2;
        if (AEtat.Position > 360) AEtat.Position = 0;
        break;
      case atSpeedVariation:
      case atComboPapillon:
      case atComboAbeille:
        DessinerAnneauVariable(segments, r, sombre, ACouleurs.Fond,
                               EpaisseurAnneau(ACouleurs, r.Height()), AEtat);
        break;
      case atCarreVesk:
        break;
      default:
        DessinerSegments(segments, ADonnees, sombre, AEtat);
        break;
    }
    // Covers the middle of the pies, inset by a fifth of the width: a ring 100 wide keeps a rim of
    // 20.
    if (ADonnees.Type == atRotate || ADonnees.Type == atAlternate || ADonnees.Type == at3CarresAdmin)
      segments.Disque(ACouleurs.Fond, Gonfler(r, -(r.Width() / 5)));
  }
  if (image) {
    auto* bitmap = const_cast<TBitmap*>(image);
    if (ADonnees.Type == atCarreVesk) {
      ACanvas.Draw(r.Left, r.Top + (r.Height() - image->GetHeight()) / 2, bitmap);
      // Tells DessinerLegendes how far to move the text to the right; it stays 0 for centred
      // images.
      largeurImage = image->GetWidth();
    } else {
      ACanvas.Draw(r.Left + (r.Width() - image->GetWidth()) / 2,
                   r.Top + (r.Height() - image->GetHeight()) / 2, bitmap);
    }
  }
  DessinerLegendes(ACanvas, r, ADonnees, ACouleurs, position, largeurImage);
}

}  // namespace

// The measures are scaled to the dpi in force at the call, so the structure has to be built again
// after a dpi change.
TCouleursJauge TCouleursJauge::Courantes(const TJeuxCouleurs& AJeu, TColor AFond) {
  TCouleursJauge couleurs;
  couleurs.Jeu = AJeu;
  couleurs.Fond = AFond;
  couleurs.Rouge = GetCouleurRouge(false);
  couleurs.RougeClair = GetCouleurRouge(true);
  couleurs.BandeCarre = ValeurSelonDPICourant(2);
  couleurs.EpaisseurMin = ValeurSelonDPICourant(4);
  return couleurs;
}

// Side of the square that fits in a circle whose diameter is ACote less two sevenths: 140 leaves
// 100, and 100 times cos 45° gives 70. The result is at least 1, so it can serve as a bitmap size.
int32_t CoteImageInterieure(int32_t ACote) {
  const double cote = std::cos(std::numbers::pi / 4) * (ACote - (2 * ACote) / 7);
  return std::max(1, static_cast<int32_t>(std::trunc(cote)));
}

// Min falls at the top of the ring: in a range of 0 to 100, position 25 gives 0, which is three
// o'clock. The product is computed in 64 bits so that large ranges do not overflow. With an empty
// or reversed range the position itself is taken as degrees.
int32_t AngleDePosition(int32_t AMin, int32_t AMax, int32_t APosition) {
  if (AMin < AMax)
    return static_cast<int32_t>(int64_t{APosition - AMin} * 360 / (AMax - AMin)) - 90;
  return APosition - 90;
}

String TexteTitreEtLegende(StringView ATitre, StringView ALegende) {
  if (ATitre.empty()) return String(ALegende);
  return String(ATitre) + u"\r\n" + String(ALegende);
}

String TexteLegendesJauge(const TDonneesJauge& ADonnees, int32_t APositionAnimation) {
  String texte;
  if (ADonnees.Legendes == 0) return texte;
  // A negative Debut leaves out the time line. Times are in milliseconds, and a clock behind Debut
  // counts as no time elapsed.
  if (ContientLegende(ADonnees.Legendes, pcElapsed) && ADonnees.Debut >= 0) {
    const int64_t ecoule = std::max<int64_t>(0, ADonnees.Maintenant - ADonnees.Debut) / 1000;
    // The estimate follows the animation position: the value may not move at all.
    int64_t total = 0;
    // Extrapolates the total from the share already covered: 10 seconds at position 25 of 0 to 100
    // give 40, shown as "11/41 s". The test also prevents a division by zero.
    if (APositionAnimation > ADonnees.Min)
      total = int64_t{ADonnees.Max - ADonnees.Min} * ecoule / (APositionAnimation - ADonnees.Min);
    texte += Format(u"%d/%d s", {ecoule + 1, total + 1});
    // Separates the time from the value line; when no value follows, the loop at the end strips
    // it.
    texte += u"\r\n";
  }
  // A value still at Min shows nothing. The percentage wins when both kinds are requested, and it
  // has at least two digits: 2 of 40 gives "05%".
  if (ADonnees.Min < ADonnees.Max && ADonnees.Min < ADonnees.Valeur) {
    if (ContientLegende(ADonnees.Legendes, pcPerCent)) {
      const int64_t pourcent =
          int64_t{ADonnees.Valeur - ADonnees.Min} * 100 / (ADonnees.Max - ADonnees.Min);
      texte += Format(u"%.2d%%", {pourcent});
    } else if (ContientLegende(ADonnees.Legendes, pcMinMax)) {
      texte += Format(u"%d / %d", {ADonnees.Valeur, ADonnees.Max});
    }
  }
  while (!texte.empty() && (texte.back() == u'\n' || texte.back() == u'\r')) texte.pop_back();
  return texte;
}

int32_t PeriodeImageJauge(TProgressionAnimation AType) {
  switch (AType) {
    case at3CarresAdmin:
    case atRotate:
      return 20;
    case atAlternate:
      return 200;
    default:
      return 10;
  }
}

// The whole bitmap is repainted, so nothing of the previous frame remains. The at3CarresAdmin type
// returns early and therefore shows neither text, images nor legends.
void DessinerJauge(TBitmap& ABitmap, const TDonneesJauge& ADonnees, const TCouleursJauge& ACouleurs,
                   TEtatAnimation& AEtat) {
  TCanvas& canvas = *ABitmap.GetCanvas();
  const int32_t largeur = ABitmap.GetWidth();
  const int32_t hauteur = ABitmap.GetHeight();
  Remplir(canvas, {0, 0, largeur, hauteur}, ACouleurs.Fond);
  if (ADonnees.Type == at3CarresAdmin) {
    DessinerCarres(canvas, largeur, hauteur, ACouleurs, AEtat);
    return;
  }
  if (!ADonnees.Texte.empty()) CadreGris(canvas, {0, 0, largeur, hauteur});
  DessinerAnimation(canvas, largeur, hauteur, ADonnees, ACouleurs, AEtat);
}

namespace {

// A resource name pattern, completed with an image index counted from 0, and the number of images.
struct TSequence {
  StringView Format;
  int32_t Nombre;
};

TSequence SequenceDuType(TProgressionAnimation AType) {
  switch (AType) {
    case atComboPapillon:
      return {u"LoaderSequencePap%.2d", 10};
    case atComboAbeille:
      return {u"LoaderSequenceAb%.2d", 10};
    case atCarreVesk:
      return {u"LoaderSequenceCube%.2d", 26};
    default:
      return {u"", 0};
  }
}

// Must run after the font has been set, since the sizes derive from it. For atCarreVesk, a font
// height of 16 in a buffer 200 wide gives l = 32 and c = 13, hence images of 26 x 13. The other
// types get a square fitting inside the ring, whose height is first reduced by the legend band,
// unless that band would exceed half the buffer.
TSize TailleImagesSequence(TBitmap& ABuffer, TProgressionAnimation AType, bool AAvecLegende) {
  TCanvas& canvas = *ABuffer.GetCanvas();
  const int32_t hPolice = std::abs(canvas.GetFont()->GetHeight());
  const int32_t largeur = ABuffer.GetWidth();
  const int32_t hauteur = ABuffer.GetHeight();
  if (AType == atCarreVesk) {
    const int32_t l = hPolice < largeur / 2 ? 2 * hPolice : largeur;
    const int32_t c = (l - l / 5) / 2;
    return {std::max(1, 2 * c), std::max(1, c)};
  }
  int32_t cote = hauteur;
  if (AAvecLegende) {
    // Limits the font to a sixth of the height before measuring; the reduced font stays set on the
    // buffer's canvas.
    canvas.GetFont()->SetHeight(-std::min(hPolice, std::max(1, hauteur / 6)));
    int32_t bande = 3 * canvas.TextHeight(u"0");
    if (bande > hauteur / 2) bande = 0;
    cote = hauteur - bande;
  }
  const int32_t c = CoteImageInterieure(cote);
  return {c, c};
}

std::unique_ptr<TBitmap> ImageSequence(const String& ANom, TSize ATaille, TColor AFond) {
  auto image = std::make_unique<TBitmap>();
  image->SetPixelFormat(pf32bit);
  image->SetSize(ATaille.cx, ATaille.cy);
  TCanvas& canvas = *image->GetCanvas();
  // The background is painted into the image so that transparent parts of the PNG show it; another
  // background colour therefore means loading the sequence again.
  Remplir(canvas, {0, 0, ATaille.cx, ATaille.cy}, AFond);
  try {
    TKzPngImage png;
    png.LoadFromResourceNameNoDPI(ANom);
    canvas.StretchDraw({0, 0, ATaille.cx, ATaille.cy}, &png);
  } catch (const Exception&) {
    // If the resource cannot be loaded, a pictogram takes its place, so the sequence keeps its
    // length and each index still has an image.
    DessinerPicto(canvas, {0, 0, ATaille.cx, ATaille.cy},
                  TypeInfoChar::CreateBasic(C_icon_papillon_notif, clNone, efsNormal, rGrand),
                  taCenter, taVerticalCenter, clNone);
  }
  return image;
}

}  // namespace

// ABuffer must already have its final size, because the images are scaled to it; after a resize
// they have to be loaded again. Types without a sequence give an empty list, which
// DessinerAnimation accepts as no image.
TImagesJauge ChargerSequenceJauge(TBitmap& ABuffer, TProgressionAnimation AType,
                                  bool AAvecLegende, TColor AFond) {
  InitialiserPoliceDefaut(ABuffer.GetCanvas()->GetFont());
  ABuffer.GetCanvas()->GetFont()->SetSize(12);
  TImagesJauge images;
  const TSequence sequence = SequenceDuType(AType);
  if (sequence.Nombre == 0) return images;
  const TSize taille = TailleImagesSequence(ABuffer, AType, AAvecLegende);
  for (int32_t i = 0; i < sequence.Nombre; ++i)
    images.push_back(ImageSequence(Format(sequence.Format, {i}), taille, AFond));
  return images;
}
