// The HTML viewer under the pointer: hover, node events, links and inputs, text selection and
// the in-place editors.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Marques.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"
#include "CommunProduits/Affichage/Widgets/OuvreurLiens.h"
#include "CommunProduits/Affichage/Widgets/VisionneuseHtml.h"
#include "CommunProduits/Affichage/Widgets/ZoneVisionneuse.h"

namespace {

// Passed to the hover timer when an input becomes hovered or is still under the pointer, when a
// mouse-over handler leaves an effect, and after a mouse-out event.
constexpr uint32_t kDelaiSurvol = 200;
constexpr uint32_t kDelaiEditeur = 50;
constexpr uint8_t kOpaciteEffet = 30;

// Callers dereference EnLigne() on the strength of a true answer, so the kinds listed here must
// stay inline elements.
bool EstSaisie(const THtmlContent* ANoeud) {
  return TestInLineType(ANoeud, TypeHtmlsInLine{hiInput, hiSelect, hiTextArea});
}

THtmlInLine* EnLigne(THtmlContent* ANoeud) { return dynamic_cast<THtmlInLine*>(ANoeud); }

// Empty text counts as blank too, because all_of is true on an empty range. A no-break space
// (U+00A0) lies above the space character and so counts as visible text.
bool EstBlanc(StringView ATexte) {
  return std::all_of(ATexte.begin(), ATexte.end(), [](char16_t c) { return c <= u' '; });
}

}  // namespace

// --- Selection

void TKzCustomHTMLViewer::EffacerSelection() {
  // {0, 0} means that no drag is under way, and the hover methods refuse to work until it is back.
  // It is reset with the runs before the two calls below, since those may repaint the overlays.
  // They repaint only if something was hovered, so a caller that needs the selection wiped from
  // view calls DessinerSurcouches itself.
  FDebutSelection = {0, 0};
  FRunsSelectionnes.clear();
  OublierLienSurvole();
  OublierSaisieSurvolee();
}

// Assigns the fields without dereferencing a node, unlike OublierSaisieSurvolee, which writes to
// the node and redraws it. It therefore also works when the nodes are already gone.
void TKzCustomHTMLViewer::OublierNoeuds() {
  FDebutSelection = {0, 0};
  FRunsSelectionnes.clear();
  FLienSurvole = nullptr;
  FSaisieSurvolee = nullptr;
  FBoutonEnfonce = nullptr;
  FNoeudSouris = FNoeudSurvol = FNoeudSortie = nullptr;
  FEffetNoeud = 0;
}

// Runs are taken whole: one that a line of the drag touches is in, all of it.
void TKzCustomHTMLViewer::CollecterSelection(TPoint AA, TPoint AB, TListTxtInfo& AListe) const {
  AListe.clear();
  // p1 is the upper point and p2 the lower. With equal Y the points are swapped whatever their X,
  // which is why the single-line test below uses min and max.
  const TPoint p1 = AA.Y < AB.Y ? AA : AB;
  const TPoint p2 = AA.Y < AB.Y ? AB : AA;
  const int32_t largeur = GetWidth();
  // The extra pixel keeps the band from being empty when the drag is purely horizontal, as an
  // empty band would intersect no run.
  const TRect bande{0, p1.Y, largeur, p2.Y + 1};
  // Goes from false to true at most once. At that moment the list is cleared, because what it
  // holds was chosen by the single-line rule.
  bool multiLigne = false;
  for (THtmlContent* noeud : FDocument.FlatChildNodes()) {
    auto* run = dynamic_cast<THtmlInLine*>(noeud);
    if (!run || run->InLineType() != hiText || run->GetTextAngle() != 0) continue;
    const std::vector<TRect>& rects = run->Rects();
    for (size_t i = 0; i < rects.size(); ++i) {
      const TRect& r = rects[i];
      // Rects() and TextArray() run in parallel: piece i of the text is drawn in rectangle i. A
      // rectangle without text is skipped.
      if (i >= run->TextArray().size() || EstBlanc(run->TextArray()[i])) continue;
      if (IsRectEmpty(IntersectRect(r, bande))) continue;
      const auto touche = [&r](int32_t AY, int32_t ADe, int32_t AA_) {
        return AY >= r.Top && AY < r.Bottom && r.Right > ADe && r.Left <= AA_;
      };
      // The touche tests ask whether the run lies on the row of the upper or the lower point;
      // apres1 and avant2 also check the side. Drag from (50,10) to (30,35) over rows 0-20 and
      // 20-40: a run spanning X 60-100 on the first row is in, as 100 > 50, and one spanning 0-40
      // is out. On the second row a run spanning 20-80 is in, as 20 <= 30.
      const bool touche1 = touche(p1.Y, 0, largeur);
      const bool apres1 = touche(p1.Y, p1.X, largeur);
      const bool touche2 = touche(p2.Y, 0, largeur);
      const bool avant2 = touche(p2.Y, 0, p2.X);
      // Rows strictly between the two points are taken at full width, wherever the drag began or
      // ended horizontally.
      const bool dedans = r.Top > bande.Top && r.Bottom < bande.Bottom;
      const bool multi = multiLigne || dedans || (touche1 != touche2);
      if (multi != multiLigne) AListe.clear();
      multiLigne = multi;
      const bool prendre =
          multiLigne ? (apres1 || avant2 || dedans)
                     : (r.Right >= std::min(p1.X, p2.X) && r.Left <= std::max(p1.X, p2.X));
      if (!prendre) continue;
      // Duplicates are recognised by rectangle alone, so a second run at the same place is not
      // added and its text is not copied twice.
      if (std::none_of(AListe.begin(), AListe.end(),
                       [&r](const TRectTextInfo& AInfo) { return AInfo.FTxtRect == r; }))
        AListe.push_back({run->TextArray()[i], r});
    }
  }
  // Document order need not be reading order. TexteSelectionne depends on this sort, because it
  // detects a new line by comparing each run with the one before it.
  std::stable_sort(AListe.begin(), AListe.end(),
                   [](const TRectTextInfo& A, const TRectTextInfo& B) {
                     return A.FTxtRect.Top != B.FTxtRect.Top ? A.FTxtRect.Top < B.FTxtRect.Top
                                                             : A.FTxtRect.Left < B.FTxtRect.Left;
                   });
}

