/*
 * Finds Hunspell dictionary pairs in a folder and opens them as checkers that take and return
 * UTF-16 text. The factory maps a language tag to a base path through Paire, and both EstSupporte
 * and Creer rely on that lookup. Each checker owns a Hunspell handle and, when the dictionary is
 * not in UTF-8, an ICU converter; words pass through Encoder on the way in and suggestions through
 * Decoder on the way out. The folder is read again at each call, nothing being cached.
 */
#include "CommunProduits/Bureautique/Orthographe/FabriqueHunspell.h"

#include <hunspell/hunspell.h>
#include <unicode/ucnv.h>

#include <algorithm>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Plateforme/DossiersExecution.h"
#include "CommunProduits/Plateforme/Fichiers.h"

TVerificateurHunspell::TVerificateurHunspell(const std::string& AAff, const std::string& ADic)
    : FHunspell(Hunspell_create(AAff.c_str(), ADic.c_str())) {
  if (!FHunspell) throw Exception(DepuisUtf8("Dictionnaire illisible : " + ADic));
  std::string encodage = Hunspell_get_dic_encoding(FHunspell);
  // Upper-cased so that "utf-8" and "UTF-8" compare equal; either spelling leaves FConvertisseur
  // null.
  std::transform(encodage.begin(), encodage.end(), encodage.begin(), ::toupper);
  if (encodage != "UTF-8" && encodage != "UTF8") {
    UErrorCode statut = U_ZERO_ERROR;
    FConvertisseur = ucnv_open(encodage.c_str(), &statut);
    if (U_FAILURE(statut)) {
      // A constructor that throws does not run its own destructor, so the handle has to be freed
      // by hand here.
      Hunspell_destroy(FHunspell);
      throw Exception(DepuisUtf8("Codage de dictionnaire inconnu : " + encodage));
    }
    // Characters the encoding lacks stop the conversion instead of becoming "?".
    ucnv_setFromUCallBack(FConvertisseur, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &statut);
  }
}

TVerificateurHunspell::~TVerificateurHunspell() {
  if (FConvertisseur) ucnv_close(FConvertisseur);
  Hunspell_destroy(FHunspell);
}

bool TVerificateurHunspell::Encoder(StringView AMot, std::string& AOctets) {
  if (!FConvertisseur) {
    AOctets = EnUtf8(AMot);
    return true;
  }
  // Room for four bytes per UTF-16 unit plus four, then cut to the real length: "été" gets 16
  // bytes and keeps 3 in ISO-8859-1.
  AOctets.assign(AMot.size() * 4 + 4, '\0');
  UErrorCode statut = U_ZERO_ERROR;
  const int32_t taille =
      ucnv_fromUChars(FConvertisseur, AOctets.data(), static_cast<int32_t>(AOctets.size()),
                      AMot.data(), static_cast<int32_t>(AMot.size()), &statut);
  // Reached when a character has no place in the encoding, because of the stop callback. AOctets
  // then holds no usable word, and callers must test the result first.
  if (U_FAILURE(statut)) return false;
  AOctets.resize(static_cast<size_t>(taille));
  return true;
}

String TVerificateurHunspell::Decoder(const char* AOctets) {
  if (!FConvertisseur) return DepuisUtf8(AOctets);
  const std::string_view octets(AOctets);
  // Room for two UTF-16 units per byte plus two, cut to the length ICU returns; a failed
  // conversion gives an empty string.
  String texte(octets.size() * 2 + 2, u'\0');
  UErrorCode statut = U_ZERO_ERROR;
  const int32_t taille = ucnv_toUChars(FConvertisseur, texte.data(), static_cast<int32_t>(texte.size()),
                                       octets.data(), static_cast<int32_t>(octets.size()), &statut);
  texte.resize(U_FAILURE(statut) ? 0 : static_cast<size_t>(taille));
  return texte;
}

