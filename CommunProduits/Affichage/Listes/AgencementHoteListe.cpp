// The host's layout of its grid, bars and free zone, the spreading of column widths and the
// hourglass of long passes. Works from the grid's geometry only, never from the rows' contents.
#include <algorithm>
#include <vector>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/Sablier.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Listes/AscenseursListe.h"
#include "CommunProduits/Affichage/Listes/DispositionHote.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Listes/PartiesFixesHote.h"
#include "CommunProduits/Affichage/Plateforme/DessinTexte.h"
#include "CommunProduits/Plateforme/Horloge.h"

namespace {

// The hourglass's largest half side at 96 dpi.
constexpr int32_t kDemiCoteSablier = 60;

}  // namespace

void TKzCustomSkinListe::AgencerParties() {
  TypeEntreesDisposition e;
  e.Largeur = GetWidth();
  e.Hauteur = GetHeight();
  e.AscenseurV = FAscenseurV->GetVisible();
  e.AscenseurH = FAscenseurH->GetVisible();
  e.LargeurAscenseurV = FLargeurAscenseurV;
  e.HauteurAscenseurH = FHauteurAscenseurH;
  e.BarreHActive = FAscenseurH->GetAscenseur()->GetEnabled();
  e.HauteurMinimaleV = FAscenseurV->GetHauteurMinimale();
  e.HauteurZoneLibre = [this](int32_t ALargeur) { return MesurerZoneLibre(ALargeur); };
  const TypeDisposition d = CalculerDisposition(*FVeskListe, e);
  FHauteurZoneLibre = d.HauteurZoneLibre;
  if (e.AscenseurV) FAscenseurV->SetBoundsRect(d.AscenseurV);
  if (e.AscenseurH) {
    FAscenseurH->LargeurPartieFixe = d.LargeurPartieFixe;
    FAscenseurH->Compact = d.Compact;
    FAscenseurH->SetBoundsRect(d.AscenseurH);
    FAscenseurH->Disposer();
  }
  FVeskListe->SetBoundsRect(d.Grille);
  FVeskListe->StockerAgencement();
  if (e.AscenseurV) FAscenseurV->MettreAJourBornes(FVeskListe->FDrawInfo);
  if (e.AscenseurH) FAscenseurH->MettreAJourBornes(FVeskListe->FDrawInfo);
  FAscenseurV->MettreAJourPosition();
  FAscenseurH->MettreAJourPosition();
  TImplemente::Invalidate();
}

TKzCustomSkinListe::TypeFixedRightCol& TKzCustomSkinListe::AjouterFixedRightCol(
    TAbstractInfoColonne* AColonne) {
  FFixedRightCols.push_back(std::make_unique<TypeFixedRightCol>(*this, AColonne));
  AjusterPositions();
  return *FFixedRightCols.back();
}

