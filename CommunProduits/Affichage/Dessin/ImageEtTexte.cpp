/*
 * Works out where a picture and its caption go in a cell, then draws them there.
 * CalculerDispositionImageTexte sizes the picture, builds both rectangles and fixes their vertical
 * extent; the placing helpers afterwards change only left and right edges. PlacerEnsemble handles
 * the plain alignment pairs, and the two adjusting functions then settle the pairs in which just
 * one side is centred. DessinerImageEtTexte runs that calculation first and paints from its
 * result, so both must choose the kind of picture in the same order.
 */
#include "CommunProduits/Affichage/Dessin/ImageEtTexte.h"

#include <algorithm>

#include "CommunProduits/Affichage/Dessin/DessinPicto.h"
#include "CommunProduits/Affichage/Dessin/ImagePng.h"
#include "CommunProduits/Affichage/Dessin/TypesDessin.h"

namespace {

// Right is set first because Width() still needs the old Left: moving 10 to 30 onto 50 gives Right
// 70, then Left 50.
void PlacerEn(TRect& ARect, int32_t AX) {
  ARect.Right = AX + ARect.Width();
  ARect.Left = AX;
}

void SetLargeur(TRect& ARect, int32_t ALargeur) { ARect.Right = ARect.Left + ALargeur; }

// Left, right or centred in the cell.
void PlacerSeul(TRect& ARect, const TRect& ACellule, TAlignment AAlignement) {
  switch (AAlignement) {
    case taLeftJustify:
      return PlacerEn(ARect, ACellule.Left);
    case taRightJustify:
      return PlacerEn(ARect, ACellule.Right - ARect.Width());
    case taCenter:
      // In a cell from 0 to 100, a width of 30 starts at 35. A rectangle wider than the cell
      // starts left of it.
      return PlacerEn(ARect, ACellule.Left + (ACellule.Width() - ARect.Width()) / 2);
  }
}

// Both side by side by their alignments.
void PlacerEnsemble(TRect& ATexte, TRect& AImage, const TRect& ACellule,
                    const TypeParametresImageTexte& AParams) {
  const int32_t l = ACellule.Left, r = ACellule.Right, m = AParams.Marge;
  TRect& premier = AParams.ImageDabord ? AImage : ATexte;
  TRect& second = AParams.ImageDabord ? ATexte : AImage;
  const TAlignment at = AParams.AlignTexte, ai = AParams.AlignImage;
  // Pairs with exactly one side centred match no branch here and leave both rectangles where they
  // were; dispositions 0 and 1 place them afterwards.
  if (at == taLeftJustify && ai == taLeftJustify) {
    PlacerEn(premier, l);
    PlacerEn(second, premier.Right + m);
  } else if (at == taLeftJustify && ai == taRightJustify) {
    PlacerEn(AImage, r - AImage.Width());
    PlacerEn(ATexte, l);
  } else if (at == taRightJustify && ai == taLeftJustify) {
    PlacerEn(AImage, l);
    PlacerEn(ATexte, r - m - ATexte.Width());
  } else if (at == taRightJustify && ai == taRightJustify) {
    PlacerEn(second, r - second.Width());
    PlacerEn(premier, second.Left - premier.Width());
  } else if (at == taCenter && ai == taCenter) {
    // In a cell from 0 to 200 with margin 4, a 20 wide picture placed first and an 80 wide caption
    // land at 50 to 70 and 74 to 154.
    PlacerEn(premier, l + (ACellule.Width() - ATexte.Width() - AImage.Width()) / 2);
    PlacerEn(second, premier.Right + m);
  }
}

// Disposition 1 keeps a centred picture near the middle and a centred caption a third left of it.
void AjusterDisposition1(TRect& ATexte, TRect& AImage, const TRect& ACellule, int32_t ABloc,
                         const TypeParametresImageTexte& AParams) {
  const int32_t l = ACellule.Left, r = ACellule.Right, w = ACellule.Width(), m = AParams.Marge;
  const TAlignment at = AParams.AlignTexte, ai = AParams.AlignImage;
  if (ai == taCenter && at == taLeftJustify) {
    // With a cell from 0 to 200, margin 4 and a block of 36 (picture 24 wide), the picture starts
    // at 100 + 8 - 18 = 90. The caption's own width is then dropped: it runs from 0 to 82, two
    // margins short of the picture.
    PlacerEn(AImage, l + w / 2 + 2 * m - ABloc / 2);
    PlacerEn(ATexte, l);
    ATexte.Right = AImage.Left - 2 * m;
  } else if (ai == taCenter && at == taRightJustify) {
    PlacerEn(AImage, l + w / 2 + m - ABloc / 2);
    int32_t largeur = ATexte.Width();
    // A caption too wide for the room right of the picture is cut. With the picture ending at 110
    // in a cell ending at 200 and margin 4, a width of 100 becomes 82, and the rectangle runs from
    // 110 to 200.
    if (largeur >= r - AImage.Right - m) largeur = r - AImage.Right - 2 * m;
    ATexte.Left = r - 2 * m - largeur;
    ATexte.Right = r;
  } else if (at == taCenter && ai != taCenter) {
    // The cap keeps room for the picture's block and a margin. The caption then starts a third of
    // its width left of the middle: 60 wide in a cell from 0 to 200 starts at 80.
    int32_t largeur = std::min(ATexte.Width(), w - ABloc - m);
    const int32_t x = l + w / 2 - largeur / 3;
    if (ai == taLeftJustify) {
      PlacerEn(AImage, l);
      if (r - x < x + largeur) largeur = r - m - x;
    } else {
      PlacerEn(AImage, r - m - AImage.Width());
      if (r - ABloc - x < x + largeur) largeur = AImage.Left - m - x;
    }
    PlacerEn(ATexte, x);
    SetLargeur(ATexte, largeur);
  }
}

// Disposition 0 centres a centred picture in the room the caption leaves.
void AjusterDisposition0(TRect& ATexte, TRect& AImage, const TRect& ACellule, int32_t ABloc,
                         const TypeParametresImageTexte& AParams) {
  const int32_t l = ACellule.Left, r = ACellule.Right, w = ACellule.Width(), m = AParams.Marge;
  const TAlignment at = AParams.AlignTexte, ai = AParams.AlignImage;
  if (ai == taCenter && at == taLeftJustify) {
    PlacerEn(ATexte, l);
    const int32_t place = r - ATexte.Right;
    // With less than two blocks of room left, the picture follows the caption directly; otherwise
    // it moves towards the middle of that room. For a cell of 200, margin 4 and block 36, a 60
    // wide caption leaves 140 and the picture starts at 60 + 70 + 4 - 20 = 114.
    if (place < 2 * ABloc)
      PlacerEn(AImage, ATexte.Right + m);
    else
      PlacerEn(AImage, ATexte.Right + place / 2 + m - ATexte.Width() / 3);
  } else if (ai == taCenter && at == taRightJustify) {
    PlacerEn(ATexte, r - ATexte.Width());
    if (ATexte.Left - l - 2 * m < ABloc + 2 * m) {
      PlacerEn(AImage, ATexte.Left + m - AImage.Width());
    } else {
      // With the same cell and a 60 wide caption, the room is 200 - 8 - 60 = 132, so the picture
      // starts at 66 - 12 = 54.
      const int32_t place = r - 2 * m - ATexte.Width() - l;
      PlacerEn(AImage, l + place / 2 - ABloc / 3);
    }
  } else if (at == taCenter && ai != taCenter) {
    SetLargeur(ATexte, std::min(ATexte.Width(), w - ABloc - m));
    if (ai == taLeftJustify) {
      PlacerEn(AImage, l);
      // The caption is centred in what the picture leaves: after a picture ending at 24 in a cell
      // of 200, a 60 wide caption starts at 24 + 58 = 82.
      PlacerEn(ATexte, AImage.Right + (r - AImage.Right - ATexte.Width()) / 2);
    } else {
      PlacerEn(AImage, r - ABloc);
      // The caption is first tried near the middle of the whole cell and, if it would run into the
      // picture, is centred in the room left of it. With the picture at 164 and margin 4, 60 wide
      // starts at 74, but 140 wide would start at 34 and overlap, so it goes to 12.
      const int32_t x = l + w / 2 - ATexte.Width() / 2 + m;
      if (AImage.Left - x >= ATexte.Width())
        PlacerEn(ATexte, x);
      else
        PlacerEn(ATexte, l + (AImage.Left - l - ATexte.Width()) / 2);
    }
  }
}

}  // namespace

