#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Dialogues/BoitesMessages.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"
#include "console/coquille/ServiceActualisation.h"

class TWinControl;

// The console's HTTP sessions: the plain sessions, the configuration dialog and the prompt for
// proxy credentials. Main thread.
class ISessionsClientsHttpAppGraphique : public IInterface {
 public:
  static constexpr TGUID IID{"{112C7F90-F6DB-4A5B-B7B4-E38926F86DEF}"};
  using Parent = IInterface;

  // The configuration form, modal; while it is open an idle service shows changes made elsewhere.
  virtual void EditerConfig(TWinControl* AOwner, const IPtr<IAttente>& AAttente,
                            bool AProposerModifications) = 0;
};

class TSessionsClientsHttpAppGraphique final
    : public TImplemente<TSessionsClientsHttp, ISessionsClientsHttpAppGraphique> {
 public:
  KZ_CLASSE(TSessionsClientsHttpAppGraphique, TSessionsClientsHttp)
  TSessionsClientsHttpAppGraphique(IInformationApplication& AInformation,
                                   IDossierSpecial& ADossierSpecial)
      : TImplemente(AInformation, ADossierSpecial, false) {}
  // On a given folder, user agent, test addresses and system proxy source.
  TSessionsClientsHttpAppGraphique(StringView ADossier, StringView AUserAgent,
                                   std::span<const String> AUrlsTestPubliques,
                                   IPtr<ISourceProxyParDefaut> ASourceProxyParDefaut)
      : TImplemente(ADossier, AUserAgent, AUrlsTestPubliques, std::move(ASourceProxyParDefaut)) {}

  void EditerConfig(TWinControl* AOwner, const IPtr<IAttente>& AAttente,
                    bool AProposerModifications) override;
  // The login and password dialog titled "Demande d'authentification"; what is typed goes only
  // into AInfoAuth's obfuscated fields. False when cancelled, AInfoAuth then untouched.
  bool DemanderInfoAuthProxy(StringView AProxy, TypeInfoAuthHttp& AInfoAuth) override;
};

// Whether the program reaches the Internet: some https:// test address answered. On failure a box
// says what to check, and its link opens the configuration (with proposals) then tests again.
// AOptions bit 0: says so on success. AActualisable (may be null) is refreshed on success.
bool VerifierConnexionInternet(ISessionsClientsHttp& ASessions, const IPtr<IAttente>& AAttente,
                               uint8_t AOptions, const IPtr<IActualisable>& AActualisable);

// The failure box's HTML, with the application's name and the executable's file name.
String TexteProblemeInternet(StringView ANomApplication, StringView ANomExecutable);
// The failure box's link.
inline constexpr char16_t kLienConfigurationHttp[] = u"ConfHtml";

// The failure box: an information box whose one link asks for the configuration.
class TKzInformationProblemeInternet final : public TKzInformation {
 public:
  KZ_CLASSE(TKzInformationProblemeInternet, TKzInformation)
  using TKzInformation::TKzInformation;
  bool ConfigurationDemandee = false;
  // What the viewer's before-browse handler does with a link: "ConfHtml" closes the box asking
  // for the configuration; nothing else is followed.
  void ActiverLien(StringView AUrl);
};