int32_t TKzCustomSkinListe::MesurerZoneLibre(int32_t ALargeur) {
  if (!FZoneLibre || !FZoneLibre->GetVisible() || FZoneLibre->GetCaption().empty()) return 0;
  TCanvas& canvas = *FVeskListe->GetCanvas();
  TRect rect{0, 0, ALargeur, 0};
  const int32_t hauteur = DrawTextW(canvas.GetHandle(), HtmlToPlainText(FZoneLibre->GetCaption()),
                                    rect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  return HauteurZoneLibre(hauteur, FVeskListe->GetDefaultRowHeight());
}

void TKzCustomSkinListe::Paint() {
  TImplemente::Paint();
  TCanvas& canvas = *GetCanvas();
  const TRect grille = FVeskListe->GetBoundsRect();
  const bool verticale = GetAscenseurVVisible();
  const bool horizontale = FAscenseurH->GetVisible();
  canvas.GetPen()->SetColor(GetCouleurTrait());
  if (FHauteurZoneLibre > 0) {
    const bool sousPanneau = !FFixedBottomRows.empty() && horizontale;
    const int32_t haut =
        sousPanneau ? FAscenseurH->GetTop() + FAscenseurH->GetHeight() : grille.Bottom;
    const int32_t marge = FVeskListe->MargeCelluleZoomee();
    TRect zone{marge, haut, grille.Width() - marge, haut + FHauteurZoneLibre};
    canvas.GetFont()->Assign(*FVeskListe->GetCanvas()->GetFont());
    canvas.GetBrush()->SetStyle(bsClear);
    const String texte = HtmlToPlainText(FZoneLibre->GetCaption());
    TRect mesure = zone;
    const int32_t hauteur =
        DrawTextW(canvas.GetHandle(), texte, mesure, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    const bool plusieursLignes = hauteur > canvas.TextHeight(u"0");
    DrawTextW(canvas.GetHandle(), texte, zone,
              DT_WORDBREAK | DT_NOPREFIX | (plusieursLignes ? 0 : DT_VCENTER | DT_SINGLELINE));
    canvas.GetBrush()->SetStyle(bsSolid);
    canvas.MoveTo(0, grille.Bottom);
    canvas.LineTo(grille.Width(), grille.Bottom);
  }
  if (FAvecCadre) {
    const int32_t droite = verticale ? FAscenseurV->GetLeft() : grille.Right + 1;
    // The footer rows lie inside the grid.
    const int32_t bas = horizontale ? FAscenseurH->GetTop() : grille.Bottom + 1;
    canvas.GetBrush()->SetStyle(bsClear);
    canvas.Rectangle(0, 0, droite, bas);
    canvas.GetBrush()->SetStyle(bsSolid);
  }
  if (verticale && horizontale) {
    const TRect coin{FAscenseurH->GetLeft() + FAscenseurH->GetWidth(), FAscenseurH->GetTop(),
                     FAscenseurV->GetLeft() + FAscenseurV->GetWidth(),
                     FAscenseurH->GetTop() + FAscenseurH->GetHeight()};
    if (!IsRectEmpty(coin)) {
      canvas.GetBrush()->SetColor(FAscenseurH->GetColor());
      canvas.FillRect(coin);
      canvas.Rectangle(coin.Left, coin.Top, coin.Right, coin.Bottom);
    }
  }
}

int32_t TKzCustomSkinListe::GetLargeurHorsColonnes() const {
  const int32_t ligne = FVeskListe->GetListLineWidth();
  const auto droite = static_cast<int32_t>(FFixedRightCols.size());
  return 1 + (GetColCount() - 1) * ligne + (GetAscenseurVVisible() ? FLargeurAscenseurV : 1) +
         std::max(droite - 1, 0) * ligne;
}

void TKzCustomSkinListe::RepartirLargeursColonnes() {
  const int32_t nombre = GetColCount();
  if (nombre == 0) return;
  std::vector<int32_t> ideales = FLargeursIdeales;
  if (static_cast<int32_t>(ideales.size()) != nombre) {
    ideales.clear();
    for (int32_t c = 0; c < nombre; ++c) ideales.push_back(FVeskListe->GetColWidths(c));
  }
  const int32_t minimum = FVeskListe->GetDefaultMinColWidth();
  const std::vector<int32_t> largeurs = RepartirLargeurs(
      ideales, GetWidth() - GetLargeurHorsColonnes(),
      [minimum](int32_t, int32_t ALargeur) { return std::max(ALargeur, minimum); });
  const bool ouvert = BeginUpdate();
  for (int32_t c = 0; c < nombre; ++c)
    if (ideales[c] > 0) FVeskListe->SetColWidths(c, largeurs[c]);
  if (ouvert) EndUpdate();
}

void TKzCustomSkinListe::DebuterAttente() { FDebutAttente = Horloge().Tick(); }

void TKzCustomSkinListe::AfficherSablier(double AMinimum, double AMaximum, double APosition) {
  if (!SablierAttendu(FDebutAttente, Horloge().Tick())) return;
  if (!FSablier) {
    CreerComposantDans(FSablier, this);
    FSablier->SetVisible(false);
    FSablier->SetParent(this);
  }
  if (!FSablier->GetVisible()) {
    const TRect grille = FVeskListe->GetBoundsRect();
    FSablier->SetBoundsRect(RectSablier(grille, FVeskListe->ValeurZoomee(kDemiCoteSablier)));
    FSablier->RemettreAZero();
    FSablier->SetVisible(true);
    FSablier->BringToFront();
  }
  FSablier->SetProgression(FDebutAttente, static_cast<int32_t>(AMinimum),
                           static_cast<int32_t>(AMaximum), static_cast<int32_t>(APosition));
}

void TKzCustomSkinListe::MasquerSablier() {
  if (FSablier) FSablier->SetVisible(false);
}
