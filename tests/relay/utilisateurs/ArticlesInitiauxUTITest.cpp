#include "relay/utilisateurs/ArticlesInitiauxUTI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "CommunProduits/Communication/Services/ServiceInvocable.h"
#include "CommunProduits/Serialisation/BinaryFormatter.h"
#include "relay/utilisateurs/InterfacesBaseUtilisateurs.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/LiaisonInterlocuteursEssai.h"
#include "tests/Support/Support.h"
#include "tests/relay/utilisateurs/BaseUTIEssai.h"

namespace {

// The main server as the managers see it: each call is recorded, refused when asked, else the
// row is made in the replica (as its command would) and its number answered.
struct TServeurPrincipalEssai {
  // One list for the three services, so it also shows the order of calls between them. A call is
  // written before Refuser is tested, so a refused call appears too.
  std::vector<std::string> Appels;
  // When set, a creation throws before it adds a row or writes its output number.
  bool Refuser = false;
  // Added to the Idents of the rows it makes, so that numbers and Idents differ.
  uint32_t DecalageIdents = 0;
};

// A stand-in service of the main server, published under its own description.
template <class I>
class TServicePrincipalEssai : public TImplemente<TServiceInvocable, I> {
 public:
  TServicePrincipalEssai(TListeProxiesServicesInvocables& AListe, TBaseXiUTI& ABase,
                         TServeurPrincipalEssai& AServeur)
      : TImplemente<TServiceInvocable, I>(AListe), FBase(ABase), FServeur(AServeur) {}

 protected:
  // The explicit this-> is needed because the base class depends on I: an unqualified Publier
  // would not be looked up there.
  void DeclarerProxy() override {
    this->Publier(TProxyGeneriqueServiceInvocable::CreerPour<I>(
        TServiceInvocable::DecrireService<I>(0), 0, false));
  }

  // Both references point to objects of the fixture, shared by the three services. A row added by
  // one of them is at once visible to the managers and to the other services.
  TBaseXiUTI& FBase;
  TServeurPrincipalEssai& FServeur;
};

class TServiceServeurDonneesEssai : public TServicePrincipalEssai<IServiceServeurDonnees> {
 public:
  KZ_CLASSE(TServiceServeurDonneesEssai, TServiceInvocable)
  using TServicePrincipalEssai::TServicePrincipalEssai;

  void Creer(const String& ANomSysteme, bool ADevenirAdmin,
             TNumeroServeurDonnees& ANumeroCree) override {
    // The suffix appears only when ADevenirAdmin is true, so the entry "serveur MonoServeur"
    // expected by the tests also proves that the flag was false.
    FServeur.Appels.push_back("serveur " + EnUtf8(ANomSysteme) + (ADevenirAdmin ? " admin" : ""));
    if (FServeur.Refuser) throw Exception(u"refusé");
    ANumeroCree =
        TNumeroServeurDonnees{AjouterUTI(FBase.ServeurDonnees, [&](TypeServeurDonnees& s) {
          s.NomSysteme = ANomSysteme;
          // AjouterUTI has already set the next Ident before it calls this lambda, so the offset
          // is added to it: with 1000, a row that would have had Ident 1 gets 1001.
          s.Ident += FServeur.DecalageIdents;
        })};
  }
};

class TServiceUtilisateurEssai : public TServicePrincipalEssai<IServiceUtilisateur> {
 public:
  KZ_CLASSE(TServiceUtilisateurEssai, TServiceInvocable)
  using TServicePrincipalEssai::TServicePrincipalEssai;

  void Creer(const String& ACivilite, const String& ANom, const String& APrenom,
             const TypeLoginOffusque& ALogin, TypeFonctionsUtilisateur AFonctions,
             TNumeroUtilisateur& ANumeroCree) override {
    // The brackets make an empty civility or first name visible, as in "utilisateur [] Superviseur
    // [] SPR 199". The final number is the first byte of the function set.
    FServeur.Appels.push_back("utilisateur [" + EnUtf8(ACivilite) + "] " + EnUtf8(ANom) + " [" +
                              EnUtf8(APrenom) + "] " + EnUtf8(ALogin.GetLoginEnClair()) + " " +
                              std::to_string(AFonctions.Octets()[0]));
    if (FServeur.Refuser) throw Exception(u"refusé");
    ANumeroCree = TNumeroUtilisateur{AjouterUTI(FBase.Utilisateur, [&](TypeUtilisateur& u) {
      u.Ident += FServeur.DecalageIdents;
      u.Nom = ANom;
      u.FonctionsUtilisateur = AFonctions;
      AffecterLogin(u.SecretAuthentification, ALogin);
    })};
  }
  // These two overrides only complete the interface. They record nothing, so a call to either
  // would not show in Appels.
  void Supprimer(TNumeroUtilisateur) override {}
  void CreerPremierSuperAdministrateur(const String&, const String&, const TypeLoginOffusque&,
                                       const TypeMotDePasseOffusque&) override {}
};

class TServiceAffectationEssai : public TServicePrincipalEssai<IServiceAffectationUtilisateur> {
 public:
  KZ_CLASSE(TServiceAffectationEssai, TServiceInvocable)
  using TServicePrincipalEssai::TServicePrincipalEssai;

