#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CommunProduits/Base/String.h"

struct Hunhandle;
struct UConverter;

// One language's checker: a Hunspell object over an .aff/.dic pair, spoken to in its dictionary's
// encoding. Words added live as long as the object.
class TVerificateurHunspell {
 public:
  // Raises Exception when the pair cannot be loaded.
  TVerificateurHunspell(const std::string& AAff, const std::string& ADic);
  ~TVerificateurHunspell();
  TVerificateurHunspell(const TVerificateurHunspell&) = delete;
  TVerificateurHunspell& operator=(const TVerificateurHunspell&) = delete;

  // A word the dictionary's encoding cannot carry is misspelt.
  bool Correct(StringView AMot);
  std::vector<String> Suggerer(StringView AMot);
  void Ajouter(StringView AMot);

 private:
  bool Encoder(StringView AMot, std::string& AOctets);
  String Decoder(const char* AOctets);

  Hunhandle* FHunspell;
  UConverter* FConvertisseur = nullptr;  // null: UTF-8
};

// The installed Hunspell dictionaries of a folder (/usr/share/hunspell). The tag "fr-FR" uses
// fr_FR.aff and fr_FR.dic, else the language alone (fr.aff, fr.dic).
class TFabriqueHunspell {
 public:
  // Raises Exception when the folder holds no pair.
  explicit TFabriqueHunspell(String ADossier);
  static String DossierParDefaut();

  bool EstSupporte(StringView ATag) const;
  // Null when the tag is not supported or its pair does not load.
  std::unique_ptr<TVerificateurHunspell> Creer(StringView ATag) const;
  // The tags of the pairs found, "fr-FR" for fr_FR.
  std::vector<String> Tags() const;

 private:
  // The base path of the pair for the tag, empty when none.
  std::string Paire(StringView ATag) const;

  String FDossier;
};
