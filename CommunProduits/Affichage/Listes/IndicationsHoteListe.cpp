// The hint of a cell or a title: shown only when the content does not fit (or the page forces
// it), then the whole content formatted like the cell. A text is read as HTML only when the
// program marked it so (an HTML cell, a group line, the page's hint event); any other text shows
// as its characters, a marker at its start included.
#include <algorithm>

#include "CommunProduits/Affichage/Dessin/Html/BalisesHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"
#include "CommunProduits/Affichage/Listes/ColonnesListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Listes/MatricePeinture.h"
#include "CommunProduits/Affichage/Listes/ProceduresPeinture.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"

namespace {

const TColorsArray kCouleursHint{clNone, clNone, clNone};

// An empty text counts as blank too, since all_of holds over an empty range. A no-break space
// (U+00A0) lies above the limit and counts as content.
bool TexteHintVide(StringView ATexte) {
  return std::all_of(ATexte.begin(), ATexte.end(), [](char16_t C) { return C <= u' '; });
}

}  // namespace

// The result says whether AHint applies; true with an empty AHint means no hint. ATexte receives a
// cell's content even when it fits and the result is false, which HintAutomatique relies on. For a
// title or the creation row ATexte stays empty.
bool TKzCustomSkinListe::GetHintCellule(TListCoord ACellule, TPoint APoint, String& ATexte,
                                        String& AHint) {
  ATexte.clear();
  AHint.clear();
  TVeskListe& grille = *FVeskListe;
  TProceduresPeinture& procedures = grille.GetProceduresPeinture();
  CanevasPoliceStandard();
  const int32_t ligne = ACellule.Y - GetFixedRows() + 1;
  const int32_t colonne = ACellule.X;
  // With AvecCreation the last fixed row is no title. Of two fixed rows, Y = 0 is then a title,
  // while Y = 1 gives ligne 0 and leaves below without a hint.
  const int32_t titres = GetFixedRows() - (GetQovOptions().Contient(AvecCreation) ? 1 : 0);
  if (ACellule.Y < titres) {
    // Tested before FShowHintTitre, so the resizing help appears even when title hints are off.
    if (GetOptions().Contient(goColSizing) && grille.Cursor == crHSplit) {
      AHint = procedures.FormaterHtmlCellule(
          grille, u"Double-cliquer pour redimensionner automatiquement la colonne", kCouleursHint,
          0);
      return true;
    }
    if (!FShowHintTitre) return true;
    String texte = HintTitre(colonne, ACellule.Y);
    if (texte.empty())
      if (TAbstractInfoColonne* info = grille.GetColonnesAffichees().GetColonneParRang(colonne + 1))
        texte = info->HintCelluleTitre();
    if (!texte.empty()) AHint = procedures.FormaterHtmlCellule(grille, texte, kCouleursHint, 0);
    return true;
  }
  if (ligne <= 0) return true;

  const TAbstractInfoColonne* affichee =
      grille.GetColonnesAffichees().GetColonneParRang(colonne + 1);
  const String nomColonne = affichee ? affichee->Nom : GetNomColonne(colonne + 1);
  const TMetaInfosCell* meta = grille.GetCelluleMetaAuPoint(ACellule);
  // Without a painted record both sizes stay 0, so a text of any width is taken as too wide.
  int32_t disponible = 0;
  int32_t hauteurCellule = 0;
  if (meta) {
    TRect rect = meta->FCellRect;
    // A column cut by the list's edge counts for its visible part: a cell from 300 to 420 with the
    // boundary at 380 offers 80, less the margin.
    rect.Right = std::min(rect.Right, grille.FDrawInfo.FullVisBoundaryX);
    disponible = rect.Width() - grille.MargeCelluleZoomee();
    hauteurCellule = rect.Height();
  }
  String texte;
  bool html = false;
  bool force = false;
  int32_t largeurImage = 0;
  if (SurAccederHint) {
    SurAccederHint(this, colonne + 1, ligne, nomColonne, largeurImage, texte);
    html = !texte.empty();
  }
  if (texte.empty() && meta && grille.GetInterfaceur() &&
      grille.GetInterfaceur()->GetOrdreAffichage()) {
    const TypeInfoCumul& cumul = meta->FInfosCumul;
    if (cumul.Initialized && cumul.FLevel < cumul.FLevelMax) {
      // Copied because ToString writes its caches into the record, and the painted one is const
      // here.
      TypeInfosCell infos = meta->FInfosCell;
      texte = meta->FResultatGetInfosCell ? infos.ToString(iceDefault) : cumul.Texte;
      html = true;
      if (cumul.DessinCumul == dcLigne || cumul.DessinCumul == dcTitre)
        disponible = grille.FDrawInfo.FullVisBoundaryX - grille.MargeCelluleZoomee();
    } else if (meta->FResultatGetInfosCell) {
      TypeInfosCell infos = meta->FInfosCell;
      html = infos.FDrawCell == dwHtml;
      if (html)
        texte = EstTexteHtml(infos.FTexte) ? infos.FTexte : MarquerTexteHtml(infos.FTexte, 0);
      else
        texte = infos.ToString(iceDefault);
      // A mail or a link gets its hint even when it fits, and SurForcerHint is not asked.
      if ((infos.FDrawCell == dwMail || infos.FDrawCell == dwLink) && !TexteHintVide(texte)) {
        ATexte = texte;
        AHint =
            procedures.FormaterHtmlCelluleDonnee(grille, texte, kCouleursHint, infos.FFontStyle);
        return true;
      }
    }
  }
  // Asked before the fit tests below, which are skipped once force is true.
  if (SurForcerHint) SurForcerHint(this, ligne, nomColonne, force);
  if (texte.empty()) {
    int32_t besoin = 0;
    if (grille.TexteCelluleAuPoint(APoint, texte, besoin) && besoin > disponible) force = true;
    // The capture marks what an HTML cell painted; any other cell's text is its characters.
    html = meta && meta->FResultatGetInfosCell && meta->FInfosCell.FDrawCell == dwHtml;
  }
  if (TexteHintVide(texte)) return true;
  ATexte = texte;
  if (html && EstTexteHtml(texte)) {
    int32_t largeur = 0;
    const String contenu = ExtraireTexteHtml(texte, largeur, 0);
    if (!force) {
      // A largeur of 0 skips the width test and leaves the height to decide. A measure that fails
      // shows the hint.
      int32_t hauteur = 0;
      force = (largeur > 0 && largeur > disponible) ||
              !procedures.MesurerHauteurHtml(grille, disponible, contenu, hauteur) ||
              hauteur > hauteurCellule;
    }
    if (force)
      AHint = procedures.FormaterHtmlCelluleBrut(grille, contenu, kCouleursHint, 0, largeur);
  } else {
    if (!force) {
      TCanvas& canevas = *grille.GetCanvasDessin();
      // HTML that came without its marker is measured as plain text, so that tags take no width. A
      // text of 90 with an image of 20 does not fit in 100; the height is looked at only when the
      // text holds a line break.
      const String mesure = html ? String(HtmlToPlainText(texte)) : texte;
      const int32_t largeur = canevas.TextWidth(mesure);
      force = largeur + largeurImage > disponible ||
              (mesure.find(u'\n') != String::npos &&
               procedures.AjouterMargesHauteur(
                   grille, procedures.HauteurLigneTexte(grille, disponible, mesure, 0)) >
                   hauteurCellule);
    }
    if (force)
      AHint = procedures.FormaterHtmlCelluleBrut(grille, TexteMultiligneVersHtml(texte),
                                                 kCouleursHint, 0, 0);
  }
  return force;
}

