#include "CommunProduits/Objets/Fichiers/Encodages.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <map>
#include <memory>
#include <mutex>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"

KZ_CHAINE_RESSOURCE(Encodages, ErreurConversion, u"Erreur de conversion de texte");

namespace {

constexpr uint8_t kMarqueUtf8[] = {0xEF, 0xBB, 0xBF};
constexpr uint8_t kMarqueUtf16LE[] = {0xFF, 0xFE};
constexpr uint8_t kMarqueUtf16BE[] = {0xFE, 0xFF};

struct TFermetureConvertisseur {
  void operator()(UConverter* AConvertisseur) const { ucnv_close(AConvertisseur); }
};
using TConvertisseur = std::unique_ptr<UConverter, TFermetureConvertisseur>;

// A converter per call: ICU converters keep state and belong to one thread.
TConvertisseur Ouvrir(const std::string& ANom) {
  UErrorCode statut = U_ZERO_ERROR;
  TConvertisseur convertisseur(ucnv_open(ANom.c_str(), &statut));
  if (U_FAILURE(statut)) return nullptr;
  ucnv_setSubstChars(convertisseur.get(), "?", 1, &statut);
  ucnv_setFallback(convertisseur.get(), true);
  return convertisseur;
}

[[noreturn]] void ErreurIcu() { throw Exception(ChargerChaine(Encodages_RS_ErreurConversion)); }

String EnAsciiApproche(StringView ATexte) {
  UErrorCode statut = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(statut);
  if (U_FAILURE(statut)) ErreurIcu();
  const icu::UnicodeString source(false, ATexte.data(), static_cast<int32_t>(ATexte.size()));
  const icu::UnicodeString decompose = nfd->normalize(source, statut);
  if (U_FAILURE(statut)) ErreurIcu();
  String resultat;
  resultat.reserve(static_cast<size_t>(decompose.length()));
  for (int32_t i = 0; i < decompose.length();) {
    const UChar32 c = decompose.char32At(i);
    i += U16_LENGTH(c);
    if (c < 0x80)
      resultat += static_cast<char16_t>(c);
    else if (u_charType(c) != U_NON_SPACING_MARK)
      resultat += u'?';
  }
  return resultat;
}

std::string NomIcuCodePage(uint32_t ACodePage) {
  if (ACodePage >= 28591 && ACodePage <= 28605)
    return "ISO-8859-" + std::to_string(ACodePage - 28590);
  for (const char* prefixe : {"windows-", "cp", "ibm-"}) {
    const std::string nom = prefixe + std::to_string(ACodePage);
    if (Ouvrir(nom)) return nom;
  }
  return {};
}

}  // namespace

const TEncodageTexte& TEncodageTexte::UTF8() {
  static const TEncodageTexte encodage(Genre::Utf8, 65001, "UTF-8", true);
  return encodage;
}

const TEncodageTexte& TEncodageTexte::Unicode() {
  static const TEncodageTexte encodage(Genre::Utf16LE, 1200, "UTF-16LE", true);
  return encodage;
}

const TEncodageTexte& TEncodageTexte::BigEndianUnicode() {
  static const TEncodageTexte encodage(Genre::Utf16BE, 1201, "UTF-16BE", true);
  return encodage;
}

const TEncodageTexte& TEncodageTexte::ANSI() {
  static const TEncodageTexte encodage(Genre::Convertisseur, 1252, "windows-1252", true);
  return encodage;
}

const TEncodageTexte& TEncodageTexte::ASCII() {
  static const TEncodageTexte encodage(Genre::Ascii, 20127, "US-ASCII", true);
  return encodage;
}

const TEncodageTexte* TEncodageTexte::ParCodePage(uint32_t ACodePage) {
  for (const TEncodageTexte* standard :
       {&UTF8(), &Unicode(), &BigEndianUnicode(), &ANSI(), &ASCII()})
    if (standard->CodePage() == ACodePage) return standard;
  static std::mutex verrou;
  static std::map<uint32_t, std::unique_ptr<const TEncodageTexte>>& encodages =
      *new std::map<uint32_t, std::unique_ptr<const TEncodageTexte>>;
  std::lock_guard garde(verrou);
  auto it = encodages.find(ACodePage);
  if (it == encodages.end()) {
    std::string nom = NomIcuCodePage(ACodePage);
    if (nom.empty()) return nullptr;
    it = encodages
             .emplace(ACodePage, std::unique_ptr<const TEncodageTexte>(new TEncodageTexte(
                                     Genre::Convertisseur, ACodePage, std::move(nom), false)))
             .first;
  }
  return it->second.get();
}

