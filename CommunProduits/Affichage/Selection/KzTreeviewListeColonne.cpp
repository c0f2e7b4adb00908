/*
 * Paints a node's row by handing one horizontal position from step to step: the check control
 * moves it right, then the left images, the caption, the right images and last the count, so the
 * order of the steps is the layout. Node data is read again from the tree view at each call, and
 * the column itself keeps nothing but the pointer to that view. The title row is built separately,
 * by climbing from the first selected node to the top. An export keeps the room of the check
 * control without drawing it, and leaves out icons and caption backgrounds.
 */
#include "CommunProduits/Affichage/Selection/KzTreeviewListeColonne.h"

#include <algorithm>
#include <vector>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/FormesLissees.h"
#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Listes/EditionTexteCellule.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Selection/KzTreeviewListe.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"

namespace {

constexpr TFontStyles kStyleCompte = fsBold | fsItalic;
// Nine characters and the three dots make twelve, so a shortened part is exactly as long as the
// longest part left whole. Change this constant and the next one together.
constexpr int32_t kLongueurPartieChemin = 12;
constexpr int32_t kDebutPartieCourte = 9;

// Checked and checkable descendants of a node, at every depth.
void CompterCochesArbre(TTableAffTreeList& ATable, uint32_t ANumero, int32_t& ACochees,
                        int32_t& ATotal) {
  // An explicit stack replaces recursion, so a deep tree costs heap and not call stack. Nodes come
  // out in no useful order, which is harmless because they are only counted.
  std::vector<uint32_t> aVoir{ANumero};
  while (!aVoir.empty()) {
    TypeTreeNode noeud;
    const uint32_t numero = aVoir.back();
    aVoir.pop_back();
    // A number the table cannot read is skipped, and nothing below it is counted.
    if (!ATable.LireNoeud(numero, noeud)) continue;
    // The starting node is left out of its own count. A node without a check control is not
    // counted either, but its children are still pushed: a plain folder holding one checked and
    // one unchecked box adds 1 to ACochees and 2 to ATotal.
    if (numero != ANumero && noeud.CheckType != ncNone) {
      ++ATotal;
      if (noeud.Checked) ++ACochees;
    }
    aVoir.insert(aVoir.end(), noeud.NumerosFils.begin(), noeud.NumerosFils.end());
  }
}

// A node's part of the path: its caption's first line, as plain text.
String PartieCheminNoeud(const TypeTreeNode& ANoeud) {
  // The plain caption serves unless the node has an HTML document, whose extracted text then
  // replaces it.
  String texte = ANoeud.Caption;
  if (ANoeud.HtmlDocument) {
    int32_t largeur = 0;
    texte = HtmlToPlainText(ExtraireTexteHtml(ANoeud.HtmlDocument->GetHTMLString(), largeur, 0));
  }
  // Cut before trimming, so that blanks standing just before the line break go too. Only the CR LF
  // pair ends the line.
  if (const size_t fin = texte.find(u"\r\n"); fin != String::npos) texte.resize(fin);
  return String(Rogner(texte));
}

// The separator depends on what has been joined so far, not on the index: A, B and C give A\B\C,
// while empty parts at the start leave no leading separator.
String JoindreCheminNoeuds(const std::vector<String>& AParties) {
  String chemin;
  for (const String& partie : AParties) chemin += (chemin.empty() ? u"" : u"\\") + partie;
  return chemin;
}

}  // namespace

TInfoColonneTreeList::TInfoColonneTreeList(TKzTreeviewListe* AListe) : FTreeview(AListe) {
  CreateNom(u"0", 100, u"");
}

// The grid is asked of the tree view each time and dereferenced unchecked, so the tree view must
// have its list before any method here runs.
TVeskListe& TInfoColonneTreeList::Grille() const { return *FTreeview->GetListe(); }

bool TInfoColonneTreeList::CompleterInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul,
                                               TypeInfosCell&) {
  // The options start from none at each call, so one that no longer applies cannot survive from an
  // earlier call.
  AInfosCumul.OptionsCumul = {};
  if (!FTreeview->GetLockButtons()) AInfosCumul.OptionsCumul.Inclure(ocDeployable);
  AInfosCumul.GestionFlecheSansFils = gfssInvisible;
  const TQovOptions options = FTreeview->GetQovOptions();
  if (options.Contient(AvecDragDrop)) AInfosCumul.OptionsCumul.Inclure(ocDraggable);
  if (options.Contient(AvecModification)) AInfosCumul.OptionsCumul.Inclure(ocEditable);
  // With no handler, or for a node that cannot be read, the row stays selectable. The handler runs
  // each time the options are asked for, not just when the selection changes, so it should be
  // quick.
  bool selectionnable = true;
  TypeTreeNode noeud;
  if (FTreeview->OnNodeChanging && FTreeview->GetNoeud(ANumero, noeud))
    FTreeview->OnNodeChanging(FTreeview, ANumero, noeud, selectionnable);
  if (selectionnable) AInfosCumul.OptionsCumul.Inclure(ocSelectionnable);
  return true;
}

