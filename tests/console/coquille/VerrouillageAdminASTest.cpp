/*
 * Exercises the console's lock: manual and per-server locking, the automatic lock after a delay,
 * and the button that shows the state and offers the delays. The fixture replaces the server
 * manager, the entities and the wait service with small stand-alone classes, and a simulated clock
 * makes the time pass. An elapsed delay does not lock by itself: it queues a processing with the
 * deferred-processing manager, which an idle pass then carries out if nothing holds it back. Hence
 * the recurring sequence of Attendre, a look at the queue, PasseIdle and a look at the entities'
 * flags.
 */
#include "console/coquille/VerrouillageAdminAS.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/MenuSurgissantDessine.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/MenusSurgissants.h"
#include "CommunProduits/Application/GestionTraitementDiffere.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"

namespace {

// An entity reduced to its lock flag. The flag is public so that a test can change it behind the
// lock's back, with no notification and no effect on the countdown.
class TEntiteEssai final : public TImplemente<TObjetInterfacable, IEntiteVerrouillable> {
 public:
  KZ_CLASSE(TEntiteEssai, TObjetInterfacable)
  explicit TEntiteEssai(bool AVerrouille) : TImplemente(true), Verrouille(AVerrouille) {}
  bool EstVerrouille() override { return Verrouille; }
  void SetVerrouille(bool AVerrou) override { Verrouille = AVerrou; }
  bool Verrouille;
};

class TGestionServeursEssai final
    : public TImplemente<TObjetInterfacable, IGestionServeursAdministres> {
 public:
  KZ_CLASSE(TGestionServeursEssai, TObjetInterfacable)
  TGestionServeursEssai() : TImplemente(true) {}
  IPtr<IInvocateurMultipleInterface> GetInvocateurAbonnes() override { return Abonnes; }
  std::vector<IPtr<IInterface>> GetServeurs() override { return Serveurs; }
  IPtr<IInterface> GetServeurADistanceLigneDeCommande() override { return Distant; }

  // The entity is passed on to the subscribers and not stored, so this class cannot tell a later
  // subscriber which entity is active.
  void ChangerActif(const IPtr<IInterface>& AEntite) {
    Abonnes->GetInvocateurDe<IAbonneGestionServeursAdministres>()->SurChangementServeurActif(
        AEntite);
  }

  IPtr<IInvocateurMultipleInterface> Abonnes = InstancierInvocateurMultiple(
      EntreeServiceInvocable<IAbonneGestionServeursAdministres>(), geiAbandonner);
  std::vector<IPtr<IInterface>> Serveurs;
  IPtr<IInterface> Distant;
};

// A wait service whose blocking wait the test sets.
class TAttenteDrapeau final : public TImplemente<TObjetInterfacable, IAttente> {
 public:
  KZ_CLASSE(TAttenteDrapeau, TObjetInterfacable)
  TAttenteDrapeau() : TImplemente(true) {}
  void Reveiller(TObject*) override {}
  void ActiverReveilSurInactiviteLongue() override {}
  void DesactiverReveilSurInactiviteLongue() override {}
  // Returns at once: the tests simulate a wait through EnCours alone, and nothing really blocks.
  void Attendre(const IPtr<IConditionFinDAttente>&, int64_t) override {}
  bool GetAttenteEnCours() override { return EnCours; }
  void* DesactiverFenetres() override { return nullptr; }
  void ReactiverFenetres(void*) override {}
  bool EnCours = false;
};

// Keeps each notified state in order, so that comparing the vector also catches a notification
// that is missing or sent twice.
struct TEcouteurVerrou {
  std::vector<bool> Notifications;
  void SurChangement(bool AVerrou) { Notifications.push_back(AVerrou); }
};

// Three entities, the first active and the only one unlocked, under a lock registered with the
// deferred-processing manager and a wait service; a main form shown.
class VerrouillageAdminASTest : public TEtapesModalesEssai, public THorlogeBoucleEssai {
 protected:
  VerrouillageAdminASTest() {
    // The application services are shared by the whole process; they are reset here and again in
    // the destructor so that one test's registrations do not reach the next.
    TServicesApplication::Reinitialiser();
    FTraitements = CreerReference<TGestionTraitementDiffere>([] { return false; });
    for (const bool verrouille : {false, true, true})
      FEntites.push_back(CreerReference<TEntiteEssai>(verrouille));
    for (size_t i = 0; i < FEntites.size(); ++i) FGestion->Serveurs.push_back(Entite(i));
    // The deferred-processing manager and the wait service are registered before the lock is
    // created, and the destructor removes them after it is released, so they are available
    // throughout the lock's life.
    TSingletonDictionnaireExtensions::AjouterExtension(
        IGestionTraitementDiffere::IID,
        IPtr<IInterface>(IPtr<IGestionTraitementDiffere>(FTraitements)));
    TSingletonDictionnaireExtensions::AjouterExtension(IAttente::IID,
                                                       IPtr<IInterface>(IPtr<IAttente>(FAttente)));
    CreerFiche(FPrincipale);
    FPrincipale->SetBounds(0, 0, 400, 300);
    FPrincipale->Show();
    Application()->ProcessMessages();
    FVerrouillage = CreerReference<TVerrouillageAdminAS>(FGestion, nullptr, nullptr);
    // The lock must exist before the active entity is announced, since the announcement goes out
    // once and is not kept.
    FGestion->ChangerActif(Entite(0));
    // Added last, so FEcouteur starts empty and records just what the test itself causes.
    FVerrouillage->GetEvenementChangementVerrouillage()->Ajouter(
        TEvenementNotificationChangementVerrouillageIU(&FEcouteur,
                                                       &TEcouteurVerrou::SurChangement));
  }
  ~VerrouillageAdminASTest() override {
    // The order matters: the countdown is switched off and the lock released while its services
    // are still registered. The release has to be explicit, because members are destroyed in
    // reverse order and FEcouteur, to which the lock's event points, would otherwise go first.
    FVerrouillage->ActiverVerrouillageAuto(false);
    FVerrouillage = nullptr;
    TSingletonDictionnaireExtensions::SupprimerExtension(IAttente::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionTraitementDiffere::IID);
    FTraitements->Arreter();
    TServicesApplication::Reinitialiser();
  }

