/*
 * Sorts a list by up to two criteria and keeps the selection, the rows hidden by a search and the
 * individual row heights attached to their articles. A title click goes through TrierParTitre,
 * which sorts at once with one criterion and opens the sort menu with two; a column set by name or
 * number goes through TCurseurTri instead. These paths meet in AppliquerTri, which stores the
 * column and direction, passes them to the grid's interfaceur or to the host's event, then
 * restores the display. FColonneMenuTri carries the clicked column from the title to the menu's
 * handler.
 */
#include "CommunProduits/Affichage/Listes/CriteresTri.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "CommunProduits/Affichage/Controles/MenuSurgissantDessine.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Marques.h"
#include "CommunProduits/Affichage/Listes/ColonnesListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Listes/InterfaceurListe.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"
#include "CommunProduits/Base/Format.h"

TCurseurTri::TCurseurTri(int32_t ANumeroTri, TKzCustomSkinListe& AListe)
    : FKzSkinListe(AListe), FNumeroTri(ANumeroTri) {}

String TCurseurTri::GetNomColonne() const {
  return FNumeroColonne > 0 ? FKzSkinListe.GetNomColonne(FNumeroColonne) : String();
}

void TCurseurTri::SetNomColonne(StringView ANom) {
  SetNumeroColonne(FKzSkinListe.GetNumeroColonne(ANom));
}

// A column held by the other criterion is refused, so two criteria do not settle on the same one.
// The fixed columns on the right are searched separately, by name, when the first visibility test
// fails.
bool TCurseurTri::Utilisable(int32_t AColonne, int32_t AAutre) const {
  if (AColonne <= 0 || AColonne == AAutre) return false;
  if (FKzSkinListe.EstColonneNumeroVisible(AColonne)) return true;
  for (int32_t i = 0; i < FKzSkinListe.NombreColonnesFixesDroite(); ++i)
    if (const TAbstractInfoColonne* colonne = FKzSkinListe.ColonneFixeDroite(i);
        colonne && FKzSkinListe.GetNumeroColonne(colonne->Nom) == AColonne)
      return true;
  return false;
}

bool TCurseurTri::Autorise(int32_t AColonne) const {
  bool accepter = true;
  if (FKzSkinListe.SurAutoriserTri)
    FKzSkinListe.SurAutoriserTri(&FKzSkinListe, 0, 0, FKzSkinListe.GetNomColonne(AColonne),
                                 accepter);
  return accepter;
}

// Also serves to revalidate the current column: if it is still usable nothing is applied,
// otherwise the criterion moves to a neighbour.
void TCurseurTri::SetNumeroColonne(int32_t AValeur) {
  const int32_t nombre = FKzSkinListe.GetNombreColonnes();
  if (AValeur <= 0 || AValeur > nombre) return;
  int32_t autre = 0;
  if (FKzSkinListe.GetNombreTris() == 2)
    if (const TCurseurTri* curseur = FKzSkinListe.GetCurseurTri(FNumeroTri == 1 ? 2 : 1))
      autre = curseur->FNumeroColonne;
  int32_t choisie = Utilisable(AValeur, autre) ? AValeur : 0;
  if (choisie == 0) {
    // The nearest usable column on the left in column order, else on the right.
    const int32_t position = FKzSkinListe.GetRangOrdreColonne(AValeur);
    const auto essayer = [&](int32_t ARang) {
      const int32_t colonne = FKzSkinListe.GetNumeroColonneOrdre(ARang);
      if (!Utilisable(colonne, autre) || !Autorise(colonne)) return false;
      choisie = colonne;
      return true;
    };
    bool trouvee = false;
    // The search starts at the requested column's own rank. With rank 3 of 5, the ranks tried are
    // 3, 2, 1, then 4 and 5.
    for (int32_t rang = position; rang >= 1 && !trouvee; --rang) trouvee = essayer(rang);
    for (int32_t rang = position + 1; rang <= nombre && !trouvee; ++rang) trouvee = essayer(rang);
    if (!trouvee) return;
  }
  if (choisie != FNumeroColonne) FKzSkinListe.AppliquerTri(*this, choisie, 1);
}

// --- The host's criteria ---

