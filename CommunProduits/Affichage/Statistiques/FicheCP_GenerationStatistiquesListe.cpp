/*
 * Shows the source's grouped values as a pie with its legend, and lists the texts behind a clicked
 * slice with their counts. The grouping is done by the source: DoCreate keeps pointers to its
 * cells, groups and positions, and ConstruireGraphique only copies the groups into the pie. A
 * click goes through PieGraphValueClick, which turns the slice's name into cell positions, counts
 * their texts in FValeurs and has AfficherValeurs pass them to the table behind the grid. A second
 * combo box can replace each text with that of another column on the same row. AvantDestruction
 * must detach the table from the grid before destroying it.
 */
#include "CommunProduits/Affichage/Statistiques/FicheCP_GenerationStatistiquesListe.h"

#include <algorithm>
#include <unordered_map>

#include "CommunProduits/Affichage/Controles/BoiteCombinee.h"
#include "CommunProduits/Affichage/Controles/ConteneursSkinnes.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Controles/Separateurs.h"
#include "CommunProduits/Affichage/Dessin/DessinPicto.h"
#include "CommunProduits/Affichage/Graphiques/KzGraphObjects.h"
#include "CommunProduits/Affichage/Graphiques/KzPieGraph.h"
#include "CommunProduits/Affichage/Listes/ColonneBase.h"
#include "CommunProduits/Affichage/Listes/ColonnesListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Listes/InfosLibelle.h"
#include "CommunProduits/Affichage/Listes/XiTableAffListe.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"
#include "CommunProduits/Base/Format.h"

namespace {

constexpr char16_t kDonneesSources[] = u"<Données sources>";

}  // namespace

// Outside the unnamed namespace: the page's nested table derives from a table of it.
struct TLigneValeurListee {
  String FTexte;
  int32_t FNombre = 0;
  // One-based order of arrival, used as the table's sort key.
  int32_t FRang = 0;
};

KZ_DECRIRE_ENREGISTREMENT(TLigneValeurListee, KZ_CHAMP(FTexte), KZ_CHAMP(FNombre), KZ_CHAMP(FRang))

// The value list's rows, in the order they were added.
class TFormGenerationStatistiquesListe::TTableValeurs final
    : public TXiTableAffListe<TLigneValeurListee> {
 public:
  TTableValeurs() { DeclarerChampsArborescence(u"", u"", u"", u"", u"FRang", u""); }
  bool ComparerColonneT(const TLigneValeurListee& A, const TLigneValeurListee& B, int32_t ACol,
                        int& AResult) override {
    // Only column -2 is compared here, by rank; for any other column, false tells the caller that
    // no result was set.
    if (ACol != -2) return false;
    // Gives -1, 0 or 1 without a subtraction that could overflow: rank 2 against rank 5 yields 0 -
    // 1 = -1.
    AResult = (A.FRang > B.FRang) - (A.FRang < B.FRang);
    return true;
  }
  // Replaces all the rows. The ranks record the order of AValeurs, so the sort at the end brings
  // back the order the caller chose.
  void Remplir(const std::vector<std::pair<String, int32_t>>& AValeurs) {
    Vider();
    // The table has just been emptied, so the first row gets rank 1 and each following row one
    // more.
    for (const auto& [texte, nombre] : AValeurs)
      AjouterArticle({texte, nombre, NombreArticles() + 1});
    RecalculerVisibles();
    Retrier();
  }

 protected:
  // Protected, so that outside code cannot delete the table directly; the page creates it with
  // Creer and ends it with Detruire.
  ~TTableValeurs() override = default;
};

namespace {

// A cell's text or its count, as plain text.
class TColonneValeurListee final : public TInfoColonne {
 public:
  TColonneValeurListee(StringView ATitre, int32_t ALargeur, bool ANombre,
                       TXiTableAffListe<TLigneValeurListee>& ATable)
      : TInfoColonne(ATitre, ALargeur, u""), FNombre(ANombre), FTable(ATable) {
    SetTitres(ATitre, ATitre);
  }
  bool GetInfosCell(uint32_t ANumero, TListQovDrawState&, TypeInfosCell& AInfo) override {
    // A row number the table does not hold gives null: the method then returns false and leaves
    // AInfo as it was.
    const TLigneValeurListee* ligne = FTable.Contenu(ANumero);
    if (!ligne) return false;
    if (FNombre)
      AInfo.CreateStd(Format(u"%d", {ligne->FNombre}), taLeftJustify, u"");
    else
      AInfo.CreateStd(ligne->FTexte, taLeftJustify, u"");
    return true;
  }

