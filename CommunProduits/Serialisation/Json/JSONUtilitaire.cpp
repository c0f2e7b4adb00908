#include "CommunProduits/Serialisation/Json/JSONUtilitaire.h"

#include <string>
#include <vector>

#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "CommunProduits/Objets/Texte/FinsDeLigne.h"
#include "CommunProduits/Plateforme/Json.h"

namespace {

constexpr int32_t kTailleMaxParDefaut = 10000;

std::vector<std::string> Segments(StringView AChemin) {
  std::vector<std::string> segments;
  size_t debut = 0;
  for (;;) {
    const size_t point = AChemin.find(u'.', debut);
    segments.push_back(EnUtf8(AChemin.substr(debut, point - debut)));
    if (point == StringView::npos) return segments;
    debut = point + 1;
  }
}

// The object holding the path's last member, and that member's name.
TJson* ObjetParent(TJson* AJSON, StringView AChemin, bool ACreer, std::string& ANom) {
  std::vector<std::string> segments = Segments(AChemin);
  ANom = std::move(segments.back());
  segments.pop_back();
  TJson* objet = AJSON;
  for (const std::string& segment : segments) {
    auto it = objet->find(segment);
    if (it != objet->end() && it->is_object()) {
      objet = &*it;
      continue;
    }
    if (!ACreer) return nullptr;
    if (it != objet->end()) objet->erase(it);
    objet = &((*objet)[segment] = TJson::object());
  }
  return objet;
}

// The member at the path, or null.
TJson* TrouverPaire(TJson* AJSON, StringView AChemin) {
  if (!AJSON || !AJSON->is_object()) return nullptr;
  std::string nom;
  TJson* parent = ObjetParent(AJSON, AChemin, false, nom);
  if (!parent) return nullptr;
  const auto it = parent->find(nom);
  return it == parent->end() ? nullptr : &*it;
}

// The value of an integer number as a signed 64-bit integer.
bool Entier64(const TJson& AValeur, int64_t& AEntier) {
  if (AValeur.is_number_unsigned()) {
    const uint64_t valeur = AValeur.get<uint64_t>();
    if (valeur > static_cast<uint64_t>(INT64_MAX)) return false;
    AEntier = static_cast<int64_t>(valeur);
    return true;
  }
  if (AValeur.is_number_integer()) {
    AEntier = AValeur.get<int64_t>();
    return true;
  }
  return false;
}

}  // namespace

std::optional<TJson> TJSONUtilitaire::Parse(StringView AChaine) {
  TJson document;
  if (!AnalyserJson(EnUtf8(AChaine), document) || !document.is_object()) return std::nullopt;
  return document;
}

String TJSONUtilitaire::ToStr(const TJson* AJSON) {
  return AJSON ? DepuisUtf8(JsonEnTexte(*AJSON)) : String();
}

TJson* TJSONUtilitaire::AddPair(TJson* AJSON, StringView Str, TJson&& Val) {
  const StringView chemin = Rogner(Str);
  if (!AJSON || !AJSON->is_object() || chemin.empty()) return nullptr;
  std::string nom;
  TJson* parent = ObjetParent(AJSON, chemin, true, nom);
  parent->erase(nom);
  parent->emplace(std::move(nom), std::move(Val));
  return parent;
}

TJson TJSONUtilitaire::CreerObjet(int32_t AGenre, StringView ALibelle, int32_t APosition) {
  TJson objet = TJson::object();
  if (AGenre >= 0) SetCardinal(&objet, u"G", static_cast<uint32_t>(AGenre));
  if (!ALibelle.empty()) SetString(&objet, u"L", ALibelle);
  if (APosition >= 0) SetCardinal(&objet, u"P", static_cast<uint32_t>(APosition));
  return objet;
}

bool TJSONUtilitaire::GetObjet(TJson* AJSON, StringView ANom, TJson*& Val) {
  Val = TrouverPaire(AJSON, ANom);
  if (Val && Val->is_object()) return true;
  Val = nullptr;
  return false;
}

TJson* TJSONUtilitaire::AjouterTableau(TJson* AJSON, StringView ANom,
                                       std::optional<TJson> ATableau) {
  if (!ATableau) return AJSON;
  return AddPair(AJSON, ANom, std::move(*ATableau));
}

