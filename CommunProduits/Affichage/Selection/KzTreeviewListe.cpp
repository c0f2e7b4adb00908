/*
 * Shows a tree in a grid of one column. The nodes live in FTableTree under numbers, with 0 for
 * none; a displayed node also has a rank counted from 1, and the grid row is that rank shifted by
 * the fixed rows. Changes go to the table, whose SurChangement leads back to MettreAJourLignes,
 * while its questions about deploying, checking and deleting are passed to the On events.
 * ConfigurerTreeview must have run before the node methods are used. Ranks move when nodes open or
 * close, so selections are kept across updates as node numbers.
 */
#include "CommunProduits/Affichage/Selection/KzTreeviewListe.h"

#include <algorithm>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/InfosLibelle.h"
#include "CommunProduits/Affichage/Selection/KzTreeviewListeColonne.h"
#include "CommunProduits/Xi/CustomXi.h"

namespace {

// The row height at 96 dpi: a check square's side.
constexpr int32_t kHauteurLigneTreeview = 16;

}  // namespace

// Creates neither the table nor the column: this waits for AfterConstruction, and methods the base
// can call earlier, such as SetBounds, have to cope with their absence.
TKzTreeviewListe::TKzTreeviewListe(TCleComposant ACle, TComponent* AOwner)
    : TKzCustomSkinListe(ACle, AOwner) {}

TKzTreeviewListe::~TKzTreeviewListe() = default;

// The base goes first because ConfigurerTreeview uses the grid at once.
void TKzTreeviewListe::AfterConstruction() {
  TKzCustomSkinListe::AfterConstruction();
  ConfigurerTreeview();
}

void TKzTreeviewListe::AvantDestruction() {
  // The grid lets the table go before the table does.
  if (GetListe()) GetListe()->LibererInterfaceur();
  if (FTableTree) {
    // Emptied as it goes, the table asks and tells nobody any more.
    FTableTree->SurChangement = nullptr;
    FTableTree->SurSuppression = {};
    FTableTree->SurCoche = {};
    Detruire(FTableTree);
    // From here on the tests on FTableTree make late calls, such as a resize during the base's own
    // teardown, do nothing.
    FTableTree = nullptr;
  }
  TKzCustomSkinListe::AvantDestruction();
}

void TKzTreeviewListe::ConfigurerTreeview() {
  TVeskListe& grille = *GetListe();
  SetOptions({});
  SetFixedRows(0);
  SetFixedCols(0);
  // Starts with no row and no header. SetShowNodePath adds the fixed row later, and the table
  // supplies the number of rows.
  SetRowCount(0);
  SetQovOptions({});
  // Scaled to the control's resolution: 16 at 96 dpi becomes 24 at 144 dpi.
  SetDefaultRowHeight(ValeurSelonDPI(kHauteurLigneTreeview, PPIControle(this)));
  grille.SetColor(GetCouleurFondMessage());
  grille.SetShowHint(true);
  SetScrollBars(ssVertical);

  FTableTree = Creer<TTableAffTreeList>();
  FTableTree->SurDeploiement =
      decltype(FTableTree->SurDeploiement)(this, &TKzTreeviewListe::SurExpansionTable);
  FTableTree->SurRepli = decltype(FTableTree->SurRepli)(this, &TKzTreeviewListe::SurRepliTable);
  // Closing a node without children goes through the same handler, so OnNodeCollapsing is asked in
  // both cases.
  FTableTree->SurRepliNoeudVide =
      decltype(FTableTree->SurRepliNoeudVide)(this, &TKzTreeviewListe::SurRepliTable);
  FTableTree->SurCoche = decltype(FTableTree->SurCoche)(this, &TKzTreeviewListe::SurCocheTable);
  FTableTree->SurSuppression =
      decltype(FTableTree->SurSuppression)(this, &TKzTreeviewListe::SurSuppressionTable);
  FTableTree->SurChangement = [this] { MettreAJourLignes(); };
  grille.SurPhaseDessin = decltype(grille.SurPhaseDessin)(this, &TKzTreeviewListe::DoPaint);
  // The half of a row under the mouse decides a drop: each move asks again.
  grille.SetForcerSurvolGlisser(true);

  FColonne = new TInfoColonneTreeList(this);
  AjouterColonne(FColonne);
  SurSuppression = TNotifyEvent(this, &TKzTreeviewListe::SurSuppressionSelection);
  SurSelection = TNotifyEvent(this, &TKzTreeviewListe::SurSelectionChangee);
  OnKeyDown = TKeyDownEvent(this, &TKzTreeviewListe::SurToucheTreeview);
  OnBoutonPlusClick = TNotifyEvent(this, &TKzTreeviewListe::SurBoutonPlus);
  OnBoutonCrayonClick = TNotifyEvent(this, &TKzTreeviewListe::SurBoutonCrayon);
  // Done once the events are connected and the column exists, so the grid does not question a
  // half-prepared table. The cast names the base through which the table is seen as an
  // IInterfaceurListe. AvantDestruction takes this link back before destroying the table.
  SetInterfaceur(IPtr<IInterfaceurListe>(static_cast<ITreeTabAffList*>(FTableTree)));
  GetLibelleExtraction()->SetVisible(false);
  GetLibelleSelection()->SetVisible(false);
  SetAvecBouton(bDeploiement, true);
  AjusterLargeurColonne();
}

