/*
 * Drives the user-database class through whole images held in memory: ImageUTI writes an image as
 * a given version and product, LireImageUTI reads it into the database of a TBaseUTIFixture and
 * returns the messages raised, an empty list meaning a clean read. Around that round trip the
 * tests check which writers and versions are admitted, which table classes and ciphers a version
 * selects, and how an older image ends up in version 14. Server states take a separate path: a
 * block written and read on its own stream, which needs the servers to be in the database first.
 * The last tests cover the conversion run after reading older users, which deletes through the
 * users service.
 */
#include "relay/utilisateurs/NetBaseUTI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "relay/utilisateurs/NetGroupesPolitiques.h"
#include "relay/utilisateurs/NetServeurs.h"
#include "relay/utilisateurs/NetUtilisateurs.h"
#include "tests/Support/MesureAllocations.h"
#include "tests/relay/utilisateurs/BaseUTIEssai.h"
#include "tests/relay/utilisateurs/NetBaseUTIEssai.h"

namespace {

using enum TypeProduitMorvane;

// Adds nothing to TEssaiNetBase; the derived type gives these tests their suite name and a base
// for the server-state fixture further down.
class NetBaseUTI : public TEssaiNetBase {};

// Substring match, so a test can quote just the stable part of a message. An empty list gives
// false.
bool Contient(const std::vector<String>& AMessages, StringView ATexte) {
  return std::any_of(AMessages.begin(), AMessages.end(),
                     [&](const String& AMessage) { return AMessage.find(ATexte) != String::npos; });
}

TEST_F(NetBaseUTI, ANewDatabaseWritesVersion14OnceItsProductIsSet) {
  TBaseXiUTI* xi = nullptr;
  TBaseUTIFixture<> f;
  // Borrowed pointer: f keeps the owner and is declared before both databases, so it is destroyed
  // after them.
  xi = f.Xi.get();
  auto base = CreerNetBase<TNetBaseUTI>(0u, xi, 0u, IPtr<IPersonnalisationNetBase>(),
                                        InformationApplicationEssai());
  // Until a product is set the database has no version numbers, and it accepts the unassigned
  // product but not PKW_QOV.
  EXPECT_EQ(base->ModesOuverture, 1);
  EXPECT_TRUE(base->VersionProgramme().Numeros.empty());
  EXPECT_EQ(base->GetInterlocuteur()->GetRoles(), 0x2000);
  EXPECT_TRUE(base->ProduitAccepte(PKW_NONASSIGNE));
  EXPECT_FALSE(base->ProduitAccepte(PKW_QOV));
  // Setting the product is what gives the database its version, here the single number 14.
  base->DefinirProduit(PKW_QOV, 0);
  EXPECT_EQ(base->VersionProgramme(), (TypeVersion{14}));
  auto autre = CreerNetBase<TNetBaseUTI>(0u, xi, 0u, IPtr<IPersonnalisationNetBase>(),
                                         InformationApplicationEssai());
  // The second database receives no DefinirProduit call of its own: version 14 reaches it from the
  // first one.
  autre->InitialiserDepuis(*base);
  EXPECT_EQ(autre->VersionProgramme(), (TypeVersion{14}));
}

TEST_F(NetBaseUTI, AFileStartsWithSignature341) {
  const auto image = ImageUTI({14}, PKW_QOV);
  const auto octets = image->Contenu();
  // ASSERT rather than EXPECT, because the two index reads below would run past the end of a
  // shorter image.
  ASSERT_GE(octets.size(), 2u);
  // The signature is a 16-bit number, low byte first: 0x55 + 0x01 * 256 = 85 + 256 = 341.
  EXPECT_EQ(octets[0], 0x55);
  EXPECT_EQ(octets[1], 0x01);
}

TEST_F(NetBaseUTI, OnlyAcceptedWriterProductsAreRead) {
  struct Cas {
    TypeProduitMorvane Produit;
    // Bit mask of further writers, bit n standing for the product of ordinal n. With 1u << 3 an
    // image from PKW_VORNET is read while one from PKW_ZX is still refused; with 0 just the
    // database's own product passes.
    uint32_t Acceptes;
    TypeProduitMorvane Ecrivain;
    bool Lu;
  };
  for (const Cas& c : std::initializer_list<Cas>{
           {PKW_QOV, 0, PKW_QOV, true},
           {PKW_QOV, 0, PKW_VORNET, false},
           {PKW_QOV, 1u << 3, PKW_VORNET, true},
           {PKW_QOV, 1u << 3, PKW_ZX, false},
           {PKW_NONASSIGNE, 0, PKW_NONASSIGNE, true},
           {PKW_NONASSIGNE, 0, PKW_BASEUTILISATEUR, false},
       }) {
    SCOPED_TRACE(static_cast<int>(c.Ecrivain));
    // The image carries the product of the writer; the fixture below carries the product and the
    // mask of the reader.
    const auto image = ImageUTI({14}, c.Ecrivain);
    TBaseUTIFixture<> f(c.Produit, c.Acceptes);
    const std::vector<String> messages = LireImageUTI(*f.Base, *image);
    // A clean read leaves no message, so emptiness is compared with Lu directly. If the comparison
    // fails, the last message is printed.
    EXPECT_EQ(messages.empty(), c.Lu) << (messages.empty() ? "" : EnUtf8(messages.back()));
    if (!c.Lu) {
      EXPECT_TRUE(Contient(messages, kMessageProduitProfils));
    }
  }
  // Ordinals beyond the set: only the database's own product.
  const auto ordinal40 = static_cast<TypeProduitMorvane>(40);
  // With 32 bits set the mask speaks for ordinals 0 to 31. Ordinal 40 has no bit there, so it must
  // be refused even with a full mask, and without shifting by 40, which is undefined on a 32-bit
  // value.
  TBaseUTIFixture<> f(PKW_QOV, 0xFFFFFFFFu);
  EXPECT_FALSE(f.Base->ProduitAccepte(ordinal40));
  // Once 40 is the database's own product it is accepted by equality, whatever the mask holds.
  f.Base->DefinirProduit(ordinal40, 0);
  EXPECT_TRUE(f.Base->ProduitAccepte(ordinal40));
}

TEST_F(NetBaseUTI, VersionsBelow6AreRefusedBeforeAnyTable) {
  struct Cas {
    TypeVersion Version;
    // nullptr marks a version that must read without a message.
    const char16_t* Message;
  };
  // Version 12 is a hole in the readable range: {11, 9} and {13} on either side pass. {12, 0, 3}
  // expects the same text as {12}, so the message names the leading number alone.
  for (const Cas& c : std::initializer_list<Cas>{
           {{5, 9}, kMessageBaseUtilisateursTropAncienne},
           {{6}, nullptr},
           {{11, 9}, nullptr},
           {{12}, u"Version 12 de la base utilisateurs devenue illisible."},
           {{12, 0, 3}, u"Version 12 de la base utilisateurs devenue illisible."},
           {{13}, nullptr},
           {{14}, nullptr},
       }) {
    SCOPED_TRACE(EnUtf8(c.Version.EnChaine()));
    const auto image = ImageUTI(c.Version, PKW_QOV);
    TBaseUTIFixture<> f;
    const std::vector<String> messages = LireImageUTI(*f.Base, *image);
    if (c.Message) {
      EXPECT_TRUE(Contient(messages, c.Message));
    } else {
      // Comparing with an empty list, instead of testing empty(), makes gtest print the unexpected
      // messages.
      EXPECT_EQ(messages, std::vector<String>{});
    }
  }
}

// The legacy block a file of each version carries in its PARAM payload: its name, then the
// values of that version.
TEST_F(NetBaseUTI, TheLegacyPasswordEntryBlockIsConsumedBelowVersion10) {
  struct Cas {
    TypeVersion Version;
    size_t Octets;  // after the name
    const char16_t* Nom;
    // True when the block has the shape its version expects, so that the whole image reads without
    // a message.
    bool Lu;
  };
  // The block is a name plus a fixed number of bytes: 22 for {9, 3} and {9, 0, 1}, 8 for {6, 0,
  // 0}. The name matches in either case, "psm" as well as "PSM", but "PSN" is refused, and so is a
  // block one byte short (21). From version 10 nothing may be there, so leftover payload makes the
  // read fail.
  for (const Cas& c : std::initializer_list<Cas>{
           {{9, 3}, 22, u"PSM", true},
           {{6, 0, 0}, 8, u"PSM", true},
           {{9, 0, 1}, 22, u"psm", true},
           {{9, 0, 1}, 21, u"PSM", false},
           {{9, 0, 1}, 22, u"PSN", false},
           {{10}, 0, nullptr, true},
           {{10}, 1, u"", false},
       }) {
    SCOPED_TRACE(EnUtf8(c.Version.EnChaine()));
    const auto image = ImageUTI(c.Version, PKW_QOV, [&](auto& AEcrivain) {
      // Replaces what the writer puts in the payload. The callback refers to c, which lives for
      // the whole loop turn, longer than the image.
      AEcrivain.Base->Parametres = [&](IBinaryFormatter& AFormateur) {
        if (c.Nom) AFormateur.EcrireChaine(c.Nom);
        // Zeros will do, as the cases differ in the name and the length and not in the values.
        for (size_t i = 0; i < c.Octets; ++i) AFormateur.EcrireNaturel8(0);
      };
    });
    TBaseUTIFixture<> f;
    EXPECT_EQ(LireImageUTI(*f.Base, *image).empty(), c.Lu);
  }
}

// Returns the article number given by the table, which is not the Ident stored in files and state
// blocks. The one text serves as GUID and system name, so servers added with different texts
// differ in both.
uint32_t AjouterServeur(TBaseXiUTI& AXi, const char16_t* AGUID) {
  return AjouterUTI(AXi.ServeurDonnees, [&](TypeServeurDonnees& AServeur) {
    AServeur.GUID = AGUID;
    AServeur.NomSysteme = AGUID;
  });
}

TEST_F(NetBaseUTI, ServersTravelWithoutTheirStatesWhichFollowTheImage) {
  TypeServeurDonnees lu;
  const auto image = ImageUTI({14}, PKW_QOV, [&](auto& AEcrivain) {
    TBaseXiUTI& xi = *AEcrivain.Xi;
    // Number in the writer's database. It is good for linking the secondary server below, but the
    // reader gives its own numbers.
    const uint32_t numero = AjouterUTI(xi.ServeurDonnees, [](TypeServeurDonnees& AServeur) {
      AServeur.GUID = u"g1";
      AServeur.NomSysteme = u"sys";
      AServeur.NomPublie = u"pub";
      AServeur.IdentifiantMachineHote = u"hote";
      AServeur.AdressePublique = u"a.example";
      AServeur.PortTcpPublic = 8080;
      AServeur.DateDerniereUtilisation = TDateTime{46000.5};
      // A running state is set on purpose: if the image carried it, the ES_Arrete check after the
      // read would fail.
      AServeur.Etat = ES_EnService;
    });
    AjouterUTI(xi.ServeurSecondaire, [&](TypeServeurSecondaire& AServeur) {
      AServeur.GUID = u"s1";
      AServeur.NomPublie = u"web";
      AServeur.Genre = GSS_Vevezo;
      AServeur.NumeroServeurDonnees = numero;
      AServeur.UrlPubliqueSaisie = u"https://s.example";
    });
  });
  TBaseUTIFixture<> f;
  ASSERT_EQ(LireImageUTI(*f.Base, *image), std::vector<String>{});
  TBaseXiUTI& xi = *f.Xi;
  ASSERT_EQ(xi.ServeurDonnees->NombreArticles(), 1);
  // Found again through the GUID, the identity that survives the trip, and then used to check the
  // link of the secondary server.
  const uint32_t numero = xi.ServeurDonnees->NumeroServeurDeGUID(u"g1");
  ASSERT_TRUE(xi.ServeurDonnees->LireArticle(numero, lu));
  EXPECT_EQ(lu.NomPublie, u"pub");
  EXPECT_EQ(lu.AdressePublique, u"a.example");
  EXPECT_EQ(lu.PortTcpPublic, 8080);
  EXPECT_EQ(lu.DateDerniereUtilisation, TDateTime{46000.5});
  // The writer had ES_EnService; a server read from an image starts as stopped until a state block
  // says otherwise.
  EXPECT_EQ(lu.Etat, ES_Arrete);
  TypeServeurSecondaire secondaire;
  ASSERT_TRUE(xi.ServeurSecondaire->LireArticle(
      xi.ServeurSecondaire->NumeroServeurSecondaireDeGUID(u"s1"), secondaire));
  // The link was written from the writer's number and must now give the reader's number for the
  // same server.
  EXPECT_EQ(secondaire.NumeroServeurDonnees, numero);
  EXPECT_EQ(secondaire.Genre, GSS_Vevezo);
  EXPECT_EQ(secondaire.UrlPubliqueSaisie, u"https://s.example");
}

// A GUID whose 16 bytes are all AOctet.
TGUID GuidRempli(uint8_t AOctet) {
  TGUID guid;
  // Multiplying by 0x01010101 copies the byte into four places: 0xAB gives 0xABABABAB. Even 0xFF
  // gives 0xFFFFFFFF, so nothing overflows, and identical bytes make the result independent of
  // byte order.
  guid.D1 = 0x01010101u * AOctet;
  guid.D2 = guid.D3 = static_cast<uint16_t>(0x0101u * AOctet);
  guid.D4.fill(AOctet);
  return guid;
}

// Holds an empty database and a memory stream for one state block. A test writes to Bloc, either
// through the database or by hand with EcrireTete and EcrireEntree, then calls Lire to apply the
// block to the same database.
class EtatsServeurs : public NetBaseUTI {
 protected:
  TBaseUTIFixture<> F;
  // Writing and reading share this stream and its single position, hence the rewind in Lire.
  TFichierReseau Bloc{TFluxFormateur(std::make_unique<TFluxMemoire>())};

