#pragma once

#include <vector>

#include "CommunProduits/Plateforme/DocumentXml.h"
#include "CommunProduits/Serialisation/CustomFormateur.h"

// Formatters that write values as text tokens instead of bytes, for traces, readable dumps and
// XML. Every primitive writes one token:
//
//   operation                     token                               read back
//   EcrireBooleen                 "true" / "false"                    only those two words
//   EcrireEntier8..64             decimal, "-" when negative          signed 64-bit, then width
//   EcrireNaturel8..64            decimal                             unsigned 64-bit, then width
//   EcrireReelSimple / EcrireReel 15-digit general form, "."          "." as decimal separator
//   EcrireDateHeure               "0" for zero, else ISO 8601 with    "0", else ISO 8601
//                                 "Z" or the local offset
//   EcrireCaractere               the character                       exactly one character
//   EcrireChaine                  the text (XML: & < > escaped)       the token
//   EcrireGuid                    "{8-4-4-4-12}", upper case          that form
//   EcrireOctets / EcrireTampon   Base64, lines of 76 + CR LF         Base64
//
// Conversion errors: "'%s' n'est pas une valeur booléenne", "Débordement d'entier", "L'expression
// "%s" n'a pas le nombre de caractères attendu.", and the platform's number conversions.
class TCustomFormateurTexte : public TCustomFormateur {
 public:
  KZ_CLASSE(TCustomFormateurTexte, TCustomFormateur)

  // AEntete is written once in front of the first token when the stream is at position 0.
  TCustomFormateurTexte(const TEncodage& AEncodage, TFluxFormateur AFlux, String AEntete);

  // An empty token writes nothing; otherwise the token (with the header at position 0) in one
  // write that must take every byte, else "Erreur d'écriture dans le flux".
  virtual void EcrireTexte(StringView AJeton);
  // Nothing here: only the XML form reads.
  virtual String LireTexte();

  void EcrireBooleen(bool AValeur) override;
  bool LireBooleen() override;
  void EcrireEntier8(int8_t AValeur) override { EcrireEntierSigne(AValeur); }
  int8_t LireEntier8() override { return static_cast<int8_t>(LireEntierSigne(INT8_MIN, INT8_MAX)); }
  void EcrireEntier16(int16_t AValeur) override { EcrireEntierSigne(AValeur); }
  int16_t LireEntier16() override {
    return static_cast<int16_t>(LireEntierSigne(INT16_MIN, INT16_MAX));
  }
  void EcrireEntier32(int32_t AValeur) override { EcrireEntierSigne(AValeur); }
  int32_t LireEntier32() override {
    return static_cast<int32_t>(LireEntierSigne(INT32_MIN, INT32_MAX));
  }
  void EcrireEntier64(int64_t AValeur) override { EcrireEntierSigne(AValeur); }
  int64_t LireEntier64() override { return LireEntierSigne(INT64_MIN, INT64_MAX); }
  void EcrireNaturel8(uint8_t AValeur) override { EcrireNaturel(AValeur); }
  uint8_t LireNaturel8() override { return static_cast<uint8_t>(LireNaturel(UINT8_MAX)); }
  void EcrireNaturel16(uint16_t AValeur) override { EcrireNaturel(AValeur); }
  uint16_t LireNaturel16() override { return static_cast<uint16_t>(LireNaturel(UINT16_MAX)); }
  void EcrireNaturel32(uint32_t AValeur) override { EcrireNaturel(AValeur); }
  uint32_t LireNaturel32() override { return static_cast<uint32_t>(LireNaturel(UINT32_MAX)); }
  void EcrireNaturel64(uint64_t AValeur) override { EcrireNaturel(AValeur); }
  uint64_t LireNaturel64() override { return LireNaturel(UINT64_MAX); }
  void EcrireReelSimple(float AValeur) override { EcrireReel(AValeur); }
  float LireReelSimple() override { return static_cast<float>(LireReel()); }
  void EcrireReel(double AValeur) override;
  double LireReel() override;
  void EcrireDateHeure(TDateTime AValeur, bool AEstUTC) override;
  TDateTime LireDateHeure(bool AEstUTC) override;
  void EcrireCaractere(char16_t AValeur) override;
  char16_t LireCaractere() override;
  void EcrireChaine(StringView AValeur) override { EcrireTexte(AValeur); }
  String LireChaine() override { return LireTexte(); }
  void EcrireGuid(const TGUID& AValeur) override;
  TGUID LireGuid() override;
  void EcrireOctets(std::span<const uint8_t> AValeur) override;
  TBytes LireOctets() override;
  void EcrireTampon(const void* AAdresse, size_t ATaille) override;
  void LireTampon(void* AAdresse, size_t ATaille) override;

