#pragma once

// What the one declaration of a remotely callable interface (MacrosDeclaration.h) is made of: the
// passing of each parameter in C++ and on the wire, the calls of a generated proxy and of a
// dispatcher through an array of argument addresses, and the data from which the service
// description is built.

#include <array>
#include <cassert>
#include <tuple>
#include <utility>
#include <vector>

#include "CommunProduits/Serialisation/Descriptions/InfoService.h"
#include "CommunProduits/Serialisation/Descriptions/SerialisateursTypes.h"

enum TypePassageParametre : uint8_t { ppValeur, ppConst, ppVar, ppOut };

namespace DetailSerialisateurs {

template <class T>
concept Scalaire = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_pointer_v<T> ||
    std::is_same_v<T, TDateTime> || TEnsemble<T>::value || TVue<T>::value;

// The address of an argument of the proxy's signature, as the storage its parameter has.
class TArgumentAdresse {
 public:
  template <class U>
  explicit TArgumentAdresse(U& AArgument)
      : FAdresse(const_cast<void*>(static_cast<const void*>(&AArgument))) {}
  void* Adresse() { return FAdresse; }

 private:
  void* FAdresse;
};

// An open array: its storage is a view of modifiable elements, which the marshalling only reads
// for an input.
template <class E>
class TArgumentVue {
 public:
  template <class U>
  explicit TArgumentVue(U AArgument) : FVue(const_cast<E*>(AArgument.data()), AArgument.size()) {}
  void* Adresse() { return &FVue; }

 private:
  std::span<E> FVue;
};

}  // namespace DetailSerialisateurs

// One declared parameter: passing P, declared type T.
//   value, const: const T& (scalars, object pointers and open arrays by value);
//   var, out: T&; objects as TPossede<C>& (what is read belongs to the caller), open arrays as
//   std::span<E> (the caller's own elements).
// Stockage is the type of the value at the parameter's address in a call, on both sides.
template <TypePassageParametre P, class T>
struct TParametreDeclare {
 private:
  static constexpr bool Sortie = P == ppVar || P == ppOut;
  static constexpr bool Vue = DetailSerialisateurs::TVue<T>::value;
  static constexpr bool Objet = DetailSerialisateurs::Objet<T>;

  static_assert(!Vue || P != ppValeur, "open arrays are declared Const, Var or Out");
  static_assert(!DetailSerialisateurs::TPossedeObjet<T>::value,
                "objects are declared as C*: var and out ones become TPossede<C>&");

  static constexpr auto TypeStockage() {
    if constexpr (Objet && Sortie)
      return std::type_identity<TPossede<std::remove_pointer_t<T>>>();
    else if constexpr (Vue)
      return std::type_identity<
          std::span<std::remove_const_t<typename DetailSerialisateurs::TVue<T>::Element>>>();
    else
      return std::type_identity<T>();
  }
  using TypeStockage_ = typename decltype(TypeStockage())::type;

  static constexpr auto TypeSignature() {
    if constexpr (Vue && Sortie)
      return std::type_identity<TypeStockage_>();
    else if constexpr (Vue)
      return std::type_identity<std::span<const typename TypeStockage_::element_type>>();
    else if constexpr (Sortie)
      return std::type_identity<TypeStockage_&>();
    else if constexpr (DetailSerialisateurs::Scalaire<T>)
      return std::type_identity<T>();
    else
      return std::type_identity<const T&>();
  }
  static constexpr auto TypeArgumentProxy() {
    if constexpr (Vue)
      return std::type_identity<
          DetailSerialisateurs::TArgumentVue<typename TypeStockage_::element_type>>();
    else
      return std::type_identity<DetailSerialisateurs::TArgumentAdresse>();
  }

 public:
  using Stockage = TypeStockage_;
  using Signature = typename decltype(TypeSignature())::type;
  using ArgumentProxy = typename decltype(TypeArgumentProxy())::type;