int32_t TInfoColonneTreeList::DessinerImages(const TypeListe<int32_t>& AIndexes, int32_t AX,
                                             int32_t ACote, const TRect& ALineRect,
                                             TListQovDrawState AState) {
  TVeskListe& grille = Grille();
  TProceduresPeinture& procedures = grille.GetProceduresPeinture();
  // Half the cell margin separates two images.
  const int32_t demiMarge = grille.MargeCelluleZoomee() / 2;
  TRect carre{AX, ALineRect.Top + 1, AX + ACote, ALineRect.Bottom - 1};
  int32_t fin = AX;
  for (const int32_t index : AIndexes) {
    // An index outside the list is skipped and takes no room.
    if (index < 0 || index >= static_cast<int32_t>(FTreeview->Glyphes.size())) continue;
    const TRect dessine =
        procedures.DrawPlimFontType(grille, carre, FTreeview->Glyphes[size_t(index)], AState,
                                    taLeftJustify, taVerticalCenter, clNone);
    // The next glyph follows the width really drawn. The maximum keeps a rectangle that ends left
    // of its start from pulling the position back.
    carre.Left = std::max(dessine.Right, carre.Left) + demiMarge;
    carre.Right = carre.Left + ACote;
    fin = carre.Left;
  }
  // The extra half margin depends on the list having entries, not on one having been drawn; an
  // empty list leaves the position at AX.
  if (AIndexes.Nombre > 0) fin += demiMarge;
  // Without variable spacing every caption starts after room for the most images of any node.
  int32_t x = fin;
  // With ACote 16, a half margin of 2 and at most 2 images, x is AX + 18 * 2 + 2, thus AX + 38,
  // whatever this node shows.
  if (!FTreeview->GetVariableIconSpacing())
    x = AX + (ACote + demiMarge) * FTreeview->GetTableTree().GetMaxImagesGauche() + demiMarge;
  // An export leaves the icons out and the returned x does not count them, so what follows closes
  // up.
  if (grille.EstEnExport()) return x;
  for (const int32_t index : AIndexes) {
    if (index < 0 || index >= static_cast<int32_t>(FTreeview->Icones.size())) continue;
    TIcon* icone = FTreeview->Icones[size_t(index)];
    if (!icone) continue;
    grille.GetCanvasDessin()->StretchDraw({x, carre.Top, x + ACote, carre.Bottom}, icone);
    x += ACote + demiMarge;
  }
  return x;
}

