/*
 * Splits the handling of a login's answer in two: a base that ties its subscription to its own
 * lifetime, and a relay reaction that acts on the result. An answer comes in through the interface
 * method, is dispatched virtually to the derived class, and ends in the machine's state and the
 * reconnection setting. The base keeps a reference to the events object, which therefore lasts as
 * long as the subscription.
 */
#pragma once

// The reactions to a login's answer: subscribed to the registry's login events while they live.
// Application thread.

#include "relay/lien/InterfacesMachineAEtatsVevezo.h"
#include "relay/lien/ManagerGestionnairesLoginClient.h"

class IGestionReponseLogin : public IInterface {
 public:
  static constexpr TGUID IID{"{2522D93A-E12C-46FE-935D-43C748058A82}"};
  using Parent = IInterface;

  virtual void SurReponseLogin(uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                               TypeStatutConnexion AStatutDemande,
                               TypeStatutConnexion AStatutObtenu, bool ARetrogradeEnConsult,
                               TypeResultatReponseLogin AResultat, const String& AMessage) = 0;
};

class TGestionReponseLogin : public TImplemente<TObjetInterfacable, IGestionReponseLogin> {
 public:
  KZ_CLASSE(TGestionReponseLogin, TObjetInterfacable)

  explicit TGestionReponseLogin(const IPtr<IManagerGestionnairesLoginClient>& AManager);
  ~TGestionReponseLogin() override;

 private:
  // Goes through the interface pointer, so the call reaches the derived override although the base
  // subscribes.
  TEvenementReponseLoginClient Delegue() {
    return TEvenementReponseLoginClient(static_cast<IGestionReponseLogin*>(this),
                                        &IGestionReponseLogin::SurReponseLogin);
  }

  // Taken from the manager once and kept, so the destructor unsubscribes from the very object the
  // constructor subscribed to.
  const IPtr<IGestionEvenementsLogin> FEvenements;
};

// The relay's reaction to its own login: on to "Logue", back to "ConnexionPrete", or the
// connection dropped with reconnection off, each refusal told to the consoles.
class TGestionReponseLoginVevezo final : public TGestionReponseLogin {
 public:
  KZ_CLASSE(TGestionReponseLoginVevezo, TGestionReponseLogin)

  TGestionReponseLoginVevezo(const IPtr<IManagerGestionnairesLoginClient>& AManager,
                             IPtr<IInformationsMachineAEtats> AInformations,
                             IPtr<IGestionMessagesEvenementsReseau> AMessages,
                             IPtr<IMachineAEtatsVevezo> AMachine)
      : TGestionReponseLogin(AManager),
        FInformations(std::move(AInformations)),
        FMessages(std::move(AMessages)),
        FMachine(std::move(AMachine)) {}

  // AResultat alone decides the reaction; the user, the statuses and the message are ignored.
  void SurReponseLogin(uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                       TypeStatutConnexion AStatutDemande, TypeStatutConnexion AStatutObtenu,
                       bool ARetrogradeEnConsult, TypeResultatReponseLogin AResultat,
                       const String& AMessage) override;

 private:
  void Signaler(StringView AMessage, StringView ATitre = u"");

  const IPtr<IInformationsMachineAEtats> FInformations;
  // May be null, unlike the two other members, which are used without a test.
  const IPtr<IGestionMessagesEvenementsReseau> FMessages;
  const IPtr<IMachineAEtatsVevezo> FMachine;
};