  void AffecterUtilisateurAuGroupe(TNumeroServeurDonnees AServeur, TNumeroUtilisateur AUtilisateur,
                                   TNumeroGroupeUtilisateurs AGroupe,
                                   TNumeroAffectationUtilisateur& ANumero) override {
    // Writes the numbers as the service receives them. Behind the proxies that is after
    // deserialization, which lets a test see whether they came through unchanged.
    FServeur.Appels.push_back("affectation " + std::to_string(uint32_t(AServeur)) + " " +
                              std::to_string(uint32_t(AUtilisateur)) + " " +
                              std::to_string(uint32_t(AGroupe)));
    if (FServeur.Refuser) throw Exception(u"refusé");
    ANumero = TNumeroAffectationUtilisateur{
        AjouterUTI(FBase.AffectationUtilisateur, [&](TypeAffectationUtilisateur& a) {
          a.Ident += FServeur.DecalageIdents;
          a.NumeroServeurDonnees = uint32_t(AServeur);
          a.NumeroUtilisateur = uint32_t(AUtilisateur);
          a.NumeroGroupeUtilisateurs = uint32_t(AGroupe);
        })};
  }
};

class ArticlesInitiauxUTI : public TEssaiBaseUTI {
 protected:
  // The managers are member initializers and already exist here, but they look for their services
  // only when a pass runs, so attaching the interlocutor in the constructor body is early enough.
  ArticlesInitiauxUTI() { TSetupBaseXi::SetInterlocuteur(*Base, FInterlocuteur, nullptr); }
  ~ArticlesInitiauxUTI() override {
    // Base belongs to the parent fixture and outlives the members of this class. It must let go of
    // the interlocutor before that one is closed and destroyed.
    TSetupBaseXi::SetInterlocuteur(*Base, nullptr, nullptr);
    FInterlocuteur->Fermer();
  }

  // Kept out of the constructor so that a test can first run a pass with no service published.
  void Publier() {
    TListeProxiesServicesInvocables& liste = FInterlocuteur->GetListeProxies();
    CreerServiceInvocable<TServiceServeurDonneesEssai>(liste, *Base, Serveur);
    CreerServiceInvocable<TServiceUtilisateurEssai>(liste, *Base, Serveur);
    CreerServiceInvocable<TServiceAffectationEssai>(liste, *Base, Serveur);
  }
  // The three managers in the order the database runs them.
  void Passer(bool ASansCreation) {
    // The order matters: the assignment needs the numbers that the first two managers leave in the
    // tables. With ASansCreation true, each manager only looks for existing rows.
    Serveurs->CreerArticlesInitiaux(ASansCreation);
    Utilisateurs->CreerArticlesInitiaux(ASansCreation);
    Affectations->CreerArticlesInitiaux(ASansCreation);
  }
  // Inserts the group directly in the replica, without a service call, so it leaves no trace in
  // Appels and its Ident is not shifted by DecalageIdents.
  uint32_t GroupeAdmin(const char16_t* ANom, TypeOrigineCreationGroupeUtilisateur AOrigine) {
    return AjouterUTI(Base->GroupeUtilisateurs, [&](TypeGroupeUtilisateurs& g) {
      g.Nom = ANom;
      g.Autorisations = GA_Admin;
      g.OrigineCreation = AOrigine;
    });
  }

