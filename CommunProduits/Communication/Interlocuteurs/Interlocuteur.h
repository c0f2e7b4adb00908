#pragma once

// A peer endpoint of the remote-call protocol: its GUID and roles, its routes, the services it
// executes, its pending exchanges. It routes requests and answers between its hops, executes
// those addressed to itself and completes its own exchanges. Thread: the application's.
//
// The interlocutor, its own route, its built-in services and its subscribers hold each other:
// every owner calls Fermer, which breaks those cycles.

#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/AbonneInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/DeclarationsRoutage.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInvocateursMultiples.h"
#include "CommunProduits/Communication/Interlocuteurs/RoutageInterlocuteur.h"
#include "CommunProduits/Communication/Services/GestionnaireReponses.h"
#include "CommunProduits/Serialisation/Json/RefJsonObject.h"

// A notification received before the proxies were loaded.
struct TypeNotificationCSEnAttente {
  TGUID IdSource;  // replayed under it, so that its receivers may judge who sent it
  TGUID GuidService;
  int32_t IndiceMethode = 0;
  TBytes Parametres;
  TBytes DonneesAnnexes;
  int32_t Autorisations = 0;
};

// A source whose requests are refused until the tick passes TickcountMax.
struct TypeBlocageInterlocuteur {
  TGUID IdSource;
  int64_t TickcountMax = 0;
  String Raison;
};

// What an interlocutor is made with.
struct TypeOptionsInterlocuteur {
  int32_t Roles = 0;
  // Must offer IConnecteurInterlocuteur; none for an interlocutor without a channel.
  IPtr<IInterface> Connecteur{};
  // Completed with the interlocutor's own description, except for an image.
  IPtr<IRefJsonObject> InfoProtection{};
  // Routes reach a hop only within the isolation identifiers it carries.
  bool Isolation = false;
  TGUID IdIsolation{};
  // None: everything the library knows.
  TypeClasseFormatSerialisation ClasseFormat = nullptr;
  // Stands for a remote interlocutor, IdOrig, as IdDeclarant declared it.
  bool EstImage = false;
  // None: its own GUID.
  std::optional<TGUID> IdOrig{};
  TGUID IdDeclarant{};
  // The longest itinerary a channel may declare; a longer one refuses its message.
  size_t EtapesItineraireMax = kEtapesItineraireMaxParDefaut;
};