void TKzTreeviewListe::AjusterLargeurColonne() {
  // The column takes the width left by the rest of the control, with 1 as the floor: 300 with 20
  // outside the columns gives 280, and 10 with 20 outside gives 1 rather than -10. The test covers
  // a resize that arrives before the setup or after the teardown.
  if (FColonne && FTableTree)
    SetLargeurColonneNumero(1, std::max(GetWidth() - GetLargeurHorsColonnes(), 1));
}

// --- Nodes ---

TypeTreeNode TKzTreeviewListe::Noeud(uint32_t ANumero) const {
  TypeTreeNode noeud;
  // For callers that hold a number they know to exist: an unknown one throws, whereas GetNoeud
  // reports it by returning false.
  if (!FTableTree->LireNoeud(ANumero, noeud))
    throw EExceptionArticleInexistant(FTableTree, ANumero);
  return noeud;
}

// Fills the caller's own record; a change made to it reaches the tree through EcrireNoeud, as
// ModifierNoeud does.
bool TKzTreeviewListe::GetNoeud(uint32_t ANumero, TypeTreeNode& ANode) const {
  return FTableTree->LireNoeud(ANumero, ANode);
}

uint32_t TKzTreeviewListe::GetPere(uint32_t ANumero) const {
  return FTableTree->GetNumeroPere(ANumero);
}

std::vector<uint32_t> TKzTreeviewListe::GetFils(uint32_t ANumero) const {
  std::vector<uint32_t> fils;
  FTableTree->GetFils(fils, ANumero, true, false);
  return fils;
}

uint32_t TKzTreeviewListe::GetFrereSuivant(uint32_t ANumero) const {
  return FTableTree->GetFrereSuivant(ANumero);
}

uint32_t TKzTreeviewListe::GetFrerePrecedent(uint32_t ANumero) const {
  return FTableTree->GetFrerePrecedent(ANumero);
}

// Climbs from parent to parent, so a node does not count as its own descendant. With 7 under 4 and
// 4 under 2, asking whether 7 descends from 2 meets 4, then 2, and answers true; the reverse
// question stops at 0.
bool TKzTreeviewListe::EstDescendantDe(uint32_t ANumero, uint32_t AAncetre) const {
  if (AAncetre == 0) return false;
  // Bounded by the number of nodes, so that a damaged parent chain cannot loop.
  int32_t reste = GetNombreNoeuds();
  for (uint32_t pere = GetPere(ANumero); pere != 0 && reste-- > 0; pere = GetPere(pere))
    if (pere == AAncetre) return true;
  return false;
}

// Goes through the nodes one by one and returns the first match, or 0. A null object matches the
// first node that has no Data.
uint32_t TKzTreeviewListe::TrouverNoeudParData(const TObject* AObjet) const {
  TypeTreeNode noeud;
  for (const uint32_t numero : GetNumeros())
    if (GetNoeud(numero, noeud) && noeud.Data == AObjet) return numero;
  return 0;
}

std::vector<uint32_t> TKzTreeviewListe::GetNumeros() const {
  return FTableTree->GetNumerosNoeuds();
}

int32_t TKzTreeviewListe::GetNombreNoeuds() const { return FTableTree->GetNombreNoeuds(); }

