/*
 * Decides whether an address or a machine may connect, by counting points for declared events and
 * suspending an entry whose points reach a limit. Results enter through
 * EnregistrerResultatEvenement and end in AppliquerPoints, where an entry becomes suspended; the
 * checks made by AutoriserEvenement and the purge release it once its delay has passed. The table
 * FTableBlackListageCSIP is the reference, and the socket filter, when there is one, receives a
 * map derived from it and from the configured address blocks. After a change of those blocks or of
 * the mode, ReconstruireAssocAdressesIpParamSec must run for the filter to follow. Separately,
 * application kinds are checked against their own address lists.
 */
#include "relay/securite/BlackListageClientServeur.h"

#include <algorithm>

#include "CommunProduits/Application/Diagnostics/JournalCommun.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Base/FormatDateTime.h"
#include "CommunProduits/Objets/Balisage/FragmentSgml.h"
#include "CommunProduits/Objets/Fichiers/KzPath.h"
#include "CommunProduits/Objets/Options/OptionsCommunProduits.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Transports/ListesAdressesIp.h"

KZ_CHAINE_RESSOURCE(BlackListageClientServeur, GenreInconnu,
                    u"Genre de paramètre de sécurité inconnu.");
KZ_CHAINE_RESSOURCE(BlackListageClientServeur, Blacklistage, u"Blacklistage");
KZ_CHAINE_RESSOURCE(BlackListageClientServeur, Deblacklistage, u"Déblacklistage");
KZ_CHAINE_RESSOURCE(BlackListageClientServeur, ConcerneSession,
                    u"ceci concerne la session %s à l'adresse IP %s");
KZ_CHAINE_RESSOURCE(BlackListageClientServeur, ConcerneAdresse, u"ceci concerne l'adresse IP %s");
KZ_CHAINE_RESSOURCE(BlackListageClientServeur, DelaiDepasse, u"Délai de blacklistage dépassé");
KZ_CHAINE_RESSOURCE(BlackListageClientServeur, PurgeBlacklist, u"Purge de la blacklist");

namespace {

using enum TypeGenreEntiteABlacklister;

constexpr StringView kSortieBlacklist = u"Sortie blacklist";
constexpr int32_t kTailleMaxJournalMo = 40;
constexpr int32_t kBitsBlocSuspenduMax = 72;

// Only the kinds listed here have an address list; another one raises. The constructor passes
// through here too, so such a kind among its controlled kinds raises at creation.
TypeParametreSecuriteClientServeur GenreListe(TypeGenreApplicationVesk AGenre) {
  switch (AGenre) {
    case TypeGenreApplicationVesk::GAI_Client:
      return ParametreSecurite_AdresseClient;
    case TypeGenreApplicationVesk::GAI_ServeurDonnees:
      return ParametreSecurite_AdresseServeur;
    case TypeGenreApplicationVesk::GAI_Vevezo:
      return ParametreSecurite_AdresseVevezo;
    case TypeGenreApplicationVesk::GAI_ServeurHttp:
      return ParametreSecurite_AdresseServeurHttp;
    case TypeGenreApplicationVesk::GAI_ServiceWeb:
      return ParametreSecurite_AdresseServiceWeb;
    case TypeGenreApplicationVesk::GAI_ClientEchangeData:
      return ParametreSecurite_AdresseClientEchangeData;
    default:
      LeverGenreParametreSecuriteInconnu();
  }
}

TypeParametresSecuriteClientServeur EnsembleListes(
    std::span<const TypeGenreApplicationVesk> AGenres) {
  TypeParametresSecuriteClientServeur ensemble = 0;
  for (TypeGenreApplicationVesk genre : AGenres) ensemble |= Ensemble(GenreListe(genre));
  return ensemble;
}

// Reads one bit per list: in the set 0b100100, lists 2 and 5 are present and list 3 is not.
bool Contient(TypeParametresSecuriteClientServeur AEnsemble, int AGenre) {
  return (AEnsemble >> AGenre) & 1;
}

String Texte(const TBytes& AIp) { return AdresseIpEnTexte(AIp, fiCompresse); }

}  // namespace

// Must go on throwing: the default case of GenreListe has no value to return after this call.
void LeverGenreParametreSecuriteInconnu() {
  throw Exception(ChargerChaine(BlackListageClientServeur_RS_GenreInconnu));
}

