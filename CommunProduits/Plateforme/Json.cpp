#include "CommunProduits/Plateforme/Json.h"

bool ProfondeurJsonDepasse(std::string_view ATexte, int AProfondeurMax) {
  int profondeur = 0;
  bool dansChaine = false;
  for (size_t i = 0; i < ATexte.size(); ++i) {
    const char c = ATexte[i];
    if (dansChaine) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        dansChaine = false;
    } else if (c == '"') {
      dansChaine = true;
    } else if (c == '[' || c == '{') {
      if (++profondeur > AProfondeurMax) return true;
    } else if (c == ']' || c == '}') {
      --profondeur;
    }
  }
  return false;
}

bool AnalyserJson(std::string_view ATexte, nlohmann::ordered_json& ADocument) {
  ADocument = nullptr;
  if (ATexte.size() > kTailleTexteJsonMax || ProfondeurJsonDepasse(ATexte, kProfondeurJsonMax))
    return false;
  ADocument = nlohmann::ordered_json::parse(ATexte, nullptr, false);
  if (ADocument.is_discarded()) {
    ADocument = nullptr;
    return false;
  }
  return true;
}

std::string JsonEnTexte(const nlohmann::ordered_json& ADocument, int AIndentation) {
  return ADocument.dump(AIndentation, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