  void SetUp() override { F.Base->NouvelleBase(nullptr, true); }
  // After a write the position is at the end, where a read would find nothing.
  void Relire() { Bloc.Flux().SetPosition(0); }
  // Turns the outcome into a list, like LireImageUTI: empty on success, otherwise the one message
  // of the exception. The block is rewound first, so callers need not do it.
  std::vector<String> Lire() {
    Relire();
    try {
      F.Base->LireEtatsServeurs(Bloc.Formateur());
      return {};
    } catch (const Exception& e) {
      return {e.Message()};
    }
  }
  // Gives a copy. Changing it has no effect on the table until it is passed to ModifierArticle.
  TypeServeurDonnees Serveur(uint32_t ANumero) {
    TypeServeurDonnees serveur;
    F.Xi->ServeurDonnees->LireArticle(ANumero, serveur);
    return serveur;
  }
  // One entry takes 24 bytes: Ident (4), state (4) and the GUID of the user (16).
  void EcrireEntree(uint32_t AIdent, int32_t AEtat, uint8_t AOctetGuid) {
    Bloc.Formateur().EcrireNaturel32(AIdent);
    Bloc.Formateur().EcrireEntier32(AEtat);
    Bloc.Formateur().EcrireGuid(GuidRempli(AOctetGuid));
  }
  // One head takes 8 bytes: the mark (4), then the number of entries that follow (4).
  void EcrireTete(uint32_t AMarque, int32_t ANombre) {
    Bloc.Formateur().EcrireNaturel32(AMarque);
    Bloc.Formateur().EcrireEntier32(ANombre);
  }
};

TEST_F(EtatsServeurs, EmptyTablesWriteTwoHeads) {
  F.Base->EcrireEtatsServeurs(Bloc.Formateur());
  // Two heads of 8 bytes, one per table: the mark 0x01020304 stored low byte first as 4, 3, 2, 1,
  // then a count of zero. A head is written even for an empty table.
  EXPECT_EQ(Bloc.Contenu(), (TBytes{4, 3, 2, 1, 0, 0, 0, 0, 4, 3, 2, 1, 0, 0, 0, 0}));
  EXPECT_EQ(Lire(), std::vector<String>{});
}

TEST_F(EtatsServeurs, EntriesAreWrittenInNumberOrderAndReadBackByIdent) {
  const uint32_t a = AjouterServeur(*F.Xi, u"a");
  const uint32_t b = AjouterServeur(*F.Xi, u"b");
  // Only b is changed, so the checks can tell its entry from that of a.
  TypeServeurDonnees serveur = Serveur(b);
  serveur.Etat = ES_Lance;
  serveur.UtilisePar = GuidRempli(0xAB);
  F.Xi->ServeurDonnees->ModifierArticle(b, static_cast<const void*>(&serveur));
  F.Base->EcrireEtatsServeurs(Bloc.Formateur());
  const TBytes octets = Bloc.Contenu();
  // One head of 8, two entries of 24, then the head of the second, empty table: 8 + 48 + 8 = 64.
  ASSERT_EQ(octets.size(), 8u + 2 * 24 + 8);
  // Offsets follow from the layout: the first entry starts at 8, the second at 8 + 24 = 32, its
  // state at 36 and its GUID at 40. Each check compares one byte, so the Idents must stay below
  // 256 to match here.
  EXPECT_EQ(octets[8], Serveur(a).Ident);
  EXPECT_EQ(octets[32], Serveur(b).Ident);
  EXPECT_EQ(octets[36], ES_Lance);
  EXPECT_EQ(octets[40], 0xAB);

  // Puts b back to a stopped, unused state, so that what is found after Lire can come from the
  // block alone.
  serveur.Etat = ES_Arrete;
  serveur.UtilisePar = TGUID{};
  F.Xi->ServeurDonnees->ModifierArticle(b, static_cast<const void*>(&serveur));
  EXPECT_EQ(Lire(), std::vector<String>{});
  EXPECT_EQ(Serveur(b).Etat, ES_Lance);
  const TGUID utilisePar = Serveur(b).UtilisePar;
  // Index 15 is the last byte of the GUID, proof that it was read to its end. The value sits in a
  // named variable because its address is needed.
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(&utilisePar)[15], 0xAB);
}

