#pragma once

#include <memory>

#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Serialisation/Flux.h"

// A file as a formatter's stream. Opening raises the platform's EFOpenError or EFCreateError;
// AModeCreation is the mode of a created file.
class TFluxFichier : public TFlux {
 public:
  TFluxFichier(StringView AChemin, TypeOuvertureFichier AOuverture, TypePartageFichier APartage,
               uint32_t AModeCreation = 0666);
  explicit TFluxFichier(std::unique_ptr<TFichier> AFichier) : FFichier(std::move(AFichier)) {}

  TFichier& Fichier() { return *FFichier; }
  // The same stream over another open file, from its start.
  void ChangerFichier(std::unique_ptr<TFichier> AFichier) { FFichier = std::move(AFichier); }

  size_t Lire(void* ATampon, size_t ATaille) override { return FFichier->Lire(ATampon, ATaille); }
  size_t Ecrire(const void* ATampon, size_t ATaille) override {
    return FFichier->Ecrire(ATampon, ATaille);
  }
  uint64_t Position() const override { return FFichier->Position(); }
  void SetPosition(uint64_t APosition) override { FFichier->SetPosition(APosition); }
  uint64_t Taille() const override { return FFichier->Taille(); }

 private:
  std::unique_ptr<TFichier> FFichier;
};
