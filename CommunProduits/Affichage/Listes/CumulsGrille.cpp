// Cumul lines: where a line's content, deploy arrow and buttons lie, and deploying or collapsing
// lines with the selection kept on the same articles.
#include <algorithm>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/Marques.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Xi/RangsIndex.h"

namespace {

// List colours of the deploy arrow: pen and brush.
constexpr int32_t kFlecheRepliee[2] = {12, 13};
// Pen and brush are separate here because a deployed arrow keeps its pen while its brush changes
// on a selected line or a coloured background.
constexpr int32_t kStyloFlecheDeployee = 14;
constexpr int32_t kPinceauFlecheDeployee = 15;
constexpr int32_t kFlecheSelectionnee[2] = {16, 17};
constexpr int32_t kFlecheSurvolee[2] = {18, 19};
constexpr int32_t kFlecheGrisee[2] = {20, 21};

}  // namespace

// Before zooming the three settings give 16, 20 and 20: the cap at 22 makes the largest setting
// use the same icon as the middle one.
int32_t TVeskListe::TailleIconeLigne() const {
  const int32_t hauteur = ReglageTaille == 0 ? 18 : (ReglageTaille == 1 ? 22 : 26);
  return ValeurZoomee(std::min(hauteur, 22) - 2);
}

// Kinds 1 to 3 give that many pixels, plus one for the larger size settings, before DPI scaling.
// Another kind gives 0.
int32_t TVeskListe::MargeInterne(int32_t AGenre) const {
  if (AGenre < 1 || AGenre > 3) return 0;
  return ValeurSelonDPI(AGenre + (ReglageTaille != 0 ? 1 : 0), GetDPI());
}

// Columns scrolled out of view do not count, so an indentation built on column widths follows the
// horizontal scroll.
bool TVeskListe::ColonneMontree(int32_t ACol) const {
  return ACol < FFixedCols ||
         (ACol >= FTopLeft.X && ACol <= FDrawInfo.FTabIndexCol[pcLeftCenter][vPartielle]);
}

// Horizontal offset of a cumul line's content. Lines drawn by cell, or with a custom column, are
// offset by the widths of the shown columns before them; others by two digit widths per level
// above the first. With digits 7 wide, level 3 gives 2 * 7 * 2 = 28 plus the margin. Without
// AAvecBase only the column widths count.
int32_t TVeskListe::IndentationCumul(const TypeInfoCumul& ACumul, bool AAvecBase) const {
  int32_t indentation = AAvecBase ? MargeCelluleZoomee() : 0;
  const auto ajouterColonnes = [&](int32_t AFin) {
    for (int32_t i = 0; i < AFin && i < FColCount; ++i)
      if (ColonneMontree(i)) indentation += GetColWidths(i) + FDrawInfo.EffectiveHorzLineWidth;
  };
  if (ACumul.CustomColIndex < 0) {
    if (ACumul.DessinCumul == dcCellule || ACumul.DessinCumul == dcCustom)
      ajouterColonnes(ACumul.FLevel - 1);
    else if (AAvecBase)
      indentation += 2 * FTailleChiffre.cx * std::max(ACumul.FLevel - 1, 0);
    return indentation;
  }
  if (AAvecBase)
    indentation +=
        2 * FTailleChiffre.cx * std::max(ACumul.FLevel - ACumul.CustomIndentNegatif - 1, 0);
  ajouterColonnes(ACumul.CustomColIndex);
  return indentation;
}

// Start of the content after the arrow, or directly at the indentation for a title, which has no
// arrow. The collapsed arrow width is used in both states, so the content does not shift when the
// line is deployed.
int32_t TVeskListe::GetIndentationCumul(const TypeInfoCumul& ACumul) const {
  if (ACumul.DessinCumul == dcTitre) return IndentationCumul(ACumul, true);
  return IndentationCumul(ACumul, true) + LargeurFlecheCumul(false) + MargeCelluleZoomee();
}

int32_t TVeskListe::LargeurFlecheCumul(bool ADeploye) const {
  return FTailleChiffre.cy * 2 / 3 - (ADeploye ? 1 : 0);
}

int32_t TVeskListe::LargeurBoutonCumul() const { return TailleIconeLigne() - 2 * MargeInterne(2); }

