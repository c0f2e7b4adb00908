#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "CommunProduits/Affichage/Controles/ObjetGlisse.h"
#include "CommunProduits/Affichage/Dessin/DescripteursGlyphes.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Listes/TreeTabAffList.h"

class TIcon;
class TInfoColonneTreeList;

// A node as the tree view hands it out: its number, a copy of its record, its place among its
// siblings (the root's children for a top-level node) and its data row from 0.
struct TypeNodeInfo {
  uint32_t Numero = 0;
  TypeTreeNode Node;
  int32_t Index = -1;
  int32_t AbsoluteIndex = -1;
};

// The tree view's events; the sender is always the tree view, and an answer comes back through
// the last argument, which arrives holding the answer given without handler.
using TProcAcceptEditingEvent = TDelegue<void(
    TObject* ASender, uint32_t ANumero, const TypeTreeNode& ANode, String& AText, bool& AAccept)>;
using TProcNodeEvent =
    TDelegue<void(TObject* ASender, uint32_t ANumero, const TypeTreeNode& ANode)>;
using TProcAcceptNodeEvent =
    TDelegue<void(TObject* ASender, uint32_t ANumero, const TypeTreeNode& ANode, bool& AAccept)>;
using TProcCheckNodeEvent = TDelegue<void(TObject* ASender, uint32_t ANumero,
                                          const TypeTreeNode& ANode, TypeCheckContext AContext)>;
using TProcNodeStringEvent =
    TDelegue<void(TObject* ASender, uint32_t ANumero, const TypeTreeNode& ANode, String& AText)>;
using TProcDeletingEvent =
    TDelegue<void(TObject* ASender, const std::vector<uint32_t>& ANumeros, bool& AAccept)>;
using TProcEtatFlecheEvent = TDelegue<void(TObject* ASender, const std::vector<uint32_t>& ANumeros,
                                           bool& AEtatFlecheBas, bool& AEtatFlecheHaut)>;
using TTVUpDownEvent = TDelegue<void(TObject* ASender, const TypeNodeInfo& AOrigin,
                                     const TypeNodeInfo& ADestination, bool& AAccept)>;
// AResultat arrives empty (dwDefault): left so, the node shows no count.
using TTVNodeCountEvent = TDelegue<void(TObject* ASender, uint32_t ANumero,
                                        const TypeTreeNode& ANode, TypeInfosCell& AResultat)>;
using TTVDragCreateEvent = TDelegue<void(TControl* ASender, const TypeNodeInfo& AOrigin,
                                         TDragControlVesk* ACustomDragCtrl, bool& AResultat)>;
using TTVDragInfosEvent =
    TDelegue<void(TObject* ASender, TDragControlVesk* ADragInfos, TDragState AState,
                  const TypeNodeInfo& AOrigin, const TypeNodeInfo& ADestination)>;
using TTVDropInfosEvent =
    TDelegue<void(TObject* ASender, TDragControlVesk* ADragInfos, TDropTargetInfo ATargetInfo,
                  const TypeNodeInfo& AOrigin, TypeNodeInfo& ADestination, TypeDropKind& ADropKind,
                  bool& AAccept)>;

// The console's tree view: the skinned list configured as one column whose rows are the displayed
// nodes of a tree table, which it owns and which serves as its data adapter. Node numbers are the
// table's article numbers (0: the root, or no node); they stay while the node exists, while rows
// change with every deploy, collapse and move, so rows are always converted again from numbers.
// Check controls, images, counts, level lines, the path title row, in-place editing of captions
// and drag and drop of nodes (KzTreeviewListeGlisser.cpp). Main thread.
class TKzTreeviewListe : public TKzCustomSkinListe {
 public:
  KZ_CLASSE(TKzTreeviewListe, TKzCustomSkinListe)
  TKzTreeviewListe(TCleComposant ACle, TComponent* AOwner);
  ~TKzTreeviewListe() override;

  TTableAffTreeList& GetTableTree() const { return *FTableTree; }

