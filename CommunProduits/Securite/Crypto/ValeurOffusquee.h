#pragma once

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Objets/Texte/OptionsComparaison.h"
#include "CommunProduits/Objets/TypeInfo/Attributs.h"
#include "CommunProduits/Securite/Crypto/Offuscation.h"

// What TypeLoginOffusque and TypeMotDePasseOffusque share.
//
// Hexadecimal form (storage and transport): the obfuscated bytes in upper-case hexadecimal, then
// the 8 digits of the packed comparison mode as 4 little-endian bytes ("01000000": ignore case).
// Anyone holding the program can reverse it: whoever stores one keeps it where others cannot read
// it: the key store's user hive, an owner-only file, or a file shared by the administrators' group
// only (0660 in a folder of that group, never readable by others).

// The obfuscated UTF-8 bytes of the text without the spaces and control characters (code <= 32)
// at both ends.
TBytes OffusquerSansBlancsExterieurs(StringView AValeur);

String ValeurOffusqueeEnHexa(const TBytes& AValeurOffusquee, TCompareOptions AMode);

// Decodes without checking the obfuscated bytes. A text shorter than 8 characters, of odd length
// or with a character that is no hexadecimal digit raises EConvertError "Valeur héxadécimale
// incorrecte" and leaves the outputs unchanged.
void HexaEnValeurOffusquee(StringView AValeurHexa, TBytes& AValeurOffusquee,
                           TCompareOptions& AMode);

// The text of a secret value in traces and field dumps: "***" and its byte count, never the bytes
// (an obfuscated value can be reversed by anyone holding the program). For the types whose first
// member is their bytes: the obfuscated values here, the ciphered strings of the database.
class TStringReprOctetsSecrets : public TStringReprDecl {
 public:
  String ToStringRepr(const void* AContenu) const override;
};
inline const TStringReprOctetsSecrets KStringReprOctetsSecrets;

// The fields and operations of TypeLoginOffusque and TypeMotDePasseOffusque (TDerive), which differ
// by the mode a value set in clear is compared under (TDerive::kModeEnClair) and by the name of
// their clear-text getter. Value type; Comparer takes two values of the same type.
template <class TDerive>
struct TValeurOffusqueeComparable {
  TBytes ValeurOffusquee;  // empty for a value never set
  TCompareOptions ModeComparaison;

  static TDerive Create(StringView AValeur) {
    TDerive valeur;
    valeur.AffecterEnClair(AValeur);
    return valeur;
  }
  static TDerive CreateHexa(StringView AValeurHexa) {
    TDerive valeur;
    valeur.AffecterHexa(AValeurHexa);
    return valeur;
  }

  // Spaces and control characters at both ends are dropped.
  void AffecterEnClair(StringView AValeur) {
    ValeurOffusquee = OffusquerSansBlancsExterieurs(AValeur);
    ModeComparaison = TDerive::kModeEnClair;
  }
  String GetValeurHexa() const { return ValeurOffusqueeEnHexa(ValeurOffusquee, ModeComparaison); }
  void AffecterHexa(StringView AValeurHexa) {
    HexaEnValeurOffusquee(AValeurHexa, ValeurOffusquee, ModeComparaison);
  }

  // Under the union of the two modes; raises for a damaged value unless both are byte-equal.
  static int Comparer(const TDerive& AGauche, const TDerive& ADroite) {
    return ComparerOffusques(AGauche.ValeurOffusquee, ADroite.ValeurOffusquee,
                             AGauche.ModeComparaison + ADroite.ModeComparaison);
  }
  bool MemeValeurQue(const TDerive& AAutre) const { return Comparer(Derive(), AAutre) == 0; }
  TDerive Dupliquer() const { return Derive(); }

 protected:
  // Raises "Erreur de déssoffuscation." for a damaged value.
  String EnClair() const { return DesoffusquerChaine(ValeurOffusquee); }

 private:
  const TDerive& Derive() const { return static_cast<const TDerive&>(*this); }
};
