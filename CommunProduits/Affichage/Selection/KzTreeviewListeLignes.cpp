// The tree view's dotted level lines and deploy buttons, drawn over the frame once the grid has
// painted its rows, so that a branch scrolled out of view still shows its ancestors' lines.
#include <algorithm>
#include <vector>

#include "CommunProduits/Affichage/Dessin/Marques.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Selection/KzTreeviewListe.h"

namespace {

// A line joining the children of NumeroPere, open from grid row RowStart.
struct TLevelLine {
  // A grid row, fixed rows included. It may lie above the view, as Verticale clamps it.
  int32_t RowStart = 0;
  // The level of the children joined, which also gives the line's horizontal place.
  int32_t Level = 0;
  // Used after the walk to find the last child, where a line still open must end.
  uint32_t NumeroPere = 0;
};

// The rows painted from TopRow to V + 1 and where they lie on the frame.
class TGeometrieLignesNiveaux {
 public:
  // Measures each row once, so the drawing methods only look positions up. The values hold for the
  // current scroll position and row heights, so the object must be built anew for each paint.
  TGeometrieLignesNiveaux(TVeskListe& AGrille, int32_t ALargeurBouton)
      : FGrille(AGrille), FLargeurBouton(ALargeurBouton) {
    const TListQovDrawInfo& I = AGrille.FDrawInfo;
    FPremiere = AGrille.GetTopRow();
    const int32_t complete = I.GetIndexRow(plTopFixedCenter, vComplete);
    // When not even the first row fits whole, this is the row before it. With a top row of 5 it
    // becomes 4, and row 5, shown in part, is still measured below.
    FDerniere = std::max(complete, FPremiere - 1);
    FDerniereGrille = AGrille.GetRowCount() - 1;
    FBasZone = I.ListBoundaryY;
    // One row past the last whole one is included because it may be partly visible, but never one
    // past the end of the grid.
    const int32_t fin = std::min(FDerniere + 1, FDerniereGrille);
    for (int32_t ligne = FPremiere; ligne <= fin; ++ligne) {
      const TRect rect = AGrille.CellRect(0, ligne, false);
      FHauts.push_back(rect.Top);
      FHauteurs.push_back(AGrille.GetHauteurLigne(ligne));
    }
  }

  int32_t Premiere() const { return FPremiere; }
  // V: the last row shown whole.
  int32_t Derniere() const { return FDerniere; }
  int32_t DerniereGrille() const { return FDerniereGrille; }
  // Haut, Hauteur and Milieu index the vectors unchecked, so they may be called only for rows
  // accepted here.
  bool Peinte(int32_t ALigne) const {
    return ALigne >= FPremiere && ALigne - FPremiere < int32_t(FHauts.size());
  }
  int32_t Haut(int32_t ALigne) const { return FHauts[size_t(ALigne - FPremiere)]; }
  int32_t Hauteur(int32_t ALigne) const { return FHauteurs[size_t(ALigne - FPremiere)]; }
  int32_t Milieu(int32_t ALigne) const { return Haut(ALigne) + Hauteur(ALigne) / 2; }
  // The centre of a level's deploy button.
  int32_t X(int32_t ANiveau) const {
    const TypeInfoCumul cumul =
        TypeInfoCumul::CreateLevel(false, ANiveau, ANiveau + 1, dcLigneCustom);
    return FGrille.CellRect(0, FPremiere, false).Left + FGrille.IndentationCumul(cumul, true) +
           FLargeurBouton / 2;
  }

