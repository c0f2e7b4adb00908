/*
 * Detects that the user has been idle for a set delay. An application input filter passes messages
 * to SurEntree, which only notes the time of the last real input, and a timer calls SurTimer,
 * which either waits out the rest of the delay or calls SurInactivite. The constructor leaves the
 * timer disabled, so the count begins with Demarrer. The delay is held in seconds, while the timer
 * and the ticks work in milliseconds.
 */
#include "console/coquille/ControleurActiviteUtilisateur.h"

#include "CommunProduits/Affichage/Noyau/Timer.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Widgets/DatesCalendrier.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"

namespace {

constexpr StringView kNoeudControleurActivite = u"ControleurActiviteUtilisateur";
constexpr StringView kDelaiControleurActivite = u"Delai";
constexpr int32_t kVersionControleurActivite = 1;
// The longest delay whose milliseconds the timer's interval holds.
constexpr int32_t kDelaiMaxControleurActivite = 4294967;

// The input filter works on the current controller, whichever made it.
TControleurActiviteUtilisateur* GControleurActiviteCourant = nullptr;

constexpr uint32_t kDernierMessageClavier = 0x0109;

// WM_MOUSEMOVE falls just below WM_LBUTTONDOWN and so stays out of both ranges; SurEntree treats
// it apart.
bool EstToucheOuClic(uint32_t AMessage) {
  return (AMessage >= WM_KEYDOWN && AMessage <= kDernierMessageClavier) ||
         (AMessage >= WM_LBUTTONDOWN && AMessage <= WM_MOUSEHWHEEL);
}

}  // namespace

TControleurActiviteUtilisateur::TControleurActiviteUtilisateur(
    IPtr<IPersistanceParametresApplicatif> AParametres, int32_t ADelai)
    : TImplemente(true), FParametres(std::move(AParametres)), FDateArmement(Maintenant()) {
  GControleurActiviteCourant = this;
  FFiltre = Application()->AjouterFiltreEntrees([](TMsg& AMessage) {
    if (GControleurActiviteCourant)
      GControleurActiviteCourant->SurEntree(AMessage.message, AMessage.lParam);
    return false;
  });
  FTimer = CreerComposant<TTimer>(nullptr);
  FTimer->SetEnabled(false);
  FTimer->OnTimer = TNotifyEvent(this, &TControleurActiviteUtilisateur::SurTimer);
  // A valid delay in the settings, read last, replaces ADelai or the default chosen here.
  if (ADelai != 0)
    FDelai = ADelai;
  else
    InitialiserDelaiParDefaut();
  LireDelai();
}

TControleurActiviteUtilisateur::~TControleurActiviteUtilisateur() {
  GControleurActiviteCourant = nullptr;
  if (Application()) Application()->RetirerFiltreEntrees(FFiltre);
  Detruire(FTimer);
}

void TControleurActiviteUtilisateur::LireDelai() {
  if (!FParametres) return;
  const TNoeudXml noeud = SelectionnerNoeud(FParametres->GetNodeRoot(), kNoeudControleurActivite);
  if (!noeud) return;
  // A file edited by hand may hold anything: a delay the timer cannot count is ignored too.
  const int32_t delai =
      TXMLUtils::ValeurInt(noeud, String(kDelaiControleurActivite) + u"/text ()", -1);
  // Zero is accepted and makes Demarrer disable the timer; a missing value reads -1 and changes
  // nothing. At the upper limit, 4294967 s gives 4294967000 ms, under the 32-bit maximum of
  // 4294967295; one second more would overflow.
  if (delai >= 0 && delai <= kDelaiMaxControleurActivite) FDelai = delai;
}

void TControleurActiviteUtilisateur::Arreter() {
  if (FTimer->GetEnabled()) FTimer->SetEnabled(false);
  FAbonne = nullptr;
}

void TControleurActiviteUtilisateur::Demarrer(
    const IPtr<IAbonneChangementPolitiqueControleActiviteUtilisateur>& AAbonne) {
  // Calling again with an unchanged delay leaves a running count alone and only replaces the
  // subscriber.
  if (FDelai != 0) {
    const uint32_t intervalle = static_cast<uint32_t>(FDelai) * 1000;
    if (FIntervalle != intervalle) {
      FIntervalle = intervalle;
      // A new interval starts the count over.
      if (FTimer->GetEnabled()) ArmerDecompte();
    }
    if (!FTimer->GetEnabled()) ArmerDecompte();
  } else {
    FTimer->SetEnabled(false);
  }
  FAbonne = AAbonne;
}

// Stores the delay but leaves a running timer as it is; the next Demarrer applies it.
void TControleurActiviteUtilisateur::SetDelai(int32_t ASecondes) {
  FDelai = ASecondes;
  if (!FParametres) return;
  TNoeudXml noeud =
      FParametres->AjouterNoeud(kNoeudControleurActivite, kVersionControleurActivite, true);
  TXMLUtils::AjouterNoeudTexte(noeud, kDelaiControleurActivite, Format(u"%d", {FDelai}));
  FParametres->EcrireFichier();
}

bool TControleurActiviteUtilisateur::EstActif() { return FTimer->GetEnabled(); }

TDateTime TControleurActiviteUtilisateur::Echeance() {
  // With a 60 s delay and the last input 40000 ms after arming, the deadline is FDateArmement plus
  // 100 s, divided by 86400 because dates count in days.
  const int64_t report = FTickDerniereEntree - FTickArmement;
  return FDateArmement + (FDelai + report / 1000.0) / 86400.0;
}

void TControleurActiviteUtilisateur::ArmerDecompte() {
  FTickArmement = Horloge().Tick();
  FTickDerniereEntree = FTickArmement;
  FDateArmement = Maintenant();
  FTimer->SetEnabled(false);
  FTimer->SetInterval(FIntervalle);
  FTimer->SetEnabled(true);
}

void TControleurActiviteUtilisateur::SurEntree(uint32_t AMessage, int64_t ALParam) {
  if (!FTimer->GetEnabled()) return;
  if (EstToucheOuClic(AMessage)) {
    FTickDerniereEntree = Horloge().Tick();
    return;
  }
  if (AMessage != WM_MOUSEMOVE || !Application()->GetActive()) return;
  // The halves stay unsigned, so a coordinate of -1 reads 65535, which is enough for an equality
  // test. A move message that repeats the last position does not count as activity.
  const int32_t haut = static_cast<int32_t>((ALParam >> 16) & 0xFFFF);
  const int32_t bas = static_cast<int32_t>(ALParam & 0xFFFF);
  if (haut == FDerniereSourisHaut && bas == FDerniereSourisBas) return;
  FTickDerniereEntree = Horloge().Tick();
  FDerniereSourisHaut = haut;
  FDerniereSourisBas = bas;
}

void TControleurActiviteUtilisateur::SurTimer(TObject*) {
  // Inputs do not restart the timer, so the time left is worked out here: interval 60000, last
  // input at tick 41000, fired at 61000, leaves 40000 to wait.
  const int64_t reste = FTickDerniereEntree + FIntervalle - Horloge().Tick();
  if (reste > 0) {
    FTimer->SetEnabled(false);
    FTimer->SetInterval(static_cast<uint32_t>(reste));
    FTimer->SetEnabled(true);
    return;
  }
  // EstActif still answers true as SurInactivite starts; the timer is stopped afterwards, so it
  // does not fire again until the count is armed anew.
  SurInactivite();
  FTimer->SetEnabled(false);
}
