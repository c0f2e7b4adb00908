/*
 * Builds a tree over the nodes of a viewer's document and inspects the node made current in it.
 * RafraichirArbre fills the tree and FContenus together, and the other methods go through that map
 * to pass from a tree node's number to its document node. The map holds plain pointers to nodes
 * owned by the document, so the tree has to be refreshed once those nodes are replaced. A change
 * of current node runs TVDebugChange, then AfficherDetails, which writes to the memo and paints on
 * the viewer. The tree's button compares computed and drawn rectangles for the whole tree.
 */
#include "console/outils/KzHTMLTVDebugger.h"

#include <algorithm>

#include "CommunProduits/Affichage/Dessin/Html/BalisesHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/BlocHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/NoeudEnLigneHtml.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Listes/BoutonImageListe.h"
#include "CommunProduits/Affichage/Widgets/VisionneuseHtml.h"
#include "CommunProduits/Base/Format.h"

namespace {

constexpr int32_t kLargeurDebogueur = 624;
constexpr int32_t kHauteurDebogueur = 441;
constexpr int32_t kHauteurMemoDebogueur = 89;
// Space kept above a node that AfficherDetails scrolls to.
constexpr int32_t kMargeDefilement = 20;
// A TColor keeps red in its low byte, so this is pure red.
constexpr TColor kCouleurNoeudMarque = static_cast<TColor>(0x0000FF);

bool EstCelluleTableau(const THtmlContent& AContenu) {
  return AContenu.EstBloc(TypeHtmlsBlock{hbTd, hbTh});
}

String LibelleNoeud(const THtmlContent& AContenu) {
  TColorsArray couleurs{AContenu.GetColorBack(), AContenu.GetColorFont(), AContenu.GetColorFrame()};
  // Without a frame colour of its own, the node's sample gets one that contrasts with the current
  // mode.
  if (couleurs[fcsFrame] == clNone || couleurs[fcsFrame] == clDefault)
    couleurs[fcsFrame] = EstModeSombre() ? clWhite : clBlack;
  // The description quotes the document's text, which is no markup of the tree's.
  return Format(
      u"<span style=\"font-weight: bold; color: red; font-family: Courier "
      u"New;\">%s&nbsp;</span><span style=\"%s\">&nbsp;F&nbsp;</span>%s",
      {EchapperHtml(AContenu.TypeToString()), StyleCouleursCss(couleurs),
       EchapperHtml(AContenu.DebugLine(false))});
}

String LigneRectangle(StringView AGenre, const TRect& ARect) {
  return Format(u"%s rect [%d,%d,%d,%d] %dx%d", {AGenre, ARect.Left, ARect.Top, ARect.Right,
                                                 ARect.Bottom, ARect.Width(), ARect.Height()});
}

}  // namespace

// Only positions present in both lists are compared, so an empty list on either side gives false.
// Take a computed [0,0,50,20]: drawn at [10,0,60,20] it has moved, which is true for a plain node
// and false for a cell; drawn as [0,0,80,20] it has widened at the same height, with the same two
// answers; drawn as [0,0,50,30] it is true for both.
bool RectanglesDessinDifferents(const std::vector<TRect>& ACalcules,
                                const std::vector<TRect>& ADessines, bool ACelluleTableau) {
  const size_t nombre = std::min(ACalcules.size(), ADessines.size());
  for (size_t i = 0; i < nombre; ++i) {
    const TRect& calcule = ACalcules[i];
    const TRect& dessine = ADessines[i];
    if (calcule == dessine) continue;
    if (calcule.Width() == dessine.Width() && calcule.Height() == dessine.Height()) {
      if (!ACelluleTableau) return true;
    } else if (!ACelluleTableau || calcule.Height() != dessine.Height()) {
      return true;
    }
  }
  return false;
}

// The viewer is only referenced; RafraichirArbre and AfficherDetails both accept a null one.
TKzHtmlDebugger::TKzHtmlDebugger(TCleComposant ACle, TComponent* AOwner,
                                 TKzCustomHTMLViewer* AViewer)
    : TImplemente(ACle, AOwner, CreateNew, u"Débogueur HTML", 1), FViewer(AViewer) {}

