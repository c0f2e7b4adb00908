#pragma once

// The serialiser of each C++ type that a remotely callable interface may use, chosen at compile
// time from one table of the original 64-bit platform's sizes (never sizeof):
//
//   C++ type                                   serialiser                        Taille /
//   Alignement bool, int8_t, uint8_t, 1-byte enumerations raw 1                             1 / 1
//   int16_t, uint16_t, char16_t, 2-byte enums  raw 2                             2 / 2
//   int32_t, uint32_t, 4-byte enumerations     raw 4                             4 / 4
//   int64_t, uint64_t                          raw 8                             8 / 8
//   float; double, TDateTime                   flottant 4; flottant 8            4 / 4; 8 / 8
//   TEnsembleDe<E>                             raw of its storage, aligned on 1  its storage / 1
//   String                                     String                            8 / 8
//   IPtr<I>                                    Interface of I's GUID             8 / 8
//   C* (C a serialisable object)               Object                            8 / 8
//   std::vector<T>                             dynamic array of T's              8 / 8
//   std::span<T> (open array)                  open array of T's                 16 / 8, 2
//   registers std::array<T, N>                           fixed array of N T's              N x T's
//   / T's TGUID                                      record: raw 4, raw 2, raw 2, 8 x raw 1   16 /
//   4 a record declared below                    record, or raw when fields overlap  computed
//
// A type without a row does not compile. A provider may propose its own serialiser for any type
// met, nested ones included; then it wins.

#include <array>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

#include "CommunProduits/Objets/Modele/Possede.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Objets/TypeInfo/Ensembles.h"
#include "CommunProduits/Serialisation/Descriptions/SerialisateurRecord.h"
#include "CommunProduits/Serialisation/Descriptions/SerialisateursTableaux.h"
#include "CommunProduits/Serialisation/Descriptions/SerialisateursValeurs.h"

// A C++ type as a provider sees it: one object per type, whose address identifies it.
struct TTypeParametre {
  StringView Nom;  // the platform's name where known ("Integer", "string", a record's name)
};

class IFournisseurSerialisateurs {
 public:
  // A serialiser of its own for AType, or null for the table's.
  virtual IPtr<ISerialisateurParametre> SerialisateurPour(const TTypeParametre& AType) = 0;

 protected:
  ~IFournisseurSerialisateurs() = default;
};

using TypeChoixSerialisateur = IPtr<ISerialisateurParametre> (*)(IFournisseurSerialisateurs*);

// ---------------------------------------------------------------------------------------------
// Records. A record used by a remote interface declares, next to its type, the original
// platform's size and each field with its offset there, worked out from the table above:
//   struct TypePoint { int32_t X; double Y; };
//   KZ_ENREGISTREMENT_INVOCABLE(TypePoint, 16, (X, 0), (Y, 8))
// Building the serialiser checks them ("La taille du type enregisrement ...", "Le décalage du
// champ ..."). A record whose fields overlap (two or more fields, the last at offset 0) travels as
// raw bytes of its size: its C++ type must hold exactly those bytes.

struct TChampDeclare {
  StringView Nom;
  int32_t Offset;
};

template <class T, int32_t ATailleTotale, auto... AMembres>
struct TDescriptionEnregistrementInvocable {
  static constexpr int32_t TailleTotale = ATailleTotale;

  StringView Nom;
  std::array<TChampDeclare, sizeof...(AMembres)> Champs;
};

template <class T>
concept EnregistrementInvocable = requires {
  KzDecrireEnregistrementInvocable(TTypeDecrit<T>{});
};

template <class T>
inline constexpr auto KDescriptionEnregistrement =
    KzDecrireEnregistrementInvocable(TTypeDecrit<T>{});

