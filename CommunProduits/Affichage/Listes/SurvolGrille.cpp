// The hover layer: what only follows the mouse, drawn on the window's own pixels over the
// presented frame (the band of the hovered row or cell and its mark over the fixed columns, the
// Ctrl locator, the sort preview of a title, the hot arrow or button of a group line, the hot draw
// control, the overlay controls; the hot link is drawn with the HTML cells), and removed by
// presenting the frame again. The marks of the selected rows are painted with the cells.
#include <algorithm>
#include <utility>

#include "CommunProduits/Affichage/Controles/CurseursPersonnalises.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Marques.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Peinture.h"

namespace {

constexpr uint32_t kPeriodeSortieSouris = 150;

// Negative amounts shrink the rectangle: {10, 10, 20, 20} with -1 and -1 gives {11, 11, 19, 19}.
TRect RectGrossiSurvol(const TRect& ARect, int32_t ADx, int32_t ADy) {
  return {ARect.Left - ADx, ARect.Top - ADy, ARect.Right + ADx, ARect.Bottom + ADy};
}

// ARect's outline, AEpaisseur pixels wide inside it, in the brush's colour.
void EncadrerSurvol(TCanvas& ACanvas, const TRect& ARect, int32_t AEpaisseur) {
  TRect cadre = ARect;
  // Each turn frames a rectangle one pixel further in; the loop ends early once nothing is left,
  // as after one turn on a rectangle two pixels high.
  for (int32_t k = 0; k < AEpaisseur && !IsRectEmpty(cadre); ++k) {
    ACanvas.FrameRect(cadre);
    cadre = RectGrossiSurvol(cadre, -1, -1);
  }
}

// Shown, drawn over the layer and placed in the client area.
bool SuperposeAffiche(TDrawControl& AControle, const TRect& AClient) {
  // The position alone is tested, so a control whose position lies outside the client area does
  // not count even if part of it would show.
  return AControle.GetVisible() && (AControle.GetEtat() & kEtatModeChaud) &&
         PtInRect(AClient, AControle.GetPosition());
}

}  // namespace

// The device context must be released even when the drawing throws, hence the catch that rethrows.
// FDessinsSurvol counts only the drawings that completed.
void TVeskListe::DessinerSurFenetre(const std::function<void(TCanvas&)>& ADessiner) {
  if (!HandleAllocated()) return;
  const HWND fenetre = GetHandle();
  HDC dc = GetDC(fenetre);
  if (!dc) return;
  try {
    ADessiner(*dc);
  } catch (...) {
    ReleaseDC(fenetre, dc);
    throw;
  }
  ReleaseDC(fenetre, dc);
  ++FDessinsSurvol;
}

// Copies the presented frame back over the window, then redraws what the copy covered: the search
// overlay and the animated frames. FSurvolDessine is cleared first, so an EffacerSurvol reached
// from here does nothing.
void TVeskListe::RafraichirSurvol() {
  FSurvolDessine = false;
  DessinerSurFenetre([this](TCanvas& ACanvas) {
    ACanvas.CopyRect({0, 0, FTrame.GetWidth(), FTrame.GetHeight()}, FTrame.GetCanvas(),
                     {0, 0, FTrame.GetWidth(), FTrame.GetHeight()});
    DessinerSurcoucheRecherche(ACanvas);
    if (!FCadresAnimes.empty()) DessinerCadresAnimes(ACanvas);
  });
  FMarqueurAffiche = false;
  // The copy took the hot look away: the control is told, so that the next frame paints it cold.
  if (TDrawControl* controle = std::exchange(FControleSurvol, nullptr)) controle->MouseLeave();
  FLienSurvole = nullptr;
  FDocumentLienSurvole = nullptr;
  AppliquerCurseur(crDefault);
  for (int32_t i = 0; i < GetControlCount(); ++i)
    if (auto* enfant = dynamic_cast<TWinControl*>(GetControls(i))) enfant->Invalidate();
  // The overlay controls are drawn on the window: the copy took them away.
  TPoint souris;
  // FEtatSurvol is not reset by this method, so its bit still tells that overlay controls belonged
  // to the layer.
  if ((FEtatSurvol & kSurvolControles) && HandleAllocated() && GetCursorPos(&souris))
    SurvolControles(ScreenToClient(souris));
}

