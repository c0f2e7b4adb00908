#pragma once

// The points-based blacklist of the relay's client port: one entry per client address and one per
// (address, machine). A failed event adds its malus, a successful one removes its bonus; an entry
// whose points reach its kind's limit is suspended, refused by the accept-time filter (addresses)
// and by the admission test (both), then released after its exit delay with the exit value as
// points, and forgotten after the keeping delay without event. The nine address lists of the
// security parameters decide what the filter always refuses or always admits.
// Thread: the application's; the filter takes its own lock when it receives a map.

#include <array>
#include <cstdint>
#include <vector>

#include "CommunProduits/Application/AdminJournalEvenement.h"
#include "CommunProduits/Application/Diagnostics/CustomJournal.h"
#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Securite/Droits/ParametreInterdictionApplication.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceSecuriteServeurTCP.h"
#include "CommunProduits/Transports/FiltreSockets.h"
#include "relay/securite/TableIPPosteConnecte.h"

enum class TypeGenreEntiteABlacklister : uint8_t { EntiteIP, EntiteMachine };

// A set of TypeParametreSecuriteClientServeur, bit n for value n (16 bits).
using TypeParametresSecuriteClientServeur = uint16_t;
constexpr TypeParametresSecuriteClientServeur Ensemble(TypeParametreSecuriteClientServeur AGenre) {
  return static_cast<TypeParametresSecuriteClientServeur>(1u << AGenre);
}

// Raises "Genre de paramètre de sécurité inconnu.": an application kind or a stored kind of
// address list that names no list.
[[noreturn]] void LeverGenreParametreSecuriteInconnu();

// What the connection-security object reads and writes directly; changing them has no effect of
// its own.
struct TypeReglagesBlackListage {
  bool ModeBlackListageMachine = true;
  bool ModePasDeBlacklistage = false;
  bool GererParInterdiction = true;
  bool FiltrageDesApplications = false;
  TypeParametreInterdictionApplication InterdictionApplication;
  int32_t LimiteNombreEnregistrementBlackList = 500;
  int64_t DelaiDePermanenceDansLaBlackListe = 600000;  // ms
  bool DesactiverLaBlackListe = false;
};

class TBlackListageClientServeur {
 public:
  // AFiltre and AJournalEvenements may be null. The two sets hold application kinds; a kind with
  // no address list raises "Genre de paramètre de sécurité inconnu.". The text journal lives in
  // ARepertoireJournaux/BlacklistageServeur (none when the folder is empty).
  TBlackListageClientServeur(IPtr<IFiltreSocketsParAdresseIp> AFiltre,
                             std::span<const TypeGenreApplicationVesk> AServeursControles,
                             std::span<const TypeGenreApplicationVesk> AClientsControles,
                             IPtr<IAdminJournalEvenement> AJournalEvenements,
                             StringView ARepertoireJournaux);
  TBlackListageClientServeur(const TBlackListageClientServeur&) = delete;
  TBlackListageClientServeur& operator=(const TBlackListageClientServeur&) = delete;

  TypeReglagesBlackListage& Reglages() { return FReglages; }

  void DeclarerEvenement(StringView ANomEvenement, bool AMachine, bool AIp, uint32_t AMalus,
                         uint32_t ABonus);
  // The declared events, numbered in their order of first declaration.
  const TXiBlackListageCSEvenement& Evenements() const { return *FTableBlackListageCSEvenement; }
  // An unknown event changes nothing; an invalid address text raises EConvertError.
  void EnregistrerResultatEvenement(StringView ANomEvenement, StringView AIp,
                                    StringView AIdentifiantMachine, bool AEchec,
                                    StringView ARaison);
  // On refusal, whether the address or the machine is suspended, and that kind's exit delay.
  bool AutoriserEvenement(const TBytes& AIp, StringView AIdentifiantMachine,
                          TypeGenreEntiteABlacklister& ANatureBlacklistage, int64_t& ADelaiSortie);
  void EffacerBlacklist();
  void PurgerBlackList();
  bool ControlerCoherenceParametres() const;
  void ReconstruireAssocAdressesIpParamSec();
  void ReconstruireAssocAdressesIpSuspendues();

  bool EstUneIpAutorisee(const TBytes& AIp) const;
  bool EstUneIpPrivilegiee(const TBytes& AIp) const;
  bool EstUneIpInterdite(const TBytes& AIp) const;
  bool ConnexionClientDuGenreAutorisee(TypeGenreApplicationVesk AGenre, const TBytes& AIp) const;
  void InterdireApplication(TypeParametreSecuriteClientServeur APrivilege,
                            TypeParametreSecuriteClientServeur AInterdiction);

