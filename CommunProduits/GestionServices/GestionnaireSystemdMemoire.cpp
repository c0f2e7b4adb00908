/*
 * Imitates systemd in memory, with units that change state as the clock advances. Commande records
 * the request and starts a transition; no timer completes it, so Avancer brings a unit up to date
 * whenever Commande or LireEtat touches it. The set of units comes from the service files on disk,
 * read at "daemon-reload".
 */
#include "CommunProduits/GestionServices/GestionnaireSystemdMemoire.h"

#include <filesystem>

#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Plateforme/DossiersExecution.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"

namespace {

constexpr uint32_t kUniteInconnue = CodesErreur::ErrnoSansCorrespondance | 5;

String NomUnite(const String& AArgument) {
  return AArgument.ends_with(u".service") ? AArgument.substr(0, AArgument.size() - 8) : AArgument;
}

}  // namespace

// Started at tick 1000 with DureeDemarrageMs at 200, a unit is still "activating" at 1199 and
// "active" from 1200. A negative duration leaves the transition pending for good.
void TGestionnaireSystemdMemoire::Avancer(TUnite& AUnite) {
  const int64_t ecoule = MaintenantTick() - AUnite.Debut;
  if (AUnite.EtatActif == u"activating" && AUnite.DureeDemarrageMs >= 0 &&
      ecoule >= AUnite.DureeDemarrageMs)
    AUnite.EtatActif = u"active";
  if (AUnite.EtatActif == u"deactivating" && AUnite.DureeArretMs >= 0 &&
      ecoule >= AUnite.DureeArretMs)
    AUnite.EtatActif = u"inactive";
}

uint32_t TGestionnaireSystemdMemoire::Commande(const std::vector<String>& AArguments,
                                               String& AErreur) {
  AErreur.clear();
  // Recorded before the checks, so refused commands appear too.
  Commandes.push_back(AArguments);
  if (!SystemdPresent) return CodesErreur::FichierIntrouvable;
  if (AArguments.empty()) return CodesErreur::ErrnoSansCorrespondance | 1;
  const String& verbe = AArguments.front();
  if (verbe == u"daemon-reload") {
    const std::filesystem::path dossier(EnUtf8(CheminSysteme(u"/etc/systemd/system")));
    // Built apart, then swapped in: known units keep their state, new files get a default unit,
    // and units whose file has gone disappear. A folder that cannot be opened gives an empty set.
    std::map<String, TUnite> unites;
    std::error_code erreur;
    for (const auto& entree : std::filesystem::directory_iterator(dossier, erreur)) {
      if (entree.path().extension() != ".service") continue;
      const String nom = DepuisUtf8(entree.path().stem().string());
      const auto connue = Unites.find(nom);
      unites[nom] = connue != Unites.end() ? connue->second : TUnite();
    }
    Unites = std::move(unites);
    return 0;
  }
  // The unit is the last argument, after options such as "--no-block".
  const auto unite = Unites.find(NomUnite(AArguments.back()));
  if (unite == Unites.end()) {
    AErreur = u"Failed to " + verbe + u" " + AArguments.back() + u": Unit not found.";
    return kUniteInconnue;
  }
  TUnite& u = unite->second;
  // Brought up to date first, so the verb is judged against the state at this moment.
  Avancer(u);
  if (verbe == u"enable") u.Activee = true;
  if (verbe == u"disable") u.Activee = false;
  if (verbe == u"start" && u.EtatActif != u"active") {
    u.EtatActif = u"activating";
    u.Debut = MaintenantTick();
    // With a duration of 0 the unit becomes active within the command itself.
    Avancer(u);
  }
  if (verbe == u"stop" && u.EtatActif != u"inactive") {
    u.EtatActif = u"deactivating";
    u.Debut = MaintenantTick();
    Avancer(u);
  }
  return 0;
}

bool TGestionnaireSystemdMemoire::LireEtat(StringView AUnite, TypeEtatUniteSystemd& AEtat) {
  AEtat = {};
  if (!SystemdPresent) return false;
  const auto unite = Unites.find(String(AUnite));
  // An unknown unit counts as a successful read with Trouvee false; only an absent systemd returns
  // false.
  if (unite == Unites.end()) return true;
  Avancer(unite->second);
  const TUnite& u = unite->second;
  AEtat.Trouvee = true;
  AEtat.EtatActif = u.EtatActif;
  AEtat.EtatFichier = u.Activee ? u"enabled" : u"disabled";
  AEtat.StatutSortie = u.StatutSortie;
  AEtat.DelaiDemarrageMs = u.DelaiDemarrageMs;
  AEtat.DelaiArretMs = u.DelaiArretMs;
  return true;
}