// Does nothing when no layer is drawn, so callers need not test first. FEtatSurvol and FRectSurvol
// are left for the caller to reset.
void TVeskListe::EffacerSurvol() {
  if (FSurvolDessine) RafraichirSurvol();
}

// To be called after each drawing of a layer: without the flag, EffacerSurvol would leave the
// drawn pixels on the window. The timer is started with it.
void TVeskListe::MarquerSurvol() {
  FSurvolDessine = true;
  DemarrerMinuterie(kMinuterieHint, kPeriodeSortieSouris);
}

// Forgets the hover state without touching the pixels or FSurvolDessine, so a layer still drawn
// can be removed later.
void TVeskListe::ReinitialiserSurvol() {
  FEtatSurvol = 0;
  FRectSurvol = {};
  ReinitialiserCelluleSurvol();
  ArreterMinuterie(kMinuterieHint);
}

// Offers the mouse to the candidates in order of priority: a draw control, an HTML link, a group
// line's arrow or button, then the band. True means that one of the first three took the mouse;
// the band, the sort preview and the Ctrl locator give false.
bool TVeskListe::SuivreSouris(TShiftState AShift, int32_t AX, int32_t AY, TypeCadran ARegion) {
  if (FEnEdition || FEnPeinture) return false;
  // States 1 to 4 count as a gesture in progress, during which a held button does not remove the
  // layer.
  const bool geste = FEtatGrille >= 1 && FEtatGrille <= 4;
  if (AShift & (ssLeft | ssRight | ssMiddle)) {
    if (!geste) EffacerSurvol();
    return false;
  }
  // The sizing cursor keeps the mouse until it leaves the border.
  if ((FEtatCurseur == 1 || FEtatCurseur == 2) && FEtatGrille == 0) return false;
  if (GetEnabled() && SurvolerControle(AShift, AX, AY, ARegion)) return true;
  if (SurvolerHtml(AX, AY)) return true;
  // Outside the central quadrant the cell is {-1, -1}, which fails the later cell tests, so
  // SuivreBande finds no band to draw there.
  const TListCoord cellule =
      ARegion == cCentral ? CalcCoordFromPoint(AX, AY, FDrawInfo) : TListCoord{-1, -1};
  if (SurvolerBoutonCumul(AX, cellule)) return true;
  SuivreBande(AShift, AX, AY, ARegion, cellule);
  return false;
}

bool TVeskListe::SurvolerControle(TShiftState AShift, int32_t AX, int32_t AY,
                                  TypeCadran ARegion) {
  TDrawControl* controle = ChercherControleEn(AX, AY, ARegion, 0, false);
  if (!controle) {
    if (!FControleSurvol) return false;
    EffacerSurvol();
    // A repaint covered the layer already: the control only hears that the mouse left.
    if (TDrawControl* ancien = std::exchange(FControleSurvol, nullptr)) ancien->MouseLeave();
    return false;
  }
  // Also true for the same control when its layer has since been removed, so that the hot look is
  // drawn again.
  if (controle != FControleSurvol || !FSurvolDessine) {
    // The old layer goes before FControleSurvol changes: RafraichirSurvol sends MouseLeave to the
    // control held there and sets the pointer to null, which would lose the new control.
    EffacerSurvol();
    FControleSurvol = controle;
    controle->MouseEnter();
    controle->SetSurvol(true, FTailleChiffre);
    MarquerSurvol();
    ReinitialiserCelluleSurvol();
  }
  controle->MouseMove(AShift, AX, AY);
  AppliquerCurseur(controle->GetCursorAt(AX, AY, crDefault));
  return true;
}

