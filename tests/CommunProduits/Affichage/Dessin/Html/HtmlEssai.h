#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/VidageHtml.h"

// The sample texts and their golden dumps.
inline std::filesystem::path DossierEchantillons() {
  return std::filesystem::path(KZ_DOSSIER_IMAGES).parent_path() / "Html" / "Echantillons";
}

inline String LireFichierUtf8(const std::filesystem::path& AChemin) {
  std::ifstream fichier(AChemin, std::ios::binary);
  std::stringstream contenu;
  contenu << fichier.rdbuf();
  return DepuisUtf8(contenu.str());
}

// AObtenu against the golden file; KZ_MAJ_IMAGES=1 writes it instead, for review.
inline void ComparerReference(const String& AObtenu, const std::filesystem::path& AReference) {
  const char* maj = std::getenv("KZ_MAJ_IMAGES");
  if (maj != nullptr && std::string(maj) == "1") {
    std::ofstream(AReference, std::ios::binary | std::ios::trunc) << EnUtf8(AObtenu);
    return;
  }
  ASSERT_TRUE(std::filesystem::exists(AReference)) << AReference;
  EXPECT_EQ(EnUtf8(AObtenu), EnUtf8(LireFichierUtf8(AReference))) << AReference;
}

// The node of rank ARang in the flat list of AHtml parsed by ADocument, once every node has
// inherited its style.
template <class T = THtmlContent>
T& NoeudAnalyse(THtmlDocument& ADocument, StringView AHtml, size_t ARang = 0) {
  ADocument.SetHTMLString(AHtml);
  ADocument.PrepareDocument();
  for (THtmlContent* noeud : ADocument.FlatChildNodes()) noeud->ResolveStyles();
  return dynamic_cast<T&>(*ADocument.FlatChildNodes().at(ARang));
}

// The dump of AHtml parsed by ADocument.
inline String Arbre(THtmlDocument& ADocument, StringView AHtml) {
  ADocument.SetHTMLString(AHtml);
  ADocument.PrepareDocument();
  return ArbreHtmlEnTexte(ADocument);
}

inline String Arbre(StringView AHtml) {
  THtmlDocument document;
  return Arbre(document, AHtml);
}