  // Reads the entities' own flags rather than asking the lock, so the tests see what was really
  // applied to each entity.
  std::vector<bool> Etats() const {
    std::vector<bool> etats;
    for (const auto& entite : FEntites) etats.push_back(entite->Verrouille);
    return etats;
  }
  // Runs the services registered for the idle moment, which is when a queued lock gets its chance
  // to act.
  void PasseIdle() { TServicesApplication::Invoquer(dsiIdle); }
  IPtr<IInterface> Entite(size_t AIndex) const {
    return IPtr<IInterface>(IPtr<IEntiteVerrouillable>(FEntites[AIndex]));
  }

  const IPtr<TGestionServeursEssai> FGestion = CreerReference<TGestionServeursEssai>();
  std::vector<IPtr<TEntiteEssai>> FEntites;
  IPtr<TGestionTraitementDiffere> FTraitements;
  const IPtr<TAttenteDrapeau> FAttente = CreerReference<TAttenteDrapeau>();
  TForm* FPrincipale = nullptr;
  IPtr<TVerrouillageAdminAS> FVerrouillage;
  TEcouteurVerrou FEcouteur;
};

// The delay elapses under a modal box: the timer only queues the lock, whose creation cancels the
// box; the lock then waits for the blocking wait to end and for the windows opened meanwhile to
// close, locks everything once, and stops the countdown.
TEST_F(VerrouillageAdminASTest, VerrouillageAutomatiqueApresFermetureDesFenetres) {
  FVerrouillage->ActiverVerrouillageAuto(true);
  auto* boite = CreerComposant<TForm>(Application(), CreateNew);
  boite->SetBounds(20, 20, 200, 100);
  // The steps are queued beforehand because ShowModal does not return until the box closes; they
  // run while it is open.
  Plus([&] {
    // The clock counts in milliseconds and the default delay is 3 minutes: 179000 stops one second
    // short, and the next 1000 reaches 180000.
    Attendre(179000);
    EXPECT_FALSE(FTraitements->GetTraitementsEnAttente());
    Attendre(1000);
    EXPECT_TRUE(FTraitements->GetTraitementsEnAttente());
    EXPECT_EQ(Etats(), (std::vector<bool>{false, true, true})) << "no lock inside the timer";
    EXPECT_TRUE(FEcouteur.Notifications.empty());
  });
  EXPECT_EQ(boite->ShowModal(), mrCancel);

  FAttente->EnCours = true;
  // Three idle passes follow, with a different outcome each: the first is held back by the wait,
  // the second closes the other window but does not lock yet, and the third locks.
  PasseIdle();
  EXPECT_FALSE(FEntites[0]->Verrouille) << "a blocking wait is in progress";
  FAttente->EnCours = false;
  auto* autre = CreerComposant<TForm>(Application(), CreateNew);
  autre->Show();
  PasseIdle();
  EXPECT_FALSE(autre->GetVisible());
  EXPECT_FALSE(FEntites[0]->Verrouille) << "a window was still to close";
  PasseIdle();
  EXPECT_EQ(Etats(), (std::vector<bool>{true, true, true}));
  // One notification for the whole operation, not one per entity.
  EXPECT_EQ(FEcouteur.Notifications, std::vector<bool>{true});
  EXPECT_FALSE(FTraitements->GetTraitementsEnAttente());
  EXPECT_TRUE(FVerrouillage->EstVerrouille());
  // 600000 ms is more than three default delays, so a countdown still running would have queued a
  // lock by now.
  Attendre(600000);
  EXPECT_FALSE(FTraitements->GetTraitementsEnAttente()) << "the countdown stopped";
}

TEST_F(VerrouillageAdminASTest, LeDecompteTourneTantQueQuelqueChoseEstDeverrouille) {
  FVerrouillage->ActiverVerrouillageAuto(true);
  // Entity 0 was the only one unlocked, so this leaves nothing to protect and must stop the
  // countdown.
  FVerrouillage->SetVerrouille(true);  // the last unlocked one
  EXPECT_EQ(FEcouteur.Notifications, std::vector<bool>{true});
  Attendre(600000);
  EXPECT_FALSE(FTraitements->GetTraitementsEnAttente());

  FVerrouillage->SetVerrouille(true);  // already locked: nothing, nobody told
  EXPECT_EQ(FEcouteur.Notifications.size(), 1u);

  FVerrouillage->ChangerVerrouillage(false);
  EXPECT_EQ(FEcouteur.Notifications, (std::vector<bool>{true, false}));
  Attendre(180000);
  EXPECT_TRUE(FTraitements->GetTraitementsEnAttente()) << "unlocking armed it again";
}

// A disconnection locks the server concerned and leaves the others as they are, the active one
// included.
TEST_F(VerrouillageAdminASTest, UnServeurDeconnecteEstVerrouilleSeul) {
  FVerrouillage->ActiverVerrouillageAuto(true);
  // Set directly on the entity, so the lock is not told; it finds out on the disconnection below.
  // A single notification is expected although entity 0 remains unlocked.
  FEntites[1]->Verrouille = false;
  FVerrouillage->SurConnexionServeur(Entite(1), false);
  EXPECT_EQ(Etats(), (std::vector<bool>{false, true, true}));
  EXPECT_EQ(FEcouteur.Notifications, std::vector<bool>{true});
  FVerrouillage->SurConnexionServeur(Entite(0), false);
  Attendre(600000);
  EXPECT_FALSE(FTraitements->GetTraitementsEnAttente()) << "all locked: the countdown stopped";
  // A connection starts the countdown again when the server that connects is unlocked. The flag is
  // therefore set first; a server still locked would leave the countdown stopped.
  FEntites[2]->Verrouille = false;
  FVerrouillage->SurConnexionServeur(Entite(2), true);
  Attendre(180000);
  EXPECT_TRUE(FTraitements->GetTraitementsEnAttente());
}

// The console shows with every entity locked: the delay elapsing then, or the connection of a
// still locked server, stops the countdown; the login that unlocks the entity arms it again.
TEST_F(VerrouillageAdminASTest, LeLoginQuiDeverrouilleRearmeLeDecompte) {
  FEntites[0]->Verrouille = true;
  FVerrouillage->ActiverVerrouillageAuto(true);
  Attendre(180000);
  ASSERT_TRUE(FTraitements->GetTraitementsEnAttente());
  // The queued lock runs with nothing left to lock, and must still leave the queue empty.
  PasseIdle();
  EXPECT_FALSE(FTraitements->GetTraitementsEnAttente());
  FVerrouillage->SurConnexionServeur(Entite(0), true);

  FVerrouillage->VerrouillerServeur(Entite(0), false);
  EXPECT_EQ(Etats(), (std::vector<bool>{false, true, true}));
  // Counted from the login: nothing may be queued one second before the full delay.
  Attendre(179000);
  EXPECT_FALSE(FTraitements->GetTraitementsEnAttente());
  Attendre(1000);
  EXPECT_TRUE(FTraitements->GetTraitementsEnAttente()) << "the login armed it again";
  PasseIdle();
  EXPECT_EQ(Etats(), (std::vector<bool>{true, true, true}));

  // Locking through the same path stops it as any lock of the last entity does.
  FVerrouillage->VerrouillerServeur(Entite(0), false);
  FVerrouillage->VerrouillerServeur(Entite(0), true);
  Attendre(600000);
  EXPECT_FALSE(FTraitements->GetTraitementsEnAttente());
}

// The delay elapses while the login's call to the server is waited for: the login that unlocks
// the entity arms the countdown again, and the lock queued before it stays undone once the wait
// is over, until the new countdown's end.
TEST_F(VerrouillageAdminASTest, LeVerrouillageEnAttentePendantLeLoginNeSuitPasLeLogin) {
  FEntites[0]->Verrouille = true;
  FVerrouillage->ActiverVerrouillageAuto(true);
  // Plays the login's blocking call to the server, during which the queued lock must stay queued.
  FAttente->EnCours = true;
  Attendre(180000);
  PasseIdle();
  ASSERT_TRUE(FTraitements->GetTraitementsEnAttente()) << "the login's wait holds the lock back";

  FVerrouillage->VerrouillerServeur(Entite(0), false);
  FAttente->EnCours = false;
  PasseIdle();
  EXPECT_FALSE(FTraitements->GetTraitementsEnAttente());
  EXPECT_EQ(Etats(), (std::vector<bool>{false, true, true}));
  // The login's own notification is the only one: had the old lock run in the idle pass, a true
  // would follow it and entity 0 would be locked again.
  EXPECT_EQ(FEcouteur.Notifications, std::vector<bool>{false});
  Attendre(180000);
  PasseIdle();
  EXPECT_EQ(Etats(), (std::vector<bool>{true, true, true}));
}

// Without an active entity the console does not count as locked, even though two entities are. The
// second lock has no server manager at all: Verrouiller must accept that and change nothing.
TEST_F(VerrouillageAdminASTest, SansEntiteActiveRienNEstVerrouille) {
  FGestion->ChangerActif(nullptr);
  EXPECT_FALSE(FVerrouillage->EstVerrouille());
  const auto seul =
      CreerReference<TVerrouillageAdminAS>(IPtr<IGestionServeursAdministres>(), nullptr, nullptr);
  seul->Verrouiller();
  EXPECT_FALSE(seul->EstVerrouille());
}

// Adds a lock button to the main form of the base fixture, whose constructor has already shown the
// form and unlocked the active entity. The look of the button is set up first, then its state is
// refreshed from the lock.
class BoutonVerrouTest : public VerrouillageAdminASTest {
 protected:
  BoutonVerrouTest() {
    FBouton = CreerComposant<TKzFlatBoutonImage>(FPrincipale);
    FBouton->SetParent(FPrincipale);
    FBouton->SetBounds(10, 10, 40, 40);
    FVerrouillage->InitialiserBoutonVerrou(*FBouton);
    FVerrouillage->MettreAJourBoutonVerrou(*FBouton);
    Application()->ProcessMessages();
  }

