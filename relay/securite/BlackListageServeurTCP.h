#pragma once

// The relay's connection-security object: the security level and what it sets, the blacklist
// engine, the presence limits, the stored parameters and the periodic report; and the watch of
// the client connections, which turns channel openings, identifications and protocol errors into
// blacklist events and cuts the channels of what the blacklist refuses. Application thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "CommunProduits/Communication/AbonneCommunication.h"
#include "CommunProduits/Communication/Interlocuteurs/ExceptionParametre.h"
#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/InvocateursMultiples.h"
#include "CommunProduits/ServicesServeur/ReponsesLogin.h"
#include "relay/securite/BlackListageClientServeur.h"
#include "relay/securite/GestionLogBlackListage.h"
#include "relay/securite/LimitationDemandeDePresence.h"
#include "relay/securite/StockageParametresSecurite.h"

class IBlackListageServeurTCP : public IInterface {
 public:
  static constexpr TGUID IID{"{ACFE90FB-B42A-4DD1-A3E3-26E49361A576}"};
  using Parent = IInterface;

  // The list of communication subscribers a connector hands to each service it makes.
  virtual void AbonnerCommunication(const IPtr<IInvocateurMultipleInterface>& AAbonnes) = 0;
  virtual void AbonnerInterlocuteur(const IPtr<IInterlocuteur>& AInterlocuteur) = 0;
  virtual bool ControlerCoherenceParametres() = 0;
  virtual bool GetModePasDeBlackListage() = 0;
  virtual bool GetModeBlackListageMachine() = 0;
  // Without the entries whose address is empty.
  virtual TArrayIPsPosteConnecte GetListePostesConnectes() = 0;
  virtual std::vector<double> GetDatesSaturation() = 0;
  virtual int32_t GetNiveauSecurite() = 0;
  virtual void GetParametres(int32_t& ANiveauSecurite, bool& AFiltrageDesApplications,
                             bool& AGererParInterdiction,
                             TypeParametreInterdictionApplication& AInterdictionApplication,
                             TypeBlocsIpBlacklistage& ABlocsIpBlacklistage, bool& AConsistant) = 0;
  // Each change below is saved at once and the IP filter gets the new map.
  virtual void SetModePasDeBlackListage(bool AValeur) = 0;
  virtual void SetModeBlackListageMachine(bool AValeur) = 0;
  // A level outside 1 to 4 raises "Paramètre incorrect" and changes nothing.
  virtual void SetNiveauSecurite(int32_t ANiveau) = 0;
  virtual void SetOptionsSecurite(bool AFiltrageDesApplications, bool AGererParInterdiction) = 0;
  virtual void SetInterdictionApplication(const TypeParametreInterdictionApplication& AValeur) = 0;
  virtual void SetBlocsIpBlacklistage(const TypeBlocsIpBlacklistage& ABlocs) = 0;
  virtual void EffacerBlackList() = 0;
};

// Tells the client behind AImage on AInterlocuteur that it is blacklisted and may come back after
// ADelaiMs, just before its channel is cut.
using TypeNotificationBlacklistage = std::function<void(const IPtr<IInterlocuteur>& AInterlocuteur,
                                                        const TGUID& AImage, int64_t ADelaiMs)>;

