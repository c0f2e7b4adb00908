/*
 * Checks how components own, name, notify and free one another, and how global finders, forwarded
 * notify events and application events reach their handlers. Most tests build small trees of
 * recording components that write to the fixture's journal, then compare it line by line, so the
 * order of notifications and destructions is itself under test. The journal is cleared just before
 * the step of interest, which drops the lines that building the tree produced. Components created
 * without an owner must be freed by the test; the others go with their owner.
 */
#include "CommunProduits/Affichage/Noyau/Composants.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Noyau/EvenementNotify.h"
#include "CommunProduits/Affichage/Noyau/EvenementsApplication.h"

namespace {

using Journal = std::vector<std::string>;

// Journals its notifications ("<who> hears <op> <name>") and its end.
class TComposantEnregistreur : public TComponent {
 public:
  KZ_CLASSE(TComposantEnregistreur, TComponent)
  TComposantEnregistreur(TCleComposant ACle, TComponent* AOwner, Journal& AJournal,
                         std::string ANom, bool AEchouer = false)
      : TComponent(ACle, AOwner), FJournal(AJournal), FNom(std::move(ANom)), FEchouer(AEchouer) {}
  // This body runs before TComponent's destructor, so an owner's line coming after those of its
  // components shows that they were freed before the owner's own destruction began. It uses the
  // private copy of the name and needs nothing from the base.
  ~TComposantEnregistreur() override { FJournal.push_back(FNom + " détruit"); }

 protected:
  // The name is set here, after the constructors, so the owner hears the insertion while the name
  // is still empty: "Forme hears insert " ends with a space. The journal line comes before the
  // throw, so a creation that fails still leaves its trace.
  void AfterConstruction() override {
    SetName(DepuisUtf8(FNom));
    FJournal.push_back(FNom + " construit");
    if (FEchouer) throw EAbort(u"échec");
  }
  // The name is read from the component itself, which works for removals because they are told
  // before the component is destroyed.
  void Notification(TComponent* AComponent, TOperation AOperation) override {
    TComponent::Notification(AComponent, AOperation);
    FJournal.push_back(FNom + (AOperation == opInsert ? " hears insert " : " hears remove ") +
                       EnUtf8(AComponent->GetName()));
  }

