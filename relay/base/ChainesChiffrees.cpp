/*
 * Enciphers texts as UTF-8 behind a few random bytes, and reads them back; an empty text is stored
 * as no bytes at all. ChiffrerTexte and DechiffrerTexte do the work for the typed strings, which
 * only choose the normal or sensitive cipher, and for the conversions, which bring a received
 * value under the writing cipher. Both raise when no cipher is given, whereas
 * TComparateurChaineChiffree_ ranks values it can't read instead of raising on them. Clear copies
 * used along the way are wiped, but a text returned to a caller is the caller's to wipe.
 */
#include "relay/base/ChainesChiffrees.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Objets/Comparaisons/ComparaisonLocale.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "CommunProduits/Securite/Crypto/Effacement.h"
#include "CommunProduits/Securite/Crypto/ExceptionChiffrement.h"

namespace {

// Length of the random lead. Writing and reading must agree on it, so changing it would make
// stored values unreadable.
constexpr size_t kTaillePrefixe = 4;

IChiffreur& ChiffreurAssigne(IChiffreur* AChiffreur) {
  if (!AChiffreur) throw Exception(kMessageChiffreurNonAssigne);
  return *AChiffreur;
}

// Strips control characters as well as spaces, so a tab or line break at either end goes too,
// while a no-break space (U+00A0) stays. The result is a view into ATexte, not a copy.
StringView SansBlancsExterieurs(StringView ATexte) {
  const auto blanc = [](char16_t c) { return c <= u' '; };
  while (!ATexte.empty() && blanc(ATexte.front())) ATexte.remove_prefix(1);
  while (!ATexte.empty() && blanc(ATexte.back())) ATexte.remove_suffix(1);
  return ATexte;
}

// The text of a deciphered value, which is wiped.
String TexteDuClair(TBytes& AClair) {
  // The wipe runs on leaving, after the result is built, and also if the conversion raises.
  // Callers check the size first: below kTaillePrefixe the subtraction would wrap around.
  TEffacementEnFin effacement(AClair);
  return DepuisUtf8(std::string_view(reinterpret_cast<const char*>(AClair.data()) + kTaillePrefixe,
                                     AClair.size() - kTaillePrefixe));
}

int32_t ComparerTextes(StringView A, StringView B) {
  // The comparison answers 1, 2 or 3 in the Windows manner; taking off CSTR_EQUAL, 2, gives -1, 0
  // or 1.
  return ComparerChainesLocale(LOCALE_USER_DEFAULT, NORM_IGNORECASE, A, B) - CSTR_EQUAL;
}

// What a comparer that must not raise makes of a value: true with its text, or false.
bool EssayerTexte(const TBytes& AOctets, IChiffreur* AChiffreur, String& ATexte) {
  ATexte.clear();
  // An empty value is readable even without a cipher, unlike in DechiffrerTexte, which demands one
  // first.
  if (AOctets.empty()) return true;
  TBytes clair;
  if (!AChiffreur || !AChiffreur->EssayerDechiffrer(AOctets, clair)) return false;
  if (clair.size() < kTaillePrefixe) {
    Effacer(clair);
    return false;
  }
  ATexte = TexteDuClair(clair);
  return true;
}

// The value under the writing cipher, after the check that the library options may ask for.
TBytes VerifierALaLecture(TBytes AOctets, IChiffreur* AChiffreurEcriture) {
  // The text is deciphered only so that an unreadable value raises here; the bytes are returned
  // unchanged.
  if (OptionsLibrairies().netbase.VerifierDechiffrementALaLecture) {
    String texte = DechiffrerTexte(AOctets, AChiffreurEcriture);
    Effacer(texte);
  }
  return AOctets;
}

// AOctets deciphered with ALecture and ciphered again with AEcriture.
TBytes Rechiffrer(const TBytes& AOctets, IChiffreur* ALecture, IChiffreur* AEcriture) {
  // The result never repeats the old bytes by design: ChiffrerTexte draws a new random lead. It
  // also trims the text again.
  String texte = DechiffrerTexte(AOctets, ALecture);
  TEffacementEnFin effacement(texte);
  return ChiffrerTexte(texte, AEcriture);
}

}  // namespace