int32_t TKzTreeviewListe::GetNiveauMax() const { return FTableTree->GetMaxNiveau(); }

uint32_t TKzTreeviewListe::GetPremierNoeud() const { return FTableTree->GetPremierNoeud(); }

uint32_t TKzTreeviewListe::AjouterNoeud(uint32_t AParent, const TypeTreeNode& ANode) {
  return InsererNoeud(AParent, 3, ANode);
}

uint32_t TKzTreeviewListe::InsererNoeud(uint32_t AParent, int32_t APosition,
                                        const TypeTreeNode& ANode) {
  return FTableTree->AjouterNoeud(AParent, APosition, ANode);
}

void TKzTreeviewListe::ModifierNoeud(uint32_t ANumero, const TypeTreeNode& ANode) {
  TypeTreeNode noeud;
  if (!GetNoeud(ANumero, noeud)) return;
  // Compared before the copy below, which overwrites CheckType and would hide the difference.
  const bool cocheChangee = noeud.Checked != ANode.Checked || noeud.CheckType != ANode.CheckType;
  // Copies field by field onto the stored record, so the links NumeroPere and NumerosFils keep the
  // table's values whatever ANode holds. Checked is left out too, as Cocher applies it. A field
  // added to TypeTreeNode has to be added here, or its changes are dropped.
  noeud.IdString = ANode.IdString;
  noeud.ClassInfo = ANode.ClassInfo;
  noeud.ExtendedInfo = ANode.ExtendedInfo;
  noeud.Data = ANode.Data;
  noeud.Tag = ANode.Tag;
  noeud.NumeroData = ANode.NumeroData;
  noeud.Numeros = ANode.Numeros;
  noeud.Caption = ANode.Caption;
  noeud.Enabled = ANode.Enabled;
  noeud.CheckType = ANode.CheckType;
  noeud.CheckCtrls = ANode.CheckCtrls;
  noeud.LeftImageIndex = ANode.LeftImageIndex;
  noeud.LeftImageIndexExpanded = ANode.LeftImageIndexExpanded;
  noeud.RightImageIndex = ANode.RightImageIndex;
  noeud.CustomIdInteger = ANode.CustomIdInteger;
  noeud.CustomSortIndex = ANode.CustomSortIndex;
  noeud.NombreLignes = ANode.NombreLignes;
  noeud.HasChildren = ANode.HasChildren;
  noeud.ActionDrop = ANode.ActionDrop;
  noeud.IndexDropIn = ANode.IndexDropIn;
  noeud.LockEnableCheck = ANode.LockEnableCheck;
  noeud.FontColor = ANode.FontColor;
  noeud.BkgColor = ANode.BkgColor;
  noeud.FontStyles = ANode.FontStyles;
  noeud.FontSize = ANode.FontSize;
  noeud.HasCustomCheckCount = ANode.HasCustomCheckCount;
  noeud.CustomCheckCount = ANode.CustomCheckCount;
  noeud.HasCustomChildCount = ANode.HasCustomChildCount;
  noeud.CustomChildCount = ANode.CustomChildCount;
  // The table frees the document it held when the record brings another one, or none.
  noeud.HtmlDocument = ANode.HtmlDocument;
  FTableTree->EcrireNoeud(ANumero, noeud);
  // Comes after the write so that the new CheckType is in place. The check itself goes through
  // Cocher rather than the record: a node going from unchecked to checked is first written
  // unchecked, then checked here.
  if (cocheChangee) FTableTree->Cocher(ANumero, ANode.Checked, ccConstraints);
}

void TKzTreeviewListe::SupprimerNoeuds(const std::vector<uint32_t>& ANumeros) {
  // True when this call opened the update; an inner call leaves the closing to the outer one.
  const bool ouvert = BeginUpdate();
  try {
    FTableTree->SupprimerNoeuds(ANumeros);
  } catch (...) {
    // An update left open after an exception would keep Rafraichir silent, so it is closed before
    // the exception goes on.
    if (ouvert) EndUpdate();
    throw;
  }
  if (ouvert) EndUpdate();
}

void TKzTreeviewListe::Vider() {
  FTableTree->Vider();
  MettreAJourLignes();
}

