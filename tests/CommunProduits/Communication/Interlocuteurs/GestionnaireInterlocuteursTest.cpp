/*
 * Checks the publication of interlocutors by role and the functions that look them up. Roles are
 * bit masks: two published interlocutors may not share a bit, and a lookup returns the first
 * published one that has a requested bit. Closing is observed through a connector that writes to a
 * journal when its interlocutor is deactivated. The global lookup functions use the manager
 * registered as an extension, and can go on from a published relay to the peers connected to it.
 */
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInterlocuteurs.h"

#include "CommunProduits/Communication/Interlocuteurs/ConnexionInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "tests/CommunProduits/Communication/Services/ServicesEssai.h"

namespace {

using namespace ServicesEssai;

const String kRoleCommun =
    u"Deux interlocuteurs partageant le même rôle ne peuvent pas être publiés simultanément.";

// Records the deactivation of its interlocutor, which Fermer performs, and may refuse it.
class TConnecteurEssai : public TImplemente<TObjetInterfacable, IConnecteurInterlocuteur> {
 public:
  KZ_CLASSE(TConnecteurEssai, TObjetInterfacable)
  TConnecteurEssai(std::vector<String>& AJournal, String ANom)
      : TImplemente(true), FJournal(AJournal), FNom(std::move(ANom)) {}

  bool EstActif() override { return false; }
  // Journals the deactivation before it can fail, so a refused close still appears in the order.
  // Activation is ignored.
  void Activer(bool AActiver) override {
    if (AActiver) return;
    FJournal.push_back(FNom);
    if (PendantFermeture) PendantFermeture();
    if (Refuser) {
      // The refusal serves once, so a later deactivation, such as one made during cleanup, is not
      // refused again.
      Refuser = false;
      throw Exception(u"fermeture de " + FNom + u" refusée");
    }
  }
  IPtr<IFabriqueInvocateursInterlocuteurs> GetFabriqueInvocateurs() override { return nullptr; }

  bool Refuser = false;
  std::function<void()> PendantFermeture;

 private:
  // Refers to the fixture's journal, which has to outlive the connector.
  std::vector<String>& FJournal;
  String FNom;
};

class GestionnaireInterlocuteurs : public TTestServices {
 protected:
  // The extension dictionary is shared beyond the fixture, so a manager left there would be found
  // by the next test, and one test relies on there being none.
  void LibererTout() override {
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireInterlocuteurs::IID);
    for (const IPtr<TInterlocuteur>& i : Crees) i->Fermer();
  }

  // Fills Connecteurs and Crees in step, so the same index gives an interlocutor and its
  // connector.
  IPtr<TInterlocuteur> Nouvel(int32_t ARoles, const String& ANom = u"") {
    auto connecteur = CreerReference<TConnecteurEssai>(Journal, ANom);
    Connecteurs.push_back(connecteur);
    Crees.emplace_back(CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{
        .Roles = ARoles, .Connecteur = IPtr<IInterface>(connecteur->CommeInterface())}));
    return Crees.back();
  }
  static IPtr<IInterlocuteur> I(const IPtr<TInterlocuteur>& AInterlocuteur) {
    return IPtr<IInterlocuteur>(AInterlocuteur.get());
  }
  void Enregistrer(const IPtr<IGestionnaireInterlocuteurs>& AGestionnaire) {
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionnaireInterlocuteurs::IID,
                                                       IPtr<IInterface>(AGestionnaire.get()));
  }

  // Declared before the connectors that refer to it, hence destroyed after them.
  std::vector<String> Journal;
  std::vector<IPtr<TConnecteurEssai>> Connecteurs;
  std::vector<IPtr<TInterlocuteur>> Crees;
  IPtr<IGestionnaireInterlocuteurs> Gestionnaire =
      CreerReference<IGestionnaireInterlocuteurs, TGestionnaireInterlocuteurs>();
};

TEST_F(GestionnaireInterlocuteurs, ASharedRoleBitIsRefusedAndTheLookupTakesTheFirstPublished) {
  const IPtr<TInterlocuteur> role2 = Nouvel(2);
  const IPtr<TInterlocuteur> role4 = Nouvel(4);
  const IPtr<TInterlocuteur> role1 = Nouvel(1);
  Gestionnaire->Publier(I(role2));
  Gestionnaire->Publier(I(role4));
  Gestionnaire->Publier(I(role1));
  // 3 is 1 + 2, so it overlaps two of the published roles; one common bit is enough for a refusal.
  EXPECT_RAISES_MESSAGE(Gestionnaire->Publier(I(Nouvel(3))), Exception, kRoleCommun);

  struct TCas {
    int32_t Roles;
    IInterlocuteur* Attendu;
  };
  // Publication order decides, not the value of the bit: 6 matches roles 2 and 4 and gives 2,
  // published first, while 5 matches 4 and 1 and gives 4. A mask of 8 matches no one, and 0 can
  // match nothing.
  for (const TCas& cas : {TCas{6, role2.get()}, TCas{4, role4.get()}, TCas{5, role4.get()},
                          TCas{1, role1.get()}, TCas{8, nullptr}, TCas{0, nullptr}})
    EXPECT_EQ(Gestionnaire->GetInterlocuteur(cas.Roles).get(), cas.Attendu) << cas.Roles;
  Gestionnaire->Vider();
}

