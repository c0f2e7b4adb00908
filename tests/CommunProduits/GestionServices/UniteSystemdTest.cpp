/*
 * Checks how a service definition becomes the text of a systemd unit, how that text is read back,
 * and how the output of systemctl show is decoded. A test fills a TypeDefinitionUnite, hands it to
 * TexteUniteService and searches the text for expected lines; the first test then feeds the same
 * text to LireUniteService and RemplacerDescriptionUnite to close the loop. The searched strings
 * begin with a line break, so a key matches at the start of a line and not inside another value.
 */
#include "CommunProduits/GestionServices/UniteSystemd.h"

#include <gtest/gtest.h>

#include "CommunProduits/GestionServices/GestionnaireSystemd.h"

namespace {

TEST(UniteSystemd, EchappementEtRelecture) {
  TypeDefinitionUnite d;
  d.Titre = u"Titre 100% $HOME";
  d.Description = u"Desc %n";
  d.Executable = u"/opt/v q/prog";
  d.Arguments = {u"-a", u"x \"y\" \\z", u"$PATH%h", u"-svc"};
  d.Compte = u"compte";
  d.Dependances = {u"a", u"b@1"};
  String texte;
  ASSERT_TRUE(TexteUniteService(d, texte));
  // The title goes under Description=, where systemd expands % specifiers but no variables: % is
  // doubled and $HOME stays as it is.
  EXPECT_NE(texte.find(u"\nDescription=Titre 100%% $HOME\n"), String::npos);
  EXPECT_NE(texte.find(u"\nX-Morvane-Description=Desc %%n\n"), String::npos);
  // A command line needs more escaping than other values: each word is quoted, inner quotes and
  // backslashes get a backslash, and $ is doubled as well as %, so $PATH%h is written $$PATH%%h.
  EXPECT_NE(texte.find(u"\nExecStart=\"/opt/v q/prog\" \"-a\" \"x \\\"y\\\" \\\\z\" \"$$PATH%%h\" "
                       u"\"-svc\"\n"),
            String::npos);
  // Requires= alone gives no start order to systemd, so the same list is repeated under After=.
  EXPECT_NE(texte.find(u"\nRequires=a.service b@1.service\nAfter=a.service b@1.service\n"),
            String::npos);
  EXPECT_NE(texte.find(u"\nUser=compte\n"), String::npos);
  const TypeUniteLue lue = LireUniteService(texte);
  EXPECT_EQ(lue.Titre, d.Titre);
  EXPECT_EQ(lue.Description, d.Description);
  EXPECT_EQ(lue.LigneDeCommande, (std::vector<String>{u"/opt/v q/prog", u"-a", u"x \"y\" \\z",
                                                      u"$PATH%h", u"-svc"}));
  // The display form puts quotes around words that hold a space and leaves inner quotes unescaped,
  // so it is meant for reading and not for parsing back.
  EXPECT_EQ(LigneDeCommandeAffichee(lue.LigneDeCommande),
            u"\"/opt/v q/prog\" -a \"x \"y\" \\z\" $PATH%h -svc");
  ASSERT_TRUE(RemplacerDescriptionUnite(texte, u"Autre %"));
  EXPECT_EQ(LireUniteService(texte).Description, u"Autre %");
  EXPECT_EQ(LireUniteService(texte).Titre, d.Titre);
  // A line break would end the value and let the rest be read as another directive.
  EXPECT_FALSE(RemplacerDescriptionUnite(texte, u"a\nb"));
}

TEST(UniteSystemd, ChampsRefuses) {
  TypeDefinitionUnite base;
  base.Titre = u"t";
  base.Executable = u"/bin/prog";
  String texte;
  ASSERT_TRUE(TexteUniteService(base, texte));
  EXPECT_NE(texte.find(u"\nUser=vevezoqov\n"), String::npos);
  // Each case changes one field of a definition known to be accepted, so a refusal can come from
  // that field alone. The text starts as "reste" to prove that a refusal also empties the output.
  const auto refuse = [&](auto AModifier) {
    TypeDefinitionUnite d = base;
    AModifier(d);
    String t = u"reste";
    return !TexteUniteService(d, t) && t.empty();
  };
  EXPECT_TRUE(refuse([](TypeDefinitionUnite& d) { d.Titre = u"a\nExecStartPre=/bin/x"; }));
  EXPECT_TRUE(refuse([](TypeDefinitionUnite& d) { d.Description = u"a\rb"; }));
  EXPECT_TRUE(refuse([](TypeDefinitionUnite& d) { d.Executable = u"prog"; }));
  EXPECT_TRUE(refuse([](TypeDefinitionUnite& d) { d.Arguments = {u"a\tb"}; }));
  EXPECT_TRUE(refuse([](TypeDefinitionUnite& d) { d.Dependances = {u"a b"}; }));
  EXPECT_TRUE(refuse([](TypeDefinitionUnite& d) { d.Dependances = {u"../x"}; }));
  EXPECT_TRUE(refuse([](TypeDefinitionUnite& d) { d.Compte = u"root"; }));
  EXPECT_TRUE(refuse([](TypeDefinitionUnite& d) { d.Compte = u"a b"; }));
  EXPECT_TRUE(refuse([](TypeDefinitionUnite& d) { d.Confinement.Groupe = u"root"; }));
  EXPECT_TRUE(refuse([](TypeDefinitionUnite& d) { d.Confinement.Groupe = u"a\nUser=root"; }));
  EXPECT_TRUE(refuse([](TypeDefinitionUnite& d) { d.Confinement.DossierEtat = u"../etc"; }));
  EXPECT_TRUE(refuse([](TypeDefinitionUnite& d) { d.Confinement.DossierEtat = u"a/b"; }));
  EXPECT_TRUE(refuse([](TypeDefinitionUnite& d) { d.Confinement.DossierJournaux = u"%h"; }));
  EXPECT_FALSE(EstNomUniteValide(u""));
  EXPECT_FALSE(EstNomUniteValide(u"a/b"));
  EXPECT_TRUE(EstNomUniteValide(u"VevezoQov20260ServiceBD66A6"));
}

TEST(UniteSystemd, ConfinementApresLUtilisateur) {
  TypeDefinitionUnite d;
  d.Titre = u"t";
  d.Executable = u"/bin/prog";
  String texte;
  ASSERT_TRUE(TexteUniteService(d, texte));
  EXPECT_EQ(texte.find(u"Group="), String::npos);
  EXPECT_EQ(texte.find(u"ProtectSystem="), String::npos);
  d.Confinement = {.Groupe = u"admins",
                   .DelaiArretS = 200,
                   .DossierEtat = u"etat",
                   .DossierJournaux = u"journaux",
                   .Durci = true};
  ASSERT_TRUE(TexteUniteService(d, texte));
  // The block is searched as one string, which fixes the order of the lines and lets nothing slip
  // in between.
  EXPECT_NE(texte.find(u"\nUser=vevezoqov\nGroup=admins\nTimeoutStopSec=200\n"
                       u"StateDirectory=etat\nLogsDirectory=journaux\nProtectSystem=full\n"
                       u"NoNewPrivileges=yes\nPrivateTmp=yes\nRestart=on-failure\n"),
            String::npos);
}

TEST(UniteSystemd, SortieDeSystemctlShow) {
  // The unknown key and the line without an equals sign must be skipped without spoiling the
  // others. A delay of "1min 30s" gives 60000 + 30000 = 90000 ms, and "infinity" is kept apart as
  // -1.
  const TypeEtatUniteSystemd etat = LireSortieShow(
      "LoadState=loaded\nActiveState=activating\nUnitFileState=enabled\nExecMainStatus=101\n"
      "TimeoutStartUSec=1min 30s\nTimeoutStopUSec=infinity\nAutre=x\nsans egal\n");
  EXPECT_TRUE(etat.Trouvee);
  EXPECT_EQ(etat.EtatActif, u"activating");
  EXPECT_EQ(etat.EtatFichier, u"enabled");
  EXPECT_EQ(etat.StatutSortie, 101);
  EXPECT_EQ(etat.DelaiDemarrageMs, 90000);
  EXPECT_EQ(etat.DelaiArretMs, -1);
  EXPECT_FALSE(LireSortieShow("LoadState=not-found\n").Trouvee);
  // Parts are added up: "1d 1min" is 86400000 + 60000. Less than a millisecond gives 0, as do an
  // empty text, an unknown unit and a unit without a number.
  const std::pair<const char*, int64_t> durees[] = {
      {"500ms", 500}, {"2s 500ms", 2500}, {"1h", 3600000}, {"1d 1min", 86460000},
      {"250us", 0},   {"", 0},            {"3x", 0},       {"s", 0}};
  for (const auto& [texte, ms] : durees) EXPECT_EQ(LireDureeSystemd(texte), ms) << texte;
}

}  // namespace
