// What the user does to a tree view: keys, clicks on checks and captions, creation by the plus
// button, in-place editing, moves among siblings, deletion, deployment, selection and hints.
#include <algorithm>

#include "CommunProduits/Affichage/Dessin/Html/BalisesHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"
#include "CommunProduits/Affichage/Listes/BoutonImageListe.h"
#include "CommunProduits/Affichage/Listes/EditionTexteCellule.h"
#include "CommunProduits/Affichage/Listes/GardeLiberation.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Selection/KzTreeviewListe.h"

namespace {

constexpr int32_t kLongueurMaxLibelle = 255;

}  // namespace

// MouseCoord answers a grid cell, title row included, hence the lookup by grid row rather than by
// data row. 0 can mean "none" because no node bears that number.
uint32_t TKzTreeviewListe::NoeudAuPoint(int32_t AX, int32_t AY) const {
  TypeNodeInfo info;
  const TListCoord cellule = MouseCoord(AX, AY);
  return GetInfoNoeudDeLigne(cellule.Y, info) ? info.Numero : 0;
}

// FEditionDemandee is raised just for the length of the grid's call, so that DemandeModification
// lets this one edit through. The edit can destroy the tree view, so both the normal and the
// exception path ask the guard before writing the member again.
void TKzTreeviewListe::EditerCelluleGrille(int32_t ARow, TPoint APoint) {
  const TGardeLiberation garde(this);
  FEditionDemandee = true;
  try {
    GetListe()->EditerCellules({0, ARow}, 0, APoint);
  } catch (...) {
    if (!garde.Liberee()) FEditionDemandee = false;
    throw;
  }
  if (!garde.Liberee()) FEditionDemandee = false;
}

bool TKzTreeviewListe::DemandeModification(TListCoord ACell) {
  // The flag is tested first: without a request from the tree view the host's own rules are not
  // even consulted.
  return FEditionDemandee && TKzCustomSkinListe::DemandeModification(ACell);
}

bool TKzTreeviewListe::EditerLibelle(int32_t ARow, TypeToucheDeValidation& AToucheFinale) {
  TypeNodeInfo info;
  if (!GetInfoNoeudDeLigne(ARow, info) || !info.Node.Enabled || info.Node.LockEnableCheck)
    return false;
  // A separate copy: the handler can change the text offered to the editor, or refuse the edit,
  // without touching the stored node.
  String texte = info.Node.Caption;
  bool accepte = true;
  if (OnNodeEditing) OnNodeEditing(this, info.Numero, info.Node, texte, accepte);
  if (!accepte) return false;
  // The editor runs a loop: the tree view, or the node, may be gone when it returns.
  const TGardeLiberation garde(this);
  if (!EditerTexteCellule(*GetListe(), kLongueurMaxLibelle, true, true, nullptr, AToucheFinale,
                          texte, nullptr) ||
      garde.Liberee())
    return false;
  // The record is read again because the node may have changed or gone while the editor ran.
  // Writing back info.Node, taken before the edit, would undo such changes; here the caption alone
  // is replaced.
  TypeTreeNode noeud;
  if (!GetNoeud(info.Numero, noeud)) return false;
  noeud.Caption = texte;
  FTableTree->EcrireNoeud(info.Numero, noeud);
  GetListe()->Invalidate();
  if (OnNodeEdited) OnNodeEdited(this, info.Numero, noeud);
  return true;
}