  // Declared before the interlocutor, hence destroyed after it: the services published there hold
  // a reference to it.
  TServeurPrincipalEssai Serveur;
  IPtr<TInterlocuteur> FInterlocuteur =
      CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 8192});
  IPtr<IGestionnaireArticlesInitiaux> Serveurs =
      CreerReference<IGestionnaireArticlesInitiaux,
                     TGestionnaireServeursDonneesInitiauxMonoServeur>(*Base);
  IPtr<IGestionnaireArticlesInitiaux> Utilisateurs =
      CreerReference<IGestionnaireArticlesInitiaux, TGestionnaireUtilisateursInitiaux>(*Base, true);
  IPtr<IGestionnaireArticlesInitiaux> Affectations =
      CreerReference<IGestionnaireArticlesInitiaux,
                     TGestionnaireAffectationsUtilisateursInitiauxMonoProfil>(*Base);
};

TEST_F(ArticlesInitiauxUTI, MissingRowsAreAskedOnceAndTheSupervisorIsProtected) {
  Publier();
  const uint32_t admin = GroupeAdmin(u"Administrateurs", OCGU_Admin);
  Passer(false);
  const uint32_t mono = Base->ServeurDonnees->NumeroServeurMonoServeur;
  const uint32_t superviseur = Base->Utilisateur->Superviseur();
  // Fatal checks, because the expected strings below are built from these numbers, and a zero
  // would only give a confusing difference.
  ASSERT_NE(mono, 0u);
  ASSERT_NE(superviseur, 0u);
  EXPECT_EQ(Serveur.Appels, (std::vector<std::string>{
                                "serveur MonoServeur", "utilisateur [] Superviseur [] SPR 199",
                                "affectation " + std::to_string(mono) + " " +
                                    std::to_string(superviseur) + " " + std::to_string(admin)}));
  EXPECT_TRUE(Base->Utilisateur->EstProtege(superviseur));
  EXPECT_TRUE(Base->AffectationUtilisateur->EstAdministrateurServeur(superviseur, mono));
  // A second pass finds everything.
  Passer(false);
  // Still the three calls of the first pass: the server, the user and the assignment were all
  // found in the replica.
  EXPECT_EQ(Serveur.Appels.size(), 3u);
}

TEST_F(ArticlesInitiauxUTI, WithoutCreationNothingIsCalledAndWhatIsFoundIsTaken) {
  Publier();
  // The group is present so that the absence of calls is due to the argument and not to a missing
  // group.
  GroupeAdmin(u"Administrateurs", OCGU_Admin);
  Passer(true);
  EXPECT_TRUE(Serveur.Appels.empty());
  EXPECT_EQ(Base->ServeurDonnees->NumeroServeurMonoServeur, 0u);
  EXPECT_EQ(Base->Utilisateur->Superviseur(), 0u);

  const uint32_t mono = AjouterUTI(Base->ServeurDonnees,
                                   [](TypeServeurDonnees& s) { s.NomSysteme = u"MonoServeur"; });
  // This user is recognised by the FU_SPRHistorique function, not by name, since it is called
  // "Ancien". Being found is enough for it to become the supervisor and be protected.
  const uint32_t historique = AjouterUTI(Base->Utilisateur, [](TypeUtilisateur& u) {
    u.Nom = u"Ancien";
    u.FonctionsUtilisateur = {FU_SPRHistorique};
  });
  Passer(true);
  EXPECT_TRUE(Serveur.Appels.empty());
  EXPECT_EQ(Base->ServeurDonnees->NumeroServeurMonoServeur, mono);
  EXPECT_EQ(Base->Utilisateur->Superviseur(), historique);
  EXPECT_TRUE(Base->Utilisateur->EstProtege(historique));
}

TEST_F(ArticlesInitiauxUTI, AFailingOrMissingServiceLeavesZeroAndRaisesNothing) {
  // An exception escaping from a manager would fail the test here, so this line also checks that a
  // missing service is absorbed.
  Passer(false);  // nothing published
  EXPECT_EQ(Base->ServeurDonnees->NumeroServeurMonoServeur, 0u);
  EXPECT_EQ(Base->Utilisateur->Superviseur(), 0u);
  Publier();
  Serveur.Refuser = true;
  Passer(false);
  // Only two calls: each refusal left its number at 0, and without a server and a supervisor the
  // third manager asks for nothing. The user was still requested after the server had failed.
  EXPECT_EQ(Serveur.Appels, (std::vector<std::string>{"serveur MonoServeur",
                                                      "utilisateur [] Superviseur [] SPR 199"}));
  EXPECT_EQ(Base->ServeurDonnees->NumeroServeurMonoServeur, 0u);
  EXPECT_EQ(Base->Utilisateur->Superviseur(), 0u);
}