TEST_F(EtatsServeurs, AVanishedIdentIsSkippedAndTheNextEntriesApply) {
  AjouterServeur(*F.Xi, u"a");
  const uint32_t b = AjouterServeur(*F.Xi, u"b");
  // The count must equal the number of servers in the table, two here, even though one entry names
  // a server that is not there.
  EcrireTete(kMarqueEtats, 2);
  // 999 is the Ident of neither server. The entry has to be consumed in full all the same, or the
  // next one would be read from the wrong offset.
  EcrireEntree(999, ES_EnService, 1);
  EcrireEntree(Serveur(b).Ident, ES_EnService, 2);
  EcrireTete(kMarqueEtats, 0);
  EXPECT_EQ(Lire(), std::vector<String>{});
  EXPECT_EQ(Serveur(b).Etat, ES_EnService);
}

TEST_F(EtatsServeurs, BadBlocksFailBeforeAnyEntryApplies) {
  struct Cas {
    uint32_t Marque;
    int32_t Nombre;
    // State put in the entry of server a. Where it is ES_Lance, that entry is valid by itself,
    // which shows that a good first entry is held back when the block fails later.
    int32_t EtatPremier;
    bool Tronque;
    // nullptr accepts any Exception, without checking its text.
    const char16_t* Message;
  };
  // In order: a mark one too high, a count of 3 for two servers, a second entry cut off, and a
  // state value of 7 that is refused.
  for (const Cas& c : std::initializer_list<Cas>{
           {0x01020305, 2, ES_Lance, false, kMessageDecalage},
           {kMarqueEtats, 3, ES_Lance, false, kMessageDecalageNombreArticles},
           {kMarqueEtats, 2, ES_Lance, true, nullptr},
           {kMarqueEtats, 2, 7, false, nullptr},
       }) {
    SCOPED_TRACE(c.Nombre);
    // A database per case, so that a state applied by one case could not hide in the next.
    TBaseUTIFixture<> f;
    f.Base->NouvelleBase(nullptr, true);
    const uint32_t a = AjouterServeur(*f.Xi, u"a");
    const uint32_t b = AjouterServeur(*f.Xi, u"b");
    TFichierReseau bloc(TFluxFormateur(std::make_unique<TFluxMemoire>()));
    IBinaryFormatter& ecriture = bloc.Formateur();
    ecriture.EcrireNaturel32(c.Marque);
    ecriture.EcrireEntier32(c.Nombre);
    TypeServeurDonnees serveur;
    // The block needs the Ident of the server, while AjouterServeur returned its article number.
    f.Xi->ServeurDonnees->LireArticle(a, serveur);
    ecriture.EcrireNaturel32(serveur.Ident);
    ecriture.EcrireEntier32(c.EtatPremier);
    ecriture.EcrireGuid(TGUID{});
    // Without this entry the block still announces two, and the reader meets the end of the
    // stream.
    if (!c.Tronque) {
      f.Xi->ServeurDonnees->LireArticle(b, serveur);
      ecriture.EcrireNaturel32(serveur.Ident);
      ecriture.EcrireEntier32(ES_Lance);
      ecriture.EcrireGuid(TGUID{});
    }
    bloc.Flux().SetPosition(0);
    try {
      f.Base->LireEtatsServeurs(bloc.Formateur());
      // Reached if no exception came, which is the failure here. It records the failure and lets
      // the state check below run.
      ADD_FAILURE();
    } catch (const Exception& e) {
      if (c.Message) {
        EXPECT_EQ(e.Message(), c.Message);
      }
    }
    // Read again from the table, because the local copy was loaded before the block was applied.
    f.Xi->ServeurDonnees->LireArticle(a, serveur);
    EXPECT_EQ(serveur.Etat, ES_Arrete);  // a refused block changes no state
  }
}

}  // namespace

