/*
 * Checks the list that publishes services and runs the requests made to them. Publishing,
 * replacing and removing proxies come first, with the lifetime of the services behind them.
 * InvoquerService is then followed from the annex data to a transaction that is started before the
 * call and closed after it. The last tests cover providers composed into one, both in a call and
 * in serialised form. Journal, providers and transactions write to one shared TRegistre, so the
 * expected lists also prove the order of events.
 */
#include <gtest/gtest.h>

#include <utility>

#include "CommunProduits/Communication/Services/DonneesAnnexesComposees.h"
#include "CommunProduits/Serialisation/Resultats.h"
#include "tests/CommunProduits/Communication/Services/ServicesEssai.h"

namespace {

using namespace ServicesEssai;

// Records, in order, what the journal, providers and transactions are told.
struct TRegistre {
  std::vector<std::string> Lignes;
  void Noter(std::string ALigne) { Lignes.push_back(std::move(ALigne)); }
};

// Writes one line for an invocation and one for an exception, the latter with the method number
// and message; the GUID and the last argument are left out.
class TJournalEssai : public TImplemente<TObjetInterfacable, IJournalInvocationsServices> {
 public:
  KZ_CLASSE(TJournalEssai, TObjetInterfacable)
  explicit TJournalEssai(TRegistre& ARegistre) : TImplemente(true), FRegistre(ARegistre) {}
  void SurInvocation(const String& AService, const String& AMethode) override {
    FRegistre.Noter("invocation " + EnUtf8(AService) + "." + EnUtf8(AMethode));
  }
  void SurException(const Exception& AException, const TGUID&, int32_t ANumero, int32_t) override {
    FRegistre.Noter("exception " + std::to_string(ANumero) + " " + AException.what());
  }

 private:
  TRegistre& FRegistre;
};

class TTransactionEssai : public TImplemente<TObjetInterfacable, ITransactionBackendServices> {
 public:
  KZ_CLASSE(TTransactionEssai, TObjetInterfacable)
  TTransactionEssai(TRegistre& ARegistre, std::string ANom, bool AEchoue = false)
      : TImplemente(true), FRegistre(ARegistre), FNom(std::move(ANom)), FEchoue(AEchoue) {}
  // Noted before it fails, so a refused start shows a "debuter" line with no "terminer" line after
  // it.
  void Debuter(IJournalInvocationsServices*) override {
    FRegistre.Noter("debuter " + FNom);
    if (FEchoue) throw Exception(u"début refusé");
  }
  void Terminer(bool ASucces) override {
    FRegistre.Noter("terminer " + FNom + (ASucces ? " vrai" : " faux"));
  }

 private:
  TRegistre& FRegistre;
  std::string FNom;
  bool FEchoue;
};

// Reads one integer of annex data; a transaction named after it (none for 0, failing for -1).
class TGestionEssai : public TImplemente<TObjetSerialisable, IGestionDonneesAnnexes> {
 public:
  KZ_OBJET_SERIALISABLE(TGestionEssai, TObjetSerialisable)
  explicit TGestionEssai(TCreationVirtuelle ACreation) : TImplemente(ACreation) {}
  // Only objects built here know a register. One created while reading a stream comes from the
  // constructor above and has a null FRegistre, so CreerTransaction must not be called on it.
  TGestionEssai(TRegistre* ARegistre, int32_t AValeur)
      : TImplemente(TCreationVirtuelle{true}), FRegistre(ARegistre), FValeur(AValeur) {}

  void EcrireDonneesAnnexes(IFormatter& AFormateur, int32_t) override {
    AFormateur.EcrireEntier(FValeur);
  }
  IPtr<ITransactionBackendServices> CreerTransaction(IFormatter& AFormateur, int32_t) override {
    // Read before the value is judged, so the stream moves past this integer even when no
    // transaction results. The next part of a composite depends on that.
    const int32_t valeur = AFormateur.LireEntier();
    FRegistre->Noter("lu " + std::to_string(valeur));
    if (valeur == 0) return nullptr;
    // A negative value, not just -1, makes a transaction that fails when started.
    return CreerReference<ITransactionBackendServices, TTransactionEssai>(
        *FRegistre, std::to_string(valeur), valeur < 0);
  }
  // Only the value travels; the register pointer is local to the test.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) override {
    AFormateur.EcrireEntier(FValeur);
  }
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) override {
    FValeur = AFormateur.LireEntier();
  }

  TRegistre* FRegistre = nullptr;
  int32_t FValeur = 0;
};

