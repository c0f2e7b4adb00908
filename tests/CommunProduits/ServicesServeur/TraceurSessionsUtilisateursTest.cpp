#include "CommunProduits/ServicesServeur/TraceurSessionsUtilisateurs.h"

#include <gtest/gtest.h>

#include <sstream>

#include "CommunProduits/Objets/Options/OptionsCommunProduits.h"
#include "CommunProduits/ServicesServeur/SessionUtilisateur.h"
#include "tests/CommunProduits/Application/Diagnostics/EssaiDiagnostics.h"
#include "tests/CommunProduits/ServicesServeur/SessionsEssai.h"

namespace {

constexpr TGUID kIdTrace{"{12345678-0000-0000-0000-000000000001}"};
constexpr TGUID kJetonTrace{"{6F9619FF-8B86-D011-B42D-00C04FC964FF}"};
const std::string kTexteIdTrace = "{12345678-0000-0000-0000-000000000001}";
const std::string kFichierTrace = "Journaux/SessionsUtilisateurs/2026-12-13.log";

class TConfigurationEssai final
    : public TImplemente<TObjetInterfacable, IConfigurationTraceSessions> {
 public:
  KZ_CLASSE(TConfigurationEssai, TObjetInterfacable)
  explicit TConfigurationEssai(String ADossier)
      : TImplemente(true), FDossier(std::move(ADossier)) {}
  String GetDossierBase() override { return FDossier; }

 private:
  const String FDossier;
};

class TraceurSessionsUtilisateursTest : public TEssaiDiagnostics {
 protected:
  ~TraceurSessionsUtilisateursTest() override { TSessionUtilisateur::DefinirTraceur(nullptr); }

