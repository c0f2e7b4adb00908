#pragma once

#include <cstdint>

#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Internet/InterfacesEMail.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"

// The editor of a station's mail-sending parameters, which the Internet-parameters store hands
// to whoever must have them entered or completed.
class IEditeurParametresEMails : public IInterface {
 public:
  static constexpr TGUID IID{"{1D281A50-0A62-4E7B-B547-272A0356397A}"};
  using Parent = IInterface;

  // AOptions: bit 0 hides the identity choice, bit 1 the copy option. True when the user
  // validated; AParametres are then replaced.
  virtual bool EditerParametres(TypeParametresSmtp& AParametres,
                                const IPtr<IGestionnaireMethodeEnvoiEMail>& AGestionnaire,
                                uint8_t AOptions, const IPtr<IInterface>& ATraceur) = 0;
  virtual bool EditionPossible() = 0;
};

// The console's editor. Its form comes with the e-mail settings; until then every edition ends
// as cancelled, the parameters untouched. Main thread.
class TAncienEditeurParametresEmails final
    : public TImplemente<TObjetInterfacable, IEditeurParametresEMails> {
 public:
  KZ_CLASSE(TAncienEditeurParametresEmails, TObjetInterfacable)
  // The arguments of the editor to come (sessions, identity, connected-user provider or null,
  // wait service, whether the old TLS versions are offered, server-services provider or null);
  // this one needs none.
  TAncienEditeurParametresEmails(const IPtr<ISessionsClientsHttp>&,
                                 const IPtr<IInformationApplication>&, const IPtr<IInterface>&,
                                 const IPtr<IAttente>&, bool, const IPtr<IInterface>&)
      : TImplemente(true) {}

  bool EditerParametres(TypeParametresSmtp&, const IPtr<IGestionnaireMethodeEnvoiEMail>&, uint8_t,
                        const IPtr<IInterface>&) override {
    return false;
  }
  bool EditionPossible() override { return true; }
};