 protected:
  ~TCustomFormateurTexte() override = default;

  // Nothing is read from a form that cannot read: any positive count fails.
  void VerifierNombreElements(int64_t ANombre, uint64_t AOctetsParElement) override;

 private:
  void EcrireEntierSigne(int64_t AValeur);
  void EcrireNaturel(uint64_t AValeur);
  int64_t LireEntierSigne(int64_t AMin, int64_t AMax);
  uint64_t LireNaturel(uint64_t AMax);

  String FEntete;
  TBytes FTampon;  // encoded tokens, grown as needed and kept
};

// One token per line: the current indentation, the token and CR LF. An element's name is a line
// of its own and indents what follows by one unit. Writes only.
class TFormateurTexte : public TCustomFormateurTexte {
 public:
  KZ_CLASSE(TFormateurTexte, TCustomFormateurTexte)

  TFormateurTexte(const TEncodage& AEncodage, TFluxFormateur AFlux, String AEntete,
                  String AUniteIndentation);

  void EcrireTexte(StringView AJeton) override;
  void DebutElementEcriture(StringView ANom) override;
  void DebutElementLecture(StringView ANom) override;
  void FinElementEcriture() override;
  void FinElementLecture() override;

 protected:
  ~TFormateurTexte() override = default;

 private:
  void Desindenter();

  String FUniteIndentation;
  String FIndentation;
};

// Elements as XML tags, tokens as their texts (strings and characters escaped), nothing between
// them: two tokens in a row make one text, so readers separate their values by elements. UTF-8
// with a byte-order mark and the declaration <?xml version="1.0" encoding="UTF-8"?> in front.
// Reading parses the whole stream once (without DTD, entities or network; blank text nodes
// dropped) and walks its elements and text nodes in document order: each element read consumes
// the element node of its name ("Type de noeud inattendu" otherwise), each token the text node
// under the cursor (an empty token, which wrote nothing, reads as the empty text). "XML mal
// formé" when the stream does not parse.
class TFormateurXml : public TCustomFormateurTexte {
 public:
  KZ_CLASSE(TFormateurXml, TCustomFormateurTexte)

  // U+FEFF and the declaration, without line break.
  static constexpr char16_t kEntete[] = u"\uFEFF<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

  explicit TFormateurXml(TFluxFormateur AFlux);

  String LireTexte() override;
  void EcrireChaine(StringView AValeur) override;
  // Escaped as strings are, so that "<" and "&" read back.
  void EcrireCaractere(char16_t AValeur) override;
  void DebutElementEcriture(StringView ANom) override;
  void DebutElementLecture(StringView ANom) override;
  // "Des balises XML ouvrantes et fermantes ne concordent pas." without an open element.
  void FinElementEcriture() override;
  void FinElementLecture() override {}

 protected:
  ~TFormateurXml() override = default;

  void VerifierNombreElements(int64_t ANombre, uint64_t AOctetsParElement) override;

 private:
  void ChargerDocument();

  std::vector<String> FElementsOuverts;
  IDocumentXml FDocument;
  std::vector<TNoeudXml> FNoeuds;
  size_t FCurseur = 0;
};