TypeDispositionImageTexte CalculerDispositionImageTexte(TCanvas& ACanvas, const TRect& ACellule,
                                                        const TypeParametresImageTexte& AParams) {
  const int32_t m = AParams.Marge;
  TSize naturelle{};
  bool avecImage = true;
  // The first kind present wins: dots, then glyph, then PNG. The dots take a square as high as the
  // caption.
  if (AParams.AvecPoints) {
    naturelle = {AParams.TailleTexte.cy, AParams.TailleTexte.cy};
  } else if (AParams.Info.Initialized()) {
    const TRect zone = MesurerPictoZone(ACanvas, ACellule, AParams.Info);
    naturelle = {zone.Width(), zone.Height()};
  } else if (AParams.Png) {
    naturelle = {AParams.Png->GetWidth(), AParams.Png->GetHeight()};
  } else {
    avecImage = false;
  }
  // The block is the width reserved for the picture: its natural width plus one margin, so 32 with
  // margin 4 reserves 36. Without a picture nothing is reserved.
  const int32_t bloc = avecImage ? naturelle.cx + m : 0;
  naturelle.cy = std::min(naturelle.cy, ACellule.Height());
  // A margin is taken off each side, so 32 with margin 4 leaves 24; the floor at 0 keeps a tiny or
  // absent picture from giving an inverted rectangle.
  const int32_t largeurImage = std::max(0, naturelle.cx - 2 * m);
  const int32_t hauteurImage = std::max(0, naturelle.cy - 2 * m);

  const int32_t largeurTexte =
      std::min(AParams.TailleTexte.cx, ACellule.Width() - bloc - m);
  // Without a fixed width the caption takes the cell less the drawn picture and a margin, whatever
  // its measured size: 200 - 24 - 4 = 172.
  TRect texte{ACellule.Left, ACellule.Top,
              AParams.LargeurTexteFixe ? ACellule.Left + largeurTexte
                                       : ACellule.Right - largeurImage - m,
              ACellule.Bottom};
  const int32_t haut = ACellule.Top + (ACellule.Height() - hauteurImage) / 2;
  TRect image{ACellule.Left, haut, ACellule.Left + largeurImage, haut + hauteurImage};

  const bool avecTexte = !AParams.Texte.empty();
  if (avecTexte && avecImage) {
    // Must come before the adjustments, which leave the pairs they do not handle as placed here. A
    // disposition other than 0, 1 or 2 keeps this placement alone.
    PlacerEnsemble(texte, image, ACellule, AParams);
    if (AParams.Disposition == 1) {
      AjusterDisposition1(texte, image, ACellule, bloc, AParams);
    } else if (AParams.Disposition == 0) {
      AjusterDisposition0(texte, image, ACellule, bloc, AParams);
    } else if (AParams.Disposition == 2) {
      PlacerSeul(texte, ACellule, AParams.AlignTexte);
      PlacerSeul(image, ACellule, AParams.AlignImage);
    }
  } else if (avecTexte) {
    PlacerSeul(texte, ACellule, AParams.AlignTexte);
  } else if (avecImage) {
    PlacerSeul(image, ACellule, AParams.AlignImage);
  }
  return {texte, image};
}

