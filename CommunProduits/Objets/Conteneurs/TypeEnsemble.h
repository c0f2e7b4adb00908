#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

#include "CommunProduits/Objets/Conteneurs/Dichotomie.h"
#include "CommunProduits/Objets/Conteneurs/TypeListe.h"

// Set kept in ascending order by the instantiation's comparer, without two equal items.
template <class T>
struct TypeEnsemble : TBaseTableauCompte<T, TypeEnsemble<T>> {
  using Base = TBaseTableauCompte<T, TypeEnsemble<T>>;
  using Base::Comparateur;
  using Base::Elements;
  using Base::Nombre;

  // Above this many values, building from an array sorts once instead of inserting one by one.
  static constexpr int32_t SeuilTri = std::is_trivially_copyable_v<T> ? 60 : 3000;

  // True with the position of the equal item, else false with the first position above AValeur.
  bool Chercher(const T& AValeur, int32_t& APosition, int32_t ADepuis = 0) const {
    this->Verifier();
    return ChercherParDichotomie(
        ADepuis, Nombre - 1,
        [&](int32_t AIndice) { return Comparateur(Elements[AIndice], AValeur); }, APosition);
  }

  // False when an equal item was already there.
  bool Ajouter(T AValeur) {
    this->Verifier();
    if (Nombre == 0 || Comparateur(Elements[Nombre - 1], AValeur) < 0) {
      this->PreparerAjout();
      Elements[Nombre++] = std::move(AValeur);
      return true;
    }
    int32_t position;
    if (Chercher(AValeur, position)) return false;
    Inserer(position, std::move(AValeur));
    return true;
  }

  void Inserer(int32_t APosition, T AValeur) {
    this->Verifier();
    if (APosition < 0 || APosition > Nombre) throw ERangeError(KMessageEtendue);
    this->PreparerAjout();
    T* d = Elements.Donnees();
    std::move_backward(d + APosition, d + Nombre, d + Nombre + 1);
    d[APosition] = std::move(AValeur);
    ++Nombre;
  }

  bool Contient(const T& AValeur) const {
    int32_t position;
    return Nombre > 0 && Chercher(AValeur, position);
  }

  // From -Nombre to Nombre - 1.
  const T& GetItem(int32_t AIndex) const {
    this->Verifier();
    this->NormaliserIndex(AIndex, false);
    this->VerifierDansListe(AIndex);
    return Elements[AIndex];
  }

  void Vider() { Nombre = 0; }

  void CreerDepuisTableau(std::span<const T> AValeurs) {
    const int32_t n = static_cast<int32_t>(AValeurs.size());
    if (n < SeuilTri) {
      Nombre = 0;
      Elements.SetLongueur(0);
      Elements.SetLongueur(n);
      for (const T& valeur : AValeurs) Ajouter(valeur);
      return;
    }
    TTableauDynamique<T> copie(n);
    std::copy(AValeurs.begin(), AValeurs.end(), copie.Donnees());
    T* d = copie.Donnees();
    std::stable_sort(d, d + n, [](const T& A, const T& B) { return Comparateur(A, B) < 0; });
    int32_t distincts = 0;
    for (int32_t i = 0; i < n; ++i)
      if (distincts == 0 || Comparateur(d[distincts - 1], d[i]) != 0) {
        if (distincts != i) d[distincts] = std::move(d[i]);
        ++distincts;
      }
    std::fill(d + distincts, d + n, T{});
    Elements = std::move(copie);
    Nombre = distincts;
  }
};
