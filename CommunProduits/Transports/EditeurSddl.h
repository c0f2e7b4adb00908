#pragma once

#include <cstdint>
#include <span>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/Interfaces.h"

// One access right that the permissions dialog offers (the platform's SI_ACCESS).
struct TDroitAccesSddl {
  uint32_t Masque;
  String Nom;
  uint32_t Options;
};

// The ACL editor: lets an administrator change an SDDL text in a permissions dialog. The
// console's GUI layer implements it.
class IEditeurSddl : public IInterface {
 public:
  static constexpr TGUID IID{"{2823DF94-2794-46F3-9738-6CCB7CB04B6E}"};
  using Parent = IInterface;

  // Shows the dialog for the object named ANomObjet on the text ASddl; ASddl receives the text
  // after the dialog, and the result is true when it differs from the one given.
  virtual bool Editer(StringView ANomObjet, String& ASddl,
                      std::span<const TDroitAccesSddl> AAcces) = 0;
};
