/*
 * Decides from two tables, one keyed by identifier and one by TCP address, whether a login may go
 * ahead, and counts how logins end. Both public entry points first run the cleaning, then treat
 * the address before the identifier with the same template code; a caller without a TCP address
 * touches the identifier table alone. An entry must have been admitted before an attempt can be
 * counted on it. The two tables share one deadline, which new entries and counted attempts may
 * lower and which the cleaning rebuilds.
 */
#include "relay/authentification/BlacklistageAdminServeur.h"

#include <algorithm>
#include <vector>

#include "CommunProduits/Application/UtilitaireInfoProtection.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Fichiers/KzPath.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Transports/AdresseIp.h"
#include "relay/connexions/InformationsConnexion.h"
#include "relay/journaux/JournalJson.h"
#include "relay/journaux/ThreadJournalAsync.h"

namespace {

constexpr char16_t kFormatBlacklistage[] =
    u"Poste blacklisté %0:d minutes (%1:s). Informations sur le poste :";

// These two overloads let the template code turn either kind of key into the text kept in the
// entry and written to the journal.
String TexteDeClef(const TGUID& AClef) { return AClef.Texte(); }
const String& TexteDeClef(const String& AClef) { return AClef; }

}  // namespace

String DescriptionItineraire(const TypeItineraire& AItineraire) {
  String description;
  for (size_t i = 0; i < AItineraire.size(); ++i)
    description += Format(
        u"%d - %s\r\n",
        {static_cast<int64_t>(i), RefJsonObjectEnChaine(AItineraire[i].GetInfoProtection())});
  return description;
}

String AdresseSourceTcp(const TypeItineraire& AItineraire) {
  IPtr<IRefJsonObject> canal;
  TBytes adresse;
  if (!InfoProtectionCanalClient(AItineraire, canal) ||
      !TUtilitaireInfoProtection::TryGetAdresseIp(canal, adresse) || adresse.empty())
    return {};
  return AdresseIpEnTexte(adresse, fiCompresse);
}

TBlacklistageAdminServeur::TBlacklistageAdminServeur(
    IPtr<IAdminJournalEvenement> AJournalOperations, StringView ARepertoireJournaux)
    : TImplemente(true),
      FJournalOperations(std::move(AJournalOperations)),
      FJournal(CreerReference<IJournal, TJournalJson>(
          u"BlacklistageAdmin",
          CombinerChemin(ARepertoireJournaux, u"BlacklistageAdmin/*.log", false), pQuotidien)) {
  FJournal->AjouterPurgateur(CreerReference<IPurgateur, TPurgateurTailleTotale>(kTailleMaxKo));
  FJournal->Activer(true);
}

void TBlacklistageAdminServeur::Noter(StringView AMessage,
                                      const TypeInfoDemandeAuthentification& AInfo,
                                      bool AAvecCompte) {
  IPtr<IJournalObject> entree =
      FJournal->NouvelleEntree(lnInformation, AMessage, u"Poste", AInfo.StrIdBlacklistage);
  if (AAvecCompte)
    entree->Ajouter(u"Echecs", AInfo.NbEchecs)
        .Ajouter(u"SeuilBlacklistage", AInfo.SeuilBlacklistage);
  entree->Ecrire();
}

// Lowers the shared deadline to the first tick at which this entry can change state. With a last
// login at tick 1000000, an entry under its threshold gives 2800000 (forgotten); a blacklisted one
// with the initial wait gives 1180000 (released).
void TBlacklistageAdminServeur::NoterEcheance(const TypeInfoDemandeAuthentification& AInfo) {
  FProchaineEcheance = std::min(FProchaineEcheance, AInfo.TickDernierLogin + kDelaiOubliMs);
  if (AInfo.NbEchecs >= AInfo.SeuilBlacklistage)
    FProchaineEcheance =
        std::min(FProchaineEcheance, AInfo.TickDernierLogin + AInfo.DureeBlacklistage);
}

void TBlacklistageAdminServeur::Nettoyer() {
  const int64_t maintenant = MaintenantTick();
  if (maintenant <= FProchaineEcheance) return;
  // Reset before the walks, because the deadline is rebuilt from the entries that survive them.
  // Both tables have to be walked each time: skipping one would lose its deadlines.
  FProchaineEcheance = INT64_MAX;
  Nettoyer(FPostes, maintenant);
  Nettoyer(FSources, maintenant);
}