// A kind the line does not have is counted as following the last button, so callers get a position
// even then.
int32_t TVeskListe::GaucheBoutonCumul(const TypeInfoCumul& ACumul, TypeBoutonCumul AGenre) const {
  const auto& boutons = ACumul.BoutonsCumul;
  const auto avant = std::find(boutons.begin(), boutons.end(), AGenre) - boutons.begin();
  return GetIndentationCumul(ACumul) +
         static_cast<int32_t>(avant) * (LargeurBoutonCumul() + EspacementBoutonsCumul());
}

int32_t TVeskListe::DroiteBoutonCumul(const TypeInfoCumul& ACumul, TypeBoutonCumul AGenre) const {
  return GaucheBoutonCumul(ACumul, AGenre) + LargeurBoutonCumul();
}

int32_t TVeskListe::FinBoutonsCumul(const TypeInfoCumul& ACumul) const {
  const auto nombre = static_cast<int32_t>(ACumul.BoutonsCumul.size());
  if (nombre == 0) return GetIndentationCumul(ACumul);
  // No gap follows the last button: three buttons 12 wide with gaps of 4 end 2 * 16 + 12 = 44 past
  // the indentation.
  return GetIndentationCumul(ACumul) +
         (nombre - 1) * (LargeurBoutonCumul() + EspacementBoutonsCumul()) + LargeurBoutonCumul();
}

// Returns the button's index, or -1 with AGenre untouched when AX falls in a gap or outside the
// buttons. AX is measured from the same origin as GetIndentationCumul, and both edges of a button
// count as inside.
int32_t TVeskListe::BoutonCumulEn(const TypeInfoCumul& ACumul, int32_t AX,
                                  TypeBoutonCumul& AGenre) const {
  const int32_t largeur = LargeurBoutonCumul();
  int32_t gauche = GetIndentationCumul(ACumul);
  for (size_t i = 0; i < ACumul.BoutonsCumul.size(); ++i) {
    if (AX >= gauche && AX <= gauche + largeur) {
      AGenre = ACumul.BoutonsCumul[i];
      return static_cast<int32_t>(i);
    }
    gauche += largeur + EspacementBoutonsCumul();
  }
  return -1;
}

// The sensitive area runs up to the start of the content, so it includes the margin after the
// arrow.
bool TVeskListe::EstSurFlecheCumul(const TypeInfoCumul& ACumul, int32_t AX) const {
  return AX >= IndentationCumul(ACumul, true) && AX <= GetIndentationCumul(ACumul);
}

bool TVeskListe::PossedeFils(uint32_t AArticle) {
  // Outside a tree-like interfaceur each line is taken to have children, which leaves the arrow's
  // visibility to EstDeployable.
  if (!FInterfaceur || !FInterfaceur->GetArborescent()) return true;
  return FInterfaceur->AFils(AArticle);
}

