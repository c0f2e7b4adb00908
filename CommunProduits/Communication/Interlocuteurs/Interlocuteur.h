#pragma once

// A peer endpoint of the remote-call protocol: its GUID and roles, its routes, the services it
// executes, its pending exchanges. It routes requests and answers between its hops, executes
// those addressed to itself and completes its own exchanges. Thread: the application's.
//
// The interlocutor, its own route, its built-in services and its subscribers hold each other:
// every owner calls Fermer, which breaks those cycles.

#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/AbonneInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/DeclarationsRoutage.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInvocateursMultiples.h"
#include "CommunProduits/Communication/Interlocuteurs/TableRoutageInterlocuteur.h"
#include "CommunProduits/Communication/Services/GestionnaireReponses.h"
#include "CommunProduits/Serialisation/Json/RefJsonObject.h"

// A notification received before the proxies were loaded.
struct TypeNotificationCSEnAttente {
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

class TInterlocuteur
    : public TImplemente<TObjetInterfacable, IAvecGestionDonneesAnnexes, IInterlocuteur> {
 public:
  KZ_CLASSE(TInterlocuteur, TObjetInterfacable)

  // AConnecteur, when given, must offer IConnecteurInterlocuteur. The pointers may be null: no
  // isolation identifier, the own GUID as origin, no declarant.
  TInterlocuteur(int32_t ARoles, const IPtr<IInterface>& AConnecteur,
                 const IPtr<IRefJsonObject>& AInfoProtection, bool AIsolation,
                 const TGUID* PIdIsolation, TypeClasseFormatSerialisation AClasseFormat,
                 bool AEstImage, const TGUID* PIdOrig, const TGUID* PIdDeclarant);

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
  bool EstActif() override { return !FRoutes.EstVide(); }
  void SetActif(bool AActif) override;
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
  TGUID GetIdentifiant() override { return FIdentifiant; }
  TGUID GetIdInterlocuteurOrig() override { return FIdOrig; }
  TGUID GetIdInterlocuteurDeclarant() override { return FIdDeclarant; }
  TGUID GetIdSourceRequeteEnCours() override { return FIdSourceRequeteEnCours; }
  int32_t GetNumeroEchangeEnCours() override { return FNumeroEchangeEnCours; }
  TGUID GetIdCibleExclusive() override { return FIdCibleExclusive; }
  void SetIdCibleExclusive(const TGUID& AId) override { FIdCibleExclusive = AId; }
  std::vector<IPtr<IInterlocuteur>> GetInterlocuteursAccessibles() override { return FAccessibles; }
  std::vector<TGUID> GetIdentifiantsImages() override { return FIdentifiantsImages; }
  IPtr<IGestionnaireReponsesServicesInvocables> GetGestionnaireReponses() override {
    return IPtr<IGestionnaireReponsesServicesInvocables>(FGestionnaireReponses.get());
  }
  TypeInfosInterlocuteursConnectes GetInterlocuteursConnectes(
      const IPtr<IIntermediaire>& AIntermediaire, bool AAjouterEtape) override;
  void AjouterInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes& AInfos,
                                      const IPtr<IIntermediaire>& AIntermediaire,
                                      bool AControleCanal) override;
  void RetirerInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes& AInfos,
                                      const IPtr<IIntermediaire>& AIntermediaire) override;
  TypeItineraire GetItineraire(const TGUID& AId) override;
  IPtr<IInvocateurMultipleInterface> GetAbonnes() override { return FAbonnes; }
  void TraiterRequete(const TGUID& AIdSource, const TGUID& AIdCible, int32_t ANumeroEchange,
                      int32_t AAutorisations, const TGUID& AGuidService, int32_t AIndiceMethode,
                      TBytes AParametres, TBytes ADonneesAnnexes) override;
  void TraiterReponse(const TGUID& AIdSource, const TGUID& AIdCible, int32_t ANumeroEchange,
                      int32_t AAutorisations, uint8_t AStatut, TBytes ADonnees) override;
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
  void ViderNotificationsEnAttente() override { FNotificationsEnAttente.clear(); }
  void VerifierContraintesApplicatives() override;
  TBytes ConstruireDonneesAnnexes(int32_t AAutorisations) override;
  void Fermer() override;

  TTableRoutageInterlocuteur& GetTableRoutage() { return FRoutes; }
  const std::vector<TypeNotificationCSEnAttente>& NotificationsEnAttente() const {
    return FNotificationsEnAttente;
  }

 protected:
  // The routing messages received from the hop AIntermediaire.
  virtual void TraiterDeclarations(
      const IPtr<IIntermediaire>& AIntermediaire,
      const TypeInfoInterlocuteursConnectesPortableEtDeclarant& AMessage);
  virtual void TraiterRetraits(const IPtr<IIntermediaire>& AIntermediaire,
                               const TypeInfoInterlocuteursConnectesPortableEtDeclarant& AMessage);
  virtual void TraiterSondeCanal(const IPtr<IIntermediaire>& AIntermediaire, const TGUID& AIdSource,
                                 const TGUID& AIdCible, int32_t AAutorisations);

 private:
  static constexpr uint8_t kProxiesNonCharges = 0;
  static constexpr uint8_t kProxiesEnChargement = 1;
  static constexpr uint8_t kProxiesCharges = 2;

  // Sorted by address, without duplicates: rebuilt after every route change, so kept in one
  // block rather than one node per element.
  using TEnsembleInterlocuteurs = std::vector<IPtr<IInterlocuteur>>;

  void ViderProxies();

  // Which routes may be declared to a hop, in isolation mode.
  struct TFiltreEtape {
    IPtr<IIntermediaire> Etape;
    bool Ouvert = false;
    std::vector<TGUID> Isolations;
  };
  // The filter of every hop of the table but AExclue, in the order the table first names them.
  std::vector<TFiltreEtape> FiltresEtapes(const IPtr<IIntermediaire>& AExclue) const;
  bool Laisse(const TFiltreEtape& AFiltre, const TGUID& AIdIsolation) const;
  TypeInfosInterlocuteursConnectes Filtrer(const TFiltreEtape& AFiltre,
                                           const TypeInfosInterlocuteursConnectes& AInfos) const;
  void RecalculerEnsembles();
  void NotifierConnexions();
  void NotifierIdentifiantsImages();
  void Tracer(const String& AMessage);
  // A routing message to a channel's hop, with this interlocutor as declarant.
  void EnvoyerRoutage(const IPtr<IIntermediaire>& AEtape, int32_t AAutorisations,
                      const std::vector<TypeInfoInterlocuteurConnectePortable>& AEntrees);
  // Whether a message from AIdSource may come through AIntermediaire: a routed source only
  // through its own hop.
  bool SourceVenueDeSonEtape(const TGUID& AIdSource, const IPtr<IIntermediaire>& AIntermediaire);

  void VerifierActif() const;
  // The hop towards AIdCible (null for a local one); raises the silent routing failure.
  IPtr<IIntermediaire> EtapeVers(const TGUID& AIdCible) const;
  // Forgets the expired refusals; raises the reason of one that refuses AIdSource.
  void VerifierSourcesBloquees(const TGUID& AIdSource);
  // Forgets the expired refusals and those of sources that lost their route.
  void PurgerSourcesBloquees();
  // Runs a request addressed to this interlocutor; returns the answer bytes of a local service.
  TBytes ExecuterLocalement(const TGUID& AIdSource, int32_t ANumeroEchange, int32_t AAutorisations,
                            const TGUID& AGuidService, int32_t AIndiceMethode, TBytes AParametres,
                            const TBytes& ADonneesAnnexes);

  int32_t FRoles;
  IPtr<IConnecteurInterlocuteur> FConnecteur;
  IPtr<IRefJsonObject> FInfoProtection;
  bool FEstImage;
  bool FIsolation;
  TGUID FIdIsolation;
  TypeClasseFormatSerialisation FClasseFormat;
  TListeProxiesServicesInvocables FListeProxies;
  TGestionnaireInvocateursMultiplesCS FGestInvocateursCS;
  IPtr<IGestionDonneesAnnexes> FGestionDonneesAnnexes;
  TGUID FIdentifiant;
  TGUID FIdOrig;
  TGUID FIdDeclarant;
  TGUID FIdSourceRequeteEnCours;
  TGUID FIdCibleExclusive;
  uint8_t FEtatProxies;
  std::vector<TypeNotificationCSEnAttente> FNotificationsEnAttente;
  IPtr<IContexteSerialisation> FContexteParent;
  IPtr<IContexteSerialisation> FContexte;
  TTableRoutageInterlocuteur FRoutes;
  TEnsembleInterlocuteurs FAccessibles;
  // Sorted.
  std::vector<TGUID> FIdentifiantsImages;
  TEnsembleInterlocuteurs FAccessiblesPrecedents;
  std::vector<TGUID> FIdentifiantsImagesPrecedents;
  IPtr<TGestionnaireReponsesServicesInvocables> FGestionnaireReponses;
  IPtr<IInvocateurMultipleInterface> FAbonnes;
  int32_t FNumeroEchangeEnCours = 0;
  std::vector<TypeBlocageInterlocuteur> FSourcesBloquees;
};
