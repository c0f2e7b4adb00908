/*
 * Keeps the spell checker shared by the whole process, reads and writes the user dictionary files,
 * and builds the HTML message for a language whose checker failed to load. A dictionary is read
 * whole, decoded according to its byte-order mark, then split into a possible header line and the
 * words. TryGet reports false until Init has stored a service, and again after SetNil.
 */
#include "CommunProduits/Bureautique/Orthographe/SpellVesk.h"

#include <span>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Plateforme/Fichiers.h"

namespace {

IPtr<IVeskSpellChecker>& Service() {
  static IPtr<IVeskSpellChecker> service;
  return service;
}

// Up to 4 MiB: a user dictionary is a few thousand words.
constexpr uint64_t kTailleDictionnaireMax = 4u << 20;

String DecoderDictionnaire(const std::vector<uint8_t>& AOctets) {
  const auto utf16 = [&](bool AGrosBoutiste) {
    String texte;
    // Starts after the two-byte mark, and the i + 1 test drops an odd last byte. FF FE 41 00 gives
    // 0x41 | 0x00 << 8, the letter "A".
    for (size_t i = 2; i + 1 < AOctets.size(); i += 2)
      texte += AGrosBoutiste ? char16_t(AOctets[i] << 8 | AOctets[i + 1])
                             : char16_t(AOctets[i] | AOctets[i + 1] << 8);
    return texte;
  };
  if (AOctets.size() >= 2 && AOctets[0] == 0xFF && AOctets[1] == 0xFE) return utf16(false);
  if (AOctets.size() >= 2 && AOctets[0] == 0xFE && AOctets[1] == 0xFF) return utf16(true);
  std::string_view utf8(reinterpret_cast<const char*>(AOctets.data()), AOctets.size());
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
  return DepuisUtf8(utf8);
}

}  // namespace

void TSpellVesk::Init(const IPtr<IVeskSpellChecker>& AService) { Service() = AService; }

void TSpellVesk::SetNil() { Service() = nullptr; }

bool TSpellVesk::TryGet(IPtr<IVeskSpellChecker>& AService) {
  AService = Service();
  return AService != nullptr;
}

bool TFileDicObj::DicIsPresent() const { return FichierExiste(FilePath); }

void TFileDicObj::LoadDic() {
  std::vector<uint8_t> octets;
  // A failed read returns before the lists are cleared, so the words already in memory stay.
  if (LireFichierEntier(FilePath, octets, kTailleDictionnaireMax) != 0) return;
  const String texte = DecoderDictionnaire(octets);
  FileLines.clear();
  DicFileHeaderLangID.clear();
  for (size_t debut = 0; debut < texte.size();) {
    size_t fin = texte.find(u'\n', debut);
    if (fin == String::npos) fin = texte.size();
    String ligne = texte.substr(debut, fin - debut);
    if (!ligne.empty() && ligne.back() == u'\r') ligne.pop_back();
    // The header is looked for at offset 0 alone; "#LID" on a later line is kept as a word.
    if (debut == 0 && ligne.find(u"#LID") != String::npos)
      DicFileHeaderLangID = ligne;
    else if (!ligne.empty())
      FileLines.push_back(ligne);
    // Steps over the LF. Without a final LF, fin is the text's size, so debut passes it and the
    // loop ends.
    debut = fin + 1;
  }
}

bool TFileDicObj::SaveDic() const {
  std::string texte;
  for (const String& ligne : FileLines) texte += EnUtf8(ligne) + "\n";
  return EcrireFichierAtomique(
             FilePath,
             std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(texte.data()), texte.size()),
             0600) == 0;
}

String TGenHTML::SpellCheckerNotSupported(StringView ALangue, StringView AParametreWnd) {
  return Format(u"Le chargement du correcteur pour la langue « %s » a échoué.", {ALangue}) +
         u"<br />" +
         u"Soit la langue a été installée sans son module de correcteur orthographique soit des "
         u"mises à jour sont en attente." +
         u"<br />" +
         Format(u"Rendez-vous dans les <a href=\"%s\">Paramètres des langues</a> du système pour "
                u"régler le problème.",
                {AParametreWnd});
}
