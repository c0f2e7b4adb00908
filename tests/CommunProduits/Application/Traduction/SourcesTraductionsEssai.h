#pragma once

#include <map>

#include "CommunProduits/Application/Traduction/Traduction.h"

// Sources of a dictionary given by the test: CHAINES per language in the module's order, DRC
// texts of the program module, a command line.
class TSourcesTraductionsEssai final : public ISourcesTraductions {
 public:
  std::vector<std::pair<TypeLangue, std::string>> ChainesParLangue;
  std::vector<String> Drc;
  String Ligne = u"/bin/programme";
  TypeListeLangues Chargees;

  TypeListeLangues LanguesChaines() override {
    TypeListeLangues langues;
    for (const auto& [langue, texte] : ChainesParLangue) langues.push_back(langue);
    return langues;
  }
  std::optional<std::string> Chaines(TypeLangue ALangue) override {
    for (const auto& [langue, texte] : ChainesParLangue)
      if (langue == ALangue) return texte;
    return std::nullopt;
  }
  std::vector<std::pair<THandleModule, String>> TextesDrc() override {
    std::vector<std::pair<THandleModule, String>> textes;
    for (const String& texte : Drc) textes.emplace_back(kHandleModuleProgramme, texte);
    return textes;
  }
  String LigneDeCommande() override { return Ligne; }
  void LanguesChargees(const TypeListeLangues& ALangues) override { Chargees = ALangues; }
};

// A DRC text with one define and row per (name, escaped value), identifiers from 65535 down.
inline String TexteDrc(const std::vector<std::pair<String, String>>& AChaines) {
  String defines = u"/* generated */\r\n";
  String lignes = u"STRINGTABLE\r\nBEGIN\r\n";
  int identifiant = 65535;
  for (const auto& [nom, valeur] : AChaines) {
    defines += u"#define " + nom + u" " + DepuisLatin1(std::to_string(identifiant--)) + u"\r\n";
    lignes += u"\t" + nom + u",\tL\"" + valeur + u"\"\r\n";
  }
  return defines + u"\r\n" + lignes + u"END\r\n";
}
