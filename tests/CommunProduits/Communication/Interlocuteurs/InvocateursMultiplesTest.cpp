#include "CommunProduits/Communication/Interlocuteurs/InvocateursMultiples.h"

#include "tests/CommunProduits/Communication/Interlocuteurs/InvocateursMultiplesEssai.h"

namespace InvocateursEssai {
namespace {

KZ_DECLARER_EXCEPTION(EAbonneEssai, Exception);

class TInvocateursMultiples : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ModuleSerialisation.Initialiser();
    ModuleCommunication.Initialiser();
    TRegistreServicesInvocables::Enregistrer<INotificationMultiple>();
  }

  IPtr<IInvocateurMultipleInterface> NouvelInvocateur(
      TypeGestionExceptionInvocationMultiple AGestion, TPileInvocationsMultiples* APile = nullptr) {
    return CreerReference<IInvocateurMultipleInterface, TObjInvocateurMultipleInterface>(
        EntreeServiceInvocable<INotificationMultiple>(),
        CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
            KzDeclarationDe<INotificationMultiple>::Declaration(), 0),
        AGestion, APile);
  }
  IPtr<TAbonneEssai> Abonne(const std::string& ANom) {
    return CreerReference<TAbonneEssai>(Journal, ANom);
  }
  static IPtr<IInterface> I(const IPtr<TAbonneEssai>& AAbonne) {
    return IPtr<IInterface>(static_cast<INotificationMultiple*>(AAbonne.get()));
  }

  std::vector<std::string> Journal;
};

TEST_F(TInvocateursMultiples, AjoutEnTeteDoublonEtRetrait) {
  auto invocateur = NouvelInvocateur(geiAbandonner);
  auto a = Abonne("a"), b = Abonne("b"), c = Abonne("c");
  EXPECT_TRUE(invocateur->Ajouter(I(a)));
  EXPECT_TRUE(invocateur->Ajouter(I(b)));
  EXPECT_FALSE(invocateur->Ajouter(I(a))) << "a duplicate is added";
  EXPECT_TRUE(invocateur->Ajouter(I(c), true));
  EXPECT_EQ(invocateur->Nombre(), 3);
  invocateur->GetInvocateurDe<INotificationMultiple>()->Signaler(1, u"x");
  EXPECT_EQ(Journal, (std::vector<std::string>{"c:1x", "a:1x", "b:1x"}));
  EXPECT_TRUE(invocateur->Retirer(I(a)));
  EXPECT_FALSE(invocateur->Retirer(I(a)));
  Journal.clear();
  invocateur->GetInvocateurDe<INotificationMultiple>()->Signaler(2, u"");
  EXPECT_EQ(Journal, (std::vector<std::string>{"c:2", "b:2"}));
  EXPECT_THROW(invocateur->Ajouter(CreerReference<IInterface, TObjetInterfacable>(true)),
               EIntfCastError);
}

