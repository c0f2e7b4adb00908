#pragma once

// The "CommunicationAdmin" journal: the consoles that connect to and leave the administration
// socket, with their roles ("Rôles", "0x%x"), and the errors of that socket; one file per UTC
// month, 1024 KiB in all. Subscribed to the socket's interlocutor. Main thread.

#include "CommunProduits/ServicesServeur/MiseAJour/AbonneInterlocuteurMuet.h"
#include "relay/journaux/Journal.h"

class TAbonneInterlocuteurTNServeur final : public TAbonneInterlocuteurMuet {
 public:
  // ADossierJournaux: the relay's journals folder; the journal writes in its "CommunicationAdmin".
  explicit TAbonneInterlocuteurTNServeur(StringView ADossierJournaux);

  void SurConnexion(const IPtr<IInterlocuteur>& AInterlocuteur) override;
  void SurDeconnexion(const IPtr<IInterlocuteur>& AInterlocuteur) override;
  // From detail level 2 only.
  void SurTrace(const String& AMessage) override;
  void SurErreur(const IPtr<IInterlocuteur>& AInterlocuteur, const String& AMessage,
                 TypeGenresErreurInterlocuteur AGenres) override;

 private:
  void EcrireAvecRoles(StringView AMessage, const IPtr<IInterlocuteur>& AInterlocuteur);

  const IPtr<IJournal> FJournal;
  int32_t FNiveauDetail = 1;
};
