#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Plateforme/Moniteurs.h"
#include "CommunProduits/Application/DossierSpecial.h"
#include "CommunProduits/Systeme/Registre.h"

// Forms' placement kept in the user's key store from one run to the next: saved when a form
// closes, restored when it shows, always on a visible monitor and centred when nothing valid was
// kept. Nothing is kept until a store is configured; the console configures none. Main thread.
//
// One value per form, under the root key + "Windows" + "\" + each sub-key, named after the form's
// class and the caller's suffix: "%d;%d;%d;%d;%d", maximised (1 or 0), then Top, Left, Bottom and
// Right of its normal rectangle on the screen.

// The store and the root key below which values are written (ending with "\").
void ConfigurerPlacementFiches(std::unique_ptr<TRegistre> ARegistre, const String& ACleRacine);
// No store any more.
void AnnulerPlacementFiches();

struct TPlacementFiche {
  TRect Rect;
  bool Maximise = false;
  // The monitor holding the rectangle's top-left corner; null when none does.
  TMonitor* Moniteur = nullptr;
};

void SauverPositionFiche(TKzSkinForm& AForm, std::span<const String> ASousCles,
                         const String& ASuffixe);
// AMode 1 centres on the main form's monitor keeping the form's size, AMode 2 on a monitor at
// 80 percent of its work area; other modes keep the rectangle.
void RestaurerPositionFiche(TKzSkinForm& AForm, std::span<const String> ASousCles,
                            const String& ASuffixe, uint8_t AMode);
// False without store, without value or with a partial one: exactly five fields split on ";",
// no blanks, the first a Boolean (an integer, or "True" or "False"), the others integers.
// APlacement is zeroed first.
bool LirePositionFiche(const TKzSkinForm& AForm, std::span<const String> ASousCles,
                       const String& ASuffixe, TPlacementFiche& APlacement);
void CentrerSurMoniteur(TRect& ARect, const TMonitor& AMonitor, const TKzSkinForm& AForm,
                        uint8_t AMode);

// The special-folder service of the extension dictionary; when it is missing, null with
// AAutoriserNil, else the dictionary's error.
IPtr<IDossierSpecial> GetDossierSpecial(bool AAutoriserNil);
