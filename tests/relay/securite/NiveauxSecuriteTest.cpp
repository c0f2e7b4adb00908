/*
 * Checks the figures that each security level writes into the blacklist engine and the presence
 * limiter. The fixture holds one engine, and each call applies a level to it without resetting it,
 * so a test sees what earlier levels left behind. Settings are read back through the engine's
 * getters and events through a text rendering of its event table. Modes and the machine limit are
 * inputs set before a level is applied.
 */
#include "relay/securite/NiveauxSecurite.h"

#include <gtest/gtest.h>

namespace {

using enum TypeGenreEntiteABlacklister;

class NiveauxSecurite : public testing::Test {
 protected:
  // Passes the fixture's machine limit on each call, so a test that changes LimiteMachine must
  // apply a level again to see its effect.
  void Appliquer(int32_t ANiveau) { AppliquerNiveauSecurite(Moteur, ANiveau, LimiteMachine); }
  // "name machine/address malus/bonus" per event, in declaration order.
  std::vector<std::string> Evenements() const {
    std::vector<std::string> lignes;
    // Event numbers start at 1, and the first number without an event yields null and ends the
    // loop.
    for (uint32_t numero = 1;
         const TypeBlackListageCSEvenement* e = Moteur.Evenements().Contenu(numero); ++numero)
      lignes.push_back(EnUtf8(e->NomEvenement) + " " + std::to_string(e->Machine) + "/" +
                       std::to_string(e->Ip) + " " + std::to_string(e->Malus) + "/" +
                       std::to_string(e->Bonus));
    return lignes;
  }

  int32_t LimiteMachine = 0;
  TBlackListageClientServeur Moteur{nullptr, {}, {}, nullptr, u""};
};

}  // namespace

TEST_F(NiveauxSecurite, EachLevelSetsItsColumn) {
  const struct {
    int32_t Niveau;
    bool Desactiver;
    int64_t Permanence, SortieIp, SortieMachine;
    int32_t Enregistrements, LimiteIp, LimiteMachine, ValeurSortie;
    uint32_t Connexion, Identification;
  } cas[] = {
      {4, false, 660000, 600000, 300000, 500, 3000, 300, 200, 5, 5},
      {3, false, 1860000, 119000, 59000, 1000, 3000, 300, 200, 2, 2},
      {2, false, 1860000, 119000, 59000, 1000, 5000, 500, 300, 1, 1},
      // Level 1 disables the blacklist and keeps what level 2 left.
      {1, true, 3540000, 119000, 59000, 1000, 5000, 500, 300, 0, 0},
  };
  // The order of the cases matters: level 1 comes straight after level 2 on the same engine and is
  // expected to keep its limits.
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Niveau);
    Appliquer(c.Niveau);
    const TypeReglagesBlackListage& r = Moteur.Reglages();
    EXPECT_EQ(r.DesactiverLaBlackListe, c.Desactiver);
    EXPECT_EQ(r.DelaiDePermanenceDansLaBlackListe, c.Permanence);
    EXPECT_EQ(Moteur.GetDelaiSortieBlackList(EntiteIP), c.SortieIp);
    EXPECT_EQ(Moteur.GetDelaiSortieBlackList(EntiteMachine), c.SortieMachine);
    EXPECT_EQ(r.LimiteNombreEnregistrementBlackList, c.Enregistrements);
    EXPECT_EQ(Moteur.GetLimiteBlackListage(EntiteIP), c.LimiteIp);
    EXPECT_EQ(Moteur.GetLimiteBlackListage(EntiteMachine), c.LimiteMachine);
    EXPECT_EQ(Moteur.GetValeurSortieBlacklistage(EntiteIP), c.ValeurSortie);
    EXPECT_EQ(Moteur.GetValeurSortieBlacklistage(EntiteMachine), c.ValeurSortie);
    const std::vector<std::string> evenements = Evenements();
    // Stops the test here if the count is wrong, since the lines below index up to 8.
    ASSERT_EQ(evenements.size(), 9u);
    // The connection's malus equals the identification's bonus at each level, for example 2 and 2
    // at level 3, so the two cancel out.
    EXPECT_EQ(evenements[0], "Connexion 0/1 " + std::to_string(c.Connexion) + "/0");
    EXPECT_EQ(evenements[1], "IdentificationMachine 0/1 0/" + std::to_string(c.Identification));
    EXPECT_EQ(evenements[2], "Identification 1/1 0/0");
    const std::string centaine = c.Niveau == 1 ? "0/0" : "100/0";
    EXPECT_EQ(evenements[3], "Authentification 1/1 " + centaine);
    EXPECT_EQ(evenements[7], "VerificationCodeTOTP 1/1 " + centaine);
    EXPECT_EQ(evenements[8],
              std::string("EchangeDonnées 1/1 ") + (c.Niveau == 1 ? "0/0" : "500/0"));
  }
}

TEST_F(NiveauxSecurite, TheModesStartFromTheLevelsValuesEveryTime) {
  Moteur.Reglages().ModeBlackListageMachine = false;
  Appliquer(4);
  // With machine mode off, the address takes the machine's figures: 300 points and 300000 at level
  // 4, not 3000 and 600000.
  EXPECT_EQ(Moteur.GetLimiteBlackListage(EntiteIP), 300);
  EXPECT_EQ(Moteur.GetDelaiSortieBlackList(EntiteIP), 300000);
  EXPECT_EQ(Moteur.GetValeurSortieBlacklistage(EntiteIP), 200);

  Moteur.Reglages().ModeBlackListageMachine = true;
  Moteur.Reglages().ModePasDeBlacklistage = true;
  Appliquer(3);
  // Without blacklisting the limits are multiplied by 1000: 3000 becomes 3000000 for an address
  // and 300 becomes 300000 for a machine.
  EXPECT_EQ(Moteur.GetLimiteBlackListage(EntiteIP), 3000000);
  EXPECT_EQ(Moteur.GetLimiteBlackListage(EntiteMachine), 300000);
  // Level 1, then a level outside 1 to 4, apply the modes again: nothing compounds.
  Appliquer(1);
  Appliquer(7);
  EXPECT_EQ(Moteur.GetLimiteBlackListage(EntiteIP), 3000000);
  EXPECT_EQ(Moteur.GetLimiteBlackListage(EntiteMachine), 300000);
  // Times 1000 this gives 5000000000, above the largest int32_t, so the limit must stop at
  // 2147483647 and not wrap to a negative value.
  LimiteMachine = 5000000;
  Appliquer(7);
  EXPECT_EQ(Moteur.GetLimiteBlackListage(EntiteIP), 2147483647) << "saturated";
}

TEST(LimitationParNiveau, PresenceLimitsPerLevel) {
  TLimitationDemandeDePresence limitation;
  // Indexed by level minus 1: the maximum per second, then the delay in seconds.
  const std::pair<uint32_t, uint32_t> attendu[] = {{1000, 0}, {200, 5}, {100, 20}, {50, 30}};
  for (int32_t niveau = 1; niveau <= 4; ++niveau) {
    AppliquerLimitationDemandeDePresence(limitation, niveau);
    EXPECT_EQ(limitation.GetNombreSignalerPresenceParSecondeMaximum(), attendu[niveau - 1].first);
    EXPECT_EQ(limitation.GetDelaiLimitationEnSecondes(), attendu[niveau - 1].second);
  }
  // The object still holds level 4's figures here, so the expected 50 is the count it had before
  // the call.
  AppliquerLimitationDemandeDePresence(limitation, 0);
  EXPECT_EQ(limitation.GetNombreSignalerPresenceParSecondeMaximum(), 50u);
}
