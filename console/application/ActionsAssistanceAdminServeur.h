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

// One shape for both: the common action TActionCP bound to the server of
// ADonneesAdminServeur, its visibility and its run of that server's.
template <class TActionCP>
class TAASAdminServeur : public TActionCP {
 public:
  TAASAdminServeur(const TypeDonneesActionAssistanceCP& ADonneesCP,
                   const TypeDonneesActionAssistanceAdminServeur& ADonneesAdminServeur)
      : TActionCP(ADonneesCP), FDonneesAdminServeur(ADonneesAdminServeur) {}
  TypeGenreVisibiliteActionAssistance Visibilite() override;
  void Execute() override;

 protected:
  const TypeDonneesActionAssistanceAdminServeur FDonneesAdminServeur;
};

using TAAS_AccederForumDiscussionAdminServeur = TAASAdminServeur<TAAS_AccederForumDiscussionCP>;
using TAAS_ContacterParMailAdminServeur = TAASAdminServeur<TAAS_ContacterParMailCP>;

// Visible when the forum is and the server is connected.
template <>
TypeGenreVisibiliteActionAssistance TAAS_AccederForumDiscussionAdminServeur::Visibilite();
// Once logged in: the forum's address asked with the installation's customer number and the
// managed server's country, name and version, as an administrator; opened or its error shown at
// idle time.
template <>
void TAAS_AccederForumDiscussionAdminServeur::Execute();
// Visible when the server is connected and a support-mail wizard is registered.
template <>
TypeGenreVisibiliteActionAssistance TAAS_ContacterParMailAdminServeur::Visibilite();
// The support-mail wizard with the user's own files as its one attachment, no database.
template <>
void TAAS_ContacterParMailAdminServeur::Execute();

class TAAS_AccederForumDiscussionAdminServeurBrx final
    : public TAAS_AccederForumDiscussionAdminServeur {
 public:
  using TAAS_AccederForumDiscussionAdminServeur::TAASAdminServeur;
};

class TAAS_ContacterParMailAdminServeurBrx final : public TAAS_ContacterParMailAdminServeur {
 public:
  using TAAS_ContacterParMailAdminServeur::TAASAdminServeur;
  // Nothing unless the server's login succeeds.
  void Execute() override;
};