TEST_F(ArticlesInitiauxUTI, AnExistingAssignmentInAnyGroupPreventsASecond) {
  Publier();
  GroupeAdmin(u"Administrateurs", OCGU_Admin);
  const uint32_t autre =
      AjouterUTI(Base->GroupeUtilisateurs, [](TypeGroupeUtilisateurs& g) { g.Nom = u"Autres"; });
  // The first two managers run alone, which leaves room to insert an assignment by hand before the
  // third one looks.
  Serveurs->CreerArticlesInitiaux(false);
  Utilisateurs->CreerArticlesInitiaux(false);
  const uint32_t mono = Base->ServeurDonnees->NumeroServeurMonoServeur;
  AjouterUTI(Base->AffectationUtilisateur, [&](TypeAffectationUtilisateur& a) {
    a.NumeroServeurDonnees = mono;
    a.NumeroUtilisateur = Base->Utilisateur->Superviseur();
    // A group other than "Administrateurs", to show that the search goes by server and user and
    // ignores the group.
    a.NumeroGroupeUtilisateurs = autre;
  });
  // Drops the two creation calls above, so that an empty list afterwards speaks for the assignment
  // manager alone.
  Serveur.Appels.clear();
  Affectations->CreerArticlesInitiaux(false);
  EXPECT_TRUE(Serveur.Appels.empty());
}

// Without the second option the supervisor goes to the first administrators' group by name.
TEST_F(ArticlesInitiauxUTI, WithoutTheSecondOptionTheFirstAdministratorsGroupByName) {
  Base->SecondeOption = false;
  Publier();
  // "b" is added before "a", so a choice by order of insertion would take the wrong group. Only a
  // choice by name gives "a".
  GroupeAdmin(u"b", OCGU_Utilisateur);
  const uint32_t a = GroupeAdmin(u"a", OCGU_Utilisateur);
  Passer(false);
  ASSERT_EQ(Serveur.Appels.size(), 3u);
  EXPECT_EQ(Serveur.Appels[2],
            "affectation " + std::to_string(Base->ServeurDonnees->NumeroServeurMonoServeur) + " " +
                std::to_string(Base->Utilisateur->Superviseur()) + " " + std::to_string(a));
}

// Numbers cross to another program as the Idents of their rows, found in the call's database.
TEST_F(ArticlesInitiauxUTI, ArticleNumbersTravelAsIdents) {
  // The only user: an empty login is unique too.
  const uint32_t numero = AjouterUTI(Base->Utilisateur, [](TypeUtilisateur& u) { u.Ident = 40; });
  const uint32_t ident = Base->Utilisateur->IdentParNumeroArticle(numero);
  // If the two were equal, the bytes checked below would be the same whether the Ident or the
  // number had been written.
  ASSERT_NE(ident, numero);
  const auto contexte = CreerReference<TContexteSerialisation>(nullptr);
  // The serializer is given no database directly: it finds the one that links numbers to Idents
  // through the context, under this name.
  contexte->SetObjet(u"BaseXi", Base.get());
  const IPtr<ISerialisateurParametre> serialisateur =
      ChoisirSerialisateur<TNumeroUtilisateur>(nullptr);
  TConteneurParametre* conteneur = serialisateur->CreerConteneur(u"ANumero");
  auto ecriture = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
  IBinaryFormatter& sortie = *ecriture;
  sortie.SetContexte(contexte);
  *static_cast<uint32_t*>(conteneur->AdresseValeur()) = numero;
  serialisateur->Serialiser(*conteneur, sortie, TFSTout::Classe(), false);
  const TBytes octets = static_cast<TFluxMemoire&>(sortie.GetFlux()).Octets();
  // Four bytes, the lowest first: Ident 40 becomes 40, 0, 0, 0. The cast to one byte is enough
  // because the value is below 256.
  EXPECT_EQ(octets, (TBytes{uint8_t(ident), 0, 0, 0}));

  // Two values in a row for two reads: Ident 40, which leads back to the user's row, then 99,
  // which no row carries and which makes the second read throw.
  auto lecture = CreerPossede<TBinaryFormatter>(
      TEncodage::UTF8(),
      std::make_unique<TFluxMemoire>(TBytes{uint8_t(ident), 0, 0, 0, 99, 0, 0, 0}));
  IBinaryFormatter& entree = *lecture;
  entree.SetContexte(contexte);
  serialisateur->Deserialiser(*conteneur, entree, TFSTout::Classe(), false);
  EXPECT_EQ(*static_cast<uint32_t*>(conteneur->AdresseValeur()), numero);
  // An Ident not yet in the replica.
  EXPECT_THROW(serialisateur->Deserialiser(*conteneur, entree, TFSTout::Classe(), false),
               EExceptionArticleInexistant);
  // The container is a raw pointer obtained from CreerConteneur, so it has to be handed back to
  // the same serializer.
  serialisateur->LibererConteneur(conteneur, true);
}

