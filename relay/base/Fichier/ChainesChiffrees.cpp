/*
 * Turns texts into ciphered bytes and back, compares such values, and brings stored ones under the
 * ciphers used in memory. ChiffrerTexte and DechiffrerTexte hold the two directions of one layout,
 * and the value types and conversions go through them. Because of the random prefix, one text
 * ciphered twice normally gives different bytes, so comparisons must decipher unless the arrays
 * are identical. TComparateurChaineChiffree_ uses EssayerTexte directly, since it needs a yes or
 * no where DechiffrerTexte raises.
 */
#include "relay/base/Fichier/ChainesChiffrees.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/TamponOctets.h"
#include "CommunProduits/Objets/Comparaisons/ComparaisonLocale.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "CommunProduits/Securite/Crypto/Effacement.h"
#include "CommunProduits/Securite/Crypto/ExceptionChiffrement.h"
#include "CommunProduits/Serialisation/Encodage.h"

namespace {

constexpr size_t kTaillePrefixe = 4;

IChiffreur& ChiffreurAssigne(IChiffreur* AChiffreur) {
  if (!AChiffreur) throw Exception(kMessageChiffreurNonAssigne);
  return *AChiffreur;
}

StringView SansBlancsExterieurs(StringView ATexte) {
  // Tabs and line breaks fall under this limit and are trimmed; a no-break space (code 160) is
  // kept.
  const auto blanc = [](char16_t c) { return c <= u' '; };
  while (!ATexte.empty() && blanc(ATexte.front())) ATexte.remove_prefix(1);
  while (!ATexte.empty() && blanc(ATexte.back())) ATexte.remove_suffix(1);
  return ATexte;
}

// The system's generator drawn a block at a time.
class TSourceTamponnee final : public ISourceOctetsAleatoires {
 public:
  void Remplir(uint8_t* AAdresse, size_t ATaille) override {
    while (ATaille > 0) {
      // FLus is the first byte not yet handed out, so no byte serves twice. With 2 bytes left, a
      // request for 4 takes those 2, draws a new block and takes its first 2.
      if (FLus == FTampon.size()) {
        GenererOctetsAleatoires(FTampon.data(), FTampon.size());
        FLus = 0;
      }
      const size_t pris = std::min(ATaille, FTampon.size() - FLus);
      std::memcpy(AAdresse, FTampon.data() + FLus, pris);
      FLus += pris;
      AAdresse += pris;
      ATaille -= pris;
    }
  }

 private:
  std::array<uint8_t, 256> FTampon{};
  // Starting at the end marks the buffer as used up, so its initial zeros are never handed out and
  // the first request draws a block.
  size_t FLus = FTampon.size();
};

int32_t ComparerTextes(StringView A, StringView B) {
  // CSTR_LESS_THAN, CSTR_EQUAL and CSTR_GREATER_THAN are 1, 2 and 3, so the subtraction gives -1,
  // 0 or 1.
  return ComparerChainesLocale(LOCALE_USER_DEFAULT, NORM_IGNORECASE, A, B) - CSTR_EQUAL;
}

// The text of a value: false for bytes that do not decipher or decipher to fewer than the prefix.
// The clear bytes pass through this thread's scratch buffer, wiped after each use.
bool EssayerTexte(const TBytes& AOctets, IChiffreur& AChiffreur, String& ATexte) {
  ATexte.clear();
  if (AOctets.empty()) return true;
  thread_local TTamponOctets clair;
  const bool dechiffre = AChiffreur.EssayerDechiffrerDans(AOctets, clair);
  const std::span<uint8_t> octets(clair.data(), clair.size());
  if (dechiffre && octets.size() >= kTaillePrefixe)
    ATexte = TEncodage::UTF8().Decoder(octets.subspan(kTaillePrefixe));
  // Reached after a failed deciphering too, as the buffer may hold part of a text. The size test
  // below still works, because wiping leaves the span's length unchanged.
  Effacer(octets);
  return dechiffre && octets.size() >= kTaillePrefixe;
}

// The value under the writing cipher, after the check that the library options may ask for.
TBytes VerifierALaLecture(TBytes AOctets, IChiffreur* AChiffreurEcriture) {
  if (OptionsLibrairies().netbase.VerifierDechiffrementALaLecture) {
    // The text itself is not wanted: the call is made for the exception it raises on unreadable
    // bytes, and the value is returned unchanged.
    String texte = DechiffrerTexte(AOctets, AChiffreurEcriture);
    Effacer(texte);
  }
  return AOctets;
}

// AOctets deciphered with ALecture and ciphered again with AEcriture.
TBytes Rechiffrer(const TBytes& AOctets, IChiffreur* ALecture, IChiffreur* AEcriture) {
  String texte = DechiffrerTexte(AOctets, ALecture);
  TEffacementEnFin effacement(texte);
  return ChiffrerTexte(texte, AEcriture);
}

}  // namespace

ISourceOctetsAleatoires& SourcePrefixesChiffrement() {
  // One source per thread means its position and buffer need no lock; the reference must not be
  // handed to another thread.
  thread_local TSourceTamponnee source;
  return source;
}

