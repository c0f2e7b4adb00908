// The HTML cells under the mouse: their title hints, the link hovered and followed, the nodes the
// host hears of, and the inputs that keep the press for themselves. Only the documents the last
// frame painted are hit-tested; a node is used only while its document is still one of them.
#include "CommunProduits/Affichage/Listes/GrilleListe.h"

#include <algorithm>

#include "CommunProduits/Affichage/Controles/CurseursPersonnalises.h"
#include "CommunProduits/Affichage/Controles/IndicationHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/BalisesHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Marques.h"
#include "CommunProduits/Objets/Fichiers/KzPath.h"

namespace {

constexpr TColor kCouleurHintLien = 0xD25214;

bool EstLien(const THtmlContent& ANoeud) {
  const auto* enLigne = dynamic_cast<const THtmlInLine*>(&ANoeud);
  return enLigne && enLigne->InLineType() == hiA && !ANoeud.GetURL().empty();
}

// A link's address, escaped: it is data and must show as typed.
String HintLien(StringView AAdresse) {
  TColorsArray couleurs = CouleursVides();
  couleurs[fcsFont] = kCouleurHintLien;
  return MarquerTexteHtml(StyledSpan(EchapperHtml(AAdresse), fsUnderline, couleurs), 0);
}

}  // namespace

String TVeskListe::GetHintHtml(TPoint APoint) const {
  for (THtmlDocument* document : FProcedures->GetDocumentsHtmlDessines()) {
    THtmlContent* noeud = nullptr;
    if (!document->HitTest(APoint.X, APoint.Y, noeud) || !noeud) continue;
    for (; noeud; noeud = noeud->GetParent()) {
      const String titre = noeud->GetTitle();
      if (titre.empty()) continue;
      return EstLien(*noeud) ? HintLien(noeud->GetURL()) : TexteHintExterne(titre);
    }
    return {};
  }
  return {};
}

bool TVeskListe::NotifierNoeudHtml(THtmlDocument& ADocument, int32_t AX, int32_t AY,
                                   bool ARelache) {
  std::vector<THtmlBlock*> blocs;
  std::vector<THtmlInLine*> enLignes;
  ADocument.GetContentsAt({AX, AY}, blocs, enLignes);
  if (blocs.empty() && enLignes.empty()) return false;
  const TListCoord cellule = CalcCoordFromPoint(AX, AY, FDrawInfo);
  return FListeHote->NoeudHtmlSouris(ARelache, cellule.X, cellule.Y,
                                     GetInfoColonneAffichee(cellule.X), blocs, enLignes);
}

bool TVeskListe::NotifierNoeudsHtml(int32_t AX, int32_t AY, bool ARelache) {
  // A copy: the host's handler may repaint, which renews the list.
  const std::vector<THtmlDocument*> documents = FProcedures->GetDocumentsHtmlDessines();
  return std::any_of(documents.begin(), documents.end(), [&](THtmlDocument* ADocument) {
    const auto& peints = FProcedures->GetDocumentsHtmlDessines();
    return std::find(peints.begin(), peints.end(), ADocument) != peints.end() &&
           NotifierNoeudHtml(*ADocument, AX, AY, ARelache);
  });
}

bool TVeskListe::EstSurSaisieHtml(int32_t AX, int32_t AY) const {
  const auto& documents = FProcedures->GetDocumentsHtmlDessines();
  return std::any_of(documents.begin(), documents.end(), [&](const THtmlDocument* ADocument) {
    THtmlInLine* saisie = nullptr;
    return ADocument->HitTestInline(AX, AY, TypeHtmlsInLine{hiInput}, saisie) && saisie;
  });
}

THtmlInLine* TVeskListe::GetLienSurvole() const {
  if (!FLienSurvole) return nullptr;
  const auto& documents = FProcedures->GetDocumentsHtmlDessines();
  if (std::find(documents.begin(), documents.end(), FDocumentLienSurvole) == documents.end())
    return nullptr;
  const auto& noeuds = FDocumentLienSurvole->FlatChildNodes();
  return std::find(noeuds.begin(), noeuds.end(), FLienSurvole) != noeuds.end() ? FLienSurvole
                                                                               : nullptr;
}

bool TVeskListe::SurvolerHtml(int32_t AX, int32_t AY) {
  for (THtmlDocument* document : FProcedures->GetDocumentsHtmlDessines()) {
    THtmlContent* noeud = nullptr;
    if (!document->HitTest(AX, AY, noeud) || !noeud || noeud->GetURL().empty()) continue;
    if (THtmlInLine* lien = GetAHrefParent(noeud)) {
      // Drawn once, until the layer goes: moving along the link draws nothing more.
      if (lien != FLienSurvole || !FSurvolDessine) {
        EffacerSurvol();
        DessinerSurFenetre(
            [&](TCanvas& ACanvas) { DessinerLienSurvole(ACanvas, *document, *lien); });
        MarquerSurvol();
        ReinitialiserCelluleSurvol();
      }
      FDocumentLienSurvole = document;
      FLienSurvole = lien;
      AppliquerCurseur(crCurseurClic);
      return true;
    }
  }
  const bool survolait = FLienSurvole != nullptr;
  FLienSurvole = nullptr;
  FDocumentLienSurvole = nullptr;
  if (survolait) {
    EffacerSurvol();
    AppliquerCurseur(crDefault);
  }
  NotifierNoeudsHtml(AX, AY, false);
  return false;
}

void TVeskListe::DessinerLienSurvole(TCanvas& ACanvas, THtmlDocument& ADocument,
                                     THtmlInLine& ALien) {
  // The link's own boxes and those of the runs laid out inside it.
  TRect contour;
  for (THtmlContent* noeud : ADocument.FlatChildNodes())
    for (THtmlContent* p = noeud; p; p = p->GetParent()) {
      if (p != &ALien) continue;
      for (const TRect& rect : noeud->Rects())
        contour = IsRectEmpty(contour) ? rect : UnionRect(contour, rect);
      break;
    }
  if (IsRectEmpty(contour)) return;
  RemplirTranslucide(ACanvas, kOpaciteSurvol, contour, GetCouleurSelection(),
                     GetCouleurSelection());
}

void TVeskListe::SuivreLienSurvole(TListCoord ACell) {
  THtmlInLine* lien = GetLienSurvole();
  if (!lien) return;
  const String adresse = lien->GetURL();
  bool suivre = true;
  FListeHote->AvantNavigationHtml(ACell.X, ACell.Y, lien, suivre);
  // The address is data: the opener takes only web and mail addresses.
  if (suivre) OuvrirUrl(adresse);
}
