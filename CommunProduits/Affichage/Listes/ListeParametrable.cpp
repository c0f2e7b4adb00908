/*
 * Keeps a list of columns drawn to the scale of a printed zone. LargeurMM is the reference for a
 * column's width: Actualiser turns it into pixels, and a width dragged with the mouse returns to
 * it through TailleColonneChangee. Both directions divide by one of the zone's two widths, so
 * conversions give 0 until these are positive. PlacerSeparation then puts the separator at the
 * zone's end, and the bar, the hatching and the sizing feedback read its position instead of
 * working out their own. The owner supplies the columns when the list gets a parent and hears of
 * changes through events.
 */
#include "CommunProduits/Affichage/Listes/ListeParametrable.h"

#include <algorithm>
#include <cmath>

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Marques.h"
#include "CommunProduits/Affichage/Listes/ColonnesListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Listes/PartiesFixesHote.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Base/Format.h"

namespace {

constexpr char16_t kLibelleZone[] = u"Zone imprimée :";
constexpr char16_t kLibelleUnite[] = u"mm";
constexpr char16_t kTitre[] = u"Organisation des colonnes";
constexpr char16_t kAideOrdre[] = u"Modifiez l'ordre des colonnes en les déplaçant à la souris.";
constexpr char16_t kAideLargeur[] =
    u"Modifiez la largeur des colonnes à la souris ou en saisissant une nouvelle valeur en mm.";
constexpr int32_t kHauteurZone = 18;
constexpr int32_t kLargeurSeparation = 2;
constexpr TCursor kCurseurDoubleClic = 1;

}  // namespace

TKzSkinListeParametrable::TKzSkinListeParametrable(TCleComposant ACle, TComponent* AOwner)
    : TKzCustomGroupBox(ACle, AOwner) {}

// The bar, the list and the separator are created in this order, and their fields are null until
// then. SetParent, SetBounds, Actualiser and PlacerSeparation test the ones they need, since they
// can run before the construction is complete.
void TKzSkinListeParametrable::AfterConstruction() {
  TKzCustomGroupBox::AfterConstruction();
  CreerComposantDans(FPanelZoneImprimee, this);
  FPanelZoneImprimee->SetName(u"FPanelZoneImprimee");
  FPanelZoneImprimee->SetParent(this);
  FPanelZoneImprimee->SetAlign(alTop);
  FPanelZoneImprimee->SetAlignWithMargins(true);
  FPanelZoneImprimee->SetMargins({0, 0, 0, 3});
  FPanelZoneImprimee->SetHeight(kHauteurZone);
  FPanelZoneImprimee->OnPaint = TNotifyEvent(this, &TKzSkinListeParametrable::PeindreZone);

  CreerComposantDans(FListe, this);
  FListe->SetParent(this);
  FListe->SetAlign(alClient);
  FListe->SetQovOptions(TQovOptions{AvecModification});
  FListe->SetOptions(TListOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine,
                                  goColSizing, goColMoving});
  FListe->SetScrollBars(ssHorizontal);
  FListe->SetNombreTris(1);
  FListe->SetFixedCols(0);
  FListe->GetLibelleExtraction()->SetVisible(false);
  FListe->GetLibelleSelection()->SetVisible(false);
  FListe->SetDefaultMinColWidth(1);
  FListe->SetShowHint(true);
  FListe->SetShowHintTitre(true);
  FListe->SetAvecBouton(bExport, false);
  // With no column Actualiser returns at once, so nothing is measured until the owner has defined
  // the columns.
  FListe->SetColCount(0);

  FListe->OnColumnMoved = TMovedEvent(this, &TKzSkinListeParametrable::ColonneDeplacee);
  FListe->OnMouseMove = TMouseMoveEvent(this, &TKzSkinListeParametrable::SourisDeplacee);
  FListe->OnPreTopLeftChanged = TTopLeftEvent(this, &TKzSkinListeParametrable::AvantDefilement);
  FListe->SurTrierColonnes = TTrisChangesEvent(this, &TKzSkinListeParametrable::TrisChanges);
  FListe->SurAccederHint = TSurAccederHintEvent(this, &TKzSkinListeParametrable::AccederHint);
  FListe->SurTailleColonneChangee =
      TSizeEvent(this, &TKzSkinListeParametrable::TailleColonneChangee);
  // These two hooks belong to the inner grid, not to the list around it: the first is called from
  // DessinerMarqueurs while a column is being sized.
  TVeskListe* grille = FListe->GetListe();
  grille->SurRetourRedimensionnement = decltype(grille->SurRetourRedimensionnement)(
      this, &TKzSkinListeParametrable::DessinerRetourRedimensionnement);
  grille->SurPhaseDessin =
      decltype(grille->SurPhaseDessin)(this, &TKzSkinListeParametrable::PhaseDessin);

  TInfosZoneLibre* zoneLibre = FListe->GetZoneLibre();
  zoneLibre->SetCaption(String(u"- ") + kAideOrdre + u"\r\n- " + kAideLargeur);
  zoneLibre->SetVisible(true);
  SetNombreLignesTitre(1);

  CreerComposantDans(FPanelSeparation, this);
  FPanelSeparation->SetName(u"FPanelSeparation");
  FPanelSeparation->SetWidth(kLargeurSeparation);
  FPanelSeparation->SetParent(this);
  FPanelSeparation->SetColor(CouleurZone());
  Loaded();
}

