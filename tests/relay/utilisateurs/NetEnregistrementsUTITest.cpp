/*
 * Checks how one stored record becomes an in-memory article and back, for the current record
 * layouts and for those of older versions. Two paths are used: Table builds a single table class
 * over the fixture's database and calls its conversion directly on a hand-filled record, while the
 * round-trip tests write a full version 14 image and read it into F. In files, records point to
 * each other by Ident; in memory they use article numbers, so a referenced article must exist
 * before the record that names it is converted. Conversion errors come back through an IResultat
 * argument, null when there is none, and the article may still be usable.
 */
#include <gtest/gtest.h>

#include "relay/utilisateurs/NetAffectations.h"
#include "relay/utilisateurs/NetExpediteursSources.h"
#include "relay/utilisateurs/NetFamillesBU.h"
#include "relay/utilisateurs/NetGroupesPolitiques.h"
#include "relay/utilisateurs/NetServeurs.h"
#include "relay/utilisateurs/NetUtilisateurs.h"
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

// F holds the target database and its client tables. The direct tests fill those tables by hand to
// give references something to resolve to; the round-trip tests leave them empty and read an image
// into them.
class NetEnregistrementsUTI : public TEssaiNetBase {
 protected:
  template <class TNet, class TXi>
  IPtr<TConversionEssai<TNet>> Table(TXi* AXi) {
    // The table is made over F's database but under a name of its own, so it does not take the
    // place of the real table there. The caller's IPtr holds it; AXi must be the client table
    // matching TNet, since conversions go through its ciphers.
    return CreerReference<TConversionEssai<TNet>>(static_cast<IInfosNetBase*>(F.Base.get()), AXi,
                                                  String(u"essai"), false,
                                                  TypeSensibiliteDonnees::SD_Normale, *F.Xi);
  }
  // Adds the one server other records refer to. It returns the article number, to be passed
  // through Ident before it goes into a stored record.
  uint32_t Serveur() {
    return AjouterUTI(F.Xi->ServeurDonnees, [](TypeServeurDonnees& AServeur) {
      AServeur.GUID = u"g";
      AServeur.NomSysteme = u"s";
    });
  }
  // Bridge from an article number in memory to the Ident a stored record carries.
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
    // Old records keep the port as text, hence the parsing cases.
    const char16_t* Port;
    uint16_t Attendu;
  };
  // The text is read as a whole number and cut to 16 bits: 70000 - 65536 = 4464. Leading space and
  // a plus sign are allowed; a trailing space, letters, hexadecimal notation, an empty text or a
  // number as long as 99999999999 give 0. None of these is an error, so a bad port does not cost
  // the server.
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
    // Checked for the unreadable ports too: they give port 0 and no error.
    EXPECT_EQ(erreur, nullptr);
    EXPECT_EQ(lu.PortTcpPublic, c.Attendu);
    EXPECT_EQ(lu.Ident, 7u);
    // The old publication block is spread over fields of the server itself: local machine name to
    // host identifier, public address to public address.
    EXPECT_EQ(lu.IdentifiantMachineHote, u"hote");
    EXPECT_EQ(lu.AdressePublique, u"a.example");
  }

  const uint32_t serveur = Serveur();
  auto secondaires = Table<TNetServeurSecondaireAvant14>(F.Xi->ServeurSecondaire);
  TypeNetServeurSecondaireAvant14 net;
  // The stored record refers to its server by Ident; the conversion must give back the article
  // number.
  net.IdentServeurDonnees = Ident(F.Xi->ServeurDonnees, serveur);
  net.Genre = GSS_Vevezo;
  // The old address holds a whole URL. It moves unchanged into UrlPubliqueSaisie, and the port 443
  // set next to it is not appended.
  net.ParametresPublication.AdressePublique = u"https://s.example";
  net.ParametresPublication.PortTcpPublic = 443;
  TypeServeurSecondaire lu;
  // Filled beforehand to show that the conversion clears it, instead of leaving the value found in
  // the target.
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
  // 0x103 is 259; its low byte is 3, which reads as GA_Consult. The higher bits of the old field
  // must not reach the new one.
  net.Autorisations = 0x103;
  net.ConnexionAutoriseeROVOZOZEZAD = true;
  // Two different byte strings, so the check tells which one was taken: {1, 2, 3} or nothing, but
  // not {4}.
  net.DroitsQOV = {1, 2, 3};
  net.DroitsROVOZOZEZAD = {4};
  for (const auto& [produit, droits] :
       {std::pair{PKW_ZX, TBytes{1, 2, 3}}, std::pair{PKW_QOV, TBytes{}}}) {
    // The product of the database decides: under PKW_ZX the bytes of DroitsQOV are kept, under
    // PKW_QOV the group is read with no rights at all.
    F.Base->SetProduit(produit);
    TypeGroupeUtilisateurs lu;
    IPtr<IResultat> erreur;
    groupes->ConvertirDepuisNet(erreur, net, lu);
    EXPECT_EQ(lu.Droits, droits);
    EXPECT_EQ(lu.Autorisations, GA_Consult);
    // Old connection flags were separate fields; the one set here lands in its own slot of the
    // array and leaves the PKW_QOV slot off.
    EXPECT_TRUE(lu.ConnexionAutorisee[GCM_ROVOZOZEZAD]);
    EXPECT_FALSE(lu.ConnexionAutorisee[GCM_QOV]);
    // The record above sets no such flag: reading is what marks the group as synchronised.
    EXPECT_TRUE(lu.Synchronise);
  }
}