TBytes ChiffrerTexte(StringView ATexte, IChiffreur* AChiffreur, ISourceOctetsAleatoires& ASource) {
  const StringView texte = SansBlancsExterieurs(ATexte);
  // Must stay ahead of the cipher check, so that a blank text succeeds with a null cipher.
  if (texte.empty()) return TBytes();
  IChiffreur& chiffreur = ChiffreurAssigne(AChiffreur);
  // Sized for the worst case, then cut to what was really encoded: "été" has 3 UTF-16 units but 5
  // UTF-8 bytes, so 9 bytes go to the cipher.
  TBytes clair(kTaillePrefixe + TEncodage::TailleMaximale(texte.size()));
  TEffacementEnFin effacement(clair);
  ASource.Remplir(clair.data(), kTaillePrefixe);
  clair.resize(kTaillePrefixe + TEncodage::UTF8().Encoder(texte, clair.data() + kTaillePrefixe));
  return chiffreur.Chiffrer(clair);
}

String DechiffrerTexte(const TBytes& AOctets, IChiffreur* AChiffreur) {
  String texte;
  if (AOctets.empty()) return texte;
  if (!EssayerTexte(AOctets, ChiffreurAssigne(AChiffreur), texte)) throw EExceptionChiffrement();
  return texte;
}

int32_t ComparerChainesChiffrees(const TBytes& A, const TBytes& B, IChiffreur* AChiffreur) {
  // Identical arrays return 0 before the cipher is needed or the bytes are checked. Different
  // arrays can still give 0: "Paul" and "PAUL" differ only by case.
  if (A == B) return 0;
  String texteA = DechiffrerTexte(A, AChiffreur);
  TEffacementEnFin effacementA(texteA);
  String texteB = DechiffrerTexte(B, AChiffreur);
  TEffacementEnFin effacementB(texteB);
  return ComparerTextes(texteA, texteB);
}

void TypeChaineChiffree::DepuisTexte(StringView ATexte, IFournisseurChiffreurs& AFournisseur,
                                     bool ALecture) {
  FValeurChiffree = ChiffrerTexte(ATexte, AFournisseur.ChiffreurNormal(ALecture).get());
}

String TypeChaineChiffree::EnTexte(IFournisseurChiffreurs& AFournisseur, bool ALecture) const {
  return DechiffrerTexte(FValeurChiffree, AFournisseur.ChiffreurNormal(ALecture).get());
}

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
  // The first argument of GetChiffreur picks writing (1) or reading (0), the second the sensitive
  // (1) or normal (0) cipher.
  const IPtr<IChiffreur> ecriture = ABase.GetChiffreur(1, 0);
  if (!ABase.SecretChange()) return {VerifierALaLecture(AValeur.FValeurChiffree, ecriture.get())};
  const IPtr<IChiffreur> lecture = ABase.GetChiffreur(0, 0);
  return {VerifierALaLecture(Rechiffrer(AValeur.FValeurChiffree, lecture.get(), ecriture.get()),
                             ecriture.get())};
}

TypeChaineChiffreeSensible ConvertirChaineChiffreeSensibleNet(
    const TypeNetChaineChiffreeSensible& AValeur, IChiffreurBase& ABase, bool ASourceSensible) {
  const IPtr<IChiffreur> ecriture = ABase.GetChiffreur(1, 1);
  if (ASourceSensible && !ABase.SecretChange())
    return {VerifierALaLecture(AValeur.FValeurChiffree, ecriture.get())};
  TypeChaineChiffreeSensible valeur;
  String texte;
  // Placed on the still empty text so that it covers whichever branch fills it, and an exception
  // from the ciphering below.
  TEffacementEnFin effacement(texte);
  if (ASourceSensible) {
    texte = DechiffrerTexte(AValeur.FValeurChiffree, ABase.GetChiffreur(0, 1).get());
  } else {
    // The field is of the sensitive type but its bytes are normal, so they are wrapped in a
    // TypeChaineChiffree and read through a provider holding the normal reading cipher. That
    // provider ignores the true passed to EnTexte.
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

int TComparateurChaineChiffree_::Compare(const TBytes& A, const TBytes& B) {
  // Gives 0 for a damaged value compared with itself, which the last line could not do.
  if (A == B) return 0;
  const IPtr<IChiffreur> chiffreur = Chiffreur();
  String texteA;
  String texteB;
  TEffacementEnFin effacement(texteA, texteB);
  // A null cipher makes both values unreadable, even an empty one, and the order then rests on the
  // bytes alone.
  const bool lisibleA = chiffreur && EssayerTexte(A, *chiffreur, texteA);
  const bool lisibleB = chiffreur && EssayerTexte(B, *chiffreur, texteB);
  if (lisibleA && lisibleB) return ComparerTextes(texteA, texteB);
  if (lisibleA != lisibleB) return lisibleA ? -1 : 1;
  // Equal arrays were dealt with at the top, so "not less" can only mean greater here.
  return std::lexicographical_compare(A.begin(), A.end(), B.begin(), B.end()) ? -1 : 1;
}

IPtr<IChiffreur> TFournisseurChiffreurNormale::ChiffreurSensible(bool) {
  // ConvertirChaineChiffreeSensibleNet does not come here: it reads through TypeChaineChiffree,
  // which asks for ChiffreurNormal.
  throw Exception(u"Appel hors de propos");
}