  // One pixel every second one, each a segment of LineTo from y to y + 1.
  void Verticale(TCanvas& ACanvas, int32_t ANiveau, int32_t ADe, int32_t AA) const {
    if (AA < ADe) return;
    const int32_t premiereDonnees = FGrille.GetFixedRows();
    // The bounds are always in order, as clamp requires, because FDerniere is at least FPremiere -
    // 1. With a first row of 10 and a last whole row of 19, a line from 3 to 50 is cut to 10 to
    // 20.
    const int32_t a = std::clamp(ADe, FPremiere, FDerniere + 1);
    const int32_t b = std::clamp(AA, FPremiere, FDerniere + 1);
    if (!Peinte(a)) return;
    // Nothing stands above the first data row, so a line starting there begins at its middle;
    // elsewhere it begins at the row's top to join what is above.
    int32_t y1 = a == premiereDonnees ? Milieu(a) : Haut(a);
    // The line stops at the middle of its last row when that row is whole, or is the grid's last
    // one. Otherwise it runs to the bottom of the list, as a branch that goes on below the view.
    const int32_t y2 =
        Peinte(b) && (b <= FDerniere || FDerniere + 1 == FDerniereGrille) ? Milieu(b) : FBasZone;
    // The dots meet the connectors.
    if (a > premiereDonnees && (y2 - y1) % 2 != 0) --y1;
    const int32_t x = X(ANiveau);
    // An even distance makes the last dot fall exactly on y2, the height of the connector. From
    // 100 to 115 the start moves to 99, giving dots at 99, 101 and so on to 115.
    for (int32_t y = y1; y <= y2; y += 2) {
      ACanvas.MoveTo(x, y);
      ACanvas.LineTo(x, y + 1);
    }
  }

  void Connecteur(TCanvas& ACanvas, int32_t ANiveau, int32_t ALigne) const {
    if (!Peinte(ALigne) || ALigne > FDerniere + 1) return;
    const int32_t y = Milieu(ALigne);
    const int32_t x0 = X(ANiveau);
    // Starting 2 pixels from the vertical line continues its spacing without drawing the shared
    // dot twice. A button width of 16 gives 7 dots, from x0 + 2 to x0 + 14.
    for (int32_t x = x0 + 2; x < x0 + FLargeurBouton; x += 2) {
      ACanvas.MoveTo(x, y);
      ACanvas.LineTo(x + 1, y);
    }
  }

 private:
  TVeskListe& FGrille;
  int32_t FLargeurBouton;
  int32_t FPremiere = 0;
  int32_t FDerniere = 0;
  int32_t FDerniereGrille = 0;
  int32_t FBasZone = 0;
  std::vector<int32_t> FHauts;
  std::vector<int32_t> FHauteurs;
};

}  // namespace

