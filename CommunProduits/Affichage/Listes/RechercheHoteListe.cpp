// The host's smart search: the rows' texts captured once when it opens, the filter then working
// on grid row numbers only, so that a keystroke never paints a cell again.
#include <algorithm>
#include <utility>

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Listes/AscenseursListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Widgets/RechercheIntelligente.h"
#include "CommunProduits/Objets/Texte/ListeChaines.h"
#include "CommunProduits/Xi/RangsIndex.h"

// The host's search edit: its reset leaves the text and the filter as they are, since closing
// the search is the host's.
class TKzCustomSkinListe::TListeSmartSearch : public TKzSmartSearch {
 public:
  // The constructors come from the base unchanged, so CreerRecherche builds this edit exactly as
  // it would a plain smart search; the empty Reinitialiser is the one difference.
  KZ_CLASSE(TListeSmartSearch, TKzSmartSearch)
  using TKzSmartSearch::TKzSmartSearch;

 protected:
  void Reinitialiser() override {}
};

namespace {

constexpr StringView kTexteIndicatifRecherche = u"Rechercher dans les lignes affichées (Ctrl + F)";
// Left of the edit's text, at 96 dpi.
constexpr int32_t kMargeInterneRecherche = 2;

// The row number itself is stored in the pointer that goes with a proposal. It points at no
// object, so it must never be dereferenced or freed, only turned back by LigneObjet.
TObject* ObjetLigne(int32_t ALigne) {
  return reinterpret_cast<TObject*>(static_cast<intptr_t>(ALigne));
}

int32_t LigneObjet(const TObject* AObjet) {
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(AObjet));
}

}  // namespace

TKzSmartSearch* TKzCustomSkinListe::GetRecherche() const { return FRecherche; }

bool TKzCustomSkinListe::RechercheActive() const {
  return FPanneauRecherche && FPanneauRecherche->GetVisible();
}

// A search that has not been created yet counts as empty, so callers need no test of their own.
bool TKzCustomSkinListe::RechercheVide() const {
  return !FRecherche || FRecherche->GetText().empty();
}

// Rows beyond the end of the vector count as shown. An empty vector therefore hides nothing, and
// clearing it is how the filter is lifted.
bool TKzCustomSkinListe::LigneMasqueeParRecherche(int32_t ARow) const {
  return ARow >= 0 && static_cast<size_t>(ARow) < FLignesMasquees.size() &&
         FLignesMasquees[static_cast<size_t>(ARow)];
}

// The panel must be visible before PlacerRecherche, which returns at once while RechercheActive is
// false. The placing done inside DemarrerRecherche has no effect on a first opening, hence the
// second call here.
void TKzCustomSkinListe::AfficherRecherche() {
  if (!DemarrerRecherche()) return;
  FPanneauRecherche->SetVisible(true);
  PlacerRecherche();
  FAscenseurV->GelerBoutons();
  FVeskListe->Invalidate();
  TKzSmartSearch::FocaliserSaisie(FRecherche);
}

void TKzCustomSkinListe::CreerRecherche() {
  CreerComposantDans(FPanneauRecherche, this);
  FPanneauRecherche->SetVisible(false);
  FPanneauRecherche->SetParent(this);
  FPanneauRecherche->SetColor(GetCouleurBordureSaisie());
  FRecherche = CreerComposant<TListeSmartSearch>(FPanneauRecherche);
  FRecherche->SetParent(FPanneauRecherche);
  FRecherche->SetMargins({1, 1, 0, 1});
  FRecherche->SetAlignWithMargins(true);
  FRecherche->SetAlign(alClient);
  FRecherche->AcceptDropDown = false;
  FRecherche->SetTexteIndicatif(kTexteIndicatifRecherche);
  FRecherche->OnItemSelected = TNotifyEvent(this, &TKzCustomSkinListe::SurResultatRecherche);
  FRecherche->OnButtonUp = TNotifyEvent(this, &TKzCustomSkinListe::SurBoutonRecherche);
  FRecherche->OnKeyDown = TKeyEvent(this, &TKzCustomSkinListe::SurToucheRecherche);
  FRecherche->OnKillFocus = TNotifyEvent(this, &TKzCustomSkinListe::SurSortieRecherche);
  FRecherche->MinSearchLength = 1;
  FRecherche->SetAlwaysShowButton(true);
}

