#pragma once

// The blacklist of administration logins: a console machine whose logins fail too often is
// refused for a while, the wait doubling at each relapse (3 minutes, then up to 30), and forgotten
// 30 minutes after its last request. A machine is its "IDBlacklistage"; a TCP caller is also
// counted by the address of its channel, with a threshold of its own, so that a caller drawing a
// new identifier for each try is refused all the same. Decisions go to the JSON journal
// "BlacklistageAdmin", each blacklisting to the operations journal too.
//
// Memory stays bounded whatever callers send: at most kNombreMaxPostes identifiers and as many
// addresses are kept; a new one beyond that is refused. State lives in memory only.
// Thread: the application's (the authentication service is the only caller), no lock.

#include <cstdint>
#include <map>

#include "CommunProduits/Application/AdminJournalEvenement.h"
#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"
#include "relay/journaux/Journal.h"

class IBlacklistageAdminServeur : public IInterface {
 public:
  static constexpr TGUID IID{"{7122E85B-FE0A-43C5-8689-1EA2469CF432}"};
  using Parent = IInterface;

  // Whether the machine AIdBlacklistage, calling along AItineraire, may ask to authenticate; a
  // first request makes it known.
  virtual bool PeutDemanderAuthentification(const TGUID& AIdBlacklistage,
                                            const TypeItineraire& AItineraire) = 0;
  // Counts a login of a known machine (and of its TCP address); an unknown one is ignored.
  virtual void EnregistrerTentative(const TGUID& AIdBlacklistage, const TypeItineraire& AItineraire,
                                    bool ASucces) = 0;
};

// Per machine or address.
struct TypeInfoDemandeAuthentification {
  String StrIdBlacklistage;  // the identifier's text, or the address's for an address entry
  String StrInfoItineraire;  // the itinerary of the first request, one line per hop
  int32_t NbEchecs = 0;
  int32_t SeuilBlacklistage = 0;
  int64_t TickDernierLogin = 0;  // MaintenantTick of the last admitted request or attempt
  int64_t DureeBlacklistage = 0;
};

// Each hop: its position, " - ", its identification JSON as text, CR LF.
String DescriptionItineraire(const TypeItineraire& AItineraire);
// The address of a TCP caller's channel ("remoteaddress" without the port); empty for a caller
// on a local socket or routed without such a channel.
String AdresseSourceTcp(const TypeItineraire& AItineraire);

class TBlacklistageAdminServeur final
    : public TImplemente<TObjetInterfacable, IBlacklistageAdminServeur> {
 public:
  KZ_CLASSE(TBlacklistageAdminServeur, TObjetInterfacable)

  static constexpr int32_t kSeuilInitial = 3;
  static constexpr int32_t kSeuilInitialSource = 10;
  static constexpr int64_t kDureeInitialeMs = 180000;
  static constexpr int64_t kDureeMaxMs = 1800000;
  static constexpr int64_t kDelaiOubliMs = 1800000;
  static constexpr int32_t kEcartMaxSeuil = 3;
  static constexpr size_t kNombreMaxPostes = 4096;
  static constexpr int32_t kTailleMaxKo = 1024;

  // The journal lives in "BlacklistageAdmin" of ARepertoireJournaux (the data folder's
  // "Journaux").
  TBlacklistageAdminServeur(IPtr<IAdminJournalEvenement> AJournalOperations,
                            StringView ARepertoireJournaux);

  bool PeutDemanderAuthentification(const TGUID& AIdBlacklistage,
                                    const TypeItineraire& AItineraire) override;
  void EnregistrerTentative(const TGUID& AIdBlacklistage, const TypeItineraire& AItineraire,
                            bool ASucces) override;

  size_t NombrePostes() const { return FPostes.size(); }
  size_t NombreSources() const { return FSources.size(); }

 private:
  // Machines by identifier, whose order is that of their texts (made only for a new machine),
  // addresses by text.
  template <class Clef>
  using TypeDictionnaire = std::map<Clef, TypeInfoDemandeAuthentification>;

  void Nettoyer();
  template <class Clef>
  void Nettoyer(TypeDictionnaire<Clef>& ADictionnaire, int64_t AMaintenant);
  // Admits or refuses AClef of ADictionnaire, making it known with ASeuilInitial when new.
  template <class Clef>
  bool Admettre(TypeDictionnaire<Clef>& ADictionnaire, const Clef& AClef, int32_t ASeuilInitial,
                const TypeItineraire& AItineraire);
  template <class Clef>
  void Enregistrer(TypeDictionnaire<Clef>& ADictionnaire, const Clef& AClef, bool ASucces);
  void Noter(StringView AMessage, const TypeInfoDemandeAuthentification& AInfo, bool AAvecCompte);
  void NoterEcheance(const TypeInfoDemandeAuthentification& AInfo);

  const IPtr<IAdminJournalEvenement> FJournalOperations;
  IPtr<IJournal> FJournal;
  TypeDictionnaire<TGUID> FPostes;
  TypeDictionnaire<String> FSources;
  // No entry is forgotten or released before this tick: Nettoyer walks the entries only past it.
  // Ticks only grow, so the bound kept from earlier entries stays low enough.
  int64_t FProchaineEcheance = INT64_MAX;
};