void TKzCustomSkinListe::SetNombreTris(int32_t AValeur) {
  // Lowering the count does not destroy the cursors, so a criterion finds its column and direction
  // again when the count goes back up.
  AValeur = std::clamp(AValeur, 0, 2);
  if (AValeur != FNombreTris) {
    FNombreTris = AValeur;
    for (int32_t n = 1; n <= AValeur; ++n)
      if (!FCurseursTri[n - 1]) FCurseursTri[n - 1] = std::make_unique<TCurseurTri>(n, *this);
  }
  ConstruireMenuTri();
}

TCurseurTri* TKzCustomSkinListe::GetCurseurTri(int32_t ANumero) const {
  return ANumero == 1 || ANumero == 2 ? FCurseursTri[ANumero - 1].get() : nullptr;
}

String TKzCustomSkinListe::GetNomColonneTri(int32_t ANumero) const {
  const TCurseurTri* curseur = GetCurseurTri(ANumero);
  return curseur ? curseur->GetNomColonne() : String();
}

// The cursor is created even if the criterion is not counted in FNombreTris yet, so a column can
// be named before the number of sorts is set; SetNombreTris then keeps that cursor.
void TKzCustomSkinListe::SetNomColonneTri(int32_t ANumero, StringView ANom) {
  if (ANumero != 1 && ANumero != 2) return;
  std::unique_ptr<TCurseurTri>& curseur = FCurseursTri[ANumero - 1];
  if (!curseur) curseur = std::make_unique<TCurseurTri>(ANumero, *this);
  curseur->SetNomColonne(ANom);
}

// Passing each criterion its own column again makes it leave a column that has become unusable,
// for example one now hidden.
void TKzCustomSkinListe::RafraichirCurseursTri() {
  for (int32_t n = 1; n <= FNombreTris; ++n)
    if (TCurseurTri* curseur = GetCurseurTri(n)) curseur->SetNumeroColonne(curseur->FNumeroColonne);
}

void TKzCustomSkinListe::ConstruireMenuTri() {
  if (FNombreTris <= 1) return;
  if (!FMenuTri) CreerComposantDans(FMenuTri, this);
  FMenuTri->GetItems()->Clear();
  // Without an interfaceur the menu offers no direction, only one item per criterion.
  const bool avecSens = FVeskListe->GetInterfaceur() != nullptr;
  const int32_t cote = GetSystemMetricsForDpi(SM_CYMENUCHECK, PPIControle(this));
  const int32_t fleche = cote * 2 / 3;
  // Black and white; swapped on the dark theme's menus, where black would not show.
  const TColor trait = EstModeSombre() ? TColor{0xFFFFFF} : clBlack;
  const TColor contraste = EstModeSombre() ? clBlack : TColor{0xFFFFFF};
  // The tag encodes the choice: its absolute value is the criterion and its sign the direction, so
  // -2 means criterion 2 descending. SurMenuTriClick decodes it.
  const auto ajouter = [&](StringView AModele, int32_t ACritere, intptr_t ATag) {
    auto* item = CreerComposant<TMenuItem>(FMenuTri);
    item->Caption = Format(AModele, {ACritere});
    item->Tag = ATag;
    TBitmap& image = *item->GetBitmap();
    image.SetSize(cote, cote);
    // The background is painted in the same clMenu that is declared transparent, so only the
    // triangle shows.
    image.SetTransparentColor(clMenu);
    image.SetTransparent(true);
    TCanvas& canvas = *image.GetCanvas();
    canvas.GetBrush()->SetColor(clMenu);
    canvas.FillRect({0, 0, cote, cote});
    // Criterion 1 gets the same colour twice and criterion 2 two contrasting ones, which tells
    // their icons apart.
    DessinerTriangle(canvas, (cote - fleche) / 2, fleche / 2, fleche,
                     ATag > 0 ? kDirectionHaut : kDirectionBas, trait,
                     ACritere == 1 ? trait : contraste);
    item->OnClick = TNotifyEvent(this, &TKzCustomSkinListe::SurMenuTriClick);
    FMenuTri->GetItems()->Add(item);
  };
  for (int32_t n = 1; n <= 2; ++n) {
    if (avecSens) {
      ajouter(u"Tri %d croissant", n, n);
      ajouter(u"Tri %d décroissant", n, -n);
    } else {
      ajouter(u"Tri %d", n, n);
    }
  }
}

