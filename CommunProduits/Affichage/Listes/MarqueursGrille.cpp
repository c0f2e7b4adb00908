// The sizing line and the moving marker, drawn over the last presented frame and wiped by
// presenting the frame again.
#include "CommunProduits/Affichage/Listes/GrilleListe.h"

#include <algorithm>

#include "CommunProduits/Affichage/Dessin/Marques.h"

namespace {

// The marker's blending over the frame, out of 255.
constexpr uint8_t kOpaciteMarqueur = 30;

// The top-left of one rectangle with the size of the other: a picture copied onto a cell of
// another size is then not stretched.
TRect AvecTaille(const TRect& ARect, const TRect& AModele) {
  return {ARect.Left, ARect.Top, ARect.Left + AModele.Width(), ARect.Top + AModele.Height()};
}

}  // namespace

// Records the state without drawing; DessinerMarqueurs reads it later.
void TVeskListe::SetRedimensionnement(uint8_t AEtat, int32_t AIndex, int32_t APosition) {
  FEtatGrille = AEtat;
  FIndexTaille = AIndex;
  FPositionTaille = APosition;
}

// AImage is where the moved row or column lies in the frame, since the drawing copies it from
// there.
void TVeskListe::SetDeplacement(uint8_t AEtat, int32_t AIndex, int32_t APosition,
                                const TRect& AImage) {
  FEtatGrille = AEtat;
  FIndexDeplacement = AIndex;
  FPositionDeplacement = APosition;
  FRectDeplacement = AImage;
}

void TVeskListe::Presenter() {
  GetCanvas()->CopyRect({0, 0, FTrame.GetWidth(), FTrame.GetHeight()}, FTrame.GetCanvas(),
                        {0, 0, FTrame.GetWidth(), FTrame.GetHeight()});
  FMarqueurAffiche = false;
}

void TVeskListe::EffacerMarqueurs() {
  // Without a marker on screen the copy of the whole frame is spared.
  if (FMarqueurAffiche) Presenter();
}

void TVeskListe::DessinerLigneRedimensionnement() { AfficherMarqueur(); }

void TVeskListe::DessinerMarqueurDeplacement() { AfficherMarqueur(); }

void TVeskListe::AfficherMarqueur() {
  // The old marker goes first: the translucent fill would otherwise darken with each mouse move,
  // and earlier positions would stay visible.
  EffacerMarqueurs();
  DessinerMarqueurs(*GetCanvas());
  FMarqueurAffiche = true;
}

// Pictures are read from FTrame, which holds no marker, and not from ACanvas. States 1 and 2 size
// a row and a column, 3 and 4 move a row and a column.
void TVeskListe::DessinerMarqueurs(TCanvas& ACanvas) {
  const TColor accent = JeuCouleurs.CouleurFoncee;
  const TListQovDrawInfo& I = FDrawInfo;
  switch (FEtatGrille) {
    case 1: {
      ACanvas.GetBrush()->SetStyle(bsSolid);
      ACanvas.GetBrush()->SetColor(accent);
      ACanvas.FillRect({0, FPositionTaille, I.ListBoundaryX, FPositionTaille + ValeurZoomee(2)});
      break;
    }
    case 2: {
      const TRect cellule = CellRectSur(FIndexTaille, 0, I);
      const TRect bande{cellule.Left, 0, FPositionTaille, GetClientHeight()};
      // A position at or left of the column's own left edge leaves no band, hence no arrows and no
      // feedback.
      if (IsRectEmpty(bande)) return;
      RemplirTranslucide(ACanvas, kOpaciteMarqueur, bande, accent, accent);
      ACanvas.GetFont()->Assign(*GetFont());
      const int32_t s = ACanvas.TextHeight(u"0");
      ACanvas.GetPen()->SetWidth(1);
      // The arrows follow the font's size: with s at 16 and the edge at 200, they start at 184 and
      // 208.
      DessinerTriangle(ACanvas, bande.Right - s, I.FixedBoundaryY, s, kDirectionGauche, accent,
                       clWhite);
      DessinerTriangle(ACanvas, bande.Right + s / 2, I.FixedBoundaryY, s, kDirectionDroite, accent,
                       clWhite);
      if (SurRetourRedimensionnement)
        SurRetourRedimensionnement(ACanvas, FIndexTaille,
                                   {cellule.Left, 0, FPositionTaille, I.ListBoundaryY});
      break;
    }
    case 3: {
      TRect destination = AvecTaille(CellRectSur(0, FPositionDeplacement, I), FRectDeplacement);
      // Going down, the row is shown below the target instead of over it: for a target top of 100
      // and a height of 20, at 120.
      if (FPositionDeplacement > FIndexDeplacement)
        destination = OffsetRect(destination, 0, destination.Height());
      ACanvas.CopyRect(destination, FTrame.GetCanvas(), FRectDeplacement);
      RemplirTranslucide(ACanvas, kOpaciteMarqueur, destination, accent, accent);
      break;
    }
    case 4: {
      TRect destination = AvecTaille(CellRectSur(FIndexDeplacement, 0, I), FRectDeplacement);
      // The columns between the source and the target move aside by the moved column's width.
      if (FPositionDeplacement > FIndexDeplacement) {
        // Leaving lines aside, with columns of 100, 80 and 60, moving the first to the last place
        // takes the strip from 100 to 240, copies it to 0 and shows the moved column at 140.
        const TRect apres{destination.Right, 0,
                          CellRectSur(FPositionDeplacement, 0, I).Right + I.EffectiveHorzLineWidth,
                          FRectDeplacement.Height()};
        if (!IsRectEmpty(apres)) {
          ACanvas.CopyRect(OffsetRect(apres, -destination.Width(), 0), FTrame.GetCanvas(), apres);
          destination = OffsetRect(destination, apres.Width(), 0);
        }
      } else if (FPositionDeplacement < FIndexDeplacement) {
        // The mirror case: moving the last of those columns to the first place shifts the strip
        // from 0 to 180 right by 60 and shows the moved column at 0.
        const TRect avant{CellRectSur(FPositionDeplacement, 0, I).Left, 0, destination.Left,
                          FRectDeplacement.Height()};
        if (!IsRectEmpty(avant)) {
          ACanvas.CopyRect(OffsetRect(avant, destination.Width(), 0), FTrame.GetCanvas(), avant);
          destination = OffsetRect(destination, -avant.Width(), 0);
        }
      }
      ACanvas.CopyRect(destination, FTrame.GetCanvas(), FRectDeplacement);
      RemplirTranslucide(ACanvas, kOpaciteMarqueur, destination, accent, accent);
      break;
    }
    default:
      break;
  }
}