// Writes the seeds of the user-database reading fuzz target into $KZ_GRAINES: images of several
// versions, the current one with a server and a group (older records cannot be written), each
// followed by its server-state block, behind the target's selector byte.
TEST_F(NetBaseUTI, DISABLED_EcrireGrainesFuzz) {
  // The DISABLED_ prefix keeps this out of normal runs; gtest runs it with
  // --gtest_also_run_disabled_tests. KZ_GRAINES must name an existing directory, since ofstream
  // creates files but no directories.
  const char* dossier = std::getenv("KZ_GRAINES");
  ASSERT_NE(dossier, nullptr);
  for (const TypeVersion& version :
       std::initializer_list<TypeVersion>{{6}, {8, 0, 1}, {9, 0, 1}, {11, 9}, {13}, {14}}) {
    // Compared with the class's own current version, so the records move along when that version
    // changes, provided the list above contains it.
    const bool actuelle = version == TNetBaseUTI::VersionBaseUtilisateurs();
    const auto image = ImageUTI(version, PKW_QOV, [&](auto& AEcrivain) {
      if (!actuelle) return;
      AjouterServeur(*AEcrivain.Xi, u"g");
      AjouterUTI(AEcrivain.Xi->GroupeUtilisateurs, [](TypeGroupeUtilisateurs& AGroupe) {
        AGroupe.Nom = u"groupe";
        AGroupe.Droits = {1, 2};
      });
      for (const char16_t* login : {u"SPR", u"durand"})
        AjouterUTI(AEcrivain.Xi->Utilisateur, [&](TypeUtilisateur& AUtilisateur) {
          AUtilisateur.Nom = login;
          CreerSecretAuthentification(AUtilisateur.SecretAuthentification,
                                      TypeLoginOffusque::Create(login),
                                      TypeMotDePasseOffusque::Create(u"mdp"), true, 0);
          AEcrivain.Xi->Utilisateur->ChiffrerChaineSensible(AUtilisateur.Email, u"e@example.org");
          AUtilisateur.GestionDoubleAuthentification.Mode = MGDA_SaisieCodePIN;
          AEcrivain.Xi->Utilisateur->ChiffrerChaineSensible(
              AUtilisateur.GestionDoubleAuthentification.EmpreinteCodePIN, u"pin");
        });
    });
    // A list of one element: the selector byte, with value 0, ahead of the image.
    TBytes octets{0};
    const TBytes contenu = image->Contenu();
    octets.insert(octets.end(), contenu.begin(), contenu.end());
    // The state block has to match the servers of the image in count and Ident, so it is produced
    // by a database that has just read that image.
    TBaseUTIFixture<> lue;
    ASSERT_EQ(LireImageUTI(*lue.Base, *image), std::vector<String>{});
    TFichierReseau etats(TFluxFormateur(std::make_unique<TFluxMemoire>()));
    lue.Base->EcrireEtatsServeurs(etats.Formateur());
    const TBytes bloc = etats.Contenu();
    octets.insert(octets.end(), bloc.begin(), bloc.end());
    // Binary mode, since newline translation would alter the bytes on some platforms.
    std::ofstream(std::string(dossier) + "/image_" + EnUtf8(version.EnChaine(u"_")),
                  std::ios::binary)
        .write(reinterpret_cast<const char*>(octets.data()),
               static_cast<std::streamsize>(octets.size()));
  }
}

