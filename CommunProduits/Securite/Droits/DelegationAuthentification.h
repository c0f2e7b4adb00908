#pragma once

// The settings of delegated authentication (users logging in through an outside identity
// provider) that the console receives from its peers, one serialisable class per kind of
// provider, all deriving from TDelegationAuthentificationAS.
//
// Serialised form, after TObjetSerialisable's (typed values by EcrireValeur, options 0):
//   EcrireValeur    the kind (TypeDelegationAuthentification: 4 bytes in the binary form)
//   EcrireValeur    the login modes (TypeModesDeLogin: 1 byte)
//   EcrireValeur    the spaces (TypeOrdinauxEspaces: 32 bytes)
//   EcrireBooleen   indicator 1
//   EcrireBooleen   indicator 2
//   EcrireEntier    the number of entries, then for each entry:
//     EcrireGuid IdParametres, EcrireChaine Nom, EcrireBooleen Actif, EcrireValeur ModesDeLogin,
//     EcrireValeur Espaces, EcrireBooleen EstEntityIdForce (at least 55 bytes in the binary form)
//   EcrireChaine    the kind's text: CAS, WS-Federation and SAML only
// The objects come from outside the system: a count that the bytes left cannot hold raises
// "Erreur de lecture du flux" before anything is allocated.

#include <cstdint>
#include <vector>

#include "CommunProduits/Securite/Droits/ModeDeLogin.h"
#include "CommunProduits/Serialisation/ObjetSerialisable.h"

enum TypeDelegationAuthentification : uint8_t {
  daAucune,
  daCAS,
  daWsFed,
  daEduConnect,
  daSAML,
  daOidc
};
KZ_DECRIRE_ENUMERATION(TypeDelegationAuthentification, daAucune, daCAS, daWsFed, daEduConnect,
                       daSAML, daOidc)

// The number of a space of the product.
using TypeOrdinalEspace = TIntervalle<0, 255>;
using TypeOrdinauxEspaces = TEnsembleDe<TypeOrdinalEspace>;

// One configured provider entry.
struct TypeParametresASDelegation {
  TGUID IdParametres{};
  String Nom;
  bool Actif = false;
  TypeModesDeLogin ModesDeLogin;
  TypeOrdinauxEspaces Espaces;
  bool EstEntityIdForce = false;

  friend bool operator==(const TypeParametresASDelegation&,
                         const TypeParametresASDelegation&) = default;
};

inline constexpr uint64_t kTailleMinParametresASDelegation = 16 + 4 + 1 + 1 + 32 + 1;

class IDelegationAuthentificationAS : public IInterface {
 public:
  static constexpr TGUID IID{"{1938E4ED-FF68-46DC-A65E-29ED15EFBCF8}"};
  using Parent = IInterface;

  virtual TypeDelegationAuthentification GetGenre() = 0;
  virtual TypeModesDeLogin GetModesDeLogin() = 0;
  virtual TypeOrdinauxEspaces GetEspaces() = 0;
  virtual bool GetIndicateur1() = 0;
  // The object's own array, not a copy.
  virtual const std::vector<TypeParametresASDelegation>& GetParametres() = 0;
  virtual bool GetIndicateur2() = 0;
};

class IDelegationCASAS : public IDelegationAuthentificationAS {
 public:
  static constexpr TGUID IID{"{59B59083-82EA-4D74-8C26-5E4B4E2218C6}"};
  using Parent = IDelegationAuthentificationAS;

  virtual String GetTexteSpecifique() = 0;
};

class IDelegationWsFedAS : public IDelegationAuthentificationAS {
 public:
  static constexpr TGUID IID{"{3B03E9BC-4CA0-4C9D-A662-877DE911F800}"};
  using Parent = IDelegationAuthentificationAS;

  virtual String GetTexteSpecifique() = 0;
};

class IDelegationSamlAS : public IDelegationAuthentificationAS {
 public:
  static constexpr TGUID IID{"{8AEAC423-5B64-40D7-AB65-A22104FF6342}"};
  using Parent = IDelegationAuthentificationAS;

  virtual String GetTexteSpecifique() = 0;
};

class IDelegationEduConnectAS : public IDelegationAuthentificationAS {
 public:
  static constexpr TGUID IID{"{E325E2C3-D260-4F5A-8E70-3CBF111F62C2}"};
  using Parent = IDelegationAuthentificationAS;
};

class IDelegationOidcAS : public IDelegationAuthentificationAS {
 public:
  static constexpr TGUID IID{"{F1399D2A-1B98-4632-A656-42DCDCC9AE04}"};
  using Parent = IDelegationAuthentificationAS;
};

