#include <gtest/gtest.h>

#include "relay/utilisateurs/NetAffectations.h"
#include "relay/utilisateurs/NetExpediteursSources.h"
#include "relay/utilisateurs/NetFamillesBU.h"
#include "relay/utilisateurs/NetGroupesPolitiques.h"
#include "relay/utilisateurs/NetServeurs.h"
#include "tests/relay/utilisateurs/BaseUTIEssai.h"
#include "tests/relay/utilisateurs/NetBaseUTIEssai.h"

namespace {

using enum TypeProduitMorvane;

// A table class with its conversions reachable, made over a base that has no tables of its own.
template <class TNet>
class TConversionEssai : public TNet {
 public:
  using TNet::ConvertirDepuisNet;
  using TNet::ConvertirVersNet;
  using TNet::TNet;
};

class NetEnregistrementsUTI : public TEssaiNetBase {
 protected:
  template <class TNet, class TXi>
  IPtr<TConversionEssai<TNet>> Table(TXi* AXi) {
    return CreerReference<TConversionEssai<TNet>>(static_cast<IInfosNetBase*>(F.Base.get()), AXi,
                                                  String(u"essai"), false,
                                                  TypeSensibiliteDonnees::SD_Normale, *F.Xi);
  }
  uint32_t Serveur() {
    return AjouterUTI(F.Xi->ServeurDonnees, [](TypeServeurDonnees& AServeur) {
      AServeur.GUID = u"g";
      AServeur.NomSysteme = u"s";
    });
  }
  uint32_t Ident(TXiClientServeur_* ATable, uint32_t ANumero) {
    return ATable->IdentParNumeroArticle(ANumero);
  }

