/*
 * Checks how a disconnection request becomes a cut of the connection, a call to the reaction, or
 * both. The fake client and the reaction write into one shared log, so comparing that log checks
 * the order of the two as well as their content. The last test takes the longer path, from the
 * server's callback through a state machine to the same object.
 */
#include "relay/lien/GestionDeconnexionApplicatif.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes each drop of the connection into the shared log.
class TModuleClientEssai final : public TImplemente<TObjetInterfacable, IGestionClient> {
 public:
  KZ_CLASSE(TModuleClientEssai, TObjetInterfacable)
  explicit TModuleClientEssai(std::vector<std::string>& AJournal)
      : TImplemente(true), FJournal(AJournal) {}
  bool EstActif() override { return true; }
  String GetAdresseServeur() override { return u"serveur"; }
  TBytes GetAdresseIpServeur() override { return {}; }
  uint16_t GetPortServeur() override { return 49500; }
  void EffacerAdresse() override {}
  void Connecter(StringView, uint16_t) override {}
  bool EstServeurLocal() override { return false; }
  void Deconnecter() override { FJournal.push_back("coupure"); }

 private:
  std::vector<std::string>& FJournal;
};

class TMachineEssai final : public TMachineAEtatsBase<IMachineAEtatsBase> {
 public:
  KZ_CLASSE(TMachineEssai, TObjetInterfacable)
  explicit TMachineEssai(IPtr<IGestionDeconnexionApplicatif> AGestion)
      : TMachineAEtatsBase(
            nullptr, CreerReference<IInformationsMachineAEtats, TInformationsMachineAEtats>(false),
            nullptr) {
    // The base receives no disconnection handler through its constructor, so it is put in its
    // field here; the callback of the last test reaches the handler through this machine.
    FGestionDeconnexion = std::move(AGestion);
  }
};

struct GestionDeconnexionApplicatif : testing::Test {
  // Declared before Gestion, whose client keeps a reference to the log and whose reaction writes
  // into it: the log must be built first and destroyed last.
  std::vector<std::string> Journal;
  IPtr<TGestionDeconnexionApplicatif> Gestion = CreerReference<TGestionDeconnexionApplicatif>(
      CreerReference<IGestionClient, TModuleClientEssai>(Journal),
      [this](TypeModeDeconnexionApplicatif AMode, int64_t ADelai, StringView ATexte1,
             StringView ATexte2) {
        // The mode is written as its number, and the two texts follow each other without a
        // separator: mode 1, delay 7, "a" and "b" give "reaction 1 7 ab".
        Journal.push_back("reaction " + std::to_string(AMode) + " " + std::to_string(ADelai) + " " +
                          EnUtf8(ATexte1) + EnUtf8(ATexte2));
      });
};

}  // namespace

TEST_F(GestionDeconnexionApplicatif, OnlyTheBlacklistNoticeDropsTheConnectionBeforeTheReaction) {
  Gestion->SurDeconnexionImminente(MDA_ArretFonctionServeur);
  // No "coupure" line: an imminent disconnection leaves the connection up. The delay is 0 and both
  // texts are empty, hence the trailing space.
  EXPECT_EQ(Journal, std::vector<std::string>{"reaction 3 0 "});
  Journal.clear();
  Gestion->SurNotificationBlacklistage(MDA_AdresseIpBlacklistee, 59000);
  EXPECT_EQ(Journal, (std::vector<std::string>{"coupure", "reaction 5 59000 "}));
  Journal.clear();
  // The third argument asks for the cut, which comes before the reaction here too.
  Gestion->Deconnecter(MDA_DeconnexionParAdministrateur, 7, true, u"a", u"b");
  EXPECT_EQ(Journal, (std::vector<std::string>{"coupure", "reaction 1 7 ab"}));
}

TEST_F(GestionDeconnexionApplicatif, WithoutReactionAndWithoutCutNothingHappens) {
  // A null reaction is accepted: with the cut flag false as well, the request leaves no trace.
  const auto gestion = CreerReference<TGestionDeconnexionApplicatif>(
      CreerReference<IGestionClient, TModuleClientEssai>(Journal), nullptr);
  gestion->Deconnecter(MDA_DeconnexionParAdministrateur, 0, false, u"", u"");
  EXPECT_TRUE(Journal.empty());
}

TEST_F(GestionDeconnexionApplicatif, TheCallbackReachesTheMachineUntilItIsReleased) {
  const auto machine =
      CreerReference<IMachineAEtatsBase, TMachineEssai>(IPtr<IGestionDeconnexionApplicatif>(
          static_cast<IGestionDeconnexionApplicatif*>(Gestion.get())));
  const auto callback = CreerReference<TCallbackRaisonDeconnexion>(machine);
  callback->SurDeconnexionParLeServeur(MDA_DeconnexionParAdministrateur);
  EXPECT_EQ(Journal, std::vector<std::string>{"reaction 1 0 "}) << "never dropped";
  // From this call on the callback no longer reaches the machine, so the same notice sent again
  // adds nothing and the log keeps its single line.
  callback->SurErreurServiceAsynchrone(false, u"");
  callback->SurDeconnexionParLeServeur(MDA_DeconnexionParAdministrateur);
  EXPECT_EQ(Journal.size(), 1u);
}
