#pragma once

#include "CommunProduits/Affichage/Controles/EditionSkinnee.h"

// Mail addresses typed into edits: malformed ones show in red, with a hint that says so. Main
// thread.

inline constexpr TColor kCouleurAdresseMalFormee = 0x1E00DC;

class TUtilitaireAdresseEmail {
 public:
  TUtilitaireAdresseEmail() = delete;

  // Whether the address is well formed. Malformed, the font turns red; well formed, it turns
  // clWindowText for an edit and is left alone otherwise.
  static bool SetFontPourAdresseMail(StringView AdresseMail, TFont* AFont, bool AEstPourEdition);
  // The same for ";"-separated addresses.
  static bool SetFontPourMultiAdressesMail(StringView AdressesMail, TFont* AFont,
                                           bool AEstPourEdition);
  // Shows the addresses in the edit, coloured, with the hint of a malformed one.
  static void EditerDesAdresses(StringView AdresseMail, TKzEdit* AEdit);
};
