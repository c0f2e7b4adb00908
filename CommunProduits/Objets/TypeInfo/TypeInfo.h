#pragma once

// Compile-time descriptions of types, in place of the platform's run-time type information.
//
// Each described type has one static descriptor (TTypeInfo), reached by TypeInfoDe<T>(); its
// address identifies the type (the per-type registries key on it). The description is declared
// next to the type by one macro (KZ_DECRIRE_ENUMERATION, KZ_DECRIRE_ENREGISTREMENT), which defines
// a constexpr function KzDecrire found by argument-dependent lookup, so that types of any
// namespace, anonymous ones included, can be described. Built-in types, sets (Ensembles.h) and
// dynamic arrays (std::vector) are described here once for all.

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <type_traits>
#include <vector>

#include "CommunProduits/Base/Guid.h"
#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/TypeInfo/PourChaque.h"

class TCustomAttribute;
class TObject;
struct TClasse;
struct TDateTime;

// The platform's type kinds, in its order; their names appear in messages.
enum class TypeGenre : uint8_t {
  tkUnknown,
  tkInteger,
  tkChar,
  tkEnumeration,
  tkFloat,
  tkString,
  tkSet,
  tkClass,
  tkMethod,
  tkWChar,
  tkLString,
  tkWString,
  tkVariant,
  tkArray,
  tkRecord,
  tkInterface,
  tkInt64,
  tkDynArray,
  tkUString,
  tkClassRef,
  tkPointer,
  tkProcedure,
  tkMRecord
};

// "tkRecord", "tkInterface", ...
StringView NomGenre(TypeGenre AGenre);

struct TTypeInfo;

using TypeFonctionTypeInfo = const TTypeInfo& (*)();
// The attributes declared on a type or a field, created on first use.
using TypeFonctionAttributs = std::span<const TCustomAttribute* const> (*)();

struct TChampDecrit {
  StringView Nom;
  TypeFonctionTypeInfo Type;
  void* (*Adresse)(void* AEnregistrement);  // the field inside a record, from its member pointer
  TypeFonctionAttributs Attributs;          // null when none
};

// Access to a dynamic array's elements.
struct TOperationsTableau {
  size_t (*Longueur)(const void* ATableau);
  void (*Redimensionner)(void* ATableau, size_t ALongueur);
  void* (*Element)(void* ATableau, size_t AIndex);
};

struct TTypeInfo {
  TypeGenre Genre = TypeGenre::tkUnknown;
  StringView Nom{};     // as the documents spell it: "Integer", "TDateTime", "TypeModeParametre"
  uint32_t Taille = 0;  // storage size in bytes
  bool Signe = false;   // integer kinds: signed storage
  // Ordinal bounds of integers, characters and enumerations. A 64-bit type is unsigned exactly
  // when Min is 0 (its Max is then stored as -1, the platform's habit).
  int64_t Min = 0;
  int64_t Max = 0;
  std::span<const StringView> NomsValeurs{};    // enumerations: the names of Min..Max, in order
  TypeFonctionTypeInfo Element = nullptr;       // sets and dynamic arrays
  std::span<const TChampDecrit> Champs{};         // records, in declaration order
  const TOperationsTableau* Tableau = nullptr;  // dynamic arrays
  TypeFonctionAttributs Attributs = nullptr;    // null when none

  std::span<const TCustomAttribute* const> ListeAttributs() const {
    return Attributs ? Attributs() : std::span<const TCustomAttribute* const>();
  }
};

// The tag through which descriptions are found: KzDecrire(TTypeDecrit<T>) returns an object whose
// Info() is the descriptor.
template <class T>
struct TTypeDecrit {
  using Type = T;
};

template <class T>
inline constexpr auto KDescriptionType = KzDecrire(TTypeDecrit<T>{});
template <class T>
inline constexpr TTypeInfo KTypeInfo = KDescriptionType<T>.Info();

template <class T>
const TTypeInfo& TypeInfoDe() {
  return KTypeInfo<std::remove_cv_t<T>>;
}

template <class T>
concept TypeDecrit = requires {
  KzDecrire(TTypeDecrit<T>{});
};