// AFiltre may be null: the methods that build the filter's maps then return at once and
// suspensions live in the table alone. An empty journal folder leaves FJournalBlackListage null,
// which Tracer checks.
TBlackListageClientServeur::TBlackListageClientServeur(
    IPtr<IFiltreSocketsParAdresseIp> AFiltre,
    std::span<const TypeGenreApplicationVesk> AServeursControles,
    std::span<const TypeGenreApplicationVesk> AClientsControles,
    IPtr<IAdminJournalEvenement> AJournalEvenements, StringView ARepertoireJournaux)
    : FFiltreSockets(std::move(AFiltre)),
      FServeursFiltrables(EnsembleListes(AServeursControles)),
      FClientsFiltrables(EnsembleListes(AClientsControles)),
      FJournalEvenements(std::move(AJournalEvenements)),
      FTableBlackListageCSEvenement(CreerPossede<TXiBlackListageCSEvenement>()),
      FTableBlackListageCSIP(CreerPossede<TXiIPPosteConnecte>()) {
  if (!ARepertoireJournaux.empty()) {
    FJournalBlackListage = CreerReference<ICustomJournal, TJournalHttpPeriodiqueSimple>(
        u"BlacklistageServeur",
        CombinerChemin(CombinerChemin(ARepertoireJournaux, u"BlacklistageServeur", false), u"*.log",
                       false),
        true, true, TJournalHttpPeriodiqueSimple::kHorodatageLocal, false, kTailleMaxJournalMo,
        false, u"");
    FJournalBlackListage->SetActif(true);
  }
}

// An event has to be declared before its results count, since EnregistrerResultatEvenement ignores
// a name it does not find.
void TBlackListageClientServeur::DeclarerEvenement(StringView ANomEvenement, bool AMachine,
                                                   bool AIp, uint32_t AMalus, uint32_t ABonus) {
  FTableBlackListageCSEvenement->Declarer({String(ANomEvenement), AMachine, AIp, AMalus, ABonus});
}

// A failure costs the event's malus and a success earns its bonus. When the event concerns both
// machine and address, each of the two entries gets the same points; Liberer and Oublier rely on
// this when they take a machine's points off its address.
void TBlackListageClientServeur::EnregistrerResultatEvenement(StringView ANomEvenement,
                                                              StringView AIp,
                                                              StringView AIdentifiantMachine,
                                                              bool AEchec, StringView ARaison) {
  TypeBlackListageCSEvenement evenement;
  if (ANomEvenement.empty() ||
      FTableBlackListageCSEvenement->Chercher(ANomEvenement, evenement) == 0)
    return;
  const TBytes ip = TexteEnAdresseIp(AIp);
  const uint32_t points = AEchec ? evenement.Malus : evenement.Bonus;
  const TypeSens sens = AEchec ? TypeSens::Malus : TypeSens::Bonus;
  const TypeCause cause{evenement.NomEvenement, ARaison};
  // The mode is tested here as well as in AppliquerMalusOuBonus, which would otherwise redirect
  // the machine's points to the address and make it take them twice for one event.
  if (evenement.Machine && FReglages.ModeBlackListageMachine && !AIdentifiantMachine.empty())
    AppliquerMalusOuBonus(ip, AIdentifiantMachine, points, sens, EntiteMachine, true, cause);
  if (evenement.Ip) AppliquerMalusOuBonus(ip, u"", points, sens, EntiteIP, true, cause);
}

void TBlackListageClientServeur::AppliquerMalusOuBonus(const TBytes& AIp,
                                                       StringView AIdentifiantMachine,
                                                       uint32_t APoints, TypeSens ASens,
                                                       TypeGenreEntiteABlacklister AGenre,
                                                       bool AMajDate, const TypeCause& ACause) {
  // With machine mode off, whatever genre is asked, the points go to the address entry.
  if (!FReglages.ModeBlackListageMachine)
    AppliquerPoints(AIp, u"", APoints, ASens, EntiteIP, AMajDate, ACause);
  else
    AppliquerPoints(AIp, AIdentifiantMachine, APoints, ASens, AGenre, AMajDate, ACause);
}