void TKzHtmlDebugger::InitialiserFiche() {
  TKzSkinForm::InitialiserFiche();
  SetResizeable(true);
  SetClientWidth(kLargeurDebogueur);
  SetClientHeight(kHauteurDebogueur);
  KeyPreview = true;

  CreerComposantDans(Memo, this);
  Memo->SetParent(this);
  Memo->SetAlign(alBottom);
  Memo->SetHeight(kHauteurMemoDebogueur);
  Memo->SetScrollBars(ssBoth);
  Memo->SetReadOnly(true);
  Memo->GetFont()->SetName(u"Courier New");
  Memo->GetFont()->SetHeight(-11);
  Memo->GetFont()->SetColor(clWindowText);

  // The tree fills what the memo, aligned to the bottom, leaves free.
  CreerComposantDans(TVDebug, this);
  TVDebug->SetParent(this);
  TVDebug->SetAlign(alClient);
  TVDebug->SetActiverEdition(false);
  TVDebug->SetActiverDragDrop(false);
  TVDebug->SetAvecBouton(bDeploiement, true);
  TVDebug->SetAvecBouton(bRecherche, true);
  TVDebug->SetAvecBouton(bExport, false);
  TVDebug->OnNodeChange = TProcNodeEvent(this, &TKzHtmlDebugger::TVDebugChange);
  TVDebug->OnNodeChecking = TProcAcceptNodeEvent(this, &TKzHtmlDebugger::TVDebugNodeChecking);
  TVDebug->SetOnNodeAccederHint(TProcNodeStringEvent(this, &TKzHtmlDebugger::TVDebugHint));

  BoutonMarquage = CreerComposant<TKzSkinListeBoutonImage>(TVDebug, TVDebug, false);
  BoutonMarquage->SetGlyphe(kGlypheMarquage, clNone);
  BoutonMarquage->SetDrawButtonFace(false);
  BoutonMarquage->SetShowHint(true);
  BoutonMarquage->SetHint(u"Marquer les noeuds dessinés ailleurs que calculés");
  BoutonMarquage->OnClick = TNotifyEvent(this, &TKzHtmlDebugger::BoutonMarquageClick);
  TVDebug->AjouterBouton(BoutonMarquage, true, -1);
}

THtmlContent* TKzHtmlDebugger::ContenuDe(uint32_t ANumero) const {
  const auto it = FContenus.find(ANumero);
  return it == FContenus.end() ? nullptr : it->second;
}

// The map is unordered, so the search runs to its end and keeps the smallest number. 0 means both
// "nothing yet" and "not found", which relies on the tree never numbering a node 0.
uint32_t TKzHtmlDebugger::NoeudDe(const THtmlContent* AContenu) const {
  if (!AContenu) return 0;
  uint32_t trouve = 0;
  // The first in tree order: node numbers grow as nodes are added.
  for (const auto& [numero, contenu] : FContenus)
    if (contenu == AContenu && (trouve == 0 || numero < trouve)) trouve = numero;
  return trouve;
}

void TKzHtmlDebugger::RafraichirArbre() {
  TVDebug->BeginUpdate();
  TVDebug->Vider();
  // Emptied along with the tree: the old numbers no longer name anything, and the old pointers may
  // outlive their nodes.
  FContenus.clear();
  if (FViewer) {
    THtmlDocument& document = FViewer->Document();
    const uint32_t racine = TVDebug->AjouterNoeud(
        0, TypeTreeNode::DefaultHtmlTreeNode(
               EchapperHtml(document.TypeToString() + document.DebugLine(false)), nullptr));
    // The document is itself a node, so the root can be selected and detailed like the others.
    FContenus[racine] = &document;
    AjouterEnfants(racine, document);
    TVDebug->DeployerNoeud(TVDebug->GetPremierNoeud(), false);
  }
  TVDebug->EndUpdate();
}

// Depth first, each parent numbered before its children; NoeudDe counts on that order. The
// recursion goes as deep as the document is nested.
void TKzHtmlDebugger::AjouterEnfants(uint32_t AParent, THtmlContent& AContenu) {
  for (const std::unique_ptr<THtmlContent>& enfant : AContenu.GetChildNodes()) {
    const uint32_t numero = TVDebug->AjouterNoeud(
        AParent, TypeTreeNode::DefaultHtmlTreeNode(LibelleNoeud(*enfant), nullptr));
    FContenus[numero] = enfant.get();
    AjouterEnfants(numero, *enfant);
  }
}

void TKzHtmlDebugger::SelectionnerContenu(void* ANoeud) {
  const uint32_t numero = NoeudDe(static_cast<const THtmlContent*>(ANoeud));
  if (!numero) return;
  // The handler is taken off while the node is activated, because TVDebugChange would also scroll
  // and repaint the viewer.
  const TProcNodeEvent changement = TVDebug->OnNodeChange;
  TVDebug->OnNodeChange = TProcNodeEvent();
  TVDebug->ActiverNoeud(numero);
  TVDebug->OnNodeChange = changement;
}

void TKzHtmlDebugger::TVDebugChange(TObject* ASender, uint32_t ANumero, const TypeTreeNode& ANode) {
  (void)ASender;
  (void)ANode;
  // AfficherDetails only appends, so the previous node's lines go first; a number without content
  // leaves the memo empty.
  Memo->Clear();
  if (THtmlContent* contenu = ContenuDe(ANumero)) AfficherDetails(*contenu);
}