void TKzTreeviewListe::DeployerNoeud(uint32_t ANumero, bool ARecursif) {
  const bool ouvert = BeginUpdate();
  try {
    FTableTree->Deployer(ANumero, ARecursif);
  } catch (...) {
    if (ouvert) EndUpdate();
    throw;
  }
  if (ouvert) EndUpdate();
}

void TKzTreeviewListe::SelectionnerNoeud(uint32_t ANumero) {
  // Opens the parents first, as a node in a closed branch has no rank to select. If there is still
  // none, the selection ends up empty.
  FTableTree->RendreVisible(ANumero);
  ViderSelection();
  if (const int32_t rang = FTableTree->RangDansTriCourant(ANumero); rang > 0)
    SelectionnerLigne(uint32_t(rang));
  RendreSelectionVisible();
  MettreAJourBoutons();
  GetListe()->Invalidate();
}

void TKzTreeviewListe::SelectionnerNoeuds(const std::vector<uint32_t>& ANumeros) {
  // Every deployment first: each one lays the rows out again, which empties the selection.
  for (const uint32_t numero : ANumeros) FTableTree->RendreVisible(numero);
  ViderSelection();
  // Ranks are read in a second pass because opening a branch pushes down the rows after it; one
  // read during the first pass could point at another node.
  for (const uint32_t numero : ANumeros)
    if (const int32_t rang = FTableTree->RangDansTriCourant(numero); rang > 0)
      SelectionnerLigne(uint32_t(rang));
  RendreSelectionVisible();
  MettreAJourBoutons();
  Rafraichir();
}

void TKzTreeviewListe::ActiverNoeud(uint32_t ANumero) {
  SelectionnerNoeud(ANumero);
  TypeTreeNode noeud;
  // The event is raised for a node that exists and is displayed, so an unknown number changes the
  // selection without announcing a node.
  if (OnNodeChange && FTableTree->RangDansTriCourant(ANumero) > 0 && GetNoeud(ANumero, noeud))
    OnNodeChange(this, ANumero, noeud);
  Rafraichir();
}

std::vector<uint32_t> TKzTreeviewListe::GetNumerosSelectionnes() const {
  std::vector<uint32_t> numeros;
  for (const uint32_t ligne : GetLignesSelectionnees())
    if (const uint32_t numero = FTableTree->GetNumeroDuRang(int32_t(ligne)); numero != 0)
      numeros.push_back(numero);
  return numeros;
}

uint32_t TKzTreeviewListe::GetNoeudSelectionne() const {
  const std::vector<uint32_t>& lignes = GetLignesSelectionnees();
  return lignes.empty() ? 0 : FTableTree->GetNumeroDuRang(int32_t(lignes.back()));
}

bool TKzTreeviewListe::EditerNoeudSelectionne() {
  if (GetNombreLignesSelectionnees() == 0) return false;
  EditerCelluleGrille(int32_t(GetLigneSelectionnee(1)) + GetFixedRows() - 1, {0, 0});
  return true;
}

void TKzTreeviewListe::BasculerCoche(uint32_t ANumero) {
  TypeTreeNode noeud;
  if (!GetNoeud(ANumero, noeud) || noeud.CheckType == ncNone || !noeud.Enabled) return;
  FTableTree->Cocher(ANumero, !noeud.Checked, ccUserAction);
  // Raised after Cocher has returned, so the handler sees the tree with the check applied.
  if (OnEndOfCheckConstraints) OnEndOfCheckConstraints(this);
  Rafraichir();
}

bool TKzTreeviewListe::GetInfoNoeud(int32_t ALigneDonnees, TypeNodeInfo& AInfo) const {
  AInfo = TypeNodeInfo();
  if (ALigneDonnees < 1 || !FTableTree) return false;
  const uint32_t numero = FTableTree->GetNumeroDuRang(ALigneDonnees);
  if (numero == 0 || !GetNoeud(numero, AInfo.Node)) return false;
  AInfo.Numero = numero;
  TypeTreeNode pere;
  // A node at the top has no readable parent, so the root record supplies the list of siblings.
  if (!GetNoeud(AInfo.Node.NumeroPere, pere)) pere = FTableTree->GetRacine();
  const auto place = std::find(pere.NumerosFils.begin(), pere.NumerosFils.end(), numero);
  AInfo.Index = place == pere.NumerosFils.end() ? -1 : int32_t(place - pere.NumerosFils.begin());
  AInfo.AbsoluteIndex = ALigneDonnees - 1;
  return true;
}