TypeFlecheCumul TVeskListe::FlecheCumul(uint32_t AArticle, const TRect& ACellule,
                                        const TypeInfoCumul& ACumul, TListQovDrawState AEtat,
                                        bool ASurvol, bool ATexteBlancSurFond) {
  TypeFlecheCumul fleche;
  const int32_t gauche = ACellule.Left + IndentationCumul(ACumul, true);
  if (ACumul.DessinCumul == dcTitre) {
    fleche.Rect = {gauche, ACellule.Top, gauche, ACellule.Bottom};
    return fleche;
  }
  fleche.Rect = {ACellule.Left, ACellule.Top, ACellule.Left + GetIndentationCumul(ACumul),
                 ACellule.Bottom};
  bool deployee = false;
  bool grisee = false;
  // A line with children shows its arrow if it can be deployed. One without shows it only above
  // the deepest level, greyed or in ordinary colours according to GestionFlecheSansFils.
  if (PossedeFils(AArticle)) {
    deployee = ACumul.FEstDeploye;
    fleche.Visible = ACumul.EstDeployable();
  } else if (ACumul.GestionFlecheSansFils != gfssInvisible) {
    grisee = ACumul.GestionFlecheSansFils == gfssGrisee;
    fleche.Visible = ACumul.FLevel < ACumul.FLevelMax;
  }
  if (!fleche.Visible) return fleche;
  const bool selectionnee = AEtat.Contient(TQovDrawState::gdSelected);
  const int32_t* couleurs = kFlecheRepliee;
  // Hovering wins over the deployed state, which wins over greyed, then selected. The deployed
  // case sets its colours itself and clears the pointer so that the pair copied below does not
  // replace them.
  if (ASurvol) {
    couleurs = kFlecheSurvolee;
  } else if (deployee) {
    fleche.CouleurStylo = kStyloFlecheDeployee;
    fleche.CouleurPinceau =
        selectionnee || ATexteBlancSurFond ? kFlecheSelectionnee[1] : kPinceauFlecheDeployee;
    couleurs = nullptr;
  } else if (grisee) {
    couleurs = kFlecheGrisee;
  } else if (selectionnee) {
    couleurs = kFlecheSelectionnee;
  }
  if (couleurs) {
    fleche.CouleurStylo = couleurs[0];
    fleche.CouleurPinceau = couleurs[1];
  }
  fleche.Direction = deployee ? kDirectionBas : kDirectionDroite;
  fleche.Taille = LargeurFlecheCumul(deployee);
  fleche.X = gauche;
  const int32_t hauteurCellule = ACellule.Bottom - ACellule.Top;
  // In a cell tall enough for the text and its margins, the arrow is centred in a band of icon
  // height at the top, the band the buttons are centred in too. A lower cell is used whole.
  const int32_t bande = hauteurCellule >= FTailleChiffre.cy + 2 * MargeCelluleZoomee()
                            ? TailleIconeLigne()
                            : hauteurCellule;
  fleche.Y = ACellule.Top + (bande - TailleTriangle(fleche.Taille, fleche.Direction).cy) / 2;
  // With row selection, a cumul line that cannot be selected would not show that the keyboard is
  // on it, so its arrow is enlarged and marked instead. The article is compared because the arrow
  // being computed may belong to another row.
  if (SurbrillanceFlecheClavier && Focused() && !FOptions.Contient(goCellSelect) &&
      FCelluleCourante.Y >= FFixedRows && !EstLigneSelectionnee(LigneDonnees(FCelluleCourante.Y)) &&
      ACumul.Initialized && !ACumul.OptionsCumul.Contient(ocSelectionnable)) {
    uint32_t courant = 0;
    if (GetNumeroArticle(FCelluleCourante.Y, courant, false) && courant == AArticle) {
      fleche.Bleue = true;
      fleche.X -= 2;
      fleche.Taille += 4;
    }
  }
  return fleche;
}

// A line or title above the deepest level measures its buttons from 0 instead of from the cell's
// left edge.
int32_t TVeskListe::OrigineBoutonsCumul(const TypeInfoCumul& ACumul, const TRect& ACellule) const {
  const bool ligne = ACumul.DessinCumul == dcLigne || ACumul.DessinCumul == dcTitre;
  return ligne && ACumul.FLevel < ACumul.FLevelMax ? 0 : ACellule.Left;
}

// The squares use the same steps as BoutonCumulEn, so drawing and hit testing must change
// together. ACouverture runs from the cell's left edge to just past the last button; without
// buttons only the final zoomed 2 pixels remain.
std::vector<TRect> TVeskListe::RectsBoutonsCumul(const TRect& ACellule, const TypeInfoCumul& ACumul,
                                                 TRect& ACouverture) const {
  std::vector<TRect> carres;
  ACouverture = {ACellule.Left, ACellule.Top, ACellule.Left, ACellule.Bottom};
  const int32_t largeur = LargeurBoutonCumul();
  const int32_t haut = ACellule.Top + MargeInterne(2);
  int32_t gauche = ACellule.Left + GetIndentationCumul(ACumul);
  for (size_t i = 0; i < ACumul.BoutonsCumul.size(); ++i) {
    carres.push_back({gauche, haut, gauche + largeur, haut + largeur});
    ACouverture.Right = gauche + largeur;
    gauche += largeur + EspacementBoutonsCumul();
  }
  ACouverture.Right += ValeurZoomee(2);
  return carres;
}

