/*
 * Pins the byte layout of a whole database file. The test writes a file holding a clear table, a
 * ciphered table and one command, then rebuilds the expected bytes by hand and compares them piece
 * by piece. A second set of objects then reads the file, and a final save has to give the same
 * bytes minus the command. A fixed byte source and a manual clock keep the secret and its dates
 * the same on each run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Plateforme/Horloge.h"
#include "relay/base/Fichier/FichierNetBase.h"
#include "relay/base/Fichier/FormatFichierNet.h"
#include "relay/base/Fichier/NetDatabaseFormatter.h"
#include "relay/base/Tables/NetXi.h"
#include "tests/Support/BaseXiEssai.h"
#include "tests/Support/EchangeurSecretEssai.h"
#include "tests/Support/InfosNetBaseEssai.h"
#include "tests/Support/SourceOctetsFixe.h"
#include "tests/relay/base/CommandeEssai.h"
#include "tests/relay/base/ConstructeurOctets.h"
#include "tests/relay/base/DossierFichiersEssai.h"
#include "tests/relay/base/NetXiContactEssai.h"

namespace {

using enum TypeModeOuvertureFichier;

constexpr char16_t kIdentifiantOctets[] = u"{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}";

// A database of a clear table "Parents" (over the parent table of a base) and a ciphered table
// "Secrets" (over the contact table of another), base parameters, and its file object.
struct TBaseOctets {
  TBaseOctets(const IPtr<TEchangeurSecretEssai>& AEchangeur,
              const IPtr<IGestionSecretChiffrementSymetrique>& AGestion, const String& AChemin)
      : Formats(TNetDatabaseFormatter::Format(), {&TNetDatabaseFormatter::Format()}, AEchangeur) {
    // Both tables get the same secret, so a file written by one TBaseOctets can be read by another
    // built with the same AGestion.
    Claire->Parent->Chiffreur()->SetGestionSecret(AGestion);
    Chiffree->Contact->Chiffreur()->SetGestionSecret(AGestion);
    Infos->Tables = {Parents, Secrets};
    Infos->Parametres = {0, 0};
    // Parents alone is named in the context, since the test's command targets it and the replay
    // looks targets up by name.
    Contexte->SetObjet(u"Parents", Parents.get());
    Fichier.SetNomFichier(AChemin, false);
  }
  IPtr<TNetXi> Table(TXiParent* AParent, const String& ANom, bool AChiffree) {
    return CreerReference<TNetXi>(
        Infos.get(), AParent, ANom, ChoisirSerialisateur<TypeParentEssai>(nullptr),
        IPtr<IChiffreurBase>(AParent->Chiffreur()), AChiffree, TypeSensibiliteDonnees::SD_Normale);
  }

  // The declaration order matters: members are initialised from top to bottom, Table reads Infos,
  // and Parents, Secrets and Fichier need what stands above them.
  IPtr<TInfosNetBaseEssai> Infos = CreerReference<TInfosNetBaseEssai>();
  TPossede<TBaseXiEssai> Claire = CreerBaseXiEssai();
  TPossede<TBaseXiEssai> Chiffree = CreerBaseXiEssai();
  IPtr<TNetXi> Parents = Table(Claire->Parent, u"Parents", false);
  IPtr<TNetXi> Secrets =
      CreerReference<TNetXiContactEssai>(Infos.get(), Chiffree->Contact, u"Secrets", true);
  TListeNetFormatterClass Formats;
  IPtr<TContexteSerialisation> Contexte = CreerReference<TContexteSerialisation>(nullptr);
  TFichierNetBase Fichier{*Infos, Formats, Contexte};
};

class FichierNetOctets : public TEssaiDossierFichiers {
 protected:
  static void SetUpTestSuite() {
    TEssaiDossierFichiers::SetUpTestSuite();
    EnregistrerCommande<TCommandeEssai>();
  }
  FichierNetOctets() { FEchangeur->DateSecret = 46000.0; }

  static std::vector<String> Noms(TXiParent& ATable) {
    std::vector<String> noms;
    for (const uint32_t numero : ATable.NumerosParIdent())
      noms.push_back(static_cast<TypeParentEssai*>(ATable.ContenuNumero(numero))->Nom);
    return noms;
  }

  IPtr<TEchangeurSecretEssai> FEchangeur = CreerReference<TEchangeurSecretEssai>();
  TSourceOctetsFixe FSource{OctetsTousDansLOrdre()};
  THorlogeManuelle FHorloge{0, DateTimeEnUTCMs(46000.0, true)};
  // Declared before FGestion so that the manual clock is already in place when the secret is
  // created, as are FEchangeur and FSource.
  TSubstitutionHorloge FSubstitution{FHorloge};
  IPtr<IGestionSecretChiffrementSymetrique> FGestion =
      TGestionSecretChiffrementSymetrique::CreerNouveau(FEchangeur, 0, FSource);
};

// The bytes of a whole file, built here from the layout, are those the file object writes; the
// file reads back equal, its command runs, and a rewrite gives the same bytes without it.
TEST_F(FichierNetOctets, AFileOfAClearAndACipheredTableAndACommandHasTheLayoutsBytes) {
  TBytes fichier;
  TBytes chiffre;
  {
    TBaseOctets base(FEchangeur, FGestion, Chemin("base"));
    base.Infos->Identifiant = kIdentifiantOctets;
    base.Infos->Gestion = FGestion;
    base.Infos->Parametres = {9, 8};
    // Added as 7 then 3, yet the expected section lists 3 before 7, as rows are written in order
    // of identifier.
    base.Claire->Parent->AjouterArticle(TypeParentEssai{7, u"bé"});
    base.Claire->Parent->AjouterArticle(TypeParentEssai{3, u"a"});
    base.Claire->Parent->SetDernierIdent(7);
    base.Chiffree->Contact->AjouterArticle(TypeContactEssai{5, {{0xC1, 0xC2, 0xC3}}});
    base.Chiffree->Contact->SetDernierIdent(5);
    ASSERT_EQ(base.Fichier.Creer(GOF_LectureEcriture), nullptr);
    ASSERT_EQ(base.Fichier.Ecrire(nullptr, 0, 0, false, false, false, false), nullptr);

    const auto commande = CreerReference<TCommandeEssai>(TCreationVirtuelle{true});
    commande->SetCible(base.Parents.get());
    commande->Valeur = 4;
    TFluxMemoire flux;
    TNetDatabaseFormatter::Format()
        .Creer(flux, base.Infos.get(), nullptr)
        ->EcrireCommande(*commande);
    TypeCommandeSerialisee serialisee{flux.Octets(), {}};
    serialisee.Actions.Inclure(TypeActionCommandeSerialisee::ACS_EcritureDansFichier);
    ASSERT_EQ(base.Fichier.EcrireCommandes(std::span(&serialisee, 1)), nullptr);
    fichier = base.Fichier.GetFichierReseau()->Contenu();
    // The expected ciphertext comes from the table's own cipher, given the clear row: identifier
    // 5, length 3, then the three bytes. It is compared with the file, so ciphering the same row
    // twice has to give the same bytes.
    base.Chiffree->Contact->Chiffreur()->Chiffrer(
        chiffre, OctetsHexa("05 00 00 00 03 00 00 00 C1 C2 C3"), 0);
  }

  const std::string identifiant = EnUtf8(kIdentifiantOctets);
  const TBytes avantBloc = TConstructeurOctets().EnteteJusquAuBloc(identifiant).Fin();
  // The clear section starts with the last identifier, 7, and the number of rows, 2. A row is four
  // fixed bytes, the identifier, the length in UTF-8 bytes and the text: "bé" takes 3 bytes, hence
  // 03 then 62 C3 A9. In the ciphered section the last identifier and the count stay clear and the
  // row is ciphered.
  const TBytes apresBloc = TConstructeurOctets()
                               .Chaine("PARAM")
                               .Section({9, 8})
                               .Chaine("DATA")
                               .Chaine("Parents")
                               .Chaine("TNetXi")
                               .Section(OctetsHexa("07 00 00 00 02 00 00 00 "
                                                   "41 72 54 69 03 00 00 00 01 00 00 00 61 "
                                                   "41 72 54 69 07 00 00 00 03 00 00 00 62 C3 A9"))
                               .Chaine("DATA")
                               .Chaine("Secrets")
                               .Chaine("TNetXiContactEssai")
                               .Section(TConstructeurOctets()
                                            .Hexa("05 00 00 00 01 00 00 00 41 72 54 69")
                                            .TableauOctets(chiffre)
                                            .Fin())
                               .Fin();
  const TBytes commande =
      TConstructeurOctets()
          .Chaine("CMD")
          .Section(TConstructeurOctets().Chaine("TE").Chaine("Parents").Entier(4).Fin())
          .Fin();
  // Checked first with ASSERT because the slices below would run past the end of a shorter file.
  // The cipher block counts by its size alone here; its content is not compared with hand-made
  // bytes.
  ASSERT_EQ(fichier.size(),
            avantBloc.size() + kTailleBlocChiffrement + apresBloc.size() + commande.size());
  const auto morceau = [&](size_t ADebut, size_t ATaille) {
    return EnHexa(TBytes(fichier.begin() + long(ADebut), fichier.begin() + long(ADebut + ATaille)));
  };
  EXPECT_EQ(morceau(0, avantBloc.size()), EnHexa(avantBloc));
  const size_t finBloc = avantBloc.size() + kTailleBlocChiffrement;
  EXPECT_EQ(morceau(finBloc, apresBloc.size()), EnHexa(apresBloc));
  EXPECT_EQ(morceau(finBloc + apresBloc.size(), commande.size()), EnHexa(commande));

  TBaseOctets lue(FEchangeur, FGestion, Chemin("base"));
  lue.Infos->Parametres.resize(2);
  ASSERT_EQ(lue.Fichier.Ouvrir(GOF_LectureEcriture, false), nullptr);
  // The counter is shared by the whole class, so the test compares with its value before the read
  // instead of zero.
  const int executees = TCommandeEssai::SurTable;
  EXPECT_EQ(lue.Fichier.Lire(0), nullptr);
  EXPECT_EQ(Noms(*lue.Claire->Parent), (std::vector<String>{u"a", u"bé"}));
  ASSERT_EQ(lue.Chiffree->Contact->NombreArticles(), 1);
  const auto* contact = static_cast<TypeContactEssai*>(
      lue.Chiffree->Contact->ContenuNumero(lue.Chiffree->Contact->NumerosParIdent().front()));
  EXPECT_EQ(contact->Ident, 5u);
  EXPECT_EQ(contact->Nom.FValeurChiffree, (TBytes{0xC1, 0xC2, 0xC3}));
  EXPECT_EQ(lue.Infos->Parametres, (TBytes{9, 8}));
  EXPECT_EQ(lue.Infos->Identifiant, kIdentifiantOctets);
  EXPECT_EQ(TCommandeEssai::SurTable, executees + 1);
  EXPECT_EQ(lue.Infos->EtatsEntres, (std::vector<int32_t>{kEtatNetBaseFichierPartiel}));

  // The save writes the whole database anew, so the appended command disappears. This comparison
  // also covers the cipher block, which must therefore come out the same as in the first file.
  ASSERT_EQ(lue.Fichier.Ecrire(nullptr, 0, 0, false, false, false, false), nullptr);
  EXPECT_EQ(EnHexa(lue.Fichier.GetFichierReseau()->Contenu()),
            EnHexa(TBytes(fichier.begin(), fichier.end() - long(commande.size()))));
}

}  // namespace