// Takes the filter away for the time of the export, then puts it back, so the captured lines do
// not depend on what is typed at the moment. The texts of a row are joined with a space.
std::unique_ptr<TStringList> TKzCustomSkinListe::CapturerLignesRecherche() {
  // Every row as shown without the filter: the export leaves out rows of no height.
  std::vector<bool> masquees = std::exchange(FLignesMasquees, {});
  // The flag is true only while the export runs; the return path and the exception path both lower
  // it and give the mask back.
  FCaptureRecherche = true;
  std::unique_ptr<TStringList> lignes;
  try {
    lignes = FVeskListe->ExporterTexte(u' ', this, nullptr, TSurAccederHintEvent(), nullptr, -1,
                                       false, false);
  } catch (...) {
    FCaptureRecherche = false;
    FLignesMasquees = std::move(masquees);
    throw;
  }
  FCaptureRecherche = false;
  FLignesMasquees = std::move(masquees);
  return lignes;
}

void TKzCustomSkinListe::RemplirCandidatsRecherche(const TStringList& ALignes) {
  // The creation row gives no line: the lines after the titles still name grid rows.
  int32_t premiere = GetFixedRows();
  int32_t decalage = 0;
  if (GetFixedRows() > 0 && GetQovOptions().Contient(AvecCreation)) {
    premiere = GetFixedRows() - 1;
    decalage = 1;
  }
  FRecherche->BeginUpdate();
  FRecherche->Clear();
  for (int32_t i = premiere; i < ALignes.GetCount(); ++i)
    FRecherche->AddItem(ALignes.Get(i), ObjetLigne(i + decalage));
  FRecherche->EndUpdate();
}

// Prepares or renews the search without showing the panel. False means there was nothing to
// search; a caller must then not go on to show a panel that may not exist yet.
bool TKzCustomSkinListe::DemarrerRecherche() {
  if (!ListeAvecLignes()) return false;
  // The groups are opened before the capture: rows still folded would give no line, and opening
  // them later would move the row numbers the proposals hold.
  if (const IPtr<IInterfaceurListe>& interfaceur = FVeskListe->GetInterfaceur();
      interfaceur && interfaceur->GetArborescent() && !interfaceur->EstToutDeploye())
    FVeskListe->DeployerTout(true);
  const std::unique_ptr<TStringList> lignes = CapturerLignesRecherche();
  if (!lignes || lignes->GetCount() == 0) return false;
  if (!FPanneauRecherche) CreerRecherche();
  FLignesMasquees.clear();
  TCanvas& canevas = *FVeskListe->GetCanvasDessin();
  FRecherche->GetFont()->SetSize(canevas.GetFont()->GetSize());
  const int32_t hauteur = FRecherche->GetHeight();
  const int32_t marge = ValeurSelonDPI(kMargeInterneRecherche, PPIControle(this));
  // The wanted width is the hint text, two margins and three edit heights, capped so that one
  // height stays free in the host. With a text of 300, a margin of 2 and a height of 20 that is
  // 300 + 4 + 60 = 364, or less in a host narrower than 384.
  const int32_t largeur = std::min(
      GetWidth() - hauteur, canevas.TextWidth(kTexteIndicatifRecherche) + 2 * marge + 3 * hauteur);
  FPanneauRecherche->SetBounds(FPanneauRecherche->GetLeft(), FPanneauRecherche->GetTop(), largeur,
                               hauteur + 2);
  // The maximum width also serves as memory: PlacerRecherche reads the wanted width back from it
  // after the host is resized. It is kept at 1 or more even in a very narrow host.
  TSizeConstraints limites = FPanneauRecherche->GetConstraints();
  limites.MaxWidth = std::max(1, largeur);
  FPanneauRecherche->SetConstraints(limites);
  // As many results as rows, because FiltrerRecherche hides the rows that are not among the
  // results: a shorter list would make real matches disappear.
  FRecherche->MaxResults = GetRowCount();
  PlacerRecherche();
  // Kept for FermerRecherche, since filtering empties the selection. It is taken again at each
  // start, so also when RafraichirRecherche restarts the search.
  FSelectionAvantRecherche = FVeskListe->GetLignesSelectionnees();
  RemplirCandidatsRecherche(*lignes);
  FRecherche->SetTextSilently(u"");
  // Connected last, so that on opening neither the filling of the proposals nor the reset of the
  // text runs the filter. FermerRecherche disconnects it.
  FRecherche->OnSearchDone = TSearchDoneEvent(this, &TKzCustomSkinListe::FiltrerRecherche);
  return true;
}

