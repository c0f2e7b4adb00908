/*
 * Turns the statistics of a list's selected values into a grid of minimum, maximum, sum, mean and
 * count. Calculer drives it: AjouterColonnes reads the source's data, creates the columns and
 * hands back the levels found, then AjouterLignes calculates one map of results per level and
 * gives it to the line table. That table owns the maps; its lines hold plain pointers to them,
 * from which the columns draw their cells when the list asks. A selection in the grid takes the
 * reverse path, from cell to line to map to source position, and ends in the source's
 * highlighting.
 */
#include "CommunProduits/Affichage/Statistiques/FicheCP_FonctionsStats.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <tuple>

#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Widgets/CasesHtml.h"
#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"
#include "CommunProduits/Base/Format.h"

namespace {

// Indexed by TFuncType, so the names must stay in the order of its values.
constexpr std::array<const char16_t*, 5> kNomsFonctions{u"Min", u"Max", u"Somme", u"Moyenne",
                                                        u"Occurence"};
constexpr int32_t kLignesMaxFonctions = 10;

}  // namespace

String TitreGenreStatistique(TypeDrawCell AGenre) {
  switch (AGenre) {
    case dwDefault:
      return u"Fonctions";
    case dwNombre:
      return u"Nombre";
    case dwDate:
      return u"Date";
    case dwTime:
      return u"Heures";
    case dwDuree:
      return u"Volume horaire";
    case dwValTexte:
      return u"Valeur";
    default:
      return {};
  }
}

// --- Lines ---

TXiLignesAffichage::TXiLignesAffichage() {
  // Fields are named by strings: renaming one in TLigneAffichage needs the same change here.
  DeclarerChampsArborescence(u"FNumeroPere", u"FCumul", u"", u"FEstDeploye", u"FChampTri",
                             u"FVisible");
}

void TXiLignesAffichage::AjouterGroupe(int32_t ARang, StringView ATitre,
                                       std::unique_ptr<TResultatsGroupe> AResultats) {
  TLigneAffichage ligne;
  ligne.FCumul = true;
  ligne.FRangAffiche = ARang;
  ligne.FLevelString = String(ATitre);
  // The raw pointer is taken before ownership moves to FResultats; the map itself stays where it
  // is, so the pointer remains valid even when the vector grows.
  ligne.FFuncResults = AResultats.get();
  FResultats.push_back(std::move(AResultats));
  const uint32_t pere = AjouterArticle(ligne);
  for (const TFuncType fonction : {ftMin, ftMax, ftSum, ftAvg, ftCnt}) {
    // Copying the group line hands down its rank, which the sort needs, and its results pointer;
    // the text and the cumul mark are then removed.
    TLigneAffichage fille = ligne;
    fille.FCumul = false;
    fille.FLevelString.clear();
    fille.FNumeroPere = pere;
    fille.FFuncType = fonction;
    AjouterArticle(fille);
  }
}

void TXiLignesAffichage::Vider() {
  TXiTableAffListe::Vider();
  // Lines go first, since they point into these maps.
  FResultats.clear();
}

bool TXiLignesAffichage::ComparerColonneT(const TLigneAffichage& A, const TLigneAffichage& B,
                                          int32_t ACol, int& AResult) {
  if (ACol != -2) return false;
  // Rank decides before function: Max of rank 1 against Min of rank 2 gives 0 - 1 = -1. A group
  // line keeps the default ftMin, so it ties with its own Min line.
  const auto cle = [](const TLigneAffichage& L) { return std::tuple(L.FRangAffiche, L.FFuncType); };
  AResult = (cle(A) > cle(B)) - (cle(A) < cle(B));
  return true;
}

void TXiLignesAffichage::RemplirInfosCumul(TypeInfoCumul& AInfos, uint32_t, const void* AArticle) {
  const auto& ligne = *static_cast<const TLigneAffichage*>(AArticle);
  AInfos = TypeInfoCumul::CreateLigneSeule(ligne.FEstDeploye, dcLigne);
  AInfos.Texte = ligne.FLevelString;
}

// --- Columns ---

