#pragma once

#include <cstdint>
#include <span>

#include "CommunProduits/Securite/Droits/UtilitaireMotDePasse.h"
#include "console/pages/ViewerContraintesMotDePasse.h"

// The two operations of the dialogs that ask for a new password: the view of the rules under the
// password fields, then its marks once the password is checked. Main thread.
class TUtilitaireMotDePasseFrame : public TUtilitaireMotDePasse {
 public:
  // The view, owned by and parented to AParent, listing the rules without marks: the length when
  // ATailleMinMotDePasse > 0, each option's rule, the names' rule with AChaineInterditesPresente
  // and the current password's with AInterdireMDPIdentique. The caller aligns and places it.
  static TViewerContraintesMDP* CreateViewerInitialiseSansCoches(
      TWinControl* AParent, int32_t ATailleMinMotDePasse,
      TypeOptionsGenerationMotDePasse AOptionsGenerationMotDePasse, bool AChaineInterditesPresente,
      bool AInterdireMDPIdentique);
  // VerifContrainte's answer; AFrame shows every listed rule marked met or not (the length rule
  // whenever ATailleMinMotDePasse ≠ 0, the names' rule when strings are forbidden). A refusal for
  // repeated characters has no line of its own.
  static bool VerifContraintesUpdateFrame(
      int32_t ATailleMinMotDePasse, TypeOptionsGenerationMotDePasse AOptionsGenerationMotDePasse,
      StringView AMotDePasse, std::span<const String> AChainesInterdites,
      bool AInterdireMDPIdentique, bool AMotDePasseIdentique, TViewerContraintesMDP& AFrame);
};
