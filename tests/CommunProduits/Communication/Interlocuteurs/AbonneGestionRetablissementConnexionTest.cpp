/*
 * Checks how a subscriber joins a multiple-invoker source, receives the entry and exit notices,
 * and leaves the source. The fixture holds one manager and one source, and each subscriber takes
 * that source at construction. The subscribers write to a journal owned by the fixture, so the
 * order of notices between them can be compared in one list. Notices go out through the invoker
 * obtained from the source, which reaches its subscribers in joining order. The tests call
 * Desabonner on the subscribers they join before they end.
 */
#include "CommunProduits/Communication/Interlocuteurs/AbonneGestionRetablissementConnexion.h"

#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInvocateursMultiples.h"
#include "tests/CommunProduits/Communication/Services/ServicesEssai.h"

namespace {

using namespace ServicesEssai;

class TInfosEssai : public TImplemente<TObjetInterfacable, IInfosRetablissementConnexion> {
 public:
  KZ_CLASSE(TInfosEssai, TObjetInterfacable)
  TInfosEssai() : TImplemente(true) {}
};

class TAbonneEssai : public TAbonneGestionRetablissementConnexion {
 public:
  KZ_CLASSE(TAbonneEssai, TAbonneGestionRetablissementConnexion)
  TAbonneEssai(IPtr<IInvocateurMultipleInterface> ASource, std::vector<std::string>& AJournal,
               std::string ANom)
      : TAbonneGestionRetablissementConnexion(std::move(ASource)),
        FJournal(AJournal),
        FNom(std::move(ANom)) {}

  void SurEntreeModeRetablissementConnexion(const IPtr<IInfosRetablissementConnexion>& AInfos,
                                            int32_t ANbMaxSecondes) override {
    // A raw pointer kept for identity checks: it holds no reference, so it must not be
    // dereferenced once the caller has released the object.
    Infos = AInfos.get();
    FJournal.push_back(FNom + ":entree " + std::to_string(ANbMaxSecondes));
  }
  void SurSortieModeRetablissementConnexion(
      TypeRaisonSortieModeRetablissementConnexion ARaison,
      const IPtr<IInfosRetablissementConnexion>& AInfos) override {
    Infos = AInfos.get();
    // The reason is journalled as its integer value, so RSMRC_AbandonUtilisateur from subscriber
    // "a" gives "a:sortie 2".
    FJournal.push_back(FNom + ":sortie " + std::to_string(static_cast<int>(ARaison)));
  }

  IInfosRetablissementConnexion* Infos = nullptr;

 private:
  // Refers to the fixture's journal, which must outlive the subscriber.
  std::vector<std::string>& FJournal;
  std::string FNom;
};

class AbonnesRetablissementConnexion : public TTestServices {
 protected:
  IPtr<TAbonneEssai> Abonne(const std::string& ANom) {
    // Creation alone makes the subscriber join: no test adds it to Source by hand.
    return CreerReference<TAbonneEssai>(Source, Journal, ANom);
  }
  IPtr<IAbonneGestionRetablissementConnexion_> Notifier() {
    return Source->GetInvocateurDe<IAbonneGestionRetablissementConnexion_>();
  }

  TGestionnaireInvocateursMultiples Gestionnaire{geiAbandonner};
  // Must stay declared after Gestionnaire, which its initializer calls, because members are
  // initialized in declaration order.
  IPtr<IInvocateurMultipleInterface> Source =
      Gestionnaire.GetInvocateur<IAbonneGestionRetablissementConnexion_>();
  std::vector<std::string> Journal;
};

TEST_F(AbonnesRetablissementConnexion, ACreatedSubscriberJoinsAtTheEndAndGetsBothNotices) {
  const IPtr<TAbonneEssai> a = Abonne("a");
  const IPtr<TAbonneEssai> b = Abonne("b");
  EXPECT_EQ(Source->Nombre(), 2);
  const auto infos = CreerReference<IInfosRetablissementConnexion, TInfosEssai>();
  Notifier()->SurEntreeModeRetablissementConnexion(infos, 90);
  Notifier()->SurSortieModeRetablissementConnexion(
      TypeRaisonSortieModeRetablissementConnexion::RSMRC_AbandonUtilisateur, infos);
  EXPECT_EQ(Journal,
            (std::vector<std::string>{"a:entree 90", "b:entree 90", "a:sortie 2", "b:sortie 2"}));
  EXPECT_EQ(b->Infos, infos.get());
  a->Desabonner();
  b->Desabonner();
}

TEST_F(AbonnesRetablissementConnexion, DesabonnerLeavesOnceAndTheOthersStillHear) {
  const IPtr<TAbonneEssai> a = Abonne("a");
  const IPtr<TAbonneEssai> b = Abonne("b");
  a->Desabonner();
  // Leaving twice must change nothing more: the count stays at 1 and b keeps its place.
  a->Desabonner();
  EXPECT_EQ(Source->Nombre(), 1);
  Notifier()->SurEntreeModeRetablissementConnexion(nullptr, 5);
  EXPECT_EQ(Journal, std::vector<std::string>{"b:entree 5"});
  // The one reference left is the local a, which proves that the source has dropped its own.
  EXPECT_EQ(a->CompteurReferences(), 1) << "the source still holds a subscriber that left";
  b->Desabonner();
}

TEST_F(AbonnesRetablissementConnexion, WithoutASourceNothingIsJoined) {
  // With a null source, both the construction and Desabonner must still work and take no extra
  // reference.
  const auto seul = CreerReference<TAbonneEssai>(nullptr, Journal, "seul");
  seul->Desabonner();
  EXPECT_EQ(seul->CompteurReferences(), 1);
  EXPECT_EQ(Source->Nombre(), 0);
}

}  // namespace