  void ClicDroit() {
    // The messages are handed straight to the button, press then release. The point (20, 20) is
    // relative to the button and falls in the middle of its 40 by 40 area.
    FBouton->Perform(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 20));
    FBouton->Perform(WM_RBUTTONUP, 0, MAKELPARAM(20, 20));
  }

  // The items of the delay menu as "caption" with "*" when checked.
  std::vector<std::string> ElementsMenu() const {
    std::vector<std::string> elements;
    // Requires the delay menu to exist: it is null until a first right-click has opened it, as the
    // locked-console test shows.
    const TMenuItem* racine = FVerrouillage->GetMenuDelai()->GetItems();
    for (int32_t i = 0; i < racine->GetCount(); ++i)
      elements.push_back(EnUtf8(racine->GetItems(i)->Caption) +
                         (racine->GetItems(i)->GetChecked() ? "*" : ""));
    return elements;
  }

  TKzFlatBoutonImage* FBouton = nullptr;
};

TEST_F(BoutonVerrouTest, GlyphesIndicationsEtGroupe) {
  EXPECT_EQ(FBouton->GetInfoChar().FCodeChar, 0xF023);
  EXPECT_EQ(FBouton->GetInfoCharDown().FCodeChar, 0xF09C);
  EXPECT_EQ(FBouton->GetInfoChar().FontColor, clNone);
  EXPECT_EQ(FBouton->HintDown,
            u"Verrouiller l'accès à l'application.\r\nClic droit pour paramétrer le délais de "
            u"verrouillage automatique.");
  EXPECT_EQ(FBouton->HintUp,
            u"Déverrouiller l'accès à l'application.\r\nClic droit pour paramétrer le délais de "
            u"verrouillage automatique.");
  EXPECT_EQ(FBouton->GroupIndex, 1);
  EXPECT_TRUE(FBouton->GetAllowAllUp());
  EXPECT_FALSE(FBouton->GetDrawButtonFace());
  EXPECT_FALSE(FBouton->GetTabStop());
  // Down means unlocked, so HintDown offers to lock and HintUp to unlock.
  EXPECT_TRUE(FBouton->GetDown()) << "not locked";
  FVerrouillage->SetVerrouille(true);
  // The button is refreshed explicitly after the lock changes, before its state is read.
  FVerrouillage->MettreAJourBoutonVerrou(*FBouton);
  EXPECT_FALSE(FBouton->GetDown());
}

