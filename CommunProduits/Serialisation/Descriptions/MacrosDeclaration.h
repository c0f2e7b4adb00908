#pragma once

// The one declaration of a remotely callable interface, in its unit's interface header:
//
//   KZ_INTERFACE_INVOCABLE(IServiceExemple, "{12345678-1234-1234-1234-123456789ABC}", IInterface,
//     (Vider, void),
//     (GetNom, String),
//     (Ajouter, int32_t, (Const, String, ANom), (Var, TypePoint, APoint), (Out, int64_t, AId)))
//
// Each method: its name, its result type (void for a procedure), then its parameters in order,
// each (passing, type, name) with passing Valeur, Const, Var or Out, a callback parameter with its
// special authorisations after its name. Methods are in slot order;
// a type with a comma takes an alias. It gives:
//   - the abstract interface (IID, Parent, no state), as every interface of the object model;
//   - KzDeclarationDe<I>: its proxy template (each method puts the addresses of the result then
//     of the arguments into an array and calls AppelerMethode with its number), its dispatcher
//     Executer (number -> the implementation's method), NombreMethodes and Declaration(), the data
//     TInfoServiceInvocableAuto describes it from.
// Method numbers come from the declaration: the parent's methods first, the first one 3.

#include "CommunProduits/Serialisation/Descriptions/DeclarationService.h"

// Loops of their own, so that the parameters' loop runs inside the methods' one.
#define KZM_PARENTHESES_ ()
#define KZM_DEPLIER_(...) KZM_DEPLIER4_(KZM_DEPLIER4_(KZM_DEPLIER4_(KZM_DEPLIER4_(__VA_ARGS__))))
#define KZM_DEPLIER4_(...) KZM_DEPLIER3_(KZM_DEPLIER3_(KZM_DEPLIER3_(KZM_DEPLIER3_(__VA_ARGS__))))
#define KZM_DEPLIER3_(...) KZM_DEPLIER2_(KZM_DEPLIER2_(KZM_DEPLIER2_(KZM_DEPLIER2_(__VA_ARGS__))))
#define KZM_DEPLIER2_(...) KZM_DEPLIER1_(KZM_DEPLIER1_(KZM_DEPLIER1_(KZM_DEPLIER1_(__VA_ARGS__))))
#define KZM_DEPLIER1_(...) __VA_ARGS__
// Methods: nothing between two expansions.
#define KZM_POUR_CHAQUE_(Macro, Contexte, ...) \
  __VA_OPT__(KZM_DEPLIER_(KZM_POUR_CHAQUE_AIDE_(Macro, Contexte, __VA_ARGS__)))
#define KZM_POUR_CHAQUE_AIDE_(Macro, Contexte, Premier, ...) \
  Macro(Contexte, Premier)                                   \
      __VA_OPT__(KZM_POUR_CHAQUE_ENCORE_ KZM_PARENTHESES_(Macro, Contexte, __VA_ARGS__))
#define KZM_POUR_CHAQUE_ENCORE_() KZM_POUR_CHAQUE_AIDE_

#define KZP_PARENTHESES_ ()
#define KZP_DEPLIER_(...) KZP_DEPLIER3_(KZP_DEPLIER3_(KZP_DEPLIER3_(KZP_DEPLIER3_(__VA_ARGS__))))
#define KZP_DEPLIER3_(...) KZP_DEPLIER2_(KZP_DEPLIER2_(KZP_DEPLIER2_(KZP_DEPLIER2_(__VA_ARGS__))))
#define KZP_DEPLIER2_(...) KZP_DEPLIER1_(KZP_DEPLIER1_(KZP_DEPLIER1_(KZP_DEPLIER1_(__VA_ARGS__))))
#define KZP_DEPLIER1_(...) __VA_ARGS__
// Parameters: a comma between two expansions.
#define KZP_POUR_CHAQUE_(Macro, ...) \
  __VA_OPT__(KZP_DEPLIER_(KZP_POUR_CHAQUE_AIDE_(Macro, __VA_ARGS__)))
#define KZP_POUR_CHAQUE_AIDE_(Macro, Premier, ...) \
  Macro Premier __VA_OPT__(, KZP_POUR_CHAQUE_ENCORE_ KZP_PARENTHESES_(Macro, __VA_ARGS__))
#define KZP_POUR_CHAQUE_ENCORE_() KZP_POUR_CHAQUE_AIDE_

#define KZ_ETENDRE_(...) __VA_ARGS__
#define KZ_APPLIQUER_(Macro, Arguments) Macro Arguments

// One parameter (Passage, Type, Nom) in each form; a callback parameter may add its special
// authorisations, (Passage, IPtr<I>, Nom, Autorisations), which describe it on both ends.
#define KZ_PARAM_SIGNATURE_(Passage, Type, Nom, ...) KzSignature<pp##Passage, Type> Nom
#define KZ_PARAM_NOM_(Passage, Type, Nom, ...) Nom
#define KZ_PARAM_TYPE_(Passage, Type, Nom, ...) TParametreDeclare<pp##Passage, Type>
#define KZ_PARAM_DECLARATION_(Passage, Type, Nom, ...) \
  TDeclarationParametre::De<pp##Passage, Type __VA_OPT__(, __VA_ARGS__)>(u"" #Nom)

// One method (Nom, Resultat, Parametres...) in each form; the context is the interface.
#define KZ_METHODE_ABSTRAITE_(Interface, Methode) \
  KZ_APPLIQUER_(KZ_METHODE_ABSTRAITE_2_, (Interface, KZ_ETENDRE_ Methode))
