#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Selection/ContenuSelec.h"
#include "CommunProduits/Affichage/Selection/KzListeSelec.h"

// What the selection lists' tests lend a frame: a content that overrides only what every content
// must (validation, loading, cell texts), the lines' initial states given by the test; and a
// container that records what it hears.

class TContenuSelecEssai : public TContenuSelec {
 public:
  TContenuSelecEssai() : TContenuSelec(false) {}

  std::vector<TypeEtatCoche> FEtats;  // one per line, the content's own states
  bool FValider = true;
  bool FAbandonner = false;
  int32_t FChargements = 0;

  bool Valider(TListeSelec*, const TypeLignesSelec&, const TypeLignesSelec&) override {
    return FValider;
  }
  bool Charger(TListeSelec*, TypeLignesSelec&, TypeLignesSelec&, int32_t& ANombreLignes,
               bool) override {
    ++FChargements;
    if (FAbandonner) return true;
    ANombreLignes = static_cast<int32_t>(FEtats.size());
    return false;
  }
  String GetTexteCellule(TListeSelec*, int32_t ACol, int32_t ALigne) override {
    return DepuisLatin1("c" + std::to_string(ACol) + "l" + std::to_string(ALigne));
  }
};

// The initial states come from FEtats; pairs of FIncompatibles may not be checked together.
class TContenuCochesEssai : public TContenuSelecEssai {
 public:
  std::vector<std::pair<int32_t, int32_t>> FIncompatibles;
  std::vector<int32_t> FDecochagesAnnonces;

  TypeEtatCoche GetEtatCocheInitial(TListeSelec*, int32_t ALigne) override {
    return FEtats.at(static_cast<size_t>(ALigne));
  }
  bool SontCompatibles(TListeSelec*, int32_t ALigne1, int32_t ALigne2) override {
    for (const auto& [a, b] : FIncompatibles) {
      if ((a == ALigne1 && b == ALigne2) || (a == ALigne2 && b == ALigne1)) return false;
    }
    return true;
  }
  void SurDecochageIncompatible(TListeSelec*, int32_t ALigne) override {
    FDecochagesAnnonces.push_back(ALigne);
  }
};

class TConteneurListeSelecEssai final
    : public TImplemente<TObjetInterfacable, IContainerListeSelec> {
 public:
  TConteneurListeSelecEssai() : TImplemente(true) {}

  std::vector<TypeEtatValidation> FValidations;
  int32_t FChangements = 0;
  std::vector<std::pair<int32_t, int32_t>> FTailles;

  void NotifierChangementSelection(IListeSelec*) override { ++FChangements; }
  void NotifierValidation(IListeSelec*, TypeEtatValidation AEtat) override {
    FValidations.push_back(AEtat);
  }
  void NotifierModification(IListeSelec*, int32_t, int32_t) override {}
  void NotifierEdition(IListeSelec*, bool) override {}
  void DemanderTaille(IListeSelec*, int32_t ALargeur, int32_t AHauteur) override {
    FTailles.emplace_back(ALargeur, AHauteur);
  }
};

// Frees an object its owner holds without counting.
struct TLiberateurEssai {
  void operator()(TObjetInterfacable* AObjet) const { AObjet->Liberer(); }
};
template <class T>
using TPossedeEssai = std::unique_ptr<T, TLiberateurEssai>;

template <class T, class... A>
TPossedeEssai<T> PossederEssai(A&&... AArgs) {
  return TPossedeEssai<T>(Creer<T>(std::forward<A>(AArgs)...));
}

// A selection frame without owner, destroyed at the end of its scope.
struct TDestructeurCadreEssai {
  void operator()(TComponent* ACadre) const { Detruire(ACadre); }
};
using TCadreSelecEssai = std::unique_ptr<TListeSelec, TDestructeurCadreEssai>;

template <class... A>
TCadreSelecEssai CreerCadreSelecEssai(IContainerListeSelec* AConteneur, A&&... AArgs) {
  return TCadreSelecEssai(
      CreerComposant<TListeSelec>(nullptr, AConteneur, std::forward<A>(AArgs)...));
}
