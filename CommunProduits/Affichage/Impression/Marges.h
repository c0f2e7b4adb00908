#pragma once

#include <array>
#include <cstdint>

#include "CommunProduits/Affichage/Impression/ConvertisseurUnites.h"

// Four lengths in one unit: position 0 left, 1 top, 2 right, 3 bottom (even positions horizontal).
// The descendants name the positions they use. Conversions to pixels and millimetres go through
// ConvertisseurCourant, which must be set.
class TMargesBase {
 public:
  TMargesBase() = default;
  TMargesBase(double AGauche, double AHaut, double ADroite, double ABas)
      : Vals{AGauche, AHaut, ADroite, ABas} {}

  void Assign(const TMargesBase& ASource) {
    Vals = ASource.Vals;
    Unite = ASource.Unite;
  }

  // The value of position AIndice in pixels of ConvertisseurCourant's device; 0 for an unknown
  // unit.
  int32_t EnPixels(int32_t AIndice) const;
  // Makes the whole object pixels: the other values keep their numbers.
  void SetEnPixels(int32_t AIndice, int32_t APixels);
  // AValeur, in this object's unit, in millimetres; 0 for an unknown unit.
  TypeMillimetres EnMillimetres(double AValeur, bool AHorizontal) const;

  std::array<double, 4> Vals{};
  TypeUniteImp Unite = impCentimetre;
};

class TMarges : public TMargesBase {
 public:
  using TMargesBase::TMargesBase;

  double Gauche() const { return Vals[0]; }
  double Haut() const { return Vals[1]; }
  double Droite() const { return Vals[2]; }
  double Bas() const { return Vals[3]; }
  void SetGauche(double AValeur) { Vals[0] = AValeur; }
  void SetHaut(double AValeur) { Vals[1] = AValeur; }
  void SetDroite(double AValeur) { Vals[2] = AValeur; }
  void SetBas(double AValeur) { Vals[3] = AValeur; }

  int32_t GaucheEnPixels() const { return EnPixels(0); }
  int32_t HautEnPixels() const { return EnPixels(1); }
  int32_t DroiteEnPixels() const { return EnPixels(2); }
  int32_t BasEnPixels() const { return EnPixels(3); }
  void SetGaucheEnPixels(int32_t APixels) { SetEnPixels(0, APixels); }
  void SetHautEnPixels(int32_t APixels) { SetEnPixels(1, APixels); }
  void SetDroiteEnPixels(int32_t APixels) { SetEnPixels(2, APixels); }
  void SetBasEnPixels(int32_t APixels) { SetEnPixels(3, APixels); }

  TypeMillimetres GaucheEnMillimetres() const { return EnMillimetres(Vals[0], true); }
  TypeMillimetres HautEnMillimetres() const { return EnMillimetres(Vals[1], false); }
  TypeMillimetres DroiteEnMillimetres() const { return EnMillimetres(Vals[2], true); }
  TypeMillimetres BasEnMillimetres() const { return EnMillimetres(Vals[3], false); }
};

// One vertical distance (position 1).
class TMargeVerticale : public TMargesBase {
 public:
  TMargeVerticale() = default;
  explicit TMargeVerticale(double AVertical) : TMargesBase(0, AVertical, 0, 0) {}
  double Vertical() const { return Vals[1]; }
  void SetVertical(double AValeur) { Vals[1] = AValeur; }
};

// Gutters between blocks or copies (positions 0 and 1).
class TGouttieres : public TMargesBase {
 public:
  TGouttieres() = default;
  TGouttieres(double AHorizontal, double AVertical) : TMargesBase(AHorizontal, AVertical, 0, 0) {}
  double Horizontal() const { return Vals[0]; }
  double Vertical() const { return Vals[1]; }
  void SetHorizontal(double AValeur) { Vals[0] = AValeur; }
  void SetVertical(double AValeur) { Vals[1] = AValeur; }
};

// Header and footer heights (positions 1 and 3).
class TMargesHautEtBas : public TMargesBase {
 public:
  TMargesHautEtBas() = default;
  TMargesHautEtBas(double AHaut, double ABas) : TMargesBase(0, AHaut, 0, ABas) {}
  double Haut() const { return Vals[1]; }
  double Bas() const { return Vals[3]; }
  void SetHaut(double AValeur) { Vals[1] = AValeur; }
  void SetBas(double AValeur) { Vals[3] = AValeur; }
};
