#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "CommunProduits/Base/ProfondeurArbres.h"
#include "CommunProduits/Plateforme/TailleMaxMessage.h"

// JSON read from files and peers. The writer of the library recurses once per level, so a text
// nested deeper than kProfondeurJsonMax levels is refused before it is parsed, as is a text longer
// than kTailleTexteJsonMax bytes.
inline constexpr int kProfondeurJsonMax = kProfondeurArbresMax;
inline constexpr size_t kTailleTexteJsonMax = kTailleMaxMessageParDefaut;

// Whether the arrays and objects of AText nest deeper than AProfondeurMax (strings skipped, their
// escapes included). Linear, no allocation.
bool ProfondeurJsonDepasse(std::string_view ATexte, int AProfondeurMax);

// Parses AText (UTF-8) into ADocument; false, ADocument emptied, when it does not parse, when it
// is too long or nests too deep, or when a string holds ill-formed UTF-8.
bool AnalyserJson(std::string_view ATexte, nlohmann::ordered_json& ADocument);

// The compact text; ill-formed UTF-8 in strings becomes U+FFFD instead of failing.
std::string JsonEnTexte(const nlohmann::ordered_json& ADocument, int AIndentation = -1);