TEST_F(NetBaseUTI, TheVersionInMemoryChoosesTheTablesTheirClassesAndCiphers) {
  struct Cas {
    TypeVersion Version;
    const char16_t* Table;
    bool Presente;
    bool Chiffree;
    // nullptr leaves the class unchecked for that row.
    const TClasse* Classe;
  };
  // Rows sit on both sides of the limits. A shorter version comes before the same one padded with
  // zeros: {6} has no FAMILLEBU while {6, 0, 0, 0} has it. A class named Avant_X serves versions
  // below X, so {8, 0, 3} still takes the group class Avant_8_0_4 and {8, 0, 4} moves to the next.
  // Groups, users and data-server users are ciphered from {8, 0, 10}, not at {8, 0, 9}.
  for (const Cas& c : std::initializer_list<Cas>{
           {{7, 2}, u"CIBLENOTIFICATIONAPPLICATIVE", false, false, nullptr},
           {{7, 2}, u"CONTEXTENOTIFICATIONAPPLICATIVE", false, false, nullptr},
           {{7, 2}, u"POLITIQUESECURITE", false, false, nullptr},
           {{8, 0, 0, 0}, u"CIBLENOTIFICATIONAPPLICATIVE", true, false, nullptr},
           {{6}, u"FAMILLEBU", false, false, nullptr},
           {{6}, u"VILLEBU", false, false, nullptr},
           {{6, 0, 0, 0}, u"FAMILLEBU", true, false, nullptr},
           {{6, 0, 0, 0}, u"RELATIONFAMILLEBU", true, false, nullptr},
           {{8, 0, 9},
            u"GroupeUtilisateurs",
            true,
            false,
            &TNetGroupeUtilisateursAvant_9_0_0::Classe()},
           {{9, 0, 0}, u"GroupeUtilisateurs", true, true, &TNetGroupeUtilisateurs::Classe()},
           {{8, 0, 9}, u"UTILISATEURSERVEURDONNEES", true, false, nullptr},
           {{8, 0, 10}, u"GroupeUtilisateurs", true, true, nullptr},
           {{8, 0, 10}, u"UTILISATEURSERVEURDONNEES", true, true, nullptr},
           {{8, 0, 3},
            u"GroupeUtilisateurs",
            true,
            false,
            &TNetGroupeUtilisateursAvant_8_0_4::Classe()},
           {{8, 0, 4},
            u"GroupeUtilisateurs",
            true,
            false,
            &TNetGroupeUtilisateursAvant_9_0_0::Classe()},
           {{8, 0, 2}, u"ServeurDonnees", true, false, &TNetServeurDonneesAvant_8_0_3::Classe()},
           {{8, 0, 3}, u"ServeurDonnees", true, false, &TNetServeurDonneesAvant14::Classe()},
           {{13}, u"ServeurSecondaire", true, false, &TNetServeurSecondaireAvant14::Classe()},
           {{14}, u"ServeurSecondaire", true, false, &TNetServeurSecondaire::Classe()},
           {{14}, u"CompteExpediteur", true, false, nullptr},
           {{6}, u"Utilisateur", true, false, &TNetUtilisateurAvant_6_0_1::Classe()},
           {{6, 0, 1}, u"Utilisateur", true, false, &TNetUtilisateurAvant_7_0_1::Classe()},
           {{7, 5}, u"Utilisateur", true, false, &TNetUtilisateurAvant_8_0_0::Classe()},
           {{8, 0, 0}, u"Utilisateur", true, false, &TNetUtilisateurAvant_8_0_2::Classe()},
           {{8, 0, 3}, u"Utilisateur", true, false, &TNetUtilisateurAvant_8_0_4::Classe()},
           {{8, 0, 4}, u"Utilisateur", true, false, &TNetUtilisateurAvant_8_0_5::Classe()},
           {{8, 0, 9}, u"Utilisateur", true, false, &TNetUtilisateurAvant_8_0_10::Classe()},
           {{8, 0, 10}, u"Utilisateur", true, true, &TNetUtilisateurAvant_8_0_11::Classe()},
           {{8, 0, 11}, u"Utilisateur", true, true, &TNetUtilisateurAvant_8_0_12::Classe()},
           {{9, 3}, u"Utilisateur", true, true, &TNetUtilisateurAvant_11_0::Classe()},
           {{11, 9}, u"Utilisateur", true, true, &TNetUtilisateurAvant_13_0::Classe()},
           {{13}, u"Utilisateur", true, true, &TNetUtilisateurAvant_14_0::Classe()},
           {{14}, u"Utilisateur", true, true, &TNetUtilisateur::Classe()},
       }) {
    SCOPED_TRACE(EnUtf8(c.Version.EnChaine() + u" " + c.Table));
    TBaseUTIFixture<> f;
    f.Base->AffecterVersion(c.Version, false);
    TNetXiBaseUtilisateurs* table = f.Base->TableNet(c.Table);
    // Stops the test on a mismatch; after it, a null table can only be one that was expected to be
    // absent, and the loop moves on.
    ASSERT_EQ(table != nullptr, c.Presente);
    if (!table) continue;
    EXPECT_EQ(table->Chiffree(), c.Chiffree);
    if (c.Classe) {
      // Compares the addresses of the class descriptors, so a base or derived class in place of
      // the expected one is caught.
      EXPECT_EQ(&table->ClasseType(), c.Classe);
    }
  }
}