// Returns false without touching the grid when the line is already in the wanted state, cannot be
// deployed, or a search is displayed.
bool TVeskListe::BasculerDeploiement(const TypeInfoCumul& ACumul, bool ADeployer) {
  if (ADeployer == ACumul.FEstDeploye || !ACumul.EstDeployable() || !FInterfaceur ||
      FListeHote->RechercheAffichee())
    return false;
  // Saved as articles before deploying, because the rows below the line change number.
  const std::vector<uint32_t> articles = SauverSelection();
  bool selectionDonnee = false;
  std::vector<uint32_t> rangs;
  if (!FInterfaceur->DeployerArticle(ACumul.NumeroArticle, ADeployer, selectionDonnee, rangs))
    return false;
  ApresDeploiement(ADeployer, ACumul.NumeroArticle, articles, selectionDonnee, rangs);
  return true;
}

// The row count is updated before the selection, since the new ranks refer to the new rows. The
// interfaceur may have supplied a selection; otherwise the saved articles are selected again. The
// host is notified last, once grid and selection agree.
void TVeskListe::ApresDeploiement(bool ADeployer, uint32_t AArticle,
                                  const std::vector<uint32_t>& AArticles, bool ASelectionDonnee,
                                  const std::vector<uint32_t>& ARangs) {
  if (TIndexComparaison_* ordre = FInterfaceur->GetOrdreAffichage())
    ChangeSize(FColCount, NombreIndex(*ordre) + FFixedRows, false);
  FListeHote->Reagencer();
  if (ASelectionDonnee) {
    // When the selection is held by reference, the interfaceur's copy must receive the same ranks
    // as the grid.
    if (SelectionParReference()) FInterfaceur->RemplacerSelection(ARangs);
    SetSelection(ARangs);
    FListeHote->SelectionChangee();
  } else {
    RestaurerSelection(AArticles);
  }
  FListeHote->SurDeploiement(ADeployer, AArticle);
}

bool TVeskListe::DeployerTout(bool ADeployer) {
  if (!FInterfaceur || !FInterfaceur->GetOrdreAffichage() || FListeHote->RechercheAffichee())
    return false;
  const std::vector<uint32_t> articles = SauverSelection();
  bool selectionDonnee = false;
  std::vector<uint32_t> rangs;
  if (!FInterfaceur->DeployerTout(ADeployer, selectionDonnee, rangs)) return false;
  // Article 0 tells the host that no single line was concerned.
  ApresDeploiement(ADeployer, 0, articles, selectionDonnee, rangs);
  return true;
}

// Shows the lines down to ANiveau: the last level deploys everything, a level of 1 or less only
// collapses, and others collapse everything first and then deploy the lines above the wanted
// level.
bool TVeskListe::SetNiveau(int32_t ANiveau) {
  if (ANiveau == NombreNiveaux) {
    DeployerTout(true);
    return true;
  }
  const bool replie = DeployerTout(false);
  if (ANiveau <= 1 || !FInterfaceur) return replie;
  bool resultat = false;
  if (!FListeHote->RechercheAffichee()) {
    // The lines above the wanted level, depth by depth, each line's children after it.
    std::vector<uint32_t> articles;
    FInterfaceur->GetFils(articles, 0, true, false);
    size_t debutProfondeur = 0;
    std::vector<uint32_t> fils;
    // The top lines are already gathered, so level 2 needs no pass. Level 4 makes two, which gives
    // the lines of depths 1 to 3, whose deployment shows depth 4.
    for (int32_t profondeur = 1; profondeur + 1 < ANiveau; ++profondeur) {
      // The end of the depth is fixed before children are appended, so this pass does not run into
      // the lines it adds. Indices stay valid when the vector reallocates, unlike iterators.
      const size_t finProfondeur = articles.size();
      for (size_t i = debutProfondeur; i < finProfondeur; ++i) {
        FInterfaceur->GetFils(fils, articles[i], true, false);
        articles.insert(articles.end(), fils.begin(), fils.end());
      }
      debutProfondeur = finProfondeur;
    }
    bool selectionDonnee = true;
    std::vector<uint32_t> rangs;
    resultat = FInterfaceur->DeployerNumeros(articles, true, selectionDonnee, rangs);
  }
  // The display order may have changed with the collapse alone, so the row count is refreshed
  // whatever resultat is.
  if (TIndexComparaison_* ordre = FInterfaceur->GetOrdreAffichage())
    ChangeSize(FColCount, NombreIndex(*ordre) + FFixedRows, true);
  return resultat;
}
