#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/Support/Support.h"
#include "tests/relay/utilisateurs/BaseUTIEssai.h"

namespace {

class TablesUTI : public TEssaiBaseUTI {};

// One article A, then B: whether the unique views accept B.
struct TCasUnicite {
  const char* Nom;
  std::function<uint32_t(TBaseXiUTI&)> A;
  std::function<uint32_t(TBaseXiUTI&)> B;
  bool Accepte;
};

auto Groupe(const char16_t* ANom, TypeOrigineCreationGroupeUtilisateur AOrigine) {
  return [=](TBaseXiUTI& B) {
    return AjouterUTI(B.GroupeUtilisateurs, [&](TypeGroupeUtilisateurs& g) {
      g.Nom = ANom;
      g.OrigineCreation = AOrigine;
    });
  };
}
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
auto SousFamille(uint32_t AFamille, const char16_t* ANom, uint16_t AGuid) {
  return [=](TBaseXiUTI& B) {
    return AjouterUTI(B.SousFamilleBU, [&](TypeSousFamilleBU& s) {
      s.NumeroFamille = AFamille;
      s.Nom = ANom;
      s.GUID.D2 = AGuid;
    });
  };
}
auto Relation(TypeGenreFamilleBU AGenre, uint32_t AElement, uint32_t ASousFamille) {
  return [=](TBaseXiUTI& B) {
    return AjouterUTI(B.RelationFamilleBU, [&](TypeRelationFamilleBU& r) {
      r.GenreElement = AGenre;
      r.NumeroElement = AElement;
      r.NumeroFamille = 1;
      r.NumeroSousFamille = ASousFamille;
    });
  };
}
auto Affectation(uint32_t AServeur, uint32_t AUtilisateur, uint32_t AGroupe) {
  return [=](TBaseXiUTI& B) {
    return AjouterUTI(B.AffectationUtilisateur, [&](TypeAffectationUtilisateur& a) {
      a.NumeroServeurDonnees = AServeur;
      a.NumeroUtilisateur = AUtilisateur;
      a.NumeroGroupeUtilisateurs = AGroupe;
    });
  };
}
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
      s.NumeroUtilisateur = 3;
      s.Genre = AGenre;
      s.IdentifiantSysteme = ChiffreeUTI(B.Utilisateur, AIdentifiant);
      s.LibelleSysteme = ChiffreeUTI(B.Utilisateur, ALibelle);
      s.LibelleSaisi = ChiffreeUTI(B.Utilisateur, u"saisi");
    });
  };
}
auto Compte(const char16_t* ANom, const char16_t* AAdresse) {
  return [=](TBaseXiUTI& B) {
    return AjouterUTI(B.CompteExpediteur, [&](TypeCompteExpediteur& c) {
      c.Nom = TypeLoginOffusque::Create(ANom);
      c.Adresse = ChiffreeUTI(B.Utilisateur, AAdresse);
    });
  };
}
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
auto Contexte() {
  return [](TBaseXiUTI& B) {
    return AjouterUTI(B.ContexteNotificationApplicative,
                      [](TypeContexteNotificationApplicative& c) {
                        c.NumeroNotificationApplicative = 1;
                        c.NumeroContexte = 4;
                      });
  };
}
auto Notification(const char16_t* ATitre) {
  return [=](TBaseXiUTI& B) {
    return AjouterUTI(B.NotificationApplicative, [&](TypeNotificationApplicativeCP& n) {
      n.GenreNotifApp = GNotifApp_Sondage;
      n.Titre = ChiffreeUTI(B.Utilisateur, ATitre);
    });
  };
}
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
    Base->ViderTables();
    ASSERT_NE(c.A(*Base), 0u);
    EXPECT_EQ(c.B(*Base) != 0, c.Accepte);
  }
}

}  // namespace