// Finds or prepares the entry, changes its points, decides on suspension, stores it, then informs
// the filter and the journals. With a limit of 10, an entry at 7 that takes a malus of 4 reaches
// 11 and is suspended; a bonus of 9 on 7 gives 0, as the unsigned count must not wrap.
void TBlackListageClientServeur::AppliquerPoints(const TBytes& AIp, StringView AIdentifiantMachine,
                                                 uint32_t APoints, TypeSens ASens,
                                                 TypeGenreEntiteABlacklister AGenre, bool AMajDate,
                                                 const TypeCause& ACause) {
  // An address entry is the one with an empty machine identifier, so the identifier is dropped for
  // that genre before the search.
  const StringView machine = AGenre == EntiteMachine ? AIdentifiantMachine : StringView();
  const uint32_t numero = FTableBlackListageCSIP->Chercher(AIp, machine);
  TypeIPPosteConnecte entree{.IP = AIp, .IdentifiantMachine = String(machine)};
  if (numero != 0) entree = FTableBlackListageCSIP->LireOuErreur(numero);
  // A privileged address, or a disabled blacklist, never keeps points.
  const bool exempte = EstUneIpPrivilegiee(AIp) || FReglages.DesactiverLaBlackListe;
  // A suspended entry ignores every point until it is released.
  if (!exempte && entree.EnBlackListe) return;
  // This date drives both the release delay and the removal by age. A purge passes false so that
  // its own bonus does not make an address look recently active.
  if (AMajDate) entree.TickcountDernierEvenement = MaintenantTick();
  if (exempte)
    entree.PointBlackList = 0;
  else if (ASens == TypeSens::Malus)
    entree.PointBlackList += APoints;
  else
    entree.PointBlackList = entree.PointBlackList > APoints ? entree.PointBlackList - APoints : 0;
  // Reaching the limit is enough: with a limit of 10, the tenth point suspends. An exempt entry
  // leaves suspension here if it was in it.
  entree.EnBlackListe =
      !exempte && entree.PointBlackList >= static_cast<uint32_t>(FLimiteBlackListage[Rang(AGenre)]);
  // Entries already suspended have returned above or are exempt, so this counts entries into
  // suspension, not the events received during one.
  if (entree.EnBlackListe) ++entree.NombreSuspension;

  // Stored before the notices below, because JournaliserEvenement looks the entry up and stays
  // silent when it is not in the table.
  if (numero != 0)
    FTableBlackListageCSIP->ModifierArticle(numero, entree);
  else
    FTableBlackListageCSIP->AjouterArticle(entree);
  if (entree.EnBlackListe) {
    AjouterAssocIpSuspendue(entree, false);
    JournaliserEvenement(entree, ChargerChaine(BlackListageClientServeur_RS_Blacklistage),
                         ACause.Raison);
  }
  TracerApplication(ACause.Evenement, ASens, APoints, entree);
  // Only an addition can make the table grow, so a modified entry needs no size check.
  if (numero == 0) VerifierTailleTable();
}

// Removes at most one entry, which matches the single addition that precedes each call.
void TBlackListageClientServeur::VerifierTailleTable() {
  if (FTableBlackListageCSIP->NombreArticles() > FReglages.LimiteNombreEnregistrementBlackList)
    SupprimerEnregistrementPlusAncien(true);
}

bool TBlackListageClientServeur::AutoriserEvenement(
    const TBytes& AIp, StringView AIdentifiantMachine,
    TypeGenreEntiteABlacklister& ANatureBlacklistage, int64_t& ADelaiSortie) {
  // Filled whatever the answer is. The delay follows from the presence of an identifier, not from
  // the entity that ANatureBlacklistage reports.
  ADelaiSortie =
      FDelaiSortieBlackList[Rang(AIdentifiantMachine.empty() ? EntiteIP : EntiteMachine)];
  return EstAutorise(AIp, FReglages.ModeBlackListageMachine ? AIdentifiantMachine : StringView(),
                     ANatureBlacklistage);
}

// By prohibition, an address passes unless it is forbidden or suspended, and a privileged one
// skips both tests but not the machine's. By permission, a privileged address passes at once, and
// any other must be in the controlled list and not suspended. ANature becomes EntiteMachine only
// when the machine's own entry causes the refusal.
bool TBlackListageClientServeur::EstAutorise(const TBytes& AIp, StringView AIdentifiantMachine,
                                             TypeGenreEntiteABlacklister& ANature) {
  ANature = EntiteIP;
  const bool privilegiee = EstUneIpPrivilegiee(AIp);
  if (FReglages.GererParInterdiction) {
    if (!privilegiee && (EstUneIpInterdite(AIp) || EstSuspendue(AIp, u"", EntiteIP))) return false;
  } else {
    if (privilegiee) return true;
    if (!EstUneIpAutorisee(AIp) || EstSuspendue(AIp, u"", EntiteIP)) return false;
  }
  if (!AIdentifiantMachine.empty() && EstSuspendue(AIp, AIdentifiantMachine, EntiteMachine)) {
    ANature = EntiteMachine;
    return false;
  }
  return true;
}

