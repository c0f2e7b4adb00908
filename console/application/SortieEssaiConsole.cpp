/*
 * Writes test events as lines through one state, built at first use, which holds whether the
 * output is on and where the lines go. The reporting functions ask Sortie for it and do nothing
 * when it is off. LigneEssai is the single way out: the states, the form handlers and the captures
 * pass through it. DefinirSortieEssai replaces the state, or clears it so that the next use builds
 * it again.
 */
#include "console/application/SortieEssaiConsole.h"

#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <utility>

#include "CommunProduits/Affichage/Plateforme/Controles.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Plateforme/Editions.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Execution/LigneDeCommande.h"

namespace {

struct TSortieEssai {
  bool Active = false;
  std::function<void(const std::string&)> Sortie;
  std::string DossierCaptures;
  std::map<std::string, std::string, std::less<>> Etats;
};

std::optional<TSortieEssai>& Etat() {
  static std::optional<TSortieEssai> etat;
  return etat;
}

// Read from the command line at the first use. The folder is the parameter after the switch,
// read as is: ValeurParam takes an absolute path for an option.
TSortieEssai& Sortie() {
  std::optional<TSortieEssai>& etat = Etat();
  if (etat) return *etat;
  etat.emplace();
  etat->Active = TLigneDeCommande::ParametrePresent(u"SortieEssai");
  if (!etat->Active) return *etat;
  // Stops one short of ParamCount because the folder is read at i + 1: with three parameters, i
  // ends at 2. A switch in last place is thus ignored, and of several the last one wins.
  for (int32_t i = 1; i < TLigneDeCommande::ParamCount(); ++i)
    if (TLigneDeCommande::IemeParametreEst(i, u"CapturesEssai"))
      etat->DossierCaptures = EnUtf8(TLigneDeCommande::ParamStr(i + 1));
  etat->Sortie = [](const std::string& ALigne) {
    std::fputs((ALigne + "\n").c_str(), stdout);
    std::fflush(stdout);
  };
  return *etat;
}

// What kind of field the focused control is: never its text.
const char* GenreSaisie(const TWinControl& AControle) {
  if (const auto* edition = dynamic_cast<const TCustomEdit*>(&AControle))
    if (edition->GetPasswordChar() != 0) return "mot de passe";
  return dynamic_cast<const TCustomEditionTexte*>(&AControle) ? "texte" : "autre";
}

// Screen's handlers: the screen is no object, the methods need one.
struct TSuiviFicheActive {
  void Changee(TObject*) {
    const TCustomForm* fiche = Screen()->GetActiveForm();
    if (!fiche) return;
    // EtatEssai writes nothing when the caption is the one last told, whereas DireSaisie writes
    // its line each time.
    EtatEssai("fiche", "fiche " + EnUtf8(fiche->GetCaption()));
    DireSaisie();
  }
  // Keys go to the focused control once its form is the active one: told when both hold.
  void DireSaisie(TObject* = nullptr) {
    const TCustomForm* fiche = Screen()->GetActiveForm();
    const TWinControl* controle = Screen()->GetActiveControl();
    if (fiche && controle)
      LigneEssai("saisie " + EnUtf8(fiche->GetCaption()) + " " + GenreSaisie(*controle));
  }
};

}  // namespace

bool SortieEssaiActive() { return Sortie().Active; }

bool EtatEssai(std::string_view ACle, std::string_view ALigne) {
  TSortieEssai& sortie = Sortie();
  if (!sortie.Active) return false;
  // A new key is written at once. Under one key, the lines a, a, b, a give three lines out: the
  // second is skipped, and the last is written because only the previous line is remembered.
  const auto [place, nouveau] = sortie.Etats.try_emplace(std::string(ACle), ALigne);
  if (!nouveau && place->second == ALigne) return false;
  place->second = ALigne;
  LigneEssai(ALigne);
  return true;
}

void LigneEssai(std::string_view ALigne) {
  const TSortieEssai& sortie = Sortie();
  if (!sortie.Active) return;
  // One event, one line, whatever a name holds.
  std::string ligne(ALigne);
  for (char& c : ligne)
    if (c == '\n' || c == '\r') c = ' ';
  sortie.Sortie(ligne);
}

void LigneEssai(std::string_view ADebut, StringView AFin) {
  if (SortieEssaiActive()) LigneEssai(std::string(ADebut) + EnUtf8(AFin));
}

void SuivreFicheActiveEssai() {
  // Static, because Screen's handlers keep its address after this function returns.
  static TSuiviFicheActive suivi;
  if (!SortieEssaiActive()) return;
  Screen()->OnActiveFormChange = TNotifyEvent(&suivi, &TSuiviFicheActive::Changee);
  Screen()->OnActiveControlChange = TNotifyEvent(&suivi, &TSuiviFicheActive::DireSaisie);
}

void SuivrePressionsRefuseesEssai() {
  if (SortieEssaiActive()) DefinirSuiviPressionsRefusees([] { LigneEssai("clic refuse"); });
}

void CaptureEssai(TWinControl& AFenetre, std::string_view ANom) {
  const TSortieEssai& sortie = Sortie();
  if (!sortie.Active || sortie.DossierCaptures.empty()) return;
  std::string nom(ANom);
  // A slash or a space becomes "_", so "page 1/b" gives "page_1_b". The cast is needed because
  // isalnum does not accept the negative values that UTF-8 bytes can have in a char.
  for (char& c : nom)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') c = '_';
  const bool ecrite =
      EnregistrerCapturePng(AFenetre, DepuisUtf8(sortie.DossierCaptures + "/" + nom));
  LigneEssai((ecrite ? "capture " : "capture impossible ") + nom);
}

void DefinirSortieEssai(std::function<void(const std::string&)> ASortie,
                        std::string ADossierCaptures) {
  std::optional<TSortieEssai>& etat = Etat();
  if (!ASortie) {
    etat.reset();
    return;
  }
  // The output is on whatever the command line says, and the states start empty, so each key is
  // told afresh.
  etat.emplace(TSortieEssai{true, std::move(ASortie), std::move(ADossierCaptures), {}});
}