IPtr<IGestionDonneesAnnexes> Gestion(TRegistre& ARegistre, int32_t AValeur) {
  return CreerReference<IGestionDonneesAnnexes, TGestionEssai>(&ARegistre, AValeur);
}

class ListeProxies : public TTestServices {
 protected:
  void LibererTout() override { Liste.Vider(); }

  // The annex block of a request holding a single integer: 5 gives 05 00 00 00.
  TBytes Annexes(int32_t AValeur) {
    auto ecrivain = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
    IBinaryFormatter& formateur = *ecrivain;
    formateur.EcrireEntier(AValeur);
    return static_cast<TFluxMemoire&>(formateur.GetFlux()).Octets();
  }
  // AAnnexe decides which transaction is made, as the provider reads it from the block; the
  // default provider's own value 0 plays no part. Its reference is kept in a local so that it
  // lives through the call.
  TBytes Invoquer(int32_t ANumero, int32_t AAnnexe, int32_t AAutorisations = 0,
                  IGestionDonneesAnnexes* AGestion = nullptr) {
    const IPtr<IGestionDonneesAnnexes> gestion = Gestion(Registre, 0);
    return Liste.InvoquerService(IServiceEssai::IID, ANumero, {}, Annexes(AAnnexe),
                                 AGestion ? AGestion : gestion.get(), nullptr, AAutorisations);
  }

  TListeProxiesServicesInvocables Liste;
  TRegistre Registre;
};

TEST_F(ListeProxies, ASecondServiceOfOneGuidReplacesAndReleasesTheFirst) {
  // The counter is shared by all instances, so the test looks at differences from this value.
  const int vivants = TServiceEssai::Vivants;
  // The returned reference is dropped at once: from here the published proxy alone keeps the
  // service alive.
  CreerServiceInvocable<TServiceEssai>(Liste);
  IPtr<IProxyServiceInvocable> premier = Liste.GetProxy(IServiceEssai::IID);
  CreerServiceInvocable<TServiceEssai>(Liste);
  // Two services live: the new one, and the old one through premier, which still holds the
  // replaced proxy.
  EXPECT_EQ(TServiceEssai::Vivants, vivants + 2) << "the replaced proxy still holds its service";
  premier = nullptr;
  EXPECT_EQ(TServiceEssai::Vivants, vivants + 1);
  EXPECT_NE(Liste.GetProxy(IServiceEssai::IID), premier);
}

TEST_F(ListeProxies, APublishedProxyHasTheDeclaredFlagsMaskAndFormat) {
  CreerServiceInvocable<TServiceEssai>(Liste, 0x20, 64u);
  auto proxy = Liste.GetProxy(IServiceEssai::IID);
  auto* generique = static_cast<TProxyGeneriqueServiceInvocable*>(proxy.get());
  EXPECT_EQ(proxy->GetTypeClient(), 64u);
  EXPECT_FALSE(proxy->GetAsynchronePossible());
  EXPECT_EQ(generique->GetFormat(), TFSTout::Classe());
  IPtr<IInfoServiceInvocable> info = generique->GetInfoServiceInvocable();
  // The service flag 0x20 and the methods' own flags are stored apart: Lever keeps its 256 and F
  // has 0, neither mixed with 0x20.
  EXPECT_EQ(info->GetAutorisationsSpeciales(), 0x20);
  EXPECT_EQ(info->ChercherMethode(u"Lever")->AutorisationsSpeciales(), 256);
  EXPECT_EQ(info->ChercherMethode(u"F")->AutorisationsSpeciales(), 0);
}

class TServiceRate : public TServiceEssai {
 public:
  using TServiceEssai::TServiceEssai;

 protected:
  // Fails while the service is being published, after the object itself has been built.
  void DeclarerProxy() override { throw Exception(u"description impossible"); }
};

TEST_F(ListeProxies, AServiceWhoseDescriptionFailsPublishesNothingAndIsFreed) {
  const int vivants = TServiceEssai::Vivants;
  EXPECT_RAISES_MESSAGE(CreerServiceInvocable<TServiceRate>(Liste), Exception,
                        u"description impossible");
  // The failure must leave neither an entry in the list nor a living instance, as the count below
  // confirms.
  EXPECT_FALSE(Liste.ProxyRecense(IServiceEssai::IID));
  EXPECT_EQ(TServiceEssai::Vivants, vivants);
}

