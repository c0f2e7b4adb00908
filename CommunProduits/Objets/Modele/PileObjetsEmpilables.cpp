#include "CommunProduits/Objets/Modele/PileObjetsEmpilables.h"

TPileObjetsEmpilables::~TPileObjetsEmpilables() {
  if (!EstVide()) Vider(true);
}

void TPileObjetsEmpilables::Empiler(TObjetEmpilable* AObjetEmpilable) {
  if (!AObjetEmpilable) return;
  AObjetEmpilable->FSuivant = nullptr;
  if (FDernierObjetEmpilable)
    FDernierObjetEmpilable->FSuivant = AObjetEmpilable;
  else
    FPremierObjetEmpilable = AObjetEmpilable;
  FDernierObjetEmpilable = AObjetEmpilable;
}

bool TPileObjetsEmpilables::TryDepiler(TObjetEmpilable*& AObjetEmpilable,
                                       const TObjetEmpilable* APasLui) {
  if (!FPremierObjetEmpilable || FPremierObjetEmpilable == APasLui) return false;
  AObjetEmpilable = FPremierObjetEmpilable;
  FPremierObjetEmpilable = AObjetEmpilable->FSuivant;
  AObjetEmpilable->FSuivant = nullptr;
  if (!FPremierObjetEmpilable) FDernierObjetEmpilable = nullptr;
  return true;
}

void TPileObjetsEmpilables::Vider(bool ADetruireObjets) {
  TObjetEmpilable* objet = nullptr;
  while (TryDepiler(objet)) {
    if (ADetruireObjets) Detruire(objet);
  }
}

void TPileObjetsEmpilables::TransfererDepuis(TPileObjetsEmpilables& APile) {
  if (APile.EstVide()) return;
  if (FDernierObjetEmpilable)
    FDernierObjetEmpilable->FSuivant = APile.FPremierObjetEmpilable;
  else
    FPremierObjetEmpilable = APile.FPremierObjetEmpilable;
  FDernierObjetEmpilable = APile.FDernierObjetEmpilable;
  APile.FPremierObjetEmpilable = nullptr;
  APile.FDernierObjetEmpilable = nullptr;
}