// Runs with the same Top are joined without a separator, and a change of Top starts a new line:
// "a" and "b" at Top 0 followed by "c" at Top 20 give "ab", a line break, then "c".
String TKzCustomHTMLViewer::TexteSelectionne() const {
  String texte;
  const TRectTextInfo* precedent = nullptr;
  for (const TRectTextInfo& run : FRunsSelectionnes) {
    if (run.FTxtInfo.empty()) continue;
    if (precedent && precedent->FTxtRect.Top != run.FTxtRect.Top) texte += u"\r\n";
    texte += run.FTxtInfo;
    precedent = &run;
  }
  return texte;
}

void TKzCustomHTMLViewer::SelectionnerTout() {
  if (!FDocument.DocumentReady()) return;
  // Leaves FDebutSelection at {0, 0}, so the full selection does not count as a drag and hovering
  // goes on working.
  EffacerSelection();
  const TRect zone = FDocument.Rects().empty() ? FDocument.ZoneRect() : FDocument.Rects().front();
  CollecterSelection({zone.Left, zone.Top}, {zone.Right, zone.Bottom}, FRunsSelectionnes);
  DessinerSurcouches();
}

// --- Hover and node events

THtmlContent* TKzCustomHTMLViewer::ChercherNoeudGestionnaire(THtmlContent* ANoeud,
                                                             TypeGestionnaire AGenre) const {
  // Starts at the node itself and climbs to the root, so the nearest element with a non-empty
  // attribute wins. Null means that nobody on the way up handles this kind of event.
  for (THtmlContent* noeud = ANoeud; noeud; noeud = noeud->GetParent()) {
    const String& attribut = AGenre == gnClic     ? noeud->GetOnClick()
                             : AGenre == gnSurvol ? noeud->GetOnMouseOver()
                                                  : noeud->GetOnMouseOut();
    if (!attribut.empty()) return noeud;
  }
  return nullptr;
}

