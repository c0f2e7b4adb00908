#pragma once

// The console's update mode (the switch "maj"): windowless, it connects to every server of the
// list administered at a distance, learns each compatible relay's version from the identification
// document the relay announces, and once every server has reported asks the local update service
// to install the best version when it is above the console's own. Then it ends, unless the
// update service is about to stop it for the installation. It calls no remote service of the
// relays. Thread: the main thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "CommunProduits/Application/ApplicationVeskVcl.h"
#include "CommunProduits/Application/Diagnostics/TraceSimple.h"
#include "CommunProduits/Application/TraitementDiffere.h"
#include "CommunProduits/Communication/Connecteurs/InterfacesConnecteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/AbonneInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"
#include "CommunProduits/Execution/TimerBoucle.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ClientSvcMaj.h"
#include "console/application/ListeServeursAdministresADistance.h"

class TApplicationAdminServeurPourMaJ;

// A server that neither connects nor errs counts as reporting an empty version after this long,
// so that the mode always ends.
inline constexpr int64_t kDelaiSignalementVersionMs = 30000;

// One TCP connection to one server of the list; reports that server's version once.
class TGestionConnexionServeurAdministre {
 public:
  TGestionConnexionServeurAdministre(
      const TypeServeurAdministreADistance& AServeurAdministreADistance,
      TypeGenreApplicationVesk AGenreServeurCompatible,
      TApplicationAdminServeurPourMaJ& AApplicationAdminServeurPourMaJ,
      IPtr<IGestionTraitementDiffere> AGestionTraitementDiffere,
      IPtr<IInformationApplication> AInformationApplication, IPtr<IAttente> AAttente,
      IPtr<IRefJsonObject> AInfoProtection, IPtr<IClientSvcMajSecondaire> AClientSvcMajSecondaire);
  ~TGestionConnexionServeurAdministre();
  TGestionConnexionServeurAdministre(const TGestionConnexionServeurAdministre&) = delete;
  TGestionConnexionServeurAdministre& operator=(const TGestionConnexionServeurAdministre&) = delete;

  // Resolves the address, makes the connector and the interlocutor and starts connecting; false,
  // the failure swallowed, when any step fails.
  bool Demarrer();
  // A peer of the same application on its first two numbers reports its version; any other
  // reports an empty one.
  void NotifierConnexion(IInformationApplication& AInformationPair);
  void NotifierErreur();

 private:
  class TAbonneInterlocuteurClient;

  // Queued for the application's main loop; later reports are dropped.
  void SignalerVersion(const TypeVersion& AVersion);
  void Deconnecter();

  const TypeServeurAdministreADistance FServeurAdministreADistance;
  IPtr<IConnecteurServiceCommunication> FConnecteur;
  IPtr<IInterlocuteur> FInterlocuteurLocal;
  IPtr<IAbonneInterlocuteur> FAbonneInterlocuteur;
  TApplicationAdminServeurPourMaJ& FApplicationAdminServeurPourMaJ;
  const IPtr<IGestionTraitementDiffere> FGestionTraitementDiffere;
  const IPtr<IInformationApplication> FInformationApplication;
  IPtr<IInformationApplication> FInfoAppServeurCompatible;
  const IPtr<IAttente> FAttente;
  const IPtr<IRefJsonObject> FInfoProtection;
  const IPtr<IClientSvcMajSecondaire> FClientSvcMajSecondaire;
  TTimerBoucle FDelaiSignalement;
  bool FSignale = false;
};

class TApplicationAdminServeurPourMaJ : public TApplicationVeskVcl {
 public:
  // AApplicationCompatible: the kind of server whose version counts.
  TApplicationAdminServeurPourMaJ(const IPtr<IInformationApplication>& AInformationApplication,
                                  TypeGenreApplicationVesk AApplicationCompatible);
  ~TApplicationAdminServeurPourMaJ() override;

  TypeGenreApplicationVesk GetGenreCompatible() const { return FApplicationCompatible; }
  // One server's report, on the main loop: the connection goes; the last report decides.
  void TraiterSignalementVersion(TGestionConnexionServeurAdministre& AConnexion,
                                 const TypeVersion& AVersion,
                                 const IPtr<IClientSvcMajSecondaire>& AClientSvcMajSecondaire);

  // The connections whose server has not reported yet.
  const std::vector<std::unique_ptr<TGestionConnexionServeurAdministre>>& GetConnexions() const {
    return FListeConnexionServeurAdministre;
  }
  const TypeVersion& GetMeilleureVersion() const { return FMeilleureVersion; }

 protected:
  void Initialiser() override;
  void Demarrer() override;
  void Arreter() override;
  void Finaliser() override;
  // The low-level client without user interface in its facade for the update modes.
  virtual IPtr<IClientSvcMaj> CreerClientSvcMaj(TypeCreationClientSvcMaj ACreation);

 private:
  void Tracer(StringView ATexte);
  void TerminerBoucle();

  const TypeGenreApplicationVesk FApplicationCompatible;
  std::vector<std::unique_ptr<TGestionConnexionServeurAdministre>> FListeConnexionServeurAdministre;
  TypeVersion FMeilleureVersion;
  TypeVersion FVersionActuelle;
  TTraceSimple* FTrace = nullptr;
};