void TKzTreeviewListe::DoPaint(TObject*, int32_t APhase, bool&) {
  TVeskListe& grille = *GetListe();
  // The test on the root's children also protects the level 1 line below, which reads the last of
  // them without checking.
  if (APhase != 2 || !FShowLines || grille.EstEnExport() || FTableTree->GetNombreLignes() == 0 ||
      FTableTree->GetRacine().NumerosFils.Nombre == 0)
    return;
  TCanvas& canvas = *grille.GetTrame().GetCanvas();
  // Kept so that the pen gets its colour back once the lines are drawn.
  const TColor stylo = canvas.GetPen()->GetColor();
  canvas.GetPen()->SetColor(clGray);
  canvas.GetPen()->SetWidth(1);
  const TGeometrieLignesNiveaux geometrie(grille, grille.LargeurFlecheCumul(false));
  const int32_t premiereDonnees = GetFixedRows();
  const auto ligneDe = [this](uint32_t ANumero) {
    // Ranks start at 1 and grid rows at 0 with the fixed rows first: with one fixed row, rank 1 is
    // row 1.
    return FTableTree->RangDansTriCourant(ANumero) + GetFixedRows() - 1;
  };

  // The walk stops at the first row below the view: what it would close further down is drawn
  // to the last child of its parent, clamped to the view all the same.
  std::vector<TLevelLine> ouvertes;
  int32_t precedent = 0;
  int32_t lignePrecedente = geometrie.Premiere();
  bool premiere = true;
  const int32_t fin = std::min(geometrie.Derniere() + 1, geometrie.DerniereGrille());
  for (int32_t ligne = geometrie.Premiere(); ligne <= fin; ++ligne) {
    TypeNodeInfo info;
    // Rows of zero height are passed over, so lignePrecedente stays on the last row that really
    // shows.
    if (geometrie.Hauteur(ligne) == 0 || !GetInfoNoeudDeLigne(ligne, info)) continue;
    const int32_t niveau = info.Node.Level;
    if (premiere) {
      premiere = false;
      uint32_t pere = info.Node.NumeroPere;
      // The ancestors of the first visible row are out of view, so their lines are opened here.
      // For a first row of level 4 this stacks levels 2, 3 and 4, inserting at the front so that
      // the deepest stays at the back, where the closing loop expects it. Level 1 is drawn apart.
      for (int32_t n = niveau; n >= 2; --n) {
        ouvertes.insert(ouvertes.begin(), TLevelLine{premiereDonnees, n, pere});
        pere = GetPere(pere);
      }
    } else if (niveau < precedent) {
      // The deepest line ends on the previous row, and each shallower one on the row before the
      // line just closed began. With levels 1, 2, 3, 3, 1 on rows 1 to 5, level 3 runs from 3 to 4
      // and level 2 stops at row 2.
      int32_t debutFermee = -1;
      while (!ouvertes.empty() && ouvertes.back().Level > niveau) {
        const TLevelLine& ligneFermee = ouvertes.back();
        geometrie.Verticale(canvas, ligneFermee.Level, ligneFermee.RowStart,
                            debutFermee < 0 ? lignePrecedente : debutFermee - 1);
        // Read before pop_back, which invalidates the reference ligneFermee.
        debutFermee = ligneFermee.RowStart;
        ouvertes.pop_back();
      }
    } else if (niveau > precedent) {
      // The first child's row opens the line for all its siblings.
      ouvertes.push_back({ligne, niveau, info.Node.NumeroPere});
    }
    geometrie.Connecteur(canvas, niveau, ligne);
    precedent = niveau;
    lignePrecedente = ligne;
  }
  for (auto ouverte = ouvertes.rbegin(); ouverte != ouvertes.rend(); ++ouverte) {
    // A parent that can no longer be read, or has no children, gets no line, which also keeps the
    // access to its last child valid.
    TypeTreeNode pere;
    if (GetNoeud(ouverte->NumeroPere, pere) && pere.NumerosFils.Nombre > 0)
      geometrie.Verticale(canvas, ouverte->Level, ouverte->RowStart,
                          ligneDe(*(pere.NumerosFils.end() - 1)));
  }
  const uint32_t dernierRacine = *(FTableTree->GetRacine().NumerosFils.end() - 1);
  TypeTreeNode dernier;
  // By default the level 1 line runs to the last row in view. If the last top node has children,
  // the rows under it belong to its branch, so the line must stop at that node's own row.
  int32_t finNiveau1 = geometrie.Derniere() == geometrie.DerniereGrille()
                           ? geometrie.Derniere()
                           : geometrie.Derniere() + 1;
  if (GetNoeud(dernierRacine, dernier) && dernier.NumerosFils.Nombre > 0)
    finNiveau1 = ligneDe(dernierRacine);
  geometrie.Verticale(canvas, 1, geometrie.Premiere(), finNiveau1);
  canvas.GetPen()->SetColor(stylo);

  // The deploy buttons over the lines.
  for (int32_t ligne = geometrie.Premiere(); ligne <= fin; ++ligne) {
    TypeNodeInfo info;
    TypeInfoCumul cumul;
    // Only nodes with children get a button, and only if their cumul options can be obtained.
    if (geometrie.Hauteur(ligne) == 0 || !GetInfoNoeudDeLigne(ligne, info) ||
        GetFils(info.Numero).empty() || !GetInfoCumul(info.Numero, cumul))
      continue;
    TListQovDrawState etat;
    // The reverse of ligneDe: with 2 fixed rows, grid row 5 is rank 4.
    if (grille.EstLigneSelectionnee(uint32_t(ligne - premiereDonnees + 1)))
      etat.Inclure(TQovDrawState::gdSelected);
    // Uses the heights measured for the lines, so button and connector share the same row.
    const TRect rangee{0, geometrie.Haut(ligne), grille.GetWidth(),
                       geometrie.Haut(ligne) + geometrie.Hauteur(ligne)};
    const TypeFlecheCumul fleche =
        grille.FlecheCumul(info.Numero, rangee, cumul, etat, false, false);
    if (fleche.Visible)
      DessinerTriangle(canvas, fleche.X, fleche.Y, fleche.Taille, fleche.Direction,
                       grille.CouleurListe(fleche.CouleurStylo),
                       grille.CouleurListe(fleche.CouleurPinceau));
  }
}