bool TVerificateurHunspell::Correct(StringView AMot) {
  std::string octets;
  return Encoder(AMot, octets) && Hunspell_spell(FHunspell, octets.c_str()) != 0;
}

std::vector<String> TVerificateurHunspell::Suggerer(StringView AMot) {
  std::string octets;
  std::vector<String> suggestions;
  if (!Encoder(AMot, octets)) return suggestions;
  char** liste = nullptr;
  const int nombre = Hunspell_suggest(FHunspell, &liste, octets.c_str());
  // Decoded into strings of our own before the list is released, as the pointers belong to
  // Hunspell and must go back through its own free function.
  for (int i = 0; i < nombre; ++i) suggestions.push_back(Decoder(liste[i]));
  if (liste) Hunspell_free_list(FHunspell, &liste, nombre);
  return suggestions;
}

void TVerificateurHunspell::Ajouter(StringView AMot) {
  std::string octets;
  // A word the encoding cannot carry is dropped without notice, and Correct goes on refusing it.
  if (Encoder(AMot, octets)) Hunspell_add(FHunspell, octets.c_str());
}

TFabriqueHunspell::TFabriqueHunspell(String ADossier) : FDossier(std::move(ADossier)) {
  // Tags is called just to learn whether a complete pair exists; a folder that cannot be listed
  // gives an empty list too and ends in the same exception.
  if (Tags().empty())
    throw Exception(u"Aucun dictionnaire orthographique dans " + FDossier);
}

String TFabriqueHunspell::DossierParDefaut() { return CheminSysteme(u"/usr/share/hunspell"); }

std::vector<String> TFabriqueHunspell::Tags() const {
  std::vector<TEntreeDossier> entrees;
  std::vector<String> tags;
  if (ListerDossier(FDossier, u"*.aff", entrees) != 0) return tags;
  for (const TEntreeDossier& entree : entrees) {
    if (entree.EstDossier) continue;
    // Removes the four characters of ".aff". The underscore is replaced only after the .dic test,
    // since the files carry it: "fr_FR.aff" is checked as "fr_FR.dic", then listed as "fr-FR".
    String nom = entree.Nom.substr(0, entree.Nom.size() - 4);
    if (!FichierExiste(FDossier + u"/" + nom + u".dic")) continue;
    std::replace(nom.begin(), nom.end(), u'_', u'-');
    tags.push_back(nom);
  }
  std::sort(tags.begin(), tags.end());
  return tags;
}

std::string TFabriqueHunspell::Paire(StringView ATag) const {
  // The tag becomes part of a path, so a slash or a dot, which could lead out of FDossier, is
  // refused.
  if (ATag.empty() || ATag.find(u'/') != StringView::npos || ATag.find(u'.') != StringView::npos)
    return {};
  String nom(ATag);
  std::replace(nom.begin(), nom.end(), u'-', u'_');
  // The full name first, then what precedes the first underscore: "fr-CA" tries fr_CA then fr, and
  // "sr-Latn-RS" tries sr_Latn_RS then sr, with nothing in between. Without an underscore both
  // candidates are the same.
  for (const String& candidat : {nom, nom.substr(0, nom.find(u'_'))}) {
    const String base = FDossier + u"/" + candidat;
    if (FichierExiste(base + u".aff") && FichierExiste(base + u".dic")) return EnUtf8(base);
  }
  return {};
}

// Tells that both files exist, not that they load; Creer can still return null for a supported
// tag.
bool TFabriqueHunspell::EstSupporte(StringView ATag) const { return !Paire(ATag).empty(); }

std::unique_ptr<TVerificateurHunspell> TFabriqueHunspell::Creer(StringView ATag) const {
  const std::string base = Paire(ATag);
  if (base.empty()) return nullptr;
  try {
    return std::make_unique<TVerificateurHunspell>(base + ".aff", base + ".dic");
  } catch (const Exception&) {
    return nullptr;
  }
}
