/*
 * Tells what a control really shows by asking its window and comparing rectangles in screen
 * coordinates, where a control and its parent can be measured together. The chain runs from the
 * client rectangle, through its growth to the scroll ranges, to the containment test against the
 * parent. GetHandle is reached only after HandleAllocated has confirmed that the window exists. A
 * null control answers false wherever a pointer is taken.
 */
#include "console/outils/VisibiliteControles.h"

#include <algorithm>

#include "CommunProduits/Affichage/Plateforme/FenetresAuxiliaires.h"

namespace {

// Shared edges count as inside: with a parent ending at 100, a control ending at 100 is contained
// and one ending at 101 is not.
bool Contient(const TRect& AExterieur, const TRect& AInterieur) {
  return AInterieur.Left >= AExterieur.Left && AInterieur.Top >= AExterieur.Top &&
         AInterieur.Right <= AExterieur.Right && AInterieur.Bottom <= AExterieur.Bottom;
}

}  // namespace

TRect RectEcranClient(const TControl& AControle) {
  const TPoint origine = AControle.GetClientOrigin();
  const TRect client = AControle.GetClientRect();
  return {origine.X, origine.Y, origine.X + client.Width(), origine.Y + client.Height()};
}

bool EstReellementVisible(const TControl* AControle) {
  if (!AControle) return false;
  const auto* fenetre = dynamic_cast<const TWinControl*>(AControle);
  // A windowless control is judged by its parent's window alone; its own Visible property is not
  // consulted here.
  if (!fenetre) fenetre = AControle->GetParent();
  if (!fenetre || !fenetre->HandleAllocated()) return false;
  // IsWindowVisible also requires the ancestor windows to be visible, so a control in a hidden
  // parent answers false.
  return IsWindowVisible(const_cast<TWinControl*>(fenetre)->GetHandle());
}

bool EstDesynchroniseVcl(const TControl* AControle) {
  auto* fenetre = const_cast<TWinControl*>(dynamic_cast<const TWinControl*>(AControle));
  if (!fenetre || !fenetre->HandleAllocated()) return false;
  // Enabled is not compared: the layer never carries it to the window, whose enabled state
  // follows instead the forms a modal window disables, so every control would be marked.
  return IsWindowVisible(fenetre->GetHandle()) != fenetre->GetVisible();
}

bool GetRectEcranVisible(const TWinControl* AControle, TRect& ARect) {
  // Emptied before the tests, so that a false answer never leaves the caller's old rectangle in
  // place.
  ARect = {};
  if (!AControle || !AControle->HandleAllocated() ||
      !IsWindowVisible(const_cast<TWinControl*>(AControle)->GetHandle()))
    return false;
  ARect = RectEcranVisible(*const_cast<TWinControl*>(AControle));
  return true;
}

TRect RectEcranVisible(TWinControl& AControle) {
  return RectEcranVisible(AControle, RectEcranClient(AControle));
}

TRect RectEcranVisible(TWinControl& AControle, const TRect& ARectClient) {
  TRect rect = ARectClient;
  if (auto* defilant = dynamic_cast<TScrollingWinControl*>(&AControle)) {
    // The range can only enlarge the rectangle: a height of 300 with a range of 800 becomes 800,
    // while a range of 200 leaves 300.
    if (const TControlScrollBar* barre = defilant->GetVertScrollBar(); barre->IsScrollBarVisible())
      rect.Bottom = rect.Top + std::max(rect.Height(), barre->GetRange());
    if (const TControlScrollBar* barre = defilant->GetHorzScrollBar(); barre->IsScrollBarVisible())
      rect.Right = rect.Left + std::max(rect.Width(), barre->GetRange());
  }
  return rect;
}

bool EstHorsParent(const TControl* AControle) {
  if (!AControle || !AControle->GetVisible() || !AControle->GetParent()) return false;
  TRect parent;
  // Under a parent that is not shown there is nothing to overflow, so the answer is false.
  if (!GetRectEcranVisible(AControle->GetParent(), parent)) return false;
  return EstHorsRectParent(*AControle, parent);
}

bool EstHorsRectParent(const TControl& AControle, const TRect& ARectParent) {
  return AControle.GetVisible() && !Contient(ARectParent, RectEcranClient(AControle));
}

bool EstHorsRectParent(const TControl& AControle, const TRect& ARectParent, const TRect& ARect) {
  return AControle.GetVisible() && !Contient(ARectParent, ARect);
}

String TexteAscendanceClasse(const TObject& AObjet, StringView AClasseArret) {
  const TClasse* classe = &AObjet.ClasseType();
  String texte = classe->Nom;
  // The walk starts at the parent, so the object's own class is written even if it is
  // AClasseArret; a name never met lets the walk run to the root.
  for (classe = classe->Parent; classe && StringView(classe->Nom) != AClasseArret;
       classe = classe->Parent)
    texte += u" > " + String(classe->Nom);
  return texte;
}