  const TypeBlocsIpBlacklistage& GetBlocsIpBlacklistage() const { return FBlocsIpBlacklistage; }
  void SetBlocsIpBlacklistage(const TypeBlocsIpBlacklistage& ABlocs) {
    FBlocsIpBlacklistage = ABlocs;
  }
  int32_t GetLimiteBlackListage(TypeGenreEntiteABlacklister AGenre) const {
    return FLimiteBlackListage[Rang(AGenre)];
  }
  void SetLimiteBlackListage(TypeGenreEntiteABlacklister AGenre, int32_t AValeur) {
    FLimiteBlackListage[Rang(AGenre)] = AValeur;
  }
  int32_t GetValeurSortieBlacklistage(TypeGenreEntiteABlacklister AGenre) const {
    return FValeurSortieBlacklistage[Rang(AGenre)];
  }
  void SetValeurSortieBlacklistage(TypeGenreEntiteABlacklister AGenre, int32_t AValeur) {
    FValeurSortieBlacklistage[Rang(AGenre)] = AValeur;
  }
  int64_t GetDelaiSortieBlackList(TypeGenreEntiteABlacklister AGenre) const {
    return FDelaiSortieBlackList[Rang(AGenre)];
  }
  void SetDelaiSortieBlackList(TypeGenreEntiteABlacklister AGenre, int64_t AValeur) {
    FDelaiSortieBlackList[Rang(AGenre)] = AValeur;
  }

  TArrayIPsPosteConnecte ListeIPPostesConnectes() { return FTableBlackListageCSIP->Lister(); }
  // Purges first.
  String ProduireChainePourAffichageHTMLBlackListIP();

 private:
  enum class TypeSens { Malus, Bonus };
  struct TypeCause {
    StringView Evenement;
    StringView Raison;
  };

  static size_t Rang(TypeGenreEntiteABlacklister AGenre) { return static_cast<size_t>(AGenre); }
  static TypeGenreEntiteABlacklister GenreDe(const TypeIPPosteConnecte& AEntree) {
    return AEntree.IdentifiantMachine.empty() ? TypeGenreEntiteABlacklister::EntiteIP
                                              : TypeGenreEntiteABlacklister::EntiteMachine;
  }

  void AppliquerPoints(const TBytes& AIp, StringView AIdentifiantMachine, uint32_t APoints,
                       TypeSens ASens, TypeGenreEntiteABlacklister AGenre, bool AMajDate,
                       const TypeCause& ACause);
  void AppliquerMalusOuBonus(const TBytes& AIp, StringView AIdentifiantMachine, uint32_t APoints,
                             TypeSens ASens, TypeGenreEntiteABlacklister AGenre, bool AMajDate,
                             const TypeCause& ACause);
  bool EstSuspendue(const TBytes& AIp, StringView AIdentifiantMachine,
                    TypeGenreEntiteABlacklister AGenre);
  bool EstAutorise(const TBytes& AIp, StringView AIdentifiantMachine,
                   TypeGenreEntiteABlacklister& ANature);
  // Points set to the exit value; the address entry of a machine gets the points removed.
  void Liberer(uint32_t ANumero, TypeIPPosteConnecte AEntree, bool AMajDate, StringView ARaison);
  // The oldest entry, when forced or kept longer than the keeping delay; false when none went.
  bool SupprimerEnregistrementPlusAncien(bool AForcer);
  void Oublier(uint32_t ANumero, const TypeIPPosteConnecte& AEntree, StringView ACause);
  void VerifierTailleTable();

  bool EstDansListe(const TBytes& AIp, TypeParametreSecuriteClientServeur AGenre) const;
  bool EstUneIPDuGenreAutorisee(const TBytes& AIp, TypeParametreSecuriteClientServeur AGenre) const;
  void AjouterAssocIpSuspendue(const TypeIPPosteConnecte& AEntree, bool AEnBoucle);
  void TransmettreAuFiltre();

  void JournaliserEvenement(const TypeIPPosteConnecte& AEntree, StringView ATitre,
                            StringView ARaison);
  void TracerApplication(StringView ACause, TypeSens ASens, uint32_t AValeur,
                         const TypeIPPosteConnecte& AEntree);
  void TracerSuppression(StringView ACause, const TypeIPPosteConnecte& AEntree);
  void Tracer(StringView ALigne);

  const IPtr<IFiltreSocketsParAdresseIp> FFiltreSockets;
  TypeAssocAdresseIpTickcount FAssocAdressesIpParamSec;
  TypeAssocAdresseIpTickcount FAssocAdressesIpSuspendues;
  int64_t FProchainNettoyageAdressesIpSuspendues = TypeAssocAdresseIpTickcount::kTickRefusPermanent;
  TypeReglagesBlackListage FReglages;
  TypeParametresSecuriteClientServeur FServeursFiltrables = 0;
  TypeParametresSecuriteClientServeur FClientsFiltrables = 0;
  const IPtr<IAdminJournalEvenement> FJournalEvenements;
  IPtr<ICustomJournal> FJournalBlackListage;  // none without a journals folder
  std::array<int32_t, 2> FLimiteBlackListage{0, 0};
  std::array<int32_t, 2> FValeurSortieBlacklistage{0, 0};
  std::array<int64_t, 2> FDelaiSortieBlackList{120000, 60000};
  TPossede<TXiBlackListageCSEvenement> FTableBlackListageCSEvenement;
  TPossede<TXiIPPosteConnecte> FTableBlackListageCSIP;
  TypeBlocsIpBlacklistage FBlocsIpBlacklistage;
};