void TKzTreeviewListe::SurBoutonPlus(TObject*) {
  uint32_t pere = 0;
  if (GetNombreLignesSelectionnees() > 0)
    pere = FTableTree->GetNumeroDuRang(int32_t(GetLigneSelectionnee(1)));
  // The node is created with an empty caption before the edit, because the editor needs a
  // displayed row to work over. It goes in as first child of the first selected node, or of the
  // root when nothing is selected.
  const uint32_t numero = InsererNoeud(pere, 2, TypeTreeNode::DefaultTreeNode(u"", nullptr));
  if (numero == 0) return;
  // A child of a collapsed parent has no row. If the node still has none after this, the edit is
  // skipped and the node removed below.
  if (pere != 0) DeployerNoeud(pere, false);
  const int32_t rang = FTableTree->RangDansTriCourant(numero);
  bool valide = false;
  const TGardeLiberation garde(this);
  if (rang > 0) {
    TVeskListe& grille = *GetListe();
    // Ranks count from 1 and grid rows from 0, title row included: rank 3 gives grid row 3 with
    // one fixed row, and row 2 without any.
    const TListCoord cellule{0, rang + GetFixedRows() - 1};
    grille.AllerCellule(cellule);
    grille.CommencerEditionCellule(cellule);
    TypeToucheDeValidation fin = tvAucune;
    valide = EditerLibelle(cellule.Y, fin);
    if (garde.Liberee()) return;
    grille.TerminerEditionCellule();
  }
  // Reached when the edit was refused, abandoned or never started: the provisional node must not
  // stay behind without a caption.
  if (!valide) {
    SupprimerNoeuds({numero});
    return;
  }
  ViderSelection();
  // The rank is computed again, since handlers run during the edit may have moved the rows.
  SelectionnerLigne(uint32_t(FTableTree->RangDansTriCourant(numero)));
  RendreSelectionVisible();
  MettreAJourBoutons();
}

void TKzTreeviewListe::SurBoutonCrayon(TObject*) { EditerNoeudSelectionne(); }

// A handled key is set to 0 at the end. The early returns leave it as it came, for instance F2
// while editing is off, whereas a space refused by OnNodeChecking is still consumed.
void TKzTreeviewListe::SurToucheTreeview(TObject*, uint16_t& AKey, TShiftState) {
  if (AKey == VK_SPACE) {
    if (GetNombreLignesSelectionnees() == 0) return;
    // The same question as a click in the check square.
    const uint32_t numero = FTableTree->GetNumeroDuRang(int32_t(GetLigneSelectionnee(1)));
    TypeTreeNode noeud;
    bool accepte = true;
    if (OnNodeChecking && GetNoeud(numero, noeud) && noeud.CheckType != ncNone && noeud.Enabled)
      OnNodeChecking(this, numero, noeud, accepte);
    if (accepte) BasculerCoche(numero);
  } else if (AKey == VK_ADD) {
    if (!GetActiverCreation()) return;
    // Fires the event rather than calling SurBoutonPlus, so the key runs whatever handler is
    // installed there.
    if (OnBoutonPlusClick) OnBoutonPlusClick(this);
  } else if (AKey == VK_F2) {
    if (!GetActiverEdition()) return;
    EditerNoeudSelectionne();
  } else {
    return;
  }
  AKey = 0;
}

void TKzTreeviewListe::AvantMouseDown(TMouseButton AButton, TShiftState AShift, int32_t AX,
                                      int32_t AY) {
  TKzCustomSkinListe::AvantMouseDown(AButton, AShift, AX, AY);
  // Cleared before the tests, so that a right or double press cannot leave an earlier true for
  // NotifierMouseUp to act on.
  FClicSurNoeudSelectionne = false;
  if (AButton != mbLeft || (AShift & ssDouble)) return;
  const uint32_t numero = NoeudAuPoint(AX, AY);
  FClicSurNoeudSelectionne = numero != 0 && numero == GetNoeudSelectionne();
}

