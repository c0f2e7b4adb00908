/*
 * Gives windows and controls their shared helpers for focus, dialog ownership, scrolling and
 * layout, working directly on the controls passed in and keeping no state between calls. The two
 * size functions call each other: a container measures its visible children, and each nested
 * container is measured with its own margins and padding added, down to containers without
 * children. Stacking is separate and sets positions and tab orders itself. Sizes and positions
 * count a control's margins only when it aligns with them, and a parent may replace its usual
 * client area through IClientRectAtypique.
 */
#include "CommunProduits/Affichage/Controles/AidesFiches.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "CommunProduits/Affichage/Controles/InterfaceClientRectAtypique.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"

namespace {

// Width the control takes in a band: 100 wide with margins of 3 on each side gives 106, or 100
// when AlignWithMargins is off.
int32_t LargeurControle(const TControl& AControl) {
  const TMargins& marges = AControl.GetMargins();
  return AControl.GetWidth() +
         (AControl.GetAlignWithMargins() ? marges.Left + marges.Right : 0);
}

int32_t HauteurControle(const TControl& AControl) {
  const TMargins& marges = AControl.GetMargins();
  return AControl.GetHeight() +
         (AControl.GetAlignWithMargins() ? marges.Top + marges.Bottom : 0);
}

bool EstModale(const TCustomForm& AFiche) { return (AFiche.GetFormState() & fsModal) != 0; }

// Writes ARect only when the control implements IClientRectAtypique; on false the caller's
// rectangle is untouched and must not be read.
bool RectAtypique(TWinControl& AControl, TRect& ARect) {
  const IPtr<IClientRectAtypique> atypique = Supports<IClientRectAtypique>(&AControl);
  if (!atypique) return false;
  ARect = atypique->GetClientRectAtypique();
  return true;
}

}  // namespace

// The tests come first because SetFocus raises on a control that cannot take the focus. The
// exception is still caught, so the result is read again from Focused() and not assumed.
bool FocaliserControle(TWinControl* AControl) {
  if (!AControl->Focused() && AControl->HandleAllocated() &&
      !(AControl->GetComponentState() & (csDestroying | csDesigning)) && AControl->Showing() &&
      AControl->GetEnabled() && AControl->CanFocus()) {
    try {
      AControl->SetFocus();
    } catch (const EInvalidOperation&) {
    }
  }
  return AControl->Focused();
}

// Screen forms are listed front to back, so a lower index is nearer the user. With the list A, B,
// main, where A and B are visible modal forms, rang is 2; the loop picks B, then A, and A is
// returned. If AExclue is A, B stays. When the main form is not in the list, rang ends at the
// count and every form is examined.
TCustomForm* GetFicheParenteDialogue(TCustomForm* AExclue) {
  TCustomForm* principale = Application()->GetMainForm();
  TScreen& ecran = *Screen();
  if (principale && principale->HandleAllocated()) {
    TCustomForm* parente = principale;
    int32_t rang = 0;
    while (rang < ecran.GetFormCount() && ecran.GetForms(rang) != principale) ++rang;
    // From the nearest form in front of the main form to the frontmost.
    for (int32_t i = rang - 1; i >= 0; --i) {
      TCustomForm* fiche = ecran.GetForms(i);
      if (fiche->HandleAllocated() && fiche != AExclue && fiche->GetVisible() && EstModale(*fiche))
        parente = fiche;
    }
    return parente;
  }
  TCustomForm* active = ecran.GetActiveForm();
  if (active && active != AExclue && active->GetVisible() && EstModale(*active)) return active;
  if (principale && principale->GetVisible()) return principale;
  return nullptr;
}

TComponent* GetProprietaireDialogue() {
  if (TCustomForm* parente = GetFicheParenteDialogue()) return parente;
  return Application();
}