void TKzCustomHTMLViewer::DeclencherEvenementNoeud(TShiftState AShift, THtmlContent* ANoeud,
                                                   TypeGestionnaire AGenre) {
  switch (AGenre) {
    case gnClic:
      if (NodeOnMouseClick && !ANoeud->GetOnClick().empty())
        NodeOnMouseClick(this, AShift, ANoeud->GetOnClick(), ANoeud);
      break;
    case gnSurvol: {
      if (!NodeOnMouseOver || ANoeud->GetOnMouseOver().empty()) break;
      // Reset first so that the bits found afterwards come from this call of the handler. They
      // stay in the field, and SourisDeplacee uses them to know that a painted effect has to be
      // wiped.
      FEffetNoeud = 0;
      NodeOnMouseOver(this, AShift, ANoeud->GetOnMouseOver(), ANoeud, FEffetNoeud);
      if (FEffetNoeud & (Effet(noeSelection) | Effet(noeSelectionSkin))) {
        TRect r = ANoeud->ZoneRect();
        // If both bits are set, noeSelection decides the colour.
        const TColor couleur = (FEffetNoeud & Effet(noeSelection))
                                   ? GetCouleurSelection()
                                   : FDocument.Reglages().JeuCouleur.CouleurFoncee;
        const bool encadre = FEffetNoeud & Effet(noeEncadre);
        // The frame is drawn outside the node: {10, 10, 50, 30} becomes {7, 7, 52, 32}. Without
        // noeEncadre the area is filled as it is, with no border colour.
        if (encadre) r = {r.Left - 3, r.Top - 3, r.Right + 2, r.Bottom + 2};
        RemplirTranslucide(*FSurface->GetCanvas(), kOpaciteEffet, r, encadre ? couleur : clNone,
                           couleur);
      }
      // Timer numbers start at 1 and the array at 0, hence the subtraction.
      if (FEffetNoeud) FMinuteries[kTimerSurvol - 1]->Demarrer(kDelaiSurvol);
      break;
    }
    case gnSortie:
      if (!NodeOnMouseOut || ANoeud->GetOnMouseOut().empty()) break;
      NodeOnMouseOut(this, AShift, ANoeud->GetOnMouseOut(), ANoeud);
      FMinuteries[kTimerSurvol - 1]->Demarrer(kDelaiSurvol);
      break;
  }
}

// Without a handler the cursor is set directly, which saves the search for contents on each move.
// With one, the requested cursor is just a proposal and the handler's return value is used.
void TKzCustomHTMLViewer::DefinirCurseur(TCursor ACurseur, int32_t AX, int32_t AY) {
  if (!NodeOnCustomCursor) {
    FSurface->Cursor = ACurseur;
    return;
  }
  std::vector<THtmlBlock*> blocs;
  std::vector<THtmlInLine*> enLigne;
  FDocument.GetContentsAt({AX, AY}, blocs, enLigne);
  FSurface->Cursor = NodeOnCustomCursor(this, ACurseur, blocs, enLigne);
}

void TKzCustomHTMLViewer::DeclencherHitTest(const TKzHTMLViewerHitTestEvent& AEvenement,
                                            TShiftState AShift, int32_t AX, int32_t AY) {
  if (!AEvenement) return;
  std::vector<THtmlBlock*> blocs;
  std::vector<THtmlInLine*> enLigne;
  FDocument.GetContentsAt({AX, AY}, blocs, enLigne);
  AEvenement(this, AShift, blocs, enLigne);
}

// Returns true when the node is now the hovered link, new or unchanged, so that the caller may set
// the link cursor. It returns false during a drag, which keeps links from lighting up while text
// is being selected.
bool TKzCustomHTMLViewer::SurvolerLien(THtmlContent* ANoeud) {
  if (FDebutSelection != TPoint{0, 0}) return false;
  if (!ANoeud) {
    OublierLienSurvole();
    return false;
  }
  if (ANoeud != FLienSurvole) {
    OublierLienSurvole();
    FLienSurvole = ANoeud;
    DessinerSurcouches();
  }
  return true;
}

// Null means that the pointer has left the inputs. PlacerEditeur calls this too, after a click; by
// then SourisRelachee has reset FDebutSelection, so the drag test does not stop it.
void TKzCustomHTMLViewer::SurvolerSaisie(THtmlInLine* ASaisie) {
  if (FDebutSelection != TPoint{0, 0}) return;
  if (!ASaisie) return OublierSaisieSurvolee();
  if (ASaisie == FSaisieSurvolee) return;
  OublierSaisieSurvolee();
  FSaisieSurvolee = ASaisie;
  // The flag must be set before the redraw, since the node is drawn from its own state.
  ASaisie->Over = true;
  FDocument.ReDrawNode(*ASaisie);
  DessinerSurcouches();
  FMinuteries[kTimerSurvol - 1]->Demarrer(kDelaiSurvol);
}

void TKzCustomHTMLViewer::OublierLienSurvole() {
  if (!FLienSurvole) return;
  // Cleared before repainting, so that the overlays are drawn without the link.
  FLienSurvole = nullptr;
  DessinerSurcouches();
}

// Unlike a link, a hovered input carries its state in the node itself. The flag has to be taken
// back and the node redrawn while the pointer is still held.
void TKzCustomHTMLViewer::OublierSaisieSurvolee() {
  if (!FSaisieSurvolee) return;
  FSaisieSurvolee->Over = false;
  FDocument.ReDrawNode(*FSaisieSurvolee);
  FSaisieSurvolee = nullptr;
  DessinerSurcouches();
}

// --- Pointer

