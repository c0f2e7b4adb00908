#pragma once

// A progress factory without windows, registered for the time of a test: a journal's loading then
// pumps no messages, so that a test's modal steps run in the form's own loop.

#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "tests/CommunProduits/Communication/Rappels/ProgressionsEssai.h"

class TFabriqueProgressionMuette final
    : public TImplemente<TObjetInterfacable, IFabriqueProgression> {
 public:
  TFabriqueProgressionMuette() : TImplemente(true) {}
  IPtr<IFabriqueProgressionAsync> GetFabriqueAsync() override { return nullptr; }
  IPtr<IProgression> Creer(TKzPatienceOptions, const String&) override {
    ++Creees;
    return CreerReference<IProgression, ProgressionsEssai::TProgressionEssai>();
  }
  int32_t Creees = 0;
};

class TProgressionMuetteEnregistree {
 public:
  TProgressionMuetteEnregistree() {
    TSingletonDictionnaireExtensions::AjouterExtension(IFabriqueProgression::IID,
                                                       IPtr<IFabriqueProgression>(Fabrique));
  }
  ~TProgressionMuetteEnregistree() {
    TSingletonDictionnaireExtensions::SupprimerExtension(IFabriqueProgression::IID);
  }
  TProgressionMuetteEnregistree(const TProgressionMuetteEnregistree&) = delete;
  TProgressionMuetteEnregistree& operator=(const TProgressionMuetteEnregistree&) = delete;

  IPtr<TFabriqueProgressionMuette> Fabrique = CreerReference<TFabriqueProgressionMuette>();
};