// More than a query: it may forget the oldest entry, and it releases the entry asked about when
// its delay has run out. With a last event at tick 5000 and a delay of 1000, tick 6000 still
// answers true, and a call at 6001 releases the entry and answers false.
bool TBlackListageClientServeur::EstSuspendue(const TBytes& AIp, StringView AIdentifiantMachine,
                                              TypeGenreEntiteABlacklister AGenre) {
  if (FReglages.DesactiverLaBlackListe) return false;
  // Done before the search, so that the number found below cannot be that of an entry just
  // removed.
  SupprimerEnregistrementPlusAncien(false);
  const uint32_t numero = FTableBlackListageCSIP->Chercher(
      AIp, AGenre == EntiteMachine ? AIdentifiantMachine : StringView());
  if (numero == 0) return false;
  const TypeIPPosteConnecte entree = FTableBlackListageCSIP->LireOuErreur(numero);
  if (!entree.EnBlackListe) return false;
  // Exactly at the delay it is still suspended.
  if (MaintenantTick() - entree.TickcountDernierEvenement <= FDelaiSortieBlackList[Rang(AGenre)])
    return true;
  Liberer(numero, entree, true, ChargerChaine(BlackListageClientServeur_RS_DelaiDepasse));
  return false;
}

// Ends a suspension by setting the points to the exit value, not to zero. With 12 points and an
// exit value of 5, 7 are withdrawn, and for a machine its address receives a bonus of 7. AEntree
// is a private copy, stored back under ANumero.
void TBlackListageClientServeur::Liberer(uint32_t ANumero, TypeIPPosteConnecte AEntree,
                                         bool AMajDate, StringView ARaison) {
  const TypeGenreEntiteABlacklister genre = GenreDe(AEntree);
  const uint32_t sortie = static_cast<uint32_t>(FValeurSortieBlacklistage[Rang(genre)]);
  // Computed before PointBlackList is overwritten; an entry at or under the exit value withdraws
  // nothing, where a plain unsigned subtraction would wrap.
  const uint32_t retires = AEntree.PointBlackList > sortie ? AEntree.PointBlackList - sortie : 0;
  AEntree.EnBlackListe = false;
  AEntree.PointBlackList = sortie;
  if (AMajDate) AEntree.TickcountDernierEvenement = MaintenantTick();
  FTableBlackListageCSIP->ModifierArticle(ANumero, AEntree);
  TracerApplication(kSortieBlacklist, TypeSens::Bonus, retires, AEntree);
  // The machine's address may have counted the same failures, so it gets the same points back. If
  // the address is itself suspended, AppliquerPoints ignores this bonus.
  if (genre == EntiteMachine)
    AppliquerMalusOuBonus(AEntree.IP, u"", retires, TypeSens::Bonus, EntiteIP, AMajDate,
                          {kSortieBlacklist, ARaison});
  JournaliserEvenement(AEntree, ChargerChaine(BlackListageClientServeur_RS_Deblacklistage),
                       ARaison);
}

// Looks at a single entry, the oldest. Unforced, it goes only when its age exceeds the retention
// delay; forced, it goes at any age, even while suspended. The result tells whether an entry was
// removed.
bool TBlackListageClientServeur::SupprimerEnregistrementPlusAncien(bool AForcer) {
  const uint32_t numero = FTableBlackListageCSIP->PlusAncien();
  if (numero == 0) return false;
  const TypeIPPosteConnecte entree = FTableBlackListageCSIP->LireOuErreur(numero);
  if (!AForcer && MaintenantTick() - entree.TickcountDernierEvenement <=
                      FReglages.DelaiDePermanenceDansLaBlackListe)
    return false;
  Oublier(numero, entree,
          AForcer ? u"SupprimerEnregistrementPlusAncien (Forcer)"
                  : u"SupprimerEnregistrementPlusAncien ()");
  return true;
}