TBytes ChiffrerTexte(StringView ATexte, IChiffreur* AChiffreur, ISourceOctetsAleatoires& ASource) {
  // Checked before the text, so a missing cipher raises even for an empty one.
  IChiffreur& chiffreur = ChiffreurAssigne(AChiffreur);
  const StringView texte = SansBlancsExterieurs(ATexte);
  if (texte.empty()) return TBytes();
  std::array<uint8_t, kTaillePrefixe> prefixe;
  // A fresh lead each time makes the same text start from different clear bytes, so enciphered
  // values can't be matched byte for byte to find equal texts.
  ASource.Remplir(prefixe.data(), prefixe.size());
  std::string utf8 = EnUtf8(texte);
  TEffacementEnFin effacement(utf8);
  // Passing two pieces avoids building a joined clear copy here. For "ab" they are 4 and 2 bytes,
  // 6 in all.
  const std::span<const uint8_t> morceaux[] = {
      prefixe, {reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size()}};
  TBytes chiffre;
  chiffreur.ChiffrerALaSuite(morceaux, chiffre);
  return chiffre;
}

String DechiffrerTexte(const TBytes& AOctets, IChiffreur* AChiffreur) {
  IChiffreur& chiffreur = ChiffreurAssigne(AChiffreur);
  if (AOctets.empty()) return String();
  TBytes clair = chiffreur.Dechiffrer(AOctets);
  // Three bytes can't hold the lead and are refused; exactly four would give an empty text.
  if (clair.size() < kTaillePrefixe) {
    Effacer(clair);
    throw EExceptionChiffrement();
  }
  return TexteDuClair(clair);
}

// Identical bytes are equal without any cipher. Different bytes prove nothing, because of the
// random lead, so both texts are compared, ignoring case; an unreadable one raises.
int32_t ComparerChainesChiffrees(const TBytes& A, const TBytes& B, IChiffreur* AChiffreur) {
  if (A == B) return 0;
  String texteA = DechiffrerTexte(A, AChiffreur);
  TEffacementEnFin effacementA(texteA);
  String texteB = DechiffrerTexte(B, AChiffreur);
  TEffacementEnFin effacementB(texteB);
  return ComparerTextes(texteA, texteB);
}

// ALecture picks the reading or the writing cipher, and EnTexte must be given the one the value
// was written under.
void TypeChaineChiffree::DepuisTexte(StringView ATexte, IFournisseurChiffreurs& AFournisseur,
                                     bool ALecture) {
  FValeurChiffree = ChiffrerTexte(ATexte, AFournisseur.ChiffreurNormal(ALecture).get());
}

String TypeChaineChiffree::EnTexte(IFournisseurChiffreurs& AFournisseur, bool ALecture) const {
  return DechiffrerTexte(FValeurChiffree, AFournisseur.ChiffreurNormal(ALecture).get());
}

// The provider must have a sensitive cipher: TFournisseurChiffreurNormale raises here.
void TypeChaineChiffreeSensible::DepuisTexte(StringView ATexte,
                                             IFournisseurChiffreurs& AFournisseur, bool ALecture) {
  FValeurChiffree = ChiffrerTexte(ATexte, AFournisseur.ChiffreurSensible(ALecture).get());
}

String TypeChaineChiffreeSensible::EnTexte(IFournisseurChiffreurs& AFournisseur,
                                           bool ALecture) const {
  return DechiffrerTexte(FValeurChiffree, AFournisseur.ChiffreurSensible(ALecture).get());
}