bool TKzTreeviewListe::GetInfoNoeudDeLigne(int32_t ALigneGrille, TypeNodeInfo& AInfo) const {
  return GetInfoNoeud(ALigneGrille - GetFixedRows() + 1, AInfo);
}

bool TKzTreeviewListe::GetInfoCumul(uint32_t ANumero, TypeInfoCumul& AInfo) {
  const IPtr<IInterfaceurListe>& interfaceur = GetInterfaceur();
  TypeInfosCell cellule;
  return interfaceur && interfaceur->GetInfosCumul(ANumero, AInfo) &&
         FColonne->CompleterInfosCumul(ANumero, AInfo, cellule);
}

void TKzTreeviewListe::Rafraichir() {
  if (FTableTree && !FTableTree->EstEnMiseAJour()) GetListe()->Invalidate();
}

void TKzTreeviewListe::MettreAJourLignes() {
  if (!FTableTree) return;
  InitialiserNombreLignes(FTableTree->GetNombreLignes());
  if (!FVariableRowHeight) return;
  // The host's bracket alone: the table's would end in a refresh that comes back here.
  const bool ouvert = TKzCustomSkinListe::BeginUpdate();
  const int32_t hauteur = GetDefaultRowHeight();
  for (int32_t rang = 1; rang <= FTableTree->GetNombreLignes(); ++rang) {
    TypeTreeNode noeud;
    // A node of 3 lines at a default height of 16 gets 48; a count of 0 is taken as 1, so the row
    // does not vanish.
    if (GetNoeud(FTableTree->GetNumeroDuRang(rang), noeud))
      GetListe()->SetRowHeights(rang + GetFixedRows() - 1,
                                hauteur * std::max(noeud.NombreLignes, 1));
  }
  if (ouvert) TKzCustomSkinListe::EndUpdate();
}

// --- Options ---

void TKzTreeviewListe::SetActiverEdition(bool AValeur) {
  // The button and the option are switched together. The options are read as a copy, so they take
  // effect when they are set back.
  SetAvecBouton(bCrayon, AValeur);
  TQovOptions options = GetQovOptions();
  if (AValeur)
    options.Inclure(AvecModification);
  else
    options.Exclure(AvecModification);
  SetQovOptions(options);
}

void TKzTreeviewListe::SetActiverSuppression(bool AValeur) {
  SetAvecBouton(bPoubelle, AValeur);
  TQovOptions options = GetQovOptions();
  if (AValeur)
    options.Inclure(AvecSuppression);
  else
    options.Exclure(AvecSuppression);
  SetQovOptions(options);
}

void TKzTreeviewListe::SetActiverDragDrop(bool AValeur) {
  TQovOptions options = GetQovOptions();
  if (AValeur)
    options.Inclure(AvecDragDrop);
  else
    options.Exclure(AvecDragDrop);
  SetQovOptions(options);
}

void TKzTreeviewListe::SetActiverMultiSelection(bool AValeur) {
  TQovOptions options = GetQovOptions();
  if (AValeur)
    options.Inclure(AvecMultiSelec);
  else
    options.Exclure(AvecMultiSelec);
  SetQovOptions(options);
}

void TKzTreeviewListe::SetShowChildCount(bool AValeur) {
  FShowChildCount = AValeur;
  Rafraichir();
}

void TKzTreeviewListe::SetShowCheckCount(bool AValeur) {
  FShowCheckCount = AValeur;
  Rafraichir();
}

void TKzTreeviewListe::SetShowLines(bool AValeur) {
  FShowLines = AValeur;
  Rafraichir();
}

void TKzTreeviewListe::SetShowNodePath(bool AValeur) {
  if (AValeur == FShowNodePath) return;
  FShowNodePath = AValeur;
  if (AValeur) {
    // The header row must exist before it can be fixed, hence this order; the other branch
    // releases it before removing it, so 5 rows become 4. MettreAJourLignes then restores the
    // heights, as the nodes have moved by one row.
    SetRowCount(std::max(GetRowCount(), 1));
    SetFixedRows(1);
    GetListe()->SetRowHeights(0, GetDefaultRowHeight());
  } else {
    SetFixedRows(0);
    SetRowCount(std::max(GetRowCount() - 1, 0));
  }
  MettreAJourLignes();
}

