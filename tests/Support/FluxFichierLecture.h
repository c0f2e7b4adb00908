#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "CommunProduits/Serialisation/Flux.h"

// A read-only stream over a real file, whose reads can be made to fail past a given offset.
class TFluxFichierLecture final : public TFlux {
 public:
  explicit TFluxFichierLecture(const std::filesystem::path& AChemin)
      : FFichier(std::fopen(AChemin.c_str(), "rb")) {
    if (!FFichier) throw std::runtime_error("fopen");
  }
  ~TFluxFichierLecture() override { std::fclose(FFichier); }
  TFluxFichierLecture(const TFluxFichierLecture&) = delete;
  TFluxFichierLecture& operator=(const TFluxFichierLecture&) = delete;

  size_t Lire(void* ATampon, size_t ATaille) override {
    if (Position() + ATaille > FEchecApres) return 0;
    return std::fread(ATampon, 1, ATaille, FFichier);
  }
  size_t Ecrire(const void*, size_t) override { return 0; }
  uint64_t Position() const override { return static_cast<uint64_t>(std::ftell(FFichier)); }
  void SetPosition(uint64_t APosition) override {
    std::fseek(FFichier, static_cast<long>(APosition), SEEK_SET);
  }
  uint64_t Taille() const override {
    const long position = std::ftell(FFichier);
    std::fseek(FFichier, 0, SEEK_END);
    const long taille = std::ftell(FFichier);
    std::fseek(FFichier, position, SEEK_SET);
    return static_cast<uint64_t>(taille);
  }
  void EchouerApres(uint64_t AOctets) { FEchecApres = AOctets; }

 private:
  std::FILE* FFichier;
  uint64_t FEchecApres = UINT64_MAX;
};