void TKzCustomHTMLViewer::SourisEnfoncee(TMouseButton AButton, TShiftState AShift, int32_t AX,
                                         int32_t AY) {
  try {
    // Comes before any hit test: it stores the text of an open editor and may reload the document,
    // so a node looked up earlier could be out of date.
    TerminerEdition();
    // A failure to take the focus is swallowed so that the press is still handled.
    try {
      if (CanFocus()) SetFocus();
    } catch (const Exception&) {
    }
    FBoutonEnfonce = nullptr;
    if (AButton == mbLeft) {
      if (FDebutSelection != TPoint{0, 0}) FSurface->CopierTampon();
      // The press point is kept twice. FDebutSelection is reset by later moves and clears, while
      // FPointAppui stays until the next press so that the release can tell a click from a drag.
      FDebutSelection = {AX, AY};
      FPointAppui = {AX, AY};
      FEditeurActif = nullptr;
      FSaisieSurvolee = nullptr;
      THtmlInLine* saisie = nullptr;
      if (FDocument.HitTestInline(AX, AY, TypeHtmlsInLine{hiInput}, saisie) && saisie &&
          !saisie->GetDisabled()) {
        // Remembered for each enabled input, though just the push-button kinds are drawn pressed.
        // SourisRelachee lifts whatever is stored here.
        FBoutonEnfonce = saisie;
        const TypeInputAttribute genre = saisie->InputType();
        if (genre == iaSubmit || genre == iaButton || genre == iaFlat) {
          saisie->SetDown(true);
          FDocument.ReDrawNode(*saisie);
          DessinerSurcouches();
        }
      }
    }
  } catch (...) {
    // The handlers are told of the press even when its processing failed, and the exception then
    // goes on to the caller.
    if (OnMouseDown) OnMouseDown(this, AButton, AShift, AX, AY);
    DeclencherHitTest(OnHitTestMouseDown, AShift, AX, AY);
    throw;
  }
  if (OnMouseDown) OnMouseDown(this, AButton, AShift, AX, AY);
  DeclencherHitTest(OnHitTestMouseDown, AShift, AX, AY);
}

void TKzCustomHTMLViewer::SourisDeplacee(TShiftState AShift, int32_t AX, int32_t AY) {
  // While an editor is open the viewer ignores moves altogether: no hover, no selection and no
  // OnMouseMove.
  if (FEditeurActif) return;
  if (FDebogueur) SuivreDansDebogueur(AX, AY);
  // Shared ending of the paths below; a new early return must go through it, or the move handlers
  // miss that move.
  const auto fin = [&] {
    DeclencherHitTest(OnHitTestMove, AShift, AX, AY);
    if (OnMouseMove) OnMouseMove(this, AShift, AX, AY);
  };
  if (AShift & ssLeft) {
    THtmlInLine* run = nullptr;
    if (FDocument.HitTestInline(AX, AY, TypeHtmlsInLine{hiText}, run) && run)
      for (const TRect& r : run->Rects())
        if (PtInRect(r, {AX, AY})) {
          // Runs are selected whole, so nothing is collected again while the pointer stays in the
          // text rectangle it last met.
          if (r == FDernierRun) return fin();
          FDernierRun = r;
          break;
        }
    if (SelectText && FDebutSelection != TPoint{0, 0} && FDebutSelection != TPoint{AX, AY}) {
      TListTxtInfo nouvelle;
      CollecterSelection(FDebutSelection, {AX, AY}, nouvelle);
      // Repaints the overlays only if the set of runs has really changed.
      if (nouvelle != FRunsSelectionnes) {
        FRunsSelectionnes = std::move(nouvelle);
        DessinerSurcouches();
      }
    }
    return fin();
  }
  // No left button means that no drag is under way, which lets the hover methods work again. The
  // selected runs are kept, so the text stays selected.
  FDebutSelection = {0, 0};
  FDernierRun = {};
  THtmlContent* noeud = nullptr;
  if (!FDocument.HitTest(AX, AY, noeud) || !noeud) {
    if (FSaisieSurvolee)
      OublierSaisieSurvolee();
    else
      OublierLienSurvole();
    FNoeudSouris = FNoeudSurvol = nullptr;
    if (FEffetNoeud) {
      FEffetNoeud = 0;
      DessinerSurcouches();
    }
    if (FNoeudSortie) {
      // The element left last still has its mouse-out event pending. It is sent before the pointer
      // is dropped, so it goes out once.
      DeclencherEvenementNoeud(0, FNoeudSortie, gnSortie);
      FNoeudSortie = nullptr;
    }
    DefinirCurseur(crDefault, AX, AY);
    return fin();
  }
  if (noeud == FSaisieSurvolee) {
    FMinuteries[kTimerSurvol - 1]->Demarrer(kDelaiSurvol);
    return fin();
  }
  const bool lien = !noeud->GetURL().empty();
  if (FSaisieSurvolee)
    OublierSaisieSurvolee();
  else if ((lien && noeud != FLienSurvole) || (!lien && FLienSurvole))
    OublierLienSurvole();
  // A link ends the move here, before the search for node handlers below.
  if (lien) {
    if (SurvolerLien(noeud)) DefinirCurseur(CursorEdit, AX, AY);
    return fin();
  }
  if (TestInLineType(noeud, TypeHtmlsInLine{hiText})) {
    if (SelectText) DefinirCurseur(crIBeam, AX, AY);
  } else if (FEditable && EstSaisie(noeud) && !EnLigne(noeud)->GetDisabled() &&
             !EnLigne(noeud)->IsReadOnly()) {
    DefinirCurseur(CursorEdit, AX, AY);
    SurvolerSaisie(EnLigne(noeud));
    return fin();
  } else {
    DefinirCurseur(crDefault, AX, AY);
  }
  // A text node stands for its parent, so moving between texts of one element does not count as a
  // change of node.
  if (TestInLineType(noeud, TypeHtmlsInLine{hiText}) && noeud->GetParent())
    noeud = noeud->GetParent();
  if (noeud != FNoeudSouris) {
    FNoeudSouris = noeud;
    THtmlContent* survol = ChercherNoeudGestionnaire(noeud, gnSurvol);
    if (survol != FNoeudSurvol) {
      FNoeudSurvol = survol;
      if (FEffetNoeud) {
        FEffetNoeud = 0;
        DessinerSurcouches();
      } else if (survol) {
        DeclencherEvenementNoeud(AShift, survol, gnSurvol);
      }
    }
    THtmlContent* sortie = ChercherNoeudGestionnaire(noeud, gnSortie);
    // Owners are compared, not the nodes under the pointer. Moving between two children of an
    // element that holds the attribute finds the same owner twice and sends nothing.
    if (FNoeudSortie && FNoeudSortie != sortie)
      DeclencherEvenementNoeud(AShift, FNoeudSortie, gnSortie);
    FNoeudSortie = sortie;
  }
  fin();
}