 private:
  bool FNombre;
  TXiTableAffListe<TLigneValeurListee>& FTable;
};

// The combo box gets no parent here; DoCreate places it in its title panel.
TKzComboBox* CreerComboRepartition(TComponent* AOwner, StringView ANom) {
  auto* combo = CreerComposant<TKzComboBox>(AOwner);
  combo->SetName(ANom);
  combo->SetStyle(csDropDownList);
  combo->SetWidth(140);
  return combo;
}

TKzPanelTitre* CreerTitreRepartition(TComponent* AOwner, TWinControl* AParent, StringView ANom,
                                 StringView ACaption) {
  auto* panneau = CreerComposant<TKzPanelTitre>(AOwner);
  panneau->SetName(ANom);
  panneau->SetParent(AParent);
  panneau->SetAlign(alTop);
  panneau->SetHeight(26);
  panneau->SetCaption(ACaption);
  return panneau;
}

}  // namespace

TFormGenerationStatistiquesListe::TFormGenerationStatistiquesListe(TCleComposant ACle,
                                                                   TComponent* AOwner,
                                                                   IPtr<IDataSourceListe> ASource)
    : TImplemente(ACle, AOwner, CreateNew, u"Graphique", 1), FSource(std::move(ASource)) {}

void TFormGenerationStatistiquesListe::InitialiserFiche() {
  TImplemente::InitialiserFiche();
  using F = TFormGenerationStatistiquesListe;
  SetResizeable(true);
  SetSansBordure(true);
  SetShowHint(true);
  SetBounds(0, 0, 780, 485);
  SetPadding({3, 0, 3, 0});

  // The right panel and its splitter take their widths from the right edge, and the left panel
  // fills whatever remains.
  PanelRight = CreerComposant<TKzSkinPanel>(this);
  PanelRight->SetName(u"PanelRight");
  PanelRight->SetParent(this);
  PanelRight->SetAlign(alRight);
  PanelRight->SetWidth(296);
  KzSplitterGraph = CreerComposant<TKzSplitter>(this);
  KzSplitterGraph->SetName(u"KzSplitterGraph");
  KzSplitterGraph->SetParent(this);
  KzSplitterGraph->SetAlign(alRight);
  KzSplitterGraph->SetWidth(8);
  PanelLeft = CreerComposant<TKzSkinPanel>(this);
  PanelLeft->SetName(u"PanelLeft");
  PanelLeft->SetParent(this);
  PanelLeft->SetAlign(alClient);

  PanelTitreLeft = CreerTitreRepartition(this, PanelLeft, u"PanelTitreLeft",
                                     u"Données source à répartir");
  CBColonnes = CreerComboRepartition(this, u"CBColonnes");
  CBColonnes->OnChange = TNotifyEvent(this, &F::CBColonnesChange);
  PieGraph = CreerComposant<TKzPieGraph>(this);
  PieGraph->SetName(u"PieGraph");
  PieGraph->SetParent(PanelLeft);
  PieGraph->SetAlign(alClient);
  PieGraph->SetCaption(u"PieGraph");
  PieGraph->OnValueClick = [this](TKzPieGraph* AGraph, TGraphValue* AValue, int32_t AX,
                                  int32_t AY) { PieGraphValueClick(AGraph, AValue, AX, AY); };

  PanelTitreRight = CreerTitreRepartition(this, PanelRight, u"PanelTitreRight",
                                      u"Afficher les libellés de");
  PanelTitreRight->SetBouton(TKzPanelTitre::BoutonAide, true);
  CBCaptions = CreerComboRepartition(this, u"CBCaptions");
  CBCaptions->OnChange = TNotifyEvent(this, &F::CBCaptionsChange);
  // The legend can be taller than the room it has, so it sits in a scroll box. ConstruireGraphique
  // and AjusterLegende set the height of the box, not that of the legend.
  SBLegend = CreerComposant<TKzScrollBox>(this);
  SBLegend->SetName(u"SBLegend");
  SBLegend->SetParent(PanelRight);
  SBLegend->SetAlign(alBottom);
  SBLegend->SetHeight(189);
  SBLegend->MoletteVerticale = true;
  PieLegend = CreerComposant<TKzPieLegend>(this);
  PieLegend->SetName(u"PieLegend");
  PieLegend->SetParent(SBLegend);
  PieLegend->SetAlign(alTop);
  PieLegend->SetCaption(u"PieLegend");
  PieGraph->SetLegend(PieLegend);
  KzSplitterRight = CreerComposant<TKzSplitter>(this);
  KzSplitterRight->SetName(u"KzSplitterRight");
  KzSplitterRight->SetParent(PanelRight);
  KzSplitterRight->SetAlign(alBottom);
  KzSplitterRight->SetHeight(8);
  LblValues = CreerComposant<TKzLabel>(this);
  LblValues->SetName(u"LblValues");
  LblValues->SetParent(PanelRight);
  LblValues->SetAlign(alTop);
  LblValues->SetAutoSize(false);
  LblValues->SetHeight(23);
  LblValues->Alignment = taCenter;
  LblValues->Layout = tlCenter;
  LblValues->SetLblStyle(LMainInformation);
  LblValues->SetCaption(u"");

  // Created before the grid's columns, because each of them keeps a reference to it.
  FTableValeurs = Creer<TTableValeurs>();
  ValueList = CreerComposant<TKzSkinListe>(this);
  ValueList->SetName(u"ValueList");
  ValueList->SetParent(PanelRight);
  ValueList->SetAlign(alClient);
  TVeskListe& grille = *ValueList->GetListe();
  // BeginUpdate tells whether it opened an update, and EndUpdate is called only in that case so
  // that the two stay paired.
  const bool ouvert = ValueList->BeginUpdate();
  grille.AjouterColonne(new TColonneValeurListee(u"Libellé", 200, false, *FTableValeurs));
  grille.AjouterColonne(new TColonneValeurListee(u"Occurence", 90, true, *FTableValeurs));
  // From here the grid refers to the table, a link that AvantDestruction cuts.
  grille.SetInterfaceur(IPtr<IInterfaceurListe>(static_cast<IInterfaceurListe*>(FTableValeurs)));
  ValueList->SetFixedCols(0);
  ValueList->SetQovOptions({});
  ValueList->SetOptions({goFixedVertLine, goVertLine, goThumbTracking});
  ValueList->SetScrollBars(ssVertical);
  // A plain two-column table: none of the list's buttons or counters.
  for (int32_t bouton = 0; bouton < kNombreBoutonsInternes; ++bouton)
    ValueList->SetAvecBouton(static_cast<TypeBoutonInterne>(bouton), false);
  ValueList->GetLibelleExtraction()->SetVisible(false);
  ValueList->GetLibelleSelection()->SetVisible(false);
  ValueList->InitialiserNombreLignes(0);
  if (ouvert) ValueList->EndUpdate();
}

