// Reads arbitrary bytes as a text file: the first byte chooses the default encoding, the rest is
// the file, read from memory and from disk alike; both readings must agree.

#include <cstddef>
#include <cstdint>

#include "CommunProduits/Objets/Fichiers/FluxTexte.h"
#include "fuzz/RacineFuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RacineFuzz();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  if (ATaille == 0) return 0;
  const TEncodageTexte* const encodages[] = {&TEncodageTexte::UTF8(), &TEncodageTexte::ANSI(),
                                             &TEncodageTexte::ASCII(), &TEncodageTexte::Unicode()};
  const TEncodageTexte& encodage = *encodages[AOctets[0] % std::size(encodages)];
  const std::span<const uint8_t> octets(AOctets + 1, ATaille - 1);
  String enMemoire;
  const int32_t lus = LireContenuTexte(octets, enMemoire, encodage);
  const std::filesystem::path chemin = RacineFuzz() / "texte.txt";
  EcrireEntree(chemin, octets.data(), octets.size());
  String surDisque;
  TFichierTexte fichier(DepuisUtf8(chemin.string()), TypeOuvertureFichier::Lecture);
  if (fichier.LireContenu(surDisque, encodage) != lus || surDisque != enMemoire) __builtin_trap();
  return 0;
}