bool TKzCustomSkinListe::RemplirHint(TPoint APoint, String& AHint) {
  AHint.clear();
  const TListCoord cellule = FVeskListe->MouseCoord(APoint.X, APoint.Y);
  if (cellule.X == -1 || cellule.Y == -1) return true;
  String texte;
  String hint;
  if (GetHintCellule(cellule, APoint, texte, hint)) AHint = hint;
  return true;
}

bool TKzCustomSkinListe::VisualiseurOuvert() const { return FVisualiseur.get() != nullptr; }

String TKzCustomSkinListe::HintAcceder(int32_t ACol, int32_t ALigne, const String& ANom,
                                       int32_t& ALargeurSup) {
  String hint;
  if (SurAccederHint) SurAccederHint(this, ACol, ALigne, ANom, ALargeurSup, hint);
  return hint;
}

String TKzCustomSkinListe::HintAutomatique(TListCoord ACellule) {
  // The handler is taken off during the call, so GetHintCellule finds the cell's own text and a
  // handler calling this method is not entered again. The catch swallows any exception, so the
  // line that puts the handler back is reached either way.
  const TSurAccederHintEvent gestionnaire = SurAccederHint;
  SurAccederHint = {};
  String texte;
  try {
    const TRect rect = FVeskListe->CellRect(ACellule.X, ACellule.Y, false);
    String hint;
    GetHintCellule(ACellule, {(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2}, texte,
                   hint);
  } catch (...) {
    texte.clear();
  }
  SurAccederHint = gestionnaire;
  return texte;
}