void TFormGenerationStatistiquesListe::DoCreate() {
  TImplemente::DoCreate();
  // The three pointers refer to the source's own containers, so later changes there are seen
  // without asking again. They are set together, or all stay null when the source does not offer
  // IDataAccess.
  if (const IPtr<IDataAccess> acces = Supports<IDataAccess>(FSource)) {
    FCellulesDonnees = &acces->GetCellules();
    FLignesParGroupe = &acces->GetCellulesParValeur();
    FValeursGroupees = &acces->GetValeursGroupees();
  }
  PieGraph->GetFont()->SetName(kPoliceIcones);
  PieGraph->SetTitleFontSize(11);
  PanelTitreLeft->AjouterSeparateur(0);
  PanelTitreLeft->AjouterControle(CBColonnes, 0, 5);
  PanelTitreRight->AjouterControle(CBCaptions, 0, 5);

  String premierTri, secondTri;
  FColonnes = FSource ? FSource->GetColonnes(premierTri, secondTri)
                      : std::vector<TAbstractInfoColonneBase*>{};
  // Without columns the method stops before filling either combo box.
  if (FColonnes.empty()) {
    PieGraph->SetVisible(false);
    CBColonnes->SetEnabled(false);
    return;
  }
  TStrings& colonnes = *CBColonnes->GetItems();
  int32_t choisie = 0;
  // An untitled column is listed by its one-based position, and the column pointer is stored with
  // the text. The column that matches the first sort key is preselected, or the first one if none
  // does.
  for (TAbstractInfoColonneBase* colonne : FColonnes) {
    const int32_t position = colonnes.GetCount();
    colonnes.AddObject(colonne->TitreLong.empty() ? Format(u"%d", {position + 1})
                                                  : colonne->TitreLong,
                       colonne);
    if (colonne->Nom == premierTri) choisie = position;
  }
  TStrings& libelles = *CBCaptions->GetItems();
  // This entry carries no column and shifts the others by one: column i of the first list is entry
  // i + 1 here. CBCaptionsChange and PieGraphValueClick both rely on index 0 meaning the source's
  // own texts.
  libelles.Add(kDonneesSources);
  for (int32_t i = 0; i < colonnes.GetCount(); ++i)
    libelles.AddObject(colonnes.Get(i), colonnes.GetObject(i));
  CBColonnes->SetItemIndex(choisie);
  CBCaptions->SetItemIndex(0);
}