  // Nodes. Reads of unknown numbers answer false, 0 or empty, but Noeud, which raises the
  // table's missing-article error.
  TypeTreeNode Noeud(uint32_t ANumero) const;
  bool GetNoeud(uint32_t ANumero, TypeTreeNode& ANode) const;
  uint32_t GetPere(uint32_t ANumero) const;
  // [0] for a node whose children are not loaded yet (HasChildren).
  std::vector<uint32_t> GetFils(uint32_t ANumero) const;
  uint32_t GetFrereSuivant(uint32_t ANumero) const;
  uint32_t GetFrerePrecedent(uint32_t ANumero) const;
  // AAncetre is a strict ancestor of ANumero.
  bool EstDescendantDe(uint32_t ANumero, uint32_t AAncetre) const;
  uint32_t TrouverNoeudParData(const TObject* AObjet) const;
  std::vector<uint32_t> GetNumeros() const;
  int32_t GetNombreNoeuds() const;
  int32_t GetNiveauMax() const;
  uint32_t GetPremierNoeud() const;
  // The last child of AParent (0: the root); 0 when the parent is unknown.
  uint32_t AjouterNoeud(uint32_t AParent, const TypeTreeNode& ANode);
  // Position 2 first child, 3 last child; anything else adds nothing.
  uint32_t InsererNoeud(uint32_t AParent, int32_t APosition, const TypeTreeNode& ANode);
  // The node's data replaced, its place, deployed state, alignment and radio group kept; a check
  // change then runs the check rules.
  void ModifierNoeud(uint32_t ANumero, const TypeTreeNode& ANode);
  // The nodes with all their descendants.
  void SupprimerNoeuds(const std::vector<uint32_t>& ANumeros);
  void Vider();
  void DeployerNoeud(uint32_t ANumero, bool ARecursif);
  // Deploys the ancestors and selects the node's row alone, scrolled into view.
  void SelectionnerNoeud(uint32_t ANumero);
  // Numbers without a displayed row are skipped.
  void SelectionnerNoeuds(const std::vector<uint32_t>& ANumeros);
  // SelectionnerNoeud, then OnNodeChange when the node has a row.
  void ActiverNoeud(uint32_t ANumero);
  std::vector<uint32_t> GetNumerosSelectionnes() const;
  // The last selected row's node; 0 without selection.
  uint32_t GetNoeudSelectionne() const;
  // The first selected row's caption edited in place; false without selection.
  bool EditerNoeudSelectionne();
  // An enabled node with a check control: the check rules run, then OnEndOfCheckConstraints.
  void BasculerCoche(uint32_t ANumero);
  // ALigneDonnees from 1; ALigneGrille counts the title row.
  bool GetInfoNoeud(int32_t ALigneDonnees, TypeNodeInfo& AInfo) const;
  bool GetInfoNoeudDeLigne(int32_t ALigneGrille, TypeNodeInfo& AInfo) const;
  // The node's row as the grid lays it out, completed by the column.
  bool GetInfoCumul(uint32_t ANumero, TypeInfoCumul& AInfo);
  // The side of a check square.
  int32_t GetTailleCoche() const { return GetDefaultRowHeight(); }
  // Repaints unless the table is inside its update bracket.
  void Rafraichir();
  // Rows follow the displayed nodes, and with VariableRowHeight their heights the nodes' lines.
  void MettreAJourLignes();
  // The caption of the node on grid row ARow edited in place over the cell the grid edits; true
  // when a new caption was written.
  bool EditerLibelle(int32_t ARow, TypeToucheDeValidation& AToucheFinale);
  // The level lines and deploy buttons, at paint phase 2, on the grid's frame.
  void DoPaint(TObject* ASender, int32_t APhase, bool& ADefault);

  // Options.
  bool GetActiverCreation() const { return GetAvecBouton(bPlus); }
  void SetActiverCreation(bool AValeur) { SetAvecBouton(bPlus, AValeur); }
  bool GetActiverEdition() const { return GetQovOptions().Contient(AvecModification); }
  void SetActiverEdition(bool AValeur);
  bool GetActiverSuppression() const { return GetQovOptions().Contient(AvecSuppression); }
  void SetActiverSuppression(bool AValeur);
  bool GetActiverDragDrop() const { return GetQovOptions().Contient(AvecDragDrop); }
  void SetActiverDragDrop(bool AValeur);
  bool GetActiverMultiSelection() const { return GetQovOptions().Contient(AvecMultiSelec); }
  void SetActiverMultiSelection(bool AValeur);
  bool GetShowChildCount() const { return FShowChildCount; }
  void SetShowChildCount(bool AValeur);
  bool GetShowCheckCount() const { return FShowCheckCount; }
  void SetShowCheckCount(bool AValeur);
  bool GetShowLines() const { return FShowLines; }
  void SetShowLines(bool AValeur);
  // The title row that shows the selected node's path.
  bool GetShowNodePath() const { return FShowNodePath; }
  void SetShowNodePath(bool AValeur);
  bool GetLockButtons() const { return FLockButtons; }
  void SetLockButtons(bool AValeur);
  bool GetVariableRowHeight() const { return FVariableRowHeight; }
  void SetVariableRowHeight(bool AValeur);
  bool GetVariableIconSpacing() const { return FVariableIconSpacing; }
  void SetVariableIconSpacing(bool AValeur);
  // Also installs (or removes) the host's hint handler they answer through.
  void SetOnNodeAccederHint(const TProcNodeStringEvent& AEvenement);
  void SetOnNodeForcerHint(const TProcAcceptNodeEvent& AEvenement);

  // Glyphs and icons addressed by the nodes' image indexes; the icons are not owned.
  std::vector<TypeInfoChar> Glyphes;
  std::vector<TIcon*> Icones;