  static constexpr TypeModesParametre ModesAPriori() {
    TypeModesParametre modes;
    if constexpr (P == ppValeur)
      modes = Objet || DetailSerialisateurs::TInterface<T>::value
                  ? TypeModesParametre{mpEntrant, mpSortant}
                  : TypeModesParametre{mpEntrant};
    else if constexpr (P == ppConst)
      modes = Vue || std::is_floating_point_v<T> || std::is_same_v<T, TDateTime>
                  ? TypeModesParametre{mpEntrant}
                  : TypeModesParametre{mpEntrant, mpParReference};
    else if constexpr (P == ppVar)
      modes = {mpEntrant, mpSortant, mpParReference};
    else
      modes = {mpSortant, mpParReference};
    if constexpr (DetailSerialisateurs::TEnsemble<T>::value) modes.Inclure(mpRegles32En64);
    return modes;
  }

  // The dispatcher's argument for the implementation, from the value's address.
  static Signature Argument(void* AAdresse) {
    if constexpr (Sortie)
      return *static_cast<Stockage*>(AAdresse);
    else
      return *static_cast<const Stockage*>(AAdresse);
  }
};

// A method's result: objects become TPossede<C>.
template <class R>
struct TResultatDeclare {
  using Type =
      std::conditional_t<DetailSerialisateurs::Objet<R>, TPossede<std::remove_pointer_t<R>>, R>;
};
template <>
struct TResultatDeclare<void> {
  using Type = void;
};

template <TypePassageParametre P, class T>
using KzSignature = typename TParametreDeclare<P, T>::Signature;
template <class R>
using KzResultat = typename TResultatDeclare<R>::Type;

// What a generated proxy calls for every method from 3 on; its addresses live for the call.
class IAppelantMethodes {
 public:
  virtual void AppelerMethode(int32_t ANumero, void* const* AArguments) = 0;

 protected:
  ~IAppelantMethodes() = default;
};

// Base of the generated proxies: an interfaced object that does not free itself (its owner
// decides: the remote-call layer makes it part of its proxy).
class TInterfaceGeneree : public TObjetInterfacable {
 public:
  KZ_CLASSE(TInterfaceGeneree, TObjetInterfacable)

  explicit TInterfaceGeneree(IAppelantMethodes& AAppelant)
      : TObjetInterfacable(false), FAppelant(AAppelant) {}

  void AppelerMethode(int32_t ANumero, void* const* AArguments) {
    FAppelant.AppelerMethode(ANumero, AArguments);
  }

 private:
  IAppelantMethodes& FAppelant;
};

// One call of a generated proxy: the result's address first, then each argument's.
template <class R, class... Ps>
struct TAppelProxy {
  template <class TProxy>
  static KzResultat<R> Appeler(TProxy& AProxy, int32_t ANumero,
                               typename Ps::Signature... AArguments) {
    std::tuple<typename Ps::ArgumentProxy...> arguments{typename Ps::ArgumentProxy(AArguments)...};
    if constexpr (std::is_void_v<R>) {
      std::apply(
          [&](auto&... AArgument) {
            std::array<void*, sizeof...(Ps)> adresses{AArgument.Adresse()...};
            AProxy.AppelerMethode(ANumero, adresses.data());
          },
          arguments);
    } else {
      KzResultat<R> resultat{};
      std::apply(
          [&](auto&... AArgument) {
            std::array<void*, 1 + sizeof...(Ps)> adresses{&resultat, AArgument.Adresse()...};
            AProxy.AppelerMethode(ANumero, adresses.data());
          },
          arguments);
      return resultat;
    }
  }
};

// One call of the dispatcher on the implementation.
template <class R, class... Ps>
struct TAppelExecuteur {
  template <class I, class M>
  static void Executer(I* ACible, M AMethode, void* const* AArguments) {
    Executer(ACible, AMethode, AArguments, std::index_sequence_for<Ps...>());
  }

 private:
  template <class I, class M, size_t... N>
  static void Executer(I* ACible, M AMethode, void* const* AArguments, std::index_sequence<N...>) {
    if constexpr (std::is_void_v<R>) {
      (ACible->*AMethode)(Ps::Argument(AArguments[N])...);
    } else {
      *static_cast<KzResultat<R>*>(AArguments[0]) =
          (ACible->*AMethode)(Ps::Argument(AArguments[N + 1])...);
    }
  }
};