void TBlackListageClientServeur::Oublier(uint32_t ANumero, const TypeIPPosteConnecte& AEntree,
                                         StringView ACause) {
  TracerSuppression(ACause, AEntree);
  // A machine's points were counted on its address too.
  if (GenreDe(AEntree) == EntiteMachine) {
    // Written straight to the table rather than through AppliquerPoints, so the address keeps its
    // date and its suspension state and only its points fall. The floor is zero: 3 points less 5
    // give 0.
    if (const uint32_t adresse = FTableBlackListageCSIP->Chercher(AEntree.IP, u""); adresse != 0) {
      TypeIPPosteConnecte entree = FTableBlackListageCSIP->LireOuErreur(adresse);
      const uint32_t points = AEntree.PointBlackList;
      entree.PointBlackList = entree.PointBlackList > points ? entree.PointBlackList - points : 0;
      FTableBlackListageCSIP->ModifierArticle(adresse, entree);
      TracerApplication(ACause, TypeSens::Bonus, points, entree);
    }
  }
  FTableBlackListageCSIP->SupprimerArticle(ANumero);
}

void TBlackListageClientServeur::PurgerBlackList() {
  const int64_t maintenant = MaintenantTick();
  for (uint32_t numero : FTableBlackListageCSIP->NumerosParAge()) {
    TypeIPPosteConnecte entree;
    // A number can lose its entry during the loop: releasing a machine may add an entry for its
    // address, and VerifierTailleTable may then drop the oldest one. Such a number is passed over.
    if (!FTableBlackListageCSIP->LireArticle(numero, entree)) continue;
    const int64_t age = maintenant - entree.TickcountDernierEvenement;
    // Retention is tested first, so an entry past it is forgotten even while suspended. The
    // release keeps the old dates, by its false argument.
    if (age > FReglages.DelaiDePermanenceDansLaBlackListe)
      Oublier(numero, entree, u"PurgerBlacklist ()");
    else if (entree.EnBlackListe && age > FDelaiSortieBlackList[Rang(GenreDe(entree))])
      Liberer(numero, entree, false, ChargerChaine(BlackListageClientServeur_RS_PurgeBlacklist));
  }
  // Releases and removals change only the table, so the filter's map is built again from the
  // entries still suspended.
  ReconstruireAssocAdressesIpSuspendues();
}

// Replaces the whole table, so points, suspension counts and dates all go, without a release
// notice for each entry. The declared events and the settings are kept.
void TBlackListageClientServeur::EffacerBlacklist() {
  FTableBlackListageCSIP = CreerPossede<TXiIPPosteConnecte>();
  // Without this the filter would keep the map of addresses that the table no longer holds.
  ReconstruireAssocAdressesIpSuspendues();
  Tracer(u"Effacement de la blacklist");
}

bool TBlackListageClientServeur::EstDansListe(const TBytes& AIp,
                                              TypeParametreSecuriteClientServeur AGenre) const {
  // The list of the mode not in use answers true for every address: by prohibition all are
  // controlled, by permission all are forbidden. EstUneIpInterdite therefore tells something only
  // by prohibition, the one case where EstAutorise asks it.
  if (AGenre == ParametreSecurite_AdresseControlee && FReglages.GererParInterdiction) return true;
  if (AGenre == ParametreSecurite_AdresseInterdite && !FReglages.GererParInterdiction) return true;
  // The function takes the index of the last block, so an empty list passes -1.
  const std::vector<TypeBlocIp>& blocs = FBlocsIpBlacklistage[AGenre];
  return EstDansBlocsIp(blocs, static_cast<int32_t>(blocs.size()) - 1, AIp);
}

bool TBlackListageClientServeur::EstUneIpAutorisee(const TBytes& AIp) const {
  return EstDansListe(AIp, ParametreSecurite_AdresseControlee);
}

bool TBlackListageClientServeur::EstUneIpPrivilegiee(const TBytes& AIp) const {
  return EstDansListe(AIp, ParametreSecurite_AdressePrivilegiee);
}

bool TBlackListageClientServeur::EstUneIpInterdite(const TBytes& AIp) const {
  return EstDansListe(AIp, ParametreSecurite_AdresseInterdite);
}