// The relay's table set holds proxies of the main server's services, whose calls travel through
// two interlocutors: numbers cross as Idents both ways.
class ArticlesInitiauxUTIDistants : public ArticlesInitiauxUTI {
 protected:
  ArticlesInitiauxUTIDistants() {
    // Makes Idents and numbers differ in the rows created by the services. A number sent as it is
    // would then be taken for an Ident on arrival and lead to no row or to the wrong one.
    Serveur.DecalageIdents = 1000;
    const auto contexte = CreerReference<TContexteSerialisation>(nullptr);
    contexte->SetObjet(u"BaseXi", Base.get());
    FInterlocuteur->SetContexteSerialisationParent(contexte);
    FPrincipal->SetContexteSerialisationParent(contexte);
    using InterlocuteursEssai::Relier;
    // One link in each direction, since the calls go to FPrincipal and the created numbers come
    // back to FInterlocuteur.
    Relier(FInterlocuteur, FPrincipal, IPtr<IIntermediaire>(FPrincipal.get()));
    Relier(FPrincipal, FInterlocuteur, IPtr<IIntermediaire>(FInterlocuteur.get()));
    TListeProxiesServicesInvocables& principal = FPrincipal->GetListeProxies();
    CreerServiceInvocable<TServiceServeurDonneesEssai>(principal, *Base, Serveur);
    CreerServiceInvocable<TServiceUtilisateurEssai>(principal, *Base, Serveur);
    CreerServiceInvocable<TServiceAffectationEssai>(principal, *Base, Serveur);
    // The proxies go into the list where Publier would have put the services themselves, so the
    // managers and Passer are used unchanged.
    AjouterProxy<IServiceServeurDonnees>();
    AjouterProxy<IServiceUtilisateur>();
    AjouterProxy<IServiceAffectationUtilisateur>();
  }
  // Runs before the parent's destructor: the main server's side is closed first, then the base is
  // detached and the relay's interlocutor is closed.
  ~ArticlesInitiauxUTIDistants() override { FPrincipal->Fermer(); }

  template <class I>
  void AjouterProxy() {
    // The proxy is built from the interface's declaration alone. No service object exists on the
    // relay's side.
    IPtr<IProxyServiceInvocable> proxy = TProxyGeneriqueServiceInvocable::CreerPour<I>(
        CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
            KzDeclarationDe<I>::Declaration(), 0),
        kTypeClientTous, false);
    // Sends the proxy's calls through FInterlocuteur to the interlocutor that bears FPrincipal's
    // identifier.
    proxy->SetInvocateur(CreerReference<IInvocateurService, InterlocuteursEssai::TInvocateurEssai>(
        FInterlocuteur, FPrincipal->GetIdentifiant()));
    FInterlocuteur->GetListeProxies().AjouterProxy(proxy);
  }

  IPtr<TInterlocuteur> FPrincipal =
      CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 3});
};

TEST_F(ArticlesInitiauxUTIDistants, TheRowsAreMadeThroughTheProxies) {
  const uint32_t admin = GroupeAdmin(u"Administrateurs", OCGU_Admin);
  Passer(false);
  const uint32_t mono = Base->ServeurDonnees->NumeroServeurMonoServeur;
  const uint32_t superviseur = Base->Utilisateur->Superviseur();
  ASSERT_NE(mono, 0u);
  ASSERT_NE(superviseur, 0u);
  // Proves that the offset took effect. Without it, the next check would also pass if raw numbers
  // had been sent.
  ASSERT_EQ(Base->ServeurDonnees->IdentParNumeroArticle(mono), mono + 1000);
  // The main server received the relay's numbers, gone through their Idents.
  EXPECT_EQ(Serveur.Appels.back(), "affectation " + std::to_string(mono) + " " +
                                       std::to_string(superviseur) + " " + std::to_string(admin));
  TypeAffectationUtilisateur affectation;
  EXPECT_NE(Base->AffectationUtilisateur->LireAffectation(superviseur, mono, affectation), 0u);
  EXPECT_EQ(affectation.NumeroGroupeUtilisateurs, admin);
}

}  // namespace