void TKzSkinListeParametrable::Loaded() {
  TKzCustomGroupBox::Loaded();
  SetCaption(String(u" ") + kTitre + u" ");
}

void TKzSkinListeParametrable::SetParent(TWinControl* AParent) {
  TKzCustomGroupBox::SetParent(AParent);
  // The base call comes first because AjusterHauteur needs GetParent. The owner then defines the
  // columns, and their widths are converted last, once there are columns to convert.
  if (!AParent || !FListe) return;
  AjusterHauteur();
  if (SurDefinirColonne) SurDefinirColonne(this);
  Actualiser();
}

void TKzSkinListeParametrable::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth,
                                         int32_t AHeight) {
  TKzCustomGroupBox::SetBounds(ALeft, ATop, AWidth, AHeight);
  // Taken from GetWidth rather than AWidth, so it follows the width the control really kept. The
  // fraction is dropped: at a ratio of 0.8, a width of 501 gives 400 pixels.
  FLargeurZoneImprimeePixels = static_cast<int32_t>(FRapportPositionHorsZone * GetWidth());
  if (FListe) Actualiser();
}

void TKzSkinListeParametrable::SetRapportPositionHorsZone(double ARapport) {
  // Both comparisons are false for NaN, so the negated test refuses it too.
  if (!(ARapport > 0 && ARapport <= 1)) return;
  FRapportPositionHorsZone = ARapport;
  Actualiser();
  NotifierChangement();
}

int32_t TKzSkinListeParametrable::GetNombreLignesTitre() const { return FListe->GetFixedRows(); }

void TKzSkinListeParametrable::SetNombreLignesTitre(int32_t ANombre) {
  // Two title rows give three rows in all, the last one holding the data. The height depends on
  // the rows, hence the new fit afterwards.
  FListe->SetRowCount(ANombre + 1);
  FListe->SetFixedRows(ANombre);
  AjusterHauteur();
}

int32_t TKzSkinListeParametrable::GetNombreTris() const { return FListe->GetNombreTris(); }

void TKzSkinListeParametrable::SetNombreTris(int32_t ANombre) { FListe->SetNombreTris(ANombre); }

void TKzSkinListeParametrable::SetLargeurZoneImprimeeMM(double ALargeur) {
  FLargeurZoneImprimeeMM = ALargeur;
  Actualiser();
}

double TKzSkinListeParametrable::PixelsEnMillimetres(int32_t APixels) const {
  // The guard covers the divisor. For a zone of 200 mm over 400 pixels, 100 pixels give 50 mm; the
  // result is not rounded, which lets callers choose whole millimetres or tenths.
  if (FLargeurZoneImprimeePixels <= 0) return 0;
  return APixels * FLargeurZoneImprimeeMM / FLargeurZoneImprimeePixels;
}

int32_t TKzSkinListeParametrable::MillimetresEnPixels(double AMillimetres) const {
  if (FLargeurZoneImprimeeMM <= 0) return 0;
  // Rounded to the nearest pixel: for a zone of 190 mm over 400 pixels, 25 mm is 52.6 and gives
  // 53.
  return static_cast<int32_t>(
      std::nearbyint(AMillimetres * FLargeurZoneImprimeePixels / FLargeurZoneImprimeeMM));
}

bool TKzSkinListeParametrable::ZonePositive() const {
  return FLargeurZoneImprimeeMM > 0 && FLargeurZoneImprimeePixels > 0;
}

TColor TKzSkinListeParametrable::CouleurZone() const { return GetCouleurBordureSaisie(); }

int32_t TKzSkinListeParametrable::GetNombreColonnes() const { return FListe->GetColCount(); }

