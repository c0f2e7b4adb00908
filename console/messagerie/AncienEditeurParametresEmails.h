#pragma once

#include <cstdint>
#include <functional>

#include "console/configuration/EditeurParametresEMails.h"
#include "console/messagerie/FicheParametresInternet.h"

// What the main server offers the editor: its mail-sending profiles and its own sending, each
// may be empty.
struct TypeServicesServeurMessagerie {
  IPtr<IServiceProfilsMessagerie> Profils;
  TypeEnvoiMailServeurFiche EnvoiServeur;
};

// The station's editor of its mail-sending parameters: the Internet parameters form, modal, owned
// by the main form. Main thread.
class TAncienEditeurParametresEmails final
    : public TImplemente<TObjetInterfacable, IEditeurParametresEMails> {
 public:
  KZ_CLASSE(TAncienEditeurParametresEmails, TObjetInterfacable)
  // AIdentite gives the connected user, AServicesServeur the main server's services; either may
  // be empty (the console has neither).
  TAncienEditeurParametresEmails(const IPtr<ISessionsClientsHttp>& ASessions,
                                 const IPtr<IInformationApplication>& AInformationApplication,
                                 std::function<TypeIdentiteConnectee()> AIdentite,
                                 const IPtr<IAttente>& AAttente, bool AAnciennesVersionsTLS,
                                 std::function<TypeServicesServeurMessagerie()> AServicesServeur);

  bool EditerParametres(TypeParametresSmtp& AParametres,
                        const IPtr<IGestionnaireMethodeEnvoiEMail>& AGestionnaire, uint8_t AOptions,
                        const IPtr<IInterface>& ATraceur) override;
  bool EditionPossible() override { return true; }

 private:
  const IPtr<ISessionsClientsHttp> FSessions;
  const IPtr<IInformationApplication> FInformationApplication;
  const std::function<TypeIdentiteConnectee()> FIdentite;
  const IPtr<IAttente> FAttente;
  const bool FAnciennesVersionsTLS;
  const std::function<TypeServicesServeurMessagerie()> FServicesServeur;
};