void TKzTreeviewListe::SetLockButtons(bool AValeur) {
  FLockButtons = AValeur;
  GetListe()->Invalidate();
}

void TKzTreeviewListe::SetVariableRowHeight(bool AValeur) {
  // Heights are reset here, before the flag falls, because MettreAJourLignes leaves them alone
  // once the flag is off. The header is skipped.
  if (FVariableRowHeight && !AValeur) {
    const bool ouvert = TKzCustomSkinListe::BeginUpdate();
    for (int32_t ligne = GetFixedRows(); ligne < GetRowCount(); ++ligne)
      GetListe()->SetRowHeights(ligne, GetDefaultRowHeight());
    if (ouvert) TKzCustomSkinListe::EndUpdate();
  }
  FVariableRowHeight = AValeur;
  MettreAJourLignes();
}

void TKzTreeviewListe::SetVariableIconSpacing(bool AValeur) {
  FVariableIconSpacing = AValeur;
  MettreAJourLignes();
}

// --- Update brackets, sizes ---

bool TKzTreeviewListe::BeginUpdate() {
  TKzCustomSkinListe::BeginUpdate();
  const bool ouvert = FTableTree->DebutMiseAJour();
  // The outermost update saves the selection as node numbers, since rows may shift before it ends.
  if (ouvert)
    for (const uint32_t numero : GetNumerosSelectionnes()) FSelectionSauvee.insert(numero);
  return ouvert;
}

void TKzTreeviewListe::EndUpdate() {
  if (FTableTree->FinMiseAJour() && !FSelectionSauvee.empty()) {
    const std::set<uint32_t> sauvee = std::move(FSelectionSauvee);
    // A set that has been moved from has no guaranteed content, so it is emptied explicitly for
    // the next update.
    FSelectionSauvee.clear();
    std::vector<uint32_t> lignes;
    for (const uint32_t numero : sauvee)
      if (const int32_t rang = FTableTree->RangDansTriCourant(numero); rang > 0)
        lignes.push_back(uint32_t(rang));
    // The set is ordered by node number, which says nothing about the rows, so they are put in
    // order before being selected.
    std::sort(lignes.begin(), lignes.end());
    ViderSelection();
    AjouterLignesSelectionnees(lignes);
  }
  // Closed last, so the grid comes out of its update with the selection already restored.
  TKzCustomSkinListe::EndUpdate();
}

void TKzTreeviewListe::ChangeScale(int32_t AM, int32_t AD) {
  TKzCustomSkinListe::ChangeScale(AM, AD);
  // A change of scale can arrive before the table exists, and BeginUpdate uses the table without
  // testing it.
  if (!FTableTree) return;
  const bool ouvert = BeginUpdate();
  AjusterLargeurColonne();
  MettreAJourLignes();
  if (ouvert) EndUpdate();
}

void TKzTreeviewListe::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  TKzCustomSkinListe::SetBounds(ALeft, ATop, AWidth, AHeight);
  AjusterLargeurColonne();
}

// --- The table's questions ---

void TKzTreeviewListe::SurExpansionTable(TObject*, uint32_t ANumero, const TypeTreeNode& ANode,
                                         bool& AAccept) {
  // Without a handler, AAccept keeps the value the table passed in.
  if (OnNodeExpanding) OnNodeExpanding(this, ANumero, ANode, AAccept);
}

void TKzTreeviewListe::SurRepliTable(TObject*, uint32_t ANumero, const TypeTreeNode& ANode,
                                     bool& AAccept) {
  if (OnNodeCollapsing) OnNodeCollapsing(this, ANumero, ANode, AAccept);
}

void TKzTreeviewListe::SurCocheTable(TObject*, uint32_t ANumero, TypeTreeNode& ANode,
                                     TypeCheckContext AContext) {
  if (OnNodeChecked) OnNodeChecked(this, ANumero, ANode, AContext);
}

void TKzTreeviewListe::SurSuppressionTable(TObject*, const std::vector<uint32_t>& ANumeros,
                                           bool& AAccept) {
  // Deletion is allowed by default; this is set before the event so that the handler has the last
  // word.
  AAccept = true;
  if (OnNodeDeleting) OnNodeDeleting(this, ANumeros, AAccept);
}
