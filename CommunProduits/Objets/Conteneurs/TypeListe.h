#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Objets/Conteneurs/ComparerObjetsParRefs.h"
#include "CommunProduits/Objets/Conteneurs/TableauDynamique.h"

inline constexpr char16_t KMessageEtendue[] = u"Erreur de vérification d'étendue";
inline constexpr char16_t KMessageArgument[] = u"Argument non valide";

// Forward iterator over the items as they were when it was made: it shares the storage, which
// later writes copy first.
template <class T>
class TIterateurFwd {
 public:
  TIterateurFwd(TTableauDynamique<T> AElements, int32_t ANombre)
      : FElements(std::move(AElements)), FNombre(ANombre) {}

  bool Encore() const { return FPosition != FNombre; }
  const T& Suivant() { return FElements[FPosition++]; }

 private:
  TTableauDynamique<T> FElements;
  int32_t FNombre;
  int32_t FPosition = 0;
};

// What the list and set records share: a count, copy-on-write storage whose length is the
// capacity, and one comparer per instantiation (per element type and record kind). Copies of a
// record share the storage until one of them writes.
template <class T, class Soi>
struct TBaseTableauCompte {
  int32_t Nombre = 0;
  TTableauDynamique<T> Elements;

  inline static TypeComparateur<T> Comparateur = TComparerObjetsParRefs<T>::Default();
  inline static bool ComparateurRemplace = false;

  // Once per instantiation, at start-up, before other threads run.
  static void SetComparateur(TypeComparateur<T> AComparateur) {
    if (ComparateurRemplace) throw ENotSupportedException(u"Réaffectation double non autorisée");
    Comparateur = AComparateur;
    ComparateurRemplace = true;
  }

  static int32_t CapaciteSuivante(int32_t AN) { return AN > 7 ? AN + AN / 2 : 8; }

  void Verifier() const {
    if (Nombre > 0 && Elements.EstVide()) throw EListError(u"Initialisation manquante");
  }

  void NormaliserIndex(int32_t& AIndex, bool AZeroVeutFin) const {
    if (AIndex < 0)
      AIndex += Nombre;
    else if (AIndex == 0 && AZeroVeutFin)
      AIndex = Nombre;
  }

  TIterateurFwd<T> GetIterateur() const {
    Verifier();
    return {Elements, Nombre};
  }

  const T* begin() const { return Elements.Donnees(); }
  const T* end() const { return Elements.Donnees() + Nombre; }

  // A new array of exactly the items.
  TTableauDynamique<T> VersTableau() const {
    Verifier();
    TTableauDynamique<T> tableau(Nombre);
    for (int32_t i = 0; i < Nombre; ++i) tableau[i] = Elements[i];
    return tableau;
  }

  // The storage itself, shrunk to the items, shared.
  TTableauDynamique<T> GetTableau() {
    Verifier();
    if (Elements.Longueur() != Nombre) Elements.SetLongueur(Nombre);
    return Elements;
  }

 protected:
  void VerifierDansListe(int32_t AIndex) const {
    if (AIndex < 0 || AIndex >= Nombre) throw ERangeError(KMessageEtendue);
  }

  // Room for one more item, the storage private.
  void PreparerAjout() {
    if (Elements.Longueur() == Nombre)
      Elements.SetLongueur(CapaciteSuivante(Nombre));
    else
      Elements.CopierSiPartage();
  }
};

// Ordered list that remembers whether it is still sorted (NonTriee turns true once an appended
// item compares below the one before it).
template <class T>
struct TypeListe : TBaseTableauCompte<T, TypeListe<T>> {
  using Base = TBaseTableauCompte<T, TypeListe<T>>;
  using Base::Comparateur;
  using Base::Elements;
  using Base::Nombre;

  bool NonTriee = false;