// A filtered server kind must come from its own list. A filtered client kind is refused only from
// the addresses of a filtered server kind that is closed to it. An address of the data servers'
// list can thus be accepted for a data server and refused for a client. A kind in neither set
// passes.
bool TBlackListageClientServeur::EstUneIPDuGenreAutorisee(
    const TBytes& AIp, TypeParametreSecuriteClientServeur AGenre) const {
  if (!FReglages.FiltrageDesApplications) return true;
  // A server of a filtered kind connects from its own list.
  if (Contient(FServeursFiltrables, AGenre)) return EstDansListe(AIp, AGenre);
  if (!Contient(FClientsFiltrables, AGenre)) return true;
  for (int genre = 0; genre < static_cast<int>(FBlocsIpBlacklistage.size()); ++genre) {
    const auto serveur = static_cast<TypeParametreSecuriteClientServeur>(genre);
    if (Contient(FServeursFiltrables, genre) &&
        FReglages.InterdictionApplication.EstInterdit(AGenre, serveur) &&
        EstDansListe(AIp, serveur))
      return false;
  }
  return true;
}

bool TBlackListageClientServeur::ConnexionClientDuGenreAutorisee(TypeGenreApplicationVesk AGenre,
                                                                 const TBytes& AIp) const {
  // With no address there is nothing to compare, so the connection passes before its kind is even
  // looked at.
  if (AIp.empty()) return true;
  using enum TypeGenreApplicationVesk;
  // The first group must stay within the kinds GenreListe knows, or the call would raise.
  // Administration kinds pass without any list, and a kind not named here is refused rather than
  // raising.
  switch (AGenre) {
    case GAI_Client:
    case GAI_ServeurDonnees:
    case GAI_Vevezo:
    case GAI_ServeurHttp:
    case GAI_ServiceWeb:
    case GAI_ClientEchangeData:
      return EstUneIPDuGenreAutorisee(AIp, GenreListe(AGenre));
    case GAI_AdminServeurDonnees:
    case GAI_AdminVevezo:
    case GAI_AdminServeurHttp:
    case GAI_AdminControleur:
    case GAI_AdminServiceWeb:
    case GAI_AdminClientEchangeData:
      return true;
    default:
      return false;
  }
}

// Closes the addresses of APrivilege to the kind AInterdiction. The arguments are turned round to
// match EstInterdit, which takes the refused kind first. It has effect only while application
// filtering is on and both kinds are in the filtered sets.
void TBlackListageClientServeur::InterdireApplication(
    TypeParametreSecuriteClientServeur APrivilege,
    TypeParametreSecuriteClientServeur AInterdiction) {
  FReglages.InterdictionApplication.SetInterdit(AInterdiction, APrivilege, true);
}

// Tells whether the lists leave some address able to connect. By permission, at least one
// controlled or privileged block is needed. By prohibition, the one case refused is a single
// forbidden block of 0 bits, which covers the whole address range, with no privileged block to
// make an exception.
bool TBlackListageClientServeur::ControlerCoherenceParametres() const {
  const auto& privilegiees = FBlocsIpBlacklistage[ParametreSecurite_AdressePrivilegiee];
  if (!FReglages.GererParInterdiction)
    return !FBlocsIpBlacklistage[ParametreSecurite_AdresseControlee].empty() ||
           !privilegiees.empty();
  const auto& interdites = FBlocsIpBlacklistage[ParametreSecurite_AdresseInterdite];
  return !privilegiees.empty() || interdites.size() != 1 || interdites[0].NombreBits != 0;
}

void TBlackListageClientServeur::ReconstruireAssocAdressesIpParamSec() {
  if (!FFiltreSockets) return;
  // The addresses accepted in spite of a refusal: the privileged ones and, while applications are
  // filtered, the lists of each filtered kind.
  std::vector<TypeBlocIp> autorises = FBlocsIpBlacklistage[ParametreSecurite_AdressePrivilegiee];
  if (FReglages.FiltrageDesApplications)
    for (int genre = 0; genre < static_cast<int>(FBlocsIpBlacklistage.size()); ++genre)
      if (Contient(FServeursFiltrables | FClientsFiltrables, genre))
        autorises = FusionnerBlocsIp(autorises, FBlocsIpBlacklistage[genre]);
  // By permission the settings name who may enter, so the refused blocks are all the others, the
  // complement of the controlled list.
  const std::vector<TypeBlocIp> refuses =
      FReglages.GererParInterdiction
          ? FBlocsIpBlacklistage[ParametreSecurite_AdresseInterdite]
          : ComplementBlocsIp(FBlocsIpBlacklistage[ParametreSecurite_AdresseControlee]);
  // The right-hand map prevails where both cover an address, as in TransmettreAuFiltre, so an
  // accepted block at tick 0 overrides a permanent refusal. Swapping the operands would refuse
  // privileged addresses.
  FAssocAdressesIpParamSec = TypeAssocAdresseIpTickcount::CreerAssocSimple(
                                 refuses, TypeAssocAdresseIpTickcount::kTickRefusPermanent) *
                             TypeAssocAdresseIpTickcount::CreerAssocSimple(autorises, 0);
  FAssocAdressesIpSuspendues.NettoyerSiNecessaire(FProchainNettoyageAdressesIpSuspendues);
  TransmettreAuFiltre();
}