TEST_F(ListeProxies, TableauProxiesKeepsFirstRegistrationOrderAndSkipsMaskZero) {
  std::vector<TGUID> guids;
  for (int i = 0; i < 5; ++i) {
    IPtr<IInfoServiceInvocable> info = DescriptionEssai();
    TGUID guid = IServiceEssai::IID;
    // The last byte goes down from 0x10 to 0x0C, so a list sorted by GUID would come out in the
    // opposite order and fail the comparison.
    guid.D4[7] = static_cast<uint8_t>(0x10 - i);
    static_cast<TInfoServiceInvocable*>(info.get())->SetGuidService(guid);
    // The masks are 1, 2, 0, 8 and 16; the third proxy has 0 and matches no client type, not even
    // kTypeClientTous.
    Liste.AjouterProxy(TProxyGeneriqueServiceInvocable::CreerPour<IServiceEssai>(
        info, i == 2 ? 0u : 1u << i, false));
    guids.push_back(guid);
  }
  // Replacing the first keeps its place.
  IPtr<IInfoServiceInvocable> info = DescriptionEssai();
  static_cast<TInfoServiceInvocable*>(info.get())->SetGuidService(guids[0]);
  Liste.AjouterProxy(TProxyGeneriqueServiceInvocable::CreerPour<IServiceEssai>(info, 1, false));

  std::vector<TGUID> ordre;
  for (const auto& p : Liste.TableauProxies(kTypeClientTous)) ordre.push_back(p->GetGuidService());
  // guids[2] is missing because of its zero mask, and guids[0] is still first although its proxy
  // was replaced last.
  EXPECT_EQ(ordre, (std::vector<TGUID>{guids[0], guids[1], guids[3], guids[4]}));
  EXPECT_TRUE(Liste.TableauProxies(0).empty());
  // Mask 2 shares a bit with the second proxy only.
  EXPECT_EQ(Liste.TableauProxies(2).size(), 1u);
  // Setting a null proxy removes the entry for that GUID.
  Liste.SetProxy(guids[1], nullptr);
  EXPECT_FALSE(Liste.ProxyRecense(guids[1]));
}

TEST_F(ListeProxies, TryGetServiceDeGuidAnswersFalseForAnImplementationWithoutIt) {
  IPtr<IProxyServiceInvocable> proxy = TProxyGeneriqueServiceInvocable::CreerPour<IServiceEssai>(
      DescriptionEssai(), kTypeClientTous, false);
  // A journal object stands in as the implementation: a valid interface, but without
  // IServiceEssai.
  IPtr<IInterface> etranger(CreerReference<TJournalEssai>(Registre)->CommeInterface());
  proxy->SetImplementation(etranger);
  Liste.AjouterProxy(proxy);
  IPtr<IInterface> service;
  // The GUID is registered, yet the answer is false and the output stays null. GetServiceDeGuid
  // raises in the same case, with the message used for an unregistered service.
  EXPECT_FALSE(Liste.TryGetServiceDeGuid(IServiceEssai::IID, service));
  EXPECT_FALSE(service);
  EXPECT_RAISES_MESSAGE(Liste.GetServiceDeGuid(IServiceEssai::IID),
                        EProxyNonRecense_GraveNePasIgnorer,
                        u"Service non recensé {5A0C3E21-8F4B-4D6A-B1C2-3D4E5F607182}");
}

TEST_F(ListeProxies, AnUnknownGuidIsRefusedBeforeAnything) {
  IPtr<IGestionDonneesAnnexes> gestion = Gestion(Registre, 0);
  EXPECT_RAISES_MESSAGE(
      Liste.InvoquerService(IServiceEssai::IID, 3, {}, Annexes(5), gestion.get(), nullptr, 0),
      EProxyNonRecense_GraveNePasIgnorer,
      u"Service non recensé {5A0C3E21-8F4B-4D6A-B1C2-3D4E5F607182}");
  // Not even "lu 5" is there: the GUID is looked up before the annex data is read.
  EXPECT_TRUE(Registre.Lignes.empty());
}

