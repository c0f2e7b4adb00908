#pragma once

#include <cstdint>
#include <type_traits>

#include "CommunProduits/Objets/TypeInfo/Comparateurs.h"
#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"
#include "CommunProduits/Securite/Crypto/Aleatoire.h"
#include "CommunProduits/Securite/Crypto/ValeurOffusquee.h"
#include "relay/base/Fichier/ChiffreurBase.h"

// Record fields that hold personal data: kept ciphered in memory and in the file, deciphered only
// when a reader asks for the text. The normal kinds use the normal cipher, the sensitive kinds
// (e-mail, telephone numbers) the sensitive one.
//
// Ciphered form of a text: the cipher's encipherment of 4 random bytes followed by the UTF-8
// bytes of the text trimmed of characters of code 32 and below at both ends. An empty or blank
// text is an empty array. No integrity tag: a damaged value fails to decipher or deciphers to
// another text.

// The prefixes' source: the system's generator, drawn 256 bytes at a time so that a prefix costs a
// copy rather than a call to the generator. One per thread.
ISourceOctetsAleatoires& SourcePrefixesChiffrement();

// kMessageChiffreurNonAssigne for a null cipher (a blank text needs none). ASource gives the
// prefix.
TBytes ChiffrerTexte(StringView ATexte, IChiffreur* AChiffreur,
                     ISourceOctetsAleatoires& ASource = SourcePrefixesChiffrement());
// "" for an empty array, with or without cipher; the cipher's error (EExceptionChiffrement) for bytes that do not
// decipher or decipher to fewer than 4 bytes; kMessageChiffreurNonAssigne for a null cipher.
String DechiffrerTexte(const TBytes& AOctets, IChiffreur* AChiffreur);
// -1, 0 or 1: equal arrays are equal; else the two texts compared in the user's locale, case
// ignored. Raises as DechiffrerTexte.
int32_t ComparerChainesChiffrees(const TBytes& A, const TBytes& B, IChiffreur* AChiffreur);

// In memory, under the database's writing ciphers. The reading flag asks for the cipher of the
// file as read instead (IFournisseurChiffreurs).
// Standard layout with the bytes first: comparers reach them from the value's address.
struct TypeChaineChiffree {
  TBytes FValeurChiffree;

  void DepuisTexte(StringView ATexte, IFournisseurChiffreurs& AFournisseur, bool ALecture);
  String EnTexte(IFournisseurChiffreurs& AFournisseur, bool ALecture) const;
};
KZ_DECRIRE_ENREGISTREMENT_ATTRIBUTS(TypeChaineChiffree,
                                    (DefaultStringRepr(&KStringReprOctetsSecrets)),
                                    KZ_CHAMP(FValeurChiffree))

struct TypeChaineChiffreeSensible {
  TBytes FValeurChiffree;

  void DepuisTexte(StringView ATexte, IFournisseurChiffreurs& AFournisseur, bool ALecture);
  String EnTexte(IFournisseurChiffreurs& AFournisseur, bool ALecture) const;
};
KZ_DECRIRE_ENREGISTREMENT_ATTRIBUTS(TypeChaineChiffreeSensible,
                                    (DefaultStringRepr(&KStringReprOctetsSecrets)),
                                    KZ_CHAMP(FValeurChiffree))
static_assert(std::is_standard_layout_v<TypeChaineChiffree> &&
              std::is_standard_layout_v<TypeChaineChiffreeSensible>);

// As stored in the records of the file.
struct TypeNetChaineChiffree {
  TBytes FValeurChiffree;
};
KZ_DECRIRE_ENREGISTREMENT(TypeNetChaineChiffree, KZ_CHAMP(FValeurChiffree))

struct TypeNetChaineChiffreeSensible {
  TBytes FValeurChiffree;
};
KZ_DECRIRE_ENREGISTREMENT(TypeNetChaineChiffreeSensible, KZ_CHAMP(FValeurChiffree))

struct TypeTelephoneChiffre {
  TypeChaineChiffreeSensible FIndicatif;
  TypeChaineChiffreeSensible FNumero;
};
KZ_DECRIRE_ENREGISTREMENT(TypeTelephoneChiffre, KZ_CHAMP(FIndicatif), KZ_CHAMP(FNumero))

struct TypeNetTelephoneChiffreSensible {
  TypeNetChaineChiffreeSensible Indicatif;
  TypeNetChaineChiffreeSensible Numero;
};
KZ_DECRIRE_ENREGISTREMENT(TypeNetTelephoneChiffreSensible, KZ_CHAMP(Indicatif), KZ_CHAMP(Numero))

// A stored value brought into memory: re-ciphered from the reading to the writing normal cipher
// when the secret changed, else taken as it is. With the library option
// netbase.VerifierDechiffrementALaLecture the result is deciphered once, and a failure raises.
TypeChaineChiffree ConvertirChaineChiffreeNet(const TypeNetChaineChiffree& AValeur,
                                              IChiffreurBase& ABase);
// The same into a sensitive value. ASourceSensible false: the stored value is a normal one (an
// older record kept it as normal data), deciphered with the normal cipher and ciphered again with
// the sensitive one even when the secret did not change.
TypeChaineChiffreeSensible ConvertirChaineChiffreeSensibleNet(
    const TypeNetChaineChiffreeSensible& AValeur, IChiffreurBase& ABase, bool ASourceSensible);
// Values in memory are already under the writing ciphers: written as they are.
TypeNetChaineChiffree CopierChaineChiffreeNet(const TypeChaineChiffree& AValeur);
TypeNetChaineChiffreeSensible CopierChaineChiffreeSensibleNet(
    const TypeChaineChiffreeSensible& AValeur);

// Orders ciphered values for the views of a table, which give the cipher (the writing
// one: values in memory are under it). It never raises for a damaged value, so that a view stays
// whole: a value that does not decipher sorts after every one that does, two such values by their
// bytes. Counted.
class TComparateurChaineChiffree_ : public TImplemente<TObjetInterfacable, IComparateurNonType> {
 public:
  KZ_CLASSE(TComparateurChaineChiffree_, TObjetInterfacable)

  TComparateurChaineChiffree_() : TImplemente(true) {}

  virtual IPtr<IChiffreur> Chiffreur() = 0;

  int Compare(const TBytes& A, const TBytes& B);
  // Of two TypeChaineChiffree, or two TypeChaineChiffreeSensible, given by address: their one
  // field is at their address.
  int Comparer(const void* A, const void* B) override {
    return Compare(*static_cast<const TBytes*>(A), *static_cast<const TBytes*>(B));
  }
};

// A provider over one cipher, for a value of the normal kind read through a sensitive field.
class TFournisseurChiffreurNormale
    : public TImplemente<TObjetInterfacable, IFournisseurChiffreurs> {
 public:
  KZ_CLASSE(TFournisseurChiffreurNormale, TObjetInterfacable)

  explicit TFournisseurChiffreurNormale(IPtr<IChiffreur> AChiffreur)
      : TImplemente(true), FChiffreur(std::move(AChiffreur)) {}

  // The cipher whatever the flag.
  IPtr<IChiffreur> ChiffreurNormal(bool) override { return FChiffreur; }
  // Raises "Appel hors de propos".
  IPtr<IChiffreur> ChiffreurSensible(bool) override;

 private:
  IPtr<IChiffreur> FChiffreur;
};