class TInterlocuteur
    : public TImplemente<TObjetInterfacable, IAvecGestionDonneesAnnexes, IInterlocuteur>,
      public IHoteRoutage {
 public:
  KZ_CLASSE(TInterlocuteur, TObjetInterfacable)

  // What an image keeps of the notifications that come before its proxies: one that nobody
  // loads would keep them all. Past either bound the oldest go, with one trace; a larger
  // notification is kept alone.
  static constexpr size_t kNotificationsEnAttenteMax = 4096;
  static constexpr size_t kOctetsNotificationsEnAttenteMax = size_t{8} << 20;

  explicit TInterlocuteur(const TypeOptionsInterlocuteur& AOptions);

  IPtr<IRefJsonObject> GetInfoProtection() override { return FInfoProtection; }
  void TraiterMessage(const IPtr<IIntermediaire>& AIntermediaire, const TGUID& AIdSource,
                      const TGUID& AIdCible, int32_t ANumeroEchange, int32_t AAutorisations,
                      std::span<const uint8_t> AOctets) override;

  int32_t GetRoles() override { return FRoles; }
  TListeProxiesServicesInvocables& GetListeProxies() override { return FListeProxies; }
  TGestionnaireInvocateursMultiplesCS& GetGestionnaireInvocateursMultiples() override {
    return FGestInvocateursCS;
  }
  IPtr<IGestionDonneesAnnexes> GetGestionDonneesAnnexes() override {
    return FGestionDonneesAnnexes;
  }
  void SetGestionDonneesAnnexes(IPtr<IGestionDonneesAnnexes> AGestion) override {
    FGestionDonneesAnnexes = std::move(AGestion);
  }
  IPtr<IContexteSerialisation> GetContexteSerialisationParent() override { return FContexteParent; }
  void SetContexteSerialisationParent(IPtr<IContexteSerialisation> AContexte) override;
  IPtr<IContexteSerialisation> GetContexteSerialisation() override;
  bool EstActif() override { return FRoutage.EstActif(); }
  void SetActif(bool AActif) override;
  // Active again with what its peers left behind gone, as after a deactivation and an
  // activation: routes, images, pending exchanges, refused sources, waiting notifications, the
  // exclusive target. Its services, subscribers and connector stay as they are.
  void Reinitialiser();
  IPtr<IConnecteurInterlocuteur> GetConnecteur() override {
    return FEstImage ? nullptr : FConnecteur;
  }
  bool EstConnecteurActif() override {
    return !FEstImage && FConnecteur && FConnecteur->EstActif();
  }
  void ActiverConnecteur(bool AActiver) override;
  IPtr<IFabriqueInvocateursInterlocuteurs> GetFabriqueInvocateurs() override {
    return FConnecteur ? FConnecteur->GetFabriqueInvocateurs() : nullptr;
  }
  bool EstImage() override { return FEstImage; }
  TGUID GetIdentifiant() override { return FRoutage.Identite().Identifiant; }
  TGUID GetIdInterlocuteurOrig() override { return FRoutage.Identite().IdOrig; }
  TGUID GetIdInterlocuteurDeclarant() override { return FIdDeclarant; }
  TGUID GetIdSourceRequeteEnCours() override { return FIdSourceRequeteEnCours; }
  int32_t GetNumeroEchangeEnCours() override { return FNumeroEchangeEnCours; }
  TGUID GetIdCibleExclusive() override { return FIdCibleExclusive; }
  void SetIdCibleExclusive(const TGUID& AId) override { FIdCibleExclusive = AId; }
  std::vector<IPtr<IInterlocuteur>> GetInterlocuteursAccessibles() override {
    return FRoutage.Accessibles();
  }
  std::vector<TGUID> GetIdentifiantsImages() override { return FRoutage.IdentifiantsImages(); }
  size_t GetNombreImagesAccessibles(int32_t AMasqueRoles) override {
    return std::as_const(FRoutage).Table().NombreImagesAccessibles(AMasqueRoles);
  }
  IPtr<IGestionnaireReponsesServicesInvocables> GetGestionnaireReponses() override {
    return IPtr<IGestionnaireReponsesServicesInvocables>(FGestionnaireReponses.get());
  }
  TypeInfosInterlocuteursConnectes GetInterlocuteursConnectes(
      const IPtr<IIntermediaire>& AIntermediaire, bool AAjouterEtape) override {
    return FRoutage.InterlocuteursConnectes(AIntermediaire, AAjouterEtape);
  }
  TypeInfosInterlocuteursConnectes GetInterlocuteursConnectesPar(
      const IPtr<IIntermediaire>& AIntermediaire) override {
    return FRoutage.InterlocuteursConnectesPar(AIntermediaire);
  }
  void AjouterInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes& AInfos,
                                      const IPtr<IIntermediaire>& AIntermediaire,
                                      bool AControleCanal) override {
    FRoutage.AjouterInterlocuteursConnectes(AInfos, AIntermediaire, AControleCanal);
  }
  void RetirerInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes& AInfos,
                                      const IPtr<IIntermediaire>& AIntermediaire) override {
    FRoutage.RetirerInterlocuteursConnectes(AInfos, AIntermediaire);
  }
  TypeItineraire GetItineraire(const TGUID& AId) override { return FRoutage.Itineraire(AId); }
  IPtr<IInvocateurMultipleInterface> GetAbonnes() override { return FAbonnes; }
  void TraiterRequete(const TGUID& AIdSource, const TGUID& AIdCible, int32_t ANumeroEchange,
                      int32_t AAutorisations, const TGUID& AGuidService, int32_t AIndiceMethode,
                      TBytes AParametres, TBytes ADonneesAnnexes) override;
  void TraiterReponse(const TGUID& AIdSource, const TGUID& AIdCible, int32_t ANumeroEchange,
                      int32_t AAutorisations, uint8_t AStatut, TBytes ADonnees) override;
  bool TransmettreRequete(const TGUID& AIdSource, const TGUID& AIdCible, int32_t ANumeroEchange,
                          int32_t AAutorisations, std::span<const uint8_t> ARequete) override;
  bool TransmettreReponse(const TGUID& AIdSource, const TGUID& AIdCible, int32_t ANumeroEchange,
                          int32_t AAutorisations, std::span<const uint8_t> AReponse) override;
  void EnvoyerCleCanal(const TGUID& AIdSource, const TGUID& AIdCible, const TGUID& AIdProprietaire,
                       const TBytes& ACle) override;
  void EnvoyerFermetureCanal(const TGUID& AIdSource, const TGUID& AIdCible,
                             const TGUID& AIdProprietaire) override;
  bool AutoriserEnvoiNotification(const TGUID& AIdCible, int32_t AAutorisations) override;
  void InterrompreAttente(const TGUID& AIdSource, const TGUID& AIdCible, int32_t ANumeroEchange,
                          int32_t AAutorisations, const String& AMessage) override;
  TBytes ExceptionEnOctets(const std::exception& AException) override;
  std::unique_ptr<Exception> OctetsEnException(const TBytes& AOctets) override;
  void BloquerSource(const TGUID& AIdSource, int32_t ADureeMinutes, const String& ARaison) override;
  void ChargerProxies(TGestionnaireInvocateursMultiplesCS* AGestionnaireParent) override;
  void DechargerProxies(TGestionnaireInvocateursMultiplesCS* AGestionnaireParent) override;
  bool ProxiesCharges() override { return FEtatProxies == kProxiesCharges; }
  void ViderNotificationsEnAttente() override;
  void VerifierContraintesApplicatives() override;
  TBytes ConstruireDonneesAnnexes(int32_t AAutorisations) override;
  void Fermer() override;

  TTableRoutageInterlocuteur& GetTableRoutage() { return FRoutage.Table(); }
  // See TRoutageInterlocuteur::LimiterInterlocuteursParCanal.
  void LimiterInterlocuteursParCanal(bool ALimiter) {
    FRoutage.LimiterInterlocuteursParCanal(ALimiter);
  }
  const std::deque<TypeNotificationCSEnAttente>& NotificationsEnAttente() const {
    return FNotificationsEnAttente;
  }

 private:
  static constexpr uint8_t kProxiesNonCharges = 0;
  static constexpr uint8_t kProxiesEnChargement = 1;
  static constexpr uint8_t kProxiesCharges = 2;

  void ViderProxies();
  void MettreNotificationEnAttente(TypeNotificationCSEnAttente ANotification);
  void AnnulerEchanges();

  // IHoteRoutage
  IPtr<IInterlocuteur> InterlocuteurRoute() override { return ReferenceVers<IInterlocuteur>(this); }
  IPtr<IInterlocuteur> CreerImage(int32_t ARoles, const IPtr<IRefJsonObject>& AInfoProtection,
                                  const TGUID& AIdIsolation, const TGUID& AIdOrig,
                                  const TGUID& AIdDeclarant) override;
  void SurOrigineRetiree() override { SetActif(false); }
  void SurRoutesRetirees() override { PurgerSourcesBloquees(); }
  void Tracer(const String& AMessage) override;
  TRoutageInterlocuteur* RoutagePartageable() override { return &FRoutage; }

  void VerifierActif() const;
  // The hop towards AIdCible (null for a local one); raises the routing failure, silent unless
  // told otherwise.
  IPtr<IIntermediaire> EtapeVers(const TGUID& AIdCible, bool ASilencieux = true) const;
  // Forgets the expired refusals; raises the reason of one that refuses AIdSource.
  void VerifierSourcesBloquees(const TGUID& AIdSource);
  // Forgets the expired refusals and those of sources that lost their route.
  void PurgerSourcesBloquees();
  // The checks of a request that passes here, then ASuite(silent, answer), which tells whether
  // it took the request and may set the answer of a local execution. A failure on the way, as
  // the answer, goes back to the caller when it waits for one. False when ASuite did not take it.
  template <class F>
  bool AcheminerRequete(const TGUID& AIdSource, const TGUID& AIdCible, int32_t ANumeroEchange,
                        int32_t AAutorisations, F&& ASuite);
  // ASuite(), under the check of an answer that passes here; a failure on the way is traced.
  template <class F>
  bool AcheminerReponse(const TGUID& AIdSource, const TGUID& AIdCible, int32_t ANumeroEchange,
                        F&& ASuite);
  // Runs a request addressed to this interlocutor; returns the answer bytes of a local service.
  TBytes ExecuterLocalement(const TGUID& AIdSource, int32_t ANumeroEchange, int32_t AAutorisations,
                            const TGUID& AGuidService, int32_t AIndiceMethode, TBytes AParametres,
                            const TBytes& ADonneesAnnexes);

  int32_t FRoles;
  IPtr<IConnecteurInterlocuteur> FConnecteur;
  IPtr<IRefJsonObject> FInfoProtection;
  bool FEstImage;
  TypeClasseFormatSerialisation FClasseFormat;
  TListeProxiesServicesInvocables FListeProxies;
  TGestionnaireInvocateursMultiplesCS FGestInvocateursCS;
  IPtr<IGestionDonneesAnnexes> FGestionDonneesAnnexes;
  TGUID FIdDeclarant;
  TGUID FIdSourceRequeteEnCours;
  TGUID FIdCibleExclusive;
  uint8_t FEtatProxies;
  std::deque<TypeNotificationCSEnAttente> FNotificationsEnAttente;
  size_t FOctetsNotificationsEnAttente = 0;
  // Traced once until the queue is emptied.
  bool FNotificationsAbandonnees = false;
  IPtr<IContexteSerialisation> FContexteParent;
  IPtr<IContexteSerialisation> FContexte;
  TRoutageInterlocuteur FRoutage;
  IPtr<TGestionnaireReponsesServicesInvocables> FGestionnaireReponses;
  IPtr<IInvocateurMultipleInterface> FAbonnes;
  int32_t FNumeroEchangeEnCours = 0;
  std::vector<TypeBlocageInterlocuteur> FSourcesBloquees;
};
