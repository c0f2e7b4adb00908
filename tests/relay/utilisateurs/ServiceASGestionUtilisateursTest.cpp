/*
 * Exercises the relay's user administration service, which reads the password rules and creates
 * the first super-administrator. A creation goes from the service, through the main server linked
 * to the table set, to a test double that records the call and writes the user into the same base
 * the service reads; that shared base is what makes a second creation fail. Appels shows what
 * reached the main server and Journal what was recorded, so a refusal up front, which leaves no
 * trace in either, can be told from a failure later on.
 */
#include "relay/utilisateurs/ServiceASGestionUtilisateurs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "relay/base/Erreurs/ExceptionsNet.h"
#include "relay/utilisateurs/InterfacesBaseUtilisateurs.h"
#include "tests/Support/SessionDroitsAdministration.h"
#include "tests/Support/Support.h"
#include "tests/relay/securite/JournalOperationsEssai.h"
#include "tests/relay/utilisateurs/BaseUTIEssai.h"

namespace {

// A manager that only hands out the table set it is given.
class TGestionTableSetEssai final
    : public TImplemente<TObjetInterfacable, IGestionBaseUtilisateurs> {
 public:
  TGestionTableSetEssai() : TImplemente(true) {}
  IPtr<IInformationApplication> GetInformationApplication() override { return nullptr; }
  TBaseXiUTI* GetBaseXiUTI() override { return Base; }
  bool InstanceSupplementaireCreee() override { return false; }
  bool OptionActive() override { return false; }
  uint64_t Generation() const override { return 0; }

  // Borrowed from the fixture, not owned. Null means that no table set is available, and both
  // service methods must then refuse.
  TBaseXiUTI* Base = nullptr;
};

// The main server's user service: records the call, then refuses it or creates the user as its
// command would reach the replica.
class TServiceUtilisateurPrincipalEssai
    : public TImplemente<TServiceInvocable, IServiceUtilisateur> {
 public:
  KZ_CLASSE(TServiceUtilisateurPrincipalEssai, TServiceInvocable)
  TServiceUtilisateurPrincipalEssai(TListeProxiesServicesInvocables& AListe, TBaseXiUTI& ABase,
                                    std::vector<std::string>& AAppels)
      : TImplemente(AListe), FBase(ABase), FAppels(AAppels) {}

  // Left empty because the tests only go through the creation of the first super-administrator;
  // the number passed by reference is not written.
  void Creer(const String&, const String&, const String&, const TypeLoginOffusque&,
             TypeFonctionsUtilisateur, TNumeroUtilisateur&) override {}
  void Supprimer(TNumeroUtilisateur) override {}
  void CreerPremierSuperAdministrateur(const String& ANom, const String& APrenom,
                                       const TypeLoginOffusque& ALogin,
                                       const TypeMotDePasseOffusque& AMotDePasse) override {
    // Recorded before the possible refusal, so a call that fails still counts as having reached
    // the main server.
    FAppels.push_back(EnUtf8(ANom) + " " + EnUtf8(APrenom) + " " +
                      EnUtf8(ALogin.GetLoginEnClair()) + " " +
                      EnUtf8(AMotDePasse.GetMotDePasseEnClair()));
    // Thrown before the insertion, so a refused creation leaves no user behind and another "first"
    // attempt remains possible.
    if (!Refus.empty()) throw Exception(Refus);
    AjouterUTI(FBase.Utilisateur, [&](TypeUtilisateur& u) {
      u.Nom = ANom;
      u.FonctionsUtilisateur = {FU_SuperAdministrateur};
      // Masking a non-empty password gives a personalised status, so the new super-administrator
      // has a defined password and not just the function.
      CreerSecretAuthentification(u.SecretAuthentification, ALogin, AMotDePasse, true, 0);
    });
  }

  // When not empty, the creation throws an exception with this text.
  String Refus;

 protected:
  // Makes the double reachable as IServiceUtilisateur through the proxy list it was built on,
  // which in the fixture is that of Principal.
  void DeclarerProxy() override {
    Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceUtilisateur>(
        DecrireService<IServiceUtilisateur>(0), 0, false));
  }

 private:
  // Both references point to objects of the fixture, which must outlive this service.
  TBaseXiUTI& FBase;
  std::vector<std::string>& FAppels;
};

class ServiceASGestionUtilisateurs : public TEssaiBaseUTI {
 protected:
  ServiceASGestionUtilisateurs() {
    // A fresh relay's console: the anonymous administrator of the local socket.
    Accesseur->SetSessionCourante(
        CreerSessionDroitsAdministration(kDroitPeutAdministrerApplicatif));
    // Done in the constructor body, once the members exist: the manager gets its base and the base
    // gets the main server's side, without which a creation cannot be forwarded.
    Gestion->Base = Base.get();
    TSetupBaseXi::SetInterlocuteur(*Base, Principal, nullptr);
  }
  // The link is cut before Principal is closed, because the base belongs to the parent class and
  // outlives the members declared here.
  ~ServiceASGestionUtilisateurs() override {
    TSetupBaseXi::SetInterlocuteur(*Base, nullptr, nullptr);
    Principal->Fermer();
    Console->Fermer();
  }

  void CreerPremier() {
    Service->CreerPremierSuperAdministrateur(u"Durand", u"Anne",
                                             TypeLoginOffusque::Create(u"adurand"),
                                             TypeMotDePasseOffusque::Create(u"secret"));
  }

