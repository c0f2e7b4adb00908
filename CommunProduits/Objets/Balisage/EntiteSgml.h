#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/ClasseFinalisable.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// Named character entities: SGML's core, XML's and the full HTML 4.01 set, looked up by name
// (case-sensitive) and by code point.

class IEntiteSgml : public IInterface {
 public:
  static constexpr TGUID IID{"{E1265D89-4288-477E-87DF-36A585748A28}"};
  using Parent = IInterface;

  virtual uint32_t GetCaractere() = 0;
  // The character as UTF-16 (a surrogate pair above U+FFFF; U+FFFD for a value that is no
  // character).
  virtual String GetTexteCaractere() = 0;
  // "&name;", or the numeric reference when the entity has no name.
  virtual String GetReferenceNommee() = 0;
  // "&#" + the code point in decimal + ";".
  virtual String GetReferenceNumerique() = 0;
};

class TEntiteSgml : public TImplemente<TObjetInterfacable, IEntiteSgml> {
 public:
  KZ_CLASSE(TEntiteSgml, TObjetInterfacable)
  TEntiteSgml(uint32_t ACaractere, StringView ANom);

  uint32_t GetCaractere() override { return FCaractere; }
  String GetTexteCaractere() override { return FTexte; }
  String GetReferenceNommee() override { return FReferenceNommee; }
  String GetReferenceNumerique() override { return FReferenceNumerique; }

 private:
  uint32_t FCaractere;
  String FTexte;
  String FReferenceNommee;
  String FReferenceNumerique;
};

// A table of entities, holding "quot", "amp", "lt" and "gt". One thread at a time.
class TEntitesSgml {
 public:
  TEntitesSgml();
  virtual ~TEntitesSgml() = default;
  TEntitesSgml(const TEntitesSgml&) = delete;
  TEntitesSgml& operator=(const TEntitesSgml&) = delete;

  // A code point or a name already present raises EListError "Doublons non autorisés".
  void AjouterEntite(uint32_t ACaractere, StringView ANom);
  // The registered entity, else a new unnamed one (not added). Never fails.
  IPtr<IEntiteSgml> ChercherEntiteParCaractere(uint32_t ACaractere) const;
  // "#" followed by a decimal number (or a hexadecimal one after "x", "X", "$" or "0x") below
  // 2^32 that is a Unicode character names that character; other names are looked up.
  bool TryChercherEntiteParNom(StringView ANom, IPtr<IEntiteSgml>& AEntite) const;
  // Raises an Exception "L'entité '%s' est inconnue" with the name.
  IPtr<IEntiteSgml> ChercherEntiteParNom(StringView ANom) const;

  size_t NombreEntites() const { return FDictParNom.size(); }

 private:
  std::unordered_map<uint32_t, IPtr<IEntiteSgml>> FDictParCaractere;
  std::unordered_map<String, IPtr<IEntiteSgml>> FDictParNom;
};

// Adds "apos".
class TEntitesXml : public TEntitesSgml {
 public:
  TEntitesXml();
};

// The 252 entities of HTML 4.01 (no "apos").
class TEntitesHtml : public TEntitesSgml {
 public:
  TEntitesHtml();
};

// The process's HTML table, made on first use by the thread that first uses it, freed at the
// early finalisation.
class TEntitesHtmlParDefaut : public TClasseNonInstanciable {
 public:
  static const TEntitesHtml& Get();
  static void Finaliser();

 private:
  static std::unique_ptr<TEntitesHtml> FEntites;
};

inline const TEntitesHtml& CreerEntitesHtmlParDefaut() { return TEntitesHtmlParDefaut::Get(); }