int32_t TKzSkinListeParametrable::GetLargeurColonneMM(int32_t APosition) const {
  const TAbstractInfoColonne* colonne =
      FListe->GetInfoColonne(FListe->GetNumeroColonneAffichee(APosition));
  // LargeurMM is in tenths. In the default rounding mode halves go to the even number: 245 gives
  // 24 and 255 gives 26. A position without a column counts as 0.
  return colonne ? static_cast<int32_t>(std::nearbyint(colonne->LargeurMM / 10.0)) : 0;
}

String TKzSkinListeParametrable::GetLargeurColonneMMTexte(int32_t APosition) const {
  return Format(u"%d", {GetLargeurColonneMM(APosition)});
}

int32_t TKzSkinListeParametrable::LargeurPixelsAffichee(int32_t AIndex) const {
  // Display positions start at 1 and AIndex at 0, hence the shift before the position is mapped to
  // the column's number.
  return FListe->GetLargeurColonneNumero(FListe->GetNumeroColonneAffichee(AIndex + 1));
}

void TKzSkinListeParametrable::Actualiser() {
  if (!FListe || GetNombreColonnes() == 0) return;
  // The hook is detached while widths are set from code, so that TailleColonneChangee cannot
  // rewrite LargeurMM from rounded pixels. For a zone of 200 mm over 401 pixels, 25 mm becomes 50
  // pixels, which would come back as 249 tenths instead of 250.
  const TSizeEvent crochet = FListe->SurTailleColonneChangee;
  FListe->SurTailleColonneChangee = TSizeEvent();
  try {
    for (int32_t position = 1; position <= GetNombreColonnes(); ++position)
      FListe->SetLargeurColonneNumero(FListe->GetNumeroColonneAffichee(position),
                                      MillimetresEnPixels(GetLargeurColonneMM(position)));
  } catch (...) {
    // The hook is put back on failure too; otherwise later mouse sizing would no longer reach
    // LargeurMM.
    FListe->SurTailleColonneChangee = crochet;
    throw;
  }
  FListe->SurTailleColonneChangee = crochet;
  PlacerSeparation();
}

void TKzSkinListeParametrable::AjusterHauteur() {
  // Without a parent there is nothing to fit yet; SetParent calls again once there is one.
  if (!GetParent() || (GetComponentState() & csDestroying) || !FListe) return;
  SetHauteurClient(FListe->GetHauteurIdeale() + FPanelZoneImprimee->GetHeight() +
                   3 * FListe->GetDefaultRowHeight());
  BringToFront();
}

void TKzSkinListeParametrable::NotifierChangement() {
  if (ActualiserPointeurInfosColonne) ActualiserPointeurInfosColonne(this);
}

void TKzSkinListeParametrable::PlacerSeparation() {
  if (!ZonePositive() || !FPanelSeparation) return;
  int32_t pixels = 0;
  int32_t millimetres = 0;
  // Adds up the columns that end before the zone does, in pixels and in millimetres, and stops at
  // the first that reaches its end. What remains of the zone is converted on its own, so the
  // separator also allows for the grid lines crossed. With a zone of 200 mm over 400 pixels, lines
  // of 1 pixel and columns of 50, 80 and 100 mm, two columns take 262 pixels and 130 mm; the other
  // 70 mm add 140, which puts the separator at 402.
  for (int32_t i = 0; i < GetNombreColonnes(); ++i) {
    const int32_t largeur = LargeurPixelsAffichee(i);
    if (largeur + pixels >= FLargeurZoneImprimeePixels) break;
    millimetres += GetLargeurColonneMM(i + 1);
    pixels += largeur + FListe->GetListLineWidth();
  }
  const int32_t gauche = FPanelZoneImprimee->GetLeft() + FDecalage + pixels +
                         MillimetresEnPixels(FLargeurZoneImprimeeMM - millimetres);
  FPanelSeparation->SetBounds(gauche, FPanelZoneImprimee->GetTop(), FPanelSeparation->GetWidth(),
                              FPanelZoneImprimee->GetHeight() + FListe->GetListe()->GetHeight());
  FPanelSeparation->BringToFront();
  // PeindreZone places its right arrow from the separator, so the bar must be repainted whenever
  // the separator moves.
  FPanelZoneImprimee->Invalidate();
}

void TKzSkinListeParametrable::ColonneDeplacee(TObject*, int32_t AAncienne, int32_t ANouvelle) {
  // ActualiserPointeurInfosColonne runs before SurColonneDeplacee, so a handler of the second can
  // count on the first having been called.
  NotifierChangement();
  if (SurColonneDeplacee) SurColonneDeplacee(this, AAncienne, ANouvelle);
}