void TKzTreeviewListe::NotifierMouseUp(TMouseButton AButton, TShiftState AShift, int32_t AX,
                                       int32_t AY) {
  TKzCustomSkinListe::NotifierMouseUp(AButton, AShift, AX, AY);
  if (AButton != mbLeft) return;
  const TListCoord cellule = MouseCoord(AX, AY);
  TypeNodeInfo info;
  TypeInfoCumul cumul;
  if (!GetInfoNoeudDeLigne(cellule.Y, info) || !GetInfoCumul(info.Numero, cumul) ||
      !info.Node.Enabled)
    return;
  TVeskListe& grille = *GetListe();
  // Left edge of the node's content, which splits the row. With a cell at 0, an indentation of 40
  // and a square of 20, X from 40 to 60 toggles the check and X above 60 is the caption; without a
  // check control the caption starts at 40.
  const int32_t gauche = grille.CellRect(0, cellule.Y).Left + grille.GetIndentationCumul(cumul);
  const int32_t cote = GetTailleCoche();
  const bool avecCoche = info.Node.CheckType != ncNone;
  if (avecCoche && AX >= gauche && AX <= gauche + cote) {
    bool accepte = true;
    if (OnNodeChecking) OnNodeChecking(this, info.Numero, info.Node, accepte);
    if (!accepte) return;
    BasculerCoche(info.Numero);
    Rafraichir();
  } else if (FClicSurNoeudSelectionne && AX >= gauche + (avecCoche ? cote : 0)) {
    // Cleared before the edit, because the tree view may no longer exist when EditerCelluleGrille
    // returns.
    FClicSurNoeudSelectionne = false;
    EditerCelluleGrille(cellule.Y, {AX, AY});
  }
}

void TKzTreeviewListe::DoBoutonFlecheClick(intptr_t ATag) {
  TypeNodeInfo origine;
  if (GetNombreLignesSelectionnees() == 1 &&
      GetInfoNoeud(int32_t(GetLigneSelectionnee(1)), origine)) {
    // OnNodeUpDown is asked only when the neighbour exists and has a row; otherwise the answer
    // stays true and MonterDescendre alone decides. Tag 1 moves down, any other tag up.
    bool accepte = true;
    if (OnNodeUpDown) {
      const uint32_t voisin =
          ATag == 1 ? GetFrereSuivant(origine.Numero) : GetFrerePrecedent(origine.Numero);
      TypeNodeInfo destination;
      if (voisin != 0 && GetInfoNoeud(FTableTree->RangDansTriCourant(voisin), destination))
        OnNodeUpDown(this, origine, destination, accepte);
    }
    if (accepte && FTableTree->MonterDescendre(origine.Numero, ATag == 1 ? 1 : -1)) {
      ViderSelection();
      // The number survives the move but the row does not, so the selection is rebuilt from the
      // new rank.
      SelectionnerLigne(uint32_t(FTableTree->RangDansTriCourant(origine.Numero)));
      RendreSelectionVisible();
    }
  }
  TKzCustomSkinListe::DoBoutonFlecheClick(ATag);
}

// A handler replaces the table's rule entirely and starts from two false answers, so one that sets
// nothing leaves both directions off. Without handler, a selection of several nodes, or none, also
// gives false twice.
bool TKzTreeviewListe::DoUpdateEtatBoutonsFleches(bool& ABas, bool& AHaut) {
  ABas = false;
  AHaut = false;
  if (!FTableTree) return true;
  if (OnNodeAcceptUpDown)
    OnNodeAcceptUpDown(this, GetNumerosSelectionnes(), ABas, AHaut);
  else if (GetNombreLignesSelectionnees() == 1)
    FTableTree->PeutMonterDescendre(GetNoeudSelectionne(), ABas, AHaut);
  return true;
}

void TKzTreeviewListe::MettreAJourBoutons() {
  TKzCustomSkinListe::MettreAJourBoutons();
  // The host updates its buttons before the tree view is configured.
  if (!FTableTree || !GetAscenseurV()) return;
  const bool selection = GetNombreLignesSelectionnees() > 0;
  const bool lignes = FTableTree->GetNombreLignes() > 0;
  if (GetAvecBouton(bPoubelle)) {
    // The deletion question is put only when something is selected, and for the first selected row
    // alone, converted from a data row to a grid row.
    bool permise = selection;
    if (permise && SurRequeteSuppression)
      SurRequeteSuppression(this, {0, int32_t(GetLigneSelectionnee(1)) + GetFixedRows() - 1},
                            permise);
    GetBoutonInterne(bPoubelle)->SetEnabled(permise);
  }
  if (GetAvecBouton(bDeploiement)) GetBoutonInterne(bDeploiement)->SetEnabled(lignes);
  if (GetAvecBouton(bExport)) GetBoutonInterne(bExport)->SetEnabled(lignes);
  if (GetAvecBouton(bCrayon)) GetBoutonInterne(bCrayon)->SetEnabled(selection);
}

