#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Base/String.h"

// The one writer of the maker's systemd units, and their reader. A unit is root's and runs a
// program as root asks it to: every field is checked, and nothing in it may make systemd expand
// a specifier or a variable.

// What a program asks of systemd beyond the common lines; empty fields write nothing.
struct TypeConfinementUnite {
  String Groupe;             // Group=
  uint32_t DelaiArretS = 0;  // TimeoutStopSec=, 0: systemd's own
  String DossierEtat;        // StateDirectory=, a name under /var/lib
  String DossierJournaux;    // LogsDirectory=, a name under /var/log
  // ProtectSystem=full, NoNewPrivileges=yes, PrivateTmp=yes.
  bool Durci = false;
};

struct TypeDefinitionUnite {
  String Titre;        // the display name, written as Description=
  String Description;  // X-Morvane-Description=
  String Executable;   // an absolute path
  std::vector<String> Arguments;
  String Compte;  // empty: the service's user (never root)
  std::vector<String> Dependances;  // unit names without ".service"
  bool DebutDiffere = false;        // after the network is up
  TypeConfinementUnite Confinement;
};

// systemd's unit-name characters (letters, digits, ":", "_", ".", "-", "@"), 1 to 250 of them.
bool EstNomUniteValide(StringView ANom);

// The unit's text; false when a field holds a control character, the executable is not absolute,
// a dependency is not a unit name, the account is root, or a confinement field is not a plain
// name.
bool TexteUniteService(const TypeDefinitionUnite& ADefinition, String& ATexte);

struct TypeUniteLue {
  String Titre;
  String Description;
  std::vector<String> LigneDeCommande;  // the executable, then its arguments
};

TypeUniteLue LireUniteService(StringView ATexte);

// The unit's text with another X-Morvane-Description line; false on a description it refuses.
bool RemplacerDescriptionUnite(String& ATexte, StringView ADescription);

// The command line as shown: the executable between double quotes, then each argument, quoted
// when it holds a blank or a quote.
String LigneDeCommandeAffichee(const std::vector<String>& AMots);