void TKzHtmlDebugger::AfficherDetails(THtmlContent& AContenu) {
  TStrings& lignes = *Memo->GetLines();
  lignes.Add(AContenu.DebugLine(false));
  lignes.Add(AContenu.InfosToString());
  const std::vector<TRect>& calcules = AContenu.CalcRects();
  const std::vector<TRect>& dessines = AContenu.Rects();
  // This comparison is exact, so a shifted cell that the marking tolerates is still listed here.
  for (size_t i = 0; i < std::min(calcules.size(), dessines.size()); ++i) {
    if (calcules[i] == dessines[i]) continue;
    lignes.Add(LigneRectangle(u"Calc", calcules[i]));
    lignes.Add(LigneRectangle(u"Draw", dessines[i]));
  }
  if (!FViewer) return;
  // A node with no drawn rectangle falls back to its zone, which also guarantees that front()
  // below has an element.
  std::vector<TRect> contours = dessines;
  if (contours.empty()) contours.push_back(AContenu.ZoneRect());
  // Scrolled only when the node's top lies outside the viewer's visible band.
  const int32_t haut = contours.front().Top;
  // With a client height of 400 and a position of 100, a top at 300 stays put, a top at 600
  // scrolls to 580, and a top at 10 scrolls to 0 rather than -10.
  const int32_t position = FViewer->GetPositionDefilement();
  if (haut < position || haut > position + FViewer->GetClientHeight())
    FViewer->SetPositionDefilement(std::max(haut - kMargeDefilement, 0));
  // The repaint comes before the drawing: it wipes the previous node's outline and would wipe this
  // one if it came after.
  FViewer->Repaint();
  TCanvas& canevas = *FViewer->Surface().GetCanvas();
  canevas.GetPen()->SetWidth(2);
  canevas.GetPen()->SetColor(AContenu.EnLigne() ? clLime : clRed);
  canevas.GetBrush()->SetStyle(bsClear);
  for (const TRect& contour : contours) canevas.Rectangle(contour);
}

// Refuses the checks the tree asks about, since the boxes are a result written by
// MarquerNoeudsDifferents through ModifierNoeud.
void TKzHtmlDebugger::TVDebugNodeChecking(TObject* ASender, uint32_t ANumero,
                                          const TypeTreeNode& ANode, bool& AAccept) {
  (void)ASender;
  (void)ANumero;
  (void)ANode;
  AAccept = false;
}

void TKzHtmlDebugger::TVDebugHint(TObject* ASender, uint32_t ANumero, const TypeTreeNode& ANode,
                                  String& AHint) {
  (void)ASender;
  (void)ANode;
  // Appends to the hint already there and leaves it alone when the node has no title.
  const THtmlContent* contenu = ContenuDe(ANumero);
  if (contenu && !contenu->GetTitle().empty())
    AHint += Format(u"<div>Title: %s<div>", {EchapperHtml(contenu->GetTitle())});
}

void TKzHtmlDebugger::BoutonMarquageClick(TObject* ASender) {
  (void)ASender;
  MarquerNoeudsDifferents();
}

// Each run first resets a node's earlier mark, then compares again, so the button can be pressed
// after every new drawing.
void TKzHtmlDebugger::MarquerNoeudsDifferents() {
  std::vector<uint32_t> marques;
  TVDebug->BeginUpdate();
  for (const uint32_t numero : TVDebug->GetNumeros()) {
    THtmlContent* contenu = ContenuDe(numero);
    if (!contenu) continue;
    // This is a local copy; a change reaches the tree only through ModifierNoeud.
    TypeTreeNode noeud = TVDebug->Noeud(numero);
    // Unchecked while it still has its box: the tree checks only nodes that have one.
    if (noeud.Checked) {
      noeud.Checked = false;
      TVDebug->ModifierNoeud(numero, noeud);
    }
    noeud.CheckType = ncNone;
    noeud.FontColor = clBlack;
    if (RectanglesDessinDifferents(contenu->CalcRects(), contenu->Rects(),
                                   EstCelluleTableau(*contenu))) {
      noeud.Checked = true;
      noeud.CheckType = ncCheck;
      noeud.FontColor = kCouleurNoeudMarque;
      marques.push_back(numero);
    }
    TVDebug->ModifierNoeud(numero, noeud);
  }
  TVDebug->EndUpdate();
  for (const uint32_t numero : marques) {
    // Climbs until GetPere gives 0, so that every ancestor of a marked node is opened.
    for (uint32_t pere = TVDebug->GetPere(numero); pere; pere = TVDebug->GetPere(pere))
      TVDebug->DeployerNoeud(pere, false);
  }
  TVDebug->SelectionnerNoeuds(marques);
}