  TBaseUTIFixture<> F;
};

std::vector<String> MessagesErreur(const IPtr<IResultat>& AErreur) {
  return MessagesUTI(AErreur.get());
}

TEST_F(NetEnregistrementsUTI, OlderServersTakeTheirPublicationParameters) {
  auto donnees = Table<TNetServeurDonneesAvant_8_0_3>(F.Xi->ServeurDonnees);
  struct Cas {
    const char16_t* Port;
    uint16_t Attendu;
  };
  for (const Cas& c : std::initializer_list<Cas>{{u"8080", 8080},
                                                 {u"70000", 4464},
                                                 {u"abc", 0},
                                                 {u" 42", 42},
                                                 {u"+42", 42},
                                                 {u"42 ", 0},
                                                 {u"0x10", 0},
                                                 {u"99999999999", 0},
                                                 {u"", 0}}) {
    SCOPED_TRACE(EnUtf8(c.Port));
    TypeNetServeurDonneesAvant_8_0_3 net;
    net.Ident = 7;
    net.GUID = u"g";
    net.FichierBase = u"base.dat";
    net.ParametresPublicationV1.PortTcpPublic = c.Port;
    net.ParametresPublicationV1.NomMachineLocal = u"hote";
    net.ParametresPublicationV1.AdressePublique = u"a.example";
    TypeServeurDonnees lu;
    IPtr<IResultat> erreur;
    donnees->ConvertirDepuisNet(erreur, net, lu);
    EXPECT_EQ(erreur, nullptr);
    EXPECT_EQ(lu.PortTcpPublic, c.Attendu);
    EXPECT_EQ(lu.Ident, 7u);
    EXPECT_EQ(lu.IdentifiantMachineHote, u"hote");
    EXPECT_EQ(lu.AdressePublique, u"a.example");
  }

  const uint32_t serveur = Serveur();
  auto secondaires = Table<TNetServeurSecondaireAvant14>(F.Xi->ServeurSecondaire);
  TypeNetServeurSecondaireAvant14 net;
  net.IdentServeurDonnees = Ident(F.Xi->ServeurDonnees, serveur);
  net.Genre = GSS_Vevezo;
  net.ParametresPublication.AdressePublique = u"https://s.example";
  net.ParametresPublication.PortTcpPublic = 443;
  TypeServeurSecondaire lu;
  lu.UrlPubliqueCalculee = u"ancienne";
  IPtr<IResultat> erreur;
  secondaires->ConvertirDepuisNet(erreur, net, lu);
  EXPECT_EQ(erreur, nullptr);
  EXPECT_EQ(lu.NumeroServeurDonnees, serveur);
  EXPECT_EQ(lu.UrlPubliqueSaisie, u"https://s.example");
  EXPECT_EQ(lu.UrlPubliqueCalculee, u"");
}

TEST_F(NetEnregistrementsUTI, OlderGroupRightsSurviveOnlyFromTheirWriter) {
  auto groupes = Table<TNetGroupeUtilisateursAvant_9_0_0>(F.Xi->GroupeUtilisateurs);
  TypeNetGroupeUtilisateursAvant_9_0_0 net;
  net.Autorisations = 0x103;
  net.ConnexionAutoriseeROVOZOZEZAD = true;
  net.DroitsQOV = {1, 2, 3};
  net.DroitsROVOZOZEZAD = {4};
  for (const auto& [produit, droits] :
       {std::pair{PKW_ZX, TBytes{1, 2, 3}}, std::pair{PKW_QOV, TBytes{}}}) {
    F.Base->SetProduit(produit);
    TypeGroupeUtilisateurs lu;
    IPtr<IResultat> erreur;
    groupes->ConvertirDepuisNet(erreur, net, lu);
    EXPECT_EQ(lu.Droits, droits);
    EXPECT_EQ(lu.Autorisations, GA_Consult);
    EXPECT_TRUE(lu.ConnexionAutorisee[GCM_ROVOZOZEZAD]);
    EXPECT_FALSE(lu.ConnexionAutorisee[GCM_QOV]);
    EXPECT_TRUE(lu.Synchronise);
  }
}

TEST_F(NetEnregistrementsUTI, GroupAuthorisationsAreA32BitOrdinal) {
  auto groupes = Table<TNetGroupeUtilisateurs>(F.Xi->GroupeUtilisateurs);
  TypeNetGroupeUtilisateurs net;
  net.Autorisations = 3;
  TypeGroupeUtilisateurs lu;
  IPtr<IResultat> erreur;
  groupes->ConvertirDepuisNet(erreur, net, lu);
  EXPECT_EQ(lu.Autorisations, GA_Consult);
  TypeNetGroupeUtilisateurs ecrit;
  groupes->ConvertirVersNet(erreur, lu, ecrit);
  EXPECT_EQ(ecrit.Autorisations, 3u);
}

TEST_F(NetEnregistrementsUTI, APolicyOf365DaysReadsAs372) {
  auto politiques = Table<TNetPolitiqueSecurite>(F.Xi->PolitiqueSecurite);
  for (const auto& [stocke, lu] : {std::pair{365, 372}, std::pair{364, 364}, std::pair{366, 366}}) {
    TypeNetPolitiqueSecurite net;
    net.DureeMaximumMotDePasse = stocke;
    TypePolitiqueSecurite politique;
    IPtr<IResultat> erreur;
    politiques->ConvertirDepuisNet(erreur, net, politique);
    EXPECT_EQ(politique.DureeMaximumMotDePasse, lu);
    TypeNetPolitiqueSecurite ecrit;
    politiques->ConvertirVersNet(erreur, politique, ecrit);
    EXPECT_EQ(ecrit.DureeMaximumMotDePasse, lu);
  }
}

TEST_F(NetEnregistrementsUTI, KindsWithoutTableAndMissingReferencesReadAsZeroWithOneError) {
  auto relations = Table<TNetRelationFamilleBU>(F.Xi->RelationFamilleBU);
  TypeNetRelationFamilleBU relation;
  relation.GenreElement = static_cast<TypeGenreFamilleBU>(2);
  relation.IdentElement = 5;
  TypeRelationFamilleBU relationLue;
  relationLue.NumeroElement = 9;
  IPtr<IResultat> erreur;
  relations->ConvertirDepuisNet(erreur, relation, relationLue);
  EXPECT_EQ(relationLue.NumeroElement, 0u);
  const std::vector<String> messages = MessagesErreur(erreur);
  EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const String& AMessage) {
    return AMessage.find(u"Article FamilleBU inexistant pour le genre") != String::npos;
  }));

  const uint32_t serveur = Serveur();
  auto affectations = Table<TNetAffectationUtilisateur>(F.Xi->AffectationUtilisateur);
  TypeNetAffectationUtilisateur affectation;
  affectation.IdentServeurDonnees = Ident(F.Xi->ServeurDonnees, serveur);
  TypeAffectationUtilisateur affectationLue;
  erreur = nullptr;
  affectations->ConvertirDepuisNet(erreur, affectation, affectationLue);
  EXPECT_NE(erreur, nullptr);
  EXPECT_EQ(affectationLue.NumeroServeurDonnees, serveur);
  EXPECT_EQ(affectationLue.NumeroGroupeUtilisateurs, 0u);
  EXPECT_TRUE(affectationLue.Synchronise);
}

