/*
 * Takes input away from the application's open forms and gives it back later. Desactiver scans the
 * screen's forms, keeping the handles of those to disable and the position of the active one;
 * Reactiver works from that list and empties it. Running Reactiver on an empty list therefore does
 * nothing, which lets the destructor call it whatever happened before.
 */
#include "CommunProduits/Affichage/Dialogues/DesactivateurFenetres.h"

#include "CommunProduits/Affichage/Controles/InterfacesAttente.h"
#include "CommunProduits/Affichage/Noyau/Fenetres.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"

namespace {

bool ADesactiver(TCustomForm& AFiche) {
  if (!AFiche.GetVisible() || !AFiche.HandleAllocated()) return false;
  // A window already disabled is left out, or Reactiver would enable one that something else had
  // disabled.
  if (!IsWindowEnabled(AFiche.GetHandle())) return false;
  const auto requete = Supports<IRequeteFenetreDesactivable>(&AFiche);
  return !requete || !requete->NePasDesactiver();
}

}  // namespace

void TDesactivateurFenetres::Desactiver() {
  FFenetres.clear();
  FPositionActive = -1;
  TScreen* ecran = Screen();
  for (int32_t i = 0; i < ecran->GetFormCount(); ++i) {
    TCustomForm* fiche = ecran->GetForms(i);
    if (!ADesactiver(*fiche)) continue;
    if (fiche->GetActive()) FPositionActive = static_cast<int32_t>(FFenetres.size());
    FFenetres.push_back(fiche->GetHandle());
  }
  // Disabled after the scan, so GetActive is read before any window has changed.
  for (HWND fenetre : FFenetres) EnableWindow(fenetre, false);
}

void TDesactivateurFenetres::Reactiver() {
  for (auto it = FFenetres.rbegin(); it != FFenetres.rend(); ++it) {
    if (IsWindow(*it)) EnableWindow(*it, true);
  }
  if (FPositionActive >= 0 && IsWindow(FFenetres[FPositionActive])) {
    SetActiveWindow(FFenetres[FPositionActive]);
  }
  FFenetres.clear();
  FPositionActive = -1;
}

IPtr<IDesactivateurFenetres> CreerDesactivateurFenetres() {
  return CreerReference<IDesactivateurFenetres, TDesactivateurFenetres>();
}
