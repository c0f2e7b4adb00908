#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/Interfaces.h"

// Security descriptors stand for the access of what the programs create. On Linux access comes
// from owners, groups and mode bits (chosen where each object is made), never from the SDDL
// text: the text is checked and kept, so that callers and settings written for descriptors go on
// working.
class IDroitsWindows : public IInterface {
 public:
  static constexpr TGUID IID{"{9BAC2093-84CC-42D6-861C-0E9B8FE9867B}"};
  using Parent = IInterface;

  virtual String GetSddl() = 0;
  virtual bool GetHeriterHandles() = 0;
};

// Checks the SDDL syntax (sections O: G: D: S:, DACL flags, ACEs with their type, flags, rights,
// object GUIDs and account, SID aliases and S-1- forms, "D:NO_ACCESS_CONTROL"). A malformed text
// raises "Le descripteur de sécurité n'a pas pu être créé [0x00000057] : ...".
IPtr<IDroitsWindows> CreerDroitsWindows(StringView ASddl, bool AHeriterHandles);

// One ACE of a DACL: its type (0 allowed, 1 denied, ACE types numbered as the system numbers them),
// its access mask, and its account as a SID's string form ("S-1-1-0"; an alias with no fixed SID,
// such as "DA", stays as written).
struct TypeAceDroits {
  uint8_t Type = 0;
  uint32_t Masque = 0;
  String Compte;
};

struct TypeDaclDroits {
  bool Presente = false;  // the SDDL has a "D:" section
  bool Nulle = false;     // "D:NO_ACCESS_CONTROL": everything allowed
  std::vector<TypeAceDroits> Aces;
};

// The DACL of an SDDL; raises as CreerDroitsWindows on a malformed text.
TypeDaclDroits LireDaclSddl(StringView ASddl);

// Gives the administrators' group read, write and search on a file or folder (setgid on a
// folder), never anything to others; what "full control for Users" becomes here. Unless forced, a
// path that already has them is left unchanged. Never raises: 0 or the Windows code of the failure
// (1332 when the group does not exist).
uint32_t AccorderControleTotalUtilisateurs(StringView AChemin, bool AForcer);

// Privileged work on Linux needs root: true when the effective user is 0.
bool EstMembreAdministrateurs();
