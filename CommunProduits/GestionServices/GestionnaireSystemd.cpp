/*
 * Turns requests about units into systemctl runs and its text output into values. Commande maps
 * the run to one error code, while LireEtat passes the output to LireSortieShow, which uses
 * LireDureeSystemd for the two time limits. GestionnaireSystemd picks the implementation at each
 * call: the one set by DefinirGestionnaireSystemd, or GSystemctl when the pointer is null.
 */
#include "CommunProduits/GestionServices/GestionnaireSystemd.h"

#include <atomic>
#include <cstdlib>
#include <string>

#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/Systemctl.h"
#include "CommunProduits/Transports/DroitsWindows.h"

namespace {

class TGestionnaireSystemctl final : public IGestionnaireSystemd {
 public:
  bool Disponible() override { return SystemctlDisponible(); }
  bool Administrateur() override { return EstMembreAdministrateurs(); }

  uint32_t Commande(const std::vector<String>& AArguments, String& AErreur) override {
    AErreur.clear();
    TSortiesProcessus sorties;
    // A nonzero return means systemctl gave no result to read; its own exit status is examined
    // only after this.
    if (ExecuterSystemctl(AArguments, sorties) != 0) return CodesErreur::FichierIntrouvable;
    if (sorties.Fin.CodeSortie == 0) return 0;
    const std::string& erreurs = sorties.Erreurs;
    // Without a newline, find returns npos and substr keeps the whole text.
    AErreur = DepuisUtf8(std::string_view(erreurs).substr(0, erreurs.find('\n')));
    // The exit status sits in the low bits: status 5 gives 0x20000005.
    return CodesErreur::ErrnoSansCorrespondance | sorties.Fin.CodeSortie;
  }

  bool LireEtat(StringView AUnite, TypeEtatUniteSystemd& AEtat) override {
    TSortiesProcessus sorties;
    // The "--" ends the options, so a unit name that starts with a dash is not taken for one. An
    // unknown unit still returns true if systemctl exits with 0, and is then told by Trouvee.
    if (ExecuterSystemctl({u"show", u"-p",
                           u"LoadState,ActiveState,UnitFileState,ExecMainStatus,TimeoutStartUSec,"
                           u"TimeoutStopUSec",
                           u"--", String(AUnite) + u".service"},
                          sorties) != 0 ||
        sorties.Fin.CodeSortie != 0)
      return false;
    AEtat = LireSortieShow(sorties.Sortie);
    return true;
  }
};

TGestionnaireSystemctl GSystemctl;
std::atomic<IGestionnaireSystemd*> GGestionnaire{nullptr};

}  // namespace

// Adds up number and unit pairs: "1min 30s" gives 1 * 60000 + 30 * 1000 = 90000. One unreadable
// pair makes the whole result 0, not a partial sum.
int64_t LireDureeSystemd(std::string_view ATexte) {
  if (ATexte == "infinity") return -1;
  struct TUnite {
    std::string_view Nom;
    double Ms;
  };
  static constexpr TUnite kUnites[] = {{"us", 0.001}, {"ms", 1},      {"s", 1000},
                                       {"min", 60000}, {"h", 3600000}, {"d", 86400000}};
  double total = 0;
  while (!ATexte.empty()) {
    while (!ATexte.empty() && ATexte.front() == ' ') ATexte.remove_prefix(1);
    size_t chiffres = 0;
    while (chiffres < ATexte.size() && ((ATexte[chiffres] >= '0' && ATexte[chiffres] <= '9') ||
                                        ATexte[chiffres] == '.'))
      ++chiffres;
    if (chiffres == 0 || chiffres > 15) return 0;
    // Copied to a string because strtod needs a terminating zero, which a view does not promise.
    const double valeur = std::strtod(std::string(ATexte.substr(0, chiffres)).c_str(), nullptr);
    ATexte.remove_prefix(chiffres);
    size_t lettres = 0;
    while (lettres < ATexte.size() && ATexte[lettres] != ' ') ++lettres;
    // The unit runs to the next space, so "1min30s" has the unknown unit "min30s" and gives 0.
    const std::string_view unite = ATexte.substr(0, lettres);
    ATexte.remove_prefix(lettres);
    bool connue = false;
    for (const TUnite& u : kUnites)
      if (u.Nom == unite) {
        total += valeur * u.Ms;
        connue = true;
      }
    if (!connue) return 0;
  }
  // Fractions of a millisecond are cut: "500us" gives 0 and "1500us" gives 1.
  return static_cast<int64_t>(total);
}

// Lines may come in any order; unknown keys are ignored, and a missing key leaves its field at the
// default.
TypeEtatUniteSystemd LireSortieShow(std::string_view ASortie) {
  TypeEtatUniteSystemd etat;
  while (!ASortie.empty()) {
    const size_t fin = ASortie.find('\n');
    const std::string_view ligne = ASortie.substr(0, fin);
    ASortie.remove_prefix(fin == std::string_view::npos ? ASortie.size() : fin + 1);
    // Split at the first equals sign, so a value may contain others.
    const size_t egal = ligne.find('=');
    if (egal == std::string_view::npos) continue;
    const std::string_view cle = ligne.substr(0, egal);
    const std::string_view valeur = ligne.substr(egal + 1);
    if (cle == "LoadState") etat.Trouvee = valeur != "not-found";
    if (cle == "ActiveState") etat.EtatActif = DepuisUtf8(valeur);
    if (cle == "UnitFileState") etat.EtatFichier = DepuisUtf8(valeur);
    if (cle == "ExecMainStatus") etat.StatutSortie = std::atoi(std::string(valeur).c_str());
    if (cle == "TimeoutStartUSec") etat.DelaiDemarrageMs = LireDureeSystemd(valeur);
    if (cle == "TimeoutStopUSec") etat.DelaiArretMs = LireDureeSystemd(valeur);
  }
  return etat;
}

IGestionnaireSystemd& GestionnaireSystemd() {
  IGestionnaireSystemd* gestionnaire = GGestionnaire.load();
  return gestionnaire != nullptr ? *gestionnaire : GSystemctl;
}

void DefinirGestionnaireSystemd(IGestionnaireSystemd* AGestionnaire) {
  GGestionnaire.store(AGestionnaire);
}