TEST_F(GestionnaireInterlocuteurs, ViderForgetsAllFirstThenClosesInPublicationOrder) {
  const IPtr<TInterlocuteur> a = Nouvel(1, u"a");
  const IPtr<TInterlocuteur> b = Nouvel(2, u"b");
  const IPtr<TInterlocuteur> c = Nouvel(4, u"c");
  for (const auto& i : {a, b, c}) Gestionnaire->Publier(I(i));
  std::vector<bool> encorePublie;
  for (const IPtr<TConnecteurEssai>& connecteur : Connecteurs)
    connecteur->PendantFermeture = [&] {
      // -1 has every bit set, so it would find whatever is still published while an interlocutor
      // is closing.
      encorePublie.push_back(Gestionnaire->GetInterlocuteur(-1) != nullptr);
    };
  // The middle one refuses, which shows both that a was closed before it and that c is closed
  // despite it.
  Connecteurs[1]->Refuser = true;

  // The error comes out only once the whole list has been gone through.
  EXPECT_RAISES_MESSAGE(Gestionnaire->Vider(), Exception, u"fermeture de b refusée");
  EXPECT_EQ(Journal, (std::vector<String>{u"a", u"b", u"c"}))
      << "a failing close left the later interlocutors open";
  EXPECT_EQ(encorePublie, (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(a->EstActif());
  EXPECT_FALSE(c->EstActif());

  Journal.clear();
  // The list was emptied before the failure, so a second call finds nothing to close, not even b.
  Gestionnaire->Vider();
  EXPECT_TRUE(Journal.empty());
}

TEST_F(GestionnaireInterlocuteurs, TheLastReleaseClosesWhatIsStillPublished) {
  Gestionnaire->Publier(I(Nouvel(1, u"a")));
  Gestionnaire->Publier(I(Nouvel(2, u"b")));
  Connecteurs[0]->Refuser = true;
  // Drops the only reference to the manager. Its destruction closes both interlocutors in
  // publication order, and the refusal of the first neither spares the second nor comes out of the
  // assignment.
  Gestionnaire = nullptr;
  EXPECT_EQ(Journal, (std::vector<String>{u"a", u"b"}));
}

TEST_F(GestionnaireInterlocuteurs, WithoutARegisteredManagerEveryLookupGivesNil) {
  // Nothing is registered here: the plain lookups answer with null, and only the OuErreur form
  // raises.
  EXPECT_EQ(GetInterlocuteurPublie(-1), nullptr);
  EXPECT_EQ(GetInterlocuteurParRole(1, 2), nullptr);
  EXPECT_RAISES_MESSAGE(GetInterlocuteurParRoleOuErreur(1, 2), Exception,
                        u"Interlocuteur non trouvé.");
}

TEST_F(GestionnaireInterlocuteurs, TheLookupsGoThroughTheRegisteredManager) {
  const IPtr<TInterlocuteur> relais = Nouvel(8);
  const IPtr<TInterlocuteur> client = Nouvel(1);
  Gestionnaire->Publier(I(relais));
  Gestionnaire->Publier(I(client));
  Enregistrer(Gestionnaire);
  // 9 is 8 + 1 and matches both; the relay wins because it was published first.
  EXPECT_EQ(GetInterlocuteurPublie(9).get(), static_cast<IInterlocuteur*>(relais.get()));
  // The first argument is the role sought and the second that of the relay to go through. The
  // client is itself published, so it is found although the relay is connected to no one.
  EXPECT_EQ(GetInterlocuteurParRole(1, 8).get(), static_cast<IInterlocuteur*>(client.get()));
  EXPECT_EQ(GetInterlocuteurParRoleOuErreur(1, 8).get(),
            static_cast<IInterlocuteur*>(client.get()));
  // Role 2 is neither published nor reachable through the relay, which reaches no one yet.
  EXPECT_EQ(GetInterlocuteurParRole(2, 8), nullptr);
  EXPECT_RAISES_MESSAGE(GetInterlocuteurParRoleOuErreur(2, 8), Exception,
                        u"Interlocuteur non trouvé.");
}

TEST_F(GestionnaireInterlocuteurs, SearchingThroughNilOrAnInterlocutorReachingNoOneGivesNil) {
  EXPECT_EQ(ChercherInterlocuteurParRole(nullptr, -1), nullptr);
  const IPtr<TInterlocuteur> seul = Nouvel(1);
  EXPECT_EQ(ChercherInterlocuteurParRole(I(seul), -1), nullptr)
      << "an interlocutor found itself among the ones it reaches";
}

TEST_F(GestionnaireInterlocuteurs, APeerIsFoundByRoleThroughThePublishedRelay) {
  const IPtr<TInterlocuteur> relais = Nouvel(8);
  const IPtr<TInterlocuteur> serveur = Nouvel(2);
  const IPtr<TInterlocuteur> autre = Nouvel(4);
  // Connected before the server, so the search for role 2 has to pass over a peer of another role.
  ConnecterInterlocuteurs(I(relais), I(autre));
  ConnecterInterlocuteurs(I(relais), I(serveur));
  Gestionnaire->Publier(I(relais));
  Enregistrer(Gestionnaire);
  EXPECT_EQ(ChercherInterlocuteurParRole(I(relais), 2).get(),
            static_cast<IInterlocuteur*>(serveur.get()));
  // The server is not published; it is reached from the relay, which the manager finds by its role
  // 8.
  EXPECT_EQ(GetInterlocuteurParRole(2, 8).get(), static_cast<IInterlocuteur*>(serveur.get()));
  EXPECT_EQ(GetInterlocuteurParRole(16, 8), nullptr);
}

}  // namespace