// Finds the zone of the arrow or button under the mouse and draws its hot look once, until the
// zone changes or the layer is removed. Only cells with FLevel below FLevelMax are considered; an
// empty zone means that nothing was hit.
bool TVeskListe::SurvolerBoutonCumul(int32_t AX, TListCoord ACell) {
  TRect zone;
  TypeFlecheCumul fleche;
  TypeInfoCumul cumul;
  TypeInfosCell info;
  uint32_t article = 0;
  if (ACell.X >= 0 && ACell.Y >= FFixedRows && GetNumeroArticle(ACell.Y, article, false) &&
      GetInfosCellEtCumul(ACell.X, ACell.Y, cumul, info) && cumul.FLevel < cumul.FLevelMax) {
    TRect ligne = CellRect(ACell.X, ACell.Y);
    ligne.Left = OrigineBoutonsCumul(cumul, ligne);
    // The hit tests take a position relative to the origin of the arrow and buttons, not to the
    // window.
    const int32_t x = AX - ligne.Left;
    TypeBoutonCumul genre;
    if (EstSurFlecheCumul(cumul, x)) {
      fleche = FlecheCumul(article, ligne, cumul, {}, true, false);
      if (fleche.Visible) zone = {fleche.X, ligne.Top, fleche.Rect.Right, ligne.Bottom};
    } else if (const int32_t bouton = BoutonCumulEn(cumul, x, genre); bouton >= 0) {
      TRect couverture;
      zone = RectsBoutonsCumul(ligne, cumul, couverture)[static_cast<size_t>(bouton)];
    }
  }
  if (IsRectEmpty(zone)) {
    // Only a layer drawn by this method is removed here; another kind is left to SuivreBande,
    // which may find that it is still right.
    if (FEtatSurvol & kSurvolBoutonCumul) {
      FEtatSurvol = 0;
      FRectSurvol = {};
      EffacerSurvol();
    }
    return false;
  }
  // The same zone with its layer still drawn needs only the cursor.
  if (!(zone == FRectSurvol) || !FSurvolDessine) {
    EffacerSurvol();
    FRectSurvol = zone;
    DessinerSurFenetre([&](TCanvas& ACanvas) {
      if (fleche.Visible)
        DessinerTriangle(ACanvas, fleche.X, fleche.Y, fleche.Taille, fleche.Direction,
                         GetCouleurBleue(false), GetCouleurBleue(false));
      else
        RemplirTranslucide(ACanvas, kOpaciteSurvol, zone, GetCouleurSelection(),
                           GetCouleurSelection());
    });
    FEtatSurvol = kSurvolBoutonCumul;
    MarquerSurvol();
    ReinitialiserCelluleSurvol();
  }
  AppliquerCurseur(crCurseurClic);
  return true;
}