  TProcAcceptEditingEvent OnNodeEditing;
  TProcNodeEvent OnNodeEdited;
  TProcNodeEvent OnNodeExpanded;
  TProcNodeEvent OnNodeCollapsed;
  TProcAcceptNodeEvent OnNodeExpanding;
  TProcAcceptNodeEvent OnNodeCollapsing;
  // These three hide the host's events of the same names, which never fire for a tree view.
  TTVDragInfosEvent OnDragInfos;
  TTVDropInfosEvent OnDropInfos;
  TTVDragCreateEvent OnDragCreate;
  TProcAcceptNodeEvent OnNodeChecking;
  TProcCheckNodeEvent OnNodeChecked;
  TTVUpDownEvent OnNodeUpDown;
  TProcAcceptNodeEvent OnNodeChanging;
  TProcNodeEvent OnNodeChange;
  TProcDeletingEvent OnNodeDeleting;
  TProcEtatFlecheEvent OnNodeAcceptUpDown;
  TTVNodeCountEvent OnNodeCountInfos;
  TNotifyEvent OnEndOfCheckConstraints;

  // The host's bracket, then the table's; true when the table's was opened here.
  bool BeginUpdate() override;
  void EndUpdate() override;
  void MettreAJourBoutons() override;
  bool DoUpdateEtatBoutonsFleches(bool& ABas, bool& AHaut) override;
  void DoBoutonFlecheClick(intptr_t ATag) override;
  void ChangeScale(int32_t AM, int32_t AD) override;
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  void AvantMouseDown(TMouseButton AButton, TShiftState AShift, int32_t AX, int32_t AY) override;
  void NotifierMouseUp(TMouseButton AButton, TShiftState AShift, int32_t AX, int32_t AY) override;
  // Drags (KzTreeviewListeGlisser.cpp): the tree view's own events replace the host's.
  String TitreGlisser(int32_t ACol, int32_t ARow, const String& ATitre) override;
  bool CreationGlisser(TListCoord AOrigine, TDragControlVesk* AControle) override;
  void SurInfosGlisser(TDragObject* AObjet, int32_t AEtat, TListCoord ADestination,
                       TListCoord AOrigine) override;
  void SurDepot(TDragObject* AObjet, int32_t AKind, TListCoord AOrigine,
                TListCoord ADestination) override;

 protected:
  void AfterConstruction() override;
  void AvantDestruction() override;
  // The host's notice, then OnNodeExpanded or OnNodeCollapsed.
  void Deploiement(bool ADeployer, uint32_t AArticle) override;
  // The grid edits a caption only when the tree view asked it (F2, the pencil, a second click on
  // the selected caption): in a tree its press on the column would start an edit.
  bool DemandeModification(TListCoord ACell) override;

 private:
  void ConfigurerTreeview();
  void AjusterLargeurColonne();
  // The table's questions and notices, each through the tree view's event.
  void SurExpansionTable(TObject* ASender, uint32_t ANumero, const TypeTreeNode& ANode,
                         bool& AAccept);
  void SurRepliTable(TObject* ASender, uint32_t ANumero, const TypeTreeNode& ANode, bool& AAccept);
  void SurCocheTable(TObject* ASender, uint32_t ANumero, TypeTreeNode& ANode,
                     TypeCheckContext AContext);
  void SurSuppressionTable(TObject* ASender, const std::vector<uint32_t>& ANumeros, bool& AAccept);
  // The host's events the tree view takes (KzTreeviewListeActions.cpp).
  void SurSuppressionSelection(TObject* ASender);
  void SurSelectionChangee(TObject* ASender);
  void SurToucheTreeview(TObject* ASender, uint16_t& AKey, TShiftState AShift);
  void SurBoutonPlus(TObject* ASender);
  void SurBoutonCrayon(TObject* ASender);
  void SurAccederHintNoeud(TObject* ASender, int32_t AColonne, int32_t ALigne,
                           const String& ANomCol, int32_t& ALargeurSup, String& AResultat);
  void SurForcerHintNoeud(TObject* ASender, int32_t ANumLigne, const String& ANomCol,
                          bool& AResultat);
  // The node whose row lies under a point of the grid; 0 for none.
  uint32_t NoeudAuPoint(int32_t AX, int32_t AY) const;
  // The grid's edit of grid row ARow, allowed for its duration.
  void EditerCelluleGrille(int32_t ARow, TPoint APoint);
  // Drags: the drop rules of the target (KzTreeviewListeGlisser.cpp).
  void AppliquerReglesDepot(TDragControlVesk& AObjet, const TypeNodeInfo& AOrigine,
                            const TypeNodeInfo& ACible, TListCoord ACelluleOrigine,
                            TListCoord ACelluleCible);

  TTableAffTreeList* FTableTree = nullptr;
  TInfoColonneTreeList* FColonne = nullptr;  // owned by the grid
  bool FClicSurNoeudSelectionne = false;
  bool FEditionDemandee = false;
  std::set<uint32_t> FSelectionSauvee;
  bool FShowChildCount = false;
  bool FShowCheckCount = false;
  bool FShowLines = true;
  bool FShowNodePath = false;
  bool FLockButtons = false;
  bool FVariableRowHeight = false;
  bool FVariableIconSpacing = false;
  TProcNodeStringEvent FOnNodeAccederHint;
  TProcAcceptNodeEvent FOnNodeForcerHint;
};
