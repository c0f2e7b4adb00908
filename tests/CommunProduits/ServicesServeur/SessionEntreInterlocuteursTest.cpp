// The session of a remote call between two linked interlocutors: the caller's provider writes its
// current session, the server's runs the call in it.

#include <gtest/gtest.h>

#include "CommunProduits/ServicesServeur/GestionDonneesAnnexesSession.h"
#include "CommunProduits/ServicesServeur/GestionSecurisationCompteServeur.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/LiaisonInterlocuteursEssai.h"
#include "tests/CommunProduits/ServicesServeur/SessionsEssai.h"
#include "tests/Support/Support.h"

namespace {

using namespace InterlocuteursEssai;

const String kInterdit = u"L'accès est interdit aux utilisateurs non authentifiés.";

class TCompteNonAuthentifie final
    : public TImplemente<TObjetInterfacable, IGestionSecurisationCompteServeur> {
 public:
  KZ_CLASSE(TCompteNonAuthentifie, TObjetInterfacable)
  TCompteNonAuthentifie() : TImplemente(true) {}
  bool EstCompteAuthentifie() override { return false; }
};

class SessionEntreInterlocuteurs : public Interlocuteurs {
 protected:
  void SetUp() override {
    Interlocuteurs::SetUp();
    RelierDirectement();
    FServeur->OuvrirSessionApplicative();
    FClient->OuvrirSessionApplicative();
    A->SetGestionDonneesAnnexes(TGestionDonneesAnnexesSession::Creer(FClient, false));
    B->SetGestionDonneesAnnexes(TGestionDonneesAnnexesSession::Creer(FServeur, true, B.get()));
  }
  void LibererTout() override {
    FServeur->Arreter();
    FClient->Arreter();
    Interlocuteurs::LibererTout();
  }

  // A session of the server bound to AIdInterlocuteur, and the client's session of that identifier
  // made current.
  IPtr<ISessionUtilisateur> Ouvrir(const TGUID& AId, const TGUID& AIdInterlocuteur) {
    FClient->OuvrirSessionClientExecutable(
        TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_AdminVevezo, TypeVersion{2026},
        u"console", false, TGUID(), false, AId, TGUID(), TGUID(), nullptr, 1, 0, 0, 5, 0,
        ML_ModeAdministratif, true, 0);
    return FServeur->OuvrirSessionClientExecutable(
        TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_AdminVevezo, TypeVersion{2026},
        u"console", false, TGUID(), false, AId, TGUID(), AIdInterlocuteur, nullptr, 1, 0, 0, 5, 0,
        ML_ModeAdministratif, false, 0);
  }
  // B's test service declared with AFlags, and a proxy of it on A's side.
  IPtr<IServiceEssai> Proxy(int32_t AFlags) {
    Locale.Vider();
    Service = nullptr;
    Service = CreerServiceInvocable<TServiceEssai>(B->GetListeProxies(), AFlags);
    // What the service sees: its current session and the level it was made current at.
    Service->PendantVider = [this] {
      Vues.push_back(Format(
          u"%s %d", {TTraceurEnregistreur::Court(FServeur->GetIdSessionCourante()), GNiveau}));
    };
    IPtr<IInfoServiceInvocable> info = DescriptionEssai(AFlags);
    info->ChercherMethode(u"Lever")->SetAutorisationsSpeciales(256);
    IPtr<IProxyServiceInvocable> proxy =
        TProxyGeneriqueServiceInvocable::CreerPour<IServiceEssai>(info, kTypeClientTous, false);
    proxy->SetInvocateur(
        CreerReference<IInvocateurService, TInvocateurEssai>(A, B->GetIdentifiant()));
    Locale.AjouterProxy(proxy);
    return Supports<IServiceEssai>(proxy);
  }