TInfoColStat::TInfoColStat(TypeDrawCell AType, TFormFonctionsStats& AForm, int32_t AIndexOrigine)
    : FType(AType), FForm(AForm), FIndexColOrigine(AIndexOrigine) {
  // The count is read before this column is added, which gives each one a different name as long
  // as a column joins the list before the next is built.
  CreateNom(Format(u"%d", {AForm.ListeFunc->GetNombreColonnes()}), 150, u"");
  TitreLong = TitreGenreStatistique(AType);
  NombreMinChar = 12;
  NombreMaxChar = 20;
}

bool TInfoColStat::GetInfosCell(uint32_t ANumero, TListQovDrawState&, TypeInfosCell& AInfosCell) {
  const TLigneAffichage* ligne = FForm.GetLignes()->Contenu(ANumero);
  if (!ligne) return false;
  if (ligne->FCumul) {
    AInfosCell.CreateStd(Format(u"%d", {ligne->FRangAffiche}), taLeftJustify, u"");
    AInfosCell.ColSpan = FForm.ListeFunc->GetNombreColonnes();
    return true;
  }
  if (FType == dwDefault) {
    AInfosCell.CreateStd(kNomsFonctions[ligne->FFuncType], taLeftJustify, u"");
    return true;
  }
  // A column without values at the group's level shows nothing.
  const auto resultats = ligne->FFuncResults->find(FIndexColOrigine);
  if (resultats == ligne->FFuncResults->end()) return false;
  TypeInfosCell resultat = resultats->second[ligne->FFuncType];
  if (FIndexColOrigine == -1) {
    const String texte = resultat.ToString(iceStat);
    // The combined result is reduced to its text in a fresh cell before the total look is applied;
    // the stored result is untouched, since this is a copy.
    resultat = TypeInfosCell();
    resultat.CreateStd(texte, taRightJustify, u"");
    resultat.AppliquerLookTotal(tsAverage);
  }
  AInfosCell = resultat;
  return true;
}

// --- The page ---

TFormFonctionsStats::TFormFonctionsStats(TCleComposant ACle, TComponent* AOwner,
                                         IPtr<IDataSourceListe> ASource)
    : TImplemente(ACle, AOwner, CreateNew, u"Graphique", 1), FSource(std::move(ASource)) {}

void TFormFonctionsStats::InitialiserFiche() {
  TImplemente::InitialiserFiche();
  SetSansBordure(true);
  KeyPreview = true;
  Position = poDesigned;
  SetClientWidth(929);
  SetClientHeight(512);
  PanelTitre = CreerComposant<TKzPanelTitre>(this);
  PanelTitre->SetName(u"PanelTitre");
  PanelTitre->SetParent(this);
  PanelTitre->SetAlign(alTop);
  CBSepLvl = CreerComposant<TKzCheckBox>(this);
  CBSepLvl->SetName(u"CBSepLvl");
  CBSepLvl->SetCaption(u"Détailler par niveau");
  CBSepLvl->SetParent(PanelTitre);
  CBSepLvl->OnClick = TNotifyEvent(this, &TFormFonctionsStats::CBSepColClick);
  ListeFunc = CreerComposant<TKzSkinListe>(this);
  ListeFunc->SetName(u"ListeFunc");
  ListeFunc->SetParent(this);
  ListeFunc->SetAlign(alClient);
  ListeFunc->SetQovOptions({AvecMultiSelec, AvecSelectionFixedCol});
  ListeFunc->SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goCellSelect,
                         goThumbTracking});
  ListeFunc->SetDefaultMinColWidth(5);
  ListeFunc->SetShowHintTitre(true);
  ListeFunc->SurSelection = TNotifyEvent(this, &TFormFonctionsStats::ListeFuncSurSelection);

  // FDonnees stays null when the source offers no IDataAccess; the page then has just its column
  // of names and no lines.
  if (const IPtr<IDataAccess> acces = Supports<IDataAccess>(FSource)) FDonnees = acces->GetStats();
  PanelTitre->AjouterControle(CBSepLvl, 0, 5);
  PanelTitre->SetVisible(false);
  FLignes = Creer<TXiLignesAffichage>();
  ListeFunc->GetListe()->FusionCellules = true;
  ListeFunc->SetInterfaceur(IPtr<IInterfaceurListe>(static_cast<IInterfaceurListe*>(FLignes)));
}