  // Declaration order matters, as members are initialised from top to bottom: Appels and Principal
  // are needed by ServicePrincipal, and Gestion, Journal, Console and Accesseur by Service.
  IPtr<TGestionTableSetEssai> Gestion = CreerReference<TGestionTableSetEssai>();
  IPtr<TJournalOperationsEssai> Journal = CreerReference<TJournalOperationsEssai>();
  std::vector<std::string> Appels;
  IPtr<TInterlocuteur> Principal =
      CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 8192});
  IPtr<TServiceUtilisateurPrincipalEssai> ServicePrincipal =
      CreerServiceInvocable<TServiceUtilisateurPrincipalEssai>(Principal->GetListeProxies(), *Base,
                                                               Appels);
  IPtr<TInterlocuteur> Console = CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{});
  const IPtr<IAccesseurLectureEcritureSessionCourante> Accesseur = CreerGestionSessionCourante();
  IPtr<TServiceASGestionUtilisateurs> Service =
      CreerServiceInvocable<TServiceASGestionUtilisateurs>(Console->GetListeProxies(), Accesseur,
                                                           Gestion, Journal);
};

TEST_F(ServiceASGestionUtilisateurs, PasswordRulesComeFromTheAdministrativePolicy) {
  // A size no policy here would give, so the 12 read later must have been written by the service.
  int32_t taille = -1;
  TypeOptionsGenerationMotDePasse options;
  // Without a policy article the call throws; it does not fall back to default rules.
  EXPECT_THROW(Service->RecupererOptionsGenerationMotDePasse(taille, options),
               EExceptionArticleInexistant);
  AjouterUTI(Base->PolitiqueSecurite, [](TypePolitiqueSecurite& p) {
    p.GenreIndividuAuthentifiable = GIAU_Administratif;
    p.TailleMinMotDePasse = 12;
    p.OptionsGenerationMotDePasse = {OGMDP_AvecAuMoinsUnChiffre,
                                     OGMDP_AvecMelangeMinusculeMajuscule};
  });
  Service->RecupererOptionsGenerationMotDePasse(taille, options);
  EXPECT_EQ(taille, 12);
  EXPECT_EQ(options, (TypeOptionsGenerationMotDePasse{OGMDP_AvecAuMoinsUnChiffre,
                                                      OGMDP_AvecMelangeMinusculeMajuscule}));
}

TEST_F(ServiceASGestionUtilisateurs, WithoutTableSetBothMethodsAreUnavailable) {
  // Changed after the service was built, which works because the service asks the manager for the
  // base when it is called.
  Gestion->Base = nullptr;
  const char16_t* indisponible =
      u"Ce service est momentanément indisponible, veuillez réessayer ultérieurement.";
  int32_t taille = 0;
  TypeOptionsGenerationMotDePasse options;
  EXPECT_RAISES_MESSAGE(Service->RecupererOptionsGenerationMotDePasse(taille, options), Exception,
                        indisponible);
  EXPECT_RAISES_MESSAGE(CreerPremier(), Exception, indisponible);
  // The check comes before any effect: nothing is forwarded and nothing is journalled.
  EXPECT_TRUE(Appels.empty());
  EXPECT_TRUE(Journal->Evenements.empty());
}

TEST_F(ServiceASGestionUtilisateurs, TheFirstSuperAdministratorIsCreatedOnceAndJournalled) {
  CreerPremier();
  // Name, first name, login and password arrive in this order, the password still readable by the
  // main server.
  EXPECT_EQ(Appels, (std::vector<std::string>{"Durand Anne adurand secret"}));
  EXPECT_EQ(
      Journal->Evenements,
      (std::vector<std::string>{"HIST/0 Création du premier superadministrateur : Durand Anne"}));
  // Now that one exists, a second "first" is refused before reaching the main server.
  EXPECT_RAISES_MESSAGE(CreerPremier(), EExceptionDroitsInsuffisants, u"Droits insuffisants");
  // Both counts stay at one, so the refused attempt is neither forwarded nor journalled.
  EXPECT_EQ(Appels.size(), 1u);
  EXPECT_EQ(Journal->Evenements.size(), 1u);
}

TEST_F(ServiceASGestionUtilisateurs, TheFirstSuperAdministratorNeedsTheRightToAdministerTheRelay) {
  // One session with no right at all and one with a right that is not the required one.
  for (const uint32_t masque : {0u, kDroitPeutConfigurerCommunication}) {
    Accesseur->SetSessionCourante(CreerSessionDroitsAdministration(masque));
    EXPECT_RAISES_MESSAGE(CreerPremier(), EExceptionDroitsInsuffisants, u"Droits insuffisants");
  }
  // No current session is treated like a session without rights.
  Accesseur->SetSessionCourante(nullptr);
  EXPECT_RAISES_MESSAGE(CreerPremier(), EExceptionDroitsInsuffisants, u"Droits insuffisants");
  EXPECT_TRUE(Appels.empty());
  EXPECT_TRUE(Journal->Evenements.empty());
}

TEST_F(ServiceASGestionUtilisateurs, AFailedCreationIsJournalledAndReachesTheCaller) {
  ServicePrincipal->Refus = u"refusé";
  // The caller gets the main server's own message, while the journal wraps it in parentheses after
  // its own text.
  EXPECT_RAISES_MESSAGE(CreerPremier(), Exception, u"refusé");
  EXPECT_EQ(Journal->Evenements,
            (std::vector<std::string>{
                "HIST/2 Echec lors de la création du premier superadministrateur (refusé)"}));
  // Without the main server's service.
  TSetupBaseXi::SetInterlocuteur(*Base, nullptr, nullptr);
  EXPECT_THROW(CreerPremier(), Exception);
  // A failure to find the main server is journalled like a refusal by it, one entry per attempt.
  EXPECT_EQ(Journal->Evenements.size(), 2u);
}

}  // namespace