// The walk stops at the first hidden parent. After a scrolling parent has moved the control into
// view, that parent becomes the target for the next one outward, since an outer box has to reveal
// the inner box.
void RendreControleVisible(TControl* AControl) {
  TControl* aMontrer = AControl;
  for (TWinControl* parent = AControl->GetParent(); parent && parent->GetVisible();
       parent = parent->GetParent()) {
    if (auto* defilant = dynamic_cast<TScrollingWinControl*>(parent)) {
      defilant->ScrollInView(aMontrer);
      aMontrer = defilant;
    }
  }
}

// Hidden children count for nothing. Example: a top band 30 high, a left band 100 by 200 and a
// client child 300 by 150 give a width of 100 + 300 = 400 and a height of 30 + max(200, 150) =
// 230.
TPoint CalculerTailleMinimaleConteneur(TWinControl* AControl, bool ASousConteneurs) {
  AControl->HandleNeeded();
  int32_t haut = 0, bas = 0, gauche = 0, droite = 0;
  int32_t bandeL = 0, bandeH = 0;
  TPoint client{0, 0};
  TPoint libre{0, 0};
  for (int32_t i = 0; i < AControl->GetControlCount(); ++i) {
    TControl& enfant = *AControl->GetControls(i);
    if (!enfant.GetVisible()) continue;
    switch (enfant.GetAlign()) {
      case alTop:
      case alBottom:
        (enfant.GetAlign() == alTop ? haut : bas) += HauteurControle(enfant);
        bandeL = LargeurControle(enfant);
        break;
      case alLeft:
      case alRight:
        (enfant.GetAlign() == alLeft ? gauche : droite) += LargeurControle(enfant);
        bandeH = HauteurControle(enfant);
        break;
      case alClient:
        client = {LargeurControle(enfant), HauteurControle(enfant)};
        break;
      case alNone:
        // A free child needs room up to its far edge, position included, so the largest edge is
        // kept and not a sum.
        libre.X = std::max(libre.X, enfant.GetBoundsRect().Right);
        libre.Y = std::max(libre.Y, enfant.GetBoundsRect().Bottom);
        break;
      default:
        break;
    }
  }
  // Second pass over the nested containers. It only raises the needs found above, so a container
  // that is now smaller than its content asks for the content's size.
  if (ASousConteneurs) {
    for (int32_t i = 0; i < AControl->GetControlCount(); ++i) {
      auto* enfant = dynamic_cast<TWinControl*>(AControl->GetControls(i));
      if (!enfant || !enfant->GetVisible() || enfant->GetControlCount() == 0) continue;
      const TPoint taille = TailleMinimaleExterieure(enfant, true);
      switch (enfant->GetAlign()) {
        case alTop:
        case alBottom:
          bandeL = std::max(bandeL, taille.X);
          break;
        case alLeft:
        case alRight:
          bandeH = std::max(bandeH, taille.Y);
          break;
        case alClient:
          client = {std::max(client.X, taille.X), std::max(client.Y, taille.Y)};
          break;
        default:
          break;
      }
    }
  }
  int32_t largeur = std::max(bandeL, gauche + client.X + droite);
  // With bands on both axes, side bands stand between the top and bottom ones, so their height
  // adds to haut and bas. Otherwise the larger of the two needs is enough.
  int32_t hauteur = (gauche > 0 || droite > 0) && (haut > 0 || bas > 0)
                        ? haut + std::max(bandeH, client.Y) + bas
                        : std::max(bandeH, haut + client.Y + bas);
  if (libre.X != 0 || libre.Y != 0) {
    TRect atypique;
    // Free children are placed in the parent's coordinates, so the corner of an atypical client
    // area is taken off to leave the extent inside it.
    const TPoint origine = RectAtypique(*AControl, atypique) ? atypique.TopLeft() : TPoint{0, 0};
    largeur = std::max(largeur, std::max(bandeL, libre.X - origine.X));
    hauteur = std::max(hauteur, std::max(bandeH, libre.Y - origine.Y));
  }
  return {largeur, hauteur};
}