void TFormFonctionsStats::AvantDestruction() {
  if (FLignes) {
    // The list is detached first, as it reads its lines through this object; the base teardown
    // comes last because ListeFunc is still used here.
    ListeFunc->SetInterfaceur(nullptr);
    FLignes->Vider();
    Detruire(FLignes);
    FLignes = nullptr;
  }
  TImplemente::AvantDestruction();
}

bool TFormFonctionsStats::AvecDonnees() { return FLignes && !FLignes->GetNumerosArticles().empty(); }

void TFormFonctionsStats::CBSepColClick(TObject*) { Calculer(); }

void TFormFonctionsStats::AjouterColonnes(std::vector<int32_t>& ANiveaux) {
  ListeFunc->AjouterColonne(new TInfoColStat(dwDefault, *this, 0));
  if (!FDonnees) return;
  std::set<int32_t> niveaux;
  // One slot per kind up to dwSplittedCell, indexed by a value's type; the sets drop duplicates
  // and sort both columns and levels.
  std::array<std::set<int32_t>, dwSplittedCell + 1> colonnesParGenre;
  for (const uint32_t numero : FDonnees->GetNumerosArticles()) {
    const TLigneData& ligne = *FDonnees->Contenu(numero);
    niveaux.insert(ligne.FLevel);
    colonnesParGenre[ligne.FType].insert(ligne.FColonne);
  }
  ANiveaux.assign(niveaux.begin(), niveaux.end());
  TVeskListe& grille = *ListeFunc->GetListe();
  for (int32_t genre = dwDefault; genre <= dwSplittedCell; ++genre) {
    const auto type = static_cast<TypeDrawCell>(genre);
    const std::set<int32_t>& colonnes = colonnesParGenre[type];
    if (FDonnees->GetNombreParType(type) == 0 || colonnes.empty()) continue;
    const bool groupe = colonnes.size() > 1;
    const auto ajouter = [&](int32_t AIndex, StringView ATitre) {
      auto* colonne = new TInfoColStat(type, *this, AIndex);
      ListeFunc->AjouterColonne(colonne);
      if (groupe) {
        grille.SetAvecGroupesColonnes(true);
        grille.AjouterColonneAuGroupe(colonne->Nom, genre, 0, TitreGenreStatistique(type));
      }
      if (!ATitre.empty()) colonne->SetTitres(ATitre, ATitre);
    };
    for (const int32_t index : colonnes) {
      String titre;
      // A source that no longer shows the column keeps the kind's title.
      try {
        if (const TAbstractInfoColonneBase* source = FSource->GetColonne(index))
          titre = source->TitreLong;
      } catch (const std::out_of_range&) {
      }
      ajouter(index, titre);
    }
    // For a kind with source columns 3 and 7, the list gets 3, 7 and then -1, all under one
    // heading; a kind with a single column has neither heading nor combined column.
    if (groupe) ajouter(-1, u"Calculs groupés");
  }
}

void TFormFonctionsStats::AjouterLignes(const std::vector<int32_t>& ANiveaux) {
  FLignes->Vider();
  // This also covers a null FDonnees, dereferenced further down: AjouterColonnes then added the
  // names column alone.
  if (ListeFunc->GetNombreColonnes() <= 1) return;
  // Increasing, the lines without level last.
  std::vector<int32_t> niveaux = ANiveaux;
  // Levels 0, 1, 2 become 1, 2, 0; a plain partition could lose the increasing order.
  std::stable_partition(niveaux.begin(), niveaux.end(), [](int32_t N) { return N != 0; });
  for (size_t j = 0; j < niveaux.size(); ++j) {
    auto resultats = std::make_unique<TResultatsGroupe>();
    for (int32_t numero = 1; numero <= ListeFunc->GetNombreColonnes(); ++numero) {
      const auto* colonne = static_cast<TInfoColStat*>(ListeFunc->GetInfoColonne(numero));
      if (!colonne || resultats->contains(colonne->GetIndexColOrigine())) continue;
      TFuncResult resultat;
      if (CalculerFonctionsStats(*FDonnees, colonne->GetType(), colonne->GetIndexColOrigine(),
                                 niveaux[j], resultat))
        resultats->emplace(colonne->GetIndexColOrigine(), resultat);
    }
    // A level without results is skipped but still uses up its rank: if the second of three is
    // empty, the groups are numbered 1 and 3.
    if (resultats->empty()) continue;
    const String titre = j < FNomsNiveaux.size() ? FNomsNiveaux[j] : String();
    FLignes->AjouterGroupe(static_cast<int32_t>(j) + 1, titre, std::move(resultats));
  }
  FLignes->RecalculerVisibles();
  FLignes->Retrier();
}

