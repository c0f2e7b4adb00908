#pragma once

// The assistance actions that act for a managed server: the discussion forum and the mail to the
// support service, shown only while the server is connected. The Brx variants, which the relay's
// banner offers, ask the server's login before acting. An action keeps its entity counted while
// the assistance panel owns it. Main thread.

#include "console/application/EntiteAdministrable.h"
#include "console/pages/ActionsAssistanceCP.h"

struct TypeDonneesActionAssistanceAdminServeur {
  IPtr<TEntiteAdministrable> EntiteAdministrable;
};

class TAAS_AccederForumDiscussionAdminServeur : public TAAS_AccederForumDiscussionCP {
 public:
  TAAS_AccederForumDiscussionAdminServeur(
      const TypeDonneesActionAssistanceCP& ADonneesCP,
      const TypeDonneesActionAssistanceAdminServeur& ADonneesAdminServeur);
  // Visible when the forum is and the server is connected.
  TypeGenreVisibiliteActionAssistance Visibilite() override;
  // Once logged in: the forum's address asked with the installation's customer number and the
  // managed server's country, name and version, as an administrator; opened or its error shown
  // at idle time.
  void Execute() override;

 protected:
  const TypeDonneesActionAssistanceAdminServeur FDonneesAdminServeur;
};

class TAAS_ContacterParMailAdminServeur : public TAAS_ContacterParMailCP {
 public:
  TAAS_ContacterParMailAdminServeur(
      const TypeDonneesActionAssistanceCP& ADonneesCP,
      const TypeDonneesActionAssistanceAdminServeur& ADonneesAdminServeur);
  // Visible when the server is connected and a support-mail wizard is registered.
  TypeGenreVisibiliteActionAssistance Visibilite() override;
  // The support-mail wizard with the user's own files as its one attachment, no database.
  void Execute() override;

 protected:
  const TypeDonneesActionAssistanceAdminServeur FDonneesAdminServeur;
};

class TAAS_AccederForumDiscussionAdminServeurBrx final
    : public TAAS_AccederForumDiscussionAdminServeur {
 public:
  using TAAS_AccederForumDiscussionAdminServeur::TAAS_AccederForumDiscussionAdminServeur;
};

class TAAS_ContacterParMailAdminServeurBrx final : public TAAS_ContacterParMailAdminServeur {
 public:
  using TAAS_ContacterParMailAdminServeur::TAAS_ContacterParMailAdminServeur;
  // Nothing unless the server's login succeeds.
  void Execute() override;
};
