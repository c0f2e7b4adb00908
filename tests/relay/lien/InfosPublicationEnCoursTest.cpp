/*
 * Checks the client's copy of what the main server publishes: the base, the planning name and the
 * data server's number. Notices are sent through the main server's interlocutor and arrive once a
 * connection event has made the client subscribe. The number comes from a search function given to
 * the constructor, and its result is kept until something asks for it again. A second fixture
 * tests the real search against a user base.
 */
#include "relay/lien/InfosPublicationEnCours.h"

#include <gtest/gtest.h>

#include "CommunProduits/Communication/Interlocuteurs/AbonneInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "tests/relay/base/EssaiNetBase.h"
#include "tests/relay/utilisateurs/GestionBaseUtilisateursEssai.h"

namespace {

// The relay's server-facing interlocutor, watched by its subscription manager; the main server's
// image (role 2) connects and goes through the watched interlocutor's events.
class InfosPublicationEnCours : public testing::Test {
 protected:
  static void SetUpTestSuite() { EnregistrerInterfacesServeurPrincipal(); }
  ~InfosPublicationEnCours() override {
    // The client information goes first, then the subscription manager is detached, and the
    // interlocutors are closed last, so nothing is still listening to them when they close.
    Infos = nullptr;
    Abonneur->Detacher();
    for (const auto& i : {Serveur, Principal}) i->Fermer();
  }

  static IPtr<IInterlocuteur> I(const IPtr<TInterlocuteur>& A) {
    return IPtr<IInterlocuteur>(A.get());
  }
  IPtr<IAbonneInterlocuteur> Evenements() {
    return Serveur->GetAbonnes()->GetInvocateurDe<IAbonneInterlocuteur>();
  }
  // The notice is raised on the main server's side and not on Infos, so it arrives only if Infos
  // has subscribed there.
  void Notifier(const TypeInfosPublicationEnCours& AInfos) {
    Principal->GetGestionnaireInvocateursMultiples()
        .GetInvocateur<INotifCSInfosPublicationEnCours>()
        ->GetInvocateurDe<INotifCSInfosPublicationEnCours>()
        ->SurModification(AInfos);
  }

  IPtr<TInterlocuteur> Serveur =
      CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 0x8054});
  IPtr<TInterlocuteur> Principal =
      CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 0x0A});
  IPtr<IAbonneurInterlocuteur> Abonneur =
      CreerReference<IAbonneurInterlocuteur, TAbonneurInterlocuteur>(I(Serveur));
  std::vector<uint32_t> Recherches;
  // Declared last because its initialiser uses the members above. The search notes each Ident
  // asked for and knows only 42, which gives number 3; the others give no number.
  IPtr<TInfosPublicationEnCoursClient> Infos = CreerReference<TInfosPublicationEnCoursClient>(
      [this](uint32_t AIdent, bool) -> std::optional<int32_t> {
        Recherches.push_back(AIdent);
        if (AIdent == 42) return 3;
        return std::nullopt;
      },
      I(Serveur), Abonneur);
};

}  // namespace