// ---------------------------------------------------------------------------------------------
// Building blocks of descriptions.

// A name made at compile time (sets, arrays, integer subranges).
template <size_t N>
struct TNomCompose {
  std::array<char16_t, N> Car{};

  constexpr StringView Vue() const { return StringView(Car.data(), N); }
};

constexpr size_t LongueurDecimale(int64_t AValeur) {
  size_t longueur = AValeur < 0 ? 2 : 1;
  for (uint64_t reste = AValeur < 0 ? 0 - static_cast<uint64_t>(AValeur)
                                    : static_cast<uint64_t>(AValeur);
       reste >= 10; reste /= 10)
    ++longueur;
  return longueur;
}

template <size_t N>
constexpr void AjouterDecimal(TNomCompose<N>& ANom, size_t& APosition, int64_t AValeur) {
  uint64_t reste =
      AValeur < 0 ? 0 - static_cast<uint64_t>(AValeur) : static_cast<uint64_t>(AValeur);
  if (AValeur < 0) ANom.Car[APosition++] = u'-';
  const size_t chiffres = LongueurDecimale(AValeur) - (AValeur < 0 ? 1 : 0);
  for (size_t i = chiffres; i-- > 0; reste /= 10)
    ANom.Car[APosition + i] = static_cast<char16_t>(u'0' + reste % 10);
  APosition += chiffres;
}

template <size_t N>
constexpr TNomCompose<N> Composer(StringView AAvant, StringView AMilieu, StringView AApres) {
  TNomCompose<N> nom;
  size_t position = 0;
  for (StringView morceau : {AAvant, AMilieu, AApres})
    for (char16_t c : morceau) nom.Car[position++] = c;
  return nom;
}

// What KzDecrire returns: the descriptor and the storage its spans point into.
template <size_t NNom, size_t NValeurs, size_t NChamps>
struct TDescription {
  TTypeInfo Base;
  TNomCompose<NNom> Nom;
  std::array<StringView, NValeurs> Valeurs;
  std::array<TChampDecrit, NChamps> Champs;

  constexpr TTypeInfo Info() const {
    TTypeInfo info = Base;
    if constexpr (NNom > 0) info.Nom = Nom.Vue();
    if constexpr (NValeurs > 0) info.NomsValeurs = std::span<const StringView>(Valeurs);
    if constexpr (NChamps > 0) info.Champs = std::span<const TChampDecrit>(Champs);
    return info;
  }
};

constexpr TDescription<0, 0, 0> DecrireSimple(const TTypeInfo& AInfo) {
  return {AInfo, {}, {}, {}};
}

template <class T>
constexpr TTypeInfo InfoEntier(StringView ANom) {
  return {.Genre = sizeof(T) == 8 ? TypeGenre::tkInt64 : TypeGenre::tkInteger,
          .Nom = ANom,
          .Taille = sizeof(T),
          .Signe = std::is_signed_v<T>,
          .Min = static_cast<int64_t>(std::numeric_limits<T>::min()),
          .Max = static_cast<int64_t>(std::numeric_limits<T>::max())};
}

// Enumerations keep the platform's storage, one byte up to 256 values and two bytes above, so
// that the storage size of a description is the platform's.
template <class T, size_t N>
constexpr auto DecrireEnumeration(StringView ANom, const StringView (&ANoms)[N],
                                  const T (&AValeurs)[N], TypeFonctionAttributs AAttributs) {
  static_assert(sizeof(T) == (N <= 256 ? 1 : 2),
                "an enumeration is stored as the platform stores it: declare it ': uint8_t' "
                "(up to 256 values) or ': uint16_t'");
  for (size_t i = 0; i < N; ++i)
    if (static_cast<size_t>(AValeurs[i]) != i)
      throw "enumeration values must be 0, 1, 2... in order";
  TDescription<0, N, 0> description{{.Genre = TypeGenre::tkEnumeration,
                                     .Nom = ANom,
                                     .Taille = sizeof(T),
                                     .Min = 0,
                                     .Max = static_cast<int64_t>(N) - 1,
                                     .Attributs = AAttributs},
                                    {},
                                    {},
                                    {}};
  for (size_t i = 0; i < N; ++i) description.Valeurs[i] = ANoms[i];
  return description;
}