// The grid lets go of the table before it is destroyed, otherwise it would keep a pointer to a
// dead object. The null tests allow for a page whose controls were not created.
void TFormGenerationStatistiquesListe::AvantDestruction() {
  if (ValueList) ValueList->GetListe()->SetInterfaceur(nullptr);
  if (FTableValeurs) Detruire(FTableValeurs);
  FTableValeurs = nullptr;
  TImplemente::AvantDestruction();
}

bool TFormGenerationStatistiquesListe::AvecDonnees() { return PieGraph->GetSerie().Count() > 0; }

void TFormGenerationStatistiquesListe::ViderListeValeurs() {
  FValeurs.clear();
  AfficherValeurs();
}

// Carries FValeurs to the screen. The table is filled first, because the grid's row count is read
// back from it.
void TFormGenerationStatistiquesListe::AfficherValeurs() {
  FTableValeurs->Remplir(FValeurs);
  ValueList->SetNombreLignes(FTableValeurs->GetNombreLignes());
  ValueList->Reagencer();
  // The list hides a column that does not fit whole: both share what the panel leaves.
  ValueList->RepartirLargeursColonnes();
  ValueList->GetListe()->Invalidate();
}

void TFormGenerationStatistiquesListe::ViderAffichage() {
  ViderListeValeurs();
  // The selection is dropped while the values it may point to still exist.
  PieGraph->ClearSelection();
  PieGraph->GetSerie().Clear();
  PieGraph->SetCaption(u"");
}

void TFormGenerationStatistiquesListe::Actualiser() {
  ViderAffichage();
  // Without access to the source's cells, the page stays empty and the chosen column is left as it
  // was.
  if (!FCellulesDonnees) return;
  FColonneDonnees = nullptr;
  // A pie spreads a single column, so two selected columns count the same as none: the combo box
  // shows no choice, and ConstruireGraphique uses the caption for a custom selection if there are
  // cells.
  int32_t selectionnees = 0;
  for (TAbstractInfoColonneBase* colonne : FColonnes)
    if (colonne->Selected) {
      FColonneDonnees = colonne;
      ++selectionnees;
    }
  if (selectionnees != 1) FColonneDonnees = nullptr;
  CBColonnes->SetItemIndex(FColonneDonnees ? CBColonnes->GetItems()->IndexOfObject(FColonneDonnees)
                                           : -1);
  MettreEnEvidence();
  ConstruireGraphique();
}

// The cells held by the two columns are dropped, but the columns themselves stay chosen.
void TFormGenerationStatistiquesListe::Reinitialiser() {
  ViderAffichage();
  if (FSource) FSource->Vider();
  if (FColonneDonnees) FColonneDonnees->FStatInfosCell.clear();
  if (FColonneLibelles) FColonneLibelles->FStatInfosCell.clear();
}