// Sets the panel against the right edge of the vertical scroll bar. With that edge at 800 and a
// wanted width of 364 the panel starts at 436; with the edge at 300 it starts at 0 and shrinks to
// 300.
void TKzCustomSkinListe::PlacerRecherche() {
  if (!RechercheActive()) return;
  const int32_t droite = FAscenseurV->GetLeft() + FAscenseurV->GetWidth();
  const int32_t largeur = FPanneauRecherche->GetConstraints().MaxWidth;
  const int32_t gauche = std::max(0, droite - largeur);
  FPanneauRecherche->SetBounds(gauche, 0, droite - gauche, FRecherche->GetHeight() + 2);
  FPanneauRecherche->BringToFront();
}

// Hides the whole grid first, then shows again the matched rows and the groups above them. An
// empty text leaves the mask empty, so that the rows all come back. The selection is dropped
// first, as it could otherwise keep rows that are now hidden.
void TKzCustomSkinListe::FiltrerRecherche(TKzSmartSearch*, const String& ATexte,
                                          const TSearchResults& AResultats) {
  FLignesMasquees.clear();
  if (FVeskListe->GetNombreLignesSelectionnees() > 0) {
    FVeskListe->ViderSelection();
    SelectionChangee();
  }
  if (!ATexte.empty()) {
    FLignesMasquees.assign(static_cast<size_t>(GetRowCount()), true);
    const auto montrer = [this](int32_t ALigne) {
      if (ALigne >= 0 && static_cast<size_t>(ALigne) < FLignesMasquees.size())
        FLignesMasquees[static_cast<size_t>(ALigne)] = false;
    };
    IInterfaceurListe* interfaceur = FVeskListe->GetInterfaceur().get();
    TIndexComparaison_* ordre = interfaceur ? interfaceur->GetOrdreAffichage() : nullptr;
    for (const TResultInfo& resultat : AResultats) {
      const int32_t ligne = LigneObjet(resultat.FObject);
      montrer(ligne);
      uint32_t article = 0;
      // Without a display order or an article number there are no groups to climb, and the matched
      // row alone is shown.
      if (!ordre || !FVeskListe->GetNumeroArticle(ligne, article, false)) continue;
      // The groups above a match stay, up to the outermost.
      for (uint32_t pere = interfaceur->GetPere(article); pere; pere = interfaceur->GetPere(pere))
        if (const int32_t rang = RangIndexDuNumero(*ordre, pere); rang > 0)
          montrer(rang + GetFixedRows() - 1);
    }
  }
  ApresFiltreRecherche();
}

// Gives the hidden rows as article numbers, which stay true when the rows change places. Call it
// before the change and hand the result to MasquerArticlesRecherche afterwards. Rows without an
// article are left out.
std::vector<uint32_t> TKzCustomSkinListe::ArticlesMasquesRecherche() {
  std::vector<uint32_t> articles;
  if (!RechercheActive()) return articles;
  for (int32_t ligne = GetFixedRows(); ligne < GetRowCount(); ++ligne)
    if (uint32_t article = 0;
        LigneMasqueeParRecherche(ligne) && FVeskListe->GetNumeroArticle(ligne, article, false))
      articles.push_back(article);
  return articles;
}