TEST_F(TInvocateursMultiples, PolitiqueEtSuspension) {
  struct TCas {
    TypeGestionExceptionInvocationMultiple Gestion;
    int Levant;  // the subscriber that raises, -1 none
    bool Suspendu;
    std::vector<std::string> Attendu;
    bool Leve;
  };
  const TCas cas[] = {
      {geiAbandonner, 1, false, {"s0:5", "s1:5"}, true},
      {geiAbandonner, 0, false, {"s0:5"}, true},
      {geiAbandonner, 2, false, {"s0:5", "s1:5", "s2:5"}, true},
      {geiPoursuivre, 1, false, {"s0:5", "s1:5", "s2:5"}, false},
      {geiAbandonner, -1, false, {"s0:5", "s1:5", "s2:5"}, false},
      {geiAbandonner, 1, true, {}, false},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.Gestion << " " << c.Levant << " " << c.Suspendu);
    Journal.clear();
    auto invocateur = NouvelInvocateur(c.Gestion);
    std::vector<IPtr<TAbonneEssai>> abonnes;
    for (int i = 0; i < 3; ++i) {
      abonnes.push_back(Abonne("s" + std::to_string(i)));
      if (i == c.Levant)
        abonnes.back()->Pendant = [i] {
          throw EAbonneEssai(u"abonné " + DepuisUtf8(std::to_string(i)));
        };
      invocateur->Ajouter(I(abonnes.back()));
    }
    if (c.Suspendu) invocateur->Suspendre();
    const auto multiple = invocateur->GetInvocateurDe<INotificationMultiple>();
    if (c.Leve)
      EXPECT_RAISES_MESSAGE(multiple->Signaler(5, u""), EAbonneEssai,
                            u"abonné " + DepuisUtf8(std::to_string(c.Levant)));
    else
      multiple->Signaler(5, u"");
    EXPECT_EQ(Journal, c.Attendu);
    if (c.Suspendu) {
      invocateur->Reprendre();
      Journal.clear();
      abonnes[1]->Pendant = nullptr;
      multiple->Signaler(5, u"");
      EXPECT_EQ(Journal.size(), 3u) << "resumed invoker calls nobody";
    }
  }
}

TEST_F(TInvocateursMultiples, PileCommuneExecuteLesAppelsImbriquesDansLOrdre) {
  TPileInvocationsMultiples pile;
  auto x = NouvelInvocateur(geiAbandonner, &pile);
  auto y = NouvelInvocateur(geiAbandonner, &pile);
  auto x1 = Abonne("x1"), x2 = Abonne("x2"), y1 = Abonne("y1"), y2 = Abonne("y2");
  x->Ajouter(I(x1));
  x->Ajouter(I(x2));
  y->Ajouter(I(y1));
  y->Ajouter(I(y2));
  bool videApresY = false;
  x1->Pendant = [&] {
    y->GetInvocateurDe<INotificationMultiple>()->Signaler(2, u"");
    videApresY = pile.EstVide();
  };
  x->GetInvocateurDe<INotificationMultiple>()->Signaler(1, u"");
  EXPECT_EQ(Journal, (std::vector<std::string>{"x1:1", "x2:1", "y1:2", "y2:2"}));
  EXPECT_TRUE(videApresY);
  EXPECT_TRUE(pile.EstVide());
}

TEST_F(TInvocateursMultiples, AbonneQuiSeRetireEtRelacheLInvocateurPendantLAppel) {
  auto invocateur = NouvelInvocateur(geiAbandonner);
  auto a = Abonne("a"), b = Abonne("b");
  invocateur->Ajouter(I(a));
  invocateur->Ajouter(I(b));
  auto multiple = invocateur->GetInvocateurDe<INotificationMultiple>();
  a->Pendant = [&] {
    invocateur->Retirer(I(a));
    invocateur->Retirer(I(b));
    invocateur = nullptr;
    multiple = nullptr;
  };
  INotificationMultiple* brut = multiple.get();
  a = nullptr;
  brut->Signaler(3, u"");
  EXPECT_EQ(Journal, (std::vector<std::string>{"a:3", "b:3"}));
}

struct TRecepteur {
  std::vector<std::string>* Journal;
  std::string Nom;
  std::function<void()> Pendant;
  void Recevoir(int32_t AValeur, const String& ATexte) {
    Journal->push_back(Nom + ":" + std::to_string(AValeur) + EnUtf8(ATexte));
    if (Pendant) Pendant();
  }
  void Autre(int32_t, const String&) {}
};
using TDelegueEssai = TDelegue<void(int32_t, const String&)>;

