/*
 * Fixes the contract of the user base's tables: which duplicates the unique views refuse, which
 * references are declared and enforced, what defaults a new article gets, what lookups answer when
 * nothing matches, and what dumps may show. Articles are inserted with AjouterUTI, which takes a
 * function that fills the content and returns the article's number, or 0 if a unique view refuses
 * it. Sensitive texts are enciphered through the Utilisateur table, even when they are stored in
 * another table. Protection of the supervisor and of the single server is state held by the tables
 * themselves, and emptying a table resets it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CommunProduits/Objets/Nombres/Hexa.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Xi/DbgXi.h"
#include "tests/Support/Support.h"
#include "tests/relay/utilisateurs/BaseUTIEssai.h"

namespace {

class TablesUTI : public TEssaiBaseUTI {};

// One article A, then B: whether the unique views accept B.
struct TCasUnicite {
  const char* Nom;
  // Both return the number of the inserted article, 0 on refusal. They are functions and not
  // ready-made articles because enciphered values need the base, and because B must run after A on
  // freshly emptied tables.
  std::function<uint32_t(TBaseXiUTI&)> A;
  std::function<uint32_t(TBaseXiUTI&)> B;
  bool Accepte;
};

auto Groupe(const char16_t* ANom, TypeOrigineCreationGroupeUtilisateur AOrigine) {
  // The arguments are copied into the returned function, which runs long after this call has
  // ended. The copied pointers must therefore still be valid then, as string literals are; the
  // same holds for the builders below.
  return [=](TBaseXiUTI& B) {
    return AjouterUTI(B.GroupeUtilisateurs, [&](TypeGroupeUtilisateurs& g) {
      g.Nom = ANom;
      g.OrigineCreation = AOrigine;
    });
  };
}
// GUID, system name and published name are separate parameters because each is unique on its own,
// with an exception for empty published names.
auto Serveur(const char16_t* AGuid, const char16_t* ANomSysteme, const char16_t* ANomPublie) {
  return [=](TBaseXiUTI& B) {
    return AjouterUTI(B.ServeurDonnees, [&](TypeServeurDonnees& s) {
      s.GUID = AGuid;
      s.NomSysteme = ANomSysteme;
      s.NomPublie = ANomPublie;
    });
  };
}
auto Secondaire(const char16_t* AGuid, uint32_t AServeur, const char16_t* ANomPublie) {
  return [=](TBaseXiUTI& B) {
    return AjouterUTI(B.ServeurSecondaire, [&](TypeServeurSecondaire& s) {
      s.GUID = AGuid;
      s.Genre = GSS_Vevezo;
      // The number names no existing article when the cases run, since the tables have just been
      // emptied. The insertion is still expected to succeed, so only uniqueness decides the
      // outcome.
      s.NumeroServeurDonnees = AServeur;
      s.NomPublie = ANomPublie;
    });
  };
}
auto Pays(const char16_t* ACode, const char16_t* ANom, const char16_t* ANationalite) {
  return [=](TBaseXiUTI& B) {
    return AjouterUTI(B.PaysBU, [&](TypePaysBU& p) {
      p.Code = ACode;
      p.Nom = ANom;
      p.Nationalite = ANationalite;
    });
  };
}
// The name is unique within its family, the GUID across families.
auto SousFamille(uint32_t AFamille, const char16_t* ANom, uint16_t AGuid) {
  return [=](TBaseXiUTI& B) {
    return AjouterUTI(B.SousFamilleBU, [&](TypeSousFamilleBU& s) {
      s.NumeroFamille = AFamille;
      s.Nom = ANom;
      // One part of the GUID is enough to tell two of them apart; the rest keeps its default.
      s.GUID.D2 = AGuid;
    });
  };
}
auto Relation(TypeGenreFamilleBU AGenre, uint32_t AElement, uint32_t ASousFamille) {
  return [=](TBaseXiUTI& B) {
    return AjouterUTI(B.RelationFamilleBU, [&](TypeRelationFamilleBU& r) {
      r.GenreElement = AGenre;
      r.NumeroElement = AElement;
      // Fixed, so that two relations can differ only by kind, element or sub-family.
      r.NumeroFamille = 1;
      r.NumeroSousFamille = ASousFamille;
    });
  };
}
// Server and user together form the key; the group does not belong to it. (1, 2, 1) and (1, 2, 2)
// collide because user 2 would have two groups on server 1.
auto Affectation(uint32_t AServeur, uint32_t AUtilisateur, uint32_t AGroupe) {
  return [=](TBaseXiUTI& B) {
    return AjouterUTI(B.AffectationUtilisateur, [&](TypeAffectationUtilisateur& a) {
      a.NumeroServeurDonnees = AServeur;
      a.NumeroUtilisateur = AUtilisateur;
      a.NumeroGroupeUtilisateurs = AGroupe;
    });
  };
}
// Two rules apply at once: an identifier occurs once per source, and a user has one identifier per
// source.
auto IdSource(uint32_t AUtilisateur, TypeSrcIdentifiant ASource, const char16_t* AIdentifiant) {
  return [=](TBaseXiUTI& B) {
    return AjouterUTI(B.IdSourceIdentifiant, [&](TypeIdSourceIdentifiant& i) {
      i.NumeroUtilisateur = AUtilisateur;
      i.SourceIdentifiant = ASource;
      i.Identifiant = TypeLoginOffusque::Create(AIdentifiant);
      // The values' own options do not matter: the field's comparer ignores case and accents.
      i.Identifiant.ModeComparaison = {};
    });
  };
}
auto Source(TypeGenreSourceConnexion AGenre, const char16_t* AIdentifiant,
            const char16_t* ALibelle) {
  return [=](TBaseXiUTI& B) {
    return AjouterUTI(B.SourceConnexionConnue, [&](TypeSourceConnexionConnue& s) {
      // User and typed label are the same in each case, so a refusal can only come from the kind,
      // the system identifier or the system label.
      s.NumeroUtilisateur = 3;
      s.Genre = AGenre;
      // "id" and "ID" are expected to collide although both are enciphered, so the comparison has
      // to work on the clear text, without regard to case.
      s.IdentifiantSysteme = ChiffreeUTI(B.Utilisateur, AIdentifiant);
      s.LibelleSysteme = ChiffreeUTI(B.Utilisateur, ALibelle);
      s.LibelleSaisi = ChiffreeUTI(B.Utilisateur, u"saisi");
    });
  };
}
// The address is the key and the name is not: one name may serve two addresses, but one address
// cannot serve two names.
auto Compte(const char16_t* ANom, const char16_t* AAdresse) {
  return [=](TBaseXiUTI& B) {
    return AjouterUTI(B.CompteExpediteur, [&](TypeCompteExpediteur& c) {
      c.Nom = TypeLoginOffusque::Create(ANom);
      c.Adresse = ChiffreeUTI(B.Utilisateur, AAdresse);
    });
  };
}
// The user number has a meaning only together with its kind, so number 12 may appear once as
// GU_BaseUti and once as GU_ServeurDonnees on the same server.
auto Informations(uint32_t AUtilisateur, TypeGenreUtilisateur AGenre, uint32_t AServeur) {
  return [=](TBaseXiUTI& B) {
    return AjouterUTI(B.InformationsExpediteur, [&](TypeInformationsExpediteur& i) {
      i.NumeroCompteExpediteur = 1;
      i.NumeroUtilisateur = AUtilisateur;
      i.GenreUtilisateur = AGenre;
      i.NumeroServeurDonnees = AServeur;
    });
  };
}
auto Cible(uint32_t ANotification, uint32_t AUtilisateur) {
  return [=](TBaseXiUTI& B) {
    return AjouterUTI(B.CibleNotificationApplicative, [&](TypeCibleNotificationApplicative& c) {
      c.NumeroNotificationApplicative = ANotification;
      c.NumeroUtilisateur = AUtilisateur;
    });
  };
}
// Takes no parameters because its only case inserts the very same content twice and expects both
// to be kept.
auto Contexte() {
  return [](TBaseXiUTI& B) {
    return AjouterUTI(B.ContexteNotificationApplicative,
                      [](TypeContexteNotificationApplicative& c) {
                        c.NumeroNotificationApplicative = 1;
                        c.NumeroContexte = 4;
                      });
  };
}
// The kind is fixed, so two calls with one title differ in nothing; the table has to accept them
// anyway.
auto Notification(const char16_t* ATitre) {
  return [=](TBaseXiUTI& B) {
    return AjouterUTI(B.NotificationApplicative, [&](TypeNotificationApplicativeCP& n) {
      n.GenreNotifApp = GNotifApp_Sondage;
      n.Titre = ChiffreeUTI(B.Utilisateur, ATitre);
    });
  };
}
// The identifier is unique over the whole table: the same one on servers 1 and 2 is refused, while
// two different ones may share a server.
auto UtilisateurServeur(uint16_t AGuid, uint32_t AServeur) {
  return [=](TBaseXiUTI& B) {
    return AjouterUTI(B.UtilisateurServeurDonnees, [&](TypeUtilisateurServeurDonnees& u) {
      u.Identifiant.D2 = AGuid;
      u.NumeroServeurDonnees = AServeur;
    });
  };
}
auto Utilisateur(const char16_t* ALogin, const char16_t* ANom) {
  return [=](TBaseXiUTI& B) {
    return AjouterUTI(B.Utilisateur, [&](TypeUtilisateur& u) {
      u.Nom = ANom;
      // Going through AffecterLogin also fills the login's digest, which assigning the login field
      // alone would not do.
      AffecterLogin(u.SecretAuthentification, TypeLoginOffusque::Create(ALogin));
    });
  };
}
auto Politique(TypeGenreIndividuAuthentifiable AGenre) {
  return [=](TBaseXiUTI& B) {
    return AjouterUTI(B.PolitiqueSecurite,
                      [&](TypePolitiqueSecurite& p) { p.GenreIndividuAuthentifiable = AGenre; });
  };
}

TEST_F(TablesUTI, UniqueViewsAcceptOrRefuseTheSecondArticle) {
  // Empty values are not treated alike. Two servers may both lack a published name, but two empty
  // GUIDs, two empty system names or two empty logins collide. Group origins have a similar
  // exception: OCGU_Utilisateur may repeat, while OCGU_CPE belongs to one group at most. Where a
  // rule stops is shown by neighbouring pairs, such as one sub-family name in one family and in
  // two.
  const TCasUnicite cas[] = {
      {"groups: same name", Groupe(u"a", OCGU_Utilisateur), Groupe(u"a", OCGU_Utilisateur), false},
      {"groups: two user-made", Groupe(u"a", OCGU_Utilisateur), Groupe(u"b", OCGU_Utilisateur),
       true},
      {"groups: one origin twice", Groupe(u"a", OCGU_CPE), Groupe(u"b", OCGU_CPE), false},
      {"groups: two origins", Groupe(u"a", OCGU_CPE), Groupe(u"b", OCGU_Mairie), true},
      {"policies: same kind", Politique(GIAU_Eleve), Politique(GIAU_Eleve), false},
      {"servers: empty published names", Serveur(u"g1", u"s1", u""), Serveur(u"g2", u"s2", u""),
       true},
      {"servers: same published name", Serveur(u"g1", u"s1", u"p"), Serveur(u"g2", u"s2", u"p"),
       false},
      {"servers: same GUID", Serveur(u"g", u"s1", u""), Serveur(u"g", u"s2", u""), false},
      {"servers: empty system names", Serveur(u"g1", u"", u""), Serveur(u"g2", u"", u""), false},
      {"servers: empty GUIDs", Serveur(u"", u"s1", u""), Serveur(u"", u"s2", u""), false},
      {"secondary: same name on one server", Secondaire(u"g1", 1, u"r"), Secondaire(u"g2", 1, u"r"),
       false},
      {"secondary: same name on two servers", Secondaire(u"g1", 1, u"r"),
       Secondaire(u"g2", 2, u"r"), true},
      {"countries: same code", Pays(u"FR", u"France", u"fr"), Pays(u"FR", u"Francia", u"es"), true},
      {"countries: same name", Pays(u"FR", u"France", u"fr"), Pays(u"XX", u"France", u"xx"), false},
      {"countries: same nationality", Pays(u"FR", u"France", u"fr"), Pays(u"XX", u"X", u"fr"),
       false},
      {"sub-families: one name in two families", SousFamille(1, u"n", 1), SousFamille(2, u"n", 2),
       true},
      {"sub-families: one name in one family", SousFamille(1, u"n", 1), SousFamille(1, u"n", 2),
       false},
      {"sub-families: same GUID", SousFamille(1, u"n", 1), SousFamille(1, u"m", 1), false},
      {"relations: same element twice", Relation(GFBU_Utilisateur, 5, 1),
       Relation(GFBU_Utilisateur, 5, 1), false},
      {"relations: one user, two sub-families", Relation(GFBU_Utilisateur, 5, 1),
       Relation(GFBU_Utilisateur, 5, 2), true},
      {"relations: user 5 and group 5", Relation(GFBU_Utilisateur, 5, 1),
       Relation(GFBU_GroupeUtilisateurs, 5, 1), true},
      {"assignments: one server twice", Affectation(1, 2, 1), Affectation(1, 2, 2), false},
      {"assignments: two servers", Affectation(1, 2, 1), Affectation(2, 2, 1), true},
      {"identifiers: case and accents", IdSource(1, SI_Cas, u"Émile"),
       IdSource(2, SI_Cas, u"EMILE"), false},
      {"identifiers: two sources", IdSource(1, SI_Cas, u"emile"), IdSource(2, SI_Saml, u"emile"),
       true},
      {"identifiers: one user, one source", IdSource(1, SI_Cas, u"a"), IdSource(1, SI_Cas, u"b"),
       false},
      {"identifiers: one user, two sources", IdSource(1, SI_Cas, u"a"), IdSource(1, SI_Saml, u"b"),
       true},
      {"sources: same system identifier", Source(GSC_ClientLourd, u"id", u"l1"),
       Source(GSC_ClientLourd, u"ID", u"l2"), false},
      {"sources: other kind", Source(GSC_ClientLourd, u"id", u"l1"),
       Source(GSC_Navigateur, u"id", u"l2"), true},
      {"sources: same labels", Source(GSC_ClientLourd, u"id1", u"l"),
       Source(GSC_ClientLourd, u"id2", u"l"), false},
      {"accounts: same address", Compte(u"a", u"x@y.fr"), Compte(u"b", u"x@y.fr"), false},
      {"accounts: same name", Compte(u"a", u"x@y.fr"), Compte(u"a", u"z@y.fr"), true},
      {"sender: one server twice", Informations(12, GU_BaseUti, 1), Informations(12, GU_BaseUti, 1),
       false},
      {"sender: two servers", Informations(12, GU_BaseUti, 1), Informations(12, GU_BaseUti, 2),
       true},
      {"sender: number 12 of two kinds", Informations(12, GU_BaseUti, 1),
       Informations(12, GU_ServeurDonnees, 1), true},
      {"targets: one user twice", Cible(1, 2), Cible(1, 2), false},
      {"targets: two users", Cible(1, 2), Cible(1, 3), true},
      {"contexts: same object twice", Contexte(), Contexte(), true},
      {"notifications: same kind and title", Notification(u"t"), Notification(u"t"), true},
      {"data-server users: same identifier", UtilisateurServeur(1, 1), UtilisateurServeur(1, 2),
       false},
      {"data-server users: one server", UtilisateurServeur(1, 1), UtilisateurServeur(2, 1), true},
      {"users: login by case and accents", Utilisateur(u"Émile", u"a"), Utilisateur(u"EMILE", u"b"),
       false},
      {"users: two empty logins", Utilisateur(u"", u"a"), Utilisateur(u"", u"b"), false},
      {"users: same name", Utilisateur(u"a", u"n"), Utilisateur(u"b", u"n"), false},
  };
  for (const TCasUnicite& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Needed before each case, because the cases reuse the same names and numbers and would
    // collide with the articles left by the previous one.
    Base->ViderTables();
    // If A was not stored, the answer for B would prove nothing, so the test stops here.
    ASSERT_NE(c.A(*Base), 0u);
    EXPECT_EQ(c.B(*Base) != 0, c.Accepte);
  }
}

// Each table's references as the base declared and restricted them, with the tables of the
// allowed kinds.
TEST_F(TablesUTI, ReferencesAreDeclaredAsTheTablesSay) {
  // Filled in table order, then in each table's order of declaration. The comparison below depends
  // on that order, so adding, moving or removing a table or a reference means updating the
  // expected list.
  std::vector<std::string> references;
  for (int32_t i = 0; i < Base->NombreTables(); ++i)
    for (const auto& reference : Base->Tables(i)->Referencements()) {
      std::string texte = EnUtf8(reference->ToString());
      // Only references by kind have several possible targets. Their tables are appended after the
      // text, with "-" for a kind that has no table, so "Table du genre GenreElement" is followed
      // by TXiUtilisateur and TXiGroupeUtilisateurs.
      if (auto* parGenre = dynamic_cast<TReferencementParGenre*>(reference.get()))
        for (TXiClientServeur_* table : parGenre->TablesCibles())
          texte += " " + (table ? EnUtf8(table->ClassName()) : std::string("-"));
      references.push_back(texte);
    }
  EXPECT_EQ(
      references,
      (std::vector<std::string>{
          "TXiServeurSecondaire : NumeroServeurDonnees -> TXiServeurDonnees",
          "TXiSousFamilleBU : NumeroFamille -> TXiFamilleBU",
          "TXiUtilisateurServeurDonnees : NumeroServeurDonnees -> TXiServeurDonnees",
          "TXiUtilisateur : (null_ok) NumeroPays -> TXiPaysBU",
          "TXiUtilisateur : (null_ok) NumeroRegion -> TXiRegionBU",
          "TXiUtilisateur : (null_ok) NumeroVille -> TXiVilleBU",
          "TXiAffectationUtilisateur : NumeroGroupeUtilisateurs -> TXiGroupeUtilisateurs",
          "TXiAffectationUtilisateur : NumeroServeurDonnees -> TXiServeurDonnees",
          "TXiAffectationUtilisateur : NumeroUtilisateur -> TXiUtilisateur",
          "TXiCibleNotificationApplicative : NumeroNotificationApplicative -> "
          "TXiNotificationApplicative",
          "TXiCibleNotificationApplicative : NumeroUtilisateur -> TXiUtilisateur",
          "TXiContexteNotificationApplicative : NumeroNotificationApplicative -> "
          "TXiNotificationApplicative",
          "TXiContexteNotificationApplicative : NumeroContexte -> Table du genre GenreContexte "
          "TXiUtilisateur",
          "TXiIdSourceIdentifiant : NumeroUtilisateur -> TXiUtilisateur",
          "TXiInformationsExpediteur : NumeroCompteExpediteur -> TXiCompteExpediteur",
          "TXiInformationsExpediteur : NumeroServeurDonnees -> TXiServeurDonnees",
          "TXiInformationsExpediteur : (null_ok) NumeroUtilisateur -> Table du genre "
          "GenreUtilisateur TXiUtilisateur TXiUtilisateurServeurDonnees",
          "TXiModeleAffectationUtilisateur : NumeroGroupeUtilisateurs -> TXiGroupeUtilisateurs",
          "TXiModeleAffectationUtilisateur : NumeroModeleServeurDonnees -> "
          "TXiModeleServeurDonnees",
          "TXiModeleAffectationUtilisateur : NumeroUtilisateur -> TXiUtilisateur",
          "TXiRelationFamilleBU : NumeroFamille -> TXiFamilleBU",
          "TXiRelationFamilleBU : NumeroSousFamille -> TXiSousFamilleBU",
          "TXiRelationFamilleBU : NumeroElement -> Table du genre GenreElement TXiUtilisateur "
          "TXiGroupeUtilisateurs",
          "TXiSourceConnexionConnue : NumeroUtilisateur -> TXiUtilisateur",
      }));
}

TEST_F(TablesUTI, AReferenceByKindRefusesAKindOfNoTableAndAMissingArticle) {
  const uint32_t utilisateur = AjouterUTI(Base->Utilisateur, [](TypeUtilisateur&) {});
  const uint32_t serveur = AjouterUTI(Base->ServeurDonnees, [](TypeServeurDonnees&) {});
  const uint32_t compte = AjouterUTI(Base->CompteExpediteur, [](TypeCompteExpediteur&) {});
  // The user number is left out at first, which this reference allows (it is listed above as
  // null_ok); the account and the server are given real articles.
  const uint32_t informations =
      AjouterUTI(Base->InformationsExpediteur, [&](TypeInformationsExpediteur& i) {
        i.NumeroCompteExpediteur = compte;
        i.NumeroServeurDonnees = serveur;
      });
  TypeInformationsExpediteur contenu;
  // The whole content is read back first, because Modifier takes a complete article and not single
  // fields.
  Base->InformationsExpediteur->LireArticle(informations, contenu);
  contenu.NumeroUtilisateur = utilisateur;
  // The kind is still the default GU_BaseUti, so the number is looked up among the users, where it
  // exists.
  EXPECT_TRUE(Base->InformationsExpediteur->Modifier(informations, contenu));
  // The same number under the other kind names a data-server user that does not exist.
  contenu.GenreUtilisateur = GU_ServeurDonnees;
  // The refused change must leave the stored article as it was, still holding the user; the
  // refusal of the deletion below relies on it.
  EXPECT_THROW(Base->InformationsExpediteur->Modifier(informations, contenu),
               EExceptionReferencementInvalide);
  // A user still held cannot go.
  EXPECT_THROW(Base->Utilisateur->Supprimer(std::vector<uint32_t>{utilisateur}),
               EExceptionReferencementArticleSurSuppression);
}

TEST_F(TablesUTI, NewArticlesTakeTheirTablesDefaults) {
  // ContenuParDefaut fills a structure in memory and inserts nothing, so the tables stay empty
  // throughout this test.
  TypeGroupeUtilisateurs groupe;
  Base->GroupeUtilisateurs->ContenuParDefaut(&groupe);
  EXPECT_EQ(groupe.Autorisations, GA_Modif);
  EXPECT_EQ(groupe.DelaiDeconnexion, 7200u);
  EXPECT_TRUE(groupe.Synchronise);
  EXPECT_FALSE(groupe.DeconnexionAuto);
  // The one origin shown to be repeatable; with another default, a second group created without
  // choosing an origin would be refused.
  EXPECT_EQ(groupe.OrigineCreation, OCGU_Utilisateur);
  TypePolitiqueSecurite politique;
  Base->PolitiqueSecurite->ContenuParDefaut(&politique);
  // A new policy belongs to no particular kind until one is chosen, and it sets no minimum length
  // and no options.
  EXPECT_EQ(politique.GenreIndividuAuthentifiable, GIAU_Indefini);
  EXPECT_EQ(politique.TailleMinMotDePasse, 0);
  EXPECT_TRUE(politique.OptionsGenerationMotDePasse.EstVide());
  EXPECT_TRUE(politique.ModesDoubleAuthentification.EstVide());
  TypeInformationsExpediteur informations;
  Base->InformationsExpediteur->ContenuParDefaut(&informations);
  EXPECT_TRUE(informations.TousEnCopieCachee && informations.EnvoyerSurLeServeur);
  EXPECT_FALSE(informations.Utilise || informations.AUneQuestionSecrete);
  // This default decides where the user number is looked up when an article does not set its kind:
  // among the users of the base itself.
  EXPECT_EQ(informations.GenreUtilisateur, GU_BaseUti);
  TypeAffectationUtilisateur affectation;
  Base->AffectationUtilisateur->ContenuParDefaut(&affectation);
  EXPECT_TRUE(affectation.Synchronise);
  TypeModeleAffectationUtilisateur modele;
  Base->ModeleAffectationUtilisateur->ContenuParDefaut(&modele);
  // Starts unsynchronised, unlike the groups, assignments, servers and secondary servers checked
  // in this test.
  EXPECT_FALSE(modele.Synchronise);
  TypeServeurDonnees serveur;
  Base->ServeurDonnees->ContenuParDefaut(&serveur);
  EXPECT_TRUE(serveur.Synchronise);
  TypeServeurSecondaire secondaire;
  Base->ServeurSecondaire->ContenuParDefaut(&secondaire);
  EXPECT_TRUE(secondaire.Synchronise);
  TypeCibleNotificationApplicative cible;
  Base->CibleNotificationApplicative->ContenuParDefaut(&cible);
  EXPECT_FALSE(cible.Lu);
  TypeIdSourceIdentifiant id;
  Base->IdSourceIdentifiant->ContenuParDefaut(&id);
  EXPECT_EQ(id.SourceIdentifiant, SI_WsFed);
  EXPECT_TRUE(id.Identifiant.ValeurOffusquee.empty());
}

TEST_F(TablesUTI, ANewUserHasItsFunctionsAStatusAndTheClocksDate) {
  THorlogeManuelle horloge(1000, 13'100'000'000'000);
  // Installed before the defaults are requested, since that is when the modification date is taken
  // from the clock.
  TSubstitutionHorloge substitution(horloge);
  TypeUtilisateur utilisateur;
  Base->Utilisateur->ContenuParDefaut(&utilisateur);
  // These two functions are what a user gets when its creator sets none. Assigning another set
  // replaces them and does not add to them.
  EXPECT_EQ(utilisateur.FonctionsUtilisateur,
            (TypeFonctionsUtilisateur{FU_UtilisateurBase, FU_AdminBasePotentiel}));
  EXPECT_TRUE(utilisateur.Synchronise);
  EXPECT_EQ(utilisateur.SecretAuthentification.StatutMDP_, SMDP_Initial);
  EXPECT_EQ(utilisateur.SecretAuthentification.Login.GetLoginEnClair(), u"");
  EXPECT_EQ(utilisateur.SecretAuthentification.MotDePasseInitial_.GetMotDePasseEnClair(), u"");
  // An empty login has an empty digest, in line with the login digest cases.
  EXPECT_TRUE(utilisateur.SecretAuthentification.EmpreinteEmpreinteLogin.empty());
  EXPECT_EQ(utilisateur.SecretAuthentification.DateModif_.Valeur,
            UTCMsEnDateTime(horloge.UTCMs(), false).Valeur);
  EXPECT_EQ(utilisateur.GestionDoubleAuthentification.Mode, MGDA_PasEncoreChoisi);
}

TEST_F(TablesUTI, GroupAndPolicyLookups) {
  TXiGroupeUtilisateurs& groupes = *Base->GroupeUtilisateurs;
  const auto groupe = [&](const char16_t* ANom, TypeGenreAutorisation AAutorisation,
                          TypeOrigineCreationGroupeUtilisateur AOrigine) {
    return AjouterUTI(&groupes, [&](TypeGroupeUtilisateurs& g) {
      g.Nom = ANom;
      g.Autorisations = AAutorisation;
      g.OrigineCreation = AOrigine;
    });
  };
  // b is added before a, yet the expected list is a, then b: the result does not follow the order
  // of insertion, but agrees with that of the names.
  const uint32_t b = groupe(u"b", GA_Admin, OCGU_Utilisateur);
  const uint32_t a = groupe(u"a", GA_Admin, OCGU_CPE);
  groupe(u"c", GA_Consult, OCGU_Utilisateur);
  EXPECT_EQ(groupes.NumerosGroupesDAutorisation(GA_Admin), (std::vector<uint32_t>{a, b}));
  // No group has this authorisation, and the answer is an empty list, not an exception.
  EXPECT_TRUE(groupes.NumerosGroupesDAutorisation(GA_Modif).empty());
  EXPECT_EQ(groupes.NumeroGroupeDOrigine(OCGU_CPE), a);
  // Groups b and c have this origin, but the answer is 0: several groups may share it, so it
  // cannot designate a single one.
  EXPECT_EQ(groupes.NumeroGroupeDOrigine(OCGU_Utilisateur), 0u);
  EXPECT_EQ(groupes.NumeroGroupeDOrigine(OCGU_Mairie), 0u);
  // Giving the role's group back to users frees the origin.
  TypeGroupeUtilisateurs contenu;
  groupes.LireArticle(a, contenu);
  // The unique view and the lookup must both follow a modification, not only insertions and
  // deletions.
  contenu.OrigineCreation = OCGU_Utilisateur;
  ASSERT_TRUE(groupes.Modifier(a, contenu));
  EXPECT_EQ(groupes.NumeroGroupeDOrigine(OCGU_CPE), 0u);
  // Accepted only because a has given up the origin; had it kept it, this insertion would return
  // 0.
  EXPECT_NE(groupe(u"d", GA_Modif, OCGU_CPE), 0u);

  TXiPolitiqueSecurite& politiques = *Base->PolitiqueSecurite;
  // Two ways to ask for a missing policy: the number comes back as 0, whereas reading the content
  // throws, with the message for article 0 of this table.
  EXPECT_EQ(politiques.NumeroPolitique(GIAU_Eleve), 0u);
  EXPECT_RAISES_MESSAGE(politiques.GetPolitique(GIAU_Eleve), EExceptionArticleInexistant,
                        EExceptionArticleInexistant(&politiques, 0).Message());
  const uint32_t eleves = AjouterUTI(&politiques, [](TypePolitiqueSecurite& p) {
    p.GenreIndividuAuthentifiable = GIAU_Eleve;
    p.TailleMinMotDePasse = 8;
  });
  EXPECT_EQ(politiques.NumeroPolitique(GIAU_Eleve), eleves);
  EXPECT_EQ(politiques.GetPolitique(GIAU_Eleve).TailleMinMotDePasse, 8);
}

TEST_F(TablesUTI, AssignmentsAndServerAdministration) {
  // Leaves the origin at its default, so the four groups created below do not collide on it.
  const auto groupe = [&](const char16_t* ANom, TypeGenreAutorisation AAutorisation) {
    return AjouterUTI(Base->GroupeUtilisateurs, [&](TypeGroupeUtilisateurs& g) {
      g.Nom = ANom;
      g.Autorisations = AAutorisation;
    });
  };
  const uint32_t serveur = AjouterUTI(Base->ServeurDonnees, [](TypeServeurDonnees& s) {
    s.GUID = u"{G}";
    s.NomSysteme = u"s";
  });
  EXPECT_EQ(Base->ServeurDonnees->NumeroServeurDeGUID(u"{G}"), serveur);
  // An unknown GUID gives 0, the number that stands for no article.
  EXPECT_EQ(Base->ServeurDonnees->NumeroServeurDeGUID(u"{H}"), 0u);
  // Declared outside the loop because the checks after it go on with the user of the last case,
  // who has GA_Consult and does not administer the server.
  uint32_t utilisateur = 0;
  const struct {
    TypeGenreAutorisation Autorisation;
    bool Admin;
  } cas[] = {{GA_Admin, true}, {GA_Modif, false}, {GA_ModifRestreinte, false}, {GA_Consult, false}};
  for (const auto& c : cas) {
    // The letter is derived from the authorisation's value, so the four groups get four different
    // names, as their unique view requires. The temporary string lives until groupe returns, by
    // which time the name is stored.
    const uint32_t g = groupe(String(1, char16_t(u'a' + c.Autorisation)).c_str(), c.Autorisation);
    utilisateur = AjouterUTI(Base->Utilisateur, [&](TypeUtilisateur& u) {
      // The same letter serves as name and as login, since users must differ in both.
      u.Nom = String(1, char16_t(u'a' + c.Autorisation));
      AffecterLogin(u.SecretAuthentification, TypeLoginOffusque::Create(u.Nom));
    });
    AjouterUTI(Base->AffectationUtilisateur, [&](TypeAffectationUtilisateur& a) {
      a.NumeroServeurDonnees = serveur;
      a.NumeroUtilisateur = utilisateur;
      a.NumeroGroupeUtilisateurs = g;
    });
    EXPECT_EQ(Base->AffectationUtilisateur->EstAdministrateurServeur(utilisateur, serveur),
              c.Admin);
  }
  // A group number without article.
  TypeAffectationUtilisateur affectation;
  // Returns the number of the assignment and fills the content, which is then changed and written
  // back under that number.
  const uint32_t numero =
      Base->AffectationUtilisateur->LireAffectation(utilisateur, serveur, affectation);
  affectation.NumeroGroupeUtilisateurs = 99;
  // The qualified name selects the TCustomXi version explicitly, without virtual dispatch. It is
  // how the test stores group 99, which has no article.
  Base->AffectationUtilisateur->TCustomXi::ModifierArticle(numero, &affectation);
  // Confirms that 99 really was stored; otherwise the next check would pass merely because of the
  // earlier GA_Consult group.
  ASSERT_EQ(Base->AffectationUtilisateur->Contenu(numero)->NumeroGroupeUtilisateurs, 99u);
  EXPECT_FALSE(Base->AffectationUtilisateur->EstAdministrateurServeur(utilisateur, serveur));

  TypeAffectationUtilisateur lue;
  // Set beforehand to show what a failed read does to the structure. LireAffectation writes the
  // user and server it searched for but leaves the group at 5, so a caller must test the returned
  // number and not the fields.
  lue.NumeroGroupeUtilisateurs = 5;
  EXPECT_EQ(Base->AffectationUtilisateur->LireAffectation(utilisateur, 77, lue), 0u);
  EXPECT_EQ(lue.NumeroUtilisateur, utilisateur);
  EXPECT_EQ(lue.NumeroServeurDonnees, 77u);
  EXPECT_EQ(lue.NumeroGroupeUtilisateurs, 5u);

  // The supervisor administers every server, assigned or not; number 0 never does.
  EXPECT_FALSE(Base->AffectationUtilisateur->EstAdministrateurServeur(0, 77));
  Base->Utilisateur->SetSuperviseur(utilisateur);
  // This user was just refused on its own server and has no assignment on 77, which is not even an
  // existing server here: being supervisor is enough without any assignment.
  EXPECT_TRUE(Base->AffectationUtilisateur->EstAdministrateurServeur(utilisateur, 77));
}

TEST_F(TablesUTI, UserQueriesAnswerTheirNoneValueForAMissingArticle) {
  TXiUtilisateur& utilisateurs = *Base->Utilisateur;
  const uint32_t ville = AjouterUTI(Base->VilleBU, [](TypeVilleBU& v) { v.Nom = u"Lyon"; });
  // Has no name or first name, so that the display name has to fall back on the login. Its
  // functions are not set either and stay at their defaults.
  const uint32_t sansNom = AjouterUTI(&utilisateurs, [&](TypeUtilisateur& u) {
    AffecterLogin(u.SecretAuthentification, TypeLoginOffusque::Create(u"jdupont"));
    Base->Utilisateur->ChiffrerChaineSensible(u.Email, u"j@d.fr");
    // Two ways to encipher a field: ChiffrerChaineSensible fills it in place, while ChiffreeUTI
    // returns a value to assign.
    u.Adresse1 = ChiffreeUTI(Base->Utilisateur, u"1 rue");
    u.NumeroVille = ville;
    u.Civilite = u"M.";
  });
  const uint32_t admin = AjouterUTI(&utilisateurs, [](TypeUtilisateur& u) {
    u.Nom = u"Martin";
    u.Prenom = u"léa";
    // Replaces the default set, which is why this user is no longer a potential administrator in
    // the checks below.
    u.FonctionsUtilisateur = {FU_SuperAdministrateur};
    AffecterLogin(u.SecretAuthentification, TypeLoginOffusque::Create(u"lm"));
  });
  // With neither name nor first name, the login is shown.
  EXPECT_EQ(utilisateurs.GetNomAffiche(sansNom, 2), u"jdupont");
  // Format 6 gives the name and a capital initial, even though the first name is stored in lower
  // case.
  EXPECT_EQ(utilisateurs.GetNomAffiche(admin, 6), u"Martin L.");
  // Number 99 has no article. The getters then answer an empty text, and the tests of a function
  // answer false, so callers need not check the number first.
  EXPECT_EQ(utilisateurs.GetNomAffiche(99, 0), u"");
  EXPECT_EQ(utilisateurs.GetEmail(sansNom), u"j@d.fr");
  EXPECT_EQ(utilisateurs.GetEmail(99), u"");
  EXPECT_EQ(utilisateurs.GetLogin(99).GetLoginEnClair(), u"");
  EXPECT_EQ(utilisateurs.GetLogin(admin).GetLoginEnClair(), u"lm");
  EXPECT_TRUE(utilisateurs.EstAdminBasePotentiel(sansNom));
  EXPECT_FALSE(utilisateurs.EstAdminBasePotentiel(admin));
  EXPECT_FALSE(utilisateurs.EstAdminBasePotentiel(99));
  // Upper-case LM finds the login lm, because the digest is taken after case has been folded.
  EXPECT_EQ(utilisateurs.NumeroDepuisEmpreinteEmpreinteLogin(EmpreinteEmpreinteLogin(u"LM")),
            admin);
  EXPECT_EQ(utilisateurs.NumeroDepuisEmpreinteEmpreinteLogin(EmpreinteEmpreinteLogin(u"x")), 0u);
  // Gives the number of a matching user, or 0 when nobody has the function.
  EXPECT_EQ(utilisateurs.PremierUtilisateurAvecFonction(FU_SuperAdministrateur), admin);
  EXPECT_EQ(utilisateurs.PremierUtilisateurAvecFonction(FU_SPRHistorique), 0u);
  EXPECT_TRUE(Base->RequetesUtilisateur->EstSuperAdministrateur(admin));
  EXPECT_FALSE(Base->RequetesUtilisateur->EstSuperAdministrateur(0));
  EXPECT_FALSE(Base->RequetesUtilisateur->EstSuperAdministrateur(sansNom));

  // Without password the super-administrator is not usable: the supervisor stands in.
  utilisateurs.SetSuperviseur(sansNom);
  EXPECT_TRUE(utilisateurs.SuperAdministrateursUtilisables().empty());
  EXPECT_FALSE(utilisateurs.ExisteSuperAdministrateurUtilisable(false));
  // No super-administrator is usable yet, so the supervisor's number is returned.
  EXPECT_EQ(utilisateurs.NumeroSuperAdministrateurPrincipal(), sansNom);
  TypeUtilisateur contenu;
  utilisateurs.LireArticle(admin, contenu);
  // Gives the super-administrator a password; being masked and not empty, it counts as defined.
  // From here on only the connection ban can exclude the user.
  CreerSecretAuthentification(contenu.SecretAuthentification, TypeLoginOffusque::Create(u"lm"),
                              TypeMotDePasseOffusque::Create(u"pw"), true, 2);
  contenu.CaracteristiquesUtilisateur = {CU_ConnexionInterdite};
  ASSERT_TRUE(utilisateurs.Modifier(admin, contenu));
  EXPECT_TRUE(utilisateurs.SuperAdministrateursUtilisables().empty());
  // The argument decides whether the ban matters: with false a super-administrator who has a
  // password is enough, with true one who is barred from connecting is left out.
  // SuperAdministrateursUtilisables behaves like the strict form.
  EXPECT_TRUE(utilisateurs.ExisteSuperAdministrateurUtilisable(false));
  EXPECT_FALSE(utilisateurs.ExisteSuperAdministrateurUtilisable(true));
  contenu.CaracteristiquesUtilisateur = {};
  ASSERT_TRUE(utilisateurs.Modifier(admin, contenu));
  EXPECT_EQ(utilisateurs.SuperAdministrateursUtilisables(), (std::vector<uint32_t>{admin}));
  // Once a super-administrator is usable, it takes precedence over the supervisor, who is still
  // set.
  EXPECT_EQ(utilisateurs.NumeroSuperAdministrateurPrincipal(), admin);

  TRequetesVisuUtilisateur& visu = *Base->RequetesVisuUtilisateur;
  EXPECT_EQ(visu.Adresse1(sansNom), u"1 rue");
  // A field that was never filled reads as an empty text, like an address line of a missing
  // article.
  EXPECT_EQ(visu.Adresse2(sansNom), u"");
  // The user stores only a number; the name comes from the city's article.
  EXPECT_EQ(visu.Ville(sansNom), u"Lyon");
  // No country was given, and a null reference yields an empty name.
  EXPECT_EQ(visu.Pays(sansNom), u"");
  EXPECT_EQ(visu.Civilite(sansNom), u"M.");
  EXPECT_EQ(visu.Complement1(sansNom), u"");
  // Format 16 puts the first name before the name and, unlike format 6, writes it in full with its
  // stored case.
  EXPECT_EQ(visu.NomFormate(admin, 16), u"léa Martin");
  EXPECT_EQ(visu.Ville(99), u"");
  EXPECT_TRUE(Supports<IRequetesVisuDestinataire>(&visu));
}

TEST_F(TablesUTI, TheSupervisorIsProtectedUntilTheTableIsEmptied) {
  TXiUtilisateur& utilisateurs = *Base->Utilisateur;
  const uint32_t superviseur = AjouterUTI(&utilisateurs, [](TypeUtilisateur& u) { u.Nom = u"S"; });
  utilisateurs.SetSuperviseur(superviseur);
  // Designating the supervisor and protecting a user are separate calls; the refusals below are
  // checked after both.
  utilisateurs.ProtegerUtilisateur(superviseur);
  EXPECT_FALSE(utilisateurs.PeutModifier(superviseur));
  EXPECT_FALSE(utilisateurs.PeutSupprimer(superviseur));
  // Emptying the table goes ahead despite the protection, and must clear both the supervisor and
  // the list of protected numbers. Otherwise a later user given the same number would inherit the
  // protection.
  utilisateurs.Vider();
  EXPECT_EQ(utilisateurs.Superviseur(), 0u);
  EXPECT_TRUE(utilisateurs.PeutSupprimer(superviseur));

  TXiServeurDonnees& serveurs = *Base->ServeurDonnees;
  const uint32_t mono = AjouterUTI(&serveurs, [](TypeServeurDonnees& s) { s.NomSysteme = u"M"; });
  // Setting this number is enough to block the deletion of the server. Unlike the protected user,
  // the server can still be modified.
  serveurs.NumeroServeurMonoServeur = mono;
  EXPECT_FALSE(serveurs.PeutSupprimer(mono));
  EXPECT_TRUE(serveurs.PeutModifier(mono));
  serveurs.Vider();
  // Reset by Vider for the same reason: the number no longer designates an article, and keeping it
  // would protect whichever server received it next.
  EXPECT_EQ(serveurs.NumeroServeurMonoServeur, 0u);
  EXPECT_TRUE(serveurs.PeutSupprimer(mono));
}

TEST_F(TablesUTI, IdentifierLookupBySource) {
  const uint32_t utilisateur = AjouterUTI(Base->Utilisateur, [](TypeUtilisateur&) {});
  const uint32_t cas = AjouterUTI(Base->IdSourceIdentifiant, [&](TypeIdSourceIdentifiant& i) {
    i.NumeroUtilisateur = utilisateur;
    i.SourceIdentifiant = SI_Cas;
    i.Identifiant = TypeLoginOffusque::Create(u"x");
  });
  EXPECT_EQ(Base->IdSourceIdentifiant->NumeroIdSource(utilisateur, SI_Cas), cas);
  // The same user without an identifier for this source gives 0; an identifier from another source
  // is not returned in its place.
  EXPECT_EQ(Base->IdSourceIdentifiant->NumeroIdSource(utilisateur, SI_Saml), 0u);
}

// Traces and debugger dumps show secrets as "***" and a byte count: neither the clear text nor
// the stored bytes.
TEST_F(TablesUTI, DumpsOfAUserShowNoSecret) {
  TypeUtilisateur* lu = nullptr;
  const uint32_t numero = AjouterUTI(Base->Utilisateur, [&](TypeUtilisateur& u) {
    // Not masked on purpose: masking would keep only the mask as initial password, and there would
    // be no real password left for the dumps to reveal.
    CreerSecretAuthentification(u.SecretAuthentification, TypeLoginOffusque::Create(u"jlogin"),
                                TypeMotDePasseOffusque::Create(u"MotSecret"), false, 1);
    u.Adresse1 = ChiffreeUTI(Base->Utilisateur, u"rue secrète");
    Base->Utilisateur->ChiffrerChaineSensible(u.Email, u"secret@x.fr");
    Base->Utilisateur->ChiffrerChaineSensible(u.TelephonePortable.FNumero, u"0600000000");
  });
  // The content comes back untyped; the cast is right because articles of this table are
  // TypeUtilisateur.
  lu = static_cast<TypeUtilisateur*>(Base->Utilisateur->ContenuNumero(numero));
  // Clear texts as well as stored bytes in hexadecimal, since a dump could reveal either. An empty
  // entry would be found in any text and make the test fail, so the stored values listed here must
  // not be empty.
  const std::vector<String> interdits = {
      u"jlogin",
      u"MotSecret",
      u"secret",
      OctetsEnHexa(lu->SecretAuthentification.Login.ValeurOffusquee, true),
      OctetsEnHexa(lu->SecretAuthentification.MotDePasseInitial_.ValeurOffusquee, true),
      OctetsEnHexa(lu->Adresse1.FValeurChiffree, true),
      OctetsEnHexa(lu->Email.FValeurChiffree, true)};
  const uint32_t numeros[] = {numero};
  // One number is requested, so the texts of interest are those of the first and only article.
  std::vector<String> textes = TDbgXi::TextesDbg(Base->Utilisateur, numeros).at(0);
  // The displayable values are a second way out for the same fields, so they are added to the
  // debugger's texts and checked against the same list.
  for (const TValueAffichable& valeur :
       Base->Utilisateur->InfosChamps()->GetValuesAffichables(lu, mfStd))
    textes.push_back(valeur.AsString);
  for (const String& texte : textes)
    for (const String& interdit : interdits)
      EXPECT_EQ(texte.find(interdit), String::npos) << EnUtf8(texte);
  // A dotted path reaches a field nested in the secret, which must be masked like a field of the
  // user itself.
  const TInfoChamp* login =
      Base->Utilisateur->InfosChamps()->GetInfoChamp(u"SecretAuthentification.Login");
  EXPECT_EQ(
      login->StrContenuChamp(lu),
      u"***(" +
          DepuisLatin1(std::to_string(lu->SecretAuthentification.Login.ValeurOffusquee.size())) +
          u")");
}

}  // namespace
