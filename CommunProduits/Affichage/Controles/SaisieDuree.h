#pragma once

#include "CommunProduits/Affichage/Controles/ChampsSaisie.h"
#include "CommunProduits/Objets/Durees/SaisieHoraire.h"

class TKzPanelEdit;

// A duration or a time of day edited in place over a panel edit: typed in hours and minutes, in
// hundredths of an hour or as a number of steps, read by TSaisieHoraire, checked against its
// bounds (the maximum excluded) and given back in days. Main thread.

// The indefinite duration: the NaN with bits $FFF8000000000000.
double DureeIndefinieSaisie();

class TChampsSaisieDuree : public TChampsSaisie<TKzEdit> {
 public:
  KZ_CLASSE(TChampsSaisieDuree, TKzEdit)
  TChampsSaisieDuree(TCleComposant ACle, TComponent* AOwner);

  void Configurer(double ADureeMin, double ADureeMax, double ADureeSequence,
                  TypeOptionsSaisieDuree AOptions);
  // An empty text, when allowed, is valid (ADuree untouched).
  TSaisieHoraire::TypeErreurSaisieHoraire Valider(double& ADuree);
  void AfficherErreur(TSaisieHoraire::TypeErreurSaisieHoraire AErreur);

  bool Heure() const { return FOptions.Contient(TypeOptionSaisieDuree::SD_TraitementHeure); }
  bool VideAutorise() const;

 protected:
  void KeyPress(char16_t& AKey) override;

 private:
  double FDureeMin = 0;
  double FDureeMax = 0;
  double FDureeSequence = 0;
  TypeOptionsSaisieDuree FOptions;
};

// The edit over ARect of AControle. False when another edit was running (asked to end), when
// cancelled or on an error; ADuree is then, or when the text is empty, 0 or the indefinite value
// with SD_AutoriserValeurIndefinie. Bounds beyond ±20000 days are clamped.
bool SaisirDureeDynamique(TKzPanelEdit* AControle, const TRect& ARect, double ADureeMin,
                          double ADureeMax, double ADureeSequence,
                          TypeToucheDeValidation& AToucheFinale, double& ADuree,
                          TypeOptionsSaisieDuree AOptions);
// A time of day between 0 and 1 day; AHeure and its text ("09h30") given back whatever the result.
// The field validates with Enter or Tab: AFonctionValidation is not used.
bool SaisirHeureDynamique(TKzPanelEdit* AControle, const TRect& ARect,
                          const TypeFonctionValidationSaisie& AFonctionValidation,
                          TypeToucheDeValidation& AToucheFinale, double& AHeure, String& ATexte);
// Over the panel edit's time rectangle.
bool SaisirHeureFacade(TKzPanelEdit* AControle,
                       const TypeFonctionValidationSaisie& AFonctionValidation,
                       TypeToucheDeValidation& AToucheFinale, double& AHeure, String& ATexte);
