#include <gtest/gtest.h>

#include <vector>

#include "CommunProduits/Objets/Conteneurs/ModuleConteneurs.h"
#include "CommunProduits/Securite/Droits/ModeDeLogin.h"
#include "CommunProduits/Securite/Droits/ServiceASAuthentification.h"
#include "CommunProduits/Securite/Droits/UtilitaireAuthentification.h"
#include "CommunProduits/Securite/Droits/UtilitaireMotDePasse.h"
#include "tests/Support/OctetsHexa.h"

namespace {

TEST(ModeDeLogin, EachModeHasItsTextAndOtherValuesAreUnknown) {
  EXPECT_EQ(TexteModeDeLogin(ML_ModeAdministratif), u"Administratif");
  EXPECT_EQ(TexteModeDeLogin(ML_ModeEnseignant), u"Enseignant");
  EXPECT_EQ(TexteModeDeLogin(ML_RovOzozezad), u"Vie Scolaire");
  EXPECT_EQ(TexteModeDeLogin(static_cast<TypeModeDeLogin>(7)), u"???");
}

// The string sets' order is the programs' own, which their start-up installs.
void InstallerOrdreChaines() {
  static const bool installe = (ModuleConteneurs.Initialiser(), true);
  (void)installe;
}

TEST(DecouperListe, TrimsDropsEmptyPartsAndDuplicatesAndSorts) {
  InstallerOrdreChaines();
  const struct {
    String Texte;
    std::vector<String> Parties;
  } cas[] = {
      {u" b ; a ;; b ", {u"a", u"b"}},
      {u"", {}},
      {u";; ;\t;", {}},
      {u"seul", {u"seul"}},
      {u"\r\nx y\t;z", {u"x y", u"z"}},
      {u"c;B;a", {u"a", u"B", u"c"}},
  };
  for (const auto& c : cas) EXPECT_EQ(DecouperListe(c.Texte), c.Parties) << EnUtf8(c.Texte);
}

TEST(LireReponseAuthentification, ReadsTheIdentityTheFlagAndTheSecretFromFiveBytesOn) {
  const struct {
    const char* Octets;
    bool Lu;
    uint32_t Ident;
    bool Creation;
    TBytes Secret;
  } cas[] = {
      {"", false, 0, false, {}},
      {"2A", false, 0, false, {}},
      {"2A 00 00 00", false, 0, false, {}},
      {"2A 00 00 00 01", true, 42, true, {}},
      {"2A 00 00 00 00", true, 42, false, {}},
      {"FE FF FF FF 07", true, 0xFFFFFFFE, true, {}},
      {"01 02 03 04 00 AB", true, 0x04030201, false, {0xAB}},
  };
  for (const auto& c : cas) {
    TypeReponseAuthentificationASUtilisateur reponse;
    reponse.IdentUtilisateur = 9;
    reponse.NecessiteCreationSuperAdministrateur = true;
    reponse.SecretChiffrement = {1, 2};
    EXPECT_EQ(LireReponseAuthentification(OctetsHexa(c.Octets), reponse), c.Lu) << c.Octets;
    EXPECT_EQ(reponse.IdentUtilisateur, c.Ident) << c.Octets;
    EXPECT_EQ(reponse.NecessiteCreationSuperAdministrateur, c.Creation) << c.Octets;
    EXPECT_EQ(reponse.SecretChiffrement, c.Secret) << c.Octets;
  }
}

TEST(LireReponseAuthentification, ReadsBackWhatTheRelayWritesAndTracesNoSecretByte) {
  TypeReponseAuthentificationASUtilisateur reponse;
  reponse.IdentUtilisateur = 0x01020304;
  reponse.NecessiteCreationSuperAdministrateur = true;
  reponse.SecretChiffrement = {0xDE, 0xAD, 0xBE, 0xEF};
  const TBytes octets = ReponseAuthentificationEnOctets(reponse);
  EXPECT_EQ(EnHexa(octets), "04 03 02 01 01 DE AD BE EF");
  TypeReponseAuthentificationASUtilisateur relue;
  ASSERT_TRUE(LireReponseAuthentification(octets, relue));
  EXPECT_EQ(relue.SecretChiffrement, reponse.SecretChiffrement);
  EXPECT_EQ(reponse.TexteTrace(),
            u"IdentUtilisateur=16909060 NecessiteCreationSuperAdministrateur=True "
            u"SecretChiffrement=(4 octets)");
}

// One check of VerifContrainte and its four outputs.
struct TVerification {
  bool Resultat;
  TypesPwdChar Manquants;
  bool TropCourt, Repetitions, Chaines;
};

TVerification Verifier(int32_t ATailleMin, TypeOptionsGenerationMotDePasse AOptions,
                       StringView AMotDePasse, std::vector<String> AInterdites,
                       bool AInterdireIdentique = false, bool AIdentique = false) {
  TVerification v{};
  // Outputs set before the call must all be overwritten.
  v.Manquants = {tcNum, tcLet, tcMin, tcMaj, tcSpe};
  v.TropCourt = v.Repetitions = v.Chaines = true;
  v.Resultat = TUtilitaireMotDePasse::VerifContrainte(
      ATailleMin, AOptions, AMotDePasse, AInterdites, AInterdireIdentique, AIdentique, v.Manquants,
      v.TropCourt, v.Repetitions, v.Chaines);
  return v;
}

TEST(VerifContrainte, EachRuleReportsItsOwnFailure) {
  const struct {
    const char* Nom;
    TVerification Obtenu;
    TVerification Attendu;
  } cas[] = {
      {"aucune règle", Verifier(0, {}, u"aa", {}), {true, {}, false, false, false}},
      {"lettre",
       Verifier(0, {OGMDP_AvecAuMoinsUneLettre}, u"1234", {}),
       {false, {tcLet}, false, false, false}},
      {"chiffre",
       Verifier(0, {OGMDP_AvecAuMoinsUnChiffre}, u"abcd", {}),
       {false, {tcNum}, false, false, false}},
      {"spécial",
       Verifier(0, {OGMDP_AvecAuMoinsUnCaractereSpecial}, u"abc1", {}),
       {false, {tcSpe}, false, false, false}},
      {"mélange, minuscules",
       Verifier(0, {OGMDP_AvecMelangeMinusculeMajuscule}, u"abcdef", {}),
       {false, {tcMaj}, false, false, false}},
      {"mélange, majuscules",
       Verifier(0, {OGMDP_AvecMelangeMinusculeMajuscule}, u"ABC", {}),
       {false, {tcMin}, false, false, false}},
      {"identifiant",
       Verifier(0, {OGMDP_AvecControleIdentifiantDifferent}, u"a", {}),
       {true, {}, false, false, false}},
      {"tout",
       Verifier(0,
                {OGMDP_AvecAuMoinsUneLettre, OGMDP_AvecAuMoinsUnChiffre,
                 OGMDP_AvecAuMoinsUnCaractereSpecial, OGMDP_AvecMelangeMinusculeMajuscule},
                u"aB3!", {}),
       {true, {}, false, false, false}},
      {"trop court", Verifier(8, {}, u"abc", {}), {false, {}, true, false, false}},
      {"longueur atteinte", Verifier(3, {}, u"abc", {}), {true, {}, false, false, false}},
      {"répétitions permises", Verifier(0, {}, u"aaaa", {}), {true, {}, false, false, false}},
      {"interdite, casse",
       Verifier(0, {}, u"SeCrEt", {u"secret"}),
       {false, {}, false, false, true}},
      {"interdite en double",
       Verifier(0, {}, u"Y", {u"x", u"y", u"x", u"y"}),
       {false, {}, false, false, true}},
      {"contient une interdite",
       Verifier(0, {}, u"secret1", {u"secret"}),
       {true, {}, false, false, false}},
      {"interdite vide", Verifier(0, {}, u"a", {u""}), {true, {}, false, false, false}},
      {"identique interdit",
       Verifier(8, {}, u"abcdefgh", {}, true, true),
       {false, {}, false, false, false}},
      {"identique permis",
       Verifier(8, {}, u"abcdefgh", {}, false, true),
       {true, {}, false, false, false}},
      {"différent", Verifier(8, {}, u"abcdefgh", {}, true, false), {true, {}, false, false, false}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    EXPECT_EQ(c.Obtenu.Resultat, c.Attendu.Resultat);
    EXPECT_EQ(c.Obtenu.Manquants, c.Attendu.Manquants);
    EXPECT_EQ(c.Obtenu.TropCourt, c.Attendu.TropCourt);
    EXPECT_EQ(c.Obtenu.Repetitions, c.Attendu.Repetitions);
    EXPECT_EQ(c.Obtenu.Chaines, c.Attendu.Chaines);
  }
}

}  // namespace
