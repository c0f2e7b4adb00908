/*
 * Turns INI text into an ordered list of sections, each with its key and value pairs in file
 * order, and looks values up in it. Lire decodes a file and hands its text to Analyser; the
 * lookups then scan linearly, so the first match wins.
 */
#include "CommunProduits/Application/Traduction/FichierIni.h"

#include <algorithm>

#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "CommunProduits/Plateforme/Fichiers.h"

namespace {

char16_t MinusculeAscii(char16_t ACaractere) {
  return ACaractere >= u'A' && ACaractere <= u'Z' ? ACaractere + (u'a' - u'A') : ACaractere;
}

bool MemeCleAscii(StringView A, StringView B) {
  return A.size() == B.size() &&
         std::equal(A.begin(), A.end(), B.begin(),
                    [](char16_t x, char16_t y) { return MinusculeAscii(x) == MinusculeAscii(y); });
}

}  // namespace

TFichierIni TFichierIni::Lire(StringView AChemin) {
  std::vector<uint8_t> octets;
  // The size limit is passed to the read itself, and any error code gives an object without
  // sections.
  if (LireFichierEntier(AChemin, octets, kTailleMax) != 0) return {};
  std::string_view texte(reinterpret_cast<const char*>(octets.data()), octets.size());
  if (texte.starts_with("\xEF\xBB\xBF")) texte.remove_prefix(3);
  return Analyser(DepuisUtf8(texte));
}

TFichierIni TFichierIni::Analyser(StringView ATexte) {
  TFichierIni fichier;
  size_t debut = 0;
  while (debut < ATexte.size()) {
    size_t fin = ATexte.find_first_of(u"\r\n", debut);
    if (fin == StringView::npos) fin = ATexte.size();
    const StringView ligne = Rogner(ATexte.substr(debut, fin - debut));
    // For CR LF the next line starts at the LF and is empty, so it is skipped below.
    debut = fin + 1;
    if (ligne.empty() || ligne.front() == u';') continue;
    // One character cannot be both brackets, so the line has at least two and size() - 2 cannot
    // wrap. "[]" gives an empty name.
    if (ligne.front() == u'[' && ligne.back() == u']') {
      fichier.FSections.push_back({String(Rogner(ligne.substr(1, ligne.size() - 2))), {}});
      continue;
    }
    // Only the first "=" separates: "a=b=c" gives key "a" and value "b=c".
    const size_t egal = ligne.find(u'=');
    if (egal == StringView::npos || fichier.FSections.empty()) continue;
    fichier.FSections.back().Valeurs.emplace_back(String(Rogner(ligne.substr(0, egal))),
                                                  String(Rogner(ligne.substr(egal + 1))));
  }
  return fichier;
}

std::vector<String> TFichierIni::Sections() const {
  std::vector<String> noms;
  for (const TSection& section : FSections) noms.push_back(section.Nom);
  return noms;
}

String TFichierIni::Valeur(StringView ASection, StringView ACle) const {
  const auto section = std::find_if(FSections.begin(), FSections.end(),
                                    [&](const TSection& S) { return S.Nom == ASection; });
  return section == FSections.end() ? String() : Valeur(section - FSections.begin(), ACle);
}

// Access by index reaches every section, even when several share a name.
String TFichierIni::Valeur(size_t AIndice, StringView ACle) const {
  if (AIndice >= FSections.size()) return {};
  for (const auto& [cle, valeur] : FSections[AIndice].Valeurs)
    if (MemeCleAscii(cle, ACle)) return valeur;
  return {};
}