void TFormGenerationStatistiquesListe::ConstruireGraphique() {
  // A call arriving during a build returns before ViderAffichage can empty the pie being filled.
  if (FConstructionEnCours) return;
  ViderAffichage();
  FConstructionEnCours = true;
  struct TFinConstruction {
    TFormGenerationStatistiquesListe& Fiche;
    ~TFinConstruction() { Fiche.FConstructionEnCours = false; }
  } fin{*this};
  if (FColonneDonnees)
    PieGraph->SetCaption(FColonneDonnees->TitreLong);
  else if (FCellulesDonnees && !FCellulesDonnees->empty())
    PieGraph->SetCaption(u"Sélection personnalisée");
  const size_t groupes = FValeursGroupees ? FValeursGroupees->size() : 0;
  PieLegend->SetCaption(Format(u"%d séries", {static_cast<int32_t>(groupes)}));
  PieGraph->BeginUpdate();
  // Destroyed before fin, as it is declared later, so EndUpdate still runs under the flag and
  // cannot start a second build.
  struct TFinMiseAJour {
    TKzPieGraph& Graphique;
    ~TFinMiseAJour() { Graphique.EndUpdate(); }
  } finMiseAJour{*PieGraph};
  // The caption given here names the slice, and PieGraphValueClick uses that name as its key into
  // FLignesParGroupe. A caption that differs from the key would give an empty list on click.
  if (FValeursGroupees)
    for (const TGroupedValues& groupe : *FValeursGroupees)
      PieGraph->GetSerie().AddValue(groupe.FCaption, groupe.FValue, groupe.FColor);
  // The legend gets the height it asks for, up to half the panel: with a panel of 400, a legend of
  // 120 keeps its 120 and one of 300 is held to 200.
  SBLegend->SetHeight(std::min(PanelRight->GetHeight() / 2, PieLegend->GetHeight()));
}

// When no label column is chosen, the data column is passed in both places.
void TFormGenerationStatistiquesListe::MettreEnEvidence() {
  if (FSource)
    FSource->RestaurerListe(FColonneDonnees,
                            FColonneLibelles ? FColonneLibelles : FColonneDonnees);
}

void TFormGenerationStatistiquesListe::CBColonnesChange(TObject*) {
  // Stays empty when nothing is chosen or the load fails, and the source is then given an empty
  // list.
  std::vector<TypeInfosCell> cellules;
  const int32_t choisie = CBColonnes->GetItemIndex();
  if (choisie < 0) {
    FColonneDonnees = nullptr;
    if (FSource) FSource->RestaurerListe(nullptr, FColonneLibelles);
  } else {
    FColonneDonnees =
        static_cast<TAbstractInfoColonneBase*>(CBColonnes->GetItems()->GetObject(choisie));
    if (FSource && FSource->ChargerCellulesColonne(FColonneDonnees))
      cellules = FColonneDonnees->FStatInfosCell;
    MettreEnEvidence();
  }
  // The source must receive the cells before the build, because the pie is drawn from the source's
  // groups and not from this vector. The vector ends with this method, so the pointer is good only
  // during the call.
  if (FSource) FSource->SetCellules(-1, &cellules);
  ConstruireGraphique();
  // ConstruireGraphique clears the list too, but not when it returns early because a build is
  // running.
  ViderListeValeurs();
  LblValues->SetCaption(u"");
}

void TFormGenerationStatistiquesListe::CBCaptionsChange(TObject*) {
  FCellulesLibelles.clear();
  const int32_t choisie = CBCaptions->GetItemIndex();
  // No choice at all leaves the highlighting and the displayed list as they are.
  if (choisie < 0) {
    FColonneLibelles = nullptr;
    return;
  }
  // Entry 0 stands for the source data itself and holds no column, hence the null.
  FColonneLibelles =
      choisie == 0
          ? nullptr
          : static_cast<TAbstractInfoColonneBase*>(CBCaptions->GetItems()->GetObject(choisie));
  // A copy, so the labels remain available for later clicks even if the column's own cells are
  // emptied. If the load fails, the list stays empty and the source texts are shown.
  if (FColonneLibelles && FSource && FSource->ChargerCellulesColonne(FColonneLibelles))
    FCellulesLibelles = FColonneLibelles->FStatInfosCell;
  MettreEnEvidence();
  PieGraph->SelectValue(PieGraph->GetSelectedValue(), true);
}