void TInfoColonneTreeList::DessinerCompte(uint32_t ANumero, const TypeTreeNode& ANode, int32_t AX,
                                          const TRect& ALineRect, TListQovDrawState AState) {
  TVeskListe& grille = Grille();
  const TColor discrete = GetCouleurGrise(AState.Contient(TQovDrawState::gdSelected));
  const TRect zone{AX, ALineRect.Top, ALineRect.Right, ALineRect.Bottom};
  // The check count has priority: when it is on, the child count is not considered, even for a
  // node that ends up showing nothing.
  if (FTreeview->GetShowCheckCount()) {
    // A leaf shows no check count, even when custom numbers are set on it.
    if (ANode.NumerosFils.Nombre == 0) return;
    int32_t cochees = 0;
    int32_t total = 0;
    // The walk covers the whole subtree at each paint of the row, so it is avoided when both
    // numbers are supplied.
    if (!ANode.HasCustomCheckCount || !ANode.HasCustomChildCount)
      CompterCochesArbre(FTreeview->GetTableTree(), ANumero, cochees, total);
    // Each custom number replaces its own half: a custom 5 with a computed total of 8 shows (5/8).
    if (ANode.HasCustomCheckCount) cochees = ANode.CustomCheckCount;
    if (ANode.HasCustomChildCount) total = ANode.CustomChildCount;
    grille.GetProceduresPeinture().DrawStdCell(grille, zone, Format(u"(%d/%d)", {cochees, total}),
                                               AState, taLeftJustify, kStyleCompte, discrete,
                                               bsClear, taVerticalCenter, 0);
    return;
  }
  if (!FTreeview->GetShowChildCount()) return;
  TypeInfosCell cellule;
  const auto compte = [&cellule](int32_t ANombre) {
    cellule.CreateStd(Format(u"(%d)", {ANombre}), taLeftJustify, u"");
    cellule.SetFontStyle(kStyleCompte);
  };
  // A handler takes over entirely: if it leaves the cell uninitialized nothing is drawn, even for
  // a node with children. Without one, a custom count is shown even when it is 0 or the node is a
  // leaf, and otherwise the direct children are counted, not the deeper ones.
  if (FTreeview->OnNodeCountInfos)
    FTreeview->OnNodeCountInfos(FTreeview, ANumero, ANode, cellule);
  else if (ANode.HasCustomChildCount)
    compte(ANode.CustomChildCount);
  else if (ANode.NumerosFils.Nombre > 0)
    compte(ANode.NumerosFils.Nombre);
  if (!cellule.Initialized()) return;
  // A colour chosen by the handler is kept; only clNone becomes the grey suited to the row's
  // selection state.
  if (cellule.FFontColor == clNone) cellule.FFontColor = discrete;
  int32_t x = AX;
  if (cellule.FTxtHAlign == taRightJustify) {
    TCanvas& canvas = *grille.GetCanvasDessin();
    // The style must be on the canvas before TextWidth, or the text would be measured in another
    // style than the one it is drawn in. With a right edge of 300, a width of 40 and a margin of
    // 4, x is 300 - 40 - 12 = 248.
    canvas.GetFont()->SetStyle(cellule.FFontStyle);
    x = ALineRect.Right - canvas.TextWidth(cellule.FTexte) - 3 * grille.MargeCelluleZoomee();
  }
  cellule.FCellRect = {x, ALineRect.Top, ALineRect.Right, ALineRect.Bottom};
  grille.DessinerInfosCell(cellule, AState, false);
}

void TInfoColonneTreeList::DessinerCumulPersonnalise(uint32_t ANumero, const TRect&,
                                                     const TRect& ALineRect,
                                                     TListQovDrawState AState,
                                                     const TypeInfoCumul&) {
  TypeTreeNode noeud;
  if (!FTreeview->GetNoeud(ANumero, noeud)) return;
  TVeskListe& grille = Grille();
  TProceduresPeinture& procedures = grille.GetProceduresPeinture();
  TCanvas& canvas = *grille.GetCanvasDessin();
  const bool capture = grille.EstEnExport();
  const int32_t marge = grille.MargeCelluleZoomee();
  const int32_t cote = FTreeview->GetTailleCoche();
  // Drives both the look of the check control and the default text colour.
  const bool actif = noeud.Enabled && !noeud.LockEnableCheck;
  int32_t x = ALineRect.Left;

  // A node without a control can borrow the width of one, which lines its caption up with those of
  // its neighbours that have it.
  const TypeNodeCheck genre = noeud.CheckType != ncNone ? noeud.CheckType : noeud.AlignAsCheckType;
  if (genre != ncNone) {
    TRect carre = AlignerRectDansRect(cote, cote, ALineRect, taLeftJustify, taVerticalCenter);
    // Half a margin is taken off each side: a size of 20 with a margin of 4 leaves a square of 16,
    // and a switch then becomes 32 wide.
    carre = {carre.Left + marge / 2, carre.Top + marge / 2, carre.Right - marge / 2,
             carre.Bottom - marge / 2};
    // A switch lies twice as wide; the place is kept for a node that only aligns.
    if (genre == ncToggle) carre.Right = carre.Left + 2 * (carre.Right - carre.Left);
    // Only the drawing depends on this test. The position moves on below in both cases, so the
    // captions keep their alignment in an export.
    if (noeud.CheckType != ncNone && !capture) {
      const auto graphics = CreerGraphicsAntiAlias(canvas);
      const TypeEtatControle etat = TypeEtatControle::Creer(noeud.Checked, actif);
      if (noeud.CheckType == ncRadio)
        DessinerBoutonRadio(*graphics, canvas, carre, etat);
      else if (noeud.CheckType == ncCheck)
        DessinerCaseACocher(*graphics, canvas, carre, etat);
      else
        DessinerInterrupteur(*graphics, canvas, carre, etat,
                             std::max(1, ValeurSelonDPI(1, grille.GetDPI())));
    }
    x = carre.Right + marge;
  }

  const int32_t coteImage = ALineRect.Bottom - ALineRect.Top - 2;
  // A deployed node without images of its own for that state keeps its ordinary ones.
  const TypeListe<int32_t>& gauche = noeud.EstDeploye && noeud.LeftImageIndexExpanded.Nombre > 0
                                         ? noeud.LeftImageIndexExpanded
                                         : noeud.LeftImageIndex;
  x = DessinerImages(gauche, x, coteImage, ALineRect, AState);

  // A size of 0 or less leaves the canvas font as it is.
  if (noeud.FontSize > 0) canvas.GetFont()->SetSize(noeud.FontSize);
  TRect texte{x, ALineRect.Top, ALineRect.Right, ALineRect.Bottom};
  if (noeud.HtmlDocument) {
    if (noeud.NombreLignes > 1) texte.Top -= marge;
    texte.Left = x - marge;
    const TRect dessine =
        procedures.DrawStdHTMLCache(grille, texte, noeud.HtmlDocument.get(), AState, nullptr, true);
    x = dessine.Right + marge;
  } else {
    // A colour of 0 counts as not set and gives way to the default for the node's state.
    const TColor couleur = noeud.FontColor != 0 ? noeud.FontColor : GetCouleurTexte(actif);
    const TRect dessine =
        procedures.DrawStdCell(grille, texte, noeud.Caption, AState, taLeftJustify,
                               noeud.FontStyles, couleur, bsSolid, taVerticalCenter, 0);
    x = dessine.Right + marge;
    // The width of the background is known only once the caption has been drawn, so the band is
    // filled over that first drawing and the caption is drawn again on top. A selected row skips
    // the fill and keeps its selection colour.
    if (noeud.BkgColor != 0 && !capture) {
      const TRect fond{texte.Left - 2, ALineRect.Top + 1, x + 2, ALineRect.Bottom - 1};
      if (!AState.Contient(TQovDrawState::gdSelected)) {
        canvas.GetBrush()->SetStyle(bsSolid);
        canvas.GetBrush()->SetColor(noeud.BkgColor);
        canvas.FillRect(fond);
      }
      procedures.DrawStdCell(grille, fond, noeud.Caption, AState, taCenter, noeud.FontStyles,
                             couleur, bsClear, taVerticalCenter, 0);
      // The band reaches 2 pixels past x, so the right images need this further margin.
      x += marge;
    }
  }

  x = DessinerImages(noeud.RightImageIndex, x, coteImage, ALineRect, AState);
  DessinerCompte(ANumero, noeud, x, ALineRect, AState);
}