TEST_F(ListeProxies, TheTransactionBracketsEachExecution) {
  IPtr<TServiceEssai> service = CreerServiceInvocable<TServiceEssai>(Liste);
  Liste.SetJournalInvocations(CreerReference<IJournalInvocationsServices, TJournalEssai>(Registre));
  // One request and the exact lines it must leave. Appels is the number of times the service ran,
  // and 0 also means that the request must raise.
  struct TCas {
    const char* Nom;
    int32_t Numero;
    int32_t Annexe;
    int32_t Autorisations;
    std::vector<std::string> Attendu;
    int Appels;
  };
  // Method 3 is Vider and 5 is Lever. Lever is sent an empty parameter block, so it fails on
  // reading its argument: after the invocation is journalled, but before the service counts a
  // call. It is sent with 256, its own flag.
  const TCas cas[] = {
      {"success closes with true",
       3,
       5,
       0,
       {"lu 5", "debuter 5", "invocation IServiceEssai.Vider", "terminer 5 vrai"},
       1},
      {"no transaction, no bracket", 3, 0, 0, {"lu 0", "invocation IServiceEssai.Vider"}, 1},
      {"a failing start is journalled, the call not executed",
       3,
       -1,
       0,
       {"lu -1", "debuter -1", "exception 3 début refusé"},
       0},
      {"a failing execution closes with false, journalled once",
       5,
       5,
       256,
       {"lu 5", "debuter 5", "invocation IServiceEssai.Lever",
        "exception 5 Erreur de lecture du flux", "terminer 5 faux"},
       0},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // The register and the service are shared by the cases, so both are reset before each one.
    Registre.Lignes.clear();
    service->Appels = 0;
    bool leve = false;
    try {
      Invoquer(c.Numero, c.Annexe, c.Autorisations);
    } catch (const Exception&) {
      leve = true;
    }
    // In this table the requests that raise are exactly those that never reach the service.
    EXPECT_EQ(leve, c.Appels == 0);
    EXPECT_EQ(Registre.Lignes, c.Attendu);
    EXPECT_EQ(service->Appels, c.Appels);
  }
}

TEST_F(ListeProxies, Flag0x8000ExecutesWithoutReadingAnnexDataEvenWithAManager) {
  IPtr<TServiceEssai> service = CreerServiceInvocable<TServiceEssai>(Liste, 0x8000);
  // The annex block holds 5, which would normally leave "lu 5" and "debuter 5". The empty register
  // shows that it was not even read.
  Invoquer(3, 5, 0x8000);
  EXPECT_TRUE(Registre.Lignes.empty());
  EXPECT_EQ(service->Appels, 1);
}

// Notes the flags it is given, the request's and the called method's own.
class TGestionOptions : public TImplemente<TObjetSerialisable, IGestionDonneesAnnexes> {
 public:
  KZ_OBJET_SERIALISABLE(TGestionOptions, TObjetSerialisable)
  explicit TGestionOptions(TCreationVirtuelle ACreation) : TImplemente(ACreation) {}
  void EcrireDonneesAnnexes(IFormatter&, int32_t) override {}
  IPtr<ITransactionBackendServices> CreerTransaction(IFormatter&, int32_t) override {
    return nullptr;
  }
  // Receives the request's flags and, apart from them, those declared for the called method.
  // Returning null means the call runs without a transaction.
  IPtr<ITransactionBackendServices> CreerTransactionPourMethode(
      IFormatter&, int32_t AAutorisations, int32_t AAutorisationsLocales) override {
    Recues.emplace_back(AAutorisations, AAutorisationsLocales);
    return nullptr;
  }
  std::vector<std::pair<int32_t, int32_t>> Recues;
};

TEST_F(ListeProxies, AProviderIsGivenTheCalledMethodsOwnFlagsBesideTheRequests) {
  IPtr<TServiceEssai> service = CreerServiceInvocable<TServiceEssai>(Liste, 0x200);
  const auto gestion = CreerReference<TGestionOptions>(TCreationVirtuelle{true});
  // 0x10, 0x80 and 0x100000 are not compared with the declaration: a request may set them.
  Invoquer(3, 0, 0x200 | 0x10 | 0x80 | 0x100000, gestion.get());
  // Lever's call raises, but the provider has been consulted by then, so its flags are recorded
  // all the same.
  EXPECT_THROW(Invoquer(5, 0, 0x200, gestion.get()), Exception);
  // The second value joins the service's flag with the method's: 0x200 alone for Vider, and 0x200
  // with 256, so 0x300, for Lever. The request's extra bits do not enter it.
  EXPECT_EQ(gestion->Recues, (std::vector<std::pair<int32_t, int32_t>>{
                                 {0x200 | 0x10 | 0x80 | 0x100000, 0x200}, {0x200, 0x200 | 256}}));
}