void TFormGenerationStatistiquesListe::PieGraphValueClick(TKzPieGraph*, TGraphValue* AValue,
                                                          int32_t, int32_t) {
  // Everything is cleared before the null test, so a click that hits no slice empties the list and
  // its heading.
  PieGraph->ClearSelection();
  ViderListeValeurs();
  LblValues->SetCaption(u"");
  if (!AValue) return;
  PieGraph->SelectValue(AValue, false);
  std::unordered_map<String, int32_t> nombres;
  // Keeps each distinct text once, in the order first met, because an unordered map has no order
  // of its own.
  std::vector<String> ordre;
  // Without a map the iterator is only a placeholder; the condition below tests the pointer first,
  // so it is never compared or read.
  const auto lignes = FLignesParGroupe ? FLignesParGroupe->find(AValue->ValName)
                                       : TCellulesParValeur::const_iterator{};
  // A group the source no longer knows lists nothing.
  if (FLignesParGroupe && lignes != FLignesParGroupe->end() && FCellulesDonnees) {
    const bool avecLibelles = CBCaptions->GetItemIndex() > 0;
    const TypeEnsemble<int32_t>& positions = lignes->second;
    for (int32_t k = 0; k < positions.Nombre; ++k) {
      const int32_t position = positions.Elements[k];
      // The positions are indexes into FCellulesDonnees, and one that falls outside the list is
      // passed over.
      if (position < 0 || position >= static_cast<int32_t>(FCellulesDonnees->size())) continue;
      TypeInfosCell cellule = (*FCellulesDonnees)[static_cast<size_t>(position)];
      String texte = cellule.ToString(iceStat);
      if (avecLibelles) {
        // The label is the first cell found on the same list row, compared by Y. When the row has
        // no label, or a blank one, the source cell's own text is kept, so the item is still
        // counted.
        const auto libelle =
            std::find_if(FCellulesLibelles.begin(), FCellulesLibelles.end(),
                         [&](const TypeInfosCell& A) { return A.FCellPos.Y == cellule.FCellPos.Y; });
        if (libelle != FCellulesLibelles.end()) {
          TypeInfosCell copie = *libelle;
          String remplacant = copie.ToString(iceStat);
          if (!remplacant.empty()) texte = std::move(remplacant);
        }
      }
      // A new text enters the map at 0, so only its first occurrence is added to ordre. "A", "B",
      // "A" leaves A and B in ordre, with counts of 2 and 1.
      if (nombres[texte]++ == 0) ordre.push_back(texte);
    }
  }
  for (const String& texte : ordre) FValeurs.emplace_back(texte, nombres[texte]);
  // Highest counts first, and equal counts by name: B 2, A 2 and C 5 come out as C, A, B. The
  // table's ranks then preserve this order.
  std::sort(FValeurs.begin(), FValeurs.end(), [](const auto& A, const auto& B) {
    if (A.second != B.second) return A.second > B.second;
    return ComparerNomsAscii(A.first, B.first) < 0;
  });
  AfficherValeurs();
  // The heading names the slice the pie reports as selected, or the clicked one if it reports
  // none.
  const TGraphValue* choisie = PieGraph->GetSelectedValue();
  LblValues->SetCaption(Format(u"Valeurs de %s", {(choisie ? choisie : AValue)->ValName}));
  // The number of rows has changed, so the height is shared out again between list and legend.
  AjusterLegende();
}

void TFormGenerationStatistiquesListe::DoPostResize() {
  TImplemente::DoPostResize();
  AjusterLegende();
}

// Divides the right panel between the value list and the legend, after a resize or a new list of
// values.
void TFormGenerationStatistiquesListe::AjusterLegende() {
  // What remains below the top of the list once the splitter is taken out: the height the list and
  // the legend have to share.
  const int32_t disponible =
      PanelRight->GetHeight() - (ValueList->GetTop() + KzSplitterRight->GetHeight());
  const int32_t lignes = FTableValeurs->GetNombreLignes();
  TVeskListe& grille = *ValueList->GetListe();
  // At least 1, since this height is used as a divisor below.
  const int32_t hauteurLigne = std::max(1, grille.GetDefaultRowHeight());
  // The list may claim up to half of the room. With 400 available and rows of 20, 5 rows claim 100
  // and leave the legend up to 300; 30 rows would need 600 and are held to 200.
  const int32_t pourValeurs = std::min(disponible / 2, lignes * hauteurLigne);
  const bool legendeCoupee = SBLegend->GetHeight() < PieLegend->GetHeight();
  // Counts the whole rows that fit, less the fixed ones: a client height of 130 with rows of 20
  // and one fixed row shows 5, so a sixth value is cut off.
  const bool valeursCoupees = grille.GetClientHeight() / hauteurLigne - grille.GetFixedRows() < lignes;
  // When both fit, nothing moves, and a height set with the splitter is kept.
  if (legendeCoupee || valeursCoupees)
    SBLegend->SetHeight(std::min(disponible - pourValeurs, PieLegend->GetHeight()));
}
