// The grid's window timers (the hint watch, the animated frames, the scrolling of a drag) and the
// host callbacks it runs for creation, modification and deletion.
#include "CommunProduits/Affichage/Listes/GrilleListe.h"

#include <algorithm>

#include "CommunProduits/Affichage/Plateforme/Entrees.h"

namespace {

// Milliseconds, as SetTimer takes them: 40 gives at most 25 steps of the dashes a second.
constexpr uint32_t kPeriodeCadres = 40;

}  // namespace

// Without a window handle the request is dropped, not kept for later, so a caller must ask again
// once the window exists. A timer already running under AId starts a full period afresh.
void TVeskListe::DemarrerMinuterie(UINT_PTR AId, uint32_t APeriode) {
  if (!HandleAllocated()) return;
  KillTimer(GetHandle(), AId);
  SetTimer(GetHandle(), AId, APeriode);
}

void TVeskListe::ArreterMinuterie(UINT_PTR AId) {
  if (HandleAllocated()) KillTimer(GetHandle(), AId);
}

// The order decides who gets a message: the keyboard handling first, then the timers, then the
// grid's own messages, and the base class last. WM_TIMER stops here even for an id that
// TraiterMinuterie does not know.
void TVeskListe::WndProc(TMessage& AMessage) {
  if (TraiterClavier(AMessage)) return;
  if (AMessage.Msg == WM_TIMER) {
    TraiterMinuterie(AMessage.WParam);
    return;
  }
  if (TraiterMessageGrille(AMessage)) return;
  TImplemente::WndProc(AMessage);
}

void TVeskListe::TraiterMinuterie(UINT_PTR AId) {
  TPoint souris;
  switch (AId) {
    case kMinuterieHint:
      if (!GetCursorPos(&souris)) return;
      souris = ScreenToClient(souris);
      // While the pointer is inside the client area the hover state stays and the timer keeps
      // running. Once it is outside, the hover and the hint are dropped and the host gets the
      // position in client coordinates.
      if (PtInRect(GetClientRect(), souris)) return;
      EffacerSurvol();
      FListeHote->FermerHint();
      Invalidate();
      FListeHote->PositionSouris(souris);
      break;
    case kMinuterieCadres:
      EtapeCadresAnimes();
      break;
    case kMinuterieGlisser:
      if (GetCursorPos(&souris)) DefilerVersSouris(ScreenToClient(souris));
      break;
    case kMinuterieRecherche:
      ReinitialiserRecherche();
      break;
    default:
      break;
  }
}

// A drawing canvas without a device context is taken for an export; EtapeCadresAnimes then skips
// its step.
bool TVeskListe::EstEnExport() { return GetCanvasDessin()->GetHandle() == nullptr; }

void TVeskListe::SetCadresAnimes(std::vector<TRect> ACadres) {
  if (!FCadresAnimes.empty()) {
    ArreterMinuterie(kMinuterieCadres);
    // Going from some frames to none asks for a repaint, since the dashes were drawn straight on
    // the control's canvas and stay there until it is painted again.
    if (ACadres.empty()) Invalidate();
  }
  FCadresAnimes = std::move(ACadres);
  if (FCadresAnimes.empty()) return;
  TCanvas& canvas = *GetCanvas();
  canvas.GetFont()->Assign(*GetFont());
  // A dash is half the height of a digit, so a height of 13 gives 6. The minimum of 1 matters:
  // EtapeCadresAnimes divides by twice this length.
  FLongueurTiret = std::max(canvas.TextHeight(u"0") / 2, 1);
  DemarrerMinuterie(kMinuterieCadres, kPeriodeCadres);
}

void TVeskListe::EtapeCadresAnimes() {
  // A skipped step leaves the phase as it is, so the dashes go on from where they stopped.
  if (FDansRappelHote || EstEnExport() || (FEtatGrille >= 1 && FEtatGrille <= 5)) return;
  // With dashes of 6 the phase runs from 0 to 11 and then returns to 0, one full dash and gap.
  FPhaseCadres = (FPhaseCadres + 1) % (2 * FLongueurTiret);
  DessinerCadresAnimes(*GetCanvas());
}