void TInfoColonneTreeList::DessinerCelluleTitre(int32_t, int32_t, TRect& ARect, TListQovDrawState) {
  TVeskListe& grille = Grille();
  String texte;
  const std::vector<uint32_t> selection = FTreeview->GetNumerosSelectionnes();
  if (!selection.empty()) {
    std::vector<String> parties;
    TypeTreeNode noeud;
    // The climb ends when GetNoeud finds no node for the parent's number. Each part goes in at the
    // front, which puts the topmost ancestor first.
    for (uint32_t numero = selection.front(); FTreeview->GetNoeud(numero, noeud);
         numero = noeud.NumeroPere)
      parties.insert(parties.begin(), PartieCheminNoeud(noeud));
    String chemin = JoindreCheminNoeuds(parties);
    // Too wide: the ancestors are shortened, never the selected node's own caption.
    if (grille.GetCanvasDessin()->TextWidth(u" \\" + chemin) > ARect.Right - ARect.Left) {
      // The bound is written i + 1 so that the unsigned size is never decremented. A part of
      // exactly 12 characters stays whole, while "Documentation", with 13, becomes "Documenta...".
      for (size_t i = 0; i + 1 < parties.size(); ++i)
        if (parties[i].size() > size_t(kLongueurPartieChemin))
          parties[i] = parties[i].substr(0, kDebutPartieCourte) + u"...";
      chemin = JoindreCheminNoeuds(parties);
    }
    // If the selected number could not be read there are no parts, and the title stays empty
    // instead of showing a lone separator.
    if (!parties.empty()) texte = u" \\" + chemin;
  }
  grille.GetProceduresPeinture().DrawTitleExt(grille, ARect, texte, clNone, taLeftJustify,
                                              taVerticalCenter, false, clNone, clNone, 0);
}

void TInfoColonneTreeList::AppliquerProcedureEdition(int32_t, int32_t ARow,
                                                     TypeToucheDeValidation& AToucheFinale,
                                                     bool& AContinuerEdition) {
  FTreeview->EditerLibelle(ARow, AToucheFinale);
  AContinuerEdition = false;
}
