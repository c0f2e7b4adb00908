#pragma once

// The interfaces through which the built-in services reach their interlocutor.

#include <memory>
#include <span>
#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/ItineraireInterlocuteur.h"
#include "CommunProduits/Communication/Services/InterfacesServicesInvocables.h"
#include "CommunProduits/Serialisation/Json/RefJsonObject.h"

// The annex-data manager of an interlocutor, as it stands when asked (it is replaced while the
// interlocutor links its peer).
class IAvecGestionDonneesAnnexes : public IInterface {
 public:
  static constexpr TGUID IID{"{0E7EF08D-1473-495A-B618-CFEE88611C80}"};
  using Parent = IInterface;

  virtual IPtr<IGestionDonneesAnnexes> GetGestionDonneesAnnexes() = 0;
};

class TListeProxiesServicesInvocables;
class TGestionnaireInvocateursMultiplesCS;
class IGestionnaireReponsesServicesInvocables;

class IInvocateurMultipleInterface;

// Every hop of a route: a channel's intermediary, or an interlocutor.
class IIntermediaire : public IInterface {
 public:
  static constexpr TGUID IID{"{F524DF84-1632-4EFC-8012-9BCBD5F45606}"};
  using Parent = IInterface;

  virtual IPtr<IRefJsonObject> GetInfoProtection() = 0;
  // AIntermediaire: the hop that hands the message over.
  virtual void TraiterMessage(const IPtr<IIntermediaire>& AIntermediaire, const TGUID& AIdSource,
                              const TGUID& AIdCible, int32_t ANumeroEchange, int32_t AAutorisations,
                              std::span<const uint8_t> AOctets) = 0;
};

// The intermediary of a channel, as the interlocutor that owns the channel reaches it.
class IIntermediaireCommunication : public IInterface {
 public:
  static constexpr TGUID IID{"{95F924F4-C372-4D35-AAC9-49350272DC39}"};
  using Parent = IInterface;

  virtual void SetCle(const TBytes& ACle) = 0;
  // A negotiated close: the connector closes the channel.
  virtual void Deconnecter() = 0;
};

class IInterlocuteur;

// One hop of an itinerary: an interlocutor, or the channel an intermediary stands for.
struct TypeInfoEtapeItineraire {
  // The channel's description; none for an interlocutor step.
  IPtr<IRefJsonObject> InfoProtection_;
  bool EstInterlocuteur = false;
  // Null for a channel step.
  TGUID IDInterlocuteur;
  // The local object, when known.
  IPtr<IInterlocuteur> Interlocuteur;

  static TypeInfoEtapeItineraire DInterlocuteur(const IPtr<IInterlocuteur>& AInterlocuteur);
  static TypeInfoEtapeItineraire DeCanal(const IPtr<IIntermediaire>& AIntermediaire);
  // The current description of a step that holds its interlocutor, else the stored one.
  IPtr<IRefJsonObject> GetInfoProtection() const;
};
using TypeItineraire = std::vector<TypeInfoEtapeItineraire>;

// A route as local interlocutors hand it to each other.
struct TypeInfoInterlocuteurConnecte {
  TGUID Identifiant;
  // The local object that stands for the destination.
  IPtr<IInterlocuteur> Cible;
  TGUID IdIsolation;
  TItineraire InfoItineraire;
  bool InfoItineraireProvisoire = false;
};
using TypeInfosInterlocuteursConnectes = std::vector<TypeInfoInterlocuteurConnecte>;

// Makes the invokers through which an interlocutor calls a peer.
class IFabriqueInvocateursInterlocuteurs : public IInterface {
 public:
  static constexpr TGUID IID{"{D1558057-22F9-4E24-86F7-BAFECF3197DF}"};
  using Parent = IInterface;

  // ANumeroEchange 0: an invoker of AIdCible's services; otherwise one that calls back the
  // pending exchange ANumeroEchange of AIdCible.
  virtual IPtr<IInvocateurService> Instancier(const IPtr<IInterlocuteur>& AInterlocuteur,
                                              const TGUID& AIdCible, int32_t ANumeroEchange,
                                              int32_t AAutorisations) = 0;
};

// The channel side of an interlocutor.
class IConnecteurInterlocuteur : public IInterface {
 public:
  static constexpr TGUID IID{"{0481516F-EE93-4486-9FBB-4D8C77DC26AC}"};
  using Parent = IInterface;