// Chooses the layer for a cell when no control, link or button took the mouse: the Ctrl locator,
// the sort preview of a title, or the band with the creation frame and overlay controls. The
// rectangles are computed first, then the old layer is removed and the new one drawn in a single
// pass.
void TVeskListe::SuivreBande(TShiftState AShift, int32_t AX, int32_t AY, TypeCadran ARegion,
                             TListCoord ACell) {
  // Moving inside the same cell redraws nothing, unless an overlay control has to gain or lose its
  // hot look.
  if (ACell == FCelluleSurvol) {
    if (!ControlesSuperposesAChanger(AX, AY, ARegion)) return;
    AppliquerCurseur(crDefault);
  }
  FCelluleSurvol = ACell;
  const bool geste = FEtatGrille >= 1 && FEtatGrille <= 4;
  if ((AShift & ssCtrl) && !geste) {
    AfficherReperesCellule();
    return;
  }
  if (geste) {
    ReinitialiserSurvol();
    return;
  }
  // A creation line may lie among the fixed rows; it is recognised first so that it is not treated
  // as a title.
  const bool creation = FQovOptions.Contient(AvecCreation) && EstLigneCreation(ACell);
  if (ACell.Y >= 0 && ACell.Y < FFixedRows && !creation) {
    ApercuTri(AX, AY);
    return;
  }
  TypeCellSelectKind genre = FOptions.Contient(goCellSelect) ? ctkCell : ctkRow;
  // The host may change the kind of band: a column, or ctkNoSelection for none at all.
  if (ACell.X >= 0 && ACell.Y >= 0) FListeHote->SurGenreSelection(ACell, genre);
  const bool donnees = ACell.X >= 0 && ACell.Y >= FFixedRows;
  TRect bande, fixe;
  if (genre != ctkNoSelection && (creation || (donnees && PeutSelectionner(ACell, false)))) {
    const TListQovDrawInfo& I = FDrawInfo;
    TListCoord debut = ACell;
    TRect cellule = CellRect(ACell.X, ACell.Y);
    // For a merged cell, the rectangle becomes that of the whole merged area.
    AjusterCelluleFusionnee(true, debut, cellule);
    if (creation) {
      bande = cellule;
    } else {
      // The band also covers the grid lines around the cell: {100, 40, 200, 60} with lines one
      // pixel wide gives {99, 39, 201, 61}, then cut at the top of the window and at the right and
      // bottom limits of the list.
      TRect r = RectGrossiSurvol(cellule, I.EffectiveHorzLineWidth, I.EffectiveVertLineWidth);
      r.Top = std::max(r.Top, 0);
      r.Right = std::min(r.Right, I.ListBoundaryX);
      r.Bottom = std::min(r.Bottom, I.ListBoundaryY);
      switch (genre) {
        case ctkRow:
          bande = {0, r.Top, I.ListBoundaryX - I.EffectiveHorzLineWidth, r.Bottom};
          break;
        case ctkCol:
          bande = {r.Left, I.FixedBoundaryY, r.Right, I.ListBoundaryY};
          break;
        default:
          bande = r;
          break;
      }
    }
    // The host can move the rectangle or empty it; an empty one means no band, and then no strip
    // over the fixed columns either.
    FListeHote->RectSelectionPersonnalise(ACell.X, ACell.Y, genre, srdCellOverlay, bande);
    const int32_t texteGroupe = creation ? -1 : DebutTexteLigneGroupe(ACell, cellule);
    // On a group line the band starts at the text, leaving the arrow and buttons uncovered, and
    // the fixed columns get no strip.
    if (texteGroupe >= 0) bande.Left = std::max(bande.Left, texteGroupe);
    if (!IsRectEmpty(bande) && genre == ctkRow && FFixedCols > 0 && !creation &&
        texteGroupe < 0) {
      fixe = RectLigneFixe(ACell.Y);
      // The strip takes the height the host left to the band, so that both line up.
      fixe.Top = bande.Top;
      fixe.Bottom = bande.Bottom;
      FListeHote->RectSelectionPersonnalise(ACell.X, ACell.Y, genre, srdLeftColOverlay, fixe);
    }
  }
  const bool cadreCreation = creation && FQovOptions.Contient(AvecModification) &&
                             !IsRectEmpty(GetRectClicCreation());
  const bool controles = ControlesSuperposesAffiches();
  if (IsRectEmpty(bande) && !cadreCreation && !controles) {
    EffacerSurvol();
    FEtatSurvol = 0;
    return;
  }
  // The fill is translucent and blends with the pixels already there: without this removal, a
  // second band would add to the first.
  EffacerSurvol();
  DessinerSurFenetre([&](TCanvas& ACanvas) {
    if (!IsRectEmpty(bande)) RemplirSurvol(ACanvas, bande);
    if (!IsRectEmpty(fixe)) RemplirSurvol(ACanvas, fixe);
    if (cadreCreation) {
      ACanvas.GetBrush()->SetStyle(bsSolid);
      ACanvas.GetBrush()->SetColor(FCouleurCreation);
      ACanvas.FrameRect(GetRectClicCreation());
    }
  });
  // The creation frame counts as a band; the state is 0 when only overlay controls are drawn, and
  // their bit is added below.
  FEtatSurvol = IsRectEmpty(bande) && !cadreCreation ? 0 : kSurvolBande;
  if (controles) {
    // After the band, so that the controls are drawn on top of it.
    SurvolControles({AX, AY});
    FEtatSurvol |= kSurvolControles;
  }
  MarquerSurvol();
}