  // By value: AValeur may be an item of this list, moved when the storage grows.
  void Ajouter(T AValeur) {
    this->Verifier();
    this->PreparerAjout();
    Elements[Nombre] = std::move(AValeur);
    ++Nombre;
    if (!NonTriee && Nombre >= 2 && Comparateur(Elements[Nombre - 1], Elements[Nombre - 2]) < 0)
      NonTriee = true;
  }

  void AjouterTableau(std::span<const T> AValeurs) {
    this->Verifier();
    const int32_t total = Nombre + static_cast<int32_t>(AValeurs.size());
    if (Elements.Longueur() < total)
      Elements.SetLongueur(Base::CapaciteSuivante(total));
    else
      Elements.CopierSiPartage();
    for (const T& valeur : AValeurs) Ajouter(valeur);
  }

  void AjouterListe(TypeListe& AAutre) {
    const TTableauDynamique<T> tableau = AAutre.GetTableau();
    AjouterTableau(std::span<const T>(tableau.Donnees(), tableau.Longueur()));
  }

  // The storage and its capacity stay.
  void Vider() {
    Nombre = 0;
    NonTriee = false;
  }

  void Reserver(int32_t AN) {
    if (AN < 0) throw EArgumentException(KMessageArgument);
    this->Verifier();
    if (Elements.Longueur() < AN) Elements.SetLongueur(AN);
  }

  // From -2 x Nombre to Nombre - 1, -1 being the last item.
  const T& GetItem(int32_t AIndex) const {
    this->Verifier();
    this->NormaliserIndex(AIndex, false);
    if (AIndex < 0) AIndex += Nombre;
    this->VerifierDansListe(AIndex);
    return Elements[AIndex];
  }

  // The first equal item (leftmost when searched by halving), else the complement of Nombre.
  int32_t IndexOf(const T& AValeur) const {
    this->Verifier();
    if (NonTriee || Nombre < 8) {
      for (int32_t i = 0; i < Nombre; ++i)
        if (Comparateur(Elements[i], AValeur) == 0) return i;
      return ~Nombre;
    }
    int32_t lo = 0;
    int32_t hi = Nombre - 1;
    int32_t trouve = -1;
    while (lo <= hi) {
      const int32_t milieu = (lo + hi) / 2;
      const int r = Comparateur(Elements[milieu], AValeur);
      if (r < 0) {
        lo = milieu + 1;
      } else {
        if (r == 0) trouve = milieu;
        hi = milieu - 1;
      }
    }
    return trouve >= 0 ? trouve : ~Nombre;
  }

  bool Contient(const T& AValeur) const { return IndexOf(AValeur) >= 0; }

  // The range must lie inside the list: a range running past the end is refused, not clipped.
  void Supprimer(int32_t ADebut, int32_t AN) {
    this->Verifier();
    this->VerifierDansListe(ADebut);
    if (AN <= 0) throw EArgumentException(KMessageArgument);
    if (AN > Nombre - ADebut) throw ERangeError(KMessageEtendue);
    Elements.CopierSiPartage();
    T* d = Elements.Donnees();
    std::move(d + ADebut + AN, d + Nombre, d + ADebut);
    std::fill(d + Nombre - AN, d + Nombre, T{});
    Nombre -= AN;
  }

  T Extraire(int32_t AIndex) {
    this->Verifier();
    this->NormaliserIndex(AIndex, false);
    this->VerifierDansListe(AIndex);
    Elements.CopierSiPartage();
    T valeur = std::move(Elements[AIndex]);
    Supprimer(AIndex, 1);
    return valeur;
  }

  // The index of the removed item, negative when the value is absent.
  int32_t Retirer(const T& AValeur, bool ADepuisLaFin) {
    this->Verifier();
    int32_t index = -1;
    if (ADepuisLaFin) {
      for (int32_t i = Nombre - 1; i >= 0 && index < 0; --i)
        if (Comparateur(Elements[i], AValeur) == 0) index = i;
    } else {
      index = IndexOf(AValeur);
    }
    if (index >= 0) Supprimer(index, 1);
    return index;
  }
};
