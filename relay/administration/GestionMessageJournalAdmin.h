#pragma once

// The relay has no screen: every simple message its code shows becomes an event of the
// operations journal, "TRACE" with status 0, and a line on standard error, and is answered as if
// a user had. Main thread.

#include "CommunProduits/Application/AdminJournalEvenement.h"
#include "CommunProduits/Application/MessageSimple.h"

class TGestionMessageJournalAdmin final
    : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  KZ_CLASSE(TGestionMessageJournalAdmin, TObjetInterfacable)
  // AOption: what GetOption answers.
  TGestionMessageJournalAdmin(IPtr<IAdminJournalEvenement> AJournal, int32_t AOption)
      : TImplemente(true), FJournal(std::move(AJournal)), FOption(AOption) {}

  // The title, "-" and the text, journalled and written; 1.
  int32_t AfficherMessage(bool AAfficher, StringView AMessage, StringView ATitre, uint8_t AGenre,
                          uint16_t ABoutons, void* AControle, bool AAjusterLargeur,
                          bool ALibererFenetre, uint8_t AEtatCaseACocher,
                          uint8_t AOptions) override;
  int32_t AfficherMessageAvecDelai(StringView AMessage, StringView ATitre, int32_t ADelai,
                                   uint8_t AGenre, uint16_t ABoutons, uint8_t AOption1,
                                   uint8_t AOption2, uint8_t AOption3) override;
  bool GetOption() override { return FOption != 0; }

 private:
  int32_t Journaliser(StringView AMessage, StringView ATitre);

  const IPtr<IAdminJournalEvenement> FJournal;
  const int32_t FOption;
};