TPoint TailleMinimaleExterieure(TWinControl* AControl, bool ASousConteneurs) {
  TPoint taille = CalculerTailleMinimaleConteneur(AControl, ASousConteneurs);
  if (AControl->GetAlignWithMargins()) {
    const TMargins& marges = AControl->GetMargins();
    taille.X += marges.Left + marges.Right;
    taille.Y += marges.Top + marges.Bottom;
  }
  const TPadding& remplissage = AControl->GetPadding();
  taille.X += remplissage.Left + remplissage.Right;
  taille.Y += remplissage.Top + remplissage.Bottom;
  return taille;
}

// Null and parentless entries are dropped first. The rest must share one parent and one edge
// alignment, otherwise nothing moves and 0 is returned.
int32_t EmpilerControlesAlignes(std::span<TControl* const> AControls) {
  std::vector<TControl*> controles;
  for (TControl* controle : AControls)
    if (controle && controle->GetParent()) controles.push_back(controle);
  if (controles.empty()) return 0;
  const TAlign alignement = controles.front()->GetAlign();
  TWinControl* parent = controles.front()->GetParent();
  for (const TControl* controle : controles)
    if (controle->GetParent() != parent || controle->GetAlign() != alignement ||
        alignement == alNone || alignement == alClient)
      return 0;
  parent->HandleNeeded();
  int32_t position = 0;
  TRect atypique;
  const TPadding& remplissage = parent->GetPadding();
  const bool estAtypique = RectAtypique(*parent, atypique);
  switch (alignement) {
    case alTop:
      position = estAtypique ? atypique.Top : remplissage.Top;
      break;
    case alBottom:
      position = estAtypique ? atypique.Bottom : parent->GetClientHeight() - remplissage.Bottom;
      break;
    case alLeft:
      position = estAtypique ? atypique.Left : remplissage.Left;
      break;
    default:
      position = estAtypique ? atypique.Right : parent->GetClientWidth() - remplissage.Right;
      break;
  }
  // The stack takes over the lowest tab order among its visible windowed controls and numbers them
  // upwards from there. Hidden controls keep their place and order, and controls without a window
  // use no number.
  int32_t ordre = std::numeric_limits<int32_t>::max();
  for (TControl* controle : controles)
    if (auto* fenetre = dynamic_cast<TWinControl*>(controle); fenetre && fenetre->GetVisible())
      ordre = std::min(ordre, fenetre->GetTabOrder());
  // Top and left stacks advance from the near edge, bottom and right ones walk back from the far
  // edge. Starting at 4, two top controls 20 high with margins of 3 land at 7 and 33, and the
  // function returns 56.
  for (TControl* controle : controles) {
    if (!controle->GetVisible()) continue;
    if (auto* fenetre = dynamic_cast<TWinControl*>(controle)) fenetre->SetTabOrder(ordre++);
    const TMargins& marges = controle->GetMargins();
    const bool avecMarges = controle->GetAlignWithMargins();
    switch (alignement) {
      case alTop:
        controle->SetTop(position + (avecMarges ? marges.Top : 0));
        position = controle->GetTop() + controle->GetHeight() + (avecMarges ? marges.Bottom : 0);
        break;
      case alBottom:
        controle->SetTop(position - controle->GetHeight() - (avecMarges ? marges.Bottom : 0));
        position = controle->GetTop() - (avecMarges ? marges.Top : 0);
        break;
      case alLeft:
        controle->SetLeft(position + (avecMarges ? marges.Left : 0));
        position = controle->GetLeft() + controle->GetWidth() + (avecMarges ? marges.Right : 0);
        break;
      default:
        controle->SetLeft(position - controle->GetWidth() - (avecMarges ? marges.Right : 0));
        position = controle->GetLeft() - (avecMarges ? marges.Left : 0);
        break;
    }
  }
  return position;
}
