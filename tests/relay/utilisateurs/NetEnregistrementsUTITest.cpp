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
  using TNet::TNet;
  using TNet::ConvertirDepuisNet;
  using TNet::ConvertirVersNet;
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
  for (const auto& [produit, droits] : {std::pair{PKW_ZX, TBytes{1, 2, 3}},
                                        std::pair{PKW_QOV, TBytes{}}}) {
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