TEST_F(ListeProxies, AServiceThatReplacesItsOwnProxyWhileRunningIsNotFreedUnderTheCall) {
  IPtr<TServiceEssai> service = CreerServiceInvocable<TServiceEssai>(Liste);
  TServiceEssai* brut = service.get();
  // The published proxy is now the service's only owner, so removing it during the call would
  // destroy the service unless the call held a reference of its own.
  service = nullptr;
  brut->PendantVider = [&] {
    // Removes the proxy through which this very call is running.
    Liste.SetProxy(IServiceEssai::IID, nullptr);
    brut->Appels += 10;  // still alive: ASan catches a use after free
  };
  Liste.InvoquerService(IServiceEssai::IID, 3, {}, {}, nullptr, nullptr, 0);
  EXPECT_FALSE(Liste.ProxyRecense(IServiceEssai::IID));
}

// Composite annex data.

TEST_F(ListeProxies, ComposingDropsNilsAndKeepsASingleProviderItself) {
  IPtr<IGestionDonneesAnnexes> p = Gestion(Registre, 1);
  // With nothing left to compose the result is null, not an empty composite.
  EXPECT_FALSE(ComposerGestionsDonneesAnnexes({nullptr, nullptr}));
  // The same object comes back, with no composite around it.
  EXPECT_EQ(ComposerGestionsDonneesAnnexes({nullptr, p}), p);
  EXPECT_EQ(TGestionDonneesAnnexesComposee::ComposerTransactions({nullptr}), nullptr);
  auto t = CreerReference<ITransactionBackendServices, TTransactionEssai>(Registre, "t");
  EXPECT_EQ(TGestionDonneesAnnexesComposee::ComposerTransactions({nullptr, t}), t);
}

TEST_F(ListeProxies, ACompositeWritesEachPartInOrderAndReadsThemBackIntoOneBracket) {
  IPtr<IGestionDonneesAnnexes> composee = ComposerGestionsDonneesAnnexes(
      {Gestion(Registre, 1), Gestion(Registre, 0), Gestion(Registre, 3)});
  auto ecrivain = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
  IBinaryFormatter& formateur = *ecrivain;
  composee->EcrireDonneesAnnexes(formateur, 0);
  const TBytes octets = static_cast<TFluxMemoire&>(formateur.GetFlux()).Octets();
  // The values 1, 0 and 3 end to end, with no count or separator. Each provider must therefore
  // read exactly what it wrote, or the next one starts at the wrong byte.
  EXPECT_EQ(EnHexa(octets), "01 00 00 00 00 00 00 00 03 00 00 00");
  auto lecteur =
      CreerPossede<TBinaryFormatter>(TEncodage::UTF8(), std::make_unique<TFluxMemoire>(octets));
  IBinaryFormatter& lu = *lecteur;
  IPtr<ITransactionBackendServices> transaction = composee->CreerTransaction(lu, 0);
  transaction->Debuter(nullptr);
  transaction->Terminer(true);
  // The middle provider read 0 and gave no transaction. The other two open in order and close in
  // reverse, so 1 encloses 3.
  EXPECT_EQ(Registre.Lignes,
            (std::vector<std::string>{"lu 1", "lu 0", "lu 3", "debuter 1", "debuter 3",
                                      "terminer 3 vrai", "terminer 1 vrai"}));
}