// Gives the x where the text of a group line starts, or -1 when the cell is not drawn as one. A
// dcCellule total counts only while it is collapsed; dcLigne and dcTitre count in both states.
int32_t TVeskListe::DebutTexteLigneGroupe(TListCoord ACell, const TRect& ACellule) {
  TypeInfoCumul cumul;
  TypeInfosCell info;
  uint32_t article = 0;
  if (!GetNumeroArticle(ACell.Y, article, false) ||
      !GetInfosCellEtCumul(ACell.X, ACell.Y, cumul, info) || cumul.FLevel >= cumul.FLevelMax)
    return -1;
  const bool rangee = cumul.DessinCumul == dcLigne || cumul.DessinCumul == dcTitre;
  if (!rangee && !(cumul.DessinCumul == dcCellule && !cumul.FEstDeploye)) return -1;
  // As the line is painted: its arrow and buttons laid out from their origin, the text after.
  const TRect ligne{OrigineBoutonsCumul(cumul, ACellule), ACellule.Top, ACellule.Right,
                    ACellule.Bottom};
  const TypeFlecheCumul fleche = FlecheCumul(article, ligne, cumul, {}, false, false);
  TRect couverture;
  const bool boutons = !RectsBoutonsCumul(ligne, cumul, couverture).empty();
  const int32_t texte = FinFlecheEtBoutons(fleche, boutons, couverture);
  // In tree mode the text of a full line starts no further left than the first column's width: an
  // end of buttons at 30 with a width of 50 gives 50.
  return rangee && ModeArbre() ? std::max(texte, LargeurPremiereColonne()) : texte;
}

// Each displayed overlay control is drawn again, hot if the point is inside its bounds and cold
// otherwise, which also cools the one the mouse has just left.
void TVeskListe::SurvolControles(TPoint APoint) {
  const TRect client = GetClientRect();
  for (const TListeControlesDessin& liste : FControlesDessin)
    for (const auto& controle : liste)
      if (SuperposeAffiche(*controle, client))
        controle->SetSurvol(PtInRect(controle->GetBoundsRect(), APoint), FTailleChiffre);
}

bool TVeskListe::ControlesSuperposesAffiches() {
  const TRect client = GetClientRect();
  for (const TListeControlesDessin& liste : FControlesDessin)
    for (const auto& controle : liste)
      if (SuperposeAffiche(*controle, client)) return true;
  return false;
}

// True in two cases: the control under the mouse is not hot yet, or another overlay control is
// still hot.
bool TVeskListe::ControlesSuperposesAChanger(int32_t AX, int32_t AY, TypeCadran ARegion) {
  TDrawControl* dessous = ChercherControleEn(AX, AY, ARegion, 2, false);
  if (dessous && !(dessous->GetEtat() & kEtatChaud)) return true;
  for (const TListeControlesDessin& liste : FControlesDessin)
    for (const auto& controle : liste)
      if (controle.get() != dessous && (controle->GetEtat() & kEtatModeChaud) &&
          (controle->GetEtat() & kEtatChaud))
        return true;
  return false;
}