template <class T, size_t N>
constexpr auto DecrireEnregistrement(StringView ANom, const TChampDecrit (&AChamps)[N],
                                     TypeFonctionAttributs AAttributs) {
  TDescription<0, 0, N> description{
      {.Genre = TypeGenre::tkRecord, .Nom = ANom, .Taille = sizeof(T), .Attributs = AAttributs},
      {},
      {},
      {}};
  for (size_t i = 0; i < N; ++i) description.Champs[i] = AChamps[i];
  return description;
}

template <class T>
constexpr auto DecrireEnregistrement(StringView ANom, TypeFonctionAttributs AAttributs) {
  return DecrireSimple(
      {.Genre = TypeGenre::tkRecord, .Nom = ANom, .Taille = sizeof(T), .Attributs = AAttributs});
}

template <class>
struct TClasseDuMembre;
template <class C, class M>
struct TClasseDuMembre<M C::*> {
  using Type = C;
};

template <auto AMembre>
void* AdresseChamp(void* AEnregistrement) {
  using Classe = typename TClasseDuMembre<decltype(AMembre)>::Type;
  return &(static_cast<Classe*>(AEnregistrement)->*AMembre);
}

// ---------------------------------------------------------------------------------------------
// Declaring descriptions. Enumerations name their values in order; their C++ names are the
// documented ones and must be numbered 0, 1, 2... (checked at compile time):
//   enum class TypeModeParametre : uint8_t { mpEntree, mpSortie };
//   KZ_DECRIRE_ENUMERATION(TypeModeParametre, mpEntree, mpSortie)
// Records name their fields:
//   KZ_DECRIRE_ENREGISTREMENT(TypePoint, KZ_CHAMP(X), KZ_CHAMP(Y, DeclOption(u"ordonnée")))
// The _ATTRIBUTS forms take the type's attributes first, in parentheses:
//   KZ_DECRIRE_ENREGISTREMENT_ATTRIBUTS(TypeVersion, (DefaultComparer(&KComparerVersion)), ...)
// Attributes are objects of Attributs.h, created the first time they are asked for.

#define KZ_ATTRIBUTS_(...)                                  \
  []() -> std::span<const TCustomAttribute* const> {        \
    static const auto liste = TListeAttributs(__VA_ARGS__); \
    return liste.Pointeurs();                               \
  }
#define KZ_PREMIER_(Premier, ...) Premier

#define KZ_NOM_VALEUR_(Type, Valeur) StringView(u"" #Valeur)
#define KZ_VALEUR_(Type, Valeur) Type::Valeur

#define KZ_DECRIRE_ENUMERATION_(Type, Attributs, ...)                                            \
  [[maybe_unused]] constexpr auto KzDecrire(TTypeDecrit<Type>) {                                 \
    return DecrireEnumeration<Type>(u"" #Type,                                                   \
                                    {KZ_POUR_CHAQUE(KZ_NOM_VALEUR_, Type, __VA_ARGS__)},         \
                                    {KZ_POUR_CHAQUE(KZ_VALEUR_, Type, __VA_ARGS__)}, Attributs); \
  }
#define KZ_DECRIRE_ENUMERATION(Type, ...) \
  KZ_DECRIRE_ENUMERATION_(Type, static_cast<TypeFonctionAttributs>(nullptr), __VA_ARGS__)
#define KZ_DECRIRE_ENUMERATION_ATTRIBUTS(Type, Attributs, ...) \
  KZ_DECRIRE_ENUMERATION_(Type, KZ_ATTRIBUTS_ Attributs, __VA_ARGS__)