TEST_F(NetEnregistrementsUTI, SenderInformationFindsItsUserByKind) {
  const uint32_t serveur = Serveur();
  const uint32_t utilisateur =
      AjouterUTI(F.Xi->UtilisateurServeurDonnees, [&](TypeUtilisateurServeurDonnees& AUtilisateur) {
        AUtilisateur.Nom = u"u";
        AUtilisateur.NumeroServeurDonnees = serveur;
      });
  const uint32_t compte = AjouterUTI(F.Xi->CompteExpediteur, [](TypeCompteExpediteur&) {});
  auto informations = Table<TNetInformationsExpediteur>(F.Xi->InformationsExpediteur);
  TypeNetInformationsExpediteur net;
  net.GenreUtilisateur = GU_ServeurDonnees;
  net.IdentUtilisateur = Ident(F.Xi->UtilisateurServeurDonnees, utilisateur);
  net.IdentCompteExpediteur = Ident(F.Xi->CompteExpediteur, compte);
  net.IdentServeurDonnees = Ident(F.Xi->ServeurDonnees, serveur);
  TypeInformationsExpediteur lu;
  IPtr<IResultat> erreur;
  informations->ConvertirDepuisNet(erreur, net, lu);
  EXPECT_EQ(erreur, nullptr);
  EXPECT_EQ(lu.NumeroUtilisateur, utilisateur);

  net.GenreUtilisateur = static_cast<TypeGenreUtilisateur>(7);
  lu.NumeroUtilisateur = 0;
  informations->ConvertirDepuisNet(erreur, net, lu);
  EXPECT_EQ(erreur, nullptr);
  EXPECT_EQ(lu.NumeroUtilisateur, 0u);
}

}  // namespace