TEST_F(NetEnregistrementsUTI, GroupAuthorisationsAreA32BitOrdinal) {
  auto groupes = Table<TNetGroupeUtilisateurs>(F.Xi->GroupeUtilisateurs);
  TypeNetGroupeUtilisateurs net;
  // Value 3 and GA_Consult stand for each other in both directions, so writing the article back
  // must give 3 again.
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
  // 365 alone is replaced; 364 and 366 are there to show that its neighbours pass through
  // untouched.
  for (const auto& [stocke, lu] : {std::pair{365, 372}, std::pair{364, 364}, std::pair{366, 366}}) {
    TypeNetPolitiqueSecurite net;
    net.DureeMaximumMotDePasse = stocke;
    TypePolitiqueSecurite politique;
    IPtr<IResultat> erreur;
    politiques->ConvertirDepuisNet(erreur, net, politique);
    EXPECT_EQ(politique.DureeMaximumMotDePasse, lu);
    TypeNetPolitiqueSecurite ecrit;
    politiques->ConvertirVersNet(erreur, politique, ecrit);
    // Writing does not undo the change: a policy stored as 365 is written back as 372, and 372 is
    // then stable.
    EXPECT_EQ(ecrit.DureeMaximumMotDePasse, lu);
  }
}

TEST_F(NetEnregistrementsUTI, KindsWithoutTableAndMissingReferencesReadAsZeroWithOneError) {
  auto relations = Table<TNetRelationFamilleBU>(F.Xi->RelationFamilleBU);
  TypeNetRelationFamilleBU relation;
  // GenreElement says which table IdentElement points into. Kind 2 has none, so Ident 5 cannot be
  // resolved.
  relation.GenreElement = static_cast<TypeGenreFamilleBU>(2);
  relation.IdentElement = 5;
  TypeRelationFamilleBU relationLue;
  // A non-zero value, so that the 0 below is seen to come from the conversion.
  relationLue.NumeroElement = 9;
  IPtr<IResultat> erreur;
  relations->ConvertirDepuisNet(erreur, relation, relationLue);
  EXPECT_EQ(relationLue.NumeroElement, 0u);
  const std::vector<String> messages = MessagesErreur(erreur);
  // Matches the fixed start of the message and leaves what follows it open.
  EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const String& AMessage) {
    return AMessage.find(u"Article FamilleBU inexistant pour le genre") != String::npos;
  }));

  const uint32_t serveur = Serveur();
  auto affectations = Table<TNetAffectationUtilisateur>(F.Xi->AffectationUtilisateur);
  TypeNetAffectationUtilisateur affectation;
  // The server reference is valid while the group reference is left unset, so exactly one of the
  // two can be resolved.
  affectation.IdentServeurDonnees = Ident(F.Xi->ServeurDonnees, serveur);
  TypeAffectationUtilisateur affectationLue;
  // The slot still holds the error of the relation; without clearing it, the check below would
  // pass whatever this conversion did.
  erreur = nullptr;
  affectations->ConvertirDepuisNet(erreur, affectation, affectationLue);
  EXPECT_NE(erreur, nullptr);
  // One missing reference does not spoil the others: the server is found, the group becomes 0 and
  // the rest of the record is still converted.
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
  // An account with default contents is enough, as it is needed only as the target of a reference.
  const uint32_t compte = AjouterUTI(F.Xi->CompteExpediteur, [](TypeCompteExpediteur&) {});
  auto informations = Table<TNetInformationsExpediteur>(F.Xi->InformationsExpediteur);
  TypeNetInformationsExpediteur net;
  // The kind selects the table in which IdentUtilisateur is looked up, here the data-server users.
  net.GenreUtilisateur = GU_ServeurDonnees;
  net.IdentUtilisateur = Ident(F.Xi->UtilisateurServeurDonnees, utilisateur);
  net.IdentCompteExpediteur = Ident(F.Xi->CompteExpediteur, compte);
  net.IdentServeurDonnees = Ident(F.Xi->ServeurDonnees, serveur);
  TypeInformationsExpediteur lu;
  IPtr<IResultat> erreur;
  informations->ConvertirDepuisNet(erreur, net, lu);
  EXPECT_EQ(erreur, nullptr);
  EXPECT_EQ(lu.NumeroUtilisateur, utilisateur);

  // A kind outside the known ones is not an error here, unlike the unknown kind of a family
  // relation: the article is read without a user.
  net.GenreUtilisateur = static_cast<TypeGenreUtilisateur>(7);
  // lu is used a second time; cleared so that the user found by the first conversion cannot be
  // mistaken for a result of this one.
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
    // The numbers kept in this callback belong to the writer's database. They link the articles
    // added after them, so a referenced article comes before the ones that point to it.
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
      // Addresses are stored ciphered with the table's cipher, so the reader has to decipher
      // before comparing.
      ACompte.Adresse = ChiffreeUTI(xi.CompteExpediteur, u"a@example.org");
      ACompte.EstPartage = true;
    });
    AjouterUTI(xi.InformationsExpediteur, [&](TypeInformationsExpediteur& AInformations) {
      // Together, the kind and the number name the user: this number is one of the data-server
      // users table.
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
      // NumeroElement is a group number because of this kind; with another kind it would be looked
      // up elsewhere.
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
  // Deciphers with the normal-sensitivity cipher of the table that holds the value. Ciphertexts
  // are not compared with each other, only the clear texts.
  const auto clair = [](TXiClientServeur_* ATable, const TypeChaineChiffree& AChaine) {
    return DechiffrerTexte(
        AChaine.FValeurChiffree,
        ATable->ChiffreurDeSensibilite(TypeSensibiliteDonnees::SD_Normale).get());
  };
  // Reads the single article of a table. The content type is deduced from Contenu inside decltype,
  // which is not evaluated, so no article 0 is fetched. An empty table fails the count, then at(0)
  // throws instead of returning a made-up article.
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
  // Non-zero suffices: the test cannot know the number in advance, and an unresolved link would
  // read as 0.
  EXPECT_NE(utilisateur.NumeroServeurDonnees, 0u);
  const TypeCompteExpediteur compte = premier(xi.CompteExpediteur);
  EXPECT_EQ(clair(xi.CompteExpediteur, compte.Adresse), u"a@example.org");
  EXPECT_TRUE(compte.EstPartage);
  const TypeInformationsExpediteur informations = premier(xi.InformationsExpediteur);
  // Compared with the number in the reading database, which shows that the link was rebuilt there
  // and not copied from the writer.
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
  // The kind survived as well, since the element resolves to the one group read from the same
  // image.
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

namespace {

// For fields ciphered in the normal form, such as the postal address. Values in the sensitive form
// go through DechiffrerChaineSensible instead; the two must not be mixed.
String ClairNormal(TXiClientServeur_* ATable, const TBytes& AOctets) {
  return DechiffrerTexte(AOctets,
                         ATable->ChiffreurDeSensibilite(TypeSensibiliteDonnees::SD_Normale).get());
}
// Returns the bare bytes in the sensitive form, ready to be placed in a stored record.
TBytes ChiffreeSensibleUTI(TXiClientServeur_* ATable, StringView ATexte) {
  TypeChaineChiffreeSensible chaine;
  ATable->ChiffrerChaineSensible(chaine, ATexte);
  return chaine.FValeurChiffree;
}

TEST_F(NetEnregistrementsUTI, UsersReadBackEveryFieldTheyWrote) {
  const auto image = ImageUTI({14}, PKW_QOV, [](auto& AEcrivain) {
    TBaseXiUTI& xi = *AEcrivain.Xi;
    // City and country are added first because the user below refers to them by number.
    const uint32_t ville =
        AjouterUTI(xi.VilleBU, [](TypeVilleBU& AVille) { AVille.Nom = u"Lyon"; });
    const uint32_t pays = AjouterUTI(xi.PaysBU, [](TypePaysBU& APays) { APays.Code = u"FR"; });
    AjouterUTI(xi.Utilisateur, [&](TypeUtilisateur& AUtilisateur) {
      TXiUtilisateur* table = xi.Utilisateur;
      AUtilisateur.FonctionsUtilisateur = {FU_Enseignant, FU_Directeur};
      AUtilisateur.CaracteristiquesUtilisateur = {CU_ConnexionInterdite};
      AUtilisateur.Civilite = u"M.";
      AUtilisateur.Nom = u"Martin";
      AUtilisateur.Prenom = u"Paul";
      // Derives the whole secret from login and password, so the date below must be set afterwards
      // on the finished secret.
      CreerSecretAuthentification(AUtilisateur.SecretAuthentification,
                                  TypeLoginOffusque::Create(u"pmartin"),
                                  TypeMotDePasseOffusque::Create(u"secret"), true, 1);
      AUtilisateur.SecretAuthentification.DateSignalementMDPExpire_ = TDateTime{45000.5};
      TypeGestionDoubleAuthentification& gestion = AUtilisateur.GestionDoubleAuthentification;
      gestion.Mode = MGDA_SaisieCodePIN;
      gestion.Temporaire_ = true;
      gestion.DateModif_ = TDateTime{45001};
      table->ChiffrerChaineSensible(gestion.Alea_, u"alea");
      table->ChiffrerChaineSensible(gestion.EmpreinteCodePIN, u"pin");
      table->ChiffrerChaineSensible(gestion.Secret_MFA_TOTP, u"totp");
      // A user mixes two forms: address lines and postal code are in the normal form, while
      // e-mail, telephone numbers and second-factor values are in the sensitive one.
      AUtilisateur.Adresse1 = ChiffreeUTI(table, u"1 rue Haute");
      AUtilisateur.Adresse4 = ChiffreeUTI(table, u"bâtiment B");
      AUtilisateur.CodePostal = ChiffreeUTI(table, u"69001");
      AUtilisateur.NumeroVille = ville;
      AUtilisateur.NumeroPays = pays;
      table->ChiffrerChaineSensible(AUtilisateur.Email, u"p@example.org");
      table->ChiffrerChaineSensible(AUtilisateur.TelephonePortable.FIndicatif, u"33");
      table->ChiffrerChaineSensible(AUtilisateur.TelephonePortable.FNumero, u"612345678");
      AUtilisateur.AutorisationAccesConsoleHebergement = true;
      AUtilisateur.MotDePasseTelechargementCertificat = TypeMotDePasseOffusque::Create(u"cert");
      AUtilisateur.DateGenerationMotDePasseTelechargementCertificat = TDateTime{45002};
      // Written as false and expected as true at the end: a user read from an image counts as
      // synchronised whatever the writer held.
      AUtilisateur.Synchronise = false;
    });
  });
  ASSERT_EQ(LireImageUTI(*F.Base, *image), std::vector<String>{});
  TXiUtilisateur* table = F.Xi->Utilisateur;
  ASSERT_EQ(table->NombreArticles(), 1);
  TypeUtilisateur lu;
  ASSERT_TRUE(table->LireArticle(table->NumerosParIdent().at(0), lu));
  EXPECT_EQ(lu.FonctionsUtilisateur, (TypeFonctionsUtilisateur{FU_Enseignant, FU_Directeur}));
  EXPECT_TRUE(lu.CaracteristiquesUtilisateur.Contient(CU_ConnexionInterdite));
  // Joins the three fields to check them at once; a lost or swapped one changes the text.
  EXPECT_EQ(lu.Civilite + lu.Nom + lu.Prenom, u"M.MartinPaul");
  EXPECT_EQ(lu.SecretAuthentification.Login.GetLoginEnClair(), u"pmartin");
  // Recomputed from the login, so the stored fingerprint must agree with the login that came with
  // it.
  EXPECT_EQ(lu.SecretAuthentification.EmpreinteEmpreinteLogin, EmpreinteEmpreinteLogin(u"pmartin"));
  EXPECT_EQ(lu.SecretAuthentification.DateSignalementMDPExpire_, TDateTime{45000.5});
  // The password is not kept in clear: what comes back is a fingerprint of 64 characters, not the
  // 6 of the password given.
  EXPECT_EQ(lu.SecretAuthentification.EmpreinteMotDePasse_.GetMotDePasseEnClair().size(), 64u);
  const TypeGestionDoubleAuthentification& gestion = lu.GestionDoubleAuthentification;
  EXPECT_EQ(gestion.Mode, MGDA_SaisieCodePIN);
  EXPECT_TRUE(gestion.Temporaire_);
  EXPECT_EQ(gestion.DateModif_, TDateTime{45001});
  EXPECT_EQ(table->DechiffrerChaineSensible(gestion.Alea_), u"alea");
  EXPECT_EQ(table->DechiffrerChaineSensible(gestion.EmpreinteCodePIN), u"pin");
  EXPECT_EQ(table->DechiffrerChaineSensible(gestion.Secret_MFA_TOTP), u"totp");
  EXPECT_EQ(ClairNormal(table, lu.Adresse1.FValeurChiffree), u"1 rue Haute");
  EXPECT_EQ(ClairNormal(table, lu.Adresse4.FValeurChiffree), u"bâtiment B");
  EXPECT_EQ(ClairNormal(table, lu.CodePostal.FValeurChiffree), u"69001");
  EXPECT_EQ(lu.NumeroVille, F.Xi->VilleBU->NumerosParIdent().at(0));
  // The region was not set by the writer. It reads as 0 without an error, unlike a reference to an
  // article that does not exist.
  EXPECT_EQ(lu.NumeroRegion, 0u);
  EXPECT_EQ(lu.NumeroPays, F.Xi->PaysBU->NumerosParIdent().at(0));
  EXPECT_EQ(table->DechiffrerChaineSensible(lu.Email), u"p@example.org");
  EXPECT_EQ(table->DechiffrerChaineSensible(lu.TelephonePortable.FNumero), u"612345678");
  EXPECT_EQ(table->DechiffrerChaineSensible(lu.TelephonePortable.FIndicatif), u"33");
  // A field left empty stays without bytes; it does not become the ciphertext of an empty text.
  EXPECT_TRUE(lu.TelephoneFixe.FNumero.FValeurChiffree.empty());
  EXPECT_TRUE(lu.AutorisationAccesConsoleHebergement);
  EXPECT_EQ(lu.MotDePasseTelechargementCertificat.GetMotDePasseEnClair(), u"cert");
  EXPECT_EQ(lu.DateGenerationMotDePasseTelechargementCertificat, TDateTime{45002});
  EXPECT_TRUE(lu.Synchronise);
}

TEST_F(NetEnregistrementsUTI, UsersBefore7_0_1TakeFunctionsFromTheirKindAndAreCipheredOnReading) {
  auto utilisateurs = Table<TNetUtilisateurAvant_6_0_1>(F.Xi->Utilisateur);
  struct Cas {
    TypeOldGenreUtilisateur Genre;
    bool AdminPotentiel;
    // Expected first byte of the function set.
    uint8_t Fonctions;  // 0: dropped
  };
  // Sums of bits: a standard user has 1, and AdminPotentiel adds 4, giving 5. For the super
  // administrator the same bit makes the difference between 195 and 199. Guests, ENT, SSO and the
  // unknown kind 9 are dropped whatever AdminPotentiel says.
  for (const Cas& c : std::initializer_list<Cas>{{OGU_SuperAdministrateur, true, 199},
                                                 {OGU_SuperAdministrateur, false, 195},
                                                 {OGU_Standard, false, 1},
                                                 {OGU_Standard, true, 5},
                                                 {OGU_Invite, false, 0},
                                                 {OGU_ENT, true, 0},
                                                 {OGU_SSO, false, 0},
                                                 {TypeOldGenreUtilisateur{9}, false, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.Genre));
    TypeNetUtilisateurAvant_6_0_1 net;
    net.Ident = 12;
    net.GenreUtilisateur = c.Genre;
    net.AdminPotentiel = c.AdminPotentiel;
    net.Nom = u"Durand";
    net.LoginUtilisateur = TypeLoginOffusque::Create(u"durand");
    net.MotDePasse = TypeMotDePasseOffusque::Create(u"motdepasse");
    // With this flag set in the old record, the password status must read as SMDP_Personnalise.
    net.MasquerMdP = true;
    // Old records hold contacts and addresses in clear. The conversion ciphers them, each in the
    // form its field has today.
    net.Adresse2 = u"place Verte";
    net.CodePostal = u"75001";
    net.Email = u"d@example.org";
    net.TelephoneFixe = {u"33", u"0102030405"};
    TypeUtilisateur lu;
    IPtr<IResultat> erreur;
    utilisateurs->ConvertirDepuisNet(erreur, net, lu);
    if (!c.Fonctions) {
      ASSERT_NE(erreur, nullptr);
      EXPECT_EQ(erreur->GetMessage(), u"Ne gère plus ce genre d'utilisateur");
      // The error also offers IAbandonLectureArticle, which sets it apart from an error where the
      // article is kept: this user is given up.
      EXPECT_NE(Supports<IAbandonLectureArticle>(erreur), nullptr);
      continue;
    }
    ASSERT_EQ(erreur, nullptr);
    EXPECT_EQ(lu.FonctionsUtilisateur.Octets()[0], c.Fonctions);
    EXPECT_EQ(lu.Ident, 12u);
    EXPECT_EQ(lu.Nom, u"Durand");
    EXPECT_TRUE(lu.Synchronise);
    const TypeSecretAuthentification& secret = lu.SecretAuthentification;
    EXPECT_EQ(secret.Login.GetLoginEnClair(), u"durand");
    EXPECT_EQ(secret.EmpreinteEmpreinteLogin, EmpreinteEmpreinteLogin(u"durand"));
    EXPECT_EQ(secret.StatutMDP_, SMDP_Personnalise);
    TXiUtilisateur* table = F.Xi->Utilisateur;
    // The address must decipher with the normal cipher and the e-mail and telephone with the
    // sensitive one, as in a current user.
    EXPECT_EQ(ClairNormal(table, lu.Adresse2.FValeurChiffree), u"place Verte");
    EXPECT_EQ(ClairNormal(table, lu.CodePostal.FValeurChiffree), u"75001");
    // An address line without text stays empty instead of being ciphered.
    EXPECT_TRUE(lu.Adresse1.FValeurChiffree.empty());
    EXPECT_EQ(table->DechiffrerChaineSensible(lu.Email), u"d@example.org");
    EXPECT_EQ(table->DechiffrerChaineSensible(lu.TelephoneFixe.FIndicatif), u"33");
    EXPECT_EQ(table->DechiffrerChaineSensible(lu.TelephoneFixe.FNumero), u"0102030405");
    // The record above gives no second factor, so the user reads as not having chosen one yet.
    EXPECT_EQ(lu.GestionDoubleAuthentification.Mode, MGDA_PasEncoreChoisi);
  }
}

TEST_F(NetEnregistrementsUTI, Before8TheLoginSPRMarksTheHistoricalSupervisor) {
  auto utilisateurs = Table<TNetUtilisateurAvant_8_0_0>(F.Xi->Utilisateur);
  // The login must match exactly: lower case "spr" and the longer "SPRX" do not count.
  for (const auto& [login, historique] :
       {std::pair{u"SPR", true}, std::pair{u"spr", false}, std::pair{u"SPRX", false}}) {
    SCOPED_TRACE(EnUtf8(login));
    TypeNetUtilisateurAvant_8_0_0 net;
    net.FonctionsUtilisateur = {FU_UtilisateurBase};
    net.SecretAuthentification.Login = TypeLoginOffusque::Create(login);
    net.SecretAuthentification.StatutMDP = SMDP_ForcerModif;
    net.SecretAuthentification.DateModif = TDateTime{40000};
    // E-mail in the normal form, as this version stored it; it must come out in the sensitive
    // form, which the last check of the loop deciphers.
    net.Email.FValeurChiffree = ChiffreeUTI(F.Xi->Utilisateur, u"s@example.org").FValeurChiffree;
    TypeUtilisateur lu;
    // A leftover date in the target. The conversion must reset it, since the expected result is an
    // empty date.
    lu.SecretAuthentification.DateSignalementMDPExpire_ = TDateTime{1};
    IPtr<IResultat> erreur;
    utilisateurs->ConvertirDepuisNet(erreur, net, lu);
    EXPECT_EQ(erreur, nullptr);
    EXPECT_EQ(lu.FonctionsUtilisateur.Contient(FU_SPRHistorique), historique);
    // The supervisor function is added to the stored ones and does not replace them.
    EXPECT_TRUE(lu.FonctionsUtilisateur.Contient(FU_UtilisateurBase));
    EXPECT_EQ(lu.SecretAuthentification.StatutMDP_, SMDP_ForcerModif);
    EXPECT_EQ(lu.SecretAuthentification.DateModif_, TDateTime{40000});
    EXPECT_EQ(lu.SecretAuthentification.DateSignalementMDPExpire_, TDateTime{});
    EXPECT_EQ(lu.SecretAuthentification.EmpreinteEmpreinteLogin, EmpreinteEmpreinteLogin(login));
    EXPECT_EQ(F.Xi->Utilisateur->DechiffrerChaineSensible(lu.Email), u"s@example.org");
  }
}

TEST_F(NetEnregistrementsUTI, StoredFormsOfContactsAndSecondFactorsEndSensitive) {
  TXiUtilisateur* table = F.Xi->Utilisateur;
  // The same kind of value in the two forms, with different texts, so a check shows both that the
  // value deciphers and which one was used.
  const TBytes normal = ChiffreeUTI(table, u"normal").FValeurChiffree;
  const TBytes sensible = ChiffreeSensibleUTI(table, u"sensible");
  // Each stored value in the form its version kept it.
  TypeNetUtilisateurAvant_8_0_10 net;
  net.Email.FValeurChiffree = normal;
  net.TelephoneFixe.Numero.FValeurChiffree = normal;
  net.GestionDoubleAuthentification.Mode = MGDA_NotificationSeulement;
  net.GestionDoubleAuthentification.Temporaire = true;
  net.GestionDoubleAuthentification.EmpreinteCodePIN.FValeurChiffree = sensible;
  net.SecretAuthentification.Login = TypeLoginOffusque::Create(u"x");
  TypeUtilisateur lu;
  IPtr<IResultat> erreur;
  // The table class, not the record type, decides which form is expected. All three classes used
  // here take the same record; this one expects contacts in the normal form and the second factor
  // already in the sensitive one.
  Table<TNetUtilisateurAvant_8_0_11>(table)->ConvertirDepuisNet(erreur, net, lu);
  EXPECT_EQ(erreur, nullptr);
  EXPECT_EQ(table->DechiffrerChaineSensible(lu.Email), u"normal");
  EXPECT_EQ(table->DechiffrerChaineSensible(lu.TelephoneFixe.FNumero), u"normal");
  EXPECT_EQ(table->DechiffrerChaineSensible(lu.GestionDoubleAuthentification.EmpreinteCodePIN),
            u"sensible");
  EXPECT_EQ(lu.GestionDoubleAuthentification.Mode, MGDA_NotificationSeulement);
  EXPECT_TRUE(lu.GestionDoubleAuthentification.Temporaire_);

  // For the next class the e-mail is already in the sensitive form, while the telephone is still
  // in the normal one, so the number is left as it was.
  net.Email.FValeurChiffree = sensible;
  Table<TNetUtilisateurAvant_8_0_12>(table)->ConvertirDepuisNet(erreur, net, lu);
  EXPECT_EQ(table->DechiffrerChaineSensible(lu.Email), u"sensible");
  EXPECT_EQ(table->DechiffrerChaineSensible(lu.TelephoneFixe.FNumero), u"normal");

  // Before [8,0,10] the second factor was stored in the ordinary form: a value that does not
  // decipher drops the whole second factor, and the article still reads.
  net.GestionDoubleAuthentification.EmpreinteCodePIN.FValeurChiffree = {1, 2, 3};
  // Back to the normal form: the class below is older than the two above and would not find there
  // the sensitive value just tested.
  net.Email.FValeurChiffree = normal;
  // Clears the second factor read by the earlier conversions, which would otherwise hide whether
  // this one dropped it.
  lu = {};
  Table<TNetUtilisateurAvant_8_0_10>(table)->ConvertirDepuisNet(erreur, net, lu);
  EXPECT_EQ(erreur, nullptr);
  // Mode and temporary flag were readable but go too: a second factor without its PIN fingerprint
  // is not kept in part. The e-mail of the same record is unaffected.
  EXPECT_EQ(lu.GestionDoubleAuthentification.Mode, MGDA_PasEncoreChoisi);
  EXPECT_FALSE(lu.GestionDoubleAuthentification.Temporaire_);
  EXPECT_TRUE(lu.GestionDoubleAuthentification.EmpreinteCodePIN.FValeurChiffree.empty());
  EXPECT_EQ(table->DechiffrerChaineSensible(lu.Email), u"normal");
  // Counterpart of the drop: same class and record, with a value that deciphers, and the
  // fingerprint is kept and put in the sensitive form.
  net.GestionDoubleAuthentification.EmpreinteCodePIN.FValeurChiffree = normal;
  Table<TNetUtilisateurAvant_8_0_10>(table)->ConvertirDepuisNet(erreur, net, lu);
  EXPECT_EQ(table->DechiffrerChaineSensible(lu.GestionDoubleAuthentification.EmpreinteCodePIN),
            u"normal");
}

TEST_F(NetEnregistrementsUTI, AUserOfAMissingCityIsKeptWithOneError) {
  TypeNetUtilisateurAvant_14_0 net;
  net.Ident = 5;
  // No city was added to F, so 77 cannot be resolved.
  net.NumeroVille = 77;
  TypeUtilisateur lu;
  IPtr<IResultat> erreur;
  Table<TNetUtilisateurAvant_14_0>(F.Xi->Utilisateur)->ConvertirDepuisNet(erreur, net, lu);
  // An error is expected, but the article stays usable: the city becomes 0 and the other fields,
  // here the Ident, are converted.
  ASSERT_NE(erreur, nullptr);
  EXPECT_EQ(lu.NumeroVille, 0u);
  EXPECT_EQ(lu.Ident, 5u);
}

}  // namespace

namespace {

TEST_F(NetEnregistrementsUTI, AThousandUsersReadBack) {
  const auto image = ImageUTI({14}, PKW_QOV, [](auto& AEcrivain) {
    // Names run from "Nom 1" to "Nom 1000" and the logins follow them, so no two users clash in
    // the unique views. ASSERT_NE leaves only this callback when an addition returns 0; the test
    // body goes on, and the final count would then fall short of 1000.
    for (int i = 1; i <= 1000; ++i)
      ASSERT_NE(AjouterUTI(AEcrivain.Xi->Utilisateur,
                           [&](TypeUtilisateur& AUtilisateur) {
                             AUtilisateur.Nom = u"Nom " + DepuisUtf8(std::to_string(i));
                             AffecterLogin(AUtilisateur.SecretAuthentification,
                                           TypeLoginOffusque::Create(AUtilisateur.Nom));
                           }),
                0u);
  });
  // The messages are checked before the count, so a refused record shows its reason and not just a
  // wrong total.
  ASSERT_EQ(LireImageUTI(*F.Base, *image), std::vector<String>{});
  EXPECT_EQ(F.Xi->Utilisateur->NombreArticles(), 1000);
}

}  // namespace