void TBlackListageClientServeur::AjouterAssocIpSuspendue(const TypeIPPosteConnecte& AEntree,
                                                         bool AEnBoucle) {
  // Machine entries stay out of the map, which is keyed by address alone: refusing the address
  // would also shut out the other machines behind it.
  if (!FFiltreSockets || AEntree.IP.empty() || GenreDe(AEntree) == EntiteMachine) return;
  // In a loop the caller starts from an empty map and transmits once at the end, so cleaning and
  // sending for each entry are skipped.
  if (!AEnBoucle)
    FAssocAdressesIpSuspendues.NettoyerSiNecessaire(FProchainNettoyageAdressesIpSuspendues);
  // An IPv6 client is refused with its /72.
  TypeBlocIp bloc;
  // The length is the smaller of the address size and 72 bits: 4 bytes give 32, the single
  // address, while 16 bytes give 72 instead of 128, so the filter also refuses the neighbours in
  // that block.
  bloc.InitDepuisSuffixe(
      AEntree.IP, std::min(8 * static_cast<int32_t>(AEntree.IP.size()), kBitsBlocSuspenduMax));
  // The map holds the tick at which the refusal ends, not a mere mark: a last event at 5000 with a
  // delay of 1000 gives 6000. It uses the same delay as EstSuspendue for an address, so the two
  // agree.
  const int64_t liberation =
      AEntree.TickcountDernierEvenement + FDelaiSortieBlackList[Rang(EntiteIP)];
  // Keeps the earliest release tick, the first moment at which a cleaning can have something to
  // remove.
  FProchainNettoyageAdressesIpSuspendues =
      std::min(FProchainNettoyageAdressesIpSuspendues, liberation);
  FAssocAdressesIpSuspendues = FAssocAdressesIpSuspendues *
                               TypeAssocAdresseIpTickcount::CreerAssocSimple({bloc}, liberation);
  if (!AEnBoucle) TransmettreAuFiltre();
}

void TBlackListageClientServeur::ReconstruireAssocAdressesIpSuspendues() {
  if (!FFiltreSockets) return;
  FAssocAdressesIpSuspendues = {};
  // Put back to the permanent tick together with the emptied map, so that the minimum taken in
  // AjouterAssocIpSuspendue starts from the first entry added and not from an old deadline.
  FProchainNettoyageAdressesIpSuspendues = TypeAssocAdresseIpTickcount::kTickRefusPermanent;
  for (uint32_t numero : FTableBlackListageCSIP->NumerosSuspendus())
    AjouterAssocIpSuspendue(FTableBlackListageCSIP->LireOuErreur(numero), true);
  TransmettreAuFiltre();
}

void TBlackListageClientServeur::TransmettreAuFiltre() {
  // The parameters' map on the right: a privileged address is never refused for a suspension.
  FFiltreSockets->SetAssoc(FAssocAdressesIpSuspendues * FAssocAdressesIpParamSec);
}

void TBlackListageClientServeur::JournaliserEvenement(const TypeIPPosteConnecte& AEntree,
                                                      StringView ATitre, StringView ARaison) {
  // An entry absent from the table is not announced, so callers must store it first.
  if (!FJournalEvenements ||
      FTableBlackListageCSIP->Chercher(AEntree.IP, AEntree.IdentifiantMachine) == 0)
    return;
  const String concerne =
      AEntree.IdentifiantMachine.empty()
          ? Format(ChargerChaine(BlackListageClientServeur_RS_ConcerneAdresse), {Texte(AEntree.IP)})
          : Format(ChargerChaine(BlackListageClientServeur_RS_ConcerneSession),
                   {AEntree.IdentifiantMachine, Texte(AEntree.IP)});
  FJournalEvenements->AjouterEvenement({u"SECURITE"}, 1,
                                       Format(u"%s - %s (%s)", {ATitre, ARaison, concerne}));
}

