#pragma once

#include <cstdint>
#include <span>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/ClasseFinalisable.h"
#include "CommunProduits/Objets/TypeInfo/Ensembles.h"
#include "CommunProduits/Securite/Crypto/Codage.h"

// The rules a new password must follow. Values are stored: numbered in this order.
enum TypeOptionGenerationMotDePasse : uint8_t {
  OGMDP_AvecAuMoinsUneLettre,
  OGMDP_AvecAuMoinsUnChiffre,
  OGMDP_AvecAuMoinsUnCaractereSpecial,
  OGMDP_AvecMelangeMinusculeMajuscule,
  OGMDP_AvecControleIdentifiantDifferent
};
KZ_DECRIRE_ENUMERATION(TypeOptionGenerationMotDePasse, OGMDP_AvecAuMoinsUneLettre,
                       OGMDP_AvecAuMoinsUnChiffre, OGMDP_AvecAuMoinsUnCaractereSpecial,
                       OGMDP_AvecMelangeMinusculeMajuscule, OGMDP_AvecControleIdentifiantDifferent)
using TypeOptionsGenerationMotDePasse = TEnsembleDe<TypeOptionGenerationMotDePasse>;

class TUtilitaireMotDePasse : public TClasseNonInstanciable {
 public:
  // Checks a new password against the rules: at least ATailleMinMotDePasse characters, the
  // character classes the options require (a letter, a digit, a special character, both cases;
  // the identifier check plays no part here), none of AChainesInterdites (case ignored). The
  // outputs say what failed; AErrRepetitions is always false. True when nothing failed and not
  // both AInterdireMDPIdentique and AMotDePasseIdentique (the caller says whether the password
  // equals the previous one; that failure has no output of its own).
  static bool VerifContrainte(int32_t ATailleMinMotDePasse,
                              TypeOptionsGenerationMotDePasse AOptionsGenerationMotDePasse,
                              StringView AMotDePasse, std::span<const String> AChainesInterdites,
                              bool AInterdireMDPIdentique, bool AMotDePasseIdentique,
                              TypesPwdChar& AErrTypesManquants, bool& AErrTropCourt,
                              bool& AErrRepetitions, bool& AErrChaines);
};