#define KZ_ENREGISTREMENT_INVOCABLE(Type, TailleTotale, ...)                                    \
  [[maybe_unused]] constexpr auto KzDecrireEnregistrementInvocable(TTypeDecrit<Type>) {         \
    using TypeEnregistrementDecrit [[maybe_unused]] = Type;                                     \
    return TDescriptionEnregistrementInvocable<                                                 \
        Type, TailleTotale __VA_OPT__(, KZ_POUR_CHAQUE(KZ_MEMBRE_INVOCABLE_, ~, __VA_ARGS__))>{ \
        u"" #Type, {{KZ_POUR_CHAQUE(KZ_CHAMP_INVOCABLE_, ~, __VA_ARGS__)}}};                    \
  }
#define KZ_MEMBRE_INVOCABLE_(Contexte, Paire) KZ_MEMBRE_INVOCABLE_2_ Paire
#define KZ_MEMBRE_INVOCABLE_2_(Nom, Offset) &TypeEnregistrementDecrit::Nom
#define KZ_CHAMP_INVOCABLE_(Contexte, Paire) KZ_CHAMP_INVOCABLE_2_ Paire
#define KZ_CHAMP_INVOCABLE_2_(Nom, Offset) \
  TChampDeclare { u"" #Nom, Offset }

// What a record's serialiser is built from.
struct TChampEnregistrementInvocable {
  StringView Nom;
  int32_t Offset;
  TypeChoixSerialisateur Choisir;
  void* (*Adresse)(void* AEnregistrement);
};

struct TEnregistrementInvocable {
  StringView Nom;
  int32_t TailleTotale;
  std::span<const TChampEnregistrementInvocable> Champs;
  const TOperationsValeur* Operations;
};

// By the rules of the platform: field by field, with natural alignment, else packed, checked
// against the declaration; or raw when the fields overlap.
IPtr<ISerialisateurParametre> CreerSerialisateurEnregistrement(
    const TEnregistrementInvocable& AEnregistrement, IFournisseurSerialisateurs* AFournisseur);

// "Erreur dans le calcul de la taille d'un tableau de taille fixe" unless ATaille is AAttendue.
void VerifierTailleTableauFixe(int32_t ATaille, int32_t AAttendue);

// The platform's TGUID.
KZ_ENREGISTREMENT_INVOCABLE(TGUID, 16, (D1, 0), (D2, 4), (D3, 6), (D4, 8))

// ---------------------------------------------------------------------------------------------
// The table.

namespace DetailSerialisateurs {

template <class T>
struct TVecteur : std::false_type {};
template <class E>
struct TVecteur<std::vector<E>> : std::true_type {
  using Element = E;
};
template <class T>
struct TVue : std::false_type {};
template <class E>
struct TVue<std::span<E>> : std::true_type {
  using Element = E;
};
template <class T>
struct TTableauFixe : std::false_type {};
template <class E, size_t N>
struct TTableauFixe<std::array<E, N>> : std::true_type {
  using Element = E;
  static constexpr size_t Nombre = N;
};
template <class T>
struct TInterface : std::false_type {};
template <class I>
struct TInterface<IPtr<I>> : std::true_type {
  using Type = I;
};
template <class T>
struct TEnsemble : std::false_type {};
template <class E>
struct TEnsemble<TEnsembleDe<E>> : std::true_type {};
template <class T>
struct TPossedeObjet : std::false_type {};
template <class C>
struct TPossedeObjet<TPossede<C>> : std::true_type {
  using Classe = C;
};

template <class T>
concept Objet =
    std::is_pointer_v<T> && std::is_base_of_v<TObjetSerialisable, std::remove_pointer_t<T>>;

template <class T>
concept Entier = (std::is_integral_v<T> || std::is_enum_v<T>)&&!std::is_same_v<T, bool> &&
                 (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 ||
                  (sizeof(T) == 8 && std::is_integral_v<T>));

template <class T>
constexpr StringView NomType() {
  if constexpr (EnregistrementInvocable<T>)
    return KDescriptionEnregistrement<T>.Nom;
  else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, String> ||
                     std::is_same_v<T, TDateTime>) {
    if constexpr (TypeDecrit<T>) return KTypeInfo<T>.Nom;
    return StringView();
  } else {
    return StringView();
  }
}

}  // namespace DetailSerialisateurs

template <class T>
inline constexpr TTypeParametre KTypeParametre{DetailSerialisateurs::NomType<T>()};

template <class T>
const TTypeParametre& TypeParametreDe() {
  return KTypeParametre<T>;
}

// The size of a T on the original platform.
template <class T>
constexpr int32_t TaillePlateforme() {
  using namespace DetailSerialisateurs;
  if constexpr (std::is_same_v<T, bool> || Entier<T>)
    return sizeof(T);
  else if constexpr (std::is_same_v<T, float>)
    return 4;
  else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, TDateTime>)
    return 8;
  else if constexpr (TEnsemble<T>::value)
    return T::Taille;
  else if constexpr (TVue<T>::value)
    return 16;
  else if constexpr (TTableauFixe<T>::value)
    return static_cast<int32_t>(TTableauFixe<T>::Nombre) *
           TaillePlateforme<typename TTableauFixe<T>::Element>();
  else if constexpr (EnregistrementInvocable<T>)
    return KDescriptionEnregistrement<T>.TailleTotale;
  else
    return 8;  // strings, interfaces, objects, dynamic arrays: a reference
}