void TKzCustomSkinListe::MasquerArticlesRecherche(const std::vector<uint32_t>& AArticles) {
  // The proposals name grid rows: they follow the records to their new rows.
  if (const std::unique_ptr<TStringList> lignes = CapturerLignesRecherche())
    RemplirCandidatsRecherche(*lignes);
  FLignesMasquees.clear();
  IInterfaceurListe* interfaceur = FVeskListe->GetInterfaceur().get();
  TIndexComparaison_* ordre = interfaceur ? interfaceur->GetOrdreAffichage() : nullptr;
  if (ordre && !AArticles.empty()) {
    // The reverse of FiltrerRecherche: here the rows start shown and the listed articles are
    // hidden.
    FLignesMasquees.assign(static_cast<size_t>(GetRowCount()), false);
    // Ranks start at 1 and the first data row follows the fixed rows: with 2 fixed rows, rank 3 is
    // grid row 4. An article no longer in the order gets no positive rank and is skipped.
    for (const uint32_t article : AArticles)
      if (const int32_t rang = RangIndexDuNumero(*ordre, article);
          rang > 0 && rang + GetFixedRows() - 1 < GetRowCount())
        FLignesMasquees[static_cast<size_t>(rang + GetFixedRows() - 1)] = true;
  }
  ApresFiltreRecherche();
}

// To be called after each change of the mask: the scroll bars and the positions are brought up to
// date before the repaint.
void TKzCustomSkinListe::ApresFiltreRecherche() {
  MettreAJourAscenseurs();
  AjusterPositions();
  FVeskListe->Invalidate();
}

// Puts the chosen row at the top, then goes to column 1 of the row the grid reports as its top
// row.
void TKzCustomSkinListe::SurResultatRecherche(TObject*) {
  if (!FRecherche->SelectedObject()) return;
  FVeskListe->SetTopRow(LigneObjet(FRecherche->SelectedObject()));
  FVeskListe->AllerCellule({1, FVeskListe->GetTopRow()});
}

// The panel is hidden first, which makes RechercheActive false: when the focus change below
// reaches SurSortieRecherche, the nested call returns at once instead of closing twice.
void TKzCustomSkinListe::FermerRecherche(bool ARestaurer) {
  if (!RechercheActive()) return;
  FPanneauRecherche->SetVisible(false);
  FRecherche->OnSearchDone = TSearchDoneEvent();
  if (ARestaurer) {
    // The earlier selection comes back only if nothing was selected during the search; otherwise
    // the user's new choice is kept and scrolled into view.
    if (FVeskListe->GetNombreLignesSelectionnees() == 0) {
      FVeskListe->SetLignesSelectionnees(FSelectionAvantRecherche);
      SelectionChangee();
    } else {
      FVeskListe->RendreSelectionVisible();
    }
  }
  FAscenseurV->RestaurerBoutons();
  if (FVeskListe->CanFocus()) FVeskListe->SetFocus();
  MettreAJourBoutons();
  FLignesMasquees.clear();
  ApresFiltreRecherche();
}

// Restarts the search on the current rows. Text and caret are saved first because
// DemarrerRecherche empties the edit.
void TKzCustomSkinListe::RafraichirRecherche() {
  if (!RechercheActive()) return;
  const bool ouverte = BeginUpdate();
  const String texte = FRecherche->GetText();
  const int32_t curseur = FRecherche->GetSelStart();
  FLignesMasquees.clear();
  DemarrerRecherche();
  FRecherche->SetText(texte);
  FRecherche->SetSelStart(curseur);
  // Closes the update only if the BeginUpdate above returned true.
  if (ouverte) EndUpdate();
}

void TKzCustomSkinListe::SurBoutonRecherche(TObject*) { FermerRecherche(true); }

void TKzCustomSkinListe::SurToucheRecherche(TObject*, uint16_t& AKey, TShiftState) {
  if (AKey != VK_ESCAPE) return;
  // A key set to 0 counts as handled, so Escape goes no further than closing the search.
  AKey = 0;
  FermerRecherche(true);
}

// Leaving the edit closes the search only when its text is empty; a typed filter stays in force
// while the user works elsewhere. Moving to the grid itself does not close it either.
void TKzCustomSkinListe::SurSortieRecherche(TObject*) {
  if (EnDestruction() || !RechercheVide() || FVeskListe->Focused()) return;
  FermerRecherche(true);
}