void TVeskListe::RemplirSurvol(TCanvas& ACanvas, const TRect& ARect) {
  const TColor couleur =
      FQovOptions.Contient(SansSelection) ? EchelleGrisTheme(7) : GetCouleurSelection();
  RemplirTranslucide(ACanvas, kOpaciteSurvol, ARect, clNone, couleur);
}

// Starts from the cell of the last fixed column, widened if merged, and extends it to the left
// edge, so that it spans all the fixed columns. With no fixed column, the first scrolled column
// serves instead.
TRect TVeskListe::RectLigneFixe(int32_t ARow) {
  TListCoord cellule{FFixedCols > 0 ? FFixedCols - 1 : GetLeftCol(), ARow};
  TRect rect = CellRect(cellule.X, ARow);
  AjusterCelluleFusionnee(true, cellule, rect);
  rect.Left = 0;
  return rect;
}

// Draws the title band and the arrow of the sort, and returns whether it did. Without a sort
// criterion, a column under the mouse or the host's consent, the old layer is just removed.
bool TVeskListe::ApercuTri(int32_t AX, int32_t AY) {
  const int32_t tris = FListeHote->NombreTris();
  TAbstractInfoColonne* colonne = tris > 0 ? GetColonneAX(AX) : nullptr;
  if (!colonne || (NiveauxEnColonnes && FColonnesAffichees.IndexOf(colonne) == 0)) {
    EffacerSurvol();
    FEtatSurvol = 0;
    return false;
  }
  EffacerSurvol();
  bool voulu = FListeHote->AutoriserTri(colonne->Nom, AX, AY);
  int32_t critere = 0;
  // Criteria are numbered from 1, and the search stops at the first one that names this column; 0
  // means that the column is not sorted.
  for (int32_t k = 1; k <= tris && critere == 0; ++k)
    if (FListeHote->NomColonneTri(k) == colonne->Nom) critere = k;
  // A click on the only criterion's column would change nothing without an adapter.
  if (!FInterfaceur && tris == 1 && critere == 1) voulu = false;
  if (!voulu) {
    FEtatSurvol = 0;
    ReinitialiserCelluleSurvol();
    return false;
  }
  const TListQovDrawInfo& I = FDrawInfo;
  TRect titre = colonne->GetDisplayRect();
  // The preview covers the whole height of the fixed rows, not just the title's own rectangle.
  titre.Top = 0;
  titre.Bottom = I.FixedBoundaryY;
  titre.Right = std::min(titre.Right, I.ListBoundaryX);
  int8_t sens[2] = {1, 1};
  if (critere > 0 && FInterfaceur) FInterfaceur->GetSensTris(sens[0], sens[1]);
  // Only the first two criteria have a direction here; an unsorted column or a later criterion
  // gets the upward arrow. For criterion 2 with directions {1, -1}, sens[1] is not 1 and the arrow
  // points down.
  const int32_t direction = critere >= 1 && critere <= 2 && sens[critere - 1] != 1
                                ? kDirectionBas
                                : kDirectionHaut;
  int32_t y = 0;
  const int32_t taille = GetTailleFlecheTri(titre, y);
  DessinerSurFenetre([&](TCanvas& ACanvas) {
    RemplirSurvol(ACanvas, titre);
    ACanvas.GetPen()->SetWidth(1);
    DessinerTriangle(ACanvas, titre.Left + (titre.Width() - taille) / 2, y, taille, direction,
                     GetCouleurSelection(), clWhite);
  });
  FEtatSurvol = kSurvolTri;
  MarquerSurvol();
  return true;
}

