/*
 * Converts sizes written for 96 dpi to the dpi in use, and keeps sizes that follow a control
 * between monitors. The current dpi comes from the main form or, without an application or main
 * form, from the screen; a control's dpi comes from the first form on its parent chain, with the
 * current dpi as fallback. TypeTailleDPI stores a size with the dpi at which it was set and
 * rescales on reading, so the stored value never drifts through repeated conversion.
 */
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"

namespace {

TCustomForm* FichePrincipale() {
  TApplication* application = Application();
  return application ? application->GetMainForm() : nullptr;
}

int32_t SelonPPI(int32_t AValeur, int32_t APPIStocke, const TControl* AControle) {
  // Zero marks an unknown dpi, and returning here also keeps the division below from dividing by
  // zero.
  if (APPIStocke == 0) return AValeur;
  return static_cast<int32_t>(static_cast<double>(PPIControle(AControle)) * AValeur / APPIStocke);
}

}  // namespace

int32_t ValeurSelonDPI(int32_t AValeur, int32_t ADpi) {
  // The cast truncates: 5 at 120 dpi gives 6.25, hence 6.
  return static_cast<int32_t>(static_cast<double>(AValeur * ADpi) / USER_DEFAULT_SCREEN_DPI);
}

int32_t DPICourant() {
  if (const TCustomForm* fiche = FichePrincipale()) return fiche->GetCurrentPPI();
  return Screen()->GetPixelsPerInch();
}

int32_t ValeurSelonDPICourant(int32_t AValeur) { return ValeurSelonDPI(AValeur, DPICourant()); }

int32_t Valeur20SelonDPI() { return ValeurSelonDPICourant(20); }

bool EstHautDPI() { return DPICourant() > USER_DEFAULT_SCREEN_DPI; }

int32_t LargeurSelonChiffrePolice(int32_t AValeur) {
  if (!EstHautDPI()) return AValeur;
  TFont police;
  InitialiserPoliceDefaut(&police);
  const int32_t hauteurZero = TailleTexteAuDPI(&police, u"0", DPICourant()).cy;
  return static_cast<int32_t>(static_cast<double>(AValeur) * hauteurZero / 14);
}

int32_t HauteurCocheMenu() {
  const TCustomForm* fiche = FichePrincipale();
  return GetSystemMetricsForDpi(SM_CYMENUCHECK, fiche ? fiche->GetCurrentPPI() : DPICourant());
}

int32_t PPIControle(const TControl* AControle) {
  // The walk starts at the control itself, so a form answers with its own dpi; a null control goes
  // straight to the fallback.
  for (const TControl* controle = AControle; controle; controle = controle->GetParent())
    if (const auto* fiche = dynamic_cast<const TCustomForm*>(controle))
      return fiche->GetCurrentPPI();
  return DPICourant();
}

TypeTailleDPI TypeTailleDPI::Create(const TControl* AControle) {
  const int32_t ppi = PPIControle(AControle);
  return {ppi, ppi, 0, 0, AControle};
}

void TypeTailleDPI::SetLargeur(int32_t AValeur) {
  Largeur = AValeur;
  PPILargeur = PPIControle(Controle);
}

void TypeTailleDPI::SetHauteur(int32_t AValeur) {
  Hauteur = AValeur;
  PPIHauteur = PPIControle(Controle);
}

int32_t TypeTailleDPI::GetLargeur() const { return SelonPPI(Largeur, PPILargeur, Controle); }

int32_t TypeTailleDPI::GetHauteur() const { return SelonPPI(Hauteur, PPIHauteur, Controle); }