TEST_F(BoutonVerrouTest, MenuDesDelaisCocheLeDelaiCourant) {
  std::vector<std::string> montres;
  // Queued before the click, because the steps must run while the menu is open. The captions are
  // copied at that moment, then the menu is closed so that ClicDroit can return.
  Plus([&] {
    EXPECT_TRUE(MenuSurgissantOuvert());
    montres = ElementsMenu();
    FermerMenuSurgissant();
  });
  ClicDroit();
  EXPECT_EQ(montres,
            (std::vector<std::string>{"3 min*", "5 min", "10 min", "20 min", "30 min", "60 min"}));
  // Item 1 is "5 min", and the delay is held in seconds, hence 300. The check mark has to move
  // with it.
  FVerrouillage->GetMenuDelai()->GetItems()->GetItems(1)->Click();
  EXPECT_EQ(FVerrouillage->GetDelai(), 300);
  EXPECT_EQ(ElementsMenu(),
            (std::vector<std::string>{"3 min", "5 min*", "10 min", "20 min", "30 min", "60 min"}));
  FVerrouillage->GetMenuDelai()->GetItems()->GetItems(1)->Click();  // the same: nothing
  EXPECT_EQ(FVerrouillage->GetDelai(), 300);
}

TEST_F(BoutonVerrouTest, PasDeMenuSurUneConsoleVerrouillee) {
  FVerrouillage->SetVerrouille(true);
  // Starts at true so that the test fails if the queued step never runs.
  bool ouvert = true;
  Plus([&] {
    ouvert = MenuSurgissantOuvert();
    FermerMenuSurgissant();
  });
  ClicDroit();
  // Lets the queued step run even though no menu has opened.
  Application()->ProcessMessages();
  EXPECT_FALSE(ouvert);
  EXPECT_EQ(FVerrouillage->GetMenuDelai(), nullptr);
}

}  // namespace