 private:
  // Borrowed, so the journal must outlive the component, whose destructor still writes to it.
  Journal& FJournal;
  std::string FNom;
  bool FEchouer;
};

class ComposantsTest : public ::testing::Test {
 protected:
  TComposantEnregistreur* Composant(TComponent* AOwner, const char* ANom) {
    return CreerComposant<TComposantEnregistreur>(AOwner, FJournal, ANom);
  }
  Journal FJournal;
};

TEST_F(ComposantsTest, OwnerFreesItsComponentsLastFirstEachRemovalToldOnce) {
  auto* forme = Composant(nullptr, "Forme");
  auto* a = Composant(forme, "A");
  auto* b = Composant(forme, "B");
  auto* c = Composant(forme, "C");
  auto* dehors = Composant(nullptr, "Dehors");
  // Dehors has no owner in common with A, so only this registration lets it hear A's removal.
  dehors->FreeNotification(a);
  a->FreeNotification(c);  // a sibling asks too: still told once
  EXPECT_EQ(forme->GetComponentCount(), 3);
  EXPECT_EQ(b->GetOwner(), forme);
  FJournal.clear();
  Detruire(forme);
  // Components go in the order C, B, A, and each removal is told to the owner and the siblings
  // still there: C to Forme, A and B, then B to Forme and A, then A to Forme and, through the
  // registration, Dehors.
  EXPECT_EQ(FJournal, (Journal{"Forme hears remove C", "A hears remove C", "B hears remove C",
                               "C détruit", "Forme hears remove B", "A hears remove B",
                               "B détruit", "Forme hears remove A", "Dehors hears remove A",
                               "A détruit", "Forme détruit"}));
  FJournal.clear();
  Detruire(dehors);
  EXPECT_EQ(FJournal, (Journal{"Dehors détruit"})) << "nobody left to tell";
}

TEST_F(ComposantsTest, NamesAreIdentifiersUniqueAmongTheOwnersComponentsIgnoringCase) {
  auto* forme = Composant(nullptr, "Forme");
  auto* bouton = Composant(forme, "Bouton1");
  EXPECT_EQ(forme->FindComponent(u"bouton1"), bouton);
  EXPECT_EQ(forme->FindComponent(u"Bouton2"), nullptr);
  auto* autre = Composant(forme, "Autre");
  try {
    autre->SetName(u"BOUTON1");
    FAIL();
  } catch (const EComponentError& e) {
    EXPECT_EQ(EnUtf8(e.Message()), "Un composant nommé BOUTON1 existe déjà.");
  }
  try {
    autre->SetName(u"1Bouton");
    FAIL();
  } catch (const EComponentError& e) {
    EXPECT_EQ(EnUtf8(e.Message()), "1Bouton n'est pas un nom de composant valide.");
  }
  // Both refused renames left the old name in place.
  EXPECT_EQ(EnUtf8(autre->GetName()), "Autre");
  // An empty name is accepted, and so are a leading underscore and digits after the first
  // character.
  autre->SetName(u"");
  autre->SetName(u"_Bouton_2");
  // A second "Bouton1" fails in its creation: it is freed and its owner keeps one.
  EXPECT_THROW(Composant(forme, "Bouton1"), EComponentError);
  EXPECT_EQ(forme->GetComponentCount(), 2);
  // Nor may one come from another owner under a name taken here.
  auto* ailleurs = Composant(nullptr, "Ailleurs");
  auto* homonyme = Composant(ailleurs, "bouton1");
  // The name is checked before the component changes hands, so the refused one stays with Ailleurs
  // and is freed with it.
  EXPECT_THROW(forme->InsertComponent(homonyme), EComponentError);
  EXPECT_EQ(homonyme->GetOwner(), ailleurs);
  Detruire(ailleurs);
  Detruire(forme);
}

TEST_F(ComposantsTest, FailedAfterConstructionFreesTheComponent) {
  auto* forme = Composant(nullptr, "Forme");
  TComposantEnregistreur* echoue = nullptr;
  FJournal.clear();
  // The target variable must stay null after the throw, or the caller would hold a pointer to a
  // freed component. The journal shows the undoing: the form hears the insertion, then the
  // removal, and the destructor runs last.
  EXPECT_THROW(CreerComposantDans(echoue, forme, FJournal, "Echoue", true), EAbort);
  EXPECT_EQ(echoue, nullptr);
  EXPECT_EQ(forme->GetComponentCount(), 0);
  EXPECT_EQ(FJournal, (Journal{"Forme hears insert ", "Echoue construit", "Forme hears remove Echoue",
                               "Echoue détruit"}));
  Detruire(forme);
}

TEST_F(ComposantsTest, FreeingAComponentAnInterfaceHoldsRaisesAndLeavesItWhole) {
  auto* forme = Composant(nullptr, "Forme");
  auto* a = Composant(forme, "A");
  {
    // The scope bounds the life of this reference. While it is held, Detruire raises before
    // anything is undone, so the component keeps its name and owner; once it is released the same
    // call succeeds.
    const IPtr<IInterface> reference = ReferenceVers<IInterface>(a->CommeInterface());
    EXPECT_THROW(Detruire(a), Exception);
    EXPECT_EQ(forme->FindComponent(u"A"), a);
    EXPECT_EQ(a->GetOwner(), forme);
  }
  FJournal.clear();
  Detruire(a);
  EXPECT_EQ(FJournal, (Journal{"Forme hears remove A", "A détruit"}));
  Detruire(forme);
}

TEST_F(ComposantsTest, GlobalFindersAreAskedInRegistrationOrder) {
  auto* forme = Composant(nullptr, "Forme");
  const int32_t premier = RegisterFindGlobalComponentProc(
      [forme](StringView ANom) -> TComponent* { return ANom == u"Forme" ? forme : nullptr; });
  // The form owns no component named A, so this finder returns null and a search for "Rien" goes
  // through both finders without an answer.
  const int32_t second = RegisterFindGlobalComponentProc(
      [forme](StringView) -> TComponent* { return forme->FindComponent(u"A"); });
  EXPECT_EQ(FindGlobalComponent(u"Forme"), forme);
  EXPECT_EQ(FindGlobalComponent(u"Rien"), nullptr);
  // Both finders capture the form's pointer, so they are unregistered before the form is freed.
  UnregisterFindGlobalComponentProc(premier);
  UnregisterFindGlobalComponentProc(second);
  EXPECT_EQ(FindGlobalComponent(u"Forme"), nullptr);
  Detruire(forme);
}

class TGestionnaireEssai final : public TImplemente<TObjetInterfacable, IGestionnaireEvenementNotify> {
 public:
  explicit TGestionnaireEssai(Journal& AJournal) : TImplemente(true), FJournal(AJournal) {}
  void Executer(TObject* ASender) override { FJournal.push_back(EnUtf8(ASender->ClassName())); }