void TKzTreeviewListe::Deploiement(bool ADeployer, uint32_t AArticle) {
  TKzCustomSkinListe::Deploiement(ADeployer, AArticle);
  TypeTreeNode noeud;
  GetNoeud(AArticle, noeud);
  if (ADeployer && OnNodeExpanded) OnNodeExpanded(this, AArticle, noeud);
  if (!ADeployer && OnNodeCollapsed) OnNodeCollapsed(this, AArticle, noeud);
}

void TKzTreeviewListe::SurSuppressionSelection(TObject*) {
  // The numbers are a copy, so the deletion can change the selection freely. The selection is then
  // read again to activate whatever node it now holds.
  SupprimerNoeuds(GetNumerosSelectionnes());
  ActiverNoeud(GetNoeudSelectionne());
}

void TKzTreeviewListe::SurSelectionChangee(TObject*) {
  if (!OnNodeChange) return;
  TypeNodeInfo info;
  // With several rows selected the first one is announced. An empty selection is announced too, as
  // number 0 with a default record, so that handlers can clear what they show.
  if (GetNombreLignesSelectionnees() > 0 && GetInfoNoeud(int32_t(GetLigneSelectionnee(1)), info))
    OnNodeChange(this, info.Numero, info.Node);
  else
    OnNodeChange(this, 0, TypeTreeNode());
}

void TKzTreeviewListe::SetOnNodeAccederHint(const TProcNodeStringEvent& AEvenement) {
  FOnNodeAccederHint = AEvenement;
  // The host's handler is installed only while a node event is set, which is why
  // SurAccederHintNoeud calls that event without testing it. SetOnNodeForcerHint keeps the same
  // rule.
  SurAccederHint = AEvenement ? TSurAccederHintEvent(this, &TKzTreeviewListe::SurAccederHintNoeud)
                              : TSurAccederHintEvent();
}

void TKzTreeviewListe::SetOnNodeForcerHint(const TProcAcceptNodeEvent& AEvenement) {
  FOnNodeForcerHint = AEvenement;
  SurForcerHint = AEvenement ? TSurForcerHintEvent(this, &TKzTreeviewListe::SurForcerHintNoeud)
                             : TSurForcerHintEvent();
}

void TKzTreeviewListe::SurAccederHintNoeud(TObject*, int32_t, int32_t ALigne, const String&,
                                           int32_t&, String& AResultat) {
  TypeNodeInfo info;
  // A row without node leaves AResultat as the host passed it.
  if (!GetInfoNoeud(ALigne, info)) return;
  String texte = info.Node.Caption;
  FOnNodeAccederHint(this, info.Numero, info.Node, texte);
  // A caption is plain text: its own marker does not make it HTML.
  if (texte == info.Node.Caption && EstTexteHtml(texte))
    texte = MarquerTexteHtml(EchapperHtml(texte), 0);
  AResultat = texte;
}

void TKzTreeviewListe::SurForcerHintNoeud(TObject*, int32_t ANumLigne, const String&,
                                          bool& AResultat) {
  // The host's incoming value is dropped: the handler starts from false, and a row without node
  // never forces a hint.
  AResultat = false;
  TypeNodeInfo info;
  if (GetInfoNoeud(ANumLigne, info)) FOnNodeForcerHint(this, info.Numero, info.Node, AResultat);
}
