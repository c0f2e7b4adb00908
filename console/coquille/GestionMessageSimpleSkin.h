#pragma once

// The simple messages of the GUI programs as the skinned message boxes: the kind chooses the box
// (information, confirmation, general box, tip), the button bits its buttons; an embedded
// control, a countdown, a width fitted to the text and the boxes' stacking are offered. The GUI
// start step pushes it first on the registered stack. Main thread (AfficherMessageSimple and its
// kin answer other threads themselves, unseen).

#include <cstdint>

#include "CommunProduits/Affichage/Dialogues/BoiteDeDialogue.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Serialisation/Resultats.h"

// The message kinds beyond those of MessageSimple.h: 2 and above a general box captioned with the
// title, 4 a tip when a control is embedded.
inline constexpr uint8_t kGenreMessageGeneral = 2;
inline constexpr uint8_t kGenreMessageFiche = 4;

// The stacking option: 0 the box's own, 1 not stackable, 2 stackable.
inline constexpr uint8_t kEmpilementParDefaut = 0;
inline constexpr uint8_t kEmpilementNon = 1;
inline constexpr uint8_t kEmpilementOui = 2;

// Bit 0 of the options: the text is HTML.
inline constexpr uint8_t kOptionMessageHtml = 0x01;

// The dialog buttons of the bits 0 to 8; bit 3 is OK in the set 12 (Cancel and OK), Close
// otherwise; bits 5 and 8 give none.
TKzBDBoutons BoutonsMessageSimple(uint16_t ABoutons);

// What a request answers when nothing is shown: mrOk for kinds 3 and 4, mrYes otherwise.
int32_t ResultatMessageNonAffiche(uint8_t AGenre);

class TGestionMessageSimpleSkin final
    : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  KZ_CLASSE(TGestionMessageSimpleSkin, TObjetInterfacable)
  // AOption: what GetOption answers (both GUI programs give true).
  explicit TGestionMessageSimpleSkin(bool AOption) : TImplemente(true), FOption(AOption) {}

  // The box's result: the modal result of the button pressed. AControle, a TControl of the layer,
  // is put back in its parent and alignment once the box has closed, also when showing raises;
  // with it the box is always waited for, and the text, the width, the stacking and the options
  // are not read. With ALibererFenetre the box is waited for and freed once read; without it a
  // stackable box is queued and frees itself, any other is freed once closed.
  int32_t AfficherMessage(bool AAfficher, StringView AMessage, StringView ATitre, uint8_t AGenre,
                          uint16_t ABoutons, void* AControle, bool AAjusterLargeur,
                          bool ALibererFenetre, uint8_t AEtatCaseACocher,
                          uint8_t AOptions) override;
  // The countdown variants; ADelai <= 0 gives none. The countdown's end answers mrOk.
  int32_t AfficherMessageAvecDelai(StringView AMessage, StringView ATitre, int32_t ADelai,
                                   uint8_t AGenre, uint16_t ABoutons, uint8_t AOption1,
                                   uint8_t AOption2, uint8_t AOption3) override;
  bool GetOption() override { return FOption; }

 private:
  bool FOption;
};

// AResultat as a message through the registered service: a cancellation with
// AAnnulationSilencieuse answers mrOk unseen; otherwise its text with the sub-results' details,
// as an error (kind 0) or an information (kind 3), one Close button, waited for.
int32_t AfficherMessageResultat(IResultat& AResultat, StringView ATitre,
                                bool AAnnulationSilencieuse, uint8_t AEmpilement,
                                bool AAjusterLargeur);