// Sensitivity is separate from being ciphered: the data-server users table is ciphered from {8, 0,
// 10} and still counts as normal.
TEST_F(NetBaseUTI, AGroupTableIsSensitiveAndTheDataServerUsersAreNot) {
  TBaseUTIFixture<> f;
  f.Base->AffecterVersion({14}, false);
  EXPECT_EQ(f.Base->TableNet(u"GroupeUtilisateurs")->Sensibilite(),
            TypeSensibiliteDonnees::SD_Sensible);
  EXPECT_EQ(f.Base->TableNet(u"Utilisateur")->Sensibilite(), TypeSensibiliteDonnees::SD_Sensible);
  EXPECT_EQ(f.Base->TableNet(u"UTILISATEURSERVEURDONNEES")->Sensibilite(),
            TypeSensibiliteDonnees::SD_Normale);
}

namespace {

TEST_F(NetBaseUTI, AnOlderImageIsWrittenBackInTheCurrentVersion) {
  const auto image = ImageUTI({8, 0, 1}, PKW_QOV);
  TBaseUTIFixture<> f;
  ASSERT_EQ(LireImageUTI(*f.Base, *image), std::vector<String>{});
  // Reading ends with the database in the current version and its tables in their current classes;
  // otherwise the server added below would be written in the old format.
  EXPECT_EQ(f.Base->GetVersion(), (TypeVersion{14}));
  EXPECT_EQ(&f.Base->TableNet(u"ServeurDonnees")->ClasseType(), &TNetServeurDonnees::Classe());
  AjouterServeur(*f.Xi, u"g");
  TFichierReseau copie(TFluxFormateur(std::make_unique<TFluxMemoire>()));
  f.Base->Ecrire(&copie, kEcritureVersFlux, 0, TDateTime{}, nullptr);
  // Ecrire leaves the position after the image, so the copy is rewound before it is read.
  copie.Flux().SetPosition(0);
  // The second reader also admits PKW_BASEUTILISATEUR as writer, through the bit of its ordinal.
  TBaseUTIFixture<> relue(PKW_QOV, 1u << static_cast<int>(PKW_BASEUTILISATEUR));
  ASSERT_EQ(LireImageUTI(*relue.Base, copie), std::vector<String>{});
  // A lookup that finds nothing gives 0, so a non-zero number means the server came through.
  EXPECT_NE(relue.Xi->ServeurDonnees->NumeroServeurDeGUID(u"g"), 0u);
}

}  // namespace