  IPtr<TTraceurSessionsUtilisateurs> Traceur(const String& ADossier) {
    return CreerReference<TTraceurSessionsUtilisateurs>(
        *CreerReference<TConfigurationEssai>(ADossier));
  }
  // The lines of today's file, without their stamp.
  std::vector<std::string> Lignes() {
    std::vector<std::string> lignes;
    std::istringstream flux(Contenu(kFichierTrace));
    for (std::string ligne; std::getline(flux, ligne);) {
      EXPECT_TRUE(ligne.starts_with("2026-12-13T04:45:36.123Z : ")) << ligne;
      lignes.push_back(ligne.substr(27, ligne.size() - 28));  // the stamp, and "\r"
    }
    return lignes;
  }
  IPtr<ISessionUtilisateur> Session(
      std::vector<IPtr<IRemplisseurSessionUtilisateur>> ARemplisseurs) {
    return CreerReference<ISessionUtilisateur, TSessionUtilisateur>(
        gsApi, kIdTrace, kJetonTrace, std::vector<IPtr<IInterface>>{}, TGUID(),
        CreerPossede<TQuiEssai>(42u, uint8_t{7}), TypeDescripteurSession{},
        std::move(ARemplisseurs), 0, uint8_t{0});
  }
};

TEST_F(TraceurSessionsUtilisateursTest, ChaqueLigneDeLaTable) {
  const auto traceur = Traceur(Chemin(""));
  traceur->SetActif(true);
  TSessionUtilisateur::DefinirTraceur(traceur);
  const auto attente = CreerReference<TRemplisseurEssai>(true, false);
  {
    const IPtr<ISessionUtilisateur> session = Session({attente});
    session->RelancerRemplisseurs();
    attente->Pret = true;
    session->RelancerRemplisseurs();
    session->Invalider();
    session->RelancerRemplisseurs();  // nothing pending: no line
    session->Revalider(kJetonTrace, TGUID(), {});
    session->Revalider(NouveauGuid(), TGUID(), {});
  }
  traceur->TracerRemplissage(nullptr, nullptr, 3);
  traceur->TracerSessionLocale(kIdTrace);
  traceur->TracerSessionMemorisee(kIdTrace, 2, 1);
  traceur->TracerPurge(2, 0);
  traceur->TracerDegel(kIdTrace, 3, 0);
  traceur->TracerGel(kIdTrace, 2, 1);
  traceur->TracerDesenregistrement(kIdTrace, 1, 1);
  traceur->TracerAccesSessionInvalide(kIdTrace);

  const std::string empreinte = "#C5FCAF60474044DD";  // the freezing key's first 8 bytes
  const std::vector<std::string> lignes = Lignes();
  const std::vector<std::string> attendu{
      "Trace activée",
      "Création de la session " + kTexteIdTrace +
          " de genre ApiRest (utilisateur : genre=7, ident=42) avec le token de reconnexion " +
          empreinte,
      "Remplissage de la session " + kTexteIdTrace + " (reste 1 remplisseurs à appeler)",
      "Suite du remplissage de la session " + kTexteIdTrace +
          " de l'utilisateur genre=7, ident=42 (il reste 1 remplisseurs à appeler)",
      "Fin du remplissage de la session " + kTexteIdTrace + " de l'utilisateur qui42/5",
      "La session " + kTexteIdTrace + " est invalide",
      "La session " + kTexteIdTrace + " est à nouveau valide. Le token de reconnexion est " +
          empreinte + " (inchangé)",
      "Remplissage de la session " + kTexteIdTrace + " (utilisateur : qui42/5)",
  };
  ASSERT_GE(lignes.size(), attendu.size() + 3);
  EXPECT_EQ(std::vector<std::string>(lignes.begin(), lignes.begin() + attendu.size()), attendu);
  EXPECT_TRUE(lignes[attendu.size()].starts_with("La session " + kTexteIdTrace +
                                                 " est à nouveau valide. Le nouveau token de "
                                                 "reconnexion est #"));
  EXPECT_EQ(std::vector<std::string>(lignes.end() - 9, lignes.end()),
            (std::vector<std::string>{
                "Suppression de la session " + kTexteIdTrace,
                "Remplissage de la session null (reste 3 remplisseurs à appeler)",
                "La session " + kTexteIdTrace + " est affectée à la session locale",
                "Nouvelle session mémorisée : " + kTexteIdTrace +
                    " (nb sessions ouvertes : 2; nb sessions gelées : 1)",
                "Purge vieilles sessions gelées (nb sessions ouvertes : 2; nb sessions gelées : 0)",
                "La session " + kTexteIdTrace +
                    " est dégelée (nb sessions ouvertes : 3; nb sessions gelées : 0)",
                "La session " + kTexteIdTrace +
                    " est gelée (nb sessions ouvertes : 2; nb sessions gelées : 1)",
                "La session " + kTexteIdTrace +
                    " n'est plus enregistrée (nb sessions ouvertes : 1; nb sessions gelées : 1)",
                "Session invalide : " + kTexteIdTrace}));
  EXPECT_EQ(Contenu(kFichierTrace).find("6F9619FF"), std::string::npos);  // never the token itself
}

TEST_F(TraceurSessionsUtilisateursTest, UneSessionInvalideeEstNommeeSessionInvalide) {
  const auto traceur = Traceur(Chemin(""));
  traceur->SetActif(true);
  const IPtr<ISessionUtilisateur> session = Session({});
  session->Invalider();
  TQuiEssai qui(1, 2);
  traceur->TracerRelanceRemplissage(session.get(), &qui, 0);
  EXPECT_EQ(Lignes().back(),
            "Fin du remplissage de la session Session invalide de l'utilisateur qui1/5");
}

TEST_F(TraceurSessionsUtilisateursTest, EteintIlNEcritRienEtLeRegistreSuitLOption) {
  const auto traceur = Traceur(Chemin(""));
  traceur->TracerSuppression(kIdTrace);
  EXPECT_FALSE(std::filesystem::exists(FDossier / "Journaux"));

  for (const bool option : {false, true}) {
    OptionsCommunProduits().TracesSessionsUtilisateurs = option;
    const auto gestion = CreerGestionSessionsEssai(
        CreerReference<INotifieurChangementSession, TNotifieurChangementSession>(), nullptr, 0,
        nullptr, CreerReference<TConfigurationEssai>(Chemin("")));
    gestion->OuvrirSessionApplicative();
    gestion->Arreter();
    EXPECT_EQ(std::filesystem::exists(FDossier / kFichierTrace), option);
  }
  OptionsCommunProduits().TracesSessionsUtilisateurs = false;
  const std::vector<std::string> lignes = Lignes();
  ASSERT_FALSE(lignes.empty());
  EXPECT_EQ(lignes.front(), "Trace activée");
  EXPECT_NE(std::find(lignes.begin(), lignes.end(),
                      "Nouvelle session mémorisée : {00000000-0000-0000-0000-000000000000} (nb "
                      "sessions ouvertes : 1; nb sessions gelées : 0)"),
            lignes.end());
}

TEST_F(TraceurSessionsUtilisateursTest, UnDossierInaccessibleNeFaitJamaisEchouer) {
  std::ofstream((FDossier / "fichier").string()) << "x";
  const auto traceur = Traceur(Chemin("fichier"));  // a file where the folder should be
  traceur->SetActif(true);
  TSessionUtilisateur::DefinirTraceur(traceur);
  EXPECT_NO_THROW({
    const IPtr<ISessionUtilisateur> session = Session({CreerReference<TRemplisseurEssai>()});
    session->RelancerRemplisseurs();
    session->Invalider();
    traceur->TracerSessionLocale(kIdTrace);
    traceur->TracerGel(kIdTrace, 0, 1);
  });
}

}  // namespace
