#pragma once

#include "CommunProduits/Objets/Modele/Possede.h"
#include "CommunProduits/Serialisation/Textes/FormateurTexte.h"

// Keeps one text formatter open on one file and hands it out as long as the same file is asked
// for, so that a journal appends entry after entry without reopening its file. The file is
// opened for writing at its end, others may read it but not write it; a missing one is created
// with the programs' mode of a new file; the header is written only at the top of an empty file.
// One thread at a time.
class TCacheFormateurFichierTexte {
 public:
  explicit TCacheFormateurFichierTexte(String AEntete) : FEntete(std::move(AEntete)) {}

  // The current formatter when ANomFichier is its file (exact comparison); otherwise closes it
  // and opens ANomFichier (created when missing). A failed open raises the platform's file error
  // and leaves the cache empty: the next request opens again.
  IFormatter& GetFormateur(StringView ANomFichier);

  const String& NomFichier() const { return FNomFichier; }

 private:
  String FEntete;
  String FNomFichier;
  TPossede<TFormateurTexte> FFormateur;
};