TypeDispositionImageTexte DessinerImageEtTexte(TCanvas& ACanvas, const TRect& ACellule,
                                               const TypeParametresImageTexte& AParams) {
  const TypeDispositionImageTexte disposition =
      CalculerDispositionImageTexte(ACanvas, ACellule, AParams);
  TFont& police = *ACanvas.GetFont();
  const TColor couleurPolice = police.GetColor();
  // The caption and the dots then take the descriptor's font colour. The font belongs to the
  // canvas, so its former colour is put back at the end.
  if (AParams.Info.AvecRondBlancDessous) police.SetColor(AParams.Info.FontColor);
  const auto dessinerTexte = [&] {
    if (AParams.Texte.empty()) return;
    // A clear brush keeps the text background from covering a picture already drawn beneath it.
    ACanvas.GetBrush()->SetStyle(bsClear);
    DessinerTexteCentreVerticalement(ACanvas, disposition.RectTexte, AParams.Texte,
                                     AParams.AlignTexte, AParams.OptionsTexte, clNone);
  };
  const auto dessinerImage = [&] {
    // The order of these tests must match the one used for measuring, or a picture would be drawn
    // in a rectangle sized for another kind. The dots are placed from the whole cell, not from
    // RectImage.
    if (AParams.AvecPoints)
      DessinerTroisPoints(ACanvas, ACellule, 2 * AParams.Marge, police.GetColor());
    else if (AParams.Info.Initialized())
      DessinerPicto(ACanvas, disposition.RectImage, AParams.Info, AParams.AlignImage,
                    taVerticalCenter, AParams.FondSuperposition);
    else if (AParams.Png && AParams.Disposition == 2)
      ACanvas.Draw(disposition.RectImage.Left, disposition.RectImage.Top, AParams.Png);
    else if (AParams.Png)
      DessinerPngDansRect(ACanvas, disposition.RectImage, AParams.Png, taCenter, taVerticalCenter);
  };
  if (AParams.Disposition == 2) {
    dessinerTexte();
    dessinerImage();
  } else {
    dessinerImage();
    dessinerTexte();
  }
  police.SetColor(couleurPolice);
  return disposition;
}
