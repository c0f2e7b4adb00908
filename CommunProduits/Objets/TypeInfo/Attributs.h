#pragma once

#include <array>
#include <span>
#include <tuple>

#include "CommunProduits/Objets/Modele/Objet.h"
#include "CommunProduits/Objets/TypeInfo/Comparateurs.h"
#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"

class IFormatter;

// The declarations that a type or a field carries in its description (TypeInfo.h): the default
// comparer, serialiser and text form of a type, and the descriptions of options.

// Reads (AMode true) or writes (false) the value at AContenu through the formatter.
using TSerialiseur_ = void (*)(bool AMode, void* AContenu, IFormatter& AFormateur);

// Declaration classes are static objects (one per class) with virtual class methods; a pointer to
// one is the platform's class reference. Modules derive them for their own types.
class TComparerDecl {
 public:
  virtual IPtr<IComparateurNonType> GetComparateur() const = 0;

 protected:
  ~TComparerDecl() = default;
};
using TClassComparerDecl = const TComparerDecl*;

class TSerializerDecl {
 public:
  virtual TSerialiseur_ GetSerialiseur() const = 0;

 protected:
  ~TSerializerDecl() = default;
};
using TClassSerializerDecl = const TSerializerDecl*;

class TStringReprDecl {
 public:
  virtual String ToStringRepr(const void* AContenu) const = 0;
  // True when ARepr was understood and written to AContenu; the base understands nothing.
  virtual bool FromStrinRepr(void* AContenu, StringView ARepr) const;

 protected:
  ~TStringReprDecl() = default;
};
using TClassStringReprDecl = const TStringReprDecl*;

class TCustomAttribute : public TObject {
 public:
  KZ_CLASSE(TCustomAttribute, TObject)
};

class DefaultComparer : public TCustomAttribute {
 public:
  KZ_CLASSE(DefaultComparer, TCustomAttribute)
  explicit DefaultComparer(TClassComparerDecl ADeclComparateur)
      : FComparateur_(ADeclComparateur->GetComparateur()) {}

  const IPtr<IComparateurNonType>& Comparateur() const { return FComparateur_; }

 private:
  IPtr<IComparateurNonType> FComparateur_;
};

class DefaultSerializer : public TCustomAttribute {
 public:
  KZ_CLASSE(DefaultSerializer, TCustomAttribute)
  explicit DefaultSerializer(TClassSerializerDecl ADeclSerializer)
      : FSerialiseur_(ADeclSerializer->GetSerialiseur()) {}

  TSerialiseur_ Serialiseur() const { return FSerialiseur_; }

 private:
  TSerialiseur_ FSerialiseur_;
};

class DefaultStringRepr : public TCustomAttribute {
 public:
  KZ_CLASSE(DefaultStringRepr, TCustomAttribute)
  explicit DefaultStringRepr(TClassStringReprDecl ADeclStringRepr)
      : FStringRepr_(ADeclStringRepr) {}

  TClassStringReprDecl StringRepr() const { return FStringRepr_; }

 private:
  TClassStringReprDecl FStringRepr_;
};

// The description of an option field.
class DeclOption : public TCustomAttribute {
 public:
  KZ_CLASSE(DeclOption, TCustomAttribute)
  explicit DeclOption(String ADescription) : FDescription(std::move(ADescription)) {}

  const String& Description() const { return FDescription; }

 private:
  String FDescription;
};

// The name of a set of options, on the options record type.
class DeclNomOptions : public DeclOption {
 public:
  KZ_CLASSE(DeclNomOptions, DeclOption)
  using DeclOption::DeclOption;
};

// The attributes of one declaration, kept together with the list of their addresses.
template <class... A>
class TListeAttributs {
 public:
  explicit TListeAttributs(A... AAttributs) : FAttributs(std::move(AAttributs)...) {
    FPointeurs = std::apply(
        [](const auto&... a) { return std::array<const TCustomAttribute*, sizeof...(A)>{&a...}; },
        FAttributs);
  }
  TListeAttributs(const TListeAttributs&) = delete;
  TListeAttributs& operator=(const TListeAttributs&) = delete;

  std::span<const TCustomAttribute* const> Pointeurs() const { return FPointeurs; }

 private:
  std::tuple<A...> FAttributs;
  std::array<const TCustomAttribute*, sizeof...(A)> FPointeurs;
};

// The first attribute of class A (or derived from it) in a list, null when none.
template <class A>
const A* ChercherAttribut(std::span<const TCustomAttribute* const> AAttributs) {
  for (const TCustomAttribute* attribut : AAttributs)
    if (attribut->ClasseType().HeriteDe(A::Classe())) return static_cast<const A*>(attribut);
  return nullptr;
}

template <class A>
const A* ChercherAttribut(const TTypeInfo& AInfo) {
  return ChercherAttribut<A>(AInfo.ListeAttributs());
}