TypeChaineChiffree ConvertirChaineChiffreeNet(const TypeNetChaineChiffree& AValeur,
                                              IChiffreurBase& ABase) {
  const IPtr<IChiffreur> ecriture = ABase.GetChiffreur(1, 0);
  // With the secret unchanged the bytes are kept as received, without being deciphered unless the
  // option asks for the check.
  if (!ABase.SecretChange()) return {VerifierALaLecture(AValeur.FValeurChiffree, ecriture.get())};
  const IPtr<IChiffreur> lecture = ABase.GetChiffreur(0, 0);
  return {VerifierALaLecture(Rechiffrer(AValeur.FValeurChiffree, lecture.get(), ecriture.get()),
                             ecriture.get())};
}

TypeChaineChiffreeSensible ConvertirChaineChiffreeSensibleNet(
    const TypeNetChaineChiffreeSensible& AValeur, IChiffreurBase& ABase, bool ASourceSensible) {
  const IPtr<IChiffreur> ecriture = ABase.GetChiffreur(1, 1);
  // Only a source already sensitive can keep its bytes. One under the normal cipher is enciphered
  // again even when the secret has not changed, since its cipher differs.
  if (ASourceSensible && !ABase.SecretChange())
    return {VerifierALaLecture(AValeur.FValeurChiffree, ecriture.get())};
  TypeChaineChiffreeSensible valeur;
  String texte;
  // Set before the text is filled, so it is wiped even if enciphering or the check raises.
  TEffacementEnFin effacement(texte);
  if (ASourceSensible) {
    texte = DechiffrerTexte(AValeur.FValeurChiffree, ABase.GetChiffreur(0, 1).get());
  } else {
    const auto fournisseur =
        CreerReference<TFournisseurChiffreurNormale>(ChiffreurLectureOuEcriture(ABase, 0));
    texte = TypeChaineChiffree{AValeur.FValeurChiffree}.EnTexte(*fournisseur, true);
  }
  valeur.FValeurChiffree = VerifierALaLecture(ChiffrerTexte(texte, ecriture.get()), ecriture.get());
  return valeur;
}

TypeNetChaineChiffree CopierChaineChiffreeNet(const TypeChaineChiffree& AValeur) {
  return {AValeur.FValeurChiffree};
}

TypeNetChaineChiffreeSensible CopierChaineChiffreeSensibleNet(
    const TypeChaineChiffreeSensible& AValeur) {
  return {AValeur.FValeurChiffree};
}

// Gives sorting an answer for unreadable values too: they come after readable ones, and among
// themselves go by raw bytes. An empty value thus precedes one that can't be deciphered. Two
// different byte values still compare as 0 when their texts differ only in case.
int TComparateurChaineChiffree_::Compare(const TypeChaineChiffree& A, const TypeChaineChiffree& B) {
  if (A.FValeurChiffree == B.FValeurChiffree) return 0;
  const IPtr<IChiffreur> chiffreur = Chiffreur();
  String texteA;
  String texteB;
  TEffacementEnFin effacement(texteA, texteB);
  const bool lisibleA = EssayerTexte(A.FValeurChiffree, chiffreur.get(), texteA);
  const bool lisibleB = EssayerTexte(B.FValeurChiffree, chiffreur.get(), texteB);
  if (lisibleA && lisibleB) return ComparerTextes(texteA, texteB);
  if (lisibleA != lisibleB) return lisibleA ? -1 : 1;
  // The bytes are known to differ here, so "not less" means greater and 0 is not needed.
  return std::lexicographical_compare(A.FValeurChiffree.begin(), A.FValeurChiffree.end(),
                                      B.FValeurChiffree.begin(), B.FValeurChiffree.end())
             ? -1
             : 1;
}

// This provider serves only the normal cipher; raising keeps a sensitive text from being
// enciphered under it unnoticed.
IPtr<IChiffreur> TFournisseurChiffreurNormale::ChiffreurSensible(bool) {
  throw Exception(u"Appel hors de propos");
}