template <class T>
IPtr<ISerialisateurParametre> ChoisirSerialisateur(IFournisseurSerialisateurs* AFournisseur);

namespace DetailSerialisateurs {

template <class C, bool APossede>
class TConteneurParametreObjetDe final : public TConteneurParametreObjet {
 public:
  explicit TConteneurParametreObjetDe(StringView ANom) : TConteneurParametreObjet(ANom, nullptr) {
    if constexpr (APossede)
      SetValeurPropre(&FPossede);
    else
      SetValeurPropre(&FObjet);
  }

  TObject* Objet() const override {
    if constexpr (APossede)
      return static_cast<const TPossede<C>*>(AdresseValeur())->get();
    else
      return *static_cast<C* const*>(AdresseValeur());
  }

  void Placer(TObjetPossede AObjet) override {
    C* objet = AObjet && AObjet->ClasseType().HeriteDe(C::Classe()) ? static_cast<C*>(AObjet.get())
                                                                    : nullptr;
    // A second owner takes it before the first lets go, so that it survives the hand-over.
    TPossede<C> possede(objet);
    AObjet.Vider();
    if constexpr (APossede) {
      *static_cast<TPossede<C>*>(AdresseValeur()) = std::move(possede);
    } else {
      FPossede = std::move(possede);
      *static_cast<C**>(AdresseValeur()) = FPossede.get();
    }
  }

  static TConteneurParametreObjet* Creer(StringView ANom) {
    return new TConteneurParametreObjetDe(ANom);
  }

 private:
  C* FObjet = nullptr;
  TPossede<C> FPossede;  // the object read, while this container owns it
};

template <class E>
class TConteneurParametreTableauOuvertDe final : public TConteneurParametreTableauOuvert {
 public:
  explicit TConteneurParametreTableauOuvertDe(StringView ANom)
      : TConteneurParametreTableauOuvert(ANom, nullptr) {
    SetValeurPropre(&FVue);
  }

  void* Premier() const override { return Vue().data(); }
  size_t Longueur() const override { return Vue().size(); }
  void Allouer(size_t ALongueur) override {
    Referencer(nullptr);
    FTampon.reset(new E[ALongueur]());
    FVue = std::span<E>(FTampon.get(), ALongueur);
  }
  void DeplacerElements(void* ADestination) override {
    std::span<E>& destination = *static_cast<std::span<E>*>(ADestination);
    for (size_t i = 0; i < destination.size(); ++i) destination[i] = std::move(Vue()[i]);
  }
  size_t LongueurDe(const void* AVue) const override {
    return static_cast<const std::span<E>*>(AVue)->size();
  }

  static TConteneurParametreTableauOuvert* Creer(StringView ANom) {
    return new TConteneurParametreTableauOuvertDe(ANom);
  }

 private:
  std::span<E>& Vue() const { return *static_cast<std::span<E>*>(AdresseValeur()); }