void TKzCustomHTMLViewer::SourisRelachee(TMouseButton AButton, TShiftState AShift, int32_t AX,
                                         int32_t AY) {
  // Any button released lifts the pressed look, wherever the pointer is by now.
  if (FBoutonEnfonce) {
    FBoutonEnfonce->SetDown(false);
    FDocument.ReDrawNode(*FBoutonEnfonce);
    DessinerSurcouches();
    FBoutonEnfonce = nullptr;
  }
  if (AButton == mbLeft) {
    // The tolerance is the system's double-click size at the form's DPI. With a value of 4, a
    // press at X 100 and a release at 104 is still a click.
    const int32_t dpi = PpiFiche(*this);
    const int32_t dx = GetSystemMetricsForDpi(SM_CXDOUBLECLK, dpi);
    const int32_t dy = GetSystemMetricsForDpi(SM_CYDOUBLECLK, dpi);
    const bool clic = std::abs(FPointAppui.X - AX) <= dx && std::abs(FPointAppui.Y - AY) <= dy;
    // Copied because EffacerSelection resets the field, while the test for OnHitTestClick still
    // needs the starting point.
    const TPoint debut = FDebutSelection;
    // A tiny drag may have picked up a run. It is dropped here, before the click test, which
    // requires an empty selection; a real drag that ends on a link thus does not open it.
    if (debut != TPoint{0, 0} && std::abs(debut.X - AX) <= dx && std::abs(debut.Y - AY) <= dy) {
      EffacerSelection();
      DessinerSurcouches();
    }
    THtmlContent* noeud = nullptr;
    if (FRunsSelectionnes.empty() && clic && FDocument.HitTest(AX, AY, noeud) && noeud)
      ClicSurNoeud(AShift, noeud);
    if (std::abs(debut.X - AX) < dx && std::abs(debut.Y - AY) < dy)
      DeclencherHitTest(OnHitTestClick, AShift, AX, AY);
  }
  if (OnMouseUp) OnMouseUp(this, AButton, AShift, AX, AY);
  DeclencherHitTest(OnHitTestMouseUp, AShift, AX, AY);
}