void TKzCustomSkinListe::SurMenuTriClick(TObject* ASender) {
  const intptr_t tag = static_cast<TComponent*>(ASender)->Tag;
  const int32_t n = static_cast<int32_t>(tag < 0 ? -tag : tag);
  const int8_t sens = tag > 0 ? 1 : -1;
  const int32_t colonne = FColonneMenuTri;
  TCurseurTri* curseur = GetCurseurTri(n);
  TCurseurTri* autre = GetCurseurTri(n == 1 ? 2 : 1);
  if (!curseur) return;
  bool echange = false;
  // The two criteria exchange columns. With criterion 1 on column 3 and criterion 2 on column 5,
  // choosing criterion 1 for column 5 leaves criterion 2 on column 3. The flag tells AppliquerTri
  // that both have changed.
  if (autre && autre->FNumeroColonne == colonne) {
    // The other criterion takes this one's column.
    autre->FNumeroColonne = curseur->FNumeroColonne;
    autre->InversionPopup = true;
    echange = true;
  }
  // Choosing the column and direction already in force does nothing.
  if (!echange && curseur->FNumeroColonne == colonne && curseur->FSensTri == sens) return;
  AppliquerTri(*curseur, colonne, sens);
}

bool TKzCustomSkinListe::AutoriserTri(StringView ANomColonne, int32_t AX, int32_t AY) {
  bool accepter = true;
  if (SurAutoriserTri) SurAutoriserTri(this, AX, AY, String(ANomColonne), accepter);
  return accepter;
}

// The host can refuse the click before anything is stored. AX and AY are client coordinates of the
// grid.
void TKzCustomSkinListe::TrierParTitre(StringView ANomColonne, int32_t AX, int32_t AY) {
  if (!AutoriserTri(ANomColonne, AX, AY)) return;
  FColonneMenuTri = GetNumeroColonne(ANomColonne);
  if (FNombreTris == 1) {
    TCurseurTri& curseur = *FCurseursTri[0];
    if (FColonneMenuTri == curseur.FNumeroColonne) {
      // A second click on the sort column reverses the order.
      if (FVeskListe->GetInterfaceur())
        AppliquerTri(curseur, FColonneMenuTri, curseur.FSensTri == 1 ? -1 : 1);
    } else {
      AppliquerTri(curseur, FColonneMenuTri, 1);
    }
    return;
  }
  if (FNombreTris == 2) {
    // The flags of an earlier swap are cleared before the menu opens; otherwise the next sort
    // would be reported as a change of both criteria.
    for (const auto& curseur : FCurseursTri) curseur->InversionPopup = false;
    OuvrirMenuTri(FVeskListe->ClientToScreen({AX, AY}));
  }
}

void TKzCustomSkinListe::OuvrirMenuTri(TPoint AEcran) {
  if (FMenuTri) FMenuTri->Popup(AEcran.X, AEcran.Y);
}