TEST_F(InfosPublicationEnCours, NoticesReachTheInformationOnlyWhileTheMainServerIsConnected) {
  EXPECT_FALSE(Infos->BaseConnue());
  EXPECT_EQ(Infos->GetIdentifiantBase(false), u"");
  EXPECT_EQ(Infos->GetNomPlanning(), u"");
  Evenements()->SurConnexion(I(Principal));
  Notifier({42, u"base-1", u"Planning", u"Lycée", true});
  EXPECT_TRUE(Infos->BaseConnue());
  EXPECT_EQ(Infos->GetIdentServeurDonnees(false), 42u);
  EXPECT_EQ(Infos->GetNomBase(false), u"Lycée");
  EXPECT_TRUE(Infos->GetEstBaseClient(false));
  // A notice without base clears only that the base is known.
  Notifier({42, u"", u"Planning 2", u"Lycée", false});
  EXPECT_FALSE(Infos->BaseConnue());
  EXPECT_EQ(Infos->GetNomPlanning(), u"Planning 2");
  Notifier({42, u"base-2", u"Planning 2", u"Lycée", false});
  // Ident 42 is turned into number 3 by the search function; the notice itself carries no number.
  EXPECT_EQ(Infos->GetNumeroServeurDonnees(false), 3);
  // The main server goes: its identity and the number are forgotten, the base stays.
  Evenements()->SurDeconnexion(I(Principal));
  EXPECT_EQ(Infos->GetIdentServeurDonnees(false), 0u);
  EXPECT_EQ(Infos->GetIdentifiantBase(false), u"base-2");
  EXPECT_EQ(Infos->GetNumeroServeurDonnees(false), 0);
  Notifier({7, u"base-3", u"", u"", false});
  EXPECT_EQ(Infos->GetIdentifiantBase(false), u"base-2") << "no longer subscribed";
}

TEST_F(InfosPublicationEnCours, AnUnknownDataServerKeepsNumberZeroUntilTheUserBaseChanges) {
  Evenements()->SurConnexion(I(Principal));
  Notifier({9, u"base", u"", u"", false});
  EXPECT_EQ(Infos->GetNumeroServeurDonnees(false), 0);
  // The second question must not search again: 9 was not found, and the resulting 0 is kept like a
  // found number, so Recherches holds a single 9.
  EXPECT_EQ(Infos->GetNumeroServeurDonnees(false), 0);
  EXPECT_EQ(Recherches, std::vector<uint32_t>{9}) << "0 is kept as known";
  Notifier({42, u"base", u"", u"", false});
  EXPECT_EQ(Infos->GetNumeroServeurDonnees(false), 0) << "kept until the user base changes";
  Infos->RecalculerNumero();
  EXPECT_EQ(Infos->GetNumeroServeurDonnees(false), 3);
  Infos->Reinitialiser();
  // Cleared after the reset, so the single 42 expected below comes from the next question: the
  // reset drops the kept number but not the Ident to search by.
  Recherches.clear();
  EXPECT_EQ(Infos->GetNumeroServeurDonnees(false), 3);
  EXPECT_EQ(Recherches, std::vector<uint32_t>{42});
}

class RechercheServeurDonneesPaire : public TEssaiNetBase {};

// The search follows the manager's current pair: nothing without one, then its data servers by
// Ident; a strict search raises for an unknown one.
TEST_F(RechercheServeurDonneesPaire, FindsTheDataServersOfTheCurrentPair) {
  TGestionnaireInvocateursMultiples evenements{geiAbandonner};
  const IPtr<TGestionBaseUtilisateurs> gestion = CreerGestionBaseUtilisateursEssai(evenements);
  const TypeRechercheNumeroServeurDonnees recherche = RechercheNumeroServeurDonnees(gestion);
  // The function is made before any pair exists and used again after CreerBase, which shows that
  // it looks up the pair at each call.
  EXPECT_EQ(recherche(1, false), std::nullopt);
  gestion->CreerBase();
  // The table is reached through the manager's pair, so this pointer must not be used after
  // LibererBase.
  TXiServeurDonnees* table = gestion->GetBaseXiUTI()->ServeurDonnees;
  TypeServeurDonnees serveur;
  table->ContenuParDefaut(&serveur);
  serveur.Ident = table->IdentSuivant() + 40;
  serveur.NomSysteme = u"Lycee";
  const uint32_t numero = table->AjouterArticle(serveur);
  // The result is the number AjouterArticle gave to the row, not the Ident used to find it.
  EXPECT_EQ(recherche(serveur.Ident, true), static_cast<int32_t>(numero));
  EXPECT_EQ(recherche(serveur.Ident + 1, false), std::nullopt);
  EXPECT_THROW(recherche(serveur.Ident + 1, true), EExceptionArticleInexistant);
  gestion->LibererBase();
}