void TKzSkinListeParametrable::SourisDeplacee(TObject*, TShiftState, int32_t AX, int32_t AY) {
  TVeskListe* grille = FListe->GetListe();
  // Row indexes from GetFixedRows on are data: with one title row, row 0 keeps the default cursor
  // and row 1 gets the other one.
  grille->Cursor =
      grille->MouseCoord(AX, AY).Y >= grille->GetFixedRows() ? kCurseurDoubleClic : crDefault;
}

void TKzSkinListeParametrable::AvantDefilement(TObject*, TListCoord, TListCoord ANouveau) {
  int32_t masquees = 0;
  // The list has no fixed column, so ANouveau.X is the number of columns hidden on the left.
  // Hiding columns of 100 and 160 pixels gives an offset of -260, which moves the bar's drawing
  // and the separator along with the columns.
  for (int32_t i = 0; i < ANouveau.X; ++i) masquees += LargeurPixelsAffichee(i);
  FDecalage = -masquees;
  PlacerSeparation();
}

void TKzSkinListeParametrable::TrisChanges(TObject*, const std::vector<int32_t>& ATris) {
  if (SurTrierColonnes) SurTrierColonnes(this, ATris);
}

void TKzSkinListeParametrable::AccederHint(TObject*, int32_t AColonne, int32_t ALigne,
                                           const String&, int32_t&, String& AResultat) {
  AResultat =
      ALigne > 0 ? Format(u"%s %s", {GetLargeurColonneMMTexte(AColonne), kLibelleUnite}) : String();
}

void TKzSkinListeParametrable::TailleColonneChangee(TObject*, int32_t ANumero) {
  // Pixels are multiplied by 10 before the conversion so that rounding happens on tenths: at half
  // a millimetre per pixel, 53 pixels give 265, that is 26.5 mm.
  if (TAbstractInfoColonne* colonne = FListe->GetInfoColonne(ANumero))
    colonne->LargeurMM =
        static_cast<int32_t>(std::nearbyint(PixelsEnMillimetres(colonne->Largeur * 10)));
  NotifierChangement();
}

void TKzSkinListeParametrable::PeindreZone(TObject*) {
  TCanvas& canvas = *FPanelZoneImprimee->GetCanvas();
  const int32_t hauteur = FPanelZoneImprimee->GetHeight();
  const TColor couleur = CouleurZone();
  canvas.GetFont()->SetName(u"Arial");
  canvas.GetFont()->SetStyle(fsBold);
  canvas.GetFont()->SetSize(10);
  canvas.GetFont()->SetColor(couleur);
  canvas.GetPen()->SetColor(couleur);
  canvas.GetPen()->SetWidth(1);
  // The size comes out odd in both cases, which gives the arrow a middle row for its tip: a height
  // of 18 or 17 gives 15.
  const int32_t taille = hauteur % 2 == 0 ? hauteur - 3 : hauteur - 2;
  const int32_t fleche =
      DessinerTriangle(canvas, FDecalage, 1, taille, kDirectionGauche, couleur, couleur).Width();
  // The separator's position is brought into the bar's coordinates, then two arrow widths are left
  // free before it.
  const int32_t fin = FPanelSeparation->GetLeft() - FPanelZoneImprimee->GetLeft() - 2 * fleche;
  DessinerTriangle(canvas, fin, 1, taille, kDirectionDroite, couleur, couleur);
  const int32_t trait = MulDiv(2, PpiFiche(*this), USER_DEFAULT_SCREEN_DPI);
  canvas.GetPen()->SetWidth(trait);
  const int32_t y = (hauteur - trait) / 2 + 1;
  canvas.MoveTo(FDecalage + trait, y);
  canvas.LineTo(fin - trait, y);
  canvas.GetPen()->SetWidth(1);
  const String libelle = Format(
      u" %s %d %s ",
      {kLibelleZone, static_cast<int32_t>(std::nearbyint(FLargeurZoneImprimeeMM)), kLibelleUnite});
  const TSize taille_texte = canvas.TextExtent(libelle);
  // The label is centred between the two arrows. Its rectangle is filled with the panel's colour
  // first, which cuts the line already drawn there, and the text then goes over it with a clear
  // brush.
  const TRect texte{(FDecalage + fin - taille_texte.cx) / 2, (hauteur - taille_texte.cy) / 2,
                    (FDecalage + fin + taille_texte.cx) / 2, (hauteur + taille_texte.cy) / 2};
  canvas.GetBrush()->SetStyle(bsSolid);
  canvas.GetBrush()->SetColor(FPanelZoneImprimee->GetColor());
  canvas.FillRect(texte);
  canvas.GetBrush()->SetStyle(bsClear);
  canvas.TextOut(texte.Left, texte.Top, libelle);
  canvas.GetBrush()->SetStyle(bsSolid);
}