// The dispatcher of an interface: method ANumero (from 3) on ACible, the interface's pointer.
using TypeExecuteurMethodes = void (*)(void* ACible, int32_t ANumero, void* const* AArguments);

// The chooser of a parameter declared as a callback with the special authorisations A, which
// its description carries on both ends: defined for IPtr<I> beside the callback serialisers
// (SerialisateurParametreCallback.h), which the declaring header includes.
template <class T, int32_t A>
struct TChoixRappelAutorise;

// A parameter declared without authorisations: its type's serialiser, as ChoisirSerialisateur
// gives it.
inline constexpr int32_t kParametreSansAutorisations = -1;

// The declaration as data, from which TInfoServiceInvocableAuto builds the description.
struct TDeclarationParametre {
  StringView Nom;
  TypeModesParametre ModesAPriori;
  TypeChoixSerialisateur Choisir;

  template <TypePassageParametre P, class T, int32_t A = kParametreSansAutorisations>
  static TDeclarationParametre De(StringView ANom) {
    using Stockage = typename TParametreDeclare<P, T>::Stockage;
    if constexpr (A == kParametreSansAutorisations)
      return {ANom, TParametreDeclare<P, T>::ModesAPriori(), &ChoisirSerialisateur<Stockage>};
    else
      return {ANom, TParametreDeclare<P, T>::ModesAPriori(),
              &TChoixRappelAutorise<Stockage, A>::Choisir};
  }
};

struct TDeclarationMethode {
  StringView Nom;
  TypeChoixSerialisateur ChoisirResultat;  // null for a procedure
  std::vector<TDeclarationParametre> Parametres;

  template <class R, class... Ps>
  static TDeclarationMethode De(StringView ANom, std::vector<TDeclarationParametre> AParametres) {
    if constexpr (std::is_void_v<R>)
      return {ANom, nullptr, std::move(AParametres)};
    else
      return {ANom, &ChoisirSerialisateur<KzResultat<R>>, std::move(AParametres)};
  }
};

struct TDeclarationService {
  StringView Nom;
  TGUID Guid;
  const TDeclarationService* Parent;  // null for IInterface
  std::vector<TDeclarationMethode> Methodes;

  // The methods declared, inherited ones included (the three of IInterface excluded).
  int32_t NombreMethodesDeclarees() const {
    return (Parent ? Parent->NombreMethodesDeclarees() : 0) + static_cast<int32_t>(Methodes.size());
  }
};

// The description of a declared interface: "QueryInterface", "_AddRef", "_Release", then the
// methods, inherited ones first. A function's parameter 0 is "Result" {mpSortant,
// mpParReference}; the other parameters' a-priori modes come from their passing.
class TInfoServiceInvocableAuto : public TInfoServiceInvocable {
 public:
  KZ_CLASSE(TInfoServiceInvocableAuto, TInfoServiceInvocable)

  TInfoServiceInvocableAuto(const TDeclarationService& ADeclaration,
                            int32_t AAutorisationsSpeciales,
                            IFournisseurSerialisateurs* AFournisseur = nullptr);

 private:
  int32_t DecrireMethodes(const TDeclarationService& ADeclaration, int32_t ANumero,
                          IFournisseurSerialisateurs* AFournisseur);
};

// The declaration of IInterface, root of every other.
struct TDeclarationInvocableRacine {
  static constexpr int32_t NombreMethodes = 0;
  template <class Base>
  class Proxy : public Base {
   public:
    using Base::Base;
  };
  static void Executer(void* ACible, int32_t ANumero, void* const* AArguments) {
    (void)ACible;
    (void)AArguments;
    (void)ANumero;
    assert(false && "methods 0 to 2 are never dispatched");
  }
  static const TDeclarationService& Declaration();
};
TDeclarationInvocableRacine KzDecrireInvocable(TTypeDecrit<IInterface>);

// The generated declaration of an interface I (its proxy template, dispatcher, method count and
// data).
template <class I>
using KzDeclarationDe = decltype(KzDecrireInvocable(TTypeDecrit<I>{}));

// The generated proxy of I, over AAppelant; made by Creer, owned by its creator.
template <class I>
using TProxyGenere = typename KzDeclarationDe<I>::template Proxy<TImplemente<TInterfaceGeneree, I>>;