void TBlackListageClientServeur::TracerApplication(StringView ACause, TypeSens ASens,
                                                   uint32_t AValeur,
                                                   const TypeIPPosteConnecte& AEntree) {
  // A change of 0 points leaves no trace line. A release that withdraws nothing is therefore
  // missing from the trace, though it still reaches the event journal.
  if (AValeur == 0) return;
  const bool machine = GenreDe(AEntree) == EntiteMachine;
  Tracer(Format(
      u"Suite à \"%s\", on a appliqué un %s de %d sur %s \"%s - %s\". Cette entité %s. Son nombre "
      u"de points de blacklistage est de %d. Sa date de dernier enregistrement est %s. Elle a été "
      u"suspendue en tout %d fois",
      {ACause, ASens == TypeSens::Malus ? u"malus" : u"bonus", int64_t{AValeur},
       machine ? u"le poste" : u"l'IP", Texte(AEntree.IP), AEntree.IdentifiantMachine,
       AEntree.EnBlackListe ? u"est suspendue" : u"n'est pas suspendue",
       int64_t{AEntree.PointBlackList}, TickEnIso8601(AEntree.TickcountDernierEvenement),
       int64_t{AEntree.NombreSuspension}}));
}

// Called by Oublier before the removal, so the line gives the points and date the entry had at the
// end.
void TBlackListageClientServeur::TracerSuppression(StringView ACause,
                                                   const TypeIPPosteConnecte& AEntree) {
  Tracer(
      Format(u"Suite à \"%s\", on a supprimé %s \"%s - %s\". Point blacklistage = %d ; Date "
             u"dernier enregistrement : %s",
             {ACause, GenreDe(AEntree) == EntiteMachine ? u"le poste" : u"l'IP", Texte(AEntree.IP),
              AEntree.IdentifiantMachine, int64_t{AEntree.PointBlackList},
              TickEnIso8601(AEntree.TickcountDernierEvenement)}));
}

void TBlackListageClientServeur::Tracer(StringView ALigne) {
  // The option is read for each line, so switching it takes effect at once, provided that a
  // journal was created at construction.
  if (FJournalBlackListage && OptionsCommunProduits().ActiverTraceBlacklistage)
    FJournalBlackListage->Tracer(ALigne);
}

// Displaying the table changes it: the purge comes first, so that entries past their delay are
// released or forgotten rather than shown, and the filter is brought up to date with them.
String TBlackListageClientServeur::ProduireChainePourAffichageHTMLBlackListIP() {
  PurgerBlackList();
  String html =
      u"<TABLE cellspacing=\"0\" cellpadding=\"0\"><TR align=center>"
      u"<TD class=titre width=74px>Heure</TD><TD class=titre width=240px>IP</TD>"
      u"<TD class=titre width=34px>Etat</TD><TD class=titre width=48px>Nb. sus.</TD>"
      u"<TD class=titreborddroit width=48px>Points</TD></TR>";
  for (uint32_t numero : FTableBlackListageCSIP->NumerosParAge()) {
    // The numbers come from the table just before, and nothing in the loop changes it, so the
    // pointer is used without a test and the reference stays valid for the row.
    const TypeIPPosteConnecte& entree = *FTableBlackListageCSIP->Contenu(numero);
    String adresse = Texte(entree.IP);
    if (!entree.IdentifiantMachine.empty()) adresse += u" - " + entree.IdentifiantMachine;
    // The machine identifier is free text, so the address column is escaped before it enters the
    // page. The other columns hold only a time, counts and fixed markup.
    html +=
        u"<TR><TD class=contenubordgauche>" +
        FormatDateTime(u"hh':'nn':'ss", TickEnDateTime(entree.TickcountDernierEvenement, false)) +
        u"</TD><TD class=contenu>" + EchapperTexteXml(adresse, true) + u"</TD>" +
        (entree.EnBlackListe ? u"<TD align=\"center\" bgcolor=\"#FF0000\" class=contenu>S</TD>"
                             : u"<TD class=contenu>&nbsp;</TD>") +
        u"<TD align=\"center\" class=contenu>" +
        DepuisUtf8(std::to_string(entree.NombreSuspension)) +
        u"</TD><TD align=\"center\" class=contenuborddroit>" +
        DepuisUtf8(std::to_string(entree.PointBlackList)) + u"</TD></TR>";
  }
  return html + u"</TABLE>";
}