void TVeskListe::DessinerCadresAnimes(TCanvas& ACanvas) {
  const int32_t tiret = FLongueurTiret;
  ACanvas.GetBrush()->SetStyle(bsSolid);
  for (const TRect& cadre : FCadresAnimes) {
    // Each edge stops two pixels short of the corner where the next one begins, so no corner is
    // counted twice. A frame of 100 by 50 gives lengths 98, 48, 98, 48. A frame two pixels or less
    // across is skipped.
    const int32_t largeur = cadre.Width() - 2, hauteur = cadre.Height() - 2;
    if (largeur <= 0 || hauteur <= 0) continue;
    // The four edges, two pixels wide, as stretches of the way around: top left to right, right
    // downwards, bottom right to left, left upwards.
    const TRect bords[] = {{cadre.Left, cadre.Top, cadre.Right - 2, cadre.Top + 2},
                           {cadre.Right - 2, cadre.Top, cadre.Right, cadre.Bottom - 2},
                           {cadre.Left + 2, cadre.Bottom - 2, cadre.Right, cadre.Bottom},
                           {cadre.Left, cadre.Top + 2, cadre.Left + 2, cadre.Bottom}};
    const int32_t longueurs[] = {largeur, hauteur, largeur, hauteur};
    ACanvas.GetBrush()->SetColor(clWhite);
    for (const TRect& bord : bords) ACanvas.FillRect(bord);
    ACanvas.GetBrush()->SetColor(clGreen);
    int32_t depart = 0;
    for (int32_t k = 0; k < 4; ++k) {
      const TRect& bord = bords[k];
      // The dashes [d, d + tiret) of period 2 tiret shifted by the phase, within this edge.
      for (int32_t d = FPhaseCadres - 2 * tiret; d < depart + longueurs[k]; d += 2 * tiret) {
        // The dash is cut to this edge and made relative to its start, so one that spans a corner
        // is shared. With dashes of 6 and a first edge of 98, the dash from 96 to 102 fills 96 to
        // 98 here and 0 to 4 on the next edge.
        const int32_t a = std::max(d, depart) - depart;
        const int32_t b = std::min(d + tiret, depart + longueurs[k]) - depart;
        if (a >= b) continue;
        if (k == 0) ACanvas.FillRect({bord.Left + a, bord.Top, bord.Left + b, bord.Bottom});
        if (k == 1) ACanvas.FillRect({bord.Left, bord.Top + a, bord.Right, bord.Top + b});
        // The bottom and left edges measure from their far end, which keeps the dashes running the
        // same way round.
        if (k == 2) ACanvas.FillRect({bord.Right - b, bord.Top, bord.Right - a, bord.Bottom});
        if (k == 3) ACanvas.FillRect({bord.Left, bord.Bottom - b, bord.Right, bord.Bottom - a});
      }
      depart += longueurs[k];
    }
  }
}

void TVeskListe::DefilerVersSouris(TPoint ASouris) {
  if (!FObjetGlisser) return;
  const TListQovDrawInfo& I = FDrawInfo;
  const TRect defilement{I.FixedBoundaryX, I.FixedBoundaryY, I.ListBoundaryX, I.ListBoundaryY};
  const TRect marges = FListeHote->MargesDefilementGlisser();
  const TRect elargie{defilement.Left - marges.Left, defilement.Top - marges.Top,
                      defilement.Right + marges.Right, defilement.Bottom + marges.Bottom};
  // Scrolling happens only with the pointer in the host's margins around the scrolling area, not
  // inside it nor farther out. Each call moves by at most one column and one row.
  if (!PtInRect(elargie, ASouris) || PtInRect(defilement, ASouris)) return;
  const TListCoord max = CalcMaxTopLeft({FColCount - 1, FRowCount - 1}, I);
  TListCoord cible = FTopLeft;
  if (ASouris.X < defilement.Left) cible.X = std::max(cible.X - 1, FFixedCols);
  // The inner maximum keeps the target from falling below the first scrollable column when
  // CalcMaxTopLeft answers less than that.
  if (ASouris.X >= defilement.Right) cible.X = std::min(cible.X + 1, std::max(max.X, FFixedCols));
  if (ASouris.Y < defilement.Top) cible.Y = std::max(cible.Y - 1, FFixedRows);
  if (ASouris.Y >= defilement.Bottom) cible.Y = std::min(cible.Y + 1, std::max(max.Y, FFixedRows));
  MoveTopLeft(cible.X, cible.Y);
}

TObject* TVeskListe::DoCreation() { return FListeHote->DoCreation(); }

// Runs a host callback with FDansRappelHote set, during which PeindreListe and the animation steps
// do nothing. The flag is cleared before Invalidate on both ways out, so the repaint that makes up
// for skipped ones is not itself refused.
void TVeskListe::RappelerHote(void (THoteListe::*ARappel)()) {
  FDansRappelHote = true;
  try {
    (FListeHote->*ARappel)();
  } catch (...) {
    FDansRappelHote = false;
    Invalidate();
    throw;
  }
  FDansRappelHote = false;
  Invalidate();
}

void TVeskListe::DoModification() { RappelerHote(&THoteListe::DoModification); }

// If the callback raises, the exception passes through and neither the new layout nor the focus
// change takes place.
void TVeskListe::DoSuppression() {
  RappelerHote(&THoteListe::DoSuppression);
  FListeHote->Reagencer();
  if (CanFocus()) SetFocus();
}
