#pragma once

// Included only by the layer's .cpp files. Standard C++17 only: qpdf's headers do not compile
// as C++20, so its one caller file is compiled alone in C++17.
#include <cstdint>
#include <string>
#include <vector>

struct TReglagesFinalisationPdf {
  std::string Producteur;  // UTF-8
  std::string Auteur;      // UTF-8
  bool Protege = false;
  std::string MotDePasseUtilisateur;
  std::string MotDePasseProprietaire;
  bool Imprimable = true;
  bool Hexadecimal = false;
};

// The PDF rewritten with the document information, the protection and the stream encoding
// asked; std::exception with qpdf's text when it does not read or write.
std::vector<uint8_t> FinaliserPdf(const std::vector<uint8_t>& APdf,
                                  const TReglagesFinalisationPdf& AReglages);