namespace {

// One article in every persisted table that refers to no user, then the image read back.
TEST_F(NetEnregistrementsUTI, TheCurrentRecordsReadBackWhatTheyWrote) {
  const auto image = ImageUTI({14}, PKW_QOV, [](auto& AEcrivain) {
    TBaseXiUTI& xi = *AEcrivain.Xi;
    const uint32_t serveur = AjouterUTI(xi.ServeurDonnees, [](TypeServeurDonnees& AServeur) {
      AServeur.GUID = u"g";
      AServeur.NomSysteme = u"s";
      AServeur.PortTcpPublic = 443;
    });
    AjouterUTI(xi.ModeleServeurDonnees,
               [](TypeModeleServeurDonnees& AModele) { AModele.NomModeleServeurDonnees = u"m"; });
    const uint32_t utilisateur =
        AjouterUTI(xi.UtilisateurServeurDonnees, [&](TypeUtilisateurServeurDonnees& AUtilisateur) {
          AUtilisateur.Nom = u"u";
          AUtilisateur.Identifiant.D1 = 7;
          AUtilisateur.NumeroServeurDonnees = serveur;
        });
    const uint32_t compte = AjouterUTI(xi.CompteExpediteur, [&](TypeCompteExpediteur& ACompte) {
      ACompte.Adresse = ChiffreeUTI(xi.CompteExpediteur, u"a@example.org");
      ACompte.EstPartage = true;
    });
    AjouterUTI(xi.InformationsExpediteur, [&](TypeInformationsExpediteur& AInformations) {
      AInformations.GenreUtilisateur = GU_ServeurDonnees;
      AInformations.NumeroUtilisateur = utilisateur;
      AInformations.NumeroCompteExpediteur = compte;
      AInformations.NumeroServeurDonnees = serveur;
      AInformations.Utilise = true;
    });
    const uint32_t groupe = AjouterUTI(xi.GroupeUtilisateurs, [](TypeGroupeUtilisateurs& AGroupe) {
      AGroupe.Nom = u"profs";
      AGroupe.Autorisations = GA_ModifRestreinte;
      AGroupe.ConnexionAutorisee[GCM_ROVOZOZEZAD] = true;
      AGroupe.Droits = {9, 8};
      AGroupe.DelaiDeconnexion = 30;
      AGroupe.OrigineCreation = OCGU_Infirmerie;
    });
    const uint32_t famille = AjouterUTI(xi.FamilleBU, [](TypeFamilleBU& AFamille) {
      AFamille.Nom = u"f";
      AFamille.GenresFamilles.Inclure(GFBU_GroupeUtilisateurs);
    });
    const uint32_t sousFamille = AjouterUTI(xi.SousFamilleBU, [&](TypeSousFamilleBU& ASous) {
      ASous.Nom = u"sf";
      ASous.NumeroFamille = famille;
    });
    AjouterUTI(xi.RelationFamilleBU, [&](TypeRelationFamilleBU& ARelation) {
      ARelation.GenreElement = GFBU_GroupeUtilisateurs;
      ARelation.NumeroElement = groupe;
      ARelation.NumeroFamille = famille;
      ARelation.NumeroSousFamille = sousFamille;
    });
    AjouterUTI(xi.PaysBU, [](TypePaysBU& APays) {
      APays.Code = u"FR";
      APays.Nationalite = u"française";
    });
    AjouterUTI(xi.VilleBU, [](TypeVilleBU& AVille) { AVille.Nom = u"Lyon"; });
    AjouterUTI(xi.PolitiqueSecurite, [](TypePolitiqueSecurite& APolitique) {
      APolitique.GenreIndividuAuthentifiable = GIAU_Eleve;
      APolitique.DureeMaximumMotDePasse = 90;
      APolitique.ModesDoubleAuthentification.Inclure(MGDA_SaisieCodePIN);
    });
    AjouterUTI(xi.NotificationApplicative, [&](TypeNotificationApplicativeCP& ANotification) {
      ANotification.GenreNotifApp = GNotifApp_Devoir;
      ANotification.Titre = ChiffreeUTI(xi.NotificationApplicative, u"titre");
    });
  });
  ASSERT_EQ(LireImageUTI(*F.Base, *image), std::vector<String>{});
  TBaseXiUTI& xi = *F.Xi;
  const auto clair = [](TXiClientServeur_* ATable, const TypeChaineChiffree& AChaine) {
    return DechiffrerTexte(
        AChaine.FValeurChiffree,
        ATable->ChiffreurDeSensibilite(TypeSensibiliteDonnees::SD_Normale).get());
  };
  const auto premier = [](auto* ATable) {
    std::remove_cvref_t<decltype(*ATable->Contenu(0))> contenu;
    EXPECT_EQ(ATable->NombreArticles(), 1);
    ATable->LireArticle(ATable->NumerosParIdent().at(0), contenu);
    return contenu;
  };
  EXPECT_EQ(premier(xi.ServeurDonnees).PortTcpPublic, 443);
  EXPECT_EQ(premier(xi.ModeleServeurDonnees).NomModeleServeurDonnees, u"m");
  const TypeUtilisateurServeurDonnees utilisateur = premier(xi.UtilisateurServeurDonnees);
  EXPECT_EQ(utilisateur.Identifiant.D1, 7u);
  EXPECT_NE(utilisateur.NumeroServeurDonnees, 0u);
  const TypeCompteExpediteur compte = premier(xi.CompteExpediteur);
  EXPECT_EQ(clair(xi.CompteExpediteur, compte.Adresse), u"a@example.org");
  EXPECT_TRUE(compte.EstPartage);
  const TypeInformationsExpediteur informations = premier(xi.InformationsExpediteur);
  EXPECT_EQ(informations.NumeroUtilisateur, xi.UtilisateurServeurDonnees->NumerosParIdent().at(0));
  EXPECT_TRUE(informations.Utilise);
  const TypeGroupeUtilisateurs groupe = premier(xi.GroupeUtilisateurs);
  EXPECT_EQ(groupe.Autorisations, GA_ModifRestreinte);
  EXPECT_TRUE(groupe.ConnexionAutorisee[GCM_ROVOZOZEZAD]);
  EXPECT_EQ(groupe.Droits, (TBytes{9, 8}));
  EXPECT_EQ(groupe.DelaiDeconnexion, 30u);
  EXPECT_EQ(groupe.OrigineCreation, OCGU_Infirmerie);
  EXPECT_TRUE(premier(xi.FamilleBU).GenresFamilles.Contient(GFBU_GroupeUtilisateurs));
  EXPECT_NE(premier(xi.SousFamilleBU).NumeroFamille, 0u);
  const TypeRelationFamilleBU relation = premier(xi.RelationFamilleBU);
  EXPECT_EQ(relation.NumeroElement, xi.GroupeUtilisateurs->NumerosParIdent().at(0));
  EXPECT_NE(relation.NumeroSousFamille, 0u);
  EXPECT_EQ(premier(xi.PaysBU).Nationalite, u"française");
  EXPECT_EQ(premier(xi.VilleBU).Nom, u"Lyon");
  const TypePolitiqueSecurite politique = premier(xi.PolitiqueSecurite);
  EXPECT_EQ(politique.GenreIndividuAuthentifiable, GIAU_Eleve);
  EXPECT_EQ(politique.DureeMaximumMotDePasse, 90);
  EXPECT_TRUE(politique.ModesDoubleAuthentification.Contient(MGDA_SaisieCodePIN));
  const TypeNotificationApplicativeCP notification = premier(xi.NotificationApplicative);
  EXPECT_EQ(notification.GenreNotifApp, GNotifApp_Devoir);
  EXPECT_EQ(clair(xi.NotificationApplicative, notification.Titre), u"titre");
}

}  // namespace
