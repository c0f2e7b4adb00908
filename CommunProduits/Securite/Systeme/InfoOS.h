#pragma once

#include "CommunProduits/Base/String.h"

// The operating system's description, sent for support and identification: it says Linux
// truthfully.
struct TypeInfoOS {
  String Version;                 // the kernel release
  String ServicePack;             // the distribution's PRETTY_NAME, empty when unknown
  String ProductType;             // "Linux"
  String ProcesseurArchitecture;  // "PROCESSOR_ARCHITECTURE_AMD64", ... or uname's machine
  String VersionWine;
  String SystemeHoteWine;
  String VersionSystemeHoteWine;
};

// Computed on the first call (after CalculerRestrictionsApiWindows, whose Wine texts it copies),
// then a copy of the same.
TypeInfoOS InfoOS();

// "Version=...;ServicePack=...;Type=...;ArchitectureProcesseur=...", then each Wine part that is
// not empty.
String InfoOSEnTexte();

// The architecture text of a uname machine name.
String ArchitectureProcesseur(StringView AMachine);