  std::span<E> FVue;
  std::unique_ptr<E[]> FTampon;
};

template <class>
struct TTypeDuMembre;
template <class C, class M>
struct TTypeDuMembre<M C::*> {
  using Type = M;
};

template <class T>
IPtr<ISerialisateurParametre> ChoisirSerialisateurImbrique(
    IFournisseurSerialisateurs* AFournisseur);

template <class T, int32_t ATaille, auto... AMembres, size_t... I>
const TEnregistrementInvocable& Enregistrement(
    const TDescriptionEnregistrementInvocable<T, ATaille, AMembres...>& ADescription,
    std::index_sequence<I...>) {
  static const std::array<TChampEnregistrementInvocable, sizeof...(AMembres)> champs{
      {{ADescription.Champs[I].Nom, ADescription.Champs[I].Offset,
        &ChoisirSerialisateurImbrique<typename TTypeDuMembre<decltype(AMembres)>::Type>,
        &AdresseChamp<AMembres>}...}};
  static const TEnregistrementInvocable enregistrement{ADescription.Nom, ATaille, champs,
                                                       &KOperationsValeur<T>};
  return enregistrement;
}

template <class T>
IPtr<ISerialisateurParametre> CreerEnregistrement(IFournisseurSerialisateurs* AFournisseur) {
  constexpr const auto& description = KDescriptionEnregistrement<T>;
  constexpr size_t nombre = description.Champs.size();
  if constexpr (nombre >= 2 && description.Champs[nombre - 1].Offset == 0)
    static_assert(sizeof(T) >= ArrondirTailleEnsemble(description.TailleTotale) &&
                      std::is_trivially_copyable_v<T>,
                  "a record whose fields overlap travels as its raw bytes");
  return CreerSerialisateurEnregistrement(
      Enregistrement(description, std::make_index_sequence<nombre>()), AFournisseur);
}

template <class T>
IPtr<ISerialisateurParametre> CreerSerialisateur(IFournisseurSerialisateurs* AFournisseur) {
  if constexpr (std::is_same_v<T, bool>) {
    return CreerReference<TSerialisateurParametreRaw>(1, -1, KOperationsValeur<bool>, true);
  } else if constexpr (Entier<T>) {
    return CreerReference<TSerialisateurParametreRaw>(int32_t(sizeof(T)), -1, KOperationsValeur<T>);
  } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double> ||
                       std::is_same_v<T, TDateTime>) {
    return CreerReference<TSerialisateurParametreFlottant>(int32_t(sizeof(T)), -1,
                                                           KOperationsValeur<T>);
  } else if constexpr (TEnsemble<T>::value) {
    return CreerReference<TSerialisateurParametreRaw>(int32_t(T::Taille), 1, KOperationsValeur<T>);
  } else if constexpr (std::is_same_v<T, String>) {
    return CreerReference<TSerialisateurParametreString>();
  } else if constexpr (TInterface<T>::value) {
    using I = typename TInterface<T>::Type;
    return CreerReference<TSerialisateurParametreInterface>(I::IID, KOperationsValeur<T>,
                                                            KOperationsInterface<I>);
  } else if constexpr (Objet<T>) {
    return CreerReference<TSerialisateurParametreObject>(
        KOperationsValeur<T>, &TConteneurParametreObjetDe<std::remove_pointer_t<T>, false>::Creer);
  } else if constexpr (TPossedeObjet<T>::value) {
    return CreerReference<TSerialisateurParametreObject>(
        KOperationsValeur<T>,
        &TConteneurParametreObjetDe<typename TPossedeObjet<T>::Classe, true>::Creer);
  } else if constexpr (TVecteur<T>::value) {
    using E = typename TVecteur<T>::Element;
    static_assert(!std::is_same_v<E, bool>, "std::vector<bool> is not an array of its elements");
    auto tableau = CreerReference<TSerialisateurParametreTableauDynamique>(
        KOperationsValeur<T>, TOperationsVecteur<E>::Operations, sizeof(E));
    tableau->SetSerialisateurElements(ChoisirSerialisateurImbrique<E>(AFournisseur));
    return tableau;
  } else if constexpr (TVue<T>::value) {
    using E = std::remove_const_t<typename TVue<T>::Element>;
    auto tableau = CreerReference<TSerialisateurParametreTableauOuvert>(
        KOperationsValeur<std::span<E>>, &TConteneurParametreTableauOuvertDe<E>::Creer, sizeof(E));
    tableau->SetSerialisateurElements(ChoisirSerialisateurImbrique<E>(AFournisseur));
    return tableau;
  } else if constexpr (TTableauFixe<T>::value) {
    using E = typename TTableauFixe<T>::Element;
    auto tableau = CreerReference<TSerialisateurParametreTableauTailleFixe>(
        int32_t(TTableauFixe<T>::Nombre), KOperationsValeur<T>, sizeof(E));
    tableau->SetSerialisateurElements(ChoisirSerialisateurImbrique<E>(AFournisseur));
    VerifierTailleTableauFixe(tableau->Taille(), TaillePlateforme<T>());
    return tableau;
  } else if constexpr (EnregistrementInvocable<T>) {
    return CreerEnregistrement<T>(AFournisseur);
  } else {
    static_assert(sizeof(T) == 0, "no parameter serialiser for this type: see the table above");
  }
}

// Objects and open arrays stand alone: nothing would own an object inside an array or a record,
// and an open array is only ever a parameter.
template <class T>
IPtr<ISerialisateurParametre> ChoisirSerialisateurImbrique(
    IFournisseurSerialisateurs* AFournisseur) {
  static_assert(!Objet<T> && !TPossedeObjet<T>::value && !TVue<T>::value,
                "objects and open arrays are not elements of arrays or records");
  return ChoisirSerialisateur<T>(AFournisseur);
}

}  // namespace DetailSerialisateurs

template <class T>
IPtr<ISerialisateurParametre> ChoisirSerialisateur(IFournisseurSerialisateurs* AFournisseur) {
  if (AFournisseur)
    if (IPtr<ISerialisateurParametre> propose =
            AFournisseur->SerialisateurPour(TypeParametreDe<T>()))
      return propose;
  return DetailSerialisateurs::CreerSerialisateur<T>(AFournisseur);
}
