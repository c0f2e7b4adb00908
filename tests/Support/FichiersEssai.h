#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A fixture file's bytes, written with its folders, and read back whole (empty when absent).
inline void EcrireFichierEssai(const std::filesystem::path& AFichier, const std::string& ATexte) {
  std::filesystem::create_directories(AFichier.parent_path());
  std::ofstream(AFichier, std::ios::binary) << ATexte;
}

inline std::string LireFichierEssai(const std::filesystem::path& AFichier) {
  std::ifstream fichier(AFichier, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(fichier), {});
}