void TKzSkinListeParametrable::DessinerRetourRedimensionnement(TCanvas& ACanvas, int32_t ACol,
                                                               const TRect& ARect) {
  TVeskListe* grille = FListe->GetListe();
  const int32_t largeurMM =
      static_cast<int32_t>(std::nearbyint(PixelsEnMillimetres(ARect.Width())));
  int32_t fleche = 0;
  if (ZonePositive()) {
    // The separator is a child of the group box while the drawing is in the grid's coordinates,
    // hence the two subtractions.
    const int32_t separation = FPanelSeparation->GetLeft() - FListe->GetLeft() - grille->GetLeft();
    int32_t b = 0;
    int32_t c = largeurMM;
    // b gathers the pixels of the other columns and c the millimetres of all of them, the sized
    // one counting with its width under the mouse.
    for (int32_t i = 0; i < GetNombreColonnes(); ++i) {
      if (i != ACol) {
        b += LargeurPixelsAffichee(i);
        c += GetLargeurColonneMM(i + 1);
      }
      if (b < separation) b += FListe->GetListLineWidth();
    }
    // Compared in whole millimetres, so a pixel of rounding does not prevent a match: other
    // columns of 50 and 80 mm and a sized one of 70 fill a zone of 200. The red line then snaps to
    // the separator; otherwise it shows where the columns would end.
    const bool exact = c == static_cast<int32_t>(std::nearbyint(FLargeurZoneImprimeeMM));
    b = exact ? separation : b + ARect.Width();
    ACanvas.GetBrush()->SetStyle(bsSolid);
    ACanvas.GetBrush()->SetColor(GetCouleurRouge(false));
    ACanvas.FillRect({b - 2, ARect.Top, b + 2, ARect.Bottom});
    if (exact) {
      fleche = grille->GetDefaultRowHeight() / 2;
      const int32_t hauteurLigne = grille->GetRowHeights(grille->GetRowCount() - 1);
      // The two arrows point at the line from either side, centred in the last row: with a row of
      // 20 and an arrow of 10 they start 15 above the bottom.
      const int32_t y = ARect.Bottom - hauteurLigne + (hauteurLigne - fleche) / 2;
      const TColor couleur = CouleurZone();
      DessinerTriangle(ACanvas, b - 2 - fleche, y, fleche, kDirectionDroite, couleur, couleur);
      DessinerTriangle(ACanvas, b + 2, y, fleche, kDirectionGauche, couleur, couleur);
    }
  }
  const String texte = Format(u"%d %s", {largeurMM, kLibelleUnite});
  ACanvas.GetFont()->SetStyle(fsBold);
  ACanvas.GetFont()->SetSize(12);
  ACanvas.GetFont()->SetColor(grille->JeuCouleurs.CouleurFoncee);
  ACanvas.GetBrush()->SetStyle(bsClear);
  const TSize taille = ACanvas.TextExtent(texte);
  // The text stands right of the sized edge, past the arrow if there is one, and is held back so
  // that it does not run out of the grid's right side.
  const int32_t gauche = std::min(ARect.Right + fleche + 4, grille->GetWidth() - taille.cx);
  const int32_t haut = ARect.Bottom - static_cast<int32_t>(grille->GetDefaultRowHeight() * 1.1);
  ACanvas.TextOut(gauche, haut + (ARect.Bottom - haut - taille.cy) / 2, texte);
  ACanvas.GetBrush()->SetStyle(bsSolid);
}

void TKzSkinListeParametrable::PhaseDessin(TObject*, int32_t APhase, bool&) {
  if (APhase != 2 || !FPanelSeparation) return;
  TVeskListe* grille = FListe->GetListe();
  const TListQovDrawInfo& dessin = grille->FDrawInfo;
  const TRect zone{FPanelSeparation->GetLeft() - FListe->GetLeft() - grille->GetLeft(), 0,
                   dessin.ListBoundaryX, dessin.ListBoundaryY};
  // Columns that end before the separator leave no area to hatch.
  if (zone.Width() <= 0) return;
  // Drawn on the frame rather than on the window, so the hatching is still there when Presenter
  // copies the frame to wipe a marker.
  TCanvas& canvas = *grille->GetTrame().GetCanvas();
  canvas.GetBrush()->SetColor(CouleurZone());
  canvas.GetBrush()->SetStyle(bsBDiagonal);
  canvas.FillRect(zone);
  canvas.GetBrush()->SetStyle(bsSolid);
}