class TDelegationAuthentificationAS
    : public TImplemente<TObjetSerialisable, IDelegationAuthentificationAS> {
 public:
  KZ_OBJET_SERIALISABLE(TDelegationAuthentificationAS, TObjetSerialisable)

  explicit TDelegationAuthentificationAS(TCreationVirtuelle ACreation) : TImplemente(ACreation) {}

  TypeDelegationAuthentification GetGenre() override { return FGenre; }
  TypeModesDeLogin GetModesDeLogin() override { return FModesDeLogin; }
  TypeOrdinauxEspaces GetEspaces() override { return FEspaces; }
  bool GetIndicateur1() override { return FIndicateur1; }
  const std::vector<TypeParametresASDelegation>& GetParametres() override { return FParametres; }
  bool GetIndicateur2() override { return FIndicateur2; }

  // Fills the object, as its producer does.
  void Definir(TypeDelegationAuthentification AGenre, TypeModesDeLogin AModesDeLogin,
               TypeOrdinauxEspaces AEspaces, bool AIndicateur1, bool AIndicateur2,
               std::vector<TypeParametresASDelegation> AParametres);

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

 private:
  TypeDelegationAuthentification FGenre = daAucune;
  TypeModesDeLogin FModesDeLogin;
  TypeOrdinauxEspaces FEspaces;
  bool FIndicateur1 = false;
  bool FIndicateur2 = false;
  std::vector<TypeParametresASDelegation> FParametres;
};

// A kind's class: its interface I, whose inherited operations are the base's.
template <class I>
class TDelegationAuthentificationASDe : public TImplemente<TDelegationAuthentificationAS, I> {
  using Base = TImplemente<TDelegationAuthentificationAS, I>;

 public:
  using Base::Base;

  TypeDelegationAuthentification GetGenre() override {
    return TDelegationAuthentificationAS::GetGenre();
  }
  TypeModesDeLogin GetModesDeLogin() override {
    return TDelegationAuthentificationAS::GetModesDeLogin();
  }
  TypeOrdinauxEspaces GetEspaces() override { return TDelegationAuthentificationAS::GetEspaces(); }
  bool GetIndicateur1() override { return TDelegationAuthentificationAS::GetIndicateur1(); }
  const std::vector<TypeParametresASDelegation>& GetParametres() override {
    return TDelegationAuthentificationAS::GetParametres();
  }
  bool GetIndicateur2() override { return TDelegationAuthentificationAS::GetIndicateur2(); }
};

// A kind's class that adds a text after the entries.
template <class I>
class TDelegationAuthentificationASAvecTexte : public TDelegationAuthentificationASDe<I> {
  using Base = TDelegationAuthentificationASDe<I>;

 public:
  using Base::Base;

  String GetTexteSpecifique() override { return FTexteSpecifique; }
  void SetTexteSpecifique(String ATexte) { FTexteSpecifique = std::move(ATexte); }

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    Base::Serialiser(AFormateur, AFormat);
    AFormateur.EcrireChaine(FTexteSpecifique);
  }
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    Base::Deserialiser(AFormateur, AFormat);
    FTexteSpecifique = AFormateur.LireChaine();
  }

 private:
  String FTexteSpecifique;
};

class TDelegationCASAS : public TDelegationAuthentificationASAvecTexte<IDelegationCASAS> {
 public:
  KZ_OBJET_SERIALISABLE(TDelegationCASAS, TDelegationAuthentificationAS)
  using TDelegationAuthentificationASAvecTexte::TDelegationAuthentificationASAvecTexte;
};

class TDelegationWsFedAS : public TDelegationAuthentificationASAvecTexte<IDelegationWsFedAS> {
 public:
  KZ_OBJET_SERIALISABLE(TDelegationWsFedAS, TDelegationAuthentificationAS)
  using TDelegationAuthentificationASAvecTexte::TDelegationAuthentificationASAvecTexte;
};

class TDelegationSamlAS : public TDelegationAuthentificationASAvecTexte<IDelegationSamlAS> {
 public:
  KZ_OBJET_SERIALISABLE(TDelegationSamlAS, TDelegationAuthentificationAS)
  using TDelegationAuthentificationASAvecTexte::TDelegationAuthentificationASAvecTexte;
};

class TDelegationEduConnectAS : public TDelegationAuthentificationASDe<IDelegationEduConnectAS> {
 public:
  KZ_OBJET_SERIALISABLE(TDelegationEduConnectAS, TDelegationAuthentificationAS)
  using TDelegationAuthentificationASDe::TDelegationAuthentificationASDe;
};

class TDelegationOidcAS : public TDelegationAuthentificationASDe<IDelegationOidcAS> {
 public:
  KZ_OBJET_SERIALISABLE(TDelegationOidcAS, TDelegationAuthentificationAS)
  using TDelegationAuthentificationASDe::TDelegationAuthentificationASDe;
};

// Declares the meta-information of the six classes, the base first, so that they are rebuilt
// when received; the console calls it at start-up.
void EnregistrerMetaInfoDelegationsAuthentification();