void TFormFonctionsStats::Calculer() {
  FNomsNiveaux = FSource->GetNomsNiveaux();
  const bool ouvert = ListeFunc->BeginUpdate();
  ListeFunc->ViderColonnes();
  ListeFunc->GetListe()->SetAvecGroupesColonnes(false);
  std::vector<int32_t> niveaux;
  AjouterColonnes(niveaux);
  const bool plusieursNiveaux = niveaux.size() > 1;
  PanelTitre->SetVisible(plusieursNiveaux);
  CBSepLvl->SetEnabled(plusieursNiveaux);
  ListeFunc->SetAvecBouton(bDeploiement, CBSepLvl->GetChecked());
  if (!CBSepLvl->GetChecked()) niveaux.insert(niveaux.begin(), -1);
  AjouterLignes(niveaux);

  const int32_t lignes = FLignes->GetNombreLignes();
  ListeFunc->SetVisible(lignes > 0);
  TVeskListe& grille = *ListeFunc->GetListe();
  if (lignes > 0) {
    const int32_t titres = grille.GetGroupesColonnes().empty() ? 1 : 2;
    // Gives its height back to the row that an earlier call may have collapsed at the end of this
    // block.
    grille.SetRowHeights(titres, grille.GetDefaultRowHeight());
    ListeFunc->SetFixedRows(titres);
    ListeFunc->InitialiserNombreLignes(lignes);
    ListeFunc->RepartirLargeursColonnes();
    ListeFunc->SetFixedCols(1);
    if (!(CBSepLvl->GetChecked() && plusieursNiveaux)) grille.SetRowHeights(titres, 0);
  }
  if (ouvert) ListeFunc->EndUpdate();
  // The form changes by the gap between the wanted and the current list height. With rows of 20
  // and lines of 1 the cap is 10 * 21 = 210; for an ideal height of 300, a list at 400 and a form
  // at 512, the result is 512 + 210 - 400 = 322.
  const int32_t hauteur =
      std::min(kLignesMaxFonctions * (grille.GetDefaultRowHeight() + grille.GetListLineWidth()),
               ListeFunc->GetHauteurIdeale());
  SetClientHeight(GetClientHeight() + hauteur - ListeFunc->GetHeight());
}

void TFormFonctionsStats::ListeFuncSurSelection(TObject*) {
  std::vector<TListCoord> positions;
  TVeskListe& grille = *ListeFunc->GetListe();
  for (const TListCoord& cellule : grille.GetCellulesSelectionnees()) {
    uint32_t numero = 0;
    if (!grille.GetNumeroArticle(cellule.Y, numero, false)) continue;
    const TLigneAffichage* ligne = FLignes->Contenu(numero);
    // A minimum or maximum comes from one source cell, which can be framed; a sum, mean or count
    // has no such cell.
    if (!ligne || ligne->FCumul || (ligne->FFuncType != ftMin && ligne->FFuncType != ftMax))
      continue;
    const auto* colonne = dynamic_cast<TInfoColStat*>(grille.GetInfoColonneAffichee(cellule.X));
    if (!colonne) continue;
    const auto resultats = ligne->FFuncResults->find(colonne->GetIndexColOrigine());
    if (resultats == ligne->FFuncResults->end()) continue;
    const TPoint position = resultats->second[ligne->FFuncType].FCellPos;
    positions.push_back({position.X, position.Y});
  }
  // Also called with an empty list, when the selection holds no Min or Max result.
  FSource->SurlignerCellules(positions);
}