  // Keeps the level of each change of the server's current session.
  class TNiveaux final : public TImplemente<TObjetInterfacable, INotifSession> {
   public:
    KZ_CLASSE(TNiveaux, TObjetInterfacable)
    TNiveaux() : TImplemente(true) {}
    void NouvelleSession(const IPtr<ISessionUtilisateur>&) override {}
    void ChangementSessionCourante(const IPtr<ISessionUtilisateur>&, int32_t ANiveau) override {
      GNiveau = ANiveau;
    }
    void FermetureSession(const IPtr<ISessionUtilisateur>&) override {}
    void SuppressionSession(const IPtr<ISessionUtilisateur>&) override {}
  };
  static IPtr<INotifieurChangementSession> NotifieurNiveaux() {
    auto notifieur = CreerReference<INotifieurChangementSession, TNotifieurChangementSession>();
    notifieur->GetInvocateur()->Ajouter(CreerReference<INotifSession, TNiveaux>());
    return notifieur;
  }

  static inline int32_t GNiveau = 0;
  IPtr<IGestionSessionsUtilisateurs> FServeur = CreerGestionSessionsEssai(NotifieurNiveaux());
  IPtr<IGestionSessionsUtilisateurs> FClient = CreerGestionSessionsEssai(
      CreerReference<INotifieurChangementSession, TNotifieurChangementSession>());
  std::vector<String> Vues;
};

TEST_F(SessionEntreInterlocuteurs, LAppelSExecuteDansLaSessionDeLAppelantPuisLaPrecedenteRevient) {
  constexpr TGUID id{"{5E551000-0000-0000-0000-000000000001}"};
  Ouvrir(id, A->GetIdentifiant());
  Proxy(0)->Vider();
  EXPECT_EQ(Vues, std::vector<String>{u"5E551000 -1"});
  EXPECT_TRUE(FServeur->GetIdSessionCourante().EstVide());
  EXPECT_EQ(GNiveau, 0);
}

TEST_F(SessionEntreInterlocuteurs, LesDrapeauxEtLesRefus) {
  constexpr TGUID lie{"{5E551000-0000-0000-0000-000000000002}"};
  constexpr TGUID autre{"{5E551000-0000-0000-0000-000000000003}"};
  constexpr TGUID inconnue{"{5E551000-0000-0000-0000-000000000004}"};
  const IPtr<ISessionUtilisateur> session = Ouvrir(lie, A->GetIdentifiant());

  // Without a session of its own, the caller refuses to call.
  FClient->RestaurerSessionCourante({TGUID(), 0});
  EXPECT_RAISES_MESSAGE(Proxy(0)->Vider(), Exception, kInterdit);
  // A call that carries no session runs in whatever session is current on the server.
  Proxy(0x800000)->Vider();
  EXPECT_EQ(Vues, std::vector<String>{u"00000000 0"});

  // A session bound to another interlocutor, and one the server does not know.
  Ouvrir(autre, NouveauGuid());
  EXPECT_RAISES_MESSAGE(Proxy(0)->Vider(), Exception, kInterdit);
  FClient->OuvrirSessionClientExecutable(
      TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_AdminVevezo, TypeVersion{2026},
      u"console", false, TGUID(), false, inconnue, TGUID(), TGUID(), nullptr, 1, 0, 0, 5, 0,
      ML_ModeAdministratif, true, 0);
  EXPECT_RAISES_MESSAGE(Proxy(0)->Vider(), Exception,
                        u"Erreur. Session utilisateur " + inconnue.Texte() + u" invalide");

  // An account not authenticated: refused, unless the call skips the test.
  session->AjouterExtension(
      IGestionSecurisationCompteServeur::IID,
      CreerReference<IGestionSecurisationCompteServeur, TCompteNonAuthentifie>());
  FClient->ActiverSession(lie, true);
  EXPECT_RAISES_MESSAGE(Proxy(0)->Vider(), Exception, kInterdit);
  Proxy(0x20000)->Vider();
  EXPECT_EQ(Vues.back(), u"5E551000 -1");
  EXPECT_EQ(Vues.size(), 2u);
  EXPECT_TRUE(FServeur->GetIdSessionCourante().EstVide());
}

}  // namespace