// A click that the node's kind does not finish goes on to its click handler.
void TKzCustomHTMLViewer::ClicSurNoeud(TShiftState AShift, THtmlContent* ANoeud) {
  if (EstSaisie(ANoeud)) {
    THtmlInLine& saisie = *EnLigne(ANoeud);
    // Nulled so that the test after the switch can tell whether PlacerEditeur really installed an
    // editor.
    FEditeurActif = nullptr;
    if (saisie.GetDisabled() || !FEditable) return;
    bool editeurOuvert = false;
    if (saisie.InLineType() == hiInput) {
      switch (saisie.InputType()) {
        case iaText:
          OuvrirEditeur(saisie);
          editeurOuvert = true;
          break;
        case iaSubmit:
        case iaButton:
        case iaFlat:
          DessinerSurcouches();
          if (OnButtonClick) OnButtonClick(this, &saisie);
          return;
        case iaCheckbox:
        case iaRadio:
        case iaToggleSwitch: {
          bool accepte = true;
          // A click on a radio button can only switch it on; the other two kinds are toggled. The
          // handler receives the new state before anything changes, and a refusal leaves the node
          // as it was and falls through to the click handler.
          const bool etat = saisie.InputType() == iaRadio || !saisie.GetChecked();
          if (OnCanCheck) OnCanCheck(this, &saisie, accepte, etat);
          if (!accepte) break;
          // The group is formed by name across the whole document. The others are cleared first,
          // so OnInlineChanged already sees the final state.
          if (saisie.InputType() == iaRadio)
            for (THtmlContent* autre : FDocument.FlatChildNodes())
              if (THtmlInLine* bouton = EnLigne(autre);
                  bouton && bouton != &saisie && bouton->GetName() == saisie.GetName()) {
                bouton->SetChecked(false);
                FDocument.ReDrawNode(*bouton);
              }
          saisie.SetChecked(etat);
          FDocument.ReDrawNode(saisie);
          DessinerSurcouches();
          if (OnInlineChanged) OnInlineChanged(this, &saisie);
          return;
        }
        default:
          break;
      }
    } else {
      OuvrirEditeur(saisie);
      editeurOuvert = true;
    }
    if (editeurOuvert && FEditeurActif) {
      try {
        if (FEditeurActif->CanFocus()) FEditeurActif->SetFocus();
        FMinuteries[kTimerEditeur - 1]->Demarrer(kDelaiEditeur);
      } catch (const Exception&) {
      }
    }
  } else if (!ANoeud->GetURL().empty()) {
    bool executer = true;
    // The handler is given the enclosing link element if there is one, otherwise the clicked node.
    // The address opened is that of the clicked node either way.
    THtmlContent* lien = GetAHrefParent(ANoeud);
    if (OnBeforeBrowse) OnBeforeBrowse(this, lien ? lien : ANoeud, executer);
    if (executer) OuvrirLienWidget(ANoeud->GetURL());
    return;
  }
  if (THtmlContent* gestionnaire = ChercherNoeudGestionnaire(ANoeud, gnClic))
    DeclencherEvenementNoeud(AShift, gestionnaire, gnClic);
}

void TKzCustomHTMLViewer::HintSurface(TObject* /*ASender*/, int32_t AX, int32_t AY, String& AHint) {
  AHint.clear();
  std::vector<THtmlContent*> noeuds;
  const auto& plats = FDocument.FlatChildNodes();
  // Goes from the last node to the first, so the latest one with a title supplies the hint. The
  // loop does not stop there, because OnHint receives every node under the pointer and may change
  // the text.
  for (auto noeud = plats.rbegin(); noeud != plats.rend(); ++noeud) {
    if (!PtInRect((*noeud)->ZoneRect(), {AX, AY})) continue;
    noeuds.push_back(*noeud);
    if (AHint.empty()) AHint = (*noeud)->GetTitle();
  }
  if (OnHint) OnHint(this, noeuds, AHint);
}

// --- In-place editors

void TKzCustomHTMLViewer::PoliceEditeur(TWinControl& AEditeur, THtmlInLine& ANoeud) {
  TFont& police = *AEditeur.GetFont();
  police.SetName(ANoeud.GetFontName().empty() ? GetFont()->GetName() : ANoeud.GetFontName());
  // A size of 0 means that the node sets none, and the viewer's own is used. The zoomed size is
  // cut, not rounded: 9 at a zoom of 1.5 gives 13.
  const int32_t taille = ANoeud.GetFontSize() != 0 ? ANoeud.GetFontSize() : GetFont()->GetSize();
  police.SetSize(static_cast<int32_t>(std::trunc(taille * FDocument.GetZoomFactor())));
  police.SetStyle(ANoeud.GetFontStyles() != 0 ? ANoeud.GetFontStyles() : GetFont()->GetStyle());
}