TEST_F(ListeProxies, AFailingStartClosesOnlyTheOpenedTransactionsAndSkipsTheCall) {
  IPtr<TServiceEssai> service = CreerServiceInvocable<TServiceEssai>(Liste);
  // The second provider writes -2, whose transaction fails to start.
  IPtr<IGestionDonneesAnnexes> composee = ComposerGestionsDonneesAnnexes(
      {Gestion(Registre, 1), Gestion(Registre, -2), Gestion(Registre, 3)});
  auto ecrivain = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
  IBinaryFormatter& formateur = *ecrivain;
  composee->EcrireDonneesAnnexes(formateur, 0);
  EXPECT_RAISES_MESSAGE(
      Liste.InvoquerService(IServiceEssai::IID, 3, {},
                            static_cast<TFluxMemoire&>(formateur.GetFlux()).Octets(),
                            composee.get(), nullptr, 0),
      Exception, u"début refusé");
  // All three parts are read before anything starts. 1 is closed with false because it had opened;
  // -2 failed and 3 was never started, so neither is closed.
  EXPECT_EQ(Registre.Lignes, (std::vector<std::string>{"lu 1", "lu -2", "lu 3", "debuter 1",
                                                       "debuter -2", "terminer 1 faux"}));
  EXPECT_EQ(service->Appels, 0);
}

TEST_F(ListeProxies, TheCompositeTravelsAsACountThenEachProviderWithItsClass) {
  // Declares the class so that the reader can create it again from the stream.
  TObjetSerialisable::DeclarerMetaInfoClasse<TGestionEssai>();
  IPtr<IGestionDonneesAnnexes> composee =
      ComposerGestionsDonneesAnnexes({Gestion(Registre, 1), Gestion(Registre, 2)});
  auto ecrivain = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
  IBinaryFormatter& formateur = *ecrivain;
  formateur.EcrireObjetInterface(composee.get(), TFSTout::Classe());
  const TBytes octets = static_cast<TFluxMemoire&>(formateur.GetFlux()).Octets();

  auto lecteur =
      CreerPossede<TBinaryFormatter>(TEncodage::UTF8(), std::make_unique<TFluxMemoire>(octets));
  IBinaryFormatter& lu = *lecteur;
  IPtr<IGestionDonneesAnnexes> relue =
      As<IGestionDonneesAnnexes>(lu.LireObjetInterface(TFSTout::Classe()));
  // Two providers are needed here: a single one would have been returned as itself, with no
  // composite to read back.
  auto* composite = dynamic_cast<TGestionDonneesAnnexesComposee*>(relue.get());
  ASSERT_TRUE(composite);
  ASSERT_EQ(composite->Gestions().size(), 2u);
  // The second provider comes back second with its value 2, so both order and content survive the
  // trip.
  EXPECT_EQ(static_cast<TGestionEssai*>(composite->Gestions()[1].get())->FValeur, 2);

  // A count larger than the bytes left, and an object that is not a provider.
  auto vide = CreerReference<IGestionDonneesAnnexes, TGestionDonneesAnnexesComposee>(
      TCreationVirtuelle{true});
  // Read as little-endian integers, these are 2147483647 and -1. Nothing follows the count, so
  // both must be refused as a stream error, without trying to make room for that many providers.
  for (const TBytes& forme : {OctetsHexa("FF FF FF 7F"), OctetsHexa("FF FF FF FF")}) {
    auto l =
        CreerPossede<TBinaryFormatter>(TEncodage::UTF8(), std::make_unique<TFluxMemoire>(forme));
    IBinaryFormatter& f = *l;
    EXPECT_RAISES_MESSAGE(Supports<IFSTout>(vide)->Deserialiser(f, TFSTout::Classe()), Exception,
                          u"Erreur de lecture du flux");
  }
  // TResultat is declared as well, so that reading it succeeds and the refusal comes from the
  // missing interface.
  TObjetSerialisable::DeclarerMetaInfoClasse<TResultat>();
  auto e2 = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
  IBinaryFormatter& f2 = *e2;
  // A correct count of 1, followed by an object that can be read but is not a provider.
  f2.EcrireEntier(1);
  IPtr<IInterface> resultat(CreerReference<TResultat>()->CommeInterface());
  f2.EcrireObjetInterface(resultat.get(), TFSTout::Classe());
  auto l2 = CreerPossede<TBinaryFormatter>(
      TEncodage::UTF8(),
      std::make_unique<TFluxMemoire>(static_cast<TFluxMemoire&>(f2.GetFlux()).Octets()));
  IBinaryFormatter& lu2 = *l2;
  EXPECT_RAISES_MESSAGE(Supports<IFSTout>(vide)->Deserialiser(lu2, TFSTout::Classe()),
                        EIntfCastError, u"Interface non supportée");
}

}  // namespace
