#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Fichiers/Encodages.h"
#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Plateforme/TailleMaxMessage.h"

// Whole texts with an explicit encoding. Reading detects the encoding from the byte-order mark and
// falls back to the default given; writing puts the encoding's mark first.

// The largest text read whole: the library's cap on a file in memory.
inline constexpr size_t kTailleTexteMax = kTailleMaxMessageParDefaut;

// The text of AOctets (decoded after the mark); returns the number of bytes, mark included. More
// than kTailleTexteMax bytes raise the platform's read error.
int32_t LireContenuTexte(std::span<const uint8_t> AOctets, String& AContenu,
                         const TEncodageTexte& AEncodageParDefaut);
// The encoding's mark then the encoded text; nothing for an empty text.
TBytes OctetsContenuTexte(StringView AContenu, const TEncodageTexte& AEncodage);

// Opens a file or raises the platform's EFOpenError (EFCreateError for a creation). AModeCreation
// is the mode of a created file, as TFichier::Ouvrir takes it.
std::unique_ptr<TFichier> OuvrirFichier(StringView AChemin, TypeOuvertureFichier AOuverture,
                                        TypePartageFichier APartage, uint32_t AModeCreation = 0666);

// A text file opened by name. Errors are the platform's stream errors.
class TFichierTexte {
 public:
  TFichierTexte(StringView AChemin, TypeOuvertureFichier AOuverture,
                TypePartageFichier APartage = TypePartageFichier::Tout)
      : FFichier(OuvrirFichier(AChemin, AOuverture, APartage)) {}

  // The whole file from its start; a file of more than kTailleTexteMax bytes raises the platform's
  // read error before anything is read.
  int32_t LireContenu(String& AContenu, const TEncodageTexte& AEncodageParDefaut);
  // Truncates the file, then writes the mark and the text in one write (nothing for an empty
  // text); returns the number of bytes written.
  int32_t EcrireContenu(StringView AContenu, const TEncodageTexte& AEncodage);

  TFichier& Fichier() { return *FFichier; }

 private:
  std::unique_ptr<TFichier> FFichier;
};

// Texts embedded in the program by the build, by name. The build's generated unit registers them
// at start-up; they live as long as the program.
class TRessourceTexte {
 public:
  static void Enregistrer(StringView ANom, std::span<const uint8_t> AOctets);

  // Raises EResNotFound "Ressource %s introuvable" for an unknown name.
  explicit TRessourceTexte(StringView ANom);

  int32_t LireContenu(String& AContenu, const TEncodageTexte& AEncodageParDefaut) const;

 private:
  std::span<const uint8_t> FOctets;
};