  virtual bool EstActif() = 0;
  virtual void Activer(bool AActiver) = 0;
  virtual IPtr<IFabriqueInvocateursInterlocuteurs> GetFabriqueInvocateurs() = 0;
};

// A peer endpoint of the remote-call protocol.
class IInterlocuteur : public IIntermediaire {
 public:
  static constexpr TGUID IID{"{C9C09F2B-DEB1-4224-B008-D7852952F4A4}"};
  using Parent = IIntermediaire;

  virtual int32_t GetRoles() = 0;
  virtual TListeProxiesServicesInvocables& GetListeProxies() = 0;
  virtual TGestionnaireInvocateursMultiplesCS& GetGestionnaireInvocateursMultiples() = 0;
  virtual IPtr<IGestionDonneesAnnexes> GetGestionDonneesAnnexes() = 0;
  virtual void SetGestionDonneesAnnexes(IPtr<IGestionDonneesAnnexes> AGestion) = 0;
  virtual IPtr<IContexteSerialisation> GetContexteSerialisationParent() = 0;
  virtual void SetContexteSerialisationParent(IPtr<IContexteSerialisation> AContexte) = 0;
  // Holds the interlocutor under "Interlocuteur"; made on first use.
  virtual IPtr<IContexteSerialisation> GetContexteSerialisation() = 0;
  virtual bool EstActif() = 0;
  virtual void SetActif(bool AActif) = 0;
  // Null for an image.
  virtual IPtr<IConnecteurInterlocuteur> GetConnecteur() = 0;
  virtual bool EstConnecteurActif() = 0;
  // Activates or deactivates the connector, then, when activating, the interlocutor.
  virtual void ActiverConnecteur(bool AActiver) = 0;
  virtual IPtr<IFabriqueInvocateursInterlocuteurs> GetFabriqueInvocateurs() = 0;
  virtual bool EstImage() = 0;
  virtual TGUID GetIdentifiant() = 0;
  virtual TGUID GetIdInterlocuteurOrig() = 0;
  virtual TGUID GetIdInterlocuteurDeclarant() = 0;
  virtual TGUID GetIdSourceRequeteEnCours() = 0;
  virtual int32_t GetNumeroEchangeEnCours() = 0;
  // The only target allowed for notifications flagged 0x2000; null for none.
  virtual TGUID GetIdCibleExclusive() = 0;
  virtual void SetIdCibleExclusive(const TGUID& AId) = 0;
  // The interlocutors reachable from here, and the GUIDs of the peers known through images.
  virtual std::vector<IPtr<IInterlocuteur>> GetInterlocuteursAccessibles() = 0;
  virtual std::vector<TGUID> GetIdentifiantsImages() = 0;
  // How many reachable interlocutors are images whose roles are none or share a bit with
  // AMasqueRoles, without listing them.
  virtual size_t GetNombreImagesAccessibles(int32_t AMasqueRoles) = 0;
  virtual IPtr<IGestionnaireReponsesServicesInvocables> GetGestionnaireReponses() = 0;
  // The routes, to hand to AIntermediaire (none: all of them), every one as final; with
  // AAjouterEtape this interlocutor's step ends each itinerary.
  virtual TypeInfosInterlocuteursConnectes GetInterlocuteursConnectes(
      const IPtr<IIntermediaire>& AIntermediaire, bool AAjouterEtape) = 0;
  // The routes learnt through AIntermediaire, as GetInterlocuteursConnectes gives them, in the
  // same order: what a closing channel withdraws, without a walk of the whole table.
  virtual TypeInfosInterlocuteursConnectes GetInterlocuteursConnectesPar(
      const IPtr<IIntermediaire>& AIntermediaire) = 0;
  // Routes learnt through AIntermediaire; AControleCanal refuses a destination already reached
  // through another channel.
  virtual void AjouterInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes& AInfos,
                                              const IPtr<IIntermediaire>& AIntermediaire,
                                              bool AControleCanal) = 0;
  // Routes lost through AIntermediaire (none: whatever their hop).
  virtual void RetirerInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes& AInfos,
                                              const IPtr<IIntermediaire>& AIntermediaire) = 0;
  // Empty for an unknown or provisional destination.
  virtual TypeItineraire GetItineraire(const TGUID& AId) = 0;
  // The invoker of IAbonneInterlocuteur: subscribers add and remove themselves through it.
  virtual IPtr<IInvocateurMultipleInterface> GetAbonnes() = 0;
  // The bytes are taken: a request or an answer for this process ends in the service or the
  // exchange that reads them.
  virtual void TraiterRequete(const TGUID& AIdSource, const TGUID& AIdCible, int32_t ANumeroEchange,
                              int32_t AAutorisations, const TGUID& AGuidService,
                              int32_t AIndiceMethode, TBytes AParametres,
                              TBytes ADonneesAnnexes) = 0;
  virtual void TraiterReponse(const TGUID& AIdSource, const TGUID& AIdCible, int32_t ANumeroEchange,
                              int32_t AAutorisations, uint8_t AStatut, TBytes ADonnees) = 0;
  // The same for a message that came in from a channel, given as its bytes (ARequete: the request
  // message, AReponse: the answer message), which are checked already. When its route leaves
  // through a channel, it leaves there as it came, without being read into fields, and the result
  // is true, as it is when the way fails (a request's failure is answered to its caller, an
  // answer's is traced). When it ends at an interlocutor that executes it or completes its
  // exchange, nothing is done and the result is false: TraiterRequete or TraiterReponse then takes it.
  virtual bool TransmettreRequete(const TGUID& AIdSource, const TGUID& AIdCible,
                                  int32_t ANumeroEchange, int32_t AAutorisations,
                                  std::span<const uint8_t> ARequete) = 0;
  virtual bool TransmettreReponse(const TGUID& AIdSource, const TGUID& AIdCible,
                                  int32_t ANumeroEchange, int32_t AAutorisations,
                                  std::span<const uint8_t> AReponse) = 0;
  // A new key, or a close, for the channel AIdProprietaire uses to reach AIdCible.
  virtual void EnvoyerCleCanal(const TGUID& AIdSource, const TGUID& AIdCible,
                               const TGUID& AIdProprietaire, const TBytes& ACle) = 0;
  virtual void EnvoyerFermetureCanal(const TGUID& AIdSource, const TGUID& AIdCible,
                                     const TGUID& AIdProprietaire) = 0;
  // Whether a notification to AIdCible may leave: the exclusive target, then the subscribers.
  virtual bool AutoriserEnvoiNotification(const TGUID& AIdCible, int32_t AAutorisations) = 0;
  // Ends with a failure the wait of exchange ANumeroEchange of a request from AIdSource to
  // AIdCible.
  virtual void InterrompreAttente(const TGUID& AIdSource, const TGUID& AIdCible,
                                  int32_t ANumeroEchange, int32_t AAutorisations,
                                  const String& AMessage) = 0;
  virtual TBytes ExceptionEnOctets(const std::exception& AException) = 0;
  virtual std::unique_ptr<Exception> OctetsEnException(const TBytes& AOctets) = 0;
  // Refuses AIdSource's requests for ADureeMinutes (0: until the interlocutor ends), with ARaison.
  virtual void BloquerSource(const TGUID& AIdSource, int32_t ADureeMinutes,
                             const String& ARaison) = 0;
  // Loads the services the peer this image stands for offers, then runs the notifications
  // received meanwhile; AGestionnaireParent, when given, subscribes the peer's notifications.
  virtual void ChargerProxies(TGestionnaireInvocateursMultiplesCS* AGestionnaireParent) = 0;
  virtual void DechargerProxies(TGestionnaireInvocateursMultiplesCS* AGestionnaireParent) = 0;
  virtual bool ProxiesCharges() = 0;
  virtual void ViderNotificationsEnAttente() = 0;
  // Asks the subscribers about the source of the current request; raises the exception one
  // returns.
  virtual void VerifierContraintesApplicatives() = 0;
  virtual TBytes ConstruireDonneesAnnexes(int32_t AAutorisations) = 0;
  // Breaks the cycles between the interlocutor, its services and its routes; idempotent.
  virtual void Fermer() = 0;
};

inline TypeInfoEtapeItineraire TypeInfoEtapeItineraire::DInterlocuteur(
    const IPtr<IInterlocuteur>& AInterlocuteur) {
  return {nullptr, true, AInterlocuteur->GetIdentifiant(), AInterlocuteur};
}

inline TypeInfoEtapeItineraire TypeInfoEtapeItineraire::DeCanal(
    const IPtr<IIntermediaire>& AIntermediaire) {
  return {AIntermediaire->GetInfoProtection(), false, TGUID(), nullptr};
}

inline IPtr<IRefJsonObject> TypeInfoEtapeItineraire::GetInfoProtection() const {
  if (EstInterlocuteur && Interlocuteur) return Interlocuteur->GetInfoProtection();
  return InfoProtection_;
}