// Each editor is created at first use, hidden before it gets its parent so that it does not flash
// up, then reused for later nodes. Everything tied to the node must therefore be set again on each
// opening.
void TKzCustomHTMLViewer::OuvrirEditeur(THtmlInLine& ANoeud) {
  TypePrepareEdit preparation = peSelectEnd;
  if (ANoeud.InLineType() == hiInput) {
    if (!FEditeurTexte) {
      CreerComposantDans(FEditeurTexte, this);
      FEditeurTexte->Hide();
      FEditeurTexte->SetParent(this);
      FEditeurTexte->OnKeyDown = TKeyEvent(this, &TKzCustomHTMLViewer::ToucheEditeur);
    }
    PoliceEditeur(*FEditeurTexte, ANoeud);
    // Kept so that TerminerEdition can tell whether the user changed anything.
    FTexteInitial = ANoeud.GetValue();
    FEditeurTexte->SetText(FTexteInitial);
    FEditeurTexte->SetMaxLength(ANoeud.GetMaxLength());
    FEditeurTexte->SetReadOnly(ANoeud.IsReadOnly());
    if (OnPrepareEdit) OnPrepareEdit(this, &ANoeud, FEditeurTexte->GetText(), preparation);
    if (preparation == peEraseAll) FEditeurTexte->Clear();
    if (preparation == peSelectAll) FEditeurTexte->SelectAll();
    if (preparation == peSelectEnd) FEditeurTexte->SetSelStart(FEditeurTexte->GetText().size());
    PlacerEditeur(*FEditeurTexte, ANoeud);
  } else if (ANoeud.InLineType() == hiTextArea) {
    if (!FEditeurMemo) {
      CreerComposantDans(FEditeurMemo, this);
      FEditeurMemo->Hide();
      FEditeurMemo->SetParent(this);
      FEditeurMemo->SetScrollBars(ssVertical);
      FEditeurMemo->SetWordWrap(true);
      FEditeurMemo->WantTabs = false;
      FEditeurMemo->OnKeyDown = TKeyEvent(this, &TKzCustomHTMLViewer::ToucheEditeur);
    }
    PoliceEditeur(*FEditeurMemo, ANoeud);
    FTexteInitial = ANoeud.GetClearText();
    FEditeurMemo->SetText(FTexteInitial);
    // For a text area a maximum length of 0 means that nothing may be typed.
    FEditeurMemo->SetReadOnly(ANoeud.IsReadOnly() || ANoeud.GetMaxLength() == 0);
    FEditeurMemo->SetMaxLength(ANoeud.GetMaxLength());
    if (OnPrepareEdit) OnPrepareEdit(this, &ANoeud, FEditeurMemo->GetText(), preparation);
    // Placed before the caret is set, unlike the single-line editor: wrapping depends on the final
    // width, and so does the scrolling below.
    PlacerEditeur(*FEditeurMemo, ANoeud);
    if (preparation == peEraseAll) FEditeurMemo->Clear();
    if (preparation == peSelectAll) FEditeurMemo->SelectAll();
    if (preparation == peSelectEnd) {
      FEditeurMemo->SetSelStart(FEditeurMemo->GetText().size());
      FEditeurMemo->SetSelLength(0);
      // Asks for as many lines as the memo has, which is more than enough, as the control stops at
      // its last line.
      FEditeurMemo->Perform(EM_LINESCROLL, 0, FEditeurMemo->GetLines()->GetCount());
    }
  } else {
    if (!FEditeurListe) {
      CreerComposantDans(FEditeurListe, this);
      FEditeurListe->Hide();
      FEditeurListe->SetParent(this);
      FEditeurListe->OnClick = TNotifyEvent(this, &TKzCustomHTMLViewer::ChoisirOption);
    }
    PoliceEditeur(*FEditeurListe, ANoeud);
    TStrings& elements = *FEditeurListe->GetItems();
    elements.Clear();
    TCanvas& canvas = *FEditeurListe->GetCanvas();
    // Without this the widths would be measured in whatever font the canvas held before, not the
    // one the options are shown in.
    canvas.GetFont()->Assign(*FEditeurListe->GetFont());
    int32_t largeur = canvas.TextWidth(u"   ");
    for (const auto& enfant : ANoeud.GetChildNodes())
      if (THtmlInLine* option = EnLigne(enfant.get()); option && option->InLineType() == hiOption) {
        largeur = std::max(largeur, canvas.TextWidth(option->GetClearText()));
        elements.Add(option->GetClearText());
      }
    // Must come before PlacerEditeur, which reads this width and height. One row is added to the
    // count: four options of height 16 give 80.
    FEditeurListe->SetBounds(FEditeurListe->GetLeft(), FEditeurListe->GetTop(), largeur,
                             FEditeurListe->GetItemHeight() * (elements.GetCount() + 1));
    PlacerEditeur(*FEditeurListe, ANoeud);
  }
}

