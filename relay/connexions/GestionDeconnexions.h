#pragma once

#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/GestionDeconnexions.h"
#include "relay/journaux/JournalGestionDeconnexions.h"

// Watches the interlocutors through which clients are seen, one subscription per interlocutor,
// and tells the disconnection subscribers, for each watched interlocutor, of every removed image
// whose identifier it is watched for. Every step goes to the disconnection journal. Application
// thread only.
class TGestionDeconnexions final : public TImplemente<TObjetInterfacable, IGestionDeconnexions> {
 public:
  KZ_CLASSE(TGestionDeconnexions, TObjetInterfacable)

  explicit TGestionDeconnexions(const IPtr<IJournalGestionDeconnexions>& AJournal);
  ~TGestionDeconnexions() override;

  // An identifier watched twice needs two stops.
  void DemarrerSurveillance(const TGUID& AIdSource, const IPtr<IInterlocuteur>& AInterlocuteur,
                            StringView AContexte) override;
  void ArreterSurveillance(const TGUID& AIdSource, const TGUID& AIdInterlocuteur,
                           StringView AContexte) override;
  IPtr<IInvocateurMultipleInterface> GetAbonnesDeconnexions() override { return FAbonnes; }
  void Finaliser() override;

 private:
  class TAbonneInterlocuteurClient;

  const IPtr<IInvocateurMultipleInterface> FAbonnes;
  IPtr<TAbonneInterlocuteurClient> FAbonneInterne;  // none once finalised
};