class TBlackListageServeurTCP final
    : public TImplemente<TObjetInterfacable, IBlackListageServeurTCP> {
 public:
  KZ_CLASSE(TBlackListageServeurTCP, TObjetInterfacable)

  // Reads the stored parameters (an unknown kind of list raises "Genre de paramètre de sécurité
  // inconnu."), then applies the level.
  TBlackListageServeurTCP(IPtr<IInformationApplication> AInformation,
                          IPtr<IPersistanceParametresApplicatif> APersistance,
                          IPtr<IFiltreSocketsParAdresseIp> AFiltre,
                          std::span<const TypeGenreApplicationVesk> AServeursControles,
                          std::span<const TypeGenreApplicationVesk> AClientsControles,
                          IPtr<IAdminJournalEvenement> AJournalEvenements,
                          StringView ADossierJournaux, StringView ANomRapport);
  ~TBlackListageServeurTCP() override;

  void AbonnerCommunication(const IPtr<IInvocateurMultipleInterface>& AAbonnes) override;
  void AbonnerInterlocuteur(const IPtr<IInterlocuteur>& AInterlocuteur) override;
  bool ControlerCoherenceParametres() override { return FMoteur.ControlerCoherenceParametres(); }
  bool GetModePasDeBlackListage() override { return FMoteur.Reglages().ModePasDeBlacklistage; }
  bool GetModeBlackListageMachine() override { return FMoteur.Reglages().ModeBlackListageMachine; }
  TArrayIPsPosteConnecte GetListePostesConnectes() override;
  std::vector<double> GetDatesSaturation() override {
    return FLimitation.ListeEvenementsLimitationDemandeDePresence();
  }
  int32_t GetNiveauSecurite() override { return FNiveauSecurite; }
  void GetParametres(int32_t& ANiveauSecurite, bool& AFiltrageDesApplications,
                     bool& AGererParInterdiction,
                     TypeParametreInterdictionApplication& AInterdictionApplication,
                     TypeBlocsIpBlacklistage& ABlocsIpBlacklistage, bool& AConsistant) override;
  void SetModePasDeBlackListage(bool AValeur) override;
  void SetModeBlackListageMachine(bool AValeur) override;
  void SetNiveauSecurite(int32_t ANiveau) override;
  void SetOptionsSecurite(bool AFiltrageDesApplications, bool AGererParInterdiction) override;
  void SetInterdictionApplication(const TypeParametreInterdictionApplication& AValeur) override;
  void SetBlocsIpBlacklistage(const TypeBlocsIpBlacklistage& ABlocs) override;
  void EffacerBlackList() override { FMoteur.EffacerBlacklist(); }

  // For the UDP responder's thread.
  TAdmissionSignalerPresence& AdmissionSignalerPresence() { return FLimitation.Admission(); }
  TBlackListageClientServeur& Moteur() { return FMoteur; }
  TGestionLogBlackListage& Rapport() { return *FRapport; }

  void SetNotificationBlacklistage(TypeNotificationBlacklistage ANotification) {
    FNotificationBlacklistage = std::move(ANotification);
  }

  // The login answers that the relay, as its clients' login gateway, hears from the main server,
  // with the login events' parameters. Only clients connected directly, on a channel still open,
  // count.
  void SurReponseIdentification(const String& ANomCanal, const TGUID& AIdInterlocuteur,
                                bool AConnexionDirecte, uint8_t AGenreUtilisateur,
                                uint32_t AIdentUtilisateur, const String& AStrIdentite,
                                TypeResultatReponseLogin AResultat);
  void SurReponseAuthentification(const String& ANomCanal, const TGUID& AIdInterlocuteur,
                                  bool AConnexionDirecte, TypeResultatReponseLogin AResultat);
  void SurVerificationCodePIN(const String& ANomCanal, const TGUID& AIdInterlocuteur,
                              bool AConnexionDirecte, bool ASucces);
  void SurVerificationCodeSecurite(TypeGenreCodeSecurite AGenreCodeSecurite,
                                   const String& ANomCanal, const TGUID& AIdInterlocuteur,
                                   bool AConnexionDirecte, bool ASucces);

  // The watch of the connections, called by the subscriptions.
  void SurOuvertureCanal(const String& ANomCanal);
  void SurFermetureCanal(const String& ANomCanal) { FCanaux.erase(ANomCanal); }
  void SurErreurCanal(const String& ANomCanal, const String& AMessage,
                      TypeGraviteErreurCommunication AGravite);
  void SurIdentificationMachine(const IPtr<IInterlocuteur>& AInterlocuteur, const TGUID& AImage);
  void SurVerificationContraintes(const IPtr<IInterlocuteur>& AInterlocuteur, const TGUID& AImage,
                                  TPossede<TExceptionParametre>& AException);

 private:
  class TAbonnementCommunication;

  // A client channel from its opening to its closing; the machine and the relay's interlocutor
  // with the client's image once the client identified itself.
  struct TypeInfoCanal {
    String NomCanal;
    String StrAdresseIp;
    TBytes AdresseIp;
    String IdBlacklistage;
    IPtr<IInterlocuteur> InterlocuteurLocal;
    TGUID IdInterlocuteur;
  };

  void ChargerParametres();
  void SauverParametres();
  void AppliquerNiveau();
  // Records the result; on failure or when forced, cuts the identified channels of what the
  // blacklist now refuses.
  void TraiterResultatEvenement(StringView AEvenement, const TBytes& AIp, StringView AStrIp,
                                StringView AMachine, bool AEchec, bool AForcer, StringView ARaison);
  TypeInfoCanal* CanalDeImage(const IPtr<IInterlocuteur>& AInterlocuteur, const TGUID& AImage);
  void SurReponseLogin(const String& ANomCanal, bool AConnexionDirecte, StringView AEvenement,
                       bool AEchec, StringView ARaison);

  const IPtr<IInformationApplication> FInformation;
  TBlackListageClientServeur FMoteur;
  TLimitationDemandeDePresence FLimitation;
  int32_t FNiveauSecurite = 3;
  int32_t FLimiteMachine = 0;  // as the level set it, before the modes
  TStockageParametresSecurite FStockage;
  IPtr<TGestionLogBlackListage> FRapport;
  // Each subscription's withdrawal, run by the destructor.
  std::vector<std::function<void()>> FDesabonnements;
  std::unordered_map<String, TypeInfoCanal> FCanaux;
  TypeNotificationBlacklistage FNotificationBlacklistage;
};
