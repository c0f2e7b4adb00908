/*
 * Drives a role-based subscription service through the events of one client-facing interlocutor
 * and reads what the subscribers were told from a shared journal. A subscription names two role
 * values, and a server counts only when its roles contain both. Servers become known in two ways:
 * by an event sent through the client's subscribers, or by being published in the manager before
 * the subscription. The last test asks the provider for an interlocutor by role, against the same
 * manager.
 */
#include "relay/connexions/AbonneurInterlocuteur.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/AbonneInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/FournisseurInterlocuteurPublic.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/InvocateursMultiples.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"

namespace {

// Writes "<name> true|false <roles>" for each change its handler sees.
class TAbonneRoles final : public TAbonneNotifCS {
 public:
  TAbonneRoles(std::vector<std::string>& AJournal, std::string ANom)
      : FJournal(AJournal), FNom(std::move(ANom)) {}

 protected:
  void TraiterChangementConnexion(bool AConnecte,
                                  const IPtr<IInterlocuteur>& AInterlocuteur) override {
    // Roles are written in decimal, so a server carrying roles 8 and 4 appears as 12.
    FJournal.push_back(FNom + (AConnecte ? " true " : " false ") +
                       std::to_string(AInterlocuteur->GetRoles()));
  }

 private:
  std::vector<std::string>& FJournal;
  std::string FNom;
};

class AbonneurInterlocuteur : public testing::Test {
 protected:
  AbonneurInterlocuteur() {
    // Members are built before this body runs, so Abonneur already exists when the manager is
    // registered. The manager must be in place before a test subscribes or looks up a role.
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionnaireInterlocuteurs::IID,
                                                       IPtr<IInterface>(Gestionnaire.get()));
  }
  ~AbonneurInterlocuteur() override {
    // Detaching comes first, while the manager is still registered and the interlocutors are still
    // open.
    Abonneur->Detacher();
    // The dictionary is reached through static calls and outlives the fixture; an entry left
    // behind would still be there for the next test.
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireInterlocuteurs::IID);
    Gestionnaire->Vider();
    for (const auto& i : {Client, Role4, Role12}) i->Fermer();
  }

  static IPtr<TInterlocuteur> Nouvel(int32_t ARoles) {
    return CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = ARoles});
  }
  static IPtr<IInterlocuteur> I(const IPtr<TInterlocuteur>& A) {
    return IPtr<IInterlocuteur>(A.get());
  }
  IPtr<IAbonneNotifCS> Abonne(const std::string& ANom) {
    // Each call creates a distinct subscriber, so two calls with one name do not give the same
    // one.
    return CreerReference<IAbonneNotifCS, TAbonneRoles>(Journal, ANom);
  }
  // What the client-facing interlocutor tells its subscribers.
  IPtr<IAbonneInterlocuteur> Evenements() {
    return Client->GetAbonnes()->GetInvocateurDe<IAbonneInterlocuteur>();
  }

  std::vector<std::string> Journal;
  IPtr<IGestionnaireInterlocuteurs> Gestionnaire =
      CreerReference<IGestionnaireInterlocuteurs, TGestionnaireInterlocuteurs>();
  // Client must be declared before Abonneur, whose initialiser uses it.
  IPtr<TInterlocuteur> Client = Nouvel(0x820000), Role4 = Nouvel(4), Role12 = Nouvel(12);
  IPtr<TAbonneurInterlocuteur> Abonneur = CreerReference<TAbonneurInterlocuteur>(I(Client));
};

}  // namespace

TEST_F(AbonneurInterlocuteur, EventsReachTheSubscribersOfEveryFullyMatchingRole) {
  const IPtr<IAbonneNotifCS> a = Abonne("a"), b = Abonne("b");
  Abonneur->Abonner(8, 4, a);
  Abonneur->Abonner(4, 4, b);
  EXPECT_TRUE(Journal.empty()) << "nothing reachable yet";
  // Roles 4 lack the 8 that "a" asks for, so only "b" is told. Roles 12 contain 8 and 4, so both
  // hear of that server, in the order they subscribed.
  Evenements()->SurConnexion(I(Role4));
  Evenements()->SurConnexion(I(Role12));
  Evenements()->SurDeconnexion(I(Role12));
  EXPECT_EQ(Journal, (std::vector<std::string>{"b true 4", "a true 12", "b true 12", "a false 12",
                                               "b false 12"}));
}

TEST_F(AbonneurInterlocuteur, ASubscriberIsToldAtOnceOfAReachableServer) {
  // No event is sent here: the line must come from Abonner itself, which finds the server already
  // published.
  Gestionnaire->Publier(I(Role12));
  Abonneur->Abonner(8, 4, Abonne("a"));
  EXPECT_EQ(Journal, std::vector<std::string>{"a true 12"});
}

TEST_F(AbonneurInterlocuteur, DetachingTellsOnlyThoseRememberedConnected) {
  const IPtr<IAbonneNotifCS> connecte = Abonne("connecté"), jamais = Abonne("jamais");
  Abonneur->Abonner(8, 4, connecte);
  // This subscription needs 16 and 4; the server's 12 is only 8 and 4, so it is not told of the
  // connection and must not be told of an end either.
  Abonneur->Abonner(16, 4, jamais);
  // Removing a subscriber that was not registered must leave the other one under role 8 in place.
  Abonneur->Desabonner(8, Abonne("inconnu"));
  Evenements()->SurConnexion(I(Role12));
  Journal.clear();
  const int avant = Client->GetAbonnes()->Nombre();
  Abonneur->Detacher();
  EXPECT_EQ(Journal, std::vector<std::string>{"connecté false 12"});
  EXPECT_EQ(Client->GetAbonnes()->Nombre(), avant - 1);
  Evenements()->SurConnexion(I(Role12));
  // The single line is the one Detacher wrote; the journal was not cleared in between.
  EXPECT_EQ(Journal.size(), 1u) << "nothing after the watch ended";
}

TEST_F(AbonneurInterlocuteur, ProviderLooksUpByRoleOrRaises) {
  const IPtr<IFournisseurInterlocuteur> fournisseur =
      CreerReference<IFournisseurInterlocuteur, TFournisseurInterlocuteurPublic>(4);
  // With nothing published, the search returns an empty reference, while GetInterlocuteur raises
  // for the same role.
  EXPECT_FALSE(fournisseur->TrouverInterlocuteur(8));
  try {
    fournisseur->GetInterlocuteur(8);
    ADD_FAILURE() << "no interlocutor of role 8";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Interlocuteur non trouvé.");
  }
  Gestionnaire->Publier(I(Role12));
  EXPECT_EQ(fournisseur->GetInterlocuteur(8), I(Role12));
}
