/*
 * Checks the security report: when its timer runs for a given level, and what it appends to the
 * daily HTML file. The report draws on a real engine and a real table of saturation instants,
 * which the tests fill before calling EcrireRapport directly instead of waiting for the timer. The
 * files are then read back as bytes.
 */
#include "relay/securite/GestionLogBlackListage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CommunProduits/Base/FormatDateTime.h"
#include "CommunProduits/Objets/Fichiers/ErreursFlux.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "tests/Support/EnvironnementApplication.h"
#include "tests/Support/RacineTests.h"
#include "tests/Support/Support.h"

namespace {

namespace fs = std::filesystem;

class GestionLogBlackListage : public TEnvironnementApplication {
 protected:
  GestionLogBlackListage() {
    // Removes the logs of earlier runs, because a leftover file for the same day would distort the
    // header and table counts.
    fs::remove_all(FJournaux);
    Moteur.DeclarerEvenement(u"Connexion", false, true, 5, 0);
  }
  // A file that cannot be opened reads as an empty string, so the expectations on its content are
  // what fail.
  std::string Lire(const String& AChemin) const {
    std::ifstream f(EnUtf8(AChemin), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  static size_t Compter(const std::string& ATexte, const std::string& AMotif) {
    size_t n = 0;
    for (size_t p = ATexte.find(AMotif); p != std::string::npos; p = ATexte.find(AMotif, p + 1))
      ++n;
    return n;
  }

  const fs::path FJournaux = RacineTests() / "rapport-securite";
  TBlackListageClientServeur Moteur{nullptr, {}, {}, nullptr, u""};
  TLimitationDemandeDePresence Limitation;
  // Receives Moteur and Limitation, so it is declared after them and released before them.
  IPtr<TGestionLogBlackListage> Rapport = CreerReference<TGestionLogBlackListage>(
      Moteur, Limitation, DepuisUtf8(FJournaux.string()), u"connexions_vevezo");
};

}  // namespace

TEST_F(GestionLogBlackListage, TheTimerFollowsTheLevel) {
  const struct {
    int32_t Niveau;
    bool Actif;
    int64_t Intervalle;
  } cas[] = {{4, true, 600000},   {2, true, 1800000},  {7, true, 1800000},
             {1, false, 1800000}, {0, false, 1800000}, {3, true, 1800000}};
  for (const auto& c : cas) {
    Rapport->AdapterMinuterie(c.Niveau);
    EXPECT_EQ(Rapport->Minuterie().GetActif(), c.Actif) << c.Niveau;
    EXPECT_EQ(Rapport->Minuterie().GetIntervalle(), c.Intervalle) << c.Niveau;
  }
}

TEST_F(GestionLogBlackListage, OneHeaderADayAndEscapedMachines) {
  Moteur.EnregistrerResultatEvenement(u"Connexion", u"10.0.0.1", u"", true, u"r");
  Moteur.DeclarerEvenement(u"Authentification", true, true, 100, 0);
  Moteur.EnregistrerResultatEvenement(u"Authentification", u"10.0.0.2", u"<b>&\" / x", true, u"r");
  Limitation.AjouterEvenementLimitation(TickEnDateTime(MaintenantTick(), false));
  Rapport->EcrireRapport();
  FHorloge.Avancer(60000);
  // A minute later the report goes into the same day's file: the header count stays at 1 while
  // each table appears twice.
  Rapport->EcrireRapport();
  const String chemin = Rapport->GetFichiers(u"", 0).at(0);
  EXPECT_EQ(EnUtf8(chemin),
            (FJournaux / "connexions_vevezo" /
             (EnUtf8(FormatDateTime(u"yyyy'-'mm'-'dd", TickEnDateTime(MaintenantTick(), false))) +
              ".log"))
                .string());
  const std::string contenu = Lire(chemin);
  EXPECT_TRUE(contenu.starts_with("\xEF\xBB\xBF<HTML>\r\n<head>\r\n")) << contenu.substr(0, 40);
  EXPECT_EQ(Compter(contenu, "<BODY class=body>"), 1u);
  EXPECT_EQ(Compter(contenu, "Adresses IP connectées\r\n"), 2u);
  EXPECT_EQ(Compter(contenu, "Saturation du serveur sur le réseau local"), 2u);
  EXPECT_NE(contenu.find("10.0.0.2 - &lt;b&gt;&amp;&quot; / x"), std::string::npos);
  // The raw name must be absent as well, since finding the escaped form would not exclude an
  // unescaped copy elsewhere.
  EXPECT_EQ(contenu.find("<b>&"), std::string::npos);
  EXPECT_TRUE(contenu.ends_with("</td></tr></table>\r\n"));

  // The next day writes a new file with its header.
  FHorloge.Avancer(86400000);
  Rapport->EcrireRapport();
  EXPECT_NE(Rapport->GetFichiers(u"", 0).at(0), chemin);
  // The second argument counts days back, so after a move of 24 hours the first file is found at
  // 1.
  EXPECT_EQ(Rapport->GetFichiers(u"", 1).at(0), chemin) << "yesterday's";
  EXPECT_EQ(Compter(Lire(Rapport->GetFichiers(u"", 0).at(0)), "<BODY class=body>"), 1u);
}

// A plain file occupies the folder's name, so the folder cannot be created. Once it is removed,
// the same object writes its report, which shows that the failure leaves no lasting state behind.
TEST_F(GestionLogBlackListage, AFolderThatCannotBeMadeFailsThisReportOnly) {
  fs::create_directories(FJournaux);
  std::ofstream(FJournaux / "connexions_vevezo") << "a file in the folder's place";
  EXPECT_THROW(Rapport->EcrireRapport(), EFileStreamError);
  fs::remove(FJournaux / "connexions_vevezo");
  Rapport->EcrireRapport();
  EXPECT_TRUE(fs::exists(EnUtf8(Rapport->GetFichiers(u"", 0).at(0))));
}