namespace {

// An image whose one record claims a string longer than the image: the read fails without
// allocating what the length claims.
TEST_F(NetBaseUTI, ALengthFromTheImageIsBoundedByTheImage) {
  const auto image = ImageUTI({14}, PKW_QOV, [](auto& AEcrivain) {
    // Eight identical letters make the stored name easy to find in the raw bytes.
    AjouterUTI(AEcrivain.Xi->VilleBU, [](TypeVilleBU& AVille) { AVille.Nom = u"VVVVVVVV"; });
  });
  TBytes octets = image->Contenu();
  // Start of the stored name: its length 8 on four bytes, low byte first, then the letters on one
  // byte each.
  const TBytes nom{8, 0, 0, 0, 'V', 'V'};
  const auto position = std::search(octets.begin(), octets.end(), nom.begin(), nom.end());
  // Overwriting the first and fourth bytes of the length turns 08 00 00 00 into FF 00 00 3F, that
  // is 0x3F0000FF or 1,056,964,863, close to 1 GiB and still positive as a signed 32-bit number.
  ASSERT_NE(position, octets.end());
  *position = 0xFF;
  *(position + 3) = 0x3F;
  TFichierReseau hostile(TFluxFormateur(std::make_unique<TFluxMemoire>(octets)));
  TBaseUTIFixture<> f;
  TMesureAllocations mesure;
  std::vector<String> messages;
  // The read runs inside the measured call, so the largest single allocation it makes ends up in
  // mesure.
  PlusGrandeAllocation(mesure, [&] { messages = LireImageUTI(*f.Base, hostile); });
  // The limit is 1 MiB, about a thousandth of the claimed length, which leaves room for the normal
  // buffers of a read.
  EXPECT_LT(mesure.PlusGrande, 1u << 20) << "allocated before checking";
  EXPECT_EQ(f.Xi->VilleBU->NombreArticles(), 0);
  EXPECT_FALSE(messages.empty());
}

}  // namespace