TEST_F(TInvocateursMultiples, DeleguesComparesParObjetEtMethode) {
  auto invocateur =
      CreerReference<IInvocateurMultiple<TDelegueEssai>,
                     TObjInvocateurMultiplePtrMethode<void(int32_t, const String&)>>(geiAbandonner);
  TRecepteur r1{&Journal, "r1", {}}, r2{&Journal, "r2", {}};
  EXPECT_TRUE(invocateur->Ajouter(TDelegueEssai(&r1, &TRecepteur::Recevoir)));
  EXPECT_FALSE(invocateur->Ajouter(TDelegueEssai(&r1, &TRecepteur::Recevoir)));
  EXPECT_TRUE(invocateur->Ajouter(TDelegueEssai(&r1, &TRecepteur::Autre)));
  EXPECT_TRUE(invocateur->Ajouter(TDelegueEssai(&r2, &TRecepteur::Recevoir), true));
  r2.Pendant = [] { throw EAbonneEssai(u"r2"); };
  EXPECT_RAISES_MESSAGE(invocateur->GetInvocateur()(4, u"t"), EAbonneEssai, u"r2");
  EXPECT_EQ(Journal, std::vector<std::string>{"r2:4t"});
  r2.Pendant = nullptr;
  EXPECT_TRUE(invocateur->Retirer(TDelegueEssai(&r1, &TRecepteur::Autre)));
  EXPECT_FALSE(invocateur->Retirer(TDelegueEssai(&r1, &TRecepteur::Autre)));
  Journal.clear();
  invocateur->GetInvocateur()(5, u"");
  EXPECT_EQ(Journal, (std::vector<std::string>{"r2:5", "r1:5"}));
}

// Made without a description, the invoker describes its declaration and makes its multicast
// object only when first asked: the subscribers it took meanwhile get the calls, in their order.
TEST_F(TInvocateursMultiples, SansDescriptionLObjetMultipleEstFaitAuPremierUsage) {
  auto invocateur =
      InstancierInvocateurMultiple(EntreeServiceInvocable<INotificationMultiple>(), geiAbandonner);
  auto a = Abonne("a"), b = Abonne("b");
  EXPECT_TRUE(invocateur->Ajouter(I(a)));
  EXPECT_TRUE(invocateur->Ajouter(I(b), true));
  EXPECT_EQ(invocateur->Nombre(), 2);
  const IPtr<IInfoServiceInvocable> info =
      As<IAvecInfoServiceInvocable>(invocateur)->GetInfoServiceInvocable();
  EXPECT_EQ(info->GetGuidService(), INotificationMultiple::IID);
  const IPtr<INotificationMultiple> multiple = Supports<INotificationMultiple>(invocateur);
  ASSERT_TRUE(multiple);
  EXPECT_EQ(multiple.get(), invocateur->GetInvocateurDe<INotificationMultiple>().get());
  multiple->Signaler(3, u"y");
  EXPECT_EQ(Journal, (std::vector<std::string>{"b:3y", "a:3y"}));
  // The multicast object alone keeps its invoker.
  invocateur = nullptr;
  Journal.clear();
  multiple->Signaler(4, u"");
  EXPECT_EQ(Journal, (std::vector<std::string>{"b:4", "a:4"}));
}

TEST_F(TInvocateursMultiples, UnInvocateurParTypeParGestionnaire) {
  TGestionnaireInvocateursMultiples gestionnaire(geiPoursuivre);
  const auto parType = gestionnaire.GetInvocateur<INotificationMultiple>();
  EXPECT_EQ(parType, gestionnaire.GetInvocateur<INotificationMultiple>());
  const auto parGuid = gestionnaire.GetInvocateurDeService(
      CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
          KzDeclarationDe<INotificationMultiple>::Declaration(), 7));
  EXPECT_EQ(parType, parGuid);
  const auto delegue = gestionnaire.GetInvocateur<TDelegueEssai>();
  EXPECT_EQ(delegue, gestionnaire.GetInvocateur<TDelegueEssai>());
  TGestionnaireInvocateursMultiples autre(geiPoursuivre);
  EXPECT_NE(parType, autre.GetInvocateur<INotificationMultiple>());
}

}  // namespace
}  // namespace InvocateursEssai