void TKzCustomHTMLViewer::PlacerEditeur(TWinControl& AEditeur, THtmlInLine& ANoeud) {
  SurvolerSaisie(&ANoeud);
  FEditeurActif = &AEditeur;
  FNoeudEdite = &ANoeud;
  const std::vector<TRect>& rects = ANoeud.Rects();
  if (!rects.empty()) {
    const int32_t position = GetPositionDefilement();
    // The text editor goes over the second rectangle of the input when there is one; the other
    // editors start from the first.
    TRect r = (&AEditeur == FEditeurTexte && rects.size() > 1) ? rects[1] : rects[0];
    // Node rectangles are in document coordinates: a top of 500 with the view scrolled by 300
    // lands at 200.
    r = OffsetRect(r, 0, -position);
    if (&AEditeur == FEditeurListe) {
      const int32_t p = ValeurSelonDPI(1, PpiFiche(*this));
      // The list opens under its box, at least as wide as the box as far as the window allows.
      // With a client width of 400, p = 1, a left edge of 300 and a width of 150, the right edge
      // moves from 450 to 398.
      r.Top = rects[0].Bottom - position;
      r.Bottom = r.Top + AEditeur.GetHeight();
      r.Right = r.Left +
                std::min(std::max(AEditeur.GetWidth(), rects[0].Width()), GetClientWidth() - 4 * p);
      if (r.Right + 2 * p > GetClientWidth()) r.Right = GetClientWidth() - 2 * p;
    }
    AEditeur.SetBoundsRect(r);
  }
  AEditeur.Show();
}

// Both keys end the edit through TerminerEdition, which stores the text. Enter in the memo is left
// alone so that it can insert a line, and zeroing the key keeps the control from handling it as
// well.
void TKzCustomHTMLViewer::ToucheEditeur(TObject* ASender, uint16_t& AKey, TShiftState /*AShift*/) {
  if (AKey == VK_ESCAPE || (AKey == VK_RETURN && ASender == FEditeurTexte)) {
    TerminerEdition();
    AKey = 0;
  }
}

void TKzCustomHTMLViewer::ChoisirOption(TObject* /*ASender*/) {
  const int32_t index = FEditeurListe->GetItemIndex();
  // Nothing is chosen, or the edit has already ended and there is no node to write to.
  if (index < 0 || !FNoeudEdite) return;
  OublierSaisieSurvolee();
  FNoeudEdite->SetClearText(FEditeurListe->GetItems()->Get(index));
  FDocument.ReDrawNode(*FNoeudEdite);
  FEditeurListe->Hide();
  FNoeudEdite = nullptr;
  DessinerSurcouches();
}

void TKzCustomHTMLViewer::TerminerEdition() {
  OublierSaisieSurvolee();
  bool taillePerdue = false;
  if (FEditeurActif && FEditeurActif->GetVisible()) {
    FMinuteries[kTimerEditeur - 1]->Arreter();
    THtmlInLine* noeud = FNoeudEdite;
    const bool texte = FEditeurActif == FEditeurTexte;
    if (noeud && (texte || FEditeurActif == FEditeurMemo)) {
      const String saisi = FEditeurActif->GetText();
      bool accepte = true;
      // The handler is asked only about a changed text. If it refuses, the node keeps its old
      // value and the editor is simply hidden further down.
      if (OnCanEdit && saisi != FTexteInitial) OnCanEdit(this, noeud, accepte, saisi);
      if (accepte) {
        const TRect avant = noeud->ZoneRect();
        if (texte)
          noeud->SetValue(saisi);
        else
          noeud->SetClearText(saisi);
        FDocument.ReDrawNode(*noeud);
        // A node whose area changed makes the layout around it stale, so a full reload replaces
        // the overlay repaint.
        taillePerdue = noeud->ZoneRect() != avant;
        FEditeurActif->Hide();
        // Cleared before OnInlineChanged, so that a handler that calls back into the viewer finds
        // no edit in progress.
        FEditeurActif = nullptr;
        if (!taillePerdue) DessinerSurcouches();
        if (OnInlineChanged) OnInlineChanged(this, noeud);
      }
    }
    if (FEditeurActif) FEditeurActif->Hide();
  }
  FEditeurActif = nullptr;
  FNoeudEdite = nullptr;
  // Left to the very end, once the handler has had the node and no field refers to the edit any
  // more.
  if (taillePerdue) Recharger();
}