 private:
  Journal& FJournal;
};

TEST_F(ComposantsTest, ForwardedNotifyEventReachesTheHandlerUntilItsOwnerGoes) {
  auto* forme = Composant(nullptr, "Forme");
  FJournal.clear();
  // The returned event is backed by a component inserted in the form, hence the count of 1 and the
  // insertion with an empty name. That component keeps the handler alive, so the event may be
  // called only while the form exists.
  const TNotifyEvent evenement = CreerVevezoEvenementNotify(
      forme, CreerReference<IGestionnaireEvenementNotify, TGestionnaireEssai>(FJournal));
  EXPECT_EQ(forme->GetComponentCount(), 1);
  evenement(forme);
  EXPECT_EQ(FJournal, (Journal{"Forme hears insert ", "TComposantEnregistreur"}));
  Detruire(forme);  // ASan: the handler is released with its component
}

class TEcouteur {
 public:
  TEcouteur(Journal& AJournal, std::string ANom, bool ATraiter)
      : FJournal(AJournal), FNom(std::move(ANom)), FTraiter(ATraiter) {}
  // The flag is overwritten either way, so a listener called after the one that handled the
  // message would reset it to false. The third listener would do just that if the message reached
  // it.
  void SurMessage(TMsg& AMessage, bool& AHandled) {
    FJournal.push_back(FNom + ":" + std::to_string(AMessage.message));
    AHandled = FTraiter;
  }
  void SurInactivite(TObject*, bool& ADone) {
    FJournal.push_back(FNom + ":idle");
    ADone = false;
  }

 private:
  Journal& FJournal;
  std::string FNom;
  bool FTraiter;
};

TEST_F(ComposantsTest, ApplicationEventsRunInCreationOrderAndAHandledMessageStopsThem) {
  TEcouteur premier(FJournal, "1", false), second(FJournal, "2", true), troisieme(FJournal, "3", false);
  TEcouteur* ecouteurs[] = {&premier, &second, &troisieme};
  std::vector<TApplicationEvents*> evenements;
  for (TEcouteur* ecouteur : ecouteurs) {
    evenements.push_back(CreerComposant<TApplicationEvents>(nullptr));
    evenements.back()->OnMessage = TMessageEvent(ecouteur, &TEcouteur::SurMessage);
    evenements.back()->OnIdle = TIdleEvent(ecouteur, &TEcouteur::SurInactivite);
  }
  TMsg message{0, 26, 0, 0, 0, {}};
  bool traite = false;
  TApplicationEvents::ExecuterSurMessage(message, traite);
  EXPECT_TRUE(traite);
  // Starts true so that the false seen afterwards must come from the listeners. Unlike a handled
  // message, a false here stops nobody: all three journal their idle line.
  bool fini = true;
  TApplicationEvents::ExecuterSurInactivite(fini);
  EXPECT_FALSE(fini);
  EXPECT_EQ(FJournal, (Journal{"1:26", "2:26", "1:idle", "2:idle", "3:idle"}));
  // They have no owner, and their events point at listeners local to this test, so they must go
  // before it returns.
  for (TApplicationEvents* e : evenements) Detruire(e);
}

}  // namespace