// Returns the row of the hovered cell, or -1 when there is none or it is in column 0. The row is
// returned even when nothing is drawn, for a title or a cell with an empty rectangle.
int32_t TVeskListe::AfficherReperesCellule() {
  const TListCoord cellule = FCelluleSurvol;
  if (cellule.X <= 0 || cellule.Y < 0) return -1;
  if (cellule.Y < FFixedRows) return cellule.Y;
  EffacerSurvol();
  const TListQovDrawInfo& I = FDrawInfo;
  const TRect rect = CellRect(cellule.X, cellule.Y);
  if (IsRectEmpty(rect)) return cellule.Y;
  // Two pixels at 96 DPI, three at 144, and never less than one.
  const int32_t epaisseur = std::max(2 * GetDPI() / 96, 1);
  DessinerSurFenetre([&](TCanvas& ACanvas) {
    ACanvas.GetBrush()->SetStyle(bsSolid);
    ACanvas.GetBrush()->SetColor(GetCouleurSelection());
    // Two outlines cross at the cell: its column over the full height of the list, and its row
    // over the full width.
    EncadrerSurvol(ACanvas, {rect.Left, 0, rect.Right, I.ListBoundaryY}, epaisseur);
    EncadrerSurvol(ACanvas, {0, rect.Top, I.ListBoundaryX, rect.Bottom}, epaisseur);
  });
  FEtatSurvol = kSurvolReperes;
  MarquerSurvol();
  return cellule.Y;
}

// Shows the locator at the mouse's current position, without waiting for a move. False when it is
// already shown or the mouse is over no cell.
bool TVeskListe::ReperesSousSouris() {
  if (FEtatSurvol & kSurvolReperes) return false;
  TPoint souris;
  if (!HandleAllocated() || !GetCursorPos(&souris)) return false;
  souris = ScreenToClient(souris);
  if (!PtInRect(GetClientRect(), souris)) return false;
  const TListCoord cellule = CalcCoordFromPoint(souris.X, souris.Y, FDrawInfo);
  if (cellule.X < 0 || cellule.Y < 0) return false;
  // AfficherReperesCellule reads its cell from this field, so it must be set before the call.
  FCelluleSurvol = cellule;
  AfficherReperesCellule();
  return true;
}

// The release of any key removes the locator, and the host hears of the key in every case.
void TVeskListe::ToucheRelachee(uint16_t& AKey, TShiftState AShift) {
  if (FEtatSurvol & kSurvolReperes) {
    FEtatSurvol &= static_cast<uint8_t>(~kSurvolReperes);
    RafraichirSurvol();
  }
  FListeHote->SurToucheRelachee(AKey, AShift);
}

void TVeskListe::DessinerMarquesSelection() {
  if (FQovOptions.Contient(SansSelection) || FListeHote->ModeStatistiques()) return;
  const bool cellules = FOptions.Contient(goCellSelect);
  std::vector<int32_t> lignes;
  if (cellules)
    for (const TListCoord& cellule : FCellulesSelection) lignes.push_back(cellule.Y);
  else
    for (const uint32_t ligne : FSelection) lignes.push_back(LigneGrille(ligne));
  // A row with several selected cells gets one mark, since a second translucent fill would darken
  // it; unique drops only neighbours, so the rows are sorted first: 5, 4, 5 becomes 4, 5.
  std::sort(lignes.begin(), lignes.end());
  lignes.erase(std::unique(lignes.begin(), lignes.end()), lignes.end());
  TCanvas& canvas = *GetCanvasDessin();
  const TColor couleur = GetCouleurSelectionTrame();
  for (const int32_t ligne : lignes) {
    TRect bande = RectLigneFixe(ligne);
    FListeHote->RectSelectionPersonnalise(FFixedCols - 1, ligne, cellules ? ctkCell : ctkRow,
                                          srdLeftColFixedDraw, bande);
    // The host's empty answer is for every mark.
    if (IsRectEmpty(bande)) return;
    RemplirTranslucide(canvas, kOpaciteSurvol, bande, clNone, couleur);
    canvas.GetBrush()->SetStyle(bsSolid);
    canvas.GetBrush()->SetColor(couleur);
    // An opaque bar two pixels wide closes the translucent strip on its right edge.
    canvas.FillRect({bande.Right - 2, bande.Top, bande.Right, bande.Bottom});
  }
}