std::span<const uint8_t> TEncodageTexte::Preambule() const {
  switch (FGenre) {
    case Genre::Utf8:
      return kMarqueUtf8;
    case Genre::Utf16LE:
      return kMarqueUtf16LE;
    case Genre::Utf16BE:
      return kMarqueUtf16BE;
    default:
      return {};
  }
}

TBytes TEncodageTexte::Encoder(StringView ATexte) const {
  switch (FGenre) {
    case Genre::Utf8: {
      const std::string utf8 = EnUtf8(ATexte);
      return TBytes(utf8.begin(), utf8.end());
    }
    case Genre::Utf16LE:
    case Genre::Utf16BE: {
      TBytes octets;
      octets.reserve(ATexte.size() * 2);
      const bool petit = FGenre == Genre::Utf16LE;
      for (char16_t c : ATexte) {
        octets.push_back(static_cast<uint8_t>(petit ? c & 0xFF : c >> 8));
        octets.push_back(static_cast<uint8_t>(petit ? c >> 8 : c & 0xFF));
      }
      return octets;
    }
    case Genre::Ascii: {
      const String approche = EnAsciiApproche(ATexte);
      return TBytes(approche.begin(), approche.end());
    }
    case Genre::Convertisseur:
      break;
  }
  if (ATexte.empty()) return {};
  TConvertisseur convertisseur = Ouvrir(FNomIcu);
  if (!convertisseur) ErreurIcu();
  UErrorCode statut = U_ZERO_ERROR;
  TBytes octets(static_cast<size_t>(
      UCNV_GET_MAX_BYTES_FOR_STRING(ATexte.size(), ucnv_getMaxCharSize(convertisseur.get()))));
  const int32_t longueur =
      ucnv_fromUChars(convertisseur.get(), reinterpret_cast<char*>(octets.data()),
                      static_cast<int32_t>(octets.size()), ATexte.data(),
                      static_cast<int32_t>(ATexte.size()), &statut);
  if (U_FAILURE(statut)) ErreurIcu();
  octets.resize(static_cast<size_t>(longueur));
  return octets;
}

String TEncodageTexte::Decoder(std::span<const uint8_t> AOctets) const {
  switch (FGenre) {
    case Genre::Utf8:
      return DepuisUtf8(
          std::string_view(reinterpret_cast<const char*>(AOctets.data()), AOctets.size()));
    case Genre::Utf16LE:
    case Genre::Utf16BE: {
      String texte;
      texte.reserve(AOctets.size() / 2);
      const bool petit = FGenre == Genre::Utf16LE;
      for (size_t i = 0; i + 1 < AOctets.size(); i += 2)
        texte += static_cast<char16_t>(petit ? AOctets[i] | AOctets[i + 1] << 8
                                             : AOctets[i] << 8 | AOctets[i + 1]);
      // A last odd byte is a broken character.
      if (AOctets.size() % 2 != 0) texte += u'\uFFFD';
      return texte;
    }
    case Genre::Ascii: {
      String texte;
      texte.reserve(AOctets.size());
      for (uint8_t octet : AOctets) texte += octet < 0x80 ? static_cast<char16_t>(octet) : u'?';
      return texte;
    }
    case Genre::Convertisseur:
      break;
  }
  if (AOctets.empty()) return {};
  TConvertisseur convertisseur = Ouvrir(FNomIcu);
  if (!convertisseur) ErreurIcu();
  UErrorCode statut = U_ZERO_ERROR;
  String texte(AOctets.size() * 2 + 2, u'\0');
  const int32_t longueur = ucnv_toUChars(
      convertisseur.get(), texte.data(), static_cast<int32_t>(texte.size()),
      reinterpret_cast<const char*>(AOctets.data()), static_cast<int32_t>(AOctets.size()), &statut);
  if (U_FAILURE(statut)) ErreurIcu();
  texte.resize(static_cast<size_t>(longueur));
  return texte;
}

String ConvertirViaEncodage(StringView ATexte, const TEncodageTexte& AEncodage) {
  return AEncodage.Decoder(AEncodage.Encoder(ATexte));
}

int32_t DetecterEncodageTampon(std::span<const uint8_t> AOctets, const TEncodageTexte*& AEncodage,
                               const TEncodageTexte& ADefaut) {
  AEncodage = nullptr;
  for (const TEncodageTexte* encodage :
       {&TEncodageTexte::UTF8(), &TEncodageTexte::Unicode(), &TEncodageTexte::BigEndianUnicode()}) {
    const std::span<const uint8_t> marque = encodage->Preambule();
    if (AOctets.size() >= marque.size() &&
        std::equal(marque.begin(), marque.end(), AOctets.begin())) {
      AEncodage = encodage;
      return static_cast<int32_t>(marque.size());
    }
  }
  AEncodage = &ADefaut;
  return 0;
}