template <class Clef>
void TBlacklistageAdminServeur::Nettoyer(TypeDictionnaire<Clef>& ADictionnaire,
                                         int64_t AMaintenant) {
  for (auto it = ADictionnaire.begin(); it != ADictionnaire.end();) {
    TypeInfoDemandeAuthentification& info = it->second;
    // Forgetting is tested before release. Waits run 3, 6, 12, 24, then 30 minutes (48 capped);
    // since 30 minutes is also the forgetting delay, an entry at the longest wait is erased here
    // instead of released, and its machine starts again as new.
    if (AMaintenant > info.TickDernierLogin + kDelaiOubliMs) {
      Noter(u"Oublie méfait du poste", info, false);
      it = ADictionnaire.erase(it);
      continue;
    }
    if (info.NbEchecs >= info.SeuilBlacklistage &&
        AMaintenant > info.TickDernierLogin + info.DureeBlacklistage) {
      // Failures are kept and the threshold is set just above them, so a single new failure
      // blacklists again. After 3 failures with threshold 3, the threshold becomes 4 and the wait
      // goes from 180000 to 360000 ms.
      info.SeuilBlacklistage = info.NbEchecs + 1;
      info.DureeBlacklistage = std::min(info.DureeBlacklistage * 2, kDureeMaxMs);
      Noter(u"Sortie blacklist", info, false);
      Noter(u"Sortie du poste de la blacklist", info, true);
    }
    NoterEcheance(info);
    ++it;
  }
}

template <class Clef>
bool TBlacklistageAdminServeur::Admettre(TypeDictionnaire<Clef>& ADictionnaire, const Clef& AClef,
                                         int32_t ASeuilInitial, const TypeItineraire& AItineraire) {
  const auto it = ADictionnaire.find(AClef);
  if (it != ADictionnaire.end()) {
    TypeInfoDemandeAuthentification& info = it->second;
    if (info.NbEchecs >= info.SeuilBlacklistage) {
      // The wait is not lengthened: TickDernierLogin stays.
      Noter(u"Poste refusé", info, true);
      return false;
    }
    // The deadline need not be noted again: a later tick only pushes this entry's forgetting back,
    // and a deadline that is too early costs one walk for nothing.
    info.TickDernierLogin = MaintenantTick();
    return true;
  }
  // Built before the capacity test so that a refusal for lack of room can be journaled as well; in
  // that case the entry is not kept.
  TypeInfoDemandeAuthentification info{
      TexteDeClef(AClef), DescriptionItineraire(AItineraire), 0, ASeuilInitial, MaintenantTick(),
      kDureeInitialeMs};
  if (ADictionnaire.size() >= kNombreMaxPostes) {
    Noter(u"Poste refusé", info, true);
    return false;
  }
  IPtr<IJournalObject> entree =
      FJournal->NouvelleEntree(lnInformation, u"Nouveau poste", u"Poste", info.StrIdBlacklistage);
  entree->Ajouter(u"Itineraire", info.StrInfoItineraire);
  entree->Ecrire();
  NoterEcheance(info);
  ADictionnaire.emplace(AClef, std::move(info));
  return true;
}

bool TBlacklistageAdminServeur::PeutDemanderAuthentification(const TGUID& AIdBlacklistage,
                                                             const TypeItineraire& AItineraire) {
  Nettoyer();
  // A refused address ends the matter before the identifier is looked up, so a caller that changes
  // identifiers behind it does not fill the identifier table.
  const String source = AdresseSourceTcp(AItineraire);
  if (!source.empty() && !Admettre(FSources, source, kSeuilInitialSource, AItineraire))
    return false;
  return Admettre(FPostes, AIdBlacklistage, kSeuilInitial, AItineraire);
}

template <class Clef>
void TBlacklistageAdminServeur::Enregistrer(TypeDictionnaire<Clef>& ADictionnaire,
                                            const Clef& AClef, bool ASucces) {
  const auto it = ADictionnaire.find(AClef);
  if (it == ADictionnaire.end()) return;
  TypeInfoDemandeAuthentification& info = it->second;
  // A success does not erase failures; it raises the threshold by one while that stays below
  // failures plus 3. With 1 failure and threshold 3, a success gives 4 and the next one changes
  // nothing; with no failure, 3 stays 3.
  if (!ASucces)
    ++info.NbEchecs;
  else if (info.SeuilBlacklistage < info.NbEchecs + kEcartMaxSeuil)
    ++info.SeuilBlacklistage;
  // The wait and the forgetting delay both run from this tick, so it must be set before the
  // deadline is noted.
  info.TickDernierLogin = MaintenantTick();
  Noter(ASucces ? u"Login réussi" : u"Echec login", info, true);
  NoterEcheance(info);
  if (info.NbEchecs >= info.SeuilBlacklistage && FJournalOperations)
    FJournalOperations->AjouterEvenement(
        {u"SECURITE"}, 1,
        Format(kFormatBlacklistage, {info.DureeBlacklistage / 60000, info.StrIdBlacklistage}) +
            u"\r\n" + info.StrInfoItineraire);
}

void TBlacklistageAdminServeur::EnregistrerTentative(const TGUID& AIdBlacklistage,
                                                     const TypeItineraire& AItineraire,
                                                     bool ASucces) {
  Nettoyer();
  const String source = AdresseSourceTcp(AItineraire);
  if (!source.empty()) Enregistrer(FSources, source, ASucces);
  Enregistrer(FPostes, AIdBlacklistage, ASucces);
}