void TKzCustomSkinListe::AppliquerTri(TCurseurTri& ACurseur, int32_t ANumeroColonne, int8_t ASens) {
  ACurseur.FNumeroColonne = ANumeroColonne;
  ACurseur.FSensTri = ASens;
  // The column and direction are stored before this exit, so a blocked sort still remembers what
  // was asked.
  if (FNombreTris == 0 || FTriBloque) return;
  const int32_t critere = ACurseur.FNumeroTri;
  IInterfaceurListe* interfaceur = FVeskListe->GetInterfaceur().get();
  const bool avecTable = interfaceur && interfaceur->GetOrdreAffichage();
  std::vector<uint32_t> articlesSelection;
  std::vector<uint32_t> lignesAvant;
  // Hidden rows and individual heights, by article.
  std::unordered_map<uint32_t, int32_t> hauteurs;
  const int32_t fixes = FVeskListe->GetFixedRows();
  std::vector<uint32_t> articlesMasques;
  // Sorting moves articles to other rows, so the selection and the hidden rows are noted by
  // article number. The selected row numbers are kept as well, to detect afterwards whether the
  // selection was changed during the sort.
  if (avecTable) {
    articlesSelection = FVeskListe->SauverSelection();
    lignesAvant = FVeskListe->GetLignesSelectionnees();
    articlesMasques = ArticlesMasquesRecherche();
  }
  if (interfaceur) {
    // Both directions are read and written back together, so the other criterion keeps its own.
    int8_t sens[2] = {1, 1};
    interfaceur->GetSensTris(sens[0], sens[1]);
    sens[critere - 1] = ASens;
    interfaceur->SetSensTris(sens[0], sens[1]);
    // An empty list of row extents means no row has its own height, which spares the scan.
    if (avecTable && !FVeskListe->GetEtenduesLignes().empty()) {
      const int32_t defaut = FVeskListe->GetDefaultRowHeight();
      const bool masquees = RechercheAffichee();
      for (int32_t ligne = fixes; ligne < FVeskListe->GetRowCount(); ++ligne) {
        const int32_t hauteur = FVeskListe->GetRowHeights(ligne);
        // Default heights need no record. A height of 0 is recorded only while the search is
        // displayed.
        if (hauteur == defaut || (hauteur == 0 && !masquees)) continue;
        if (uint32_t article = 0; FVeskListe->GetNumeroArticle(ligne, article, false))
          hauteurs[article] = hauteur;
      }
    }
    // With a SurTrierColonnes handler the columns are left to the host, and during loading they
    // are not sent at all; the directions above are sent in both cases.
    if (!SurTrierColonnes && !TriEnChargement) {
      int32_t colonnes[2] = {-1, -1};
      interfaceur->GetColonnesTris(colonnes[0], colonnes[1]);
      colonnes[critere - 1] = ANumeroColonne;
      // After a swap from the sort menu the other criterion's column changed too.
      if (const TCurseurTri* autre = GetCurseurTri(critere == 1 ? 2 : 1);
          FNombreTris == 2 && autre && autre->InversionPopup)
        colonnes[2 - critere] = autre->FNumeroColonne;
      interfaceur->SetColonnesTris(colonnes[0], colonnes[1]);
    }
  }
  // The host is told of both criteria after a swap, otherwise only of the one applied.
  if (SurTrierColonnes) {
    const bool inversion =
        FNombreTris == 2 && std::any_of(FCurseursTri.begin(), FCurseursTri.end(),
                                        [](auto& c) { return c && c->InversionPopup; });
    SurTrierColonnes(this, inversion ? std::vector<int32_t>{1, 2} : std::vector<int32_t>{critere});
  }
  if (avecTable) {
    // The saved selection is put back only if the selected row numbers are the same as before the
    // sort. If they differ, the selection was already updated and must not be overwritten.
    if (FVeskListe->GetLignesSelectionnees() == lignesAvant)
      FVeskListe->RestaurerSelection(articlesSelection);
    if (RechercheActive()) MasquerArticlesRecherche(articlesMasques);
    if (!hauteurs.empty()) {
      const bool ouverte = BeginUpdate();
      // Heights belong to rows, not articles, so each row takes the height of the article it now
      // shows. An article without a record gets the default, which clears the height left by the
      // row's previous article.
      for (int32_t ligne = fixes; ligne < FVeskListe->GetRowCount(); ++ligne) {
        uint32_t article = 0;
        if (!FVeskListe->GetNumeroArticle(ligne, article, false)) continue;
        const auto trouve = hauteurs.find(article);
        const int32_t hauteur =
            trouve != hauteurs.end() ? trouve->second : FVeskListe->GetDefaultRowHeight();
        if (FVeskListe->GetRowHeights(ligne) != hauteur) FVeskListe->SetRowHeights(ligne, hauteur);
      }
      // Closed only if the BeginUpdate above returned true, so that an update begun by a caller
      // stays open.
      if (ouverte) EndUpdate();
    }
  } else {
    RafraichirRecherche();
  }
  if (FVeskListe->GetOptions().Contient(goCellSelect))
    FVeskListe->RendreCelluleSelectionneeVisible();
  else
    FVeskListe->RendreSelectionVisible();
  Invalidate();
}

// --- The grid's arrow ---

int32_t TVeskListe::GetTailleFlecheTri(const TRect& ARect, int32_t& AY) {
  // The size is three quarters of the text height, made odd so that the arrow has a middle pixel.
  // A text height of 18 gives 13.5, rounded to 14, then 15, and AY is Bottom - 11 + 1.
  const int32_t hauteur = GetCanvasDessin()->TextHeight(u"0");
  // Halves to the even neighbour, as every scaled size.
  int32_t taille = static_cast<int32_t>(std::nearbyint(hauteur * 3 / 4.0));
  if (taille % 2 == 0) ++taille;
  AY = ARect.Bottom - (taille * 3) / 4 + 1;
  return taille;
}