namespace {

// Names and logins differ: their views are unique.
uint32_t UtilisateurAvec(TBaseXiUTI& AXi, TypeFonctionsUtilisateur AFonctions) {
  return AjouterUTI(AXi.Utilisateur, [&](TypeUtilisateur& AUtilisateur) {
    AUtilisateur.FonctionsUtilisateur = AFonctions;
    // The name is built from the Ident and the login from the name, so two users made here cannot
    // collide in either unique view.
    AUtilisateur.Nom = u"u" + DepuisUtf8(std::to_string(AUtilisateur.Ident));
    AffecterLogin(AUtilisateur.SecretAuthentification, TypeLoginOffusque::Create(AUtilisateur.Nom));
  });
}

// Reading a file below [8,0,9] adds the users' clean-up once: it deletes the first user marked
// deleted through the users service, and only that one.
TEST_F(NetBaseUTI, BeforeVersion8_0_9TheFirstDeletedUserGoesThroughTheService) {
  // {8, 0, 8} and {6} lie below the limit and get the converter; {8, 0, 9} is the first version
  // without it.
  for (const auto& [version, converti] :
       {std::pair{TypeVersion{8, 0, 8}, true}, std::pair{TypeVersion{6}, true},
        std::pair{TypeVersion{8, 0, 9}, false}}) {
    SCOPED_TRACE(EnUtf8(version.EnChaine()));
    TBaseUTIFixture<> f;
    f.Base->AffecterVersion(version, true);
    TDictionnaireConvertisseurs* convertisseurs =
        f.Base->TableNet(u"Utilisateur")->Convertisseurs();
    ASSERT_NE(convertisseurs, nullptr);
    EXPECT_EQ(convertisseurs->Convertisseur(kNomConvertisseurUtilisateurAvant8_0_9_0) != nullptr,
              converti);
    if (!converti) continue;
    // This user comes first in the table but is not marked deleted; the clean-up must pass over
    // it.
    UtilisateurAvec(*f.Xi, {FU_UtilisateurBase, FU_SPRHistorique});
    const uint32_t premier = UtilisateurAvec(*f.Xi, {FU_Supprime});
    // A second user marked deleted, which must still be there afterwards.
    ASSERT_NE(UtilisateurAvec(*f.Xi, {FU_Supprime}), 0u);
    IPtr<IResultat> resultat;
    convertisseurs->TraiterPostLecture(resultat);
    // The result is an error slot: null means that the conversion succeeded.
    EXPECT_EQ(resultat, nullptr);
    EXPECT_EQ(f.ServiceUtilisateur->Supprimes, std::vector<uint32_t>{premier});
  }
}

TEST_F(NetBaseUTI, TheUsersCleanUpOfTheVornetPrimApplicationAlsoDeletesTheHistoricalSupervisor) {
  TBaseUTIFixture<> f;
  // With the converter's flag set to true, this user is the one to be deleted. The next one also
  // carries FU_SPRHistorique and must stay, so the expected list has a single number.
  const uint32_t historique = UtilisateurAvec(*f.Xi, {FU_UtilisateurBase, FU_SPRHistorique});
  ASSERT_NE(UtilisateurAvec(*f.Xi, {FU_SPRHistorique}), 0u);
  // Built directly, because the flag is a constructor argument and this test needs it set to true.
  const auto convertisseur =
      CreerReference<IConvertisseurPostLecture, TConvertisseurUtilisateurAvant8_0_9_0>(*f.Xi, true);
  EXPECT_EQ(convertisseur->TraiterPostLecture(), nullptr);
  EXPECT_EQ(f.ServiceUtilisateur->Supprimes, std::vector<uint32_t>{historique});
}

TEST_F(NetBaseUTI, WithoutUsersServiceTheCleanUpIsAnErrorOfTheRead) {
  // Two ways to fail: false builds the fixture without the users service, true builds it with a
  // service told to refuse.
  for (const bool refuser : {false, true}) {
    TBaseUTIFixture<> f(PKW_QOV, 0, refuser);
    if (refuser) f.ServiceUtilisateur->Refuser = true;
    f.Base->AffecterVersion({8, 0, 8}, true);
    // A user marked deleted is needed, so that the clean-up has something to ask of the service.
    UtilisateurAvec(*f.Xi, {FU_Supprime});
    IPtr<IResultat> resultat;
    f.Base->TableNet(u"Utilisateur")->Convertisseurs()->TraiterPostLecture(resultat);
    const std::vector<String> messages = MessagesUTI(resultat.get());
    // The error names the step that ran the converters and keeps the cause below it, so both texts
    // must be found.
    EXPECT_TRUE(Contient(messages, u"CONVERTISSEURS TraiterPostLecture"));
    EXPECT_TRUE(Contient(messages, refuser ? u"refusé" : u"Service non recensé"));
  }
}

TEST_F(NetBaseUTI, AnOlderImageWithoutUsersServiceStillReads) {
  const auto image = ImageUTI({8, 0, 8}, PKW_QOV);
  TBaseUTIFixture<> f(PKW_QOV, 0, false);
  const std::vector<String> messages = LireImageUTI(*f.Base, *image);
  // The missing service is reported, yet the image is kept: the move to version 14 and to the
  // current table classes still takes place.
  EXPECT_TRUE(Contient(messages, u"Service non recensé"));
  EXPECT_EQ(f.Base->GetVersion(), (TypeVersion{14}));
  EXPECT_EQ(&f.Base->TableNet(u"Utilisateur")->ClasseType(), &TNetUtilisateur::Classe());
}

}  // namespace