bool TJSONUtilitaire::GetTableau(TJson* AJSON, StringView ANom, TJson*& ATableau) {
  ATableau = TrouverPaire(AJSON, ANom);
  if (ATableau && ATableau->is_array()) return true;
  ATableau = nullptr;
  return false;
}

TJson* TJSONUtilitaire::SetString(TJson* AJSON, StringView Str, StringView Val) {
  return AddPair(AJSON, Str, TJson(EnUtf8(AjusterFinsDeLigne(Val, TypeStyleFinDeLigne::LF))));
}

bool TJSONUtilitaire::GetStringNative(TJson* AJSON, StringView Str, String& Val) {
  Val.clear();
  const TJson* valeur = TrouverPaire(AJSON, Str);
  if (!valeur || !valeur->is_string()) return false;
  Val = DepuisUtf8(valeur->get_ref<const std::string&>());
  return true;
}

bool TJSONUtilitaire::GetString(TJson* AJSON, StringView Str, String& Val, int32_t ATailleMax) {
  if (!GetStringNative(AJSON, Str, Val)) return false;
  if (ATailleMax != 0) {
    Val = AjusterFinsDeLigne(Val, TypeStyleFinDeLigne::LF);
    const size_t taille = static_cast<size_t>(ATailleMax < 0 ? kTailleMaxParDefaut : ATailleMax);
    if (Val.size() > taille) Val.resize(taille);
  }
  Val = AjusterFinsDeLigne(Val, TypeStyleFinDeLigne::CRLF);
  return true;
}

bool TJSONUtilitaire::GetStringBrute(TJson* AJSON, StringView Str, String& Val) {
  Val.clear();
  TJson* objet;
  if (!GetObjet(AJSON, Str, objet)) return false;
  if (!GetVariable(objet, StringView(), TypeHttpVariable::TypeHttpChaineBrute, Val)) Val.clear();
  return true;
}

bool TJSONUtilitaire::GetInteger(TJson* AJSON, StringView Str, int32_t& Val) {
  Val = 0;
  const TJson* valeur = TrouverPaire(AJSON, Str);
  int64_t entier;
  if (!valeur || !Entier64(*valeur, entier) || entier < INT32_MIN || entier > INT32_MAX)
    return false;
  Val = static_cast<int32_t>(entier);
  return true;
}

TJson* TJSONUtilitaire::SetCardinal(TJson* AJSON, StringView Str, uint32_t Val) {
  return AddPair(AJSON, Str, TJson(Val));
}

bool TJSONUtilitaire::GetCardinal(TJson* AJSON, StringView Str, uint32_t& Val) {
  Val = 0;
  const TJson* valeur = TrouverPaire(AJSON, Str);
  int64_t entier;
  if (!valeur || !Entier64(*valeur, entier) || entier < 0) return false;
  Val = static_cast<uint32_t>(entier);
  return true;
}

bool TJSONUtilitaire::GetTypeVariable(TJson* AJSONVariable, uint8_t& ATypeVariable) {
  ATypeVariable = 0;
  uint32_t type;
  if (!AJSONVariable || !GetCardinal(AJSONVariable, u"_T", type)) return false;
  ATypeVariable = static_cast<uint8_t>(type);
  return ATypeVariable <= static_cast<uint8_t>(TypeHttpVariable::TypeHttpHtmlSafe);
}

TJson* TJSONUtilitaire::GetValueVariable(TJson* AJSONVariable) {
  return TrouverPaire(AJSONVariable, u"V");
}

bool TJSONUtilitaire::GetVariable(TJson* AJSON, StringView Str, TypeHttpVariable AType,
                                  TJson*& AValeur) {
  AValeur = nullptr;
  TJson* variable = Str.empty() ? AJSON : TrouverPaire(AJSON, Str);
  uint8_t type;
  if (!GetTypeVariable(variable, type) || type != static_cast<uint8_t>(AType)) return false;
  AValeur = GetValueVariable(variable);
  return AValeur != nullptr;
}

bool TJSONUtilitaire::GetVariable(TJson* AJSON, StringView Str, TypeHttpVariable AType,
                                  String& Val) {
  Val.clear();
  TJson* valeur;
  if (!GetVariable(AJSON, Str, AType, valeur)) return false;
  if (valeur->is_string()) {
    Val = DepuisUtf8(valeur->get_ref<const std::string&>());
    return true;
  }
  if (valeur->is_number()) {
    Val = DepuisUtf8(JsonEnTexte(*valeur));
    return true;
  }
  return false;
}