#define KZ_DECRIRE_ENREGISTREMENT_(Type, Attributs, ...)                                  \
  [[maybe_unused]] constexpr auto KzDecrire(TTypeDecrit<Type>) {                          \
    using TypeEnregistrementDecrit [[maybe_unused]] = Type;                               \
    return DecrireEnregistrement<Type>(u"" #Type, __VA_OPT__({__VA_ARGS__}, ) Attributs); \
  }
#define KZ_DECRIRE_ENREGISTREMENT(Type, ...) \
  KZ_DECRIRE_ENREGISTREMENT_(Type, static_cast<TypeFonctionAttributs>(nullptr), __VA_ARGS__)
#define KZ_DECRIRE_ENREGISTREMENT_ATTRIBUTS(Type, Attributs, ...) \
  KZ_DECRIRE_ENREGISTREMENT_(Type, KZ_ATTRIBUTS_ Attributs, __VA_ARGS__)

// A field of the record being described, with its attributes if any.
#define KZ_CHAMP(Nom, ...)                                                              \
  TChampDecrit {                                                                          \
    u"" #Nom, &TypeInfoDe<decltype(TypeEnregistrementDecrit::Nom)>,                     \
        &AdresseChamp<&TypeEnregistrementDecrit::Nom>, KZ_ATTRIBUTS_CHAMP_(__VA_ARGS__) \
  }
#define KZ_ATTRIBUTS_CHAMP_(...) \
  KZ_PREMIER_(__VA_OPT__(KZ_ATTRIBUTS_(__VA_ARGS__), ) static_cast<TypeFonctionAttributs>(nullptr))

// ---------------------------------------------------------------------------------------------
// The built-in descriptions.

constexpr auto KzDecrire(TTypeDecrit<int8_t>) {
  return DecrireSimple(InfoEntier<int8_t>(u"ShortInt"));
}
constexpr auto KzDecrire(TTypeDecrit<uint8_t>) {
  return DecrireSimple(InfoEntier<uint8_t>(u"Byte"));
}
constexpr auto KzDecrire(TTypeDecrit<int16_t>) {
  return DecrireSimple(InfoEntier<int16_t>(u"SmallInt"));
}
constexpr auto KzDecrire(TTypeDecrit<uint16_t>) {
  return DecrireSimple(InfoEntier<uint16_t>(u"Word"));
}
constexpr auto KzDecrire(TTypeDecrit<int32_t>) {
  return DecrireSimple(InfoEntier<int32_t>(u"Integer"));
}
constexpr auto KzDecrire(TTypeDecrit<uint32_t>) {
  return DecrireSimple(InfoEntier<uint32_t>(u"Cardinal"));
}
constexpr auto KzDecrire(TTypeDecrit<int64_t>) {
  return DecrireSimple(InfoEntier<int64_t>(u"Int64"));
}
constexpr auto KzDecrire(TTypeDecrit<uint64_t>) {
  return DecrireSimple(InfoEntier<uint64_t>(u"UInt64"));
}

// The platform's Boolean: a one-byte enumeration.
constexpr auto KzDecrire(TTypeDecrit<bool>) {
  return DecrireEnumeration<bool>(u"Boolean", {u"False", u"True"}, {false, true}, nullptr);
}

constexpr auto KzDecrire(TTypeDecrit<char>) {
  return DecrireSimple(
      {.Genre = TypeGenre::tkChar, .Nom = u"AnsiChar", .Taille = 1, .Min = 0, .Max = 255});
}
constexpr auto KzDecrire(TTypeDecrit<char16_t>) {
  return DecrireSimple(
      {.Genre = TypeGenre::tkWChar, .Nom = u"Char", .Taille = 2, .Min = 0, .Max = 65535});
}

constexpr auto KzDecrire(TTypeDecrit<float>) {
  return DecrireSimple({.Genre = TypeGenre::tkFloat, .Nom = u"Single", .Taille = 4});
}
constexpr auto KzDecrire(TTypeDecrit<double>) {
  return DecrireSimple({.Genre = TypeGenre::tkFloat, .Nom = u"Double", .Taille = 8});
}

// A double of its own type (Horodatage.h).
constexpr auto KzDecrire(TTypeDecrit<TDateTime>) {
  return DecrireSimple({.Genre = TypeGenre::tkFloat, .Nom = u"TDateTime", .Taille = 8});
}

constexpr auto KzDecrire(TTypeDecrit<String>) {
  return DecrireSimple({.Genre = TypeGenre::tkUString, .Nom = u"string", .Taille = sizeof(String)});
}

constexpr auto KzDecrire(TTypeDecrit<TGUID>) {
  return DecrireSimple({.Genre = TypeGenre::tkRecord, .Nom = u"TGUID", .Taille = sizeof(TGUID)});
}

// Object references and class references (the class descriptors of Objet.h).
constexpr auto KzDecrire(TTypeDecrit<TObject*>) {
  return DecrireSimple({.Genre = TypeGenre::tkClass, .Nom = u"TObject", .Taille = sizeof(void*)});
}
constexpr auto KzDecrire(TTypeDecrit<const TClasse*>) {
  return DecrireSimple({.Genre = TypeGenre::tkClassRef, .Nom = u"TClass", .Taille = sizeof(void*)});
}

// An integer subrange Min..Max of the smallest storage that holds it, as the platform stores it;
// the element type of sets of numbers.
template <int64_t AMin, int64_t AMax>
requires(AMin <= AMax && AMin >= INT32_MIN &&
         AMax <= (AMin < 0 ? INT32_MAX : UINT32_MAX)) struct TIntervalle {
  using TypeStockage = std::conditional_t<
      AMin >= 0,
      std::conditional_t<AMax <= UINT8_MAX, uint8_t,
                         std::conditional_t<AMax <= UINT16_MAX, uint16_t, uint32_t>>,
      std::conditional_t<
          AMin >= INT8_MIN && AMax <= INT8_MAX, int8_t,
          std::conditional_t<AMin >= INT16_MIN && AMax <= INT16_MAX, int16_t, int32_t>>>;
  static constexpr int64_t Min = AMin;
  static constexpr int64_t Max = AMax;

  TypeStockage Valeur = static_cast<TypeStockage>(AMin);
};

template <int64_t AMin, int64_t AMax>
constexpr auto KzDecrire(TTypeDecrit<TIntervalle<AMin, AMax>>) {
  constexpr size_t longueur = LongueurDecimale(AMin) + 2 + LongueurDecimale(AMax);
  TDescription<longueur, 0, 0> description{
      {.Genre = TypeGenre::tkInteger,
       .Taille = sizeof(typename TIntervalle<AMin, AMax>::TypeStockage),
       .Signe = AMin < 0,
       .Min = AMin,
       .Max = AMax},
      {},
      {},
      {}};
  size_t position = 0;
  AjouterDecimal(description.Nom, position, AMin);
  description.Nom.Car[position++] = u'.';
  description.Nom.Car[position++] = u'.';
  AjouterDecimal(description.Nom, position, AMax);
  return description;
}

// Dynamic arrays. An element whose binary form were empty would let a hostile count allocate
// without reading anything, so no such element is accepted.
template <class E>
struct TOperationsVecteur {
  static size_t Longueur(const void* ATableau) {
    return static_cast<const std::vector<E>*>(ATableau)->size();
  }
  static void Redimensionner(void* ATableau, size_t ALongueur) {
    static_cast<std::vector<E>*>(ATableau)->resize(ALongueur);
  }
  static void* Element(void* ATableau, size_t AIndex) {
    return static_cast<std::vector<E>*>(ATableau)->data() + AIndex;
  }
  static constexpr TOperationsTableau Operations{&Longueur, &Redimensionner, &Element};
};

template <class E>
constexpr auto KzDecrire(TTypeDecrit<std::vector<E>>) {
  static_assert(!std::is_same_v<E, bool>, "std::vector<bool> is not an array of its elements");
  constexpr const TTypeInfo& element = KTypeInfo<E>;
  static_assert(element.Genre != TypeGenre::tkFloat || element.Taille == 4 || element.Taille == 8,
                "an element written as nothing cannot be the element of a dynamic array");
  constexpr StringView avant = u"TArray<";
  constexpr StringView apres = u">";
  return TDescription<avant.size() + element.Nom.size() + apres.size(), 0, 0>{
      {.Genre = TypeGenre::tkDynArray,
       .Taille = sizeof(std::vector<E>),
       .Element = &TypeInfoDe<E>,
       .Tableau = &TOperationsVecteur<E>::Operations},
      Composer<avant.size() + element.Nom.size() + apres.size()>(avant, element.Nom, apres),
      {},
      {}};
}