#define KZ_METHODE_ABSTRAITE_2_(Interface, Nom, Resultat, ...) \
  virtual KzResultat<Resultat> Nom(KZP_POUR_CHAQUE_(KZ_PARAM_SIGNATURE_, __VA_ARGS__)) = 0;

#define KZ_METHODE_NUMERO_(Interface, Methode) \
  KZ_APPLIQUER_(KZ_METHODE_NUMERO_2_, (Interface, KZ_ETENDRE_ Methode))
#define KZ_METHODE_NUMERO_2_(Interface, Nom, ...) KzNumero_##Nom,

#define KZ_METHODE_PROXY_(Interface, Methode) \
  KZ_APPLIQUER_(KZ_METHODE_PROXY_2_, (Interface, KZ_ETENDRE_ Methode))
#define KZ_METHODE_PROXY_2_(Interface, Nom, Resultat, ...)                                      \
  KzResultat<Resultat> Nom(KZP_POUR_CHAQUE_(KZ_PARAM_SIGNATURE_, __VA_ARGS__)) override {       \
    return TAppelProxy<Resultat __VA_OPT__(, KZP_POUR_CHAQUE_(KZ_PARAM_TYPE_, __VA_ARGS__))>::  \
        Appeler(*this,                                                                          \
                3 + NombreHerites +                                                             \
                    KzNumero_##Nom __VA_OPT__(, KZP_POUR_CHAQUE_(KZ_PARAM_NOM_, __VA_ARGS__))); \
  }

#define KZ_METHODE_EXECUTEUR_(Interface, Methode) \
  KZ_APPLIQUER_(KZ_METHODE_EXECUTEUR_2_, (Interface, KZ_ETENDRE_ Methode))
#define KZ_METHODE_EXECUTEUR_2_(Interface, Nom, Resultat, ...)                                     \
  case KzNumero_##Nom:                                                                             \
    return TAppelExecuteur<Resultat __VA_OPT__(, KZP_POUR_CHAQUE_(KZ_PARAM_TYPE_, __VA_ARGS__))>:: \
        Executer(static_cast<Interface*>(ACible), &Interface::Nom, AArguments);

#define KZ_METHODE_DECLARATION_(Interface, Methode) \
  KZ_APPLIQUER_(KZ_METHODE_DECLARATION_2_, (Interface, KZ_ETENDRE_ Methode))
#define KZ_METHODE_DECLARATION_2_(Interface, Nom, Resultat, ...) \
  TDeclarationMethode::De<Resultat>(u"" #Nom,                    \
                                    {KZP_POUR_CHAQUE_(KZ_PARAM_DECLARATION_, __VA_ARGS__)}),

#define KZ_INTERFACE_INVOCABLE(Nom, Guid, InterfaceParente, ...)                                \
  class Nom : public InterfaceParente {                                                         \
   public:                                                                                      \
    static constexpr TGUID IID{Guid};                                                           \
    using Parent = InterfaceParente;                                                            \
    KZM_POUR_CHAQUE_(KZ_METHODE_ABSTRAITE_, Nom, __VA_ARGS__)                                   \
   protected:                                                                                   \
    ~Nom() = default;                                                                           \
  };                                                                                            \
  struct KzDeclarationInvocable_##Nom {                                                         \
    enum KzNumeros : int32_t {                                                                  \
      KZM_POUR_CHAQUE_(KZ_METHODE_NUMERO_, Nom, __VA_ARGS__) KzNombrePropres                    \
    };                                                                                          \
    static constexpr int32_t NombreHerites = KzDeclarationDe<InterfaceParente>::NombreMethodes; \
    /* Read by the interfaces derived from this one, if any. */                                 \
    [[maybe_unused]] static constexpr int32_t NombreMethodes = NombreHerites + KzNombrePropres; \
    template <class Base>                                                                       \
    class Proxy : public KzDeclarationDe<InterfaceParente>::template Proxy<Base> {              \
      using KzBase = typename KzDeclarationDe<InterfaceParente>::template Proxy<Base>;          \
                                                                                                \
     public:                                                                                    \
      using KzBase::KzBase;                                                                     \
      KZM_POUR_CHAQUE_(KZ_METHODE_PROXY_, Nom, __VA_ARGS__)                                     \
    };                                                                                          \
    static void Executer(void* ACible, int32_t ANumero, void* const* AArguments) {              \
      if (ANumero < 3 + NombreHerites)                                                          \
        return KzDeclarationDe<InterfaceParente>::Executer(                                     \
            static_cast<InterfaceParente*>(static_cast<Nom*>(ACible)), ANumero, AArguments);    \
      switch (ANumero - 3 - NombreHerites) {                                                    \
        KZM_POUR_CHAQUE_(KZ_METHODE_EXECUTEUR_, Nom, __VA_ARGS__)                               \
        default:                                                                                \
          assert(false && "method numbers are checked before the dispatch");                    \
      }                                                                                         \
    }                                                                                           \
    static const TDeclarationService& Declaration() {                                           \
      static const TDeclarationService declaration{                                             \
          u"" #Nom,                                                                             \
          Nom::IID,                                                                             \
          &KzDeclarationDe<InterfaceParente>::Declaration(),                                    \
          {KZM_POUR_CHAQUE_(KZ_METHODE_DECLARATION_, Nom, __VA_ARGS__)}};                       \
      return declaration;                                                                       \
    }                                                                                           \
  };                                                                                            \
  [[maybe_unused]] inline KzDeclarationInvocable_##Nom KzDecrireInvocable(TTypeDecrit<Nom>) {   \
    return {};                                                                                  \
  }                                                                                             \
  static_assert(true)
