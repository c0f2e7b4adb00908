#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "CommunProduits/Base/String.h"

// Resource strings: every text shown to a user or put in an exception. Each is declared once, in
// the unit that uses it, with its French text:
//
//   KZ_CHAINE_RESSOURCE(FrameBandeauVevezo, LabelConnexionEnCours, u"Connexion en cours ...");
//   ... ChargerChaine(FrameBandeauVevezo_RS_LabelConnexionEnCours) ...
//
// The key is the unit, "_RS_" and the name. The build scans the sources for this macro (u"..."
// literals, adjacent ones joined; escapes \\ \" \r \n \t and \uXXXX only), numbers the keys of
// each program and compiles a table key -> identifier into it, which main registers first thing.
// ChargerChaine is the one path to the text: it goes through the loader that the translation
// sets, or gives the French text.
struct TChaineRessource {
  const char16_t* Cle;
  const char16_t* Texte;
  // -1 until resolved from the registered table; 0 when the table has no such key.
  mutable std::atomic<int32_t> Identifiant{-1};

  constexpr TChaineRessource(const char16_t* ACle, const char16_t* ATexte)
      : Cle(ACle), Texte(ATexte) {}
};

#define KZ_CHAINE_RESSOURCE(Unite, Nom, Texte)                          \
  [[maybe_unused]] static constinit TChaineRessource Unite##_RS_##Nom { \
    u"" #Unite "_RS_" #Nom, Texte                                       \
  }

// The handle of the program's own module: statically linked, a program is one module.
inline constexpr uintptr_t kHandleModuleProgramme = 1;

// What the system's string loading gives at most (a buffer of 4096 with its terminator).
inline constexpr size_t kLongueurMaxChaineRessource = 4095;

// One row of a program's table, sorted by key (ordinal order of the UTF-16 code units).
struct TIdentifiantChaineRessource {
  const char16_t* Cle;
  int32_t Identifiant;
};

// Registers the program's table; main calls it before anything loads a string. The table lives as
// long as the program.
void EnregistrerIdentifiantsChainesRessources(std::span<const TIdentifiantChaineRessource> ATable);
// The identifier of the string in the registered table, resolved once; 0 without table or row.
int32_t IdentifiantChaineRessource(const TChaineRessource& AChaine);

// The loader of resource strings; the translation sets it, once, at start-up. Thread: any.
using TypeChargeurChaineRessource = String (*)(const TChaineRessource& AChaine);
void DefinirChargeurChainesRessources(TypeChargeurChaineRessource AChargeur);

// The text of AChaine: the loader's, or without loader the compiled text cut to
// kLongueurMaxChaineRessource.
String ChargerChaine(const TChaineRessource& AChaine);
// The compiled text cut to kLongueurMaxChaineRessource, as the program's own string table gives it.
String ChaineRessourceCompilee(const TChaineRessource& AChaine);
